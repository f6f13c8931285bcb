#pragma once
#include "tfrmmodelo.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// The searchable list shared by every search dialog and by the "Listagem"
// tab of the registers: a prompt, a search edit, an optional choice of the
// column searched, and a grid of one table's declared columns. Every change
// of the text re-runs
//   SELECT key, columns FROM table WHERE column LIKE ? ESCAPE '!' [AND filter]
//   ORDER BY column LIMIT ? OFFSET ?
// with the typed text (its "%", "_" taken literally) + '%' bound. The first
// page is read at once; further pages are read as the grid is scrolled to its
// end, and "Quantidade" shows the count of every matching row. That count is
// taken once the typing settles (a short pause), not on every key: counting
// a large table costs far more than reading its first page. Table and
// column names come only from the screen's declaration in code (checked to be
// plain names); typed text is always a bound value. A click on a column title
// sorts by it ascending, and descending when it was ascending already.
class SearchList : public QObject
{
    Q_OBJECT
public:
    struct Column
    {
        QString name;
        QString title;
        QString format;   // FormatFloat mask for numbers ("##,##0.00", "000")
    };
    struct SearchColumn
    {
        QString name;
        QString caption;   // shown in the choice of column
        QString prompt;    // the label over the edit while chosen
        QString orderBy;   // the list's order while chosen (empty: the searched column)
        QStringList also;  // further columns the text may start (OR)
    };

    // Creates the widgets as children of `parent`; the owner lays them out.
    explicit SearchList(QWidget *parent);

    // Declaration (fixed in code).
    void setTable(const QString &table, const QString &keyColumn);
    void addColumn(const QString &name, const QString &title, const QString &format = {});
    // The first search column is chosen at start. With two or more the
    // choice combo is shown.
    void addSearchColumn(const QString &name, const QString &caption = {}, const QString &prompt = {});
    // The same, with the list ordered by `orderBy` while it is chosen, and
    // the text also looked for at the start of `also` ("tel1 LIKE ? OR tel2 LIKE ?").
    void addSearchColumn(const QString &name, const QString &caption, const QString &prompt, const QString &orderBy,
                         const QStringList &also = {});
    // A fixed condition added with AND (its text is code, its values bound),
    // e.g. "ativo = ? AND motorista = ?" with {"S", "S"}. Empty removes it.
    void setFilter(const QString &condition, const QVariantList &values = {});
    // Rows read at once: the first page, and each further page as the grid
    // is scrolled to its end.
    void setPageSize(int rows) { m_pageSize = rows > 0 ? rows : 1; }
    int pageSize() const { return m_pageSize; }
    // The search edit forces capitals as typed (the default).
    void setUpperCase(bool on);
    // A list with more than one way to read the same rows (views over the
    // same tables with different access paths): before each search `choose`
    // picks one of `tables`, declared here, from the typed text. The columns
    // and the filter are the same whichever is read. Returning an index out
    // of range keeps the table of setTable.
    using TableChoice = std::function<int(const QString &text)>;
    void setTableChoice(const QStringList &tables, TableChoice choose);
    QString currentTable() const { return m_table; }
    // A list ordered by a column no index can follow (`orderColumn`: due
    // date then customer name, over several tables) whose order begins with
    // one an index can (`groupColumn`: the due date alone, never NULL). While
    // it is sorted ascending by `orderColumn`, the group values of the next
    // page are read by the index, and only the rows of those groups are
    // sorted by the full order: the rows shown are exactly in the order of
    // `orderColumn`, without sorting every matching row first.
    void setGroupedOrder(const QString &orderColumn, const QString &groupColumn);
    // The text colour of a row, decided from its values as read (e.g. red
    // for a title past due); an invalid colour keeps the grid's own.
    using RowColour = std::function<QColor(const SearchList &list, int row)>;
    void setRowColour(RowColour colour) { m_rowColour = std::move(colour); }
    QColor rowColour(int row) const { return m_rowColour ? m_rowColour(*this, row) : QColor(); }

    // Runs the search again (the current text, column and order); the first
    // row read becomes the current one.
    void refresh();
    // The same, with the row of `key` current when it is among the rows read
    // and no row current when it is not (a row saved past the first page, a
    // row no longer listed): a refresh never puts another row in its place.
    // An invalid key: as refresh().
    void refreshKeeping(const QVariant &key);
    // Chooses the searched column by its declared name.
    void setSearchColumn(const QString &name);
    QString searchColumn() const;
    // Sorts by a declared list column (as a title click does).
    void sortBy(const QString &name, bool ascending);
    QString sortColumn() const;
    bool sortAscending() const { return m_ascending; }

    // Rows read so far.
    int rowCount() const;
    // Rows that match the search (read or not yet); counted now when the
    // count was still waiting for the typing to settle.
    int totalCount();
    // The count waits for the typing to settle.
    bool countPending() const { return m_countPending; }
    // Counts the matching rows now (what the pause after typing does).
    void countNow();
    // The pause after the last change before the matching rows are counted.
    static constexpr int kCountDelayMs = 300;
    bool canFetchMore() const { return m_countPending ? m_lastPageFull : m_keys.size() < m_total; }
    // Reads the next page (as scrolling to the end of the grid does).
    void fetchMore();
    QVariant keyAt(int row) const;
    QVariant currentKey() const;
    QVariant valueAt(int row, const QString &column) const;   // as read from the database
    int columnIndex(const QString &name) const;
    // How often the statement was prepared: typing reuses it.
    int prepareCount() const { return m_prepareCount; }

    // Hands the current row's key to `activated` (Enter, double click).
    void activateCurrent();

    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QComboBox *cbxPesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QAbstractTableModel *model = nullptr;

Q_SIGNALS:
    void activated(const QVariant &key);
    // The grid's current row moved to the row of `key`: a click, the arrow
    // keys, a search or a sort. A screen whose list is its table reads the
    // record there; never emitted for "no row".
    void currentChanged(const QVariant &key);
    // A search failed (the database refused it); the owner shows it.
    void failed(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void headerClicked(int section);
    void searchColumnChosen(int index);
    void updateHeader();
    QString whereSql(bool withLike) const;
    QString buildSql(bool withLike) const;
    // Reads the rows from `offset` on (one page) and appends them; false when
    // the database refused the statement (already reported).
    bool readPage(int offset);
    // The next page of a grouped order (setGroupedOrder), from where the
    // last one ended; false when the database refused it (already reported).
    bool readGroupedPage(bool withLike);
    bool grouped() const;
    void showCount();
    struct Prepared
    {
        QSqlQuery query;
        QString sql;
        QSqlDatabase db;
        int dbOpenCount = 0;   // a reconnect since the prepare makes the statement stale
    };
    // Prepares `sql` on the main connection unless `p` holds it already;
    // false when refused (m_erro says why). A connection that was lost or
    // left closed by a failed reconnect is opened again first.
    bool prepare(Prepared &p, const QString &sql);
    // Runs `p` with the values bound to it; a lost connection is opened
    // again and the read prepared and run once more. False when refused
    // (m_erro says why).
    bool executa(Prepared &p);
    QString m_erro;

    QString m_table;
    QString m_key;
    QList<Column> m_columns;
    QList<SearchColumn> m_searchColumns;
    int m_searchIndex = 0;
    QString m_filter;
    QVariantList m_filterValues;
    int m_sortIndex = -1;   // -1: the searched column
    bool m_ascending = true;
    int m_pageSize = 200;
    int m_total = 0;
    bool m_countPending = false;   // a full first page: the rest not counted yet
    bool m_lastPageFull = false;
    QTimer *m_countTimer = nullptr;
    QString m_countSql;           // counts what the last search matched
    QVariantList m_whereValues;   // bound to the WHERE of the last search
    bool m_upper = true;
    RowColour m_rowColour;
    QString m_baseTable;            // the table of setTable
    QStringList m_tableChoices;     // checked names
    TableChoice m_tableChoice;
    QList<QVariant> m_keys;
    QList<QList<QVariant>> m_values;

    // The rows and the count statements, each prepared once and reused
    // while its text stays the same.
    Prepared m_rowsQuery;
    Prepared m_countQuery;
    Prepared m_boundQuery;
    QString m_groupOrder;
    QString m_groupColumn;
    bool m_groupedRead = false;   // the last search reads grouped pages
    bool m_groupedWithLike = false;
    QVariant m_group;             // the group of the last row read
    int m_inGroup = 0;            // rows of that group read so far
    int m_prepareCount = 0;
};

// A small screen that lists one table filtered by the typed text and hands
// the chosen row's code back to its caller. A concrete search dialog only
// declares: caption, prompt, table, key, columns with titles, search
// column(s) and an optional fixed filter.
//
// Enter in the edit goes to the grid; Enter or a double click on the grid
// chooses the row: the code is passed to the callback (which fills the
// caller's edit and runs its exit handler) and the dialog closes.
class SearchDialog : public TfrmModelo
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QVariant &code)>;

    explicit SearchDialog(QWidget *owner = nullptr);

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // The code chosen last (invalid while none was chosen).
    QVariant chosenCode() const { return m_chosen; }

    // Chooses a row by its code: callback, then close.
    void choose(const QVariant &code);

    SearchList *list() const { return m_list; }

    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QComboBox *cbxPesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

protected:
    // Declaration helpers for the concrete dialog's constructor.
    void setPrompt(const QString &text);
    void setTable(const QString &table, const QString &keyColumn) { m_list->setTable(table, keyColumn); }
    void addColumn(const QString &name, const QString &title, const QString &format = {})
    {
        m_list->addColumn(name, title, format);
    }
    void addSearchColumn(const QString &name, const QString &caption = {}, const QString &prompt = {})
    {
        m_list->addSearchColumn(name, caption, prompt);
    }
    void setFilter(const QString &condition, const QVariantList &values = {}) { m_list->setFilter(condition, values); }

    bool FormKeyDown(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    SearchList *m_list;
    Callback m_callback;
    QVariant m_chosen;
    bool m_loaded = false;
};
