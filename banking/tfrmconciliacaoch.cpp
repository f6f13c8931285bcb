/*
 * Two windows settle a cheque or hand it back to a customer, and two search dialogs serve the
 * second one. Both windows follow the same path: they keep the cheque's value and customer as
 * read, ask for confirmation, pass that reading to MoveCheque and show its refusals or database
 * errors as messages. Conciliation takes the reading from its own list. The return needs a
 * customer first, then a cheque picked from that customer's lines, and only then can it be
 * processed.
 */
#include "tfrmconciliacaoch.h"

#include "cheques.h"
#include "recusa.h"

#include "platform/leituranumeros.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/grupoopcoes.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

// Builds the list, puts its search box beside the type filter and loads the open cheques. Concilia
// later reads vlliq and codcli back from the rows by the names declared here.
TfrmConciliacaoCH::TfrmConciliacaoCH(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConciliacaoCH"));
    setWindowTitle(QStringLiteral("Conciliação de Cheques"));
    lista = new SearchList(Panel2);
    lista->setTable(QStringLiteral("vw_chequescliente"), QStringLiteral("codrec"));
    lista->addColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"));
    lista->addColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"));
    lista->addColumn(QStringLiteral("numped"), QStringLiteral("Nº OS"));
    lista->addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    lista->addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    lista->addColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    lista->addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"),
                           QStringLiteral("Digite o nome do cliente desejado:"));
    edtPesquisa = lista->edtPesquisa;
    DBGrid1 = lista->DBGrid1;
    rgTipo = new GrupoOpcoes("rgTipo", QStringLiteral("Tipo CH:"),
                             {QStringLiteral("Avulso"), QStringLiteral("Não Avulso"), QStringLiteral("Todos")}, 3, Panel1);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QGridLayout(Panel1);
    top->addWidget(lista->lblPesquisa, 0, 0);
    top->addWidget(edtPesquisa, 1, 0);
    top->addWidget(rgTipo, 0, 1, 2, 1);
    top->addWidget(btnSair, 0, 2);
    // lista was created on Panel2, but its search label and box are laid out in Panel1 and so have
    // to belong to it.
    lista->lblPesquisa->setParent(Panel1);
    edtPesquisa->setParent(Panel1);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(lista->lblQuantidade);

    connect(rgTipo, &GrupoOpcoes::clicked, this, [this] { pesquisa(); });
    // The key handed over is codrec, declared as the list's key in setTable.
    connect(lista, &SearchList::activated, this, [this](const QVariant &k) { Concilia(k.toLongLong()); });
    connect(lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    rgTipo->setItemIndex(2);
    pesquisa();
}

// Lists cheques not yet settled, narrowed by the chosen type. The condition and its values grow
// together, one value for each placeholder.
void TfrmConciliacaoCH::pesquisa()
{
    QString cond = QStringLiteral("tipomoeda = 'CH' AND dtquitacao IS NULL");
    QVariantList v;
    if (rgTipo->itemIndex() == 0 || rgTipo->itemIndex() == 1) {
        cond += QStringLiteral(" AND avulso = ?");
        v << (rgTipo->itemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N"));
    }
    lista->setFilter(cond, v);
    lista->refresh();
}

// Settles one cheque through MoveCheque, handing over what the user had on screen along with the
// key.
void TfrmConciliacaoCH::Concilia(qint64 codrec)
{
    // The cheque as the list shows it: conciliated only at that value and
    // for that customer.
    ChequeMovido cheque{codrec};
    // The row is read before the question is asked, so the values passed on are those the user was
    // looking at when answering. If the key is not in the list, cheque carries only codrec.
    for (int i = 0; i < lista->rowCount(); ++i)
        if (lista->keyAt(i).toLongLong() == codrec) {
            cheque.lido = LidoNaTela::Valor{codrec, Centavos(lista->valueAt(i, QStringLiteral("vlliq")).toDouble()),
                                            lista->valueAt(i, QStringLiteral("codcli")).toLongLong()};
            // codrec is the list's key, so the first match is enough.
            break;
        }
    if (!Dialogs::question(QStringLiteral("Conciliar este cheque?"), QStringLiteral("Atenção")))
        return;
    try {
        MoveCheque(cheque, MovimentoCheque::Conciliacao);
    } catch (const RecusaCheque &r) {
        // Handlers are tried in order, and this one stands before the general Recusa because its
        // message gets the note that nothing was recorded.
        Dialogs::warning(r.mensagem() + QStringLiteral(" Nada foi gravado."), QStringLiteral("Atenção"));
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    // Reached after a refusal or an error too, since the cheque may no longer be as the list
    // showed it. Only answering no leaves the list as it was.
    lista->refresh();
}

// ---------------------------------------------------------------------------

TfrmDevolucaoChequeCliente::TfrmDevolucaoChequeCliente(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDevolucaoChequeCliente"));
    setWindowTitle(QStringLiteral("Devolucao de Cheques a Cliente"));
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnProcessar = CriaBotao(Panel1, "btnProcessar", QStringLiteral("Processar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    // Stays off until EscolheCheque accepts a cheque; limpaCheque turns it off again.
    btnProcessar->setEnabled(false);
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnPesquisar, btnProcessar, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    edtCodigo = new QLineEdit(QStringLiteral("0"), Panel2);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    // Eighteen digits always fit in the qint64 the code is read into, whose largest value has
    // nineteen.
    edtCodigo->setMaxLength(18);
    DeclaraCampoNumero(edtCodigo, RegraNumero::inteiro(), QStringLiteral("Código"));
    lblCliente = Rotulo(Panel2, "lblCliente");
    lblEndereco = Rotulo(Panel2, "lblEndereco");
    lblCidade = Rotulo(Panel2, "lblCidade");
    edtHistorico = new QLineEdit(Panel2);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    edtHistorico->setMaxLength(150);
    ForcaMaiusculas(edtHistorico);
    lblNumCheque = Rotulo(Panel2, "lblNumCheque");
    lblVencimento = Rotulo(Panel2, "lblVencimento");
    lblValor = Rotulo(Panel2, "lblValor");
    auto *f = new QFormLayout(Panel2);
    f->addRow(QStringLiteral("Código"), edtCodigo);
    f->addRow(QStringLiteral("Cliente:"), lblCliente);
    f->addRow(QStringLiteral("Endereço:"), lblEndereco);
    f->addRow(QStringLiteral("Cidade:"), lblCidade);
    f->addRow(QStringLiteral("Histórico:"), edtHistorico);
    f->addRow(new QLabel(QStringLiteral("Dados do Cheque"), Panel2));
    f->addRow(QStringLiteral("Número Cheque:"), lblNumCheque);
    f->addRow(QStringLiteral("Vencimento:"), lblVencimento);
    f->addRow(QStringLiteral("Valor:"), lblValor);

    // Leaving the box looks the customer up, so a typed code fills the labels without a button.
    AoSairDoCampo(edtCodigo, [this](QWidget *) { edtCodigoExit(); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] { btnProcessarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
}

// Fills the customer labels from the code in the box and tells whether that customer exists. When
// it does not, the labels are emptied, so they never keep the name of an earlier code.
bool TfrmDevolucaoChequeCliente::mostraCliente()
{
    bool ok = false;
    // Text that is not a number skips the query and counts as a customer not found.
    const qint64 cod = edtCodigo->text().trimmed().toLongLong(&ok);
    const auto c = ok ? Db::first(QStringLiteral("SELECT cliente, endereco, numero, cidade, uf FROM cadcliente"
                                                 " WHERE codcli = ?"),
                                  {cod})
                      : std::optional<QSqlRecord>();
    lblCliente->setText(c ? c->value(0).toString() : QString());
    // Trimming drops the joining space when one part is empty: "RUA A" and "10" give "RUA A 10",
    // and "RUA A" with no number stays "RUA A".
    lblEndereco->setText(c ? (c->value(1).toString() + QLatin1Char(' ') + c->value(2).toString()).trimmed() : QString());
    lblCidade->setText(c ? (c->value(3).toString() + QLatin1Char(' ') + c->value(4).toString()).trimmed() : QString());
    return c.has_value();
}

// Checks the code when the box is left and opens the customer picker if it is not registered.
void TfrmDevolucaoChequeCliente::edtCodigoExit()
{
    // The picker opened below takes the focus and can bring the exit event back while this call is
    // still running. The flag keeps a second picker from opening, and the guard restores it on
    // every way out.
    if (m_procurando)
        return;
    QScopedValueRollback<bool> guarda(m_procurando, true);
    // A blank box becomes 0, which is then looked up like any other code and leads to the picker
    // when no customer has it.
    if (edtCodigo->text().trimmed().isEmpty())
        edtCodigo->setText(QStringLiteral("0"));
    if (mostraCliente())
        return;
    TfrmProcCli4 p(this);
    // Setting the text does not fill the labels, so the callback looks the chosen customer up
    // itself. If the picker is closed without a choice, the box keeps its code and the labels stay
    // empty.
    p.setCallback([this](const QVariant &c) {
        edtCodigo->setText(c.toString());
        mostraCliente();
    });
    p.exec();
}

void TfrmDevolucaoChequeCliente::btnPesquisarClick()
{
    // The search lists the chosen customer's cheques: a customer first.
    bool ok = false;
    const qint64 codcli = edtCodigo->text().trimmed().toLongLong(&ok);
    // The customer is looked up again here instead of relying on the labels, which also brings
    // them up to date with the code that the cheque search is about to use.
    if (!ok || !mostraCliente()) {
        Dialogs::warning(QStringLiteral("Informe primeiro o cliente que receberá o cheque."), QStringLiteral("Atenção"));
        edtCodigo->setFocus();
        return;
    }
    TfrmPesquisaCheque p(codcli, this);
    // The callback only selects the cheque; nothing is moved until btnProcessarClick.
    p.setCallback([this](const QVariant &c) { EscolheCheque(c.toLongLong()); });
    p.exec();
}

// Reads the line again by its key and keeps it as the cheque to be processed. A false result
// leaves the earlier choice, its labels and the button as they were.
bool TfrmDevolucaoChequeCliente::EscolheCheque(qint64 codrec)
{
    const auto r = Db::first(QStringLiteral("SELECT numcheque, dtvencimento, vlliq, StatusCH, codcli FROM contasreceber"
                                            " WHERE codrec = ?"),
                             {codrec});
    if (!r)
        return false;
    // The search also lists cheques already handed back, which carry this state, so they are
    // turned away here. The state is trimmed for the comparison.
    if (r->value(3).toString().trimmed() == QLatin1String("CDC")) {
        Dialogs::warning(QStringLiteral("Este cheque foi devolvido para o cliente."), QStringLiteral("Atenção"));
        return false;
    }
    // m_cheque marks that there is a choice, and m_lido holds what was read. Starting from a fresh
    // ChequeMovido drops whatever the previous choice had left in it.
    m_cheque = codrec;
    m_lido = ChequeMovido{codrec};
    // The value is kept in centavos, and the customer is the one on the cheque's own line, not the
    // code in the box.
    m_lido.lido = LidoNaTela::Valor{codrec, Centavos(r->value(2).toDouble()), r->value(4).toLongLong()};
    // Concilia does not pass a state; here it goes along, exactly as read.
    m_lido.estadoLido = r->value(3).toString();
    lblNumCheque->setText(r->value(0).toString());
    lblVencimento->setText(r->value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblValor->setText(FormatFloat(QStringLiteral("##,##0.00"), r->value(2).toDouble()));
    btnProcessar->setEnabled(true);
    return true;
}

// Forgets the chosen cheque but keeps the customer and the history. m_lido may keep its old
// content, because btnProcessarClick does nothing without m_cheque and EscolheCheque fills it
// anew.
void TfrmDevolucaoChequeCliente::limpaCheque()
{
    m_cheque.reset();
    lblNumCheque->clear();
    lblVencimento->clear();
    lblValor->clear();
    btnProcessar->setEnabled(false);
}

// Hands the chosen cheque to the customer in the box, after a confirmation and a history of at
// least five characters.
void TfrmDevolucaoChequeCliente::btnProcessarClick()
{
    if (!m_cheque)
        return;
    if (!Dialogs::question(QStringLiteral("Deseja mudar o portador?"), QStringLiteral("Pergunta")))
        return;
    // Trimmed before counting, so spaces around the text do not help it reach five: " ABC " counts
    // as three and is refused.
    const QString historico = edtHistorico->text().trimmed();
    if (ContaCaracteres(historico) < 5) {
        Dialogs::warning(QStringLiteral("Por favor, digite um histórico válido"), QStringLiteral("Atenção"));
        return;
    }
    DadosMovimento d;
    d.codcli = edtCodigo->text().trimmed().toInt();
    d.nomeCliente = lblCliente->text();
    d.historico = historico;
    try {
        MoveCheque(m_lido, MovimentoCheque::DevolucaoCliente, d);
    } catch (const RecusaCheque &r) {
        // Each failure returns before limpaCheque, so the cheque stays chosen and the user can
        // correct the data and try again.
        Dialogs::warning(r.mensagem() + QStringLiteral(" Nada foi gravado."), QStringLiteral("Atenção"));
        return;
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return;
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    // Cleared before the message, so the same cheque cannot be processed twice without being
    // chosen again.
    limpaCheque();
    Dialogs::information(QStringLiteral("Processo concluído com sucesso."), QStringLiteral("Atenção"));
}

// Searches the customers by name, trade name, CPF or CNPJ. The key is codcli, which edtCodigoExit
// writes into the code box.
TfrmProcCli4::TfrmProcCli4(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcCli4"));
    setWindowTitle(QStringLiteral("Procura Cliente"));
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"));
    addColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    addColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    addColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    addColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    addColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), QStringLiteral("Digite o nome do cliente desejado:"));
    addSearchColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), QStringLiteral("Digite o nome fantasia desejado:"));
    addSearchColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), QStringLiteral("Digite o CPF desejado:"));
    addSearchColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), QStringLiteral("Digite o CNPJ desejado:"));
}

// Lists the cheque lines of the customer given by the caller, with the line's codrec as the key
// passed to EscolheCheque. The filter is set last, since it reads both options and m_codcli.
TfrmPesquisaCheque::TfrmPesquisaCheque(qint64 codcli, QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaCheque"));
    setWindowTitle(QStringLiteral("Pesquisa Cheque"));
    setTable(QStringLiteral("vw_chequescliente"), QStringLiteral("codrec"));
    addColumn(QStringLiteral("codrec"), QStringLiteral("Lançamento"));
    addColumn(QStringLiteral("numped"), QStringLiteral("Pedido"));
    addColumn(QStringLiteral("parcela"), QStringLiteral("Parc."));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Cód.Cliente"));
    addColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    addColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    addColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    addColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    addColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"));
    addColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    addColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"));
    addColumn(QStringLiteral("nomemoedaorig"), QStringLiteral("Moeda"));
    addSearchColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addSearchColumn(QStringLiteral("codrec"), QStringLiteral("Lançamento"));
    addSearchColumn(QStringLiteral("numcheque"), QStringLiteral("Nº. Cheque"));
    addSearchColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    addSearchColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    addSearchColumn(QStringLiteral("ie"), QStringLiteral("IE"));
    addSearchColumn(QStringLiteral("numped"), QStringLiteral("Pedido"));
    list()->setUpperCase(true);

    chkSomenteCheques = new QCheckBox(QStringLiteral("Somente Cheques"), Panel2);
    chkSomenteCheques->setObjectName(QStringLiteral("chkSomenteCheques"));
    chkSomenteCheques->setChecked(true);
    rgTipo = new GrupoOpcoes("rgTipo", QStringLiteral("Tipo:"),
                             {QStringLiteral("Somente Abertos"), QStringLiteral("Somente Quitados"),
                              QStringLiteral("Todos")},
                             3, Panel2);
    rgTipo->setItemIndex(-1);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(chkSomenteCheques);
    opcoes->addWidget(rgTipo);
    opcoes->addStretch(1);
    // The options go above the list when the panel has a vertical box layout; with another kind of
    // layout the cast gives null and the insertion is skipped.
    if (auto *corpo = qobject_cast<QVBoxLayout *>(Panel2->layout()))
        corpo->insertLayout(0, opcoes);
    // Connected after the initial settings, so the filter follows the user's clicks and not the
    // construction.
    connect(chkSomenteCheques, &QCheckBox::clicked, this, [this] { filtra(); });
    connect(rgTipo, &GrupoOpcoes::clicked, this, [this] { filtra(); });
    m_codcli = codcli;
    // Only sets the filter, without refreshing the list from here.
    filtra(false);
}

// Rebuilds the whole filter from the options each time. With the box ticked and "Somente Abertos"
// chosen it reads codcli = ? AND tipomoedaorig = 'CH' AND dtquitacao IS NULL.
void TfrmPesquisaCheque::filtra(bool pesquisa)
{
    // A cheque is known by the kind its line was created with (one paid off
    // in cash since is still a cheque); cheques already handed back are
    // listed and refused when chosen.
    QString cond = QStringLiteral("codcli = ?");
    if (chkSomenteCheques->isChecked())
        cond += QStringLiteral(" AND tipomoedaorig = 'CH'");
    // Index 2 and no choice at all both fall through, listing open and settled lines together.
    if (rgTipo->itemIndex() == 0)
        cond += QStringLiteral(" AND dtquitacao IS NULL");
    else if (rgTipo->itemIndex() == 1)
        cond += QStringLiteral(" AND dtquitacao IS NOT NULL");
    // The customer is the only placeholder, since the options add fixed text. An option that
    // brings a value would have to extend this list in the same order.
    setFilter(cond, {m_codcli});
    if (pesquisa)
        list()->refresh();
}
