#include "estrutura.h"

#include "platform/db.h"
#include "platform/numbers.h"
#include "shell/session.h"

#include <QMap>
#include <cmath>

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

constexpr Fonte kFinal = {"cadprod", "codprod", "und", "N"};
constexpr Fonte kInacabadoAtual = {"cadprod", "codprod", "und", "I"};
constexpr Fonte kMateriaAtual = {"cadprod", "codprod", "und", "S"};
constexpr Fonte kInacabadoPrimeira = {"cadprodinacabado", "codprodi", "unidade", nullptr};
constexpr Fonte kMateriaPrimeira = {"cadmateriaprima", "codmateria", "unidade", nullptr};

Fonte fontePai(Geracao g, Nivel n)
{
    if (n == Nivel::ProdutoFinal)
        return kFinal;
    return g == Geracao::Atual ? kInacabadoAtual : kInacabadoPrimeira;
}

Fonte fonteComponente(Geracao g, Nivel n)
{
    if (n == Nivel::ProdutoFinal)
        return g == Geracao::Atual ? kInacabadoAtual : kInacabadoPrimeira;
    return g == Geracao::Atual ? kMateriaAtual : kMateriaPrimeira;
}

struct Tabela
{
    const char *tabela;
    const char *chave;
    const char *pai;
    const char *componente;
};

Tabela tabelaDoNivel(Nivel n)
{
    return n == Nivel::ProdutoFinal ? Tabela{"cadmaterial", "codmaterial", "codprod", "codprodi"}
                                    : Tabela{"cadmaterialprodi", "codmaterialprodi", "codprodi", "codmateriaprima"};
}

QString L(const char *s) { return QString::fromLatin1(s); }

// "x.codprod = ? AND x.materiaprima = ?" with its values, for the alias `a`.
QString condicaoItem(const Fonte &f, const QString &a, QVariantList &valores, const QVariant &codigo)
{
    QString sql = a + QLatin1Char('.') + L(f.chave) + QStringLiteral(" = ?");
    valores << codigo;
    if (f.tipo) {
        sql += QStringLiteral(" AND ") + a + QStringLiteral(".materiaprima = ?");
        valores << L(f.tipo);
    }
    return sql;
}

// The join condition of the alias `a` of a source (its kind, in the current generation).
QString tipoDaFonte(const Fonte &f, const QString &a, QVariantList &valores)
{
    if (!f.tipo)
        return {};
    valores << L(f.tipo);
    return QStringLiteral(" AND ") + a + QStringLiteral(".materiaprima = ?");
}

} // namespace

Geracao GeracaoEmUso()
{
    const QVariant v = Db::scalar(
        QStringLiteral("SELECT UsaMontagemNova FROM cadparametos ORDER BY codempresa = ? DESC, codempresa LIMIT 1"),
        {Session::CodEmpresa.toInt()});
    return v.toString().trimmed().toUpper() == QLatin1String("S") ? Geracao::Atual : Geracao::Primeira;
}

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

QList<LinhaEstrutura> LinhasDaEstrutura(Geracao g, Nivel n, int pai)
{
    const Fonte c = fonteComponente(g, n);
    const Tabela t = tabelaDoNivel(n);
    QVariantList valores;
    QString sql = QStringLiteral("SELECT m.%1, c.%2, c.descricao, c.%3, m.qt FROM %4 AS m JOIN %5 AS c ON c.%2 = m.%6")
                      .arg(Db::quoted(L(t.chave)), Db::quoted(L(c.chave)), Db::quoted(L(c.unidade)),
                           Db::quoted(L(t.tabela)), Db::quoted(L(c.tabela)), Db::quoted(L(t.componente)));
    sql += tipoDaFonte(c, QStringLiteral("c"), valores);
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
    if (!std::isfinite(qt) || qt <= 0)
        throw RecusaProducao(QStringLiteral("Quantidade de Matéria-Prima: informe uma quantidade maior que zero."));
    if (!ValorCabe(qt, 4))
        throw RecusaProducao(QStringLiteral("Quantidade de Matéria-Prima: quantidade grande demais."));
    const Tabela t = tabelaDoNivel(n);
    Db::Transaction tx;
    if (!ItemDoNivel(g, n, false, pai))
        throw RecusaProducao(n == Nivel::ProdutoFinal ? QStringLiteral("Produto final %1 não encontrado.").arg(pai)
                                                      : QStringLiteral("Produto inacabado %1 não encontrado.").arg(pai));
    if (!ItemDoNivel(g, n, true, componente))
        throw RecusaProducao(n == Nivel::ProdutoFinal
                                 ? QStringLiteral("Produto inacabado %1 não encontrado.").arg(componente)
                                 : QStringLiteral("Matéria-prima %1 não encontrada.").arg(componente));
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
        throw;
    }
    tx.commit();
    return chave;
}

bool ExcluiComponente(Nivel n, int chave)
{
    const Tabela t = tabelaDoNivel(n);
    const QSqlQuery q = Db::exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Db::quoted(L(t.tabela)), Db::quoted(L(t.chave))), {chave});
    return q.numRowsAffected() > 0;
}

QList<NecessidadeMateria> ExplodeEstrutura(Geracao g, int produtoFinal, double quantidade)
{
    const Fonte i = fonteComponente(g, Nivel::ProdutoFinal);
    const Fonte m = fonteComponente(g, Nivel::ProdutoInacabado);
    QVariantList valores{quantidade};
    QString sql = QStringLiteral("SELECT mp.%1, mp.descricao, mp.%2, SUM(? * cm.qt * ci.qt) AS qt"
                                 " FROM cadmaterial AS cm"
                                 " JOIN %3 AS pin ON pin.%4 = cm.codprodi")
                      .arg(Db::quoted(L(m.chave)), Db::quoted(L(m.unidade)), Db::quoted(L(i.tabela)),
                           Db::quoted(L(i.chave)));
    sql += tipoDaFonte(i, QStringLiteral("pin"), valores);
    sql += QStringLiteral(" JOIN cadmaterialprodi AS ci ON ci.codprodi = pin.%1").arg(Db::quoted(L(i.chave)));
    sql += QStringLiteral(" JOIN %1 AS mp ON mp.%2 = ci.codmateriaprima").arg(Db::quoted(L(m.tabela)), Db::quoted(L(m.chave)));
    sql += tipoDaFonte(m, QStringLiteral("mp"), valores);
    sql += QStringLiteral(" WHERE cm.codprod = ? GROUP BY mp.%1, mp.descricao, mp.%2 ORDER BY mp.descricao, mp.%1")
               .arg(Db::quoted(L(m.chave)), Db::quoted(L(m.unidade)));
    valores << produtoFinal;
    QList<NecessidadeMateria> r;
    for (const QSqlRecord &rec : Db::rows(sql, valores)) {
        NecessidadeMateria n;
        n.materia.codigo = rec.value(0).toInt();
        n.materia.descricao = rec.value(1).toString();
        n.materia.unidade = rec.value(2).toString();
        n.qt = rec.value(3).toDouble();
        r << n;
    }
    return r;
}
