#include "contapedidocompra.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <cmath>

double VlLiquidoCompra(double vlunit, double desconto)
{
    return Arredonda(vlunit - vlunit * desconto / 100.0, 3);
}

double VlTotalCompra(double vlliq, double qtde)
{
    return Arredonda(vlliq * qtde, 2);
}

BaldeUnidade BaldeDaUnidade(const QString &und)
{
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
        t.bruto += Centavos(VlTotalCompra(l.vlunit, l.qtde));
        t.total += Centavos(VlTotalCompra(l.vlliq, l.qtde));
    }
    t.qtKg = Arredonda(t.qtKg, 3);
    t.qtGr = Arredonda(t.qtGr, 3);
    t.qtPc = Arredonda(t.qtPc, 3);
    return t;
}
