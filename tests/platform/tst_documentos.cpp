/*
 * Checks, with tables of literal values, the functions that validate, complete, mask and normalize
 * CPF, CNPJ, CEP, phone, access key and series texts. Each data slot lists inputs with their
 * expected results, and its partner slot fetches one row at a time and compares. The check-digit
 * functions want a bare base, while the validators and masks take text as it is typed, so the same
 * numbers come back in several tables: 111444777 appears as a whole CPF ending in 35 and as the
 * base that yields 35. The slots share no state, so each can run alone.
 */
#include "platform/documentos.h"

#include <QTest>

// Qt Test pairs slots by name: X takes its rows from X_data. Rename both together, or the QFETCH
// calls in X find no data.
class TstDocumentos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void validaCPF_data();
    void validaCPF();
    void digitosCPF_data();
    void digitosCPF();

    void cnpj_data();
    void cnpj();
    void digitosCNPJ_data();
    void digitosCNPJ();

    void mascaras_data();
    void mascaras();

    void chaveAcesso_data();
    void chaveAcesso();

    void serieDoDocumento_data();
    void serieDoDocumento();
};

void TstDocumentos::validaCPF_data()
{
    // QFETCH looks a column up by this name and type, and the values of a row are streamed in the
    // order the columns are added here.
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<bool>("valid");

    // Weights 10 down to 2 over 111444777 sum to 162, remainder 8 by 11, so the first digit is 11
    // - 8 = 3. Weights 11 down to 2 over those nine digits and the 3 sum to 204, remainder 6, so
    // the second is 5.
    QTest::newRow("masked") << "111.444.777-35" << true;
    QTest::newRow("bare") << "11144477735" << true;
    QTest::newRow("blanks around") << " 111.444.777-35 " << true;
    // A remainder of 0 or 1 would give 11 or 10, which is no single digit, so the check digit is
    // 0. Here the first sum is 210, remainder 1; in the next row it is 22, remainder 0.
    QTest::newRow("first digit from remainder 1") << "123.456.789-09" << true;
    QTest::newRow("first digit from remainder 0") << "100.000.006-04" << true;
    QTest::newRow("second digit from remainder 0") << "10000000280" << true;
    QTest::newRow("second digit from remainder 1") << "10000002810" << true;

    QTest::newRow("wrong second digit") << "111.444.777-36" << false;
    QTest::newRow("wrong first digit") << "111.444.777-45" << false;
    QTest::newRow("digit 0 expected, 1 typed") << "123.456.789-19" << false;
    // The arithmetic alone would accept this one: nine ones sum to 54, remainder 10, digit 1, and
    // the second sum, 65, gives 1 again. Repeated digits therefore need a refusal of their own, as
    // do the zeros below.
    QTest::newRow("repeated") << "111.111.111-11" << false;
    QTest::newRow("repeated zeros") << "00000000000" << false;
    QTest::newRow("empty mask") << "   .   .   -  " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("too short") << "1114447773" << false;
    QTest::newRow("too long") << "111444777350" << false;
    QTest::newRow("letter") << "111.444.77A-35" << false;
    // Separators are ignored wherever they stand.
    QTest::newRow("only the hyphen") << "524079641-60" << true;
    QTest::newRow("misplaced mask") << "1114.44.777-35" << true;
    QTest::newRow("slash and doubled points") << "111..444/777-35" << true;
    QTest::newRow("separators around") << "-111.444.777-35." << true;
    // Blanks are dropped at the ends only; between the digits they refuse the text, unlike the
    // point, slash and hyphen.
    QTest::newRow("inner blank") << "111 444 777 35" << false;
    QTest::newRow("other punctuation") << "111_444_777_35" << false;
    QTest::newRow("a CNPJ") << "11.222.333/0001-81" << false;
}

void TstDocumentos::validaCPF()
{
    QFETCH(QString, cpf);
    QFETCH(bool, valid);
    QCOMPARE(ValidaCPF(cpf), valid);
}

void TstDocumentos::digitosCPF_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("digits");
    QTest::newRow("plain") << "111444777" << "35";
    QTest::newRow("remainder 1 gives 0") << "123456789" << "09";
    QTest::newRow("remainder 0 gives 0") << "100000006" << "04";
    QTest::newRow("second remainder 0") << "100000002" << "80";
    // The base must be exactly nine digits with no separators. Anything else gives an empty text,
    // not a pair of digits.
    QTest::newRow("too short") << "12345678" << "";
    QTest::newRow("too long") << "1234567890" << "";
    QTest::newRow("masked is not bare") << "111.444.777" << "";
    QTest::newRow("letter") << "11144477A" << "";
}

void TstDocumentos::digitosCPF()
{
    QFETCH(QString, base);
    QFETCH(QString, digits);
    QCOMPARE(DigitosCPF(base), digits);
}

// Check, check digits and mask over the same texts. `digitos` is what
// DigitosCNPJ gives for the first twelve characters once the separators are
// dropped; `mascara` what MascaraCNPJ makes of the text.
void TstDocumentos::cnpj_data()
{
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("mascara");

    // Weights 5 to 2 and then 9 to 2 over 112223330001 sum to 102, remainder 3, digit 8. With that
    // 8 appended and the weights starting at 6, the sum is 120, remainder 10, digit 1.
    QTest::newRow("masked") << "11.222.333/0001-81" << true << "81" << "11.222.333/0001-81";
    QTest::newRow("bare") << "11222333000181" << true << "81" << "11.222.333/0001-81";
    QTest::newRow("blanks around") << " 11.222.333/0001-81 " << true << "81" << "11.222.333/0001-81";
    QTest::newRow("first digit from remainder 0") << "11.222.333/0005-05" << true << "05" << "11.222.333/0005-05";
    QTest::newRow("first digit from remainder 1") << "11222333001404" << true << "04" << "11.222.333/0014-04";
    QTest::newRow("second digit from remainder 0") << "11222333001900" << true << "00" << "11.222.333/0019-00";
    QTest::newRow("second digit from remainder 1") << "11222333001820" << true << "20" << "11.222.333/0018-20";
    QTest::newRow("separators moved") << "27092110/5871-70" << true << "70" << "27.092.110/5871-70";
    QTest::newRow("separators anywhere") << "2709.2110-5871/70" << true << "70" << "27.092.110/5871-70";

    // Letters in the first twelve places count as their code minus 48.
    QTest::newRow("alphanumeric masked") << "12.ABC.345/01DE-35" << true << "35" << "12.ABC.345/01DE-35";
    // A counts as 65 - 48 = 17, B as 18, up to Z as 42; the weights stay those of the numeric
    // form. For 12ABC34501DE the sums are 459, remainder 8, digit 3, and 424, remainder 6, digit
    // 5.
    QTest::newRow("alphanumeric bare") << "12ABC34501DE35" << true << "35" << "12.ABC.345/01DE-35";
    QTest::newRow("alphanumeric lower case") << "12.abc.345/01de-35" << true << "35" << "12.ABC.345/01DE-35";
    QTest::newRow("letters only before the digits") << "AAAAAAAAAAAA45" << true << "45" << "AA.AAA.AAA/AAAA-45";
    QTest::newRow("last letter Z") << "ZZ.ZZZ.ZZZ/ZZZZ-62" << true << "62" << "ZZ.ZZZ.ZZZ/ZZZZ-62";
    QTest::newRow("letter where the revenue put a digit") << "00.000.000/000A-04" << true << "04"
                                                          << "00.000.000/000A-04";

    // One character changed.
    QTest::newRow("wrong last digit") << "11.222.333/0001-80" << false << "81" << "11.222.333/0001-80";
    QTest::newRow("wrong first digit") << "11.222.333/0001-91" << false << "81" << "11.222.333/0001-91";
    QTest::newRow("digit 0 expected, 1 typed") << "11222333000515" << false << "05" << "11.222.333/0005-15";
    // D counts one more than C, and its place weighs 9, so the first sum goes from 459 to 468:
    // remainder 6, digit 5. The mask is applied all the same, since it does not verify the check
    // digits.
    QTest::newRow("alphanumeric, one letter changed") << "12.ABD.345/01DE-35" << false << "50"
                                                      << "12.ABD.345/01DE-35";
    QTest::newRow("alphanumeric, a digit for a letter") << "1Z.ABC.345/01DE-35" << false << "84"
                                                        << "1Z.ABC.345/01DE-35";
    QTest::newRow("alphanumeric, wrong check digit") << "12ABC34501DE36" << false << "35" << "12.ABC.345/01DE-36";
    // Letters are allowed in the first twelve places only. The base is intact and still yields 35,
    // but the text is refused.
    QTest::newRow("letter among the check digits") << "12.ABC.345/01DE-3A" << false << "35" << "12.ABC.345/01DE-3A";
    QTest::newRow("letter outside A to Z") << QStringLiteral("12.ÁBC.345/01DE-35") << false << ""
                                           << QStringLiteral("12.ÁBC.345/01DE-35");

    QTest::newRow("repeated") << "11.111.111/1111-11" << false << "80" << "11.111.111/1111-11";
    // Zeros sum to 0 and so yield 00, which matches the typed digits; the refusal cannot come from
    // the check digits.
    QTest::newRow("empty mask zeros") << "00.000.000/0000-00" << false << "00" << "00.000.000/0000-00";
    QTest::newRow("empty mask") << "  .   .   /    -  " << false << "" << "  .   .   /    -  ";
    QTest::newRow("empty") << "" << false << "" << "";
    // A wrong length refuses the text and leaves it unmasked, yet the first twelve characters are
    // a complete base and still yield 81.
    QTest::newRow("too short") << "1122233300018" << false << "81" << "1122233300018";
    QTest::newRow("too long") << "112223330001810" << false << "81" << "112223330001810";
    // The mask is more lenient than the check: it drops inner blanks and underscores and lays out
    // the fourteen characters left, while ValidaCNPJ refuses the same text.
    QTest::newRow("inner blanks") << "11 222 333 0001 81" << false << "" << "11.222.333/0001-81";
    QTest::newRow("other punctuation") << "11_222_333_0001_81" << false << "" << "11.222.333/0001-81";
    QTest::newRow("a CPF") << "111.444.777-35" << false << "" << "111.444.777-35";
}

void TstDocumentos::cnpj()
{
    QFETCH(QString, cnpj);
    QFETCH(bool, valid);
    QFETCH(QString, digitos);
    QFETCH(QString, mascara);
    QCOMPARE(ValidaCNPJ(cnpj), valid);
    QCOMPARE(MascaraCNPJ(cnpj), mascara);
    // Only the outer blanks and the three separators go. Inner blanks and underscores stay within
    // the twelve characters taken, which is why those rows expect no digits.
    QString bare = cnpj.trimmed();
    for (const QChar separator : {u'.', u'/', u'-'})
        bare.remove(separator);
    QCOMPARE(DigitosCNPJ(bare.left(12)), digitos);
}

void TstDocumentos::digitosCNPJ_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("digits");
    QTest::newRow("plain") << "112223330001" << "81";
    QTest::newRow("remainder 0 gives 0") << "112223330005" << "05";
    QTest::newRow("remainder 1 gives 0") << "112223330014" << "04";
    QTest::newRow("second remainder 0") << "112223330019" << "00";
    QTest::newRow("alphanumeric") << "12ABC34501DE" << "35";
    QTest::newRow("lower case") << "12abc34501de" << "35";
    QTest::newRow("too short") << "11222333000" << "";
    QTest::newRow("too long") << "12ABC34501DE3" << "";
    QTest::newRow("masked is not bare") << "11.222.333/0001" << "";
    // The character just before A in ASCII: a bare code minus 48 would count it as 16, so the
    // range has to be checked before the arithmetic.
    QTest::newRow("symbol") << "12ABC34501D@" << "";
}

void TstDocumentos::digitosCNPJ()
{
    QFETCH(QString, base);
    QFETCH(QString, digits);
    QCOMPARE(DigitosCNPJ(base), digits);
}

void TstDocumentos::mascaras_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("cpf bare") << "cpf" << "12345678909" << "123.456.789-09";
    QTest::newRow("cpf already masked") << "cpf" << "123.456.789-09" << "123.456.789-09";
    // A text without the expected number of digits comes back as it was typed, not partly masked.
    QTest::newRow("cpf short unchanged") << "cpf" << "1234567890" << "1234567890";
    QTest::newRow("cep") << "cep" << "12345678" << "12.345-678";
    QTest::newRow("cep with hyphen") << "cep" << "12345-678" << "12.345-678";
    QTest::newRow("cep short unchanged") << "cep" << "1234567" << "1234567";
    QTest::newRow("phone") << "tel" << "1133334444" << "(11)3333-4444";
    QTest::newRow("phone typed loosely") << "tel" << "(11) 3333 4444" << "(11)3333-4444";
    QTest::newRow("mobile") << "tel" << "11933334444" << "(11)93333-4444";
    QTest::newRow("phone without area unchanged") << "tel" << "33334444" << "33334444";
}

void TstDocumentos::mascaras()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString got;
    // The last branch takes whatever kind is not named before it, so a misspelled kind in the
    // table would be run through the phone mask.
    if (kind == QLatin1String("cpf"))
        got = MascaraCPF(text);
    else if (kind == QLatin1String("cnpj"))
        got = MascaraCNPJ(text);
    else if (kind == QLatin1String("cep"))
        got = MascaraCEP(text);
    else
        got = MascaraTelefone(text);
    QCOMPARE(got, expected);
}

// An access key as typed or pasted: its characters taken (the DANFE's
// groups and blanks, a word before it, left out), then refused unless it has
// 44, digits but the issuer's CNPJ, and its check digit holds.
void TstDocumentos::chaveAcesso_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("chave");    // what the box keeps
    QTest::addColumn<QString>("recusa");   // part of the refusal; empty: a key
    // Digit 2: remainder 9 of the weighted sum (the layout's modulo 11).
    const QString k = QStringLiteral("35261244556677000190550010000012341000001232");
    QTest::newRow("como o DANFE imprime") << "3526 1244 5566 7700 0190 5500 1000 0012 3410 0000 1232" << k << "";
    // The text before the plus sign holds the first 24 digits of the key, so k.mid(24) supplies
    // the other 20.
    QTest::newRow("com pontos e traços") << "3526.1244.5566-7700 0190/5500" + k.mid(24) << k << "";
    QTest::newRow("com o prefixo do arquivo") << "NFe" + k << k << "";
    // Since 2026 a CNPJ may hold letters: they count as their code less 48.
    QTest::newRow("CNPJ alfanumérico, digitado em minúsculas")
        << "3526 1212 abc3 4501 de35 5500 1000 0012 3410 0000 1232" << "35261212ABC34501DE35550010000012341000001232" << "";
    // Pasted from a page in full-width characters, its groups apart by
    // ideographic blanks: the same key.
    const auto larga = [](const QString &t) {
        QString r;
        // Characters from ! to ~ move up by 0xFEE0, so 3 (U+0033) becomes U+FF13. The blank lies
        // outside that range and has its own wide form, U+3000.
        for (const QChar c : t)
            r += c == u' ' ? QChar(0x3000) : c.unicode() > 0x20 && c.unicode() < 0x7F ? QChar(c.unicode() + 0xFEE0) : c;
        return r;
    };
    QTest::newRow("em dígitos de largura inteira")
        << larga(QStringLiteral("3526 1244 5566 7700 0190 5500 1000 0012 3410 0000 1232")) << k << "";
    QTest::newRow("CNPJ alfanumérico em largura inteira, minúsculas")
        << larga(QStringLiteral("3526 1212 abc3 4501 de35 5500 1000 0012 3410 0000 1232"))
        << "35261212ABC34501DE35550010000012341000001232" << "";
    QTest::newRow("dígito errado") << k.left(43) + "3" << k.left(43) + "3"
                                   << "não confere (a chave termina em 3 e os seus 43 primeiros caracteres pedem 2)";
    QTest::newRow("43 dígitos") << k.left(43) << k.left(43) << "tem 43 caracteres: uma chave tem 44";
    QTest::newRow("45 dígitos") << k + "1" << k + "1" << "tem 45 caracteres";
    // Positions count from 1, and the issuer's CNPJ fills positions 7 to 20, so a letter at 5 is
    // refused. It is kept in the text read, which lets the refusal name it.
    QTest::newRow("letra fora do CNPJ") << "3526A244556677000190550010000012341000001232"
                                        << "3526A244556677000190550010000012341000001232" << "a letra \"A\" na posição 5";
}

void TstDocumentos::chaveAcesso()
{
    QFETCH(QString, texto);
    QFETCH(QString, chave);
    QFETCH(QString, recusa);
    const QString lida = CaracteresDaChave(texto);
    QCOMPARE(lida, chave);
    const QString r = RecusaChaveAcesso(lida, QStringLiteral("Chave NFe:"));
    // For a good key the refusal must be empty, and the digit computed from the first 43
    // characters must equal the 44th.
    if (recusa.isEmpty()) {
        QVERIFY2(r.isEmpty(), qPrintable(r));
        QCOMPARE(DigitoChaveAcesso(lida.left(43)), lida.right(1));
        return;
    }
    QVERIFY2(r.contains(recusa), qPrintable(r));
    // The label was passed with a trailing colon; the message must quote it without one.
    QVERIFY2(r.contains(QStringLiteral("\"Chave NFe\"")), qPrintable(r));
}

// A document's series as every identity check compares it.
void TstDocumentos::serieDoDocumento_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("uma");
    // Outer blanks go and letters become capitals. Leading zeros go only when the whole text is
    // digits: 090 becomes 90 and 000 keeps a single 0, but 01A stays as it is.
    const char *const casos[][2] = {{"1", "1"},     {"01", "1"},   {" 1", "1"},   {"001", "1"},  {"1 ", "1"},
                                    {"0", "0"},     {"00", "0"},   {"000", "0"},  {"900", "900"}, {"090", "90"},
                                    {"d", "D"},     {"D", "D"},    {"NF1", "NF1"}, {" U ", "U"}, {"01A", "01A"},
                                    {"a", "A"},     {"1a", "1A"},  {"nf1", "NF1"}, {"01a", "01A"}, {"", ""}};
    // The quotes in the row name keep cases such as "1 " and " 1" apart in the test output, and
    // make the empty one visible.
    for (const auto &c : casos)
        QTest::newRow(qPrintable(QLatin1Char('"') + QLatin1String(c[0]) + QLatin1Char('"')))
            << QString::fromLatin1(c[0]) << QString::fromLatin1(c[1]);
    // Digits of another script are no number the key carries.
    QTest::newRow("dígitos de largura cheia") << QStringLiteral("\uFF10\uFF11") << QStringLiteral("\uFF10\uFF11");
    // A letter in capitals one for one, as the server's UPPER writes it.
    QTest::newRow("acento") << QStringLiteral("\u00e9") << QStringLiteral("\u00c9");
    // Full Unicode upper-casing turns this letter into two, SS. A conversion one for one has no
    // capital for it and must leave it alone.
    QTest::newRow("sem maiúscula de uma letra") << QStringLiteral("\u00df") << QStringLiteral("\u00df");
}

void TstDocumentos::serieDoDocumento()
{
    QFETCH(QString, serie);
    QFETCH(QString, uma);
    QCOMPARE(SerieDoDocumento(serie), uma);
    // Spelled once more it stays the same.
    QCOMPARE(SerieDoDocumento(SerieDoDocumento(serie)), uma);
}

// Runs the slots under a QCoreApplication, so no display is needed; a widget could not be created
// in this test.
QTEST_GUILESS_MAIN(TstDocumentos)
#include "tst_documentos.moc"
