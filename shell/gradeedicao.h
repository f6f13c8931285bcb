#pragma once
#include "platform/leituranumeros.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QTableView>
#include <QVariant>

#include <optional>

// Two reads of one column are the same value (NULL only equals NULL): what a
// writer reads under lock against what its window read earlier.
bool MesmoValorLido(const QVariant &a, const QVariant &b);

// The rows of one table that a column's value picks (a note's lines), shown
// cell by cell and typed into as boxes are. What a person types stays in its
// cell as typed until it is stored: nothing is written while the rows are
// only typed into or read again. A save first checks every cell typed into
// as a box is checked (a text no longer than its column keeps, a number by
// its rule, a date that is one) and refuses the first that cannot be stored,
// naming its column's head as the grid shows it; then it writes only the
// cells typed into, through the checked path (Db::exec), inside the caller's
// transaction. A cell left as it was shown writes nothing: what was read
// stays, NULL stays NULL and an empty text stays empty. A number shows as
// its column's rule shows it ("117.283,20" for money), so what a person
// reads there is what a box of the program would show. The column that
// picks the rows is never typed into: a row stays among the rows it was
// read with.
class ModeloEdicao : public QAbstractTableModel
{
    Q_OBJECT
public:
    // `tabela` and `chave` (the rows' key, never typed into) are names
    // written in code.
    ModeloEdicao(const QString &tabela, const QString &chave, QObject *parent = nullptr);

    // The head of a column as the screen names it; by default the column's name.
    void setTitulo(const QString &coluna, const QString &titulo);
    // How a number column reads what is typed; by default a whole-number
    // column is an integer of its range and any other number is money.
    void setRegra(const QString &coluna, const RegraNumero &regra);
    // A column shown and never typed into.
    void setSomenteLeitura(const QString &coluna);
    // How number column `coluna` reads what is typed (its rule, or the
    // default one); none for a column that holds no number.
    std::optional<RegraNumero> regra(int coluna) const;

    // Reads the rows whose `coluna` holds `valor`, in key order; what was
    // typed before is dropped.
    void carrega(const QString &coluna, const QVariant &valor);
    // Reads the same rows again (another statement changed them). With
    // `mantemDigitado` a cell typed into keeps what was typed in every row
    // still there.
    void recarrega(bool mantemDigitado = true);

    // Some cell was typed into and differs from what it showed.
    bool alterado() const;
    // The keys of the rows in which a cell of one of `colunas` was typed
    // into and differs from what it showed (all columns when empty).
    QVariantList chavesAlteradas(const QStringList &colunas = {}) const;

    struct Recusa
    {
        QString mensagem;   // in Portuguese, naming the column's head
        int linha = -1;
        int coluna = -1;
    };
    // The first cell typed into that cannot be stored, row by row.
    std::optional<Recusa> confere() const;
    // Writes the cells typed into, one UPDATE a row, inside the caller's
    // transaction. Throws Db::Error with confere()'s refusal before writing
    // anything when a cell cannot be stored. The rows typed into are read
    // again under lock first: one deleted at another workstation, or no
    // longer among the rows read (moved to another), is refused, and so is
    // a cell typed over a value another workstation changed since it was
    // read (the row then shows what is stored now, and a second save
    // writes what was typed over it). The cells keep what was typed (a
    // transaction undone keeps it on screen): recarrega(false) once the
    // caller committed.
    void grava();

    // The cell as shown: what was typed, else the stored value.
    QString texto(int linha, int coluna) const;
    QString titulo(int coluna) const;
    QString coluna(int coluna) const;
    int colunaDe(const QString &coluna) const;
    const QList<QSqlRecord> &registros() const { return m_registros; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A stored value as its text, as a person reads and types it: a number
    // as a box of its rule shows it (FormatarNumero; by default a whole
    // number as its digits, any other as money), dates dd/mm/yyyy, NULL
    // empty.
    static QString formata(const QVariant &valor);
    static QString formata(const QVariant &valor, const RegraNumero &regra);

private:
    QString mostrado(int linha, int coluna) const;
    // The cells of the row typed into that differ from what it showed.
    QList<int> digitadas(int linha) const;
    // The value to store for what was typed in a cell; a refusal in `recusa`.
    QVariant valorDigitado(int linha, int coluna, QString *recusa) const;
    void le();

    QString m_tabela, m_chave, m_filtro;
    QVariant m_valorFiltro;
    QSqlRecord m_campos;
    QList<QSqlRecord> m_registros;
    // What was typed: key of the row -> column -> text.
    QHash<QString, QHash<int, QString>> m_digitado;
    QHash<QString, QString> m_titulos;
    QHash<QString, RegraNumero> m_regras;
    QList<QString> m_somenteLeitura;
};

// The grid of a ModeloEdicao: a double click or a key typed opens the cell.
class GradeEdicao : public QTableView
{
    Q_OBJECT
public:
    GradeEdicao(const QString &tabela, const QString &chave, QWidget *parent = nullptr);

    ModeloEdicao *modelo() const { return m_modelo; }
    // Checks the typed cells; a refusal is shown, the cell chosen and false returned.
    bool confere();

private:
    ModeloEdicao *m_modelo;
};
