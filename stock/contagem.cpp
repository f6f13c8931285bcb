/*
 * Keeps stock counts of two kinds, fiscal and physical, which share the code and differ in the
 * tables that tabelas names. A count is opened by Nova with atualizado 'N', gains and loses lines
 * through InsereItem and ExcluiItem, and is closed by Aplica, which sets 'S' and carries the
 * result into the stock. The header row serves as the lock between workstations: each change to an
 * existing count locks it before touching the lines. Broken rules are thrown as Recusa with the
 * text for the person. SqlLinhas and TotalDiferenca serve the list and its total.
 */
#include "contagem.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

namespace Contagem {

// Table and column names cannot be bound as parameters, so they are spliced into the SQL, each
// through Db::checkedName. The values are given by position and must follow the order of the
// fields in Tabelas.
const Tabelas &tabelas(Tipo tipo)
{
    static const Tabelas fiscal{QStringLiteral("inventario"), QStringLiteral("inventarioitens"),
                                QStringLiteral("custocont"), QStringLiteral("quota")};
    static const Tabelas fisico{QStringLiteral("cadinventario"), QStringLiteral("itensinventario"),
                                QStringLiteral("pcusto"), QStringLiteral("qtestoque")};
    return tipo == Tipo::Fiscal ? fiscal : fisico;
}

namespace {

// With no user in the session the column is stored as NULL rather than as user 0.
QVariant codUsuario()
{
    return Session::CodUsuario.isEmpty() ? QVariant() : QVariant(Session::CodUsuario.toInt());
}

} // namespace

QString mensagemAtualizado()
{
    return QStringLiteral("Este inventário já está atualizado. Não é possível prosseguir a operação");
}

// Returns the number the database gave the new header. The 'N' matters: Aplica closes a count only
// if it finds that value.
int Nova(Tipo tipo, const QDate &data)
{
    const Tabelas &t = tabelas(tipo);
    const QSqlQuery q = Db::exec(QStringLiteral("INSERT INTO %1 (dtinvent, codusur, usuario, atualizado) VALUES (?, ?, ?, 'N')")
                                     .arg(Db::checkedName(t.cabecalho)),
                                 {data, codUsuario(), CortaInteiro(Session::NomeUsuario, 30)});
    return q.lastInsertId().toInt();
}

// An unknown number gives an empty record, not an error.
QSqlRecord Cabecalho(Tipo tipo, int codinvent)
{
    return Db::first(QStringLiteral("SELECT * FROM %1 WHERE codinvent = ?").arg(Db::checkedName(tabelas(tipo).cabecalho)),
                     {codinvent})
        .value_or(QSqlRecord());
}

// Removes a count that has no lines. One that no longer exists is passed over silently, as there
// is nothing left to delete.
void Exclui(Tipo tipo, int codinvent)
{
    const Tabelas &t = tabelas(tipo);
    Db::emTransacao([&] {
        // The header is locked first, so a line typed meanwhile on another
        // workstation waits and then finds no count.
        if (!Db::first(QStringLiteral("SELECT codinvent FROM %1 WHERE codinvent = ? FOR UPDATE").arg(Db::checkedName(t.cabecalho)),
                       {codinvent}))
            return;
        // Counted after the lock is held, so no line can slip in between this check and the
        // DELETE.
        if (QuantidadeItens(tipo, codinvent) > 0)
            throw Recusa(QStringLiteral("Há itens digitados para este inventário"));
        Db::exec(QStringLiteral("DELETE FROM %1 WHERE codinvent = ?").arg(Db::checkedName(t.cabecalho)), {codinvent});
    });
}

int QuantidadeItens(Tipo tipo, int codinvent)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE codinvent = ?").arg(Db::checkedName(tabelas(tipo).itens)),
                      {codinvent})
        .toInt();
}

// Adds one counted product and returns the line's number. The checks run from the general to the
// particular (count, product, employee, repetition), so the first one that fails decides the
// message. Several workstations can type into the same count at once because their shared locks do
// not exclude each other, while Exclui, ExcluiItem and Aplica have to wait for them.
qint64 InsereItem(Tipo tipo, int codinvent, const Linha &linha)
{
    const Tabelas &t = tabelas(tipo);
    return Db::emTransacao([&] {
        // Shared lock on the header: an application running now finishes first.
        const auto cab = Db::first(QStringLiteral("SELECT atualizado FROM %1 WHERE codinvent = ? LOCK IN SHARE MODE")
                                       .arg(Db::checkedName(t.cabecalho)),
                                   {codinvent});
        if (!cab)
            throw Recusa(QStringLiteral("Não há inventário selecionado"));
        if (cab->value(0).toString() == QLatin1String("S"))
            throw Recusa(mensagemAtualizado());
        // Stock and cost are copied into the line as they stand now. Aplica later compares the
        // count with this stored stock, so reading it at another moment would change the
        // difference.
        const auto prod = Db::first(QStringLiteral("SELECT qtestoque, pcusto FROM cadprod WHERE codprod = ? AND revenda = 'S'"),
                                    {linha.codprod});
        if (!prod)
            throw Recusa(QStringLiteral("Não foi encontrado esse produto."));
        if (!Db::first(QStringLiteral("SELECT codfunc FROM cadfunc WHERE codfunc = ?"), {linha.codfunccont}))
            throw Recusa(QStringLiteral("Não foi encontrado esse funcionário."));
        // Catches the ordinary repetition with a clear message. It cannot exclude two people
        // typing the same product together, since both may hold the shared lock; the duplicate key
        // error handled below covers that.
        if (Db::first(QStringLiteral("SELECT coditem FROM %1 WHERE codinvent = ? AND codprod = ?").arg(Db::checkedName(t.itens)),
                      {codinvent, linha.codprod}))
            throw Recusa(QStringLiteral("Já existe este item digitado no inventário"));
        qint64 coditem = 0;
        try {
            // The cost comes from cadprod.pcusto for both kinds; just the column that receives it
            // differs. A missing stock or cost is stored as 0.
            const QSqlQuery q = Db::exec(
                QStringLiteral("INSERT INTO %1 (codinvent, codprod, qt, codfunccont, dtcont, codusurdig, usuariodig,"
                               " qtantestoque, %2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(Db::checkedName(t.itens), Db::checkedName(t.colunaCusto)),
                {codinvent, linha.codprod, linha.qt, linha.codfunccont, Clock::today(), codUsuario(),
                 CortaInteiro(Session::NomeUsuario, 30), prod->value(0).isNull() ? 0.0 : prod->value(0).toDouble(),
                 prod->value(1).isNull() ? 0.0 : prod->value(1).toDouble()});
            coditem = q.lastInsertId().toLongLong();
        } catch (const Db::Error &e) {
            // Typed at the same moment on another workstation.
            if (e.isDuplicateKey())
                throw Recusa(QStringLiteral("Já existe este item digitado no inventário"));
            throw;
        }
        return coditem;
    });
}

// Takes the exclusive lock, so it cannot run in the middle of an application, and refuses once the
// count is closed. A product that has no line is no error: the DELETE simply matches nothing.
void ExcluiItem(Tipo tipo, int codinvent, int codprod)
{
    const Tabelas &t = tabelas(tipo);
    Db::emTransacao([&] {
        const auto cab = Db::first(QStringLiteral("SELECT atualizado FROM %1 WHERE codinvent = ? FOR UPDATE")
                                       .arg(Db::checkedName(t.cabecalho)),
                                   {codinvent});
        if (cab && cab->value(0).toString() == QLatin1String("S"))
            throw Recusa(mensagemAtualizado());
        Db::exec(QStringLiteral("DELETE FROM %1 WHERE codinvent = ? AND codprod = ?").arg(Db::checkedName(t.itens)),
                 {codinvent, codprod});
    });
}

// Closes the count and carries its lines into the stock, all in one transaction, so a count is not
// left closed with the stock half changed. Returns the number of lines applied.
int Aplica(Tipo tipo, int codinvent, bool zerarNaoContados)
{
    const Tabelas &t = tabelas(tipo);
    const QString cab = Db::checkedName(t.cabecalho);
    const QString itens = Db::checkedName(t.itens);
    return Db::emTransacao([&] {
        // Closing the count first takes its row lock: a second application
        // waits here and then finds it closed.
        const QSqlQuery fecha = Db::exec(QStringLiteral("UPDATE %1 SET dtatualiza = ?, atualizado = 'S', codusuratualiza = ?,"
                                                        " usuarioatualiza = ? WHERE codinvent = ? AND atualizado = 'N'")
                                             .arg(cab),
                                         {Clock::today(), codUsuario(), CortaInteiro(Session::NomeUsuario, 30), codinvent});
        // No row changed means either a closed count or none at all; the second query tells them
        // apart for the message.
        if (fecha.numRowsAffected() != 1) {
            if (Db::first(QStringLiteral("SELECT codinvent FROM %1 WHERE codinvent = ?").arg(cab), {codinvent}))
                throw Recusa(mensagemAtualizado());
            throw Recusa(QStringLiteral("Não há inventário selecionado"));
        }
        // Gives each product without a line a count of zero, before the lines are read below, so
        // that these are applied like the rest. With 7 in stock the new line holds qt 0 and
        // qtantestoque 7, a difference of -7 that takes the product to zero in a physical count.
        // The cost is 0, so such lines add nothing to the value of the differences.
        if (zerarNaoContados) {
            Db::exec(QStringLiteral("INSERT INTO %1 (codinvent, codprod, qt, codfunccont, dtcont, codusurdig, usuariodig,"
                                    " qtantestoque, %2)"
                                    " SELECT ?, p.codprod, 0, 0, ?, ?, ?, IFNULL(p.qtestoque, 0), 0 FROM cadprod p"
                                    " WHERE NOT EXISTS (SELECT 1 FROM %1 i WHERE i.codinvent = ? AND i.codprod = p.codprod)")
                         .arg(itens, Db::checkedName(t.colunaCusto)),
                     {codinvent, Clock::today(), codUsuario(), CortaInteiro(Session::NomeUsuario, 30), codinvent});
        }
        // Every line of the count is applied, also the zero lines of counter 0
        // (which need no employee of that code): the rebuilds read the same lines.
        const QString juncao = QStringLiteral(" FROM %1 i JOIN cadprod p ON p.codprod = i.codprod WHERE i.codinvent = ?")
                                   .arg(itens);
        if (tipo == Tipo::Fisico) {
            // A line compares the count with the stock as it stood when the line
            // was typed; the difference is booked on top of the stock as it stands
            // now, so sales and entries made since then are kept.
            const QList<QSqlRecord> linhas = Db::rows(
                QStringLiteral("SELECT i.codprod, IFNULL(i.qt, 0) - IFNULL(i.qtantestoque, 0)") + juncao
                    + QStringLiteral(" ORDER BY p.descricao"),
                {codinvent});
            for (const QSqlRecord &l : linhas) {
                // Example: typed with 10 in stock and 8 counted, the difference is -2. If 3 were
                // sold since, the stock of 7 goes to 5, not back to 8.
                const double diferenca = l.value(1).toDouble();
                // A count that agreed with the stock needs no movement, though its line is still
                // included in the number returned.
                if (diferenca == 0)
                    continue;
                // A surplus goes in as EI and a shortage as SI; the quantity keeps its sign in
                // both. numinvent ties the movement to this count.
                Extrato::Movimento m(diferenca > 0 ? Extrato::Tipo::EI : Extrato::Tipo::SI, l.value(0).toInt(), diferenca);
                m.numinvent = codinvent;
                Extrato::Lanca(m);
            }
        } else {
            // The fiscal stock becomes the counted quantity (the fiscal rebuild
            // starts from the counted quantities).
            Db::exec(QStringLiteral("UPDATE %1 i JOIN cadprod p ON p.codprod = i.codprod SET p.%2 = i.qt WHERE i.codinvent = ?")
                         .arg(itens, Db::checkedName(t.contador)),
                     {codinvent});
        }
        // Uses the same join as the application, so a line whose product is no longer in cadprod
        // is not counted.
        const int aplicadas = Db::scalar(QStringLiteral("SELECT COUNT(*)") + juncao, {codinvent}).toInt();
        return aplicadas;
    });
}

// Builds the query for the list of lines and leaves one placeholder, the count's number, for the
// caller to bind. The LEFT JOIN keeps lines whose counter is not in cadfunc, such as the ones
// Aplica creates with counter 0.
QString SqlLinhas(Tipo tipo, Filtro filtro, bool ordemDigitacao)
{
    const Tabelas &t = tabelas(tipo);
    const QString custo = QStringLiteral("i.") + Db::checkedName(t.colunaCusto);
    QString sql = QStringLiteral("SELECT p.codprod, p.descricao, p.Referencia AS referencia, i.codinvent, i.qt,"
                                 " i.codfunccont, f.nome, i.qtantestoque, i.qt - i.qtantestoque AS diferenca,"
                                 " %2 AS pcusto, %2 * (i.qt - i.qtantestoque) AS vldiferenca, i.coditem"
                                 " FROM %1 i JOIN cadprod p ON p.codprod = i.codprod"
                                 " LEFT JOIN cadfunc f ON f.codfunc = i.codfunccont WHERE i.codinvent = ?")
                      .arg(Db::checkedName(t.itens), custo);
    switch (filtro) {
    case Filtro::Todos:
        break;
    case Filtro::Negativos:
        sql += QStringLiteral(" HAVING diferenca < 0");
        break;
    case Filtro::Positivos:
        sql += QStringLiteral(" HAVING diferenca > 0");
        break;
    case Filtro::SemDiferenca:
        sql += QStringLiteral(" HAVING diferenca = 0");
        break;
    }
    // coditem is handed out as the lines are inserted, so sorting by it gives the order of typing.
    sql += ordemDigitacao ? QStringLiteral(" ORDER BY i.coditem") : QStringLiteral(" ORDER BY p.descricao");
    return sql;
}

QVariant TotalDiferenca(Tipo tipo, int codinvent, Filtro filtro)
{
    const Tabelas &t = tabelas(tipo);
    // The sum of the lines' values as the list and the print show them, each
    // to its centavo (summed unrounded, lines of 0,004 and 0,004 made a
    // total of 0,01 under two lines of 0,00); none when no line has one.
    const QString valor = QStringLiteral("i.%1 * (i.qt - i.qtantestoque)").arg(Db::checkedName(t.colunaCusto));
    const auto total = Db::first(QStringLiteral("SELECT COUNT(%2), %3 FROM %1 i"
                                                " JOIN cadprod p ON p.codprod = i.codprod WHERE i.codinvent = ?")
                                     .arg(Db::checkedName(t.itens), valor, Db::somaCentavos(valor)),
                                 {codinvent});
    // COUNT over the expression skips NULL values, so zero means that no line has a value; the
    // empty result keeps that apart from a real total of 0,00.
    if (!total || total->value(0).toLongLong() == 0)
        return {};
    // The sum arrives in centavos, so 1234 becomes 12.34.
    const double v = total->value(1).toDouble() / 100.0;
    switch (filtro) {
    case Filtro::Todos:
        return v;
    case Filtro::Negativos:
        return v < 0 ? QVariant(v) : QVariant();
    case Filtro::Positivos:
        return v > 0 ? QVariant(v) : QVariant();
    case Filtro::SemDiferenca:
        return v == 0 ? QVariant(v) : QVariant();
    }
    return {};
}

} // namespace Contagem
