/*
 * Lists receivable and payable titles on two tabs, searched by customer or supplier name, and lets
 * the user delete a title, reverse its settlement or edit a payable from a context menu. Each
 * click takes the selected record as the list read it and, for a deletion or reversal, hands it to
 * one of the four functions at the end. These work in a transaction, compare the title with that
 * record, and tell the cash book marks about the change. A title that changed meanwhile is refused
 * by a RecusaCaixa, which estorna shows, and the list is loaded again in either case.
 */
#include "tfrmmanutencaotitulos.h"

#include "baixatitulo.h"

#include "tfrmedicaocontpagar.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/lidonatela.h"
#include "platform/like.h"
#include "platform/marcalivrocaixa.h"
#include "shell/fieldbinding.h"
#include "shell/session.h"
#include "platform/emtransacao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shared by both deletions, which get this case as a result and not as an exception.
const QString kJaBaixado = QStringLiteral("Este título já está baixado.");

// What each list shows of a title: a reversal undoes the settlement only
// while they all still hold what was shown.
const QList<LidoNaTela::Coluna> &colunasReceber()
{
    // The customer is compared by code, although the list shows the name. That is why
    // pesquisaReceber selects codcli without giving it a column in the grid.
    static const QList<LidoNaTela::Coluna> c{{QStringLiteral("codcli"), QStringLiteral("Cliente")},
                                             {QStringLiteral("vlliq"), QStringLiteral("Valor")},
                                             {QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                                             {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                                             {QStringLiteral("dtquitacao"), QStringLiteral("Quitação")}};
    return c;
}

// Includes the payment date and amount, so a payable paid since the list was loaded no longer
// matches what was shown.
const QList<LidoNaTela::Coluna> &colunasPagar()
{
    static const QList<LidoNaTela::Coluna> c{{QStringLiteral("codfornec"), QStringLiteral("Fornecedor")},
                                             {QStringLiteral("dtlancamento"), QStringLiteral("Lançamento")},
                                             {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                                             {QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")},
                                             {QStringLiteral("vlpago"), QStringLiteral("Vl. Pago")}};
    return c;
}

// The title read again under lock in the reversal's transaction.
void confereLido(LidoNaTela::Tabela t, qint64 chave, const QSqlRecord &lido, const QList<LidoNaTela::Coluna> &colunas)
{
    const LidoNaTela::Conferencia c = LidoNaTela::Confere(t, chave, lido, colunas);
    // Thrown and not returned, so that it ends the caller's transaction block before any of the
    // writes that follow. The deletions use it as well as the reversals.
    if (c.mudou())
        throw RecusaCaixa(LidoNaTela::Mensagem(c, QStringLiteral("título")));
}

// Runs a reversal; a refusal is told and the list shows the title as it is now.
void estorna(const std::function<void()> &estorno)
{
    // Only refusals are caught here; other exceptions go on to the caller. The deletions run
    // through it too.
    try {
        estorno();
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
    }
}

// Builds the menu of one list and hands its three actions back through the references; connecting
// them is left to the caller. The suffix makes the object names: "Receber1" gives ExcluirReceber1,
// EstornarReceber1 and EditarReceber1. The grid owns the menu.
QMenu *menuDaGrade(GradeLista *grade, QAction *&excluir, QAction *&estornar, QAction *&editar, const char *sufixo)
{
    auto *m = new QMenu(grade);
    excluir = m->addAction(QStringLiteral("Excluir Lançamento"));
    excluir->setObjectName(QStringLiteral("Excluir%1").arg(QLatin1String(sufixo)));
    estornar = m->addAction(QStringLiteral("Estornar Baixa"));
    estornar->setObjectName(QStringLiteral("Estornar%1").arg(QLatin1String(sufixo)));
    editar = m->addAction(QStringLiteral("Editar Lançamento"));
    editar->setObjectName(QStringLiteral("Editar%1").arg(QLatin1String(sufixo)));
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the point comes in viewport coordinates, so the viewport and not the
    // grid maps it to the screen.
    QObject::connect(grade, &QWidget::customContextMenuRequested, m,
                     [grade, m](const QPoint &p) { m->popup(grade->viewport()->mapToGlobal(p)); });
    return m;
}

// Runs a search again and stays on the same title (found by its key).
void recarregaNoMesmo(GradeLista *grade, const QString &chave, const QVariant &valor, const std::function<void()> &pesquisa)
{
    // Replaces the records, so the caller must have copied the key beforehand. If the title is no
    // longer among the results, no row is chosen here.
    pesquisa();
    const auto &regs = grade->modelo()->registros();
    for (int i = 0; i < regs.size(); ++i)
        if (regs.at(i).value(chave) == valor) {
            grade->setCurrentIndex(grade->model()->index(i, 0));
            return;
        }
}

} // namespace

TfrmManutencaoTitulos::TfrmManutencaoTitulos(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmManutencaoTitulos"));
    setWindowTitle(QStringLiteral("Manutenção de Títulos"));
    resize(980, 600);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Builds one tab, a search field above a grid, and stores both widgets in the members passed
    // by reference. It has to run for both tabs before the columns, menus and connections below,
    // which use those members.
    auto pagina = [this](const QString &titulo, const QString &prompt, QLineEdit *&edit, const char *nomeEdit,
                         GradeLista *&grade, const char *nomeGrade) {
        auto *w = new QWidget(PageControl1);
        auto *v = new QVBoxLayout(w);
        auto *h = new QHBoxLayout;
        edit = new QLineEdit(w);
        edit->setObjectName(QLatin1String(nomeEdit));
        ForcaMaiusculas(edit);
        h->addWidget(new QLabel(prompt, w));
        h->addWidget(edit, 1);
        v->addLayout(h);
        grade = new GradeLista(w);
        grade->setObjectName(QLatin1String(nomeGrade));
        v->addWidget(grade, 1);
        PageControl1->addTab(w, titulo);
    };
    pagina(QStringLiteral("Contas a Receber"), QStringLiteral("Digite o nome do cliente desejado:"), Edit1, "Edit1",
           DBGrid1, "DBGrid1");
    pagina(QStringLiteral("Contas a Pagar"), QStringLiteral("Digite o nome do fornecedor desejado:"), Edit2, "Edit2",
           DBGrid2, "DBGrid2");
    (new QVBoxLayout(Panel2))->addWidget(PageControl1);
    // The names must match the columns selected in pesquisaReceber; codcli is also in that query
    // but is not shown.
    DBGrid1->setColunas({{QStringLiteral("codrec"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                         {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                         {QStringLiteral("dtquitacao"), QStringLiteral("Quitação")}});
    DBGrid2->setColunas({{QStringLiteral("coddebito"), QStringLiteral("Código")},
                         {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                         {QStringLiteral("dtlancamento"), QStringLiteral("Lançamento")},
                         {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                         {QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")},
                         {QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"), QStringLiteral("##,##0.00")}});
    PopupMenu1 = menuDaGrade(DBGrid1, ExcluirReceber1, EstornarReceber1, EditarReceber1, "Receber1");
    // A receivable is not edited here.
    EditarReceber1->setEnabled(false);
    PopupMenu2 = menuDaGrade(DBGrid2, ExcluirPagar1, EstornarPagar1, EditarPagar1, "Pagar1");

    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // The search runs again at each change of the text, without a button.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { pesquisaReceber(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { pesquisaPagar(); });
    connect(ExcluirReceber1, &QAction::triggered, this, [this] { ExcluirReceber1Click(); });
    connect(EstornarReceber1, &QAction::triggered, this, [this] { EstornarReceber1Click(); });
    connect(ExcluirPagar1, &QAction::triggered, this, [this] { ExcluirPagar1Click(); });
    connect(EstornarPagar1, &QAction::triggered, this, [this] { EstornarPagar1Click(); });
    connect(EditarPagar1, &QAction::triggered, this, [this] { EditarPagar1Click(); });
    PageControl1->setCurrentIndex(0);
    // Otherwise a list is loaded only when its text changes or after an action, so without these
    // two calls both would open empty.
    pesquisaReceber();
    pesquisaPagar();
}

// Each record loaded here is also what a deletion or reversal is checked against, so the query
// must keep every column named in colunasReceber. The inner join leaves out titles whose customer
// is not registered. Ordering by codrec within the name keeps a customer's titles in a fixed order
// between reloads.
void TfrmManutencaoTitulos::pesquisaReceber()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT r.codrec, c.codcli, c.cliente, r.vlliq, r.dtfaturamento, r.dtvencimento,"
                                           " r.dtquitacao FROM cadcliente c JOIN contasreceber r ON r.codcli = c.codcli"
                                           " WHERE c.cliente LIKE ?")
                                + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY c.cliente, r.codrec"),
                            {PadraoPrefixo(Edit1->text())});
}

// The payable counterpart: it must keep the columns of colunasPagar, codfornec included, and lists
// only titles whose supplier is registered.
void TfrmManutencaoTitulos::pesquisaPagar()
{
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT p.coddebito, f.codfornec, f.fornecedor, p.dtlancamento, p.dtvencimento,"
                                           " p.dtpagamento, p.vlpago FROM cadfornec f"
                                           " JOIN contaspagar p ON p.codfornec = f.codfornec WHERE f.fornecedor LIKE ?")
                                + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY f.fornecedor, p.coddebito"),
                            {PadraoPrefixo(Edit2->text())});
}

void TfrmManutencaoTitulos::ExcluirReceber1Click()
{
    // A copy, so it still holds what the user saw and confirmed, whatever happens to the list
    // meanwhile. It is empty when no title is selected.
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja excluir este lançamento?")))
        return;
    estorna([&] {
        // The warning comes after the deletion function has returned, so no transaction is open
        // while it shows. A title already gone needs no message, since the reload drops it from
        // the list.
        if (ExcluiTituloReceber(r.value(QStringLiteral("codrec")).toLongLong(), r) == ResultadoTitulo::JaBaixado)
            Dialogs::warning(kJaBaixado);
    });
    pesquisaReceber();
}

void TfrmManutencaoTitulos::EstornarReceber1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja estornar a baixa desse título?")))
        return;
    // A reversed title stays in the list, unlike a deleted one, so its key is kept to find it
    // again after the reload.
    const QVariant codrec = r.value(QStringLiteral("codrec"));
    estorna([&] { EstornaBaixaReceber(codrec.toLongLong(), r); });
    recarregaNoMesmo(DBGrid1, QStringLiteral("codrec"), codrec, [this] { pesquisaReceber(); });
}

void TfrmManutencaoTitulos::ExcluirPagar1Click()
{
    const QSqlRecord r = DBGrid2->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja excluir este lançamento?")))
        return;
    estorna([&] {
        // As with receivables, a settled title is told by the result and a changed one by the
        // refusal that estorna shows.
        if (ExcluiTituloPagar(r.value(QStringLiteral("coddebito")).toLongLong(), r) == ResultadoTitulo::JaBaixado)
            Dialogs::warning(kJaBaixado);
    });
    pesquisaPagar();
}

void TfrmManutencaoTitulos::EstornarPagar1Click()
{
    const QSqlRecord r = DBGrid2->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja estornar a baixa desse título?")))
        return;
    const QVariant cod = r.value(QStringLiteral("coddebito"));
    // The whole record goes along with the key, because the reversal compares it with the table
    // first.
    estorna([&] { EstornaBaixaPagar(cod.toLongLong(), r); });
    recarregaNoMesmo(DBGrid2, QStringLiteral("coddebito"), cod, [this] { pesquisaPagar(); });
}

void TfrmManutencaoTitulos::EditarPagar1Click()
{
    const QSqlRecord r = DBGrid2->registroAtual();
    if (r.isEmpty())
        return;
    const QVariant cod = r.value(QStringLiteral("coddebito"));
    // The editor gets only the key, not the record of the list. The reload follows however the
    // dialog was closed, so the row shows what is stored now.
    TfrmEdicaoContPagar f(cod.toLongLong(), this);
    f.exec();
    recarregaNoMesmo(DBGrid2, QStringLiteral("coddebito"), cod, [this] { pesquisaPagar(); });
}

// Deletes a title that is still open. The row is locked first, so it cannot be settled elsewhere
// between the checks and the deletion.
ResultadoTitulo ExcluiTituloReceber(qint64 codrec, const QSqlRecord &lido)
{
    return Db::emTransacao([&] {
        const auto r = Db::first(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ? FOR UPDATE"), {codrec});
        if (!r)
            return ResultadoTitulo::NaoExiste;
        // Tested before the comparison, which also covers dtquitacao: a title listed as open and
        // settled since then is answered as already settled, not as changed.
        if (!r->value(0).isNull())
            return ResultadoTitulo::JaBaixado;
        confereLido(LidoNaTela::Tabela::Receber, codrec, lido, colunasReceber());
        // Its uses as a means of paying supplier titles go with it.
        Db::exec(QStringLiteral("DELETE FROM pagtitulo WHERE codrec = ?"), {codrec});
        // The title itself is deleted through this call, which gets the table and the condition,
        // and not by a DELETE of its own.
        MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Receber, QStringLiteral("codrec = ?"), {codrec});
        return ResultadoTitulo::Feito;
    });
}

// Reopens a settled title by clearing its settlement date. Comparison, marks, update and bearer
// log share one transaction.
ResultadoTitulo EstornaBaixaReceber(qint64 codrec, const QSqlRecord &lido)
{
    return Db::emTransacao([&] {
        confereLido(LidoNaTela::Tabela::Receber, codrec, lido, colunasReceber());
        // One condition for both the mark and the UPDATE, so they cover the same row. It matches
        // nothing when the title is already open.
        const QString quitado = QStringLiteral("codrec = ? AND dtquitacao IS NOT NULL");
        MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::Receber, quitado, {codrec});
        const int feitos =
            Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = NULL WHERE ") + quitado, {codrec})
                .numRowsAffected();
        // Zero rows means the title was not settled or is gone; the bearer log then gets no entry.
        if (feitos != 1)
            return ResultadoTitulo::NaoBaixado;
        // Marked again by key: dtquitacao is now null, so the condition used before the UPDATE
        // would no longer find the title.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, {codrec});
        // The title changed hands again: its bearer log says so.
        LancaPortador(codrec, TextoPortador(QStringLiteral("Estorno da baixa em ")));
        return ResultadoTitulo::Feito;
    });
}

// Follows the order of the receivable's deletion: lock, existence, settlement, comparison, then
// the deletion. Here a payment date is what makes the title settled; quitado is not looked at.
ResultadoTitulo ExcluiTituloPagar(qint64 coddebito, const QSqlRecord &lido)
{
    return Db::emTransacao([&] {
        const auto r = Db::first(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ? FOR UPDATE"),
                                 {coddebito});
        if (!r)
            return ResultadoTitulo::NaoExiste;
        if (!r->value(0).isNull())
            return ResultadoTitulo::JaBaixado;
        confereLido(LidoNaTela::Tabela::Pagar, coddebito, lido, colunasPagar());
        MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Pagar, QStringLiteral("coddebito = ?"), {coddebito});
        return ResultadoTitulo::Feito;
    });
}

// Reopens a paid title. The row is found by its key alone, and no bearer log is written, unlike
// for a receivable.
ResultadoTitulo EstornaBaixaPagar(qint64 coddebito, const QSqlRecord &lido)
{
    return Db::emTransacao([&] {
        confereLido(LidoNaTela::Tabela::Pagar, coddebito, lido, colunasPagar());
        // The mark is made on both sides of the UPDATE, first with the title still as paid and
        // then as open.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {coddebito});
        // The settled state is held in two columns, so both go back in the same statement; the
        // deletion above relies on dtpagamento being null for an open title.
        const int feitos = Db::exec(QStringLiteral("UPDATE contaspagar SET dtpagamento = NULL, quitado = 'N'"
                                                   " WHERE coddebito = ?"),
                                    {coddebito})
                               .numRowsAffected();
        if (feitos != 1)
            return ResultadoTitulo::NaoBaixado;
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {coddebito});
        return ResultadoTitulo::Feito;
    });
}
