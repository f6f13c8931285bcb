/*
 * Lists the sellers with commission to be paid for a settlement period, pays the chosen one, and
 * prints a receipt or the whole list. A search stores the period and the sellers together in
 * m_periodo and m_vendedores, and the grid is filled from that list. Payment works on the stored
 * seller and not on the grid's text, searching again first when the typed dates are no longer
 * those of the list. After a payment the seller is taken out of the stored list and the grid is
 * rebuilt from it without another query.
 */
#include "tfrmbaixacomissaoquitacao.h"

#include "followup/registroscomissao.h"
#include "followup/tfrmdetalhamentocomissao.h"

#include "banking/recusa.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/quebratexto.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"

#include <cmath>
#include <QLabel>
#include <QLocale>
#include <QMenu>

#include <algorithm>

namespace {
}

TfrmBaixaComissaoQuitacao::TfrmBaixaComissaoQuitacao(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmBaixaComissaoQuitacao"));
    setWindowTitle(QStringLiteral("Baixa de Comissão por Quitação"));
    resize(800, 560);

    DeclaraPeriodo(QStringLiteral("Quitação:"), D1, "D1", D2, "D2");
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codfunc"), QStringLiteral("Código")},
                                       {QStringLiteral("nome"), QStringLiteral("Nome")},
                                       {QStringLiteral("Valor"), QStringLiteral("Venda"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("comissao"), QStringLiteral("Comissão"),
                                        QStringLiteral("##,##0.00")}});
    lblVenda = DeclaraTotal("lblVenda", QStringLiteral("Venda:"));
    lblComissao = DeclaraTotal("lblComissao", QStringLiteral("Comissão:"));

    // The menu is a child of the screen and is reused for each right-click. Its actions get object
    // names as well, set on the pointer that addAction returns.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Detalhamento"), this, [this] { Detalhamento1Click(); })
        ->setObjectName(QStringLiteral("Detalhamento1"));
    PopupMenu1->addAction(QStringLiteral("Pagar Comissão"), this, [this] { PagarComissao1Click(); })
        ->setObjectName(QStringLiteral("PagarComissao1"));
    PopupMenu1->addAction(QStringLiteral("Recibo de Comissão"), this, [this] { ReciboComissao1Click(); })
        ->setObjectName(QStringLiteral("ReciboComissao1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point comes in the coordinates of the grid's viewport, so it is mapped from there and
    // not from the grid, whose header and frame would shift the menu. The menu opens even over an
    // empty list, which is why the actions check for a current row themselves.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    // Today is read once, so both dates come from the same day. On the 17th the period runs from
    // the 1st to the 17th.
    const QDate hoje = Clock::today();
    D1->setDate(QDate(hoje.year(), hoje.month(), 1));
    D2->setDate(hoje);
    btnPesquisarClick();
}

// Stores the period and the sellers in the same call, because PagarComissao1Click compares the
// typed dates with m_periodo to tell whether the list still applies. When the dates cannot be
// read, the former list and its period both stay.
bool TfrmBaixaComissaoQuitacao::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    m_periodo = periodo;
    m_vendedores = LeVendedoresComComissao(Esquema::Parcelas, periodo);
    DBGrid1->modelo()->setRegistros(RegistrosDosVendedores(m_vendedores));
    // Both totals are summed from the grid's rows, so they must follow setRegistros.
    lblVenda->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("Valor"))));
    lblComissao->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("comissao"))));
    return true;
}

void TfrmBaixaComissaoQuitacao::Detalhamento1Click()
{
    if (DBGrid1->registroAtual().isEmpty())
        return;
    TfrmDetalhamentoComissao tela(this);
    tela.exec();
}

// Pays the seller of the current row after a confirmation. The seller is followed by codfunc from
// here on, since a new search can move the row or drop it.
void TfrmBaixaComissaoQuitacao::PagarComissao1Click()
{
    const QSqlRecord atual = DBGrid1->registroAtual();
    if (atual.isEmpty())
        return;
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer pagar a comissão hoje?"), QStringLiteral("Atenção")))
        return;
    // The dates now typed count, for the seller chosen in the grid. Typed
    // since the list was read, they are searched first; otherwise the row
    // shown is paid as it stands: the payment checks under lock that the
    // seller's unpaid instalments are still those the row was summed from,
    // and refuses when they are not, so a second read would only cost time.
    const int codfunc = atual.value(QStringLiteral("codfunc")).toInt();
    const auto periodo = LePeriodo();
    if (!periodo)
        return;
    // With a list read for the 1st to the 17th and an end date since changed to the 20th, the list
    // is read again; with unchanged dates it is used as it is. The test of m_periodo covers the
    // case that no search has succeeded yet.
    if (!m_periodo || m_periodo->inicio != periodo->inicio || m_periodo->fim != periodo->fim) {
        if (!btnPesquisarClick())
            return;
    }
    // Looked up in the current list, since the seller may have nothing to be paid in the newly
    // typed period. In that case it stops before anything is written.
    const auto vendedor = VendedorDaLista(m_vendedores, codfunc);
    if (!vendedor) {
        Dialogs::warning(QStringLiteral("Este vendedor não tem comissão a pagar no período. Nada foi gravado."));
        return;
    }
    // A new search replaces the rows, so the seller's row is selected again. RetiraPago later
    // reads the current row to decide where the selection goes.
    for (int i = 0; i < DBGrid1->quantidade(); ++i)
        if (DBGrid1->modelo()->registro(i).value(QStringLiteral("codfunc")).toInt() == codfunc)
            DBGrid1->selectRow(i);
    // Only a Recusa is handled here. Its message is shown and the list is read again, because the
    // rows on the screen may no longer match the unpaid instalments.
    try {
        PagaComissao(Esquema::Parcelas, *vendedor, m_periodo);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        btnPesquisarClick();
        return;
    }
    // Reached only when the payment went through, so a refused seller stays in the list.
    RetiraPago(codfunc);
    Dialogs::information(QStringLiteral("Comissão lançada com sucesso."), QStringLiteral("Atenção"));
}

void TfrmBaixaComissaoQuitacao::RetiraPago(int codfunc)
{
    // The payment stamped every unpaid instalment of the period the seller's
    // row was summed from, so the row leaves the list; the other sellers'
    // rows are as they were read, and the totals are summed from the rows.
    const int linha = DBGrid1->linhaAtual();
    // The row number is read above because setRegistros replaces the rows; the stored list is
    // shortened first, as the grid is rebuilt from it.
    m_vendedores.erase(std::remove_if(m_vendedores.begin(), m_vendedores.end(),
                                      [codfunc](const ComissaoVendedor &v) { return v.codfunc == codfunc; }),
                       m_vendedores.end());
    DBGrid1->modelo()->setRegistros(RegistrosDosVendedores(m_vendedores));
    // The selection stays at the same place, which is now the next seller, or moves to the new
    // last row: paying row 2 of 0 to 2 leaves two rows, and the clamp gives 1. The check for an
    // empty list is needed because std::clamp must not get an upper bound of -1 below its lower
    // bound of 0.
    if (DBGrid1->quantidade() > 0)
        DBGrid1->selectRow(std::clamp(linha, 0, DBGrid1->quantidade() - 1));
    lblVenda->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("Valor"))));
    lblComissao->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("comissao"))));
}

// The printer is closed only if the receipt was laid out; without a current row it was never
// opened.
void TfrmBaixaComissaoQuitacao::ReciboComissao1Click()
{
    TextPrinter rd;
    if (ImprimeRecibo(rd))
        rd.fechar();
}

// Prints from the grid's current row without a query. RetiraPago removes that row once the
// commission is paid, so the receipt has to be taken while the seller is still listed.
bool TfrmBaixaComissaoQuitacao::ImprimeRecibo(TextPrinter &rd)
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return false;
    const double comissao = r.value(QStringLiteral("comissao")).toDouble();
    const QString nome = r.value(QStringLiteral("nome")).toString();
    rd.setPageSize(33, 96);
    rd.setTitle(QStringLiteral("Recibo de Comissão"));
    rd.setSemAcento(true);
    rd.abrir();
    rd.impf(2, 1, QStringLiteral("Recibo de Comissão"), TextStyle{0, true, false, false, true});
    rd.impf(2, 45, QStringLiteral("Valor:"), TextStyle{0, false, false, false, true});
    // The value from column 60 to the paper's edge; from 1.000.000.000,00
    // on it starts further left (never closer than a blank to "Valor:"),
    // and narrower when not even that holds it.
    const QString valor = FormatFloat(QStringLiteral("R$ ##,##0.00"), comissao);
    const int inicioValor = std::clamp(96 + 1 - int(valor.size()) * 2, 58, 60);
    rd.impNaCaixa(2, inicioValor, 96 + 1 - inicioValor, valor, TextStyle{0, true, false, false, true});
    rd.impf(5, 1, QStringLiteral("Valor por Extenso:"), TextStyle{12, true});
    // The amount in words on line 6, going on over line 7 when not even
    // 20 cpi holds it on one (from the trillions).
    const TextoEmCelula extenso = NaCelula(ValorPorExtenso(comissao), 96, 17);
    for (int k = 0; k < extenso.linhas.size() && k < 2; ++k)
        rd.impf(6 + k, 1, extenso.linhas.at(k), TextStyle{extenso.passo});
    rd.impf(8, 1, QStringLiteral("Histórico:"), TextStyle{12, true});
    rd.impf(9, 1, HistoricoComissao(nome) + QStringLiteral("."), k17);
    rd.impf(10, 1, QStringLiteral("Referente as comissões do período de ") + TextoPeriodo(),
            TextStyle{17, true});
    // The locale is named explicitly, so weekday and month come out in Portuguese on a machine set
    // to another language. The quoted parts of the format keep the d of " de " from being read as
    // a day field.
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    rd.impf(20, 1, QStringLiteral("Data: ") + QLatin1Char(' ')
                + pt.toString(Clock::today(), QStringLiteral("dddd' , 'dd' de 'MMMM' de 'yyyy")) + QStringLiteral("."),
            TextStyle{12, true});
    rd.impf(25, 1, QString(56, QLatin1Char('_')), TextStyle{12});
    rd.impf(26, 1, nome, TextStyle{12, true});
    rd.impf(27, 1, QStringLiteral("CPF: ") + r.value(QStringLiteral("cpf")).toString(), TextStyle{12});
    return true;
}

// Searches first, so the rows, the totals and the printed period belong together. On true, `rd` is
// left open.
bool TfrmBaixaComissaoQuitacao::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    rd.setTitle(QStringLiteral("Relação de Comissão por Quitação"));
    rd.setSemAcento(true);
    rd.setPageStart([this, &rd](int pagina) {
        rd.impc(1, 48, QStringLiteral("Relação de Comissão por Quitação"), TextStyle{0, false, false, false, true});
        rd.impc(2, 48, QStringLiteral("Quitação: ") + TextoPeriodo(), TextStyle{12});
        ImprimeADireita(rd, 1, 96, 20, {TextoPagina(QStringLiteral("Página "), pagina), TextoImpressoEm(),
                                        TextoImpressoPor()});
        rd.impf(4, 1, QStringLiteral("Código"), k17);
        rd.impf(4, 10, QStringLiteral("Nome"), k17);
        rd.impf(4, 60, QStringLiteral("Vl.Venda"), k17);
        rd.impf(4, 80, QStringLiteral("Comissão"), k17);
        rd.imp(5, 1, LinhaTracejada);
    });
    // A seller's sales and commission (sums of the period) in their masks
    // from 60 and 80, or wider further left or narrower, the name before
    // them.
    ColunasDeValores figuras(rd, {{60, 9}, {80, 9}}, k17, 10 + 20);
    // All rows are measured before the first one is printed, so one placing of the two columns
    // serves the whole list. The texts measured here must be built exactly like those printed
    // below.
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        figuras.mede(0, FormatarCentavos(Centavos(r.value(QStringLiteral("Valor")).toDouble())));
        figuras.mede(1, FormatarCentavos(Centavos(r.value(QStringLiteral("comissao")).toDouble())));
    }
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, r.value(QStringLiteral("codfunc")).toString(), k17);
        const QString nome = r.value(QStringLiteral("nome")).toString();
        // The name's pitch is picked for the room between column 10 and the figures, so a long
        // name is set narrower instead of running into the sales value.
        rd.impf(LinhaAtual, 10, nome, TextStyle{PassoQueCabe(nome, int(figuras.sala(10)), 17)});
        figuras.imprime(rd, LinhaAtual, 0, FormatarCentavos(Centavos(r.value(QStringLiteral("Valor")).toDouble())));
        figuras.imprime(rd, LinhaAtual, 1, FormatarCentavos(Centavos(r.value(QStringLiteral("comissao")).toDouble())));
        linhas.proxima();
    }
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Valor da Venda...: ") + lblVenda->text(), TextStyle{17, true});
    // From 70, or further left when the sum would pass the paper's edge.
    const QString comissao = QStringLiteral("Valor da Comissão: ") + lblComissao->text();
    // A character at 17 cpi takes 12/17 of a column. A text of 38 characters needs 26.8 columns
    // and still starts at 70; one of 39 needs 27.5, and floor(68.47) + 1 puts it at 69. The 1e-9
    // keeps floor from losing a column when rounding leaves a whole number slightly short.
    rd.impf(LinhaAtual, std::min(70, int(std::floor(96 - comissao.size() * 12.0 / 17 + 1e-9)) + 1), comissao,
            TextStyle{17, true});
    return true;
}
