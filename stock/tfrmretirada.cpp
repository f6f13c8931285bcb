/*
 * Withdraws a quantity of one product from the stockroom, in two forms of the same window chosen
 * by the nova flag. The user picks a product in the list, carregaProduto records it in m_codprod
 * and shows it in the read-only fields, and btnInserirClick gathers the typed values into a
 * Retirada::Pedido. That request is verified, confirmed by the user and then posted by the
 * Retirada functions. The list is loaded again afterwards, so it shows the stock left.
 */
#include "tfrmretirada.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"
#include "shell/fieldbinding.h"
#include "stock/retirada.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds both forms of the window. The reference field, the damage box with its note and the box
// that shows all products are created only when nova is true, so the other methods test those
// pointers before using them.
TfrmRetiradaAvulsa::TfrmRetiradaAvulsa(bool nova, QWidget *owner) : TfrmModelo(owner), m_nova(nova)
{
    setObjectName(nova ? QStringLiteral("frmRetiradaAvulsaAlmoxarife") : QStringLiteral("frmRetiradaAvulsa"));
    setWindowTitle(QStringLiteral("Retirada Avulsa do Almoxarifado"));
    resize(820, 540);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    tabDetalhes = new QWidget(PageControl1);
    tabListagem = new QWidget(PageControl1);
    PageControl1->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    PageControl1->addTab(tabListagem, QStringLiteral("Listagem de Matéria-Prima"));

    auto *form = new QFormLayout(tabDetalhes);
    // Creates a read-only field and adds it to the form at once, so the order of the calls is the
    // order on screen.
    const auto leitura = [&](const char *nome, const QString &rotulo) {
        auto *e = new QLineEdit(tabDetalhes);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        e->setStyleSheet(QStringLiteral("background: yellow"));
        form->addRow(rotulo, e);
        return e;
    };
    edtCodigo = leitura("edtCodigo", QStringLiteral("Código:"));
    if (nova)
        edtReferencia = leitura("edtReferencia", QStringLiteral("Referência:"));
    edtDescricao = leitura("edtDescricao", QStringLiteral("Descrição:"));
    edtUnidade = leitura("edtUnidade", QStringLiteral("Unidade:"));
    auto *dados = new QGroupBox(QStringLiteral("Dados da Retirada:"), tabDetalhes);
    auto *df = new QFormLayout(dados);
    edtQt = new QLineEdit(QStringLiteral("1"), dados);
    edtQt->setObjectName(QStringLiteral("edtQt"));
    InstalaFiltroQuantidade(edtQt);
    edtLote = new QLineEdit(QStringLiteral("0"), dados);
    edtLote->setObjectName(QStringLiteral("edtLote"));
    InstalaFiltroNumero(edtLote);
    df->addRow(QStringLiteral("Quantidade da Retirada:"), edtQt);
    df->addRow(QStringLiteral("Número do Lote:"), edtLote);
    NomeiaCampoNumero(edtQt, QStringLiteral("Quantidade da Retirada:"));
    NomeiaCampoNumero(edtLote, QStringLiteral("Número do Lote:"));
    if (nova) {
        CheckBox2 = new QCheckBox(QStringLiteral("Lançamento de Avaria"), dados);
        CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
        lblObservacao = new QLabel(QStringLiteral("Observação"), dados);
        Memo1 = new QPlainTextEdit(QStringLiteral("Mercadoria Avariada"), dados);
        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setMaximumHeight(70);
        // Stored without its accents: a text too long is refused naming this box.
        DeclaraColunaTexto(Memo1, QStringLiteral("extratomp"), QStringLiteral("motivo"), QStringLiteral("Observação"));
        lblObservacao->setVisible(false);
        Memo1->setVisible(false);
        df->addRow(CheckBox2);
        df->addRow(lblObservacao, Memo1);
        // Unchecking hides the note but keeps its text. btnInserirClick looks at the box, not at
        // the text, to decide whether a note goes with the request.
        connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
            lblObservacao->setVisible(on);
            Memo1->setVisible(on);
        });
    }
    btnInserir = new QPushButton(QStringLiteral("&Inserir"), dados);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    df->addRow(btnInserir);
    form->addRow(dados);

    Edit1 = new QLineEdit(tabListagem);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    DBGrid1 = new GradeLista(tabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The list query returns Referencia in both forms; whether it is shown is decided here.
    QList<ColunaLista> cols{{QStringLiteral("codprod"), QStringLiteral("Código")}};
    if (nova)
        cols << ColunaLista{QStringLiteral("Referencia"), QStringLiteral("Referencia")};
    cols << ColunaLista{QStringLiteral("descricao"), QStringLiteral("Descrição")}
         << ColunaLista{QStringLiteral("und"), QStringLiteral("Unidade")}
         << ColunaLista{QStringLiteral("qtestoque"), nova ? QStringLiteral("Qtde") : QStringLiteral("Quantidade"),
                        QStringLiteral("#,##0.###")};
    DBGrid1->setColunas(cols);
    auto *ll = new QVBoxLayout(tabListagem);
    auto *lh = new QHBoxLayout();
    lh->addWidget(new QLabel(QStringLiteral("Digite a descrição da matéria-prima:"), tabListagem));
    lh->addWidget(Edit1, 1);
    if (nova) {
        CheckBox1 = new QCheckBox(QStringLiteral("Mostrar todos os produtos"), tabListagem);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        lh->addWidget(CheckBox1);
        connect(CheckBox1, &QCheckBox::toggled, this, [this] { Edit1Change(); });
    }
    ll->addLayout(lh);
    ll->addWidget(DBGrid1, 1);
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(PageControl1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // Leaving the field blank puts the starting value back: 1 for the quantity here, 0 for the lot
    // below.
    AoSairDoCampo(edtQt, [this](QWidget *) {
        if (edtQt->text().trimmed().isEmpty())
            edtQt->setText(QStringLiteral("1"));
    });
    AoSairDoCampo(edtLote, [this](QWidget *) {
        if (edtLote->text().trimmed().isEmpty())
            edtLote->setText(QStringLiteral("0"));
    });

    // Called directly because no text has been typed yet to trigger it. It has to come after
    // CheckBox1 is created, as it reads that box.
    Edit1Change();
    if (nova) {
        // With nova set, nothing is selected at first, so inserting stays disabled until
        // DBGrid1DblClick loads a product.
        btnInserir->setEnabled(false);
        PageControl1->setCurrentWidget(tabListagem);
    } else {
        // The other form opens on the details with the first product by description already
        // loaded. If cadprod is empty, no product is loaded and m_codprod is not set here.
        const QVariant primeiro = Db::scalar(QStringLiteral("SELECT codprod FROM cadprod ORDER BY descricao LIMIT 1"));
        if (primeiro.isValid())
            carregaProduto(primeiro.toInt());
        PageControl1->setCurrentWidget(tabDetalhes);
    }
}

// Reloads the list for the typed beginning of the description. Without CheckBox1, or with it
// unchecked, the list is limited to products marked as raw material.
void TfrmRetiradaAvulsa::Edit1Change()
{
    const bool todos = CheckBox1 && CheckBox1->isChecked();
    // The text goes in as a bound value, and the ESCAPE character must agree with the one
    // PadraoPrefixo uses, or a typed % or _ would act as a wildcard.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codprod, Referencia, descricao, und, qtestoque FROM cadprod"
                                           " WHERE descricao LIKE ? ESCAPE '!'")
                                + (todos ? QString() : QStringLiteral(" AND materiaprima = 'S'"))
                                + QStringLiteral(" ORDER BY descricao"),
                            {PadraoPrefixo(Edit1->text())});
}

// Takes the chosen row to the details page and enables inserting. On an empty list it does nothing
// except, with nova set, show a warning.
void TfrmRetiradaAvulsa::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty()) {
        if (m_nova)
            Dialogs::warning(QStringLiteral("Não há produto selecionado."));
        return;
    }
    carregaProduto(r.value(QStringLiteral("codprod")).toInt());
    PageControl1->setCurrentWidget(tabDetalhes);
    btnInserir->setEnabled(true);
}

// Makes a product the current one by reading it again by its code. If it no longer exists,
// m_codprod becomes 0, the mark for no product, and the fields are cleared so that they do not
// show the previous one.
void TfrmRetiradaAvulsa::carregaProduto(int codprod)
{
    const auto p = Db::first(QStringLiteral("SELECT codprod, Referencia, descricao, und FROM cadprod WHERE codprod = ?"), {codprod});
    m_codprod = p ? codprod : 0;
    edtCodigo->setText(p ? p->value(0).toString() : QString());
    if (edtReferencia)
        edtReferencia->setText(p ? p->value(1).toString() : QString());
    edtDescricao->setText(p ? p->value(2).toString() : QString());
    edtUnidade->setText(p ? p->value(3).toString() : QString());
}

// Reads the quantity and the lot, has the request verified, asks for confirmation and then posts
// it. Each failure returns before the posting and leaves the typed values in place for correction.
void TfrmRetiradaAvulsa::btnInserirClick()
{
    Retirada::Pedido p;
    p.codprod = m_codprod;
    // A blank quantity counts as 1 here as well, so the result does not depend on the field having
    // been left first. The text is kept in the request next to the number read from it.
    p.qtDigitada = edtQt->text().trimmed().isEmpty() ? QStringLiteral("1") : edtQt->text().trimmed();
    const LeituraNumero lido = LeQuantidade(p.qtDigitada, QStringLiteral("Quantidade"));
    p.qt = lido.valor;
    // Zero and negative quantities are readable numbers, so the reader reports no error for them
    // and they get their own message.
    if (!lido.ok || p.qt <= 0) {
        Dialogs::warning(lido.ok ? QStringLiteral("Informe uma quantidade válida.") : lido.mensagem);
        edtQt->setFocus();
        return;
    }
    const LeituraNumero lote = LeInteiro(edtLote->text(), QStringLiteral("Lote"));
    if (!lote.ok) {
        Dialogs::warning(lote.mensagem);
        edtLote->setFocus();
        return;
    }
    p.lote = int(lote.unidades);
    // CheckBox2 is null when nova is false, so that form never posts damage. Memo1 is created
    // together with it, which makes the next line valid.
    p.avaria = CheckBox2 && CheckBox2->isChecked();
    p.observacao = p.avaria ? Memo1->toPlainText() : QString();
    try {
        // Verified before the question, so the user is not asked to confirm a withdrawal that
        // would be refused.
        Retirada::Verifica(p);
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    if (!Dialogs::question(p.avaria ? QStringLiteral("Confirma saída desta avaria?")
                                    : QStringLiteral("Confirma saída desta matéria-prima?")))
        return;
    // Covers the case where carregaProduto found nothing or was never called; without nova the
    // button is enabled even then.
    if (m_codprod == 0) {
        Dialogs::warning(QStringLiteral("Não há matéria-prima selecionada."));
        return;
    }
    try {
        // The posting can refuse as well, even after the check above. The list and the button are
        // then left as they were, so the user can try again.
        Retirada::Lanca(p);
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    Edit1Change();
    // With nova set, another withdrawal requires choosing a product again, so a second click
    // cannot post the same one twice.
    if (m_nova)
        btnInserir->setEnabled(false);
}
