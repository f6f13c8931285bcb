// The ABC product ranking as a person uses it, over 1,000,000 order lines
// billed in one year (20,000 products, 100,000 orders) with 500,000 more
// lines of the two years before: the screen opened on the year (the read of
// the period, timed), then descriptions typed into its filter one key at a
// time, each key timed to the rows painted in the grid, and the filter
// cleared after each (every row of the period shown again). Against it, the
// ranking's own statement run again for every key (the period's lines
// grouped per product with the typed start in the statement, each share
// against the total of the same selection). The rows of both are checked
// equal. The same words are then typed in turns into the screen and into one
// whose grid has no column rule: what the rule costs a key. Prints medians, the ratio per key, the machine's load and the peak
// memory; exits 2 when the key's or the clearing's median misses 50 ms or
// the lists differ. `bench_abc 10` runs on a tenth of the data. Needs a
// private server: see bench/README.md.
#include "bench/medidas.h"
#include "followup/tfrmabc.h"
#include "platform/db.h"
#include "platform/like.h"
#include "platform/system.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QTest>

#include <algorithm>

namespace {

const QString kSchema = QStringLiteral("bench_abc");
int kProdutos = 20000;
int kPedidosNoAno = 100000;
constexpr int kLinhasPorPedido = 10;
int kPedidosHistorico = 50000;
constexpr double kMetaTeclaMs = 50.0;
// Clearings timed besides the one after each word: a key typed, then cleared.
constexpr int kLimpezasAvulsas = 10;
// Turns of the same words typed with and without the grids' column rule.
constexpr int kTurnosDaRegra = 4;

// The ranking's own statement for one key: the selection's lines grouped
// per product, each share against the total of the same selection.
QList<QSqlRecord> RankingDoEnunciado(const QDate &inicio, const QDate &fim, const QString &texto)
{
    const QString de = QStringLiteral(" FROM pedidoitens i JOIN pedido d ON d.numped = i.numped"
                                      " JOIN cadprod p ON p.codprod = i.codprod"
                                      " WHERE d.dtfatura IS NOT NULL AND d.dtfatura BETWEEN ? AND ?"
                                      " AND d.Estatistica = 'S' AND p.descricao LIKE ?")
                       + QLatin1String(kLikeEscape);
    return Db::rows(QStringLiteral("SELECT p.codprod, p.descricao, SUM(i.qt) AS qt, SUM(i.vlliq) AS valor,"
                                   " SUM(i.vlliq) * 100 / (SELECT SUM(i.vlliq)")
                        + de + QStringLiteral(") AS perc") + de
                        + QStringLiteral(" GROUP BY p.codprod, p.descricao ORDER BY valor DESC, p.codprod"),
                    {inicio, fim, PadraoPrefixo(texto), inicio, fim, PadraoPrefixo(texto)});
}

bool Iguais(const GradeLista *grade, const QList<QSqlRecord> &enunciado)
{
    if (grade->quantidade() != enunciado.size())
        return false;
    for (int i = 0; i < grade->quantidade(); ++i) {
        const QSqlRecord r = grade->modelo()->registro(i);
        if (r.value(0).toLongLong() != enunciado[i].value(0).toLongLong()
            || std::abs(r.value(3).toDouble() - enunciado[i].value(3).toDouble()) > 0.005
            || std::abs(r.value(4).toDouble() - enunciado[i].value(4).toDouble()) > 1e-6)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Medidas::comoOPrograma();
    QTextStream out(stdout);
    const int fracao = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 1;
    kProdutos /= fracao;
    kPedidosNoAno /= fracao;
    kPedidosHistorico /= fracao;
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
        RecordingDialogs dialogs;
        const QString cargaInicio = Medidas::carga();

        // The screen on the year, by value: the read of the period.
        TfrmABCProdutos tela;
        tela.resize(1000, 700);
        tela.show();
        tela.dt1->setDate(inicio);
        tela.dt2->setDate(fim);
        tela.RadioGroup1->setItemIndex(1);
        std::vector<double> leituras;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            tela.btnPesquisar->click();
            tela.DBGrid1->viewport()->repaint();
            leituras.push_back(Medidas::ms(t));
        }
        const int noRanking = tela.DBGrid1->quantidade();

        // Descriptions typed one key at a time: ours answers from the rows
        // read; the statement is run again for each key.
        const QStringList palavras{QStringLiteral("ANEL 1"), QStringLiteral("COLAR 23"), QStringLiteral("PINGENTE 4"),
                                   QStringLiteral("BRINCO 9"), QStringLiteral("PULSEIRA 15"), QStringLiteral("CORRENTE 7")};
        std::vector<double> teclas, enunciado, limpezas;
        bool iguais = true;
        // Clearing the filter: every row of the period shown again.
        const auto limpa = [&] {
            QElapsedTimer t;
            t.start();
            tela.Edit1->clear();
            tela.DBGrid1->viewport()->repaint();
            limpezas.push_back(Medidas::ms(t));
        };
        for (const QString &palavra : palavras) {
            if (!tela.Edit1->text().isEmpty())
                limpa();
            for (const QChar c : palavra) {
                QElapsedTimer t;
                t.start();
                QTest::keyClick(tela.Edit1, c.toLatin1());
                tela.DBGrid1->viewport()->repaint();
                teclas.push_back(Medidas::ms(t));
                t.restart();
                const QList<QSqlRecord> rows = RankingDoEnunciado(inicio, fim, tela.Edit1->text());
                enunciado.push_back(Medidas::ms(t));
                iguais = iguais && Iguais(tela.DBGrid1, rows);
            }
        }
        limpa();
        for (int i = 0; i < kLimpezasAvulsas; ++i) {
            QTest::keyClick(tela.Edit1, palavras[i % palavras.size()].at(0).toLatin1());
            limpa();
        }
        // What the grids' column rule costs a key: the same words typed into
        // the screen above and into a second one whose grid has the rule
        // taken away, in turns, so both meet the same load.
        TfrmABCProdutos semRegra;
        semRegra.resize(1000, 700);
        semRegra.show();
        delete semRegra.DBGrid1->findChild<QObject *>(QStringLiteral("zAjusteColunas"), Qt::FindDirectChildrenOnly);
        semRegra.dt1->setDate(inicio);
        semRegra.dt2->setDate(fim);
        semRegra.RadioGroup1->setItemIndex(1);
        semRegra.btnPesquisar->click();
        std::vector<double> teclasCom, limpezasCom, teclasSem, limpezasSem;
        const auto digita = [&](TfrmABCProdutos &t, std::vector<double> &ks, std::vector<double> &ls) {
            for (const QString &palavra : palavras) {
                for (const QChar c : palavra) {
                    QElapsedTimer r;
                    r.start();
                    QTest::keyClick(t.Edit1, c.toLatin1());
                    t.DBGrid1->viewport()->repaint();
                    ks.push_back(Medidas::ms(r));
                }
                QElapsedTimer r;
                r.start();
                t.Edit1->clear();
                t.DBGrid1->viewport()->repaint();
                ls.push_back(Medidas::ms(r));
            }
        };
        for (int turno = 0; turno < kTurnosDaRegra; ++turno) {
            digita(tela, teclasCom, limpezasCom);
            digita(semRegra, teclasSem, limpezasSem);
        }

        const double medTecla = Medidas::percentil(teclas, 0.5);
        const double medLimpeza = Medidas::percentil(limpezas, 0.5);
        const double medEnunciado = Medidas::percentil(enunciado, 0.5);

        out << QStringLiteral("ABC de produtos: %1 linhas de pedido no ano (%2 com o histórico), %3 produtos no ranking\n")
                   .arg(linhasNoAno)
                   .arg(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens")).toLongLong())
                   .arg(noRanking);
        out << QStringLiteral("  leitura do período pela tela (Pesquisa até a grade pintada): %1\n")
                   .arg(Medidas::resumo(leituras));
        out << QStringLiteral("  tecla na tela (até a grade pintada): %1\n").arg(Medidas::resumo(teclas));
        out << QStringLiteral("  limpar o filtro (até a grade pintada com todas as linhas): %1\n").arg(Medidas::resumo(limpezas));
        out << QStringLiteral("  o comando do ranking a cada tecla: %1\n").arg(Medidas::resumo(enunciado));
        out << QStringLiteral("  razão por tecla (medianas): %1x; meta da tecla e da limpeza: mediana < %2 ms; listas iguais: %3;"
                              " pico de memória: %4 MB\n")
                   .arg(medEnunciado / std::max(medTecla, 0.001), 0, 'f', 1)
                   .arg(kMetaTeclaMs, 0, 'f', 0)
                   .arg(iguais ? QStringLiteral("sim") : QStringLiteral("NÃO"))
                   .arg(Medidas::picoMemoriaKb() / 1024);
        out << QStringLiteral("  a regra das colunas, em %1 turnos: com ela a tecla %2, a limpeza %3;"
                              " sem ela a tecla %4, a limpeza %5; razão das medianas: tecla %6x, limpeza %7x\n")
                   .arg(kTurnosDaRegra)
                   .arg(Medidas::resumo(teclasCom), Medidas::resumo(limpezasCom), Medidas::resumo(teclasSem),
                        Medidas::resumo(limpezasSem))
                   .arg(Medidas::percentil(teclasCom, 0.5) / std::max(Medidas::percentil(teclasSem, 0.5), 0.001), 0, 'f', 2)
                   .arg(Medidas::percentil(limpezasCom, 0.5) / std::max(Medidas::percentil(limpezasSem, 0.5), 0.001), 0,
                        'f', 2);
        out << QStringLiteral("  carga da máquina (1, 5, 15 min): %1 no início das medidas, %2 no fim\n")
                   .arg(cargaInicio, Medidas::carga());
        out.flush();
        return iguais && medTecla < kMetaTeclaMs && medLimpeza < kMetaTeclaMs ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
