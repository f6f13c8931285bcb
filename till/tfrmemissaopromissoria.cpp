/*
 * Lists open instalments whose cadmoeda.tipo is 'CN', one line per order and customer, and prints
 * the line chosen. Each change of text in Edit1 runs the query again. Both print actions go
 * through preparaImpressao, which asks, loads the leaves and fetches the company's name; Carne
 * then lays them out as text or as a graphic report.
 */
#include "tfrmemissaopromissoria.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/graphicreport.h"
#include "platform/like.h"
#include "platform/textpage.h"
#include "shell/fieldbinding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEmissaoPromissoria::TfrmEmissaoPromissoria(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmEmissaoPromissoria"));
    setWindowTitle(QStringLiteral("Emissão de Promisórias"));
    resize(720, 480);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The names must match the columns of the SELECT in Edit1Change; valor and qtparc exist there
    // only as aliases.
    DBGrid1->setColunas({{QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("qtparc"), QStringLiteral("Qt. Parc")},
                         {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente desejado:"), Panel2));
    corpo->addWidget(Edit1);
    corpo->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(DBGrid1);
    ImprimirCarn1 = PopupMenu1->addAction(QStringLiteral("Imprimir Carnê - Impressora Matricial"));
    ImprimirCarn1->setObjectName(QStringLiteral("ImprimirCarn1"));
    ImprimirCarnJatodeTintaeLaser1 = PopupMenu1->addAction(QStringLiteral("Imprimir Carnê - Jato de Tinta e Laser"));
    ImprimirCarnJatodeTintaeLaser1->setObjectName(QStringLiteral("ImprimirCarnJatodeTintaeLaser1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the viewport's coordinates, so it is mapped from the viewport; mapped
    // from the grid itself, the menu would open off by the height of the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(ImprimirCarn1, &QAction::triggered, this, [this] { ImprimirCarn1Click(); });
    connect(ImprimirCarnJatodeTintaeLaser1, &QAction::triggered, this,
            [this] { ImprimirCarnJatodeTintaeLaser1Click(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);

    // Has to be set before a print action runs, because calling an empty std::function throws.
    mostraRelatorio = [this](const GraphicReport &r) { r.showPreview(this); };
    Edit1->clear();
    // Clearing an edit that is already empty emits no textChanged, so the first load needs this
    // direct call.
    Edit1Change();
}

// Sums and counts the open instalments of each group: three of 100.00 on one order give a single
// line with qtparc 3 and valor 300.00. The inner joins leave out a title whose moeda or customer
// is not on file. The typed text travels as a bound value, and kLikeEscape has to follow its LIKE
// directly.
void TfrmEmissaoPromissoria::Edit1Change()
{
    // One line per order and customer: stand-alone carnet titles (order 0)
    // of different customers stay apart.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT cadcliente.codcli, cadcliente.cliente, ")
                                + Db::somaExata(QStringLiteral("contasreceber.vlliq"))
                                + QStringLiteral(" AS valor, contasreceber.numped, COUNT(*) AS qtparc"
                                           " FROM contasreceber JOIN cadmoeda ON cadmoeda.codmoeda = contasreceber.moeda"
                                           " JOIN cadcliente ON cadcliente.codcli = contasreceber.codcli"
                                           " WHERE contasreceber.dtquitacao IS NULL AND cadmoeda.tipo = 'CN'"
                                           " AND cadcliente.cliente LIKE ?")
                                + QLatin1String(kLikeEscape)
                                + QStringLiteral(" GROUP BY contasreceber.numped, cadcliente.codcli, cadcliente.cliente"
                                                 " ORDER BY cadcliente.cliente, contasreceber.numped"),
                            {PadraoPrefixo(Edit1->text())});
}

// The row is read before the question, so the answer applies to the line that was current when it
// was asked. With an empty grid folhas stays empty and the method ends in the same warning as an
// order with nothing left open. Callers may use the two output arguments only after true.
bool TfrmEmissaoPromissoria::preparaImpressao(QString &fantasia, QList<Carne::Folha> &folhas)
{
    const QSqlRecord linha = DBGrid1->registroAtual();
    if (!Dialogs::question(QStringLiteral("Deseja imprimir este carnê?"), QStringLiteral("Atenção")))
        return false;
    // Both keys are needed: order 0 can belong to several customers, and numped alone would not
    // tell their carnets apart.
    if (!linha.isEmpty())
        folhas = Carne::LeFolhas(linha.value(QStringLiteral("numped")).toLongLong(),
                                 linha.value(QStringLiteral("codcli")).toInt());
    if (folhas.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há parcelas de carnê em aberto para imprimir."));
        // The list may be older than the data, for instance when the instalments were settled
        // after it was loaded, so it is read again.
        Edit1Change();
        return false;
    }
    // With several companies on file, the one with the lowest codempresa gives the name.
    fantasia = Db::scalar(QStringLiteral("SELECT fantasia FROM cadempresa ORDER BY codempresa LIMIT 1")).toString();
    return true;
}

void TfrmEmissaoPromissoria::ImprimirCarn1Click()
{
    QString fantasia;
    QList<Carne::Folha> folhas;
    if (!preparaImpressao(fantasia, folhas))
        return;
    // The printer object lives only for this call; MontaTexto writes the whole carnet into it.
    TextPrinter tp;
    Carne::MontaTexto(tp, fantasia, folhas);
}

void TfrmEmissaoPromissoria::ImprimirCarnJatodeTintaeLaser1Click()
{
    QString fantasia;
    QList<Carne::Folha> folhas;
    if (!preparaImpressao(fantasia, folhas))
        return;
    // The report is a temporary passed by reference, so a replacement for mostraRelatorio that
    // wants to keep it must take a copy.
    mostraRelatorio(Carne::Relatorio(fantasia, folhas));
}
