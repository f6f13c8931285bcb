// Opening the order consultation over 200,000 orders with its default
// filter (the last ten days, every kind that counts): the screen is created
// and shown 20 times, each time reading its first page of rows and the
// count and total of the period, to the grid painted. Then customers' names
// are typed into its filter one key at a time, each key timed to the grid
// painted. Prints the medians and 95th percentiles beside the machine's
// load (target: each median under 100 ms). Needs a private server: see
// bench/README.md.

#include "bench/medidas.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/system.h"
#include "sales/tfrmconsultapedidos.h"
#include "shell/gradelista.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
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
    Medidas::comoOPrograma();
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

        RecordingDialogs dialogos;

        const QString cargaInicio = Medidas::carga();
        std::vector<double> aberturas;
        int linhas = 0, total = 0;
        for (int i = 0; i < kAberturas; ++i) {
            QElapsedTimer t;
            t.start();
            TfrmConsultaPedidos f;
            f.show();
            f.DBGrid1->viewport()->repaint();
            aberturas.push_back(Medidas::ms(t));
            linhas = f.DBGrid1->quantidade();
            total = f.quantidadeTotal();
        }

        // Customers' names typed into the filter, a key at a time: each key
        // reads the first page and the count and total of what it leaves.
        std::vector<double> teclas;
        {
            TfrmConsultaPedidos f;
            f.show();
            for (const QString &nome : {QStringLiteral("CLIENTE 1234"), QStringLiteral("CLIENTE 567"),
                                        QStringLiteral("CLIENTE 1999"), QStringLiteral("CLIENTE 80")}) {
                f.Edit1->clear();
                for (const QChar c : nome) {
                    QElapsedTimer t;
                    t.start();
                    QTest::keyClick(f.Edit1, c.toLatin1());
                    f.DBGrid1->viewport()->repaint();
                    teclas.push_back(Medidas::ms(t));
                }
            }
        }
        const double medAbertura = Medidas::percentil(aberturas, 0.5);
        const double medTecla = Medidas::percentil(teclas, 0.5);
        out << QStringLiteral("Consulta de Pedidos sobre %1 pedidos (filtro padrão: %2 pedidos, %3 na primeira página)\n")
                   .arg(kPedidos)
                   .arg(total)
                   .arg(linhas);
        out << QStringLiteral("  aberturas (até a grade pintada): %1 (meta: mediana < %2 ms)\n")
                   .arg(Medidas::resumo(aberturas))
                   .arg(kMetaMs, 0, 'f', 0);
        out << QStringLiteral("  teclas no filtro do cliente (até a grade pintada): %1 (meta: mediana < %2 ms)\n")
                   .arg(Medidas::resumo(teclas))
                   .arg(kMetaMs, 0, 'f', 0);
        out << QStringLiteral("  carga da máquina (1, 5, 15 min): %1 no início das medidas, %2 no fim\n")
                   .arg(cargaInicio, Medidas::carga());
        out.flush();
        return medAbertura < kMetaMs && medTecla < kMetaMs ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
