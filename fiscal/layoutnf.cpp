#include "layoutnf.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"

#include <algorithm>

const QString kMascaraQuantidadeNota = QStringLiteral("##0.###");

const char kItensExcedidos[] = "ATENÇÃO: Quantidade de itens excedeu os limites da Nota Fiscal...";

const QList<CampoLayout> &CamposLayout()
{
    static const QList<CampoLayout> campos = {
        {"IndicSaida", "\"X\" Saída", 0, false},
        {"IndicEntrada", "\" X \" Entrada", 0, false},
        {"NumNotaCab", "Nº Nota", 0, false},
        {"DescNatOper", "Natureza da Operação", 0, true},
        {"CFOP", "CFOP", 0, false},
        {"IE", "I.E. Subst. Tributário", 0, false},
        {"Nome", "Nome / Razão Social", 0, true},
        {"CNPJ", "CNPJ / CPF", 0, false},
        {"DtEmissao", "Data de Emissão", 0, false},
        {"Endereco", "Endereço", 0, true},
        {"Numero", "Número", 0, false},
        {"Bairro", "Bairro", 0, true},
        {"CEP", "CEP", 0, false},
        {"DtSaida", "Data de Saída", 0, false},
        {"Municipio", "Município", 0, true},
        {"Fone", "Fone", 0, false},
        {"UF", "UF", 0, false},
        {"IECliente", "I.E. do Cliente", 0, false},
        {"CodItens", "Código", 1, false},
        {"Descricao", "Descrição", 1, true},
        {"CLFiscal", "Cl. Fiscal", 1, false},
        {"ST", "Sit. Tributária", 1, false},
        {"Und", "Unidade", 1, false},
        {"Qtde", "Quantidade", 1, false},
        {"VlUnit", "Valor Unitário", 1, false},
        {"VlTotal", "Valor Total", 1, false},
        {"AliqICMS", "Alíq. ICMS", 1, false},
        {"AliqIPI", "Alíq. IPI", 1, false},
        {"VlIPI", "Valor IPI", 1, false},
        {"BaseICMS", "Base ICMS", 2, false},
        {"VlTotalICMS", "Valor ICMS", 2, false},
        {"BaseST", "Base ICMS Subst.", 2, false},
        {"VlTotalST", "Valor ICMS Subst.", 2, false},
        {"VlTotalProdutos", "Total dos Produtos", 2, false},
        {"VlTotalFrete", "Valor do Frete", 2, false},
        {"VlTotalSeguro", "Valor do Seguro", 2, false},
        {"VlTotalOutrasDespesas", "Outras Despesas", 2, false},
        {"VlTotalIPI", "Total do IPI", 2, false},
        {"VlTotalNF", "Total da Nota", 2, false},
        {"Transportador", "Transportador", 3, true},
        {"ContaFrete", "Frete por Conta", 3, false},
        {"Placa", "Placa", 3, false},
        {"PlacaUF", "UF da Placa", 3, false},
        {"TransportadorCNPJ", "CNPJ / CPF Transp.", 3, false},
        {"TransportadorEndereco", "Endereço Transp.", 3, true},
        {"TransportadorMunicipio", "Município Transp.", 3, true},
        {"TransportadorUF", "UF Transp.", 3, false},
        {"TransportadorIE", "I.E. Transp.", 3, false},
        {"QtdeVolumes", "Quantidade de Volumes", 3, false},
        {"Especie", "Espécie", 3, false},
        {"Marca", "Marca", 3, false},
        {"PesoLiquido", "Peso Líquido", 3, false},
        {"PesoBruto", "Peso Bruto", 3, false},
        {"ObsAleatoria", "Observação da Nota", 3, true},
        {"ObsAleatoria2", "Observações Livres", 3, true},
        {"DtEmissaoRod", "Data de Emissão (Rodapé)", 3, false},
        {"Selo", "Selo Fiscal", 3, false},
        {"NumNotaRod", "Nº Nota (Rodapé)", 3, false},
    };
    return campos;
}

QString ColunaLinha(const QString &campo)
{
    return campo == QLatin1String("BaseICMS") ? QStringLiteral("LinColBaseICMS") : QStringLiteral("Lin") + campo;
}

int LayoutNF::col(const QString &campo) const
{
    return valor(QStringLiteral("Col") + campo) + valor(QStringLiteral("DeslocColunas"));
}

int LayoutNF::lin(const QString &campo) const
{
    return valor(ColunaLinha(campo)) + valor(QStringLiteral("DeslocLinhas"));
}

void LayoutNF::preparaPagina(TextPrinter &p) const
{
    const int linhas = valor(QStringLiteral("QtLinhasDoc"));
    const int colunas = valor(QStringLiteral("QtColunasDoc"));
    p.setPageSize(linhas > 0 ? linhas : 66, colunas > 0 ? colunas : 96);
    p.setLinesPerInch(8);
    p.setDefaultPitch(12);
    p.setSemAcento(true);
    p.setPreview(true);
    p.setTitle(QStringLiteral("Impressao de Notas Fiscais"));
}

bool LayoutNF::posicionado(const QString &campo) const
{
    return valor(QStringLiteral("Col") + campo) > 0 && valor(ColunaLinha(campo)) > 0;
}

void LayoutNF::imp(TextPrinter &p, const QString &campo, const QString &texto, bool corta, const TextStyle &estilo) const
{
    if (!posicionado(campo))
        return;
    const QString t = corta ? CortaEmColunas(texto, std::max(0, tam(campo))) : texto;
    p.impf(lin(campo), col(campo), t, estilo);
}

// A value's box on the form is its mask's columns from the field's column:
// a wider value takes a smaller pitch there rather than growing over the
// box on its left or off the paper (a total at column 2 lost its millions).
void LayoutNF::impval(TextPrinter &p, const QString &campo, const QString &mascara, double v,
                      const TextStyle &estilo) const
{
    if (!posicionado(campo))
        return;
    p.impvalNaCaixa(lin(campo), col(campo), mascara, v, estilo);
}

void LayoutNF::impItem(TextPrinter &p, int linha, const QString &campo, const QString &texto) const
{
    if (valor(QStringLiteral("Col") + campo) > 0)
        p.imp(linha, col(campo), texto);
}

void LayoutNF::impFiguraItem(TextPrinter &p, int linha, const QString &campo, const QString &texto,
                             const QList<FiguraItem> &figuras) const
{
    if (valor(QStringLiteral("Col") + campo) <= 0)
        return;
    const auto propria = std::find_if(figuras.cbegin(), figuras.cend(), [&](const FiguraItem &f) { return f.campo == campo; });
    const int largura = propria != figuras.cend() ? int(propria->mascara.size()) : 0;
    const int inicio = col(campo), fim = inicio + largura - 1;
    // The last column of the nearest box that begins before this one.
    int antes = 0, inicioAntes = 0;
    for (const FiguraItem &f : figuras) {
        if (f.campo == campo || valor(QStringLiteral("Col") + f.campo) <= 0)
            continue;
        const int c = col(f.campo);
        if (c < inicio && c >= inicioAntes) {
            inicioAntes = c;
            antes = c + int(f.mascara.size()) - 1;
        }
    }
    TextStyle estilo;
    if (inicioAntes > 0 && antes >= inicio - 1)
        // The pitch at which the figure and a blank before it fit the box.
        estilo.pitch = p.pitchNaCaixa(QLatin1Char(' ') + texto, largura);
    p.impdNaCaixa(linha, fim, largura, texto, estilo);
}

int LayoutNF::salaQuantidade() const
{
    return salaQuantidade(-1);
}

int LayoutNF::salaQuantidade(int colunasDaUnidade) const
{
    constexpr int kMascara = 3;   // "##0"
    if (valor(QStringLiteral("ColQtde")) <= 0)
        return kMascara;
    // The item fields that may come before it on the line, with the columns
    // each takes at most (the unit: what it holds, when known).
    const std::pair<const char *, int> antes[] = {{"Und", colunasDaUnidade >= 0 ? colunasDaUnidade : 5},
                                                  {"CLFiscal", 2},
                                                  {"Descricao", std::max(0, tam(QStringLiteral("Descricao")))},
                                                  {"CodItens", 11}};
    const int fimDaMascara = col(QStringLiteral("Qtde")) + kMascara - 1;
    int inicio = 1;
    for (const auto &[campo, largura] : antes) {
        if (valor(QStringLiteral("Col") + QLatin1String(campo)) <= 0)
            continue;
        const int c = col(QLatin1String(campo));
        if (c < col(QStringLiteral("Qtde")))
            inicio = std::max(inicio, c + largura + 1);   // a blank after it
    }
    if (colunasDaUnidade >= 0)
        return fimDaMascara - inicio + 1;
    return std::max(kMascara, fimDaMascara - inicio + 1);
}

void LayoutNF::impQuantidadeItem(TextPrinter &p, int linha, double quantidade, const QString &unidade) const
{
    if (valor(QStringLiteral("ColQtde")) <= 0)
        return;
    const QString texto = FormatFloat(kMascaraQuantidadeNota, quantidade);
    const int fim = col(QStringLiteral("Qtde")) + 2;
    const int sala = salaQuantidade();
    if (!unidade.isNull()) {
        // The room the layout gives reaches back over the unit's columns (a
        // unit printed right before the quantity): "UN" and "0,001" would
        // read "UN0,001". The figure takes what the unit leaves, a blank
        // after it; where that does not hold it even at the smallest pitch,
        // its box grows right, a blank short of the price's.
        const int livre = salaQuantidade(int(ColunasDoTexto(unidade)));
        if (livre < sala) {
            if (livre > 0 && p.pitchNaCaixa(texto, livre) > 0) {
                p.impdNaCaixa(linha, fim, livre, texto);
                return;
            }
            const int fimDoPreco = valor(QStringLiteral("ColVlUnit")) > 0 && col(QStringLiteral("VlUnit")) > fim
                ? col(QStringLiteral("VlUnit")) - 2
                : fim;
            for (int f = fim + 1; f <= fimDoPreco; ++f)
                if (const int l = livre + (f - fim); l > 0 && p.pitchNaCaixa(texto, l) > 0) {
                    p.impdNaCaixa(linha, f, l, texto);
                    return;
                }
        }
    }
    p.impdNaCaixa(linha, fim, sala, texto);
}

LayoutNF LeLayoutNF(int codLayout, QSqlDatabase db)
{
    const auto r = Db::first(QStringLiteral("SELECT * FROM cadlayoutnf WHERE CodLayout = ?"), {codLayout}, db);
    return r ? LayoutNF(*r) : LayoutNF();
}

RegraNumero RegraTaxaIPIDoItem()
{
    return RegraNumero::percentualAte(2, kMaiorTaxaIPIImpressa);
}
