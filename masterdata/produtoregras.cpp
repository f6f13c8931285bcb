/*
 * Holds three product rules: whether stored documents still name a product, which picture file
 * stands for it, and which quantities its fraction setting allows. The first asks the database,
 * the second looks on disk, and the third works from its arguments alone. The picture search sends
 * the reference through the file-name check before building a path from it.
 */
#include "produtoregras.h"

#include "platform/db.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

bool ProdutoEmUso(QSqlDatabase db, qlonglong codprod, QString *motivo)
{
    struct Uso
    {
        const char *sql;
        const char *mensagem;
    };
    static const Uso usos[] = {
        {"SELECT 1 FROM pedidoitens WHERE codprod = ? LIMIT 1",
         "Não será possível excluir este produto por conta de ele estar presente em algum pedido."},
        {"SELECT 1 FROM nfsaidasitens WHERE codprod = ? LIMIT 1",
         "Não será possível excluir este produto por conta de ele estar presente em alguma nota fiscal de saída."},
        {"SELECT 1 FROM nfentradasitens WHERE codprod = ? LIMIT 1",
         "Não será possível excluir este produto por conta de ele estar presente em alguma nota fiscal de entrada."},
    };
    for (const Uso &u : usos) {
        // The first document kind found ends the search, so its message is the one shown.
        if (Db::first(QString::fromUtf8(u.sql), {codprod}, db)) {
            if (motivo)
                *motivo = QString::fromUtf8(u.mensagem);
            return true;
        }
    }
    if (motivo)
        motivo->clear();
    return false;
}

bool NomeDeArquivoValido(const QString &nome)
{
    // The pattern has no slash, backslash or colon; dots are allowed, which is why ".." needs its
    // own test.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._ -]*$"));
    return valido.match(nome).hasMatch() && !nome.contains(QStringLiteral(".."));
}

QString ArquivoFotoProduto(const QString &pastaFotos, const QString &referencia)
{
    if (pastaFotos.isEmpty())
        return {};
    QString base = pastaFotos;
    if (!base.endsWith(QLatin1Char('\\')) && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('\\');
    QStringList nomes;
    const QString ref = referencia.trimmed();
    if (NomeDeArquivoValido(ref))
        nomes << ref + QStringLiteral(".jpg");
    // Added in any case, so a blank or refused reference still falls back to this picture.
    nomes << QStringLiteral("logo.jpg");
    for (const QString &n : std::as_const(nomes)) {
        const QString arquivo = CaminhoLocal(base + n);
        if (QFileInfo(arquivo).isFile())
            return arquivo;
    }
    return {};
}

bool VendidoPorUnidade(const QString &fracionamento)
{
    return fracionamento.trimmed().compare(QLatin1String("INTEIRO"), Qt::CaseInsensitive) == 0;
}

bool QuantidadeAceita(const QString &fracionamento, double quantidade)
{
    // For "INTEIRO", 2.0004 passes and 2.001 is refused.
    if (!VendidoPorUnidade(fracionamento))
        return true;
    // Stored quantities carry three decimals: closer than that is whole.
    return std::abs(quantidade - std::round(quantidade)) < 0.0005;
}
