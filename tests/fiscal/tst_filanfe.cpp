#include "fiscal/arquivonfe.h"
#include "fiscal/chavenfe.h"
#include "fiscal/exportafortes.h"
#include "fiscal/notapedido.h"
#include "platform/db.h"
#include "platform/documentos.h"
#include "platform/paths.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QFile>
#include <QTest>

#include <functional>

namespace {

const QString kSchema = QStringLiteral("tst_filanfe");

QSqlRecord Nota(qint64 numtranssaida)
{
    return *Db::first(QStringLiteral("SELECT ChaveNFe, DvNFe, CodNumericoNFe, Finalidade, VlDesconto, vlnota FROM nfsaidas"
                                     " WHERE numtranssaida = ?"),
                      {numtranssaida});
}

int NaFila(const QString &estacao)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM notas_nfe WHERE estacao = ?"), {estacao}).toInt();
}

} // namespace

// The access key and its check digit; the queue of two workstations and the
// numeric code drawn for each note.
class TstFilaNFe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81'"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodUFEmpresa = 26, ModelDocFiscal = '55'"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf) VALUES (1, 'CLIENTE', 'PE')"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst) VALUES (10, 'ANEL', 'UN', '00')"));
    }

    void init()
    {
        Db::exec(QStringLiteral("DELETE FROM notas_nfe"));
        Db::exec(QStringLiteral("DELETE FROM nfsaidas"));
        // Two notes numbered 123 (series 1 and 2), 124, and 125 already transmitted.
        Db::exec(QStringLiteral(
            "INSERT INTO nfsaidas (numtranssaida, numnota, serie, dtemissao, codcli, cfop, vlprod, vlsubstituicao,"
            " VlFrete, VlSeguro, VlIPI, VlII, VlDesconto, vlnota, ProtocoloNFe) VALUES"
            " (1, 123, '1', '2026-03-05', 1, '5102', 100, 5, 10, NULL, 2, 0, 1, 116, NULL),"
            " (2, 123, '2', '2026-03-05', 1, '5102', 50, 0, 0, 0, 0, 0, 0, 50, NULL),"
            " (3, 124, '1', '2026-04-01', 1, '5102', 10, 0, 0, 0, 0, 0, 0, 10, NULL),"
            " (4, 125, '1', '2026-04-01', 1, '5102', 10, 0, 0, 0, 0, 0, 0, 10, '126260000001234')"));
        Db::exec(QStringLiteral("DELETE FROM nfsaidasitens"));
        Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, qtsaida, prvenda) VALUES"
                                " (1, 123, 10, 4, 25), (2, 123, 10, 1, 50), (3, 124, 10, 1, 10)"));
    }

    void digito_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("digito");
        QTest::newRow("resto 0") << "0" << "0";
        QTest::newRow("resto 1") << "6" << "0";     // 6 x 2 = 12
        QTest::newRow("resto 2") << "1" << "9";     // 1 x 2 = 2
        QTest::newRow("resto 5") << "123" << "6";   // 3x2 + 2x3 + 1x4 = 16
        QTest::newRow("pesos voltam a 2") << "987654321" << "6";   // 258
        // A letter counts as its code minus 48: the published key of an
        // issuer with an alphanumeric CNPJ has the digit 1.
        QTest::newRow("chave publicada, CNPJ alfanumérico") << "3526050X0J92JY0001965700100000060414486790" << "1";
        QTest::newRow("letra A vale 17") << "A" << "0";   // 17 x 2 = 34, resto 1
        QTest::newRow("minúscula") << "12a4" << "X";
        QTest::newRow("branco") << "12 4" << "X";
    }
    void digito()
    {
        QFETCH(QString, chave);
        QFETCH(QString, digito);
        QCOMPARE(DigitoChaveNFe(chave), digito);
    }

    // Today's layout: position 35 the emission type, then the 8-digit code;
    // an alphanumeric CNPJ and a CPF (padded to 14) as issuers; a key that
    // would not have 44 characters is refused naming what is missing.
    void chave_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QDate>("emissao");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("numnota");
        QTest::addColumn<qint64>("codigo");
        QTest::addColumn<QString>("esperada");   // with the check digit; empty: refused
        QTest::addColumn<QString>("falta");      // in the refusal
        const QDate d(2026, 3, 5);
        QTest::newRow("layout de hoje")
            << "26" << d << "11.222.333/0001-81" << "55" << "1" << "123" << qint64(12345678)
            << "26 2603 11222333000181 55 001 000000123 1 12345678 2" << "";
        QTest::newRow("CNPJ alfanumérico")
            << "35" << QDate(2026, 5, 1) << "0X.0J9.2JY/0001-96" << "55" << "1" << "604" << qint64(44867901)
            << "35 2605 0X0J92JY000196 55 001 000000604 1 44867901 4" << "";
        QTest::newRow("emitente com CPF")
            << "26" << d << "111.444.777-35" << "55" << "2" << "1000" << qint64(99999998)
            << "26 2603 00011144477735 55 002 000001000 1 99999998 2" << "";
        QTest::newRow("sem UF") << "" << d << "11.222.333/0001-81" << "55" << "1" << "123" << qint64(1) << ""
                                << "código da UF";
        QTest::newRow("UF 0") << "0" << d << "11.222.333/0001-81" << "55" << "1" << "123" << qint64(1) << ""
                              << "código da UF";
        QTest::newRow("sem modelo") << "26" << d << "11.222.333/0001-81" << "" << "1" << "123" << qint64(1) << ""
                                    << "modelo do documento";
        QTest::newRow("sem data") << "26" << QDate() << "11.222.333/0001-81" << "55" << "1" << "123" << qint64(1) << ""
                                  << "data de emissão";
        QTest::newRow("sem CNPJ") << "26" << d << "" << "55" << "1" << "123" << qint64(1) << "" << "falta o CNPJ";
        QTest::newRow("CNPJ curto") << "26" << d << "ABC" << "55" << "1" << "123" << qint64(1) << ""
                                    << "CNPJ da empresa (ABC)";
        QTest::newRow("série de 4 dígitos") << "26" << d << "11.222.333/0001-81" << "55" << "1234" << "123"
                                            << qint64(1) << "" << "série da nota (1234) tem mais de 3";
        QTest::newRow("número de 10 dígitos") << "26" << d << "11.222.333/0001-81" << "55" << "1" << "1234567890"
                                              << qint64(1) << "" << "número da nota (1234567890) tem mais de 9";
    }
    void chave()
    {
        QFETCH(QString, uf);
        QFETCH(QDate, emissao);
        QFETCH(QString, documento);
        QFETCH(QString, modelo);
        QFETCH(QString, serie);
        QFETCH(QString, numnota);
        QFETCH(qint64, codigo);
        QFETCH(QString, esperada);
        QFETCH(QString, falta);
        esperada.remove(QLatin1Char(' '));
        CamposChaveNFe c;
        c.codUF = uf;
        c.emissao = emissao;
        c.documento = documento;
        c.modelo = modelo;
        c.serie = serie;
        c.numnota = numnota;
        c.codigo = codigo;
        if (esperada.isEmpty()) {
            QVERIFY2(FaltaNaChaveNFe(c).contains(falta), qPrintable(FaltaNaChaveNFe(c)));
            try {
                MontaChaveNFe(c);
                QFAIL("a key without its 44 characters was made");
            } catch (const std::runtime_error &e) {
                QVERIFY2(QString::fromStdString(e.what()).contains(falta), e.what());
            }
            return;
        }
        QCOMPARE(FaltaNaChaveNFe(c), QString());
        const QString chave = MontaChaveNFe(c);
        QCOMPARE(chave.size(), 43);
        QCOMPARE(chave + DigitoChaveNFe(chave), esperada);
        QCOMPARE(chave.at(34), QLatin1Char('1'));   // the emission type
    }

    // Queueing gives the key to that one note only; the same note already
    // queued by another workstation is refused; another series' note of that
    // number is another note; a transmitted note is refused.
    void enfileira()
    {
        QCOMPARE(FilaNFe::Enfileira(1, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        const QSqlRecord n = Nota(1);
        const QString codigo = n.value(2).toString();
        QCOMPARE(codigo.size(), 8);
        const QString chave = n.value(0).toString();
        QCOMPARE(chave, QStringLiteral("26260311222333000181550010000001231") + codigo);
        QCOMPARE(n.value(1).toString(), DigitoChaveNFe(chave));
        QVERIFY(Nota(2).value(0).isNull());   // the other note numbered 123 keeps no key
        QCOMPARE(FilaNFe::Enfileira(1, QStringLiteral("CAIXA2")), FilaNFe::Resultado::JaNaFila);
        QCOMPARE(FilaNFe::Enfileira(2, QStringLiteral("CAIXA2")), FilaNFe::Resultado::Enfileirada);
        QCOMPARE(Nota(2).value(0).toString().mid(20, 14), QStringLiteral("55002000000123"));   // its own series in its key
        QCOMPARE(FilaNFe::Enfileira(4, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Transmitida);
        QCOMPARE(NaFila(QStringLiteral("CAIXA1")), 1);
        QCOMPARE(NaFila(QStringLiteral("CAIXA2")), 1);

        // Taken out (by its key) and queued again: the key stays; the other
        // series' note stays queued.
        FilaNFe::Desenfileira(1, QStringLiteral("CAIXA1"));
        FilaNFe::Desenfileira(2, QStringLiteral("CAIXA1"));   // not CAIXA1's: nothing
        QCOMPARE(NaFila(QStringLiteral("CAIXA2")), 1);
        QCOMPARE(NaFila(QStringLiteral("CAIXA1")), 0);
        QCOMPARE(FilaNFe::Enfileira(1, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        QCOMPARE(Nota(1).value(0).toString(), chave);
        QCOMPARE(Nota(1).value(2).toString(), codigo);
    }

    // Notes stored by earlier builds under one number in several spellings
    // of one series are one document: the first is queued, each other is
    // refused naming it, nothing queued and no key given; a pad note or a
    // service note is never queued, whatever its series and number.
    void umDocumentoNaFila_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("bloco");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("recusa");   // empty: queued
        for (const char *s : {"01", " 1", "001"})
            QTest::newRow(s) << QString::fromLatin1(s) << "N" << "A" << "A nota número 123 da série \"1\" já existe (Nº Selo 1";
        QTest::newRow("bloco na série 002") << "002" << "S" << "A" << "digitada de um bloco";
        QTest::newRow("bloco na série 1") << "1" << "S" << "A" << "digitada de um bloco";
        QTest::newRow("bloco de outro número") << "1" << "S" << "A" << "digitada de um bloco";
        QTest::newRow("serviço na série 1") << "1" << "N" << "S" << "nota de serviço";
        QTest::newRow("outro número") << "1" << "N" << "A" << QString();
    }
    void umDocumentoNaFila()
    {
        QFETCH(QString, serie);
        QFETCH(QString, bloco);
        QFETCH(QString, tipo);
        QFETCH(QString, recusa);
        const int numero = recusa.isEmpty() || QByteArray(QTest::currentDataTag()).contains("outro") ? 900 : 123;
        QCOMPARE(FilaNFe::Enfileira(1, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        Db::exec(QStringLiteral("INSERT INTO nfsaidas (numtranssaida, numnota, serie, dtemissao, codcli, cfop, vlprod,"
                                " vlnota, bloco, tipo) VALUES (9, ?, ?, '2026-03-05', 1, '5102', 110, 110, ?, ?)"),
                 {numero, serie, bloco, tipo});
        Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, qtsaida, prvenda)"
                                " VALUES (9, ?, 10, 1, 99.99)"),
                 {numero});
        if (recusa.isEmpty()) {
            QCOMPARE(FilaNFe::Enfileira(9, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
            QCOMPARE(NaFila(QStringLiteral("CAIXA1")), 2);
            return;
        }
        QString dito;
        try {
            FilaNFe::Enfileira(9, QStringLiteral("CAIXA1"));
        } catch (const RecusaNota &e) {
            dito = e.mensagem();
        }
        QVERIFY2(dito.contains(recusa) && dito.contains(QStringLiteral("Nada foi colocado na fila")), qPrintable(dito));
        QCOMPARE(NaFila(QStringLiteral("CAIXA1")), 1);
        QVERIFY(Nota(9).value(0).isNull());
        // Its figures as stored: the queue rewrote nothing.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlnota FROM nfsaidas WHERE numtranssaida = 9")).toDouble(), 110.0);
    }

    // Queueing writes nothing to a note but its key, whatever its figures:
    // a value its items do not make (a pad's typed value, a note stored by
    // an earlier build), a discount past its products, an item whose CST
    // the NF-e layout does not know. The file refuses what it cannot carry.
    void enfileirarNaoGravaNaNota_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::newRow("valor que os itens não fazem")
            << "UPDATE nfsaidas SET vlprod = 12.5, vlnota = 13 WHERE numtranssaida = 3";
        QTest::newRow("desconto além dos produtos") << "UPDATE nfsaidas SET VlDesconto = 20 WHERE numtranssaida = 3";
        QTest::newRow("item sem CST") << "UPDATE nfsaidasitens SET CST = NULL WHERE numtranssaida = 3";
        QTest::newRow("item de CST 6") << "UPDATE nfsaidasitens SET CST = '6' WHERE numtranssaida = 3";
    }
    void enfileirarNaoGravaNaNota()
    {
        QFETCH(QString, ajuste);
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET CST = '00'"));
        Db::exec(ajuste);
        const auto linhas = [](const char *tabela) {
            return Db::rows(QStringLiteral("SELECT * FROM %1 WHERE numtranssaida = 3").arg(QLatin1String(tabela)));
        };
        const QList<QSqlRecord> antes = linhas("nfsaidas") + linhas("nfsaidasitens");
        QCOMPARE(FilaNFe::Enfileira(3, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        const QList<QSqlRecord> depois = linhas("nfsaidas") + linhas("nfsaidasitens");
        QCOMPARE(depois.size(), antes.size());
        const QStringList chave = {QStringLiteral("ChaveNFe"), QStringLiteral("DvNFe"), QStringLiteral("CodNumericoNFe")};
        for (int r = 0; r < antes.size(); ++r)
            for (int c = 0; c < antes.at(r).count(); ++c) {
                const QString coluna = antes.at(r).fieldName(c);
                if (r == 0 && chave.contains(coluna))
                    continue;
                QVERIFY2(antes.at(r).value(c) == depois.at(r).value(c),
                         qPrintable(QStringLiteral("%1: %2 -> %3")
                                        .arg(coluna, antes.at(r).value(c).toString(), depois.at(r).value(c).toString())));
            }
        QCOMPARE(Nota(3).value(0).toString().size(), 43);
    }

    // The NF-e file refuses a note with an item whose CST the layout has no
    // ICMS record for (none stored by an earlier build, one typed over in
    // the editor), naming the note and the product: the file is not put in
    // place, the one written before stays. Fortes refuses it the same way.
    void arquivosRecusamCSTDesconhecido_data()
    {
        QTest::addColumn<QVariant>("cst");
        QTest::addColumn<QString>("recusa");   // empty: written
        QTest::newRow("sem CST") << QVariant(QMetaType(QMetaType::QString)) << "sem CST";
        QTest::newRow("vazio") << QVariant(QString()) << "sem CST";
        QTest::newRow("6") << QVariant(QStringLiteral("6")) << "com o CST \"6\"";
        QTest::newRow("' 6'") << QVariant(QStringLiteral(" 6")) << "com o CST \" 6\"";
        QTest::newRow("99") << QVariant(QStringLiteral("99")) << "com o CST \"99\"";
        QTest::newRow("60") << QVariant(QStringLiteral("60")) << QString();
    }
    void arquivosRecusamCSTDesconhecido()
    {
        QFETCH(QVariant, cst);
        QFETCH(QString, recusa);
        Db::exec(QStringLiteral("UPDATE nfsaidas SET tipo = 'A', EntSai = 'SAIDA'"));
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET CST = '00', cfop = '5102'"));
        const QString nfe = QStringLiteral("C:\\NOTAFISCAL.txt"), fortes = QStringLiteral("C:\\bkp\\SistemaForte.fs");
        QCOMPARE(FilaNFe::Enfileira(3, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        QCOMPARE(GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"), nfe), 1);
        const PeriodoFortes abril{QDate(2026, 4, 1), QDate(2026, 4, 30), false, true};
        GravaArquivoFortes(abril, fortes);
        const auto conteudo = [](const QString &caminho) {
            QFile f(CaminhoLocal(caminho));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray nfeAntes = conteudo(nfe), fortesAntes = conteudo(fortes);
        QVERIFY(nfeAntes.contains("|124|") && nfeAntes.contains("N02|0|00|3|"));
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET CST = ? WHERE numtranssaida = 3"), {cst});
        for (const auto &[arquivo, grava] :
             {std::pair<QString, std::function<void()>>{nfe, [&] { GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"), nfe); }},
              std::pair<QString, std::function<void()>>{fortes, [&] { GravaArquivoFortes(abril, fortes); }}}) {
            QString dito;
            try {
                grava();
            } catch (const std::runtime_error &e) {
                dito = QString::fromStdString(e.what());
            }
            if (recusa.isEmpty()) {
                QVERIFY2(dito.isEmpty(), qPrintable(dito));
                QVERIFY(conteudo(arquivo) != (arquivo == nfe ? nfeAntes : fortesAntes));
                continue;
            }
            QVERIFY2(dito.contains(QStringLiteral("124 (série 1)")) && dito.contains(QStringLiteral("10 - ANEL"))
                         && dito.contains(recusa) && dito.contains(QStringLiteral("O arquivo não foi gravado")),
                     qPrintable(dito));
            QCOMPARE(conteudo(arquivo), arquivo == nfe ? nfeAntes : fortesAntes);
        }
        if (recusa.isEmpty())
            QVERIFY(conteudo(nfe).contains("N08|0|60|3|"));
    }

    // The server spells a stored series as the program does: the checks
    // that compare a stored series in SQL find what the program means.
    void serieNoServidor_data()
    {
        QTest::addColumn<QString>("serie");
        for (const char *s : {"1", "01", " 1", "001", "0", "00", "900", "090", "d", "D", "NF1", " U ", "01A", ""})
            QTest::newRow(qPrintable(QLatin1Char('"') + QLatin1String(s) + QLatin1Char('"'))) << QString::fromLatin1(s);
    }
    void serieNoServidor()
    {
        QFETCH(QString, serie);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT ") + SqlSerieDoDocumento(QStringLiteral("t.s"))
                                + QStringLiteral(" FROM (SELECT CAST(? AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_bin AS s) t"),
                            {serie})
                     .toString(),
                 SerieDoDocumento(serie));
    }

    // Leaving the screen empties only the workstation's own queue.
    void esvaziaSoAPropria()
    {
        FilaNFe::Enfileira(1, QStringLiteral("CAIXA1"));
        FilaNFe::Enfileira(3, QStringLiteral("CAIXA2"));
        FilaNFe::Esvazia(QStringLiteral("CAIXA1"));
        QCOMPARE(NaFila(QStringLiteral("CAIXA1")), 0);
        QCOMPARE(NaFila(QStringLiteral("CAIXA2")), 1);
    }

    // With Num_Nfe = 1 the draw is 0, raised past every code in use; the
    // parameter keeps the drawn value.
    void codigoUnico()
    {
        Db::exec(QStringLiteral("UPDATE nfsaidas SET CodNumericoNFe = '00000000' WHERE numtranssaida = 2"));
        Db::exec(QStringLiteral("UPDATE nfsaidas SET CodNumericoNFe = '00000001' WHERE numtranssaida = 4"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET Num_Nfe = 1"));
        QCOMPARE(FilaNFe::Enfileira(3, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        QCOMPARE(Nota(3).value(2).toString(), QStringLiteral("00000002"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Num_Nfe FROM cadparametos")).toInt(), 0);
        // Num_Nfe 0 draws over the whole range again.
        FilaNFe::Desenfileira(3, QStringLiteral("CAIXA1"));
        Db::exec(QStringLiteral("UPDATE nfsaidas SET CodNumericoNFe = NULL, ChaveNFe = NULL WHERE numtranssaida = 3"));
        // A bound left by the old 9-digit codes still draws 8 digits.
        Db::exec(QStringLiteral("UPDATE cadparametos SET Num_Nfe = 999999999"));
        FilaNFe::Enfileira(3, QStringLiteral("CAIXA1"));
        QCOMPARE(Nota(3).value(2).toString().size(), 8);
        QCOMPARE(Nota(3).value(0).toString().size(), 43);
    }

    // A key that would not have 44 characters is refused naming what is
    // missing: nothing is queued, no code is drawn.
    void chaveIncompleta_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("falta");
        QTest::newRow("CNPJ curto") << "UPDATE cadempresa SET cnpj = 'ABC'" << "CNPJ da empresa";
        QTest::newRow("sem UF") << "UPDATE cadparametos SET CodUFEmpresa = NULL" << "código da UF";
        QTest::newRow("sem modelo") << "UPDATE cadparametos SET ModelDocFiscal = NULL" << "modelo do documento";
        QTest::newRow("sem data") << "UPDATE nfsaidas SET dtemissao = NULL WHERE numtranssaida = 3" << "data de emissão";
        QTest::newRow("série longa") << "UPDATE nfsaidas SET serie = '1234' WHERE numtranssaida = 3" << "série da nota";
    }
    void chaveIncompleta()
    {
        QFETCH(QString, ajuste);
        QFETCH(QString, falta);
        Db::exec(QStringLiteral("UPDATE cadparametos SET Num_Nfe = 77"));
        Db::exec(ajuste);
        try {
            FilaNFe::Enfileira(3, QStringLiteral("CAIXA1"));
            QFAIL("the note was queued");
        } catch (const std::runtime_error &e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(falta), e.what());
        }
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81'"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodUFEmpresa = 26, ModelDocFiscal = '55'"));
        QCOMPARE(NaFila(QStringLiteral("CAIXA1")), 0);
        QVERIFY(Nota(3).value(2).isNull());
        QVERIFY(Nota(3).value(0).isNull());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Num_Nfe FROM cadparametos")).toInt(), 77);
    }

    // The key takes the CNPJ and NF-e parameters of the company chosen at
    // login, not the first company's.
    void chaveDaEmpresaDaSessao()
    {
        Db::exec(QStringLiteral("INSERT INTO cadempresa (codempresa, cnpj) VALUES (2, '0X.0J9.2JY/0001-96')"));
        Db::exec(QStringLiteral("INSERT INTO cadparametos (codempresa, CodUFEmpresa, ModelDocFiscal, Num_Nfe)"
                                " VALUES (2, 35, '55', 0)"));
        Session::CodEmpresa = QStringLiteral("2");
        QCOMPARE(FilaNFe::Enfileira(3, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("DELETE FROM cadparametos WHERE codempresa = 2"));
        Db::exec(QStringLiteral("DELETE FROM cadempresa WHERE codempresa = 2"));
        const QSqlRecord n = Nota(3);
        QVERIFY2(n.value(0).toString().startsWith(QStringLiteral("3526040X0J92JY00019655001000000124")),
                 qPrintable(n.value(0).toString()));
        QCOMPARE(n.value(1).toString(), DigitoChaveNFe(n.value(0).toString()));
    }

    // A key, until its note is sent, follows the note's number, series and
    // date and its issuer, keeping its numeric code; the queue row takes the
    // new number and series. What would leave a key without its 44
    // characters, or a number and series another queued note holds, is
    // refused with nothing written. A sent note keeps the key it was sent
    // with.
    void chaveSegueANota_data()
    {
        QTest::addColumn<QString>("ajuste");     // run after note 1 is queued
        QTest::addColumn<QString>("esperada");   // the key's first 34 characters; empty: as it was
        QTest::addColumn<QString>("recusa");     // part of the refusal
        QTest::newRow("renumerada") << "UPDATE nfsaidas SET numnota = 2002 WHERE numtranssaida = 1"
                                    << "2626031122233300018155001000002002" << "";
        QTest::newRow("outra série") << "UPDATE nfsaidas SET serie = '3' WHERE numtranssaida = 1"
                                     << "2626031122233300018155003000000123" << "";
        QTest::newRow("emitida em outro mês") << "UPDATE nfsaidas SET dtemissao = '2026-04-02' WHERE numtranssaida = 1"
                                              << "2626041122233300018155001000000123" << "";
        QTest::newRow("outro dia do mesmo mês") << "UPDATE nfsaidas SET dtemissao = '2026-03-20' WHERE numtranssaida = 1"
                                                << "" << "";
        QTest::newRow("CNPJ da empresa mudou") << "UPDATE cadempresa SET cnpj = '33.000.167/0001-01'"
                                               << "2626033300016700010155001000000123" << "";
        QTest::newRow("UF e modelo mudaram") << "UPDATE cadparametos SET CodUFEmpresa = 23, ModelDocFiscal = '65'"
                                             << "2326031122233300018165001000000123" << "";
        QTest::newRow("transmitida") << "UPDATE nfsaidas SET numnota = 2002, ProtocoloNFe = '126260000009999'"
                                        " WHERE numtranssaida = 1" << "" << "";
        QTest::newRow("série que não é número") << "UPDATE nfsaidas SET serie = 'D' WHERE numtranssaida = 1" << ""
                                                << "a série da nota (D) não é um número";
        QTest::newRow("número e série de outra nota na fila")
            << "UPDATE nfsaidas SET numnota = 124 WHERE numtranssaida = 1" << "" << "outra nota de número 124 e série 1";
    }
    void chaveSegueANota()
    {
        QFETCH(QString, ajuste);
        QFETCH(QString, esperada);
        QFETCH(QString, recusa);
        QCOMPARE(FilaNFe::Enfileira(1, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        QCOMPARE(FilaNFe::Enfileira(3, QStringLiteral("CAIXA2")), FilaNFe::Resultado::Enfileirada);
        const QSqlRecord antes = Nota(1);
        const QString codigo = antes.value(2).toString();
        Db::exec(ajuste);
        const auto fila = [] {
            return Db::first(QStringLiteral("SELECT numnota, serie FROM notas_nfe WHERE numtranssaida = 1"));
        };
        try {
            FilaNFe::ChaveSegueNota(1);
            QVERIFY2(recusa.isEmpty(), "refused nothing");
        } catch (const RecusaNota &e) {
            QVERIFY2(!recusa.isEmpty() && e.mensagem().contains(recusa), qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(QStringLiteral("Nada foi gravado")), qPrintable(e.mensagem()));
        }
        const QSqlRecord depois = Nota(1);
        QCOMPARE(depois.value(2).toString(), codigo);
        if (esperada.isEmpty()) {
            QCOMPARE(depois.value(0).toString(), antes.value(0).toString());
            QCOMPARE(depois.value(1).toString(), antes.value(1).toString());
        } else {
            QCOMPARE(depois.value(0).toString(), esperada + QStringLiteral("1") + codigo);
            QCOMPARE(depois.value(1).toString(), DigitoChaveNFe(depois.value(0).toString()));
        }
        const auto n = Db::first(QStringLiteral("SELECT numnota, IFNULL(serie, '') FROM nfsaidas WHERE numtranssaida = 1"));
        if (recusa.isEmpty() && !ajuste.contains(QLatin1String("ProtocoloNFe"))) {
            QCOMPARE(fila()->value(0).toInt(), n->value(0).toInt());
            QCOMPARE(fila()->value(1).toString(), n->value(1).toString());
        } else {
            QCOMPARE(fila()->value(0).toInt(), 123);
            QCOMPARE(fila()->value(1).toString(), QStringLiteral("1"));
        }
        // The queue runs it again before the issuer reads it: an issuer
        // changed since is caught there too.
        if (recusa.isEmpty()) {
            Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '44.555.666/0001-72'"));
            FilaNFe::SegueFila(QStringLiteral("CAIXA1"));
            const bool enviada = ajuste.contains(QLatin1String("ProtocoloNFe"));
            QCOMPARE(Nota(1).value(0).toString().mid(6, 14),
                     enviada ? antes.value(0).toString().mid(6, 14) : QStringLiteral("44555666000172"));
            QCOMPARE(Nota(3).value(0).toString().mid(6, 14), QStringLiteral("11222333000181"));   // CAIXA2's
        }
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81'"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodUFEmpresa = 26, ModelDocFiscal = '55'"));
    }

    // "Desconto Global" 10,5: the value is the listed parts less 10.5,
    // whatever the old discount (a missing part counts as 0). A discount
    // stored past the products the items now make (the items changed since)
    // is no value the file can carry: queued, the note keeps its figures and
    // the file refuses it, naming it.
    void descontoGlobal()
    {
        QVERIFY(FilaNFe::DefineDescontoGlobal(1, 10.5));
        QCOMPARE(Nota(1).value(4).toDouble(), 10.5);
        QCOMPARE(Nota(1).value(5).toDouble(), 106.5);
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET qtsaida = 0.1, CST = '00', cfop = '5102' WHERE numtranssaida = 1"));
        Db::exec(QStringLiteral("UPDATE nfsaidas SET vlsubstituicao = 0 WHERE numtranssaida = 1"));
        QCOMPARE(FilaNFe::Enfileira(1, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        QCOMPARE(Nota(1).value(4).toDouble(), 10.5);
        QCOMPARE(Nota(1).value(5).toDouble(), 106.5);
        try {
            GravaArquivoNFe(QStringLiteral("CAIXA1"), QStringLiteral("1"));
            QFAIL("the file was written");
        } catch (const std::runtime_error &e) {
            const QString dito = QString::fromStdString(e.what());
            QVERIFY2(dito.contains(QStringLiteral("A nota 123 (série 1)"))
                         && dito.contains(QStringLiteral("\"Desconto Global\" (10,50) maior que o valor dos produtos (2,50)")),
                     e.what());
        }
        FilaNFe::Esvazia(QStringLiteral("CAIXA1"));
        QVERIFY(!FilaNFe::DefineDescontoGlobal(4, 1));
        QVERIFY(FilaNFe::DefineFinalidade(1, QLatin1Char('C')));
        QCOMPARE(Nota(1).value(3).toString(), QStringLiteral("C"));
        QVERIFY(!FilaNFe::DefineFinalidade(4, QLatin1Char('A')));
    }
};

QTEST_GUILESS_MAIN(TstFilaNFe)
#include "tst_filanfe.moc"
