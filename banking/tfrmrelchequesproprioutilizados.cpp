/*
 * Lists the company's own cheques that have a payment date, with optional filters by period, bank
 * and payee, and prints them as blocks of text. The search turns the ticked filters into one SQL
 * condition and a matching list of values, gives them to the on-screen list and keeps them in
 * m_condicao and m_valores. Printing repeats the search and then runs its own query with that
 * stored pair, so both outputs follow the same filters. The condition and the values must change
 * together, because the values are bound by position.
 */
#include "tfrmrelchequesproprioutilizados.h"

#include "shell/campos.h"

#include "listasimples.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/quebratexto.h"
#include "shell/relatoriotexto.h"
#include "shell/searchdialog.h"
#include "till/planocaixa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Pads the code to three digits, so code 1 with the name Banco X gives "001 - Banco X".
QString textoBanco(const QVariant &codigo, const QString &nome)
{
    return FormatFloat(QStringLiteral("000"), codigo.toDouble()) + QStringLiteral(" - ") + nome;
}

} // namespace

// The order at the end matters: the combo boxes are filled, the fields enabled to match the boxes,
// the signals connected, and only then the first search runs, with the failure handler already in
// place.
TfrmRelChequesProprioUtilizados::TfrmRelChequesProprioUtilizados(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelChequesProprioUtilizados"));
    setWindowTitle(QStringLiteral("Relação de Cheques Próprios Utilizados"));
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    chkData = new QCheckBox(QStringLiteral("Filtrar por Data"), Panel1);
    chkData->setObjectName(QStringLiteral("chkData"));
    d1 = new MaskedDateEdit(Panel1);
    d1->setObjectName(QStringLiteral("d1"));
    // A year on either side of today is just a starting value; the dates take no part in the
    // search until chkData is ticked.
    d1->setDate(Clock::today().addDays(-365));
    d2 = new MaskedDateEdit(Panel1);
    d2->setObjectName(QStringLiteral("d2"));
    d2->setDate(Clock::today().addDays(365));
    chkBanco = new QCheckBox(QStringLiteral("Filtrar por Banco"), Panel1);
    chkBanco->setObjectName(QStringLiteral("chkBanco"));
    cbBanco = new QComboBox(Panel1);
    cbBanco->setObjectName(QStringLiteral("cbBanco"));
    lblBanco = Rotulo(Panel1, "lblBanco");
    chkFavorecido = new QCheckBox(QStringLiteral("Filtrar por Favorecido"), Panel1);
    chkFavorecido->setObjectName(QStringLiteral("chkFavorecido"));
    cbFavorecido = new QComboBox(Panel1);
    cbFavorecido->setObjectName(QStringLiteral("cbFavorecido"));
    auto *g = new QGridLayout(Panel1);
    g->addWidget(btnPesquisar, 0, 0);
    g->addWidget(btnImprimir, 0, 1);
    g->addWidget(btnSair, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Período de Vencimento:"), Panel1), 1, 0);
    g->addWidget(d1, 1, 1);
    g->addWidget(d2, 1, 2);
    g->addWidget(chkData, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Banco:"), Panel1), 2, 0);
    g->addWidget(cbBanco, 2, 1, 1, 2);
    g->addWidget(chkBanco, 2, 3);
    g->addWidget(lblBanco, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Favorecido:"), Panel1), 3, 0);
    g->addWidget(cbFavorecido, 3, 1, 1, 2);
    g->addWidget(chkFavorecido, 3, 3);
    g->setColumnStretch(4, 1);

    m_lista = new SearchList(Panel2);
    m_lista->setTable(QStringLiteral("vw_chequeproprio"), QStringLiteral("CodCheque"));
    m_lista->addColumn(QStringLiteral("CodBanco"), QStringLiteral("Cód. Banco"), QStringLiteral("000"));
    m_lista->addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    m_lista->addColumn(QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque"));
    m_lista->addColumn(QStringLiteral("DtPagamento"), QStringLiteral("Dt. Pagamento"));
    m_lista->addColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    m_lista->addColumn(QStringLiteral("Favorecido"), QStringLiteral("Favorecido"));
    m_lista->addColumn(QStringLiteral("UsuarioPagamento"), QStringLiteral("UsuarioPagamento"));
    m_lista->addColumn(QStringLiteral("Historico"), QStringLiteral("Histórico"));
    m_lista->addSearchColumn(QStringLiteral("Favorecido"));
    DBGrid1 = m_lista->DBGrid1;
    ColocaListaSemPesquisa(m_lista, Panel2, new QVBoxLayout(Panel2));

    carregaListas();
    habilitaFiltros();
    // Each box first updates which fields are enabled and then searches. The date fields have no
    // such connection here, so an edited date counts from the next search on.
    for (QCheckBox *c : {chkData, chkBanco, chkFavorecido})
        connect(c, &QCheckBox::toggled, this, [this] {
            habilitaFiltros();
            btnPesquisarClick();
        });
    // The activated signal comes from a choice made by the user, not from filling the box in code.
    connect(cbBanco, &QComboBox::activated, this, [this] { btnPesquisarClick(); });
    connect(cbFavorecido, &QComboBox::activated, this, [this] { btnPesquisarClick(); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    btnPesquisarClick();
}

// Fills the choices from values already present in the data, so a bank with no row in the view is
// not offered. Each bank item shows the name and carries the code as its data, which is what the
// search compares; a payee has no code and is compared by its text. Clearing first keeps a
// repeated call from doubling the items.
void TfrmRelChequesProprioUtilizados::carregaListas()
{
    cbBanco->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT DISTINCT CodBanco, banco FROM vw_chequeproprio"
                                                       " ORDER BY banco LIMIT 1000")))
        cbBanco->addItem(r.value(1).toString(), r.value(0));
    cbFavorecido->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT DISTINCT Favorecido FROM cadchequeproprio"
                                                       " WHERE Favorecido IS NOT NULL ORDER BY Favorecido LIMIT 1000")))
        cbFavorecido->addItem(r.value(0).toString());
}

// Changes only what can be edited. The search looks at the boxes themselves, so a value left in a
// disabled field is ignored.
void TfrmRelChequesProprioUtilizados::habilitaFiltros()
{
    d1->setEnabled(chkData->isChecked());
    d2->setEnabled(chkData->isChecked());
    cbBanco->setEnabled(chkBanco->isChecked());
    cbFavorecido->setEnabled(chkFavorecido->isChecked());
}

// Starts from a condition that is always present, so leaves without a payment date stay out, and
// adds one part per ticked box. With the bank and payee boxes ticked, the text ends in "AND
// CodBanco = ? AND Favorecido = ?" and the values hold the code and then the name.
bool TfrmRelChequesProprioUtilizados::btnPesquisarClick()
{
    // The label says due dates, but the filter is on the day the leaf was used.
    QString c = QStringLiteral("DtPagamento IS NOT NULL");
    QVariantList v;
    if (chkData->isChecked()) {
        // The period is read only when its box is ticked, so a bad date in a disabled field cannot
        // block the search. A refused period returns before the stored condition is touched, and
        // the list keeps its earlier filter.
        const auto p = LePeriodo(d1, d2);
        if (!p)
            return false;
        c += QStringLiteral(" AND DtPagamento BETWEEN ? AND ?");
        v << p->inicio << p->fim;
    }
    if (chkBanco->isChecked()) {
        c += QStringLiteral(" AND CodBanco = ?");
        v << cbBanco->currentData();
        lblBanco->setText(cbBanco->currentText());
    } else {
        lblBanco->clear();
    }
    if (chkFavorecido->isChecked()) {
        c += QStringLiteral(" AND Favorecido = ?");
        v << cbFavorecido->currentText();
    }
    // Kept for the print query. User input travels in the values, while the condition holds
    // nothing but fixed column names and placeholders, so it can be inserted into the SQL text.
    m_condicao = c;
    m_valores = v;
    m_lista->setFilter(c, v);
    m_lista->sortBy(QStringLiteral("DtPagamento"), true);
    return true;
}

// Lays out one block per leaf, tracking the next free line in linha, and closes with the count and
// the total. With no leaves the loop is skipped and the closing line still prints, with a quantity
// of 0.
void TfrmRelChequesProprioUtilizados::btnImprimirClick()
{
    if (!btnPesquisarClick())
        return;
    // The fields are read by position further down, from 0 for CodBanco to 7 for Historico, so a
    // column added in the middle would shift them. CodCheque settles the order of leaves paid on
    // the same day.
    const QList<QSqlRecord> folhas = Db::rows(
        QStringLiteral("SELECT CodBanco, banco, NumCheque, DtPagamento, Valor, Favorecido, UsuarioPagamento, Historico"
                       " FROM vw_chequeproprio WHERE %1 ORDER BY DtPagamento, CodCheque")
            .arg(m_condicao),
        m_valores);
    const QString periodo = chkData->isChecked()
                                ? QStringLiteral("Período: ") + d1->text() + QStringLiteral(" a ") + d2->text()
                                : QStringLiteral("Período: Todos");
    const QString banco = chkBanco->isChecked()
                              ? QStringLiteral("Banco: ") + textoBanco(cbBanco->currentData(), cbBanco->currentText())
                              : QStringLiteral("Banco: Todos");
    const QString favorecido = chkFavorecido->isChecked() ? QStringLiteral("Favorecido: ") + cbFavorecido->currentText()
                                                          : QStringLiteral("Favorecido: Todos");
    TextPrinter rd;
    rd.setTitle(windowTitle());
    rd.setSemAcento(true);
    const QString traco(96, QLatin1Char('-'));
    // The heading is set before the document is opened so that the first page can have it too. It
    // captures the local texts by reference, which holds because the printer is closed before this
    // method ends.
    rd.setPageStart([&](int) {
        TextStyle titulo;
        titulo.bold = true;
        titulo.expanded = true;
        rd.impc(2, 45, QStringLiteral("Relação de Cheques Próprios Utilizados"), titulo);
        // Centred on 45, a line holds 89 columns (1 to 89): a longer one (an
        // 80-character payee) narrows instead of starting left of the paper.
        for (const auto &[linha, texto] : {std::pair{3, periodo}, std::pair{4, banco}, std::pair{5, favorecido}})
            rd.impc(linha, 45, texto, TextStyle{.pitch = PassoQueCabe(texto, 89)});
        rd.imp(6, 1, traco);
    });
    rd.abrir();
    int linha = 7;
    SomaDinheiro total;
    for (const QSqlRecord &f : folhas) {
        // The history (up to 200 characters) goes on under itself, from
        // column 12, in the 85 columns after "Histórico: "; the leaf takes
        // the lines it needs and starts a page of its own when the page
        // cannot hold them.
        const QStringList historico = QuebraTexto(f.value(7).toString(), 96 - 11);
        const int extras = int(historico.size()) - 1;
        if (linha + 4 + extras > rd.lines()) {
            rd.novapagina();
            linha = 7;
        }
        // The leaf's number has the 19 columns before "Dt. Pagamento:"; a
        // number of nine or ten digits narrows there.
        const QString numero = QStringLiteral("Nº Cheque: ") + f.value(2).toString();
        // The label takes 11 columns, so a number of up to eight digits fits the 19 at normal
        // width.
        rd.impf(linha, 1, numero, TextStyle{.pitch = PassoQueCabe(numero, 19)});
        rd.imp(linha, 20, QStringLiteral("Dt. Pagamento: ") + TextoData(f.value(3)));
        rd.imp(linha, 50, QStringLiteral("Usuário Pag.: ") + f.value(6).toString());
        rd.imp(linha + 1, 1, QStringLiteral("Histórico: ") + historico.value(0));
        for (int k = 1; k <= extras; ++k)
            rd.imp(linha + 1 + k, 12, historico.at(k));
        linha += extras;
        rd.imp(linha + 2, 1, QStringLiteral("Favorecido: ") + f.value(5).toString());
        rd.imp(linha + 3, 1, QStringLiteral("Valor: ") + FormatarValor(f.value(4).toDouble()));
        rd.imp(linha + 3, 50, QStringLiteral("Banco: ") + textoBanco(f.value(0), f.value(1).toString()));
        rd.imp(linha + 4, 1, traco);
        // Summed as the leaves are printed, so the total covers exactly the blocks on paper.
        total.soma(f.value(4).toDouble());
        linha += 5;
        if (linha >= 64) {
            rd.novapagina();
            linha = 7;
        }
    }
    TextStyle negrito;
    negrito.bold = true;
    rd.impf(linha + 1, 1, QStringLiteral("Quantidade: ") + QString::number(folhas.size()), negrito);
    // From column 70; a total of 1.000.000.000,00 or more starts as far
    // left as it needs to end on the last column.
    const QString valorTotal = QStringLiteral("Valor Total: ") + total.texto();
    rd.impf(linha + 1, std::min(70, rd.columns() + 1 - int(valorTotal.size())), valorTotal, negrito);
    rd.fechar();
}
