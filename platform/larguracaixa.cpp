/*
 * Works out how wide a line edit must be for the text it is meant to hold, and keeps it at least
 * that wide. A character count or an input mask becomes a text width in pixels, to which the
 * margins and the style's frame are added. The measures are kept as functions in an event filter
 * owned by the edit, which runs them again when the font or style changes and applies the widest.
 */
#include "platform/larguracaixa.h"
#include "platform/textointeiro.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>

#include <algorithm>

namespace {

class LarguraMinima : public QObject
{
public:
    explicit LarguraMinima(QLineEdit *edit) : QObject(edit), m_edit(edit)
    {
        setObjectName(QStringLiteral("zLarguraMinima"));
        edit->installEventFilter(this);
    }

    void mede(const QString &medida, std::function<int(const QLineEdit *)> largura)
    {
        m_medidas.insert(medida, std::move(largura));
    }

    // The minimum is only raised: when a later font makes the measures smaller, the box keeps the
    // width it had.
    void ajusta()
    {
        int largura = 0;
        for (const auto &medida : std::as_const(m_medidas))
            largura = std::max(largura, medida(m_edit));
        // Never narrower: a width the screen gave that is larger stays.
        if (m_edit->minimumWidth() < largura)
            m_edit->setMinimumWidth(largura);
        if (m_edit->maximumWidth() < largura)
            m_edit->setMaximumWidth(largura);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit) {
            switch (event->type()) {
            case QEvent::Polish:
            case QEvent::FontChange:
            case QEvent::StyleChange:
                ajusta();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QLineEdit *m_edit;
    QHash<QString, std::function<int(const QLineEdit *)>> m_medidas;
};

} // namespace

int LarguraParaTexto(const QLineEdit *edit, int largura)
{
    const QFontMetrics fm(edit->font());
    const QMargins tm = edit->textMargins();
    const QMargins cm = edit->contentsMargins();
    // Bearings count only when negative, where a glyph reaches past its advance: a right bearing
    // of -2 adds 2 px, one of 1 adds nothing.
    const int conteudo = largura + 1 + 2 * 2 + std::max(0, -fm.minLeftBearing()) + std::max(0, -fm.minRightBearing())
                       + tm.left() + tm.right() + cm.left() + cm.right();
    // Filled in by hand because QLineEdit::initStyleOption is protected; the style needs these
    // fields to add the right frame.
    QStyleOptionFrame opcao;
    opcao.initFrom(edit);
    opcao.rect = edit->contentsRect();
    opcao.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, edit) : 0;
    opcao.midLineWidth = 0;
    opcao.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        opcao.state |= QStyle::State_ReadOnly;
    opcao.features = QStyleOptionFrame::None;
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, QSize(conteudo, fm.height()), edit).width();
}

int LarguraMaiusculas(const QFontMetrics &fm, int caracteres)
{
    // The shop types in capitals (a reference, a code): the widest text of
    // n characters is n of its widest capital letters, and a code's digits
    // are never wider than them.
    int largura = 0;
    for (const QChar c : {QLatin1Char('W'), QLatin1Char('M'), QLatin1Char('0')})
        largura = std::max(largura, fm.horizontalAdvance(QString(caracteres, c)));
    return largura;
}

QString AmostraDaMascara(const QString &mascara)
{
    // The part after ';' only names the blank character. ">AAA-9999;_" gives "WWW-0000": the case
    // switch takes no place and the dash stands for itself.
    QString amostra;
    const QString lugares = mascara.section(QLatin1Char(';'), 0, 0);
    for (qsizetype i = 0; i < lugares.size(); ++i) {
        const QChar c = lugares.at(i);
        // A backslash makes the next character literal: "\A9" gives "A0", not "W0".
        if (c == QLatin1Char('\\') && i + 1 < lugares.size())
            amostra += lugares.at(++i);
        else if (QStringLiteral("90Dd#BbHh").contains(c))
            amostra += QLatin1Char('0');
        else if (QStringLiteral("AaNnXx").contains(c))
            amostra += QLatin1Char('W');
        else if (!QStringLiteral("<>!").contains(c))
            amostra += c;
    }
    return amostra;
}

void MarcaCaixaEmMaiusculas(QLineEdit *edit)
{
    // Only sets the mark: a width already applied is not measured again until the next font or
    // style event or sizing call.
    edit->setProperty("zMaiusculas", true);
}

bool CaixaEmMaiusculas(const QLineEdit *edit)
{
    return edit->property("zMaiusculas").toBool();
}

int LarguraDoConteudo(const QLineEdit *edit, int caracteres)
{
    const QFontMetrics fm(edit->font());
    // A mask says what each place holds: digits are as wide as digits.
    if (!edit->inputMask().isEmpty())
        return fm.horizontalAdvance(AmostraDaMascara(edit->inputMask()));
    // A reference of capitals is shown whole up to a search's 20 (its
    // column's length); another text of 20 or more is a name or a search.
    if (CaixaEmMaiusculas(edit) && caracteres <= kCaracteresDeBusca)
        return LarguraMaiusculas(fm, caracteres);
    // Outside a box of capitals 20 and 200 characters both get 20 average widths, while 19 goes to
    // the measure below.
    if (caracteres >= kCaracteresDeBusca)
        return kCaracteresDeBusca * fm.averageCharWidth();
    // For 6 characters with an average width of 7 and digits of 8, the larger of 42 and 48 is
    // taken.
    return std::max(caracteres * fm.averageCharWidth(), fm.horizontalAdvance(QString(caracteres, QLatin1Char('0'))));
}

int LarguraParaCaracteres(const QLineEdit *edit, int caracteres)
{
    return LarguraParaTexto(edit, LarguraDoConteudo(edit, caracteres));
}

void MantemLarguraMinima(QLineEdit *edit, const QString &medida, std::function<int(const QLineEdit *)> largura)
{
    // LarguraMinima declares no Q_OBJECT, so it is looked up as a plain QObject; the cast relies
    // on no other direct child having this name.
    auto *guarda = static_cast<LarguraMinima *>(
        edit->findChild<QObject *>(QStringLiteral("zLarguraMinima"), Qt::FindDirectChildrenOnly));
    if (!guarda)
        guarda = new LarguraMinima(edit);
    guarda->mede(medida, std::move(largura));
    guarda->ajusta();
}

void DimensionaCaixaTexto(QLineEdit *edit, int caracteres)
{
    // A second call replaces the "texto" measure, while one kept under another name stays and the
    // wider of them holds.
    MantemLarguraMinima(edit, QStringLiteral("texto"), [caracteres](const QLineEdit *e) {
        // The length the box takes now: a screen may set it after this.
        return LarguraParaCaracteres(e, caracteres > 0 ? caracteres : MaximoDeCaracteres(e));
    });
}
