#include "receberavulso.h"

#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "platform/textointeiro.h"

#include <QLocale>

namespace ImpressaoAvulso {

namespace {

const QString kReais = QStringLiteral("R$ ##,##0.00");

// A masked document left empty ("   .   .   -  ") prints as one blank.
QString documentoOuBranco(const QString &doc)
{
    const QString t = doc.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char('.')) ? QStringLiteral(" ") : doc;
}

// A text that fits its line prints as it stands; a longer one is broken at
// its blanks into lines of `largura` characters.
QStringList linhasDoAvulso(const QString &texto, int largura)
{
    return ColunasDoTexto(texto) <= largura ? QStringList{texto} : QuebraTexto(texto, largura);
}

} // namespace

QString DataPorExtenso(const QDate &data)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral(" %1 , %2 de %3 de %4")
        .arg(br.dayName(data.dayOfWeek()), data.toString(QStringLiteral("dd")), br.monthName(data.month()),
             data.toString(QStringLiteral("yyyy")));
}

void MontaRecibo(TextPrinter &tp, const DadosRecibo &d)
{
    tp.setPageSize(33, 96);
    tp.setTitle(QStringLiteral("Recibo"));
    tp.setSemAcento(true);
    tp.abrir();
    const TextStyle p12{.pitch = 12};
    const TextStyle p12b{.pitch = 12, .bold = true};
    // The double-line box round the amount.
    for (int lin : {3, 5})
        tp.linhaHorizontal(lin, 1, 70);
    tp.linhaVertical(1, 3, 5);
    tp.linhaVertical(70, 3, 5);
    const QString extenso = ValorPorExtenso(d.valor);
    const QString valor = FormatFloat(kReais, d.valor);
    tp.impf(2, 2, QStringLiteral("Recibo"), {.bold = true, .expanded = true});
    tp.impf(4, 2, QStringLiteral("Valor:"), {.expanded = true});
    // The value grows right of its place, inside the box (its rule at 70):
    // right-aligned to 30 as the mask places it, a value wider than the
    // mask (from 10.000.000.000,00) ran left over "Valor:".
    tp.impvalAposRotulo(4, 30, kReais, d.valor, {.bold = true, .expanded = true}, 69);
    tp.impf(7, 2, QStringLiteral("Valor por Extenso:"), p12b);
    // The amount in words in the line's 95 columns: from 1.000.000,00 it
    // passes them at 12 cpi and narrows; from a thousand million on not
    // even 20 cpi holds it, and it goes on over line 9 (free).
    ImprimeCelula(tp, 8, 2, NaCelula(extenso, 95, 12), p12);
    tp.impf(10, 2, QStringLiteral("Histórico:"), p12b);
    // The history goes on under itself when longer than the line (134
    // characters at 17 cpi from column 2): a long name with a large amount
    // in words runs past the paper otherwise. Lines 12 to 19 are free.
    const QStringList historico =
        linhasDoAvulso(QStringLiteral("Recebemos do(a) cliente ") + d.cliente + QStringLiteral(" o valor de ") + valor
                        + QStringLiteral(" (") + extenso + QStringLiteral(")."),
                    134);
    for (int k = 0; k < historico.size(); ++k)
        tp.impf(11 + k, 2, historico[k], {.pitch = 17});
    tp.impf(20, 2, QStringLiteral("Data: ") + DataPorExtenso(d.data) + QStringLiteral("."), p12b);
    tp.impf(25, 2, QString(56, QLatin1Char('_')), p12);
    tp.impf(26, 2, d.razaoSocial, p12b);
    tp.impf(27, 2, QStringLiteral("CNPJ: ") + d.cnpj, p12);
    tp.fechar();
}

void MontaBoleto(TextPrinter &tp, const DadosBoleto &d)
{
    tp.setPageSize(24, 80);
    tp.setTitle(QStringLiteral("Boleto"));
    tp.setSemAcento(true);
    tp.abrir();
    const TextStyle p17{.pitch = 17};
    const TextStyle p17b{.pitch = 17, .bold = true};
    tp.impf(2, 55,
            d.contraApresentacao ? QStringLiteral("CONTRA APRESENTAÇÃO")
                                 : d.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
            {.pitch = 12});
    tp.impf(5, 2, d.emissao.toString(QStringLiteral("dd/MM/yyyy")), p17);
    // The document ends at 25, after the date (2 to 9): 22 characters at
    // 17 cpi; a longer one goes on under itself (lines 6 to 9 are free there).
    const QStringList documento = linhasDoAvulso(d.documento, 22);
    for (int k = 0; k < documento.size(); ++k)
        tp.impd(5 + k, 25, documento[k], p17);
    tp.impf(5, 30, QStringLiteral("DM"), p17);
    // The bill is pre-printed: the value keeps to its box (the mask's
    // columns from 65), narrower when longer: up to kMaiorValorBoleto, the
    // most the title's "Valor:" box takes. The words keep to their 76
    // columns from 5, narrower when longer, and when not even 20 cpi holds
    // them on one line (a long amount from ten million on) go on over line 11,
    // free before the instructions.
    tp.impvalNaCaixa(6, 65, QStringLiteral("##,##0.00"), d.valor, {.pitch = 12});
    ImprimeCelula(tp, 10, 5, NaCelula(ValorPorExtenso(d.valor), 76, 17), p17);
    const TextStyle p10{.pitch = 10};
    tp.impf(12, 5, QStringLiteral("PROTESTO APOS 05(CINCO) DIAS"), p10);
    tp.impf(13, 5, QStringLiteral("DO VENCIMENTO, APOS VENCIMENTO"), p10);
    tp.impf(14, 5, QStringLiteral("COBRAR 0,40% AO DIA"), p10);
    tp.impNaCaixa(16, 5, 76,
                  d.cliente + QString(5, QLatin1Char(' ')) + documentoOuBranco(d.cpf) + QString(6, QLatin1Char(' '))
                      + documentoOuBranco(d.cnpj),
                  p17b);
    const QString sep = QStringLiteral("  -  ");
    // The address line holds 107 characters at 17 cpi from column 5 to the
    // paper's edge (80); a longer one goes on on line 18.
    const QStringList endereco =
        linhasDoAvulso(d.endereco + sep + d.bairro + sep + d.cidade + sep + d.uf + QString(5, QLatin1Char(' ')) + d.cep, 107);
    for (int k = 0; k < endereco.size(); ++k)
        tp.impf(17 + k, 5, endereco[k], p17b);
    tp.fechar();
}

} // namespace ImpressaoAvulso

TfrmProcClienteAvulso::TfrmProcClienteAvulso(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcClienteAvulso"));
    setWindowTitle(QStringLiteral("Procura Cliente"));
    setPrompt(QStringLiteral("Digite o nome do cliente desejado:"));
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addSearchColumn(QStringLiteral("cliente"));
}

TfrmProcContaGerencial::TfrmProcContaGerencial(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcContaGerencial"));
    setWindowTitle(QStringLiteral("Consulta Conta Gerencial"));
    setPrompt(QStringLiteral("Digite a Descrição da Conta Gerencial:"));
    setTable(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    addColumn(QStringLiteral("codconta"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addColumn(QStringLiteral("despesa"), QStringLiteral("Despesa"));
    addColumn(QStringLiteral("CodContaN4"), QStringLiteral("Conta Contábil"));
    addSearchColumn(QStringLiteral("descricao"));
}
