// The product register's listing as a person types a description into it,
// over 200,000 and then 1,000,000 products: time per keystroke from the text
// change to the first page painted in the grid and the matching rows counted.
// Needs a private server: see bench/README.md.

#include "masterdata/tfrmcustos.h"
#include "platform/db.h"
#include "platform/system.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

const QString kSchema = QStringLiteral("bench_produtos");
// The target holds at the first size; the second shows how it grows.
constexpr int kTamanhos[] = {200000, 1000000};
constexpr double kMetaMedianaMs = 20.0;

// What a shop's clerk types: one word, two words, a single letter, a
// description that matches nothing.
const QStringList kDigitados{
    QStringLiteral("ANEL SOLITARIO"), QStringLiteral("BRINCO ARGOLA"), QStringLiteral("CORRENTE"),
    QStringLiteral("PULSEIRA"),       QStringLiteral("GARGANTILHA"),   QStringLiteral("PINGENTE CORACAO"),
    QStringLiteral("TORNOZELEIRA"),   QStringLiteral("ALIANCA LISA"),  QStringLiteral("XYZ INEXISTENTE"),
};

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

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5));
    return v[i];
}

struct Resultado
{
    double mediana = 0;
    double p95 = 0;
    double maximo = 0;
    int teclas = 0;
    int preparos = 0;
};

// Types every text into the listing one key at a time and times each key.
Resultado digita(TfrmCustos &tela, QTextStream &out)
{
    QLineEdit *edit = tela.edtLocalizaProduto;
    QTableView *grade = tela.DBGrid1;
    QElapsedTimer t;
    std::vector<double> tempos;
    const int preparos = tela.list()->prepareCount();
    for (const QString &texto : kDigitados) {
        edit->clear();
        QCoreApplication::processEvents();
        std::vector<double> daPalavra;
        for (const QChar c : texto) {
            t.restart();
            QTest::keyClick(edit, c.toLatin1());
            grade->viewport()->repaint();   // the rows on screen, not only in the model
            const double ms = double(t.nsecsElapsed()) / 1e6;
            tempos.push_back(ms);
            daPalavra.push_back(ms);
        }
        out << QStringLiteral("  \"%1\": %2 teclas, mediana %3 ms, pior %4 ms, %5 linhas lidas de %6\n")
                   .arg(texto)
                   .arg(daPalavra.size())
                   .arg(percentil(daPalavra, 0.5), 0, 'f', 2)
                   .arg(*std::max_element(daPalavra.begin(), daPalavra.end()), 0, 'f', 2)
                   .arg(tela.list()->rowCount())
                   .arg(tela.list()->totalCount());
    }
    Resultado r;
    r.mediana = percentil(tempos, 0.5);
    r.p95 = percentil(tempos, 0.95);
    r.maximo = *std::max_element(tempos.begin(), tempos.end());
    r.teclas = int(tempos.size());
    r.preparos = tela.list()->prepareCount() - preparos;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConfiguraLocalidade();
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

            TfrmCustos tela;
            tela.resize(1024, 700);
            tela.show();
            QApplication::setActiveWindow(&tela);
            if (!QTest::qWaitForWindowExposed(&tela))
                throw std::runtime_error("the screen was not shown");
            tela.PageControl1->setCurrentWidget(tela.tabListagem);
            tela.edtLocalizaProduto->setFocus();
            QCoreApplication::processEvents();

            const Resultado r = digita(tela, out);
            const bool meta = r.mediana < kMetaMedianaMs;
            out << QStringLiteral("Listagem por descrição, %1 produtos, %2 teclas: mediana %3 ms, p95 %4 ms, "
                                  "máximo %5 ms (meta: mediana abaixo de %6 ms) -> %7\n")
                       .arg(tamanho)
                       .arg(r.teclas)
                       .arg(r.mediana, 0, 'f', 2)
                       .arg(r.p95, 0, 'f', 2)
                       .arg(r.maximo, 0, 'f', 2)
                       .arg(kMetaMedianaMs, 0, 'f', 0)
                       .arg(meta ? QStringLiteral("OK") : QStringLiteral("ACIMA DA META"));
            out << QStringLiteral("Comandos preparados durante a digitação: %1 (a troca de ordem vazia/digitada "
                                  "prepara de novo)\n")
                       .arg(r.preparos);
            out.flush();
            tela.hide();
            if (tamanho == kTamanhos[0])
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
