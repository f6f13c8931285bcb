#pragma once
#include "tfrmmodelo.h"

class QPlainTextEdit;
class QPushButton;

// "EXECUTOR DE COMANDO": runs the statements typed in the memo on the main
// connection and says whether every one of them ran; no rows are shown. For
// the administrator (user "1") only.
class TfrmExecutor : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmExecutor(QWidget *owner = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr;   // "Executar"
    QPushButton *Button3 = nullptr;   // "Limpar"
    QPushButton *Button2 = nullptr;   // "Sair"

    void Button1Click();
    void Button3Click();

    // Whether the logged-in user may use this screen.
    static bool Permitido();
};
