// Generating 1,000 invoices from billed orders of 10 lines, one at a time as
// a double click on "Geração de Nota Fiscal" makes one: the program's
// generation (one transaction a note, the lines in one statement) against
// the same work done one statement and one commit per row. Prints the time
// and the statements each sent, and the ratio of the times. Needs a private
// server: see bench/README.md.

#include "fiscal/notapedido.h"
#include "platform/db.h"
#include "platform/system.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTextStream>

namespace {

const QString kSchema = QStringLiteral("bench_notas");
constexpr int kNotas = 1000;
constexpr int kLinhas = 10;

// Reads the server's own count of statements for this session. The reading is itself a statement,
// so the difference between two readings includes one reading, and callers take 1 off.
qlonglong enviados()
{
    return Db::scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                                     " WHERE VARIABLE_NAME = 'QUESTIONS'"))
        .toLongLong();
}

// kNotas billed orders of kLinhas lines each, made set-based.
QList<qint64> pedidos(int primeiroCliente)
{
    // The customer alternates with seq: seq 1 goes to primeiroCliente + 1, seq 2 to
    // primeiroCliente, so 1,000 orders split 500 and 500. The space in "% 2" matters, since arg()
    // would take "%2" for a place marker.
    Db::exec(QStringLiteral("INSERT INTO pedido (codcli, dtpedido, dtfatura, Estatistica, status)"
                            " SELECT ? + seq % 2, CURRENT_DATE, CURRENT_DATE, 'S', 'V' FROM seq_1_to_%1")
                 .arg(kNotas),
             {primeiroCliente});
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit)"
                            " SELECT p.numped, p.codcli, s.seq, 1 + s.seq % 3, 2.5 + s.seq FROM pedido p"
                            " JOIN seq_1_to_%1 s WHERE p.numnota IS NULL AND p.emissaonf IS NULL AND p.codcli IN (?, ?)")
                 .arg(kLinhas),
             {primeiroCliente, primeiroCliente + 1});
    QList<qint64> out;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT numped FROM pedido WHERE codcli IN (?, ?) ORDER BY numped"),
                                        {primeiroCliente, primeiroCliente + 1}))
        out << r.value(0).toLongLong();
    return out;
}

// The same note as one statement and one commit per row: each line's stock
// and line row, the totals summed back by number and date, the header, its
// key found again by number, the weights, the lines linked, the order
// stamped and the counters advanced, each committed on its own.
void geraLinhaALinha(qint64 numped)
{
    // The note number and the seal are read here and advanced by the last statement of this
    // function, so two calls must not overlap. The later reads of par go by column position: 3 and
    // 4 are the rates inside and outside the state, 5 and 6 the matching CFOPs.
    const auto par = Db::first(QStringLiteral("SELECT numnota, SeloFiscal, serienf, pericms_interno, pericms_externo,"
                                              " cfop_venda_dentro_estado, cfop_venda_fora_estado FROM cadparametos"
                                              " ORDER BY codempresa LIMIT 1"));
    const auto emp = Db::first(QStringLiteral("SELECT uf, regrecolhimento FROM cadempresa LIMIT 1"));
    const int codcli = Db::scalar(QStringLiteral("SELECT codcli FROM pedido WHERE numped = ?"), {numped}).toInt();
    const auto cli = Db::first(QStringLiteral("SELECT uf, cpf FROM cadcliente WHERE codcli = ?"), {codcli});
    Db::first(QStringLiteral("SELECT numtranssaida FROM nfsaidas WHERE numped = ? AND codcli = ? AND dtcancel IS NULL"),
              {numped, codcli});
    const int n = par->value(0).toInt();
    // A customer in another state than the company's gets the outside rate and CFOP. With the data
    // main loads, customer 3 (PE) gets 17 and 5102, customer 4 (SP) 12 and 6102.
    const bool fora = cli->value(0).toString() != emp->value(0).toString();
    const double r = fora ? par->value(4).toDouble() : par->value(3).toDouble();
    const QString cfop = fora ? par->value(6).toString() : par->value(5).toString();
    // The loop reads these columns by position, from 0 (codprod) to 8 (custocont), so a change to
    // the SELECT list must be carried into the loop.
    const QList<QSqlRecord> linhas = Db::rows(
        QStringLiteral("SELECT i.codprod, i.qt, i.punit, p.und, p.percdebicms, p.percdebpiscofins, p.percofins, p.cst,"
                       " p.custocont FROM cadprod p JOIN pedidoitens i ON i.codprod = p.codprod"
                       " WHERE i.codcli = ? AND i.numped = ?"),
        {codcli, numped});
    for (const QSqlRecord &l : linhas) {
        const double q = l.value(1).toDouble(), p = l.value(2).toDouble();
        Db::exec(QStringLiteral("UPDATE cadprod SET quota = quota - ? WHERE codprod = ?"), {q, l.value(0)});
        // The third argument is true for every line of an outside sale; inside the state it needs
        // a percdebicms above zero, which the loaded data gives to even product codes.
        const ImpostosItem imp = CalculaImpostosItem(q, p, fora || l.value(4).toDouble() > 0, r, l.value(5).toDouble(),
                                                     l.value(6).toDouble());
        // The line goes in without numtranssaida, because the header that gives the key does not
        // exist yet. Until it is linked, the line is found by number, date and customer.
        Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (codcli, codprod, qtsaida, dtsaida, dtemissao, und, qtsaiger,"
                                " numnota, codusur, usuario, aliqicms, bsicms, vlicms, prvenda, serie, cfop, vltotalnf,"
                                " vltotalnfger, VlBasePIS, AliqPIS, VlPIS, AliqCofins, VlBaseCofins, VlCofins, CST,"
                                " CustoContabil) VALUES (?, ?, ?, CURRENT_DATE, CURRENT_DATE, ?, ?, ?, 1, 'BENCH', ?, ?,"
                                " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {codcli, l.value(0), q, l.value(3), q, n, imp.aliqicms, imp.bsicms, imp.vlicms, p, par->value(2), cfop,
                  q * p, q * p, imp.basePis, imp.aliqPis, imp.vlPis, imp.aliqCofins, imp.baseCofins, imp.vlCofins,
                  l.value(7), l.value(8)});
    }
    // Sums the lines just inserted. IFNULL turns the sums of an order without lines into zeros
    // instead of NULLs. For an order made by pedidos() the value is 157.00 and the quantity 20.
    const auto t = Db::first(QStringLiteral("SELECT IFNULL(SUM(bsicms), 0), IFNULL(SUM(qtsaida * prvenda), 0),"
                                            " IFNULL(SUM(vlicms), 0), IFNULL(SUM(VlCofins), 0), IFNULL(SUM(VlPIS), 0),"
                                            " IFNULL(SUM(qtsaida), 0) FROM nfsaidasitens"
                                            " WHERE numnota = ? AND dtemissao = CURRENT_DATE AND codcli = ?"),
                             {n, codcli});
    // The product value is bound twice, as vlprod and as vlnota: with expenses and substitution at
    // zero the two are equal. The quantity summed from the lines becomes QtVolumes.
    Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, codcli, dtemissao, hremissao, tipo, codusur, usuario, baseicms,"
                            " pericms, vlicms, vlprod, vlnota, vldespacessoria, vlsubstituicao, basesubstituicao, serie,"
                            " cfop, numped, vlcofins, VlIPI, vlpis, SeloFiscal, QtVolumes) VALUES (?, ?, CURRENT_DATE,"
                            " CURRENT_TIME, 'A', 1, 'BENCH', ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, 0, ?, ?, ?)"),
             {n, codcli, t->value(0), r, t->value(2), t->value(1), t->value(1), par->value(2), cfop, numped, t->value(3),
              t->value(4), par->value(1), t->value(5)});
    const qint64 chave = Db::scalar(QStringLiteral("SELECT numtranssaida FROM nfsaidas WHERE dtemissao = CURRENT_DATE"
                                                   " AND numnota = ? AND codcli = ?"),
                                    {n, codcli})
                             .toLongLong();
    // Weighs the order's lines by each product's peso: 20 units at 0.1 give 2.0, stored below as
    // both net and gross weight.
    const double peso = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(i.qt * p.peso), 0) FROM cadprod p JOIN pedidoitens i"
                                                  " ON i.codprod = p.codprod WHERE i.numped = ?"),
                                   {numped})
                            .toDouble();
    Db::exec(QStringLiteral("UPDATE nfsaidas SET PesoLiq = ?, PesoBruto = ? WHERE numnota = ? AND numtranssaida = ?"),
             {peso, peso, n, chave});
    // Ties the lines to their header. The comparison at the end of main joins on numtranssaida, so
    // lines left unlinked would drop out of its counts and sums.
    Db::exec(QStringLiteral("UPDATE nfsaidasitens SET numtranssaida = ? WHERE numnota = ? AND codcli = ?"
                            " AND dtemissao = CURRENT_DATE"),
             {chave, n, codcli});
    Db::exec(QStringLiteral("UPDATE pedido SET emissaonf = CURRENT_DATE, numnota = ? WHERE numped = ?"), {n, numped});
    // The next call must find a new number, since the sums, the key and the linking above all
    // search by it.
    Db::exec(QStringLiteral("UPDATE cadparametos SET numnota = numnota + 1, SeloFiscal = SeloFiscal + 1"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConfiguraLocalidade();
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        // The same user code and name that geraLinhaALinha writes as literals.
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("BENCH");
        Db::exec(QStringLiteral("UPDATE cadempresa SET uf = 'PE', regrecolhimento = '1'"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET numnota = 1, SeloFiscal = 1, serienf = '1', pericms_interno = 17,"
                                " pericms_externo = 12, cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102'"));
        // Odd codes are in the company's state and even ones outside it, so each pair of customers
        // gives the same mix of inside and outside sales.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf) VALUES (1, 'CLIENTE PE', 'PE'),"
                                " (2, 'CLIENTE SP', 'SP'), (3, 'OUTRO PE', 'PE'), (4, 'OUTRO SP', 'SP'),"
                                " (5, 'TERCEIRO PE', 'PE'), (6, 'TERCEIRO SP', 'SP')"));
        // Product codes run from 1 to kLinhas to match the codprod values that pedidos() puts on
        // the order lines.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst, percdebicms, percdebpiscofins, percofins,"
                                " custocont, peso, quota, revenda) SELECT seq, CONCAT('PRODUTO ', seq), 'UN', '00',"
                                " IF(seq % 2 = 0, 17, 0), 0.65, 3, 1, 0.1, 100000, 'S' FROM seq_1_to_%1")
                     .arg(kLinhas));
        // Both sets of orders are made before any timing starts, and for separate customers (1 and
        // 2, then 3 and 4), so that each way's notes can be summed apart afterwards.
        const QList<qint64> nossos = pedidos(1);
        const QList<qint64> antigos = pedidos(3);

        QElapsedTimer t;
        qlonglong antes = enviados();
        t.start();
        for (qint64 numped : nossos) {
            // This lookup is inside the timing because geraLinhaALinha makes the same one itself;
            // both ways pay for it.
            const int codcli = Db::scalar(QStringLiteral("SELECT codcli FROM pedido WHERE numped = ?"), {numped}).toInt();
            GeraNotaDoPedido(numped, codcli, true);
        }
        const double msNosso = t.nsecsElapsed() / 1e6;
        // The clock was read first, so this reading of the counter adds no time; the 1 taken off
        // is the reading itself.
        const qlonglong stNosso = enviados() - antes - 1;

        antes = enviados();
        t.restart();
        for (qint64 numped : antigos)
            geraLinhaALinha(numped);
        const double msAntigo = t.nsecsElapsed() / 1e6;
        const qlonglong stAntigo = enviados() - antes - 1;

        // Both ways leave the same notes, lines and fiscal stock.
        const auto resumo = [](int primeiroCliente) {
            // Packs the counts of notes and lines and the rounded sums into one text, so a single
            // comparison covers them all. A complete row-by-row run starts with 1000/10000/157000.
            // Rounding hides tiny differences in the sums, and CONCAT_WS skips NULL sums, so no
            // notes at all gives 0/0.
            return Db::first(QStringLiteral("SELECT CONCAT_WS('/', COUNT(DISTINCT n.numtranssaida), COUNT(*),"
                                            " ROUND(SUM(i.vltotalnf), 2), ROUND(SUM(i.vlicms), 3), ROUND(SUM(i.VlPIS), 3))"
                                            " FROM nfsaidas n JOIN nfsaidasitens i ON i.numtranssaida = n.numtranssaida"
                                            " WHERE n.codcli IN (?, ?)"),
                             {primeiroCliente, primeiroCliente + 1})
                ->value(0)
                .toString();
        };
        const bool iguais = resumo(1) == resumo(3);

        out << QStringLiteral("Gerar %1 notas de pedidos faturados de %2 linhas\n").arg(kNotas).arg(kLinhas);
        out << QStringLiteral("  uma transação por nota: %1 ms, %2 comandos\n").arg(msNosso, 0, 'f', 1).arg(stNosso);
        out << QStringLiteral("  um comando e um commit por linha: %1 ms, %2 comandos\n").arg(msAntigo, 0, 'f', 1).arg(stAntigo);
        // Above 1 the program's way is the faster: 10,000 ms against 500 ms prints 20.0x.
        out << QStringLiteral("  razão dos tempos: %1x (meta: 20x)\n").arg(msAntigo / msNosso, 0, 'f', 1);
        out << QStringLiteral("  as mesmas notas e linhas nos dois modos: %1\n")
                   .arg(iguais ? QStringLiteral("sim") : QStringLiteral("NÃO"));
        out.flush();
        // A completed run returns 0 whatever the ratio or the comparison shows; both are just
        // printed.
        return 0;
    } catch (const Db::Error &e) {
        // A database error at any step ends the run here with code 1. The text still reaches
        // stdout, as the stream flushes when it is destroyed on return.
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
