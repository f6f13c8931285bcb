/*
 * Small builders that give the employee screens the same tool bar, tabs, text boxes and grid menu.
 * They create or wire Qt widgets and leave the caller to fill them.
 */
#include "telasfuncionarios.h"

#include "shell/fieldbinding.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

void BarraDeBotoes(QWidget *panel, const QList<QPushButton *> &botoes)
{
    auto *top = new QHBoxLayout(panel);
    for (QPushButton *b : botoes)
        top->addWidget(b);
    // The stretch takes the spare width, which keeps the buttons at their own size on the left.
    top->addStretch(1);
}

QTabWidget *DuasAbas(QWidget *panel, const QString &primeira, QWidget *&pagina1, const QString &segunda,
                     QWidget *&pagina2)
{
    auto *abas = new QTabWidget(panel);
    abas->setObjectName(QStringLiteral("PageControl1"));
    // The pages start without a parent; addTab hands them to the tab widget, which then owns them.
    pagina1 = new QWidget;
    pagina2 = new QWidget;
    abas->addTab(pagina1, primeira);
    abas->addTab(pagina2, segunda);
    (new QVBoxLayout(panel))->addWidget(abas);
    return abas;
}

void MenuDaGrade(QTableView *grade, QMenu *menu)
{
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the link ends when the menu is destroyed. A table
    // view reports the point in viewport coordinates, hence the mapping through the viewport and
    // not the grid.
    QObject::connect(grade, &QWidget::customContextMenuRequested, menu,
                     [grade, menu](const QPoint &p) { menu->popup(grade->viewport()->mapToGlobal(p)); });
}

QLineEdit *CampoTexto(QWidget *parent, const char *nome, int tamanho, const QString &inicial)
{
    auto *e = new QLineEdit(inicial, parent);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

void Maiusculas(QLineEdit *e)
{
    ForcaMaiusculas(e);
}
