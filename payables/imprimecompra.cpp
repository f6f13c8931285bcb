#include "imprimecompra.h"

#include "contapedidocompra.h"
#include "payables/comum.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/empresaatual.h"
#include "shell/quebratexto.h"
#include "shell/session.h"
#include "platform/textointeiro.h"

#include <QSqlRecord>

#include <algorithm>

namespace {

constexpr int kPrimeiraLinha = 19;
constexpr int kUltimaLinha = 59;
// The unit price's, the net price's and the total's boxes a column wider
// than the layout's (rules at 71, 77 and 87, not 70, 79 and 88): a line
// total of 999.999.999,99 at 20 cpi touched the rule at 88 (8.4 columns
// between it and the paper's edge), a price as wide the rule at 61; the
// discount (a percentage, "100,00") needs less than its 8.
const QList<int> kDivisorias = {5, 12, 23, 50, 57, 61, 71, 77, 87};
// Characters at 17 cpi between the rules of the reference (6 to 11) and of
// the maker's code (13 to 22).
constexpr int kRefNaCaixa = 8;
constexpr int kFabNaCaixa = 14;

// An amount in its box of the item lines, right-aligned on `fim`, the box's
// last column before its rule (or the paper's edge), within the box's
// columns from `coluna`, clear of both rules' strokes: at 20 cpi when 17
// cannot hold it there (1.000.000,00 and more), instead of growing over
// either rule.
void valorNaCaixa(TextPrinter &tp, int linha, int coluna, int fim, double valor, const TextStyle &estilo)
{
    tp.impdNaCaixa(linha, fim, fim - coluna + 1, FormatarCentavos(Centavos(valor)), estilo);
}

// A code that fits its box prints as it stands; a longer one is broken into
// lines of `largura` characters.
QStringList pedacosNaCaixa(const QString &texto, int largura)
{
    return ColunasDoTexto(texto) <= largura ? QStringList{texto} : QuebraTexto(texto, largura);
}

} // namespace

void MontaPedidoCompra(TextPrinter &tp, qint64 numped)
{
    const QSqlRecord p =
        Db::first(QStringLiteral("SELECT pedidocompra.NumPed, pedidocompra.DtPedido, pedidocompra.obs,"
                                 " pedidocompra.CodFornec, cadfornec.fornecedor, cadfornec.endereco, cadfornec.numero,"
                                 " cadfornec.cidade, cadfornec.bairro, cadfornec.tel1, cadfornec.cpf, cadfornec.cgc,"
                                 " cadfornec.cep FROM pedidocompra LEFT JOIN cadfornec"
                                 " ON cadfornec.codfornec = pedidocompra.CodFornec WHERE pedidocompra.NumPed = ?"),
                  {numped})
            .value_or(QSqlRecord());
    const QList<QSqlRecord> itens =
        Db::rows(QStringLiteral("SELECT cadprod.Referencia, cadprod.codfabricante, cadprod.descricao,"
                                " pedidocompraitens.qtde, pedidocompraitens.und, pedidocompraitens.vlunit,"
                                " pedidocompraitens.desconto, pedidocompraitens.vlliq FROM pedidocompraitens"
                                " LEFT JOIN cadprod ON cadprod.codprod = pedidocompraitens.codprod"
                                " WHERE pedidocompraitens.NumPed = ? ORDER BY pedidocompraitens.CodItem"),
                 {numped});
    const QSqlRecord emp = EmpresaDaSessao().value_or(QSqlRecord());
    auto e = [&](const char *n) { return emp.value(QLatin1String(n)).toString(); };
    auto c = [&](const char *n) { return p.value(QLatin1String(n)).toString(); };

    const TextStyle p10{.pitch = 10};
    const TextStyle p12{.pitch = 12};
    const TextStyle p17{.pitch = 17};
    const TextStyle p17n{.pitch = 17, .bold = true};
    const TextStyle p20{.pitch = 20};
    LinhaTracejada = QString(95, QLatin1Char('-'));
    tp.setPageSize(66, 96);
    tp.setDefaultPitch(12);
    tp.setTitle(QStringLiteral("Pedido de Compra"));
    tp.setSemAcento(true);
    const QString impresso = QStringLiteral("Impresso por: ") + Session::NomeUsuario + QStringLiteral("  em: ")
        + Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    tp.setPageStart([&](int pagina) {
        tp.impd(2, 94, QStringLiteral("Página: ") + QString::number(pagina) + QStringLiteral(" de &page&"), p20);
        tp.impc(2, 48, e("razaosocial"), p10);
        tp.impc(3, 48, QStringLiteral("CNPJ: ") + e("cnpj") + QStringLiteral(" - IE: ") + e("ie"), p10);
        // Street and district at full length (83 characters) take more than
        // the page's 96 columns at 10 cpi: narrower then, still centred.
        tp.impcNaCaixa(4, 48, 95, e("endereco") + QStringLiteral(" - ") + e("bairro"), p10);
        tp.impc(5, 48,
                e("cidade") + QStringLiteral("-") + e("uf") + QStringLiteral(" / ") + e("cep")
                    + QStringLiteral(" / Fone: ") + e("telefone"),
                p10);
        tp.impc(6, 48, e("email"), p10);
        const QString igual = QStringLiteral("= ").repeated(48);
        tp.imp(7, 1, igual);
        tp.impc(8, 48, QStringLiteral("PEDIDO"), {.expanded = true});
        tp.imp(9, 1, igual);
        const QString endereco =
            c("endereco").isEmpty() ? QString() : c("endereco") + QStringLiteral(", ") + c("numero");
        const QString doc = c("cpf").trimmed().isEmpty() ? c("cgc") : c("cpf");
        const QList<std::pair<QString, QString>> cab = {
            {QStringLiteral("Fornecedor.: ") + c("fornecedor"), QStringLiteral("Cod. Fornec: ") + c("CodFornec")},
            {QStringLiteral("Endereco...: ") + endereco, QStringLiteral("Pedido.....: ") + c("NumPed")},
            {QStringLiteral("Cidade.....: ") + c("cidade"),
             QStringLiteral("Data.......: ") + p.value(QStringLiteral("DtPedido")).toDate().toString(QStringLiteral("dd/MM/yyyy"))},
            {QStringLiteral("Bairro.....: ") + c("bairro"), QStringLiteral("Fone.......: ") + c("tel1")},
            {QStringLiteral("CNPJ/CPF...: ") + doc, QStringLiteral("CEP........: ") + c("cep")},
            {QStringLiteral("OBS........: ") + c("obs"), QStringLiteral("IE/RG......: ")}};
        // Each half of the head keeps to its room (2 to 68, 70 to 96): a
        // text longer than its room narrows instead of running into the
        // other half or past the paper (a 50-character address with its
        // number, a 20-character phone).
        for (int i = 0; i < cab.size(); ++i) {
            tp.impf(10 + i, 2, cab[i].first, {.pitch = PassoQueCabe(cab[i].first, 67)});
            tp.impf(10 + i, 70, cab[i].second, {.pitch = PassoQueCabe(cab[i].second, 27)});
        }
        tp.imp(16, 2, LinhaTracejada);
        const QList<std::pair<int, QString>> titulos = {
            {2, QStringLiteral("SEQ")},   {6, QStringLiteral("REF.")},    {13, QStringLiteral("COD. FORN.")},
            {24, QStringLiteral("DESCRICAO")}, {51, QStringLiteral("QUANT.")}, {58, QStringLiteral("UN")},
            {62, QStringLiteral("UNIT.")}, {72, QStringLiteral("DESC.")},  {78, QStringLiteral("Vl. LIQ.")},
            {88, QStringLiteral("TOTAL.")}};
        for (const auto &[col, t] : titulos)
            tp.impf(17, col, t, p12);
        for (int col : kDivisorias) {
            tp.impf(17, col, QStringLiteral("|"), p12);
            for (int l = kPrimeiraLinha; l <= kUltimaLinha; ++l)
                tp.impf(l, col, QStringLiteral("|"), p12);
        }
        tp.imp(18, 2, LinhaTracejada);
        tp.imp(60, 1, LinhaTracejada);
        tp.impd(64, 94, impresso, p20);
    });
    tp.abrir();

    QList<LinhaCompra> linhas;
    int l = kPrimeiraLinha;
    int seq = 0;
    for (const QSqlRecord &i : itens) {
        auto v = [&](const char *n) { return i.value(QLatin1String(n)); };
        // The reference and the maker's code go on under themselves when
        // longer than their boxes (8 and 14 characters at 17 cpi), instead
        // of over the rule and the next column; the line takes the lines
        // they need.
        const QStringList ref = pedacosNaCaixa(v("Referencia").toString(), kRefNaCaixa);
        const QStringList fab = pedacosNaCaixa(v("codfabricante").toString(), kFabNaCaixa);
        const int altura = int(std::max({qsizetype(1), ref.size(), fab.size()}));
        if (l + altura - 1 > kUltimaLinha) {
            tp.novapagina();
            l = kPrimeiraLinha;
        }
        const double qtde = v("qtde").toDouble();
        const double vlliq = v("vlliq").toDouble();
        tp.impf(l, 2, FormatFloat(QStringLiteral("00"), ++seq), p17);
        for (int k = 0; k < ref.size(); ++k)
            tp.impf(l + k, 6, ref[k], p17);
        for (int k = 0; k < fab.size(); ++k)
            tp.impf(l + k, 13, fab[k], p17);
        tp.impf(l, 24, CortaEmColunas(v("descricao").toString(), 37), p17);
        // The quantity from 51 (was 52): 99999,999 from 52 ran over the
        // rule at 57 and into the unit; ending at 56, clear of the rules at
        // 50 and 57, narrower when longer.
        tp.impdNaCaixa(l, 56, 6.2, numero(qtde), p17);
        // The unit (5 characters) between the rules at 57 and 61: at 20 cpi
        // when 17 does not hold it there ("CAIXA" touched the rule at 61).
        tp.impNaCaixa(l, 58, 3.2, v("und").toString(), p17);
        valorNaCaixa(tp, l, 62, 70, v("vlunit").toDouble(), p17);
        valorNaCaixa(tp, l, 72, 76, v("desconto").toDouble(), p17);
        valorNaCaixa(tp, l, 78, 86, vlliq, p17);
        valorNaCaixa(tp, l, 88, 96, VlTotalCompra(vlliq, qtde), p17);
        linhas.append({v("und").toString(), qtde, v("vlunit").toDouble(), vlliq});
        l += altura;
    }
    // The footer is counted as the entry screen counts it ("G" among the pieces).
    const TotaisCompra t = SomaCompra(linhas);
    tp.impf(61, 5, QStringLiteral("Qtde Itens: ") + FormatFloat(QStringLiteral("00"), t.itens), p17n);
    tp.impf(61, 30, QStringLiteral("Qtde Peças..: ") + numero(t.qtPc), p17n);
    tp.impf(62, 30, QStringLiteral("Qtde Kg.....: ") + numero(t.qtKg), p17n);
    tp.impf(63, 30, QStringLiteral("Qtde Grs....: ") + numero(t.qtGr), p17n);
    tp.impf(61, 55, QStringLiteral("Vl. Bruto R$: ") + FormatarCentavos(t.bruto), p17n);
    tp.impf(62, 55, QStringLiteral("Desconto R$.: ") + FormatarCentavos(t.desconto()), p17n);
    tp.impd(61, 95, QStringLiteral("Total R$: ") + FormatarCentavos(t.total), p17n);
    tp.fechar();
}
