/*
 * Registers account holders and keeps a CPF or CNPJ from being used by two of them. The
 * constructor binds the edits to columns of cadcorrentista, and the base form drives the record
 * through the overridden hooks. Leaving a document field validates it and looks for another holder
 * with it, and beforeWrite repeats the duplicate check for both documents. A holder can also be
 * filled in from a client chosen in the search dialog, which hands the client's key to
 * ImportaCliente.
 */
#include "tfrmcadcorrentista.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/documentos.h"
#include "platform/textointeiro.h"
#include "shell/campos.h"
#include "shell/session.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace {

// Columns with the same name in cadcliente and cadcorrentista, copied one to one by
// ImportaCliente. A column added here must also be in that method's SELECT and have a field on
// this form. The name is left out because it is called cliente in one table and correntista in the
// other.
const QStringList kCopiados = {QStringLiteral("endereco"), QStringLiteral("bairro"), QStringLiteral("cidade"),
                               QStringLiteral("cep"),      QStringLiteral("cnpj"),   QStringLiteral("cpf"),
                               QStringLiteral("tel1"),     QStringLiteral("tel2"),   QStringLiteral("tel3"),
                               QStringLiteral("uf"),       QStringLiteral("rg")};

QString nomeDoc(DocumentoCorrentista doc)
{
    return doc == DocumentoCorrentista::Cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
}

} // namespace

TfrmCadCorrentista::TfrmCadCorrentista(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadCorrentista"));
    setWindowTitle(QStringLiteral("Cadastro de Correntista"));
    setTable(QStringLiteral("cadcorrentista"), QStringLiteral("codcor"));

    // Each addEdit registers a field under its column name, so field can return its line edit only
    // after that call.
    addEdit(QStringLiteral("edtCNPJ"), QStringLiteral("CNPJ:"), QStringLiteral("cnpj"), FieldKind::Cnpj);
    edtCNPJ = field(QStringLiteral("cnpj"))->lineEdit();
    addEdit(QStringLiteral("edtRG"), QStringLiteral("RG:"), QStringLiteral("rg"), FieldKind::Text, 20);
    edtRG = field(QStringLiteral("rg"))->lineEdit();
    addEdit(QStringLiteral("edtCPF"), QStringLiteral("CPF:"), QStringLiteral("cpf"), FieldKind::Cpf);
    edtCPF = field(QStringLiteral("cpf"))->lineEdit();
    // A plain label and not a bound field, so the form's hooks must keep it in step: newDefaults
    // clears it, afterLocate and afterSave fill it.
    lblCodigo = Rotulo(tabDetalhes, "lblCodigo");
    detailsForm()->addRow(QStringLiteral("Código:"), lblCodigo);
    addEdit(QStringLiteral("edtCorrentista"), QStringLiteral("Correntista:"), QStringLiteral("correntista"),
            FieldKind::Upper, 80);
    edtCorrentista = field(QStringLiteral("correntista"))->lineEdit();
    addEdit(QStringLiteral("edtEndereco"), QStringLiteral("Endereço:"), QStringLiteral("endereco"), FieldKind::Upper, 50);
    addEdit(QStringLiteral("edtBairro"), QStringLiteral("Bairro:"), QStringLiteral("bairro"), FieldKind::Upper, 30);
    addEdit(QStringLiteral("edtCidade"), QStringLiteral("Cidade:"), QStringLiteral("cidade"), FieldKind::Upper, 30);
    addEdit(QStringLiteral("edtUF"), QStringLiteral("UF:"), QStringLiteral("uf"), FieldKind::Upper, 2);
    addEdit(QStringLiteral("edtCEP"), QStringLiteral("CEP:"), QStringLiteral("cep"), FieldKind::Cep);
    addEdit(QStringLiteral("edtTel1"), QStringLiteral("Tel. 1:"), QStringLiteral("tel1"), FieldKind::Telefone);
    addEdit(QStringLiteral("edtTel2"), QStringLiteral("Tel. 2:"), QStringLiteral("tel2"), FieldKind::Telefone);
    addEdit(QStringLiteral("edtTel3"), QStringLiteral("Tel. 3:"), QStringLiteral("tel3"), FieldKind::Telefone);

    list()->setTable(QStringLiteral("cadcorrentista"), QStringLiteral("codcor"));
    addListColumn(QStringLiteral("codcor"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("correntista"), QStringLiteral("Correntista"));
    addListColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    addListColumn(QStringLiteral("rg"), QStringLiteral("RG"));
    addListColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    addSearchColumn(QStringLiteral("correntista"), QStringLiteral("Correntista"),
                    QStringLiteral("Digite o nome do correntista desejado:"));

    tabDetalhes->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(tabDetalhes);
    connect(PopupMenu1->addAction(QStringLiteral("Importar do Cadastro de Clientes")), &QAction::triggered, this,
            [this] { Importar1Click(); });
    connect(tabDetalhes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The menu would change the fields, so it is not offered while the details tab is
        // disabled.
        if (tabDetalhes->isEnabled())
            PopupMenu1->popup(tabDetalhes->mapToGlobal(p));
    });

    AoSairDoCampo(edtCPF, [this](QWidget *) { edtDocumentoExit(DocumentoCorrentista::Cpf); });
    AoSairDoCampo(edtCNPJ, [this](QWidget *) { edtDocumentoExit(DocumentoCorrentista::Cnpj); });
    PageControl1->setCurrentWidget(tabListagem);
    setState(State::Browse);
    // When a starting document is set, the form opens on a new record with that text in the
    // matching box. This comes last because it needs the fields built and the browse state set,
    // and the text is put in after btnNovoClick so that starting the record cannot overwrite it.
    if (DocumentoInicial) {
        btnNovoClick();
        caixaDe(DocumentoInicial->doc)->setText(DocumentoInicial->texto);
    }
}

QLineEdit *TfrmCadCorrentista::caixaDe(DocumentoCorrentista doc) const
{
    return doc == DocumentoCorrentista::Cpf ? edtCPF : edtCNPJ;
}

void TfrmCadCorrentista::newDefaults()
{
    // A new record has no code to show until it is saved. The columns set below stamp it with the
    // current date and the session's user, the name limited to 20.
    lblCodigo->clear();
    setColumnValue(QStringLiteral("dtcadastro"), Clock::today());
    setColumnValue(QStringLiteral("codusuario"), Session::CodUsuario.toInt());
    setColumnValue(QStringLiteral("usuario"), CortaInteiro(Session::NomeUsuario, 20));
}

// Tells whether another holder has this document, with a warning if avisa is set. Both the field
// exit and beforeWrite use it, so they follow the same rule.
bool TfrmCadCorrentista::duplicado(DocumentoCorrentista doc, bool avisa)
{
    const QString texto = field(doc == DocumentoCorrentista::Cpf ? QStringLiteral("cpf") : QStringLiteral("cnpj"))
                              ->value()
                              .toString()
                              .trimmed();
    // Five characters or fewer count as no document and skip the lookup: "12345" returns false
    // here, while "123456" is looked up. Holders without a document therefore do not clash with
    // each other.
    if (ContaCaracteres(texto) <= 5)
        return false;
    // While editing, the record's own key is left out of the search, or a holder would be reported
    // as a duplicate of itself. For a new record it stays empty.
    std::optional<qint64> exceto;
    if (state() == State::Edit)
        exceto = currentKey().toLongLong();
    if (!DocumentoDeOutroCorrentista(doc, texto, exceto))
        return false;
    if (avisa)
        Dialogs::warning(QStringLiteral("Este %1 já está presente em um dos correntistas cadastrasdos.").arg(nomeDoc(doc)),
                         QStringLiteral("Atenção"));
    return true;
}

void TfrmCadCorrentista::edtDocumentoExit(DocumentoCorrentista doc)
{
    // The message boxes below can take the focus and so cause another field exit. m_conferindo
    // makes that nested call return at once, and the rollback object restores the flag on each way
    // out of the method.
    if (state() == State::Browse || m_conferindo)
        return;
    QScopedValueRollback<bool> guarda(m_conferindo, true);
    QLineEdit *caixa = caixaDe(doc);
    const bool valido = doc == DocumentoCorrentista::Cpf ? ValidaCPF(caixa->text()) : ValidaCNPJ(caixa->text());
    if (!valido) {
        // Yes puts the user back in the box and leaves btnSalvar as it was. No empties the box,
        // and the duplicate check then goes on with the cleared field.
        if (Dialogs::question(QStringLiteral("Este %1 está incorreto deseja conserta-lo agora?").arg(nomeDoc(doc)),
                              QStringLiteral("Atenção"))) {
            caixa->setFocus();
            return;
        }
        caixa->clear();
    }
    // Save follows the result for the document just left; beforeWrite looks at both.
    btnSalvar->setEnabled(!duplicado(doc, true));
}

// Stops at the first duplicate, CPF before CNPJ, so at most one warning appears per attempt.
bool TfrmCadCorrentista::beforeWrite()
{
    // Checked again where another workstation's holder is seen.
    for (const DocumentoCorrentista doc : {DocumentoCorrentista::Cpf, DocumentoCorrentista::Cnpj})
        if (duplicado(doc, true))
            return false;
    return true;
}

void TfrmCadCorrentista::afterLocate()
{
    lblCodigo->setText(currentKey().toString());
}

void TfrmCadCorrentista::afterSave()
{
    lblCodigo->setText(currentKey().toString());
}

void TfrmCadCorrentista::stateChanged()
{
    // Holders are never deleted: cheques point to them.
    btnExcluir->setEnabled(false);
}

void TfrmCadCorrentista::Importar1Click()
{
    // In browse state there is no record being filled in, so an import would have nowhere to go.
    if (state() == State::Browse)
        return;
    TfrmPesqCliente p(this);
    // The callback receives the chosen client's key. It runs while this form is alive, since p is
    // local and exec blocks until the search closes.
    p.setCallback([this](const QVariant &c) { ImportaCliente(c.toLongLong()); });
    p.exec();
}

// Copies a client into the current fields without saving. Both documents are checked before the
// first field is set, so a refusal leaves the form as it was. A key with no client row changes
// nothing.
void TfrmCadCorrentista::ImportaCliente(qint64 codcli)
{
    const auto c = Db::first(QStringLiteral("SELECT cliente, endereco, bairro, cidade, cep, cnpj, cpf, tel1, tel2, tel3,"
                                            " uf, rg FROM cadcliente WHERE codcli = ?"),
                             {codcli});
    if (!c)
        return;
    for (const DocumentoCorrentista doc : {DocumentoCorrentista::Cpf, DocumentoCorrentista::Cnpj}) {
        const QString texto = c->value(doc == DocumentoCorrentista::Cpf ? QStringLiteral("cpf") : QStringLiteral("cnpj"))
                                  .toString()
                                  .trimmed();
        // Same length rule as in duplicado, tested first so that a blank document causes no
        // lookup. Here no key is left out of the search.
        if (ContaCaracteres(texto) > 5 && CorrentistaComDocumento(doc, texto)) {
            Dialogs::warning(
                QStringLiteral("Este cliente já está cadastrado com este %1 como correntista.").arg(nomeDoc(doc)),
                QStringLiteral("Atenção"));
            return;
        }
    }
    for (const QString &col : kCopiados)
        field(col)->setValue(c->value(col));
    // Upper-cased before the cut because that can lengthen the text: 80 characters with one "ß"
    // become 81, as it turns into "SS". The limit is the 80 given to edtCorrentista.
    field(QStringLiteral("correntista"))->setValue(CortaInteiro(c->value(QStringLiteral("cliente")).toString().toUpper(), 80));
}

// Sets up the shared search dialog for clients, searched by name. The key column codcli is what
// ImportaCliente expects to receive.
TfrmPesqCliente::TfrmPesqCliente(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesqCliente"));
    setWindowTitle(QStringLiteral("Pesquisa de Clientes"));
    setPrompt(QStringLiteral("Digite do Cliente desejado:"));
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    addColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    addSearchColumn(QStringLiteral("cliente"));
}
