#pragma once
#include "shell/tfrmmodelo.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QSqlRecord>
#include <QTableView>
#include <QVariantList>

#include <functional>

class QFormLayout;
class QLineEdit;

// A column of a list grid: a field of the row and its title. Dates show as
// dd/mm/yyyy; a mask formats numbers ("##,##0.000").
struct ColunaLista
{
    QString campo;
    QString titulo;
    QString mascara = {};
};

// Column widths of a grid that follow what it shows, at the grid's width:
// a column holding amounts, numbers or dates (a value with digits and no
// letters) is at least as wide as its longest value and its title, never
// cut; the text columns share the rest of the width (a column the screen
// made to stretch takes what is left over), none cut while room is left
// empty beside them, and none cut at all where the grid scrolls sideways
// (its columns do not fit even with the texts down to their titles): each
// shows its longest value. Rows are one line, never wrapped. The grid is followed
// from now on: rows read, a page added, cells changed, the grid resized; a
// column the person resized by hand keeps its width, except that amounts
// and dates still widen it to show them. New rows are measured in view and
// in a sample of a few dozen spread over them, each other row when it comes
// into view (widths then only grow): a list of 20,000 rows costs what one of
// a hundred does, and no value is drawn before its column fits it. Once per
// grid (later calls do nothing); Qt's own grids (a calendar's days) are left
// alone. Every grid of the program gets it when first shown
// (InstalaConvencoesDasTelas).
void AjustaColunasAoConteudo(QTableView *grade);

// The rows of a list screen as read from the database, shown by column.
class ModeloLista : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Background and text colour of a row (invalid: the grid's own).
    struct Cores
    {
        QColor fundo;
        QColor texto;
    };
    using FuncaoCores = std::function<Cores(const QSqlRecord &registro, int linha)>;

    using QAbstractTableModel::QAbstractTableModel;

    void setColunas(const QList<ColunaLista> &colunas);
    const QList<ColunaLista> &colunas() const { return m_colunas; }
    void setRegistros(const QList<QSqlRecord> &registros);
    // Rows added after the last ones (the next page of a list), keeping the
    // selection and the position of those already shown.
    void acrescenta(const QList<QSqlRecord> &registros);
    const QList<QSqlRecord> &registros() const { return m_registros; }
    QSqlRecord registro(int linha) const { return m_registros.value(linha); }
    void setCores(FuncaoCores cores) { m_cores = std::move(cores); }

    // The cell as shown.
    QString texto(int linha, int coluna) const;
    static QString formata(const QVariant &valor, const QString &mascara = {});

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QList<ColunaLista> m_colunas;
    QList<QSqlRecord> m_registros;
    FuncaoCores m_cores;
};

// The grid of the list screens: whole rows selected, a click on a title
// sorts by that column (again: the other way), Enter or a double click
// hands the row to `escolhido`. A list read a page at a time sorts on the
// server (setOrdenaNoServidor): the rows read so far are not the list.
class GradeLista : public QTableView
{
    Q_OBJECT
public:
    explicit GradeLista(QWidget *parent = nullptr);

    ModeloLista *modelo() const { return m_modelo; }
    void setColunas(const QList<ColunaLista> &colunas) { m_modelo->setColunas(colunas); }
    // Rows with an odd row number white on grey, the others black on white.
    void setZebra();
    void setCores(ModeloLista::FuncaoCores cores) { m_modelo->setCores(std::move(cores)); }

    // Runs the statement (values bound) and shows its rows from the first.
    // Throws Db::Error.
    int carrega(const QString &sql, const QVariantList &valores = {});
    // As carrega, but a failure empties the list and is shown to the user.
    int carregaOuAvisa(const QString &sql, const QVariantList &valores = {});
    void limpa();
    int quantidade() const { return m_modelo->rowCount(); }
    int linhaAtual() const;
    // The current row; empty when the list is empty.
    QSqlRecord registroAtual() const;

    // "Anterior" and "Próximo": one row up or down.
    void anterior();
    void proximo();
    // Hands the current row to `escolhido` (nothing when there is none).
    void escolheAtual();

    // A click on a title hands the column's field and the order chosen to
    // `ordena`, which reads the list again from its first page in that order;
    // the title keeps its indicator while the screen reads in that order.
    using OrdenaNoServidor = std::function<void(const QString &campo, Qt::SortOrder ordem)>;
    void setOrdenaNoServidor(OrdenaNoServidor ordena) { m_ordenaNoServidor = std::move(ordena); }

Q_SIGNALS:
    void escolhido(const QSqlRecord &registro);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void vaiPara(int linha);
    ModeloLista *m_modelo;
    OrdenaNoServidor m_ordenaNoServidor;
    int m_colunaOrdem = -1;
    Qt::SortOrder m_ordem = Qt::AscendingOrder;
};

// The "Detalhes" tab of a list: labelled read-only edits filled from the
// chosen row.
class PainelDetalhes : public QWidget
{
    Q_OBJECT
public:
    explicit PainelDetalhes(QWidget *parent = nullptr);

    // A field shown under `rotulo`; `editavel` leaves it open to typing.
    QLineEdit *adiciona(const QString &nome, const QString &rotulo, const QString &campo, bool editavel = false);
    void mostra(const QSqlRecord &registro);

private:
    struct Campo
    {
        QLineEdit *edit;
        QString campo;
    };
    QFormLayout *m_form;
    QList<Campo> m_campos;
};

// The customer fields of the "Detalhes" tab of the customer lists; the
// first-purchase date only where asked.
void CamposDetalheCliente(PainelDetalhes *painel, bool primeiraCompra);

// Base of the list screens: Enter on a list grid chooses its row, as a
// double click does.
class TfrmListaModelo : public TfrmModelo
{
    Q_OBJECT
public:
    using TfrmModelo::TfrmModelo;

protected:
    bool FormKeyDown(QKeyEvent *event) override;
};

// A date typed as dd/mm/yyyy in a masked edit: `vazia` when nothing was
// typed; an invalid QDate with vazia false when what was typed is no date
// (or one outside 01/01/1900 - 31/12/2099).
struct DataDigitada
{
    QDate data;
    bool vazia = true;
};
DataDigitada LeData(const QLineEdit *edit);
// A masked date edit of the list screens.
QLineEdit *CriaEditData(QWidget *parent, const char *objectName);
