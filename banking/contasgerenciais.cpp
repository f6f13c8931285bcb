/*
 * Guards the deletion of management accounts and looks up level-4 descriptions; the deletion check
 * tests the fixed codes first, so those are refused without a query.
 */
#include "contasgerenciais.h"

bool ContaGerencialFixa(int codconta)
{
    return codconta == 1 || codconta == 2 || codconta == 9;
}

QString MotivoNaoExcluiContaGerencial(int codconta, QSqlDatabase db)
{
    if (ContaGerencialFixa(codconta))
        return QStringLiteral("A conta %1 é usada pelo próprio sistema e não pode ser excluída.").arg(codconta);
    // One title in either table is enough to refuse; receivables are queried only when no payable
    // uses the account.
    if (Db::scalar(QStringLiteral("SELECT 1 FROM contaspagar WHERE codconta = ? LIMIT 1"), {codconta}, db).isValid()
        || Db::scalar(QStringLiteral("SELECT 1 FROM contasreceber WHERE codconta = ? LIMIT 1"), {codconta}, db).isValid())
        return QStringLiteral("Existem títulos lançados nesta conta. Não posso excluí-la.");
    return {};
}

QString DescricaoContaN4(const QString &codigo, QSqlDatabase db)
{
    // A blank code gives an empty text without a query.
    if (codigo.trimmed().isEmpty())
        return {};
    return Db::scalar(QStringLiteral("SELECT Descricao FROM cadcontacontabilnv4 WHERE codcontan4 = ?"),
                      {codigo.trimmed()}, db)
        .toString();
}
