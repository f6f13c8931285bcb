// The delinquency report over 200,000 receivable titles of 20,000
// customers: the screen opened (its first page, count and total) and its
// print written to PDF as the rows are read, against the report's own
// statements as written (the whole list read, then laid out, then the PDF).
// Prints the times, the pages and the process's peak memory after ours and
// after the written form; exits 2 when our peak reaches 100 MB or the pages
// differ. `bench_inadimplencia 10` runs on a tenth. Needs a private server:
// see bench/README.md.

#include "bench/medidas.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"
#include "platform/relatorioemfluxo.h"
#include "platform/system.h"
#include "shell/gradelista.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "till/relinadimplencia.h"
#include "till/tfrmrelacaoinadimplencia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>


namespace {

const QString kSchema = QStringLiteral("bench_inadimplencia");
int kTitulos = 200000;
int kClientes = 20000;
constexpr double kMetaMb = 100.0;

double picoMb()
{
    return Medidas::picoMemoriaKb() / 1024.0;
}

// The report's own statements as written: the whole list in one read, its
// total in another, and the report laid out over every row before the PDF.
int PeloEnunciado(const QDate &hoje, const QString &pdf)
{
    const QDate limite = Inadimplencia::Limite(hoje);
    const QList<QSqlRecord> titulos = Db::rows(
        QStringLiteral("SELECT contasreceber.codcli, cadcliente.cliente, numped, parcela, dtfaturamento, dtvencimento,"
                       " vlliq, ((DATEDIFF(CURRENT_DATE, dtvencimento)) * 10000) / 10000 dias"
                       " FROM contasreceber, cadcliente WHERE contasreceber.codcli = cadcliente.codcli"
                       " AND dtquitacao IS NULL AND dtvencimento < ? AND cliente LIKE ? ORDER BY dtvencimento"),
        {limite, QStringLiteral("%")});
    const double total = Db::scalar(QStringLiteral("SELECT SUM(vlliq) FROM contasreceber, cadcliente"
                                                   " WHERE contasreceber.codcli = cadcliente.codcli AND dtquitacao IS NULL"
                                                   " AND dtvencimento < ? AND cliente LIKE ?"),
                                    {limite, QStringLiteral("%")})
                             .toDouble();
    GraphicReport r;
    r.setTitle(QStringLiteral("Relatório de Inadimplencia"));
    r.setSubtitles({TextoImpressoPor(), QStringLiteral("Total: R$ ") + FormatarValor(total)});
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Cliente"), 60},
                  ReportColumn::fixedWidth(QStringLiteral("Pedido"), Qt::AlignRight),
                  ReportColumn::fixedWidth(QStringLiteral("Parc.")),
                  ReportColumn::fixedWidth(QStringLiteral("Dt Fatura")),
                  ReportColumn::fixedWidth(QStringLiteral("Vencimento")),
                  ReportColumn::fixedWidth(QStringLiteral("Atraso"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Valor"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}});
    for (const QSqlRecord &t : titulos)
        r.addRow({t.value(0).toString(), t.value(1).toString(), t.value(2).toString(), t.value(3).toString(),
                  TextoData(t.value(4)), TextoData(t.value(5)), t.value(7).toString(), t.value(6).toDouble()});
    return r.savePdf(pdf) ? r.pageCount() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Medidas::comoOPrograma();
    QTextStream out(stdout);
    const QString cargaInicio = Medidas::carga();
    const int fracao = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 1;
    kTitulos /= fracao;
    kClientes /= fracao;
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
        RecordingDialogs dialogs;
        const double antes = picoMb();

        // The screen opened (its first page and the list's count and
        // total), then its print read and written to PDF page by page.
        QElapsedTimer t;
        t.start();
        auto tela = std::make_unique<TfrmRelacaoInadimplencia>();
        tela->show();
        tela->DBGrid1->viewport()->repaint();
        const double msTela = Medidas::ms(t);
        const QString pdf = dir.filePath(QStringLiteral("inadimplencia.pdf"));
        t.restart();
        const auto relatorio = Inadimplencia::Relatorio(QString(), hoje, tela->resumo().quantidade);
        const bool preparado = relatorio->prepara();
        const double msPreparo = Medidas::ms(t);
        const bool gravou = preparado && PageOutput::writePdf(*relatorio, pdf);
        const double msNosso = Medidas::ms(t);
        const int paginas = relatorio->pageCount();
        const int titulos = relatorio->medida().linhas;
        const qint64 kbPdf = QFileInfo(pdf).size() / 1024;
        tela.reset();
        const double picoNosso = picoMb();

        // The same list and report by the statements as written.
        t.restart();
        const int paginasEnunciado = PeloEnunciado(hoje, dir.filePath(QStringLiteral("enunciado.pdf")));
        const double msEnunciado = Medidas::ms(t);
        const double picoEnunciado = picoMb();

        out << QStringLiteral("Relação de Inadimplência sobre %1 títulos de %2 clientes: %3 títulos em atraso\n")
                   .arg(kTitulos)
                   .arg(kClientes)
                   .arg(titulos);
        out << QStringLiteral("  a tela aberta (primeira página, contagem e total): %1 ms\n").arg(msTela, 0, 'f', 1);
        out << QStringLiteral("  a impressão: lida em %1 ms; o PDF (%2 páginas, %3 KB) pronto em %4 ms\n")
                   .arg(msPreparo, 0, 'f', 1)
                   .arg(paginas)
                   .arg(kbPdf)
                   .arg(msNosso, 0, 'f', 1);
        out << QStringLiteral("  pelos comandos como escritos (a lista inteira, o relatório montado antes do PDF):"
                              " %1 ms, %2 páginas\n")
                   .arg(msEnunciado, 0, 'f', 1)
                   .arg(paginasEnunciado);
        out << QStringLiteral("  razão (impressão): %1x\n").arg(msEnunciado / std::max(msNosso, 0.001), 0, 'f', 1);
        out << QStringLiteral("  pico de memória do processo: %1 MB antes, %2 MB depois da tela e do PDF (meta < %3 MB),"
                              " %4 MB depois da forma como escrita\n")
                   .arg(antes, 0, 'f', 1)
                   .arg(picoNosso, 0, 'f', 1)
                   .arg(kMetaMb, 0, 'f', 0)
                   .arg(picoEnunciado, 0, 'f', 1);
        out << QStringLiteral("  carga da máquina (1, 5, 15 min): %1 no início, %2 no fim\n").arg(cargaInicio, Medidas::carga());
        out.flush();
        return gravou && paginas == paginasEnunciado && picoNosso < kMetaMb ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
