#include "fiscal/chavenfe.h"
#include "platform/db.h"
#include "tests/common/testdb.h"

#include <QtTest>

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
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81'"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodUFEmpresa = 26, ModelDocFiscal = '55'"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf) VALUES (1, 'CLIENTE', 'PE')"));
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
        QTest::newRow("não dígito") << "12A4" << "X";
        QTest::newRow("branco") << "12 4" << "X";
    }
    void digito()
    {
        QFETCH(QString, chave);
        QFETCH(QString, digito);
        QCOMPARE(DigitoChaveNFe(chave), digito);
    }

    void chave_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("numnota");
        QTest::addColumn<qint64>("codigo");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("série 1, nota 123") << "1" << "123" << qint64(42)
                                           << "2626031122233300018155 001 000000123 000000042";
        QTest::newRow("nada é cortado") << "1234" << "1234567890" << qint64(1234567890)
                                        << "2626031122233300018155 1234 1234567890 1234567890";
    }
    void chave()
    {
        QFETCH(QString, serie);
        QFETCH(QString, numnota);
        QFETCH(qint64, codigo);
        QFETCH(QString, esperada);
        esperada.remove(QLatin1Char(' '));
        QCOMPARE(MontaChaveNFe(QStringLiteral("26"), QDate(2026, 3, 5), QStringLiteral("11.222.333/0001-81"),
                               QStringLiteral("55"), serie, numnota, codigo),
                 esperada);
    }

    // Queueing gives the key to that one note only; a second number already
    // queued by another workstation is refused; a transmitted note too.
    void enfileira()
    {
        QCOMPARE(FilaNFe::Enfileira(1, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        const QSqlRecord n = Nota(1);
        const QString codigo = n.value(2).toString();
        QCOMPARE(codigo.size(), 9);
        const QString chave = n.value(0).toString();
        QCOMPARE(chave, QStringLiteral("2626031122233300018155001000000123") + codigo);
        QCOMPARE(n.value(1).toString(), DigitoChaveNFe(chave));
        QVERIFY(Nota(2).value(0).isNull());   // the other note numbered 123 keeps no key
        QCOMPARE(FilaNFe::Enfileira(2, QStringLiteral("CAIXA2")), FilaNFe::Resultado::JaNaFila);
        QCOMPARE(FilaNFe::Enfileira(1, QStringLiteral("CAIXA2")), FilaNFe::Resultado::JaNaFila);
        QCOMPARE(FilaNFe::Enfileira(4, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Transmitida);
        QCOMPARE(NaFila(QStringLiteral("CAIXA1")), 1);
        QCOMPARE(NaFila(QStringLiteral("CAIXA2")), 0);

        // Taken out and queued again: the key stays.
        FilaNFe::Desenfileira(123, QStringLiteral("CAIXA1"));
        QCOMPARE(NaFila(QStringLiteral("CAIXA1")), 0);
        QCOMPARE(FilaNFe::Enfileira(1, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        QCOMPARE(Nota(1).value(0).toString(), chave);
        QCOMPARE(Nota(1).value(2).toString(), codigo);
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
        Db::exec(QStringLiteral("UPDATE nfsaidas SET CodNumericoNFe = '000000000' WHERE numtranssaida = 2"));
        Db::exec(QStringLiteral("UPDATE nfsaidas SET CodNumericoNFe = '000000001' WHERE numtranssaida = 4"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET Num_Nfe = 1"));
        QCOMPARE(FilaNFe::Enfileira(3, QStringLiteral("CAIXA1")), FilaNFe::Resultado::Enfileirada);
        QCOMPARE(Nota(3).value(2).toString(), QStringLiteral("000000002"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Num_Nfe FROM cadparametos")).toInt(), 0);
        // Num_Nfe 0 draws over the whole range again.
        FilaNFe::Desenfileira(124, QStringLiteral("CAIXA1"));
        Db::exec(QStringLiteral("UPDATE nfsaidas SET CodNumericoNFe = NULL, ChaveNFe = NULL WHERE numtranssaida = 3"));
        FilaNFe::Enfileira(3, QStringLiteral("CAIXA1"));
        QCOMPARE(Nota(3).value(2).toString().size(), 9);
    }

    // A CNPJ with letters makes a key with a non-digit: refused, nothing stays.
    void chaveComLetra()
    {
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = 'ABC'"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FilaNFe::Enfileira(3, QStringLiteral("CAIXA1")));
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81'"));
        QCOMPARE(NaFila(QStringLiteral("CAIXA1")), 0);
        QVERIFY(Nota(3).value(2).isNull());
    }

    // "Desconto Global" 10,5: the value is the listed parts less 10.5,
    // whatever the old discount (a missing part counts as 0).
    void descontoGlobal()
    {
        QVERIFY(FilaNFe::DefineDescontoGlobal(1, 10.5));
        QCOMPARE(Nota(1).value(4).toDouble(), 10.5);
        QCOMPARE(Nota(1).value(5).toDouble(), 106.5);
        QVERIFY(!FilaNFe::DefineDescontoGlobal(4, 1));
        QVERIFY(FilaNFe::DefineFinalidade(1, QLatin1Char('C')));
        QCOMPARE(Nota(1).value(3).toString(), QStringLiteral("C"));
        QVERIFY(!FilaNFe::DefineFinalidade(4, QLatin1Char('A')));
    }
};

QTEST_GUILESS_MAIN(TstFilaNFe)
#include "tst_filanfe.moc"
