/*
 * Drives the quote screen with keys and clicks against a freshly created test schema, then checks
 * the widgets, the recorded dialogs, the captured print and the stored rows. The test case
 * installs a fixed clock, session, customers, products and a print hook once; each test gets its
 * own dialog recorder. Many checks read through a second connection, which also plays another
 * workstation. Order matters: QtTest runs the slots as declared, and the quote that wholeQuote
 * saves is the one that reopen looks for.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "sales/buscasorcamento.h"
#include "sales/consultapedidos.h"
#include "sales/tfrmorcamentoqx.h"
#include "sales/totalpedido.h"
#include "shell/session.h"
#include "tests/common/expectedtext.h"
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
#include <QTimer>
#include <QTest>
#include <memory>

namespace {

using UiTest::show;
using UiTest::type;

// Both connections, the screen's and the extra one, work on this schema.
const QString kSchema = QStringLiteral("tst_orcamentoqx");

// Path of the expected page for a named case. The root comes from an environment variable, so the
// test needs it set to find its files.
QString caso(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/sales/cases/imprimeorcamento/") + nome
        + QStringLiteral("/expected.txt");
}

// Tab moves the focus away, and the screen reacts when a box is left: it looks up the customer,
// proposes the discount and works out the total. Typing alone would not bring those results.
void digita(QLineEdit *e, const QString &texto)
{
    type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Reference, quantity, then the discount typed over the one proposed.
void item(TfrmOrcamentoQX &f, const QString &ref, const QString &qt, const QString &desconto)
{
    // The order matters: leaving the quantity box writes the proposed discount, so a discount
    // typed earlier would be overwritten.
    digita(f.edtCodProd, ref);
    digita(f.edtQt, qt);
    digita(f.edtDesc, desconto);
}

// Reads through the connection it is given, so a caller can see the stock as another workstation
// does. A missing product gives 0, since an invalid QVariant converts to 0.
double estoque(const QString &ref, QSqlDatabase db)
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE Referencia = ?"), {ref}, db).toDouble();
}

} // namespace

class TstOrcamentoQX : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Second connection to the same schema. What it reads has been stored by the screen, not
    // merely held in its widgets.
    QSqlDatabase outra;
    QStringList impressos;
    // The print output in force before the test, put back by cleanupTestCase.
    TextPrinter::Output saidaAnterior;

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts use Brazilian number format, such as 150,00 and 10,000.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
        // Fixed about a month after the due date of the instalment inserted below for customer 3.
        // It also keeps the printed page comparable with a stored text.
        Clock::setFixed(QDateTime(QDate(2026, 8, 3), QTime(14, 5, 0)));
        // wholeQuote expects this name in the usuariodig column of the saved quote. AlteraJuros
        // starts as N, the state in which the search after F3 is refused; reopen switches it to S
        // for its own run.
        Session::NomeUsuario = QStringLiteral("CAIXA1");
        Session::CodUsuario = QStringLiteral("4");
        Session::AlteraJuros = QStringLiteral("N");
        // The index of 150 is what wholeQuote finds in the screen's box, in the header and on each
        // line. VendeCliAtraso = N goes with the refusal of customer 3.
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S', VendeCliAtraso = 'N', indice = 150"));
        // Customer 2 carries a discount of 5, different from the 10 of the payment term, so
        // wholeQuote can tell which of the two was proposed.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, endereco, numero, bairro, cidade, cep, tel1,"
                                " descontomiudeza, descontocorrente) VALUES"
                                " (2, 'JOANA BRILHANTE', 'RUA DO OURO', '10', 'CENTRO', 'FORTALEZA', '60.000-000',"
                                " '(85) 3222-0000', 5, 0), (3, 'DEVEDOR LTDA', '', '', '', '', '', '', 0, 0)"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (50, 'DUPLICATA', 'DS')"));
        // This open instalment of 80 is what puts customer 3 in arrears for the refusals test.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, moeda, dtvencimento) VALUES"
                                " (3, '1', 80, 50, '2026-07-01')"));
        // Small pieces sold by list price (class E).
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, und, qtestoque, punit, pcusto, revenda,"
                                " cormiudeza, vendaemouro, percomis) VALUES"
                                " ('AN0001', 'ANEL SOLITARIO', 'UN', 5, 100, 40, 'S', 'M', 'N', 10),"
                                " ('BR0001', 'BRINCO ARGOLA', 'PR', 5, 100, 20, 'S', 'M', 'N', 10),"
                                " ('PG0001', 'PINGENTE CORACAO', 'UN', 5, 50, 20, 'S', 'M', 'N', 10)"));
        // Each printed document is kept as plain text in impressos instead of going to the
        // previous output.
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) { impressos << p.plainText(); });
    }
    // The hook captures this test object, so it has to be taken out before the object goes away.
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }

    void init()
    {
        // A new recorder for each test keeps dialogs and queued answers from leaking into the
        // next. Questions are answered no unless the test puts a yes in answers just before the
        // step that asks.
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
        impressos.clear();
    }
    void cleanup() { dialogs.reset(); }

    // A quote typed with three discounted lines, saved with F3 and read back
    // through another connection; it takes no stock and prints.
    void wholeQuote()
    {
        TfrmOrcamentoQX f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Orçamento"));
        // With no quote open there is nothing to save and no line can be typed; F1 below opens one
        // and gives it a number.
        QVERIFY(!f.sbSalvar->isEnabled() && !f.edtCodProd->isEnabled());

        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumOrcamento;
        QVERIFY(n > 0);
        QCOMPARE(f.edtOrc->text(), QString::number(n));
        QCOMPARE(f.edtIndice->text(), QStringLiteral("150,00"));
        // While a new quote is open it must be saved or cancelled, so the exit button is off.
        QVERIFY(f.sbSalvar->isEnabled() && f.sbCancelar->isEnabled() && !f.sbSair->isEnabled());

        digita(f.dbedtCodCli, QStringLiteral("2"));
        QCOMPARE(f.dbtNomeCliente->text(), QStringLiteral("JOANA BRILHANTE"));
        UiTest::foca(f.Memo1);
        QTest::keyClicks(f.Memo1, QStringLiteral("para o natal"));

        // The payment term's discount replaces the customer's once the quantity is left.
        f.formas->button(1)->click();
        digita(f.edtCodProd, QStringLiteral("AN0001"));
        digita(f.edtQt, QStringLiteral("1"));
        // The proposal is the payment term's 10 %, not the customer's 5 %: 100 less 10 % gives the
        // 90,00 checked next.
        QCOMPARE(f.edtDesc->text(), QStringLiteral("10,000"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("90,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QVERIFY(!f.dbedtCodCli->isEnabled() && !f.edtIndice->isEnabled());   // fixed by the first line

        item(f, QStringLiteral("BR0001"), QStringLiteral("1"), QStringLiteral("20"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("80,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        // A piece given away whole adds nothing to the discount.
        item(f, QStringLiteral("PG0001"), QStringLiteral("1"), QStringLiteral("100"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("0,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(f.qryItensPedido->rowCount(), 3);
        // The discount is 10 + 20 and the gross 100 + 100: the pendant of 50, given away whole,
        // stays out of both but still counts as an item. The total is 90 + 80 + 0 = 170.
        QCOMPARE(f.lblDesconto->text(), QStringLiteral("30,00"));
        QCOMPARE(f.lblBruto->text(), QStringLiteral("200,00"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("170,00"));
        QCOMPARE(f.lblQtItens->text(), QStringLiteral("3"));
        QCOMPARE(estoque(QStringLiteral("AN0001"), outra), 5.0);   // a quote takes no stock

        // F3 saves and prints, then the search refuses a user without the right.
        QTest::keyClick(&f, Qt::Key_F3);
        QCOMPARE(dialogs->last(), QStringLiteral("Seu usuário não tem direito de alteração"));
        // The page was printed although the search that followed was refused, so that refusal does
        // not undo the save.
        QCOMPARE(impressos.size(), 1);
        QVERIFY(f.sbNovo->isEnabled() && !f.sbSalvar->isEnabled() && !f.edtCodProd->isEnabled());
        QCOMPARE(f.qryItensPedido->rowCount(), 0);

        const auto p = Db::first(QStringLiteral("SELECT codcli, vlliquido, vltotal, vldesconto, obs1, status, tipopedido,"
                                                " Estatistica, faturado, indice, vlcomissao, VENDABRUTO, usuariodig"
                                                " FROM pedido WHERE numped = ?"),
                                 {n}, outra);
        QVERIFY(p);
        QCOMPARE(p->value(0).toInt(), 2);
        // The header stores the net 170 both as vlliquido and as vltotal, with a discount of 0:
        // the 30,00 shown on the screen can be found only on the lines.
        QCOMPARE(p->value(1).toDouble(), 170.0);
        QCOMPARE(p->value(2).toDouble(), 170.0);
        QCOMPARE(p->value(3).toDouble(), 0.0);
        QCOMPARE(p->value(4).toString(), QStringLiteral("para o natal"));
        QCOMPARE(p->value(5).toString(), QStringLiteral("O"));
        QCOMPARE(p->value(6).toString(), QStringLiteral("O"));
        QCOMPARE(p->value(7).toString(), QStringLiteral("S"));
        QCOMPARE(p->value(8).toString(), QStringLiteral("N"));
        QCOMPARE(p->value(9).toDouble(), 150.0);
        QCOMPARE(p->value(10).toDouble(), 0.0);
        QCOMPARE(p->value(11).toString(), QStringLiteral("N"));
        QCOMPARE(p->value(12).toString(), QStringLiteral("CAIXA1"));
        const auto itens = Db::rows(QStringLiteral("SELECT status, vldesc, vlliq, vlcomissao, vllucro, codcli, indice"
                                                   " FROM pedidoitens WHERE numped = ? ORDER BY coditem"),
                                    {n}, outra);
        QCOMPARE(itens.size(), 3);
        // Pairs of vldesc and vlliq, in the order the lines were typed. vldesc is a percentage:
        // the pendant costs 50, yet its line holds 100.
        const double esperados[][2] = {{10, 90}, {20, 80}, {100, 0}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(itens.at(i).value(0).toString(), QStringLiteral("O"));
            QCOMPARE(itens.at(i).value(1).toDouble(), esperados[i][0]);
            QCOMPARE(itens.at(i).value(2).toDouble(), esperados[i][1]);
            // The products have a percomis of 10, so these zeros come from the line being a quote
            // and not from the product.
            QCOMPARE(itens.at(i).value(3).toDouble(), 0.0);   // no commission
            QCOMPARE(itens.at(i).value(4).toDouble(), 0.0);   // no profit
            QCOMPARE(itens.at(i).value(5).toInt(), 2);
            QCOMPARE(itens.at(i).value(6).toDouble(), 150.0);
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ?"), {n}, outra).toInt(), 0);

        // The printed quote: its own discount from the lines, no plan.
        QString pagina = impressos.first();
        // The database gives the number, so it is replaced by a fixed mark before the page is
        // compared with the stored text.
        pagina.replace(QStringLiteral("Pedido.....: ") + QString::number(n), QStringLiteral("Pedido.....: NNN"));
        ExpectedText::compare(pagina, caso(QStringLiteral("tela")));
    }

    // Refusals change nothing: no customer, a bad quantity, an overdue customer.
    void refusals()
    {
        // One screen goes through the refusals in turn, so each check also shows that the refusal
        // before it left the quote open.
        TfrmOrcamentoQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumOrcamento;
        digita(f.edtCodProd, QStringLiteral("AN0001"));
        digita(f.edtQt, QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);   // customer still 0
        QCOMPARE(dialogs->last(), QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt(), 0);

        dialogs->clear();
        // Enabled by hand so that another customer can be typed, whatever state the refused
        // insertion left the box in.
        f.dbedtCodCli->setEnabled(true);
        digita(f.dbedtCodCli, QStringLiteral("3"));
        QCOMPARE(dialogs->last(), QStringLiteral("Este cliente está em atraso."));
        QVERIFY(!f.sbInserir->isEnabled() && !f.sbSalvar->isEnabled());

        dialogs->clear();
        // The insert button is off by now and would ignore a click, so the slot is called directly
        // to reach the quantity check. setText puts in the 0 without leaving the box.
        f.edtQt->setText(QStringLiteral("0"));
        f.sbInserirClick();
        QCOMPARE(dialogs->last(), QStringLiteral("Corrija a quantidade do produto ou serviço."));
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Aviso"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt(), 0);

        // Cancelling deletes the quote.
        dialogs->answers = {true};
        // F6 asks before it cancels. With the queued yes the header row is deleted and the screen
        // returns to its state without a quote.
        QTest::keyClick(&f, Qt::Key_F6);
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Pergunta"));
        QVERIFY(!Db::first(QStringLiteral("SELECT numped FROM pedido WHERE numped = ?"), {n}));
        QVERIFY(f.sbNovo->isEnabled() && f.sbSair->isEnabled());
    }

    // A header left without lines is not kept when the screen closes.
    void abandonedHeader()
    {
        // Declared outside the block because the screen is destroyed at its end, and the row can
        // be looked for only after that.
        qint64 n = 0;
        {
            TfrmOrcamentoQX f;
            show(&f);
            QTest::keyClick(&f, Qt::Key_F1);
            n = f.NumOrcamento;
            QTest::keyClick(&f, Qt::Key_Escape);   // no exit while a quote is open
            // Escape is ignored here, so what removes the header is the end of the screen and not
            // this key.
            QVERIFY(f.isVisible());
        }
        QVERIFY(n > 0);
        QVERIFY(!Db::first(QStringLiteral("SELECT numped FROM pedido WHERE numped = ?"), {n}, outra));
    }

    // A stored quote is found by the search and reopened, changed and saved.
    void reopen()
    {
        Session::AlteraJuros = QStringLiteral("S");
        // Relies on wholeQuote: the quotes of refusals and abandonedHeader are deleted, so the
        // highest number with status O is its quote of three lines. Run alone on a fresh schema,
        // MAX gives NULL, n becomes 0 and the next check fails.
        const qint64 n = Db::scalar(QStringLiteral("SELECT MAX(numped) FROM pedido WHERE status = 'O'")).toLongLong();
        QVERIFY(n > 0);
        TfrmOrcamentoQX f;
        show(&f);
        {
            TfrmProcPedOrcamento busca(&f);
            QCOMPARE(busca.windowTitle(), QStringLiteral("Localiza Orçamentos"));
            busca.filtros->button(1)->click();
            QTest::keyClicks(busca.edtPesquisa, QString::number(n));
            // The search has to narrow to this one quote, because the next step takes the first
            // record of the list.
            QCOMPARE(busca.DBGrid1->quantidade(), 1);
            busca.Escolhe(busca.DBGrid1->modelo()->registros().first());
        }
        QCOMPARE(f.NumOrcamento, n);
        QCOMPARE(f.qryItensPedido->rowCount(), 3);
        QCOMPARE(f.dbtNomeCliente->text(), QStringLiteral("JOANA BRILHANTE"));
        // Cancelling deletes the header, as refusals shows, so it is not offered for a quote that
        // was already stored.
        QVERIFY(f.sbSalvar->isEnabled() && !f.sbCancelar->isEnabled() && !f.sbNovo->isEnabled());

        // The last line is the pendant with a net value of 0, so deleting it leaves the total at
        // 170.
        f.DBGrid1->setCurrentIndex(f.qryItensPedido->index(2, 0));
        dialogs->answers = {true};
        f.ExcluirItem1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja excluir esse item?"));
        QCOMPARE(f.qryItensPedido->rowCount(), 2);
        f.DBGrid1->setCurrentIndex(f.qryItensPedido->index(1, 0));
        dialogs->answers = {true};
        f.LanarcomoTroca1->trigger();
        // The second line, worth 80, now counts as an exchange and is subtracted: 90 - 80 = 10.
        QCOMPARE(f.lblTotal->text(), QStringLiteral("10,00"));
        QTest::mouseClick(f.sbSalvar, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {n}, outra).toDouble(), 10.0);
        // A reopened quote stays stored even when the screen closes.
        QVERIFY(Db::first(QStringLiteral("SELECT numped FROM pedido WHERE numped = ?"), {n}, outra));
        Session::AlteraJuros = QStringLiteral("N");
    }

    // "OBS.:" is stored without its accents by the save's statement of
    // several tables: a text whose stored form passes the column (65.535
    // bytes) is refused naming the box, though the text changed before the
    // save; one that fits is stored without its accents.
    void obsAlemDaColuna_data()
    {
        // Each letter typed is an accented a, two bytes in UTF-8 but one byte once stored without
        // its accent. The first row thus has 131.070 bytes as typed and exactly 65.535 as stored,
        // and passes; the second is one byte over.
        QTest::addColumn<int>("letras");
        QTest::addColumn<bool>("recusada");
        QTest::newRow("65.535 letters") << 65535 << false;
        QTest::newRow("65.536 letters") << 65536 << true;
    }
    // A quote open on this screen is turned into a sale at another
    // workstation ("Tornar Venda", its plan concluded): its total is now the
    // sale's instalments. "Inserir" is refused, saying so; nothing of the
    // line is stored, the boxes keep what was typed, and the screen leaves
    // the quote.
    void tornadoVendaEmOutraEstacao()
    {
        // This test has its own customer and product, so no discount or stock left by the others
        // affects its totals.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente) VALUES (9, 'NAIR', 'N')"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, und, qtestoque, punit, pcusto, revenda,"
                                " cormiudeza, vendaemouro) VALUES ('AN0009', 'ANEL AVULSO', 'UN', 10, 100, 40, 'S',"
                                " 'M', 'N')"));
        TfrmOrcamentoQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumOrcamento;
        digita(f.dbedtCodCli, QStringLiteral("9"));
        digita(f.edtCodProd, QStringLiteral("AN0009"));
        digita(f.edtQt, QStringLiteral("1"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("100,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);

        // Stands in for the screen that concludes the payment plan at the other workstation. It
        // hands over the order and converts the quote through its own connection; there is no list
        // to refresh.
        struct Conversao : OrigemParcelamento
        {
            PedidoEmMaos pedido;
            QSqlDatabase db;
            PedidoEmMaos PedidoAtual() const override { return pedido; }
            void ConverteOrcamentoEmVenda(qint64 numped) override
            {
                AlteracaoConsulta(db).ConverteOrcamentoEmVenda(numped, Session::CodUsuario, Session::NomeUsuario);
            }
            void AtualizaPedidos() override {}
        } conversao;
        conversao.db = outra;
        conversao.pedido.numped = n;
        conversao.pedido.codcli = conversao.pedido.codcliPendente = 9;
        conversao.pedido.vlliquido = 100;
        // Everything here goes through the second connection, so the open screen is not told and
        // still shows a quote in progress.
        TestDb::ConcluiEmDinheiro(conversao.pedido, &conversao, outra);
        // Confirms that the conversion really took place; otherwise the refusal below would prove
        // nothing.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT status FROM pedido WHERE numped = ?"), {n}, outra).toString(),
                 QStringLiteral("V"));

        digita(f.edtCodProd, QStringLiteral("AN0009"));
        digita(f.edtQt, QStringLiteral("2"));
        // Typing still works as before, since the screen finds out about the sale only when the
        // line is inserted.
        QCOMPARE(f.edtTotal->text(), QStringLiteral("200,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        // The expected text comes from the same function that builds the message, so a change of
        // wording does not break this check.
        QCOMPARE(dialogs->last(), TotalPedido::MensagemParcelado(n));
        // The one line is the one inserted before the conversion, and the total stays at 100
        // instead of growing to 300.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}, outra).toInt(), 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {n}, outra).toDouble(), 100.0);
        // The typed quantity is kept, shown with three decimals, so the user can see what was not
        // stored.
        QCOMPARE(f.edtQt->text(), QStringLiteral("2,000"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("200,00"));
        // The same button state as after a save: the screen has let go of the quote, and no
        // further line can be typed into it.
        QVERIFY(f.sbNovo->isEnabled() && !f.sbSalvar->isEnabled() && !f.edtCodProd->isEnabled());
    }

    void obsAlemDaColuna()
    {
        QFETCH(int, letras);
        QFETCH(bool, recusada);
        TfrmOrcamentoQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumOrcamento;
        digita(f.dbedtCodCli, QStringLiteral("2"));
        item(f, QStringLiteral("AN0001"), QStringLiteral("1"), QStringLiteral("0"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        // Sets the whole text at once, as typing 65.535 letters key by key would be far too slow.
        f.Memo1->setPlainText(QString(letras, QChar(0xE1)));   // pasted: "á" stored as "a"
        dialogs->clear();
        f.sbSalvar->click();
        // An obs1 that was not written reads as an empty string here, whether it is NULL or empty.
        const QString gravada = Db::scalar(QStringLiteral("SELECT obs1 FROM pedido WHERE numped = ?"), {n}).toString();
        if (!recusada) {
            QCOMPARE(dialogs->count(Dialogs::Kind::Error), 0);
            // The comparison covers the full length, so a text cut short by the column would be
            // noticed too.
            QCOMPARE(gravada, QString(letras, QLatin1Char('a')));
            return;
        }
        QCOMPARE(dialogs->count(Dialogs::Kind::Error), 1);
        QVERIFY2(dialogs->last().contains(QStringLiteral("O campo OBS. aceita no máximo 65.535 bytes")),
                 qPrintable(dialogs->last()));
        QVERIFY(gravada.isEmpty());
        // Saving stays possible after the refusal, so the text can be shortened and saved again.
        QVERIFY(f.sbSalvar->isEnabled());
    }
};

// The screen is made of widgets, so this main creates a full QApplication.
QTEST_MAIN(TstOrcamentoQX)
#include "tst_orcamentoqx.moc"
