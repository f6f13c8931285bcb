#include "gradelista.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/maskeddateedit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <cmath>
#include <vector>

namespace {

// A value a column must show whole: digits and no letters (an amount, a
// quantity, a date, a time, a code, a CPF), an "R$" before it allowed.
bool pareceValor(QStringView texto)
{
    texto = texto.trimmed();
    if (texto.startsWith(QLatin1String("R$")))
        texto = texto.mid(2);
    bool digito = false;
    for (const QChar c : texto) {
        if (c.isLetter())
            return false;
        digito = digito || c.isDigit();
    }
    return digito;
}

class AjusteColunas : public QObject
{
public:
    explicit AjusteColunas(QTableView *grade) : QObject(grade), m_grade(grade)
    {
        setObjectName(QStringLiteral("zAjusteColunas"));
        grade->setWordWrap(false);
        m_aplicar.setSingleShot(true);
        m_aplicar.setInterval(0);
        connect(&m_aplicar, &QTimer::timeout, this, [this] { aplica(); });
        QHeaderView *h = grade->horizontalHeader();
        connect(h, &QHeaderView::sectionCountChanged, this, [this] { religa(); });
        connect(h, &QHeaderView::sectionResized, this, [this](int secao, int, int) {
            if (!m_ajustando && m_arrastando)
                m_aMao.insert(secao);
        });
        h->viewport()->installEventFilter(this);
        grade->viewport()->installEventFilter(this);
        grade->installEventFilter(this);
        religa();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!gradeViva())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched == m_grade->horizontalHeader()->viewport())
                m_arrastando = true;
            break;
        case QEvent::MouseButtonRelease:
            if (watched == m_grade->horizontalHeader()->viewport())
                m_arrastando = false;
            break;
        case QEvent::Resize:
            if (watched == m_grade->viewport()) {
                medeVisiveis();
                aplica();
            }
            break;
        case QEvent::Paint:
            // What is about to be drawn was measured and laid out first: a
            // value scrolled into view widens its column before it shows.
            if (watched == m_grade->viewport() && (medeVisiveis() || m_aplicar.isActive()))
                aplica();
            break;
        case QEvent::Show:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            if (watched == m_grade) {
                if (event->type() != QEvent::Show)
                    recomeca();
                aplica();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Whether the grid is still whole. A model the grid owns (a table
    // widget's) is deleted with the grid's children, after the grid's own
    // part is gone, and may still signal then (a model clearing its rows);
    // the grid, as seen from here, is by then a plain widget. A virtual call
    // on an object being destroyed answers for the class being destroyed.
    bool gradeViva() const
    {
        return parent() && parent()->metaObject()->inherits(&QTableView::staticMetaObject);
    }

    // A new model (or the first): followed from its first rows.
    void religa()
    {
        if (!gradeViva())
            return;
        QAbstractItemModel *m = m_grade->model();
        if (m != m_modelo) {
            if (m_modelo)
                disconnect(m_modelo, nullptr, this, nullptr);
            m_modelo = m;
            if (m) {
                connect(m, &QAbstractItemModel::modelReset, this, [this] { recomeca(); });
                connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { recomeca(); });
                connect(m, &QAbstractItemModel::columnsInserted, this, [this] { recomeca(); });
                connect(m, &QAbstractItemModel::columnsRemoved, this, [this] { recomeca(); });
                connect(m, &QAbstractItemModel::headerDataChanged, this, [this] { agenda(); });
                // Rows in another order: the same values, at other places.
                const auto emOutraOrdem = [this] { esqueceLinhas(0, int(m_medida.size()) - 1); };
                connect(m, &QAbstractItemModel::layoutChanged, this, emOutraOrdem);
                connect(m, &QAbstractItemModel::rowsMoved, this, emOutraOrdem);
                connect(m, &QAbstractItemModel::rowsInserted, this,
                        [this](const QModelIndex &pai, int primeira, int ultima) {
                            if (!pai.isValid())
                                acrescentadas(primeira, ultima);
                        });
                connect(m, &QAbstractItemModel::dataChanged, this,
                        [this](const QModelIndex &de, const QModelIndex &ate) {
                            if (!de.parent().isValid())
                                mudadas(de.row(), ate.row(), de.column(), ate.column());
                        });
            }
        }
        recomeca();
    }

    // A list's rows are many (a period's ranking holds tens of thousands)
    // and measuring a row costs about as much as drawing it, so the widths
    // never come from every row: from the rows in view and a sample spread
    // over the list (its first and last rows among them), and then from each
    // row as it comes into view, widening only. A value is always measured
    // before it is drawn, however far down it stands.
    static constexpr int kAmostra = 32;

    // New rows (or the first): the widths start again from them.
    void recomeca()
    {
        if (!gradeViva())
            return;
        const int colunas = m_modelo ? m_modelo->columnCount() : 0;
        m_valor = QList<int>(colunas, 0);
        m_texto = QList<int>(colunas, 0);
        m_medida.assign(m_modelo ? size_t(std::max(m_modelo->rowCount(), 0)) : 0, 0);
        amostra(0, int(m_medida.size()) - 1);
        medeVisiveis();
        agenda();
    }

    // Rows inserted at `primeira`..`ultima`: a few of them measured now,
    // the rest as they come into view.
    void acrescentadas(int primeira, int ultima)
    {
        if (!sincronizada(int(m_medida.size()) + (ultima - primeira + 1)))
            return recomeca();
        m_medida.insert(m_medida.begin() + primeira, size_t(ultima - primeira + 1), 0);
        amostra(primeira, ultima);
        agenda();
    }

    // Cells changed: a few rows measured again in the columns changed; of
    // more, a sample, the others measured again as they come into view.
    void mudadas(int de, int ate, int c0, int c1)
    {
        if (!sincronizada(int(m_medida.size())))
            return recomeca();
        de = std::max(de, 0);
        ate = std::min(ate, int(m_medida.size()) - 1);
        if (ate - de + 1 <= kAmostra) {
            for (int l = de; l <= ate; ++l)
                medeLinha(l, c0, c1);
        } else {
            esqueceLinhas(de, ate);
            amostra(de, ate);
        }
        agenda();
    }

    // Rows whose place or values changed: measured again as they come into
    // view (the widths reached stay).
    void esqueceLinhas(int de, int ate)
    {
        if (!sincronizada(int(m_medida.size())))
            return recomeca();
        for (int l = std::max(de, 0); l <= ate && l < int(m_medida.size()); ++l)
            m_medida[size_t(l)] = 0;
        agenda();
    }

    // Whether what is known of the rows and columns still matches the model
    // (that holds `linhas` rows).
    bool sincronizada(int linhas) const
    {
        return m_modelo && m_modelo->columnCount() == m_valor.size() && m_modelo->rowCount() == linhas;
    }

    // At most kAmostra rows of `de`..`ate`, evenly spread, both ends among them.
    bool amostra(int de, int ate)
    {
        const int n = ate - de + 1;
        if (n <= 0)
            return false;
        bool cresceu = false;
        const int k = std::min(n, kAmostra);
        for (int i = 0; i < k; ++i) {
            const int l = k == 1 ? de : de + int(qint64(n - 1) * i / (k - 1));
            cresceu = medeLinha(l) || cresceu;
        }
        return cresceu;
    }

    // The rows in view not measured yet; true when a width grew.
    bool medeVisiveis()
    {
        if (!gradeViva() || !m_modelo || m_medida.empty() || !sincronizada(int(m_medida.size())))
            return false;
        const QHeaderView *v = m_grade->verticalHeader();
        const int altura = m_grade->viewport()->height();
        int de = 0;
        int ate = 0;
        if (v->count() == int(m_medida.size())) {
            de = std::max(v->visualIndexAt(0), 0);
            ate = v->visualIndexAt(std::max(altura - 1, 0));
            if (ate < 0)
                ate = v->count() - 1;
        } else {
            // The grid has not taken the rows in yet: the first screenful.
            ate = altura / std::max(v->defaultSectionSize(), 1);
        }
        // Bounded by the view's height whatever the rows (hidden ones, a
        // header out of step).
        ate = std::min({ate, de + std::max(altura, 0) / std::max(v->minimumSectionSize(), 1) + 1,
                        int(m_medida.size()) - 1});
        bool cresceu = false;
        for (int i = de; i <= ate; ++i) {
            const int l = v->count() == int(m_medida.size()) ? v->logicalIndex(i) : i;
            if (l >= 0 && l < int(m_medida.size()) && !m_medida[size_t(l)])
                cresceu = medeLinha(l) || cresceu;
        }
        return cresceu;
    }

    // The widest value and the widest text of row `l` in columns `c0`..`c1`
    // (every column: the row counts as measured), as the grid draws them
    // (its font, the cell's margins); true when a width grew.
    bool medeLinha(int l, int c0 = 0, int c1 = -1)
    {
        if (!gradeViva() || !m_modelo || l < 0 || l >= int(m_medida.size()))
            return false;
        const bool todas = c0 <= 0 && (c1 < 0 || c1 >= int(m_valor.size()) - 1);
        c0 = std::max(c0, 0);
        c1 = c1 < 0 ? int(m_valor.size()) - 1 : std::min(c1, int(m_valor.size()) - 1);
        const QStyle *estilo = m_grade->style();
        const int margem = 2 * (estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grade) + 1)
                         + (m_grade->showGrid() ? 1 : 0);
        const QFontMetricsF fm(m_grade->font());
        bool cresceu = false;
        for (int c = c0; c <= c1; ++c) {
            const QModelIndex i = m_modelo->index(l, c);
            const QString texto = i.data(Qt::DisplayRole).toString();
            if (texto.isEmpty())
                continue;
            const QVariant fonte = i.data(Qt::FontRole);
            double largura = fonte.isValid() ? QFontMetricsF(fonte.value<QFont>()).horizontalAdvance(texto)
                                             : fm.horizontalAdvance(texto);
            int extra = margem;
            if (i.data(Qt::DecorationRole).isValid())
                extra += m_grade->iconSize().isValid() ? m_grade->iconSize().width() + margem
                                                       : estilo->pixelMetric(QStyle::PM_SmallIconSize) + margem;
            if (i.data(Qt::CheckStateRole).isValid())
                extra += estilo->pixelMetric(QStyle::PM_IndicatorWidth) + margem;
            const int w = int(std::ceil(largura)) + extra;
            int &maior = pareceValor(texto) ? m_valor[c] : m_texto[c];
            if (w > maior) {
                maior = w;
                cresceu = true;
            }
        }
        if (todas)
            m_medida[size_t(l)] = 1;
        return cresceu;
    }

    void agenda() { m_aplicar.start(); }

    void aplica()
    {
        m_aplicar.stop();
        if (!gradeViva())
            return;
        QHeaderView *h = m_grade->horizontalHeader();
        const int colunas = std::min(int(m_valor.size()), h->count());
        if (colunas == 0)
            return;
        // The screen's own sizing gives way to this one; a column it made to
        // stretch (or the last, where the screen asked for that) keeps
        // taking what is left over.
        if (!m_tomado) {
            m_tomado = true;
            for (int c = 0; c < h->count(); ++c)
                if (h->sectionResizeMode(c) == QHeaderView::Stretch)
                    m_esticar.insert(c);
            if (h->stretchLastSection() && m_esticar.isEmpty())
                m_esticar.insert(h->logicalIndex(h->count() - 1));
            h->setStretchLastSection(false);
            h->setSectionResizeMode(QHeaderView::Interactive);
        }
        struct Coluna
        {
            int c, largura, piso, natural;
            bool texto;
        };
        QList<Coluna> lista;
        int ocupado = 0;
        int somaNatural = 0;
        for (int c = 0; c < colunas; ++c) {
            if (m_grade->isColumnHidden(c))
                continue;
            const int titulo = h->isHidden() ? 0 : h->sectionSizeHint(c);
            const int natural = std::max({titulo, m_valor[c], m_texto[c]});
            if (m_aMao.contains(c)) {
                // The person's width, widened only to show the values.
                ocupado += std::max(h->sectionSize(c), m_valor[c]);
                lista.append({c, std::max(h->sectionSize(c), m_valor[c]), 0, 0, false});
                continue;
            }
            const bool texto = m_texto[c] > 0 || m_valor[c] == 0 || m_esticar.contains(c);
            const int piso = std::max(m_valor[c], std::min(natural, titulo));
            lista.append({c, natural, piso, natural, texto});
            if (texto)
                somaNatural += natural;
            else
                ocupado += natural;
        }
        const int livre = m_grade->viewport()->width() - ocupado;
        if (somaNatural > 0) {
            if (somaNatural > livre) {
                // Too little room: each text column gives up its part, down
                // to its title and the values it holds.
                int resto = livre;
                Coluna *ultima = nullptr;
                for (Coluna &k : lista)
                    if (k.texto) {
                        k.largura = std::max(k.piso, int(qint64(k.natural) * std::max(livre, 0) / somaNatural));
                        resto -= k.largura;
                        ultima = &k;
                    }
                if (ultima && resto > 0)   // what the rounding left
                    ultima->largura += resto;
                // Where that still does not fit, the grid scrolls sideways
                // anyway: cutting a text there ("C…" for CAIXA) saves no
                // scrolling, so every text column shows its longest value.
                if (resto < 0)
                    for (Coluna &k : lista)
                        if (k.texto)
                            k.largura = k.natural;
            } else {
                // Room to spare: to the columns the screen made to stretch,
                // else to every text column by its width.
                int sobra = livre - somaNatural;
                int recebem = 0;
                for (const Coluna &k : std::as_const(lista))
                    if (k.texto && (m_esticar.isEmpty() || m_esticar.contains(k.c)))
                        recebem += k.natural;
                for (Coluna &k : lista) {
                    if (!k.texto || !(m_esticar.isEmpty() || m_esticar.contains(k.c)) || recebem == 0)
                        continue;
                    const int parte = int(qint64(sobra) * k.natural / recebem);
                    k.largura += parte;
                    sobra -= parte;
                    recebem -= k.natural;
                }
            }
        }
        m_ajustando = true;
        for (const Coluna &k : std::as_const(lista))
            if (h->sectionSize(k.c) != k.largura)
                h->resizeSection(k.c, k.largura);
        m_ajustando = false;
    }

    QTableView *m_grade;
    QPointer<QAbstractItemModel> m_modelo;
    QList<int> m_valor;   // by column: the widest value shown
    QList<int> m_texto;   // by column: the widest text shown
    std::vector<char> m_medida;   // by row: measured since the widths started again
    QSet<int> m_esticar;
    QSet<int> m_aMao;
    QTimer m_aplicar;
    bool m_tomado = false;
    bool m_ajustando = false;
    bool m_arrastando = false;
};

bool gradeDoQt(const QTableView *grade)
{
    if (grade->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget *w = grade->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QCalendarWidget *>(w))
            return true;
    return false;
}

} // namespace

void AjustaColunasAoConteudo(QTableView *grade)
{
    if (!grade || gradeDoQt(grade)
        || grade->findChild<QObject *>(QStringLiteral("zAjusteColunas"), Qt::FindDirectChildrenOnly))
        return;
    new AjusteColunas(grade);
}

void ModeloLista::setColunas(const QList<ColunaLista> &colunas)
{
    beginResetModel();
    m_colunas = colunas;
    endResetModel();
}

void ModeloLista::setRegistros(const QList<QSqlRecord> &registros)
{
    beginResetModel();
    m_registros = registros;
    endResetModel();
}

void ModeloLista::acrescenta(const QList<QSqlRecord> &registros)
{
    if (registros.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_registros.size()), int(m_registros.size() + registros.size()) - 1);
    m_registros.append(registros);
    endInsertRows();
}

QString ModeloLista::formata(const QVariant &valor, const QString &mascara)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default: break;
    }
    // A server's exact sum of money comes as its decimal text: formatted
    // from its centavos, every digit kept.
    if (QString texto; !mascara.isEmpty() && FormatarPelaMascara(mascara, valor, texto))
        return texto;
    return valor.toString();
}

QString ModeloLista::texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_registros.size() || coluna < 0 || coluna >= m_colunas.size())
        return QString();
    const ColunaLista &c = m_colunas.at(coluna);
    return formata(m_registros.at(linha).value(c.campo), c.mascara);
}

int ModeloLista::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_registros.size());
}

int ModeloLista::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloLista::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return texto(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (!m_colunas.at(index.column()).mascara.isEmpty())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!m_cores)
            return {};
        const Cores c = m_cores(m_registros.at(index.row()), index.row());
        const QColor &cor = role == Qt::BackgroundRole ? c.fundo : c.texto;
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    default: return {};
    }
}

QVariant ModeloLista::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_colunas.size())
        return m_colunas.at(section).titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ModeloLista::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_colunas.size())
        return;
    const QString campo = m_colunas.at(column).campo;
    // Each row's value read once, not at every comparison (a list of
    // thousands compares each row many times): a server's exact sum of money
    // (its decimal text) by its centavos.
    struct Chave
    {
        QVariant valor;
        bool exato = false;
        qint64 centavos = 0;
    };
    std::vector<Chave> chaves;
    chaves.reserve(size_t(m_registros.size()));
    for (const QSqlRecord &r : std::as_const(m_registros)) {
        Chave k{r.value(campo)};
        k.exato = DecimalExato(k.valor);
        if (k.exato)
            k.centavos = CentavosDe(k.valor);
        chaves.push_back(std::move(k));
    }
    // Empty values first; numbers and dates by value, text as a person reads it.
    auto menor = [&chaves](qsizetype i, qsizetype j) {
        const Chave &a = chaves[size_t(i)], &b = chaves[size_t(j)];
        const QVariant &va = a.valor, &vb = b.valor;
        if (va.isNull() || vb.isNull())
            return va.isNull() && !vb.isNull();
        if (a.exato && b.exato)
            return a.centavos < b.centavos;
        if (va.typeId() == QMetaType::QString || vb.typeId() == QMetaType::QString)
            return QString::localeAwareCompare(va.toString(), vb.toString()) < 0;
        return QVariant::compare(va, vb) == QPartialOrdering::Less;
    };
    std::vector<qsizetype> ordem(chaves.size());
    std::iota(ordem.begin(), ordem.end(), qsizetype(0));
    if (order == Qt::AscendingOrder)
        std::stable_sort(ordem.begin(), ordem.end(), menor);
    else
        std::stable_sort(ordem.begin(), ordem.end(), [&menor](qsizetype i, qsizetype j) { return menor(j, i); });
    emit layoutAboutToBeChanged();
    QList<QSqlRecord> ordenados;
    ordenados.reserve(m_registros.size());
    for (const qsizetype i : ordem)
        ordenados << m_registros.at(i);
    m_registros = std::move(ordenados);
    emit layoutChanged();
}

// ---------------------------------------------------------------------------

GradeLista::GradeLista(QWidget *parent) : QTableView(parent), m_modelo(new ModeloLista(this))
{
    setModel(m_modelo);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    AjustaColunasAoConteudo(this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        m_ordem = (secao == m_colunaOrdem && m_ordem == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder;
        m_colunaOrdem = secao;
        if (m_ordenaNoServidor) {
            if (secao < 0 || secao >= m_modelo->colunas().size())
                return;
            m_ordenaNoServidor(m_modelo->colunas().at(secao).campo, m_ordem);
        } else {
            m_modelo->sort(secao, m_ordem);
        }
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(secao, m_ordem);
        vaiPara(0);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid()) {
            vaiPara(i.row());
            escolheAtual();
        }
    });
}

void GradeLista::setZebra()
{
    m_modelo->setCores([](const QSqlRecord &, int linha) {
        if (linha % 2 == 1)
            return ModeloLista::Cores{QColor(Qt::gray), QColor(Qt::white)};
        return ModeloLista::Cores{QColor(Qt::white), QColor(Qt::black)};
    });
}

int GradeLista::carrega(const QString &sql, const QVariantList &valores)
{
    m_modelo->setRegistros(Db::rows(sql, valores));
    if (!m_ordenaNoServidor) {
        // New rows in the statement's own order.
        m_colunaOrdem = -1;
        horizontalHeader()->setSortIndicatorShown(false);
    }
    vaiPara(0);
    return quantidade();
}

int GradeLista::carregaOuAvisa(const QString &sql, const QVariantList &valores)
{
    try {
        return carrega(sql, valores);
    } catch (const Db::Error &e) {
        limpa();
        Dialogs::error(e.message());
    }
    return 0;
}

void GradeLista::limpa()
{
    m_modelo->setRegistros({});
}

int GradeLista::linhaAtual() const
{
    return quantidade() == 0 ? -1 : std::max(0, currentIndex().row());
}

QSqlRecord GradeLista::registroAtual() const
{
    const int l = linhaAtual();
    return l < 0 ? QSqlRecord() : m_modelo->registro(l);
}

void GradeLista::vaiPara(int linha)
{
    if (quantidade() == 0)
        return;
    linha = std::clamp(linha, 0, quantidade() - 1);
    const QModelIndex i = m_modelo->index(linha, std::max(0, currentIndex().column()));
    setCurrentIndex(i);
    scrollTo(i);
}

void GradeLista::anterior()
{
    vaiPara(linhaAtual() - 1);
}

void GradeLista::proximo()
{
    vaiPara(linhaAtual() + 1);
}

void GradeLista::escolheAtual()
{
    if (quantidade() > 0)
        emit escolhido(registroAtual());
}

void GradeLista::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        escolheAtual();
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

PainelDetalhes::PainelDetalhes(QWidget *parent) : QWidget(parent), m_form(new QFormLayout(this)) {}

QLineEdit *PainelDetalhes::adiciona(const QString &nome, const QString &rotulo, const QString &campo, bool editavel)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(nome);
    e->setReadOnly(!editavel);
    m_form->addRow(rotulo, e);
    m_campos.append({e, campo});
    return e;
}

void PainelDetalhes::mostra(const QSqlRecord &registro)
{
    for (const Campo &c : m_campos) {
        c.edit->setText(ModeloLista::formata(registro.value(c.campo)));
        c.edit->setCursorPosition(0);
    }
}

void CamposDetalheCliente(PainelDetalhes *p, bool primeiraCompra)
{
    p->adiciona(QStringLiteral("dbedtCodCli"), QStringLiteral("Código:"), QStringLiteral("codcli"));
    p->adiciona(QStringLiteral("dbedtCliente"), QStringLiteral("Cliente:"), QStringLiteral("cliente"));
    p->adiciona(QStringLiteral("dbedtEndereco"), QStringLiteral("Endereço:"), QStringLiteral("endereco"));
    p->adiciona(QStringLiteral("dbedtBairro"), QStringLiteral("Bairro:"), QStringLiteral("bairro"));
    p->adiciona(QStringLiteral("dbedtCidade"), QStringLiteral("Cidade:"), QStringLiteral("cidade"));
    p->adiciona(QStringLiteral("dbedtUF"), QStringLiteral("UF:"), QStringLiteral("uf"));
    p->adiciona(QStringLiteral("dbedtCep"), QStringLiteral("CEP:"), QStringLiteral("cep"));
    // The CPF stays open so that it can be selected and copied whole.
    p->adiciona(QStringLiteral("dbedtCpf"), QStringLiteral("CPF:"), QStringLiteral("cpf"), true);
    p->adiciona(QStringLiteral("dbedtTel1"), QStringLiteral("Telefone 1:"), QStringLiteral("tel1"));
    p->adiciona(QStringLiteral("dbedtTel2"), QStringLiteral("Telefone 2:"), QStringLiteral("tel2"));
    p->adiciona(QStringLiteral("dbedtTel3"), QStringLiteral("Telefone 3:"), QStringLiteral("tel3"));
    p->adiciona(QStringLiteral("dbedtDtCadastro"), QStringLiteral("Dt. Cadastro:"), QStringLiteral("dtcadastro"));
    p->adiciona(QStringLiteral("dbedtDtNascimento"), QStringLiteral("Dt. Nascimento:"),
                QStringLiteral("dtnascimento"));
    p->adiciona(QStringLiteral("dbedtDtUltVisita"), QStringLiteral("Dt. Últ. Visita:"), QStringLiteral("dtultvisita"));
    if (primeiraCompra)
        p->adiciona(QStringLiteral("dbedtDtPrimeiroServico"), QStringLiteral("1ª Compra:"),
                    QStringLiteral("dtprimeiroservico"));
}

// ---------------------------------------------------------------------------

bool TfrmListaModelo::FormKeyDown(QKeyEvent *event)
{
    if (TfrmModelo::FormKeyDown(event))
        return true;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (auto *grade = qobject_cast<GradeLista *>(QApplication::focusWidget())) {
        grade->escolheAtual();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

DataDigitada LeData(const QLineEdit *edit)
{
    const QString t = edit->text();
    bool algum = false;
    for (const QChar c : t)
        algum = algum || c.isDigit();
    if (!algum)
        return {};
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return {DataNoIntervalo(d) ? d : QDate(), false};
}

namespace {
// As wide as a whole date in its font, whatever font it is given: a row
// short of room squeezes something else, a row with room to spare does
// not stretch it.
class CaixaDeData : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    QSize minimumSizeHint() const override
    {
        return QSize(LarguraDeUmaData(this), QLineEdit::minimumSizeHint().height());
    }
    QSize sizeHint() const override
    {
        return QSize(minimumSizeHint().width() + fontMetrics().horizontalAdvance(QLatin1Char('0')),
                     QLineEdit::sizeHint().height());
    }
};
} // namespace

QLineEdit *CriaEditData(QWidget *parent, const char *objectName)
{
    auto *e = new CaixaDeData(parent);
    e->setObjectName(QLatin1String(objectName));
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    e->setSizePolicy(QSizePolicy::Maximum, e->sizePolicy().verticalPolicy());
    return e;
}
