/*
 * Adds up lists of notes and prints them: column heads, one line for a note, and the closing
 * totals. SomaNotas folds the rows into a ResumoNotas, which ImprimeResumoNotas later writes from
 * LinhaAtual down, moving on through the caller's LinhasRelatorio. Heads and note lines share the
 * LinhaNota columns, so that each head stays over its values. The printer is expected open, and is
 * left open for the caller to close.
 */
#include "relnotasfiscais.h"

#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/relatoriotexto.h"

#include <QMap>

void ImprimeResumoNotas(TextPrinter &rd, LinhasRelatorio &linhas, const ResumoNotas &resumo, bool rotulosNegrito)
{
    const TextStyle valor{12};
    const TextStyle rotulo{12, rotulosNegrito};
    const TextStyle negrito{12, true};
    // An amount in the mask's 9 columns from 30 (a wider one starts further
    // left), written from its centavos.
    const auto quantia = [&](qint64 centavos) { rd.impd(LinhaAtual, 38, FormatarCentavos(centavos), valor); };
    rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade..:"), rotulo);
    rd.impval(LinhaAtual, 30, QStringLiteral("00"), resumo.quantidade, valor);
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Vl. Produtos:"), rotulo);
    quantia(resumo.vlprod);
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Vl. Notas...:"), rotulo);
    quantia(resumo.vlnota);
    linhas.proxima(2);
    rd.impf(LinhaAtual, 1, QStringLiteral("CFOP"), negrito);
    rd.impf(LinhaAtual, 30, QStringLiteral("Valor"), negrito);
    // The line advances before each CFOP and not after it, so LinhaAtual ends on the last total
    // printed, or on the heads when there is no CFOP.
    for (const auto &[cfop, total] : resumo.cfops) {
        linhas.proxima();
        rd.impf(LinhaAtual, 1, cfop, valor);
        quantia(total);
    }
}

ResumoNotas SomaNotas(const QList<QSqlRecord> &notas, const QString &campoProdutos, const QString &campoNota,
                      const QSet<QString> &cfops)
{
    ResumoNotas r;
    QMap<QString, qint64> porCfop;
    for (const QSqlRecord &n : notas) {
        ++r.quantidade;
        // Each value turns into whole centavos before it is added: 0.10 and 0.20 go in as 10 and
        // 20 and make exactly 30, which a sum of doubles would not.
        r.vlprod = SomaCentavosChecada(r.vlprod, Centavos(n.value(campoProdutos).toDouble()));
        const qint64 nota = Centavos(n.value(campoNota).toDouble());
        r.vlnota = SomaCentavosChecada(r.vlnota, nota);
        const QString cfop = n.value(QStringLiteral("cfop")).toString();
        // A note whose CFOP is not in `cfops` still counts in the quantity and in both totals, so
        // the CFOP lines may add up to less than vlnota. With the default empty set no CFOP is
        // listed.
        if (cfops.contains(cfop))
            porCfop[cfop] = SomaCentavosChecada(porCfop.value(cfop), nota);
    }
    // QMap walks its keys in ascending text order, which gives the CFOP order of the block: "5102"
    // comes before "6102".
    for (auto it = porCfop.cbegin(); it != porCfop.cend(); ++it)
        r.cfops.append({it.key(), it.value()});
    return r;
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

void ImprimeCabecasNota(TextPrinter &rd, int linha, const QString &data, const QString &nome)
{
    using namespace LinhaNota;
    rd.impf(linha, kData, data, k17);
    rd.impf(linha, kNumero, QStringLiteral("Nota"), k17);
    rd.impf(linha, kNome, nome, k17);
    rd.impf(linha, kSerie, QStringLiteral("Série"), k17);
    rd.impf(linha, kCfop, QStringLiteral("CFOP"), k17);
    rd.impd(linha, kFimProdutos, QStringLiteral("Vl. Prod"), k17);
    rd.impd(linha, kFimNota, QStringLiteral("Vl. Nota"), k17);
}

void ImprimeLinhaNota(TextPrinter &rd, int linha, const QVariant &data, const QString &numero, const QString &nome,
                      const QString &serie, const QString &cfop, double vlprod, double vlnota)
{
    using namespace LinhaNota;
    rd.impf(linha, kData, TextoData(data), k17);
    rd.impf(linha, kNumero, numero, k17);
    rd.impf(linha, kNome, nome, k17);
    // The zeros are a fixed prefix, not padding to a width: series "1" prints "001" and series
    // "10" prints "0010".
    rd.impf(linha, kSerie, QStringLiteral("00") + serie, k17);
    rd.impf(linha, kCfop, cfop, k17);
    rd.impd(linha, kFimProdutos, FormatarValor(vlprod), k17);
    rd.impd(linha, kFimNota, FormatarValor(vlnota), k17);
}
