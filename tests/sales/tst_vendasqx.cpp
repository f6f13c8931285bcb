/*
 * Drives the sales screen through its widgets, then checks the database, the dialogs and the
 * printed text. One schema and a second connection serve the whole run, so stock changed by one
 * test is seen by the next; parameters changed by a test are put back before its checks. A
 * recorder answers the dialogs from a queue, and printing is diverted into a list. F1 opens an
 * order and writes its header, inserted lines take stock at once, and F3 saves or F6 cancels. Two
 * tests prepare their order through PedidoVenda and reopen it on the screen.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "sales/telasvendas.h"
#include "sales/tfrmparcelaspedido.h"
#include "sales/tfrmpesquisaprodutoqx.h"
#include "sales/tfrmvendasqx.h"
#include "sales/totalpedido.h"
#include "till/faturamento.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/parcelacaixa.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

using UiTest::show;
using UiTest::type;

// Both the main connection and `outra` use this schema.
const QString kSchema = QStringLiteral("tst_vendasqx");

// Pass `outra` to see what other workstations would see; the default is the connection the screen
// itself works on. An unknown reference gives 0.0, like an empty stock.
double estoque(const QString &ref, QSqlDatabase db = Db::main())
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE Referencia = ?"), {ref}, db).toDouble();
}

int linhas(qint64 numped)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {numped}).toInt();
}

// Types a field's text and leaves it with Tab, as a clerk does.
void digita(QLineEdit *e, const QString &texto)
{
    type(e, texto);
    // Tab is what makes the screen take the value: leaving the box runs its exit handling. A test
    // that wants the raw text to stay in the box calls type() alone.
    QTest::keyClick(e, Qt::Key_Tab);
}

// Types an item in the editor: reference, quantity, then leaves the discount.
void item(TfrmVendasQX &f, const QString &ref, const QString &qt)
{
    digita(f.edtCodProd, ref);
    digita(f.edtQt, qt);
    // The discount box is entered and left without typing, so the discount the screen proposed for
    // the customer stays in the line.
    UiTest::foca(f.edtDesc);
    QTest::keyClick(f.edtDesc, Qt::Key_Tab);
}

// The row of product `codprod` in a product search (-1: not listed).
int linhaDoProduto(const TfrmPesquisaProdutoQX &d, qint64 codprod)
{
    // Searches by key and not by reference, because a product may have been saved without one.
    for (int r = 0; r < d.list()->rowCount(); ++r)
        if (d.list()->valueAt(r, QStringLiteral("codprod")).toLongLong() == codprod)
            return r;
    return -1;
}

// `colunas` is a comma-separated list put into the statement as it stands, while the values are
// bound. One placeholder is made for each value, so both lists must agree in number and order.
// Returns the new product's key.
qint64 insereProduto(const QString &colunas, const QVariantList &valores)
{
    QStringList marcas;
    for (qsizetype i = 0; i < valores.size(); ++i)
        marcas << QStringLiteral("?");
    Db::exec(QStringLiteral("INSERT INTO cadprod (%1) VALUES (%2)").arg(colunas, marcas.join(QLatin1Char(','))), valores);
    // LAST_INSERT_ID() is kept per connection, so it is read on the same connection as the insert
    // and before any other insert there.
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

// Makes the line current without opening it for change; the delete action works on the current
// line.
void selecionaLinha(TfrmVendasQX &f, int linha)
{
    f.DBGrid1->setCurrentIndex(f.qryItensPedido->index(linha, 0));
}

} // namespace

class TstVendasQX : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Second connection to the same schema. Reading through it shows that a step was committed,
    // and writing through it plays another workstation.
    QSqlDatabase outra;
    // One entry per printed document, with its pages joined by form feeds, so size() is the number
    // of prints since init().
    QStringList impressos;
    // The printer output that was in place before initTestCase; cleanupTestCase puts it back
    // because the replacement captures `this`.
    TextPrinter::Output saidaAnterior;

private Q_SLOTS:
    void initTestCase()
    {
        // The screens read and show numbers with a decimal comma and a thousands dot, which the
        // expected texts rely on.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Opened after createFresh, since the schema has to exist before a second connection can
        // use it.
        outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
        Clock::setFixed(QDateTime(QDate(2026, 8, 3), QTime(14, 5, 0)));
        Session::NomeUsuario = QStringLiteral("CAIXA1");
        Session::CodUsuario = QStringLiteral("4");
        // The defaults the tests start from: gold value 150, no selling to customers in arrears,
        // and customer 1 as the consumer. Tests that need other values change them for the moment
        // the screen reads them and set them back.
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S', VendeCliAtraso = 'N', indice = 150,"
                                " CodCliConsumidor = 1"));
        // Customer 2 has 10 % on small pieces (descontomiudeza) and 0 on chains, which explains
        // most expected totals: 100,00 becomes 90,00 on a ring and stays whole on a chain.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, limcred, descontomiudeza, descontocorrente)"
                                " VALUES (1, 'CONSUMIDOR', 0, 0, 0), (2, 'JOANA BRILHANTE', 5000, 10, 0),"
                                " (3, 'DEVEDOR LTDA', 5000, 0, 0)"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (50, 'DUPLICATA', 'DS')"));
        // Due on 1 July 2026, 33 days before the fixed clock's 3 August, which puts customer 3 in
        // arrears.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, moeda, dtvencimento) VALUES"
                                " (3, '1', 80, 50, '2026-07-01')"));
        // Class E products (small pieces, not sold by gold weight): list price.
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, und, qtestoque, punit, pcusto, revenda,"
                                " cormiudeza, vendaemouro) VALUES"
                                " ('AN0001', 'ANEL SOLITARIO', 'UN', 5, 100, 40, 'S', 'M', 'N'),"
                                " ('BR0001', 'BRINCO ARGOLA', 'PR', 2, 50, 20, 'S', 'M', 'N')"));
        // setOutput hands back the output it replaces, and that is kept for the end of the run.
        // From here on a print becomes text in `impressos`.
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) {
            QStringList paginas;
            for (const QStringList &pagina : p.pageTexts())
                paginas << pagina.join(QLatin1Char('\n'));
            impressos << paginas.join(QLatin1Char('\f'));
        });
    }
    // Runs after the last test, while the object the output lambda points to still exists.
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        // A question without a queued answer gets No. A Yes would open a modal list that nobody
        // closes, and the test would hang.
        dialogs->defaultAnswer = false;   // no search list opens unless a test asks for it
        // Cleared per run, so that a check on the number of prints counts the current test's
        // alone.
        impressos.clear();
    }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        RegistraTelasVendas();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmVendasQX")));
    }


    // The customer code typed at once after "Novo" (button or F1), sent,
    // posted, or handed to whatever has the keyboard when delivered, is
    // the code the sale takes.
    void keysRightAfterNovo_data()
    {
        // Covers both ways to open a sale, combined with the ways the next key can arrive: sent
        // straight to a widget, posted to the queue, or given to the focus widget at delivery.
        QTest::addColumn<bool>("viaF1");
        QTest::addColumn<int>("entrega");
        QTest::newRow("button, sent") << false << int(UiTest::Entrega::Direta);
        QTest::newRow("button, posted") << false << int(UiTest::Entrega::Postada);
        QTest::newRow("F1, at delivery") << true << int(UiTest::Entrega::NaVez);
        QTest::newRow("F1, posted") << true << int(UiTest::Entrega::Postada);
    }
    void keysRightAfterNovo()
    {
        QFETCH(bool, viaF1);
        QFETCH(int, entrega);
        TfrmVendasQX f;
        show(&f);
        if (viaF1)
            QTest::keyClick(&f, Qt::Key_F1);
        else
            QTest::mouseClick(f.sbNovo, Qt::LeftButton);
        // Typed with no wait after "Novo"; if the focus moved to the customer box later than that,
        // the digit would be lost or land in another box.
        UiTest::digitaJa(QStringLiteral("2"), UiTest::Entrega(entrega));
        // Posted keys are still in the queue here and must be delivered before the box is read.
        UiTest::entregaPostadas();
        QCOMPARE(QApplication::focusWidget(), f.dbedtCodCli);
        QCOMPARE(f.dbedtCodCli->text(), QStringLiteral("2"));
        QTest::keyClick(f.dbedtCodCli, Qt::Key_Tab);
        QCOMPARE(f.dbtNomeCliente->text(), QStringLiteral("JOANA BRILHANTE"));
        // Yes to the question whether to cancel, which is asked during the click.
        dialogs->answers = {true};
        f.sbCancelar->click();
        QVERIFY(f.sbNovo->isEnabled());
    }

    // A whole sale typed through the screen, read back in a fresh connection.
    void wholeSale()
    {
        TfrmVendasQX f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Vendas"));
        QVERIFY(f.sbNovo->isEnabled() && f.sbPesquisar->isEnabled() && f.sbSair->isEnabled());
        QVERIFY(!f.sbSalvar->isEnabled() && !f.edtCodProd->isEnabled() && !f.dbedtCodCli->isEnabled());

        QTest::keyClick(&f, Qt::Key_F1);
        // The number exists as soon as the order is opened, because the header is written at
        // "Novo".
        const qint64 n = f.NumPedidoVenda;
        QVERIFY(n > 0);
        QCOMPARE(f.edtVdN->text(), QString::number(n));
        // The date comes from the fixed clock and the gold value from the parameters.
        QCOMPARE(f.edtData->text(), QStringLiteral("03/08/2026"));
        QCOMPARE(f.edtIndice->text(), QStringLiteral("150,00"));
        QVERIFY(f.sbSalvar->isEnabled() && f.sbCancelar->isEnabled() && !f.sbNovo->isEnabled() && !f.sbSair->isEnabled());
        // Unit price, total and net price are computed by the screen and are not open to typing.
        QVERIFY(!f.edtUnit->isEnabled() && !f.edtTotal->isEnabled() && !f.edtLiquido->isEnabled());

        digita(f.dbedtCodCli, QStringLiteral("2"));
        QCOMPARE(f.dbtNomeCliente->text(), QStringLiteral("JOANA BRILHANTE"));
        // The whole limit of 5000 is free, as customer 2 owes nothing yet.
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("5.000,00"));
        UiTest::foca(f.Memo1);
        QTest::keyClicks(f.Memo1, QStringLiteral("presente"));

        // Typed in lower case on purpose: the screen turns the reference into capitals before it
        // looks it up.
        item(f, QStringLiteral("an0001"), QStringLiteral("2"));
        QCOMPARE(f.edtCodProd->text(), QStringLiteral("AN0001"));
        QCOMPARE(f.dbtNomeProd->text(), QStringLiteral("ANEL SOLITARIO"));
        QCOMPARE(f.edtUnit->text(), QStringLiteral("100,000"));
        QCOMPARE(f.edtDesc->text(), QStringLiteral("10"));   // the customer's discount on small pieces
        // 2 x 100,00 less 10 % is 180,00.
        QCOMPARE(f.edtTotal->text(), QStringLiteral("180,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(f.qryItensPedido->rowCount(), 1);
        // 5 - 2 = 3, seen by the second connection, so the deduction was committed with the line
        // and does not wait for the save.
        QCOMPARE(estoque(QStringLiteral("AN0001"), outra), 3.0);   // taken at the line, once
        QCOMPARE(f.lblTotal->text(), QStringLiteral("180,00"));
        QVERIFY(!f.dbedtCodCli->isEnabled());   // the header is fixed by the first line

        item(f, QStringLiteral("BR0001"), QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(f.qryItensPedido->rowCount(), 2);
        QCOMPARE(estoque(QStringLiteral("BR0001"), outra), 1.0);

        // Change the ring's line to 3 pieces: the stock follows.
        const QPoint ponto = f.DBGrid1->visualRect(f.qryItensPedido->index(0, 1)).center();
        // A click makes the line current, then the double-click brings it back to the boxes and
        // puts "Alterar" in the place of "Inserir".
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
        QVERIFY(f.sbAlterar->isVisible() && !f.sbInserir->isVisible());
        QCOMPARE(f.edtQt->text(), QStringLiteral("2,000"));
        digita(f.edtQt, QStringLiteral("3"));
        UiTest::foca(f.edtDesc);
        QTest::keyClick(f.edtDesc, Qt::Key_Tab);
        // 3 x 100,00 less 10 %.
        QCOMPARE(f.edtTotal->text(), QStringLiteral("270,00"));
        QTest::mouseClick(f.sbAlterar, Qt::LeftButton);
        // 5 - 3 = 2: changing 2 pieces to 3 takes one more. Taking the new quantity on top of the
        // old one would ask for 5 in all and leave 0.
        QCOMPARE(estoque(QStringLiteral("AN0001"), outra), 2.0);
        QVERIFY(f.sbInserir->isVisible() && !f.sbAlterar->isVisible());

        // Delete the earrings: their stock comes back.
        selecionaLinha(f, 1);
        // The Yes has to be queued before the trigger, which asks while it runs.
        dialogs->answers = {true};
        f.ExcluirItem1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja excluir esse item?"));
        QCOMPARE(f.qryItensPedido->rowCount(), 1);
        QCOMPARE(estoque(QStringLiteral("BR0001"), outra), 2.0);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("270,00"));

        // Forgets the delete question, so the next check counts dialogs of the save alone.
        dialogs->clear();
        QTest::keyClick(&f, Qt::Key_F3);   // saves the open order
        QCOMPARE(dialogs->shown.size(), 0);
        QVERIFY(f.sbNovo->isEnabled() && !f.sbSalvar->isEnabled() && !f.edtCodProd->isEnabled());

        // Columns are read by position below, so a change in this list means renumbering the
        // checks.
        const auto p = Db::first(QStringLiteral("SELECT codcli, vlliquido, vltotal, vldesconto, obs1, status, tipopedido,"
                                                " Estatistica, faturado, dtfatura, codusur, usuariodig, indice, VENDABRUTO"
                                                " FROM pedido WHERE numped = ?"),
                                 {n}, outra);
        QVERIFY(p);
        QCOMPARE(p->value(0).toInt(), 2);
        QCOMPARE(p->value(1).toDouble(), 270.0);
        QCOMPARE(p->value(2).toDouble(), 270.0);
        // The header's discount is 0 although the line has 10 %: the reduction is already inside
        // the line's net value, and the totals add up net values.
        QCOMPARE(p->value(3).toDouble(), 0.0);
        QCOMPARE(p->value(4).toString(), QStringLiteral("presente"));
        QCOMPARE(p->value(5).toString(), QStringLiteral("V"));
        QCOMPARE(p->value(6).toString(), QStringLiteral("V"));
        // An ordinary sale is marked for the statistics.
        QCOMPARE(p->value(7).toString(), QStringLiteral("S"));
        // Saving does not bill the order, so it has no billing date either.
        QCOMPARE(p->value(8).toString(), QStringLiteral("N"));
        QVERIFY(p->value(9).isNull());
        QCOMPARE(p->value(10).toString(), QStringLiteral("4"));
        QCOMPARE(p->value(11).toString(), QStringLiteral("CAIXA1"));
        QCOMPARE(p->value(12).toDouble(), 150.0);
        QCOMPARE(p->value(13).toString(), QStringLiteral("N"));
        const auto l = Db::first(QStringLiteral("SELECT qt, punit, vldesc, vlliq, ptabela, pcusto, status, codcli"
                                                " FROM pedidoitens WHERE numped = ?"),
                                 {n}, outra);
        QCOMPARE(l->value(0).toDouble(), 3.0);
        QCOMPARE(l->value(1).toDouble(), 100.0);
        // vldesc holds the percentage here, not money: 10 % of 3 x 100,00 would be 30.
        QCOMPARE(l->value(2).toDouble(), 10.0);
        QCOMPARE(l->value(3).toDouble(), 270.0);
        QCOMPARE(l->value(4).toDouble(), 100.0);
        QCOMPARE(l->value(5).toDouble(), 40.0);
        QCOMPARE(l->value(6).toString(), QStringLiteral("V"));
        QCOMPARE(l->value(7).toInt(), 2);
        // The ledger keeps each step: the ring's line and its change, the
        // earrings' line and its reversal.
        QStringList e;
        // Joins type and quantity as in "EN 2", in the order the entries were written, so that a
        // failure can print the list.
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT tipo, qt FROM extratoitens WHERE numped = ?"
                                                           " ORDER BY codextrato"),
                                            {n}, outra))
            e << r.value(0).toString() + QLatin1Char(' ') + QString::number(r.value(1).toDouble());
        QCOMPARE(e.size(), 4);
        // The ring's entries add up to the 3 pieces sold and not to 2 + 3 = 5, so its change
        // enters as a difference.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(qt) FROM extratoitens WHERE numped = ? AND codprod ="
                                           " (SELECT codprod FROM cadprod WHERE Referencia = 'AN0001')"),
                            {n}, outra)
                     .toDouble(),
                 3.0);
        // The delete came last, and its entry has type EN with a negative quantity that undoes the
        // earrings' line.
        QVERIFY2(e.last().startsWith(QStringLiteral("EN -")), qPrintable(e.join(QLatin1Char(','))));
        QCOMPARE(estoque(QStringLiteral("AN0001"), outra), 2.0);   // the save took nothing more
        // The last visit takes the database server's date, not the fixed clock, so it is compared
        // with CURRENT_DATE.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dtultvisita FROM cadcliente WHERE codcli = 2"), {}, outra).toDate(),
                 Db::scalar(QStringLiteral("SELECT CURRENT_DATE"), {}, outra).toDate());
    }

    // What the screen refuses stores nothing.
    void badInput()
    {
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoVenda;
        digita(f.dbedtCodCli, QStringLiteral("2"));

        // Quantity 0: leaving the field makes it 1; pressed without leaving
        // it, the insert refuses it.
        digita(f.edtCodProd, QStringLiteral("AN0001"));
        digita(f.edtQt, QStringLiteral("0"));
        QCOMPARE(f.edtQt->text(), QStringLiteral("1,000"));
        // Typed without Tab, so the 0 stays in the box.
        type(f.edtQt, QStringLiteral("0"));
        // click() presses the button without moving the focus, so the quantity's exit does not run
        // first and correct the 0 to 1.
        f.sbInserir->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Corrija a quantidade do produto ou serviço."));
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Aviso"));
        QCOMPARE(linhas(n), 0);

        // Letters never reach a number field.
        type(f.edtQt, QStringLiteral("x2"));
        QCOMPARE(f.edtQt->text(), QStringLiteral("2"));

        // More than the stock holds.
        dialogs->clear();
        // BR0001 has 2 in stock whether or not wholeSale ran before, since that test gives its
        // piece back.
        item(f, QStringLiteral("BR0001"), QStringLiteral("5"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Não há estoque suficiente deste produto."));
        QCOMPARE(linhas(n), 0);
        QCOMPARE(estoque(QStringLiteral("BR0001")), 2.0);

        // An unknown reference: asked whether to search; No.
        dialogs->clear();
        dialogs->answers = {false};
        digita(f.edtCodProd, QStringLiteral("ZZ9999"));
        QCOMPARE(dialogs->last(), QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora?"));
        // With no product found there is nothing to insert, and the button stays off.
        QVERIFY(!f.sbInserir->isEnabled());

        // A customer in arrears, while the parameters forbid selling to one.
        dialogs->clear();
        // A second screen with an order of its own, while the first still has its order open; the
        // two do not share their state.
        TfrmVendasQX g;
        show(&g);
        QTest::keyClick(&g, Qt::Key_F1);
        digita(g.dbedtCodCli, QStringLiteral("3"));
        QCOMPARE(dialogs->last(), QStringLiteral("Este cliente está em atraso."));
        QVERIFY(!g.sbSalvar->isEnabled());
        // Goes through the motions of a sale after the refusal: the typing and the click must come
        // to nothing.
        item(g, QStringLiteral("AN0001"), QStringLiteral("1"));
        QTest::mouseClick(g.sbInserir, Qt::LeftButton);
        QCOMPARE(linhas(g.NumPedidoVenda), 0);

        // An unknown customer: asked whether to search; No.
        dialogs->clear();
        dialogs->answers = {false};
        // Keys do not reach a disabled widget, so the box is enabled by hand, whatever state the
        // refusal left it in.
        g.dbedtCodCli->setEnabled(true);
        digita(g.dbedtCodCli, QStringLiteral("999"));
        QCOMPARE(dialogs->last(), QStringLiteral("Não foi encontrado um cliente com esse código. Deseja procurar em uma lista?"));
    }

    // A database error in the middle of the save: said so, and the order
    // stays open as it was.
    void saveFailure()
    {
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        digita(f.dbedtCodCli, QStringLiteral("2"));
        item(f, QStringLiteral("AN0001"), QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        // The order's total before the attempt, to be compared with what the failed save leaves.
        const QVariant antes =
            Db::scalar(QStringLiteral("SELECT vltotal FROM pedido WHERE numped = ?"), {f.NumPedidoVenda});
        // The save also updates the customer's last visit, so a trigger on cadcliente makes it
        // fail part of the way. The message text is unusual enough to be found again in the
        // dialog.
        Db::exec(QStringLiteral("CREATE TRIGGER falha_visita BEFORE UPDATE ON cadcliente FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco cheio'"));
        QTest::keyClick(&f, Qt::Key_F3);
        // Dropped before the checks: a failed QCOMPARE returns at once, and a trigger left behind
        // would break the saves of later tests.
        Db::exec(QStringLiteral("DROP TRIGGER falha_visita"));
        QCOMPARE(dialogs->count(Dialogs::Kind::Error), 1);
        QVERIFY(dialogs->last().startsWith(QStringLiteral("O pedido não foi gravado")));
        QVERIFY(dialogs->last().contains(QStringLiteral("disco cheio")));
        // Nothing of the failed save remains in the order's row.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vltotal FROM pedido WHERE numped = ?"), {f.NumPedidoVenda}), antes);
        QVERIFY(f.sbSalvar->isEnabled() && f.sbCancelar->isEnabled() && !f.sbNovo->isEnabled());
        // Printing follows a successful save, so the failure printed nothing.
        QCOMPARE(impressos.size(), 0);
        QTest::keyClick(&f, Qt::Key_F3);   // saved once the fault is gone
        QVERIFY(f.sbNovo->isEnabled());
        // One print in all, from the second attempt.
        QCOMPARE(impressos.size(), 1);
    }

    // The parameters ask for the payment plan: the save opens it for the
    // order, and prints the order afterwards.
    void planDialogAtSave()
    {
        // Set before the screen is built and set back before the checks, so that a failed check
        // does not leave it on for later tests.
        Db::exec(QStringLiteral("UPDATE cadparametos SET LancContReceberPedido = 'S'"));
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        digita(f.dbedtCodCli, QStringLiteral("2"));
        item(f, QStringLiteral("AN0001"), QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        // Stays 0 if the plan dialog does not appear, which then fails the comparison with the
        // order's number.
        qint64 visto = 0;
        // Armed before the click, because the save does not return while the modal dialog is open;
        // the timer fires inside the dialog's own event loop, notes the order and closes it.
        QTimer::singleShot(0, this, [&visto] {
            if (auto *d = qobject_cast<TfrmParcelasPedido *>(QApplication::activeModalWidget())) {
                visto = d->numped();
                d->close();
            }
        });
        QTest::mouseClick(f.sbSalvar, Qt::LeftButton);
        Db::exec(QStringLiteral("UPDATE cadparametos SET LancContReceberPedido = 'N'"));
        QCOMPARE(visto, f.NumPedidoVenda);
        QCOMPARE(impressos.size(), 1);
        QVERIFY(impressos.first().contains(QStringLiteral("ANEL SOLITARIO")));
        QVERIFY(impressos.first().contains(QString::number(f.NumPedidoVenda)));
    }

    // No consumer customer to fall back on: the warning at "Novo" names the
    // setting and where it is made.
    void consumerCustomerSetting_data()
    {
        QTest::addColumn<QVariant>("codigo");
        QTest::addColumn<QString>("causa");
        // NULL and 0 both count as not set. 99 is set but matches no customer, and there the
        // message has to quote the code.
        QTest::newRow("never set") << QVariant() << "o cliente consumidor não foi informado em";
        QTest::newRow("zero") << QVariant(0) << "o cliente consumidor não foi informado em";
        QTest::newRow("no such customer") << QVariant(99) << "o cliente consumidor 99, informado em";
    }
    void consumerCustomerSetting()
    {
        QFETCH(QVariant, codigo);
        QFETCH(QString, causa);
        // The setting matters while "Novo" runs; it is put back right afterwards, before a check
        // can end the test.
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodCliConsumidor = ?"), {codigo});
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodCliConsumidor = 1"));
        // One warning and no further dialog: the missing default does not stop the order from
        // opening.
        QCOMPARE(dialogs->shown.size(), 1);
        const QString aviso = dialogs->last();
        QVERIFY2(aviso.startsWith(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir: ")),
                 qPrintable(aviso));
        QVERIFY2(aviso.contains(causa), qPrintable(aviso));
        QVERIFY(aviso.contains(QStringLiteral("\"Cód. Cli. Consumidor:\" no Cadastro de Parâmetros (Cadastros > "
                                              "Empresa > Cadastro de Parâmetros, aba \"Parâmetros Fiscais\")")));
        // The sale goes on once a customer is typed.
        digita(f.dbedtCodCli, QStringLiteral("2"));
        QCOMPARE(f.dbtNomeCliente->text(), QStringLiteral("JOANA BRILHANTE"));

        // With the consumer customer in place nothing is said.
        dialogs->clear();
        // The setting is back at 1 by now, so this second screen finds its consumer customer.
        TfrmVendasQX g;
        show(&g);
        QTest::keyClick(&g, Qt::Key_F1);
        QCOMPARE(dialogs->shown.size(), 0);
    }

    // "Desconto %" takes 0 to 100: at 100 the line goes in at 0,00; past it
    // the line is refused naming the box the clerk typed in (not the total
    // it turned negative), and nothing is stored.
    void descontoDaLinha_data()
    {
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("recusa");
        // An empty `recusa` means the line is accepted; otherwise it is the exact text of the
        // refusal.
        QTest::newRow("100 %") << "100" << QString();
        QTest::newRow("150 %") << "150"
                               << "O valor digitado em \"Desconto %\" não é válido: informe um valor de 0,000 a 100,000,"
                                  " com até 3 casas decimais (ex.: 1,250).";
    }
    void descontoDaLinha()
    {
        QFETCH(QString, desconto);
        QFETCH(QString, recusa);
        // A product per row ("DL100", "DL150"), so that one row's sale does not change the stock
        // the other row checks.
        const QString ref = QStringLiteral("DL%1").arg(desconto);
        insereProduto(QStringLiteral("Referencia, descricao, und, qtestoque, punit, pcusto, revenda, cormiudeza, vendaemouro"),
                      {ref, QStringLiteral("ANEL DE BRINDE"), QStringLiteral("UN"), 3, 100, 40, QStringLiteral("S"),
                       QStringLiteral("M"), QStringLiteral("N")});
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoVenda;
        digita(f.dbedtCodCli, QStringLiteral("2"));
        digita(f.edtCodProd, ref);
        digita(f.edtQt, QStringLiteral("1"));
        // Replaces the 10 % proposed for customer 2.
        digita(f.edtDesc, desconto);
        // Cleared after the typing, so that the dialogs seen below come from the insert.
        dialogs->clear();
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        if (recusa.isEmpty()) {
            QCOMPARE(dialogs->shown.size(), 0);
            QCOMPARE(linhas(n), 1);
            // 100,00 less 100 % is 0,00: a free line is valid and still counts as a line.
            QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliq FROM pedidoitens WHERE numped = ?"), {n}).toDouble(), 0.0);
        } else {
            QCOMPARE(dialogs->last(), recusa);
            QCOMPARE(linhas(n), 0);
            // The refusal comes before the stock is touched.
            QCOMPARE(estoque(ref), 3.0);
        }
    }

    // A customer's discount stored with more decimals than the line's box
    // takes (an older register) is proposed at the box's three and the line
    // goes in: the box never refuses what the screen put in it.
    void descontoDoClienteComMaisCasas()
    {
        // 12.3456 has one decimal more than the box takes; at three decimals it becomes 12,346.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, limcred, descontomiudeza, descontocorrente)"
                                " VALUES (40, 'CLIENTE ANTIGO', 5000, 12.3456, 0)"));
        insereProduto(QStringLiteral("Referencia, descricao, und, qtestoque, punit, pcusto, revenda, cormiudeza, vendaemouro"),
                      {QStringLiteral("DC0001"), QStringLiteral("ANEL ANTIGO"), QStringLiteral("UN"), 3, 100, 40,
                       QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("N")});
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoVenda;
        digita(f.dbedtCodCli, QStringLiteral("40"));
        digita(f.edtCodProd, QStringLiteral("DC0001"));
        digita(f.edtQt, QStringLiteral("1"));
        // The proposal is rounded when it is shown, so inserting it untouched passes the same
        // check as a typed value.
        QCOMPARE(f.edtDesc->text(), QStringLiteral("12,346"));
        dialogs->clear();
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        QCOMPARE(linhas(n), 1);
    }

    // A product saved without a reference is picked from the offered list
    // and sold: the list hands it back by its key, and no question follows.
    void productWithoutReference()
    {
        // The key is kept because it is the one way to find this product again: lookups by
        // reference, such as estoque(), cannot reach it.
        const qint64 cod = insereProduto(
            QStringLiteral("Referencia, descricao, und, qtestoque, punit, pcusto, revenda, cormiudeza, vendaemouro"),
            {QString(), QStringLiteral("PULSEIRA SEM REFERENCIA"), QStringLiteral("UN"), 3, 80, 30,
             QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("N")});
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoVenda;
        digita(f.dbedtCodCli, QStringLiteral("2"));

        // Counts how often the search question was asked so far, leaving other dialogs out.
        const auto perguntas = [this] {
            return std::count_if(dialogs->shown.cbegin(), dialogs->shown.cend(), [](const auto &d) {
                return d.text == QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora?");
            });
        };
        int listas = 0;
        QString preco;
        auto *timer = new QTimer(this);
        timer->setInterval(10);
        // The list opens modally inside digita(), so the test can reach it from a timer alone.
        // Until the list is there a tick does nothing and the next one looks again.
        connect(timer, &QTimer::timeout, this, [&, timer] {
            auto *d = qobject_cast<TfrmPesquisaProdutoQX *>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Stopped before the list is used: the key events below may let another tick in, which
            // would work on the list a second time.
            timer->stop();
            ++listas;
            QTest::keyClicks(d->edtPesquisa, QStringLiteral("PULSEIRA"));
            d->list()->refresh();
            const int linha = linhaDoProduto(*d, cod);
            // Closing the list when the product is missing lets digita() return; the checks after
            // it then fail instead of the test hanging.
            if (linha < 0) {
                d->close();
                return;
            }
            // Read before Return, which picks the row and ends the dialog.
            preco = d->precoMostrado(linha);
            d->DBGrid1->setFocus();
            d->DBGrid1->setCurrentIndex(d->DBGrid1->model()->index(linha, 0));
            QTest::keyClick(d->DBGrid1, Qt::Key_Return);
        });
        timer->start();
        // Yes to the search question, which opens the list; a second question would get the
        // default No.
        dialogs->answers = {true};
        // Any unknown reference will do to bring up the question. The call returns after the timer
        // has dealt with the list.
        digita(f.edtCodProd, QStringLiteral("XX0000"));
        timer->stop();
        // The lambda refers to local variables of this function, so the timer must be gone before
        // they are.
        delete timer;

        QCOMPARE(listas, 1);
        QCOMPARE(perguntas(), 1);   // asked once, not again after the pick
        // The list shows two decimals, the unit box three.
        QCOMPARE(preco, QStringLiteral("80,00"));
        QCOMPARE(f.dbtNomeProd->text(), QStringLiteral("PULSEIRA SEM REFERENCIA"));
        QCOMPARE(f.edtUnit->text(), QStringLiteral("80,000"));
        QVERIFY(f.sbInserir->isEnabled());
        // Leaving the field again keeps the product picked.
        UiTest::foca(f.edtCodProd);
        // The box holds no reference that could be looked up, so the screen has to remember the
        // pick by its key.
        QTest::keyClick(f.edtCodProd, Qt::Key_Tab);
        QCOMPARE(perguntas(), 1);
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);

        const auto r = Db::first(QStringLiteral("SELECT codprod, qt, punit, vlliq FROM pedidoitens WHERE numped = ?"),
                                 {n}, outra);
        QVERIFY(r);
        QCOMPARE(r->value(0).toLongLong(), cod);
        QCOMPARE(r->value(1).toDouble(), 1.0);
        QCOMPARE(r->value(2).toDouble(), 80.0);
        // 80,00 less 10 % is 72,00.
        QCOMPARE(r->value(3).toDouble(), 72.0);   // the customer's 10 % on small pieces
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {cod}, outra).toDouble(),
                 2.0);

        // A reference typed over the pick names a product again.
        dialogs->clear();
        // No, should the question come up: then the name below would not appear and the check
        // would fail.
        dialogs->answers = {false};
        digita(f.edtCodProd, QStringLiteral("BR0001"));
        QCOMPARE(f.dbtNomeProd->text(), QStringLiteral("BRINCO ARGOLA"));
    }

    // A piece sold by gold weight while the parameters' sale gold value is
    // 0: the line is refused with the setting named, and the product search
    // shows the price the line is given. Typed in the header ("1.500,00"),
    // the gold value prices and stores the line.
    void goldValueUnset()
    {
        // Zero while "Novo" runs, because the order copies the gold value when it is opened.
        Db::exec(QStringLiteral("UPDATE cadparametos SET indice = 0"));
        const qint64 cod = insereProduto(
            QStringLiteral("Referencia, descricao, und, qtestoque, punit, pcusto, revenda, cormiudeza, vendaemouro,"
                           " indouro"),
            {QStringLiteral("CO0001"), QStringLiteral("CORRENTE OURO"), QStringLiteral("UN"), 4, 100, 40,
             QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("S"), 2.5});
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        // Back to 150 at once; the open order keeps its 0, as the next check shows.
        Db::exec(QStringLiteral("UPDATE cadparametos SET indice = 150"));
        const qint64 n = f.NumPedidoVenda;
        QCOMPARE(f.edtIndice->text(), QStringLiteral("0,00"));
        digita(f.dbedtCodCli, QStringLiteral("2"));
        {
            // The search gets the sale screen as its parent and prices by that order's gold value,
            // not by the parameter: by the parameter's 150 the chain would show 375,00.
            TfrmPesquisaProdutoQX d(&f);
            show(&d);
            const int linha = linhaDoProduto(d, cod);
            QVERIFY(linha >= 0);
            QCOMPARE(d.precoMostrado(linha), QStringLiteral("0,00"));   // not the list price 100,00
        }

        item(f, QStringLiteral("CO0001"), QStringLiteral("1"));
        const QString aviso = dialogs->last();
        QVERIFY2(aviso.startsWith(QStringLiteral("O produto CO0001 é vendido pelo peso em ouro")), qPrintable(aviso));
        QVERIFY(aviso.contains(QStringLiteral("\"Valor do Ouro (Venda):\" no Cadastro de Parâmetros (Cadastros > "
                                              "Empresa > Cadastro de Parâmetros, aba \"Parâmetros Gerais\")")));
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Atenção"));
        QVERIFY(!f.sbInserir->isEnabled());
        // The insert's own guard, should the button be reached: refused,
        // nothing stored.
        dialogs->clear();
        // A disabled button ignores clicks, so the handler is called directly to reach its own
        // check.
        f.sbInserirClick();
        QCOMPARE(dialogs->last(), aviso);
        QCOMPARE(linhas(n), 0);

        // The gold value typed as Brazilians write it.
        digita(f.edtIndice, QStringLiteral("1.500,00"));
        dialogs->clear();
        item(f, QStringLiteral("CO0001"), QStringLiteral("1"));
        QCOMPARE(dialogs->shown.size(), 0);
        // 2,5 x 1.500,00 = 3.750,00; the list price of 100 plays no part.
        QCOMPARE(f.edtUnit->text(), QStringLiteral("3.750,000"));
        {
            TfrmPesquisaProdutoQX d(&f);
            show(&d);
            // A search opened now follows the value typed in the header and shows the same price
            // as the line.
            QCOMPARE(d.precoMostrado(linhaDoProduto(d, cod)), QStringLiteral("3.750,00"));
        }
        QVERIFY(f.sbInserir->isEnabled());
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        const auto r = Db::first(QStringLiteral("SELECT i.punit, i.vlliq, p.indice FROM pedidoitens i"
                                                " JOIN pedido p ON p.numped = i.numped WHERE i.numped = ?"),
                                 {n}, outra);
        QVERIFY(r);
        QCOMPARE(r->value(0).toDouble(), 3750.0);
        // Chains use descontocorrente, which is 0 for customer 2, so net and unit price are equal.
        QCOMPARE(r->value(1).toDouble(), 3750.0);
        // The typed gold value was stored in the order's header along with the line.
        QCOMPARE(r->value(2).toDouble(), 1500.0);
    }

    // Cancel gives the stock back and logs; an order left with no line
    // leaves no header.
    // A billed order of 100,00 reopened: 1 x 50,00 stored with "Inserir"
    // moves its pending total to 150,00 at once, so the till plans what the
    // order holds. Planned meanwhile at another workstation, the order can
    // no longer change here: "Salvar" is refused, saying so, nothing
    // changes, and the screen leaves the order instead of holding it open
    // behind a save that can never pass.
    void faturadoReabertoEParcelado()
    {
        // A customer without discounts, so that the amounts below are plain quantity times price.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, limcred, descontomiudeza, descontocorrente,"
                                " ContaCorrente) VALUES (4, 'ANTONIO RUBI', 5000, 0, 0, 'N')"));
        const qint64 codprod = insereProduto(QStringLiteral("Referencia, descricao, und, qtestoque, punit, pcusto, revenda,"
                                                            " cormiudeza, vendaemouro"),
                                             {QStringLiteral("PG0100"), QStringLiteral("PINGENTE"), QStringLiteral("UN"),
                                              100, 50, 20, QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("N")});
        CabecalhoPedido cab;
        cab.codcli = 4;
        cab.indice = 150;
        PedidoVenda pv;
        // The order is made through PedidoVenda and not the screen, to start from a known billed
        // state.
        const qint64 n = pv.Cria(Clock::today(), 150, 0);
        ItemPedido i;
        i.codprod = int(codprod);
        // 2 x 50 = 100; the caller fills in the net value itself.
        i.qt = 2;
        i.punit = 50;
        i.ptabela = 50;
        i.vlliq = 100;
        i.vendaemouro = QStringLiteral("N");
        pv.InsereItem(n, cab, i, true);
        pv.Grava(n, cab);
        // Billed after Grava, from the saved order. This creates the receivable that the test
        // follows.
        Faturamento().Fatura(Faturamento::Listado(n));
        // Reads the order's pending receivable, the one with parcela '0', over the second
        // connection; without such a row it gives 0.
        const auto pendente = [&] {
            return Db::scalar(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {n},
                              outra)
                .toDouble();
        };
        QCOMPARE(pendente(), 100.0);

        TfrmVendasQX f;
        show(&f);
        f.ReabrePedido(n);
        item(f, QStringLiteral("PG0100"), QStringLiteral("1"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("50,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        // The new line stands beside the old one, although both are for the same product.
        QCOMPARE(linhas(n), 2);
        // 100 + 50, before "Salvar" was pressed.
        QCOMPARE(pendente(), 150.0);

        // Done over the second connection, as another workstation would, while the screen still
        // holds the order open.
        TestDb::ParcelaEmDinheiro(n, outra);
        dialogs->clear();
        QTest::mouseClick(f.sbSalvar, Qt::LeftButton);
        // The expected text comes from the same function the message belongs to, so the wording is
        // kept in one place.
        QCOMPARE(dialogs->last(), TotalPedido::MensagemParcelado(n));
        QVERIFY(impressos.isEmpty());
        QCOMPARE(linhas(n), 2);
        // The payments planned meanwhile still cover the full 150 after the refused save.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(vlliq) FROM contasreceber WHERE numped = ? AND acertado = 'S'"), {n},
                            outra)
                     .toDouble(),
                 150.0);
        QVERIFY(f.sbNovo->isEnabled() && f.sbSair->isEnabled() && !f.sbSalvar->isEnabled());
    }

    // A reopened order shows each line's net unit as it was sold: per
    // gram where the line has grams (a chain sold by weight), per unit for
    // a small piece and for any line without grams (a new shop's product,
    // no jewellery line), never 0,000.
    void reabertoMostraUnitLiquido_data()
    {
        QTest::addColumn<QString>("cormiudeza");
        QTest::addColumn<double>("gramas");
        QTest::addColumn<double>("qt");
        QTest::addColumn<double>("vlliq");
        QTest::addColumn<QString>("liquido");
        // 120 / 1 per unit, as there are no grams to divide by.
        QTest::newRow("sem linha, sem gramas") << QString() << 0.0 << 1.0 << 120.0 << "120,000";
        // A chain, but without grams: 90 / 2 = 45 per unit.
        QTest::newRow("corrente sem gramas") << "C" << 0.0 << 2.0 << 90.0 << "45,000";
        // A chain with grams is shown per gram: 300 / 2,5 = 120.
        QTest::newRow("corrente por grama") << "C" << 2.5 << 1.0 << 300.0 << "120,000";
        // A small piece goes by unit even with grams: 100 / 4 = 25, where dividing by its 2,5
        // grams would give 40.
        QTest::newRow("miudeza") << "M" << 2.5 << 4.0 << 100.0 << "25,000";
    }
    void reabertoMostraUnitLiquido()
    {
        QFETCH(QString, cormiudeza);
        QFETCH(double, gramas);
        QFETCH(double, qt);
        QFETCH(double, vlliq);
        QFETCH(QString, liquido);
        // Static, so it keeps counting from row to row: the rows share one schema and each needs a
        // reference of its own, "UL0001", "UL0002" and so on.
        static int seq = 0;
        const QString ref = QStringLiteral("UL%1").arg(++seq, 4, 10, QLatin1Char('0'));
        // A null `cormiudeza` is bound as a typed null, which stores NULL: a product with no
        // jewellery line.
        const qint64 codprod = insereProduto(QStringLiteral("Referencia, descricao, und, qtestoque, punit, pcusto, revenda,"
                                                            " cormiudeza, vendaemouro"),
                                             {ref, QStringLiteral("PECA NOVA"), QStringLiteral("UN"), 100, vlliq / qt, 20,
                                              QStringLiteral("S"),
                                              cormiudeza.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cormiudeza),
                                              QStringLiteral("N")});
        CabecalhoPedido cab;
        cab.codcli = 2;
        cab.indice = 150;
        PedidoVenda pv;
        const qint64 n = pv.Cria(Clock::today(), 150, 0);
        ItemPedido i;
        i.codprod = int(codprod);
        i.qt = qt;
        i.punit = vlliq / qt;
        i.ptabela = vlliq / qt;
        i.vlliq = vlliq;
        // The grams are set on the line; the product inserted above has none given. The screen's
        // figure thus has to come from the line.
        i.indouro = gramas;
        // Not priced by gold, so the weight affects the display and not the value.
        i.vendaemouro = QStringLiteral("N");
        pv.InsereItem(n, cab, i, true);
        pv.Grava(n, cab);

        TfrmVendasQX f;
        show(&f);
        f.ReabrePedido(n);
        // The column is found by its heading, so moving columns in the grid does not upset the
        // test.
        int coluna = -1;
        for (int c = 0; c < f.qryItensPedido->columnCount(); ++c)
            if (f.qryItensPedido->headerData(c, Qt::Horizontal).toString() == QLatin1String("Unit. Liq."))
                coluna = c;
        QVERIFY(coluna >= 0);
        QCOMPARE(f.qryItensPedido->rowCount(), 1);
        QCOMPARE(f.qryItensPedido->index(0, coluna).data().toString(), liquido);
        // Saving closes the order, so the screen does not go away with a reopened order still in
        // hand.
        QTest::mouseClick(f.sbSalvar, Qt::LeftButton);
    }

    // Two ways for an order to end without a sale: an empty one whose screen is destroyed, and one
    // with a line cancelled by F6, which must also return its stock and leave a log entry.
    void cancelAndAbandon()
    {
        // Declared outside the block, because it is checked after the screen inside is destroyed.
        qint64 vazio = 0;
        {
            TfrmVendasQX f;
            show(&f);
            QTest::keyClick(&f, Qt::Key_F1);
            vazio = f.NumPedidoVenda;
            // The header row is there from "Novo" on, even with no line.
            QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {vazio}).toInt(), 1);
            QTest::keyClick(&f, Qt::Key_Escape);   // no exit while an order is open: Save or Cancel
            QVERIFY(f.isVisible());
        }   // the screen goes (the main window closing) with the order still empty
        // The screen's destruction removed the empty header.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {vazio}).toInt(), 0);

        // Run in order, the earlier tests have sold all 5 rings (3 in wholeSale, 1 in saveFailure,
        // 1 in planDialogAtSave), so the stock is set to a known amount first.
        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 10 WHERE Referencia = 'AN0001'"));
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoVenda;
        QVERIFY(n > vazio);   // the database's numbers, never reused
        digita(f.dbedtCodCli, QStringLiteral("2"));
        const double antes = estoque(QStringLiteral("AN0001"));
        item(f, QStringLiteral("AN0001"), QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(estoque(QStringLiteral("AN0001")), antes - 1);
        QTest::keyClick(&f, Qt::Key_Escape);   // exit is disabled while an order is open
        QVERIFY(f.isVisible());
        dialogs->answers = {true};
        QTest::keyClick(&f, Qt::Key_F6);
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja cancelar esse pedido?"));
        // The cancelled line's piece is back in stock.
        QCOMPARE(estoque(QStringLiteral("AN0001")), antes);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}).toInt(), 0);
        QCOMPARE(linhas(n), 0);
        // The order's rows are gone, so the log is where user, customer and value can still be
        // read. The value is the net one: 100,00 less 10 %.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT log FROM log_sistema WHERE numped = ?"), {n}).toString(),
                 QStringLiteral("Pedido excluído pelo usuário: CAIXA1. Esse pedido pertencia ao cliente JOANA BRILHANTE"
                                " e era no valor de R$ 90,00 foi feito na rotina de pedido de vendas, o usuario clicou"
                                " em cancelar"));
        QVERIFY(f.sbNovo->isEnabled() && f.sbSair->isEnabled());
        // With no order open the same key now closes the screen.
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    // "OBS.:" is written by the save's statement of several tables: a text
    // past what the column keeps (65.535 bytes, an emoji four) is refused
    // naming the box, and the order stays as it was; one that fits is
    // stored whole.
    void obsAlemDaColuna_data()
    {
        QTest::addColumn<QString>("obs");
        QTest::addColumn<bool>("recusada");
        QString emojis;
        // 16383 emojis of 4 bytes are 65.532 bytes in UTF-8. Adding "abc" makes exactly 65.535,
        // and one more emoji makes 65.536. Each emoji is two QChars, so a limit counted in
        // characters would let both texts pass.
        for (int i = 0; i < 16383; ++i)
            emojis += QStringLiteral("\U0001F48D");
        QTest::newRow("65.535 bytes") << emojis + QStringLiteral("abc") << false;
        QTest::newRow("65.536 bytes") << emojis + QStringLiteral("\U0001F48D") << true;
    }
    void obsAlemDaColuna()
    {
        QFETCH(QString, obs);
        QFETCH(bool, recusada);
        // Both rows share this product, so it is inserted when missing; no row found gives an
        // invalid QVariant. Its stock of 10 is enough for the one piece sold per row.
        if (!Db::scalar(QStringLiteral("SELECT 1 FROM cadprod WHERE Referencia = 'AN0099'")).isValid())
            insereProduto(QStringLiteral("Referencia, descricao, und, qtestoque, punit, pcusto, revenda, cormiudeza,"
                                         " vendaemouro"),
                          {QStringLiteral("AN0099"), QStringLiteral("ANEL DA OBS"), QStringLiteral("UN"), 10, 100, 40,
                           QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("N")});
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoVenda;
        digita(f.dbedtCodCli, QStringLiteral("2"));
        item(f, QStringLiteral("AN0099"), QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        f.Memo1->setPlainText(obs);   // pasted
        dialogs->clear();
        QTest::keyClick(&f, Qt::Key_F3);
        // Read before the branch, as both outcomes are judged by what was stored.
        const QString gravada = Db::scalar(QStringLiteral("SELECT obs1 FROM pedido WHERE numped = ?"), {n}).toString();
        if (!recusada) {
            QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
            QCOMPARE(gravada, obs);
            return;
        }
        QCOMPARE(dialogs->count(Dialogs::Kind::Error), 1);
        QVERIFY2(dialogs->last().contains(QStringLiteral("O campo OBS. aceita no máximo 65.535 bytes de texto, e o texto"
                                                         " digitado ocupa 65.536")),
                 qPrintable(dialogs->last()));
        // The text was refused as a whole; a cut-off piece of it would show here.
        QVERIFY(gravada.isEmpty());
        QVERIFY(f.sbSalvar->isEnabled());
        // The clerk's text is still in the box and can be shortened and saved again.
        QCOMPARE(f.Memo1->toPlainText(), obs);
    }
};

// Supplies main() with the application object the widgets need, and runs the test slots in the
// order they are declared, which the shared stock depends on.
QTEST_MAIN(TstVendasQX)
#include "tst_vendasqx.moc"
