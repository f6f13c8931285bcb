#pragma once
#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

// What tells a cash withdrawal from a cash supply: its table, columns and words.
struct DescricaoLancamento
{
    const char *objeto;         // object name of the screen
    QString titulo;             // caption
    QString tabela;             // cadsangria / cadabastecimento
    QString chave;              // CodSangria / CodAbastecimento
    QString data, hora;         // DtSangria, HrSangria / DtAbastecimento, HrAbastecimento
    QString funcionario;        // CodFuncDest / CodFuncOrigem
    QString rotuloFuncionario;  // "Funcionário Destino:" / "Funcionário Origem:"
    QString semCaixa;           // warning when the till's employee is missing
    QString pergunta;           // "Deseja salvar esta sangria?"
    bool cheque;                // the withdrawal's "Sangria de Cheque"
};

// The till's withdrawal and supply dialogs: a new row typed on "Detalhes da
// Nova", the open rows on "Listagem". The row is written only by "Sair"
// answered Yes.
class TfrmLancamentoCaixa : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmLancamentoCaixa(const DescricaoLancamento &descricao, QWidget *owner);

    QTabWidget *PageControl1 = nullptr;
    QComboBox *cbxFuncionario = nullptr;       // destination or origin
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QComboBox *cbxFuncCaixa = nullptr;
    QCheckBox *chkCheque = nullptr;            // withdrawal only
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirLancamento1 = nullptr;
    QPushButton *btnSair = nullptr;

    void btnSairClick();
    void ExcluirLancamento1Click();
    void atualizaLista();

private:
    DescricaoLancamento m_d;
};
