/*
 * Shows one cadperfil row as pages of check boxes and writes the ticks back as "S" or "N". A fixed
 * table of rights drives everything: the constructor makes one box per entry, and reading, lookup
 * and saving walk the same table by index, so box i belongs to entry i. The data goes from the row
 * into the boxes in lePerfil, and from the boxes into a single UPDATE in btnSalvarClick. Editing
 * is a two-state cycle kept in the enabled flags of the buttons and pages: btnAlterarClick opens
 * it, and a successful save or a cancel closes it.
 */
#include "tfrmdetperfil.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The position of a title is the number that DireitoPerfil::aba refers to and also the index of
// its page in PageControl1. Inserting or moving a title therefore means renumbering the entries of
// DireitosPerfil().
const QStringList &AbasDireitos()
{
    // Built once on the first call and kept until the program ends, so callers may hold the
    // returned reference.
    static const QStringList abas{
        QStringLiteral("Cadastros"),  QStringLiteral("Operações"), QStringLiteral("Operações 2"),
        QStringLiteral("Relatórios"), QStringLiteral("Análises"),  QStringLiteral("Integrações"),
    };
    return abas;
}

// The order of the entries is a contract: m_caixas is filled in this order and later read by the
// same index. Within a tab the order also decides where a box stands. Entries may be added or
// moved freely as long as aba stays between 0 and 5, because the constructor uses it unchecked as
// an index, and as long as coluna names a column of cadperfil, because every name here goes into
// the UPDATE.
const QList<DireitoPerfil> &DireitosPerfil()
{
    static const QList<DireitoPerfil> direitos{
    {0, "cadclient", "Cadastro de Clientes"},
    {0, "cadcontagerencial", "Cadastro de Contas Gerenciais"},
    {0, "cadempresa", "Cadastro da Empresa"},
    {0, "caddepartamento", "Cadastro de Departamentos"},
    {0, "cadforncedor", "Cadastro de Fornecedores"},
    {0, "cadfuncionario", "Cadastro de Funcionários e Equipes"},
    {0, "cadgrupoconta", "Cadastro de Grupo de Contas"},
    {0, "cadmoedas", "Cadastro de Moedas"},
    {0, "cadproduto", "Cadastro de Produtos"},
    {0, "cadperfil", "Cadastro de Perfil"},
    {0, "cadusuario", "Cadastro de Usuários"},
    {0, "cadagenda", "Cadastro de Agenda"},
    {0, "cadbanco", "Cadastro de Bancos"},
    {0, "opcalculocustos", "Cálculo de Custos"},
    {0, "cadparametro", "Cadastro de Parâmetros"},
    {0, "cadsecao", "Cadastro de Seção"},
    {0, "CadProdInacabado", "Cadastro de Produto Inacabado"},
    {0, "CadMontProdInacabado", "Montagem do Produto Inacabado"},
    {0, "CadMontagemProduto", "Montagem de Produtos"},
    {0, "CadMateriaPrima", "Cadastro de Matéria Prima"},
    {0, "CadLayout", "Cadastro de Layout NF"},
    {0, "CadChqProprio", "Cadastro de Cheques Próprios"},
    {0, "CadContContabil", "Cadastro de Conta Contábil"},
    {0, "CadLote", "Cadastro de Carregamentos"},
    {0, "CadNovaMontProdFinal", "Nova Montagem de Produto Final"},
    {0, "CadNovaMontProdInacabado", "Nova Montagem de Produto Inacabado"},
    {0, "CadCorrentista", "Cadastro de Correntista"},
    {0, "CadRamosAtiv", "Cadastro de Ramo de Atividade"},
    {1, "opbaixavale", "Baixa de Vales"},
    {1, "opcaixa", "Recebimento do Caixa"},
    {1, "opcancped", "Cancelamento de Pedidos"},
    {1, "opconsultcomissao", "Consulta e Pagamento de Comissão"},
    {1, "opcontrolecartoes", "Controle de Cartões de Crédito"},
    {1, "opinccontaspagar", "Inclusão de Contas a Pagar"},
    {1, "opincvale", "Inclusão de Vales"},
    {1, "oprecebimentos", "Recebimento de Títulos em Aberto"},
    {1, "opvendas", "Vendas"},
    {1, "oppedidos", "Consulta de Pedidos"},
    {1, "mensagensfinanc", "Quadro de Mensagens Financeiras"},
    {1, "opvendaprodutos", "Venda de Produtos"},
    {1, "OpRelInventario", "Relação de Invetário"},
    {1, "OpGerIinventario", "Gerar Inventário"},
    {1, "OpDigInventario", "Digitação do Inventário"},
    {1, "OpRelContagem", "Relação de Contagem do Inventário"},
    {1, "OpAtualizaInventario", "Atualiza Inventário"},
    {1, "OpAtualizaNFEntrada", "Atualização de NF Entradas"},
    {1, "OpCancelamentoNFEntrada", "Cancelamento de NF Entradas"},
    {1, "OpLancamentoAvulsoContasReceber", "Lançamento Avulso de Contas a Receber"},
    {1, "AtualEstEntMerc", "Atualiza o estoque na entrada de Mercadoria"},
    {1, "OpGeraArqNFe", "Gerador do Arquivo de Nota Fiscal Eletrônica - NFe"},
    {1, "OpDevFornec", "Devolução a Fornecedor"},
    {1, "OpCancNFSaida", "Cancelamento de Notas de Saída"},
    {1, "oppedfunc", "Pedidos  Funcionários"},
    {1, "OpEntMerc", "Entrada de Mercadorias"},
    {1, "OpGeraNotaFiscal", "Gera Nota Fiscal"},
    {1, "OpGeraDIEF", "Gerador DIEF"},
    {1, "OpDigBlocoSerieD", "Digitação do Bloco Série \"D\""},
    {1, "OpEmissaoNfe", "Emissão da NF-e"},
    {1, "OpEmissaoNF", "Consulta de Cliente"},
    {1, "OpRetornoNFNegociar", "Retorno da Nota Negociar"},
    {1, "OpRetAvulsaAmoxarife", "Retirada Avulsa do Almoxarifado"},
    {1, "OpLiberacoes", "Liberação de Crédito"},
    {2, "OpVisualizaNFSaida", "Visualizar Nota Fiscal de Saída"},
    {2, "OpNfServico", "Gerador de Notas de Serviços"},
    {2, "OpRegEstoque", "Regulador de Estoque"},
    {2, "OpFichaProducao", "Ficha de Produção"},
    {2, "OpExtratoBancario", "Extrato Bancário"},
    {2, "OpLancExtratoBancario", "Lançamento de Extrato Bancário"},
    {2, "OpMontagemLote", "Montagem de Carregamentos"},
    {2, "OpCancelamentoLotes", "Cancelamento de Carregamentos"},
    {2, "OpImpressaoPedidoLote", "Impressão de Pedido por Carregamento"},
    {2, "OpFinalizaOS", "Finaliza \"OS\""},
    {2, "OpGeradorOS", "Gerador de \"OS\""},
    {2, "opbaixacontaspagar", "Baixa de Contas a Pagar"},
    {2, "OpFichaProducaoNova", "Ficha de Produção - Nova"},
    {2, "OpConsultaPortador", "Consulta Portador do Título"},
    {2, "OpRelPedFunc", "Relação de Pedidos de Funcionários"},
    {2, "OpManutencaoCheques", "Manutenção de Cheques"},
    {2, "OpControlCheque", "Controle de Cheques"},
    {2, "OpParcelamentoCPagar", "Lançamento de Parcelas Contas a Pagar"},
    {2, "OpCustodia", "Custódia de Cheques"},
    {2, "OpDepositoCheque", "Depósito de Cheques"},
    {2, "OpCartaCobranca", "Carta de Cobrança"},
    {2, "OpImpCarne", "Impressão de Carnê"},
    {2, "OpConciliacaoCH", "Conciliação de Cheques"},
    {2, "OpFolhaPagamento", "Folha de Pagamento"},
    {2, "OpAtualizaContagem", "Atualiza Contagem"},
    {2, "OpConferenciaEstoque", "Conferência de Estoque"},
    {2, "OpListaInventario", "Lista de Inventário"},
    {2, "OpManutencaoTitulos", "Manutenção de Títulos"},
    {2, "OpCredDNCaixa", "Lançamento de Crédito de Dinheiro no Caixa"},
    {2, "OpCredCHCaixa", "Lançamento de Crédito em Cheque no Caixa"},
    {2, "OpEspeciePagamento", "Relação por Espécie de Pagamento"},
    {2, "OpLancCredCliAvulso", "Lançamento Avulso de Crédito de Cliente"},
    {2, "OpDevCHaoCliente", "Devolução de Cheques ao Cliente"},
    {2, "OpDespFunc", "Despesa de Funcionários"},
    {2, "OpTransferenciaNumerarios", "Transferencia de Numerários"},
    {2, "OpRecAvulsoServico", "Recibo Avulso de Serviço"},
    {2, "AlteraOrcamento", "Transforma Orçamento em Pedido"},
    {2, "OpOsPendente", "Relação de OS's Pendentes"},
    {3, "reltitliq", "Relação de Títulos Liquidados"},
    {3, "relreccaixa", "Relação de Recebimentos do Caixa"},
    {3, "relprecos", "Relação de Preços"},
    {3, "relcontaspagas", "Relação de Contas Pagas"},
    {3, "relcontaspagar", "Relação de Contas a Pagar"},
    {3, "relclientessemmovimentacao", "Relação de Clientes Sem Movimentação"},
    {3, "relaniversario", "Realção de Anivesariantes"},
    {3, "relfuxocaixa", "Relação de Fluxo de Caixa"},
    {3, "RelTituloEmAberto", "Relação de Títulos Em Aberto"},
    {3, "RelFornecedores", "Relação de Fornecedores"},
    {3, "RelProdFornec", "Relação de Produtos por Fornecedores"},
    {3, "RelEntradaMercadoria", "Relação de Entrada de Mercadoria"},
    {3, "RelLivroCaixa", "Livro Caixa"},
    {3, "RelInventarioFiscal", "Relação de Inventário"},
    {3, "RelConfEstoque", "Relação de Conferencia de Estoque"},
    {3, "RelMovItensFiscal", "Relatório de Movimentação Fiscal"},
    {3, "RelExtratoProd", "Extrato de Produtos"},
    {3, "RelNFSaidas", "Relação de Notas Fiscais de Saídas"},
    {3, "RelEntSai", "Análise de Notas de Entradas e Saídas"},
    {3, "RelChPropUtil", "Relação de Cheques Próprios Utilizados"},
    {3, "RelCaixa", "Relatório do Caixa"},
    {3, "RelCustodias", "Relação de Custódias"},
    {3, "RelDepositoCH", "Relatório de Depósitos de Cheques"},
    {3, "RelDevCheques", "Relação de Cheques Devolvidos"},
    {3, "RelChPagFornec", "Relação de Cheques de Pagamento a Fornecedor"},
    {3, "RelCredFornec", "Relação de Créditos de Fornecedores"},
    {3, "RelCartaoCredito", "Relação de Cartões de Créditos"},
    {3, "RelMovPeriodo", "Relação Movimentações do Período"},
    {3, "RelDataEntrega", "Relação de Data de Entrega"},
    {3, "RelCredCli", "Relação de Crédito de Clientes"},
    {3, "RelClienteRamosAtiv", "Relação de Clientes por Ramos de Atividade"},
    {3, "RelControlPedido", "Relação de Controle de Pedido"},
    {3, "RelRetAvulsaAvaria", "Relação de Retirada Avulsa de Avaria"},
    {4, "reltpvenda", "Relação de Vendas por Tipo de Pagamento"},
    {4, "anestoque", "Análise de Estoque"},
    {4, "anabccli", "ABC de Clientes"},
    {4, "anabcprod", "ABC de Produto"},
    {4, "ancomissao", "Análise de Comissão"},
    {4, "AnHistCli", "Histórico de Clientes"},   // the right its action reads
    {4, "aninadim", "Análise de Inadimplencia"},
    {4, "anresultado", "Análise de Resultado"},
    {4, "anvendas", "Análise de Vendas"},
    {4, "anprojvendas", "Projeção de Vendas"},
    {4, "AnNivEst", "Análise de Nível de Estoque"},
    {4, "AnGiro", "Análise de Giro"},
    {4, "AnPrazo", "Análise de Prazo"},
    {4, "AnVendasCidade", "Análise de Vendas por Cidade"},
    {4, "AnVendaPorFornecedor", "Análise de Vendas por Fornecedor"},
    {4, "AnVendaDepartamento", "Análise de Vendas por Departamento"},
    {4, "AnVendaSecao", "Análise de Vendas por Seção"},
    {4, "AnProdutoSemVenda", "Análise de Produtos sem Vendas"},
    {4, "AnLucroProduto", "Análise de Lucro por Produto"},
    {4, "AnLucroSecao", "Análise de Lucro por Seção"},
    {4, "AnPontoEquilibrio", "Análise Ponto de Equilíbrio"},
    {4, "AnLiqContPagar", "Análise de Liquidação de Contas a Pagar"},
    {4, "DARF", "DARF"},
    {4, "AnConsCliProd", "Consumo de Clientes X Produtos"},
    {4, "AnDespesas", "Análise de Despesas"},
    {4, "AnCaixaSimples", "Caixa Simples"},
    {4, "AnLucroPedido", "Análise de Lucro por Pedido"},
    {4, "AnReabatecimento", "Relatório de Reabastecimento de Estoque"},
    {4, "AnPositClientes", "Análise de Positivação de Clientes"},
    {4, "AnContReceberVendedor", "Análise de Contas Receber por Vendedor"},
    {4, "AnVendasVendedor", "Relatório de Vendas por Vendedor"},
    {4, "AnLibPreco", "Análise de Liberação de Preço"},
    {4, "AnExtContasGerenciais", "Extrato de Contas Gerenciais"},
    {4, "AnPerfProduto", "Análise de Performance de Produtos"},
    {4, "AnFinanciamento", "Análise de Financiamento PRICE"},
    {5, "IntFortes", "Integração com Sistema Fortes"},
    {5, "IntLider", "Integração com Sistema Líder"},
    };
    return direitos;
}

namespace {

// Column names are read as Latin-1, which suffices for their plain ASCII letters. The captions
// hold accented letters and are decoded as UTF-8 instead.
QString coluna(const DireitoPerfil &d)
{
    return QLatin1String(d.coluna);
}

} // namespace

// Builds the whole screen before it reads any data: lePerfil writes to lblPerfil and to every
// entry of m_caixas, so both must exist by then.
TfrmDetPerfil::TfrmDetPerfil(const QVariant &codperfil, QWidget *owner) : TfrmModelo(owner), m_codperfil(codperfil)
{
    setObjectName(QStringLiteral("frmDetPerfil"));
    setWindowTitle(QStringLiteral("Detalhes do Perfil"));

    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar, btnSair})
        bar->addWidget(b);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Perfil:"), Panel1));
    lblPerfil = new QLabel(Panel1);
    lblPerfil->setObjectName(QStringLiteral("lblPerfil"));
    // The stretch of 1 gives the label the width left over, which keeps the buttons together on
    // the left.
    bar->addWidget(lblPerfil, 1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(PageControl1);

    // Two columns of boxes a tab, in the order of the list.
    QList<QGridLayout *> grades;
    // One running count per tab of the boxes placed so far. Like grades and totais it is indexed
    // by aba, so each needs exactly one element per title.
    QList<int> usados;
    for (int i = 0; i < AbasDireitos().size(); ++i) {
        // Created without a parent because addTab hands the page over to the tab widget, which
        // then owns it.
        auto *aba = new QWidget;
        aba->setObjectName(QStringLiteral("tabDireitos%1").arg(i + 1));
        PageControl1->addTab(aba, AbasDireitos().at(i));
        grades << new QGridLayout(aba);
        usados << 0;
    }
    // The totals need a pass of their own: the height of a column depends on how many boxes the
    // tab will hold, which must be known before the first one is placed.
    QList<int> totais(AbasDireitos().size(), 0);
    for (const DireitoPerfil &d : DireitosPerfil())
        ++totais[d.aba];
    for (const DireitoPerfil &d : DireitosPerfil()) {
        // Works because the loop above added the pages in title order, so the page index equals
        // aba.
        QWidget *aba = PageControl1->widget(d.aba);
        auto *c = new QCheckBox(QString::fromUtf8(d.legenda), aba);
        // The name keeps the column's spelling from the list, for example chkcadproduto but
        // chkCadLayout.
        c->setObjectName(QStringLiteral("chk") + coluna(d));
        // Half the tab's boxes, rounded up, so an odd one goes to the left column: with 5 boxes
        // this gives 3, so n = 0, 1, 2 fill rows 0 to 2 on the left and n = 3, 4 fill rows 0 and 1
        // on the right. Without the rounding the fifth box would start a third column. A tab of 2
        // gives 1, so its boxes stand side by side.
        const int porColuna = (totais[d.aba] + 1) / 2;
        const int n = usados[d.aba]++;
        grades[d.aba]->addWidget(c, n % porColuna, n / porColuna);
        // Appended once per entry and in list order, which is what makes the shared index valid.
        m_caixas << c;
    }
    // Gives the spare height to an empty row below the last box; otherwise the rows would spread
    // over the whole page.
    for (QGridLayout *g : grades)
        g->setRowStretch(g->rowCount(), 1);

    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });

    PageControl1->setCurrentIndex(0);
    lePerfil();
    estadoNavegacao(false);
    // Has to follow estadoNavegacao, which turns this button off whatever its argument is.
    btnAlterar->setEnabled(true);
}

// Finds a box by its column name with a linear search, ignoring case because the list mixes
// spellings such as "cadproduto" and "CadLayout". The result is nullptr for a name not in the
// list, so callers must check it.
QCheckBox *TfrmDetPerfil::caixa(const QString &col) const
{
    const auto &direitos = DireitosPerfil();
    for (int i = 0; i < direitos.size(); ++i)
        if (col.compare(coluna(direitos.at(i)), Qt::CaseInsensitive) == 0)
            return m_caixas.at(i);
    return nullptr;
}

// Brings the boxes in line with the stored row and overwrites any ticks not yet saved. Both
// opening and cancelling an edit rely on that.
void TfrmDetPerfil::lePerfil()
{
    // Fetching all columns lets the loop below pick each right by name, so a new entry in the list
    // needs no change to this statement.
    const auto row = Db::first(QStringLiteral("SELECT * FROM cadperfil WHERE codperfil = ?"), {m_codperfil});
    // With no such profile the name and all ticks are cleared, so nothing from an earlier read
    // stays on screen.
    if (!row) {
        lblPerfil->clear();
        for (QCheckBox *c : std::as_const(m_caixas))
            c->setChecked(false);
        return;
    }
    lblPerfil->setText(row->value(QStringLiteral("perfil")).toString());
    const auto &direitos = DireitosPerfil();
    // Only an exact capital "S" counts as granted. An empty value or a lower-case "s" shows as
    // unchecked, and the next save then stores it as "N".
    for (int i = 0; i < direitos.size(); ++i)
        m_caixas.at(i)->setChecked(row->value(coluna(direitos.at(i))).toString() == QLatin1String("S"));
}

// Switches between viewing (false) and editing (true). Salvar and Cancelar are open only while
// editing and Sair only while not, so the user has to finish an edit before leaving with that
// button.
void TfrmDetPerfil::estadoNavegacao(bool editando)
{
    btnAlterar->setEnabled(false);
    btnSalvar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    btnSair->setEnabled(!editando);
    // Disables the pages and not PageControl1 itself, so the tabs can still be browsed while the
    // boxes are locked.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setEnabled(editando);
}

// The click methods are public and can be called without a click, so each one tests its own button
// first and does nothing in the wrong state.
void TfrmDetPerfil::btnAlterarClick()
{
    if (!btnAlterar->isEnabled())
        return;
    // Start from the row as it is now: another station may have changed it.
    lePerfil();
    estadoNavegacao(true);
}

// Returns true only when the update went through; a call outside editing and a database error both
// give false.
bool TfrmDetPerfil::btnSalvarClick()
{
    if (!btnSalvar->isEnabled())
        return false;
    // Both lists grow in the same loop, so the nth placeholder gets the nth value. Changed or not,
    // every right is written.
    QStringList sets;
    QVariantList valores;
    const auto &direitos = DireitosPerfil();
    for (int i = 0; i < direitos.size(); ++i) {
        // A column name can't be bound as a parameter, so it goes into the statement text, quoted
        // and taken from the fixed list. The values are bound.
        sets << Db::quoted(coluna(direitos.at(i))) + QStringLiteral(" = ?");
        valores << (m_caixas.at(i)->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // Must come after the loop, since the placeholder of the WHERE clause is the last one in the
    // statement.
    valores << m_codperfil;
    try {
        Db::emTransacao([&] {
            Db::exec(QStringLiteral("UPDATE cadperfil SET %1 WHERE codperfil = ?").arg(sets.join(QStringLiteral(", "))),
                     valores);
        });
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return false;   // still editing: nothing was lost
    }
    // Reached only after the transaction has ended without an error, so the boxes lock showing
    // what was just stored.
    estadoNavegacao(false);
    return true;
}

void TfrmDetPerfil::btnCancelarClick()
{
    if (!btnCancelar->isEnabled())
        return;
    // Reading the row again is what discards the ticks; no copy of the earlier state is kept.
    lePerfil();
    estadoNavegacao(false);
}

void TfrmDetPerfil::btnSairClick()
{
    if (btnSair->isEnabled())
        reject();
}
