/*
 * Tests an employee's purchase of shop goods, which is charged to a voucher due the next month.
 * Two table-driven tests cover the plain functions for the due date and the discount percentage,
 * one drives VendaFuncionario directly with an empty order, and the last types a purchase into the
 * screen. They share one schema, filled once by initTestCase with the clock fixed, while the
 * dialog recorder is renewed around every run. The stored purchase is read back over a second
 * connection.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "sales/pedidovenda.h"
#include "sales/tfrmvendafunc.h"
#include "sales/vendafuncionario.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/common/conferelivrocaixa.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// createFresh builds this schema and openExtra joins it, so both connections look at the same
// tables.
const QString kSchema = QStringLiteral("tst_vendafunc");

int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// Reads over the main connection; a product that does not exist gives 0.0, the same as one with no
// stock.
double estoque(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

} // namespace

class TstVendaFunc : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Keys given by the database in initTestCase; 0 until then.
    int mercadoria = 0, servico = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Amounts are typed and compared with a decimal comma ("80,00", "R$ 300,00"), so the
        // locale is set before a screen exists.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // A January date makes 5 February 2027 the due date the screen test expects.
        Clock::setFixed(QDateTime(QDate(2027, 1, 1), QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, ativo) VALUES (3, 'JOANA', 'S')"));
        // The goods (revenda 'S') start with 10 in stock and the service (revenda 'N') with 0, so
        // a wrong deduction on either shows as a changed number.
        mercadoria = Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, punit, pcusto, qtestoque, revenda)"
                                             " VALUES ('ANEL', 100, 40, 10, 'S')"))
                         .lastInsertId()
                         .toInt();
        servico = Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, punit, pcusto, qtestoque, revenda)"
                                          " VALUES ('POLIMENTO', 20, 5, 0, 'N')"))
                      .lastInsertId()
                      .toInt();
    }

    // Qt Test runs init and cleanup around every data row too, so queued answers and recorded
    // dialogs do not pass from one run to the next.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    // The voucher falls due on day 05 of the next month.
    void vencimento_data()
    {
        QTest::addColumn<QDate>("compra");
        QTest::addColumn<QDate>("vencimento");
        // The first and the last day of January both give 5 February, so the result is no fixed
        // number of days; December rolls over into the next year.
        QTest::newRow("dia 1") << QDate(2027, 1, 1) << QDate(2027, 2, 5);
        QTest::newRow("dia 31") << QDate(2027, 1, 31) << QDate(2027, 2, 5);
        QTest::newRow("dezembro") << QDate(2026, 12, 15) << QDate(2027, 1, 5);
    }
    void vencimento()
    {
        QFETCH(QDate, compra);
        QFETCH(QDate, vencimento);
        QCOMPARE(VencimentoVale(compra), vencimento);
    }

    void desconto_data()
    {
        QTest::addColumn<double>("tabela");
        QTest::addColumn<double>("negociado");
        QTest::addColumn<double>("percentual");
        // (100 - 80) / 100 is 20 %. A price agreed above the list gives 0, not -20.
        QTest::newRow("abaixo") << 100.0 << 80.0 << 20.0;
        QTest::newRow("igual") << 100.0 << 100.0 << 0.0;
        QTest::newRow("acima") << 100.0 << 120.0 << 0.0;
    }
    void desconto()
    {
        QFETCH(double, tabela);
        QFETCH(double, negociado);
        QFETCH(double, percentual);
        QCOMPARE(PercentualDesconto(tabela, negociado), percentual);
    }

    // A purchase without lines writes no voucher or payable.
    void semLinhas()
    {
        VendaFuncionario v;
        const qint64 n = v.Cria(QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(RecusaPedido, v.Finaliza(n, 3, QStringLiteral("1"), QStringLiteral("ADMIN")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM vale WHERE numped = ?"), {n}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE NUMPED = ?"), {n}), 0);
        // The caller cancels the refused order; afterwards not even the header opened by Cria is
        // left.
        v.Cancela(n);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}), 0);
    }

    // Through the screen: two lines of the same product and a service, then
    // "Finalizar": the voucher due next month, the paid payable, the goods'
    // stock lowered once and the services' left alone.
    void compraPelaTela()
    {
        TfrmVendaFunc f;
        UiTest::show(&f);
        QVERIFY(!f.btnFinalizar->isEnabled());
        f.btnNovoClick();
        const qint64 n = f.NumPedidoFuncionario;
        QVERIFY(n > 0);
        // The due date is in the header as soon as the order is opened, before it has an employee
        // or a line.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dtvenc FROM pedido WHERE numped = ?"), {n}).toDate(), QDate(2027, 2, 5));
        UiTest::type(f.edtCodfunc, QStringLiteral("3"));
        QVERIFY(f.edtCodfuncExit());
        QCOMPARE(f.lblNomeFunc->text(), QStringLiteral("JOANA"));
        // setText moves no focus, so the exit handlers are called by hand, in the order a clerk
        // would leave the boxes. The lambda must return void, because QVERIFY leaves it with a
        // plain return.
        const auto linha = [&f](int codprod, const QString &qt, const QString &preco) {
            f.edtCodigo->setText(QString::number(codprod));
            QVERIFY(f.edtCodigoExit());
            f.edtQt->setText(qt);
            QVERIFY(f.edtQtExit());
            f.edtPr->setText(preco);
            f.edtPrExit();
            f.btnIncluir->click();
        };
        linha(mercadoria, QStringLiteral("1"), QStringLiteral("80,00"));
        // From the first line on, the employee can no longer be changed.
        QVERIFY(!f.edtCodfunc->isEnabled());
        linha(mercadoria, QStringLiteral("2"), QStringLiteral("100,00"));
        linha(servico, QStringLiteral("1"), QStringLiteral("20,00"));
        // 80 + 2 x 100 + 20 = 300 as agreed, against 3 x 100 + 20 = 320 at list price; the
        // discount is the difference of 20.
        QCOMPARE(f.lblTotalComDesc->text(), QStringLiteral("R$ 300,00"));
        QCOMPARE(f.lblTotalSemDesc->text(), QStringLiteral("R$ 320,00"));
        QCOMPARE(f.lblVlDesconto->text(), QStringLiteral("R$ 20,00"));
        // The first line is one piece at 80 against a list price of 100, so amount and percentage
        // are both 20 here.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vldesc FROM pedidoitens WHERE numped = ? ORDER BY coditem LIMIT 1"), {n})
                     .toDouble(),
                 20.0);
        // Inserting lines leaves the stock alone on this screen; the three pieces go out at
        // "Finalizar".
        QCOMPARE(estoque(mercadoria), 10.0);

        // The paid payable reaches today in the cash book, whose daily sums
        // agree with the rows once it is written.
        ConfereLivroCaixa::Base();
        // The day comes from the database server, since the fixed clock stands in 2027 and does
        // not move the server's date.
        const QDate hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        const QString livroAntes = ConfereLivroCaixa::LinhasDoDia(hoje);
        // Queued before the click, because the question is asked while click() is still running.
        dialogs->answers = {true};
        f.btnFinalizar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Pedido gravado com sucesso."));
        QVERIFY(ConfereLivroCaixa::LinhasDoDia(hoje) != livroAntes);
        QCOMPARE(ConfereLivroCaixa::Divergentes(), QList<QDate>());
        const QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra_vendafunc"), kSchema);
        const auto vale = Db::first(QStringLiteral("SELECT codfunc, dtvenc, valor, quitado, codconta, historico FROM vale"
                                                   " WHERE numped = ?"),
                                    {n}, outra);
        QVERIFY(vale);
        QCOMPARE(vale->value(0).toInt(), 3);
        QCOMPARE(vale->value(1).toDate(), QDate(2027, 2, 5));
        QCOMPARE(vale->value(2).toDouble(), 300.0);
        QCOMPARE(vale->value(3).toString(), QStringLiteral("N"));
        QCOMPARE(vale->value(4).toInt(), 2);
        QCOMPARE(vale->value(5).toString(), QStringLiteral(" - PEDIDO DE FUNCIONÁRIO DE NÚMERO %1").arg(n));
        const auto pagar = Db::first(QStringLiteral("SELECT valor, vlpago, quitado, dtpagamento, historico FROM contaspagar"
                                                    " WHERE NUMPED = ?"),
                                     {n}, outra);
        QVERIFY(pagar);
        QCOMPARE(pagar->value(1).toDouble(), 300.0);
        QCOMPARE(pagar->value(2).toString(), QStringLiteral("S"));
        QVERIFY(pagar->value(3).isValid() && !pagar->value(3).isNull());
        QCOMPARE(pagar->value(4).toString(), QStringLiteral("LANÇAMENTO REF. VALE DO FUNCIONARIO JOANA - CONSUMO DA LOJA"));
        // 10 - 1 - 2 = 7: both lines of the same product are deducted.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {mercadoria}, outra).toDouble(),
                 7.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {servico}, outra).toDouble(),
                 0.0);
        // Outside the statistics: no status, no Estatistica.
        QVERIFY(Db::scalar(QStringLiteral("SELECT Estatistica FROM pedido WHERE numped = ?"), {n}, outra).isNull());
        QVERIFY(f.btnNovo->isEnabled());
        QVERIFY(!f.btnFinalizar->isEnabled());
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc code has to be included here, after the
// class.
QTEST_MAIN(TstVendaFunc)
#include "tst_vendafunc.moc"
