#include "migrator.h"
#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace Schema {

static QMap<int, QString> files()
{
    QMap<int, QString> out;
    static const QRegularExpression re(QStringLiteral("^(\\d{4})_.*\\.sql$"));
    const QDir dir(QStringLiteral(":/schema"));
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = re.match(name);
        if (m.hasMatch())
            out.insert(m.captured(1).toInt(), dir.filePath(name));
    }
    return out;
}

int knownVersion()
{
    const auto f = files();
    return f.isEmpty() ? 0 : f.lastKey();
}

static void ensureVersionTable(QSqlDatabase db)
{
    Db::exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_versao ("
                            " versao INT NOT NULL PRIMARY KEY,"
                            " arquivo VARCHAR(200) NOT NULL,"
                            " aplicado_em DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP"
                            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
             {}, db);
    // The statements done of a file not yet recorded in schema_versao.
    Db::exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_passo ("
                            " versao INT NOT NULL PRIMARY KEY,"
                            " passo INT NOT NULL"
                            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci"),
             {}, db);
}

static int s_stopAfter = 0;

void setStopAfterStatement(int n)
{
    s_stopAfter = n;
}

// Statements that define objects commit by themselves and cannot share a
// transaction with their record.
static bool isDdl(const QString &stmt)
{
    static const QRegularExpression re(QStringLiteral("\\A\\s*(CREATE|ALTER|DROP|RENAME|TRUNCATE)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(stmt).hasMatch();
}

// What a DDL statement that already ran reports when it runs again: table,
// column, key or constraint already there, or already dropped.
static bool alreadyDone(const Db::Error &e)
{
    static const QStringList codes = {
        QStringLiteral("1050"),   // table already exists
        QStringLiteral("1060"),   // duplicate column name
        QStringLiteral("1061"),   // duplicate key name
        QStringLiteral("1091"),   // can't drop: does not exist
        QStringLiteral("1826"),   // duplicate foreign key constraint name
    };
    return codes.contains(e.code());
}

static void recordStep(QSqlDatabase db, int version, int step)
{
    Db::exec(QStringLiteral("INSERT INTO schema_passo (versao, passo) VALUES (?, ?) "
                            "ON DUPLICATE KEY UPDATE passo = VALUES(passo)"),
             {version, step}, db);
}

int databaseVersion(QSqlDatabase db)
{
    const QVariant exists = Db::scalar(QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND table_name = 'schema_versao'"),
        {}, db);
    if (exists.toInt() == 0)
        return 0;
    return Db::scalar(QStringLiteral("SELECT IFNULL(MAX(versao), 0) FROM schema_versao"), {}, db).toInt();
}

void checkNotNewer(QSqlDatabase db)
{
    const int have = databaseVersion(db);
    const int known = knownVersion();
    if (have > known)
        throw Db::Error(QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a versão %2 "
                                       "que este programa conhece. Atualize o programa antes de usá-lo.")
                            .arg(have)
                            .arg(known));
}

void migrate(QSqlDatabase db)
{
    checkNotNewer(db);
    ensureVersionTable(db);
    const int have = databaseVersion(db);
    const auto all = files();
    int run = 0;
    const auto stopHere = [&run] {
        if (s_stopAfter > 0 && ++run == s_stopAfter)
            throw Db::Error(QStringLiteral("Instalação do esquema interrompida (teste)."));
    };
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const int version = it.key();
        if (version <= have)
            continue;
        QFile f(it.value());
        if (!f.open(QIODevice::ReadOnly))
            throw Db::Error(QStringLiteral("Não foi possível ler %1").arg(it.value()));
        const QStringList statements = splitStatements(QString::fromUtf8(f.readAll()));
        const int done =
            Db::scalar(QStringLiteral("SELECT passo FROM schema_passo WHERE versao = ?"), {version}, db).toInt();
        for (int i = done; i < statements.size(); ++i) {
            const QString &stmt = statements.at(i);
            if (isDdl(stmt)) {
                try {
                    Db::exec(stmt, {}, db);
                } catch (const Db::Error &e) {
                    // Only the first statement after the record can have run unrecorded.
                    if (i != done || !alreadyDone(e))
                        throw;
                }
                stopHere();
                recordStep(db, version, i + 1);
            } else {
                Db::Transaction tx(db);
                Db::exec(stmt, {}, db);
                stopHere();
                recordStep(db, version, i + 1);
                tx.commit();
            }
        }
        Db::Transaction tx(db);
        Db::exec(QStringLiteral("INSERT INTO schema_versao (versao, arquivo) VALUES (?, ?)"),
                 {version, QFileInfo(it.value()).fileName()}, db);
        Db::exec(QStringLiteral("DELETE FROM schema_passo WHERE versao = ?"), {version}, db);
        tx.commit();
    }
}

QStringList splitStatements(const QString &script)
{
    static const QRegularExpression delimiterLine(QStringLiteral("DELIMITER[ \\t]+(\\S+)[ \\t]*(?:\\r?\\n|$)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString cur;
    // Whether `cur` holds more than blanks, kept as it grows: asking the text
    // itself at every character would make splitting grow with the square of
    // a statement's length.
    bool started = false;
    const auto add = [&cur, &started](QChar c) {
        cur += c;
        started = started || !c.isSpace();
    };
    const auto finish = [&] {
        if (started)
            out << cur.trimmed();
        cur.clear();
        started = false;
    };
    QString delimiter = QStringLiteral(";");
    const QStringView text(script);
    const qsizetype n = script.size();
    QChar quote;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        // "DELIMITER xx" on a line of its own, before a statement, changes
        // what ends one (as the mariadb client does): trigger bodies hold ';'.
        if (quote.isNull() && !started && (c == QLatin1Char('D') || c == QLatin1Char('d'))) {
            const QRegularExpressionMatch m =
                delimiterLine.match(script, i, QRegularExpression::NormalMatch,
                                    QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                delimiter = m.captured(1);
                cur.clear();
                i = m.capturedEnd() - 1;
                continue;
            }
        }
        if (!quote.isNull()) {
            add(c);
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && i + 1 < n) {
                add(next);
                ++i;
            } else if (c == quote) {
                if (next == quote) {   // doubled quote inside a literal
                    add(next);
                    ++i;
                } else {
                    quote = QChar();
                }
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            add(c);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            add(QLatin1Char('\n'));
        } else if (c == QLatin1Char('#')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            add(QLatin1Char('\n'));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i += 2;
            while (i + 1 < n && !(script.at(i) == QLatin1Char('*') && script.at(i + 1) == QLatin1Char('/')))
                ++i;
            ++i;
            add(QLatin1Char(' '));
        } else if (text.sliced(i).startsWith(delimiter)) {
            finish();
            i += delimiter.size() - 1;
        } else {
            add(c);
        }
    }
    finish();
    return out;
}

} // namespace Schema
