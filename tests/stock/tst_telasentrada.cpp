/*
 * Drives the goods-entry screens (entry, posting, cancelling and the period list) with simulated
 * typing and clicks, then checks the database rows, the messages and the printed text.
 * RecordingDialogs stands in for the user: the test queues the yes/no answers before a click and
 * afterwards looks for the message it expects. Qt Test runs the slots in declaration order on one
 * database, and they build on each other: note 501 is posted by one slot and cancelled by a later
 * one, and note 502 is saved, posted, listed and printed by successive ones. The clock is fixed,
 * so dates and the five-day rule don't depend on the day of the run.
 */
#include "shell/gradelista.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/documentos.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "shell/grupoopcoes.h"
#include "stock/tfrmatualizanfentrada.h"
#include "stock/tfrmcancelanfentrada.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "stock/notaentrada.h"
#include "stock/tfrmentmercadoria.h"
#include "stock/tfrmrelentradamercadorias.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_telasentrada");
// The day the clock is fixed to. Typed notes are issued the day before, and cancelaNaTela moves
// the clock 6 days past it for one click.
const QDate kHoje(2026, 6, 10);

// The Tab matters as much as the text: leaving the box is what triggers the screen's reaction,
// such as the supplier name that digitaNota checks straight after the code.
void digitaESai(QLineEdit *e, const QString &texto)
{
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Read from the table rather than from a screen, so a test sees what was really stored. A product
// that doesn't exist would read as 0.
double fisico(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

// The second stock figure kept per product. An entry has to move it together with fisico, which
// digitaSalvaEAtualiza checks.
double fiscal(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT quota FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

int contaNotas()
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradas")).toInt();
}

// Chooses the row of the list whose column `campo` holds `valor`, as a double click does.
void escolhe(GradeLista *grade, const QString &campo, const QVariant &valor)
{
    const auto &regs = grade->modelo()->registros();
    for (int i = 0; i < regs.size(); ++i) {
        if (regs.at(i).value(campo) == valor) {
            // The row has to be made current first, since escolheAtual takes no argument and acts
            // on the current row.
            grade->setCurrentIndex(grade->model()->index(i, 0));
            grade->escolheAtual();
            return;
        }
    }
    // QFAIL marks the running test as failed but returns only from this helper; the calling test
    // goes on to its next line.
    QFAIL(qPrintable(QStringLiteral("row not found: %1").arg(valor.toString())));
}

// The notes list of every kind entered from yesterday on, searched.
void pesquisaDesdeOntem(TfrmRelEntradaMercadorias &r)
{
    UiTest::show(&r);
    // Notes 501 and 502 are entered on kHoje, so a start one day earlier takes them in.
    r.d1->setDate(kHoje.addDays(-1));
    // Index 3 lifts the filter by kind; relacaoEImpressao later picks index 0 to narrow the list
    // to 'A'.
    r.RadioGroup1->setItemIndex(3);
    r.btnPesquisarClick();
}

} // namespace

// Slots with a _data partner run once per row of it. A failed check returns from the slot at once,
// so anything that must be undone is undone before the checks or by a scope guard.
class TstTelasEntrada : public QObject
{
    Q_OBJECT
    int fornec = 0;
    // Like fornec, filled by initTestCase from the key of the inserted row. The tests type both as
    // codes and query by them.
    int produto = 0;

    // Types a note of one item on the entry screen, up to the save.
    void digitaNota(TfrmEntMercadoria &f, int numnota, const QString &qt, const QString &preco, const QString &total)
    {
        // The button inserts the note's row straight away, before anything is typed, which is why
        // a transaction number exists at once and why an abandoned note has to be cancelled.
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(f.numtransent() > 0);
        digitaESai(f.edtCodFornec, QString::number(fornec));
        QCOMPARE(f.lblRazaoSocial->text(), QStringLiteral("DISTRIBUIDORA NORTE"));
        digitaESai(f.edtSerie, QStringLiteral("1"));
        digitaESai(f.edtNumNota, QString::number(numnota));
        f.edtDtEmissao->setDate(kHoje.addDays(-1));
        digitaESai(f.edtVlFrete, QStringLiteral("0"));
        digitaESai(f.edtVlTotal, total);
        // The item boxes are on page 1 and the head's on page 0, so the page is switched before
        // typing. Tests that go back to the head afterwards set page 0 first.
        f.PageControl1->setCurrentIndex(1);
        digitaESai(f.edtCodProd, QString::number(produto));
        // The button becomes usable once the product code has been accepted, so this also proves
        // the lookup worked.
        QVERIFY(f.btnAdicionaItem->isEnabled());
        digitaESai(f.edtQt, qt);
        digitaESai(f.edtPrUnit, preco);
        // The callers' totals include this 10 %: 8 x 1000 gives 8800, 1 x 100 gives 110 and 2 x 5
        // gives 11,00.
        digitaESai(f.edtIpi, QStringLiteral("10"));
        QTest::mouseClick(f.btnAdicionaItem, Qt::LeftButton);
        QCOMPARE(f.DBGrid_Produtos->quantidade(), 1);
        // With an item in the note, its number and supplier are locked. The series stays open, and
        // serieDeTresDigitosComChave relies on that to retype it after this helper.
        QVERIFY(!f.edtNumNota->isEnabled());
        QVERIFY(!f.edtCodFornec->isEnabled());
    }

    // The screen shown with a note of one item of 1 x 100,00 typed, up to
    // the save (digitaNota).
    void abreNotaDeUmItem(TfrmEntMercadoria &f, int numnota)
    {
        UiTest::show(&f);
        digitaNota(f, numnota, QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("110"));
    }

    // "Cancelar" answered "Sim": the note under entry is gone with its items.
    void cancelaANota(TfrmEntMercadoria &f, RecordingDialogs &dialogs)
    {
        // Taken before the click, so the query below asks about the cancelled note whatever the
        // screen holds afterwards.
        const int k = f.numtransent();
        // Replaces the whole queue, so answers a refused save didn't use can't be taken for the
        // reply to this question.
        dialogs.answers = {true};
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QVERIFY(!Db::scalar(QStringLiteral("SELECT 1 FROM nfentradas WHERE numtransent = ?"), {k}).isValid());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The typed and expected values use a decimal comma and dotted thousands. QLocale objects
        // built without arguments follow this default, while QString::number doesn't, so codes are
        // typed without separators.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Has to come before the inserts and updates below, which fill the new schema.
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(kHoje, QTime(11, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        // The account goes in before the parameter row that refers to it by its code, 20.
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa)"
                                " VALUES (20, 'COMPRA DE MERCADORIAS', 'S')"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET contcompramercadoria = 20, TipoPesqPedido = 'INTERNO'"));
        Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '3'"));
        // Later tests depend on these values: the name is looked for on screen and in print, 'CE'
        // is located beside the note's value, and the digits of the cgc sit inside the access
        // keys.
        fornec = Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor, fantasia, uf, cgc)"
                                         " VALUES ('DISTRIBUIDORA NORTE', 'NORTE', 'CE', '44.556.677/0001-90')"))
                     .lastInsertId()
                     .toInt();
        // Opening with 2 units at a cost of 10 makes the average cost checkable: after 8 units at
        // 1.100 it is (20 + 8800) / 10 = 882.
        produto = Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, qtestoque, quota, custocont, und)"
                                          " VALUES ('ANEL DE PRATA', 'S', 2, 2, 10, 'UN')"))
                      .lastInsertId()
                      .toInt();
    }

    // A note typed, saved and posted at save: the stock, the cost and the ledger move.
    void digitaSalvaEAtualiza()
    {
        // Declared before the screen, so it is destroyed after it and can still answer while the
        // screen closes.
        RecordingDialogs dialogs;
        dialogs.answers = {true, true};   // save, then post
        TfrmEntMercadoria f;
        UiTest::show(&f);
        digitaNota(f, 501, QStringLiteral("8"), QStringLiteral("1000"), QStringLiteral("8800"));
        // Read before the save, because a successful save clears the screen.
        const int k = f.numtransent();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY2(dialogs.contains(QStringLiteral("estoque atualizado")), qPrintable(dialogs.last()));
        // The opening 2 units plus the 8 entered; the fiscal figure started at 2 as well and has
        // to reach the same 10.
        QCOMPARE(fisico(produto), 10.0);
        QCOMPARE(fiscal(produto), 10.0);
        // 2 at 10 + 8 at 1.100 (price + 10 % IPI)
        QCOMPARE(Db::scalar(QStringLiteral("SELECT custocont FROM cadprod WHERE codprod = ?"), {produto}).toDouble(),
                 (2 * 10 + 8 * 1100.0) / 10);
        // The note has one item, so posting must leave exactly one ledger row of type 'EM' for it.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numtransent = ? AND tipo = 'EM'"),
                            {k})
                     .toInt(),
                 1);
        const auto nota = Db::first(QStringLiteral("SELECT numnota, serie, codfornec, dtemissao, QtItens, dtatualizacao,"
                                                   " tipo FROM nfentradas WHERE numtransent = ?"),
                                    {k});
        QCOMPARE(nota->value(0).toInt(), 501);
        QCOMPARE(nota->value(1).toString(), QStringLiteral("1"));
        QCOMPARE(nota->value(2).toInt(), fornec);
        QCOMPARE(nota->value(3).toDate(), kHoje.addDays(-1));
        QCOMPARE(nota->value(4).toInt(), 1);
        // A filled dtatualizacao is how the tests tell a posted note from one that is only saved.
        QVERIFY(!nota->value(5).isNull());
        // digitaNota doesn't touch the kind radio, so 'AB' is the kind a note gets by default.
        QCOMPARE(nota->value(6).toString(), QStringLiteral("AB"));
        QVERIFY(f.btnNovo->isEnabled());
        QVERIFY(!f.btnSalvar->isEnabled());
    }

    // "Cancelar" leaves no row behind; the kind radio writes the kind at once.
    void cancelaAEntrada()
    {
        RecordingDialogs dialogs;
        TfrmEntMercadoria f;
        UiTest::show(&f);
        // Counted relative to the rows already there, since the note posted by the previous slot
        // is still in the table.
        const int antes = contaNotas();
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        const int k = f.numtransent();
        QCOMPARE(contaNotas(), antes + 1);
        digitaESai(f.edtCodFornec, QString::number(fornec));
        QTest::mouseClick(f.RadioGroup1->botao(1), Qt::LeftButton);
        // Queried while the note is still open, which proves that the kind doesn't wait for the
        // save.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT tipo FROM nfentradas WHERE numtransent = ?"), {k}).toString(),
                 QStringLiteral("B"));
        // While a note is open the exit button is off, so the user must save or cancel it. It
        // comes back once the row is gone.
        QVERIFY(!f.btnSair->isEnabled());
        dialogs.answers = {true};
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QCOMPARE(contaNotas(), antes);
        QVERIFY(f.btnSair->isEnabled());
    }

    // Without the posting right the note is saved only; the posting screen
    // refuses to post before a note is chosen, then posts the chosen one.
    void salvaSemDireitoEAtualizaDepois()
    {
        // Changed before the screen is built, so the right is already withdrawn whenever the
        // screen reads it.
        Db::exec(QStringLiteral("UPDATE cadperfil SET AtualEstEntMerc = 'N' WHERE codperfil = 1"));
        RecordingDialogs dialogs;
        // One answer is enough here: without the right there is the save to confirm but no
        // posting.
        dialogs.answers = {true};
        int k = 0;
        {
            // The inner block destroys the entry screen before the posting screen opens, leaving
            // just the number k to carry over.
            TfrmEntMercadoria f;
            UiTest::show(&f);
            digitaNota(f, 502, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("11,00"));
            k = f.numtransent();
            QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
            QVERIFY(dialogs.contains(QStringLiteral("Não esqueça de atualizar o seu estoque")));
        }
        // Given back before the posting screen is built, since the same user now has to post.
        Db::exec(QStringLiteral("UPDATE cadperfil SET AtualEstEntMerc = 'S' WHERE codperfil = 1"));
        const double antes = fisico(produto);
        TfrmAtualizaNFEntrada a;
        UiTest::show(&a);
        // Empties the record, so the checks that follow can't be satisfied by a message from the
        // entry screen.
        dialogs.clear();
        QTest::mouseClick(a.btnAtualizaEstoque, Qt::LeftButton);
        QVERIFY(dialogs.contains(QStringLiteral("selecione uma nota")));
        QCOMPARE(fisico(produto), antes);
        // Choosing the row does two things the posting needs: it sets the chosen note and loads
        // its single item into the second list.
        escolhe(a.DBGrid1, QStringLiteral("numtransent"), k);
        QCOMPARE(a.escolhida(), k);
        QCOMPARE(a.DBGrid2->quantidade(), 1);
        dialogs.answers = {true};
        QTest::mouseClick(a.btnAtualizaEstoque, Qt::LeftButton);
        QVERIFY(dialogs.contains(QStringLiteral("Estoque atualizado com sucesso")));
        // The 10 units left by note 501 become 12.
        QCOMPARE(fisico(produto), antes + 2);
        // The list holds notes still to be posted. 501 was posted at its save and the cancelled
        // one is gone, so posting 502 empties it.
        QCOMPARE(a.DBGrid1->quantidade(), 0);
    }

    // The cancelling screen gives the stock back; an entry older than five
    // days asks first.
    void cancelaNaTela()
    {
        // Finds the note that digitaSalvaEAtualiza posted, so this slot can't be run without that
        // one.
        const int k = Db::scalar(QStringLiteral("SELECT numtransent FROM nfentradas WHERE numnota = 501")).toInt();
        const double antes = fisico(produto);
        RecordingDialogs dialogs;
        TfrmCancelaNFEntrada c;
        UiTest::show(&c);
        // Both 501 and 502 are posted by now and open to cancelling.
        QVERIFY(c.DBGrid1->quantidade() >= 2);
        escolhe(c.DBGrid1, QStringLiteral("numtransent"), k);
        QVERIFY(c.btnCancelar->isEnabled());
        // The first attempt is declined: the stock must stay as it was, and a note entered the
        // same day must not bring up the age warning.
        dialogs.answers = {false};
        QTest::mouseClick(c.btnCancelar, Qt::LeftButton);
        QCOMPARE(fisico(produto), antes);
        QVERIFY(!dialogs.contains(QStringLiteral("05 (cinco) dias")));

        // Chosen again, so the second attempt doesn't depend on what the declined one left
        // selected.
        escolhe(c.DBGrid1, QStringLiteral("numtransent"), k);
        // Six days after the entry is just past the limit of five. The extra question is why two
        // answers are queued this time.
        Clock::setFixed(QDateTime(kHoje.addDays(6), QTime(11, 0)));
        dialogs.clear();
        dialogs.answers = {true, true};
        QTest::mouseClick(c.btnCancelar, Qt::LeftButton);
        // Put back before the checks, because a failed check returns at once and would leave the
        // later slots on the wrong day.
        Clock::setFixed(QDateTime(kHoje, QTime(11, 0)));
        QVERIFY(dialogs.contains(QStringLiteral("05 (cinco) dias")));
        QVERIFY(dialogs.contains(QStringLiteral("cancelada e estoque atualizado")));
        // The 8 units of note 501 come off again: 12 becomes 4, which are the opening 2 and the 2
        // of note 502.
        QCOMPARE(fisico(produto), antes - 8);
        QVERIFY(!Db::scalar(QStringLiteral("SELECT 1 FROM nfentradas WHERE numtransent = ?"), {k}).isValid());
    }

    // The list of the period and its text print.
    void relacaoEImpressao()
    {
        RecordingDialogs dialogs;
        TfrmRelEntradaMercadorias r;
        pesquisaDesdeOntem(r);
        QCOMPARE(r.DBGrid1->quantidade(), 1);   // note 502
        QCOMPARE(r.lblQtNotas->text(), QStringLiteral("01"));
        QCOMPARE(r.DBGrid2->quantidade(), 1);
        TextPrinter rd;
        r.ImprimeNotas(rd);
        // The first page as a list of lines counted from 0. value() gives an empty result when a
        // page or line isn't there, so a short print fails a check instead of reading out of
        // range.
        const QStringList pagina = rd.pageTexts().value(0);
        // Either form of the title passes, the plain one or the one with its letters spaced out.
        QVERIFY(pagina.value(0).contains(QStringLiteral("Relacao de Notas Fiscais de Entrada"))
                || pagina.value(0).contains(QStringLiteral("R e l a c a o")));
        QVERIFY(pagina.value(6).contains(QStringLiteral("502")));
        QVERIFY(pagina.value(6).contains(QStringLiteral("DISTRIBUIDORA NORTE")));
        QVERIFY(pagina.value(7).startsWith(QStringLiteral("Obs.:")));
        QVERIFY(pagina.value(11).startsWith(QStringLiteral("Quantidade:")));
        QVERIFY(pagina.value(11).contains(QStringLiteral("01")));
        QVERIFY(pagina.value(12).startsWith(QStringLiteral("Vl. Notas.:")));
        QVERIFY(pagina.value(12).contains(QStringLiteral("11,00")));   // the note's typed total

        TextPrinter um;
        // Prints the list's current record, which after the search is the only note in it, 502.
        r.ImprimeNota(um, r.DBGrid1->registroAtual());
        const QStringList p1 = um.pageTexts().value(0);
        QVERIFY(p1.value(10).contains(QStringLiteral("Referencia")));
        QVERIFY(p1.value(11).contains(QStringLiteral("ANEL DE PRATA")));
        // The unit value includes the tax: the item's total of 11,00 over 2 units, not the typed
        // price of 5.
        QVERIFY(p1.value(11).contains(QStringLiteral("5,50")));

        // Note 502 has the default kind 'AB', so a filter on 'A' alone must leave it out and bring
        // the total to zero.
        r.RadioGroup1->setItemIndex(0);   // kind 'A' only
        r.btnPesquisarClick();
        QCOMPARE(r.DBGrid1->quantidade(), 0);
        QCOMPARE(r.lblTotalNotas->text(), QStringLiteral("0,00"));
    }

    // One note printed alone, its item at wide values: the unit value (the
    // total over the quantity) and the total each whole, at least a blank
    // column between them, nothing over anything else.
    void notaSozinhaValoresLargos_data()
    {
        QTest::addColumn<double>("qt");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("unitario");
        QTest::addColumn<QString>("totalImpresso");
        QTest::addColumn<double>("valorNota");   // the note's "Vl Total NF", on its head
        // The unit text is the quotient rounded to four decimals, with trailing zeros dropped down
        // to two: 9999999.99 / 999.999 = 10000.00999, which rounds to 10000.0100 and prints as
        // 10.000,01.
        QTest::newRow("9.999.999,99 em 999,999")
            << 999.999 << 9999999.99 << "10.000,01" << "9.999.999,99" << 9999999.99;
        QTest::newRow("10.000.010,00 em 1.000") << 1000.0 << 10000010.0 << "10.000,01" << "10.000.010,00" << 11.0;
        // Here the quotient is 10000.0000999, so the fourth decimal survives the rounding and the
        // text is two characters longer.
        QTest::newRow("999.999.999,99 em 99.999,999")
            << 99999.999 << 999999999.99 << "10.000,0001" << "999.999.999,99" << 11.0;
        QTest::newRow("um só de 999.999.999,99")
            << 1.0 << 999999999.99 << "999.999.999,99" << "999.999.999,99" << 11.0;
        // The most the print holds: a total of 999.999.999.999,99, a unit
        // value of 999.999.999,99, the widest quantity, and a note's value
        // of 999.999.999,99 (right-aligned in its mask it began on the UF).
        QTest::newRow("999.999.999.999,99 em 1.001")
            << 1001.0 << 999999999999.99 << "999.000.999,001" << "999.999.999.999,99" << 999999999.99;
        // The largest unit value: the quotient 999999999.98999 rounds to 999.999.999,99, right at
        // the limit that itemAlemDaImpressao checks from the other side.
        QTest::newRow("999.999.999.989,99 em 1.000")
            << 1000.0 << 999999999989.99 << "999.999.999,99" << "999.999.999.989,99" << 999999999.99;
        // The quotient exceeds 100000 by only 0.00001, which four decimals can't show, so it
        // prints as a round 100.000,00.
        QTest::newRow("9.999.999,999 unidades")
            << 9999999.999 << 999999999999.99 << "100.000,00" << "999.999.999.999,99" << 999999999.99;
    }
    // Widens note 502 directly in the tables, prints it alone, and measures from the recorded
    // writes where each value begins and ends. It needs the note left by
    // salvaSemDireitoEAtualizaDepois.
    void notaSozinhaValoresLargos()
    {
        QFETCH(double, qt);
        QFETCH(double, total);
        QFETCH(QString, unitario);
        QFETCH(QString, totalImpresso);
        QFETCH(double, valorNota);
        Db::exec(QStringLiteral("UPDATE nfentradasitens SET qtent = ?, vltotalnf = ? WHERE numnota = 502"), {qt, total});
        Db::exec(QStringLiteral("UPDATE nfentradas SET vltotalnf = ? WHERE numnota = 502"), {valorNota});
        // The guard runs on any way out, a failed check included, so the head's total is back at
        // 11 for the next row and the later slots.
        const auto volta = qScopeGuard(
            [] { Db::exec(QStringLiteral("UPDATE nfentradas SET vltotalnf = 11 WHERE numnota = 502")); });
        RecordingDialogs dialogs;
        TfrmRelEntradaMercadorias r;
        pesquisaDesdeOntem(r);
        QCOMPARE(r.DBGrid1->quantidade(), 1);
        TextPrinter rd;
        r.ImprimeNota(rd, r.DBGrid1->registroAtual());
        // Closing the printer would hand the pages to the current output, so an empty one takes
        // its place. setOutput returns the previous one to be put back.
        const auto anterior = TextPrinter::setOutput([](const TextPrinter &) {});
        const QStringList faltas = PrintFaults::of([&] { rd.fechar(); });
        // Restored before the check below, whose failure would return and leave the empty output
        // in force.
        TextPrinter::setOutput(anterior);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        // The item's line: the writes after the description's.
        int linha = 0, fimUnitario = 0, inicioTotal = 0;
        // Each entry reads "line|first column|last column|text", with the text running to the end
        // even if it holds a bar itself. The section() calls below take it apart by those
        // positions.
        const QStringList escritas = rd.writtenTexts().value(0);
        for (const QString &e : escritas)
            if (e.endsWith(QStringLiteral("|ANEL DE PRATA")))
                linha = e.section(QLatin1Char('|'), 0, 0).toInt();
        QVERIFY(linha > 0);
        for (const QString &e : escritas) {
            if (e.section(QLatin1Char('|'), 0, 0).toInt() != linha)
                continue;
            // The starting column tells the values apart: the first write beginning at 76 to 84 is
            // the unit value, and whatever begins beyond 84 has to be the total.
            const int primeira = e.section(QLatin1Char('|'), 1, 1).toInt();
            if (primeira >= 76 && primeira <= 84 && !fimUnitario) {
                QCOMPARE(e.section(QLatin1Char('|'), 3), unitario);
                fimUnitario = e.section(QLatin1Char('|'), 2, 2).toInt();
            } else if (primeira > 84) {
                QCOMPARE(e.section(QLatin1Char('|'), 3), totalImpresso);
                inicioTotal = primeira;
            }
        }
        QVERIFY2(fimUnitario > 0 && inicioTotal > 0, qPrintable(escritas.join(QLatin1Char('\n'))));
        // The end is the last column occupied, so a difference of 2 leaves exactly one blank:
        // ending at 90, the total may begin at 92.
        QVERIFY2(inicioTotal - fimUnitario >= 2, qPrintable(escritas.join(QLatin1Char('\n'))));
        // The note's head: its value whole, clear of the UF before it.
        int cabeca = 0, fimUF = 0, inicioValor = 0;
        for (const QString &e : escritas)
            if (e.contains(QStringLiteral("|DISTRIBUIDORA NORTE")))
                cabeca = e.section(QLatin1Char('|'), 0, 0).toInt();
        for (const QString &e : escritas) {
            if (e.section(QLatin1Char('|'), 0, 0).toInt() != cabeca)
                continue;
            // The state and the value are recognised by their exact text on the supplier's line.
            // If either isn't found its column stays 0 and the check below fails.
            if (e.section(QLatin1Char('|'), 3) == QLatin1String("CE"))
                fimUF = e.section(QLatin1Char('|'), 2, 2).toInt();
            else if (e.section(QLatin1Char('|'), 3) == FormatarValor(valorNota))
                inicioValor = e.section(QLatin1Char('|'), 1, 1).toInt();
        }
        // Beginning past the state's last column is enough here; no blank column is asked for,
        // unlike between the item's two values.
        QVERIFY2(fimUF > 0 && inicioValor > fimUF, qPrintable(escritas.join(QLatin1Char('\n'))));
    }

    // An item whose unit value or total passes what the note printed alone
    // holds, a quantity past its cell, and a note's value past what its
    // list holds are refused naming what is too large; nothing is written.
    void itemAlemDaImpressao_data()
    {
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("preco");   // with 10 % of IPI
        QTest::addColumn<QString>("valorNota");
        QTest::addColumn<QStringList>("trechos");   // of the refusal
        QTest::newRow("valor unitário de 1.100.000.000,00")
            << QStringLiteral("1") << QStringLiteral("1000000000") << QStringLiteral("0")
            << QStringList{QStringLiteral("O valor unitário do item (Preço, com impostos e frete) passa de 999.999.999,99,"
                                          " o maior que a nota impressa mostra.")};
        // The price with tax is 999.999.998,90, just within the unit limit, so only the total,
        // about 1.099.999.998.789, can cause the refusal.
        QTest::newRow("total acima de 1.000.000.000.000,00")
            << QStringLiteral("1100") << QStringLiteral("909090908,09") << QStringLiteral("0")
            << QStringList{QStringLiteral("O total do item (Quantidade x Preço, com impostos e frete) passa de"
                                          " 999.999.999.999,99, o maior que a nota impressa mostra.")};
        // One thousandth more than the cell holds. A price of 1 keeps the unit value and the total
        // well within their own limits.
        QTest::newRow("10.000.000 unidades")
            << QStringLiteral("10000000") << QStringLiteral("1") << QStringLiteral("0")
            << QStringList{QStringLiteral("\"Quantidade\""), QStringLiteral("9.999.999,999")};
        QTest::newRow("nota de 1.000.000.000,00")
            << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("1000000000")
            << QStringList{QStringLiteral("\"Vl Total NF\""), QStringLiteral("999.999.999,99")};
    }
    // Types the note by hand instead of through digitaNota, which expects the item to be accepted.
    void itemAlemDaImpressao()
    {
        QFETCH(QString, qt);
        QFETCH(QString, preco);
        QFETCH(QString, valorNota);
        QFETCH(QStringList, trechos);
        RecordingDialogs dialogs;
        TfrmEntMercadoria f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        const int k = f.numtransent();
        // Cancels the open note on any way out, so the next row can use number 777 again. Being
        // declared after the dialogs and the screen, the guard runs while both still exist.
        const auto descarta = qScopeGuard([&] {
            dialogs.answers = {true};
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        });
        digitaESai(f.edtCodFornec, QString::number(fornec));
        digitaESai(f.edtSerie, QStringLiteral("1"));
        digitaESai(f.edtNumNota, QStringLiteral("777"));
        f.edtDtEmissao->setDate(kHoje.addDays(-1));
        digitaESai(f.edtVlTotal, valorNota);
        f.PageControl1->setCurrentIndex(1);
        digitaESai(f.edtCodProd, QString::number(produto));
        digitaESai(f.edtQt, qt);
        digitaESai(f.edtPrUnit, preco);
        digitaESai(f.edtIpi, QStringLiteral("10"));
        QTest::mouseClick(f.btnAdicionaItem, Qt::LeftButton);
        // One message has to hold all the pieces: which box is meant and the limit it passed.
        for (const QString &t : trechos)
            QVERIFY2(dialogs.last().contains(t), qPrintable(dialogs.last()));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradasitens WHERE numtransent = ?"), {k}).toInt(), 0);
    }

    // The note's "Vl. Desconto" comes off its goods ("Vl Itens", or the
    // items' sum when "Vl Itens" is left blank): up to them the note is
    // saved and posted; past them the save is refused naming the box, and
    // nothing is stored or posted.
    void descontoDaNota_data()
    {
        QTest::addColumn<int>("numnota");
        QTest::addColumn<QString>("vlItens");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("recusa");
        // The boundary case: a discount equal to the goods is accepted. Accepted notes stay in the
        // table, so each row has a number of its own.
        QTest::newRow("o valor dos itens") << 701 << "100,00" << "100,00" << QString();
        QTest::newRow("acima dos itens") << 702 << "100,00" << "150,00"
                                         << "O campo \"Vl. Desconto\" não pode ser maior que o campo \"Vl Itens\" (100,00).";
        // The sum is 1 x 100 = 100,00, without the 10 % of tax. The last row goes one cent beyond
        // it.
        QTest::newRow("sem Vl Itens, a soma dos itens") << 703 << "" << "100,00" << QString();
        QTest::newRow("sem Vl Itens, acima da soma dos itens")
            << 704 << "" << "100,01"
            << "O campo \"Vl. Desconto\" não pode ser maior que a soma dos itens da nota (100,00).";
    }
    void descontoDaNota()
    {
        QFETCH(int, numnota);
        QFETCH(QString, vlItens);
        QFETCH(QString, desconto);
        QFETCH(QString, recusa);
        RecordingDialogs dialogs;
        dialogs.answers = {true, true};   // save, then post
        TfrmEntMercadoria f;
        abreNotaDeUmItem(f, numnota);
        const int k = f.numtransent();
        // The helper leaves the item page current, and both boxes typed next belong to the head.
        f.PageControl1->setCurrentIndex(0);
        digitaESai(f.edtVlItens, vlItens);
        digitaESai(f.edtVlDesconto, desconto);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // The row exists even when the save is refused, since it was inserted when the note was
        // opened. A refusal therefore shows as a discount of 0 and no posting date.
        const auto nota =
            Db::first(QStringLiteral("SELECT vldesconto, dtatualizacao FROM nfentradas WHERE numtransent = ?"), {k});
        QVERIFY(nota);
        if (recusa.isEmpty()) {
            QVERIFY2(dialogs.contains(QStringLiteral("estoque atualizado")), qPrintable(dialogs.last()));
            QCOMPARE(nota->value(0).toDouble(), 100.0);
            QVERIFY(!nota->value(1).isNull());
            return;
        }
        QCOMPARE(dialogs.last(), recusa);
        QCOMPARE(nota->value(0).toDouble(), 0.0);
        QVERIFY(nota->value(1).isNull());
        cancelaANota(f, dialogs);
    }

    // The head's boxes at the save: the access key pasted as the DANFE prints
    // it (54 characters, 44 digits) is stored whole, a key of another length
    // or whose check digit fails is refused naming its box; "Aliq. ICMS:", a
    // rate though its label holds no "%", takes 0 to 100 and gives "Valor
    // ICMS:" from the base.
    void cabecalhoDaNota_data()
    {
        QTest::addColumn<int>("numnota");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("coluna");     // what the note stores from it
        QTest::addColumn<QString>("gravado");    // stored, when saved
        QTest::addColumn<QString>("recusa");     // part of the refusal; empty: saved
        // The key of the note typed: the supplier's CNPJ, series 1, its number.
        const auto chave = [](int numnota) {
            // The pieces make 27 + 7 + 9 = 43 digits, to which the check digit is added as the
            // 44th. The number is padded to seven places, so 801 goes in as 0000801.
            const QString k = QStringLiteral("352612445566770001905500100") + QString::number(numnota).rightJustified(7, u'0')
                + QStringLiteral("100000123");
            return k + DigitoChaveAcesso(k);
        };
        // Printed in groups of four, as the DANFE prints it.
        const auto impressa = [](const QString &k) {
            QStringList grupos;
            // Eleven groups of four joined by ten blanks give the 54 characters.
            for (int i = 0; i < 44; i += 4)
                grupos << k.mid(i, 4);
            return grupos.join(QLatin1Char(' '));
        };
        QTest::newRow("chave colada como o DANFE imprime")
            << 801 << "edtChaveNFe" << impressa(chave(801)) << "ChaveNFe" << chave(801) << QString();
        // The three letters have to be dropped, leaving the same 44 digits to store.
        QTest::newRow("chave digitada com o prefixo do arquivo")
            << 802 << "edtChaveNFe" << "NFe" + chave(802) << "ChaveNFe" << chave(802) << QString();
        // Pasted from a page in full-width digits, ideographic blanks between
        // the groups: the same key, kept and saved.
        QString larga;
        // Full-width digits lie 0xFEE0 above the ASCII ones, so '0' (U+0030) becomes U+FF10. The
        // blank doesn't follow that offset and is mapped to U+3000 separately.
        for (const QChar c : impressa(chave(807)))
            larga += c == u' ' ? QChar(0x3000) : QChar(c.unicode() + 0xFEE0);
        QTest::newRow("chave colada em dígitos de largura inteira")
            << 807 << "edtChaveNFe" << larga << "ChaveNFe" << chave(807) << QString();
        const QString certo = chave(803).right(1);
        // The next digit, with 9 wrapping round to 0, so it is still one digit and certain to
        // differ from the right one.
        const QString errado = QString::number((certo.toInt() + 1) % 10);
        QTest::newRow("chave com o dígito errado")
            << 803 << "edtChaveNFe" << impressa(chave(803).left(43) + errado) << "ChaveNFe" << QString()
            << QStringLiteral("O dígito verificador da chave de acesso em \"Chave NFe\" não confere (a chave termina em %1"
                              " e os seus 43 primeiros caracteres pedem %2)")
                   .arg(errado, certo);
        QTest::newRow("chave de 43 dígitos")
            << 804 << "edtChaveNFe" << chave(804).left(43) << "ChaveNFe" << QString()
            << "A chave de acesso em \"Chave NFe\" tem 43 caracteres: uma chave tem 44";
        // 18 % of the base of 1.000,00 typed by the test. The column is compared as "180" and the
        // box as "180,00".
        QTest::newRow("aliquota de ICMS de 18") << 805 << "edtAliqICMS" << "18" << "vlicms" << "180" << QString();
        QTest::newRow("aliquota de ICMS de 150")
            << 806 << "edtAliqICMS" << "150" << "vlicms" << QString()
            << "O valor digitado em \"Aliq. ICMS\" não é válido: informe um valor de 0,00 a 100,00";
    }
    void cabecalhoDaNota()
    {
        RecordingDialogs dialogs;
        QFETCH(int, numnota);
        QFETCH(QString, caixa);
        QFETCH(QString, texto);
        QFETCH(QString, coluna);
        QFETCH(QString, gravado);
        QFETCH(QString, recusa);
        dialogs.answers = {true, true};   // save, then post
        TfrmEntMercadoria f;
        abreNotaDeUmItem(f, numnota);
        const int k = f.numtransent();
        // The row names its box, which is looked up by object name; a name that matches nothing
        // stops the test on the next line.
        auto *e = f.findChild<QLineEdit *>(caixa);
        QVERIFY(e);
        if (caixa == QLatin1String("edtAliqICMS")) {
            f.PageControl1->setCurrentIndex(1);
            // The amount is the rate applied to the base, so the base has to be in place before
            // the rate is entered.
            digitaESai(f.edtBaseIcms, QStringLiteral("1.000,00"));
        } else {
            f.PageControl1->setCurrentIndex(0);
        }
        // Pasted, as from the DANFE's text or the key's file.
        UiTest::foca(e);
        // insert() replaces the selection in one go without key events, as a paste does. The Tab
        // that follows makes the screen treat the box as left.
        e->selectAll();
        e->insert(texto);
        QTest::keyClick(e, Qt::Key_Tab);
        if (caixa == QLatin1String("edtChaveNFe")) {
            // On leaving, the box must already show the cleaned key, and the counter beside it the
            // number of characters kept, not of those pasted.
            QCOMPARE(e->text(), CaracteresDaChave(texto));
            QCOMPARE(f.lblContagemDigitos->text(), QString::number(e->text().size()));
        }
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // A column name can't be a bound parameter, so it is quoted into the statement; the note's
        // number is bound as usual.
        const auto nota = Db::first(QStringLiteral("SELECT %1, dtatualizacao FROM nfentradas WHERE numtransent = ?")
                                        .arg(Db::quoted(coluna)),
                                    {k});
        if (recusa.isEmpty()) {
            QVERIFY2(dialogs.contains(QStringLiteral("estoque atualizado")), qPrintable(dialogs.last()));
            QCOMPARE(nota->value(0).toString(), gravado);
            if (caixa == QLatin1String("edtAliqICMS"))
                QCOMPARE(f.edtVlIcms->text(), QStringLiteral("180,00"));
            return;
        }
        QVERIFY2(dialogs.last().contains(recusa), qPrintable(dialogs.last()));
        QVERIFY(nota->value(1).isNull());
        // The keys built for this test begin with 3526, so this catches a refused key that was
        // stored after all. The zero check after it covers the refused rate, and an empty column
        // counts as zero too.
        QVERIFY(!nota->value(0).toString().startsWith(QLatin1String("3526")));
        QVERIFY(nota->value(0).toDouble() == 0);
        // After a refusal the focus must be in the box at fault, ready to be corrected.
        QCOMPARE(f.focusWidget(), e);
        cancelaANota(f, dialogs);
    }

    // A supplier's NF-e of series 900 enters whole with its key ("Série"
    // takes three characters); the same document typed again (the same key,
    // the series as "900") is refused naming the first entry, nothing
    // saved nor posted.
    void serieDeTresDigitosComChave()
    {
        RecordingDialogs dialogs;
        // 20 + 5 + 9 + 9 = 43 digits. The series 900 and the number 901 inside the key have to
        // agree with what is typed on the screen.
        const QString k43 = QStringLiteral("35261244556677000190") + QStringLiteral("55900")
                            + QStringLiteral("000000901") + QStringLiteral("100000123");
        const QString chave = k43 + DigitoChaveAcesso(k43);
        int k = 0;   // the entry typed, before the save clears the screen
        const auto digita = [&](TfrmEntMercadoria &f) {
            abreNotaDeUmItem(f, 901);
            k = f.numtransent();
            f.PageControl1->setCurrentIndex(0);
            // digitaNota has already put "1" in the box, which must go before the three characters
            // are typed.
            f.edtSerie->clear();
            digitaESai(f.edtSerie, QStringLiteral("900"));
            QCOMPARE(f.edtSerie->text(), QStringLiteral("900"));
            UiTest::foca(f.edtChaveNFe);
            f.edtChaveNFe->selectAll();
            f.edtChaveNFe->insert(chave);
            QTest::keyClick(f.edtChaveNFe, Qt::Key_Tab);
            dialogs.answers = {true, true};   // save, then post
            QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        };
        // Stays open while the second screen enters the same document, so the duplicate has to be
        // found through the database.
        TfrmEntMercadoria primeira;
        digita(primeira);
        const int k1 = k;
        QVERIFY2(dialogs.contains(QStringLiteral("estoque atualizado")), qPrintable(dialogs.last()));
        const auto salva = Db::first(QStringLiteral("SELECT serie, ChaveNFe FROM nfentradas WHERE numtransent = ?"), {k1});
        QVERIFY(salva);
        QCOMPARE(salva->value(0).toString(), QStringLiteral("900"));
        QCOMPARE(salva->value(1).toString(), chave);
        dialogs.clear();
        TfrmEntMercadoria segunda;
        digita(segunda);
        const int k2 = k;
        // The message has to name the first entry by its transaction number, not by the note
        // number 901, which both entries share.
        QVERIFY2(dialogs.last().contains(QStringLiteral("já foi lançado com esta chave de acesso na nota de entrada %1 (")
                                             .arg(k1)),
                 qPrintable(dialogs.last()));
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtatualizacao FROM nfentradas WHERE numtransent = ?"), {k2}).isNull());
        // The typed head reaches the row only at the save, so after a refusal the number is still
        // null, although the row and its item exist.
        QVERIFY(Db::scalar(QStringLiteral("SELECT numnota FROM nfentradas WHERE numtransent = ?"), {k2}).isNull());
        cancelaANota(segunda, dialogs);
    }

    // "% Desc" takes 0 to 100: at 100 the item of 100,00 is taken at a total
    // and cost of 0,00; past it the item is refused naming the box, and the
    // note gets no item (so nothing can be posted from it).
    void descontoDoItem_data()
    {
        const QString recusa = QStringLiteral("O valor digitado em \"% Desc\" não é válido: informe um valor de 0,0000 a"
                                              " 100,0000, com até 4 casas decimais (ex.: 1,2500).");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("recusa");
        // At 100 % nothing remains of the 100,00, and an item worth zero still has to be accepted.
        QTest::newRow("100 %") << "100" << QString();
        QTest::newRow("100,01 %") << "100,01" << recusa;
        QTest::newRow("150 %") << "150" << recusa;
    }
    void descontoDoItem()
    {
        QFETCH(QString, desconto);
        QFETCH(QString, recusa);
        RecordingDialogs dialogs;
        TfrmEntMercadoria f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        const int k = f.numtransent();
        digitaESai(f.edtCodFornec, QString::number(fornec));
        digitaESai(f.edtSerie, QStringLiteral("1"));
        digitaESai(f.edtNumNota, QStringLiteral("601"));
        f.edtDtEmissao->setDate(kHoje.addDays(-1));
        f.PageControl1->setCurrentIndex(1);
        digitaESai(f.edtCodProd, QString::number(produto));
        digitaESai(f.edtQt, QStringLiteral("1"));
        digitaESai(f.edtPrUnit, QStringLiteral("100,00"));
        digitaESai(f.edtDesc, desconto);
        QTest::mouseClick(f.btnAdicionaItem, Qt::LeftButton);
        // An item is stored as soon as it is added, without waiting for the save, so its presence
        // or absence can be read here directly.
        const auto item = Db::first(QStringLiteral("SELECT vltotalnf, vlcustocont, vldesc FROM nfentradasitens"
                                                   " WHERE numtransent = ?"),
                                    {k});
        if (recusa.isEmpty()) {
            // The row has to be found before its values are read; otherwise the last message is
            // shown as the reason.
            QVERIFY2(item, qPrintable(dialogs.last()));
            QCOMPARE(item->value(0).toDouble(), 0.0);
            QCOMPARE(item->value(1).toDouble(), 0.0);
            QCOMPARE(item->value(2).toDouble(), 100.0);
            QCOMPARE(f.lblTotalNota->text(), QStringLiteral("0,00"));
        } else {
            QCOMPARE(dialogs.last(), recusa);
            QVERIFY(!item);
            QCOMPARE(f.DBGrid_Produtos->quantidade(), 0);
        }
        // Both outcomes leave the note open, so it is cancelled here and the next row can use
        // number 601 again.
        cancelaANota(f, dialogs);
    }
};

// Creates the application object the widgets need and runs the slots. The class is declared in a
// .cpp, so the moc output has to be included after it.
QTEST_MAIN(TstTelasEntrada)
#include "tst_telasentrada.moc"
