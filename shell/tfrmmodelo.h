#pragma once
#include <QDialog>
#include <QTableView>
#include <functional>

class QFrame;
class QKeyEvent;
class QScrollArea;

// An application-wide key filter sees one key press again for every parent
// it propagates to; a tool opened by the first sight would open again when the
// focus moved meanwhile (a modal tool just closed). `primeira` is true only at
// the first sight of a key press.
class TeclaUnica
{
public:
    bool primeira(const QEvent *event);
    void tratada(const QEvent *event) { m_ultima = event; }

private:
    const QEvent *m_ultima = nullptr;
};

// The base form of nearly every screen: a tool-bar panel on top (Panel1),
// a work panel below (Panel2), Enter moves to the next field, F2/F3/F7/F9
// open the small tools from anywhere, edits turn yellow while focused, the
// window keeps itself on screen and is freed when closed.
//
// At open the screen fits its screen (a 1366x768 laptop at least): where its
// work panel needs more room than the screen has, the panel scrolls inside
// the window and the tool bar stays in view. Read-only fields keep the normal
// text colour on a read-only background.
class TfrmModelo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmModelo(QWidget *owner = nullptr);
    ~TfrmModelo() override;

    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    // The scroll area around Panel2 once the screen was too big for its screen.
    QScrollArea *scrPanel2 = nullptr;

protected:
    // Sees every key of the screen before the focused control. The base
    // opens the hot-key tools and lets the key go on; a screen with its own
    // keys overrides it and returns true for a key it consumed.
    virtual bool FormKeyDown(QKeyEvent *event);
    // Enter moves the focus to the next control.
    virtual void FormKeyPress(QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CabeNaTela();
    bool m_ajustada = false;
    TeclaUnica m_tecla;
};

class QEvent;
class QObject;
class QPushButton;

// True when `event` is the person leaving the field `watched` (Tab, Enter, a
// click elsewhere): when its exit handler runs. A message box or pop-up that
// takes the focus for a moment, or a disabled field, is not a leave.
bool SaidaDoCampo(QObject *watched, QEvent *event);

// Runs a field's exit handler each time the focus moves from it to another
// control of the screen (not when a message box or another window takes
// it). The handler gets the control that takes the focus (may be null).
void AoSairDoCampo(QWidget *campo, std::function<void(QWidget *proximo)> handler);

// A tool-bar button of a screen: named, and not pressed by Enter elsewhere.
QPushButton *CriaBotao(QWidget *parent, const char *objectName, const QString &text);

// A grid that only shows rows: named, read-only, whole rows chosen one at a
// time, no row numbers.
QTableView *CriaGrade(QWidget *parent, const char *objectName, QAbstractItemModel *model);

// The edit colours shared by every screen (also those not derived from the
// base form): yellow while focused, white when left. A disabled (read-only)
// field keeps the read-only colours of CoresSomenteLeitura.
void PintaCampoFoco(QWidget *w, bool focused);

// Read-only (disabled) fields under `w` show the normal text colour on a
// light read-only background instead of grey on grey, and a disabled or
// read-only line edit shows the start of its text, not its end.
void CoresSomenteLeitura(QWidget *w);
