/*
 * Runs the service order screen, its pricing and its printout against a database schema created
 * for this test. The screen tests type into a real form, let it store through its own connection,
 * and read the result back through a second one. Dialogs go to a recorder that also gives the
 * answers, and printed pages are kept as text instead of reaching a printer. Qt Test runs the
 * slots in the order they are declared, and that order matters: reopen() works on the order that
 * wholeOrder() leaves saved, so the tests between them must remove the orders they create.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "sales/buscasservico.h"
#include "sales/imprimeservico.h"
#include "sales/ordemservico.h"
#include "sales/pedidovenda.h"
#include "sales/tfrmservicosqx.h"
#include "sales/totalpedido.h"
#include "till/faturamento.h"
#include "shell/session.h"
#include "tests/common/expectedtext.h"
#include "tests/common/parcelacaixa.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

using UiTest::show;
using UiTest::type;

// Used both to create the schema and to open the second connection, so the two see the same
// tables.
const QString kSchema = QStringLiteral("tst_servicosqx");

// Path of the expected text of one print case: caso("tela") ends in
// /sales/cases/imprimeservico/tela/expected.txt. With the environment variable unset the path
// starts at /sales, so the run needs it defined.
QString caso(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/sales/cases/imprimeservico/") + nome
        + QStringLiteral("/expected.txt");
}

// Types into a box and leaves it with Tab. The checks that follow depend on the leaving: "1,5"
// reads "1,500" only once the box has lost the focus.
void digita(QLineEdit *e, const QString &texto)
{
    type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Header data for the print test alone, with no database behind it. The lines and totals stay
// empty for the caller to fill in.
ImpressaoServico::Dados ordem()
{
    ImpressaoServico::Dados d;
    d.numped = 321;
    d.dtpedido = QDate(2026, 8, 3);
    d.codcli = 7;
    d.cliente = QStringLiteral("OURIVESARIA SÃO JOÃO");
    d.endereco = QStringLiteral("RUA DAS FLORES");
    d.numero = QStringLiteral("12");
    d.bairro = QStringLiteral("CENTRO");
    d.cidade = QStringLiteral("JUAZEIRO DO NORTE");
    d.cep = QStringLiteral("63.000-000");
    d.tel1 = QStringLiteral("(88) 3511-0000");
    d.usuario = QStringLiteral("MARIA");
    // A constant print time keeps the page text equal to the expected file on every run.
    d.impressoEm = QDateTime(QDate(2026, 8, 3), QTime(10, 0, 0));
    return d;
}

// One printed line, with weights in grams. Nothing is calculated here: the caller passes a vlliq
// that agrees with the weights, such as 250 g x (0,5 + 0,1) x 100 = 15000.
ImpressaoServico::Item linha(const QString &ref, double entrada, double saida, double vlliq, double mobra,
                             const QString &obs = {})
{
    ImpressaoServico::Item it;
    it.referencia = ref;
    it.descricao = QStringLiteral("BANHO DE OURO 18K EM PECAS DE LATAO COM VERNIZ PROTETOR");
    it.obs = obs;
    it.kgentrada = entrada;
    it.kgsaida = saida;
    it.indbanho = 0.1;
    it.mobra = mobra;
    it.vlliq = vlliq;
    it.indice = 100;
    return it;
}

} // namespace

class TstServicosQX : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Second connection to the same schema. What it reads back has been committed by the screen's
    // connection, not merely left in an open transaction. It also plays the other workstation in
    // faturadoReaberto().
    QSqlDatabase outra;
    // One entry for each document printed, as plain text. init() empties it, so its size counts
    // the printouts of the current test or data row only.
    QStringList impressos;
    // The output handler found at the start. It has to be put back at the end because the one
    // installed here captures this object.
    TextPrinter::Output saidaAnterior;

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts use a decimal comma and a point for thousands ("15.000,00"), so the
        // locale must be set before any screen is built.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
        Clock::setFixed(QDateTime(QDate(2026, 8, 3), QTime(14, 5, 0)));
        Session::NomeUsuario = QStringLiteral("CAIXA1");
        Session::CodUsuario = QStringLiteral("4");
        // Without this right the search refuses the user, which wholeOrder() expects after saving.
        // Tests that need the right set it to 'S' and put 'N' back at their end.
        Session::AlteraJuros = QStringLiteral("N");
        // The indice of 100 multiplies the plating and labour rates in the gram price: (0,5 + 0,1)
        // x 100 = 60. The screen shows it as "100,00" on a new order.
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S', VendeCliAtraso = 'N', indice = 100"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (7, 'OURIVESARIA SAO JOAO')"));
        // SE0001 is priced by gold weight from its two rates, SE0002 by its list price of 2,50 a
        // gram. Both have no stock while VerEstoque is 'S', and the tests still expect their lines
        // to be stored without a dialog.
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, und, qtestoque, punit, indbanho,"
                                " indmaodeobra, vendaemouro, revenda) VALUES"
                                " ('SE0001', 'BANHO OURO 18K', 'GR', 0, 0, 0.1, 0.5, 'S', 'N'),"
                                " ('SE0002', 'LIMPEZA', 'GR', 0, 2.5, 0, 0, 'N', 'N')"));
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) { impressos << p.plainText(); });
    }
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }

    // Runs before each test and before each data row, so no dialog or printout carries over from
    // the one before.
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        // The default answer is no. A test that needs a yes queues it in dialogs->answers just
        // before the step that asks.
        dialogs->defaultAnswer = false;
        impressos.clear();
    }
    // Destroys the recorder before init() builds the next one. Otherwise the new recorder would be
    // constructed while the old one was still alive, since an assignment deletes the old object
    // last.
    void cleanup() { dialogs.reset(); }

    void pricing_data()
    {
        QTest::addColumn<double>("kg");
        QTest::addColumn<double>("gramas");
        QTest::addColumn<bool>("emOuro");
        QTest::addColumn<double>("precoGrama");
        QTest::addColumn<double>("total");
        // 0,250 kg of a piece plated at (0,5 + 0,1) x 100 a gram.
        QTest::newRow("ouro") << 0.25 << 250.0 << true << 60.0 << 15000.0;
        QTest::newRow("kg e meio") << 1.5 << 1500.0 << true << 60.0 << 90000.0;
        // 0,0004 kg is 0,4 g, less than the third decimal of a kilogram, so it must come out as 0
        // grams and a total of 0.
        QTest::newRow("mais de tres casas") << 0.0004 << 0.0 << true << 60.0 << 0.0;
        // Not sold by gold weight: the list price a gram.
        QTest::newRow("por preco") << 0.01 << 10.0 << false << 2.5 << 25.0;
    }
    // Follows a line through the pricing functions in the order they feed each other: kilograms to
    // grams, rates to a gram price, charged weight, total.
    void pricing()
    {
        QFETCH(double, kg);
        QFETCH(double, gramas);
        QFETCH(bool, emOuro);
        QFETCH(double, precoGrama);
        QFETCH(double, total);
        QCOMPARE(OrdemServico::Gramas(kg), gramas);
        // The flag picks the formula: true gives (0,5 + 0,1) x 100 = 60 and ignores the 2,5, false
        // gives the list price of 2,5 and ignores the rates.
        const double p = OrdemServico::PrecoGrama(emOuro, 0.5, 0.1, 100, 2.5);
        QCOMPARE(p, precoGrama);
        // A weight out of 0 means none was given, so the weight in is charged: 250 g x 60 = 15000.
        QCOMPARE(OrdemServico::TotalLinha(OrdemServico::PesoCobrado(gramas, 0), p), total);
        // A weight out above 0 prices the line, even below the weight in.
        QCOMPARE(OrdemServico::PesoCobrado(1500, 250), 250.0);
    }

    // A service order typed on the screen, saved with F3, read back through
    // another connection and printed.
    void wholeOrder()
    {
        TfrmServicosQX f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Serviços"));
        // F1 starts a new order, which already has its number before anything is typed. The later
        // queries look the order up by that number.
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoServico;
        QVERIFY(n > 0);
        QCOMPARE(f.edtIndice->text(), QStringLiteral("100,00"));
        // While an order is open the user can cancel it, but cannot search for another or leave.
        QVERIFY(!f.sbPesquisar->isEnabled() && !f.sbSair->isEnabled() && f.sbCancelar->isEnabled());

        digita(f.dbedtCodCli, QStringLiteral("7"));
        QCOMPARE(f.dbtNomeCliente->text(), QStringLiteral("OURIVESARIA SAO JOAO"));
        // Typed in lower case on purpose of the check: the product must still be found under its
        // upper case reference.
        digita(f.edtCodProd, QStringLiteral("se0001"));
        QCOMPARE(f.dbtNomeProd->text(), QStringLiteral("BANHO OURO 18K"));
        digita(f.edtObs, QStringLiteral("aliancas"));
        digita(f.edtKgEntrada, QStringLiteral("1,5"));
        QCOMPARE(f.edtKgEntrada->text(), QStringLiteral("1,500"));
        digita(f.edtKgSaida, QStringLiteral("0,25"));
        QCOMPARE(f.edtKgSaida->text(), QStringLiteral("0,250"));
        // From here the line has a weight out, and that is what gets charged: 250 g x 60 =
        // 15.000,00. The 1.500 g that came in would have given 90.000,00.
        digita(f.edtMObra, QStringLiteral("0,5"));
        QCOMPARE(f.edtBanho->text(), QStringLiteral("0,1000"));
        QCOMPARE(f.edtUnGr->text(), QStringLiteral("60,0000"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("15.000,00"));
        QCOMPARE(f.totalLinha(), 15000.0);
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(f.qryItensPedido->rowCount(), 1);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("15.000,00"));
        // The boxes take kilograms but the totals under the grid are in grams, so 1,5 typed above
        // appears as 1.500,000.
        QCOMPARE(f.lblKgEntrada->text(), QStringLiteral("1.500,000"));
        QCOMPARE(f.lblTtAU->text(), QStringLiteral("150,00"));
        QCOMPARE(f.edtCodProd->text(), QStringLiteral("0"));

        // A second line of a service priced by list price, then removed.
        digita(f.edtCodProd, QStringLiteral("SE0002"));
        // 0,01 kg is 10 g, and 10 x 2,50 = 25,00. No weight out is typed, so the weight in is
        // charged.
        digita(f.edtKgEntrada, QStringLiteral("0,01"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("25,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("15.025,00"));
        // The order's total is already committed at 15.000 + 25 before F3 is pressed: storing a
        // line updates the header too.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {n}, outra).toDouble(),
                 15025.0);
        f.DBGrid1->setCurrentIndex(f.qryItensPedido->index(1, 0));
        // Removing a line asks first, and the default answer of no would keep it.
        dialogs->answers = {true};
        f.ExcluirItem1->trigger();
        QCOMPARE(f.qryItensPedido->rowCount(), 1);

        // The line loaded back shows the weights in kilograms again.
        f.DBGrid1->setCurrentIndex(f.qryItensPedido->index(0, 0));
        // Loads the selected line back into the boxes. "Alterar" is then visible, and storing the
        // line brings "Inserir" back.
        f.DBGrid1DblClick();
        QCOMPARE(f.edtKgEntrada->text(), QStringLiteral("1,500"));
        QCOMPARE(f.edtKgSaida->text(), QStringLiteral("0,250"));
        QVERIFY(f.sbAlterar->isVisible());
        QTest::mouseClick(f.sbAlterar, Qt::LeftButton);
        QVERIFY(f.sbInserir->isVisible());

        // Forgets the deletion question, so that last() below can only be a message caused by F3.
        dialogs->clear();
        QTest::keyClick(&f, Qt::Key_F3);   // saves, prints, then the search refuses the user
        QCOMPARE(dialogs->last(), QStringLiteral("Seu usuário não tem direito de alteração"));
        // The refusal concerns the search that follows. The order has been saved and printed once
        // by then.
        QCOMPARE(impressos.size(), 1);
        QCOMPARE(f.edtCodProd->text(), QStringLiteral("SE0006"));
        QVERIFY(f.sbNovo->isEnabled() && !f.sbSalvar->isEnabled());

        const auto p = Db::first(QStringLiteral("SELECT codcli, vlliquido, vltotal, status, tipopedido, Estatistica,"
                                                " dtfatura, indice FROM pedido WHERE numped = ?"),
                                 {n}, outra);
        QVERIFY(p);
        QCOMPARE(p->value(0).toInt(), 7);
        QCOMPARE(p->value(1).toDouble(), 15000.0);
        QCOMPARE(p->value(2).toDouble(), 15000.0);
        QCOMPARE(p->value(3).toString(), QStringLiteral("S"));
        QCOMPARE(p->value(4).toString(), QStringLiteral("S"));
        QCOMPARE(p->value(5).toString(), QStringLiteral("S"));
        QVERIFY(p->value(6).isNull());
        QCOMPARE(p->value(7).toDouble(), 100.0);
        // The stored line holds grams (1500 and 250), the gram price and the two rates it came
        // from, and the note in upper case.
        const auto l = Db::first(QStringLiteral("SELECT kgentrada, kgsaida, punit, vlliq, indbanho, indmaodeobra, obs,"
                                                " status, vendaemouro, indice FROM pedidoitens WHERE numped = ?"),
                                 {n}, outra);
        QVERIFY(l);
        QCOMPARE(l->value(0).toDouble(), 1500.0);
        QCOMPARE(l->value(1).toDouble(), 250.0);
        QCOMPARE(l->value(2).toDouble(), 60.0);
        QCOMPARE(l->value(3).toDouble(), 15000.0);
        QCOMPARE(l->value(4).toDouble(), 0.1);
        QCOMPARE(l->value(5).toDouble(), 0.5);
        QCOMPARE(l->value(6).toString(), QStringLiteral("ALIANCAS"));
        QCOMPARE(l->value(7).toString(), QStringLiteral("S"));
        QCOMPARE(l->value(8).toString(), QStringLiteral("S"));
        QCOMPARE(l->value(9).toDouble(), 100.0);

        QString pagina = impressos.first();
        // The order number comes from the database, so it is replaced by a fixed text before the
        // page is compared.
        pagina.replace(QStringLiteral("Pedido.....: ") + QString::number(n), QStringLiteral("Pedido.....: NNN"));
        ExpectedText::compare(pagina, caso(QStringLiteral("tela")));
    }

    // A weight box keeps three decimals and holds a measure: a single point
    // typed is its comma ("1.500" is a kilogram and a half, the keypad's
    // "2.5" two and a half), points before a comma group thousands. The
    // line stores the grams.
    void pesoDigitado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<double>("gramas");
        QTest::newRow("1.500") << "1.500" << "1,500" << 1500.0;
        QTest::newRow("1.500,5") << "1.500,5" << "1500,500" << 1500500.0;
        QTest::newRow("0,250") << "0,250" << "0,250" << 250.0;
        QTest::newRow("2.5") << "2.5" << "2,500" << 2500.0;
    }
    void pesoDigitado()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        QFETCH(double, gramas);
        TfrmServicosQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoServico;
        digita(f.dbedtCodCli, QStringLiteral("7"));
        digita(f.edtCodProd, QStringLiteral("SE0001"));
        digita(f.edtKgEntrada, texto);
        QCOMPARE(f.edtKgEntrada->text(), mostrado);
        // No labour rate is typed in this test: the 0,5 comes from the product's own record.
        QCOMPARE(f.totalLinha(), gramas * 60);   // (0,5 + 0,1) x 100 a gram
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT kgentrada FROM pedidoitens WHERE numped = ?"), {n}, outra).toDouble(),
                 gramas);
        // Cancels the order so that it leaves no trace. reopen() expects a single service order in
        // the search and takes the highest number as the one saved by wholeOrder().
        dialogs->answers = {true};
        f.sbCancelarClick();
    }

    // Refusals change nothing: no customer; a negative weight never reaches the table.
    void refusals()
    {
        TfrmServicosQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoServico;
        digita(f.edtCodProd, QStringLiteral("SE0001"));
        digita(f.edtKgEntrada, QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt(), 0);

        // The negative weight goes straight to the writer, past the screen, with a valid customer
        // and product, so the weight of -1 kg is the only thing left to refuse.
        OrdemServico::Linha neg;
        neg.codprod = Db::scalar(QStringLiteral("SELECT codprod FROM cadprod WHERE Referencia = 'SE0001'")).toInt();
        neg.kgentrada = -1000;
        QVERIFY_THROWS_EXCEPTION(RecusaPedido, OrdemServico::Servicos().InsereItem(n, 7, 100, neg));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt(), 0);

        // Saving an order without lines asks whether to delete it.
        dialogs->clear();
        dialogs->answers = {true};
        QTest::mouseClick(f.sbSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?"));
        // The header row is gone as well, and the screen is ready for a new order.
        QVERIFY(!Db::first(QStringLiteral("SELECT numped FROM pedido WHERE numped = ?"), {n}, outra));
        QVERIFY(f.sbNovo->isEnabled());
    }

    // The search lists service orders only; the chosen one is reopened,
    // can be saved but not cancelled.
    void reopen()
    {
        Session::AlteraJuros = QStringLiteral("S");
        // A quote for the same customer, which the search must leave out.
        Db::exec(QStringLiteral("INSERT INTO pedido (tipopedido, status, Estatistica, dtpedido, codcli, vlliquido)"
                                " VALUES ('O', 'O', 'S', '2026-08-01', 7, 5)"));
        // The order saved by wholeOrder(), so this test cannot run without it.
        const qint64 n = Db::scalar(QStringLiteral("SELECT MAX(numped) FROM pedido WHERE status = 'S'")).toLongLong();
        QVERIFY(n > 0);
        TfrmServicosQX f;
        show(&f);
        {
            TfrmProcPedServico busca(&f);
            QCOMPARE(busca.windowTitle(), QStringLiteral("Localiza Serviços"));
            QCOMPARE(busca.DBGrid1->quantidade(), 1);   // the quote is not listed
            // Picks the filter under which the text typed next is matched against the order
            // number.
            busca.filtros->button(1)->click();
            QTest::keyClicks(busca.edtPesquisa, QString::number(n));
            QCOMPARE(busca.DBGrid1->quantidade(), 1);
            // Hands the chosen record to the form given to the search when it was built. The
            // checks after this block read the order from that form.
            busca.Escolhe(busca.DBGrid1->modelo()->registros().first());
        }
        QCOMPARE(f.NumPedidoServico, n);
        QCOMPARE(f.qryItensPedido->rowCount(), 1);
        QCOMPARE(f.edtIndice->text(), QStringLiteral("100,00"));
        QCOMPARE(f.dbtNomeCliente->text(), QStringLiteral("OURIVESARIA SAO JOAO"));
        QVERIFY(f.sbSalvar->isEnabled() && !f.sbCancelar->isEnabled() && !f.sbNovo->isEnabled());
        QTest::mouseClick(f.sbSalvar, Qt::LeftButton);
        QCOMPARE(impressos.size(), 1);
        // Saving without a change prints again but leaves the total as it was.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {n}, outra).toDouble(),
                 15000.0);
        Session::AlteraJuros = QStringLiteral("N");
    }

    // A billed service order reopened ("Somente os Faturados"): a line of
    // 50,00 stored with "Inserir" moves its pending total with it, and
    // "Salvar" keeps it so (150,00). Reopened again while the till plans it
    // at another workstation, "Inserir" of 30,00 is refused, saying so:
    // nothing of the line is stored, the boxes still hold what was typed,
    // and the screen leaves the order (its total is the instalments').
    void faturadoReaberto()
    {
        Session::AlteraJuros = QStringLiteral("S");
        // A customer billed into a pending total (not a running account's
        // debit), whose cash instalment, due on the workstation's day, may be
        // overdue by the server's.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente) VALUES (8, 'RUBENS', 'N')"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET VendeCliAtraso = 'S'"));
        const int limpeza = Db::scalar(QStringLiteral("SELECT codprod FROM cadprod WHERE Referencia = 'SE0002'")).toInt();
        // The order is built through the writer instead of the screen: 40 g x 2,50 = 100,00, saved
        // and then billed.
        OrdemServico::Servicos s;
        const qint64 n = s.Cria(Clock::today(), 100, 0);
        OrdemServico::Linha l;
        l.codprod = limpeza;
        l.kgentrada = 40;
        l.punit = 2.5;
        l.vlliq = 100;
        l.vendaemouro = QStringLiteral("N");
        s.InsereItem(n, 8, 100, l);
        s.Grava(n, 8);
        Faturamento().Fatura(Faturamento::Listado(n));
        // Reads the order's pending total, the receivable row with parcela '0'. If there is no
        // such row the result is 0, which fails the comparisons below.
        const auto pendente = [n](const QSqlDatabase &db) {
            return Db::scalar(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {n}, db)
                .toDouble();
        };
        QCOMPARE(pendente(outra), 100.0);

        TfrmServicosQX f;
        show(&f);
        // Finds the order by number among the billed ones and opens it in the form. It is called
        // twice, because saving makes the screen leave the order.
        const auto reabre = [&] {
            TfrmProcPedServico busca(&f);
            busca.chkFaturados->setChecked(true);
            busca.filtros->button(1)->click();
            QTest::keyClicks(busca.edtPesquisa, QString::number(n));
            QCOMPARE(busca.DBGrid1->quantidade(), 1);
            busca.Escolhe(busca.DBGrid1->modelo()->registros().first());
            QCOMPARE(f.NumPedidoServico, n);
        };
        reabre();
        digita(f.edtCodProd, QStringLiteral("SE0002"));
        // 0,02 kg is 20 g, and 20 x 2,50 = 50,00.
        digita(f.edtKgEntrada, QStringLiteral("0,02"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("50,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        // Checked before "Salvar": the pending total must move when the line is stored, not when
        // the order is saved.
        QCOMPARE(pendente(outra), 150.0);
        QTest::mouseClick(f.sbSalvar, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {n}, outra).toDouble(), 150.0);
        QCOMPARE(pendente(outra), 150.0);

        reabre();
        // Planned at the till of another workstation: one instalment of 150,00 in cash.
        TestDb::ParcelaEmDinheiro(n, outra);
        dialogs->clear();
        digita(f.edtCodProd, QStringLiteral("SE0002"));
        // 0,012 kg is 12 g, and 12 x 2,50 = 30,00.
        digita(f.edtKgEntrada, QStringLiteral("0,012"));
        digita(f.edtObs, QStringLiteral("brincos"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("30,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), TotalPedido::MensagemParcelado(n));
        // The two lines are the original one of 100,00 and the one of 50,00. The refused line of
        // 30,00 is not among them.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}, outra).toInt(), 2);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {n}, outra).toDouble(), 150.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(vlliq) FROM contasreceber WHERE numped = ? AND acertado = 'S'"),
                            {n}, outra)
                     .toDouble(),
                 150.0);
        QCOMPARE(f.edtKgEntrada->text(), QStringLiteral("0,012"));
        QCOMPARE(f.edtObs->text(), QStringLiteral("BRINCOS"));
        QVERIFY(f.sbNovo->isEnabled() && !f.sbSalvar->isEnabled() && !f.edtKgEntrada->isEnabled());
        // The boxes still hold the refused line, so a second click must not store it on the order
        // the screen has left.
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}, outra).toInt(), 2);
        Session::AlteraJuros = QStringLiteral("N");
        Db::exec(QStringLiteral("UPDATE cadparametos SET VendeCliAtraso = 'N'"));
    }

    void cancel()
    {
        TfrmServicosQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoServico;
        digita(f.dbedtCodCli, QStringLiteral("7"));
        digita(f.edtCodProd, QStringLiteral("SE0001"));
        digita(f.edtKgEntrada, QStringLiteral("0,1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt(), 1);
        dialogs->answers = {true};
        // F6 asks before it deletes, and the queued yes lets it remove the header together with
        // the line already stored.
        QTest::keyClick(&f, Qt::Key_F6);
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Pergunta"));
        QVERIFY(!Db::first(QStringLiteral("SELECT numped FROM pedido WHERE numped = ?"), {n}, outra));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}, outra).toInt(), 0);
        QCOMPARE(f.edtCodProd->text(), QStringLiteral("SE0001"));
        QVERIFY(f.lblBanho->isHidden());
    }

    // 34 lines fill page 1; the closing block goes alone to page 2. A line
    // without weight out prints an empty cell and its price from the weight in.
    void print_data()
    {
        // Each row's name is also the folder of its expected text, so a new row needs a folder of
        // the same name.
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("paginas");
        QTest::newRow("umapagina") << 2 << 1;
        QTest::newRow("trintaequatro") << 34 << 2;
    }
    void print()
    {
        QFETCH(int, linhas);
        QFETCH(int, paginas);
        ImpressaoServico::Dados d = ordem();
        for (int i = 0; i < linhas; ++i) {
            // Even lines have a weight out of 250 g and cost 250 x 60 = 15000. Odd lines have none
            // and cost 1500 x 60 = 90000.
            const bool saida = i % 2 == 0;
            d.itens << linha(QStringLiteral("SE%1").arg(i + 1, 4, 10, QLatin1Char('0')), 1500, saida ? 250 : 0,
                             saida ? 15000 : 90000, 0.5, i == 0 ? QStringLiteral("ALIANCAS") : QString());
            // The totals are added up here because Imprime receives them in the data. With 34
            // lines the sum is 17 x 15000 + 17 x 90000 = 1.785.000, the seven-figure total checked
            // below.
            d.ttEntrada += 1500;
            d.ttSaida += saida ? 250 : 0;
            d.totalLiquido += d.itens.last().vlliq;
        }
        // For each line, 250 g x 0,1 = 25 of plating and 250 g x 0,5 = 125 of labour.
        d.totalBanho = 25 * linhas;
        d.totalMObra = 125 * linhas;
        d.totalAU = d.totalLiquido / 100;
        TextPrinter tp;
        ImpressaoServico::Imprime(tp, d);
        QCOMPARE(tp.pageCount(), paginas);
        ExpectedText::compare(tp.plainText(), caso(QString::fromLatin1(QTest::currentDataTag())));
        // On paper (pitches counted) nothing runs past the page or over
        // another text, the seven-figure total beside its "R$:" included.
        const QStringList faltas = PrintFaults::of([&tp] {
            // An empty output handler stands in while the printer is closed, so nothing is added
            // to impressos. The earlier handler goes back at once, as it serves the whole run.
            const auto anterior = TextPrinter::setOutput([](const TextPrinter &) {});
            tp.fechar();
            TextPrinter::setOutput(anterior);
        });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }
};

// Starts a full QApplication, which the widgets in these tests need.
QTEST_MAIN(TstServicosQX)
#include "tst_servicosqx.moc"
