/*
 * Builds the supplier and branch filter widgets of a report screen and turns their state into an
 * SQL fragment with its bound values. Changes in the boxes call the screen's search through
 * m_buscar, while leaving the supplier code only refreshes the name beside it. The name is just a
 * display aid: le() reads the code again and checks it against the database itself. A screen
 * appends the fragment to a WHERE clause that already has a condition, since each part begins with
 * AND.
 */
#include "payables/filtrospagar.h"

#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// The widgets are children of `tela`, as is this object, so Qt destroys them all with the screen.
FiltrosPagar::FiltrosPagar(QWidget *tela, const QString &rotuloFornecedor, std::function<void()> buscar)
    : QObject(tela), m_buscar(std::move(buscar))
{
    chkFornecedor = new QCheckBox(rotuloFornecedor, tela);
    chkFornecedor->setObjectName(QStringLiteral("chkFornecedor"));
    edtFornecedor = new QLineEdit(QStringLiteral("0"), tela);
    edtFornecedor->setObjectName(QStringLiteral("edtFornecedor"));
    edtFornecedor->setMaximumWidth(80);
    DeclaraCampoNumero(edtFornecedor, RegraNumero::inteiro(), rotuloFornecedor);
    edtFornecedor->setEnabled(false);
    lblFornecedor = new QLabel(tela);
    lblFornecedor->setObjectName(QStringLiteral("lblFornecedor"));
    chkFilial = new QCheckBox(QStringLiteral("Filtrar por filial"), tela);
    chkFilial->setObjectName(QStringLiteral("chkFilial"));
    cmbFilial = new QComboBox(tela);
    cmbFilial->setObjectName(QStringLiteral("cmbFilial"));
    // A failed query is reported and leaves the branch list unfilled, but the screen still opens.
    try {
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codempresa, fantasia FROM cadempresa ORDER BY fantasia")))
            cmbFilial->addItem(r.value(1).toString(), r.value(0));
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
    }
    // Runs on ticking and unticking alike, so a code from an earlier use never lingers. setText
    // does not emit editingFinished, hence the name is cleared here by hand.
    connect(chkFornecedor, &QCheckBox::toggled, this, [this](bool marcado) {
        edtFornecedor->setEnabled(marcado);
        edtFornecedor->setText(QStringLiteral("0"));
        lblFornecedor->clear();
        m_buscar();
    });
    connect(edtFornecedor, &QLineEdit::editingFinished, this, [this] { mostraFornecedor(); });
    connect(chkFilial, &QCheckBox::toggled, this, [this] { m_buscar(); });
    // activated comes only from the user's choice, not from changes made by code; with the branch
    // box unticked the choice affects no result, so no search runs.
    connect(cmbFilial, &QComboBox::activated, this, [this] {
        if (chkFilial->isChecked())
            m_buscar();
    });
}

void FiltrosPagar::adiciona(QHBoxLayout *linha) const
{
    linha->addWidget(chkFornecedor);
    linha->addWidget(edtFornecedor);
    // The stretch of 1 gives the spare width of the line to the supplier's name.
    linha->addWidget(lblFornecedor, 1);
    linha->addWidget(chkFilial);
    linha->addWidget(cmbFilial);
}

void FiltrosPagar::mostraFornecedor()
{
    bool ok = false;
    const qint64 codigo = edtFornecedor->text().trimmed().toLongLong(&ok);
    QString nome;
    if (ok && codigo > 0) {
        try {
            nome = Db::scalar(QStringLiteral("SELECT fornecedor FROM cadfornec WHERE codfornec = ?"), {codigo}).toString();
        } catch (const Db::Error &erro) {
            Dialogs::error(erro.what());
        }
    }
    // Reached in every case, so a zero, malformed or unknown code, or a failed query, wipes the
    // previous name.
    lblFornecedor->setText(nome);
}

// Each condition is added together with its value, because the placeholders are matched by
// position: branch 2 and supplier 15 give the values 2, 15 in that order. With neither box ticked
// the result is an empty condition, which differs from nullopt, a refusal.
std::optional<FiltrosPagar::Condicao> FiltrosPagar::le() const
{
    Condicao c;
    if (chkFilial->isChecked()) {
        c.sql += QStringLiteral(" AND cp.codfilial = ?");
        c.valores << cmbFilial->currentData();
    }
    if (chkFornecedor->isChecked()) {
        bool ok = false;
        const qint64 codigo = edtFornecedor->text().trimmed().toLongLong(&ok);
        bool existe = false;
        if (ok && codigo > 0) {
            try {
                existe = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadfornec WHERE codfornec = ?"), {codigo}).toInt() > 0;
            } catch (const Db::Error &erro) {
                Dialogs::error(erro.what());
                // Leaves at once so that a database failure is not followed by the warning about
                // an invalid supplier.
                return std::nullopt;
            }
        }
        if (!existe) {
            Dialogs::warning(QStringLiteral("Por favor, informe o nome de um fornecedor válido."), QStringLiteral("Atenção"));
            return std::nullopt;
        }
        c.sql += QStringLiteral(" AND cp.codfornec = ?");
        c.valores << codigo;
    }
    return c;
}

QString FiltrosPagar::filial() const
{
    return chkFilial->isChecked() ? cmbFilial->currentText() : QStringLiteral("TODAS");
}
