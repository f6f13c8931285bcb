/*
 * Records goods a customer gives back against order lines of the last 365 days, and prints the
 * resulting list. A return is opened first and its number, m_codTroca, ties the rest together: the
 * customer and the product reference select the sold lines, choosing one opens a quantity panel,
 * and confirming it records the item at once. Saving therefore only closes the editing and prints,
 * while cancelling hands the number to Trocas::Cancela and forgets it. After each change the sold
 * lines and the returned items are both read again, so balances and total follow the database. A
 * number of zero means there is no return to print or add to.
 */
#include "tfrmdevolucaomercgarantia.h"

#include "shell/campos.h"

#include "followup/pickerstroca.h"
#include "followup/tfrmreldevgarantia.h"
#include "followup/trocas.h"

#include "platform/caixanumero.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/fieldbinding.h"
#include "shell/gradelista.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"
#include "platform/textointeiro.h"
#include "platform/larguracaixa.h"

#include <QAction>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

namespace {
// The quantity box's caption, which its refusals name.
const QString kCampoQuantidade = QStringLiteral("Quantidade de Troca");
} // namespace

// Needs nothing from the screen but its arguments: the items are read by the return's number,
// measured in a first pass and printed in a second. A return without items still prints its
// heading, the rule and a zero total.
void ImprimeRelacaoTroca(qint64 codTroca, qint64 codcli, const QString &cliente)
{
    // The rows are read by position below: 0 reference, 1 description, 2 unit, 3 quantity, 4
    // price. Reordering the SELECT means changing those indexes too. The LEFT JOIN keeps an item
    // whose product is gone, with reference and description blank.
    const auto linhas = Db::rows(QStringLiteral("SELECT c.Referencia, c.descricao, t.UND, t.Qtde, t.PrVenda"
                                                " FROM trocaitens t LEFT JOIN cadprod c ON c.codprod = t.CodProd"
                                                " WHERE t.CodTroca = ? ORDER BY c.descricao, t.CodItemTr"),
                                 {codTroca});
    TextPrinter rd;
    rd.setTitle(QStringLiteral("Relação de Troca"));
    rd.setSemAcento(true);
    // The lambda holds rd, codcli and cliente by reference, and it runs again at each new page, so
    // they must live until rd.fechar().
    rd.setPageStart([&](int pagina) {
        rd.impc(1, 48, QStringLiteral("Relação de Devolução"), TextStyle{12, true});
        // From column 1 (centred, a long name ran into "Impresso em:"), in
        // the room "Impresso em:" leaves on its left; a name too long for
        // it at 12 cpi prints narrower, whole.
        const QString impressoEm = TextoImpressoEm();
        // The mask pads the customer's code to four digits, 57 giving "0057"; a longer code prints
        // whole.
        const QString linhaCliente = QStringLiteral("Cliente: ") + FormatFloat(QStringLiteral("0000"), double(codcli))
                                     + QStringLiteral(" - ") + cliente;
        // Characters at 20 cpi are turned into the page's columns of 12 to the inch. With 27
        // characters, 27 * 12 / 20 is 16.2, which leaves 79.8; rounded down and less one blank,
        // the customer's line may use 78 columns.
        const int antesDoImpresso = int(std::floor(96 - impressoEm.size() * 12.0 / 20.0)) - 1;
        rd.impf(2, 1, linhaCliente, TextStyle{PassoQueCabe(linhaCliente, antesDoImpresso)});
        ImprimeADireita(rd, 1, 96, 20, {TextoPagina(QStringLiteral("Página "), pagina), impressoEm, TextoImpressoPor()});
        rd.imp(4, 1, QStringLiteral("Referência"));
        rd.imp(4, 15, QStringLiteral("Descrição"));
        rd.imp(4, 55, QStringLiteral("UND"));
        // The quantity ends at 68 (was 60, where 99.999,999 ran back over
        // the description and the unit at 55); its head ends there too.
        rd.imp(4, 65, QStringLiteral("Qtde"));
        rd.imp(4, 70, QStringLiteral("Pr.Venda"));
        rd.imp(4, 85, QStringLiteral("Sub-Total"));
        rd.imp(5, 1, LinhaTracejada);
    });
    // The quantity ending at 68, the price and the subtotal in their masks
    // from 70 and 85; wider ones (a price of 9.999.999.999.999,99 ran over
    // the quantity) move their columns left, a blank apart, or narrow, never
    // over the unit (from 55).
    const auto subtotalDe = [](const QSqlRecord &r) { return Centavos(r.value(3).toDouble() * r.value(4).toDouble()); };
    // The limit on the left is 61: the unit starts at 55, keeps five columns, and one blank
    // follows.
    ColunasDeValores figuras(rd, {{68, 0}, {70, 9}, {85, 9}}, {}, 55 + 5 + 1);
    // The masks here must stay the same as in the printing loop below. The widths are settled from
    // these texts, and a different mask there could print wider than what was measured.
    for (const QSqlRecord &r : linhas) {
        figuras.mede(0, FormatFloat(QStringLiteral("#,##0.###"), r.value(3).toDouble()));
        figuras.mede(1, FormatarCentavos(Centavos(r.value(4).toDouble())));
        figuras.mede(2, FormatarCentavos(subtotalDe(r)));
    }
    rd.abrir();
    int linha = 6;
    qint64 total = 0;
    for (const QSqlRecord &r : linhas) {
        if (linha > 65) {
            rd.novapagina();
            linha = 6;
        }
        const double qt = r.value(3).toDouble();
        const double pr = r.value(4).toDouble();
        const qint64 sub = subtotalDe(r);
        total = SomaCentavosChecada(total, sub);
        // A reference longer than the 13 columns before the description
        // (up to 20 characters) prints narrower, whole, instead of over it.
        const QString referencia = r.value(0).toString();
        // The 13 columns end one blank short of the description at 15.
        rd.impf(linha, 1, referencia, TextStyle{PassoQueCabe(referencia, 13)});
        // 39 columns from 15 end at 53, leaving 54 blank before the unit.
        rd.imp(linha, 15, CortaEmColunas(r.value(1).toString(), 39));
        rd.imp(linha, 55, r.value(2).toString());
        figuras.imprime(rd, linha, 0, FormatFloat(QStringLiteral("#,##0.###"), qt));
        figuras.imprime(rd, linha, 1, FormatarCentavos(Centavos(pr)));
        figuras.imprime(rd, linha, 2, FormatarCentavos(sub));
        ++linha;
    }
    // The rule and the total need two lines together. After 58 rows the next line is 64, and they
    // fit on 64 and 65; after 59 it is 65, so both go to a new page rather than being split.
    if (linha > 64) {
        rd.novapagina();
        linha = 6;
    }
    rd.imp(linha, 1, LinhaTracejada);
    ++linha;
    // The label's ten characters at 12 cpi fill columns 60 to 69, so the box for the sum starts at
    // 70. With the subtotals ending at 93 it is 93 - 70 + 1 = 24 columns wide.
    rd.impf(linha, 60, QStringLiteral("Total....:"), TextStyle{12, true});
    // The sum ends where the subtotals do, narrowing after "Total....:".
    rd.impdNaCaixa(linha, figuras.fim(2), figuras.fim(2) - 70 + 1, FormatarCentavos(total), TextStyle{12, true});
    rd.fechar();
}

// The dialog starts with no return open: the customer and reference boxes are built disabled, and
// btnInserirClick is what enables them.
TfrmDevolucaoMercGarantia::TfrmDevolucaoMercGarantia(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDevolucaoMercGarantia"));
    setWindowTitle(QStringLiteral("Devolução de Mercadorias em Garantia"));
    resize(1000, 680);

    btnInserir = CriaBotao(Panel1, "btnInserir", QStringLiteral("Inserir"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnInserir, btnSalvar, btnCancelar, btnImprimir, btnPesquisar, btnSair})
        barra->addWidget(b);
    barra->addStretch(1);

    edtCodCli = new QLineEdit(QStringLiteral("0"), Panel2);
    edtCodCli->setObjectName(QStringLiteral("edtCodCli"));
    // Digits only, nine at most. An empty box also passes, which is why edtCodCliExit turns it
    // into "0" before searching.
    edtCodCli->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edtCodCli));
    DeclaraCampoNumero(edtCodCli, RegraNumero::inteiro(), QStringLiteral("Cód. Cliente:"));
    lblCliente = new QLabel(Panel2);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    edtCod = new QLineEdit(Panel2);
    edtCod->setObjectName(QStringLiteral("edtCod"));
    ForcaMaiusculas(edtCod);
    // A product's reference ("BR0005"): text, even the "0" an empty box
    // becomes; its column's 20 capitals whole.
    DeclaraCampoTexto(edtCod);
    edtCod->setMaxLength(20);
    DimensionaCaixaTexto(edtCod);
    lblProduto = Rotulo(Panel2, "lblProduto");
    imgProduto = new QLabel(Panel2);
    imgProduto->setObjectName(QStringLiteral("imgProduto"));
    // With scaled contents the picture is stretched to this fixed size, whatever its own
    // proportions.
    imgProduto->setFixedSize(120, 90);
    imgProduto->setScaledContents(true);
    lblFoto = new QLabel(Panel2);
    lblFoto->setObjectName(QStringLiteral("lblFoto"));
    edtApartir = new QLineEdit(Panel2);
    edtApartir->setObjectName(QStringLiteral("edtApartir"));
    edtApartir->setReadOnly(true);
    edtCodCli->setEnabled(false);
    edtCod->setEnabled(false);

    auto *form = new QFormLayout;
    auto *linhaCli = new QHBoxLayout;
    linhaCli->addWidget(edtCodCli);
    linhaCli->addWidget(lblCliente, 1);
    auto *linhaProd = new QHBoxLayout;
    linhaProd->addWidget(edtCod);
    linhaProd->addWidget(lblProduto, 1);
    form->addRow(QStringLiteral("Cód. Cliente:"), linhaCli);
    form->addRow(QStringLiteral("Referência..:"), linhaProd);
    form->addRow(QStringLiteral("Apartir:"), edtApartir);
    auto *topo = new QHBoxLayout;
    topo->addLayout(form, 1);
    auto *foto = new QVBoxLayout;
    foto->addWidget(imgProduto);
    foto->addWidget(lblFoto);
    topo->addLayout(foto);

    // The field names must match the aliases in atualizaVendidos. That query also brings coditem,
    // which is not shown but which btnTrocarClick needs to identify the line.
    dbgVendidos = CriaGradeLista(Panel2, "dbgVendidos",
                                 {{QStringLiteral("dtpedido"), QStringLiteral("Data")},
                                  {QStringLiteral("numped"), QStringLiteral("Pedido")},
                                  {QStringLiteral("Referencia"), QStringLiteral("Referencia")},
                                  {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                  {QStringLiteral("und"), QStringLiteral("UND")},
                                  {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("#,##0.###")},
                                  {QStringLiteral("devolvidos"), QStringLiteral("Devolvidos"), QStringLiteral("#,##0.###")},
                                  {QStringLiteral("saldo"), QStringLiteral("Saldo"), QStringLiteral("#,##0.###")},
                                  {QStringLiteral("punit"), QStringLiteral("P.Unit"), QStringLiteral("##,##0.00")},
                                  {QStringLiteral("vlliq"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    // A line returned in full: nothing left to take back.
    dbgVendidos->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        // A line of 5 with 2 and then 3 returned has a balance of 0 and turns red; with only the 2
        // returned it keeps the default colour.
        if (r.value(QStringLiteral("saldo")).toDouble() <= 0)
            c.texto = Qt::red;
        return c;
    });

    pnlQuantidade = new QFrame(Panel2);
    pnlQuantidade->setObjectName(QStringLiteral("pnlQuantidade"));
    pnlQuantidade->setFrameShape(QFrame::StyledPanel);
    lblPedidoQt = new QLabel(pnlQuantidade);
    lblPedidoQt->setObjectName(QStringLiteral("lblPedidoQt"));
    lblProdutoQt = new QLabel(pnlQuantidade);
    lblProdutoQt->setObjectName(QStringLiteral("lblProdutoQt"));
    edtQuantidade = new QLineEdit(QStringLiteral("0"), pnlQuantidade);
    edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
    InstalaFiltroQuantidade(edtQuantidade, 3);
    DeclaraCampoNumero(edtQuantidade, RegraNumero::quantidade(), kCampoQuantidade);
    btnTrocar = new QPushButton(QStringLiteral("Trocar"), pnlQuantidade);
    btnTrocar->setObjectName(QStringLiteral("btnTrocar"));
    // Push buttons in a QDialog are auto-default, so without this an Enter pressed in another
    // field could trigger the exchange.
    btnTrocar->setAutoDefault(false);
    auto *qt = new QHBoxLayout(pnlQuantidade);
    qt->addWidget(lblPedidoQt);
    qt->addWidget(lblProdutoQt, 1);
    qt->addWidget(new QLabel(kCampoQuantidade, pnlQuantidade));
    qt->addWidget(edtQuantidade);
    qt->addWidget(btnTrocar);
    pnlQuantidade->hide();

    dbgItens = CriaGradeLista(Panel2, "dbgItens",
                              {{QStringLiteral("Referencia"), QStringLiteral("Referencia")},
                               {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                               {QStringLiteral("UND"), QStringLiteral("UND")},
                               {QStringLiteral("Qtde"), QStringLiteral("Qtde"), QStringLiteral("#,##0.###")},
                               {QStringLiteral("PrVenda"), QStringLiteral("Pr.Venda"), QStringLiteral("##,##0.00")},
                               {QStringLiteral("subtotal"), QStringLiteral("SubTotal"), QStringLiteral("##,##0.00")}});
    // With ActionsContextMenu, Qt builds the right-click menu from the grid's own actions. The
    // action is not disabled when editing closes; ExcluirItemClick makes that check itself.
    auto *excluir = new QAction(QStringLiteral("Excluir Item"), dbgItens);
    excluir->setObjectName(QStringLiteral("ExcluirItem"));
    dbgItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgItens->addAction(excluir);
    lblTotal = new QLabel(Panel2);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(topo);
    corpo->addWidget(dbgVendidos, 2);
    corpo->addWidget(pnlQuantidade);
    corpo->addWidget(new QLabel(QStringLiteral("Itens da Devolução"), Panel2));
    corpo->addWidget(dbgItens, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total Devolução:"), Panel2));
    rodape->addWidget(lblTotal);
    corpo->addLayout(rodape);

    // For display only: atualizaVendidos works out the same 365 days in its own SQL and does not
    // read this box. A change to the period has to be made in both places. The date is the
    // database server's, not this computer's.
    edtApartir->setText(
        Db::scalar(QStringLiteral("SELECT ADDDATE(CURRENT_DATE, -365) DIA")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    botoesAbertos(false);

    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTrocar, &QPushButton::clicked, this, [this] { btnTrocarClick(); });
    connect(excluir, &QAction::triggered, this, [this] { ExcluirItemClick(); });
    connect(dbgVendidos, &GradeLista::escolhido, this, [this](const QSqlRecord &) { dbgVendidosEscolhe(); });
    // Leaving a field for "Cancelar" gives up the return: no search opens.
    AoSairDoCampo(edtCodCli, [this](QWidget *proximo) {
        if (proximo != btnCancelar)
            edtCodCliExit();
    });
    AoSairDoCampo(edtCod, [this](QWidget *proximo) {
        if (proximo != btnCancelar)
            edtCodExit();
    });
}

// The two groups are always opposite, so Sair is off while a return is open and it must first be
// saved or cancelled. The enabled state of btnSalvar also serves as the mark of an open return,
// which ExcluirItemClick tests.
void TfrmDevolucaoMercGarantia::botoesAbertos(bool aberta)
{
    btnInserir->setEnabled(!aberta);
    btnSair->setEnabled(!aberta);
    btnImprimir->setEnabled(!aberta);
    btnPesquisar->setEnabled(!aberta);
    btnCancelar->setEnabled(aberta);
    btnSalvar->setEnabled(aberta);
}

// Undoes what dbgVendidosEscolhe set up. Each way out of the quantity panel has to pass here, or
// the list of sold lines would stay disabled.
void TfrmDevolucaoMercGarantia::escondeQuantidade()
{
    pnlQuantidade->hide();
    edtQuantidade->setText(QStringLiteral("0"));
    dbgVendidos->setEnabled(true);
}

void TfrmDevolucaoMercGarantia::btnInserirClick()
{
    // The number must be taken before atualizaItens, which lists and totals the items by it.
    m_codTroca = Trocas::AbreDevolucao();
    m_clienteFixo = false;
    edtCodCli->setEnabled(true);
    edtCod->setEnabled(true);
    dbgVendidos->limpa();
    atualizaItens();
    escondeQuantidade();
    botoesAbertos(true);
    edtCodCli->setFocus();
}

// Shows the customer's name, or opens the search when the code is not found. The sold lines are
// cleared in either case, as they belonged to the customer typed before; they are loaded again
// when the reference field is left.
void TfrmDevolucaoMercGarantia::edtCodCliExit()
{
    if (edtCodCli->text().trimmed().isEmpty())
        edtCodCli->setText(QStringLiteral("0"));
    const auto c = Db::first(QStringLiteral("SELECT cliente FROM cadcliente WHERE codcli = ?"),
                             {edtCodCli->text().toLongLong()});
    lblCliente->setText(c ? c->value(0).toString() : QString());
    dbgVendidos->limpa();
    if (!c) {
        auto *procura = new TfrmProcCli6(this);
        // The chosen code goes through this same method again, so a searched customer and a typed
        // one take the same path to the label.
        procura->setCallback([this](const QVariant &codigo) {
            edtCodCli->setText(codigo.toString());
            edtCodCliExit();
        });
        procura->exec();
    }
}

void TfrmDevolucaoMercGarantia::mostraFoto(const QString &referencia)
{
    // The folder and the reference are joined as they are, so the stored folder must end with its
    // separator: "fotos/" and "BR0005" give "fotos/BR0005.jpg". When the product has no picture
    // the logo from the same folder is tried. The label shows the stored path, while
    // CaminhoLocal's result is used for the disk.
    const QString pasta = Db::scalar(QStringLiteral("SELECT fotos FROM cadparametos LIMIT 1")).toString();
    QString arquivo = pasta + referencia + QStringLiteral(".jpg");
    if (!QFile::exists(CaminhoLocal(arquivo)))
        arquivo = pasta + QStringLiteral("logo.jpg");
    lblFoto->setText(arquivo);
    imgProduto->setPixmap(QPixmap(CaminhoLocal(arquivo)));   // a picture that does not load shows nothing
}

// Finds the product by its reference and loads its sold lines. When several products share a
// reference, the one with the lowest codprod is taken.
void TfrmDevolucaoMercGarantia::edtCodExit()
{
    if (edtCod->text().trimmed().isEmpty())
        edtCod->setText(QStringLiteral("0"));
    const auto p = Db::first(QStringLiteral("SELECT codprod, descricao, Referencia FROM cadprod WHERE Referencia = ?"
                                            " ORDER BY codprod LIMIT 1"),
                             {edtCod->text()});
    if (!p) {
        // Zero marks that no product is chosen, and atualizaVendidos then lists nothing instead of
        // the previous product's lines.
        m_codprod = 0;
        lblProduto->clear();
        dbgVendidos->limpa();
        auto *procura = new TfrmProcProd3(this);
        procura->setCallback([this](const QVariant &referencia) {
            edtCod->setText(referencia.toString());
            edtCodExit();
        });
        procura->exec();
        // The search's callback has already run this method for the chosen reference. Here p is
        // still empty, so going on would dereference nothing.
        return;
    }
    m_codprod = p->value(0).toInt();
    lblProduto->setText(p->value(1).toString());
    mostraFoto(p->value(2).toString());
    atualizaVendidos();
}

// The balance of each sold line is its quantity less all that was returned against it, in this
// return or any other, since trocaitens is not filtered by CodTroca. With 10 sold and returns of 3
// and 2, devolvidos is 5 and saldo 5. IFNULL turns the missing sum of a line never returned into
// 0, without which its balance would be null.
void TfrmDevolucaoMercGarantia::atualizaVendidos()
{
    if (m_codprod == 0) {
        dbgVendidos->limpa();
        return;
    }
    try {
        dbgVendidos->carrega(
            QStringLiteral("SELECT i.coditem, i.numped, pe.dtpedido, c.Referencia, c.descricao, c.und, i.qt,"
                           " IFNULL(SUM(t.Qtde), 0) devolvidos, i.qt - IFNULL(SUM(t.Qtde), 0) saldo, i.punit, i.vlliq"
                           " FROM pedidoitens i JOIN pedido pe ON pe.numped = i.numped"
                           " JOIN cadprod c ON c.codprod = i.codprod LEFT JOIN trocaitens t ON t.CodItem = i.coditem"
                           " WHERE pe.codcli = ? AND i.codprod = ? AND pe.Estatistica = 'S'"
                           " AND pe.dtpedido >= ADDDATE(CURRENT_DATE, -365)"
                           " GROUP BY i.coditem ORDER BY pe.dtpedido, i.coditem LIMIT 500"),
            {edtCodCli->text().toLongLong(), m_codprod});
    } catch (const Db::Error &) {
        // A failed query empties the list, so no lines of an earlier customer or product are left
        // to choose from.
        dbgVendidos->limpa();
    }
}

void TfrmDevolucaoMercGarantia::atualizaItens()
{
    // Lists the items and then asks Trocas for the total instead of adding up the grid, so this
    // has to be called after every change to the items.
    dbgItens->carrega(QStringLiteral("SELECT t.CodItemTr, c.Referencia, c.descricao, t.UND, t.Qtde, t.PrVenda,"
                                     " ROUND(t.Qtde * t.PrVenda, 2) subtotal FROM trocaitens t"
                                     " LEFT JOIN cadprod c ON c.codprod = t.CodProd WHERE t.CodTroca = ?"
                                     " ORDER BY c.descricao, t.CodItemTr"),
                      {m_codTroca});
    lblTotal->setText(FormatarCentavos(Trocas::TotalCentavos(m_codTroca)));
}

void TfrmDevolucaoMercGarantia::dbgVendidosEscolhe()
{
    const QSqlRecord r = dbgVendidos->registroAtual();
    // Without an open return there is nothing to add the line to, so choosing it does nothing.
    if (r.isEmpty() || m_codTroca == 0)
        return;
    lblPedidoQt->setText(QStringLiteral("Pedido: %1  Data: %2")
                             .arg(r.value(QStringLiteral("numped")).toString(),
                                  r.value(QStringLiteral("dtpedido")).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
    lblProdutoQt->setText(r.value(QStringLiteral("descricao")).toString());
    pnlQuantidade->show();
    // While the panel is open the list is frozen, because btnTrocarClick reads the current row
    // again and it must still be the one named in the panel.
    dbgVendidos->setEnabled(false);
    edtQuantidade->setFocus();
    edtQuantidade->selectAll();
}

// Records the typed quantity against the chosen line, then refreshes both lists. The order number
// is kept first, because atualizaVendidos reloads the rows that r was taken from.
void TfrmDevolucaoMercGarantia::btnTrocarClick()
{
    const QSqlRecord r = dbgVendidos->registroAtual();
    if (r.isEmpty())
        return;
    const qint64 numped = r.value(QStringLiteral("numped")).toLongLong();
    try {
        // Reading the quantity and recording the item both refuse by throwing Recusa. The message
        // is shown and the panel closes with its box back at "0", so the user has to choose the
        // line again.
        const double q = Trocas::LeQuantidade(edtQuantidade->text(), kCampoQuantidade);
        Trocas::DevolveItem(m_codTroca, r.value(QStringLiteral("coditem")).toLongLong(), q);
    } catch (const Recusa &e) {
        Dialogs::information(e.mensagem(), QStringLiteral("Atenção"));
        escondeQuantidade();
        return;
    }
    escondeQuantidade();
    m_clienteFixo = true;
    // From the first item on the customer can no longer be changed, since the sold lines offered
    // come from that customer's orders. Deleting the items does not unlock the box;
    // btnInserirClick does.
    edtCodCli->setEnabled(false);
    atualizaVendidos();
    atualizaItens();
    // The reload loses the position, so the first line of the same order is selected again. When
    // the order has the product on two lines, that may be the other one.
    for (int i = 0; i < dbgVendidos->quantidade(); ++i)
        if (dbgVendidos->modelo()->registro(i).value(QStringLiteral("numped")).toLongLong() == numped) {
            dbgVendidos->selectRow(i);
            break;
        }
}

void TfrmDevolucaoMercGarantia::ExcluirItemClick()
{
    const QSqlRecord r = dbgItens->registroAtual();
    if (r.isEmpty() || !btnSalvar->isEnabled())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja excluir esse registro?"), QStringLiteral("Atenção")))
        return;
    Trocas::ExcluiItem(r.value(QStringLiteral("CodItemTr")).toLongLong());
    // The deleted quantity goes back to the balance of its sold line, so that list is refreshed
    // along with the items.
    atualizaVendidos();
    atualizaItens();
}

// Writes nothing itself, as the items were recorded one by one. m_codTroca is kept, so Imprimir
// can print the same return again after the editing is closed.
void TfrmDevolucaoMercGarantia::btnSalvarClick()
{
    if (!btnSalvar->isEnabled())
        return;
    edtCodCli->setEnabled(false);
    edtCod->setEnabled(false);
    escondeQuantidade();
    botoesAbertos(false);
    btnImprimirClick();
}

void TfrmDevolucaoMercGarantia::btnCancelarClick()
{
    if (!btnCancelar->isEnabled())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja cancelar a operação?"), QStringLiteral("Atenção")))
        return;
    // Trocas needs the number, so it is cleared only afterwards. Once it is zero, btnImprimirClick
    // and dbgVendidosEscolhe do nothing.
    Trocas::Cancela(m_codTroca);
    m_codTroca = 0;
    edtCodCli->setEnabled(false);
    edtCod->setEnabled(false);
    escondeQuantidade();
    botoesAbertos(false);
    dbgVendidos->limpa();
    dbgItens->limpa();
    lblTotal->clear();
}

// The customer's code and name are taken from the screen, while the items are read from the
// database by the return's number.
void TfrmDevolucaoMercGarantia::btnImprimirClick()
{
    escondeQuantidade();
    if (m_codTroca == 0)
        return;
    ImprimeRelacaoTroca(m_codTroca, edtCodCli->text().toLongLong(), lblCliente->text());
}

void TfrmDevolucaoMercGarantia::btnPesquisarClick()
{
    auto *rel = new TfrmRelDevGrarantia(this);
    rel->exec();
}

bool TfrmDevolucaoMercGarantia::FormKeyDown(QKeyEvent *event)
{
    // Escape with the quantity panel open closes just the panel; returning true here keeps the key
    // from the base class. In any other case the base decides.
    if (event->key() == Qt::Key_Escape && pnlQuantidade->isVisible()) {
        escondeQuantidade();
        return true;
    }
    return TfrmModelo::FormKeyDown(event);
}
