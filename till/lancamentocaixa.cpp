/*
 * Runs the dialog that records one cash movement and lists those not yet closed. The same class
 * serves both kinds of movement: the DescricaoLancamento copied into m_d supplies the table, the
 * columns and the wording, and its table and column names pass through Db::checkedName before they
 * enter the SQL. The constructor builds both tabs and loads the list. Leaving through btnSairClick
 * validates the entry, asks, inserts and closes, while ExcluirLancamento1Click deletes the
 * selected row and loads the list again.
 */
#include "lancamentocaixa.h"

#include "campovalor.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/routines.h"
#include "shell/fieldbinding.h"
#include "shell/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Fills a combo with the active employees, the code kept as item data. An employee no longer
// active cannot be chosen, though atualizaLista still shows the name on older rows because it does
// not filter by ativo.
QComboBox *comboFuncionarios(QWidget *parent, const char *nome)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(nome));
    // The blank first entry carries an invalid QVariant. btnSairClick relies on that to tell that
    // no till employee was chosen.
    c->addItem(QString(), QVariant());
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codfunc, nome FROM cadfunc WHERE ativo = 'S' ORDER BY nome")))
        c->addItem(r.value(1).toString(), r.value(0));
    return c;
}

} // namespace

TfrmLancamentoCaixa::TfrmLancamentoCaixa(const DescricaoLancamento &descricao, QWidget *owner)
    : TfrmModelo(owner), m_d(descricao)
{
    setObjectName(QLatin1String(m_d.objeto));
    setWindowTitle(m_d.titulo);
    resize(640, 420);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *detalhes = new QWidget(PageControl1);
    auto *form = new QFormLayout(detalhes);
    cbxFuncionario = comboFuncionarios(detalhes, "cbxFuncionario");
    edtValor = new QLineEdit(detalhes);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    InstalaFiltroDecimal(edtValor);
    NomeiaCampoNumero(edtValor, QStringLiteral("Valor:"));
    edtHistorico = new QLineEdit(detalhes);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    edtHistorico->setMaxLength(70);
    ForcaMaiusculas(edtHistorico);
    cbxFuncCaixa = comboFuncionarios(detalhes, "cbxFuncCaixa");
    form->addRow(m_d.rotuloFuncionario, cbxFuncionario);
    form->addRow(QStringLiteral("Valor:"), edtValor);
    form->addRow(QStringLiteral("Historico"), edtHistorico);
    form->addRow(QStringLiteral("Funcionário do Caixa:"), cbxFuncCaixa);
    // chkCheque stays null when the description has no cheque option, and btnSairClick uses that
    // null to leave the cheque column out of the insert.
    if (m_d.cheque) {
        chkCheque = new QCheckBox(QStringLiteral("Sangria de Cheque"), detalhes);
        chkCheque->setObjectName(QStringLiteral("chkCheque"));
        form->addRow(chkCheque);
    }
    PageControl1->addTab(detalhes, QStringLiteral("Detalhes da Nova"));

    auto *listagem = new QWidget(PageControl1);
    DBGrid1 = new GradeLista(listagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The field names must match the aliases in the SELECT of atualizaLista.
    DBGrid1->setColunas({{QStringLiteral("data"), QStringLiteral("Data")},
                         {QStringLiteral("hora"), QStringLiteral("Hora")},
                         {QStringLiteral("nome"), QStringLiteral("Nome")},
                         {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("Historico"), QStringLiteral("Historico")}});
    (new QVBoxLayout(listagem))->addWidget(DBGrid1);
    PageControl1->addTab(listagem, QStringLiteral("Listagem"));
    PopupMenu1 = new QMenu(DBGrid1);
    ExcluirLancamento1 = PopupMenu1->addAction(QStringLiteral("Excluir Lançamento"));
    ExcluirLancamento1->setObjectName(QStringLiteral("ExcluirLancamento1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the grid itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    (new QVBoxLayout(Panel2))->addWidget(PageControl1);

    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    connect(ExcluirLancamento1, &QAction::triggered, this, [this] { ExcluirLancamento1Click(); });
    PageControl1->setCurrentIndex(0);
    atualizaLista();
}

void TfrmLancamentoCaixa::atualizaLista()
{
    // Names are those of the fixed description, never typed text.
    const QString t = Db::checkedName(m_d.tabela);
    // The LEFT JOIN keeps a movement whose employee is blank or missing. The alias codigo is not
    // among the visible columns, but the deletion needs it.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT l.%1 AS codigo, l.%2 AS data, l.%3 AS hora, f.nome, l.Valor,"
                                           " l.Historico FROM %4 l LEFT JOIN cadfunc f ON f.codfunc = l.%5"
                                           " WHERE l.DtEncerramentoCaixa IS NULL ORDER BY l.%1")
                                .arg(Db::checkedName(m_d.chave), Db::checkedName(m_d.data), Db::checkedName(m_d.hora),
                                     t, Db::checkedName(m_d.funcionario)));
}

void TfrmLancamentoCaixa::btnSairClick()
{
    const bool temValor = !edtValor->text().trimmed().isEmpty();
    // The till employee is demanded only when a value was typed, so an untouched form can be left
    // without choosing anyone.
    if (temValor && !cbxFuncCaixa->currentData().isValid()) {
        Dialogs::warning(m_d.semCaixa);
        return;
    }
    // Stays an invalid QVariant when the field is empty, so that an absent value is not turned
    // into 0.
    QVariant valor;
    if (temValor) {
        double v = 0;
        // A value that cannot be read keeps the dialog open, with nothing asked or written.
        if (!LeValorCampo(edtValor, QStringLiteral("Valor"), v))
            return;
        valor = v;
    }
    // Answering No skips only the insert; accept() below closes the dialog either way.
    if (Dialogs::question(m_d.pergunta)) {
        QString colunas = QStringLiteral("CodUsuario, Usuario, CodCaixa, %1, %2, %3, Valor, Historico, CodFuncCaixa")
                              .arg(Db::checkedName(m_d.data), Db::checkedName(m_d.hora),
                                   Db::checkedName(m_d.funcionario));
        // The order must follow colunas: the three fixed names, then date, time and employee, then
        // value, history and till employee, nine in all.
        QVariantList valores{Session::CodUsuario.toInt(), Session::NomeUsuario, Session::CodCaixa.toInt(),
                             Clock::today(), Clock::now().time(), cbxFuncionario->currentData(), valor,
                             edtHistorico->text(), cbxFuncCaixa->currentData()};
        QString marcas = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?");
        // Column, mark and value are added together, making ten of each; adding one without the
        // others would break the INSERT.
        if (chkCheque) {
            colunas += QStringLiteral(", cheque");
            marcas += QStringLiteral(", ?");
            valores.append(chkCheque->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        }
        Db::exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Db::checkedName(m_d.tabela), colunas, marcas),
                 valores);
    }
    accept();
}

void TfrmLancamentoCaixa::ExcluirLancamento1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja Excluir este lançamento?")))
        return;
    // Only an open row can go: the till closing has not taken it.
    Db::exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND DtEncerramentoCaixa IS NULL")
                 .arg(Db::checkedName(m_d.tabela), Db::checkedName(m_d.chave)),
             {r.value(QStringLiteral("codigo"))});
    // Reloaded even if the DELETE matched nothing, so a row closed in the meantime also leaves the
    // list.
    atualizaLista();
}
