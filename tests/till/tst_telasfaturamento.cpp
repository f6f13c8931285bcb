/*
 * Drives the billing, cash receipt, partial settlement and plan exchange windows through their own
 * widgets, against a real schema built once per run. A case inserts its orders or titles by SQL,
 * opens the window, clicks or types, then checks both what the window shows and what the tables
 * hold. Dialogs go to a recorder, which supplies the answers and keeps the texts, so refusals are
 * checked by their wording. The cases share the schema and run in the order they are declared, so
 * rows left by one are there for the next; several cases delete or stamp rows for that reason.
 * Changes from another workstation are made through a second connection to the same schema.
 */
#include "platform/db.h"
#include "shell/session.h"
#include "till/tfrmfaturamento.h"
#include "till/tfrmquitarparcial.h"
#include "till/tfrmrecebimentocaixa.h"
#include "till/tfrmtrocanumerarios.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QSet>
#include <QSqlRecord>
#include <QTest>
#include <QLabel>

namespace {

// Also handed to the extra connections, which must open the same schema for their changes to reach
// the window under test.
const QString kSchema = QStringLiteral("tst_telasfaturamento");
// Must agree with the codmoeda inserted in initTestCase and with the moeda that titulo() stores.
constexpr int kPromissoria = 2;

// The answer stays a QVariant so that a case can tell a NULL date, such as dtfatura on an order
// not billed, from a stored one.
QVariant valor(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v);
}

// Walks the rows the grid has loaded and returns the first whose `campo` equals `chave`. The -1
// for no match is a result in its own right: cases compare with it to prove that a row has left
// the list. In a paged list a title beyond the loaded pages would also give -1.
int linhaDe(GradeLista *g, const QString &campo, qint64 chave)
{
    for (int i = 0; i < g->quantidade(); ++i)
        if (g->modelo()->registro(i).value(campo).toLongLong() == chave)
            return i;
    return -1;
}

// An order of `valor`, its one line holding it.
qint64 venda(int codcli, double valor, const QString &status = QStringLiteral("V"))
{
    // The key the server gives the new row is the order number, which the item line needs. Status
    // 'V' puts the order in the billing list as it opens; 'O' keeps it out until the filter by
    // order number is used.
    const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, tipopedido, Estatistica, codcli,"
                                                  " codfunc, vlliquido) VALUES (CURRENT_DATE, ?, 'P', 'S', ?, 0, ?)"),
                                   {status, codcli, valor})
                              .lastInsertId()
                              .toLongLong();
    // One unit at the full price, so the line adds up to the order's vlliquido. The customer is
    // stored here as well as in the order, so a change of customer has to touch both tables.
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, qt, punit, vlliq) VALUES (?, ?, 1, ?, ?)"),
             {numped, codcli, valor, valor});
    return numped;
}

// Stores an open title: parcela '1', acertado 'S', due today, with dtquitacao and cxencerrado left
// out. Those are the marks the till closing counts by, so a title made here is part of the next
// closing. A `numped` of 0 serves the cases that need no order.
qint64 titulo(qint64 numped, int codcli, double vlliq, const QString &historico = QString())
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                                   " dtvencimento, moeda, moedaorig, historico) VALUES (?, ?, '1', ?, CURRENT_DATE, 'S',"
                                   " CURRENT_DATE, 2, '2', ?)"),
                    {numped, codcli, vlliq, historico})
        .lastInsertId()
        .toLongLong();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot it is named after, which then runs once per row.
class TstTelasFaturamento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first case. The schema has to exist before the inserts, and the
    // customers and the means of payment before the cases that join to them.
    void initTestCase()
    {
        // The expected texts are written the Brazilian way, such as "1.500,00", so the default
        // locale is set before a window is built.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Session is shared state: set once here, it stays the same for the cases that follow,
        // which open their windows without a login.
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("3");
        Session::CodEmpresa = QStringLiteral("1");
        // Titles point to this row by moeda = 2. The inner join in quitarParcial() would find no
        // title without it.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (2, 'PROMISSORIA', 'PR')"));
        // The two names start with different letters, so typing "BE" in the receipt search is
        // enough to tell them apart.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente) VALUES (1, 'ANA', 'N'),"
                                " (2, 'BETO', 'N')"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S', contavendamerc = 1"));
    }

    // "Gerar" bills the chosen order; "Estornar Lançamento" takes it back.
    void faturaEEstorna()
    {
        // Both orders belong to the same customer, so it is the status that decides which one the
        // list shows.
        const qint64 numped = venda(1, 45);
        const qint64 orcamento = venda(1, 99, QStringLiteral("O"));
        // Built before the window and so destroyed after it: the recorder is in place for the
        // window's whole life.
        RecordingDialogs dialogos;
        TfrmFaturamento f;
        UiTest::show(&f);
        QVERIFY(linhaDe(f.DBGrid1, QStringLiteral("numped"), numped) >= 0);
        // The name filter leaves quotes out; the order filter finds them.
        QCOMPARE(linhaDe(f.DBGrid1, QStringLiteral("numped"), orcamento), -1);
        // With the order filter on, the edit takes an order number. The quote, absent a moment
        // ago, is now found, and a full number narrows the list to one row.
        f.rgFiltroPedidos->button(1)->click();
        UiTest::type(f.edtCliente, QString::number(orcamento));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        UiTest::type(f.edtCliente, QString::number(numped));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        // The filter has left one row, so row 0 is the order.
        f.DBGrid1->selectRow(0);
        // No answer is queued, yet the billing is expected to go through: the recorder's answer to
        // the question has to count as "Sim".
        f.Gerar1->trigger();
        QVERIFY(dialogos.contains(QStringLiteral("Deseja faturar este pedido?")));
        // Billing writes one row with parcela '0' holding the order's whole value, here 45. It is
        // the pending total, still to be split into a plan.
        QCOMPARE(valor(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {numped})
                     .toDouble(),
                 45.0);
        // Billing moves to the pending tab and puts the current row on the new entry. The reversal
        // below relies on this, since it is triggered without selecting a row.
        QCOMPARE(f.PageControl1->currentIndex(), 1);
        const int linha = linhaDe(f.DBGrid2, QStringLiteral("numped"), numped);
        QVERIFY(linha >= 0);
        QCOMPARE(f.DBGrid2->linhaAtual(), linha);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("45,00"));
        f.EstornarLanamento1->trigger();
        // A NULL dtfatura is what marks the order as not billed, so the reversal has to clear it
        // as well as remove the pending row.
        QVERIFY(valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull());
        QCOMPARE(linhaDe(f.DBGrid2, QStringLiteral("numped"), numped), -1);
        // The order number is still typed in the filter, so the list is expected to show just the
        // order that has come back.
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        // A conciliation of the selection needs two rows.
        dialogos.clear();
        f.ConciliarSelecionados1->trigger();
        QVERIFY(dialogos.contains(QStringLiteral("Não está selecionado mais de um lançamento")));
        Db::exec(QStringLiteral("DELETE FROM pedido WHERE numped = ?"), {orcamento});
    }

    // "Estornar Lançamento" on an order whose line was taken back in
    // "Troca de Mercadoria" after billing (the exchange's credit stored
    // against it): refused naming the credit, the order still billed and
    // still on the pending list for its plan.
    void estornoRecusadoNomeiaOCredito()
    {
        const qint64 numped = venda(2, 130);
        RecordingDialogs dialogos;
        TfrmFaturamento f;
        UiTest::show(&f);
        // The order of 45 from faturaEEstorna() is still unbilled and listed too, so the row is
        // looked up by its number, not assumed to be the first.
        f.DBGrid1->selectRow(linhaDe(f.DBGrid1, QStringLiteral("numped"), numped));
        f.Gerar1->trigger();
        // The exchange comes first because its key goes into the credit, into the clean-up and
        // into the expected message.
        const qint64 troca = Db::exec(QStringLiteral("INSERT INTO troca (NumPed, DtTroca, Valor) VALUES (?, CURRENT_DATE, 0)"),
                                      {numped})
                                 .lastInsertId()
                                 .toLongLong();
        // The credit goes when the case ends: the cases after it count the open credits.
        const auto semCredito = qScopeGuard([troca] {
            // A failed QVERIFY or QCOMPARE returns from the function at once. The guard still runs
            // then, where a plain statement at the end would be skipped.
            Db::exec(QStringLiteral("DELETE FROM credcli WHERE CodTroca = ?"), {troca});
        });
        // The credit is tied to the order by NumPedOrig and to the exchange by CodTroca. It is
        // stored as -30, while the refusal shows it without the sign, as R$ 30,00.
        Db::exec(QStringLiteral("INSERT INTO credcli (NumPedOrig, codcli, valor, dtlancamento, Historico, CodTroca)"
                                " VALUES (?, 2, -30, CURRENT_DATE, 'Lançamento referente devolução de mercadoria.', ?)"),
                 {numped, troca});
        const int linha = linhaDe(f.DBGrid2, QStringLiteral("numped"), numped);
        QVERIFY(linha >= 0);
        f.DBGrid2->selectRow(linha);
        dialogos.clear();
        f.EstornarLanamento1->trigger();
        QVERIFY(dialogos.contains(QStringLiteral("Deseja estorna o faturamento?")));
        // The question was asked and answered first; the refusal comes on top of it. The expected
        // text stops right after the exchange's number, so what follows in the message is not
        // checked. If it is missing, the last dialog shown is printed.
        QVERIFY2(dialogos.contains(QStringLiteral("O pedido %1 tem um crédito de troca de R$ 30,00 (troca nº %2")
                                       .arg(numped)
                                       .arg(troca)),
                 qPrintable(dialogos.last()));
        QVERIFY(!valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull());
        QVERIFY(linhaDe(f.DBGrid2, QStringLiteral("numped"), numped) >= 0);
        // The pending total is untouched at the full 130: the refusal neither removed the row nor
        // took the 30 off it.
        QCOMPARE(valor(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {numped})
                     .toDouble(),
                 130.0);
    }

    // The list shows the order as it was read; before "Sim" another
    // workstation changes its customer ("Alterar Cliente") or adds a line
    // to it (reopened in "Vendas" and saved). Nothing is billed: the refusal
    // names the change, the open credits stay open, and the list shows the
    // order as it now stands, on its row. "Não" bills nothing either.
    void faturaComoListado_data()
    {
        QTest::addColumn<QStringList>("outra");   // bound: the order
        QTest::addColumn<QString>("recusa");      // %1 the order
        QTest::addColumn<int>("cliente");
        QTest::addColumn<double>("total");
        // The value stays at 120, so the customer is the one thing that differs and the refusal
        // has to name it. Order and line change together, as they do for a real order.
        QTest::newRow("cliente alterado")
            << QStringList{QStringLiteral("UPDATE pedido SET codcli = 2 WHERE numped = ?"),
                           QStringLiteral("UPDATE pedidoitens SET codcli = 2 WHERE numped = ?")}
            << QStringLiteral("O pedido %1 foi alterado em outra estação depois de lido aqui: passou do cliente 1 para o"
                              " cliente 2. Nada foi gravado: o pedido continua em aberto.")
            << 2 << 120.0;
        // The new line adds 875 to the order's 120, and vlliquido is set by hand to the sum, 995,
        // so that the order and its lines still agree.
        QTest::newRow("item incluído")
            << QStringList{QStringLiteral("INSERT INTO pedidoitens (numped, codcli, qt, punit, vlliq)"
                                          " VALUES (?, 1, 1, 875, 875)"),
                           QStringLiteral("UPDATE pedido SET vlliquido = 995 WHERE numped = ?")}
            << QStringLiteral("O pedido %1 foi alterado em outra estação depois de lido aqui: o valor passou de 120,00"
                              " para 995,00. Nada foi gravado: o pedido continua em aberto.")
            << 1 << 995.0;
    }
    void faturaComoListado()
    {
        QFETCH(QStringList, outra);
        QFETCH(QString, recusa);
        QFETCH(int, cliente);
        QFETCH(double, total);
        const qint64 numped = venda(1, 120);
        // One open credit for each customer: whichever of them a billing took the order to be for,
        // it would have a credit within reach. The count of 2 after the refusal shows that neither
        // was used. That count covers the whole table, so no credit may be left from an earlier
        // case.
        Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (1, 200, CURRENT_DATE),"
                                " (2, 30, CURRENT_DATE)"));
        RecordingDialogs dialogos;
        TfrmFaturamento f;
        UiTest::show(&f);
        f.DBGrid1->selectRow(linhaDe(f.DBGrid1, QStringLiteral("numped"), numped));
        // The queued answer is "Não". The question must be the last dialog, with nothing shown
        // after it, and the order must stay unbilled.
        dialogos.answers = {false};
        f.btnGeraFaturamentoClick();
        QCOMPARE(dialogos.last(), QStringLiteral("Deseja faturar este pedido?"));
        QVERIFY(valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull());

        // The change goes through a connection of its own while the window stays open, so the grid
        // keeps the row as it was read first.
        const QSqlDatabase estacao = TestDb::openExtra(QStringLiteral("outra_faturamento"), kSchema);
        for (const QString &sql : outra)
            Db::exec(sql, {numped}, estacao);
        dialogos.clear();
        // This time the answer is "Sim", so what stops the billing is the comparison of the listed
        // order with the stored one, not the user.
        dialogos.answers = {true};
        f.btnGeraFaturamentoClick();
        // The whole text is compared, with both the old and the new value in it, so a change of
        // wording in the window has to be made here too.
        QCOMPARE(dialogos.last(), recusa.arg(numped));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {numped}).toInt(), 0);
        QVERIFY(valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull());
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE DtBaixaCredito IS NULL")).toInt(), 2);
        // A billing that goes through moves to tab 1, as faturaEEstorna() checks; after a refusal
        // the window stays on the order list.
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        const int linha = linhaDe(f.DBGrid1, QStringLiteral("numped"), numped);
        QVERIFY(linha >= 0);
        QCOMPARE(f.DBGrid1->linhaAtual(), linha);
        // These values come from the grid, and the case has not asked for a refresh: the refusal
        // itself has to read the list again and find the order's row.
        QCOMPARE(f.DBGrid1->modelo()->registro(linha).value(QStringLiteral("codcli")).toInt(), cliente);
        QCOMPARE(f.DBGrid1->modelo()->registro(linha).value(QStringLiteral("vlliquido")).toDouble(), total);

        // Billed as it now shows, for the customer it now names.
        Db::exec(QStringLiteral("DELETE FROM credcli"));
        dialogos.clear();
        // No row is selected again: the refusal left the current row on the order, and this second
        // try works from the values just read.
        f.btnGeraFaturamentoClick();
        const auto pendente = Db::first(QStringLiteral("SELECT vlliq, codcli FROM contasreceber WHERE numped = ?"
                                                       " AND parcela = '0'"),
                                        {numped});
        // Has to come before the reads below, which dereference the result.
        QVERIFY(pendente);
        QCOMPARE(pendente->value(0).toDouble(), total);
        QCOMPARE(pendente->value(1).toInt(), cliente);
        // The rows that carry the order's number go before the order itself. A table name cannot
        // be a bound value, so it is put into the text, while the number is bound.
        for (const char *tabela : {"contasreceber", "pedidoitens", "pedido"})
            Db::exec(QStringLiteral("DELETE FROM %1 WHERE numped = ?").arg(QLatin1String(tabela)), {numped});
    }

    // The received-values tab and the closing from the tool bar.
    void encerraCaixa()
    {
        titulo(0, 1, 12.5);
        RecordingDialogs dialogos;
        TfrmFaturamento f;
        UiTest::show(&f);
        // Index 2 is the received-values tab, whose figures the closing takes.
        f.PageControl1->setCurrentIndex(2);
        QVERIFY(f.DBGrid4->quantidade() >= 1);
        // The label ends with the amount, so its last five characters are compared with the five
        // of "12,50".
        QCOMPARE(f.lblTotalFaturamento->text().right(5), QStringLiteral("12,50"));
        QTest::mouseClick(f.btnEncerrarCaixa, Qt::LeftButton);
        QVERIFY(dialogos.contains(QStringLiteral("Caixa fechado com sucesso.")));
        QCOMPARE(f.DBGrid4->quantidade(), 0);
        // Closing stamps cxencerrado on the received titles. The count has no customer or order in
        // it, so one title left unstamped would fail it.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE cxencerrado IS NULL AND acertado = 'S'"))
                     .toInt(),
                 0);
    }

    // Another workstation takes a receipt, changes one, or adds a withdrawal
    // or a supply after the tab showed its figures and before the "Sim": the
    // closing is refused saying what changed, nothing is stamped, and the
    // tab shows the figures as they are now; closed again, it takes them.
    void encerraCaixaComoMostrado_data()
    {
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<QString>("mudou");
        QTest::addColumn<QString>("total");   // the tab's total once refreshed
        // 12,50 shown plus the new 500,00 makes 512,50, and the tab's total follows because the
        // row added is a received title.
        QTest::newRow("recebimento novo")
            << "INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado, dtvencimento, moeda,"
               " moedaorig) VALUES (0, 1, '1', 500, CURRENT_DATE, 'S', CURRENT_DATE, 2, '2')"
            << "o \"Total do Faturamento\" passou de 12,50 para 512,50" << "512,50";
        // The WHERE has no key. It hits the one title intended because the case stamps the older
        // ones as closed before it adds its own.
        QTest::newRow("valor mudado")
            << "UPDATE contasreceber SET vlliq = 30 WHERE cxencerrado IS NULL AND parcela = '1'"
            << "o \"Total do Faturamento\" passou de 12,50 para 30,00" << "30,00";
        // A withdrawal has a total of its own: it goes from 0,00 to 25,00 and the closing is
        // refused, while the billing total stays at 12,50.
        QTest::newRow("sangria nova")
            << "INSERT INTO cadsangria (CodFuncDest, Valor, Historico, DtSangria, HrSangria) VALUES (NULL, 25, 'X',"
               " CURRENT_DATE, '10:00:00')"
            << "o total das sangrias passou de 0,00 para 25,00" << "12,50";
        // A supply works the same way, with its own total going from 0,00 to 40,00 and the billing
        // total unchanged.
        QTest::newRow("abastecimento novo")
            << "INSERT INTO cadabastecimento (CodFuncOrigem, Valor, Historico, DtAbastecimento, HrAbastecimento)"
               " VALUES (NULL, 40, 'Y', CURRENT_DATE, '10:00:00')"
            << "o total dos abastecimentos passou de 0,00 para 40,00" << "12,50";
    }
    void encerraCaixaComoMostrado()
    {
        QFETCH(QString, outraEstacao);
        QFETCH(QString, mudou);
        QFETCH(QString, total);
        // A till closed before: only this case's figures are open.
        Db::exec(QStringLiteral("UPDATE contasreceber SET cxencerrado = CURRENT_DATE WHERE cxencerrado IS NULL"));
        // Withdrawals and supplies are stamped as well, because the refusals quote their totals as
        // starting from 0,00. One left open would change the expected text.
        Db::exec(QStringLiteral("UPDATE cadsangria SET DtEncerramentoCaixa = CURRENT_DATE WHERE DtEncerramentoCaixa IS NULL"));
        Db::exec(QStringLiteral("UPDATE cadabastecimento SET DtEncerramentoCaixa = CURRENT_DATE"
                                " WHERE DtEncerramentoCaixa IS NULL"));
        // Emptied so that a count of 0 after the refusal shows the closing stored nothing here.
        Db::exec(QStringLiteral("DELETE FROM portador"));
        titulo(0, 1, 12.5);
        RecordingDialogs dialogos;
        TfrmFaturamento f;
        UiTest::show(&f);
        f.PageControl1->setCurrentIndex(2);
        QCOMPARE(f.lblTotalFaturamento->text().right(5), QStringLiteral("12,50"));
        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra_estacao"), kSchema);
        // Timing matters: the tab has already shown 12,50 and the button has not been pressed, so
        // the figures on screen are now out of date.
        Db::exec(outraEstacao, {}, outra);
        outra.close();
        QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));

        dialogos.answers = {true};
        QTest::mouseClick(f.btnEncerrarCaixa, Qt::LeftButton);
        // The refusal comes after the "Sim", when the stored figures are compared with those
        // shown, and it names the total that moved.
        QCOMPARE(dialogos.last(), QStringLiteral("Os valores recebidos mudaram em outra estação depois de mostrados aqui:"
                                                 " %1. Confira a aba \"Valores Recebidos\", já atualizada, e encerre de"
                                                 " novo. Nada foi gravado.")
                                      .arg(mudou));
        QVERIFY(!dialogos.contains(QStringLiteral("Caixa fechado com sucesso.")));
        // Two titles are open in the row that adds a receipt and one in the others, so the check
        // asks for more than zero, not for a fixed number.
        QVERIFY(valor(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE cxencerrado IS NULL AND acertado = 'S'"))
                    .toInt()
                > 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM portador")).toInt(), 0);
        // The withdrawal added by the other connection must still be open, which makes 1 in that
        // row of data; the other rows of data add none, so 0.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM cadsangria WHERE DtEncerramentoCaixa IS NULL")).toInt(),
                 outraEstacao.contains(QLatin1String("cadsangria")) ? 1 : 0);
        // Compares as many characters as the expected total has, six for "512,50" and five for
        // "12,50".
        QCOMPARE(f.lblTotalFaturamento->text().right(total.size()), total);

        dialogos.answers = {true};
        // Pressed again without touching the tab: the refusal has refreshed the figures, so they
        // now match the stored ones and the closing goes through.
        QTest::mouseClick(f.btnEncerrarCaixa, Qt::LeftButton);
        QCOMPARE(dialogos.last(), QStringLiteral("Caixa fechado com sucesso."));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE cxencerrado IS NULL AND acertado = 'S'"))
                     .toInt(),
                 0);
        // Withdrawals and supplies are stamped by the same closing as the titles, the late ones
        // included.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM cadsangria WHERE DtEncerramentoCaixa IS NULL")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM cadabastecimento WHERE DtEncerramentoCaixa IS NULL")).toInt(),
                 0);
        Db::exec(QStringLiteral("DELETE FROM portador"));
    }

    // The receipt list, searched and received in full.
    void recebimento()
    {
        const qint64 t1 = titulo(301, 1, 10, QStringLiteral("PRIMEIRO"));
        const qint64 t2 = titulo(302, 2, 20, QStringLiteral("SEGUNDO"));
        RecordingDialogs dialogos;
        TfrmRecebimentoCaixa r;
        UiTest::show(&r);
        QVERIFY(linhaDe(r.DBGrid1, QStringLiteral("codrec"), t1) >= 0);
        // BETO also has the pending total of 130 from estornoRecusadoNomeiaOCredito(). It is a
        // parcela '0' row, which this list leaves out, so one title is expected.
        UiTest::type(r.edt, QStringLiteral("BE"));
        QCOMPARE(r.DBGrid1->quantidade(), 1);
        QCOMPARE(r.DBGrid1->registroAtual().value(QStringLiteral("codrec")).toLongLong(), t2);
        QCOMPARE(r.lblValor->text(), QStringLiteral("20,00"));
        QTest::mouseClick(r.btnBaixar, Qt::LeftButton);
        QVERIFY(dialogos.contains(QStringLiteral("Título baixado com sucesso.")));
        // Receiving in full sets dtquitacao, and a settled title leaves the list. With "BE" still
        // typed, nothing is left to show.
        QVERIFY(!valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {t2}).isNull());
        QCOMPARE(r.DBGrid1->quantidade(), 0);
        // F10's selection of orders.
        r.edt->clear();
        // Takes order numbers parted by commas. Order 999 has no title and simply adds nothing, so
        // the title of order 301 is the one row.
        r.SelecionaPedidos(QStringLiteral("301, 999"));
        QCOMPARE(r.DBGrid1->quantidade(), 1);
        dialogos.clear();
        // Brackets and words do not belong in a list of numbers, so the text is refused with a
        // message on the format expected.
        r.SelecionaPedidos(QStringLiteral("301) OR (1=1"));
        QVERIFY(dialogos.contains(QStringLiteral("separados por vírgulas")));
    }

    // "Editar Histórico" keeps the column's 100 characters, an emoji one of
    // them: what passes them is refused, never cut.
    void editarHistorico_data()
    {
        QTest::addColumn<QString>("historico");
        // What the column must hold afterwards: the typed text when it fits, the old "ANTES" when
        // it does not.
        QTest::addColumn<QString>("gravado");
        QString cem;
        // An emoji takes two UTF-16 units in a QString, so this text has size() 200 but 100
        // characters, and must fit. In the next row left(4) is two emoji: 99 letters and 2 emoji
        // make 101 characters, one too many.
        for (int i = 0; i < 100; ++i)
            cem += QStringLiteral("\U0001F4B0");
        QTest::newRow("100 emoji") << cem << cem;
        // Past the column: refused naming the panel, the stored history kept.
        QTest::newRow("99 letters and two emoji") << QString(99, QLatin1Char('H')) + cem.left(4)
                                                  << QStringLiteral("ANTES");
    }
    void editarHistorico()
    {
        QFETCH(QString, historico);
        QFETCH(QString, gravado);
        const qint64 t = titulo(310, 1, 10, QStringLiteral("ANTES"));
        RecordingDialogs dialogos;
        TfrmRecebimentoCaixa r;
        UiTest::show(&r);
        const int linha = linhaDe(r.DBGrid1, QStringLiteral("codrec"), t);
        QVERIFY(linha >= 0);
        // The menu action works on the grid's current row, so the title has to be made current
        // first.
        r.DBGrid1->setCurrentIndex(r.DBGrid1->model()->index(linha, 0));
        r.EditarHistorico1->trigger();
        QCOMPARE(r.memHistorico->toPlainText(), QStringLiteral("ANTES"));
        r.memHistorico->setPlainText(historico);   // pasted
        // Closing the panel is what saves the text, so this is where the length is checked.
        QTest::mouseClick(r.btnFecharHistorico, Qt::LeftButton);
        // Equal columns mean the text was to be accepted: it is saved without a dialog and the
        // panel closes. Otherwise one dialog is shown and the panel stays open.
        if (gravado == historico) {
            QCOMPARE(dialogos.shown.size(), 0);
            QVERIFY(!r.pnlHistorico->isVisible());
        } else {
            QCOMPARE(dialogos.shown.size(), 1);
            QVERIFY(dialogos.contains(QStringLiteral("O campo \"Digite o histórico\" aceita no máximo 100")));
            QVERIFY(r.pnlHistorico->isVisible());   // what was typed is still there to be mended
            QCOMPARE(r.memHistorico->toPlainText(), historico);
        }
        QCOMPARE(valor(QStringLiteral("SELECT historico FROM contasreceber WHERE codrec = ?"), {t}).toString(), gravado);
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codrec = ?"), {t});
    }

    // "Quitar Parcial": 1.000,00 received of 1.500,00.
    void quitarParcial()
    {
        const qint64 t = titulo(303, 1, 1500);
        // The receipt list's row, as the dialog gets it.
        const auto registro = Db::first(QStringLiteral("SELECT r.codrec, r.codcli, c.cliente, r.dtvencimento, r.vlliq, m.moeda"
                                                       " FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli"
                                                       " JOIN cadmoeda m ON m.codmoeda = r.moeda WHERE r.codrec = ?"),
                                        {t});
        RecordingDialogs dialogos;
        // The dialog works from a record, not a key, so the query above has to supply the columns
        // it reads, the customer's and the means' names among them.
        TfrmQuitarParcial q(*registro);
        UiTest::show(&q);
        QCOMPARE(q.lblValor->text(), QStringLiteral("1.500,00"));
        // Receiving the full 1.500,00 would leave 1500 - 1500 = 0 for the rest, which is not a
        // partial receipt: it is refused and the button stays disabled.
        UiTest::type(q.Edit1, QStringLiteral("1500"));
        QTest::keyClick(q.Edit1, Qt::Key_Return);
        QVERIFY(!q.btnProcessar->isEnabled());
        QVERIFY(dialogos.contains(QStringLiteral("Não posso receber um valor menor ou igual a zero")));
        UiTest::type(q.Edit1, QStringLiteral("1.000,00"));
        // Return is what works out the rest: 1500 - 1000 = 500, shown in the second edit, and the
        // button is enabled.
        QTest::keyClick(q.Edit1, Qt::Key_Return);
        QCOMPARE(q.Edit2->text(), QStringLiteral("500,00"));
        QVERIFY(q.btnProcessar->isEnabled());
        QTest::mouseClick(q.btnProcessar, Qt::LeftButton);
        QVERIFY(dialogos.contains(QStringLiteral("Operação concluída com sucesso!!!")));
        // The title keeps its key with the value cut to the 1.000,00 received. The other 500,00
        // goes to a new title, whose key novoTitulo() gives.
        QCOMPARE(valor(QStringLiteral("SELECT vlliq FROM contasreceber WHERE codrec = ?"), {t}).toDouble(), 1000.0);
        QCOMPARE(valor(QStringLiteral("SELECT vlliq FROM contasreceber WHERE codrec = ?"), {q.novoTitulo()}).toDouble(),
                 500.0);
    }

    // "Troca de Numerários": a plan typed row by row, concluded by "Sair".
    void trocaNumerarios()
    {
        const qint64 numped = venda(2, 80);
        const qint64 t = titulo(numped, 2, 80);
        RecordingDialogs dialogos;
        // The list {t} names the titles the plan takes the place of, and "HIST" is the history the
        // new ones are stored with, by which the last check finds them.
        TfrmTrocaNumerarios d(LinhaPendente{numped, 2, QStringLiteral("BETO"), 0}, QStringLiteral("HIST"), {t});
        UiTest::show(&d);
        QVERIFY(!d.Button1->isEnabled());
        const int promissoria = d.DBLookupComboBox1->findData(kPromissoria);
        d.DBLookupComboBox1->setCurrentIndex(promissoria);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so it is emitted by hand for the dialog to react.
        Q_EMIT d.DBLookupComboBox1->activated(promissoria);
        QVERIFY(d.Button1->isEnabled());
        UiTest::type(d.edtValor, QStringLiteral("50,00"));
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        // 80 less the 50 entered leaves 30 to share out, and the dialog moves on to instalment 2.
        QCOMPARE(d.lblSaldo->text(), QStringLiteral("30,00"));
        QCOMPARE(d.edtParcela->text(), QStringLiteral("2"));
        UiTest::type(d.edtValor, QStringLiteral("30,00"));
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        QCOMPARE(d.lblSaldo->text(), QStringLiteral("0,00"));
        // Pressed with the balance at 0,00, it stores the plan: the old title is gone and the two
        // typed rows stand in its place.
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {t}).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND historico = 'HIST'"),
                       {numped})
                     .toInt(),
                 2);
    }

    // The receipt list reads a page of 200 titles and shows the true count of
    // the open titles that match (settled ones, other customers and the pending
    // totals left out); scrolling to the end reads the rest, in due-date order,
    // none twice.
    void recebimentoPaginado()
    {
        // Both names start with "PAG" and one of them with "PAGA", so one search covers the two
        // customers and a longer one just the second.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente) VALUES (60, 'PAGINA LONGA', 'N'),"
                                " (61, 'PAGAR OUTRO', 'N')"));
        // 450 open titles of PAGINA, due on dates that repeat (the key keeps
        // the order stable across pages), 30 settled, 20 pending totals, and
        // 10 of another customer whose name starts alike.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                                " dtvencimento, moeda, moedaorig, dtquitacao) SELECT 5000 + seq, 60, IF(seq <= 470, '1', '0'),"
                                " 10, CURRENT_DATE, IF(seq <= 470, 'S', 'N'), CURRENT_DATE + INTERVAL (seq % 7) DAY, 2, '2',"
                                " IF(seq > 440 AND seq <= 470, CURRENT_DATE, NULL) FROM seq_1_to_490"));
        // seq_1_to_10 is a table that MariaDB's sequence engine supplies by name, with the numbers
        // 1 to 10 in its column seq.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                                " dtvencimento, moeda, moedaorig) SELECT 6000 + seq, 61, '1', 10, CURRENT_DATE, 'S',"
                                " CURRENT_DATE, 2, '2' FROM seq_1_to_10"));
        // For customer 60, numbers 1 to 440 are open, 441 to 470 settled and 471 to 490 pending
        // totals with parcela '0'. With the 10 of customer 61 the search matches 440 + 10 = 450.
        const int esperados = 440 + 10;
        RecordingDialogs dialogos;
        TfrmRecebimentoCaixa r;
        UiTest::show(&r);
        UiTest::type(r.edt, QStringLiteral("PAG"));
        QCOMPARE(r.DBGrid1->quantidade(), TfrmRecebimentoCaixa::kPagina);
        // The page is shown before the true count is known. Until then the label gives the number
        // of rows read with a plus sign.
        QVERIFY(r.contagemPendente());
        QCOMPARE(r.lblQuantidade->text(), QStringLiteral("Quantidade: 200+"));
        // QTRY_COMPARE keeps the event loop turning until the text matches or time runs out, which
        // lets the pending count arrive.
        QTRY_COMPARE(r.lblQuantidade->text(), QStringLiteral("Quantidade: %1").arg(esperados));
        QCOMPARE(r.totalTitulos(), esperados);

        // To the end of the grid, as a person scrolls.
        for (int i = 0; i < 10 && r.DBGrid1->quantidade() < esperados; ++i) {
            // Reaching the end makes the list read its next page: 200, 400, then 450. The limit of
            // 10 turns ends the loop if the rows stop coming, and the check after it then fails.
            r.DBGrid1->scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(r.DBGrid1->quantidade(), esperados);
        QVERIFY(!r.temMaisTitulos());
        QSet<qint64> vistos;
        QDate anterior;
        for (int i = 0; i < r.DBGrid1->quantidade(); ++i) {
            const QSqlRecord t = r.DBGrid1->modelo()->registro(i);
            vistos.insert(t.value(QStringLiteral("codrec")).toLongLong());
            const QDate venc = t.value(QStringLiteral("dtvencimento")).toDate();
            // The first row has no earlier date to compare with. Equal dates are allowed, since
            // the due dates fall on just seven days.
            QVERIFY(!anterior.isValid() || anterior <= venc);
            anterior = venc;
        }
        // A set keeps each key once, so as many keys as rows means that no title was read twice
        // across the pages.
        QCOMPARE(int(vistos.size()), esperados);
        QCOMPARE(r.lblQuantidade->text(), QStringLiteral("Quantidade: %1").arg(esperados));

        // A name only one customer has: one page, counted as read.
        UiTest::type(r.edt, QStringLiteral("PAGA"));
        // Ten titles do not fill a page of 200, so the number of rows read is already the true
        // count and no separate count is needed.
        QVERIFY(!r.contagemPendente());
        QCOMPARE(r.lblQuantidade->text(), QStringLiteral("Quantidade: 10"));
        // The two customers stay, but without titles they add no rows to the next case, which
        // searches for "PAG" as well.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codcli IN (60, 61)"));
    }

    // A click on a title reads the list again from the server in that order:
    // the first page is the first 200 titles of the whole search in that
    // order (ties by the key), a second click turns it round, and scrolling
    // on reads the rest in the same order, none twice.
    void recebimentoOrdenadoPeloTitulo_data()
    {
        // The caption has to match the grid's header letter for letter, as with the colon in
        // "Cliente:", because the column is found by it.
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("ordem");   // the order over the fixture's titles
        QTest::newRow("Valor") << "Valor" << "r.vlliq";
        QTest::newRow("Histórico") << "Histórico" << "r.historico";
        QTest::newRow("Cliente") << "Cliente:" << "c.cliente";
        QTest::newRow("Lançamento") << "Lançamento" << "r.codrec";
    }
    void recebimentoOrdenadoPeloTitulo()
    {
        // Inside this case the name hides the helper titulo(), which is why the titles below are
        // inserted by SQL.
        QFETCH(QString, titulo);
        QFETCH(QString, ordem);
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente) VALUES (62, 'PAGINA LONGA', 'N'),"
                                " (63, 'PAGAR OUTRO', 'N')"));
        // 300 open titles of two customers whose values and histories repeat
        // in an order other than the due dates', and 20 settled ones.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                                " dtvencimento, moeda, moedaorig, historico, dtquitacao) SELECT 7000 + seq,"
                                " IF(seq % 3 = 0, 63, 62), '1', 1 + (seq * 37) % 101, CURRENT_DATE, 'S',"
                                " CURRENT_DATE + INTERVAL (seq % 11) DAY, 2, '2', CONCAT('H', (seq * 13) % 50),"
                                " IF(seq > 300, CURRENT_DATE, NULL) FROM seq_1_to_320"));
        // Gives the keys the grid should show, worked out by the server over the whole search and
        // then cut to `limite`. The key breaks ties and turns round with the column: numbers 1 and
        // 102 both get the value 1 + 37 = 38, so the lower key comes first going up and last going
        // down.
        const auto esperados = [&ordem](bool desc, int limite) {
            const QString d = desc ? QStringLiteral(" DESC") : QString();
            QList<qint64> out;
            for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT r.codrec FROM contasreceber r JOIN cadcliente c"
                                                               " ON c.codcli = r.codcli WHERE r.codcli IN (62, 63)"
                                                               " AND r.dtquitacao IS NULL ORDER BY %1%2, r.codrec%2"
                                                               " LIMIT %3")
                                                    .arg(ordem, d)
                                                    .arg(limite)))
                out << r.value(0).toLongLong();
            return out;
        };
        // The keys of the rows loaded so far, in the order shown, so that one comparison covers
        // both the content and the order.
        const auto mostrados = [](const TfrmRecebimentoCaixa &r) {
            QList<qint64> out;
            for (int i = 0; i < r.DBGrid1->quantidade(); ++i)
                out << r.DBGrid1->modelo()->registro(i).value(QStringLiteral("codrec")).toLongLong();
            return out;
        };
        RecordingDialogs dialogos;
        TfrmRecebimentoCaixa r;
        UiTest::show(&r);
        UiTest::type(r.edt, QStringLiteral("PAG"));
        QCOMPARE(r.DBGrid1->quantidade(), TfrmRecebimentoCaixa::kPagina);
        QHeaderView *cabecalho = r.DBGrid1->horizontalHeader();
        int secao = -1;
        // Finds the column by its caption, so the case does not depend on where it stands. With no
        // match, secao stays -1 and the check below stops the case.
        for (int i = 0; i < r.DBGrid1->modelo()->columnCount(); ++i)
            if (r.DBGrid1->modelo()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() == titulo)
                secao = i;
        QVERIFY(secao >= 0);
        const auto clicaTitulo = [&] {
            // The column is scrolled into view first, because the click is given in viewport
            // coordinates. It lands in the middle of the title, away from the edges, where a press
            // would resize the column.
            r.DBGrid1->scrollTo(r.DBGrid1->modelo()->index(0, secao));
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                              QPoint(cabecalho->sectionViewportPosition(secao) + cabecalho->sectionSize(secao) / 2,
                                     cabecalho->height() / 2));
        };
        clicaTitulo();
        QCOMPARE(r.DBGrid1->quantidade(), TfrmRecebimentoCaixa::kPagina);
        // Sorting just the 200 rows already loaded would fail here, since the expected keys are
        // the first 200 of all 300 open titles.
        QCOMPARE(mostrados(r), esperados(false, TfrmRecebimentoCaixa::kPagina));
        QCOMPARE(cabecalho->sortIndicatorSection(), secao);
        clicaTitulo();
        // The reversed order starts from the other end of the search, so this page holds other
        // titles, not the same 200 upside down.
        QCOMPARE(mostrados(r), esperados(true, TfrmRecebimentoCaixa::kPagina));
        QCOMPARE(cabecalho->sortIndicatorOrder(), Qt::DescendingOrder);
        for (int i = 0; i < 10 && r.temMaisTitulos(); ++i) {
            r.DBGrid1->scrollToBottom();
            QCoreApplication::processEvents();
        }
        // The limit of 1000 is well above the 300 open titles, so the whole search is compared,
        // and a title missing or repeated where the pages meet would show.
        QCOMPARE(mostrados(r), esperados(true, 1000));
        // A new search keeps the order chosen.
        UiTest::type(r.edt, QStringLiteral("PAG"));
        // Typing starts a new search, which goes back to a single page but stays in the descending
        // order last clicked.
        QCOMPARE(mostrados(r), esperados(true, TfrmRecebimentoCaixa::kPagina));
        // The titles go before the customers they point to.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codcli IN (62, 63)"));
        Db::exec(QStringLiteral("DELETE FROM cadcliente WHERE codcli IN (62, 63)"));
    }
};

// Supplies main(), with the application object the widgets need. The .moc file is included after
// it because the class with Q_OBJECT is declared in a .cpp file, not in a header.
QTEST_MAIN(TstTelasFaturamento)
#include "tst_telasfaturamento.moc"
