/*
 * Runs a production sheet whose lines go to the database as they are added, not when the sheet is
 * saved. "Novo" opens the sheet and keeps its number in m_codproducao; leaving the product code
 * checks it and enables "Inserir"; after an insertion or deletion Atualiza() reads the lines and
 * totals back. "Salvar" hands the number and a few options to PostaProducao(), "Cancelar" hands
 * the number to CancelaProducao(). parado() is the resting state between sheets, and the
 * generation picks the search dialog and the materials screen.
 */
#include "telaficha.h"

#include "production/controlemateriais.h"
#include "production/fichaproducao.h"
#include "production/tfrmprocprod.h"
#include "platform/larguracaixa.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the widgets, connects them and ends in parado(), so nothing can be typed until "Novo"
// opens a sheet.
TelaFicha::TelaFicha(Geracao g, const QString &titulo, QWidget *owner) : TfrmModelo(owner), m_geracao(g)
{
    setWindowTitle(titulo);
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnRelProducao = CriaBotao(Panel1, "btnRelProducao", QStringLiteral("Rel. de Produção"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnSalvar, btnCancelar, btnRelProducao})
        top->addWidget(b);
    top->addStretch(1);
    top->addWidget(btnSair);

    auto *corpo = new QVBoxLayout(Panel2);
    auto *cab = new QGridLayout;
    auto rotulo = [](const char *nome) {
        auto *l = new QLabel;
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    lblProducao = rotulo("lblProducao");
    lblData = rotulo("lblData");
    lblUsuario = rotulo("lblUsuario");
    lblDescricao = rotulo("lblDescricao");
    cab->addWidget(new QLabel(QStringLiteral("Produção....:")), 0, 0);
    cab->addWidget(lblProducao, 0, 1);
    cab->addWidget(new QLabel(QStringLiteral("Dt. Produção:")), 0, 2);
    cab->addWidget(lblData, 0, 3);
    cab->addWidget(new QLabel(QStringLiteral("Usuário.......:")), 1, 0);
    cab->addWidget(lblUsuario, 1, 1);
    cab->addWidget(new QLabel(QStringLiteral("Cód. Produção Externa:")), 1, 2);
    edtCodProdExterno = new QLineEdit;
    edtCodProdExterno->setObjectName(QStringLiteral("edtCodProdExterno"));
    // The outside production's code shows about 20 characters at any font.
    DimensionaCaixaTexto(edtCodProdExterno);
    cab->addWidget(edtCodProdExterno, 1, 3);
    cab->addWidget(new QLabel(QStringLiteral("Cód. Produto:")), 2, 0);
    edtCodProd = new QLineEdit(QStringLiteral("0"));
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    DeclaraCampoNumero(edtCodProd, RegraNumero::codigoDe(9), QStringLiteral("Cód. Produto:"));
    cab->addWidget(edtCodProd, 2, 1);
    cab->addWidget(lblDescricao, 2, 2);
    cab->addWidget(new QLabel(QStringLiteral("Qtde:")), 3, 0);
    edtQtde = new QLineEdit(QStringLiteral("0"));
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    DeclaraCampoNumero(edtQtde, RegraNumero::quantidade(), QStringLiteral("Qtde:"));
    cab->addWidget(edtQtde, 3, 1);
    btnInserir = CriaBotao(Panel2, "btnInserir", QStringLiteral("&Inserir"));
    cab->addWidget(btnInserir, 3, 2);
    corpo->addLayout(cab);
    grdItens = new GradeLista;
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                          {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("##,##0.000")}});
    grdItens->setContextMenuPolicy(Qt::CustomContextMenu);
    corpo->addWidget(grdItens, 1);
    auto *rod = new QHBoxLayout;
    rod->addWidget(new QLabel(QStringLiteral("Quantidade de Itens:")));
    lblQtItens = rotulo("lblQtItens");
    rod->addWidget(lblQtItens);
    rod->addWidget(new QLabel(QStringLiteral("Quantidade de Total:")));
    lblQtTotal = rotulo("lblQtTotal");
    rod->addWidget(lblQtTotal);
    rod->addStretch(1);
    corpo->addLayout(rod);

    connect(btnNovo, &QPushButton::clicked, this, &TelaFicha::btnNovoClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TelaFicha::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TelaFicha::btnCancelarClick);
    connect(btnInserir, &QPushButton::clicked, this, &TelaFicha::btnInserirClick);
    connect(btnRelProducao, &QPushButton::clicked, this, &TelaFicha::btnRelProducaoClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    AoSairDoCampo(edtCodProd, [this](QWidget *) { edtCodProdExit(); });
    // Only this generation fills in defaults on leaving a box and offers deletion by right click.
    // The test on the quantity compares text: a blank or "0" becomes "1", while "0,5" or "0,000"
    // is left alone here.
    if (g == Geracao::Primeira) {
        AoSairDoCampo(edtCodProdExterno, [this](QWidget *) {
            if (edtCodProdExterno->text().trimmed().isEmpty())
                edtCodProdExterno->setText(QStringLiteral("0"));
        });
        AoSairDoCampo(edtQtde, [this](QWidget *) {
            const QString t = edtQtde->text().trimmed();
            if (t.isEmpty() || t == QLatin1String("0"))
                edtQtde->setText(QStringLiteral("1"));
        });
        connect(grdItens, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
            QMenu m;
            m.addAction(QStringLiteral("Excluir Item"), this, [this] { ExcluirItem(); });
            // The grid reports the click in viewport coordinates, so the viewport must map it for
            // the menu to open under the pointer.
            m.exec(grdItens->viewport()->mapToGlobal(p));
        });
    }
    parado();
}

// Turns off the buttons and boxes that edit a sheet. "Rel. de Produção" is not touched and
// m_codproducao keeps its number, so the report can still be opened for the sheet just posted.
void TelaFicha::parado()
{
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodProdExterno, edtCodProd, edtQtde, btnInserir})
        w->setEnabled(false);
}

// "Inserir" is missing from the widgets enabled here because edtCodProdExit() enables it, once a
// product is found.
void TelaFicha::btnNovoClick()
{
    // The number must be set before Atualiza() queries with it and before the code box gets the
    // focus, since edtCodProdExit() treats 0 as no open sheet.
    m_codproducao = AbreProducao();
    btnNovo->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodProdExterno, edtCodProd, edtQtde})
        w->setEnabled(true);
    lblProducao->setText(QString::number(m_codproducao));
    lblData->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblUsuario->setText(Session::NomeUsuario);
    edtCodProd->setText(QStringLiteral("0"));
    edtQtde->setText(QStringLiteral("0"));
    Atualiza();
    edtCodProd->setFocus();
}

void TelaFicha::Atualiza()
{
    // `coditem` is not shown as a column but must stay in the query: ExcluirItem() deletes by it.
    // The LEFT JOIN keeps a line whose product has no `cadprod` row, with an empty description.
    const int n = grdItens->carrega(QStringLiteral("SELECT i.coditem, i.codprod, c.descricao, i.qt FROM producaoitens AS i"
                                                   " LEFT JOIN cadprod AS c ON c.codprod = i.codprod"
                                                   " WHERE i.codproducao = ? ORDER BY i.coditem"),
                                    {m_codproducao});
    // Sums the quantities of the rows just loaded: lines of 1.5 and 2.25 give 2 items and a total
    // of 3.75, shown with three decimals.
    double total = 0;
    for (const QSqlRecord &r : grdItens->modelo()->registros())
        total += r.value(QStringLiteral("qt")).toDouble();
    lblQtItens->setText(QString::number(n));
    lblQtTotal->setText(ModeloLista::formata(total, QStringLiteral("##,##0.000")));
}

// Checks the typed code against finished products (`materiaprima` 'N') and shows the description.
// A blank becomes 0 and is looked up like any other code, so leaving the box empty also leads to
// the search when no product 0 exists.
void TelaFicha::edtCodProdExit()
{
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    bool ok = false;
    const int cod = edtCodProd->text().trimmed().toInt(&ok);
    // Text that is not an integer skips the query and counts as an unknown code.
    const QVariant d = ok ? Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE codprod = ? AND materiaprima = 'N'"), {cod})
                          : QVariant();
    btnInserir->setEnabled(d.isValid() && m_codproducao != 0);
    lblDescricao->setText(d.toString());
    // An unknown code is looked up by description; the product chosen comes
    // back into the field and is checked again.
    if (!d.isValid() && m_codproducao != 0) {
        std::unique_ptr<TfrmProcProd> procura;
        if (m_geracao == Geracao::Primeira)
            procura = std::make_unique<TfrmProcProd>(this);
        else
            procura = std::make_unique<TfrmProcProdNovo>(this);
        // The unique_ptr owns the dialog; if closing deleted it as well, it would be destroyed
        // twice.
        procura->setAttribute(Qt::WA_DeleteOnClose, false);
        // Running the check again shows the description and enables "Inserir" for the chosen
        // product; a choice that fails the check opens another search.
        procura->setCallback([this](const QVariant &codprod) {
            edtCodProd->setText(codprod.toString());
            edtCodProdExit();
        });
        procura->exec();
    }
}

void TelaFicha::btnRelProducaoClick()
{
    if (grdItens->quantidade() == 0) {
        Dialogs::warning(kSemItensDigitados, QStringLiteral("Atenção"));
        return;
    }
    if (m_geracao == Geracao::Primeira) {
        TfrmControleMaterias tela(m_codproducao, this);
        tela.exec();
    } else {
        TfrmControleMateriaisNovo tela(m_codproducao, this);
        tela.exec();
    }
}

void TelaFicha::btnInserirClick()
{
    const LeituraNumero lido = LeQuantidade(edtQtde->text(), QStringLiteral("Qtde"));
    // A blank reads as ok with `vazio` set, so its message is built here instead of taken from the
    // reader.
    if (!lido.ok || lido.vazio) {
        Dialogs::warning(lido.ok ? QStringLiteral("'%1' não é uma quantidade válida.").arg(edtQtde->text())
                                 : lido.mensagem,
                         QStringLiteral("Atenção"));
        return;
    }
    const double qt = lido.valor;
    const int cod = edtCodProd->text().trimmed().toInt();
    // The query runs first, and the question appears only when this sheet already has the product;
    // answering no leaves the boxes as they are.
    if (Db::first(QStringLiteral("SELECT 1 FROM producaoitens WHERE codproducao = ? AND codprod = ?"), {m_codproducao, cod})
        && !Dialogs::question(QStringLiteral("Este item já foi inserido. Deseja inserí-lo novamente?"), QStringLiteral("Atenção")))
        return;
    try {
        InsereItemProducao(m_codproducao, cod, qt);
    } catch (const RecusaProducao &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    Atualiza();
    edtCodProd->setFocus();
}

void TelaFicha::ExcluirItem()
{
    // With no current row the record is empty and nothing is asked.
    const QSqlRecord r = grdItens->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja excluir este item?"), QStringLiteral("Atenção")))
        return;
    try {
        ExcluiItemProducao(r.value(QStringLiteral("coditem")).toInt());
    } catch (const RecusaProducao &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
    }
    // Read again even after a refusal, so the grid shows what the table holds.
    Atualiza();
}

void TelaFicha::btnCancelarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja cancelar esta produção?"), QStringLiteral("Atenção")))
        return;
    try {
        CancelaProducao(m_codproducao);
    } catch (const RecusaProducao &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
    }
    parado();
    Atualiza();
}

void TelaFicha::btnSalvarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja salvar esta produção?"), QStringLiteral("Atenção")))
        return;
    OpcoesPostagem op;
    op.geracao = m_geracao;
    op.comEstoque = ProducaoIncluiEstoque();
    // toInt() gives 0 for a blank box, so no external code and "0" post alike.
    op.codprodexterno = edtCodProdExterno->text().trimmed().toInt();
    try {
        PostaProducao(m_codproducao, op);
    } catch (const RecusaProducao &e) {
        // The sheet stays open: its lines can be mended and saved again.
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    parado();
}

// The generation passed here makes the base use TfrmProcProdNovo and TfrmControleMateriaisNovo,
// without the box defaults or the deletion menu.
TfrmNovaFichaProducao::TfrmNovaFichaProducao(QWidget *owner)
    : TelaFicha(Geracao::Atual, QStringLiteral("Nova Ficha de Produção"), owner)
{
    setObjectName(QStringLiteral("frmNovaFichaProducao"));
}

// Passing Primeira brings in TfrmProcProd, TfrmControleMaterias, the box defaults and the deletion
// menu.
TfrmFichaProducao::TfrmFichaProducao(QWidget *owner) : TelaFicha(Geracao::Primeira, QStringLiteral("Ficha de Produção"), owner)
{
    setObjectName(QStringLiteral("frmFichaProducao"));
}
