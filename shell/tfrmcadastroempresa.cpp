/*
 * Edits the row of table cadempresa that describes the company itself, on three tabs for the
 * company, its partners and its accountant. The constructor builds the inputs through one helper
 * that binds each to its column and remembers it in m_campos, then places the form on a starting
 * row in Browse. On saving, that list serves to find the tab of the first refused field before the
 * base form runs its own save. Leaving one of four document fields goes from eventFilter through
 * an exit handler to avisa, which warns once per text and brings the focus back. Much of the code
 * only keeps the right tab in front, since a field can be on a page that is not showing.
 */
#include "tfrmcadastroempresa.h"

#include "municipioibge.h"
#include "session.h"
#include "tfrmmodelo.h"
#include "voltaaocampo.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/documentos.h"
#include "platform/routines.h"
#include "platform/larguracaixa.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Why a typed document is refused, or an empty text. An untouched field
// is "not informed": nothing to check.
QString problemaDocumento(const QLineEdit *edit, bool cnpj)
{
    // A masked edit returns its separators even when nothing was typed, so emptiness is asked of
    // the helper and not of text(). The empty result means "no problem" to avisa.
    if (TextoMascaradoVazio(edit))
        return {};
    // Letters stay: a CNPJ may hold them before its check digits.
    const QString d = LimpaDocumento(edit->text());
    // Both tests come before the check digits because left() and right() below take it for granted
    // that the text is whole: 14 characters for a CNPJ, 11 for a CPF. A CPF with 10 typed digits
    // stops here with the "incompleto" message and never reaches the comparison.
    if (!edit->hasAcceptableInput() || d.size() != (cnpj ? 14 : 11))
        return cnpj ? QStringLiteral("O CNPJ informado está incompleto: digite todos os números ou deixe o campo vazio.")
                    : QStringLiteral("O CPF informado está incompleto: digite todos os números ou deixe o campo vazio.");
    // Only the check digits: the rule of the federal revenue, nothing more.
    if (cnpj)
        return DigitosCNPJ(d.left(12)) == d.right(2) ? QString() : QStringLiteral("Existe um erro do CNPJ informado");
    // The last two digits are compared with those worked out from the first nine. 11144477735
    // splits into 111444777 and 35; the nine digits give 35, so the result is empty. The same
    // number ending in 36 gets the error text.
    return DigitosCPF(d.left(9)) == d.right(2) ? QString() : QStringLiteral("Existe um erro do CPF informado");
}

// Adds one more group of fields below the earlier ones. The vertical layout takes ownership of the
// form layout, and the equal stretch of 1 shares spare height between the groups of a page.
QFormLayout *novaColuna(QVBoxLayout *colunas)
{
    auto *f = new QFormLayout;
    colunas->addLayout(f, 1);
    return f;
}

// Builds one tab and hands back two things: the page itself through the reference aba, which is
// how tsEmpresa, tsSocios and tsContador get their values, and the layout that novaColuna fills.
// The nesting is page, scroll area, content widget, groups of fields. The tab checks with
// isAncestorOf elsewhere rely on the fields staying somewhere below the page.
QVBoxLayout *criaAba(QTabWidget *pgc, QWidget *&aba, const QString &objectName, const QString &titulo)
{
    aba = new QWidget;
    aba->setObjectName(objectName);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *conteudo = new QWidget;
    // The page's groups of fields one under the other: a document or a
    // number of 20 shows its 20 capitals whole, and two groups side by side
    // pass a laptop's width at 12 pt. The page scrolls down.
    auto *colunas = new QVBoxLayout(conteudo);
    // The content widget must already have its layout when it is given to the scroll area, so this
    // stays after the creation of colunas.
    scroll->setWidget(conteudo);
    auto *lay = new QVBoxLayout(aba);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(scroll);
    // The page was created without a parent; the tab widget becomes its owner here.
    pgc->addTab(aba, titulo);
    return colunas;
}

} // namespace

// Builds the tabs first, then the list and search columns, and only then looks for the row to
// show, so locate finds the bindings in place. The order of the campo calls counts: it is the
// order of m_campos, which btnSalvarClick walks to find the first refused field.
TfrmCadastroEmpresa::TfrmCadastroEmpresa(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroEmpresa"));
    setWindowTitle(QStringLiteral("Cadastro da Empresa"));
    resize(900, 560);
    setTable(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    setDeleteAllowed(false);
    // With the button hidden, a first company is started through btnAlterarClick, which calls the
    // base form's "Novo" step itself.
    btnNovo->setVisible(false);

    pgcEmpresa = new QTabWidget(tabDetalhes);
    pgcEmpresa->setObjectName(QStringLiteral("pgcEmpresa"));
    auto *det = new QVBoxLayout(tabDetalhes);
    det->setContentsMargins(2, 2, 2, 2);
    det->addWidget(pgcEmpresa);

    const auto texto = FieldKind::Text;
    const auto maiusc = FieldKind::Upper;
    const auto fone = FieldKind::Telefone;

    // "Dados da Empresa"
    QVBoxLayout *cols = criaAba(pgcEmpresa, tsEmpresa, QStringLiteral("tsEmpresa"), QStringLiteral("Dados da Empresa"));
    QFormLayout *e = novaColuna(cols);
    QFormLayout *d = novaColuna(cols);
    // Read only after criaAba has run, because that call is what sets tsEmpresa; before it the
    // pointer is still null. The same holds for the other two tabs below.
    QWidget *aba = tsEmpresa;
    edtCnpj = campo(aba, e, QStringLiteral("edtCnpj"), QStringLiteral("CNPJ:"), QStringLiteral("cnpj"), FieldKind::Cnpj);
    campo(aba, e, QStringLiteral("edtIe"), QStringLiteral("Inscrição Estadual:"), QStringLiteral("ie"), texto, 25);
    campo(aba, e, QStringLiteral("edtRazaoSocial"), QStringLiteral("Razão Social:"), QStringLiteral("razaosocial"), maiusc, 50);
    campo(aba, e, QStringLiteral("edtFantasia"), QStringLiteral("Nome Fantasia:"), QStringLiteral("fantasia"), maiusc, 50);
    campo(aba, e, QStringLiteral("edtApelido"), QStringLiteral("Apelido:"), QStringLiteral("apelido"), maiusc, 50);
    campo(aba, e, QStringLiteral("edtEndereco"), QStringLiteral("Endereço:"), QStringLiteral("endereco"), maiusc, 50);
    campo(aba, e, QStringLiteral("edtNumero"), QStringLiteral("Número:"), QStringLiteral("numero"), maiusc, 20);
    campo(aba, e, QStringLiteral("edtComplemento"), QStringLiteral("Complemento:"), QStringLiteral("complemento"), maiusc, 60);
    campo(aba, e, QStringLiteral("edtBairro"), QStringLiteral("Bairro:"), QStringLiteral("bairro"), maiusc, 30);
    campo(aba, e, QStringLiteral("edtCidade"), QStringLiteral("Cidade:"), QStringLiteral("cidade"), maiusc, 30);
    campo(aba, e, QStringLiteral("edtUf"), QStringLiteral("UF:"), QStringLiteral("uf"), maiusc, 2);
    // The company's own municipality, by the column its invoices (NF-e) and
    // tax files read; it sits with the address it belongs to.
    campo(aba, e, QStringLiteral("edtCodMuniIbge"), QStringLiteral("Cód. Município IBGE:"), QStringLiteral("codmuni_ibge_cont"),
          FieldKind::Integer, 9);
    campo(aba, d, QStringLiteral("edtCep"), QStringLiteral("CEP:"), QStringLiteral("cep"), FieldKind::Cep);
    campo(aba, d, QStringLiteral("edtTelefone"), QStringLiteral("Telefone:"), QStringLiteral("telefone"), fone);
    campo(aba, d, QStringLiteral("edtTelefone2"), QStringLiteral("Telefone 2:"), QStringLiteral("telefone2"), fone);
    campo(aba, d, QStringLiteral("edtFax"), QStringLiteral("Fax:"), QStringLiteral("fax"), fone);
    campo(aba, d, QStringLiteral("edtEmail"), QStringLiteral("E-mail:"), QStringLiteral("email"), FieldKind::Lower, 50);
    campo(aba, d, QStringLiteral("edtMensagem"), QStringLiteral("Mensagem OS:"), QStringLiteral("mensagem"), texto, 60)
        ->setToolTip(QStringLiteral("Esta mensagem deverá conter até 50 caracteres"));
    campo(aba, d, QStringLiteral("edtSuframa"), QStringLiteral("SUFRAMA:"), QStringLiteral("suframa"), texto, 10);
    campo(aba, d, QStringLiteral("edtIeMunicipal"), QStringLiteral("Inscrição Municipal:"), QStringLiteral("ie_municipal"), texto, 11);
    campo(aba, d, QStringLiteral("edtCNAE"), QStringLiteral("CNAE:"), QStringLiteral("CNAE"), texto, 7);
    campo(aba, d, QStringLiteral("edtIeSubstTributaria"), QStringLiteral("Inscrição Subst. Tributária:"),
          QStringLiteral("ie_subst_tributaria"), texto, 14);

    // "Dados Sócios": the first partner, then the second.
    cols = criaAba(pgcEmpresa, tsSocios, QStringLiteral("tsSocios"), QStringLiteral("Dados Sócios"));
    aba = tsSocios;
    // One pass per partner. The number is appended to both the object name and the column, so n =
    // 2 gives edtBairroSocio2 bound to bairrosocio2. A field added here needs a column with suffix
    // 1 and another with suffix 2 in the table.
    for (int n = 1; n <= 2; ++n) {
        QFormLayout *f = novaColuna(cols);
        const QString s = QString::number(n);
        campo(aba, f, QStringLiteral("edtSocio") + s, n == 1 ? QStringLiteral("Primeiro Sócio:") : QStringLiteral("Segundo Sócio:"),
              QStringLiteral("socio") + s, maiusc, 50);
        campo(aba, f, QStringLiteral("edtEnderecoSocio") + s, QStringLiteral("Endereço:"), QStringLiteral("enderecosocio") + s, maiusc, 50);
        campo(aba, f, QStringLiteral("edtBairroSocio") + s, QStringLiteral("Bairro:"), QStringLiteral("bairrosocio") + s, maiusc, 30);
        campo(aba, f, QStringLiteral("edtCidadeSocio") + s, QStringLiteral("Cidade:"), QStringLiteral("cidadesocio") + s, maiusc, 30);
        campo(aba, f, QStringLiteral("edtUfSocio") + s, QStringLiteral("UF"), QStringLiteral("ufsocio") + s, maiusc, 2);
        // The edit is kept in a member as well, because eventFilter recognises the document fields
        // by comparing pointers.
        QLineEdit *cpf = campo(aba, f, QStringLiteral("edtCpfSocio") + s, QStringLiteral("CPF:"), QStringLiteral("cpfsocio") + s,
                               FieldKind::Cpf);
        (n == 1 ? edtCpfSocio1 : edtCpfSocio2) = cpf;
        campo(aba, f, QStringLiteral("edtIdentidadeSocio") + s, QStringLiteral("Identidade:"), QStringLiteral("identidadesocio") + s,
              maiusc, 20);
        campo(aba, f, QStringLiteral("edtTelSocio") + s, QStringLiteral("Telefone:"), QStringLiteral("telsocio") + s, fone);
        campo(aba, f, QStringLiteral("edtCelSocio") + s, QStringLiteral("Celular:"), QStringLiteral("celsocio") + s, fone);
    }

    // "Dados Contador"
    cols = criaAba(pgcEmpresa, tsContador, QStringLiteral("tsContador"), QStringLiteral("Dados Contador"));
    aba = tsContador;
    e = novaColuna(cols);
    d = novaColuna(cols);
    campo(aba, e, QStringLiteral("edtEmpCont"), QStringLiteral("Empresa:"), QStringLiteral("empcont"), maiusc, 50);
    campo(aba, e, QStringLiteral("edtCnpjCont"), QStringLiteral("CNPJ:"), QStringLiteral("cnpjcont"), FieldKind::Cnpj);
    campo(aba, e, QStringLiteral("edtEnderecoCont"), QStringLiteral("Endereço:"), QStringLiteral("enderecocont"), maiusc, 50);
    campo(aba, e, QStringLiteral("edtNumeroCont"), QStringLiteral("Número:"), QStringLiteral("numerocont"), FieldKind::Integer, 9);
    campo(aba, e, QStringLiteral("edtComplementoCont"), QStringLiteral("Complemento do Endereço:"), QStringLiteral("complementocont"),
          maiusc, 20);
    campo(aba, e, QStringLiteral("edtBairroCont"), QStringLiteral("Bairro:"), QStringLiteral("bairrocont"), maiusc, 30);
    campo(aba, e, QStringLiteral("edtCidadeCont"), QStringLiteral("Cidade:"), QStringLiteral("cidadecont"), maiusc, 30);
    campo(aba, e, QStringLiteral("edtUfCont"), QStringLiteral("UF"), QStringLiteral("ufcont"), maiusc, 2);
    campo(aba, e, QStringLiteral("edtCepCont"), QStringLiteral("CEP:"), QStringLiteral("cepcont"), FieldKind::Cep);
    campo(aba, d, QStringLiteral("edtTelCont"), QStringLiteral("Telefone:"), QStringLiteral("telcont"), fone);
    campo(aba, d, QStringLiteral("edtCelCont"), QStringLiteral("Celular:"), QStringLiteral("celcont"), fone);
    campo(aba, d, QStringLiteral("edtFaxCont"), QStringLiteral("Fax:"), QStringLiteral("faxcont"), fone);
    campo(aba, d, QStringLiteral("edtContador"), QStringLiteral("Contador Responsável:"), QStringLiteral("contador"), maiusc, 50);
    campo(aba, d, QStringLiteral("edtCrcCont"), QStringLiteral("CRC:"), QStringLiteral("crccont"), maiusc, 20);
    // Kept in a member for the same reason as the partners' CPF fields: the exit check finds it by
    // its pointer.
    edtCpfCont = campo(aba, d, QStringLiteral("edtCpfCont"), QStringLiteral("CPF:"), QStringLiteral("cpfcont"), FieldKind::Cpf);
    campo(aba, d, QStringLiteral("edtIdentidadeCont"), QStringLiteral("Identidade:"), QStringLiteral("identidadecont"), maiusc, 20);
    campo(aba, d, QStringLiteral("edtEmailCont"), QStringLiteral("E-mail:"), QStringLiteral("emailcont"), FieldKind::Lower, 50);

    addListColumn(QStringLiteral("codempresa"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("razaosocial"), QStringLiteral("Razão Social"));
    addListColumn(QStringLiteral("fantasia"), QStringLiteral("Nome Fantasia"));
    addListColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    addSearchColumn(QStringLiteral("razaosocial"), QStringLiteral("Razão Social"), QStringLiteral("Digite a Razão Social"));
    addSearchColumn(QStringLiteral("fantasia"), QStringLiteral("Nome Fantasia"), QStringLiteral("Digite o Nome Fantasia"));
    addSearchColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), QStringLiteral("Digite o CNPJ"));

    // The starting row is chosen in two steps. The code held by the session is looked up in the
    // table first, so a code with no row there does not count; then the lowest codempresa is
    // taken. If both come back invalid the table is empty, nothing is located and the form opens
    // without a row.
    QVariant inicial;
    if (!Session::CodEmpresa.trimmed().isEmpty())
        inicial = Db::scalar(QStringLiteral("select codempresa from cadempresa where codempresa = ?"),
                             {Session::CodEmpresa.trimmed()});
    if (!inicial.isValid())
        inicial = Db::scalar(QStringLiteral("select codempresa from cadempresa order by codempresa limit 1"));
    if (inicial.isValid())
        locate(inicial);
    pgcEmpresa->setCurrentIndex(0);
    // Comes last, when the tabs, the bindings and the row are ready.
    setState(State::Browse);
}

// Makes one labelled input, binds it to its column and records the pair in m_campos. The edit is
// created as a child of the page, but adding it to the form layout moves it under the scroll
// area's content widget, which is still inside the page. A maxLength of 0, the default, means that
// no limit is set here, as for CNPJ, CEP and telephone fields.
QLineEdit *TfrmCadastroEmpresa::campo(QWidget *aba, QFormLayout *form, const QString &objectName, const QString &label,
                                      const QString &column, FieldKind kind, int maxLength)
{
    auto *e = new QLineEdit(aba);
    e->setObjectName(objectName);
    form->addRow(label, e);
    QString caption = label.trimmed();
    // The caption is the label without its final colon: "Razão Social:" becomes "Razão Social",
    // while "UF", written without one, stays as it is.
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    FieldBinding &f = bind(column, e, kind).caption(caption.trimmed());
    // Every input made here must enter this list; one that is left out would not have its tab
    // brought forward when the save refuses it.
    m_campos.append({e, column});
    if (maxLength > 0)
        f.maxLength(maxLength);
    // A short text of capitals (a number, a document) shows its capitals
    // whole at any font.
    if (kind == FieldKind::Upper && maxLength > 0 && maxLength <= kCaracteresDeBusca)
        DimensionaCaixaTexto(e);
    return e;
}

void TfrmCadastroEmpresa::stateChanged()
{
    // "Alterar" also starts the company when the table is still empty.
    btnAlterar->setEnabled(state() == State::Browse);
    // The memory of warned texts lasts for one state only. After a change of state the same wrong
    // document is warned about again.
    m_avisados.clear();
}

// Does nothing outside Browse. With a row in place it goes on to the normal edit; without one it
// tries the lowest code in the table, and if there is no row at all it starts a new record
// instead.
void TfrmCadastroEmpresa::btnAlterarClick()
{
    if (state() != State::Browse)
        return;
    pgcEmpresa->setCurrentIndex(0);
    if (!hasCurrentRow()) {
        const QVariant primeira = Db::scalar(QStringLiteral("select codempresa from cadempresa order by codempresa limit 1"));
        if (!primeira.isValid()) {
            RegisterForm::btnNovoClick();   // Salvar creates the row; the database gives its code
            pgcEmpresa->setCurrentIndex(0);
            return;
        }
        // The row was found by the query but could not be made current, so there is nothing to
        // edit and the state stays as it was.
        if (!locate(primeira))
            return;
    }
    RegisterForm::btnAlterarClick();
    pgcEmpresa->setCurrentIndex(0);
}

// Runs before the base save, so that the page is already in front when the focus is set. The loop
// refuses nothing itself; it only reads the problem text of each binding, and the base call gives
// the verdict. After a successful save the first tab is shown again.
bool TfrmCadastroEmpresa::btnSalvarClick()
{
    // The shared check puts the focus on the first field it refuses: show its tab.
    for (const auto &[edit, column] : std::as_const(m_campos)) {
        // field() is asked by column name and its result is tested for null before use.
        const FieldBinding *f = field(column);
        if (f && !f->problem().isEmpty()) {
            for (QWidget *aba : {tsEmpresa, tsSocios, tsContador})
                if (aba->isAncestorOf(edit))
                    pgcEmpresa->setCurrentWidget(aba);
            // Stops at the first refused field; going on would leave the tab of the last one in
            // front.
            break;
        }
    }
    const bool ok = RegisterForm::btnSalvarClick();
    if (ok)
        pgcEmpresa->setCurrentIndex(0);
    return ok;
}

// Returning false refuses the save. Before that, the tab with the municipality code is brought
// forward, since the person may have pressed "Salvar" from the partners' or the accountant's tab.
bool TfrmCadastroEmpresa::beforeSave()
{
    // The code the NF-e names the company's municipality with, of the company's state.
    const QString coluna = QStringLiteral("codmuni_ibge_cont");
    if (MunicipioValido(this, coluna))
        return true;
    // The binding is used here without a null test, so the column named in coluna must stay bound
    // by the constructor; renaming it in one place only would crash here.
    for (QWidget *aba : {tsEmpresa, tsSocios, tsContador})
        if (aba->isAncestorOf(field(coluna)->lineEdit()))
            pgcEmpresa->setCurrentWidget(aba);
    return false;
}

void TfrmCadastroEmpresa::btnCancelarClick()
{
    RegisterForm::btnCancelarClick();
    pgcEmpresa->setCurrentIndex(0);
}

// Watches for the moment a document field loses the focus. The event is always passed on to the
// base form afterwards, whether or not a check ran, so the base keeps its own handling of the same
// event.
bool TfrmCadastroEmpresa::eventFilter(QObject *watched, QEvent *event)
{
    if (SaidaDoCampo(watched, event)) {
        // A click on "Cancelar" or "Sair" drops the edit: nothing to check.
        QWidget *next = QApplication::focusWidget();
        if (next != btnCancelar && next != btnSair) {
            // Four fields are checked, one CNPJ and three CPF. The cast is sound because watched
            // has just been found equal to one of the QLineEdit members.
            if (watched == edtCnpj)
                edtCnpjExit();
            else if (watched == edtCpfSocio1 || watched == edtCpfSocio2 || watched == edtCpfCont)
                edtCpfExit(static_cast<QLineEdit *>(watched));
        }
    }
    return RegisterForm::eventFilter(watched, event);
}

// Brings the focus back to a field after a warning. The callback turns to the page that holds the
// field, because a click on another tab is one of the ways to leave it, and a field on a hidden
// page could not show the cursor.
void TfrmCadastroEmpresa::voltaAoCampo(QLineEdit *edit)
{
    VoltaAoCampo(edit, [this, edit] {
        for (QWidget *aba : {tsEmpresa, tsSocios, tsContador})
            if (aba->isAncestorOf(edit))
                pgcEmpresa->setCurrentWidget(aba);
        return true;
    });
}

// Shows the warning and sends the person back, unless there is no problem or this exact text was
// the last one warned about for this field. Text A warns once and is then let through; changing it
// to B warns again, and so does going back to A, as only the latest text is kept.
void TfrmCadastroEmpresa::avisa(QLineEdit *edit, const QString &problema)
{
    // Once for each typed text: a document kept on purpose is not warned
    // about again every time the person leaves it.
    if (problema.isEmpty() || m_avisados.value(edit) == edit->text())
        return;
    // Recorded before the dialog opens. The dialog and the return to the field move the focus, and
    // another exit with the same text then finds it already noted instead of opening a second
    // warning.
    m_avisados.insert(edit, edit->text());
    Dialogs::warning(problema);
    voltaAoCampo(edit);
}

// The flag picks the CNPJ rule, with 14 characters and its own messages.
void TfrmCadastroEmpresa::edtCnpjExit()
{
    avisa(edtCnpj, problemaDocumento(edtCnpj, true));
}

// Shared by the three CPF fields; the edit passed in also serves as the key in m_avisados, so each
// field has its own memory.
void TfrmCadastroEmpresa::edtCpfExit(QLineEdit *edit)
{
    avisa(edit, problemaDocumento(edit, false));
}
