#include "convencoes.h"
#include "gradelista.h"

#include "platform/db.h"
#include "platform/janela.h"
#include "platform/leituranumeros.h"
#include "platform/textointeiro.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>

namespace {

bool caixaDeEscolha(const QObject *o)
{
    return qobject_cast<const QComboBox *>(o) || qobject_cast<const QAbstractSpinBox *>(o);
}

// The choice box the pointer is over: the widget itself or the box it is a
// part of (an editable combo's text, a spin box's line), in the same window.
QWidget *caixaSob(QWidget *w)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (caixaDeEscolha(w))
            return w;
    return nullptr;
}

class FiltroConvencoes : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowTitleChange:
            if (dialogoComTitulo(watched))
                AlargaParaOTitulo(static_cast<QWidget *>(watched));
            break;
        case QEvent::Polish:
            // Qt hands the focus to a box under the wheel before anyone sees
            // the wheel: it would then count as the box the person is in.
            if (caixaDeEscolha(watched))
                semFocoPelaRoda(static_cast<QWidget *>(watched));
            else if (auto *grade = qobject_cast<QTableView *>(watched))
                AjustaColunasAoConteudo(grade);
            else if (auto *linha = qobject_cast<QLineEdit *>(watched);
                     linha && !qobject_cast<QAbstractSpinBox *>(linha->parentWidget())) {
                // A length the screen set after declaring a number box
                // would cut what is typed: the reader refuses instead.
                NaoCortaNumero(linha);
                GuardaCaracteresInteiros(linha);
            }
            break;
        case QEvent::Wheel: {
            QWidget *caixa = caixaSob(qobject_cast<QWidget *>(watched));
            if (!caixa)
                break;
            semFocoPelaRoda(caixa);
            QWidget *foco = QApplication::focusWidget();
            if (foco && (foco == caixa || caixa->isAncestorOf(foco)))
                break;
            // Refused here, the wheel goes on to the box's parents: the
            // scroll area around the form scrolls.
            event->ignore();
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A dialog window shown with its title in the window manager's bar. A
    // message box sizes itself to its text and keeps that size fixed.
    static bool dialogoComTitulo(QObject *o)
    {
        auto *d = qobject_cast<QDialog *>(o);
        return d && d->isWindow() && d->isVisible() && !qobject_cast<QMessageBox *>(d)
            && !d->windowTitle().isEmpty();
    }

    static void semFocoPelaRoda(QWidget *caixa)
    {
        if ((caixa->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            caixa->setFocusPolicy(Qt::StrongFocus);
    }
};

} // namespace

void InstalaConvencoesDasTelas()
{
    static QPointer<QObject> filtro;
    if (filtro || !qApp)
        return;
    filtro = new FiltroConvencoes(qApp);
    qApp->installEventFilter(filtro);
    // A text too long for its column, or a refusal of the server, names the
    // box of the screen that writes the column.
    Db::defineNomeDaColuna(NomeDaCaixaDaColuna);
}
