#include "produtoregras.h"

#include "platform/db.h"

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
