/*
 * Queues small labels that each stand for a number of pieces and prints them in rows across a text
 * page. A quantity is divided into labels, and each becomes one row of the etiquetas table under
 * DonoDaFila(), with the index of the product in prunit and the pieces in codfabricante. Printing
 * reads those rows back in queue order and lays them out by the options checked at that moment.
 * The index from cadparametos is read once, when the screen is built, and serves both the values
 * of the list and the labels in reais.
 */
#include "tfrmetiquetapeq.h"

#include "banking/recusa.h"
#include "etiquetas.h"
#include "followup/comum.h"
#include "platform/larguracaixa.h"
#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/fieldbinding.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "platform/textointeiro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// The position in this table is also the button id in rgPadronizacao, so padronizacao() can turn
// the checked id straight into pieces. The loop that creates the buttons counts to 4 and must
// follow a change in size.
const int kPadroes[] = {5, 10, 50, 100};

} // namespace

TfrmEtiquetaPeq::TfrmEtiquetaPeq(QWidget *owner)
    : TelaEtiquetaTexto(QStringLiteral("Gerar Etiqueta Pequena"), QStringLiteral("Gerador de Etiquetas Pequenas"), owner)
{
    setObjectName(QStringLiteral("frmEtiquetaPeq"));
    auto *g = new QGridLayout;
    auto campo = [](const char *nome, const QString &inicial) {
        auto *e = new QLineEdit(inicial);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    edtRefProduto = campo("edtRefProduto", {});
    ForcaMaiusculas(edtRefProduto);
    // A reference shows about 20 characters at any font.
    DimensionaCaixaTexto(edtRefProduto);
    edtQuantidade = campo("edtQuantidade", {});
    DeclaraCampoNumero(edtQuantidade, RegraNumero::inteiro(), QStringLiteral("Quantidade:"));
    edtQntPorEtiqueta = campo("edtQntPorEtiqueta", QStringLiteral("10"));
    DeclaraCampoNumero(edtQntPorEtiqueta, RegraNumero::inteiro(), QStringLiteral("Qnt por Etiqueta:"));
    g->addWidget(new QLabel(QStringLiteral("Ref. Produto:")), 0, 0);
    g->addWidget(edtRefProduto, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Quantidade:")), 0, 2);
    g->addWidget(edtQuantidade, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Qnt por Etiqueta:")), 0, 4);
    g->addWidget(edtQntPorEtiqueta, 0, 5);
    m_corpo->addLayout(g);

    auto *opcoes = new QHBoxLayout;
    auto *gbPad = new QGroupBox(QStringLiteral("Padronização"));
    gbPad->setObjectName(QStringLiteral("gbPadronizacao"));
    auto *lp = new QHBoxLayout(gbPad);
    rgPadronizacao = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QString::number(kPadroes[i]));
        r->setObjectName(QStringLiteral("rbPad%1").arg(kPadroes[i]));
        rgPadronizacao->addButton(r, i);
        lp->addWidget(r);
    }
    // Button 1 stands for 10, the same number edtQntPorEtiqueta starts with, so field and buttons
    // agree on opening.
    rgPadronizacao->button(1)->setChecked(true);
    // idClicked comes from a click, not from setChecked. A click replaces whatever was typed in
    // the field, while a number typed afterwards stands until the next click or insertion.
    connect(rgPadronizacao, &QButtonGroup::idClicked, this,
            [this](int) { edtQntPorEtiqueta->setText(QString::number(padronizacao())); });
    auto *gbTipo = new QGroupBox(QStringLiteral("Tipo de Etiqueta"));
    gbTipo->setObjectName(QStringLiteral("gbTipoEtiqueta"));
    auto *lt = new QHBoxLayout(gbTipo);
    rbIndice = new QRadioButton(QStringLiteral("Índice"));
    rbIndice->setObjectName(QStringLiteral("rbIndice"));
    rbReais = new QRadioButton(QStringLiteral("Reais"));
    rbReais->setObjectName(QStringLiteral("rbReais"));
    rbIndice->setChecked(true);
    lt->addWidget(rbIndice);
    lt->addWidget(rbReais);
    chkFormatoTermica = new QCheckBox(QStringLiteral("FORMATO DA TÉRMICA"));
    chkFormatoTermica->setObjectName(QStringLiteral("chkFormatoTermica"));
    btnInserir = CriaBotao(Panel2, "btnInserir", QStringLiteral("Inserir"));
    opcoes->addWidget(gbPad);
    opcoes->addWidget(gbTipo);
    opcoes->addWidget(chkFormatoTermica);
    opcoes->addWidget(btnInserir);
    m_corpo->addLayout(opcoes);
    auto *b = new QHBoxLayout;
    btnImprimirEtiqueta = CriaBotao(Panel2, "btnImprimirEtiqueta", QStringLiteral("Imprimir Etiqueta"));
    btnImprimirTeste = CriaBotao(Panel2, "btnImprimirTeste", QStringLiteral("Imprimir Teste"));
    b->addWidget(btnImprimirEtiqueta);
    b->addWidget(btnImprimirTeste);
    b->addStretch(1);
    m_corpo->addLayout(b);

    // Kept for the life of the screen: a change made to cadparametos meanwhile shows up after the
    // screen is opened again.
    m_indice = Db::scalar(QStringLiteral("SELECT indice FROM cadparametos LIMIT 1")).toDouble();
    grdEtiquetas->setColunas({{QStringLiteral("referencia"), QStringLiteral("Referência")},
                              {QStringLiteral("codfabricante"), QStringLiteral("Padronização")},
                              {QStringLiteral("indice"), QStringLiteral("Índice"), QStringLiteral("##0.000")},
                              {QStringLiteral("valor"), QStringLiteral("Valor R$"), QStringLiteral("##,##0.00")}});
    m_campos = {edtRefProduto, edtQuantidade, edtQntPorEtiqueta, gbPad, gbTipo, btnInserir};
    AoSairDoCampo(edtRefProduto, [this](QWidget *) { edtRefProdutoExit(); });
    // A quantity left blank becomes "0" on leaving the field, so the insertion reads a number
    // there and not an empty text.
    AoSairDoCampo(edtQuantidade, [this](QWidget *) {
        if (edtQuantidade->text().trimmed().isEmpty())
            edtQuantidade->setText(QStringLiteral("0"));
    });
    connect(btnInserir, &QPushButton::clicked, this, &TfrmEtiquetaPeq::btnInserirClick);
    connect(btnImprimirEtiqueta, &QPushButton::clicked, this, &TfrmEtiquetaPeq::btnImprimirEtiquetaClick);
    connect(btnImprimirTeste, &QPushButton::clicked, this, &TfrmEtiquetaPeq::btnImprimirTesteClick);
    habilita(false);
    AtualizaLista();
}

// checkedId() is -1 when no button is checked; the max turns that into index 0, which gives 5
// pieces instead of a read before the table.
int TfrmEtiquetaPeq::padronizacao() const
{
    return kPadroes[std::max(0, rgPadronizacao->checkedId())];
}

void TfrmEtiquetaPeq::AoNovo()
{
    edtRefProduto->setFocus();
}

// One row per product, however many labels it has, with the product of the highest codetiqueta on
// top. MIN and MAX pick one value when its labels differ in pieces or in stored index, so the row
// is a summary and not a list of the labels.
void TfrmEtiquetaPeq::AtualizaLista()
{
    // The index shown and printed is the one stored with the labels.
    grdEtiquetas->carrega(QStringLiteral("SELECT e.codprod, c.Referencia AS referencia, MIN(e.codfabricante) AS codfabricante,"
                                         " MAX(e.prunit) AS indice, c.punit * ? AS valor"
                                         " FROM etiquetas AS e JOIN cadprod AS c ON c.codprod = e.codprod"
                                         " WHERE e.CodUsur = ? GROUP BY e.codprod, c.Referencia, c.punit"
                                         " ORDER BY MAX(e.codetiqueta) DESC"),
                          {m_indice, DonoDaFila()});
}

// Keeps the product found for btnInserirClick. No match empties m_produto, so the product of an
// earlier reference cannot be queued by mistake; if several products share the reference, the
// lowest codprod is taken.
void TfrmEtiquetaPeq::edtRefProdutoExit()
{
    const auto p = Db::first(QStringLiteral("SELECT codprod, indice FROM cadprod WHERE Referencia = ? ORDER BY codprod LIMIT 1"),
                             {edtRefProduto->text().trimmed()});
    m_produto = p ? *p : QSqlRecord();
}

void TfrmEtiquetaPeq::btnInserirClick()
{
    // With no number per label, the whole quantity goes on one label: 30 pieces make a label of
    // 30.
    if (edtQntPorEtiqueta->text().trimmed().isEmpty())
        edtQntPorEtiqueta->setText(edtQuantidade->text());
    try {
        const qint64 q = LeQuantidadeEtiquetas(edtQuantidade->text(), QStringLiteral("Quantidade:"));
        const qint64 por = LeQuantidadeEtiquetas(edtQntPorEtiqueta->text(), QStringLiteral("Qnt por Etiqueta:"));
        // Looked up again because the text may have changed since the last exit from the field;
        // the codprod queued then belongs to the reference shown now.
        edtRefProdutoExit();
        if (m_produto.isEmpty())
            throw Recusa(QStringLiteral("Não há produto com a referência \"%1\".").arg(edtRefProduto->text().trimmed()));
        LinhaFila base;
        base.codprod = m_produto.value(QStringLiteral("codprod")).toInt();
        base.referencia = edtRefProduto->text().trimmed();
        // The index is cut to three decimals, not rounded: 1.2349 is stored as 1.234. It travels
        // in prunit, where the list and the printing expect it.
        base.prunit = std::trunc(m_produto.value(QStringLiteral("indice")).toDouble() * 1000.0) / 1000.0;
        QList<LinhaFila> linhas;
        // Every count returned becomes a queue row of its own, with the pieces as text in
        // codfabricante. The rows are collected first and handed over together, after both numbers
        // and the product have been accepted, so a refusal up to that point queues nothing.
        for (qint64 pecas : DivideEmEtiquetas(q, por)) {
            LinhaFila l = base;
            l.codfabricante = QString::number(pecas);
            linhas << l;
        }
        InsereNaFila(linhas);
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    AtualizaLista();
    edtQuantidade->clear();
    edtRefProduto->clear();
    // Goes back to the checked standard, not to the number last typed: after a label of 25 with
    // button 10 checked, the field shows 10 again.
    edtQntPorEtiqueta->setText(QString::number(padronizacao()));
    edtRefProduto->setFocus();
}

// The size of the list is also the number of labels in a row, since ImprimeEtiquetas starts a new
// row when the columns run out.
QList<int> TfrmEtiquetaPeq::Colunas(bool reais)
{
    // "Reais" labels are wider: three fit across the 96 columns of the page.
    return reais ? QList<int>{1, 37, 71} : QList<int>{1, 19, 33, 48, 63};
}

// l is the first line of the current row and i the next free column. The move to a new row waits
// for the label that needs it, so a full last row brings no blank page. Rows are 4 lines apart: on
// a page of 66 lines they start at 1, 5 and so on up to 61, because 65 + 2 would pass the end.
void TfrmEtiquetaPeq::ImprimeEtiquetas(TextPrinter &tp, const QList<QSqlRecord> &linhas, const Layout &layout)
{
    const QList<int> colunas = Colunas(layout.reais);
    const QString sep = layout.reais ? QStringLiteral(" ") : QString();
    int l = 1;
    int i = 0;
    for (const QSqlRecord &r : linhas) {
        if (i == colunas.size()) {
            i = 0;
            l += 4;
        }
        // A row of labels takes three lines: it starts a new page when they do not fit.
        if (l + 2 > tp.lines()) {
            tp.novapagina();
            l = 1;
        }
        const int c = colunas.at(i++);
        const QString ref = r.value(QStringLiteral("referencia")).toString();
        const double indice = r.value(QStringLiteral("prunit")).toDouble();
        // In reais the stored index is multiplied by the one from cadparametos: 1.5 with an index
        // of 200 gives 300. Otherwise the stored index is printed as it is.
        const double valor = layout.reais ? layout.indiceOuro * indice : indice;
        if (layout.termica) {
            tp.impf(l, c, QStringLiteral("REF ") + CortaInteiro(ref, 2) + sep + TrechoInteiro(ref, 2, 9), Cpi(17));
            // Two digits of the year and the value rounded to a whole number of at least four
            // digits. In a year ending in 07, a value of 300 in reais prints "COD 07 0300"; in
            // index mode the blank is left out.
            tp.impf(l + 1, c,
                    QStringLiteral("COD ") + QString::number(layout.ano % 100).rightJustified(2, QLatin1Char('0')) + sep
                        + QString::number(qint64(std::llround(valor))).rightJustified(4, QLatin1Char('0')),
                    Cpi(17));
        } else {
            tp.impf(l, c, ref, Cpi(10));
            // From the label's first column: a value wider than the mask
            // (an index of 1.000 and up, a value in reais) runs right, into
            // the label's own blank, never left of the label (off the paper
            // on the first label of a row).
            const QString mascara = QStringLiteral("##0.000");
            // The mask has 7 characters. An index of 1.5 formats to 5 and gets two blanks in
            // front, while 1234.5 formats to 8 and stays whole, as rightJustified does not cut
            // unless told to.
            tp.impf(l + 1, c, FormatFloat(mascara, valor).rightJustified(mascara.size()), Cpi(10));
            // The pieces end at C + 7 while that keeps them on the label (six
            // digits at 10 cpi); a longer count starts at C, whole.
            const QString pecas = r.value(QStringLiteral("codfabricante")).toString();
            // The width test in whole numbers: 6 digits give 72, within 80, and end at c + 7; 7
            // digits give 84 and start at c instead.
            if (pecas.size() * 12 <= 8 * 10)
                tp.impd(l + 2, c + 7, pecas, Cpi(10));
            else
                tp.impf(l + 2, c, pecas, Cpi(10));
        }
    }
}

// Index and pieces come from the queue as they were stored, so a later change to the product's
// index does not alter labels already queued. The reference is read from cadprod. The queue stays
// as it is after printing.
void TfrmEtiquetaPeq::btnImprimirEtiquetaClick()
{
    const QList<QSqlRecord> linhas =
        Db::rows(QStringLiteral("SELECT c.Referencia AS referencia, e.prunit, e.codfabricante"
                                " FROM etiquetas AS e JOIN cadprod AS c ON c.codprod = e.codprod WHERE e.CodUsur = ?"
                                " ORDER BY e.codetiqueta"),
                 {DonoDaFila()});
    Layout layout;
    layout.reais = rbReais->isChecked();
    layout.termica = chkFormatoTermica->isChecked();
    layout.indiceOuro = m_indice;
    layout.ano = Clock::today().year();
    TextPrinter tp;
    AbreRelatorio(tp, windowTitle());
    ImprimeEtiquetas(tp, linhas, layout);
    tp.fechar();
    AtualizaLista();
}

void TfrmEtiquetaPeq::btnImprimirTesteClick()
{
    TextPrinter tp;
    AbreRelatorio(tp, windowTitle());
    for (int c : {2, 14, 26, 38, 50}) {
        tp.impf(2, c, QStringLiteral("XXXXXX"), Cpi(10));
        tp.impval(3, c + 2, QStringLiteral("##0.000"), 0, Cpi(10));
        tp.impd(4, c + 9, QStringLiteral("000"), Cpi(10));
    }
    tp.fechar();
}
