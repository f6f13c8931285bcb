/*
 * Configures CadastroProducao for the table cadprodinacabado, keyed by codprodi, with a production
 * sector, a unit and a search by description. An empty sector becomes 1 through edtSetorProdExit,
 * called both on leaving the edit and just before saving.
 */
#include "tfrmcadprodinacabado.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

TfrmCadProdInacabado::TfrmCadProdInacabado(QWidget *owner)
    : CadastroProducao(owner, QStringLiteral("cadprodinacabado"), QStringLiteral("codprodi"))
{
    setObjectName(QStringLiteral("frmCadProdInacabado"));
    setWindowTitle(QStringLiteral("Cadastro de Produto Inacabado"));
    edtSetorProd = addEdit(QStringLiteral("edtSetorProd"), QStringLiteral("Setor de Produção:"),
                           QStringLiteral("setorprod"), FieldKind::Integer)
                       .lineEdit();
    rgUnidade = addCombo(QStringLiteral("rgUnidade"), QStringLiteral("Unidade de Medida:"), QStringLiteral("unidade"),
                         UnidadesDeMedida(false))
                    .comboBox();
    AoSairDoCampo(edtSetorProd, [this](QWidget *) { edtSetorProdExit(); });

    addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"),
                    QStringLiteral("Digite a descrição do produto desejado:"));

    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

void TfrmCadProdInacabado::edtSetorProdExit()
{
    // Browse is left out so that moving through the fields does not alter a record merely being
    // shown. Text of blanks only counts as empty; a typed 0 stays.
    if (state() != State::Browse && edtSetorProd->text().trimmed().isEmpty())
        edtSetorProd->setText(QStringLiteral("1"));
}

bool TfrmCadProdInacabado::beforeSave()
{
    // A sector never left empty, also when the edit was never entered.
    edtSetorProdExit();
    return true;
}
