#include "tests/app/telasregistradas.h"
#include "platform/janela.h"
#include "platform/larguracaixa.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "platform/leituranumeros.h"
#include "platform/system.h"
#include "platform/textointeiro.h"
#include "platform/textpreview.h"
#include "shell/gradelista.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "shell/tfrmmodelo.h"
#include "sales/tfrmvendasqx.h"
#include "tests/common/recordingdialogs.h"
#include "platform/db.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QSignalBlocker>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHash>
#include <QSet>
#include <QGroupBox>
#include <QStyleOptionFrame>
#include <QInputDialog>
#include <QPointer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>
#include "platform/caixanumero.h"
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QValidator>


namespace {

QString nomeDe(const QWidget *w)
{
    QString n = w->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(w->metaObject()->className());
    if (auto *l = qobject_cast<const QLabel *>(w); l && !l->text().isEmpty())
        n += QStringLiteral(" \"") + l->text().left(30) + QLatin1Char('"');
    else if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        n += QStringLiteral(" \"") + b->text().left(30) + QLatin1Char('"');
    return n;
}

// Widgets Qt builds out of parts of its own (a combo's editor, a table's
// header, a spin box's line): their parts are placed by Qt, not by a screen.
bool composto(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QTabBar *>(w) || qobject_cast<const QCalendarWidget *>(w)
        || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QDialogButtonBox *>(w)
        || qobject_cast<const QProgressBar *>(w) || qobject_cast<const QSlider *>(w);
}

// The width a label's text takes, the way QLabel lays it out.
int larguraDoTexto(const QLabel *l)
{
    QString t = l->text();
    if (Qt::mightBeRichText(t) && l->textFormat() != Qt::PlainText) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setHtml(t);
        doc.setDocumentMargin(0);
        return int(std::ceil(doc.idealWidth()));
    }
    int larguraMaior = 0;
    for (QString linha : t.split(QLatin1Char('\n'))) {
        // A mnemonic's ampersand is not drawn ("&&" draws one).
        if (l->buddy() || l->textInteractionFlags() == Qt::NoTextInteraction) {
            linha.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            if (l->buddy())
                linha.remove(QLatin1Char('&'));
            linha.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        }
        larguraMaior = std::max(larguraMaior, l->fontMetrics().horizontalAdvance(linha));
    }
    return larguraMaior;
}

// Two visible sibling widgets that cover each other, and labels whose text is
// wider (or, wrapped, taller) than their box: what a person would see as text
// over text or a cut caption.
void procuraSobreposicoes(const QWidget *pai, QStringList &problemas)
{
    QList<const QWidget *> filhos;
    for (QObject *o : pai->children()) {
        auto *w = qobject_cast<const QWidget *>(o);
        // Qt's own parts are left out, but for the pages of a tab widget.
        if (!w || w->isWindow() || !w->isVisible()
            || (w->objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<const QTabWidget *>(pai)))
            continue;
        filhos << w;
    }
    if (!qobject_cast<const QTabWidget *>(pai) && !qobject_cast<const QStackedWidget *>(pai)) {
        for (int i = 0; i < filhos.size(); ++i)
            for (int j = i + 1; j < filhos.size(); ++j) {
                const QRect a = filhos[i]->geometry(), b = filhos[j]->geometry();
                if (a.intersects(b))
                    problemas << QStringLiteral("%1 e %2 se sobrepõem em %3")
                                     .arg(nomeDe(filhos[i]), nomeDe(filhos[j]), nomeDe(pai));
            }
    }
    for (const QWidget *w : filhos) {
        if (auto *l = qobject_cast<const QLabel *>(w); l && !l->text().trimmed().isEmpty()) {
            const QRect caixa = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
            const int recuo = l->indent() > 0 ? l->indent() : 0;
            if (l->wordWrap()) {
                if (l->heightForWidth(l->width()) > l->height())
                    problemas << QStringLiteral("o texto de %1 passa da altura (%2 > %3)")
                                     .arg(nomeDe(l))
                                     .arg(l->heightForWidth(l->width()))
                                     .arg(l->height());
                // A word cannot be wrapped: a longer one is cut.
                if (!Qt::mightBeRichText(l->text()))
                    for (const QString &palavra : l->text().split(QRegularExpression(QStringLiteral("\\s+"))))
                        if (l->fontMetrics().horizontalAdvance(palavra) + recuo > caixa.width()) {
                            problemas << QStringLiteral("a palavra \"%1\" de %2 é mais larga que a caixa")
                                             .arg(palavra, nomeDe(l));
                            break;
                        }
            } else if (larguraDoTexto(l) + recuo > caixa.width() && !l->property(kRotuloDeDados).toBool()) {
                problemas << QStringLiteral("o texto de %1 é mais largo que a caixa (%2 > %3)")
                                 .arg(nomeDe(l))
                                 .arg(larguraDoTexto(l) + recuo)
                                 .arg(caixa.width());
            }
        }
        if (auto *r = qobject_cast<const QScrollArea *>(w)) {
            if (r->widget() && r->widget()->isVisible())
                procuraSobreposicoes(r->widget(), problemas);
        } else if (!composto(w)) {
            procuraSobreposicoes(w, problemas);
        }
    }
}

// A frame the window manager drew (it holds the window and is larger).
bool molduraMedida(const QWidget *janela)
{
    const QRect f = janela->frameGeometry(), g = janela->geometry();
    return f != g && f.contains(g);
}

// The window with its frame. Where none can be measured (offscreen, or a
// window not decorated yet) the frame of a common desktop is counted: a
// title bar of 30 px and borders of 4 px, the frame's corner at the
// window's position.
QRect molduraDe(const QWidget *janela)
{
    if (molduraMedida(janela))
        return janela->frameGeometry();
    const QMargins comum(4, 34, 4, 4);
    return QRect(janela->pos(), janela->size().grownBy(comum));
}

// A choice box that the wheel can change (a combo box, a number, date or
// time box), and its value as shown.
bool caixaDeEscolha(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}
QString valorDaCaixa(const QWidget *w)
{
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return QString::number(c->currentIndex()) + QLatin1Char(' ') + c->currentText();
    return static_cast<const QAbstractSpinBox *>(w)->text();
}

// The wheel turned over every choice box in view that the person is not in,
// one notch each way, as when the form is scrolled over it: none changes.
void procuraCaixasQueRodam(QWidget *janela, QStringList &problemas)
{
    const QWidget *foco = QApplication::focusWidget();
    for (QWidget *c : janela->findChildren<QWidget *>()) {
        if (!caixaDeEscolha(c) || !c->isVisible() || !c->isEnabled() || c->visibleRegion().isEmpty()
            || (foco && (c == foco || c->isAncestorOf(foco))))
            continue;
        for (int passos : {-1, 1}) {
            const QString antes = valorDaCaixa(c);
            UiTest::roda(c, passos);
            if (valorDaCaixa(c) != antes)
                problemas << QStringLiteral("a roda do mouse mudou %1 sem foco (\"%2\" > \"%3\")")
                                 .arg(nomeDe(c), antes, valorDaCaixa(c));
        }
    }
}

// A value that a column must show whole: digits and no letters.
bool eValor(const QString &texto)
{
    bool digito = false;
    const QString semMoeda = QString(texto).remove(QStringLiteral("R$"));
    for (const QChar c : semMoeda)
        if (c.isLetter())
            return false;
        else
            digito = digito || c.isDigit();
    return digito;
}

// What a grid's cell shows, put there as the screen's own rows would be:
// long amounts where a list column has a number mask, dates and long texts
// in the others, taking turns.
const QString kValor = QStringLiteral("1.234.567,89");
const QString kData = QStringLiteral("31/12/2026");
const QString kTexto = QStringLiteral("TEXTO DE UMA DESCRIÇÃO BEM COMPRIDA QUE PODE SER CORTADA");
bool preencheGrade(QTableView *grade)
{
    if (auto *lista = qobject_cast<GradeLista *>(grade)) {
        QSqlRecord r;
        const QList<ColunaLista> colunas = lista->modelo()->colunas();
        for (int c = 0; c < colunas.size(); ++c) {
            if (r.contains(colunas[c].campo))
                continue;
            QSqlField f(colunas[c].campo);
            if (!colunas[c].mascara.isEmpty())
                f.setValue(1234567.891);
            else if (c % 2 == 0)
                f.setValue(QDate(2026, 12, 31));
            else
                f.setValue(kTexto);
            r.append(f);
        }
        lista->modelo()->setRegistros({r, r});
        return true;
    }
    QAbstractItemModel *m = grade->model();
    const int linha = m ? m->rowCount() : 0;
    if (!m || !m->insertRows(linha, 1))
        return false;
    for (int c = 0; c < m->columnCount(); ++c)
        m->setData(m->index(linha, c), c % 3 == 0 ? kValor : c % 3 == 1 ? kData : kTexto);
    return true;
}

// Every grid in view, given rows as its screen fills it: each amount and
// date is drawn whole, at the width the grid has on the screen (the style's
// own text rectangle and the grid's own font), and so is every text of a
// grid that scrolls sideways (cutting it there saves no room).
void procuraColunasCortadas(QWidget *janela, QStringList &problemas)
{
    QList<QTableView *> grades;
    for (QTableView *g : janela->findChildren<QTableView *>())
        if (g->isVisible() && !g->objectName().startsWith(QLatin1String("qt_")) && preencheGrade(g))
            grades << g;
    if (grades.isEmpty())
        return;
    // Widths follow the rows once the event loop runs, as on screen.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (QTableView *g : std::as_const(grades)) {
        const QAbstractItemModel *m = g->model();
        const bool rola = g->horizontalScrollBar()->maximum() > 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            for (int l = 0; l < m->rowCount(); ++l) {
                const QModelIndex i = m->index(l, c);
                const QString texto = i.data(Qt::DisplayRole).toString();
                const UiTest::Celula cel = UiTest::celula(g, i);
                if ((rola || eValor(texto)) && cel.precisa > cel.cabe) {
                    problemas << QStringLiteral("a coluna \"%1\" de %2%6 corta \"%3\" (%4 > %5 px)")
                                     .arg(m->headerData(c, Qt::Horizontal).toString(), nomeDe(g), texto)
                                     .arg(cel.precisa)
                                     .arg(cel.cabe)
                                     .arg(rola && !eValor(texto) ? QStringLiteral(", que rola para o lado,") : QString());
                    break;
                }
            }
        }
    }
}

// The date boxes of a window: the kit's date box, a text box with a date
// mask, and Qt's date and time boxes (their text line).
QList<QLineEdit *> caixasDeData(QWidget *janela)
{
    QList<QLineEdit *> r;
    for (QLineEdit *e : janela->findChildren<QLineEdit *>()) {
        const QString mascara = e->inputMask();
        const bool data = mascara.startsWith(QLatin1String("00/00/0000")) || mascara.startsWith(QLatin1String("99/99/9999"))
                        || qobject_cast<const QDateTimeEdit *>(e->parentWidget());
        if (data && e->isVisible())
            r << e;
    }
    return r;
}

// Every date box in view shows a whole date in its own font: "31/12/2026"
// typed into the empty ones (the screen not told), the others as they are.
void procuraDatasCortadas(QWidget *janela, QStringList &problemas)
{
    for (QLineEdit *e : caixasDeData(janela)) {
        const QSignalBlocker calado(e);
        const QString antes = e->text();
        const bool vazia = !QDate::fromString(antes, QStringLiteral("dd/MM/yyyy")).isValid();
        if (vazia && !e->isReadOnly())
            e->setText(QStringLiteral("31/12/2026"));
        if (!UiTest::mostraTudo(e))
            problemas << QStringLiteral("a caixa de data %1 corta \"%2\" (%3 px)").arg(nomeDe(e), e->text()).arg(e->width());
        if (vazia && !e->isReadOnly())
            e->setText(antes);
    }
}

// Every declared number box in view shows the widest value of its kind a
// shop keeps there (AmostraDoCampo: money 999.999,99 at its decimals, a
// document's total 9.999.999,99, a quantity 9.999,999, a measure 999 at its
// decimals, a whole number of five digits, or the box's own ceiling; with
// the minus sign where the box takes one), put there as the screen shows a
// value and looked at in the box's own font.
void procuraNumerosCortados(QWidget *janela, QStringList &problemas)
{
    for (QLineEdit *e : janela->findChildren<QLineEdit *>()) {
        RegraNumero regra;
        QString campo;
        if (!e->isVisible() || !CampoNumeroDeclarado(e, &regra, &campo))
            continue;
        const QString amostra = AmostraDoCampo(regra);
        const QSignalBlocker calado(e);
        const QString antes = e->text();
        e->setText(amostra);
        const QString nome = nomeDe(e) + (campo.isEmpty() ? QString() : QStringLiteral(" (") + campo + QLatin1Char(')'));
        if (e->text() != amostra)
            problemas << QStringLiteral("a caixa de número %1 não aceita \"%2\" (fica \"%3\")").arg(nome, amostra, e->text());
        else if (!UiTest::mostraTudo(e))
            problemas << QStringLiteral("a caixa de número %1 corta \"%2\" (%3 px)").arg(nome, amostra).arg(e->width());
        e->setText(antes);
    }
}

// The least size a layout gives a widget, as Qt's layouts work it out: a
// widget that may shrink takes its minimum size hint, one that may not its
// size hint; a minimum size the screen set wins; none past its maximum.
QSize menorTamanho(const QWidget *w)
{
    const QSize dica = w->sizeHint(), minima = w->minimumSizeHint(), fixada = w->minimumSize();
    const QSizePolicy politica = w->sizePolicy();
    QSize s(0, 0);
    if (politica.horizontalPolicy() != QSizePolicy::Ignored)
        s.setWidth(politica.horizontalPolicy() & QSizePolicy::ShrinkFlag ? minima.width()
                                                                         : std::max(dica.width(), minima.width()));
    if (politica.verticalPolicy() != QSizePolicy::Ignored)
        s.setHeight(politica.verticalPolicy() & QSizePolicy::ShrinkFlag ? minima.height()
                                                                        : std::max(dica.height(), minima.height()));
    s = s.boundedTo(w->maximumSize());
    if (fixada.width() > 0)
        s.setWidth(fixada.width());
    if (fixada.height() > 0)
        s.setHeight(fixada.height());
    return s.expandedTo(QSize(0, 0));
}

// Every control in view (an option, a check box, a button, a group, a box, a
// grid) at no less than the least size its layout would give it: a window
// whose content needs more room than it has squeezes them (a group of
// options 28 px tall, its options 0 px), and the layout change that caused it
// is seen on the whole window, not only where it was made. A line edit's own
// size hint (17 "x") is generous and not asked for: a box that may shrink is
// measured by its minimum size hint, what a text box needs to show is
// procuraTextosEstreitos's. A label's text is procuraSobreposicoes's.
void procuraControlesEspremidos(QWidget *janela, QStringList &problemas)
{
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"))
            || qobject_cast<QLabel *>(w))
            continue;
        const bool controle = composto(w) || qobject_cast<QGroupBox *>(w) || qobject_cast<QTabWidget *>(w);
        if (!controle)
            continue;
        // The parts Qt builds inside a control are placed by Qt.
        bool parte = false;
        for (QWidget *p = w->parentWidget(); p && p != janela && !parte; p = p->parentWidget())
            parte = composto(p) && !qobject_cast<QScrollArea *>(p);
        if (parte)
            continue;
        QSize menor = menorTamanho(w);
        // A text that wraps is as tall as its width makes it.
        if (w->hasHeightForWidth())
            menor.setHeight(std::min(menor.height(), w->heightForWidth(w->width())));
        if (w->width() <= 0 || w->height() <= 0 || w->width() < menor.width() || w->height() < menor.height())
            problemas << QStringLiteral("%1 está espremido (%2x%3 < %4x%5 px)")
                             .arg(nomeDe(w))
                             .arg(w->width())
                             .arg(w->height())
                             .arg(std::max(1, menor.width()))
                             .arg(std::max(1, menor.height()));
    }
}

// What a text box needs to show, in its own font: a box that takes no more
// characters than a search shows holds a code or a reference, shown whole
// (in a box of capitals at their widest, "W" or "M" each: a reference of
// 20 its 20; elsewhere at the font's digits or average character: an
// EAN-13 its 13 digits), a masked box its mask at its widest; any other box
// about 20 characters of the font's average width, or as much as Qt's
// standard line edit (17 "x") where that is a shade narrower.
int larguraQueOTextoPede(const QLineEdit *e)
{
    const int caracteres = MaximoDeCaracteres(e);
    if (caracteres < kCaracteresDeBusca || !e->inputMask().isEmpty()
        || (CaixaEmMaiusculas(e) && caracteres == kCaracteresDeBusca))
        return LarguraDoConteudo(e, caracteres);
    const QFontMetrics fm(e->font());
    return std::min(kCaracteresDeBusca * fm.averageCharWidth(), 17 * fm.horizontalAdvance(QLatin1Char('x')) - 1);
}

// The width a line edit leaves its text, as QLineEdit lays it out: the
// style's contents rectangle, less the text margins, two pixels each side
// and one for the cursor.
int larguraDoTextoDaCaixa(const QLineEdit *e)
{
    QStyleOptionFrame opcao;
    opcao.initFrom(e);
    opcao.rect = e->rect();
    opcao.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e) : 0;
    opcao.midLineWidth = 0;
    opcao.state |= QStyle::State_Sunken;
    opcao.features = QStyleOptionFrame::None;
    const QMargins m = e->textMargins();
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, e);
    return r.width() - m.left() - m.right() - 2 * 2 - 1;
}

// Every text box in view shows what it is for (larguraQueOTextoPede): a
// search or a name about 20 characters, a code its whole length, and a box
// the person only reads (a product's unit, a customer's name) its longest
// value as one typed there would be. Number boxes (procuraNumerosCortados)
// and date boxes (procuraDatasCortadas) are measured by their own values; a
// password's dots are not read back.
void procuraTextosEstreitos(QWidget *janela, QStringList &problemas)
{
    const QList<QLineEdit *> datas = caixasDeData(janela);
    for (QLineEdit *e : janela->findChildren<QLineEdit *>()) {
        if (!e->isVisible() || e->echoMode() != QLineEdit::Normal || CampoNumeroDeclarado(e)
            || datas.contains(e) || e->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (e->parentWidget() && caixaDeEscolha(e->parentWidget()))
            continue;
        const int precisa = larguraQueOTextoPede(e);
        const int tem = larguraDoTextoDaCaixa(e);
        if (tem < precisa)
            problemas << QStringLiteral("a caixa de texto %1 (%2) mostra menos de %3 caracteres (%4 < %5 px)")
                             .arg(nomeDe(e), RotuloDaCaixa(e))
                             .arg(std::min(MaximoDeCaracteres(e), kCaracteresDeBusca))
                             .arg(tem)
                             .arg(precisa);
    }
}

// A mask or a validator that lets only a number in: the mask's places all
// digits, its fixed characters a number's point and comma (a date's, an
// hour's or a document's separators make a formatted text, not a number); a
// validator of whole or decimal numbers, or one that takes digits and
// refuses letters and those separators.
bool soNumero(const QLineEdit *e)
{
    const QString mascara = e->inputMask().section(QLatin1Char(';'), 0, 0);
    if (!mascara.isEmpty()) {
        for (const QChar c : mascara)
            if (!QStringLiteral("09#Dd.,").contains(c))
                return false;
        return true;
    }
    const QValidator *v = e->validator();
    if (!v)
        return false;
    if (qobject_cast<const QIntValidator *>(v) || qobject_cast<const QDoubleValidator *>(v))
        return true;
    const auto aceita = [v](QString t) {
        int pos = 0;
        return v->validate(t, pos) != QValidator::Invalid;
    };
    if (!aceita(QStringLiteral("123")))
        return false;
    for (const char *outro : {"A", "a", "/", ":", "(", " ", "@"})
        if (aceita(QString::fromLatin1(outro)))
            return false;
    return true;
}

// A text that is a number as a screen shows one: digits, thousands points
// and a decimal comma, with a sign, "R$" or "%" around them ("0", "0,00",
// "R$ 1.234,56", "12,5%").
bool textoDeNumero(const QString &texto)
{
    static const QRegularExpression numero(
        QStringLiteral("^\\s*(R\\$\\s*)?[-+]?(\\d[\\d.]*)?\\d(,\\d+)?\\s*%?\\s*$"));
    return numero.match(texto).hasMatch();
}

// Every box that holds a number is a declared one (DeclaraCampoNumero),
// the declaration that sizes it and names it in its refusals: a box is a
// number box when it holds one, whoever reads it and whether or not it is
// in view (but a box bound to a text column, a CFOP kept as text), when its
// mask or validator takes only one, or when a number reader of the kit read
// it. The parts of Qt's own boxes (a spin box's or a combo's line) and date
// boxes are not number boxes.
void procuraNumerosNaoDeclarados(QWidget *janela, QStringList &problemas)
{
    const QList<QLineEdit *> datas = caixasDeData(janela);
    for (QLineEdit *e : janela->findChildren<QLineEdit *>()) {
        if (CampoNumeroDeclarado(e) || datas.contains(e) || qobject_cast<QAbstractSpinBox *>(e->parentWidget())
            || qobject_cast<QComboBox *>(e->parentWidget())
            || qobject_cast<QDateTimeEdit *>(e->parentWidget()))
            continue;
        const QString mascara = e->inputMask().section(QLatin1Char(';'), 0, 0);
        if (mascara.startsWith(QLatin1String("00/00/0000")) || mascara.startsWith(QLatin1String("99/99/9999")))
            continue;
        QString lido;
        QString porque;
        if (CampoNumeroLidoSemDeclaracao(e, &lido))
            porque = QStringLiteral("lida como número (\"%1\")").arg(lido);
        else if (soNumero(e))
            porque = mascara.isEmpty() ? QStringLiteral("só aceita números")
                                       : QStringLiteral("tem a máscara de número \"%1\"").arg(mascara);
        else if (textoDeNumero(e->text()) && !e->property("zCampoTexto").toBool())
            porque = QStringLiteral("mostra o número \"%1\"").arg(e->text());
        if (!porque.isEmpty()) {
            const QString rotulo = RotuloDaCaixa(e);
            problemas << QStringLiteral("a caixa %1%2 %3 e não é declarada como caixa de número")
                             .arg(nomeDe(e), rotulo.isEmpty() ? QString() : QStringLiteral(" (") + rotulo + QLatin1Char(')'),
                                  porque);
        }
    }
}

QString semAtalho(QString texto)
{
    return texto.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(
        QStringLiteral("\x01"), QStringLiteral("&"));
}

// A caption (a label ending in ':') names what stands at its right: a push
// button right beside it reads as the thing captioned.
void procuraRotulosDeBotao(QWidget *janela, QStringList &problemas)
{
    QList<QWidget *> pecas;
    for (QWidget *w : janela->findChildren<QWidget *>())
        if (w->isVisible() && !w->visibleRegion().isEmpty() && (composto(w) || qobject_cast<QLabel *>(w))
            && !w->objectName().startsWith(QLatin1String("qt_")))
            pecas << w;
    const auto naJanela = [janela](const QWidget *w) { return QRect(w->mapTo(janela, QPoint(0, 0)), w->size()); };
    for (QWidget *w : std::as_const(pecas)) {
        auto *l = qobject_cast<QLabel *>(w);
        if (!l || !semAtalho(l->text()).trimmed().endsWith(QLatin1Char(':')))
            continue;
        const QRect r = naJanela(l);
        const int direita = r.left() + larguraDoTexto(l) + std::max(0, l->indent());
        QWidget *vizinho = nullptr;
        int distancia = 0;
        for (QWidget *o : std::as_const(pecas)) {
            const QRect q = naJanela(o);
            if (o == l || o->isAncestorOf(l) || q.top() > r.center().y() || q.bottom() < r.center().y()
                || q.left() < direita - 1)
                continue;
            if (!vizinho || q.left() - direita < distancia) {
                vizinho = o;
                distancia = q.left() - direita;
            }
        }
        if (qobject_cast<QPushButton *>(vizinho) && distancia <= 24)
            problemas << QStringLiteral("o rótulo %1 está ao lado do botão %2").arg(nomeDe(l), nomeDe(vizinho));
    }
}

// No form scrolls sideways, neither the window's own scroll area nor one of
// a tab's page: what does not fit is laid out anew. A grid's columns may
// scroll.
void procuraRolagemLateral(QWidget *janela, QStringList &problemas)
{
    for (QScrollArea *rolagem : janela->findChildren<QScrollArea *>())
        if (rolagem->isVisible() && rolagem->horizontalScrollBar()->maximum() > 0)
            problemas << QStringLiteral("%1 rola na horizontal (%2 px a mais)")
                             .arg(nomeDe(rolagem))
                             .arg(rolagem->horizontalScrollBar()->maximum());
}

// A stored text as long as its column keeps (a customer's name, a
// supplier's, a product's description: 80 characters), in capitals as the
// shop types them.
const QString kNomeLongo = QStringLiteral("MARIA APARECIDA DE OLIVEIRA WANDERLEY MAGALHAES COMERCIO DE JOIAS E RELOGIOS MEI");

// Every label still empty, which the screen fills with what it reads (a
// caption always has its text; a figure shows its "0,00"), given the longest
// name the tables keep: the window still fits the screen. The kit's data
// label (Rotulo) gives way to it, showing "…" and the whole name in its tool
// tip; a plain label takes the name's width. The same data label may show a
// figure it read (a stock, a price), which never gives way: it is given a
// shop's widest too. A label of the program's own words (Legenda) never
// shows a stored name.
QString figuraMaisLarga(int casas);

void procuraRotulosQueAlargam(QWidget *janela, QStringList &problemas)
{
    const int livre = QGuiApplication::primaryScreen()->availableGeometry().width() - 8;
    const QSize tamanho = janela->size();
    for (QLabel *l : janela->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->objectName().startsWith(QLatin1String("qt_")) || !l->pixmap().isNull()
            || !l->text().isEmpty() || l->property(kLegendaDoPrograma).toBool())
            continue;
        const QString antes = l->text();
        QStringList textos{kNomeLongo};
        if (l->property(kRotuloDeDados).toBool())
            textos << QLatin1Char('-') + figuraMaisLarga(2) << QLatin1Char('-') + figuraMaisLarga(3);
        for (const QString &texto : std::as_const(textos)) {
            l->setText(texto);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const int precisa = std::max(janela->minimumSizeHint().width(), janela->minimumWidth());
            if (precisa > livre)
                problemas << (texto == kNomeLongo
                                  ? QStringLiteral("o rótulo %1 com um nome de %2 caracteres alarga a janela a %3 px (a tela tem %4)")
                                        .arg(nomeDe(l))
                                        .arg(kNomeLongo.size())
                                  : QStringLiteral("o rótulo %1 com a figura \"%2\" alarga a janela a %3 px (a tela tem %4)")
                                        .arg(l->objectName(), texto))
                                     .arg(precisa)
                                     .arg(livre);
            l->setText(antes);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    }
    janela->resize(tamanho);
}

// The texts the walk's tables hold (a bank account's name the schema seeds,
// "BANCO DO BRASIL"), of four characters or more: what a screen shows of
// them is a stored name.
const QSet<QString> &textosGravados()
{
    static const QSet<QString> textos = [] {
        QSet<QString> r;
        const QList<QSqlRecord> colunas = Db::rows(
            QStringLiteral("SELECT c.TABLE_NAME, c.COLUMN_NAME FROM information_schema.COLUMNS c"
                           " JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = c.TABLE_SCHEMA"
                           " AND t.TABLE_NAME = c.TABLE_NAME AND t.TABLE_TYPE = 'BASE TABLE'"
                           " WHERE c.TABLE_SCHEMA = DATABASE() AND c.DATA_TYPE IN ('char', 'varchar', 'text',"
                           " 'tinytext', 'mediumtext')"));
        for (const QSqlRecord &c : colunas) {
            const QString coluna = Db::quoted(c.value(1).toString());
            for (const QSqlRecord &v : Db::rows(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE CHAR_LENGTH(%1) >= 4")
                                                    .arg(coluna, Db::quoted(c.value(0).toString()))))
                r.insert(v.value(0).toString().trimmed());
        }
        return r;
    }();
    return textos;
}

// Whether a label's text is, or ends with, a stored text (a caption of the
// screen before a name: " Usuário: ADMIN").
bool textoGravado(const QString &texto)
{
    const QString t = texto.trimmed();
    if (textosGravados().contains(t))
        return true;
    for (qsizetype i = t.indexOf(QLatin1Char(' ')); i >= 0; i = t.indexOf(QLatin1Char(' '), i + 1))
        if (textosGravados().contains(t.mid(i + 1)))
            return true;
    return false;
}

// Every label of the kit that gives way shows its whole text: a prompt or
// a caption the program writes is never shortened ("Digite o nome do
// Clie…"). Only a stored name gives way (one of the walk's tables; the long
// name the walk gives an empty label is taken away again before this look).
void procuraLegendasCortadas(QWidget *janela, QStringList &problemas)
{
    for (QLabel *l : janela->findChildren<QLabel *>()) {
        QString mostrado;
        if (l->isVisible() && !l->text().isEmpty() && !RotuloDeDadosMostraTudo(l, &mostrado) && !textoGravado(l->text()))
            problemas << QStringLiteral("o rótulo %1 mostra \"%2\" de \"%3\"")
                             .arg(l->objectName().isEmpty() ? QStringLiteral("QLabel") : l->objectName(), mostrado, l->text());
    }
}

// The widest figure of a shop with the decimals `casas` (a document's total
// at two: 9.999.999,99; a quantity at three: 9.999,999; a count of five
// digits).
QString figuraMaisLarga(int casas)
{
    switch (casas) {
    case 0: return QStringLiteral("99999");
    case 2: return QStringLiteral("9.999.999,99");
    case 3: return QStringLiteral("9.999,999");
    default: return QStringLiteral("9.999.999,") + QString(casas, QLatin1Char('9'));
    }
}

// A line of figures after their captions ("Total: 1.234,56", "Pr. de
// Venda: 1,00   Pr. Custo: 2,00", "Desconto: 5 %") with each figure at a
// shop's widest of its decimals; empty when the text is no such line (a
// date, a time, a sentence that goes on after its numbers).
QString comAsMaioresFiguras(const QString &texto)
{
    static const QRegularExpression figura(QStringLiteral("-?[0-9][0-9.]*(?:,([0-9]+))?"));
    QString r;
    qsizetype depois = 0;
    for (const QRegularExpressionMatch &m : figura.globalMatch(texto)) {
        const qsizetype inicio = m.capturedStart(), fim = m.capturedEnd();
        // A date's or a time's parts are no figures.
        if ((inicio > 0 && QStringLiteral("/:").contains(texto.at(inicio - 1)))
            || (fim < texto.size() && QStringLiteral("/:").contains(texto.at(fim))))
            return {};
        r += texto.mid(depois, inicio - depois) + figuraMaisLarga(int(m.captured(1).size()));
        depois = fim;
    }
    static const QRegularExpression fimDaLinha(QStringLiteral("^\\s*%?$"));
    if (depois == 0 || !fimDaLinha.match(texto.mid(depois)).hasMatch())
        return {};
    return r + texto.mid(depois);
}

// Every figure a label shows (a customer's credit limit, a total, a count,
// each of the prices on one line), its caption and signs kept, given the
// widest value of a shop at once, as when a customer with a large limit is
// chosen: the window still fits the screen with its frame, and each figure
// shows whole.
void procuraFigurasQueAlargam(QWidget *janela, QStringList &problemas)
{
    const int livre = QGuiApplication::primaryScreen()->availableGeometry().width() - 8;
    const QSize tamanho = janela->size();
    QList<QPair<QLabel *, QString>> antes;
    for (QLabel *l : janela->findChildren<QLabel *>()) {
        const QString maiores = comAsMaioresFiguras(l->text());
        if (!l->isVisible() || maiores.isEmpty() || !l->pixmap().isNull())
            continue;
        antes.append({l, l->text()});
        l->setText(maiores);
    }
    if (antes.isEmpty())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents();
    const int precisa = std::max(janela->minimumSizeHint().width(), janela->minimumWidth());
    QStringList figuras;
    for (const auto &[l, texto] : std::as_const(antes))
        figuras << QStringLiteral("%1 \"%2\"").arg(l->objectName(), l->text());
    const QString com = QStringLiteral("com as figuras no maior valor de uma loja (%1) ").arg(figuras.join(QStringLiteral(", ")));
    // A work panel taller than the screen scrolls down inside the window:
    // its content then asks for its width there, not of the window.
    QStringList deLado;
    procuraRolagemLateral(janela, deLado);
    for (const QString &d : std::as_const(deLado))
        problemas << com + d;
    if (precisa > livre) {
        problemas << com + QStringLiteral("a janela pede %1 px (a tela tem %2)").arg(precisa).arg(livre);
    } else if (deLado.isEmpty()) {
        // Laid out at the width the window then takes (its new size
        // reaches its layout through the window system), each figure whole.
        janela->resize(std::max(tamanho.width(), precisa), tamanho.height());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const auto &[l, texto] : std::as_const(antes)) {
            // What is drawn of each line (a blank at its end is not).
            int largura = 0;
            for (QString linha : l->text().split(QLatin1Char('\n'))) {
                while (!linha.isEmpty() && linha.back().isSpace())
                    linha.chop(1);
                largura = std::max(largura, l->fontMetrics().horizontalAdvance(linha));
            }
            if (largura > l->contentsRect().width() - 2 * l->margin())
                problemas << QStringLiteral("a figura %1 não cabe (%2 > %3 px)")
                                 .arg(nomeDe(l))
                                 .arg(largura)
                                 .arg(l->contentsRect().width() - 2 * l->margin());
        }
    }
    for (const auto &[l, texto] : std::as_const(antes))
        l->setText(texto);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    janela->resize(tamanho);
}

// Every label the program fills with its own line (Legenda) given, in
// turn, each line it was made to take: a line of figures a screen writes
// only later (a product's stock and prices once its code is typed, a note's
// total) is declared with its line of a shop's widest figures, written by
// the function that writes it. Each shows whole with the window on the
// screen, as a person sees it once the screen fills it.
void procuraLegendasNasMaisLargas(QWidget *janela, QStringList &problemas)
{
    const int livre = QGuiApplication::primaryScreen()->availableGeometry().width() - 8;
    const QSize tamanho = janela->size();
    for (QLabel *l : janela->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->wordWrap())
            continue;
        const QStringList textos = l->property(kTextosDaLegenda).toStringList();
        const QString antes = l->text();
        for (const QString &texto : textos) {
            if (texto.isEmpty() || texto == antes)
                continue;
            l->setText(texto);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const int precisa = std::max(janela->minimumSizeHint().width(), janela->minimumWidth());
            if (precisa > livre) {
                problemas << QStringLiteral("com o rótulo %1 em \"%2\" a janela pede %3 px (a tela tem %4)")
                                 .arg(l->objectName(), texto)
                                 .arg(precisa)
                                 .arg(livre);
            } else {
                janela->resize(std::max(tamanho.width(), precisa), tamanho.height());
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                const int largura = l->fontMetrics().horizontalAdvance(texto);
                const int cabe = l->contentsRect().width() - 2 * l->margin();
                if (largura > cabe)
                    problemas << QStringLiteral("o rótulo %1 não mostra \"%2\" inteiro (%3 > %4 px)")
                                     .arg(l->objectName(), texto)
                                     .arg(largura)
                                     .arg(cabe);
            }
            l->setText(antes);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            janela->resize(tamanho);
        }
    }
}

// A label of the program's own words (Legenda) in view that shows nothing
// yet is one the screen fills later with its line (a figure after its
// caption): it is made with its widest line, so that the walks give it that
// (procuraLegendasNasMaisLargas). One made with none would be filled with
// what no walk has seen. (Any other empty label is given a long name,
// procuraRotulosQueAlargam.)
void procuraRotulosSemAmostra(QWidget *janela, QStringList &problemas)
{
    for (QLabel *l : janela->findChildren<QLabel *>()) {
        if (!l->isVisible() || !l->text().isEmpty() || !l->pixmap().isNull()
            || !l->property(kLegendaDoPrograma).toBool())
            continue;
        bool declarada = false;
        for (const QString &t : l->property(kTextosDaLegenda).toStringList())
            declarada = declarada || !t.isEmpty();
        if (!declarada)
            problemas << QStringLiteral("o rótulo %1 está vazio: a tela o preenche depois sem dizer a linha mais larga"
                                        " que ele mostra (Legenda com a linha das maiores figuras)")
                             .arg(nomeDe(l));
    }
}

// The checks of what a person sees, on the screen as it opens and on every
// page of its tabs (each brought into view as a click on its tab would).
QStringList examinaVista(QWidget *janela)
{
    QStringList p;
    procuraRolagemLateral(janela, p);
    procuraSobreposicoes(janela, p);
    procuraRotulosDeBotao(janela, p);
    procuraCaixasQueRodam(janela, p);
    procuraColunasCortadas(janela, p);
    procuraDatasCortadas(janela, p);
    procuraNumerosCortados(janela, p);
    procuraControlesEspremidos(janela, p);
    procuraTextosEstreitos(janela, p);
    procuraNumerosNaoDeclarados(janela, p);
    procuraRotulosQueAlargam(janela, p);
    procuraLegendasCortadas(janela, p);
    procuraFigurasQueAlargam(janela, p);
    procuraLegendasNasMaisLargas(janela, p);
    procuraRotulosSemAmostra(janela, p);
    return p;
}

// The number boxes of what is in view: each declared and shown whole.
QStringList examinaNumeros(QWidget *janela)
{
    QStringList p;
    procuraNumerosCortados(janela, p);
    procuraNumerosNaoDeclarados(janela, p);
    return p;
}

// The labels of what is in view: every caption whole, every figure whole
// at a shop's widest value within the screen.
QStringList examinaLegendasEFiguras(QWidget *janela)
{
    QStringList p;
    procuraLegendasCortadas(janela, p);
    procuraFigurasQueAlargam(janela, p);
    procuraLegendasNasMaisLargas(janela, p);
    procuraRotulosSemAmostra(janela, p);
    return p;
}

void mostraAba(QWidget *w)
{
    for (QWidget *c = w; c && !c->isWindow(); c = c->parentWidget())
        if (QWidget *pilha = c->parentWidget())
            if (auto *abas = qobject_cast<QTabWidget *>(pilha->parentWidget()))
                if (abas->indexOf(c) >= 0)
                    abas->setCurrentWidget(c);
}

QStringList examinaCadaAba(QWidget *janela, QStringList (*examina)(QWidget *) = examinaVista)
{
    QStringList p = examina(janela);
    for (QTabWidget *abas : janela->findChildren<QTabWidget *>()) {
        for (int i = 0; i < abas->count(); ++i) {
            // A tab disabled until "Novo" or "Editar" is looked at too: a
            // person reaches it then.
            if (!abas->isTabVisible(i))
                continue;
            mostraAba(abas->widget(i));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (abas->widget(i)->isVisible())
                p += examina(janela);
        }
    }
    p.removeDuplicates();
    return p;
}

// The tool bar's buttons a person acts with, in their order on the bar: the
// push buttons and the filters (options, check boxes) of the base form's
// Panel1; a button that closes the screen ("Sair") is left for last and
// not pressed; a button with no text is a part of a box (a date's
// calendar).
QList<QAbstractButton *> botoesDaBarra(QWidget *tela)
{
    QList<QAbstractButton *> r;
    auto *barra = tela->findChild<QFrame *>(QStringLiteral("Panel1"), Qt::FindDirectChildrenOnly);
    if (!barra)
        return r;
    static const QRegularExpression sai(QStringLiteral("^(Sair|Fechar)\\b"));
    for (QAbstractButton *b : barra->findChildren<QAbstractButton *>()) {
        const QString texto = semAtalho(b->text()).trimmed();
        if (!texto.isEmpty() && !sai.match(texto).hasMatch())
            r << b;
    }
    return r;
}

// While it lives, every window that comes up over `tela` (a search list
// opened by a press or by leaving a box, an input box, a file dialog, a
// print preview, another screen, a menu) is closed as it comes up, as a
// person who cancels it: nothing it asks for is given. Questions are the
// test's dialogs' ("Não").
class CancelaJanelas
{
public:
    explicit CancelaJanelas(QWidget *tela)
    {
        m_vigia.setInterval(5);
        QObject::connect(&m_vigia, &QTimer::timeout, [tela] {
            if (QWidget *menu = QApplication::activePopupWidget())
                menu->close();
            QWidget *outra = QApplication::activeModalWidget();
            if (!outra || outra == tela || !outra->isVisible())
                return;
            if (auto *d = qobject_cast<QDialog *>(outra)) {
                d->reject();
                // One whose closing asks first is closed all the same.
                if (d->isVisible())
                    d->QDialog::done(QDialog::Rejected);
            } else {
                outra->close();
            }
        });
        m_vigia.start();
    }

private:
    QTimer m_vigia;
};

// Clicks `b` as a person would, its layout then settled.
void pressiona(QAbstractButton *b)
{
    b->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The number boxes of the screen after each button of its tool bar is
// pressed in turn (a new document shows its number and codes, a filter its
// boxes), looked at on every tab as `examina` does.
QStringList examinaAposCadaAcao(QWidget *tela, QStringList (*examina)(QWidget *))
{
    QStringList p;
    const CancelaJanelas cancela(tela);
    for (QAbstractButton *b : botoesDaBarra(tela)) {
        const QPointer<QAbstractButton> botao(b);
        if (!botao || !tela->isVisible())
            break;
        if (!botao->isVisible() || !botao->isEnabled())
            continue;
        const QString nome = semAtalho(botao->text()).trimmed();
        pressiona(botao);
        if (!tela->isVisible())
            break;
        for (const QString &problema : examinaCadaAba(tela, examina))
            p << QStringLiteral("depois de \"%1\": %2").arg(nome, problema);
    }
    p.removeDuplicates();
    return p;
}

QString foraDaTela(const QWidget *janela, const QRect &tela)
{
    const QRect moldura = molduraDe(janela);
    if (tela.contains(moldura))
        return QString();
    return QStringLiteral("a janela (%1,%2 %3x%4) sai da tela (%5,%6 %7x%8)")
        .arg(moldura.x())
        .arg(moldura.y())
        .arg(moldura.width())
        .arg(moldura.height())
        .arg(tela.x())
        .arg(tela.y())
        .arg(tela.width())
        .arg(tela.height());
}

// On a real display the window manager decorates and places a window after
// it is shown, and the program then fits it to its frame: it is looked at
// once its frame is drawn and its place has stayed for a few looks.
struct Espera
{
    QRect ultima;
    int iguais = 0;
    int looks = 0;
};
bool assentada(const QWidget *janela, Espera &e)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return true;
    const QRect agora = janela->frameGeometry();
    e.iguais = agora == e.ultima ? e.iguais + 1 : 0;
    e.ultima = agora;
    return (molduraMedida(janela) && e.iguais >= 20) || ++e.looks > 1000;
}

// The desktop's font, as every program gets it from the desktop's
// settings, for as long as it lives: `pontos` points (0 leaves it as it is).
class FonteDaArea
{
public:
    explicit FonteDaArea(int pontos) : m_antes(QApplication::font())
    {
        if (pontos <= 0)
            return;
        QFont f = m_antes;
        f.setPointSize(pontos);
        QApplication::setFont(f);
    }
    ~FonteDaArea() { QApplication::setFont(m_antes); }

private:
    const QFont m_antes;
};

// A one-page document for the print preview.
class PaginaEmBranco : public PrintablePages
{
public:
    int pageCount() const override { return 1; }
    QPageLayout pageLayout() const override
    {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    }
    QString documentTitle() const override { return QStringLiteral("Prévia"); }
    void paintPage(QPainter &, int) const override {}
};

// The kinds of box the walks tell apart, each on a small window of its own.
enum class Tipo {
    NumeroAVista,        // an undeclared box showing a number
    NumeroEscondido,     // the same on a page not in view
    NumeroDeclarado,     // a declared number box
    TextoSoDigitos,      // a text box of digits said to hold text (a bank's "001")
    LeituraEstreita,     // a read-only unit box narrower than its 5 characters
    LeituraLarga,        // the same as wide as its 5 characters
    ReferenciaEstreita,  // a reference box of 20 as wide as 20 average letters (16 capitals)
    ReferenciaLarga,     // the same sized by the kit: its 20 capitals whole
    NumeroAposNovo,      // a box that shows a number only after "Novo" on the tool bar
    NumeroAposPergunta,  // the same, "Novo" first asking a number in a window of its own
    FormularioDeLado,    // a form whose scroll area scrolls sideways
    ReferenciaAbaFechada, // ReferenciaEstreita on a tab disabled until "Novo"
    RotuloQueAlarga,     // a plain label a screen fills with a stored name, beside a wide box
    RotuloDoKit,         // the same label made by the kit (Rotulo)
    PromptNoRotulo,      // a prompt the screen writes into the kit's data label, beside a wide box
    PromptNaLegenda,     // the same prompt in the kit's label of the program's words (Legenda)
    FiguraQueAlarga,     // a figure "0,00" in a row that fits only while the figure is small
    FiguraPequena,       // the same figure in a window with room to spare
    LinhaDeFiguras,      // three prices on one label, in a row that fits only while they are small
    RotuloVazio,         // a label of the program's words, empty until the screen fills it, made with no line
    LegendaLarga,        // a line of figures declared with its widest, beside a wide box
    LegendaQueCabe,      // the same line in a window with room for it
    FiguraNoRotulo,      // an empty data label beside a box that leaves less than a shop's widest figure
};

// A page on the second tab of the window's body, disabled until "Novo" (the
// first tab a list).
QWidget *paginaFechada(QWidget *janela, QVBoxLayout *corpo, const QString &titulo)
{
    auto *abas = new QTabWidget(janela);
    auto *pagina = new QWidget;
    abas->addTab(new QLabel(QStringLiteral("Listagem")), QStringLiteral("Listagem"));
    abas->addTab(pagina, titulo);
    abas->setTabEnabled(1, false);
    corpo->addWidget(abas);
    return pagina;
}

// A row of a box 900 px wide with a label before or after it.
QHBoxLayout *caixaLarga(QWidget *janela, const char *nome, QLabel *antes, QLabel *depois)
{
    auto *linha = new QHBoxLayout;
    auto *caixa = new QLineEdit(janela);
    caixa->setObjectName(QLatin1String(nome));
    caixa->setMinimumWidth(900);
    if (antes)
        linha->addWidget(antes);
    linha->addWidget(caixa);
    if (depois)
        linha->addWidget(depois);
    return linha;
}

// A window of one kind, shown: a tool bar (Panel1, as the base form's) and
// the box. The walks look at it as at a registered screen.
std::unique_ptr<QDialog> janelaDoTipo(Tipo tipo)
{
    auto d = std::make_unique<QDialog>();
    d->setWindowTitle(QStringLiteral("Tipo"));
    auto *barra = new QFrame(d.get());
    barra->setObjectName(QStringLiteral("Panel1"));
    auto *botoes = new QHBoxLayout(barra);
    auto *novo = new QPushButton(QStringLiteral("&Novo"), barra);
    novo->setObjectName(QStringLiteral("btnNovo"));
    auto *sair = new QPushButton(QStringLiteral("Sair"), barra);
    QObject::connect(sair, &QPushButton::clicked, d.get(), &QDialog::reject);
    botoes->addWidget(novo);
    botoes->addWidget(sair);
    auto *corpo = new QVBoxLayout(d.get());
    corpo->addWidget(barra);
    auto *form = new QFormLayout;
    corpo->addLayout(form);
    auto *caixa = new QLineEdit(d.get());
    caixa->setObjectName(QStringLiteral("edtCaixa"));
    form->addRow(QStringLiteral("Caixa:"), caixa);
    switch (tipo) {
    case Tipo::NumeroAVista:
        caixa->setText(QStringLiteral("1.234,56"));
        break;
    case Tipo::NumeroEscondido: {
        QWidget *pagina = paginaFechada(d.get(), corpo, QStringLiteral("Detalhes"));
        auto *outra = new QLineEdit(QStringLiteral("0,00"), pagina);
        outra->setObjectName(QStringLiteral("edtEscondida"));
        (new QFormLayout(pagina))->addRow(QStringLiteral("Valor:"), outra);
        break;
    }
    case Tipo::NumeroDeclarado:
        caixa->setText(QStringLiteral("1.234,56"));
        DeclaraCampoNumero(caixa, RegraNumero::dinheiro(), QStringLiteral("Caixa:"));
        break;
    case Tipo::TextoSoDigitos:
        caixa->setText(QStringLiteral("001"));
        caixa->setMaxLength(5);
        DeclaraCampoTexto(caixa);
        DimensionaCaixaTexto(caixa);
        break;
    case Tipo::LeituraEstreita:
    case Tipo::LeituraLarga:
        caixa->setReadOnly(true);
        caixa->setMaxLength(5);
        caixa->setText(QStringLiteral("CAIXA"));
        if (tipo == Tipo::LeituraLarga)
            DimensionaCaixaTexto(caixa);
        else
            caixa->setFixedWidth(28);
        break;
    case Tipo::ReferenciaEstreita:
    case Tipo::ReferenciaLarga:
        caixa->setMaxLength(20);
        ForcaMaiusculas(caixa);
        if (tipo == Tipo::ReferenciaLarga)
            DimensionaCaixaTexto(caixa);
        else
            caixa->setFixedWidth(LarguraParaTexto(caixa, 20 * QFontMetrics(caixa->font()).averageCharWidth()));
        break;
    case Tipo::NumeroAposNovo:
        QObject::connect(novo, &QPushButton::clicked, caixa, [caixa] { caixa->setText(QStringLiteral("0")); });
        break;
    case Tipo::NumeroAposPergunta:
        // The walk cancels the window the press opens (a person who gives
        // nothing); the screen then shows its number all the same.
        QObject::connect(novo, &QPushButton::clicked, caixa, [caixa] {
            const int n = QInputDialog::getInt(caixa, QStringLiteral("Código do Vendedor"), QStringLiteral("Código:"));
            caixa->setText(QString::number(n));
        });
        break;
    case Tipo::ReferenciaAbaFechada: {
        QWidget *pagina = paginaFechada(d.get(), corpo, QStringLiteral("Dados Pessoais"));
        auto *ref = new QLineEdit(pagina);
        ref->setObjectName(QStringLiteral("edtReferencia"));
        ref->setMaxLength(20);
        ForcaMaiusculas(ref);
        (new QFormLayout(pagina))->addRow(QStringLiteral("Ref.:"), ref);
        ref->setFixedWidth(LarguraParaTexto(ref, 20 * QFontMetrics(ref->font()).averageCharWidth()));
        break;
    }
    case Tipo::RotuloQueAlarga:
    case Tipo::RotuloDoKit: {
        // A code box as wide as most of the screen, and the customer's name
        // beside it, empty until a customer is chosen.
        QLabel *nome = tipo == Tipo::RotuloDoKit ? Rotulo(d.get(), "lblNome") : new QLabel(d.get());
        nome->setObjectName(QStringLiteral("lblNome"));
        form->addRow(QStringLiteral("Cliente:"), caixaLarga(d.get(), "edtCodCli", {}, nome));
        break;
    }
    case Tipo::PromptNoRotulo:
    case Tipo::PromptNaLegenda: {
        // A search box as wide as most of the screen after its prompt.
        const QString prompt = QStringLiteral("Digite o nome do Cliente desejado:");
        QLabel *l = tipo == Tipo::PromptNaLegenda ? Legenda(d.get(), "lblPrompt", prompt) : Rotulo(d.get(), "lblPrompt");
        l->setText(prompt);
        corpo->addLayout(caixaLarga(d.get(), "edtBusca", l, nullptr));
        break;
    }
    case Tipo::FiguraQueAlarga:
    case Tipo::FiguraPequena: {
        auto *linha = new QHBoxLayout;
        auto *largo = new QLineEdit(d.get());
        largo->setObjectName(QStringLiteral("edtLargo"));
        auto *limite = new QLabel(QStringLiteral("0,00"), d.get());
        limite->setObjectName(QStringLiteral("lblLimite"));
        linha->addWidget(largo);
        linha->addWidget(new QLabel(QStringLiteral("Límite de Crédito:"), d.get()));
        linha->addWidget(limite);
        form->addRow(QStringLiteral("Cliente:"), linha);
        if (tipo == Tipo::FiguraQueAlarga) {
            // The box takes what the screen leaves once "0,00" is in place,
            // less half of what the widest figure adds to it.
            d->layout()->activate();
            const int livre = QGuiApplication::primaryScreen()->availableGeometry().width() - 8;
            const QFontMetrics fm(limite->font());
            const int acrescimo = fm.horizontalAdvance(QStringLiteral("9.999.999,99")) - fm.horizontalAdvance(limite->text());
            largo->setMinimumWidth(largo->minimumSizeHint().width() + livre - d->minimumSizeHint().width() - acrescimo / 2);
        }
        break;
    }
    case Tipo::LinhaDeFiguras: {
        auto *linha = new QHBoxLayout;
        auto *largo = new QLineEdit(d.get());
        largo->setObjectName(QStringLiteral("edtLargo"));
        auto *precos = new QLabel(QStringLiteral("Pr. de Venda: 1,00   Pr. Custo: 2,00   Promoção: 3,00"), d.get());
        precos->setObjectName(QStringLiteral("lblPreco"));
        linha->addWidget(largo);
        linha->addWidget(precos);
        form->addRow(QStringLiteral("Produto:"), linha);
        // The box takes what the screen leaves, less a third of what the
        // widest prices add to the line.
        d->layout()->activate();
        const int livre = QGuiApplication::primaryScreen()->availableGeometry().width() - 8;
        const QFontMetrics fm(precos->font());
        const int acrescimo =
            fm.horizontalAdvance(QStringLiteral("Pr. de Venda: 9.999.999,99   Pr. Custo: 9.999.999,99   Promoção: 9.999.999,99"))
            - fm.horizontalAdvance(precos->text());
        largo->setMinimumWidth(largo->minimumSizeHint().width() + livre - d->minimumSizeHint().width() - acrescimo / 3);
        break;
    }
    case Tipo::RotuloVazio: {
        QLabel *estoque = Legenda(d.get(), "lblEstoque");
        form->addRow(QStringLiteral("Produto:"), estoque);
        break;
    }
    case Tipo::LegendaLarga:
    case Tipo::LegendaQueCabe: {
        const QString maior =
            QStringLiteral("Pr. de Venda: 999.999,99   Pr. Custo: 999.999,99   Promoção: 999.999,99");
        QLabel *precos = Legenda(d.get(), "lblPreco", QStringList{QString(), maior});
        if (tipo == Tipo::LegendaLarga) {
            // Shown empty, its room not kept, beside a box that leaves less
            // than its widest line.
            precos->setMinimumWidth(1);
            precos->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            const int livre = QGuiApplication::primaryScreen()->availableGeometry().width() - 8;
            auto *linha = caixaLarga(d.get(), "edtLargo", nullptr, precos);
            linha->itemAt(0)->widget()->setMinimumWidth(livre - 60);
            corpo->addLayout(linha);
        } else {
            form->addRow(QStringLiteral("Produto:"), precos);
        }
        break;
    }
    case Tipo::FiguraNoRotulo: {
        // The box takes what the screen leaves but half the widest figure
        // the label may read (which it never shortens).
        QLabel *estoque = Rotulo(d.get(), "lblEstoque");
        auto *linha = caixaLarga(d.get(), "edtLargo", nullptr, estoque);
        corpo->addLayout(linha);
        d->layout()->activate();
        const int livre = QGuiApplication::primaryScreen()->availableGeometry().width() - 8;
        const int figura = QFontMetrics(estoque->font()).horizontalAdvance(QStringLiteral("-9.999.999,99"));
        QWidget *largo = linha->itemAt(0)->widget();
        largo->setMinimumWidth(largo->minimumWidth() + livre - d->minimumSizeHint().width() - figura / 2);
        break;
    }
    case Tipo::FormularioDeLado: {
        auto *largo = new QLabel(QString(300, QLatin1Char('x')));
        largo->setMinimumWidth(3000);
        auto *area = new QScrollArea(d.get());
        area->setWidget(largo);
        corpo->addWidget(area);
        break;
    }
    }
    d->resize(600, 300);
    UiTest::show(d.get());
    return d;
}

// Every registered screen at the desktop's own font and at 12 pt.
void telasEmCadaFonte()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<int>("pontos");   // the desktop's font size; 0: the platform's own
    for (const int pontos : {0, 12})
        for (const QString &c : ScreenRegistry::registered()) {
            if (pontos == 0)
                QTest::newRow(qPrintable(c)) << c << pontos;
            else
                QTest::addRow("%s, %d pt", qPrintable(c), pontos) << c << pontos;
        }
}

} // namespace

// Every screen the program registers opens on a 1366x768 laptop screen with
// its whole frame on the screen, its tool bar in view and nothing to scroll
// sideways. The list comes from the registry itself, so a screen registered
// later is checked too.
//
// Offscreen, no frame is drawn: the frame of a common desktop is counted.
// ZENTRIVO_TELA_REAL=1 keeps the platform given (a real display: e.g.
// xvfb-run with a window manager and QT_QPA_PLATFORM=xcb), where the frame
// the window manager drew is read instead.
class TstTelas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(TelasRegistradas::Prepara(QStringLiteral("tst_telas")) > 10);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        // Widths are measured in the font the screens are drawn with: a real,
        // proportional one (fontconfig's, as on a desktop), never a stand-in
        // whose letters are all alike.
        const QFontInfo fonte(QApplication::font());
        const QFontMetrics fm(QApplication::font());
        QVERIFY2(QFontDatabase::families().contains(fonte.family()), qPrintable(fonte.family()));
        QVERIFY2(fm.horizontalAdvance(QStringLiteral("WWWW")) > fm.horizontalAdvance(QStringLiteral("iiii")),
                 qPrintable(fonte.family()));
    }

    // The print preview of every report, text or graphic, at the desktop's
    // own font and at 12 pt.
    void previaCabe_data()
    {
        QTest::addColumn<int>("pontos");
        QTest::newRow("fonte da área de trabalho") << 0;
        QTest::newRow("12 pt") << 12;
    }

    void previaCabe()
    {
        QFETCH(int, pontos);
        const FonteDaArea fonte(pontos);
        const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
        PaginaEmBranco doc;
        TextPreviewDialog previa(doc);
        QString problema = QStringLiteral("não abriu");
        Espera espera;
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (!previa.isVisible() || !assentada(&previa, espera))
                return;
            vigia.stop();
            problema = foraDaTela(&previa, tela);
            previa.reject();
        });
        vigia.start();
        previa.exec();
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
    }

    // A small dialog a screen asks with (the seller's code on the sales
    // screen) is as wide as its own title: the window manager would cut it
    // in the middle ("Código...dedor").
    void dialogoPequenoMostraOTitulo()
    {
        RecordingDialogs dialogs;
        TfrmVendasQX vendas(nullptr);
        QString titulo;
        int largura = 0, precisa = 0;
        bool visto = false;
        UiTest::quandoAberta<QInputDialog>(
            [&](QInputDialog *d) {
                titulo = d->windowTitle();
                largura = d->width();
                QFont negrito = d->font();
                negrito.setBold(true);
                // The title whole, beside a title bar's icon and buttons.
                precisa = QFontMetrics(negrito).horizontalAdvance(titulo) + 150;
                d->reject();
            },
            &visto);
        vendas.perguntaVendedor();
        QVERIFY(visto);
        QCOMPARE(titulo, QStringLiteral("Código do Vendedor"));
        QVERIFY2(largura >= precisa, qPrintable(QStringLiteral("%1 < %2 px").arg(largura).arg(precisa)));
    }

    // Each kind of box is found, or not, as the walks say: a box holding a
    // number undeclared, in view or not, before or after a button of the
    // tool bar (a window the press opens cancelled); a read-only box as
    // narrow as part of its longest value; a form that scrolls sideways.
    void procuraCadaTipo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("achado");   // what the walks say of it (empty: nothing)
        QTest::newRow("número à vista") << int(Tipo::NumeroAVista) << "edtCaixa (Caixa:) mostra o número \"1.234,56\"";
        QTest::newRow("número numa aba escondida")
            << int(Tipo::NumeroEscondido) << "edtEscondida (Valor:) mostra o número \"0,00\"";
        QTest::newRow("número declarado") << int(Tipo::NumeroDeclarado) << QString();
        QTest::newRow("texto de dígitos") << int(Tipo::TextoSoDigitos) << QString();
        QTest::newRow("somente leitura estreita")
            << int(Tipo::LeituraEstreita) << "a caixa de texto edtCaixa (Caixa:) mostra menos de 5 caracteres";
        QTest::newRow("somente leitura larga") << int(Tipo::LeituraLarga) << QString();
        QTest::newRow("referência de 20 para 16 maiúsculas")
            << int(Tipo::ReferenciaEstreita) << "a caixa de texto edtCaixa (Caixa:) mostra menos de 20 caracteres";
        QTest::newRow("referência de 20 pelo kit") << int(Tipo::ReferenciaLarga) << QString();
        QTest::newRow("número depois de Novo")
            << int(Tipo::NumeroAposNovo) << "depois de \"Novo\": a caixa edtCaixa (Caixa:) mostra o número \"0\"";
        QTest::newRow("número depois de uma pergunta cancelada")
            << int(Tipo::NumeroAposPergunta)
            << "depois de \"Novo\": a caixa edtCaixa (Caixa:) mostra o número \"0\"";
        QTest::newRow("formulário que rola de lado") << int(Tipo::FormularioDeLado) << "QScrollArea rola na horizontal";
        QTest::newRow("referência numa aba fechada até o Novo")
            << int(Tipo::ReferenciaAbaFechada) << "a caixa de texto edtReferencia (Ref.:) mostra menos de 20 caracteres";
        QTest::newRow("rótulo de nome que alarga a janela")
            << int(Tipo::RotuloQueAlarga) << "com um nome de 80 caracteres alarga a janela";
        QTest::newRow("rótulo de nome do kit") << int(Tipo::RotuloDoKit) << QString();
        QTest::newRow("pergunta no rótulo de dados")
            << int(Tipo::PromptNoRotulo)
            << "…\" de \"Digite o nome do Cliente desejado:\"";
        QTest::newRow("pergunta na legenda do kit") << int(Tipo::PromptNaLegenda) << QString();
        QTest::newRow("figura que alarga a janela")
            << int(Tipo::FiguraQueAlarga)
            << "com as figuras no maior valor de uma loja (lblLimite \"9.999.999,99\") a janela pede";
        QTest::newRow("figura com espaço") << int(Tipo::FiguraPequena) << QString();
        QTest::newRow("três preços numa linha")
            << int(Tipo::LinhaDeFiguras)
            << "com as figuras no maior valor de uma loja (lblPreco \"Pr. de Venda: 9.999.999,99   Pr. Custo:"
               " 9.999.999,99   Promoção: 9.999.999,99\") a janela pede";
        QTest::newRow("rótulo vazio sem o que mostra")
            << int(Tipo::RotuloVazio) << "o rótulo lblEstoque está vazio";
        QTest::newRow("linha de figuras que não cabe na sua maior")
            << int(Tipo::LegendaLarga) << "o rótulo lblPreco não mostra \"Pr. de Venda: 999.999,99";
        QTest::newRow("linha de figuras com espaço") << int(Tipo::LegendaQueCabe) << QString();
        QTest::newRow("figura lida num rótulo sem espaço")
            << int(Tipo::FiguraNoRotulo) << "o rótulo lblEstoque com a figura \"-9.999.999,99\" alarga a janela";
    }

    void procuraCadaTipo()
    {
        QFETCH(int, tipo);
        QFETCH(QString, achado);
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = false;
        const std::unique_ptr<QDialog> d = janelaDoTipo(Tipo(tipo));
        QStringList problemas = examinaCadaAba(d.get()) + examinaAposCadaAcao(d.get(), examinaNumeros);
        QVERIFY2(d->isVisible(), "a janela fechou: o \"Sair\" da barra foi apertado");
        const QString todos = problemas.join(QStringLiteral("; "));
        if (achado.isEmpty())
            QVERIFY2(problemas.isEmpty(), qPrintable(todos));
        else
            QVERIFY2(todos.contains(achado), qPrintable(todos));
    }

    // Boxes a screen fills or shows only after the person acts: every
    // button of its tool bar pressed in turn (a new document, a filter turned
    // on, a search), every question answered "Não" and every window the
    // press opens cancelled, so nothing is written. Each box then holding a
    // number is declared and shows its widest value whole, as the walk over
    // every screen checks the boxes shown when a screen opens.
    void numerosAposCadaAcao_data()
    {
        QTest::addColumn<QString>("classe");
        for (const QString &c : ScreenRegistry::registered())
            QTest::newRow(qPrintable(c)) << c;
    }

    void numerosAposCadaAcao()
    {
        QFETCH(QString, classe);
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = false;
        QString problema = QStringLiteral("não abriu");
        TelasRegistradas::Abre(classe, [&](QDialog *d) {
            problema = examinaAposCadaAcao(d, examinaNumeros).join(QStringLiteral("; "));
        });
        QVERIFY2(problema.isEmpty(), qPrintable(classe + QStringLiteral(": ") + problema));
    }

    // Labels a screen fills or changes only after the person acts (a
    // filter's prompt, a document's figures after "Novo"), every button and
    // filter of its tool bar pressed in turn as above, at the desktop's own
    // font and at 12 pt: every caption whole, every figure whole at a
    // shop's widest value with the window on the screen.
    void legendasEFigurasAposCadaAcao_data() { telasEmCadaFonte(); }

    void legendasEFigurasAposCadaAcao()
    {
        QFETCH(QString, classe);
        QFETCH(int, pontos);
        const FonteDaArea fonte(pontos);
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = false;
        QString problema = QStringLiteral("não abriu");
        TelasRegistradas::Abre(classe, [&](QDialog *d) {
            problema = examinaAposCadaAcao(d, examinaLegendasEFiguras).join(QStringLiteral("; "));
        });
        QVERIFY2(problema.isEmpty(), qPrintable(classe + QStringLiteral(": ") + problema));
    }

    // The same for a control outside the tool bar that brings boxes into
    // view (a filter of the screen's body).
    void numerosDepoisDeAgir_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("acao");   // the button or check box clicked
        QTest::newRow("Extrato de Produtos, Filtrar por Produto") << "TfrmExtratoProd" << "CheckBox1";
    }

    void numerosDepoisDeAgir()
    {
        QFETCH(QString, classe);
        QFETCH(QString, acao);
        QVERIFY2(ScreenRegistry::has(classe), qPrintable(classe));
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = false;
        QString problema = QStringLiteral("não abriu");
        TelasRegistradas::Abre(classe, [&](QDialog *d) {
            auto *botao = d->findChild<QAbstractButton *>(acao);
            if (!botao || !botao->isVisible() || !botao->isEnabled()) {
                problema = QStringLiteral("sem o botão %1 para clicar").arg(acao);
            } else {
                const CancelaJanelas cancela(d);
                pressiona(botao);
                problema = examinaCadaAba(d, examinaNumeros).join(QStringLiteral("; "));
            }
        });
        QVERIFY2(problema.isEmpty(),
                 qPrintable(classe + QStringLiteral(": ") + problema
                            + (dialogs.shown.isEmpty() ? QString() : QStringLiteral(" [") + dialogs.last() + "]")));
    }

    // Each screen at the desktop's own font and at a larger one a person
    // may choose (12 pt, as a desktop set for reading comfort gives every
    // program).
    void cadaTelaCabe_data() { telasEmCadaFonte(); }

    void cadaTelaCabe()
    {
        QFETCH(QString, classe);
        QFETCH(int, pontos);
        const FonteDaArea fonte(pontos);
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = false;
        const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();

        QString problema = QStringLiteral("não abriu");
        Espera espera;
        const auto pronta = [&espera](QDialog *d) { return assentada(d, espera); };
        TelasRegistradas::Abre(classe, [&](QDialog *d) {
            problema = foraDaTela(d, tela);
            // Width: a screen taller than the display scrolls down, but no
            // screen scrolls sideways (procuraRolagemLateral, on every tab).
            if (d->width() < std::min(LarguraDoTitulo(d), tela.width() - 8))
                problema += QStringLiteral("; o título \"%1\" não cabe na largura (%2 < %3 px)")
                                .arg(d->windowTitle())
                                .arg(d->width())
                                .arg(LarguraDoTitulo(d));
            if (d->minimumSizeHint().width() > tela.width() || d->minimumWidth() > tela.width())
                problema += QStringLiteral("; a largura mínima (%1 px) passa da tela")
                                .arg(std::max(d->minimumSizeHint().width(), d->minimumWidth()));
            // The tool bar: Panel1 of the base form, outside any scrolling;
            // every button on it lies inside the window and the screen.
            auto *barra = d->findChild<QFrame *>(QStringLiteral("Panel1"), Qt::FindDirectChildrenOnly);
            const QRect janela(d->mapToGlobal(QPoint(0, 0)), d->size());
            if (barra) {
                if (!barra->isVisible())
                    problema += QStringLiteral("; a barra de ferramentas está escondida");
                for (QAbstractButton *b : barra->findChildren<QAbstractButton *>()) {
                    if (!b->isVisible())
                        continue;
                    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
                    if (!janela.contains(r) || !tela.contains(r))
                        problema += QStringLiteral("; o botão %1 está fora da vista").arg(b->text());
                }
            } else {
                for (QAbstractButton *b : d->findChildren<QAbstractButton *>()) {
                    bool rola = false;
                    for (QWidget *p = b->parentWidget(); p && p != d; p = p->parentWidget())
                        rola = rola || qobject_cast<QScrollArea *>(p);
                    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
                    if (b->isVisible() && !rola && !tela.contains(r))
                        problema += QStringLiteral("; o botão %1 está fora da tela").arg(b->text());
                }
            }
            const QStringList sobrepostos = examinaCadaAba(d);
            if (!sobrepostos.isEmpty())
                problema += QStringLiteral("; ") + sobrepostos.join(QStringLiteral("; "));
        }, pronta);
        // Close whatever the screen left open (a screen that refused to open
        // says why in a message recorded above).
        QVERIFY2(problema.isEmpty(),
                 qPrintable(classe + QStringLiteral(": ") + problema
                            + (dialogs.shown.isEmpty() ? QString() : QStringLiteral(" [") + dialogs.last() + "]")));
    }
};

int main(int argc, char *argv[])
{
    // An offscreen screen of the smallest laptop the program is made for,
    // with no frame, as a window is before the window manager decorates it
    // (the offscreen platform's own frame is 2 px wide, like none on a
    // desktop).
    QString cfg;
    if (!qEnvironmentVariableIsSet("ZENTRIVO_TELA_REAL"))
        cfg = UiTest::telaDeLaptop(false);
    qputenv("ZENTRIVO_SEM_NAVEGADOR", "1");
    QApplication app(argc, argv);
    TstTelas t;
    const int r = QTest::qExec(&t, argc, argv);
    if (!cfg.isEmpty())
        QFile::remove(cfg);
    return r;
}

#include "tst_telas.moc"
