#pragma once
#include "banking/chequeproprio.h"
#include "banking/recusa.h"
#include "platform/db.h"
#include "platform/lidonatela.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <optional>

// The writes of payable titles (`contaspagar`): entry, instalment series,
// full and partial settlement, deletion. Each is one transaction; a refusal
// throws Recusa (banking/recusa.h) with a message naming the field, and
// nothing is written. A title is open while `dtpagamento` is empty; every
// settling UPDATE tests that and counts the rows it changed, so a title is
// never settled twice.

// What the entry and instalment screens type.
struct TituloPagar
{
    qint64 codfornec = 0;
    int codconta = 0;
    QString historico;
    QDate dtvencimento;
    double valor = 0;
    QString tipo = QStringLiteral("A");   // "A" or "B"
    int numnota = 0;
    QDate dtemissaonf;                    // may stay empty
    QString duplicata;
    int codfilial = 1;
};

// Checks a title before it is written: supplier and account exist, a due
// date, a value above 0 that fits its column, an invoice date not after
// today, class A or B, texts within their columns. Throws Recusa.
void ValidaTituloPagar(const TituloPagar &t, QSqlDatabase db = Db::main());

// Payment at the moment of entry: cash, or an own cheque leaf filled in.
struct PagamentoNaEntrada
{
    int moeda = 0;                  // cadmoeda of tipo 'D' or 'CP'
    std::optional<UsoFolha> folha;  // required for an own-cheque kind
};

// A title as the screen that changes it read it (the whole row): its save
// writes over nothing another workstation changed meanwhile.
struct TituloNaTela
{
    qint64 coddebito = 0;
    QSqlRecord lido;
};

// The title read for a screen that may change it; none when it is gone.
std::optional<TituloNaTela> LeTituloPagar(qint64 coddebito, QSqlDatabase db = Db::main());

// Stores a title: a new one when `lido` is empty, otherwise the open title
// the screen read (a settled one is refused; one whose shown columns another
// workstation changed or that it deleted is refused naming it, LidoNaTela).
// With `pagamento` the title is also settled at once (today, the user's till,
// paid = value) and, for an own cheque, the leaf is used, all in the same
// transaction. Returns the key.
qint64 SalvaTituloPagar(const std::optional<TituloNaTela> &lido, const TituloPagar &t,
                        const std::optional<PagamentoNaEntrada> &pagamento = {}, QSqlDatabase db = Db::main());

// Deletes an open title as the screen showed it; a settled one, or one gone
// or changed meanwhile at another workstation, is refused (Recusa) naming it.
void ExcluiTituloPagar(const TituloNaTela &lido, QSqlDatabase db = Db::main());

// The due dates of a series: the first as given, each next one `dias` days
// or one calendar month after the previous one (a series from the 31st
// follows the shortened month ends: 31/01, 28/02, 28/03).
QList<QDate> VencimentosParcelas(const QDate &primeiro, int parcelas, bool porMes, int dias);

// The instalment series: `parcelas` open titles, each of the typed value.
// Returns the keys. Throws Recusa.
QList<qint64> LancaParcelas(const TituloPagar &base, int parcelas, bool porMes, int dias,
                            QSqlDatabase db = Db::main());

// A full settlement as the screen saw the title.
struct BaixaPagar
{
    qint64 coddebito = 0;
    double vljuros = 0;
    double vldesconto = 0;
    QString historico;
    int moeda = 0;
    int codbanco = 0;
    // The title's value and kind when the screen read it: a title changed
    // meanwhile is refused (TituloAlterado) and read again.
    double valorLido = 0;
    QString moedaLida;
    // The supplier the screen showed: a title moved to another one meanwhile
    // is not settled by this payment. Empty: not checked.
    std::optional<qint64> fornecedorLido;
    // A cheque kind settles only a title whose cheques are handed to the
    // supplier in the same transaction (QuitaTituloComCheques sets it).
    bool chequesProcessados = false;
};

// The paid amount of a full settlement, in centavos: value + interest - discount.
qint64 ValorPagoCentavos(double valor, double juros, double desconto);

// Refusal that tells the screen to read the title again: another
// workstation changed it after the screen read it. The message names it.
class TituloAlterado : public Recusa
{
public:
    explicit TituloAlterado(const QString &mensagem) : Recusa(mensagem) {}
};

// What a refused settlement of `titulos` titles leaves: "Nada foi gravado:
// o título continua em aberto." (or "os títulos continuam").
QString NadaGravado(qsizetype titulos = 1);

// The one check of every payable settlement against what its window read:
// the titles read again under lock in the settlement's transaction (call it
// inside one). A title at another value throws TituloAlterado, one settled
// or deleted meanwhile Recusa; either names the title and says nothing was
// written.
void ConfereTitulosLidos(const QList<LidoNaTela::Valor> &lidos, QSqlDatabase db = Db::main());

// The interest and discount of a full settlement against the title's value,
// before anything moves (cash, or cheques handed to the supplier): neither
// negative nor beyond its box, and the discount not past the value (up to
// it, the amount paid is value + interest - discount). Throws Recusa naming
// the box.
void ConfereJurosDesconto(double valor, double vljuros, double vldesconto);

// The title a settlement pays, read once, whole and locked, in the
// settlement's open transaction, and checked there against what its window
// read (ConfereLinha: deleted, settled, another amount or supplier throws as
// ConfereTitulosLidos does). A settlement reads its title here and nowhere
// else.
QSqlRecord TituloComoLido(const LidoNaTela::Valor &lido, QSqlDatabase db = Db::main());

// Full settlement. Throws Recusa (fields, settled or deleted meanwhile, moved
// to another supplier) or TituloAlterado (value or kind other than read);
// interest and discount are checked as their boxes read them (ConfereNumero).
void QuitaTituloPagar(const BaixaPagar &b, QSqlDatabase db = Db::main());
// What the settlement's window read of its title (key, amount, supplier).
LidoNaTela::Valor LidoDaBaixa(const BaixaPagar &b);
// QuitaTituloPagar inside a transaction that already read the title with
// TituloComoLido (`linha`), so that it is not read again.
void QuitaTituloLido(const BaixaPagar &b, const QSqlRecord &linha, QSqlDatabase db = Db::main());

// The open remainder of a partial payment, in centavos: the title as shown
// (two decimals) less the amount paid. Not above 0 is refused.
qint64 SaldoParcialPagar(double valorTitulo, double pago);

// Partial payment: a new open title with the remainder (same due date,
// supplier, account, class, note) and the title settled for `pago` in the
// cash kind `moeda`. Returns the remainder's key. Throws Recusa; `pago` is
// checked as the "Valor Pago" box reads it (ConfereNumero), with its message;
// a title no longer as `lido` says (the amount the dialog showed and worked
// the remainder out from, and its supplier) throws TituloAlterado (another
// amount) or Recusa.
qint64 QuitaParcialPagar(const LidoNaTela::Valor &lido, double pago, int moeda, int codbanco,
                         const QString &historico, QSqlDatabase db = Db::main());

// Why the selected titles cannot go to the batch payment with cheques
// (fewer than two, more than one supplier, one settled), or empty.
QString MotivoRecusaLote(const QList<qint64> &selecionados, QSqlDatabase db = Db::main());

QString MensagemTituloJaPago();
// The settlement screen's words for a TituloAlterado, once it has read the title again.
QString MensagemTituloAlterado(const TituloAlterado &e);

// An expense paid the moment it is written (a voucher handed out, a travel
// or employee expense): one row with the payment date set, paid = value,
// settled, by the logged-in user. Joins the caller's transaction. The
// history is stored as given (a travel voucher's ends in " - " when its
// seller has no nickname).
struct TituloPago
{
    int codfunc = 0;
    QDate dtvencimento;      // also the payment date
    double valor = 0;
    QString moeda;           // cadmoeda code as text
    QString historico;
    int codconta = 0;
    int codbanco = 0;
    std::optional<int> codlote;
    bool aceitaZero = false;   // a commission whose rows sum to 0 is still paid
};

// Writes a paid title; a value not above 0 (0 accepted with `aceitaZero`) (or beyond its column), an empty
// or too long history, or no date is refused (Recusa). Returns the key.
qint64 LancaTituloPago(const TituloPago &t, QSqlDatabase db = Db::main());

struct Holerite;
// Stores a payslip (a title marked `olerite` 'S' with its amounts and its
// net): a new one when `lido` is empty, else the open payslip the screen
// read; a settled one is refused, and so is one another workstation changed
// or deleted meanwhile (LidoNaTela, naming it). An unknown employee, no due date, a type
// other than O, P, D (or A while none is chosen) or a negative amount are
// refused (Recusa), and so are deductions that pass the gross (base salary
// and earnings), naming the box with which they pass it. Returns the key.
qint64 SalvaOlerite(const std::optional<TituloNaTela> &lido, int codfunc, const QDate &dtvencimento,
                    const QString &historico, const Holerite &h, QSqlDatabase db = Db::main());
