/*
 * Types a return of goods to a supplier on top of the note-typing base screen. btnNovoClick checks
 * the return CFOPs and opens a staging order, edtCodClienteExit finds the supplier, edtCodProdExit
 * finds a product and its price, btnInserirClick adds it as a line, and btnSalvarClick has the
 * return note generated from the order. m_fornecedor carries the supplier's record between these
 * steps and is empty while none is found; m_codprod does the same for the product, with zero.
 */
#include "tfrmdevfornecedor.h"

#include "shell/campos.h"

#include "devolucaofornecedor.h"
#include "pedidodigitacao.h"

#include "platform/leituranumeros.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "sales/gruporadios.h"
#include "shell/fieldbinding.h"
#include "shell/screenregistry.h"
#include "platform/textointeiro.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmDevFornecedor::TfrmDevFornecedor(QWidget *owner)
    : TfrmDigitacaoNotaBase(owner, true, {QStringLiteral("Pr. de Compra")})
{
    setObjectName(QStringLiteral("frmDevFornecedor"));
    setWindowTitle(QStringLiteral("Devolução a Fornecedor"));

    RadioGroup1 = new QGroupBox(QStringLiteral("Tipo de Pesquisa:"), Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    pesquisas = GrupoDeRadios(RadioGroup1, {QStringLiteral("Código Interno"), QStringLiteral("Código EAN 13")},
                              QStringLiteral("rbPesquisa"));
    rgTipoDevolucao = new QGroupBox(QStringLiteral("Tipo de Devolução:"), Panel2);
    rgTipoDevolucao->setObjectName(QStringLiteral("rgTipoDevolucao"));
    devolucoes = GrupoDeRadios(rgTipoDevolucao, {QStringLiteral("Total"), QStringLiteral("Parcial")},
                               QStringLiteral("rbDevolucao"));
    edtCodCliente = new QLineEdit(QStringLiteral("0"), Panel2);
    edtCodCliente->setObjectName(QStringLiteral("edtCodCliente"));
    InstalaFiltroNumero(edtCodCliente);
    NomeiaCampoNumero(edtCodCliente, QStringLiteral("Fornecedor:"));
    edtNumNota = new QLineEdit(QStringLiteral("0"), Panel2);
    edtNumNota->setObjectName(QStringLiteral("edtNumNota"));
    InstalaFiltroNumero(edtNumNota);
    NomeiaCampoNumero(edtNumNota, QStringLiteral("Nota de Compra:"));
    lblFornecedor = Rotulo(Panel2, "lblFornecedor");
    auto *cab = new QGridLayout;
    cab->addWidget(RadioGroup1, 0, 0, 2, 1);
    cab->addWidget(rgTipoDevolucao, 0, 1, 2, 1);
    cab->addWidget(new QLabel(QStringLiteral("Fornecedor:"), Panel2), 0, 2);
    cab->addWidget(edtCodCliente, 0, 3);
    cab->addWidget(lblFornecedor, 0, 4);
    cab->addWidget(new QLabel(QStringLiteral("Nota de Compra:"), Panel2), 1, 2);
    cab->addWidget(edtNumNota, 1, 3);
    cab->setColumnStretch(4, 1);
    topo->addLayout(cab);

    connect(pesquisas, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    AoSairDoCampo(edtCodCliente, [this](QWidget *) { edtCodClienteExit(); });
    Label8->hide();
    // Sets the product prompt to match the search that is checked at the start; Botoes(false) then
    // leaves the supplier, note and return type boxes disabled until typing begins.
    RadioGroup1Click();
    Botoes(false);
}

// Only id 1, "Parcial", makes a partial return; with no button checked checkedId is -1 and the
// return counts as total.
bool TfrmDevFornecedor::devolucaoTotal() const { return devolucoes->checkedId() != 1; }

bool TfrmDevFornecedor::pesquisaEAN() const { return pesquisas->checkedId() == 1; }

void TfrmDevFornecedor::RadioGroup1Click()
{
    lblCodProd->setText(pesquisaEAN() ? QStringLiteral("Digite o cógido\nEAN 13 do produto:")
                                      : QStringLiteral("Digite o cógido \ninterno do produto:"));
}

void TfrmDevFornecedor::Botoes(bool digitando)
{
    // The base handles its own controls first; the three below exist only on this screen. Entering
    // the typing state again also frees the boxes that btnInserirClick locked.
    TfrmDigitacaoNotaBase::Botoes(digitando);
    edtCodCliente->setEnabled(digitando);
    edtNumNota->setEnabled(digitando);
    rgTipoDevolucao->setEnabled(digitando);
}

void TfrmDevFornecedor::btnNovoClick()
{
    m_fase = Fase::Digitando;
    const auto par = LinhaParametrosNF(QStringLiteral("CFOPDevInterno, CFOPDevExterno"));
    // Checked before IniciaPedido, so no staging order is started while either CFOP is missing or
    // shorter than four characters, such as "520".
    if (!par || ContaCaracteres(par->value(1).toString().trimmed()) < 4 || ContaCaracteres(par->value(2).toString().trimmed()) < 4) {
        Dialogs::warning(QStringLiteral("Uma das alíquotas de devolução não está preenchida corretamente.\n"
                                        " Por favor, acesse o cadastro de parâmetros do sistema e verfique os Campos: \n"
                                        " CFOP Devolução Dentro do Estado\n CFOP Devolução Fora do Estado"));
        return;
    }
    m_fornecedor = QSqlRecord();
    lblFornecedor->clear();
    edtCodCliente->setText(QStringLiteral("0"));
    edtNumNota->setText(QStringLiteral("0"));
    devolucoes->button(0)->setChecked(true);
    // The staging order belongs to customer 1 until a supplier is typed.
    IniciaPedido(1, true);
    edtCodCliente->setFocus();
}

void TfrmDevFornecedor::edtCodClienteExit()
{
    if (edtCodCliente->text().trimmed().isEmpty())
        edtCodCliente->setText(QStringLiteral("0"));
    const auto r = Db::first(QStringLiteral("SELECT codcli, cliente, uf FROM cadcliente WHERE codcli = ? AND fornecedor = 'S'"),
                             {edtCodCliente->text().trimmed().toInt()});
    // Replaced even when nothing is found: the empty record is how btnInserirClick and
    // btnSalvarClick know there is no supplier.
    m_fornecedor = r.value_or(QSqlRecord());
    lblFornecedor->setText(r ? r->value(1).toString() : QString());
    // The question is limited to typing, so leaving the box at other times opens no dialog.
    if (!r && m_fase == Fase::Digitando
        && Dialogs::question(QStringLiteral("Não foi encontrado um fornecedor com esse código. Deseja procurar em uma lista?")))
        ScreenRegistry::open(QStringLiteral("TfrmProcFornecDev"), this);
}

void TfrmDevFornecedor::ClienteEscolhido(int codcli)
{
    // Setting the text does not count as leaving the box, so the lookup is called by hand to
    // refresh m_fornecedor and the name.
    edtCodCliente->setText(QString::number(codcli));
    edtCodClienteExit();
}

void TfrmDevFornecedor::edtCodProdExit()
{
    if (m_fase != Fase::Digitando)
        return;
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    // Both queries below return the same five columns in the same order, with the price named
    // preco, so the code after them needs no branch. An EAN shared by several products gives the
    // one with the lowest codprod.
    const QString codigo = edtCodProd->text().trimmed();
    // By internal code the return goes at the purchase price, by EAN-13 at
    // the sale price.
    const auto r = pesquisaEAN()
                       ? Db::first(QStringLiteral("SELECT codprod, descricao, qtestoque, punit preco, prconcorrente"
                                                  " FROM cadprod WHERE ean13 = ? ORDER BY codprod LIMIT 1"),
                                   {codigo})
                       : Db::first(QStringLiteral("SELECT codprod, descricao, qtestoque, pcompra preco, prconcorrente"
                                                  " FROM cadprod WHERE codprod = ?"),
                                   {codigo.toLongLong()});
    if (!r) {
        // Zero makes btnInserirClick return at once, whatever state the button is in.
        m_codprod = 0;
        lblDescricao->clear();
        if (Dialogs::question(QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora?"))) {
            btnInserir->setEnabled(false);
            ScreenRegistry::open(pesquisaEAN() ? QStringLiteral("TfrmProdProdEAN13Dev") : QStringLiteral("TfrmProcProdutoDev"),
                                 this);
        }
        return;
    }
    m_codprod = r->value(0).toLongLong();
    edtQt->setText(QStringLiteral("1"));
    edtVlUnit->setText(FormatarValor(r->value(3).toDouble()));
    MostraProduto(r->value(1).toString(), r->value(2).toDouble(), {r->value(4).toDouble()});
    btnInserir->setEnabled(true);
}

void TfrmDevFornecedor::btnInserirClick()
{
    if (m_fase != Fase::Digitando || m_codprod == 0)
        return;
    // An empty m_fornecedor also ends here, because a missing field reads as an empty string.
    if (ContaCaracteres(m_fornecedor.value(QStringLiteral("uf")).toString().trimmed()) < 2) {
        Dialogs::warning(QStringLiteral("Este cliente não tem o código da UF informada em seu cadastro."
                                        " Não posso prosseguir a operação."));
        return;
    }
    const QString nota = edtNumNota->text().trimmed();
    if (nota.isEmpty() || nota.toLongLong() == 0) {
        Dialogs::warning(QStringLiteral("Não há número de nota fiscal informada. Por favor, informe um número de nota"
                                        " antes de prosseguir."));
        edtNumNota->setFocus();
        return;
    }
    const int codcli = m_fornecedor.value(QStringLiteral("codcli")).toInt();
    // From here on the supplier is fixed, so that the header and the lines of the order carry the
    // same codcli.
    edtCodCliente->setEnabled(false);
    // Moves the staging order from customer 1 to the supplier, with the note number, before the
    // line goes in.
    PedidoDigitacao::GravaCabecalho(m_numped, codcli, nota.toInt());
    // The return type is locked only once a line was inserted; after a refusal it can still be
    // changed.
    if (InsereLinha(codcli, true))
        rgTipoDevolucao->setEnabled(false);
}

void TfrmDevFornecedor::AposCancelar()
{
    edtCodCliente->setText(QStringLiteral("0"));
    edtNumNota->setText(QStringLiteral("0"));
    lblFornecedor->clear();
}

void TfrmDevFornecedor::btnSalvarClick()
{
    const bool total = devolucaoTotal();
    // Read into locals before IniciaSalvar, so the steps after it do not depend on the boxes or on
    // m_numped still holding the same values.
    const int codcli = m_fornecedor.value(QStringLiteral("codcli")).toInt();
    const int nota = edtNumNota->text().trimmed().toInt();
    const qint64 numped = m_numped;
    if (!IniciaSalvar())
        return;
    // Written again because the note number can be changed after the last insertion. Without a
    // supplier the header stays as it was.
    if (codcli != 0)
        PedidoDigitacao::GravaCabecalho(numped, codcli, nota);
    Gera([numped, total] { return GeraNotaDevolucao(numped, total); });
}
