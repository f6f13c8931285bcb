/*
 * Keeps the sections with their department, abbreviation, layer and sales defaults, on top of
 * RegisterForm. The constructor builds and binds the boxes, then the overridden hooks take over:
 * newDefaults shows a suggested code, beforeWrite replaces it by the one drawn for the save, and
 * beforeDelete refuses a section that products use. The department is typed as a code; leaving its
 * box looks the name up and offers a picker when nothing is found.
 */
#include "tfrmcadsecao.h"

#include "secaocodigo.h"
#include "telasdepartamento.h"
#include "tfrmpesqdepto.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

TfrmCadSecao::TfrmCadSecao(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadSecao"));
    setWindowTitle(QStringLiteral("Cadastro de Seção"));
    setTable(QStringLiteral("cadsecao"), QStringLiteral("codsecao"), KeyMode::Typed);

    // The code is given by the system, never typed.
    addEdit(QStringLiteral("edtCodSecao"), QStringLiteral("Código:"), QStringLiteral("codsecao"), FieldKind::Integer)
        .readOnly();
    addEdit(QStringLiteral("edtSecao"), QStringLiteral("Descrição:"), QStringLiteral("secao"), FieldKind::Upper, 50);

    // This box is built by hand instead of with addEdit because the department's name has to stand
    // beside it in the same form row. bind then ties it to coddepto like the other fields.
    edtCodDepto = new QLineEdit(tabDetalhes);
    edtCodDepto->setObjectName(QStringLiteral("edtCodDepto"));
    lblDepartamento = new QLabel(tabDetalhes);
    lblDepartamento->setObjectName(QStringLiteral("lblDepartamento"));
    {
        auto *linha = new QWidget(tabDetalhes);
        auto *l = new QHBoxLayout(linha);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(edtCodDepto);
        l->addWidget(lblDepartamento, 1);
        auto *rotulo = new QLabel(QStringLiteral("Cód. Depto:"), tabDetalhes);
        rotulo->setBuddy(edtCodDepto);
        detailsForm()->addRow(rotulo, linha);
    }
    bind(QStringLiteral("coddepto"), edtCodDepto, FieldKind::Integer).caption(QStringLiteral("Cód. Depto"));
    AoSairDoCampo(edtCodDepto, [this](QWidget *) { edtCodDeptoExit(); });

    addEdit(QStringLiteral("edtAbreviacao"), QStringLiteral("Abreviação:"), QStringLiteral("abreviacao"),
            FieldKind::Upper, 2);
    addEdit(QStringLiteral("edtCamada"), QStringLiteral("Camada:"), QStringLiteral("camada"), FieldKind::Float)
        .format(QStringLiteral("##,##0.00"));
    addCombo(QStringLiteral("rgTipo"), QStringLiteral("Tipo:"), QStringLiteral("cormiudeza"),
             {{QStringLiteral("Corrente"), QStringLiteral("C")}, {QStringLiteral("Miudeza"), QStringLiteral("M")}});
    addCombo(QStringLiteral("rgVendaOuro"), QStringLiteral("Venda em Ouro:"), QStringLiteral("vendaemouro"),
             {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}});

    edtCodSecao = field(QStringLiteral("codsecao"))->lineEdit();
    edtSecao = field(QStringLiteral("secao"))->lineEdit();
    edtAbreviacao = field(QStringLiteral("abreviacao"))->lineEdit();
    edtCamada = field(QStringLiteral("camada"))->lineEdit();
    rgTipo = field(QStringLiteral("cormiudeza"))->comboBox();
    rgVendaOuro = field(QStringLiteral("vendaemouro"))->comboBox();

    addListColumn(QStringLiteral("codsecao"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("secao"), QStringLiteral("Seção"));
    addListColumn(QStringLiteral("abreviacao"), QStringLiteral("Abreviação"));
    addListColumn(QStringLiteral("camada"), QStringLiteral("Camada"), QStringLiteral("##,##0.00"));
    addSearchColumn(QStringLiteral("secao"), QStringLiteral("Seção"), QStringLiteral("Digite o nome da seção:"));

    setDeleteQuestion(QStringLiteral("Deseja realmente excluir este resgistro?"));
    setDeleteWhileEditing(true);

    PageControl1->setCurrentWidget(tabListagem);
    setState(State::Browse);
}

void TfrmCadSecao::stateChanged()
{
    // "Detalhes" opens with Novo, Alterar or a row chosen on the list.
    PageControl1->setTabEnabled(PageControl1->indexOf(tabDetalhes), state() != State::Browse || hasCurrentRow());
    // A page that has just been disabled must not stay in front, so the list takes its place.
    if (!PageControl1->isTabEnabled(PageControl1->indexOf(tabDetalhes)))
        PageControl1->setCurrentWidget(tabListagem);
}

void TfrmCadSecao::newDefaults()
{
    lblDepartamento->clear();
    // This number is a preview. beforeWrite draws the definitive one into the same box, and it may
    // differ when another section was saved in the meantime.
    edtCodSecao->setText(QString::number(SugestaoCodigoSecao(Db::main())));
}

void TfrmCadSecao::afterLocate()
{
    mostraDepartamento();
}

// Looks up the typed code, shows the department's name or an empty label, and tells the caller
// whether the department exists. A text that is not a number converts to 0 and is searched as
// department 0.
bool TfrmCadSecao::mostraDepartamento()
{
    const auto depto = Db::first(QStringLiteral("SELECT departamento FROM caddepartamento WHERE coddepto = ?"),
                                 {edtCodDepto->text().trimmed().toInt()});
    lblDepartamento->setText(depto ? depto->value(0).toString() : QString());
    return depto.has_value();
}

void TfrmCadSecao::edtCodDeptoExit()
{
    if (state() == State::Browse)
        return;
    if (edtCodDepto->text().trimmed().isEmpty())
        edtCodDepto->setText(QStringLiteral("0"));
    // A known department ends here with its name shown. What follows is for a code that was not
    // found; answering no keeps it as typed.
    if (mostraDepartamento())
        return;
    if (!Dialogs::question(QStringLiteral("Não foi encontrado esse departamento. Deseja procurar uma lista?")))
        return;
    auto *tela = new TfrmPesqDepto(this);
    frmPesqDepto = tela;
    // The picker hands over its code while it is still running. Calling the exit routine again
    // checks that code and fills in the name, just as if it had been typed.
    tela->setCallback([this](const QVariant &codigo) {
        edtCodDepto->setText(codigo.toString());
        edtCodDeptoExit();
    });
    tela->exec();
    // The QPointer turns null if the picker was already destroyed, and deleting null does nothing.
    delete frmPesqDepto.data();
}

bool TfrmCadSecao::beforeWrite()
{
    // The code of a new section is drawn here, inside the save and under the
    // counter's lock; what the base refuses was refused before, so no other
    // workstation waits on a message box. A save undone (or run again after a
    // conflicting writer) undoes the counter with it.
    if (state() == State::New)
        edtCodSecao->setText(QString::number(ProximoCodigoSecao(Db::main())));
    return true;
}

bool TfrmCadSecao::beforeDelete()
{
    // One product is enough to keep the section, so the query stops at the first.
    const bool temProdutos =
        Db::first(QStringLiteral("SELECT 1 FROM cadprod WHERE codsecao = ? LIMIT 1"), {currentKey()}).has_value();
    if (temProdutos) {
        Dialogs::warning(QStringLiteral("Existem produtos cadastrados nessa seção. Não posso excluir."),
                         QStringLiteral("Atenção"));
        return false;
    }
    return true;
}
