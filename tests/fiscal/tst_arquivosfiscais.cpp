#include "fiscal/arquivodief.h"
#include "fiscal/arquivonfe.h"
#include "fiscal/exportafortes.h"
#include "fiscal/exportalider.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "tests/common/casefolder.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QDir>
#include <QFile>
#include <QTest>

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
                              "cadfornec", "cadprod"})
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
            QFile f(local);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("ANTERIOR");
            f.close();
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

    // A discount stored past the items' products (3,01 on 1,002 x 2,00 and
    // 1,001 x 1,00, whose products are 3,00) would make the value negative:
    // the file is refused naming the note, and the one already there stays.
    void descontoAcimaDosProdutos()
    {
        Carrega(QStringLiteral("arquivo_nfe_desconto"));
        Db::exec(QStringLiteral("UPDATE nfsaidas SET VlDesconto = 3.01 WHERE numtranssaida = 1"));
        const QString caminho = QStringLiteral("C:\\NOTAFISCAL.txt");
        QFile f(CaminhoLocal(caminho));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("ANTERIOR");
        f.close();
        try {
            GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"), caminho);
            QFAIL("the file was written");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("A nota 400 (série 1) tem um \"Desconto Global\" (3,01) maior que o valor dos produtos"
                                    " (3,00): corrija-o antes de gerar o arquivo. O arquivo não foi gravado."));
        }
        QCOMPARE(CaseFolder::read(CaminhoLocal(caminho)), QByteArray("ANTERIOR"));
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
        QDir().mkpath(QFileInfo(CaminhoLocal(caminho)).path());
        QFile f(CaminhoLocal(caminho));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("ANTERIOR");
        f.close();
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
