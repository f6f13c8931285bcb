#include "fiscal/arquivonfe.h"
#include "fiscal/chavenfe.h"
#include "fiscal/darf.h"
#include "fiscal/exportafortes.h"
#include "fiscal/notaalteravel.h"
#include "fiscal/tfrmgeradorarqnfe.h"
#include "fiscal/totaisnota.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "schema/migrator.h"
#include "tests/common/bancoantes.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

const QString kCaso = QStringLiteral("antes-0631");
const QString kEstacao = QStringLiteral("ESTACAO1");
const QString kAntes0634 = QStringLiteral("0633_identidade_documento.sql");

// Every column of a table but `fora`, one text a row, by its key: what the
// build before stored and no mend of a note's kind may change.
QStringList Linhas(const QString &tabela, const QString &chave, const QStringList &fora = {})
{
    QStringList r;
    for (const QSqlRecord &l : Db::rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabela, chave))) {
        QStringList campos;
        for (int c = 0; c < l.count(); ++c)
            if (!fora.contains(l.fieldName(c), Qt::CaseInsensitive))
                campos << l.fieldName(c) + QLatin1Char('=') + (l.isNull(c) ? QStringLiteral("NULL") : l.value(c).toString());
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

EspecieNota EspecieGravada(qint64 numtranssaida)
{
    const auto n = Db::first(QStringLiteral("SELECT bloco, tipo FROM nfsaidas WHERE numtranssaida = ?"), {numtranssaida});
    return EspecieDaNota(n->value(0), n->value(1));
}

// The notes of a kind, as the server finds them.
QList<qint64> NotasDaEspecie(EspecieNota e)
{
    QList<qint64> r;
    for (const QSqlRecord &n : Db::rows(QStringLiteral("SELECT n.numtranssaida FROM nfsaidas n WHERE ")
                                        + SqlEspecieNota(QStringLiteral("n"), e) + QStringLiteral(" ORDER BY 1")))
        r << n.value(0).toLongLong();
    return r;
}

QStringList Registros(const QString &caminho, const QString &tipo)
{
    QFile f(CaminhoLocal(caminho));
    QStringList r;
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(tipo.toLatin1() + '|'))
            r << QString::fromLatin1(l.trimmed());
    return r;
}

} // namespace

// A database the build before made (tests/schema/cases/antes-0631), its pads
// typed in every series, an invoice of a pad's number and series queued, an
// item stored without a CST, upgraded as a shop's is: with the mark of pads
// by series already applied by the last build, or with it and the mends
// together. Every reader of the notes then gives what that build's readers
// gave, but exactly what the fault wrote: no pad listed or queued for the
// NF-e, a pad's typed value in every reader, the queue by its notes' keys.
class TstBlocosAntigos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    QJsonObject m_caso;
    bool m_esquemaNovo = false;   // the schema of the current build, for the mark's cases

    qint64 chave(const char *nome) const
    {
        return m_caso.value(QStringLiteral("chaves")).toObject().value(QLatin1String(nome)).toInteger();
    }
    QJsonArray lidos(const char *leitor) const
    {
        return m_caso.value(QStringLiteral("leitores")).toObject().value(QLatin1String(leitor)).toArray();
    }

    // The build before's database `db` migrated by `caminho`.
    void migra(QSqlDatabase db, const QString &caminho)
    {
        if (caminho == QLatin1String("0633 antes")) {
            BancoAntes::MigraAte(db, kAntes0634);
            // What the last build left: pads known by the series D and NF1 only.
            QCOMPARE(NotasDaEspecie(EspecieNota::Bloco), (QList<qint64>{chave("bloco502D"), chave("bloco503NF1")}));
        }
        BancoAntes::MigraAte(db);
        QCOMPARE(Schema::databaseVersion(db), Schema::knownVersion());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_caso = BancoAntes::Caso(kCaso);
        Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(17, 0)));
    }
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void leitores_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("a marca por série já aplicada") << "0633 antes";
        QTest::newRow("tudo de uma vez") << "todos juntos";
    }
    void leitores()
    {
        QFETCH(QString, caminho);
        QSqlDatabase db = BancoAntes::Cria(QStringLiteral("tst_blocosantigos"), kCaso);
        QSettings(Settings::filePath(), QSettings::IniFormat).setValue(QStringLiteral("nfe/estacao"), kEstacao);
        // What the build before stored, to compare after its mend.
        const QStringList notasAntes = Linhas(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"));
        const QStringList itensAntes = Linhas(QStringLiteral("nfsaidasitens"), QStringLiteral("numsaidas"));
        migra(db, caminho);
        if (QTest::currentTestFailed())
            return;

        // Each note's kind is what made it, whatever its series: the Série D
        // screen's pads in series 1, D, NF1, 2 and 01; the invoices; the
        // service note. The server's form says the same.
        const QList<qint64> blocos = {chave("bloco100"),   chave("bloco501"),   chave("bloco502D"),
                                      chave("bloco503NF1"), chave("bloco504s2"), chave("bloco505s01")};
        const QList<qint64> notas = {chave("nota100"), chave("nota1001SemCST"), chave("nota1002CST60Primeiro")};
        for (qint64 k : blocos)
            QVERIFY2(EspecieGravada(k) == EspecieNota::Bloco, qPrintable(QString::number(k)));
        for (qint64 k : notas)
            QVERIFY2(EspecieGravada(k) == EspecieNota::NFe, qPrintable(QString::number(k)));
        QVERIFY(EspecieGravada(chave("servico500")) == EspecieNota::Servico);
        QList<qint64> ordenados = blocos;
        std::sort(ordenados.begin(), ordenados.end());
        QCOMPARE(NotasDaEspecie(EspecieNota::Bloco), ordenados);
        QCOMPARE(NotasDaEspecie(EspecieNota::Servico), QList<qint64>{chave("servico500")});

        // Only the mark moved: every figure and text as the build before
        // stored it.
        QCOMPARE(Linhas(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"), {QStringLiteral("bloco")}), notasAntes);
        QCOMPARE(Linhas(QStringLiteral("nfsaidasitens"), QStringLiteral("numsaidas")), itensAntes);

        // The queue as queued, now by its notes' keys.
        const QJsonArray fila = lidos("filaNFe");
        const auto linhasFila = Db::rows(QStringLiteral("SELECT numtranssaida, numnota, serie, estacao FROM notas_nfe"
                                                        " ORDER BY numtranssaida"));
        QCOMPARE(linhasFila.size(), fila.size());
        for (int k = 0; k < fila.size(); ++k) {
            const QJsonObject e = fila.at(k).toObject();
            QCOMPARE(linhasFila.at(k).value(0).toLongLong(), e.value(QStringLiteral("numtranssaida")).toInteger());
            QCOMPARE(linhasFila.at(k).value(1).toInt(), e.value(QStringLiteral("numnota")).toInt());
            QCOMPARE(linhasFila.at(k).value(2).toString(), e.value(QStringLiteral("serie")).toString());
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT GROUP_CONCAT(column_name) FROM information_schema.key_column_usage"
                                           " WHERE table_schema = DATABASE() AND table_name = 'notas_nfe'"
                                           " AND constraint_name = 'PRIMARY'"))
                     .toString(),
                 QStringLiteral("numtranssaida"));

        // "Geração NF-e": the day's list is the build before's but the pads
        // (the invoices of their numbers stay); the queue's tab shows both
        // queued invoices.
        {
            TfrmGeradorArqNFe f;
            UiTest::show(&f);
            QList<qint64> listadas;
            for (const QSqlRecord &r : f.DBGrid1->modelo()->registros())
                listadas << r.value(QStringLiteral("numtranssaida")).toLongLong();
            QList<qint64> esperadas;
            for (const QJsonValue &v : lidos("geracaoNFe"))
                if (!blocos.contains(v.toObject().value(QStringLiteral("numtranssaida")).toInteger()))
                    esperadas << v.toObject().value(QStringLiteral("numtranssaida")).toInteger();
            QCOMPARE(listadas, esperadas);
            QCOMPARE(f.DBGrid2->quantidade(), 2);
        }

        // A pad is never queued, and its typed value stays for every reader.
        for (qint64 k : blocos) {
            QVERIFY_THROWS_EXCEPTION(RecusaNota, FilaNFe::Enfileira(k, kEstacao));
            const TotaisNota t = TotaisDaNota(k);
            const auto n = Db::first(QStringLiteral("SELECT vlprod, vlnota FROM nfsaidas WHERE numtranssaida = ?"), {k});
            QCOMPARE(t.vProd, Centavos(n->value(0).toDouble()));
            QCOMPARE(t.vNF, Centavos(n->value(1).toDouble()));
        }
        const QJsonObject darf = m_caso.value(QStringLiteral("leitores")).toObject().value(QStringLiteral("darf")).toObject();
        const TabelaDARF t = CalculaDARF(2026);
        QCOMPARE(t.valor[11][TabelaDARF::Vendas], darf.value(QStringLiteral("vendas")).toInteger());
        QCOMPARE(t.valor[11][TabelaDARF::OutSaidas], darf.value(QStringLiteral("outSaidas")).toInteger());
        QCOMPARE(t.valor[11][TabelaDARF::Servicos], darf.value(QStringLiteral("servicos")).toInteger());

        // The NF-e file carries the invoice nº 100 its queue row names, not
        // the pad of the same number and series.
        const QString arquivo = QStringLiteral("C:\\NOTAFISCAL.txt");
        FilaNFe::Desenfileira(chave("nota1002CST60Primeiro"), kEstacao);
        QCOMPARE(GravaArquivoNFe(kEstacao, QStringLiteral("1"), arquivo), 1);
        const QStringList b = Registros(arquivo, QStringLiteral("B"));
        QCOMPARE(b.size(), 1);
        QCOMPARE(b.at(0).split(QLatin1Char('|')).value(7), QStringLiteral("100"));
        const QStringList e = Registros(arquivo, QStringLiteral("E"));
        QCOMPARE(e.size(), 1);
        QVERIFY2(e.at(0).contains(QStringLiteral("ANA COMERCIO")), qPrintable(e.at(0)));
        const QStringList w = Registros(arquivo, QStringLiteral("W02"));
        QCOMPARE(w.value(0).split(QLatin1Char('|')).value(14), QStringLiteral("10.03"));

        // Fortes: the same refusal; with the item's CST given (as a person
        // does in the editor) every note as the build before exported it,
        // but the pads typed in series 1 and 2 now with the value typed.
        const PeriodoFortes dia{QDate(2026, 12, 18), QDate(2026, 12, 18), true, true};
        const QString fortes = QStringLiteral("C:\\bkp\\SistemaForte.fs");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, GravaArquivoFortes(dia, fortes));
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET CST = '00' WHERE numtranssaida = ?"), {chave("nota1001SemCST")});
        GravaArquivoFortes(dia, fortes);
        QStringList nfmAntes;
        for (const QByteArray &l : BancoAntes::LeArquivoDoCaso(kCaso, QStringLiteral("fortes.fs")).split('\n'))
            if (l.startsWith("NFM|"))
                nfmAntes << QString::fromLatin1(l.trimmed());
        const QStringList nfm = Registros(fortes, QStringLiteral("NFM"));
        QCOMPARE(nfm.size(), nfmAntes.size());
        const QMap<QString, QString> valorDigitado = {{QStringLiteral("501"), QStringLiteral("110")},
                                                      {QStringLiteral("504"), QStringLiteral("45")}};
        for (int k = 0; k < nfm.size(); ++k) {
            QStringList antes = nfmAntes.at(k).split(QLatin1Char('|'));
            const QStringList depois = nfm.at(k).split(QLatin1Char('|'));
            // The note's value (vltotalnf), the field after its discount.
            if (valorDigitado.contains(antes.value(8)))
                antes[35] = valorDigitado.value(antes.value(8));
            QCOMPARE(depois, antes);
        }
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET CST = NULL WHERE numtranssaida = ?"), {chave("nota1001SemCST")});

        // The invoice whose item was stored with no CST is refused, naming
        // it and the product; the file written before stays.
        QCOMPARE(FilaNFe::Enfileira(chave("nota1001SemCST"), kEstacao), FilaNFe::Resultado::Enfileirada);
        QFile antes(CaminhoLocal(arquivo));
        QVERIFY(antes.open(QIODevice::ReadOnly));
        const QByteArray escrito = antes.readAll();
        antes.close();
        QString recusa;
        try {
            GravaArquivoNFe(kEstacao, QStringLiteral("1"), arquivo);
        } catch (const std::runtime_error &erro) {
            recusa = QString::fromStdString(erro.what());
        }
        QVERIFY2(recusa.contains(QStringLiteral("A nota 1001 (série 1)")) && recusa.contains(QStringLiteral("13 - COLAR SEM CST"))
                     && recusa.contains(QStringLiteral("sem CST")),
                 qPrintable(recusa));
        QVERIFY(antes.open(QIODevice::ReadOnly));
        QCOMPARE(antes.readAll(), escrito);
    }

    // The queue rows earlier builds left are mended by the note they named:
    // a row of a note deleted or cancelled since, of a pad or a service note
    // goes; of a note queued twice (renumbered before the queue followed),
    // one stays, with the note's number and series; a stale number and
    // series takes the note's, also between two notes that swapped numbers.
    void filaAntiga()
    {
        BancoAntes::Cria(QStringLiteral("tst_blocosantigos"), kCaso);
        QSqlDatabase db = Db::main();
        BancoAntes::MigraAte(db, QStringLiteral("0634_blocos_de_toda_serie.sql"));
        Db::exec(QStringLiteral("DELETE FROM notas_nfe"));
        // Invoices of series 1: nº 700 to 703, and 704 and 705, renumbered
        // onto each other's number since they were queued.
        for (int n = 700; n <= 705; ++n)
            Db::exec(QStringLiteral("INSERT INTO nfsaidas (numtranssaida, numnota, serie, codcli, dtemissao, tipo, Gerada)"
                                    " VALUES (?, ?, '1', 1, '2026-12-18', 'A', 'S')"),
                     {n, n == 704 ? 705 : n == 705 ? 704 : n});
        Db::exec(QStringLiteral("UPDATE nfsaidas SET dtcancel = '2026-12-18' WHERE numtranssaida = 701"));
        Db::exec(QStringLiteral("INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao) VALUES"
                                // a note since deleted, a cancelled one, a pad, the service note
                                " (699, '1', 699, 'A'), (701, '1', 701, 'A'), (501, '1', ?, 'A'), (500, '', ?, 'A'),"
                                // 702 queued as 690 and again as 702; 703 as 691 only
                                " (690, '1', 702, 'A'), (702, '1', 702, 'B'), (691, '1', 703, 'A'),"
                                // 704 and 705 queued under their numbers then
                                " (704, '1', 704, 'A'), (705, '1', 705, 'B'), (700, '1', 700, 'A')"),
                 {chave("bloco501"), chave("servico500")});
        BancoAntes::MigraAte(db);
        QStringList fila;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT numtranssaida, numnota, serie, estacao FROM notas_nfe"
                                                           " ORDER BY numtranssaida")))
            fila << QStringLiteral("%1:%2/%3 %4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                     r.value(3).toString());
        QCOMPARE(fila, (QStringList{QStringLiteral("700:700/1 A"), QStringLiteral("702:702/1 B"),
                                    QStringLiteral("703:703/1 A"), QStringLiteral("704:705/1 A"),
                                    QStringLiteral("705:704/1 B")}));
    }

    // The mark of pads knows one by what made it, on every shape a note is
    // stored in, also those the current build writes (a pad marked when
    // made): a note the counter numbered (Gerada 'S': the generators, the
    // copy of a returned note) or a service note (tipo 'S') is none,
    // whatever its series; it agrees with EspecieDaNota.
    void marcaDosBlocos_data()
    {
        QTest::addColumn<QVariant>("gerada");
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("bloco");   // as stored before the mark
        QTest::addColumn<int>("especie");
        const QVariant nulo(QMetaType(QMetaType::QString));
        const int nfe = int(EspecieNota::NFe), bloco = int(EspecieNota::Bloco), servico = int(EspecieNota::Servico);
        for (const char *serie : {"1", "D", "NF1", "2", "01", ""}) {
            const QString s = QString::fromLatin1(serie);
            QTest::newRow(qPrintable(QStringLiteral("Série D, série '%1'").arg(s))) << nulo << QVariant("A") << s << "N" << bloco;
            QTest::newRow(qPrintable(QStringLiteral("gerada, série '%1'").arg(s))) << QVariant("S") << QVariant("A") << s << "N"
                                                                                   << nfe;
            QTest::newRow(qPrintable(QStringLiteral("serviço, série '%1'").arg(s))) << nulo << QVariant("S") << s << "N"
                                                                                    << servico;
        }
        QTest::newRow("cópia de uma nota devolvida") << QVariant("S") << QVariant("A") << "1" << "N" << nfe;
        QTest::newRow("bloco feito por esta versão") << nulo << QVariant("A") << "1" << "S" << bloco;
        QTest::newRow("serviço marcado pela série D") << nulo << QVariant("S") << "D" << "S" << servico;
    }
    void marcaDosBlocos()
    {
        QFETCH(QVariant, gerada);
        QFETCH(QVariant, tipo);
        QFETCH(QString, serie);
        QFETCH(QString, bloco);
        QFETCH(int, especie);
        if (!m_esquemaNovo) {
            TestDb::createFresh(QStringLiteral("tst_blocosantigos"));
            m_esquemaNovo = true;
        }
        Db::exec(QStringLiteral("DELETE FROM nfsaidas"));
        const qint64 k = Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, codcli, dtemissao, tipo, Gerada, bloco)"
                                                 " VALUES (10, ?, 1, '2026-12-18', ?, ?, ?)"),
                                  {serie, tipo, gerada, bloco})
                             .lastInsertId()
                             .toLongLong();
        QFile f(QStringLiteral(":/schema/0634_blocos_de_toda_serie.sql"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        for (const QString &comando : Schema::splitStatements(QString::fromUtf8(f.readAll())))
            Db::exec(comando);
        QCOMPARE(int(EspecieGravada(k)), especie);
        QCOMPARE(NotasDaEspecie(EspecieNota(especie)), QList<qint64>{k});
    }
};

QTEST_MAIN(TstBlocosAntigos)
#include "tst_blocosantigos.moc"
