/*
 * Prepares what a database backup needs, without starting a program or writing a file itself.
 * OpcoesCliente turns an open connection into option file text, quoting its strings through
 * ValorOpcao, and ArgumentosDump takes the path under which the caller has stored that text.
 * CabecalhoDump has to precede the tool's output in the dump. The functions share no state.
 */
#include "backup.h"

#include "platform/paths.h"
#include "platform/settings.h"

#include <QSettings>

namespace Backup {

QString PastaDoDia(const QDate &dia)
{
    // 5 March 2024 gives "c:\bkp\05032024" as input to CaminhoLocal; an invalid date adds nothing,
    // leaving the bare "c:\bkp\".
    return CaminhoLocal(QStringLiteral("c:\\bkp\\") + dia.toString(QStringLiteral("ddMMyyyy")));
}

QString PastaFotosOrigem()
{
    return CaminhoLocal(QStringLiteral("C:\\Arquivos de programas\\MySQL\\"));
}

QStringList PadroesFotos()
{
    return {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.pdf")};
}

QString ValorOpcao(const QString &valor)
{
    QString r = QStringLiteral("\"");
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case u'\\': r += QStringLiteral("\\\\"); break;
        case u'"': r += QStringLiteral("\\\""); break;
        case u'\n': r += QStringLiteral("\\n"); break;
        case u'\r': r += QStringLiteral("\\r"); break;
        case u'\t': r += QStringLiteral("\\t"); break;
        default: r += c;
        }
    }
    return r + QLatin1Char('"');
}

QByteArray OpcoesCliente(const QSqlDatabase &db)
{
    // Stays empty without a UNIX_SOCKET entry; if there are several, the last wins.
    QString socket;
    for (const QString &o : db.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString op = o.trimmed();
        if (op.startsWith(QLatin1String("UNIX_SOCKET="), Qt::CaseInsensitive))
            socket = op.mid(op.indexOf(QLatin1Char('=')) + 1);
    }
    QStringList l{QStringLiteral("[client]")};
    l << QStringLiteral("host=") + ValorOpcao(db.hostName());
    // Qt reports -1 for an unset port; without the line the client falls back to its default.
    if (db.port() > 0)
        l << QStringLiteral("port=%1").arg(db.port());
    if (!socket.isEmpty())
        l << QStringLiteral("socket=") + ValorOpcao(socket);
    l << QStringLiteral("user=") + ValorOpcao(db.userName());
    if (!db.password().isEmpty())
        l << QStringLiteral("password=") + ValorOpcao(db.password());
    return l.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// The "--" ends the options, so a schema name starting with a dash is still taken as a name.
QStringList ArgumentosDump(const QString &arquivoOpcoes, const QString &schema)
{
    // The option file must come first: only it is read, no other defaults.
    return {QStringLiteral("--defaults-file=") + arquivoOpcoes,
            QStringLiteral("--single-transaction"),
            QStringLiteral("--routines"),
            QStringLiteral("--triggers"),
            QStringLiteral("--hex-blob"),
            QStringLiteral("--no-tablespaces"),
            QStringLiteral("--default-character-set=utf8mb4"),
            QStringLiteral("--"),
            schema};
}

QByteArray CabecalhoDump()
{
    // The customer table is wider than InnoDB's strict row limit allows; the
    // schema creates it with strict mode off, and so must a restore.
    return "SET SESSION innodb_strict_mode = 0;\n";
}

QString ProgramaDump()
{
    return QSettings(Settings::filePath(), QSettings::IniFormat)
        .value(QStringLiteral("backup/mariadb_dump"), QStringLiteral("mariadb-dump"))
        .toString();
}

} // namespace Backup
