#include "fichaproducao.h"

#include "platform/db.h"
#include "shell/session.h"
#include "stock/extrato.h"

#include <QSqlQuery>

const QString kProducaoJaGravada = QStringLiteral("Esta produção já foi gravada.");
const QString kSemItensDigitados = QStringLiteral("Não existem itens digitados.");

namespace {

// Locks the sheet and refuses one that is unknown or already posted.
void exigeAberta(int codproducao)
{
    const auto r = Db::first(QStringLiteral("SELECT IFNULL(postado, 'N') FROM producao WHERE codproducao = ? FOR UPDATE"),
                             {codproducao});
    if (!r)
        throw RecusaProducao(QStringLiteral("A produção %1 não foi encontrada.").arg(codproducao));
    if (r->value(0).toString() == QLatin1String("S"))
        throw RecusaProducao(kProducaoJaGravada);
}

} // namespace

int AbreProducao()
{
    return Db::exec(QStringLiteral("INSERT INTO producao (dtproducao, codusuario, usuario, postado) VALUES (CURRENT_DATE, ?, ?, 'N')"),
                    {Session::CodUsuario.toInt(), Session::NomeUsuario})
        .lastInsertId()
        .toInt();
}

int InsereItemProducao(int codproducao, int codprod, double qt)
{
    if (!(Extrato::Milesimos(qt) > 0))
        throw RecusaProducao(QStringLiteral("Não está informada uma quantidade maior que zero."));
    Db::Transaction t;
    exigeAberta(codproducao);
    if (!Db::first(QStringLiteral("SELECT 1 FROM cadprod WHERE codprod = ? AND materiaprima = 'N'"), {codprod}))
        throw RecusaProducao(QStringLiteral("O produto %1 não é um produto final.").arg(codprod));
    const int chave = Db::exec(QStringLiteral("INSERT INTO producaoitens (codproducao, codprod, qt) VALUES (?, ?, ?)"),
                               {codproducao, codprod, Extrato::Arredonda(qt)})
                          .lastInsertId()
                          .toInt();
    t.commit();
    return chave;
}

bool ExcluiItemProducao(int coditem)
{
    Db::Transaction t;
    const auto r = Db::first(QStringLiteral("SELECT codproducao FROM producaoitens WHERE coditem = ?"), {coditem});
    if (!r)
        return false;
    exigeAberta(r->value(0).toInt());
    const bool feito = Db::exec(QStringLiteral("DELETE FROM producaoitens WHERE coditem = ?"), {coditem}).numRowsAffected() > 0;
    t.commit();
    return feito;
}

void CancelaProducao(int codproducao)
{
    Db::Transaction t;
    exigeAberta(codproducao);
    Db::exec(QStringLiteral("DELETE FROM producaoitens WHERE codproducao = ?"), {codproducao});
    Db::exec(QStringLiteral("DELETE FROM producao WHERE codproducao = ?"), {codproducao});
    t.commit();
}

bool ProducaoIncluiEstoque()
{
    return Db::scalar(QStringLiteral("SELECT IncluiEstoque FROM cadparametos ORDER BY codempresa LIMIT 1"))
               .toString()
               .trimmed()
               .toUpper()
           == QLatin1String("S");
}

int PostaProducao(int codproducao, const OpcoesPostagem &op)
{
    const Extrato::Contador contador = op.comEstoque ? Extrato::Contador::Ambos : Extrato::Contador::Fiscal;
    Db::Transaction t;
    exigeAberta(codproducao);
    const auto linhas = Db::rows(QStringLiteral("SELECT codprod, qt FROM producaoitens WHERE codproducao = ? AND qt > 0"
                                                " ORDER BY coditem"),
                                 {codproducao});
    if (linhas.isEmpty())
        throw RecusaProducao(kSemItensDigitados);

    // The raw materials of an unfinished product with the `cadprod` code that
    // stands for each in stock, and its accounting cost.
    const QString sqlMaterias = op.geracao == Geracao::Atual
        ? QStringLiteral("SELECT mp.codprod, ci.qt, IFNULL(mp.custocont, 0), mp.descricao FROM cadmaterialprodi AS ci"
                         " JOIN cadprod AS mp ON mp.codprod = ci.codmateriaprima AND mp.materiaprima = 'S'"
                         " WHERE ci.codprodi = ? ORDER BY mp.descricao, mp.codprod")
        : QStringLiteral("SELECT mp.codprod, ci.qt, 0, mp.descricao FROM cadmaterialprodi AS ci"
                         " JOIN cadmateriaprima AS mp ON mp.codmateria = ci.codmateriaprima"
                         " WHERE ci.codprodi = ? ORDER BY mp.descricao, mp.codmateria");

    int negativas = 0;
    for (const QSqlRecord &l : linhas) {
        const int p = l.value(0).toInt();
        const double q = l.value(1).toDouble();
        Extrato::MoveSaldo(p, contador, q);
        double custo = 0;
        bool temCusto = false;
        for (const QSqlRecord &m : Db::rows(QStringLiteral("SELECT codprodi, qt FROM cadmaterial WHERE codprod = ?"
                                                           " ORDER BY codmaterial"),
                                            {p})) {
            const double d = m.value(1).toDouble() * q;
            double custoInacabado = 0;
            const auto materias = Db::rows(sqlMaterias, {m.value(0).toInt()});
            for (const QSqlRecord &r : materias) {
                if (r.value(0).isNull() || r.value(0).toInt() == 0)
                    throw RecusaProducao(QStringLiteral("A matéria-prima %1 não está ligada a um produto.")
                                             .arg(r.value(3).toString()));
                const int codR = r.value(0).toInt();
                const double n = r.value(1).toDouble() * d;
                Extrato::MoveSaldo(codR, contador, -n);
                Db::exec(QStringLiteral("INSERT INTO producaoitens (codproducao, codprod, qt) VALUES (?, ?, ?)"),
                         {codproducao, codR, Extrato::Arredonda(-n)});
                ++negativas;
                custoInacabado += r.value(2).toDouble() * r.value(1).toDouble();
            }
            if (!materias.isEmpty()) {
                // One unit of the product takes `cadmaterial.qt` units of each
                // unfinished product: its cost adds them all up.
                custo += custoInacabado * m.value(1).toDouble();
                temCusto = true;
            }
        }
        if (op.comEstoque && op.geracao == Geracao::Atual && temCusto)
            Db::exec(QStringLiteral("UPDATE cadprod SET custocont = ? WHERE codprod = ?"), {custo, p});
    }
    Db::exec(QStringLiteral("UPDATE producao SET postado = 'S', codprodexterno = ? WHERE codproducao = ?"),
             {op.codprodexterno, codproducao});
    t.commit();
    return negativas;
}
