#pragma once
#include "platform/db.h"
#include "schema/migrator.h"
#include "tests/common/testdb.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

// A database as an earlier build left it: the schema files that build
// shipped (those up to a case's `versao`), then the rows its own roads wrote
// (a case folder under tests/schema/cases/, made as its README says). A test
// then runs the migrations as an upgrade does and compares what the readers
// show with what that build's readers showed (the case's leitores.json).
namespace BancoAntes {

inline QString PastaDoCaso(const QString &caso)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/schema/cases/") + caso;
}

inline QByteArray LeArquivoDoCaso(const QString &caso, const QString &arquivo)
{
    QFile f(PastaDoCaso(caso) + QLatin1Char('/') + arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + f.fileName()).toStdString());
    return f.readAll();
}

// The case's leitores.json: `chaves`, `leitores`, `tabelas`, `versao`.
inline QJsonObject Caso(const QString &caso)
{
    return QJsonDocument::fromJson(LeArquivoDoCaso(caso, QStringLiteral("leitores.json"))).object();
}

// Makes the migrator read only the shipped files up to `ateArquivo` (its
// name, "0623_series_exatas.sql"); empty: every shipped file again.
inline void ArquivosAte(const QString &ateArquivo)
{
    static std::unique_ptr<QTemporaryDir> pasta;
    Schema::setSourceDir({});
    if (ateArquivo.isEmpty())
        return;
    pasta = std::make_unique<QTemporaryDir>();
    const QDir recursos(QStringLiteral(":/schema"));
    for (const QString &nome : recursos.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (nome <= ateArquivo)
            QFile::copy(recursos.filePath(nome), pasta->filePath(nome));
    Schema::setSourceDir(pasta->path());
}

// Brings `db` up to `ateArquivo` (empty: every shipped file), as an upgrade
// by a program that shipped those files does.
inline void MigraAte(QSqlDatabase db, const QString &ateArquivo = {})
{
    ArquivosAte(ateArquivo);
    Schema::migrate(db);
    ArquivosAte({});
}

// A fresh schema `nome` at the case's version, holding the rows of its
// dados.sql. The migrator is left reading every shipped file.
inline QSqlDatabase Cria(const QString &nome, const QString &caso)
{
    ArquivosAte(Caso(caso).value(QStringLiteral("versao")).toString());
    QSqlDatabase db = TestDb::createFresh(nome);
    ArquivosAte({});
    // The dump names every column, generated ones too, whose values the
    // server then works out itself: strict mode would refuse them.
    const QString modo = Db::scalar(QStringLiteral("SELECT @@SESSION.sql_mode"), {}, db).toString();
    Db::exec(QStringLiteral("SET SESSION sql_mode = REPLACE(REPLACE(@@SESSION.sql_mode, 'STRICT_TRANS_TABLES', ''),"
                            " 'STRICT_ALL_TABLES', '')"),
             {}, db);
    for (const QString &comando : Schema::splitStatements(QString::fromUtf8(LeArquivoDoCaso(caso, QStringLiteral("dados.sql")))))
        Db::exec(comando, {}, db);
    Db::exec(QStringLiteral("SET SESSION sql_mode = ?"), {modo}, db);
    return db;
}

} // namespace BancoAntes
