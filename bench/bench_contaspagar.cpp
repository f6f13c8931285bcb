// The payable lists over 500,000 titles of 5,000 suppliers, a quarter of
// them open: the settlement screen's "Mostrar Todos" (its first page of open
// titles by due date, with the count), the entry screen opened (it lists the
// open titles at once), and each keystroke of the settlement screen's
// supplier filter, timed from the key to the page read, also the naive way
// (always by supplier) for the ratio. Prints medians and
// 95th percentiles (targets: first rows under 100 ms, a keystroke under
// 50 ms) and exits 2 when a median misses. Needs a private server: see
// bench/README.md.

#include "bench/medidas.h"
#include "payables/tfrmbaixadetituloapagar.h"
#include "payables/tfrmcadastrocontasapagar.h"
#include "platform/db.h"
#include "platform/system.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextStream>

namespace {

const QString kSchema = QStringLiteral("bench_contaspagar");
constexpr int kTitulos = 500000;
constexpr int kFornecedores = 5000;
constexpr int kRodadas = 15;
constexpr double kMetaLista = 100.0;
constexpr double kMetaTecla = 50.0;

struct Medida
{
    double mediana;
    double p95;
};

Medida mede(const std::vector<double> &t)
{
    return {Medidas::percentil(t, 0.5), Medidas::percentil(t, 0.95)};
}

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
        Session::CodCaixa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, fantasia)"
                                " SELECT seq, CONCAT(ELT(1 + seq % 5, 'ACME ', 'BETA ', 'CASA ', 'DISTRIB ', 'EMPORIO '),"
                                " seq), CONCAT('F', seq) FROM seq_1_to_%1")
                     .arg(kFornecedores));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (40, 'FORNECEDORES')"));
        // Five years of titles; the last quarter still open.
        Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, historico, dtlancamento, dtvencimento,"
                                " dtpagamento, valor, vlpago, quitado, tipo)"
                                " SELECT 1 + seq % %2, 40, CONCAT('NOTA ', seq), CURRENT_DATE - INTERVAL (seq % 1825) DAY,"
                                " CURRENT_DATE - INTERVAL (seq % 1825) DAY + INTERVAL 30 DAY,"
                                " IF(seq % 4 = 0, NULL, CURRENT_DATE), 10 + seq % 5000,"
                                " IF(seq % 4 = 0, NULL, 10 + seq % 5000), IF(seq % 4 = 0, NULL, 'S'), 'A'"
                                " FROM seq_1_to_%1")
                     .arg(kTitulos)
                     .arg(kFornecedores));
        Db::exec(QStringLiteral("ANALYZE TABLE contaspagar, cadfornec"));

        const QString cargaInicio = Medidas::carga();
        std::vector<double> lista, entrada, teclas, teclasUmaVia;
        int abertos = 0;
        for (int i = 0; i < kRodadas; ++i) {
            TfrmBaixaDeTituloAPagar f;
            f.show();
            QTableView *grade = f.lista()->DBGrid1;
            QElapsedTimer t;
            t.start();
            f.btnMostrarTodos->click();
            grade->viewport()->repaint();
            lista.push_back(Medidas::ms(t));
            abertos = f.lista()->totalCount();
            // A supplier's name typed one key at a time.
            for (const QChar c : QStringLiteral("DISTRIB 1234")) {
                QElapsedTimer k;
                k.start();
                QTest::keyClicks(f.edtFornecedor, QString(c));
                grade->viewport()->repaint();
                teclas.push_back(Medidas::ms(k));
            }
            // The naive way: the one read by supplier whatever was typed.
            f.edtFornecedor->clear();
            f.lista()->setTableChoice({}, {});
            f.lista()->setTable(QStringLiteral("vw_contaspagar_aberto"), QStringLiteral("coddebito"));
            for (const QChar c : QStringLiteral("DISTRIB 1234")) {
                QElapsedTimer k;
                k.start();
                QTest::keyClicks(f.edtFornecedor, QString(c));
                grade->viewport()->repaint();
                teclasUmaVia.push_back(Medidas::ms(k));
            }
            QElapsedTimer e;
            e.start();
            TfrmCadastroContasAPagar c;
            c.show();
            c.repaint();
            entrada.push_back(Medidas::ms(e));
        }
        const Medida l = mede(lista), e = mede(entrada), k = mede(teclas), u = mede(teclasUmaVia);
        out << QStringLiteral("Títulos a pagar: %1 (%2 em aberto) de %3 fornecedores\n")
                   .arg(kTitulos)
                   .arg(abertos)
                   .arg(kFornecedores);
        out << QStringLiteral("  Baixa, \"Mostrar Todos\": mediana %1 ms, p95 %2 ms (meta < %3 ms)\n")
                   .arg(l.mediana, 0, 'f', 1)
                   .arg(l.p95, 0, 'f', 1)
                   .arg(kMetaLista, 0, 'f', 0);
        out << QStringLiteral("  Contas a Pagar aberta: mediana %1 ms, p95 %2 ms (meta < %3 ms)\n")
                   .arg(e.mediana, 0, 'f', 1)
                   .arg(e.p95, 0, 'f', 1)
                   .arg(kMetaLista, 0, 'f', 0);
        out << QStringLiteral("  Tecla no filtro do fornecedor (%1 teclas): mediana %2 ms, p95 %3 ms (meta < %4 ms)\n")
                   .arg(teclas.size())
                   .arg(k.mediana, 0, 'f', 1)
                   .arg(k.p95, 0, 'f', 1)
                   .arg(kMetaTecla, 0, 'f', 0);
        out << QStringLiteral("  A mesma tecla lida sempre por fornecedor: mediana %1 ms, p95 %2 ms (%3x a mediana)\n")
                   .arg(u.mediana, 0, 'f', 1)
                   .arg(u.p95, 0, 'f', 1)
                   .arg(u.mediana / std::max(k.mediana, 0.001), 0, 'f', 1);
        out << QStringLiteral("  carga da máquina (1, 5, 15 min): %1 no início das medidas, %2 no fim\n")
                   .arg(cargaInicio, Medidas::carga());
        out.flush();
        return l.mediana < kMetaLista && e.mediana < kMetaLista && k.mediana < kMetaTecla ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
