/*
 * Keeps an editable grid over the rows of one table. What was read stays in m_registros and what a
 * person types stays as plain text in m_digitado; a cell counts as changed when its typed text
 * differs from the text its stored value shows. carrega() must come first, because it sets the
 * filter that every later read and write uses. A save goes through GradeEdicao::confere(), which
 * brings in the cell still open, then grava() inside the caller's transaction, then
 * recarrega(false) once that is committed.
 */
#include "gradeedicao.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QSqlField>
#include <QSqlQuery>

namespace {

bool eInteiro(int tipo)
{
    return tipo == QMetaType::Int || tipo == QMetaType::UInt || tipo == QMetaType::LongLong
           || tipo == QMetaType::ULongLong || tipo == QMetaType::Short || tipo == QMetaType::UShort;
}

bool eNumero(int tipo)
{
    return eInteiro(tipo) || tipo == QMetaType::Double || tipo == QMetaType::Float;
}

} // namespace

bool MesmoValorLido(const QVariant &a, const QVariant &b)
{
    // A NULL number is 0 to QVariant's comparison.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

// Both names end up inside SQL text, where a name cannot be bound as a value is, so they pass
// Db::checkedName here, before any statement is built from them.
ModeloEdicao::ModeloEdicao(const QString &tabela, const QString &chave, QObject *parent)
    : QAbstractTableModel(parent), m_tabela(Db::checkedName(tabela)), m_chave(Db::checkedName(chave))
{
}

void ModeloEdicao::setTitulo(const QString &coluna, const QString &titulo)
{
    // Titles, rules and read-only columns are all kept under the lower-case name, so a caller need
    // not match the case in which the database reports the column.
    m_titulos.insert(coluna.toLower(), titulo);
    // Before carrega() there are no columns and colunaDe() gives -1: the title is only kept, and
    // titulo() finds it once the rows are read.
    if (const int c = colunaDe(coluna); c >= 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
}

void ModeloEdicao::setRegra(const QString &coluna, const RegraNumero &regra)
{
    // No change is signalled to the view, so a rule belongs before carrega(). It decides how a
    // number is shown as well as how it is read, and so which typed texts count as different.
    m_regras.insert(coluna.toLower(), regra);
}

void ModeloEdicao::setSomenteLeitura(const QString &coluna)
{
    m_somenteLeitura << coluna.toLower();
}

void ModeloEdicao::carrega(const QString &coluna, const QVariant &valor)
{
    m_filtro = Db::checkedName(coluna);
    m_valorFiltro = valor;
    recarrega(false);
}

// Replaces columns and rows together, so it runs only between the beginResetModel() and
// endResetModel() of recarrega(). A NULL filter value picks no rows, since "= NULL" is never true
// in SQL.
void ModeloEdicao::le()
{
    QSqlQuery q = Db::exec(QStringLiteral("SELECT * FROM ") + Db::quoted(m_tabela) + QStringLiteral(" WHERE ")
                               + Db::quoted(m_filtro) + QStringLiteral(" = ? ORDER BY ") + Db::quoted(m_chave),
                           {m_valorFiltro});
    // Taken from the query before its first row, so the columns and their types are known, and the
    // heads shown, even when no row matches.
    m_campos = q.record();
    // The key's text is what ties typed text to its row; without this column no row could be told
    // from another.
    Q_ASSERT(m_campos.contains(m_chave));
    m_registros.clear();
    while (q.next())
        m_registros << q.record();
}

// Typed text is found by the row's key and not by its position. If rows 5, 6 and 7 are read again
// after 5 was deleted, what was typed in 7 follows it from the third line to the second.
void ModeloEdicao::recarrega(bool mantemDigitado)
{
    beginResetModel();
    le();
    if (!mantemDigitado) {
        m_digitado.clear();
    } else {
        // A row no longer there takes what was typed in it away with it.
        QHash<QString, QHash<int, QString>> ficam;
        for (const QSqlRecord &r : std::as_const(m_registros)) {
            const QString k = r.value(m_chave).toString();
            if (m_digitado.contains(k))
                ficam.insert(k, m_digitado.value(k));
        }
        m_digitado = ficam;
    }
    endResetModel();
}

// The comparison is between texts, not values: "117283,20" typed over a shown "117.283,20" counts
// as changed, while a cell typed over and then put back as it was does not. The stored text is
// worked out at each call, so a cell also stops counting when a new read shows exactly what was
// typed.
QList<int> ModeloEdicao::digitadas(int linha) const
{
    QList<int> r;
    const auto it = m_digitado.constFind(m_registros.at(linha).value(m_chave).toString());
    if (it == m_digitado.cend())
        return r;
    for (int c = 0; c < m_campos.count(); ++c)
        if (it->contains(c) && it->value(c) != mostrado(linha, c))
            r << c;
    return r;
}

// Here `colunas` is compared with case, unlike the names given to setTitulo() or setRegra(): they
// must be written as the database reports them.
QVariantList ModeloEdicao::chavesAlteradas(const QStringList &colunas) const
{
    QVariantList chaves;
    for (int l = 0; l < m_registros.size(); ++l)
        for (const int c : digitadas(l))
            if (colunas.isEmpty() || colunas.contains(m_campos.fieldName(c))) {
                chaves << m_registros.at(l).value(m_chave);
                // One changed cell is enough; going on would list the same key once for each
                // changed cell of the row.
                break;
            }
    return chaves;
}

bool ModeloEdicao::alterado() const
{
    // Asks digitadas() and not whether m_digitado is empty, since that may still hold texts equal
    // to what the cells show.
    for (int l = 0; l < m_registros.size(); ++l)
        if (!digitadas(l).isEmpty())
            return true;
    return false;
}

QString ModeloEdicao::formata(const QVariant &valor, const RegraNumero &regra)
{
    if (!valor.isValid() || valor.isNull() || !eNumero(valor.typeId()))
        return formata(valor);
    // A whole number goes straight to its digits without passing through a double, which cannot
    // hold every integer above 2^53: 9007199254740993 would come out ending in 2.
    if (regra.tipo == TipoNumero::Inteiro && eInteiro(valor.typeId()))
        return valor.toString();
    // A rate shows the decimals it holds (12,3456), as the prints and the
    // files show it, even where its box takes fewer: rounded, it would be
    // another tax.
    if (regra.percentagem && regra.tipo != TipoNumero::Inteiro)
        return FormatarTaxa(QStringLiteral("#,##0.00"), valor.toDouble());
    return FormatarNumero(valor.toDouble(), regra);
}

QString ModeloEdicao::formata(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    // The date and the date-and-time formats are the ones valorDigitado() reads back; change one
    // side and a person could no longer retype what the cell shows.
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatarNumero(valor.toDouble(), RegraNumero::dinheiro());
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return valor.toString();
    }
}

// The stored value alone, whatever was typed. digitadas() measures typed text against it, so it
// must not go through texto(), or no cell would ever differ. The money rule is only a filler for
// columns without a rule: formata() ignores it for values that are not numbers.
QString ModeloEdicao::mostrado(int linha, int coluna) const
{
    return formata(m_registros.at(linha).value(coluna), regra(coluna).value_or(RegraNumero::dinheiro()));
}

QString ModeloEdicao::texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_registros.size() || coluna < 0 || coluna >= m_campos.count())
        return {};
    const auto it = m_digitado.constFind(m_registros.at(linha).value(m_chave).toString());
    // Tests that an entry exists, not that it has text: a cell the person emptied has an empty
    // entry, and must not fall back to the stored value.
    if (it != m_digitado.cend() && it->contains(coluna))
        return it->value(coluna);
    return mostrado(linha, coluna);
}

QString ModeloEdicao::coluna(int coluna) const
{
    return m_campos.fieldName(coluna);
}

int ModeloEdicao::colunaDe(const QString &coluna) const
{
    return m_campos.indexOf(coluna);
}

QString ModeloEdicao::titulo(int coluna) const
{
    const QString nome = m_campos.fieldName(coluna);
    return m_titulos.value(nome.toLower(), nome);
}

// The column's type comes from the last read, so before carrega() no column has a rule.
std::optional<RegraNumero> ModeloEdicao::regra(int coluna) const
{
    if (coluna < 0 || coluna >= m_campos.count())
        return std::nullopt;
    const int tipo = m_campos.field(coluna).metaType().id();
    if (!eNumero(tipo))
        return std::nullopt;
    return m_regras.value(m_campos.fieldName(coluna).toLower(),
                          eInteiro(tipo) ? RegraNumero::inteiro() : RegraNumero::dinheiro());
}

// Success is known only by `recusa` staying empty, so the caller passes an empty string for each
// cell and ignores the returned value when it was filled.
QVariant ModeloEdicao::valorDigitado(int linha, int coluna, QString *recusa) const
{
    const QString texto = this->texto(linha, coluna);
    const QString campo = titulo(coluna);
    const int tipo = m_campos.field(coluna).metaType().id();
    if (eNumero(tipo)) {
        // Always holds a rule here: regra() gives one to every column that passes the eNumero()
        // test just made.
        const RegraNumero regra = *this->regra(coluna);
        const LeituraNumero l = LeNumero(texto, campo, regra);
        if (!l.ok) {
            *recusa = l.mensagem;
            return {};
        }
        // An emptied number is stored as a NULL of the column's kind, not as 0.
        if (l.vazio)
            return QVariant(QMetaType(eInteiro(tipo) ? QMetaType::LongLong : QMetaType::Double));
        return regra.tipo == TipoNumero::Inteiro ? QVariant(l.unidades) : QVariant(l.valor);
    }
    if (tipo == QMetaType::QDate) {
        const QString t = texto.trimmed();
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::QDate));
        // The whole pattern must match a real day: "31/02/2024" and "01/02/24" are both refused.
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            *recusa = QStringLiteral("O campo \"%1\" não contém uma data válida (dd/mm/aaaa).").arg(campo);
        else if (!DataNoIntervalo(d))
            *recusa = MensagemIntervaloDatas(QLatin1Char('"') + campo + QLatin1Char('"'));
        return d;
    }
    if (tipo == QMetaType::QDateTime) {
        const QString t = texto.trimmed();
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::QDateTime));
        // The seconds are required: "05/03/2024 14:30" is refused.
        const QDateTime d = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!d.isValid() || !DataNoIntervalo(d.date()))
            *recusa = QStringLiteral("O campo \"%1\" não contém uma data e hora válidas (dd/mm/aaaa hh:mm:ss).").arg(campo);
        return d;
    }
    *recusa = ConfereTextoNaColuna(texto, m_tabela, m_campos.fieldName(coluna), QLatin1Char('"') + campo + QLatin1Char('"'));
    // Kept exactly as typed, spaces at the ends included; only dates are trimmed in this method.
    return texto;
}

// Looks only at cells that differ from what they showed, so a value already stored that its rule
// would refuse does not block saving the rest.
std::optional<ModeloEdicao::Recusa> ModeloEdicao::confere() const
{
    for (int l = 0; l < m_registros.size(); ++l)
        for (const int c : digitadas(l)) {
            QString recusa;
            valorDigitado(l, c, &recusa);
            if (!recusa.isEmpty())
                return Recusa{recusa, l, c};
        }
    return std::nullopt;
}

// Works in three passes: check every typed cell, compare every typed row with what is stored now,
// and only then write. Any refusal of its own therefore comes before the first UPDATE. Afterwards
// m_registros still holds the old values, so a second grava() without recarrega(false) would take
// this save's own new values for another workstation's change and refuse.
void ModeloEdicao::grava()
{
    if (const auto r = confere())
        throw Db::Error(r->mensagem);
    QList<int> linhas;
    for (int l = 0; l < m_registros.size(); ++l)
        if (!digitadas(l).isEmpty())
            linhas << l;
    // With nothing changed, no row is locked.
    if (linhas.isEmpty())
        return;
    // The rows as stored now, held until the caller's transaction ends: what
    // is written goes only to rows still there, over values still as read.
    QHash<QString, QSqlRecord> guardados;
    // The same filter as in le(), so a row since moved to another filter value is missing from the
    // result just as a deleted one is.
    QSqlQuery q = Db::exec(QStringLiteral("SELECT * FROM ") + Db::quoted(m_tabela) + QStringLiteral(" WHERE ")
                               + Db::quoted(m_filtro) + QStringLiteral(" = ? ORDER BY ") + Db::quoted(m_chave)
                               + QStringLiteral(" FOR UPDATE"),
                           {m_valorFiltro});
    while (q.next())
        guardados.insert(q.record().value(m_chave).toString(), q.record());
    const int colunaChave = m_campos.indexOf(m_chave);
    for (const int l : std::as_const(linhas)) {
        const QString chave = m_registros.at(l).value(m_chave).toString();
        const QString linha = QStringLiteral("A linha %1 (\"%2\" %3)").arg(l + 1).arg(titulo(colunaChave), chave);
        const auto guardado = guardados.constFind(chave);
        if (guardado == guardados.cend())
            throw Db::Error(linha + QStringLiteral(" não existe mais: foi excluída em outra estação. Nada foi gravado."));
        // Only the typed cells are compared. A change made elsewhere to another column of the row
        // is no conflict, because the UPDATE below leaves that column alone.
        for (const int c : digitadas(l))
            if (!MesmoValorLido(guardado->value(c), m_registros.at(l).value(c))) {
                const QString agora = formata(guardado->value(c), regra(c).value_or(RegraNumero::dinheiro()));
                // The row shows what is stored now; saving again writes
                // what was typed over it.
                m_registros[l] = *guardado;
                // The whole row is signalled, since any column may have come back different; cells
                // typed into go on showing their typed text.
                Q_EMIT dataChanged(index(l, 0), index(l, m_campos.count() - 1), {Qt::DisplayRole, Qt::EditRole});
                throw Db::Error(linha + QStringLiteral(": \"%1\" foi alterado em outra estação depois de lido (agora \"%2\")."
                                                      " Nada foi gravado. Gravando de novo, fica o que foi digitado.")
                                            .arg(titulo(c), agora));
            }
    }
    for (const int l : std::as_const(linhas)) {
        QStringList sets;
        QVariantList valores;
        for (const int c : digitadas(l)) {
            // Not looked at again: confere() passed these same cells at the top, and any change to
            // m_registros since then ends in a throw.
            QString recusa;
            valores << valorDigitado(l, c, &recusa);
            sets << Db::quoted(m_campos.fieldName(c)) + QStringLiteral(" = ?");
        }
        // The values must follow the order of the question marks: typed cells, then key, then
        // filter. Two typed cells make four values.
        valores << m_registros.at(l).value(m_chave) << m_valorFiltro;
        Db::exec(QStringLiteral("UPDATE ") + Db::quoted(m_tabela) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                     + QStringLiteral(" WHERE ") + Db::quoted(m_chave) + QStringLiteral(" = ? AND ") + Db::quoted(m_filtro)
                     + QStringLiteral(" = ?"),
                 valores);
    }
}

int ModeloEdicao::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_registros.size());
}

int ModeloEdicao::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_campos.count();
}

// Shown text and editor text are the same, so a cell opens with exactly the text that digitadas()
// compares against.
QVariant ModeloEdicao::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return texto(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && eNumero(m_campos.field(index.column()).metaType().id()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Accepts any text, even one that cannot be stored, and returns true: the refusal waits for
// confere(), so a person can leave a cell half right and come back to it.
bool ModeloEdicao::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString k = m_registros.at(index.row()).value(m_chave).toString();
    m_digitado[k].insert(index.column(), value.toString());
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ModeloEdicao::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    const QString nome = m_campos.fieldName(index.column()).toLower();
    if (nome != m_chave.toLower() && nome != m_filtro.toLower() && !m_somenteLeitura.contains(nome))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloEdicao::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_campos.count())
        return titulo(section);
    // The base class numbers the lines from 1, which agrees with the "A linha %1" of grava()'s
    // messages.
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The view does not own a model given to setModel(); passing the grid as the model's parent is
// what deletes it with the grid.
GradeEdicao::GradeEdicao(const QString &tabela, const QString &chave, QWidget *parent)
    : QTableView(parent), m_modelo(new ModeloEdicao(tabela, chave, this))
{
    setModel(m_modelo);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Call it before the model's grava(), which sees only text already handed to setData() and would
// miss what is in an open editor.
bool GradeEdicao::confere()
{
    // A cell still open holds what the person sees: it counts. (Qt looks the
    // widget up among the grid's open cells and leaves any other alone.)
    if (QWidget *foco = QApplication::focusWidget(); foco && state() == QAbstractItemView::EditingState)
        commitData(foco);
    const auto r = m_modelo->confere();
    if (!r)
        return true;
    Dialogs::warning(r->mensagem);
    const QModelIndex i = m_modelo->index(r->linha, r->coluna);
    // The refused cell becomes current and the grid takes the focus back from the dialog, so the
    // next key typed opens that very cell.
    setCurrentIndex(i);
    scrollTo(i);
    setFocus();
    return false;
}
