// The delinquency report over 200,000 receivable titles, written to PDF:
// the program's one set-based statement (every overdue title, oldest first)
// against one statement per customer, as a report that walks the customer
// list would do. Prints both times, their ratio and the process's peak
// memory after the PDF; nothing is judged. Needs a private server: see
// bench/README.md.

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/like.h"
#include "platform/system.h"
#include "shell/session.h"
#include "tests/common/testdb.h"
#include "till/relinadimplencia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

const QString kSchema = QStringLiteral("bench_inadimplencia");
constexpr int kTitulos = 200000;
constexpr int kClientes = 20000;

double picoMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024.0;   // Linux reports kilobytes
}

// The same list read customer by customer: one statement each.
int PorCliente(const QDate &hoje, double &total)
{
    QList<QSqlRecord> titulos;
    const QDate limite = Inadimplencia::Limite(hoje);
    for (const QSqlRecord &c : Db::rows(QStringLiteral("SELECT codcli FROM cadcliente ORDER BY codcli")))
        titulos << Db::rows(QStringLiteral("SELECT c.codcli, cl.cliente, c.numped, c.parcela, c.dtfaturamento,"
                                           " c.dtvencimento, c.vlliq, DATEDIFF(?, c.dtvencimento) AS dias"
                                           " FROM contasreceber c JOIN cadcliente cl ON cl.codcli = c.codcli"
                                           " WHERE c.codcli = ? AND c.dtquitacao IS NULL AND c.dtvencimento < ?"),
                            {hoje, c.value(0), limite});
    std::stable_sort(titulos.begin(), titulos.end(), [](const QSqlRecord &a, const QSqlRecord &b) {
        return a.value(QStringLiteral("dtvencimento")).toDate() < b.value(QStringLiteral("dtvencimento")).toDate();
    });
    total = 0;
    for (const QSqlRecord &t : titulos)
        total += t.value(QStringLiteral("vlliq")).toDouble();
    return int(titulos.size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConfiguraLocalidade();
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("BENCH");
        const QDate hoje = Clock::today();
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf) SELECT seq, CONCAT('CLIENTE ', seq), 'CE'"
                                " FROM seq_1_to_%1")
                     .arg(kClientes));
        // Two years of titles; about a third of them still open, most of those overdue.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                " dtquitacao, moeda, moedaorig)"
                                " SELECT 1 + seq % %2, seq, 1 + seq % 6, 10 + seq % 990, ? - INTERVAL (30 + seq % 730) DAY,"
                                " ? - INTERVAL (seq % 730) DAY, IF(seq % 3 = 0, NULL, ? - INTERVAL (seq % 700) DAY), 1, 1"
                                " FROM seq_1_to_%1")
                     .arg(kTitulos)
                     .arg(kClientes),
                 {hoje, hoje, hoje});
        Db::exec(QStringLiteral("ANALYZE TABLE contasreceber, cadcliente"));

        QTemporaryDir dir;
        QElapsedTimer t;
        t.start();
        double totalPorCliente = 0;
        const int linhasPorCliente = PorCliente(hoje, totalPorCliente);
        const double msPorCliente = t.nsecsElapsed() / 1e6;

        t.restart();
        const Inadimplencia::Lista lista = Inadimplencia::Pesquisa(QString(), hoje);
        const double msConsulta = t.nsecsElapsed() / 1e6;
        const QString pdf = dir.filePath(QStringLiteral("inadimplencia.pdf"));
        const GraphicReport relatorio = Inadimplencia::Relatorio(lista);
        const bool gravou = relatorio.savePdf(pdf);
        const double msTotal = t.nsecsElapsed() / 1e6;

        out << QStringLiteral("Relação de Inadimplência sobre %1 títulos de %2 clientes: %3 títulos em atraso, total %4\n")
                   .arg(kTitulos)
                   .arg(kClientes)
                   .arg(lista.titulos.size())
                   .arg(lista.total, 0, 'f', 2);
        out << QStringLiteral("  um comando: consulta %1 ms; com o PDF (%2 páginas, %3 KB) %4 ms\n")
                   .arg(msConsulta, 0, 'f', 1)
                   .arg(relatorio.pageCount())
                   .arg(gravou ? QFileInfo(pdf).size() / 1024 : -1)
                   .arg(msTotal, 0, 'f', 1);
        out << QStringLiteral("  um comando por cliente: consulta %1 ms (%2 títulos, total %3)\n")
                   .arg(msPorCliente, 0, 'f', 1)
                   .arg(linhasPorCliente)
                   .arg(totalPorCliente, 0, 'f', 2);
        out << QStringLiteral("  razão por cliente / um comando (consulta): %1\n")
                   .arg(msConsulta > 0 ? msPorCliente / msConsulta : 0, 0, 'f', 1);
        // What the user waits for: the same PDF follows either way.
        const double msPdf = msTotal - msConsulta;
        out << QStringLiteral("  de ponta a ponta (consulta e PDF): %1 ms contra %2 ms, razão %3\n")
                   .arg(msTotal, 0, 'f', 1)
                   .arg(msPorCliente + msPdf, 0, 'f', 1)
                   .arg(msTotal > 0 ? (msPorCliente + msPdf) / msTotal : 0, 0, 'f', 1);
        out << QStringLiteral("  pico de memória do processo: %1 MB\n").arg(picoMb(), 0, 'f', 1);
        out.flush();
        return gravou ? 0 : 1;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
