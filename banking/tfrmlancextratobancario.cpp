/*
 * Keeps the statement entries of one bank account: lists them by period with their balances, and
 * adds, changes, deletes and prints them. The bank is fixed when the screen is built. Choosing a
 * row calls mostra, which fills the fields and keeps the record in m_codigo and m_lido; setModo
 * then decides which buttons work. Saving and deleting go through ExtratoBancario, whose refusals
 * arrive as a Recusa and are shown as warnings. After a successful write the screen returns to
 * Consulta and searches again, so the list and the balances follow the change.
 */
#include "banking/tfrmlancextratobancario.h"

#include "banking/extratobancario.h"
#include "banking/recusa.h"
#include "banking/tfrmextratobancario.h"

#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// An empty record is accepted: its missing codbanco reads as 0, and m_banco 0 stands for no bank
// chosen throughout the class. The three bank labels then stay blank.
TfrmLancExtratoBancario::TfrmLancExtratoBancario(QWidget *owner, const QSqlRecord &banco)
    : TfrmModelo(owner), m_banco(banco.value(QStringLiteral("codbanco")).toInt()), m_dadosBanco(banco)
{
    setObjectName(QStringLiteral("frmLancExtratoBancario"));
    setWindowTitle(QStringLiteral("Lançamento do Extrato Bancário"));
    resize(960, 600);
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnExcluir = CriaBotao(Panel1, "btnExcluir", QStringLiteral("Excluir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QVBoxLayout(Panel1);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnSair})
        botoes->addWidget(b);
    botoes->addStretch(1);
    barra->addLayout(botoes);
    auto *cab = new QHBoxLayout;
    lblBanco = Rotulo(Panel1, "lblBanco");
    lblAgencia = Rotulo(Panel1, "lblAgencia");
    lblConta = Rotulo(Panel1, "lblConta");
    cab->addWidget(new QLabel(QStringLiteral("Banco:"), Panel1));
    cab->addWidget(lblBanco, 2);
    cab->addWidget(new QLabel(QStringLiteral("Agencia:"), Panel1));
    cab->addWidget(lblAgencia, 1);
    cab->addWidget(new QLabel(QStringLiteral("Conta..:"), Panel1));
    cab->addWidget(lblConta, 1);
    barra->addLayout(cab);
    lblBanco->setText(banco.value(QStringLiteral("banco")).toString());
    lblAgencia->setText(banco.value(QStringLiteral("agencia")).toString());
    lblConta->setText(banco.value(QStringLiteral("contacorrente")).toString());

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabDetalhes = new QWidget;
    tabListagem = new QWidget;
    PageControl1->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    PageControl1->addTab(tabListagem, QStringLiteral("Listagem"));
    (new QVBoxLayout(Panel2))->addWidget(PageControl1);

    auto *form = new QFormLayout(tabDetalhes);
    edtHistorico = new QLineEdit(tabDetalhes);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    edtHistorico->setMaxLength(200);
    ForcaMaiusculas(edtHistorico);
    form->addRow(QStringLiteral("Histórico"), edtHistorico);
    edtValor = new QLineEdit(tabDetalhes);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    InstalaFiltroDecimal(edtValor);
    NomeiaCampoNumero(edtValor, QStringLiteral("Valor"));
    form->addRow(QStringLiteral("Valor"), edtValor);
    // The order of the options is relied on elsewhere: mostra and btnSalvarClick take index 0 as
    // credit and 1 as debit.
    rgTipo = new GrupoOpcoes("rgTipo", QStringLiteral("Tipo:"), {QStringLiteral("Crédito"), QStringLiteral("Débito")}, 2,
                             tabDetalhes);
    form->addRow(rgTipo);
    edtDtMov = CampoData(tabDetalhes, "edtDtMov");
    form->addRow(QStringLiteral("Dt. Movimentação"), edtDtMov);
    lblUsuario = Rotulo(tabDetalhes, "lblUsuario");
    form->addRow(QStringLiteral("Usuário...........:"), lblUsuario);
    lblDtLancamento = Rotulo(tabDetalhes, "lblDtLancamento");
    form->addRow(QStringLiteral("Dt. Lançamento:"), lblDtLancamento);
    lblHrLancamento = Rotulo(tabDetalhes, "lblHrLancamento");
    form->addRow(QStringLiteral("Hr. Lançamento:"), lblHrLancamento);

    auto *lista = new QVBoxLayout(tabListagem);
    auto *periodo = LinhaPeriodo(tabListagem, QString(), dt1, "dt1", dt2, "dt2");
    btnPesquisar = CriaBotao(tabListagem, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnImprimir = CriaBotao(tabListagem, "btnImprimir", QStringLiteral("Imprimir"));
    periodo->addWidget(btnPesquisar);
    periodo->addWidget(btnImprimir);
    periodo->addStretch(1);
    lista->addLayout(periodo);
    DBGrid1 = CriaGradeLista(tabListagem, "DBGrid1",
                             {{QStringLiteral("dtmov"), QStringLiteral("Data")},
                              {QStringLiteral("banco"), QStringLiteral("Banco")},
                              {QStringLiteral("debito"), QStringLiteral("Débito"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("credito"), QStringLiteral("Credito"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("tipo"), QStringLiteral("Tipo")},
                              {QStringLiteral("historico"), QStringLiteral("Histórico")},
                              {QStringLiteral("codusuario"), QStringLiteral("Cód.Usuário")},
                              {QStringLiteral("usuario"), QStringLiteral("Usuário")},
                              {QStringLiteral("dtlancamento"), QStringLiteral("Dt.Lancamento")},
                              {QStringLiteral("hrlancamento"), QStringLiteral("Hr.Lancamento")}});
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        return ModeloLista::Cores{QColor(), r.value(QStringLiteral("tipo")).toString() == QLatin1String("D")
                                                ? QColor(Qt::red)
                                                : QColor()};
    });
    lista->addWidget(DBGrid1, 1);
    auto *rodape = new QGridLayout;
    // The balances' captions with their dates, and the balances with their
    // sign's letter: the program's own words, whole.
    lblTituloAnterior = Legenda(tabListagem, "lblTituloAnterior");
    lblSaldoAnterior = Legenda(tabListagem, "lblSaldoAnterior");
    lblTituloAtual = Legenda(tabListagem, "lblTituloAtual");
    lblSaldoAtual = Legenda(tabListagem, "lblSaldoAtual");
    rodape->addWidget(lblTituloAnterior, 0, 0);
    rodape->addWidget(lblSaldoAnterior, 0, 1);
    rodape->addWidget(lblTituloAtual, 0, 2);
    rodape->addWidget(lblSaldoAtual, 0, 3);
    lista->addLayout(rodape);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // The one place that enables Alterar, since setModo switches it off in every mode. Changing an
    // entry therefore starts with choosing its row. Until Alterar is pressed, the details page
    // shows the entry but stays disabled.
    connect(DBGrid1, &GradeLista::escolhido, this, [this](const QSqlRecord &r) {
        mostra(r);
        PageControl1->setCurrentWidget(tabDetalhes);
        btnAlterar->setEnabled(true);
    });

    const QDate hoje = Clock::today();
    dt1->setDate(hoje.addDays(-30));
    dt2->setDate(hoje);
    setModo(Modo::Consulta);
    PageControl1->setCurrentWidget(tabListagem);
    if (m_banco == 0) {
        Dialogs::warning(QStringLiteral("Selecione o banco na lista do Extrato Bancário."), QStringLiteral("Atenção"));
        btnNovo->setEnabled(false);
    }
    // Runs with m_banco 0 as well, after the warning. It needs the dates set above and the grid
    // and balance labels already created.
    btnPesquisarClick();
}

// Sets the state of the details page and of the buttons for a mode. Consulta allows Novo, given a
// bank, and Sair; Novo allows Salvar and Cancelar; Alteracao adds Excluir to these two. Deleting
// thus takes three steps: choose the row, press Alterar, press Excluir.
void TfrmLancExtratoBancario::setModo(Modo m)
{
    m_modo = m;
    const bool editando = m != Modo::Consulta;
    tabDetalhes->setEnabled(editando);
    btnNovo->setEnabled(!editando && m_banco != 0);
    btnAlterar->setEnabled(false);
    btnSalvar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    btnExcluir->setEnabled(m == Modo::Alteracao);
    btnSair->setEnabled(!editando);
}

// Loads a list row into the fields. m_lido keeps the record as it was read, because Grava and
// Exclui are given it along with the code. The amount sits in one of two columns: tipo D reads
// debito, and any other value reads credito and shows as credit.
void TfrmLancExtratoBancario::mostra(const QSqlRecord &r)
{
    m_codigo = r.value(QStringLiteral("codextrato")).toLongLong();
    m_lido = r;
    edtHistorico->setText(r.value(QStringLiteral("historico")).toString());
    const bool debito = r.value(QStringLiteral("tipo")).toString() == QLatin1String("D");
    edtValor->setText(
        FormatarValor(r.value(debito ? QStringLiteral("debito") : QStringLiteral("credito")).toDouble()));
    rgTipo->setItemIndex(debito ? 1 : 0);
    edtDtMov->setDate(r.value(QStringLiteral("dtmov")).toDate());
    lblUsuario->setText(r.value(QStringLiteral("usuario")).toString());
    lblDtLancamento->setText(TextoData(r.value(QStringLiteral("dtlancamento"))));
    lblHrLancamento->setText(r.value(QStringLiteral("hrlancamento")).toTime().toString(QStringLiteral("HH:mm:ss")));
}

bool TfrmLancExtratoBancario::btnPesquisarClick()
{
    const auto p = LePeriodo(dt1, dt2);
    if (!p) {
        DBGrid1->limpa();
        return false;
    }
    DBGrid1->modelo()->setRegistros(ExtratoBancario::Linhas(m_banco, p->inicio, p->fim));
    QDate ultima;
    // Besides the balances, the call fills ultima, the date shown in the caption of the previous
    // balance, so it must come before that caption is written.
    m_saldos = ExtratoBancario::Saldo(m_banco, p->inicio, p->fim, &ultima);
    lblTituloAnterior->setText(QStringLiteral("Saldo até o dia ") + TextoData(ultima) + QStringLiteral(":"));
    lblSaldoAnterior->setText(Saldos::TextoSaldo(m_saldos.anterior));
    lblTituloAtual->setText(QStringLiteral("Saldo em ") + dt2->text() + QStringLiteral(":"));
    lblSaldoAtual->setText(Saldos::TextoSaldo(m_saldos.atual()));
    return true;
}

// Code 0 marks an entry not yet saved. The user, date and time put in the labels are for display:
// btnSalvarClick does not pass them on.
void TfrmLancExtratoBancario::btnNovoClick()
{
    if (m_banco == 0)
        return;
    m_codigo = 0;
    edtHistorico->clear();
    edtValor->clear();
    rgTipo->setItemIndex(0);
    edtDtMov->setDate(Clock::today());
    lblUsuario->setText(Session::NomeUsuario);
    lblDtLancamento->setText(TextoData(Clock::today()));
    lblHrLancamento->setText(Clock::now().time().toString(QStringLiteral("HH:mm:ss")));
    setModo(Modo::Novo);
    PageControl1->setCurrentWidget(tabDetalhes);
    // Comes after setModo and the change of page, because Qt ignores setFocus on a disabled
    // widget.
    edtHistorico->setFocus();
}

void TfrmLancExtratoBancario::btnAlterarClick()
{
    if (m_codigo == 0)
        return;
    setModo(Modo::Alteracao);
    PageControl1->setCurrentWidget(tabDetalhes);
}

// Returns the code of the saved entry, or 0 when nothing was saved. On a Recusa the mode and the
// fields stay as they are, so the user can correct the entry and save again.
qint64 TfrmLancExtratoBancario::btnSalvarClick()
{
    if (m_modo == Modo::Consulta)
        return 0;
    try {
        // Taken before saving, because the search below replaces the rows of the grid.
        const int linha = DBGrid1->linhaAtual();
        // A new entry goes with code 0, a changed one with its own. The amount is handed over as
        // typed; this method does not convert or check it.
        const qint64 codigo = ExtratoBancario::Grava(
            {m_modo == Modo::Novo ? 0 : m_codigo, m_banco, edtDtMov->date(),
             rgTipo->itemIndex() == 1 ? QStringLiteral("D") : QStringLiteral("C"), edtValor->text(),
             edtHistorico->text(), m_lido});
        m_codigo = codigo;
        setModo(Modo::Consulta);
        btnPesquisarClick();
        // Restores a position, not an entry: after the reload the same row number may hold another
        // record. The bounds cover a list that had no current row or has become shorter.
        if (linha >= 0 && linha < DBGrid1->quantidade())
            DBGrid1->selectRow(linha);
        return codigo;
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return 0;
    }
}

// Nothing is written. Since setModo disables Alterar, the row must be chosen again before it can
// be changed.
void TfrmLancExtratoBancario::btnCancelarClick()
{
    if (m_modo == Modo::Consulta)
        return;
    setModo(Modo::Consulta);
    PageControl1->setCurrentWidget(tabListagem);
}

// Asks before deleting. On a Recusa the list is read again, but the mode and m_codigo are kept, so
// the screen stays in Alteracao with the entry still loaded.
void TfrmLancExtratoBancario::btnExcluirClick()
{
    if (m_codigo == 0)
        return;
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer excluir esse registro?"), QStringLiteral("Atenção")))
        return;
    try {
        ExtratoBancario::Exclui(m_codigo, m_lido);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        btnPesquisarClick();
        return;
    }
    // The entry is gone, so its code must not remain: with 0, btnAlterarClick and a second
    // btnExcluirClick return at once.
    m_codigo = 0;
    setModo(Modo::Consulta);
    btnPesquisarClick();
    PageControl1->setCurrentWidget(tabListagem);
}

// Prints the rows held by the grid without searching for them again; the balance before the period
// is read here. Returns false, with nothing printed, when the period cannot be read.
bool TfrmLancExtratoBancario::Imprime(TextPrinter &rd)
{
    const auto p = LePeriodo(dt1, dt2);
    if (!p)
        return false;
    const Saldos::Periodo s = ExtratoBancario::Saldo(m_banco, p->inicio, p->fim);
    rd.setSemAcento(true);
    ExtratoBancario::Imprime(rd, {lblBanco->text(), lblAgencia->text(), lblConta->text(), dt1->text(), dt2->text()},
                             s.anterior, DBGrid1->modelo()->registros());
    return true;
}

void TfrmLancExtratoBancario::btnImprimirClick()
{
    TextPrinter rd;
    // The printer is closed only after a print was made; with an unreadable period the method just
    // ends.
    if (!Imprime(rd))
        return;
    rd.fechar();
}

// Takes the bank from the current row of the open bank statement list. If that list is not open,
// an empty record goes in, and the constructor warns the user and leaves Novo disabled. The caller
// receives a new dialog and has to show it.
QDialog *CriaLancExtratoBancario(QWidget *owner)
{
    TfrmExtratoBancario *lista = TfrmExtratoBancario::aberta();
    return new TfrmLancExtratoBancario(owner, lista ? lista->bancoAtual() : QSqlRecord());
}
