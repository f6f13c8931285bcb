#include "banking/telasbanking.h"
#include "banking/tfrmrelcheques.h"
#include "platform/db.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_relcheques");

qint64 devolvido(qint64 codcli, const QString &estado, int diasAtras, double valor)
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, vlliq, dtvencimento, moeda, moedaorig, numcheque,"
                                   " numbanco, StatusCH, DtDevolucao, UsuarioDevolucao, QtDevolucao)"
                                   " VALUES (?, ?, CURRENT_DATE, 21, '21', '10', '341', ?,"
                                   " CURRENT_DATE - INTERVAL ? DAY, 'TESOURARIA', 1)"),
                    {codcli, valor, estado, diasAtras})
        .lastInsertId()
        .toLongLong();
}

} // namespace

// The cheque report screens.
class TstRelCheques : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (30, 'JOALHERIA AURORA')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (31, 'BRUNO_ALVES')"));
        RegistraTelasBanking();
    }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    void cleanup() { dialogs.reset(); }

    // Returned cheques of the period still returned; the footer sums the
    // lines shown; the name narrows them; a bad date searches nothing.
    void devolvidos()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmDevolucaoCheques")));
        const qint64 a = devolvido(30, QStringLiteral("CD1"), 2, 100.10);
        const qint64 b = devolvido(31, QStringLiteral("CD2"), 5, 200.25);
        devolvido(30, QStringLiteral("RM"), 3, 999);      // received by hand since
        devolvido(30, QStringLiteral("CDC"), 3, 888);     // handed back since
        devolvido(30, QStringLiteral("CD1"), 40, 777);    // before the period
        TfrmDevolucaoCheques f;
        UiTest::show(&f);
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("02"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("300,35"));
        QCOMPARE(f.DBGrid1->modelo()->registros().first().value(QStringLiteral("CodRec")).toLongLong(), b);

        QTest::keyClicks(f.edtCliente, QStringLiteral("JOALH"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.DBGrid1->modelo()->registros().first().value(QStringLiteral("CodRec")).toLongLong(), a);
        // A "_" typed is a character, not any character.
        f.edtCliente->clear();
        QTest::keyClicks(f.edtCliente, QStringLiteral("BRUNO_"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        f.edtCliente->clear();
        QTest::keyClicks(f.edtCliente, QStringLiteral("J_"));
        QCOMPARE(f.DBGrid1->quantidade(), 0);

        f.edtCliente->clear();
        f.d1->setFocus();
        f.d1->selectAll();
        QTest::keyClicks(f.d1, QStringLiteral("31022026"));
        f.btnPesquisar->click();
        QVERIFY(dialogs->shown.size() >= 1);
    }
};

QTEST_MAIN(TstRelCheques)
#include "tst_relcheques.moc"
