/*
 * Enters and keeps stand-alone receivables: titles typed in by hand, with a customer, an amount, a
 * due date and a payment kind, and prints a bank bill or a receipt for them. The constructor binds
 * widgets to columns of contasreceber, and the RegisterForm hooks add the rest: newDefaults
 * prefills, beforeSave checks and derives columns, beforeWrite rechecks the stored row, afterSave
 * logs the insertion. Two lookups, mostraCliente and mostraConta, turn typed codes into labels,
 * and the field-exit handlers call them to offer a search list when a code is unknown. m_cliente
 * holds the customer last found and feeds the bill, while m_boletoLiberado decides, through
 * stateChanged, when the bill button is enabled.
 */
#include "tfrmlancamentoavulsocontasreceber.h"

#include "receberavulso.h"

#include "platform/larguracaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/textpage.h"
#include "shell/actioncatalog.h"
#include "shell/campos.h"
#include "shell/session.h"
#include "shell/tfrmpincipal.h"
#include "platform/textointeiro.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

} // namespace

// Order matters here: field() finds a binding once addEdit, addCombo or bind has made it, and each
// label has to exist before a handler that writes to it can run.
TfrmLancamentoAvulsoContasReceber::TfrmLancamentoAvulsoContasReceber(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmLancamentoAvulsoContasReceber"));
    setWindowTitle(QStringLiteral("Lancamento Avulso de Contas a Receber"));
    // Saves and deletes work on the base table, while the list further down reads the view
    // vw_receberavulso. Both use codrec as key, so a row picked in the list identifies the title
    // to load.
    setTable(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    PageControl1->setTabText(PageControl1->indexOf(tabDetalhes), QStringLiteral("Dados do Contas a Receber"));
    PageControl1->setTabText(PageControl1->indexOf(tabListagem), QStringLiteral("Listagem de Contas a Receber"));

    // Puts a field and its companions on one form row, which the plain addEdit rows do not do. The
    // companions take the spare width through stretch 1, and the caption's buddy is the field
    // itself, not the row's container.
    auto linha = [this](const QString &texto, QWidget *campo, const QList<QWidget *> &extras) {
        auto *w = new QWidget(tabDetalhes);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(campo);
        for (QWidget *e : extras)
            l->addWidget(e, 1);
        auto *lbl = new QLabel(texto, tabDetalhes);
        lbl->setBuddy(campo);
        detailsForm()->addRow(lbl, w);
    };

    addEdit(QStringLiteral("edtData"), QStringLiteral("Data:"), QStringLiteral("dtfaturamento"), FieldKind::Date)
        .readOnly();
    addEdit(QStringLiteral("edtUsuario"), QStringLiteral("Usuário:"), QStringLiteral("nomeusur"), FieldKind::Text,
            50)
        .readOnly();

    // Made by hand and then bound, so that the customer's name can sit beside the code on the same
    // row. edtCodConta follows the same pattern.
    edtCodCli = new QLineEdit(tabDetalhes);
    edtCodCli->setObjectName(QStringLiteral("edtCodCli"));
    lblCliente = Rotulo(tabDetalhes, "lblCliente");
    linha(QStringLiteral("Cód. Cliente:"), edtCodCli, {lblCliente});
    bind(QStringLiteral("codcli"), edtCodCli, FieldKind::Integer).caption(QStringLiteral("Cód. Cliente"));
    // Leaving the field triggers the customer lookup. beforeSave repeats it, so the save does not
    // depend on this handler having run.
    AoSairDoCampo(edtCodCli, [this](QWidget *) { edtCodCliExit(); });
    lblEndereco = Rotulo(tabDetalhes, "lblEndereco");
    lblBairro = Rotulo(tabDetalhes, "lblBairro");
    lblCidade = Rotulo(tabDetalhes, "lblCidade");
    lblUF = Rotulo(tabDetalhes, "lblUF");
    lblCNPJ = Rotulo(tabDetalhes, "lblCNPJ");
    lblCPF = Rotulo(tabDetalhes, "lblCPF");
    // Display-only block: these labels are bound to no column, and mostraCliente fills and clears
    // them together.
    auto *endereco = new QWidget(tabDetalhes);
    auto *le = new QFormLayout(endereco);
    le->setContentsMargins(0, 0, 0, 0);
    le->addRow(QStringLiteral("Endereço:"), lblEndereco);
    le->addRow(QStringLiteral("Bairro....:"), lblBairro);
    le->addRow(QStringLiteral("Cidade...:"), lblCidade);
    le->addRow(QStringLiteral("UF........:"), lblUF);
    le->addRow(QStringLiteral("CNPJ.....:"), lblCNPJ);
    le->addRow(QStringLiteral("CPF......:"), lblCPF);
    detailsForm()->addRow(endereco);

    // The bank bill prints the value in a pre-printed box: no more than it holds.
    addEdit(QStringLiteral("edtValor"), QStringLiteral("Valor:"), QStringLiteral("vlliq"), FieldKind::Float)
        .format(QStringLiteral("##,##0.00"))
        .atMost(ImpressaoAvulso::kMaiorValorBoleto);
    addEdit(QStringLiteral("edtVencimento"), QStringLiteral("Vencimento:"), QStringLiteral("dtvencimento"),
            FieldKind::Date);
    // The line edit belongs to the binding made just above; the pointer is kept so that the exit
    // handler can be attached to it.
    edtVencimento = field(QStringLiteral("dtvencimento"))->lineEdit();
    AoSairDoCampo(edtVencimento, [this](QWidget *) { edtVencimentoExit(); });
    // Starts with no items: ofereceMoedas fills it at the end of the constructor and again
    // whenever the list may have changed.
    addCombo(QStringLiteral("cbxMoeda"), QStringLiteral("Moeda:"), QStringLiteral("moeda"), {}, FieldKind::Integer);

    edtCodConta = new QLineEdit(tabDetalhes);
    edtCodConta->setObjectName(QStringLiteral("edtCodConta"));
    lblConta = Rotulo(tabDetalhes, "lblConta");
    linha(QStringLiteral("Conta Gerencial:"), edtCodConta, {lblConta});
    bind(QStringLiteral("codconta"), edtCodConta, FieldKind::Integer).caption(QStringLiteral("Conta Gerencial"));
    AoSairDoCampo(edtCodConta, [this](QWidget *) { edtCodContaExit(); });
    addEdit(QStringLiteral("edtCodContaN4"), QStringLiteral("Conta Contábil:"), QStringLiteral("CodContaN4"),
            FieldKind::Text, 30);
    // The first text of each pair is shown and the second is stored, so the column receives "A" or
    // "P". newDefaults starts with "P".
    addCombo(QStringLiteral("cbxFormaPag"), QStringLiteral("Espécie Pagamento:"), QStringLiteral("FormaPag"),
             {{QStringLiteral("A Vista"), QStringLiteral("A")}, {QStringLiteral("A Prazo"), QStringLiteral("P")}});
    addEdit(QStringLiteral("edtNumCheque"), QStringLiteral("Nº Cheque:"), QStringLiteral("numcheque"),
            FieldKind::Text, 15);
    addEdit(QStringLiteral("edtNumBanco"), QStringLiteral("Nº Banco:"), QStringLiteral("numbanco"), FieldKind::Text,
            5);
    addEdit(QStringLiteral("edtComanda"), QStringLiteral("Comanda:"), QStringLiteral("comanda"), FieldKind::Integer);
    edtComanda = field(QStringLiteral("comanda"))->lineEdit();
    AoSairDoCampo(edtComanda, [this](QWidget *) { edtComandaExit(); });
    addEdit(QStringLiteral("edtNossoNumero"), QStringLiteral("Nosso Número:"), QStringLiteral("NossoNumero"),
            FieldKind::Upper, 30);
    addMemo(QStringLiteral("memHistorico"), QStringLiteral("Histórico:"), QStringLiteral("historico"))
        .maxLength(100);
    field(QStringLiteral("historico"))->plainTextEdit()->setMaximumHeight(60);

    // The query returns the code first and the name second, but a combo pair is text then value,
    // hence value(1) before value(0).
    QList<QPair<QString, QVariant>> filiais;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codempresa, fantasia FROM cadempresa ORDER BY codempresa")))
        filiais.append({r.value(1).toString(), r.value(0)});
    addCombo(QStringLiteral("cbxFilial"), QStringLiteral("Filial:"), QStringLiteral("CodFilial"), filiais,
             FieldKind::Integer);
    // Created before the connection below, because mostraEmpresa writes to it as soon as the
    // branch changes. It joins the form later, under the bill row.
    lblEmpresa = Rotulo(tabDetalhes, "lblEmpresa");
    connect(field(QStringLiteral("CodFilial"))->comboBox(), &QComboBox::currentIndexChanged, this,
            [this] { mostraEmpresa(); });

    // The bank bill's own fields: never stored.
    edtDocumento = new QLineEdit(tabDetalhes);
    edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
    // The bank bill's document shows about 20 characters at any font.
    DimensionaCaixaTexto(edtDocumento);
    ForcaMaiusculas(edtDocumento);
    chkContraApresentacao = new QCheckBox(QStringLiteral("Pgto. Contra Apresentação"), tabDetalhes);
    chkContraApresentacao->setObjectName(QStringLiteral("chkContraApresentacao"));
    btnImprimirBoleto = new QPushButton(QStringLiteral("Imprimir Boleto"), tabDetalhes);
    btnImprimirBoleto->setObjectName(QStringLiteral("btnImprimirBoleto"));
    // In a dialog Qt may let Enter press an auto-default button; switched off, Enter in a field
    // does not start a print.
    btnImprimirBoleto->setAutoDefault(false);
    linha(QStringLiteral("Documento:"), edtDocumento, {chkContraApresentacao, btnImprimirBoleto});
    detailsForm()->addRow(lblEmpresa);
    connect(btnImprimirBoleto, &QPushButton::clicked, this, [this] { btnImprimirBoletoClick(); });

    tabDetalhes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabDetalhes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { menuDetalhes(p); });

    // The list shows the open stand-alone titles with their customer.
    list()->setTable(QStringLiteral("vw_receberavulso"), QStringLiteral("codrec"));
    list()->addColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"));
    list()->addColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"));
    list()->addColumn(QStringLiteral("numped"), QStringLiteral("Nº OS"));
    list()->addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    list()->addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    list()->addColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    list()->addColumn(QStringLiteral("historico"), QStringLiteral("Histórico"));
    list()->addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"),
                            QStringLiteral("Digite o nome do cliente desejado:"));
    list()->addSearchColumn(QStringLiteral("historico"), QStringLiteral("Histórico"),
                            QStringLiteral("Digite o histórico desejado:"));
    // Kept as a member because popup() returns at once and the menu must outlive the call. The
    // grid reports the click in viewport coordinates, so the position is mapped through the
    // viewport and not through the grid itself.
    PopupMenu1 = new QMenu(DBGrid1);
    EmitirRecibo1 = PopupMenu1->addAction(QStringLiteral("Emitir Recibo"));
    EmitirRecibo1->setObjectName(QStringLiteral("EmitirRecibo1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(EmitirRecibo1, &QAction::triggered, this, [this] { EmitirRecibo1Click(); });

    setDeleteWhileEditing(true);
    setDeleteQuestion(QStringLiteral("Deseja realmente excluir este lançamento?"));
    // A change writes the whole title back: not over one another workstation changed.
    setConfereLidoNaTela(LidoNaTela::Tabela::Receber, QStringLiteral("lançamento"));
    // Needs the moeda binding, so it runs after the fields are built. The branch then starts at 1,
    // the same company empresa() falls back to.
    ofereceMoedas();
    field(QStringLiteral("CodFilial"))->setValue(1);
    PageControl1->setCurrentWidget(tabDetalhes);
    // Set last: stateChanged touches the bill button and edtDocumento, which must exist by then.
    setState(State::Browse);
}

// Reads the parameters afresh on each call, so a changed setting takes effect without reopening
// the form. The session's company comes first; if none is set or it has no row, the row with the
// lowest codempresa serves. With no row at all, the defaults of Parametros are returned.
TfrmLancamentoAvulsoContasReceber::Parametros TfrmLancamentoAvulsoContasReceber::parametros() const
{
    const QString campos = QStringLiteral("SELECT contavendamerc, moedadinheiro FROM cadparametos ");
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(campos + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa});
    if (!r)
        r = Db::first(campos + QStringLiteral("ORDER BY codempresa LIMIT 1"));
    Parametros p;
    if (r) {
        p.contavendamerc = r->value(0);
        p.moedadinheiro = r->value(1).toInt();
    }
    return p;
}

// Every kind but own cheque and borderô, read again each time, keeping the
// kind shown.
void TfrmLancamentoAvulsoContasReceber::ofereceMoedas()
{
    FieldBinding *f = field(QStringLiteral("moeda"));
    QComboBox *c = f->comboBox();
    // Taken before clear(), which would lose it. The blocker lasts to the end of the method and
    // keeps the combo from announcing each step of the refill as a change by the user.
    const QVariant atual = f->value();
    const QSignalBlocker bloqueio(c);
    c->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral(
             "SELECT codmoeda, moeda FROM cadmoeda WHERE tipo NOT IN ('CP', 'BD') ORDER BY moeda")))
        c->addItem(r.value(1).toString(), r.value(0));
    // findData gives -1 when the kind is no longer offered, so the combo then shows nothing
    // instead of falling on the first kind of the list.
    c->setCurrentIndex(atual.isValid() ? c->findData(atual) : -1);
}

// Gives the type behind a payment kind, such as "CH" or "DS", which the callers compare. A null
// code yields an empty text without a query and so matches neither.
QString TfrmLancamentoAvulsoContasReceber::tipoMoeda(const QVariant &codmoeda) const
{
    if (!codmoeda.isValid() || codmoeda.isNull())
        return {};
    return Db::scalar(QStringLiteral("SELECT tipo FROM cadmoeda WHERE codmoeda = ?"), {codmoeda}).toString();
}

// The company comes from the branch field, then from company 1. If neither exists the record is
// empty, and its values read as empty texts, so callers need no check of their own.
QSqlRecord TfrmLancamentoAvulsoContasReceber::empresa() const
{
    const QVariant cod = field(QStringLiteral("CodFilial"))->value();
    std::optional<QSqlRecord> r;
    if (cod.isValid() && !cod.isNull())
        r = Db::first(QStringLiteral("SELECT * FROM cadempresa WHERE codempresa = ?"), {cod});
    if (!r)
        r = Db::first(QStringLiteral("SELECT * FROM cadempresa WHERE codempresa = 1"));
    return r ? *r : QSqlRecord();
}

void TfrmLancamentoAvulsoContasReceber::mostraEmpresa()
{
    lblEmpresa->setText(empresa().value(QStringLiteral("fantasia")).toString());
}

// Works from the text in edtCodCli, not from the stored record, so it follows what is typed. Text
// that is not a whole number, such as "" or "12a", returns false without a query; " 42 " is
// trimmed and looks up customer 42. The result tells the callers whether the customer exists.
bool TfrmLancamentoAvulsoContasReceber::mostraCliente()
{
    for (QLabel *l : {lblCliente, lblEndereco, lblBairro, lblCidade, lblUF, lblCNPJ, lblCPF})
        l->clear();
    // Cleared along with the labels before any early return, so that a failed lookup cannot leave
    // the previous customer's data for the bill.
    m_cliente = QSqlRecord();
    bool ok = false;
    const qint64 cod = edtCodCli->text().trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    const auto r = Db::first(QStringLiteral("SELECT codcli, cliente, endereco, bairro, cidade, uf, cep, cpf, cnpj"
                                            " FROM cadcliente WHERE codcli = ?"),
                             {cod});
    if (!r)
        return false;
    m_cliente = *r;
    lblCliente->setText(r->value(QStringLiteral("cliente")).toString());
    lblEndereco->setText(r->value(QStringLiteral("endereco")).toString());
    lblBairro->setText(r->value(QStringLiteral("bairro")).toString());
    lblCidade->setText(r->value(QStringLiteral("cidade")).toString());
    lblUF->setText(r->value(QStringLiteral("uf")).toString());
    lblCNPJ->setText(r->value(QStringLiteral("cnpj")).toString());
    lblCPF->setText(r->value(QStringLiteral("cpf")).toString());
    return true;
}

// Same scheme as mostraCliente, but no record is kept. Only edtCodContaExit uses the result, to
// decide whether to offer the list; beforeSave does not require a known account.
bool TfrmLancamentoAvulsoContasReceber::mostraConta()
{
    lblConta->clear();
    bool ok = false;
    const qint64 cod = edtCodConta->text().trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    const auto r = Db::first(QStringLiteral("SELECT descricao FROM cadcontagerencial WHERE codconta = ?"), {cod});
    if (!r)
        return false;
    lblConta->setText(r->value(0).toString());
    return true;
}

// Climbs the parent chain to the main window and borrows its catalogue actions, so the registers
// open exactly as they do from there. Without a main window above, or without a catalogue, no menu
// appears.
void TfrmLancamentoAvulsoContasReceber::menuDetalhes(const QPoint &pos)
{
    TfrmPincipal *principal = nullptr;
    for (QWidget *w = parentWidget(); w && !principal; w = w->parentWidget())
        principal = qobject_cast<TfrmPincipal *>(w);
    if (!principal || !principal->catalogo())
        return;
    QMenu menu(this);
    for (const char *nome : {"CadCliente", "CadContaGerencial"})
        if (QAction *a = principal->catalogo()->action(QLatin1String(nome)))
            menu.addAction(a);
    // exec() blocks until the menu closes, which is why this one can live on the stack. The
    // actions belong to the catalogue and survive it.
    if (!menu.isEmpty())
        menu.exec(tabDetalhes->mapToGlobal(pos));
}

// Prepares a new title. Values with a widget go through field(), those the form does not show go
// through setColumnValue. The lookups run last, since they read the codes already placed in the
// edits.
void TfrmLancamentoAvulsoContasReceber::newDefaults()
{
    ofereceMoedas();
    const Parametros p = parametros();
    const QDate hoje = Clock::today();
    field(QStringLiteral("dtfaturamento"))->setValue(hoje);
    field(QStringLiteral("nomeusur"))->setValue(Session::NomeUsuario);
    field(QStringLiteral("codconta"))->setValue(p.contavendamerc);
    const QString n4 = Db::scalar(QStringLiteral("SELECT CodContaN4 FROM cadcontagerencial WHERE codconta = ?"),
                                  {p.contavendamerc})
                           .toString();
    // The sales account's code is copied when ContaCaracteres gives more than 5: a result of 5
    // leaves the field alone, 6 fills it. A choice from the search list in edtCodContaExit copies
    // any code that is not empty.
    if (ContaCaracteres(n4) > 5)
        field(QStringLiteral("CodContaN4"))->setValue(n4);
    field(QStringLiteral("numcheque"))->setValue(QStringLiteral("0"));
    field(QStringLiteral("numbanco"))->setValue(QStringLiteral("0"));
    field(QStringLiteral("FormaPag"))->setValue(QStringLiteral("P"));
    field(QStringLiteral("CodFilial"))->setValue(1);
    // From here on the columns have no field on the form, so a new row gets them from nowhere else
    // in this class. codcaixa and codbanco both take the session's till.
    setColumnValue(QStringLiteral("parcela"), QStringLiteral("1"));
    setColumnValue(QStringLiteral("codusur"), Session::CodUsuario.toInt());
    setColumnValue(QStringLiteral("codcaixa"), Session::CodCaixa.toInt());
    setColumnValue(QStringLiteral("codbanco"), Session::CodCaixa.toInt());
    setColumnValue(QStringLiteral("acertado"), QStringLiteral("S"));
    setColumnValue(QStringLiteral("numped"), 0);
    setColumnValue(QStringLiteral("avulso"), QStringLiteral("S"));
    // Already closed: the till closing does not take it.
    setColumnValue(QStringLiteral("cxencerrado"), hoje);
    setColumnValue(QStringLiteral("CodVendedor"), 0);
    mostraCliente();
    mostraConta();
    edtDocumento->clear();
    chkContraApresentacao->setChecked(false);
    // A title not yet saved has no bill: the flag rises in afterSave, or in afterLocate for a
    // stored one.
    m_boletoLiberado = false;
}

// First the checks, each stopping at its first failure with a message, then the derived columns,
// so nothing is derived for a refused title. The cash test at the end also runs on edits, so
// changing an open title to the cash kind settles it today.
bool TfrmLancamentoAvulsoContasReceber::beforeSave()
{
    const QVariant moeda = field(QStringLiteral("moeda"))->value();
    // A code of 0 counts as no payment kind, just like a null.
    if (!moeda.isValid() || moeda.isNull() || moeda.toInt() == 0) {
        Dialogs::warning(QStringLiteral("Não foi informada a forma de pagamento."));
        return false;
    }
    // A title of no amount or of nobody is no receivable.
    if (field(QStringLiteral("vlliq"))->value().toDouble() <= 0) {
        Dialogs::warning(QStringLiteral("Informe o valor do lançamento."));
        field(QStringLiteral("vlliq"))->widget()->setFocus();
        return false;
    }
    // Looks the customer up again instead of trusting the label, because the code may have changed
    // since the last exit. On success it also refreshes m_cliente.
    if (!mostraCliente()) {
        Dialogs::warning(QStringLiteral("Não foi encontrado esse cliente em nossos registros."));
        edtCodCli->setFocus();
        return false;
    }
    const bool novo = state() == State::New;
    // Applies to new titles only, as afterSave writes the employee code into portador for those.
    // User "1" is exempt; for the others "0" means no employee is linked.
    if (novo && Session::CodUsuario != QStringLiteral("1") && Session::CodFuncionario == QStringLiteral("0")) {
        Dialogs::warning(QStringLiteral("No cadastro deste usuário falta colocar o código do funcionário. Vá ao"
                                        " cadastro dele e selecione um fincionário para ele para depois continuar"
                                        " com a operação"));
        return false;
    }
    const QSqlRecord &atual = currentRecord();
    // Keeps the first payment kind: a title saved with kind 3 and later changed to 5 still holds 3
    // in moedaorig. An edit fills it only where the stored value is empty.
    if (novo || atual.value(QStringLiteral("moedaorig")).toString().isEmpty())
        setColumnValue(QStringLiteral("moedaorig"), moeda.toString());
    const QVariant venc = field(QStringLiteral("dtvencimento"))->value();
    // A cheque with a due date gets its status once, and later edits leave a filled one alone.
    // With today as the 10th, a cheque due on the 10th or before gets "CA", one due on the 11th
    // gets "CP". This "CP" is a StatusCH value, not the kind type that ofereceMoedas leaves out.
    if ((novo || atual.value(QStringLiteral("StatusCH")).toString().isEmpty()) && tipoMoeda(moeda) == QStringLiteral("CH")
        && venc.isValid() && !venc.isNull())
        setColumnValue(QStringLiteral("StatusCH"),
                       venc.toDate() <= Clock::today() ? QStringLiteral("CA") : QStringLiteral("CP"));
    // A cash entry is born settled.
    if (moeda.toInt() == parametros().moedadinheiro)
        setColumnValue(QStringLiteral("dtquitacao"), Clock::today());
    return true;
}

// Last look at the stored row before an edit is written. Cash titles are stored with dtquitacao
// filled, so they too are refused here on a later edit. The FOR UPDATE lock lasts until the
// transaction ends, so this check and the write have to share one.
bool TfrmLancamentoAvulsoContasReceber::beforeWrite()
{
    // A new title has no stored row yet to lock or compare.
    if (state() != State::Edit)
        return true;
    // The till of another workstation may have received the title while it
    // was open here: a settled title is not written over.
    const auto r = Db::first(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ? FOR UPDATE"),
                             {currentKey()});
    // No row means the title was deleted meanwhile, a filled date means it was settled; one
    // message covers both.
    if (!r || !r->value(0).isNull()) {
        Dialogs::warning(QStringLiteral("Este lançamento já foi quitado ou excluído em outra estação. Nada foi"
                                        " alterado."));
        return false;
    }
    return true;
}

// Logs the insertion of a new title in portador and releases its bill. It relies on the state
// still being New and on currentKey() already giving the codrec of the row just inserted.
void TfrmLancamentoAvulsoContasReceber::afterSave()
{
    if (state() != State::New)
        return;
    // The clock is read once, so the date and time columns and the text in Historico cannot
    // disagree, even around midnight.
    const QDateTime agora = Clock::now();
    Db::exec(QStringLiteral("INSERT INTO portador (DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario, CodRec)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {agora.date(), agora.time(), Session::CodFuncionario.toInt(),
              QStringLiteral(" Inserção de Contas a Receber Avulsa dia ")
                  + agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ")
                  + agora.time().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" por ")
                  + Session::NomeUsuario,
              Session::CodUsuario.toInt(), Session::NomeUsuario, currentKey()});
    // Edits need no such step: afterLocate had already raised the flag when the title was loaded.
    m_boletoLiberado = true;
}

// Asks the database, not the record on screen, because the title may have been settled after it
// was loaded. A row that no longer exists passes.
bool TfrmLancamentoAvulsoContasReceber::beforeDelete()
{
    const auto r = Db::first(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {currentKey()});
    if (r && !r->value(0).isNull()) {
        Dialogs::warning(QStringLiteral("Este lançamento já foi quitado e não pode ser excluído."));
        return false;
    }
    return true;
}

// Completes a loaded title with what the bindings do not cover: the current list of kinds and the
// labels behind the customer, account and branch codes.
void TfrmLancamentoAvulsoContasReceber::afterLocate()
{
    ofereceMoedas();
    // Taken from the record because ofereceMoedas keeps only what the combo was showing. A kind
    // missing from the old list could not be shown there, yet may exist in the refilled one.
    field(QStringLiteral("moeda"))->setValue(currentRecord().value(QStringLiteral("moeda")));
    mostraCliente();
    mostraConta();
    mostraEmpresa();
    m_boletoLiberado = true;
}

// Sets the bill button again on each change of state. Raising m_boletoLiberado does not touch the
// button by itself, so the flag has to be set before the state changes.
void TfrmLancamentoAvulsoContasReceber::stateChanged()
{
    if (state() != State::Browse)
        ofereceMoedas();
    btnImprimirBoleto->setEnabled(m_boletoLiberado && hasCurrentRow());
    // Stays open in every state, Browse included, since the document is typed for the bill and
    // belongs to no stored column.
    edtDocumento->setEnabled(true);
}

// Does nothing in Browse, where there is no entry to complete. A blank code becomes 0 and goes
// through the same lookup, so leaving the field empty normally leads to the offer of the list.
void TfrmLancamentoAvulsoContasReceber::edtCodCliExit()
{
    if (state() == State::Browse)
        return;
    if (edtCodCli->text().trimmed().isEmpty())
        edtCodCli->setText(QStringLiteral("0"));
    if (mostraCliente())
        return;
    if (!Dialogs::question(QStringLiteral("Não foi encontrado esse cliente em nossos registros. Deseja procurar em"
                                          " uma lista agora?")))
        return;
    auto *tela = new TfrmProcClienteAvulso(this);
    frmProcClienteAvulso = tela;
    // Runs when a customer is chosen. Calling the handler again fills the labels by the same path
    // as a typed code, and would ask again if the chosen code were not found.
    tela->setCallback([this](const QVariant &codigo) {
        edtCodCli->setText(codigo.toString());
        edtCodCliExit();
    });
    tela->exec();
    // The member is a guarded pointer: if the dialog has already been destroyed it is null, and
    // the delete does nothing.
    delete frmProcClienteAvulso.data();
}

// As for the customer, with one addition: choosing from the list also brings the account's
// CodContaN4. A code typed by hand and found leaves CodContaN4 as it was.
void TfrmLancamentoAvulsoContasReceber::edtCodContaExit()
{
    if (state() == State::Browse)
        return;
    if (edtCodConta->text().trimmed().isEmpty())
        edtCodConta->setText(QStringLiteral("0"));
    if (mostraConta())
        return;
    if (!Dialogs::question(QStringLiteral("Não foi encontrada a conta gerencial desejada. Deseja procurar em uma"
                                          " lista?")))
        return;
    auto *tela = new TfrmProcContaGerencial(this);
    frmProcContaGerencial = tela;
    tela->setCallback([this](const QVariant &codigo) {
        edtCodConta->setText(codigo.toString());
        const QString n4 =
            Db::scalar(QStringLiteral("SELECT CodContaN4 FROM cadcontagerencial WHERE codconta = ?"), {codigo})
                .toString();
        if (!n4.isEmpty())
            field(QStringLiteral("CodContaN4"))->setValue(n4);
        // Calls the lookup directly and not this handler again, so a choice never raises the
        // question a second time.
        mostraConta();
    });
    tela->exec();
    delete frmProcContaGerencial.data();
}

void TfrmLancamentoAvulsoContasReceber::edtComandaExit()
{
    // The column is an integer, so a blank is turned into 0 as in the code fields, but without any
    // lookup.
    if (state() != State::Browse && edtComanda->text().trimmed().isEmpty())
        edtComanda->setText(QStringLiteral("0"));
}

// Warns without refusing: a past due date can still be saved. A title due today passes in silence,
// one due yesterday brings the message.
void TfrmLancamentoAvulsoContasReceber::edtVencimentoExit()
{
    if (state() == State::Browse)
        return;
    FieldBinding *f = field(QStringLiteral("dtvencimento"));
    if (!f->problem().isEmpty())
        return;   // the save names the field
    const QVariant v = f->value();
    if (v.isValid() && !v.isNull() && v.toDate() < Clock::today())
        Dialogs::warning(QStringLiteral("Esse vencimento está menor que a data atual."));
}

// Prints a bill for kinds of type "DS" and returns without a word for the others, although the
// button may be enabled for them. The values come from the fields on screen, together with the
// unstored document and check box.
void TfrmLancamentoAvulsoContasReceber::btnImprimirBoletoClick()
{
    if (tipoMoeda(field(QStringLiteral("moeda"))->value()) != QStringLiteral("DS"))
        return;
    if (!Dialogs::question(QStringLiteral("Deseja imprimir o boleto agora?"), QStringLiteral("Pergunta")))
        return;
    // Reads the customer again so that the bill carries the registered address as it is now. If
    // the code is not found, m_cliente is empty and those parts of the bill stay blank.
    mostraCliente();
    ImpressaoAvulso::DadosBoleto d;
    d.contraApresentacao = chkContraApresentacao->isChecked();
    d.vencimento = field(QStringLiteral("dtvencimento"))->value().toDate();
    d.emissao = field(QStringLiteral("dtfaturamento"))->value().toDate();
    d.documento = edtDocumento->text();
    d.valor = field(QStringLiteral("vlliq"))->value().toDouble();
    d.cliente = m_cliente.value(QStringLiteral("cliente")).toString();
    d.cpf = m_cliente.value(QStringLiteral("cpf")).toString();
    d.cnpj = m_cliente.value(QStringLiteral("cnpj")).toString();
    d.endereco = m_cliente.value(QStringLiteral("endereco")).toString();
    d.bairro = m_cliente.value(QStringLiteral("bairro")).toString();
    d.cidade = m_cliente.value(QStringLiteral("cidade")).toString();
    d.uf = m_cliente.value(QStringLiteral("uf")).toString();
    d.cep = m_cliente.value(QStringLiteral("cep")).toString();
    TextPrinter tp;
    ImpressaoAvulso::MontaBoleto(tp, d);
}

// Works on the row selected in the list, which need not be the title open in the details tab, and
// reads its amount from the table. The inner join means a title whose customer does not exist
// yields no receipt.
void TfrmLancamentoAvulsoContasReceber::EmitirRecibo1Click()
{
    const QVariant codrec = list()->currentKey();
    if (!codrec.isValid())
        return;
    const auto r = Db::first(QStringLiteral("SELECT cadcliente.cliente, contasreceber.vlliq FROM contasreceber"
                                            " JOIN cadcliente ON cadcliente.codcli = contasreceber.codcli"
                                            " WHERE contasreceber.codrec = ?"),
                             {codrec});
    if (!r)
        return;
    // The issuer is the company chosen in the branch field, with the same fallback as elsewhere;
    // it is not read from the selected title.
    const QSqlRecord e = empresa();
    ImpressaoAvulso::DadosRecibo d;
    d.cliente = r->value(0).toString();
    d.valor = r->value(1).toDouble();
    // The receipt bears the day it is issued, not the date of the title.
    d.data = Clock::today();
    d.razaoSocial = e.value(QStringLiteral("razaosocial")).toString();
    d.cnpj = e.value(QStringLiteral("cnpj")).toString();
    TextPrinter tp;
    ImpressaoAvulso::MontaRecibo(tp, d);
}
