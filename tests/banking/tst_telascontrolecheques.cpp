/*
 * Drives the cheque control screen through its own widgets and checks three things after each
 * action: the rows the list shows, what the tables hold, and what the dialogs said. The schema,
 * session, customer and holder are made once and shared, so cheque rows left by one test are there
 * for the next. Tests that count rows therefore empty contasreceber, and those that act on one
 * cheque give it a number of its own. A test normally inserts its rows, opens the screen, picks a
 * line, queues the answer to the question and only then triggers the action.
 */
#include "banking/telasbanking.h"
#include "banking/tfrmcontrolecheques.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QSqlRecord>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace AjudaTelas;

namespace {

// Also handed to the extra connection in outraEstacaoAntesDoSim, so that the second workstation
// writes to the same tables the screen reads.
const QString kSchema = QStringLiteral("tst_telascontrolecheques");

// A cheque line of the customer 30 held by holder `codcor`, billed `faturado`
// days ago.
qint64 cheque(const QVariant &estado, const QString &numero, qint64 codcor = 1, int faturado = 10, int qtDevolucao = 0)
{
    // `faturado` is bound twice because the due date is counted from the billing date: 10 gives a
    // cheque billed 10 days ago and due in 20, 400 gives one due 370 days ago. The value of 250 is
    // relied on elsewhere: the printed total, the ledger amount and the refusal texts are all
    // worked out from it. Returns the new codrec.
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " moeda, moedaorig, numcheque, numbanco, StatusCH, codcor, QtDevolucao, CodCustodia,"
                                   " CodDeposito)"
                                   " VALUES (30, 9, '1', 250, CURRENT_DATE - INTERVAL ? DAY,"
                                   " CURRENT_DATE - INTERVAL ? DAY + INTERVAL 30 DAY, 21, '21', ?, '341', ?, ?, ?, 7, 8)"),
                    {faturado, faturado, numero, estado, codcor, qtDevolucao})
        .lastInsertId()
        .toLongLong();
}

QString estado(qint64 codrec)
{
    // A NULL state comes back as an empty string here, so a test that must tell the two apart has
    // to query the column itself.
    return Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {codrec}).toString();
}

// The chosen line, by its cheque number typed in the "Nº Cheque" filter.
void escolheCheque(TfrmControleCheques &f, const QString &numero)
{
    f.rgFiltros->botao(4)->click();
    f.edtPesquisa->clear();
    QTest::keyClicks(f.edtPesquisa, numero);
    // Row 0 is selected without looking at it, so the number must match one row only. Callers pass
    // a number no other cheque in the table would match.
    QCOMPARE(f.lista->rowCount(), 1);
    f.DBGrid1->selectRow(0);
}

QAction *acao(TfrmControleCheques &f, const QString &texto)
{
    // Matches the whole caption, accents included. A caption that isn't found ends the program
    // instead of returning null, which is why callers can chain trigger() directly. Tests that
    // fetch a column called `acao` must write ::acao, since their local variable hides this
    // function.
    for (QAction *a : f.PopupMenu1->actions())
        if (a->text() == texto)
            return a;
    qFatal("no action %s", qPrintable(texto));
}

} // namespace

// The cheque control screen driven as a person does.
class TstTelasControleCheques : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // Amounts expected by the tests, such as 250,00 and 32.500,00, are written in this
        // locale's form.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        // This name is expected again in the heading of the printed report and in the ledger row
        // shown by the details window.
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("2");
        // cheque() stamps its rows with currency 21, so this row of type CH has to exist before
        // any of them is listed.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (30, 'JOALHERIA AURORA')"));
        // Only holder 1 is registered. Codes 0 and 99, used in abertura, must stay without a row
        // here to stand for a cheque with no holder and one whose holder doesn't exist.
        Db::exec(QStringLiteral("INSERT INTO cadcorrentista (codcor, correntista, cpf) VALUES (1, 'PAULO TITULAR',"
                                " '111.444.777-35')"));
        RegistraTelasBanking();
    }

    void init()
    {
        // Runs before each test function and each data row, so contains() and last() never see
        // messages of an earlier case. With No as the default answer, a test that wants a move
        // carried out has to queue a true first.
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    void cleanup() { dialogs.reset(); }

    // Opening gives a state to the cheque lines without one (CP due on
    // another day than billed, CA on the same day; a card line keeps none)
    // and lists the cheques billed in the last 365 days, those without an
    // account holder too, with the holder blank.
    void abertura()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmControleCheques")));
        // A null QVariant that still has the string type is bound as SQL NULL, not as an empty
        // text, which gives a line that has no state at all.
        const qint64 semEstado = cheque(QVariant(QMetaType(QMetaType::QString)), QStringLiteral("A100"));
        const qint64 vistaSemEstado = cheque(QVariant(QMetaType(QMetaType::QString)), QStringLiteral("A105"));
        // cheque() puts the due date 30 days after billing, which leads to CP. Making both dates
        // equal produces the CA case.
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtvencimento = dtfaturamento WHERE codrec = ?"), {vistaSemEstado});
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadmoeda (codmoeda, moeda, tipo) VALUES (22, 'CARTÃO', 'CC')"));
        const qint64 cartao = cheque(QVariant(QMetaType(QMetaType::QString)), QStringLiteral("A106"));
        // Created as a cheque and turned into a card line before the screen opens, so that the
        // opening meets it with no state and must leave it alone.
        Db::exec(QStringLiteral("UPDATE contasreceber SET moeda = 22, moedaorig = '22' WHERE codrec = ?"), {cartao});
        const qint64 semCorrentista = cheque(QStringLiteral("CP"), QStringLiteral("A101"), 0);
        // Neither 0 nor 99 has a row in cadcorrentista, so a plain inner join with the holders
        // would lose both lines. The checks below require both to be listed.
        const qint64 correntistaInexistente = cheque(QStringLiteral("CP"), QStringLiteral("A102"), 99);
        // 400 days is outside the 365 days listed at opening, while the next cheque, billed 10
        // days ago, is inside.
        const qint64 antigo = cheque(QStringLiteral("CP"), QStringLiteral("A103"), 1, 400);
        const qint64 recente = cheque(QStringLiteral("CP"), QStringLiteral("A104"));
        // Every row has to be in place by now, because it is the opening of the screen that fills
        // in the states and reads the list.
        TfrmControleCheques f;
        UiTest::show(&f);
        QCOMPARE(estado(semEstado), QStringLiteral("CP"));
        QCOMPARE(estado(vistaSemEstado), QStringLiteral("CA"));
        // Asked of the database directly because estado() would return the same empty text for
        // NULL and for ''.
        QVERIFY(Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {cartao}).isNull());
        QCOMPARE(f.lblPesquisa->text(), QStringLiteral("Digite o nome do Cliente:"));
        // linhaDo gives the row of a codrec in the list, or -1 when it isn't there. Hence >= 0 for
        // a listed cheque and -1 for one that must be missing.
        QVERIFY(linhaDo(f.lista, recente) >= 0);
        QVERIFY(linhaDo(f.lista, semEstado) >= 0);
        QCOMPARE(linhaDo(f.lista, cartao), -1);
        const int semTitular = linhaDo(f.lista, semCorrentista);
        QVERIFY(semTitular >= 0);
        QVERIFY(f.lista->valueAt(semTitular, QStringLiteral("correntista")).toString().isEmpty());
        QVERIFY(linhaDo(f.lista, correntistaInexistente) >= 0);
        QCOMPARE(linhaDo(f.lista, antigo), -1);
        // "Todos" in "Filtro Datas:" covers every date.
        f.rgDatas->botao(2)->click();
        QVERIFY(linhaDo(f.lista, antigo) >= 0);
        // The holder filter sets its prompt; a line without a holder has no
        // name to match.
        f.rgFiltros->botao(0)->click();
        QCOMPARE(f.lblPesquisa->text(), QStringLiteral("Digite o nome do Correntista:"));
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("PAULO"));
        QVERIFY(linhaDo(f.lista, recente) >= 0);
        QCOMPARE(linhaDo(f.lista, semCorrentista), -1);
        // The table is shared, and situacao expects a single row for each state it picks.
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
    }

    // "Situação:" lists only the chosen state.
    void situacao()
    {
        // One cheque for each of the two states, so a row count of 1 together with the key proves
        // that the other was filtered out.
        const qint64 cc = cheque(QStringLiteral("CC"), QStringLiteral("B1"));
        const qint64 cdp = cheque(QStringLiteral("CDP"), QStringLiteral("B2"));
        TfrmControleCheques f;
        UiTest::show(&f);
        f.rgSituacao->botao(3)->click();   // Depositado
        QCOMPARE(f.lista->rowCount(), 1);
        QCOMPARE(f.lista->keyAt(0).toLongLong(), cdp);
        f.rgSituacao->botao(0)->click();   // Custodiado
        QCOMPARE(f.lista->rowCount(), 1);
        QCOMPARE(f.lista->keyAt(0).toLongLong(), cc);
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
    }

    // "Imprimir": every cheque of the selection (more than a page of the
    // list) on text pages, with the filters in the heading and the total
    // summed from the lines printed.
    void impressao()
    {
        // Numbers run from P000 to P129, all sharing the P that is typed in the filter later.
        for (int i = 0; i < 130; ++i)
            cheque(QStringLiteral("CP"), QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')));
        // Its number has no P, and the state and date filters are both opened to everything below,
        // so only the typed text can keep it off the paper.
        cheque(QStringLiteral("CC"), QStringLiteral("FORA"));
        TfrmControleCheques f;
        UiTest::show(&f);
        f.rgSituacao->botao(5)->click();   // Pgto. de Fornecedor: nothing
        f.rgSituacao->botao(4)->click();   // Todos
        f.rgDatas->botao(2)->click();      // no date filter
        // Far fewer than the 130 cheques, so a report built just from the rows already loaded in
        // the list would stop at 50.
        f.lista->setPageSize(50);
        f.rgFiltros->botao(4)->click();
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("P"));
        QCOMPARE(f.lista->rowCount(), 50);   // the list reads pages
        QList<QStringList> paginas;
        // setOutput returns the receiver that was there before, and it is put back right after the
        // click. The lambda holds a reference to the local `paginas`, so it must not stay
        // installed once this test returns.
        const auto anterior = TextPrinter::setOutput([&paginas](const TextPrinter &rd) { paginas = rd.pageTexts(); });
        f.btnImprimir->click();
        TextPrinter::setOutput(anterior);
        // 130 cheques at 57 a page make 57 + 57 + 16.
        QCOMPARE(paginas.size(), 3);   // 57 cheques a page
        const QString primeira = paginas.first().join(QLatin1Char('\n'));
        QVERIFY(primeira.contains(QStringLiteral("Relacao de Cheques")));
        QVERIFY(primeira.contains(QStringLiteral("Todos sem filtro de datas")));
        QVERIFY(primeira.contains(QStringLiteral("Situacao: Todos")));
        QVERIFY(primeira.contains(QStringLiteral("Nº Cheque: P")));
        QVERIFY(primeira.contains(QStringLiteral("Impresso por: TESOURARIA")));
        const QString tudo = [&paginas] {
            QStringList t;
            for (const QStringList &p : paginas)
                t << p.join(QLatin1Char('\n'));
            return t.join(QLatin1Char('\n'));
        }();
        QVERIFY(!tudo.contains(QStringLiteral("FORA")));
        // simplified() reduces each run of blanks and line breaks to one space, so the check
        // doesn't depend on column padding. The total is 130 x 250 = 32.500,00.
        QVERIFY(tudo.simplified().contains(QStringLiteral("Quantidade: 130 Total: 32.500,00")));
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
    }

    // The widest line a cheque has: a customer of 50 characters (30 print),
    // an order number of ten digits, a cheque number of 15 characters, a
    // bank of five, 999.999,99. On paper no number runs into the customer or
    // into its neighbour, and nothing passes the page.
    void impressaoLarga()
    {
        // A failed check returns from a test before its last line, so the rows of an earlier test
        // may still be here. The single row expected below needs an empty table.
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadcliente (codcli, cliente) VALUES"
                                " (45, 'COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL')"));
        // Written out in full because cheque() fixes the customer, order number, bank and value,
        // which are the fields to be stretched here. It also fills dtquitacao, which the helper
        // leaves NULL.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                " moeda, moedaorig, numcheque, numbanco, StatusCH, codcor, dtquitacao)"
                                " VALUES (45, 1234567890, '1', 999999.99, CURRENT_DATE, CURRENT_DATE, 21, '21',"
                                " '123456789012345', '12345', 'CDP', 1, CURRENT_DATE)"));
        TfrmControleCheques f;
        UiTest::show(&f);
        f.rgSituacao->botao(5)->click();   // Pgto. de Fornecedor: nothing
        f.rgSituacao->botao(4)->click();   // Todos
        f.rgDatas->botao(2)->click();      // no date filter
        QCOMPARE(f.lista->rowCount(), 1);
        QList<QStringList> paginas;
        const auto anterior = TextPrinter::setOutput([&paginas](const TextPrinter &rd) { paginas = rd.pageTexts(); });
        // The click runs inside PrintFaults::of, which returns the layout faults as texts, while
        // the receiver set above collects the page texts of the same printing. An empty list
        // passes; otherwise the faults become the failure message.
        const QStringList faltas = PrintFaults::of([&f] { f.btnImprimir->click(); });
        TextPrinter::setOutput(anterior);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(paginas.size(), 1);
        const QString tudo = paginas.first().join(QLatin1Char('\n'));
        // The quantity is printed with at least two digits, so one cheque reads 01.
        QVERIFY2(tudo.simplified().contains(QStringLiteral("Quantidade: 01 Total: 999.999,99")), qPrintable(tudo));
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
    }

    // The list reads its pages by the due date and sorts only those dates'
    // rows by customer: across every page boundary (one falling inside a
    // due date shared by several customers, cheques with no due date first)
    // the rows are exactly the screen's order, due date then customer name,
    // with no row twice or missing; with a text typed too.
    void ordemEntrePaginas_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("texto");
        // The 14 rows fall into groups of 2 without a date, 3 due in two days, 6 in five and 3 in
        // nine. Pages of 4 break after rows 4, 8 and 12, each time inside a date; pages of 1 break
        // after every row, so no date shared by several rows fits in one.
        QTest::newRow("páginas de 4") << 4 << QString();
        QTest::newRow("páginas de 3") << 3 << QString();
        QTest::newRow("páginas de 1") << 1 << QString();
        QTest::newRow("páginas de 4, nome digitado") << 4 << QStringLiteral("CLIENTE");
    }
    void ordemEntrePaginas()
    {
        QFETCH(int, pagina);
        QFETCH(QString, texto);
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
        // Runs again for each data row and the customers are never deleted, so from the second run
        // on they already exist and IGNORE skips them.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadcliente (codcli, cliente) VALUES (41, 'CLIENTE ZULMIRA'),"
                                " (42, 'CLIENTE ANA'), (43, 'CLIENTE BETO'), (44, 'CLIENTE CARLA')"));
        // Added so that the keys' order is not the names' order within a date.
        const struct
        {
            // Customers 42 and 43 each appear twice with the same due date of five days, which
            // leaves codrec as the only thing to order those pairs by.
            int codcli;
            int vence;   // days from today; 999: no due date
        } linhas[] = {{41, 5}, {44, 5}, {42, 5}, {43, 5}, {41, 2}, {43, 2}, {42, 9}, {44, 999},
                      {41, 999}, {43, 5}, {42, 2}, {44, 9}, {41, 9}, {42, 5}};
        // `vence` is bound twice: once for the IF that turns 999 into a NULL due date, once as the
        // number of days to add, so 5 becomes today plus five days. Billing is today, which keeps
        // all the rows inside the date filter of the opening.
        for (const auto &l : linhas)
            Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                    " moeda, moedaorig, numcheque, numbanco, StatusCH, codcor)"
                                    " VALUES (?, 9, '1', 10, CURRENT_DATE, IF(? = 999, NULL, CURRENT_DATE + INTERVAL ? DAY),"
                                    " 21, '21', 'O1', '341', 'CP', 1)"),
                     {l.codcli, l.vence, l.vence});
        QList<qint64> esperado;
        // The expected order is read from the view in one query, with no paging involved, and
        // codrec settles equal positions.
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codrec FROM vw_controlecheques ORDER BY ordem, codrec")))
            esperado << r.value(0).toLongLong();
        // Makes sure the reference itself holds all 14 rows; otherwise the list and the view could
        // both miss one and still agree.
        QCOMPARE(esperado.size(), int(std::size(linhas)));
        TfrmControleCheques f;
        UiTest::show(&f);
        f.lista->setPageSize(pagina);
        f.edtPesquisa->clear();
        QTest::keyClicks(f.edtPesquisa, texto);
        // With an empty text keyClicks sends no key, so the search is called here to read the list
        // with the new page size in every data row.
        f.Pesquisa();
        // rowCount() covers only the rows fetched so far, so the remaining pages are pulled in
        // before the keys are collected.
        while (f.lista->canFetchMore())
            f.lista->fetchMore();
        QList<qint64> lidos;
        for (int i = 0; i < f.lista->rowCount(); ++i)
            lidos << f.lista->keyAt(i).toLongLong();
        // Comparing the whole sequence catches a repeated, a lost and a misplaced row alike.
        QCOMPARE(lidos, esperado);
        // The names as shown: by date, then name.
        QCOMPARE(f.lista->valueAt(0, QStringLiteral("cliente")).toString(), QStringLiteral("CLIENTE CARLA"));
        // Rows 0 and 1 are the two without a due date, CARLA before ZULMIRA. Row 2 opens the group
        // due in two days with ANA, although she was inserted after ZULMIRA and BETO.
        QCOMPARE(f.lista->valueAt(1, QStringLiteral("cliente")).toString(), QStringLiteral("CLIENTE ZULMIRA"));
        QCOMPARE(f.lista->valueAt(2, QStringLiteral("cliente")).toString(), QStringLiteral("CLIENTE ANA"));
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
    }

    // The four moves of the context menu from each state that matters: the
    // refusal shown with nothing written, or the move with its ledger row.
    void movimentos_data()
    {
        // A data row whose `final` equals its `inicial` describes a refusal, and movimentos()
        // picks its checks by that comparison. `mensagem` must be filled in for a refusal; for a
        // move that goes through, an empty one means that no message is checked.
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<int>("qtDevolucao");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("devolver depositado") << "CDP" << 0 << "Devolver" << "CD1" << "";
        QTest::newRow("devolver a vista") << "CA" << 0 << "Devolver" << "CD1" << "";
        // `qtDevolucao` has to agree with the state, 1 for CD1 and 2 for CD2, because the count
        // stored after the move is checked as well.
        QTest::newRow("devolver segunda vez") << "CD1" << 1 << "Devolver" << "CD2" << "";
        QTest::newRow("devolver terceira vez") << "CD2" << 2 << "Devolver" << "CD2"
                                               << "Este cheque foi devolvido duas vezes.";
        QTest::newRow("devolver pre-datado") << "CP" << 0 << "Devolver" << "CP"
                                             << "Este cheque não está em depósito ou em custódia";
        QTest::newRow("devolver recebido em maos") << "RM" << 0 << "Devolver" << "RM"
                                                   << "Este cheque já foi recebido em mãos.";
        QTest::newRow("receber em maos") << "CD1" << 1 << "Receber em Mãos" << "RM" << "Título baixado com sucesso.";
        QTest::newRow("receber devolvido ao cliente") << "CDC" << 0 << "Receber em Mãos" << "CDC"
                                                      << "Este cheque foi devolvido para o cliente.";
        QTest::newRow("retirar de custodia") << "CC" << 0 << "Retirada de Custódia" << "CP" << "";
        QTest::newRow("retirar de custodia o que nao esta") << "RM" << 0 << "Retirada de Custódia" << "RM"
                                                            << "Este cheque não está em custódia.";
        QTest::newRow("retirar de deposito") << "CDP" << 0 << "Retirada de Depósito" << "CP" << "";
        QTest::newRow("retirar de deposito o que nao esta") << "RM" << 0 << "Retirada de Depósito" << "RM"
                                                            << "Este cheque não está em depósito.";
    }
    void movimentos()
    {
        QFETCH(QString, inicial);
        QFETCH(int, qtDevolucao);
        QFETCH(QString, acao);
        QFETCH(QString, final);
        QFETCH(QString, mensagem);
        // This test deletes nothing, so the counter, kept across data rows, gives each cheque a
        // new number: M1, M2 and so on. A later number is never contained in an earlier one, so
        // the filter finds just the new cheque.
        static int serie = 0;
        const QString numero = QStringLiteral("M%1").arg(++serie);
        const qint64 codrec = cheque(inicial, numero, 1, 10, qtDevolucao);
        // Every case gets a custody item, whatever its state, so that a refusal can be shown to
        // leave it in place and a withdrawal from custody to remove it.
        Db::exec(QStringLiteral("INSERT INTO custodiaitens (CodCustodia, CodRec, Valor) VALUES (7, ?, 250)"), {codrec});
        // Marked as paid beforehand, since otherwise the check that a withdrawal from custody
        // clears the date would pass without the screen doing anything.
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = CURRENT_DATE WHERE codrec = ?"), {codrec});
        TfrmControleCheques f;
        UiTest::show(&f);
        escolheCheque(f, numero);
        // Yes is queued for the refusals too, so an unchanged state there can't be the result of a
        // No.
        dialogs->answers = {true};
        ::acao(f, acao)->trigger();
        QCOMPARE(estado(codrec), final);
        const int extrato = conta(QStringLiteral("SELECT COUNT(*) FROM extratocheque WHERE codrec = ?"), {codrec});
        if (final == inicial) {
            QVERIFY(dialogs->contains(mensagem));
            QVERIFY(!dialogs->contains(QStringLiteral("Deseja")));   // refused before the question
            QCOMPARE(extrato, 0);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM custodiaitens WHERE codrec = ?"), {codrec}), 1);
        } else {
            // A move that goes through writes exactly one ledger row. The cheque is new in each
            // case, so no earlier row can be counted.
            QCOMPARE(extrato, 1);
            if (!mensagem.isEmpty())
                QVERIFY(dialogs->contains(mensagem));
            // The list shows the line as it is now, still chosen.
            QCOMPARE(f.lista->valueAt(f.DBGrid1->currentIndex().row(), QStringLiteral("StatusCH")).toString(), final);
        }
        if (acao == QLatin1String("Retirada de Custódia") && final == QLatin1String("CP")) {
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM custodiaitens WHERE codrec = ?"), {codrec}), 0);
            // Back in hand and not paid.
            QVERIFY(Db::scalar(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {codrec}).isNull());
        }
        // The count goes up by one with each return: CDP with 0 ends as CD1 with 1, and CD1 with 1
        // ends as CD2 with 2.
        if (acao == QLatin1String("Devolver") && final != inicial)
            QCOMPARE(Db::scalar(QStringLiteral("SELECT QtDevolucao FROM contasreceber WHERE codrec = ?"), {codrec}).toInt(),
                     final == QLatin1String("CD2") ? 2 : 1);
    }

    // Another workstation changes the cheque after the list read it and
    // before the "Sim" ("Lançamento Avulso de Contas a Receber", another
    // move): its value, its customer or its state. The move is refused naming
    // what changed; nothing is written, not even the ledger row.
    void outraEstacaoAntesDoSim_data()
    {
        // `mudanca` is a piece of SQL placed after SET in the other workstation's update, and
        // `recusa` is the middle of the refusal, between the entry number and "Nada foi gravado".
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("receber em mãos, outro valor")
            << "Receber em Mãos" << "vlliq = 500" << "foi alterado em outra estação depois de lido aqui: o valor passou de"
                                                     " 250,00 para 500,00";
        QTest::newRow("receber em mãos, outro cliente")
            << "Receber em Mãos" << "codcli = 31"
            << "foi alterado em outra estação depois de lido aqui: passou do cliente 30 para o cliente 31";
        QTest::newRow("devolver, outro valor") << "Devolver" << "vlliq = 500"
                                               << "foi alterado em outra estação depois de lido aqui: o valor passou de"
                                                  " 250,00 para 500,00";
        QTest::newRow("devolver, outra situação")
            << "Devolver" << "StatusCH = 'CC'"
            << "foi movimentado em outra estação depois de lido aqui: a situação passou de CDP para CC";
        QTest::newRow("retirar do depósito, outro valor")
            << "Retirada de Depósito" << "vlliq = 500"
            << "foi alterado em outra estação depois de lido aqui: o valor passou de 250,00 para 500,00";
    }
    void outraEstacaoAntesDoSim()
    {
        QFETCH(QString, acao);
        QFETCH(QString, mudanca);
        QFETCH(QString, recusa);
        static int serie = 0;
        const QString numero = QStringLiteral("R%1").arg(++serie);
        const qint64 codrec = cheque(QStringLiteral("CDP"), numero);
        TfrmControleCheques f;
        UiTest::show(&f);
        // The line must be read and chosen before the update below, so that the screen still holds
        // 250,00, customer 30 and CDP when the move is triggered.
        escolheCheque(f, numero);
        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra_estacao"), kSchema);
        // The last argument sends the update through the second connection instead of the default
        // one. The column change is pasted in as text, while codrec stays a bound value.
        Db::exec(QStringLiteral("UPDATE contasreceber SET %1 WHERE codrec = ?").arg(mudanca), {codrec}, outra);
        outra.close();
        QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
        dialogs->answers = {true};
        ::acao(f, acao)->trigger();
        // The whole message is compared, so the entry number, the old value and the new one must
        // all be right, as in 250,00 to 500,00.
        QCOMPARE(dialogs->last(), QStringLiteral("O cheque do lançamento %1 %2. Nada foi gravado.").arg(codrec).arg(recusa));
        QVERIFY(!dialogs->contains(QStringLiteral("Título baixado com sucesso.")));
        const auto r = Db::first(QStringLiteral("SELECT StatusCH, dtquitacao, moeda FROM contasreceber WHERE codrec = ?"),
                                 {codrec});
        // The state must be the one the other workstation left: CC where it changed the state, CDP
        // where it changed the value or the customer.
        QCOMPARE(r->value(0).toString(), mudanca.startsWith(QLatin1String("StatusCH")) ? QStringLiteral("CC")
                                                                                       : QStringLiteral("CDP"));
        QVERIFY(r->value(1).isNull());
        QCOMPARE(r->value(2).toInt(), 21);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratocheque WHERE codrec = ?"), {codrec}), 0);
        // The portador table is checked along with the ledger, so a receipt written halfway would
        // show up here.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {codrec}), 0);
    }

    // Answering No to the question moves nothing.
    void perguntaRecusada()
    {
        // A deposited cheque can be returned, as the first row of movimentos_data shows, so the No
        // is the only thing that stops this move.
        const qint64 codrec = cheque(QStringLiteral("CDP"), QStringLiteral("N1"));
        TfrmControleCheques f;
        UiTest::show(&f);
        escolheCheque(f, QStringLiteral("N1"));
        dialogs->answers = {false};
        acao(f, QStringLiteral("Devolver"))->trigger();
        QVERIFY(dialogs->contains(QStringLiteral("Deseja colocar este cheque como devolvido?")));
        QCOMPARE(estado(codrec), QStringLiteral("CDP"));
    }

    // A double click shows the cheque's ledger.
    void detalhes()
    {
        const qint64 codrec = cheque(QStringLiteral("CDP"), QStringLiteral("D1"));
        TfrmControleCheques f;
        UiTest::show(&f);
        escolheCheque(f, QStringLiteral("D1"));
        // The return is made first to give the ledger the one row that the window is expected to
        // show.
        dialogs->answers = {true};
        acao(f, QStringLiteral("Devolver"))->trigger();
        QCOMPARE(estado(codrec), QStringLiteral("CD1"));
        bool visto = false;
        // Set up before the double click, because the lambda has to be waiting when the window
        // opens. It closes the window itself through "Sair", and `visto` records that it ran;
        // without the final check, a window that never opened would pass unnoticed.
        UiTest::quandoAberta<TfrmDetalhesCheque>(
            [](TfrmDetalhesCheque *d) {
                QCOMPARE(d->lblCliente->text(), QStringLiteral("JOALHERIA AURORA"));
                QCOMPARE(d->lblCorrentista->text(), QStringLiteral("PAULO TITULAR"));
                QCOMPARE(d->DBGrid1->rowCount(), 1);
                // The text follows from the state reached above: CD1 is the first return.
                QCOMPARE(d->DBGrid1->item(0, 0)->text(), QStringLiteral("CHEQUE DEVOLVIDO PELA 1ª VEZ"));
                QCOMPARE(d->DBGrid1->item(0, 3)->text(), QStringLiteral("250,00"));
                QCOMPARE(d->DBGrid1->item(0, 5)->text(), QStringLiteral("TESOURARIA"));
                d->btnSair->click();
            },
            &visto);
        duploClique(f.DBGrid1, 0);
        QVERIFY(visto);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstTelasControleCheques)
#include "tst_telascontrolecheques.moc"
