/*
 * Puts the two option groups and the fixed customer above the shared typing screen and supplies
 * the product query and the quantity limit for it. The constructor loads the customer once into
 * m_cliente, and Novo, Inserir and Salvar depend on that record or on the order opened for it.
 * Novo checks the parameters and opens a staging order through the base; leaving the product box
 * then fills m_codprod and m_estoque, which the quantity check and Inserir use. Salvar reads the
 * two options at that moment and hands them with the order number to GeraNotaNegociar.
 */
#include "tfrmdigitacaonfnegociar.h"

#include "notanegociar.h"

#include "fiscal/comum.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "sales/gruporadios.h"
#include "shell/screenregistry.h"
#include "stock/extrato.h"
#include "platform/textointeiro.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

} // namespace

TfrmDigitacaoNFNegociar::TfrmDigitacaoNFNegociar(QWidget *owner)
    : TfrmDigitacaoNotaBase(owner, true, {QStringLiteral("Pr. de Venda")})
{
    setObjectName(QStringLiteral("frmDigitacaoNFNegociar"));
    setWindowTitle(QStringLiteral("Digitação de Nota a Negociar"));

    rgVenda = new QGroupBox(QStringLiteral("Tipo de Venda:"), Panel2);
    rgVenda->setObjectName(QStringLiteral("rgVenda"));
    vendas = GrupoDeRadios(rgVenda, {QStringLiteral("Dentro do Estado"), QStringLiteral("Fora do Estado")},
                           QStringLiteral("rbVenda"));
    rgConsolidacao = new QGroupBox(QStringLiteral("Nota de Consolidação"), Panel2);
    rgConsolidacao->setObjectName(QStringLiteral("rgConsolidacao"));
    consolidacoes = GrupoDeRadios(rgConsolidacao, {QStringLiteral("Sim"), QStringLiteral("Não")},
                                  QStringLiteral("rbConsolidacao"), 1);
    edtCodCliente = new QLineEdit(Panel2);
    edtCodCliente->setObjectName(QStringLiteral("edtCodCliente"));
    edtCodCliente->setEnabled(false);
    lblCliente = new QLabel(Panel2);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    auto *cab = new QGridLayout;
    cab->addWidget(rgVenda, 0, 0, 2, 1);
    cab->addWidget(rgConsolidacao, 0, 1, 2, 1);
    cab->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel2), 0, 2);
    cab->addWidget(edtCodCliente, 0, 3);
    cab->addWidget(lblCliente, 1, 2, 1, 2);
    cab->setColumnStretch(3, 1);
    topo->addLayout(cab);

    // The company as its own customer.
    const auto par = LinhaParametrosNF(QStringLiteral("codcli_empresa"));
    // The requested column is read at index 1, not 0. Without a parameter row the code is 0 and
    // the customer query runs with that.
    const int codcli = par ? par->value(1).toInt() : 0;
    const auto r = Db::first(QStringLiteral("SELECT codcli, cliente, uf, PercICMS FROM cadcliente WHERE codcli = ?"), {codcli});
    // An empty record stands for "no customer"; btnNovoClick tests it before it opens an order.
    m_cliente = r.value_or(QSqlRecord());
    if (r) {
        edtCodCliente->setText(QString::number(codcli));
        lblCliente->setText(r->value(1).toString());
    }
    Label8->hide();
    // The base constructor does not set the initial button state, so it is done here, when the
    // widgets that this class's Botoes touches exist.
    Botoes(false);
}

// checkedId is -1 when no button is checked, so no choice counts as inside the state.
bool TfrmDigitacaoNFNegociar::dentroDoEstado() const { return vendas->checkedId() != 1; }

// Here no choice (-1) counts as "Não", since id 0 alone gives true.
bool TfrmDigitacaoNFNegociar::consolidacao() const { return consolidacoes->checkedId() == 0; }

// Locks the sale type while an order is being typed and frees it afterwards. The customer box
// stays disabled in both states because the customer comes from the parameters.
void TfrmDigitacaoNFNegociar::Botoes(bool digitando)
{
    TfrmDigitacaoNotaBase::Botoes(digitando);
    rgVenda->setEnabled(!digitando);
    edtCodCliente->setEnabled(false);
}

void TfrmDigitacaoNFNegociar::btnNovoClick()
{
    rgVenda->setEnabled(false);
    m_fase = Fase::Digitando;
    if (m_cliente.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há cliente selecionado."));
        rgVenda->setEnabled(true);
        return;
    }
    const auto par = LinhaParametrosNF(QStringLiteral("CFOPNotaNegociarFora, CFOPNotaNegociarDentro"));
    // Each CFOP needs at least four characters after trimming: "5949" passes, "594" or blank stops
    // the note before an order is created.
    if (!par || ContaCaracteres(par->value(1).toString().trimmed()) < 4 || ContaCaracteres(par->value(2).toString().trimmed()) < 4) {
        Dialogs::warning(QStringLiteral("Uma ou mais informações venda a negociar não está preenchida corretamente.\n"
                                        " Por favor, acesse o cadastro de parâmetros do sistema e verfique os Campos: \n"
                                        " CFOP Venda a Negociar Dentro do Estado\n CFOP Venda a Negociar Fora do Estado"));
        rgVenda->setEnabled(true);
        return;
    }
    IniciaPedido(m_cliente.value(QStringLiteral("codcli")).toInt());
}

// Looks up the typed code and prepares the line. The query finds a product only while quota
// exceeds qtestoque, so one without that surplus is answered as not found.
void TfrmDigitacaoNFNegociar::edtCodProdExit()
{
    if (m_fase != Fase::Digitando)
        return;
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    const qint64 codprod = edtCodProd->text().trimmed().toLongLong();
    const auto r = Db::first(QStringLiteral("SELECT descricao, punit, qtestoque, quota - qtestoque estoque FROM cadprod"
                                            " WHERE codprod = ? AND quota > qtestoque"),
                             {codprod});
    if (!r) {
        // With the code at 0 neither the exits of the other boxes nor btnInserirClick can go on
        // with the product found before.
        m_codprod = 0;
        lblDescricao->clear();
        if (Dialogs::question(QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora?"))) {
            btnInserir->setEnabled(false);
            ScreenRegistry::open(QStringLiteral("TfrmProcProdNFNegociar"), this);
        }
        return;
    }
    m_codprod = codprod;
    // The limit is the difference, while the screen shows qtestoque: quota 10 and qtestoque 4
    // display 4 but set the limit from 6.
    m_estoque = r->value(3).toDouble();
    // Setting the text runs no quantity check, so this 1 is first compared with m_estoque when the
    // box is left or at Inserir.
    edtQt->setText(QStringLiteral("1"));
    edtVlUnit->setText(FormatarValor(r->value(1).toDouble()));
    MostraProduto(r->value(0).toString(), r->value(2).toDouble(), {r->value(1).toDouble()});
    btnInserir->setEnabled(true);
}

bool TfrmDigitacaoNFNegociar::QuantidadeValida(double &qt)
{
    if (Extrato::Falta(m_estoque, qt)) {
        Dialogs::warning(kSemEstoque);
        return false;
    }
    return true;
}

void TfrmDigitacaoNFNegociar::btnInserirClick()
{
    if (m_fase != Fase::Digitando || m_codprod == 0)
        return;
    double qt = 0;
    if (!Numero(edtQt, QStringLiteral("Qtde"), &qt))
        return;
    // Checked again because leaving the price box enables Inserir without looking at the quantity.
    if (Extrato::Falta(m_estoque, qt)) {
        Dialogs::warning(kSemEstoque);
        btnInserir->setEnabled(false);
        return;
    }
    if (ContaCaracteres(m_cliente.value(QStringLiteral("uf")).toString().trimmed()) < 2) {
        Dialogs::warning(QStringLiteral("Este cliente não tem o código da UF informada em seu cadastro."
                                        " Não posso prosseguir a operação."));
        return;
    }
    InsereLinha(m_cliente.value(QStringLiteral("codcli")).toInt(), true, false);
}

void TfrmDigitacaoNFNegociar::btnSalvarClick()
{
    if (!IniciaSalvar())
        return;
    // The lambda holds n by reference; this works because Gera calls it before returning, while n
    // still exists.
    const NotaNegociar n{m_numped, dentroDoEstado(), consolidacao()};
    Gera([&n] { return GeraNotaNegociar(n); });
}
