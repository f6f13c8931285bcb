/*
 * Shows card receivables summarised for a period and opens their entries on a double click. The
 * bar of dates and buttons and the reading of its two dates are free functions, so another dialog
 * can use them with its own panel. btnPesquisaClick() validates the dates, colours the fields and
 * loads the grid with the SQL from Cartoes::SqlResumo(). The constructor sets the dates before
 * calling it, so the screen opens with a search already made.
 */
#include "tfrmcontrolecartoes.h"

#include "cartoes.h"
#include "tfrmrellanccartao.h"

#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

BarraPeriodo CriaBarraPeriodo(QDialog *tela, QWidget *painel)
{
    // The initialisers follow the field order of BarraPeriodo: de, ate, pesquisa, sair. Reordering
    // the struct without this list would swap widgets of the same type with no compiler error.
    BarraPeriodo b{CriaEditData(painel, "edtPeriodo1"), CriaEditData(painel, "edtPeriodo2"),
                   CriaBotao(painel, "btnPesquisa", QStringLiteral("Pesquisar")),
                   CriaBotao(painel, "btnSair", QStringLiteral("Sair"))};
    auto *top = new QHBoxLayout(painel);
    top->addWidget(new QLabel(QStringLiteral("Período:"), painel));
    top->addWidget(b.de);
    top->addWidget(new QLabel(QStringLiteral("a"), painel));
    top->addWidget(b.ate);
    top->addWidget(b.pesquisa);
    top->addStretch(1);
    top->addWidget(b.sair);
    QObject::connect(b.sair, &QPushButton::clicked, tela, &QDialog::reject);
    return b;
}

bool LePeriodo(QLineEdit *de, QLineEdit *ate, QDate &d1, QDate &d2)
{
    // Both outputs are overwritten even when the result is false, and one of them may then be an
    // invalid date, so the caller must test the result before using them.
    d1 = LeData(de).data;
    d2 = LeData(ate).data;
    if (d1.isValid() && d2.isValid())
        return true;
    Dialogs::error(QStringLiteral("Por favor, digite um valor válido para as datas"), QStringLiteral("Atenção"));
    de->setFocus();
    return false;
}

TfrmControleCartoes::TfrmControleCartoes(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmControleCartoes"));
    setWindowTitle(QStringLiteral("Controle de Cartões"));
    resize(720, 480);
    const BarraPeriodo barra = CriaBarraPeriodo(this, Panel1);
    edtPeriodo1 = barra.de;
    edtPeriodo2 = barra.ate;
    btnPesquisa = barra.pesquisa;
    btnSair = barra.sair;

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *aba = new QWidget(PageControl1);
    DBGrid1 = new GradeLista(aba);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Dê um duplo clique sobre o cartão desejado"));
    DBGrid1->setColunas({{QStringLiteral("moeda"), QStringLiteral("Moeda")},
                         {QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), QStringLiteral("##,##0.00 %")},
                         {QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("total"), QStringLiteral("Vl Receber"), QStringLiteral("##,##0.00")}});
    (new QVBoxLayout(aba))->addWidget(DBGrid1);
    PageControl1->addTab(aba, QStringLiteral("Lista de Cartões"));
    (new QVBoxLayout(Panel2))->addWidget(PageControl1);

    connect(btnPesquisa, &QPushButton::clicked, this, [this] { btnPesquisaClick(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });

    const QDate hoje = Clock::today();
    // The default period starts 365 days before today.
    edtPeriodo1->setText(hoje.addDays(-365).toString(QStringLiteral("dd/MM/yyyy")));
    edtPeriodo2->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    btnPesquisaClick();
}

QDate TfrmControleCartoes::periodo1() const
{
    // Read from the field at the time of the call, not stored by the search. A date edited after
    // the search is already returned here, and an unreadable one gives an invalid QDate.
    return LeData(edtPeriodo1).data;
}

QDate TfrmControleCartoes::periodo2() const
{
    return LeData(edtPeriodo2).data;
}

void TfrmControleCartoes::btnPesquisaClick()
{
    QDate d1, d2;
    const bool ok = LePeriodo(edtPeriodo1, edtPeriodo2, d1, d2);
    // Both fields turn aqua if either date is invalid, since LePeriodo() does not tell which one
    // failed. A valid period clears the colour again.
    for (QLineEdit *e : {edtPeriodo1, edtPeriodo2})
        e->setStyleSheet(ok ? QString() : QStringLiteral("background-color: aqua;"));
    // With an invalid period the grid is not reloaded and keeps its previous rows.
    if (ok)
        DBGrid1->carregaOuAvisa(Cartoes::SqlResumo(), {d1, d2});
}

void TfrmControleCartoes::DBGrid1DblClick()
{
    // An empty record means there is no current line, so there are no entries to open.
    if (DBGrid1->registroAtual().isEmpty()) {
        Dialogs::warning(QStringLiteral("Não lançamentos a serem exibidos."));
        return;
    }
    // Gets this dialog as its parent. It lives on the stack because exec() returns only once it
    // has been closed.
    TfrmRelLancCartao tela(this);
    tela.exec();
}
