/*
 * Drives the label screens, the quote importer and the production sheet through their own widgets,
 * as a user would, and checks what reaches the etiquetas table, the grids, the message boxes and
 * the printed pages. Before a test runs, init rebuilds the same few products and quotes and
 * installs a fresh dialog recorder, so the expected numbers come from fixture. The session user is
 * 5; rows of user 6 are added where a test must show that another user's queue is left alone.
 * Screens act when a field is left, so the tests type and then press Tab. Printed text is caught
 * by a TextPrinter output function, and the printer port is a file under the drive root.
 */
#include "followup/telasfollowup.h"
#include "followup/tfrmetiquetagra.h"
#include "followup/tfrmetiquetapeq.h"
#include "followup/tfrmetiquetapersona.h"
#include "followup/tfrmimportador.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/printcheck.h"
#include "platform/settings.h"
#include "platform/textpage.h"
#include "production/telaficha.h"
#include "production/tfrmprocprod.h"
#include "shell/gradelista.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QSqlField>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_telasetiquetas");

// Products:
//   1 ANEL SOLITARIO OURO BRANCO  ref 123      EAN 7891234500014 (valid)  R$ 49,90
//   2 BRINCO GOTA                 ref BR001    EAN 4006381333931 (valid)  R$ 20,00
//   3 PULSEIRA ELO                ref 300      EAN 7891234500011 (wrong check digit)
//   4 CORRENTE                    ref 400      no EAN
//   5 MATERIA PRIMA               raw material (never offered by the search)
//   6 ANEL NAO REVENDA            not for resale (never offered by the search)
//   7 MEDALHA OURO 18K CRAVEJADAS (27 characters) ref AB123456 EAN 5901234123457, R$ 1.234,50, und PC, indice 1,23456
// Quote 900 (counted): 2 x product 1, 1 x product 2, a returned line of product 4.
void fixture()
{
    // Emptying etiquetas here lets tests such as personaRecusa count the whole table and expect 0.
    for (const char *t : {"etiquetas", "pedidoitens", "pedido", "cadcliente", "cadprod", "producaoitens", "producao"})
        Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The trade name is longer than the label shows: personaImprime expects JOIAS BELLA LTDA
    // without MATRIZ. The cnpj ends up in the window title and is the value that personaJoia
    // matches.
    Db::exec("UPDATE cadempresa SET fantasia = 'JOIAS BELLA LTDA MATRIZ', cnpj = '12345678000199'");
    // CnpjEtiquetaJoia goes back to NULL because personaJoia sets it, and a value left there would
    // put the later tests in jewellery mode. The indice of 2.5 is a price factor: 1234.5 x 2.5 =
    // 3086.25 in the small-label grid.
    Db::exec("UPDATE cadparametos SET indice = 2.5, CnpjEtiquetaJoia = NULL, UsaMontagemNova = 'N'");
    // Products 5 and 6 have names starting with ANEL like product 1, so a search for ANEL shows
    // whether they are filtered out. The ean13 of product 4 is two spaces, not NULL, so blanks
    // have to count as no barcode.
    Db::exec("INSERT INTO cadprod (codprod, descricao, Referencia, ean13, punit, und, qtestoque, vlmenorpreco,"
             " codfabricante, revenda, materiaprima, indice, Ouro) VALUES"
             " (1, 'ANEL SOLITARIO OURO BRANCO', '123', '7891234500014', 49.9, 'UN', 5, 45, 'F-1', 'S', 'N', 1, 'N'),"
             " (2, 'BRINCO GOTA', 'BR001', '4006381333931', 20, 'PR', 3, 18, 'F-2', 'S', 'N', 1, 'N'),"
             " (3, 'PULSEIRA ELO', '300', '7891234500011', 30, 'UN', 1, 25, NULL, 'S', 'N', 1, 'N'),"
             " (4, 'CORRENTE', '400', '  ', 10, 'UN', 1, 9, NULL, 'S', 'N', 1, 'N'),"
             " (5, 'ANEL BRUTO', '500', NULL, 1, 'KG', 1, 1, NULL, 'S', 'S', 1, 'N'),"
             " (6, 'ANEL NAO REVENDA', '600', NULL, 1, 'UN', 1, 1, NULL, 'N', 'N', 1, 'N'),"
             " (7, 'MEDALHA OURO 18K CRAVEJADAS', 'AB123456', '5901234123457', 1234.5, 'PC', 1, 1, NULL, 'S', 'N',"
             " 1.23456, 'N')");
    Db::exec("INSERT INTO cadcliente (codcli, cliente) VALUES (10, 'MARIA CLIENTE')");
    // Quote 901 differs from 900 in Estatistica, which is what makes the importer ignore it.
    Db::exec("INSERT INTO pedido (numped, codcli, dtpedido, Estatistica) VALUES (900, 10, '2024-03-05', 'S'),"
             " (901, 10, '2024-03-06', 'N')");
    // Quote 900 adds up to 99.80 + 20.00 - 10.00 = 109.80, the total the importer shows, although
    // the returned line gets no label.
    Db::exec("INSERT INTO pedidoitens (numped, codprod, qt, vlliq) VALUES (900, 1, 2, 99.8), (900, 2, 1, 20),"
             " (900, 4, -1, -10), (901, 1, 5, 249.5)");
}

// Focus is set first because the key event has to start from this field: leaving it by Tab is what
// makes the screens look up a product or queue labels.
void sai(QLineEdit *e)
{
    UiTest::foca(e);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Counts rows, not copies. Where a screen keeps a number in the quantidade column, as in jewellery
// mode and the importer, the tests read that column instead.
int filaDo(int dono)
{
    return Db::scalar("SELECT COUNT(*) FROM etiquetas WHERE CodUsur = ?", {dono}).toInt();
}

// The drive root takes the place of C: in the tests, so a port written as C:\etq\zebra.prn is
// found at etq/zebra.prn below it.
QString disco(const QString &relativo)
{
    return Settings::instance().driveRoot() + QLatin1Char('/') + relativo;
}

// Has to run before the screen is built, since the port list is filled from this file. The QFile
// closes when the function returns, so the bytes are on disk by then. A failed QVERIFY leaves only
// this helper; the calling test goes on, already marked as failed.
void gravaSys(const QByteArray &conteudo)
{
    QVERIFY(QDir().mkpath(disco("bkp")));
    QFile f(disco("bkp/sys.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// Another workstation's labels: user 6 queued two labels of product 1.
void filaDeOutroUsuario()
{
    Db::exec("INSERT INTO etiquetas (codprod, referencia, prunit, codfabricante, CodUsur) VALUES"
             " (1, '123', 49.9, 'F-1', 6), (1, '123', 49.9, 'F-1', 6)");
}

// The small-label screen with `quantidade` pieces of the medal typed and inserted.
void pequenaComFila(TfrmEtiquetaPeq &tela, const QString &quantidade, const QString &porEtiqueta = QStringLiteral("10"))
{
    // The screens live on the stack, so closing one must not delete it; with the attribute on, Qt
    // would call delete on an object that was never allocated with new.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    tela.btnNovo->click();
    UiTest::type(tela.edtRefProduto, "AB123456");
    sai(tela.edtRefProduto);
    UiTest::type(tela.edtQuantidade, quantidade);
    // Set directly and not typed, so that an empty string also replaces the 10 the screen offers.
    tela.edtQntPorEtiqueta->setText(porEtiqueta);
    tela.btnInserir->click();
}

} // namespace

// Qt Test calls the private slots one by one; a slot ending in _data supplies the rows for the
// slot of the same name. The init and cleanup slots run around each data row too, so a row never
// sees labels queued by the one before it.
class TstTelasEtiquetas : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // The schema is built once for the whole run; fixture only replaces its rows.
        TestDb::createFresh(kSchema);
        RegistraTelasFollowup();
        // Owner of the queue in these tests. The filaDo(5) checks and the rows inserted with
        // CodUsur 5 depend on it.
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        // A fixed moment keeps whatever the screens derive from the date the same on any day the
        // tests run.
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
    }
    // The fixed clock is shared state outside this class, so it is released at the end.
    void cleanupTestCase() { Clock::clearFixed(); }

    void init()
    {
        fixture();
        // A file left by personaImprime would change the port list; without it the screen offers
        // LPT1, as personaEnfileira expects.
        QFile::remove(disco("bkp/sys.txt"));
        // A new recorder starts with no messages and no prepared answers, so checks such as
        // shown.size() == 0 cover this test alone.
        dialogs = std::make_unique<RecordingDialogs>();
    }
    void cleanup()
    {
        // The output functions capture locals of the test by reference. Those are gone by now,
        // also when a failed check returned early, so the function must be removed before anything
        // prints again.
        TextPrinter::setOutput({});
        // Destroyed here and not by the assignment in init, which would build the new recorder
        // while the old one still exists.
        dialogs.reset();
    }

    // Typing a product and a label count queues that many labels for this user.
    void personaEnfileira()
    {
        TfrmEtiquetaPersona tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        QCOMPARE(tela.windowTitle(), QString("IMPRESSÃO DE ETIQUETAS - 12345678000199"));
        // Search by internal code is the default, which is why typing 1 below finds codprod 1 and
        // not a reference.
        QVERIFY(tela.rbCodigoInterno->isChecked());
        QCOMPARE(tela.cbxModelo->currentText(), QString("etqPpla"));
        QCOMPARE(tela.cbxPorta->currentText(), QString("LPT1"));
        UiTest::type(tela.edtCodProd, "1");
        sai(tela.edtCodProd);
        QCOMPARE(tela.lblDescricao->text(), QString("ANEL SOLITARIO OURO BRANCO"));
        // The minimum price comes from vlmenorpreco (45), not from the selling price of 49.90.
        QCOMPARE(tela.lblPrMinimo->text(), QString("45,00"));
        QCOMPARE(tela.edtReferencia->text(), QString("123"));
        UiTest::type(tela.edtQtEtiquetas, "3");
        // Leaving the count field is what queues the labels; no button is pressed.
        sai(tela.edtQtEtiquetas);
        QCOMPARE(dialogs->shown.size(), 0);
        // One row is stored per label here, so a count of 3 gives three equal rows.
        QCOMPARE(filaDo(5), 3);
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM etiquetas WHERE codprod = 1 AND prunit = 49.9 AND codfabricante = 'F-1'"
                            " AND referencia = '123'")
                     .toInt(),
                 3);
        // Equal rows are grouped into one grid line, with the number of labels in column 4 and the
        // price in column 5.
        QCOMPARE(tela.grdEtiquetas->rowCount(), 1);
        QCOMPARE(tela.grdEtiquetas->item(0, 4)->text(), QString("3"));
        QCOMPARE(tela.grdEtiquetas->item(0, 5)->text(), QString("49,90"));
        QVERIFY(!tela.ImagemPrevia().isNull());
        QVERIFY(tela.imgEtiqueta->pixmap().width() > 0);
    }

    void personaRecusa_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("mensagem");
        // EAN-13 weights the first twelve digits 1, 3, 1, 3 and so on. For 789123450001 the sum is
        // 76, so the check digit must be 4, as in product 1; product 3 ends in 1.
        QTest::newRow("wrong check digit") << "3" << "2" << "Código de Barras Inválido";
        QTest::newRow("no barcode") << "4" << "2" << "Código de Barras em Branco";
        QTest::newRow("count 0") << "1" << "0" << "deve ser um número inteiro maior que zero";
        QTest::newRow("negative count") << "1" << "-2" << "deve ser um número inteiro maior que zero";
        // Digits followed by a letter must be refused as a whole, not read as 2.
        QTest::newRow("count not a number") << "1" << "2x" << "deve ser um número inteiro maior que zero";
        QTest::newRow("no product") << "" << "2" << "Não há produto selecionado";
    }
    void personaRecusa()
    {
        QFETCH(QString, produto);
        QFETCH(QString, quantidade);
        QFETCH(QString, mensagem);
        TfrmEtiquetaPersona tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        // For the empty case the code field is not touched at all, so the message has to come from
        // leaving the count field.
        if (!produto.isEmpty()) {
            UiTest::type(tela.edtCodProd, produto);
            sai(tela.edtCodProd);
        }
        UiTest::type(tela.edtQtEtiquetas, quantidade);
        sai(tela.edtQtEtiquetas);
        QVERIFY2(dialogs->contains(mensagem), qPrintable(dialogs->last()));
        // No other user's rows are inserted in this test, so the whole table must be empty: a
        // refusal may not leave part of the labels behind.
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM etiquetas").toInt(), 0);
    }

    // An unknown code opens the product search; the product chosen is the one shown.
    void personaProcuraProduto()
    {
        TfrmEtiquetaPersona tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        // The search type also decides what is written back to the code field after a choice: here
        // the reference 123, not the internal code 1.
        tela.rbReferencia->setChecked(true);
        bool visto = false;
        QStringList oferecidos;
        // Must be set up before the code is typed, because leaving the field opens the search and
        // the handler works in it while sai has not yet returned. A failed QCOMPARE inside the
        // lambda ends the lambda only.
        UiTest::quandoAberta<TfrmProcProd>(
            [&](TfrmProcProd *p) {
                QCOMPARE(p->windowTitle(), QString("Procura de Produtos"));
                QTest::keyClicks(p->edtPesquisa, "ANEL");
                // The offered names are copied out while the search is open and compared after it
                // has closed.
                for (int i = 0; i < p->list()->rowCount(); ++i)
                    oferecidos << p->list()->valueAt(i, "descricao").toString();
                UiTest::foca(p->DBGrid1);
                p->DBGrid1->selectRow(0);
                QTest::keyClick(p->DBGrid1, Qt::Key_Return);
            },
            &visto);
        UiTest::type(tela.edtCodProd, "XYZ");
        sai(tela.edtCodProd);
        // Without this check the test could pass over a search that never opened, and the checks
        // in the handler would not have run.
        QVERIFY(visto);
        QCOMPARE(oferecidos, QStringList{"ANEL SOLITARIO OURO BRANCO"});
        QCOMPARE(tela.edtCodProd->text(), QString("123"));   // its reference: the search type chosen
        QCOMPARE(tela.lblDescricao->text(), QString("ANEL SOLITARIO OURO BRANCO"));
    }

    // The first-generation production sheet looks an unknown code up by name.
    void fichaProcuraProduto()
    {
        TfrmFichaProducao tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        tela.btnNovo->click();
        bool visto = false;
        UiTest::quandoAberta<TfrmProcProd>(
            [&](TfrmProcProd *p) {
                // MEDA is found in one product name only, the medal, so row 0 is certain to be
                // product 7.
                QTest::keyClicks(p->edtPesquisa, "MEDA");
                QCOMPARE(p->list()->rowCount(), 1);
                UiTest::foca(p->DBGrid1);
                p->DBGrid1->selectRow(0);
                QTest::keyClick(p->DBGrid1, Qt::Key_Return);
            },
            &visto);
        UiTest::type(tela.edtCodProd, "999");
        sai(tela.edtCodProd);
        QVERIFY(visto);
        // This sheet takes back the internal code, unlike the label screen above, which was
        // searching by reference.
        QCOMPARE(tela.edtCodProd->text(), QString("7"));
        QCOMPARE(tela.lblDescricao->text(), QString("MEDALHA OURO 18K CRAVEJADAS"));
        QVERIFY(tela.btnInserir->isEnabled());
        tela.btnCancelar->click();
    }

    // The queue belongs to its user: others' rows are neither shown nor
    // cleared, and clearing asks first.
    void personaLimpaSoDoDono()
    {
        filaDeOutroUsuario();
        // One row for user 5 next to two for user 6, so a missing owner filter would show in the
        // grid and in both counts.
        Db::exec("INSERT INTO etiquetas (codprod, referencia, prunit, CodUsur) VALUES (2, 'BR001', 20, 5)");
        TfrmEtiquetaPersona tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        QCOMPARE(tela.grdEtiquetas->rowCount(), 1);
        QCOMPARE(tela.grdEtiquetas->item(0, 2)->text(), QString("BRINCO GOTA"));
        // The answers stand for the user's replies to the questions: first no, which must leave
        // the queue as it was, then yes.
        dialogs->answers = {false};
        tela.btnLimparLista->click();
        QCOMPARE(dialogs->last(), QString("Deseja limpar a lista de ETIQUETAS?"));
        QCOMPARE(filaDo(5), 1);
        dialogs->answers = {true};
        tela.btnLimparLista->click();
        QCOMPARE(filaDo(5), 0);
        QCOMPARE(filaDo(6), 2);
        QCOMPARE(tela.grdEtiquetas->rowCount(), 0);
    }

    void personaEditaGrade()
    {
        filaDeOutroUsuario();
        Db::exec("INSERT INTO etiquetas (codprod, referencia, prunit, codfabricante, CodUsur) VALUES"
                 " (1, '123', 49.9, 'F-1', 5), (1, '123', 49.9, 'F-1', 5), (1, '123', 49.9, 'F-1', 5)");
        TfrmEtiquetaPersona tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        QCOMPARE(tela.grdEtiquetas->item(0, 4)->text(), QString("3"));
        // Changing the item's text has the same effect as an edit by the user. The grid line
        // stands for three rows, so going from 3 to 5 must add two, and going down to 2 must then
        // delete three.
        tela.grdEtiquetas->item(0, 4)->setText("5");
        QCOMPARE(filaDo(5), 5);
        QCOMPARE(tela.grdEtiquetas->item(0, 4)->text(), QString("5"));
        tela.grdEtiquetas->item(0, 4)->setText("2");
        QCOMPARE(filaDo(5), 2);
        // Brazilian notation: the point separates thousands and the comma decimals, so this is
        // 1000.5. The new price has to reach both rows behind the grid line.
        tela.grdEtiquetas->item(0, 5)->setText("1.000,50");
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM etiquetas WHERE CodUsur = 5 AND prunit = 1000.5").toInt(), 2);
        dialogs->clear();
        tela.grdEtiquetas->item(0, 4)->setText("-1");
        QVERIFY(dialogs->contains("maior que zero"));
        // With the comma as decimal mark, 1.5 is not a valid price and is refused with a message
        // instead of being given some other meaning.
        tela.grdEtiquetas->item(0, 5)->setText("1.5");
        QVERIFY(dialogs->contains("não serve"));
        // The description belongs to the product, not to the queue, so the edit is turned down and
        // the cell gets its old text back.
        tela.grdEtiquetas->item(0, 2)->setText("OUTRO NOME");
        QCOMPARE(dialogs->last(), QString("As alterações nesse campo não será efetiva"));
        QCOMPARE(tela.grdEtiquetas->item(0, 2)->text(), QString("ANEL SOLITARIO OURO BRANCO"));
        QCOMPARE(filaDo(5), 2);
        // Zero is valid in the grid and removes the line, while the count field refuses it as
        // personaRecusa shows.
        tela.grdEtiquetas->item(0, 4)->setText("0");
        QCOMPARE(filaDo(5), 0);
        QCOMPARE(filaDo(6), 2);
    }

    // Printing sends the user's labels to the port of sys.txt; a port that
    // cannot be opened is refused with a message.
    void personaImprime()
    {
        // The folder must exist beforehand, since the screen does not create one for the port, as
        // the naoexiste case further down shows.
        QVERIFY(QDir().mkpath(disco("etq")));
        // The port is on the second line of sys.txt, and it becomes the only entry in the port
        // list.
        gravaSys("servidor\r\nC:\\etq\\zebra.prn\r\n");
        filaDeOutroUsuario();
        Db::exec("INSERT INTO etiquetas (codprod, referencia, prunit, codfabricante, CodUsur) VALUES"
                 " (7, 'AB123456', 1234.5, NULL, 5), (2, 'BR001', 20, NULL, 5), (2, 'BR001', 20, NULL, 5),"
                 " (2, 'BR001', 20, NULL, 5)");
        TfrmEtiquetaPersona tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        QCOMPARE(tela.cbxPorta->count(), 1);
        QCOMPARE(tela.cbxPorta->currentText(), QString("C:\\etq\\zebra.prn"));
        // The fourth model is the one whose output is checked below as ZPL commands.
        tela.cbxModelo->setCurrentIndex(3);
        UiTest::type(tela.edtCopias, "2");
        QTest::keyClick(&tela, Qt::Key_F3);
        QCOMPARE(dialogs->shown.size(), 0);
        QFile f(disco("etq/zebra.prn"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray zpl = f.readAll();
        f.close();
        // One single label (the medal) and two pair labels of earrings (a pair and a half).
        QCOMPARE(zpl.count("^XA"), 4);   // memory clearing + three labels
        // Two copies are asked for through the ^PQ command of each label, not by sending the label
        // twice. The memory clearing carries no ^PQ2, hence 3 here against 4 for ^XA.
        QCOMPARE(zpl.count("^PQ2"), 3);
        QVERIFY(zpl.contains("^FD5901234123457^FS"));
        // Three queued earrings fill one pair label and half of another, so the barcode appears 2
        // + 1 = 3 times.
        QCOMPARE(zpl.count("^FD4006381333931^FS"), 3);
        QVERIFY(zpl.contains("^FDJOIAS BELLA LTDA^FS"));
        QVERIFY(!zpl.contains("7891234500014"));   // the other user's labels

        dialogs->clear();
        tela.edtCopias->setText("0");
        tela.btnImprimir->click();
        QVERIFY(dialogs->contains("Nº Copias"));
        tela.edtCopias->setText("1");
        // Removes the earlier output so that it cannot be mistaken for a result of the refused
        // print.
        QFile::remove(f.fileName());
        tela.cbxPorta->clear();
        tela.cbxPorta->addItem("C:\\naoexiste\\zebra.prn");
        tela.btnImprimir->click();
        QVERIFY2(dialogs->contains("Não foi possível abrir a porta da impressora de etiquetas"), qPrintable(dialogs->last()));
        QVERIFY(!QFile::exists(disco("naoexiste")));

        dialogs->clear();
        // The two rows of user 6 remain, so the message also proves that they are not counted as
        // something to print.
        Db::exec("DELETE FROM etiquetas WHERE CodUsur = 5");
        tela.btnImprimir->click();
        QCOMPARE(dialogs->last(), QString("Não há produtos a serem impressos nas etiquetas correspondentes."));
    }

    // Jewellery: one queue row per product with its copies; a second entry
    // of the same reference adds to it.
    void personaJoia()
    {
        // Jewellery mode is on when this value equals the company's own cnpj. It is written before
        // the screen is built.
        Db::exec("UPDATE cadparametos SET CnpjEtiquetaJoia = '12345678000199'");
        TfrmEtiquetaPersona tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        QVERIFY(tela.joia());
        QVERIFY(tela.rbReferencia->isChecked());
        // Two rounds of 3 must end as one row with quantidade 6, not as two rows or six.
        for (int vez = 0; vez < 2; ++vez) {
            UiTest::type(tela.edtCodProd, "BR001");
            sai(tela.edtCodProd);
            // The typed price replaces the product's 20.00 and is what gets stored.
            UiTest::type(tela.edtPreco, "12,60");
            UiTest::type(tela.edtQtEtiquetas, "3");
            sai(tela.edtQtEtiquetas);
        }
        QCOMPARE(Db::scalar("SELECT quantidade FROM etiquetas WHERE CodUsur = 5").toInt(), 6);
        QCOMPARE(Db::scalar("SELECT prunit FROM etiquetas WHERE CodUsur = 5").toDouble(), 12.6);
        QCOMPARE(tela.grdEtiquetas->rowCount(), 1);
        const QList<Etiqueta> e = tela.EtiquetasDaFila();
        QCOMPARE(e.size(), 1);
        QCOMPARE(e[0].copias, 6);
        // The last four digits are the price rounded to whole reais: 12,60 gives 0013.
        QCOMPARE(e[0].elementos[1].dados, QString("COD 24 0013"));
        tela.rbAneis->click();
        QCOMPARE(tela.grdEtiquetas->rowCount(), 0);
    }

    // The quote importer queues the quote's lines for this user and edits them.
    void importador()
    {
        TfrmImportador tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        // Pressed before any quote is typed, so the button itself has to refuse.
        tela.btnInserir->click();
        QCOMPARE(dialogs->last(), QString("Orçamento não encontrado."));
        UiTest::type(tela.edtOrcamento, "901");   // not counted in statistics
        sai(tela.edtOrcamento);
        QCOMPARE(tela.lblCliente->text(), QString());
        // The dash is dropped, so 9-00 is read as quote 900.
        UiTest::type(tela.edtOrcamento, "9-00");
        sai(tela.edtOrcamento);
        QCOMPARE(tela.lblCliente->text(), QString("MARIA CLIENTE"));
        QCOMPARE(tela.lblData->text(), QString("05/03/2024"));
        QCOMPARE(tela.lblValor->text(), QString("109,80"));
        tela.btnInserir->click();
        QCOMPARE(tela.grdItens->quantidade(), 2);   // the returned line is not labelled
        // The importer keeps the number of labels in quantidade: 2 for product 1 and 1 for product
        // 2.
        QCOMPARE(Db::scalar("SELECT SUM(quantidade) FROM etiquetas WHERE numped = 900 AND CodUsur = 5").toInt(), 3);
        tela.grdItens->selectRow(0);
        tela.grdItens->escolheAtual();
        QVERIFY(tela.pnlEdicao->isVisible());
        // The grid is locked while a line is being edited, so the selection cannot move to another
        // line before saving.
        QVERIFY(!tela.grdItens->isEnabled());
        tela.edtPreco->setText("15,00");
        tela.edtQuantidade->setText("0");
        tela.btnSalvar->click();
        // A refused save keeps the panel open, so the user can correct the quantity without
        // choosing the line again.
        QVERIFY(dialogs->contains("maior que zero"));
        QVERIFY(tela.pnlEdicao->isVisible());
        tela.edtQuantidade->setText("4");
        tela.btnSalvar->click();
        QVERIFY(!tela.pnlEdicao->isVisible());
        QCOMPARE(Db::scalar("SELECT quantidade FROM etiquetas WHERE codprod = 1").toInt(), 4);
        QCOMPARE(Db::scalar("SELECT prunit FROM etiquetas WHERE codprod = 1").toDouble(), 15.0);
        tela.grdItens->selectRow(1);
        tela.grdItens->escolheAtual();
        // Deleting asks first; the answer has to be ready before the click.
        dialogs->answers = {true};
        tela.btnExcluir->click();
        QCOMPARE(tela.grdItens->quantidade(), 1);
    }

    // "Importar Orçamento" opens the importer; on its return the grid shows the import.
    void personaAbreImportador()
    {
        TfrmEtiquetaPersona tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        bool visto = false;
        // The handler fills in and closes the importer during the click on btnImportarOrcamento.
        // The grid is read only after that click has returned.
        UiTest::quandoAberta<TfrmImportador>(
            [&](TfrmImportador *i) {
                UiTest::type(i->edtOrcamento, "900");
                sai(i->edtOrcamento);
                i->btnInserir->click();
                i->btnSair->click();
            },
            &visto);
        tela.btnImportarOrcamento->click();
        QVERIFY(visto);
        QCOMPARE(tela.grdEtiquetas->rowCount(), 2);
    }

    void grandeInsereEImprime()
    {
        filaDeOutroUsuario();
        TfrmEtiquetaGra tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        // Entry fields stay disabled until btnNovo starts an entry.
        QVERIFY(!tela.edtCodProd->isEnabled());
        tela.btnNovo->click();
        QCOMPARE(dialogs->shown.size(), 0);   // nothing of this user to throw away
        QCOMPARE(tela.edtQuantidade->text(), QString("1"));
        // The same product entered twice must add up in one grid line, 2 + 2 = 4. The lower-case
        // reference has to find AB123456 all the same.
        for (const char *qt : {"2", "2"}) {
            UiTest::type(tela.edtCodProd, "ab123456");
            UiTest::type(tela.edtQuantidade, qt);
            tela.btnInserir->click();
        }
        QCOMPARE(tela.grdEtiquetas->quantidade(), 1);
        QCOMPARE(tela.grdEtiquetas->modelo()->registro(0).value("total").toInt(), 4);
        QCOMPARE(tela.edtCodProd->text(), QString());
        QCOMPARE(tela.edtQuantidade->text(), QString("1"));

        UiTest::type(tela.edtCodProd, "AB123456");
        UiTest::type(tela.edtQuantidade, "0");
        tela.btnInserir->click();
        QVERIFY(dialogs->contains("maior que zero"));
        UiTest::type(tela.edtCodProd, "NAOEXISTE");
        UiTest::type(tela.edtQuantidade, "2");
        tela.btnInserir->click();
        QVERIFY(dialogs->contains("Não há produto com a referência \"NAOEXISTE\""));
        tela.edtCodProd->clear();
        tela.btnInserir->click();
        QCOMPARE(dialogs->last(), QString("Há campo em branco!"));
        // The three refused entries added nothing; the 4 rows are those of the first two.
        QCOMPARE(filaDo(5), 4);

        // 23 labels: 22 on the first page (11 pairs), one on the second.
        UiTest::type(tela.edtCodProd, "AB123456");
        // 19 more on top of the 4 already queued make the 23.
        UiTest::type(tela.edtQuantidade, "19");
        tela.btnInserir->click();
        QList<QStringList> paginas;
        // Set before the click because the pages are handed over during printing; the texts are
        // copied into paginas, as the document is only lent to the function.
        TextPrinter::setOutput([&](const TextPrinter &doc) { paginas = doc.pageTexts(); });
        tela.btnImprimirEtiqueta->click();
        QCOMPARE(paginas.size(), 2);
        const QStringList &p1 = paginas[0];
        // Reference characters 3-8, then 1-2, the price digits and the unit; two across.
        QCOMPARE(p1[1].count("123456AB123450  (PC)"), 2);
        QCOMPARE(p1[1].indexOf("123456AB123450"), 0);   // brought inside the page
        // The text is 20 characters long, so centring it on column 47 starts it at 47 - 10 = 37.
        QCOMPARE(p1[1].lastIndexOf("123456AB123450"), 37);   // centred on column 47
        // A description over 26 characters: 22 on the first line, the rest below.
        QCOMPARE(p1[2].count("MEDALHA OURO 18K CRAVE"), 2);
        QCOMPARE(p1[3].count("JADAS"), 2);
        // A pair takes six lines, so the eleventh starts its text at index 1 + 10 x 6 = 61.
        QCOMPARE(p1[61].count("123456AB123450"), 2);   // line 62: the eleventh pair
        QCOMPARE(paginas[1][1].count("123456AB123450"), 1);

        // Leaving offers to throw this user's labels away.
        dialogs->answers = {true};
        tela.btnSair->click();
        QCOMPARE(dialogs->last(), QString("Deseja excluir as etiquetas"));
        QCOMPARE(filaDo(5), 0);
        // Throwing the labels away on leaving is limited to the owner, just like clearing the
        // list.
        QCOMPARE(filaDo(6), 2);
    }

    // A description of 26 characters takes one line; from 27 on, two.
    void grandeDescricaoLonga_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("linha3");
        QTest::addColumn<QString>("linha4");
        QTest::newRow("26") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << "";
        // With 27 characters the cut falls after the 22nd, V, and not after the 26th, so WXYZ1
        // goes to the second line.
        QTest::newRow("27") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ1" << "ABCDEFGHIJKLMNOPQRSTUV" << "WXYZ1";
    }
    void grandeDescricaoLonga()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, linha3);
        QFETCH(QString, linha4);
        // The record is put together by hand, so the layout is tested without the database. The
        // field names must be those that ImprimeEtiquetas reads.
        QSqlRecord r;
        for (const char *c : {"referencia", "descricao", "und", "punit"})
            r.append(QSqlField(c, QMetaType(QMetaType::QString)));
        r.setValue("referencia", "XY0001");
        r.setValue("descricao", descricao);
        r.setValue("und", "UN");
        r.setValue("punit", "1234567.8");
        TextPrinter tp;
        tp.abrir();
        TfrmEtiquetaGra::ImprimeEtiquetas(tp, {r});
        const QStringList p = tp.pageTexts().at(0);
        // XY0001 gives 0001 and then XY; the price becomes 1.234.567,80 and keeps only its digits,
        // 123456780.
        QCOMPARE(p[1].trimmed(), QString("0001XY123456780  (UN)"));   // thousands points vanish too
        QCOMPARE(p[2].trimmed(), linha3);
        QCOMPARE(p[3].trimmed(), linha4);
    }

    void grandeNovoPerguntaAntesDeLimpar()
    {
        Db::exec("INSERT INTO etiquetas (codprod, referencia, prunit, codfabricante, CodUsur) VALUES (7, 'AB123456', 1, 'G', 5)");
        filaDeOutroUsuario();
        TfrmEtiquetaGra tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        QCOMPARE(tela.grdEtiquetas->quantidade(), 1);
        // Answering no must keep the label; the second round, after btnCancela, answers yes and
        // clears user 5 only.
        dialogs->answers = {false};
        tela.btnNovo->click();
        QCOMPARE(dialogs->last(), QString("Deseja excluir as etiquetas"));
        QCOMPARE(filaDo(5), 1);
        tela.btnCancela->click();
        dialogs->answers = {true};
        tela.btnNovo->click();
        QCOMPARE(filaDo(5), 0);
        QCOMPARE(filaDo(6), 2);
        QCOMPARE(tela.grdEtiquetas->quantidade(), 0);
    }

    void pequenaInsere_data()
    {
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("porEtiqueta");
        QTest::addColumn<QStringList>("pecas");   // empty: refused
        // The expected list holds the pieces on each label: full labels first, then the remainder,
        // 23 = 10 + 10 + 3.
        QTest::newRow("23 at 10") << "23" << "10" << QStringList{"10", "10", "3"};
        QTest::newRow("5 at 10") << "5" << "10" << QStringList{"5"};
        QTest::newRow("20 at 10") << "20" << "10" << QStringList{"10", "10"};
        // With no size per label there is nothing to divide by, so the whole quantity goes on one
        // label. An explicit 0 is refused instead.
        QTest::newRow("empty per label: all on one") << "7" << "" << QStringList{"7"};
        QTest::newRow("quantity 0") << "0" << "10" << QStringList{};
        QTest::newRow("negative quantity") << "-5" << "10" << QStringList{};
        QTest::newRow("0 a label") << "5" << "0" << QStringList{};
        QTest::newRow("a fraction") << "2,5" << "10" << QStringList{};
    }
    void pequenaInsere()
    {
        QFETCH(QString, quantidade);
        QFETCH(QString, porEtiqueta);
        QFETCH(QStringList, pecas);
        TfrmEtiquetaPeq tela;
        pequenaComFila(tela, quantidade, porEtiqueta);
        QStringList gravadas;
        // The small-label screen stores the pieces in codfabricante and the index in prunit.
        // Ordering by codetiqueta returns the labels as they were inserted, so the remainder comes
        // last.
        for (const QSqlRecord &r : Db::rows("SELECT codfabricante, prunit, referencia, codprod FROM etiquetas"
                                            " WHERE CodUsur = 5 ORDER BY codetiqueta")) {
            gravadas << r.value(0).toString();
            // Rounding would give 1.235 from 1.23456, so this tells the two apart.
            QCOMPARE(r.value(1).toDouble(), 1.234);   // the index truncated to 3 decimals
            QCOMPARE(r.value(3).toInt(), 7);
        }
        QCOMPARE(gravadas, pecas);
        if (pecas.isEmpty()) {
            QVERIFY(dialogs->contains("maior que zero"));
            return;
        }
        // Labels with different piece counts still share one grid line for the product.
        QCOMPARE(tela.grdEtiquetas->quantidade(), 1);
        QCOMPARE(tela.grdEtiquetas->modelo()->texto(0, 3), QString("3.086,25"));   // 1.234,50 x 2,5
        // The size per label returns to 10 after inserting, also when it had been left empty,
        // while the reference is cleared for the next product.
        QCOMPARE(tela.edtQntPorEtiqueta->text(), QString("10"));
        QCOMPARE(tela.edtRefProduto->text(), QString());
    }

    void pequenaPadronizacao()
    {
        TfrmEtiquetaPeq tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        tela.btnNovo->click();
        // Choosing the standard with id 2 in the button group fills in the size per label, here
        // 50.
        tela.rgPadronizacao->button(2)->click();
        QCOMPARE(tela.edtQntPorEtiqueta->text(), QString("50"));
    }

    // 81 labels: five across, sixteen rows a page, the 81st on a new page.
    void pequenaImprimeIndice()
    {
        TfrmEtiquetaPeq tela;
        // 810 pieces at 10 a label make exactly 81 labels, one more than the 5 x 16 = 80 that fit
        // on a page.
        pequenaComFila(tela, "810");
        QCOMPARE(filaDo(5), 81);
        QList<QStringList> paginas;
        TextPrinter::setOutput([&](const TextPrinter &doc) { paginas = doc.pageTexts(); });
        tela.btnImprimirEtiqueta->click();
        QCOMPARE(paginas.size(), 2);
        QCOMPARE(paginas[0][0].count("AB123456"), 5);
        QCOMPARE(paginas[0][0].indexOf("AB123456"), 0);
        QCOMPARE(paginas[0][1].count("1,234"), 5);
        // A row of labels takes four lines, so the sixteenth starts at index 15 x 4 = 60.
        QCOMPARE(paginas[0][60].count("AB123456"), 5);   // line 61: the sixteenth row
        QCOMPARE(paginas[1][0].count("AB123456"), 1);
    }

    // "Reais" labels are wide: three across, every one inside the 96 columns.
    void pequenaImprimeReaisDentroDaPagina()
    {
        TfrmEtiquetaPeq tela;
        // 50 pieces make five labels: three in the first row and two in the next, which starts at
        // line index 4.
        pequenaComFila(tela, "50");
        tela.rbReais->setChecked(true);
        tela.chkFormatoTermica->setChecked(true);
        QList<QStringList> paginas;
        TextPrinter::setOutput([&](const TextPrinter &doc) { paginas = doc.pageTexts(); });
        tela.btnImprimirEtiqueta->click();
        QCOMPARE(paginas.size(), 1);
        for (const QString &l : paginas[0])
            QVERIFY2(l.size() <= 96, qPrintable(l));
        QCOMPARE(paginas[0][0].count("REF AB 123456"), 3);
        QCOMPARE(paginas[0][1].count("COD 24 0003"), 3);   // 2,5 x 1,234 rounded
        QCOMPARE(paginas[0][4].count("REF AB 123456"), 2);
    }

    // A value wider than the mask (an index from 1.000, a value in reais) and
    // a count of seven digits stay on their label: from its first column,
    // whole, never left of the paper nor over the next label.
    void pequenaValorLargoFicaNaEtiqueta_data()
    {
        QTest::addColumn<bool>("reais");
        QTest::addColumn<double>("indice");
        QTest::addColumn<QString>("pecas");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("linha3");
        // The value is right-aligned in seven characters and the count in eight, hence the leading
        // blanks.
        QTest::newRow("index fits the mask") << false << 1.234 << "10" << "  1,234" << "      10";
        // 1234,500 has eight characters, one more than the mask, so it starts at the label's first
        // column.
        QTest::newRow("index of 1.000 and up") << false << 1234.5 << "100" << "1234,500" << "     100";
        QTest::newRow("six-digit count") << false << 12.5 << "999999" << " 12,500" << "  999999";
        QTest::newRow("seven-digit count") << false << 12.5 << "1234567" << " 12,500" << "1234567";
        // In reais the value is the index times indiceOuro: 999.999 x 2500 = 2499997.5.
        QTest::newRow("reais") << true << 999.999 << "10" << "2499997,500" << "      10";
    }
    void pequenaValorLargoFicaNaEtiqueta()
    {
        QFETCH(bool, reais);
        QFETCH(double, indice);
        QFETCH(QString, pecas);
        QFETCH(QString, valor);
        QFETCH(QString, linha3);
        QList<QSqlRecord> linhas;
        // Five labels fill one row when printing indexes, so each label but the last has a
        // neighbour that a wide value could run into. In reais they take two rows.
        for (int i = 0; i < 5; ++i) {
            QSqlRecord r;
            for (const char *c : {"referencia", "prunit", "codfabricante"})
                r.append(QSqlField(c, QMetaType(QMetaType::QString)));
            r.setValue("referencia", "AB123456");
            r.setValue("prunit", indice);
            r.setValue("codfabricante", pecas);
            linhas << r;
        }
        TfrmEtiquetaPeq::Layout layout;
        layout.reais = reais;
        layout.indiceOuro = 2500;
        QList<QStringList> paginas;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &doc) { paginas = doc.pageTexts(); });
        PrintCheck::setEnabled(true);
        // Discards faults noted earlier, so that the list taken after printing belongs to this
        // document.
        PrintCheck::take();
        TextPrinter tp;
        tp.abrir();
        TfrmEtiquetaPeq::ImprimeEtiquetas(tp, linhas, layout);
        tp.fechar();
        const QList<PrintFault> faltas = PrintCheck::take();
        // The checker and the output function are put back before the checks start, because a
        // failing check returns at once and would leave both in place for the tests that follow.
        PrintCheck::setEnabled(false);
        TextPrinter::setOutput(anterior);
        QStringList texto;
        for (const PrintFault &f : faltas)
            texto << f.describe();
        QVERIFY2(faltas.isEmpty(), qPrintable(texto.join("\n")));
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(paginas[0][1].startsWith(valor), qPrintable(paginas[0][1]));
        // The value must appear whole once per column; if a neighbour had overwritten part of it,
        // the count would be lower.
        QCOMPARE(paginas[0][1].count(valor.trimmed()), TfrmEtiquetaPeq::Colunas(reais).size());
        QVERIFY2(paginas[0][2].startsWith(linha3), qPrintable(paginas[0][2]));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc code has to be included here,
// after the class.
QTEST_MAIN(TstTelasEtiquetas)
#include "tst_telasetiquetas.moc"
