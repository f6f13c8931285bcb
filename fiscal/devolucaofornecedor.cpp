/*
 * Turns a return order into an exit note whose ICMS follows the rate and base reduction in the
 * customer's record. GeraNotaDevolucao locks and checks the order, builds an item from each line,
 * has IcmsDevolucao replace the item's ICMS, and stores the note through GravaNota. Ledger rows,
 * note and the order's new number share one transaction, and the checks come before the first
 * write.
 */
#include "devolucaofornecedor.h"

#include "stock/extrato.h"
#include "totaisnota.h"
#include "platform/leituranumeros.h"
#include "platform/emtransacao.h"

#include <QSqlRecord>

// Worked: qt 3, preco 10.00, reducao 10 and percIcms 17 give (10.00 - 1.00) x 3 = 27.00 as base
// and 4.59 as ICMS. The reduction lowers the base, while aliqicms keeps the full 17.
void IcmsDevolucao(ImpostosItem &impostos, double qt, double preco, int percIcms, double reducao)
{
    // Cleared and not just skipped, so that no ICMS the item already held survives.
    if (percIcms <= 0) {
        impostos.aliqicms = impostos.bsicms = impostos.vlicms = 0;
        return;
    }
    // The reduced base and its ICMS to the centavo, as every line's taxes:
    // the head is their sum and every reader takes the same figures.
    const qint64 base = Centavos((preco - reducao / 100 * preco) * qt);
    impostos.aliqicms = percIcms;
    impostos.bsicms = double(base) / 100.0;
    impostos.vlicms = double(ImpostoEmCentavos(base, percIcms)) / 100.0;
}

namespace {

// The customer's ICMS rate and base reduction as their boxes take them (0 to
// 100 %): past 100 the note's base and ICMS would come out below zero.
void ConfereIcmsDoCliente(int codcli, double percIcms, double reducao)
{
    const QList<std::pair<QString, double>> percentuais = {{QStringLiteral("% ICMS"), percIcms},
                                                           {QStringLiteral("% Redução ICMS"), reducao}};
    for (const auto &[campo, valor] : percentuais) {
        // The rate is held to the whole-number rule because the caller goes on with its toInt
        // value; the reduction stays a double.
        const RegraNumero regra =
            campo == QLatin1String("% ICMS") ? RegraNumero::percentualInteiro() : RegraNumero::percentual(2);
        if (!ConfereNumero(valor, campo, regra).ok)
            throw RecusaNota(QStringLiteral("O cliente %1 tem \"%2\" de %3, e o campo vai de 0 a 100: corrija-o no"
                                            " Cadastro de Clientes. A nota não foi gerada.")
                                 .arg(codcli)
                                 .arg(campo, QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','))));
    }
}

} // namespace

NotaGerada GeraNotaDevolucao(qint64 numped, bool total, QSqlDatabase db)
{
    const ParametrosNF par = LeParametrosNF(db);
    const EmpresaNF emp = LeEmpresaNF(db);
    const auto cfops = LinhaParametrosNF(QStringLiteral("CFOPDevInterno, CFOPDevExterno"), db);

    return Db::emTransacao(db, [&] {
        // The row lock makes a second call for the same order wait; it then finds numnota filled
        // and is refused. The LEFT JOIN keeps an order whose customer is missing: its rate reads
        // as 0, so the lines get no ICMS.
        const auto ped = Db::first(QStringLiteral("SELECT p.numnota, p.codcli, p.notacompra, c.uf, c.PercICMS, c.reducaoicms"
                                                  " FROM pedido p LEFT JOIN cadcliente c ON c.codcli = p.codcli"
                                                  " WHERE p.numped = ? FOR UPDATE"),
                                   {numped}, db);
        if (!ped)
            throw RecusaNota(QStringLiteral("Não há itens para se gerar a nota fiscal."));
        if (ped->value(0).toInt() != 0)
            throw RecusaNota(QStringLiteral("Este pedido já foi faturado."));
        const int codcli = ped->value(1).toInt();
        const QString ufCli = ped->value(3).toString().trimmed();
        const int percIcms = ped->value(4).toInt();
        const double reducao = ped->value(5).toDouble();
        // Takes the rate as a double, so a fraction is still there to be checked.
        ConfereIcmsDoCliente(codcli, ped->value(4).toDouble(), reducao);
        const QList<QSqlRecord> linhas = LinhasDoPedidoParaNota(numped, db);
        if (linhas.isEmpty())
            throw RecusaNota(QStringLiteral("Não há itens para se gerar a nota fiscal."));

        QList<ItemNotaSaida> itens;
        for (const QSqlRecord &l : linhas) {
            ItemNotaSaida i = ItemDaLinhaDoPedido(l, false, 0);
            IcmsDevolucao(i.impostos, i.qt, i.preco, percIcms, reducao);
            itens << i;
            // A partial return writes no ledger row here.
            if (total) {
                Extrato::Movimento m(Extrato::Tipo::SD, int(i.codprod), i.qt);
                m.numped = numped;
                m.codcli = codcli;
                Extrato::Lanca(m, db);
            }
        }

        CabecalhoNotaSaida cab;
        cab.codcli = codcli;
        cab.cfop = cfops ? CFOPDaNota(emp.uf, ufCli, cfops->value(1).toString().trimmed(),
                                      cfops->value(2).toString().trimmed())
                         : QString();
        cab.numped = numped;
        cab.numnotacompra = ped->value(2).toInt();
        cab.semVolumes = true;
        const NotaGerada nota = GravaNota(par.codempresa, cab, itens, db);
        // Filling numnota is what makes the next call refuse this order.
        Db::exec(QStringLiteral("UPDATE pedido SET emissaonf = CURRENT_DATE, numnota = ? WHERE numped = ?"),
                 {nota.numnota, numped}, db);
        return nota;
    });
}
