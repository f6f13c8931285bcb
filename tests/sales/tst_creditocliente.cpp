/*
 * Checks the credit decision for a customer's order against rows written to a real test schema.
 * Each data row gives a credit limit, receivable titles, releases and the value of one order line,
 * and verifica stores these before it calls VerificaCreditoCliente and compares acceptance, save
 * state and message. The payment kinds and customers are inserted once for the run, while titles
 * and releases are emptied before every data row. The customer without a row is tested apart,
 * through LeSituacao and Avalia.
 */
#include "sales/creditocliente.h"

#include "platform/db.h"
#include "tests/common/testdb.h"

#include <QTest>

using namespace CreditoCliente;

namespace {

const QString kSchema = QStringLiteral("tst_creditocliente");
constexpr int kCliente = 10;
constexpr int kOutroCliente = 20;
constexpr qint64 kPedido = 500;
constexpr qint64 kOutroPedido = 501;

// Payment kinds: 1 is cash (seed), 2 cheque, 3 duplicata.
constexpr int kDinheiro = 1;
constexpr int kCheque = 2;
constexpr int kDuplicata = 3;

// A receivable title: due `diasAtras` days before the server's today;
// `moeda` 0 leaves the kind empty (null), as on an order's pending row.
struct Titulo
{
    // Negative values put the due date in the future: -10 is due ten days from now.
    int diasAtras = 0;
    int moeda = kCheque;
    double valor = 0;
    bool pago = false;
    int codcli = kCliente;
    QString parcela = QStringLiteral("1");
};

struct Liberacao
{
    int codcli;
    qint64 pedido;
};

} // namespace

// Qt Test carries columns as QVariant, so these types need registering, at global scope and before
// addColumn uses them.
Q_DECLARE_METATYPE(QList<Titulo>)
Q_DECLARE_METATYPE(QList<Liberacao>)
Q_DECLARE_METATYPE(CreditoCliente::Salvar)

class TstCreditoCliente : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Db::exec(QStringLiteral("insert into cadmoeda (codmoeda, moeda, tipo) values (?, 'CHEQUE', 'CH'),"
                                " (?, 'DUPLICATA', 'DS')"),
                 {kCheque, kDuplicata});
        Db::exec(QStringLiteral("insert into cadcliente (codcli, cliente, limcred) values (?, 'JOSE', 0), (?, 'MARIA', 0)"),
                 {kCliente, kOutroCliente});
    }

    // Qt Test runs this before each data row as well, so titles and releases can't leak between
    // cases. The limit in cadcliente isn't reset here; verifica overwrites it.
    void init()
    {
        Db::exec(QStringLiteral("delete from contasreceber"));
        Db::exec(QStringLiteral("delete from liberacoes"));
    }

    void verifica_data();
    void verifica();
    void semCliente();
};

void TstCreditoCliente::verifica_data()
{
    QTest::addColumn<QVariant>("limcred");
    QTest::addColumn<QList<Titulo>>("titulos");
    QTest::addColumn<QList<Liberacao>>("liberacoes");
    QTest::addColumn<double>("linha");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<Salvar>("salvar");
    QTest::addColumn<QString>("mensagem");

    const QList<Liberacao> nenhuma;
    const QList<Liberacao> estePedido{{kCliente, kPedido}};
    const QString atraso = kMsgAtraso;
    const QString limite = kMsgLimite;

    QTest::newRow("sem titulos") << QVariant(1000.0) << QList<Titulo>{} << nenhuma << 100.0 << true << Salvar::Habilita
                                 << QString();
    // Overdue counts from the fifth day.
    QTest::newRow("4 dias nao e atraso") << QVariant(1000.0) << QList<Titulo>{{4, kCheque, 50}} << nenhuma << 100.0
                                         << true << Salvar::Habilita << QString();
    // Open titles plus line are 50 + 100 = 150, well within 1000, so the refusal can only come
    // from the overdue title.
    QTest::newRow("5 dias e atraso") << QVariant(1000.0) << QList<Titulo>{{5, kCheque, 50}} << nenhuma << 100.0
                                     << false << Salvar::Mantem << atraso;
    QTest::newRow("pago com atraso nao conta")
        << QVariant(1000.0) << QList<Titulo>{{30, kDuplicata, 50, true}} << nenhuma << 100.0 << true
        << Salvar::Habilita << QString();
    // Cash titles and titles without a kind count neither as overdue nor as open.
    QTest::newRow("dinheiro ignorado") << QVariant(100.0) << QList<Titulo>{{30, kDinheiro, 500}} << nenhuma << 100.0
                                       << true << Salvar::Habilita << QString();
    // If the 900 counted, 900 + 100 would exceed the limit of 100 and the row would fail.
    QTest::newRow("parcela 0 ignorada")
        << QVariant(100.0) << QList<Titulo>{{30, 0, 900, false, kCliente, QStringLiteral("0")}} << nenhuma << 100.0
        << true << Salvar::Habilita << QString();
    QTest::newRow("titulos de outro cliente")
        << QVariant(100.0) << QList<Titulo>{{30, kCheque, 900, false, kOutroCliente}} << nenhuma << 100.0 << true
        << Salvar::Habilita << QString();
    // The limit covers the open titles plus this one line.
    QTest::newRow("limite exato") << QVariant(1000.0) << QList<Titulo>{{-10, kDuplicata, 800}} << nenhuma << 200.0
                                  << true << Salvar::Habilita << QString();
    // 800 + 200.01 = 1000.01 passes the limit by 0.01. The title isn't due yet, so the message is
    // the limit one and saving is disabled, whereas an overdue refusal leaves it as it was.
    QTest::newRow("limite estourado por um centavo")
        << QVariant(1000.0) << QList<Titulo>{{-10, kDuplicata, 800}} << nenhuma << 200.01 << false
        << Salvar::Desabilita << limite;
    QTest::newRow("sem limite") << QVariant(0.0) << QList<Titulo>{} << nenhuma << 1.0 << false << Salvar::Desabilita
                                << limite;
    // The invalid QVariant becomes an SQL null in verifica and must give the same result as a zero
    // limit.
    QTest::newRow("limite nulo") << QVariant() << QList<Titulo>{} << nenhuma << 1.0 << false << Salvar::Desabilita
                                 << limite;
    // The release gets the line accepted despite the zero limit, but the save state is kept, not
    // enabled.
    QTest::newRow("sem limite com liberacao")
        << QVariant(0.0) << QList<Titulo>{} << estePedido << 1.0 << true << Salvar::Mantem << QString();
    // Here 50 + 100 fits in 1000, so once the release lifts the overdue refusal, saving is enabled
    // too.
    QTest::newRow("atraso com liberacao e limite")
        << QVariant(1000.0) << QList<Titulo>{{20, kCheque, 50}} << estePedido << 100.0 << true << Salvar::Habilita
        << QString();
    // A release counts only for its own order: this one is for 501, while verifica checks 500.
    QTest::newRow("liberacao de outro pedido")
        << QVariant(1000.0) << QList<Titulo>{{20, kCheque, 50}} << QList<Liberacao>{{kCliente, kOutroPedido}} << 100.0
        << false << Salvar::Mantem << atraso;
    QTest::newRow("liberacao de outro cliente")
        << QVariant(0.0) << QList<Titulo>{} << QList<Liberacao>{{kOutroCliente, kPedido}} << 1.0 << false
        << Salvar::Desabilita << limite;
}

void TstCreditoCliente::verifica()
{
    // Names and types must match the columns declared in verifica_data, or the fetch fails at run
    // time.
    QFETCH(QVariant, limcred);
    QFETCH(QList<Titulo>, titulos);
    QFETCH(QList<Liberacao>, liberacoes);
    QFETCH(double, linha);
    QFETCH(bool, aceito);
    QFETCH(Salvar, salvar);
    QFETCH(QString, mensagem);

    // A typed null is bound when the row has no limit.
    Db::exec(QStringLiteral("update cadcliente set limcred = ? where codcli = ?"),
             {limcred.isValid() ? limcred : QVariant(QMetaType(QMetaType::Double)), kCliente});
    // Due dates are computed by the server, so the day counts don't depend on the client's clock.
    for (const Titulo &t : titulos)
        Db::exec(QStringLiteral("insert into contasreceber (codcli, parcela, moeda, dtvencimento, dtquitacao, vlliq)"
                                " values (?, ?, ?, current_date - interval ? day,"
                                " if(?, current_date, null), ?)"),
                 {t.codcli, t.parcela, t.moeda == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(t.moeda),
                  t.diasAtras, t.pago ? 1 : 0, t.valor});
    for (const Liberacao &l : liberacoes)
        Db::exec(QStringLiteral("insert into liberacoes (CodCli, Pedido) values (?, ?)"), {l.codcli, l.pedido});

    const Resultado r = VerificaCreditoCliente(kCliente, kPedido, linha);
    QCOMPARE(r.aceito, aceito);
    QCOMPARE(r.salvar, salvar);
    QCOMPARE(r.mensagem, mensagem);
}

// A code with no customer row has no limit: refused like a customer without one.
void TstCreditoCliente::semCliente()
{
    // No customer has code 999, and init has already emptied the titles, so the limit reads as 0
    // and a line of 10 exceeds it.
    const Situacao s = LeSituacao(999, kPedido);
    QCOMPARE(s.limcred, 0.0);
    QVERIFY(!s.titulosEmAtraso);
    QCOMPARE(Avalia(s, 10).mensagem, kMsgLimite);
}

QTEST_MAIN(TstCreditoCliente)
#include "tst_creditocliente.moc"
