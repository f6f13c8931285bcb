#include "imprimecompra.h"

#include "contapedidocompra.h"
#include "payables/comum.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/empresaatual.h"
#include "shell/session.h"

#include <QSqlRecord>

namespace {

constexpr int kPrimeiraLinha = 19;
constexpr int kUltimaLinha = 59;
const QList<int> kDivisorias = {5, 12, 23, 50, 57, 61, 70, 79, 88};

// An amount in its box of the item lines: right-aligned in the mask's width
// from `coluna`; one wider than the mask (999.999,99) starts at `coluna`
// and takes the box's spare room on the right, up to its rule, instead of
// growing left over the rule before it.
void valorNaCaixa(TextPrinter &tp, int linha, int coluna, double valor, const TextStyle &estilo)
{
    const QString texto = FormatFloat(kMoeda, valor);
    if (texto.size() <= kMoeda.size())
        tp.impval(linha, coluna, kMoeda, valor, estilo);
    else
        tp.impf(linha, coluna, texto, estilo);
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
        tp.impc(4, 48, e("endereco") + QStringLiteral(" - ") + e("bairro"), p10);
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
        for (int i = 0; i < cab.size(); ++i) {
            tp.impf(10 + i, 2, cab[i].first, p12);
            tp.impf(10 + i, 70, cab[i].second, p12);
        }
        tp.imp(16, 2, LinhaTracejada);
        const QList<std::pair<int, QString>> titulos = {
            {2, QStringLiteral("SEQ")},   {6, QStringLiteral("REF.")},    {13, QStringLiteral("COD. FORN.")},
            {24, QStringLiteral("DESCRICAO")}, {51, QStringLiteral("QUANT.")}, {58, QStringLiteral("UN")},
            {62, QStringLiteral("UNIT.")}, {71, QStringLiteral("DESC.")},  {80, QStringLiteral("Vl. LIQ.")},
            {89, QStringLiteral("TOTAL.")}};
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
        if (l > kUltimaLinha) {
            tp.novapagina();
            l = kPrimeiraLinha;
        }
        auto v = [&](const char *n) { return i.value(QLatin1String(n)); };
        const double qtde = v("qtde").toDouble();
        const double vlliq = v("vlliq").toDouble();
        tp.impf(l, 2, FormatFloat(QStringLiteral("00"), ++seq), p17);
        tp.impf(l, 6, v("Referencia").toString(), p17);
        tp.impf(l, 13, v("codfabricante").toString(), p17);
        tp.impf(l, 24, v("descricao").toString().left(37), p17);
        // The quantity from 51 (was 52): 99999,999 from 52 ran over the
        // rule at 57 and into the unit.
        tp.impf(l, 51, numero(qtde), p17);
        tp.impf(l, 58, v("und").toString(), p17);
        valorNaCaixa(tp, l, 62, v("vlunit").toDouble(), p17);
        valorNaCaixa(tp, l, 71, v("desconto").toDouble(), p17);
        valorNaCaixa(tp, l, 80, vlliq, p17);
        valorNaCaixa(tp, l, 89, VlTotalCompra(vlliq, qtde), p17);
        linhas.append({v("und").toString(), qtde, v("vlunit").toDouble(), vlliq});
        ++l;
    }
    // The footer is counted as the entry screen counts it ("G" among the pieces).
    const TotaisCompra t = SomaCompra(linhas);
    tp.impf(61, 5, QStringLiteral("Qtde Itens: ") + FormatFloat(QStringLiteral("00"), t.itens), p17n);
    tp.impf(61, 30, QStringLiteral("Qtde Peças..: ") + numero(t.qtPc), p17n);
    tp.impf(62, 30, QStringLiteral("Qtde Kg.....: ") + numero(t.qtKg), p17n);
    tp.impf(63, 30, QStringLiteral("Qtde Grs....: ") + numero(t.qtGr), p17n);
    tp.impf(61, 55, QStringLiteral("Vl. Bruto R$: ") + FormatFloat(kMoeda, t.bruto / 100.0), p17n);
    tp.impf(62, 55, QStringLiteral("Desconto R$.: ") + FormatFloat(kMoeda, t.desconto() / 100.0), p17n);
    tp.impd(61, 95, QStringLiteral("Total R$: ") + FormatFloat(kMoeda, t.total / 100.0), p17n);
    tp.fechar();
}
