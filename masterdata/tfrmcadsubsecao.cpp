/*
 * Registers sub-sections, each placed under a department and one of its sections, on top of
 * RegisterForm. The two combo boxes are chained: choosing a department empties and refills the
 * section box. Refilling a box also changes its current index, so m_carregando marks the loads and
 * the change handler stands aside while it is set. The handler also does nothing in Browse, where
 * afterLocate fills both boxes from the stored row.
 */
#include "tfrmcadsubsecao.h"

#include "telasdepartamento.h"

#include "platform/db.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTabWidget>

TfrmCadSubSecao::TfrmCadSubSecao(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadSubSecao"));
    setWindowTitle(QStringLiteral("Cadastro de Sub-Seção"));
    setTable(QStringLiteral("cadsubsecao"), QStringLiteral("CodSubSecao"));

    addEdit(QStringLiteral("edtCodSubSecao"), QStringLiteral("Código:"), QStringLiteral("CodSubSecao"),
            FieldKind::Integer);
    addEdit(QStringLiteral("edtSubSecao"), QStringLiteral("Descrição:"), QStringLiteral("SubSecao"), FieldKind::Upper,
            30);
    addCombo(QStringLiteral("cbxDepto"), QStringLiteral("Departamento:"), QStringLiteral("CodDepto"), {},
             FieldKind::Integer);
    addCombo(QStringLiteral("cbxSecao"), QStringLiteral("Seção:"), QStringLiteral("CodSecao"), {}, FieldKind::Integer);
    edtSubSecao = field(QStringLiteral("SubSecao"))->lineEdit();
    cbxDepto = field(QStringLiteral("CodDepto"))->comboBox();
    cbxSecao = field(QStringLiteral("CodSecao"))->comboBox();
    // The filter lets eventFilter see the mouse press on the box before the box handles it, which
    // is the moment to read the departments again.
    cbxDepto->installEventFilter(this);
    connect(cbxDepto, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando && state() != State::Browse)
            cbxDeptoChange();
    });

    addListColumn(QStringLiteral("CodSubSecao"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("SubSecao"), QStringLiteral("Seção"));
    addSearchColumn(QStringLiteral("SubSecao"), QStringLiteral("Sub-Seção"),
                    QStringLiteral("Digite a descrição da sub-seção:"));

    setEditAllowed(false);
    setDeleteAllowed(false);

    tabDetalhes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabDetalhes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        MenuAcoesPrincipal(this, tabDetalhes, p, {QStringLiteral("CadSecao"), QStringLiteral("CadDepartamento")});
    });

    PageControl1->setCurrentWidget(tabListagem);
    setState(State::Browse);
}

bool TfrmCadSubSecao::eventFilter(QObject *watched, QEvent *event)
{
    // A department registered meanwhile shows up when the box is opened.
    if (watched == cbxDepto && event->type() == QEvent::MouseButtonPress && state() != State::Browse)
        carregaDepartamentos();
    return RegisterForm::eventFilter(watched, event);
}

void TfrmCadSubSecao::carregaDepartamentos()
{
    // The choice is remembered by code, not by position, because a department added meanwhile can
    // shift the rows. If that code is no longer in the table, findData gives -1 and the box is
    // left without a choice.
    const QVariant escolhido = cbxDepto->currentData();
    m_carregando = true;
    cbxDepto->clear();
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT coddepto, departamento FROM caddepartamento ORDER BY departamento")))
        cbxDepto->addItem(r.value(1).toString(), r.value(0));
    cbxDepto->setCurrentIndex(escolhido.isValid() ? cbxDepto->findData(escolhido) : -1);
    m_carregando = false;
}

void TfrmCadSubSecao::carregaSecoes(const QVariant &coddepto)
{
    // The earlier value of the flag is put back at the end instead of false, so that a load
    // already under way in the caller stays marked.
    const bool guarda = m_carregando;
    m_carregando = true;
    cbxSecao->clear();
    if (coddepto.isValid())
        for (const QSqlRecord &r : Db::rows(
                 QStringLiteral("SELECT codsecao, secao FROM cadsecao WHERE coddepto = ? ORDER BY secao"), {coddepto}))
            cbxSecao->addItem(r.value(1).toString(), r.value(0));
    // Qt selects the first item added to an empty combo box. Going back to -1 makes the person
    // choose the section instead of saving whichever comes first by name.
    cbxSecao->setCurrentIndex(-1);
    m_carregando = guarda;
}

void TfrmCadSubSecao::cbxDeptoChange()
{
    // Without a department there are no sections to offer, so the box is emptied and locked.
    if (cbxDepto->count() == 0 || cbxDepto->currentIndex() < 0) {
        carregaSecoes(QVariant());
        cbxSecao->setEnabled(false);
        return;
    }
    carregaSecoes(cbxDepto->currentData());
    cbxSecao->setEnabled(true);
}

void TfrmCadSubSecao::newDefaults()
{
    carregaDepartamentos();
    carregaSecoes(QVariant());
}

void TfrmCadSubSecao::afterLocate()
{
    // Show the stored department and section by name.
    m_carregando = true;
    // The order matters: a stored code can be found only in a box already filled, and the sections
    // depend on the department.
    carregaDepartamentos();
    const QVariant depto = currentRecord().value(QStringLiteral("CodDepto"));
    cbxDepto->setCurrentIndex(cbxDepto->findData(depto));
    carregaSecoes(depto);
    cbxSecao->setCurrentIndex(cbxSecao->findData(currentRecord().value(QStringLiteral("CodSecao"))));
    m_carregando = false;
}

void TfrmCadSubSecao::stateChanged()
{
    // The section box waits for a department.
    if (state() != State::Browse)
        cbxSecao->setEnabled(cbxDepto->currentIndex() >= 0);
}
