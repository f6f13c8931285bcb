#pragma once
#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Retirada Avulsa do Almoxarifado". The newer form (`nova`,
// TfrmRetiradaAvulsaAlmoxarife) lists raw materials or every product and can
// book the withdrawal as damage; the older one (TfrmRetiradaAvulsa) lists
// raw materials only and opens on the first of them.
class TfrmRetiradaAvulsa : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmRetiradaAvulsa(bool nova, QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabDetalhes = nullptr;
    QWidget *tabListagem = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtReferencia = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUnidade = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtLote = nullptr;
    QPushButton *btnInserir = nullptr;
    QCheckBox *CheckBox2 = nullptr;   // "Lançamento de Avaria"
    QLabel *lblObservacao = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // "Mostrar todos os produtos"
    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    void Edit1Change();
    void DBGrid1DblClick();
    void carregaProduto(int codprod);
    void btnInserirClick();

private:
    bool m_nova;
    int m_codprod = 0;
};
