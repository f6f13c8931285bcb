// The point-of-sale export of the products file (SYSPPRO.TXT, 416 bytes a
// record) from a shop of 100,000 products shaped like a real one (long
// and short descriptions, accents, seven in ten with a barcode, weighed
// goods, prices and costs of every size), written the way the export
// screen writes it (the table read in pages of 1,000 rows by key, each page
// written and dropped) against the naive way (the whole table read into
// memory, the whole file built, then written), in the same run. The two
// files are checked equal byte for byte. The streamed export is measured at
// 10,000 and at 100,000 products: its peak memory must stay the same, while
// the naive one grows with the table. Prints times and peak memory; exits 2
// when the streamed peak grows by more than 10 MB from 10,000 to 100,000.
// Needs a private server: see bench/README.md.
#include "bench/medidas.h"
#include "followup/syspdv.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>

namespace {

const QString kSchema = QStringLiteral("bench_syspdv");
constexpr int kPoucos = 10000;
constexpr int kMuitos = 100000;

void InsereProdutos(int de, int ate)
{
    Db::exec(QStringLiteral(
                 "INSERT INTO cadprod (codprod, Referencia, descricao, ean13, codsecao, TributECF, PesoVariavel, punit,"
                 " vlmenorpreco, estoqueminimo, estoqueideal, codfornec, dtultcusto, und, pcusto, EnviaBalanca, perlucro,"
                 " dtcadastro, peso, revenda, materiaprima)"
                 " SELECT seq, CONCAT('R', seq),"
                 " CONCAT(ELT(1 + seq % 6, 'PARAFUSO SEXTAVADO ZINCADO ', 'QUEIJO MINAS ', 'CAFÉ TORRADO E MOÍDO ',"
                 "   'SABÃO EM PÓ LAVA ROUPAS CONCENTRADO PERFUMADO ', 'LÂMPADA LED ', 'ARROZ AGULHINHA TIPO 1 '),"
                 "   seq % 997, IF(seq % 4 = 0, ' EMBALAGEM ECONÔMICA COM DESCONTO ESPECIAL', '')),"
                 " IF(seq % 10 < 7, CONCAT('789', LPAD(seq, 10, '0')), IF(seq % 10 = 7, '   ', NULL)),"
                 " seq % 90, ELT(1 + seq % 3, 'T18', 'F', 'I'), IF(seq % 11 = 0, 'S', 'N'),"
                 " ROUND(1 + (seq % 50000) / 7, 2), ROUND((1 + (seq % 50000) / 7) * 0.9, 2), seq % 40, seq % 400,"
                 " seq % 9000, '2024-01-01' + INTERVAL (seq % 700) DAY, IF(seq % 11 = 0, 'KG', 'UN'),"
                 " ROUND((1 + (seq % 50000) / 7) * 0.6, 4), IF(seq % 11 = 0, 'S', 'N'), 35.5 + seq % 60,"
                 " IF(seq % 13 = 0, NULL, '2020-01-01' + INTERVAL (seq % 1500) DAY), ROUND((seq % 5000) / 1000, 3),"
                 " 'S', 'N' FROM seq_%1_to_%2")
                 .arg(de)
                 .arg(ate));
}

QString Arquivo()
{
    return CaminhoLocal(SysPDV::PastaPadrao()) + QStringLiteral("/SYSPPRO.TXT");
}

QByteArray Le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Streamed: the export's own writer. Returns ms.
double Streamed()
{
    QElapsedTimer t;
    t.start();
    SysPDV::GravaArquivo(SysPDV::Arquivo::Produto);
    return Medidas::ms(t);
}

// Naive: every row in memory, then the whole file in memory, then written.
double Naive(const QString &destino)
{
    QElapsedTimer t;
    t.start();
    const QList<QSqlRecord> linhas =
        Db::rows(QStringLiteral("SELECT codprod, descricao, codsecao, TributECF, PesoVariavel, punit, vlmenorpreco,"
                                " estoqueminimo, estoqueideal, codfornec, dtultcusto, und, pcusto, EnviaBalanca, perlucro,"
                                " dtcadastro, peso FROM cadprod ORDER BY codprod"));
    QByteArray tudo;
    for (const QSqlRecord &r : linhas)
        tudo += SysPDV::RegistroProduto(Registro::de(r)) + "\r\n";
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(tudo) != tudo.size())
        throw std::runtime_error("naive write failed");
    return Medidas::ms(t);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        Session::NomeUsuario = QStringLiteral("BENCH");
        InsereProdutos(1, kPoucos);
        SysPDV::ConferePasta(SysPDV::PastaPadrao());
        const qint64 base = Medidas::picoMemoriaKb();

        const double t10 = Streamed();
        const qint64 pico10 = Medidas::picoMemoriaKb();
        InsereProdutos(kPoucos + 1, kMuitos);
        const double t100 = Streamed();
        const qint64 pico100 = Medidas::picoMemoriaKb();
        const QByteArray streamed = Le(Arquivo());

        const QString naive = Arquivo() + QStringLiteral(".naive");
        const double tn = Naive(naive);
        const qint64 picoNaive = Medidas::picoMemoriaKb();
        const bool iguais = Le(naive) == streamed;
        QFile::remove(naive);

        out << "SYSPPRO.TXT, " << kMuitos << " products, " << streamed.size() << " bytes\n";
        out << QStringLiteral("  streamed %1 products: %2 ms, peak memory %3 MB (%4 MB before)\n")
                   .arg(kPoucos)
                   .arg(t10, 0, 'f', 0)
                   .arg(pico10 / 1024.0, 0, 'f', 1)
                   .arg(base / 1024.0, 0, 'f', 1);
        out << QStringLiteral("  streamed %1 products: %2 ms, peak memory %3 MB\n")
                   .arg(kMuitos)
                   .arg(t100, 0, 'f', 0)
                   .arg(pico100 / 1024.0, 0, 'f', 1);
        out << QStringLiteral("  naive    %1 products: %2 ms, peak memory %3 MB (%4x the streamed time)\n")
                   .arg(kMuitos)
                   .arg(tn, 0, 'f', 0)
                   .arg(picoNaive / 1024.0, 0, 'f', 1)
                   .arg(tn / t100, 0, 'f', 2);
        out << "  files equal: " << (iguais ? "yes" : "NO") << "\n";
        out.flush();
        if (!iguais)
            return 3;
        return pico100 - pico10 > 10 * 1024 ? 2 : 0;
    } catch (const std::exception &e) {
        out << "error: " << e.what() << "\n";
        return 1;
    }
}
