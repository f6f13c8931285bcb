/*
 * Lists receivable instalments by seller, totals them and prints the same rows as a text report.
 * The filters on the screen become SQL conditions in btnPesquisarClick(), which fills the grid and
 * keeps the count and sum in m_qtde and m_total. Imprime() runs that search again first, then
 * walks the grid's records, so paper and screen share one set of rows and one total. The
 * constructor fills the sellers and the dates before its own first search, which depends on both.
 */
#include "tfrmanalisecontasrecebervendedor.h"

#include "shell/quebratexto.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/grupoopcoes.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <cmath>

namespace {

// The status conditions of "Filtro:" and the date columns of "Filtro 2:".
const QStringList kSituacoes = {QStringLiteral(" AND c.dtquitacao IS NULL"), QStringLiteral(" AND c.dtquitacao IS NOT NULL"),
                                QString()};
// Same order as the options of RadioGroup2: 0 is the due date, 1 the billing date. kSituacoes
// follows RadioGroup1 in the same way, so options and lists have to be reordered together.
const QStringList kDatas = {QStringLiteral("c.dtvencimento"), QStringLiteral("c.dtfaturamento")};

} // namespace

TfrmAnaliseContasReceberVendedor::TfrmAnaliseContasReceberVendedor(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmAnaliseContasReceberVendedor"));
    setWindowTitle(QStringLiteral("Análise de Contas Receber por Vendedor"));
    resize(1200, 640);

    // The caption names the date the period filters ("Filtro 2:").
    lblPeriodo = DeclaraPeriodo(QString(), D1, "D1", D2, "D2");
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Filtro:"),
                               {QStringLiteral("Abertos"), QStringLiteral("Quitados"), QStringLiteral("Todos")}, 3);
    RadioGroup2 = FiltroOpcoes("RadioGroup2", QStringLiteral("Filtro 2:"),
                               {QStringLiteral("Dt. Vencimento"), QStringLiteral("Dt. Faturamento")}, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Vendedor"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    segundaLinha()->addWidget(CheckBox1);
    DBLookupComboBox1 = FiltroCombo("DBLookupComboBox1", QString());
    // In Qt, clicked and activated come from the user's action, not from setting the state in
    // code, so filling the combo does not start a search through them.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { btnPesquisarClick(); });
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { btnPesquisarClick(); });

    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                            {QStringLiteral("dtquitacao"), QStringLiteral("Quitação")},
                            {QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                            {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("numped"), QStringLiteral("Pedido")},
                            {QStringLiteral("comanda"), QStringLiteral("Comanda")},
                            {QStringLiteral("nome"), QStringLiteral("Vendedor")},
                            {QStringLiteral("moeda"), QStringLiteral("F. Pagamento")},
                            {QStringLiteral("codcli"), QStringLiteral("Cód.Cli.")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("numbanco"), QStringLiteral("Num.Banco")},
                            {QStringLiteral("numcheque"), QStringLiteral("Num.Cheque")},
                            {QStringLiteral("NossoNumero"), QStringLiteral("Nosso Número")}});
    lblQtde = DeclaraTotal("lblQtde", QStringLiteral("Quantidade:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));

    carregaVendedores();
    const QDate hoje = Clock::today();
    // The period opens on the first of the current month and ends today; on the 15th it covers the
    // 1st to the 15th.
    D1->setDate(QDate(hoje.year(), hoje.month(), 1));
    D2->setDate(hoje);
    btnPesquisarClick();
}

void TfrmAnaliseContasReceberVendedor::carregaVendedores()
{
    // Holds back the combo's signals while it is emptied and refilled, and releases them when the
    // method returns.
    const QSignalBlocker sem(DBLookupComboBox1);
    DBLookupComboBox1->clear();
    // The item shows the nickname, or the name where the nickname is NULL, and carries codfunc as
    // its data. The search filters by that data, so two sellers shown alike remain distinct.
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codfunc, IFNULL(Apelido, nome) AS nome FROM cadfunc ORDER BY nome, codfunc")))
        DBLookupComboBox1->addItem(r.value(1).toString(), r.value(0));
}

bool TfrmAnaliseContasReceberVendedor::btnPesquisarClick()
{
    // With no option selected the index would be negative; the clamp makes that the due date and
    // keeps kDatas.at() within its two entries.
    const int data = std::clamp(RadioGroup2->itemIndex(), 0, 1);
    lblPeriodo->setText(data == 0 ? QStringLiteral("Vencimento:") : QStringLiteral("Faturamento:"));
    // An unreadable period ends the search here, before the grid, m_total and m_qtde are touched,
    // so they still describe the previous search together.
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    QString filtro = QStringLiteral(" AND c.parcela > 0") + kSituacoes.value(RadioGroup1->itemIndex())
                     + QStringLiteral(" AND ") + kDatas.at(data) + QStringLiteral(" BETWEEN ? AND ?");
    // The values must stay in the order of the question marks: start, end, then the seller when
    // that condition is added.
    QVariantList valores{periodo->inicio, periodo->fim};
    if (CheckBox1->isChecked()) {
        filtro += QStringLiteral(" AND c.CodVendedor = ?");
        valores << DBLookupComboBox1->currentData();
    }
    // These are inner joins, so a title whose seller, payment kind or customer has no matching row
    // is left out of the list, and therefore out of the count and total as well.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT c.vlliq, c.numped, c.comanda, c.dtvencimento, c.dtquitacao,"
                                           " c.dtfaturamento, IFNULL(f.Apelido, f.nome) AS nome, m.moeda, cl.cliente,"
                                           " c.codcli, c.numbanco, c.numcheque, c.NossoNumero"
                                           " FROM contasreceber c JOIN cadfunc f ON f.codfunc = c.CodVendedor"
                                           " JOIN cadmoeda m ON m.codmoeda = c.moeda"
                                           " JOIN cadcliente cl ON cl.codcli = c.codcli WHERE 1 = 1")
                                + filtro + QStringLiteral(" ORDER BY c.dtvencimento, f.nome, c.codrec"),
                            valores);
    // Summed from the rows listed, in centavos.
    const SomaDinheiro total = SomaDaColuna(DBGrid1, QStringLiteral("vlliq"));
    // Kept as members because the report's last line prints them after the rows.
    m_total = total.reais();
    m_qtde = DBGrid1->quantidade();
    lblQtde->setText(QString::number(m_qtde));
    lblTotal->setText(total.texto());
    return true;
}

void TfrmAnaliseContasReceberVendedor::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Relação de Contas a Receber por Vendedor"), TextStyle{0, false, false, false, true});
    rd.impc(2, 48, lblPeriodo->text() + QStringLiteral(" ") + TextoPeriodo(), TextStyle{12});
    // From column 1, not centred: a long name centred ran into "Impresso em".
    rd.impf(3, 1,
            QStringLiteral("Vendedor: ") + (CheckBox1->isChecked() ? DBLookupComboBox1->currentText() : QStringLiteral("TODOS")),
            TextStyle{12});
    // The option's own caption is printed. An index of -1 is raised to 0 so that botao() is asked
    // for an existing button.
    rd.impc(4, 48, QStringLiteral("Filtro: ") + RadioGroup1->botao(std::max(0, RadioGroup1->itemIndex()))->text(),
            TextStyle{12, true});
    ImprimeADireita(rd, 2, 96, 20, {TextoPagina(QStringLiteral("Página: "), pagina), TextoImpressoEm(), TextoImpressoPor()});
}

bool TfrmAnaliseContasReceberVendedor::Imprime(TextPrinter &rd)
{
    // The filters may have changed since the last search, so the rows are read again before
    // printing. A period that cannot be read stops the report before the printer is opened.
    if (!btnPesquisarClick())
        return false;
    LinhaTracejada = QString(95, QLatin1Char('-'));
    rd.setTitle(QStringLiteral("Relação de Contas a Receber por Vendedor"));
    rd.setSemAcento(true);
    // Set before abrir() so that the heading is already in place when pages begin. The lambda
    // holds rd by reference and is meant for use during this print run.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, QStringLiteral("Vencimento: ") + TextoData(r.value(QStringLiteral("dtvencimento"))), k17);
        rd.impf(LinhaAtual, 20, QStringLiteral("Quitação: ") + TextoData(r.value(QStringLiteral("dtquitacao"))), k17);
        rd.impf(LinhaAtual, 40, QStringLiteral("Faturamento: ") + TextoData(r.value(QStringLiteral("dtfaturamento"))), k17);
        // The amount from 57 and the kind from 73: from 65 and 80 an amount of
        // 1.000.000,00 ran over "F.Pgto.:", and a kind of 25 characters
        // past the paper. A wider amount (up to 9.999.999.999.999,99)
        // narrows before 73, or pushes the kind right a blank after it, the
        // kind narrowing to the paper's edge.
        const QString valor =
            QStringLiteral("Valor...: ") + FormatarCentavos(Centavos(r.value(QStringLiteral("vlliq")).toDouble()));
        // From column 57 up to 73, less one blank, leaves 15 columns for the amount.
        const int passoValor = PassoQueCabe(valor, 73 - 57 - 1, 17);
        rd.impf(LinhaAtual, 57, valor, TextStyle{passoValor});
        // Last column the amount takes. A column is one character at 12 per inch, so n characters
        // at step p fill n * 12 / p columns, rounded up. "Valor...: 1.234,56" has 18 characters:
        // at 17 that is 12.7, so 13 columns, ending at 69. The 1e-9 keeps a rounding error in an
        // exact result from adding a column.
        const int fimValor = 56 + int(std::ceil(double(valor.size()) * 12.0 / passoValor - 1e-9));
        // Adding 2 leaves one blank after the amount. An end at 69 gives 71, so the kind stays at
        // 73; 30 characters at step 20 would end at 74 and move it to 76.
        const int colunaFPgto = std::max(73, fimValor + 2);
        const QString fpgto = QStringLiteral("F.Pgto.: ") + CortaEmColunas(r.value(QStringLiteral("moeda")).toString(), 25);
        // The width left runs through column 96, counting both ends: starting at 73 it is 24
        // columns. The further right the kind starts, the narrower it may have to be printed.
        rd.impf(LinhaAtual, colunaFPgto, fpgto, TextStyle{PassoQueCabe(fpgto, 96 - colunaFPgto + 1, 17)});
        linhas.proxima();
        // The name in the 39 columns before "Pedido" at 40 (46 characters
        // after "Cliente: "); a longer one goes on under itself.
        const QStringList cliente = QuebraTexto(r.value(QStringLiteral("cliente")).toString(), 46);
        // value(0) yields an empty string if the split gave no pieces, so a blank name still
        // prints its label.
        rd.impf(LinhaAtual, 1, QStringLiteral("Cliente: ") + cliente.value(0), k17);
        rd.impf(LinhaAtual, 40, QStringLiteral("Pedido.....: ") + r.value(QStringLiteral("numped")).toString(), k17);
        rd.impf(LinhaAtual, 65, QStringLiteral("Vendedor: ") + CortaEmColunas(r.value(QStringLiteral("nome")).toString(), 20), k17);
        // Starts at the second piece because the first is already beside the label; a name that
        // fits skips the loop. Moving to a new line before each piece keeps it from overprinting
        // the order and seller.
        for (int k = 1; k < cliente.size(); ++k) {
            linhas.proxima();
            rd.impf(LinhaAtual, 10, cliente.at(k), k17);
        }
        linhas.proxima();
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
    }
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), m_qtde), k17Negrito);
    // m_total is in reais and goes back to centavos for formatting. It comes from the search made
    // at the top of this method, so it matches the rows just printed.
    rd.impf(LinhaAtual, 65, QStringLiteral("Total...: ") + FormatarCentavos(Centavos(m_total)), k17Negrito);
    return true;
}
