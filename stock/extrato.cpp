#include "extrato.h"

#include "platform/clock.h"
#include "shell/session.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Extrato {

namespace {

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
    }
    return {};
}

int sentido(Tipo tipo)
{
    switch (tipo) {
    case Tipo::EM:
    case Tipo::EI:
    case Tipo::SI:
        return 1;
    case Tipo::PN:
    case Tipo::EN:
    case Tipo::SP:
    case Tipo::SD:
        break;
    }
    return -1;
}

Contador contadorPadrao(Tipo tipo)
{
    return tipo == Tipo::EM ? Contador::Nenhum : Contador::Fisico;
}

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

SaldoInsuficiente::SaldoInsuficiente(int codprod)
    : Recusa(QStringLiteral("Não há estoque suficiente deste produto.")), m_codprod(codprod)
{
}

Movimento::Movimento(Tipo t, int cod, double quantidade)
    : tipo(t), codprod(cod), qt(quantidade), contador(contadorPadrao(t))
{
}

bool MoveSaldo(int codprod, Contador contador, double delta, bool semNegativo, QSqlDatabase db)
{
    if (contador == Contador::Nenhum)
        return false;
    Db::Transaction t(db);
    // The row lock keeps the test below true until the update.
    const auto prod = Db::first(QStringLiteral("SELECT revenda, IFNULL(qtestoque, 0), IFNULL(quota, 0) FROM cadprod"
                                               " WHERE codprod = ? FOR UPDATE"),
                                {codprod}, db);
    if (!prod)
        throw Recusa(QStringLiteral("O produto %1 não foi encontrado.").arg(codprod));
    if (prod->value(0).toString().trimmed() != QLatin1String("S")) {
        t.commit();
        return false;
    }
    if (semNegativo && delta < 0) {
        if ((moveFisico(contador) && prod->value(1).toDouble() + delta < 0)
            || (moveFiscal(contador) && prod->value(2).toDouble() + delta < 0))
            throw SaldoInsuficiente(codprod);
    }
    // An empty counter counts as zero (NULL + x would stay NULL).
    if (contador == Contador::Ambos)
        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = IFNULL(qtestoque, 0) + ?, quota = IFNULL(quota, 0) + ?"
                                " WHERE codprod = ?"),
                 {delta, delta, codprod}, db);
    else if (contador == Contador::Fisico)
        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = IFNULL(qtestoque, 0) + ? WHERE codprod = ?"),
                 {delta, codprod}, db);
    else
        Db::exec(QStringLiteral("UPDATE cadprod SET quota = IFNULL(quota, 0) + ? WHERE codprod = ?"), {delta, codprod},
                 db);
    t.commit();
    return true;
}

qint64 Lanca(const Movimento &m, QSqlDatabase db)
{
    Db::Transaction t(db);
    const bool moveu = MoveSaldo(m.codprod, m.contador, sentido(m.tipo) * m.qt, m.semNegativo, db);
    const QString codUsuario = m.codUsuario.isEmpty() ? Session::CodUsuario : m.codUsuario;
    const QString usuario = m.usuario.isEmpty() ? Session::NomeUsuario : m.usuario;
    const QSqlQuery q = Db::exec(
        QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped, coditem, codcli, numnota, codfornec,"
                       " numtransent, numinvent, codusur, usuario, dtmov, hora, contador)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?, ?)"),
        {m.codprod, m.qt, codigo(m.tipo), ouVazio(m.numped), ouVazio(m.coditem), ouVazio(m.codcli),
         ouVazio(m.numnota), ouVazio(m.codfornec), ouVazio(m.numtransent), ouVazio(m.numinvent),
         codUsuario.isEmpty() ? QVariant() : QVariant(codUsuario.toInt()), usuario,
         Clock::time().toString(QStringLiteral("HH:mm:ss")), letra(moveu ? m.contador : Contador::Nenhum)},
        db);
    const qint64 codextrato = q.lastInsertId().toLongLong();
    t.commit();
    return codextrato;
}

int LancaFaturamento(const QList<qint64> &numpeds, const QString &codUsuario, const QString &usuario, QSqlDatabase db)
{
    if (numpeds.isEmpty())
        return 0;
    QStringList marcas;
    QVariantList pedidos;
    for (qint64 n : numpeds) {
        marcas << QStringLiteral("?");
        pedidos << n;
    }
    const QString linhas = QStringLiteral("i.numped IN (%1) AND NOT EXISTS (SELECT 1 FROM extratoitens p"
                                          " WHERE p.coditem = i.coditem AND p.tipo = 'PN')")
                               .arg(marcas.join(QLatin1Char(',')));
    Db::Transaction t(db);
    Db::exec(QStringLiteral("UPDATE cadprod c JOIN (SELECT i.codprod, SUM(i.qt) AS qt FROM pedidoitens i WHERE %1"
                            " GROUP BY i.codprod) s ON s.codprod = c.codprod"
                            " SET c.qtestoque = IFNULL(c.qtestoque, 0) - s.qt WHERE c.revenda = 'S'")
                 .arg(linhas),
             pedidos, db);
    QVariantList valores{codUsuario.isEmpty() ? QVariant() : QVariant(codUsuario.toInt()), usuario,
                         Clock::time().toString(QStringLiteral("HH:mm:ss"))};
    valores << pedidos;
    const QSqlQuery q = Db::exec(
        QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped, coditem, codcli, codusur, usuario, dtmov,"
                       " hora, contador) SELECT i.codprod, i.qt, 'SP', i.numped, i.coditem, i.codcli, ?, ?, CURRENT_DATE,"
                       " ?, IF(c.revenda = 'S', 'E', 'N') FROM pedidoitens i LEFT JOIN cadprod c ON c.codprod = i.codprod"
                       " WHERE %1")
            .arg(linhas),
        valores, db);
    const int escritas = q.numRowsAffected();
    t.commit();
    return escritas;
}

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
    }
    QString filtro = coluna + QStringLiteral(" = ?");
    QVariantList valores{chave};
    if (tipo) {
        filtro += QStringLiteral(" AND tipo = ?");
        valores << codigo(*tipo);
    }
    // What each row moved, per product: rows without the column were written
    // by the order screens, which move the physical counter.
    const QString movido = QStringLiteral("qt * CASE WHEN tipo IN ('EM', 'EI', 'SI') THEN 1 ELSE -1 END");
    Db::Transaction t(db);
    Db::exec(QStringLiteral("UPDATE cadprod c JOIN (SELECT codprod,"
                            " SUM(CASE WHEN IFNULL(contador, 'E') IN ('E', 'A') THEN %1 ELSE 0 END) AS fisico,"
                            " SUM(CASE WHEN contador IN ('Q', 'A') THEN %1 ELSE 0 END) AS fiscal"
                            " FROM extratoitens WHERE %2 GROUP BY codprod) e ON e.codprod = c.codprod"
                            " SET c.qtestoque = IF(e.fisico = 0, c.qtestoque, IFNULL(c.qtestoque, 0) - e.fisico),"
                            " c.quota = IF(e.fiscal = 0, c.quota, IFNULL(c.quota, 0) - e.fiscal)")
                 .arg(movido, filtro),
             valores, db);
    const QSqlQuery q = Db::exec(QStringLiteral("DELETE FROM extratoitens WHERE ") + filtro, valores, db);
    const int removidas = q.numRowsAffected();
    t.commit();
    return removidas;
}

} // namespace Extrato
