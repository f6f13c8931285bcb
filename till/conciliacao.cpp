/*
 * Replaces a set of receivables by the instalments of a payment plan typed in a dialog.
 * PlanoTitulos keeps the plan rows while the user edits them. The set is read first, with each
 * line's value and customer noted, and only the two conclusions turn rows into money. Each
 * conclusion runs in one transaction: it confirms the hold on the plan, locks and compares the
 * lines, weighs them against the plan in centavos, writes the instalments and then deletes the
 * plan and the lines replaced. ConcluiConciliacao does this for pending order totals, ConcluiTroca
 * for titles whose kind of payment is exchanged.
 */
#include "conciliacao.h"
#include "platform/numbers.h"

#include "baixatitulo.h"
#include "cartoes.h"
#include "platform/marcalivrocaixa.h"
#include "faturamento.h"

#include "platform/clock.h"
#include "platform/listachaves.h"
#include "platform/routines.h"
#include "shell/session.h"
#include "platform/emtransacao.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A pending total is the billed line with parcela '0' that is not yet acertado. The IFNULL
// matters: in SQL a NULL acertado compared with <> gives NULL, and the line would drop out. The
// text names the alias r, so a query that uses it must give contasreceber that alias.
const QString kPendente =
    QStringLiteral("IFNULL(r.acertado, '') <> 'S' AND r.dtfaturamento IS NOT NULL AND r.parcela = '0'");

// `filtro` is pasted into the SQL, so it must use the aliases r or c and carry placeholders only,
// its values coming in `v` in the same order. The inner join leaves out a line whose customer has
// no record.
ConjuntoPendentes conjunto(const QString &filtro, const QVariantList &v, QSqlDatabase db)
{
    ConjuntoPendentes c;
    // Values are summed as whole centavos, since adding doubles would drift and the total is later
    // compared with the plan to the centavo. The commission stays a double because only a rate is
    // made of it.
    qint64 total = 0;
    double comissao = 0;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT r.codrec, r.vlliq, IFNULL(r.VLCOMISSAO, 0), r.codcli"
                                                       " FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli"
                                                       " WHERE ")
                                            + kPendente + QStringLiteral(" AND ") + filtro
                                            + QStringLiteral(" ORDER BY r.codrec"),
                                        v, db)) {
        c.codrecs << r.value(0).toLongLong();
        c.lidos << LidoNaTela::Valor{r.value(0).toLongLong(), Centavos(r.value(1).toDouble()), r.value(3).toLongLong()};
        total += Centavos(r.value(1).toDouble());
        comissao += r.value(2).toDouble();
    }
    c.total = double(total) / 100.0;
    c.comissao = comissao;
    // The rate is weighted by value. Lines of 150.00 and 50.00 with commissions 4.00 and 1.00 give
    // 5.00 x 100 / 200.00 = 2.5. A zero total gives rate 0 instead of a division by zero.
    c.percentual = total == 0 ? 0 : comissao * 100.0 / c.total;
    return c;
}

// The receivable lines a conclusion takes, read once under lock (in key
// order) in its transaction, each compared with what the window read of it
// (ConfereLinhaLida): the lines, in the order read, with what the conclusion
// takes of them. `nome`: how the person calls one, for the refusal.
QList<QSqlRecord> travaComoLidas(const QList<LidoNaTela::Valor> &lidos, const QString &nome, QSqlDatabase db)
{
    QList<qint64> chaves;
    for (const LidoNaTela::Valor &l : lidos)
        chaves << l.chave;
    // Indexed by key, so that one query serves all the lines and a line that no longer exists
    // shows up as a missing key.
    QHash<qint64, QSqlRecord> agora;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codrec, vlliq, codcli, dtquitacao, IFNULL(VLCOMISSAO, 0) AS comissao,"
                                 " IFNULL(NumPedOrig, 0) AS numpedorig, parcela, acertado, dtfaturamento"
                                 " FROM contasreceber WHERE codrec IN (%1) ORDER BY codrec FOR UPDATE")
                      .arg(Db::placeholders(chaves.size())),
                  Db::values(chaves), db))
        agora.insert(r.value(0).toLongLong(), r);
    QList<QSqlRecord> linhas;
    for (const LidoNaTela::Valor &l : lidos) {
        const auto it = agora.constFind(l.chave);
        // A line gone from the table is handed over as nullopt, and ConfereLinhaLida must refuse
        // it by throwing: the next statement dereferences the iterator without a test of its own.
        ConfereLinhaLida(l, it == agora.cend() ? std::nullopt : std::optional<QSqlRecord>(*it), lidos.size(), nome);
        linhas << *it;
    }
    return linhas;
}

// Total and commission of lines read by travaComoLidas.
struct SomaLinhas
{
    double total = 0;
    double percentual = 0;
};

// The same arithmetic as in conjunto, but over the locked rows, so an unchanged set gives the
// total the dialog worked with. The commission is not among the values noted on reading, so the
// rate comes from what the rows hold now.
SomaLinhas soma(const QList<QSqlRecord> &linhas)
{
    qint64 total = 0;
    double comissao = 0;
    for (const QSqlRecord &r : linhas) {
        total += Centavos(r.value(QStringLiteral("vlliq")).toDouble());
        comissao += r.value(QStringLiteral("comissao")).toDouble();
    }
    SomaLinhas s;
    s.total = double(total) / 100.0;
    s.percentual = total == 0 ? 0 : comissao * 100.0 / s.total;
    return s;
}

// The plan's rows under lock, as the dialog showed them (ConferePlanoTravado),
// and their total in centavos.
qint64 somaPlano(qint64 numped, const LinhasDoPlano &plano, QSqlDatabase db)
{
    // Comes before the sum, because the sum is taken from the rows in memory; they stand for the
    // table only once the check has found both alike under lock.
    ConferePlanoTravado(numped, plano, db);
    SomaDinheiro soma;
    for (const LinhaDoPlano &l : plano)
        soma.somaCentavos(l.centavos);
    return soma.centavos();
}

QList<qint64> chavesDoPlano(const LinhasDoPlano &plano)
{
    QList<qint64> chaves;
    for (const LinhaDoPlano &l : plano)
        chaves << l.codforma;
    return chaves;
}

// The plan's rows taken, once turned into money.
void apagaPlano(qint64 numped, const LinhasDoPlano &plano, QSqlDatabase db)
{
    const QList<qint64> chaves = chavesDoPlano(plano);
    // An empty IN list is not valid SQL, and without rows there is nothing to delete.
    if (chaves.isEmpty())
        return;
    // Deletes by key and not by order alone, so a row goes only if it is one of those the
    // conclusion counted.
    Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE numped = ? AND tipo = 1 AND codforma IN (%1)")
                 .arg(Db::placeholders(chaves.size())),
             QVariantList{numped} + Db::values(chaves), db);
}

// Takes the surplus as a positive amount in reais. It opens no transaction: it must run inside the
// caller's, so that the credit falls with the rest if a later step throws.
void gravaCredito(qint64 numped, int codcli, double valor, QSqlDatabase db)
{
    Db::exec(QStringLiteral("INSERT INTO credcli (NumPedOrig, codcli, valor, codusuario, usuario, dtlancamento,"
                            " hrlancamento) VALUES (?, ?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME)"),
             {numped, codcli, valor, Session::CodUsuario.toInt(), Session::NomeUsuario}, db);
}

} // namespace

QString TextoSelecao(const QList<qint64> &codrecs)
{
    QStringList t;
    for (qint64 c : codrecs)
        t << QString::number(c);
    return QStringLiteral("(") + t.join(QLatin1Char(',')) + QStringLiteral(")");
}

// The consumer's code is read once, here; a change of that parameter reaches only plans opened
// afterwards.
PlanoTitulos::PlanoTitulos(qint64 numped, int codcli, double total, QSqlDatabase db)
    : m_numped(numped), m_codcli(codcli), m_total(total), m_db(db),
      m_consumidor(LeParametrosCaixa(db).codCliConsumidor)
{
    abre(m_numped, m_db);
}

bool PlanoTitulos::consumidor() const
{
    return m_codcli == m_consumidor;
}

PlanoTitulos::Totais PlanoTitulos::totais() const
{
    Totais t;
    const QList<QSqlRecord> linhas =
        Db::rows(QStringLiteral("SELECT valor FROM cadformapag WHERE numped = ? AND tipo = 1"), {m_numped}, m_db);
    qint64 soma = 0;
    for (const QSqlRecord &r : linhas)
        soma += Centavos(r.value(0).toDouble());
    t.quantidade = int(linhas.size());
    t.valor = double(soma) / 100.0;
    t.saldo = double(Centavos(m_total) - soma) / 100.0;
    return t;
}

// The kind's type is trimmed here because callers compare it exactly with codes such as CC and CH.
QList<MoedaCaixa> PlanoTitulos::Moedas() const
{
    QList<MoedaCaixa> moedas;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codmoeda, moeda, tipo, txadministrativa FROM cadmoeda"
                                                       " ORDER BY moeda"),
                                        {}, m_db))
        moedas.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString().trimmed(), r.value(3).toDouble()});
    return moedas;
}

std::optional<MoedaCaixa> PlanoTitulos::Moeda(int codmoeda) const
{
    for (const MoedaCaixa &m : Moedas())
        if (m.codmoeda == codmoeda)
            return m;
    return std::nullopt;
}

// Widens the rule of PlanoCaixa by the type BD. The type is trimmed for this comparison, so padded
// text matches too.
bool PlanoTitulos::RecusadaAoConsumidor(const QString &tipo)
{
    return PlanoCaixa::RecusadaAoConsumidor(tipo) || tipo.trimmed() == QLatin1String("BD");
}

// The stored code is text and is compared as a number, so a bank kept as 001 is found by 1.
bool PlanoTitulos::BancoExiste(int numBanco) const
{
    return Db::first(QStringLiteral("SELECT codbanco FROM bancos WHERE CAST(codbanco AS UNSIGNED) = ?"), {numBanco}, m_db)
        .has_value();
}

// Every refusal comes before the insert, so a refused row leaves both the table and the shown rows
// as they were.
void PlanoTitulos::Adiciona(const LinhaPlano &l)
{
    const auto moeda = Moeda(l.codmoeda);
    if (!moeda)
        throw RecusaCaixa(QStringLiteral("Escolha a forma de pagamento."));
    // Tested in centavos: 0.004 is above zero as a double, but is worth no centavo and is refused.
    if (Centavos(l.valor) <= 0)
        throw RecusaCaixa(QStringLiteral("Informe um valor maior que zero para a parcela."));
    if (consumidor() && RecusadaAoConsumidor(moeda->tipo))
        throw RecusaCaixa(QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."));
    // The kind's fee is copied into the plan row and from there into the title, so a rate out of
    // range is stopped at the first copy.
    if (const QString taxa = Cartoes::RecusaTaxaAdministrativa(moeda->txadministrativa, moeda->moeda); !taxa.isEmpty())
        throw RecusaCaixa(taxa);
    const bool cartao = moeda->tipo == QLatin1String("CC");
    const bool cheque = moeda->tipo == QLatin1String("CH");
    if (cheque && !BancoExiste(l.numBanco))
        throw RecusaCaixa(QStringLiteral("O banco informado não existe."));
    // The inserted row joins the shown ones at once. Otherwise the next comparison with the table
    // would take the user's own row for one added elsewhere.
    m_mostradas << insereLinha(m_numped, l, *moeda, l.vencimento, cartao, cheque, m_db);
}

void PlanoTitulos::ExcluiLinha(int codforma)
{
    apagaLinha(codforma, m_db);
}

void PlanoTitulos::Descarta()
{
    apagaTodas(m_db);
}

ConjuntoPendentes PendentesDoCliente(int codcli, QSqlDatabase db)
{
    return conjunto(QStringLiteral("r.codcli = ?"), {codcli}, db);
}

ConjuntoPendentes PendentesSelecionados(const QList<qint64> &codrecs, QSqlDatabase db)
{
    // No selection gives an empty set without a query; ConcluiConciliacao then has nothing to do.
    if (codrecs.isEmpty())
        return {};
    // The filter adds to kPendente, so a chosen line that is no longer pending is left out
    // silently and the set can be smaller than the selection.
    return conjunto(QStringLiteral("r.codrec IN (%1)").arg(Db::placeholders(codrecs.size())), Db::values(codrecs), db);
}

bool ConcluiConciliacao(const LinhaPendente &linha, const ConjuntoPendentes &conjunto, const PlanoParcelas &dialogo,
                        bool geraCredito, QSqlDatabase db)
{
    const LinhasDoPlano &plano = dialogo.mostradas();
    const QList<qint64> &codrecs = conjunto.codrecs;
    // True here means that there is nothing to report, since false is kept for the lack of a
    // Borderô kind.
    if (codrecs.isEmpty())
        return true;
    const QString em = Db::placeholders(codrecs.size());
    // The set's orders (a title's order never changes) are read before the
    // transaction, whose reads must all come after its locks.
    QList<qint64> pedidos;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT DISTINCT numped FROM contasreceber WHERE codrec IN (%1)"
                                                       " AND numped IS NOT NULL")
                                            .arg(em),
                                        Db::values(codrecs), db))
        pedidos << r.value(0).toLongLong();
    return Db::emTransacao(db, [&] {
        // A plan whose hold ended is not concluded from here.
        dialogo.confirmaPosse(db);
        // The orders first, as every plan and the cancelling lock them; then the
        // set, read again once under lock: the totals the dialog showed, each
        // still pending, of the customer read, at the value read.
        TravaPedidos(pedidos, db);
        const QList<QSqlRecord> linhas = travaComoLidas(conjunto.lidos, QStringLiteral("lançamento"), db);
        // These are the conditions of kPendente turned round and tested on the locked rows,
        // because a line can be planned elsewhere with its value and customer unchanged. A NULL
        // acertado reads as empty text and passes.
        for (const QSqlRecord &r : linhas)
            if (r.value(QStringLiteral("parcela")).toString().trimmed() != QLatin1String("0")
                || r.value(QStringLiteral("acertado")).toString().trimmed() == QLatin1String("S")
                || r.value(QStringLiteral("dtfaturamento")).isNull())
                throw RecusaCaixa(QStringLiteral("Algum destes pedidos já foi parcelado em outra estação. Nada foi gravado."));
        const SomaLinhas c = soma(linhas);
        // Whole centavos make the tests against zero exact. A set of 300.00 with plan rows of
        // 200.00 and 120.00 gives 30000 - 32000 = -2000, which is a credit of 20.00.
        const qint64 saldo = Centavos(c.total) - somaPlano(linha.numped, plano, db);
        if (saldo > 0)
            throw RecusaCaixa(QStringLiteral("Por favor informe o resto das parcelas."));
        if (saldo < 0) {
            if (!geraCredito)
                throw RecusaCaixa(QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido."));
            gravaCredito(linha.numped, linha.codcli, double(-saldo) / 100.0, db);
        }
        const int caixa = Session::CodCaixa.toInt();
        const QList<qint64> chaves = chavesDoPlano(plano);
        // The order must follow the placeholders of SqlLinhasDoPlano, with the rate and the till
        // each bound twice and the plan keys last. A change to that SQL has to be matched here.
        QVariantList valores{linha.codcli, Session::CodUsuario.toInt(), Session::NomeUsuario, c.percentual, c.percentual,
                             linha.codvendedor, caixa, caixa, linha.numped};
        valores << Db::values(chaves);
        Db::exec(SqlLinhasDoPlano(int(chaves.size())), valores, db);
        // The lines are named by their order because the keys of the new instalments are not
        // collected here, unlike in ConcluiTroca.
        MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::Receber, QStringLiteral("numped = ?"), {linha.numped}, db);
        QVariantList v{linha.numped};
        v << Db::values(codrecs);
        // Every order of the set is marked with the order whose instalments
        // now hold its money (its own pending total is gone): billing is
        // never reopened for it. A pre-sale also becomes an external sale.
        Db::exec(QStringLiteral("UPDATE pedido SET tipopedido = IF(tipopedido = 'P', 'E', tipopedido), NumPedOrig = ?"
                                " WHERE numped IN (SELECT numped FROM contasreceber WHERE codrec IN (%1))")
                     .arg(em),
                 v, db);
        // The answer is kept and returned at the end, because both deletions below have to run
        // whether or not a Borderô kind exists.
        const bool bordero = BorderoVoltaAoPendente(linha.codcli, db);
        apagaPlano(linha.numped, plano, db);
        // Deleted last: the UPDATE of pedido above finds the orders of the set through these very
        // lines.
        const QString pendentes = QStringLiteral("codrec IN (%1) AND parcela = '0'").arg(em);
        MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Receber, pendentes, Db::values(codrecs), db);
        return bordero;
    });
}

// Asks only that a title be billed, so parcela and acertado play no part here. A key not found is
// left out, and `codrecs` holds just the titles read.
TitulosTroca LeTitulosTroca(const QList<qint64> &codrecs, QSqlDatabase db)
{
    TitulosTroca t;
    if (codrecs.isEmpty())
        return t;
    qint64 total = 0;
    double comissao = 0;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT r.codrec, r.vlliq, IFNULL(r.VLCOMISSAO, 0),"
                                                       " IFNULL(r.NumPedOrig, 0), r.codcli FROM contasreceber r"
                                                       " JOIN cadcliente c ON c.codcli = r.codcli"
                                                       " WHERE r.dtfaturamento IS NOT NULL AND r.codrec IN (%1)"
                                                       " ORDER BY r.codrec")
                                            .arg(Db::placeholders(codrecs.size())),
                                        Db::values(codrecs), db)) {
        t.codrecs << r.value(0).toLongLong();
        t.lidos << LidoNaTela::Valor{r.value(0).toLongLong(), Centavos(r.value(1).toDouble()), r.value(4).toLongLong()};
        total += Centavos(r.value(1).toDouble());
        comissao += r.value(2).toDouble();
        // Overwritten on each turn, so the title with the highest codrec decides.
        t.numPedOrig = r.value(3).toLongLong();
    }
    t.total = double(total) / 100.0;
    t.percentual = total == 0 ? 0 : comissao * 100.0 / t.total;
    return t;
}

void ConcluiTroca(const LinhaPendente &linha, const QString &historico, const TitulosTroca &lidos,
                  const PlanoParcelas &dialogo, QSqlDatabase db)
{
    const LinhasDoPlano &planoMostrado = dialogo.mostradas();
    const QList<qint64> &codrecs = lidos.codrecs;
    if (codrecs.isEmpty())
        return;
    const QString em = Db::placeholders(codrecs.size());
    // Read ahead of the transaction for the same reason as the orders in ConcluiConciliacao:
    // inside it, reads come after the locks.
    const ParametrosTill p = LeParametrosTill(db);
    Db::emTransacao(db, [&] {
        // A plan whose hold ended is not concluded from here.
        dialogo.confirmaPosse(db);
        // The titles as the plan was made for them, read once under lock: one
        // settled, deleted, moved to another customer or changed meanwhile is
        // not replaced.
        const QList<QSqlRecord> linhas = travaComoLidas(lidos.lidos, QStringLiteral("título"), db);
        const SomaLinhas titulos = soma(linhas);
        // The order the new instalments name, from the last title (in key order).
        const qint64 numPedOrig = linhas.isEmpty() ? 0 : linhas.last().value(QStringLiteral("numpedorig")).toLongLong();
        const qint64 saldo = Centavos(titulos.total) - somaPlano(linha.numped, planoMostrado, db);
        if (saldo > 0)
            throw RecusaCaixa(QStringLiteral("Por favor informe o resto das parcelas."));
        // A surplus needs no flag here, unlike in ConcluiConciliacao: it becomes credit whenever
        // there is one.
        if (saldo < 0)
            gravaCredito(linha.numped, linha.codcli, double(-saldo) / 100.0, db);
        // The new order is bound first, for PedidoComiss, then the keys. In the same UPDATE an
        // order 12 with no NumPedOrig takes 12, its own number, while one that already names 9
        // keeps 9.
        QVariantList v{linha.numped};
        v << Db::values(codrecs);
        // The titles' orders: their money moves to the new lines, so each
        // keeps the mark of a planned order (billing is never reopened for it).
        Db::exec(QStringLiteral("UPDATE pedido SET PedidoComiss = ?,"
                                " NumPedOrig = IF(IFNULL(NumPedOrig, 0) = 0, numped, NumPedOrig) WHERE numped IN"
                                " (SELECT numped FROM contasreceber WHERE codrec IN (%1))")
                     .arg(em),
                 v, db);
        // Read again for the columns the instalments need and for the kind's type. The LEFT JOIN
        // keeps a row whose kind was deleted, as losing it would lose money already counted. An
        // empty plan, possible only when the titles' total is not above zero, gives IN (NULL),
        // which matches no row.
        const QList<QSqlRecord> plano = Db::rows(
            QStringLiteral("SELECT f.valor, f.dtvencimento, f.txadministrativa, f.codmoeda, f.documento, f.autorizacao,"
                           " f.NumCheque, f.NumBanco, m.tipo FROM cadformapag f LEFT JOIN cadmoeda m ON m.codmoeda = f.codmoeda"
                           " WHERE f.numped = ? AND f.tipo = 1 AND f.codforma IN (%1) ORDER BY f.dtvencimento, f.codforma")
                .arg(planoMostrado.isEmpty() ? QStringLiteral("NULL") : Db::placeholders(planoMostrado.size())),
            QVariantList{linha.numped} + Db::values(chavesDoPlano(planoMostrado)), db);
        const QString hist = RemoveAcentos(historico);
        // Today comes from the database, so that the comparison with the due date agrees with the
        // CURRENT_DATE the INSERT writes.
        const QDate hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE"), {}, db).toDate();
        int n = 0;
        QList<qint64> novos;
        for (const QSqlRecord &r : plano) {
            // Numbering starts at 1 in due-date order; '0' would make the line look like a pending
            // total.
            ++n;
            const double valor = r.value(0).toDouble();
            const QDate venc = r.value(1).toDate();
            // The values are bound in column order. The kind goes in twice, as moeda and as
            // moedaorig, and the commission is worked out by the database: 150.00 at a rate of 2
            // gives 150 x 2 / 100 = 3.00. StatusCH is CA for a row due today or earlier and CP for
            // a later one.
            const QSqlQuery q = Db::exec(
                QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                               " dtvencimento, txadministrativa, moeda, lote, codusur, nomeusur, moedaorig, numerodocumento,"
                               " autorizacao, NumCheque, NumBanco, cxencerrado, StatusCH, historico, VLCOMISSAO, PERCCOMISS,"
                               " CodVendedor, NumPedOrig) VALUES (?, ?, ?, ?, CURRENT_DATE, 'S', ?, ?, ?, '0', ?, ?, ?, ?, ?,"
                               " ?, ?, CURRENT_DATE, ?, ?, ? * ? / 100, ?, ?, ?)"),
                {linha.numped, linha.codcli, QString::number(n), valor, venc, r.value(2), r.value(3),
                 Session::CodUsuario.toInt(), Session::NomeUsuario, r.value(3).toString(), r.value(4), r.value(5), r.value(6),
                 r.value(7).toString(), venc <= hoje ? QStringLiteral("CA") : QStringLiteral("CP"), hist, valor,
                 titulos.percentual, titulos.percentual, linha.codvendedor, numPedOrig},
                db);
            const qint64 codrec = q.lastInsertId().toLongLong();
            novos << codrec;
            LancaPortador(codrec, TextoPortador(QStringLiteral("Troca de numerários dia ")), db);
            // Cash is in hand, so its title is settled in the same transaction, with the session's
            // till given both as till and as bank. A row whose kind was deleted has an empty type
            // and stays open.
            if (r.value(8).toString().trimmed() == QLatin1String("D")) {
                BaixaTitulo b;
                b.codrec = codrec;
                b.moeda = r.value(3).toInt();
                b.codcaixa = Session::CodCaixa.toInt();
                b.codbanco = b.codcaixa;
                b.codconta = p.contavendamerc;
                b.codusurbaixa = Session::CodUsuario.toInt();
                BaixaTituloAberto(b, db);
            }
        }
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, novos, db);
        apagaPlano(linha.numped, planoMostrado, db);
        // The replaced titles go last, since the UPDATE of pedido reached their orders through
        // them.
        MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Receber, QStringLiteral("codrec IN (%1)").arg(em),
                               Db::values(codrecs), db);
    });
}
