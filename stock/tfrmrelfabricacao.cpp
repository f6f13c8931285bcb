/*
 * Lists the items produced in a period, with date, product, quantity and user, and prints them as
 * text pages. The constructor sets a default period and searches at once. Imprime repeats the
 * search, then walks the grid's records, while cabecalho, registered as the page-start callback,
 * writes the heading of each page.
 */
#include "tfrmrelfabricacao.h"

#include "platform/clock.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

namespace {
} // namespace

TfrmRelFabricacao::TfrmRelFabricacao(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelFabricacao"));
    setWindowTitle(QStringLiteral("Relatório de Fabricações"));
    resize(900, 600);

    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtproducao"), QStringLiteral("Data")},
                            {QStringLiteral("codprod"), QStringLiteral("Cód.Prod.")},
                            {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                            {QStringLiteral("qt"), QStringLiteral("Qtde")},
                            {QStringLiteral("usuario"), QStringLiteral("Usuário")}});

    // The period opens as the current month so far: on 17 March it runs from the 1st to the 17th.
    // Both dates must be set before the search reads them.
    const QDate hoje = Clock::today();
    d1->setDate(QDate(hoje.year(), hoje.month(), 1));
    d2->setDate(hoje);
    btnPesquisarClick();
}

bool TfrmRelFabricacao::btnPesquisarClick()
{
    // Without a valid period the grid keeps its earlier rows, and the false result stops Imprime
    // before it opens the printer. BETWEEN includes both end dates. Ordering by codproducao and
    // coditem after the date keeps one production's lines together.
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // Produced lines only: consumed ones carry a negative quantity.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT p.codprod, p.descricao, i.qt, i.coditem, i.codproducao, pr.dtproducao,"
                                           " pr.usuario FROM producaoitens i JOIN cadprod p ON p.codprod = i.codprod"
                                           " JOIN producao pr ON pr.codproducao = i.codproducao"
                                           " WHERE i.qt > 0 AND pr.dtproducao BETWEEN ? AND ?"
                                           " ORDER BY pr.dtproducao, i.codproducao, i.coditem"),
                            {periodo->inicio, periodo->fim});
    return true;
}

void TfrmRelFabricacao::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Relatório de Fabricações"), TextStyle{0, false, false, false, true});
    rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo(), TextStyle{12});
    ImprimeADireita(rd, 1, 96, 17, {TextoPagina(QStringLiteral("Página: "), pagina), TextoImpressoEm(), TextoImpressoPor()});
    // These positions pair with those in Imprime, so move both together. Two headings start two
    // columns before the position given to their values: 58 against 60 for the quantity, 88
    // against 90 for the production number.
    const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Data")},     {15, QStringLiteral("Código")},
                                               {25, QStringLiteral("Descrição")}, {58, QStringLiteral("Qtde")},
                                               {70, QStringLiteral("Usuário")},  {88, QStringLiteral("Cod.Produção")}};
    for (const auto &[coluna, texto] : cabecas)
        rd.impf(4, coluna, texto, k17);
    rd.imp(5, 1, LinhaTracejada);
}

bool TfrmRelFabricacao::Imprime(TextPrinter &rd)
{
    // Searching again makes the print follow the dates now on screen, not those of the last
    // search.
    if (!btnPesquisarClick())
        return false;
    rd.setTitle(QStringLiteral("Relatório de Fabricações"));
    rd.setSemAcento(true);
    // Registered before abrir so that the first page can have its heading too.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtproducao"))), k17);
        rd.impf(LinhaAtual, 15, r.value(QStringLiteral("codprod")).toString(), k17);
        // Cutting at 40 keeps the description clear of the quantity: if 28 characters at this
        // pitch fit 20 columns, 40 take about 29, ending near column 54.
        rd.impf(LinhaAtual, 25, CortaEmColunas(r.value(QStringLiteral("descricao")).toString(), 40), k17);
        rd.impd(LinhaAtual, 60, FormatFloat(QString(), r.value(QStringLiteral("qt")).toDouble()), k17);
        // 20 columns before the production's number: a name of 29 or 30
        // characters narrows to 20 cpi instead of running into it.
        const QString usuario = r.value(QStringLiteral("usuario")).toString();
        rd.impf(LinhaAtual, 70, usuario, TextStyle{PassoQueCabe(usuario, 20, 17)});
        rd.impf(LinhaAtual, 90, r.value(QStringLiteral("codproducao")).toString(), k17);
        // Moves on only after all six cells are written, since they share LinhaAtual.
        linhas.proxima();
    }
    return true;
}
