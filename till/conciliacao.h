#pragma once
#include "planocaixa.h"

#include "platform/db.h"
#include "platform/lidonatela.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The plan rows (`cadformapag`, tipo 1) of one order O built against a
// total T of several titles: the conciliation of pending totals and the
// exchange of payment kinds share it. It offers every kind; the consumer
// customer may not take cheque, duplicata, promissory note, carnet, verba
// or borderô.
class PlanoTitulos : public PlanoParcelas
{
public:
    PlanoTitulos(qint64 numped, int codcli, double total, QSqlDatabase db = Db::main());

    qint64 numped() const override { return m_numped; }
    int codcli() const { return m_codcli; }
    double total() const override { return m_total; }
    bool consumidor() const;

    using Totais = TotaisPlano;   // saldo: T - sum
    Totais totais() const override;

    QList<MoedaCaixa> Moedas() const;
    std::optional<MoedaCaixa> Moeda(int codmoeda) const override;
    static bool RecusadaAoConsumidor(const QString &tipo);
    bool BancoExiste(int numBanco) const override;

    // A row of the chosen kind (throws RecusaCaixa: no kind, value not above
    // 0, kind refused to the consumer, a cheque's bank unknown). Asks
    // nothing: the screen asks about a surplus before.
    void Adiciona(const LinhaPlano &linha) override;
    void ExcluiLinha(int codforma) override;
    void Descarta() override;

private:
    qint64 m_numped;
    int m_codcli;
    double m_total;
    QSqlDatabase m_db;
    int m_consumidor = 0;
};

// The pending totals taken together by a conciliation: all of a customer,
// or the ones chosen in the till's pending list.
struct ConjuntoPendentes
{
    QList<qint64> codrecs;
    QList<LidoNaTela::Valor> lidos;   // each total's value and customer as read
    double total = 0;       // T
    double comissao = 0;    // C
    double percentual = 0;  // R = C x 100 / T
};
ConjuntoPendentes PendentesDoCliente(int codcli, QSqlDatabase db = Db::main());
ConjuntoPendentes PendentesSelecionados(const QList<qint64> &codrecs, QSqlDatabase db = Db::main());

// The till's current pending row, which gives the plan its order, customer
// and seller.
struct LinhaPendente
{
    qint64 numped = 0;
    int codcli = 0;
    QString cliente;
    int codvendedor = 0;
};

// Concludes a conciliation in one transaction: the surplus (when
// `geraCredito`) becomes the customer's credit, every plan row of O an
// instalment of O with the set's commission rate, the orders of the set are
// marked, the Borderô lines go back to pending, the plan rows and the
// pending totals of the set go. `conjunto`: the set as the dialog read it
// (its total is the one the plan was made for); exactly those pending totals
// are taken, each read again under lock. `plano`: the plan rows of O as the
// dialog shows them (PlanoParcelas::mostradas), refused (RecusaCaixa) when
// this workstation may not write it now (PlanoParcelas::confirmaPosse: its
// hold ended, or another holds it); exactly those become money,
// read again under lock (ConferePlanoTravado). Throws RecusaCaixa when the
// plan falls short, or when a pending total of the set was planned, deleted,
// or changed in value or customer meanwhile (naming it), and
// AlteradoEmOutraEstacao when a plan row was added, removed or changed
// elsewhere (naming it). Returns false when no Borderô kind exists (the
// caller says so).
bool ConcluiConciliacao(const LinhaPendente &linha, const ConjuntoPendentes &conjunto, const PlanoParcelas &plano,
                        bool geraCredito, QSqlDatabase db = Db::main());

// The open titles an exchange of payment kinds replaces.
struct TitulosTroca
{
    QList<qint64> codrecs;
    QList<LidoNaTela::Valor> lidos;   // each title's value and customer as read
    double total = 0;
    double percentual = 0;   // the titles' overall commission rate
    qint64 numPedOrig = 0;   // of the last title read
};
TitulosTroca LeTitulosTroca(const QList<qint64> &codrecs, QSqlDatabase db = Db::main());

// Concludes an exchange in one transaction: a surplus becomes a credit,
// each plan row (due-date order) a new instalment of the current row's
// customer and order, closed today, with its bearer row, the cash ones
// settled at once; the titles' orders take O as commission order; the plan
// and the replaced titles go. `lidos`: the titles as the window read them
// (LeTitulosTroca); one settled, deleted, at another value or of another
// customer since refuses the exchange (ConfereLinhaLida, on the one locked
// read of the titles). `plano`: the plan as the dialog shows it (its hold
// confirmed as in ConcluiConciliacao), its rows the
// only ones that become money (ConferePlanoTravado). Throws RecusaCaixa,
// also when the plan falls short.
void ConcluiTroca(const LinhaPendente &linha, const QString &historico, const TitulosTroca &lidos,
                  const PlanoParcelas &plano, QSqlDatabase db = Db::main());

// The keys as the popups hand them on: "(1,2,3)".
QString TextoSelecao(const QList<qint64> &codrecs);
