/*
 * Drives two search dialogs, one for suppliers and one for sections, with simulated keys and
 * clicks, and checks the lookup that tells whether a product is still used by document lines. Rows
 * are inserted through Db, a dialog gets its callback before it is shown, and the grid is then
 * read back by column name to check both filter and order. The chosen code comes back through the
 * callback and chosenCode(). The tests share one schema, which is created once, while the tables
 * are emptied before each test, so no test may count on rows left by another.
 */
#include "masterdata/produtoregras.h"
#include "masterdata/telaspesqprod.h"
#include "masterdata/tfrmpesquisadepartamento.h"
#include "masterdata/tfrmpesquisafornecprodut.h"
#include "platform/db.h"
#include "shell/screenregistry.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_pesqprod");

// Returns the key of the new row. LAST_INSERT_ID() is kept per connection, so both statements must
// use the same one, with no other insert between them.
QVariant novoFornecedor(const QString &nome, const QString &fantasia)
{
    Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor, fantasia) VALUES (?, ?)"), {nome, fantasia});
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));
}

QVariant novoDepartamento(const QString &nome)
{
    Db::exec(QStringLiteral("INSERT INTO caddepartamento (departamento) VALUES (?)"), {nome});
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));
}

// The caller picks the code here, so tests can expect literal codes. An invalid QVariant as
// coddepto gives a section with no department.
void novaSecao(int codigo, const QString &nome, const QVariant &coddepto)
{
    Db::exec(QStringLiteral("INSERT INTO cadsecao (codsecao, secao, coddepto) VALUES (?, ?, ?)"),
             {codigo, nome, coddepto});
}

// Keeps the grid's row order, so comparing the result checks sorting as well as filtering.
QStringList coluna(const SearchDialog &d, const QString &nome)
{
    QStringList r;
    for (int i = 0; i < d.list()->rowCount(); ++i)
        r << d.list()->valueAt(i, nome).toString();
    return r;
}

// Puts the grid on the row with this code; false when it is not listed.
bool vaiParaCodigo(SearchDialog &d, const QVariant &codigo)
{
    for (int i = 0; i < d.list()->rowCount(); ++i)
        if (d.list()->keyAt(i).toLongLong() == codigo.toLongLong()) {
            // Takes the row number from the list and applies it to the view, which works only
            // while the grid shows that same model without a proxy in between.
            d.DBGrid1->setCurrentIndex(d.list()->model->index(i, 0));
            return true;
        }
    return false;
}

// Entries without data are skipped because an invalid QVariant converts to 0 and would match a
// code of 0. Returns -1 when the department is not listed.
int indiceDoDepartamento(const QComboBox *c, const QVariant &codigo)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemData(i).isValid() && c->itemData(i).toInt() == codigo.toInt())
            return i;
    return -1;
}

} // namespace

class TstPesqProd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls this before each test function and again before each data row, so
    // produtoEmUso() starts from empty tables all three times.
    void init();

    void fornecedorFiltraEDevolveCodigo();
    void fornecedorSairNaoEscolhe();
    void secaoFiltraEDevolveCodigo();
    void secaoPorDepartamento();

    // Qt Test pairs this with produtoEmUso() by the _data suffix; renaming one without the other
    // breaks the link.
    void produtoEmUso_data();
    void produtoEmUso();
    void produtoEmUsoSegueAOrdemDosDocumentos();
    void produtoLivre();

    void telasRegistradas();
};

void TstPesqProd::initTestCase()
{
    TestDb::createFresh(kSchema);
}

void TstPesqProd::init()
{
    // Sections go before the departments they point to, and document lines before products, an
    // order that also holds where foreign keys are enforced. A table name cannot be a bound value,
    // so it is put into the text from this fixed list.
    for (const char *t :
         {"cadfornec", "cadsecao", "caddepartamento", "pedidoitens", "nfsaidasitens", "nfentradasitens", "cadprod"})
        Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

void TstPesqProd::fornecedorFiltraEDevolveCodigo()
{
    novoFornecedor(QStringLiteral("OURO FINO LTDA"), QStringLiteral("OURO FINO"));
    const QVariant joias = novoFornecedor(QStringLiteral("JOIAS BRASIL"), QStringLiteral("JB"));
    novoFornecedor(QStringLiteral("JOALHERIA RIO"), QStringLiteral("RIO"));
    // The name holds a quote and an SQL comment mark, so a filter pasted into the statement as
    // text would change the query instead of finding this row.
    novoFornecedor(QStringLiteral("JOIAS' OR 1=1 --"), QString());

    TfrmPesquisaFornecProdut p;
    QVariant recebido;
    // Counting the calls lets the test tell Enter in the edit, which must report nothing, from
    // Enter in the grid, which must report exactly once.
    int chamadas = 0;
    p.setCallback([&](const QVariant &c) {
        recebido = c;
        ++chamadas;
    });
    UiTest::show(&p);
    QCOMPARE(p.windowTitle(), QStringLiteral("Pesquisa Fornecedores"));
    QCOMPARE(p.lblPesquisa->text(), QStringLiteral("Digite o nome do fornecedor:"));
    QCOMPARE(p.list()->model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Fornecedor:"));
    QCOMPARE(p.list()->model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Fantasia:"));
    QVERIFY(p.findChild<QLineEdit *>(QStringLiteral("MaskEdit2")) == p.MaskEdit2);

    // Empty filter: every supplier, by name.
    QCOMPARE(coluna(p, QStringLiteral("fornecedor")),
             (QStringList{"JOALHERIA RIO", "JOIAS BRASIL", "JOIAS' OR 1=1 --", "OURO FINO LTDA"}));

    // Typed in lower case, searched in capitals, as a prefix.
    QTest::keyClicks(p.MaskEdit2, QStringLiteral("jo"));
    QCOMPARE(p.MaskEdit2->text(), QStringLiteral("JO"));
    QCOMPARE(p.list()->rowCount(), 3);
    // keyClicks() adds to the text already there, so the filter is now JOIAS and JOALHERIA RIO
    // drops out.
    QTest::keyClicks(p.MaskEdit2, QStringLiteral("ias"));
    QCOMPARE(coluna(p, QStringLiteral("fornecedor")), (QStringList{"JOIAS BRASIL", "JOIAS' OR 1=1 --"}));
    // A quote in the text is searched for, never run.
    QTest::keyClicks(p.MaskEdit2, QStringLiteral("' or"));
    QCOMPARE(coluna(p, QStringLiteral("fornecedor")), QStringList{"JOIAS' OR 1=1 --"});
    // Not the middle of a name.
    UiTest::type(p.MaskEdit2, QStringLiteral("fino"));
    QCOMPARE(p.list()->rowCount(), 0);

    // One row can match only if type() replaces the earlier text. JOIAS B fits JOIAS BRASIL but
    // not the name with a quote after JOIAS.
    UiTest::type(p.MaskEdit2, QStringLiteral("joias b"));
    QCOMPARE(p.list()->rowCount(), 1);
    // Enter in the edit goes to the grid; Enter there chooses.
    QTest::keyClick(p.MaskEdit2, Qt::Key_Return);
    QVERIFY(p.DBGrid1->hasFocus());
    QCOMPARE(chamadas, 0);
    QTest::keyClick(p.DBGrid1, Qt::Key_Return);
    QCOMPARE(chamadas, 1);
    QCOMPARE(recebido.toLongLong(), joias.toLongLong());
    QVERIFY(!p.isVisible());
}

void TstPesqProd::fornecedorSairNaoEscolhe()
{
    novoFornecedor(QStringLiteral("OURO FINO LTDA"), QStringLiteral("OURO FINO"));
    TfrmPesquisaFornecProdut p;
    bool chamado = false;
    p.setCallback([&](const QVariant &) { chamado = true; });
    UiTest::show(&p);
    // One supplier is listed, so there is a row that leaving could wrongly report.
    QCOMPARE(p.list()->rowCount(), 1);
    QTest::mouseClick(p.SpeedButton3, Qt::LeftButton);
    QVERIFY(!p.isVisible());
    QVERIFY(!chamado);
    QVERIFY(!p.chosenCode().isValid());
}

void TstPesqProd::secaoFiltraEDevolveCodigo()
{
    const QVariant ouro = novoDepartamento(QStringLiteral("OURO"));
    const QVariant prata = novoDepartamento(QStringLiteral("PRATA"));
    novaSecao(1, QStringLiteral("CORRENTES"), ouro);
    novaSecao(2, QStringLiteral("ANEIS"), ouro);
    novaSecao(3, QStringLiteral("ANEIS DE PRATA"), prata);
    novaSecao(4, QStringLiteral("BRINCOS"), prata);

    TfrmPesquisaDepartamento p;
    QVariant recebido;
    p.setCallback([&](const QVariant &c) { recebido = c; });
    UiTest::show(&p);
    QCOMPARE(p.windowTitle(), QStringLiteral("Pesquisa de Seções"));
    QCOMPARE(p.lblPesquisa->text(), QStringLiteral("Digite o nome da Grupo"));
    QCOMPARE(p.list()->model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Grupo"));

    // Empty filter: every section, by name.
    QCOMPARE(coluna(p, QStringLiteral("secao")), (QStringList{"ANEIS", "ANEIS DE PRATA", "BRINCOS", "CORRENTES"}));

    QTest::keyClicks(p.edtDepartamentoPesquisa, QStringLiteral("an"));
    QCOMPARE(coluna(p, QStringLiteral("secao")), (QStringList{"ANEIS", "ANEIS DE PRATA"}));
    // Code 2 is listed first, so moving to code 3 shows that Enter takes the current row and not
    // simply the top one.
    QVERIFY(vaiParaCodigo(p, 3));
    QTest::keyClick(p.DBGrid1, Qt::Key_Return);
    QCOMPARE(recebido.toInt(), 3);
    QCOMPARE(p.chosenCode().toInt(), 3);
    QVERIFY(!p.isVisible());
}

void TstPesqProd::secaoPorDepartamento()
{
    // PRATA is inserted before OURO so that insertion order differs from name order; otherwise the
    // check on the combo's sorting would prove nothing.
    const QVariant prata = novoDepartamento(QStringLiteral("PRATA"));
    const QVariant ouro = novoDepartamento(QStringLiteral("OURO"));
    novaSecao(1, QStringLiteral("CORRENTES"), ouro);
    novaSecao(2, QStringLiteral("ANEIS"), ouro);
    novaSecao(3, QStringLiteral("ANEIS DE PRATA"), prata);
    novaSecao(4, QStringLiteral("BRINCOS"), prata);
    // Having no department, this section counts among the five rows of the empty choice but
    // appears under neither OURO nor PRATA.
    novaSecao(5, QStringLiteral("AVULSOS"), QVariant());

    TfrmPesquisaDepartamento p;
    QVariant recebido;
    p.setCallback([&](const QVariant &c) { recebido = c; });
    UiTest::show(&p);
    QCOMPARE(p.list()->rowCount(), 5);

    // The departments by name, after the empty choice (every department).
    QComboBox *c = p.DBLookupComboBox1;
    QCOMPARE(c->count(), 3);
    QCOMPARE(c->itemText(1), QStringLiteral("OURO"));
    QCOMPARE(c->itemText(2), QStringLiteral("PRATA"));

    // Choosing a department lists only its sections.
    UiTest::foca(c);
    // The key changes the combo without opening its list, so the grid must follow keyboard changes
    // too.
    QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(c->currentIndex(), 1);
    QCOMPARE(coluna(p, QStringLiteral("secao")), (QStringList{"ANEIS", "CORRENTES"}));
    QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(p.departamento().toInt(), prata.toInt());
    QCOMPARE(coluna(p, QStringLiteral("secao")), (QStringList{"ANEIS DE PRATA", "BRINCOS"}));

    // Typing keeps the department shown in the list as a condition.
    QTest::keyClicks(p.edtDepartamentoPesquisa, QStringLiteral("an"));
    QCOMPARE(coluna(p, QStringLiteral("secao")), QStringList{"ANEIS DE PRATA"});

    // Back to the empty choice: every department again.
    QTest::keyClick(c, Qt::Key_Home);
    QCOMPARE(c->currentIndex(), 0);
    // The typed AN still applies, so two rows return and not all five.
    QCOMPARE(coluna(p, QStringLiteral("secao")), (QStringList{"ANEIS", "ANEIS DE PRATA"}));

    const int iOuro = indiceDoDepartamento(c, ouro);
    // Rules out both -1, not found, and 0, the empty choice.
    QVERIFY(iOuro > 0);
    c->setCurrentIndex(iOuro);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // handler is called directly.
    p.DBLookupComboBox1CloseUp();
    QCOMPARE(coluna(p, QStringLiteral("secao")), QStringList{"ANEIS"});
    QVERIFY(vaiParaCodigo(p, 2));
    // A double click on the row chooses it.
    const QPoint ponto = p.DBGrid1->visualRect(p.DBGrid1->currentIndex()).center();
    // Item views emit doubleClicked() only for the item that was last pressed, so a plain click at
    // the same point comes first. Both go to the viewport, whose coordinates visualRect() uses.
    QTest::mouseClick(p.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(p.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
    QCOMPARE(recebido.toInt(), 2);
}

void TstPesqProd::produtoEmUso_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("pedido") << "pedidoitens"
                            << "Não será possível excluir este produto por conta de ele estar presente em algum "
                               "pedido.";
    QTest::newRow("nota de saída") << "nfsaidasitens"
                                   << "Não será possível excluir este produto por conta de ele estar presente em "
                                      "alguma nota fiscal de saída.";
    QTest::newRow("nota de entrada") << "nfentradasitens"
                                     << "Não será possível excluir este produto por conta de ele estar presente em "
                                        "alguma nota fiscal de entrada.";
}

void TstPesqProd::produtoEmUso()
{
    QFETCH(QString, tabela);
    QFETCH(QString, mensagem);
    // Table name from the fixed rows above.
    Db::exec(QStringLiteral("INSERT INTO %1 (codprod) VALUES (?)").arg(tabela), {42});

    // Starts with some text so that the comparison proves the message replaces what was there.
    QString motivo = QStringLiteral("anterior");
    QVERIFY(ProdutoEmUso(Db::main(), 42, &motivo));
    QCOMPARE(motivo, mensagem);
    // Another product is free; a line of product 42 does not hold product 4.
    QVERIFY(!ProdutoEmUso(Db::main(), 4, &motivo));
    // The variable still held the message for product 42, so a free product must clear it.
    QVERIFY(motivo.isEmpty());
    // The reason is optional: a null pointer must still give the answer.
    QVERIFY(ProdutoEmUso(Db::main(), 42, nullptr));

    // Once the line is gone the product may be deleted.
    Db::exec(QStringLiteral("DELETE FROM %1").arg(tabela));
    QVERIFY(!ProdutoEmUso(Db::main(), 42, &motivo));
}

void TstPesqProd::produtoEmUsoSegueAOrdemDosDocumentos()
{
    // Lines are inserted in the reverse of the order in which they must be reported. With entry
    // and exit notes present the exit note is named; once an order line is added, the order is
    // named, though it came last.
    Db::exec(QStringLiteral("INSERT INTO nfentradasitens (codprod) VALUES (7)"));
    Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (codprod) VALUES (7)"));
    QString motivo;
    QVERIFY(ProdutoEmUso(Db::main(), 7, &motivo));
    QVERIFY2(motivo.contains(QStringLiteral("nota fiscal de saída")), qPrintable(motivo));
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (codprod) VALUES (7)"));
    QVERIFY(ProdutoEmUso(Db::main(), 7, &motivo));
    QVERIFY2(motivo.endsWith(QStringLiteral("algum pedido.")), qPrintable(motivo));
}

void TstPesqProd::produtoLivre()
{
    // A NULL product code reads as 0 when converted to a number, yet in SQL it equals nothing, so
    // product 0 must count as free.
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (codprod) VALUES (NULL)"));
    QString motivo;
    QVERIFY(!ProdutoEmUso(Db::main(), 0, &motivo));
    QVERIFY(motivo.isEmpty());
}

void TstPesqProd::telasRegistradas()
{
    RegistraTelasPesqProd();
    QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmPesquisaFornecProdut")));
    QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmPesquisaDepartamento")));
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TstPesqProd)
#include "tst_pesqprod.moc"
