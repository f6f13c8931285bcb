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
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it.key() <= have)
            continue;
        QFile f(it.value());
        if (!f.open(QIODevice::ReadOnly))
            throw Db::Error(QStringLiteral("Não foi possível ler %1").arg(it.value()));
        const QString script = QString::fromUtf8(f.readAll());
        // DDL commits implicitly in MariaDB; each file is recorded only after
        // all its statements ran, so a failed file is retried whole.
        for (const QString &stmt : splitStatements(script))
            Db::exec(stmt, {}, db);
        Db::exec(QStringLiteral("INSERT INTO schema_versao (versao, arquivo) VALUES (?, ?)"),
                 {it.key(), QFileInfo(it.value()).fileName()}, db);
    }
}

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString cur;
    const int n = script.size();
    QChar quote;
    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (!quote.isNull()) {
            cur += c;
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && i + 1 < n) {
                cur += next;
                ++i;
            } else if (c == quote) {
                if (next == quote) {   // doubled quote inside a literal
                    cur += next;
                    ++i;
                } else {
                    quote = QChar();
                }
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            cur += QLatin1Char('\n');
        } else if (c == QLatin1Char('#')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            cur += QLatin1Char('\n');
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i += 2;
            while (i + 1 < n && !(script.at(i) == QLatin1Char('*') && script.at(i + 1) == QLatin1Char('/')))
                ++i;
            ++i;
            cur += QLatin1Char(' ');
        } else if (c == QLatin1Char(';')) {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

} // namespace Schema
