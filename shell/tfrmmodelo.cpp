#include "tfrmmodelo.h"
#include "gradelista.h"
#include "convencoes.h"
#include "screenregistry.h"

#include "platform/janela.h"
#include "platform/routines.h"
#include "platform/system.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <typeindex>
#include <typeinfo>

namespace {

// The tool bar is at least 41 px high and never lower than what the screen
// put on it needs: a minimum height set on the panel would stand for its
// layout's, and a tall work panel would then squeeze the bar's option
// groups to nothing instead of scrolling below it.
class BarraDeFerramentas : public QFrame
{
public:
    using QFrame::QFrame;
    QSize minimumSizeHint() const override
    {
        const QSize conteudo = QFrame::minimumSizeHint();
        return QSize(std::max(0, conteudo.width()), std::max(kAlturaMinima, conteudo.height()));
    }

private:
    static constexpr int kAlturaMinima = 41;
};

} // namespace

TfrmModelo::TfrmModelo(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("frmModelo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(613, 407);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Panel1 = new BarraDeFerramentas(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    lay->addWidget(Panel1);
    lay->addWidget(Panel2, 1);
    LinhaTracejada = QString(95, QLatin1Char('-'));
    CoresSomenteLeitura(this);
    // Where the window manager places or decorates it, and when it grows
    // once open (a block shown, a list filled), the whole frame stays inside
    // the screen's free area, as at its first show.
    MantemNaTelaSempre(this);
    InstalaConvencoesDasTelas();
    qApp->installEventFilter(this);
}

bool TeclaUnica::primeira(const QEvent *event)
{
    // Any other event between two sights means a new key press: a key press
    // propagating from a control to its parents passes no other event.
    if (event->type() != QEvent::KeyPress) {
        m_ultima = nullptr;
        return false;
    }
    return event != m_ultima;
}

TfrmModelo::~TfrmModelo()
{
    qApp->removeEventFilter(this);
}

static bool focoParaOutroControle(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// A window that was closed, or is being destroyed (it hides before its
// fields go), takes the focus with it: the focus-out its field then gets is
// no exit from the field. Its screen may be half destroyed by then, so no
// handler of it may run.
static bool janelaAberta(const QWidget *w)
{
    return w->window()->isVisible();
}

bool SaidaDoCampo(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    return focoParaOutroControle(event) && w && w->isEnabled() && janelaAberta(w);
}

namespace {
class SaidaDeCampo : public QObject
{
public:
    SaidaDeCampo(QWidget *campo, std::function<void(QWidget *)> f)
        : QObject(campo)
        , m_tipo(typeid(*campo))
        , m_f(std::move(f))
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A field being destroyed sends its last focus-out from QWidget's
        // destructor, when it is no longer the control it was.
        if (focoParaOutroControle(event) && std::type_index(typeid(*watched)) == m_tipo
            && janelaAberta(static_cast<QWidget *>(watched)))
            m_f(QApplication::focusWidget());
        return QObject::eventFilter(watched, event);
    }

private:
    std::type_index m_tipo;
    std::function<void(QWidget *)> m_f;
};
} // namespace

void AoSairDoCampo(QWidget *campo, std::function<void(QWidget *proximo)> handler)
{
    new SaidaDeCampo(campo, std::move(handler));   // owned by the field
}

QPushButton *CriaBotao(QWidget *parent, const char *objectName, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    return b;
}

QTableView *CriaGrade(QWidget *parent, const char *objectName, QAbstractItemModel *model)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QLatin1String(objectName));
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

void PintaCampoFoco(QWidget *w, bool focused)
{
    QPalette pal = w->palette();
    const QColor cor = focused ? QColor(Qt::yellow) : QColor(Qt::white);
    pal.setColor(QPalette::Active, QPalette::Base, cor);
    pal.setColor(QPalette::Inactive, QPalette::Base, cor);
    w->setPalette(pal);
}

void CoresSomenteLeitura(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xee, 0xee, 0xee));
    w->setPalette(pal);
    const QList<QLineEdit *> edits = w->findChildren<QLineEdit *>();
    for (QLineEdit *e : edits) {
        if (e->property("zInicioDoTexto").toBool())
            continue;
        e->setProperty("zInicioDoTexto", true);
        // Only where nobody types: a field being typed keeps its cursor.
        const auto inicio = [e] {
            if (!e->isEnabled() || e->isReadOnly())
                e->setCursorPosition(0);
        };
        inicio();
        QObject::connect(e, &QLineEdit::textChanged, e, inicio);
    }
}

static bool isEditField(QObject *o)
{
    if (qobject_cast<QLineEdit *>(o) || qobject_cast<QAbstractSpinBox *>(o) || qobject_cast<QPlainTextEdit *>(o)
        || qobject_cast<QTextEdit *>(o))
        return true;
    if (auto *c = qobject_cast<QComboBox *>(o))
        return c->isEditable();
    return false;
}

// The first place of a masked box still blank, or -1 when every place is
// typed. The mask's own characters (points, dashes, bars) are no places.
static int primeiraLivre(const QLineEdit *e)
{
    QString mascara = e->inputMask();
    QChar branco = QLatin1Char(' ');
    if (const qsizetype fim = mascara.indexOf(QLatin1Char(';')); fim >= 0) {
        if (fim + 1 < mascara.size())
            branco = mascara.at(fim + 1);
        mascara.truncate(fim);
    }
    static const QString lugares = QStringLiteral("AaNnXx90Dd#HhBb");
    static const QString semLugar = QStringLiteral("<>!{}[]");
    const QString mostrado = e->displayText();
    int pos = 0;
    for (qsizetype i = 0; i < mascara.size() && pos < mostrado.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == QLatin1Char('\\')) {   // the next one is a literal
            ++i;
            ++pos;
            continue;
        }
        if (semLugar.contains(c))
            continue;
        if (lugares.contains(c) && mostrado.at(pos) == branco)
            return pos;
        ++pos;
    }
    return -1;
}

// A masked box takes what is typed from its first blank place: the cursor
// left past it (at the end after the program wrote the box, or where a
// click in the empty part put it) would drop every key, or put the digits
// after a gap, and a CPF typed whole would then be "incorreto". Reached by
// the program, a box already full is selected, so that typing replaces it.
static void cursorDaMascara(QWidget *w, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(w);
    if (!e || e->inputMask().isEmpty() || e->isReadOnly() || e->hasSelectedText())
        return;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const QString texto = static_cast<QKeyEvent *>(event)->text();
        if (texto.isEmpty() || !texto.at(0).isPrint())
            return;
        break;
    }
    case QEvent::MouseButtonRelease:
        break;
    case QEvent::FocusIn:
        // A window given back leaves the cursor where it was; Tab goes
        // to the mask's first place by itself.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::OtherFocusReason)
            return;
        if (primeiraLivre(e) < 0) {
            e->selectAll();
            return;
        }
        break;
    default:
        return;
    }
    const int livre = primeiraLivre(e);
    if (livre >= 0 && e->cursorPosition() > livre)
        e->setCursorPosition(livre);
}

bool TfrmModelo::eventFilter(QObject *watched, QEvent *event)
{
    const bool primeira = m_tecla.primeira(event);
    // Every object of the program passes here: only the events handled below
    // look at what the object is (some objects of Qt's web view carry no type
    // information to look at).
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, event);
    cursorDaMascara(w, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (isEditField(w))
            PintaCampoFoco(w, true);
        break;
    case QEvent::FocusOut:
        if (isEditField(w))
            PintaCampoFoco(w, false);
        break;
    case QEvent::KeyPress: {
        // Only the event as it reaches the focused control: the parents see
        // it again when it propagates.
        if (!primeira || (w != QApplication::focusWidget() && w != this))
            break;
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool consumida = FormKeyDown(ke);
        m_tecla.tratada(event);
        if (consumida)
            return true;
        const bool multiLine = qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
        if (!multiLine && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            FormKeyPress(ke);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmModelo::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F7:
        ScreenRegistry::open(QStringLiteral("TfrmConsultaProdutos"), this);
        break;
    case Qt::Key_F2:
        ScreenRegistry::open(QStringLiteral("TfrmNomenclatura"), this);
        break;
    case Qt::Key_F3:
        AbreCalculadora();
        break;
    case Qt::Key_F9:
        ScreenRegistry::open(QStringLiteral("TfrmCalculaTroco"), this);
        break;
    default:
        break;
    }
    return false;   // the key goes on to the focused control
}

void TfrmModelo::FormKeyPress(QKeyEvent *event)
{
    Q_UNUSED(event);
    QWidget *f = QApplication::focusWidget();
    if (auto *b = qobject_cast<QAbstractButton *>(f)) {
        b->click();   // Enter on a focused button presses it, as a person expects
        return;
    }
    focusNextChild();
}

void TfrmModelo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_ajustada) {
        m_ajustada = true;
        CabeNaTela();
    }
    CoresSomenteLeitura(this);
}

void TfrmModelo::CabeNaTela()
{
    const QSize limite = AreaUtilDaJanela(this);
    if (QLayout *lay = layout(); lay && !scrPanel2) {
        lay->activate();
        const QSize minimo = lay->totalMinimumSize();
        if (minimo.height() > limite.height() || minimo.width() > limite.width()) {
            // The work panel scrolls inside the window; the tool bar stays.
            const QSize antes = size();
            scrPanel2 = new QScrollArea(this);
            scrPanel2->setObjectName(QStringLiteral("scrPanel2"));
            scrPanel2->setWidgetResizable(true);
            scrPanel2->setFrameShape(QFrame::NoFrame);
            delete lay->replaceWidget(Panel2, scrPanel2);
            scrPanel2->setWidget(Panel2);
            setMinimumSize(0, 0);
            lay->activate();
            // Down it scrolls, not sideways: the window is made as wide as
            // its content and the scroll bar ask, as far as the screen goes.
            const int largura = std::max(antes.width(),
                                         minimo.width() + scrPanel2->verticalScrollBar()->sizeHint().width());
            resize(std::min(largura, limite.width()), antes.height());
        }
    }
    MantemNaTela(this);
}
