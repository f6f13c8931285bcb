// Rebuilding the physical stock of 100,000 products from 1,000,000 movement
// rows (entry-note lines, order lines and applied count lines): the
// program's rebuild (a few set-based statements in one transaction) against
// the same rebuild as one statement and one commit per product and movement
// group. Both must leave the same stock; prints both times, the statements
// each sent and the ratio of one run. Needs a private server: see
// bench/README.md.

#include "platform/db.h"
#include "platform/system.h"
#include "stock/recalculo.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

const QString kSchema = QStringLiteral("bench_recalculo");
constexpr int kProdutos = 100000;
constexpr int kEntradas = 300000;    // entry-note lines
constexpr int kVendas = 600000;      // order lines
constexpr int kContagem = 100000;    // lines of applied physical counts
constexpr double kMetaRazao = 50.0;

qlonglong enviados()
{
    return Db::scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                                     " WHERE VARIABLE_NAME = 'QUESTIONS'"))
        .toLongLong();
}

// The rebuild as it used to run: every product to 0, then one update a
// product per source, each committed on its own.
void recalculaProdutoAProduto()
{
    Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 0"));
    const auto soma = [](const QString &sql, const QString &sinal) {
        QSqlQuery q = Db::exec(sql);
        QSqlQuery u(Db::main());
        u.prepare(QStringLiteral("UPDATE cadprod SET qtestoque = qtestoque %1 ? WHERE codprod = ?").arg(sinal));
        while (q.next()) {
            u.addBindValue(q.value(1));
            u.addBindValue(q.value(0));
            if (!u.exec())
                throw Db::Error(QStringLiteral("falhou"));
        }
    };
    soma(QStringLiteral("SELECT i.codprod, IFNULL(SUM(i.qtent), 0) FROM nfentradas n, nfentradasitens i"
                        " WHERE n.numtransent = i.numtransent AND n.tipo IN ('B', 'AB') AND n.dtatualizacao IS NOT NULL"
                        " GROUP BY i.codprod"),
         QStringLiteral("+"));
    // The lines that took their stock at the line ('PN' row naming them).
    soma(QStringLiteral("SELECT i.codprod, IFNULL(SUM(i.qt), 0) FROM pedidoitens i"
                        " WHERE i.coditem IN (SELECT coditem FROM extratoitens WHERE tipo = 'PN') GROUP BY i.codprod"),
         QStringLiteral("-"));
    soma(QStringLiteral("SELECT i.codprod, IFNULL(i.qt - i.qtantestoque, 0) FROM itensinventario i, cadinventario c"
                        " WHERE c.codinvent = i.codinvent AND c.atualizado = 'S'"),
         QStringLiteral("+"));
}

QString somaDoEstoque()
{
    const QSqlRecord r = *Db::first(QStringLiteral("SELECT COUNT(*), SUM(qtestoque), SUM(qtestoque * codprod) FROM cadprod"));
    return QStringLiteral("%1/%2/%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConfiguraLocalidade();
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        // The data at a tenth of its size, then whole: how the rebuild grows.
        const auto carrega = [](int d) {
            for (const char *t : {"cadprod", "nfentradas", "nfentradasitens", "pedido", "pedidoitens", "extratoitens",
                                  "cadinventario", "itensinventario"})
                Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
            Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque)"
                                    " SELECT seq, CONCAT('PRODUTO ', seq), 'S', 0 FROM seq_1_to_%1")
                         .arg(kProdutos / d));
            // Entry notes of kinds B and AB count once posted; A does not.
            Db::exec(QStringLiteral("INSERT INTO nfentradas (numtransent, tipo, numnota, dtentrada, dtatualizacao)"
                                    " SELECT seq, ELT(1 + seq % 3, 'A', 'B', 'AB'), seq, CURRENT_DATE,"
                                    " IF(seq % 7 = 0, NULL, CURRENT_DATE) FROM seq_1_to_%1").arg(30000 / d));
            Db::exec(QStringLiteral("INSERT INTO nfentradasitens (numtransent, codprod, qtent)"
                                    " SELECT 1 + seq % %3, 1 + (seq * 7) % %2, 1 + seq % 5 FROM seq_1_to_%1")
                         .arg(kEntradas / d)
                         .arg(kProdutos / d)
                         .arg(30000 / d));
            // Orders: most in the statistics.
            Db::exec(QStringLiteral("INSERT INTO pedido (numped, Estatistica) SELECT seq, IF(seq % 10 = 0, 'N', 'S')"
                                    " FROM seq_1_to_%1").arg(60000 / d));
            Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt)"
                                    " SELECT 1 + seq % %3, 1 + (seq * 13) % %2, 1 + seq % 3 FROM seq_1_to_%1")
                         .arg(kVendas / d)
                         .arg(kProdutos / d)
                         .arg(60000 / d));
            // Most sale lines took their stock at the line; the others wait for billing.
            Db::exec(QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped, coditem, dtmov)"
                                    " SELECT i.codprod, i.qt, 'PN', i.numped, i.coditem, CURRENT_DATE FROM pedidoitens i"
                                    " JOIN pedido p ON p.numped = i.numped WHERE p.Estatistica = 'S'"));
            Db::exec(QStringLiteral("INSERT INTO cadinventario (codinvent, dtinvent, atualizado, dtatualiza)"
                                    " VALUES (1, CURRENT_DATE, 'S', CURRENT_DATE), (2, CURRENT_DATE, 'N', NULL)"));
            Db::exec(QStringLiteral("INSERT INTO itensinventario (codinvent, codprod, qt, qtantestoque, codfunccont)"
                                    " SELECT 1 + seq % 2, seq, seq % 7, seq % 5, 1 FROM seq_1_to_%1")
                         .arg(kContagem / d));
        };
        carrega(10);
        QElapsedTimer escala;
        escala.start();
        Recalculo::Fisico(Db::main());
        const double msDecimo = escala.nsecsElapsed() / 1e6;
        out << QStringLiteral("Carregando %1 produtos e %2 movimentos...\n").arg(kProdutos).arg(kEntradas + kVendas + kContagem);
        out.flush();
        carrega(1);
        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 0"));
        qlonglong antes = enviados();
        QElapsedTimer t;
        t.start();
        Recalculo::Fisico(Db::main());
        const double msNosso = t.nsecsElapsed() / 1e6;
        const qlonglong stNosso = enviados() - antes - 1;
        const QString resultadoNosso = somaDoEstoque();

        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 0"));
        antes = enviados();
        t.restart();
        recalculaProdutoAProduto();
        const double msAntigo = t.nsecsElapsed() / 1e6;
        const qlonglong stAntigo = enviados() - antes - 1;
        const QString resultadoAntigo = somaDoEstoque();

        const double razao = msAntigo / msNosso;
        out << QStringLiteral("Recalcular o estoque físico de %1 produtos (%2 movimentos)\n")
                   .arg(kProdutos)
                   .arg(kEntradas + kVendas + kContagem);
        out << QStringLiteral("  numa transação, por conjunto: %1 ms, %2 comandos\n").arg(msNosso, 0, 'f', 1).arg(stNosso);
        out << QStringLiteral("  um comando e um commit por produto: %1 ms, %2 comandos\n").arg(msAntigo, 0, 'f', 1).arg(stAntigo);
        out << QStringLiteral("  razão dos tempos: %1x (meta: %2x)\n").arg(razao, 0, 'f', 1).arg(kMetaRazao, 0, 'f', 0);
        out << QStringLiteral("  escala: %1 produtos e %2 movimentos em %3 ms; dez vezes os dados em %4 ms (%5x o tempo)\n")
                   .arg(kProdutos / 10)
                   .arg((kEntradas + kVendas + kContagem) / 10)
                   .arg(msDecimo, 0, 'f', 1)
                   .arg(msNosso, 0, 'f', 1)
                   .arg(msDecimo > 0 ? msNosso / msDecimo : 0, 0, 'f', 1);
        if (resultadoNosso != resultadoAntigo) {
            out << QStringLiteral("  ERRO: os estoques diferem (%1 contra %2)\n").arg(resultadoNosso, resultadoAntigo);
            return 1;
        }
        out.flush();
        return razao >= kMetaRazao ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
