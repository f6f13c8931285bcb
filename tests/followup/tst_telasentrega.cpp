/*
 * Drives the order control and the delivery-date screen through their widgets over eight orders,
 * and checks the rows, colours, totals, prints and what their menu actions write. The clock is
 * held at 31/03/2024, since the opening period and the overdue colours depend on today. init
 * rewrites the orders before each test row, so a test may change them freely. Tests pick a row
 * with linhaDo, queue the typed answers with responde and the confirmations in dialogs, and then
 * trigger the action. The expected figures come from fixture(), so a change to an order there
 * touches several tables of expectations.
 */
#include "followup/entregas.h"
#include "followup/tfrmrelcontrolepedido.h"
#include "followup/tfrmreldtentrega.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QPushButton>

namespace {

const QString kSchema = QStringLiteral("tst_telasentrega");

// Today is 31/03/2024, so both screens open on 01/03/2024 .. 31/03/2024.
//   200 ANA CLIENTE (LOJA ZETA), seller ANA, billed, awaiting a plan: parcel 0
//       of 300,00, down payment 50,00;
//   201 BRUNO, seller BETO, billed 400,00: instalment 1 paid, 2 open 150,00
//       by boleto, 3 open 150,00 by cheque;
//   202 ZELIA (ANA LOJA), seller ANA, billed 200,00: two open boleto
//       instalments of 100,00; delivered 25/03;
//   203 ANA CLIENTE, seller BETO, not billed, 120,00, predicted 20/03;
//   204 BRUNO, seller ANA, billed, its one instalment paid; delivered 10/03;
//   205 ANA CLIENTE, not counted in statistics;
//   206 ZELIA, seller BETO, billed 90,00: one open cheque instalment;
//       no predicted date;
//   207 ANA CLIENTE, seller ANA, not billed, ordered in January.
void fixture()
{
    // A table name can't be a bound parameter, so it is put into the text. cadmoeda is left out
    // because initTestCase fills it once for the class.
    for (const char *t : {"pedidoitens", "pedido", "contasreceber", "cadfunc", "cadcliente"})
        Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // BETO and CAIO have no Apelido, ANA has one. CAIO is there to be missing from the order
    // control's seller list, as he receives no commission.
    Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, Apelido, recebecomissao) VALUES"
                            " (1, 'ANA SILVA', 'ANA', 'S'), (2, 'BETO SOUZA', NULL, 'S'), (3, 'CAIO', NULL, 'N')"));
    Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, fantasia) VALUES (10, 'ANA CLIENTE', 'LOJA ZETA'),"
                            " (11, 'BRUNO', NULL), (12, 'ZELIA', 'ANA LOJA')"));
    Db::exec(QStringLiteral(
        "INSERT INTO pedido (numped, codcli, codfunc, vlliquido, VlEntrada, dtpedido, dtfatura, dtprevisao, DtEntrega,"
        " tipopedido, Estatistica) VALUES"
        " (200, 10, 1, 300, 50, '2024-03-01', '2024-03-05', '2024-04-10', NULL, 'V', 'S'),"
        " (201, 11, 2, 400, NULL, '2024-03-02', '2024-03-06', '2024-04-05', NULL, 'V', 'S'),"
        " (202, 12, 1, 200, NULL, '2024-03-03', '2024-03-07', '2024-03-25', '2024-03-25', 'V', 'S'),"
        " (203, 10, 2, 120, NULL, '2024-03-04', NULL, '2024-03-20', NULL, 'V', 'S'),"
        " (204, 11, 1, 80, NULL, '2024-03-05', '2024-03-08', '2024-03-12', '2024-03-10', 'V', 'S'),"
        " (205, 10, 1, 999, NULL, '2024-03-06', NULL, NULL, NULL, 'V', 'N'),"
        " (206, 12, 2, 90, NULL, '2024-03-07', '2024-03-09', NULL, NULL, 'V', 'S'),"
        " (207, 10, 1, 60, NULL, '2024-01-10', NULL, NULL, NULL, 'V', 'S')"));
    // Orders 203, 205 and 207 get no instalments. The open ones of 201 are split between kinds 40
    // and 41, so that leaving cheques out changes its balance, while 206 has a cheque alone and
    // drops out of the list altogether.
    Db::exec(QStringLiteral(
        "INSERT INTO contasreceber (codrec, numped, codcli, parcela, vlliq, moeda, dtquitacao) VALUES"
        " (1, 200, 10, '0', 300, 40, NULL),"
        " (2, 201, 11, '1', 100, 40, '2024-03-10'), (3, 201, 11, '2', 150, 40, NULL), (4, 201, 11, '3', 150, 41, NULL),"
        " (5, 202, 12, '1', 100, 40, NULL), (6, 202, 12, '2', 100, 40, NULL),"
        " (7, 204, 11, '1', 80, 40, '2024-03-09'), (8, 206, 12, '1', 90, 41, NULL)"));
}

// The field as text, in the order the grid shows the rows, so that a comparison of lists checks
// the sorting too.
QStringList pedidos(const GradeLista *g, const QString &campo)
{
    QStringList l;
    for (const QSqlRecord &r : g->modelo()->registros())
        l << r.value(campo).toString();
    return l;
}

// Row of the order, or -1 when it is not listed. Several tests compare with -1 to show that an
// order is absent.
int linhaDo(const GradeLista *g, const QString &campo, qint64 numped)
{
    for (int i = 0; i < g->quantidade(); ++i)
        if (g->modelo()->registro(i).value(campo).toLongLong() == numped)
            return i;
    return -1;
}

// Clicks the radio button itself instead of setting the index, so the screen reacts as it would to
// a person.
void escolhe(GrupoOpcoes *g, int item)
{
    QTest::mouseClick(g->botao(item), Qt::LeftButton);
}

// The input boxes of a screen answered in order.
void responde(TfrmControleEntregaModelo &f, QStringList respostas, QStringList *titulos = nullptr)
{
    // The lambda keeps its own copy of the answers and uses them up, hence mutable. Once they run
    // out it returns a null string instead of failing. A titulos list passed in is held by pointer
    // and must outlive the form's questions.
    f.pede = [respostas, titulos](const QString &titulo, const QString &) mutable {
        if (titulos)
            *titulos << titulo;
        return respostas.isEmpty() ? QString() : respostas.takeFirst();
    };
}

} // namespace

// The two delivery follow-up screens driven as a person does.
class TstTelasEntrega : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    // User 5 is the one confirmaEntrega expects to see recorded with a delivery. Kinds 40 and 41
    // are the codes fixture() writes into the instalments.
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("GERENTE");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (40, 'BOLETO', 'DS'),"
                                " (41, 'CHEQUE', 'CH')"));
        // Must be set before a form is created, because the forms open on the period from the
        // first of the month to today.
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
    }

    // The fixed time is global to the process, so it is given back once the last test is done.
    void cleanupTestCase() { Clock::clearFixed(); }

    // Runs before each data row as well, so a delivery date or down payment written by one row is
    // gone when the next begins.
    void init()
    {
        fixture();
        dialogs = std::make_unique<RecordingDialogs>();
    }

    // Takes away the print lambda of the test that ended, whose captured QString no longer exists.
    void cleanup()
    {
        TextPrinter::setOutput({});
        dialogs.reset();
    }

    // Which orders the order control lists under each filter, driven from
    // its widgets.
    void controleFiltros_data()
    {
        QTest::addColumn<int>("estado");     // -1: as opened (Todos)
        QTest::addColumn<int>("data");       // -1: as opened (Dt. Pedido)
        QTest::addColumn<bool>("semCheque"); // "Não incluir CH e Cartão"
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("vendedor");   // index in the seller list, -1 none
        QTest::addColumn<QStringList>("esperados");
        // As opened, four of the eight are left out: 204 has its one instalment paid, 205 is not
        // in the statistics, 206 has nothing open but a cheque, and 207 was ordered in January.
        QTest::newRow("ao abrir") << -1 << -1 << true << "" << -1 << QStringList{"200", "201", "202", "203"};
        QTest::newRow("com cheques") << -1 << -1 << false << "" << -1
                                     << QStringList{"200", "201", "202", "203", "206"};
        // Filter 0 drops 202, delivered on 25/03, and filter 1 keeps it alone. 204 was delivered
        // too, but it stays out because nothing of it is open.
        QTest::newRow("pendentes") << 0 << -1 << true << "" << -1 << QStringList{"200", "201", "203"};
        QTest::newRow("entregues") << 1 << -1 << true << "" << -1 << QStringList{"202"};
        // By billing date 203 disappears, since it has none.
        QTest::newRow("faturamento") << -1 << 1 << true << "" << -1 << QStringList{"200", "201", "202"};
        // By predicted date 200 and 201 fall in April and 206 has no date, so allowing cheques
        // doesn't bring 206 back. 204 is predicted for 12/03 but is paid.
        QTest::newRow("previsão") << -1 << 3 << false << "" << -1 << QStringList{"202", "203"};
        // 202 belongs to ZELIA, whose trade name is ANA LOJA. It would be listed if this screen
        // searched the trade name, as the delivery-date screen does.
        QTest::newRow("nome, não fantasia") << -1 << -1 << true << "ANA" << -1 << QStringList{"200", "203"};
        QTest::newRow("vendedor ANA") << -1 << -1 << true << "" << 0 << QStringList{"200", "202"};
        QTest::newRow("vendedor BETO com cheques") << -1 << -1 << false << "" << 1
                                                   << QStringList{"201", "203", "206"};
    }
    void controleFiltros()
    {
        QFETCH(int, estado);
        QFETCH(int, data);
        QFETCH(bool, semCheque);
        QFETCH(QString, nome);
        QFETCH(int, vendedor);
        QFETCH(QStringList, esperados);
        TfrmRelControlePedido f;
        UiTest::show(&f);
        // The -1 entries of the table mean leaving a widget alone, so these checks pin the opening
        // state they rely on.
        QCOMPARE(f.D1->text(), QStringLiteral("01/03/2024"));
        QVERIFY(f.CheckBox2->isChecked());
        QVERIFY(!f.DBLookupComboBox1->isEnabled());
        // From here on the filters are changed without a click on search, so the list has to
        // follow the widgets by itself.
        if (estado >= 0)
            escolhe(f.RadioGroup1, estado);
        if (data >= 0)
            escolhe(f.RadioGroup2, data);
        if (!semCheque)
            QTest::mouseClick(f.CheckBox2, Qt::LeftButton);
        if (!nome.isEmpty())
            UiTest::type(f.edtPendetes, nome);
        if (vendedor >= 0) {
            QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
            QVERIFY(f.DBLookupComboBox1->isEnabled());
            QCOMPARE(f.DBLookupComboBox1->count(), 2);   // CAIO takes no commission
            UiTest::foca(f.DBLookupComboBox1);
            // Home puts the list on its first seller whatever was chosen before, so the number of
            // Down keys is the index wanted.
            QTest::keyClick(f.DBLookupComboBox1, Qt::Key_Home);
            for (int i = 0; i < vendedor; ++i)
                QTest::keyClick(f.DBLookupComboBox1, Qt::Key_Down);
        }
        QCOMPARE(pedidos(f.DBGrid1, QStringLiteral("NumPed")), esperados);
    }

    // Per branch: value, down payment and open balance of one order.
    void controleValores_data()
    {
        QTest::addColumn<bool>("semCheque");
        QTest::addColumn<qint64>("numped");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<int>("marca");
        // Awaiting a plan, the balance is the value less the down payment: 300,00 - 50,00 =
        // 250,00.
        QTest::newRow("aguardando plano") << true << qint64(200) << "300,00" << "50,00" << "250,00" << 0;
        // Of order 201 only the open boleto of 150,00 counts here, and the rest of the value goes
        // to the down payment column: 400,00 - 150,00 = 250,00. The mark is the number of that
        // instalment, 2.
        QTest::newRow("parcelas sem cheque") << true << qint64(201) << "400,00" << "250,00" << "150,00" << 2;
        // With cheques, instalments 2 and 3 are both open: balance 150,00 + 150,00 = 300,00, down
        // payment 400,00 - 300,00 = 100,00, mark 2 + 3 = 5.
        QTest::newRow("parcelas com cheque") << false << qint64(201) << "400,00" << "100,00" << "300,00" << 5;
        // Instalments 1 and 2 are open, which gives the mark 1 + 2 = 3. They cover the whole
        // 200,00, so the down payment is a written 0,00, unlike the empty text of the order not
        // billed.
        QTest::newRow("parcelas em aberto") << true << qint64(202) << "200,00" << "0,00" << "200,00" << 3;
        QTest::newRow("não faturado") << true << qint64(203) << "120,00" << "" << "120,00" << 1000;
    }
    void controleValores()
    {
        QFETCH(bool, semCheque);
        QFETCH(qint64, numped);
        QFETCH(QString, valor);
        QFETCH(QString, entrada);
        QFETCH(QString, saldo);
        QFETCH(int, marca);
        TfrmRelControlePedido f;
        UiTest::show(&f);
        if (!semCheque)
            QTest::mouseClick(f.CheckBox2, Qt::LeftButton);
        const int i = linhaDo(f.DBGrid1, QStringLiteral("NumPed"), numped);
        QVERIFY(i >= 0);
        ModeloLista *m = f.DBGrid1->modelo();
        // The columns are read by position, 4 to 6, as formatted text. Moving a column of the grid
        // breaks these lines, while the mark below is read by field name.
        QCOMPARE(m->texto(i, 5), valor);
        QCOMPARE(m->texto(i, 4), entrada);
        QCOMPARE(m->texto(i, 6), saldo);
        QCOMPARE(m->registro(i).value(QStringLiteral("parcela")).toInt(), marca);
    }

    // Once its last open instalment is paid, an order leaves the list.
    void controleParcelasPagas()
    {
        TfrmRelControlePedido f;
        UiTest::show(&f);
        // Makes sure the order was listed at first, or the -1 at the end would prove nothing.
        QVERIFY(linhaDo(f.DBGrid1, QStringLiteral("NumPed"), 202) >= 0);
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = '2024-03-30' WHERE numped = 202"));
        // The payment was written behind the screen, so it takes a new search to notice it.
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QCOMPARE(linhaDo(f.DBGrid1, QStringLiteral("NumPed"), 202), -1);
    }

    void controleCores_data()
    {
        QTest::addColumn<qint64>("numped");
        QTest::addColumn<QColor>("cor");
        // An empty QColor in this table means that the row keeps the normal text colour, as
        // delivered order 202 does.
        QTest::newRow("entrada dada") << qint64(200) << QColor(Qt::darkGreen);
        QTest::newRow("entregue") << qint64(202) << QColor();
        QTest::newRow("não faturado") << qint64(203) << QColor(Qt::blue);
        QTest::newRow("passou pelo caixa") << qint64(206) << QColor(Qt::red);
    }
    void controleCores()
    {
        QFETCH(qint64, numped);
        QFETCH(QColor, cor);
        TfrmRelControlePedido f;
        UiTest::show(&f);
        // Order 206 has just a cheque open and is listed only with this box unticked. The other
        // orders are there either way.
        QTest::mouseClick(f.CheckBox2, Qt::LeftButton);
        const int i = linhaDo(f.DBGrid1, QStringLiteral("NumPed"), numped);
        QVERIFY(i >= 0);
        const QVariant v = f.DBGrid1->model()->data(f.DBGrid1->model()->index(i, 0), Qt::ForegroundRole);
        // A row without a colour of its own returns an invalid QVariant, which is turned into an
        // empty QColor so that both cases compare in one line.
        QCOMPARE(v.isValid() ? v.value<QBrush>().color() : QColor(), cor);
    }

    // The footer and the print's summary count and sum the very orders
    // listed, whichever name the text was matched against.
    void dtEntregaListaETotais_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("esperados");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("total");
        // This screen doesn't look at the instalments, so the paid 204 and the cheque-only 206 are
        // in: 300 + 400 + 200 + 120 + 80 + 90 = 1.190,00. 205 and 207 are still left out.
        QTest::newRow("todos") << "" << QStringList{"200", "201", "202", "203", "204", "206"} << "06" << "1.190,00";
        // ANA LOJA is ZELIA's trade name; ANA CLIENTE trades as LOJA ZETA.
        QTest::newRow("fantasia") << "ANA" << QStringList{"202", "206"} << "02" << "290,00";
        // BRUNO has no trade name, so the customer's name is matched instead: 400,00 + 80,00 =
        // 480,00.
        QTest::newRow("sem fantasia") << "BRU" << QStringList{"201", "204"} << "02" << "480,00";
        // With no row the count keeps its two digits and the total is still written, both on the
        // screen and on paper.
        QTest::newRow("ninguém") << "XYZ" << QStringList{} << "00" << "0,00";
    }
    void dtEntregaListaETotais()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, esperados);
        QFETCH(QString, qtde);
        QFETCH(QString, total);
        TfrmRelDtEntrega f;
        UiTest::show(&f);
        if (!nome.isEmpty())
            UiTest::type(f.Edit1, nome);
        QStringList lista = pedidos(f.DBGrid1, QStringLiteral("numped"));
        // The table lists the orders by number while the grid sorts by predicted date, so a sorted
        // copy is compared. The numbers have three digits each, so sorting them as text is the
        // same as sorting by number.
        QStringList ordenada = lista;
        std::sort(ordenada.begin(), ordenada.end());
        QCOMPARE(ordenada, esperados);
        QCOMPARE(f.lblQtde->text(), qtde);
        QCOMPARE(f.lblValor->text(), total);

        QString texto;
        TextPrinter::setOutput([&](const TextPrinter &doc) { texto = doc.plainText(); });
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        // The blanks before the figure and the line break after it make the match cover the whole
        // number: 290,00 would not be found inside 1.290,00. The total is escaped because its dot
        // would otherwise match any character.
        QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("Quantidade:\\s+%1\\n").arg(qtde))), qPrintable(texto));
        QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("Total\\.\\.\\.\\.\\.:\\s+%1\\n")
                                                       .arg(QRegularExpression::escape(total)))),
                 qPrintable(texto));
    }

    void dtEntregaOrdemEEstilo()
    {
        TfrmRelDtEntrega f;
        UiTest::show(&f);
        // Latest predicted delivery first; no predicted date last.
        QCOMPARE(pedidos(f.DBGrid1, QStringLiteral("numped")).mid(0, 5),
                 (QStringList{"200", "201", "202", "203", "204"}));
        // Looks the row up again by order number for each colour, so these checks don't depend on
        // the sorting tested above.
        const auto cor = [&](qint64 numped) {
            const int i = linhaDo(f.DBGrid1, QStringLiteral("numped"), numped);
            const QVariant v = f.DBGrid1->model()->data(f.DBGrid1->model()->index(i, 0), Qt::ForegroundRole);
            return v.isValid() ? v.value<QBrush>().color() : QColor();
        };
        QCOMPARE(cor(203), QColor(Qt::red));   // predicted 20/03, undelivered
        QCOMPARE(cor(206), QColor(Qt::red));   // no predicted date, undelivered
        QCOMPARE(cor(200), QColor());          // predicted in April
        QCOMPARE(cor(204), QColor());          // delivered
        // 204 and 200 both have no colour, for different reasons. The style's entregue flag tells
        // the delivered one apart from the one that is not yet due.
        QVERIFY(EstiloDataEntrega(f.DBGrid1->modelo()->registro(linhaDo(f.DBGrid1, QStringLiteral("numped"), 204)),
                                  Clock::today())
                    .entregue);
    }

    // "Informar Dt. Entrega": asked, typed, recorded with the user.
    void confirmaEntrega_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QDate>("gravada");
        // The answer to the question decides: with no, the date queued is never stored, and the
        // question stays as the last dialog.
        QTest::newRow("não") << false << "25/03/2024" << "Deseja confirmar esta entrega?" << QDate();
        QTest::newRow("vazia") << true << "" << "Data de entrega não informada." << QDate();
        // The text has the form of a date but February has no 31st, so it is refused and quoted in
        // the message.
        QTest::newRow("inválida") << true << "31/02/2024" << "'31/02/2024' não é uma data válida." << QDate();
        // The question is again the last dialog, because a delivery that is recorded brings up no
        // further message.
        QTest::newRow("válida") << true << "28/03/2024" << "Deseja confirmar esta entrega?" << QDate(2024, 3, 28);
    }
    void confirmaEntrega()
    {
        QFETCH(bool, sim);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QDate, gravada);
        TfrmRelControlePedido f;
        UiTest::show(&f);
        // Order 201 has neither a delivery date nor a closing user in the fixture, so whatever is
        // found there afterwards came from this action.
        f.DBGrid1->selectRow(linhaDo(f.DBGrid1, QStringLiteral("NumPed"), 201));
        responde(f, {digitado});
        dialogs->answers = {sim};
        f.findChild<QAction *>(QStringLiteral("InformarDtEntrega1"))->trigger();
        QCOMPARE(dialogs->last(), mensagem);
        const auto r = Db::first(QStringLiteral("SELECT dtentrega, codfuncfechaos FROM pedido WHERE numped = 201"));
        // A NULL column reads as an invalid QDate, equal to the empty QDate() of the refused rows.
        QCOMPARE(r->value(0).toDate(), gravada);
        if (gravada.isValid()) {
            QCOMPARE(r->value(1).toInt(), 5);
            // The grid shows the new date and still has order 201 selected, so the list was
            // refreshed without losing the person's place.
            QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("NumPed")).toLongLong(), qint64(201));
            QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("entrega")).toDate(), gravada);
        } else {
            QVERIFY(r->value(1).isNull());
        }
    }

    // "Informar Valor de Entrada" on the delivery-date screen.
    void valorEntrada_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QVariant>("gravado");
        QTest::addColumn<QString>("mensagem");
        // Order 200 starts with 50,00. Blank text leaves it there without a message, as if the box
        // had been cancelled.
        QTest::newRow("vazio") << "  " << QVariant(50.0) << "";
        // A bare 0 changes nothing, while 0,00 in the next row does write zero. The two are told
        // apart by their text, since as numbers they are equal.
        QTest::newRow("zero") << "0" << QVariant(50.0) << "";
        QTest::newRow("zero com centavos") << "0,00" << QVariant(0.0) << "";
        QTest::newRow("valor") << "1.234,56" << QVariant(1234.56) << "";
        // The keypad's decimal key is a decimal mark; a text that is no
        // amount, or one with more decimals than centavos, is refused by the
        // kit's reader naming the field, and nothing is written.
        QTest::newRow("ponto do teclado") << "2.5" << QVariant(2.5) << "";
        QTest::newRow("não é número")
            << "12a" << QVariant(50.0)
            << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,00 a 9.999.999.999.999,99, com até 2"
               " casas decimais (ex.: 1.234,56). Nada foi gravado.";
        QTest::newRow("três casas")
            << "10,005" << QVariant(50.0)
            << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,00 a 9.999.999.999.999,99, com até 2"
               " casas decimais (ex.: 1.234,56). Nada foi gravado.";
    }
    void valorEntrada()
    {
        QFETCH(QString, digitado);
        QFETCH(QVariant, gravado);
        QFETCH(QString, mensagem);
        TfrmRelDtEntrega f;
        UiTest::show(&f);
        f.DBGrid1->selectRow(linhaDo(f.DBGrid1, QStringLiteral("numped"), 200));
        responde(f, {digitado});
        f.findChild<QAction *>(QStringLiteral("InformarValordeEntrada1"))->trigger();
        // An empty expected message means that no dialog came up at all.
        QCOMPARE(dialogs->last(), mensagem);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT VlEntrada FROM pedido WHERE numped = 200")).toDouble(),
                 gravado.toDouble());
        // Read from the grid and not from the table, to show that the row on screen follows what
        // was stored, or stays at 50,00 after a refusal.
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("vlentrada")).toDouble(), gravado.toDouble());
    }

    // The current row moves only for an order in the list. Order 207 exists, so there is no
    // not-found message, but it is from January and the selection stays on 200.
    void localizaControle_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<qint64>("atual");
        QTest::newRow("vazio") << "" << "Informe um numero de pedido válido" << qint64(200);
        QTest::newRow("inexistente") << "999" << "Não foi localizado este pedido." << qint64(200);
        QTest::newRow("fora do filtro") << "207" << "" << qint64(200);
        QTest::newRow("listado") << "202" << "" << qint64(202);
    }
    void localizaControle()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(qint64, atual);
        TfrmRelControlePedido f;
        UiTest::show(&f);
        // The first row is order 200, the starting point that the table expects to find unchanged
        // when the search doesn't move.
        f.DBGrid1->selectRow(0);
        responde(f, {digitado});
        f.findChild<QAction *>(QStringLiteral("LocalizarpeloNumerodoPedido1"))->trigger();
        QCOMPARE(dialogs->last(), mensagem);
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("NumPed")).toLongLong(), atual);
    }

    // On the delivery-date screen the period moves around the order found.
    void localizaDtEntrega()
    {
        TfrmRelDtEntrega f;
        UiTest::show(&f);
        // Moves away from the first date filter on purpose, so that finding it at index 0
        // afterwards shows that the action set it back.
        escolhe(f.RadioGroup2, 3);
        QCOMPARE(linhaDo(f.DBGrid1, QStringLiteral("numped"), 207), -1);
        responde(f, {QStringLiteral("207")});
        f.findChild<QAction *>(QStringLiteral("LocalizaPedido1"))->trigger();
        // Order 207 is dated 10/01/2024: 30 days before is 11/12/2023 and 30 days after is
        // 09/02/2024.
        QCOMPARE(f.D1->text(), QStringLiteral("11/12/2023"));
        QCOMPARE(f.D2->text(), QStringLiteral("09/02/2024"));
        QCOMPARE(f.RadioGroup2->itemIndex(), 0);
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("numped")).toLongLong(), qint64(207));
    }

    // The order-control print: heading with the seller, one line per row,
    // the summary summing the balances printed.
    void imprimeControle()
    {
        TfrmRelControlePedido f;
        UiTest::show(&f);
        // Ticking the box alone applies the first seller of the list, with no choice made in it.
        // BETO's order 201 is the only one of BRUNO's that could be listed, so his name must be
        // missing from the print.
        QTest::mouseClick(f.CheckBox1, Qt::LeftButton);   // ANA first
        QString texto;
        TextPrinter::setOutput([&](const TextPrinter &doc) { texto = doc.plainText(); });
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QVERIFY2(texto.contains(QStringLiteral("Relatorio de Entrega Diaria")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Vendedor(a): ANA")));
        QVERIFY(texto.contains(QStringLiteral("Dt. Pedido: 01/03/2024 a 31/03/2024")));
        QVERIFY(texto.contains(QStringLiteral("Filtro: Todos")));
        QVERIFY(texto.contains(QStringLiteral("ANA CLIENTE")));
        QVERIFY(!texto.contains(QStringLiteral("BRUNO")));
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Quantidade:\\s+02\\n"))));
        // Balances and not values: 250,00 of order 200, its down payment taken off, and 200,00 of
        // order 202. The values would add up to 500,00.
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Total\\.\\.\\.\\.\\.:\\s+450,00\\n"))));
    }

    // A bad date with a date filter chosen keeps the rows shown.
    void periodoInvalido()
    {
        TfrmRelDtEntrega f;
        UiTest::show(&f);
        // The count before the date is emptied. The refused search must leave the grid with that
        // many rows instead of clearing it.
        const int antes = f.DBGrid1->quantidade();
        f.D1->clear();
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QVERIFY(dialogs->last().contains(QStringLiteral("não é uma data válida")));
        QCOMPARE(f.DBGrid1->quantidade(), antes);
    }
};

// Creates the QApplication the forms need and runs the slots above. The moc include has to follow
// the class, whose Q_OBJECT lives in this .cpp.
QTEST_MAIN(TstTelasEntrega)
#include "tst_telasentrega.moc"
