/*
 * Runs the purchase-order screens against a freshly created database and checks what they show,
 * store and print. initTestCase makes one schema, a fixed clock, the suppliers and products, and
 * diverts printed pages into paginas. init then gives each test a new dialog recorder and an empty
 * page list. The database is not reset in between, so orders saved by one test are there for the
 * next: a test counts by order number, compares with an earlier count, or deletes first as
 * conferencia does. A search that opens in mid-call is answered by a handler armed beforehand with
 * UiTest::quandoAberta.
 */
#include "payables/imprimecompra.h"
#include "payables/pesquisascompra.h"
#include "payables/telaspayables.h"
#include "payables/tfrmpedidocompra.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/settings.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/payables/ajudatelas.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QDir>
#include <QTest>
#include <memory>

using namespace AjudaTelas;

namespace {
const QString kSchema = QStringLiteral("tst_telascompra");
}

// The purchase-order entry, its searches, its print and the receipt check,
// driven as a person does.
class TstTelasCompra : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // One entry per printed page, each a list of that page's text lines; filled by the output hook
    // set in initTestCase and emptied by init, so a size of 1 means one page since the current
    // test began.
    QList<QStringList> paginas;
    // The printer output found before this run, kept so that cleanupTestCase can put it back.
    TextPrinter::Output saidaAnterior;
    // Today as the database sees it, not as the machine does; the clock is fixed to the same day,
    // so dates stored through CURRENT_DATE and dates the screens work out agree.
    QDate hoje;
    // The photo folder as the parameters name it, and where it lands here.
    const QString pastaFotos = QStringLiteral("C:\\fotostelascompra\\");
    // With an empty name this gives the folder itself, with its closing slash. The folder name has
    // to stay the same as the one in pastaFotos: the tests write pictures here and expect the form
    // to find them through the stored parameter.
    QString fotos(const QString &nome) const
    {
        return Settings::instance().driveRoot() + QStringLiteral("/fotostelascompra/") + nome;
    }

    // Types one line (product reference, quantity, the unit price over the
    // one proposed when given, discount) and inserts it.
    void digitaItem(TfrmPedidoCompra &f, const QString &ref, const QString &qtde, const QString &desc,
                    const QString &unit = {})
    {
        // The order matters: the reference comes first because leaving that box proposes the unit
        // price, which a price given in unit then replaces. Nothing is checked here, so a refused
        // line shows only in the caller's own checks.
        digitaESai(f.edtCodProd, ref);
        digitaESai(f.edtQtde, qtde);
        if (!unit.isEmpty())
            digitaESai(f.edtUnit, unit);
        digitaESai(f.edtDesc, desc);
        f.btnInserir->click();
    }
    // A new order of supplier 7.
    void novoPedido(TfrmPedidoCompra &f)
    {
        // The order has its number as soon as "Novo" is pressed, before anything is saved; the
        // tests use it to find the rows. A check that fails in this helper leaves the helper
        // alone: the test is marked as failed, but its remaining steps still run.
        f.btnNovo->click();
        QVERIFY(f.numPed() > 0);
        QVERIFY(f.edtCodFornec->isEnabled());
        digitaESai(f.edtCodFornec, QStringLiteral("7"));
        QCOMPARE(f.lblFornecedor->text(), QStringLiteral("ACME LTDA"));
    }
    // Counts the lines stored in the database, not the rows of the grid, so it shows what was
    // really written.
    int linhas(qint64 numped)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM pedidocompraitens WHERE NumPed = ?"), {numped});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected figures are written the Brazilian way, such as "100,00" and "1.998.999,98",
        // so the locale is set before any form is built.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The schema must exist first, as this already asks the database for its date.
        hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        Clock::setFixed(QDateTime(hoje, QTime(9, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        // "S" grants the right to reopen an order through "Pesquisa"; pesquisaReabre sets it to
        // "N" to see the refusal.
        Session::AlteraJuros = QStringLiteral("S");
        QVERIFY(QDir().mkpath(fotos(QString())));
        // Two pictures are enough: P1.jpg carries the reference of product P1 and is expected
        // while that product is on the line, and logo.jpg is expected when no product is.
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(fotos(QStringLiteral("logo.jpg"))));
        QVERIFY(img.save(fotos(QStringLiteral("P1.jpg"))));
        Db::exec(QStringLiteral("UPDATE cadparametos SET fotos = ?"), {pastaFotos});
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, fantasia, tel1, cgc) VALUES"
                                " (7, 'ACME LTDA', 'ACME', '3333-0000', '11.222.333/0001-44'),"
                                " (8, 'BETA SA', 'BETA', NULL, NULL)"));
        // The four units KG, G, GR and UN reach the three quantity totals of the footer in
        // different ways, and the prices are chosen so that the totals in the tests come out
        // exact.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, Referencia, codfabricante, und, pcompra)"
                                " VALUES (101, 'FARINHA', 'P1', 'F-1', 'KG', 100), (102, 'FERMENTO', 'P2', 'F-2', 'G', 2),"
                                " (103, 'SAL', 'P3', 'F-3', 'GR', 0.5), (104, 'FORMA', 'P4', 'F-4', 'UN', 12.5)"));
        // The hook adds page texts to paginas and holds a pointer to this object, so it must be
        // taken out again before the object goes.
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) { paginas += p.pageTexts(); });
    }
    void cleanupTestCase()
    {
        // Puts the former output back, since the hook in place refers to this object.
        TextPrinter::setOutput(saidaAnterior);
        QDir(fotos(QString())).removeRecursively();
    }
    void init()
    {
        // A new recorder for each test, and for each row of itemRecusado, so that a message from
        // an earlier one cannot satisfy a check. cleanup has already dropped the former recorder,
        // so two never exist at once.
        dialogs = std::make_unique<RecordingDialogs>();
        paginas.clear();
        // Restored here as well, so that a test which stops while the right is "N" does not pass
        // that on to the next.
        Session::AlteraJuros = QStringLiteral("S");
    }
    void cleanup() { dialogs.reset(); }

    // Registering is tested by name only; the other tests build the forms directly and do not go
    // through the registry.
    void registro()
    {
        RegistraTelasPayables();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmPedidoCompra")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmConfPedidoCompra")));
    }

    // An order of four lines in KG, G, GR and UN: the line arithmetic, the
    // footer buckets ("G" among the pieces), the stored total, and the print
    // showing the same figures as the screen.
    void pedidoGravadoEImpresso()
    {
        TfrmPedidoCompra f;
        UiTest::show(&f);
        // Until "Novo" is pressed there is no order, so neither saving nor typing a product is
        // possible.
        QVERIFY(!f.btnSalvar->isEnabled());
        QVERIFY(!f.edtCodProd->isEnabled());
        novoPedido(f);
        digitaESai(f.edtCodProd, QStringLiteral("P1"));
        QCOMPARE(f.edtUnd->text(), QStringLiteral("KG"));
        QCOMPARE(f.edtUnit->text(), QStringLiteral("100,00"));
        // The picture follows the product on the line: P1.jpg now, and the logo again once the
        // line has been inserted and the boxes are free.
        QCOMPARE(f.fotoAtual(), fotos(QStringLiteral("P1.jpg")));
        digitaESai(f.edtQtde, QStringLiteral("3"));
        digitaESai(f.edtDesc, QStringLiteral("10"));
        // 100,00 less 10% is 90,000 net, shown with three decimals; times 3 it gives 270,00, and
        // the discount in the footer is 3 x 10,00 = 30,00.
        QCOMPARE(f.edtVlLiq->text(), QStringLiteral("90,000"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("270,00"));
        f.btnInserir->click();
        // Inserting a valid line must raise no message at all; if one was raised, its text becomes
        // the failure report.
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        QCOMPARE(f.modelo->rowCount(), 1);
        QCOMPARE(f.lblDesconto->text(), QStringLiteral("30,00"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("270,00"));
        // With a line in the order the supplier can no longer be changed.
        QVERIFY(!f.edtCodFornec->isEnabled());
        QCOMPARE(f.fotoAtual(), fotos(QStringLiteral("logo.jpg")));

        digitaItem(f, QStringLiteral("P2"), QStringLiteral("4"), QStringLiteral("0"));
        digitaItem(f, QStringLiteral("P3"), QStringLiteral("250"), QStringLiteral("0"));
        digitaItem(f, QStringLiteral("P4"), QStringLiteral("2"), QStringLiteral("0"));
        QCOMPARE(f.modelo->rowCount(), 4);
        // KG holds the 3 of P1 and GR the 250 of P3. The pieces are 4 of P2, whose unit is "G",
        // plus 2 of P4, which makes 6.
        QCOMPARE(f.lblQtdeKg->text(), QStringLiteral("3"));
        QCOMPARE(f.lblQtdeGr->text(), QStringLiteral("250"));
        QCOMPARE(f.lblQtdePc->text(), QStringLiteral("6"));
        // Gross is 3 x 100 + 4 x 2 + 250 x 0,50 + 2 x 12,50 = 300 + 8 + 125 + 25 = 458,00; less
        // the 30,00 discount of the first line it leaves 428,00.
        QCOMPARE(f.lblBruto->text(), QStringLiteral("458,00"));
        QCOMPARE(f.lblDesconto->text(), QStringLiteral("30,00"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("428,00"));

        UiTest::foca(f.memObs);
        QTest::keyClicks(f.memObs, QStringLiteral("entregar cedo"));
        // Read before saving, because the checks below need the number after the form has left
        // editing.
        const qint64 numped = f.numPed();
        f.btnSalvar->click();
        QVERIFY(!f.editando());
        QVERIFY(f.btnNovo->isEnabled());
        const auto r = Db::first(QStringLiteral("SELECT Valor, obs, CodFornec FROM pedidocompra WHERE NumPed = ?"),
                                 {numped});
        QVERIFY(r);
        QCOMPARE(r->value(0).toDouble(), 428.0);
        // The remark was typed in small letters and is stored in capitals.
        QCOMPARE(r->value(1).toString(), QStringLiteral("ENTREGAR CEDO"));
        QCOMPARE(r->value(2).toInt(), 7);

        // "Salvar" also prints, and the four lines fit on a single page of 66 text lines. The
        // indexes below count from 0, so p[1] is the second line on paper; a change in the layout
        // moves them all.
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas.first();
        QCOMPARE(p.size(), 66);
        QVERIFY2(p[1].contains(QStringLiteral("Pagina: 1 de 1")), qPrintable(p[1]));
        QVERIFY2(p[9].contains(QStringLiteral("Fornecedor.: ACME LTDA")) && p[9].contains(QStringLiteral("Cod. Fornec: 7")),
                 qPrintable(p[9]));
        QVERIFY2(p[10].contains(QStringLiteral("Pedido.....: ") + QString::number(numped)), qPrintable(p[10]));
        QVERIFY2(p[13].contains(QStringLiteral("CNPJ/CPF...: 11.222.333/0001-44")), qPrintable(p[13]));
        QVERIFY2(p[14].contains(QStringLiteral("OBS........: ENTREGAR CEDO")), qPrintable(p[14]));
        // Items start at index 18, so the four lines take 18 to 21 and the footer starts at 60.
        QVERIFY2(p[18].startsWith(QStringLiteral(" 01 |P1")) && p[18].contains(QStringLiteral("FARINHA"))
                     && p[18].contains(QStringLiteral("270,00")),
                 qPrintable(p[18]));
        QVERIFY2(p[19].contains(QStringLiteral("FERMENTO")) && p[19].contains(QStringLiteral("|G ")), qPrintable(p[19]));
        // The first row after the last item keeps its column rules but must stay blank, with no
        // zeros printed for a missing item.
        QVERIFY(p[22].contains(QLatin1Char('|')) && !p[22].contains(QStringLiteral("0")));
        QVERIFY2(p[60].contains(QStringLiteral("Qtde Itens: 04")) && p[60].contains(QStringLiteral("Qtde Pecas..: 6"))
                     && p[60].contains(QStringLiteral("Vl. Bruto R$: 458,00"))
                     && p[60].endsWith(QStringLiteral("Total R$: 428,00")),
                 qPrintable(p[60]));
        QVERIFY2(p[61].contains(QStringLiteral("Qtde Kg.....: 3")) && p[61].contains(QStringLiteral("Desconto R$.: 30,00")),
                 qPrintable(p[61]));
        QVERIFY2(p[62].contains(QStringLiteral("Qtde Grs....: 250")), qPrintable(p[62]));
        QVERIFY2(p[63].contains(QStringLiteral("Impresso por: ADMIN")), qPrintable(p[63]));
    }

    // The widest line of each kind an order holds: a quantity of
    // 99.999,999 at a unit price that keeps its total an amount a shop
    // meets, and one unit at 999.999,99; 50-character names. On paper no
    // figure runs over the box rules or another text, none loses a digit.
    void impressaoLarga()
    {
        // A 60-character address with its number, a 20-character phone; a
        // reference and a maker's code as long as their columns hold (20, 25).
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, endereco, numero, tel1) VALUES"
                                " (9, 'COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL',"
                                " 'AVENIDA DOUTOR JOSE DE ALENCAR SOBRINHO QUADRA 12 LOTE 7 ALT', '12030',"
                                " '(085) 98765-4321 R12')"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, Referencia, codfabricante, und) VALUES"
                                " (105, 'FARINHA DE TRIGO ESPECIAL TIPO 1 PACOTE DE CINCO QUILOS', 'FARINHA TRIGO ESP 01',"
                                " 'FAB-0001-MOINHO-NORDESTE1', 'KG'),"
                                " (106, 'BATEDEIRA PLANETARIA INDUSTRIAL DE DOZE LITROS', 'R-106', 'F-106', 'UN')"));
        // The order is written straight into the tables, as the test is about the width of the
        // paper and not about what the entry form accepts.
        const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedidocompra (CodFornec, DtPedido, Valor, obs)"
                                                      " VALUES (9, CURRENT_DATE, 1998999.97, '')"))
                                  .lastInsertId()
                                  .toLongLong();
        // 99999.999 x 9.99 = 998999.99001, stored as 998999.99. It puts the longest quantity on
        // one line, while the second line has the longest unit price and a three-digit discount.
        Db::exec(QStringLiteral("INSERT INTO pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq, vltotal)"
                                " VALUES (?, 105, 99999.999, 'KG', 9.99, 0, 9.99, 998999.99),"
                                " (?, 106, 1, 'UN', 999999.99, 100, 999999.99, 999999.99)"),
                 {numped, numped});
        // Runs on leaving the function, also when a check below fails and returns early, so the
        // wide supplier, products and order do not reach later tests. The lines are deleted before
        // the order and the products they refer to.
        const auto fim = qScopeGuard([numped] {
            Db::exec(QStringLiteral("DELETE FROM pedidocompraitens WHERE NumPed = ?"), {numped});
            Db::exec(QStringLiteral("DELETE FROM pedidocompra WHERE NumPed = ?"), {numped});
            Db::exec(QStringLiteral("DELETE FROM cadprod WHERE codprod IN (105, 106)"));
            Db::exec(QStringLiteral("DELETE FROM cadfornec WHERE codfornec = 9"));
        });
        // PrintFaults gets a function that builds the page and returns a list of faults; an empty
        // list is a pass, otherwise they are reported one per line. The page also has to arrive in
        // paginas once.
        const QStringList faltas = PrintFaults::of([numped] {
            TextPrinter tp;
            MontaPedidoCompra(tp, numped);
        });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(paginas.size(), 1);
        // The item lines mix pitches (the page's text view cannot show them
        // apart); the footer, at one pitch, shows the figures whole.
        const QStringList &p = paginas.first();
        QVERIFY2(p[61].contains(QStringLiteral("Qtde Kg.....: 99999,999")), qPrintable(p[61]));
        // The total printed is the sum of the two lines, 998.999,99 + 999.999,99 = 1.998.999,98,
        // and not the 1998999.97 stored in the order's Valor. The one unit in UN is the only
        // piece, as the other line is in KG.
        QVERIFY2(p[60].contains(QStringLiteral("Qtde Pecas..: 1")) && p[60].endsWith(QStringLiteral("R$: 1.998.999,98")),
                 qPrintable(p[60]));
    }

    // A line is changed from the grid, another deleted from its pop-up
    // menu (after "Sim"); the footer and the stored total follow.
    void alteraEExcluiItem()
    {
        TfrmPedidoCompra f;
        UiTest::show(&f);
        novoPedido(f);
        digitaItem(f, QStringLiteral("P1"), QStringLiteral("3"), QStringLiteral("10"));
        digitaItem(f, QStringLiteral("P4"), QStringLiteral("2"), QStringLiteral("0"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("295,00"));
        // The cell's rectangle is in viewport coordinates, which is why the clicks go to the
        // viewport and not to the grid itself.
        const QRect r = f.DBGrid1->visualRect(f.modelo->index(0, 1));
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        // While a line is being changed "Alterar" takes the place of "Inserir" and the product is
        // locked; quantity, price and discount are what can change.
        QVERIFY(f.btnAlterar->isVisible());
        QVERIFY(!f.btnInserir->isVisible());
        QVERIFY(!f.edtCodProd->isEnabled());
        QCOMPARE(f.edtCodProd->text(), QStringLiteral("P1"));
        digitaESai(f.edtQtde, QStringLiteral("5"));
        f.btnAlterar->click();
        QVERIFY(f.btnInserir->isVisible());
        // 5 x 90 = 450 plus the 25 of P4 makes 475. The stored Valor is checked before "Salvar" is
        // pressed: changing a line updates the order in the database at once.
        QCOMPARE(f.lblQtdeKg->text(), QStringLiteral("5"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("475,00"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Valor FROM pedidocompra WHERE NumPed = ?"), {f.numPed()}).toDouble(),
                 475.0);

        // The menu acts on the current row, so the second line, P4, is made current first. It is
        // tried with a refusal, which must leave both lines, and then with a consent, which leaves
        // 450,00.
        f.DBGrid1->setCurrentIndex(f.modelo->index(1, 0));
        dialogs->answers = {false};
        acao(f.PopupMenu1, QStringLiteral("Excluir1"))->trigger();
        QCOMPARE(linhas(f.numPed()), 2);
        dialogs->answers = {true};
        acao(f.PopupMenu1, QStringLiteral("Excluir1"))->trigger();
        QVERIFY(dialogs->contains(QStringLiteral("Deseja excluir esse item?")));
        QCOMPARE(linhas(f.numPed()), 1);
        QCOMPARE(f.modelo->rowCount(), 1);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("450,00"));
        f.btnSalvar->click();
    }

    // Bad input on the line is refused with a message naming the field, and
    // nothing is written. A box refuses what the line would refuse as it is
    // left (the focus back in it), before "Inserir" is pressed.
    void itemRecusado_data()
    {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("unit");   // empty: the price proposed
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("naSaida");   // refused already as the box is left
        // Zero is the one value here that the box lets through as it is left, perhaps to be
        // completed later, and that "Inserir" then refuses.
        QTest::newRow("quantidade zero") << "P1" << "0" << "0" << "" << "Quantidade" << false;
        QTest::newRow("quantidade negativa") << "P1" << "-2" << "0" << "" << "Quantidade" << true;
        QTest::newRow("quantidade ilegível") << "P1" << "abc" << "0" << "" << "Quantidade" << true;
        QTest::newRow("desconto acima de 100") << "P1" << "1" << "150" << ""
                                               << "O valor digitado em \"Desc\" não é válido" << true;
        QTest::newRow("desconto negativo") << "P1" << "1" << "-5" << "" << "O valor digitado em \"Desc\" não é válido"
                                           << true;
        QTest::newRow("desconto ilegível") << "P1" << "1" << "x" << "" << "O valor digitado em \"Desc\" não é válido"
                                           << true;
        // No more than the printed order holds: each box its cell, the line's
        // total its own.
        QTest::newRow("quantidade além da impressão")
            << "P1" << "100000" << "0" << "" << "\"Quantidade\" não é válida: informe uma quantidade de 0,000 a 99.999,999"
            << true;
        QTest::newRow("unitário além da impressão") << "P1" << "1" << "0" << "1.000.000.000,00"
                                                    << "\"Unit\" não é válido: informe um valor de 0,00 a 999.999.999,99"
                                                    << true;
        QTest::newRow("total além da impressão") << "P1" << "1001" << "0" << "999.999,99"
                                                 << "O Total do item (Quantidade x Vl Liq.) passa de 999.999.999,99"
                                                 << true;
        // The product would be about 10 to the 25th, far past a 64-bit integer, so the quantity
        // has to be refused on its own before a total is worked out.
        QTest::newRow("soma que estouraria") << "P1" << "999.999.999.999,999" << "0" << "9.999.999.999.999,99"
                                             << "\"Quantidade\" não é válida" << true;
        QTest::newRow("unitário que estouraria") << "P1" << "1" << "0" << "9.999.999.999.999,99"
                                                 << "\"Unit\" não é válido" << true;
    }
    void itemRecusado()
    {
        QFETCH(QString, ref);
        QFETCH(QString, qtde);
        QFETCH(QString, desc);
        QFETCH(QString, unit);
        QFETCH(QString, mensagem);
        QFETCH(bool, naSaida);
        TfrmPedidoCompra f;
        UiTest::show(&f);
        novoPedido(f);
        digitaESai(f.edtCodProd, ref);
        digitaESai(f.edtQtde, qtde);
        if (!unit.isEmpty())
            digitaESai(f.edtUnit, unit);
        digitaESai(f.edtDesc, desc);
        // Compares both ways: a row with naSaida true must have raised the message by now, and a
        // row with false must not have. It relies on the recorder being new for each row.
        QCOMPARE(dialogs->contains(mensagem), naSaida);
        f.btnInserir->click();
        // The message has to be the last one shown, so "Inserir" itself is refused for the same
        // reason, even where leaving the box had already complained.
        QVERIFY2(!dialogs->shown.isEmpty() && dialogs->last().contains(mensagem), qPrintable(dialogs->last()));
        QCOMPARE(linhas(f.numPed()), 0);
        f.btnCanc->click();
    }

    // A box left with a value the line refuses keeps the focus; the line's
    // "Vl Liq." and "Total" follow what is typed in "Quantidade", "Unit."
    // and "Desc.", never the line inserted before, and are blank while the
    // line would be refused.
    void figurasDaLinha()
    {
        TfrmPedidoCompra f;
        UiTest::show(&f);
        novoPedido(f);
        digitaItem(f, QStringLiteral("P1"), QStringLiteral("3"), QStringLiteral("10"));
        QCOMPARE(f.modelo->rowCount(), 1);
        digitaESai(f.edtCodProd, QStringLiteral("P4"));
        QCOMPARE(f.edtUnit->text(), QStringLiteral("12,50"));
        // Typed without the step of leaving the box that digitaESai includes, so the figures are
        // seen to follow the typing: 2 x 12,50 = 25,00, and with 20% off the net price is 10,00
        // and the total 20,00.
        UiTest::type(f.edtQtde, QStringLiteral("2"));
        QCOMPARE(f.edtVlLiq->text(), QStringLiteral("12,500"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("25,00"));
        UiTest::type(f.edtDesc, QStringLiteral("20"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("20,00"));
        UiTest::type(f.edtQtde, QStringLiteral("999.999.999.999,999"));
        QCOMPARE(f.edtVlLiq->text(), QString());
        QCOMPARE(f.edtTotal->text(), QString());
        // Emptied so that the message found after the Tab can only come from that Tab.
        dialogs->clear();
        QTest::keyClick(f.edtQtde, Qt::Key_Tab);
        QVERIFY(dialogs->contains(QStringLiteral("\"Quantidade\" não é válida")));
        QCOMPARE(QApplication::focusWidget(), f.edtQtde);
        // Correcting the quantity brings the figures back with the discount still at 20%: 4 x
        // 10,00 = 40,00.
        UiTest::type(f.edtQtde, QStringLiteral("4"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("40,00"));
        f.btnInserir->click();
        QCOMPARE(linhas(f.numPed()), 2);
        // The highest CodItem is taken as the line inserted last; the first line's total was 270,
        // so 40 cannot be mistaken for it.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT VlTotal FROM pedidocompraitens WHERE NumPed = ? ORDER BY CodItem DESC"
                                           " LIMIT 1"),
                            {f.numPed()})
                     .toDouble(),
                 40.0);
        f.btnCanc->click();
    }

    // Without a supplier (or without an order open) "Inserir" is refused.
    void semFornecedor()
    {
        TfrmPedidoCompra f;
        UiTest::show(&f);
        f.btnInserir->click();
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, informe um fornecedor antes de prosseguir")));
        f.btnNovo->click();
        // Leaving the supplier box blank opens the supplier search; "Sair"
        // there chooses none.
        bool visto = false;
        // Armed before the box is left, because the search opens and closes within the next call.
        // visto tells afterwards that it really did open.
        UiTest::quandoAberta<TfrmPesquisaFornecedor>([](TfrmPesquisaFornecedor *p) { p->btnSair->click(); }, &visto);
        digitaESai(f.edtCodProd, QStringLiteral("P1"));
        QVERIFY(visto);
        QCOMPARE(f.edtCodFornec->text(), QStringLiteral("0"));
        // Counted over the whole table, since lines of earlier tests are still in it; what matters
        // is that the number does not grow.
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM pedidocompraitens"));
        dialogs->clear();
        f.btnInserir->click();
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, informe um fornecedor antes de prosseguir")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidocompraitens")), antes);
        f.btnCanc->click();
    }

    // An unknown reference opens the product search: a product chosen there
    // fills the line; closed without a choice, "Inserir" refuses the line.
    void produtoPelaPesquisa()
    {
        TfrmPedidoCompra f;
        UiTest::show(&f);
        novoPedido(f);
        bool visto = false;
        UiTest::quandoAberta<TfrmPesquisaProdPedidoCOmpra>(
            [](TfrmPesquisaProdPedidoCOmpra *p) {
                // "FORM" matches FORMA alone among the products, so the first key in the list is
                // P4's.
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("FORM"));
                QCOMPARE(p->list()->rowCount(), 1);
                p->choose(p->list()->keyAt(0));
            },
            &visto);
        digitaESai(f.edtCodProd, QStringLiteral("XX"));
        QVERIFY2(visto, qPrintable(f.edtCodProd->text() + QLatin1Char('|') + dialogs->last() + QLatin1Char('|') + f.edtUnd->text()));
        QCOMPARE(f.edtCodProd->text(), QStringLiteral("P4"));
        QCOMPARE(f.edtUnd->text(), QStringLiteral("UN"));
        QCOMPARE(f.edtUnit->text(), QStringLiteral("12,50"));
        // Back on the order (the search closed): the product found stays.
        UiTest::show(&f);
        QCOMPARE(f.edtCodProd->text(), QStringLiteral("P4"));

        visto = false;
        UiTest::quandoAberta<TfrmPesquisaProdPedidoCOmpra>(
            [](TfrmPesquisaProdPedidoCOmpra *p) { p->btnSair->click(); }, &visto);
        digitaESai(f.edtCodProd, QStringLiteral("YY"));
        QVERIFY(visto);
        // The unknown reference stays in the box when nothing was chosen, and it is then "Inserir"
        // that refuses it, naming the product field.
        QCOMPARE(f.edtCodProd->text(), QStringLiteral("YY"));
        f.btnInserir->click();
        QVERIFY2(dialogs->last().contains(QStringLiteral("Cód. Produto")), qPrintable(dialogs->last()));
        QCOMPARE(linhas(f.numPed()), 0);
        f.btnCanc->click();
    }

    // "Canc." on an order never saved drops it with its lines instead of
    // leaving it stored without a total.
    void cancelaDescarta()
    {
        TfrmPedidoCompra f;
        UiTest::show(&f);
        novoPedido(f);
        const qint64 numped = f.numPed();
        digitaItem(f, QStringLiteral("P4"), QStringLiteral("2"), QStringLiteral("0"));
        // The line is in the database before any save, so "Canc." has to delete rows and not just
        // clear the screen.
        QCOMPARE(linhas(numped), 1);
        f.btnCanc->click();
        QVERIFY(!f.editando());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidocompra WHERE NumPed = ?"), {numped}), 0);
        QCOMPARE(linhas(numped), 0);
        // Dropping an order must print nothing, unlike saving one.
        QVERIFY(paginas.isEmpty());
    }

    // "Pesquisa" needs the right; with it, an order chosen in the search is
    // reopened, changed and saved again; "Canc." then keeps it.
    void pesquisaReabre()
    {
        TfrmPedidoCompra f;
        UiTest::show(&f);
        novoPedido(f);
        digitaItem(f, QStringLiteral("P4"), QStringLiteral("2"), QStringLiteral("0"));
        const qint64 numped = f.numPed();
        f.btnSalvar->click();

        Session::AlteraJuros = QStringLiteral("N");
        f.btnPesquisa->click();
        QVERIFY(dialogs->contains(QStringLiteral("Seu usuário não tem direito de alteração")));
        QVERIFY(!f.editando());

        Session::AlteraJuros = QStringLiteral("S");
        bool visto = false;
        UiTest::quandoAberta<TfrmPesquisaPedidoCompra>(
            [numped](TfrmPesquisaPedidoCompra *p) {
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("AC"));
                // Orders of ACME saved by earlier tests may be listed too, so the count is a
                // minimum and the newest on top is expected to be this one.
                QVERIFY(p->list()->rowCount() >= 1);
                QCOMPARE(p->list()->keyAt(0).toLongLong(), numped);   // newest first
                p->choose(numped);
            },
            &visto);
        f.btnPesquisa->click();
        QVERIFY(visto);
        UiTest::show(&f);
        QVERIFY(f.editando());
        QCOMPARE(f.numPed(), numped);
        QCOMPARE(f.lblFornecedor->text(), QStringLiteral("ACME LTDA"));
        QCOMPARE(f.modelo->rowCount(), 1);
        QVERIFY(!f.edtCodFornec->isEnabled());
        digitaItem(f, QStringLiteral("P4"), QStringLiteral("1"), QStringLiteral("0"));
        QVERIFY2(f.modelo->rowCount() == 2, qPrintable(dialogs->last() + QLatin1Char('|') + f.edtCodProd->text()));
        // This order was saved once, so "Canc." keeps it together with the line just added: 25,00
        // + 12,50 = 37,50.
        f.btnCanc->click();
        QCOMPARE(linhas(numped), 2);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Valor FROM pedidocompra WHERE NumPed = ?"), {numped}).toDouble(),
                 37.5);
    }

    // The order search keeps to its period: an order dated before it is not
    // listed until the start date is moved back.
    void pesquisaPorPeriodo()
    {
        // Supplier 8 has no other order at this point, so the counts of 0 and 1 below depend on
        // this row alone. It is 60 days old: outside the period proposed, inside one that starts
        // 90 days back.
        Db::exec(QStringLiteral("INSERT INTO pedidocompra (CodFornec, DtPedido, Valor) VALUES (8, ?, 5)"),
                 {hoje.addDays(-60)});
        TfrmPesquisaPedidoCompra p;
        UiTest::show(&p);
        QTest::keyClicks(p.edtPesquisa, QStringLiteral("BETA"));
        QCOMPARE(p.list()->rowCount(), 0);
        UiTest::type(p.edtDtIni, hoje.addDays(-90).toString(QStringLiteral("dd/MM/yyyy")));
        QTest::keyClick(p.edtDtIni, Qt::Key_Tab);
        QCOMPARE(p.list()->rowCount(), 1);
    }

    // The receipt check lists only orders with lines, filters pending and
    // received ones and matches a typed number whole; a pending order takes
    // its arrival date once, a second receipt and a bad date are refused.
    void conferencia()
    {
        // Exact counts follow, so the orders of earlier tests are removed, lines first.
        Db::exec(QStringLiteral("DELETE FROM pedidocompraitens"));
        Db::exec(QStringLiteral("DELETE FROM pedidocompra"));
        // The numbers 1, 12 and 120 share digits to show that a number is matched whole. Order 5
        // gets no line and must not be listed, which leaves 3 of the 4.
        Db::exec(QStringLiteral("INSERT INTO pedidocompra (NumPed, CodFornec, DtPedido, Valor) VALUES"
                                " (1, 7, ?, 10), (12, 7, ?, 20), (120, 8, ?, 30), (5, 7, ?, 0)"),
                 {hoje, hoje, hoje, hoje});
        Db::exec(QStringLiteral("INSERT INTO pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq,"
                                " vltotal) VALUES (1, 104, 1, 'UN', 10, 0, 10, 10), (12, 104, 2, 'UN', 10, 0, 10, 20),"
                                " (120, 104, 3, 'UN', 10, 0, 10, 30)"));
        TfrmConfPedidoCompra c;
        UiTest::show(&c);
        QCOMPARE(c.lista()->rowCount(), 3);
        QCOMPARE(c.lista()->keyAt(0).toLongLong(), 120);
        QTest::keyClicks(c.edtPesquisa, QStringLiteral("acme"));
        QCOMPARE(c.edtPesquisa->text(), QStringLiteral("ACME"));
        QCOMPARE(c.lista()->rowCount(), 2);
        c.edtPesquisa->clear();
        c.rgPesquisa->botao(1)->click();
        QCOMPARE(c.lblPesquisa->text(), QStringLiteral("Digite o Número do Pedido:"));
        QTest::keyClicks(c.edtPesquisa, QStringLiteral("12"));
        QCOMPARE(c.lista()->rowCount(), 1);
        QCOMPARE(c.lista()->keyAt(0).toLongLong(), 12);

        c.DBGrid1->setCurrentIndex(c.DBGrid1->model()->index(0, 0));
        // pedeData stands in for the prompt that asks for the arrival date, so each answer can be
        // given in turn: a day that does not exist, an empty answer, and a valid date. The first
        // two must leave DtRecReal null.
        c.pedeData = [] { return QStringLiteral("31/02/2031"); };
        c.lista()->activateCurrent();
        QVERIFY(dialogs->contains(QStringLiteral("A Data de Entrada digitada não é uma data válida.")));
        c.pedeData = [] { return QString(); };
        c.lista()->activateCurrent();
        QVERIFY(Db::scalar(QStringLiteral("SELECT DtRecReal FROM pedidocompra WHERE NumPed = 12")).isNull());
        c.pedeData = [] { return QStringLiteral("10/06/2031"); };
        c.lista()->activateCurrent();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT DtRecReal FROM pedidocompra WHERE NumPed = 12")).toDate(),
                 QDate(2031, 6, 10));
        // The received order is still listed here, so it is selected again and a second receipt is
        // tried; this is refused before any new date counts.
        c.DBGrid1->setCurrentIndex(c.DBGrid1->model()->index(0, 0));
        dialogs->clear();
        c.lista()->activateCurrent();
        QVERIFY(dialogs->contains(QStringLiteral("Este pedido já foi recebido")));

        // With the search text cleared, the first option leaves the pending orders 1 and 120, and
        // the second leaves 12, the one just received.
        c.edtPesquisa->clear();
        c.rgTipo->botao(0)->click();
        QCOMPARE(c.lista()->rowCount(), 2);
        c.rgTipo->botao(1)->click();
        QCOMPARE(c.lista()->rowCount(), 1);
        QCOMPARE(c.lista()->keyAt(0).toLongLong(), 12);
    }

    // Without a logo in the photo folder the picture box leaves the screen.
    void semLogo()
    {
        // Changed before the form is built and put back at the end, because the parameters row is
        // shared by the whole run.
        Db::exec(QStringLiteral("UPDATE cadparametos SET fotos = ?"), {QStringLiteral("C:\\nadadefotos\\")});
        TfrmPedidoCompra f;
        UiTest::show(&f);
        QVERIFY(!f.imgFoto->isVisible());
        QVERIFY(f.fotoAtual().isEmpty());
        Db::exec(QStringLiteral("UPDATE cadparametos SET fotos = ?"), {pastaFotos});
    }
};

// Supplies a main that creates the QApplication these widgets need. As the test class is declared
// in a .cpp, its moc output is included below.
QTEST_MAIN(TstTelasCompra)
#include "tst_telascompra.moc"
