/*
 * Adapts the sales screen's three searches to service orders: the bases build the dialogs, and the
 * constructors rename them and hide the choices that do not apply.
 */
#include "buscasservico.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>

TfrmProcClienteServico::TfrmProcClienteServico(QWidget *owner) : TfrmProcClienteVenda(owner)
{
    setObjectName(QStringLiteral("frmProcClienteServico"));
    setWindowTitle(QStringLiteral("Procura Cliente"));
}

TfrmPesquisaProdutoServicoQX::TfrmPesquisaProdutoServicoQX(QWidget *owner) : TfrmPesquisaProdutoQX(owner)
{
    setObjectName(QStringLiteral("frmPesquisaProdutoServicoQX"));
    setWindowTitle(QStringLiteral("Pesquisa Produto"));
    rgTipoPesquisa->hide();   // by description only
}

TfrmProcPedServico::TfrmProcPedServico(QWidget *owner) : TfrmProcPedVenda(owner, QStringLiteral("S"))
{
    setObjectName(QStringLiteral("frmProcPedServico"));
    setWindowTitle(QStringLiteral("Localiza Serviços"));
    // Service orders are never gross sales: every one is listed.
    tiposVenda->button(2)->setChecked(true);
    // Hidden after the choice is made, so the user cannot change it; button(2) above finds the
    // button by its id in the group, not its position.
    rgTipoVenda->hide();
}
