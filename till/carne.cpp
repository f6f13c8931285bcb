#include "carne.h"

#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"

namespace Carne {

namespace {

constexpr int kAlturaFolha = 16;
constexpr int kPrimeiraLinha = 2;
constexpr int kUltimaLinha = 62;   // a leaf starting here or later goes to the next page

} // namespace

QList<Folha> LeFolhas(qint64 numped, int codcli)
{
    QList<Folha> folhas;
    for (const QSqlRecord &r : Db::rows(
             QStringLiteral("SELECT contasreceber.numped, cadcliente.cliente, contasreceber.parcela,"
                            " contasreceber.vlliq, contasreceber.dtvencimento"
                            " FROM contasreceber JOIN cadmoeda ON cadmoeda.codmoeda = contasreceber.moeda"
                            " JOIN cadcliente ON cadcliente.codcli = contasreceber.codcli"
                            " WHERE contasreceber.dtquitacao IS NULL AND cadmoeda.tipo = 'CN'"
                            " AND contasreceber.numped = ? AND contasreceber.codcli = ?"
                            " ORDER BY contasreceber.dtvencimento, contasreceber.codrec"),
             {numped, codcli}))
        folhas.append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toDouble(),
                       r.value(4).toDate()});
    return folhas;
}

void MontaTexto(TextPrinter &tp, const QString &fantasia, const QList<Folha> &folhas)
{
    tp.setPageSize(66, 96);
    tp.setLinesPerInch(6);
    tp.setDefaultPitch(12);
    tp.setTitle(QStringLiteral("Carnê de mensalidade"));
    tp.setSemAcento(true);
    tp.setPreview(true);
    tp.abrir();
    const TextStyle p10{.pitch = 10};
    const TextStyle p12{.pitch = 12};
    const TextStyle p12b{.pitch = 12, .bold = true};
    const TextStyle expandido{.expanded = true};
    const QString pontos(80, QLatin1Char('.'));
    const QString data = QStringLiteral("dd/MM/yyyy");
    int l = kPrimeiraLinha;
    for (const Folha &f : folhas) {
        if (l >= kUltimaLinha) {
            tp.novapagina();
            l = kPrimeiraLinha;
        }
        tp.impf(l, 1, pontos, p10);
        // The fold between stub and leaf, down the leaf: not on its dotted
        // edges (the dots cross the fold) nor over the "|" of its head.
        for (int lin = l + 1; lin < l + kAlturaFolha; ++lin)
            if (lin != l + 2)
                tp.impf(lin, 48, QStringLiteral(":"), p12);
        tp.impf(l + 2, 48, QStringLiteral("|"), p12);
        // The trade name before the fold's "|" at 48 and before the page's
        // edge: narrower, and not expanded, when longer than these hold.
        tp.impNaCaixa(l + 2, 3, 48 - 3 + 0.4, fantasia, expandido);
        tp.impNaCaixa(l + 2, 50, tp.columns() - 50 + 1, fantasia, expandido);
        // The customer's box: one line, as wide as the stub and the leaf
        // (35 columns from 12, 36 from 59). A name that not even 20 cpi holds
        // there goes on at 17 cpi over the box's second line, broken at a
        // blank, the box one line taller (the line under it is free).
        const auto sala = [](int lado) { return lado ? 95 - 59 + 0.4 : 47 - 12 + 0.4; };   // to the rule's stroke
        const bool duasLinhas = tp.pitchNaCaixa(f.cliente, sala(0), p12b) == 0;
        const int fundo = duasLinhas ? l + 7 : l + 6;
        for (const auto &[ini, fim] : {std::pair{2, 47}, std::pair{49, 95}}) {
            tp.linhaHorizontal(l + 4, ini, fim);
            tp.linhaHorizontal(fundo, ini, fim);
            tp.linhaVertical(ini, l + 4, fundo);
            tp.linhaVertical(fim, l + 4, fundo);
        }
        for (int lado : {0, 1}) {
            const int a = lado ? 50 : 3;     // labels
            const int b = lado ? 59 : 12;    // values
            const int c = lado ? 73 : 23;    // second labels
            const int borda = lado ? 95 : 47;
            tp.impf(l + 5, a, QStringLiteral("Cliente:"), p12);
            // A long name narrows to its box (ends before the box's rule at
            // 47 / 95), never over the fold.
            if (duasLinhas) {
                const QStringList partes = QuebraTexto(f.cliente, int(sala(0) * 17 / 12));
                for (int k = 0; k < partes.size(); ++k)
                    tp.impNaCaixa(l + 5 + k, b, sala(lado), partes.at(k), {.pitch = 17, .bold = true});
            } else {
                tp.impNaCaixa(l + 5, b, sala(lado), f.cliente, p12b);
            }
            tp.impf(l + 8, a, QStringLiteral("Pedido.:"), p12);
            tp.impf(l + 8, b, QString::number(f.numped), p12b);
            tp.impf(l + 8, c, QStringLiteral("Valor..:"), p12);
            // In its mask from 32 / 83; a wider value from a blank after
            // "Valor..:" up to its box's rule (47, 95), narrower when
            // longer (from 1.000.000.000,00 it ran over the label).
            const QString valor = FormatarCentavos(Centavos(f.valor));
            if (ColunasDoTexto(valor) <= 9)
                tp.impval(l + 8, lado ? 83 : 32, QStringLiteral("##,##0.00"), f.valor, p12b);
            else
                tp.impNaCaixa(l + 8, c + 9, borda - (c + 9), valor, p12b);
            tp.impf(l + 11, a, QStringLiteral("Parcela:"), p12);
            tp.impf(l + 11, b, f.parcela, p12b);
            tp.impf(l + 11, c, QStringLiteral("Vencim.:"), p12);
            tp.impf(l + 14, a, QStringLiteral("Pagamen:"), p12b);
            // The date's blank narrows before "Vl.Pag.:" where the stub is short.
            const QString branco = QStringLiteral("___/___/______");
            tp.impf(l + 14, b, branco, TextStyle{.pitch = PassoQueCabe(branco, c - b)});
            tp.impf(l + 14, c, QStringLiteral("Vl.Pag.:"), p12b);
            tp.impf(l + 14, lado ? 82 : 32, QStringLiteral("R$_____________"), p12);
        }
        tp.impf(l + 11, 35, f.vencimento.toString(data), p12b);
        tp.impf(l + 11, 85, f.vencimento.toString(data), p12);
        tp.impf(l + kAlturaFolha, 1, pontos, p10);
        l += kAlturaFolha;
    }
    tp.fechar();
}

GraphicReport Relatorio(const QString &fantasia, const QList<Folha> &folhas)
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Carnê de mensalidade"));
    r.setShowGrandTotal(false);
    const QString n = QString::number(folhas.size());
    for (const Folha &f : folhas) {
        auto dois = [](const QString &rotulo, const QString &valor) {
            return QList<ReportField>{{rotulo, valor}, {rotulo, valor}};
        };
        r.addRecord({dois(QString(), fantasia), dois(QStringLiteral("Cliente:"), f.cliente),
                     dois(QStringLiteral("Pedido:"), QString::number(f.numped)),
                     dois(QStringLiteral("Parcela:"), f.parcela + QStringLiteral("/") + n),
                     dois(QStringLiteral("Valor:"), FormatarValor(f.valor)),
                     dois(QStringLiteral("Vencimento:"), f.vencimento.toString(QStringLiteral("dd/MM/yyyy"))),
                     dois(QStringLiteral("Dt. Pagto:"), QStringLiteral("______/______/_________")),
                     dois(QStringLiteral("Vl. Recebido:"), QStringLiteral("_____________________"))});
    }
    return r;
}

} // namespace Carne
