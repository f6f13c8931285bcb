/*
 * Maintains the payment kinds in cadmoeda, with their fees, term, supplier and settlement bank.
 * Leaving a supplier or bank code shows the matching name beside it; an unknown code leads to a
 * picker, whose callback writes the chosen code and runs the same exit handler again. The type
 * combo is rebuilt by ofereceTipos for each located or new record, so its items depend on the
 * record shown. Deleting is switched off whatever the state.
 */
#include "tfrmcadastromoeda.h"

#include "pickers_banco_moeda.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/actioncatalog.h"
#include "shell/tfrmpincipal.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>

// An entry with an empty caption is a known code that new records are not offered; ofereceTipos
// shows it only for a record that already has it. The list is built on the first call and lives
// until the program ends, so the returned reference stays valid.
const QList<TipoMoeda> &TiposMoeda()
{
    static const QList<TipoMoeda> tipos{
        {"BD", "Borderô"},           {"CC", "Cartão de Crédito"}, {"CH", "Cheque"},
        {"CP", "Cheque Próprio"},    {"DB", "Depósito Bancário"}, {"D", "Dinheiro"},
        {"DS", "Duplicata Simples"}, {"PR", "Promissória"},       {"CN", ""},
        {"VB", ""},                  {"PO", ""},
    };
    return tipos;
}

TfrmCadastroMoeda::TfrmCadastroMoeda(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroMoeda"));
    setWindowTitle(QStringLiteral("Cadastro de Moedas"));
    setTable(QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"));

    addEdit(QStringLiteral("edtCodMoeda"), QStringLiteral("Código"), QStringLiteral("codmoeda"), FieldKind::Integer);
    addEdit(QStringLiteral("edtMoeda"), QStringLiteral("Descrição:"), QStringLiteral("moeda"), FieldKind::Upper, 50);
    addCombo(QStringLiteral("cbxTipo"), QStringLiteral("Tipo:"), QStringLiteral("tipo"), {});
    // The combo was created without items, and ofereceTipos finds it through its binding, so this
    // has to follow addCombo.
    ofereceTipos(QString());
    // The card company's share of each title: past 100 a title would be
    // worth less than nothing.
    addEdit(QStringLiteral("edtTxAdministrativa"), QStringLiteral("% Taxa Administrativa:"),
            QStringLiteral("txadministrativa"), FieldKind::Float)
        .format(QStringLiteral("##,##0.00"))
        .percentage();
    addEdit(QStringLiteral("edtTxFixa"), QStringLiteral("Taxa Fixa(R$):"), QStringLiteral("txfixa"), FieldKind::Float)
        .format(QStringLiteral("##,##0.00"));
    addEdit(QStringLiteral("edtPrazo"), QStringLiteral("Dias de Prazo:"), QStringLiteral("prazo"), FieldKind::Integer);
    addCheck(QStringLiteral("chkParcela"), QStringLiteral("Aceita Parcelar"), QStringLiteral("parcela"));
    addCheck(QStringLiteral("chkCartDebito"), QStringLiteral("Cartão de Débito"), QStringLiteral("CartDebito"));

    // Puts an editor and its name labels in one form row, the labels sharing the width left over.
    // The layout receives the container as the field, so the caption must be tied to the editor by
    // hand with setBuddy.
    auto linha = [this](const QString &rotulo, QLineEdit *edit, QList<QLabel *> nomes) {
        auto *w = new QWidget(tabDetalhes);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(edit);
        for (QLabel *n : nomes)
            l->addWidget(n, 1);
        auto *lbl = new QLabel(rotulo, tabDetalhes);
        lbl->setBuddy(edit);
        detailsForm()->addRow(lbl, w);
    };
    edtCodFornec = new QLineEdit(tabDetalhes);
    edtCodFornec->setObjectName(QStringLiteral("edtCodFornec"));
    lblFantasia = new QLabel(tabDetalhes);
    lblFantasia->setObjectName(QStringLiteral("lblFantasia"));
    lblRazaoSocial = new QLabel(tabDetalhes);
    lblRazaoSocial->setObjectName(QStringLiteral("lblRazaoSocial"));
    linha(QStringLiteral("Cód. Fornecedor:"), edtCodFornec, {lblFantasia, lblRazaoSocial});
    bind(QStringLiteral("codfornec"), edtCodFornec, FieldKind::Integer).caption(QStringLiteral("Cód. Fornecedor"));
    AoSairDoCampo(edtCodFornec, [this](QWidget *) { edtCodFornecExit(); });

    edtCodBanco = new QLineEdit(tabDetalhes);
    edtCodBanco->setObjectName(QStringLiteral("edtCodBanco"));
    lblBanco = new QLabel(tabDetalhes);
    lblBanco->setObjectName(QStringLiteral("lblBanco"));
    linha(QStringLiteral("Caixa/Banco de Baixa:"), edtCodBanco, {lblBanco});
    bind(QStringLiteral("codbanco"), edtCodBanco, FieldKind::Integer).caption(QStringLiteral("Caixa/Banco de Baixa"));
    AoSairDoCampo(edtCodBanco, [this](QWidget *) { edtCodBancoExit(); });

    addListColumn(QStringLiteral("codmoeda"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"));
    addListColumn(QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), QStringLiteral("##,##0.00"));
    addListColumn(QStringLiteral("prazo"), QStringLiteral("Prazo"));
    addListColumn(QStringLiteral("parcela"), QStringLiteral("Parcela"));
    addListColumn(QStringLiteral("tipo"), QStringLiteral("Tipo"));
    addSearchColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), QStringLiteral("Digite o nome da moeda:"));

    // The supplier register from the details, under the main window's right.
    tabDetalhes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabDetalhes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { menuDetalhes(p); });

    // The list shows the table itself: its current row is the kind shown
    // and changed ("Alterar" once a kind was chosen with a double click).
    setCurrentRowIsRecord(true);
    PageControl1->setCurrentWidget(tabListagem);
    setState(State::Browse);
}

// Offers the supplier register on a right click in the details. Without a main window among the
// parents, a catalogue or the action itself, no menu appears.
void TfrmCadastroMoeda::menuDetalhes(const QPoint &pos)
{
    TfrmPincipal *principal = nullptr;
    // The form may sit several widgets below the main window, so the whole chain of parents is
    // climbed until one matches.
    for (QWidget *w = parentWidget(); w && !principal; w = w->parentWidget())
        principal = qobject_cast<TfrmPincipal *>(w);
    QAction *acao = principal && principal->catalogo() ? principal->catalogo()->action(QStringLiteral("CadForncedor"))
                                                      : nullptr;
    if (!acao)
        return;
    QMenu menu(this);
    // The menu does not take ownership of an existing action, so destroying this local menu leaves
    // the catalogue's action intact.
    menu.addAction(acao);
    menu.exec(tabDetalhes->mapToGlobal(pos));
}

// Rebuilds the type list for one record. With extra "CN", whose caption is empty, an item showing
// "CN" is added; with "CH" the list is the usual one, as "Cheque" is already offered. A code that
// TiposMoeda does not hold gets no item.
void TfrmCadastroMoeda::ofereceTipos(const QString &extra)
{
    QComboBox *c = field(QStringLiteral("tipo"))->comboBox();
    // Keeps the combo silent during the refill, so listeners do not take the passing selections
    // for a choice by the user.
    const QSignalBlocker block(c);
    c->clear();
    for (const TipoMoeda &t : TiposMoeda()) {
        const QString codigo = QLatin1String(t.codigo);
        if (*t.legenda)
            c->addItem(QString::fromUtf8(t.legenda), codigo);
        else if (codigo == extra)
            // A kind loaded with the data keeps its code when edited here.
            c->addItem(codigo, codigo);
    }
    // The first item added to an empty combo becomes current by itself. Clearing the selection
    // stops a record from appearing to have that type.
    c->setCurrentIndex(-1);
}

void TfrmCadastroMoeda::newDefaults()
{
    // Drops a caption-less code that the previous record may have brought into the list.
    ofereceTipos(QString());
    // The labels are bound to no column, so nothing else here would remove the names of the
    // previous record.
    lblFantasia->clear();
    lblRazaoSocial->clear();
    lblBanco->clear();
}

void TfrmCadastroMoeda::afterLocate()
{
    const QString tipo = currentRecord().value(QStringLiteral("tipo")).toString();
    ofereceTipos(tipo);
    // The rebuild left nothing selected, so the stored type is set again, and only after its item
    // exists.
    field(QStringLiteral("tipo"))->setValue(currentRecord().value(QStringLiteral("tipo")));
    mostraFornecedor();
    mostraBanco();
}

// Runs for every state, including those of an edit, so the delete button ends up disabled after
// each change.
void TfrmCadastroMoeda::stateChanged()
{
    btnExcluir->setEnabled(false);
}

// Returns true only when the code has a supplier. The labels are cleared first, so a blank or
// unknown code never keeps the former name beside it. Text that is not a number converts to 0 and
// is looked up as that code.
bool TfrmCadastroMoeda::mostraFornecedor()
{
    lblFantasia->clear();
    lblRazaoSocial->clear();
    const QString texto = edtCodFornec->text().trimmed();
    if (texto.isEmpty())
        return false;
    const auto row = Db::first(QStringLiteral("SELECT fantasia, fornecedor FROM cadfornec WHERE codfornec = ?"),
                               {texto.toLongLong()});
    if (!row)
        return false;
    lblFantasia->setText(row->value(0).toString());
    lblRazaoSocial->setText(row->value(1).toString());
    return true;
}

// Follows the same contract as mostraFornecedor, for the bank code and its single label.
bool TfrmCadastroMoeda::mostraBanco()
{
    lblBanco->clear();
    const QString texto = edtCodBanco->text().trimmed();
    if (texto.isEmpty())
        return false;
    const auto row =
        Db::first(QStringLiteral("SELECT banco FROM cadbanco WHERE codbanco = ?"), {texto.toLongLong()});
    if (!row)
        return false;
    lblBanco->setText(row->value(0).toString());
    return true;
}

// A blank code becomes "0" and is then looked up like any other: if no supplier has code 0, the
// user is asked about searching the list. Answering No keeps the typed code with empty labels.
void TfrmCadastroMoeda::edtCodFornecExit()
{
    if (state() == State::Browse)
        return;
    if (edtCodFornec->text().trimmed().isEmpty())
        edtCodFornec->setText(QStringLiteral("0"));
    if (mostraFornecedor())
        return;
    if (!Dialogs::question(
            QStringLiteral("Não foi encontrado o fornecedor desejado. Deseja procurar em uma lista agora?"),
            QStringLiteral("Atenção")))
        return;
    auto *tela = new TfrmProcFornecedor2(this);
    frmProcFornecedor2 = tela;
    // Running the handler again checks the picked code as if it had been typed, which also fills
    // the name labels.
    tela->setCallback([this](const QVariant &codigo) {
        edtCodFornec->setText(codigo.toString());
        edtCodFornecExit();
    });
    tela->exec();
    delete frmProcFornecedor2.data();
}

// Works like the supplier exit, except that an unknown code opens the picker at once, without
// asking.
void TfrmCadastroMoeda::edtCodBancoExit()
{
    if (state() == State::Browse)
        return;
    if (edtCodBanco->text().trimmed().isEmpty())
        edtCodBanco->setText(QStringLiteral("0"));
    if (mostraBanco())
        return;
    auto *tela = new TfrmProcBanco4(this);
    frmProcBanco4 = tela;
    tela->setCallback([this](const QVariant &codigo) {
        edtCodBanco->setText(codigo.toString());
        edtCodBancoExit();
    });
    // The call returns only after the picker closes, so its callback has already run when the
    // dialog is deleted.
    tela->exec();
    delete frmProcBanco4.data();
}
