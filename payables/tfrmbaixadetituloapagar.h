#pragma once
#include "pagamentocheques.h"
#include "shell/tfrmmodelo.h"

#include <QSqlRecord>
#include <optional>

class MaskedDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class SearchList;

// "Baixa de Título a Pagar": lists the open payable titles and settles one
// in full, one in part (TfrmBaixaContasPagarParcial), or hands several of one
// supplier to the payment with cheques. The edit row is the list's current
// title.
class TfrmBaixaDeTituloAPagar : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmBaixaDeTituloAPagar(QWidget *owner = nullptr);

    bool quitando() const { return m_quitando; }
    SearchList *lista() const { return m_lista; }
    // The keys of the titles chosen for the batch payment: "(12,15,20)".
    QString TitulosSelecionados;
    // The same keys, for the batch payment screen.
    QList<qint64> ChavesSelecionadas;

    QPushButton *btnQuitar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabDetalhes = nullptr;
    QWidget *tabListagem = nullptr;
    QLineEdit *edtCodDebito = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLabel *lblCNPJ = nullptr;
    QLabel *lblIE = nullptr;
    QLabel *lblEndereco = nullptr;
    QLineEdit *edtDtLancamento = nullptr;
    QLineEdit *edtDtVencimento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtVlDesconto = nullptr;
    QLineEdit *edtVlJuros = nullptr;
    QLineEdit *edtVlPago = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtCodConta = nullptr;
    QLabel *lblConta = nullptr;
    QComboBox *cbMoeda = nullptr;
    QLabel *lblMoeda = nullptr;
    QLineEdit *edtBanco = nullptr;
    QLabel *lblBanco = nullptr;
    MaskedDateEdit *edtData1 = nullptr;
    MaskedDateEdit *edtData2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnMostrarTodos = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void btnPesquisarClick();
    void btnMostrarTodosClick();
    void DBGrid1DblClick();
    void btnQuitarClick();
    bool btnSalvarClick();
    void btnCancelarClick();
    void cbMoedaCloseUp(int index);
    // Leaving the bank box; `proximo` takes the focus (for "Cancelar" or
    // "Sair" nothing is asked).
    void edtBancoExit(QWidget *proximo = nullptr);
    void BaixaParcial1Click();
    void BaixarSelecionados1Click();
    // The cheque window's choice for the title being settled, written by
    // "Salvar" after its question.
    void chequesEscolhidos(const PagamentoFornecedor &pagamento, bool geraCredito);
    bool temChequesEscolhidos() const { return m_cheques.has_value(); }

private:
    bool leTitulo(qint64 coddebito);
    // The edit row on the list's title `chave` (read again); a title gone
    // meanwhile leaves none.
    void posicionaNoTitulo(const QVariant &chave);
    // The list read again with the edit row's title still the current one.
    void releLista();
    void recalculaPago();
    void trava(bool travado);
    // The interest and discount typed, checked before the cheque window
    // opens; a refusal is shown and false returned.
    bool confereAntesDosCheques();

    // A cheque choice dropped: the cheques stay staged, unprocessed, and the
    // amounts they were chosen for can be typed again.
    void descartaCheques();

    SearchList *m_lista = nullptr;
    std::optional<QSqlRecord> m_titulo;
    bool m_quitando = false;
    // What the cheque window chose for this title: nothing is handed over
    // before "Salvar" is confirmed.
    struct ChequesEscolhidos
    {
        PagamentoFornecedor pagamento;
        bool geraCredito = false;
    };
    std::optional<ChequesEscolhidos> m_cheques;
    // The staged cheques stay this workstation's until the settlement ends.
    std::optional<EstagioSeguro> m_estagio;
};
