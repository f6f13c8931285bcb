#include "masterdata/precojoia.h"
#include "masterdata/telascustos.h"
#include "masterdata/tfrmcustos.h"
#include "masterdata/tfrmpesquisadepartamento.h"
#include "masterdata/tfrmpesquisafornecprodut.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "shell/screenregistry.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <memory>
#include <QPushButton>

#include "tests/common/uitest.h"

namespace {

using UiTest::show;
using UiTest::type;

// Both connections open this same schema, which is what lets one of them play another workstation.
const QString kSchema = QStringLiteral("tst_custos");
// Stored in the parameters exactly as written, in Windows form. For access to the disk the tests
// pass it through CaminhoLocal first. The trailing separator lets a file name be appended
// directly.
const QString kFotos = QStringLiteral("C:\\FOTOS\\");

// Types into a field and leaves it with Tab, which runs its exit handler.
void digitaESai(QLineEdit *e, const QString &texto)
{
    // type() is relied on to replace what the field holds: typing 50 over a computed 233,33 must
    // leave 50, not a mixture of both.
    type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Brings a check box to the wanted state by clicking only when it differs, so a box that is
// already right fires no handler. The click goes 5 pixels from the left edge because Qt ignores
// clicks on the empty space to the right of a check box's text, where the default centre point may
// fall.
void marca(QCheckBox *c, bool ligado)
{
    if (c->isChecked() != ligado)
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
    // Confirms that the click landed. A failing check returns from this helper only: the test is
    // marked as failed, but the calling function carries on.
    QCOMPARE(c->isChecked(), ligado);
}

// Puts a product straight into the table, past the screen and its rules, and returns its key. The
// price is left NULL on purpose: saveTouchesOnlyThatProduct uses it to tell a row that was saved
// from one that was not. The supplier is the seeded number 1.
qlonglong insereProduto(const QString &referencia, const QString &descricao, QVariant peso = 1.0,
                        int codsecao = 1)
{
    // The values are bound in the order of the question marks; codfornec and punit are fixed in
    // the text and take no argument.
    Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, peso, codsecao, codfornec, punit) "
                            "VALUES (?, ?, ?, ?, 1, NULL)"),
             {referencia, descricao, peso, codsecao});
    // LAST_INSERT_ID() belongs to the connection, so it has to run on the one that made the insert
    // and before any other insert there. Asked through the second connection it would not return
    // this key.
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

// Writes a small picture of a single colour, so that a test can recognise it by a pixel or by its
// file size.
void escreveJpeg(const QString &caminho, QColor cor)
{
    // QImage::save does not create folders, so the parent is made first. This also brings back the
    // photo folder after photo() has removed it.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(cor);
    // The format is given explicitly and does not depend on the extension, which is .jpg in some
    // calls and .jpeg in another.
    QVERIFY(img.save(caminho, "JPG"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data feeds
// the one of the same name. The schema is not emptied between tests, so a new test should use a
// reference prefix of its own or check which numbers the earlier ones leave behind.
class TstCustos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // A second session on the same schema. Reading through it shows what another user would see
    // after a save, not merely what the screen's own connection holds. It also lets a test insert
    // a row behind the screen's back.
    QSqlDatabase other;

private Q_SLOTS:
    // Runs once before all the tests. The schema must exist before the second connection opens on
    // it and before any row is inserted.
    void initTestCase()
    {
        // Set before any screen is built, because the tests type and expect amounts with a decimal
        // comma, such as 2,5 and 3,00.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        // Freezes the date so that the registration date of a new product can be compared exactly:
        // roundTrip expects 4 May 2026 in dtcadastro.
        Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
        Db::exec(QStringLiteral("INSERT INTO caddepartamento (coddepto, departamento) VALUES (1, 'JOIAS')"));
        // The abbreviation becomes the prefix of proposed references, and the other columns are
        // copied to a new product when its section is left. The rows differ so that the copying
        // shows: section 1 brings layer 3, kind 'M' and sale by gold, while section 4 brings kind
        // 'C' and no sale by gold.
        Db::exec(QStringLiteral(
            "INSERT INTO cadsecao (codsecao, secao, coddepto, abreviacao, camada, cormiudeza, vendaemouro) VALUES "
            "(1, 'ANEIS', 1, 'AN', 3, 'M', 'S'), (2, 'ACESSORIOS', 1, 'AC', 0, 'M', 'N'), "
            "(3, 'SERVICOS', 1, 'SE', 0, 'M', 'S'), (4, 'BRINCOS', 1, 'BR', 2, 'C', 'N'), "
            "(5, 'CORRENTES', 1, 'CO', 2, 'C', 'S'), (6, 'PINGENTES', 1, 'PG', 2, 'M', 'S')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (1, 'FORNECEDOR UM')"));
        // An UPDATE, so the fresh schema must already hold the parameters row. The expected
        // amounts rest on these values: 10 dollars at 5 give 50,00, and an accessory costing 30
        // with the margin of 80 is suggested at 54,00.
        Db::exec(QStringLiteral("UPDATE cadparametos SET vlourocompra = 100, vldolar = 5, mglucro = 50, "
                                "mglucroBruto = 30, mglucroAcessorio = 80, fotos = ?"),
                 {kFotos});
    }

    // Questions answered No: a section or supplier not found does not open its search.
    void init()
    {
        // Runs before each test and before each data row, so the count of dialogs shown starts
        // from zero every time.
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    // Runs after a failed test as well. The screen is a local variable of the test, so it is
    // already destroyed when the recorder goes.
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        // The screen can be found by name only once its registration function has been called, so
        // the call comes before the check.
        RegistraTelasCustos();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCustos")));
    }

    // A product typed on the screen, read back from another workstation.
    void roundTrip()
    {
        TfrmCustos f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("CALCULO DE CUSTOS"));
        // With no product loaded, a new one can be started but nothing can be typed or saved.
        QVERIFY(f.btnNovo->isEnabled() && !f.btnSalvar->isEnabled() && !f.edtDescricao->isEnabled());
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(f.btnSalvar->isEnabled() && f.btnFoto->isEnabled() && f.cbVendaOuro->isChecked());
        QCOMPARE(f.cbUNVenda->currentText(), QStringLiteral("UN"));

        // Leaving the section does the work of several fields at once: it proposes the reference,
        // shows the section's name and copies its layer.
        digitaESai(f.edtSecao, QStringLiteral("1"));
        QCOMPARE(f.edtReferencia->text(), QStringLiteral("AN0001"));
        QCOMPARE(f.lblSecao->text(), QStringLiteral("ANEIS"));
        QCOMPARE(f.edtcamada->text(), QStringLiteral("3,00"));   // the section's layer
        digitaESai(f.edtDescricao, QStringLiteral("anel solitario"));
        digitaESai(f.edtCodFornec, QStringLiteral("1"));
        QCOMPARE(f.lblFornecedor->text(), QStringLiteral("FORNECEDOR UM"));
        digitaESai(f.edtPeso, QStringLiteral("2,5"));
        // 1000 g divided by 2,5 g gives 400 pieces.
        QCOMPARE(f.edtpecaporkg->text(), QStringLiteral("400"));
        // Chosen by the stored value and not by position, so the test does not depend on the order
        // of the options. The same 'I' is expected in importado below.
        f.DBRadioGroup4->setCurrentIndex(f.DBRadioGroup4->findData(QStringLiteral("I")));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        // Both buttons going grey shows that the save ended the entry, beyond the fact that no
        // dialog appeared.
        QVERIFY(!f.btnSalvar->isEnabled() && !f.btnFoto->isEnabled());

        // The screen keeps the key of the product it has just inserted, and that key finds the row
        // from the second connection.
        const auto row = Db::first(QStringLiteral("SELECT * FROM cadprod WHERE codprod = ?"), {f.currentKey()}, other);
        QVERIFY(row);
        // Typed in lower case and stored in capitals, so the conversion happens between the field
        // and the table.
        QCOMPARE(row->value("descricao").toString(), QStringLiteral("ANEL SOLITARIO"));
        QCOMPARE(row->value("Referencia").toString(), QStringLiteral("AN0001"));
        QCOMPARE(row->value("codsecao").toInt(), 1);
        QCOMPARE(row->value("codfornec").toInt(), 1);
        QCOMPARE(row->value("peso").toDouble(), 2.5);
        QCOMPARE(row->value("PecasKG").toInt(), 400);
        QCOMPARE(row->value("und").toString(), QStringLiteral("UN"));
        QCOMPARE(row->value("cst").toString(), QStringLiteral("60"));
        QCOMPARE(row->value("importado").toString(), QStringLiteral("I"));
        // None of the values from here down to qtestoque was typed. They come from the defaults of
        // a new product, from section 1, from the parameters and from the fixed clock.
        QCOMPARE(row->value("TipoFracionamento").toString(), QStringLiteral("INTEIRO"));
        QCOMPARE(row->value("revenda").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("TabPreco").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("Excluido").toString(), QStringLiteral("N"));
        QCOMPARE(row->value("vendaemouro").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("cormiudeza").toString(), QStringLiteral("M"));
        QCOMPARE(row->value("perlucro").toDouble(), 50.0);         // mglucro
        QCOMPARE(row->value("MARGELUCROBRUTO").toDouble(), 30.0);  // mglucroBruto
        QCOMPARE(row->value("camada").toDouble(), 3.0);
        QCOMPARE(row->value("dtcadastro").toDate(), QDate(2026, 5, 4));
        QVERIFY(!row->value("punit").isNull());
        QCOMPARE(row->value("punit").toDouble(), 0.0);
        QCOMPARE(row->value("qtestoque").toDouble(), 0.0);

        // An empty weight is saved as 1.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        // The focus is on the description, so clearing the weight from code runs no exit handler
        // for that field. The save itself has to turn the empty weight into 1.
        QVERIFY(f.edtDescricao->hasFocus());
        f.edtPeso->clear();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT peso FROM cadprod WHERE codprod = ?"), {f.currentKey()}, other)
                     .toDouble(),
                 1.0);

        // Description or supplier blank: refused with the one message.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        f.edtCodFornec->clear();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor, verifique os campos DESCRIÇÃO e GRUPO"));
        // Still enabled means that the refused save left the product in edit with what was typed,
        // so Cancel is needed to end it.
        QVERIFY(f.btnSalvar->isEnabled());
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // The reference proposed when the section is left: the first of a
    // section gets 0001, later ones follow the greatest number in use.
    void referenceProposal_data()
    {
        // The products of one row are still there when the next row runs, which is why each row
        // works in a section of its own. The first row also needs that no product with a BR
        // reference exists yet.
        QTest::addColumn<int>("secao");
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<QString>("proposta");
        QTest::newRow("first of the section") << 4 << QStringList{} << "BR0001";
        // PG0007 is inserted last but 42 is the greater number, so the proposal is 43: the order
        // of insertion does not matter.
        QTest::newRow("after PG0042") << 6 << QStringList{"PG0042", "PG0007"} << "PG0043";
        // Compared as text, CO9999 sorts after CO10000 and the next number would be CO10000, which
        // is taken. Compared as numbers, 10000 is the greatest and 10001 follows.
        QTest::newRow("CO9999 and CO10000 as numbers") << 5 << QStringList{"CO9999", "CO10000"} << "CO10001";
    }
    void referenceProposal()
    {
        QFETCH(int, secao);
        QFETCH(QStringList, existentes);
        QFETCH(QString, proposta);
        for (const QString &r : existentes)
            insereProduto(r, QStringLiteral("EXISTENTE ") + r, 1.0, secao);
        TfrmCustos f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtSecao, QString::number(secao));
        QCOMPARE(f.edtReferencia->text(), proposta);
        // Leaving the field again on the same section takes no other number.
        UiTest::foca(f.edtSecao);
        // Runs the exit handler a second time with the section unchanged.
        QTest::keyClick(f.edtSecao, Qt::Key_Tab);
        QCOMPARE(f.edtReferencia->text(), proposta);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QCOMPARE(f.edtReferencia->text(), QString());
        QCOMPARE(f.lblSecao->text(), QString());   // nothing of the dropped product stays
    }

    // A section or supplier not found offers its search; the row chosen
    // there fills the field and runs its exit.
    void pickers()
    {
        TfrmCustos f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // One Yes is queued for the question about the unknown section. It goes before the default
        // answer No, which would leave the search closed.
        dialogs->answers = {true};
        // Must be scheduled before the field is left. The search holds up the code that opened it
        // until a row is chosen, so the timer has to fire while the search is open; code placed
        // after digitaESai would run only when it had closed.
        QTimer::singleShot(0, &f, [&f] {
            QVERIFY(f.frmPesquisaDepartamento);
            QVERIFY(f.frmPesquisaDepartamento->isVisible());
            f.frmPesquisaDepartamento->choose(4);
        });
        // Section 99 is not among those seeded, so leaving the field raises the question.
        digitaESai(f.edtSecao, QStringLiteral("99"));
        QCOMPARE(dialogs->last(), QStringLiteral("Não foi encontrada essa seção. Deseja procurar em uma lista?"));
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Atenção"));
        QVERIFY(!f.frmPesquisaDepartamento);   // freed once closed
        QCOMPARE(f.edtSecao->text(), QStringLiteral("4"));
        QCOMPARE(f.lblSecao->text(), QStringLiteral("BRINCOS"));
        // Only the prefix is compared, so the test does not depend on how many products section 4
        // already has.
        QVERIFY(f.edtReferencia->text().startsWith(QStringLiteral("BR")));
        QCOMPARE(f.rgCorrente->currentData().toString(), QStringLiteral("C"));   // the section's chain kind
        QVERIFY(!f.cbVendaOuro->isChecked());

        // The button opens the supplier search directly. As before, the choice is scheduled before
        // the click that opens it.
        QTimer::singleShot(0, &f, [&f] {
            QVERIFY(f.frmPesquisaFornecProdut);
            f.frmPesquisaFornecProdut->choose(1);
        });
        QTest::mouseClick(f.btnProcFornec, Qt::LeftButton);
        QCOMPARE(f.edtCodFornec->text(), QStringLiteral("1"));
        QCOMPARE(f.lblFornecedor->text(), QStringLiteral("FORNECEDOR UM"));
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // The listing: reference order with no description, the filters, and
    // the reference typed with Enter.
    void listing()
    {
        // Each row answers to a different filter: stock above zero, below zero and at zero, resale
        // 'N', and the deletion marks 'S' and NULL. The descriptions sort differently from the
        // references, so the two orders cannot be confused.
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, codsecao, qtestoque, revenda, Excluido) VALUES "
                                "('GP0003', 'GARGANTILHA TRES', 6, 5, 'S', 'N'), "
                                "('GP0001', 'GARGANTILHA UM', 6, -2, 'S', 'N'), "
                                "('GP0002', 'GARGANTILHA DOIS', 6, 0, 'N', 'N'), "
                                "('GP0004', 'GARGANTILHA APAGADA', 6, 1, 'S', 'S'), "
                                "('GP0005', 'GARGANTILHA SEM MARCA', 6, 1, 'S', NULL)"));
        TfrmCustos f;
        show(&f);
        f.PageControl1->setCurrentWidget(f.tabListagem);
        // Reads the references in the order of the rows shown, so one comparison checks both which
        // products are listed and how they are sorted.
        auto refs = [&f] {
            QStringList r;
            for (int i = 0; i < f.list()->rowCount(); ++i)
                r << f.list()->valueAt(i, QStringLiteral("Referencia")).toString();
            return r;
        };
        QCOMPARE(f.list()->sortColumn(), QStringLiteral("Referencia"));
        type(f.edtLocalizaProduto, QStringLiteral("gargantilha"));
        // Typing a description changes the order of the list: DOIS, TRES, UM, which in references
        // is GP0002, GP0003, GP0001.
        QCOMPARE(f.list()->sortColumn(), QStringLiteral("descricao"));
        // Deleted marks ('S' and NULL) are hidden while the box is ticked.
        QCOMPARE(refs(), (QStringList{"GP0002", "GP0003", "GP0001"}));
        // Unticked, the box lets the two marked products in and all five appear. Each filter is
        // put back before the next is tried, so that every result comes from one change.
        QTest::mouseClick(f.CheckBox5, Qt::LeftButton, {}, QPoint(5, f.CheckBox5->height() / 2));
        QCOMPARE(refs().size(), 5);
        QTest::mouseClick(f.CheckBox5, Qt::LeftButton, {}, QPoint(5, f.CheckBox5->height() / 2));
        // Keeps stock above zero. GP0003 has 5; GP0001 with -2 and GP0002 with 0 drop out, while
        // GP0004 and GP0005 have stock but stay hidden by their marks.
        QTest::mouseClick(f.CheckBox1, Qt::LeftButton, {}, QPoint(5, f.CheckBox1->height() / 2));
        QCOMPARE(refs(), QStringList{"GP0003"});
        QTest::mouseClick(f.CheckBox1, Qt::LeftButton, {}, QPoint(5, f.CheckBox1->height() / 2));
        // Keeps stock below zero, so only GP0001 with -2 is left and a stock of exactly 0 does not
        // count.
        QTest::mouseClick(f.CheckBox4, Qt::LeftButton, {}, QPoint(5, f.CheckBox4->height() / 2));
        QCOMPARE(refs(), QStringList{"GP0001"});
        QTest::mouseClick(f.CheckBox4, Qt::LeftButton, {}, QPoint(5, f.CheckBox4->height() / 2));
        // Setting the index from code does not emit activated(), which Qt sends only for a choice
        // made by the user, so the signal is emitted by hand on the next line.
        f.RadioGroup2->setCurrentIndex(0);   // "Serviço"
        emit f.RadioGroup2->activated(0);
        QCOMPARE(refs(), QStringList{"GP0002"});
        // Puts the choice back, so the list is no longer held to resale 'N': the last step has to
        // find GP0003, whose mark is 'S'.
        f.RadioGroup2->setCurrentIndex(3);
        emit f.RadioGroup2->activated(3);

        // Enter on the reference lists by it alone (the other filters do not
        // apply), in reference order.
        QTest::mouseClick(f.CheckBox1, Qt::LeftButton, {}, QPoint(5, f.CheckBox1->height() / 2));   // stock only
        // A beginning in lower case is enough: it is matched as a prefix without regard to case.
        type(f.edtRef, QStringLiteral("gp000"));
        QTest::keyClick(f.edtRef, Qt::Key_Return);
        QCOMPARE(f.edtLocalizaProduto->text(), QString());
        // GP0001 has negative stock and GP0004 is marked as deleted, yet both are listed while the
        // stock and deletion boxes are ticked.
        QCOMPARE(refs(), (QStringList{"GP0001", "GP0002", "GP0003", "GP0004", "GP0005"}));
        QTest::mouseClick(f.CheckBox1, Qt::LeftButton, {}, QPoint(5, f.CheckBox1->height() / 2));
        // Typing a description again drops the reference.
        type(f.edtLocalizaProduto, QStringLiteral("GARGANTILHA T"));
        QCOMPARE(f.edtRef->text(), QString());
        // Only TRES begins with T, so the list narrows from five products to one.
        QCOMPARE(refs(), QStringList{"GP0003"});
    }

    // Saving a product whose reference another product shares changes only
    // the saved product's weight; a NULL price becomes 0.
    void saveTouchesOnlyThatProduct()
    {
        // The two products differ in key, description and weight but share the reference, so a
        // save that selected its row by reference would change both.
        const qlonglong a = insereProduto(QStringLiteral("PG0500"), QStringLiteral("PINGENTE A"), 1.0, 6);
        const qlonglong b = insereProduto(QStringLiteral("PG0500"), QStringLiteral("PINGENTE B"), 2.0, 6);
        Db::exec(QStringLiteral("UPDATE cadprod SET und = 'PAR' WHERE codprod = ?"), {a});
        TfrmCustos f;
        show(&f);
        f.PageControl1->setCurrentWidget(f.tabConfiguracao);
        type(f.edtRefConf, QStringLiteral("pg0500"));
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);   // read, not yet changed
        // With two matches for PG0500, the search opens the product inserted first.
        QCOMPARE(f.currentKey().toLongLong(), a);
        type(f.edtPeso, QStringLiteral("5,25"));
        // The state changes without a click on the edit button, so the save that follows is
        // accepted.
        QCOMPARE(f.state(), RegisterForm::State::Edit);     // typing puts it in edit
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT peso FROM cadprod WHERE codprod = ?"), {a}, other).toDouble(), 5.25);
        // Still 2 after the other product was saved with 5,25: the update is bound to the key.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT peso FROM cadprod WHERE codprod = ?"), {b}, other).toDouble(), 2.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT punit FROM cadprod WHERE codprod = ?"), {a}, other).toDouble(), 0.0);
        // A unit outside the list, stored by another screen, is kept.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT und FROM cadprod WHERE codprod = ?"), {a}, other).toString(),
                 QStringLiteral("PAR"));
        // insereProduto leaves the price NULL, and it stays so for the product that was not saved.
        QVERIFY(Db::scalar(QStringLiteral("SELECT punit FROM cadprod WHERE codprod = ?"), {b}, other).isNull());

        // A reference nobody has.
        dialogs->clear();
        type(f.edtRefConf, QStringLiteral("PG9876"));
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last(), QStringLiteral("Item não encontrado!"));
    }

    // Moving through the products of the prefix, in reference order.
    void navigation()
    {
        // Inserted as 1, 3, 2, so the order of the keys differs from that of the references. Going
        // forward from TE0002 must reach TE0003, although its key is the smaller one.
        const qlonglong x1 = insereProduto(QStringLiteral("TE0001"), QStringLiteral("TERCO 1"));
        const qlonglong x3 = insereProduto(QStringLiteral("TE0003"), QStringLiteral("TERCO 3"));
        const qlonglong x2 = insereProduto(QStringLiteral("TE0002"), QStringLiteral("TERCO 2"));
        TfrmCustos f;
        show(&f);
        QTest::mouseClick(f.btnProximo, Qt::LeftButton);   // no set yet: nothing happens
        QVERIFY(!f.hasCurrentRow());
        f.PageControl1->setCurrentWidget(f.tabConfiguracao);
        // Finding a product also sets up the group of products with its prefix through which the
        // four buttons move.
        type(f.edtRefConf, QStringLiteral("TE0002"));
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        QCOMPARE(f.currentKey().toLongLong(), x2);
        QTest::mouseClick(f.btnProximo, Qt::LeftButton);
        QCOMPARE(f.currentKey().toLongLong(), x3);
        // The search field follows the movement, so it names the product on screen and not the one
        // first looked for.
        QCOMPARE(f.edtRefConf->text(), QStringLiteral("TE0003"));
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QVERIFY(!f.btnSalvar->isEnabled());
        QTest::mouseClick(f.btnProximo, Qt::LeftButton);   // the last stays
        QCOMPARE(f.currentKey().toLongLong(), x3);
        QTest::mouseClick(f.btnPrimeiro, Qt::LeftButton);
        QCOMPARE(f.currentKey().toLongLong(), x1);
        QTest::mouseClick(f.btnUltimo, Qt::LeftButton);
        QCOMPARE(f.currentKey().toLongLong(), x3);
        QTest::mouseClick(f.btnAnterior, Qt::LeftButton);
        QCOMPARE(f.currentKey().toLongLong(), x2);

        // Passing through "Digite a Ref.:" while typing a new product keeps it.
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtDescricao, QStringLiteral("NOVO TERCO"));
        f.PageControl1->setCurrentWidget(f.tabConfiguracao);
        // The field is entered and left with nothing typed in it. Its exit must then open no
        // product, or the one being entered would be lost.
        UiTest::foca(f.edtRefConf);
        QTest::keyClick(f.edtRefConf, Qt::Key_Tab);
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(f.edtDescricao->text(), QStringLiteral("NOVO TERCO"));
        // Typing a reference there and leaving it opens that product.
        digitaESai(f.edtRefConf, QStringLiteral("TE0001"));
        // Here a reference was typed, so the unsaved product is given up and TE0001 is opened for
        // reading.
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(f.currentKey().toLongLong(), x1);
    }

    // A product found by "Procurar" is read, not edited: LISTAGEM stays
    // reachable; typing into one of its fields puts it in edit.
    void searchThenListing()
    {
        const qlonglong p = insereProduto(QStringLiteral("BH0001"), QStringLiteral("BRACELETE LISO"), 1.0, 6);
        insereProduto(QStringLiteral("BH0002"), QStringLiteral("BRACELETE TRANCADO"), 1.0, 6);
        TfrmCustos f;
        show(&f);
        // Qt enables and disables tabs by index, so the page is turned into its index once.
        const int listagem = f.PageControl1->indexOf(f.tabListagem);
        f.PageControl1->setCurrentWidget(f.tabConfiguracao);
        type(f.edtRefConf, QStringLiteral("BH0001"));
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        QCOMPARE(f.currentKey().toLongLong(), p);
        // The listing tab shows the state: open while a product is only being read, closed at the
        // end of this test once typing has started an edit.
        QVERIFY(f.PageControl1->isTabEnabled(listagem));
        QVERIFY(f.edtDescricao->isEnabled() && !f.edtDescricao->isReadOnly());   // open for typing
        QVERIFY(!f.btnFoto->isEnabled());
        f.PageControl1->setCurrentIndex(listagem);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabListagem);
        type(f.edtLocalizaProduto, QStringLiteral("bracelete"));
        QCOMPARE(f.list()->rowCount(), 2);
        // Back on the product, a key typed into a field is an edit.
        f.PageControl1->setCurrentWidget(f.tabConfiguracao);
        type(f.edtRefConf, QStringLiteral("BH0002"));
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        UiTest::foca(f.edtDescricao);
        // End moves the cursor behind the existing text and drops any selection, so the letters
        // that follow are appended and do not replace the description.
        QTest::keyClick(f.edtDescricao, Qt::Key_End);
        QTest::keyClicks(f.edtDescricao, QStringLiteral(" FINO"));
        QCOMPARE(f.state(), RegisterForm::State::Edit);
        QVERIFY(!f.PageControl1->isTabEnabled(listagem));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE Referencia = 'BH0002'"), {}, other)
                     .toString(),
                 QStringLiteral("BRACELETE TRANCADO FINO"));
    }

    // A proposal is not used up: three "Novo" cancelled leave no gap; the
    // number is taken at the save, and one taken meanwhile by another
    // workstation is proposed again with a message.
    void referenceTakenAtSave()
    {
        TfrmCustos f;
        show(&f);
        // Starts a product in section 4 and returns the reference proposed on leaving the section.
        // It saves nothing, so the caller decides whether to cancel or to go on.
        auto novoBrinco = [&f] {
            QTest::mouseClick(f.btnNovo, Qt::LeftButton);
            digitaESai(f.edtSecao, QStringLiteral("4"));
            return f.edtReferencia->text();
        };
        // BR0001 each time, because the proposal is worked out from the saved products and
        // cancelling saves none. It holds only while no earlier test has stored a BR reference.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(novoBrinco(), QStringLiteral("BR0001"));
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        }
        QCOMPARE(novoBrinco(), QStringLiteral("BR0001"));
        digitaESai(f.edtDescricao, QStringLiteral("brinco um"));
        digitaESai(f.edtCodFornec, QStringLiteral("1"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Referencia FROM cadprod WHERE codprod = ?"), {f.currentKey()}, other)
                     .toString(),
                 QStringLiteral("BR0001"));

        QCOMPARE(novoBrinco(), QStringLiteral("BR0002"));
        digitaESai(f.edtDescricao, QStringLiteral("brinco dois"));
        digitaESai(f.edtCodFornec, QStringLiteral("1"));
        // Takes BR0002 from the second connection between the proposal and the save, as another
        // user would.
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, codsecao) VALUES ('BR0002', 'OUTRA', 4)"),
                 {}, other);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // The number is checked again at the save: 2 is now the greatest in use, so the message
        // offers BR0003.
        QVERIFY(dialogs->last().contains(QStringLiteral("BR0003")));
        // Still a new product with its description kept, so a second click is enough to save it
        // under the number just shown.
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(f.edtReferencia->text(), QStringLiteral("BR0003"));
        // The one row is the other workstation's, so the refused save wrote nothing.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod WHERE Referencia = 'BR0002'"), {}, other).toInt(),
                 1);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE Referencia = 'BR0003'"), {}, other)
                     .toString(),
                 QStringLiteral("BRINCO DOIS"));
    }

    // Cost 30 and final price 100: the margin is stored as computed
    // (233,333...), shown with its mask; the suggestion follows the margin.
    void storedMargin()
    {
        TfrmCustos f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtSecao, QStringLiteral("2"));
        QCOMPARE(f.edtReferencia->text(), QStringLiteral("AC0001"));
        digitaESai(f.edtDescricao, QStringLiteral("fecho"));
        digitaESai(f.edtCodFornec, QStringLiteral("1"));
        // With the dollar box off, the purchase price in reais is the field that takes typing.
        marca(f.cbDollar, false);
        digitaESai(f.edtcompra, QStringLiteral("30"));
        QCOMPARE(f.edtPrCustoAC->text(), QStringLiteral("30,00"));
        // 30 x 1,80 = 54.
        QCOMPARE(f.edtVlSugeridoPR->text(), QStringLiteral("54,00"));   // 80 % of the parameters
        digitaESai(f.PrFinalAC, QStringLiteral("100"));
        // (100 - 30) / 30 = 2,3333..., shown as 233,33. The suggestion is worked out again from
        // the full margin: 30 x 3,3333... = 100.
        QCOMPARE(f.edtMargemAC->text(), QStringLiteral("233,33"));
        QCOMPARE(f.edtVlSugeridoPR->text(), QStringLiteral("100,00"));   // not stale
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        const auto row = Db::first(QStringLiteral("SELECT perlucro, VlSugeridoPR, punit, pcusto FROM cadprod "
                                                  "WHERE codprod = ?"),
                                   {f.currentKey()}, other);
        QVERIFY(row);
        // 700 / 3 is the margin before rounding. Storing the 233,33 shown on screen would miss it
        // by about 0,0033, far beyond the tolerance, and would bring the suggestion to 99,999.
        QVERIFY2(qAbs(row->value(0).toDouble() - 700.0 / 3) < 1e-9, qPrintable(row->value(0).toString()));
        QVERIFY(qAbs(row->value(1).toDouble() - 100.0) < 1e-9);
        QCOMPARE(row->value(2).toDouble(), 100.0);
        QCOMPARE(row->value(3).toDouble(), 30.0);
        // A margin typed over the computed one is stored as typed.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        // The margin field works both ways: it is filled from the final price, and a value typed
        // into it takes the place of the computed one.
        digitaESai(f.edtMargemAC, QStringLiteral("50"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT perlucro FROM cadprod WHERE codprod = ?"), {f.currentKey()}, other)
                     .toDouble(),
                 50.0);
    }

    // The final price typed as Brazilians write amounts is stored as typed;
    // a price below zero (pasted: the key filter drops a typed minus) is
    // never stored, as in the cost worksheet.
    void priceTyped_data()
    {
        // The stored amount of the pasted row is never compared, since that row expects no save at
        // all; its -1 only fills the column.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("gravado");
        QTest::addColumn<bool>("colado");
        // The point separates thousands and the comma decimals, so this must be stored as 5000 and
        // not as 5.
        QTest::newRow("thousands point") << "5.000,00" << 5000.0 << false;
        QTest::newRow("thousands point, centavos") << "2.500,50" << 2500.5 << false;
        QTest::newRow("negative, pasted") << "-160,00" << -1.0 << true;
    }
    void priceTyped()
    {
        QFETCH(QString, digitado);
        QFETCH(double, gravado);
        QFETCH(bool, colado);
        TfrmCustos f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtSecao, QStringLiteral("2"));
        digitaESai(f.edtDescricao, QStringLiteral("fecho caro"));
        digitaESai(f.edtCodFornec, QStringLiteral("1"));
        marca(f.cbDollar, false);
        if (colado) {
            // setText() sends no key events, so the minus sign gets past the key filter just as a
            // paste would. No exit handler runs either, which leaves the refusal to the save.
            f.PrFinalAC->setText(digitado);
            // Earlier tests and rows leave products behind, so the check compares the count before
            // and after instead of expecting an empty table.
            const int antes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod")).toInt();
            QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
            // The message must name the field by its label, so that the user knows which amount
            // was refused.
            QVERIFY2(dialogs->contains(QStringLiteral("\"Preço Final (R$)\"")), qPrintable(dialogs->last()));
            QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod WHERE punit < 0"), {}, other).toInt(), 0);
            QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod"), {}, other).toInt(), antes);
            // The rest of the test expects a save without dialogs, which is the opposite of this
            // case.
            return;
        }
        digitaESai(f.PrFinalAC, digitado);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT punit FROM cadprod WHERE codprod = ?"), {f.currentKey()}, other)
                     .toDouble(),
                 gravado);
    }

    // A product is never saved without a reference: the sales screens find
    // products by it. A section with an abbreviation proposes one at the
    // save; one without refuses the save, saying why and where the
    // abbreviation is set.
    void referenceRequired()
    {
        // Added here and not with the other sections, since this is the only test that needs a
        // section without an abbreviation.
        Db::exec(QStringLiteral("INSERT INTO cadsecao (codsecao, secao, coddepto, abreviacao, camada, cormiudeza, "
                                "vendaemouro) VALUES (7, 'DIVERSOS', 1, NULL, 0, 'M', 'N')"));
        TfrmCustos f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtSecao, QStringLiteral("7"));
        QCOMPARE(f.lblSecao->text(), QStringLiteral("DIVERSOS"));
        QCOMPARE(f.edtReferencia->text(), QString());   // nothing to propose from
        digitaESai(f.edtDescricao, QStringLiteral("chaveiro"));
        digitaESai(f.edtCodFornec, QStringLiteral("1"));
        const int antes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod")).toInt();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor, informe a REFERÊNCIA do produto: as vendas procuram o "
                                                 "produto por ela, e a seção 7 não tem \"Abreviação:\" para "
                                                 "propô-la (Cadastros > Produtos > Cadastro de Seção)."));
        // The refusal keeps the entry open, so only the reference has to be added before saving
        // again.
        QVERIFY(f.btnSalvar->isEnabled());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod"), {}, other).toInt(), antes);
        // Typed by hand, it is saved.
        digitaESai(f.edtReferencia, QStringLiteral("dv0001"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // The recorder is not cleared in this test, so a count that stays at 1 means that neither
        // this save nor the later one raised another dialog.
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Referencia FROM cadprod WHERE codprod = ?"), {f.currentKey()}, other)
                     .toString(),
                 QStringLiteral("DV0001"));

        // Cleared on a section that has an abbreviation: the next one of the
        // section is proposed and saved.
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtSecao, QStringLiteral("6"));
        // The number itself is not fixed, because it depends on the PG products that earlier tests
        // left. It is kept to compare with what the save proposes again.
        const QString proposta = f.edtReferencia->text();
        QVERIFY(proposta.startsWith(QStringLiteral("PG")));
        // Cleared after the section was left, so the save has to propose the reference itself.
        // Nothing was stored in between, so it arrives at the same number.
        f.edtReferencia->clear();
        digitaESai(f.edtDescricao, QStringLiteral("pingente"));
        digitaESai(f.edtCodFornec, QStringLiteral("1"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Referencia FROM cadprod WHERE codprod = ?"), {f.currentKey()}, other)
                     .toString(),
                 proposta);
    }

    // A product named by an order line is not deleted; without one it is.
    void deleteGuard()
    {
        const qlonglong p = insereProduto(QStringLiteral("BR0900"), QStringLiteral("BRINCO EM USO"), 1.0, 4);
        // The order line is what blocks the deletion; an order header is not needed for the check.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt) VALUES (77, ?, 1)"), {p});
        TfrmCustos f;
        show(&f);
        UiTest::locate(f, QStringLiteral("brinco em"));
        QCOMPARE(f.currentKey().toLongLong(), p);
        QVERIFY(f.btnExcluir->isEnabled());

        // The question comes before the look at the order lines: a No ends with the message about
        // giving up, even though this product could not be deleted.
        dialogs->answers = {false};
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Processo abortado com sucesso."));

        dialogs->answers = {true};
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(dialogs->last(),
                 QStringLiteral("Não será possível excluir este produto por conta de ele estar presente em algum pedido."));
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Atenção"));
        // The refusal also switches the button off, so the product has to be located again below
        // before a second attempt.
        QVERIFY(!f.btnExcluir->isEnabled());
        QVERIFY(Db::first(QStringLiteral("SELECT 1 FROM cadprod WHERE codprod = ?"), {p}, other));

        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE codprod = ?"), {p});
        UiTest::locate(f, QStringLiteral("brinco em"));
        dialogs->answers = {true};
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Produto excluído com sucesso."));
        QVERIFY(!Db::first(QStringLiteral("SELECT 1 FROM cadprod WHERE codprod = ?"), {p}, other));
        // After a deletion the screen holds no product, so no button can act on the row that is
        // gone.
        QVERIFY(!f.hasCurrentRow());
    }

    // Which price fields take typing, by the reference's prefix and the two
    // check boxes.
    void priceBoxes_data()
    {
        // Each row gives a reference, the state of the two boxes and the names of the fields
        // expected to take typing; every other field examined must be locked.
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<bool>("dolar");
        QTest::addColumn<bool>("ouro");
        QTest::addColumn<QStringList>("editaveis");
        // AC and KT follow the same rules. The dollar box only changes which purchase price is
        // typed: edtcompra in reais or edtPDollar in dollars.
        QTest::newRow("accessory in reais")
            << "AC0001" << false << false
            << QStringList{"edtcompra", "edtMObra", "PrFinalAC", "edtMargemAC"};
        QTest::newRow("accessory in dollars")
            << "KT0001" << true << false
            << QStringList{"edtPDollar", "edtMObra", "PrFinalAC", "edtMargemAC"};
        // Sale by gold opens the layer and plating fields; a fixed price locks both and opens
        // edtValorFolheado in their place. The dollar box swaps edtpcompra2 for edtPDollarBR.
        QTest::newRow("plated, sold by gold")
            << "AN0001" << false << true
            << QStringList{"edtpcompra2", "edtPrBruto", "edtmargemdelucro", "edtcamada", "edtfolheacao1"};
        QTest::newRow("plated, fixed price in dollars")
            << "GP0001" << true << false
            << QStringList{"edtPDollarBR", "edtPrBruto", "edtmargemdelucro", "edtValorFolheado"};
        // The gold box alone decides between the index and the price, so one of the two service
        // fields is open at a time.
        QTest::newRow("service by gold index") << "SE0001" << false << true << QStringList{"edtBanhoS"};
        QTest::newRow("service by price") << "SE0001" << false << false << QStringList{"edtPrFinalSE"};
        // Another prefix keeps the state the fields had: all typable on a fresh screen.
        QTest::newRow("other prefix")
            << "XY0001" << false << false
            << QStringList{"edtPDollar", "edtcompra", "edtMObra", "PrFinalAC", "edtMargemAC", "edtPDollarBR",
                           "edtpcompra2", "edtPrBruto", "edtmargemdelucro", "edtValorFolheado", "edtcamada",
                           "edtfolheacao1", "edtBanhoS", "edtPrFinalSE"};
    }
    // The reference is left first and the boxes are set afterwards. marca clicks only when a box
    // differs, so a box that is already right must have been taken into account when the reference
    // was left.
    void priceBoxes()
    {
        QFETCH(QString, referencia);
        QFETCH(bool, dolar);
        QFETCH(bool, ouro);
        QFETCH(QStringList, editaveis);
        TfrmCustos f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtReferencia, referencia);
        marca(f.cbDollar, dolar);
        marca(f.cbVendaOuro, ouro);
        // The last five names appear in no row's list, so they have to be locked in every case:
        // they only show results.
        const QStringList vistos{"edtPDollar", "edtcompra", "edtMObra", "PrFinalAC", "edtMargemAC", "edtPDollarBR",
                                 "edtpcompra2", "edtPrBruto", "edtmargemdelucro", "edtValorFolheado", "edtcamada",
                                 "edtfolheacao1", "edtBanhoS", "edtPrFinalSE", "edtPrCustoAC", "edtprecodecusto",
                                 "edtcalindice1", "edtpecaporkg", "edtVlSugeridoBR"};
        // Checks both directions: a field in the list must be enabled, and one outside it must not
        // be. The name is printed on failure because the loop would otherwise not tell which field
        // was wrong.
        for (const QString &nome : vistos)
            QVERIFY2(UiTest::child<QLineEdit>(&f, nome)->isEnabled() == editaveis.contains(nome), qPrintable(nome));
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        // Shown only: nothing takes typing.
        for (const QString &nome : vistos)
            QVERIFY2(!UiTest::child<QLineEdit>(&f, nome)->isEnabled(), qPrintable(nome));
    }

    // The formulas reach the boxes; what cannot be computed shows 0 and says why.
    void priceComputations()
    {
        TfrmCustos f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // Accessory priced in dollars: 10 x 5,00 = 50; cost 60; margin 100 suggests 120.
        digitaESai(f.edtReferencia, QStringLiteral("AC0100"));
        marca(f.cbDollar, true);
        digitaESai(f.edtPDollar, QStringLiteral("10"));
        QCOMPARE(f.edtcompra->text(), QStringLiteral("50,00"));
        QCOMPARE(f.edtpcompra2->text(), QStringLiteral("50,00"));   // the same column in PROD. BRUTO
        digitaESai(f.edtMObra, QStringLiteral("5"));
        digitaESai(f.edtoutros, QStringLiteral("5"));
        digitaESai(f.edtMargemAC, QStringLiteral("100"));
        QCOMPARE(f.edtPrCustoAC->text(), QStringLiteral("60,00"));
        QCOMPARE(f.edtVlSugeridoPR->text(), QStringLiteral("120,00"));
        // An empty notice goes with a price that could be computed; the cases below expect a
        // reason in it.
        QCOMPARE(f.lblAvisoPreco->text(), QString());
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);

        // Accessory with no cost: the margin from a final price is 0, with the reason.
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtReferencia, QStringLiteral("AC0101"));
        marca(f.cbDollar, false);
        digitaESai(f.PrFinalAC, QStringLiteral("10"));
        // The margin divides by the cost, (10 - 0) / 0, so it cannot be computed and 0 is shown.
        QCOMPARE(f.edtMargemAC->text(), QStringLiteral("0,00"));
        QCOMPARE(f.lblAvisoPreco->text(), PrecoJoia::kAvisoCustoZero);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);

        // Plated piece sold by gold with no weight: plating 0 and the message.
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtReferencia, QStringLiteral("AN0100"));
        marca(f.cbVendaOuro, true);
        // Clearing from code runs no exit handler, so the empty weight takes effect when the layer
        // field is left.
        f.edtPeso->clear();
        digitaESai(f.edtcamada, QStringLiteral("3"));
        QCOMPARE(f.edtfolheacao1->text(), QStringLiteral("0,000"));
        // Looks for the message inside the text, which allows the notice to hold other words as
        // well.
        QVERIFY(f.lblAvisoPreco->text().contains(PrecoJoia::kAvisoPesoZero));

        // With a weight of 2,5 g: 400 pieces a kilogram, plating 0,750, and the
        // real value 0 and read-only (sold by gold weight).
        digitaESai(f.edtPeso, QStringLiteral("2,5"));
        digitaESai(f.edtcamada, QStringLiteral("3"));
        QCOMPARE(f.edtpecaporkg->text(), QStringLiteral("400"));
        QCOMPARE(f.edtfolheacao1->text(), QStringLiteral("0,750"));
        QCOMPARE(f.edtValorFolheado->text(), QStringLiteral("0,00"));
        QVERIFY(!f.edtValorFolheado->isEnabled());
        // The notice must go away once the weight makes the calculation possible.
        QCOMPARE(f.lblAvisoPreco->text(), QString());
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // The picture shown is the reference's, else the folder's logo; "Foto"
    // copies the chosen file into the folder under the reference's name.
    void photo()
    {
        const QString pasta = CaminhoLocal(kFotos);
        // Removes what an earlier run left. The photo button refuses to write over a file, so an
        // old CO0777.jpg would make the copy below fail.
        QDir(pasta).removeRecursively();
        // Also creates the folder again, before the screen opens and looks for it.
        escreveJpeg(CaminhoLocal(kFotos + QStringLiteral("logo.jpg")), Qt::blue);
        insereProduto(QStringLiteral("CO0300"), QStringLiteral("CORRENTE COM FOTO"), 1.0, 5);
        insereProduto(QStringLiteral("CO0301"), QStringLiteral("CORRENTE SEM FOTO"), 1.0, 5);
        escreveJpeg(CaminhoLocal(kFotos + QStringLiteral("CO0300.jpg")), Qt::red);

        TfrmCustos f;
        show(&f);
        // Canonical paths are compared so that separators and links do not matter. They are empty
        // for a folder that does not exist, so the folder must be there by now.
        QCOMPARE(QDir(f.pastaFotos()).canonicalPath(), QDir(pasta).canonicalPath());
        UiTest::locate(f, QStringLiteral("corrente com"));
        QCOMPARE(QFileInfo(f.arquivoFotoMostrada()).fileName(), QStringLiteral("CO0300.jpg"));
        // A limit and not an exact colour, because JPEG is lossy. Red tells the product's picture
        // from the blue logo.
        QVERIFY(f.imgFoto->pixmap().toImage().pixelColor(f.imgFoto->pixmap().width() / 2, 1).red() > 200);
        UiTest::locate(f, QStringLiteral("corrente sem"));
        QCOMPARE(QFileInfo(f.arquivoFotoMostrada()).fileName(), QStringLiteral("logo.jpg"));
        QVERIFY(!f.imgFoto2->pixmap().isNull());

        // The photo button copies the picked file.
        QTemporaryDir origem;
        // The name has a space and the extension .jpeg, while the copy must be called CO0777.jpg:
        // nothing of the chosen name is carried over.
        const QString escolhida = origem.filePath(QStringLiteral("minha foto.jpeg"));
        escreveJpeg(escolhida, Qt::green);
        QString devolve = escolhida;
        // Takes the place of the file dialog, which a test could not operate. It holds devolve by
        // reference, so changing that variable changes the next answer: a file, a missing file or,
        // when empty, a cancelled dialog.
        f.escolheArquivoFoto = [&devolve](QWidget *) { return devolve; };
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtCodFornec, QStringLiteral("1"));
        digitaESai(f.edtReferencia, QStringLiteral("CO0777"));
        dialogs->clear();   // the section left blank was asked about
        QTest::mouseClick(f.btnFoto, Qt::LeftButton);
        const QString copia = CaminhoLocal(kFotos + QStringLiteral("CO0777.jpg"));
        QVERIFY(QFileInfo::exists(copia));
        // Equal sizes point to a plain copy of the file and not to a picture saved again.
        QCOMPARE(QFile(copia).size(), QFile(escolhida).size());
        QCOMPARE(f.edtFoto->text(), QStringLiteral("CO0777.jpg"));
        QCOMPARE(QFileInfo(f.arquivoFotoMostrada()).fileName(), QStringLiteral("CO0777.jpg"));
        QCOMPARE(dialogs->shown.size(), 0);
        // Never over a picture already there.
        QTest::mouseClick(f.btnFoto, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Esta imagem de ficha já existe no programa."));
        // A reference that is not a plain name never becomes a path.
        dialogs->clear();
        digitaESai(f.edtReferencia, QStringLiteral("../X1"));
        QTest::mouseClick(f.btnFoto, Qt::LeftButton);
        // One message and no file: joined to the folder, this reference would have led one level
        // up, to the path checked below.
        QCOMPARE(dialogs->shown.size(), 1);
        QVERIFY(!QFileInfo::exists(CaminhoLocal(QStringLiteral("C:\\X1.jpg"))));
        // A copy that fails records no photo: the field keeps what it had.
        digitaESai(f.edtReferencia, QStringLiteral("CO0778"));
        devolve = origem.filePath(QStringLiteral("sumiu.jpg"));   // gone before the copy
        dialogs->clear();
        QTest::mouseClick(f.btnFoto, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Esta foto já existe."));
        QCOMPARE(f.edtFoto->text(), QStringLiteral("CO0777.jpg"));
        QVERIFY(!QFileInfo::exists(CaminhoLocal(kFotos + QStringLiteral("CO0778.jpg"))));
        // Cancelling the picture dialog clears the product's photo.
        devolve.clear();
        // An empty path is how the chooser reports that nothing was picked.
        QTest::mouseClick(f.btnFoto, Qt::LeftButton);
        QCOMPARE(f.edtFoto->text(), QString());
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        // "Foto" is for a new product only: not on a product read or edited.
        UiTest::locate(f, QStringLiteral("corrente com"));
        QVERIFY(!f.btnFoto->isEnabled());
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Edit);
        QVERIFY(!f.btnFoto->isEnabled());
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }
};

QTEST_MAIN(TstCustos)
#include "tst_custos.moc"
