/*
 * Runs five money writers (transfer, deposit, bank statement, payable and voucher) through one set
 * of good and bad inputs against a freshly created database. escritor() turns a name into a table
 * and a function, so recusa() can treat them alike: count the rows, write, then check either the
 * stored amount or the refusal with unchanged counts. The session values and master rows from
 * initTestCase() must be in place first. A last test applies the same idea to selling a fraction
 * of a product sold by the unit.
 */
#include "banking/extratobancario.h"
#include "banking/movimentos.h"
#include "banking/recusa.h"
#include "payables/titulospagar.h"
#include "payables/vales.h"
#include "platform/db.h"
#include "sales/pedidovenda.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QTest>

#include <functional>

namespace {

// These keys repeat the literals in the INSERT statements of initTestCase(), so a change to one of
// them must be made in both places.
constexpr int kBanco = 2, kConta = 30, kFornecedor = 7, kContaPagar = 40, kFunc = 3;

// What one writer is given in a case: the amount as typed (or its value for
// the writers that take a number), the history, a date.
struct Caso
{
    QString valor = QStringLiteral("150,00");
    QString historico = QStringLiteral("troca de caixa");
    QDate data = QDate(2030, 3, 10);
};

double comoNumero(const QString &texto)
{
    // The payable and voucher writers take numbers: the text as a C double
    // ("1e15" and "10.005" as they are).
    QString t = texto;
    // The dots must go before the comma is replaced; in the other order "1.234,5" would lose its
    // decimal point too and become 12345.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// Each writer, with the table its rows land in.
struct Escritor
{
    // Joined into the SQL text by recusa(), because a table name cannot be a bound parameter. The
    // table needs a Valor column for the check of the stored amount.
    QString tabela;
    std::function<void(const Caso &)> grava;
};

// A name that matches none of the comparisons gets the voucher writer, so a mistyped name in a
// data row would test vouchers without any error.
Escritor escritor(const QString &nome)
{
    if (nome == QLatin1String("transferencia"))
        return {QStringLiteral("MovCaixa"), [](const Caso &c) {
                    // The case's date is not passed on, which is why recusa_data() gives this
                    // writer no date rows.
                    Movimentos::Transfere({c.valor, QStringLiteral("1"), QString::number(kBanco), c.historico});
                }};
    if (nome == QLatin1String("deposito"))
        return {QStringLiteral("depositodinheiro"), [](const Caso &c) {
                    Movimentos::Deposita({QStringLiteral("001"), QStringLiteral("1234"), QStringLiteral("40112"), c.data,
                                          c.valor, QStringLiteral("1"), QString::number(kBanco), c.historico});
                }};
    if (nome == QLatin1String("extrato"))
        return {QStringLiteral("extratobancario"), [](const Caso &c) {
                    ExtratoBancario::Grava({0, kBanco, c.data, QStringLiteral("C"), c.valor, c.historico, {}});
                }};
    if (nome == QLatin1String("pagar"))
        return {QStringLiteral("contaspagar"), [](const Caso &c) {
                    TituloPagar t;
                    t.codfornec = kFornecedor;
                    t.codconta = kContaPagar;
                    t.historico = c.historico;
                    t.dtvencimento = c.data;
                    t.valor = comoNumero(c.valor);
                    // The empty key makes this a new title rather than a change to an existing
                    // one.
                    SalvaTituloPagar({}, t);
                }};
    // The voucher: its row and its paid payable.
    return {QStringLiteral("vale"), [](const Caso &c) {
                NovoVale v;
                v.codfunc = kFunc;
                v.dtvenc = c.data;
                v.valor = comoNumero(c.valor);
                v.historico = c.historico;
                GravaVale(v);
            }};
}

} // namespace

// The money writers refuse what the screens refuse, in Portuguese and before
// any row is written: an amount with more decimals than centavos or beyond
// its column, a text longer than its column, a date outside 1900-2099.
class TstEscritoresValor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all rows, so what one row writes is still there for the next. The tests
    // therefore compare counts before and after instead of expecting empty tables.
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_escritoresvalor"));
        Session::CodUsuario = QStringLiteral("4");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, caixa) VALUES (2, 'BANCO DO BRASIL CC', 'N')"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa) VALUES"
                                " (30, 'TRANSFERENCIA DE NUMERARIOS', 'N'), (40, 'FORNECEDORES', 'S'),"
                                " (15, 'VALES', 'S')"));
        // An UPDATE reaches only rows that exist, so this relies on the fresh schema already
        // having its parameter row. Accounts 30 and 15 are the ones inserted just above.
        Db::exec(QStringLiteral("UPDATE cadparametos SET ContaTransfNumerario = 30, moedadinheiro = 1, contavale = 15"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (7, 'ACME')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, cpf) VALUES (3, 'ANA LIMA', '123.456.789-00')"));
        // The company and the bank are inserted only when absent, so the setup works whether or
        // not the fresh schema brings them.
        if (!Db::scalar(QStringLiteral("SELECT 1 FROM cadempresa WHERE codempresa = 1")).isValid())
            Db::exec(QStringLiteral("INSERT INTO cadempresa (codempresa, fantasia) VALUES (1, 'LOJA')"));
        if (!Db::scalar(QStringLiteral("SELECT 1 FROM bancos WHERE codbanco = '001'")).isValid())
            Db::exec(QStringLiteral("INSERT INTO bancos (codbanco, banco) VALUES ('001', 'BANCO DO BRASIL')"));
    }

    void recusa_data()
    {
        QTest::addColumn<QString>("escritor");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("mensagem");   // part of the refusal; empty: written

        // Only a part of each message is kept, since recusa() looks for it inside the full text.
        const QString valorRecusado = QStringLiteral("O valor digitado em \"Valor\" não é válido");
        const QString fora = QStringLiteral("aceita datas de 01/01/1900 a 31/12/2099");
        const QDate boa(2030, 3, 10);
        const QString hist = QStringLiteral("troca de caixa");
        // Texts one character longer than each column.
        const QMap<QString, int> limite{{"transferencia", 200}, {"deposito", 150}, {"extrato", 200},
                                        {"pagar", 500},         {"vale", 1000}};
        const QMap<QString, QString> textoLongo{{"transferencia", "aceita no máximo 200 caracteres"},
                                                {"deposito", "aceita no máximo 150 caracteres"},
                                                {"extrato", "aceita no máximo 200 caracteres"},
                                                {"pagar", "tem no máximo 500 caracteres"},
                                                {"vale", "tem no máximo 1000 caracteres"}};
        for (const QString &e : {QStringLiteral("transferencia"), QStringLiteral("deposito"),
                                 QStringLiteral("extrato"), QStringLiteral("pagar"), QStringLiteral("vale")}) {
            const QByteArray n = e.toUtf8();
            QTest::newRow((n + " grava milhar").constData()) << e << "1.234,5" << hist << boa << "";
            QTest::newRow((n + " 1e15").constData()) << e << "1e15" << hist << boa << valorRecusado;
            // The same amount as the row before, written out in digits. The writers that take text
            // see two different spellings; those that take a number get the same double twice.
            QTest::newRow((n + " 1000000000000000").constData()) << e << "1000000000000000" << hist << boa << valorRecusado;
            QTest::newRow((n + " tres casas").constData()) << e << "10,005" << hist << boa << valorRecusado;
            // For a transfer this is 201 letters against a limit of 200. The emoji row below has
            // 199 letters and one emoji: 200 characters, but 201 UTF-16 units in a QString, so a
            // limit checked with size() would wrongly refuse it.
            QTest::newRow((n + " historico longo").constData()) << e << "150,00" << QString(limite.value(e) + 1, QLatin1Char('A'))
                                                 << boa << textoLongo.value(e);
            // The column counts characters: an emoji is one.
            QTest::newRow((n + " historico com emoji no limite").constData())
                << e << "1.234,5" << QString(limite.value(e) - 1, QLatin1Char('A')) + QStringLiteral("\U0001F4B5") << boa
                << "";
            if (e == QLatin1String("transferencia"))
                continue;   // it takes no date: the movement is dated by the server
            QTest::newRow((n + " ano 0001").constData()) << e << "150,00" << hist << QDate(1, 1, 1) << fora;
            // The last day before the accepted range, which pins its lower edge.
            QTest::newRow((n + " ano 1899").constData()) << e << "150,00" << hist << QDate(1899, 12, 31) << fora;
            QTest::newRow((n + " ano 9999").constData()) << e << "150,00" << hist << QDate(9999, 12, 31) << fora;
        }
    }

    void recusa()
    {
        QFETCH(QString, escritor);
        QFETCH(QString, valor);
        QFETCH(QString, historico);
        QFETCH(QDate, data);
        QFETCH(QString, mensagem);
        // The leading :: is needed because the variable fetched above has the function's name and
        // hides it.
        const Escritor w = ::escritor(escritor);
        const QString contagem = QStringLiteral("SELECT COUNT(*) FROM ") + w.tabela;
        const int antes = Db::scalar(contagem).toInt();
        // Counted for every writer, because a voucher also writes a payable and its own table
        // would not show one left behind.
        const int pagarAntes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contaspagar")).toInt();
        QString recusada;
        // Only Recusa is caught: a database error or another exception is not mistaken for a
        // refusal and fails the run.
        try {
            w.grava({valor, historico, data});
        } catch (const Recusa &r) {
            recusada = r.mensagem();
        }
        if (mensagem.isEmpty()) {
            QCOMPARE(recusada, QString());
            // Asks for more rows, not exactly one more, so a writer may add several rows for one
            // operation.
            QVERIFY(Db::scalar(contagem).toInt() > antes);
            // The maximum can stand for the new row because each accepted case writes 1.234,5 and
            // refused ones leave nothing. An accepted row with a larger amount would break this
            // check for the rows after it.
            const double gravado =
                Db::scalar(QStringLiteral("SELECT MAX(Valor) FROM ") + w.tabela).toDouble();
            QCOMPARE(gravado, 1234.5);
            return;
        }
        QVERIFY2(recusada.contains(mensagem), qPrintable(recusada));
        // Nothing written, on its table nor on the payables behind a voucher.
        QCOMPARE(Db::scalar(contagem).toInt(), antes);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contaspagar")).toInt(), pagarAntes);
    }

    // The function that sells refuses a fraction of a product sold by the
    // unit, as the item editor does, and takes a whole quantity.
    void vendaPorUnidade_data()
    {
        QTest::addColumn<double>("qt");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("0,1") << 0.1 << false;
        QTest::newRow("2,5") << 2.5 << false;
        QTest::newRow("3") << 3.0 << true;
    }

    void vendaPorUnidade()
    {
        QFETCH(double, qt);
        QFETCH(bool, aceita);
        // This slot runs once per data row, so IGNORE lets the second and third runs keep the
        // product that the first one inserted.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadprod (codprod, descricao, Referencia, und, revenda, qtestoque,"
                                " TipoFracionamento) VALUES (50, 'ANEL', 'AN0050', 'UN', 'N', 10, 'INTEIRO')"));
        PedidoVenda p;
        // Each run creates its own order, so the count of its items below starts at zero.
        const qint64 numped = p.Cria(QDate(2030, 3, 10), 0, 0);
        ItemPedido item;
        item.codprod = 50;
        item.qt = qt;
        item.punit = 10;
        item.vlliq = 10 * qt;
        bool recusada = false;
        try {
            p.InsereItem(numped, CabecalhoPedido{}, item, false);
        } catch (const RecusaPedido &r) {
            // Set before the message is checked, because a failing QVERIFY returns from the
            // function at once.
            recusada = true;
            QVERIFY(r.mensagem().contains(QStringLiteral("vendido por unidade")));
        }
        QCOMPARE(!recusada, aceita);
        // The stored lines are checked as well as the exception: a refused quantity must leave no
        // item in the order.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {numped}).toInt(),
                 aceita ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TstEscritoresValor)
#include "tst_escritoresvalor.moc"
