#pragma once
#include "banking/chequeproprio.h"
#include "payables/titulospagar.h"
#include "shell/tfrmmodelo.h"

#include <optional>

class MaskedDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class SearchList;

// "Contas a Pagar": enters, changes and deletes open supplier titles; a
// title may be paid at once in cash or with an own cheque leaf, in the same
// transaction that saves it. The edit row is the list's current title.
class TfrmCadastroContasAPagar : public TfrmModelo
{
    Q_OBJECT
public:
    enum class Estado { Parado, Novo, Alterando };

    explicit TfrmCadastroContasAPagar(QWidget *owner = nullptr);

    Estado estado() const { return m_estado; }
    std::optional<qint64> tituloAtual() const { return m_coddebito; }
    SearchList *lista() const { return m_lista; }

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabDetalhes = nullptr;
    QWidget *tabRelacao = nullptr;
    QLabel *lblEmpresa = nullptr;
    QLineEdit *edtCodDebito = nullptr;
    QLineEdit *edtDtLancamento = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QLineEdit *edtCodUsuario = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QPushButton *btnPesqFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtCodConta = nullptr;
    QPushButton *btnPesqConta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtHistorico = nullptr;
    MaskedDateEdit *edtDtVencimento = nullptr;
    QLabel *lblDataMenor = nullptr;
    QLineEdit *edtValor = nullptr;
    QRadioButton *rbTipoA = nullptr;
    QRadioButton *rbTipoB = nullptr;
    QLineEdit *edtNumNota = nullptr;
    MaskedDateEdit *edtDtEmissao = nullptr;
    QLineEdit *edtDuplicata = nullptr;
    QComboBox *cbMoeda = nullptr;
    QLabel *lblMoeda = nullptr;
    QComboBox *cbEmpresa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;

    void btnNovoClick();
    void btnAlterarClick();
    bool btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void edtCodFornecExit();
    void edtCodContaExit();
    void edtDtVencimentoExit();
    bool edtValorExit();
    bool edtDtEmissaoExit();
    // Opening the kind list: the title must be complete first; loads the kinds.
    bool cbMoedaMouseActivate();
    // The kind chosen in "Moeda a ser utilizada para pagamento:".
    void cbMoedaCloseUp(int index);
    void DBGrid1DblClick();

private:
    void carregaMoedas();
    void carregaEmpresas();
    // The edit row on the list's title `chave` (read again); a title gone
    // meanwhile leaves none.
    void posicionaNoTitulo(const QVariant &chave);
    bool mostraTitulo(qint64 coddebito);
    void limpaCampos();
    void aplicaEstado(Estado e);
    void marcaObrigatorios(bool faltando);
    QString tipoMoeda() const;
    UsoFolha sugestaoFolha() const;
    void pesquisaFornecedor();
    void pesquisaConta();

    Estado m_estado = Estado::Parado;
    std::optional<qint64> m_coddebito;
    std::optional<TituloNaTela> m_lido;   // the title as shown, while m_coddebito is set
    QString m_quitado;
    SearchList *m_lista = nullptr;
    std::optional<UsoFolha> m_folha;
};
