/*
 * Sums the payables due in a period by management account, shows the sums in a grid and prints the
 * payables behind them. A search reads the period, refills the account list, builds the condition
 * and loads the grid; the totals under it come from the loaded rows. Printing starts by running
 * that same search, then fetches the single payables with the same condition and prints them under
 * the accounts in the grid's order. The condition text and its bound values are built together and
 * have to stay in step.
 */
#include "payables/tfrmanalisedespesas.h"

#include "banking/fluxocaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "till/planocaixa.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMultiHash>
#include <QRadioButton>

namespace {
const TextStyle kExpandido{0, false, false, false, true};
} // namespace

TfrmAnaliseDespesas::TfrmAnaliseDespesas(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmAnaliseDespesas"));
    setWindowTitle(QStringLiteral("Análise de Despesas"));
    resize(800, 550);
    DeclaraPeriodo(QStringLiteral("Período de Vencimento:"), d1, "d1", d2, "d2");
    rgFiltro = FiltroOpcoes("rgFiltro", QStringLiteral("Filtro:"),
                            {QStringLiteral("Abertas"), QStringLiteral("Quitadas"), QStringLiteral("Todas")}, 3);
    chkContas = new QCheckBox(QStringLiteral("Filtrar por Contas"), this);
    chkContas->setObjectName(QStringLiteral("chkContas"));
    segundaLinha()->addWidget(chkContas);
    cmbConta = FiltroCombo("cmbConta", QStringLiteral("Selecione a Conta Desejada:"));
    cmbConta->setEnabled(false);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codconta"), QStringLiteral("Código")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("ValorPago"), QStringLiteral("Valor Pago"), kMoeda}});
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblValor = DeclaraTotal("lblValor", QStringLiteral("Valor:"));
    {
        // Starts on "Quitadas" with the group's signals blocked, so that nothing listening to it
        // reacts while the period is still to be filled in.
        const QSignalBlocker b(rgFiltro);
        rgFiltro->setItemIndex(1);
    }
    connect(chkContas, &QCheckBox::toggled, this, [this](bool marcado) {
        cmbConta->setEnabled(marcado);
        btnPesquisarClick();
    });
    // The activated signal comes only from a choice by the user, not from code, so refilling the
    // list during a search does not start another search.
    connect(cmbConta, &QComboBox::activated, this, [this] { btnPesquisarClick(); });
    // BETWEEN includes both ends, so the starting period covers 31 days: opened on 31 March it
    // runs from 1 March to 31 March. The dates must be set before the first search below.
    const QDate hoje = Clock::today();
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    btnPesquisarClick();
}

// Rebuilds the list with the accounts that have a payable due in the period, and keeps the user's
// account by its code, since its position may change. A failed query shows its message and leaves
// the list empty, so no account is selected.
void TfrmAnaliseDespesas::carregaContas(const Periodo &periodo)
{
    const QVariant atual = cmbConta->currentData();
    // Clearing and refilling move the current item; blocked signals keep listeners from seeing
    // those passing states.
    const QSignalBlocker b(cmbConta);
    cmbConta->clear();
    try {
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codconta, descricao FROM cadcontagerencial WHERE codconta IN"
                                                           " (SELECT codconta FROM contaspagar WHERE dtvencimento BETWEEN ? AND ?)"
                                                           " ORDER BY descricao"),
                                            {periodo.inicio, periodo.fim}))
            cmbConta->addItem(r.value(1).toString(), r.value(0));
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
    }
    // Qt makes the first item added to an empty combo current, so the index is set in either case.
    // It becomes -1 when nothing was selected before or when the former account has no payable in
    // the new period.
    cmbConta->setCurrentIndex(atual.isValid() ? cmbConta->findData(atual) : -1);
}

// Builds the condition as pieces that begin with " AND", which is why the statements using it end
// their own part in "WHERE 1 = 1". Values are appended in the order of the question marks. For
// "Quitadas" with account 7 the text asks for a payment date, then codconta = ?, then the due
// period, and the values are 7, start, end.
QString TfrmAnaliseDespesas::condicao(QVariantList &valores, const Periodo &periodo) const
{
    QString sql;
    switch (rgFiltro->itemIndex()) {
    case 0:
        sql += QStringLiteral(" AND cp.dtpagamento IS NULL");
        break;
    case 1:
        sql += QStringLiteral(" AND cp.dtpagamento IS NOT NULL");
        break;
    // "Todas" adds nothing, so open and settled payables both pass.
    default:
        break;
    }
    if (chkContas->isChecked()) {
        sql += QStringLiteral(" AND cp.codconta = ?");
        valores << cmbConta->currentData();
    }
    sql += QStringLiteral(" AND cp.dtvencimento BETWEEN ? AND ?");
    valores << periodo.inicio << periodo.fim;
    return sql;
}

// Returns false when the period cannot be read or the account filter has no account; the grid and
// totals then keep what they showed. Imprime relies on this result to decide whether to go on.
bool TfrmAnaliseDespesas::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    carregaContas(*periodo);
    // Tested after carregaContas, because the refill can itself drop the selected account when the
    // period changes.
    if (chkContas->isChecked() && cmbConta->currentIndex() < 0) {
        Dialogs::warning(QStringLiteral("Selecione a conta desejada."));
        return false;
    }
    QVariantList valores;
    const QString onde = condicao(valores, *periodo);
    // Each account's sums exact to the centavo (a server's SUM of the
    // floating-point column loses it).
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT cg.codconta, cg.descricao, ") + Db::somaExata(QStringLiteral("cp.valor"))
                                + QStringLiteral(" AS Valor, ") + Db::somaExata(QStringLiteral("cp.vlpago"))
                                + QStringLiteral(" AS ValorPago, COUNT(*) AS qtde FROM contaspagar cp"
                                                 " JOIN cadcontagerencial cg ON cg.codconta = cp.codconta WHERE 1 = 1")
                                + onde
                                + QStringLiteral(" GROUP BY cg.codconta, cg.descricao ORDER BY cg.descricao, cg.codconta"),
                            valores);
    // Counts payables, not accounts: each grid row carries its account's COUNT(*). Two accounts
    // with 3 and 4 payables give 7.
    qint64 quantidade = 0;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros())
        quantidade += r.value(QStringLiteral("qtde")).toLongLong();
    // Padded with zeros to two digits: 7 shows as "07", while 123 stays "123".
    lblQuantidade->setText(QStringLiteral("%1").arg(quantidade, 2, 10, QLatin1Char('0')));
    lblValor->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("ValorPago"))));
    return true;
}

void TfrmAnaliseDespesas::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Análise de Despesas"), kExpandido);
    rd.impc(2, 48, QStringLiteral("Vencimento: ") + TextoPeriodo(), TextStyle{12});
    rd.impc(3, 48, QStringLiteral("Filtro: ") + rgFiltro->botao(rgFiltro->itemIndex())->text());
    if (chkContas->isChecked())
        rd.impc(4, 48, QStringLiteral("Conta: ") + cmbConta->currentText(), TextStyle{12, true});
    rd.impd(1, 96, TextoPagina(QStringLiteral("Página: "), pagina), TextStyle{20});   // at 99 " de n" fell off the paper
    rd.impd(2, 96, TextoImpressoEm(), TextStyle{20});
    rd.impd(3, 96, TextoImpressoPor(), TextStyle{20});
}

// These columns must match the ones Imprime uses for the rows: 1, 10, 20 and 45, with the amount
// ending at 90 (9 columns from 82).
void TfrmAnaliseDespesas::cabecas(TextPrinter &rd, int linha) const
{
    rd.impf(linha, 1, QStringLiteral("Vencimento"), k17Negrito);
    rd.impf(linha, 10, QStringLiteral("Pagamento"), k17Negrito);
    rd.impf(linha, 20, QStringLiteral("Destino"), k17Negrito);
    rd.impf(linha, 45, QStringLiteral("Histórico"), k17Negrito);
    rd.impd(linha, 90, QStringLiteral("Valor"), k17Negrito);
}

bool TfrmAnaliseDespesas::Imprime(TextPrinter &rd)
{
    // Searches again so that the print follows the filters as they are now, not as they were at
    // the last search. A true result also means the period was readable, which the lines below
    // depend on.
    if (!btnPesquisarClick())
        return false;
    const auto periodo = LePeriodo();
    // Every listed account's payables in one statement, grouped here by
    // account in the grid's order.
    QVariantList valores;
    const QString onde = condicao(valores, *periodo);
    QList<QSqlRecord> pagamentos;
    try {
        // The first half takes the name from the suppliers, the second from the employees, and
        // UNION ALL keeps every row of both. The condition appears once in each half, so its
        // values are passed twice: with an account filter, 3 values become 6. The final ORDER BY
        // sorts the joined result and uses the column names of the first half.
        pagamentos = Db::rows(QStringLiteral("SELECT cp.codconta, cp.coddebito, IFNULL(cp.vlpago, 0) AS vlpago,"
                                             " f.fantasia AS destino, cp.dtpagamento, cp.dtvencimento AS vencimento,"
                                             " cp.historico FROM contaspagar cp JOIN cadfornec f ON f.codfornec = cp.codfornec"
                                             " WHERE 1 = 1")
                                  + onde
                                  + QStringLiteral(" UNION ALL SELECT cp.codconta, cp.coddebito, IFNULL(cp.vlpago, 0),"
                                                   " f.nome, cp.dtpagamento, cp.dtvencimento, cp.historico"
                                                   " FROM contaspagar cp JOIN cadfunc f ON f.codfunc = cp.codfunc WHERE 1 = 1")
                                  + onde + QStringLiteral(" ORDER BY vencimento, coddebito"),
                              valores + valores);
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
        return false;
    }
    // QMultiHash gives back the values of one key with the latest inserted first. Inserting from
    // the end therefore restores the query's order: payables A, B, C go in as C, B, A and come out
    // as A, B, C, by due date.
    QMultiHash<int, QSqlRecord> porConta;
    for (auto i = pagamentos.crbegin(); i != pagamentos.crend(); ++i)
        porConta.insert(i->value(QStringLiteral("codconta")).toInt(), *i);

    rd.setTitle(QStringLiteral("Análise de Despesas"));
    rd.setSemAcento(true);
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    // The amount in its mask from 82, or wider (from 100.000.000,00 it ran
    // over the history) further left or narrower, the history (46
    // characters from 45) narrowing before it.
    const auto valorDe = [](const QSqlRecord &p) { return Centavos(p.value(QStringLiteral("vlpago")).toDouble()); };
    // The last argument is 74: 28 columns kept for the history from column 45, which reach 72, and
    // one more as a gap.
    ColunasDeValores figuras(rd, {{82, 9}}, k17, 45 + 28 + 1);
    // All amounts are measured before the first is printed, so that one layout serves the whole
    // report.
    for (const QSqlRecord &p : std::as_const(pagamentos))
        figuras.mede(0, FormatarCentavos(valorDe(p)));
    rd.abrir();
    LinhasRelatorio linhas(rd, 5, 63);
    // Goes through the accounts loaded by the search above, so the print has the grid's accounts
    // in the grid's order.
    for (const QSqlRecord &conta : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, conta.value(QStringLiteral("descricao")).toString(), kExpandido);
        linhas.proxima();
        cabecas(rd, LinhaAtual);
        linhas.proxima();
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
        // The account's total is the sum of the rows printed under it, in
        // checked centavos: a sum past what they hold shows the mark,
        // never a figure of the other sign.
        SomaDinheiro totalConta;
        for (const QSqlRecord &p : porConta.values(conta.value(QStringLiteral("codconta")).toInt())) {
            totalConta.somaCentavos(valorDe(p));
            rd.impf(LinhaAtual, 1, FluxoCaixa::DataCurta(p.value(QStringLiteral("vencimento"))), k17);
            rd.impf(LinhaAtual, 10, FluxoCaixa::DataCurta(p.value(QStringLiteral("dtpagamento"))), k17);
            // Cut to 25 columns, which from column 20 end at 44, just before the history.
            rd.impf(LinhaAtual, 20, CortaEmColunas(p.value(QStringLiteral("destino")).toString(), 25), k17);
            const QString historico = CortaEmColunas(p.value(QStringLiteral("historico")).toString(), 46);
            // The pitch is chosen for each history from the room left up to the amounts, so a
            // wider amount column makes long histories print narrower.
            rd.impf(LinhaAtual, 45, historico, TextStyle{PassoQueCabe(historico, int(figuras.sala(45)), 17)});
            figuras.imprime(rd, LinhaAtual, 0, FormatarCentavos(valorDe(p)));
            ++LinhaAtual;
            if (LinhaAtual >= 64) {
                rd.novapagina();
                cabecas(rd, 5);
                rd.imp(6, 1, LinhaTracejada);
                LinhaAtual = 7;
            }
        }
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
        rd.impf(LinhaAtual, 70, QStringLiteral("Total:"), k17Negrito);
        // The sum ends where the amounts do, narrowing after "Total:".
        rd.impdNaCaixa(LinhaAtual, figuras.fim(0), figuras.fim(0) - 75 + 1, totalConta.texto(), k17Negrito);
        linhas.proxima(3);
    }
    return true;
}
