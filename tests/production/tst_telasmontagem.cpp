/*
 * Checks the screens that tie a parent product to its components, and the two registers of raw
 * materials and unfinished products. One data-driven test runs the same steps on the four assembly
 * screens, through the shared base TelaMontagem and a factory for each screen. The helpers choose
 * rows by key, type a quantity and leave the box, which is the moment the screen fixes the
 * component and the amount. Later tests cover refused quantities, the state of the insert button
 * while typing, the decimal point, the content of the lists and the defaults of new records.
 */
#include "production/estrutura.h"
#include "production/tfrmcadmateriaprima.h"
#include "production/tfrmcadprodinacabado.h"
#include "production/tfrmmontagemprodinacabado.h"
#include "production/tfrmmotagemprodutos.h"
#include "production/tfrmnovamontprodinacabados.h"
#include "production/tfrmnovamontprodutos.h"

#include "platform/db.h"
#include "shell/gradelista.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

// The four bill-of-materials screens and the two registers of the first
// generation, driven as a person does.
class TstTelasMontagem : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase();
    void init();
    // The recorder is replaced for each test, so messages and queued answers never carry over.
    void cleanup() { dialogs.reset(); }
    void montaEstrutura_data();
    void montaEstrutura();
    void quantidadeRecusada_data();
    void quantidadeRecusada();
    void inserirAoDigitarAQuantidade();
    void primeiraGeracaoAceitaPontoDecimal();
    void listasSoOferecemOTipoCerto();
    void novaMateriaPrima();
    void novoProdutoInacabado();
};

using Fabrica = std::function<TelaMontagem *()>;
// Lets a factory be stored in a QVariant, which the data columns of Qt Test rely on. It has to
// stay at file scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Fabrica)

namespace {

// Returns the key the database generated, so tests do not depend on fixed codes.
int insere(const QString &sql, const QVariantList &v) { return Db::exec(sql, v).lastInsertId().toInt(); }

// Chooses the grid row whose key is `codigo` and double-clicks it.
void escolhe(SearchList *l, int codigo)
{
    // The row is found by key because its position depends on the order and filter of the list. A
    // single click then makes it current; a caller that needs a double click sends that itself.
    for (int i = 0; i < l->rowCount(); ++i) {
        if (l->keyAt(i).toInt() == codigo) {
            const QRect r = l->DBGrid1->visualRect(l->DBGrid1->model()->index(i, 1));
            QTest::mouseClick(l->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
            return;
        }
    }
    // QFAIL marks the test as failed but returns only from this helper, so the calling test goes
    // on to its next line.
    QFAIL("linha não encontrada");
}

// The parent chosen from "Lista de Produtos", the component picked, the
// quantity typed and the edit left.
void digita(TelaMontagem *t, const QString &paiPrefixo, int pai, int componente, const QString &qt)
{
    t->PageControl1->setCurrentWidget(t->tabLista);
    UiTest::type(t->edtPesquisa, paiPrefixo);
    escolhe(t->listaPais, pai);
    // The click in escolhe() made the parent current, so its index gives the place for the double
    // click that opens the assembly tab.
    const QModelIndex i = t->listaPais->DBGrid1->currentIndex();
    QTest::mouseDClick(t->listaPais->DBGrid1->viewport(), Qt::LeftButton, {},
                       t->listaPais->DBGrid1->visualRect(i).center());
    QCOMPARE(t->PageControl1->currentWidget(), t->tabMontagem);
    escolhe(t->listaComponentes, componente);
    UiTest::type(t->edtQt, qt);
    // Moving the focus away makes the screen read the quantity and remember the component current
    // at that moment.
    UiTest::foca(t->edtPesqComponente);   // leaves the quantity
}

} // namespace

void TstTelasMontagem::initTestCase()
{
    // Set before any screen is built, since the default locale applies to QLocale objects created
    // afterwards. Quantities in these tests are mostly typed with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestDb::createFresh(QStringLiteral("tst_telasmontagem"));
    // novaMateriaPrima expects this code and name in the row it saves.
    Session::CodUsuario = QStringLiteral("4");
    Session::NomeUsuario = QStringLiteral("FABRICA");
}

void TstTelasMontagem::init()
{
    dialogs = std::make_unique<RecordingDialogs>();
    // Structure lines are removed before the registers they point to. The tables of both
    // generations are emptied, since the tests use both.
    for (const char *t : {"cadmaterial", "cadmaterialprodi", "cadmateriaprima", "cadprodinacabado", "cadprod"})
        Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

// A row gives the screen to build, the table it writes to, the quantity typed and the number
// expected in the database. The factory returns a new object that the test must own.
void TstTelasMontagem::montaEstrutura_data()
{
    QTest::addColumn<Fabrica>("fabrica");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<double>("gravada");
    QTest::newRow("produto final, atual") << Fabrica([] { return new TfrmNovaMontProdutos; })
                                          << QStringLiteral("cadmaterial") << QStringLiteral("0,5") << 0.5;
    // An empty quantity is accepted and stored as 1.
    QTest::newRow("produto inacabado, atual") << Fabrica([] { return new TfrmNovaMontProdInacabados; })
                                              << QStringLiteral("cadmaterialprodi") << QString() << 1.0;
    QTest::newRow("produto final, primeira") << Fabrica([] { return new TfrmMotagemProdutos; })
                                             << QStringLiteral("cadmaterial") << QStringLiteral("3") << 3.0;
    QTest::newRow("produto inacabado, primeira") << Fabrica([] { return new TfrmMontagemProdInacabado; })
                                                 << QStringLiteral("cadmaterialprodi") << QStringLiteral("2,25")
                                                 << 2.25;
}

// Insert, the duplicate refused, a change of candidate after the quantity
// ignored, and a line removed.
void TstTelasMontagem::montaEstrutura()
{
    QFETCH(Fabrica, fabrica);
    QFETCH(QString, tabela);
    QFETCH(QString, qt);
    QFETCH(double, gravada);
    // This first instance serves only to tell the generation and the level, which decide where the
    // test rows must be inserted. It is replaced once they exist.
    std::unique_ptr<TelaMontagem> t(fabrica());
    const bool atual = t->geracao() == Geracao::Atual;
    const bool final = t->nivel() == Nivel::ProdutoFinal;
    // Inserts a parent or a component in the register that the screen under test reads, and
    // returns its key. The parent of a final product is a cadprod row of type N in both
    // generations.
    auto item = [&](const QString &d, bool componente) {
        if (final && !componente)
            return insere(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima) VALUES (?, 'N')"), {d});
        // True for a component of a final product and for the parent of an unfinished one. With
        // final true and componente true the item is TAMPO-like, type I; with final false and
        // componente true it is raw material, type S.
        const bool inacabado = final == componente;
        // The current generation keeps all items in cadprod and tells them apart by materiaprima;
        // the first has a separate register for each kind.
        if (atual)
            return insere(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima, und) VALUES (?, ?, 'KG')"),
                          {d, inacabado ? QStringLiteral("I") : QStringLiteral("S")});
        return insere(inacabado ? QStringLiteral("INSERT INTO cadprodinacabado (descricao) VALUES (?)")
                                : QStringLiteral("INSERT INTO cadmateriaprima (descricao) VALUES (?)"),
                      {d});
    };
    const int pai = item(QStringLiteral("MESA"), false);
    // A second parent that does not begin with the typed MESA, so the search has something to
    // leave out.
    item(QStringLiteral("MESINHA"), false);
    const int c1 = item(QStringLiteral("AAA"), true);
    const int c2 = item(QStringLiteral("BBB"), true);
    t.reset(fabrica());   // the lists read the rows at creation
    UiTest::show(t.get());

    // BBB is the component current when the quantity is left, so the line written must be BBB.
    digita(t.get(), QStringLiteral("MESA"), pai, c2, qt);
    QVERIFY(t->btnInserir->isEnabled());
    // The candidate that counts is the one current when the quantity was left.
    escolhe(t->listaComponentes, c1);
    t->btnInserir->click();
    // The insert uses up the remembered quantity and component, so another press needs a new
    // quantity first.
    QVERIFY(!t->btnInserir->isEnabled());
    QCOMPARE(dialogs->shown.size(), 0);
    const auto linha = Db::first(QStringLiteral("SELECT * FROM ") + tabela);
    QVERIFY(linha);
    // Columns are read by position because their names differ between the two tables. In both, the
    // parent, the component and the quantity must stay in positions 1, 2 and 3.
    QCOMPARE(linha->value(1).toInt(), pai);
    QCOMPARE(linha->value(2).toInt(), c2);
    QCOMPARE(linha->value(3).toDouble(), gravada);
    QCOMPARE(t->grdLinhas->quantidade(), 1);
    QCOMPARE(t->grdLinhas->modelo()->texto(0, 1), QStringLiteral("BBB"));

    // The same component again, whatever the quantity: refused.
    escolhe(t->listaComponentes, c2);
    // A quantity other than the stored one shows that the match is made on the component alone.
    UiTest::type(t->edtQt, QStringLiteral("7"));
    UiTest::foca(t->edtPesqComponente);
    t->btnInserir->click();
    QVERIFY(dialogs->contains(QStringLiteral("Esta matéria já existe no produto em questão.")));
    QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(), 1);

    // Another component goes in; then the first line is removed.
    escolhe(t->listaComponentes, c1);
    UiTest::type(t->edtQt, QStringLiteral("1"));
    UiTest::foca(t->edtPesqComponente);
    t->btnInserir->click();
    QCOMPARE(t->grdLinhas->quantidade(), 2);
    // BBB was inserted first but sits on row 1, because AAA is listed before it.
    t->grdLinhas->setCurrentIndex(t->grdLinhas->model()->index(1, 0));   // BBB
    // The removal asks first, and this answers yes.
    dialogs->answers = {true};
    t->ExcluirItem1->trigger();
    QVERIFY(dialogs->contains(QStringLiteral("Deseja excluir esse item?")));
    QCOMPARE(t->grdLinhas->quantidade(), 1);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(), 1);
}

// Pairs a typed quantity with part of the message it must raise.
void TstTelasMontagem::quantidadeRecusada_data()
{
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("mensagem");
    // What is no quantity is refused by the kit's reader naming the field;
    // a legible 0 by the screen's own rule.
    const QString ilegivel = QStringLiteral(
        "A quantidade digitada em \"Quantidade de Matéria-Prima\" não é válida: informe uma quantidade de 0,000 a"
        " 999.999.999.999,999, com até 3 casas decimais (ex.: 1,250).");
    QTest::newRow("texto") << QStringLiteral("abc") << ilegivel;
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("maior que zero");
    // A negative number is outside the range the reader accepts, which begins at 0,000, so it gets
    // the same message as plain text and not the one for zero. In 2,5001 it is the fourth decimal
    // place that is refused.
    QTest::newRow("negativa") << QStringLiteral("-2") << ilegivel;
    QTest::newRow("quatro casas") << QStringLiteral("2,5001") << ilegivel;
}

void TstTelasMontagem::quantidadeRecusada()
{
    QFETCH(QString, qt);
    QFETCH(QString, mensagem);
    const int pai = insere(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima) VALUES ('MESA', 'N')"), {});
    const int c = insere(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima) VALUES ('TAMPO', 'I')"), {});
    TfrmNovaMontProdutos t;
    UiTest::show(&t);
    digita(&t, QStringLiteral("M"), pai, c, qt);
    // On failure the last message shown is printed, which tells what the screen said instead.
    QVERIFY2(dialogs->contains(mensagem), qPrintable(dialogs->last()));
    QVERIFY(!t.btnInserir->isEnabled());
    // Called directly because click() does nothing on a disabled button. The slot itself must hold
    // back when no valid quantity is remembered.
    t.btnInserirClick();   // even if called: nothing remembered, nothing written
    QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadmaterial")).toInt(), 0);
}

// "Inserir" is enabled as soon as a valid quantity is typed, before the box
// is left, and disabled again while what is typed is no quantity.
void TstTelasMontagem::inserirAoDigitarAQuantidade()
{
    const int pai = insere(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima) VALUES ('MESA', 'N')"), {});
    const int c = insere(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima) VALUES ('TAMPO', 'I')"), {});
    TfrmNovaMontProdutos t;
    UiTest::show(&t);
    // Repeats the steps of digita() up to the quantity, because that helper leaves the box and
    // this test must stay in it.
    UiTest::type(t.edtPesquisa, QStringLiteral("M"));
    escolhe(t.listaPais, pai);
    QTest::mouseDClick(t.listaPais->DBGrid1->viewport(), Qt::LeftButton, {},
                       t.listaPais->DBGrid1->visualRect(t.listaPais->DBGrid1->currentIndex()).center());
    escolhe(t.listaComponentes, c);
    QVERIFY(!t.btnInserir->isEnabled());
    UiTest::type(t.edtQt, QStringLiteral("2,5"));
    // The focus proves that the button was enabled by the typing and not by leaving the box.
    QVERIFY(t.edtQt->hasFocus());
    QVERIFY(t.btnInserir->isEnabled());
    // Three presses remove the three characters of 2,5.
    QTest::keyClick(t.edtQt, Qt::Key_Backspace);
    QTest::keyClick(t.edtQt, Qt::Key_Backspace);
    QTest::keyClick(t.edtQt, Qt::Key_Backspace);
    QVERIFY(!t.btnInserir->isEnabled());   // empty
    QTest::keyClicks(t.edtQt, QStringLiteral("x"));
    QVERIFY(!t.btnInserir->isEnabled());   // no quantity
    // Takes out the x, so the box holds only the 3 typed next.
    QTest::keyClick(t.edtQt, Qt::Key_Backspace);
    QTest::keyClicks(t.edtQt, QStringLiteral("3"));
    QVERIFY(t.btnInserir->isEnabled());
    t.btnInserir->click();
    // The empty box and the x disabled the button without raising a message, as the box was never
    // left with them in it.
    QCOMPARE(dialogs->shown.size(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT qt FROM cadmaterial")).toDouble(), 3.0);
    QVERIFY(!t.btnInserir->isEnabled());
}

// In a first generation screen the dot is read as the decimal mark, so 2.5 is stored as two and a
// half and not as 25. Parent and component come from the separate registers of that generation.
void TstTelasMontagem::primeiraGeracaoAceitaPontoDecimal()
{
    const int pai = insere(QStringLiteral("INSERT INTO cadprodinacabado (descricao) VALUES ('TAMPO')"), {});
    const int c = insere(QStringLiteral("INSERT INTO cadmateriaprima (descricao) VALUES ('MADEIRA')"), {});
    TfrmMontagemProdInacabado t;
    UiTest::show(&t);
    digita(&t, QStringLiteral("T"), pai, c, QStringLiteral("2.5"));
    t.btnInserir->click();
    QCOMPARE(Db::scalar(QStringLiteral("SELECT qt FROM cadmaterialprodi")).toDouble(), 2.5);
}

// Two products of each type are inserted, and each list must offer a single type. The screens are
// never shown: the lists read their rows when they are created, so the products must be inserted
// first.
void TstTelasMontagem::listasSoOferecemOTipoCerto()
{
    for (const char *k : {"N", "I", "S"})
        for (int i = 0; i < 2; ++i)
            Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima) VALUES (?, ?)"),
                     {QStringLiteral("ITEM %1 %2").arg(QLatin1String(k)).arg(i), QLatin1String(k)});
    // Looks up the type of every row offered and keeps the distinct ones. Comparing with a set of
    // one type fails on a wrong row and also on an empty list.
    auto tipos = [](SearchList *l) {
        QSet<QString> s;
        for (int i = 0; i < l->rowCount(); ++i)
            s << Db::scalar(QStringLiteral("SELECT materiaprima FROM cadprod WHERE codprod = ?"), {l->keyAt(i)})
                     .toString();
        return s;
    };
    TfrmNovaMontProdutos f;
    QCOMPARE(tipos(f.listaPais), QSet<QString>{QStringLiteral("N")});
    QCOMPARE(tipos(f.listaComponentes), QSet<QString>{QStringLiteral("I")});
    TfrmNovaMontProdInacabados i;
    QCOMPARE(tipos(i.listaPais), QSet<QString>{QStringLiteral("I")});
    QCOMPARE(tipos(i.listaComponentes), QSet<QString>{QStringLiteral("S")});
}

// Only the description is typed, so the rest of the row shows the defaults: unit UN, quantity 0,
// address 0, and the user and date of the session. The description is stored in capitals.
void TstTelasMontagem::novaMateriaPrima()
{
    TfrmCadMateriaPrima f;
    UiTest::show(&f);
    f.btnNovo->click();
    UiTest::type(f.edtDescricao, QStringLiteral("parafuso"));
    // The slot is called directly because it reports whether the record was saved.
    QVERIFY(f.btnSalvarClick());
    // The database compares the date itself, so the last column comes back as 1 when the record is
    // dated today.
    const auto r = Db::first(QStringLiteral("SELECT descricao, unidade, qt, codendereco, codusuario, usuario,"
                                            " dtcadastro = CURDATE() FROM cadmateriaprima"));
    QVERIFY(r);
    QCOMPARE(r->value(0).toString(), QStringLiteral("PARAFUSO"));
    QCOMPARE(r->value(1).toString(), QStringLiteral("UN"));
    QCOMPARE(r->value(2).toDouble(), 0.0);
    QCOMPARE(r->value(3).toInt(), 0);
    QCOMPARE(r->value(4).toInt(), 4);
    QCOMPARE(r->value(5).toString(), QStringLiteral("FABRICA"));
    QCOMPARE(r->value(6).toInt(), 1);
    QVERIFY(!f.btnExcluir->isVisible());
}

// Checks that a sector left empty is filled with 1 when the box loses focus, and that the chosen
// unit is saved.
void TstTelasMontagem::novoProdutoInacabado()
{
    TfrmCadProdInacabado f;
    UiTest::show(&f);
    f.btnNovo->click();
    UiTest::type(f.edtDescricao, QStringLiteral("tampo"));
    // The box must get the focus before it can lose it; without this the default would not be
    // filled in.
    UiTest::foca(f.edtSetorProd);
    // The unit is chosen by the data behind the entry, so the test does not depend on the caption
    // or position.
    f.rgUnidade->setCurrentIndex(f.rgUnidade->findData(QStringLiteral("KG")));
    UiTest::foca(f.edtDescricao);   // leaves the sector empty
    QCOMPARE(f.edtSetorProd->text(), QStringLiteral("1"));
    QVERIFY(f.btnSalvarClick());
    const auto r = Db::first(QStringLiteral("SELECT descricao, unidade, setorprod FROM cadprodinacabado"));
    QCOMPARE(r->value(0).toString(), QStringLiteral("TAMPO"));
    QCOMPARE(r->value(1).toString(), QStringLiteral("KG"));
    QCOMPARE(r->value(2).toInt(), 1);
}

// The moc include must follow the class, since a Q_OBJECT class defined in a source file has its
// generated code compiled with it.
QTEST_MAIN(TstTelasMontagem)
#include "tst_telasmontagem.moc"
