/*
 * Holds two windows for employee vouchers: one records and prints them, the other marks them
 * repaid. Both use the same list builder over vw_vales, each with its own filter, and reread a
 * voucher by its key before showing it. In the first window m_incluindo and trava move the form
 * between browsing and typing a new voucher, and saving goes through a chain of checks before
 * GravaVale. In the second, mostraAtual fills the details and keeps the amount that btnQuitarClick
 * hands to QuitaVale.
 */
#include "tfrmvales.h"

#include "banking/recusa.h"
#include "imprimepagar.h"
#include "pesquisasfuncionarios.h"
#include "telasfuncionarios.h"
#include "vales.h"
#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/campos.h"
#include "shell/maskeddateedit.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "till/campovalor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QComboBox>

namespace {


// The list of vouchers on a tab: search edit, grid and count.
SearchList *listaDeVales(QWidget *tab, const QString &prompt, const QString &filtro)
{
    // The tab becomes the parent of the list. The list is returned without being loaded, so that
    // the caller can connect its failure signal and change the order before the first refresh. The
    // filter is an SQL condition over the columns of vw_vales.
    auto *lista = new SearchList(tab);
    lista->setTable(QStringLiteral("vw_vales"), QStringLiteral("codvale"));
    lista->addColumn(QStringLiteral("codvale"), QStringLiteral("Vale"));
    lista->addColumn(QStringLiteral("dtvale"), QStringLiteral("Dt. Vale"));
    lista->addColumn(QStringLiteral("dtvenc"), QStringLiteral("Vencimento"));
    lista->addColumn(QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda);
    lista->addColumn(QStringLiteral("codfunc"), QStringLiteral("Código"));
    lista->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    lista->addSearchColumn(QStringLiteral("nome"), QString(), prompt, QStringLiteral("dtvenc"));
    lista->setFilter(filtro);
    // A voucher past its due date stands out in red.
    lista->setRowColour([](const SearchList &l, int row) {
        // Strictly earlier than today: a voucher due today keeps the normal colour, and so does
        // one without a due date.
        const QDate venc = l.valueAt(row, QStringLiteral("dtvenc")).toDate();
        return venc.isValid() && venc < Clock::today() ? QColor(Qt::red) : QColor();
    });
    lista->cbxPesquisa->hide();
    auto *l = new QVBoxLayout(tab);
    l->addWidget(lista->lblPesquisa);
    l->addWidget(lista->edtPesquisa);
    l->addWidget(lista->DBGrid1, 1);
    l->addWidget(lista->lblQuantidade);
    return lista;
}

} // namespace

TfrmInclusaoVale::TfrmInclusaoVale(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmInclusaoVale"));
    setWindowTitle(QStringLiteral("Inclusão de Vales"));
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    BarraDeBotoes(Panel1, {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnSair});
    // Fills tabDetalhes and tabListagem, which the code below uses as parents, so it has to come
    // first.
    PageControl1 = DuasAbas(Panel2, QStringLiteral("Detalhes"), tabDetalhes, QStringLiteral("Listagem"), tabListagem);

    QWidget *d = tabDetalhes;
    lblCodVale = Rotulo(d, "lblCodVale");
    lblDtVale = Rotulo(d, "lblDtVale");
    edtCodFunc = new QLineEdit(d);
    edtCodFunc->setObjectName(QStringLiteral("edtCodFunc"));
    edtCodFunc->setMaxLength(9);
    DeclaraCampoNumero(edtCodFunc, RegraNumero::codigoDe(9), QStringLiteral("Cod. Funcionário:"));
    btnPesqFunc = CriaBotao(d, "btnPesqFunc", QStringLiteral("..."));
    lblNome = Rotulo(d, "lblNome");
    edtDtVenc = CampoData(d, "edtDtVenc");
    edtValor = new QLineEdit(d);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setMaxLength(20);
    DeclaraCampoNumero(edtValor, RegraNumero::dinheiro(), QStringLiteral("Valor:"));
    memHistorico = new QPlainTextEdit(d);
    memHistorico->setObjectName(QStringLiteral("memHistorico"));
    auto *f = new QFormLayout(d);
    f->addRow(QStringLiteral("Número do Vale:"), lblCodVale);
    f->addRow(QStringLiteral("Dt. Vale:"), lblDtVale);
    auto *lf = new QHBoxLayout;
    lf->addWidget(edtCodFunc);
    lf->addWidget(btnPesqFunc);
    lf->addWidget(new QLabel(QStringLiteral("Nome:"), d));
    lf->addWidget(lblNome, 1);
    f->addRow(QStringLiteral("Cod. Funcionário:"), lf);
    f->addRow(QStringLiteral("Dt. Vencimento:"), edtDtVenc);
    f->addRow(QStringLiteral("Valor:"), edtValor);
    f->addRow(QStringLiteral("Histórico:"), memHistorico);

    // This list holds the vouchers without a payment date, whereas the repayment window filters on
    // quitado.
    m_lista = listaDeVales(tabListagem, QStringLiteral("Digite o nome do funcionário desejado:"),
                           QStringLiteral("dtpagamento IS NULL"));
    edtPesquisa = m_lista->edtPesquisa;
    DBGrid1 = m_lista->DBGrid1;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Imprimir Vale"), this, [this] { ImprimirVale1Click(); })
        ->setObjectName(QStringLiteral("ImprimirVale1"));
    MenuDaGrade(DBGrid1, PopupMenu1);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnPesqFunc, &QPushButton::clicked, this, [this] { btnPesqFuncClick(); });
    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    // Leaving the code field looks the employee up at once, so the name appears before the user
    // saves.
    AoSairDoCampo(edtCodFunc, [this](QWidget *) { edtCodFuncExit(); });
    // The window opens in browsing mode, with the fields locked until Novo is pressed.
    trava(true);
    m_lista->refresh();
}

// Switches between browsing (true) and typing a new voucher (false). Novo and Sair work in the
// first state, Salvar, Cancelar and the fields in the second, so a voucher being typed ends
// through Salvar or Cancelar rather than the Sair button.
void TfrmInclusaoVale::trava(bool travado)
{
    btnNovo->setEnabled(travado);
    btnAlterar->setEnabled(false);
    btnSair->setEnabled(travado);
    btnSalvar->setEnabled(!travado);
    btnCancelar->setEnabled(!travado);
    btnPesqFunc->setEnabled(!travado);
    // The element type is spelled out because the four pointers have different classes and a bare
    // braced list could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodFunc, edtDtVenc, edtValor, memHistorico})
        w->setEnabled(!travado);
}

void TfrmInclusaoVale::btnNovoClick()
{
    m_incluindo = true;
    lblCodVale->clear();
    lblDtVale->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    edtCodFunc->clear();
    lblNome->clear();
    edtDtVenc->clear();
    edtValor->clear();
    memHistorico->clear();
    // Unlocking comes before setFocus, since a disabled field cannot take the focus.
    trava(false);
    PageControl1->setCurrentWidget(tabDetalhes);
    edtCodFunc->setFocus();
}

// Checks the typed code against cadfunc and shows the employee's name, returning true only when
// one was found. It runs on leaving the field, after a pick in the search window and again on
// saving. Outside a new entry it returns false without a message, so browsing raises no warnings.
bool TfrmInclusaoVale::edtCodFuncExit()
{
    if (!m_incluindo)
        return false;
    const QString texto = edtCodFunc->text().trimmed();
    if (texto.isEmpty()) {
        Dialogs::warning(QStringLiteral("Por favor, selecione um funcionário"));
        return false;
    }
    const LeituraNumero cod = LeCampo(edtCodFunc);
    // A code that cannot be read as a number skips the query and ends in the same warning as a
    // code that does not exist.
    const auto r = cod.ok ? Db::first(QStringLiteral("SELECT nome FROM cadfunc WHERE codfunc = ?"), {cod.unidades})
                          : std::nullopt;
    if (!r) {
        // Otherwise the previous employee's name would stay beside a code that is not theirs.
        lblNome->clear();
        Dialogs::warning(QStringLiteral("Funcionário inexistentente, por favor, verifique se digitou corretamente o"
                                        " código dele."));
        return false;
    }
    lblNome->setText(r->value(0).toString());
    return true;
}

void TfrmInclusaoVale::btnPesqFuncClick()
{
    TfrmPesquisaFuncionarioVale p(this);
    // Setting the text from code does not count as leaving the field, so the check is called by
    // hand to fill in the name.
    p.setCallback([this](const QVariant &codigo) {
        edtCodFunc->setText(QString::number(codigo.toLongLong()));
        edtCodFuncExit();
    });
    p.exec();
}

// Answering no to the question drops the entry, just as Cancelar does. After a yes, each failed
// check returns with the fields still unlocked and the typed text kept, so the user can correct it
// and save again.
void TfrmInclusaoVale::btnSalvarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja gravar esse vale?"), QStringLiteral("Atenção"))) {
        btnCancelarClick();
        return;
    }
    // Catches empty fields only; a date that is filled in but not valid passes here and is stopped
    // by the isValid check further down.
    if (edtCodFunc->text().trimmed().isEmpty() || edtDtVenc->isBlank() || edtValor->text().trimmed().isEmpty()
        || memHistorico->toPlainText().trimmed().isEmpty()) {
        Dialogs::warning(QStringLiteral("Por favor, verifique os campos em destaques e veja se estão preenchidos"));
        edtCodFunc->setFocus();
        return;
    }
    // Checked again because the code may have changed since the last lookup. The method shows its
    // own warning, so none is added here.
    if (!edtCodFuncExit()) {
        edtCodFunc->setFocus();
        return;
    }
    if (!edtDtVenc->date().isValid()) {
        Dialogs::warning(QStringLiteral("O campo Dt. Vencimento não tem uma data válida."));
        edtDtVenc->setFocus();
        return;
    }
    NovoVale v;
    if (!LeValorCampo(edtValor, QStringLiteral("Valor"), v.valor))
        return;
    // The field takes at most nine characters, so the largest code is 999999999, below the
    // 2147483647 that a 32-bit int holds.
    v.codfunc = int(LeCampo(edtCodFunc).unidades);
    v.dtvenc = edtDtVenc->date();
    v.historico = memHistorico->toPlainText();
    try {
        // The voucher's number is known only once it has been written. After a refusal the label
        // stays empty and the entry stays open.
        const qint64 codvale = GravaVale(v);
        lblCodVale->setText(QString::number(codvale));
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return;
    }
    // Lowered before trava locks the fields: disabling the field that has the focus takes the
    // focus away, which could run edtCodFuncExit and its warnings while the flag was still up.
    m_incluindo = false;
    Dialogs::information(QStringLiteral("Vale gravado com sucesso!"));
    m_lista->refresh();
    trava(true);
}

void TfrmInclusaoVale::btnCancelarClick()
{
    // As in saving, the flag goes down before the fields are locked. The typed values stay visible
    // but locked until Novo clears them or another voucher is opened.
    m_incluindo = false;
    lblCodVale->clear();
    trava(true);
}

void TfrmInclusaoVale::DBGrid1DblClick()
{
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid())
        return;
    // Fields are read by position, so the order of this SELECT and the value numbers below must
    // change together. The voucher may have gone since the list was loaded, in which case nothing
    // is shown.
    const auto r = Db::first(QStringLiteral("SELECT codvale, dtvale, codfunc, nome, dtvenc, valor, historico FROM vw_vales"
                                            " WHERE codvale = ?"),
                             {chave});
    if (!r)
        return;
    lblCodVale->setText(r->value(0).toString());
    lblDtVale->setText(r->value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtCodFunc->setText(r->value(2).toString());
    lblNome->setText(r->value(3).toString());
    edtDtVenc->setDate(r->value(4).toDate());
    edtValor->setText(FormatFloat(kMoeda, r->value(5).toDouble()));
    memHistorico->setPlainText(r->value(6).toString());
    PageControl1->setCurrentWidget(tabDetalhes);
}

void TfrmInclusaoVale::ImprimirVale1Click()
{
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid())
        return;
    // Only the key is passed on, so the receipt does not depend on what the details tab is
    // showing.
    TextPrinter tp;
    MontaReciboVale(tp, chave.toLongLong());
}

// Builds the repayment window, which opens on the list and only displays a voucher, in labels. Its
// filter turns a null quitado into 'N' first: in SQL, NULL <> 'S' is not true, so without IFNULL a
// voucher never marked either way would be missing from the list.
TfrmBaixaVales::TfrmBaixaVales(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmBaixaVales"));
    setWindowTitle(QStringLiteral("Baixa de Vales"));
    btnQuitar = CriaBotao(Panel1, "btnQuitar", QStringLiteral("Quitar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    BarraDeBotoes(Panel1, {btnQuitar, btnSair});
    PageControl1 = DuasAbas(Panel2, QStringLiteral("Listagem"), tabListagem, QStringLiteral("Detalhes"), tabDetalhes);

    QWidget *d = tabDetalhes;
    lblCodVale = Rotulo(d, "lblCodVale");
    lblCodFunc = Rotulo(d, "lblCodFunc");
    lblFuncionario = Rotulo(d, "lblFuncionario");
    lblHistorico = Rotulo(d, "lblHistorico");
    lblDtVale = Rotulo(d, "lblDtVale");
    lblDtVenc = Rotulo(d, "lblDtVenc");
    lblValor = Rotulo(d, "lblValor");
    auto *f = new QFormLayout(d);
    f->addRow(QStringLiteral("Número do Vale:"), lblCodVale);
    f->addRow(QStringLiteral("Código Funcionário:"), lblCodFunc);
    f->addRow(QStringLiteral("Funcionário:"), lblFuncionario);
    f->addRow(QStringLiteral("Histórico:"), lblHistorico);
    f->addRow(QStringLiteral("Dt. Vale:"), lblDtVale);
    f->addRow(QStringLiteral("Dt. Vencimento:"), lblDtVenc);
    f->addRow(QStringLiteral("Valor:"), lblValor);

    // The repayment list reads the vouchers not repaid, newest due date first.
    m_lista = listaDeVales(tabListagem, QStringLiteral("Digite o nome do funcionário desejado:"),
                           QStringLiteral("IFNULL(quitado, 'N') <> 'S'"));
    m_lista->sortBy(QStringLiteral("dtvenc"), false);
    DBGrid1 = m_lista->DBGrid1;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Quitar"), this, [this] { btnQuitarClick(); })
        ->setObjectName(QStringLiteral("Quitar1"));
    MenuDaGrade(DBGrid1, PopupMenu1);

    connect(btnQuitar, &QPushButton::clicked, this, [this] { btnQuitarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    // Clicking the tab itself also has to show the selected voucher, not just a double click. The
    // connection is made after m_lista is set, because mostraAtual uses it.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { mostraAtual(); });
    m_lista->refresh();
}

// Rereads the selected voucher from the database into the labels and m_valorLido. With no
// selection, or a voucher no longer found, it works on an empty record, whose values convert to
// empty texts and to zero, so nothing of the previous voucher remains.
void TfrmBaixaVales::mostraAtual()
{
    const QVariant chave = m_lista->currentKey();
    const auto r = chave.isValid() ? Db::first(QStringLiteral("SELECT codvale, codfunc, nome, historico, dtvale, dtvenc,"
                                                             " valor FROM vw_vales WHERE codvale = ?"),
                                               {chave})
                                   : std::nullopt;
    const QSqlRecord v = r.value_or(QSqlRecord());
    lblCodVale->setText(v.value(0).toString());
    lblCodFunc->setText(v.value(1).toString());
    lblFuncionario->setText(v.value(2).toString());
    lblHistorico->setText(v.value(3).toString());
    lblDtVale->setText(v.value(4).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblDtVenc->setText(v.value(5).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The empty case is handled apart because a missing value converts to 0 and would be shown as
    // an amount.
    lblValor->setText(r ? FormatFloat(kMoeda, v.value(6).toDouble()) : QString());
    // Kept as the unformatted number, so the repayment does not have to parse the label's text
    // back.
    m_valorLido = v.value(6).toDouble();
}

void TfrmBaixaVales::DBGrid1DblClick()
{
    // Filled before switching, so the page does not open on the previous voucher.
    mostraAtual();
    PageControl1->setCurrentWidget(tabDetalhes);
}

void TfrmBaixaVales::btnQuitarClick()
{
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid())
        return;
    // Quitar can be pressed from the list without the details ever being opened. Rereading here
    // makes m_valorLido the amount of this voucher and not of one shown earlier.
    mostraAtual();
    if (!Dialogs::question(QStringLiteral("Deseja quitar esse vale?"), QStringLiteral("Atenção"))) {
        Dialogs::information(QStringLiteral("A operação foi cancelada com sucesso."));
        return;
    }
    try {
        QuitaVale(chave.toLongLong(), m_valorLido);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        // After a refusal the list is reloaded, so the user decides again from current rows.
        m_lista->refresh();
        return;
    }
    m_lista->refresh();
    Dialogs::information(QStringLiteral("Vale quitado com sucesso."));
}
