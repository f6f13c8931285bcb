/*
 * Drives the stock count, regulator, inventory book, recalculation and withdrawal screens through
 * their public widgets and handlers, then checks the outcome in the grids, the recorded dialogs,
 * the captured prints and the database. The fixture builds a fresh schema once, and init empties
 * the stock tables before a test, so the tests can count rows in absolute numbers. A test usually
 * inserts products through produto, queues its answers in a RecordingDialogs, works a screen and
 * reads the stock back through valor. TextPrinter output is diverted into a list held by the
 * fixture, which is why print checks look at its size and first entry. Screens are often driven by
 * calling a handler directly after making a grid row current, so that order has to be kept when
 * steps are added.
 */
#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/session.h"
#include "stock/contagem.h"
#include "stock/tfrmcontagens.h"
#include "stock/tfrmrecalculo.h"
#include "stock/tfrmregulador.h"
#include "stock/tfrmrelinventariofiscal.h"
#include "stock/tfrmretirada.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"

#include <QCheckBox>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QLabel>

using Contagem::Tipo;

namespace {

// The schema name handed to TestDb::createFresh, so this test program works on its own set of
// tables.
const QString kSchema = QStringLiteral("tst_telascontagem");

// Inserts a resale product and returns its generated code. The two costs are fixed and different,
// pcusto 3.5 and custocont 2, so an expected amount shows which one a screen used: the physical
// count's -10,50 is -3 x 3.5, while the conference total of 15 is 7.5 x 2. Changing either cost
// breaks those expectations. Passing "S" as materia makes the product a raw material, which some
// grids filter on.
int produto(const QString &descricao, double qtestoque, double quota, const QString &materia = QStringLiteral("N"))
{
    return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, qtestoque, quota, pcusto, custocont, materiaprima)"
                                   " VALUES (?, 'S', ?, ?, 3.5, 2, ?)"),
                    {descricao, qtestoque, quota, materia})
        .lastInsertId()
        .toInt();
}

// Reads one numeric column of a product straight from cadprod, bypassing the screens. A column
// name cannot be bound as a query parameter, so it is put into the text after Db::checkedName,
// while the code is bound. A null value converts to 0, so an expected 0 alone would not prove that
// something was stored.
double valor(const QString &coluna, int codprod)
{
    return Db::scalar(QStringLiteral("SELECT %1 FROM cadprod WHERE codprod = ?").arg(Db::checkedName(coluna)), {codprod})
        .toDouble();
}

// Leaves a field as a person does: the focus moves on to the next one.
void digita(QLineEdit *e, QWidget *proximo, const QString &texto)
{
    // Typing comes first and the focus change second, since checks made on leaving the field must
    // see the finished text. The events are then processed so that queued reactions have run
    // before the caller looks at labels or buttons.
    UiTest::type(e, texto);
    UiTest::foca(proximo);
    QApplication::processEvents();
}

} // namespace

// Qt Test runs the private slots in declaration order, with init before each test function and
// again before each data row. The employee created in initTestCase is shared by the tests because
// cadfunc is not among the tables init empties.
class TstTelasContagem : public QObject
{
    Q_OBJECT
    int contador = 0;
    // Pages captured from TextPrinter in print order. init clears it, and a test that prints after
    // earlier steps clears it again so that first() is the page it means.
    QList<TextPrinter> impressos;

private Q_SLOTS:
    void initTestCase()
    {
        // The schema must exist before the insert into cadfunc further down.
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("7");
        Session::NomeUsuario = QStringLiteral("ANA");
        // The code of the person who counts, kept because count lines need an employee: it is
        // typed into edtFunc on the screen and written to codfunccont when lines are inserted
        // directly.
        contador = Db::exec(QStringLiteral("INSERT INTO cadfunc (nome) VALUES ('CONTADOR')")).lastInsertId().toInt();
        // From here on a text print ends as a copy in impressos, so tests can read its content.
        TextPrinter::setOutput([this](const TextPrinter &tp) { impressos << tp; });
    }

    void init()
    {
        // Only these tables are emptied. Rows in cadfunc, cadfornec, cadcliente and cadparametos
        // survive from one test to the next, so a test that counts rows in those cannot assume
        // they start empty. The names are literals from this list, which is why they can be placed
        // in the statement text.
        for (const char *t : {"extratoitens", "itensinventario", "cadinventario", "inventarioitens", "inventario", "cadprod",
                              "estoque", "extratomp", "nfentradas", "nfentradasitens", "nfsaidas", "nfsaidasitens"})
            Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        impressos.clear();
    }

    // The physical count from end to end as a person runs it: a count opened,
    // lines typed (a bad quantity refused, a product typed twice refused),
    // the differences listed and printed, the count applied once.
    void contagemFisica()
    {
        RecordingDialogs dialogs;
        // Two products cover both outcomes: ARRUELA will be counted as 7 against a stock of 10,
        // BUCHA as 4 against 4. Only the first gives a difference.
        const int a = produto(QStringLiteral("ARRUELA"), 10, 1);
        const int b = produto(QStringLiteral("BUCHA"), 4, 1);
        {
            TfrmListaContagens gera(Tipo::Fisico, TfrmListaContagens::Uso::Gerar);
            QTest::mouseClick(gera.btnNovoProduto, Qt::LeftButton);
            QCOMPARE(dialogs.last(), QStringLiteral("Inventário gerado com sucesso!!!"));
            QCOMPARE(gera.DBGrid4->quantidade(), 1);
        }
        // The screen does not hand back the new count's code, so it is read from the table. init
        // left cadinventario empty, so the highest code is the count just opened.
        const int c = Db::scalar(QStringLiteral("SELECT MAX(codinvent) FROM cadinventario")).toInt();
        // Opened with code 0, the screen has no count chosen yet and "Inserir" starts disabled;
        // escolhe then selects the count by code.
        TfrmDigitaContagem dig(Tipo::Fisico, 0);
        UiTest::show(&dig);
        QVERIFY(!dig.btnInserir->isEnabled());
        dig.escolhe(c);
        QVERIFY(dig.lblInventario->text().startsWith(QStringLiteral("O inventário selecionado é %1 de ").arg(c)));
        // The order follows the screen: employee, then product, then quantity. Leaving the product
        // field is what looks the code up, fills lblDescricao and enables "Inserir".
        digita(dig.edtFunc, dig.edtCod, QString::number(contador));
        digita(dig.edtCod, dig.edtQt, QString::number(a));
        QCOMPARE(dig.lblDescricao->text(), QStringLiteral("ARRUELA"));
        QVERIFY(dig.btnInserir->isEnabled());
        // An empty quantity types 0 here.
        digita(dig.edtQt, dig.edtFunc, QString());
        QCOMPARE(dig.edtQt->text(), QStringLiteral("0"));
        UiTest::type(dig.edtQt, QStringLiteral("7"));
        QTest::mouseClick(dig.btnInserir, Qt::LeftButton);
        QCOMPARE(dig.DBGrid3->quantidade(), 1);
        QCOMPARE(dig.lblQt->text(), QStringLiteral("Qtde. Itens..: 1"));
        // The same product again: refused, nothing added.
        digita(dig.edtCod, dig.edtQt, QString::number(a));
        QTest::mouseClick(dig.btnInserir, Qt::LeftButton);
        QCOMPARE(dialogs.last(), QStringLiteral("Já existe este item digitado no inventário"));
        QCOMPARE(dig.DBGrid3->quantidade(), 1);
        // A product that does not exist: the list is offered (declined here).
        dialogs.answers = {false};
        // The single queued answer declines the search list. With no product found, "Inserir" goes
        // back to disabled, so the wrong code cannot be inserted.
        digita(dig.edtCod, dig.edtQt, QStringLiteral("999999"));
        QCOMPARE(dialogs.last(), QStringLiteral("Não foi encontrado esse produto. Deseja procurá-lo em uma lista?"));
        QVERIFY(!dig.btnInserir->isEnabled());
        digita(dig.edtCod, dig.edtQt, QString::number(b));
        // The quantity equals BUCHA's stock of 4, giving the line without difference that the
        // filter and the update rely on below.
        dig.edtQt->setText(QStringLiteral("4"));
        QTest::mouseClick(dig.btnInserir, Qt::LeftButton);
        QCOMPARE(dig.DBGrid3->quantidade(), 2);
        dig.close();

        TfrmRelacaoContagem rel(Tipo::Fisico, c);
        QCOMPARE(rel.DBGrid3->quantidade(), 2);
        // ARRUELA contributes (7 - 10) x 3.5 = -10.50 and BUCHA (4 - 4) x 3.5 = 0, so the total is
        // -10,50.
        QVERIFY(rel.lblTotal->text().endsWith(QStringLiteral("-10,50")));
        // Only BUCHA has no difference. With this filter the label keeps its caption but shows no
        // number after it.
        rel.rbSemDiferenca->setChecked(true);
        QCOMPARE(rel.DBGrid3->quantidade(), 1);
        QCOMPARE(rel.lblTotal->text(), QStringLiteral("Total da Diferença: "));
        // Back to the full list before printing, since the page is expected to contain ARRUELA,
        // which the previous filter hid.
        rel.rbTodos->setChecked(true);
        QTest::mouseClick(rel.btnImprimir, Qt::LeftButton);
        QCOMPARE(impressos.size(), 1);
        const QString texto = impressos.first().plainText();
        QVERIFY(texto.contains(QStringLiteral("Relacao de Contagem do inventario: N")));
        QVERIFY(texto.contains(QStringLiteral("ARRUELA")));
        QVERIFY(texto.contains(QStringLiteral("-10,50")));
        // The line's difference value fills the mask's nine characters from column 90.
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        const auto arruela = std::find_if(linhas.cbegin(), linhas.cend(),
                                          [](const QString &l) { return l.contains(QStringLiteral("ARRUELA")); });
        QVERIFY(arruela != linhas.cend());
        // indexOf counts from 0, so column 90 is index 89 and a nine-character field ends just
        // before index 98. The text "-10,50" is six characters long: starting at 92 it ends at 98,
        // which proves it is right-aligned in the field.
        QCOMPARE(arruela->indexOf(QStringLiteral("-10,50")) + 6, 89 + 9);

        TfrmListaContagens atu(Tipo::Fisico, TfrmListaContagens::Uso::Atualizar);
        QCOMPARE(atu.DBGrid4->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Inventário"));
        // The update handler is called directly, so the count to apply is first made the current
        // row. It is the only one open.
        atu.DBGrid4->setCurrentIndex(atu.DBGrid4->model()->index(0, 0));
        dialogs.answers = {true, false};   // apply; do not zero the uncounted
        atu.AtualizaInventrio1Click();
        QCOMPARE(dialogs.last(), QStringLiteral("Contagem atualizada com sucesso!!!"));
        // The counted quantities replace the stock: ARRUELA goes from 10 to 7 and BUCHA stays at
        // 4.
        QCOMPARE(valor(QStringLiteral("qtestoque"), a), 7.0);
        QCOMPARE(valor(QStringLiteral("qtestoque"), b), 4.0);
        // An applied count leaves this list, so it cannot be chosen here a second time. The
        // statement gets one movement for the count although two products were counted, as BUCHA's
        // quantity did not change.
        QCOMPARE(atu.DBGrid4->quantidade(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numinvent = ?"), {c}).toInt(), 1);
    }

    // The fiscal count's list screen: a new count asks its date; a date that
    // is no date is refused; a count with lines cannot be deleted.
    void contagemFiscalLista()
    {
        RecordingDialogs dialogs;
        TfrmListaContagens lista(Tipo::Fiscal, TfrmListaContagens::Uso::Digitar);
        QCOMPARE(lista.DBGrid4->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        QCOMPARE(lista.lblDica->text(), QStringLiteral("Dê um DUPLO CLIQUE ou um ENTER sobre o intário desejado"));
        // pedeData stands in for the date question, so no modal window opens. February has no 31st
        // day, and the refusal must leave the list empty.
        lista.pedeData = [] { return QStringLiteral("31/02/2026"); };
        QTest::mouseClick(lista.btnNovoProduto, Qt::LeftButton);
        QCOMPARE(dialogs.last(), QStringLiteral("'31/02/2026' não é uma data válida."));
        QCOMPARE(lista.DBGrid4->quantidade(), 0);
        lista.pedeData = [] { return QStringLiteral("15/03/2026"); };
        QTest::mouseClick(lista.btnNovoProduto, Qt::LeftButton);
        QCOMPARE(lista.DBGrid4->quantidade(), 1);
        // The new count is already the grid's current record after the click, so its code is read
        // without selecting a row.
        const int c = lista.DBGrid4->registroAtual().value(QStringLiteral("codinvent")).toInt();
        // Read back through Contagem to prove that the typed day, month and year were stored in
        // that order, not just that a row appeared.
        QCOMPARE(Contagem::Cabecalho(Tipo::Fiscal, c).value(QStringLiteral("dtinvent")).toDate(), QDate(2026, 3, 15));
        const int p = produto(QStringLiteral("PARAFUSO"), 5, 9);
        // The line goes in through Contagem instead of the typing screen: 2 units of PARAFUSO,
        // whose fiscal stock is 9. It is what makes the deletion below be refused.
        Contagem::InsereItem(Tipo::Fiscal, c, {p, 2, contador});
        lista.DBGrid4->setCurrentIndex(lista.DBGrid4->model()->index(0, 0));
        lista.ExcluirInventrio1Click();
        QCOMPARE(dialogs.last(), QStringLiteral("Há itens digitados para este inventário"));
        QCOMPARE(lista.DBGrid4->quantidade(), 1);

        TfrmListaContagens atu(Tipo::Fiscal, TfrmListaContagens::Uso::Atualizar);
        atu.DBGrid4->setCurrentIndex(atu.DBGrid4->model()->index(0, 0));
        atu.AtualizaInventrio1Click();
        // The fiscal count writes quota, from 9 to the counted 2, and leaves qtestoque at 5. The
        // physical count above is the one that writes qtestoque.
        QCOMPARE(valor(QStringLiteral("quota"), p), 2.0);
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), 5.0);
    }

    // The regulator: a typed fiscal stock replaces the old one; a text that
    // is no quantity is refused by the kit's reader, naming the field, and
    // changes nothing.
    void regulador()
    {
        RecordingDialogs dialogs;
        const int p = produto(QStringLiteral("MOLA"), 5, 9);
        produto(QStringLiteral("MOLA CRUA"), 1, 1, QStringLiteral("S"));
        TfrmReguladorEstoque f;
        // Two products exist, but MOLA CRUA is a raw material and stays hidden while CheckBox1 is
        // ticked.
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        // Unticking the box waits for the next change of the text.
        f.CheckBox1->setChecked(false);
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        // The changed text runs the search again, now with the box unticked, and "MOL" matches
        // both names.
        f.Edit1->setText(QStringLiteral("MOL"));
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        // Row 0 has to be MOLA, since the checks below read the fiscal stock of that product.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        f.AlterarEstoque1Click();
        // One text for each way of being unreadable: not a number, below zero, and four decimals
        // where three are the limit. The fiscal stock must still be 9 after each of them.
        for (const char *ilegivel : {"abc", "-1", "1,2345"}) {
            f.edtRegulador->setText(QLatin1String(ilegivel));
            f.Button1Click();
            QCOMPARE(dialogs.last(),
                     QStringLiteral("A quantidade digitada em \"Regulador\" não é válida: informe uma quantidade de"
                                    " 0,000 a 999.999.999.999,999, com até 3 casas decimais (ex.: 1,250)."));
            QCOMPARE(valor(QStringLiteral("quota"), p), 9.0);
        }
        f.edtRegulador->setText(QStringLiteral("12,5"));
        f.Button1Click();
        QCOMPARE(valor(QStringLiteral("quota"), p), 12.5);

        TfrmRelacaoConferenciaEstoque conf;
        // The conference lists both products, the raw material included. MOLA CRUA has stock 1 and
        // fiscal stock 1, so the difference filter drops it and leaves MOLA.
        QCOMPARE(conf.DBGrid1->quantidade(), 2);
        conf.rbComDiferenca->setChecked(true);
        QCOMPARE(conf.DBGrid1->quantidade(), 1);
        QCOMPARE(conf.total(), 15.0);   // (12,5 - 5) * 2
    }

    // The fiscal inventory book: a date with no rows lists nothing and
    // refuses to print; editing is refused with "Atual"; a row is corrected.
    void livroInventario()
    {
        RecordingDialogs dialogs;
        const int p = produto(QStringLiteral("PORCA"), 5, 9);
        TfrmRelInventarioFiscal f;
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        // An answer is queued for the print, but with an empty grid the last message has to be the
        // refusal.
        dialogs.answers = {false};
        f.btnImprimirClick();
        QCOMPARE(dialogs.last(), QStringLiteral("Não há registros a serem relacionados."));
        // The row takes its date from the screen's own date field, so the search that follows
        // finds it. Its quota of 3 differs from the product's 9, which keeps the dated position
        // distinct from the current stock.
        Db::exec(QStringLiteral("INSERT INTO estoque (codprod, dtestoque, qt, quota, custocont) VALUES (?, ?, 5, 3, 2)"),
                 {p, f.dt->date()});
        f.btnPesquisarClick();
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        f.EditarProduto1Click();
        f.edtEstoque->setText(QStringLiteral("4"));
        f.edtCusto->setText(QStringLiteral("2,5"));
        f.Button1Click();
        // The corrected row is worth 4 x 2.5 = 10, both in the table and in the label, which shows
        // three decimals.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT quota * custocont FROM estoque WHERE codprod = ?"), {p}).toDouble(), 10.0);
        QVERIFY(f.lblValor->text().endsWith(QStringLiteral("10,000")));
        // The matrix print: a long description stops a column before the
        // quantity under "Estoque"; the closing rule is the page's dashed line.
        const int longo = produto(QStringLiteral("PARAFUSO SEXTAVADO DE ACO INOX COM ROSCA FINA"), 1, 1);
        Db::exec(QStringLiteral("INSERT INTO estoque (codprod, dtestoque, qt, quota, custocont) VALUES (?, ?, 1, 3, 2)"),
                 {longo, f.dt->date()});
        impressos.clear();
        dialogs.answers = {true};
        // Answered with true, the print goes through TextPrinter and is captured in impressos.
        f.btnImprimirClick();
        QCOMPARE(impressos.size(), 1);
        const QStringList linhas = impressos.first().plainText().split(QLatin1Char('\n'));
        const auto linha = std::find_if(linhas.cbegin(), linhas.cend(),
                                        [](const QString &l) { return l.contains(QStringLiteral("PARAFUSO SEXTAVADO")); });
        QVERIFY(linha != linhas.cend());
        // Positions count from 0: the description must have ended by index 42, 43 is the blank
        // between columns, and 44 to 53 hold the quantity. The value there is the dated quota,
        // 3,000. The ten characters after it stay empty.
        QCOMPARE(linha->mid(43, 1), QStringLiteral(" "));
        QCOMPARE(linha->mid(44, 10).trimmed(), QStringLiteral("3,000"));
        QVERIFY(linha->mid(54, 10).trimmed().isEmpty());
        // Compares whole lines, so only lines made of exactly 96 dashes count, and the page must
        // have two.
        QCOMPARE(linhas.count(QString(96, QLatin1Char('-'))), 2);
        // Both rows of the long product go, from the dated table and from cadprod, because the
        // next steps expect one row in each view.
        Db::exec(QStringLiteral("DELETE FROM estoque WHERE codprod = ?"), {longo});
        Db::exec(QStringLiteral("DELETE FROM cadprod WHERE codprod = ?"), {longo});
        f.btnPesquisarClick();
        // Ticked, the book lists the current stock instead of the dated rows, and PORCA is the one
        // product left.
        f.CheckBox1->setChecked(true);
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        dialogs.clear();
        // Deleting has no effect in the current stock view: no dialog appears and the dated row is
        // still in estoque.
        f.ExcluirItem1Click();
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM estoque")).toInt(), 1);
        // A position date in the future is refused before any question.
        f.CheckBox1->setChecked(false);
        // Three days ahead is in the future whatever day the test runs. The dialogs were cleared
        // above, so a count of one shows that the refusal was the only message.
        f.dt->setDate(QDate::currentDate().addDays(3));
        f.btnRecalcularClick();
        QCOMPARE(dialogs.last(), QStringLiteral("A data do inventário não pode ser posterior à data de hoje."));
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // The book's total is the sum of its rows as they show (each at its
    // three decimals): rows of 1,000, 0,001, 0,111, 0,000 (0,999 x 0,0005)
    // and 0,001 add up to 1,113, on the screen and on both prints, for a
    // dated position and for the current stock alike.
    void livroInventarioSomaAsLinhas_data()
    {
        // One column chooses the source, so the same rows and totals are checked against estoque
        // and against cadprod.
        QTest::addColumn<bool>("atual");
        QTest::newRow("posição do dia") << false;
        QTest::newRow("estoque atual") << true;
    }
    void livroInventarioSomaAsLinhas()
    {
        QFETCH(bool, atual);
        RecordingDialogs dialogs;
        const QList<QPair<double, double>> linhas = {{1, 1}, {1, 0.001}, {0.111, 1}, {0.999, 0.0005}, {1, 0.001}};
        // The same quantity and cost are written to both sources, cadprod and today's estoque
        // rows, so the expected total does not depend on the data row. custocont needs its own
        // update because produto fixes it at 2.
        for (int i = 0; i < linhas.size(); ++i) {
            const int p = produto(QStringLiteral("PECA %1").arg(i), 0, linhas.at(i).first);
            Db::exec(QStringLiteral("UPDATE cadprod SET custocont = ? WHERE codprod = ?"), {linhas.at(i).second, p});
            Db::exec(QStringLiteral("INSERT INTO estoque (codprod, dtestoque, qt, quota, custocont) VALUES (?, CURRENT_DATE, 0, ?, ?)"),
                     {p, linhas.at(i).first, linhas.at(i).second});
        }
        // Created after the inserts, so the screen finds the rows when it first loads.
        TfrmRelInventarioFiscal f;
        f.CheckBox1->setChecked(atual);
        QCOMPARE(f.DBGrid1->quantidade(), 5);
        QVERIFY2(f.lblValor->text().endsWith(QStringLiteral(" 1,113")), qPrintable(f.lblValor->text()));
        // The rows as the print writes them, and the total under them.
        impressos.clear();
        dialogs.answers = {true};
        f.btnImprimirClick();
        QCOMPARE(impressos.size(), 1);
        // Rebuilds the printed lines from the separate writes. The pieces of an entry are split by
        // "|": the first is the line, the second the column, and the text runs from the fourth to
        // the end, so a "|" inside it would survive. QMap keeps its keys sorted, so the texts of a
        // line come out from left to right whatever order they were written in.
        QMap<int, QMap<int, QString>> porLinha;
        for (const QString &e : impressos.first().writtenTexts().value(0))
            porLinha[e.section(QLatin1Char('|'), 0, 0).toInt()][e.section(QLatin1Char('|'), 1, 1).toInt()] =
                e.section(QLatin1Char('|'), 3);
        qint64 milesimos = 0;
        QString total;
        // In a product line the second text is the description and the last one the value; in the
        // total line the caption comes first. value(1) gives an empty string on lines with a
        // single text, so those are skipped. Adding whole thousandths avoids the drift of summing
        // doubles: 1000 + 1 + 111 + 0 + 1 = 1113.
        for (const QMap<int, QString> &escritas : std::as_const(porLinha)) {
            const QStringList textos = escritas.values();
            if (textos.value(1).startsWith(QStringLiteral("PECA ")))
                milesimos += qRound64(ParseValor(textos.last()) * 1000);
            if (textos.first() == QLatin1String("Total do Inventario:"))
                total = textos.last();
        }
        QCOMPARE(milesimos, Q_INT64_C(1113));
        QCOMPARE(total, QStringLiteral("1,113"));
        // The graphic report is the second print and has to show the same total as the matrix
        // page.
        QVERIFY(f.Relatorio().pageTexts().value(0).contains(QStringLiteral("Valor Inventário: 1,113")));
    }

    // A count's total difference is the sum of its lines as they show:
    // lines worth 0,004 each show 0,00, and so does their total.
    void totalDaContagemSomaAsLinhas()
    {
        // The count is written straight to the tables, as a cost of 0.004 is what makes rounding
        // visible. Summed before rounding, the two lines would give 0.008 and show 0,01; rounded
        // line by line they give 0,00.
        const int c = Db::exec(QStringLiteral("INSERT INTO inventario (dtinvent) VALUES (CURRENT_DATE)")).lastInsertId().toInt();
        for (int i = 0; i < 2; ++i) {
            const int p = produto(QStringLiteral("GRAMPO %1").arg(i), 0, 0);
            Db::exec(QStringLiteral("INSERT INTO inventarioitens (codinvent, codprod, qt, qtantestoque, custocont, codfunccont)"
                                    " VALUES (?, ?, 1, 0, 0.004, ?)"),
                     {c, p, contador});
        }
        TfrmRelacaoContagem f(Tipo::Fiscal, c);
        QCOMPARE(f.DBGrid3->quantidade(), 2);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("Total da Diferença: 0,00"));
        QCOMPARE(Contagem::TotalDiferenca(Tipo::Fiscal, c, Contagem::Filtro::Todos).toDouble(), 0.0);
        // Under the positive filter the total is null, not zero, although the raw value of both
        // lines is 0.004.
        QVERIFY(Contagem::TotalDiferenca(Tipo::Fiscal, c, Contagem::Filtro::Positivos).isNull());
    }

    // The rebuild runs on its own connection beside the screen; offered the
    // backup first, choosing it opens the backup screen and rebuilds nothing.
    void recalculoPelaTela()
    {
        RecordingDialogs dialogs;
        QStringList abertas;
        // Collects the names of screens asked for but not registered in this program, which is how
        // the test sees that the backup screen was requested. The lambda refers to the local list,
        // and the hook is cleared at the end of the test while that list still exists.
        ScreenRegistry::setMissingScreenHook([&](const QString &c) { abertas << c; });
        const int p = produto(QStringLiteral("PINO"), 10, 3);
        const int n = Db::exec(QStringLiteral("INSERT INTO nfentradas (tipo, dtentrada, dtatualizacao)"
                                              " VALUES ('AB', CURRENT_DATE, CURRENT_DATE)"))
                          .lastInsertId()
                          .toInt();
        // Two identical lines of 6 on one note. The rebuild must add both, giving 12; treating
        // them as duplicates would give 6.
        Db::exec(QStringLiteral("INSERT INTO nfentradasitens (numtransent, codprod, qtent, prcompra) VALUES (?, ?, 6, 1), (?, ?, 6, 1)"),
                 {n, p, n, p});
        TfrmRecalculaProd f;
        dialogs.answers = {true, true};   // recalculate; make a backup first
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(abertas, QStringList{QStringLiteral("TfrmBackup")});
        // With the backup chosen the stock keeps its stored 10. Only the second run, with the
        // backup declined, replaces it with the 12 from the entries.
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), 10.0);
        dialogs.answers = {true, false};
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.last(), QStringLiteral("Estoque Recalculados com sucesso"));
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), 12.0);
        QVERIFY(f.Button1->isEnabled());

        // The statement of the period: two identical lines of one note show
        // both; a cancelled invoice does not show; exits are negative.
        const int fornec = Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor) VALUES ('FORNECEDOR')")).lastInsertId().toInt();
        Db::exec(QStringLiteral("UPDATE nfentradas SET codfornec = ?, numnota = 55 WHERE numtransent = ?"), {fornec, n});
        const int cli = Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente) VALUES ('CLIENTE')")).lastInsertId().toInt();
        // The first pass binds a null date, an invoice in force, and the second binds today, a
        // cancelled one. Both carry number 9 and the same quantity, so only dtcancel tells them
        // apart.
        for (const QVariant &cancel : {QVariant(QMetaType(QMetaType::QDate)), QVariant(QDate::currentDate())}) {
            const int s = Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, codcli, tipo, EntSai, serie, dtcancel, dtemissao)"
                                                  " VALUES (9, ?, 'A', 'SAIDA', '1', ?, CURRENT_DATE)"),
                                   {cli, cancel})
                              .lastInsertId()
                              .toInt();
            Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, qtsaida, prvenda) VALUES (?, 9, ?, 2, 5)"),
                     {s, p});
        }
        TfrmExtratoProd e;
        // Two entry lines and one exit make three; a fourth row would mean that the cancelled
        // invoice got in.
        QCOMPARE(e.DBGrid1->quantidade(), 3);
        QStringList qt;
        for (const QSqlRecord &r : e.DBGrid1->modelo()->registros())
            qt << QString::number(r.value(QStringLiteral("qtde")).toDouble());
        // Sorted as text so the check does not depend on the grid's order; "-" sorts before the
        // digits, so -2 comes first.
        qt.sort();
        QCOMPARE(qt, (QStringList{QStringLiteral("-2"), QStringLiteral("6"), QStringLiteral("6")}));
        ScreenRegistry::setMissingScreenHook(nullptr);
    }

    // The newer withdrawal screen: choosing a product enables "Inserir",
    // which is disabled again after the withdrawal.
    void retirada()
    {
        RecordingDialogs dialogs;
        const int p = produto(QStringLiteral("CHAPA"), 10, 0, QStringLiteral("S"));
        TfrmRetiradaAvulsa f(true);
        QVERIFY(!f.btnInserir->isEnabled());
        // The raw material is listed as soon as the screen opens. Making its row current comes
        // before the double click handler, which takes the product from the grid.
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        f.DBGrid1DblClick();
        QVERIFY(f.btnInserir->isEnabled());
        QCOMPARE(f.edtDescricao->text(), QStringLiteral("CHAPA"));
        f.edtQt->setText(QStringLiteral("2,5"));
        QTest::mouseClick(f.btnInserir, Qt::LeftButton);
        // 10 - 2.5 = 7.5, which also shows that the decimal comma was read.
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), 7.5);
        QVERIFY(!f.btnInserir->isEnabled());
        // Damage with a short observation: refused before the question.
        f.DBGrid1DblClick();
        f.CheckBox2->setChecked(true);
        f.Memo1->setPlainText(QStringLiteral("curta"));
        dialogs.clear();
        QTest::mouseClick(f.btnInserir, Qt::LeftButton);
        QCOMPARE(dialogs.last(), QStringLiteral("Informe uma observação de pelo menos 15 caracteres."));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), 7.5);
    }

    // The damage's observation is counted in characters (an emoji is one)
    // and stored without its accents: one past the column's 200 characters
    // is refused naming "Observação", though the stored text is not the
    // typed one, and nothing moves.
    void observacaoDaAvaria_data()
    {
        QTest::addColumn<QString>("observacao");
        QTest::addColumn<QString>("recusa");   // empty: stored
        // One character outside the basic plane, which a QString stores as two units. The
        // 14-character text therefore has size() 15, so a minimum checked with size() would
        // wrongly let it through.
        const QString e = QStringLiteral("\U0001F528");
        QTest::newRow("14 characters, an emoji among them") << QStringLiteral("caiu e quebro") + e
                                                         << "Informe uma observação de pelo menos 15 caracteres.";
        QTest::newRow("15 characters, an emoji among them") << QStringLiteral("caiu e quebrou") + e << "";
        // 0xE3 is an "a" with a tilde. The limit holds for the typed characters, so 200 of them
        // pass and 201 are refused, even though the stored text has plain letters.
        QTest::newRow("200 accented characters") << QString(200, QChar(0xE3)) << "";
        QTest::newRow("201 accented characters") << QString(201, QChar(0xE3))
                                                 << "O campo Observação aceita no máximo 200 caracteres (foram digitados"
                                                    " 201).";
    }
    void observacaoDaAvaria()
    {
        QFETCH(QString, observacao);
        QFETCH(QString, recusa);
        RecordingDialogs dialogs;
        Db::exec(QStringLiteral("UPDATE cadparametos SET codcli_empresa = 1"));
        const int p = produto(QStringLiteral("CHAPA"), 10, 0, QStringLiteral("S"));
        TfrmRetiradaAvulsa f(true);
        UiTest::show(&f);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        f.DBGrid1DblClick();
        f.CheckBox2->setChecked(true);
        f.Memo1->setPlainText(observacao);
        QString recusada;
        // The handler is called directly, not through a mouse click, because Qt does not support
        // exceptions passing through its signal and event delivery. A refusal can arrive in two
        // ways, as a Db::Error or as a warning box, and both end up in recusada.
        try {
            f.btnInserirClick();
        } catch (const Db::Error &erro) {
            recusada = erro.message();   // the program's error box says it
        }
        // Only a warning counts as a refusal, so a question or a notice shown on the way to a
        // successful withdrawal is not mistaken for one.
        if (recusada.isEmpty() && !dialogs.shown.isEmpty() && dialogs.shown.last().kind == Dialogs::Kind::Warning)
            recusada = dialogs.last();
        // An empty recusa demands that nothing was refused; otherwise the message must begin with
        // the expected text. On failure the actual message is printed.
        QVERIFY2(recusa.isEmpty() ? recusada.isEmpty() : recusada.startsWith(recusa), qPrintable(recusada));
        if (recusa.isEmpty()) {
            // The quantity field is left untouched and the withdrawal takes 1 unit, from 10 to 9.
            QCOMPARE(valor(QStringLiteral("qtestoque"), p), 9.0);
            QCOMPARE(Db::scalar(QStringLiteral("SELECT motivo FROM extratomp WHERE codmateria = ?"), {p}).toString(),
                     RemoveAcentos(observacao));
        } else {
            // A refusal must leave both sides untouched: the stock at 10 and no row in extratomp.
            QCOMPARE(valor(QStringLiteral("qtestoque"), p), 10.0);
            QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratomp")).toInt(), 0);
        }
    }
};

// Supplies main with a QApplication, which the widgets need. The class with Q_OBJECT lives in this
// .cpp, so its generated moc code has to be included after it.
QTEST_MAIN(TstTelasContagem)
#include "tst_telascontagem.moc"
