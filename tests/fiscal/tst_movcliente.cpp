/*
 * Checks the customer-movement form against a small set of receivables built for the purpose. The
 * set-up creates the schema, reads the database's date and inserts customers and titles whose due
 * and payment dates are offsets from that date, so the expected lateness holds on whatever day the
 * tests run. One test compares the labels, totals and printed text with those rows, another covers
 * a customer without titles, and the last opens the form from the invoice list's menu action. They
 * share the one schema, so a title added for customer 10 changes the totals expected here.
 */
#include "fiscal/tfrmemissaonf.h"
#include "fiscal/tfrmmovcliente.h"
#include "masterdata/painelanalisecredito.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_movcliente");
constexpr int kCliente = 10;
constexpr int kOutro = 20;

// Null until initTestCase fills it, so titulo can only be called after that; offsets from a null
// QDate stay null.
QDate hoje;   // the server's current_date

// Inserts one receivable. Both offsets count from hoje, negative for the past, so vencDias -40
// with quitDias -35 is a title paid 5 days late. A null quitDias leaves the title open: it is
// bound as a null of type QDate, so dtquitacao is stored as NULL. The billing date is set 30 days
// before the due date.
void titulo(int codcli, int moeda, int vencDias, const QVariant &quitDias, double vlliq)
{
    const QDate venc = hoje.addDays(vencDias);
    Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, moeda, moedaorig, dtfaturamento,"
                            " dtvencimento, dtquitacao, vlliq, avulso) VALUES (?, 1, '1', ?, ?, ?, ?, ?, ?, 'N')"),
             {codcli, moeda, moeda, venc.addDays(-30), venc,
              quitDias.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(hoje.addDays(quitDias.toInt())),
              vlliq});
}

} // namespace

// "Movimentações do Cliente" shows the customer of the typed-invoice list
// with the register's credit analysis: its figures for a fixture customer.
class TstMovCliente : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Read once the schema exists and before the first titulo; it takes the day from the
        // database rather than from the test machine's clock.
        hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (3, 'DUPLICATA', 'DS')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, endereco, numero, cidade, uf, cnpj, cpf, ie,"
                                " limcred) VALUES"
                                " (?, 'COMERCIAL CARIRI LTDA', 'RUA SANTA LUZIA', '500', 'JUAZEIRO DO NORTE', 'CE',"
                                "  '11.222.333/0001-81', '.', '06.998.877-1', 1500),"
                                " (?, 'OUTRO', '', '', '', '', '', '', '', 0)"),
                 {kCliente, kOutro});
        titulo(kCliente, 3, -10, {}, 100);      // 10 days late
        titulo(kCliente, 3, 15, {}, 250);       // due ahead
        titulo(kCliente, 1, -40, -35, 300);     // paid 5 days late
        titulo(kCliente, 1, -20, -22, 50);      // paid early
        titulo(kOutro, 3, -100, {}, 999);       // never counts for kCliente
    }

    void figuras()
    {
        RecordingDialogs dialogs;
        TfrmMovCliente f(nullptr, kCliente);
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Movimentações do Cliente"));
        QCOMPARE(f.lblCliente->text(), QStringLiteral("10 - COMERCIAL CARIRI LTDA"));
        QCOMPARE(f.lblEndereco->text(), QStringLiteral("RUA SANTA LUZIA, 500"));
        QCOMPARE(f.lblCidade->text(), QStringLiteral("JUAZEIRO DO NORTE"));
        QCOMPARE(f.lblUF->text(), QStringLiteral("CE"));
        QCOMPARE(f.lblCNPJ->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(f.lblIE->text(), QStringLiteral("06.998.877-1"));

        PainelAnaliseCredito *p = f.painel;
        QCOMPARE(p->codcli(), kCliente);
        // The open rows are 100 and 250, the paid ones 300 and 50; customer 20's 999 would show up
        // here as a third open row.
        QCOMPARE(p->qryAberto->rowCount(), 2);
        QCOMPARE(p->qryQuitado->rowCount(), 2);
        // 100 + 250 + 300 + 50, open and paid titles together.
        QCOMPARE(p->lblTotCompras->text(), QStringLiteral("700,00"));
        QCOMPARE(p->lblQtCompras->text(), QStringLiteral("4"));
        QCOMPARE(p->lblTotAberto->text(), QStringLiteral("350,00"));
        QCOMPARE(p->lblTotAtraso->text(), QStringLiteral("100,00"));
        QCOMPARE(p->lblQtAtrasados->text(), QStringLiteral("1"));
        QCOMPARE(p->lblTotQuitado->text(), QStringLiteral("350,00"));
        // Comes from the paid titles: the open one is already 10 days late, yet the figure
        // expected is the 5 days of the 300 title.
        QCOMPARE(p->lblMaxAtraso->text(), QStringLiteral("5 dias"));
        QCOMPARE(p->lblLimCred->text(), QStringLiteral("1.500,00"));
        QCOMPARE(p->lblLimUtilizado->text(), QStringLiteral("350,00"));
        // The limit less what is open: 1500 - 350 = 1150.
        QCOMPARE(p->lblSaldoLimite->text(), QStringLiteral("1.150,00"));

        // The analysis prints for this customer: CNPJ line, since the CPF is a lone '.'.
        QString texto;
        // The sink writes into a local by reference, so it must be replaced before texto goes out
        // of scope.
        const auto anterior = TextPrinter::setOutput([&texto](const TextPrinter &doc) { texto = doc.plainText(); });
        dialogs.answers = {true};   // open titles only
        QTest::mouseClick(p->btnImprimir, Qt::LeftButton);
        // Restored ahead of the checks below, because a failing QVERIFY returns at once and would
        // leave the sink in place for later tests.
        TextPrinter::setOutput(anterior);
        QVERIFY2(texto.contains(QStringLiteral("Cliente.: COMERCIAL CARIRI LTDA")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("CNPJ....: 11.222.333/0001-81")));
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Lim\\. Disponivel\\.: +1\\.150,00"))));
        QTest::mouseClick(f.btnSair, Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

    // A customer with no titles shows zeros and a saldo of 0,00 without a limit.
    void semTitulos()
    {
        RecordingDialogs dialogs;
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, limcred) VALUES (30, 'NOVO', 0)"));
        // Never shown: the figures are read straight after construction, so the constructor alone
        // must load them.
        TfrmMovCliente f(nullptr, 30);
        QCOMPARE(f.painel->qryAberto->rowCount(), 0);
        QCOMPARE(f.painel->lblTotCompras->text(), QStringLiteral("0,00"));
        QCOMPARE(f.painel->lblSaldoLimite->text(), QStringLiteral("0,00"));
        // With neither street nor number the label must be empty, without the ", " that joins them
        // for customer 10.
        QCOMPARE(f.lblEndereco->text(), QString());
    }

    // The typed-invoice customer list opens it on the row chosen there.
    void abertaDaListaDeClientes()
    {
        RecordingDialogs dialogs;
        TfrmEmissaoNF lista;
        UiTest::show(&lista);
        const auto &regs = lista.DBGrid1->modelo()->registros();
        int linha = -1;
        for (int i = 0; i < regs.size(); ++i)
            if (regs.at(i).value(QStringLiteral("codcli")).toInt() == kCliente)
                linha = i;
        // Stops here if the list lacks the customer, as row -1 would give an invalid index and no
        // current row.
        QVERIFY(linha >= 0);
        lista.DBGrid1->setCurrentIndex(lista.DBGrid1->model()->index(linha, 0));
        QString visto;
        bool aberta = false;
        // Registered before the trigger, so that the form is read and closed while it is open. The
        // aberta flag tells a form that never opened from one showing the wrong customer.
        UiTest::quandoAberta<TfrmMovCliente>(
            [&](TfrmMovCliente *t) {
                visto = t->lblCliente->text();
                t->reject();
            },
            &aberta);
        lista.MovimentaesdoCliente1->trigger();
        QVERIFY(aberta);
        QCOMPARE(visto, QStringLiteral("10 - COMERCIAL CARIRI LTDA"));
    }
};

QTEST_MAIN(TstMovCliente)
#include "tst_movcliente.moc"
