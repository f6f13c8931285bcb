#include "fiscal/arquivodief.h"
#include "fiscal/arquivonfe.h"
#include "fiscal/darf.h"
#include "fiscal/exportafortes.h"
#include "fiscal/exportalider.h"
#include "fiscal/imprimenota.h"
#include "fiscal/imprimenotanegociar.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/printcheck.h"
#include "platform/textpage.h"
#include "tests/common/casefolder.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

// Bytes already on disk in the files being made in `pasta` for `nome`: a
// temporary beside the final name, or, where the system can make one, an
// unnamed temporary in that folder that only this process holds open
// (Linux lists it among the process's open files as "#inode (deleted)").
qint64 emEscrita(const QDir &pasta, const QString &nome)
{
    qint64 bytes = 0;
    for (const QFileInfo &f : pasta.entryInfoList({nome + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        bytes += f.size();
#ifdef Q_OS_LINUX
    const QString dentro = pasta.canonicalPath() + QLatin1Char('/');
    const QDir abertos(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : abertos.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString alvo = QFile::symLinkTarget(abertos.filePath(fd));
        if (alvo.startsWith(dentro) && alvo.endsWith(QLatin1String(" (deleted)"))
            && !alvo.mid(dentro.size()).contains(QLatin1Char('/')))
            bytes += QFileInfo(abertos.filePath(fd)).size();   // the open file's size, through the link
    }
#endif
    return bytes;
}

const QString kSchema = QStringLiteral("tst_arquivosfiscais");

QString CaseDir(const QString &caso)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/fiscal/cases/") + caso;
}

void Carrega(const QString &caso)
{
    CaseFolder::load(CaseDir(caso));
}

void Compara(const QByteArray &obtido, const QString &esperado)
{
    CaseFolder::compare(obtido, esperado);
    if (CaseFolder::updating())
        QSKIP("expected file rewritten");
}

// Writes the case's file through its writer, with `progresso`.
void gera(const QString &caso, const QString &caminho, const ProgressoArquivo &progresso)
{
    const QDate inicio(2026, 3, 1), fim(2026, 3, 31);
    if (caso == QLatin1String("arquivo_nfe")) {
        QCOMPARE(GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"), caminho, 2, progresso), 5);
    } else if (caso == QLatin1String("arquivo_nfe_desconto")) {
        QCOMPARE(GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"), caminho, 500, progresso), 2);
    } else if (caso == QLatin1String("arquivo_nfe_texto")) {
        QCOMPARE(GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"), caminho, 500, progresso), 1);
    } else if (caso == QLatin1String("arquivo_dief")) {
        DeclaracaoDIEF d;
        d.inicio = inicio;
        d.fim = fim;
        d.motivo = CodigoMotivo(6);
        QCOMPARE(GravaArquivoDIEF(d, caminho, progresso), 10);
    } else if (caso == QLatin1String("exporta_fortes")) {
        GravaArquivoFortes({inicio, fim, true, true}, caminho, progresso);
    } else {
        GravaArquivoLider(inicio, fim, caminho, progresso);
    }
}


// A text of `largura` characters, as a VARCHAR counts them, made to move a
// record that does not hold its fields: an accent typed apart from its
// letter, the field separator, a line break, a letter the code page lacks
// (written as its base letter) and a blank of another width. Each row's
// starts with its key, so unique keys hold. (A character the page has in no
// form refuses the file: caractereForaDaPagina.)
QString TextoLargo(const QString &chave, qint64 largura)
{
    static const QList<uint> padrao = QStringLiteral("JOSE\u0301 \u00C7|\u00C3\r\n\u1EBD\u3000W ").toUcs4();
    const QList<uint> inicio = (chave + QLatin1Char(' ')).toUcs4();
    QString t;
    for (qint64 i = 0; i < largura; ++i) {
        const uint c = i < inicio.size() ? inicio.at(i) : padrao.at((i - inicio.size()) % padrao.size());
        t += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    }
    return t;
}

// Every text column of `tabela` that is not a code the files select or join
// by (`codigos`) at its full width: a TEXT column at 60 characters.
void TextosNaLargura(const QString &tabela, const QString &chave, const QStringList &codigos)
{
    const QList<QSqlRecord> colunas = Db::rows(
        QStringLiteral("SELECT COLUMN_NAME, IF(DATA_TYPE IN ('char', 'varchar'), CHARACTER_MAXIMUM_LENGTH, 60)"
                       " FROM information_schema.COLUMNS"
                       " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND IS_GENERATED = 'NEVER'"
                       " AND DATA_TYPE IN ('char', 'varchar', 'tinytext', 'text', 'mediumtext', 'longtext')"),
        {tabela});
    QVERIFY2(!colunas.isEmpty(), qPrintable(tabela));
    for (const QSqlRecord &c : colunas) {
        const QString coluna = c.value(0).toString();
        if (codigos.contains(coluna, Qt::CaseInsensitive))
            continue;
        for (const QSqlRecord &linha : Db::rows(QStringLiteral("SELECT `%1` FROM `%2`").arg(chave, tabela)))
            Db::exec(QStringLiteral("UPDATE `%1` SET `%2` = ? WHERE `%3` = ?").arg(tabela, coluna, chave),
                     {TextoLargo(linha.value(0).toString(), c.value(1).toLongLong()), linha.value(0)});
    }
}

// An amount as a file writes it ("1234.5", "1234,50") in centavos.
qint64 CentavosDe(const QString &texto)
{
    return Centavos(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
}

// A file's records, apart by CR LF, in the file's code page.
QStringList Registros(const QString &caminhoWindows)
{
    QStringList r = QString::fromLatin1(CaseFolder::read(CaminhoLocal(caminhoWindows))).split(QStringLiteral("\r\n"));
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

// The notes of the period of every figure: exits with freight, insurance,
// ICMS ST, IPI, import tax, other expenses and a global discount, fractional
// quantities, lines carrying their own IPI and ST (as the note editor and
// the typed notes store them), a pad note whose typed head figures are
// kept, a service note, an exit of another CFOP; entries of the three kinds
// DARF counts, the purchase carrying every figure in its items too, per unit
// as the goods-entry screen stores them (the files carry the line's).
const char *const kNotasCompletas[] = {
    "UPDATE cadempresa SET regrecolhimento = '7', contribuinteipi = 'S', substituto = 'N', PROVIN_FDI = 'S',"
    " PERC_FDI = 7.5, DT_VENC_FDI = '2026-04-10', codmuni_ibge_cont = 2611606, codpais = 1058 WHERE codempresa = 1",
    "UPDATE cadparametos SET versao_nfe = '4.00', CodUFEmpresa = 26, ModelDocFiscal = '55', FormImpDANFE = '1',"
    " AmbienteProdNFe = '2', ProcesEmisNFe = '0', TipoPISCofins = '02', OperacaoPISCofins = '01', serienf = '1'"
    " WHERE codempresa = 1",
    "INSERT INTO cadcliente (codcli, uf, codmunicipio, codpais, CodPartFortes) VALUES (1, 'PE', 2611606, 1058, 907)",
    "INSERT INTO cadfornec (codfornec, uf, codmunicipio, codpais, CodPartFortes) VALUES (1, 'SP', 3550308, 1058, 501)",
    "INSERT INTO cadprod (codprod, revenda, percdebicms, CodFortes) VALUES (10, 'S', 17, 1010), (11, 'N', 0, 1011),"
    " (12, 'N', 12, 1012)",
    // 301: every figure but the other expenses; 302 the other expenses;
    // 303 lines with their own IPI and ST; 304 the pad note (typed head:
    // products 100,00, its line 99,99); 305 a service; 306 CFOP 5405.
    "INSERT INTO nfsaidas (numtranssaida, numnota, serie, dtemissao, codcli, cfop, tipo, EntSai, ChaveNFe, DvNFe,"
    " CodNumericoNFe, ModFrete, vlprod, VlFrete, VlSeguro, vldespacessoria, VlIPI, VlII, vlsubstituicao,"
    " basesubstituicao, VlDesconto, vlnota, baseicms, vlicms, vlpis, vlcofins) VALUES"
    " (1, 301, '1', '2026-03-05', 1, '5102', 'A', 'SAIDA', '2626031122233300018155001000000301112345678', 3, '012345678',"
    "  'EMITENTE', 1026, 10, 5, 0, 2, 1, 3, 30, 1.5, 1045.5, 1025, 174.25, 16.93, 77.98),"
    " (2, 302, '1', '2026-03-06', 1, '5102', 'A', 'SAIDA', '2626031122233300018155001000000302112345678', 4, '012345678',"
    "  'EMITENTE', 50, 1, 0, 4, 0, 0, 0, 0, 0, 55, 50, 8.5, 0, 0),"
    " (3, 303, '1', '2026-03-07', 1, '5102', 'A', 'SAIDA', '2626031122233300018155001000000303112345678', 5, '012345678',"
    "  'DESTINATARIO', 53.31, 0, 0, 0, 2.67, 0, 2.16, 36, 0, 58.14, 53.31, 9.06, 0, 0),"
    " (4, 304, 'D', '2026-03-08', 1, '5102', 'A', 'SAIDA', NULL, NULL, NULL, 'EMITENTE', 100, 0, 0, 0, 0, 0, 0, 0, 0, 100,"
    "  0, 0, 0, 0),"
    " (5, 305, '1', '2026-03-09', 1, '5933', 'S', 'SAIDA', NULL, NULL, NULL, 'EMITENTE', 80, 0, 0, 0, 0, 0, 0, 0, 0, 80,"
    "  0, 0, 0, 0),"
    " (6, 306, '1', '2026-03-10', 1, '5405', 'A', 'SAIDA', '2626031122233300018155001000000306112345678', 6, '012345678',"
    "  'EMITENTE', 24.68, 0, 0, 0, 0, 0, 0, 0, 0, 24.68, 0, 0, 0, 0)",
    "INSERT INTO nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, cfop, und, qtsaida, prvenda, vltotalnf, CST,"
    " bsicms, aliqicms, vlicms, bs_st, vlst, AdicionalST, ReducST, AliqICMSST, bsipi, aliqipi, vlipi, CustoContabil,"
    " VlPIS, VlCofins) VALUES"
    " (1, 1, 301, 10, '5102', 'UN', 2.5, 10, 25, '10', 25, 17, 4.25, 0, 0, 40, 0, 18, 0, 0, 0, 5, 0.41, 1.9),"
    " (2, 1, 301, 11, '5102', 'UN', 0.333, 3, 1, '00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0.02, 0.08),"
    " (3, 1, 301, 12, '5102', 'UN', 999.999, 1, 1000, '10', 1000, 17, 170, 0, 0, 40, 0, 18, 0, 0, 0, 1, 16.5, 76),"
    " (4, 2, 302, 10, '5102', 'UN', 1, 50, 50, '00', 50, 17, 8.5, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0),"
    " (5, 3, 303, 10, '5102', 'UN', 1.5, 20, 30, '10', 30, 17, 5.1, 36, 2.16, 40, 0, 18, 30, 5, 1.5, 5, 0, 0),"
    " (6, 3, 303, 11, '5102', 'UN', 3, 7.77, 23.31, '00', 23.31, 17, 3.96, 0, 0, 0, 0, 0, 23.31, 5, 1.17, 1, 0, 0),"
    " (7, 4, 304, 10, '5102', 'UN', 1, 99.99, 99.99, '00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0),"
    " (8, 5, 305, 12, '5933', 'UN', 1, 80, 80, '00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0),"
    " (9, 6, 306, 10, '5405', 'UN', 2, 12.34, 24.68, '60', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0)",
    // 304 is a pad note, as the Série D screen stores it.
    "UPDATE nfsaidas SET bloco = 'S' WHERE numtranssaida = 4",
    "INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao) VALUES (301, '1', 1, 'CAIXA1'),"
    " (302, '1', 2, 'CAIXA1'), (303, '1', 3, 'CAIXA1'), (306, '1', 6, 'CAIXA1')",
    // 5001 a purchase (NF-e, its number in its key) carrying every figure
    // in its items too; 77 another entry; 88 for consumption.
    "INSERT INTO nfentradas (numtransent, codfornec, numnota, serie, cfop, tipo, EspecieDocumento, ChaveNFe, dtemissao,"
    " dtentrada, DtEntradaEstado, vlitens, vlfrete, vlseguro, vloutras, vlipi, vl_st, bs_st, vldesconto, vltotalnf,"
    " bsicms, aliqicms, vlicms, bsipi, tipofrete, tipo_pgto) VALUES"
    " (1, 1, 5001, '1', '1102', 'A', 'NFE', '35260344555666000177550010000050011234567890', '2026-03-01', '2026-03-02',"
    "  '2026-03-02', 1000, 12.5, 3, 4, 50, 9, 90, 10, 1068.5, 1000, 12, 120, 1000, 0, 1),"
    " (2, 1, 77, '1', '1949', 'AB', 'NF', NULL, '2026-03-09', '2026-03-10', '2026-03-10', 15, 0, 0, 0, 0, 0, 0, 0, 15,"
    "  0, 0, 0, 0, 1, 0),"
    " (3, 1, 88, '1', '1556', 'EC', 'NF', NULL, '2026-03-11', '2026-03-12', '2026-03-12', 20, 0, 0, 0, 0, 0, 0, 0, 20,"
    "  0, 0, 0, 0, 1, 0)",
    "INSERT INTO nfentradasitens (codent, numtransent, numnota, codprod, cfop, und, qtent, prcompra, vltotalnf, vlipi,"
    " bsipi, aliqipi, bsicms, aliqicms, bs_st, aliqst, vlst, vldesc, vlcustocont) VALUES"
    " (1, 1, 5001, 10, '1102', 'UN', 2, 300, 600, 15, 300, 5, 300, 12, 27, 10, 2.7, 3, 315),"
    " (2, 1, 5001, 11, '1102', 'UN', 4, 100, 400, 5, 100, 5, 100, 12, 9, 10, 0.9, 1, 105),"
    " (3, 2, 77, 10, '1949', 'UN', 1.5, 10, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10),"
    " (4, 3, 88, 12, '1556', 'UN', 1, 20, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20)",
};

// The columns the files select, join or branch by: codes, kept as the
// fixture sets them while every other text column takes its full width.
const struct
{
    const char *tabela;
    const char *chave;
    const char *codigos;
} kTabelasDosArquivos[] = {
    {"cadempresa", "codempresa", "regrecolhimento,contribuinteipi,substituto,PROVIN_FDI"},
    {"cadcliente", "codcli", "uf"},
    {"cadfornec", "codfornec", ""},
    {"cadprod", "codprod", "revenda"},
    {"nfsaidas", "numtranssaida",
     "serie,tipo,EntSai,cfop,ChaveNFe,CodNumericoNFe,ModFrete,Gerada,bloco,TipoSaida,Finalidade,ProtocoloNFe,consolidada"},
    {"nfsaidasitens", "numsaidas", "cfop,CST,serie"},
    {"nfentradas", "numtransent", "tipo,cfop,serie,EspecieDocumento,ChaveNFe"},
    {"nfentradasitens", "codent", "cfop"},
};

// What each note of kNotasCompletas is worth, as its figures make it (the
// products less the discount plus what the note adds; the pad note's as
// typed on its pad), in centavos.
const QHash<QString, qint64> kValorDasNotas = {
    {QStringLiteral("301"), 102600 - 150 + 1000 + 500 + 300 + 200 + 100},
    {QStringLiteral("302"), 5000 + 100 + 400},
    {QStringLiteral("303"), 5331 + 267 + 216},
    {QStringLiteral("304"), 10000},
    {QStringLiteral("306"), 2468},
};

// The fields of each record kind, by the layouts (a record is its name and
// its fields apart by '|'); an ICMS record of a CST with ST takes six more
// when the item carries it.
const QHash<QString, QSet<int>> kCamposNFe = {
    {QStringLiteral("NOTAFISCAL"), {2}}, {QStringLiteral("A"), {3}},    {QStringLiteral("B"), {19}},
    {QStringLiteral("C"), {8}},          {QStringLiteral("C02"), {2}},  {QStringLiteral("C05"), {13}},
    {QStringLiteral("E"), {5}},          {QStringLiteral("E02"), {3}},  {QStringLiteral("E03"), {3}},
    {QStringLiteral("E05"), {13}},       {QStringLiteral("H"), {3}},    {QStringLiteral("I"), {20}},
    {QStringLiteral("M"), {1}},          {QStringLiteral("N"), {1}},    {QStringLiteral("N02"), {7}},
    {QStringLiteral("N03"), {8, 14}},    {QStringLiteral("N04"), {8}},  {QStringLiteral("N05"), {8, 14}},
    {QStringLiteral("N06"), {8}},        {QStringLiteral("N07"), {8}},  {QStringLiteral("N08"), {6}},
    {QStringLiteral("N09"), {8, 14}},    {QStringLiteral("N10"), {8, 14}}, {QStringLiteral("O"), {6}},
    {QStringLiteral("O07"), {4}},        {QStringLiteral("O08"), {2}},  {QStringLiteral("O10"), {4}},
    {QStringLiteral("P"), {6}},          {QStringLiteral("Q"), {1}},    {QStringLiteral("Q02"), {5}},
    {QStringLiteral("S"), {1}},          {QStringLiteral("S02"), {5}},  {QStringLiteral("W"), {1}},
    {QStringLiteral("W02"), {16}},       {QStringLiteral("X"), {2}},    {QStringLiteral("X03"), {6}},
    {QStringLiteral("X04"), {2}},        {QStringLiteral("X05"), {2}},  {QStringLiteral("X18"), {4}},
    {QStringLiteral("X26"), {8}},        {QStringLiteral("Z"), {4}},
};
const QHash<QString, int> kCamposFortes = {
    {QStringLiteral("CAB"), 8}, {QStringLiteral("PAR"), 30}, {QStringLiteral("PRO"), 12},
    {QStringLiteral("OUM"), 4}, {QStringLiteral("NFM"), 67}, {QStringLiteral("PNM"), 39},
    {QStringLiteral("INM"), 19}, {QStringLiteral("SNM"), 8}, {QStringLiteral("TRA"), 2},
};
const QHash<QString, int> kCamposLider = {
    {QStringLiteral("0000"), 20}, {QStringLiteral("0150"), 16}, {QStringLiteral("0175"), 12},
    {QStringLiteral("0200"), 7},  {QStringLiteral("0400"), 5},  {QStringLiteral("C020"), 27},
    {QStringLiteral("C300"), 26},
};
// The DIEF's fixed widths (the products' with the NCM of an IPI payer).
const QHash<QString, int> kLarguraDIEF = {
    {QStringLiteral("EMP"), 184}, {QStringLiteral("CTD"), 242}, {QStringLiteral("PRD"), 116},
    {QStringLiteral("PAR"), 115}, {QStringLiteral("TOT"), 18},
};

// A sum a file's totals record states against what its items add up to.
void ConfereSoma(const QString &arquivo, const QString &nota, const QString &total, qint64 declarado, qint64 somado)
{
    QVERIFY2(declarado == somado, qPrintable(QStringLiteral("%1, nota %2: %3 %4, a soma dos itens %5")
                                                 .arg(arquivo, nota, total, FormatarCentavos(declarado),
                                                      FormatarCentavos(somado))));
}

// A file already there, that a refused or cancelled writing leaves as it was.
void Anterior(const QString &caminhoWindows)
{
    const QString local = CaminhoLocal(caminhoWindows);
    QDir().mkpath(QFileInfo(local).path());
    QFile f(local);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("ANTERIOR");
}

// Prints with the print checker on: the faults it found, described.
QStringList FaltasAoImprimir(const std::function<void()> &imprime)
{
    PrintCheck::setEnabled(true);
    PrintCheck::take();
    const TextPrinter::Output anterior = TextPrinter::setOutput([](const TextPrinter &) {});
    imprime();
    TextPrinter::setOutput(anterior);
    QStringList faltas;
    for (const PrintFault &f : PrintCheck::take())
        faltas << f.describe();
    PrintCheck::setEnabled(false);
    return faltas;
}

// The figure printed on `linha` of a text page's writes, left to right.
QStringList EscritosNaLinha(const TextPrinter &p, int pagina, int linha)
{
    QStringList out;
    QMap<int, QString> porColuna;
    for (const QString &e : p.writtenTexts().value(pagina)) {
        const QStringList partes = e.split(QLatin1Char('|'));
        if (partes.value(0).toInt() == linha)
            porColuna.insert(partes.value(1).toInt(), partes.mid(3).join(QLatin1Char('|')));
    }
    for (const QString &t : std::as_const(porColuna))
        out << t;
    return out;
}

} // namespace

// Each tax and accounting file from a real schema, byte for byte against the
// case's expected file (code page 1252, CR LF as each layout has it).
class TstArquivosFiscais : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    }

    void init()
    {
        for (const char *t : {"notas_nfe", "nfsaidas", "nfsaidasitens", "nfentradas", "nfentradasitens", "cadcliente",
                              "cadfornec", "cadprod", "cadcomplementoitens"})
            Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }

    void arquivo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("NF-e") << "arquivo_nfe" << "C:\\NOTAFISCAL.txt";
        // Typed text with "|" and line breaks; item ICMS that rounds up.
        QTest::newRow("NF-e, textos e somas") << "arquivo_nfe_texto" << "C:\\NOTAFISCAL.txt";
        // Items' products to the centavo, the global discount spread over them.
        QTest::newRow("NF-e, desconto global") << "arquivo_nfe_desconto" << "C:\\NOTAFISCAL.txt";
        QTest::newRow("DIEF") << "arquivo_dief" << "C:\\DIEF.txt";
        QTest::newRow("Fortes") << "exporta_fortes" << "C:\\bkp\\SistemaForte.fs";
        QTest::newRow("Líder") << "exporta_lider" << "C:\\bkp\\LiderEntradas.txt";
    }
    void arquivo()
    {
        QFETCH(QString, caso);
        QFETCH(QString, caminho);
        Carrega(caso);
        QFile::remove(CaminhoLocal(caminho));
        // The progress sees every step in order and ends at its total; it
        // changes nothing in the file.
        QList<QPair<int, int>> passos;
        gera(caso, caminho, [&passos](int feitos, int total) {
            passos.append({feitos, total});
            return true;
        });
        QVERIFY(passos.size() >= 2);
        for (int i = 1; i < passos.size(); ++i) {
            QVERIFY(passos.at(i - 1).first <= passos.at(i).first);
            QCOMPARE(passos.at(i).second, passos.first().second);
        }
        QCOMPARE(passos.first().first, 0);
        QCOMPARE(passos.last().first, passos.last().second);
        Compara(CaseFolder::read(CaminhoLocal(caminho)), CaseDir(caso) + QStringLiteral("/expected.txt"));
    }

    // Cancelled at any step, from the first to the last: the writer stops,
    // the file already there stays as it was and nothing half-written is
    // left beside it.
    void cancelado_data() { arquivo_data(); }
    void cancelado()
    {
        QFETCH(QString, caso);
        QFETCH(QString, caminho);
        Carrega(caso);
        const QString local = CaminhoLocal(caminho);
        QDir().mkpath(QFileInfo(local).path());
        int passos = 0;
        QFile::remove(local);
        gera(caso, caminho, [&passos](int, int) {
            ++passos;
            return true;
        });
        QVERIFY(passos >= 2);
        for (int ate = 1; ate <= passos; ++ate) {
            Anterior(caminho);
            int vistos = 0;
            QVERIFY_THROWS_EXCEPTION(ArquivoCancelado, gera(caso, caminho, [&vistos, ate](int, int) {
                return ++vistos < ate;
            }));
            QCOMPARE(vistos, ate);   // stopped at the step that said so
            QCOMPARE(CaseFolder::read(local), QByteArray("ANTERIOR"));
            const QString nome = QFileInfo(local).fileName();
            QCOMPARE(QDir(QFileInfo(local).path()).entryList({nome + QStringLiteral("*")}, QDir::Files | QDir::Hidden),
                     QStringList{nome});
        }
    }

    // The accounting exports write as they read: half-way through a long
    // period the unfinished file beside the final name already holds what
    // was read (nothing waits in memory for the end), and the finished file
    // is the same whatever the batch.
    void exportaGravaAoLer_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("Fortes") << "exporta_fortes";
        QTest::newRow("Líder") << "exporta_lider";
    }
    void exportaGravaAoLer()
    {
        QFETCH(QString, caso);
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, uf) VALUES (1, 'FORNECEDOR DE OURO', 'SP')"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und) SELECT seq, CONCAT('PRODUTO ', seq), 'UN'"
                                " FROM seq_1_to_40"));
        Db::exec(QStringLiteral("INSERT INTO nfentradas (numtransent, codfornec, numnota, serie, cfop, tipo, dtemissao,"
                                " dtentrada, vltotalnf) SELECT seq, 1, 1000 + seq, '1', '2102', 'A',"
                                " DATE '2026-03-01' + INTERVAL (seq % 28) DAY, DATE '2026-03-01' + INTERVAL (seq % 28) DAY,"
                                " 100 FROM seq_1_to_400"));
        Db::exec(QStringLiteral("INSERT INTO nfentradasitens (numtransent, numnota, codprod, cfop, qtent, prcompra,"
                                " vltotalnf) SELECT n.seq, 1000 + n.seq, 1 + (n.seq + p.seq) % 40, '2102', 1, 50, 50"
                                " FROM seq_1_to_400 n JOIN seq_1_to_3 p"));
        const QDate inicio(2026, 3, 1), fim(2026, 3, 31);
        const QString caminho = QStringLiteral("C:\\bkp\\exporta.txt");
        const QString local = CaminhoLocal(caminho);
        QDir().mkpath(QFileInfo(local).path());
        QFile::remove(local);
        const QString nome = QFileInfo(local).fileName();
        const QDir pasta(QFileInfo(local).path());
        // Bytes on disk in the unfinished file, half-way through.
        qint64 noMeio = -1;
        const ProgressoArquivo olha = [&](int feitos, int total) {
            if (noMeio < 0 && feitos * 2 >= total && feitos < total)
                noMeio = emEscrita(pasta, nome);
            return true;
        };
        const auto gera = [&](const ProgressoArquivo &p, int lote) {
            if (caso == QLatin1String("exporta_fortes"))
                GravaArquivoFortes({inicio, fim, true, false}, caminho, p, lote);
            else
                GravaArquivoLider(inicio, fim, caminho, p, lote);
            return CaseFolder::read(local);
        };
        const QByteArray porLotes = gera(olha, 50);
        QVERIFY2(noMeio > 16 * 1024, qPrintable(QStringLiteral("%1 of %2 bytes half-way").arg(noMeio).arg(porLotes.size())));
        QVERIFY(porLotes.contains(caso == QLatin1String("exporta_fortes") ? "NFM|" : "|C020|"));
        QCOMPARE(gera({}, 100000), porLotes);
    }


    // Every tax file the program makes, from notes of every figure and
    // with every text column the files read at its full width: each record
    // has its fields (a separated file) or its width (the DIEF), each total
    // is the sum of its items, each document carries its own number, and a
    // note the NF-e file cannot add up is refused naming it.
    void cadaArquivoConfere()
    {
        // The company and its parameters as they were, for the other cases.
        for (const char *t : {"cadempresa", "cadparametos"})
            Db::exec(QStringLiteral("CREATE TEMPORARY TABLE zt_%1 SELECT * FROM %1").arg(QLatin1String(t)));
        const auto restaura = qScopeGuard([] {
            for (const char *t : {"cadempresa", "cadparametos"}) {
                Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
                Db::exec(QStringLiteral("INSERT INTO %1 SELECT * FROM zt_%1").arg(QLatin1String(t)));
                Db::exec(QStringLiteral("DROP TEMPORARY TABLE zt_%1").arg(QLatin1String(t)));
            }
        });
        for (const char *sql : kNotasCompletas)
            Db::exec(QLatin1String(sql));
        for (const auto &t : kTabelasDosArquivos)
            TextosNaLargura(QLatin1String(t.tabela), QLatin1String(t.chave),
                            QString::fromLatin1(t.codigos).split(QLatin1Char(','), Qt::SkipEmptyParts));
        const QDate inicio(2026, 3, 1), fim(2026, 3, 31);

        // NF-e: the note of other expenses first refused, naming it, no file made.
        const QString nfe = QStringLiteral("C:\\NOTAFISCAL.txt");
        QFile::remove(CaminhoLocal(nfe));
        try {
            GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"), nfe);
            QFAIL("a note whose items cannot carry its other expenses was written");
        } catch (const std::runtime_error &e) {
            QVERIFY2(QString::fromStdString(e.what()).startsWith(QStringLiteral("A nota 302 (série 1) tem outras despesas")),
                     e.what());
        }
        QVERIFY(!QFile::exists(CaminhoLocal(nfe)));
        Db::exec(QStringLiteral("DELETE FROM notas_nfe WHERE numnota = 302"));
        QCOMPARE(GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"), nfe), 3);
        QHash<QString, qint64> valorNoNFe;
        {
            QString nota;
            // What the items carry, by the W02 field it adds up to.
            QHash<int, qint64> soma;
            for (const QString &r : Registros(nfe)) {
                const QStringList f = r.split(QLatin1Char('|'));
                QVERIFY2(kCamposNFe.value(f.first()).contains(int(f.size())),
                         qPrintable(QStringLiteral("NF-e: %1 campos em \"%2\"").arg(f.size()).arg(r)));
                const QString n = f.first();
                if (n == QLatin1String("A")) {
                    soma.clear();
                    nota = TrechoInteiro(f.at(2), 3 + 25, 9);
                } else if (n == QLatin1String("B")) {
                    // The number the key carries is the note's.
                    QCOMPARE(f.at(7).rightJustified(9, QLatin1Char('0')), nota);
                    nota = f.at(7);
                } else if (n == QLatin1String("I")) {
                    soma[5] += CentavosDe(f.at(11));
                    soma[6] += CentavosDe(f.at(16));
                    soma[7] += CentavosDe(f.at(17));
                    soma[8] += CentavosDe(f.at(18));
                } else if (QRegularExpression(QStringLiteral("^N(0[2-79]|10)$")).match(n).hasMatch()) {
                    soma[1] += CentavosDe(f.at(4));
                    soma[2] += CentavosDe(f.at(6));
                    if (f.size() == 14) {
                        soma[3] += CentavosDe(f.at(10));
                        soma[4] += CentavosDe(f.at(12));
                    }
                } else if (n == QLatin1String("O07")) {
                    soma[10] += CentavosDe(f.at(2));
                } else if (n == QLatin1String("P")) {
                    soma[9] += CentavosDe(f.at(3));
                } else if (n == QLatin1String("Q02")) {
                    soma[11] += CentavosDe(f.at(4));
                } else if (n == QLatin1String("S02")) {
                    soma[12] += CentavosDe(f.at(4));
                } else if (n == QLatin1String("W02")) {
                    const char *nomes[] = {"", "vBC", "vICMS", "vBCST", "vST", "vProd", "vFrete", "vSeg", "vDesc", "vII",
                                           "vIPI", "vPIS", "vCOFINS"};
                    for (int k = 1; k <= 12; ++k)
                        ConfereSoma(QStringLiteral("NF-e"), nota, QLatin1String(nomes[k]), CentavosDe(f.at(k)), soma.value(k));
                    const qint64 valor = CentavosDe(f.at(14));
                    QCOMPARE(valor, CentavosDe(f.at(5)) - CentavosDe(f.at(8)) + CentavosDe(f.at(4)) + CentavosDe(f.at(6))
                                        + CentavosDe(f.at(7)) + CentavosDe(f.at(9)) + CentavosDe(f.at(10))
                                        + CentavosDe(f.at(13)));
                    QCOMPARE(valor, kValorDasNotas.value(nota, -1));
                    valorNoNFe.insert(nota, valor);
                }
            }
            QCOMPARE(QSet<QString>(valorNoNFe.keyBegin(), valorNoNFe.keyEnd()),
                     (QSet<QString>{QStringLiteral("301"), QStringLiteral("303"), QStringLiteral("306")}));
        }

        // Fortes: entries and exits.
        const QString fortes = QStringLiteral("C:\\bkp\\SistemaForte.fs");
        GravaArquivoFortes({inicio, fim, true, true}, fortes);
        {
            QStringList nfm;
            qint64 itens = 0, ipi = 0, st = 0;
            const auto fecha = [&] {
                if (nfm.isEmpty())
                    return;
                const QString nota = nfm.at(8);
                // The pad note's products are what its pad shows (100,00 over
                // a line of 99,99), as every reader has them.
                if (nota == QLatin1String("304"))
                    QCOMPARE(CentavosDe(nfm.at(25)), qint64(10000));
                else
                    ConfereSoma(QStringLiteral("Fortes"), nota, QStringLiteral("vlitens"), CentavosDe(nfm.at(25)), itens);
                ConfereSoma(QStringLiteral("Fortes"), nota, QStringLiteral("vlipi"), CentavosDe(nfm.at(31)), ipi);
                ConfereSoma(QStringLiteral("Fortes"), nota, QStringLiteral("vl_st"), CentavosDe(nfm.at(32)), st);
                // An exit's value is the one the NF-e file gives it.
                if (nfm.at(2) == QLatin1String("S"))
                    QCOMPARE(CentavosDe(nfm.at(35)), kValorDasNotas.value(nota, -1));
                nfm.clear();
            };
            QStringList numeros;
            for (const QString &r : Registros(fortes)) {
                const QStringList f = r.split(QLatin1Char('|'));
                QVERIFY2(kCamposFortes.value(f.first()) == f.size(),
                         qPrintable(QStringLiteral("Fortes: %1 campos em \"%2\"").arg(f.size()).arg(r)));
                if (f.first() == QLatin1String("PNM")) {
                    itens += CentavosDe(f.at(8));
                    ipi += CentavosDe(f.at(9));
                    st += CentavosDe(f.at(19));
                    continue;
                }
                if (f.first() == QLatin1String("INM") || f.first() == QLatin1String("SNM"))
                    continue;
                fecha();
                if (f.first() == QLatin1String("NFM")) {
                    nfm = f;
                    itens = ipi = st = 0;
                    numeros << f.at(2) + f.at(8);
                }
            }
            // Each document by its own number (an NF-e's from its key).
            QCOMPARE(numeros, (QStringList{QStringLiteral("E5001"), QStringLiteral("E77"), QStringLiteral("S301"),
                                           QStringLiteral("S302"), QStringLiteral("S303"), QStringLiteral("S304"),
                                           QStringLiteral("S306")}));
        }

        // Líder: the entries.
        const QString lider = QStringLiteral("C:\\bkp\\LiderEntradas.txt");
        GravaArquivoLider(inicio, fim, lider);
        {
            QStringList c020;
            QHash<int, qint64> soma;
            // The C020 field and the C300 field it adds up.
            const QList<std::pair<int, int>> pares = {{15, 7}, {14, 8}, {20, 15}, {21, 17}, {22, 18}, {23, 20}, {24, 24}};
            const auto fecha = [&] {
                if (c020.isEmpty())
                    return;
                for (const auto &[total, item] : pares)
                    ConfereSoma(QStringLiteral("Líder"), c020.at(8), QStringLiteral("campo %1").arg(total),
                                CentavosDe(c020.at(total)), soma.value(item));
                c020.clear();
            };
            QStringList numeros;
            for (const QString &r : Registros(lider)) {
                const QStringList f = r.split(QLatin1Char('|'));
                QVERIFY2(f.first().isEmpty() && f.last() == QLatin1String("CRLF") && kCamposLider.value(f.value(1)) == f.size(),
                         qPrintable(QStringLiteral("Líder: %1 campos em \"%2\"").arg(f.size()).arg(r)));
                if (f.at(1) == QLatin1String("C300")) {
                    for (const auto &[total, item] : pares)
                        soma[item] += CentavosDe(f.at(item));
                    continue;
                }
                fecha();
                if (f.at(1) == QLatin1String("C020")) {
                    c020 = f;
                    soma.clear();
                    numeros << f.at(8);
                }
            }
            fecha();
            QCOMPARE(numeros, (QStringList{QStringLiteral("5001"), QStringLiteral("77")}));
        }

        // DIEF: every record at its width; the purchase's total. A unit its
        // field holds (a longer one is refused for the file, naming it): two
        // characters once what no one sees is dropped, one of them a letter
        // the code page has only as its base letter.
        Db::exec(QStringLiteral("UPDATE cadprod SET und = ?"), {QStringLiteral("\u00C9\u200B\u1EBD")});
        DeclaracaoDIEF d;
        d.inicio = inicio;
        d.fim = fim;
        const QString dief = QStringLiteral("C:\\DIEF.txt");
        QCOMPARE(GravaArquivoDIEF(d, dief), 8);
        {
            const QStringList r = Registros(dief);
            QCOMPARE(r.size(), 8);
            for (const QString &linha : r) {
                const QString tipo = linha.left(3);
                if (tipo == QLatin1String("FIM"))
                    QCOMPARE(linha.size(), 3 + 9 + 1);
                else
                    QVERIFY2(linha.size() == kLarguraDIEF.value(tipo, -1),
                             qPrintable(QStringLiteral("DIEF: %1 com %2 caracteres: \"%3\"").arg(tipo).arg(linha.size()).arg(linha)));
            }
            QVERIFY(r.contains(QStringLiteral("TOT000000000106850")));
            QVERIFY(r.last().endsWith(QLatin1String("8")));
        }

        // DARF: the year's table from the same notes, each column the sum of
        // its notes (the pad note at its typed value), and its print.
        const TabelaDARF t = CalculaDARF(2026);
        QCOMPARE(t.valor[2][TabelaDARF::Compras], qint64(106850));
        QCOMPARE(t.valor[2][TabelaDARF::OutEntradas], qint64(1500));
        QCOMPARE(t.valor[2][TabelaDARF::Consumo], qint64(2000));
        QCOMPARE(t.valor[2][TabelaDARF::Vendas], qint64(104550 + 5500 + 5814 + 10000));
        QCOMPARE(t.valor[2][TabelaDARF::OutSaidas], qint64(2468));
        QCOMPARE(t.valor[2][TabelaDARF::Servicos], qint64(8000));
        QCOMPARE(t.total[2], t.valor[2][TabelaDARF::Vendas] + t.valor[2][TabelaDARF::Servicos]);
        for (int c = 0; c < TabelaDARF::Colunas; ++c)
            QCOMPARE(t.totalColuna[c], t.valor[2][c]);
        QCOMPARE(t.totalGeral, t.total[2]);
    }


    // A figure of a file as it was typed or stored, whatever its size: the
    // binary double's noise never adds a centavo or a unit.
    void numerosDoArquivo_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("fixo2");
        QTest::addColumn<QString>("fixo4");
        QTest::addColumn<QString>("curto");
        QTest::addColumn<QString>("cortado");
        QTest::addColumn<QString>("centavos");
        QTest::newRow("cinco trilhões") << 5000000000000.00 << "5000000000000.00" << "5000000000000.0000"
                                        << "5000000000000" << "5000000000000" << "500000000000000";
        QTest::newRow("o maior da coluna") << 9999999999999.99 << "9999999999999.99" << "9999999999999.9900"
                                           << "9999999999999.99" << "9999999999999.99" << "999999999999999";
        QTest::newRow("cinquenta bilhões a quatro casas") << 50000000000.0001 << "50000000000.00" << "50000000000.0001"
                                                          << "50000000000.0001" << "50000000000" << "5000000000000";
        QTest::newRow("meio centavo como digitado") << 1.005 << "1.01" << "1.0050" << "1.005" << "1" << "100";
        QTest::newRow("0,125") << 0.125 << "0.13" << "0.1250" << "0.125" << "0.12" << "12";
        QTest::newRow("17,089 cortado") << 17.089 << "17.09" << "17.0890" << "17.089" << "17.08" << "1708";
        QTest::newRow("negativo que arredonda a zero") << -0.004 << "0.00" << "-0.0040" << "-0.004" << "0" << "0";
        QTest::newRow("negativo") << -2.5 << "-2.50" << "-2.5000" << "-2.5" << "-2.5" << "-250";
        QTest::newRow("soma com ruído") << 0.1 + 0.2 << "0.30" << "0.3000" << "0.3" << "0.3" << "30";
        QTest::newRow("zero") << 0.0 << "0.00" << "0.0000" << "0" << "0" << "0";
    }
    void numerosDoArquivo()
    {
        QFETCH(double, valor);
        QTEST(NumeroFixo(valor, 2), "fixo2");
        QTEST(NumeroFixo(valor, 4), "fixo4");
        QTEST(NumeroCurto(valor), "curto");
        QTEST(NumeroCortado(valor), "cortado");
        QTEST(CentavosCortados(valor), "centavos");
        QFETCH(QString, curto);
        QCOMPARE(NumeroCurto(valor, QLatin1Char(',')), QString(curto).replace(QLatin1Char('.'), QLatin1Char(',')));
    }

    // Text in the code page: an accent typed apart from its letter is that
    // letter, a letter the page lacks its base letter, a sign it lacks its
    // plain look-alike (its compatibility form, else the plain sign), what
    // has none one "?"; a fixed field holds exactly its width in bytes,
    // whatever it holds, a look-alike of two characters cut whole.
    void textoDoArquivo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("campo6");
        QTest::newRow("acento à parte") << QStringLiteral("JOSE\u0301") << QByteArray("JOS\xC9") << QByteArray("JOS\xC9  ");
        QTest::newRow("composto") << QStringLiteral("JOS\u00C9") << QByteArray("JOS\xC9") << QByteArray("JOS\xC9  ");
        QTest::newRow("letra fora da página") << QStringLiteral("\u1EBDS\u0219") << QByteArray("eSs") << QByteArray("eSs   ");
        QTest::newRow("acento sem letra") << QStringLiteral("q\u0301A") << QByteArray("qA") << QByteArray("qA    ");
        QTest::newRow("emoji") << QStringLiteral("A\U0001F600B") << QByteArray("A?B") << QByteArray("A?B   ");
        QTest::newRow("longo, cortado inteiro") << QStringLiteral("ABCDE\u0301FGH") << QByteArray("ABCD\xC9" "FGH")
                                                << QByteArray("ABCD\xC9" "F");
        QTest::newRow("euro") << QStringLiteral("\u20AC 1") << QByteArray("\x80 1") << QByteArray("\x80 1   ");
        QTest::newRow("parecidos") << QStringLiteral("\u2033\u2032\u2212\u2010\u2011\uFF21\uFB01\u2116\u2103\u33A1")
                                   << QByteArray("\"'---AfiNo\xB0" "Cm2") << QByteArray("\"'---A");
        QTest::newRow("ligadura no fim do campo") << QStringLiteral("ABCDE\uFB01") << QByteArray("ABCDEfi")
                                                  << QByteArray("ABCDEf");
        QTest::newRow("travessões da página") << QStringLiteral("\u2013\u2012\u2014") << QByteArray("\x96-\x97")
                                              << QByteArray("\x96-\x97   ");
        QTest::newRow("fração") << QStringLiteral("\u2153 KG") << QByteArray("1/3 KG") << QByteArray("1/3 KG");
        QTest::newRow("letras de largura inteira") << QStringLiteral("\uFF2B\uFF27") << QByteArray("KG") << QByteArray("KG    ");
        QTest::newRow("sem parecido") << QStringLiteral("A\u4E2AB") << QByteArray("A?B") << QByteArray("A?B   ");
        // Pasted with what no one sees: dropped, never a "?".
        QTest::newRow("invisíveis") << QStringLiteral("\u200BJO\u200DS\u2060E\uFEFF") << QByteArray("JOSE")
                                    << QByteArray("JOSE  ");
        // What would move the text: a blank each.
        QTest::newRow("controles") << QStringLiteral("A\tB\u000BC\u000C\u001F\u2028\u2029\u0085\u007FD")
                                   << QByteArray("A B C      D") << QByteArray("A B C ");
        // A blank of any width (figure, thin, hair, narrow no-break,
        // mathematical, ideographic, no-break): the one blank.
        QTest::newRow("brancos") << QStringLiteral("A\u2007B\u2009C\u200AD\u202FE\u205FF\u3000G\u00A0H")
                                 << QByteArray("A B C D E F G H") << QByteArray("A B C ");
    }
    void textoDoArquivo()
    {
        QFETCH(QString, texto);
        QTEST(ParaWindows1252(texto), "bytes");
        QTEST(ParaWindows1252(CampoFixo(texto, 6)), "campo6");
        QCOMPARE(ParaWindows1252(CampoFixo(texto, 6, QLatin1Char('0'), true)).size(), 6);
        QCOMPARE(ParaWindows1252(CampoDeArquivo(texto + QStringLiteral("|\r\n"))),
                 ParaWindows1252(texto) + QByteArray("   "));
    }

    // A record with a character the code page has in no form (an emoji, a
    // full-width letter) is refused, naming the character, the record and
    // its field (a fixed-width record: its column), and nothing of it is
    // written; one the page carries (a letter as its base letter, a blank of
    // another width) is written.
    void caractereForaDaPagina_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QString>("recusa");   // empty: written
        QTest::newRow("emoji num nome") << QStringLiteral("E|JOSE \U0001F4E6 LTDA|123|")
                                        << "O caractere \"\U0001F4E6\" (U+1F4E6) no registro E (linha 2), campo 2"
                                           " (\"JOSE \U0001F4E6 LTDA\")";
        QTest::newRow("letra sem parecido") << QStringLiteral("|0150|41|\u4E2A|")
                                            << "O caractere \"\u4E2A\" (U+4E2A) no registro 0150 (linha 2), campo 4";
        QTest::newRow("unidade em largura inteira: KG") << QStringLiteral("|0150|41|\uFF2B\uFF27|") << QString();
        QTest::newRow("sinais tipográficos") << QStringLiteral("E|ANEL 2\u2033 \u2212 \u2116 5|") << QString();
        QTest::newRow("registro de largura fixa")
            << QStringLiteral("PRD") + QStringLiteral("12").leftJustified(30) + QStringLiteral("CORRENTE\U0001F4E6")
            << "O caractere \"\U0001F4E6\" (U+1F4E6) no registro PRD (linha 2), posição 42";
        QTest::newRow("letra pela sua letra base") << QStringLiteral("E|\u1EBDS\u0219|") << QString();
        QTest::newRow("brancos de outra largura") << QStringLiteral("E|A\u2009B\u3000C|") << QString();
    }
    void caractereForaDaPagina()
    {
        QFETCH(QString, registro);
        QFETCH(QString, recusa);
        QByteArray bytes;
        QBuffer saida(&bytes);
        saida.open(QIODevice::WriteOnly);
        GravadorRegistros g(&saida, GravadorRegistros::Fim::ComQuebra);
        g.grava(QStringLiteral("A|1|"));
        QString dito;
        try {
            g.grava(registro);
        } catch (const std::runtime_error &e) {
            dito = QString::fromStdString(e.what());
        }
        QCOMPARE(dito, RecusaCaractereDoArquivo(registro, 2));
        if (recusa.isEmpty()) {
            QVERIFY2(dito.isEmpty(), qPrintable(dito));
            QCOMPARE(g.quantidade(), 2);
            QVERIFY(!bytes.contains('?'));
            return;
        }
        QVERIFY2(dito.startsWith(recusa), qPrintable(dito));
        QVERIFY2(dito.endsWith(QStringLiteral("O arquivo não foi gravado.")), qPrintable(dito));
        QCOMPARE(bytes, QByteArray("A|1|\r\n"));
        QCOMPARE(g.quantidade(), 1);
    }

    // A participant's telephone in the Fortes file: "0" and its area code,
    // and the whole number, a mobile's nine digits too.
    void telefoneFortes_data()
    {
        QTest::addColumn<QString>("tel1");
        QTest::addColumn<QString>("ddd");
        QTest::addColumn<QString>("numero");
        QTest::newRow("fixo") << "(81)22221111" << "081" << "22221111";
        QTest::newRow("celular") << "(85)999998888" << "085" << "999998888";
        QTest::newRow("celular sem parênteses") << "85 99999 8888" << "085" << "999998888";
        QTest::newRow("sem código de área, como o leiaute lê") << "(81)3333" << "081" << "3333";
        QTest::newRow("vazio") << "" << "0" << "";
    }
    void telefoneFortes()
    {
        QFETCH(QString, tel1);
        const TelefoneFortes t = PartesDoTelefone(tel1);
        QTEST(t.ddd, "ddd");
        QTEST(t.numero, "numero");
    }

    // A note the file's items cannot add up to is refused, naming it, and
    // the file already there stays: a discount stored past the items'
    // products (3,01 on 1,002 x 2,00 and 1,001 x 1,00, whose products are
    // 3,00) would make the value negative; an ICMS ST no item can carry (no
    // item of CST 10, 30, 70 or 90); other expenses, which no item's record
    // has a place for.
    void notaRecusadaNoNFe_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("desconto acima dos produtos")
            << "UPDATE nfsaidas SET VlDesconto = 3.01 WHERE numtranssaida = 1"
            << "A nota 400 (série 1) tem um \"Desconto Global\" (3,01) maior que o valor dos produtos (3,00): corrija-o"
               " antes de gerar o arquivo. O arquivo não foi gravado.";
        QTest::newRow("ST sem item que a leve")
            << "UPDATE nfsaidas SET vlsubstituicao = 3, basesubstituicao = 30 WHERE numtranssaida = 1"
            << "A nota 400 (série 1) tem ICMS ST (base 30,00, valor 3,00), mas nenhum item com uma situação tributária";
        QTest::newRow("outras despesas") << "UPDATE nfsaidas SET vldespacessoria = 0.01 WHERE numtranssaida = 1"
                                         << "A nota 400 (série 1) tem outras despesas acessórias (0,01)";
    }
    void notaRecusadaNoNFe()
    {
        QFETCH(QString, ajuste);
        QFETCH(QString, recusa);
        Carrega(QStringLiteral("arquivo_nfe_desconto"));
        Db::exec(ajuste);
        const QString caminho = QStringLiteral("C:\\NOTAFISCAL.txt");
        Anterior(caminho);
        try {
            GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"), caminho);
            QFAIL("the file was written");
        } catch (const std::runtime_error &e) {
            QVERIFY2(QString::fromStdString(e.what()).startsWith(recusa), e.what());
            QVERIFY(QString::fromStdString(e.what()).endsWith(QStringLiteral("O arquivo não foi gravado.")));
        }
        QCOMPARE(CaseFolder::read(CaminhoLocal(caminho)), QByteArray("ANTERIOR"));
    }

    // The DARF table printed at any amount its notes reach: no figure over
    // the month's name or another figure, every one whole and as the table
    // has it (two entry and exit notes of 100.000.000,00 in one month ran
    // together; a year of the widest notes takes two blocks).
    void darfImprime_data()
    {
        QTest::addColumn<double>("montante");
        QTest::addColumn<int>("notas");
        QTest::addColumn<bool>("doisBlocos");
        QTest::newRow("uma loja") << 300.0 << 2 << false;
        QTest::newRow("cem milhões") << 100000000.0 << 1 << false;
        QTest::newRow("novecentos e noventa e nove milhões") << 999999999.99 << 1 << false;
        QTest::newRow("um ano de notas de 999 milhões") << 999999999.99 << 20 << false;
        QTest::newRow("um ano das maiores notas") << 9999999999999.99 << 20 << true;
    }
    void darfImprime()
    {
        QFETCH(double, montante);
        QFETCH(int, notas);
        QFETCH(bool, doisBlocos);
        // Each note in March, in every column: a purchase, another entry and
        // one for consumption; a sale, another exit and a service.
        for (int k = 1; k <= notas; ++k) {
            Db::exec(QStringLiteral("INSERT INTO nfentradas (numtransent, codfornec, numnota, tipo, cfop, dtentrada, vltotalnf)"
                                    " VALUES (?, 1, ?, 'A', '1102', '2026-03-02', ?), (?, 1, ?, 'AB', '1949', '2026-03-02', ?),"
                                    " (?, 1, ?, 'EC', '1556', '2026-03-02', ?)"),
                     {3 * k, 3 * k, montante, 3 * k + 1, 3 * k + 1, montante, 3 * k + 2, 3 * k + 2, montante});
            Db::exec(QStringLiteral("INSERT INTO nfsaidas (numtranssaida, numnota, serie, tipo, cfop, EntSai, dtemissao, vlnota)"
                                    " VALUES (?, ?, '1', 'A', '5102', 'SAIDA', '2026-03-05', ?),"
                                    " (?, ?, '1', 'A', '5405', 'SAIDA', '2026-03-05', ?),"
                                    " (?, ?, '1', 'S', '5933', 'SAIDA', '2026-03-05', ?)"),
                     {3 * k, 3 * k, montante, 3 * k + 1, 3 * k + 1, montante, 3 * k + 2, 3 * k + 2, montante});
        }
        const TabelaDARF t = CalculaDARF(2026);
        const qint64 coluna = qint64(notas) * Centavos(montante);
        for (int c = 0; c < TabelaDARF::Colunas; ++c) {
            QCOMPARE(t.valor[2][c], coluna);
            QCOMPARE(t.totalColuna[c], coluna);
        }
        QCOMPARE(t.totalGeral, 2 * coluna);

        TextPrinter p;
        const QStringList faltas = FaltasAoImprimir([&] { ImprimeDARF(p, t); });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(p.pageCount(), 1);
        // March's line (and the second block's): the month's name (printed
        // without its accent), then each figure whole.
        const QString figura = FormatarCentavos(coluna), total = FormatarCentavos(2 * coluna);
        const QList<QStringList> esperadas = doisBlocos
            ? QList<QStringList>{{QStringLiteral("Marco"), figura, figura, figura, figura},
                                 {QStringLiteral("Marco"), figura, figura, total}}
            : QList<QStringList>{{QStringLiteral("Marco"), figura, figura, figura, figura, figura, figura, total}};
        const QList<int> linhas = doisBlocos ? QList<int>{10, 27} : QList<int>{10};
        for (int k = 0; k < linhas.size(); ++k)
            QCOMPARE(EscritosNaLinha(p, 0, linhas.at(k)), esperadas.at(k));
    }

    // A note's quantity prints with the decimals it holds, so its line
    // multiplies out (2,5 x 10,00 = 25,00 printed "3 10,00 25,00"), within
    // the quantity's box on the sale and service invoices and the
    // negotiated note's return.
    void quantidadeImpressa_data()
    {
        QTest::addColumn<double>("qt");
        QTest::addColumn<double>("preco");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("total");
        QTest::newRow("dois e meio") << 2.5 << 10.0 << "2,5" << "25,00";
        QTest::newRow("999,999") << 999.999 << 1.0 << "999,999" << "1.000,00";
        QTest::newRow("inteira") << 10.0 << 1.5 << "10" << "15,00";
        QTest::newRow("milésimo") << 0.001 << 1000.0 << "0,001" << "1,00";
    }
    void quantidadeImpressa()
    {
        QFETCH(double, qt);
        QFETCH(double, preco);
        QFETCH(QString, quantidade);
        QFETCH(QString, total);
        RecordingDialogs dialogs;
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'CLIENTE')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (1, 'FORNECEDOR')"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und) VALUES (10, 'ANEL', 'UN')"));
        Db::exec(QStringLiteral("INSERT INTO nfsaidas (numtranssaida, numnota, serie, tipo, codcli, dtemissao)"
                                " VALUES (1, 10, '1', 'A', 1, '2026-03-05'), (2, 11, '1', 'S', 1, '2026-03-05')"));
        Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, und, qtsaida, prvenda,"
                                " CST) VALUES (1, 1, 10, 10, 'UN', ?, ?, '00'), (2, 2, 11, 10, 'UN', ?, ?, NULL)"),
                 {qt, preco, qt, preco});
        Db::exec(QStringLiteral("INSERT INTO cadcomplementoitens (NumSaidas, Complemento) VALUES (2, NULL)"));
        Db::exec(QStringLiteral("INSERT INTO nfentradas (numtransent, codfornec, numnota, serie, tipo, dtemissao,"
                                " dtentrada) VALUES (1, 1, 12, '1', 'A', '2026-03-05', '2026-03-05')"));
        Db::exec(QStringLiteral("INSERT INTO nfentradasitens (codent, numtransent, numnota, codprod, und, qtent, prcompra)"
                                " VALUES (1, 1, 12, 10, 'UN', ?, ?)"),
                 {qt, preco});
        // The form of the sale and service notes: code, description, unit,
        // the quantity's "##0" from 30, the price from 40, the total from 55.
        Db::exec(QStringLiteral("DELETE FROM cadlayoutnf"));
        const int cod = Db::exec(QStringLiteral("INSERT INTO cadlayoutnf (Descricao, QtLinhasDoc, QtColunasDoc, QtdeItens,"
                                                " PulaLinhas, ColCodItens, LinCodItens, ColDescricao, LinDescricao,"
                                                " TamDescricao, ColUnd, ColQtde, ColVlUnit, ColVlTotal)"
                                                " VALUES ('VENDA', 40, 80, 10, 1, 2, 13, 8, 13, 10, 20, 30, 40, 55)"))
                            .lastInsertId()
                            .toInt();
        TextPrinter venda, servico, negociar;
        const QStringList faltas = FaltasAoImprimir([&] {
            ImprimeNotaFiscal(venda, LeLayoutNF(cod), 1, false, false, {});
            ImprimeNotaServico(servico, LeLayoutNF(cod), 2, {});
            ImprimeNotaNegociar(negociar, 1, false);
        });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        for (const auto &[p, linha] : {std::pair<TextPrinter *, int>{&venda, 13}, {&servico, 13}, {&negociar, 17}}) {
            const QStringList escritos = EscritosNaLinha(*p, 0, linha);
            QVERIFY2(escritos.contains(quantidade), qPrintable(p->title() + QStringLiteral(": ") + escritos.join(QStringLiteral(" ¦ "))));
            QVERIFY2(escritos.contains(total), qPrintable(p->title() + QStringLiteral(": ") + escritos.join(QStringLiteral(" ¦ "))));
        }
    }

    // Nothing ticked: the header without description and the trailer
    // counting 2; a period without entries: only the opening record.
    void arquivosVazios()
    {
        const QDate inicio(2026, 3, 1), fim(2026, 3, 31);
        GravaArquivoFortes({inicio, fim, false, false}, QStringLiteral("C:\\bkp\\vazio.fs"));
        QCOMPARE(CaseFolder::read(CaminhoLocal(QStringLiteral("C:\\bkp\\vazio.fs"))),
                 QByteArray("CAB|16|Quelvar - Sistemas|20260331|DORVE|20260301|20260331|\r\nTRA|2"));
        GravaArquivoLider(inicio, fim, QStringLiteral("C:\\bkp\\vazio.txt"));
        const QByteArray l = CaseFolder::read(CaminhoLocal(QStringLiteral("C:\\bkp\\vazio.txt")));
        QVERIFY(l.startsWith("|0000|LFPD|001|001|01|01032026|31032026|1|0|"));
        QVERIFY(l.endsWith("|CRLF"));
        QVERIFY(!l.contains('\n'));
    }

    // Invalid dates and an empty period are refused before any file is
    // opened: a file already there stays as it was.
    void periodoRecusado_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::newRow("data inválida") << QDate() << QDate(2026, 3, 31);
        QTest::newRow("período vazio") << QDate(2026, 3, 31) << QDate(2026, 3, 1);
    }
    void periodoRecusado()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        const QString caminho = QStringLiteral("C:\\bkp\\recusado.txt");
        Anterior(caminho);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, GravaArquivoLider(inicio, fim, caminho));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, GravaArquivoFortes({inicio, fim, true, true}, caminho));
        DeclaracaoDIEF d;
        d.inicio = inicio;
        d.fim = fim;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, GravaArquivoDIEF(d, caminho));
        QCOMPARE(CaseFolder::read(CaminhoLocal(caminho)), QByteArray("ANTERIOR"));
    }
};

QTEST_MAIN(TstArquivosFiscais)
#include "tst_arquivosfiscais.moc"
