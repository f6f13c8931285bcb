/*
 * Reads the material cost of a product from its bill of materials and stores the purchase cost of
 * a raw material. The reading picks its statement by generation and, in the current one, by
 * whether the product is itself unfinished; each row then goes through one helper that works out
 * the line's costs, and the totals are summed from those lines. The writing is a single update
 * that takes its figures already computed.
 */
#include "materialdoproduto.h"

#include "planilhacusto.h"

#include "platform/db.h"

namespace {
// Code, description, quantity, unit and cost as the first five columns.
LinhaMaterial linhaDe(const QSqlRecord &r, double custoReal)
{
    // Columns are read by position, so the SELECTs below must keep this order. With cost 12,
    // quantity 3 and `custoReal` 2, the line costs 36, its acquisition value is 10 a unit and 30
    // in total.
    LinhaMaterial l;
    l.codigo = r.value(0).toInt();
    l.descricao = r.value(1).toString();
    l.qt = r.value(2).toDouble();
    l.unidade = r.value(3).toString();
    l.pcusto = r.value(4).toDouble();
    l.vlcusto = l.pcusto * l.qt;
    l.vlcustoreal = l.pcusto - custoReal;
    l.vlcustorealTOT = l.vlcustoreal * l.qt;
    return l;
}
} // namespace

MaterialDoProduto LeMaterialDoProduto(Geracao g, int codprod)
{
    MaterialDoProduto m;
    m.geracao = g;
    if (g == Geracao::Primeira) {
        // One line a path final -> unfinished -> raw material.
        const auto rows = Db::rows(
            QStringLiteral("SELECT mp.codmateria, mp.descricao, cm.qt * ci.qt, mp.unidade,"
                           " IFNULL(mp.pcusto, 0), IFNULL(mp.vlmargem, 0)"
                           " FROM cadmaterial AS cm"
                           " JOIN cadprodinacabado AS pin ON pin.codprodi = cm.codprodi"
                           " JOIN cadmaterialprodi AS ci ON ci.codprodi = pin.codprodi"
                           " JOIN cadmateriaprima AS mp ON mp.codmateria = ci.codmateriaprima"
                           " WHERE cm.codprod = ? ORDER BY mp.descricao, cm.codmaterial, ci.codmaterialprodi"),
            {codprod});
        for (const QSqlRecord &r : rows) {
            // What lies above the purchase price is the margin.
            const LinhaMaterial l = linhaDe(r, r.value(5).toDouble());
            m.vlcusto += l.vlcusto;
            m.vlcustoreal += l.vlcustorealTOT;
            m.linhas << l;
        }
        // The competitor and accounting totals stay 0 here, as only the current generation's
        // statement reads them.
        return m;
    }

    const QString tipo =
        Db::scalar(QStringLiteral("SELECT materiaprima FROM cadprod WHERE codprod = ?"), {codprod}).toString();
    // The two statements differ only in the names below, fixed in code.
    const bool inacabado = tipo == QLatin1String("I");
    const QString sql =
        inacabado ? QStringLiteral("SELECT c.codprod, c.descricao, m.qt, c.und, IFNULL(c.pcusto, 0),"
                                   " IFNULL(c.PCustoCont, 0), IFNULL(c.custocont, 0)"
                                   " FROM cadmaterialprodi AS m JOIN cadprod AS c ON c.codprod = m.codmateriaprima"
                                   " AND c.materiaprima = ? WHERE m.codprodi = ? ORDER BY c.descricao, m.codmaterialprodi")
                  : QStringLiteral("SELECT c.codprod, c.descricao, m.qt, c.und, IFNULL(c.pcusto, 0),"
                                   " IFNULL(c.PCustoCont, 0), IFNULL(c.custocont, 0)"
                                   " FROM cadmaterial AS m JOIN cadprod AS c ON c.codprod = m.codprodi"
                                   " AND c.materiaprima = ? WHERE m.codprod = ? ORDER BY c.descricao, m.codmaterial");
    // The join keeps only components of this type: 'S' under an unfinished product, 'I' under any
    // other. It is bound first because its placeholder stands in the JOIN, ahead of the WHERE.
    const QString tipoComponente = inacabado ? QStringLiteral("S") : QStringLiteral("I");
    for (const QSqlRecord &r : Db::rows(sql, {tipoComponente, codprod})) {
        // With 0 taken off, the acquisition value equals the cost, so both totals come out the
        // same in this generation.
        const LinhaMaterial l = linhaDe(r, 0);
        m.vlcusto += l.vlcusto;
        m.vlcustoreal += l.vlcustorealTOT;
        m.vlConcorrente += r.value(5).toDouble() * l.qt;
        m.VlCustoContabil += r.value(6).toDouble() * l.qt;
        m.linhas << l;
    }
    return m;
}

// Nothing is calculated here: the `vl...` values and `pcusto` are stored as they come in `c`, so
// they must be worked out beforehand.
void GravaCustoMateriaPrima(int codmateria, const CustoMateriaPrima &c)
{
    const QSqlQuery q = Db::exec(
        QStringLiteral("UPDATE cadmateriaprima SET prcompra = ?, percipi = ?, perc_icms_antec = ?, percfrete = ?,"
                       " percmargem = ?, vlipi = ?, vl_icms_antec = ?, vlfrete = ?, vlmargem = ?, pcusto = ?"
                       " WHERE codmateria = ?"),
        {c.prcompra, c.percipi, c.perc_icms_antec, c.percfrete, c.percmargem, c.vlipi, c.vl_icms_antec, c.vlfrete,
         c.vlmargem, c.pcusto, codmateria});
    // An update that leaves the values as they were can report no affected row, so the row is
    // looked up before the write is refused.
    if (q.numRowsAffected() < 1
        && !Db::first(QStringLiteral("SELECT 1 FROM cadmateriaprima WHERE codmateria = ?"), {codmateria}))
        throw RecusaProducao(QStringLiteral("Matéria-prima %1 não encontrada.").arg(codmateria));
}
