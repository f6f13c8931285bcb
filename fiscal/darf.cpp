#include "darf.h"

#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/textpage.h"

#include <QDate>

QStringList MesesDARF()
{
    return {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),   QStringLiteral("Abril"),
            QStringLiteral("Maio"),    QStringLiteral("Junho"),     QStringLiteral("Julho"),   QStringLiteral("Agosto"),
            QStringLiteral("Setembro"), QStringLiteral("Outubro"),  QStringLiteral("Novembro"), QStringLiteral("Dezembro")};
}

TabelaDARF CalculaDARF(int ano)
{
    struct Consulta
    {
        TabelaDARF::Coluna coluna;
        const char *sql;
    };
    static const Consulta kConsultas[] = {
        {TabelaDARF::Compras,
         "SELECT MONTH(dtentrada), IFNULL(SUM(vltotalnf), 0) FROM nfentradas WHERE dtentrada BETWEEN ? AND ?"
         " AND tipo IN ('A', 'AB') AND cfop IN (2101, 2102, 1101, 1102) GROUP BY MONTH(dtentrada)"},
        {TabelaDARF::OutEntradas,
         "SELECT MONTH(dtentrada), IFNULL(SUM(vltotalnf), 0) FROM nfentradas WHERE dtentrada BETWEEN ? AND ?"
         " AND tipo IN ('A', 'AB') AND cfop NOT IN (2101, 2102, 1101, 1102) GROUP BY MONTH(dtentrada)"},
        {TabelaDARF::Vendas,
         "SELECT MONTH(dtemissao), IFNULL(SUM(vlnota), 0) FROM nfsaidas WHERE dtemissao BETWEEN ? AND ?"
         " AND tipo IN ('A', 'AB') AND cfop IN ('5403', '6403', '5101', '5102', '6101', '6102') AND EntSai = 'SAIDA'"
         " AND dtcancel IS NULL AND tipo <> 'S' GROUP BY MONTH(dtemissao)"},
        {TabelaDARF::OutSaidas,
         "SELECT MONTH(dtemissao), IFNULL(SUM(vlnota), 0) FROM nfsaidas WHERE dtemissao BETWEEN ? AND ?"
         " AND tipo IN ('A', 'AB') AND cfop NOT IN ('5403', '6403', '5101', '5102', '6101', '6102')"
         " AND dtcancel IS NULL AND tipo <> 'S' GROUP BY MONTH(dtemissao)"},
        {TabelaDARF::Consumo,
         "SELECT MONTH(dtentrada), IFNULL(SUM(vltotalnf), 0) FROM nfentradas WHERE dtentrada BETWEEN ? AND ?"
         " AND tipo IN ('EC') GROUP BY MONTH(dtentrada)"},
        {TabelaDARF::Servicos,
         "SELECT MONTH(dtemissao), IFNULL(SUM(vlnota), 0) FROM nfsaidas WHERE dtemissao BETWEEN ? AND ?"
         " AND tipo IN ('S') AND dtcancel IS NULL GROUP BY MONTH(dtemissao)"},
    };
    TabelaDARF t;
    const QVariantList ano_ = {QDate(ano, 1, 1), QDate(ano, 12, 31)};
    for (const Consulta &c : kConsultas) {
        double soma = 0;
        for (const QSqlRecord &r : Db::rows(QLatin1String(c.sql), ano_)) {
            const int m = r.value(0).toInt();
            if (m < 1 || m > 12)
                continue;
            t.valor[m - 1][c.coluna] = Arredonda(r.value(1).toDouble(), 2);
            soma += r.value(1).toDouble();
        }
        t.totalColuna[c.coluna] = Arredonda(soma, 2);
    }
    for (int m = 0; m < 12; ++m) {
        // The month's total adds the two values as shown, not as summed.
        t.total[m] = Arredonda(t.valor[m][TabelaDARF::Vendas] + t.valor[m][TabelaDARF::Servicos], 2);
        t.totalGeral = Arredonda(t.totalGeral + t.total[m], 2);
    }
    return t;
}

void ImprimeDARF(TextPrinter &p, const TabelaDARF &t)
{
    p.setPageSize(66, 96);
    p.setDefaultPitch(12);
    p.setTitle(QStringLiteral("DARF"));
    p.setSemAcento(true);
    p.abrir();
    TextStyle expandido;
    expandido.expanded = true;
    TextStyle negrito17;
    negrito17.bold = true;
    negrito17.pitch = 17;
    TextStyle normal17;
    normal17.pitch = 17;
    p.impc(2, 45, QStringLiteral("Relação DARF"), expandido);
    const struct
    {
        int coluna;
        const char *titulo;
    } cabecalho[] = {{1, "Mês"},           {12, "Compras"},    {22, "Vendas"},    {32, "Consumo"},
                     {43, "Out.Entradas"}, {59, "Out.Saídas"}, {76, "Serviços"}, {93, "Total"}};
    for (const auto &c : cabecalho)
        p.impf(6, c.coluna, QString::fromUtf8(c.titulo), negrito17);
    // Print columns in the order of the screen's columns.
    const int colunas[] = {10, 20, 30, 45, 60, 75};
    const TabelaDARF::Coluna ordem[] = {TabelaDARF::Compras,     TabelaDARF::Vendas,    TabelaDARF::Consumo,
                                        TabelaDARF::OutEntradas, TabelaDARF::OutSaidas, TabelaDARF::Servicos};
    const QString mascara = QStringLiteral("##,##0.00");
    const QStringList meses = MesesDARF();
    for (int m = 0; m < 12; ++m) {
        const int linha = 8 + m;
        p.impf(linha, 1, meses.at(m), negrito17);
        for (int c = 0; c < 6; ++c)
            p.impval(linha, colunas[c], mascara, t.valor[m][ordem[c]], normal17);
        p.impval(linha, 90, mascara, t.total[m], normal17);
    }
    p.impf(20, 1, QStringLiteral("Total"), negrito17);
    for (int c = 0; c < 6; ++c)
        p.impval(20, colunas[c], mascara, t.totalColuna[ordem[c]], negrito17);
    p.impval(20, 90, mascara, t.totalGeral, negrito17);
    p.fechar();
}
