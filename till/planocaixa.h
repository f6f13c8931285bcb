#pragma once
#include "platform/db.h"
#include "platform/possedialogo.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

// A step of the till the rules refuse; `mensagem()` is what the person reads.
class RecusaCaixa : public std::runtime_error
{
public:
    explicit RecusaCaixa(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A refusal because what the window showed (an order's customer or value, a
// title's amount) changed at another workstation since it was read: the
// window that showed it reads it again rather than keep offering it.
class AlteradoEmOutraEstacao : public RecusaCaixa
{
public:
    using RecusaCaixa::RecusaCaixa;
};

// A refusal because this workstation's hold of the plan ended while its
// dialog was open (MensagemPossePerdida): nothing the dialog does is
// written any more, so it closes rather than keep offering it.
class PossePerdida : public RecusaCaixa
{
public:
    using RecusaCaixa::RecusaCaixa;
};

// The order the plan is made for, as the screen that opened the plan has it.
struct PedidoEmMaos
{
    qint64 numped = 0;
    int codcli = 0;
    QString cliente;
    double vlliquido = 0;   // the order's value V
    int codfunc = 0;        // the seller
    qint64 codrec = 0;      // the order's pending total (parcel 0)
    int codcliPendente = 0; // the pending total's customer
};

// What the plan needs of the screen that opened it. The order consultation
// implements it; the plan never reaches into that screen otherwise.
class OrigemParcelamento
{
public:
    virtual ~OrigemParcelamento() = default;
    virtual PedidoEmMaos PedidoAtual() const = 0;
    // Turns the quote into a sale and takes its stock. Runs inside the
    // conclusion's transaction; throws to undo the whole conclusion.
    virtual void ConverteOrcamentoEmVenda(qint64 numped) = 0;
    // Whether the conclusion turns a quote into a sale (the till's pending
    // totals are sales already): the success message is for a conversion.
    virtual bool ConverteAoConcluir() const { return true; }
    // The order list is read again (after the dialog closed).
    virtual void AtualizaPedidos() = 0;
};

// The parameters of the till plan, from the company's row.
struct ParametrosCaixa
{
    int codCliConsumidor = 0;
    double limiteMaxParaTroca = 0;   // percent of the order value payable in points
    double pontosPorReais = 0;
    int validadePontos = 0;          // days a point counts
};
ParametrosCaixa LeParametrosCaixa(QSqlDatabase db = Db::main());

// One row of a plan as typed.
struct LinhaPlano
{
    int parcela = 0;
    QDate vencimento;
    int codmoeda = 0;
    double valor = 0;
    QString documento = QStringLiteral("0");
    QString autorizacao = QStringLiteral("0");
    QString numCheque = QStringLiteral("0");
    int numBanco = 0;
};

// A payment kind as the plan offers it.
struct MoedaCaixa
{
    int codmoeda = 0;
    QString moeda;
    QString tipo;   // D, CH, CP, CC, DB, DS, PR, BD, CN, VB, PO
    double txadministrativa = 0;
};

// The first state of a new cheque line, as an SQL expression over the
// statement's payment-kind and due-date columns (qualified with their
// table, as the kind is looked up in a subquery): post-dated (CP) when due
// after the server's date, else cash (CA); NULL for a kind that is no cheque.
QString EstadoInicialChequeSql(const QString &colunaMoeda, const QString &colunaVencimento);

// The statement that turns `linhas` plan rows of an order (`cadformapag`,
// tipo 1) into its receivable lines: those rows only, by key. Bound values,
// in order: customer, user code, user name, commission percentage (twice),
// seller, cash account (twice), order, then the rows' `codforma`.
QString SqlLinhasDoPlano(int linhas);

// One row of a payment plan as a plan dialog shows it: what becomes money.
struct LinhaDoPlano
{
    qint64 codforma = 0;
    int parcela = 0;
    QString forma;
    QDate vencimento;
    int codmoeda = 0;
    qint64 centavos = 0;
    // The same row with the same money: key, parcel, due date, kind and value.
    bool operator==(const LinhaDoPlano &o) const
    {
        return codforma == o.codforma && parcela == o.parcela && vencimento == o.vencimento && codmoeda == o.codmoeda
            && centavos == o.centavos;
    }
};
using LinhasDoPlano = QList<LinhaDoPlano>;

// An order's plan rows as every plan dialog lists them (due-date order).
// Bound value: the order.
QString SqlLeituraPlano();
// The rows of records read by SqlLeituraPlano (a dialog's grid).
LinhasDoPlano LinhasDe(const QList<QSqlRecord> &registros);
// The order's plan rows now; under lock (FOR UPDATE) when `trava`, inside
// the caller's transaction.
LinhasDoPlano LeLinhasDoPlano(qint64 numped, QSqlDatabase db, bool trava = false);
// What changed between the rows a dialog showed and the rows now: empty
// when nothing; else the Portuguese refusal naming each row added, removed
// or changed.
QString MudancaNoPlano(qint64 numped, const LinhasDoPlano &mostradas, const LinhasDoPlano &agora);
// The one rule of every plan's conclusion: the order's plan rows read under
// lock inside the caller's transaction must be those the dialog showed;
// otherwise AlteradoEmOutraEstacao, naming the change. The rows a conclusion
// turns into money are the rows it showed.
void ConferePlanoTravado(qint64 numped, const LinhasDoPlano &mostradas, QSqlDatabase db);
// The refusal of a plan another workstation has open.
QString MensagemPlanoEmOutraEstacao(qint64 numped);
// The refusal when the hold this workstation had of the order's plan ended
// while its dialog was open (its connection dropped, the server restarted):
// another workstation may have opened the plan since.
QString MensagemPossePerdida(qint64 numped);
// Why this workstation may not write the order's plan now, read in the
// write's transaction: the hold `posse` had at the opening ended since
// (MensagemPossePerdida), or, none had, another workstation holds it
// (MensagemPlanoEmOutraEstacao). Empty when it may.
QString RecusaDaPosseDoPlano(const PosseDialogo::Posse *posse, qint64 numped, QSqlDatabase db);

// Money in whole centavos, rounded as the screens show it (half a centavo
// away from zero on the decimal digits, as Arredonda): the one rule for the
// money of a document, so a value shown "1,01" is 101 centavos everywhere.
qint64 Centavos(double valor);
// The same value back in reais, to the centavo.
double EmReais(double valor);

// `total` split into `n` instalments of equal centavos; the last takes the
// rounding rest, so they add up to the total exactly. Empty when `n` is not
// above 0 or the total has fewer centavos than `n` (no instalment of 0,00).
QList<double> DivideEmParcelas(double total, int n);

// Locks the header rows of the orders (`pedido` FOR UPDATE, in key order)
// inside the caller's transaction. Every write that turns an order's pending
// total into instalments, and the order cancelling, take this lock first, so
// one of them always sees what the other did.
void TravaPedidos(const QList<qint64> &numpeds, QSqlDatabase db);

// At a plan's conclusion the customer's open Borderô lines (`moedaorig` the
// Borderô kind, not settled) go back to pending totals. False when no
// Borderô kind exists (nothing done).
bool BorderoVoltaAoPendente(int codcli, QSqlDatabase db);

// The next instalment's due date: one month on, the same day of the month,
// clamped to the month's end (31/01 gives 28/02 or 29/02).
QDate ProximoVencimento(const QDate &vencimento);

// The commission percentage of an order: its commission over its net value,
// two decimals; 0 when the order has no value.
double PercentualComissao(double vlcomissao, double vlliquido);

// A plan's rows counted: how many, their sum and what is left of the total
// (negative: a surplus).
struct TotaisPlano
{
    int quantidade = 0;
    double valor = 0;
    double saldo = 0;
};

// What a plan dialog's editor asks of the plan it edits: the rows of
// `numped()` in `cadformapag` (tipo 1) against `total()`. The plan holds the
// order's rows for its workstation while it lives (PosseDialogo): a second
// workstation's plan of the same order is not `seguro()`, and its writes are
// refused. It keeps the rows it shows (read when it opens, followed through
// its own writes, or set by the dialog from its grid): its conclusion turns
// those into money, compared under lock, and no others.
class PlanoParcelas
{
public:
    virtual ~PlanoParcelas();
    // Whether this workstation holds the order's plan (no other has it open).
    bool seguro() const { return m_posse && m_posse->segura(); }
    // Refuses a write of the plan this workstation may not make now
    // (RecusaDaPosseDoPlano): PossePerdida once the hold had at the opening
    // ended, RecusaCaixa while another workstation holds a plan this one
    // never held; called in the write's transaction.
    void confirmaPosse(QSqlDatabase db) const { verificaPosse(numped(), db); }
    const LinhasDoPlano &mostradas() const { return m_mostradas; }
    // The rows the dialog shows now (its grid read again).
    void Mostra(const LinhasDoPlano &linhas) { m_mostradas = linhas; }
    // The totals of the rows shown, against total().
    TotaisPlano TotaisMostrados() const;
    virtual qint64 numped() const = 0;
    virtual double total() const = 0;
    virtual TotaisPlano totais() const = 0;
    virtual std::optional<MoedaCaixa> Moeda(int codmoeda) const = 0;
    virtual bool BancoExiste(int numBanco) const = 0;
    // Adds a row after the checks of its kind (throws RecusaCaixa).
    virtual void Adiciona(const LinhaPlano &linha) = 0;
    virtual void ExcluiLinha(int codforma) = 0;
    // Leaving with a remainder: the plan is given up.
    virtual void Descarta() = 0;

protected:
    // Takes the hold of the order's plan and reads its rows as shown.
    void abre(qint64 numped, QSqlDatabase db);
    // Refuses a write while another workstation has the plan open, or once
    // this one's hold ended; in the write's transaction.
    void verificaPosse(qint64 numped, QSqlDatabase db) const;
    // A row inserted by this plan, now shown too.
    LinhaDoPlano insereLinha(qint64 numped, const LinhaPlano &l, const MoedaCaixa &moeda, const QDate &vencimento,
                             bool cartao, bool cheque, QSqlDatabase db) const;
    // A row this plan shows removed, or all its rows (the plan given up),
    // this workstation's hold confirmed in the same transaction.
    void apagaLinha(qint64 codforma, QSqlDatabase db);
    void apagaTodas(QSqlDatabase db);

    LinhasDoPlano m_mostradas;

private:
    std::unique_ptr<PosseDialogo::Posse> m_posse;
};

// The payment plan of one order at the till ("Parcelamento"): its rows in
// `cadformapag` (tipo 1), the customer checks, and the conclusion that turns
// the rows into instalments, the pending total away and the quote into a
// sale, in one transaction.
class PlanoCaixa : public PlanoParcelas
{
public:
    explicit PlanoCaixa(const PedidoEmMaos &pedido, QSqlDatabase db = Db::main());

    const PedidoEmMaos &pedido() const { return m_pedido; }
    qint64 numped() const override { return m_pedido.numped; }
    double total() const override { return m_pedido.vlliquido; }
    const ParametrosCaixa &parametros() const { return m_param; }
    bool consumidor() const { return m_pedido.codcli == m_param.codCliConsumidor; }

    using Totais = TotaisPlano;   // saldo: V - sum
    Totais totais() const override;

    // The kinds offered: every kind but 'VB'; the consumer customer only
    // 'D', 'CC' and 'BD'.
    QList<MoedaCaixa> Moedas() const;
    std::optional<MoedaCaixa> Moeda(int codmoeda) const override;
    // The kinds the consumer customer may not pay with.
    static bool RecusadaAoConsumidor(const QString &tipo);

    // The customer's points balance P (orders of the valid days, less the
    // points redeemed, less this plan's point rows), B = P / PontosPorReais
    // (0 when that is 0) and T, the share of V payable in points.
    double SaldoPontos() const;
    double SaldoPontosEmReais() const;
    double LimiteTroca() const;

    // Refusal message, or none: open titles five days overdue in a kind
    // other than cash, or the credit limit short of V plus the open titles,
    // unless a release lets this order pass.
    std::optional<QString> VerificaCreditoCliente() const;
    // Refusal message, or none, for `valor` more paid in points.
    std::optional<QString> VerificaLimitePontos(double valor) const;
    bool BancoExiste(int numBanco) const override;

    // Adds a row after the checks of its kind (throws RecusaCaixa). Asks
    // nothing: the screen asks before about a surplus.
    void Adiciona(const LinhaPlano &linha) override;
    // The rest of the plan split in `n` rows of the kind of `modelo`, one
    // month apart from its due date (numbered from its parcel).
    void AdicionaParcelas(const LinhaPlano &modelo, int n);
    void AlteraLinha(int codforma, const QDate &vencimento, const QString &numCheque, int numBanco,
                     const QString &documento, const QString &autorizacao);
    void ExcluiLinha(int codforma) override;
    void Descarta() override;

    // Concludes a complete plan (saldo <= 0): the surplus becomes the
    // customer's credit (never the consumer customer's), points used are
    // recorded, every row becomes an instalment, the pending total and the
    // rows go, the customer's Borderô lines go back to pending, and the
    // origin turns the quote into a sale. One transaction. The order is read
    // again under lock with its lines: its customer and its value (the lines'
    // total less what billing applied of an exchange or credit) must be
    // those the dialog showed (`codcli` for a quote's conversion,
    // `codcliPendente` for the till's pending row, `vlliquido`). The till's
    // pending row is taken at the same value and customer; a quote's
    // conversion needs none (a pending total an earlier one left goes with
    // it). One changed, planned or gone meanwhile refuses the whole
    // conclusion (AlteradoEmOutraEstacao). Returns false when no Borderô kind
    // exists (the caller says so).
    bool Conclui(OrigemParcelamento *origem);

private:
    void verificaLinha(const MoedaCaixa &moeda, double valor) const;
    LinhaDoPlano insere(const LinhaPlano &linha, const MoedaCaixa &moeda);
    double somaPontosDoPlano() const;

    PedidoEmMaos m_pedido;
    QSqlDatabase m_db;
    ParametrosCaixa m_param;
    double m_saldoPontos = 0;
};
