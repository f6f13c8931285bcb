// Saving a sales order of 200 lines: the program's save (a few set-based
// statements in one transaction) against the same work done one statement
// and one commit per line. Prints the time and the statements each sent, and
// the ratio of the median times. Needs a private server: see bench/README.md.

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/system.h"
#include "sales/pedidovenda.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <QTextStream>

namespace {

const QString kSchema = QStringLiteral("bench_pedido");
constexpr int kLinhas = 200;
constexpr double kMetaRazao = 10.0;
constexpr int kRodadas = 9;

// Statements the server received on this connection so far.
qlonglong enviados()
{
    return Db::scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                                     " WHERE VARIABLE_NAME = 'QUESTIONS'"))
        .toLongLong();
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

qint64 pedidoDeLinhas(PedidoVenda &pv, const CabecalhoPedido &cab, int linhas)
{
    const qint64 n = pv.Cria(Clock::today(), 150, 0);
    const QList<QSqlRecord> produtos =
        Db::rows(QStringLiteral("SELECT codprod, punit FROM cadprod ORDER BY codprod LIMIT ?"), {linhas});
    for (const QSqlRecord &p : produtos) {
        ItemPedido i;
        i.codprod = p.value(0).toInt();
        i.qt = 1 + i.codprod % 3;
        i.punit = p.value(1).toDouble();
        i.ptabela = i.punit;
        i.vldesc = 5;
        i.vlliq = i.qt * i.punit * 0.95;
        i.vllucro = i.punit / 4;
        pv.InsereItem(n, cab, i, true);
    }
    return n;
}

// The same save as one statement and one commit a line: the header's
// figures one by one and each product's last sale, each statement committed
// on its own.
void gravaLinhaALinha(qint64 numped, const CabecalhoPedido &cab)
{
    const QList<QSqlRecord> linhas =
        Db::rows(QStringLiteral("SELECT codprod FROM pedidoitens WHERE numped = ?"), {numped});
    const TotaisPedido t = PedidoVenda().Totais(numped);
    Db::exec(QStringLiteral("UPDATE pedido SET vltotal = ?, vlliquido = ?, codcli = ?, codfunc = ?, indice = ?,"
                            " VENDABRUTO = 'N', obs1 = ? WHERE numped = ?"),
             {t.totalLiquido, t.totalLiquido, cab.codcli, cab.codfunc, cab.indice, cab.obs1, numped});
    Db::exec(QStringLiteral("UPDATE pedido SET vlliquido = ?, vldesconto = 0 WHERE numped = ?"), {t.totalLiquido, numped});
    for (const QSqlRecord &l : linhas)
        Db::exec(QStringLiteral("UPDATE cadprod SET dtultvenda = CURRENT_DATE WHERE codprod = ?"), {l.value(0)});
    Db::exec(QStringLiteral("UPDATE cadcliente SET dtultvisita = CURRENT_DATE WHERE codcli = ?"), {cab.codcli});
    Db::exec(QStringLiteral("UPDATE pedido SET vlcusto = ? WHERE numped = ?"), {t.vlcusto, numped});
    Db::exec(QStringLiteral("UPDATE pedido SET perlucro = ?, perlucroreal = ?, vlpcustovenda = ?, vlpcustovendareal = ?"
                            " WHERE numped = ?"),
             {t.perlucro, t.perlucroreal, t.vlpcustovenda, t.vlpcustovendareal, numped});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConfiguraLocalidade();
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'CLIENTE BENCH')"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, qtestoque, punit, revenda, cormiudeza)"
                                " SELECT CONCAT('AN', LPAD(seq, 4, '0')), CONCAT('ANEL ', seq), 1000, 10 + seq, 'S',"
                                " IF(seq % 2 = 0, 'M', 'C') FROM seq_1_to_%1")
                     .arg(kLinhas));
        CabecalhoPedido cab;
        cab.codcli = 1;
        cab.indice = 150;
        PedidoVenda pv;
        pv.setUsuario(QStringLiteral("1"), QStringLiteral("BENCH"));

        // Each round saves two fresh orders, one each way, from the same
        // starting point (no product sold yet today), taking turns at going
        // first; the medians of the rounds keep a busy machine's hiccups out.
        // A counter's everyday order of 5 lines, then a large one of 200.
        double razao = 0;
        for (const int linhas : {5, kLinhas}) {
            QList<double> nossos, antigos;
            qlonglong stNosso = 0, stAntigo = 0;
            for (int rodada = 0; rodada < kRodadas; ++rodada) {
                const qint64 nosso = pedidoDeLinhas(pv, cab, linhas);
                const qint64 antigo = pedidoDeLinhas(pv, cab, linhas);
                for (int vez = 0; vez < 2; ++vez) {
                    const bool oNosso = (vez == 0) == (rodada % 2 == 0);
                    Db::exec(QStringLiteral("UPDATE cadprod SET dtultvenda = NULL"));
                    Db::exec(QStringLiteral("UPDATE cadcliente SET dtultvisita = NULL"));
                    const qlonglong antes = enviados();
                    QElapsedTimer t;
                    t.start();
                    if (oNosso)
                        pv.Grava(nosso, cab);
                    else
                        gravaLinhaALinha(antigo, cab);
                    const double ms = t.nsecsElapsed() / 1e6;
                    const qlonglong st = enviados() - antes - 1;   // less the reading of the counter
                    (oNosso ? nossos : antigos) << ms;
                    (oNosso ? stNosso : stAntigo) = st;
                }
            }
            const double msNosso = mediana(nossos);
            const double msAntigo = mediana(antigos);
            razao = msAntigo / msNosso;
            out << QStringLiteral("Gravar um pedido de %1 linhas\n").arg(linhas);
            out << QStringLiteral("  numa transação, por conjunto: %1 ms (mediana de %3), %2 comandos\n").arg(msNosso, 0, 'f', 1).arg(stNosso).arg(kRodadas);
            out << QStringLiteral("  um comando e um commit por linha: %1 ms (mediana de %3), %2 comandos\n").arg(msAntigo, 0, 'f', 1).arg(stAntigo).arg(kRodadas);
            out << QStringLiteral("  razão dos tempos: %1x (meta para %2 linhas: %3x)\n")
                       .arg(razao, 0, 'f', 1)
                       .arg(kLinhas)
                       .arg(kMetaRazao, 0, 'f', 0);
            out.flush();
        }
        out.flush();
        return razao >= kMetaRazao ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
