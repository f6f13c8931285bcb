#include "darf.h"

#include "fiscal/notaalteravel.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"
#include "platform/textpage.h"
#include "stock/notaentrada.h"

#include <cmath>

#include <QDate>

QStringList MesesDARF()
{
    return {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),   QStringLiteral("Abril"),
            QStringLiteral("Maio"),    QStringLiteral("Junho"),     QStringLiteral("Julho"),   QStringLiteral("Agosto"),
            QStringLiteral("Setembro"), QStringLiteral("Outubro"),  QStringLiteral("Novembro"), QStringLiteral("Dezembro")};
}

TabelaDARF CalculaDARF(int ano)
{
    // The entry columns read only the notes that exist, each document once:
    // none another station is still typing, no second entry of a document
    // (PrimeiraEntradaDoDocumento). Exits: none cancelled; a service note by
    // its kind.
    const QString salvas = QStringLiteral(" AND ") + PrimeiraEntradaDoDocumento();
    struct Consulta
    {
        TabelaDARF::Coluna coluna;
        const char *valor;   // the column summed
        const char *sql;
    };
    static const Consulta kConsultas[] = {
        {TabelaDARF::Compras, "vltotalnf",
         "SELECT MONTH(dtentrada), %1 FROM nfentradas WHERE dtentrada BETWEEN ? AND ?"
         " AND tipo IN ('A', 'AB') AND cfop IN (2101, 2102, 1101, 1102) {entrada} GROUP BY MONTH(dtentrada)"},
        {TabelaDARF::OutEntradas, "vltotalnf",
         "SELECT MONTH(dtentrada), %1 FROM nfentradas WHERE dtentrada BETWEEN ? AND ?"
         " AND tipo IN ('A', 'AB') AND cfop NOT IN (2101, 2102, 1101, 1102) {entrada} GROUP BY MONTH(dtentrada)"},
        {TabelaDARF::Vendas, "vlnota",
         "SELECT MONTH(dtemissao), %1 FROM nfsaidas WHERE dtemissao BETWEEN ? AND ?"
         " AND tipo IN ('A', 'AB') AND cfop IN ('5403', '6403', '5101', '5102', '6101', '6102') AND EntSai = 'SAIDA'"
         " AND dtcancel IS NULL AND NOT {servico} GROUP BY MONTH(dtemissao)"},
        {TabelaDARF::OutSaidas, "vlnota",
         "SELECT MONTH(dtemissao), %1 FROM nfsaidas WHERE dtemissao BETWEEN ? AND ?"
         " AND tipo IN ('A', 'AB') AND cfop NOT IN ('5403', '6403', '5101', '5102', '6101', '6102')"
         " AND dtcancel IS NULL AND NOT {servico} GROUP BY MONTH(dtemissao)"},
        {TabelaDARF::Consumo, "vltotalnf",
         "SELECT MONTH(dtentrada), %1 FROM nfentradas WHERE dtentrada BETWEEN ? AND ?"
         " AND tipo IN ('EC') {entrada} GROUP BY MONTH(dtentrada)"},
        {TabelaDARF::Servicos, "vlnota",
         "SELECT MONTH(dtemissao), %1 FROM nfsaidas WHERE dtemissao BETWEEN ? AND ?"
         " AND {servico} AND dtcancel IS NULL GROUP BY MONTH(dtemissao)"},
    };
    TabelaDARF t;
    const QVariantList ano_ = {QDate(ano, 1, 1), QDate(ano, 12, 31)};
    for (const Consulta &c : kConsultas) {
        // Each note to its centavo, added on the server as a decimal: a
        // double's sum loses the centavo of a year's figures.
        QString sql = QString::fromLatin1(c.sql).arg(Db::somaCentavos(QLatin1String(c.valor)));
        sql.replace(QStringLiteral(" {entrada}"), salvas);
        sql.replace(QStringLiteral("{servico}"), SqlEspecieNota(QStringLiteral("nfsaidas"), EspecieNota::Servico));
        qint64 soma = 0;
        for (const QSqlRecord &r : Db::rows(sql, ano_)) {
            const int m = r.value(0).toInt();
            if (m < 1 || m > 12)
                continue;
            t.valor[m - 1][c.coluna] = Db::centavos(r.value(1));
            soma = SomaCentavosChecada(soma, t.valor[m - 1][c.coluna]);
        }
        t.totalColuna[c.coluna] = soma;
    }
    for (int m = 0; m < 12; ++m) {
        // The month's total adds the two values as shown.
        t.total[m] = SomaCentavosChecada(t.valor[m][TabelaDARF::Vendas], t.valor[m][TabelaDARF::Servicos]);
        t.totalGeral = SomaCentavosChecada(t.totalGeral, t.total[m]);
    }
    return t;
}

namespace {

// The print's columns in their order, as the layout places them: the
// figure's mask of nine characters from `coluna`, the head at `cabecalho`.
struct ColunaDARF
{
    int coluna;
    int cabecalho;
    const char *titulo;
};
const ColunaDARF kColunas[7] = {{10, 12, "Compras"},      {20, 22, "Vendas"},     {30, 32, "Consumo"},
                                {45, 43, "Out.Entradas"}, {60, 59, "Out.Saídas"}, {75, 76, "Serviços"},
                                {90, 93, "Total"}};
constexpr int kLarguraMascara = 9;

// The figures of the table, by printed column: the twelve months and the total.
QString Figura(const TabelaDARF &t, int mes, int coluna)
{
    static const TabelaDARF::Coluna ordem[6] = {TabelaDARF::Compras,     TabelaDARF::Vendas,
                                                TabelaDARF::Consumo,     TabelaDARF::OutEntradas,
                                                TabelaDARF::OutSaidas,   TabelaDARF::Servicos};
    if (coluna == 6)
        return FormatarCentavos(mes < 12 ? t.total[mes] : t.totalGeral);
    return FormatarCentavos(mes < 12 ? t.valor[mes][ordem[coluna]] : t.totalColuna[ordem[coluna]]);
}

} // namespace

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

    QStringList rotulos = MesesDARF();
    rotulos << QStringLiteral("Total");
    // The figures begin a blank (at 17 cpi) after the longest row name.
    qsizetype rotulo = 0;
    for (const QString &r : std::as_const(rotulos))
        rotulo = std::max(rotulo, ColunasDoTexto(r));
    const int minimo = int(std::ceil(double(rotulo + 1) * 12.0 / 17.0)) + 1;

    // The columns `indices` of the table at the places `lugares`, measured
    // over every figure they print and their heads.
    const auto mede = [&](const QList<int> &indices, const QList<ColunasDeValores::Coluna> &lugares) {
        ColunasDeValores cv(p, lugares, normal17, minimo);
        for (int k = 0; k < indices.size(); ++k) {
            cv.mede(k, QString::fromUtf8(kColunas[indices.at(k)].titulo));
            for (int m = 0; m < 13; ++m)
                cv.mede(k, Figura(t, m, indices.at(k)));
        }
        return cv;
    };
    // Whether the row names keep their room before the figures.
    const auto cabem = [&](const ColunasDeValores &cv) { return cv.sala(1) >= double(rotulo) * 12.0 / 17.0; };
    // A block of columns under its head line `cabecalho`: the months from
    // two lines below it and the total after them.
    const auto bloco = [&](const QList<int> &indices, const ColunasDeValores &cv, int cabecalho, bool doLayout) {
        p.impf(cabecalho, 1, QStringLiteral("Mês"), negrito17);
        for (int k = 0; k < indices.size(); ++k) {
            const ColunaDARF &c = kColunas[indices.at(k)];
            const int fimDoLayout = int(std::ceil(c.coluna - 1 + kLarguraMascara * 12.0 / 17.0 - 1e-9));
            if (doLayout && cv.passo() == 17 && cv.fim(k) == fimDoLayout) {
                p.impf(cabecalho, c.cabecalho, QString::fromUtf8(c.titulo), negrito17);
            } else {
                TextStyle s = negrito17;
                s.pitch = cv.passo();
                p.impd(cabecalho, cv.fim(k), QString::fromUtf8(c.titulo), s);
            }
        }
        for (int m = 0; m < 13; ++m) {
            const int linha = cabecalho + 2 + m;
            p.impf(linha, 1, rotulos.at(m), negrito17);
            for (int k = 0; k < indices.size(); ++k)
                cv.imprime(p, linha, k, Figura(t, m, indices.at(k)), m < 12 ? normal17 : negrito17);
        }
    };

    QList<ColunasDeValores::Coluna> doLayout;
    for (const ColunaDARF &c : kColunas)
        doLayout << ColunasDeValores::Coluna{c.coluna, kLarguraMascara};
    const QList<int> todas = {0, 1, 2, 3, 4, 5, 6};
    // n columns spread evenly over the line after the row names.
    const auto espalhadas = [&](int n) {
        QList<ColunasDeValores::Coluna> lugares;
        for (int k = 0; k < n; ++k)
            lugares << ColunasDeValores::Coluna{minimo - 1 + (k + 1) * (p.columns() - minimo + 1) / n, 0};
        return lugares;
    };
    if (const ColunasDeValores cv = mede(todas, doLayout); cabem(cv)) {
        bloco(todas, cv, 6, true);
    } else if (const ColunasDeValores cv = mede(todas, espalhadas(7)); cabem(cv)) {
        // The layout crowds its first columns: the same line, evenly.
        bloco(todas, cv, 6, false);
    } else {
        // Two blocks, one under the other.
        const QList<int> primeiras = {0, 1, 2, 3}, ultimas = {4, 5, 6};
        bloco(primeiras, mede(primeiras, espalhadas(4)), 6, false);
        bloco(ultimas, mede(ultimas, espalhadas(3)), 23, false);
    }
    p.fechar();
}
