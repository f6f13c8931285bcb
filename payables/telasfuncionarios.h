#pragma once
#include <QList>
#include <QString>

class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

// Pieces the employee screens build the same way.

// The tool bar: the buttons in a row, left-aligned.
void BarraDeBotoes(QWidget *panel, const QList<QPushButton *> &botoes);
// Two named tabs filling the work panel; returns the tab widget
// ("PageControl1") and the two pages in the order given.
QTabWidget *DuasAbas(QWidget *panel, const QString &primeira, QWidget *&pagina1, const QString &segunda,
                     QWidget *&pagina2);
// A one-line box with its object name, length and starting text.
QLineEdit *CampoTexto(QWidget *parent, const char *nome, int tamanho, const QString &inicial = {});
// The box turns what is typed into capitals.
void Maiusculas(QLineEdit *e);
// The grid's pop-up menu opens where the grid is right-clicked.
void MenuDaGrade(QTableView *grade, QMenu *menu);
