/*
 * Adds accounts to a four-level chart and changes their descriptions. Each level has its own
 * table, and kNiveis tells which one, along with the parent's table, so the same statements serve
 * every level. A new account's code is its parent's code plus a running number, worked out while
 * the parent's row is locked.
 */
#include "planocontas.h"

#include "recusa.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QSqlQuery>
#include <stdexcept>

namespace {

// Each entry's parent is the table of the entry before it; level 1 hangs from CadContaContabil.
// NivelConta finds an entry by its position, so the order must follow the level numbers.
const NivelContaContabil kNiveis[] = {
    {1, "cadcontacontabilnv1", "CodContaN1", "CodConta", "CadContaContabil", "CodConta"},
    {2, "cadcontacontabilnv2", "CodContaN2", "CodContaN1", "cadcontacontabilnv1", "CodContaN1"},
    {3, "cadcontacontabilnv3", "CodContaN3", "CodContaN2", "cadcontacontabilnv2", "CodContaN2"},
    {4, "cadcontacontabilnv4", "codcontan4", "CodContaN3", "cadcontacontabilnv3", "CodContaN3"},
};

// The length is checked on the trimmed upper case text, and that same text is returned for
// storing.
QString descricaoValida(const QString &descricao)
{
    const QString d = descricao.trimmed().toUpper();
    if (d.isEmpty())
        throw Recusa(QStringLiteral("Por favor, informe a descrição da conta contábil."));
    if (ContaCaracteres(d) > 60)
        throw Recusa(QStringLiteral("A descrição da conta contábil tem no máximo 60 caracteres."));
    return d;
}

} // namespace

const NivelContaContabil &NivelConta(int nivel)
{
    // Checked before indexing: level 1 is entry 0 and level 4 is entry 3.
    if (nivel < 1 || nivel > 4)
        throw std::invalid_argument("nível de conta contábil fora de 1..4");
    return kNiveis[nivel - 1];
}

int LimiteFilhos(int nivel)
{
    // The largest number that fits the digits CodigoFilho writes: three at level 4, two elsewhere.
    // The two must change together.
    return nivel == 4 ? 999 : 99;
}

QString CodigoFilho(int nivel, const QString &codigoPai, int ordem)
{
    // Called only for its range check; without it a level 5 would be numbered like level 2.
    NivelConta(nivel);
    if (ordem < 1 || ordem > LimiteFilhos(nivel))
        throw Recusa(QStringLiteral("A conta %1 já tem %2 contas abaixo dela; não posso incluir outra.")
                         .arg(codigoPai.trimmed())
                         .arg(LimiteFilhos(nivel)));
    const int digitos = nivel == 4 ? 3 : 2;
    const QString codigo =
        codigoPai.trimmed() + QLatin1Char('.') + QStringLiteral("%1").arg(ordem, digitos, 10, QLatin1Char('0'));
    // A long parent code can break this limit even when the running number is within its own.
    if (ContaCaracteres(codigo) > kTamanhoCodigoConta)
        throw Recusa(QStringLiteral("O código %1 passa de %2 caracteres.").arg(codigo).arg(kTamanhoCodigoConta));
    return codigo;
}

QString IncluiContaContabil(int nivel, const QString &codigoPai, const QString &descricao, QSqlDatabase db)
{
    const NivelContaContabil &n = NivelConta(nivel);
    const QString d = descricaoValida(descricao);
    const QString pai = codigoPai.trimmed();
    return Db::emTransacao(db, [&] {
        // The parent's row is the lock every workstation adding under it waits on.
        const QVariant existe = Db::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? FOR UPDATE")
                                               .arg(Db::checkedName(QLatin1String(n.codigoPai)),
                                                    Db::checkedName(QLatin1String(n.tabelaPai))),
                                           {pai}, db);
        if (!existe.isValid())
            throw Recusa(QStringLiteral("Não foi encontrada a conta %1.").arg(pai));
        // Counted only after the parent is locked, so two stations adding under the same parent do
        // not work from the same count. With 4 accounts there, the new one is number 5.
        const int filhos = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                          .arg(Db::checkedName(QLatin1String(n.tabela)),
                                               Db::checkedName(QLatin1String(n.colunaPai))),
                                      {pai}, db)
                               .toInt();
        const QString codigo = CodigoFilho(nivel, pai, filhos + 1);
        // The parent's key is bound as a number at level 1 and as text below it, where the
        // parent's code has dots in it.
        Db::exec(QStringLiteral("INSERT INTO %1 (%2, %3, Descricao) VALUES (?, ?, ?)")
                     .arg(Db::checkedName(QLatin1String(n.tabela)), Db::checkedName(QLatin1String(n.colunaPai)),
                          Db::checkedName(QLatin1String(n.colunaCodigo))),
                 {nivel == 1 ? QVariant(pai.toInt()) : QVariant(pai), codigo, d}, db);
        return codigo;
    });
}

void AlteraDescricaoContaContabil(int nivel, const QString &codigo, const QString &descricao, QSqlDatabase db)
{
    const NivelContaContabil &n = NivelConta(nivel);
    const QString d = descricaoValida(descricao);
    // An UPDATE that matches no row is not an error, so without this look-up a wrong code would
    // pass as a successful change.
    const QVariant existe = Db::scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                           .arg(Db::checkedName(QLatin1String(n.tabela)),
                                                Db::checkedName(QLatin1String(n.colunaCodigo))),
                                       {codigo.trimmed()}, db);
    if (!existe.isValid())
        throw Recusa(QStringLiteral("Não foi encontrada a conta %1.").arg(codigo.trimmed()));
    Db::exec(QStringLiteral("UPDATE %1 SET Descricao = ? WHERE %2 = ?")
                 .arg(Db::checkedName(QLatin1String(n.tabela)), Db::checkedName(QLatin1String(n.colunaCodigo))),
             {d, codigo.trimmed()}, db);
}
