#include "relnotasfiscais.h"

#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/relatoriotexto.h"

void ImprimeResumoNotas(TextPrinter &rd, LinhasRelatorio &linhas, const ResumoNotas &resumo, bool rotulosNegrito)
{
    const TextStyle valor{12};
    const TextStyle rotulo{12, rotulosNegrito};
    const TextStyle negrito{12, true};
    rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade..:"), rotulo);
    rd.impval(LinhaAtual, 30, QStringLiteral("00"), resumo.quantidade, valor);
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Vl. Produtos:"), rotulo);
    rd.impval(LinhaAtual, 30, QStringLiteral("##,##0.00"), resumo.vlprod, valor);
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Vl. Notas...:"), rotulo);
    rd.impval(LinhaAtual, 30, QStringLiteral("##,##0.00"), resumo.vlnota, valor);
    linhas.proxima(2);
    rd.impf(LinhaAtual, 1, QStringLiteral("CFOP"), negrito);
    rd.impf(LinhaAtual, 30, QStringLiteral("Valor"), negrito);
    for (const QSqlRecord &c : resumo.cfops) {
        linhas.proxima();
        rd.impf(LinhaAtual, 1, c.value(QStringLiteral("cfop")).toString(), valor);
        rd.impval(LinhaAtual, 30, QStringLiteral("##,##0.00"), c.value(QStringLiteral("total")).toDouble(), valor);
    }
}

QList<ColunaLista> ColunasNotasSaida()
{
    return {{QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
            {QStringLiteral("numnota"), QStringLiteral("Nº Notas")},
            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
            {QStringLiteral("serie"), QStringLiteral("Série")},
            {QStringLiteral("cfop"), QStringLiteral("CFOP")},
            {QStringLiteral("vlprod"), QStringLiteral("Vl. Produtos"), QStringLiteral("##,##0.00")},
            {QStringLiteral("vlnota"), QStringLiteral("Vl Nota"), QStringLiteral("##,##0.00")}};
}
