#include "db.h"
#include "settings.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>

namespace Db {

Error::Error(const QString &message, const QString &sql)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql)
{
}

ConnectionParams paramsFromSettings(const QString &host, const QString &schema)
{
    const Settings &s = Settings::instance();
    ConnectionParams p;
    p.host = host;
    p.schema = schema;
    p.user = s.dbUser();
    p.password = s.dbPassword();
    p.port = s.dbPort();
    p.compress = s.dbCompress();
    return p;
}

QSqlDatabase open(const ConnectionParams &params, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    if (db.isOpen())
        db.close();
    db.setHostName(params.host);
    db.setDatabaseName(params.schema);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setPort(params.port);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=30");
    if (params.compress)
        options += QStringLiteral(";CLIENT_COMPRESS=1");
    if (!params.unixSocket.isEmpty())
        options += QStringLiteral(";UNIX_SOCKET=") + params.unixSocket;
    db.setConnectOptions(options);
    if (!db.open())
        throw Error(db.lastError().text());
    return db;
}

QSqlDatabase main()
{
    return QSqlDatabase::database(QString::fromLatin1(kMainConnection), false);
}

void checkCaseInsensitiveTableNames(QSqlDatabase db)
{
    const int lctn = scalar(QStringLiteral("SELECT @@lower_case_table_names"), {}, db).toInt();
    if (lctn == 0)
        throw Error(QStringLiteral(
            "O servidor de banco de dados diferencia maiúsculas de minúsculas nos nomes das tabelas "
            "(lower_case_table_names=0). Configure o servidor com lower_case_table_names=1."));
}

QString checkedName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw std::invalid_argument(("not a plain SQL name: " + name).toStdString());
    return name;
}

QString quoted(const QString &name)
{
    return QLatin1Char('`') + checkedName(name) + QLatin1Char('`');
}

QSqlQuery exec(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw Error(q.lastError().text(), sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw Error(q.lastError().text(), sql);
    return q;
}

QVariant scalar(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery q = exec(sql, values, db);
    return q.next() ? q.value(0) : QVariant();
}

std::optional<QSqlRecord> first(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery q = exec(sql, values, db);
    if (q.next())
        return q.record();
    return std::nullopt;
}

QList<QSqlRecord> rows(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery q = exec(sql, values, db);
    QList<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    return out;
}

namespace {
struct TxState
{
    int depth = 0;
    bool failed = false;
};
QHash<QString, TxState> &states()
{
    static QHash<QString, TxState> s;
    return s;
}
} // namespace

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    TxState &st = states()[m_db.connectionName()];
    if (st.depth == 0) {
        if (!m_db.transaction())
            throw Error(m_db.lastError().text(), QStringLiteral("BEGIN"));
        st.failed = false;
    }
    ++st.depth;
}

void Transaction::commit()
{
    if (m_done)
        return;
    TxState &st = states()[m_db.connectionName()];
    m_done = true;
    --st.depth;
    if (st.depth > 0)
        return;
    if (st.failed) {
        m_db.rollback();
        throw Error(QStringLiteral("A transação foi desfeita por um erro anterior."));
    }
    if (!m_db.commit()) {
        const QString err = m_db.lastError().text();
        m_db.rollback();
        throw Error(err, QStringLiteral("COMMIT"));
    }
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    TxState &st = states()[m_db.connectionName()];
    --st.depth;
    if (st.depth > 0) {
        st.failed = true;   // the outermost guard rolls back
        return;
    }
    m_db.rollback();
    st.failed = false;
}

} // namespace Db
