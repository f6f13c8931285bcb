/*
 * Lists suppliers by name, filtered by whether they are active, and prints one labelled block for
 * each supplier listed. The radio buttons hold the filter: rgFiltrosClick reads them, builds the
 * query and refills the grid and the count. Relatorio works from the grid's records, so the print
 * follows the list last loaded and needs no query of its own.
 */
#include "tfrmrelfornecedor.h"

#include "platform/graphicreport.h"
#include "platform/numbers.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmRelFornecedor::TfrmRelFornecedor(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmRelFornecedor"));
    setWindowTitle(QStringLiteral("Relação de Fornecedores"));
    resize(980, 560);

    rgFiltros = new QGroupBox(QStringLiteral("Filtros:"), Panel1);
    rgFiltros->setObjectName(QStringLiteral("rgFiltros"));
    rbAtivos = new QRadioButton(QStringLiteral("Ativos"), rgFiltros);
    rbAtivos->setObjectName(QStringLiteral("rbAtivos"));
    rbInativos = new QRadioButton(QStringLiteral("Inativos"), rgFiltros);
    rbInativos->setObjectName(QStringLiteral("rbInativos"));
    rbTodos = new QRadioButton(QStringLiteral("Todos"), rgFiltros);
    rbTodos->setObjectName(QStringLiteral("rbTodos"));
    // The group makes the three buttons exclusive, and rgFiltrosClick relies on one of them being
    // checked. It belongs to rgFiltros and is destroyed with it.
    auto *grupo = new QButtonGroup(rgFiltros);
    for (QRadioButton *rb : {rbAtivos, rbInativos, rbTodos})
        grupo->addButton(rb);
    auto *filtros = new QHBoxLayout(rgFiltros);
    filtros->addWidget(rbAtivos);
    filtros->addWidget(rbInativos);
    filtros->addWidget(rbTodos);
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(rgFiltros);
    top->addStretch(1);
    top->addWidget(btnImprimir);
    top->addWidget(btnSair);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setZebra();
    // The names on the left are fields of cadfornec. The print reads its fields by name from the
    // records, so columns can be moved here without touching it.
    DBGrid1->setColunas({{QStringLiteral("codfornec"), QStringLiteral("Código")},
                         {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                         {QStringLiteral("fantasia"), QStringLiteral("Fantasia")},
                         {QStringLiteral("endereco"), QStringLiteral("Endereço")},
                         {QStringLiteral("bairro"), QStringLiteral("Bairro")},
                         {QStringLiteral("uf"), QStringLiteral("UF")},
                         {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                         {QStringLiteral("cep"), QStringLiteral("Cep")},
                         {QStringLiteral("cgc"), QStringLiteral("CNPJ")},
                         {QStringLiteral("ie"), QStringLiteral("IE")},
                         {QStringLiteral("cpf"), QStringLiteral("CPF")},
                         {QStringLiteral("tel1"), QStringLiteral("Telefone1")},
                         {QStringLiteral("tel2"), QStringLiteral("Telefone2")},
                         {QStringLiteral("tel3"), QStringLiteral("Telefone3")},
                         {QStringLiteral("contato"), QStringLiteral("Contato")},
                         {QStringLiteral("telcontato"), QStringLiteral("Tel. Contato")},
                         {QStringLiteral("ativo"), QStringLiteral("Ativo")}});
    lblQuantidade = new QLabel(Panel2);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(DBGrid1, 1);
    body->addWidget(lblQuantidade);

    // Checked before the signals are connected, so this line doesn't load the list; the call at
    // the end of the constructor does so once, when the grid and the label exist.
    rbTodos->setChecked(true);
    for (QRadioButton *rb : {rbAtivos, rbInativos, rbTodos})
        connect(rb, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                rgFiltrosClick();
        });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    rgFiltrosClick();
}

void TfrmRelFornecedor::rgFiltrosClick()
{
    QString sql = QStringLiteral("SELECT * FROM cadfornec");
    QVariantList valores;
    if (!rbTodos->isChecked()) {
        sql += QStringLiteral(" WHERE ativo = ?");
        valores << (rbAtivos->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    }
    sql += QStringLiteral(" ORDER BY fornecedor");
    DBGrid1->carregaOuAvisa(sql, valores);
    // The format pads to two digits: 7 suppliers show as 07, 123 as 123.
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
}

GraphicReport TfrmRelFornecedor::Relatorio() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Fornecedores"));
    r.setShowGrandTotal(false);
    for (const QSqlRecord &f : DBGrid1->modelo()->registros()) {
        // v holds f by reference and is made anew for each record, so it must not be kept beyond
        // this pass of the loop.
        auto v = [&f](const char *campo) { return ModeloLista::formata(f.value(QLatin1String(campo))); };
        QString cidade = v("cidade");
        // The dash is added only when there is a state: Recife with PE gives Recife - PE, while
        // Recife alone stays as it is.
        if (!v("uf").isEmpty())
            cidade += QStringLiteral(" - ") + v("uf");
        // The field ie is headed IE in the grid and CGF on paper; cgc is CNPJ in both.
        r.addRecord({{{QStringLiteral("Código:"), v("codfornec"), 35}, {QStringLiteral("Razão Social:"), v("fornecedor")}},
                     {{QStringLiteral("Fantasia:"), v("fantasia")}},
                     {{QStringLiteral("Endereço:"), v("endereco")}, {QStringLiteral("Bairro:"), v("bairro"), 70}},
                     {{QStringLiteral("Cidade:"), cidade}, {QStringLiteral("Cep:"), v("cep"), 40}},
                     {{QStringLiteral("CPF:"), v("cpf"), 55},
                      {QStringLiteral("CNPJ:"), v("cgc"), 65},
                      {QStringLiteral("CGF:"), v("ie")}},
                     {{QStringLiteral("Contato:"), v("contato")}, {QStringLiteral("Tel. Contato:"), v("telcontato"), 60}},
                     {{QStringLiteral("Telefone 1:"), v("tel1"), 55},
                      {QStringLiteral("Telefone 2:"), v("tel2"), 55},
                      {QStringLiteral("Telefone 3:"), v("tel3"), 55},
                      {QStringLiteral("Ativo:"), v("ativo")}}});
    }
    return r;
}

void TfrmRelFornecedor::btnImprimirClick()
{
    // The report is a temporary that lives until showPreview returns.
    Relatorio().showPreview(this);
}
