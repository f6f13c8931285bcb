#pragma once
#include <QDialog>
#include <QSqlRecord>

class QLineEdit;
class QPushButton;
class TfrmPincipal;

// The login dialog: name and password, then the session is prepared on the
// main window. Cancelling ends the program.
class TLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TLogin(TfrmPincipal *principal);

    QLineEdit *ValorNome = nullptr;
    QLineEdit *ValorSenha = nullptr;
    QPushButton *BitBtn1 = nullptr;   // OK, below the visible area
    QPushButton *BitBtn2 = nullptr;   // Cancelar, below the visible area

    void BitBtn1Click();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Login();
    // The session's rights and log-off caption from the user's row read at
    // the start; false (and the program closes) for a user not authorised.
    bool ConcluiLogin();
    void GraficoMeta();

    TfrmPincipal *m_principal;
    bool m_ocupado = false;
    bool m_autenticado = false;
    QSqlRecord m_usuario;   // the user's row with the profile's rights, read at the start
};
