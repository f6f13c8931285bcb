/*
 * Statement of one management account over a period, on the screen and on paper. btnPesquisarClick
 * checks the period, the account and the optional bank filter, reads the movements and the earlier
 * balance, and keeps the result in m_extrato, from which both the grid with its totals and the
 * printed pages are made. Imprime repeats that search first, so the paper follows the filters as
 * they stand at that moment. Printed amounts and running balances are handled as whole cents.
 */
#include "banking/tfrmextratoconta.h"

#include "banking/fluxocaixa.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/quebratexto.h"
#include "till/planocaixa.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QHBoxLayout>

namespace {
}

// The account is fixed for the life of the window; only the period and the bank filter can change.
// The dates received are set last, just before the first search, which reads them back from the
// fields.
TfrmExtratoConta::TfrmExtratoConta(QWidget *owner, int codconta, const Periodo &periodo)
    : TfrmRelatorioModelo(owner), m_codconta(codconta)
{
    setObjectName(QStringLiteral("frmExtratoConta"));
    setWindowTitle(QStringLiteral("Extrado de Conta"));
    resize(900, 550);
    DeclaraPeriodo(QStringLiteral("Período:"), dt1, "dt1", dt2, "dt2");
    auto *rotulo = new QLabel(QStringLiteral("Conta Gerencial:"), this);
    lblConta = new QLabel(this);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    AdicionaNaBarra(rotulo);
    AdicionaNaBarra(lblConta, 1);
    CheckBox2 = new QCheckBox(QStringLiteral("Filtrar por Banco/Caixa"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    segundaLinha()->addWidget(CheckBox2);
    cmbBanco = FiltroCombo("cmbBanco", QString());
    cmbBanco->setEnabled(false);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("data"), QStringLiteral("Data")},
                                       {QStringLiteral("codigo"), QStringLiteral("Código")},
                                       {QStringLiteral("origem_destino"), QStringLiteral("Origem/Destino")},
                                       {QStringLiteral("historico"), QStringLiteral("Histórico")},
                                       {QStringLiteral("entrada"), QStringLiteral("Entradas"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("saida"), QStringLiteral("Saídas"), QStringLiteral("##,##0.00")}});
    lblEntradas = DeclaraTotal("lblEntradas", QStringLiteral("Total das Entradas:"));
    lblSaidas = DeclaraTotal("lblSaidas", QStringLiteral("Total das Saídas:"));
    lblSaldoAtual = DeclaraTotal("lblSaldoAtual", QStringLiteral("Saldo Atual:"), 1);
    lblSaldoAnterior = DeclaraTotal("lblSaldoAnterior", QStringLiteral("Saldo Anterior:"), 1);

    try {
        // The name is the visible text and codbanco the item's data, which the search uses as its
        // filter. An error here also skips the description query below, and the window then opens
        // with an empty account name.
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codbanco, banco FROM cadbanco ORDER BY banco")))
            cmbBanco->addItem(r.value(1).toString(), r.value(0));
        m_descricao = Db::scalar(QStringLiteral("SELECT descricao FROM cadcontagerencial WHERE codconta = ?"), {codconta})
                          .toString();
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
    }
    // Qt selects the first item added to an empty combo box. Resetting the index makes the user
    // pick a bank instead of filtering by the first one unasked.
    cmbBanco->setCurrentIndex(-1);
    lblConta->setText(m_descricao);
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    // The activated signal comes only from a choice made by the user, so setting the index in code
    // starts no search.
    connect(cmbBanco, &QComboBox::activated, this, [this] { btnPesquisarClick(); });
    dt1->setDate(periodo.inicio);
    dt2->setDate(periodo.fim);
    btnPesquisarClick();
}

// The combo is enabled before the search runs. If no bank is chosen yet, the search ends in its
// warning and the user can then pick one, which searches again.
void TfrmExtratoConta::CheckBox2Click()
{
    cmbBanco->setEnabled(CheckBox2->isChecked());
    btnPesquisarClick();
}

// Returns true only when m_extrato and the screen hold a fresh result. On each false return the
// former statement stays in place, so a caller must test the result before using m_extrato.
bool TfrmExtratoConta::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    bool existe = false;
    try {
        // Tells an account that does not exist from one that merely has no movements, which would
        // otherwise both give an empty list.
        existe = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcontagerencial WHERE codconta = ?"), {m_codconta})
                     .toInt()
                 > 0;
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
        return false;
    }
    if (!existe) {
        Dialogs::warning(QStringLiteral("A conta gerencial %1 não existe.").arg(m_codconta));
        return false;
    }
    // Left empty, it means no bank filter. The same value goes into both queries below, so the
    // earlier balance covers the same banks as the movements.
    std::optional<int> banco;
    if (CheckBox2->isChecked()) {
        if (cmbBanco->currentIndex() < 0) {
            Dialogs::warning(QStringLiteral("Escolha o banco ou caixa a filtrar."));
            return false;
        }
        banco = cmbBanco->currentData().toInt();
    }
    using namespace ExtratoContas;
    auto e = Le(MovimentosConta(m_codconta, banco, *periodo, Faixa::Periodo),
                MovimentosConta(m_codconta, banco, *periodo, Faixa::Anterior));
    if (!e)
        return false;
    m_extrato = std::move(*e);
    DBGrid1->modelo()->setRegistros(m_extrato.linhas);
    const auto &f = m_extrato.figuras;
    lblEntradas->setText(FormatarCentavos(f.creditos));
    lblSaidas->setText(FormatarCentavos(f.debitos));
    lblSaldoAnterior->setText(FormatarCentavos(f.anterior));
    lblSaldoAtual->setText(FormatarCentavos(f.atual()));
    return true;
}

namespace {
const TextStyle kCorpo{.pitch = 17};
}

// Draws the heading in rows 1 to 5 of a page; Imprime installs it as the page start callback.
void TfrmExtratoConta::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Extrato de Conta"));
    rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo());
    // From column 1: centred, a long account name ran into "Impresso por".
    rd.impf(3, 1, QStringLiteral("Conta: ") + m_descricao, kNegrito);
    ImprimeADireita(rd, 1, 90, 17, {TextoPagina(QStringLiteral("Página "), pagina), TextoImpressoEm(), TextoImpressoPor()});
    // Columns 1, 10, 20, 40, 70 and 80 are repeated as starting points in Imprime, so a column
    // moved here has to be moved there too.
    const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Data")},    {10, QStringLiteral("Código")},
                                               {20, QStringLiteral("Origem/Destino")},
                                               {40, QStringLiteral("Histórico")}, {70, QStringLiteral("Entrada")},
                                               {80, QStringLiteral("Saída")},     {90, QStringLiteral("Saldo")}};
    for (const auto &[coluna, texto] : cabecas)
        rd.imp(4, coluna, texto);
    rd.imp(5, 1, LinhaTracejada);
}

bool TfrmExtratoConta::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    const auto &f = m_extrato.figuras;
    // Built in the order of m_extrato.linhas, so one index i finds the record, its amounts and its
    // running balance in the loops below.
    QList<FluxoCaixa::Movimento> movimentos;
    for (const QSqlRecord &r : m_extrato.linhas)
        movimentos.append({Centavos(r.value(QStringLiteral("entrada")).toDouble()),
                           Centavos(r.value(QStringLiteral("saida")).toDouble())});
    const QList<qint64> saldos = FluxoCaixa::SaldosCorridos(f.anterior, movimentos);

    // The amounts in their masks from 70 and 80, the balance ending at the
    // paper's edge; wider ones (a balance of 15 characters
    // from 100.000.000,00 ran into the outflow) move their columns left or
    // narrow, the history narrowing before them, or going on under itself
    // when not even 20 cpi holds it there.
    ColunasDeValores valores(rd, {{70, 9}, {80, 9}, {96, 0}}, kCorpo, 40 + 21 + 1);
    // The previous balance and all line amounts are measured before anything is printed, because
    // one wide amount can move a column and the whole report must share the same layout. Index 0
    // is the inflow, 1 the outflow and 2 the balance.
    valores.mede(2, FormatarCentavos(f.anterior));
    for (int i = 0; i < movimentos.size(); ++i) {
        valores.mede(0, FormatarCentavos(movimentos.at(i).entrada));
        valores.mede(1, FormatarCentavos(movimentos.at(i).saida));
        valores.mede(2, FormatarCentavos(saldos.at(i)));
    }

    rd.setTitle(QStringLiteral("Extrato de Conta"));
    rd.setSemAcento(true);
    // Set before the printer is opened so that the first page has its heading too. The callback
    // keeps references to this window and to the printer, so it must not be called after either is
    // gone.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    // The heading takes rows 1 to 5, hence the body starting at 6.
    LinhasRelatorio linhas(rd, 6, 63);
    rd.impf(LinhaAtual, 40, QStringLiteral("Saldo Anterior"), kNegrito);
    valores.imprime(rd, LinhaAtual, 2, FormatarCentavos(f.anterior));
    linhas.proxima();
    for (int i = 0; i < m_extrato.linhas.size(); ++i) {
        const QSqlRecord &r = m_extrato.linhas.at(i);
        // The movement lines at 17 cpi: at the page's 12 the history ran
        // into the entries and the balance fell off the paper.
        rd.impf(LinhaAtual, 1, FluxoCaixa::DataCurta(r.value(QStringLiteral("data"))), kCorpo);
        rd.impf(LinhaAtual, 10, r.value(QStringLiteral("codigo")).toString(), kCorpo);
        rd.impf(LinhaAtual, 20, CortaEmColunas(r.value(QStringLiteral("origem_destino")).toString(), 20), kCorpo);
        valores.imprime(rd, LinhaAtual, 0, FormatarCentavos(movimentos.at(i).entrada));
        valores.imprime(rd, LinhaAtual, 1, FormatarCentavos(movimentos.at(i).saida));
        valores.imprime(rd, LinhaAtual, 2, FormatarCentavos(saldos.at(i)));
        // The history is cut to 35 columns and then fitted into the room the amounts leave from
        // column 40, which gives one or more pieces and the pitch to print them at. The amounts
        // are printed before this, since further pieces move on to new rows.
        const TextoEmCelula historico = NaCelula(CortaEmColunas(r.value(QStringLiteral("historico")).toString(), 35), valores.sala(40), 17);
        for (int k = 0; k < historico.linhas.size(); ++k) {
            // The first piece shares the row of the amounts. A history in three pieces advances
            // twice here and once after the loop, taking three rows.
            if (k > 0)
                linhas.proxima();
            rd.impf(LinhaAtual, 40, historico.linhas.at(k), {.pitch = historico.passo});
        }
        linhas.proxima();
    }
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    linhas.proxima();
    // With no movements in the period there is no last running balance to read, so the current
    // balance is the previous one.
    const QList<QPair<QString, QString>> resumo = {
        {QStringLiteral("Saldo Anterior :"), FormatarCentavos(f.anterior)},
        {QStringLiteral("Total Entradas :"), FormatarCentavos(f.creditos)},
        {QStringLiteral("Total de Saídas:"), FormatarCentavos(f.debitos)},
        {QStringLiteral("Saldo Atual    :"), FormatarCentavos(saldos.isEmpty() ? f.anterior : saldos.last())}};
    for (const auto &[rotulo, valor] : resumo) {
        rd.impf(LinhaAtual, 1, rotulo, kNegrito);
        rd.impf(LinhaAtual, 25, valor, kNegrito);
        linhas.proxima();
    }
    return true;
}
