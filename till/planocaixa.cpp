/*
 * Keeps an order's instalment plan in cadformapag and, on conclusion, turns it into lines of
 * contasreceber. PlanoParcelas carries what the operations share: the hold on the order (m_posse)
 * and the rows as the user sees them (m_mostradas). PlanoCaixa adds the rules on payment kinds,
 * credit and points. Opening takes the hold and reads the rows, each edit writes to the table and
 * then updates m_mostradas, and Conclui accepts the plan only if the locked rows still equal that
 * list. Writes to the plan check the hold inside their own transaction, and amounts are compared
 * in whole centavos.
 */
#include "planocaixa.h"

#include "cartoes.h"
#include "faturamento.h"

#include "platform/clock.h"
#include "platform/lidonatela.h"
#include "platform/listachaves.h"
#include "platform/marcalivrocaixa.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "platform/emtransacao.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

// Selects the plan rows of one order and takes a single bound value, the order number. Rows with
// another tipo are left out of the totals and of the deletions.
const QString kLinhasPlano = QStringLiteral("numped = ? AND tipo = 1");

} // namespace

ParametrosCaixa LeParametrosCaixa(QSqlDatabase db)
{
    const QString campos = QStringLiteral("SELECT CodCliConsumidor, limiteMaxParaTroca, PontosPorReais, validadepontos"
                                          " FROM cadparametos ");
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(campos + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa}, db);
    if (!r)
        r = Db::first(campos + QStringLiteral("ORDER BY codempresa LIMIT 1"), {}, db);
    ParametrosCaixa p;
    // Without any parameter row the caller gets the struct as default-constructed, not an error.
    if (!r)
        return p;
    // Read by position, so the order must follow the SELECT above. A null column converts to 0.
    p.codCliConsumidor = r->value(0).toInt();
    p.limiteMaxParaTroca = r->value(1).toDouble();
    p.pontosPorReais = r->value(2).toDouble();
    p.validadePontos = r->value(3).toInt();
    return p;
}

// Builds an SQL expression, so the server judges each row by its own kind and date: a 'CH' row due
// tomorrow gets 'CP', one due today or earlier gets 'CA', and a row of another kind gets NULL.
QString EstadoInicialChequeSql(const QString &colunaMoeda, const QString &colunaVencimento)
{
    // Column names are the caller's own fixed texts, never typed ones.
    return QStringLiteral("IF((SELECT tipo FROM cadmoeda WHERE cadmoeda.codmoeda = %1) = 'CH',"
                          " IF(%2 > CURRENT_DATE, 'CP', 'CA'), NULL)")
        .arg(colunaMoeda, colunaVencimento);
}

// Copies the chosen plan rows into contasreceber in one statement. The values are bound in this
// order: customer, user code, user name, commission percentage twice, seller, codbanco, codcaixa,
// order number, then one codforma per row. Instalments are numbered afresh by due date and
// codforma, so a plan left with instalments 1 and 3 becomes 1 and 2. With no rows the list becomes
// IN (NULL), which matches nothing but is still valid SQL, unlike an empty IN ().
QString SqlLinhasDoPlano(int linhas)
{
    return QStringLiteral(
               "INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado, dtvencimento,"
               " txadministrativa, moeda, moedaorig, lote, codusur, nomeusur, numerodocumento, autorizacao,"
               " numcheque, numbanco, VLCOMISSAO, PERCCOMISS, CodVendedor, codbanco, codcaixa, NumPedOrig, StatusCH)"
               " SELECT numped, ?, ROW_NUMBER() OVER (ORDER BY dtvencimento, codforma), valor, CURRENT_DATE, 'S',"
               " dtvencimento, txadministrativa, codmoeda, codmoeda, '0', ?, ?, documento, autorizacao, NumCheque,"
               " NumBanco, valor * ? / 100, ?, ?, ?, ?, numped, ")
        + EstadoInicialChequeSql(QStringLiteral("cadformapag.codmoeda"), QStringLiteral("cadformapag.dtvencimento"))
        + QStringLiteral(" FROM cadformapag WHERE numped = ? AND tipo = 1 AND codforma IN (%1)")
              .arg(linhas > 0 ? Db::placeholders(linhas) : QStringLiteral("NULL"));
}

// Sorted by the same two columns as the numbering in SqlLinhasDoPlano, so the rows are read in the
// order in which they will be numbered. LinhasDe looks the columns up by these names.
QString SqlLeituraPlano()
{
    return QStringLiteral("SELECT codforma, parcela, forma, dtvencimento, valor, autorizacao, documento, NumCheque,"
                          " NumBanco, codmoeda FROM cadformapag WHERE numped = ? AND tipo = 1"
                          " ORDER BY dtvencimento, codforma");
}

LinhasDoPlano LinhasDe(const QList<QSqlRecord> &registros)
{
    LinhasDoPlano linhas;
    for (const QSqlRecord &r : registros) {
        LinhaDoPlano l;
        l.codforma = r.value(QStringLiteral("codforma")).toLongLong();
        l.parcela = r.value(QStringLiteral("parcela")).toInt();
        l.forma = r.value(QStringLiteral("forma")).toString();
        l.vencimento = r.value(QStringLiteral("dtvencimento")).toDate();
        l.codmoeda = r.value(QStringLiteral("codmoeda")).toInt();
        // Rounded to whole centavos here, so that comparing two readings of a row does not depend
        // on floating-point noise.
        l.centavos = Centavos(r.value(QStringLiteral("valor")).toDouble());
        linhas << l;
    }
    return linhas;
}

// With trava the rows are read FOR UPDATE. Such a lock lasts only as long as the transaction
// around it, so the caller must already be inside one.
LinhasDoPlano LeLinhasDoPlano(qint64 numped, QSqlDatabase db, bool trava)
{
    return LinhasDe(Db::rows(SqlLeituraPlano() + (trava ? QStringLiteral(" FOR UPDATE") : QString()), {numped}, db));
}

namespace {

QString descreve(const LinhaDoPlano &l)
{
    // The three texts go into one arg() call, which replaces them in a single pass: a percent sign
    // followed by a digit in the name of the kind is not taken for another marker.
    return QStringLiteral("parcela %1 (%2, %3, %4)")
        .arg(l.parcela)
        .arg(l.forma.trimmed(), l.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
             FormatarValor(double(l.centavos) / 100.0));
}

} // namespace

// Pairs the rows by codforma, not by position or instalment number. If rows 1 and 2 were shown and
// the table now holds 2 with another value and 3, the message says that 1 was removed, 2 changed
// and 3 was added. An empty result means both lists agree.
QString MudancaNoPlano(qint64 numped, const LinhasDoPlano &mostradas, const LinhasDoPlano &agora)
{
    QStringList mudancas;
    for (const LinhaDoPlano &m : mostradas) {
        const auto it = std::find_if(agora.cbegin(), agora.cend(),
                                     [&](const LinhaDoPlano &a) { return a.codforma == m.codforma; });
        if (it == agora.cend())
            mudancas << QStringLiteral("a ") + descreve(m) + QStringLiteral(" foi excluída");
        else if (!(*it == m))
            mudancas << QStringLiteral("a ") + descreve(m) + QStringLiteral(" passou a ") + descreve(*it);
    }
    // The first loop starts from the rows shown and cannot notice new ones, so this one looks for
    // rows that exist only in the current reading.
    for (const LinhaDoPlano &a : agora) {
        if (std::none_of(mostradas.cbegin(), mostradas.cend(),
                         [&](const LinhaDoPlano &m) { return m.codforma == a.codforma; }))
            mudancas << QStringLiteral("a ") + descreve(a) + QStringLiteral(" foi incluída");
    }
    if (mudancas.isEmpty())
        return {};
    return QStringLiteral("O parcelamento do pedido %1 foi alterado em outra estação depois de lido aqui: %2."
                          " Nada foi gravado.")
        .arg(numped)
        .arg(mudancas.join(QStringLiteral("; ")));
}

// Call it inside the transaction that will use the rows: the lock it takes is what keeps them
// unchanged between this comparison and the writes that follow.
void ConferePlanoTravado(qint64 numped, const LinhasDoPlano &mostradas, QSqlDatabase db)
{
    const QString mudanca = MudancaNoPlano(numped, mostradas, LeLinhasDoPlano(numped, db, true));
    if (!mudanca.isEmpty())
        throw AlteradoEmOutraEstacao(mudanca);
}

QString MensagemPlanoEmOutraEstacao(qint64 numped)
{
    return QStringLiteral("O pedido %1 está sendo parcelado em outra estação. Conclua ou feche o parcelamento"
                          " nela antes de parcelá-lo aqui.")
        .arg(numped);
}

QString MensagemPossePerdida(qint64 numped)
{
    return QStringLiteral("A posse do parcelamento do pedido %1 foi perdida: a conexão com o servidor caiu e o"
                          " parcelamento pode ter sido aberto em outra estação. Nada foi gravado. Feche esta janela e"
                          " abra o parcelamento de novo.")
        .arg(numped);
}

// Returns an empty text when the plan may be written. If this side obtained the hold, it must
// still be in force; if it did not, or posse is null, the write is refused only when another
// workstation has the hold. With nobody holding the plan, the write is allowed.
QString RecusaDaPosseDoPlano(const PosseDialogo::Posse *posse, qint64 numped, QSqlDatabase db)
{
    if (posse && posse->segura())
        return posse->aindaSegura() ? QString() : MensagemPossePerdida(numped);
    if (PosseDialogo::SeguradaPorOutra(PosseDialogo::Objeto::PlanoDoPedido, numped, db))
        return MensagemPlanoEmOutraEstacao(numped);
    return {};
}

PlanoParcelas::~PlanoParcelas() = default;

// Works from the rows in memory, without a query, so it describes what the user sees. The balance
// is the total less the rows: a total of 100,00 with rows of 60,00 and 50,00 gives -10,00, a
// surplus.
TotaisPlano PlanoParcelas::TotaisMostrados() const
{
    SomaDinheiro soma;
    for (const LinhaDoPlano &l : m_mostradas)
        soma.somaCentavos(l.centavos);
    TotaisPlano t;
    t.quantidade = int(m_mostradas.size());
    t.valor = soma.reais();
    t.saldo = SomaDinheiro(Centavos(total())).subtrai(soma).reais();
    return t;
}

// The hold is requested before the rows are read, so that the list is not already out of date when
// the hold begins. Order number 0 takes no hold, but its rows are still read.
void PlanoParcelas::abre(qint64 numped, QSqlDatabase db)
{
    if (numped != 0)
        m_posse = std::make_unique<PosseDialogo::Posse>(PosseDialogo::Objeto::PlanoDoPedido, numped, db);
    m_mostradas = LeLinhasDoPlano(numped, db);
}

// Turns the refusal into an exception, with a separate type for a hold that was obtained and then
// lost, so callers can tell that case from a plan busy elsewhere.
void PlanoParcelas::verificaPosse(qint64 numped, QSqlDatabase db) const
{
    const QString recusa = RecusaDaPosseDoPlano(m_posse.get(), numped, db);
    if (recusa.isEmpty())
        return;
    if (seguro())
        throw PossePerdida(recusa);
    throw RecusaCaixa(recusa);
}

// Writes one plan row and returns it as LinhaDoPlano. Card data is stored only when cartao is set
// and cheque data only when cheque is set; otherwise '0', or 0 for the bank, is written whatever
// the form held. The row is not added to m_mostradas here: the caller does that once its whole
// operation has succeeded.
LinhaDoPlano PlanoParcelas::insereLinha(qint64 numped, const LinhaPlano &l, const MoedaCaixa &moeda,
                                        const QDate &vencimento, bool cartao, bool cheque, QSqlDatabase db) const
{
    // The rounded amount is both written and returned, so the row in memory has the value a later
    // reading will find.
    const qint64 centavos = Centavos(l.valor);
    // The hold is read in the row's own transaction: a connection lost
    // between the two fails both, never writing the row on a new connection
    // that holds nothing.
    const QSqlQuery q = Db::emTransacao(db, [&] {
        verificaPosse(numped, db);
        return Db::exec(QStringLiteral("INSERT INTO cadformapag (parcela, dtvencimento, forma, numped, valor, tipo,"
                                       " codmoeda, txadministrativa, documento, autorizacao, NumCheque, NumBanco)"
                                       " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                        {l.parcela, vencimento, moeda.moeda, numped, double(centavos) / 100.0, moeda.codmoeda,
                         moeda.txadministrativa, cartao ? l.documento : QStringLiteral("0"),
                         cartao ? l.autorizacao : QStringLiteral("0"), cheque ? l.numCheque : QStringLiteral("0"),
                         cheque ? l.numBanco : 0},
                        db);
    });
    // Built from the values just written instead of being read back. Each field must match what
    // LinhasDe would read, or Conclui would report the user's own row as changed elsewhere.
    LinhaDoPlano nova;
    nova.codforma = q.lastInsertId().toLongLong();
    nova.parcela = l.parcela;
    nova.forma = moeda.moeda;
    nova.vencimento = vencimento;
    nova.codmoeda = moeda.codmoeda;
    nova.centavos = centavos;
    return nova;
}

// Deletes one row by its key; the order number and tipo in the condition keep a key of another
// order from matching. The list in memory is changed only after the transaction, so a failed
// deletion leaves the row on view.
void PlanoParcelas::apagaLinha(qint64 codforma, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        verificaPosse(numped(), db);
        Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE codforma = ? AND numped = ? AND tipo = 1"),
                 {codforma, numped()}, db);
    });
    m_mostradas.removeIf([&](const LinhaDoPlano &l) { return l.codforma == codforma; });
}

// Deletes by order and not by the rows in memory, so it also removes a row that m_mostradas does
// not contain. The hold itself is left in place.
void PlanoParcelas::apagaTodas(QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        verificaPosse(numped(), db);
        Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE ") + kLinhasPlano, {numped()}, db);
    });
    m_mostradas.clear();
}

// Splits a total into n amounts that add up to it exactly: 100,00 in 3 gives 33,33, 33,33 and
// 33,34. The result is empty when n is not positive or when there are fewer centavos than
// instalments, as with 0,02 in 3, so callers must test for that.
QList<double> DivideEmParcelas(double total, int n)
{
    QList<double> parcelas;
    const qint64 centavos = Centavos(total);
    // Every instalment carries at least one centavo: a title of 0,00 is never made.
    if (n <= 0 || centavos < n)
        return parcelas;
    // Integer division drops the remainder, and the last instalment takes it: 10000 / 3 is 3333,
    // and 10000 - 2 * 3333 leaves 3334.
    const qint64 cada = centavos / n;
    for (int i = 0; i < n - 1; ++i)
        parcelas.append(double(cada) / 100.0);
    parcelas.append(double(centavos - cada * (n - 1)) / 100.0);
    return parcelas;
}

// addMonths falls back to the last day of a shorter month, so the 31st of January leads to the end
// of February. Stepping on from that result does not return to the 31st; AdicionaParcelas avoids
// this by counting each month from the first date.
QDate ProximoVencimento(const QDate &vencimento)
{
    return vencimento.addMonths(1);
}

void TravaPedidos(const QList<qint64> &numpeds, QSqlDatabase db)
{
    // An empty list would produce IN (), which the server rejects.
    if (numpeds.isEmpty())
        return;
    // In key order, so two workstations locking overlapping sets never
    // wait on each other crosswise.
    Db::rows(QStringLiteral("SELECT numped FROM pedido WHERE numped IN (%1) ORDER BY numped FOR UPDATE")
                 .arg(Db::placeholders(numpeds.size())),
             Db::values(numpeds), db);
}

// Puts the customer's unpaid lines of the first 'BD' kind back to pending, with parcela '0' and
// acertado 'N'. It covers all orders of the customer, not just the one being concluded. The result
// says whether such a kind is registered, not whether a line was changed.
bool BorderoVoltaAoPendente(int codcli, QSqlDatabase db)
{
    const QVariant bordero = Db::scalar(QStringLiteral("SELECT codmoeda FROM cadmoeda WHERE tipo = 'BD'"
                                                       " ORDER BY codmoeda LIMIT 1"),
                                        {}, db);
    if (!bordero.isValid())
        return false;
    // A line received (even closed at the till) keeps its Borderô kind in
    // moedaorig; it is paid and must never be planned and charged again.
    Db::exec(QStringLiteral("UPDATE contasreceber SET parcela = '0', acertado = 'N'"
                            " WHERE moedaorig = ? AND codcli = ? AND dtquitacao IS NULL"),
             {bordero.toString(), codcli}, db);
    return true;
}

// A commission of 15,00 on a net value of 200,00 gives 7,5. A net value of zero gives 0 instead of
// a division by zero.
double PercentualComissao(double vlcomissao, double vlliquido)
{
    if (vlliquido == 0)
        return 0;
    return Arredonda(vlcomissao * 100.0 / vlliquido, 2);
}

PlanoCaixa::PlanoCaixa(const PedidoEmMaos &pedido, QSqlDatabase db)
    : m_pedido(pedido), m_db(db), m_param(LeParametrosCaixa(db))
{
    // The balance is taken once, when the plan opens.
    const int dias = m_param.validadePontos;
    // Purchases and redemptions count only within the last validadePontos days. With 1000 bought,
    // 200 redeemed and 50 already in this plan, the balance is 1000 - 200 - 50 = 750.
    const double compras = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(vlliquido), 0) FROM pedido WHERE codcli = ?"
                                                     " AND Estatistica = 'S'"
                                                     " AND dtpedido >= CURRENT_DATE - INTERVAL ? DAY"),
                                      {m_pedido.codcli, dias}, m_db)
                               .toDouble();
    const double resgatados = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(Pontos), 0) FROM aprcred WHERE CodCli = ?"
                                                        " AND Data >= CURRENT_DATE - INTERVAL ? DAY"),
                                         {m_pedido.codcli, dias}, m_db)
                                  .toDouble();
    m_saldoPontos = compras - resgatados - somaPontosDoPlano();
    abre(m_pedido.numped, m_db);
}

// Asks the database because the rows in memory carry the code of the kind but not its tipo, which
// is what marks a points row.
double PlanoCaixa::somaPontosDoPlano() const
{
    return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(f.valor), 0) FROM cadformapag f"
                                     " JOIN cadmoeda m ON m.codmoeda = f.codmoeda"
                                     " WHERE f.numped = ? AND f.tipo = 1 AND m.tipo = 'PO'"),
                      {m_pedido.numped}, m_db)
        .toDouble();
}

// Reads the table each time, unlike TotaisMostrados, and rounds each row to centavos before
// adding. A positive balance is still to be planned; a negative one is a surplus.
PlanoCaixa::Totais PlanoCaixa::totais() const
{
    const QList<QSqlRecord> linhas =
        Db::rows(QStringLiteral("SELECT valor FROM cadformapag WHERE ") + kLinhasPlano, {m_pedido.numped}, m_db);
    qint64 soma = 0;
    for (const QSqlRecord &r : linhas)
        soma += Centavos(r.value(0).toDouble());
    Totais t;
    t.quantidade = int(linhas.size());
    t.valor = double(soma) / 100.0;
    t.saldo = double(Centavos(m_pedido.vlliquido) - soma) / 100.0;
    return t;
}

bool PlanoCaixa::RecusadaAoConsumidor(const QString &tipo)
{
    static const QStringList recusadas{QStringLiteral("CH"), QStringLiteral("DS"), QStringLiteral("PR"),
                                       QStringLiteral("CN"), QStringLiteral("VB")};
    return recusadas.contains(tipo.trimmed());
}

QList<MoedaCaixa> PlanoCaixa::Moedas() const
{
    // The consumer customer is offered only three kinds, while other customers get all but 'VB'.
    // IFNULL keeps kinds without a tipo in the list, since NULL <> 'VB' is not true in SQL.
    const QString sql = consumidor()
        ? QStringLiteral("SELECT codmoeda, moeda, tipo, txadministrativa FROM cadmoeda"
                         " WHERE tipo IN ('D', 'CC', 'BD') ORDER BY moeda")
        : QStringLiteral("SELECT codmoeda, moeda, tipo, txadministrativa FROM cadmoeda"
                         " WHERE IFNULL(tipo, '') <> 'VB' ORDER BY moeda");
    QList<MoedaCaixa> moedas;
    for (const QSqlRecord &r : Db::rows(sql, {}, m_db))
        moedas.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString().trimmed(), r.value(3).toDouble()});
    return moedas;
}

// Looks the kind up by key without regard to the customer, so a kind left out of Moedas() is still
// found here. Refusing it to the consumer customer is up to verificaLinha.
std::optional<MoedaCaixa> PlanoCaixa::Moeda(int codmoeda) const
{
    const auto r = Db::first(QStringLiteral("SELECT codmoeda, moeda, tipo, txadministrativa FROM cadmoeda"
                                            " WHERE codmoeda = ?"),
                             {codmoeda}, m_db);
    if (!r)
        return std::nullopt;
    return MoedaCaixa{r->value(0).toInt(), r->value(1).toString(), r->value(2).toString().trimmed(),
                      r->value(3).toDouble()};
}

double PlanoCaixa::SaldoPontos() const
{
    return m_saldoPontos;
}

// With 10 points to the real, 500 points are worth 50,00. A rate of zero gives a balance of 0, and
// VerificaLimitePontos then refuses any points row.
double PlanoCaixa::SaldoPontosEmReais() const
{
    if (m_param.pontosPorReais == 0)
        return 0;
    return m_saldoPontos / m_param.pontosPorReais;
}

// The parameter is a percentage of the order: 30 on an order of 200,00 allows 60,00 in points.
double PlanoCaixa::LimiteTroca() const
{
    return m_pedido.vlliquido * m_param.limiteMaxParaTroca / 100.0;
}

// Returns the reason for refusal, or nullopt when the sale may go on credit. A row in liberacoes
// for this customer and order skips both checks; otherwise an overdue title refuses before the
// credit limit is looked at.
std::optional<QString> PlanoCaixa::VerificaCreditoCliente() const
{
    const bool liberado = Db::first(QStringLiteral("SELECT CodLib FROM liberacoes WHERE CodCli = ? AND Pedido = ?"),
                                    {m_pedido.codcli, m_pedido.numped}, m_db)
                              .has_value();
    if (liberado)
        return std::nullopt;
    // Kinds are compared with kinds: a line paid in any kind but cash.
    const QString foraDinheiro = QStringLiteral(" AND IFNULL(moeda, 0) <> 0"
                                                " AND moeda NOT IN (SELECT codmoeda FROM cadmoeda WHERE tipo = 'D')");
    // A title counts as late from the fifth day after its due date; one four days overdue still
    // passes.
    const bool atraso = Db::first(QStringLiteral("SELECT codrec FROM contasreceber WHERE codcli = ? AND dtquitacao IS NULL"
                                                 " AND DATEDIFF(CURRENT_DATE, dtvencimento) >= 5")
                                      + foraDinheiro + QStringLiteral(" LIMIT 1"),
                                  {m_pedido.codcli}, m_db)
                            .has_value();
    if (atraso)
        return QStringLiteral("Existem títulos em atraso deste cliente.");
    // The extra condition also drops lines whose moeda is null or 0, which is how a total still
    // waiting for its plan is recorded. The order's own pending total is therefore not counted on
    // top of its net value below.
    const qint64 aberto = Centavos(Db::scalar(QStringLiteral("SELECT IFNULL(SUM(vlliq), 0) FROM contasreceber"
                                                             " WHERE codcli = ? AND dtquitacao IS NULL")
                                                  + foraDinheiro,
                                              {m_pedido.codcli}, m_db)
                                       .toDouble());
    const qint64 limite = Centavos(Db::scalar(QStringLiteral("SELECT IFNULL(LimCred, 0) FROM cadcliente WHERE codcli = ?"),
                                              {m_pedido.codcli}, m_db)
                                       .toDouble());
    // The whole order is weighed, not the row being added. A limit of 1.000,00 with 700,00 open
    // and an order of 300,00 leaves exactly 0 and passes. A null LimCred counts as zero.
    if (limite - (Centavos(m_pedido.vlliquido) + aberto) >= 0)
        return std::nullopt;
    return QStringLiteral("Cliente sem limite de crédito suficiente para esta operação");
}

std::optional<QString> PlanoCaixa::VerificaLimitePontos(double valor) const
{
    // In money: PontosPorReais x (u + c) is the points rows' value plus this one.
    const qint64 usado = Centavos(somaPontosDoPlano() + valor);
    if (usado > Centavos(SaldoPontosEmReais()))
        return QStringLiteral("Limite para CRM ultrapassa valor permitido");
    // The second ceiling is a share of the order. With 60,00 allowed and 40,00 already planned in
    // points, a further 25,00 makes 65,00 and is refused, while 20,00 reaches the limit and
    // passes.
    if (usado > Centavos(LimiteTroca()))
        return QStringLiteral("O valor é maior que o valor Informado com Percentual Máximo para Troca.\r\r"
                              "Valor permitido até: ")
            + FormatFloat(QStringLiteral("R$ ##,##0.00"), LimiteTroca());
    return std::nullopt;
}

// Compared as a number, so a bank stored as 001 is found by 1.
bool PlanoCaixa::BancoExiste(int numBanco) const
{
    return Db::first(QStringLiteral("SELECT codbanco FROM bancos WHERE CAST(codbanco AS UNSIGNED) = ?"), {numBanco}, m_db)
        .has_value();
}

// Gathers the checks common to a single row and to a series, and throws RecusaCaixa at the first
// one that fails. Whether the bank exists is left to the callers, which have the cheque data.
void PlanoCaixa::verificaLinha(const MoedaCaixa &moeda, double valor) const
{
    // Tested after rounding: 0,004 becomes zero centavos and is refused.
    if (Centavos(valor) <= 0)
        throw RecusaCaixa(QStringLiteral("Informe um valor maior que zero para a parcela."));
    if (const QString taxa = Cartoes::RecusaTaxaAdministrativa(moeda.txadministrativa, moeda.moeda); !taxa.isEmpty())
        throw RecusaCaixa(taxa);
    if (consumidor() && RecusadaAoConsumidor(moeda.tipo))
        throw RecusaCaixa(QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."));
    // Only 'CC' and 'D' skip the credit check. A points row goes through it and then through its
    // own limit as well.
    if (moeda.tipo != QLatin1String("CC") && moeda.tipo != QLatin1String("D")) {
        if (const auto recusa = VerificaCreditoCliente())
            throw RecusaCaixa(*recusa);
    }
    if (moeda.tipo == QLatin1String("PO")) {
        if (const auto recusa = VerificaLimitePontos(valor))
            throw RecusaCaixa(*recusa);
    }
}

// Kinds 'PO' and 'D' are dated today whatever due date was given; the others keep the date from
// the form.
LinhaDoPlano PlanoCaixa::insere(const LinhaPlano &l, const MoedaCaixa &moeda)
{
    const bool hoje = moeda.tipo == QLatin1String("PO") || moeda.tipo == QLatin1String("D");
    return insereLinha(m_pedido.numped, l, moeda, hoje ? Clock::today() : l.vencimento,
                       moeda.tipo == QLatin1String("CC"), moeda.tipo == QLatin1String("CH"), m_db);
}

void PlanoCaixa::Adiciona(const LinhaPlano &linha)
{
    const auto moeda = Moeda(linha.codmoeda);
    if (!moeda)
        throw RecusaCaixa(QStringLiteral("Escolha a forma de pagamento."));
    verificaLinha(*moeda, linha.valor);
    if (moeda->tipo == QLatin1String("CH") && !BancoExiste(linha.numBanco))
        throw RecusaCaixa(QStringLiteral("O banco informado não existe."));
    // Added only after the insert has returned, so an exception leaves the list equal to the
    // table. The amount is not held to the open balance: Conclui deals with a surplus.
    m_mostradas << insere(linha, *moeda);
}

// Divides all that is still open into n rows due a month apart, taking kind, bank and document
// data from modelo. The amount in modelo is not used.
void PlanoCaixa::AdicionaParcelas(const LinhaPlano &modelo, int n)
{
    const auto moeda = Moeda(modelo.codmoeda);
    if (!moeda)
        throw RecusaCaixa(QStringLiteral("Escolha a forma de pagamento."));
    const double saldo = totais().saldo;
    if (n <= 0 || Centavos(saldo) <= 0)
        throw RecusaCaixa(QStringLiteral("Não há saldo a parcelar."));
    const QList<double> valores = DivideEmParcelas(saldo, n);
    if (valores.isEmpty())
        throw RecusaCaixa(QStringLiteral("O saldo de %1 não se divide em %2 parcelas de pelo menos 0,01.")
                              .arg(FormatarValor(saldo))
                              .arg(n));
    // Checked once with the whole balance, before anything is written, so a points limit applies
    // to the series as a whole and not to each instalment.
    verificaLinha(*moeda, saldo);
    if (moeda->tipo == QLatin1String("CH") && !BancoExiste(modelo.numBanco))
        throw RecusaCaixa(QStringLiteral("O banco informado não existe."));
    // All rows go into one transaction, so the series is stored whole or not at all. They are
    // collected apart and join m_mostradas only once it has ended.
    const LinhasDoPlano novas = Db::emTransacao(m_db, [&] {
        LinhasDoPlano inseridas;
        for (int i = 0; i < n; ++i) {
            LinhaPlano l = modelo;
            // Numbers run on from the model: starting at 2 with n = 3 gives 2, 3 and 4. Each date
            // is counted from the first one, so a plan starting on the 31st returns to the 31st
            // after a shorter month.
            l.parcela = modelo.parcela + i;
            l.vencimento = modelo.vencimento.addMonths(i);
            l.valor = valores.at(i);
            inseridas << insere(l, *moeda);
        }
        return inseridas;
    });
    m_mostradas << novas;
}

// Changes the date and the cheque or card data of one row; its amount and kind are not touched, so
// the totals stay as they were.
void PlanoCaixa::AlteraLinha(int codforma, const QDate &vencimento, const QString &numCheque, int numBanco,
                             const QString &documento, const QString &autorizacao)
{
    Db::emTransacao(m_db, [&] {
        verificaPosse(m_pedido.numped, m_db);
        Db::exec(QStringLiteral("UPDATE cadformapag SET dtvencimento = ?, NumCheque = ?, NumBanco = ?, documento = ?,"
                                " autorizacao = ? WHERE codforma = ? AND numped = ? AND tipo = 1"),
                 {vencimento, numCheque, numBanco, documento, autorizacao, codforma, m_pedido.numped}, m_db);
    });
    // The due date is the only one of these fields that LinhaDoPlano keeps. If it were not updated
    // here, Conclui would find a difference and blame another workstation for the user's own
    // change.
    for (LinhaDoPlano &l : m_mostradas)
        if (l.codforma == codforma)
            l.vencimento = vencimento;
}

void PlanoCaixa::ExcluiLinha(int codforma)
{
    apagaLinha(codforma, m_db);
}

void PlanoCaixa::Descarta()
{
    apagaTodas(m_db);
}

// Turns the plan into receivable lines in one transaction: it checks the hold, locks and compares
// the order, the pending total and the plan rows, and only then writes the credit, the points and
// the lines, and clears the plan. A refusal is thrown, never returned; the result passes on what
// BorderoVoltaAoPendente found. origem may be null.
bool PlanoCaixa::Conclui(OrigemParcelamento *origem)
{
    const qint64 numped = m_pedido.numped;
    // A quote's conversion plans the quote itself; the till's pending row
    // plans the pending total billing wrote.
    const bool converte = origem && origem->ConverteAoConcluir();
    const bool bordero = Db::emTransacao(m_db, [&] {
        // This workstation's hold first: a plan whose hold ended is not
        // concluded from here, whatever its rows say.
        verificaPosse(numped, m_db);
        // The order first, as billing, every plan and every write of an
        // order's lines lock it, with its lines (a join: one added or changed
        // at another workstation is seen, and one being written waits) and
        // what billing applied of an exchange or credit (its settled line):
        // the plan stands for the order as the dialog showed it, its customer
        // and its value, the lines' total less what billing applied.
        const auto pedido = Db::first(QStringLiteral("SELECT p.codcli, p.status, ") + LidoNaTela::TotalDosItens()
                                          + QStringLiteral(" AS ") + LidoNaTela::kColunaTotalDosItens
                                          + QStringLiteral(" FROM pedido p LEFT JOIN pedidoitens i ON i.numped = p.numped"
                                                           " WHERE p.numped = ? GROUP BY p.numped FOR UPDATE"),
                                      {numped}, m_db);
        if (!pedido)
            throw AlteradoEmOutraEstacao(QStringLiteral("O pedido %1 não foi encontrado: foi excluído em outra estação."
                                                        " Nada foi gravado.")
                                             .arg(numped));
        // Only a conversion needs the order still to be a quote, with status 'O'. This stops a
        // second workstation from turning the same quote into a sale again.
        if (converte && pedido->value(1).toString().trimmed() != QLatin1String("O"))
            throw AlteradoEmOutraEstacao(QStringLiteral("O pedido %1 não é mais um orçamento: já foi tornado venda em"
                                                        " outra estação. Nada foi gravado.")
                                             .arg(numped));
        // The query below has three marks, one for the order and two for the history texts, so
        // HistoricosAplicados has to supply exactly two.
        QVariantList historicos{numped};
        for (const QString &h : Faturamento::HistoricosAplicados(numped))
            historicos << h;
        const qint64 aplicado = Db::centavos(Db::scalar(QStringLiteral("SELECT ") + Db::somaCentavos(QStringLiteral("vlliq"))
                                                            + QStringLiteral(" FROM contasreceber WHERE numped = ?"
                                                                             " AND parcela = '1' AND historico IN (?, ?)"
                                                                             " FOR UPDATE"),
                                                        historicos, m_db));
        // The lines' total in the copied record is replaced by the net amount so that it can be
        // compared with what the dialog showed: items of 500,00 less 80,00 applied become the text
        // 42000, in centavos.
        QSqlRecord agora = *pedido;
        agora.setValue(LidoNaTela::kColunaTotalDosItens,
                       QString::number(SubtraiCentavosChecada(Db::centavos(pedido->value(2)), aplicado)));
        // A conversion is checked against the order's customer, other plans against the customer
        // of the pending total.
        const LidoNaTela::Conferencia doPedido = LidoNaTela::ConfereLinha(
            LidoNaTela::Tabela::Pedido,
            {numped, Centavos(m_pedido.vlliquido), converte ? m_pedido.codcli : m_pedido.codcliPendente}, agora);
        if (doPedido.mudou())
            throw AlteradoEmOutraEstacao(LidoNaTela::Mensagem(doPedido, QStringLiteral("pedido")));
        // A pending total that still waits for a plan, as every till list
        // reads one.
        const QString pendente = QStringLiteral("numped = ? AND parcela = '0' AND IFNULL(acertado, '') <> 'S'"
                                                " AND IFNULL(moeda, 0) = 0 AND dtquitacao IS NULL");
        if (converte) {
            // A quote plans its own value; a pending total an earlier
            // conversion left behind goes with it.
            MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Receber, pendente, {numped}, m_db);
        } else {
            // The pending total taken, read under lock: the one the plan was
            // made for (its value and customer as the dialog showed them),
            // still waiting for a plan. A second workstation concluding the
            // same plan finds it gone and writes nothing.
            const auto linha = Db::first(QStringLiteral("SELECT vlliq, codcli, dtquitacao, parcela, acertado"
                                                        " FROM contasreceber WHERE codrec = ? FOR UPDATE"),
                                         {m_pedido.codrec}, m_db);
            // Three cases end here: the line is gone, it is no longer parcela '0', or it is
            // already settled with 'S'. Each means that the pending total can no longer be planned
            // from this dialog.
            if (!linha || linha->value(3).toString().trimmed() != QLatin1String("0")
                || linha->value(4).toString().trimmed() == QLatin1String("S"))
                throw AlteradoEmOutraEstacao(QStringLiteral("O faturamento deste pedido não está mais pendente: foi"
                                                            " parcelado ou estornado em outra estação. Nada foi gravado."));
            const LidoNaTela::Conferencia c = LidoNaTela::ConfereLinha(
                LidoNaTela::Tabela::Receber, {m_pedido.codrec, Centavos(m_pedido.vlliquido), m_pedido.codcliPendente},
                linha);
            if (c.mudou())
                throw AlteradoEmOutraEstacao(LidoNaTela::Mensagem(c, QStringLiteral("lançamento")));
            MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Receber, QStringLiteral("codrec = ?"), {m_pedido.codrec}, m_db);
        }
        // The plan's rows under lock: exactly those the dialog shows become
        // money; a row added, removed or changed elsewhere refuses it all.
        ConferePlanoTravado(numped, m_mostradas, m_db);
        // The rows in memory have just been found equal to the locked ones, so they can be added
        // up without another query.
        const Totais tot = TotaisMostrados();
        // An order of 100,00 with 90,00 planned has 10,00 left and is refused. This comes after
        // the pending total was deleted, so the shared transaction is what keeps that deletion
        // from standing alone.
        if (Centavos(tot.saldo) > 0)
            throw RecusaCaixa(QStringLiteral("Por favor informe o resto das parcelas."));
        const QString codUsuario = Session::CodUsuario;
        const QString nomeUsuario = Session::NomeUsuario;
        // A surplus becomes the customer's credit; the consumer customer keeps none.
        if (Centavos(tot.saldo) < 0 && m_pedido.codcliPendente != m_param.codCliConsumidor) {
            // The balance is negative here, so the sign is turned: 110,00 planned for an order of
            // 100,00 records a credit of 10,00.
            Db::exec(QStringLiteral("INSERT INTO credcli (NumPedOrig, codcli, valor, codusuario, usuario, dtlancamento,"
                                    " hrlancamento) VALUES (?, ?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME)"),
                     {numped, m_pedido.codcliPendente, -tot.saldo, codUsuario.toInt(), nomeUsuario}, m_db);
        }
        // Must be read before the plan rows are deleted further down, or the sum would be zero.
        // The aprcred row is what lowers the customer's balance the next time a plan is opened.
        const double pontos = somaPontosDoPlano();
        if (Centavos(pontos) > 0) {
            Db::exec(QStringLiteral("INSERT INTO aprcred (Data, Hora, Usuario, CodUsur, CodCli, Pontos)"
                                    " VALUES (CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?)"),
                     {nomeUsuario, codUsuario.toInt(), m_pedido.codcli, pontos}, m_db);
        }
        // The percentage is worked out once from the whole order and then applied to each line's
        // own value: at 5 percent, an instalment of 100,00 carries 5,00 of commission.
        const auto comissao = Db::first(QStringLiteral("SELECT IFNULL(vlcomissao, 0), IFNULL(vlliquido, 0) FROM pedido"
                                                       " WHERE numped = ?"),
                                        {numped}, m_db);
        const double perc = comissao ? PercentualComissao(comissao->value(0).toDouble(), comissao->value(1).toDouble()) : 0;
        const int caixa = Session::CodCaixa.toInt();
        // The same keys choose the rows to copy and the rows to delete, so what leaves the plan is
        // what became receivable.
        QList<qint64> chaves;
        for (const LinhaDoPlano &l : m_mostradas)
            chaves << l.codforma;
        // Follows the marks in SqlLinhasDoPlano one by one. perc appears twice, for the commission
        // amount and for its rate, and caixa twice, for codbanco and codcaixa. The codforma keys
        // must come last.
        QVariantList v{m_pedido.codcli, codUsuario.toInt(), nomeUsuario, perc, perc, m_pedido.codfunc, caixa, caixa, numped};
        v << Db::values(chaves);
        Db::exec(SqlLinhasDoPlano(int(chaves.size())), v, m_db);
        // Has to follow the insert, because it picks the lines by order number and would otherwise
        // miss the new ones.
        MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::Receber, QStringLiteral("numped = ?"), {numped}, m_db);
        // Every order planned is marked with the order of its instalments (a
        // pre-sale also becomes an external sale): billing is never reopened
        // for it.
        Db::exec(QStringLiteral("UPDATE pedido SET tipopedido = IF(tipopedido = 'P', 'E', tipopedido), NumPedOrig = numped"
                                " WHERE numped = ?"),
                 {numped}, m_db);
        // Called after the insert on purpose: lines just created with the 'BD' kind are unpaid and
        // belong to this customer, so they too go back to pending.
        const bool bordero = BorderoVoltaAoPendente(m_pedido.codcli, m_db);
        // An order with nothing to plan can get here with no rows; the deletion is then skipped,
        // since its IN list would be empty.
        if (!chaves.isEmpty())
            Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE ") + kLinhasPlano
                         + QStringLiteral(" AND codforma IN (%1)").arg(Db::placeholders(chaves.size())),
                     QVariantList{numped} + Db::values(chaves), m_db);
        // The conversion is the last step inside the transaction, so the quote becomes a sale
        // together with its receivable lines or not at all.
        if (origem)
            origem->ConverteOrcamentoEmVenda(numped);
        return bordero;
    });
    // Emptied only once the transaction is over. If it throws, the list stays as it was and the
    // user still sees the plan.
    m_mostradas.clear();
    return bordero;
}
