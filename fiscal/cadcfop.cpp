/*
 * Looks up and bulk loads the descriptions held in the cadcfop table. The loader parses and checks
 * the whole file in memory and opens its transaction only after the last line has passed, so a bad
 * line throws before the table is touched. Each line goes through the CSV splitter and the code
 * check, and ends as a pair of number and text that is inserted or updated in batches.
 */
#include "cadcfop.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QFile>
#include <QStringDecoder>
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
    const QByteArray bytes = f.readAll();
    // A file saved by a spreadsheet is often Latin-1: read as UTF-8 only
    // when it is UTF-8, so that no accent turns into a replacement mark.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError() tells something only after
    // it.
    QString texto = utf8(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    QList<QPair<int, QString>> codigos;
    bool primeira = true;
    for (int n = 0; n < linhas.size(); ++n) {
        const QString linha = linhas.at(n).trimmed();
        if (linha.isEmpty())
            continue;
        // The allowance for titles belongs to the first non-blank line, and is used up even when
        // that line is skipped for having a single field.
        const bool titulos = primeira;
        primeira = false;
        const QChar sep = linha.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
        const QStringList campos = CamposCsv(linha, sep);
        if (campos.size() < 2)
            continue;
        // The length is checked beside the range because "05102" converts to 5102 and would pass
        // the range alone.
        const QString cod = QString(campos.at(0)).remove(QLatin1Char('.')).trimmed();
        bool ok = false;
        const int codigo = cod.toInt(&ok);
        if (!ok) {
            if (titulos)
                continue;
            throw Db::Error(QStringLiteral("A linha %1 do arquivo não tem um CFOP: \"%2\". Nenhum código foi gravado.")
                                .arg(n + 1)
                                .arg(campos.at(0)));
        }
        // A CFOP has four digits, the first from 1 to 7.
        if (cod.size() != 4 || codigo < 1000 || codigo > 7999)
            throw Db::Error(QStringLiteral("A linha %1 do arquivo tem o código %2, que não é um CFOP (quatro dígitos,"
                                           " o primeiro de 1 a 7). Nenhum código foi gravado.")
                                .arg(n + 1)
                                .arg(cod));
        // An unquoted description that holds the separator was split too, so its parts are joined
        // again: 5102,Venda, interna keeps "Venda, interna".
        codigos.append({codigo, CortaInteiro(campos.mid(1).join(sep).trimmed(), 500)});
    }
    return Db::emTransacao(db, [&] {
        // Each statement takes at most 200 rows, so 450 codes go as 200, 200 and 50; with no codes
        // the loop never runs and no INSERT without values is sent.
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
        // Counts accepted lines, so a code that appears twice in the file counts twice.
        return codigos.size();
    });
}
