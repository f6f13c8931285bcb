/*
 * Sets up the raw material register on top of CadastroProducao, giving it the table
 * cadmateriaprima and its key codmateria. The constructor adds the unit and reference product
 * fields, a list column and a search by description, then opens in browse state; newDefaults
 * supplies starting values for a new record.
 */
#include "tfrmcadmateriaprima.h"

#include "masterdata/telasdepartamento.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

TfrmCadMateriaPrima::TfrmCadMateriaPrima(QWidget *owner)
    : CadastroProducao(owner, QStringLiteral("cadmateriaprima"), QStringLiteral("codmateria"))
{
    setObjectName(QStringLiteral("frmCadMateriaPrima"));
    setWindowTitle(QStringLiteral("Cadastro de Matéria Prima"));
    rgUnidade = addCombo(QStringLiteral("rgUnidade"), QStringLiteral("Unidade de Medida:"), QStringLiteral("unidade"),
                         UnidadesDeMedida(true))
                    .comboBox();
    edtCodProd = addEdit(QStringLiteral("edtCodProd"), QStringLiteral("Cód. Prod. Referência"),
                         QStringLiteral("codprod"), FieldKind::Integer)
                     .lineEdit();
    addListColumn(QStringLiteral("unidade"), QStringLiteral("Unidade"));
    addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"),
                    QStringLiteral("Digite a descrição da Matéria Prima desejada:"));

    // Without the custom policy the widget would not emit customContextMenuRequested and the menu
    // with the CadProduto action would not open.
    tabDetalhes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabDetalhes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MenuAcoesPrincipal(this, tabDetalhes, p, {QStringLiteral("CadProduto")}); });

    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

void TfrmCadMateriaPrima::newDefaults()
{
    // The base defaults run first, so the two values below win if both set the same column.
    CadastroProducao::newDefaults();
    // A new raw material has no stock and no storage address yet.
    setColumnValue(QStringLiteral("codendereco"), 0);
    setColumnValue(QStringLiteral("qt"), 0);
}
