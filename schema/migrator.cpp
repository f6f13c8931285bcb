#include "migrator.h"
#include "platform/db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace Schema {

namespace {

struct Arquivo
{
    QString nome;    // "0123_what.sql": what schema_versao records
    QString caminho;
    int versao = 0;
};

QString s_sourceDir = QStringLiteral(":/schema");

// The shipped files in the order they are applied: by number, then by name
// (two files of one number are both applied, never one hiding the other).
QList<Arquivo> files()
{
    QList<Arquivo> out;
    static const QRegularExpression re(QStringLiteral("^(\\d{4})_.*\\.sql$"));
    const QDir dir(s_sourceDir);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = re.match(name);
        if (m.hasMatch())
            out.append({name, dir.filePath(name), m.captured(1).toInt()});
    }
    std::sort(out.begin(), out.end(), [](const Arquivo &a, const Arquivo &b) {
        return a.versao != b.versao ? a.versao < b.versao : a.nome < b.nome;
    });
    return out;
}

QByteArray readFile(const Arquivo &a)
{
    QFile f(a.caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Db::Error(QStringLiteral("Não foi possível ler %1").arg(a.caminho));
    return f.readAll();
}

// What says a file is the one applied: its bytes, line ends taken as "\n"
// so a checkout with Windows line ends is not a change.
QString checksum(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Files mended after they shipped, each reviewed: a database that applied
// one of the earlier texts listed keeps what that text did and is not
// refused for it (the mend is for databases that had not applied it yet).
// Any other change of an applied file is still refused.
struct ArquivoCorrigido
{
    const char *nome;
    const char *somaAnterior;   // checksum() of a text that shipped before
};

const ArquivoCorrigido kArquivosCorrigidos[] = {
    // Recomputed every unpaid exchange order's commission from its lines,
    // over a commission a person had set by hand, and scaled its receivable
    // lines, a conciliation's share of other orders scaled as if it were the
    // exchange order's alone.
    {"0631_troca_devolve_comissao.sql", "24622a24eb0e9c892a7c0b9cb849399567b3e2907d066a9c397e0d55598ef24f"},
};

bool aplicadoAntesDaCorrecao(const QString &nome, const QString &soma)
{
    for (const ArquivoCorrigido &c : kArquivosCorrigidos)
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0 && soma == QLatin1String(c.somaAnterior))
            return true;
    return false;
}

bool tableExists(QSqlDatabase db, const QString &table)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                     "WHERE table_schema = DATABASE() AND table_name = ?"),
                      {table}, db)
               .toInt()
        > 0;
}

bool columnExists(QSqlDatabase db, const QString &table, const QString &column)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.columns "
                                     "WHERE table_schema = DATABASE() AND table_name = ? AND column_name = ?"),
                      {table, column}, db)
               .toInt()
        > 0;
}

bool primaryKeyIs(QSqlDatabase db, const QString &table, const QString &column)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.statistics "
                                     "WHERE table_schema = DATABASE() AND table_name = ? "
                                     "AND index_name = 'PRIMARY' AND column_name = ?"),
                      {table, column}, db)
               .toInt()
        > 0;
}

// Databases set up before files were recorded by name keep one row a number
// in schema_versao (no checksum) and in schema_passo. Each step below looks
// at what is there first, so an upgrade interrupted anywhere goes on when
// run again.
void upgradeVersionTables(QSqlDatabase db, const QList<Arquivo> &all)
{
    if (!columnExists(db, QStringLiteral("schema_versao"), QStringLiteral("soma")))
        Db::exec(QStringLiteral("ALTER TABLE schema_versao ADD COLUMN soma CHAR(64) NULL"), {}, db);
    if (!primaryKeyIs(db, QStringLiteral("schema_versao"), QStringLiteral("arquivo")))
        Db::exec(QStringLiteral("ALTER TABLE schema_versao DROP PRIMARY KEY, ADD PRIMARY KEY (arquivo)"), {}, db);

    if (!primaryKeyIs(db, QStringLiteral("schema_passo"), QStringLiteral("arquivo"))) {
        if (!columnExists(db, QStringLiteral("schema_passo"), QStringLiteral("arquivo")))
            Db::exec(QStringLiteral("ALTER TABLE schema_passo ADD COLUMN arquivo VARCHAR(200) NULL FIRST"), {}, db);
        // The file being applied when an older setup stopped: numbers were unique then.
        Db::Transaction tx(db);
        for (const Arquivo &a : all)
            Db::exec(QStringLiteral("UPDATE schema_passo SET arquivo = ? WHERE versao = ? AND arquivo IS NULL"),
                     {a.nome, a.versao}, db);
        Db::exec(QStringLiteral("DELETE FROM schema_passo WHERE arquivo IS NULL"), {}, db);
        tx.commit();
        Db::exec(QStringLiteral("ALTER TABLE schema_passo MODIFY arquivo VARCHAR(200) NOT NULL, "
                                "DROP PRIMARY KEY, ADD PRIMARY KEY (arquivo)"),
                 {}, db);
    }
}

// A row written before checksums were kept says only that its file was
// applied: it takes the checksum of the shipped file of that name, or of
// that number when the file was renamed since (numbers were unique then).
void adoptUnsummedRows(QSqlDatabase db, const QList<Arquivo> &all)
{
    const auto rows =
        Db::rows(QStringLiteral("SELECT arquivo, versao FROM schema_versao WHERE soma IS NULL ORDER BY versao"), {}, db);
    if (rows.isEmpty())
        return;
    QSet<QString> recorded;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT arquivo FROM schema_versao"), {}, db))
        recorded.insert(r.value(0).toString().toLower());
    Db::Transaction tx(db);
    for (const QSqlRecord &r : rows) {
        const QString nome = r.value(0).toString();
        const int versao = r.value(1).toInt();
        const Arquivo *match = nullptr;
        int sameNumber = 0;
        const Arquivo *byNumber = nullptr;
        for (const Arquivo &a : all) {
            if (a.nome.compare(nome, Qt::CaseInsensitive) == 0)
                match = &a;
            if (a.versao == versao && !recorded.contains(a.nome.toLower())) {
                ++sameNumber;
                byNumber = &a;
            }
        }
        if (!match && sameNumber == 1)
            match = byNumber;
        if (!match)
            continue;   // a file this program does not ship: refused by checkApplied
        Db::exec(QStringLiteral("UPDATE schema_versao SET arquivo = ?, soma = ? WHERE arquivo = ?"),
                 {match->nome, checksum(readFile(*match)), nome}, db);
        recorded.insert(match->nome.toLower());
    }
    tx.commit();
}

} // namespace

void setSourceDir(const QString &dir)
{
    s_sourceDir = dir.isEmpty() ? QStringLiteral(":/schema") : dir;
}

int knownVersion()
{
    const auto f = files();
    return f.isEmpty() ? 0 : f.last().versao;
}

static void ensureVersionTable(QSqlDatabase db)
{
    // One row an applied file, by name, with the checksum of what was applied.
    Db::exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_versao ("
                            " versao INT NOT NULL,"
                            " arquivo VARCHAR(200) NOT NULL PRIMARY KEY,"
                            " aplicado_em DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                            " soma CHAR(64) NULL"
                            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
             {}, db);
    // The statements done of a file not yet recorded in schema_versao.
    Db::exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_passo ("
                            " arquivo VARCHAR(200) NOT NULL PRIMARY KEY,"
                            " versao INT NOT NULL,"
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

static void recordStep(QSqlDatabase db, const Arquivo &a, int step)
{
    Db::exec(QStringLiteral("INSERT INTO schema_passo (arquivo, versao, passo) VALUES (?, ?, ?) "
                            "ON DUPLICATE KEY UPDATE passo = VALUES(passo)"),
             {a.nome, a.versao, step}, db);
}

int databaseVersion(QSqlDatabase db)
{
    if (!tableExists(db, QStringLiteral("schema_versao")))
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

void checkApplied(QSqlDatabase db)
{
    checkNotNewer(db);
    if (!tableExists(db, QStringLiteral("schema_versao"))
        || !columnExists(db, QStringLiteral("schema_versao"), QStringLiteral("soma")))
        return;   // set up before checksums were kept: nothing to compare yet
    QHash<QString, Arquivo> shipped;
    for (const Arquivo &a : files())
        shipped.insert(a.nome.toLower(), a);
    const auto rows = Db::rows(QStringLiteral("SELECT arquivo, soma FROM schema_versao ORDER BY versao, arquivo"), {}, db);
    for (const QSqlRecord &r : rows) {
        const QString nome = r.value(0).toString();
        const auto it = shipped.constFind(nome.toLower());
        if (it == shipped.constEnd()) {
            // Applied by a program that shipped a file this one lacks.
            if (r.value(1).isNull())
                continue;   // an older record, matched by number when the setup runs
            throw Db::Error(QStringLiteral("O banco de dados já recebeu o arquivo %1 do esquema, que este programa "
                                           "não conhece. Atualize o programa antes de usá-lo.")
                                .arg(nome));
        }
        if (!r.value(1).isNull() && r.value(1).toString() != checksum(readFile(*it))
            && !aplicadoAntesDaCorrecao(it->nome, r.value(1).toString()))
            throw Db::Error(QStringLiteral("O arquivo %1 do esquema foi alterado depois de aplicado a este banco de "
                                           "dados. Um arquivo aplicado não muda: ponha a mudança num arquivo novo.")
                                .arg(nome));
    }
}

void migrate(QSqlDatabase db)
{
    checkNotNewer(db);
    ensureVersionTable(db);
    const QList<Arquivo> all = files();
    upgradeVersionTables(db, all);
    adoptUnsummedRows(db, all);
    checkApplied(db);
    QSet<QString> applied;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT arquivo FROM schema_versao"), {}, db))
        applied.insert(r.value(0).toString().toLower());
    int run = 0;
    const auto stopHere = [&run] {
        if (s_stopAfter > 0 && ++run == s_stopAfter)
            throw Db::Error(QStringLiteral("Instalação do esquema interrompida (teste)."));
    };
    // Every file not applied yet, also one numbered below files applied
    // before it (merged late): in number order.
    for (const Arquivo &a : all) {
        if (applied.contains(a.nome.toLower()))
            continue;
        const QByteArray bytes = readFile(a);
        const QStringList statements = splitStatements(QString::fromUtf8(bytes));
        const int done =
            Db::scalar(QStringLiteral("SELECT passo FROM schema_passo WHERE arquivo = ?"), {a.nome}, db).toInt();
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
                recordStep(db, a, i + 1);
            } else {
                Db::Transaction tx(db);
                Db::exec(stmt, {}, db);
                stopHere();
                recordStep(db, a, i + 1);
                tx.commit();
            }
        }
        Db::Transaction tx(db);
        Db::exec(QStringLiteral("INSERT INTO schema_versao (versao, arquivo, soma) VALUES (?, ?, ?)"),
                 {a.versao, a.nome, checksum(bytes)}, db);
        Db::exec(QStringLiteral("DELETE FROM schema_passo WHERE arquivo = ?"), {a.nome}, db);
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
