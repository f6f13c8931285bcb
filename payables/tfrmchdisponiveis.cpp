/*
 * Lists the own cheque leaves with no payment date and lets the user fill one of them for a title.
 * The check box and the bank combo both end in filtra(), which sets the list's condition and
 * order. A double click goes through DBGrid1DblClick(), which opens TfrmLancContasPagar with the
 * leaf and the suggestion given to the constructor. The filled leaf stays in m_escolhida, which
 * the caller reads through folhaEscolhida() once the dialog has closed.
 */
#include "tfrmchdisponiveis.h"

#include "tfrmlanccontaspagar.h"

#include "banking/listasimples.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/searchdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QSqlField>
#include <QVBoxLayout>

TfrmCHDisponiveis::TfrmCHDisponiveis(const UsoFolha &sugestao, QWidget *owner) : TfrmModelo(owner), m_sugestao(sugestao)
{
    setObjectName(QStringLiteral("frmCHDisponiveis"));
    setWindowTitle(QStringLiteral("Relação de Cheques Disponíveis"));
    chkListarTodos = new QCheckBox(QStringLiteral("Listar Todos"), Panel1);
    chkListarTodos->setObjectName(QStringLiteral("chkListarTodos"));
    // Checked before toggled is connected below: chkListarTodosClick() uses m_lista, which is not
    // created yet at this point.
    chkListarTodos->setChecked(true);
    cbBanco = new QComboBox(Panel1);
    cbBanco->setObjectName(QStringLiteral("cbBanco"));
    lblBanco = new QLabel(QStringLiteral("TODOS"), Panel1);
    lblBanco->setObjectName(QStringLiteral("lblBanco"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(chkListarTodos);
    top->addWidget(new QLabel(QStringLiteral("Selecione o banco do cheque:"), Panel1));
    top->addWidget(cbBanco);
    top->addWidget(lblBanco, 1);
    top->addWidget(btnSair);

    m_lista = new SearchList(Panel2);
    m_lista->setTable(QStringLiteral("vw_chequeproprio"), QStringLiteral("CodCheque"));
    m_lista->addColumn(QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque"));
    m_lista->addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    m_lista->addColumn(QStringLiteral("DtEmissaoTalao"), QStringLiteral("Dt. EmissãoTalão"));
    m_lista->addColumn(QStringLiteral("CodBanco"), QStringLiteral("Cod. Banco"));
    m_lista->addSearchColumn(QStringLiteral("banco"));
    DBGrid1 = m_lista->DBGrid1;
    ColocaListaSemPesquisa(m_lista, Panel2, new QVBoxLayout(Panel2));

    cbBancoMouseActivate();
    cbBanco->setEnabled(false);
    connect(chkListarTodos, &QCheckBox::toggled, this, [this] { chkListarTodosClick(); });
    connect(cbBanco, &QComboBox::activated, this, [this] { filtra(); });
    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    filtra();
}

// Refills the combo with the banks that still have an unpaid leaf, keeping the selected bank by
// its code, since its position may have changed.
void TfrmCHDisponiveis::cbBancoMouseActivate()
{
    const QVariant atual = cbBanco->currentData();
    QSignalBlocker b(cbBanco);
    cbBanco->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT DISTINCT CodBanco, banco FROM vw_chequeproprio"
                                                       " WHERE DtPagamento IS NULL ORDER BY banco")))
        cbBanco->addItem(r.value(1).toString(), r.value(0));
    // findData() gives -1 when the former bank has no leaf left, and qMax turns that into the
    // first entry. With no bank at all the index stays -1, which filtra() treats as every bank.
    cbBanco->setCurrentIndex(qMax(0, cbBanco->findData(atual)));
}

// The combo is refilled before filtra() runs, because the filter takes its bank from the combo's
// current entry.
void TfrmCHDisponiveis::chkListarTodosClick()
{
    cbBanco->setEnabled(!chkListarTodos->isChecked());
    if (!chkListarTodos->isChecked())
        cbBancoMouseActivate();
    filtra();
}

void TfrmCHDisponiveis::filtra()
{
    if (chkListarTodos->isChecked() || cbBanco->currentIndex() < 0) {
        lblBanco->setText(QStringLiteral("TODOS"));
        m_lista->setFilter(QStringLiteral("DtPagamento IS NULL"));
    } else {
        lblBanco->setText(cbBanco->currentText());
        m_lista->setFilter(QStringLiteral("DtPagamento IS NULL AND CodBanco = ?"), {cbBanco->currentData()});
    }
    m_lista->sortBy(QStringLiteral("NumCheque"), true);
}

void TfrmCHDisponiveis::DBGrid1DblClick()
{
    // No current row, or a leaf already filled, ends it here, so a second activation cannot
    // replace the first leaf.
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || m_escolhida)
        return;
    // The record is built by hand with the key and the number of the leaf; the fields must be
    // appended first, as setValue() by index only works on existing ones.
    QSqlRecord folha;
    folha.append(QSqlField(QStringLiteral("CodCheque")));
    folha.append(QSqlField(QStringLiteral("NumCheque")));
    folha.setValue(0, m_lista->keyAt(i.row()));
    folha.setValue(1, m_lista->valueAt(i.row(), QStringLiteral("NumCheque")));
    TfrmLancContasPagar tela(folha, m_sugestao, this);
    tela.exec();
    // Leaving the entry without filling the leaf changes nothing, and another leaf can still be
    // picked.
    if (!tela.folhaPreenchida())
        return;
    // One leaf per title.
    m_escolhida = tela.folhaPreenchida();
    DBGrid1->setEnabled(false);
}
