/*
 * Copies the resale rows of cadprod into estoque once a day, when the parameter row found has
 * GeraEstoque at "S". That check and the filling of null figures come before the transaction; the
 * lock, the search for today's rows and the insert run inside it, in that order. The lambda's
 * result is what the caller receives.
 */
#include "estoquediario.h"

#include "session.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"

ResultadoEstoque GeraEstoqueDiario(QSqlDatabase db, const QString &codEmpresa)
{
    const QString filtro = codEmpresa.isEmpty() ? QStringLiteral("order by codempresa limit 1")
                                                : QStringLiteral("where codempresa = ?");
    // Goes with filtro: the query for an empty code has no placeholder, so nothing is bound.
    const QVariantList chave = codEmpresa.isEmpty() ? QVariantList{} : QVariantList{codEmpresa};

    const auto param =
        Db::first(QStringLiteral("select codempresa, GeraEstoque from cadparametos ") + filtro, chave, db);
    // A company code without a parameter row also ends here; there is no fallback to the first
    // row.
    if (!param || param->value(1).toString() != QLatin1String("S"))
        return ResultadoEstoque::NaoParametrizado;

    // Covers every product, resale or not, and runs even when today's snapshot already exists.
    for (const char *sql : {"update cadprod set qtestoque=0 where qtestoque is null",
                            "update cadprod set pcusto=0 where pcusto is null",
                            "update cadprod set quota=0 where quota is null",
                            "update cadprod set custocont=0 where custocont is null"})
        Db::exec(QString::fromLatin1(sql), {}, db);

    const ResultadoEstoque r = Db::emTransacao(db, [&] {
        // Workstations that snapshot at the same moment queue on the first
        // parameter row (the snapshot is not per company, so every company
        // queues on the same row); the one that comes second finds the day
        // written. UNIQUE(dtestoque,codprod) stays behind it.
        Db::exec(QStringLiteral("select codempresa from cadparametos order by codempresa limit 1 for update"), {}, db);
        // A locking read sees the latest committed rows, so a workstation that waited on the lock
        // finds those the first one wrote.
        const int jaTem = Db::scalar(QStringLiteral("select count(*) from estoque where dtestoque = current_date "
                                                    "lock in share mode"),
                                     {}, db)
                              .toInt();
        if (jaTem > 0)
            return ResultadoEstoque::JaGerado;
        const int produtos =
            Db::scalar(QStringLiteral("select count(*) from cadprod where revenda='S'"), {}, db).toInt();
        if (produtos == 0)
            return ResultadoEstoque::SemProdutos;
        const QVariant codUsuario = Session::CodUsuario.isEmpty() ? QVariant() : QVariant(Session::CodUsuario);
        // The day is the server's current_date, the same one checked above, while hora comes from
        // Clock.
        Db::exec(QStringLiteral(
                     "insert into estoque (codprod,qt,dtestoque,codusur,usuario,hora,quota,vlcusto,custocont) "
                     "select codprod, ifnull(qtestoque,0), current_date, ?, ?, ?, ifnull(quota,0), ifnull(pcusto,0), "
                     "ifnull(custocont,0) from cadprod where revenda='S'"),
                 {codUsuario, Session::NomeUsuario, Clock::time().toString(QStringLiteral("HH:mm:ss"))}, db);
        return ResultadoEstoque::Gerado;
    });
    // Said after the commit: no other workstation waits on the message box.
    if (r == ResultadoEstoque::SemProdutos)
        Dialogs::warning(QStringLiteral("Não há produtos cadastrados para gerar estoque."),
                         QStringLiteral("Atenção"));
    return r;
}
