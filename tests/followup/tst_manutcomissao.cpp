/*
 * Drives the commission maintenance of whole orders and its details window: filtering, confirming,
 * returning to pending and changing percentages. Before each test and data row fixture() runs,
 * giving confirmed orders 100 and 101 and pending order 102. A typical test picks the filter that
 * lists the order, moves to it with VaiParaPedido, queues the typed answers with responde and
 * triggers the action by name. It then compares the dialogs, the grid and the database row, so a
 * change must both be stored and show on screen.
 */
#include "followup/tfrmmanutcomissao.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/followup/fixturecomissoes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Stands for a prompt the user cancels, which differs from confirming an empty text. No data row
// may use this string as something really typed.
const QString kCancela = QStringLiteral("<cancela>");

// Replaces the form's prompt with a queue of answers. The lambda keeps its own copy of the list
// and removes one answer per call, hence mutable. Once the list is empty further prompts count as
// cancelled, so an unexpected question does not leave the test waiting.
void responde(TfrmManutComissao &f, QStringList respostas)
{
    f.pede = [respostas](const QString &, const QString &) mutable -> std::optional<QString> {
        const QString r = respostas.isEmpty() ? kCancela : respostas.takeFirst();
        return r == kCancela ? std::nullopt : std::optional<QString>(r);
    };
}

// Lists the order numbers in grid order, so comparisons with it check the sorting as well as the
// selection.
QStringList pedidos(const GradeLista *g)
{
    QStringList l;
    for (const QSqlRecord &r : g->modelo()->registros())
        l << r.value(QStringLiteral("numped")).toString();
    return l;
}

// Finds the action by its object name and fires it without opening a menu. The name must exist
// below the given window, because the result is used unchecked.
void aciona(QWidget *tela, const char *acao)
{
    tela->findChild<QAction *>(QLatin1String(acao))->trigger();
}

} // namespace

// The confirmed-order commission maintenance and its lines driven from
// their widgets.
class TstManutComissao : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_manutcomissao"));
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        // confirma() expects this user number in UsurConf after a confirmation.
        Session::CodUsuario = QStringLiteral("5");
        Db::exec(QStringLiteral("DELETE FROM cadprod"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, referencia, und) VALUES (1, 'CADEIRA', 'C-1', 'UN')"));
    }
    void cleanupTestCase() { Clock::clearFixed(); }
    void init()
    {
        fixture();
        dialogs = std::make_unique<RecordingDialogs>();
    }
    void cleanup() { dialogs.reset(); }

    void filtros_data()
    {
        QTest::addColumn<int>("filtro");    // 0 Confirmados, 1 Pendentes
        QTest::addColumn<int>("pesquisa");  // 0 Cliente, 1 Nome Fantasia, 2 Pedido
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("vendedor");  // index in the seller list, -1 none
        QTest::addColumn<QStringList>("esperados");
        QTest::addColumn<QString>("total");
        QTest::newRow("ao abrir") << 1 << 1 << "" << -1 << QStringList{"102"} << "50,00";
        QTest::newRow("confirmados") << 0 << 1 << "" << -1 << QStringList{"100", "101"} << "300,00";
        QTest::newRow("cliente") << 0 << 0 << "CLIENTE B" << -1 << QStringList{"101"} << "100,00";
        QTest::newRow("fantasia") << 0 << 1 << "LOJA A" << -1 << QStringList{"100"} << "200,00";
        QTest::newRow("pedido") << 0 << 2 << "101" << -1 << QStringList{"101"} << "100,00";
        // Order 100 stays out although one of its lines belongs to BETO: the seller filter looks
        // at the order's own seller, not at those of its lines.
        QTest::newRow("vendedor BETO") << 0 << 1 << "" << 1 << QStringList{"101"} << "100,00";
    }
    void filtros()
    {
        QFETCH(int, filtro);
        QFETCH(int, pesquisa);
        QFETCH(QString, texto);
        QFETCH(int, vendedor);
        QFETCH(QStringList, esperados);
        QFETCH(QString, total);
        TfrmManutComissao f;
        UiTest::show(&f);
        QCOMPARE(f.D1->text(), QStringLiteral("01/03/2024"));
        // The form opens on Pendentes and Nome Fantasia, so a button is clicked only when the row
        // wants another choice.
        if (filtro != f.RadioGroup2->itemIndex())
            QTest::mouseClick(f.RadioGroup2->botao(filtro), Qt::LeftButton);
        if (pesquisa != f.RadioGroup1->itemIndex())
            QTest::mouseClick(f.RadioGroup1->botao(pesquisa), Qt::LeftButton);
        if (!texto.isEmpty())
            UiTest::type(f.edtCliente, texto);
        if (vendedor >= 0) {
            QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
            UiTest::foca(f.DBLookupComboBox1);
            // One Down is sent per index, which counts on the list standing on its first seller
            // once the box is ticked. Index 1 then takes a single Down to reach BETO.
            for (int i = 0; i < vendedor; ++i)
                QTest::keyClick(f.DBLookupComboBox1, Qt::Key_Down);
        }
        QCOMPARE(pedidos(f.DBGrid1), esperados);
        // The counter is padded to two digits, so one order shows as "01".
        QCOMPARE(f.lblQtde->text(), QStringLiteral("%1").arg(esperados.size(), 2, 10, QLatin1Char('0')));
        QCOMPARE(f.lblTotal->text(), total);
    }

    // "Pedido Confirmado" on a pending (and on a confirmed) order.
    void confirma_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<qint64>("numped");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QDate>("dtcaixa");
        QTest::newRow("cancelado") << 1 << qint64(102) << kCancela << "" << "P" << QDate();
        // "1/3/2024" is a real day but has 8 characters instead of 10, and gets the general
        // message. The next row has the full length but names a day that does not exist, and its
        // message quotes the text.
        QTest::newRow("curta") << 1 << qint64(102) << "1/3/2024" << "Data informada inválida" << "P" << QDate();
        QTest::newRow("inexistente") << 1 << qint64(102) << "31/02/2024" << "'31/02/2024' não é uma data válida."
                                     << "P" << QDate();
        // The blanks around the date must be dropped before it is checked, or this entry would
        // fail on its length.
        QTest::newRow("confirmada") << 1 << qint64(102) << " 28/03/2024 " << "" << "C" << QDate(2024, 3, 28);
        // An order already confirmed keeps its empty dtcaixa even though a valid date is waiting
        // as the answer.
        QTest::newRow("já confirmado") << 0 << qint64(100) << "28/03/2024" << "" << "C" << QDate();
    }
    void confirma()
    {
        QFETCH(int, filtro);
        QFETCH(qint64, numped);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QString, situacao);
        QFETCH(QDate, dtcaixa);
        TfrmManutComissao f;
        UiTest::show(&f);
        if (filtro == 0)
            QTest::mouseClick(f.RadioGroup2->botao(0), Qt::LeftButton);
        // The order has to be in the current list to be found, so the filter is switched
        // beforehand. The answer is queued before the action because the action asks for the date
        // while it runs.
        QVERIFY(f.VaiParaPedido(numped));
        responde(f, {digitado});
        aciona(&f, "PedidoConfirmado1");
        QCOMPARE(dialogs->last(), mensagem);
        const auto r = Db::first(QStringLiteral("SELECT situacao, dtcaixa, UsurConf FROM pedido WHERE numped = ?"), {numped});
        QCOMPARE(r->value(0).toString(), situacao);
        QCOMPARE(r->value(1).toDate(), dtcaixa);
        // An invalid expected date means nothing was confirmed, so the user and the shorter list
        // are checked just for the row that succeeds.
        if (dtcaixa.isValid()) {
            QCOMPARE(r->value(2).toInt(), 5);
            QVERIFY(!pedidos(f.DBGrid1).contains(QString::number(numped)));   // left the pending list
        }
    }

    void pendente_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<qint64>("numped");
        QTest::addColumn<QString>("situacao");
        QTest::newRow("confirmado volta") << 0 << qint64(100) << "P";
        QTest::newRow("pendente fica") << 1 << qint64(102) << "P";
    }
    void pendente()
    {
        QFETCH(int, filtro);
        QFETCH(qint64, numped);
        QFETCH(QString, situacao);
        // Order 100 comes from the fixture without a cash date. Filling both fields first makes
        // the null checks below prove that the action cleared them.
        Db::exec(QStringLiteral("UPDATE pedido SET UsurConf = 5, dtcaixa = '2024-03-05' WHERE numped = 100"));
        TfrmManutComissao f;
        UiTest::show(&f);
        if (filtro == 0)
            QTest::mouseClick(f.RadioGroup2->botao(0), Qt::LeftButton);
        QVERIFY(f.VaiParaPedido(numped));
        aciona(&f, "PedidoPendente1");
        const auto r = Db::first(QStringLiteral("SELECT situacao, dtcaixa, UsurConf FROM pedido WHERE numped = ?"), {numped});
        QCOMPARE(r->value(0).toString(), situacao);
        QVERIFY(r->value(1).isNull());
        QVERIFY(r->value(2).isNull());
    }

    // The whole order's percentage: its lines stay as they are.
    void alteraPedido_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("avisa");
        QTest::addColumn<QString>("comissao");
        QTest::newRow("cancelado") << kCancela << false << "2,50";
        QTest::newRow("vazio") << "  " << true << "2,50";
        QTest::newRow("não é número") << "dez" << true << "2,50";
        QTest::newRow("acima de 100") << "150" << true << "2,50";
        // Order 102 totals 50,00, so 10 % gives 5,00 and 7,5 % gives 3,75. Cancelled and rejected
        // entries keep the original 2,50.
        QTest::newRow("dez por cento") << "10" << false << "5,00";
        QTest::newRow("decimal") << "7,5" << false << "3,75";
    }
    void alteraPedido()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, avisa);
        QFETCH(QString, comissao);
        TfrmManutComissao f;
        UiTest::show(&f);
        QVERIFY(f.VaiParaPedido(102));
        responde(f, {digitado});
        aciona(&f, "AlterarComissao1");
        QCOMPARE(dialogs->count(Dialogs::Kind::Warning), avisa ? 1 : 0);
        // The cancel marker is not blank, so just the row of spaces reaches this check of the
        // exact wording.
        if (digitado.trimmed().isEmpty())
            QCOMPARE(dialogs->last(), QStringLiteral("Valor informado inválido"));
        // The change must leave the cursor on the same order, since the next check reads the
        // commission, column 4, from the current row.
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("numped")).toLongLong(), qint64(102));
        QCOMPARE(f.DBGrid1->modelo()->texto(f.DBGrid1->linhaAtual(), 4), comissao);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE coditem = 1021")).toDouble(), 2.5);
    }

    // A line's percentage rewrites the order from all its lines, dropping
    // an earlier whole-order change; back on the maintenance the order shows it.
    void detalhes()
    {
        // 40,00 is 20 % of the order's 200,00, set on the order alone. Its lines stay at 5 %,
        // which is what the details window must show.
        Db::exec(QStringLiteral("UPDATE pedido SET PercComiss = 20, vlcomissao = 40 WHERE numped = 100"));
        TfrmManutComissao f;
        UiTest::show(&f);
        QTest::mouseClick(f.RadioGroup2->botao(0), Qt::LeftButton);
        QVERIFY(f.VaiParaPedido(100));
        // The answer is queued on the maintenance form, yet the question comes from the details
        // window; no prompt is set on that window, so it has to use the form's.
        responde(f, {QStringLiteral("10")});
        bool visto = false;
        QString titulo, valor, percentual;
        int linhas = -1;
        // Registered before the action that opens the window. The handler also closes it through
        // btnSair, which lets the trigger below return, and visto proves that the handler ran.
        UiTest::quandoAberta<TfrmDetalhesComissao>(
            [&](TfrmDetalhesComissao *d) {
                titulo = d->windowTitle();
                valor = d->lblValor->text();
                linhas = d->DBGrid1->quantidade();
                percentual = d->DBGrid1->modelo()->texto(0, 7);
                d->DBGrid1->selectRow(0);   // line 1001, 120,00 at 5 %
                aciona(d, "AlterarComissao1");
                QCOMPARE(d->DBGrid1->modelo()->texto(d->DBGrid1->linhaAtual(), 8), QStringLiteral("12,00"));
                QTest::mouseClick(d->btnSair, Qt::LeftButton);
            },
            &visto);
        aciona(&f, "ExibirItens1");
        QVERIFY(visto);
        QCOMPARE(titulo, QStringLiteral("Detalhes do Pedido: 100 - CLIENTE A"));
        QCOMPARE(valor, QStringLiteral("200,00"));
        QCOMPARE(linhas, 2);
        QCOMPARE(percentual, QStringLiteral("5,00"));
        const auto r = Db::first(QStringLiteral("SELECT vlcomissao, PercComiss FROM pedido WHERE numped = 100"));
        QCOMPARE(r->value(0).toDouble(), 16.0);
        QCOMPARE(r->value(1).toDouble(), 8.0);
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("numped")).toLongLong(), qint64(100));
        QCOMPARE(f.DBGrid1->modelo()->texto(f.DBGrid1->linhaAtual(), 4), QStringLiteral("16,00"));
    }
};

QTEST_MAIN(TstManutComissao)
#include "tst_manutcomissao.moc"
