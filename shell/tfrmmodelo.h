#pragma once
#include <QDialog>

class QFrame;
class QKeyEvent;

// The base form of nearly every screen: a tool-bar panel on top (Panel1),
// a work panel below (Panel2), Enter moves to the next field, F2/F3/F7/F9
// open the small tools from anywhere, edits turn yellow while focused, the
// window keeps itself on screen and is freed when closed.
class TfrmModelo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmModelo(QWidget *owner = nullptr);
    ~TfrmModelo() override;

    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;

protected:
    // Sees every key of the screen before the focused control. The base
    // opens the hot-key tools and lets the key go on; a screen with its own
    // keys overrides it and returns true for a key it consumed.
    virtual bool FormKeyDown(QKeyEvent *event);
    // Enter moves the focus to the next control.
    virtual void FormKeyPress(QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void WMMove();
    bool m_inMove = false;
};

class QPushButton;
// A tool-bar button of a screen: named, and not pressed by Enter elsewhere.
QPushButton *CriaBotao(QWidget *parent, const char *objectName, const QString &text);

// The edit colours shared by every screen (also those not derived from the
// base form): yellow while focused, white when left.
void PintaCampoFoco(QWidget *w, bool focused);
