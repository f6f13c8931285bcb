/*
 * Reads a quote once into a data record, has the sales document's shared body routine print its
 * pages, then adds a foot of totals summed here from the item lines. The body must come first,
 * because the foot is written at fixed lines, from 50 down, of the page it leaves current.
 */
#include "imprimeorcamento.h"

#include "platform/numbers.h"
#include "platform/textpage.h"

namespace ImpressaoOrcamento {

namespace {

const QString kMoeda = QStringLiteral("##,##0.00");
const QString kTracejada = QString(94, QLatin1Char('-'));

} // namespace

void Imprime(TextPrinter &tp, const ImpressaoVenda::Dados &d)
{
    ImpressaoVenda::ImprimeCorpo(tp, d, ImpressaoVenda::ColunasOrcamento());

    double liquido = 0, pecas = 0, corrente = 0, miudeza = 0;
    for (const ImpressaoVenda::Item &it : d.itens) {
        liquido += it.vlliq;
        pecas += it.qt;
        // Trimmed and upper-cased, so " c" counts as "C". Items with any other code enter the net
        // total but neither colour total, so the two need not add up to the net.
        const QString cor = it.cormiudeza.trimmed().toUpper();
        if (cor == QLatin1String("C"))
            corrente += it.vlliq;
        else if (cor == QLatin1String("M"))
            miudeza += it.vlliq;
    }
    const double totalBruto = d.totalBruto;

    const TextStyle p17{.pitch = 17};
    tp.imp(50, 2, kTracejada);
    tp.impf(51, 2, QStringLiteral("QTDE. ITENS: ") + QString::number(d.itens.size()), p17);
    // Rounding to 3 places drops the residue of summing doubles, such as 0.1 + 0.2 giving
    // 0.30000000000000004.
    ImpressaoVenda::TextoNaSala(tp, 52, 2, QStringLiteral("QTDE. PEÇAS: ") + FormatFloat(QString(), Arredonda(pecas, 3)),
                                19, p17);
    // Words that one line does not hold take the next ones; the rest of the
    // foot moves down as many.
    const int m = ImpressaoVenda::ValorPorExtensoNaSala(tp, 53, 2, liquido, 95, {.pitch = 17, .italic = true}) - 1;
    tp.impf(51, 22, QStringLiteral("Vl Corrente: ") + FormatFloat(kMoeda, corrente), p17);
    tp.impf(52, 22, QStringLiteral("Vl Miudeza.: ") + FormatFloat(kMoeda, miudeza), p17);
    tp.impf(51, 48, QStringLiteral("Vl Bruto...: ") + FormatFloat(kMoeda, totalBruto), p17);
    // Gross 1,000.00 with item nets adding up to 950.00 prints 50.00.
    tp.impf(52, 48, QStringLiteral("Vl Desconto: ") + FormatFloat(kMoeda, totalBruto - liquido), p17);
    tp.impf(51, 82, QStringLiteral("Valor Líquido:"), {.pitch = 12, .bold = true});
    ImpressaoVenda::TotalExpandido(tp, 52, 78, FormatFloat(kMoeda, liquido));
    tp.imp(54 + m, 2, kTracejada);
    for (int l = 55 + m; l <= 59 + m; ++l)
        tp.imp(l, 48, QStringLiteral("|"));
    ImpressaoVenda::Assinatura(tp, d.cliente,
                               QStringLiteral("Impresso por: ") + d.usuario + QStringLiteral("  em: ")
                                   + d.impressoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                               20, 17, m);
    tp.imp(60 + m, 2, kTracejada);
}

void ImprimeOrcamento(qint64 numped, const QString &usuario, QSqlDatabase db)
{
    const ImpressaoVenda::Dados d = ImpressaoVenda::LeDados(numped, usuario, db);
    TextPrinter tp;
    tp.setTitle(QStringLiteral("Orçamento"));
    ImpressaoOrcamento::Imprime(tp, d);
    tp.setPreview(true);
    tp.fechar();
}

} // namespace ImpressaoOrcamento
