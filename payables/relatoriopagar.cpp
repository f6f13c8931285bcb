/*
 * Turns the rows loaded in a grid into a printable report, without querying again. RelatorioPagar
 * walks the grid's records, takes each column's field from them, adds the caller's extra lines
 * under the row and sums the money columns as it goes. The small builders below it make the column
 * descriptions it expects.
 */
#include "payables/relatoriopagar.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"

GraphicReport RelatorioPagar(const GradeLista *grade, const QString &titulo, const QStringList &subtitulos,
                             const QList<ColunaPagar> &colunas,
                             const std::function<QStringList(const QSqlRecord &)> &linhas)
{
    GraphicReport r;
    r.setTitle(titulo);
    r.setSubtitles(subtitulos);
    QList<ReportColumn> cols;
    bool soma = false;
    for (const ColunaPagar &c : colunas) {
        cols << c.coluna;
        soma = soma || c.coluna.total;
    }
    r.setColumns(cols);
    // One accumulator serves the whole report, so amounts from two columns marked as total would
    // add into the same figure.
    SomaDinheiro total;
    for (const QSqlRecord &linha : grade->modelo()->registros()) {
        QVariantList valores;
        for (const ColunaPagar &c : colunas) {
            // A figure as the grid holds it: a server's exact sum (its
            // decimal text) prints and adds to the centavo.
            const QVariant v = linha.value(c.campo);
            // Only a masked column is turned into a number. A null stays null, so it is not
            // printed as a zero, and an exact decimal text is kept as it is because a double could
            // lose its last digits.
            valores << (c.coluna.mask.isEmpty() || v.isNull() || DecimalExato(v) ? v : QVariant(v.toDouble()));
            if (c.coluna.total)
                total.somaCentavos(CentavosDe(v));
        }
        // The row goes in before its extra lines, which attach to the row just added.
        r.addRow(valores);
        for (const QString &texto : linhas(linha))
            r.addRowLine(texto);
    }
    // The report closes with its own "Total:" line, not the kit's count.
    r.setClosingLines(soma ? QStringList{QStringLiteral("Total: ") + total.texto()}
                           : QStringList{});
    return r;
}

ColunaPagar CodigoPagar(const QString &campo, const QString &titulo)
{
    // The mask "0" makes RelatorioPagar pass the code on as a number; unlike ValorPagar, the
    // column is left out of the total.
    return {campo, ReportColumn{titulo, 0, Qt::AlignRight, QStringLiteral("0"), false, true}};
}

ColunaPagar DataPagar(const QString &campo, const QString &titulo)
{
    return {campo, ReportColumn::fixedWidth(titulo)};
}

ColunaPagar TextoPagar(const QString &campo, const QString &titulo, double largura)
{
    return {campo, ReportColumn{titulo, largura}};
}

ColunaPagar ValorPagar(const QString &campo, const QString &titulo)
{
    return {campo, ReportColumn{titulo, 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}};
}

QString LinhaHistorico(const QSqlRecord &r)
{
    return QStringLiteral("Histórico: ") + r.value(QStringLiteral("historico")).toString();
}
