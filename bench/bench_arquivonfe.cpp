// The NF-e import text file of a month of queued invoices of 10 lines: the
// time to write it and the process's peak memory, for the month size given
// (run once for 2,000 and once for 20,000 invoices, each in its own process:
// the peak must not grow with the month). Prints, never judges. Needs a
// private server: see bench/README.md.

#include "bench/medidas.h"
#include "fiscal/arquivonfe.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "tests/common/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Also the number of products: Gera seeds codprod 1 to 10 and puts each product once on each
// invoice.
constexpr int kLinhas = 10;

// The rows are generated inside the server from its seq_1_to_N tables, so their number costs this
// process no memory before the first peak is read. The order matters: the items and the queue are
// selected from nfsaidas, and would come out empty if they ran before it is filled.
void Gera(int notas)
{
    // An UPDATE with no WHERE needs the company row to exist already; on an empty table it would
    // change nothing and raise no error.
    Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81', razaosocial = 'JÓIAS & CIA LTDA',"
                            " cidade = 'RECIFE', uf = 'PE', codmuni_ibge_cont = 2611606"));
    Db::exec(QStringLiteral("UPDATE cadparametos SET CodUFEmpresa = 26, TipoPISCofins = '02', OperacaoPISCofins = '01'"));
    Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, cnpj, uf, cidade, endereco, numero)"
                            " VALUES (1, 'MAGAZINE SÃO JOÃO LTDA', '22.333.444/0001-90', 'PE', 'RECIFE', 'AV CAXANGÁ', '5'),"
                            " (2, 'JOSÉ DA SILVA', NULL, 'SP', 'SANTOS', 'RUA A', '10')"));
    Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, ean13, NomenclaturaMercosul)"
                            " SELECT seq, CONCAT('PRODUTO DE OURO ', seq), 'UN', CONCAT('78910000', seq), '7113.19.00'"
                            " FROM seq_1_to_%1")
                 .arg(kLinhas));
    // Customers alternate: odd numbers go to customer 2 (no CNPJ, SP), even ones to customer 1.
    // The day offset seq % 31 keeps dates within March: 30 gives the 31st, 31 gives the 1st again.
    // ChaveNFe holds 43 digits, with the last digit kept apart in DvNFe.
    Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, dtemissao, codcli, cfop, tipo, EntSai, ChaveNFe, DvNFe,"
                            " CodNumericoNFe, baseicms, vlicms, vlprod, vlnota, ModFrete, Transportador, QtVolumes, OBS)"
                            " SELECT seq, '1', DATE '2026-03-01' + INTERVAL (seq % 31) DAY, 1 + seq % 2, '5102', 'A',"
                            " 'SAIDA', CONCAT('26260311222333000181550010', LPAD(seq, 8, '0'), LPAD(seq, 9, '0')), seq % 10,"
                            " LPAD(seq, 9, '0'), 1000, 170, 1000, 1000, 'EMITENTE', 'TRANSPORTES ÁGUIA', 1,"
                            " 'NOTA DE TESTE' FROM seq_1_to_%1")
                 .arg(notas));
    Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, cfop, und, qtsaida, prvenda,"
                            " vltotalnf, CST, bsicms, aliqicms, vlicms, VlBasePIS, AliqPIS, VlPIS, VlBaseCofins, AliqCofins,"
                            " VlCofins) SELECT n.numtranssaida, n.numnota, s.seq, '5102', 'UN', 1 + s.seq % 3, 100 + s.seq,"
                            " (1 + s.seq % 3) * (100 + s.seq), IF(s.seq % 2 = 0, '00', '10'), 100, 17, 17, 100, 1.65, 1.65,"
                            " 100, 7.6, 7.6 FROM nfsaidas n JOIN seq_1_to_%1 s")
                 .arg(kLinhas));
    Db::exec(QStringLiteral("INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao)"
                            " SELECT numnota, serie, numtranssaida, 'BENCH' FROM nfsaidas"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // With no argument the month has 20,000 invoices; text that is not a number becomes 0.
    const int notas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    try {
        TestDb::createFresh(QStringLiteral("bench_arquivonfe"));
        Gera(notas);
        // A process's peak never falls, so it is read after the seeding; the later difference
        // shows only what writing added above it.
        const qlonglong antes = Medidas::picoMemoriaKb();
        QElapsedTimer t;
        t.start();
        const int escritas = GravaArquivoNFe(QStringLiteral("BENCH"), QStringLiteral("1"));
        const double ms = t.nsecsElapsed() / 1e6;
        const qlonglong depois = Medidas::picoMemoriaKb();
        // QFileInfo gives size 0 for a file that does not exist, which would print as 0.0 MB. A
        // megabyte here is 1,000,000 bytes.
        out << QStringLiteral("Arquivo da NF-e de %1 notas de %2 linhas (%3 gravadas, %4 MB)\n")
                   .arg(notas)
                   .arg(kLinhas)
                   .arg(escritas)
                   .arg(QFileInfo(CaminhoLocal(QStringLiteral("C:\\NOTAFISCAL.txt"))).size() / 1e6, 0, 'f', 1);
        out << QStringLiteral("  tempo: %1 ms\n").arg(ms, 0, 'f', 0);
        out << QStringLiteral("  pico de memória: %1 kB antes de gravar, %2 kB depois (+%3 kB)\n")
                   .arg(antes)
                   .arg(depois)
                   .arg(depois - antes);
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    } catch (const std::exception &e) {
        out << QStringLiteral("erro: %1\n").arg(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}
