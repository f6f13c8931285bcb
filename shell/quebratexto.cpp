#include "shell/quebratexto.h"

QStringList QuebraTexto(const QString &texto, int largura)
{
    QStringList linhas;
    if (largura < 1)
        return {texto};
    QString resto = texto.trimmed();
    while (resto.size() > largura) {
        qsizetype corte = resto.lastIndexOf(QLatin1Char(' '), largura);
        if (corte <= 0)
            corte = largura;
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
