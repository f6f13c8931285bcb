/*
 * Turns one layout row into positions on a pre-printed invoice form and prints texts and figures
 * there. Header, totals and footer fields go one by one through imp and impval, which skip a field
 * the row leaves unplaced. An item line is handled whole: camposDoItem formats its fields,
 * DispoeLinha finds each a place and a pitch, and ImprimeLinha prints them. The refusal methods
 * run the same first two steps and word the failure instead of printing, so a change to either
 * step alters both what prints and what is refused.
 */
#include "layoutnf.h"
#include "regrasnf.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"

#include <algorithm>
#include <cmath>

// A const at namespace scope is local to its source unless already declared extern, so the include
// of layoutnf.h is what lets other sources link to this one and to kItensExcedidos.
const QString kMascaraQuantidadeNota = QStringLiteral("##0.###");

const char kItensExcedidos[] = "ATENÇÃO: Quantidade de itens excedeu os limites da Nota Fiscal...";

// The table is built on the first call and shared by reference afterwards. Each name is a suffix
// completed with Col, Lin or Tam to reach the row's columns, so renaming one here breaks its
// lookup. Page 1 also decides which columns MudaALinhaDoItem compares.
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

// The offset is added even to a column of 0: with DeslocColunas 3, an unplaced field would come
// out at column 3. Callers therefore test the raw Col value first. A column the row lacks reads as
// 0.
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
    // The fallback of 96 columns must stay equal to the one in ultimaColuna, or item lines would
    // be laid out for a page of another width.
    p.setPageSize(linhas > 0 ? linhas : 66, colunas > 0 ? colunas : 96);
    p.setLinesPerInch(8);
    p.setDefaultPitch(kPassoDaNota);
    p.setSemAcento(true);
    p.setPreview(true);
    p.setTitle(QStringLiteral("Impressao de Notas Fiscais"));
}

// Tests the row's raw values, before the offsets that col and lin add.
bool LayoutNF::posicionado(const QString &campo) const
{
    return valor(QStringLiteral("Col") + campo) > 0 && valor(ColunaLinha(campo)) > 0;
}

void LayoutNF::imp(TextPrinter &p, const QString &campo, const QString &texto, bool corta, const TextStyle &estilo) const
{
    if (!posicionado(campo))
        return;
    // A negative width in the row counts as 0.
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

int LayoutNF::ultimaColuna() const
{
    const int colunas = valor(QStringLiteral("QtColunasDoc"));
    return colunas > 0 ? colunas : 96;
}

// Walks the fields from left to right, keeping in `fim` where the last ink ended, and settles each
// one without going back to those before it. At the first field with no room it stops: that field
// and the later ones keep `impresso` false while the earlier ones already have places, so only
// cabe() tells whether the line is complete.
LinhaDisposta DispoeLinha(const QList<CampoNaLinha> &campos, int ultimaColuna, int passoPadrao)
{
    // Condensed figures start at fractions of a column; this slack keeps rounding in the last
    // digits from deciding a comparison.
    constexpr double kFolga = 1e-9;
    LinhaDisposta d;
    d.lugares.resize(campos.size());
    // Indexes into `campos` in page order, so that `lugares` can keep the caller's order. A field
    // at 0, or moved to 0 or below by the offset, is left out and never reported as lacking room.
    QList<int> ordem;
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).coluna > 0)
            ordem << i;
    // Stable, so two fields at the same column keep the order they were given in.
    std::stable_sort(ordem.begin(), ordem.end(), [&campos](int a, int b) { return campos.at(a).coluna < campos.at(b).coluna; });
    // Pitches to try, widest characters first: 12, 17 and 20 for a page at 12 cpi, only 17 and 20
    // for one at 17.
    QList<int> passos{passoPadrao};
    for (int p : {17, 20})
        if (p > passoPadrao)
            passos << p;
    // Positions on the paper in columns of the page's pitch: column c is
    // [c - 1, c). `fim` is where the ink of the last field printed ends.
    double fim = 0;
    int anterior = -1;
    for (int k = 0; k < ordem.size(); ++k) {
        const int i = ordem.at(k);
        const CampoNaLinha &c = campos.at(i);
        // The next field counts even when its text turns out blank, so a figure moving right does
        // not enter its column.
        const int proxima = k + 1 < ordem.size() ? ordem.at(k + 1) : -1;
        const QString tinta = c.texto.trimmed();
        // A blank field leaves `fim` and `anterior` alone, so a figure after it may reach left
        // over its columns.
        if (tinta.isEmpty())
            continue;
        // With ink ending at 10, column 11 stays blank and the next field may start at 11.0, which
        // is column 12.
        const double desde = anterior < 0 ? 0.0 : fim + 1.0;   // a whole blank after the one before
        const double colunas = double(ColunasDoTexto(tinta));
        // Records the failing field and its neighbours for SemLugar; a neighbour left at -1 means
        // the edge of the paper.
        const auto falta = [&] {
            d.falta = i;
            d.antes = anterior;
            d.depois = proxima;
            return d;
        };
        LugarNaLinha &lugar = d.lugares[i];
        if (c.mascara.isEmpty()) {
            // The blanks before the text take a column each.
            const double x0 = c.coluna - 1 + double(c.texto.indexOf(tinta.at(0)));
            // A text neither narrows nor moves: touching the field before it or passing the last
            // column fails the whole line.
            if (x0 < desde - kFolga || x0 + colunas > ultimaColuna + kFolga)
                return falta();
            lugar = {true, false, c.coluna, passoPadrao};
            fim = x0 + colunas;
            anterior = i;
            continue;
        }
        // The mask's length is the width of the box: "##0" at column 38 ends at column 40.
        const int fimDaMascara = c.coluna + int(c.mascara.size()) - 1;
        // The figure's last column may move right up to a blank before the
        // next field's column (or the paper's last), never left of its mask's.
        const int ultimo = std::min(ultimaColuna, proxima >= 0 ? std::max(fimDaMascara, campos.at(proxima).coluna - 2)
                                                               : ultimaColuna);
        // Returns the first pitch at which the figure, ending at `termina`, starts no earlier than
        // `inicio`, or 0 when none does. Its width is converted to page columns: 9 characters on a
        // 12 cpi page take 9 at 12 cpi, about 6.35 at 17 and 5.4 at 20. `colunas` is a double so
        // that this division keeps its fraction.
        const auto cabeEm = [&](int termina, double inicio) {
            for (int p : std::as_const(passos))
                if (termina - colunas * passoPadrao / p >= inicio - kFolga)
                    return p;
            return 0;
        };
        int passo = 0, termina = fimDaMascara;
        // A mask that itself ends past the paper gets no attempt, and the field is reported as
        // lacking room.
        if (fimDaMascara <= ultimaColuna) {
            // The figure narrows inside its own box before it takes room on the left:
            // "1.234.567,89" has 12 characters for the 9 columns of "##,##0.00", and at 17 cpi it
            // needs about 8.47, so it stays in the box.
            if (!c.salaAEsquerda)
                passo = cabeEm(fimDaMascara, std::max(desde, double(c.coluna - 1)));
            if (passo == 0)
                passo = cabeEm(fimDaMascara, desde);
            // Quantity "12345,678" at column 38, next field at 46: it may end between 40 and 44.
            // After a unit at column 36 holding "CX", the ink ends at 37 and the figure must start
            // at 38 or later; it fits only when it ends at 44 at 20 cpi, starting at 38.6. After
            // "CX12" it must start at 40 or later, and nothing fits.
            while (passo == 0 && termina < ultimo)
                passo = cabeEm(++termina, desde);
        }
        if (passo == 0)
            return falta();
        lugar = {true, true, termina, passo};
        fim = termina;
        anterior = i;
    }
    return d;
}

// `campos` must be the list that DispoeLinha received, since places are matched by index. An index
// without a place reads as not printed.
void ImprimeLinha(TextPrinter &p, int linha, const QList<CampoNaLinha> &campos, const LinhaDisposta &disposta)
{
    for (int i = 0; i < campos.size(); ++i) {
        const LugarNaLinha &l = disposta.lugares.value(i);
        if (!l.impresso)
            continue;
        TextStyle estilo;
        // The style names a pitch only when it differs from the page's own; otherwise it stays 0.
        estilo.pitch = l.passo == p.defaultPitch() ? 0 : l.passo;
        // A figure is trimmed because its layout counted only the ink and placed its last column.
        // A text keeps its leading blanks, which the layout counted from the field's column.
        if (l.direita)
            p.impd(linha, l.coluna, campos.at(i).texto.trimmed(), estilo);
        else
            p.impf(linha, l.coluna, campos.at(i).texto, estilo);
    }
}

namespace {

// The masks of an item line's figures.
const QString kMascaraQtde = QStringLiteral("##0");
// A mask's length sets the box as well as the format: 9 columns here, 10 for the service note's,
// so a longer mask moves the last column of the figure to the right.
const QString kMascaraValorVenda = QStringLiteral("##,##0.00");
const QString kMascaraValorServico = QStringLiteral("###,##0.00");
const QString kMascaraTaxa = QStringLiteral("##,##0");
// A field as the layout screen names it.
QString Rotulo(const QString &campo)
{
    for (const CampoLayout &c : CamposLayout())
        if (campo == QLatin1String(c.nome))
            return QString::fromUtf8(c.rotulo);
    // A name that is not in the table is shown as it stands.
    return campo;
}

// How a message names a field's value: as printed, or, on the widest line
// (`maisLargo`), a text by its width.
QString OQue(const QString &campo, const QString &texto, bool maisLargo)
{
    const QString t = texto.trimmed();
    // Must come before the plain cases: the widest line's texts are runs of "W", which would tell
    // the user nothing, so their length is given instead.
    if (maisLargo && campo == QLatin1String("Descricao"))
        return QStringLiteral("uma descrição de %1 caracteres").arg(ColunasDoTexto(t));
    if (maisLargo && campo == QLatin1String("Und"))
        return QStringLiteral("uma unidade de %1 caracteres").arg(ColunasDoTexto(t));
    if (campo == QLatin1String("CodItens"))
        return QStringLiteral("o código %1").arg(t);
    if (campo == QLatin1String("Descricao"))
        return QStringLiteral("a descrição \"%1\"").arg(t);
    if (campo == QLatin1String("CLFiscal"))
        return QStringLiteral("a classificação fiscal %1").arg(t);
    if (campo == QLatin1String("Und"))
        return QStringLiteral("a unidade \"%1\"").arg(t);
    if (campo == QLatin1String("Qtde"))
        return QStringLiteral("a quantidade %1").arg(t);
    if (campo == QLatin1String("VlUnit"))
        return QStringLiteral("o valor unitário %1").arg(t);
    if (campo == QLatin1String("VlTotal"))
        return QStringLiteral("o valor total %1").arg(t);
    if (campo == QLatin1String("AliqICMS"))
        return QStringLiteral("a alíquota do ICMS %1").arg(t);
    if (campo == QLatin1String("AliqIPI"))
        return QStringLiteral("a alíquota do IPI %1").arg(t);
    if (campo == QLatin1String("VlIPI"))
        return QStringLiteral("o valor do IPI %1").arg(t);
    return QStringLiteral("\"%1\"").arg(t);
}

// "a quantidade 12345,678 não cabe depois de a unidade "CX12" e antes da
// coluna "Valor Unitário", com um espaço de cada lado (colunas "Unidade" 36,
// "Quantidade" 38 e "Valor Unitário" 46 do layout)".
QString SemLugar(const QList<CampoNaLinha> &campos, const LinhaDisposta &d, int ultimaColuna, bool maisLargo)
{
    // Needs a layout that failed: with `falta` at -1 there is no field to index.
    const CampoNaLinha &f = campos.at(d.falta);
    QStringList partes, colunas;
    if (d.antes >= 0) {
        const CampoNaLinha &a = campos.at(d.antes);
        // "de" joined to the article: "da unidade", "do código", "de uma unidade".
        QString depoisDe = OQue(a.campo, a.texto, maisLargo);
        if (depoisDe.startsWith(QLatin1String("a ")) || depoisDe.startsWith(QLatin1String("o ")))
            depoisDe.prepend(QLatin1Char('d'));
        else
            depoisDe.prepend(QStringLiteral("de "));
        partes << QStringLiteral("depois ") + depoisDe;
        colunas << QStringLiteral("\"%1\" %2").arg(Rotulo(a.campo)).arg(a.coluna);
    }
    colunas << QStringLiteral("\"%1\" %2").arg(Rotulo(f.campo)).arg(f.coluna);
    if (d.depois >= 0) {
        const CampoNaLinha &p = campos.at(d.depois);
        partes << QStringLiteral("antes da coluna \"%1\"").arg(Rotulo(p.campo));
        colunas << QStringLiteral("\"%1\" %2").arg(Rotulo(p.campo)).arg(p.coluna);
    } else {
        partes << QStringLiteral("dentro das %1 colunas da página").arg(ultimaColuna);
    }
    QString oque = OQue(f.campo, f.texto, maisLargo);
    if (maisLargo && !f.mascara.isEmpty())
        oque += QStringLiteral(" (a maior que uma nota aceita)");
    // The four texts go in by a single arg call, which fills all the places at once; chained calls
    // would treat a "%1" inside a description as a place to fill.
    return QStringLiteral("%1 não cabe %2, com um espaço de cada lado (%3 %4 do layout)")
        .arg(oque, partes.join(QStringLiteral(" e ")),
             colunas.size() == 1 ? QStringLiteral("coluna") : QStringLiteral("colunas"), EmLista(colunas));
}

} // namespace

// Builds the line that is printed, checked for one item and checked for the whole layout. The
// quantity is written with kMascaraQuantidadeNota but boxed by the three columns of "##0", which
// is why it alone is allowed room on the left.
QList<CampoNaLinha> LayoutNF::camposDoItem(Linha tipo, const ItemImpresso &item) const
{
    const auto coluna = [this](const char *campo) {
        const QString c = QLatin1String(campo);
        // Only the column is tested, not the Lin value, because items print at the running line
        // the caller passes.
        return valor(QStringLiteral("Col") + c) > 0 ? col(c) : 0;
    };
    const QString descricao = CortaEmColunas(item.descricao, std::max(0, tam(QStringLiteral("Descricao"))));
    // A quantity with the decimals it holds (2,5; 999,999; 10), never
    // rounded to a whole unit: a line must multiply out to its total.
    const CampoNaLinha quantidade{QStringLiteral("Qtde"), coluna("Qtde"), FormatFloat(kMascaraQuantidadeNota, item.quantidade),
                                  kMascaraQtde, true};
    // The service line has no code, fiscal class, rates or IPI, and its amounts use the wider
    // mask. The order of either list does not matter for the layout, which sorts by column.
    if (tipo == Linha::Servico)
        return {{QStringLiteral("Descricao"), coluna("Descricao"), descricao},
                {QStringLiteral("Und"), coluna("Und"), item.unidade},
                quantidade,
                {QStringLiteral("VlUnit"), coluna("VlUnit"), FormatarPreco(kMascaraValorServico, item.preco), kMascaraValorServico},
                {QStringLiteral("VlTotal"), coluna("VlTotal"), FormatarCentavos(item.total), kMascaraValorServico}};
    // The price and the rates with the decimals they hold (3 x 1,005 is
    // 3,02: "1,01" would not multiply out), the line's products as the note
    // stores them.
    return {{QStringLiteral("CodItens"), coluna("CodItens"), item.codigo},
            {QStringLiteral("Descricao"), coluna("Descricao"), descricao},
            {QStringLiteral("CLFiscal"), coluna("CLFiscal"), QStringLiteral("00")},
            {QStringLiteral("Und"), coluna("Und"), item.unidade},
            quantidade,
            {QStringLiteral("VlUnit"), coluna("VlUnit"), FormatarPreco(kMascaraValorVenda, item.preco), kMascaraValorVenda},
            {QStringLiteral("VlTotal"), coluna("VlTotal"), FormatarCentavos(item.total), kMascaraValorVenda},
            {QStringLiteral("AliqICMS"), coluna("AliqICMS"), FormatarTaxa(kMascaraTaxa, item.aliqICMS), kMascaraTaxa},
            {QStringLiteral("AliqIPI"), coluna("AliqIPI"), FormatarTaxa(kMascaraTaxa, item.aliqIPI), kMascaraTaxa},
            {QStringLiteral("VlIPI"), coluna("VlIPI"), FormatarValor(item.vlIPI), kMascaraValorVenda}};
}

LinhaDisposta LayoutNF::dispoeItem(Linha tipo, const ItemImpresso &item) const
{
    return DispoeLinha(camposDoItem(tipo, item), ultimaColuna(), kPassoDaNota);
}

void LayoutNF::imprimeItem(TextPrinter &p, int linha, Linha tipo, const ItemImpresso &item) const
{
    const QList<CampoNaLinha> campos = camposDoItem(tipo, item);
    ImprimeLinha(p, linha, campos, DispoeLinha(campos, ultimaColuna(), kPassoDaNota));
}

// Lays the item out exactly as imprimeItem does, so calling it first tells whether the line would
// print whole.
QString LayoutNF::recusaDoItem(Linha tipo, const ItemImpresso &item) const
{
    const QList<CampoNaLinha> campos = camposDoItem(tipo, item);
    const LinhaDisposta d = DispoeLinha(campos, ultimaColuna(), kPassoDaNota);
    return d.cabe() ? QString() : SemLugar(campos, d, ultimaColuna(), false);
}

// Sets each value at its limit so that its printed form is as long as it gets. Raising a limit the
// program accepts without raising it here would let recusaDoLayout pass a layout that such an item
// does not fit.
ItemImpresso LayoutNF::ItemMaisLargo(qint64 maiorCodigo, int tamDescricao)
{
    ItemImpresso i;
    // At least 1, so the code still takes a digit when there is no highest code.
    i.codigo = QString::number(std::max<qint64>(1, maiorCodigo));
    i.descricao = QString(std::max(0, tamDescricao), QLatin1Char('W'));
    i.unidade = QString(kTamanhoUnidadeNota, QLatin1Char('W'));
    i.quantidade = LimiteValor(kCasasDaQuantidadeNaNota);
    i.preco = LimiteValor(kCasasDoPreco);
    i.total = kMaximoCentavosColuna;
    // The largest rate below 100 at the decimals rates carry: with two decimals, 99.99.
    i.aliqICMS = 100.0 - std::pow(10.0, -kCasasDaTaxa);
    i.aliqIPI = kMaiorTaxaIPIImpressa;
    i.vlIPI = kMaiorIPIImpresso;
    return i;
}

// Returns the first refusal found, the sale line before the service line, so correcting one may
// bring up the other. The text says the layout was not saved, so the check belongs before the
// write.
QString LayoutNF::recusaDoLayout(qint64 maiorCodigo) const
{
    const ItemImpresso maior = ItemMaisLargo(maiorCodigo, tam(QStringLiteral("Descricao")));
    for (Linha tipo : {Linha::Venda, Linha::Servico}) {
        const QList<CampoNaLinha> campos = camposDoItem(tipo, maior);
        const LinhaDisposta d = DispoeLinha(campos, ultimaColuna(), kPassoDaNota);
        if (d.cabe())
            continue;
        return QStringLiteral("O layout não comporta os itens de todas as notas (%1): %2. Afaste essas colunas no"
                              " \"Corpo da NF:\". O layout não foi gravado.")
            .arg(tipo == Linha::Venda ? QStringLiteral("a nota de venda") : QStringLiteral("a nota de serviço"),
                 SemLugar(campos, d, ultimaColuna(), true));
    }
    return {};
}

// With no earlier layout to compare, the line counts as changed. Lin values are left out because
// items follow the running line, and TamDescricao is the only width that camposDoItem uses. Values
// are compared as integers, so NULL and 0 are equal.
bool MudaALinhaDoItem(const LayoutNF &antes, const LayoutNF &depois)
{
    if (antes.vazio())
        return true;
    QStringList colunas{QStringLiteral("QtColunasDoc"), QStringLiteral("DeslocColunas"), QStringLiteral("TamDescricao")};
    for (const CampoLayout &c : CamposLayout())
        if (c.pagina == 1)
            colunas << QStringLiteral("Col") + QLatin1String(c.nome);
    return std::any_of(colunas.cbegin(), colunas.cend(),
                       [&](const QString &c) { return antes.valor(c) != depois.valor(c); });
}

// Reads the whole row because LayoutNF looks its columns up by name. With no such code the result
// has vazio() true and every value reads as 0.
LayoutNF LeLayoutNF(int codLayout, QSqlDatabase db)
{
    const auto r = Db::first(QStringLiteral("SELECT * FROM cadlayoutnf WHERE CodLayout = ?"), {codLayout}, db);
    return r ? LayoutNF(*r) : LayoutNF();
}

// Uses the same ceiling that ItemMaisLargo puts on the widest line, so a rate accepted here is one
// the layout check has counted.
RegraNumero RegraTaxaIPIDoItem()
{
    return RegraNumero::percentualAte(2, kMaiorTaxaIPIImpressa);
}
