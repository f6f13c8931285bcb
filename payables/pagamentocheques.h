#pragma once
#include "banking/lotecheques.h"
#include "titulospagar.h"
#include "platform/db.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <memory>
#include <optional>

class QTimer;

// Paying supplier titles with customers' cheques (and cash for the balance).
//
// The means are staged in `pagtitulo` under the payment's key: the one title
// paid, or for several titles of one supplier the greatest of their keys,
// which is also the `coddebitobaixa` the settled titles carry, so the
// payment's cheques are found from its titles. Processing is one
// transaction after the person's last "Sim": every cheque handed to the
// supplier at once (MoveCheques, state PF), the surplus stored as a supplier
// credit, and the titles settled; a refusal anywhere leaves nothing handed
// over and nothing settled.

struct PagamentoFornecedor
{
    QList<qint64> titulos;
    // Each title's value as read when the window opened: processing refuses
    // the whole payment when one is no longer so (ConfereTitulosLidos).
    QList<LidoNaTela::Valor> lidos;
    qint64 chave = 0;           // the key the staged rows and the settlement carry
    qint64 codfornec = 0;
    QString fornecedor;
    qint64 devido = 0;          // centavos owed
    // One title paid with its settlement screen's interest and discount.
    double vljuros = 0;
    double vldesconto = 0;
    // "Conceder Desconto": centavos the supplier lets go; what is owed drops
    // by it. Processing keeps it as a settled row of its own with a negative
    // `vlpago` under the payment's key; the titles stay paid in full.
    qint64 descontoConcedido = 0;
};

// Reads the titles (open, one supplier) and what they owe; one title owes
// value + interest − discount, its interest and discount checked as the
// settlement checks them (ConfereJurosDesconto). Throws Recusa.
PagamentoFornecedor LePagamento(const QList<qint64> &titulos, double vljuros = 0, double vldesconto = 0,
                                QSqlDatabase db = Db::main());

// The picker's filter over `vw_cheques`: cheques a supplier may take.
QString FiltroChequesPagamento();
std::optional<ChequeLote> ProcuraChequePagamento(qint64 codrec, QSqlDatabase db = Db::main());

// The granted-discounts account of the parameters, 0 when not set.
int ContaDescontosConcedidos(QSqlDatabase db = Db::main());
// Sets the discount granted; refused (Recusa) when negative, not below what
// is owed, or when the parameters have no granted-discounts account.
void ConcedeDesconto(PagamentoFornecedor &p, qint64 centavos, QSqlDatabase db = Db::main());

// Centavos staged so far, and owed − discount − staged.
qint64 EstagiadoCentavos(const PagamentoFornecedor &p, QSqlDatabase db = Db::main());
qint64 SaldoCentavos(const PagamentoFornecedor &p, QSqlDatabase db = Db::main());

// True when this cheque would pay more than the balance (a credit question first).
bool ChequeExcede(const PagamentoFornecedor &p, double valorCheque, QSqlDatabase db = Db::main());

// A payment's staging is live while a workstation holds it: from its screen's
// opening (or its first staging) to the screen's closing, on a connection
// still alive. The hold is the payment's row in `pagestagio`, naming the
// holder's server, the server's start and the connection (PosseDialogo's
// columns and rule): a screen closed removes it, a connection ended on the
// same server or a restart of the server ends it at once, and a holder the server cannot
// see (on another node of a cluster) holds while it renews its sign of life
// within kSegundosSinalDeVida. A stale staging's cheques another payment
// may take. SeguraEstagio returns false when another workstation holds it.
inline constexpr int kSegundosSinalDeVida = 180;
bool SeguraEstagio(const PagamentoFornecedor &p, QSqlDatabase db = Db::main());
void LiberaEstagio(const PagamentoFornecedor &p, QSqlDatabase db = Db::main());
// Whether a workstation other than this connection holds the payment `chave`'s staging.
bool EstagioSeguradoPorOutra(qint64 chave, QSqlDatabase db = Db::main());

// Holds a payment's staging while the screen that shows it lives, renewing
// the sign of life while the screen's event loop runs.
class EstagioSeguro
{
public:
    explicit EstagioSeguro(const PagamentoFornecedor &p, QSqlDatabase db = Db::main());
    ~EstagioSeguro();
    EstagioSeguro(const EstagioSeguro &) = delete;
    EstagioSeguro &operator=(const EstagioSeguro &) = delete;

private:
    PagamentoFornecedor m_pag;
    QSqlDatabase m_db;
    std::unique_ptr<QTimer> m_sinal;
};

// Stages a cheque, under the lock of the cheque's row. Throws Recusa: not
// pickable; already staged for this payment or handed over by a processed
// one ("Este cheque já foi lançado anteriromente."); staged for another
// payment still live ("O cheque já está sendo usado em outro pagamento.").
// A stale staging of the cheque elsewhere is released to this payment.
void EstagiaCheque(const PagamentoFornecedor &p, qint64 codrec, QSqlDatabase db = Db::main());
// Stages the balance in cash; refused when nothing is owed any more.
void EstagiaDinheiro(const PagamentoFornecedor &p, QSqlDatabase db = Db::main());
// Removes a staged row of this payment (before processing).
void ExcluiEstagio(const PagamentoFornecedor &p, qint64 codpagtitulo, QSqlDatabase db = Db::main());
// Drops everything staged for this payment (the undo answer).
void DescartaEstagio(const PagamentoFornecedor &p, QSqlDatabase db = Db::main());

// Processes the payment (see above). A balance still owed is refused; a
// surplus needs `geraCredito`, otherwise it is refused with nothing written.
// A title changed, settled or deleted since LePagamento read it refuses the
// whole payment, naming it (TituloAlterado, Recusa), and so does a cheque
// moved or changed since it was staged. `quitaCheques`: the handed cheques
// are settled too.
void ProcessaPagamento(const PagamentoFornecedor &p, bool geraCredito, bool quitaCheques, QSqlDatabase db = Db::main());
// The one title of the settlement screen, once its own question is answered
// "Sim": the same processing and the settlement with the bank, history and
// kind typed there (QuitaTituloPagar), in one transaction. The cheque window
// only chooses; nothing of the payment exists until this runs, so a
// settlement declined or cancelled leaves every cheque as it was. The
// handed cheques are settled too when `BaixaCHPagFornec` says so. `b` must
// carry the interest and discount the payment was read with. Throws Recusa
// or TituloAlterado with nothing written.
void QuitaTituloComCheques(const PagamentoFornecedor &p, bool geraCredito, const BaixaPagar &b,
                           QSqlDatabase db = Db::main());

// The means of a settled payment, as the supplier-payment report lists them:
// codrec, valor, numcheque, numbanco, cliente, fornecedor.
QList<QSqlRecord> MeiosDoPagamento(qint64 coddebitobaixa, QSqlDatabase db = Db::main());
