/*
 * Feeds the text functions and a real QLineEdit strings whose emoji take two QChars each, so that
 * counting or cutting by QChar gives a wrong result. Qt Test calls each _data method to fill a
 * table, then runs the slot of the same name once per row. The function tests need no window; the
 * last slot builds one, installs the screens' conventions and checks both the final text of the
 * box and the texts it announced on the way. SemMetades is the check for halves there and in the
 * piece test, so those two rest on its own rows.
 */
#include "platform/textointeiro.h"
#include "shell/convencoes.h"
#include "shell/quebratexto.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

// Text kept in whole characters: the cutting rule, the lengths a column
// counts, and every line edit of the program under the kit's conventions.
class TstTextoInteiro : public QObject
{
    Q_OBJECT

    static QString emoji() { return QStringLiteral("\U0001F600"); }

private Q_SLOTS:
    // A cut counts characters as a VARCHAR does: an emoji is one.
    void cortaInteiro_data()
    {
        // Names and types must match the QFETCH lines of cortaInteiro, and each row gives its
        // values in this order.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("caracteres");
        QTest::addColumn<QString>("esperado");
        const QString e = emoji();
        QTest::newRow("plain text") << "abcdef" << 3 << "abc";
        QTest::newRow("accents are one character") << "ação" << 3 << "açã";
        // The text is 4 characters in 5 QChars. Its first 3 characters take 4 QChars; a cut at 3
        // QChars would end on the emoji's first half.
        QTest::newRow("an emoji is one character") << "ab" + e + "c" << 3 << "ab" + e;
        QTest::newRow("cut right before an emoji") << "ab" + e + "c" << 2 << "ab";
        QTest::newRow("the first character") << e + e << 1 << e;
        QTest::newRow("emoji only") << e + e + e << 2 << e + e;
        QTest::newRow("149 letters and an emoji in 150") << QString(149, 'A') + e + "B" << 150 << QString(149, 'A') + e;
        // CortaInteiro keeps a half that already stood alone in the text; dropping it is left to
        // SemMetades.
        QTest::newRow("a lone half counts as one") << "a" + QString(e.at(0)) + "b" << 2 << "a" + QString(e.at(0));
        QTest::newRow("longer than the text") << "a" + e << 10 << "a" + e;
        QTest::newRow("nothing") << "abc" << 0 << "";
    }
    void cortaInteiro()
    {
        QFETCH(QString, texto);
        QFETCH(int, caracteres);
        QFETCH(QString, esperado);
        const QString cortado = CortaInteiro(texto, caracteres);
        QCOMPARE(cortado, esperado);
        QVERIFY(texto.startsWith(cortado));
        // Catches a cut that stops too early: the result has the characters asked for or, in a
        // shorter text, all there are, as "a" and an emoji cut at 10 give min(10, 2) = 2. The
        // explicit qsizetype gives std::min one type for both arguments.
        QCOMPARE(ContaCaracteres(cortado), std::min<qsizetype>(caracteres, ContaCaracteres(texto)));
    }

    // A piece of a text from one character to another, as a long text is
    // printed in lines of a fixed width.
    void trechoInteiro_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("caracteres");
        QTest::addColumn<QString>("esperado");
        const QString e = emoji();
        // The start counts from 0: 2 skips "ab" and begins at "c".
        QTest::newRow("plain text") << "abcdef" << 2 << 3 << "cde";
        // Start 2 skips both emoji, which is 4 QChars; skipping 2 QChars would leave the second
        // emoji in the piece.
        QTest::newRow("emoji before the start count one each") << e + e + "abc" << 2 << 2 << "ab";
        QTest::newRow("an emoji at the piece's end") << "ab" + e + "c" << 1 << 2 << "b" + e;
        // A count of -1 takes everything from the start on.
        QTest::newRow("the rest") << "a" + e + "bc" << 1 << -1 << e + "bc";
        QTest::newRow("past the end") << "a" + e << 5 << 2 << "";
        QTest::newRow("lines of two") << e + e + e << 2 << 2 << e;
    }
    void trechoInteiro()
    {
        QFETCH(QString, texto);
        QFETCH(int, inicio);
        QFETCH(int, caracteres);
        QFETCH(QString, esperado);
        QCOMPARE(TrechoInteiro(texto, inicio, caracteres), esperado);
        // A piece has two ends that could split an emoji; if either did, SemMetades would shorten
        // it and the comparison would fail.
        QCOMPARE(SemMetades(TrechoInteiro(texto, inicio, caracteres)), esperado);
    }

    // A print's cell counts the columns a text page gives (two for an
    // emoji) and never keeps half a character.
    void cortaEmColunas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("partes");
        const QString e = emoji();
        QTest::newRow("plain text") << "abcdef" << 4 << "abcd" << QStringList{"abcd", "ef"};
        QTest::newRow("an emoji takes two columns") << "ab" + e + "c" << 4 << "ab" + e << QStringList{"ab" + e, "c"};
        // "abc" takes 3 columns and the emoji would need the 4th and 5th, so the cut stays one
        // column short and the emoji opens the next part.
        QTest::newRow("no room for the emoji's second half")
            << "abc" + e + "d" << 4 << "abc" << QStringList{"abc", e + "d"};
        QTest::newRow("fits") << "a" + e << 3 << "a" + e << QStringList{"a" + e};
        // Here the two functions differ: the cut returns nothing rather than pass the width, while
        // the split gives the emoji a part of its own, two columns wide, because leaving it out
        // would lose text.
        QTest::newRow("one column, an emoji first") << e + "a" << 1 << "" << QStringList{e, "a"};
        // An empty text has no parts, not one empty part.
        QTest::newRow("nothing") << "" << 5 << "" << QStringList{};
    }
    void cortaEmColunas()
    {
        QFETCH(QString, texto);
        QFETCH(int, colunas);
        QFETCH(QString, esperado);
        QFETCH(QStringList, partes);
        QCOMPARE(CortaEmColunas(texto, colunas), esperado);
        QCOMPARE(PartesEmColunas(texto, colunas), partes);
        QCOMPARE(PartesEmColunas(texto, colunas).join(QString()), texto);
    }

    // A print's text broken over lines: at the blanks, and inside a word
    // too long for a line between whole characters.
    void quebraTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QStringList>("linhas");
        const QString e = emoji();
        // The blank at the break is dropped, so these lines, unlike the parts of PartesEmColunas,
        // do not join back into the text.
        QTest::newRow("at the blank") << "abc def" << 4 << QStringList{"abc", "def"};
        QTest::newRow("inside a long word") << "abcdef" << 4 << QStringList{"abcd", "ef"};
        // The emoji counts as two: "abc" with it would take 5 of the 4 places, though it is only 4
        // characters. The next line, 2 + 2, fills its width exactly.
        QTest::newRow("an emoji at the cut goes to the next line")
            << "abc" + e + "de" << 4 << QStringList{"abc", e + "de"};
    }
    void quebraTexto()
    {
        QFETCH(QString, texto);
        QFETCH(int, largura);
        QFETCH(QStringList, linhas);
        QCOMPARE(QuebraTexto(texto, largura), linhas);
    }

    // SemMetades drops a half that has no partner right beside it, in the right order, and leaves
    // whole pairs as they are.
    void semMetades_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        const QString e = emoji();
        // U+1F600 is stored as D83D followed by DE00; either one alone is no character.
        const QString alta = QString(e.at(0)), baixa = QString(e.at(1));
        QTest::newRow("whole") << "a" + e + "b" << "a" + e + "b";
        QTest::newRow("first half at the end") << "ab" + alta << "ab";
        QTest::newRow("first half in the middle") << "a" + alta + "b" << "ab";
        QTest::newRow("second half alone at the start") << baixa + "ab" << "ab";
        QTest::newRow("halves in the wrong order") << baixa + alta << "";
        // The halves run first, first, second: only the middle one is followed by a second half,
        // so the leading one goes.
        QTest::newRow("a half beside a whole one") << alta + e << e;
    }
    void semMetades()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(SemMetades(texto), esperado);
    }

    // A VARCHAR counts characters (an emoji is one); a TEXT counts UTF-8
    // bytes (an accented letter 2, an emoji 4).
    void confereTextoNaColuna_data()
    {
        QTest::addColumn<QString>("texto");
        // Qt Test checks each value's type against its column, hence the LL on the limits in the
        // rows.
        QTest::addColumn<qlonglong>("maximo");
        QTest::addColumn<bool>("emBytes");
        QTest::addColumn<QString>("recusa");   // empty: fits
        const QString e = emoji();
        QTest::newRow("characters: five emoji in five") << e + e + e + e + e << 5LL << false << "";
        QTest::newRow("characters: six in five") << "abcde" + e << 5LL << false
                                                  << "O campo Nome aceita no máximo 5 caracteres (foram digitados 6).";
        QTest::newRow("characters: 149 letters and an emoji in 150") << QString(149, 'A') + e << 150LL << false << "";
        QTest::newRow("bytes: accents take two") << "çç" << 4LL << true << "";
        QTest::newRow("bytes: one byte over") << "ççx" << 4LL << true
                                              << "O campo Nome aceita no máximo 4 bytes de texto, e o texto digitado"
                                                 " ocupa 5 (uma letra acentuada ocupa 2 bytes, um emoji 4).";
        QTest::newRow("bytes: an emoji takes four") << "a" + e << 4LL << true
                                                    << "O campo Nome aceita no máximo 4 bytes de texto, e o texto"
                                                       " digitado ocupa 5 (uma letra acentuada ocupa 2 bytes, um emoji"
                                                       " 4).";
        // 32,768 letters of 2 bytes make 65,536, one more than the limit. The whole message is
        // compared, so a change in its wording or in the grouping dots has to be made here too.
        QTest::newRow("bytes: thousands grouped") << QString(32768, QChar(0xE7)) << 65535LL << true
                                                  << "O campo Nome aceita no máximo 65.535 bytes de texto, e o texto"
                                                     " digitado ocupa 65.536 (uma letra acentuada ocupa 2 bytes, um"
                                                     " emoji 4).";
    }
    void confereTextoNaColuna()
    {
        QFETCH(QString, texto);
        QFETCH(qlonglong, maximo);
        QFETCH(bool, emBytes);
        QFETCH(QString, recusa);
        QCOMPARE(ConfereTextoNaColuna(texto, {maximo, emBytes}, QStringLiteral("Nome")), recusa);
    }

    // Every line edit of a window, under the kit's conventions, keeps whole
    // characters whatever puts the text in: a paste, a key, the program. No
    // one connected to the box ever sees half a character.
    void caixaGuardaInteiros_data()
    {
        // Any value other than cola, tecla and setText runs insert() in the slot below, so a new
        // way in needs its own branch there.
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("entra");
        QTest::addColumn<QString>("esperado");
        // The box takes 50 characters, an emoji one of them.
        const QString e = emoji();
        const QString a49(49, 'A'), a50(50, 'A');
        QString e50;
        for (int i = 0; i < 50; ++i)
            e50 += e;
        QTest::newRow("paste cut at the limit") << "cola" << "" << 0 << a49 + e + "B" << a49 + e;
        // The 50 emoji kept are 100 QChars; a limit counted in QChars would stop at 25 emoji.
        QTest::newRow("paste of 50 emoji") << "cola" << "" << 0 << e50 + e << e50;
        QTest::newRow("paste in the middle of a full box") << "cola" << a50 << 10 << e << a50;
        // Only one of the two emoji fits: 10 + 1 + 39 = 50. The letters after the cursor stay, as
        // the paste is shortened and not the text already there.
        QTest::newRow("paste in the middle, one place left") << "cola" << a49 << 10 << e + e
                                                             << QString(10, 'A') + e + QString(39, 'A');
        QTest::newRow("key at the limit") << "tecla" << a50 << 50 << e << a50;
        QTest::newRow("key in the last place") << "tecla" << a49 << 49 << e << a49 + e;
        QTest::newRow("program's text cut at the limit") << "setText" << "" << 0 << a50 + e << a50;
        QTest::newRow("program's 50 emoji") << "setText" << "" << 0 << e50 << e50;
        QTest::newRow("program's insert at the limit") << "insert" << a50 << 50 << e << a50;
        QTest::newRow("a lone half of a paste") << "cola" << "" << 0 << "ab" + QString(e.at(0)) << "ab";
    }
    void caixaGuardaInteiros()
    {
        QFETCH(QString, como);
        QFETCH(QString, antes);
        QFETCH(int, cursor);
        QFETCH(QString, entra);
        QFETCH(QString, esperado);
        // The test itself attaches nothing to the box beyond a listener, so whole characters have
        // to come from these conventions. The call is repeated for every row in one process and
        // must bear that.
        InstalaConvencoesDasTelas();
        QWidget janela;
        auto *form = new QFormLayout(&janela);
        auto *caixa = new QLineEdit(&janela);
        caixa->setMaxLength(50);
        form->addRow(QStringLiteral("Histórico:"), caixa);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        caixa->setFocus();
        // Asked of MaximoDeCaracteres and not of maxLength(), because Qt's own limit counts
        // QChars.
        QCOMPARE(MaximoDeCaracteres(caixa), 50);
        caixa->setText(antes);
        // Must follow setText, which leaves the cursor at the end.
        caixa->setCursorPosition(cursor);
        QStringList vistos;
        // Connected only after the starting text is in, so the list holds just what the tested
        // entry causes, including a passing text that a later correction would hide from text().
        connect(caixa, &QLineEdit::textChanged, this, [&vistos](const QString &t) { vistos << t; });
        if (como == QLatin1String("cola")) {
            QGuiApplication::clipboard()->setText(entra);
            QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
        } else if (como == QLatin1String("tecla")) {
            // The emoji travels as the text of a single key press, both QChars together, with no
            // key code of its own.
            QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, entra, Qt::NoModifier);
        } else if (como == QLatin1String("setText")) {
            caixa->setText(entra);
        } else {
            caixa->insert(entra);
        }
        QCOMPARE(caixa->text(), esperado);
        // The list stays empty when a full box refuses the entry, and the loop then checks
        // nothing; the comparison above covers that case.
        for (const QString &t : std::as_const(vistos))
            QCOMPARE(SemMetades(t), t);
    }
};

// Supplies main() with the QApplication that the window, clipboard and focus of the last test
// need.
QTEST_MAIN(TstTextoInteiro)
#include "tst_textointeiro.moc"
