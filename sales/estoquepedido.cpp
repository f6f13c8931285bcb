/*
 * Sends a stored order's lines through the ledger writer and turns its shortage exception into
 * EstoqueInsuficiente, with a message that names the product; other exceptions pass through
 * unchanged.
 */
#include "estoquepedido.h"

#include "pedidovenda.h"

#include "stock/extrato.h"

int BaixaEstoquePedido(qint64 numped, const QString &codUsuario, const QString &usuario, QSqlDatabase db)
{
    try {
        return Extrato::LancaItensPedido(numped, Extrato::Tipo::PN, true, codUsuario, usuario, db);
    } catch (const Extrato::SaldoInsuficiente &e) {
        // The caught exception gives the product's code; its description is looked up for the
        // message.
        const QString descricao =
            Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE codprod = ?"), {e.codprod()}, db).toString();
        throw EstoqueInsuficiente(e.codprod(), QStringLiteral("Não há estoque suficiente do produto %1 - %2.")
                                                   .arg(e.codprod())
                                                   .arg(descricao.trimmed()));
    }
}
