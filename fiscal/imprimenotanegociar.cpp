#include "imprimenotanegociar.h"

#include "imprimenota.h"
#include "layoutnf.h"
#include "totaisnota.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "platform/textointeiro.h"

#include <QSqlRecord>

namespace {

constexpr int kPrimeiraLinhaItem = 17;
constexpr int kLinhasItens = 19;   // lines 17 to 35 of the form
// The item's boxes on the form, in columns: the quantity's "##0" from 58,
// reaching no further than 63; the price from 65 to 75, the total from 77
// to 88 and the rate ending at 92 (a blank before each).
constexpr int kFimQuantidade = 63;
constexpr double kSalaPreco = 11;
constexpr int kInicioTotal = 77;
constexpr int kFimTotal = 88;
constexpr int kFimTaxa = 92;

QString data(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The texts of an item's line up to its quantity, at their columns of the
// form (the description cut where the fiscal class's box starts), laid out
// so that the quantity keeps a blank after the unit and before the price.
QList<CampoNaLinha> InicioDaLinha(const QSqlRecord &i)
{
    return {{QStringLiteral("CodItens"), 4, i.value(0).toString()},
            {QStringLiteral("Descricao"), 14, CortaEmColunas(i.value(1).toString(), 48 - 14 - 1)},
            {QStringLiteral("CLFiscal"), 48, QStringLiteral("00")},
            {QStringLiteral("Und"), 53, i.value(2).toString()},
            // The quantity with the decimals it holds (2,5 x 10,00 is 25,00).
            {QStringLiteral("Qtde"), 58, FormatFloat(kMascaraQuantidadeNota, i.value(3).toDouble()), QStringLiteral("##0"),
             true}};
}

// What a person reads a field of the line's start as.
QString NomeNoItem(const QString &campo)
{
    if (campo == QLatin1String("CodItens"))
        return QStringLiteral("O código");
    if (campo == QLatin1String("Descricao"))
        return QStringLiteral("A descrição");
    if (campo == QLatin1String("Und"))
        return QStringLiteral("A unidade");
    if (campo == QLatin1String("Qtde"))
        return QStringLiteral("A quantidade");
    return QStringLiteral("A classificação fiscal");
}

} // namespace

QString EnderecoEmpresa(QSqlDatabase db)
{
    const auto e = Db::first(QStringLiteral("SELECT endereco, numero, bairro, cidade, uf, cep FROM cadempresa"
                                            " ORDER BY codempresa LIMIT 1"),
                             {}, db);
    if (!e)
        return {};
    const auto s = [&e](int i) { return e->value(i).toString().trimmed(); };
    QString linha = s(0);
    if (!s(1).isEmpty())
        linha += QStringLiteral(", ") + s(1);
    for (const QString &parte : {s(2), s(3)})
        if (!parte.isEmpty())
            linha += QStringLiteral(" - ") + parte;
    if (!s(4).isEmpty())
        linha += QStringLiteral("/") + s(4);
    if (!s(5).isEmpty())
        linha += QStringLiteral(" - CEP ") + s(5);
    return linha;
}

void ImprimeNotaNegociar(TextPrinter &p, int numtransent, bool usarObs, QSqlDatabase db)
{
    const auto nf = Db::first(
        QStringLiteral("SELECT n.*, f.fornecedor, f.cgc, f.cpf AS cpffornec, f.endereco, f.bairro, f.cep, f.cidade,"
                       " f.tel1, f.uf, f.ie, c.descricao AS natoper"
                       " FROM nfentradas n JOIN cadfornec f ON f.codfornec = n.codfornec"
                       " LEFT JOIN cadcfop c ON c.cfop = n.cfop WHERE n.numtransent = ?"),
        {numtransent}, db);
    if (!nf)
        return;
    const auto v = [&nf](const char *c) { return nf->value(QLatin1String(c)); };
    const auto s = [&v](const char *c) { return v(c).toString(); };
    const QList<QSqlRecord> itens =
        Db::rows(QStringLiteral("SELECT i.codprod, p.descricao, i.und, IFNULL(i.qtent, 0), IFNULL(i.prcompra, 0)"
                                " FROM nfentradasitens i JOIN cadprod p ON p.codprod = i.codprod"
                                " WHERE i.numtransent = ? ORDER BY i.codent"),
                 {numtransent}, db);
    const auto pesos = Db::first(QStringLiteral("SELECT IFNULL(SUM(i.qtent), 0), IFNULL(SUM(i.qtent * p.peso), 0)"
                                                " FROM nfentradasitens i JOIN cadprod p ON p.codprod = i.codprod"
                                                " WHERE i.numtransent = ?"),
                                 {numtransent}, db);

    p.setPageSize(68, 92);
    p.setLinesPerInch(8);
    p.setDefaultPitch(17);

    const double aliqicms = v("aliqicms").toDouble();
    const QString m = QStringLiteral("##,##0.00");
    const QString mUnit = QStringLiteral("###,##0.00");
    // The note's rate on every line, with the decimals it holds ("17,5",
    // never "18"), ending at 92; one wider than the form's three columns
    // there takes its room from the total's box, whose figures then end
    // further left, a blank before the rate.
    const QString taxa = FormatarTaxa(QStringLiteral("##0"), aliqicms);
    const int fimTotal = std::min(kFimTotal, kFimTaxa - int(ColunasDoTexto(taxa)) - 1);
    const double salaTotal = fimTotal - kInicioTotal + 1;
    // The form's boxes are printed on the paper: what a box does not hold at
    // 20 cpi cannot print there, and a note with such a figure is refused
    // (nothing printed) naming it.
    QStringList naoCabem;
    const auto confere = [&p, &naoCabem](const QString &oque, const QString &texto, double largura) {
        if (p.pitchNaCaixa(texto, largura) == 0)
            naoCabem << QStringLiteral("%1 (%2)").arg(oque, texto);
    };
    const int itensImpressos = int(std::min<qsizetype>(itens.size(), kLinhasItens));
    // A line's price with the decimals it holds (4 decimals: 3 x 0,3333 is
    // 1,00, which "0,33" would not make), its total quantity x price to the
    // centavo, as the note's lines are worked out.
    const auto preco = [&itens, &mUnit](int k) { return FormatarPreco(mUnit, itens.at(k).value(4).toDouble()); };
    const auto totalDoItem = [&itens](int k) {
        return FormatarCentavos(ProdutosDoItem(itens.at(k).value(3).toDouble(), itens.at(k).value(4).toDouble()));
    };
    for (int k = 0; k < itensImpressos; ++k) {
        const QList<CampoNaLinha> inicio = InicioDaLinha(itens.at(k));
        if (const LinhaDisposta d = DispoeLinha(inicio, kFimQuantidade, 17); !d.cabe()) {
            // A text stays at its column: what has no room is the one
            // before it, run into it.
            const int qual = inicio.at(d.falta).mascara.isEmpty() && d.antes >= 0 ? d.antes : d.falta;
            naoCabem << QStringLiteral("%1 do item %2 (%3)")
                            .arg(NomeNoItem(inicio.at(qual).campo))
                            .arg(k + 1)
                            .arg(inicio.at(qual).texto.trimmed());
        }
        confere(QStringLiteral("O preço do item %1").arg(k + 1), preco(k), kSalaPreco);
        confere(QStringLiteral("O total do item %1").arg(k + 1), totalDoItem(k), salaTotal);
    }
    // The totals' boxes start at 2, 16, 35, 55 and 75 and end a blank short
    // of the next (14, 33, 53, 73 and the paper's edge at 92).
    const int cols[] = {2, 16, 35, 55, 75};
    const int fins[] = {14, 33, 53, 73, 92};
    const double linha39[] = {v("bsicms").toDouble(), v("vlicms").toDouble(), v("bs_st").toDouble(), v("vl_st").toDouble(),
                              v("vlitens").toDouble()};
    const double linha41[] = {0, 0, v("vloutras").toDouble(), 0, v("vltotalnf").toDouble()};
    const QString nomes39[] = {QStringLiteral("A base do ICMS"), QStringLiteral("O valor do ICMS"),
                               QStringLiteral("A base do ICMS ST"), QStringLiteral("O valor do ICMS ST"),
                               QStringLiteral("O valor dos produtos")};
    const QString nomes41[] = {{}, {}, QStringLiteral("O valor de outras despesas"), {}, QStringLiteral("O valor total da nota")};
    for (int k = 0; k < 5; ++k) {
        confere(nomes39[k], FormatFloat(m, linha39[k]), fins[k] - cols[k] + 1);
        confere(nomes41[k], FormatFloat(m, linha41[k]), fins[k] - cols[k] + 1);
    }
    const double peso = pesos ? pesos->value(1).toDouble() : 0;
    // The weights: the gross from 65 to 78, the net from 80 to the edge.
    confere(QStringLiteral("O peso"), FormatFloat(m, peso), 78 - 65 + 1);
    if (!naoCabem.isEmpty()) {
        Dialogs::warning(QStringLiteral("%1 não cabe no seu campo do formulário da nota fiscal. A nota não foi impressa.")
                             .arg(naoCabem.first()));
        return;
    }

    p.setSemAcento(true);
    p.setPreview(true);
    p.setTitle(QStringLiteral("Impressao de Notas Fiscais"));
    TextStyle vermelho;
    vermelho.color = Qt::red;
    TextStyle negrito;
    negrito.bold = true;
    p.abrir();

    p.imp(2, 66, QStringLiteral("X"));
    p.impf(1, 85, s("numnota"), vermelho);
    p.imp(6, 4, CortaEmColunas(s("natoper"), 20));
    p.imp(6, 25, s("cfop"));
    // The form's boxes do not grow: a text is cut where the next box starts
    // (a long name ran over the CNPJ, a long address over the district).
    const auto caixa = [](const QString &texto, int de, int proxima) { return CortaEmColunas(texto, proxima - de - 1); };
    const QString codfornec = QStringLiteral(" - ") + s("codfornec");
    p.imp(9, 4, caixa(s("fornecedor"), 4 + codfornec.size(), 56) + codfornec);
    p.imp(9, 56, DocumentoCliente(s("cgc"), s("cpffornec")));
    p.imp(9, 82, data(v("dtemissao")));
    p.imp(11, 4, caixa(s("endereco"), 4, 48));
    p.imp(11, 48, caixa(s("bairro"), 48, 66));
    p.imp(11, 66, s("cep"));
    p.imp(11, 82, Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    p.imp(13, 4, caixa(s("cidade"), 4, 21));
    p.imp(13, 21, caixa(s("tel1"), 21, 38));
    p.imp(13, 38, s("uf"));
    p.imp(13, 44, caixa(s("ie"), 44, 82));
    p.imp(13, 82, Clock::time().toString(QStringLiteral("HH:mm")));

    int linha = kPrimeiraLinhaItem;
    for (int k = 0; k < itens.size(); ++k) {
        if (linha == kPrimeiraLinhaItem + kLinhasItens) {
            Dialogs::warning(QString::fromUtf8(kItensExcedidos));
            break;
        }
        // The code, description, fiscal class, unit and quantity, each a
        // blank from the next: the quantity in its "##0" from 58, reaching
        // left to a blank after the unit and right to 63, narrowing there.
        const QList<CampoNaLinha> inicio = InicioDaLinha(itens.at(k));
        ImprimeLinha(p, linha, inicio, DispoeLinha(inicio, kFimQuantidade, 17));
        // The price in its mask from 65, one wider growing right to 75 and
        // narrowing there; the total ending at 88 (further left beside a
        // rate with decimals) and the rate at 92, one column right of their
        // masks (from 80 and 89 a total ending at 89 met the rate:
        // "300,0018"), a wider total growing left to 77 and narrowing there.
        const QString tp = preco(k);
        if (ColunasDoTexto(tp) <= kSalaPreco)
            p.impvalAposRotulo(linha, 65, mUnit, tp, {}, 75);
        else
            p.impdNaCaixa(linha, 75, kSalaPreco, tp);
        p.impdNaCaixa(linha, fimTotal, salaTotal, totalDoItem(k));
        p.impd(linha, kFimTaxa, taxa);
        ++linha;
    }

    // A value wider than its mask grows right inside its box, a blank short
    // of the next, never over the box before it or off the paper at column
    // 2; wider than its box at 17 cpi, it narrows there.
    const auto total = [&p, &m](int linha, int col, int fimDaCaixa, double valor) {
        const QString texto = FormatFloat(m, valor);
        if (ColunasDoTexto(texto) <= fimDaCaixa - col + 1)
            p.impvalAposRotulo(linha, col, m, valor, {}, fimDaCaixa);
        else
            p.impNaCaixa(linha, col, fimDaCaixa - col + 1, texto);
    };
    for (int k = 0; k < 5; ++k) {
        total(39, cols[k], fins[k], linha39[k]);
        total(41, cols[k], fins[k], linha41[k]);
    }

    p.imp(44, 4, caixa(s("Transportador"), 4, 53));
    p.imp(44, 53, s("tipofrete").trimmed() == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("2"));
    p.imp(44, 58, s("PlacaVeiculo"));
    p.imp(44, 70, s("UFVeiculo"));
    p.imp(44, 74, DocumentoTransportador(s("CNPJTransportador"), s("CPFTransportador")));
    p.imp(46, 4, caixa(s("EnderecoTrasportador"), 4, 44));
    p.imp(46, 44, caixa(s("CidadeTransportador"), 44, 70));
    p.imp(46, 70, s("UFTransportador"));
    p.imp(46, 74, caixa(s("IETransportador"), 74, 93));
    p.imp(48, 6, FormatFloat(QString(), pesos ? pesos->value(0).toDouble() : 0));
    total(48, 65, 78, peso);
    total(48, 80, 92, peso);

    // The company's address from column 5 to the form's edge; a longer one
    // goes on over the line under it (free on the form), broken at a blank.
    const QStringList endereco = QuebraTexto(EnderecoEmpresa(db), p.columns() - 5 + 1);
    const auto imprimeEndereco = [&p, &endereco](int linha, const TextStyle &estilo) {
        for (int k = 0; k < endereco.size(); ++k)
            p.impf(linha + k, 5, endereco.at(k), estilo);
    };
    if (usarObs) {
        const QString obs = s("obs");
        if (!obs.trimmed().isEmpty()) {
            const QStringList linhas = PartesEmColunas(obs, 85);
            for (int k = 0; k < 3 && k < linhas.size(); ++k)
                p.impc(34 + k, 45, linhas.at(k));
        }
        p.impf(59, 5, QStringLiteral("Obs.: Novo endereço:"), negrito);
        imprimeEndereco(60, negrito);
    } else {
        p.imp(53, 5, QStringLiteral("Imposto retido por subst."));
        p.imp(54, 5, QStringLiteral(" tributária"));
        p.imp(55, 5, QStringLiteral("dec. 29560 de 27/11/08."));
        p.imp(57, 5, QStringLiteral("Obs.: Novo endereço:"));
        imprimeEndereco(58, {});
    }

    p.imp(54, 55, data(v("dtemissao")));
    p.imp(56, 51, QStringLiteral("AC  ") + s("SeloFiscal"));
    p.impf(64, 85, s("numnota"), vermelho);
    p.fechar();
}
