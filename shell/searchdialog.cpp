/*
 * Searches a database table as the person types and shows the matching rows in a grid, a page at a
 * time. SearchList holds the widgets, builds the SQL and keeps the keys and values read; ListModel
 * only presents those values to the grid and asks for more at the end of the scroll. A change of
 * text, search column or order leads to refreshKeeping, which starts again from the first page,
 * while fetchMore continues with the values bound then. Statements stay prepared between reads and
 * are prepared again when the connection was reopened. SearchDialog places the widgets in a window
 * and hands the chosen key to its caller.
 */
#include "searchdialog.h"

#include "platform/larguracaixa.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "shell/teclas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

using Db::checkedName;
using Db::quoted;

// The text of a cell, chosen by the type the database returned; null gives an empty cell. `format`
// matters only to numbers, and dates have a fixed form.
QString displayText(const QVariant &v, const QString &format)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatFloat(format, v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Without a format a whole number keeps its plain digits, as a code should.
        return format.isEmpty() ? v.toString() : FormatFloat(format, v.toDouble());
    default:
        if (!format.isEmpty()) {   // a DECIMAL may come as text
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            if (ok)
                return FormatFloat(format, d);
        }
        return v.toString();
    }
}

// Decides by type alone which cells are right-aligned.
bool isNumber(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong;
}

// The rows the list read, shown as they are: the text of a cell is formed
// only when the grid draws it, so a page of hundreds of rows costs little
// more than the rows on screen. The grid asks for the next page when it is
// scrolled to its end.
class ListModel : public QAbstractTableModel
{
public:
    // Columns and values are references to the list's own, so nothing is copied. The row and
    // column counts are the model's own and change only in `reset` and `grow`, where the view is
    // told of it.
    ListModel(SearchList *list, const QList<SearchList::Column> &columns, const QList<QList<QVariant>> &values)
        : QAbstractTableModel(list), m_list(list), m_columns(columns), m_values(values)
    {
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && m_list->canFetchMore();
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!parent.isValid())
            m_list->fetchMore();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columnCount; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columnCount)
            return {};
        const QVariant &v = m_values.at(index.row()).at(index.column());
        if (role == Qt::DisplayRole)
            return displayText(v, m_columns.at(index.column()).format);
        if (role == Qt::TextAlignmentRole && isNumber(v))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ForegroundRole) {
            // An invalid colour means the row has none of its own, and the grid then uses its
            // usual one.
            const QColor c = m_list->rowColour(index.row());
            return c.isValid() ? QVariant(c) : QVariant();
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columnCount)
            return m_columns.at(section).title;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // The list's rows or columns were replaced.
    void reset()
    {
        beginResetModel();
        m_rows = m_values.size();
        m_columnCount = m_columns.size();
        endResetModel();
    }
    // Rows were appended to the list's values.
    void grow()
    {
        // With 200 rows known and 300 values held, rows 200 to 299 are announced. The count must
        // change between the begin and end calls, as Qt's models require.
        const int n = int(m_values.size());
        if (n <= m_rows)
            return;
        beginInsertRows(QModelIndex(), m_rows, n - 1);
        m_rows = n;
        endInsertRows();
    }

private:
    SearchList *m_list;
    const QList<SearchList::Column> &m_columns;
    const QList<QList<QVariant>> &m_values;
    int m_rows = 0;
    int m_columnCount = 0;
};

} // namespace

SearchList::SearchList(QWidget *parent) : QObject(parent)
{
    lblPesquisa = new QLabel(parent);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    edtPesquisa = new QLineEdit(parent);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    // A search shows about 20 characters of what is typed, at any font.
    DimensionaCaixaTexto(edtPesquisa);
    lblPesquisa->setBuddy(edtPesquisa);
    cbxPesquisa = new QComboBox(parent);
    cbxPesquisa->setObjectName(QStringLiteral("cbxPesquisa"));
    // Stays hidden until a second search column gives the person something to choose.
    cbxPesquisa->setVisible(false);
    DBGrid1 = new QTableView(parent);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lblQuantidade = new QLabel(parent);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));

    model = new ListModel(this, m_columns, m_values);
    DBGrid1->setModel(model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setSortingEnabled(false);   // the database sorts: the list holds only the first rows
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);

    m_countTimer = new QTimer(this);
    // Each refresh stops this timer and a full first page starts it again, so fast typing keeps
    // putting the count off.
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(kCountDelayMs);
    connect(m_countTimer, &QTimer::timeout, this, [this] { countNow(); });

    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Pasted text is forced to capitals too (typed keys are, in eventFilter).
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_upper && t != t.toUpper()) {
            // setText moves the cursor to the end, so the position is put back. It does not emit
            // textEdited, and this handler is not entered again.
            const int pos = edtPesquisa->cursorPosition();
            edtPesquisa->setText(t.toUpper());
            edtPesquisa->setCursorPosition(pos);
        }
    });
    connect(cbxPesquisa, &QComboBox::currentIndexChanged, this, [this](int i) { searchColumnChosen(i); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { headerClicked(s); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { activateCurrent(); });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                const QVariant key = current.isValid() ? keyAt(current.row()) : QVariant();
                if (key.isValid())
                    emit currentChanged(key);
            });
    edtPesquisa->installEventFilter(this);
    DBGrid1->installEventFilter(this);
}

// Also drops the prepared statements: fetchMore does nothing while the rows statement is empty, so
// no page of the new table is read before a refresh. The base table is the one used when no table
// choice applies.
void SearchList::setTable(const QString &table, const QString &keyColumn)
{
    m_table = m_baseTable = checkedName(table);
    m_key = checkedName(keyColumn);
    m_rowsQuery.sql.clear();
    m_countQuery.sql.clear();
}

// `choose` receives the typed text at each refresh and returns an index into `tables`; an index
// outside the list means the base table.
void SearchList::setTableChoice(const QStringList &tables, TableChoice choose)
{
    m_tableChoices.clear();
    for (const QString &t : tables)
        m_tableChoices << checkedName(t);
    m_tableChoice = std::move(choose);
}

// A column's place in m_columns is also the place of its value in every row read, so columns are
// set up before the first read. The header is updated because the new column may be the one the
// list is sorted by.
void SearchList::addColumn(const QString &name, const QString &title, const QString &format)
{
    m_columns.append({checkedName(name), title, format});
    static_cast<ListModel *>(model)->reset();
    updateHeader();
}

void SearchList::addSearchColumn(const QString &name, const QString &caption, const QString &prompt)
{
    addSearchColumn(name, caption, prompt, QString());
}

// An empty caption falls back to the column's name, and an empty `orderBy` leaves the list sorted
// by the searched column itself. The columns in `also` are searched with the same text, and a
// match in one of them is enough.
void SearchList::addSearchColumn(const QString &name, const QString &caption, const QString &prompt,
                                 const QString &orderBy, const QStringList &also)
{
    QStringList alsoChecked;
    for (const QString &c : also)
        alsoChecked << checkedName(c);
    m_searchColumns.append({checkedName(name), caption.isEmpty() ? name : caption, prompt,
                            orderBy.isEmpty() ? QString() : checkedName(orderBy), alsoChecked});
    {
        // The first item added makes a combo box select it and signal the change; unblocked, that
        // would run searchColumnChosen and read the table while the list is still being set up.
        const QSignalBlocker block(cbxPesquisa);
        cbxPesquisa->addItem(m_searchColumns.last().caption);
        cbxPesquisa->setCurrentIndex(m_searchIndex);
    }
    cbxPesquisa->setVisible(m_searchColumns.size() > 1);
    if (m_searchColumns.size() == 1 && !prompt.isEmpty())
        lblPesquisa->setText(prompt);
    updateHeader();
}

// Takes effect at the next refresh. The condition enters the SQL as written, and its `?` marks are
// filled from `values` in the same order, after those of the search text.
void SearchList::setFilter(const QString &condition, const QVariantList &values)
{
    m_filter = condition;
    m_filterValues = values;
}

void SearchList::setUpperCase(bool on)
{
    m_upper = on;
}

QString SearchList::searchColumn() const
{
    return m_searchColumns.isEmpty() ? QString() : m_searchColumns.at(m_searchIndex).name;
}

// A column chosen by title or by sortBy comes first, then the order of the current search column,
// then the key, so there is a column to sort by even when no search column was added.
QString SearchList::sortColumn() const
{
    if (m_sortIndex >= 0)
        return m_columns.at(m_sortIndex).name;
    if (!m_searchColumns.isEmpty()) {
        const SearchColumn &s = m_searchColumns.at(m_searchIndex);
        return s.orderBy.isEmpty() ? s.name : s.orderBy;
    }
    return m_key;
}

void SearchList::setSearchColumn(const QString &name)
{
    for (int i = 0; i < m_searchColumns.size(); ++i)
        if (m_searchColumns.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            // The box signals nothing when its index stays the same, so the choice is run directly
            // to give the same reset and read.
            if (cbxPesquisa->currentIndex() == i)
                searchColumnChosen(i);
            else
                cbxPesquisa->setCurrentIndex(i);   // runs searchColumnChosen
            return;
        }
    throw std::invalid_argument(("not a search column: " + name).toStdString());
}

void SearchList::searchColumnChosen(int index)
{
    if (index < 0 || index >= m_searchColumns.size())
        return;
    m_searchIndex = index;
    if (!m_searchColumns.at(index).prompt.isEmpty())
        lblPesquisa->setText(m_searchColumns.at(index).prompt);
    // A new search column discards the order chosen by title: the list goes back to ascending in
    // that column's own order.
    m_sortIndex = -1;
    m_ascending = true;
    updateHeader();
    refresh();
}

// Accepts only a column shown in the list, compared without regard to case; another name throws
// before anything is changed.
void SearchList::sortBy(const QString &name, bool ascending)
{
    const int i = columnIndex(name);
    if (i < 0)
        throw std::invalid_argument(("not a list column: " + name).toStdString());
    m_sortIndex = i;
    m_ascending = ascending;
    updateHeader();
    refresh();
}

void SearchList::headerClicked(int section)
{
    if (section < 0 || section >= m_columns.size())
        return;
    // The first click on a title sorts ascending even when the list already
    // came in that order; only a second click on the same title reverses it.
    const bool same = m_sortIndex == section;
    m_sortIndex = section;
    // On one title the clicks give ascending, descending, ascending again; a click on another
    // title starts over at ascending.
    m_ascending = !(same && m_ascending);
    updateHeader();
    refresh();
    if (model->rowCount() > 0)
        DBGrid1->setCurrentIndex(model->index(0, 0));
}

// When the sort column is not shown the index is -1, and Qt then draws no arrow.
void SearchList::updateHeader()
{
    const int i = columnIndex(sortColumn());
    DBGrid1->horizontalHeader()->setSortIndicator(i, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int SearchList::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The order of the `?` marks here must match m_whereValues: the searched column, its `also`
// columns, then the filter. One `also` column and a filter give WHERE (a LIKE ? OR b LIKE ?) AND
// (filter); without the parentheses AND would bind tighter than OR and the filter would miss the
// first match. `withLike` requires a search column.
QString SearchList::whereSql(bool withLike) const
{
    QStringList where;
    if (withLike) {
        const QString like = QStringLiteral(" LIKE ?") + QLatin1String(kLikeEscape);
        QStringList likes{quoted(searchColumn()) + like};
        for (const QString &c : m_searchColumns.at(m_searchIndex).also)
            likes << quoted(c) + like;
        where << (likes.size() == 1 ? likes.first() : QLatin1Char('(') + likes.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    if (!m_filter.isEmpty())
        where << QLatin1Char('(') + m_filter + QLatin1Char(')');
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

// The key is selected first, so a list column at position c is read from position c + 1. The last
// two marks are the page size and the offset, which readPage binds after the values of the
// condition.
QString SearchList::buildSql(bool withLike) const
{
    QStringList cols{quoted(m_key)};
    for (const Column &c : m_columns)
        cols << quoted(c.name);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), quoted(m_table));
    sql += whereSql(withLike);
    const QString dir = m_ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    sql += QStringLiteral(" ORDER BY ") + quoted(sortColumn()) + dir;
    if (sortColumn().compare(m_key, Qt::CaseInsensitive) != 0)
        sql += QStringLiteral(", ") + quoted(m_key) + dir;   // a stable order among equal names: pages do not overlap
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    return sql;
}

// Leaves `p` ready for binding. On failure the message is kept in m_erro and emitted, and the
// statement's text is cleared so that a later call does not take it for a prepared one.
bool SearchList::prepare(Prepared &p, const QString &sql)
{
    QSqlDatabase db = Db::main();
    try {
        // The list reads on the same connection as every other statement,
        // and comes back with it after the server was down.
        Db::reabreSeFechada(db);
        // A statement lives on the connection it was prepared on, so the same text is not enough:
        // after a reopening the open count differs and it is prepared again. In the usual case of
        // paging or typing on, this returns without a trip to the server.
        if (sql == p.sql && p.db.driver() == db.driver() && p.dbOpenCount == Db::openCount(db))
            return true;
        for (int vez = 0;; ++vez) {
            p.query = QSqlQuery(db);
            // Rows are read once from first to last and copied into the list, so the driver need
            // not keep them for moving back.
            p.query.setForwardOnly(true);
            ++m_prepareCount;
            if (p.query.prepare(sql))
                break;
            const QSqlError erro = p.query.lastError();
            // A second attempt is made only when the first failed through a lost connection that
            // could be reopened; an error in the SQL itself, or a second failure, ends here.
            if (vez > 0 || !Db::reabreSePerdida(erro, db)) {
                p.sql.clear();
                m_erro = Db::falhaDoServidor(erro, sql, db).message();
                emit failed(m_erro);
                return false;
            }
        }
    } catch (const Db::Error &e) {
        p.sql.clear();
        m_erro = e.message();
        emit failed(m_erro);
        return false;
    }
    p.sql = sql;
    p.db = db;
    p.dbOpenCount = Db::openCount(db);
    return true;
}

// Runs a statement already prepared and bound, with one more attempt if the connection was lost.
// On failure the message is in m_erro.
bool SearchList::executa(Prepared &p)
{
    if (p.query.exec())
        return true;
    const QSqlError erro = p.query.lastError();
    // Taken now because `prepare` replaces the query and its bound values go with it. The text is
    // copied for a like reason: p.sql is cleared below to force a new preparation.
    const QVariantList valores = p.query.boundValues();
    const QString sql = p.sql;
    try {
        if (!Db::reabreSePerdida(erro, Db::main())) {
            m_erro = Db::falhaDoServidor(erro, sql, p.db, valores).message();
            return false;
        }
    } catch (const Db::Error &e) {
        m_erro = e.message();
        return false;
    }
    // A read that never changes anything: prepared and run again on the
    // connection opened again.
    p.sql.clear();
    if (!prepare(p, sql))
        return false;
    for (int i = 0; i < valores.size(); ++i)
        p.query.bindValue(i, valores.at(i));
    if (p.query.exec())
        return true;
    m_erro = Db::falhaDoServidor(p.query.lastError(), sql, p.db, valores).message();
    return false;
}

// Turns on the grouped reading for one order. Pages are cut by `groupColumn` and sorted by
// `orderColumn`, so both must rise together: a row of a later group may not sort before one of an
// earlier group, or the pages would not join into one order.
void SearchList::setGroupedOrder(const QString &orderColumn, const QString &groupColumn)
{
    m_groupOrder = checkedName(orderColumn);
    m_groupColumn = checkedName(groupColumn);
}

// Descending lists and other sort columns use the ordinary LIMIT and OFFSET reading.
bool SearchList::grouped() const
{
    return !m_groupColumn.isEmpty() && m_ascending && sortColumn().compare(m_groupOrder, Qt::CaseInsensitive) == 0;
}

// Reads the next page in two steps: first the range of groups it covers, then the rows of that
// range in full order. This keeps the offset within one group instead of growing with the whole
// list. For example, with a page of 100 and 30 rows already read of the last group, the first step
// reads up to 130 group values from that group on, and the second skips 30 rows and takes 100.
bool SearchList::readGroupedPage(bool withLike)
{
    const QString g = quoted(m_groupColumn);
    // An invalid m_group means nothing was read since the last refresh.
    const bool first = !m_group.isValid();
    const QString where = whereSql(withLike);
    // Adds a condition to the common WHERE, or starts one; whereSql already encloses its OR list,
    // so AND can simply follow.
    const auto e = [&where](const QString &cond) {
        return where.isEmpty() ? QStringLiteral(" WHERE ") + cond : where + QStringLiteral(" AND ") + cond;
    };
    // The groups from the one the last page ended in to the end of this
    // page, read in the index's order (the rows already read of that group
    // are among them).
    const QString boundSql = QStringLiteral("SELECT %1 FROM %2").arg(g, quoted(m_table))
                             + (first ? where : e(g + QStringLiteral(" >= ?"))) + QStringLiteral(" ORDER BY ") + g
                             + QStringLiteral(" LIMIT ?");
    if (!prepare(m_boundQuery, boundSql))
        return false;
    QSqlQuery &b = m_boundQuery.query;
    int pos = 0;
    for (const QVariant &v : std::as_const(m_whereValues))
        b.bindValue(pos++, v);
    if (!first)
        b.bindValue(pos++, m_group);
    // Rows of the last group come back in this read, so they are added to the limit; without them
    // the range could end too early to fill the page.
    const int skip = first ? 0 : m_inGroup;
    b.bindValue(pos++, skip + m_pageSize);
    if (!executa(m_boundQuery)) {
        m_boundQuery.sql.clear();
        emit failed(m_erro);
        return false;
    }
    QVariant lo, hi;
    int n = 0;
    while (b.next()) {
        if (n++ == 0)
            lo = b.value(0);
        hi = b.value(0);
    }
    // Ends this result before the next statement runs on the same connection.
    b.finish();
    // Fewer values than asked for means the table ended inside this page.
    m_lastPageFull = n >= skip + m_pageSize;
    if (n == 0)
        return true;
    // Only those groups sorted by the whole order; the rows of the first
    // one read before are skipped.
    QStringList cols{quoted(m_key)};
    for (const Column &c : m_columns)
        cols << quoted(c.name);
    // The group goes last, after the list columns, and serves only to follow the position; it is
    // not stored in the row.
    cols << g;
    const QString rowsSql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), quoted(m_table))
                            + e(g + QStringLiteral(" BETWEEN ? AND ?")) + QStringLiteral(" ORDER BY ")
                            + quoted(m_groupOrder) + QStringLiteral(" ASC, ") + quoted(m_key)
                            + QStringLiteral(" ASC LIMIT ? OFFSET ?");
    if (!prepare(m_rowsQuery, rowsSql))
        return false;
    QSqlQuery &q = m_rowsQuery.query;
    pos = 0;
    for (const QVariant &v : std::as_const(m_whereValues))
        q.bindValue(pos++, v);
    q.bindValue(pos++, lo);
    q.bindValue(pos++, hi);
    q.bindValue(pos++, m_pageSize);
    // The offset holds only while the range still starts in the group the last page ended in. If
    // that group's rows are gone meanwhile, the range starts in another group and nothing of it is
    // skipped.
    q.bindValue(pos++, !first && lo == m_group ? m_inGroup : 0);
    if (!executa(m_rowsQuery)) {
        m_rowsQuery.sql.clear();
        emit failed(m_erro);
        return false;
    }
    const int nc = m_columns.size();
    while (q.next()) {
        m_keys.append(q.value(0));
        QList<QVariant> row;
        row.reserve(nc);
        for (int c = 0; c < nc; ++c)
            row.append(q.value(c + 1));
        m_values.append(row);
        const QVariant v = q.value(nc + 1);
        // Keeps the position for the next page: the group of the last row and how many of its rows
        // were read. With 30 read, two more rows of that group make 32, and the first row of
        // another group sets the count back to 1.
        if (m_group.isValid() && v == m_group) {
            ++m_inGroup;
        } else {
            m_group = v;
            m_inGroup = 1;
        }
    }
    q.finish();
    return true;
}

// Needs m_rowsQuery prepared with the SQL of buildSql. Appends to the keys and values, which must
// stay the same length because a row number indexes both.
bool SearchList::readPage(int offset)
{
    Prepared &p = m_rowsQuery;
    int pos = 0;
    for (const QVariant &v : std::as_const(m_whereValues))
        p.query.bindValue(pos++, v);
    p.query.bindValue(pos++, m_pageSize);
    p.query.bindValue(pos++, offset);
    if (!executa(p)) {
        p.sql.clear();
        emit failed(m_erro);
        return false;
    }
    const int n = m_columns.size();
    while (p.query.next()) {
        m_keys.append(p.query.value(0));
        QList<QVariant> row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.append(p.query.value(c + 1));
        m_values.append(row);
    }
    p.query.finish();
    return true;
}

void SearchList::refresh()
{
    refreshKeeping(QVariant());
}

// Reads the list again from its first page and selects the row whose key is `keep`. Without a
// valid `keep` the first row is selected. The key is looked for in the first page only; when it is
// not there, no row is selected here.
void SearchList::refreshKeeping(const QVariant &keep)
{
    // Until a table is set, the calls that configure order and search may end here without reading
    // anything.
    if (m_table.isEmpty())
        return;
    const QString text = edtPesquisa->text();
    if (m_tableChoice) {
        const int i = m_tableChoice(text);
        m_table = i >= 0 && i < m_tableChoices.size() ? m_tableChoices.at(i) : m_baseTable;
    }
    // An empty search lists everything, also rows whose searched column is NULL.
    const bool withLike = !m_searchColumns.isEmpty() && !text.isEmpty();
    m_whereValues.clear();
    // One pattern per LIKE, counted from zero through the size of `also`: two extra columns give
    // three equal values.
    if (withLike)
        for (int i = 0; i <= m_searchColumns.at(m_searchIndex).also.size(); ++i)
            m_whereValues << PadraoPrefixo(text);
    m_whereValues << m_filterValues;

    m_keys.clear();
    m_values.clear();
    m_total = 0;
    m_countPending = false;
    m_countTimer->stop();
    // Kept for fetchMore, which must go on in the same way as the first page, together with the
    // values in m_whereValues.
    m_groupedRead = grouped();
    m_groupedWithLike = withLike;
    m_group = QVariant();
    m_inGroup = 0;
    bool ok;
    if (m_groupedRead) {
        ok = readGroupedPage(withLike);
        // The range step sets this flag before the rows are read, so a failure in the second step
        // must clear it.
        m_lastPageFull = ok && m_lastPageFull;
    } else {
        ok = prepare(m_rowsQuery, buildSql(withLike)) && readPage(0);
        m_lastPageFull = ok && m_values.size() >= m_pageSize;
    }
    m_total = int(m_values.size());
    if (m_lastPageFull) {
        // A full first page: the rows beyond it are counted once the typing
        // pauses, not on every key.
        m_countPending = true;
        // Built now, with the condition of this read, so that the count matches the rows shown.
        m_countSql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(m_table)) + whereSql(withLike);
        m_countTimer->start();
    }
    // The model must know the new rows before one of them can be made current below.
    static_cast<ListModel *>(model)->reset();
    showCount();
    if (!keep.isValid()) {
        if (!m_values.isEmpty())
            DBGrid1->setCurrentIndex(model->index(0, 0));
        return;
    }
    const qsizetype row = m_keys.indexOf(keep);
    if (row >= 0)
        DBGrid1->setCurrentIndex(model->index(int(row), 0));
}

void SearchList::showCount()
{
    // While the count waits, the rows read so far and "+": there are more.
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), m_total) +
                           (m_countPending ? QStringLiteral("+") : QString()));
}

// Runs from the timer or at once from totalCount; the pending flag makes whichever comes second do
// nothing. If the count fails, the number of rows read so far is shown.
void SearchList::countNow()
{
    if (!m_countPending)
        return;
    m_countTimer->stop();
    m_countPending = false;
    if (prepare(m_countQuery, m_countSql)) {
        QSqlQuery &q = m_countQuery.query;
        int pos = 0;
        for (const QVariant &v : std::as_const(m_whereValues))
            q.bindValue(pos++, v);
        const bool lida = executa(m_countQuery);
        QSqlQuery &c = m_countQuery.query;
        if (lida && c.next()) {
            // Rows may be deleted between the page and the count, so the total is kept from
            // falling below what the grid already holds.
            m_total = std::max(c.value(0).toInt(), int(m_values.size()));
        } else {
            // When the statement ran but gave no row, the error comes from the query; when it did
            // not run, executa left the message.
            const QString erro =
                lida ? Db::falhaDoServidor(c.lastError(), m_countQuery.sql, m_countQuery.db).message() : m_erro;
            m_countQuery.sql.clear();
            m_total = int(m_values.size());
            emit failed(erro);
        }
        c.finish();
    }
    showCount();
}

// Does not wait for the timer: a pending count runs here, so this call may go to the server.
int SearchList::totalCount()
{
    countNow();
    return m_total;
}

void SearchList::fetchMore()
{
    // The statement's text is empty after a failed read or a change of table, and then there is
    // nothing to continue.
    if (!canFetchMore() || m_rowsQuery.sql.isEmpty())
        return;
    const int before = int(m_values.size());
    // The same statement and values as the first page, from where it ended.
    bool ok;
    if (m_groupedRead) {
        ok = readGroupedPage(m_groupedWithLike);
        // A page that brought no new row also ends the reading; otherwise the grid would keep
        // asking for more.
        m_lastPageFull = ok && m_lastPageFull && m_values.size() > before;
    } else {
        // Usually just confirms that the statement is still good; after a reopening it is prepared
        // again. The rows already held are the offset: with 200 in the list the next page starts
        // at row 200, counting from zero.
        ok = prepare(m_rowsQuery, m_rowsQuery.sql) && readPage(before);
        m_lastPageFull = ok && m_values.size() - before >= m_pageSize;
    }
    if (m_countPending) {
        if (!m_lastPageFull) {
            // The end was reached before the count: every row is read.
            m_countPending = false;
            m_countTimer->stop();
            m_total = int(m_values.size());
        } else {
            // The count is still to come, so the number shown grows with the rows read and keeps
            // its "+".
            m_total = std::max(m_total, int(m_values.size()));
        }
        showCount();
    } else if (!ok || m_values.size() == before) {
        m_total = int(m_values.size());   // the rows changed meanwhile or the read failed: stop here
    }
    static_cast<ListModel *>(model)->grow();
}

int SearchList::rowCount() const
{
    return m_keys.size();
}

// An invalid value stands for a row that is not there, and callers test for that instead of
// checking the range themselves.
QVariant SearchList::keyAt(int row) const
{
    return row >= 0 && row < m_keys.size() ? m_keys.at(row) : QVariant();
}

QVariant SearchList::currentKey() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? keyAt(i.row()) : QVariant();
}

// Gives the value as read, not its displayed text. Only columns of the list can be asked for; an
// unknown name or row gives an invalid value.
QVariant SearchList::valueAt(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (row < 0 || row >= m_values.size() || c < 0)
        return {};
    return m_values.at(row).at(c);
}

// With no current row, as in an empty list, nothing is emitted.
void SearchList::activateCurrent()
{
    const QVariant key = currentKey();
    if (key.isValid())
        emit activated(key);
}

// Watches the search box and the grid. Returning true keeps the key from the widget, so Enter and
// Down in the box move to the grid and Enter in the grid chooses the row.
bool SearchList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    if (watched == DBGrid1 && isEnter(ke)) {
        activateCurrent();
        return true;
    }
    if (watched == edtPesquisa) {
        if (isEnter(ke) || ke->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
        // Capitals as typed: the key is sent again in upper case, so the
        // search runs once per key with the text as it will stay.
        const QString t = ke->text();
        if (m_upper && !t.isEmpty() && t != t.toUpper()) {
            // The key sent again passes through this filter too, but its text already equals its
            // upper case, so it goes on to the box and is not sent a third time. Code and
            // modifiers are kept from the original key.
            QKeyEvent upper(QEvent::KeyPress, ke->key(), ke->modifiers(), t.toUpper(), ke->isAutoRepeat(),
                            ke->count());
            QCoreApplication::sendEvent(edtPesquisa, &upper);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

SearchDialog::SearchDialog(QWidget *owner) : TfrmModelo(owner)
{
    // The list creates its widgets on the dialog; they are then laid out and moved into the two
    // panels. The pointers copied here refer to the same widgets, not to others.
    m_list = new SearchList(this);
    lblPesquisa = m_list->lblPesquisa;
    edtPesquisa = m_list->edtPesquisa;
    cbxPesquisa = m_list->cbxPesquisa;
    DBGrid1 = m_list->DBGrid1;

    btnSair = new QPushButton(QStringLiteral("Sair"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // In a dialog a button with autoDefault can be pressed by Enter; here Enter must move to the
    // grid or choose a row, not close the window.
    btnSair->setAutoDefault(false);

    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(lblPesquisa);
    top->addWidget(edtPesquisa, 1);
    top->addWidget(cbxPesquisa);
    top->addWidget(btnSair);
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(DBGrid1, 1);
    body->addWidget(m_list->lblQuantidade);
    lblPesquisa->setParent(Panel1);
    edtPesquisa->setParent(Panel1);
    cbxPesquisa->setParent(Panel1);
    DBGrid1->setParent(Panel2);
    m_list->lblQuantidade->setParent(Panel2);
    setTabOrder(edtPesquisa, DBGrid1);

    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &SearchList::activated, this, [this](const QVariant &code) { choose(code); });
    connect(m_list, &SearchList::failed, this, [](const QString &message) { Dialogs::error(message); });
}

void SearchDialog::setPrompt(const QString &text)
{
    lblPesquisa->setText(text);
}

// Records the key before the callback runs, so the callback can already rely on it. A database
// error raised there is shown, and the dialog still closes as accepted.
void SearchDialog::choose(const QVariant &code)
{
    if (!code.isValid())
        return;
    m_chosen = code;
    if (m_callback) {
        try {
            m_callback(code);
        } catch (const Db::Error &e) {
            Dialogs::error(e.message());
        }
    }
    accept();
}

// The base class goes first and may consume the key. Enter then does the same as in the list's
// filter, according to which widget has the focus; elsewhere it is left unhandled.
bool SearchDialog::FormKeyDown(QKeyEvent *event)
{
    if (TfrmModelo::FormKeyDown(event))
        return true;
    if (!isEnter(event))
        return false;
    QWidget *f = focusWidget();
    if (f == edtPesquisa) {
        DBGrid1->setFocus();
        return true;
    }
    if (f == DBGrid1) {
        m_list->activateCurrent();
        return true;
    }
    return false;
}

void SearchDialog::showEvent(QShowEvent *event)
{
    TfrmModelo::showEvent(event);
    // The first read waits until the dialog is shown, so the columns, filter and order set after
    // construction are in place. Showing it again keeps the list as it was.
    if (!m_loaded) {
        m_loaded = true;
        m_list->refresh();
        edtPesquisa->setFocus();
    }
}
