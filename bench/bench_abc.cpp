// The ABC product ranking over 1,000,000 order lines billed in one year
// (20,000 products, 100,000 orders), with two more years of history before
// it: the ranking's one grouped read with each row's share, against the
// naive way, one query per product and the ranking put together in the
// program. Both give the same list (checked). Prints the times, the ratio
// (target at least 20x) and the process's peak memory; exits 2 when the
// ratio misses. Needs a private server: see bench/README.md.
#include "bench/medidas.h"
#include "followup/analises.h"
#include "followup/graficosanalise.h"
#include "followup/tfrmabc.h"
#include "platform/db.h"
#include "tests/common/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>

namespace {

const QString kSchema = QStringLiteral("bench_abc");
constexpr int kProdutos = 20000;
constexpr int kPedidosNoAno = 100000;
constexpr int kLinhasPorPedido = 10;
constexpr int kPedidosHistorico = 50000;
constexpr double kMeta = 20.0;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao) SELECT seq, CONCAT(ELT(1 + seq % 6, 'ANEL ',"
                                " 'BRINCO ', 'COLAR ', 'PULSEIRA ', 'CORRENTE ', 'PINGENTE '), seq) FROM seq_1_to_%1")
                     .arg(kProdutos));
        // Orders 1..100,000 billed in 2025; the ones after them billed in
        // 2023-2024 (history the period leaves out); one in twenty not counted.
        Db::exec(QStringLiteral("INSERT INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, vlliquido, Estatistica)"
                                " SELECT seq, 1 + seq % 3000, 1 + seq % 12,"
                                " IF(seq <= %1, '2025-01-01' + INTERVAL (seq % 365) DAY, '2023-01-01' + INTERVAL (seq % 730) DAY),"
                                " IF(seq <= %1, '2025-01-01' + INTERVAL (seq % 365) DAY, '2023-01-01' + INTERVAL (seq % 730) DAY),"
                                " 100 + seq % 900, IF(seq % 20 = 0, 'N', 'S') FROM seq_1_to_%2")
                     .arg(kPedidosNoAno)
                     .arg(kPedidosNoAno + kPedidosHistorico));
        // Popular products sell more: the product of a line skews to the low codes.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, vlliq, dtpedido)"
                                " SELECT p.numped, 1 + FLOOR(POW(((p.numped * 7919 + l.seq * 104729) % 1000003) / 1000003, 2) * %1),"
                                " 1 + l.seq % 3, 10 + (p.numped + l.seq) % 490, p.dtpedido"
                                " FROM pedido p JOIN seq_1_to_%2 l")
                     .arg(kProdutos)
                     .arg(kLinhasPorPedido));
        Db::exec(QStringLiteral("ANALYZE TABLE pedido, pedidoitens, cadprod"));
        const qint64 linhasNoAno = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens i JOIN pedido d ON d.numped = i.numped"
                                                             " WHERE d.dtfatura BETWEEN '2025-01-01' AND '2025-12-31'"))
                                       .toLongLong();
        const QDate inicio(2025, 1, 1), fim(2025, 12, 31);

        // The ranking's way: one grouped read, shares of the rows read.
        QElapsedTimer t;
        t.start();
        QList<QSqlRecord> ranking = Db::rows(SqlRankingProdutos(true), {inicio, fim, QStringLiteral("%")});
        PreencheParticipacoes(ranking, QStringLiteral("valor"), QStringLiteral("perc"));
        const double msAgrupado = Medidas::ms(t);

        // The naive way: one query per product, then ranked in the program.
        t.restart();
        QList<LinhaRanking> linhas;
        QSqlQuery produtos(Db::main());
        produtos.exec(QStringLiteral("SELECT codprod, descricao FROM cadprod ORDER BY codprod"));
        QSqlQuery soma(Db::main());
        soma.prepare(QStringLiteral("SELECT SUM(i.qt), SUM(i.vlliq) FROM pedidoitens i JOIN pedido d ON d.numped = i.numped"
                                    " WHERE i.codprod = ? AND d.dtfatura BETWEEN ? AND ? AND d.Estatistica = 'S'"));
        while (produtos.next()) {
            soma.bindValue(0, produtos.value(0));
            soma.bindValue(1, inicio);
            soma.bindValue(2, fim);
            soma.exec();
            if (soma.next() && !soma.value(0).isNull())
                linhas << LinhaRanking{produtos.value(0), produtos.value(1).toString(), soma.value(0).toDouble(),
                                       soma.value(1).toDouble()};
        }
        Classifica(linhas, Criterio::Valor);
        const double msIngenuo = Medidas::ms(t);

        // Same list, same shares (equal values may come in either order).
        bool iguais = ranking.size() == linhas.size();
        for (qsizetype i = 0; iguais && i < linhas.size(); ++i)
            iguais = std::abs(ranking[i].value(QStringLiteral("valor")).toDouble() - linhas[i].valor) < 0.005
                && std::abs(ranking[i].value(QStringLiteral("perc")).toDouble() - linhas[i].perc) < 1e-9;

        const double razao = msIngenuo / std::max(msAgrupado, 0.001);
        out << QStringLiteral("ABC de produtos: %1 linhas de pedido no ano (%2 com o histórico), %3 produtos no ranking\n")
                   .arg(linhasNoAno)
                   .arg(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens")).toLongLong())
                   .arg(ranking.size());
        out << QStringLiteral("  leitura agrupada: %1 ms\n").arg(msAgrupado, 0, 'f', 1);
        out << QStringLiteral("  uma consulta por produto: %1 ms\n").arg(msIngenuo, 0, 'f', 1);
        out << QStringLiteral("  razão: %1x (meta >= %2x); listas iguais: %3; pico de memória: %4 MB\n")
                   .arg(razao, 0, 'f', 1)
                   .arg(kMeta, 0, 'f', 0)
                   .arg(iguais ? QStringLiteral("sim") : QStringLiteral("NÃO"))
                   .arg(Medidas::picoMemoriaKb() / 1024);
        out.flush();
        return iguais && razao >= kMeta ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
