#include "recalculo.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textointeiro.h"
#include "shell/session.h"
#include "stock/extrato.h"

namespace Recalculo {

namespace {

void passo(const Progresso &progresso, int n, int total)
{
    if (progresso)
        progresso(n, total);
}

// The documents of the current year only, on the document's date column.
QString doAno(bool soAnoAtual, const QString &coluna)
{
    return soAnoAtual ? QStringLiteral(" AND YEAR(") + coluna + QStringLiteral(") = YEAR(CURRENT_DATE)") : QString();
}

// Fills a temporary table of per-product sums: one pass over each source
// instead of one per product.
void somas(const QString &tabela, const QString &select, const QVariantList &valores, QSqlDatabase db)
{
    const QString t = Db::checkedName(tabela);
    Db::exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(t), {}, db);
    Db::exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (codprod INT NOT NULL PRIMARY KEY, qt DOUBLE NOT NULL)"
                            " ENGINE=MEMORY")
                 .arg(t),
             {}, db);
    Db::exec(QStringLiteral("INSERT INTO %1 (codprod, qt) SELECT codprod, IFNULL(qt, 0) FROM (%2) s"
                            " WHERE codprod IS NOT NULL")
                 .arg(t, select),
             valores, db);
}

void descarta(const QStringList &tabelas, QSqlDatabase db)
{
    for (const QString &t : tabelas)
        Db::exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(Db::checkedName(t)), {}, db);
}

} // namespace

QString mensagemDataFutura()
{
    return QStringLiteral("A data do inventário não pode ser posterior à data de hoje.");
}

namespace {

// The entry notes whose posting moved `contador`.
QString SqlNotasQueMovem(Extrato::Contador contador)
{
    // The kinds whose posting moves the counter, as contadorDaNota says.
    const QString tipos = contador == Extrato::Contador::Fiscal ? QStringLiteral("('A', 'AB')")
                                                                : QStringLiteral("('B', 'AB')");
    QString sql = QStringLiteral(" n.dtatualizacao IS NOT NULL AND UPPER(TRIM(n.tipo)) IN ") + tipos;
    // A negotiated sale coming back raises the physical stock only.
    if (contador == Extrato::Contador::Fiscal)
        sql += QStringLiteral(" AND IFNULL(n.NumTransSaidaNfNegociar, 0) = 0");
    return sql;
}

// The order lines whose stock was taken, each counted once.
QString SqlLinhasQueBaixaram()
{
    return QStringLiteral(
        // taken at the line, at a quote's conversion or by billing: the row naming the line says where
        " (IFNULL(p.status, '') <> 'O' AND EXISTS (SELECT 1 FROM extratoitens e"
        "   WHERE e.coditem = i.coditem AND e.tipo IN ('PN', 'SP')))"
        // a total return to a supplier: one 'SD' row per line of its staging order
        " OR EXISTS (SELECT 1 FROM extratoitens e WHERE e.numped = i.numped AND e.tipo = 'SD')"
        // a finished employee purchase: its voucher names it
        " OR EXISTS (SELECT 1 FROM vale v WHERE v.numped = i.numped)"
        // a note to negotiate (or of consolidation): its 'NG' row names the line
        " OR EXISTS (SELECT 1 FROM extratoitens e WHERE e.coditem = i.coditem AND e.tipo = 'NG')");
}

// Per product, what the production rows of the ledger moved on a counter
// ('E' physical, 'Q' fiscal): goods made in, raw material and unfinished
// goods used out, each row as booked.
QString SqlProducaoNoRazao(Extrato::Producao tipos, Extrato::Contador contador, const QString &filtro = QString())
{
    const QString contadores = contador == Extrato::Contador::Fiscal ? QStringLiteral("('Q', 'A')")
                                                                      : QStringLiteral("('E', 'A')");
    return QStringLiteral("SELECT e.codprod, SUM(e.qt * %1) AS qt FROM extratoitens e WHERE e.tipo IN (%2)"
                          " AND e.contador IN %3")
               .arg(Extrato::SqlSentido(QStringLiteral("e")), Extrato::SqlTiposProducao(tipos), contadores)
           + filtro + QStringLiteral(" GROUP BY e.codprod");
}

// The lines of the production sheets posted to stock (an open sheet has
// moved nothing yet).
const char *kFichasPostadas = " AND pr.postado = 'S'";

} // namespace

void Fisico(QSqlDatabase db, const Progresso &progresso)
{
    const int total = 7;
    Db::Transaction t(db);
    passo(progresso, 1, total);
    somas(QStringLiteral("tmp_rec_entradas"),
          QStringLiteral("SELECT i.codprod, SUM(i.qtent) AS qt FROM nfentradas n"
                         " JOIN nfentradasitens i ON i.numtransent = n.numtransent WHERE")
              + SqlNotasQueMovem(Extrato::Contador::Fisico) + QStringLiteral(" GROUP BY i.codprod"),
          {}, db);
    passo(progresso, 2, total);
    somas(QStringLiteral("tmp_rec_vendas"),
          QStringLiteral("SELECT i.codprod, SUM(i.qt) AS qt FROM pedidoitens i JOIN pedido p ON p.numped = i.numped"
                         " WHERE")
              + SqlLinhasQueBaixaram() + QStringLiteral(" GROUP BY i.codprod"),
          {}, db);
    passo(progresso, 3, total);
    // Used goods taken back when billing applied their exchange.
    somas(QStringLiteral("tmp_rec_usados"),
          QStringLiteral("SELECT u.CodProd AS codprod, SUM(u.Qt) AS qt FROM pedidousadoitens u"
                         " JOIN pedidotroca t ON t.NumPedUsado = u.NumPedUsado"
                         " WHERE t.dtprocessamento IS NOT NULL GROUP BY u.CodProd"),
          {}, db);
    passo(progresso, 4, total);
    // Every line of an applied count adds its difference to the stock it
    // found, as the application booked it.
    somas(QStringLiteral("tmp_rec_contagens"),
          QStringLiteral("SELECT i.codprod, SUM(IFNULL(i.qt, 0) - IFNULL(i.qtantestoque, 0)) AS qt FROM itensinventario i"
                         " JOIN cadinventario c ON c.codinvent = i.codinvent"
                         " WHERE c.atualizado = 'S' GROUP BY i.codprod"),
          {}, db);
    passo(progresso, 5, total);
    // Warehouse withdrawals, stored negative.
    somas(QStringLiteral("tmp_rec_retiradas"),
          QStringLiteral("SELECT codmateria AS codprod, SUM(qtde) AS qt FROM extratomp"
                         " WHERE tipomov IN ('RA', 'MA') GROUP BY codmateria"),
          {}, db);
    passo(progresso, 6, total);
    // Production orders and sheets, as their rows moved the physical stock
    // (a sheet posted without stock moves only the fiscal one).
    somas(QStringLiteral("tmp_rec_producao"),
          SqlProducaoNoRazao(Extrato::Producao::Todas, Extrato::Contador::Fisico), {}, db);
    passo(progresso, 7, total);
    // Only goods for resale carry stock; the others never move.
    Db::exec(QStringLiteral("UPDATE cadprod p LEFT JOIN tmp_rec_entradas e ON e.codprod = p.codprod"
                            " LEFT JOIN tmp_rec_vendas v ON v.codprod = p.codprod"
                            " LEFT JOIN tmp_rec_usados u ON u.codprod = p.codprod"
                            " LEFT JOIN tmp_rec_contagens c ON c.codprod = p.codprod"
                            " LEFT JOIN tmp_rec_retiradas r ON r.codprod = p.codprod"
                            " LEFT JOIN tmp_rec_producao pr ON pr.codprod = p.codprod"
                            " SET p.qtestoque = IF(p.revenda = 'S', IFNULL(e.qt, 0) - IFNULL(v.qt, 0) + IFNULL(u.qt, 0)"
                            " + IFNULL(c.qt, 0) + IFNULL(r.qt, 0) + IFNULL(pr.qt, 0), 0)"),
             {}, db);
    t.commit();
    descarta({QStringLiteral("tmp_rec_entradas"), QStringLiteral("tmp_rec_vendas"), QStringLiteral("tmp_rec_usados"),
              QStringLiteral("tmp_rec_contagens"), QStringLiteral("tmp_rec_retiradas"), QStringLiteral("tmp_rec_producao")},
             db);
}

void Fiscal(QSqlDatabase db, const Progresso &progresso)
{
    const int total = 6;
    Db::Transaction t(db);
    passo(progresso, 1, total);
    const QString contagemDoAnoPassado = QStringLiteral(" WHERE YEAR(c.dtinvent) = YEAR(CURRENT_DATE) - 1 AND c.atualizado = 'S'");
    const bool anoAtual = Db::first(QStringLiteral("SELECT c.codinvent FROM inventario c") + contagemDoAnoPassado
                                        + QStringLiteral(" LIMIT 1"),
                                    {}, db)
                              .has_value();
    somas(QStringLiteral("tmp_rec_inicial"),
          QStringLiteral("SELECT i.codprod, SUM(i.qt) AS qt FROM inventarioitens i JOIN inventario c ON c.codinvent = i.codinvent")
              + contagemDoAnoPassado + QStringLiteral(" GROUP BY i.codprod"),
          {}, db);
    passo(progresso, 2, total);
    somas(QStringLiteral("tmp_rec_entradas"),
          QStringLiteral("SELECT i.codprod, SUM(i.qtent) AS qt FROM nfentradas n"
                         " JOIN nfentradasitens i ON i.numtransent = n.numtransent WHERE")
              + SqlNotasQueMovem(Extrato::Contador::Fiscal) + doAno(anoAtual, QStringLiteral("n.dtentrada")) + QStringLiteral(" GROUP BY i.codprod"),
          {}, db);
    passo(progresso, 3, total);
    somas(QStringLiteral("tmp_rec_saidas"),
          QStringLiteral("SELECT i.codprod, SUM(i.qtsaida) AS qt FROM nfsaidas n"
                         " JOIN nfsaidasitens i ON i.numtranssaida = n.numtranssaida"
                         " WHERE n.tipo LIKE '%A%' AND n.EntSai = 'SAIDA' AND n.dtcancel IS NULL AND n.Finalidade = 'N'")
              + doAno(anoAtual, QStringLiteral("n.dtemissao")) + QStringLiteral(" GROUP BY i.codprod"),
          {}, db);
    passo(progresso, 4, total);
    // Produced (positive) and consumed (negative) together on the posted
    // sheets.
    somas(QStringLiteral("tmp_rec_producao"),
          QStringLiteral("SELECT i.codprod, SUM(i.qt) AS qt FROM producao pr"
                         " JOIN producaoitens i ON i.codproducao = pr.codproducao WHERE i.qt <> 0")
              + QLatin1String(kFichasPostadas) + doAno(anoAtual, QStringLiteral("pr.dtproducao"))
              + QStringLiteral(" GROUP BY i.codprod"),
          {}, db);
    passo(progresso, 5, total);
    // Production orders keep no lines of their own: their ledger rows say
    // what the start and the finish moved.
    somas(QStringLiteral("tmp_rec_ordens"),
          SqlProducaoNoRazao(Extrato::Producao::Ordens, Extrato::Contador::Fiscal, doAno(anoAtual, QStringLiteral("e.dtmov"))),
          {}, db);
    passo(progresso, 6, total);
    Db::exec(QStringLiteral("UPDATE cadprod p LEFT JOIN tmp_rec_inicial c ON c.codprod = p.codprod"
                            " LEFT JOIN tmp_rec_entradas e ON e.codprod = p.codprod"
                            " LEFT JOIN tmp_rec_saidas s ON s.codprod = p.codprod"
                            " LEFT JOIN tmp_rec_producao r ON r.codprod = p.codprod"
                            " LEFT JOIN tmp_rec_ordens o ON o.codprod = p.codprod"
                            " SET p.quota = IFNULL(c.qt, 0) + IFNULL(e.qt, 0) - IFNULL(s.qt, 0) + IFNULL(r.qt, 0)"
                            " + IFNULL(o.qt, 0)"),
             {}, db);
    t.commit();
    descarta({QStringLiteral("tmp_rec_inicial"), QStringLiteral("tmp_rec_entradas"), QStringLiteral("tmp_rec_saidas"),
              QStringLiteral("tmp_rec_producao"), QStringLiteral("tmp_rec_ordens")},
             db);
}

void Posicao(const QDate &data, QSqlDatabase db, const Progresso &progresso)
{
    if (!data.isValid())
        throw Extrato::Recusa(QStringLiteral("Data inválida."));
    if (data > Clock::today())
        throw Extrato::Recusa(mensagemDataFutura());
    const int total = 5;
    Db::Transaction t(db);
    passo(progresso, 1, total);
    Db::exec(QStringLiteral("INSERT INTO estoque (codprod, dtestoque, codusur, usuario, hora, vlcusto, custocont)"
                            " SELECT p.codprod, ?, ?, ?, ?, p.pcusto, p.custocont FROM cadprod p"
                            " WHERE p.revenda <> 'N' AND NOT EXISTS"
                            " (SELECT 1 FROM estoque e WHERE e.dtestoque = ? AND e.codprod = p.codprod)"),
             {data, Session::CodUsuario, CortaInteiro(Session::NomeUsuario, 30), Clock::time().toString(QStringLiteral("HH:mm:ss")),
              data},
             db);
    // Documents up to the day; the notes and invoices whose supplier or
    // customer is registered, as the book always counted them.
    passo(progresso, 2, total);
    somas(QStringLiteral("tmp_pos_entradas"),
          QStringLiteral("SELECT i.codprod, SUM(i.qtent) AS qt FROM nfentradas n"
                         " JOIN nfentradasitens i ON i.numtransent = n.numtransent"
                         " JOIN cadfornec f ON f.codfornec = n.codfornec"
                         " WHERE")
              + SqlNotasQueMovem(Extrato::Contador::Fiscal) + QStringLiteral(" AND n.dtentrada <= ? GROUP BY i.codprod"),
          {data}, db);
    passo(progresso, 3, total);
    somas(QStringLiteral("tmp_pos_saidas"),
          QStringLiteral("SELECT i.codprod, SUM(i.qtsaida) AS qt FROM nfsaidas n"
                         " JOIN nfsaidasitens i ON i.numtranssaida = n.numtranssaida"
                         " JOIN cadcliente c ON c.codcli = n.codcli"
                         " WHERE n.tipo LIKE '%A%' AND n.EntSai = 'SAIDA' AND n.dtcancel IS NULL"
                         " AND n.dtemissao <= ? GROUP BY i.codprod"),
          {data}, db);
    passo(progresso, 4, total);
    somas(QStringLiteral("tmp_pos_producao"),
          QStringLiteral("SELECT i.codprod, SUM(i.qt) AS qt FROM producao pr"
                         " JOIN producaoitens i ON i.codproducao = pr.codproducao"
                         " WHERE i.qt <> 0")
              + QLatin1String(kFichasPostadas) + QStringLiteral(" AND pr.dtproducao <= ? GROUP BY i.codprod"),
          {data}, db);
    somas(QStringLiteral("tmp_pos_ordens"),
          SqlProducaoNoRazao(Extrato::Producao::Ordens, Extrato::Contador::Fiscal, QStringLiteral(" AND e.dtmov <= ?")),
          {data}, db);
    passo(progresso, 5, total);
    Db::exec(QStringLiteral("UPDATE estoque es JOIN cadprod p ON p.codprod = es.codprod AND p.revenda <> 'N'"
                            " LEFT JOIN tmp_pos_entradas e ON e.codprod = es.codprod"
                            " LEFT JOIN tmp_pos_saidas s ON s.codprod = es.codprod"
                            " LEFT JOIN tmp_pos_producao r ON r.codprod = es.codprod"
                            " LEFT JOIN tmp_pos_ordens o ON o.codprod = es.codprod"
                            " SET es.quota = IFNULL(e.qt, 0) - IFNULL(s.qt, 0) + IFNULL(r.qt, 0) + IFNULL(o.qt, 0)"
                            " WHERE es.dtestoque = ?"),
             {data}, db);
    t.commit();
    descarta({QStringLiteral("tmp_pos_entradas"), QStringLiteral("tmp_pos_saidas"), QStringLiteral("tmp_pos_producao"),
              QStringLiteral("tmp_pos_ordens")},
             db);
}

} // namespace Recalculo
