/*
 * Checks text cleaners, rounding, key filters and number boxes against tables of expected results.
 * Qt Test runs a slot once for each row that its companion ending in _data adds, and QFETCH brings
 * the row's columns in by name. The key filters are tried twice: as plain functions that rewrite
 * one character, and installed on a line edit that receives typed keys. Their beeps go through a
 * replaceable function, so a counter must be alive before the keys are sent. The later slots
 * follow a box from its declaration to its reading, checking its width, its kind and the mark left
 * when it was never declared.
 */
#include "platform/leituranumeros.h"
#include "platform/routines.h"
#include "tests/common/uitest.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QClipboard>

// Counts the beeps of the key filters while it lives.
class ContaBipes
{
public:
    // DefineBipe hands back the function it replaces, which is kept for the destructor. The lambda
    // holds this object's address, so a copied or moved counter would leave the beeps going to the
    // first one.
    ContaBipes() { m_anterior = DefineBipe([this] { ++m_bipes; }); }
    // Restoring the former function keeps later beeps from reaching a counter that no longer
    // exists. Counters that overlap must end in the reverse order of their creation, or an older
    // function comes back too late.
    ~ContaBipes() { DefineBipe(m_anterior); }
    int bipes() const { return m_bipes; }

private:
    int m_bipes = 0;
    FuncaoBipe m_anterior;
};

// The class has no fields: slots build their own widgets and counters, so rows do not affect one
// another through it. The clipboard is shared with the rest of the process, and one slot
// overwrites it.
class TstRoutines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Commas are swapped one for one and points already there are left, so "1.234,5" gives
    // "1.234.5". The result is a decimal number only when the input had no thousands points.
    void trocaVirgulaPorPonto_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("decimal") << "12,5" << "12.5";
        QTest::newRow("thousands point kept") << "1.234,5" << "1.234.5";
        QTest::newRow("several commas") << "1,2,3" << "1.2.3";
        QTest::newRow("no comma") << "abc 12" << "abc 12";
    }
    void trocaVirgulaPorPonto()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(TrocaVirgulaPorPonto(in), out);
    }

    // The decimal comma must survive while the points go: "1.234.567,89" gives "1234567,89". Text
    // made only of points ends up empty.
    void removePontos_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("amount") << "1.234,56" << "1234,56";
        QTest::newRow("millions") << "1.234.567,89" << "1234567,89";
        QTest::newRow("only points") << "..." << "";
        QTest::newRow("no point") << "12,5" << "12,5";
    }
    void removePontos()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(RemovePontos(in), out);
    }

    // An apostrophe turns into a blank instead of vanishing, so "D'ÁVILA" gives "D AVILA".
    // Accented letters outside the two tables, such as "Å" and "ý", must come through unchanged.
    void removeAcentos_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("name with apostrophe") << QStringLiteral("JOÃO D'ÁVILA") << QStringLiteral("JOAO D AVILA");
        QTest::newRow("upper table") << QStringLiteral("ÀÁÂÃÄ Ç ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ")
                                     << QStringLiteral("AAAAA C EEEE IIII N OOOOO UUUU");
        QTest::newRow("lower table") << QStringLiteral("àáâãä ç èéêë ìíîï ñ òóôõö ùúûü")
                                     << QStringLiteral("aaaaa c eeee iiii n ooooo uuuu");
        QTest::newRow("outside the table") << QStringLiteral("Å Æ Ý ý ÿ ß º ª") << QStringLiteral("Å Æ Ý ý ÿ ß º ª");
        QTest::newRow("plain text and symbols") << QStringLiteral("Rua 7, nº 12 - \"A\"")
                                                << QStringLiteral("Rua 7, nº 12 - \"A\"");
        QTest::newRow("empty") << QString() << QString();
    }
    void removeAcentos()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        const QString r = RemoveAcentos(in);
        QCOMPARE(r, out);
        // One character in, one character out. This also guards the table: a row whose expected
        // text differs in length from its input fails even if the function returns exactly that
        // text.
        QCOMPARE(r.size(), in.size());
    }

    // Input without a digit from 0 to 9 gives eleven zeros, not an empty string, so a caller
    // cannot detect missing digits by testing for empty.
    void somenteNumeros_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("letters only") << "abc" << "00000000000";
        QTest::newRow("empty") << "" << "00000000000";
        QTest::newRow("cnpj") << "12.345.678/0001-95" << "12345678000195";
        QTest::newRow("mixed, order kept") << "a1b2c3 9" << "1239";
        // The eleven zeros stand in only when no digit was found. A single zero in the input is a
        // real digit and comes back alone, without padding.
        QTest::newRow("zero is a digit") << "x0y" << "0";
        // Digits of other scripts are not "0" to "9".
        QTest::newRow("arabic-indic digit") << QStringLiteral("\u0661\u0662") << "00000000000";
    }
    void somenteNumeros()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(SomenteNumeros(in), out);
    }

    // Points, hyphens, slashes, parentheses, blanks and apostrophes go; letters, commas and
    // underscores stay. The result may therefore hold more than digits, as "RG12345678X" shows.
    void limpaDocumento_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("cpf") << "123.456.789-09" << "12345678909";
        QTest::newRow("telephone") << "(11) 3333-4444" << "1133334444";
        QTest::newRow("cnpj") << "12.345.678/0001-95" << "12345678000195";
        QTest::newRow("letters stay") << "RG 12.345.678-X" << "RG12345678X";
        QTest::newRow("apostrophe") << "D'AVILA" << "DAVILA";
        QTest::newRow("other punctuation stays") << "12,3_4" << "12,3_4";
        QTest::newRow("empty") << "" << "";
    }
    void limpaDocumento()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(LimpaDocumento(in), out);
    }

    void filtraTeclaNumero_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QChar>("out");
        // A refused key is not reported by a return value: the filter overwrites it with the null
        // character.
        const QChar dropped(0);
        for (char d = '0'; d <= '9'; ++d)
            QTest::addRow("digit %c", d) << QChar(d) << QChar(d);
        QTest::newRow("backspace") << QChar(8) << QChar(8);
        QTest::newRow("minus") << QChar('-') << dropped;
        QTest::newRow("comma") << QChar(',') << dropped;
        QTest::newRow("point") << QChar('.') << dropped;
        QTest::newRow("enter") << QChar(13) << dropped;
        QTest::newRow("letter") << QChar('a') << dropped;
        QTest::newRow("blank") << QChar(' ') << dropped;
        QTest::newRow("bell") << QChar(7) << dropped;
        // QChar::isNumber() is true for this character, so a filter built on it would let the key
        // through. Only 0 to 9 may pass.
        QTest::newRow("superscript two") << QChar(0xB2) << dropped;
    }
    void filtraTeclaNumero()
    {
        QFETCH(QChar, key);
        QFETCH(QChar, out);
        ContaBipes bipes;
        // QFETCH made key a local copy, so the filter can overwrite it without touching the table
        // row.
        FiltraTeclaNumero(key);
        QCOMPARE(key, out);
        QCOMPARE(bipes.bipes(), 0);
    }

    // The text column is what the box holds before the key arrives. Besides the resulting key, a
    // row fixes the number of beeps, which depends on why the key was refused.
    void filtraTeclaDecimal_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("out");
        QTest::addColumn<int>("beeps");
        const QChar dropped(0);
        QTest::newRow("digit") << QChar('7') << "12" << QChar('7') << 0;
        QTest::newRow("digit after comma") << QChar('0') << "12,5" << QChar('0') << 0;
        // The plain function turns a point into a comma. The filter installed on a line edit
        // differs: there a typed point stays a point.
        QTest::newRow("point becomes comma") << QChar('.') << "12" << QChar(',') << 0;
        QTest::newRow("first comma") << QChar(',') << "12" << QChar(',') << 0;
        QTest::newRow("comma into empty") << QChar(',') << "" << QChar(',') << 0;
        // A second comma costs two beeps here, while other refused keys cost one. On a line edit
        // with the filter installed, the same refusal is expected to beep once.
        QTest::newRow("second comma") << QChar(',') << "12,5" << dropped << 2;
        // The point counts as a comma, so after "12," it is refused as a second one, with the same
        // two beeps.
        QTest::newRow("point after comma") << QChar('.') << "12," << dropped << 2;
        QTest::newRow("backspace") << QChar(8) << "12,5" << QChar(8) << 0;
        // The bell character passes here, though the whole-number filter drops it.
        QTest::newRow("bell") << QChar(7) << "12" << QChar(7) << 0;
        QTest::newRow("enter") << QChar(13) << "12" << dropped << 1;
        QTest::newRow("escape") << QChar(27) << "12" << dropped << 1;
        QTest::newRow("ctrl+v") << QChar(22) << "12" << dropped << 1;
        QTest::newRow("letter") << QChar('x') << "12" << dropped << 1;
        QTest::newRow("minus") << QChar('-') << "" << dropped << 1;
    }
    void filtraTeclaDecimal()
    {
        QFETCH(QChar, key);
        QFETCH(QString, text);
        QFETCH(QChar, out);
        QFETCH(int, beeps);
        ContaBipes bipes;
        FiltraTeclaDecimal(key, text);
        QCOMPARE(key, out);
        QCOMPARE(bipes.bipes(), beeps);
    }

    // A fraction below half is cut, one above half goes up, and exactly half is kept: "2,3" gives
    // "2", "2,7" gives "3" and "2,5" stays. Negative values lose their fraction even at half, so
    // "-1,5" gives "-1".
    void arredondaMeiaUnidade_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("below half") << "2,3" << "2";
        QTest::newRow("above half") << "2,7" << "3";
        QTest::newRow("exactly half") << "2,5" << "2,5";
        QTest::newRow("whole") << "3" << "3";
        QTest::newRow("negative cut towards zero") << "-1,7" << "-1";
        QTest::newRow("negative half") << "-1,5" << "-1";
        QTest::newRow("half alone") << "0,5" << "0,5";
        QTest::newRow("just above half") << "0,50001" << "1";
        QTest::newRow("just below half") << "0,49999" << "0";
        QTest::newRow("small") << "0,3" << "0";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("large") << "1234567,8" << "1234568";
        QTest::newRow("surrounding blanks") << " 4,6 " << "5";
        QTest::newRow("fifteen digits") << "123456789012345" << "123456789012345";
        // The result keeps fifteen significant digits. The sixteenth digit, 6, rounds the 5 before
        // it up to 6, and the text switches to exponent form.
        QTest::newRow("sixteen digits") << "1234567890123456" << "1,23456789012346E15";
    }
    void arredondaMeiaUnidade()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(ArredondaMeiaUnidade(in), out);
    }

    // The comma is the only decimal mark accepted, so any point is refused, even a thousands
    // point. "inf" and "nan" are listed because common parsers such as strtod accept them as
    // numbers.
    void arredondaMeiaUnidadeRefusesNonNumbers_data()
    {
        QTest::addColumn<QString>("in");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("decimal point") << "2.5";
        QTest::newRow("thousands point") << "1.234,5";
        QTest::newRow("two commas") << "1,2,3";
        QTest::newRow("infinity") << "inf";
        QTest::newRow("not a number") << "nan";
    }
    void arredondaMeiaUnidadeRefusesNonNumbers()
    {
        QFETCH(QString, in);
        try {
            const QString r = ArredondaMeiaUnidade(in);
            // Reached only when nothing was thrown. QFAIL records the failure with the value
            // returned and leaves the slot.
            QFAIL(qPrintable(QStringLiteral("accepted, gave '%1'").arg(r)));
        } catch (const ErroConversao &e) {
            QCOMPARE(e.texto(), in);
            QCOMPARE(e.mensagem(), QStringLiteral("'%1' não é um valor numérico válido").arg(in));
            // The message has accented letters and fromStdString decodes UTF-8, so what() must
            // carry UTF-8 for the two to match.
            QCOMPARE(QString::fromStdString(e.what()), e.mensagem());
        }
    }

    void globalsStartAsReportsExpect()
    {
        QCOMPARE(LinhaTracejada, QString(95, QLatin1Char('-')));
    }

    // The beep counter runs through the whole slot, so the expected counts add up: 0 after the
    // amount, 1 after the comma, 2 after the point, 4 after the letter and the hyphen.
    void decimalEditFiltersTyping()
    {
        QLineEdit edit;
        InstalaFiltroDecimal(&edit);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        ContaBipes bipes;

        // Points and the comma stay as typed: the number reader tells the
        // thousands point from the keypad's decimal key.
        QTest::keyClicks(&edit, "5.000,00");
        QCOMPARE(edit.text(), QStringLiteral("5.000,00"));
        QCOMPARE(bipes.bipes(), 0);

        // A second comma, and a point after the comma, beep and stay out.
        QTest::keyClicks(&edit, ",");
        QCOMPARE(edit.text(), QStringLiteral("5.000,00"));
        QCOMPARE(bipes.bipes(), 1);
        QTest::keyClicks(&edit, ".");
        QCOMPARE(edit.text(), QStringLiteral("5.000,00"));
        QCOMPARE(bipes.bipes(), 2);

        QTest::keyClicks(&edit, "a-");
        QCOMPARE(edit.text(), QStringLiteral("5.000,00"));
        QCOMPARE(bipes.bipes(), 4);

        edit.clear();
        QTest::keyClicks(&edit, "2.5");
        QCOMPARE(edit.text(), QStringLiteral("2.5"));
        edit.setText(QStringLiteral("12,75"));

        // A comma under the selection still counts: the key is judged on the
        // text before it goes in.
        edit.setSelection(2, 1);
        QTest::keyClicks(&edit, ",");
        QCOMPARE(edit.text(), QStringLiteral("12,75"));

        // Paste by keyboard is refused like any other control character.
        QGuiApplication::clipboard()->setText(QStringLiteral("999"));
        // At the end with nothing selected, a paste that got through would show as "12,75999".
        edit.setCursorPosition(edit.text().size());
        const int antes = bipes.bipes();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), QStringLiteral("12,75"));
        QCOMPARE(bipes.bipes(), antes + 1);

        // Editing keys without a character keep working.
        QTest::keyClick(&edit, Qt::Key_Home);
        // Home puts the cursor before the "1", so Delete turns "12,75" into "2,75".
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QStringLiteral("2,75"));
    }

    // Enter is refused as a character, with one beep, yet the line edit must still emit
    // returnPressed. A filter that swallowed the whole event would break forms that act on Enter.
    void decimalEditLetsEnterReachTheDialog()
    {
        QLineEdit edit;
        InstalaFiltroDecimal(&edit);
        QSignalSpy enter(&edit, &QLineEdit::returnPressed);
        ContaBipes bipes;
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(bipes.bipes(), 1);
        QCOMPARE(edit.text(), QString());
    }

    void numberEditFiltersTyping()
    {
        QLineEdit edit;
        InstalaFiltroNumero(&edit);
        ContaBipes bipes;
        // The point and the comma stay ("2,5" is refused by the reader,
        // never read as 25); other keys are dropped silently.
        QTest::keyClicks(&edit, "1a2-3,4.5 6");
        QCOMPARE(edit.text(), QStringLiteral("123,4.56"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("123,4.5"));
        // The event carries text but no known key code, so the filter has to judge the character
        // itself.
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QStringLiteral("ã"), Qt::NoModifier);
        QCOMPARE(edit.text(), QStringLiteral("123,4.5"));
        QCOMPARE(bipes.bipes(), 0);
    }

    // A declared number box shows the widest value of its kind whole, laid
    // out narrower by its screen, in the font and style it takes after it
    // was declared.
    void numberBoxShowsItsWidestValue_data()
    {
        QTest::addColumn<int>("tipo");   // 0 money filter, 1 quantity filter, 2 whole filter, 3 total, 4 grams, 5 EAN-13
        QTest::addColumn<int>("pontos"); // font size set once shown; 0 keeps the first
        QTest::addColumn<QString>("estilo");

        // Border and padding take 2 × (4 + 20) = 48 px across, more than the 40 px cap set on the
        // box, so the declared width has to allow for the style.
        const QString borda = QStringLiteral("QLineEdit { border: 4px solid black; padding: 0 20px; }");
        QTest::newRow("dinheiro") << 0 << 0 << QString();
        QTest::newRow("dinheiro, fonte maior") << 0 << 20 << QString();
        QTest::newRow("dinheiro, borda larga") << 0 << 0 << borda;
        QTest::newRow("quantidade, fonte maior") << 1 << 16 << QString();
        QTest::newRow("inteiro") << 2 << 0 << QString();
        QTest::newRow("total, fonte maior") << 3 << 14 << QString();
        QTest::newRow("total, borda larga") << 3 << 12 << borda;
        QTest::newRow("gramas") << 4 << 18 << QString();
        QTest::newRow("codigo ean13") << 5 << 0 << QString();
    }

    void numberBoxShowsItsWidestValue()
    {
        QFETCH(int, tipo);
        QFETCH(int, pontos);
        QFETCH(QString, estilo);
        QWidget tela;
        auto *linha = new QHBoxLayout(&tela);
        auto *caixa = new QLineEdit(&tela);
        // Laid out as a screen caps a box that seemed wide enough.
        caixa->setMaximumWidth(40);
        linha->addWidget(new QLabel(QStringLiteral("Valor:"), &tela));
        linha->addWidget(caixa);
        linha->addStretch(1);
        // The first three cases only install a filter, and the box must still be found declared
        // below, so installing one has to declare the kind as well.
        switch (tipo) {
        case 0: InstalaFiltroDecimal(caixa); break;
        case 1: InstalaFiltroQuantidade(caixa); break;
        case 2: InstalaFiltroNumero(caixa); break;
        case 3:
            DeclaraTotalDeDocumento(caixa);
            // A binding declaring its kind again keeps the mark.
            DeclaraCampoNumero(caixa, RegraNumero::dinheiro(), QStringLiteral("Valor da Nota"));
            InstalaFiltroDecimal(caixa);
            break;
        case 5: DeclaraCampoNumero(caixa, RegraNumero::codigoDe(13), QStringLiteral("Cód. Barras")); break;
        default: DeclaraCampoNumero(caixa, RegraNumero::medida(3)); InstalaFiltroDecimal(caixa, 3); break;
        }
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        if (!estilo.isEmpty())
            caixa->setStyleSheet(estilo);
        if (pontos > 0) {
            // The font is set on the window, not on the box, so the box must adjust to a font it
            // inherits.
            QFont f = tela.font();
            f.setPointSize(pontos);
            tela.setFont(f);
        }
        RegraNumero regra;
        QVERIFY(CampoNumeroDeclarado(caixa, &regra));
        QCOMPARE(regra.total, tipo == 3);
        const QString amostra = AmostraDoCampo(regra);
        caixa->setText(amostra);
        tela.adjustSize();
        // Delivers the pending layout requests now; otherwise the box could be measured at its old
        // width.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY2(UiTest::mostraTudo(caixa), qPrintable(QStringLiteral("%1 em %2 px").arg(amostra).arg(caixa->width())));
    }

    // Each reader of a box marks one it reads that no declaration made a
    // number box, so the screen tests find it; a declared box is not marked.
    void readerMarksUndeclaredBox_data()
    {
        QTest::addColumn<int>("leitor");
        QTest::addColumn<bool>("declarada");
        // The position in this list is also the case number in the switch of
        // readerMarksUndeclaredBox, so the two orders must change together.
        const char *nomes[] = {"LeCampo", "LeCampoNumero", "LeCampoDinheiro", "LeCampoQuantidade", "LeCampoInteiro"};
        for (int l = 0; l < 5; ++l) {
            QTest::newRow(qPrintable(QString::fromLatin1(nomes[l]) + QStringLiteral(", sem declaração"))) << l << false;
            QTest::newRow(qPrintable(QString::fromLatin1(nomes[l]) + QStringLiteral(", declarada"))) << l << true;
        }
    }

    void readerMarksUndeclaredBox()
    {
        QFETCH(int, leitor);
        QFETCH(bool, declarada);
        // "12" is valid for all five readers, so the reading succeeds and the mark can depend only
        // on the missing declaration.
        QLineEdit caixa(QStringLiteral("12"));
        if (declarada)
            DeclaraCampoNumero(&caixa, RegraNumero::inteiro(), QStringLiteral("Banco"));
        QVERIFY(!CampoNumeroLidoSemDeclaracao(&caixa));
        double valor = 0;
        qint64 inteiro = 0;
        bool ok = true;
        switch (leitor) {
        case 0: ok = LeCampo(&caixa, QStringLiteral("Banco")).ok; break;
        case 1: ok = LeCampoNumero(&caixa, QStringLiteral("Banco"), RegraNumero::inteiro(), valor); break;
        case 2: ok = LeCampoDinheiro(&caixa, QStringLiteral("Banco"), valor); break;
        case 3: ok = LeCampoQuantidade(&caixa, QStringLiteral("Banco"), valor); break;
        default: ok = LeCampoInteiro(&caixa, QStringLiteral("Banco"), inteiro); break;
        }
        QVERIFY(ok);
        QString nome;
        // The mark also keeps the field name given to the reader, which lets a report say which
        // box was read.
        QCOMPARE(CampoNumeroLidoSemDeclaracao(&caixa, &nome), !declarada);
        if (!declarada) {
            QCOMPARE(nome, QStringLiteral("Banco"));
            // Declared afterwards, it is a number box like any other.
            DeclaraCampoNumero(&caixa, RegraNumero::inteiro(), QStringLiteral("Banco"));
            QVERIFY(!CampoNumeroLidoSemDeclaracao(&caixa));
        }
    }

    void readOnlyEditIsLeftAlone()
    {
        QLineEdit edit(QStringLiteral("12"));
        edit.setReadOnly(true);
        InstalaFiltroDecimal(&edit);
        // The filter lets a point through on an editable box, so here only the read-only state
        // keeps it out.
        QTest::keyClicks(&edit, ".");
        QCOMPARE(edit.text(), QStringLiteral("12"));
    }
};

// Creates the QApplication that the widgets and the clipboard need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstRoutines)
#include "tst_routines.moc"
