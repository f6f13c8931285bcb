/*
 * Runs two screens on the current load, whose code, name and seller code are shared through
 * Session. The first records the products put on the vehicle: a product code is checked against
 * cadprod, the typed numbers are validated, the item is written, and Atualiza rereads the grid and
 * totals. The second computes the return list once, when it is built, and prints that same list.
 * The Sair button of either screen resets the load and seller codes, so anything that needs them
 * has to run before it.
 */
#include "tfrmlancprodcarregamento.h"

#include "shell/campos.h"

#include "production/carga.h"
#include "production/estrutura.h"
#include "production/impressoescarga.h"
#include "production/tfrmprocprod2.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/session.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlField>
#include <QVBoxLayout>

namespace {

// The load and its seller on top of both screens.
void cabecalhoCarregamento(QHBoxLayout *top, QLabel *&carga, QLabel *&vendedor)
{
    // The labels are created without a parent and handed back through the reference arguments. The
    // layout already belongs to Panel1, so addWidget gives them their owner.
    carga = Rotulo(nullptr, "lblCarregamento");
    vendedor = Rotulo(nullptr, "lblVendedor");
    top->addWidget(new QLabel(QStringLiteral("Carregamento:")));
    top->addWidget(carga);
    top->addWidget(new QLabel(QStringLiteral("Vendedor(a):")));
    top->addWidget(vendedor);
    carga->setText(Session::NomeCarregamento);
    // An empty seller code converts to 0, so the query then looks for employee 0.
    vendedor->setText(Db::scalar(QStringLiteral("SELECT nome FROM cadfunc WHERE codfunc = ?"),
                                 {Session::CodVendedorCarregamento.toInt()})
                          .toString());
}

void limpaCarregamento()
{
    // A load code of 0 is what Atualiza takes as no current load.
    Session::CodCarregamento = QStringLiteral("0");
    Session::CodVendedorCarregamento = QStringLiteral("0");
}

// Amounts stay in whole centavos until this point and become a fraction just for display: 123456
// is formatted as 1234.56.
QString dinheiroNaLista(qint64 centavos) { return ModeloLista::formata(centavos / 100.0, QStringLiteral("##,##0.00")); }

} // namespace

TfrmLancProdCarregamento::TfrmLancProdCarregamento(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmLancProdCarregamento"));
    setWindowTitle(QStringLiteral("Lançamento de Produto por Carrregamento"));
    auto *top = new QHBoxLayout(Panel1);
    cabecalhoCarregamento(top, lblCarregamento, lblVendedor);
    top->addStretch(1);
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    top->addWidget(btnImprimir);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    top->addWidget(btnSair);

    auto *corpo = new QVBoxLayout(Panel2);
    auto *ent = new QHBoxLayout;
    ent->addWidget(new QLabel(QStringLiteral("Cód. Produto:")));
    edtCodProd = new QLineEdit;
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    DeclaraCampoNumero(edtCodProd, RegraNumero::codigoDe(9), QStringLiteral("Cód. Produto:"));
    ent->addWidget(edtCodProd);
    lblDescricao = Rotulo(nullptr, "lblDescricao");
    ent->addWidget(lblDescricao, 1);
    ent->addWidget(new QLabel(QStringLiteral("Qtde:")));
    edtQtde = new QLineEdit(QStringLiteral("0,0"));
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    DeclaraCampoNumero(edtQtde, RegraNumero::quantidade(), QStringLiteral("Qtde:"));
    ent->addWidget(edtQtde);
    ent->addWidget(new QLabel(QStringLiteral("Valor:")));
    edtValor = new QLineEdit(QStringLiteral("0,00"));
    edtValor->setObjectName(QStringLiteral("edtValor"));
    DeclaraCampoNumero(edtValor, RegraNumero::dinheiro(), QStringLiteral("Valor:"));
    ent->addWidget(edtValor);
    btnInserir = CriaBotao(Panel2, "btnInserir", QStringLiteral("Inserir"));
    // Disabled until edtCodProdExit finds the product in cadprod.
    btnInserir->setEnabled(false);
    ent->addWidget(btnInserir);
    corpo->addLayout(ent);
    grdItens = new GradeLista;
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setToolTip(QStringLiteral("Clique com o botão direito do mouse e selecione a opção desejada"));
    // CodItem is read by the query but has no column here. ExcluirItem and alteraLinha still take
    // it from the current record to identify the line.
    grdItens->setColunas({{QStringLiteral("CodProd"), QStringLiteral("Código")},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                          {QStringLiteral("Qtde"), QStringLiteral("Qtde"), QStringLiteral("##,##0.000")},
                          {QStringLiteral("Preco"), QStringLiteral("Preço"), QStringLiteral("##,##0.00")},
                          {QStringLiteral("subtotal"), QStringLiteral("Subtotal"), QStringLiteral("##,##0.00")},
                          {QStringLiteral("Data"), QStringLiteral("Data")},
                          {QStringLiteral("Hora"), QStringLiteral("Hora")},
                          {QStringLiteral("CodUsuario"), QStringLiteral("Cód.Usuário")},
                          {QStringLiteral("Usuario"), QStringLiteral("Usuário")}});
    grdItens->setContextMenuPolicy(Qt::CustomContextMenu);
    corpo->addWidget(grdItens, 1);
    auto *rod = new QHBoxLayout;
    rod->addWidget(new QLabel(QStringLiteral("Quantidade:")));
    lblQuantidade = Rotulo(nullptr, "lblQuantidade");
    rod->addWidget(lblQuantidade);
    rod->addWidget(new QLabel(QStringLiteral("Total:")));
    lblTotal = Rotulo(nullptr, "lblTotal");
    rod->addWidget(lblTotal);
    rod->addStretch(1);
    corpo->addLayout(rod);

    connect(btnSair, &QPushButton::clicked, this, &TfrmLancProdCarregamento::btnSairClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmLancProdCarregamento::Imprimir);
    connect(btnInserir, &QPushButton::clicked, this, &TfrmLancProdCarregamento::btnInserirClick);
    AoSairDoCampo(edtCodProd, [this](QWidget *) { edtCodProdExit(); });
    // An emptied quantity becomes 1, while the field starts at 0,0, which btnInserirClick refuses.
    // The user therefore has to enter a quantity or clear the field.
    AoSairDoCampo(edtQtde, [this](QWidget *) {
        if (edtQtde->text().trimmed().isEmpty())
            edtQtde->setText(QStringLiteral("1"));
    });
    // An emptied price goes back to the list price of the last product found, or to 0 if none was
    // found yet.
    AoSairDoCampo(edtValor, [this](QWidget *) {
        if (edtValor->text().trimmed().isEmpty())
            edtValor->setText(FormatarValor(m_punit));
    });
    connect(grdItens, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The menu can live on the stack because exec returns only after the choice is made or the
        // menu is dismissed.
        QMenu m;
        m.addAction(QStringLiteral("Excluir Item"), this, [this] { ExcluirItem(); });
        m.addAction(QStringLiteral("Alterar quantidade"), this, [this] {
            bool ok = false;
            const QString t = QInputDialog::getText(this, QStringLiteral("Alterar quantidade"),
                                                    QStringLiteral("Digite a nova quantidade para este item"),
                                                    QLineEdit::Normal, QString(), &ok);
            // The ok flag tells a cancelled dialog from an empty answer: cancelling changes
            // nothing, while empty text still goes on to alteraLinha to be judged there.
            if (ok)
                AlteraQuantidade(t);
        });
        m.addAction(QStringLiteral("Alterar Preço Unitário"), this, [this] {
            bool ok = false;
            const QString t = QInputDialog::getText(this, QStringLiteral("Alterar preço unitário"),
                                                    QStringLiteral("Digite o Preço deste produto"), QLineEdit::Normal,
                                                    QString(), &ok);
            if (ok)
                AlteraPreco(t);
        });
        m.exec(grdItens->viewport()->mapToGlobal(p));
    });
    Atualiza();
}

// Rereads the grid and works out both totals from it. Every change to the load's items ends here,
// so the screen shows what is stored.
void TfrmLancProdCarregamento::Atualiza()
{
    const int lote = Session::CodCarregamento.toInt();
    // Without a current load the grid is emptied and no query runs; the totals below then come out
    // as zero.
    if (lote == 0) {
        grdItens->limpa();
    } else {
        grdItens->carrega(QStringLiteral("SELECT li.CodItem, li.CodProd, c.descricao, li.Qtde, li.Preco,"
                                         " li.Preco * li.Qtde AS subtotal, li.Data, li.Hora, li.CodUsuario, li.Usuario"
                                         " FROM loteitens AS li JOIN cadprod AS c ON c.codprod = li.CodProd"
                                         " WHERE li.CodLote = ? ORDER BY c.descricao, li.CodProd"),
                          {lote});
    }
    // The total is summed from the lines shown, in centavos.
    qint64 total = 0;
    // The price is turned into centavos first and each line is rounded to a whole centavo before
    // it is added. With a quantity of 1.5 at 3.33, 333 * 1.5 is 499.5, which rounds to 500 and
    // adds 5.00 to the total. The subtotal computed by the query is not used here.
    for (const QSqlRecord &r : grdItens->modelo()->registros())
        total += std::llround(r.value(QStringLiteral("Qtde")).toDouble()
                              * double(CentavosDe(r.value(QStringLiteral("Preco")).toDouble())));
    // Pads to two digits: 7 items show as 07, while 123 stays as it is.
    lblQuantidade->setText(QStringLiteral("%1").arg(grdItens->quantidade(), 2, 10, QLatin1Char('0')));
    lblTotal->setText(dinheiroNaLista(total));
}

// Looks the code up and sets the button, the description and the price from the result. A code
// that is not found leads to ProcuraProduto, whose callback enters this method again with the
// chosen code.
void TfrmLancProdCarregamento::edtCodProdExit()
{
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    // Text that is not an integer skips the query and is treated like an unknown product.
    bool ok = false;
    const int cod = edtCodProd->text().trimmed().toInt(&ok);
    const auto r = ok ? Db::first(QStringLiteral("SELECT descricao, IFNULL(punit, 0) FROM cadprod WHERE codprod = ?"), {cod})
                      : std::nullopt;
    // Set before the search opens, so closing the search without a choice leaves the button
    // disabled and the description empty.
    btnInserir->setEnabled(r.has_value());
    lblDescricao->setText(r ? r->value(0).toString() : QString());
    if (r) {
        // A product without a price gives 0, which btnInserirClick refuses until a price is typed.
        // The price field is overwritten each time a valid code is checked, so a price typed
        // earlier is replaced.
        m_punit = r->value(1).toDouble();
        edtValor->setText(FormatarValor(m_punit));
    } else {
        ProcuraProduto();
    }
}

void TfrmLancProdCarregamento::ProcuraProduto()
{
    TfrmProcProd2 procura(this);
    // The choice is written to the field and checked like a typed code, so the description, price
    // and button are set in one place. The callback has to be in place before exec, which blocks
    // until the search closes.
    procura.setCallback([this](const QVariant &codprod) {
        edtCodProd->setText(codprod.toString());
        edtCodProdExit();
    });
    procura.exec();
}

void TfrmLancProdCarregamento::Imprimir()
{
    // The rows and totals as the grid shows them.
    QList<ItemDoLote> itens;
    // Built from the records in the grid without a new query, so the paper matches the screen even
    // if the table has changed since the last Atualiza.
    for (const QSqlRecord &r : grdItens->modelo()->registros())
        itens << ItemDoLote{r.value(QStringLiteral("CodProd")).toLongLong(), r.value(QStringLiteral("descricao")).toString(),
                            r.value(QStringLiteral("Qtde")).toDouble(), CentavosDe(r.value(QStringLiteral("Preco")).toDouble())};
    TextPrinter rd;
    ImprimeItensCarregados(rd, Session::CodCarregamento.toInt(), Session::NomeCarregamento, itens,
                           LeResponsavel(Session::CodVendedorCarregamento.toInt()));
}

// Validates the price, then the quantity, and writes only when both are accepted. The first
// problem found is shown and ends the method, so the user gets one message at a time.
void TfrmLancProdCarregamento::btnInserirClick()
{
    // Returns nothing, which lets each check below warn and leave in a single return statement.
    const auto aviso = [](const QString &t) { Dialogs::warning(t, QStringLiteral("Atenção")); };
    if (edtValor->text().trimmed().isEmpty())
        return aviso(QStringLiteral("Não está informado o valor unitário."));
    const LeituraNumero lidoValor = LeDinheiro(edtValor->text(), QStringLiteral("Valor"));
    if (!lidoValor.ok)
        return aviso(lidoValor.mensagem);
    const double valor = lidoValor.valor;
    // Written as a negation so that a NaN is refused too, along with zero and negative values.
    if (!(valor > 0))
        return aviso(QStringLiteral("Não está informado um valor maior que zero."));
    if (edtQtde->text().trimmed().isEmpty())
        return aviso(QStringLiteral("Não está informada a quantidade para este produto."));
    const LeituraNumero lidoQtde = LeQuantidade(edtQtde->text(), QStringLiteral("Qtde"));
    if (!lidoQtde.ok)
        return aviso(lidoQtde.mensagem);
    const double qtde = lidoQtde.valor;
    if (!(qtde > 0))
        return aviso(QStringLiteral("Não está informada uma quantidade maior que zero."));
    // No check is needed on the conversion when the button is used, because it is enabled only
    // after the code was found.
    const int cod = edtCodProd->text().trimmed().toInt();
    try {
        InsereItemCarregado(Session::CodCarregamento.toInt(), cod, qtde, valor);
    } catch (const RecusaProducao &e) {
        aviso(e.mensagem());
        // The refusal is recognised by its text, so the thrown message and kItemJaCarregado must
        // stay identical. The line that already holds the product is then selected, ready for its
        // quantity or price to be changed from the menu.
        if (e.mensagem() == kItemJaCarregado)
            for (int i = 0; i < grdItens->quantidade(); ++i)
                if (grdItens->modelo()->registro(i).value(QStringLiteral("CodProd")).toInt() == cod)
                    grdItens->selectRow(i);
        return;
    }
    // Only the grid and totals are refreshed; the code, quantity and price stay in their fields
    // for the next insertion.
    Atualiza();
}

void TfrmLancProdCarregamento::ExcluirItem()
{
    const QSqlRecord r = grdItens->registroAtual();
    // With no current line the method ends before the question is asked.
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja excluir este item?"), QStringLiteral("Atenção")))
        return;
    // Deletes by the line's own key, not by product code.
    ExcluiItemCarregado(r.value(QStringLiteral("CodItem")).toLongLong());
    Atualiza();
}

// Common path for the two edits of a line: read the typed text, store it through grava, reload the
// grid and return to the same row. The text in oQue does two jobs, choosing the number reader and
// completing the warning.
void TfrmLancProdCarregamento::alteraLinha(const QString &digitado, const QString &oQue,
                                           const std::function<bool(qint64, double)> &grava)
{
    const QSqlRecord r = grdItens->registroAtual();
    if (r.isEmpty())
        return;
    // A price at the centavo, a quantity at three decimals.
    const LeituraNumero lido = oQue == QLatin1String("um valor") ? LeDinheiro(digitado, QStringLiteral("Valor"))
                                                                 : LeQuantidade(digitado, QStringLiteral("Qtde"));
    // An empty reading counts as ok but is still refused, with a message built here: two blanks
    // typed as a quantity give "'  ' não é um número válido.". The two-argument arg fills both
    // places in one pass, so a %2 typed by the user is not replaced in turn.
    if (!lido.ok || lido.vazio) {
        Dialogs::warning(lido.ok ? QStringLiteral("'%1' não é %2 válido.").arg(digitado, oQue) : lido.mensagem,
                         QStringLiteral("Atenção"));
        return;
    }
    const double valor = lido.valor;
    // The row is remembered before the reload, which refills the grid. Lines are sorted by
    // description and product code, neither of which this edit changes, so the number still points
    // to the same place.
    const int linha = grdItens->linhaAtual();
    try {
        grava(r.value(QStringLiteral("CodItem")).toLongLong(), valor);
    } catch (const RecusaProducao &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
    }
    // Reached after a refusal as well, so the grid goes back to showing the stored value.
    Atualiza();
    grdItens->selectRow(linha);
}

void TfrmLancProdCarregamento::AlteraQuantidade(const QString &digitado)
{
    alteraLinha(digitado, QStringLiteral("um número"), AlteraQtdeCarregada);
}

void TfrmLancProdCarregamento::AlteraPreco(const QString &digitado)
{
    // This text must match the literal compared in alteraLinha; with other wording the price would
    // be read as a quantity.
    alteraLinha(digitado, QStringLiteral("um valor"), AlteraPrecoCarregado);
}

void TfrmLancProdCarregamento::btnSairClick()
{
    // The codes are cleared before the dialog closes, so code that resumes after it already sees
    // no current load.
    limpaCarregamento();
    close();
}

// The list is read a single time, here. Later changes to the load appear only when the screen is
// built again.
TfrmRelDevolucao::TfrmRelDevolucao(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelDevolucao"));
    setWindowTitle(QStringLiteral("Relação de Devolução"));
    auto *top = new QHBoxLayout(Panel1);
    cabecalhoCarregamento(top, lblCarregamento, lblVendedor);
    top->addStretch(1);
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    top->addWidget(btnImprimir);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    top->addWidget(btnSair);
    auto *corpo = new QVBoxLayout(Panel2);
    grdItens = new GradeLista;
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // These names must match the fields added to each record further down, which is how a value
    // finds its column.
    grdItens->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                          {QStringLiteral("vendido"), QStringLiteral("Qt. Vendido"), QStringLiteral("##,##0.000")},
                          {QStringLiteral("carregado"), QStringLiteral("Qt. Carregamento"), QStringLiteral("##,##0.000")},
                          {QStringLiteral("devolucao"), QStringLiteral("Qt. Devolução"), QStringLiteral("##,##0.000")},
                          {QStringLiteral("preco"), QStringLiteral("Preço"), QStringLiteral("##,##0.00")},
                          {QStringLiteral("valor"), QStringLiteral("Vl. Devolução"), QStringLiteral("##,##0.00")}});
    corpo->addWidget(grdItens, 1);
    auto *rod = new QHBoxLayout;
    rod->addWidget(new QLabel(QStringLiteral("Quantidade:")));
    lblQuantidade = Rotulo(nullptr, "lblQuantidade");
    rod->addWidget(lblQuantidade);
    rod->addWidget(new QLabel(QStringLiteral("Volumes:")));
    lblVolumes = Rotulo(nullptr, "lblVolumes");
    rod->addWidget(lblVolumes);
    rod->addWidget(new QLabel(QStringLiteral("Total:")));
    lblTotal = Rotulo(nullptr, "lblTotal");
    rod->addWidget(lblTotal);
    rod->addStretch(1);
    corpo->addLayout(rod);
    connect(btnSair, &QPushButton::clicked, this, &TfrmRelDevolucao::btnSairClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmRelDevolucao::Imprimir);

    QList<QSqlRecord> linhas;
    double volumes = 0;
    qint64 total = 0;
    m_linhas = Devolucao(Session::CodCarregamento.toInt());
    for (const LinhaDevolucao &l : m_linhas) {
        QSqlRecord r;
        // The rows come from a calculation and not from a query, so each record is put together by
        // hand for the grid's model. Every field takes its type from the value it holds.
        const auto campo = [&r](const char *nome, const QVariant &v) {
            QSqlField f(QLatin1String(nome), v.metaType());
            f.setValue(v);
            r.append(f);
        };
        campo("codprod", l.codprod);
        campo("descricao", l.descricao);
        campo("vendido", l.vendido);
        campo("carregado", l.carregado);
        campo("devolucao", l.devolucao);
        campo("preco", l.precoCentavos / 100.0);
        campo("valor", l.valorCentavos / 100.0);
        linhas << r;
        // Fractions are kept in the sum and rounded once for the label: returns of 1.5 and 2.25
        // add up to 3.75 and show as 04.
        volumes += l.devolucao;
        // The total is added in whole centavos, so no fractions build up from line to line.
        total = SomaCentavosChecada(total, l.valorCentavos);
    }
    grdItens->modelo()->setRegistros(linhas);
    lblQuantidade->setText(QStringLiteral("%1").arg(linhas.size(), 2, 10, QLatin1Char('0')));
    lblVolumes->setText(QStringLiteral("%1").arg(std::llround(volumes), 2, 10, QLatin1Char('0')));
    lblTotal->setText(dinheiroNaLista(total));
}

void TfrmRelDevolucao::Imprimir()
{
    TextPrinter rd;
    // Prints the lines kept from the constructor, so paper and grid agree. The load's code and
    // name come from Session at this moment, before btnSairClick resets the code.
    ImprimeDevolucao(rd, Session::CodCarregamento.toInt(), Session::NomeCarregamento, m_linhas);
}

void TfrmRelDevolucao::btnSairClick()
{
    limpaCarregamento();
    close();
}
