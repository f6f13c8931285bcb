/*
 * Edits the two-level bills of materials and computes what a quantity of final products consumes.
 * The generation picks the table and column names through TabelasDe; statements are assembled from
 * those fixed names, while codes and quantities travel as bound values. LeEstruturas loads both
 * bill levels into memory, Explode does the arithmetic on them without touching the database, and
 * ExplodeEstrutura chains the two for a single product. InsereComponente checks the quantity, then
 * both items and the pair inside one transaction, and reports a refusal as RecusaProducao.
 */
#include "estrutura.h"

#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/listachaves.h"
#include "platform/numbers.h"
#include "shell/session.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>

// Thrown from two places in InsereComponente: the check made before the insert and the
// duplicate-key error of the insert itself.
const QString kMateriaJaExiste = QStringLiteral("Esta matéria já existe no produto em questão.");

namespace {

// Where each generation keeps the items of each role. Every name here is
// fixed in code.
struct Fonte
{
    const char *tabela;
    const char *chave;
    const char *unidade;
    const char *tipo;   // `cadprod.materiaprima` of the role; null: a table of its own
};

// Final products sit in `cadprod` under kind 'N' in both generations, so this source needs no
// Geracao.
constexpr Fonte kFinal = {"cadprod", "codprod", "und", "N"};

// The pointers copied out of the local `t` point to string literals, so they stay valid after it
// is gone.
Fonte fonteInacabado(Geracao g)
{
    const TabelasGeracao t = TabelasDe(g);
    return {t.inacabado, t.chaveInacabado, t.undInacabado, t.tipoInacabado};
}

Fonte fonteMateria(Geracao g)
{
    const TabelasGeracao t = TabelasDe(g);
    return {t.materia, t.chaveMateria, t.undMateria, t.tipoMateria};
}

// The parent of the lower level is the same source as the component of the upper one; that shared
// unfinished product is what chains the two bills.
Fonte fontePai(Geracao g, Nivel n)
{
    return n == Nivel::ProdutoFinal ? kFinal : fonteInacabado(g);
}

Fonte fonteComponente(Geracao g, Nivel n)
{
    return n == Nivel::ProdutoFinal ? fonteInacabado(g) : fonteMateria(g);
}

// Column names of one bill table. They are kept apart from Fonte because the bill's column and the
// register's key can differ: `codmateriaprima` in the bill matches `codprod` or `codmateria` in
// the register.
struct Tabela
{
    const char *tabela;
    const char *chave;
    const char *pai;
    const char *componente;
};

// Takes no generation because both write to the same two tables. `codprodi` is the component in
// the first and the parent in the second.
Tabela tabelaDoNivel(Nivel n)
{
    return n == Nivel::ProdutoFinal ? Tabela{"cadmaterial", "codmaterial", "codprod", "codprodi"}
                                    : Tabela{"cadmaterialprodi", "codmaterialprodi", "codprodi", "codmateriaprima"};
}

QString L(const char *s) { return QString::fromLatin1(s); }

// "x.codprod = ? AND x.materiaprima = ?" with its values, for the alias `a`.
QString condicaoItem(const Fonte &f, const QString &a, QVariantList &valores, const QVariant &codigo)
{
    // Values are appended in the order of the question marks, code first and kind second, so the
    // caller must place this text where its marks fall in that same order.
    QString sql = a + QLatin1Char('.') + L(f.chave) + QStringLiteral(" = ?");
    valores << codigo;
    // With a kind, a `cadprod` code of another role finds no row; without one, the table itself is
    // the role and neither condition nor value is added.
    if (f.tipo) {
        sql += QStringLiteral(" AND ") + a + QStringLiteral(".materiaprima = ?");
        valores << L(f.tipo);
    }
    return sql;
}

// The join condition of the alias `a` of a source (its kind, in the current generation).
QString tipoDaFonte(const Fonte &f, const QString &a, QVariantList &valores)
{
    // This text belongs to the JOIN, ahead of the WHERE, so its value has to enter `valores`
    // before those of the WHERE.
    if (!f.tipo)
        return {};
    valores << L(f.tipo);
    return QStringLiteral(" AND ") + a + QStringLiteral(".materiaprima = ?");
}

} // namespace

// The initialisers are positional and follow the field order of TabelasGeracao. Many of the fields
// share one type, so a swapped pair would still compile and send statements to the wrong column.
TabelasGeracao TabelasDe(Geracao g)
{
    if (g == Geracao::Atual)
        return {"cadprod", "codprod", "und", "qtestoque", "I", "cadprod", "codprod", "und", "S"};
    return {"cadprodinacabado", "codprodi", "unidade", "qt", nullptr, "cadmateriaprima", "codmateria", "unidade", nullptr};
}

Geracao GeracaoEmUso()
{
    // The comparison yields 1 for the session's company and 0 for others, so DESC puts it first.
    // With companies 1, 2 and 3 and session 3, row 3 wins; with session 9, no row matches and the
    // lowest code, 1, is taken.
    const QVariant v = Db::scalar(
        QStringLiteral("SELECT UsaMontagemNova FROM cadparametos ORDER BY codempresa = ? DESC, codempresa LIMIT 1"),
        {Session::CodEmpresa.toInt()});
    // A null value turns into an empty string here and so selects the first generation, as does
    // text other than S.
    return v.toString().trimmed().toUpper() == QLatin1String("S") ? Geracao::Atual : Geracao::Primeira;
}

// Serves both as a lookup and, with `item` null, as a plain existence check. `item` is left
// untouched when the function returns false.
bool ItemDoNivel(Geracao g, Nivel n, bool componente, int codigo, ItemEstrutura *item)
{
    const Fonte f = componente ? fonteComponente(g, n) : fontePai(g, n);
    QVariantList valores;
    const QString sql = QStringLiteral("SELECT %1, descricao, %2 FROM %3 AS i WHERE ")
                            .arg(Db::quoted(L(f.chave)), Db::quoted(L(f.unidade)), Db::quoted(L(f.tabela)))
                        + condicaoItem(f, QStringLiteral("i"), valores, codigo);
    const auto r = Db::first(sql, valores);
    if (!r)
        return false;
    if (item) {
        item->codigo = r->value(0).toInt();
        item->descricao = r->value(1).toString();
        item->unidade = r->value(2).toString();
    }
    return true;
}

// The inner join, together with the kind condition, leaves out lines whose component is not an
// item of the expected role in this generation, although both generations share the bill table.
QList<LinhaEstrutura> LinhasDaEstrutura(Geracao g, Nivel n, int pai)
{
    const Fonte c = fonteComponente(g, n);
    const Tabela t = tabelaDoNivel(n);
    QVariantList valores;
    QString sql = QStringLiteral("SELECT m.%1, c.%2, c.descricao, c.%3, m.qt FROM %4 AS m JOIN %5 AS c ON c.%2 = m.%6")
                      .arg(Db::quoted(L(t.chave)), Db::quoted(L(c.chave)), Db::quoted(L(c.unidade)),
                           Db::quoted(L(t.tabela)), Db::quoted(L(c.tabela)), Db::quoted(L(t.componente)));
    sql += tipoDaFonte(c, QStringLiteral("c"), valores);
    // The line key breaks ties between equal descriptions, so the order stays the same from one
    // read to the next. The parent's value follows the kind's, as the marks do.
    sql += QStringLiteral(" WHERE m.%1 = ? ORDER BY c.descricao, m.%2").arg(Db::quoted(L(t.pai)), Db::quoted(L(t.chave)));
    valores << pai;
    QList<LinhaEstrutura> linhas;
    for (const QSqlRecord &r : Db::rows(sql, valores)) {
        LinhaEstrutura l;
        l.chave = r.value(0).toInt();
        l.componente.codigo = r.value(1).toInt();
        l.componente.descricao = r.value(2).toString();
        l.componente.unidade = r.value(3).toString();
        l.qt = r.value(4).toDouble();
        linhas << l;
    }
    return linhas;
}

int InsereComponente(Geracao g, Nivel n, int pai, int componente, double qt)
{
    // isfinite is needed for NaN, which would pass the comparison because NaN <= 0 is false.
    if (!std::isfinite(qt) || qt <= 0)
        throw RecusaProducao(QStringLiteral("Quantidade de Matéria-Prima: informe uma quantidade maior que zero."));
    if (!ValorCabe(qt, 4))
        throw RecusaProducao(QStringLiteral("Quantidade de Matéria-Prima: quantidade grande demais."));
    const Tabela t = tabelaDoNivel(n);
    return Db::emTransacao([&] {
        if (!ItemDoNivel(g, n, false, pai))
            throw RecusaProducao(n == Nivel::ProdutoFinal ? QStringLiteral("Produto final %1 não encontrado.").arg(pai)
                                                          : QStringLiteral("Produto inacabado %1 não encontrado.").arg(pai));
        if (!ItemDoNivel(g, n, true, componente))
            throw RecusaProducao(n == Nivel::ProdutoFinal
                                     ? QStringLiteral("Produto inacabado %1 não encontrado.").arg(componente)
                                     : QStringLiteral("Matéria-prima %1 não encontrada.").arg(componente));
        // Catches the ordinary repeated pair before the insert; the handler below covers the one
        // that appears between this read and the insert.
        const bool existe = Db::first(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? FOR UPDATE")
                                          .arg(Db::quoted(L(t.tabela)), Db::quoted(L(t.pai)), Db::quoted(L(t.componente))),
                                      {pai, componente})
                                .has_value();
        if (existe)
            throw RecusaProducao(kMateriaJaExiste);
        int chave = 0;
        try {
            const QSqlQuery q = Db::exec(QStringLiteral("INSERT INTO %1 (%2, %3, qt) VALUES (?, ?, ?)")
                                             .arg(Db::quoted(L(t.tabela)), Db::quoted(L(t.pai)), Db::quoted(L(t.componente))),
                                         {pai, componente, qt});
            chave = q.lastInsertId().toInt();
        } catch (const Db::Error &e) {
            // Another workstation inserted the same pair meanwhile.
            if (e.isDuplicateKey())
                throw RecusaProducao(kMateriaJaExiste);
            // Other database errors go up unchanged, so that they are not mistaken for a repeated
            // pair.
            throw;
        }
        return chave;
    });
}

bool ExcluiComponente(Nivel n, int chave)
{
    const Tabela t = tabelaDoNivel(n);
    // Needs no generation or previous read: the line key alone identifies the row, and zero
    // affected rows means it no longer exists.
    const QSqlQuery q = Db::exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Db::quoted(L(t.tabela)), Db::quoted(L(t.chave))), {chave});
    return q.numRowsAffected() > 0;
}

namespace {

// Reads `sql` (its "%1" the list of keys) for every thousand keys.
QList<QSqlRecord> rowsPorChaves(const QString &sql, const QVariantList &antes, const QList<qint64> &chaves)
{
    QList<QSqlRecord> r;
    constexpr qsizetype kPorComando = 1000;
    // 2500 keys run as lists of 1000, 1000 and 500. No keys means no statement at all, which
    // avoids an empty IN list. Rows are joined batch after batch, so the result has no overall
    // order.
    for (qsizetype i = 0; i < chaves.size(); i += kPorComando) {
        const QList<qint64> parte = chaves.mid(i, kPorComando);
        // The values in `antes` are bound first, so their marks must come before the key list in
        // the statement.
        r += Db::rows(sql.arg(Db::placeholders(parte.size())), antes + Db::values(parte));
    }
    return r;
}

} // namespace

// Returns the first matching line. Description, unit and stock are the same on each line of the
// product, but `qt`, `chave` and `codprod` belong to that one line. The pointer goes into `finais`
// and is valid only while that list lives unchanged.
const LinhaFinal *Estruturas::inacabado(int codprodi) const
{
    for (const LinhaFinal &f : finais)
        if (f.codprodi == codprodi)
            return &f;
    return nullptr;
}

const LinhaInacabado *Estruturas::materia(int codmateria) const
{
    for (const LinhaInacabado &l : inacabados)
        if (l.codmateria == codmateria)
            return &l;
    return nullptr;
}

// Works in two reads: the first finds the lines of the final products and gathers their unfinished
// products, whose codes the second uses to fetch the raw materials.
Estruturas LeEstruturas(Geracao g, const QList<int> &produtosFinais)
{
    Estruturas e;
    QList<qint64> finais;
    // Duplicates are dropped because a code repeated in two batches would load its lines twice,
    // and Explode would then double the need.
    for (int c : produtosFinais)
        if (!finais.contains(c))
            finais << c;
    if (finais.isEmpty())
        return e;
    const Fonte u = fonteInacabado(g);
    const Fonte m = fonteMateria(g);
    const TabelasGeracao t = TabelasDe(g);
    QVariantList valores;
    QString sql = QStringLiteral("SELECT cm.codmaterial, cm.codprod, cm.codprodi, cm.qt, u.descricao, u.%1, IFNULL(u.%2, 0)"
                                 " FROM cadmaterial AS cm JOIN %3 AS u ON u.%4 = cm.codprodi")
                      .arg(Db::quoted(L(u.unidade)), Db::quoted(L(t.estoqueInacabado)), Db::quoted(L(u.tabela)),
                           Db::quoted(L(u.chave)));
    sql += tipoDaFonte(u, QStringLiteral("u"), valores);
    // Appended after arg() has run, so this "%1" survives for rowsPorChaves to fill with the key
    // list.
    sql += QStringLiteral(" WHERE cm.codprod IN (%1)");
    QList<qint64> inacabados;
    for (const QSqlRecord &r : rowsPorChaves(sql, valores, finais)) {
        LinhaFinal l;
        l.chave = r.value(0).toInt();
        l.codprod = r.value(1).toInt();
        l.codprodi = r.value(2).toInt();
        l.qt = r.value(3).toDouble();
        l.descricao = r.value(4).toString();
        l.unidade = r.value(5).toString();
        l.estoque = r.value(6).toDouble();
        e.finais << l;
        // An unfinished product used by several final products is listed once, so its raw-material
        // lines are not loaded, and later counted, twice.
        if (!inacabados.contains(l.codprodi))
            inacabados << l.codprodi;
    }
    if (inacabados.isEmpty())
        return e;
    // The current generation costs a raw material by its accounting cost;
    // the first one keeps no cost for it here.
    const QLatin1String custo(g == Geracao::Atual ? "IFNULL(mp.custocont, 0)" : "0");
    // The first statement's kind must go, or it would shift the values bound to the second one.
    valores.clear();
    // A raw material without a stock product comes back with `codprod` 0, which PostaProducao
    // refuses.
    sql = QStringLiteral("SELECT ci.codprodi, ci.codmateriaprima, ci.qt, IFNULL(mp.codprod, 0), %1, mp.descricao, mp.%2"
                         " FROM cadmaterialprodi AS ci JOIN %3 AS mp ON mp.%4 = ci.codmateriaprima")
              .arg(custo, Db::quoted(L(m.unidade)), Db::quoted(L(m.tabela)), Db::quoted(L(m.chave)));
    sql += tipoDaFonte(m, QStringLiteral("mp"), valores);
    sql += QStringLiteral(" WHERE ci.codprodi IN (%1)");
    for (const QSqlRecord &r : rowsPorChaves(sql, valores, inacabados)) {
        LinhaInacabado l;
        l.codprodi = r.value(0).toInt();
        l.codmateria = r.value(1).toInt();
        l.qt = r.value(2).toDouble();
        l.codprod = r.value(3).toInt();
        l.custo = r.value(4).toDouble();
        l.descricao = r.value(5).toString();
        l.unidade = r.value(6).toString();
        e.inacabados << l;
    }
    return e;
}

// For 10 units of a product taking 2 unfinished each, with 0.5 of a raw material per unfinished,
// the need is 20 unfinished and 10 raw. With 5 unfinished in stock and `aproveitaEstoque`, only 15
// are left to make, taking 7.5 raw; `inacabados` still reports the gross 20.
Explosao Explode(const QList<LinhaVendida> &itens, const Estruturas &e, bool aproveitaEstoque)
{
    QMap<int, double> feito;
    for (const LinhaVendida &v : itens)
        feito[v.codprod] += v.qt;

    Explosao r;
    QMap<int, double> precisaInacabado;
    QMap<int, double> estoque;
    QSet<int> comEstrutura;
    // Sorted on a copy because LeEstruturas gives no order, while the result promises its lines in
    // key order.
    QList<LinhaFinal> ordenadas = e.finais;
    std::sort(ordenadas.begin(), ordenadas.end(), [](const LinhaFinal &a, const LinhaFinal &b) { return a.chave < b.chave; });
    for (const LinhaFinal &f : ordenadas) {
        // `e` may hold bills of products outside `itens`; their lines are skipped.
        const auto it = feito.constFind(f.codprod);
        if (it == feito.constEnd())
            continue;
        comEstrutura.insert(f.codprod);
        const double qt = it.value() * f.qt;
        r.inacabados << NecessidadeInacabado{f.chave, f.codprodi, qt};
        precisaInacabado[f.codprodi] += qt;
        // Set, not added: bill lines naming the same unfinished product repeat the same stock
        // figure, and summing them would count it more than once.
        estoque.insert(f.codprodi, f.estoque);
    }
    for (auto it = feito.constBegin(); it != feito.constEnd(); ++it)
        if (!comEstrutura.contains(it.key()))
            r.semEstrutura << it.key();

    if (aproveitaEstoque)
        for (auto it = precisaInacabado.begin(); it != precisaInacabado.end(); ++it) {
            // Applied to the product's total need, so stock shared by several lines is used once.
            // For a need of 20, a stock of 5 leaves 15, a stock of 30 gives 20 and leaves 0, and a
            // stock of -3 counts as 0.
            const double usado = std::clamp(estoque.value(it.key(), 0.0), 0.0, it.value());
            if (usado > 0) {
                r.aproveitados.insert(it.key(), usado);
                it.value() -= usado;
            }
        }

    QMultiHash<int, LinhaInacabado> porInacabado;
    for (const LinhaInacabado &l : e.inacabados)
        porInacabado.insert(l.codprodi, l);
    for (auto it = precisaInacabado.constBegin(); it != precisaInacabado.constEnd(); ++it) {
        const auto linhas = porInacabado.values(it.key());
        // Adds up a raw material reached through several unfinished products. One whose need is
        // fully covered by stock still gets an entry, with quantity 0.
        for (const LinhaInacabado &l : linhas)
            r.materias[l.codmateria] += it.value() * l.qt;
    }
    return r;
}

// Computes the gross need, as stock is not deducted. A product without a bill gives an empty list.
QList<NecessidadeMateria> ExplodeEstrutura(Geracao g, int produtoFinal, double quantidade)
{
    const Estruturas e = LeEstruturas(g, {produtoFinal});
    const Explosao x = Explode({LinhaVendida{produtoFinal, quantidade}}, e);
    QList<NecessidadeMateria> r;
    for (auto it = x.materias.constBegin(); it != x.materias.constEnd(); ++it) {
        NecessidadeMateria n;
        n.materia.codigo = it.key();
        n.qt = it.value();
        if (const LinhaInacabado *l = e.materia(it.key())) {
            n.materia.descricao = l->descricao;
            n.materia.unidade = l->unidade;
        }
        r << n;
    }
    // Equal descriptions fall back to the code, which keeps the order fixed between calls.
    std::sort(r.begin(), r.end(), [](const NecessidadeMateria &a, const NecessidadeMateria &b) {
        const int c = QString::compare(a.materia.descricao, b.materia.descricao, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.materia.codigo < b.materia.codigo;
    });
    return r;
}
