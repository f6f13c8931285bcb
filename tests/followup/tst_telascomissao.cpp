/*
 * Drives the commission and credit release screens through their widgets against a real schema,
 * then checks labels, printed text and stored rows. The schema, session user and account are set
 * up once, while init reloads the fixture and installs a new RecordingDialogs before each test
 * row. The payment tests share one path: type the period, search, select a seller, trigger an
 * action and compare the grid with contaspagar and contasreceber. The release tests call
 * GravaLiberacao directly for the text limits, then go once through TfrmLiberacoes to see that
 * CreditoCliente::LeSituacao picks up the stored release.
 */
#include "followup/liberacoes.h"
#include "followup/tfrmbaixacomissaoquitacao.h"
#include "followup/tfrmdetalhamentocomissao.h"
#include "followup/tfrmliberacoes.h"

#include "banking/recusa.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "sales/creditocliente.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/followup/fixturecomissoes.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_telascomissao");

// The first value of the query as an int. A NULL converts to 0, so this suits COUNT(*) and not a
// column where NULL and 0 must be told apart.
int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

// Finds the seller by codfunc, so the tests don't depend on the order of the rows. The detail,
// receipt and payment actions work on the selected row, so this has to run before they are
// triggered. With no match the selection stays as it was.
void selecionaVendedor(GradeLista *grade, int codfunc)
{
    for (int i = 0; i < grade->quantidade(); ++i)
        if (grade->modelo()->registro(i).value(QStringLiteral("codfunc")).toInt() == codfunc)
            grade->selectRow(i);
}

} // namespace

// The settled-instalment commission screen driven as a person does, and the
// credit release with the sale's check reading it.
class TstTelasComissao : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    // Runs once, before the first init, so what it writes is shared by the whole class. User 5,
    // GERENTE, is what liberacaoLidaPelaVenda later expects to find in the stored release.
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("GERENTE");
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (30, 'COMISSOES')"));
        // Points the parameter at the account inserted just above; the two 30s have to stay equal.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = 30"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (40, 'BOLETO', 'DS')"));
    }

    // Qt Test calls this before each test and before each row of a data-driven one, so a payment
    // made by one row is not seen by the next.
    void init()
    {
        fixture();
        // Ties the instalments to payment kind 40 of initTestCase, whose name
        // detalhamentoEReciboLargos changes and then looks for on paper.
        Db::exec(QStringLiteral("UPDATE contasreceber SET moedaorig = '40'"));
        dialogs = std::make_unique<RecordingDialogs>();
    }

    // The print output is static and the tests give it lambdas that capture their locals by
    // reference. It is emptied here so that no later print writes into a variable that is gone.
    void cleanup()
    {
        TextPrinter::setOutput({});
        dialogs.reset();
    }

    // One session on one form, whose steps build on each other: the refused payment must leave the
    // instalments unpaid for the accepted one, and the row selected for the detail is still the
    // one paid.
    void listaPagaEImprime()
    {
        TfrmBaixaComissaoQuitacao f;
        UiTest::show(&f);
        UiTest::type(f.D1, QStringLiteral("01032024"));
        UiTest::type(f.D2, QStringLiteral("31032024"));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        // Totals over both sellers: 130,00 of seller 1 and 50,00 of seller 2 make 180,00, and
        // commissions of 2,60 and 1,00 make 3,60.
        QCOMPARE(f.lblVenda->text(), QStringLiteral("180,00"));
        QCOMPARE(f.lblComissao->text(), QStringLiteral("3,60"));

        // The detail lists the instalments the row was summed from.
        selecionaVendedor(f.DBGrid1, 1);
        bool visto = false;
        int linhas = -1;
        QString venda;
        // Registered before the action is triggered, since the detail is read and closed while
        // that call is running. The values are copied out and compared afterwards, because a
        // failing QCOMPARE inside the lambda would return from the lambda alone and not from the
        // test.
        UiTest::quandoAberta<TfrmDetalhamentoComissao>(
            [&](TfrmDetalhamentoComissao *d) {
                linhas = d->DBGrid1->quantidade();
                venda = d->lblVenda->text();
                d->close();
            },
            &visto);
        f.findChild<QAction *>(QStringLiteral("Detalhamento1"))->trigger();
        QVERIFY(visto);
        QCOMPARE(linhas, 2);
        QCOMPARE(venda, QStringLiteral("130,00"));

        // The receipt of the row, its amount in words.
        QString recibo;
        TextPrinter::setOutput([&](const TextPrinter &doc) { recibo = doc.plainText(); });
        f.findChild<QAction *>(QStringLiteral("ReciboComissao1"))->trigger();
        // The words are those of 2,60, the March commission of the seller selected, and not of the
        // 3,60 shown as the total of both.
        QVERIFY2(recibo.contains(QStringLiteral("dois reais e sessenta centavos")), qPrintable(recibo));
        QVERIFY(recibo.contains(QStringLiteral("Lancamento ref. comissao de ANA.")));

        // "Não": nothing paid.
        dialogs->answers = {false};
        f.findChild<QAction *>(QStringLiteral("PagarComissao1"))->trigger();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 0);

        // Dates changed without searching: the payment takes the dates now
        // typed (February's instalment 5005 too) for the seller chosen.
        UiTest::type(f.D1, QStringLiteral("01022024"));
        dialogs->answers = {true};
        f.findChild<QAction *>(QStringLiteral("PagarComissao1"))->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Comissão lançada com sucesso."));
        // March gives 2,60 and February's instalment 1,50, so 4,10 is paid although the row on
        // screen still showed 2,60.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM contaspagar WHERE codfunc = 1")).toDouble(), 4.10);
        // Two instalments of March and one of February are marked as paid. Seller 2's stay
        // unmarked, which is why one row with 1,00 is left in the grid.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE DTPAGCOMISSAO IS NOT NULL")), 3);
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.lblComissao->text(), QStringLiteral("1,00"));
    }

    // The seller's detail and receipt with instalments of 9.999.999,99
    // (or one taken back, -9.999.999,99), commissions of the same, an
    // 80-character customer and a 50-character payment kind (going on
    // under itself): every figure whole, nothing over the amount, the
    // rate's "%" or past the paper. The receipt of a commission past
    // 1.000.000.000,00 keeps its last digit on the paper, and its amount in
    // words its line.
    void detalhamentoEReciboLargos_data()
    {
        QTest::addColumn<double>("valor");      // instalment 5006's amount and commission
        QTest::addColumn<int>("outras");        // more instalments of 9.999.999,99 in March
        QTest::addColumn<qint64>("comissao");   // the seller's, in centavos (with 5004's 0,60)
        QTest::newRow("9.999.999,99") << 9999999.99 << 0 << qint64(1000000059);
        QTest::newRow("-9.999.999,99") << -9999999.99 << 0 << qint64(-999999939);
        QTest::newRow("comissão de bilhões") << 9999999.99 << 100 << qint64(100999999959);
    }
    void detalhamentoEReciboLargos()
    {
        QFETCH(double, valor);
        QFETCH(int, outras);
        QFETCH(qint64, comissao);
        Db::exec(QStringLiteral("UPDATE cadcliente SET cliente = ? WHERE codcli = 10"),
                 {QStringLiteral("CLIENTES DE NOME LONGO COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE")});
        // A payment kind of 50 characters.
        Db::exec(QStringLiteral("UPDATE cadmoeda SET moeda = 'CARTAO DE CREDITO PARCELADO PELA ADMINISTRADORA SP'"
                                " WHERE codmoeda = 40"));
        // Amount and commission get the same value, which is not 12,5 % of anything here. The
        // expected totals therefore hold only if the screens sum the stored VLCOMISSAO instead of
        // working it out from the rate.
        Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = ?, VLCOMISSAO = ?, PERCCOMISS = 12.5 WHERE codrec = 5006"),
                 {valor, valor});
        // Numbered from 6000 to stay clear of the fixture's 5000s, and settled on 08/03 so that
        // the search for March takes them in.
        for (int i = 0; i < outras; ++i)
            Db::exec(QStringLiteral("INSERT INTO contasreceber (codrec, numped, codcli, parcela, vlliq, PERCCOMISS,"
                                    " VLCOMISSAO, CodVendedor, moedaorig, dtquitacao)"
                                    " VALUES (?, 100, 10, '1', 9999999.99, 12.5, 9999999.99, 1, '40', '2024-03-08')"),
                     {6000 + i});
        TfrmBaixaComissaoQuitacao f;
        UiTest::show(&f);
        UiTest::type(f.D1, QStringLiteral("01032024"));
        UiTest::type(f.D2, QStringLiteral("31032024"));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        selecionaVendedor(f.DBGrid1, 1);
        QStringList escritos;
        // Collects the pieces of text written on the page one by one. The contains and count calls
        // below compare whole pieces, so a figure that was cut or split would not match.
        TextPrinter::setOutput([&](const TextPrinter &doc) { escritos << PrintFaults::written(doc); });
        bool visto = false;
        QStringList faltasDetalhe;
        UiTest::quandoAberta<TfrmDetalhamentoComissao>(
            [&](TfrmDetalhamentoComissao *d) {
                // The print button is clicked inside PrintFaults::of, which returns the faults of
                // what is printed during the call. The form has to be open still, so closing it
                // comes after.
                faltasDetalhe = PrintFaults::of([d] { QTest::mouseClick(d->btnImprimir, Qt::LeftButton); });
                d->close();
            },
            &visto);
        f.findChild<QAction *>(QStringLiteral("Detalhamento1"))->trigger();
        QVERIFY(visto);
        QVERIFY2(faltasDetalhe.isEmpty(), qPrintable(faltasDetalhe.join(QLatin1Char('\n'))));
        // The instalment's amount and its commission.
        QCOMPARE(escritos.count(FormatFloat(QStringLiteral("##,##0.00"), valor)), 2 * (outras + 1));
        QVERIFY(escritos.contains(QStringLiteral("12,50 %")));
        // The 50-character name is broken between words into pieces of 17, 14 and 17 characters;
        // the two blanks at the breaks make up the 50.
        QVERIFY(escritos.contains(QStringLiteral("CARTAO DE CREDITO")));
        QVERIFY(escritos.contains(QStringLiteral("PARCELADO PELA")));
        QVERIFY(escritos.contains(QStringLiteral("ADMINISTRADORA SP")));

        // Drops the pieces of the detail, so that what is found from here on can only come from
        // the receipt.
        escritos.clear();
        const QStringList faltasRecibo =
            PrintFaults::of([&] { f.findChild<QAction *>(QStringLiteral("ReciboComissao1"))->trigger(); });
        QVERIFY2(faltasRecibo.isEmpty(), qPrintable(faltasRecibo.join(QLatin1Char('\n'))));
        const double reais = double(comissao) / 100.0;
        const QString total = FormatFloat(QStringLiteral("R$ ##,##0.00"), reais);
        QVERIFY2(escritos.contains(total), qPrintable(total + '\n' + escritos.join('\n')));
        // The receipt prints the words without accents, so the expected text loses them too. It
        // must be found as one piece, which shows that even the amount past a thousand million is
        // not broken over two lines.
        QVERIFY(escritos.contains(RemoveAcentos(ValorPorExtenso(reais))));
    }

    // Paid with the dates of the list: the seller's row leaves, the other
    // rows and the totals are those a new search gives.
    void pagaERetiraALinha()
    {
        TfrmBaixaComissaoQuitacao f;
        UiTest::show(&f);
        UiTest::type(f.D1, QStringLiteral("01032024"));
        UiTest::type(f.D2, QStringLiteral("31032024"));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        selecionaVendedor(f.DBGrid1, 1);
        dialogs->answers = {true};
        f.findChild<QAction *>(QStringLiteral("PagarComissao1"))->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Comissão lançada com sucesso."));
        // Just the two March instalments, 2,60. With the period left as searched, February's is
        // not taken in, unlike in listaPagaEImprime.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM contaspagar WHERE codfunc = 1")).toDouble(), 2.60);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE DTPAGCOMISSAO IS NOT NULL")), 2);
        // Keeps the rows and labels as the payment left them. The search below reads the database
        // again, and the comparison shows that the screen had not drifted from it.
        const QList<QSqlRecord> depois = f.DBGrid1->modelo()->registros();
        const QString venda = f.lblVenda->text(), comissao = f.lblComissao->text();
        QCOMPARE(depois.size(), 1);
        QCOMPARE(depois[0].value(QStringLiteral("codfunc")).toInt(), 2);
        QCOMPARE(comissao, QStringLiteral("1,00"));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QCOMPARE(f.DBGrid1->modelo()->registros(), depois);
        QCOMPARE(f.lblVenda->text(), venda);
        QCOMPARE(f.lblComissao->text(), comissao);
    }

    // An instalment of the seller settled at another workstation after the
    // search: the row shown is no longer what is owed, so nothing is paid
    // and the list is read again.
    void pagaRecusaoQueMudou()
    {
        TfrmBaixaComissaoQuitacao f;
        UiTest::show(&f);
        UiTest::type(f.D1, QStringLiteral("01032024"));
        UiTest::type(f.D2, QStringLiteral("31032024"));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        // Written straight to the table, after the search and before the payment, so the form has
        // no way to know of it until it checks the row again.
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = '2024-03-16' WHERE codrec = 5002"));
        selecionaVendedor(f.DBGrid1, 2);
        dialogs->answers = {true};
        f.findChild<QAction *>(QStringLiteral("PagarComissao1"))->trigger();
        QCOMPARE(dialogs->last(), MensagemComissaoAlterada());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE DTPAGCOMISSAO IS NOT NULL")), 0);
        // The total was 3,60 when searched; 4,60 includes the 1,00 of instalment 5002, so the grid
        // and its labels were read again after the refusal.
        QCOMPARE(f.lblComissao->text(), QStringLiteral("4,60"));
    }

    // Each row breaks one rule and keeps the other values acceptable, so the message shows which
    // check refused it. Six characters are too few even with blanks around them, as the blanks
    // don't count.
    void liberacaoRecusada_data()
    {
        QTest::addColumn<qint64>("pedido");
        QTest::addColumn<int>("codcli");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("seis letras e brancos") << qint64(100) << 10 << " 123456   "
                                               << "Por favor, digite uma justificativa válida.";
        QTest::newRow("pedido de outro cliente") << qint64(101) << 10 << "cliente antigo, paga em dia"
                                                 << "Este pedido não é deste cliente. Nada foi gravado.";
        QTest::newRow("pedido inexistente") << qint64(999) << 10 << "cliente antigo" << "Não foi encontrado o pedido.";
        QTest::newRow("cliente inexistente") << qint64(100) << 77 << "cliente antigo" << "Cliente não encontrado.";
        // Counted in characters, as the column counts them: an emoji is one.
        QTest::newRow("cinco letras e um emoji") << qint64(100) << 10 << QStringLiteral("12345\U0001F44D")
                                                 << "Por favor, digite uma justificativa válida.";
        // 150 letters and one emoji are 151 characters, one over the limit. QString holds the
        // emoji as two units, so size() would say 152.
        QTest::newRow("151 caracteres") << qint64(100) << 10 << QString(150, QLatin1Char('A')) + QStringLiteral("\U0001F44D")
                                        << "A justificativa tem no máximo 150 caracteres.";
    }

    // The column keeps 150 characters, emoji and accented letters one each.
    void liberacaoGravada_data()
    {
        QTest::addColumn<QString>("texto");
        // 149 + 1 = 150 characters, just within the limit, though QString::size() gives 151. A
        // check made on size() would refuse this text.
        QTest::newRow("149 letras e um emoji") << QString(149, QLatin1Char('A')) + QStringLiteral("\U0001F44D");
        QTest::newRow("150 letras acentuadas") << QString(150, QChar(0xC7));
        // The shortest text accepted: six digits and an emoji are seven characters. One digit less
        // is the refused row of liberacaoRecusada_data.
        QTest::newRow("sete, um emoji") << QStringLiteral("123456\U0001F44D");
    }
    void liberacaoGravada()
    {
        QFETCH(QString, texto);
        // The query below has no WHERE, so the table must hold the new release alone. It is
        // emptied again at the end because liberacaoRecusada expects to count zero rows.
        Db::exec(QStringLiteral("DELETE FROM liberacoes"));
        GravaLiberacao({100, 10, texto, {}});
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Justificativa FROM liberacoes")).toString(), texto);
        Db::exec(QStringLiteral("DELETE FROM liberacoes"));
    }
    void liberacaoRecusada()
    {
        QFETCH(qint64, pedido);
        QFETCH(int, codcli);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        // The refusal has to arrive as a Recusa. A call that returns normally runs into QFAIL, and
        // the count after the block checks that nothing was written before the exception left.
        try {
            GravaLiberacao({pedido, codcli, texto, {}});
            QFAIL("release stored");
        } catch (const Recusa &r) {
            QCOMPARE(r.mensagem(), mensagem);
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM liberacoes")), 0);
    }

    // Typed on the screen and confirmed with F2, the release lets the
    // sale's credit check pass that order.
    void liberacaoLidaPelaVenda()
    {
        Db::exec(QStringLiteral("DELETE FROM liberacoes"));
        Db::exec(QStringLiteral("UPDATE cadcliente SET limcred = 500 WHERE codcli = 10"));
        // The state before the release. Without this check the last ones could pass on an order
        // that was already free.
        QVERIFY(!CreditoCliente::LeSituacao(10, 100).liberado);
        TfrmLiberacoes f;
        UiTest::show(&f);
        UiTest::type(f.edtPedido, QStringLiteral("100"));
        UiTest::type(f.edtCodCli, QStringLiteral("10"));
        // Leaving the customer field by moving the focus is what a person does; the button and the
        // available credit are read only after that.
        UiTest::foca(f.memJustificativa);
        QVERIFY(f.btnOK->isEnabled());
        // Unpaid titles of customer 10: 5002 is BETO's open one of order 101, customer 11.
        QCOMPARE(f.lblDisponivel->text(), QStringLiteral("500,00"));
        // Six characters are refused and the text stays in the field, so the single 7 typed next
        // completes 1234567, the shortest length accepted.
        QTest::keyClicks(f.memJustificativa, QStringLiteral("123456"));
        QTest::keyClick(&f, Qt::Key_F2);
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor, digite uma justificativa válida."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM liberacoes")), 0);
        QTest::keyClicks(f.memJustificativa, QStringLiteral("7"));
        QTest::keyClick(&f, Qt::Key_F2);
        QCOMPARE(dialogs->last(), QStringLiteral("Liberação feita com sucesso!!!"));
        const auto r = Db::first(QStringLiteral("SELECT CodUsur, Usuario, Justificativa, Data FROM liberacoes"
                                                " WHERE CodCli = 10 AND Pedido = 100"));
        QVERIFY(r);
        QCOMPARE(r->value(0).toInt(), 5);
        QCOMPARE(r->value(1).toString(), QStringLiteral("GERENTE"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("1234567"));
        QVERIFY(r->value(3).toDate().isValid());
        QVERIFY(CreditoCliente::LeSituacao(10, 100).liberado);
        // The release belongs to one order: the same customer's order 102 is still held by the
        // check.
        QVERIFY(!CreditoCliente::LeSituacao(10, 102).liberado);
    }
};

// The forms need a QApplication, which this main creates. The moc include below is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstTelasComissao)
#include "tst_telascomissao.moc"
