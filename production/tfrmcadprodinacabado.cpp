#include "tfrmcadprodinacabado.h"

#include "tfrmcadmateriaprima.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

TfrmCadProdInacabado::TfrmCadProdInacabado(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadProdInacabado"));
    setWindowTitle(QStringLiteral("Cadastro de Produto Inacabado"));
    setTable(QStringLiteral("cadprodinacabado"), QStringLiteral("codprodi"));

    edtCodigo = addEdit(QStringLiteral("edtCodigo"), QStringLiteral("Código:"), QStringLiteral("codprodi"),
                        FieldKind::Integer)
                    .readOnly()
                    .lineEdit();
    addEdit(QStringLiteral("edtDtCadastro"), QStringLiteral("Dt. Cadastro:"), QStringLiteral("dtcadastro"),
            FieldKind::Date)
        .readOnly();
    addEdit(QStringLiteral("edtCodUsuario"), QStringLiteral("Cód. Usuário:"), QStringLiteral("codusuario"),
            FieldKind::Integer)
        .readOnly();
    addEdit(QStringLiteral("edtUsuario"), QStringLiteral("Usuário:"), QStringLiteral("usuario"), FieldKind::Text, 30)
        .readOnly();
    edtDescricao = addEdit(QStringLiteral("edtDescricao"), QStringLiteral("Descrição:"), QStringLiteral("descricao"),
                           FieldKind::Upper, 50)
                       .lineEdit();
    edtSetorProd = addEdit(QStringLiteral("edtSetorProd"), QStringLiteral("Setor de Produção:"),
                           QStringLiteral("setorprod"), FieldKind::Integer)
                       .lineEdit();
    rgUnidade = addCombo(QStringLiteral("rgUnidade"), QStringLiteral("Unidade de Medida:"), QStringLiteral("unidade"),
                         UnidadesDeMedida(false))
                    .comboBox();
    AoSairDoCampo(edtSetorProd, [this](QWidget *) { edtSetorProdExit(); });

    addListColumn(QStringLiteral("codprodi"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"),
                    QStringLiteral("Digite a descrição do produto desejado:"));
    setDeleteAllowed(false);

    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

void TfrmCadProdInacabado::newDefaults() { CarimboCadastro(this); }

void TfrmCadProdInacabado::edtSetorProdExit()
{
    if (state() != State::Browse && edtSetorProd->text().trimmed().isEmpty())
        edtSetorProd->setText(QStringLiteral("1"));
}

bool TfrmCadProdInacabado::beforeSave()
{
    // A sector never left empty, also when the edit was never entered.
    edtSetorProdExit();
    return true;
}

void TfrmCadProdInacabado::stateChanged()
{
    PageControl1->setTabEnabled(PageControl1->indexOf(tabDetalhes), state() != State::Browse || hasCurrentRow());
}
