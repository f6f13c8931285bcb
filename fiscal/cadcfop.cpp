#include "cadcfop.h"

#include <QFile>
#include <QStringList>
#include <QVariant>

QString DescricaoCFOP(const QString &cfop, QSqlDatabase db)
{
    bool ok = false;
    const int codigo = cfop.trimmed().toInt(&ok);
    if (!ok)
        return {};
    return Db::scalar(QStringLiteral("SELECT descricao FROM cadcfop WHERE cfop = ?"), {codigo}, db).toString();
}

static QStringList CamposCsv(const QString &linha, QChar sep)
{
    QStringList campos;
    QString atual;
    bool aspas = false;
    for (int i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        if (aspas) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < linha.size() && linha.at(i + 1) == QLatin1Char('"')) {
                    atual += c;
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                atual += c;
            }
        } else if (c == QLatin1Char('"')) {
            aspas = true;
        } else if (c == sep) {
            campos << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    campos << atual;
    return campos;
}

int CarregaCFOPs(const QString &arquivo, QSqlDatabase db)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Db::Error(QStringLiteral("Não foi possível ler o arquivo ") + arquivo + QStringLiteral("."));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QList<QPair<int, QString>> codigos;
    for (QString linha : linhas) {
        linha = linha.trimmed();
        if (linha.isEmpty())
            continue;
        const QChar sep = linha.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
        const QStringList campos = CamposCsv(linha, sep);
        if (campos.size() < 2)
            continue;
        bool ok = false;
        const int codigo = QString(campos.at(0)).remove(QLatin1Char('.')).trimmed().toInt(&ok);
        if (!ok)
            continue;   // the titles, or a line that is no code
        codigos.append({codigo, campos.mid(1).join(sep).trimmed().left(500)});
    }
    Db::Transaction t(db);
    for (int inicio = 0; inicio < codigos.size(); inicio += 200) {
        QStringList marcas;
        QVariantList valores;
        for (int k = inicio; k < std::min<int>(codigos.size(), inicio + 200); ++k) {
            marcas << QStringLiteral("(?, ?)");
            valores << codigos.at(k).first << codigos.at(k).second;
        }
        Db::exec(QStringLiteral("INSERT INTO cadcfop (cfop, descricao) VALUES ") + marcas.join(QLatin1Char(','))
                     + QStringLiteral(" ON DUPLICATE KEY UPDATE descricao = VALUES(descricao)"),
                 valores, db);
    }
    t.commit();
    return codigos.size();
}
