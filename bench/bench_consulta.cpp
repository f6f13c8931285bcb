// Opening the order consultation over 200,000 orders with its default
// filter (the last ten days, every kind that counts): the screen is created
// 20 times, each time reading its first page of rows and the count and total
// of the period. Prints the median and the 95th percentile (target: the
// median under 100 ms). Needs a private server: see bench/README.md.

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/system.h"
#include "sales/tfrmconsultapedidos.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

namespace {

const QString kSchema = QStringLiteral("bench_consulta");
constexpr int kPedidos = 200000;
constexpr int kAberturas = 20;
constexpr double kMetaMs = 100.0;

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
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, fantasia)"
                                " SELECT seq, CONCAT('CLIENTE ', seq), CONCAT('FANTASIA ', seq) FROM seq_1_to_2000"));
        // Two years of orders, about 270 a day, of every kind and state.
        Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, codcli, status, Estatistica, tipopedido, VENDABRUTO,"
                                " codfunc, vlliquido, dtfatura)"
                                " SELECT CURRENT_DATE - INTERVAL (seq % 730) DAY, 1 + seq % 2000,"
                                " ELT(1 + seq % 3, 'V', 'O', 'S'), IF(seq % 50 = 0, 'N', 'S'),"
                                " ELT(1 + seq % 4, 'I', 'E', 'P', 'V'), IF(seq % 7 = 0, 'S', 'N'), seq % 9,"
                                " 10 + seq % 1000, IF(seq % 2 = 0, CURRENT_DATE, NULL) FROM seq_1_to_%1")
                     .arg(kPedidos));
        Db::exec(QStringLiteral("ANALYZE TABLE pedido, cadcliente"));

        QList<double> tempos;
        int linhas = 0, total = 0;
        for (int i = 0; i < kAberturas; ++i) {
            QElapsedTimer t;
            t.start();
            TfrmConsultaPedidos f;
            tempos << t.nsecsElapsed() / 1e6;
            linhas = f.DBGrid1->quantidade();
            total = f.quantidadeTotal();
        }
        std::sort(tempos.begin(), tempos.end());
        const double mediana = (tempos.at(kAberturas / 2 - 1) + tempos.at(kAberturas / 2)) / 2;
        const double p95 = tempos.at(int(std::ceil(0.95 * kAberturas)) - 1);
        out << QStringLiteral("Consulta de Pedidos sobre %1 pedidos (filtro padrão: %2 pedidos, %3 na primeira página)\n")
                   .arg(kPedidos)
                   .arg(total)
                   .arg(linhas);
        out << QStringLiteral("  %1 aberturas: mediana %2 ms, p95 %3 ms (meta: mediana < %4 ms)\n")
                   .arg(kAberturas)
                   .arg(mediana, 0, 'f', 1)
                   .arg(p95, 0, 'f', 1)
                   .arg(kMetaMs, 0, 'f', 0);
        out.flush();
        return mediana < kMetaMs ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
