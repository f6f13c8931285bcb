/*
 * Shows the Mercosul codes with their names in a grid and narrows them while the person types.
 * Each change of Edit1's text runs ListaNomenclaturas, which queries u_cadmercosul again and
 * refills the model behind the grid; nothing is written back. The Down key leads from the text box
 * to the grid.
 */
#include "fieldbinding.h"
#include "tfrmnomenclatura.h"

#include "platform/like.h"
#include "platform/db.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>

TfrmNomenclatura::TfrmNomenclatura(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmNomenclatura"));
    setWindowTitle(QStringLiteral("Relação de Nomenclatura do Mercosul"));

    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    auto *campo = new QVBoxLayout;
    Label1 = new QLabel(QStringLiteral("Digite o nome da Nomenclatura desejada:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    Label1->setBuddy(Edit1);
    campo->addWidget(Label1);
    campo->addWidget(Edit1);
    barra->addLayout(campo, 1);
    SpeedButton1 = new QPushButton(QStringLiteral("Sair"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // An auto-default button of a dialog is pressed by Enter in a line edit, which would close the
    // list in the middle of a search.
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);   // a speed button never takes the focus
    barra->addWidget(SpeedButton1);

    auto *trabalho = new QVBoxLayout(Panel2);
    trabalho->setContentsMargins(2, 2, 2, 2);
    Nomenclaturas = new QStandardItemModel(0, 2, this);
    Nomenclaturas->setHeaderData(0, Qt::Horizontal, QStringLiteral("Código"));
    Nomenclaturas->setHeaderData(1, Qt::Horizontal, QStringLiteral("Nomenclatura"));
    DBGrid1 = CriaGrade(Panel2, "DBGrid1", Nomenclaturas);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->setColumnWidth(0, 100);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    trabalho->addWidget(DBGrid1);

    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { ListaNomenclaturas(); });

    // The first fill is called by hand: Edit1 has not changed yet, so textChanged has not run.
    ListaNomenclaturas();
    Edit1->setFocus();
}

void TfrmNomenclatura::ListaNomenclaturas()
{
    // One line a code; the name is bound as a prefix (an empty text lists all).
    const QString texto = Edit1->text();
    // Grouping folds repeated codes into one line with the lowest of their names, and "order by 2"
    // sorts by that name. The "where" acts before min(), so a code with several names shows the
    // lowest one that matches the text.
    const QList<QSqlRecord> linhas = texto.isEmpty()
        ? Db::rows(QStringLiteral("select CodNCM, min(NomeNCM) as NomeNCM from u_cadmercosul"
                                  " group by CodNCM order by 2"))
        : Db::rows(QStringLiteral("select CodNCM, min(NomeNCM) as NomeNCM from u_cadmercosul where NomeNCM like ?")
                       + QLatin1String(kLikeEscape) + QStringLiteral(" group by CodNCM order by 2"),
                   {PadraoPrefixo(texto)});
    // Emptying the model first drops the old items, so no row of the previous search stays behind.
    Nomenclaturas->setRowCount(0);
    Nomenclaturas->setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r) {
        Nomenclaturas->setItem(r, 0, new QStandardItem(linhas[r].value(0).toString()));
        Nomenclaturas->setItem(r, 1, new QStandardItem(linhas[r].value(1).toString()));
    }
}

bool TfrmNomenclatura::FormKeyDown(QKeyEvent *event)
{
    if (TfrmModelo::FormKeyDown(event))
        return true;
    if (event->key() == Qt::Key_Down && !DBGrid1->hasFocus()) {
        DBGrid1->setFocus();
        // A row already chosen is kept; the first one is selected only when there is none, and an
        // empty list has nothing to select.
        if (!DBGrid1->currentIndex().isValid() && Nomenclaturas->rowCount() > 0)
            DBGrid1->selectRow(0);
        return true;
    }
    return false;
}
