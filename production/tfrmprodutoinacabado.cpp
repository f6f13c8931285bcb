/*
 * Two read-only dialogs walk down a product's structure: the first lists the unfinished products
 * of a final product, and Enter or a double click on a line opens the second with that line's raw
 * materials. Both are built by monta and filled by preenche, and both read their lines through
 * LinhasDaEstrutura, one level apart. The generation is read once by the first dialog and handed
 * to the second, so both levels come from the same one.
 */
#include "tfrmprodutoinacabado.h"

#include "linhasgrade.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/gradelista.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// The shared frame of the two dialogs: Sair and a header over a grid.
GradeLista *monta(TfrmModelo *d, QPushButton *&btnSair, QLabel *&cabecalho, const QString &rotulo)
{
    // The button and the label are handed back through reference parameters, so the caller's own
    // members point at them once monta returns.
    btnSair = CriaBotao(d->Panel1, "btnSair", QStringLiteral("Sair"));
    cabecalho = new QLabel(d->Panel1);
    auto *top = new QHBoxLayout(d->Panel1);
    top->addWidget(btnSair);
    top->addWidget(new QLabel(rotulo, d->Panel1));
    top->addWidget(cabecalho, 1);
    // Sair closes with accept, which ends the exec() loop the dialog runs in.
    QObject::connect(btnSair, &QPushButton::clicked, d, &QDialog::accept);
    auto *grade = new GradeLista(d->Panel2);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    // These field names must match the ones preenche gives its records; a column finds its value
    // by that name.
    grade->setColunas({{QStringLiteral("codigo"), QStringLiteral("Código")},
                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                       {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("##,##0.0000")},
                       {QStringLiteral("unidade"), QStringLiteral("Unidade")}});
    auto *corpo = new QVBoxLayout(d->Panel2);
    corpo->addWidget(grade);
    d->resize(640, 420);
    return grade;
}

// Each row lists its values in the same order as the field names passed to RegistrosDaGrade below:
// code, description, quantity, unit. A change to one list needs the same change in the other.
void preenche(GradeLista *grade, const QList<LinhaEstrutura> &linhas)
{
    QList<QVariantList> v;
    for (const LinhaEstrutura &l : linhas)
        v << QVariantList{l.componente.codigo, l.componente.descricao, l.qt, l.componente.unidade};
    grade->modelo()->setRegistros(RegistrosDaGrade(
        {QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("qt"), QStringLiteral("unidade")}, v));
    // The first line becomes current at once, so Enter works without a click first; an empty list
    // has no line to select.
    if (!v.isEmpty())
        grade->setCurrentIndex(grade->model()->index(0, 0));
}
} // namespace

TfrmProdutoInacabado::TfrmProdutoInacabado(QWidget *owner, int codprod) : TfrmModelo(owner), m_geracao(GeracaoEmUso())
{
    setObjectName(QStringLiteral("frmProdutoInacabado"));
    setWindowTitle(QStringLiteral("Produto Inacabado"));
    DBGrid1 = monta(this, btnSair, lblProduto, QStringLiteral("Produto:"));
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setText(
        Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE codprod = ?"), {codprod}).toString());
    preenche(DBGrid1, LinhasDaEstrutura(m_geracao, Nivel::ProdutoFinal, codprod));
    // Also on an empty list, where the grid itself hands nothing on.
    DBGrid1->viewport()->installEventFilter(this);
    // Two filters are needed because Qt delivers mouse events to the viewport but key presses to
    // the grid itself.
    DBGrid1->installEventFilter(this);
}

bool TfrmProdutoInacabado::eventFilter(QObject *watched, QEvent *event)
{
    if (!DBGrid1)   // the screen's key filter sees events while it is built
        return TfrmModelo::eventFilter(watched, event);
    const bool duplo = watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick;
    const bool enter = watched == DBGrid1 && event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    if (duplo || enter) {
        DBGrid1DblClick();
        // Returning true consumes the event, so the grid does not act on it a second time.
        return true;
    }
    return TfrmModelo::eventFilter(watched, event);
}

void TfrmProdutoInacabado::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    // Reached on an empty list too, because the event filter does not look at the rows.
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há produto selecionado."), QStringLiteral("Atenção"));
        return;
    }
    TfrmMateriaPrima d(this, m_geracao, r.value(QStringLiteral("codigo")).toInt());
    d.exec();
}

TfrmMateriaPrima::TfrmMateriaPrima(QWidget *owner, Geracao geracao, int codprodi) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmMateriaPrima"));
    setWindowTitle(QStringLiteral("Matéria-prima"));
    DBGrid1 = monta(this, btnSair, lblProdutoInacabado, QStringLiteral("Produto Inacabado:"));
    lblProdutoInacabado->setObjectName(QStringLiteral("lblProdutoInacabado"));
    ItemEstrutura item;
    // When the item is not found the label stays blank, and the lines are still loaded below.
    if (ItemDoNivel(geracao, Nivel::ProdutoInacabado, false, codprodi, &item))
        lblProdutoInacabado->setText(item.descricao);
    preenche(DBGrid1, LinhasDaEstrutura(geracao, Nivel::ProdutoInacabado, codprodi));
}
