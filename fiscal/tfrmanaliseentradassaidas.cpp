/*
 * Shows the exit and entry notes of a period in two grids and prints either list with the items of
 * each note. One search fills both grids and then sums both summaries from the rows loaded, so
 * that the printed totals belong to the printed list. Printing searches again, then imprime walks
 * the rows of one grid, taking the items from a hash keyed by note. The option chosen in
 * RadioGroup1 selects both the condition of the exit query and the message in its heading. imprime
 * opens the printer and the button's handler closes it.
 */
#include "tfrmanaliseentradassaidas.h"
#include "stock/notaentrada.h"

#include "shell/quebratexto.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/grupoopcoes.h"
#include "platform/textointeiro.h"

#include <QHash>
#include <QSet>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {


// The conditions and the printed message of the "Filtro NF Saidas:" items.
struct FiltroSaidas
{
    // Joined as it stands to the end of kSqlSaidas, so it must be empty or start with " AND", and
    // may use only the aliases declared there (n, cl, cf).
    const char *condicao;
    const char *mensagem;
};
// The position is the link to the screen: entry 0 serves the first option of RadioGroup1, entry 3
// the last, so both lists must change together. The test cf.cfop IS NOT NULL drops the notes that
// the LEFT JOIN of kSqlSaidas keeps without a registered CFOP.
const FiltroSaidas kFiltrosSaidas[] = {
    {" AND n.TipoSaida LIKE 'NF%' AND n.tipo LIKE 'A%' AND n.EntSai = 'SAIDA' AND n.serie IS NOT NULL"
     " AND cf.cfop IS NOT NULL",
     "Somente Notas Fiscais"},
    {" AND n.TipoSaida = 'CF'", "Somente Cupons Fiscais"},
    {"", "Todos"},
    {" AND n.TipoSaida = 'NF' AND n.tipo LIKE 'A%' AND n.EntSai = 'ENTRADA' AND n.serie IS NOT NULL"
     " AND cf.cfop IS NOT NULL",
     "Somente NF-e de Entrada"},
};

// Every invoice shows its own CFOP's description, whatever the filter.
const QString kSqlSaidas = QStringLiteral(" FROM nfsaidas n JOIN cadcliente cl ON cl.codcli = n.codcli"
                                       " LEFT JOIN cadcfop cf ON cf.cfop = n.cfop"
                                       " WHERE n.dtcancel IS NULL AND n.dtemissao BETWEEN ? AND ?");
// Fiscal entry notes: kinds 'A' and 'AB', saved (NotaEntradaSalva, added where it is read).
const QString kSqlEntradas = QStringLiteral(" FROM nfentradas n JOIN cadfornec f ON f.codfornec = n.codfornec"
                                         " JOIN cadcfop cf ON cf.cfop = n.cfop"
                                         " WHERE n.tipo LIKE 'A%' AND n.dtentrada BETWEEN ? AND ?");

} // namespace

TfrmAnaliseEntradasSaidas::TfrmAnaliseEntradasSaidas(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmAnaliseEntradasSaidas"));
    setWindowTitle(QStringLiteral("Análise Notas de Saídas e Entradas"));
    resize(1100, 640);

    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
    btnSaidas = DeclaraBotao("btnSaidas", QStringLiteral("Imprimir Saídas"));
    btnEntradas = DeclaraBotao("btnEntradas", QStringLiteral("Imprimir Entradas"));

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    AdicionaNoCorpo(PageControl1);

    auto *aba1 = new QWidget(PageControl1);
    RadioGroup1 = new GrupoOpcoes("RadioGroup1", QStringLiteral("Filtro NF Saidas:"),
                                  {QStringLiteral("Notas Fiscais"), QStringLiteral("Cupons Fiscais"), QStringLiteral("Todos"),
                                   QStringLiteral("NF-e Entradas")},
                                  4, aba1);
    RadioGroup1->setItemIndex(2);
    DBGrid1 = CriaGradeLista(aba1, "DBGrid1", ColunasNotasSaida());
    auto *l1 = new QVBoxLayout(aba1);
    l1->addWidget(RadioGroup1);
    l1->addWidget(DBGrid1, 1);
    PageControl1->addTab(aba1, QStringLiteral("Notas de Saída"));

    DBGrid2 = CriaGradeLista(PageControl1, "DBGrid2",
                             {{QStringLiteral("dtentrada"), QStringLiteral("Entrada")},
                              {QStringLiteral("numnota"), QStringLiteral("Nº Notas")},
                              {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                              {QStringLiteral("serie"), QStringLiteral("Série")},
                              {QStringLiteral("cfop"), QStringLiteral("CFOP")},
                              {QStringLiteral("vlitens"), QStringLiteral("Vl. Produtos"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("vltotalnf"), QStringLiteral("Vl Nota"), QStringLiteral("##,##0.00")}});
    PageControl1->addTab(DBGrid2, QStringLiteral("Notas de Entradas"));

    connect(RadioGroup1, &GrupoOpcoes::clicked, this, [this] { RadioGroup1Click(); });
    // The printer is opened inside imprime, so when the period is refused and false comes back,
    // there is no report to close.
    connect(btnSaidas, &QPushButton::clicked, this, [this] {
        TextPrinter rd;
        if (ImprimeSaidas(rd))
            rd.fechar();
    });
    connect(btnEntradas, &QPushButton::clicked, this, [this] {
        TextPrinter rd;
        if (ImprimeEntradas(rd))
            rd.fechar();
    });

    // Both ends of the period count, so the first list covers 31 days: on 31 March it starts on 1
    // March. The dates must be set before the search, which reads them.
    const QDate hoje = Clock::today();
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    btnPesquisarClick();
}

void TfrmAnaliseEntradasSaidas::RadioGroup1Click()
{
    // Option 3 lists the notes of nfsaidas marked 'ENTRADA', which are still printed by the exit
    // button, so its caption changes with the option. The notes of nfentradas keep their own grid
    // and button.
    btnSaidas->setText(RadioGroup1->itemIndex() == 3 ? QStringLiteral("Imprimir NF-e Entradas")
                                                     : QStringLiteral("Imprimir Saídas"));
    btnPesquisarClick();
}

// Reloads both grids and both summaries, whichever button or option asked for it. Returns false
// when there is no valid period, leaving the lists and totals of the last search in place.
bool TfrmAnaliseEntradasSaidas::btnPesquisarClick()
{
    // A search only reads: invoices stored without CFOP or series are shown as they are.
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const QVariantList valores{periodo->inicio, periodo->fim};
    // The clamp keeps the index inside the table: -1, the usual value for no option, would read
    // before its first entry and becomes 0. cabecalho clamps the same way, so the message printed
    // matches the condition used.
    const QString filtro = QString::fromLatin1(kFiltrosSaidas[std::clamp(RadioGroup1->itemIndex(), 0, 3)].condicao);
    // The CFOP comes twice on purpose: n.cfop is what the note holds, and cfopcadastrado is null
    // when the CFOP table lacks that code. The final key in the ORDER BY keeps notes of the same
    // date and number in a fixed order.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT n.numtranssaida, n.numnota, n.serie, n.cfop, n.dtemissao, n.vlprod,"
                                           " n.vlnota, n.codcli, cl.cliente, cf.descricao, cf.cfop AS cfopcadastrado")
                                + kSqlSaidas + filtro + QStringLiteral(" ORDER BY n.dtemissao, n.numnota, n.numtranssaida"),
                            valores);
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT n.numtransent, n.numnota, n.serie, n.cfop, n.dtentrada, n.vlitens,"
                                           " n.vltotalnf, n.codfornec, f.fornecedor, cf.descricao")
                                + kSqlEntradas + QStringLiteral(" AND ") + NotaEntradaSalva(QStringLiteral("n"))
                                + QStringLiteral(" ORDER BY n.dtentrada, n.numtransent"),
                            valores);
    // The totals are those of the notes listed, summed in centavos; an exit
    // note's CFOP is totalled when the CFOP table has it (every entry
    // note's has: the list takes no other).
    QSet<QString> cfopsSaidas, cfopsEntradas;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros())
        if (!r.value(QStringLiteral("cfopcadastrado")).isNull())
            cfopsSaidas.insert(r.value(QStringLiteral("cfop")).toString());
    for (const QSqlRecord &r : DBGrid2->modelo()->registros())
        cfopsEntradas.insert(r.value(QStringLiteral("cfop")).toString());
    // The sums read the rows now held by the grids, so they must come after both loads and after
    // the CFOP sets are filled.
    m_saidas = SomaNotas(DBGrid1->modelo()->registros(), QStringLiteral("vlprod"), QStringLiteral("vlnota"), cfopsSaidas);
    m_entradas =
        SomaNotas(DBGrid2->modelo()->registros(), QStringLiteral("vlitens"), QStringLiteral("vltotalnf"), cfopsEntradas);
    return true;
}

void TfrmAnaliseEntradasSaidas::cabecalho(TextPrinter &rd, int pagina, bool saidas) const
{
    rd.impc(1, 48, QStringLiteral("Relação de Notas Fiscais de ") + (saidas ? QStringLiteral("Saídas") : QStringLiteral("Entradas")),
            TextStyle{12});
    rd.impc(2, 48, QStringLiteral("Período:") + TextoPeriodo(), TextStyle{12});
    rd.impd(2, 96, TextoPagina(QStringLiteral("Página "), pagina), k17);
    if (saidas)
        rd.impc(3, 48, QString::fromLatin1(kFiltrosSaidas[std::clamp(RadioGroup1->itemIndex(), 0, 3)].mensagem),
                TextStyle{12, true});
}

// Searching again makes the paper follow the period and the option as they stand now, even if the
// dates were changed after the last search.
bool TfrmAnaliseEntradasSaidas::ImprimeSaidas(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    imprime(rd, true);
    return true;
}

bool TfrmAnaliseEntradasSaidas::ImprimeEntradas(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    imprime(rd, false);
    return true;
}

// Expects the grids and summaries just loaded by btnPesquisarClick, and leaves `rd` open for the
// caller to finish.
void TfrmAnaliseEntradasSaidas::imprime(TextPrinter &rd, bool saidas)
{
    LinhaTracejada = QString(96, QLatin1Char('-'));
    const auto imprimeCabecas = [&rd, saidas](int linha) {
        ImprimeCabecasNota(rd, linha, saidas ? QStringLiteral("Emissão") : QStringLiteral("Entrada"),
                           saidas ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"));
    };
    // Pages of notes repeat the column heads on line 5; the closing lines do not.
    bool nasNotas = true;
    rd.setTitle(QStringLiteral("Relação de Notas Fiscais de ") + (saidas ? QStringLiteral("Saídas") : QStringLiteral("Entradas")));
    rd.setSemAcento(true);
    // Set before abrir, so that the first page gets its heading too. Page 1 is left out of the
    // repeated column heads because they are printed below, together with their dashed line. The
    // function refers to locals of this method, so it must not stay on the printer after the
    // method returns.
    rd.setPageStart([&, saidas](int pagina) {
        cabecalho(rd, pagina, saidas);
        if (pagina > 1 && nasNotas)
            imprimeCabecas(5);
    });
    rd.abrir();

    // The items of every listed note, read at once, each under its note's key.
    const QVariantList periodo{d1->date(), d2->date()};
    QHash<QString, QList<QSqlRecord>> itens;
    // The option's filter is not repeated here: items of notes outside the list may be read, but
    // they stay unused, as only the keys of listed notes are looked up. The note's key must remain
    // the first column of both queries, because value(0) groups by it.
    if (saidas) {
        for (const QSqlRecord &i : Db::rows(QStringLiteral("SELECT i.numtranssaida, i.numnota, i.codprod, p.descricao, i.und,"
                                                           " i.qtsaida AS qt, i.prvenda AS preco, i.vltotalnf"
                                                           " FROM nfsaidasitens i JOIN cadprod p ON p.codprod = i.codprod"
                                                           " JOIN nfsaidas n ON n.numtranssaida = i.numtranssaida"
                                                           " WHERE n.dtcancel IS NULL AND n.dtemissao BETWEEN ? AND ?"
                                                           " ORDER BY i.numtranssaida, i.numsaidas"),
                                            periodo))
            itens[i.value(0).toString()] << i;
    } else {
        for (const QSqlRecord &i : Db::rows(QStringLiteral("SELECT i.numtransent, p.codprod, p.descricao, i.und,"
                                                           " i.qtent AS qt, i.prcompra AS preco, i.vltotalnf"
                                                           " FROM nfentradasitens i JOIN cadprod p ON p.codprod = i.codprod"
                                                           " JOIN nfentradas n ON n.numtransent = i.numtransent"
                                                           " WHERE n.tipo LIKE 'A%' AND n.dtentrada BETWEEN ? AND ?"
                                                           " AND ")
                                                + NotaEntradaSalva(QStringLiteral("n"))
                                                + QStringLiteral(" ORDER BY i.numtransent, i.codent"),
                                            periodo))
            itens[i.value(0).toString()] << i;
    }

    LinhaAtual = 5;
    imprimeCabecas(LinhaAtual);
    rd.imp(LinhaAtual + 1, 1, LinhaTracejada);
    LinhaAtual += 2;
    // From here on, a line that continues a note calls proxima before it writes, so that a page
    // break falls between lines and LinhaAtual always names the line in use.
    LinhasRelatorio linhas(rd, 6, 63, false);
    const GradeLista *grade = saidas ? DBGrid1 : DBGrid2;
    const QList<QSqlRecord> &notas = grade->modelo()->registros();
    ProgressoRelatorio progresso(this, QStringLiteral("Imprimindo as notas..."), int(notas.size()));
    int feitas = 0;
    // The name goes on under itself, broken at its blanks, where its column
    // does not hold it. An item's line (17 cpi) ends its values where the
    // note's end, its quantity ending at 65 (the widest a quantity box
    // takes, 999.999.999.999,999, in the program's plain format); its unit
    // (five characters) stands from 49, and its description, broken as the
    // name is, in the 54 characters from 10 that end a blank before it.
    // The CFOP's line holds 136 characters at 17 cpi: a code and a
    // description longer than that go on under it.
    constexpr int kDescricao = 54, kUnidade = 49, kFimQuantidade = 65, kLinhaCfop = 136;
    using namespace LinhaNota;
    for (const QSqlRecord &n : notas) {
        // A name that fits gives a single piece. value(0) yields an empty text if there is no
        // piece at all, where at(0) would be out of range.
        const QStringList nome =
            QuebraTexto(n.value(saidas ? QStringLiteral("cliente") : QStringLiteral("fornecedor")).toString(), kLarguraNome);
        ImprimeLinhaNota(rd, LinhaAtual, n.value(saidas ? QStringLiteral("dtemissao") : QStringLiteral("dtentrada")),
                         n.value(QStringLiteral("numnota")).toString(), nome.value(0), n.value(QStringLiteral("serie")).toString(),
                         n.value(QStringLiteral("cfop")).toString(),
                         n.value(saidas ? QStringLiteral("vlprod") : QStringLiteral("vlitens")).toDouble(),
                         n.value(saidas ? QStringLiteral("vlnota") : QStringLiteral("vltotalnf")).toDouble());
        for (int k = 1; k < nome.size(); ++k) {
            linhas.proxima();
            rd.impf(LinhaAtual, kNome, nome.at(k), k17);
        }
        // A four-character code, the " - " and 129 characters of description make 136, exactly one
        // line; a five-character code makes 137 and may go on to a second line. For a CFOP that is
        // not registered the description is null and reads as empty text.
        const QStringList cfop = QuebraTexto(n.value(QStringLiteral("cfop")).toString() + QStringLiteral(" - ")
                                                 + CortaEmColunas(n.value(QStringLiteral("descricao")).toString(), 129),
                                             kLinhaCfop);
        for (const QString &parte : cfop) {
            linhas.proxima();
            rd.impf(LinhaAtual, 1, parte, k17Negrito);
        }
        // The key is compared as text, the form in which the hash was filled. A note without items
        // gets an empty list, and with it neither the item heads nor the blank line.
        const QList<QSqlRecord> daNota =
            itens.value(n.value(saidas ? QStringLiteral("numtranssaida") : QStringLiteral("numtransent")).toString());
        if (!daNota.isEmpty()) {
            linhas.proxima();
            rd.impf(LinhaAtual, 1, QStringLiteral("Código"), k17);
            rd.impf(LinhaAtual, 10, QStringLiteral("Descrição"), k17);
            rd.impf(LinhaAtual, kUnidade, QStringLiteral("UND"), k17);
            rd.impd(LinhaAtual, kFimQuantidade, QStringLiteral("QTDE"), k17);
            rd.impd(LinhaAtual, kFimProdutos, QStringLiteral("Vl. Unit."), k17);
            rd.impd(LinhaAtual, kFimNota, QStringLiteral("Vl. Total"), k17);
            for (const QSqlRecord &i : daNota) {
                linhas.proxima();
                const QStringList descricao = QuebraTexto(i.value(QStringLiteral("descricao")).toString(), kDescricao);
                rd.impf(LinhaAtual, 1, i.value(QStringLiteral("codprod")).toString(), k17);
                rd.impf(LinhaAtual, 10, descricao.value(0), k17);
                rd.impf(LinhaAtual, kUnidade, i.value(QStringLiteral("und")).toString(), k17);
                rd.impd(LinhaAtual, kFimQuantidade, FormatFloat(QString(), i.value(QStringLiteral("qt")).toDouble()), k17);
                // The unit price with the decimals it holds (1,005, never "1,01").
                rd.impd(LinhaAtual, kFimProdutos,
                        FormatarPreco(QStringLiteral("##,##0.00"), i.value(QStringLiteral("preco")).toDouble()), k17);
                rd.impd(LinhaAtual, kFimNota, FormatarValor(i.value(QStringLiteral("vltotalnf")).toDouble()), k17);
                // The rest of the description comes after the values because it moves LinhaAtual:
                // printed earlier, it would push the unit, quantity and prices down to its last
                // line.
                for (int k = 1; k < descricao.size(); ++k) {
                    linhas.proxima();
                    rd.impf(LinhaAtual, 10, descricao.at(k), k17);
                }
            }
            // Exit notes leave a blank line under their items.
            if (saidas)
                linhas.proxima();
        }
        // The dashes close the note, and the second advance leaves LinhaAtual on a free line,
        // where the next note or the closing block starts without advancing first.
        linhas.proxima();
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
        progresso.passo(++feitas);
    }
    nasNotas = false;
    LinhasRelatorio fecho(rd, 5, 63, false);
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    fecho.proxima();
    // The totals are those of the search that filled the grid, not added up again while printing.
    // Only the exit list has its labels in bold.
    ImprimeResumoNotas(rd, fecho, saidas ? m_saidas : m_entradas, saidas);
    // The earlier page function holds references to nasNotas and imprimeCabecas, which end with
    // this method, while the printer lives on until the caller closes it. This one uses only the
    // screen, the printer and a copied flag, so a page started later still gets its heading.
    rd.setPageStart([this, &rd, saidas](int pagina) { cabecalho(rd, pagina, saidas); });
}
