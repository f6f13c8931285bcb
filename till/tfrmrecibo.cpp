/*
 * Drives the form that creates, edits, settles and prints a loose service receipt. m_recibo holds
 * the number of the receipt on screen (0 for none), m_estado decides which fields and buttons are
 * open, and storage goes through the Recibo functions. A receipt already has its number before
 * anything is typed, and its lines are stored one by one as they are inserted, while the header
 * waits for Salvar or Quitar. m_lido keeps the header row as last read and m_totalItens the total
 * of the lines as last loaded; both go along when the receipt is settled, so whatever reloads the
 * screen must refresh them.
 */
#include "tfrmrecibo.h"

#include "shell/campos.h"

#include "campovalor.h"
#include "pickers_recebiveis.h"
#include "planocaixa.h"
#include "recibo.h"
#include "tfrmprocrecibo.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/fieldbinding.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

// Header fields as read from the screen by leCabecalho, before they are copied into a
// Recibo::Dados. It stands outside the unnamed namespace because a member function takes it as a
// parameter, so the type has to be the one the class declaration names.
struct DadosCabecalho
{
    int codcli = 0;
    QDate data;
    int nf = 0;
    // An amount taken off the total of the lines, not a percentage: lines of 200.00 with 15.00
    // here show 185.00.
    double desconto = 0;
};

namespace {

QLineEdit *edit(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// A whole number typed in a field; empty is 0.
bool leInteiro(const QLineEdit *e, const QString &campo, int &valor, qint64 maximo = 2147483647)
{
    // Read into 64 bits first and narrowed only after the range check. The default maximum is the
    // largest 32-bit int, so a caller that passes a higher one would break the cast below. On
    // refusal valor keeps what it had, and the callers return without adding a message.
    qint64 v = 0;
    if (!LeCampoInteiro(e, campo, v, 0, maximo))
        return false;
    valor = int(v);
    return true;
}

} // namespace

TfrmRecibo::TfrmRecibo(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRecibo"));
    setWindowTitle(QStringLiteral("Recibo Avulso de Serviço"));
    resize(900, 640);

    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnLocalizar = CriaBotao(Panel1, "btnLocalizar", QStringLiteral("Localizar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    lblRecibo = Rotulo(Panel1, "lblRecibo");
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnCancelar, btnSalvar, btnLocalizar, btnImprimir, btnSair})
        top->addWidget(b);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Recibo:"), Panel1));
    top->addWidget(lblRecibo);

    auto *corpo = new QVBoxLayout(Panel2);
    auto *form = new QFormLayout;
    EdtCodCli = edit(Panel2, "EdtCodCli");
    InstalaFiltroNumero(EdtCodCli);
    NomeiaCampoNumero(EdtCodCli, QStringLiteral("Cod. Cliente:"));
    lblCliente = new QLabel(Panel2);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblCidade = new QLabel(Panel2);
    lblCnpj = new QLabel(Panel2);
    lblFantasia = new QLabel(Panel2);
    auto *linhaCli = new QHBoxLayout;
    linhaCli->addWidget(EdtCodCli);
    linhaCli->addWidget(lblCliente, 1);
    form->addRow(QStringLiteral("Cod. Cliente:"), linhaCli);
    auto *linhaDados = new QHBoxLayout;
    linhaDados->addWidget(lblCidade);
    linhaDados->addWidget(lblCnpj);
    linhaDados->addWidget(lblFantasia, 1);
    form->addRow(QString(), linhaDados);
    EdtData = CriaEditData(Panel2, "EdtData");
    form->addRow(QStringLiteral("Data:"), EdtData);
    EdtNfServico = edit(Panel2, "EdtNfServico");
    InstalaFiltroNumero(EdtNfServico);
    NomeiaCampoNumero(EdtNfServico, QStringLiteral("NF Serviço:"));
    form->addRow(QStringLiteral("NF Serviço:"), EdtNfServico);
    EdtNfAdicional = edit(Panel2, "EdtNfAdicional");
    InstalaFiltroDecimal(EdtNfAdicional);
    NomeiaCampoNumero(EdtNfAdicional, QStringLiteral("Desconto Global:"));
    form->addRow(QStringLiteral("Desconto Global:"), EdtNfAdicional);
    corpo->addLayout(form);

    auto *item = new QGridLayout;
    edtServico = edit(Panel2, "edtServico");
    edtServico->setMaxLength(100);
    ForcaMaiusculas(edtServico);
    EdtUnidade = edit(Panel2, "EdtUnidade");
    EdtUnidade->setMaxLength(10);
    EdtQuantidade = edit(Panel2, "EdtQuantidade");
    InstalaFiltroNumero(EdtQuantidade);
    // No more than the receipt's line prints.
    DeclaraCampoNumero(EdtQuantidade, RegraNumero::inteiro(0, Recibo::kMaiorQuantidade), QStringLiteral("Quantidade:"));
    EdtPreco = edit(Panel2, "EdtPreco");
    InstalaFiltroDecimal(EdtPreco);
    EdtTotal = edit(Panel2, "EdtTotal");
    EdtTotal->setReadOnly(true);
    EdtTotal->setFocusPolicy(Qt::NoFocus);
    DeclaraCampoNumero(EdtTotal, RegraNumero::dinheiro());
    btnInserir = CriaBotao(Panel2, "btnInserir", QStringLiteral("Inserir"));
    // One list feeds both the layout and NomeiaCaixasNumero, so a caption cannot drift from its
    // box. Entry i takes grid column i, caption in row 0 and box in row 1; with five entries the
    // Inserir button lands in column 5.
    const QList<QPair<QString, QWidget *>> campos{{QStringLiteral("Descriçaõ do Serviço:"), edtServico},
                                                  {QStringLiteral("Unidade:"), EdtUnidade},
                                                  {QStringLiteral("Quantidade:"), EdtQuantidade},
                                                  {QStringLiteral("Preço:"), EdtPreco},
                                                  {QStringLiteral("Total:"), EdtTotal}};
    for (int i = 0; i < campos.size(); ++i) {
        item->addWidget(new QLabel(campos.at(i).first, Panel2), 0, i);
        item->addWidget(campos.at(i).second, 1, i);
    }
    NomeiaCaixasNumero(campos);
    // The other columns keep a stretch of 0, so the spare width goes to the description.
    item->setColumnStretch(0, 4);
    item->addWidget(btnInserir, 1, campos.size());
    corpo->addLayout(item);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("und"), QStringLiteral("Unidade")},
                         {QStringLiteral("qt"), QStringLiteral("Quantidade")},
                         {QStringLiteral("punit"), QStringLiteral("Preço"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("total"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    corpo->addWidget(DBGrid1, 1);
    PopupMenu1 = new QMenu(DBGrid1);
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the grid, which would shift the menu by the height of the header. popup returns at once; the
    // choice comes through the action's triggered signal.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *pe = new QHBoxLayout;
    btnQuitar = CriaBotao(Panel2, "btnQuitar", QStringLiteral("Quitar"));
    lblTotal = new QLabel(Panel2);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    pe->addWidget(btnQuitar);
    pe->addStretch(1);
    pe->addWidget(new QLabel(QStringLiteral("Total:"), Panel2));
    pe->addWidget(lblTotal);
    corpo->addLayout(pe);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { btnLocalizarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(btnQuitar, &QPushButton::clicked, this, [this] { btnQuitarClick(); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { ExcluirItem1Click(); });
    // These handlers fill in defaults and refresh what is derived from the field just left. They
    // also run when a field loses focus for reasons other than typing, so each must cope with
    // empty text.
    AoSairDoCampo(EdtCodCli, [this](QWidget *) { EdtCodCliExit(); });
    AoSairDoCampo(EdtNfServico, [this](QWidget *) { EdtNfServicoExit(); });
    AoSairDoCampo(EdtNfAdicional, [this](QWidget *) { EdtNfAdicionalExit(); });
    AoSairDoCampo(EdtQuantidade, [this](QWidget *) { EdtQuantidadeExit(); });
    AoSairDoCampo(EdtPreco, [this](QWidget *) { EdtPrecoExit(); });
    AoSairDoCampo(EdtUnidade, [this](QWidget *) { EdtUnidadeExit(); });

    // Both calls touch nearly every widget created above, so they stay at the end of the
    // constructor.
    limpa();
    setEstado(Estado::Repouso);
}

void TfrmRecibo::camposHabilitados(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCodCli, EdtData, EdtNfServico, EdtNfAdicional, edtServico,
                                                       EdtUnidade, EdtQuantidade, EdtPreco})
        w->setEnabled(on);
    // The delete menu follows the fields: a settled, cancelled or saved receipt gets no menu on
    // its lines. ExcluirItem1Click checks the state again on its own.
    DBGrid1->setContextMenuPolicy(on ? Qt::CustomContextMenu : Qt::NoContextMenu);
    ExcluirItem1->setEnabled(on);
}

// Sets every button from the state alone, so anything that must differ is adjusted after this
// call, as AbreRecibo and btnQuitarClick do with btnQuitar. In Edicao, for example, Cancelar,
// Salvar and Quitar are open and Novo is closed.
void TfrmRecibo::setEstado(Estado e)
{
    m_estado = e;
    const bool repouso = e == Estado::Repouso;
    const bool aberto = e == Estado::Novo || e == Estado::Edicao;
    camposHabilitados(aberto);
    btnNovo->setEnabled(repouso);
    // A new receipt has to be saved or cancelled first: leaving or opening another one would
    // abandon a number already taken, with its lines.
    btnSair->setEnabled(e != Estado::Novo);
    btnLocalizar->setEnabled(e != Estado::Novo);
    btnImprimir->setEnabled(e != Estado::Novo);
    btnCancelar->setEnabled(aberto);
    btnSalvar->setEnabled(aberto);
    // Closed in every state at first; leaving the price field is what opens it, in EdtPrecoExit.
    btnInserir->setEnabled(false);
    btnQuitar->setEnabled(e == Estado::Edicao || e == Estado::Quitacao);
}

// Empties the screen and forgets the receipt number, so callers that still need the number must
// set m_recibo after this call. m_lido and m_totalItens are not touched here; they are renewed
// when a receipt is created or opened.
void TfrmRecibo::limpa()
{
    m_recibo = 0;
    lblRecibo->clear();
    for (QLineEdit *e : {EdtCodCli, EdtData, EdtNfServico, EdtNfAdicional, edtServico, EdtQuantidade, EdtPreco, EdtTotal})
        e->clear();
    // The unit is missing from the list above because it goes back to a default instead of to
    // empty, as quantity and price do after being cleared.
    EdtUnidade->setText(QStringLiteral("UN"));
    EdtQuantidade->setText(QStringLiteral("0"));
    EdtPreco->setText(QStringLiteral("0,00"));
    for (QLabel *l : {lblCliente, lblCidade, lblCnpj, lblFantasia, lblTotal})
        l->clear();
    DBGrid1->limpa();
}

void TfrmRecibo::btnNovoClick()
{
    limpa();
    // The receipt exists from here on, before the customer is known, because the lines need its
    // number as their key. That is why giving up goes through Recibo::Descarta in
    // btnCancelarClick.
    m_recibo = Recibo::Novo(Clock::today());
    // Read back at once so that the first GravaCabecalho or Quita has the stored row to go with;
    // if nothing is found, the record is an empty one.
    m_lido = Recibo::Le(m_recibo).value_or(Recibo::Dados{}).registro;
    lblRecibo->setText(QString::number(m_recibo));
    EdtData->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    EdtNfServico->setText(QStringLiteral("0"));
    carregaItens();
    // Must come before setFocus: the fields are disabled until now, and Qt does not give focus to
    // a disabled widget.
    setEstado(Estado::Novo);
    EdtCodCli->setFocus();
}

bool TfrmRecibo::clienteExiste(int codcli) const
{
    // Zero and negative codes are refused without a query, so the 0 that EdtCodCliExit puts in an
    // empty field does not count as a customer when saving or settling.
    return codcli > 0 && Db::first(QStringLiteral("SELECT codcli FROM cadcliente WHERE codcli = ?"), {codcli}).has_value();
}

void TfrmRecibo::EdtCodCliExit()
{
    // Fields closed by a change of state are not left by the person.
    if (!(m_estado == Estado::Novo || m_estado == Estado::Edicao))
        return;
    // An empty code becomes 0 and then takes the same path as an unknown one: if mostraCliente
    // finds no row, the customer picker opens and its choice returns through ClienteEscolhido.
    if (EdtCodCli->text().trimmed().isEmpty())
        EdtCodCli->setText(QStringLiteral("0"));
    if (!mostraCliente())
        AbrePicker<TfrmProcCli2>(this, [this](const QVariant &c) { ClienteEscolhido(c.toInt()); });
}

bool TfrmRecibo::mostraCliente()
{
    bool ok = false;
    const qint64 cod = ParseInteiro(EdtCodCli->text(), &ok);
    const auto r = ok ? Db::first(QStringLiteral("SELECT cliente, cidade, uf, cnpj, fantasia FROM cadcliente"
                                                 " WHERE codcli = ?"),
                                  {cod})
                      : std::nullopt;
    // Cleared before the result is looked at, so an unknown or unreadable code does not leave the
    // previous customer's data beside it.
    for (QLabel *l : {lblCliente, lblCidade, lblCnpj, lblFantasia})
        l->clear();
    if (!r)
        return false;
    lblCliente->setText(r->value(0).toString());
    lblCidade->setText(r->value(1).toString() + QStringLiteral("-") + r->value(2).toString());
    lblCnpj->setText(r->value(3).toString());
    lblFantasia->setText(r->value(4).toString());
    return true;
}

void TfrmRecibo::ClienteEscolhido(int codcli)
{
    EdtCodCli->setText(QString::number(codcli));
    mostraCliente();
}

void TfrmRecibo::EdtNfServicoExit()
{
    if (EdtNfServico->text().trimmed().isEmpty())
        EdtNfServico->setText(QStringLiteral("0"));
}

void TfrmRecibo::EdtNfAdicionalExit()
{
    if (EdtNfAdicional->text().trimmed().isEmpty()) {
        EdtNfAdicional->setText(QStringLiteral("0"));
        return;
    }
    mostraTotal();
}

void TfrmRecibo::mostraTotal()
{
    // Leaving the discount field can bring control here with no receipt open, and then there is no
    // total to ask for.
    if (!m_recibo)
        return;
    const double desconto = LeDinheiro(EdtNfAdicional->text(), QStringLiteral("Desconto Global")).valor;
    // The total of the lines is read from storage each time, while the discount is the one typed
    // and perhaps not saved yet.
    lblTotal->setText(FormatarValor(Recibo::Total(m_recibo) - desconto));
}

void TfrmRecibo::EdtQuantidadeExit()
{
    if (EdtQuantidade->text().trimmed().isEmpty())
        EdtQuantidade->setText(QStringLiteral("0"));
    // Recalculates the total through the price handler, which also opens Inserir; the next line
    // closes it again, so the person has to pass through the price before inserting. Swapping the
    // two lines would leave the button open.
    EdtPrecoExit();
    btnInserir->setEnabled(false);
}

void TfrmRecibo::EdtPrecoExit()
{
    const LeituraNumero qt = LeInteiro(EdtQuantidade->text(), QStringLiteral("Quantidade"), 0, Recibo::kMaiorQuantidade);
    const LeituraNumero preco = LeDinheiro(EdtPreco->text(), QStringLiteral("Preço"));
    // The total appears only when both numbers are readable and filled in: 3 at 12.50 gives 37.50,
    // while an empty price leaves the box blank instead of showing zero. The box is for display;
    // btnInserirClick reads quantity and price again and does not use it.
    EdtTotal->setText(qt.ok && !qt.vazio && preco.ok && !preco.vazio ? FormatarValor(qt.unidades * preco.valor)
                                                                      : QString());
    btnInserir->setEnabled(m_estado == Estado::Novo || m_estado == Estado::Edicao);
}

void TfrmRecibo::EdtUnidadeExit()
{
    if (EdtUnidade->text().trimmed().isEmpty())
        EdtUnidade->setText(QStringLiteral("UN"));
}

void TfrmRecibo::btnInserirClick()
{
    if (!m_recibo)
        return;
    int qt = 0;
    // Quantity and price are read again here, since an enabled button says nothing about whether
    // the fields hold valid numbers.
    if (!leInteiro(EdtQuantidade, QStringLiteral("Quantidade"), qt, Recibo::kMaiorQuantidade))
        return;
    double preco = 0;
    if (!LeValorCampo(EdtPreco, QStringLiteral("Preço"), preco))
        return;
    // ItemRecusado answers with the message to show; an empty text means the line is accepted.
    if (const QString recusa = Recibo::ItemRecusado(qt, preco); !recusa.isEmpty()) {
        Dialogs::warning(recusa);
        EdtPreco->setFocus();
        return;
    }
    // Puts UN in place of an empty unit, so the line is not stored without one.
    EdtUnidadeExit();
    try {
        Recibo::InsereItem(m_recibo, edtServico->text(), EdtUnidade->text(), qt, preco);
    } catch (const RecusaCaixa &e) {
        // Settled, cancelled or discarded at another workstation meanwhile.
        Dialogs::warning(e.mensagem());
        return;
    }
    // The grid and m_totalItens are reloaded from storage instead of being adjusted by hand, so
    // lines added elsewhere to the same receipt show up too. The entry fields are reset only after
    // this, which keeps what was typed when the line is refused.
    carregaItens();
    mostraTotal();
    btnInserir->setEnabled(false);
    edtServico->clear();
    EdtQuantidade->setText(QStringLiteral("0"));
    EdtPreco->setText(QStringLiteral("0,00"));
    EdtTotal->clear();
    edtServico->setFocus();
}

void TfrmRecibo::carregaItens()
{
    // Taken together with the grid, this is the total of the lines the person is looking at, and
    // btnQuitarClick hands it to Recibo::Quita. Any change to the lines must therefore pass
    // through here before settling. With no receipt it is 0.
    m_totalItens = m_recibo ? Centavos(Recibo::Total(m_recibo)) : 0;
    // coditem is not among the grid's columns, but ExcluirItem1Click needs it from the current
    // row; it also keeps the lines in a stable order.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT coditem, descricao, und, qt, punit, total FROM reciboitens"
                                           " WHERE codrecibo = ? ORDER BY coditem"),
                            {m_recibo});
}

void TfrmRecibo::ExcluirItem1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    // An empty record means no line is current, as in an empty grid.
    if (r.isEmpty() || !(m_estado == Estado::Novo || m_estado == Estado::Edicao))
        return;
    if (!Dialogs::question(QStringLiteral("Deseja excluir este item?")))
        return;
    try {
        Recibo::ExcluiItem(r.value(QStringLiteral("coditem")).toLongLong());
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    carregaItens();
}

// Checks customer, date, NF and discount in that order and stops at the first that fails, so one
// message appears at a time. On false, d may be partly filled and must not be used. It writes
// nothing, which lets btnQuitarClick call it before opening its transaction.
bool TfrmRecibo::leCabecalho(DadosCabecalho &d)
{
    bool ok = false;
    const qint64 cod = ParseInteiro(EdtCodCli->text(), &ok);
    if (!ok || !clienteExiste(int(cod))) {
        Dialogs::warning(QStringLiteral("Por favor, informe um cliente para este recibo."));
        EdtCodCli->setFocus();
        return false;
    }
    d.codcli = int(cod);
    const DataDigitada data = LeData(EdtData);
    if (data.vazia || !data.data.isValid()) {
        Dialogs::warning(QStringLiteral("A data digitada em \"Data\" não é válida."));
        EdtData->setFocus();
        return false;
    }
    d.data = data.data;
    if (!leInteiro(EdtNfServico, QStringLiteral("NF Serviço"), d.nf))
        return false;
    // An empty discount counts as 0, so the person may leave it blank; text that is there but
    // cannot be read refuses the whole header.
    if (EdtNfAdicional->text().trimmed().isEmpty())
        d.desconto = 0;
    else if (!LeValorCampo(EdtNfAdicional, QStringLiteral("Desconto Global"), d.desconto))
        return false;
    return true;
}

void TfrmRecibo::btnSalvarClick()
{
    if (!(m_estado == Estado::Novo || m_estado == Estado::Edicao))
        return;
    if (!Dialogs::question(QStringLiteral("Deseja salvar este recibo?")))
        return;
    DadosCabecalho c;
    if (!leCabecalho(c))
        return;
    // Starts from the stored receipt so that the fields this form does not edit keep their values;
    // the typed ones are then laid over it.
    Recibo::Dados d = Recibo::Le(m_recibo).value_or(Recibo::Dados{});
    d.codrecibo = m_recibo;
    d.codcliente = c.codcli;
    d.dtrecibo = c.data;
    d.nfservico = c.nf;
    d.desconto = c.desconto;
    try {
        // m_lido goes along as the header this screen was based on. On a refusal it is left as it
        // was and the state stays open, so the typed values remain for another try.
        Recibo::GravaCabecalho(d, m_lido);
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
        EdtNfAdicional->setFocus();
        return;
    }
    // The row has just changed, so the copy is renewed; m_recibo is kept, which is why the saved
    // receipt can still be printed at rest.
    m_lido = Recibo::Le(m_recibo).value_or(Recibo::Dados{}).registro;
    setEstado(Estado::Repouso);
}

void TfrmRecibo::btnCancelarClick()
{
    if (m_estado == Estado::Novo) {
        if (!Dialogs::question(QStringLiteral("Deseja cancelar este recibo?")))
            return;
        // The number is spent: the next receipt takes the following one.
        try {
            Recibo::Descarta(m_recibo);
        } catch (const RecusaCaixa &e) {
            Dialogs::warning(e.mensagem());
            return;
        }
        limpa();
        setEstado(Estado::Repouso);
        return;
    }
    if (m_estado == Estado::Edicao) {
        // Editing a stored receipt: what was typed is dropped, the receipt stays.
        if (!Dialogs::question(QStringLiteral("Deseja cancelar as alterações deste recibo?")))
            return;
        AbreRecibo(m_recibo, Abertura::Quitacao);
        // AbreRecibo has put the stored header back and left a state of its own; this replaces it,
        // so Novo opens and Quitar closes.
        setEstado(Estado::Repouso);
    }
}

void TfrmRecibo::btnLocalizarClick()
{
    // The dialog's result is not used here, so this method changes nothing on the screen by
    // itself.
    TfrmProcRecibo f(this);
    f.exec();
}

void TfrmRecibo::AbreRecibo(int codrecibo, Abertura modo)
{
    // Read before anything is cleared: if the number is not found, the receipt on screen stays as
    // it is.
    const auto d = Recibo::Le(codrecibo);
    if (!d)
        return;
    limpa();
    m_recibo = codrecibo;
    m_lido = d->registro;
    lblRecibo->setText(QString::number(m_recibo));
    EdtCodCli->setText(QString::number(d->codcliente));
    mostraCliente();
    EdtData->setText(d->dtrecibo.toString(QStringLiteral("dd/MM/yyyy")));
    EdtNfServico->setText(QString::number(d->nfservico));
    EdtNfAdicional->setText(FormatarValor(d->desconto));
    carregaItens();
    lblTotal->setText(FormatarValor(Recibo::Total(m_recibo) - d->desconto));
    // Tested before the settlement date, so a receipt that is both cancelled and settled opens as
    // cancelled.
    if (d->cancelado) {
        Dialogs::warning(QStringLiteral("Este recibo está cancelado."));
        setEstado(Estado::Cancelado);
        return;
    }
    // A settled receipt opens closed to editing whichever mode was asked for; Edicao is reached
    // only when it is neither cancelled nor settled.
    if (modo == Abertura::Quitacao || d->dtquitacao.isValid()) {
        setEstado(Estado::Quitacao);
        // setEstado opens Quitar for this state, so it is closed again here when a settlement date
        // exists. The order of the two lines matters.
        btnQuitar->setEnabled(!d->dtquitacao.isValid());
        return;
    }
    setEstado(Estado::Edicao);
}

void TfrmRecibo::btnQuitarClick()
{
    if (!m_recibo)
        return;
    if (!Dialogs::question(QStringLiteral("Deseja quitar este recibo?"))) {
        btnQuitar->setEnabled(false);
        return;
    }
    // What is on screen is what gets settled: read (and refused, with its
    // message) before the transaction, so no message box holds it open.
    const bool edicao = m_estado == Estado::Edicao;
    DadosCabecalho c;
    if (edicao) {
        if (!leCabecalho(c))
            return;
    } else {
        // Outside editing the fields are closed, so the stored customer is what counts. If the
        // receipt is not found, the flow goes on and the result of Quita decides.
        const auto d = Recibo::Le(m_recibo);
        if (d && !clienteExiste(d->codcliente)) {
            Dialogs::warning(QStringLiteral("Por favor, informe um cliente para este recibo."));
            return;
        }
    }
    // Not settled: the header written with it is undone too.
    struct ReciboNaoQuitado
    {
    };
    // Starts as the refusal and changes only after the transaction has returned normally, so a
    // ReciboNaoQuitado thrown inside it needs no assignment in its catch.
    Recibo::Resultado res = Recibo::Resultado::JaQuitadoOuCancelado;
    try {
        Db::emTransacao([&] {
            if (edicao) {
                // Discarded meanwhile on another workstation: nothing to settle.
                std::optional<Recibo::Dados> d = Recibo::Le(m_recibo);
                // The exception, and not a plain return, is what leaves the transaction without
                // completing it; a return here would let it end as a success.
                if (!d)
                    throw ReciboNaoQuitado();
                d->codcliente = c.codcli;
                d->dtrecibo = c.data;
                d->nfservico = c.nf;
                d->desconto = c.desconto;
                Recibo::GravaCabecalho(*d, m_lido);
            }
            // Settled with the header as shown: typed and just written, or as read.
            const QSqlRecord cabecalho =
                edicao ? Recibo::Le(m_recibo).value_or(Recibo::Dados{}).registro : m_lido;
            // When editing, the row was read again after GravaCabecalho, inside the same
            // transaction, because m_lido still describes the header before that write. Any result
            // other than Feito is turned into an exception so that the header just written is not
            // kept.
            if (Recibo::Quita(m_recibo, cabecalho, m_totalItens) != Recibo::Resultado::Feito)
                throw ReciboNaoQuitado();
        });
        res = Recibo::Resultado::Feito;
    } catch (const ReciboNaoQuitado &) {
        // res stays "already settled or cancelled"; nothing was written.
    } catch (const RecusaCaixa &e) {
        // A discount past the lines: nothing written, the receipt stays open.
        Dialogs::warning(e.mensagem());
        return;
    }
    btnQuitar->setEnabled(false);
    if (res != Recibo::Resultado::Feito) {
        Bipe();
        Dialogs::warning(QStringLiteral("Este recibo já está quitado ou cancelado."));
        return;
    }
    setEstado(Estado::Quitacao);
    // Repeated because setEstado opens Quitar again for the Quitacao state.
    btnQuitar->setEnabled(false);
    Dialogs::information(QStringLiteral("Recibo Quitado com sucesso!!!"), QStringLiteral("Informção"));
}

void TfrmRecibo::btnImprimirClick()
{
    // Checked against storage as well as the screen, since the receipt may have been discarded
    // elsewhere after it was opened. What is printed is asked for by number, so header values
    // typed but not saved are not passed on.
    if (!m_recibo || !Recibo::Le(m_recibo))
        return;
    Recibo::Imprime(m_recibo);
}
