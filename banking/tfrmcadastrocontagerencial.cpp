/*
 * Edits management accounts, each tied to a group and to a level 4 accounting account, and prints
 * their list. The group has two controls: edtCodConta holds the stored code, and lkGrupoConta only
 * offers names and writes the chosen code into it. Leaving a code box looks up its description; an
 * unknown accounting code opens a picker. beforeSave checks the accounting code once more, because
 * the picker can be closed without a choice.
 */
#include "tfrmcadastrocontagerencial.h"

#include "contasgerenciais.h"
#include "tfrmpesquisacontacontabil.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/relatoriotexto.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Print columns of the report. The same index picks the title in the page heading and the field in
// the query of SpeedButton2Click, so the three lists must keep the same order and length.
const int kColunas[] = {1, 10, 50, 60, 70, 80};

// Puts two widgets in one form row; the second takes the spare width, which leaves room for the
// description beside its code box.
QWidget *linha(QWidget *pai, QWidget *a, QWidget *b)
{
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a);
    l->addWidget(b, 1);
    return w;
}

} // namespace

TfrmCadastroContaGerencial::TfrmCadastroContaGerencial(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroContaGerencial"));
    setWindowTitle(QStringLiteral("Cadastro de Contas Gerenciais"));
    setTable(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));

    addEdit(QStringLiteral("edtCodigo"), QStringLiteral("Código:"), QStringLiteral("codconta"), FieldKind::Integer)
        .readOnly();
    edtCodigo = field(QStringLiteral("codconta"))->lineEdit();

    edtCodConta = new QLineEdit(tabDetalhes);
    edtCodConta->setObjectName(QStringLiteral("edtCodConta"));
    lblGrupo = new QLabel(tabDetalhes);
    lblGrupo->setObjectName(QStringLiteral("lblGrupo"));
    detailsForm()->addRow(QStringLiteral("Cód. Grupo:"), linha(tabDetalhes, edtCodConta, lblGrupo));
    // Binds a box made by hand, since addEdit would give it a row of its own without the label
    // beside it.
    bind(QStringLiteral("codgrupoconta"), edtCodConta, FieldKind::Integer).caption(QStringLiteral("Cód. Grupo"));
    lkGrupoConta = new QComboBox(tabDetalhes);
    lkGrupoConta->setObjectName(QStringLiteral("lkGrupoConta"));
    detailsForm()->addRow(QStringLiteral("Grupo:"), lkGrupoConta);

    addEdit(QStringLiteral("edtDescricao"), QStringLiteral("Descrição:"), QStringLiteral("descricao"), FieldKind::Upper, 50)
        .required(QStringLiteral("Por favor, informe a descrição da conta."));
    edtDescricao = field(QStringLiteral("descricao"))->lineEdit();
    const QList<QPair<QString, QVariant>> simNao{{QStringLiteral("Sim"), QStringLiteral("S")},
                                                {QStringLiteral("Não"), QStringLiteral("N")}};
    addCombo(QStringLiteral("rgDespesa"), QStringLiteral("Despesa:"), QStringLiteral("despesa"), simNao)
        .defaultValue(QStringLiteral("S"));
    addCombo(QStringLiteral("rgFixa"), QStringLiteral("Fixa:"), QStringLiteral("Fixa"), simNao)
        .defaultValue(QStringLiteral("N"));
    rgDespesa = field(QStringLiteral("despesa"))->comboBox();
    rgFixa = field(QStringLiteral("Fixa"))->comboBox();

    edtCodContaContabil = new QLineEdit(tabDetalhes);
    edtCodContaContabil->setObjectName(QStringLiteral("edtCodContaContabil"));
    lblContaContabil = new QLabel(tabDetalhes);
    lblContaContabil->setObjectName(QStringLiteral("lblContaContabil"));
    detailsForm()->addRow(QStringLiteral("Cód. Conta Contábil:"),
                          linha(tabDetalhes, edtCodContaContabil, lblContaContabil));
    bind(QStringLiteral("CodContaN4"), edtCodContaContabil, FieldKind::Text)
        .maxLength(40)
        .caption(QStringLiteral("Cód. Conta Contábil"));

    addListColumn(QStringLiteral("codconta"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addListColumn(QStringLiteral("codgrupoconta"), QStringLiteral("Grupo"));
    addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"),
                    QStringLiteral("Digite o a Descrição da Conta:"));
    setDeleteQuestion(QStringLiteral("Tem certeza que quer excluir esse registro?"));
    setDeletedMessage(QStringLiteral("Registro excluído com sucesso."));
    setDeleteDeclinedMessage(QStringLiteral("Operação cancelada com sucesso."));
    setDeleteWhileEditing(true);
    btnImprimir = CriaBotao(tabListagem, "btnImprimir", QStringLiteral("Imprimir"));
    // If the tab's layout is not a box layout the cast gives null, and the button is created
    // without being placed in it.
    if (auto *l = qobject_cast<QBoxLayout *>(tabListagem->layout()))
        l->addWidget(btnImprimir, 0, Qt::AlignLeft);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });

    AoSairDoCampo(edtCodConta, [this](QWidget *) { edtCodContaExit(); });
    AoSairDoCampo(edtCodContaContabil, [this](QWidget *) { edtCodContaContabilExit(); });
    connect(lkGrupoConta, &QComboBox::activated, this, [this](int i) {
        // Setting the text from code does not count as leaving the box, so the lookup is called
        // here. It moves the combo by code, which does not emit activated, so the two do not call
        // each other in a loop.
        if (i >= 0)
            edtCodConta->setText(lkGrupoConta->itemData(i).toString()), edtCodContaExit();
    });
    lkGrupoContaMouseActivate();
    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

void TfrmCadastroContaGerencial::SpeedButton2Click()
{
    // The report lists every account by description, whatever was typed in the search box, which
    // is emptied first.
    edtPesquisa->clear();
    TextPrinter rd;
    rd.setTitle(QStringLiteral("Relação de Contas Gerenciais"));
    rd.setSemAcento(true);
    rd.setPageStart([&](int pagina) {
        rd.impc(1, 48, QStringLiteral("Relação de Contas Gerenciais"));
        rd.impd(1, 90, TextoPagina(QStringLiteral("Página "), pagina));
        rd.impd(2, 90, TextoImpressoEm());
        rd.impd(3, 90, TextoImpressoPor());
        int col = 0;
        for (const char *titulo : {"Código", "Descrição", "Grupo", "Despesa", "Fixa", "Conta Contábil"})
            rd.imp(4, kColunas[col++], QString::fromUtf8(titulo));
        rd.imp(5, 1, LinhaTracejada);
    });
    rd.abrir();
    int linha = 6;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codconta, descricao, codgrupoconta, despesa, Fixa, CodContaN4"
                                                       " FROM cadcontagerencial ORDER BY descricao"))) {
        for (int i = 0; i < 6; ++i)
            rd.imp(linha, kColunas[i], r.value(i).toString());
        if (++linha >= 64) {
            rd.novapagina();
            linha = 6;
        }
    }
    rd.fechar();
}

void TfrmCadastroContaGerencial::lkGrupoContaMouseActivate()
{
    const QString atual = edtCodConta->text();
    // Emptying and refilling the combo moves its current index, so its signals are held back until
    // the end of the method.
    QSignalBlocker b(lkGrupoConta);
    lkGrupoConta->clear();
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codgrupoconta, descricao FROM cadgrupoconta ORDER BY descricao LIMIT 500")))
        lkGrupoConta->addItem(r.value(1).toString(), r.value(0));
    // The selection is restored from the code box, not from the old position, which may hold
    // another group after the refill. A code that is not in the list leaves the combo without a
    // choice.
    lkGrupoConta->setCurrentIndex(lkGrupoConta->findData(atual.toInt()));
}

void TfrmCadastroContaGerencial::edtCodContaExit()
{
    const QString codigo = edtCodConta->text().trimmed();
    // Cleared before the lookup, so a code that is empty or unknown does not keep the name of the
    // previous group.
    lblGrupo->clear();
    if (codigo.isEmpty())
        return;
    bool ok = false;
    const int n = codigo.toInt(&ok);
    // Text that is not a whole number skips the query and ends in the same error as an unknown
    // group.
    const QVariant nome = ok ? Db::scalar(QStringLiteral("SELECT descricao FROM cadgrupoconta WHERE codgrupoconta = ?"), {n})
                             : QVariant();
    if (!nome.isValid()) {
        Dialogs::error(QStringLiteral("Não foi encontrado esse grupo informado."), QStringLiteral("Atenção"));
        return;
    }
    lblGrupo->setText(nome.toString());
    lkGrupoConta->setCurrentIndex(lkGrupoConta->findData(n));
}

void TfrmCadastroContaGerencial::edtCodContaContabilExit()
{
    // The picker takes the focus, which can bring this handler back while it is still open;
    // m_naPesquisa stops a second message and a second picker.
    if (m_naPesquisa || state() == State::Browse)
        return;
    // An empty box becomes "0", which beforeSave treats as no account chosen.
    if (edtCodContaContabil->text().trimmed().isEmpty())
        edtCodContaContabil->setText(QStringLiteral("0"));
    const QString descricao = DescricaoContaN4(edtCodContaContabil->text());
    lblContaContabil->setText(descricao);
    if (!descricao.isEmpty())
        return;
    Dialogs::warning(QStringLiteral("Não foi encontrada esta conta contábil. Mostrarei uma lista para que encontre a"
                                    " desejada."));
    m_naPesquisa = true;
    TfrmPesquisaContaContabil picker(this);
    picker.setCallback([this](const QVariant &codigo) {
        edtCodContaContabil->setText(codigo.toString());
        lblContaContabil->setText(DescricaoContaN4(codigo.toString()));
    });
    // Waits until the picker is closed. Without a choice the unknown code stays in the box, and
    // the flag is cleared so that the next exit checks again.
    picker.exec();
    m_naPesquisa = false;
}

bool TfrmCadastroContaGerencial::beforeSave()
{
    const QString codigo = edtCodContaContabil->text().trimmed();
    // Nothing chosen and a code that does not exist get separate messages; either one stops the
    // save.
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        Dialogs::warning(QStringLiteral("Não foi informado a conta contabil para esta conta gerencial, por favor,"
                                        " selecione antes de salvar."));
        return false;
    }
    if (DescricaoContaN4(codigo).isEmpty()) {
        Dialogs::warning(QStringLiteral("Não foi encontrada esta conta contábil. Por favor, selecione uma conta do plano"
                                        " de contas antes de salvar."));
        return false;
    }
    return true;
}

void TfrmCadastroContaGerencial::btnCancelarClick()
{
    if (state() == State::Browse)
        return;
    RegisterForm::btnCancelarClick();
    Dialogs::information(QStringLiteral("Operação cancelada com sucesso."));
}

bool TfrmCadastroContaGerencial::btnExcluirClick()
{
    if (!btnExcluir->isEnabled() || !hasCurrentRow())
        return false;
    // Whatever the answer, the screen goes back to browsing: deleted, or the
    // change given up.
    const bool excluiu = RegisterForm::btnExcluirClick();
    // Reached with a change still open, for instance after a declined deletion. The base method is
    // called by name to skip the cancel message of this class.
    if (state() != State::Browse)
        RegisterForm::btnCancelarClick();
    return excluiu;
}

bool TfrmCadastroContaGerencial::beforeDelete()
{
    // An empty reason means the account may be deleted; otherwise the reason itself is the message
    // shown.
    const QString motivo = MotivoNaoExcluiContaGerencial(currentKey().toInt());
    if (motivo.isEmpty())
        return true;
    Dialogs::warning(motivo);
    return false;
}

void TfrmCadastroContaGerencial::afterLocate()
{
    edtCodContaExit();
    // Looked up directly, because edtCodContaContabilExit does nothing while browsing and could
    // open the picker for a record that is only being shown.
    lblContaContabil->setText(DescricaoContaN4(edtCodContaContabil->text()));
}

void TfrmCadastroContaGerencial::stateChanged()
{
    // The combo is not bound to a column, so it is switched here. It is refilled when a new record
    // or a change begins, to offer groups added since the screen opened.
    lkGrupoConta->setEnabled(state() != State::Browse);
    if (state() != State::Browse)
        lkGrupoContaMouseActivate();
}
