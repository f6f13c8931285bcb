#include "tfrmcadastrodefuncionarios.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/documentos.h"
#include "shell/session.h"
#include "shell/tfrmmodelo.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// The order of the steps matters. Fields are added before field() looks them up, and the filter
// combo and print button exist before cbxTipoChange() is called, because that method uses both.
TfrmCadastroDeFuncionarios::TfrmCadastroDeFuncionarios(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroDeFuncionarios"));
    setWindowTitle(QStringLiteral("Cadastro de Funcionários"));
    // The same table and key names are written out again in the SQL of edtCpfFuncionarioExit() and
    // RelacaoFuncionarios(), so a change here has to be repeated there.
    setTable(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    btnNovo->setObjectName(QStringLiteral("btnNovoFuncionario"));
    btnAlterar->setObjectName(QStringLiteral("btnAlteraFuncionario"));
    btnSalvar->setObjectName(QStringLiteral("btnSalvarFuncionario"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelarFuncionario"));
    btnSair->setObjectName(QStringLiteral("btnSairFuncionario"));
    setDeleteAllowed(false);

    // Each pair is the text shown and the letter stored. cbxTipoChange() and the report compare
    // ativo with these same letters, "S" and "N".
    const auto simNao = QList<QPair<QString, QVariant>>{{QStringLiteral("Sim"), QStringLiteral("S")},
                                                       {QStringLiteral("Não"), QStringLiteral("N")}};
    addEdit(QStringLiteral("edtCodFuncionario"), QStringLiteral("Código:"), QStringLiteral("codfunc"),
            FieldKind::Integer);
    addEdit(QStringLiteral("edtNomeFuncionario"), QStringLiteral("Nome:"), QStringLiteral("nome"), FieldKind::Upper,
            50);
    // No nickname is stored as none: the seller lists show ifnull(apelido, nome).
    addEdit(QStringLiteral("edtApelido"), QStringLiteral("Apelido:"), QStringLiteral("Apelido"), FieldKind::Upper, 50)
        .nullWhenEmpty();
    addEdit(QStringLiteral("edtEndereco"), QStringLiteral("Endereço:"), QStringLiteral("endereco"), FieldKind::Upper,
            50);
    addEdit(QStringLiteral("edtBairro"), QStringLiteral("Bairro:"), QStringLiteral("bairro"), FieldKind::Upper, 30);
    addEdit(QStringLiteral("edtCidade"), QStringLiteral("Cidade:"), QStringLiteral("cidade"), FieldKind::Upper, 30);
    addEdit(QStringLiteral("edtUf"), QStringLiteral("UF:"), QStringLiteral("Uf"), FieldKind::Upper, 2);
    addEdit(QStringLiteral("edtCep"), QStringLiteral("CEP:"), QStringLiteral("cep"), FieldKind::Cep);
    addEdit(QStringLiteral("edtCpfFuncionario"), QStringLiteral("CPF:"), QStringLiteral("cpf"), FieldKind::Cpf);
    addEdit(QStringLiteral("edtIdentidade"), QStringLiteral("Identidade:"), QStringLiteral("identidade"),
            FieldKind::Text, 20);
    addEdit(QStringLiteral("edtCtps"), QStringLiteral("CTPS:"), QStringLiteral("ctps"), FieldKind::Text, 15);
    addEdit(QStringLiteral("edtPis"), QStringLiteral("PIS:"), QStringLiteral("pis"), FieldKind::Text, 20);
    addEdit(QStringLiteral("edtTitulo"), QStringLiteral("Título Eleitor:"), QStringLiteral("titulo"), FieldKind::Text,
            20);
    addEdit(QStringLiteral("edtReservista"), QStringLiteral("Reservista:"), QStringLiteral("reservista"),
            FieldKind::Text, 20);
    addEdit(QStringLiteral("edtSro"), QStringLiteral("SRO:"), QStringLiteral("sro"), FieldKind::Text, 10);
    addEdit(QStringLiteral("edtFuncao"), QStringLiteral("Função:"), QStringLiteral("funcao"), FieldKind::Upper, 50);
    addEdit(QStringLiteral("edtCbo"), QStringLiteral("CBO:"), QStringLiteral("CBO"), FieldKind::Integer);
    addEdit(QStringLiteral("edtCodMatricula"), QStringLiteral("Cód. Matrícula:"), QStringLiteral("codmatricula"),
            FieldKind::Integer);
    addCombo(QStringLiteral("cbxSexo"), QStringLiteral("Sexo:"), QStringLiteral("sexo"),
             {{QStringLiteral("Masculino"), QStringLiteral("M")}, {QStringLiteral("Feminino"), QStringLiteral("F")}});
    addDate(QStringLiteral("edtDtNascimento"), QStringLiteral("Dt. Nascimento:"), QStringLiteral("dtnascimento"));
    addDate(QStringLiteral("edtDtAdmissao"), QStringLiteral("Dt. Admissão:"), QStringLiteral("dtadmissao"));
    addDate(QStringLiteral("edtDtDemissao"), QStringLiteral("Dt. Demissão:"), QStringLiteral("dtdemissao"));
    // A new employee starts as "S" and so belongs to the "Ativo" choice of the list, which is the
    // one selected when the form opens.
    addCombo(QStringLiteral("cbxAtivo"), QStringLiteral("Ativo:"), QStringLiteral("ativo"), simNao)
        .defaultValue(QStringLiteral("S"));
    addCheck(QStringLiteral("chkRecebeComissao"), QStringLiteral("Recebe Comissão"), QStringLiteral("recebecomissao"))
        .defaultValue(QStringLiteral("N"));
    addCheck(QStringLiteral("chkEspecial"), QStringLiteral("Especial"), QStringLiteral("especial"))
        .defaultValue(QStringLiteral("N"));
    // The employee's own commission, a share of what is sold: 0 to 100.
    addEdit(QStringLiteral("edtComissao"), QStringLiteral("Comissão"), QStringLiteral("comissaoespecial"),
            FieldKind::Float)
        .format(QStringLiteral("##,##0.00"))
        .percentage()
        .defaultValue(0.0);
    addCheck(QStringLiteral("chkMotorista"), QStringLiteral("Motorista"), QStringLiteral("Motorista"))
        .defaultValue(QStringLiteral("N"));
    addCombo(QStringLiteral("cbxTipoVendedor"), QStringLiteral("Tipo Vendedor:"), QStringLiteral("tipovendedor"),
             {{QStringLiteral("Interno"), QStringLiteral("I")}, {QStringLiteral("Externo"), QStringLiteral("E")}});
    addEdit(QStringLiteral("edtNumDependente"), QStringLiteral("Nº Dependente:"), QStringLiteral("NumDependente"),
            FieldKind::Integer);
    addEdit(QStringLiteral("edtPremio"), QStringLiteral("Prêmio:"), QStringLiteral("Premio"), FieldKind::Float)
        .format(QStringLiteral("##,##0.00"));
    addEdit(QStringLiteral("edtQtSalario"), QStringLiteral("Qt. Salário:"), QStringLiteral("QtSalario"),
            FieldKind::Integer);

    // Fields are looked up by column name, not by object name. mostraComissao() tests only
    // chkEspecial for null and then uses edtComissao, so both have to be set before the toggled
    // signal is connected.
    edtNomeFuncionario = field(QStringLiteral("nome"))->lineEdit();
    edtCpfFuncionario = field(QStringLiteral("cpf"))->lineEdit();
    chkEspecial = field(QStringLiteral("especial"))->checkBox();
    edtComissao = field(QStringLiteral("comissaoespecial"))->lineEdit();
    lblComissao = qobject_cast<QLabel *>(detailsForm()->labelForField(edtComissao));
    // Ticking or clearing the box shows or hides the commission at once, without waiting for a
    // change of record or state.
    connect(chkEspecial, &QCheckBox::toggled, this, [this] { mostraComissao(); });

    addListColumn(QStringLiteral("codfunc"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    addListColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    addListColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"));
    addListColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    addListColumn(QStringLiteral("cep"), QStringLiteral("Cep"));
    addListColumn(QStringLiteral("cpf"), QStringLiteral("Cpf"));
    addListColumn(QStringLiteral("identidade"), QStringLiteral("Identidade"));
    addListColumn(QStringLiteral("ctps"), QStringLiteral("CTPS"));
    addListColumn(QStringLiteral("pis"), QStringLiteral("PIS"));
    addListColumn(QStringLiteral("titulo"), QStringLiteral("Tíitulo de Eleitor"));
    addListColumn(QStringLiteral("reservista"), QStringLiteral("Reservista"));
    addListColumn(QStringLiteral("sro"), QStringLiteral("SRO"));
    addListColumn(QStringLiteral("dtnascimento"), QStringLiteral("Dt. Nascimento"));
    addListColumn(QStringLiteral("dtadmissao"), QStringLiteral("Dt. Admissão"));
    addListColumn(QStringLiteral("dtdemissao"), QStringLiteral("Dt. Demissão"));
    addListColumn(QStringLiteral("sexo"), QStringLiteral("Sexo"));
    addListColumn(QStringLiteral("funcao"), QStringLiteral("Função"));
    // This column has no input field on the form; newDefaults() fills it when a new employee is
    // started.
    addListColumn(QStringLiteral("dtcadastro"), QStringLiteral("Dt. Cadastro"));
    addSearchColumn(QStringLiteral("nome"), QStringLiteral("Nome"), QStringLiteral("Digite um nome de funcionário: "));

    // "Tipo:" over the list.
    cbxTipo = new QComboBox(tabListagem);
    cbxTipo->setObjectName(QStringLiteral("cbxTipo"));
    cbxTipo->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo"), QStringLiteral("Todos")});
    auto *linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(new QLabel(QStringLiteral("Tipo:"), tabListagem));
    linhaTipo->addWidget(cbxTipo);
    linhaTipo->addStretch();
    btnImprimir = new QPushButton(tabListagem);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setAutoDefault(false);
    linhaTipo->addWidget(btnImprimir);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // Position 0 puts the row above what the tab already holds. The cast is needed because
    // insertLayout() belongs to QBoxLayout and not to the general QLayout.
    if (auto *lay = qobject_cast<QBoxLayout *>(tabListagem->layout()))
        lay->insertLayout(0, linhaTipo);
    // Adding the first entries already selected index 0, before this connection existed, so no
    // signal reaches the slot for it. The direct call that follows sets the first filter and the
    // first button caption.
    connect(cbxTipo, &QComboBox::currentIndexChanged, this, [this] { cbxTipoChange(); });
    cbxTipoChange();

    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

// Turns the combo's index into a filter on ativo: 0 binds "S", 1 binds "N", and anything else
// clears the filter so that all employees are listed.
void TfrmCadastroDeFuncionarios::cbxTipoChange()
{
    switch (cbxTipo->currentIndex()) {
    case 0:
        list()->setFilter(QStringLiteral("ativo = ?"), {QStringLiteral("S")});
        break;
    case 1:
        list()->setFilter(QStringLiteral("ativo = ?"), {QStringLiteral("N")});
        break;
    default:
        list()->setFilter(QString());
        break;
    }
    // The captions follow the order of the combo's entries, so index 1 gives "Imprimir Inativos".
    // The index is clamped to 0..2 to stay inside the array.
    static const char *const captions[] = {"Imprimir Ativos", "Imprimir Inativos", "Imprimir Todos"};
    btnImprimir->setText(QString::fromUtf8(captions[qBound(0, cbxTipo->currentIndex(), 2)]));
    // During construction the form is not yet visible, so that first call only sets the filter and
    // the caption and leaves the list unread.
    if (isVisible())
        refreshList();
}

void TfrmCadastroDeFuncionarios::newDefaults()
{
    // The memory of the last CPF warned about belongs to one record. Without this, the same wrong
    // CPF typed for the next employee would pass without a warning.
    m_cpfAvisado.clear();
    setColumnValue(QStringLiteral("dtcadastro"), Clock::today());
    PageControl1->setCurrentWidget(tabDetalhes);
}

// Another record may have a different "Especial" mark, so the commission box is brought into line
// with it and the CPF memory is emptied.
void TfrmCadastroDeFuncionarios::afterLocate()
{
    m_cpfAvisado.clear();
    mostraComissao();
}

// Whether the commission can be edited depends on the state as well as on the check box, so it is
// worked out again here.
void TfrmCadastroDeFuncionarios::stateChanged()
{
    mostraComissao();
}

// Shows the commission and its label only while "Especial" is ticked, and lets it be typed in only
// outside Browse. The text in the box is left as it is when the box is hidden.
void TfrmCadastroDeFuncionarios::mostraComissao()
{
    if (!chkEspecial)   // still being built
        return;
    const bool especial = chkEspecial->isChecked();
    edtComissao->setVisible(especial);
    if (lblComissao)
        lblComissao->setVisible(especial);
    edtComissao->setEnabled(especial && state() != State::Browse);
}

bool TfrmCadastroDeFuncionarios::btnSalvarClick()
{
    // No name: the row is dropped, without a message.
    if (state() != State::Browse && edtNomeFuncionario->text().trimmed().isEmpty()) {
        // A name of spaces alone counts as empty too. The false result tells the caller that
        // nothing was saved.
        btnCancelarClick();
        return false;
    }
    return RegisterForm::btnSalvarClick();
}

// Starts the CPF check when its field is left during an insert or edit. The event then goes on to
// RegisterForm in all cases, so the base handling of the field is kept.
bool TfrmCadastroDeFuncionarios::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCpfFuncionario && state() != State::Browse && SaidaDoCampo(watched, event)) {
        // Focus has already moved when this is read, so it gives the widget being entered. Going
        // to Cancelar or Sair skips the check, as a warning about data being abandoned would only
        // be in the way. A null result, when no widget has the focus, still runs it.
        QWidget *next = QApplication::focusWidget();
        if (next != btnCancelar && next != btnSair)
            edtCpfFuncionarioExit();
    }
    return RegisterForm::eventFilter(watched, event);
}

// Tests run from cheap to costly: empty, already warned about, invalid, then the database lookup.
// m_cpfAvisado holds just the last CPF warned about, so after a warning for A and then one for B,
// typing A again warns again. A CPF that passes is not remembered and is looked up at the next
// exit.
void TfrmCadastroDeFuncionarios::edtCpfFuncionarioExit()
{
    if (TextoMascaradoVazio(edtCpfFuncionario))
        return;
    const QString cpf = edtCpfFuncionario->text();
    // Each typed CPF is warned about once; the save stays possible.
    if (cpf == m_cpfAvisado)
        return;
    if (!ValidaCPF(cpf)) {
        m_cpfAvisado = cpf;
        Dialogs::warning(QStringLiteral("O CPF informado está incorreto."), QStringLiteral("Informação"));
        return;
    }
    // The CPF is bound exactly as the field's text() gives it, so the match relies on the column
    // holding it in the same form.
    QString sql = QStringLiteral("SELECT codfunc FROM cadfunc WHERE cpf = ?");
    QVariantList valores{cpf};
    // While editing, the employee's own row is left out; otherwise an unchanged CPF would be
    // reported as belonging to someone else. A new employee has no row to leave out.
    if (state() == State::Edit && hasCurrentRow()) {
        sql += QStringLiteral(" AND codfunc <> ?");
        valores << currentKey();
    }
    try {
        if (Db::first(sql + QStringLiteral(" LIMIT 1"), valores).has_value()) {
            m_cpfAvisado = cpf;
            Dialogs::warning(QStringLiteral("Este CPF já está cadastrado em outro funcionário."),
                             QStringLiteral("Atenção"));
        }
    } catch (const Db::Error &e) {
        // A failed lookup is shown but not remembered in m_cpfAvisado, so leaving the field again
        // repeats the query.
        Dialogs::error(e.message());
    }
}

// Gives the wording for the report's subtitle, by the same index that RelacaoFuncionarios() uses
// to choose its rows.
QString TfrmCadastroDeFuncionarios::tipoRelatorio() const
{
    switch (cbxTipo->currentIndex()) {
    case 0:
        return QStringLiteral("Somente Ativos");
    case 1:
        return QStringLiteral("Somente Inativos");
    default:
        return QStringLiteral("Todos os Funcionários");
    }
}

// Runs its own query instead of reading the list on screen, so the search text has no effect on
// it. A Db::Error is not caught here and passes to the caller.
GraphicReport TfrmCadastroDeFuncionarios::RelacaoFuncionarios() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Funcionários"));
    r.setSubtitles({QStringLiteral("Tipo: ") + tipoRelatorio(), QStringLiteral("Usuário: ") + Session::NomeUsuario});
    r.setLandscape(true);
    // One block an employee and nothing after the last: no count.
    r.setClosingLines({});
    QString sql = QStringLiteral("SELECT nome, endereco, bairro, cidade, cpf, identidade, dtnascimento, tel1, tel2, "
                                 "tel3 FROM cadfunc");
    QVariantList valores;
    if (cbxTipo->currentIndex() < 2) {
        sql += QStringLiteral(" WHERE ativo = ?");
        valores << (cbxTipo->currentIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N"));
    }
    sql += QStringLiteral(" ORDER BY nome");
    for (const QSqlRecord &f : Db::rows(sql, valores)) {
        // Blank numbers are left out so that no stray separators are printed: with only tel1 and
        // tel3 filled, the line reads "tel1 / tel3".
        QStringList fones;
        for (const char *c : {"tel1", "tel2", "tel3"})
            if (!f.value(c).toString().trimmed().isEmpty())
                fones << f.value(c).toString();
        // A missing birth date gives an invalid QDate, which is printed below as an empty text.
        const QDate nasc = f.value(QStringLiteral("dtnascimento")).toDate();
        auto v = [&f](const char *c) { return f.value(QLatin1String(c)).toString(); };
        // One labelled block an employee, a line between blocks.
        r.addRecord({{{QStringLiteral("Nome:"), v("nome")}},
                     {{QStringLiteral("Endereço:"), v("endereco")}, {QStringLiteral("Bairro:"), v("bairro"), 80}},
                     {{QStringLiteral("Cidade:"), v("cidade")},
                      {QStringLiteral("CPF:"), v("cpf"), 50},
                      {QStringLiteral("RG:"), v("identidade"), 50}},
                     {{QStringLiteral("Dt. Nascimento:"), nasc.isValid() ? nasc.toString(QStringLiteral("dd/MM/yyyy")) : QString(), 60},
                      {QStringLiteral("Fones:"), fones.join(QStringLiteral(" / "))}}});
    }
    return r;
}

void TfrmCadastroDeFuncionarios::btnImprimirClick()
{
    edtPesquisa->clear();
    try {
        // Building the report and previewing it both sit inside the try, so a failed query ends in
        // an error message and no preview. The report is a temporary object that lives only until
        // showPreview() returns.
        RelacaoFuncionarios().showPreview(this);
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
}
