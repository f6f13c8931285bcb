// The sales order's two search dialogs as a clerk uses them: "Procura de
// Clientes" over 200,000 customers and "Pesquisa de Produtos" over 1,000,000
// products. Each dialog is opened five times (shown, its first page
// painted); then real names are typed into its search edit one key at a
// time, each key timed to the first page painted, and the edit is cleared
// after each name (timed the same way). Prints medians and 95th percentiles
// beside the machine's load; exits 2 when a key or a clearing misses a
// median of 20 ms or a 95th percentile of 50 ms. Needs a private server: see
// bench/README.md.

#include "bench/cargas.h"
#include "bench/medidas.h"
#include "platform/db.h"
#include "platform/system.h"
#include "sales/tfrmpesquisaprodutoqx.h"
#include "sales/tfrmprocclientevenda.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kSchema = QStringLiteral("bench_pesquisas");
constexpr int kClientes = 200000;
constexpr int kProdutos = 1000000;
constexpr int kNomes = 8;
constexpr int kAberturas = 5;
constexpr double kMetaMedianaMs = 20.0;
constexpr double kMetaP95Ms = 50.0;

using namespace Medidas;

// `kNomes` values of `coluna` from rows spread over the table (a fixed
// stride, so every run types the same ones).
QStringList espalhados(const QString &tabela, const QString &chave, const QString &coluna, int linhas)
{
    QStringList r;
    for (int i = 0; i < kNomes; ++i)
        r << Db::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(coluna, tabela, chave),
                        {1 + (qint64(linhas) * (2 * i + 1)) / (2 * kNomes)})
                 .toString();
    return r;
}

struct Resultado
{
    std::vector<double> aberturas, teclas, limpezas;
    bool meta() const
    {
        for (const auto *v : {&teclas, &limpezas})
            if (percentil(*v, 0.5) >= kMetaMedianaMs || percentil(*v, 0.95) >= kMetaP95Ms)
                return false;
        return true;
    }
};

// Opens the dialog `cria` makes kAberturas times, then types `nomes` into the
// last one opened.
template<typename Dialogo>
Resultado mede(const std::function<Dialogo *()> &cria, const QStringList &nomes)
{
    Resultado r;
    for (int vez = 0; vez < kAberturas; ++vez) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<Dialogo> d(cria());
        d->show();
        d->DBGrid1->viewport()->repaint();
        r.aberturas.push_back(ms(t));
        if (vez < kAberturas - 1)
            continue;
        QApplication::setActiveWindow(d.get());
        if (!QTest::qWaitForWindowExposed(d.get()))
            throw std::runtime_error("the dialog was not shown");
        for (const QString &nome : nomes) {
            for (const QChar c : nome) {
                t.restart();
                QTest::keyClick(d->edtPesquisa, c.toLatin1());
                d->DBGrid1->viewport()->repaint();
                r.teclas.push_back(ms(t));
            }
            t.restart();
            d->edtPesquisa->clear();
            d->DBGrid1->viewport()->repaint();
            r.limpezas.push_back(ms(t));
        }
    }
    return r;
}

void relata(QTextStream &out, const QString &titulo, const Resultado &r)
{
    out << titulo << QStringLiteral(" -> %1\n").arg(r.meta() ? QStringLiteral("OK") : QStringLiteral("ACIMA DA META"));
    out << QStringLiteral("  abrir (até a primeira página pintada): %1\n").arg(resumo(r.aberturas));
    out << QStringLiteral("  teclas: %1\n").arg(resumo(r.teclas));
    out << QStringLiteral("  limpar a pesquisa: %1\n").arg(resumo(r.limpezas));
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Medidas::comoOPrograma();
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        RecordingDialogs dialogos;
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("BENCH");
        Cargas::clientes(kClientes);
        // Products by kind, model and number, so that prefixes are shared as
        // in a shop; a few deleted, raw materials and unfinished ones among them.
        for (int de = 1; de <= kProdutos; de += 200000)
            Db::exec(QStringLiteral(
                "INSERT INTO cadprod (codprod, descricao, Referencia, revenda, materiaprima, Excluido, qtestoque, punit)"
                " SELECT seq, CONCAT(ELT(1 + seq % 12, 'ANEL', 'BRINCO', 'CORRENTE', 'PULSEIRA', 'GARGANTILHA',"
                " 'PINGENTE', 'TORNOZELEIRA', 'ALIANCA', 'BRACELETE', 'COLAR', 'PIERCING', 'TERCO'), ' ',"
                " ELT(1 + (seq DIV 12) % 10, 'SOLITARIO', 'ARGOLA', 'CORACAO', 'LISA', 'CRAVEJADA', 'TRANCADA',"
                " 'ESTRELA', 'INFINITO', 'DELICADA', 'GROSSA'), ' ', seq), CONCAT('R', seq), IF(seq % 9 = 0, 'N', 'S'),"
                " ELT(1 + seq % 20, 'S', 'I', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N',"
                " 'N', 'N', 'N'), IF(seq % 50 = 0, 'S', 'N'), CAST(seq % 40 AS SIGNED) - 3, 10 + seq % 9000 + (seq % 100) / 100"
                " FROM seq_%1_to_%2")
                         .arg(de)
                         .arg(std::min(kProdutos, de + 199999)));
        Db::exec(QStringLiteral("ANALYZE TABLE cadcliente, cadprod"));
        const QStringList clientes =
            espalhados(QStringLiteral("cadcliente"), QStringLiteral("codcli"), QStringLiteral("cliente"), kClientes);
        const QStringList produtos =
            espalhados(QStringLiteral("cadprod"), QStringLiteral("codprod"), QStringLiteral("descricao"), kProdutos);

        const QString cargaInicio = carga();
        const Resultado c = mede<TfrmProcClienteVenda>([] { return new TfrmProcClienteVenda; }, clientes);
        const Resultado p = mede<TfrmPesquisaProdutoQX>([] { return new TfrmPesquisaProdutoQX; }, produtos);
        relata(out,
               QStringLiteral("Procura de Clientes, %1 clientes, %2 nomes (meta: mediana abaixo de %3 ms, p95 abaixo de %4 ms)")
                   .arg(kClientes)
                   .arg(kNomes)
                   .arg(kMetaMedianaMs, 0, 'f', 0)
                   .arg(kMetaP95Ms, 0, 'f', 0),
               c);
        relata(out,
               QStringLiteral("Pesquisa de Produtos, %1 produtos, %2 descrições (meta: a mesma)").arg(kProdutos).arg(kNomes),
               p);
        out << QStringLiteral("carga da máquina (1, 5, 15 min): %1 no início das medidas, %2 no fim; pico de memória: %3 MB\n")
                   .arg(cargaInicio, carga())
                   .arg(picoMemoriaKb() / 1024);
        out.flush();
        Db::exec(QStringLiteral("DROP DATABASE ") + kSchema);
        return c.meta() && p.meta() ? 0 : 2;
    } catch (const Db::Error &e) {
        QTextStream(stderr) << "bench_pesquisas: " << e.message() << "\n";
        return 1;
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_pesquisas: " << e.what() << "\n";
        return 1;
    }
}
