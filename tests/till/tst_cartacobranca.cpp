#include "platform/clock.h"
#include "platform/db.h"
#include "till/cartacobranca.h"
#include "till/tfrmcartacobranca.h"
#include "shell/searchdialog.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

class TstCartaCobranca : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_cartacobranca"));
        Clock::setFixed(QDateTime(QDate(2027, 3, 5), QTime(9, 0)));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ANA PAULA'), (2, 'BRUNO')"));
        Db::exec(QStringLiteral("UPDATE cadempresa SET fantasia = 'JOIAS BRILHO', endereco = 'RUA DO OURO',"
                                " numero = '12', bairro = 'CENTRO', cidade = 'Fortaleza', cep = '60.000-000',"
                                " email = 'contato@brilho.com.br', cnpj = '12.345.678/0001-90' WHERE codempresa = 1"));
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void data_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QString>("texto");
        QTest::newRow("marco") << QDate(2027, 3, 5) << "Fortaleza, 05 DE MARÇO DE 2027";
        QTest::newRow("dezembro") << QDate(2026, 12, 1) << "Fortaleza, 01 DE DEZEMBRO DE 2026";
    }

    // The city as stored, the date part in capitals.
    void data()
    {
        QFETCH(QDate, dia);
        QFETCH(QString, texto);
        QCOMPARE(CartaCobranca::Data(QStringLiteral("Fortaleza"), dia), texto);
    }

    // The letter for the customer chosen in the list, signed by the company.
    void emite()
    {
        TfrmCartaCobranca f;
        UiTest::show(&f);
        QTest::keyClicks(f.Edit1, QStringLiteral("br"));
        QCOMPARE(f.lista->rowCount(), 1);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        QStringList textos;
        int paginas = 0;
        f.mostraCarta = [&](const CartaCobranca &c) {
            textos = c.textos();
            paginas = c.pageCount();
        };
        f.EmitirCartadeCobrana1->trigger();
        QCOMPARE(paginas, 1);
        QCOMPARE(textos.value(0), QStringLiteral("Fortaleza, 05 DE MARÇO DE 2027"));
        QCOMPARE(textos.value(1), QString(15, QLatin1Char(' ')) + QStringLiteral("Senhor(a) BRUNO,"));
        QVERIFY(textos.value(2).startsWith(QStringLiteral("Nosso controle de pagamentos acusa débito(s) vencido(s)")));
        QCOMPARE(textos.value(4), QStringLiteral("JOIAS BRILHO"));
        QCOMPARE(textos.value(5), QStringLiteral("CNPJ: 12.345.678/0001-90"));
        QCOMPARE(textos.value(6), QStringLiteral("RUA DO OURO, 12 - CENTRO - Fortaleza - CEP: 60.000-000"));
        QCOMPARE(textos.value(7), QStringLiteral("contato@brilho.com.br"));

        // With an empty list the letter goes out with no name.
        QTest::keyClicks(f.Edit1, QStringLiteral("X"));
        QCOMPARE(f.lista->rowCount(), 0);
        f.EmitirCartadeCobrana1->trigger();
        QCOMPARE(textos.value(1), QString(15, QLatin1Char(' ')) + QStringLiteral("Senhor(a) ,"));
        QVERIFY(dialogs->shown.isEmpty());
    }
};

QTEST_MAIN(TstCartaCobranca)
#include "tst_cartacobranca.moc"
