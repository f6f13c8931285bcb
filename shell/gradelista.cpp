#include "gradelista.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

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
    if (!mascara.isEmpty()) {
        bool ok = false;
        const double v = valor.toDouble(&ok);
        if (ok)
            return FormatFloat(mascara, v);
    }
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
    // Empty values first; numbers and dates by value, text as a person reads it.
    auto menor = [&campo](const QSqlRecord &a, const QSqlRecord &b) {
        const QVariant va = a.value(campo), vb = b.value(campo);
        if (va.isNull() || vb.isNull())
            return va.isNull() && !vb.isNull();
        if (va.typeId() == QMetaType::QString || vb.typeId() == QMetaType::QString)
            return QString::localeAwareCompare(va.toString(), vb.toString()) < 0;
        return QVariant::compare(va, vb) == QPartialOrdering::Less;
    };
    emit layoutAboutToBeChanged();
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_registros.begin(), m_registros.end(), menor);
    else
        std::stable_sort(m_registros.begin(), m_registros.end(),
                         [&menor](const QSqlRecord &a, const QSqlRecord &b) { return menor(b, a); });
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
    resizeColumnsToContents();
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

QLineEdit *CriaEditData(QWidget *parent, const char *objectName)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(objectName));
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return e;
}
