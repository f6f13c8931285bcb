/*
 * Turns one static table of actions into QActions, builds the main menu and the tool bar from
 * them, and opens the screen behind an action when it is triggered. The constructor fills
 * m_actions, which the later calls share, so buildMenu and buildToolBar look their actions up
 * there. A trigger goes to execute, which may refuse with a warning or swap the screen before it
 * calls ScreenRegistry::open. updateRights and disableAll switch the shared QActions on and off,
 * and second entries with their own caption follow through the changed signal. Plain menu entries
 * and hot keys do not pass through execute.
 */
#include "actioncatalog.h"

#include "platform/dialogs.h"
#include "platform/system.h"
#include "shell/screenregistry.h"
#include "shell/session.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QMenu>
#include <QHash>
#include <QMenuBar>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

// One row of kActions, held as bare pointers to literals so that the table needs no QString built
// per row. definitions() converts the rows once into ActionDef, and the rest of the code reads
// that list. The field order must match the braces in the table, since the rows are filled by
// position.
struct RawDef
{
    // The key that ties everything together: menuTree, the tool bar table and the name sets in
    // execute all refer to an action by this exact spelling, odd ones such as "CadForncedor"
    // included. It must be unique, because definition() and m_actions are keyed by it and a second
    // row with the same name would replace the first there.
    const char *name;
    // Carried over into ActionDef only; the place of an action in the menu comes from menuTree.
    // RelCartaoCredito, for instance, has the category "Operações" and sits in the submenu "Cartão
    // de Crédito".
    const char *category;
    // Text of the QAction, and so of each menu entry or button bound to it directly. It is UTF-8
    // and may differ from what a Captioned entry or a tool bar button shows for the same action.
    const char *caption;
    // Class name handed to ScreenRegistry::open. It need not be unique: OpPedidos and RelImpressao
    // both name "TfrmConsultaPedidos". For OpRetAvulsaAmoxarife it is only the default, since
    // execute may choose another screen.
    const char *screen;
    int subsystem;
    // Name of the field that updateRights looks up in the login row. It can differ from the
    // action's name, as with CadCliente and "CadClient" or AnDARF and "DARF", and two actions can
    // share one: AnMovCaixa and AnCaixaSimples both read "AnCaixaSimples". Correcting the spelling
    // here alone would make the lookup miss the field and disable the action.
    const char *rightColumn;
};

// The action list in its order. The right column is the action's name but
// for a few historical names; an empty one means "always enabled".
const RawDef kActions[] = {
    {"CadFuncionario", "Cadastros", "Cadastro de Funcionários", "TfrmCadastroDeFuncionarios", 2, "CadFuncionario"},
    {"CadEmpresa", "Cadastros", "Cadastro da Empresa", "TfrmCadastroEmpresa", 1, "CadEmpresa"},
    {"CadProduto", "Cadastros", "Produtos", "TfrmCustos", 2, "CadProduto"},
    {"CadDepartamento", "Cadastros", "Cadastro de Departamento", "TfrmCadastroDepartamento", 2, "CadDepartamento"},
    {"CadForncedor", "Cadastros", "Fornecedores", "TfrmCadastroFornecedores", 2, "CadForncedor"},
    {"CadCliente", "Cadastros", "Clientes", "TfrmCadastroClientes", 2, "CadClient"},
    {"CadGrupoConta", "Cadastros", "Cadastro de Grupo de Contas", "TfrmCadastoGrupoContas", 8, "CadGrupoConta"},
    {"CadContaGerencial", "Cadastros", "Cadastro de Contas Gerenciais", "TfrmCadastroContaGerencial", 8, "CadContaGerencial"},
    {"OpIncVale", "Operações", "Inclusão de Vales", "TfrmInclusaoVale", 7, "OpIncVale"},
    {"OpBaixaVale", "Operações", "Baixa de Vales", "TfrmBaixaVales", 7, "OpBaixaVale"},
    {"CadMoedas", "Cadastros", "Cadastro de Moedas", "TfrmCadastroMoeda", 2, "CadMoedas"},
    {"RelAniversario", "Relatorios", "Relação de Aniversariantes", "TfrmRelacaoAniversariantes", 2, "RelAniversario"},
    {"RelClientesSemMovimentacao", "Relatorios", "Relatório de Clientes Sem Movimentação", "TfrmRelatorioClientesSemMovimentacao", 2, "RelClientesSemMovimentacao"},
    {"OpCalculoCustos", "Operações", "Cálculo de Custos", "TfrmCalculoDeCustos", 9, "OpCalculoCustos"},
    {"OpCaixa", "Operações", "Caixa", "TfrmFaturamento", 4, "OpCaixa"},
    {"OpConsultComissao", "Operações", "Consulta de Comissão", "TfrmFormularioComissao", 10, "OpConsultComissao"},
    {"OpControleCartoes", "Operações", "Controle de Cartões de Créditos", "TfrmControleCartoes", 4, "OpControleCartoes"},
    {"CadUsuario", "Cadastros", "Cadastro de Usuários", "TfrmCadastroUsuario", 1, "CadUsuario"},
    {"OpIncContasPagar", "Operações", "Inclusão de Contas a Pagar", "TfrmCadastroContasAPagar", 7, "OpIncContasPagar"},
    {"OpRecebimentos", "Operações", "Recebimentos de Títulos em Aberto", "TfrmRecebimentoCaixa", 4, "OpRecebimentos"},
    {"RelContasPagas", "Relatorios", "Relação de Contas Pagas", "TfrmRelacaoContasPagas", 7, "RelContasPagas"},
    {"RelContasPagar", "Relatorios", "Relação de Contas a Pagar", "TfrmRelacaoContasAPagar", 7, "RelContasPagar"},
    {"RelRecCaixa", "Relatorios", "Relação de Recebimentos do Caixa", "TfrmRelacaoRecebimentoCaixa", 4, "RelRecCaixa"},
    {"RelTitLiq", "Relatorios", "Relação de Títulos Liquidados", "TfrmTitulosLiquidadosPeriodo", 4, "RelTitLiq"},
    {"AnResultado", "Analises", "Resultado da Empresa", "TfrmResultadoEmpresa", 8, "AnResultado"},
    {"RelPrecos", "Relatorios", "Tabela de Preços", "TfrmRelacaoPrecos", 10, "RelPrecos"},
    {"AnABCCli", "Analises", "ABC de Clientes", "TfrmABCClientes", 10, "AnABCCli"},
    {"AnABCProd", "Analises", "ABC de Serviços e Produtos", "TfrmABCProdutos", 10, "AnABCProd"},
    {"AnComissao", "Analises", "Relação de Comissão", "TfrmRelacaoComissao", 10, "AnComissao"},
    {"AnVendas", "Analises", "Relação de Vendas", "TfrmRelacaoVendas", 10, "AnVendas"},
    {"AnInadim", "Analises", "Relação de Inadimplencia", "TfrmRelacaoInadimplencia", 4, "AnInadim"},
    {"AnHistCli", "Analises", "Histórico de Clientes", "TfrmRelHistoricoClientes", 10, "AnHistCli"},
    {"OpCancPed", "Operações", "Cancelamento de Pedidos", "TfrmCancelPedidos", 3, "OpCancPed"},
    {"CadPerfil", "Cadastros", "Cadastro de Perfis", "TfrmCadPerfil", 1, "CadPerfil"},
    {"AnEstoque", "Analises", "Relação de Estoque", "TfrmRelEstoque", 5, "AnEstoque"},
    {"OpPedidos", "Operações", "Relação de Pedidos", "TfrmConsultaPedidos", 3, "OpPedidos"},
    {"OpPedFunc", "Operações", "Pedidos  Funcionários", "TfrmVendaFunc", 3, "OpPedFunc"},
    {"CadBanco", "Cadastros", "Cadastro de Bancos", "TfrmCadastroBanco", 2, "CadBanco"},
    {"CadAgenda", "Cadastros", "Cadastro de Agenda", "TfrmAgendamento", 10, "CadAgenda"},
    {"AnVendTpPag", "Analises", "Relatório de Vendas por Tipo de Pagamento", "TfrmRelatorioVendasTipoPagamento", 10, "RelTpVenda"},
    {"CadParametro", "Cadastros", "Cadastro de Parâmetros", "TfrmParametros", 1, "CadParametro"},
    {"OpEntMerc", "Operações", "Entrada de Mercadorias", "TfrmEntMercadoria", 5, "OpEntMerc"},
    {"AnProjVendas", "Analises", "Projeção de Vendas", "TfrmProjecaoVendas", 10, "AnProjVendas"},
    {"RelFluxoCaixa", "Relatorios", "Fluxo de Caixa", "TfrmFluxoCaixaReal", 8, "RelFuxoCaixa"},
    {"CadSecao", "Cadastros", "Cadastro de Seção", "TfrmCadSecao", 2, "CadSecao"},
    {"OpVendaProdutos", "Operações", "Vendas de Produtos", "TfrmVendasQX", 3, "OpVendaProdutos"},
    {"RelTituloEmAberto", "Relatorios", "Relação de Títulos em Aberto", "TfrmRelTitulosAbertos", 4, "RelTituloEmAberto"},
    {"AnNivEst", "Analises", "Análise de Nível de Estoque", "TfrmAnaliseEstoque", 5, "AnNivEst"},
    {"OpRelInventario", "Operações", "Relação de Invetário", "TfrmRelInventario", 5, "OpRelInventario"},
    {"OpGerIinventario", "Operações", "Gerar Inventário", "TfrmGeraInventario", 5, "OpGerIinventario"},
    {"OpDigInventario", "Operações", "Digitação do Inventário", "TfrmDigitacaoInventario", 5, "OpDigInventario"},
    {"OpRelContagem", "Operações", "Relação de Contagem", "TfrmRelacaoContagemInventario", 5, "OpRelContagem"},
    {"OpAtualizaInventario", "Operações", "Atualiza Inventário", "TfrmAtualizaInventario", 5, "OpAtualizaInventario"},
    {"RelEntradaMercadoria", "Relatorios", "Relação de Entrada de Mercadorias", "TfrmRelEntradaMercadorias", 5, "RelEntradaMercadoria"},
    {"OpFolhaPagamento", "Operações", "Folha de Pagamento", "TfrmFolhaPgto", 7, "OpFolhaPagamento"},
    {"OpAtualizaNFEntrada", "Operações", "Atualização de Estoque - Nota de Entrada", "TfrmAtualizaNFEntrada", 5, "OpAtualizaNFEntrada"},
    {"OpCancelamentoNFEntrada", "Operações", "Cancelamento de Nota Fiscal de Entrada", "TfrmCancelaNFEntrada", 5, "OpCancelamentoNFEntrada"},
    {"AnGiro", "Analises", "Análise de Giro", "TfrmAnaliseGiro", 5, "AnGiro"},
    {"OpGeraNotaFiscal", "Operações", "Gera Nota Fiscal", "TfrmGeraNotaFiscal", 6, "OpGeraNotaFiscal"},
    {"AnPrazo", "Analises", "Análise de Prazos", "TfrmAnalisePrazo", 10, "AnPrazo"},
    {"AnVendasCidade", "Analises", "Análise de Vendas por Cidade", "TfrmAnaliseVendaPorCidade", 10, "AnVendasCidade"},
    {"RelFornecedores", "Relatorios", "Relação de Fornecedores", "TfrmRelFornecedor", 2, "RelFornecedores"},
    {"RelProdFornec", "Relatorios", "Relação de Produtos por Fornecedor", "TfrmRelProdFornecedor", 2, "RelProdFornec"},
    {"AnVendaPorFornecedor", "Analises", "Análise de Vendas por Fornecedor", "TfrmVendaPorFornecedor", 10, "AnVendaPorFornecedor"},
    {"AnVendaDepartamento", "Analises", "Análise de Vendas por Departamento", "TfrmVendasPorDepartamento", 10, "AnVendaDepartamento"},
    {"AnVendaSecao", "Analises", "Análise de Vendas por Seção", "TfrmVendasSecao", 10, "AnVendaSecao"},
    {"AnProdutoSemVenda", "Analises", "Relação de Produtos sem Vendas", "TfrmProdutosSemVenda", 10, "AnProdutoSemVenda"},
    {"OpGeraDIEF", "Operações", "Gerador DIEF", "TfrmGerarDIEF", 6, "OpGeraDIEF"},
    {"AnLucroProduto", "Analises", "Análise de Lucratividade Por Itens", "TfrmAnaliseLucratividadePorItens", 10, "AnLucroProduto"},
    {"AnLucroSecao", "Analises", "Análise de Lucratividade por Seção", "TfrmAnaliseLucroSecao", 10, "AnLucroSecao"},
    {"OpDigBlocoSerieD", "Operações", "Digitação do Bloco Série \"D\"", "TfrmDigitacaoBlocoSerieD", 6, "OpDigBlocoSerieD"},
    {"OpLancAvulsoCReceber", "Operações", "Lancamento Avulso de Contas a Receber", "TfrmLancamentoAvulsoContasReceber", 4, "OpLancamentoAvulsoContasReceber"},
    {"AnPontoEquilibrio", "Analises", "Análise de Ponto de Equilíbrio", "TfrmPontoEquilibrio", 8, "AnPontoEquilibrio"},
    {"RelLivroCaixa", "Relatorios", "Livro Caixa", "TfrmLivroCaixa", 8, "RelLivroCaixa"},
    {"RelInventarioFiscal", "Relatorios", "Relação de Inventário", "TfrmRelInventarioFiscal", 5, "RelInventarioFiscal"},
    {"IntLider", "Integracoes", "Integração com o Sistema da Líder", "TfrmIntegracaoLider", 6, "IntLider"},
    {"IntFortes", "Integracoes", "Integração Sistema Fortes", "TfrmIntegracaoFortes", 6, "IntFortes"},
    {"OpGeraArqNFe", "Operações", "Gerar Arquivo da NF-e", "TfrmGeradorArqNFe", 6, "OpGeraArqNFe"},
    {"OpCancNFSaida", "Operações", "Cancelamento de Notas de Saída", "TfrmCancelamentoNFSaida", 6, "OpCancNFSaida"},
    {"OpDevFornec", "Operações", "Devolução a Fornecedor", "TfrmDevFornecedor", 6, "OpDevFornec"},
    {"OpEmissaoNF", "Operações", "Consulta de Cliente", "TfrmEmissaoNF", 6, "OpEmissaoNF"},
    {"RelConfEstoque", "Relatorios", "Relação de Conferencia de Estoque", "TfrmRelacaoConferenciaEstoque", 5, "RelConfEstoque"},
    {"OpRetornoNFNegociar", "Operações", "Retorno da Nota Negociar", "TfrmRetornoNotaNegociar", 6, "OpRetornoNFNegociar"},
    {"OpDigNFNegociar", "Operações", "Digitação de Notas Fiscal a Negociar", "TfrmDigitacaoNFNegociar", 6, "OpEmissaoNfe"},
    {"OpVisualizaNFSaida", "Operações", "Visualizar Nota Fiscal de Saída", "TfrmVisualizaNotaSaida", 6, "OpVisualizaNFSaida"},
    {"RelMovItensFiscal", "Relatorios", "Relatório de Movimentação Fiscal", "TfrmMovItensFiscal", 6, "RelMovItensFiscal"},
    {"CadLayout", "Cadastros", "Cadastro de Layout NF", "TfrmLayoutNF", 6, "CadLayout"},
    {"OpNfServico", "Operações", "Gerador de Notas de Serviços", "TfrmGeradorNFServico", 6, "OpNfServico"},
    {"RelExtratoProd", "Relatorios", "Extrato de Produtos", "TfrmExtratoProd", 5, "RelExtratoProd"},
    {"OpRegEstoque", "Operações", "Regulador de Estoque", "TfrmReguladorEstoque", 5, "OpRegEstoque"},
    {"RelNFSaidas", "Relatorios", "Relação de Notas Fiscais de Saídas", "TfrmRelNFSaidas", 6, "RelNFSaidas"},
    {"RelEntSai", "Relatorios", "Análise de Notas de Entradas e Saídas", "TfrmAnaliseEntradasSaidas", 6, "RelEntSai"},
    {"CadMateriaPrima", "Cadastros", "Cadastro de Matéria-Prima", "TfrmCadMateriaPrima", 9, "CadMateriaPrima"},
    {"CadProdInacabado", "Cadastros", "Cadastro de Produto Inacabado", "TfrmCadProdInacabado", 9, "CadProdInacabado"},
    {"CadMontagemProduto", "Cadastros", "Montagem de Produtos", "TfrmMotagemProdutos", 9, "CadMontagemProduto"},
    {"CadMontProdInacabado", "Cadastros", "Montagem do Produto Inacabado", "TfrmMontagemProdInacabado", 9, "CadMontProdInacabado"},
    {"OpFichaProducao", "Operações", "Ficha de Produção", "TfrmFichaProducao", 9, "OpFichaProducao"},
    {"CadChqProprio", "Cadastros", "Cadastro de Cheques Próprios", "TfrmCadastroChequeProprio", 8, "CadChqProprio"},
    {"RelChPropUtil", "Relatorios", "Relação de Cheques Próprios Utilizados", "TfrmRelChequesProprioUtilizados", 8, "RelChPropUtil"},
    {"RelCaixa", "Relatorios", "Relatório do Caixa", "TfrmRelCaixa", 8, "RelCaixa"},
    {"CadContContabil", "Cadastros", "Cadastro de Conta Contábil", "TfrmCadContaContabil", 8, "CadContContabil"},
    {"OpExtratoBancario", "Operações", "Extrato Bancário", "TfrmExtratoBancario", 8, "OpExtratoBancario"},
    {"OpLancExtratoBancario", "Operações", "Lançamento de Extrato Bancário", "TfrmLancExtratoBancario", 8, "OpLancExtratoBancario"},
    {"CadLote", "Cadastros", "Cadastro de Carregamentos", "TfrmCadLote", 9, "CadLote"},
    {"OpMontagemLote", "Operações", "Montagem de Carregamentos", "TfrmMotagemLote", 9, "OpMontagemLote"},
    {"OpCancelamentoLotes", "Operações", "Cancelamento de Carregamentos", "TfrmCancelamentoLotes", 9, "OpCancelamentoLotes"},
    {"OpImpressaoPedidoLote", "Operações", "Impressão de Pedido por Carregamento", "TfrmImpPedidosPorLote", 9, "OpImpressaoPedidoLote"},
    {"OpOsPendente", "Operações", "Relação de OS's Pendentes", "TfrmRelOSPendentes", 9, "OpOsPendente"},
    {"OpFinalizaOS", "Operações", "Finaliza \"OS\"", "TfrmFinalizaOS", 9, "OpFinalizaOS"},
    {"OpGeradorOS", "Operações", "Gerador de \"OS\"", "TfrmGeradorOS", 9, "OpGeradorOS"},
    {"OpBaixaContasPagar", "Operações", "Baixa de Contas a Pagar", "TfrmBaixaDeTituloAPagar", 7, "OpBaixaContasPagar"},
    {"CadNovaMontProdFinal", "Cadastros", "Nova Montagem de Produto Final", "TfrmNovaMontProdutos", 9, "CadNovaMontProdFinal"},
    {"CadNovaMontProdInacabado", "Cadastros", "Nova Montagem de Produto Inacabado", "TfrmNovaMontProdInacabados", 9, "CadNovaMontProdInacabado"},
    {"OpFichaProducaoNova", "Operações", "Ficha de Produção - Nova", "TfrmNovaFichaProducao", 9, "OpFichaProducaoNova"},
    {"OpConsultaPortador", "Operações", "Consulta Portador do Título", "TfrmConsultaPortador", 8, "OpConsultaPortador"},
    {"OpRelPedFunc", "Operações", "Relação de Pedidos de Funcionários", "TfrmRelPedFunc", 7, "OpRelPedFunc"},
    {"OpControlCheque", "Operações", "Controle de Cheques", "TfrmControleCheques", 8, "OpControlCheque"},
    {"OpManutencaoCheques", "Operações", "Manutenção de Cheques", "TfrmManutencaoCheques", 8, "OpManutencaoCheques"},
    {"CadCorrentista", "Cadastros", "Cadastro de Correntista", "TfrmCadCorrentista", 8, "CadCorrentista"},
    {"AnLiqContPagar", "Analises", "Análise de Liquidação de Contas a Pagar", "TfrmAnaliseLiqContPagar", 7, "AnLiqContPagar"},
    {"OpParcelamentoCPagar", "Operações", "Lançamento de Parcelas Contas a Pagar", "TfrmParcelamentoCPagar", 7, "OpParcelamentoCPagar"},
    {"AnDARF", "Analises", "DARF", "TfrmDARF", 6, "DARF"},
    {"OpCustodia", "Operações", "Custódia de Cheques", "TfrmCustodia", 8, "OpCustodia"},
    {"OpDepositoCheque", "Operações", "Depósito de Cheques", "TfrmDepositoCheque", 8, "OpDepositoCheque"},
    {"OpCartaCobranca", "Operações", "Carta de Cobrança", "TfrmCartaCobranca", 4, "OpCartaCobranca"},
    {"RelCustodias", "Relatorios", "Relação de Custódias", "TfrmRelCustodia", 8, "RelCustodias"},
    {"OpImpCarne", "Operações", "Impressão de Carnê", "TfrmEmissaoPromissoria", 4, "OpImpCarne"},
    {"RelDepositoCH", "Relatorios", "Relatório de Depósitos de Cheques", "TfrmRelDepositoCH", 8, "RelDepositoCH"},
    {"RelDevCheques", "Relatorios", "Relação de Cheques Devolvidos", "TfrmDevolucaoCheques", 8, "RelDevCheques"},
    {"RelChPagFornec", "Relatorios", "Relação de Cheques de Pagamento a Fornecedor", "TfrmRelChequesPagFornece", 8, "RelChPagFornec"},
    {"OpConciliacaoCH", "Operações", "Conciliação de Cheques", "TfrmConciliacaoCH", 8, "OpConciliacaoCH"},
    {"AnConsCliProd", "Analises", "Consumo de Clientes X Produtos", "TfrmConsumoClienteProduto", 10, "AnConsCliProd"},
    {"RelCredFornec", "Relatorios", "Relação de Créditos de Fornecedores", "TfrmRelCredFornec", 7, "RelCredFornec"},
    {"OpConferenciaEstoque", "Operações", "Conferência de Estoque", "TfrmListaConfEstoque", 5, "OpConferenciaEstoque"},
    {"OpListaInventario", "Operações", "Lista de Inventário", "TfrmListaInventario", 5, "OpListaInventario"},
    {"OpAtualizaContagem", "Operações", "Atualiza Contagem", "TfrmAtualizaContagem", 5, "OpAtualizaContagem"},
    {"RelCartaoCredito", "Operações", "Relação de Cartão de Crédito", "TfrmRelacaoCartaoCredito", 4, "RelCartaoCredito"},
    {"OpRetAvulsaAmoxarife", "Operações", "Retirada Avulsa de Matéria-prima", "TfrmRetiradaAvulsa", 5, "OpRetAvulsaAmoxarife"},
    {"RelMovPeriodo", "Relatorios", "Relatório de Movimentações por Período", "TfrmMovPeriodo", 8, "RelMovPeriodo"},
    {"AnDespesas", "Analises", "Análise de Despesas", "TfrmAnaliseDespesas", 7, "AnDespesas"},
    {"AnCaixaSimples", "Analises", "Caixa Simples", "TfrmCaixaSimples", 8, "AnCaixaSimples"},
    {"CadRamosAtiv", "Cadastros", "Cadastro de Ramos de Atividade", "TfrmCadRamosAtiv", 2, "CadRamosAtiv"},
    {"RelDataEntrega", "Relatorios", "Relatório de Data de Entrega", "TfrmRelDtEntrega", 10, "RelDataEntrega"},
    {"AnVendasVendedor", "Analises", "Análise Vendas por Vendedor", "TfrmVendasVendedor", 10, "AnVendasVendedor"},
    {"OpAlteraCliente", "Operações", "Alterar Cliente", "TfrmAlteraCliente", 4, ""},
    {"OpTrocaMercadoria", "Operações", "Troca de Mercadoria", "TfrmTrocaMercadoria", 10, ""},
    {"RelCredCli", "Relatorios", "Relação de Crédito de Clientes", "TfrmRelCredCliente", 4, "RelCredCli"},
    {"OpDepositoDinheiro", "Operações", "Depósito em Dinheiro", "TfrmDepositoDinheiro", 8, ""},
    {"AnContReceberVendedor", "Analises", "Análise de Contas Receber por Vendedor", "TfrmAnaliseContasReceberVendedor", 4, "AnContReceberVendedor"},
    {"RelClienteRamosAtiv", "Relatorios", "Relação Cliente Por Ramo de Atividade", "TfrmRelacaoClientePorRamo", 2, "RelClienteRamosAtiv"},
    {"OpRecalculoEstoque", "Operações", "Recalculo de Estoque", "TfrmRecalculaProd", 5, ""},
    {"AnPositClientes", "Analises", "Análise de Positivação de Clientes", "TfrmAnaliseDePositivacaoClientes", 10, "AnPositClientes"},
    {"AnLucroPedido", "Analises", "Análise de Lucratividade por Pedido", "TfrmAnaliseDeLucratividadePorPedido", 10, "AnLucroPedido"},
    {"AnReabatecimento", "Analises", "Relatório de Reabastecimento", "TfrmRelatorioReabastecimento", 5, "AnReabatecimento"},
    {"OpBaixaComissQuitacao", "Operações", "Baixa de Comissão por Quitação", "TfrmBaixaComissaoQuitacao", 10, ""},
    {"OpManutencaoTitulos", "Operações", "Manutenção de Títulos", "TfrmManutencaoTitulos", 4, "OpManutencaoTitulos"},
    {"OpEspeciePagamento", "Operações", "Relação por Espécie de Pagamento", "TfrmEspeciePagamento", 4, "OpEspeciePagamento"},
    {"OpCredCHCaixa", "Operações", "Crédito de Cheque Próprio no Caixa", "TfrmCredCHProprio", 8, "OpCredCHCaixa"},
    {"AnLibPreco", "Analises", "Análise de Liberação de Preços", "TfrmAnaliseLiberacaoPreco", 10, "AnLibPreco"},
    {"OpCredDNCaixa", "Operações", "Crédito em Dinheiro no Caixa", "TfrmCredDinheiroCaixa", 4, "OpCredDNCaixa"},
    {"AnExtContasGerenciais", "Analises", "Extrato de Contas Gerenciais", "TfrmExtratoContasGerenciais", 8, "AnExtContasGerenciais"},
    {"OpRecAvulsoServico", "Operações", "Recibo Avulso de Serviço", "TfrmRecibo", 4, "OpRecAvulsoServico"},
    {"OpLancCredCliAvulso", "Operações", "Lançamento de Crédito de Cliente Avulso", "TfrmLancCredCliAvulso", 4, "OpLancCredCliAvulso"},
    {"OpDevCHaoCliente", "Operações", "Devolução de Cheques ao Cliente", "TfrmDevolucaoChequeCliente", 8, "OpDevCHaoCliente"},
    {"OpTransferenciaNumerarios", "Operações", "Transferência de Numerários", "TfrmTransferenciaNumerarios", 8, "OpTransferenciaNumerarios"},
    {"OpDespFunc", "Operações", "Despesas do Funcionário", "TfrmDespesasFuncionarios", 7, "OpDespFunc"},
    {"AnPerfProduto", "Analises", "Análise de Performance de Produtos", "TfrmAnalisePerformanceProduto", 5, "AnPerfProduto"},
    {"AnFinanciamento", "Analises", "Análise de Financiamento PRICE", "TfrmAnFinanciamentoPRICE", 10, "AnFinanciamento"},
    {"RelControlPedido", "Relatorios", "Relação de Controle de Pedido", "TfrmRelControlePedido", 10, "RelControlPedido"},
    {"RelRetAvulsaAvaria", "Relatorios", "Relação de Retirada Avulsa de Avarias", "TfrmRelRetAvarias", 5, "RelRetAvulsaAvaria"},
    {"AnMovCaixa", "Analises", "Movimento do Caixa", "TfrmMovCaixa", 4, "AnCaixaSimples"},
    {"OpLacProdCarregamento", "Operações", "Lançamento de Produtos por Carregamento", "TfrmLancProdCarregamento", 10, ""},
    {"OpLancViagem", "Operações", "Lançamento  de Despesas de Viagem", "TfrmLancContaPagarLote", 7, ""},
    {"OpLancValeViagem", "Operações", "Lançamento de Vales de Viagens", "TfrmLancValesViagem", 7, ""},
    {"OpRelDevolucao", "Operações", "Relação de Devolução", "TfrmRelDevolucao", 10, ""},
    {"RelRenovGarantia", "Relatorios", "Relação de Renovação Garantia", "TfrmRelRenovacaoGarantia", 10, ""},
    {"RelFabricacao", "Relatorios", "Relatório de Fabricações", "TfrmRelFabricacao", 5, ""},
    {"RelReciboQuitados", "Relatorios", "Relação de Recibos Avulso", "TfrmRelReciboAvulsoQuitado", 4, ""},
    {"IntSysPDV", "Integracoes", "Integração SysPDV", "TfrmSysPDV", 10, ""},
    {"RelCliVendedor", "Relatorios", "Relação de Clientes por Vendedor", "TfrmRelCliVendedor", 10, ""},
    {"CadSubSecao", "Cadastros", "Cadastro de Sub-Seção", "TfrmCadSubSecao", 2, ""},
    {"OpManutComiss", "Operações", "Manutenção de Comissão - TORVELA", "TfrmManutComissao", 10, ""},
    {"OpAcertoComiss", "Operações", "Acerto de Comissão - TORVELA", "TfrmAcertoComissao", 10, ""},
    {"OpLiberacoes", "Operações", "Liberação de Crédito", "TfrmLiberacoes", 10, "OpLiberacoes"},
    {"OpTrocaGarantia", "Operações", "Troca de Mercadoria em Garantia", "TfrmDevolucaoMercGarantia", 10, ""},
    {"OpOrcamentos", "Operações", "Orçamentos", "TfrmOrcamentoQX", 3, ""},
    {"OpServicos", "Operações", "Serviços", "TfrmServicosQX", 3, ""},
    {"RelImpressao", "Relatorios", "Relatório de Impresão", "TfrmConsultaPedidos", 3, ""},
};

// The tables hold narrow literals with accented letters, so they have to be decoded as UTF-8
// explicitly whenever they become a QString, also when they serve as a lookup key.
QString u8(const char *s) { return QString::fromUtf8(s); }

// Shown by execute when an action of the old assembly process is asked for while UsaMontagemNova
// is "S". outraMontagem adds the advice after it, beginning with its own space.
const QString kRecusaMontagemNova = QStringLiteral(
    "Não posso continuar pelo fato de se estar parametrizado o uso do novo processo de montagem de produtos.");
// The counterpart for the new assembly process, shown when UsaMontagemNova is "N".
const QString kRecusaMontagemAntiga = QStringLiteral(
    "Não posso continuar pelo fato de não estar parametrizado o uso do novo processo de montagem de produtos.");
const QString kRecusaCarregamento = QStringLiteral("Não foi informado nenhum vendedor para este carregamento");
// First of the two refusals of OpDigNFNegociar, for an empty or "0" codcli_empresa. The one for
// CFOPNFConsolidada is reached only when this parameter is filled in.
const QString kRecusaCodCliEmpresa = QStringLiteral(
    "Por favor, verifique o código da empresa como cliente no Cadastro de Parâmetros do Sistema.");
const QString kRecusaCFOPConsolidada = QStringLiteral(
    "Por favor, verifique o código do CFOP da Nota Consolidada no Cadastro de Parâmetros do Sistema.");

// What an assembly screen refused for the generation in use says next: the
// screen of the same work in the other generation, and the setting that
// chooses the generation and where it is made.
QString outraMontagem(const QString &acao)
{
    // Keys are the actions of the old process and values those of the new one, so one table serves
    // both directions. These six names are the same as in montagemAntiga and montagemNova in
    // execute; a pair added there needs its row here too, or the advice would name no screen.
    static const QHash<QString, QString> par = {
        {QStringLiteral("CadMontagemProduto"), QStringLiteral("CadNovaMontProdFinal")},
        {QStringLiteral("CadMontProdInacabado"), QStringLiteral("CadNovaMontProdInacabado")},
        {QStringLiteral("OpFichaProducao"), QStringLiteral("OpFichaProducaoNova")}};
    // An old name is found as a key. A new name gives an empty result here, and the reverse search
    // by value finds its partner: "OpFichaProducaoNova" is no key, so par.key returns
    // "OpFichaProducao". The reverse search goes through the whole table, which is no cost with
    // three rows.
    QString outra = par.value(acao);
    if (outra.isEmpty())
        outra = par.key(acao);
    // The user knows screens by caption, so the name is turned into one: for "CadMontagemProduto"
    // the partner is "CadNovaMontProdFinal" and the message says "Nova Montagem de Produto Final".
    // Should the partner have no definition, its bare name is shown instead of following a null
    // pointer.
    const ActionDef *d = ActionCatalog::definition(outra);
    return QStringLiteral(" Use \"%1\" em vez desta tela. O processo é escolhido pelo parâmetro UsaMontagemNova"
                          " (\"Usa a Montagem Nova\" no Cadastro de Parâmetros, aba \"Parâmetros Diversos\").")
        .arg(d ? d->caption : outra);
}

// A parameter that must name something: empty or "0" means not configured.
bool parametroVazio(const QSqlRecord &par, const QString &field)
{
    // A field that the record does not have, or that is NULL, gives an empty string and so counts
    // as not configured, as does an entirely empty record. The trim lets " 0" count as "0".
    const QString v = par.value(field).toString();
    return v.isEmpty() || v.trimmed() == QLatin1String("0");
}

// --- the main menu -------------------------------------------------------

struct MenuItem
{
    // The kind decides which of the other fields buildMenu reads and what a click does. Action and
    // Captioned stand for a catalogue action and follow its rights; Plain and Executor open a
    // screen by its class; Sub only holds children; Logoff and Sair call the functions given to
    // buildMenu. A new kind needs its own case in the switch of buildMenu.
    enum Kind { Action, Captioned, Plain, Sub, Logoff, Sair, Executor };
    Kind kind;
    const char *text;    // own caption (Captioned, Plain, Sub, Logoff, Sair, Executor)
    const char *target;  // action name (Action, Captioned) or screen class (Plain, Executor)
    // Filled for Sub and left empty for the other kinds. The children are held by value, so the
    // tree owns all its nodes and nothing has to be freed by hand.
    std::vector<MenuItem> children;
};

// These one-letter helpers keep menuTree readable as a nested outline. Each fills the fields its
// kind needs and leaves the others null or empty. The name given here has to exist in kActions,
// because buildMenu looks it up in m_actions.
MenuItem A(const char *action) { return {MenuItem::Action, nullptr, action, {}}; }
MenuItem C(const char *caption, const char *action) { return {MenuItem::Captioned, caption, action, {}}; }
MenuItem P(const char *caption, const char *screen) { return {MenuItem::Plain, caption, screen, {}}; }
// The elements of an initializer_list are const, so the children are copied into the vector, again
// at each level of nesting. That happens once only, while the static tree of menuTree is built.
MenuItem M(const char *caption, std::initializer_list<MenuItem> children)
{
    return {MenuItem::Sub, caption, nullptr, std::vector<MenuItem>(children)};
}

const std::vector<MenuItem> &menuTree()
{
    // Order here is the order on screen. One action may appear in several menus: CadLote is in
    // both "Controle de Lotes" and "Controle de Carregamentos", and both show the same QAction, so
    // a change of rights reaches both. The outermost entries have to be made with M, since
    // buildMenu turns each of them into a menu without looking at its kind.
    static const std::vector<MenuItem> tree = {
        M("Principal",
          {A("OpOrcamentos"), P("Vendas", "TfrmVendasQX"), A("OpServicos"), C("Garantia / Troca", "OpTrocaGarantia"),
           M("Etiquetas",
             {P("Etiqueta Pequena", "TfrmEtiquetaPeq"), P("Etiqueta Grande", "TfrmEtiquetaGra"),
              P("Etiqueta Personalizada", "TfrmEtiquetaPersona")}),
           P("Pedido Compra", "TfrmPedidoCompra"), P("Conferência do Pedido Compra", "TfrmConfPedidoCompra"),
           A("OpTrocaGarantia"), A("OpLiberacoes")}),
        M("Cadastros",
          {M("&Empresa",
             {A("CadEmpresa"), A("CadFuncionario"), A("CadUsuario"), A("CadPerfil"), A("CadParametro"),
              A("CadLayout")}),
           A("CadForncedor"),
           M("&Produtos",
             {A("CadDepartamento"), A("CadSecao"), A("CadSubSecao"), A("CadProduto"), A("OpCalculoCustos"),
              A("CadMateriaPrima"), A("CadProdInacabado"), A("CadMontProdInacabado"), A("CadMontagemProduto"),
              M("Novo Controle Fabril", {A("CadNovaMontProdInacabado"), A("CadNovaMontProdFinal")})}),
           A("CadCliente"),
           M("Cadastros Gerenciais",
             {A("CadGrupoConta"), A("CadContaGerencial"), A("CadMoedas"), A("CadBanco"), A("CadContContabil"),
              A("CadChqProprio"), A("CadCorrentista"), A("CadRamosAtiv")}),
           {MenuItem::Logoff, "Logoff:", nullptr, {}}, {MenuItem::Sair, "Sai&r", nullptr, {}}}),
        M("Operações",
          {M("Entrada de Mercadoria",
             {A("OpEntMerc"), A("OpAtualizaNFEntrada"), A("OpCancelamentoNFEntrada"), A("OpTrocaMercadoria")}),
           M("Recebimentos",
             {A("OpCaixa"), M("Cartão de Crédito", {A("OpControleCartoes"), A("RelCartaoCredito")}),
              A("OpRecebimentos"), A("OpLancAvulsoCReceber"), A("OpImpCarne"), A("OpExtratoBancario"),
              A("OpConsultaPortador"), A("OpControlCheque"), A("OpCustodia"), A("OpDepositoCheque"),
              A("OpDepositoDinheiro"), A("OpConciliacaoCH"), A("OpCartaCobranca"), A("RelCredCli"),
              A("OpEspeciePagamento"), A("OpCredCHCaixa"), A("OpCredDNCaixa"),
              M("Recibo de Serviços", {A("OpRecAvulsoServico"), A("RelReciboQuitados")}), A("OpDevCHaoCliente"),
              A("OpTransferenciaNumerarios")}),
           M("Pagamentos",
             {A("OpIncContasPagar"), A("OpParcelamentoCPagar"), A("OpBaixaContasPagar"), A("OpConsultComissao"),
              A("OpManutComiss"), A("OpAcertoComiss"), A("OpBaixaComissQuitacao"), A("OpLancCredCliAvulso")}),
           A("OpCancPed"), A("OpPedidos"),
           M("Funcionários",
             {A("OpPedFunc"), A("OpRelPedFunc"), A("OpDespFunc"), A("OpFolhaPagamento"),
              M("Vales", {A("OpIncVale"), A("OpBaixaVale")})}),
           A("CadAgenda"), A("OpVendaProdutos"),
           M("Inventário",
             {A("OpRelInventario"), A("OpGerIinventario"), A("OpDigInventario"), A("OpRelContagem"),
              A("OpAtualizaInventario")}),
           M("Fiscal",
             {A("OpGeraNotaFiscal"), A("OpDigBlocoSerieD"), A("OpGeraArqNFe"),
              M("Relatórios",
                {A("RelInventarioFiscal"), A("RelConfEstoque"), A("RelMovItensFiscal"), A("RelExtratoProd"),
                 A("RelNFSaidas"), A("RelEntSai"), A("OpVisualizaNFSaida"),
                 M("Conferência de Estoque",
                   {A("OpConferenciaEstoque"), A("OpListaInventario"), A("OpAtualizaContagem")})}),
              A("OpCancNFSaida"), A("OpDevFornec"), A("OpEmissaoNF"), A("OpRetornoNFNegociar"),
              A("OpDigNFNegociar"), A("OpNfServico")}),
           A("OpFichaProducao"), A("OpFichaProducaoNova"),
           M("Processo Fabril",
             {M("Controle de Lotes",
                {A("CadLote"), A("OpMontagemLote"), A("OpCancelamentoLotes"), A("OpImpressaoPedidoLote")})}),
           M("Controle de \"OS\"", {A("OpGeradorOS"), A("OpOsPendente"), A("OpFinalizaOS")}),
           M("Controle de Carregamentos",
             {A("CadLote"), A("OpMontagemLote"), A("OpCancelamentoLotes"), A("OpImpressaoPedidoLote")}),
           M("Almoxarifado", {A("OpRetAvulsaAmoxarife")}), A("OpManutencaoTitulos")}),
        M("Relatórios",
          {M("Contas a Pagar",
             {A("RelContasPagas"), A("RelContasPagar"), A("RelChPropUtil"), A("RelChPagFornec"), A("RelCredFornec"),
              A("RelCredCli")}),
           M("Contas a Receber",
             {A("RelRecCaixa"), A("RelTitLiq"), A("RelTituloEmAberto"), A("RelCustodias"), A("RelDepositoCH"),
              A("RelDevCheques"), A("RelMovPeriodo")}),
           M("Clientes",
             {A("RelAniversario"), A("RelClientesSemMovimentacao"), A("RelClienteRamosAtiv"), A("RelCliVendedor")}),
           M("Produtos",
             {A("RelEntradaMercadoria"), A("RelRetAvulsaAvaria"), A("RelFabricacao"), A("OpRecalculoEstoque"),
              A("RelPrecos")}),
           M("Fornecedores", {A("RelFornecedores"), A("RelProdFornec")}), A("RelFluxoCaixa"), A("RelLivroCaixa"),
           A("RelCaixa"), A("RelDataEntrega"), A("RelControlPedido"), A("RelRenovGarantia")}),
        M("Análises",
          {A("AnResultado"),          A("AnABCCli"),          A("AnABCProd"),
           A("AnComissao"),           A("AnVendas"),          A("AnInadim"),
           A("AnEstoque"),            A("AnHistCli"),         A("AnVendTpPag"),
           A("AnProjVendas"),         A("AnNivEst"),          A("AnGiro"),
           A("AnPrazo"),              A("AnVendasCidade"),    A("AnVendaPorFornecedor"),
           A("AnVendaDepartamento"),  A("AnVendaSecao"),      A("AnProdutoSemVenda"),
           A("AnLucroProduto"),       A("AnLucroSecao"),      A("AnPontoEquilibrio"),
           A("AnLiqContPagar"),       A("AnDARF"),            A("AnConsCliProd"),
           A("AnDespesas"),           A("AnCaixaSimples"),    A("AnVendasVendedor"),
           A("AnContReceberVendedor"), A("AnPositClientes"),  A("AnLucroPedido"),
           A("AnReabatecimento"),     A("AnLibPreco"),        A("AnExtContasGerenciais"),
           A("AnPerfProduto"),        A("AnFinanciamento"),
           A("AnMovCaixa")}),
        M("Integrações", {A("IntLider"), A("IntFortes"), A("IntSysPDV")}),
        M("Utilitários",
          {P("Backup", "TfrmBackup"), A("OpGeraDIEF"), P("Teste de HardWare", "TfrmTesteHardware"),
           P("Enviar E-mail", "TfrmEmail"), {MenuItem::Executor, "EXECUTOR DE COMANDOS", "TfrmExecutor", {}}}),
        M("Sobre", {P("Sistema", "TfrmInformes")}),
    };
    return tree;
}

// "Operações" -> "Operacoes", "Garantia / Troca" -> "GarantiaTroca".
QString identificador(const QString &caption)
{
    // Builds object names out of captions. Decomposition splits "á" into "a" and a combining
    // accent; the accent is neither letter nor number and falls out, while the "a" stays. Spaces,
    // "&", quotes and slashes go the same way, so "Controle de \"OS\"" becomes "ControledeOS". The
    // limit of 128 also drops letters that have no plain form after decomposition. Two captions
    // that differ only in dropped characters give the same result.
    QString out;
    for (const QChar c : caption.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
    return out;
}

// An entry that shows an action under another caption: it follows the
// action's enabled state and runs it.
QAction *entradaPropria(QAction *source, const QString &caption, const QString &objectName, QObject *parent)
{
    // The parent owns the entry: the menu for a menu entry, the button for a tool bar entry. It
    // disappears with that widget, while the source action lives on.
    auto *entry = new QAction(caption, parent);
    entry->setObjectName(objectName);
    // Carries the name of the action behind the entry, since the entry's own object name is a
    // different one. The constructor sets the same property on the catalogue's actions, so the
    // property can be read alike on both.
    entry->setProperty("actionName", source->objectName());
    // Copied once, at creation; the connection below passes on the enabled state only. An icon
    // meant to show on the entry must therefore be on the source before this call, which is the
    // order buildToolBar keeps.
    entry->setIcon(source->icon());
    entry->setEnabled(source->isEnabled());
    // The changed signal also fires for a new icon or text, and then this just sets the same
    // enabled state again. With updateRights switching OpVendaProdutos off, the signal greys the
    // tool bar's "Vendas" as well. The entry is the context object, so the connection ends when
    // the entry is destroyed and the lambda cannot touch a dead pointer.
    QObject::connect(source, &QAction::changed, entry, [entry, source] { entry->setEnabled(source->isEnabled()); });
    // Triggering the source instead of opening a screen here keeps one path: the constructor
    // connected the source to execute, so the refusals made there hold for this entry as well. The
    // source is the context object, which ends the connection if the source goes first.
    QObject::connect(entry, &QAction::triggered, source, [source] { source->trigger(); });
    return entry;
}

} // namespace

// --- catalogue -------------------------------------------------------------

const QList<ActionDef> &ActionCatalog::definitions()
{
    // Built on the first call and not changed afterwards. definition() hands out pointers into
    // this list, and they stay valid for the rest of the program only because nothing is appended
    // or removed later.
    static const QList<ActionDef> defs = [] {
        QList<ActionDef> l;
        // The number of rows is known, so the list allocates once instead of growing through some
        // two hundred appends.
        l.reserve(int(std::size(kActions)));
        for (const RawDef &r : kActions)
            l.append({u8(r.name), u8(r.category), u8(r.caption), u8(r.screen), r.subsystem, u8(r.rightColumn)});
        return l;
    }();
    return defs;
}

const ActionDef *ActionCatalog::definition(const QString &name)
{
    // Maps a name to its position in definitions(), built on the first call. Calling definitions()
    // inside makes sure that the list exists before the index does, whichever of the two is asked
    // for first.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto &d = definitions();
        for (int i = 0; i < d.size(); ++i)
            h.insert(d[i].name, i);
        return h;
    }();
    // An unknown name, an empty one included, gives null, so callers must test the result before
    // using it, as execute and outraMontagem do.
    const auto it = index.constFind(name);
    return it == index.cend() ? nullptr : &definitions()[*it];
}

// The catalogue becomes a direct child of the main window, and of() relies on exactly that to find
// it. The actions are children of the window too, not of the catalogue. A fresh QAction is
// enabled, so until updateRights or disableAll runs no right is in force.
ActionCatalog::ActionCatalog(QWidget *mainWindow)
    : QObject(mainWindow)
    , m_main(mainWindow)
{
    for (const ActionDef &d : definitions()) {
        auto *a = new QAction(d.caption, mainWindow);
        a->setObjectName(d.name);
        a->setProperty("actionName", d.name);
        // The lambda runs long after this loop has ended, so it captures a copy of the name by
        // value. The catalogue is the context object, so the connection is gone once the catalogue
        // is destroyed.
        const QString name = d.name;
        connect(a, &QAction::triggered, this, [this, name] { execute(name); });
        m_actions.insert(d.name, a);
    }
}

// Climbs from the screen through its parents and looks at the direct children of each, until it
// reaches the widget that owns a catalogue. Limiting the search to direct children keeps it from
// walking the whole widget tree below each ancestor. The result is null for a null screen and for
// one whose parent chain does not lead to such a widget.
ActionCatalog *ActionCatalog::of(const QWidget *screen)
{
    for (const QWidget *w = screen; w; w = w->parentWidget())
        if (auto *c = w->findChild<ActionCatalog *>(QString(), Qt::FindDirectChildrenOnly))
            return c;
    return nullptr;
}

// Gives null for a name that is not in the table.
QAction *ActionCatalog::action(const QString &name) const { return m_actions.value(name); }

QList<QAction *> ActionCatalog::actions() const
{
    // Goes through definitions() and not through m_actions, so the result comes in the order of
    // the table.
    QList<QAction *> l;
    for (const ActionDef &d : definitions())
        l.append(m_actions.value(d.name));
    return l;
}

// Only stores the function; nothing is read here. execute calls it each time one of the actions
// that depend on parameters is run, so whatever the function uses must stay alive as long as the
// catalogue does. Without a provider execute works with an empty record.
void ActionCatalog::setParametrosProvider(std::function<QSqlRecord()> provider)
{
    m_parametros = std::move(provider);
}

void ActionCatalog::updateRights(const QSqlRecord &loginRow)
{
    // The profile table carries every right column; one missing means a
    // schema out of step with the program: say so once, deny the action.
    static QSet<QString> avisados;
    // The tests go from the general to the particular, and each ends the round for its action.
    // Changing a state here emits changed, by which the captioned menu entries and tool bar
    // buttons follow, so they need no handling of their own.
    for (const ActionDef &d : definitions()) {
        QAction *a = m_actions.value(d.name);
        // Tested before the row is looked at, so an action without a right column, such as
        // OpOrcamentos, stays enabled even when the login row is empty. disableAll is the call
        // that switches these off too.
        if (d.rightColumn.isEmpty()) {
            a->setEnabled(true);
            continue;
        }
        // A record without fields means there is no profile to read, which denies the action. It
        // is told apart from a missing column so that this ordinary case writes no warning.
        if (loginRow.isEmpty()) {
            a->setEnabled(false);
            continue;
        }
        const int idx = loginRow.indexOf(d.rightColumn);
        if (idx < 0) {
            // The set is static, so a column is reported once in the life of the program, however
            // often the rights are refreshed. It is keyed by column and not by action: if
            // "AnCaixaSimples" were missing, the warning would name the action AnCaixaSimples,
            // which comes first in the table, and AnMovCaixa would be disabled without a second
            // message.
            if (!avisados.contains(d.rightColumn)) {
                avisados.insert(d.rightColumn);
                qWarning("ActionCatalog: the profile row has no right column %s (action %s)",
                         qPrintable(d.rightColumn), qPrintable(d.name));
            }
            a->setEnabled(false);
            continue;
        }
        // Only the exact text "S" grants the right. NULL, an empty value, "N" and a lowercase "s"
        // all deny it.
        a->setEnabled(loginRow.value(idx).toString() == QLatin1String("S"));
    }
}

// Stricter than updateRights with an empty record: it also switches off the actions that have no
// right column. Calling updateRights afterwards brings those back and sets the others by the row.
void ActionCatalog::disableAll()
{
    for (QAction *a : std::as_const(m_actions))
        a->setEnabled(false);
}

// --- menu and tool bar -----------------------------------------------------

QAction *ActionCatalog::buildMenu(QMenuBar *menuBar, std::function<void()> logoff, std::function<void()> sair)
{
    // Set while the tree is walked and returned to the caller, who can go on working with that
    // entry. It stays null if the tree holds no Logoff entry.
    QAction *logoffAction = nullptr;
    QSet<QString> ids;

    // Declared before it is assigned so that the lambda can capture it by reference and call
    // itself for submenus. Capturing everything by reference is possible because fill runs only
    // within this call; the lambdas connected to signals outlive it and so capture what they need
    // by value.
    std::function<void(QMenu *, const std::vector<MenuItem> &, const QString &)> fill;
    fill = [&](QMenu *menu, const std::vector<MenuItem> &items, const QString &path) {
        // A new set for each menu, because the limit of one place per action holds for one widget.
        // The same action in another menu is added there directly.
        QSet<QAction *> shownHere;
        for (const MenuItem &it : items) {
            switch (it.kind) {
            case MenuItem::Sub: {
                // The name is the path of captions down to this menu, so equal captions in
                // different places stay apart: "&Produtos" under "Cadastros" becomes
                // "mnuCadastrosProdutos" and "Produtos" under "Relatórios" becomes
                // "mnuRelatoriosProdutos". The action that represents the submenu in its parent
                // has the same name with "Action" after it.
                const QString id = path + identificador(u8(it.text));
                auto *sub = menu->addMenu(u8(it.text));
                sub->setObjectName(id);
                sub->menuAction()->setObjectName(id + QStringLiteral("Action"));
                // The id goes down as the path of the children. At a third level this gives names
                // such as "mnuOperacoesRecebimentosCartaodeCredito".
                fill(sub, it.children, id);
                break;
            }
            case MenuItem::Action: {
                // Shares the catalogue's own action with the menu, which is how rights, caption
                // and icon reach the entry without further code. A name missing from kActions
                // gives null here and stops a debug build at the assertion, so a typing mistake in
                // menuTree shows as soon as the menu is built.
                QAction *a = m_actions.value(u8(it.target));
                Q_ASSERT(a);
                // Adding the same action again would make Qt take it out of its first place and
                // put it at the end. The second occurrence therefore gets an entry of its own,
                // with the same text and a "2" at the end of its object name.
                if (shownHere.contains(a)) {
                    // Listed twice in one menu: a widget holds an action only once.
                    QString id = QStringLiteral("mnu") + a->objectName() + QStringLiteral("2");
                    menu->addAction(entradaPropria(a, a->text(), id, menu));
                } else {
                    menu->addAction(a);
                    shownHere.insert(a);
                }
                break;
            }
            case MenuItem::Captioned: {
                QAction *a = m_actions.value(u8(it.target));
                Q_ASSERT(a);
                // Named after its caption and not after the action: "Garantia / Troca" gives
                // "mnuGarantiaTroca". It is not put in shownHere, so the same menu can still show
                // the action itself, as "Principal" does with OpTrocaGarantia.
                const QString id = QStringLiteral("mnu") + identificador(u8(it.text));
                menu->addAction(entradaPropria(a, u8(it.text), id, menu));
                break;
            }
            case MenuItem::Plain: {
                // A plain entry has no row in kActions and is not in m_actions, so updateRights
                // and disableAll do not change its state. Its object name comes from the screen
                // class, for example "mnuTfrmBackup".
                const QString screen = u8(it.target);
                auto *e = menu->addAction(u8(it.text));
                e->setObjectName(QStringLiteral("mnu") + screen);
                connect(e, &QAction::triggered, this, [this, screen] { openPlain(screen); });
                break;
            }
            case MenuItem::Executor: {
                const QString screen = u8(it.target);
                auto *e = menu->addAction(u8(it.text));
                e->setObjectName(QStringLiteral("mnu") + screen);
                // The SQL command window is for the administrator only; others get no answer at all.
                connect(e, &QAction::triggered, this, [this, screen] {
                    // Compared at each click and not when the menu is built, so the entry follows
                    // a change of user without the menu being built again.
                    if (Session::CodUsuario == QLatin1String("1"))
                        openPlain(screen);
                });
                break;
            }
            case MenuItem::Logoff: {
                // The caption comes from the tree and the object name is fixed, so the entry can
                // still be found by name if its text changes later.
                logoffAction = menu->addAction(u8(it.text));
                logoffAction->setObjectName(QStringLiteral("mnuLogoff"));
                connect(logoffAction, &QAction::triggered, this, [logoff] {
                    // The caller may pass an empty function, and calling an empty std::function
                    // throws. The check makes the entry do nothing in that case; Sair has the same
                    // check.
                    if (logoff)
                        logoff();
                });
                break;
            }
            case MenuItem::Sair: {
                auto *e = menu->addAction(u8(it.text));
                e->setObjectName(QStringLiteral("mnuSair"));
                connect(e, &QAction::triggered, this, [sair] {
                    if (sair)
                        sair();
                });
                break;
            }
            }
        }
    };

    // The top level is handled outside fill because its menus go on the menu bar and start the
    // path with "mnu": "Operações" gives "mnuOperacoes", the prefix of the names of its submenus.
    // Only text and children of these entries are read.
    for (const MenuItem &top : menuTree()) {
        const QString id = QStringLiteral("mnu") + identificador(u8(top.text));
        QMenu *menu = menuBar->addMenu(u8(top.text));
        menu->setObjectName(id);
        menu->menuAction()->setObjectName(id + QStringLiteral("Action"));
        fill(menu, top.children, id);
    }
    return logoffAction;
}

QList<QToolButton *> ActionCatalog::buildToolBar(QWidget *panel, QBoxLayout *layout)
{
    // One row of the tool bar, filled by position like RawDef. The action must exist in kActions.
    struct Botao
    {
        const char *action;
        const char *caption;   // own caption, or nullptr for the action's
        QStyle::StandardPixmap glyph;
    };
    // The order of the rows is the order of the buttons. OpVendaProdutos has its own caption
    // because the catalogue's text, "Vendas de Produtos", is also what the menu shows and should
    // not change for the sake of the button.
    static const Botao botoes[] = {
        {"CadCliente", nullptr, QStyle::SP_DirHomeIcon},
        {"CadProduto", nullptr, QStyle::SP_DriveHDIcon},
        {"OpOrcamentos", nullptr, QStyle::SP_FileDialogDetailedView},
        {"OpVendaProdutos", "Vendas", QStyle::SP_DialogApplyButton},
        {"OpServicos", nullptr, QStyle::SP_FileDialogContentsView},
        {"RelImpressao", nullptr, QStyle::SP_FileIcon},
    };
    QList<QToolButton *> out;
    QStyle *style = panel->style();
    for (const Botao &b : botoes) {
        QAction *a = m_actions.value(u8(b.action));
        Q_ASSERT(a);
        // The icon goes on the shared action, so menu entries that use that action directly get it
        // as well. It has to be set before the button is bound, since entradaPropria copies the
        // icon only once.
        a->setIcon(style->standardIcon(b.glyph));
        auto *btn = new QToolButton(panel);
        // The button is named after the action even where it is bound to an entry of its own:
        // "btnOpVendaProdutos" holds the entry "tbOpVendaProdutos". The panel owns the button from
        // its creation.
        btn->setObjectName(QStringLiteral("btn") + a->objectName());
        btn->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        btn->setIconSize(QSize(40, 40));
        btn->setAutoRaise(true);
        // A button with its own caption is bound through an entry of its own:
        // a button re-reads its action's caption whenever the action changes.
        btn->setDefaultAction(b.caption ? entradaPropria(a, u8(b.caption), QStringLiteral("tb") + a->objectName(), btn)
                                        : a);
        // As wide as its caption needs: a long caption is never cut.
        const int texto = btn->fontMetrics().horizontalAdvance(btn->text()) + 16;
        // With a text 80 pixels wide the sum is 96 and the minimum of 102 applies; with 120 the
        // button becomes 136 wide. The measuring has to come after setDefaultAction, because only
        // that call gives the button its text. The width is then fixed, so a caption changed later
        // does not widen the button.
        btn->setFixedSize(std::max(102, texto), 89);
        // Without a layout the buttons still belong to the panel, and placing them is left to the
        // caller, who receives them in the order of the table.
        if (layout)
            layout->addWidget(btn);
        out.append(btn);
    }
    return out;
}

// --- running actions ---------------------------------------------------------

void ActionCatalog::execute(const QString &name)
{
    // Every catalogue action arrives here by name, whether from a menu, a button or a captioned
    // entry. Rights are not looked at in this method: they act through the enabled state of the
    // QAction. What follows are the conditions that depend on the session and the parameters, and
    // each refusal returns before a screen is opened.
    const ActionDef *d = definition(name);
    // The connections made in the constructor pass names taken from definitions(), so this
    // concerns a call made with some other name. It is logged and not shown to the user.
    if (!d) {
        qWarning("ActionCatalog: unknown action %s", qPrintable(name));
        return;
    }

    // The travelling-sales screens work on the load chosen in the load assembly.
    static const QSet<QString> viagem = {QStringLiteral("OpLacProdCarregamento"), QStringLiteral("OpLancValeViagem"),
                                         QStringLiteral("OpLancViagem"), QStringLiteral("OpRelDevolucao")};
    static const QSet<QString> montagemAntiga = {QStringLiteral("CadMontagemProduto"),
                                                 QStringLiteral("CadMontProdInacabado"),
                                                 QStringLiteral("OpFichaProducao")};
    // Same three tasks as in montagemAntiga, in the other process. An action must be in only one
    // of the two sets, since each set is refused for the opposite value of the same parameter.
    static const QSet<QString> montagemNova = {QStringLiteral("CadNovaMontProdFinal"),
                                               QStringLiteral("CadNovaMontProdInacabado"),
                                               QStringLiteral("OpFichaProducaoNova")};

    // "0" stands for no load chosen yet. This comes before the parameters are read, because it
    // needs only the session.
    if (viagem.contains(name) && Session::CodVendedorCarregamento == QLatin1String("0")) {
        Dialogs::warning(kRecusaCarregamento, QStringLiteral("Atenção"));
        return;
    }

    // A copy, because the shared definition is constant and OpRetAvulsaAmoxarife may need another
    // screen for this one call.
    QString screen = d->screen;
    // Only eight actions depend on parameters: the three of each assembly process and the two
    // named here. The others skip the provider and open at once. An action that gets a parameter
    // check below has to be added to this condition, or its check will not be reached.
    const bool precisaParametros = montagemAntiga.contains(name) || montagemNova.contains(name)
                                   || name == QLatin1String("OpDigNFNegociar")
                                   || name == QLatin1String("OpRetAvulsaAmoxarife");
    if (precisaParametros) {
        // Read afresh each time: the parameters may have changed since login.
        const QSqlRecord par = m_parametros ? m_parametros() : QSqlRecord();
        // Empty when there is no provider or the record lacks the field. Then neither assembly
        // process is refused, since one needs "S" and the other "N", and OpRetAvulsaAmoxarife
        // opens "TfrmRetiradaAvulsa". OpDigNFNegociar on an empty record is refused, because its
        // parameters count as not configured.
        const QString usaMontagemNova = par.value(QStringLiteral("UsaMontagemNova")).toString();
        // With "S", CadMontagemProduto stops here, and the warning points to "Nova Montagem de
        // Produto Final". With the same value CadNovaMontProdFinal passes both tests and opens.
        if (montagemAntiga.contains(name) && usaMontagemNova == QLatin1String("S")) {
            Dialogs::warning(kRecusaMontagemNova + outraMontagem(name), QStringLiteral("Atenção"));
            return;
        }
        if (montagemNova.contains(name) && usaMontagemNova == QLatin1String("N")) {
            Dialogs::warning(kRecusaMontagemAntiga + outraMontagem(name), QStringLiteral("Atenção"));
            return;
        }
        // The two parameters are tested one after the other and the first one lacking ends the
        // call, so with both unset the user sees the message about the company's customer code
        // first, and the one about the CFOP on the next try.
        if (name == QLatin1String("OpDigNFNegociar")) {
            if (parametroVazio(par, QStringLiteral("codcli_empresa"))) {
                Dialogs::warning(kRecusaCodCliEmpresa, QStringLiteral("Atenção"));
                return;
            }
            if (parametroVazio(par, QStringLiteral("CFOPNFConsolidada"))) {
                Dialogs::warning(kRecusaCFOPConsolidada, QStringLiteral("Atenção"));
                return;
            }
        }
        // The only action whose screen depends on a parameter: "S" opens
        // "TfrmRetiradaAvulsaAlmoxarife", and any other value, an empty one included, opens the
        // same screen that the table names.
        if (name == QLatin1String("OpRetAvulsaAmoxarife"))
            screen = usaMontagemNova == QLatin1String("S") ? QStringLiteral("TfrmRetiradaAvulsaAlmoxarife")
                                                           : QStringLiteral("TfrmRetiradaAvulsa");
    }

    // Reached only when no check above has refused. The main window goes along with the class
    // name, as in each call to the registry here.
    ScreenRegistry::open(screen, m_main);
}

// Opens a screen by its class without a definition, so none of the checks in execute apply. A
// condition that belongs to such an entry has to be tested by the caller first, as the Executor
// entry does with the user code.
void ActionCatalog::openPlain(const QString &screenClass) { ScreenRegistry::open(screenClass, m_main); }

// Returns true when the key was one of those handled here, so the caller can tell whether to go on
// with the key itself. Only the key code is given, so key modifiers play no part in the choice.
// The screens are opened by class and not by action, so the state of the QActions has no influence
// here.
bool ActionCatalog::handleHotKey(int key)
{
    switch (key) {
    case Qt::Key_F7:
        ScreenRegistry::open(QStringLiteral("TfrmConsultaProdutos"), m_main);
        return true;
    case Qt::Key_F5:
        // The service-invoice generator without the right of OpNfServico.
        ScreenRegistry::open(QStringLiteral("TfrmGeradorNFServico"), m_main);
        return true;
    case Qt::Key_F2:
        ScreenRegistry::open(QStringLiteral("TfrmNomenclatura"), m_main);
        return true;
    case Qt::Key_F3:
        // The one hot key that opens no screen of the registry; it calls a free function and does
        // not use the main window.
        AbreCalculadora();
        return true;
    case Qt::Key_F9:
        ScreenRegistry::open(QStringLiteral("TfrmCalculaTroco"), m_main);
        return true;
    // Each other key is reported as not handled and has no effect here.
    default:
        return false;
    }
}
