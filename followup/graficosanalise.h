#pragma once
#include "shell/relatoriografico.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

struct ColunaLista;
class GradeLista;
class GraphicReport;
class QChartView;
class QColor;
class QComboBox;
class QWidget;

// The charts and prints of the sales analyses, drawn from the rows their
// grids list.

// An empty chart area, named, antialiased.
QChartView *CriaGraficoAnalise(QWidget *parent, const char *nome);

// A pie of `valor` per row, each slice labelled with `rotulo` and its share
// of the pie ("##,##0.0 %"); rows of no positive value have no slice. The
// chart the view held before is freed. `ascendente` orders the slices by
// value, smallest first; otherwise they keep the rows' order.
void GraficoTorta(QChartView *view, const QList<QSqlRecord> &linhas, const QString &rotulo, const QString &valor,
                  const QString &titulo = {}, bool ascendente = false);

// The report of a grid's rows under other columns than the grid shows (a
// code the screen does not list, the heads of the print).
GraphicReport RelatorioDasLinhas(const GradeLista *grade, const QList<ColunaLista> &colunas, const QString &titulo,
                                 const QStringList &subtitulos, const QStringList &somadas = {});

class QTabWidget;

// The tab control of an analysis screen, and a page of it holding one widget.
QTabWidget *PaginasAnalise(QWidget *parent);
void PaginaAnalise(QTabWidget *tabs, const QString &titulo, QWidget *conteudo);

// The rows, or the one value, of a statement (values bound); a refusal of
// the database is said and nothing is given.
std::optional<QList<QSqlRecord>> LeAnalise(const QString &sql, const QVariantList &valores);
std::optional<QVariant> ValorAnalise(const QString &sql, const QVariantList &valores);

// The rows of a statement (values bound) into a grid; a refusal of the
// database is said and the grid keeps its rows.
bool CarregaAnalise(GradeLista *grade, const QString &sql, const QVariantList &valores);

// The sum of a whole-number column of the rows a grid lists.
qint64 SomaInteiros(const GradeLista *grade, const QString &campo);

// Fills `campo` of every row with its share of the sum of `base` over the
// rows: the shares add up to 100 (0 each when the sum is 0).
void PreencheParticipacoes(QList<QSqlRecord> &linhas, const QString &base, const QString &campo);

// Fills `campo` of every row the grid lists with its share of the sum of
// `base` over those rows: the shares listed add up to 100 (0 each when the
// sum is 0).
void PreencheParticipacao(GradeLista *grade, const QString &base, const QString &campo);

// The sellers who earn commission, by the name they go by (nickname, else
// name; names of one letter left out), each with its code as the item data.
void CarregaVendedores(QComboBox *combo);
