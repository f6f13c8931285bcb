/*
 * Takes a production sheet from opening to posting: a `producao` row with its `producaoitens`
 * lines, which can change only until `postado` becomes 'S'. Adding, removing, cancelling and
 * posting each run in a transaction and call exigeAberta before changing anything, so they take
 * turns on the sheet's row. PostaProducao reads the lines with ItensDaFicha, walks the bills with
 * LeEstruturas and Explode, books the stock movements through Extrato and records the consumption
 * as negative lines of the same sheet.
 */
#include "fichaproducao.h"

#include "platform/db.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "platform/emtransacao.h"

#include <QMap>
#include <QSqlQuery>

const QString kProducaoJaGravada = QStringLiteral("Esta produção já foi gravada.");
const QString kSemItensDigitados = QStringLiteral("Não existem itens digitados.");

namespace {

// Locks the sheet and refuses one that is unknown or already posted.
void exigeAberta(int codproducao)
{
    // The row lock lasts until the transaction ends, so this must be called inside one. A second
    // posting of the same sheet waits here and then reads 'S'. A null `postado` counts as open.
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
    // Checked before the transaction starts, so a refused quantity never locks the sheet.
    if (!(Extrato::Milesimos(qt) > 0))
        throw RecusaProducao(QStringLiteral("Não está informada uma quantidade maior que zero."));
    return Db::emTransacao([&] {
        exigeAberta(codproducao);
        if (!Db::first(QStringLiteral("SELECT 1 FROM cadprod WHERE codprod = ? AND materiaprima = 'N'"), {codprod}))
            throw RecusaProducao(QStringLiteral("O produto %1 não é um produto final.").arg(codprod));
        const int chave = Db::exec(QStringLiteral("INSERT INTO producaoitens (codproducao, codprod, qt) VALUES (?, ?, ?)"),
                                   {codproducao, codprod, Extrato::Arredonda(qt)})
                              .lastInsertId()
                              .toInt();
        return chave;
    });
}

bool ExcluiItemProducao(int coditem)
{
    return Db::emTransacao([&] {
        // Only the item's key is given, so its sheet has to be found before it can be locked.
        const auto r = Db::first(QStringLiteral("SELECT codproducao FROM producaoitens WHERE coditem = ?"), {coditem});
        if (!r)
            return false;
        exigeAberta(r->value(0).toInt());
        // Another workstation may have removed the item while this one waited for the lock; zero
        // affected rows then gives false.
        const bool feito = Db::exec(QStringLiteral("DELETE FROM producaoitens WHERE coditem = ?"), {coditem}).numRowsAffected() > 0;
        return feito;
    });
}

void CancelaProducao(int codproducao)
{
    Db::emTransacao([&] {
        exigeAberta(codproducao);
        // The lines go before the sheet they refer to, and the shared transaction keeps the two
        // deletions together.
        Db::exec(QStringLiteral("DELETE FROM producaoitens WHERE codproducao = ?"), {codproducao});
        Db::exec(QStringLiteral("DELETE FROM producao WHERE codproducao = ?"), {codproducao});
    });
}

bool ProducaoIncluiEstoque()
{
    // The row with the lowest `codempresa` decides; a null value or text other than S reads as
    // false.
    return Db::scalar(QStringLiteral("SELECT IncluiEstoque FROM cadparametos ORDER BY codempresa LIMIT 1"))
               .toString()
               .trimmed()
               .toUpper()
           == QLatin1String("S");
}

// The filter on `qt` leaves out the negative lines that PostaProducao adds, so a posted sheet
// still yields only what was made.
QList<LinhaVendida> ItensDaFicha(int codproducao)
{
    QList<LinhaVendida> feitos;
    for (const QSqlRecord &l : Db::rows(QStringLiteral("SELECT codprod, qt FROM producaoitens WHERE codproducao = ? AND qt > 0"
                                                       " ORDER BY coditem"),
                                        {codproducao}))
        feitos << LinhaVendida{l.value(0).toInt(), l.value(1).toDouble()};
    return feitos;
}

// Returns the number of stock products booked as consumed. The checks come first, then goods in,
// materials out, cost and finally the posted mark, all in one transaction.
int PostaProducao(int codproducao, const OpcoesPostagem &op)
{
    const Extrato::Contador contador = op.comEstoque ? Extrato::Contador::Ambos : Extrato::Contador::Fiscal;
    return Db::emTransacao([&] {
        // Locked before the lines are read, so no item can be added or removed through the
        // functions above while the sheet is being posted.
        exigeAberta(codproducao);
        const QList<LinhaVendida> feitos = ItensDaFicha(codproducao);
        QList<int> produtos;
        for (const LinhaVendida &f : feitos)
            produtos << f.codprod;
        if (feitos.isEmpty())
            throw RecusaProducao(kSemItensDigitados);

        // The whole sheet is walked at once: each raw material's consumption is
        // summed over every line and path first, then rounded once.
        const Estruturas estruturas = LeEstruturas(op.geracao, produtos);
        // The stock option stays off: raw materials are taken for the full need, whatever stock of
        // unfinished products exists.
        const Explosao x = Explode(feitos, estruturas);
        QMap<int, double> consumo;   // stock product -> quantity
        for (auto it = x.materias.constBegin(); it != x.materias.constEnd(); ++it) {
            const LinhaInacabado *l = estruturas.materia(it.key());
            if (!l || l->codprod == 0)
                throw RecusaProducao(QStringLiteral("A matéria-prima %1 não está ligada a um produto.")
                                         .arg(l ? l->descricao : QString::number(it.key())));
            // Regroups from raw material to stock product, since two materials may share one: 1.2
            // and 0.8 become a single movement of 2. A material with no product stops the posting
            // before any movement is booked.
            consumo[l->codprod] += it.value();
        }

        // Goods made in, product by product in code order as every stock writer
        // locks them (a product on two lines enters with both).
        QMap<int, double> feito;
        for (const LinhaVendida &f : feitos)
            feito[f.codprod] += f.qt;
        for (auto it = feito.constBegin(); it != feito.constEnd(); ++it) {
            Extrato::Movimento m(Extrato::Tipo::EF, it.key(), Extrato::Arredonda(it.value()));
            m.contador = contador;
            m.codproducao = codproducao;
            Extrato::Lanca(m);
        }
        int negativas = 0;
        for (auto it = consumo.constBegin(); it != consumo.constEnd(); ++it) {
            const double n = Extrato::Arredonda(it.value());
            // A consumption that rounds to nothing gets no movement, no line and no place in the
            // count.
            if (Extrato::Milesimos(n) == 0)
                continue;
            Extrato::Movimento m(Extrato::Tipo::SF, it.key(), n);
            m.contador = contador;
            m.codproducao = codproducao;
            Extrato::Lanca(m);
            // The movement and the line use the same rounded `n`, so the sheet matches the stock;
            // the minus sign tells consumption from goods made.
            Db::exec(QStringLiteral("INSERT INTO producaoitens (codproducao, codprod, qt) VALUES (?, ?, ?)"),
                     {codproducao, it.key(), -n});
            ++negativas;
        }

        // One unit of a product takes `cadmaterial.qt` units of each unfinished
        // product: its cost adds up the raw-material cost of them all. An
        // unfinished product without raw material leaves the cost alone.
        if (op.comEstoque && op.geracao == Geracao::Atual) {
            for (auto it = feito.constBegin(); it != feito.constEnd(); ++it) {
                double custo = 0;
                bool temCusto = false;
                for (const LinhaFinal &f : estruturas.finais) {
                    if (f.codprod != it.key())
                        continue;
                    double custoInacabado = 0;
                    bool temMateria = false;
                    for (const LinhaInacabado &l : estruturas.inacabados)
                        if (l.codprodi == f.codprodi) {
                            // With raw materials costing 2 and 5, used 3 and 1 per unfinished
                            // unit, one unit costs 2 x 3 + 5 x 1 = 11; at 2 units per final
                            // product, the line adds 22 to `custo`.
                            custoInacabado += l.custo * l.qt;
                            temMateria = true;
                        }
                    if (temMateria) {
                        custo += custoInacabado * f.qt;
                        temCusto = true;
                    }
                }
                // A flag rather than a test on `custo`: materials that really cost 0 still write
                // 0, while a product with no raw material keeps its present cost.
                if (temCusto)
                    Db::exec(QStringLiteral("UPDATE cadprod SET custocont = ? WHERE codprod = ?"), {custo, it.key()});
            }
        }
        // From here on exigeAberta refuses the sheet, which closes it to new items, removals,
        // cancelling and a second posting.
        Db::exec(QStringLiteral("UPDATE producao SET postado = 'S', codprodexterno = ? WHERE codproducao = ?"),
                 {op.codprodexterno, codproducao});
        return negativas;
    });
}
