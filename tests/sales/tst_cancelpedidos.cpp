#include "platform/clock.h"
#include "platform/db.h"
#include "sales/pedidovenda.h"
#include "sales/telasvendas.h"
#include "sales/tfrmcancelpedidos.h"
#include "shell/screenregistry.h"
#include "tests/sales/gradepedidos.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QMenu>
#include <QtTest>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_cancelpedidos");

QStringList pedidosListados(TfrmCancelPedidos &f)
{
    return PedidosListados(f.DBGrid1);
}

void escolheLinha(TfrmCancelPedidos &f, qint64 numped)
{
    const int linha = LinhaDoPedido(f.DBGrid1, numped);
    if (linha < 0)
        QFAIL("order not listed");
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linha, 0));
}

} // namespace

class TstCancelPedidos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    int produto = 0;
    qint64 aberto = 0, faturado = 0, planejado = 0, comNota = 0, outroCliente = 0;

    qint64 venda(int codcli, double qt)
    {
        PedidoVenda pv;
        const qint64 n = pv.Cria(QDate(2026, 6, 1), 100, 0);
        CabecalhoPedido c;
        c.codcli = codcli;
        ItemPedido i;
        i.codprod = produto;
        i.qt = qt;
        i.punit = 10;
        i.vlliq = 10 * qt;
        pv.InsereItem(n, c, i, true);
        pv.Grava(n, c);
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2026, 6, 2), QTime(10, 0)));
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S'"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ANA JOIAS'), (2, 'BETO_OURO'),"
                                " (3, 'ANA% FALSA')"));
        produto = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, qtestoque) VALUES"
                                          " ('AN0001', 'ANEL', 100)"))
                      .lastInsertId()
                      .toInt();
        aberto = venda(1, 1);
        faturado = venda(1, 2);     // billed, its plan already made: not cancellable here
        planejado = venda(1, 3);    // billed, waiting for its plan
        comNota = venda(1, 4);      // waiting for its plan, with an invoice
        outroCliente = venda(2, 5);
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = '2026-06-01' WHERE numped IN (?, ?, ?)"),
                 {faturado, planejado, comNota});
        Db::exec(QStringLiteral("UPDATE pedido SET emissaonf = '2026-06-01', tipopedido = 'E' WHERE numped = ?"), {comNota});
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, acertado, dtfaturamento) VALUES"
                                " (?, 1, '0', 20, 'S', '2026-06-01'), (?, 1, '0', 30, 'N', '2026-06-01'),"
                                " (?, 1, '0', 40, 'N', '2026-06-01')"),
                 {faturado, planejado, comNota});
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        RegistraTelasVendas();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCancelPedidos")));
    }

    // The list: unbilled orders and billed ones still waiting for a plan,
    // by the start of the customer's name, '%' and '_' typed as themselves.
    void list()
    {
        TfrmCancelPedidos f;
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cancelamento de Pedidos"));
        const QStringList todos{QString::number(aberto), QString::number(planejado), QString::number(comNota),
                                QString::number(outroCliente)};
        QStringList lidos = pedidosListados(f);
        QCOMPARE(QSet<QString>(lidos.begin(), lidos.end()), QSet<QString>(todos.begin(), todos.end()));
        QTest::keyClicks(f.Edit1, QStringLiteral("ana"));
        QCOMPARE(f.Edit1->text(), QStringLiteral("ANA"));
        QCOMPARE(pedidosListados(f).size(), 3);
        f.Edit1->clear();
        QTest::keyClicks(f.Edit1, QStringLiteral("BETO_"));
        QCOMPARE(pedidosListados(f), QStringList{QString::number(outroCliente)});
        f.Edit1->clear();
        QTest::keyClicks(f.Edit1, QStringLiteral("ANA%"));
        QCOMPARE(pedidosListados(f).size(), 0);
        f.Edit1->clear();
        // An external sale stands out in yellow.
        const auto &regs = f.DBGrid1->modelo()->registros();
        for (int i = 0; i < regs.size(); ++i) {
            const QVariant fundo = f.DBGrid1->model()->data(f.DBGrid1->model()->index(i, 0), Qt::BackgroundRole);
            QCOMPARE(fundo.value<QColor>() == QColor(Qt::yellow),
                     regs.at(i).value(QStringLiteral("numped")).toLongLong() == comNota);
        }
    }

    // "Excluir Pedido": the questions, then the stock back and the rows gone.
    void cancelOrders()
    {
        TfrmCancelPedidos f;
        UiTest::show(&f);
        const double antes = Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto}).toDouble();

        escolheLinha(f, aberto);
        dialogs->answers = {false};
        f.ExcluirPedido1->trigger();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {aberto}).toInt(), 1);

        dialogs->answers = {true};
        f.ExcluirPedido1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Tem certeza de que deseja excluir esse pedido?"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {aberto}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto}).toDouble(), antes + 1);
        QVERIFY(!pedidosListados(f).contains(QString::number(aberto)));

        // With an invoice: a second question; No keeps everything.
        escolheLinha(f, comNota);
        dialogs->answers = {true, false};
        f.ExcluirPedido1->trigger();
        QCOMPARE(dialogs->last(),
                 QStringLiteral("Para este pedido já fôra emitida Nota Fiscal. Deseja assim mesmo excluí-lo?"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Estatistica FROM pedido WHERE numped = ?"), {comNota}).toString(),
                 QStringLiteral("S"));
        dialogs->answers = {true, true};
        f.ExcluirPedido1->trigger();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Estatistica FROM pedido WHERE numped = ?"), {comNota}).toString(),
                 QStringLiteral("N"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto}).toDouble(), antes + 5);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {comNota}).toInt(), 0);
        QVERIFY(!pedidosListados(f).contains(QString::number(comNota)));
    }
};

QTEST_MAIN(TstCancelPedidos)
#include "tst_cancelpedidos.moc"
