/*
 * Maintains the suppliers in cadfornec, with their address and documents, extra codes and a view
 * of their payable titles. The eventFilter runs the checks for the CNPJ, CPF and name fields as
 * each one is left during an edit, and avisa remembers in m_avisados which text was already warned
 * about. Starting a new supplier or locating another empties that memory and reloads both title
 * grids for the current key. The typed CNPJ also decides, through liberaCpf, whether the CPF can
 * be edited. For a delete, m_confirmouExclusao links beforeDelete to btnExcluirClick.
 */
#include "tfrmcadastrofornecedores.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/documentos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/municipioibge.h"
#include "shell/tfrmmodelo.h"
#include "shell/voltaaocampo.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A CNPJ field holding only zeros counts as not filled in when liberaCpf decides about the CPF.
// The comparison is with the masked text, punctuation included.
const QString kCnpjZerado = QStringLiteral("00.000.000/0000-00");

// Picks digits at the given positions, which count from 1. One position past the end or holding
// something other than a digit empties the whole result, so callers need only test isEmpty(). From
// "123.456.789-09", positions 13 and 14 give "09"; from "123.4" they give nothing.
QString soDigitosNas(const QString &texto, std::initializer_list<int> posicoes)
{
    QString r;
    for (int p : posicoes) {
        if (p > texto.size() || !texto.at(p - 1).isDigit())
            return {};
        r += texto.at(p - 1);
    }
    return r;
}

QTableView *grade(QWidget *parent, QStandardItemModel *model, const char *name)
{
    return CriaGrade(parent, name, model);
}

} // namespace

// Since the shown text is also the stored value, rewording an entry here leaves suppliers saved
// with the old wording without a matching item in the combo. The order here is the order of the
// list.
QStringList TiposBairro()
{
    return {QStringLiteral("BAIRRO"),      QStringLiteral("BOSQUE"),         QStringLiteral("CHÁCARA"),
            QStringLiteral("CONJUNTO"),    QStringLiteral("DESMEMBRAMENTO"), QStringLiteral("DISTIRITO"),
            QStringLiteral("FAVELA"),      QStringLiteral("FAZENDA"),        QStringLiteral("GLEBA"),
            QStringLiteral("HORTO"),       QStringLiteral("JARDIM"),         QStringLiteral("LOTEAMENTO"),
            QStringLiteral("NÚCLEO"),      QStringLiteral("PARQUE"),         QStringLiteral("RESIDENCIAL"),
            QStringLiteral("SÍTIO"),       QStringLiteral("TROPICAL"),       QStringLiteral("VILA"),
            QStringLiteral("ZONA")};
}

// The order of construction matters: the bindings come before the field() lookups, the street
// combo before CarregaLogradouros, and both models before CarregaLancamentos. The form enters
// Browse only once everything exists.
TfrmCadastroFornecedores::TfrmCadastroFornecedores(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroFornecedores"));
    setWindowTitle(QStringLiteral("Cadastro de Fornecedores"));
    setTable(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    // The buttons belong to the base form and only their object names change. Code using the
    // member pointers is unaffected, but a lookup by object name must use these names.
    btnNovo->setObjectName(QStringLiteral("btnNovoFornecedor"));
    btnAlterar->setObjectName(QStringLiteral("btnAlterarFornecedor"));
    btnSalvar->setObjectName(QStringLiteral("btnSalvarFornecedor"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelarFornecedor"));
    btnExcluir->setObjectName(QStringLiteral("btnExcluirFornecedor"));
    btnSair->setObjectName(QStringLiteral("btnSairFornecedor"));

    // "Dados": identification and address.
    PageControl1->setTabText(PageControl1->indexOf(tabDetalhes), QStringLiteral("Dados"));
    addEdit(QStringLiteral("edtCodFornecedor"), QStringLiteral("Código:"), QStringLiteral("codfornec"),
            FieldKind::Integer);
    addEdit(QStringLiteral("edtNomeFornecedor"), QStringLiteral("Razão Social do Fornecedor:"),
            QStringLiteral("fornecedor"), FieldKind::Upper, 90)
        .required(QStringLiteral("Por favor, digite o nome do fornecedor."));
    addEdit(QStringLiteral("edtFantasia"), QStringLiteral("Nome Fantasia:"), QStringLiteral("fantasia"),
            FieldKind::Upper, 50);
    // Some columns are not named after their labels: the CNPJ is in cgc and the fax in tel3.
    // Lookups with field() and the list columns below need the column name.
    addEdit(QStringLiteral("edtCnpj"), QStringLiteral("CNPJ:"), QStringLiteral("cgc"), FieldKind::Cnpj);
    addEdit(QStringLiteral("edtCpf"), QStringLiteral("CPF:"), QStringLiteral("cpf"), FieldKind::Cpf);
    addEdit(QStringLiteral("edtIe"), QStringLiteral("Inscrição Estadual:"), QStringLiteral("ie"), FieldKind::Text, 50);
    addEdit(QStringLiteral("edtIeSt"), QStringLiteral("Insc. Substituição:"), QStringLiteral("ie_st"), FieldKind::Text,
            20);
    addEdit(QStringLiteral("edtInscMunicipal"), QStringLiteral("Insc. Municipal:"), QStringLiteral("insc_municipal"),
            FieldKind::Text, 20);
    addEdit(QStringLiteral("edtCei"), QStringLiteral("CEI:"), QStringLiteral("cei"), FieldKind::Text, 20);
    addEdit(QStringLiteral("edtNit"), QStringLiteral("NIT:"), QStringLiteral("nit"), FieldKind::Text, 20);
    addEdit(QStringLiteral("edtSuframa"), QStringLiteral("SUFRAMA:"), QStringLiteral("suframa"), FieldKind::Integer);
    addEdit(QStringLiteral("edtEndereco"), QStringLiteral("Endereço:"), QStringLiteral("endereco"), FieldKind::Upper,
            60);
    addEdit(QStringLiteral("edtNumero"), QStringLiteral("Número:"), QStringLiteral("numero"), FieldKind::Text, 5);
    addEdit(QStringLiteral("edtBairro"), QStringLiteral("Bairro:"), QStringLiteral("bairro"), FieldKind::Upper, 50);
    addEdit(QStringLiteral("edtCidade"), QStringLiteral("Cidade:"), QStringLiteral("cidade"), FieldKind::Upper, 30);
    addEdit(QStringLiteral("edtUf"), QStringLiteral("UF:"), QStringLiteral("uf"), FieldKind::Upper, 2);
    addEdit(QStringLiteral("edtCep"), QStringLiteral("CEP:"), QStringLiteral("cep"), FieldKind::Cep);
    addEdit(QStringLiteral("edtCodMunicipio"), QStringLiteral("Cód. Município:"), QStringLiteral("codmunicipio"),
            FieldKind::Integer);
    addEdit(QStringLiteral("edtCodPais"), QStringLiteral("Cód. País:"), QStringLiteral("codpais"), FieldKind::Integer)
        .defaultValue(1058);
    addEdit(QStringLiteral("edtCaixaPostal"), QStringLiteral("Caixa Postal:"), QStringLiteral("caixapostal"),
            FieldKind::Text, 20);
    addEdit(QStringLiteral("edtCepCaixaPostal"), QStringLiteral("CEP Caixa Postal:"),
            QStringLiteral("cep_caixapostal"), FieldKind::Text, 20);
    addEdit(QStringLiteral("edtTel1"), QStringLiteral("Telefone 1:"), QStringLiteral("tel1"), FieldKind::Telefone);
    addEdit(QStringLiteral("edtTel2"), QStringLiteral("Telefone 2:"), QStringLiteral("tel2"), FieldKind::Telefone);
    addEdit(QStringLiteral("edtFax"), QStringLiteral("Fax:"), QStringLiteral("tel3"), FieldKind::Telefone);
    addEdit(QStringLiteral("edtContato"), QStringLiteral("Contato:"), QStringLiteral("contato"), FieldKind::Upper, 50);
    addEdit(QStringLiteral("edtTelContato"), QStringLiteral("Tel. Contato:"), QStringLiteral("telcontato"),
            FieldKind::Telefone);
    // Each pair holds the shown text and then the stored value, so "Não" is saved as N. A new
    // supplier starts as active.
    addCombo(QStringLiteral("cbxAtivo"), QStringLiteral("Ativo:"), QStringLiteral("ativo"),
             {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}})
        .defaultValue(QStringLiteral("S"));
    addEdit(QStringLiteral("edtPrazoEntrega"), QStringLiteral("Prazo de Entrega de Mercadorias:"),
            QStringLiteral("diasentregamercadoria"), FieldKind::Integer);
    // These members are shortcuts to editors that the bindings already hold. A column renamed
    // above must be renamed here as well.
    edtCodFornecedor = field(QStringLiteral("codfornec"))->lineEdit();
    edtNomeFornecedor = field(QStringLiteral("fornecedor"))->lineEdit();
    edtCnpj = field(QStringLiteral("cgc"))->lineEdit();
    edtCpf = field(QStringLiteral("cpf"))->lineEdit();
    edtPrazoEntrega = field(QStringLiteral("diasentregamercadoria"))->lineEdit();

    // "Extras": street and neighbourhood types, account codes.
    tabExtras = new QWidget(PageControl1);
    tabExtras->setObjectName(QStringLiteral("tabExtras"));
    auto *extras = new QFormLayout(tabExtras);
    cbxTipoLogradouro = new QComboBox(tabExtras);
    cbxTipoLogradouro->setObjectName(QStringLiteral("cbxTipoLogradouro"));
    extras->addRow(QStringLiteral("Tipo Logradouro:"), cbxTipoLogradouro);
    bind(QStringLiteral("TipoLogradouro"), cbxTipoLogradouro, FieldKind::Text).caption(QStringLiteral("Tipo Logradouro"));
    cbxTipoBairro = new QComboBox(tabExtras);
    cbxTipoBairro->setObjectName(QStringLiteral("cbxTipoBairro"));
    // The blank first entry lets a supplier have no neighbourhood type.
    cbxTipoBairro->addItem(QString());
    cbxTipoBairro->addItems(TiposBairro());
    extras->addRow(QStringLiteral("Tipo Bairro:"), cbxTipoBairro);
    bind(QStringLiteral("TipoBairro"), cbxTipoBairro, FieldKind::Text).caption(QStringLiteral("Tipo Bairro"));
    // Builds one account row: editor, label and binding. The caption is the label without its
    // colon, so "Cod. Fortes:" becomes "Cod. Fortes". A len of 0 sets no length limit. The lambda
    // captures the constructor's locals by reference and must not be kept beyond it.
    auto conta = [&](const char *name, const QString &label, const QString &column, FieldKind kind, int len) {
        auto *e = new QLineEdit(tabExtras);
        e->setObjectName(QString::fromLatin1(name));
        extras->addRow(label, e);
        FieldBinding &b = bind(column, e, kind).caption(QString(label).remove(QLatin1Char(':')));
        if (len > 0)
            b.maxLength(len);
    };
    conta("edtCodContaPrestador", QStringLiteral("Cod. Conta Remetente/Prestador:"), QStringLiteral("CodContaPrestador"),
          FieldKind::Text, 15);
    conta("edtCodContaTomador", QStringLiteral("Cod. Conta Destinatário/Tomador:"), QStringLiteral("CodContaTomador"),
          FieldKind::Text, 15);
    conta("edtCodPartFortes", QStringLiteral("Cod. Fortes:"), QStringLiteral("CodPartFortes"), FieldKind::Integer, 0);
    // The index of the listing is looked up again for each insertion. "Extras" goes in just before
    // the listing and "Lançamentos" later takes the place between the two, so the listing stays
    // behind both.
    PageControl1->insertTab(PageControl1->indexOf(tabListagem), tabExtras, QStringLiteral("Extras"));
    CarregaLogradouros();

    // "Lançamentos": the supplier's payable titles.
    tabLancamentos = new QWidget(PageControl1);
    tabLancamentos->setObjectName(QStringLiteral("tabLancamentos"));
    auto *lanc = new QVBoxLayout(tabLancamentos);
    pgcLancamentos = new QTabWidget(tabLancamentos);
    pgcLancamentos->setObjectName(QStringLiteral("pgcLancamentos"));
    lanc->addWidget(pgcLancamentos);
    // The models are children of the form, while the grids are created under pgcLancamentos and
    // only display them. CarregaLancamentos can therefore refill the models without touching the
    // grids.
    qryAberto = new QStandardItemModel(this);
    qryQuitado = new QStandardItemModel(this);
    grdAberto = grade(pgcLancamentos, qryAberto, "grdAberto");
    grdQuitado = grade(pgcLancamentos, qryQuitado, "grdQuitado");
    pgcLancamentos->addTab(grdAberto, QStringLiteral("Em Aberto"));
    pgcLancamentos->addTab(grdQuitado, QStringLiteral("Quitado"));
    PageControl1->insertTab(PageControl1->indexOf(tabListagem), tabLancamentos, QStringLiteral("Lançamentos"));
    // Without a current supplier this only puts the column headings in place.
    CarregaLancamentos();

    addListColumn(QStringLiteral("codfornec"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"));
    addListColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    addListColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"));
    addListColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    addListColumn(QStringLiteral("cep"), QStringLiteral("Cep"));
    addListColumn(QStringLiteral("cgc"), QStringLiteral("Cnpj"));
    addListColumn(QStringLiteral("ie"), QStringLiteral("Inscrição"));
    addListColumn(QStringLiteral("cpf"), QStringLiteral("Cpf"));
    addListColumn(QStringLiteral("tel1"), QStringLiteral("Telefone1"));
    addListColumn(QStringLiteral("tel2"), QStringLiteral("Telefone2"));
    addListColumn(QStringLiteral("tel3"), QStringLiteral("Fax"));
    addListColumn(QStringLiteral("contato"), QStringLiteral("Contato"));
    addListColumn(QStringLiteral("telcontato"), QStringLiteral("Tel.Contato"));
    addSearchColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"),
                    QStringLiteral("Digite o Nome do Forncedor:"));

    setDeleteQuestion(QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"));
    setDeletedMessage(QStringLiteral("Fornecedor excluído com sucesso!"));
    setDeleteWhileEditing(true);

    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

// Reads the street types again without losing the user's choice. The choice is remembered by its
// code, not by its position, because types added or removed meanwhile shift the rows. A code that
// is no longer found falls back to the blank entry at index 0.
void TfrmCadastroFornecedores::CarregaLogradouros()
{
    // Must be read before clear(), which drops the items together with their data.
    const QVariant atual = cbxTipoLogradouro->currentData();
    cbxTipoLogradouro->clear();
    cbxTipoLogradouro->addItem(QString(), QString());
    try {
        for (const QSqlRecord &r :
             Db::rows(QStringLiteral("SELECT CodLogradouro, Logradouro FROM tipologradouro ORDER BY Logradouro")))
            cbxTipoLogradouro->addItem(r.value(1).toString(), r.value(0).toString());
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    const int i = cbxTipoLogradouro->findData(atual);
    cbxTipoLogradouro->setCurrentIndex(i < 0 ? 0 : i);
}

// Fills both grids with one routine. The quitado flag selects titles with or without a payment
// date, the heading and content of the second column, and the date up to which the delay is
// counted.
void TfrmCadastroFornecedores::CarregaLancamentos()
{
    auto carrega = [this](QStandardItemModel *m, bool quitado) {
        // clear() also removes the headings, so they are set again before the early return. With
        // no current supplier the grid is then left with headings and no rows from the previous
        // one.
        m->clear();
        m->setHorizontalHeaderLabels({QStringLiteral("Vencimento"),
                                      quitado ? QStringLiteral("Pagamento") : QStringLiteral("Lançamento"),
                                      QStringLiteral("Atraso"), QStringLiteral("Valor"), QStringLiteral("Descrição"),
                                      QStringLiteral("Histórico")});
        if (!hasCurrentRow())
            return;
        // A title without a management account is listed all the same.
        const QString sql =
            QStringLiteral("SELECT cp.dtvencimento, cp.dtlancamento, cp.dtpagamento, cp.valor, cg.descricao, "
                           "cp.historico FROM contaspagar cp "
                           "JOIN cadfornec f ON f.codfornec = cp.codfornec "
                           "LEFT JOIN cadcontagerencial cg ON cg.codconta = cp.codconta "
                           "WHERE cp.codfornec = ? AND cp.dtpagamento IS %1 "
                           "ORDER BY cp.dtvencimento")
                .arg(quitado ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"));
        // The key travels as a bound parameter. Only the fixed words NULL or NOT NULL are put into
        // the SQL text, because a placeholder cannot stand for that part of the condition.
        for (const QSqlRecord &r : Db::rows(sql, {currentKey()})) {
            const QDate venc = r.value(0).toDate();
            // Follows the heading: column 2 is dtpagamento for settled titles, column 1 is
            // dtlancamento for open ones.
            const QDate segunda = r.value(quitado ? 2 : 1).toDate();
            // Open titles count their delay up to today, settled ones up to the payment. Due on
            // the 10th and paid on the 15th gives 5; paid on the 8th gives -2, since early payment
            // is not cut off at zero. If either date is missing, the cell stays blank.
            const QDate ate = quitado ? r.value(2).toDate() : Clock::today();
            QList<QStandardItem *> linha;
            linha << new QStandardItem(venc.toString(QStringLiteral("dd/MM/yyyy")))
                  << new QStandardItem(segunda.toString(QStringLiteral("dd/MM/yyyy")))
                  << new QStandardItem(venc.isValid() && ate.isValid() ? QString::number(venc.daysTo(ate)) : QString())
                  << new QStandardItem(FormatarValor(r.value(3).toDouble()))
                  << new QStandardItem(r.value(4).toString()) << new QStandardItem(r.value(5).toString());
            // Indexes 3 and 2 are the value and the delay, so they must follow any change in the
            // order of the cells above.
            linha[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m->appendRow(linha);
        }
    };
    // Both loads share one try: if the open titles fail, the settled ones are not attempted and a
    // single message appears.
    try {
        carrega(qryAberto, false);
        carrega(qryQuitado, true);
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
}

void TfrmCadastroFornecedores::newDefaults()
{
    // Without this, a wrong document already warned about for the previous supplier would pass
    // silently when typed again for the new one.
    m_avisados.clear();
    // The column prazoentrega has no field on this form, so it is filled directly. The delivery
    // time that the user types goes to diasentregamercadoria instead.
    setColumnValue(QStringLiteral("prazoentrega"), 0);
    PageControl1->setCurrentWidget(tabDetalhes);
    CarregaLancamentos();
}

bool TfrmCadastroFornecedores::beforeSave()
{
    // An empty delivery time is stored as 0.
    if (field(QStringLiteral("diasentregamercadoria"))->isEmpty())
        edtPrazoEntrega->setText(QStringLiteral("0"));
    // The municipality check alone decides whether the save goes on. The 0 is written before it,
    // so it stays in the delivery field even when the save is refused.
    return MunicipioValido(this, QStringLiteral("codmunicipio"));
}

// Never refuses a delete. Its work is to record that the base class got past the question, which
// btnExcluirClick cannot learn from the returned value.
bool TfrmCadastroFornecedores::beforeDelete()
{
    m_confirmouExclusao = true;
    return true;
}

bool TfrmCadastroFornecedores::btnExcluirClick()
{
    if (!btnExcluir->isEnabled() || !hasCurrentRow())
        return false;
    // Reset for each attempt; otherwise a Yes from an earlier delete would hide a No given now.
    m_confirmouExclusao = false;
    if (RegisterForm::btnExcluirClick()) {
        // The grids still hold the titles of the deleted supplier, so they are filled again for
        // whatever row is current now.
        CarregaLancamentos();
        return true;
    }
    // When the flag is true the delete got past the question and stopped later. In that case the
    // edit is not cancelled and no message about an aborted operation is shown.
    if (!m_confirmouExclusao) {   // answered No
        btnCancelarClick();
        Dialogs::information(QStringLiteral("Operação abortada com sucesso!"));
    }
    return false;
}

// Another record brings other documents, so the memory of warnings starts over and the titles are
// read for the new key.
void TfrmCadastroFornecedores::afterLocate()
{
    m_avisados.clear();
    CarregaLancamentos();
}

// The CPF is decided on entering an edit because the loaded CNPJ may already rule it out, before
// the user has visited the CNPJ field.
void TfrmCadastroFornecedores::stateChanged()
{
    if (state() != State::Browse)
        liberaCpf();
}

// Any other content in the CNPJ field closes the CPF, even an incomplete or wrong number. Only the
// enabled state changes: a CPF already in the field keeps its text.
void TfrmCadastroFornecedores::liberaCpf()
{
    // A company supplier has no CPF: the field opens only while no CNPJ is typed.
    const bool semCnpj = TextoMascaradoVazio(edtCnpj) || edtCnpj->text().trimmed() == kCnpjZerado;
    edtCpf->setEnabled(semCnpj && state() != State::Browse);
}

// Adds its checks ahead of the base filter and then passes the event on in every case, so the base
// handling still takes place. The exit checks run only during an edit; the street list is
// refreshed whenever its combo is enabled.
bool TfrmCadastroFornecedores::eventFilter(QObject *watched, QEvent *event)
{
    // The street types are read again each time the list is opened.
    if (watched == cbxTipoLogradouro && event->type() == QEvent::MouseButtonPress && cbxTipoLogradouro->isEnabled())
        CarregaLogradouros();
    if (state() != State::Browse && SaidaDoCampo(watched, event)) {
        // A click on "Cancelar" or "Sair" drops the edit: nothing to check.
        QWidget *next = QApplication::focusWidget();
        if (next != btnCancelar && next != btnSair) {
            if (watched == edtCnpj)
                edtCnpjExit();
            else if (watched == edtCpf)
                edtCpfExit();
            else if (watched == edtNomeFornecedor && edtNomeFornecedor->text().trimmed().isEmpty()) {
                // Unlike the document warnings, this one is repeated on every exit while the name
                // is blank, since the field is required for saving.
                Dialogs::error(QStringLiteral("Por favor, digite o nome do fornecedor."), QStringLiteral("Atenção"));
                // The field may have been left by switching tabs, so the callback brings its page
                // forward again.
                VoltaAoCampo(edtNomeFornecedor, [this] {
                    PageControl1->setCurrentWidget(tabDetalhes);
                    return true;
                });
            }
        }
    }
    return RegisterForm::eventFilter(watched, event);
}

// Warns about a document and sends the user back to it. Only the last text warned about is kept
// for each editor: leaving again with the same text is silent, while changing it and then
// restoring the old one can warn again.
void TfrmCadastroFornecedores::avisa(QLineEdit *edit, const QString &problema)
{
    // Once for each typed text: a document kept on purpose is not warned
    // about every time the field is left.
    if (m_avisados.value(edit) == edit->text())
        return;
    // Recorded before the dialog opens, so if the dialog itself causes another exit from the
    // field, the same text does not raise a second warning.
    m_avisados.insert(edit, edit->text());
    Dialogs::warning(problema);
    VoltaAoCampo(edit, [this] {
        PageControl1->setCurrentWidget(tabDetalhes);
        return true;
    });
}

void TfrmCadastroFornecedores::edtCnpjExit()
{
    // Comes before the early return, because clearing the CNPJ is exactly the case in which the
    // CPF must open again.
    liberaCpf();
    if (TextoMascaradoVazio(edtCnpj))
        return;
    // Letters stay: a CNPJ may hold them before its check digits.
    const QString d = LimpaDocumento(edtCnpj->text());
    // The length is tested first, so the split is always 12 characters plus 2 check digits.
    // "11.222.333/0001-81" gives the base 112223330001, whose computed digits 81 match the typed
    // ones, and no warning follows.
    if (d.size() != 14 || DigitosCNPJ(d.left(12)) != d.right(2))
        avisa(edtCnpj, QStringLiteral("Existe um erro do CNPJ informado"));
}

// Works on the masked text, where positions 4, 8 and 12 hold punctuation and are skipped.
// "123.456.789-09" yields the base 123456789 and the check digits 09.
void TfrmCadastroFornecedores::edtCpfExit()
{
    if (TextoMascaradoVazio(edtCpf))
        return;
    const QString t = edtCpf->text();
    const QString base = soDigitosNas(t, {1, 2, 3, 5, 6, 7, 9, 10, 11});
    const QString dv = soDigitosNas(t, {13, 14});
    // A partly typed CPF leaves base or dv empty and is warned about as well. Testing that first
    // means DigitosCPF receives nine digits whenever it is called.
    if (base.isEmpty() || dv.isEmpty() || DigitosCPF(base) != dv)
        avisa(edtCpf, QStringLiteral("Existe um erro do CPF informado"));
}
