/*
 * Runs SQL statements that fail, or are made to look as if they failed, and inspects what each one
 * adds to the log file and to standard error. The tests plant random markers in literals and bound
 * values, note the length of the log, run the statement while standard error is captured, and hand
 * both outputs to confere(), which demands the statement's digest and forbids the markers.
 * initTestCase() has to come first: it creates the schema and the table t_varredura that later
 * tests fill, empty and violate. The last test needs no statement: it scans the program's sources
 * for places that write to the log or to standard error.
 */
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/registrofalhas.h"
#include "platform/system.h"
#include "shell/session.h"
#include "shell/tfrmexecutor.h"
#include "tests/common/erropadrao.h"
#include "tests/common/fontesprograma.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

// The log never writes the text of a literal or of a bound value, on any
// road a statement takes to it: a refusal of the server, a failure met
// outside Db::exec, a conflict held back and written later, the SQL command
// window's typed text, a connection refused.

namespace {

const QString kSchema = QStringLiteral("tst_registrofalhas");

// Gives the whole log as text, or an empty text if it can't be opened, so a length taken before
// the log exists is 0. The tests use that length with mid() to get the new entries; both count
// characters of the decoded text, not bytes, so they agree even with accents in the log.
QString registro()
{
    QFile f(RegistroFalhas::caminho());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Two small-letter digits for each UTF-8 byte: "zq" gives 7a71.
QString hexa(const QString &texto)
{
    return QString::fromLatin1(texto.toUtf8().toHex());
}

QString bits(const QString &texto)
{
    QString r;
    // Eight digits a byte, with leading zeros: "z" (0x7a) gives 01111010. The cast to uchar
    // matters where char is signed: a byte above 127 would otherwise widen to a huge uint and
    // print far more than eight digits.
    for (const char c : texto.toUtf8())
        r += QStringLiteral("%1").arg(uint(uchar(c)), 8, 2, QLatin1Char('0'));
    return r;
}

// Distinctive texts and digits to put in literals and values: none of them
// is anything the log would write of its own (no name of these tests holds
// "zq", and no six digits stand together in an entry's date and time).
struct Marcas
{
    QStringList fora;   // never in the log nor on standard error
    int n = 0;

    // Gives a marker such as zq1w482913 and records it as forbidden. The counter keeps the markers
    // of one Marcas apart even if the random part repeats.
    QString texto()
    {
        const QString m = QStringLiteral("zq%1w%2").arg(++n).arg(QRandomGenerator::global()->bounded(100000, 999999));
        fora << m;
        return m;
    }
    QString digitos()
    {
        QString m;
        // Digits alone have no counter to tell them apart, so a number already recorded is drawn
        // again.
        do
            m = QString::number(QRandomGenerator::global()->bounded(100000, 999999));
        while (fora.contains(m));
        fora << m;
        return m;
    }
    // A text written as its bytes: the digits (as far as they are long
    // enough to stand for it) and the text are both out.
    QString emHexa(const QString &texto)
    {
        // Sixteen digits are the first eight bytes of the text. Forbidding the beginning instead
        // of the whole also catches a log that wrote the literal cut short. For zq1w482913, twenty
        // digits long, the part recorded stands for zq1w4829.
        fora << hexa(texto).left(16);
        return hexa(texto);
    }
    QString emBits(const QString &texto)
    {
        // Twenty-four digits are the first three bytes.
        fora << bits(texto).left(24);
        return bits(texto);
    }
    QString emBase64(const QString &texto)
    {
        const QString b = QString::fromLatin1(texto.toUtf8().toBase64());
        // Twelve characters of base64 carry exactly nine bytes, so this beginning does not depend
        // on what follows it in the text.
        fora << b.left(12);
        return b;
    }
};

// What the server's words could repeat of the statement: every marker
// between quotes (whole or cut, as the server cuts a long value) and every
// value's text as it is.
QString palavrasComEco(const QStringList &marcas, const QVariantList &valores)
{
    QStringList partes;
    // For zq1w482913 this adds 'zq1w482913' and 'zq1w4829', the second being the marker without
    // its last two characters.
    for (const QString &m : marcas)
        partes << QStringLiteral("'%1'").arg(m) << QStringLiteral("'%1'").arg(m.left(m.size() - 2));
    // A NULL has no text to repeat and would only add an empty piece.
    for (const QVariant &v : valores)
        if (!v.isNull())
            partes << v.toString();
    return QStringLiteral("Incorrect value: ") + partes.join(QStringLiteral(", ")) + QStringLiteral(" at row 1");
}

// A failed QVERIFY2 returns from this function, not from the test that called it, so the tests
// call it as their last step.
void confere(const QString &novo, const QString &erroPadrao, const QStringList &dentro, const QStringList &fora)
{
    // Comes first because the checks for absence prove nothing on an empty text: a statement that
    // was not logged at all would pass them.
    QVERIFY2(novo.contains(QLatin1String("comando: ")), qPrintable(novo));
    // Letter case is ignored here, so hexadecimal digits rewritten in capitals are still found.
    // The texts that must be present are compared exactly.
    for (const QString &t : fora) {
        QVERIFY2(!novo.contains(t, Qt::CaseInsensitive), qPrintable(t + QStringLiteral("\n---\n") + novo));
        QVERIFY2(!erroPadrao.contains(t, Qt::CaseInsensitive), qPrintable(t + QStringLiteral("\n---\n") + erroPadrao));
    }
    for (const QString &t : dentro) {
        QVERIFY2(novo.contains(t), qPrintable(t + QStringLiteral("\n---\n") + novo));
        QVERIFY2(erroPadrao.contains(t), qPrintable(t + QStringLiteral("\n---\n") + erroPadrao));
    }
}

// The roads a statement takes to the log.
enum class Via
{
    Servidor,    // Db::exec, refused by the server
    Anotada,     // Db::falhaDoServidor, the server's words made to repeat it all (the statement ran or not)
    Adiada,      // a conflict held back while the transaction's retry may absorb it, then written
    Digitada,    // typed in "Executor de Comando"
};

} // namespace

class TstRegistroFalhas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        ConfiguraLocalidade();
        TestDb::createFresh(kSchema);
        // The columns serve the refusals wanted later: the unique `nome` refuses a duplicate, and
        // the decimal `n` is given a text that is no number.
        Db::exec("CREATE TABLE t_varredura (id INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(60) UNIQUE,"
                 " n DECIMAL(20,6), d DATE)");
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
    }

    // One literal of each kind the server reads, in a statement the server
    // refuses: the log and standard error hold the statement's digest (its
    // names, keywords and signs, every literal "?") and the server's words
    // about it, never the literal's text.
    void literalDeCadaTipo_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("digesto");
        QTest::addColumn<QStringList>("fora");
        // Places the literal in a read of a table that does not exist, so the server refuses the
        // statement whatever the literal is. Unless a row says otherwise, the whole literal must
        // become a single "?".
        const auto linha = [](const char *nome, const QString &literal, const QStringList &fora,
                              const QString &digesto = QStringLiteral("SELECT ? AS zt_coluna FROM t_literal_nao_existe")) {
            QTest::newRow(nome) << QStringLiteral("SELECT %1 AS zt_coluna FROM t_literal_nao_existe").arg(literal)
                                << digesto << fora;
        };
        // One Marcas serves all the rows, so no two of them share a marker, but each row forbids
        // only its own.
        Marcas m;
        QString t = m.texto();
        linha("a text in single quotes", "'" + t + "'", {t});
        t = m.texto();
        linha("a text in double quotes", "\"" + t + "\"", {t});
        t = m.texto();
        // The doubled quote does not end the text. A reader that stopped there would leave the
        // marker standing outside the literal.
        linha("a doubled quote", "'it''s " + t + "'", {t});
        t = m.texto();
        linha("an escaped quote", "'it\\'s " + t + " \\' or not'", {t});
        t = m.texto();
        // In SQL the text ends in two backslashes: the first escapes the second, so the quote
        // after them does close the literal.
        linha("an escaped backslash at the end", "'" + t + "\\\\'", {t});
        t = m.texto();
        linha("escaped tabs and new lines", "'" + t + "\\t\\n\\r" + t + "'", {t});
        t = m.texto();
        linha("an escaped double quote", "\"say \\\"" + t + "\\\"\"", {t});
        t = m.texto();
        linha("a LIKE pattern", "'" + t + "\\%'", {t});
        t = m.texto();
        // The server joins adjacent texts into one value, but the digest keeps a "?" for each
        // piece.
        linha("texts joined", "'" + t + "' \"" + t + "\" '" + t + "'", {t}, "SELECT ? ? ? AS zt_coluna FROM t_literal_nao_existe");
        t = m.texto();
        linha("a national text", "N'" + t + "'", {t});
        t = m.texto();
        linha("a national text in small letters", "n'" + t + "'", {t});
        t = m.texto();
        // The introducer goes into the "?" together with its text, as the N of a national text
        // does, so the default digest applies.
        linha("an introducer", "_utf8mb4'" + t + "'", {t});
        t = m.texto();
        linha("an introducer and a blank", "_latin1 '" + t + "'", {t});
        // A text written as its bytes: neither its digits nor the text.
        const auto emBytes = [&](const char *nome, const char *antes, bool hexadecimal, const char *depois) {
            const QString texto = m.texto();
            const QString digitos = hexadecimal ? m.emHexa(texto) : m.emBits(texto);
            // fora.last() is the beginning of the digits that emHexa() or emBits() has just
            // recorded, after m.texto() recorded the text. The row forbids both, since a log that
            // decoded the literal would leak as much as one that copied it.
            linha(nome, QLatin1String(antes) + digitos + QLatin1String(depois), {texto, m.fora.last()});
        };
        emBytes("X'...'", "X'", true, "'");
        emBytes("x'...'", "x'", true, "'");
        emBytes("0x...", "0x", true, "");
        emBytes("an introducer of a hexadecimal text", "_binary X'", true, "'");
        emBytes("b'...'", "b'", false, "'");
        emBytes("B'...'", "B'", false, "'");
        emBytes("0b...", "0b", false, "");
        QString d = m.digitos();
        linha("an integer", d, {d});
        QString e = m.digitos();
        d = m.digitos();
        // The two halves are forbidden separately, so a digest that masked only one side of the
        // point fails.
        linha("a decimal", d + "." + e, {d, e});
        d = m.digitos();
        linha("a decimal without its whole part", "." + d, {d});
        d = m.digitos();
        e = m.digitos();
        linha("an exponent with its sign", d + "." + e + "e+17", {d, e});
        d = m.digitos();
        linha("an exponent in capitals", d + "E-3", {d});
        d = m.digitos();
        // The sign is an operator, not a part of the literal, and stays in the digest.
        linha("a negative number", "-" + d, {d}, "SELECT -? AS zt_coluna FROM t_literal_nao_existe");
        t = m.texto();
        // The marker is no valid date, which does no harm here: a refused statement is what the
        // test wants, and the keyword DATE has to stay outside the mask.
        linha("a date", "DATE '" + t + "'", {t}, "SELECT DATE ? AS zt_coluna FROM t_literal_nao_existe");
        t = m.texto();
        linha("a JSON text", "JSON_VALUE('{\"k\": \"" + t + "\"}', '$.k')", {t},
              "SELECT JSON_VALUE(?, ?) AS zt_coluna FROM t_literal_nao_existe");
        // Names with digits, a placeholder kept as it is: none is a literal.
        QTest::newRow("names with digits") << "SELECT t1.col2, 3 FROM t_literal_nao_existe t1 WHERE t1.col2 = ?"
                                           << "SELECT t1.col2, ? FROM t_literal_nao_existe t1 WHERE t1.col2 = ?"
                                           << QStringList();
        // Comments go; an executable comment's statement stays, digested.
        t = m.texto();
        const QString t2 = m.texto();
        const QString t3 = m.texto();
        // All three comment styles vanish, and the blanks and the line break around them shrink to
        // one blank.
        QTest::newRow("comments") << "SELECT 1 /* " + t + " */ AS zt_coluna # " + t2 + "\nFROM t_literal_nao_existe -- " + t3
                                  << "SELECT ? AS zt_coluna FROM t_literal_nao_existe" << QStringList{t, t2, t3};
        t = m.texto();
        QTest::newRow("an executable comment")
            << "SELECT /*!50001 '" + t + "' AS zt_coluna, */ 2 FROM t_literal_nao_existe"
            << "SELECT /*!50001 ? AS zt_coluna, */ ? FROM t_literal_nao_existe" << QStringList{t};
        // Where a text ends depends on how the session reads a backslash,
        // and on whether the server runs an executable comment that names a
        // version: what either reading takes for a text is masked.
        t = m.texto();
        // The SQL is SELECT 'a\', 'zq…' AS …. If the backslash escapes, the first text runs up to
        // the quote before the marker, and the quote after the marker opens a text that never
        // closes. If it doesn't, 'a\' is a text and the marker is another. Together the two
        // readings cover everything from the first quote to the end, so one "?" remains.
        QTest::newRow("a backslash either session reads its own way")
            << "SELECT 'a\\', '" + t + "' AS zt_coluna FROM t_literal_nao_existe" << "SELECT ?" << QStringList{t};
        t = m.texto();
        QTest::newRow("an executable comment a server of this version skips")
            << "SELECT 1 /*M!999999 '*/, '" + t + "' AS zt_coluna FROM t_literal_nao_existe"
            << "SELECT ? /*M!999999 ?" << QStringList{t};
    }
    void literalDeCadaTipo()
    {
        QFETCH(QString, sql);
        QFETCH(QString, digesto);
        QFETCH(QStringList, fora);
        // Entries left by earlier tests are cut off by this length, so only what the statement
        // below adds is judged.
        const qsizetype antes = registro().size();
        QString erroPadrao;
        {
            CapturaErroPadrao captura;
            QVERIFY_THROWS_EXCEPTION(Db::Error, Db::exec(sql));
            // Read while the capture is still alive; the block ends it right after the statement,
            // before confere() may print a failure.
            erroPadrao = captura.texto();
        }
        // The line end closes the expected text, so the digest must be the complete rest of the
        // line, with nothing of the statement trailing behind it.
        confere(registro().mid(antes), erroPadrao, {QStringLiteral("comando: ") + digesto + QLatin1Char('\n')}, fora);
    }

    // The server's words keep what names the statement's own names ("Table
    // '<schema>.<table>' doesn't exist", "Unknown column 'x'"), and lose what
    // they repeat of a literal or a value, even where a literal holds a name
    // of the statement.
    void palavrasDoServidor_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QString>("palavras");
        // The expected texts hold the server's own wording, so a server that phrases an error
        // differently fails these rows even if nothing leaks.
        QTest::newRow("a table that does not exist")
            << "SELECT nome FROM t_palavra_nao_existe WHERE nome = 'x'" << QVariantList()
            << "erro 1146 do servidor: Table '" + kSchema + ".t_palavra_nao_existe' doesn't exist";
        // The quoted word stays, because the statement uses zt_idade as a name and no value equals
        // it.
        QTest::newRow("a column that does not exist")
            << "UPDATE t_varredura SET nome = ?, zt_idade = ? WHERE id = ?" << QVariantList{"ANA", 40, 1}
            << "erro 1054 do servidor: Unknown column 'zt_idade' in 'SET'";
        // Same statement as the row above, but a bound value now reads zt_idade. The words can't
        // tell which of the two is meant, so the quoted part is masked.
        QTest::newRow("a value that is also a name")
            << "UPDATE t_varredura SET nome = ?, zt_idade = ? WHERE id = ?" << QVariantList{"zt_idade", 40, 1}
            << "erro 1054 do servidor: Unknown column '...' in 'SET'";
        // The value is replaced while the key's name, also between quotes, is kept.
        QTest::newRow("a duplicate value")
            << "INSERT INTO t_varredura (nome) VALUES (?)" << QVariantList{"ZT DUPLICADO"}
            << "erro 1062 do servidor: Duplicate entry '...' for key 'nome'";
        QTest::newRow("a statement with no literal nor value")
            << "SELECT zt_sem_coluna FROM t_varredura" << QVariantList()
            << "erro 1054 do servidor: Unknown column 'zt_sem_coluna' in 'SELECT'";
    }
    void palavrasDoServidor()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        QFETCH(QString, palavras);
        // Provides the row that the duplicate case collides with. IGNORE lets it run before every
        // data row, and since it comes before the log is measured, it stays out of the entries
        // examined.
        Db::exec("INSERT IGNORE INTO t_varredura (nome) VALUES ('ZT DUPLICADO')");
        const qsizetype antes = registro().size();
        QVERIFY_THROWS_EXCEPTION(Db::Error, Db::exec(sql, valores));
        const QString novo = registro().mid(antes);
        QVERIFY2(novo.contains(palavras), qPrintable(novo));
    }

    // A sweep: statements of every kind, with distinctive texts and digits
    // in their literals and values, on every road to the log; none of them
    // reaches the log or standard error, and the log still says which
    // statement it was (its digest).
    void varredura_data()
    {
        QTest::addColumn<int>("via");
        QTest::addColumn<QString>("preparo");   // run first, not watched
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QString>("digesto");
        QTest::addColumn<QStringList>("fora");
        QTest::addColumn<QStringList>("marcas");   // what the server's words are made to repeat

        // Each case carries its own Marcas, so what a case forbids is exactly what was planted in
        // it.
        struct Caso
        {
            QString nome;
            QString preparo;
            QString sql;
            QVariantList valores;
            QString digesto;
            Marcas m;
            bool recusado = true;   // the server refuses it
        };
        QList<Caso> casos;
        // The reference returned points into the list and holds only until the next append, which
        // may move the elements. That is why each case is filled in within a block of its own and
        // its reference is not used after it.
        const auto novo = [&](const char *nome) -> Caso & {
            casos.append(Caso{QString::fromLatin1(nome), {}, {}, {}, {}, {}});
            return casos.last();
        };
        {
            Caso &c = novo("texts in a failing read");
            c.sql = "SELECT nome FROM t_varredura_nao_existe WHERE nome = '" + c.m.texto() + "' OR nome LIKE '"
                    + c.m.texto() + "\\%'";
            c.digesto = "SELECT nome FROM t_varredura_nao_existe WHERE nome = ? OR nome LIKE ?";
        }
        {
            Caso &c = novo("a duplicate text");
            c.sql = "INSERT INTO t_varredura (nome, n) VALUES ('" + c.m.texto() + "', " + c.m.digitos() + ")";
            // The same insert runs beforehand, so the watched one meets the unique key.
            c.preparo = c.sql;
            c.digesto = "INSERT INTO t_varredura (nome, n) VALUES (?, ?)";
        }
        {
            Caso &c = novo("a duplicate value bound");
            c.sql = "INSERT INTO t_varredura (nome, n, d) VALUES (?, ?, ?)";
            c.valores = {c.m.texto(), QStringLiteral("%1.%2").arg(c.m.digitos(), c.m.digitos()).toDouble(),
                         QDate(2000 + QRandomGenerator::global()->bounded(100), 2, 3)};
            // Only the name has to exist already; the other two columns play no part in the
            // collision.
            c.preparo = "INSERT INTO t_varredura (nome) VALUES ('" + c.valores.at(0).toString() + "')";
            c.digesto = c.sql;
        }
        {
            Caso &c = novo("a text where a number goes");
            // The second marker goes to the decimal column, which can't hold it.
            c.sql = "INSERT INTO t_varredura (nome, n) VALUES ('" + c.m.texto() + "', '" + c.m.texto() + "')";
            c.digesto = "INSERT INTO t_varredura (nome, n) VALUES (?, ?)";
        }
        {
            Caso &c = novo("a syntax error after texts");
            // FROM WHERE is not valid SQL, so the digest can't rely on a statement that parses.
            c.sql = "SELECT '" + c.m.texto() + "' FROM WHERE '" + c.m.texto() + "' = " + c.m.digitos();
            c.digesto = "SELECT ? FROM WHERE ? = ?";
        }
        {
            // The password spelled in pieces the server joins.
            Caso &c = novo("CREATE USER spelled in a CONCAT");
            // The unknown variable @@naoexiste makes the server refuse the SET; the next cases use
            // it too. Five texts go into CONCAT and each becomes its own "?".
            c.sql = "SET @zt_v = CONCAT('ALT','ER US','ER ''zt2''@''localhost'' IDENT','IFIED B','Y ''" + c.m.texto()
                    + "'''), @@naoexiste = 1";
            // The words around the password are forbidden as well, and since the list also feeds
            // the made-up server message, that message repeats them.
            c.m.fora << QStringLiteral("zt2") << QStringLiteral("IDENT");
            c.digesto = "SET @zt_v = CONCAT(?,?,?,?,?), @@naoexiste = ?";
        }
        {
            Caso &c = novo("CREATE USER bound to a variable");
            c.sql = "SET @zt_v = ?, @@naoexiste = 1";
            // The whole command travels as a value, so the statement has nothing to mask but the
            // 1.
            c.valores = {"CREATE USER 'zt2'@'localhost' IDENTIFIED BY '" + c.m.texto() + "'"};
            c.m.fora << QStringLiteral("zt2") << QStringLiteral("IDENTIFIED");
            c.digesto = "SET @zt_v = ?, @@naoexiste = ?";
        }
        {
            Caso &c = novo("CREATE USER in UNHEX");
            // Two things get recorded: the marker inside the command, and the first sixteen
            // hexadecimal digits of the command as a whole.
            c.sql = "SET @zt_v = UNHEX('" + c.m.emHexa("CREATE USER 'zt2'@'localhost' IDENTIFIED BY '" + c.m.texto() + "'")
                    + "'), @@naoexiste = 1";
            c.digesto = "SET @zt_v = UNHEX(?), @@naoexiste = ?";
        }
        {
            Caso &c = novo("CREATE USER in FROM_BASE64");
            c.sql = "SET @zt_v = FROM_BASE64('"
                    + c.m.emBase64("CREATE USER 'zt2'@'localhost' IDENTIFIED BY '" + c.m.texto() + "'")
                    + "'), @@naoexiste = 1";
            c.digesto = "SET @zt_v = FROM_BASE64(?), @@naoexiste = ?";
        }
        {
            Caso &c = novo("hexadecimal and bit literals");
            c.sql = "SELECT X'" + c.m.emHexa(c.m.texto()) + "', x'" + c.m.emHexa(c.m.texto()) + "', 0x"
                    + c.m.emHexa(c.m.texto()) + ", b'" + c.m.emBits(c.m.texto()) + "', 0b" + c.m.emBits(c.m.texto())
                    + " FROM t_varredura_nao_existe";
            c.digesto = "SELECT ?, ?, ?, ?, ? FROM t_varredura_nao_existe";
        }
        {
            Caso &c = novo("numbers");
            // Ten numbers in five spellings plus a column name with a digit, t1.col2, which must
            // survive. The bound number is a marker too.
            c.sql = "SELECT " + c.m.digitos() + ", " + c.m.digitos() + "." + c.m.digitos() + ", ." + c.m.digitos() + ", "
                    + c.m.digitos() + "." + c.m.digitos() + "e+17, " + c.m.digitos()
                    + "E-3 FROM t_varredura_nao_existe t1 WHERE t1.col2 = ?";
            c.valores = {c.m.digitos().toLongLong()};
            c.digesto = "SELECT ?, ?, ?, ?, ? FROM t_varredura_nao_existe t1 WHERE t1.col2 = ?";
        }
        {
            Caso &c = novo("introducers");
            c.sql = "SELECT _utf8mb4'" + c.m.texto() + "', _latin1 '" + c.m.texto() + "', N'" + c.m.texto()
                    + "', _binary X'" + c.m.emHexa(c.m.texto()) + "' FROM t_varredura_nao_existe";
            c.digesto = "SELECT ?, ?, ?, ? FROM t_varredura_nao_existe";
        }
        {
            Caso &c = novo("escapes, doubled quotes, texts joined");
            c.sql = "SELECT 'it''s " + c.m.texto() + "', 'it\\'s " + c.m.texto() + "', \"say \\\"" + c.m.texto()
                    + "\\\"\", '" + c.m.texto() + "' '" + c.m.texto() + "' FROM t_varredura_nao_existe";
            // A backslash in a text: what the reading that takes it for
            // itself calls texts runs to the end.
            c.digesto = "SELECT ?, ?";
        }
        {
            Caso &c = novo("a backslash either session reads its own way");
            c.sql = "UPDATE t_varredura_nao_existe SET nome = 'a\\', n = '" + c.m.texto() + "' WHERE id = "
                    + c.m.digitos();
            c.digesto = "UPDATE t_varredura_nao_existe SET nome = ?";
        }
        {
            Caso &c = novo("comments");
            // The line break ends the "#" comment, so WHERE is part of the statement again; the
            // "--" comment runs to the end.
            c.sql = "SELECT nome /* " + c.m.texto() + " */ FROM t_varredura_nao_existe # " + c.m.texto()
                    + "\nWHERE nome = ? -- " + c.m.texto();
            c.valores = {c.m.texto()};
            c.digesto = "SELECT nome FROM t_varredura_nao_existe WHERE nome = ?";
        }
        {
            Caso &c = novo("executable comments");
            c.sql = "SELECT /*!50001 '" + c.m.texto() + "', */ nome /*M!999999 '*/, '" + c.m.texto()
                    + "' FROM t_varredura_nao_existe";
            c.digesto = "SELECT /*!50001 ?, */ nome /*M!999999 ?";
        }
        {
            Caso &c = novo("a statement that can carry a secret");
            // Here the words IDENTIFIED BY stand readable in the statement's own text, and the
            // digest shrinks to its first keyword. In the CONCAT, UNHEX and bound cases above they
            // do not, and the digest keeps its full shape.
            c.sql = "SET @zt_v = 'CREATE USER ''zt''@''x'' IDENTIFIED BY ''" + c.m.texto() + "''', @@naoexiste = 1";
            c.digesto = "SET …";
        }
        {
            Caso &c = novo("a NULL, a date, bytes and a flag bound");
            c.sql = "UPDATE t_varredura_nao_existe SET d = ?, nome = ?, n = ?, x = ?, y = ? WHERE id = ?";
            // The bytes are a marker's UTF-8 text, so a log that prints byte arrays as text is
            // caught. The NULL, the date and the flag are there for their types and are not
            // forbidden.
            c.valores = {QVariant(), QDate(2031, 7, 19), c.m.texto().toUtf8(), true, c.m.texto(),
                         c.m.digitos().toInt()};
            c.digesto = c.sql;
        }
        {
            Caso &c = novo("many values bound");
            QStringList marcas;
            // Seventy is more than the sixty types that the values line lists (see
            // tiposDosValores()), yet the line must still give the full number.
            for (int i = 0; i < 70; ++i) {
                marcas << QStringLiteral("?");
                c.valores << c.m.texto();
            }
            c.sql = "INSERT INTO t_varredura_nao_existe VALUES (" + marcas.join(", ") + ")";
            c.digesto = c.sql;
        }
        {
            Caso &c = novo("a read that runs");
            c.sql = "SELECT '" + c.m.texto() + "', " + c.m.digitos() + ", X'" + c.m.emHexa(c.m.texto()) + "', nome"
                    + " FROM t_varredura WHERE nome = ? OR n = " + c.m.digitos();
            c.valores = {c.m.texto()};
            c.digesto = "SELECT ?, ?, ?, nome FROM t_varredura WHERE nome = ? OR n = ?";
            // Nothing refuses this one, so it gets no row for a refusal by the server; its failure
            // is only simulated, through the other two roads.
            c.recusado = false;
        }
        {
            Caso &c = novo("a write that runs");
            c.sql = "UPDATE t_varredura SET nome = ?, n = " + c.m.digitos() + " WHERE nome = '" + c.m.texto() + "'";
            c.valores = {c.m.texto()};
            c.digesto = "UPDATE t_varredura SET nome = ?, n = ? WHERE nome = ?";
            c.recusado = false;
        }

        for (const Caso &c : std::as_const(casos)) {
            const QStringList marcas = c.m.fora;
            const auto linha = [&](Via via, const char *como) {
                QTest::addRow("%s, %s", qPrintable(c.nome), como)
                    << int(via) << c.preparo << c.sql << c.valores << c.digesto << c.m.fora << marcas;
            };
            // A refused case without values gets four rows, a refused one with values three, and
            // one that runs two.
            if (c.recusado)
                linha(Via::Servidor, "refused by the server");
            linha(Via::Anotada, "its failure written with the server's words repeating it");
            linha(Via::Adiada, "a conflict held back, then written");
            // The window takes typed text alone and has nowhere to give a bound value.
            if (c.recusado && c.valores.isEmpty())
                linha(Via::Digitada, "typed in the SQL command window");
        }
    }
    void varredura()
    {
        QFETCH(int, via);
        QFETCH(QString, preparo);
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        QFETCH(QString, digesto);
        QFETCH(QStringList, fora);
        QFETCH(QStringList, marcas);
        // Clears what earlier rows inserted, so a collision can come only from this row's own
        // preparation, which also runs before the log is measured.
        Db::exec("DELETE FROM t_varredura");
        if (!preparo.isEmpty())
            Db::exec(preparo);
        // A made-up error whose text repeats every marker and value. Its code decides the road:
        // 1213 is the server's deadlock, which a transaction may retry, and 1366 is an ordinary
        // refusal.
        const QSqlError eco(QStringLiteral("QMYSQL: Unable to execute query"), palavrasComEco(marcas, valores),
                            QSqlError::StatementError,
                            QStringLiteral("%1").arg(Via(via) == Via::Adiada ? 1213 : 1366));
        const qsizetype antes = registro().size();
        QString erroPadrao;
        {
            CapturaErroPadrao captura;
            switch (Via(via)) {
            case Via::Servidor:
                QVERIFY_THROWS_EXCEPTION(Db::Error, Db::exec(sql, valores));
                break;
            case Via::Anotada:
                // Some cases run and others are refused, and both are accepted here. A refusal
                // adds an entry of its own, so the new text may hold two entries, and the markers
                // are forbidden in both.
                try {
                    Db::exec(sql, valores);
                } catch (const Db::Error &) {
                }
                Db::falhaDoServidor(eco, sql, Db::main(), valores);
                break;
            case Via::Adiada:
                // The block fails with the conflict each time it is run, so a retry can't absorb
                // it. By the time the error comes out of emTransacao() the entry must have been
                // written, because the log is read next.
                QVERIFY_THROWS_EXCEPTION(Db::Error, Db::emTransacao([&] { throw Db::falhaDoServidor(eco, sql, Db::main(), valores); }));
                break;
            case Via::Digitada: {
                // Takes the place of the real message boxes, so the error raised by the click is
                // recorded instead of waiting for a person.
                RecordingDialogs dialogs;
                TfrmExecutor f;
                UiTest::show(&f);
                f.Memo1->setPlainText(sql);
                QTest::mouseClick(f.Button1, Qt::LeftButton);
                // Confirms that the typed statement really failed; without a failure there would
                // be nothing to look for in the log.
                QCOMPARE(dialogs.shown.last().kind, Dialogs::Kind::Error);
                break;
            }
            }
            erroPadrao = captura.texto();
        }
        QStringList dentro{QStringLiteral("comando: ") + digesto + QLatin1Char('\n')};
        // Asks for the number of values and the opening bracket only, such as "valores: 70 (". The
        // kinds inside the brackets are the subject of tiposDosValores().
        if (!valores.isEmpty())
            dentro << QStringLiteral("valores: %1 (").arg(valores.size());
        confere(registro().mid(antes), erroPadrao, dentro, fora);
    }

    // The values line says how many and of what kind, never what they hold.
    void tiposDosValores()
    {
        QVariantList muitos;
        // One more than the list shows, to reach the point where it is cut.
        for (int i = 0; i < 61; ++i)
            muitos << i;
        // An empty QVariant and a null QString both count as "nulo", and both widths of integer as
        // "inteiro". The texts "zq" must appear only as their kinds.
        QCOMPARE(RegistroFalhas::tiposDosValores({QVariant(), QStringLiteral("zq"), 7, qint64(8), 1.5, true,
                                                  QDate(2031, 7, 19), QDateTime(QDate(2031, 7, 19), QTime(1, 2)),
                                                  QTime(1, 2), QByteArray("zq"), QVariant(QMetaType::fromType<QString>())}),
                 QStringLiteral("11 (nulo, texto, inteiro, inteiro, decimal, lógico, data, data e hora, hora, bytes, nulo)"));
        const QString r = RegistroFalhas::tiposDosValores(muitos);
        // The total in front stays 61 although the list stops after sixty kinds and closes with
        // "…".
        QVERIFY2(r.startsWith(QStringLiteral("61 (inteiro, ")) && r.endsWith(QStringLiteral("inteiro, …)")), qPrintable(r));
        QCOMPARE(r.count(QStringLiteral("inteiro")), 60);
    }

    // A connection refused: the password it was given is nowhere.
    void conexaoRecusadaSemSenha()
    {
        Db::ConnectionParams p;
        // The real server is addressed, so the refusal comes from its login and not from a failed
        // network connection.
        p.host = TestDb::host();
        p.port = TestDb::port();
        p.schema = kSchema;
        p.user = QStringLiteral("zt_ninguem");
        p.password = QStringLiteral("zqSenha%1").arg(QRandomGenerator::global()->bounded(100000, 999999));
        const qsizetype antes = registro().size();
        QString erroPadrao;
        {
            CapturaErroPadrao captura;
            // A connection name of its own leaves the main connection, which other tests use,
            // untouched.
            QVERIFY_THROWS_EXCEPTION(Db::Error, Db::open(p, QStringLiteral("zt_recusada")));
            erroPadrao = captura.texto();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("zt_recusada"));
        const QString novo = registro().mid(antes);
        // Proves that the refusal was logged, so that the absence of the password below means
        // something.
        QVERIFY2(novo.contains(QLatin1String("erro 1045 do servidor: Access denied for user 'zt_ninguem'")),
                 qPrintable(novo));
        QVERIFY2(!novo.contains(p.password) && !erroPadrao.contains(p.password), qPrintable(novo + erroPadrao));
    }

    // Every road of the program's own code to the log and to standard error
    // (a write of the log, Qt's messages, the C streams) writes what the log
    // keeps of a statement, or is reviewed here with its reason; every
    // server's failure a screen meets (lastError) goes into the kit's writer
    // on its own line, or is reviewed.
    void caminhosAteORegistro()
    {
        // An entry excuses a line when the file matches and the line contains the fragment. Keep
        // the fragments as narrow as possible: a broad one would also excuse lines added to that
        // file later.
        const LugarRevisado revisados[] = {
            {"platform/registrofalhas.cpp", "stderr", "the log's own writer: what it is given, to the file and to standard error"},
            {"platform/db.cpp", "RegistroFalhas::escreve(entrada", "the entry registraFalha composed of RegistroFalhas::anota"},
            {"platform/db.cpp", "lastError()", "the kit's connection: every failure it meets goes to errorOf or registraFalha"},
            {"platform/email.cpp", "RegistroFalhas::escreve(", "the mail client's words about the mail server: host, port, its code and text"},
            {"platform/arquivozip.cpp", "RegistroFalhas::escreve(", "the compression library's words about two file names"},
            {"platform/textpage.cpp", "qWarning(", "a fixed text about the print engine's use"},
            {"shell/actioncatalog.cpp", "qWarning(", "the names of an action and of its right's column, from the program's own list"},
            {"app/setup.cpp", "stderr", "fixed texts and a Db::Error's message(), the Portuguese words a person reads, no statement"},
            {"shell/tfrmexecutor.cpp", "q.lastError()", "the typed text's failure, written through Db::falhaDoServidor below it"},
            {"shell/tfrmexecutor.cpp", "falha = q.lastError()", "the typed text's failure, written through Db::falhaDoServidor below it"},
            {"shell/searchdialog.cpp", "const QSqlError erro = p.query.lastError()", "given to Db::falhaDoServidor a few lines below"},
        };
        // Finds the log's writer, Qt's message functions, the C and C++ streams and the printing
        // calls, the installing of a message handler, and every lastError() call.
        static const QRegularExpression caminho(QStringLiteral(
            "RegistroFalhas::escreve\\s*\\(|\\bq(?:C)?(?:Warning|Debug|Info|Critical|Fatal)\\b|\\bstd(?:err|out)\\b"
            "|std::c(?:err|out|log)\\b|\\b(?:f?printf|fputs|puts|perror|vfprintf)\\s*\\(|qInstallMessageHandler"
            "|lastError\\s*\\(\\s*\\)"));
        static const QRegularExpression peloKit(QStringLiteral("\\b(?:falhaDoServidor|errorOf|registraFalha)\\s*\\("));
        // A source that can't be read would otherwise go unexamined without a word, so it fails
        // the test.
        QStringList ilegiveis;
        const QHash<QString, QString> fontes = FontesDoPrograma(QStringLiteral(ZENTRIVO_SOURCE_DIR), &ilegiveis);
        QVERIFY2(ilegiveis.isEmpty(), qPrintable(ilegiveis.join(QLatin1Char('\n'))));
        // Guards against a wrong source folder, where finding nothing to object to would look like
        // success.
        QVERIFY(fontes.size() > 100);
        QStringList semRevisao;
        QSet<int> usados;
        int achados = 0;
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
            // Comments are taken out first, so that a call merely mentioned in one is not counted.
            const QStringList linhas = LeituraFontes::semComentarios(it.value()).split(QLatin1Char('\n'));
            for (qsizetype n = 0; n < linhas.size(); ++n) {
                const QString &l = linhas.at(n);
                if (!l.contains(caminho))
                    continue;
                ++achados;
                // A lastError() handed to the kit on the same line needs no entry in the table.
                if (l.contains(QLatin1String("lastError")) && l.contains(peloKit))
                    continue;
                bool revisado = false;
                // Goes on after a match, because one line can fit two entries: "falha =
                // q.lastError()" also contains "q.lastError()". Stopping at the first would leave
                // the other marked as unused and fail the check below.
                for (int r = 0; r < int(std::size(revisados)); ++r)
                    if (it.key() == QLatin1String(revisados[r].arquivo) && l.contains(QLatin1String(revisados[r].trecho))) {
                        revisado = true;
                        usados.insert(r);
                    }
                if (!revisado)
                    semRevisao << QStringLiteral("%1:%2: %3").arg(it.key()).arg(n + 1).arg(l.trimmed());
            }
        }
        QVERIFY2(semRevisao.isEmpty(), qPrintable(semRevisao.join(QLatin1Char('\n'))));
        // An entry that no longer matches any line must be removed, or it could excuse a future
        // line nobody has looked at.
        for (int r = 0; r < int(std::size(revisados)); ++r)
            QVERIFY2(usados.contains(r), revisados[r].trecho);
        // The kit's own lines are counted as well, so there must be more finds than entries; fewer
        // would mean that the pattern has stopped matching.
        QVERIFY(achados > int(std::size(revisados)));
        // What the kit writes of a failure is the digest's.
        const QString db = LeituraFontes::semComentarios(fontes.value(QStringLiteral("platform/db.cpp")));
        // The last occurrence is taken, to pass over a declaration further up. The body ends at
        // the first closing brace that stands alone at the start of a line.
        const qsizetype registra = db.lastIndexOf(QLatin1String("void registraFalha("));
        QVERIFY(registra >= 0);
        const QString corpo = db.mid(registra, db.indexOf(QLatin1String("\n}\n"), registra) - registra);
        // These checks compare source text, so renaming the `sql` or `values` parameter of
        // registraFalha means adapting them here too.
        QVERIFY2(corpo.contains(QLatin1String("RegistroFalhas::anota(sql,")), qPrintable(corpo));
        QVERIFY2(!corpo.contains(QLatin1String("values.at(")) && !corpo.contains(QLatin1String("+ sql")), qPrintable(corpo));
    }
};

// The full application is needed because varredura() opens the TfrmExecutor window and clicks in
// it.
QTEST_MAIN(TstRegistroFalhas)
#include "tst_registrofalhas.moc"
