/*
 * Runs the screen that queues large labels and prints them two across on a text page. Inserting
 * writes one row per label to the etiquetas table under the owner given by DonoDaFila(), the list
 * groups those rows back into a count per product, and printing reads them again one by one. The
 * table is therefore the state the three steps share, and the grid is just a view that
 * AtualizaLista must reload after a change. The price and the unit come from cadprod at the moment
 * of listing or printing, not from the queue.
 */
#include "tfrmetiquetagra.h"

#include "banking/recusa.h"
#include "etiquetas.h"
#include "followup/comum.h"
#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "shell/fieldbinding.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "platform/textointeiro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Centred on `centro`, but never beyond the page's edges: a text that would
// begin left of column 1 begins there, one that would end past the last
// column ends there.
void ImpCentradoNaPagina(TextPrinter &tp, int lin, int centro, const QString &texto, const TextStyle &estilo)
{
    // First column of the text when centred. Around column 9, 16 characters start at 9 - 7 = 2 and
    // are centred as asked, while 20 characters would start at 9 - 9 = 0 and are moved to column
    // 1.
    const int inicio = centro - (int(texto.size()) - 1) / 2;
    if (inicio < 1)
        tp.impf(lin, 1, texto, estilo);
    else if (inicio + texto.size() - 1 > tp.columns())
        tp.impd(lin, tp.columns(), texto, estilo);
    else
        tp.impc(lin, centro, texto, estilo);
}

} // namespace

TfrmEtiquetaGra::TfrmEtiquetaGra(QWidget *owner)
    : TelaEtiquetaTexto(QStringLiteral("Gerar Etiqueta Grande"), QStringLiteral("Gerador de Etiquetas Grandes"), owner)
{
    setObjectName(QStringLiteral("frmEtiquetaGra"));
    auto *g = new QGridLayout;
    edtCodProd = new QLineEdit;
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    ForcaMaiusculas(edtCodProd);
    edtQuantidade = new QLineEdit;
    edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
    DeclaraCampoNumero(edtQuantidade, RegraNumero::inteiro(), QStringLiteral("Quantidade:"));
    btnInserir = CriaBotao(Panel2, "btnInserir", QStringLiteral("Inserir"));
    g->addWidget(new QLabel(QStringLiteral("Cód. Produto:")), 0, 0);
    g->addWidget(edtCodProd, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Quantidade:")), 0, 2);
    g->addWidget(edtQuantidade, 0, 3);
    g->addWidget(btnInserir, 0, 4);
    m_corpo->addLayout(g);
    auto *b = new QHBoxLayout;
    btnImprimirEtiqueta = CriaBotao(Panel2, "btnImprimirEtiqueta", QStringLiteral("Imprimir Etiqueta"));
    btnImpTeste = CriaBotao(Panel2, "btnImpTeste", QStringLiteral("Imp. Teste"));
    b->addWidget(btnImprimirEtiqueta);
    b->addWidget(btnImpTeste);
    b->addStretch(1);
    m_corpo->addLayout(b);
    // The first name of each column is the alias it takes from the SELECT in AtualizaLista, so the
    // two must be changed together.
    grdEtiquetas->setColunas({{QStringLiteral("referencia"), QStringLiteral("Referência")},
                              {QStringLiteral("und"), QStringLiteral("Und")},
                              {QStringLiteral("punit"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("total"), QStringLiteral("Qt")}});
    m_campos = {edtCodProd, edtQuantidade, btnInserir};
    connect(btnInserir, &QPushButton::clicked, this, &TfrmEtiquetaGra::btnInserirClick);
    connect(btnImprimirEtiqueta, &QPushButton::clicked, this, &TfrmEtiquetaGra::btnImprimirEtiquetaClick);
    connect(btnImpTeste, &QPushButton::clicked, this, &TfrmEtiquetaGra::btnImpTesteClick);
    habilita(false);
    AtualizaLista();
}

void TfrmEtiquetaGra::AoNovo()
{
    edtQuantidade->setText(QStringLiteral("1"));
    edtCodProd->setFocus();
}

// Groups the queue by product and orders it by the lowest codetiqueta of each group, so a product
// queued again keeps its place in the list and its count grows.
void TfrmEtiquetaGra::AtualizaLista()
{
    // "Qt" is the number of labels queued for the product.
    grdEtiquetas->carrega(QStringLiteral("SELECT e.codprod, c.Referencia AS referencia, c.und, c.punit, COUNT(*) AS total"
                                         " FROM etiquetas AS e JOIN cadprod AS c ON c.codprod = e.codprod"
                                         " WHERE e.CodUsur = ? GROUP BY e.codprod, c.Referencia, c.und, c.punit"
                                         " ORDER BY MIN(e.codetiqueta)"),
                          {DonoDaFila()});
}

void TfrmEtiquetaGra::btnInserirClick()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        Dialogs::warning(QStringLiteral("Há campo em branco!"));
        edtCodProd->setFocus();
        return;
    }
    if (edtQuantidade->text().trimmed().isEmpty()) {
        Dialogs::warning(QStringLiteral("Há campo em branco!"));
        edtQuantidade->setFocus();
        return;
    }
    try {
        const qint64 qt = LeQuantidadeEtiquetas(edtQuantidade->text(), QStringLiteral("Quantidade:"));
        const auto p = Db::first(QStringLiteral("SELECT codprod FROM cadprod WHERE Referencia = ? ORDER BY codprod LIMIT 1"),
                                 {codigo});
        // Thrown inside the try, so an unknown reference ends in the same warning as a bad
        // quantity, with nothing queued and the typed text left in the fields for correction.
        if (!p)
            throw Recusa(QStringLiteral("Não há produto com a referência \"%1\".").arg(codigo));
        LinhaFila l;
        l.codprod = p->value(0).toInt();
        l.referencia = codigo;
        l.codfabricante = QStringLiteral("G");
        // Here prunit carries the number of labels typed, not a price. This screen shows and
        // prints cadprod.punit instead, so the field must not be read as money for these rows.
        l.prunit = double(qt);
        // One identical row per label: a quantity of 3 hands over three rows, which COUNT(*) then
        // shows as 3 under "Qt".
        InsereNaFila(QList<LinhaFila>(qt, l));
    } catch (const Recusa &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    AtualizaLista();
    if (grdEtiquetas->quantidade() > 0)
        grdEtiquetas->selectRow(grdEtiquetas->quantidade() - 1);
    edtCodProd->clear();
    edtQuantidade->setText(QStringLiteral("1"));
    edtCodProd->setFocus();
}

// Both separators end up removed, whichever of them the format uses for thousands and for
// decimals. The two decimals stay, so 1234.5 gives "123450" and 0.5 gives "050".
QString TfrmEtiquetaGra::DigitosDoPreco(double punit)
{
    QString t = FormatFloat(QStringLiteral("##,##0.00"), punit);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char('.'));
    return t;
}

void TfrmEtiquetaGra::ImprimeEtiquetas(TextPrinter &tp, const QList<QSqlRecord> &linhas)
{
    int l = 2;
    int b = 1;
    for (const QSqlRecord &r : linhas) {
        // A new page only for a label that is still to come.
        if (l > 64) {
            tp.novapagina();
            l = 2;
        }
        const QString ref = r.value(QStringLiteral("referencia")).toString();
        const QString desc = r.value(QStringLiteral("descricao")).toString();
        // The first two characters of the reference are moved behind the rest and the price digits
        // follow directly: "AB1234" at 12.50 with unit "PC" prints as "1234AB1250  (PC)".
        ImpCentradoNaPagina(tp, l, b + 8,
                TrechoInteiro(ref, 2, 6) + CortaInteiro(ref, 2) + DigitosDoPreco(r.value(QStringLiteral("punit")).toDouble()) + QStringLiteral("  (")
                    + r.value(QStringLiteral("und")).toString() + QLatin1Char(')'),
                Cpi(10));
        if (ColunasDoTexto(desc) <= 26) {
            ImpCentradoNaPagina(tp, l + 1, b + 8, desc, Cpi(10));
        } else {
            // A description over 26 columns goes to the narrower type on two lines. The second
            // line starts after the number of characters the cut really kept, not after 22,
            // because a character need not be one column wide; that way no text is lost or
            // repeated.
            const QString inicio = CortaEmColunas(desc, 22);
            ImpCentradoNaPagina(tp, l + 1, b + 8, inicio, Cpi(12));
            ImpCentradoNaPagina(tp, l + 2, b + 8, TrechoInteiro(desc, ContaCaracteres(inicio)), Cpi(12));
        }
        // After a left label just the column changes. The line moves on by 6 after the right one,
        // so with an odd number of labels the last row has its right half blank.
        if (b == 1) {
            b = 39;
            continue;
        }
        b = 1;
        l += 6;
    }
}

// The join gives one record per queued label, so repeated products print as many times as they
// were queued, sorted by reference. The queue is not emptied here, and the same labels can be
// printed again.
void TfrmEtiquetaGra::btnImprimirEtiquetaClick()
{
    const QList<QSqlRecord> linhas =
        Db::rows(QStringLiteral("SELECT c.descricao, c.indice, c.und, c.punit, c.codprod, c.Referencia AS referencia"
                                " FROM cadprod AS c JOIN etiquetas AS e ON c.codprod = e.codprod WHERE e.CodUsur = ?"
                                " ORDER BY c.Referencia, e.codetiqueta"),
                 {DonoDaFila()});
    TextPrinter tp;
    AbreRelatorio(tp, windowTitle());
    ImprimeEtiquetas(tp, linhas);
    tp.fechar();
}

// Prints a fixed pattern for two labels without reading the queue, so the paper can be aligned
// before real labels are spent.
void TfrmEtiquetaGra::btnImpTesteClick()
{
    TextPrinter tp;
    AbreRelatorio(tp, windowTitle());
    for (int c : {10, 46}) {
        ImpCentradoNaPagina(tp, 2, c, QStringLiteral("0000XX0000  (XX)"), Cpi(10));
        tp.impf(3, c, QString(24, QLatin1Char('X')), Cpi(10));
    }
    tp.fechar();
}
