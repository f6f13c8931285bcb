#pragma once
#include "tfrmmodelo.h"

class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

// "EXECUTOR DE COMANDO": runs the statement typed in the memo on the main
// connection; rows a statement returns are shown in the grid. For the
// administrator (user "1") only.
class TfrmExecutor : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmExecutor(QWidget *owner = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr;   // "Executar"
    QPushButton *Button3 = nullptr;   // "Limpar"
    QPushButton *Button2 = nullptr;   // "Sair"
    QTableView *DBGrid1 = nullptr;
    QSqlQueryModel *qryComando = nullptr;

    void Button1Click();
    void Button3Click();

    // Whether the logged-in user may use this screen.
    static bool Permitido();
};
