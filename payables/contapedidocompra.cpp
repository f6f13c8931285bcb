/*
 * Works out and checks the money of a purchase order. A line goes from unit price and discount to
 * a net price, then by quantity to a total; the refusal functions hold these figures to the print
 * limits and answer a message, empty when accepted. SomaCompra starts from the net price each line
 * carries and does not work it out again from a discount.
 */
#include "contapedidocompra.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <cmath>

// 10,00 less 33,33 % is 10 - 3,333 = 6,667; three of those come to 20,001, which VlTotalCompra
// rounds to 20,00.
double VlLiquidoCompra(double vlunit, double desconto)
{
    return Arredonda(vlunit - vlunit * desconto / 100.0, 3);
}

double VlTotalCompra(double vlliq, double qtde)
{
    return Arredonda(vlliq * qtde, 2);
}

RegraNumero RegraQuantidadeCompra()
{
    return RegraNumero::quantidade().ate(kMaiorQuantidadeCompra);
}

RegraNumero RegraUnitarioCompra()
{
    return RegraNumero::dinheiro().ate(kMaiorValorCompra);
}

RegraNumero RegraDescontoCompra()
{
    return RegraNumero::percentual(2);
}

QString ItemCompraRecusado(double qtde, double vlunit, double desconto)
{
    // Negated rather than written as <= 0 so that NaN, which fails every comparison, is refused
    // too.
    if (!(qtde > 0))
        return QStringLiteral("Por favor, informe uma quantidade maior que zero no campo Quantidade.");
    if (const LeituraNumero l = ConfereNumero(qtde, QStringLiteral("Quantidade"), RegraQuantidadeCompra()); !l.ok)
        return l.mensagem;
    if (!(vlunit > 0))
        return QStringLiteral("Por favor, informe um valor maior que zero no campo Unit.");
    if (const LeituraNumero l = ConfereNumero(vlunit, QStringLiteral("Unit."), RegraUnitarioCompra()); !l.ok)
        return l.mensagem;
    if (const LeituraNumero l = ConfereNumero(desconto, QStringLiteral("Desc."), RegraDescontoCompra()); !l.ok)
        return l.mensagem;
    return TotalCompraRecusado(qtde, vlunit, desconto);
}

QString TotalCompraRecusado(double qtde, double vlunit, double desconto)
{
    // The total as the line shows and prints it, rounded to the centavo.
    if (VlTotalCompra(VlLiquidoCompra(vlunit, desconto), qtde) > kMaiorValorCompra)
        return QStringLiteral("O Total do item (Quantidade x Vl Liq.) passa de %1, o maior que o pedido impresso mostra"
                              " numa linha.")
            .arg(FormatarValor(kMaiorValorCompra));
    return {};
}

// An infinite or NaN gross is refused just like one over the limit.
QString PedidoCompraRecusado(double bruto)
{
    // Compared before any sum in centavos is made: a gross that large never
    // reaches one.
    if (std::isfinite(bruto) && Arredonda(bruto, 2) <= kMaiorBrutoPedidoCompra)
        return {};
    return QStringLiteral("Com este item o Valor bruto do pedido passaria de %1, o maior que o pedido impresso mostra.")
        .arg(FormatarValor(kMaiorBrutoPedidoCompra));
}

BaldeUnidade BaldeDaUnidade(const QString &und)
{
    // Case and outer blanks are ignored, so " kg " counts as kilograms; an empty unit falls among
    // the pieces.
    const QString u = und.trimmed().toUpper();
    if (u == QLatin1String("KG"))
        return BaldeUnidade::Quilos;
    if (u == QLatin1String("GR"))
        return BaldeUnidade::Gramas;
    return BaldeUnidade::Pecas;
}

TotaisCompra SomaCompra(const QList<LinhaCompra> &linhas)
{
    TotaisCompra t;
    for (const LinhaCompra &l : linhas) {
        ++t.itens;
        switch (BaldeDaUnidade(l.und)) {
        case BaldeUnidade::Quilos:
            t.qtKg += l.qtde;
            break;
        case BaldeUnidade::Gramas:
            t.qtGr += l.qtde;
            break;
        case BaldeUnidade::Pecas:
            t.qtPc += l.qtde;
            break;
        }
        // Rounding each line before adding keeps the footer equal to the sum of the line totals. 3
        // at 10,00 with net 6,667 add 3000 to bruto and 2000 to total, a discount of 1000
        // centavos.
        t.bruto = SomaCentavosChecada(t.bruto, Centavos(VlTotalCompra(l.vlunit, l.qtde)));
        t.total = SomaCentavosChecada(t.total, Centavos(VlTotalCompra(l.vlliq, l.qtde)));
    }
    // Clears the binary residue that adding decimal fractions as doubles leaves behind.
    t.qtKg = Arredonda(t.qtKg, 3);
    t.qtGr = Arredonda(t.qtGr, 3);
    t.qtPc = Arredonda(t.qtPc, 3);
    return t;
}
