/*
 * Feeds keys, pastes and deletions into a small register form built for the purpose, and compares
 * what reaches the table t_campos, or the warning shown instead. The main test is driven by a
 * table of rows, giving field, way of entry, input and expected result; it opens a new or a stored
 * row, enters the input, saves and reads the column back. The remaining tests cover forced letter
 * case, the memo's length limit and the masked date box. Rows of t_campos are deleted at the start
 * of each test that saves, so those tests do not depend on one another.
 */
#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/fieldbinding.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/registerform.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QClipboard>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <QPushButton>

// What a register stores for what a person types or pastes into its date,
// whole-number and money fields: kept as typed, or refused with a message
// naming the field; never read as something else.

namespace {

// createFresh and openExtra share this name, so the second connection reads the table the form
// writes.
const QString kSchema = QStringLiteral("tst_entradacampos");

// A register with one field for each kind of input under test. Quantidade and Saldo, like Valor
// and Ajuste, differ in allowNegative, so a minus sign can be tried where it is refused and where
// it is accepted.
class TfrmCadCampos : public RegisterForm
{
public:
    TfrmCadCampos()
    {
        // The key codigo is AUTO_INCREMENT in the table, so a new row needs no code from the form.
        setTable(QStringLiteral("t_campos"), QStringLiteral("codigo"));
        // The limit of 30 equals the VARCHAR(30) of the column created in initTestCase; change
        // them together.
        addEdit(QStringLiteral("edtNome"), QStringLiteral("Nome:"), QStringLiteral("nome"), FieldKind::Upper, 30);
        addDate(QStringLiteral("edtData"), QStringLiteral("Data:"), QStringLiteral("dt"));
        addEdit(QStringLiteral("edtQtde"), QStringLiteral("Quantidade:"), QStringLiteral("qt"), FieldKind::Integer);
        addEdit(QStringLiteral("edtSaldo"), QStringLiteral("Saldo:"), QStringLiteral("saldo"), FieldKind::Integer)
            .allowNegative();
        addEdit(QStringLiteral("edtValor"), QStringLiteral("Valor:"), QStringLiteral("valor"), FieldKind::Float)
            .format(QStringLiteral("##,##0.00"));
        addEdit(QStringLiteral("edtAjuste"), QStringLiteral("Ajuste:"), QStringLiteral("ajuste"), FieldKind::Float)
            .format(QStringLiteral("##,##0.00"))
            .allowNegative();
        // The limit of 100 matches VARCHAR(100) of historico, so the form can refuse a longer text
        // before the server sees it.
        addMemo(QStringLiteral("memHistorico"), QStringLiteral("Histórico:"), QStringLiteral("historico"))
            .maxLength(100);
        addListColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
        addSearchColumn(QStringLiteral("nome"));
    }
};

// The column each field stores.
QString columnOf(const QString &edit)
{
    // Built once, on the first call. An unknown edit gives an empty name, which would leave the
    // later SELECT without a column, so a data row for another field needs an entry here as well.
    static const QHash<QString, QString> c = {{"edtData", "dt"},     {"edtQtde", "qt"},    {"edtSaldo", "saldo"},
                                              {"edtValor", "valor"}, {"edtAjuste", "ajuste"}};
    return c.value(edit);
}

} // namespace

class TstEntradaCampos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Set before any form is built, because the expected values rely on Brazilian notation: a
        // point between thousands and a comma before the decimals.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Db::exec("CREATE TABLE t_campos (codigo INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(30), dt DATE, qt BIGINT, "
                 "saldo INT, valor DOUBLE, ajuste DOUBLE, historico VARCHAR(100)) ENGINE=InnoDB");
    }

    // `how`: "typed" (a click into the field, then the keys), "pasted" (a
    // click, then the menu's paste) or "erased" (a click, then Delete). `over`: the
    // field shows a stored row (date 10/01/2026, quantity 5, money 0,00) and
    // the person edits it; otherwise a new row. `stored` invalid: NULL;
    // `refused` non-empty: the save is refused with that message.
    void storesWhatIsTypedOrRefuses_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("refused");
        // A default QVariant is invalid and stands for NULL. In the same way ok is an empty
        // string, which the test reads as "must be saved".
        const QVariant null;
        const QString ok;
        const QString dataInvalida = QStringLiteral("O campo Data não contém uma data válida.");
        // One refusal text for each kind of number box, naming the field.
        const QString naoInteiro = QStringLiteral("O número digitado em \"Quantidade\" não é válido: informe um número "
                                                  "inteiro de 0 a 2.147.483.647.");
        // A negative number gets the same text as letters or decimals, since that text already
        // states the accepted range.
        const QString qtNegativa = naoInteiro;
        const QString naoValor = QStringLiteral("O valor digitado em \"Valor\" não é válido: informe um valor de 0,00 a "
                                                "9.999.999.999.999,99, com até 2 casas decimais (ex.: 1.234,56).");
        const QString valorNegativo = naoValor;
        const QString dataFora = QStringLiteral("O campo Data aceita datas de 01/01/1900 a 31/12/2099.");
        // A value that is too large is likewise answered with the general message, which names
        // both limits.
        const QString valorGrande = naoValor;

        QTest::newRow("date typed into the empty field") << "edtData" << "typed" << false << "15032026"
                                                         << QVariant(QDate(2026, 3, 15)) << ok;
        QTest::newRow("date typed over a stored one") << "edtData" << "typed" << true << "28022024"
                                                      << QVariant(QDate(2024, 2, 28)) << ok;
        // 31/02/2026 must be refused, neither moved to a nearby date nor quietly replaced by the
        // stored 10/01/2026.
        QTest::newRow("date impossible over a stored one") << "edtData" << "typed" << true << "31022026" << null
                                                           << dataInvalida;
        // Day and month without a year: a partly filled mask is not a blank one, so it is refused
        // instead of stored as NULL.
        QTest::newRow("date half typed") << "edtData" << "typed" << false << "1503" << null << dataInvalida;
        QTest::newRow("date pasted") << "edtData" << "pasted" << false << "15/03/2026"
                                     << QVariant(QDate(2026, 3, 15)) << ok;
        QTest::newRow("date erased stores empty") << "edtData" << "erased" << true << "" << null << ok;
        // 01/01/0001 is a real calendar date, so it gets the range message and not the one for an
        // invalid date.
        QTest::newRow("date of year 0001") << "edtData" << "typed" << false << "01010001" << null << dataFora;
        QTest::newRow("date of year 1899") << "edtData" << "typed" << true << "31121899" << null << dataFora;
        QTest::newRow("date of year 2100 pasted") << "edtData" << "pasted" << false << "01/01/2100" << null
                                                  << dataFora;
        // Both ends of the range are accepted: this row and the next are the first and last days,
        // while the rows above try years just outside.
        QTest::newRow("date first of the range") << "edtData" << "typed" << false << "01011900"
                                                 << QVariant(QDate(1900, 1, 1)) << ok;
        QTest::newRow("date last of the range") << "edtData" << "typed" << false << "31122099"
                                                << QVariant(QDate(2099, 12, 31)) << ok;

        QTest::newRow("integer typed") << "edtQtde" << "typed" << false << "1234" << QVariant(1234) << ok;
        // The row holds 5. Typing 100 after a click must replace it and store 100, not 5100 or
        // 1005.
        QTest::newRow("integer typed over a stored one") << "edtQtde" << "typed" << true << "100" << QVariant(100)
                                                         << ok;
        // A point followed by a group of three digits separates thousands, so 1.234 is 1234. In
        // the next row 1.5 has no such group and is refused; dropping the point would have stored
        // 15.
        QTest::newRow("integer pasted with thousands point") << "edtQtde" << "pasted" << false << "1.234"
                                                             << QVariant(1234) << ok;
        QTest::newRow("integer pasted decimal point") << "edtQtde" << "pasted" << false << "1.5" << null
                                                      << naoInteiro;
        QTest::newRow("integer pasted decimal comma") << "edtQtde" << "pasted" << false << "12,5" << null
                                                      << naoInteiro;
        QTest::newRow("integer pasted letters") << "edtQtde" << "pasted" << false << "12a" << null << naoInteiro;
        // The minus has to survive in the field for the save to refuse it. If it were swallowed on
        // typing, -10 would be stored as 10.
        QTest::newRow("integer typed negative, not allowed") << "edtQtde" << "typed" << false << "-10" << null
                                                             << qtNegativa;
        QTest::newRow("integer pasted negative, not allowed") << "edtQtde" << "pasted" << false << "-10" << null
                                                              << qtNegativa;
        QTest::newRow("integer typed negative, allowed") << "edtSaldo" << "typed" << false << "-10" << QVariant(-10)
                                                         << ok;
        QTest::newRow("integer pasted negative, allowed") << "edtSaldo" << "pasted" << false << "-10"
                                                          << QVariant(-10) << ok;
        // A minus typed after a digit is not taken, which leaves 10. Compare -10 above, where the
        // sign comes first and is kept.
        QTest::newRow("integer minus in the middle is dropped") << "edtSaldo" << "typed" << false << "1-0"
                                                                << QVariant(10) << ok;
        QTest::newRow("integer erased stores empty") << "edtQtde" << "erased" << true << "" << null << ok;

        QTest::newRow("money typed over 0,00") << "edtValor" << "typed" << true << "100" << QVariant(100.0) << ok;
        QTest::newRow("money typed with comma") << "edtValor" << "typed" << false << "1234,56" << QVariant(1234.56)
                                                << ok;
        // With one digit after it a typed point acts as the decimal comma, so 1.5 is one and a
        // half.
        QTest::newRow("money point typed is the comma") << "edtValor" << "typed" << false << "1.5" << QVariant(1.5)
                                                        << ok;
        QTest::newRow("money pasted with thousands") << "edtValor" << "pasted" << false << "1.234,56"
                                                     << QVariant(1234.56) << ok;
        QTest::newRow("money pasted keypad decimal point") << "edtValor" << "pasted" << false << "1.5"
                                                           << QVariant(1.5) << ok;
        QTest::newRow("money typed with thousands") << "edtValor" << "typed" << false << "5.000,00"
                                                    << QVariant(5000.0) << ok;
        QTest::newRow("money typed thousands and one decimal") << "edtValor" << "typed" << false << "1.234,5"
                                                               << QVariant(1234.5) << ok;
        // Three digits after the point make it a thousands separator: 1.234 is 1234 and not 1,234
        // rounded to 1,23.
        QTest::newRow("money typed thousands only") << "edtValor" << "typed" << false << "1.234"
                                                    << QVariant(1234.0) << ok;
        // Three decimals are refused instead of rounded, because either 10,00 or 10,01 would
        // differ from what was typed.
        QTest::newRow("money typed three decimals") << "edtValor" << "typed" << false << "10,005" << null
                                                    << naoValor;
        // A point after the decimal comma fits neither reading of the separators, so no part of
        // the text is used.
        QTest::newRow("money pasted two separators") << "edtValor" << "pasted" << false << "1.234,5.6" << null
                                                     << naoValor;
        QTest::newRow("money pasted letters") << "edtValor" << "pasted" << false << "10 reais" << null << naoValor;
        // The currency sign in front is dropped, whereas the word after the number in the row
        // above makes the text invalid.
        QTest::newRow("money pasted with its currency") << "edtValor" << "pasted" << false << "R$ 10"
                                                        << QVariant(10.0) << ok;
        QTest::newRow("money typed negative, not allowed") << "edtValor" << "typed" << false << "-10" << null
                                                           << valorNegativo;
        QTest::newRow("money pasted negative, not allowed") << "edtValor" << "pasted" << false << "-10" << null
                                                            << valorNegativo;
        QTest::newRow("money typed negative, allowed") << "edtAjuste" << "typed" << false << "-10,5"
                                                       << QVariant(-10.5) << ok;
        QTest::newRow("money pasted negative, allowed") << "edtAjuste" << "pasted" << false << "-1.000,25"
                                                        << QVariant(-1000.25) << ok;
        // Sixteen digits without separators, well past the limit of 9.999.999.999.999,99.
        QTest::newRow("money of 1e15 typed") << "edtValor" << "typed" << false << "1000000000000000" << null
                                             << valorGrande;
        // Two centavos above the largest accepted value, so this tries the limit itself and not
        // just its order of magnitude.
        QTest::newRow("money that loses its centavos") << "edtValor" << "pasted" << false << "10.000.000.000.000,01"
                                                       << null << valorGrande;
        // Ajuste allows negatives, so its message has its own lower limit and field name and
        // cannot share naoValor.
        QTest::newRow("money negative beyond the column") << "edtAjuste" << "pasted" << false
                                                          << "-10.000.000.000.000,00" << null
                                                          << QStringLiteral("O valor digitado em \"Ajuste\" não é "
                                                                            "válido: informe um valor de "
                                                                            "-9.999.999.999.999,99 a "
                                                                            "9.999.999.999.999,99, com até 2 casas "
                                                                            "decimais (ex.: 1.234,56).");
        // The limit itself is accepted. It has fifteen significant digits, the most that a double
        // is certain to give back unchanged in decimal.
        QTest::newRow("money largest the column keeps") << "edtValor" << "pasted" << false << "9.999.999.999.999,99"
                                                        << QVariant(9999999999999.99) << ok;
    }

    // Enters one input and saves it. A refusal must leave the form in editing, the text in place
    // and the table untouched; a success must return to Browse without a dialog and show the value
    // through another connection.
    void storesWhatIsTypedOrRefuses()
    {
        QFETCH(QString, edit);
        QFETCH(QString, how);
        QFETCH(bool, over);
        QFETCH(QString, input);
        QFETCH(QVariant, stored);
        QFETCH(QString, refused);
        // The later counts and the SELECTs without a WHERE depend on the table holding at most the
        // one row of this case.
        Db::exec("DELETE FROM t_campos");
        const QString column = columnOf(edit);
        RecordingDialogs dialogs;
        TfrmCadCampos f;
        UiTest::show(&f);
        int key = 0;
        if (over) {
            Db::exec("INSERT INTO t_campos (nome, dt, qt, valor) VALUES ('GUARDADO', '2026-01-10', 5, 0)");
            // LAST_INSERT_ID belongs to the connection, so it must be asked on the one that ran
            // the INSERT, before another insert changes it.
            key = Db::scalar("SELECT LAST_INSERT_ID()").toInt();
            // The form was already open when the row was inserted, so it has to be found by key
            // before Alterar can edit it.
            QVERIFY(f.locate(key));
            QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
            QCOMPARE(f.state(), RegisterForm::State::Edit);
        } else {
            QTest::mouseClick(f.btnNovo, Qt::LeftButton);
            // Gives the new row a name, so the field under test is not the only one filled.
            QTest::keyClicks(UiTest::child<QLineEdit>(&f, "edtNome"), "novo");
        }
        auto *e = UiTest::child<QLineEdit>(&f, edit);
        // A click near the end of the field, as a person clicks into it.
        UiTest::foca(f.btnSalvar);
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 30, e->height() / 2));
        QVERIFY(e->hasFocus());
        if (how == QLatin1String("typed")) {
            QTest::keyClicks(e, input);
        } else if (how == QLatin1String("pasted")) {
            // "Colar" of the edit's menu: the key filters never see it.
            QApplication::clipboard()->setText(input);
            e->paste();
        } else {
            // One Delete, with no selection made here, must empty the whole field: both the stored
            // quantity 5 and the stored date 10/01/2026 have to end as NULL.
            QTest::keyClick(e, Qt::Key_Delete);
        }
        // Kept from before the save, because the field may show something other than the raw
        // input, such as a date with its mask.
        const QString shown = e->text();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);

        if (!refused.isEmpty()) {
            QVERIFY2(dialogs.contains(refused), qPrintable(dialogs.last()));
            QCOMPARE(dialogs.shown.last().kind, Dialogs::Kind::Warning);
            // Accepts New as well as Edit, since the refused cases start from both.
            QVERIFY(f.state() != RegisterForm::State::Browse);
            QCOMPARE(e->text(), shown);   // what was typed stays to be corrected
            // The refused cases that start from a stored row are all date cases, so dt is the
            // column that could have been overwritten. For a new row, no row at all may exist.
            if (over)
                QCOMPARE(Db::scalar("SELECT dt FROM t_campos").toDate(), QDate(2026, 1, 10));
            else
                QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_campos").toInt(), 0);
            return;
        }
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QSqlDatabase other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        // A column name cannot be bound as a query value, so it is placed in the text. It comes
        // from the fixed map in columnOf.
        const QVariant v = Db::scalar(QStringLiteral("SELECT %1 FROM t_campos").arg(column), {}, other);
        // NULL is checked first, because a NULL would otherwise read as 0 and look like a stored
        // zero.
        QCOMPARE(v.isNull(), !stored.isValid());
        if (stored.typeId() == QMetaType::QDate)
            QCOMPARE(v.toDate(), stored.toDate());
        else if (stored.isValid())
            QCOMPARE(v.toDouble(), stored.toDouble());
        if (over)   // the other fields of the row kept their values
            QCOMPARE(Db::scalar("SELECT nome FROM t_campos", {}, other).toString(), QString("GUARDADO"));
    }

    // A memo field with a length limit takes any length of text: what its
    // column cannot hold is refused in Portuguese naming the field, the text
    // stays to be shortened, and nothing reaches the server.
    // A field forcing capitals (or lower case) takes each typed key once, in
    // its case: a search run on every change runs once per key, never for a
    // text that is about to change. Typing in the middle keeps the cursor;
    // pasted text is forced too.
    void forcedCaseChangesOncePerKey_data()
    {
        QTest::addColumn<bool>("maiusculas");
        // The exact list of texts the field may announce, one for each of the four keys.
        QTest::addColumn<QStringList>("mudancas");
        QTest::addColumn<QString>("final");
        // The final text is built in three steps: JOSÉ is typed, x goes in after the J to give
        // JXOSÉ, and the paste adds COLAR after a space.
        QTest::newRow("maiúsculas") << true << QStringList{"J", "JO", "JOS", "JOSÉ"} << QStringLiteral("JXOSÉ COLAR");
        QTest::newRow("minúsculas") << false << QStringList{"j", "jo", "jos", "josé"} << QStringLiteral("jxosé colar");
    }
    void forcedCaseChangesOncePerKey()
    {
        QFETCH(bool, maiusculas);
        QFETCH(QStringList, mudancas);
        QFETCH(QString, final);
        QLineEdit e;
        e.show();
        if (maiusculas)
            ForcaMaiusculas(&e);
        else
            ForcaMinusculas(&e);
        QStringList vistas;
        // Connected after the forcing is installed, and records each announced text. A field that
        // took j and then corrected it to J would add two entries and fail the comparison.
        connect(&e, &QLineEdit::textChanged, &e, [&vistas](const QString &t) { vistas << t; });
        // Mixed case, so both directions have something to convert: j and s when raising, O when
        // lowering. The accented key that follows is also sent in the opposite case.
        QTest::keyClicks(&e, QStringLiteral("jOs"));
        // A key outside ASCII, as QTest cannot type it.
        QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_unknown, QString(maiusculas ? QChar(0xE9) : QChar(0xC9)),
                            Qt::NoModifier);
        // Compares the order and number of changes as well as the final text.
        QCOMPARE(vistas, mudancas);
        vistas.clear();
        // In the middle of the word, setText would betray itself by moving the cursor to the end;
        // the correct place after one key is 2.
        e.setCursorPosition(1);
        QTest::keyClicks(&e, QStringLiteral("x"));
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(e.cursorPosition(), 2);
        // Moves to the end without selecting, so the paste adds to the text instead of replacing
        // it. The clipboard holds the case opposite to the forced one.
        e.end(false);
        QApplication::clipboard()->setText(maiusculas ? QStringLiteral(" colar") : QStringLiteral(" COLAR"));
        e.paste();
        QCOMPARE(e.text(), final);
    }

    void memoOverItsLimit_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("150 characters") << 150 << true;
        // 101 and 100 sit on either side of the limit, so an error of one in the comparison shows
        // up.
        QTest::newRow("101 characters") << 101 << true;
        QTest::newRow("100 characters") << 100 << false;
    }
    void memoOverItsLimit()
    {
        QFETCH(int, tamanho);
        QFETCH(bool, recusa);
        Db::exec("DELETE FROM t_campos");
        RecordingDialogs dialogs;
        TfrmCadCampos f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QTest::keyClicks(UiTest::child<QLineEdit>(&f, "edtNome"), "memo");
        auto *memo = UiTest::child<QPlainTextEdit>(&f, "memHistorico");
        UiTest::foca(memo);
        const QString texto = QString(tamanho, QLatin1Char('h'));
        QTest::keyClicks(memo, texto);
        // The memo must take each typed character, even past the limit. Cutting the text at 100
        // would lose the rest without a word.
        QCOMPARE(memo->toPlainText(), texto);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        if (recusa) {
            // An Error dialog would mean that the failure arose somewhere other than in the form's
            // own length check, which answers with a Warning.
            QCOMPARE(dialogs.count(Dialogs::Kind::Error), 0);
            QVERIFY2(dialogs.contains(QStringLiteral("O campo Histórico aceita no máximo 100 caracteres"
                                                     " (foram digitados %1).")
                                          .arg(tamanho)),
                     qPrintable(dialogs.last()));
            QCOMPARE(dialogs.shown.last().kind, Dialogs::Kind::Warning);
            // The register stays in New with the text intact, so the person can shorten it and
            // save again.
            QCOMPARE(f.state(), RegisterForm::State::New);
            QCOMPARE(memo->toPlainText(), texto);
            QCOMPARE(Db::scalar("SELECT COUNT(*) FROM t_campos").toInt(), 0);
        } else {
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
            // The row of exactly 100 characters must be stored whole.
            QCOMPARE(Db::scalar("SELECT historico FROM t_campos").toString(), texto);
        }
    }

    // The date field a screen gets: empty, a date, or nothing but the mask.
    void maskedDateEdit()
    {
        // Walks the box through its states: blank, valid date, impossible date, and whole date
        // outside the accepted years. An invalid date() alone does not tell the last three apart
        // from blank; isBlank and isOutOfRange do.
        MaskedDateEdit d;
        QVERIFY(d.isBlank());
        QVERIFY(!d.date().isValid());
        d.setDate(QDate(2024, 2, 29));
        QCOMPARE(d.text(), QString("29/02/2024"));
        QCOMPARE(d.date(), QDate(2024, 2, 29));
        // An invalid QDate clears the box, which is how an empty column can be shown.
        d.setDate(QDate());
        QVERIFY(d.isBlank());
        d.setText("31/02/2024");
        QVERIFY(!d.isBlank());
        QVERIFY(!d.date().isValid());   // kept as typed, not moved to 29/02
        QCOMPARE(d.text(), QString("31/02/2024"));
        // An impossible date is not out of range. Keeping the two apart is what allows a different
        // message for each, as the rows for 31022026 and 01010001 expect.
        QVERIFY(!d.isOutOfRange());
        // A whole date outside the years the program takes is no date to it.
        d.setText("01/01/0001");
        QVERIFY(!d.date().isValid());
        QVERIFY(d.isOutOfRange());
        // The last accepted day, so the upper limit is inclusive.
        d.setText("31/12/2099");
        QCOMPARE(d.date(), QDate(2099, 12, 31));
    }

    // A date box squeezed by its row still shows a whole date, in the
    // screen's font or a larger one; a wider box shows it too.
    void dataInteiraNaLinhaApertada_data()
    {
        QTest::addColumn<bool>("doKit");
        QTest::addColumn<int>("pontos");
        QTest::addColumn<int>("largura");
        // Two kinds of box, two fonts and two widths make eight rows. A pontos of 0 keeps the
        // widget's own font, and 14 asks for a larger one.
        for (bool kit : {true, false})
            for (int pontos : {0, 14})
                for (int largura : {120, 700})
                    QTest::addRow("%s, fonte %d, janela %d", kit ? "caixa de data" : "caixa com máscara", pontos,
                                  largura)
                        << kit << pontos << largura;
    }

    void dataInteiraNaLinhaApertada()
    {
        QFETCH(bool, doKit);
        QFETCH(int, pontos);
        QFETCH(int, largura);
        QWidget janela;
        auto *linha = new QHBoxLayout(&janela);
        linha->addWidget(new QLabel(QStringLiteral("Período:")));
        // The two ways of making a date box are held as QLineEdit, so the same checks serve both.
        // They start without a parent; adding them to the layout of janela makes the window their
        // owner.
        QLineEdit *d1 = doKit ? new MaskedDateEdit : CriaEditData(nullptr, "d1");
        QLineEdit *d2 = doKit ? new MaskedDateEdit : CriaEditData(nullptr, "d2");
        for (QLineEdit *d : {d1, d2}) {
            // The font is set before the window is shown, so the first layout already has to
            // reckon with the larger text.
            if (pontos > 0) {
                QFont f = d->font();
                f.setPointSize(pontos);
                d->setFont(f);
            }
            linha->addWidget(d);
        }
        // With its stretch of 1 this edit takes the spare width, leaving the date boxes with
        // little more than what they insist on.
        linha->addWidget(new QLineEdit, 1);   // the rest of the row asks for all it can get
        // A layout does not squeeze its widgets below their minimum size, so at 120 the minimum
        // width of each box decides whether the date fits. At 700 there is room to spare.
        janela.resize(largura, 60);
        janela.show();
        // Widths are settled once the window is exposed; measuring earlier could read sizes from
        // before the layout ran.
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        d1->setText(QStringLiteral("28/08/2088"));
        d2->setText(QStringLiteral("01/01/2000"));
        // On failure the message gives the width the box received, which helps to see how far
        // short it fell.
        QVERIFY2(UiTest::mostraTudo(d1), qPrintable(QString::number(d1->width())));
        QVERIFY2(UiTest::mostraTudo(d2), qPrintable(QString::number(d2->width())));
    }

    // A QDateEdit cannot be empty and rewrites what is typed: binding one is a
    // programming error, caught at once.
    void dateEditIsRefused()
    {
        QDateEdit d;
        // The constructor itself throws, so no binding to such a widget can come into being. The
        // exception type is part of what is checked.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FieldBinding(QStringLiteral("dt"), &d, FieldKind::Date));
    }
};

// Provides the QApplication needed by the widgets and the clipboard. The .moc include below it is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstEntradaCampos)
#include "tst_entradacampos.moc"
