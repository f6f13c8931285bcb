#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Registers the department, section and sub-section registers, the
// department picker and the branch-of-activity register.
void RegistraTelasDepartamento();

// Runs a field's exit handler when the focus moves to another control of the
// same screen (not when a message box or another window takes it). The
// handler gets the widget that receives the focus (may be null).
class SaidaDeCampoDepto : public QObject
{
public:
    SaidaDeCampoDepto(QWidget *campo, std::function<void(QWidget *proximo)> f);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(QWidget *)> m_f;
};

// The main window's action `name` in a right-click menu over `area`; nothing
// when the screen was not opened from the main window.
void MenuAcoesPrincipal(QWidget *tela, QWidget *area, const QPoint &pos, const QStringList &acoes);
