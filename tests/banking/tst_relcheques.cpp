/*
 * Drives the cheque report screens, mostly by key strokes and clicks, and compares their lists,
 * totals and printed text with rows inserted straight into the database. Setup registers the
 * screens and inserts the cheque kind 21 and the two customers that the cases refer to. The schema
 * is shared by the whole run, while each case and each data row gets its own dialog recorder.
 * Dates are counted back from the current day, so the same rows fall inside or outside a screen's
 * starting period whenever the tests run. Printing goes through a replaceable output, which lets a
 * case read the report as plain text.
 */
#include "banking/telasbanking.h"
#include "banking/tfrmrelcheques.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_relcheques");

// The text of every page the action prints.
template <typename F>
QString impresso(F &&acao)
{
    // The hook writes into this local by reference, so the former output has to be back in place
    // before the function returns. It assigns and does not append: if the action printed twice,
    // only the last text would remain.
    QString texto;
    const auto anterior = TextPrinter::setOutput([&texto](const TextPrinter &rd) { texto = rd.plainText(); });
    acao();
    TextPrinter::setOutput(anterior);
    return texto;
}

// The line of `texto` that holds `parte`, simplified.
QString linhaCom(const QString &texto, const QString &parte)
{
    // The first matching line wins. simplified() reduces each run of blanks to one, so callers can
    // compare a line without knowing its column widths.
    for (const QString &l : texto.split(QLatin1Char('\n')))
        if (l.contains(parte))
            return l.simplified();
    // An empty text when no line matches, so a comparison with the expected line fails.
    return {};
}

// Inserts a cheque of kind 21, due today and returned `diasAtras` days ago, in the given state,
// and gives back its generated key. Only the state, the day of return, the customer and the value
// differ between calls.
qint64 devolvido(qint64 codcli, const QString &estado, int diasAtras, double valor)
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, vlliq, dtvencimento, moeda, moedaorig, numcheque,"
                                   " numbanco, StatusCH, DtDevolucao, UsuarioDevolucao, QtDevolucao)"
                                   " VALUES (?, ?, CURRENT_DATE, 21, '21', '10', '341', ?,"
                                   " CURRENT_DATE - INTERVAL ? DAY, 'TESOURARIA', 1)"),
                    {codcli, valor, estado, diasAtras})
        .lastInsertId()
        .toLongLong();
}

} // namespace

// The cheque report screens.
class TstRelCheques : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // The totals are expected with a decimal comma, such as 300,35, so the locale is fixed
        // before any screen is built and does not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        // The titles inserted as cheques below carry this code 21; its type CH is what sets them
        // apart from the cash kind 23 in pagamentoFornecedor.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (30, 'JOALHERIA AURORA')"));
        // The underscore is deliberate: in a SQL LIKE it stands for any one character, and
        // devolvidos checks that the search takes it literally.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (31, 'BRUNO_ALVES')"));
        RegistraTelasBanking();
    }

    // QTest calls this before each case and each data row, so dialogs recorded by one are not
    // counted in the next.
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    // Drops the recorder before the next init(). Otherwise the assignment there would build the
    // new one while the old one still existed.
    void cleanup() { dialogs.reset(); }

    // Returned cheques of the period still returned; the footer sums the
    // lines shown; the name narrows them; a bad date searches nothing.
    void devolvidos()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmDevolucaoCheques")));
        // Only these two belong in the list: 100.10 + 200.25 gives the footer's 300,35. The three
        // that follow fail either by state or by date, and their large values would show at once
        // in the sum.
        const qint64 a = devolvido(30, QStringLiteral("CD1"), 2, 100.10);
        const qint64 b = devolvido(31, QStringLiteral("CD2"), 5, 200.25);
        devolvido(30, QStringLiteral("RM"), 3, 999);      // received by hand since
        devolvido(30, QStringLiteral("CDC"), 3, 888);     // handed back since
        devolvido(30, QStringLiteral("CD1"), 40, 777);    // before the period
        TfrmDevolucaoCheques f;
        UiTest::show(&f);
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        // The count is shown with at least two digits, so 2 becomes 02.
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("02"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("300,35"));
        // The older return comes first: b, five days ago, stands before a, two days ago, although
        // a was inserted earlier.
        QCOMPARE(f.DBGrid1->modelo()->registros().first().value(QStringLiteral("CodRec")).toLongLong(), b);

        // Printed by day of return, each day with its count and sum, then
        // the whole.
        const QString texto = impresso([&f] { f.btnImprimir->click(); });
        const QString dia1 = QDate::currentDate().addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));
        const QString dia2 = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
        QVERIFY(texto.contains(QStringLiteral("Relacao de Cheques Devolvidos")));
        QVERIFY(texto.indexOf(QStringLiteral("Data de Devolucao: ") + dia1)
                < texto.indexOf(QStringLiteral("Data de Devolucao: ") + dia2));
        // One count for each of the two days and one for the grand total.
        QCOMPARE(texto.count(QStringLiteral("Quantidade:")), 3);
        QVERIFY(texto.contains(QStringLiteral("200,25")));
        QCOMPARE(linhaCom(texto, QStringLiteral("Total Geral:")), QStringLiteral("Quantidade: 02 Total Geral: 300,35"));

        // The list is checked right after the typing, without the search button: a change of the
        // name must filter by itself.
        QTest::keyClicks(f.edtCliente, QStringLiteral("JOALH"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.DBGrid1->modelo()->registros().first().value(QStringLiteral("CodRec")).toLongLong(), a);
        // A "_" typed is a character, not any character.
        f.edtCliente->clear();
        QTest::keyClicks(f.edtCliente, QStringLiteral("BRUNO_"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        f.edtCliente->clear();
        // Read as a pattern, J_ would match JOALHERIA; read literally it matches nobody, so the
        // list must be empty.
        QTest::keyClicks(f.edtCliente, QStringLiteral("J_"));
        QCOMPARE(f.DBGrid1->quantidade(), 0);

        f.edtCliente->clear();
        UiTest::foca(f.d1);
        // The typed digits must replace the date already in the box, hence the selection first.
        // They spell 31 February, which no year has, and the search has to answer with a dialog.
        f.d1->selectAll();
        QTest::keyClicks(f.d1, QStringLiteral("31022026"));
        f.btnPesquisar->click();
        QVERIFY(dialogs->shown.size() >= 1);
    }

    // Deposits and custody: the cheques still in a batch of the period, one
    // taken out (state back to CP, batch number kept) no longer; the bank
    // filter keeps its bank's batches; the document is the CPF, else the CNPJ.
    void lotes_data()
    {
        QTest::addColumn<bool>("deposito");
        QTest::newRow("deposito") << true;
        QTest::newRow("custodia") << false;
    }
    // Runs the same steps over both batch screens. They differ in table, key column, date column
    // and the state of a cheque still in the batch, CDP for a deposit and CC for custody.
    void lotes()
    {
        QFETCH(bool, deposito);
        const QString tabela = deposito ? QStringLiteral("deposito") : QStringLiteral("custodia");
        const QString chave = deposito ? QStringLiteral("CodDeposito") : QStringLiteral("CodCustodia");
        const QString data = deposito ? QStringLiteral("DtDeposito") : QStringLiteral("DtCustodia");
        const QString estado = deposito ? QStringLiteral("CDP") : QStringLiteral("CC");
        // The customer outlives the first data row, so the second insertion meets the same key;
        // the update of a column to itself makes that harmless. The CPF is left empty so that the
        // CNPJ has to appear as the document.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, cpf, cnpj) VALUES (40, 'EMPRESA X', '',"
                                " '11.222.333/0001-81') ON DUPLICATE KEY UPDATE cliente = cliente"));
        // Makes a batch dated `dias` days back and returns its key. The table and column names go
        // in through arg() because SQL placeholders can only stand for values. The date comes
        // first in the column list, so the bound values are in the opposite order to the
        // parameters.
        auto lote = [&](int banco, int dias) {
            return Db::exec(QStringLiteral("INSERT INTO %1 (%2, NumBanco, Agencia, ContaCorrente, Usuario, Gravado)"
                                           " VALUES (CURRENT_DATE - INTERVAL ? DAY, ?, '0001', '12345', 'TESOURARIA', 'S')")
                                .arg(tabela, data),
                            {dias, banco})
                .lastInsertId()
                .toLongLong();
        };
        // Puts a cheque of customer 40 in batch `l`. The column named by `chave` holds the batch
        // number, so the state can differ while the link to the batch stays.
        auto cheque = [&](qint64 l, const QString &st, double valor) {
            return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, vlliq, dtvencimento, moeda, moedaorig,"
                                           " numcheque, numbanco, StatusCH, %1) VALUES (40, ?, CURRENT_DATE, 21, '21',"
                                           " '55', '001', ?, ?)")
                                .arg(chave),
                            {valor, st, l})
                .lastInsertId()
                .toLongLong();
        };
        const qint64 itau = lote(341, 2);
        const qint64 bradesco = lote(237, 3);
        const qint64 antigo = lote(341, 60);
        const qint64 a = cheque(itau, estado, 10.5);
        cheque(itau, QStringLiteral("CP"), 500);   // taken out
        const qint64 b = cheque(bradesco, estado, 20.25);
        // The state is right but the batch is 60 days old, so it is the period that must leave
        // this one out.
        cheque(antigo, estado, 700);
        Q_UNUSED(a);
        Q_UNUSED(b);

        // Both screens are handled through their common base class, so the checks below are
        // written once for the two.
        std::unique_ptr<TfrmRelLoteCheques> f;
        if (deposito)
            f = std::make_unique<TfrmRelDepositoCH>();
        else
            f = std::make_unique<TfrmRelCustodia>();
        UiTest::show(f.get());
        QCOMPARE(f->DBGrid1->quantidade(), 2);
        // 10.50 + 20.25 = 30,75. The 500 taken out of its batch and the 700 of the old batch are
        // missing from the sum.
        QCOMPARE(f->lblTotal->text(), QStringLiteral("30,75"));
        QCOMPARE(f->DBGrid1->modelo()->registros().first().value(QStringLiteral("documento")).toString(),
                 QStringLiteral("11.222.333/0001-81"));
        QVERIFY(!f->edtBanco->isEnabled());
        UiTest::foca(f->chkBanco);
        QTest::keyClick(f->chkBanco, Qt::Key_Space);
        QVERIFY(f->edtBanco->isEnabled());
        QCOMPARE(f->DBGrid1->quantidade(), 2);   // ticking only enables the box
        // Once the bank is entered the list narrows without the search button: only the batch of
        // bank 237 is left, with its single cheque of 20,25.
        digitaESai(f->edtBanco, QStringLiteral("237"), f->dt1);
        QCOMPARE(f->lblBanco->text(), QStringLiteral("BRADESCO"));
        QCOMPARE(f->DBGrid1->quantidade(), 1);
        QCOMPARE(f->lblTotal->text(), QStringLiteral("20,25"));
        // The print groups the listed cheques by batch under its bank.
        const QString texto = impresso([&f] { f->btnImprimir->click(); });
        QVERIFY(texto.contains(deposito ? QStringLiteral("Relacao de Cheques Depositados")
                                        : QStringLiteral("Relacao de Custodia")));
        // The batch number is printed with at least two digits: 7 would read 07, while 12 stays as
        // it is.
        QVERIFY(texto.contains((deposito ? QStringLiteral("Cod. Deposito: ") : QStringLiteral("Cod. Custodia: "))
                               + QString::number(bradesco).rightJustified(2, QLatin1Char('0'))));
        QVERIFY(texto.contains(QStringLiteral("C. Corrente: 12345")));
        QCOMPARE(linhaCom(texto, QStringLiteral("Total Geral:")),
                 QStringLiteral("Quantidade Total: 01 Total Geral: 20,25"));
        // The schema is shared, so the cheques go, and neither the other data row nor
        // pagamentoFornecedor starts with them in the table.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codcli = 40"));
    }

    // The supplier payments: only titles of a cheque kind are listed; the
    // payment shows its titles and the cheque and cash that paid them.
    void pagamentoFornecedor()
    {
        // A kind of type DI, the counterpart of kind 21: its title must stay out of the list.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (23, 'DINHEIRO X', 'DI')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, fantasia) VALUES (50, 'METAIS NOBRES LTDA',"
                                " 'METAIS')"));
        // The number that ties a payment together: the titles hold it in coddebitobaixa, and the
        // rows of pagtitulo that paid them hold it in coddebito.
        const qint64 chave = 880001;
        // Inserts a title of supplier 50 that is due and paid today. The value is bound twice, as
        // amount and as amount paid, so the title counts as settled in full.
        auto pago = [&](int moeda, double valor, const QVariant &baixa) {
            return Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, valor, vlpago, dtvencimento, dtpagamento,"
                                           " moeda, coddebitobaixa, historico) VALUES (50, ?, ?, CURRENT_DATE,"
                                           " CURRENT_DATE, ?, ?, 'OURO')"),
                            {valor, valor, moeda, baixa})
                .lastInsertId()
                .toLongLong();
        };
        const qint64 t1 = pago(21, 300, chave);
        pago(21, 150, chave);
        // A null of integer type is bound as SQL NULL, so this title belongs to no grouped
        // payment. It differs from the other two in its kind as well.
        const qint64 emDinheiro = pago(23, 90, QVariant(QMetaType(QMetaType::LongLong)));
        const qint64 ch = Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, vlliq, moeda, moedaorig, numcheque,"
                                                  " numbanco, StatusCH) VALUES (30, 400, 21, '21', '7001', '341', 'PF')"))
                              .lastInsertId()
                              .toLongLong();
        // Two means of payment under one key: the cheque for 400 and, with codrec 0, 50 in cash.
        // Together they make 450, the sum of the titles of 300 and 150.
        Db::exec(QStringLiteral("INSERT INTO pagtitulo (coddebito, codrec, valor, usuario) VALUES (?, ?, 400, 'TESOURARIA'),"
                                " (?, 0, 50, 'TESOURARIA')"),
                 {chave, ch, chave});

        TfrmRelChequesPagFornece f;
        UiTest::show(&f);
        QTest::keyClicks(f.edtFornecedor, QStringLiteral("METAIS"));
        QCOMPARE(f.lista->rowCount(), 2);
        // linhaDo gives -1 for a title that is not in the list, which is the expected result for
        // the one paid in cash.
        QCOMPARE(linhaDo(f.lista, emDinheiro), -1);
        bool visto = false;
        // Set up before the double click that opens the window, because the checks have to run
        // while it is open. `visto` tells whether they ran at all; without it a window that never
        // opened would pass unnoticed.
        UiTest::quandoAberta<TfrmRelCHPagamento>(
            [ch](TfrmRelCHPagamento *p) {
                QCOMPARE(p->DBGrid1->quantidade(), 2);
                QCOMPARE(SomaColuna(p->DBGrid1, QStringLiteral("vlpago")), 450.0);
                const auto meios = p->DBGrid2->modelo()->registros();
                QCOMPARE(meios.size(), 2);
                // The cash comes first, ahead of the cheque. Having no customer, it shows the word
                // Dinheiro as the name and nine zeros as the code.
                QCOMPARE(meios.at(0).value(QStringLiteral("cliente")).toString(), QStringLiteral("Dinheiro"));
                QCOMPARE(meios.at(0).value(QStringLiteral("codcli")).toString(), QStringLiteral("000000000"));
                QCOMPARE(meios.at(1).value(QStringLiteral("codrec")).toLongLong(), ch);
                QCOMPARE(meios.at(1).value(QStringLiteral("numcheque")).toString(), QStringLiteral("7001"));
                QCOMPARE(meios.at(1).value(QStringLiteral("cliente")).toString(), QStringLiteral("JOALHERIA AURORA"));
                QStringList faltas;
                // Two observers wrap the same print: the outer one keeps the text, the inner one
                // collects the faults, so one run serves both checks.
                const QString texto = impresso([p, &faltas] { faltas = PrintFaults::of([p] { p->btnImprimirClick(); }); });
                QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
                QVERIFY(texto.contains(QStringLiteral("Titulo(s) de Fornecedor(es):")));
                QVERIFY(texto.contains(QStringLiteral("Relacao de Cheques e Dinheiro Utilizados:")));
                QVERIFY(linhaCom(texto, QStringLiteral("7001")).contains(QStringLiteral("JOALHERIA AURORA")));
                // The whole text is simplified, so neither column padding nor a line break between
                // the count and the value can spoil the match.
                QVERIFY(texto.simplified().contains(QStringLiteral("Quantidade: 02 Valor: 450,00")));
                p->close();
            },
            &visto);
        duploClique(f.DBGrid1, linhaDo(f.lista, t1));
        QVERIFY(visto);

        // Enter on the line opens the same payment (the form's "Enter goes to
        // the next field" took the key before the list saw it).
        visto = false;
        UiTest::quandoAberta<TfrmRelCHPagamento>(
            [](TfrmRelCHPagamento *p) {
                QCOMPARE(p->DBGrid1->quantidade(), 2);
                QCOMPARE(SomaColuna(p->DBGrid1, QStringLiteral("vlpago")), 450.0);
                p->close();
            },
            &visto);
        // The grid needs the focus as it would have for a user, since the case is about Enter
        // pressed while the list is the active field.
        UiTest::foca(f.DBGrid1);
        QVERIFY(f.DBGrid1->hasFocus());
        // Enter acts on the current line, so the line of title t1 is looked up and made current
        // first.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linhaDo(f.lista, t1), 0));
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QVERIFY(visto);
    }
};

// Widgets need a full GUI application, which this macro creates before running the slots.
QTEST_MAIN(TstRelCheques)
#include "tst_relcheques.moc"
