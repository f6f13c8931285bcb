/*
 * Lists the loads and edits one at a time on a second tab. Choosing an open load in the list
 * rereads it into the fields, still locked; btnAlterarClick unlocks them, while btnNovoClick
 * starts from cleared fields. m_codlote ties the steps together: 0 means a new load, another value
 * the load being changed, and the code GravaLote returns is kept there after saving. botoesParados
 * and botoesEditando switch the buttons and the details tab between the two states.
 */
#include "tfrmcadlote.h"

#include "production/carga.h"
#include "production/estrutura.h"
#include "production/tfrmprocfunc2.h"
#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmCadLote::TfrmCadLote(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCadLote"));
    setWindowTitle(QStringLiteral("Cadastro de Lote"));
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnSair})
        top->addWidget(b);
    top->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);
    tabDetalhes = new QWidget;
    auto *f = new QFormLayout(tabDetalhes);
    // Builds a labelled line edit in the details form; the last argument makes it read only, as
    // for the code, the load date, the closing date and the user, which the screen fills itself.
    auto edit = [&](const char *nome, const QString &rotulo, bool leitura) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(leitura);
        f->addRow(rotulo, e);
        return e;
    };
    edtCodigo = edit("edtCodigo", QStringLiteral("Código"), true);
    edtDataLote = edit("edtDataLote", QStringLiteral("Data do Carregamento"), true);
    edtConclusao = edit("edtConclusao", QStringLiteral("Data de Conclusão"), true);
    edtLote = edit("edtLote", QStringLiteral("Lote / Descrição da Viagem"), false);
    edtLote->setMaxLength(80);
    edtSaida = edit("edtSaida", QStringLiteral("Saída"), false);
    edtSaida->setInputMask(QStringLiteral("99/99/9999;_"));
    edtChegada = edit("edtChegada", QStringLiteral("Chegada"), false);
    edtChegada->setInputMask(QStringLiteral("99/99/9999;_"));
    edtCodFunc = edit("edtCodFunc", QStringLiteral("Cód. Vendedor"), false);
    DeclaraCampoNumero(edtCodFunc, RegraNumero::codigoDe(9), QStringLiteral("Cód. Vendedor"));
    lblVendedor = new QLabel;
    lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
    f->addRow(QString(), lblVendedor);
    edtUsuario = edit("edtUsuario", QStringLiteral("Dados do Usuário que Cadastrou"), true);
    PageControl1->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    tabLista = new QWidget;
    auto *vl = new QVBoxLayout(tabLista);
    grdLista = new GradeLista;
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setColunas({{QStringLiteral("codlote"), QStringLiteral("Código")},
                          {QStringLiteral("lote"), QStringLiteral("Lote")},
                          {QStringLiteral("datalote"), QStringLiteral("Dt Lote")},
                          {QStringLiteral("dtconclusao"), QStringLiteral("Dt Conclusão")}});
    // Closed loads, those with a dtconclusao, get a yellow background; AbreLinha refuses the same
    // rows.
    grdLista->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        if (!r.value(QStringLiteral("dtconclusao")).isNull())
            c.fundo = Qt::yellow;
        return c;
    });
    vl->addWidget(grdLista);
    PageControl1->addTab(tabLista, QStringLiteral("Lista"));

    connect(btnNovo, &QPushButton::clicked, this, &TfrmCadLote::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmCadLote::btnAlterarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCadLote::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCadLote::btnCancelarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(grdLista, &GradeLista::escolhido, this, &TfrmCadLote::AbreLinha);
    // textEdited is emitted for typing but not for setText, so turning the text to capitals here
    // does not call this slot again. setText moves the cursor to the end, so the position is put
    // back for typing in the middle of the text.
    connect(edtLote, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtLote->cursorPosition();
        edtLote->setText(t.toUpper());
        edtLote->setCursorPosition(pos);
    });
    AoSairDoCampo(edtCodFunc, [this](QWidget *) { edtCodFuncExit(); });

    botoesParados();
    btnAlterar->setEnabled(false);
    AtualizaLista();
    PageControl1->setCurrentWidget(tabLista);
}

void TfrmCadLote::AtualizaLista()
{
    grdLista->carrega(QStringLiteral("SELECT codlote, lote, datalote, dtconclusao FROM cadlote ORDER BY codlote"));
}

void TfrmCadLote::botoesParados()
{
    tabDetalhes->setEnabled(false);
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnAlterar->setEnabled(false);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
}

void TfrmCadLote::botoesEditando()
{
    tabDetalhes->setEnabled(true);
    PageControl1->setCurrentWidget(tabDetalhes);
    btnNovo->setEnabled(false);
    btnAlterar->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
}

void TfrmCadLote::btnNovoClick()
{
    // Drops the code of a load opened before; otherwise btnSalvarClick would send that code with
    // the new data.
    m_codlote = 0;
    for (QLineEdit *e : {edtCodigo, edtConclusao, edtLote, edtSaida, edtChegada})
        e->clear();
    edtCodFunc->setText(QStringLiteral("0"));
    lblVendedor->clear();
    // Load date and user are only shown here: btnSalvarClick does not pass them to GravaLote.
    edtDataLote->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtUsuario->setText(Session::CodUsuario + QStringLiteral(" - ") + Session::NomeUsuario);
    botoesEditando();
    // Focus comes after botoesEditando because a disabled edit cannot take it, and the details tab
    // is disabled until then.
    edtLote->setFocus();
}

void TfrmCadLote::AbreLinha(const QSqlRecord &linha)
{
    if (!linha.value(QStringLiteral("dtconclusao")).isNull()) {
        Dialogs::information(QStringLiteral("Esse lote já está encerrado, portanto, não se pode mais alterar nada nele."),
                             QStringLiteral("Atenção"));
        return;
    }
    // The list row carries only four columns, so the full record is read by its code; if the load
    // no longer exists, the fields stay as they were.
    const auto r = Db::first(QStringLiteral("SELECT codlote, lote, datalote, dtconclusao, dtsaida, dtchegada, CodFunc,"
                                            " codusuario, usuario FROM cadlote WHERE codlote = ?"),
                             {linha.value(QStringLiteral("codlote"))});
    if (!r)
        return;
    // A null date column gives an invalid QDate, whose toString is empty, so the edit shows no
    // date.
    const auto data = [](const QVariant &v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); };
    m_codlote = r->value(0).toInt();
    edtCodigo->setText(r->value(0).toString());
    edtLote->setText(r->value(1).toString());
    edtDataLote->setText(data(r->value(2)));
    edtConclusao->setText(data(r->value(3)));
    edtSaida->setText(data(r->value(4)));
    edtChegada->setText(data(r->value(5)));
    edtCodFunc->setText(r->value(6).isNull() ? QStringLiteral("0") : r->value(6).toString());
    edtUsuario->setText(r->value(7).toString() + QStringLiteral(" - ") + r->value(8).toString());
    lblVendedor->clear();
    if (const auto f = Db::first(QStringLiteral("SELECT nome, Apelido FROM cadfunc WHERE codfunc = ?"), {edtCodFunc->text().toInt()}))
        lblVendedor->setText(f->value(0).toString() + QStringLiteral(" - ") + f->value(1).toString());
    PageControl1->setCurrentWidget(tabDetalhes);
    tabDetalhes->setEnabled(false);
    btnAlterar->setEnabled(true);
}

void TfrmCadLote::btnAlterarClick()
{
    if (m_codlote != 0)
        botoesEditando();
}

// Fills in an empty code as 0, then looks the employee up. An unreadable number skips the query
// and is treated like an unknown code: the name label is emptied and the search opens. Code 0 gets
// no exception, so it too opens the search unless cadfunc has an employee 0.
void TfrmCadLote::edtCodFuncExit()
{
    if (edtCodFunc->text().trimmed().isEmpty())
        edtCodFunc->setText(QStringLiteral("0"));
    const LeituraNumero cod = LeCampo(edtCodFunc);
    const auto f = cod.ok ? Db::first(QStringLiteral("SELECT nome, Apelido FROM cadfunc WHERE codfunc = ?"),
                                      {cod.unidades})
                          : std::nullopt;
    lblVendedor->setText(f ? f->value(0).toString() + QStringLiteral(" - ") + f->value(1).toString() : QString());
    if (!f)
        ProcuraVendedor();
}

// Runs the search as a modal dialog. Its choice is written to the edit and goes through
// edtCodFuncExit again, so the name label is filled by the same query as for a typed code; until
// the callback runs, the code stays as typed.
void TfrmCadLote::ProcuraVendedor()
{
    TfrmProcFunc2 procura(this);
    procura.setCallback([this](const QVariant &codfunc) {
        edtCodFunc->setText(codfunc.toString());
        edtCodFuncExit();
    });
    procura.exec();
}

void TfrmCadLote::btnSalvarClick()
{
    DadosLote d;
    d.codlote = m_codlote;
    d.lote = edtLote->text();
    // With nothing typed the input mask still leaves the two slashes in text(), which does not
    // match the format, so the result is an invalid QDate and GravaLote receives it as such.
    d.dtsaida = QDate::fromString(edtSaida->text(), QStringLiteral("dd/MM/yyyy"));
    d.dtchegada = QDate::fromString(edtChegada->text(), QStringLiteral("dd/MM/yyyy"));
    const LeituraNumero vendedor = LeCampo(edtCodFunc);
    if (!vendedor.ok) {
        Dialogs::warning(vendedor.mensagem);
        edtCodFunc->setFocus();
        return;
    }
    d.codfunc = int(vendedor.unidades);
    try {
        // A refusal throws before the assignment, so m_codlote keeps its value and, as
        // botoesParados is not reached, the fields stay open for correction.
        m_codlote = GravaLote(d);
    } catch (const RecusaProducao &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    edtCodigo->setText(QString::number(m_codlote));
    AtualizaLista();
    botoesParados();
}

// Nothing is written and the fields keep their text; the next opened row or new load fills them
// again.
void TfrmCadLote::btnCancelarClick()
{
    botoesParados();
    PageControl1->setCurrentWidget(tabLista);
}
