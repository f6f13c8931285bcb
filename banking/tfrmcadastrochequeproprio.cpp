/*
 * Registers own cheque leaves and keeps two rules: a bank and number occur once, and a leaf with a
 * payment date is not deleted. VerificaDuplicado runs when the person picks a bank, leaves the
 * number box and again before writing; saveRefused covers the case where the database still finds
 * a duplicate. usada supports the deletion rule twice, when the button is set in stateChanged and
 * when beforeDelete runs.
 */
#include "tfrmcadastrochequeproprio.h"

#include "chequeproprio.h"

#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/textointeiro.h"
#include "shell/session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QFormLayout>

namespace {

const QString kDuplicado =
    QStringLiteral("Este cheque já está cadastrado no sistema, por favor, erifique os dados dele.");

// Pairs for the bank combo: the name is shown, the code is its data. The code is read as text and
// trimmed, so " 007 " becomes 7, while a code that is not a whole number leaves its bank out of
// the list.
QList<QPair<QString, QVariant>> bancos()
{
    QList<QPair<QString, QVariant>> out;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codbanco, banco FROM bancos ORDER BY banco LIMIT 1000"))) {
        bool ok = false;
        const int cod = r.value(0).toString().trimmed().toInt(&ok);
        if (ok)
            out.append({r.value(1).toString(), cod});
    }
    return out;
}

} // namespace

TfrmCadastroChequeProprio::TfrmCadastroChequeProprio(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroChequeProprio"));
    setWindowTitle(QStringLiteral("Cadastro de Cheque Próprio"));
    setTable(QStringLiteral("cadchequeproprio"), QStringLiteral("CodCheque"));
    // A leaf another workstation filled in (used to pay) or changed since it
    // was shown is neither written over nor deleted.
    setConfereLidoNaTela(LidoNaTela::Tabela::ChequeProprio, QStringLiteral("cheque"));
    PageControl1->setTabText(PageControl1->indexOf(tabDetalhes), QStringLiteral("Detalhes da Folha"));

    addCombo(QStringLiteral("cbBanco"), QStringLiteral("Banco:"), QStringLiteral("CodBanco"), bancos(), FieldKind::Integer)
        .required(QStringLiteral("Por favor, escolha o banco do cheque."));
    cbBanco = field(QStringLiteral("CodBanco"))->comboBox();
    edtNumBanco = new QLineEdit(tabDetalhes);
    edtNumBanco->setObjectName(QStringLiteral("edtNumBanco"));
    edtNumBanco->setReadOnly(true);
    // The chosen bank's code, shown only.
    DeclaraCampoNumero(edtNumBanco, RegraNumero::codigoDe(5), QStringLiteral("Nº Banco:"));
    detailsForm()->addRow(QStringLiteral("Nº Banco:"), edtNumBanco);
    addEdit(QStringLiteral("edtNumCheque"), QStringLiteral("Nº Cheque:"), QStringLiteral("NumCheque"), FieldKind::Integer)
        .required(QStringLiteral("Por favor, informe o número do cheque."));
    edtNumCheque = field(QStringLiteral("NumCheque"))->lineEdit();
    addDate(QStringLiteral("edtDtEmissaoTalao"), QStringLiteral("Dt. Emissão Talão"), QStringLiteral("DtEmissaoTalao"));
    edtDtEmissaoTalao = field(QStringLiteral("DtEmissaoTalao"))->lineEdit();
    lblUsuario = new QLabel(tabDetalhes);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    detailsForm()->addRow(QStringLiteral("Usuário:"), lblUsuario);

    // The list reads a view while saving goes to the table given to setTable above; CodCheque is
    // the key in both, so a list row leads to its record.
    list()->setTable(QStringLiteral("vw_chequeproprio"), QStringLiteral("CodCheque"));
    addListColumn(QStringLiteral("CodBanco"), QStringLiteral("Cód. Banco"), QStringLiteral("000"));
    addListColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    addListColumn(QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque"));
    addListColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    addListColumn(QStringLiteral("DtEmissaoTalao"), QStringLiteral("Emissão Talão"));
    addListColumn(QStringLiteral("CodUsuario"), QStringLiteral("Cód Usuário"));
    addListColumn(QStringLiteral("Usuario"), QStringLiteral("Usuário"));
    addListColumn(QStringLiteral("CodUsuarioPagamento"), QStringLiteral("Cád Usuário Pagamento"));
    addListColumn(QStringLiteral("UsuarioPagamento"), QStringLiteral("Usuário Pagamento"));
    addListColumn(QStringLiteral("DtPagamento"), QStringLiteral("Dt Pagamento"));
    addSearchColumn(QStringLiteral("banco"), QStringLiteral("Banco"), QStringLiteral("Digite o nome do banco:"));
    setDeleteQuestion(QStringLiteral("Deseja excluir este cheque?"), QStringLiteral("Atenção"));
    // "Excluir" belongs to "Alterar": enabled there for a leaf not used yet.
    setDeleteWhileEditing(true);

    // currentIndexChanged also fires when code moves the combo, which keeps the number box in step
    // with loaded records.
    connect(cbBanco, &QComboBox::currentIndexChanged, this,
            [this] { edtNumBanco->setText(cbBanco->currentData().toString()); });
    // activated fires only on a choice by the person, so loading a record or filling in defaults
    // does not bring up the duplicate warning.
    connect(cbBanco, &QComboBox::activated, this, [this] { VerificaDuplicado(); });
    AoSairDoCampo(edtNumCheque, [this](QWidget *) {
        // An empty number becomes 0 before the check, so that it is compared like any other
        // number.
        if (edtNumCheque->text().trimmed().isEmpty())
            edtNumCheque->setText(QStringLiteral("0"));
        VerificaDuplicado();
    });
    PageControl1->setCurrentWidget(tabListagem);
    setState(State::Browse);
}

void TfrmCadastroChequeProprio::newDefaults()
{
    // If no bank has code 1, findData returns -1 and the combo is left without a choice, which the
    // required rule of the field then catches.
    cbBanco->setCurrentIndex(cbBanco->findData(1));
    edtNumCheque->setText(QStringLiteral("0"));
    field(QStringLiteral("DtEmissaoTalao"))->setValue(Clock::today());
    lblUsuario->setText(Session::NomeUsuario);
    // These columns have no input box on the form, so their values for a new leaf are set
    // directly.
    setColumnValue(QStringLiteral("Valor"), 0.0);
    setColumnValue(QStringLiteral("CodUsuario"), Session::CodUsuario.toInt());
    setColumnValue(QStringLiteral("Usuario"), CortaInteiro(Session::NomeUsuario, 20));
}

bool TfrmCadastroChequeProprio::VerificaDuplicado()
{
    // While browsing nothing is being typed, so there is nothing to compare.
    if (state() == State::Browse)
        return true;
    bool ok = false;
    const int numero = edtNumCheque->text().trimmed().toInt(&ok);
    // When changing a leaf its own key is left out of the search; otherwise saving leaf 120
    // unchanged would report it as a duplicate of itself.
    std::optional<int> exceto;
    if (state() == State::Edit)
        exceto = currentKey().toInt();
    // Text that is not a whole number is not treated as a duplicate here. The save button follows
    // each result: it goes off for a taken number and comes back once a free bank and number are
    // checked.
    const bool duplicado = ok && FolhaDuplicada(cbBanco->currentData().toInt(), numero, exceto);
    btnSalvar->setEnabled(!duplicado);
    if (duplicado)
        Dialogs::warning(kDuplicado, QStringLiteral("Atenção"));
    return !duplicado;
}

bool TfrmCadastroChequeProprio::beforeWrite()
{
    // Checked again where another workstation's leaf is seen.
    return VerificaDuplicado();
}

// Another workstation can store the same leaf between the check and the write. The duplicate key
// error then gives the same message as the check, and true marks it as dealt with; other errors
// return false and are not handled here.
bool TfrmCadastroChequeProprio::saveRefused(const Db::Error &e)
{
    if (!e.isDuplicateKey())
        return false;
    Dialogs::warning(kDuplicado, QStringLiteral("Atenção"));
    return true;
}

// Asks the table and not the record on screen, so a payment made elsewhere since the leaf was
// shown counts.
bool TfrmCadastroChequeProprio::usada() const
{
    return hasCurrentRow()
           && !Db::scalar(QStringLiteral("SELECT DtPagamento FROM cadchequeproprio WHERE CodCheque = ?"), {currentKey()})
                   .isNull();
}

bool TfrmCadastroChequeProprio::beforeDelete()
{
    // Asked again at this point because the leaf may have been used after the button was enabled.
    if (!usada())
        return true;
    Dialogs::warning(QStringLiteral("Este cheque já foi utilizado e não pode ser excluído."), QStringLiteral("Atenção"));
    return false;
}

void TfrmCadastroChequeProprio::afterLocate()
{
    // The label and the bank number are not bound to columns, so they are filled by hand. An
    // unchanged combo index emits no signal, hence the second line.
    lblUsuario->setText(currentRecord().value(QStringLiteral("Usuario")).toString());
    edtNumBanco->setText(cbBanco->currentData().toString());
}

void TfrmCadastroChequeProprio::stateChanged()
{
    // A used leaf is never deleted.
    if (btnExcluir->isEnabled() && usada())
        btnExcluir->setEnabled(false);
}
