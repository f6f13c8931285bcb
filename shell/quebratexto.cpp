#include "shell/quebratexto.h"
#include "platform/textointeiro.h"

#include <algorithm>

QStringList QuebraTexto(const QString &texto, int largura)
{
    QStringList linhas;
    if (largura < 1)
        return {texto};
    QString resto = texto.trimmed();
    while (ColunasDoTexto(resto) > largura) {
        qsizetype corte = resto.lastIndexOf(QLatin1Char(' '), largura);
        // A word longer than the line is cut between whole characters.
        if (corte <= 0)
            corte = std::max(CortaEmColunas(resto, largura).size(), CortaInteiro(resto, 1).size());
        linhas << resto.left(corte).trimmed();
        resto = resto.mid(corte).trimmed();
    }
    if (!resto.isEmpty() || linhas.isEmpty())
        linhas << resto;
    return linhas;
}

int PassoQueCabe(const QString &texto, int colunas, int passo)
{
    // n characters at p cpi take n x 12 / p columns.
    for (int p : {passo, 17, 20})
        if (p >= passo && texto.size() * 12 <= qsizetype(colunas) * p)
            return p;
    return 20;
}

TextoEmCelula NaCelula(const QString &texto, double sala, int passo)
{
    // n characters at p cpi take n x 12 / p columns of the page.
    constexpr double Folga = 1e-9;
    for (int p : {passo, 17, 20})
        if (p >= passo && texto.size() * 12.0 / p <= sala + Folga)
            return {{texto}, p};
    return {QuebraTexto(texto, std::max(1, int(sala * 20.0 / 12.0 + Folga))), 20};
}

void ImprimeCelula(TextPrinter &tp, int linha, int col, const TextoEmCelula &celula, TextStyle estilo)
{
    estilo.pitch = celula.passo;
    for (int i = 0; i < celula.linhas.size(); ++i)
        tp.impf(linha + i, col, celula.linhas.at(i), estilo);
}
