// "Recebimento de Títulos em Aberto" over 200,000 receivable titles of
// 20,000 customers (a third of them open): the opening of the screen and
// every keystroke of customers' names, each timed from the key to the first
// page painted, and the count taken once the typing pauses; against the
// same searches reading every matching open title at once. Prints medians,
// 95th percentiles, the machine's load and the process's peak memory;
// exits 2 when the key's median misses 50 ms. Needs a private server: see
// bench/README.md.

#include "bench/cargas.h"
#include "bench/medidas.h"
#include "platform/db.h"
#include "platform/like.h"
#include "platform/system.h"
#include "shell/gradelista.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "till/quitacao.h"
#include "till/tfrmrecebimentocaixa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTextStream>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

const QString kSchema = QStringLiteral("bench_recebimento");
// The generator spreads these titles evenly: 200,000 over 20,000 customers gives each code ten
// titles, and since every third seq stays unpaid, 66,666 titles are open.
constexpr int kTitulos = 200000;
constexpr int kClientes = 20000;
constexpr int kNomes = 8;
// Compared with the median of the paged screen's keystrokes only; the opening, count and literal
// times are printed but never decide the exit code.
constexpr double kMetaTeclaMs = 50.0;

using namespace Medidas;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Medidas::comoOPrograma();
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        RecordingDialogs dialogos;
        // The session's user and till are filled in before the first screen is constructed, as a
        // login would have done.
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("BENCH");
        Session::CodCaixa = QStringLiteral("1");
        Cargas::clientes(kClientes);
        const QDate hoje = QDate::currentDate();
        // For seq = 7 this gives customer 8, instalment 2, value 17, billed 37 days ago, due in 53
        // days and paid 7 days ago; seq = 9 divides by 3, so its dtquitacao is NULL and the title
        // is open. The due date always falls 90 days after billing. The date is bound three times
        // from one variable, so a run crossing midnight cannot mix two days.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                " dtquitacao, moeda, moedaorig, acertado)"
                                " SELECT 1 + seq % %2, seq, 1 + seq % 6, 10 + seq % 990, ? - INTERVAL (30 + seq % 730) DAY,"
                                " ? - INTERVAL (seq % 730) DAY + INTERVAL 60 DAY,"
                                " IF(seq % 3 = 0, NULL, ? - INTERVAL (seq % 700) DAY), 1, 1, 'S'"
                                " FROM seq_1_to_%1")
                     .arg(kTitulos)
                     .arg(kClientes),
                 {hoje, hoje, hoje});
        // Refreshes the index statistics after the bulk load, so that the optimizer plans the
        // timed queries on the real row counts.
        Db::exec(QStringLiteral("ANALYZE TABLE contasreceber, cadcliente"));
        const int abertos = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE dtquitacao IS NULL")).toInt();

        // Names typed: real customers', spread over the table.
        QStringList nomes;
        // Picks the middle of each of eight equal slices of the customer codes: i = 0 gives 1 +
        // 20000 * 1 / 16 = 1251, i = 7 gives 18751. The product is taken before the division, so
        // nothing is lost to integer rounding.
        for (int i = 0; i < kNomes; ++i)
            nomes << Db::scalar(QStringLiteral("SELECT cliente FROM cadcliente WHERE codcli = ?"),
                                {1 + (kClientes * (2 * i + 1)) / (2 * kNomes)})
                         .toString();

        const QString cargaInicio = carga();
        std::vector<double> aberturas, teclas, contagens, literal;
        const qint64 memoriaAntes = picoMemoriaKb();
        // All three rounds time an opening, but only the last one goes on to type the names. The
        // timer starts before the constructor, so building the screen is part of the opening.
        for (int vez = 0; vez < 3; ++vez) {
            QElapsedTimer t;
            t.start();
            TfrmRecebimentoCaixa tela;
            tela.show();
            // repaint() paints at once, where update() would only queue the work and leave it
            // outside the measured time.
            tela.DBGrid1->viewport()->repaint();
            aberturas.push_back(ms(t));
            if (vez < 2)
                continue;
            for (const QString &nome : nomes) {
                // Emptying the field and counting again happen before the timer restarts, so
                // leftovers of the previous name are not charged to the first key of the next.
                tela.edt->clear();
                tela.contaTitulos();
                // The pause after each word and after the name: the count.
                const auto pausa = [&] {
                    // With no count pending there is nothing to measure, and a sample here would
                    // pull the count's median down.
                    if (!tela.contagemPendente())
                        return;
                    t.restart();
                    tela.contaTitulos();
                    contagens.push_back(ms(t));
                };
                for (const QChar c : nome) {
                    t.restart();
                    // keyClick delivers the press and release synchronously, so the screen's
                    // handlers have run when it returns. toLatin1() yields 0 for a character
                    // outside Latin-1, so the names typed must stay within that set.
                    QTest::keyClick(tela.edt, c.toLatin1());
                    tela.DBGrid1->viewport()->repaint();
                    teclas.push_back(ms(t));
                    if (c == QLatin1Char(' '))
                        pausa();
                }
                // Covers the last word, which has no space after it to trigger the count inside
                // the loop.
                pausa();
            }
            tela.hide();
        }
        const qint64 memoriaDepois = picoMemoriaKb();

        // The literal form: every matching open title read on each key into
        // the screen's grid, painted.
        const QString sql = SqlTitulosAberto(FiltroTitulos::Nome, false);
        {
            // The literal form runs after the paged one because a peak never goes down: run first,
            // its memory would hide what the paged screen needs.
            TfrmRecebimentoCaixa tela;
            tela.show();
            // Three names are enough samples here, as each key reads the whole result.
            for (const QString &nome : nomes.mid(0, 3)) {
                QString texto;
                for (const QChar c : nome) {
                    // The prefix grows as if typed, so the shortest prefixes, which match the most
                    // titles, are measured too. The grid is loaded directly, without a key event.
                    texto += c;
                    QElapsedTimer t;
                    t.start();
                    tela.DBGrid1->carrega(sql, {PadraoPrefixo(texto)});
                    tela.DBGrid1->viewport()->repaint();
                    literal.push_back(ms(t));
                }
            }
        }
        const qint64 memoriaLiteral = picoMemoriaKb();

        out << QStringLiteral("Recebimento de Títulos em Aberto: %1 títulos (%2 em aberto) de %3 clientes\n")
                   .arg(kTitulos)
                   .arg(abertos)
                   .arg(kClientes);
        out << QStringLiteral("  abrir a tela (primeira página de %1): %2\n")
                   .arg(TfrmRecebimentoCaixa::kPagina)
                   .arg(resumo(aberturas));
        out << QStringLiteral("  cada tecla de %1 nomes: %2 (meta: mediana < %3 ms)\n")
                   .arg(nomes.size())
                   .arg(resumo(teclas))
                   .arg(kMetaTeclaMs, 0, 'f', 0);
        out << QStringLiteral("  contagem após a pausa (uma por nome, fora da tecla): %1\n").arg(resumo(contagens));
        out << QStringLiteral("  forma literal (todos os títulos do nome a cada tecla): %1\n").arg(resumo(literal));
        // Percentile 0.5 is the median: 400 ms against 8 ms prints 50.0x.
        out << QStringLiteral("  razão das medianas por tecla: %1x\n")
                   .arg(percentil(literal, 0.5) / percentil(teclas, 0.5), 0, 'f', 1);
        // The peaks are in KB and the division is an integer one, so 150,000 KB prints as 146 MB.
        out << QStringLiteral("  pico de memória: %1 MB antes da tela, %2 MB depois, %3 MB depois da forma literal\n")
                   .arg(memoriaAntes / 1024)
                   .arg(memoriaDepois / 1024)
                   .arg(memoriaLiteral / 1024);
        out << QStringLiteral("  carga da máquina (1, 5, 15 min): %1 no início das medidas, %2 no fim\n")
                   .arg(cargaInicio, carga());
        out.flush();
        // The comparison is strict: a median of exactly 50 ms exits 2.
        return percentil(teclas, 0.5) < kMetaTeclaMs ? 0 : 2;
    } catch (const Db::Error &e) {
        QTextStream(stderr) << "bench_recebimento: " << e.message() << "\n";
        return 1;
    }
}
