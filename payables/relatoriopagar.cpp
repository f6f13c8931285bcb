#include "payables/relatoriopagar.h"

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
    r.setShowGrandTotal(soma);
    for (const QSqlRecord &linha : grade->modelo()->registros()) {
        QVariantList valores;
        for (const ColunaPagar &c : colunas) {
            const QVariant v = linha.value(c.campo);
            valores << (c.coluna.mask.isEmpty() || v.isNull() ? v : QVariant(v.toDouble()));
        }
        r.addRow(valores);
        for (const QString &texto : linhas(linha))
            r.addRowLine(texto);
    }
    return r;
}

ColunaPagar CodigoPagar(const QString &campo, const QString &titulo)
{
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
