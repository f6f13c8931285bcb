#include "tfrmcadmateriaprima.h"

#include "masterdata/telasdepartamento.h"
#include "platform/clock.h"
#include "shell/session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

QList<QPair<QString, QVariant>> UnidadesDeMedida(bool comPeso)
{
    QList<QPair<QString, QVariant>> u = {
        {QStringLiteral("Centímetros"), QStringLiteral("CM")},   {QStringLiteral("Litros"), QStringLiteral("L")},
        {QStringLiteral("Metros"), QStringLiteral("M")},         {QStringLiteral("Metros Quadrados"), QStringLiteral("M2")},
        {QStringLiteral("Quilos"), QStringLiteral("KG")},        {QStringLiteral("Unidades"), QStringLiteral("UN")},
    };
    if (comPeso)
        u << qMakePair(QStringLiteral("Gramas"), QVariant(QStringLiteral("GR")))
          << qMakePair(QStringLiteral("Miligramas"), QVariant(QStringLiteral("MG")));
    return u;
}

void CarimboCadastro(RegisterForm *f)
{
    f->field(QStringLiteral("dtcadastro"))->setValue(Clock::today());
    f->field(QStringLiteral("codusuario"))
        ->setValue(Session::CodUsuario.isEmpty() ? QVariant() : QVariant(Session::CodUsuario.toInt()));
    f->field(QStringLiteral("usuario"))->setValue(Session::NomeUsuario.left(30));
    f->field(QStringLiteral("unidade"))->setValue(QStringLiteral("UN"));
}

TfrmCadMateriaPrima::TfrmCadMateriaPrima(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadMateriaPrima"));
    setWindowTitle(QStringLiteral("Cadastro de Matéria Prima"));
    setTable(QStringLiteral("cadmateriaprima"), QStringLiteral("codmateria"));

    edtCodigo = addEdit(QStringLiteral("edtCodigo"), QStringLiteral("Código:"), QStringLiteral("codmateria"),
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
    rgUnidade = addCombo(QStringLiteral("rgUnidade"), QStringLiteral("Unidade de Medida:"), QStringLiteral("unidade"),
                         UnidadesDeMedida(true))
                    .comboBox();
    edtCodProd = addEdit(QStringLiteral("edtCodProd"), QStringLiteral("Cód. Prod. Referência"),
                         QStringLiteral("codprod"), FieldKind::Integer)
                     .lineEdit();

    addListColumn(QStringLiteral("codmateria"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addListColumn(QStringLiteral("unidade"), QStringLiteral("Unidade"));
    addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"),
                    QStringLiteral("Digite a descrição da Matéria Prima desejada:"));
    setDeleteAllowed(false);

    tabDetalhes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabDetalhes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MenuAcoesPrincipal(this, tabDetalhes, p, {QStringLiteral("CadProduto")}); });

    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

void TfrmCadMateriaPrima::newDefaults()
{
    CarimboCadastro(this);
    // A new raw material has no stock and no storage address yet.
    setColumnValue(QStringLiteral("codendereco"), 0);
    setColumnValue(QStringLiteral("qt"), 0);
}

void TfrmCadMateriaPrima::stateChanged()
{
    PageControl1->setTabEnabled(PageControl1->indexOf(tabDetalhes), state() != State::Browse || hasCurrentRow());
}
