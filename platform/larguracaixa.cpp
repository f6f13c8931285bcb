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
    const int conteudo = largura + 1 + 2 * 2 + std::max(0, -fm.minLeftBearing()) + std::max(0, -fm.minRightBearing())
                       + tm.left() + tm.right() + cm.left() + cm.right();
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

int LarguraParaCaracteres(const QLineEdit *edit, int caracteres)
{
    const QFontMetrics fm(edit->font());
    int largura = caracteres * fm.averageCharWidth();
    if (caracteres < kCaracteresDeBusca)
        largura = std::max(largura, fm.horizontalAdvance(QString(caracteres, QLatin1Char('0'))));
    return LarguraParaTexto(edit, largura);
}

void MantemLarguraMinima(QLineEdit *edit, const QString &medida, std::function<int(const QLineEdit *)> largura)
{
    auto *guarda = static_cast<LarguraMinima *>(
        edit->findChild<QObject *>(QStringLiteral("zLarguraMinima"), Qt::FindDirectChildrenOnly));
    if (!guarda)
        guarda = new LarguraMinima(edit);
    guarda->mede(medida, std::move(largura));
    guarda->ajusta();
}

void DimensionaCaixaTexto(QLineEdit *edit, int caracteres)
{
    MantemLarguraMinima(edit, QStringLiteral("texto"), [caracteres](const QLineEdit *e) {
        // The length the box takes now: a screen may set it after this.
        const int n = caracteres > 0 ? caracteres : std::min(MaximoDeCaracteres(e), kCaracteresDeBusca);
        return LarguraParaCaracteres(e, n);
    });
}
