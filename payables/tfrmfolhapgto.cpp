/*
 * Lists the payslips due within a period and lets the user enter, change and print them. The
 * amount boxes are built from one table and kept in m_campos, so clearing, showing, reading and
 * saving all loop over the same list. A double click in the grid loads a payslip through mostra,
 * which sets m_coddebito and m_lido; Novo empties m_coddebito, and that is how a save tells a new
 * payslip from a changed one. Salvar hands the values to SalvaOlerite, whose refusal arrives as a
 * Recusa and leaves the entry open. The grid is read again after a save or a cancel.
 */
#include "tfrmfolhapgto.h"

#include "banking/recusa.h"
#include "imprimepagar.h"
#include "pesquisasfuncionarios.h"
#include "telasfuncionarios.h"
#include "titulospagar.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/campos.h"
#include "shell/maskeddateedit.h"
#include "shell/searchdialog.h"
#include "shell/session.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QComboBox>

namespace {


// Ties a column to its label, its member of Holerite and its place on the form, so one loop can
// serve all the amounts.
struct Declaracao
{
    // Used three ways: as the column read in mostra, as the key of campo() and as the end of the
    // box's object name, so "Premio" gives "edtPremio".
    const char *coluna;
    const char *rotulo;
    // A pointer to member lets the loops store a value with h.*c.membro without naming the field.
    double Holerite::*membro;
    int grupo;   // 0 deductions, 1 earnings, 2 base
};

// The order here is the order of the rows inside each group of the form. A new amount needs a line
// here and a member in Holerite. A new count must also be added to the contagem test in the
// constructor, or its box gets the money rule. The labels are UTF-8, hence the fromUtf8 where they
// are used.
const Declaracao kCampos[] = {
    {"SalBase", "Sal. Base:", &Holerite::salBase, 2},
    {"Faltas", "Qt. Faltas:", &Holerite::qtFaltas, 0},
    {"VlFaltas", "Vl. Faltas:", &Holerite::vlFaltas, 0},
    {"INSS", "INSS:", &Holerite::inss, 0},
    {"Confederativa", "Confederativa:", &Holerite::confederativa, 0},
    {"Vales", "Vales:", &Holerite::vales, 0},
    {"Sindicato", "Sindicato:", &Holerite::sindicato, 0},
    {"FGTS", "FGTS:", &Holerite::fgts, 0},
    {"adiantsalario", "Adiant. Salário:", &Holerite::adiantSalario, 0},
    {"gas", "Gás:", &Holerite::gas, 0},
    {"odontosystem", "Odonto System:", &Holerite::odontoSystem, 0},
    {"valesandalia", "Vale Sandália:", &Holerite::valeSandalia, 0},
    {"SalFamilia", "Sal. Família:", &Holerite::salFamilia, 1},
    {"Premio", "Prêmio:", &Holerite::premio, 1},
    {"QtHrExtra", "Qt. Hr. Extra Diurnas:", &Holerite::qtHrExtra, 1},
    {"VlHrExtra", "Vl. Hr. Extra:", &Holerite::vlHrExtra, 1},
    {"VlComissao", "Vl. Comissão:", &Holerite::vlComissao, 1},
};

} // namespace

// Builds both tabs, connects the handlers and ends with a first search, so the grid opens already
// filled. The boxes of m_campos must exist before anything calls recalcula, mostra or
// btnNovoClick.
TfrmFolhaPgto::TfrmFolhaPgto(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmFolhaPgto"));
    setWindowTitle(QStringLiteral("Folha de Pagamento"));
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    BarraDeBotoes(Panel1, {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnSair});
    PageControl1 = DuasAbas(Panel2, QStringLiteral("Olerites"), tabOlerites, QStringLiteral("Detalhes"), tabDetalhes);

    QWidget *o = tabOlerites;
    btnPesquisa = CriaBotao(o, "btnPesquisa", QStringLiteral("Pesquisa"));
    edtData1 = CampoData(o, "edtData1");
    // The period opens from the first day of the month to today: on 17 March it is 01/03 to 17/03.
    // A payslip due on 31 March shows up once the end date is moved.
    edtData1->setDate(QDate(Clock::today().year(), Clock::today().month(), 1));
    edtData2 = CampoData(o, "edtData2");
    edtData2->setDate(Clock::today());
    chkAberto = new QCheckBox(QStringLiteral("Somente em aberto"), o);
    chkAberto->setObjectName(QStringLiteral("chkAberto"));
    edtObs = new QLineEdit(o);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    edtObs->setMaxLength(200);
    chkImprimirObs = new QCheckBox(QStringLiteral("Imprimir esta observação"), o);
    chkImprimirObs->setObjectName(QStringLiteral("chkImprimirObs"));
    m_lista = new SearchList(o);
    // The key column is what currentKey and keyAt return, and it goes straight to mostra and to
    // the printing.
    m_lista->setTable(QStringLiteral("vw_olerites"), QStringLiteral("coddebito"));
    m_lista->addColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"));
    m_lista->addColumn(QStringLiteral("dtlancamento"), QStringLiteral("Lançamento"));
    m_lista->addColumn(QStringLiteral("coddebito"), QStringLiteral("Lançamento"));
    m_lista->addColumn(QStringLiteral("codfunc"), QStringLiteral("Código"));
    m_lista->addColumn(QStringLiteral("nome"), QStringLiteral("Funcionário"));
    m_lista->addColumn(QStringLiteral("vlpago"), QStringLiteral("Valor"), kMoeda);
    m_lista->addSearchColumn(QStringLiteral("nome"), QString(), QString(), QStringLiteral("dtvencimento"));
    // The period boxes do the filtering here, so the list's own search controls are hidden and
    // just its grid and its count label are laid out on the tab.
    m_lista->cbxPesquisa->hide();
    m_lista->lblPesquisa->hide();
    m_lista->edtPesquisa->hide();
    DBGrid1 = m_lista->DBGrid1;
    auto *lo = new QVBoxLayout(o);
    auto *lp = new QHBoxLayout;
    lp->addWidget(btnPesquisa);
    lp->addWidget(edtData1);
    lp->addWidget(new QLabel(QStringLiteral("a"), o));
    lp->addWidget(edtData2);
    lp->addWidget(chkAberto);
    lp->addStretch(1);
    lo->addLayout(lp);
    auto *lobs = new QHBoxLayout;
    lobs->addWidget(new QLabel(QStringLiteral("Observação:"), o));
    lobs->addWidget(edtObs, 1);
    lobs->addWidget(chkImprimirObs);
    lo->addLayout(lobs);
    lo->addWidget(DBGrid1, 1);
    lo->addWidget(m_lista->lblQuantidade);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Imprimir Holerite deste Funcionário"), this,
                          [this] { ImprimirHolerite1Click(); })
        ->setObjectName(QStringLiteral("ImprimirHolerite1"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("Imprimir Todos"), this, [this] { ImprimirTodos1Click(); })
        ->setObjectName(QStringLiteral("ImprimirTodos1"));
    MenuDaGrade(DBGrid1, PopupMenu1);

    QWidget *d = tabDetalhes;
    edtCodFunc = new QLineEdit(d);
    edtCodFunc->setObjectName(QStringLiteral("edtCodFunc"));
    edtCodFunc->setMaxLength(9);
    // The rule is attached to the box itself; LeCampo later reads by it, and mostra asks for it
    // back to choose the format.
    DeclaraCampoNumero(edtCodFunc, RegraNumero::inteiro(), QStringLiteral("Código Funcionário:"));
    lblNome = Rotulo(d, "lblNome");
    lblDtLancamento = Rotulo(d, "lblDtLancamento");
    edtDtVenc = CampoData(d, "edtDtVenc");
    edtHistorico = new QLineEdit(d);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    edtHistorico->setMaxLength(500);
    auto *gTipo = new QGroupBox(QStringLiteral("Tipo:"), d);
    rbOlerite = new QRadioButton(QStringLiteral("Olerite "), gTipo);
    rbOlerite->setObjectName(QStringLiteral("rbOlerite"));
    rbExtra = new QRadioButton(QStringLiteral("Pagamento Extra"), gTipo);
    rbExtra->setObjectName(QStringLiteral("rbExtra"));
    rbAdiantamento = new QRadioButton(QStringLiteral("Adiantamento"), gTipo);
    rbAdiantamento->setObjectName(QStringLiteral("rbAdiantamento"));
    auto *lt = new QHBoxLayout(gTipo);
    for (QRadioButton *r : {rbOlerite, rbExtra, rbAdiantamento})
        lt->addWidget(r);
    lblLiquido = Rotulo(d, "lblLiquido");
    auto *gDesc = new QGroupBox(QStringLiteral("Descontos:"), d);
    auto *gVenc = new QGroupBox(QStringLiteral("Vencimentos:"), d);
    auto *fDesc = new QFormLayout(gDesc);
    auto *fVenc = new QFormLayout(gVenc);
    auto *fd = new QFormLayout;
    auto *lf = new QHBoxLayout;
    lf->addWidget(edtCodFunc);
    lf->addWidget(lblNome, 1);
    fd->addRow(QStringLiteral("Código Funcionário:"), lf);
    fd->addRow(QStringLiteral("Dt. Lançamento:"), lblDtLancamento);
    fd->addRow(QStringLiteral("Dt. Vencimento:"), edtDtVenc);
    fd->addRow(QStringLiteral("Histórico:"), edtHistorico);
    fd->addRow(gTipo);
    for (const Declaracao &c : kCampos) {
        auto *e = new QLineEdit(d);
        e->setObjectName(QStringLiteral("edt") + QLatin1String(c.coluna));
        e->setMaxLength(20);
        // The absences and the overtime hours are counts, kept whole.
        const bool contagem = c.membro == &Holerite::qtFaltas || c.membro == &Holerite::qtHrExtra;
        // A count takes the whole number rule and an amount the payslip money rule, so 2 absences
        // are read and shown as 2 and not as a sum of money.
        DeclaraCampoNumero(e, contagem ? RegraNumero::inteiro() : RegraValorHolerite(), QString::fromUtf8(c.rotulo));
        m_campos.append({QLatin1String(c.coluna), e, c.membro});
        (c.grupo == 0 ? fDesc : c.grupo == 1 ? fVenc : fd)->addRow(QString::fromUtf8(c.rotulo), e);
        // The pointer is captured by value because the loop variable is gone by the time the box
        // is left. An emptied box becomes 0 before the net is worked out again.
        AoSairDoCampo(e, [this, e](QWidget *) {
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
            recalcula();
        });
    }
    auto *ld = new QGridLayout(d);
    ld->addLayout(fd, 0, 0);
    // The deductions span both rows of the grid, which leaves the cell under the earnings for the
    // net.
    ld->addWidget(gDesc, 0, 1, 2, 1);
    ld->addWidget(gVenc, 0, 2);
    auto *fl = new QFormLayout;
    fl->addRow(QStringLiteral("Vl. Líquido:"), lblLiquido);
    ld->addLayout(fl, 1, 2);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnPesquisa, &QPushButton::clicked, this, [this] { btnPesquisaClick(); });
    // The clicked signal comes from the user's click and not from setChecked, so code that ticks
    // the box must run the search itself.
    connect(chkAberto, &QCheckBox::clicked, this, [this] { btnPesquisaClick(); });
    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    AoSairDoCampo(edtCodFunc, [this](QWidget *) { edtCodFuncExit(); });
    // Alterar needs its own line because editando(false) leaves it as it was; no payslip is loaded
    // yet, so there is nothing to change.
    editando(false);
    btnAlterar->setEnabled(false);
    btnPesquisaClick();
}

// The name is compared with its case: "Premio" finds the box, "premio" gives null, so a caller
// must use the spelling of the table.
QLineEdit *TfrmFolhaPgto::campo(const QString &coluna) const
{
    for (const Campo &c : m_campos)
        if (c.coluna == coluna)
            return c.edit;
    return nullptr;
}

// Switches between viewing and editing: the details tab, Salvar and Cancelar go one way, Novo and
// Sair the other. Alterar is turned off here but not on, since whether a payslip may be changed
// depends on its payment date, which mostra checks.
void TfrmFolhaPgto::editando(bool sim)
{
    tabDetalhes->setEnabled(sim);
    btnSalvar->setEnabled(sim);
    btnCancelar->setEnabled(sim);
    btnNovo->setEnabled(!sim);
    btnSair->setEnabled(!sim);
    if (sim)
        btnAlterar->setEnabled(false);
}

void TfrmFolhaPgto::btnPesquisaClick()
{
    const QDate d1 = edtData1->date();
    const QDate d2 = edtData2->date();
    if (!d1.isValid() || !d2.isValid()) {
        Dialogs::warning(QStringLiteral("Por favor, informe um período de datas válidas."));
        m_lista->setFilter(QStringLiteral("1 = 0"));
        m_lista->refresh();
        return;
    }
    // BETWEEN takes in both end dates, so 01/03 to 31/03 includes payslips due on either day; a
    // start later than the end finds none. Open means that dtpagamento is null.
    m_lista->setFilter(chkAberto->isChecked() ? QStringLiteral("dtvencimento BETWEEN ? AND ? AND dtpagamento IS NULL")
                                              : QStringLiteral("dtvencimento BETWEEN ? AND ?"),
                       {d1, d2});
    m_lista->refresh();
}

void TfrmFolhaPgto::btnNovoClick()
{
    // With no number held, Salvar passes nullopt instead of m_lido, which may still hold the
    // payslip shown before.
    m_coddebito.reset();
    edtCodFunc->setText(QStringLiteral("0"));
    lblNome->clear();
    lblDtLancamento->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    edtDtVenc->setDate(Clock::today());
    edtHistorico->clear();
    for (QRadioButton *r : {rbOlerite, rbExtra, rbAdiantamento}) {
        // Qt ignores unchecking the checked button of an exclusive group, so exclusivity is lifted
        // for the moment. The form then starts with no type chosen and Salvar makes the user pick
        // one.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    for (const Campo &c : m_campos)
        c.edit->setText(QStringLiteral("0"));
    recalcula();
    editando(true);
    PageControl1->setCurrentWidget(tabDetalhes);
    // Comes after editando(true) because a disabled box can't take the focus.
    edtCodFunc->setFocus();
}

// Looks up the employee's name for the typed code and offers a search list when there is none.
// Declining leaves the code in the box with a blank name, and Salvar passes that code on as it
// stands.
void TfrmFolhaPgto::edtCodFuncExit()
{
    if (edtCodFunc->text().trimmed().isEmpty())
        edtCodFunc->setText(QStringLiteral("0"));
    bool ok = false;
    const qint64 cod = ParseInteiro(edtCodFunc->text(), &ok);
    // Text that is not a whole number skips the query and is treated as an employee not found.
    const auto r = ok ? Db::first(QStringLiteral("SELECT nome FROM cadfunc WHERE codfunc = ?"), {cod}) : std::nullopt;
    lblNome->setText(r ? r->value(0).toString() : QString());
    if (!r && Dialogs::question(QStringLiteral("Não foi encontrado este funcionário. Deseja procurar em uma lista?"),
                                QStringLiteral("Atenção"))) {
        TfrmProcFuncFolha p(this);
        // The chosen code is written to the box and the method runs again, so the name comes from
        // the same query as a typed code.
        p.setCallback([this](const QVariant &codigo) {
            edtCodFunc->setText(QString::number(codigo.toLongLong()));
            edtCodFuncExit();
        });
        p.exec();
    }
}

// Reads the boxes without changing them or showing a message, which lets recalcula run it whenever
// a box is left. The first box that can't be read ends it with no result.
std::optional<Holerite> TfrmFolhaPgto::holerite() const
{
    Holerite h;
    // The letters are those mostra reads back: O, P and D. The last one stands in while no button
    // is chosen, which happens on a new payslip; Salvar stops before using it.
    h.tipo = rbOlerite->isChecked() ? QStringLiteral("O")
             : rbExtra->isChecked() ? QStringLiteral("P")
             : rbAdiantamento->isChecked() ? QStringLiteral("D")
                                           : QStringLiteral("A");
    for (const Campo &c : m_campos) {
        const LeituraNumero l = LeCampo(c.edit);
        if (!l.ok)
            return std::nullopt;
        h.*c.membro = l.valor;
    }
    return h;
}

// Works out the net in whole cents. If a box can't be read the label goes blank, so an outdated
// net is not left beside the new text.
void TfrmFolhaPgto::recalcula()
{
    const auto h = holerite();
    lblLiquido->setText(h ? FormatarCentavos(LiquidoHoleriteCentavos(*h)) : QString());
}

// Loads a payslip into the boxes and makes it the current one. If the number is not found it
// returns at once, leaving the boxes and m_coddebito untouched.
void TfrmFolhaPgto::mostra(qint64 coddebito)
{
    // The left join keeps a payslip whose employee has no row in cadfunc; its name just comes out
    // blank.
    const auto r = Db::first(QStringLiteral("SELECT contaspagar.*, cadfunc.nome FROM contaspagar LEFT JOIN cadfunc"
                                            " ON cadfunc.codfunc = contaspagar.codfunc WHERE coddebito = ?"),
                             {coddebito});
    if (!r)
        return;
    edtCodFunc->setText(r->value(QStringLiteral("codfunc")).toString());
    lblNome->setText(r->value(QStringLiteral("nome")).toString());
    lblDtLancamento->setText(r->value(QStringLiteral("dtlancamento")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtDtVenc->setDate(r->value(QStringLiteral("dtvencimento")).toDate());
    edtHistorico->setText(r->value(QStringLiteral("historico")).toString());
    const QString tipo = r->value(QStringLiteral("tipo")).toString();
    // Going from O to P, unchecking the first button has no effect in an exclusive group; it is
    // checking the second that clears the first.
    rbOlerite->setChecked(tipo == QLatin1String("O"));
    rbExtra->setChecked(tipo == QLatin1String("P"));
    rbAdiantamento->setChecked(tipo == QLatin1String("D"));
    for (const Campo &c : m_campos) {
        // The rule declared on the box decides the format, so a count shows as 3 while an amount
        // goes through kMoeda.
        RegraNumero regra;
        CampoNumeroDeclarado(c.edit, &regra);
        c.edit->setText(regra.tipo == TipoNumero::Inteiro ? QString::number(r->value(c.coluna).toLongLong())
                                                          : FormatFloat(kMoeda, r->value(c.coluna).toDouble()));
    }
    // Shows the net as stored, not one worked out from the boxes; it is recalculated once an
    // amount box is left.
    lblLiquido->setText(FormatFloat(kMoeda, r->value(QStringLiteral("vlpago")).toDouble()));
    // The number and the row are set together, so Salvar passes on a row that belongs to the
    // payslip being changed.
    m_coddebito = coddebito;
    m_lido = TituloNaTela{coddebito, *r};
    // A payslip paid already is only shown.
    btnAlterar->setEnabled(r->value(QStringLiteral("dtpagamento")).isNull());
}

void TfrmFolhaPgto::DBGrid1DblClick()
{
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid()) {
        Dialogs::warning(QStringLiteral("Não lançamentos a serem exibidos."));
        return;
    }
    mostra(chave.toLongLong());
    // The payslip opens for reading only; Alterar, if mostra enabled it, unlocks the tab.
    tabDetalhes->setEnabled(false);
    PageControl1->setCurrentWidget(tabDetalhes);
}

void TfrmFolhaPgto::btnAlterarClick()
{
    if (!m_coddebito)
        return;
    editando(true);
    PageControl1->setCurrentWidget(tabDetalhes);
}

// Checks the type, the amounts and the due date in that order and stops at the first problem with
// a message, keeping what was typed. Unlike holerite(), it fills empty boxes with 0 and tells the
// user which value is wrong.
void TfrmFolhaPgto::btnSalvarClick()
{
    // Without a type the payslip would be stored as a type of title (the
    // simple cash's 'A') it is not: a type is chosen first.
    if (!rbOlerite->isChecked() && !rbExtra->isChecked() && !rbAdiantamento->isChecked()) {
        Dialogs::warning(QStringLiteral("Por favor, selecione o tipo do holerite."));
        return;
    }
    Holerite h;
    h.tipo = rbOlerite->isChecked() ? QStringLiteral("O")
             : rbExtra->isChecked() ? QStringLiteral("P")
             : rbAdiantamento->isChecked() ? QStringLiteral("D")
                                           : QStringLiteral("A");
    for (const Campo &c : m_campos) {
        if (c.edit->text().trimmed().isEmpty())
            c.edit->setText(QStringLiteral("0"));
        // Each box read by its own rule: a count refuses a fraction the
        // whole column would lose.
        const LeituraNumero l = LeCampo(c.edit);
        if (!l.ok) {
            Dialogs::warning(l.mensagem);
            return;
        }
        h.*c.membro = l.valor;
    }
    if (!edtDtVenc->date().isValid()) {
        Dialogs::warning(QStringLiteral("O campo Dt. Vencimento não tem uma data válida."));
        return;
    }
    bool ok = false;
    // A code that can't be read as a whole number is passed to SalvaOlerite as 0.
    const qint64 codfunc = ParseInteiro(edtCodFunc->text(), &ok);
    try {
        // A refusal is thrown before the assignment, so m_coddebito still says whether this was a
        // new payslip when the user tries again.
        m_coddebito = SalvaOlerite(m_coddebito ? m_lido : std::nullopt, ok ? int(codfunc) : 0, edtDtVenc->date(),
                                   edtHistorico->text(), h);
        // Read again so that m_lido holds the row as saved and not as it was before the change.
        m_lido = LeTituloPagar(*m_coddebito);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return;
    }
    editando(false);
    btnAlterar->setEnabled(false);
    btnPesquisaClick();
}

// Brings back the stored values of a payslip that was being changed. A new one has no number, so
// its typed values stay in the disabled boxes until Novo or a double click replaces them.
void TfrmFolhaPgto::btnCancelarClick()
{
    if (m_coddebito)
        mostra(*m_coddebito);
    editando(false);
    // Must follow mostra, which enables Alterar for an open payslip.
    btnAlterar->setEnabled(false);
    btnPesquisaClick();
}

// Prints the selected payslip; without a selection nothing happens. The remark goes along if its
// box is ticked, otherwise an empty text is passed.
void TfrmFolhaPgto::ImprimirHolerite1Click()
{
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid())
        return;
    TextPrinter tp;
    MontaHolerites(tp, {chave.toLongLong()}, chkImprimirObs->isChecked() ? edtObs->text() : QString());
}

void TfrmFolhaPgto::ImprimirTodos1Click()
{
    // The list loads its rows in portions, so the rest is fetched first; otherwise just the rows
    // loaded so far would be printed.
    while (m_lista->canFetchMore())
        m_lista->fetchMore();
    QList<qint64> chaves;
    for (int i = 0; i < m_lista->rowCount(); ++i)
        chaves << m_lista->keyAt(i).toLongLong();
    if (chaves.isEmpty())
        return;
    TextPrinter tp;
    MontaHolerites(tp, chaves, chkImprimirObs->isChecked() ? edtObs->text() : QString());
}
