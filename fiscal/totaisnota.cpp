/*
 * Works out a note's totals in whole centavos, checks that they fit their columns and writes them
 * back. The head and line rows become a ValoresNota, from which CalculaTotaisNota derives the
 * sums, the differences' two sides and each line's share of what the head adds; nothing in that
 * step touches the database. GravaImpostosDasLinhas brings the lines' taxes up to the head, and
 * GravaTotaisNota makes the note's value from the head's figures. When a line's IPI or ST changed,
 * the taxes must therefore be stored before the totals, or vlnota would be made from the old ones.
 */
#include "totaisnota.h"

#include "notaalteravel.h"
#include "regrasnf.h"

#include "platform/emtransacao.h"
#include "platform/textointeiro.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <stdexcept>

namespace {

// Centavos added without wrapping: a note past 64 bits of centavos is no
// note anyone typed, and is refused rather than shown with another sign.
qint64 Soma(qint64 a, qint64 b)
{
    // The built-in reports the overflow instead of letting it happen; a plain signed addition past
    // the limit has undefined behaviour in C++.
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw std::overflow_error("O valor da nota passa do maior valor que o programa guarda.");
    return r;
}

// `total` spread over the items in proportion to `pesos` (none below zero),
// each share rounded down, the centavos left over going to the items whose
// shares lost the most (the first of equals first), so that the shares add
// up to `total`. Items of no weight take nothing; when every weight is
// zero, the items `aptos` marks share alike. Nothing to spread over (no
// item apt): all shares zero.
QList<qint64> Reparte(qint64 total, const QList<qint64> &pesos, const QList<bool> &aptos)
{
    // Example: 100 centavos over weights 1, 1, 1 give 33 each with a remainder of 1 each; the
    // centavo left goes to the first, so the result is 34, 33, 33. The list returned has one share
    // per weight, in the same order.
    QList<qint64> partes(pesos.size(), 0);
    if (total == 0)
        return partes;
    QList<qint64> base(pesos.size(), 0);
    qint64 soma = 0;
    for (int i = 0; i < pesos.size(); ++i)
        if (aptos.value(i, true)) {
            // A negative weight counts as zero, and an index missing from `aptos` counts as apt,
            // so callers pass an empty list when every item may take a share.
            base[i] = std::max<qint64>(pesos.at(i), 0);
            soma = Soma(soma, base.at(i));
        }
    if (soma == 0)
        for (int i = 0; i < pesos.size(); ++i)
            if (aptos.value(i, true)) {
                // With a weight of 1 each, the division below needs no separate case for equal
                // shares.
                base[i] = 1;
                ++soma;
            }
    if (soma == 0)
        return partes;
    const bool negativo = total < 0;
    // 128 bits because an amount times a weight can pass 64 bits, and because negating the lowest
    // qint64 would not fit in one. The split is done on the absolute value and the sign put back
    // at the end, so -100 over three equal items gives -34, -33, -33.
    const __int128 valor = negativo ? -__int128(total) : __int128(total);
    QList<__int128> restos(pesos.size(), 0);
    __int128 dado = 0;
    for (int i = 0; i < pesos.size(); ++i) {
        const __int128 produto = valor * base.at(i);
        partes[i] = qint64(produto / soma);
        restos[i] = produto % soma;
        dado += partes.at(i);
    }
    // The remainders add up to `sobra` times `soma` and each is below `soma`, so there are more
    // items with a remainder than centavos left. Clearing the remainder of the item served keeps
    // it from taking a second one.
    for (__int128 sobra = valor - dado; sobra > 0; --sobra) {
        int maior = -1;
        for (int i = 0; i < restos.size(); ++i)
            if (restos.at(i) > 0 && (maior < 0 || restos.at(i) > restos.at(maior)))
                maior = i;
        if (maior < 0)
            break;
        ++partes[maior];
        restos[maior] = 0;
    }
    if (negativo)
        for (qint64 &p : partes)
            p = -p;
    return partes;
}

// Each item's share of the discount: in proportion to its products, none
// passing its item's products (a discount past the products takes each
// item whole).
QList<qint64> Rateia(qint64 desconto, const QList<qint64> &produtos)
{
    qint64 base = 0;
    for (qint64 p : produtos)
        base = Soma(base, std::max<qint64>(p, 0));
    if (desconto <= 0 || base <= 0)
        return QList<qint64>(produtos.size(), 0);
    // Capping the discount at the products keeps each share within its item: a centavo left over
    // only goes to a share that was rounded down. Example: 1000 over products of 3000 and 1000
    // gives 750 and 250.
    return Reparte(std::min(desconto, base), produtos, {});
}

// The lines' own figures when they add up to the note's (and sit on lines
// that may carry them), else the note's spread over the lines that may.
QList<qint64> Proprias(qint64 total, const QList<qint64> &proprias, const QList<qint64> &produtos, const QList<bool> &aptos)
{
    // Lines of 10 and 20 under a head of 30 are kept as they are; under a head of 31 they are
    // dropped and the 31 is spread by products. A figure on a line that may not carry it also
    // forces the spread, even when the sum agrees.
    qint64 soma = 0;
    bool bemPostas = true;
    for (int i = 0; i < proprias.size(); ++i) {
        soma = Soma(soma, proprias.at(i));
        if (proprias.at(i) != 0 && !aptos.value(i, true))
            bemPostas = false;
    }
    if (soma == total && bemPostas)
        return proprias;
    return Reparte(total, produtos, aptos);
}

double Valor(const QSqlRecord &r, const QString &coluna)
{
    // A column the query did not select also reads 0, so a column left out of a SELECT shows up as
    // a missing amount, not as an error.
    return r.contains(coluna) ? r.value(coluna).toDouble() : 0;   // NULL reads 0
}

} // namespace

qint64 ProdutosDoItem(double qt, double preco)
{
    // Rounded per line, before any adding: the products of a note are the sum of these whole
    // centavos. Example: 3 x 2,50 gives 750.
    return Centavos(qt * preco);
}

qint64 ImpostoEmCentavos(qint64 base, double aliquota)
{
    // The base comes in centavos and the rate in percent; dividing by 10000 undoes both, leaving
    // reais for Centavos. Example: 10000 x 18 / 10000 = 18,00, returned as 1800.
    return Centavos(double(base) * aliquota / 10000.0);
}

bool CSTLevaST(const QString &cst)
{
    // Decides which lines may take a share of the head's ST base and value (levaST); lines with
    // other codes get none when CalculaTotaisNota spreads them.
    static const QStringList comST = {QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("70"),
                                      QStringLiteral("90")};
    return comST.contains(cst.trimmed());
}

QString RegistroNFeDoCST(const QString &cst)
{
    // Besides naming the record, this table is the list of accepted codes: CSTConhecido asks
    // whether a code has an entry here. Adding or removing one also changes what is refused and
    // which lines count as carrying ICMS of their own.
    static const QHash<QString, QString> kRegistros = {
        {QStringLiteral("00"), QStringLiteral("N02")}, {QStringLiteral("10"), QStringLiteral("N03")},
        {QStringLiteral("20"), QStringLiteral("N04")}, {QStringLiteral("30"), QStringLiteral("N05")},
        {QStringLiteral("40"), QStringLiteral("N06")}, {QStringLiteral("41"), QStringLiteral("N06")},
        {QStringLiteral("50"), QStringLiteral("N06")}, {QStringLiteral("51"), QStringLiteral("N07")},
        {QStringLiteral("60"), QStringLiteral("N08")}, {QStringLiteral("70"), QStringLiteral("N09")},
        {QStringLiteral("90"), QStringLiteral("N10")}};
    return kRegistros.value(cst.trimmed());
}

bool CSTConhecido(const QString &cst)
{
    return !RegistroNFeDoCST(cst).isEmpty();
}

ICMSProprio ICMSProprioDoCST(const QString &cst)
{
    const QString c = cst.trimmed();
    // Each known code except 60 counts as carrying it. An unknown code yields false as well, so a
    // caller that must tell the two apart has to ask CSTConhecido first.
    return ICMSProprio{CSTConhecido(c) && c != QLatin1String("60")};
}

QString RecusaDoCST(const QString &cst, const QString &produto)
{
    // As in the other refusal functions here, an empty text means accepted. A blank CST and an
    // unknown one get different messages, since one has to be filled in and the other corrected.
    if (CSTConhecido(cst))
        return {};
    const QString c = cst.trimmed();
    return c.isEmpty()
               ? QStringLiteral("O produto %1 está sem a Tributação do CST informada no cadastro de produtos: a nota"
                                " não sai sem ela. Informe-a no cadastro do produto. Nada foi gravado.")
                     .arg(produto)
               : QStringLiteral("O produto %1 está com o CST \"%2\", que a NF-e não conhece (00, 10, 20, 30, 40, 41, 50,"
                                " 51, 60, 70 ou 90): a nota não sai com ele. Corrija-o no cadastro do produto. Nada foi"
                                " gravado.")
                     .arg(produto, c);
}

bool LevaICMSProprio(const ICMSDaLinha &l)
{
    // The rate alone is not enough: a line at 18 with both base and value at 0 does not count, and
    // so cannot set the head's rate.
    return ICMSProprioDoCST(l.cst).leva && Arredonda(l.aliquota, 4) != 0
           && (Centavos(l.base) != 0 || Centavos(l.valor) != 0);
}

double AliquotaDaNota(const QList<ICMSDaLinha> &linhas, bool semICMS)
{
    if (semICMS)
        return 0;
    // The first line that qualifies decides, so the order of `linhas` matters. Example: a line
    // with CST 60, then one at 12 and one at 18, both with a base, give 12.
    for (const ICMSDaLinha &l : linhas)
        if (LevaICMSProprio(l))
            return l.aliquota;
    return 0;
}

namespace {

QList<ICMSDaLinha> ICMSDasLinhas(const QList<QSqlRecord> &linhas)
{
    QList<ICMSDaLinha> r;
    // The query behind `linhas` must select these four columns; one left out would read as blank
    // or 0.
    for (const QSqlRecord &l : linhas)
        r << ICMSDaLinha{l.value(QStringLiteral("CST")).toString(), l.value(QStringLiteral("aliqicms")).toDouble(),
                         l.value(QStringLiteral("bsicms")).toDouble(), l.value(QStringLiteral("vlicms")).toDouble()};
    return r;
}

QString Entre(const QString &caixa)
{
    // Some names come with their own quotes and a note after them, such as "Vl. PIS" followed by
    // the screen in brackets; quoting those again would enclose the note too.
    return caixa.startsWith(QLatin1Char('"')) ? caixa : QLatin1Char('"') + caixa + QLatin1Char('"');
}

} // namespace

double AliquotaDaNota(qint64 numtranssaida, bool semICMS, QSqlDatabase db)
{
    // Ordered by numsaidas because the first line with ICMS of its own gives the rate; without an
    // order the answer could change between two readings.
    return AliquotaDaNota(ICMSDasLinhas(Db::rows(QStringLiteral("SELECT CST, aliqicms, bsicms, vlicms FROM nfsaidasitens"
                                                                " WHERE numtranssaida = ? ORDER BY numsaidas"),
                                                 {numtranssaida}, db)),
                          semICMS);
}

QStringList CaixasComICMSIndevido(const ICMSDaLinha &l, const CaixasICMSDaLinha &caixas)
{
    QStringList r;
    // An unknown code returns nothing here because RecusaDoICMSDaLinha refuses it on its own
    // account. What remains is CST 60, whose rate, base and value must all read 0.
    if (!CSTConhecido(l.cst) || ICMSProprioDoCST(l.cst).leva)
        return r;
    for (const auto &[valor, caixa] : {std::pair{l.aliquota, caixas.aliquota}, std::pair{l.base, caixas.base},
                                       std::pair{l.valor, caixas.valor}})
        // What a box shows is what counts: a rate or an amount that reads 0.
        if (Arredonda(valor, 4) != 0)
            r << caixa;
    return r;
}

QString RecusaDoICMSDaLinha(const ICMSDaLinha &l, const CaixasICMSDaLinha &caixas, const QString &produto)
{
    // The code is judged before the amounts, since whether they are allowed depends on it. The
    // wording follows what the caller can point to: the product's register when it names neither a
    // box nor a place, the CST box when it has one, else the place in `ondeCST`.
    if (!CSTConhecido(l.cst)) {
        if (caixas.cst.isEmpty() && caixas.ondeCST.isEmpty())
            return RecusaDoCST(l.cst, produto);
        const QString como = l.cst.isEmpty() ? QStringLiteral("vazio") : QLatin1Char('"') + l.cst + QLatin1Char('"');
        if (!caixas.cst.isEmpty())
            return QStringLiteral("%1 do item do produto %2 está %3: a NF-e só conhece 00, 10, 20, 30, 40, 41, 50, 51,"
                                  " 60, 70 e 90. Informe um deles. Nada foi gravado.")
                .arg(Entre(caixas.cst), produto, l.cst.isEmpty() ? como : QStringLiteral("com ") + como);
        return QStringLiteral("O item do produto %1 está com o CST %2, que a NF-e não conhece (00, 10, 20, 30, 40, 41, 50,"
                              " 51, 60, 70 ou 90): corrija-o antes em %3. Nada foi gravado.")
            .arg(produto, como, caixas.ondeCST);
    }
    // All the boxes at fault are gathered into one message, with the verb in the singular or
    // plural to match.
    const QStringList indevidas = CaixasComICMSIndevido(l, caixas);
    if (indevidas.isEmpty())
        return {};
    QStringList nomes;
    for (const QString &c : indevidas)
        nomes << Entre(c);
    return QStringLiteral("O item do produto %1 tem o CST %2 (ICMS já cobrado antes, por substituição), que não leva"
                          " ICMS próprio: %3 %4 ser 0. Nada foi gravado.")
        .arg(produto, l.cst.trimmed(), EmLista(nomes), nomes.size() == 1 ? QStringLiteral("deve") : QStringLiteral("devem"));
}

QString RecusaDaLinhaGravada(qint64 numtranssaida, qint64 numsaidas, const CaixasICMSDaLinha &caixas, QString *caixa,
                             QSqlDatabase db)
{
    // Both keys are asked for, so a line of another note is not found; a line not found gives no
    // refusal and leaves `caixa` untouched. The left join keeps a line whose product is no longer
    // registered.
    const auto l = Db::first(QStringLiteral("SELECT i.CST, i.aliqicms, i.bsicms, i.vlicms, i.codprod, p.descricao"
                                            " FROM nfsaidasitens i LEFT JOIN cadprod p ON p.codprod = i.codprod"
                                            " WHERE i.numsaidas = ? AND i.numtranssaida = ?"),
                             {numsaidas, numtranssaida}, db);
    if (!l)
        return {};
    const ICMSDaLinha linha = ICMSDasLinhas({*l}).constFirst();
    // `caixa` may be null. Otherwise it gets the first box to correct, or an empty text when the
    // line is accepted, since value(0) of an empty list is empty.
    if (caixa)
        *caixa = !CSTConhecido(linha.cst) ? caixas.cst : CaixasComICMSIndevido(linha, caixas).value(0);
    return RecusaDoICMSDaLinha(linha, caixas, NomeDoProduto(l->value(4), l->value(5).toString()));
}

namespace {

// The lines' figures of one tax in centavos made to add up to the head's
// `cabeca` where the head is their exact sum (`exatos`, as stored): each
// line takes its figure's whole centavos, and the centavos left to make the
// head go to the lines whose figures had the largest fractions, the first of
// equals first. Left as they were when the head is no such rounding.
void SomamACabeca(QList<qint64> &centavos, const QList<double> &exatos, qint64 cabeca)
{
    // Example: lines of 1,805 and 1,805 under a head of 361 have floors of 180 and 180 and equal
    // fractions. One centavo is lacking and the first line takes it: 181 and 180.
    QList<qint64> pisos;
    QList<double> restos;
    qint64 soma = 0;
    for (double exato : exatos) {
        // Rounding to six places removes binary noise before the floor: 0,29 x 100 comes out a
        // hair below 29, and its floor would lose a centavo.
        const double c = Arredonda(exato * 100.0, 6);
        const double piso = std::floor(c);
        pisos << qint64(piso);
        restos << c - piso;
        soma += qint64(piso);
    }
    const qint64 falta = cabeca - soma;
    // A line can rise by one centavo at most, and only if it had a fraction. A head below the
    // floors, or above what those lines can make up, is no rounding of their sum.
    if (falta < 0 || falta > std::count_if(restos.cbegin(), restos.cend(), [](double r) { return r > 0; }))
        return;
    QList<int> ordem(restos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // The stable sort keeps lines of equal fractions in their own order, so the same note gives
    // the same centavos at each reading.
    std::stable_sort(ordem.begin(), ordem.end(), [&restos](int a, int b) { return restos.at(a) > restos.at(b); });
    for (qint64 k = 0; k < falta; ++k)
        ++pisos[ordem.at(int(k))];
    centavos = pisos;
}

} // namespace

// The lists in the result (produtos, descontos, impostos, partes) run parallel to v.itens: the
// same position is the same line. The products come first because the discount, the value and the
// spreading all rest on them.
TotaisNota CalculaTotaisNota(const ValoresNota &v)
{
    TotaisNota t;
    QList<bool> levaST;
    QList<qint64> basesProprias, stProprias, ipiProprios;
    for (const ItemDaNota &i : v.itens) {
        const qint64 p = ProdutosDoItem(i.qt, i.preco);
        t.produtos << p;
        t.vProd = Soma(t.vProd, p);
        levaST << i.levaST;
        basesProprias << Centavos(i.baseST);
        stProprias << Centavos(i.st);
        ipiProprios << Centavos(i.ipi);
    }
    t.vDesc = Centavos(v.desconto);
    // Only records whether the discount fits the lines' products; nothing is refused here.
    // GravaTotaisNota turns a false into a refusal.
    t.descontoCabe = t.vDesc >= 0 && t.vDesc <= t.vProd;
    t.descontos = Rateia(t.vDesc, t.produtos);
    t.substituicao = Centavos(v.substituicao);
    t.baseST = Centavos(v.baseST);
    t.frete = Centavos(v.frete);
    t.seguro = Centavos(v.seguro);
    t.ii = Centavos(v.ii);
    t.ipi = Centavos(v.ipi);
    t.outras = Centavos(v.outras);
    // Example: products of 100,00, a discount of 10,00 and freight of 5,00 give 10000 - 1000 + 500
    // = 9500. A negative discount is left out, not added, and a result below zero becomes zero.
    qint64 valor = t.vProd;
    if (t.vDesc > 0)
        valor = Soma(valor, -t.vDesc);
    for (qint64 a : {t.substituicao, t.frete, t.seguro, t.ii, t.ipi, t.outras})
        valor = Soma(valor, a);
    t.vNF = std::max<qint64>(valor, 0);
    // The lines' sums are kept before a pad note's typed figures take the place of vProd and vNF;
    // DiferencasDaNota needs both sides.
    t.produtosDosItens = t.vProd;
    t.valorDosItens = t.vNF;
    // A pad note's products and value are what was typed.
    t.bloco = v.bloco;
    if (v.bloco) {
        t.vProd = Centavos(v.produtos);
        t.vNF = Centavos(v.valor);
    }
    for (const ItemDaNota &i : v.itens) {
        const ImpostosDoItem imp{Centavos(i.baseICMS), Centavos(i.icms), Centavos(i.pis), Centavos(i.cofins)};
        t.impostos << imp;
        t.impostosDosItens.baseICMS = Soma(t.impostosDosItens.baseICMS, imp.baseICMS);
        t.impostosDosItens.icms = Soma(t.impostosDosItens.icms, imp.icms);
        t.impostosDosItens.pis = Soma(t.impostosDosItens.pis, imp.pis);
        t.impostosDosItens.cofins = Soma(t.impostosDosItens.cofins, imp.cofins);
    }
    // The head's taxes as stored: what every reader shows, also of a note
    // an earlier build wrote with its lines' sum taken to the centavo only
    // at the end (1,805 + 1,805 under 3,61). There the lines' centavos are
    // made to add up to it (1,81 + 1,80): the head is no figure typed over
    // its lines, and a reader that lists them (the NF-e file) adds them up
    // to what the others show.
    t.impostosDaNota = {Centavos(v.baseICMS), Centavos(v.icms), Centavos(v.pis), Centavos(v.cofins)};
    // The two arrays of member pointers name the same tax at the same index, one in whole centavos
    // and one as stored. A new tax must go into both at the same position, and into the loop's
    // bound.
    qint64 ImpostosDoItem::*const campos[4] = {&ImpostosDoItem::baseICMS, &ImpostosDoItem::icms, &ImpostosDoItem::pis,
                                               &ImpostosDoItem::cofins};
    double ItemDaNota::*const exatosDoItem[4] = {&ItemDaNota::baseICMS, &ItemDaNota::icms, &ItemDaNota::pis,
                                                 &ItemDaNota::cofins};
    for (int k = 0; k < 4; ++k) {
        const qint64 cabeca = t.impostosDaNota.*campos[k];
        // Head and lines already agree, so the lines' centavos stay as they were rounded.
        if (cabeca == t.impostosDosItens.*campos[k])
            continue;
        double exato = 0;
        QList<double> exatos;
        QList<qint64> centavos;
        for (int i = 0; i < v.itens.size(); ++i) {
            exatos << v.itens.at(i).*exatosDoItem[k];
            exato += exatos.constLast();
            centavos << t.impostos.at(i).*campos[k];
        }
        // Only a head equal to the rounded sum of the stored figures is reconciled. Any other head
        // stays as it is, and the gap shows up in DiferencasDaNota.
        if (cabeca != Centavos(exato))
            continue;
        SomamACabeca(centavos, exatos, cabeca);
        qint64 soma = 0;
        for (int i = 0; i < centavos.size(); ++i) {
            t.impostos[i].*campos[k] = centavos.at(i);
            soma = Soma(soma, centavos.at(i));
        }
        t.impostosDosItens.*campos[k] = soma;
    }
    // Besides the sums, notes whether some line has ST or IPI of its own. Without any, the head's
    // amount is merely spread, and there is no line figure to compare it with.
    for (int k = 0; k < basesProprias.size(); ++k) {
        t.baseSTDosItens = Soma(t.baseSTDosItens, basesProprias.at(k));
        t.stDosItens = Soma(t.stDosItens, stProprias.at(k));
        t.ipiDosItens = Soma(t.ipiDosItens, ipiProprios.at(k));
        t.itensComST = t.itensComST || basesProprias.at(k) != 0 || stProprias.at(k) != 0;
        t.itensComIPI = t.itensComIPI || ipiProprios.at(k) != 0;
    }

    // What the note adds, spread over its items.
    const QList<qint64> fretes = Reparte(t.frete, t.produtos, {});
    // Insurance, II and other expenses are spread like the freight, by products over all lines,
    // since a line has no figure of its own for them.
    const QList<qint64> seguros = Reparte(t.seguro, t.produtos, {});
    const QList<qint64> iis = Reparte(t.ii, t.produtos, {});
    const QList<qint64> outras = Reparte(t.outras, t.produtos, {});
    // IPI, ST base and ST may stand on the lines, so those figures are used when they add up to
    // the head's. The two ST amounts are held to the lines marked levaST, while IPI may go to any.
    const QList<qint64> ipis = Proprias(t.ipi, ipiProprios, t.produtos, {});
    const QList<qint64> basesST = Proprias(t.baseST, basesProprias, t.produtos, levaST);
    const QList<qint64> sts = Proprias(t.substituicao, stProprias, t.produtos, levaST);
    // When the note has ST but no line may carry it, the shares above are all zero and do not add
    // up to the head; this flag tells the caller so.
    t.stCabe = (t.substituicao == 0 && t.baseST == 0) || levaST.contains(true);
    for (int k = 0; k < t.produtos.size(); ++k)
        t.partes << PartesDoItem{fretes.at(k), seguros.at(k), basesST.at(k), sts.at(k), ipis.at(k), iis.at(k),
                                 outras.at(k)};
    return t;
}

QList<DiferencaDaNota> DiferencasDaNota(const TotaisNota &t)
{
    QList<DiferencaDaNota> d;
    const auto confere = [&d](const char *coluna, qint64 nota, qint64 itens) {
        if (nota != itens)
            d.append({QLatin1String(coluna), nota, itens});
    };
    // For a note that is not a pad note these first two pairs are equal by construction, so they
    // can only differ where the figures were typed.
    confere("vlprod", t.vProd, t.produtosDosItens);
    confere("vlnota", t.vNF, t.valorDosItens);
    const ImpostosDoItem &n = t.impostosDaNota, &i = t.impostosDosItens;
    // The base too where no ICMS is charged on it (a regime that charges
    // none): the head's base is its lines' sum, as the NF-e file adds it up.
    confere("baseicms", n.baseICMS, i.baseICMS);
    confere("vlicms", n.icms, i.icms);
    confere("vlpis", n.pis, i.pis);
    confere("vlcofins", n.cofins, i.cofins);
    // Compared only when a line has ST of its own. A head with 5,00 of ST over lines that are all
    // zero is no difference: the amount is simply shared out.
    if (t.itensComST) {
        confere("basesubstituicao", t.baseST, t.baseSTDosItens);
        confere("vlsubstituicao", t.substituicao, t.stDosItens);
    }
    if (t.itensComIPI)
        confere("VlIPI", t.ipi, t.ipiDosItens);
    return d;
}

QString OndeSeDigita(const QString &coluna)
{
    static const QHash<QString, QString> kOnde = {
        {QStringLiteral("vlprod"), QStringLiteral("\"Vl. Produtos\" (Série D, Edição de Notas de Saída)")},
        {QStringLiteral("vlnota"), QStringLiteral("\"Vl. Nota\" (Série D, Edição de Notas de Saída)")},
        {QStringLiteral("baseicms"), QStringLiteral("\"Base ICMS\" (Nota Fiscal, Edição de Notas de Saída)")},
        {QStringLiteral("vlicms"), QStringLiteral("\"Valor ICMS\" (Nota Fiscal), \"Vl. ICMS\" (Edição de Notas de Saída)")},
        {QStringLiteral("vlpis"), QStringLiteral("\"Vl. PIS\" (Edição de Notas de Saída)")},
        {QStringLiteral("vlcofins"), QStringLiteral("\"Vl. COFINS\" (Edição de Notas de Saída)")},
        {QStringLiteral("basesubstituicao"), QStringLiteral("\"Base Subst.\" (Nota Fiscal), \"Base ST\" (Edição de Notas de Saída)")},
        {QStringLiteral("vlsubstituicao"),
         QStringLiteral("\"Valor Subst.\" (Nota Fiscal), \"Vl. Substituição\" (Edição de Notas de Saída)")},
        {QStringLiteral("VlIPI"), QStringLiteral("\"Valor IPI\" (Nota Fiscal), \"Vl. IPI\" (Edição de Notas de Saída)")},
    };
    // A column with no entry is returned under its own name. The lookup minds upper and lower
    // case, so "VlIPI" has to be spelt as DiferencasDaNota spells it.
    return kOnde.value(coluna, coluna);
}

QStringList ColunasValoresNota()
{
    // Used for the plain reading and for the locked one. Each head column that ValoresDaNota reads
    // must be listed, because Valor turns one left out into 0 without complaint; tipo and bloco
    // are there to tell a pad note.
    return {QStringLiteral("VlDesconto"), QStringLiteral("vlsubstituicao"), QStringLiteral("VlFrete"),
            QStringLiteral("VlSeguro"),   QStringLiteral("VlII"),           QStringLiteral("VlIPI"),
            QStringLiteral("vldespacessoria"), QStringLiteral("basesubstituicao"), QStringLiteral("baseicms"),
            QStringLiteral("vlicms"),     QStringLiteral("vlpis"),          QStringLiteral("vlcofins"),
            QStringLiteral("vlprod"),     QStringLiteral("vlnota"),         QStringLiteral("tipo"),
            QStringLiteral("bloco")};
}

ValoresNota ValoresDaNota(const ColunaDaNota &c, const QList<ItemDaNota> &itens, bool bloco)
{
    ValoresNota v;
    v.itens = itens;
    v.baseICMS = c(QStringLiteral("baseicms"));
    v.icms = c(QStringLiteral("vlicms"));
    v.pis = c(QStringLiteral("vlpis"));
    v.cofins = c(QStringLiteral("vlcofins"));
    v.bloco = bloco;
    // Products and value are read for a pad note only. For others CalculaTotaisNota makes them
    // from the lines and does not look at these two fields.
    if (bloco) {
        v.produtos = c(QStringLiteral("vlprod"));
        v.valor = c(QStringLiteral("vlnota"));
    }
    v.desconto = c(QStringLiteral("VlDesconto"));
    v.substituicao = c(QStringLiteral("vlsubstituicao"));
    v.frete = c(QStringLiteral("VlFrete"));
    v.seguro = c(QStringLiteral("VlSeguro"));
    v.ii = c(QStringLiteral("VlII"));
    v.ipi = c(QStringLiteral("VlIPI"));
    v.outras = c(QStringLiteral("vldespacessoria"));
    v.baseST = c(QStringLiteral("basesubstituicao"));
    return v;
}

ItemDaNota ItemDasColunas(const ColunaDaNota &c, const QString &cst)
{
    // Takes the columns through a function, so a database row or any other source can supply them.
    // The names are the lines' own: bs_st and vlst here are basesubstituicao and vlsubstituicao in
    // the head.
    ItemDaNota item{c(QStringLiteral("qtsaida")), c(QStringLiteral("prvenda"))};
    item.baseST = c(QStringLiteral("bs_st"));
    item.st = c(QStringLiteral("vlst"));
    item.ipi = c(QStringLiteral("vlipi"));
    item.levaST = CSTLevaST(cst);
    item.baseICMS = c(QStringLiteral("bsicms"));
    item.icms = c(QStringLiteral("vlicms"));
    item.pis = c(QStringLiteral("VlPIS"));
    item.cofins = c(QStringLiteral("VlCofins"));
    return item;
}

QList<ItemDaNota> ItensDaNota(const QList<QSqlRecord> &linhas)
{
    QList<ItemDaNota> itens;
    for (const QSqlRecord &i : linhas) {
        ItemDaNota item = ItemDasColunas([&i](const QString &coluna) { return Valor(i, coluna); },
                                         i.value(QStringLiteral("CST")).toString());
        // A line read without its CST may take the ST.
        if (!i.contains(QStringLiteral("CST")))
            item.levaST = true;
        itens << item;
    }
    return itens;
}

ValoresNota ValoresDaNota(const QSqlRecord &c, const QList<QSqlRecord> &itens)
{
    // Whether it is a pad note is decided from the stored row, so the record must hold both bloco
    // and tipo.
    const bool bloco = NotaDeBloco(c.value(QStringLiteral("bloco")), c.value(QStringLiteral("tipo")));
    return ValoresDaNota([&c](const QString &coluna) { return Valor(c, coluna); }, ItensDaNota(itens), bloco);
}

namespace {

std::optional<QSqlRecord> Cabecalho(qint64 numtranssaida, QSqlDatabase db)
{
    return Db::first(QStringLiteral("SELECT ") + ColunasValoresNota().join(QStringLiteral(", "))
                         + QStringLiteral(" FROM nfsaidas WHERE numtranssaida = ?"),
                     {numtranssaida}, db);
}

QList<QSqlRecord> Itens(qint64 numtranssaida, QSqlDatabase db)
{
    // The order fixes which position each share belongs to, and which line is "the first of
    // equals" when a centavo is left over. Without it, that centavo could move between lines from
    // one reading to the next.
    return Db::rows(QStringLiteral("SELECT qtsaida, prvenda, bs_st, vlst, vlipi, CST, bsicms, vlicms, VlPIS, VlCofins"
                                   " FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas"),
                    {numtranssaida}, db);
}

} // namespace

std::optional<ValoresNota> LeValoresNota(qint64 numtranssaida, QSqlDatabase db)
{
    const auto c = Cabecalho(numtranssaida, db);
    if (!c)
        return std::nullopt;
    return ValoresDaNota(*c, Itens(numtranssaida, db));
}

TotaisNota TotaisDaNota(qint64 numtranssaida, QSqlDatabase db)
{
    // A note that does not exist gives blank totals. A caller that has to tell it from a note
    // without amounts should use LeValoresNota, which returns nothing in that case.
    const auto v = LeValoresNota(numtranssaida, db);
    return v ? CalculaTotaisNota(*v) : TotaisNota{};
}

QString RecusaDoDesconto(double desconto, qint64 produtos, const QString &campo)
{
    // The products arrive in centavos and are turned into reais, the unit of the discount they are
    // compared with.
    const LeituraNumero l = ConfereDesconto(desconto, double(produtos) / 100.0, campo, QStringLiteral("o valor dos produtos"));
    return l.ok ? QString() : l.mensagem;
}

TotaisNota GravaTotaisNota(qint64 numtranssaida, std::optional<double> desconto, const QString &campo, QSqlDatabase db)
{
    return GravaTotaisNota(numtranssaida, desconto, campo, CaixasDaNota{}, db);
}

TotaisNota GravaTotaisNota(qint64 numtranssaida, std::optional<double> desconto, const QString &campo,
                           const CaixasDaNota &caixas, QSqlDatabase db)
{
    // Locking, reading, checking and writing share one transaction. The refusals below are all
    // thrown before the UPDATE, which is what lets their messages say that nothing was stored.
    return Db::emTransacao(db, [&] {
        // The figures go to the NF-e file: a blank protocol is no transmission.
        const QSqlRecord c = TravaNotaParaAlterar(numtranssaida, ColunasValoresNota(), db, EnviadaQuando::ProtocoloPreenchido);
        // The lines are read after the head was locked, so the figures checked and the figures
        // written come from the same state of the note.
        ValoresNota v = ValoresDaNota(c, Itens(numtranssaida, db));
        CaixasDaNota nomes = caixas;
        if (desconto)
            nomes.insert(QStringLiteral("VlDesconto"), campo);
        // What the figures were made of first, so that products or a value
        // past the column are named by the box that took them there.
        if (const QString recusa = RecusaDosTotaisNota(v, nomes); !recusa.isEmpty())
            throw RecusaNota(recusa);
        // A new discount is measured against the products as they stand: the lines' sum, or the
        // typed amount on a pad note.
        const qint64 produtos = CalculaTotaisNota(v).vProd;
        if (desconto) {
            if (const QString recusa = RecusaDoDesconto(*desconto, produtos, campo); !recusa.isEmpty())
                throw RecusaNota(recusa);
            v.desconto = *desconto;
        }
        // Calculated again because the new discount changes the value. The check after it also
        // covers a call without a discount: one of 50,00 already stored no longer fits once the
        // lines have dropped to 40,00.
        const TotaisNota t = CalculaTotaisNota(v);
        if (!t.descontoCabe)
            throw RecusaNota(QStringLiteral("O \"%1\" desta nota (%2) passaria do valor dos produtos (%3): diminua-o"
                                            " antes (\"Gerar Arquivo da NF-e\" > \"Desconto Global\"). Nada foi gravado.")
                                 .arg(campo, FormatarCentavos(t.vDesc), FormatarCentavos(t.vProd)));
        QString sql = QStringLiteral("UPDATE nfsaidas SET vlprod = ?, vlnota = ?");
        QVariantList valores = {double(t.vProd) / 100.0, double(t.vNF) / 100.0};
        // VlDesconto is written only when the caller gave one, and from vDesc, so it is stored at
        // whole centavos like the amounts made from it.
        if (desconto) {
            sql += QStringLiteral(", VlDesconto = ?");
            valores << double(t.vDesc) / 100.0;
        }
        valores << numtranssaida;
        Db::exec(sql + QStringLiteral(" WHERE numtranssaida = ?"), valores, db);
        return t;
    });
}

namespace {

// The editor of notes shows every figure: its boxes name a column another
// writer does not.
const CaixasDaNota &CaixasDoEditor()
{
    static const CaixasDaNota caixas = {
        {kCaixaDosItens, QStringLiteral("prvenda")},     {QStringLiteral("VlDesconto"), QStringLiteral("Vl. Desconto")},
        {QStringLiteral("vlsubstituicao"), QStringLiteral("Vl. Substituição")},
        {QStringLiteral("VlFrete"), QStringLiteral("Vl. Frete")},   {QStringLiteral("VlSeguro"), QStringLiteral("Vl. Seguro")},
        {QStringLiteral("VlII"), QStringLiteral("Vl. II")},         {QStringLiteral("VlIPI"), QStringLiteral("Vl. IPI")},
        {QStringLiteral("vldespacessoria"), QStringLiteral("Desp. Acessória")},
    };
    return caixas;
}

} // namespace

QString CaixaDaNota(const CaixasDaNota &caixas, const QString &coluna)
{
    // The caller's name for the box comes first, then the editor's, and last the column's own
    // name, so a message has something to call the figure by.
    return caixas.value(coluna, CaixasDoEditor().value(coluna, coluna));
}

QString PorqueTotaisNaoCabem(const ValoresNota &v, const CaixasDaNota &caixas)
{
    // Checks in the order the amounts build up: each line's total, the sum of the products, then
    // the note's value. It stops at the first that does not fit and returns its message; an empty
    // text means all of them fit.
    QList<QPair<QString, qint64>> itens;
    for (const ItemDaNota &i : v.itens) {
        itens.append({CaixaDaNota(caixas, kCaixaDosItens), ProdutosDoItem(i.qt, i.preco)});
        // Each line keeps its own total too.
        if (const LeituraNumero linha = ConfereSoma(0, {itens.constLast()}, QStringLiteral("o total do item")); !linha.ok)
            return linha.mensagem;
    }
    const LeituraNumero produtos = ConfereSoma(0, itens, QStringLiteral("o valor dos produtos"));
    if (!produtos.ok)
        return produtos.mensagem;
    // The discount first: a value that only passes the column before it is
    // taken off is no value the note holds.
    const QList<QPair<QString, double>> parcelas = {
        {QStringLiteral("VlDesconto"), -std::max(v.desconto, 0.0)}, {QStringLiteral("vlsubstituicao"), v.substituicao},
        {QStringLiteral("VlFrete"), v.frete},     {QStringLiteral("VlSeguro"), v.seguro},
        {QStringLiteral("VlII"), v.ii},           {QStringLiteral("VlIPI"), v.ipi},
        {QStringLiteral("vldespacessoria"), v.outras}};
    // Keeps the order of `parcelas`, with each amount in centavos beside the name of its box, so
    // the message can point to the figure that went too far.
    QList<QPair<QString, qint64>> somadas;
    for (const auto &[coluna, valor] : parcelas)
        somadas.append({CaixaDaNota(caixas, coluna), Centavos(valor)});
    // Goes on from the products already summed instead of from zero.
    const LeituraNumero valor = ConfereSoma(produtos.unidades, somadas, QStringLiteral("o valor da nota"));
    return valor.ok ? QString() : valor.mensagem;
}

QString RecusaDosTotaisNota(const ValoresNota &v, const CaixasDaNota &caixas)
{
    const QString porque = PorqueTotaisNaoCabem(v, caixas);
    return porque.isEmpty() ? QString() : porque + QStringLiteral(" Nada foi gravado.");
}

namespace {

// The head columns the lines' taxes sum into, each with the line's column
// that makes it.
const QList<std::pair<QString, QString>> &ColunasDosImpostos()
{
    // GravaImpostosDasLinhas builds its lists from these pairs and ColunasDaNotaDaLinha searches
    // them the other way round, so both follow a change made here. The ST base has a second head
    // column, VlBaseST, which is handled where the sums are written.
    static const QList<std::pair<QString, QString>> colunas = {
        {QStringLiteral("baseicms"), QStringLiteral("bsicms")}, {QStringLiteral("vlicms"), QStringLiteral("vlicms")},
        {QStringLiteral("vlpis"), QStringLiteral("VlPIS")},       {QStringLiteral("vlcofins"), QStringLiteral("VlCofins")},
        {QStringLiteral("VlIPI"), QStringLiteral("vlipi")},       {QStringLiteral("basesubstituicao"), QStringLiteral("bs_st")},
        {QStringLiteral("vlsubstituicao"), QStringLiteral("vlst")}};
    return colunas;
}

} // namespace

QStringList ColunasDaNotaDaLinha(const QString &colunaDaLinha)
{
    // The result has the form GravaImpostosDasLinhas takes in `colunas`. Example: "vlicms" gives
    // vlicms and pericms, "bs_st" gives basesubstituicao, "CST" gives pericms alone, and "qtsaida"
    // gives nothing.
    QStringList r;
    for (const auto &[cabeca, linha] : ColunasDosImpostos())
        if (linha.compare(colunaDaLinha, Qt::CaseInsensitive) == 0)
            r << cabeca;
    // Which lines carry ICMS of their own, and at what rate: the head's rate.
    for (const char *c : {"CST", "aliqicms", "bsicms", "vlicms"})
        if (colunaDaLinha.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            r << QStringLiteral("pericms");
    return r;
}

namespace {

// The head's rate made the lines' (AliquotaDaNota), unless it is so already.
void GravaAliquotaDasLinhas(qint64 numtranssaida, bool semICMS, QSqlDatabase db)
{
    const double aliquota = AliquotaDaNota(numtranssaida, semICMS, db);
    // The operator <=> compares NULL as a value, so a head whose rate is NULL is also updated;
    // with a plain "<>" that row would be skipped.
    Db::exec(QStringLiteral("UPDATE nfsaidas SET pericms = ? WHERE numtranssaida = ? AND NOT (pericms <=> ?)"),
             {aliquota, numtranssaida, aliquota}, db);
}

} // namespace

void GravaImpostosDasLinhas(qint64 numtranssaida, bool semICMS, QSqlDatabase db, const QStringList &colunas)
{
    // The rate is handled apart because it is taken from one line and is not a sum. It is written
    // before the sums are checked, so a caller needs a transaction around the whole call for a
    // later refusal to undo it.
    if (colunas.contains(QStringLiteral("pericms"), Qt::CaseInsensitive))
        GravaAliquotaDasLinhas(numtranssaida, semICMS, db);
    // Two parallel lists: position k is a head column in one and the line column that feeds it in
    // the other. The queries select in this same order, which is why values are read by k below.
    // Head columns not asked for are left alone.
    QStringList daNota, dasLinhas;
    for (const auto &[cabeca, linha] : ColunasDosImpostos())
        if (colunas.contains(cabeca, Qt::CaseInsensitive)) {
            daNota << cabeca;
            dasLinhas << linha;
        }
    if (daNota.isEmpty())
        return;
    const auto cab = Db::first(QStringLiteral("SELECT ") + daNota.join(QStringLiteral(", "))
                                   + QStringLiteral(" FROM nfsaidas WHERE numtranssaida = ?"),
                               {numtranssaida}, db);
    if (!cab)
        return;
    // Each line's figure to the centavo, as every reader takes it.
    QList<qint64> somas(daNota.size(), 0);
    // Example: two lines of 1,807 give 181 + 181 = 362, not the 361 their exact sum would round
    // to.
    for (const QSqlRecord &l : Db::rows(QStringLiteral("SELECT ") + dasLinhas.join(QStringLiteral(", "))
                                            + QStringLiteral(" FROM nfsaidasitens WHERE numtranssaida = ?"),
                                        {numtranssaida}, db))
        for (int k = 0; k < daNota.size(); ++k) {
            // Centavos answers an amount out of range with a marker value, which has to be caught
            // here: added in, it would pass for a real figure.
            const qint64 c = Centavos(l.value(k).toDouble());   // NULL reads 0
            if (c == kCentavosForaDoAlcance)
                throw std::overflow_error("Um imposto da nota passa do maior valor que o programa guarda.");
            somas[k] = Soma(somas.at(k), c);
        }
    QStringList sets;
    QVariantList valores;
    for (int k = 0; k < daNota.size(); ++k) {
        const QString &coluna = daNota.at(k);
        qint64 soma = somas.at(k);
        // A regime without ICMS charges none; the base stays its lines' sum,
        // as the generators write it and the NF-e file adds it up.
        if (semICMS && coluna == QLatin1String("vlicms"))
            soma = 0;
        // Each sum named by the lines' column that makes it.
        if (soma > kMaximoCentavosColuna || soma < -kMaximoCentavosColuna)
            throw RecusaNota(QStringLiteral("A soma de \"%1\" das linhas da nota passa do que se pode guardar (%2)."
                                            " Nada foi gravado.")
                                 .arg(dasLinhas.at(k), FormatarCentavos(kMaximoCentavosColuna)));
        // A column is skipped only if it already holds exactly this amount: 3,614 has the same
        // centavos as 3,61 and is still replaced. The ST base is written even when equal, because
        // the row read holds only basesubstituicao and cannot show whether VlBaseST differs.
        const double reais = double(soma) / 100.0;
        // The ST base is held twice in the head: both follow the lines.
        const bool base = coluna == QLatin1String("basesubstituicao");
        // A head left NULL reads 0: it holds a sum of nothing already.
        if (!base && Centavos(cab->value(k).toDouble()) == soma && cab->value(k).toDouble() == reais)
            continue;
        sets << coluna + QStringLiteral(" = ?");
        valores << reais;
        if (base) {
            sets << QStringLiteral("VlBaseST = ?");
            valores << reais;
        }
    }
    // The head already agrees with its lines, so no UPDATE is sent.
    if (sets.isEmpty())
        return;
    valores << numtranssaida;
    // Only the tax columns change here; vlnota, which includes ST and IPI, follows when
    // GravaTotaisNota is called afterwards.
    Db::exec(QStringLiteral("UPDATE nfsaidas SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE numtranssaida = ?"),
             valores, db);
}

void GravaTotaisDasLinhas(qint64 numtranssaida, const QList<qint64> &numsaidas, const QString &caixa, QSqlDatabase db)
{
    // Expects a transaction around it: a refusal at the third line comes after the first two were
    // updated, and only a rollback makes "nothing was stored" true for them.
    for (qint64 linha : numsaidas) {
        const auto l = Db::first(QStringLiteral("SELECT qtsaida, prvenda FROM nfsaidasitens WHERE numsaidas = ? AND numtranssaida = ?"),
                                 {linha, numtranssaida}, db);
        // A number that is not a line of this note is passed over without an error.
        if (!l)
            continue;
        const qint64 produtos = ProdutosDoItem(Valor(*l, QStringLiteral("qtsaida")), Valor(*l, QStringLiteral("prvenda")));
        if (const LeituraNumero cabe = ConfereSoma(0, {{caixa, produtos}}, QStringLiteral("o total do item")); !cabe.ok)
            throw RecusaNota(cabe.mensagem + QStringLiteral(" Nada foi gravado."));
        // Example: 3 x 2,50 stores 7,50. The second total takes the same amount only where it
        // already had one; a NULL in vltotalnfger stays NULL.
        const double total = double(produtos) / 100.0;
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET vltotalnf = ?, vltotalnfger = IF(vltotalnfger IS NULL, NULL, ?)"
                                " WHERE numsaidas = ? AND numtranssaida = ?"),
                 {total, total, linha, numtranssaida}, db);
    }
}
