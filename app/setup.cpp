/*
 * Prepares the database named in the configuration from the command line, before any window
 * exists. It checks the configuration, creates the schema if absent, migrates it and, if asked,
 * stores a new password for user 1. The result tells how far it got: 2 for a bad configuration, 3
 * for a refused password, 1 for a database error and 0 when all steps went through.
 */
#include "setup.h"

#include "platform/configfiles.h"
#include "platform/db.h"
#include "platform/password.h"
#include "schema/migrator.h"
#include "platform/textointeiro.h"

#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

int setupDatabase(bool readAdminPassword)
{
    QTextStream err(stderr);
    const ArquivosConfiguracao cfg = LeArquivosConfiguracao();
    if (!cfg.host) {
        err << "Está faltando o arquivo de configuração do sistema (sys.txt).\n";
        return 2;
    }
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (!ident.match(cfg.schema).hasMatch()) {
        err << "Nome de banco inválido em banco.txt: use letras, dígitos e _.\n";
        return 2;
    }
    try {
        {
            // Connects without a schema name, since the schema may not exist until the CREATE
            // DATABASE below has run.
            QSqlDatabase server = Db::open(Db::paramsFromSettings(*cfg.host, QString()), QStringLiteral("setup"));
            Db::checkCaseInsensitiveTableNames(server);
            // The name was checked against a fixed pattern above.
            Db::exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
                         .arg(cfg.schema),
                     {}, server);
            server.close();
        }
        // Qt wants no QSqlDatabase object left on a connection that is removed, hence the inner
        // block that ends `server` first.
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        QSqlDatabase db = Db::open(Db::paramsFromSettings(*cfg.host, cfg.schema));
        Schema::migrate(db);
        if (readAdminPassword) {
            QTextStream in(stdin);
            const QString pw = in.readLine().trimmed();
            // The schema is already migrated here, so a refusal leaves the tables up to date and
            // the old password in place.
            if (pw.isEmpty() || ContaCaracteres(pw) > 7) {
                err << "A senha do administrador deve ter de 1 a 7 caracteres.\n";
                return 3;
            }
            Db::exec(QStringLiteral("UPDATE cadusuario SET senha = ? WHERE codusur = 1"), {Senha::hash(pw)}, db);
        }
        db.close();
    } catch (const Db::Error &e) {
        // The server's own words are already above, on standard error with
        // the log's entry (without what may carry a secret); not repeated
        // here as they came.
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
