/*
 * Drives the payable entry, instalment and settlement screens with clicks and keys against a fresh
 * database schema, then checks what the tables hold and what the dialogs said. Helpers insert open
 * titles and customers' cheques, and the tests reach them through the screens' own lists. Answers
 * to the screens' questions are placed in a recorder beforehand, and the recorder also keeps the
 * messages shown. Windows that block their caller are driven from callbacks registered before the
 * step that opens them. The schema is created once and shared, so rows pile up from one test to
 * the next; tests that count the whole list empty the title table first.
 */
#include "banking/cheques.h"
#include "payables/telaspayables.h"
#include "payables/tfrmbaixacontaspagarparcial.h"
#include "payables/tfrmbaixadetituloapagar.h"
#include "payables/tfrmcadastrocontasapagar.h"
#include "payables/tfrmpagamentotitulos.h"
#include "payables/tfrmparcelamentocpagar.h"
#include "platform/db.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "till/planocaixa.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/uitest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <memory>
#include <QTableWidget>

using namespace AjudaTelas;

namespace {

// Used both to create the schema and to open the extra connections that play another workstation,
// so the two ends meet on the same tables.
const QString kSchema = QStringLiteral("tst_telasbaixapagar");

// Today as the database server sees it. The screens' payment dates and the titles' due dates are
// compared with this rather than with the client's clock, so a different time zone on either side
// does not upset the comparisons.
QDate hoje()
{
    return Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
}

// Inserts a title and returns its key. No payment date is given, which is what the queries here
// take as open. The bound values follow the placeholders (supplier, due date, value), not the
// order of the parameters. The defaults need supplier 7 and account 40, both created in
// initTestCase().
qint64 titulo(double valor, qint64 fornecedor = 7, const QDate &venc = QDate(2030, 6, 15))
{
    return Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, historico, dtlancamento, dtvencimento,"
                                   " valor, tipo, numnota, dtemissaonf, CodFilial) VALUES (?, 40, 'COMPRA', CURRENT_DATE,"
                                   " ?, ?, 'A', 77, '2024-01-05', 1)"),
                    {fornecedor, venc, valor})
        .lastInsertId()
        .toLongLong();
}

// A customer's cheque the company holds (state 'CA'), of kind CHEQUE.
qint64 chequeDeCliente(double valor, const QString &numcheque)
{
    // Kind 21 and customer 30 are shared by the cheques made here; IGNORE lets a second call pass
    // over the rows already there. Kind 21 is not among those of initTestCase(), so a test that
    // picks "CHEQUE" calls this before it opens the screen.
    Db::exec(QStringLiteral("INSERT IGNORE INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
    Db::exec(QStringLiteral("INSERT IGNORE INTO cadcliente (codcli, cliente) VALUES (30, 'BRUNO')"));
    // Kind 21 is stored twice, as a number in moeda and as text in moedaorig. The key returned is
    // the codrec that the cheque window takes as its code and that the checks on portador and
    // extratocheque search by.
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " acertado, moeda, moedaorig, numcheque, numbanco, StatusCH)"
                                   " VALUES (30, '1', ?, CURRENT_DATE, CURRENT_DATE, 'S', 21, '21', ?, '104', 'CA')"),
                    {valor, numcheque})
        .lastInsertId()
        .toLongLong();
}

} // namespace

// The instalment screen and the settlement screens, driven as a person does.
class TstTelasBaixaPagar : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

    // The settlement screen with the title open on "Detalhes", "Quitar" pressed.
    void abreTitulo(TfrmBaixaDeTituloAPagar &f, qint64 chave)
    {
        // The list starts empty, so it is filled before the title is looked for. Calling this
        // again on the same screen is fine: outraEstacao() does so to bring in a title inserted
        // after the first listing.
        f.PageControl1->setCurrentWidget(f.tabListagem);
        f.btnMostrarTodos->click();
        // linhaDo() gives -1 for a key that is not listed. A failed check here leaves only this
        // helper, not the test that called it; the test then goes on with the failure already
        // recorded.
        const int linha = linhaDo(f.lista(), chave);
        QVERIFY(linha >= 0);
        duploClique(f.DBGrid1, linha);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QVERIFY(f.btnQuitar->isEnabled());
        f.btnQuitar->click();
        QVERIFY(f.quitando());
    }

    // On a payable screen: the supplier's two titles listed (after
    // `mostra`, when the list needs it), A opened with a double click, back
    // on the list and on B with a click or the Down key.
    template<typename Tela>
    void ateB(Tela &f, QWidget *abaLista, QLineEdit *filtro, QPushButton *mostra, const QString &nome, qint64 a,
              qint64 b, bool seta)
    {
        // The screen is a template parameter because the two screens need only share member names:
        // PageControl1, DBGrid1, lista(), tabDetalhes and edtCodDebito. The tab of the list, the
        // filter box and the button that fills the list differ, so the caller passes them; a null
        // button means the list needs no filling.
        UiTest::clicaAba(f.PageControl1, abaLista);
        if (mostra)
            mostra->click();
        // keyClicks() sends its keys to the widget it is given, so the filter reacts to each
        // letter as it does for a person. Exactly two rows must remain, and A must be row 0: its
        // due date is a day before B's.
        UiTest::foca(filtro);
        QTest::keyClicks(filtro, nome);
        QCOMPARE(f.lista()->rowCount(), 2);
        QCOMPARE(f.lista()->keyAt(0).toLongLong(), a);
        duploClique(f.DBGrid1, 0);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QCOMPARE(f.edtCodDebito->text().toLongLong(), a);
        UiTest::clicaAba(f.PageControl1, abaLista);
        // The click and the Down key reach B by different events, and both must move the list's
        // current title. Focus goes to the grid first because the tab change does not by itself
        // promise that the grid will receive the key.
        if (seta) {
            UiTest::foca(f.DBGrid1);
            QTest::keyClick(f.DBGrid1, Qt::Key_Down);
        } else {
            clique(f.DBGrid1, 1);
        }
        QCOMPARE(f.lista()->currentKey().toLongLong(), b);
        QCOMPARE(f.PageControl1->currentWidget(), abaLista);   // a click only moves, it does not leave the list
    }
    template<typename Tela>
    void detalhesDeB(Tela &f, qint64 b)
    {
        // Reached by the tab alone, with no double click on B, so the details have to follow the
        // list's current title. The value 20,00 is B's; A's 10,00 here would mean the fields still
        // showed the title opened first.
        UiTest::clicaAba(f.PageControl1, f.tabDetalhes);
        QCOMPARE(f.edtCodDebito->text().toLongLong(), b);
        QCOMPARE(f.edtValor->text(), QStringLiteral("20,00"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The Brazilian locale is set before any screen exists, since the tests type and read
        // amounts such as "100,00" and "1.000,00" with the decimal comma.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The session is filled by hand because no login runs here. CodFuncionario is not set: the
        // tests that go through the cheque payment set it themselves and put it back.
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("COMPRAS");
        Session::CodCaixa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, fantasia) VALUES (7, 'ACME LTDA', 'ACME'),"
                                " (8, 'BETA SA', 'BETA')"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (40, 'FORNECEDORES')"));
        // The kinds differ in tipo, which quitaTotal() relies on: DEPÓSITO must be offered when
        // settling and CARTÃO must not. DINHEIRO is used throughout but is not inserted here, so
        // it has to come with the schema.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (20, 'CHEQUE PRÓPRIO', 'CP'),"
                                " (22, 'CARTÃO', 'CC'), (23, 'DEPÓSITO', 'DB')"));
        // Company 1 is the CodFilial that titulo() writes. It is inserted only when the fresh
        // schema does not already bring it, which avoids a duplicate key.
        if (!Db::scalar(QStringLiteral("SELECT 1 FROM cadempresa WHERE codempresa = 1")).isValid())
            Db::exec(QStringLiteral("INSERT INTO cadempresa (codempresa, fantasia) VALUES (1, 'LOJA')"));
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, caixa) VALUES (5, 'BANCO X', 'N')"));
        RegistraTelasPayables();
    }

    // A new recorder for each test and each data row, so contains() and last() cannot be satisfied
    // by a message from an earlier one, and unused answers are not carried over.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    // Both payable screens keep the edit row on the list's current title:
    // title A opened with a double click, then a click on B's row (or the
    // Down key) on the list, then the button: B is the title shown, changed,
    // deleted or settled; A stays as it was.
    void linhaAtual_data()
    {
        // tela picks the screen class, botao the action taken on B, and seta whether B is reached
        // with the Down key instead of a click. "Detalhes" is a tab rather than a button, and its
        // rows end once the details are checked.
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("seta");
        QTest::newRow("entrada detalhes") << "entrada" << "Detalhes" << false;
        QTest::newRow("entrada alterar") << "entrada" << "Alterar" << false;
        QTest::newRow("entrada excluir") << "entrada" << "Excluir" << false;
        QTest::newRow("entrada alterar pela seta") << "entrada" << "Alterar" << true;
        QTest::newRow("baixa detalhes") << "baixa" << "Detalhes" << false;
        QTest::newRow("baixa quitar") << "baixa" << "Quitar" << false;
        QTest::newRow("baixa quitar pela seta") << "baixa" << "Quitar" << true;
    }
    void linhaAtual()
    {
        QFETCH(QString, tela);
        QFETCH(QString, botao);
        QFETCH(bool, seta);
        // A supplier of the case's own: its two titles are the whole list.
        static int codigo = 600;
        // The counter is static so that it survives from one data row to the next: the rows get
        // suppliers 601, 602 and so on, and the titles left by one row stay out of the next row's
        // list.
        const qint64 fornecedor = ++codigo;
        // The name comes from the row's tag, for example "LINHA ENTRADA ALTERAR". The filter goes
        // by the start of the name, so the order of the rows counts: "entrada alterar" runs before
        // "entrada alterar pela seta" exists. Run the other way round, the shorter name would
        // match both suppliers and list four titles instead of two.
        const QString nome = QStringLiteral("LINHA ") + QString::fromLatin1(QTest::currentDataTag()).toUpper();
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, fantasia) VALUES (?, ?, ?)"),
                 {fornecedor, nome, nome});
        // The due dates a day apart fix the order of the list, A first, and the different values
        // tell the two titles apart in the checks below.
        const qint64 a = titulo(10, fornecedor, QDate(2041, 1, 1));
        const qint64 b = titulo(20, fornecedor, QDate(2041, 1, 2));
        // Amounts are compared in whole centavos, so 33,00 is 3300 and no comparison rests on the
        // equality of floating-point numbers.
        const auto valor = [](qint64 chave) {
            return Centavos(Db::scalar(QStringLiteral("SELECT valor FROM contaspagar WHERE coddebito = ?"), {chave}).toDouble());
        };

        if (tela == QLatin1String("entrada")) {
            TfrmCadastroContasAPagar f;
            UiTest::show(&f);
            ateB(f, f.tabRelacao, f.edtPesquisa, nullptr, nome, a, b, seta);
            if (botao == QLatin1String("Detalhes"))
                detalhesDeB(f, b);
            // A failed check inside ateB() or detalhesDeB() returns only from that helper. Without
            // this test the code would go on to change or delete whichever title happened to be
            // current.
            if (QTest::currentTestFailed() || botao == QLatin1String("Detalhes"))
                return;
            QVERIFY(f.btnAlterar->isEnabled());
            f.btnAlterar->click();
            QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
            QCOMPARE(f.edtCodDebito->text().toLongLong(), b);
            // The list waits while the title is changed: the edit stays on B.
            UiTest::clicaAba(f.PageControl1, f.tabRelacao);
            QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
            if (botao == QLatin1String("Alterar")) {
                UiTest::type(f.edtValor, QStringLiteral("33,00"));
                f.btnSalvar->click();
                QVERIFY(dialogs->contains(QStringLiteral("O registro foi salvo com sucesso.")));
                QCOMPARE(valor(b), 3300);
                QCOMPARE(valor(a), 1000);
                QCOMPARE(f.lista()->currentKey().toLongLong(), b);   // the title saved stays the current one
            } else {
                // The yes has to be in place before the click, because the question is asked and
                // answered while click() is still running.
                dialogs->answers = {true};
                f.btnExcluir->click();
                QVERIFY(dialogs->contains(QStringLiteral("Registro excluído com sucesso.")));
                // Both counts are needed: B gone shows that the deletion took place, and A still
                // there shows that it hit the title on the current row and not the one opened
                // first.
                QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ?"), {b}), 0);
                QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ?"), {a}), 1);
                // No other title takes the deleted one's place unseen.
                QVERIFY(!f.lista()->currentKey().isValid());
                QVERIFY(!f.btnAlterar->isEnabled());
            }
            return;
        }

        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        // This screen lists nothing until asked, so its "show all" button goes along; the entry
        // screen above passes nullptr in its place.
        ateB(f, f.tabListagem, f.edtFornecedor, f.btnMostrarTodos, nome, a, b, seta);
        if (botao == QLatin1String("Detalhes"))
            detalhesDeB(f, b);
        if (QTest::currentTestFailed() || botao == QLatin1String("Detalhes"))
            return;
        QVERIFY(f.btnQuitar->isEnabled());
        f.btnQuitar->click();
        QVERIFY(f.quitando());
        QCOMPARE(f.edtCodDebito->text().toLongLong(), b);
        QCOMPARE(f.lista()->currentKey().toLongLong(), b);
        UiTest::clicaAba(f.PageControl1, f.tabListagem);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);   // out of reach while settling
        // The kind is chosen before "Salvar" because a settlement without one is refused, as
        // quitaTotal() shows. The single yes answers the question whether to settle.
        escolhe(f.cbMoeda, QStringLiteral("DINHEIRO"));
        dialogs->answers = {true};
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Baixa concluída com sucesso.")));
        // A title counts as paid once dtpagamento is filled. A missing row would read as null too,
        // but both titles exist at this point.
        const auto pago = [](qint64 chave) {
            return !Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {chave}).isNull();
        };
        QVERIFY(pago(b));
        QVERIFY(!pago(a));
        // With no discount and no interest, the amount paid is B's whole value: 20,00, or 2000
        // centavos.
        QCOMPARE(Centavos(Db::scalar(QStringLiteral("SELECT vlpago FROM contaspagar WHERE coddebito = ?"), {b}).toDouble()),
                 2000);
    }

    // Three monthly instalments of 100,00 from 31/01/2011: the question names
    // the total, and every row owes the typed value.
    void parcelasPorMes()
    {
        TfrmParcelamentoCPagar f;
        UiTest::show(&f);
        // The button stays off until "Novo" starts a series and goes off again after the series is
        // written, so the same series cannot be written twice with a second click.
        QVERIFY(!f.btnProcessar->isEnabled());
        f.btnNovo->click();
        UiTest::type(f.edtCodFornec, QStringLiteral("7"));
        UiTest::type(f.edtCodConta, QStringLiteral("40"));
        QCOMPARE(f.lblFornecedor->text(), QStringLiteral("ACME LTDA"));
        QCOMPARE(f.lblFantasia->text(), QStringLiteral("ACME"));
        UiTest::type(f.edtValor, QStringLiteral("100,00"));
        UiTest::type(f.edtHistorico, QStringLiteral("mercadoria"));
        // Zero instalments is not accepted: the box is corrected to 1 when it loses the focus,
        // which happens as the due date below is typed.
        UiTest::type(f.edtParcelas, QStringLiteral("0"));
        UiTest::type(f.edtVencimento, QStringLiteral("31012011"));
        QCOMPARE(f.edtParcelas->text(), QStringLiteral("1"));
        UiTest::type(f.edtParcelas, QStringLiteral("3"));
        // Moves the focus out of the instalments box, so that the 3 is taken in by the same route
        // as the correction above before the series is processed.
        UiTest::foca(f.edtVencimento);
        QCOMPARE(f.lblConta->text(), QStringLiteral("FORNECEDORES"));
        dialogs->answers = {true};
        f.btnProcessar->click();
        // The question must show the total worked out from the typed values, 3 x 100,00 = 300,00:
        // the value typed is that of one instalment and is not divided among them. On failure the
        // last message is printed to show what was said instead.
        QVERIFY2(dialogs->contains(QStringLiteral("3 parcela(s) de 100,00, total de 300,00")), qPrintable(dialogs->last()));
        QVERIFY(dialogs->contains(QStringLiteral("Lançamentos feitos com sucesso.")));
        QVERIFY(!f.btnProcessar->isEnabled());
        // Typed as "mercadoria" and searched for in capitals, the form in which the box keeps its
        // text. Sorting by due date lets the rows be checked by position.
        const auto linhas = Db::rows(QStringLiteral("SELECT dtvencimento, valor, historico FROM contaspagar"
                                                    " WHERE historico = 'MERCADORIA' ORDER BY dtvencimento"));
        QCOMPARE(linhas.size(), 3);
        // Each due date is counted from the one before, not from the first. One month after 31/01
        // is cut to 28/02, the last day of February 2011, and one month after that is 28/03.
        // Counting from the first date would give 31/03 for the third instalment.
        QCOMPARE(linhas[0].value(0).toDate(), QDate(2011, 1, 31));
        QCOMPARE(linhas[1].value(0).toDate(), QDate(2011, 2, 28));
        QCOMPARE(linhas[2].value(0).toDate(), QDate(2011, 3, 28));
        for (const QSqlRecord &r : linhas)
            QCOMPARE(Centavos(r.value(1).toDouble()), 10000);
    }

    // By days, the previous values kept for the next series; "Não" writes nothing.
    void parcelasPorDiasERecusas()
    {
        TfrmParcelamentoCPagar f;
        UiTest::show(&f);
        f.btnNovo->click();
        UiTest::type(f.edtCodFornec, QStringLiteral("7"));
        UiTest::type(f.edtCodConta, QStringLiteral("40"));
        UiTest::type(f.edtHistorico, QStringLiteral("por dias"));
        UiTest::type(f.edtParcelas, QStringLiteral("2"));
        UiTest::type(f.edtVencimento, QStringLiteral("10012011"));
        // Switches the step between instalments from months to days. The number of days is not
        // typed, so the dates checked at the end depend on the interval the screen starts with.
        f.rbIncluirDias->click();
        // Counted before the first attempt, since the titles of earlier tests are still in the
        // table. The refusals below and the "Não" must leave the number unchanged.
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        // "0,00": no value.
        f.btnProcessar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Não existe um valor válido para o(s) lançamento(s).")));
        // Each wrong entry is put right before the next one is made, so a refusal can only come
        // from the box under test: first the value, then the date 31/02, which does not exist.
        UiTest::type(f.edtValor, QStringLiteral("-5"));
        f.btnProcessar->click();
        QVERIFY(dialogs->last().contains(QStringLiteral("Valor")));
        UiTest::type(f.edtValor, QStringLiteral("50,00"));
        UiTest::type(f.edtVencimento, QStringLiteral("31022011"));
        f.btnProcessar->click();
        QVERIFY(dialogs->last().contains(QStringLiteral("1º Vencimento")));
        UiTest::type(f.edtVencimento, QStringLiteral("10012011"));
        // The entries are now valid, so this attempt gets as far as the question, and the "Não"
        // alone keeps the two titles from being written. The same entries with "Sim" then add
        // exactly two.
        dialogs->answers = {false};
        f.btnProcessar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes);
        dialogs->answers = {true};
        f.btnProcessar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes + 2);
        // The first instalment falls on 10/01/2011 and the second thirty days later: 21 days to
        // the end of January and 9 more give 09/02/2011.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT MAX(dtvencimento) FROM contaspagar WHERE historico = 'POR DIAS'")).toDate(),
                 QDate(2011, 2, 9));
        // Novo keeps the values of the series before.
        f.btnNovo->click();
        QCOMPARE(f.edtHistorico->text(), QStringLiteral("POR DIAS"));
    }

    // Discount 10 and interest 5 on 100: 95 paid, in the kind and bank chosen.
    void quitaTotal()
    {
        const qint64 t = titulo(100);
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        QVERIFY(!f.btnQuitar->isEnabled());
        // Opening the screen reads no titles; the list waits for a search or for "show all".
        // "Quitar" has nothing to act on until then.
        QCOMPARE(f.lista()->rowCount(), 0);
        abreTitulo(f, t);
        QCOMPARE(f.edtBanco->text(), QStringLiteral("1"));
        QCOMPARE(f.edtVlPago->text(), QStringLiteral("100,00"));
        // The amount paid is the value less the discount plus the interest: 100,00 - 10,00 + 5,00
        // = 95,00. It is worked out again as the boxes change, with no need to save.
        UiTest::type(f.edtVlDesconto, QStringLiteral("10,00"));
        UiTest::type(f.edtVlJuros, QStringLiteral("5,00"));
        QCOMPARE(f.edtVlPago->text(), QStringLiteral("95,00"));
        // "Valor Pago" is derived: it takes no focus and no typing.
        QVERIFY(f.edtVlPago->isReadOnly());
        QCOMPARE(f.edtVlPago->focusPolicy(), Qt::NoFocus);
        QTest::keyClicks(f.edtVlPago, QStringLiteral("50"));
        QCOMPARE(f.edtVlPago->text(), QStringLiteral("95,00"));
        QCOMPARE(f.cbMoeda->findText(QStringLiteral("CARTÃO")), -1);
        QVERIFY(f.cbMoeda->findText(QStringLiteral("DEPÓSITO")) >= 0);
        // The first "Salvar" has no kind chosen and must stop there with the settlement still
        // going on, so the same screen can be completed below without pressing "Quitar" again.
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, selecione uma moeda")));
        escolhe(f.cbMoeda, QStringLiteral("DINHEIRO"));
        UiTest::type(f.edtBanco, QStringLiteral("5"));
        // The bank's name is looked up when the box loses the focus, so the focus has to move on
        // before the label is read.
        UiTest::foca(f.edtHistorico);
        QCOMPARE(f.lblBanco->text(), QStringLiteral("BANCO X"));
        dialogs->answers = {true};
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Baixa concluída com sucesso.")));
        QVERIFY(!f.quitando());
        // The positions read below follow the order of the columns in this SELECT. The bank must
        // be the 5 typed, not the 1 the screen proposed, and DINHEIRO is stored by its code, "1".
        const auto r = Db::first(QStringLiteral("SELECT vlpago, quitado, dtpagamento, codbanco, moeda, coddebitobaixa"
                                                " FROM contaspagar WHERE coddebito = ?"),
                                 {t});
        QCOMPARE(Centavos(r->value(0).toDouble()), 9500);
        QCOMPARE(r->value(1).toString(), QStringLiteral("S"));
        QCOMPARE(r->value(2).toDate(), hoje());
        QCOMPARE(r->value(3).toInt(), 5);
        QCOMPARE(r->value(4).toString(), QStringLiteral("1"));
        // A title settled on its own points to itself in coddebitobaixa. quitaComCheque() uses the
        // same column the other way, to show that a refused settlement left no title pointing to
        // this one.
        QCOMPARE(r->value(5).toLongLong(), t);
        QCOMPARE(linhaDo(f.lista(), t), -1);
    }

    // The cheque kind opens the one-title cheque payment, which only
    // chooses: the customer's cheque of 875,00 for the title of 875,00 less
    // a discount of 10,00, the surplus as the supplier's credit. Nothing of
    // it is written until this screen's own "Salvar" is confirmed; then the
    // hand-over, its bearer and ledger rows, the credit and the settlement
    // with the bank and history typed here are written together, once.
    // "Não" at the last question, or "Cancelar" after the window, leave the
    // cheque in hand, the title open and the staging waiting, unprocessed. A
    // second workstation that hands the cheque over meanwhile keeps it: the
    // settlement is refused whole.
    void quitaComCheque_data()
    {
        // fim names how the settlement ends. Everything before that is the same in all the rows
        // except the bank box, which "cancelar" leaves empty, and the last answer, which is no
        // only for "nao".
        QTest::addColumn<QString>("fim");
        QTest::newRow("Sim") << "sim";
        QTest::newRow("Não na última pergunta") << "nao";
        QTest::newRow("Cancelar depois dos cheques") << "cancelar";
        QTest::newRow("outra estação repassa o cheque antes do Sim") << "outra";
        // "Edição de Contas a Pagar" at another workstation moves the title to
        // supplier 8: this supplier's cheque does not pay it.
        QTest::newRow("outra estação passa o título ao fornecedor 8 antes do Sim") << "fornecedor";
    }
    void quitaComCheque()
    {
        QFETCH(QString, fim);
        // A cheque number of its own for each data row, starting at 7101, because the cheques of
        // the rows before are still in the schema, some of them already handed over.
        static int numero = 7100;
        const qint64 c = chequeDeCliente(875, QString::number(++numero));
        const qint64 t = titulo(875);
        // The cheque payment runs with employee 3 in the session. The earlier value is kept and
        // put back after the screen has finished, so that later tests find the session as it was.
        const QString funcionario = Session::CodFuncionario;
        Session::CodFuncionario = QStringLiteral("3");
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        abreTitulo(f, t);
        UiTest::type(f.edtVlDesconto, QStringLiteral("10,00"));
        UiTest::type(f.edtHistorico, QStringLiteral("pago com cheque"));
        // The answers stand in the order in which the questions come, so a new question on the way
        // shifts those after it. The empty bank box asks its own question on losing the focus,
        // before any of the others, which is why "cancelar" has one answer more at the front.
        QList<bool> respostas;
        if (fim == QLatin1String("cancelar")) {
            // The bank box left empty: "Salvar" will stop at it.
            UiTest::foca(f.edtBanco);
            f.edtBanco->selectAll();
            QTest::keyClick(f.edtBanco, Qt::Key_Delete);
            respostas << false;   // a valid bank now? no
        } else {
            UiTest::type(f.edtBanco, QStringLiteral("5"));
        }
        UiTest::foca(f.edtHistorico);
        // Cheque kind: yes; the cheque past the balance, credit: yes; process
        // the payment: yes; keep the surplus as credit: yes; settle: as the row says.
        respostas << true << true << true << true << (fim != QLatin1String("nao"));
        dialogs->answers = respostas;
        bool aberto = false;
        QString recusaDaOutra;
        // Registered before the kind is chosen, because choosing it opens the window and does not
        // return until the window has closed. Nothing written after escolhe() could reach the
        // window while it is open.
        UiTest::quandoAberta<TfrmChequePagamento>(
            [&](TfrmChequePagamento *p) {
                QVERIFY(QTest::qWaitForWindowActive(p));
                // The cheque window asks for what is left to pay, 875,00 - 10,00 = 865,00. The
                // cheque of 875,00 then takes the balance to 865,00 - 875,00 = -10,00, and this
                // surplus becomes the supplier's credit.
                QCOMPARE(p->lblVlPagamento->text(), QStringLiteral("865,00"));
                digitaESai(p->edtCodigo, QString::number(c), p->DBGrid1);
                p->btnInserir->click();
                QCOMPARE(p->lblSaldo->text(), QStringLiteral("-10,00"));
                p->btnSair->click();
                if (fim == QLatin1String("fornecedor")) {
                    // A connection of its own makes the change arrive as another workstation's
                    // would. It is made after the cheques were chosen and before the settlement is
                    // confirmed, so the screen still holds supplier 7 as it read it.
                    QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra_estacao"), kSchema);
                    Db::exec(QStringLiteral("UPDATE contaspagar SET codfornec = 8 WHERE coddebito = ?"), {t}, outra);
                    outra.close();
                }
                if (fim != QLatin1String("outra"))
                    return;
                // Another workstation hands the same cheque to another
                // supplier while this one has not answered its last question.
                QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra_estacao"), kSchema);
                DadosMovimento d;
                d.codfornec = 8;
                d.nomeFornecedor = QStringLiteral("BETA SA");
                // The other workstation pays a title of supplier 8's own. The cheque is therefore
                // the only thing the two settlements dispute, and the refusal has to come from the
                // cheque, not from the title.
                d.coddebito = titulo(875, 8);
                // An exception must not pass through Qt's event handling, which is what called
                // this function. A refusal is turned into text here and checked after the window
                // has closed; the text stays empty when the hand-over went through.
                try {
                    MoveCheque(c, MovimentoCheque::PagamentoFornecedor, d, outra);
                } catch (const Recusa &r) {
                    recusaDaOutra = r.mensagem();
                }
                outra.close();
            },
            &aberto);
        // Choosing the kind sets off the whole run: the cheque window, its questions and then the
        // last question of the settlement. "Salvar" is not pressed anywhere in this test.
        escolhe(f.cbMoeda, QStringLiteral("CHEQUE"));
        // Done here and not inside the callback because a connection can be removed from Qt's list
        // only once no QSqlDatabase object refers to it, and outra lives until its block ends. For
        // the rows that opened no second connection the name is unknown and the call does nothing.
        QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
        QVERIFY(aberto);
        QVERIFY2(recusaDaOutra.isEmpty(), qPrintable(recusaDaOutra));
        if (fim == QLatin1String("cancelar")) {
            QCOMPARE(dialogs->last(), QStringLiteral("Por favor, selecione um banco para ser possível executar a baixa"
                                                     " do título."));
            // Still settling with the cheques chosen, for the amounts they pay.
            QVERIFY(f.quitando());
            QVERIFY(f.temChequesEscolhidos());
            // The cheques were chosen for 865,00. A discount changed now would alter the amount
            // due without altering the cheques, so the box is locked while they are held.
            QVERIFY(!f.edtVlDesconto->isEnabled());
            // The focus back in the bank box, as the refusal left it; a click,
            // as a person's, takes it to "Cancelar".
            UiTest::foca(f.edtBanco);
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
            QCOMPARE(dialogs->last(),
                     QStringLiteral("Operação cancelada com sucesso. Nada foi gravado: o título continua em aberto."));
        }
        if (fim == QLatin1String("fornecedor")) {
            QCOMPARE(dialogs->last(), QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: passou"
                                                     " do fornecedor 7 para o fornecedor 8. Nada foi gravado: o título"
                                                     " continua em aberto.")
                                          .arg(t));
            QVERIFY(f.quitando());
            f.btnCancelar->click();
        }
        if (fim == QLatin1String("outra")) {
            // Refused, the screen stays on the settlement until cancelled.
            QCOMPARE(dialogs->last(), QStringLiteral("O cheque do lançamento %1 já foi repassado. Nada foi gravado: o título"
                                                     " continua em aberto.")
                                          .arg(c));
            QVERIFY(f.quitando());
            f.btnCancelar->click();
        }
        // The bank box asks only while a settlement goes on: never once it
        // was confirmed, declined or stopped at the bank.
        qsizetype fimDaBaixa = -1;
        for (qsizetype i = 0; i < dialogs->shown.size(); ++i)
            if (dialogs->shown.at(i).text == QStringLiteral("Tem certeza de que quer quitar o título?")
                || dialogs->shown.at(i).text.startsWith(QStringLiteral("Por favor, selecione um banco")))
                fimDaBaixa = i;
        QVERIFY(fimDaBaixa >= 0);
        for (qsizetype i = fimDaBaixa + 1; i < dialogs->shown.size(); ++i)
            QVERIFY2(!dialogs->shown.at(i).text.startsWith(QStringLiteral("Você tem que digitar um código válido")),
                     qPrintable(dialogs->shown.at(i).text));
        Session::CodFuncionario = funcionario;
        QVERIFY(!f.quitando());
        QVERIFY(!f.temChequesEscolhidos());

        const auto ch = Db::first(QStringLiteral("SELECT StatusCH, TransfFornec FROM contasreceber WHERE codrec = ?"), {c});
        const auto tit = Db::first(QStringLiteral("SELECT dtpagamento, codbanco, historico, moeda, vlpago, vldesconto,"
                                                  " coddebitobaixa FROM contaspagar WHERE coddebito = ?"),
                                   {t});
        const auto linhas = [](const char *sql, const QVariantList &v) { return Db::scalar(QLatin1String(sql), v).toInt(); };
        // Counts the bearer rows in supplier 7's name only. In "outra" the cheque went to supplier
        // 8, so this is 0 there, while the count without the supplier, further down, is 1.
        const int portador = linhas("SELECT COUNT(*) FROM portador WHERE CodRec = ? AND CodFornec = 7", {c});
        const int extrato =
            linhas("SELECT COUNT(*) FROM extratocheque WHERE codrec = ? AND historico = 'PAGAMENTO DO FORNECEDOR ACME LTDA'",
                   {c});
        // The window leaves its choice in pagtitulo with processado 'N', and the confirmed
        // settlement turns it into 'S'. A finished run therefore has one processed row and none
        // waiting, and the other endings have it the other way round.
        const int processados = linhas("SELECT COUNT(*) FROM pagtitulo WHERE coddebito = ? AND processado = 'S'", {t});
        const int estagiados = linhas("SELECT COUNT(*) FROM pagtitulo WHERE coddebito = ? AND processado = 'N'", {t});
        const QList<QSqlRecord> creditos =
            Db::rows(QStringLiteral("SELECT valor FROM pagtitulocred WHERE coddebito = ?"), {t});
        if (fim == QLatin1String("sim")) {
            QVERIFY(dialogs->contains(QStringLiteral("Tem certeza de que quer quitar o título?")));
            QCOMPARE(dialogs->last(), QStringLiteral("Baixa concluída com sucesso."));
            QCOMPARE(ch->value(0).toString(), QStringLiteral("PF"));
            QCOMPARE(ch->value(1).toString(), QStringLiteral("S"));
            QCOMPARE(portador, 1);
            QCOMPARE(extrato, 1);
            QCOMPARE(processados, 1);
            QCOMPARE(estagiados, 0);
            QCOMPARE(creditos.size(), 1);
            // The credit is the part of the cheque that the title did not use: 875,00 - 865,00 =
            // 10,00. It equals the discount only because the cheque was made for the title's full
            // value.
            QCOMPARE(Centavos(creditos.first().value(0).toDouble()), 1000);
            QCOMPARE(tit->value(0).toDate(), hoje());
            QCOMPARE(tit->value(1).toInt(), 5);
            QCOMPARE(tit->value(2).toString(), QStringLiteral("PAGO COM CHEQUE"));
            QCOMPARE(tit->value(3).toString(), QStringLiteral("21"));
            // The amount paid is the 865,00 due after the discount, not the 875,00 of the cheque;
            // the difference is in the credit and is not counted twice.
            QCOMPARE(Centavos(tit->value(4).toDouble()), 86500);
            QCOMPARE(Centavos(tit->value(5).toDouble()), 1000);
            QCOMPARE(tit->value(6).toLongLong(), t);
        } else {
            if (fim == QLatin1String("nao"))
                QCOMPARE(dialogs->last(), QStringLiteral("O Processo foi abortado com sucesso. Nada foi gravado: o título"
                                                         " continua em aberto."));
            if (fim == QLatin1String("outra")) {
                // The other workstation's hand-over stands, once; this
                // settlement wrote nothing.
                QCOMPARE(ch->value(0).toString(), QStringLiteral("PF"));
                QCOMPARE(linhas("SELECT COUNT(*) FROM portador WHERE CodRec = ?", {c}), 1);
                QCOMPARE(linhas("SELECT COUNT(*) FROM extratocheque WHERE codrec = ?", {c}), 1);
            } else {
                QCOMPARE(ch->value(0).toString(), QStringLiteral("CA"));
                QCOMPARE(ch->value(1).toString(), QStringLiteral("N"));
                QCOMPARE(linhas("SELECT COUNT(*) FROM extratocheque WHERE codrec = ?", {c}), 0);
            }
            // Common to the four endings that do not settle: no bearer for supplier 7, the staged
            // row still waiting, no credit, and a title with neither payment date nor discount.
            // Finding any one of these would mean that the settlement had been written in part.
            QCOMPARE(portador, 0);
            QCOMPARE(processados, 0);
            QCOMPARE(estagiados, 1);
            QCOMPARE(creditos.size(), 0);
            QVERIFY(tit->value(0).isNull());
            QVERIFY(tit->value(5).isNull());
            QCOMPARE(linhas("SELECT COUNT(*) FROM contaspagar WHERE coddebitobaixa = ?", {t}), 0);
        }
        if (fim != QLatin1String("sim"))
            return;
        // A cheque kind chosen without the cheque payment settles nothing.
        const qint64 outro = titulo(10);
        abreTitulo(f, outro);
        dialogs->answers = {false};
        escolhe(f.cbMoeda, QStringLiteral("CHEQUE"));
        QVERIFY(!f.btnSalvar->isEnabled());
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {outro}).isNull());
    }

    // The discount comes off the title's value (875,00): at the value the
    // title is settled paying 0,00; past it, in cash or by cheque, it is
    // refused naming the box before anything moves: the cheque window does
    // not open, no cheque is handed over and no supplier credit is made.
    // So is interest that takes the paid value past what its column keeps.
    void descontoAteOValor_data()
    {
        const QString recusa =
            QStringLiteral("O campo \"Valor Desconto\" não pode ser maior que o valor do título (875,00).");
        // An empty recusa means that the settlement goes through. The first two rows are one
        // centavo apart, 875,00 and 875,01, and so fix the limit as inclusive. In the last row the
        // interest alone still fits the column; it is the sum with the 875,00 that goes past it.
        QTest::addColumn<QString>("moeda");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("dinheiro, o valor") << "DINHEIRO" << "875,00" << QString() << QString();
        QTest::newRow("dinheiro, um centavo acima") << "DINHEIRO" << "875,01" << QString() << recusa;
        QTest::newRow("cheque, acima") << "CHEQUE" << "1.000,00" << QString() << recusa;
        QTest::newRow("dinheiro, juros alem da coluna")
            << "DINHEIRO" << QString() << "9.999.999.999.999,99"
            << "O campo \"Valor Juros\" leva o valor pago a 10.000.000.000.874,99, além do que se pode guardar"
               " (9.999.999.999.999,99).";
    }
    void descontoAteOValor()
    {
        QFETCH(QString, moeda);
        QFETCH(QString, desconto);
        QFETCH(QString, juros);
        QFETCH(QString, recusa);
        // Made in the cash rows as well, where it must also stay in hand. The number is the same
        // in every row, but the cheque is a new record each time and is followed by its key.
        const qint64 c = chequeDeCliente(100, QStringLiteral("7002"));
        const qint64 t = titulo(875);
        const QString funcionario = Session::CodFuncionario;
        Session::CodFuncionario = QStringLiteral("3");
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        abreTitulo(f, t);
        UiTest::type(f.edtVlDesconto, desconto);
        if (!juros.isEmpty())
            UiTest::type(f.edtVlJuros, juros);
        // A valid bank is given so that it cannot be the cause of a refusal; the only thing wrong
        // with the settlement is the discount or the interest.
        UiTest::type(f.edtBanco, QStringLiteral("5"));
        UiTest::foca(f.edtHistorico);
        // Were the window to open, the customer's cheque would be handed over
        // and the surplus kept as a credit, as a person answering yes would.
        bool aberto = false;
        UiTest::quandoAberta<TfrmChequePagamento>(
            [&](TfrmChequePagamento *p) {
                digitaESai(p->edtCodigo, QString::number(c), p->DBGrid1);
                p->btnInserir->click();
                p->btnSair->click();
            },
            &aberto);
        // A yes for each question that could come, so that if the settlement stops, the check on
        // the amounts stopped it and not an answer.
        dialogs->answers = {true, true, true, true, true};
        // With CHEQUE the refusal comes from the choice itself, before the window. With DINHEIRO
        // the choice only sets the kind and the amounts are checked on "Salvar", hence the click
        // for that kind alone.
        escolhe(f.cbMoeda, moeda);
        if (moeda == QLatin1String("DINHEIRO"))
            f.btnSalvar->click();
        Session::CodFuncionario = funcionario;
        QVERIFY(!aberto);
        const auto r = Db::first(QStringLiteral("SELECT dtpagamento, vlpago, vldesconto FROM contaspagar"
                                                " WHERE coddebito = ?"),
                                 {t});
        if (recusa.isEmpty()) {
            QVERIFY2(dialogs->contains(QStringLiteral("Baixa concluída com sucesso.")), qPrintable(dialogs->last()));
            // A payment of 0,00 is still a settlement: 875,00 less 875,00 leaves nothing to pay,
            // and the payment date is what marks the title as settled.
            QCOMPARE(r->value(0).toDate(), hoje());
            QCOMPARE(Centavos(r->value(1).toDouble()), 0);
            QCOMPARE(Centavos(r->value(2).toDouble()), 87500);
        } else {
            QCOMPARE(dialogs->last(), recusa);
            QVERIFY(r->value(0).isNull());
            QVERIFY(r->value(2).isNull());
        }
        // Checked in all the rows, the accepted one included: the cheque is still in hand, nothing
        // is staged, no credit exists and the cheque has no bearer.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {c}).toString(),
                 QStringLiteral("CA"));
        for (const char *sql : {"SELECT COUNT(*) FROM pagtitulo WHERE coddebito = ?",
                                "SELECT COUNT(*) FROM pagtitulocred WHERE coddebito = ?"})
            QCOMPARE(Db::scalar(QLatin1String(sql), {t}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c}).toInt(), 0);
    }

    // Changed, settled or deleted by another workstation while open here:
    // each refusal names the title and what happened to it.
    void outraEstacao()
    {
        const qint64 t = titulo(100);
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        abreTitulo(f, t);
        escolhe(f.cbMoeda, QStringLiteral("DINHEIRO"));
        // Written straight to the table after the screen has read the title, which is all the
        // screen can notice of another workstation. The answer is yes, so the refusal comes from
        // comparing the title again and not from the user.
        Db::exec(QStringLiteral("UPDATE contaspagar SET valor = 130 WHERE coddebito = ?"), {t});
        dialogs->answers = {true};
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("foi alterado em outra estação")));
        // After this refusal the screen shows the new value, and "Quitar" is pressed again below
        // with no "Cancelar" between. The refusal over the supplier leaves the settlement going
        // on, so that part cancels first.
        QCOMPARE(f.edtValor->text(), QStringLiteral("130,00"));
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull());

        // Moved to supplier 8 meanwhile: not paid in this supplier's name.
        f.btnQuitar->click();
        escolhe(f.cbMoeda, QStringLiteral("DINHEIRO"));
        Db::exec(QStringLiteral("UPDATE contaspagar SET codfornec = 8 WHERE coddebito = ?"), {t});
        dialogs->answers = {true};
        f.btnSalvar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: passou do"
                                                 " fornecedor 7 para o fornecedor 8. Nada foi gravado: o título continua"
                                                 " em aberto.")
                                      .arg(t));
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull());
        // Back to supplier 7 before cancelling, so that the next case differs from what the screen
        // expects only in being already settled.
        Db::exec(QStringLiteral("UPDATE contaspagar SET codfornec = 7 WHERE coddebito = ?"), {t});
        f.btnCancelar->click();

        f.btnQuitar->click();
        escolhe(f.cbMoeda, QStringLiteral("DINHEIRO"));
        // The amount 1 is a marker. The screen would have written 130,00, so finding 1 afterwards
        // shows that the other workstation's settlement was not overwritten.
        Db::exec(QStringLiteral("UPDATE contaspagar SET dtpagamento = CURRENT_DATE, quitado = 'S', vlpago = 1"
                                " WHERE coddebito = ?"),
                 {t});
        dialogs->answers = {true};
        f.btnSalvar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("O título %1 já foi quitado em outra estação. Nada foi gravado.").arg(t));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlpago FROM contaspagar WHERE coddebito = ?"), {t}).toDouble(), 1.0);
        f.btnCancelar->click();

        // Deleted: said so, never called settled, on "Salvar" and on "Quitar".
        const qint64 d = titulo(70);
        abreTitulo(f, d);
        escolhe(f.cbMoeda, QStringLiteral("DINHEIRO"));
        Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE coddebito = ?"), {d});
        dialogs->answers = {true};
        f.btnSalvar->click();
        // The two messages share this text. "Salvar" adds that nothing was written, since a
        // settlement was under way; "Quitar" stops before one begins and has nothing to add.
        const QString excluido = QStringLiteral("O título %1 não foi encontrado: foi excluído em outra estação.").arg(d);
        QCOMPARE(dialogs->last(), excluido + QStringLiteral(" Nada foi gravado."));
        f.btnCancelar->click();
        f.btnQuitar->click();
        QCOMPARE(dialogs->last(), excluido);
        QVERIFY(!f.quitando());
        QVERIFY(!f.btnQuitar->isEnabled());
    }

    // "Não" to the last question and "Cancelar" say that nothing was written
    // and the title is still open; the bank box, holding the focus as the
    // settlement ends, asks nothing after it.
    void cancelaENaoConfirma()
    {
        const qint64 t = titulo(80);
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        abreTitulo(f, t);
        escolhe(f.cbMoeda, QStringLiteral("DINHEIRO"));
        UiTest::type(f.edtBanco, QStringLiteral("5"));
        // The no ends the settlement by itself: "Quitar" is pressed again below without "Cancelar"
        // in between.
        dialogs->answers = {false};
        f.btnSalvar->click();
        QCOMPARE(dialogs->last(),
                 QStringLiteral("O Processo foi abortado com sucesso. Nada foi gravado: o título continua em aberto."));
        f.btnQuitar->click();
        // No bank has been registered under 9999, so this box would have something to complain
        // about if it checked its code while losing the focus to "Cancelar".
        UiTest::type(f.edtBanco, QStringLiteral("9999"));
        // A real mouse click, since click() would run the button's action without moving the
        // focus, and the focus leaving the bank box is the very thing under test.
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QCOMPARE(dialogs->last(),
                 QStringLiteral("Operação cancelada com sucesso. Nada foi gravado: o título continua em aberto."));
        for (const RecordingDialogs::Shown &m : dialogs->shown)
            QVERIFY2(!m.text.startsWith(QStringLiteral("Você tem que digitar um código válido")), qPrintable(m.text));
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull());
    }

    // 40 of 100 through the partial dialog: 100/40/'S' and an open 60.
    void parcial()
    {
        // The due date is used by no other title in these tests. The remainder keeps it, so the
        // query at the end can find the new title by it.
        const qint64 t = titulo(100, 7, QDate(2030, 8, 20));
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        f.PageControl1->setCurrentWidget(f.tabListagem);
        f.btnMostrarTodos->click();
        // The row is only made current, not opened: the partial settlement works from the list, on
        // its current title.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linhaDo(f.lista(), t), 0));
        bool aberto = false;
        UiTest::quandoAberta<TfrmBaixaContasPagarParcial>(
            [&](TfrmBaixaContasPagarParcial *p) {
                // Leaving a field needs the dialog to hold the focus first.
                QVERIFY(QTest::qWaitForWindowActive(p));
                QCOMPARE(p->lblRazaoSocial->text(), QStringLiteral("ACME LTDA"));
                QCOMPARE(p->cbMoeda->currentText(), QStringLiteral("DINHEIRO"));
                QVERIFY(!p->btnProcessar->isEnabled());
                // Paying the full 100,00 would leave a remainder of 0,00, which this dialog
                // refuses; a full payment belongs to the ordinary settlement. The check runs when
                // the box loses the focus, hence the move to the history box.
                UiTest::type(p->edtValorPago, QStringLiteral("100,00"));
                UiTest::foca(p->edtHistoricoParcela);
                QVERIFY(dialogs->contains(QStringLiteral("Não posso receber um valor menor ou igual a zero")));
                QVERIFY(!p->btnProcessar->isEnabled());
                UiTest::type(p->edtValorPago, QStringLiteral("40,00"));
                UiTest::foca(p->edtHistoricoParcela);
                QCOMPARE(p->edtSaldo->text(), QStringLiteral("60,00"));
                UiTest::type(p->edtHistoricoParcela, QStringLiteral("primeira parte"));
                dialogs->answers = {true};
                p->btnProcessar->click();
            },
            &aberto);
        dialogs->answers = {true};
        // The menu is not opened on the screen: the action is found by its object name and
        // triggered. The call returns only after the dialog has closed, so the callback above has
        // to be registered first.
        f.PopupMenu1->findChild<QAction *>(QStringLiteral("BaixaParcial1"))->trigger();
        QVERIFY(aberto);
        QVERIFY(dialogs->contains(QStringLiteral("Operação concluída com sucesso!!!")));
        // The settled title keeps its original value of 100,00 beside the 40,00 paid, and takes
        // the history typed in the dialog. The difference is not written into it but goes to a new
        // title.
        const auto pago = Db::first(QStringLiteral("SELECT valor, vlpago, quitado, historico FROM contaspagar WHERE coddebito = ?"),
                                    {t});
        QCOMPARE(Centavos(pago->value(0).toDouble()), 10000);
        QCOMPARE(Centavos(pago->value(1).toDouble()), 4000);
        QCOMPARE(pago->value(2).toString(), QStringLiteral("S"));
        QCOMPARE(pago->value(3).toString(), QStringLiteral("PRIMEIRA PARTE"));
        // The new title is found by a key above the first one's, together with the same supplier
        // and due date. It is worth 100,00 - 40,00 = 60,00, is open, and keeps the first title's
        // history instead of the one typed for the payment.
        const auto resto = Db::first(QStringLiteral("SELECT valor, quitado, dtvencimento, historico FROM contaspagar"
                                                    " WHERE coddebito > ? AND codfornec = 7 AND dtpagamento IS NULL"
                                                    " AND dtvencimento = '2030-08-20'"),
                                     {t});
        QVERIFY(resto.has_value());
        QCOMPARE(Centavos(resto->value(0).toDouble()), 6000);
        QCOMPARE(resto->value(1).toString(), QStringLiteral("N"));
        QCOMPARE(resto->value(3).toString(), QStringLiteral("COMPRA"));
    }

    // The batch: one title or two suppliers refused; two of one supplier go on.
    void selecionados()
    {
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        const qint64 a = titulo(10), b = titulo(20), c = titulo(30, 8);
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        QStringList pedidas;
        // Gathers the names of the screens reported as missing, and the list must stay empty to
        // the end. The function refers to a local variable, so the hook is cleared before the test
        // finishes.
        ScreenRegistry::setMissingScreenHook([&](const QString &tela) { pedidas << tela; });
        f.PageControl1->setCurrentWidget(f.tabListagem);
        f.btnMostrarTodos->click();
        const auto seleciona = [&](QList<qint64> chaves) {
            // Starts from an empty selection, because Select adds to what is already selected.
            // Whole rows are taken, and triggering the menu action is part of the helper, so
            // anything that waits for a window must be set up before it is called.
            f.DBGrid1->clearSelection();
            for (qint64 k : chaves)
                f.DBGrid1->selectionModel()->select(f.DBGrid1->model()->index(linhaDo(f.lista(), k), 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            f.PopupMenu1->findChild<QAction *>(QStringLiteral("BaixarSelecionados1"))->trigger();
        };
        seleciona({a});
        QVERIFY(dialogs->contains(QStringLiteral("Não está selecionado mais de um lançamento")));
        seleciona({a, c});
        QVERIFY(dialogs->contains(QStringLiteral("Foi selecionado mais de um fonecedor")));
        QVERIFY(pedidas.isEmpty());
        // Two of one supplier open the batch payment with those titles.
        bool visto = false;
        qint64 devido = 0;
        UiTest::quandoAberta<TfrmPagamentoTitulos>(
            [&devido](TfrmPagamentoTitulos *p) {
                // The amount due is read inside the window and kept for later, as the window is
                // gone by the time it is checked; -1 would mean that it opened without a payment.
                // reject() closes it with nothing paid and lets the blocked call return.
                devido = p->pagamento() ? p->pagamento()->devido : -1;
                p->reject();
            },
            &visto);
        seleciona({a, b});
        QVERIFY(visto);
        // The sum of the two selected titles in centavos, 10,00 + 20,00 = 3000. Supplier 8's 30,00
        // would show here if the earlier selection had been kept.
        QCOMPARE(devido, qint64(3000));
        QVERIFY(pedidas.isEmpty());
        QCOMPARE(f.TitulosSelecionados, QStringLiteral("(%1,%2)").arg(a).arg(b));
        ScreenRegistry::setMissingScreenHook({});
    }

    // The period search lists only the titles due in it.
    void pesquisaPorPeriodo()
    {
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        // The period boxes are left as the screen fills them. The titles due 10 and 5 days ago
        // fall within that period and the one due 400 days ago does not, hence 2 of 3.
        titulo(10, 7, hoje().addDays(-10));
        titulo(20, 7, hoje().addDays(-400));
        titulo(30, 8, hoje().addDays(-5));
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        f.PageControl1->setCurrentWidget(f.tabListagem);
        f.btnPesquisar->click();
        QCOMPARE(f.lista()->totalCount(), 2);
        // Typed in small letters, the filter must still find BETA SA, and it narrows the period's
        // result instead of starting a new search: of the two titles listed, one is supplier 8's.
        QTest::keyClicks(f.edtFornecedor, QStringLiteral("be"));
        QCOMPARE(f.lista()->totalCount(), 1);
        f.edtFornecedor->clear();
        f.btnMostrarTodos->click();
        QCOMPARE(f.lista()->totalCount(), 3);
    }

    // The supplier filter reads by due date when many suppliers share the
    // typed start and by supplier otherwise; either way the rows, their order
    // and the count are those of the open titles of the matching suppliers.
    void filtroDeFornecedor_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tabela");
        // tabela is the view the list must read from. Against the 150 suppliers the test creates,
        // "ZE" matches all 150, "ZETA 10" matches 11 (10 and 100 to 109), "ZETA 105" one and "ZEZ"
        // none.
        QTest::newRow("many suppliers") << "ZE" << "vw_contaspagar_aberto_venc";
        QTest::newRow("a few") << "ZETA 10" << "vw_contaspagar_aberto";
        QTest::newRow("one") << "ZETA 105" << "vw_contaspagar_aberto";
        QTest::newRow("none") << "ZEZ" << "vw_contaspagar_aberto";
    }
    void filtroDeFornecedor()
    {
        QFETCH(QString, texto);
        QFETCH(QString, tabela);
        // The titles go before the suppliers they point to. Clearing both also removes what an
        // interrupted run of an earlier data row left behind, which would clash with the codes
        // 1001 to 1150 inserted next.
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        Db::exec(QStringLiteral("DELETE FROM cadfornec WHERE codfornec > 1000"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) SELECT 1000 + seq, CONCAT('ZETA ', seq)"
                                " FROM seq_1_to_150"));
        // Three titles a supplier: two open (one of them due long ago), one settled.
        Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, historico, dtlancamento, dtvencimento,"
                                " dtpagamento, valor, tipo) SELECT 1000 + 1 + seq % 150, 40, 'X', CURRENT_DATE,"
                                " CURRENT_DATE - INTERVAL (seq * 7 % 400) DAY, IF(seq % 3 = 0, CURRENT_DATE, NULL),"
                                " seq, 'A' FROM seq_1_to_450"));
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        f.PageControl1->setCurrentWidget(f.tabListagem);
        f.btnMostrarTodos->click();
        // With no filter the list reads from the view ordered by due date, so the rows that expect
        // the other view also prove that typing makes the list change its source.
        QCOMPARE(f.lista()->currentTable(), QString("vw_contaspagar_aberto_venc"));
        QTest::keyClicks(f.edtFornecedor, texto);
        QCOMPARE(f.lista()->currentTable(), tabela);
        // The model loads its rows in portions and rowCount() counts only those loaded, so
        // everything is fetched before the rows are compared. totalCount() is checked separately,
        // against the whole result.
        while (f.lista()->canFetchMore())
            f.lista()->fetchMore();
        QList<qlonglong> lidas;
        QDate anterior;
        for (int i = 0; i < f.lista()->rowCount(); ++i) {
            lidas << f.lista()->keyAt(i).toLongLong();
            const QDate venc = f.lista()->valueAt(i, QStringLiteral("dtvencimento")).toDate();
            QVERIFY(!anterior.isValid() || anterior <= venc);   // by due date either way
            anterior = venc;
        }
        QList<qlonglong> esperadas;
        // The expected keys come from the tables themselves, not from either view, so a mistake in
        // a view cannot hide on both sides of the comparison.
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT c.coddebito FROM contaspagar c JOIN cadfornec f"
                                                           " ON f.codfornec = c.codfornec WHERE c.dtpagamento IS NULL"
                                                           " AND f.fornecedor LIKE ? ORDER BY c.coddebito"),
                                            {texto + QLatin1Char('%')}))
            esperadas << r.value(0).toLongLong();
        // The order by due date was checked while reading, so the keys can now be sorted to match
        // the query's order. Comparing whole lists also catches a title listed twice.
        std::sort(lidas.begin(), lidas.end());
        QCOMPARE(lidas, esperadas);
        QCOMPARE(f.lista()->totalCount(), int(esperadas.size()));
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        Db::exec(QStringLiteral("DELETE FROM cadfornec WHERE codfornec > 1000"));
    }

    // A title past due is drawn in red; one due today or later keeps the
    // grid's colour.
    void vencidosEmVermelho()
    {
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        // The three dates stand on both sides of the limit: yesterday is past due, while today
        // itself is not. They count from the server's date.
        const qint64 vencido = titulo(10, 7, hoje().addDays(-1));
        const qint64 hojeVence = titulo(20, 7, hoje());
        const qint64 futuro = titulo(30, 7, hoje().addDays(30));
        TfrmBaixaDeTituloAPagar f;
        UiTest::show(&f);
        f.PageControl1->setCurrentWidget(f.tabListagem);
        f.btnMostrarTodos->click();
        // Asks the grid's model for the text colour of the title's first cell, without painting
        // anything. An invalid colour means that the model gives none and the grid uses its own.
        const auto cor = [&](qint64 chave) {
            const int linha = linhaDo(f.lista(), chave);
            return f.DBGrid1->model()->index(linha, 0).data(Qt::ForegroundRole).value<QColor>();
        };
        QCOMPARE(cor(vencido), QColor(Qt::red));
        QVERIFY(!cor(hojeVence).isValid());
        QVERIFY(!cor(futuro).isValid());
    }
};

// Supplies main() with an application object able to show widgets, and runs the slots in the order
// in which they are declared. The moc output is included after it because the class with Q_OBJECT
// is defined in a source file, not in a header.
QTEST_MAIN(TstTelasBaixaPagar)
#include "tst_telasbaixapagar.moc"
