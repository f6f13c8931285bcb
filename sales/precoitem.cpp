/*
 * Prices one order line from plain values, with no database access and no state kept between
 * calls. A product falls into one of five classes, and the class decides the unit price, the
 * discount, whether the grams can be edited and how the total is formed. Both proposal functions
 * work in the same order: quantity, grams, class rule, total, since each step reads what the
 * earlier ones left in the line. The Falta, Valida and ForaDaImpressao functions check a line or a
 * typed value and answer with a message, where an empty text means accepted.
 */
#include "sales/precoitem.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"

#include <cmath>

namespace PrecoItem {

namespace {

bool eCorrente(const Produto &p)
{
    return p.cormiudeza.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
}

bool emOuro(const Produto &p)
{
    return p.vendaemouro.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

bool meiaUnidade(const Produto &p)
{
    return p.TipoFracionamento.trimmed().compare(QLatin1String("MEIA"), Qt::CaseInsensitive) == 0;
}

// The class rule: unit price, discount and grams edit; `gramas` already set.
void aplicaClasse(const Produto &produto, const Pedido &pedido, Linha &l)
{
    switch (ClasseDoProduto(produto)) {
    case Classe::A:
        // With a gold value of 300 and 2.5 grams the unit price is 750.000.
        l.unit = Arredonda(pedido.indice * l.gramas, 3);
        l.desconto = pedido.descontoCorrente;
        l.editGramas = Gramas::Desabilita;
        break;
    case Classe::B:
        l.unit = Arredonda(produto.punit, 3);
        l.desconto = pedido.descontoCorrente;
        l.editGramas = Gramas::Habilita;
        break;
    case Classe::C:
        // No price proposed: the editor keeps what it had (0 after the
        // reference changed).
        l.desconto = pedido.descontoForma;
        l.editGramas = Gramas::Mantem;
        break;
    case Classe::D:
        l.unit = Arredonda(pedido.indice * l.gramas, 3);
        l.desconto = pedido.descontoMiudeza;
        l.editGramas = Gramas::Desabilita;
        break;
    case Classe::E:
        l.unit = Arredonda(produto.punit, 3);
        l.desconto = pedido.descontoMiudeza;
        l.editGramas = Gramas::Desabilita;
        break;
    }
    // Runs after the switch so that the gross price replaces the class's unit price; the discount
    // and the grams-edit setting chosen above stay.
    if (pedido.vendaBruta) {
        l.unit = Arredonda(produto.PRBRUTO, 3);
        l.gramas = 0;
    }
}

double quantidadeValida(double qt)
{
    // Infinity and NaN fall back to 1 as well.
    return (std::isfinite(qt) && qt > 0) ? qt : 1.0;
}

} // namespace

Classe ClasseDoProduto(const Produto &p)
{
    if (eCorrente(p)) {
        if (emOuro(p))
            return Classe::A;
        // Trimmed and uppercased, so a reference typed as "pu" counts as PU. The prefix matters
        // only for chains not sold by gold.
        const QString prefixo = CortaInteiro(p.Referencia.trimmed(), 2).toUpper();
        if (prefixo == QLatin1String("PU") || prefixo == QLatin1String("CO") || prefixo == QLatin1String("TE"))
            return Classe::B;
        return Classe::C;
    }
    return emOuro(p) ? Classe::D : Classe::E;
}

double DescontoDaForma(int itemIndex)
{
    switch (itemIndex) {
    case 1:
        return 10;
    case 2:
        return 15;
    case 3:
        return 20;
    default:
        return 0;
    }
}

Linha PropoeProduto(const Produto &produto, const Pedido &pedido, double qtDigitada)
{
    Linha l;
    l.qt = Arredonda(quantidadeValida(qtDigitada), 3);
    l.gramas = Trunca(produto.indouro, 3);
    aplicaClasse(produto, pedido, l);
    CalculaTotal(produto, l);
    return l;
}

Linha SaiQuantidade(const Produto &produto, const Pedido &pedido, const Linha &editor)
{
    // Starting from the editor's copy matters for class C, whose rule sets no unit price: the one
    // shown is kept, where PropoeProduto starts from a new line at 0.
    Linha l = editor;
    l.qt = Arredonda(quantidadeValida(editor.qt), 3);
    // The half-unit rounding works on text, so the quantity is written out with three decimals and
    // parsed back.
    if (meiaUnidade(produto))
        l.qt = ParseValor(ArredondaMeiaUnidade(FormatFloat(QStringLiteral("0.000"), l.qt)));
    // Must be set before the class rule, which multiplies these grams by the gold value for
    // classes A and D.
    l.gramas = Trunca(editor.gramas, 3);
    aplicaClasse(produto, pedido, l);
    CalculaTotal(produto, l);
    return l;
}

void CalculaTotal(const Produto &produto, Linha &l)
{
    l.liquido = Arredonda(l.unit - l.unit * l.desconto / 100.0, 3);
    // The total uses the net price unrounded: 1.111 less 10 % is 0.9999, shown as 1.000, and 100
    // units come to 99.99, not 100.00.
    const double liquido = l.unit - l.unit * l.desconto / 100.0;
    switch (ClasseDoProduto(produto)) {
    case Classe::A:
    case Classe::D:
        l.total = Arredonda(liquido * l.qt, 2);
        break;
    case Classe::B:
    case Classe::C:
        l.total = Arredonda(liquido * l.gramas, 2);
        break;
    case Classe::E: {
        // On the list price also in a gross order.
        const double a = l.qt * produto.punit;
        // Three pieces at 19.99 less 10 % make 59.97 - 5.997 = 53.973, stored as 53.97.
        l.total = Arredonda(a - l.desconto * a / 100.0, 2);
        break;
    }
    }
}

QString FaltaValorOuro(const Produto &produto, const Pedido &pedido)
{
    const Classe c = ClasseDoProduto(produto);
    if (pedido.vendaBruta || (c != Classe::A && c != Classe::D) || pedido.indice > 0)
        return {};
    const QString ref = produto.Referencia.trimmed();
    return QStringLiteral("O produto %1é vendido pelo peso em ouro, e o valor do ouro desta venda está em 0,00: "
                          "o item não tem preço.\nInforme o \"Valor do Ouro (Venda):\" no Cadastro de Parâmetros "
                          "(Cadastros > Empresa > Cadastro de Parâmetros, aba \"Parâmetros Gerais\") e comece "
                          "uma nova venda, ou digite o \"Valor Ouro R$\" no cabeçalho da venda.")
        .arg(ref.isEmpty() ? QString() : ref + QLatin1Char(' '));
}

QString FaltaPreco(const Produto &produto, const Pedido &pedido, const Linha &linha)
{
    // Asked first: the texts further down send the user to the product's record, while here the
    // cause is the order's gold value. The line's own numbers are not looked at yet.
    if (const QString ouro = FaltaValorOuro(produto, pedido); !ouro.isEmpty())
        return ouro;
    if (!SemPreco(linha.unit, linha.total))
        return {};
    const QString ref = produto.Referencia.trimmed();
    const QString nome = ref.isEmpty() ? QStringLiteral("O produto") : QStringLiteral("O produto ") + ref;
    const QString zero = QStringLiteral(" o item entraria com preço unitário 0,000 e total 0,00.\n");
    // Gross comes before class C, because a gross order prices that class too, from PRBRUTO.
    if (pedido.vendaBruta)
        return nome + QStringLiteral(" está com o preço bruto em 0,00:") + zero
            + QStringLiteral("Informe o preço bruto do produto no Cadastro de Produtos.");
    if (ClasseDoProduto(produto) == Classe::C)
        return nome
            + QStringLiteral(" é uma corrente que não é vendida pelo peso em ouro e cuja referência não começa com"
                             " PU, CO ou TE: para ela nenhum preço unitário é proposto, e")
            + zero
            + QStringLiteral("O preço unitário teria de ser digitado, e esta tela não o aceita: altere a linha do"
                             " produto no Cadastro de Produtos (\"Tipo:\" Corrente ou Miudeza, \"VENDA EM OURO\")"
                             " ou a sua referência.");
    return nome + QStringLiteral(" não tem preço:") + zero
        + QStringLiteral("Informe o preço de venda do produto (ou o seu peso em ouro, se é vendido em ouro) no"
                         " Cadastro de Produtos.");
}

bool SemPreco(double unit, double total)
{
    // The limits are half of the last stored decimal: 0.0004 with a total of 0.004 has no price,
    // 0.001 has one. As a negated test it also counts NaN in both values as no price.
    return !(std::abs(unit) >= 0.0005 || std::abs(total) >= 0.005);
}

QString ValidaQuantidade(double qt)
{
    return (std::isfinite(qt) && qt > 0) ? QString() : kMsgQuantidade;
}

QString ValidaDesconto(double desconto)
{
    return (std::isfinite(desconto) && desconto >= 0 && desconto <= 100)
        ? QString()
        : QStringLiteral("O valor digitado em \"Desconto %\" não é válido: informe um desconto de 0 a 100 %.");
}

QString ForaDaImpressao(double qt, double punit, double vlliq)
{
    // The first limit passed gives the message. Sizes are compared without their sign, so a
    // negative line is held to the same cells.
    if (std::fabs(qt) > kMaiorQuantidade)
        return MensagemNumero(QStringLiteral("Quantidade"), RegraNumero::quantidade().ate(kMaiorQuantidade));
    if (std::fabs(punit) > kMaiorUnitario)
        return MensagemNumero(QStringLiteral("Unit."), RegraNumero::valor(3).ate(kMaiorUnitario));
    // Half a centavo of slack lets through a total that still rounds to the largest one printed.
    if (std::fabs(vlliq) >= kMaiorTotal + 0.005)
        return QStringLiteral("O Total do item (Quantidade x Unit. Liq.) passa de %1, o maior que o pedido impresso mostra"
                              " numa linha.")
            .arg(FormatarValor(kMaiorTotal));
    return {};
}

double Trunca(double v, int casas)
{
    if (!std::isfinite(v))
        return 0;
    const double f = std::pow(10.0, casas);
    // The value as typed: taken to 15 significant digits before cutting, so
    // 0.3 (stored as 0.29999...) is not cut to 0.299.
    const double typed = QString::number(v * f, 'g', 15).toDouble();
    // Cut toward zero, so -1.2349 gives -1.234.
    return std::trunc(typed) / f;
}

} // namespace PrecoItem
