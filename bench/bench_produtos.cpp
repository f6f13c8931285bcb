// The product register's listing as a person types a description into it,
// over 200,000 and then 1,000,000 products: time per keystroke from the text
// change to the first page painted in the grid, the clearing of the
// description, the opening of the screen, and the count taken once the
// typing pauses.
// Needs a private server: see bench/README.md.

#include "bench/medidas.h"
#include "masterdata/tfrmcustos.h"
#include "platform/db.h"
#include "platform/system.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

const QString kSchema = QStringLiteral("bench_produtos");
// The target is judged at the larger size; the first shows how it grows.
constexpr int kTamanhos[] = {200000, 1000000};
constexpr double kMetaMedianaMs = 20.0;
constexpr double kMetaP95Ms = 50.0;
// Descriptions typed at each size: real ones, drawn from the loaded table.
constexpr int kPalavras = 12;

// Products numbered from `de` to `ate`, in batches so that no statement
// holds a million rows at once.
void carregaProdutos(int de, int ate)
{
    // One set-based statement: every product in one round trip. Descriptions
    // are a kind, a model and a number, so prefixes are shared as in a shop.
    Db::exec(QStringLiteral(
        "INSERT INTO cadprod (descricao, Referencia, codfabricante, codsecao, codfornec, revenda, materiaprima, "
        "Excluido, qtestoque, localizacao, peso, punit) "
        "SELECT CONCAT(ELT(1 + MOD(seq, 12), 'ANEL', 'BRINCO', 'CORRENTE', 'PULSEIRA', 'GARGANTILHA', 'PINGENTE', "
        "'TORNOZELEIRA', 'ALIANCA', 'BRACELETE', 'COLAR', 'PIERCING', 'TERCO'), ' ', "
        "ELT(1 + MOD(seq DIV 12, 10), 'SOLITARIO', 'ARGOLA', 'CORACAO', 'LISA', 'CRAVEJADA', 'TRANCADA', "
        "'ESTRELA', 'INFINITO', 'DELICADA', 'GROSSA'), ' ', seq), "
        "CONCAT(ELT(1 + MOD(seq, 12), 'AN', 'BR', 'CO', 'PU', 'GP', 'PG', 'TE', 'AL', 'BC', 'CJ', 'PQ', 'TR'), "
        "LPAD(seq DIV 12, 5, '0')), "
        "CONCAT('F', seq), 1 + MOD(seq, 12), 1, 'S', 'N', IF(MOD(seq, 50) = 0, 'S', 'N'), CAST(MOD(seq, 7) AS SIGNED) - 1, "
        "'VITRINE', 1.5, 10 "
        "FROM seq_%1_to_%2")
                 .arg(de)
                 .arg(ate));
}

// Descriptions of products spread over the table (a fixed stride, so every
// run types the same ones), as a clerk looks a product up by its name.
QStringList descricoesReais(int tamanho)
{
    QStringList r;
    for (int i = 0; i < kPalavras; ++i) {
        const int posicao = int((qint64(tamanho) * (2 * i + 1)) / (2 * kPalavras));
        r << Db::scalar(QStringLiteral("SELECT descricao FROM cadprod ORDER BY codprod LIMIT 1 OFFSET ?"), {posicao})
                 .toString();
    }
    return r;
}

using namespace Medidas;

struct Medida
{
    std::vector<double> tempos;
    void soma(double ms) { tempos.push_back(ms); }
    QString texto() const { return resumo(tempos); }
    bool meta() const { return percentil(tempos, 0.5) < kMetaMedianaMs && percentil(tempos, 0.95) < kMetaP95Ms; }
};

// Types every description into the listing one key at a time and times each
// key, each clearing of the edit, and the count taken once the typing pauses.
void digita(TfrmCustos &tela, const QStringList &textos, Medida &teclas, Medida &limpezas, Medida &contagens,
            int &preparos, QTextStream &out)
{
    QLineEdit *edit = tela.edtLocalizaProduto;
    QTableView *grade = tela.DBGrid1;
    QElapsedTimer t;
    const int antes = tela.list()->prepareCount();
    for (const QString &texto : textos) {
        std::vector<double> daPalavra;
        QStringList contadas;
        // The pause after each word (and after the last): what the count of
        // what the list shows costs, once a word, outside the keys.
        const auto pausa = [&] {
            if (!tela.list()->countPending())
                return;
            t.restart();
            tela.list()->countNow();
            contagens.soma(ms(t));
            contadas << QStringLiteral("%1 em %2 ms").arg(tela.list()->totalCount()).arg(ms(t), 0, 'f', 1);
        };
        for (const QChar c : texto) {
            t.restart();
            QTest::keyClick(edit, c.toLatin1());
            grade->viewport()->repaint();   // the rows on screen, not only in the model
            daPalavra.push_back(ms(t));
            teclas.soma(daPalavra.back());
            if (c == QLatin1Char(' '))
                pausa();
        }
        pausa();
        out << QStringLiteral("  \"%1\": %2 teclas, mediana %3 ms, pior %4 ms, %5 linhas lidas de %6; contadas: %7\n")
                   .arg(texto)
                   .arg(daPalavra.size())
                   .arg(percentil(daPalavra, 0.5), 0, 'f', 2)
                   .arg(*std::max_element(daPalavra.begin(), daPalavra.end()), 0, 'f', 2)
                   .arg(tela.list()->rowCount())
                   .arg(tela.list()->totalCount())
                   .arg(contadas.isEmpty() ? QStringLiteral("-") : contadas.join(QStringLiteral(", ")));
        t.restart();
        edit->clear();
        grade->viewport()->repaint();
        limpezas.soma(ms(t));
        pausa();   // the full list's count, after its own pause
    }
    preparos = tela.list()->prepareCount() - antes;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Medidas::comoOPrograma();
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        RecordingDialogs dialogs;

        bool dentroDaMeta = true;
        int carregados = 0;
        for (const int tamanho : kTamanhos) {
            QElapsedTimer t;
            t.start();
            for (int de = carregados + 1; de <= tamanho; de += 200000)
                carregaProdutos(de, std::min(tamanho, de + 199999));
            Db::exec(QStringLiteral("ANALYZE TABLE cadprod"));
            carregados = tamanho;
            const int total = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod")).toInt();
            if (total != tamanho)
                throw std::runtime_error("not every product was loaded");
            out << QStringLiteral("Carga até %1 produtos: %2 ms\n").arg(total).arg(t.elapsed());
            const QStringList textos = descricoesReais(tamanho);

            const QString cargaInicio = carga();
            Medida aberturas, paginas, teclas, limpezas, contagens;
            int preparos = 0;
            // Opened twenty times (the first one pays Qt's first use of the
            // widgets and fonts too): the first page in reference order painted.
            constexpr int kAberturas = 20;
            for (int vez = 0; vez < kAberturas; ++vez) {
                QElapsedTimer a;
                a.start();
                TfrmCustos tela;
                tela.resize(1024, 700);
                tela.PageControl1->setCurrentWidget(tela.tabListagem);
                tela.show();
                tela.DBGrid1->viewport()->repaint();
                aberturas.soma(ms(a));
                QApplication::setActiveWindow(&tela);
                if (!QTest::qWaitForWindowExposed(&tela))
                    throw std::runtime_error("the screen was not shown");
                // The first page alone, as the opening reads it.
                QElapsedTimer p;
                p.start();
                tela.list()->refresh();
                tela.DBGrid1->viewport()->repaint();
                paginas.soma(ms(p));
                if (vez < kAberturas - 1)
                    continue;
                tela.edtLocalizaProduto->setFocus();
                QCoreApplication::processEvents();
                digita(tela, textos, teclas, limpezas, contagens, preparos, out);
                tela.hide();
            }
            const bool meta = teclas.meta() && limpezas.meta() && aberturas.meta();
            out << QStringLiteral("Listagem, %1 produtos (meta: mediana abaixo de %2 ms, p95 abaixo de %3 ms) -> %4\n")
                       .arg(tamanho)
                       .arg(kMetaMedianaMs, 0, 'f', 0)
                       .arg(kMetaP95Ms, 0, 'f', 0)
                       .arg(meta ? QStringLiteral("OK") : QStringLiteral("ACIMA DA META"));
            out << QStringLiteral("  teclas: %1\n  limpar a descrição: %2\n  abrir a tela: %3\n"
                                  "    a primeira página sozinha, lida de novo na tela aberta: %4\n"
                                  "  contagem após a pausa (uma por palavra, fora da tecla): %5\n")
                       .arg(teclas.texto(), limpezas.texto(), aberturas.texto(), paginas.texto(), contagens.texto());
            out << QStringLiteral("  comandos preparados durante a digitação: %1; pico de memória do processo: %2 MB\n")
                       .arg(preparos)
                       .arg(picoMemoriaKb() / 1024);
            out << QStringLiteral("  carga da máquina (1, 5, 15 min): %1 no início das medidas, %2 no fim\n")
                       .arg(cargaInicio, carga());
            out.flush();
            if (tamanho == kTamanhos[std::size(kTamanhos) - 1])
                dentroDaMeta = meta;
        }
        Db::exec(QStringLiteral("DROP DATABASE ") + kSchema);
        return dentroDaMeta ? 0 : 2;
    } catch (const Db::Error &e) {
        QTextStream(stderr) << "bench_produtos: " << e.message() << "\n";
        return 1;
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_produtos: " << e.what() << "\n";
        return 1;
    }
}
