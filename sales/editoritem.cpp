#include "editoritem.h"

#include "tfrmpedidoqx.h"

#include "masterdata/produtoregras.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/caixanumero.h"
#include "platform/larguracaixa.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/fieldbinding.h"
#include "shell/tfrmmodelo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>

#include <cmath>

namespace {

const QString &kDinheiro = TfrmPedidoQX::kDinheiro;
const QString &kTres = TfrmPedidoQX::kTres;

} // namespace

void EditorItem::monta(QWidget *parent)
{
    caixa = new QGroupBox(parent);
    auto *ge = new QGridLayout(caixa);
    edtCodProd = TfrmPedidoQX::campo(caixa, "edtCodProd");
    edtCodProd->setMaxLength(6);
    ForcaMaiusculas(edtCodProd);
    // A product's reference ("BR0005"), text even when it shows "0"; its 6
    // capitals whole.
    DeclaraCampoTexto(edtCodProd);
    DimensionaCaixaTexto(edtCodProd);
    // A reference typed over a product picked from the list names the
    // product again.
    QObject::connect(edtCodProd, &QLineEdit::textEdited, edtCodProd, [this] { m_escolhido = 0; });
    dbtNomeProd = new QLabel(caixa);
    dbtNomeProd->setObjectName(QStringLiteral("dbtNomeProd"));
    edtQt = TfrmPedidoQX::campo(caixa, "edtQt");
    edtUn = TfrmPedidoQX::campo(caixa, "edtUn", 40);
    edtUn->setReadOnly(true);
    // The product's unit, shown whole (its column keeps 5 characters).
    edtUn->setMaxLength(5);
    DimensionaCaixaTexto(edtUn);
    edtIndiceGr = TfrmPedidoQX::campo(caixa, "edtIndiceGr");
    edtUnit = TfrmPedidoQX::campo(caixa, "edtUnit");
    edtDesc = TfrmPedidoQX::campo(caixa, "edtDesc");
    edtLiquido = TfrmPedidoQX::campo(caixa, "edtLiquido");
    edtTotal = TfrmPedidoQX::campo(caixa, "edtTotal");
    declaraQuantidade();
    InstalaFiltroQuantidade(edtQt);
    // The grams of gold of a piece print in the order documents' "IND./GR"
    // cell, whose 7.4 columns hold no more than 999.999,999 even at 20 cpi:
    // a larger index (no piece weighs a tonne of gold) is refused here,
    // naming the field, rather than printed over the cell's rule.
    DeclaraCampoNumero(edtIndiceGr, RegraNumero::medida(3).ate(kMaiorIndiceGr), QStringLiteral("Indice/Gr"));
    // The line's price and total print in their cells of the order
    // documents: the boxes take no more than those hold.
    DeclaraCampoNumero(edtUnit, RegraNumero::valor(3).ate(PrecoItem::kMaiorUnitario), QStringLiteral("Unit."));
    DeclaraCampoNumero(edtLiquido, RegraNumero::valor(3).ate(PrecoItem::kMaiorUnitario), QStringLiteral("Unit. Liq."));
    DeclaraCampoNumero(edtTotal, RegraNumero::dinheiro().ate(PrecoItem::kMaiorTotal), QStringLiteral("Total"));
    for (QLineEdit *e : {edtIndiceGr, edtDesc})
        InstalaFiltroDecimal(e, 3);
    // A share of the price, 0 to 100: what the program writes there (a
    // payment form's "10,000", a customer's or a line's discount at no more
    // decimals) reads back as written, and a typed one past 100 is refused
    // naming the box.
    DeclaraCampoNumero(edtDesc, RegraNumero::percentual(3), QStringLiteral("Desconto %"));
    sbInserir = CriaBotao(caixa, "sbInserir", QStringLiteral("Inserir"));
    sbAlterar = CriaBotao(caixa, "sbAlterar", QStringLiteral("Alterar"));
    sbAlterar->hide();
    const QStringList titulos{QStringLiteral("Cod. Prod."), QStringLiteral("Quantidade"), QStringLiteral("UN."),
                              QStringLiteral("Indice/Gr"),  QStringLiteral("Unit."),      QStringLiteral("Desconto %"),
                              QStringLiteral("Unit. Liq."), QStringLiteral("Total")};
    const QList<QLineEdit *> campos{edtCodProd, edtQt, edtUn, edtIndiceGr, edtUnit, edtDesc, edtLiquido, edtTotal};
    for (int i = 0; i < campos.size(); ++i) {
        ge->addWidget(new QLabel(titulos.at(i), caixa), 0, i);
        ge->addWidget(campos.at(i), 1, i);
    }
    // "Inserir" and "Alterar" (which take turns) under "Total", beside the
    // product's name: the line of boxes keeps to a laptop's width at 12 pt.
    const int ultima = int(campos.size()) - 1;
    ge->addWidget(sbInserir, 2, ultima);
    ge->addWidget(sbAlterar, 2, ultima);
    ge->addWidget(dbtNomeProd, 2, 0, 1, ultima);
}

double EditorItem::valor(const QLineEdit *e, bool *ok)
{
    if (!CampoNumeroDeclarado(e))
        return ParseValor(e->text(), ok);
    // The box's own rule: its decimals and what it refuses.
    const LeituraNumero l = LeCampo(e);
    if (ok)
        *ok = l.ok && !l.vazio;
    return l.valor;
}

QString EditorItem::referencia() const
{
    return edtCodProd->text().trimmed();
}

void EditorItem::escolhe(qint64 codprod)
{
    m_escolhido = codprod;
}

bool EditorItem::leProduto()
{
    const auto r = m_escolhido > 0
                       ? Db::first(QStringLiteral("SELECT * FROM cadprod WHERE codprod = ?"), {m_escolhido})
                       : Db::first(QStringLiteral("SELECT * FROM cadprod WHERE Referencia = ?"), {referencia()});
    achado = r.has_value();
    produto = r.value_or(QSqlRecord());
    declaraQuantidade();
    return achado;
}

void EditorItem::esqueceProduto()
{
    achado = false;
    produto = {};
    m_escolhido = 0;
    declaraQuantidade();
}

// The quantity box reads with the product's rule: a product sold by the unit
// takes no fraction, so there "1.234" is a thousand two hundred and thirty
// four, as it is in a money box; any other product's box keeps three
// decimals and reads a single point as its decimal comma.
void EditorItem::declaraQuantidade()
{
    const bool porUnidade = VendidoPorUnidade(produto.value(QStringLiteral("TipoFracionamento")).toString());
    DeclaraCampoNumero(edtQt, RegraNumero::quantidade(porUnidade).ate(PrecoItem::kMaiorQuantidade),
                       QStringLiteral("Quantidade"));
}

void EditorItem::mostraProduto(bool bruto)
{
    edtUn->setText(produto.value(QStringLiteral("und")).toString());
    const QString descricao = produto.value(QStringLiteral("descricao")).toString();
    dbtNomeProd->setText(achado && bruto ? QStringLiteral("BRUTO - ") + descricao : descricao);
}

PrecoItem::Produto EditorItem::produtoPreco() const
{
    PrecoItem::Produto p;
    p.Referencia = produto.value(QStringLiteral("Referencia")).toString();
    p.cormiudeza = produto.value(QStringLiteral("cormiudeza")).toString().trimmed();
    p.vendaemouro = produto.value(QStringLiteral("vendaemouro")).toString().trimmed();
    p.TipoFracionamento = produto.value(QStringLiteral("TipoFracionamento")).toString().trimmed();
    p.indouro = produto.value(QStringLiteral("indouro")).toDouble();
    p.punit = produto.value(QStringLiteral("punit")).toDouble();
    p.PRBRUTO = produto.value(QStringLiteral("PRBRUTO")).toDouble();
    return p;
}

PrecoItem::Linha EditorItem::linha() const
{
    PrecoItem::Linha l;
    l.qt = valor(edtQt);
    l.gramas = valor(edtIndiceGr);
    l.unit = valor(edtUnit);
    l.desconto = valor(edtDesc);
    l.liquido = valor(edtLiquido);
    l.total = valor(edtTotal);
    return l;
}

void EditorItem::mostra(const PrecoItem::Linha &l, bool comQuantidade)
{
    if (comQuantidade)
        edtQt->setText(FormatFloat(QStringLiteral("#####0.000"), l.qt));
    edtIndiceGr->setText(FormatFloat(kTres, l.gramas));
    edtUnit->setText(FormatFloat(kTres, l.unit));
    // The default number text: a decimal comma, so "2,5" reads back as typed.
    edtDesc->setText(FormatFloat(QString(), l.desconto));
    edtLiquido->setText(FormatFloat(kTres, l.liquido));
    edtTotal->setText(FormatFloat(kDinheiro, l.total));
    if (l.editGramas != PrecoItem::Gramas::Mantem)
        edtIndiceGr->setEnabled(l.editGramas == PrecoItem::Gramas::Habilita && edtQt->isEnabled());
}

void EditorItem::propoe(const PrecoItem::Pedido &pedido)
{
    mostra(PrecoItem::PropoeProduto(produtoPreco(), pedido, valor(edtQt)), false);
    if (!(valor(edtQt) > 0))
        edtQt->setText(QStringLiteral("1"));
}

void EditorItem::saiQuantidade(const PrecoItem::Pedido &pedido)
{
    mostra(PrecoItem::SaiQuantidade(produtoPreco(), pedido, linha()), true);
}

void EditorItem::calculaTotal()
{
    PrecoItem::Linha l = linha();
    PrecoItem::CalculaTotal(produtoPreco(), l);
    edtLiquido->setText(FormatFloat(kTres, l.liquido));
    edtTotal->setText(FormatFloat(kDinheiro, l.total));
}

void EditorItem::aplicaForma(int forma)
{
    if (forma < 0)
        return;
    edtDesc->setText(FormatFloat(QStringLiteral("0.000"), PrecoItem::DescontoDaForma(forma)));
    if (achado)
        calculaTotal();
}

void EditorItem::saiDesconto()
{
    if (edtDesc->text().trimmed().isEmpty())
        edtDesc->setText(QStringLiteral("0"));
    if (achado)
        calculaTotal();
}

void EditorItem::iniciaAlteracao(double qt, double gramas, double unit, double desconto, double total)
{
    edtQt->setText(FormatFloat(kTres, std::abs(qt)));
    edtIndiceGr->setText(FormatFloat(kTres, gramas));
    edtUnit->setText(FormatFloat(kTres, std::abs(unit)));
    edtDesc->setText(FormatFloat(kDinheiro, desconto));
    edtTotal->setText(FormatFloat(kDinheiro, std::abs(total)));
    edtCodProd->setEnabled(false);
    edtQt->setEnabled(true);
    edtDesc->setEnabled(true);
    sbInserir->hide();
    sbAlterar->show();
    sbAlterar->setEnabled(true);
    edtQt->setFocus();
}

void EditorItem::encerraAlteracao()
{
    sbAlterar->hide();
    sbInserir->show();
    edtCodProd->setEnabled(true);
    limpa();
}

PrecoItem::Pedido EditorItem::pedido(double indice, bool bruto, const QSqlRecord &cliente, int forma)
{
    PrecoItem::Pedido p;
    p.indice = indice;
    p.vendaBruta = bruto;
    // At the line's "Desconto %" decimals: the box shows the customer's
    // discount and reads it back by its rule, which a value stored with more
    // decimals by an older register would fail.
    p.descontoMiudeza = Arredonda(cliente.value(QStringLiteral("descontomiudeza")).toDouble(), 3);
    p.descontoCorrente = Arredonda(cliente.value(QStringLiteral("descontocorrente")).toDouble(), 3);
    p.descontoForma = PrecoItem::DescontoDaForma(forma);
    return p;
}

void EditorItem::habilita(bool on)
{
    for (QLineEdit *e : {edtCodProd, edtQt, edtDesc, edtIndiceGr})
        e->setEnabled(on);
    for (QLineEdit *e : {edtUnit, edtLiquido, edtTotal})
        e->setEnabled(false);
}

void EditorItem::limpa()
{
    edtCodProd->setText(QStringLiteral("0"));
    for (QLineEdit *e : {edtQt, edtIndiceGr, edtUnit, edtLiquido})
        e->setText(QStringLiteral("0,000"));
    edtDesc->setText(QStringLiteral("0,00"));
    edtTotal->setText(QStringLiteral("0,00"));
    edtUn->clear();
    dbtNomeProd->clear();
    esqueceProduto();
}

bool EditorItem::precoDisponivel(const PrecoItem::Pedido &pedido) const
{
    const QString falta = PrecoItem::FaltaPreco(produtoPreco(), pedido, linha());
    if (falta.isEmpty())
        return true;
    Dialogs::warning(falta, QStringLiteral("Atenção"));
    return false;
}

bool EditorItem::le(Valores &v) const
{
    bool ok = false;
    v.qt = valor(edtQt, &ok);
    if (const LeituraNumero l = LeCampo(edtQt); !l.ok) {
        Dialogs::warning(l.mensagem, QStringLiteral("Aviso"));
        return false;
    }
    if (!ok || !(v.qt > 0)) {
        Dialogs::warning(PrecoItem::kMsgQuantidade, QStringLiteral("Aviso"));
        return false;
    }
    if (!QuantidadeAceita(produto.value(QStringLiteral("TipoFracionamento")).toString(), v.qt)) {
        Dialogs::warning(kMsgQuantidadeFracao, QStringLiteral("Aviso"));
        return false;
    }
    // Read in this order: a discount past 100 % (its box's rule) is refused
    // naming the box typed in, before the total it spoiled is read.
    const QList<QPair<QLineEdit *, QString>> campos{{edtUnit, QStringLiteral("Unit.")},
                                                    {edtDesc, QStringLiteral("Desconto %")},
                                                    {edtTotal, QStringLiteral("Total")},
                                                    {edtIndiceGr, QStringLiteral("Indice/Gr")}};
    double *destinos[] = {&v.punit, &v.vldesc, &v.vlliq, &v.indouro};
    for (int i = 0; i < campos.size(); ++i) {
        QLineEdit *e = campos.at(i).first;
        *destinos[i] = e->text().trimmed().isEmpty() ? 0 : valor(e, &ok);
        if (!e->text().trimmed().isEmpty() && !ok) {
            Dialogs::warning(CampoNumeroDeclarado(e)
                                 ? LeCampo(e).mensagem
                                 : QStringLiteral("O valor de \"%1\" não é um número.").arg(campos.at(i).second));
            return false;
        }
    }
    return true;
}

QList<QPair<qint64, QList<QStandardItem *>>> EditorItem::LinhasGrade(qint64 numped, bool bruto, bool liquidoPorGrama)
{
    const auto celula = &TfrmPedidoQX::celula;
    QList<QPair<qint64, QList<QStandardItem *>>> r;
    const QList<QSqlRecord> linhas = Db::rows(
        QStringLiteral("SELECT i.coditem, c.Referencia, c.descricao, c.und, i.qt, i.punit, i.vldesc, i.vlliq, i.indouro,"
                       " IF(c.indouro = '0', i.indouro, c.indouro) AS alternaindouro, c.cormiudeza"
                       " FROM pedidoitens i LEFT JOIN cadprod c ON c.codprod = i.codprod"
                       " WHERE i.numped = ? ORDER BY i.coditem"),
        {numped});
    for (const QSqlRecord &l : linhas) {
        const double qt = l.value(QStringLiteral("qt")).toDouble();
        const double vlliq = l.value(QStringLiteral("vlliq")).toDouble();
        const double gramas = l.value(QStringLiteral("indouro")).toDouble();
        const QString descricao = l.value(QStringLiteral("descricao")).toString();
        const bool miudeza = l.value(QStringLiteral("cormiudeza")).toString().trimmed() == QLatin1String("M");
        double liquidoUnit = qt != 0 ? vlliq / qt : 0;
        // Per gram only for a line that has grams: a piece sold with none
        // (a new shop's products) shows its net per unit, never 0.
        if (liquidoPorGrama && !miudeza && gramas != 0)
            liquidoUnit = vlliq / gramas;
        r.append({l.value(QStringLiteral("coditem")).toLongLong(),
                  {celula(l.value(QStringLiteral("Referencia")).toString(), false),
                   celula(bruto ? QStringLiteral("BRUTO - ") + descricao : descricao, false),
                   celula(l.value(QStringLiteral("und")).toString(), false), celula(FormatFloat(kTres, qt), true),
                   celula(FormatFloat(kTres, bruto ? 0 : l.value(QStringLiteral("alternaindouro")).toDouble()), true),
                   celula(FormatFloat(kTres, l.value(QStringLiteral("punit")).toDouble()), true),
                   celula(FormatFloat(kDinheiro, l.value(QStringLiteral("vldesc")).toDouble()), true),
                   celula(FormatFloat(kTres, liquidoUnit), true), celula(FormatarValor(vlliq), true)}});
    }
    return r;
}
