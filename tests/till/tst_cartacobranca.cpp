#include "platform/clock.h"
#include "platform/db.h"
#include "till/cartacobranca.h"
#include "till/tfrmcartacobranca.h"
#include "platform/caixastexto.h"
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

    // At the widest texts the registers take (an 80-character name, every
    // company column full), in words or in one run of the widest letter:
    // nothing runs past its box or the printable area, nor over another
    // text. The date narrows, the salutation breaks into the lines its box
    // holds, and the address line, longer than the company's box, goes on
    // over more lines with the e-mail under it.
    void cartaLarga_data()
    {
        QTest::addColumn<QString>("enchimento");
        QTest::newRow("palavras") << QStringLiteral("COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE ");
        QTest::newRow("sem brancos") << QStringLiteral("W");
    }

    void cartaLarga()
    {
        QFETCH(QString, enchimento);
        const auto texto = [&](int n) {
            QString t;
            while (t.size() < n)
                t += enchimento;
            return t.left(n);
        };
        CartaCobranca c;
        c.cliente = texto(80);
        c.empresa = texto(50);
        c.endereco = texto(50) + QStringLiteral(", ") + texto(20);
        c.bairro = texto(30);
        c.cidade = texto(30);
        c.cep = texto(13);
        c.email = texto(50);
        c.cnpj = texto(20);
        c.data = CartaCobranca::Data(c.cidade, QDate(2027, 9, 30));
        QStringList faltas;
        for (const PrintFault &f : c.faltas())
            faltas << f.describe();
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        const QList<CaixaDeTexto> caixas = c.caixas();
        QCOMPARE(caixas.size(), 8);
        QVERIFY(CaixasDeTexto::Estreitamento(caixas.at(0)) < 1.0);
        const double linha = 0.227 * PrintablePages::UnitsPerInch;
        QVERIFY(caixas.at(6).caixa.height() > linha);
        QCOMPARE(caixas.at(7).caixa.top(), caixas.at(6).caixa.bottom());
        QCOMPARE(caixas.at(7).texto, c.email);
    }
};

QTEST_MAIN(TstCartaCobranca)
#include "tst_cartacobranca.moc"
