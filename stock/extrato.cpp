/*
 * Books stock movements in `extratoitens` and keeps the counters `qtestoque` and `quota` of
 * `cadprod` in step with them. Lanca moves the counters through MoveSaldo and then writes a row
 * whose letter tells what was really moved; LancaItensPedido repeats that for an order's lines,
 * and LancaFaturamento does the same work in two set statements. Estorna reads type and letter
 * back to reverse the rows before deleting them, so the signs in sentido and SqlSentido have to
 * agree. MoveSaldos moves counters in bulk and writes no row. Quantities are worked out to three
 * decimals throughout.
 */
#include "extrato.h"

#include "platform/clock.h"
#include "platform/listachaves.h"
#include "shell/session.h"
#include "platform/emtransacao.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace Extrato {

namespace {

// A key of 0 means the movement has no such document. It has to be stored as NULL, since Estorna
// finds the used goods of an order by `coditem IS NULL`.
QVariant ouVazio(qint64 v)
{
    return v == 0 ? QVariant() : QVariant(v);
}

// The letter stored in `extratoitens.contador`.
QString letra(Contador c)
{
    switch (c) {
    case Contador::Fisico:
        return QStringLiteral("E");
    case Contador::Fiscal:
        return QStringLiteral("Q");
    case Contador::Ambos:
        return QStringLiteral("A");
    case Contador::Nenhum:
        break;
    }
    // 'N' enters neither sum in Estorna, so undoing such a row moves no counter.
    return QStringLiteral("N");
}

bool moveFisico(Contador c)
{
    return c == Contador::Fisico || c == Contador::Ambos;
}

bool moveFiscal(Contador c)
{
    return c == Contador::Fiscal || c == Contador::Ambos;
}

} // namespace

// These codes are stored in `extratoitens.tipo` and matched again by SqlSentido and Estorna, while
// LancaFaturamento has 'SP' and 'PN' written into its SQL. A code changed here no longer matches
// the rows already stored.
QString codigo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::PN:
        return QStringLiteral("PN");
    case Tipo::EN:
        return QStringLiteral("EN");
    case Tipo::SP:
        return QStringLiteral("SP");
    case Tipo::SD:
        return QStringLiteral("SD");
    case Tipo::EM:
        return QStringLiteral("EM");
    case Tipo::EI:
        return QStringLiteral("EI");
    case Tipo::SI:
        return QStringLiteral("SI");
    case Tipo::NG:
        return QStringLiteral("NG");
    case Tipo::SO:
        return QStringLiteral("SO");
    case Tipo::UO:
        return QStringLiteral("UO");
    case Tipo::EO:
        return QStringLiteral("EO");
    case Tipo::SF:
        return QStringLiteral("SF");
    case Tipo::EF:
        return QStringLiteral("EF");
    }
    return {};
}

// The factor applied to a movement's quantity, not a promise that the stock rises or falls. SI
// stands with EI at 1, so a loss lowers the counter only when its quantity is negative: -3 * 1 =
// -3. EN is at -1, so a negative quantity raises the counter.
int sentido(Tipo tipo)
{
    switch (tipo) {
    case Tipo::EM:
    case Tipo::EI:
    case Tipo::SI:
    case Tipo::EO:
    case Tipo::EF:
        return 1;
    case Tipo::PN:
    case Tipo::EN:
    case Tipo::SP:
    case Tipo::SD:
    case Tipo::NG:
    case Tipo::SO:
    case Tipo::UO:
    case Tipo::SF:
        break;
    }
    return -1;
}

// The SQL twin of sentido: a type that changes side there has to change in this list too, or
// Estorna would reverse rows with the wrong sign. An empty alias gives the bare column name.
QString SqlSentido(const QString &alias)
{
    const QString coluna = alias.isEmpty() ? QStringLiteral("tipo") : alias + QStringLiteral(".tipo");
    QStringList entradas;
    for (Tipo t : {Tipo::EM, Tipo::EI, Tipo::SI, Tipo::EO, Tipo::EF})
        entradas << QLatin1Char('\'') + codigo(t) + QLatin1Char('\'');
    return QStringLiteral("(CASE WHEN %1 IN (%2) THEN 1 ELSE -1 END)").arg(coluna, entradas.join(QStringLiteral(", ")));
}

QString SqlTiposProducao(Producao p)
{
    QList<Tipo> tipos;
    // Both tests exclude, so a value that is neither Fichas nor Ordens passes both and yields
    // 'SO', 'UO', 'EO', 'SF', 'EF'.
    if (p != Producao::Fichas)
        tipos << Tipo::SO << Tipo::UO << Tipo::EO;
    if (p != Producao::Ordens)
        tipos << Tipo::SF << Tipo::EF;
    QStringList r;
    for (Tipo t : tipos)
        r << QLatin1Char('\'') + codigo(t) + QLatin1Char('\'');
    return r.join(QStringLiteral(", "));
}

// Only a starting value: the Movimento constructor sets it and the caller may replace it before
// Lanca. An EM left at this default writes its row and moves no counter.
Contador contadorPadrao(Tipo tipo)
{
    switch (tipo) {
    case Tipo::EM:
        return Contador::Nenhum;
    case Tipo::SO:
    case Tipo::UO:
    case Tipo::EO:
    case Tipo::SF:
    case Tipo::EF:
        return Contador::Ambos;
    default:
        break;
    }
    return Contador::Fisico;
}

// Case and outer blanks are ignored, so " ab " moves both counters. A blank or unknown type moves
// none and raises no error.
Contador contadorDaNota(const QString &tipoNota)
{
    const QString t = tipoNota.trimmed().toUpper();
    if (t == QLatin1String("A"))
        return Contador::Fiscal;
    if (t == QLatin1String("B"))
        return Contador::Fisico;
    if (t == QLatin1String("AB"))
        return Contador::Ambos;
    return Contador::Nenhum;
}

// The message names no product, so the code travels in the exception for whoever catches it.
SaldoInsuficiente::SaldoInsuficiente(int codprod)
    : Recusa(QStringLiteral("Não há estoque suficiente deste produto.")), m_codprod(codprod)
{
}

Movimento::Movimento(Tipo t, int cod, double quantidade)
    : tipo(t), codprod(cod), qt(quantidade), contador(contadorPadrao(t))
{
}

qint64 Milesimos(double qt)
{
    return std::llround(qt * 1000.0);
}

double Arredonda(double qt)
{
    return double(Milesimos(qt)) / 1000.0;
}

// Compared as doubles, a stock of 0.3 would fall short of 0.1 + 0.2; here both are 300 and nothing
// is missing.
bool Falta(double saldo, double qt)
{
    return Milesimos(saldo) < Milesimos(qt);
}

// Tells whether a counter was written, which Lanca needs to choose the row's letter. A product
// missing from `cadprod` is refused, but one not for resale just gives false.
bool MoveSaldo(int codprod, Contador contador, double delta, bool semNegativo, QSqlDatabase db)
{
    // Leaves before the product is looked up, so with no counter to move a missing product is not
    // refused.
    if (contador == Contador::Nenhum)
        return false;
    return Db::emTransacao(db, [&] {
        // The row lock keeps the counters read here current until the update,
        // which writes them as worked out in thousandths.
        const auto prod = Db::first(QStringLiteral("SELECT revenda, IFNULL(qtestoque, 0), IFNULL(quota, 0) FROM cadprod"
                                                   " WHERE codprod = ? FOR UPDATE"),
                                    {codprod}, db);
        if (!prod)
            throw Recusa(QStringLiteral("O produto %1 não foi encontrado.").arg(codprod));
        if (prod->value(0).toString().trimmed() != QLatin1String("S")) {
            return false;
        }
        const qint64 d = Milesimos(delta);
        // Both results are worked out whatever the counter; the check and the update below use
        // only those that `contador` selects.
        const qint64 fisico = Milesimos(prod->value(1).toDouble()) + d;
        const qint64 fiscal = Milesimos(prod->value(2).toDouble()) + d;
        // Only a decrease is checked, so an entry into a negative stock passes: -5 + 3 leaves -2.
        // With Ambos, one counter below zero is enough to refuse.
        if (semNegativo && d < 0 && ((moveFisico(contador) && fisico < 0) || (moveFiscal(contador) && fiscal < 0)))
            throw SaldoInsuficiente(codprod);
        if (contador == Contador::Ambos)
            Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = ?, quota = ? WHERE codprod = ?"),
                     {fisico / 1000.0, fiscal / 1000.0, codprod}, db);
        else if (contador == Contador::Fisico)
            Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = ? WHERE codprod = ?"), {fisico / 1000.0, codprod}, db);
        else
            Db::exec(QStringLiteral("UPDATE cadprod SET quota = ? WHERE codprod = ?"), {fiscal / 1000.0, codprod}, db);
        return true;
    });
}

// Applies one choice of counter to many products and returns how many were written, leaving out
// those not for resale. Unlike MoveSaldo it has no check for negative stock.
int MoveSaldos(const QMap<qint64, double> &deltas, Contador contador, QSqlDatabase db)
{
    if (contador == Contador::Nenhum || deltas.isEmpty())
        return 0;
    // Bounds the placeholders of one statement: 1200 products go as 500, 500 and 200, all within
    // the same transaction.
    constexpr int kLote = 500;
    return Db::emTransacao(db, [&] {
        int movidos = 0;
        const QList<qint64> chaves = deltas.keys();   // ascending: locks always taken in one order
        for (int inicio = 0; inicio < chaves.size(); inicio += kLote) {
            const int fim = std::min<int>(chaves.size(), inicio + kLote);
            const QList<qint64> lote = chaves.mid(inicio, fim - inicio);
            // Keyed by product, because the query leaves out missing products and its rows can't
            // be paired with `lote` by position.
            QHash<qint64, QSqlRecord> linhas;
            for (const QSqlRecord &r :
                 Db::rows(QStringLiteral("SELECT codprod, revenda, IFNULL(qtestoque, 0), IFNULL(quota, 0) FROM cadprod"
                                         " WHERE codprod IN (%1) ORDER BY codprod FOR UPDATE")
                              .arg(Db::placeholders(lote.size())),
                          Db::values(lote), db))
                linhas.insert(r.value(0).toLongLong(), r);
            QStringList novos;
            QVariantList novosValores;
            for (int k = inicio; k < fim; ++k) {
                const qint64 codprod = chaves.at(k);
                const auto it = linhas.constFind(codprod);
                if (it == linhas.cend())
                    throw Recusa(QStringLiteral("O produto %1 não foi encontrado.").arg(codprod));
                if (it->value(1).toString().trimmed() != QLatin1String("S"))
                    continue;
                const qint64 d = Milesimos(deltas.value(codprod));
                const qint64 fisico = Milesimos(it->value(2).toDouble()) + d;
                const qint64 fiscal = Milesimos(it->value(3).toDouble()) + d;
                // The new values travel as a derived table. Its first SELECT names the columns,
                // and the ones joined by UNION ALL take those names. Each SELECT takes three
                // values, in the order they are appended below.
                novos << (novos.isEmpty() ? QStringLiteral("SELECT ? AS codprod, ? AS fisico, ? AS fiscal")
                                          : QStringLiteral("SELECT ?, ?, ?"));
                novosValores << codprod << fisico / 1000.0 << fiscal / 1000.0;
            }
            // A batch with no product for resale would leave the derived table empty, which is not
            // valid SQL.
            if (novos.isEmpty())
                continue;
            // Both new values are in the derived table, but only the columns set here are written.
            const QString conjunto = contador == Contador::Ambos    ? QStringLiteral("p.qtestoque = m.fisico, p.quota = m.fiscal")
                                     : contador == Contador::Fisico ? QStringLiteral("p.qtestoque = m.fisico")
                                                                    : QStringLiteral("p.quota = m.fiscal");
            Db::exec(QStringLiteral("UPDATE cadprod p JOIN (%1) m ON m.codprod = p.codprod SET ")
                             .arg(novos.join(QStringLiteral(" UNION ALL ")))
                         + conjunto,
                     novosValores, db);
            movidos += int(novos.size());
        }
        return movidos;
    });
}

// Books one movement and returns the key of its row. The row keeps the quantity with the sign the
// caller gave, and the direction comes from the type: an SP of 2 stores 2 and moves the counter by
// -2.
qint64 Lanca(const Movimento &m, QSqlDatabase db)
{
    return Db::emTransacao(db, [&] {
        // Rounded before both uses, so the counter moves by exactly what the row says.
        const double qt = Arredonda(m.qt);
        // Moving first lets a refusal stop the booking before a row exists. The result also
        // decides the letter: a product not for resale is stored with 'N' even if the movement
        // asked for the physical counter, so Estorna won't give back what was never taken.
        const bool moveu = MoveSaldo(m.codprod, m.contador, sentido(m.tipo) * qt, m.semNegativo, db);
        // Code and name fall back to the session separately, so a caller acting for someone else
        // has to set both.
        const QString codUsuario = m.codUsuario.isEmpty() ? Session::CodUsuario : m.codUsuario;
        const QString usuario = m.usuario.isEmpty() ? Session::NomeUsuario : m.usuario;
        const QSqlQuery q = Db::exec(
            QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped, coditem, codcli, numnota, codfornec,"
                           " numtransent, numinvent, codos, codproducao, codusur, usuario, dtmov, hora, contador)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?, ?)"),
            {m.codprod, qt, codigo(m.tipo), ouVazio(m.numped), ouVazio(m.coditem), ouVazio(m.codcli),
             ouVazio(m.numnota), ouVazio(m.codfornec), ouVazio(m.numtransent), ouVazio(m.numinvent), ouVazio(m.codos),
             ouVazio(m.codproducao),
             codUsuario.isEmpty() ? QVariant() : QVariant(codUsuario.toInt()), usuario,
             Clock::time().toString(QStringLiteral("HH:mm:ss")), letra(moveu ? m.contador : Contador::Nenhum)},
            db);
        const qint64 codextrato = q.lastInsertId().toLongLong();
        return codextrato;
    });
}

// Books each line of the order through Lanca and returns the number of lines, including those
// whose product moved no counter.
int LancaItensPedido(qint64 numped, Tipo tipo, bool semNegativo, const QString &codUsuario, const QString &usuario,
                     QSqlDatabase db)
{
    return Db::emTransacao(db, [&] {
        // Ordering by product takes the row locks in the same ascending order as MoveSaldos, so
        // two orders sharing products don't block each other crosswise. Lines of one product
        // follow one another and each sees what the last one left: with `semNegativo` and a stock
        // of 5, lines of 3 and 3 leave 2 and then refuse the second.
        const QList<QSqlRecord> itens = Db::rows(QStringLiteral("SELECT i.coditem, i.codprod, i.qt, IFNULL(p.codcli, 0)"
                                                                " FROM pedidoitens i JOIN pedido p ON p.numped = i.numped"
                                                                " WHERE i.numped = ? ORDER BY i.codprod, i.coditem"),
                                                 {numped}, db);
        for (const QSqlRecord &i : itens) {
            Movimento m(tipo, i.value(1).toInt(), i.value(2).toDouble());
            m.numped = numped;
            m.coditem = i.value(0).toLongLong();
            m.codcli = i.value(3).toInt();
            m.semNegativo = semNegativo;
            m.codUsuario = codUsuario;
            m.usuario = usuario;
            Lanca(m, db);
        }
        return int(itens.size());
    });
}

// Books several orders' lines as 'SP' without going through Lanca, so negative stock isn't
// checked. The result counts the rows written, also those of products that moved nothing.
int LancaFaturamento(const QList<qint64> &numpeds, const QString &codUsuario, const QString &usuario, QSqlDatabase db)
{
    if (numpeds.isEmpty())
        return 0;
    const QVariantList pedidos = Db::values(numpeds);
    // Both statements take this one condition, so the counters fall by the same lines that get a
    // row. Lines that already have a 'PN' row are left out of both.
    const QString linhas = QStringLiteral("i.numped IN (%1) AND NOT EXISTS (SELECT 1 FROM extratoitens p"
                                          " WHERE p.coditem = i.coditem AND p.tipo = 'PN')")
                               .arg(Db::placeholders(numpeds.size()));
    return Db::emTransacao(db, [&] {
        // A joined UPDATE changes a row once however many lines match it, hence the sum per
        // product: lines of 2 and 3 take off 5. Each line is rounded before the sum to equal the
        // rows inserted below: 1.0004 twice gives 2, where rounding the sum would give 2.001.
        Db::exec(QStringLiteral("UPDATE cadprod c JOIN (SELECT i.codprod, SUM(ROUND(i.qt, 3)) AS qt FROM pedidoitens i WHERE %1"
                                " GROUP BY i.codprod) s ON s.codprod = c.codprod"
                                " SET c.qtestoque = ROUND(IFNULL(c.qtestoque, 0) - s.qt, 3) WHERE c.revenda = 'S'")
                     .arg(linhas),
                 pedidos, db);
        // Bound by position: user code, name and time stand in the SELECT list, ahead of the order
        // numbers in the WHERE.
        QVariantList valores{codUsuario.isEmpty() ? QVariant() : QVariant(codUsuario.toInt()), usuario,
                             Clock::time().toString(QStringLiteral("HH:mm:ss"))};
        valores << pedidos;
        // The LEFT JOIN still gives a line its row when the product is gone; `revenda` is then
        // NULL and the letter falls to 'N'.
        const QSqlQuery q = Db::exec(
            QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped, coditem, codcli, codusur, usuario, dtmov,"
                           " hora, contador) SELECT i.codprod, ROUND(i.qt, 3), 'SP', i.numped, i.coditem, i.codcli, ?, ?, CURRENT_DATE,"
                           " ?, IF(c.revenda = 'S', 'E', 'N') FROM pedidoitens i LEFT JOIN cadprod c ON c.codprod = i.codprod"
                           " WHERE %1")
                .arg(linhas),
            valores, db);
        const int escritas = q.numRowsAffected();
        return escritas;
    });
}

// Takes back what a document's rows moved, deletes them and returns how many were deleted. What
// `chave` holds depends on `documento`; without `tipo`, rows of any type are reversed, except for
// UsadosDoPedido.
int Estorna(Documento documento, qint64 chave, std::optional<Tipo> tipo, QSqlDatabase db)
{
    QString coluna;
    switch (documento) {
    case Documento::Pedido:
        coluna = QStringLiteral("numped");
        break;
    case Documento::ItemPedido:
        coluna = QStringLiteral("coditem");
        break;
    case Documento::NotaEntrada:
        coluna = QStringLiteral("numtransent");
        break;
    case Documento::Inventario:
        coluna = QStringLiteral("numinvent");
        break;
    case Documento::UsadosDoPedido:
        coluna = QStringLiteral("numped");
        break;
    }
    // The update and the delete share this filter and its values, so the rows reversed are exactly
    // the rows removed. Each condition added has to append its value in the same order.
    QString filtro = coluna + QStringLiteral(" = ?");
    if (documento == Documento::UsadosDoPedido) {
        // Billing books them on the order with no line; the lines' own 'EN'
        // rows (a line changed or deleted, goods exchanged) stay.
        filtro += QStringLiteral(" AND coditem IS NULL");
        if (!tipo)
            tipo = Tipo::EN;
    }
    QVariantList valores{chave};
    if (tipo) {
        filtro += QStringLiteral(" AND tipo = ?");
        valores << codigo(*tipo);
    }
    // What each row moved, per product: rows without the column were written
    // by the order screens, which move the physical counter.
    const QString movido = QStringLiteral("qt * ") + SqlSentido();
    return Db::emTransacao(db, [&] {
        // Has to run before the delete, since it reads the rows. An SP row of 3 with 'E' sums to
        // -3, and subtracting that gives the 3 back; an 'A' row enters both sums. A sum of 0 keeps
        // the counter as it is, so a NULL isn't turned into 0.
        Db::exec(QStringLiteral("UPDATE cadprod c JOIN (SELECT codprod,"
                                " SUM(CASE WHEN IFNULL(contador, 'E') IN ('E', 'A') THEN %1 ELSE 0 END) AS fisico,"
                                " SUM(CASE WHEN contador IN ('Q', 'A') THEN %1 ELSE 0 END) AS fiscal"
                                " FROM extratoitens WHERE %2 GROUP BY codprod) e ON e.codprod = c.codprod"
                                " SET c.qtestoque = IF(e.fisico = 0, c.qtestoque, ROUND(IFNULL(c.qtestoque, 0) - e.fisico, 3)),"
                                " c.quota = IF(e.fiscal = 0, c.quota, ROUND(IFNULL(c.quota, 0) - e.fiscal, 3))")
                     .arg(movido, filtro),
                 valores, db);
        const QSqlQuery q = Db::exec(QStringLiteral("DELETE FROM extratoitens WHERE ") + filtro, valores, db);
        const int removidas = q.numRowsAffected();
        // The result stays 0 here even when counters move. The join to `cadprod` drops products
        // that no longer exist, which MoveSaldo would refuse, and passing false lets the undo go
        // through even if the stock ends below zero.
        if (documento == Documento::UsadosDoPedido && removidas == 0) {
            // An order billed before the used goods got their ledger rows has
            // none: its processed exchange's goods go out as they came in, with
            // no row either, so counters and ledger keep agreeing.
            for (const QSqlRecord &u : Db::rows(QStringLiteral("SELECT u.CodProd, SUM(u.Qt) FROM pedidousadoitens u"
                                                               " JOIN pedidotroca t ON t.NumPedUsado = u.NumPedUsado"
                                                               " JOIN cadprod c ON c.codprod = u.CodProd"
                                                               " WHERE t.dtprocessamento IS NOT NULL AND t.numped = ?"
                                                               " GROUP BY u.CodProd ORDER BY u.CodProd"),
                                                {chave}, db))
                MoveSaldo(u.value(0).toInt(), Contador::Fisico, -u.value(1).toDouble(), false, db);
        }
        return removidas;
    });
}

} // namespace Extrato
