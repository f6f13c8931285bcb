/*
 * Builds a customer search over cadcliente in which four radio buttons, in place of the base
 * dialog's combo, decide the column searched. One table, kFiltros, feeds both the search columns
 * and the radios, so a button's id doubles as an index into it. When a TfrmPedidoQX owns the
 * dialog, the chosen codcli is handed to its ClienteEscolhido.
 */
#include "tfrmprocclientevenda.h"

#include "gruporadios.h"
#include "tfrmpedidoqx.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>

TfrmProcClienteVenda::TfrmProcClienteVenda(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcClienteVenda"));
    setWindowTitle(QStringLiteral("Procura de Clientes"));
    resize(900, 480);
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"));
    addColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    addColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    addColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    addColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    addColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    struct Filtro
    {
        const char *coluna;
        const char *titulo;
        const char *prompt;
    };
    static const Filtro kFiltros[] = {
        {"cliente", "Cliente", "Digite o nome do cliente desejado:"},
        {"fantasia", "Fantasia", "Digite o nome fantasia desejado:"},
        {"cpf", "CPF", "Digite o CPF desejado:"},
        {"cnpj", "CNPJ", "Digite o CNPJ desejado:"},
    };
    rgFiltro = new QGroupBox(QStringLiteral("Filtro:"), Panel1);
    rgFiltro->setObjectName(QStringLiteral("rgFiltro"));
    QStringList titulos;
    for (const Filtro &f : kFiltros) {
        addSearchColumn(QString::fromLatin1(f.coluna), QString::fromLatin1(f.titulo), QString::fromUtf8(f.prompt));
        titulos << QString::fromLatin1(f.titulo);
    }
    filtros = GrupoDeRadios(rgFiltro, titulos, QStringLiteral("rbFiltro"));
    cbxPesquisa->hide();
    cbxPesquisa->setMaximumWidth(0);   // the radios choose the column
    Panel1->layout()->addWidget(rgFiltro);
    // Clicking the third button, id 2, searches cpf. This relies on ids counted from 0 in the
    // order of titulos, so kFiltros and the radios must stay in step. The table is static, which
    // lets the lambda use it after the constructor has returned.
    connect(filtros, &QButtonGroup::idClicked, this,
            [this](int i) { list()->setSearchColumn(QString::fromLatin1(kFiltros[i].coluna)); });

    // Under another kind of owner, or none, no callback is set here.
    if (auto *vendas = qobject_cast<TfrmPedidoQX *>(owner))
        setCallback([vendas](const QVariant &codcli) { vendas->ClienteEscolhido(codcli.toInt()); });
}
