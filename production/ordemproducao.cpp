#include "ordemproducao.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "shell/session.h"
#include "stock/extrato.h"

#include <QSet>
#include <QSqlQuery>

const QString kMotivoProducaoComum = QStringLiteral("PRODUÇÃO COMUM DE PRODUTO INACABADO");
const QString kSemInacabado = QStringLiteral("Para esse lote não há produtos inacabado cadastrada nos produtos.");
const QString kSemMateria = QStringLiteral("Para esse lote não há matéria prima cadastrada nos produtos.");
const QString kSemItensFinaliza = QStringLiteral("Não existem itens a serem atualizados");

namespace {

QString hora() { return Clock::time().toString(QStringLiteral("HH:mm:ss")); }

// The unfinished and raw-material items of each generation: table, key and
// stock column. Only these fixed names are ever pasted into a statement.
struct Itens
{
    const char *inacabado, *chaveInacabado, *estoqueInacabado, *filtroInacabado;
    const char *materia, *chaveMateria, *filtroMateria;
};

Itens itensDe(Geracao g)
{
    if (g == Geracao::Atual)
        return {"cadprod", "codprod", "qtestoque", " AND u.materiaprima = 'I'", "cadprod", "codprod",
                " AND mp.materiaprima = 'S'"};
    return {"cadprodinacabado", "codprodi", "qt", "", "cadmateriaprima", "codmateria", ""};
}

} // namespace

namespace ExtratoMP {

QString codigo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::RA: return QStringLiteral("RA");
    case Tipo::MA: return QStringLiteral("MA");
    case Tipo::PR: break;
    }
    return QStringLiteral("PR");
}

qint64 Lanca(const Movimento &m)
{
    if (Extrato::Milesimos(m.qtde) == 0)
        throw RecusaProducao(QStringLiteral("Não está informada uma quantidade diferente de zero."));
    Db::Transaction t;
    if (m.geracao == Geracao::Primeira) {
        const QSqlQuery q = Db::exec(QStringLiteral("UPDATE cadmateriaprima SET qt = IFNULL(qt, 0) + ? WHERE codmateria = ?"),
                                     {m.qtde, m.codmateria});
        if (q.numRowsAffected() < 1
            && !Db::first(QStringLiteral("SELECT 1 FROM cadmateriaprima WHERE codmateria = ?"), {m.codmateria}))
            throw RecusaProducao(QStringLiteral("A matéria-prima %1 não foi encontrada.").arg(m.codmateria));
    } else {
        try {
            Extrato::MoveSaldo(m.codmateria, Extrato::Contador::Ambos, m.qtde);
        } catch (const Extrato::Recusa &) {
            throw RecusaProducao(QStringLiteral("A matéria-prima %1 não foi encontrada.").arg(m.codmateria));
        }
    }
    const qint64 chave =
        Db::exec(QStringLiteral("INSERT INTO extratomp (codmateria, qtde, tipomov, lote, codusur, usuario, motivo, dtmov, hrmov)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?)"),
                 {m.codmateria, m.qtde, codigo(m.tipo), m.lote, Session::CodUsuario.toInt(), Session::NomeUsuario,
                  m.motivo, hora()})
            .lastInsertId()
            .toLongLong();
    t.commit();
    return chave;
}

} // namespace ExtratoMP

ExplosaoCarga ExplodeCarga(const QList<LinhaVendida> &vendas, const QList<LinhaFinal> &finais,
                           const QList<LinhaInacabado> &inacabados, const QMap<int, double> *estoqueInacabado)
{
    QMap<int, double> vendido;
    for (const LinhaVendida &v : vendas)
        vendido[v.codprod] += v.qt;

    ExplosaoCarga r;
    QMap<int, double> precisaInacabado;
    QSet<int> comEstrutura;
    QList<LinhaFinal> ordenadas = finais;
    std::sort(ordenadas.begin(), ordenadas.end(), [](const LinhaFinal &a, const LinhaFinal &b) { return a.chave < b.chave; });
    for (const LinhaFinal &f : ordenadas) {
        const auto it = vendido.constFind(f.codprod);
        if (it == vendido.constEnd())
            continue;
        comEstrutura.insert(f.codprod);
        const double qt = it.value() * f.qt;
        r.inacabados << NecessidadeInacabado{f.chave, f.codprodi, qt};
        precisaInacabado[f.codprodi] += qt;
    }
    for (auto it = vendido.constBegin(); it != vendido.constEnd(); ++it)
        if (!comEstrutura.contains(it.key()))
            r.semEstrutura << it.key();

    if (estoqueInacabado)
        for (auto it = precisaInacabado.begin(); it != precisaInacabado.end(); ++it)
            it.value() = std::max(0.0, it.value() - estoqueInacabado->value(it.key(), 0.0));

    QMultiHash<int, LinhaInacabado> porInacabado;
    for (const LinhaInacabado &l : inacabados)
        porInacabado.insert(l.codprodi, l);
    for (auto it = precisaInacabado.constBegin(); it != precisaInacabado.constEnd(); ++it) {
        const auto linhas = porInacabado.values(it.key());
        for (const LinhaInacabado &l : linhas)
            r.materias[l.codmateria] += it.value() * l.qt;
    }
    return r;
}

namespace {

// The ordered goods of a load: lines of the orders the load groups, resale
// products only, summed per product.
const char *kVendasDoLote = "SELECT pi.codprod, SUM(pi.qt) FROM pedidoitens AS pi"
                            " JOIN pedido AS p ON p.numped = pi.numped"
                            " JOIN cadprod AS c ON c.codprod = pi.codprod AND c.revenda = 'S'"
                            " WHERE p.lote = ? GROUP BY pi.codprod";

} // namespace

ExplosaoCarga ExplosaoDoLote(Geracao g, int codlote, bool aproveitaEstoque)
{
    const Itens it = itensDe(g);
    QList<LinhaVendida> vendas;
    for (const QSqlRecord &r : Db::rows(QLatin1String(kVendasDoLote), {codlote}))
        vendas << LinhaVendida{r.value(0).toInt(), r.value(1).toDouble()};

    const QString produtos = QStringLiteral("(SELECT DISTINCT pi.codprod FROM pedidoitens AS pi"
                                            " JOIN pedido AS p ON p.numped = pi.numped WHERE p.lote = ?)");
    QList<LinhaFinal> finais;
    QMap<int, double> estoque;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT cm.codmaterial, cm.codprod, cm.codprodi, cm.qt, IFNULL(u.%1, 0)"
                                 " FROM cadmaterial AS cm JOIN %2 AS u ON u.%3 = cm.codprodi%4"
                                 " WHERE cm.codprod IN %5")
                      .arg(QLatin1String(it.estoqueInacabado), QLatin1String(it.inacabado),
                           QLatin1String(it.chaveInacabado), QLatin1String(it.filtroInacabado), produtos),
                  {codlote})) {
        finais << LinhaFinal{r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toDouble()};
        estoque.insert(r.value(2).toInt(), r.value(4).toDouble());
    }
    QList<LinhaInacabado> inacabados;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT ci.codprodi, ci.codmateriaprima, ci.qt FROM cadmaterialprodi AS ci"
                                 " JOIN %1 AS mp ON mp.%2 = ci.codmateriaprima%3"
                                 " WHERE ci.codprodi IN (SELECT cm.codprodi FROM cadmaterial AS cm WHERE cm.codprod IN %4)")
                      .arg(QLatin1String(it.materia), QLatin1String(it.chaveMateria), QLatin1String(it.filtroMateria),
                           produtos),
                  {codlote}))
        inacabados << LinhaInacabado{r.value(0).toInt(), r.value(1).toInt(), r.value(2).toDouble()};
    return ExplodeCarga(vendas, finais, inacabados, aproveitaEstoque ? &estoque : nullptr);
}

namespace {

QString nomesDosProdutos(const QList<int> &codigos)
{
    QStringList nomes;
    for (int c : codigos) {
        const QVariant d = Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE codprod = ?"), {c});
        nomes << QStringLiteral("%1 - %2").arg(c).arg(d.toString());
    }
    return nomes.join(QStringLiteral(", "));
}

} // namespace

int GeraOS(Geracao g, int codlote, bool aproveitaEstoque)
{
    Db::Transaction t;
    const auto lote = Db::first(QStringLiteral("SELECT IFNULL(codos, 0), dtconclusao FROM cadlote WHERE codlote = ? FOR UPDATE"),
                                {codlote});
    if (!lote)
        throw RecusaProducao(QStringLiteral("Não há lote selecionado."));
    if (!lote->value(1).isNull())
        throw RecusaProducao(QStringLiteral("Esse lote já está encerrado, portanto, não se pode mais alterar nada nele."));
    if (lote->value(0).toInt() != 0)
        throw RecusaProducao(QStringLiteral("Esse lote já tem uma \"OS\" gerada."));

    const ExplosaoCarga e = ExplosaoDoLote(g, codlote, aproveitaEstoque);
    if (e.inacabados.isEmpty()) {
        QString msg = kSemInacabado;
        if (!e.semEstrutura.isEmpty())
            msg += QStringLiteral("\nProdutos sem estrutura: ") + nomesDosProdutos(e.semEstrutura);
        throw RecusaProducao(msg);
    }
    if (e.materias.isEmpty())
        throw RecusaProducao(kSemMateria);

    const auto pedidos = Db::first(QStringLiteral("SELECT COUNT(*), IFNULL(SUM(vlliquido), 0) FROM pedido WHERE lote = ?"),
                                   {codlote});
    const int codos =
        Db::exec(QStringLiteral("INSERT INTO cados (lote, data, hora, qtpedidos, vlliquido, codusur, usuario, status)"
                                " VALUES (?, CURRENT_DATE, ?, ?, ?, ?, ?, 'A')"),
                 {codlote, hora(), pedidos->value(0).toInt(), pedidos->value(1).toDouble(), Session::CodUsuario.toInt(),
                  Session::NomeUsuario})
            .lastInsertId()
            .toInt();
    for (const NecessidadeInacabado &n : e.inacabados)
        Db::exec(QStringLiteral("INSERT INTO itensosinacabado (codos, codprodi, qt) VALUES (?, ?, ?)"),
                 {codos, n.codprodi, n.qt});
    Db::exec(QStringLiteral("UPDATE cadlote SET codos = ? WHERE codlote = ?"), {codos, codlote});
    for (auto it = e.materias.constBegin(); it != e.materias.constEnd(); ++it)
        Db::exec(QStringLiteral("INSERT INTO itensos (codos, codmateriaprima, qt) VALUES (?, ?, ?)"),
                 {codos, it.key(), it.value()});
    t.commit();
    return codos;
}

int IniciaOS(Geracao g, int codos)
{
    Db::Transaction t;
    const auto os = Db::first(QStringLiteral("SELECT lote, status FROM cados WHERE codos = ? FOR UPDATE"), {codos});
    if (!os)
        throw RecusaProducao(QStringLiteral("Não existe OS selecionada."));
    if (os->value(1).toString() != QLatin1String("A"))
        throw RecusaProducao(QStringLiteral("Esta \"OS\" já foi iniciada."));
    const int lote = os->value(0).toInt();
    int escritos = 0;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codmateriaprima, SUM(qt) FROM itensos WHERE codos = ?"
                                                       " GROUP BY codmateriaprima ORDER BY codmateriaprima"),
                                        {codos})) {
        if (Extrato::Milesimos(r.value(1).toDouble()) == 0)
            continue;
        ExtratoMP::Movimento m;
        m.geracao = g;
        m.codmateria = r.value(0).toInt();
        m.qtde = -r.value(1).toDouble();
        m.tipo = ExtratoMP::Tipo::PR;
        m.lote = lote;
        m.motivo = kMotivoProducaoComum;
        ExtratoMP::Lanca(m);
        ++escritos;
    }
    Db::exec(QStringLiteral("UPDATE cados SET status = 'P', codusurinicio = ?, usuarioinicio = ?, dtinicio = CURRENT_DATE,"
                            " horainicio = ? WHERE codos = ? AND status = 'A'"),
             {Session::CodUsuario.toInt(), Session::NomeUsuario, hora(), codos});
    t.commit();
    return escritos;
}

int FinalizaOS(int codos)
{
    Db::Transaction t;
    const auto os = Db::first(QStringLiteral("SELECT lote, status FROM cados WHERE codos = ? FOR UPDATE"), {codos});
    if (!os)
        throw RecusaProducao(QStringLiteral("Não há \"OS\" selecionada."));
    if (os->value(1).toString() != QLatin1String("P"))
        throw RecusaProducao(QStringLiteral("Esta \"OS\" não está iniciada."));
    const auto linhas = Db::rows(QStringLiteral("SELECT pi.codprod, SUM(pi.qt) FROM pedidoitens AS pi"
                                                " JOIN pedido AS p ON p.numped = pi.numped"
                                                " WHERE p.lote = ? GROUP BY pi.codprod ORDER BY pi.codprod"),
                                 {os->value(0).toInt()});
    if (linhas.isEmpty())
        throw RecusaProducao(kSemItensFinaliza);
    for (const QSqlRecord &r : linhas) {
        const int codprod = r.value(0).toInt();
        const double qt = r.value(1).toDouble();
        Extrato::MoveSaldo(codprod, Extrato::Contador::Ambos, qt);
        Db::exec(QStringLiteral("INSERT INTO movitens (dtmov, hrmov, codprod, qt, tipo, codos, codusur, usuario)"
                                " VALUES (CURRENT_DATE, ?, ?, ?, 'OS', ?, ?, ?)"),
                 {hora(), codprod, qt, codos, Session::CodUsuario.toInt(), Session::NomeUsuario});
    }
    Db::exec(QStringLiteral("UPDATE cados SET status = 'F', horafim = ?, dtfim = CURRENT_DATE, codusuariofim = ?,"
                            " usuariofim = ? WHERE codos = ?"),
             {hora(), Session::CodUsuario.toInt(), Session::NomeUsuario, codos});
    t.commit();
    return linhas.size();
}
