/*
 * Shows what material a product uses and its cost totals, and on leaving offers those totals to
 * the cost worksheet. releLinhas reads everything into m_material, from which the grid and labels
 * are filled; linhaEscolhida opens the cost dialog for a first-generation line and then reads
 * again; btnSairClick passes totals from the same m_material to the worksheet, so what is applied
 * is what was last read.
 */
#include "tfrmcalcmateriaprima.h"

#include "linhasgrade.h"
#include "tfrmcalculodecustos.h"
#include "tfrmcustodamateriaprima.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TfrmCalcMateriaPrima::TfrmCalcMateriaPrima(TfrmCalculoDeCustos *planilha, int codprod)
    : TfrmModelo(planilha), m_planilha(planilha), m_codprod(codprod)
{
    setObjectName(QStringLiteral("frmCalcMateriaPrima"));
    setWindowTitle(QStringLiteral("Calcular Matéria-Prima"));
    resize(900, 520);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    lblProduto = new QLabel(Panel1);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnSair);
    top->addWidget(new QLabel(QStringLiteral("Produto:"), Panel1));
    top->addWidget(lblProduto, 1);
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("codigo"), QStringLiteral("Código")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("##,##0.0000")},
                         {QStringLiteral("unidade"), QStringLiteral("Unidade")},
                         {QStringLiteral("pcusto"), QStringLiteral("Pr. Custo"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("vlcusto"), QStringLiteral("Vl. Custo"), QStringLiteral("##,##0.0000")},
                         {QStringLiteral("vlcustoreal"), QStringLiteral("Vl. Aquisição"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("vlcustorealTOT"), QStringLiteral("Vl. Tot. Aquisição"),
                          QStringLiteral("##,##0.00")}});
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { linhaEscolhida(); });
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 1);
    auto *totais = new QFormLayout;
    auto total = [&](const char *nome, const QString &rotulo) {
        auto *l = new QLabel(Panel2);
        l->setObjectName(QLatin1String(nome));
        totais->addRow(rotulo, l);
        return l;
    };
    lblTotalItens = total("lblTotalItens", QStringLiteral("Total de Itens:"));
    lblTotalCusto = total("lblTotalCusto", QStringLiteral("Total do Custo do Produto:"));
    lblValorAquisicao = total("lblValorAquisicao", QStringLiteral("Valor de aquisição dos Itens:"));
    lblValorConcorrente = total("lblValorConcorrente", QStringLiteral("Valor do Preço do Concorrente:"));
    corpo->addLayout(totais);

    lblProduto->setText(
        Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE codprod = ?"), {codprod}).toString());
    releLinhas();
}

// Runs once from the constructor and again after each raw material dialog, replacing rows and
// totals together.
void TfrmCalcMateriaPrima::releLinhas()
{
    m_material = LeMaterialDoProduto(GeracaoEmUso(), m_codprod);
    QList<QVariantList> linhas;
    // The values go in the same order as the field names passed to RegistrosDaGrade below, so a
    // new column has to be added at the same position in both. as_const keeps the loop from
    // detaching the shared list.
    for (const LinhaMaterial &l : std::as_const(m_material.linhas))
        linhas << QVariantList{l.codigo, l.descricao, l.qt, l.unidade, l.pcusto, l.vlcusto, l.vlcustoreal,
                               l.vlcustorealTOT};
    DBGrid1->modelo()->setRegistros(RegistrosDaGrade(
        {QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("qt"), QStringLiteral("unidade"),
         QStringLiteral("pcusto"), QStringLiteral("vlcusto"), QStringLiteral("vlcustoreal"),
         QStringLiteral("vlcustorealTOT")},
        linhas));
    // Selects the first row so that there is a current line from the start; with no rows, index(0,
    // 0) would be invalid.
    if (!linhas.isEmpty())
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    lblTotalItens->setText(QString::number(m_material.linhas.size()));
    // The totals come ready from LeMaterialDoProduto and are not summed here.
    lblTotalCusto->setText(FormatarValor(m_material.vlcusto));
    lblValorAquisicao->setText(FormatarValor(m_material.vlcustoreal));
    lblValorConcorrente->setText(FormatarValor(m_material.vlConcorrente));
}

void TfrmCalcMateriaPrima::linhaEscolhida()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    // An empty record means there is no line to act on, as when the product has no material.
    if (r.isEmpty())
        return;
    // Uses the generation stored with the lines rather than asking GeracaoEmUso again, so the
    // choice fits the rows on the screen.
    if (m_material.geracao == Geracao::Atual) {
        // Here the lines are products of the register: their cost is kept in
        // their own worksheets, never in the first generation's raw materials.
        Dialogs::information(QStringLiteral("Na montagem nova o custo deste item é mantido na planilha de custo do "
                                            "próprio item."),
                             QStringLiteral("Informação"));
        return;
    }
    TfrmCustoDaMateriaPrima d(this, r.value(QStringLiteral("codigo")).toInt());
    d.exec();
    // Read again whatever the dialog's result, since a changed cost of one material can alter its
    // line and the totals.
    releLinhas();
}

// Answering no closes the dialog without touching the worksheet.
void TfrmCalcMateriaPrima::btnSairClick()
{
    if (Dialogs::question(QStringLiteral("Deseja aplicar esse valor de custo da matéria-prima na planilha de custo?"),
                          QStringLiteral("Atenção"))) {
        // In the first generation the acquisition total is given for both of the first two
        // arguments; in the current one the second is the competitor total. With vlcustoreal 120,
        // vlcusto 100, vlConcorrente 150 and VlCustoContabil 90, the worksheet gets 120, 120, 100
        // and no accounting cost in the first generation, and 120, 150, 100 and 90 in the current
        // one.
        const bool primeira = m_material.geracao == Geracao::Primeira;
        // The first generation works out no accounting cost: the product's stays.
        m_planilha->aplicaMaterial(m_material.vlcustoreal, primeira ? m_material.vlcustoreal : m_material.vlConcorrente,
                                   m_material.vlcusto,
                                   primeira ? std::nullopt : std::optional<double>(m_material.VlCustoContabil));
    }
    accept();
}
