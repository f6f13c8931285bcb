/*
 * Searches cadsecao by name, with a department list on top that can narrow the result. The shared
 * dialog does the typed search; this class adds the list, fills it at the first show and turns a
 * choice into a filter on coddepto. That filter stays in force for later searches until another
 * entry is chosen.
 */
#include "tfrmpesquisadepartamento.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

TfrmPesquisaDepartamento::TfrmPesquisaDepartamento(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaDepartamento"));
    setWindowTitle(QStringLiteral("Pesquisa de Seções"));
    setPrompt(QStringLiteral("Digite o nome da Grupo"));
    setTable(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    addColumn(QStringLiteral("codsecao"), QStringLiteral("Código"));
    addColumn(QStringLiteral("secao"), QStringLiteral("Grupo"));
    addSearchColumn(QStringLiteral("secao"));

    // These members are second names for the base dialog's own widgets, not new ones. Renaming the
    // objects means a lookup by object name must use the new names.
    edtDepartamentoPesquisa = edtPesquisa;
    edtDepartamentoPesquisa->setObjectName(QStringLiteral("edtDepartamentoPesquisa"));
    SpeedButton3 = btnSair;
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));

    lblDepartamento = new QLabel(QStringLiteral("Se Preferir Selecione o Departamento"), Panel2);
    lblDepartamento->setObjectName(QStringLiteral("lblDepartamento"));
    DBLookupComboBox1 = new QComboBox(Panel2);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    lblDepartamento->setBuddy(DBLookupComboBox1);
    auto *linha = new QHBoxLayout;
    linha->addWidget(lblDepartamento);
    linha->addWidget(DBLookupComboBox1, 1);
    // layout() returns a plain QLayout, which has no insertLayout(), hence the cast. Index 0 puts
    // the department row above the rest of the panel.
    if (auto *body = qobject_cast<QBoxLayout *>(Panel2->layout()))
        body->insertLayout(0, linha);

    // A choice in the list (not a change made by code) narrows the search.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });
}

// Loads the departments once per dialog. The flag is set before the load, so a failed load is not
// repeated at the next show.
void TfrmPesquisaDepartamento::showEvent(QShowEvent *event)
{
    if (!m_deptosCarregados) {
        m_deptosCarregados = true;
        carregaDepartamentos();
    }
    SearchDialog::showEvent(event);
}

void TfrmPesquisaDepartamento::carregaDepartamentos()
{
    // Keeps the combo box from signalling index changes while it is emptied and refilled.
    const QSignalBlocker block(DBLookupComboBox1);
    DBLookupComboBox1->clear();
    DBLookupComboBox1->addItem(QString(), QVariant());   // every department
    try {
        const auto deptos = Db::rows(
            QStringLiteral("SELECT coddepto, departamento FROM caddepartamento ORDER BY departamento, coddepto"));
        for (const QSqlRecord &r : deptos)
            DBLookupComboBox1->addItem(r.value(1).toString(), r.value(0));
    } catch (const Db::Error &e) {
        // After a failed query the blank entry added above is still there, so the dialog opens
        // without a department condition.
        Dialogs::error(e.message());
    }
    DBLookupComboBox1->setCurrentIndex(0);
}

QVariant TfrmPesquisaDepartamento::departamento() const
{
    return DBLookupComboBox1->currentData();
}

void TfrmPesquisaDepartamento::DBLookupComboBox1CloseUp()
{
    // The department stays a condition of the typed searches that follow,
    // as long as it is shown in the list.
    const QVariant depto = departamento();
    // The blank entry carries an invalid QVariant; it and a null code both remove the condition. A
    // real code is bound to the placeholder and not written into the SQL text.
    if (depto.isValid() && !depto.isNull())
        setFilter(QStringLiteral("coddepto = ?"), {depto});
    else
        setFilter(QString());
    list()->refresh();
}
