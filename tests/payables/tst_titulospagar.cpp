/*
 * Calls the functions that write payables directly, with no window, and reads contaspagar and
 * cadchequeproprio back with SQL to see what was stored. Each test starts from the valid values
 * built by titulo() or baixaEmDinheiro(), changes what it is about and expects either the full set
 * of stored columns or a Recusa with nothing written. Two of the tests bring in a second
 * workstation to check what happens when a title changes between being read and being written.
 * Titles pile up in one schema during the run, so the checks go by key or compare a count taken
 * before with one taken after.
 */
#include "platform/numbers.h"
#include "banking/chequeproprio.h"
#include "banking/recusa.h"
#include "payables/folhapgto.h"
#include "payables/titulospagar.h"
#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "shell/session.h"
#include "till/planocaixa.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"

#include <QTest>
#include <atomic>
#include <limits>
#include <thread>

namespace {

const QString kSchema = QStringLiteral("tst_titulospagar");
// Codes of cadmoeda. initTestCase inserts 20, 21 and 22 with their kinds; code 1 is not inserted
// there and has to come with the fresh schema.
constexpr int kDinheiro = 1, kChequeProprio = 20, kCheque = 21, kCartao = 22;
// These codes are repeated as literals in the INSERT statements of initTestCase, so both places
// have to change together.
constexpr qint64 kFornecedor = 7, kOutroFornecedor = 8;
constexpr int kConta = 40;
constexpr int kFuncionario = 3;

// Runs a query of one value, with `v` bound to its question marks in order. A missing row or a
// NULL comes back as 0.
int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

// Asks the server, so the expected date is the one that CURRENT_DATE gives in SQL, whatever the
// machine's own clock says.
QDate hoje()
{
    return Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
}

// The full settlement in cash at bank 1 of a title read at `valorLido`.
BaixaPagar baixaEmDinheiro(qint64 coddebito, double valorLido)
{
    // valorLido is the amount the window showed when it read the title. The settlement compares it
    // with the stored one and refuses if they differ. Interest, discount and history keep the
    // defaults of the struct.
    BaixaPagar b;
    b.coddebito = coddebito;
    b.moeda = kDinheiro;
    b.codbanco = 1;
    b.valorLido = valorLido;
    return b;
}

// A title with nothing to refuse. The history and the duplicate number are in small letters on
// purpose for the tests, which expect them stored in capitals, and the invoice date lies in the
// past because a future one is refused.
TituloPagar titulo(double valor = 100)
{
    TituloPagar t;
    t.codfornec = kFornecedor;
    t.codconta = kConta;
    t.historico = QStringLiteral("nota de compra");
    t.dtvencimento = QDate(2030, 3, 10);
    t.valor = valor;
    t.numnota = 123;
    t.dtemissaonf = QDate(2024, 2, 1);
    t.duplicata = QStringLiteral("dp-1");
    return t;
}

} // namespace

// The payable writes: entry (open or paid at once), instalments, full and
// partial settlement, deletion and the batch selection.
class TstTitulosPagar : public QObject
{
    Q_OBJECT

    qint64 aberto(double valor = 100, qint64 fornecedor = kFornecedor)
    {
        // The empty first argument means that no title was read before, so a new one is inserted.
        // Without a payment it stays open, and its key, coddebito, is returned.
        TituloPagar t = titulo(valor);
        t.codfornec = fornecedor;
        return SalvaTituloPagar({}, t);
    }

    // Adds an unused cheque leaf of bank 1 and returns its generated key, CodCheque, which is not
    // the cheque number passed in.
    int folha(int numero)
    {
        return Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque, DtEmissaoTalao) VALUES (1, ?,"
                                       " CURRENT_DATE)"),
                        {numero})
            .lastInsertId()
            .toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        // The tests expect this user in the rows: 5 and COMPRAS as the author of a title, and 5 as
        // the one who settled it.
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("COMPRAS");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (7, 'ACME'), (8, 'BETA')"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (40, 'FORNECEDORES')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (3, 'ANA FOLHA')"));
        // The column tipo decides how a kind can pay: in the tests below CP demands a cheque leaf
        // at entry, and CH and CC are refused for a full settlement.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (20, 'CHEQUE PRÓPRIO', 'CP'),"
                                " (21, 'CHEQUE', 'CH'), (22, 'CARTÃO', 'CC')"));
        // Inserted only when the schema does not bring company 1 already; scalar() gives an
        // invalid value when no row is found.
        if (!Db::scalar(QStringLiteral("SELECT 1 FROM cadempresa WHERE codempresa = 1")).isValid())
            Db::exec(QStringLiteral("INSERT INTO cadempresa (codempresa, fantasia) VALUES (1, 'LOJA')"));
    }

    void vencimentos_data()
    {
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<bool>("porMes");
        QTest::addColumn<int>("dias");
        QTest::addColumn<QList<QDate>>("esperado");
        // Each date is counted from the one before it, not from the first. January 31 falls back
        // to February 28, and the next month is then March 28, not March 31. In a leap year the
        // same steps give the 29th twice.
        QTest::newRow("meses de 31/01/2011")
            << QDate(2011, 1, 31) << 3 << true << 30
            << QList<QDate>{QDate(2011, 1, 31), QDate(2011, 2, 28), QDate(2011, 3, 28)};
        QTest::newRow("meses de 31/01/2012, bissexto")
            << QDate(2012, 1, 31) << 3 << true << 30
            << QList<QDate>{QDate(2012, 1, 31), QDate(2012, 2, 29), QDate(2012, 3, 29)};
        // Counted in days, 30 days after January 10 is February 9. The rows by month pass 30 days
        // as well, but their dates show that the number has no effect there.
        QTest::newRow("30 dias de 10/01/2011") << QDate(2011, 1, 10) << 2 << false << 30
                                              << QList<QDate>{QDate(2011, 1, 10), QDate(2011, 2, 9)};
        // A single instalment falls on the first date itself, with no step added.
        QTest::newRow("uma parcela") << QDate(2011, 5, 5) << 1 << true << 30 << QList<QDate>{QDate(2011, 5, 5)};
        QTest::newRow("virada de ano") << QDate(2011, 11, 30) << 3 << true << 30
                                       << QList<QDate>{QDate(2011, 11, 30), QDate(2011, 12, 30), QDate(2012, 1, 30)};
    }
    void vencimentos()
    {
        QFETCH(QDate, primeiro);
        QFETCH(int, parcelas);
        QFETCH(bool, porMes);
        QFETCH(int, dias);
        QFETCH(QList<QDate>, esperado);
        QCOMPARE(VencimentosParcelas(primeiro, parcelas, porMes, dias), esperado);
    }

    // Each instalment owes the typed value; the rows carry what was typed.
    void parcelasGravadas()
    {
        TituloPagar t = titulo(100);
        // A day that the next month lacks, and long past, so the test also shows that an old due
        // date is accepted.
        t.dtvencimento = QDate(2011, 1, 31);
        t.tipo = QStringLiteral("B");
        // Returns the keys of the new titles, one for each instalment.
        const QList<qint64> chaves = LancaParcelas(t, 3, true, 30);
        QCOMPARE(chaves.size(), 3);
        // Sorted by due date so that row i can be compared with datas[i], in whatever order the
        // keys were given out.
        const auto linhas = Db::rows(QStringLiteral("SELECT dtvencimento, valor, tipo, codfornec, codconta, historico,"
                                                    " Duplicata, numnota, Usuario, CodUsuario, dtlancamento, dtpagamento,"
                                                    " quitado, CodFilial FROM contaspagar WHERE coddebito IN (?, ?, ?)"
                                                    " ORDER BY dtvencimento"),
                                     {chaves[0], chaves[1], chaves[2]});
        QCOMPARE(linhas.size(), 3);
        const QList<QDate> datas{QDate(2011, 1, 31), QDate(2011, 2, 28), QDate(2011, 3, 28)};
        double soma = 0;
        for (int i = 0; i < 3; ++i) {
            const QSqlRecord &r = linhas[i];
            QCOMPARE(r.value(0).toDate(), datas[i]);
            soma += r.value(1).toDouble();
            QCOMPARE(r.value(2).toString(), QStringLiteral("B"));
            QCOMPARE(r.value(3).toLongLong(), kFornecedor);
            QCOMPARE(r.value(4).toInt(), kConta);
            QCOMPARE(r.value(5).toString(), QStringLiteral("NOTA DE COMPRA"));
            QCOMPARE(r.value(6).toString(), QStringLiteral("DP-1"));
            QCOMPARE(r.value(7).toInt(), 123);
            QCOMPARE(r.value(8).toString(), QStringLiteral("COMPRAS"));
            QCOMPARE(r.value(9).toInt(), 5);
            QCOMPARE(r.value(10).toDate(), hoje());
            QVERIFY(r.value(11).isNull());
            // A title just entered has no value in quitado, while the remainder of a partial
            // payment carries 'N' (see parcial). Code that looks for open titles has to accept
            // both.
            QVERIFY(r.value(12).isNull());
            QCOMPARE(r.value(13).toInt(), 1);
        }
        // Three times 100,00 makes 30000 centavos. Had the value been divided among the
        // instalments, the sum would be 10000.
        QCOMPARE(Centavos(soma), 30000);
    }

    // Bad input: refused, naming the field, and nothing written.
    void tituloRecusado_data()
    {
        // campo is a keyword that tells the test which value to spoil, and trecho is the field's
        // label as the message has to show it.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("valor 0") << "valor0" << "Valor";
        QTest::newRow("valor negativo") << "valorneg" << "Valor";
        QTest::newRow("fornecedor desconhecido") << "fornec" << "Fornecedor";
        QTest::newRow("fornecedor vazio") << "fornec0" << "Fornecedor";
        QTest::newRow("conta desconhecida") << "conta" << "Conta Gerencial";
        QTest::newRow("vencimento sem data") << "venc" << "Dt. Vencimento";
        QTest::newRow("emissão futura") << "emissao" << "Dt. Emissão";
        QTest::newRow("histórico vazio") << "hist" << "Histórico";
        QTest::newRow("tipo C") << "tipo" << "Tipo";
        QTest::newRow("parcelas 0") << "parcelas" << "Parcelas";
    }
    void tituloRecusado()
    {
        QFETCH(QString, campo);
        QFETCH(QString, trecho);
        // Exactly one value of a valid title is spoiled, so the refusal can come from no other
        // field. Code 999 exists neither as a supplier nor as an account, and a history made of
        // blanks counts as empty.
        TituloPagar t = titulo();
        int parcelas = 2;
        if (campo == QLatin1String("valor0"))
            t.valor = 0;
        else if (campo == QLatin1String("valorneg"))
            t.valor = -10;
        else if (campo == QLatin1String("fornec"))
            t.codfornec = 999;
        else if (campo == QLatin1String("fornec0"))
            t.codfornec = 0;
        else if (campo == QLatin1String("conta"))
            t.codconta = 999;
        else if (campo == QLatin1String("venc"))
            t.dtvencimento = QDate();
        else if (campo == QLatin1String("emissao"))
            t.dtemissaonf = hoje().addDays(1);
        else if (campo == QLatin1String("hist"))
            t.historico = QStringLiteral("  ");
        else if (campo == QLatin1String("tipo"))
            t.tipo = QStringLiteral("C");
        else if (campo == QLatin1String("parcelas"))
            parcelas = 0;
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        QString msg;
        // When nothing is thrown the message stays empty and the check after it fails. An
        // exception of another type is not caught here and fails the test.
        try {
            LancaParcelas(t, parcelas, true, 30);
        } catch (const Recusa &r) {
            msg = r.mensagem();
        }
        QVERIFY2(msg.contains(trecho), qPrintable(msg));
        // The number of instalments is no part of the title, so that row has nothing to try on the
        // single save.
        if (campo != QLatin1String("parcelas")) {
            // Without this the message of the first call would satisfy the second check even if
            // the second call threw nothing.
            msg.clear();
            try {
                SalvaTituloPagar({}, t);
            } catch (const Recusa &r) {
                msg = r.mensagem();
            }
            QVERIFY2(msg.contains(trecho), qPrintable(msg));
        }
        // One count covers both writers. With two instalments asked for, it also shows that not
        // even the first of them was left behind.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes);
    }

    // Entry: open without a kind, paid at once in cash, changed while open only.
    void entrada()
    {
        const qint64 a = aberto(250);
        auto r = Db::first(QStringLiteral("SELECT dtpagamento, quitado, vljuros, vldesconto, dtlancamento FROM contaspagar"
                                          " WHERE coddebito = ?"),
                           {a});
        // Open means neither a payment date nor a settled mark. Interest and discount start at 0
        // rather than NULL, as an invalid value would also convert to 0.0 but the columns are read
        // here as amounts.
        QVERIFY(r->value(0).isNull());
        QVERIFY(r->value(1).isNull());
        QCOMPARE(r->value(2).toDouble(), 0.0);
        QCOMPARE(r->value(3).toDouble(), 0.0);
        QCOMPARE(r->value(4).toDate(), hoje());

        // The empty second member says that no cheque leaf goes with the payment.
        const qint64 p = SalvaTituloPagar({}, titulo(1234.56), PagamentoNaEntrada{kDinheiro, {}});
        r = Db::first(QStringLiteral("SELECT dtpagamento, quitado, vlpago, moeda, codbanco, codusurbaixa FROM contaspagar"
                                     " WHERE coddebito = ?"),
                      {p});
        QCOMPARE(r->value(0).toDate(), hoje());
        QCOMPARE(r->value(1).toString(), QStringLiteral("S"));
        QCOMPARE(Centavos(r->value(2).toDouble()), 123456);
        QCOMPARE(r->value(3).toString(), QString::number(kDinheiro));
        // No bank is passed in with the payment; a cash payment at entry is booked at bank 1.
        QCOMPARE(r->value(4).toInt(), 1);
        QCOMPARE(r->value(5).toInt(), 5);

        TituloPagar novo = titulo(300);
        // Passing the title as it was read turns the save into a change of that row. It also gives
        // the writer the old values to compare with the stored ones, as alteradoEmOutraEstacao
        // shows.
        SalvaTituloPagar(LeTituloPagar(a), novo);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM contaspagar WHERE coddebito = ?"), {a}).toDouble(), 300.0);
        // This title was paid at entry, so the change to 300 is refused and the next check finds
        // the old value.
        QVERIFY_THROWS_EXCEPTION(Recusa, SalvaTituloPagar(LeTituloPagar(p), novo));
        QCOMPARE(Centavos(Db::scalar(QStringLiteral("SELECT valor FROM contaspagar WHERE coddebito = ?"), {p}).toDouble()),
                 123456);
        // A card kind is no payment at entry.
        QVERIFY_THROWS_EXCEPTION(Recusa, SalvaTituloPagar({}, titulo(5), PagamentoNaEntrada{kCartao, {}}));
    }

    // An own cheque: the leaf, the title and its payment together, or nothing.
    void entradaComChequeProprio()
    {
        const int f = folha(500);
        // Describes how the leaf is used up: the amount of the title, the date the cheque is to be
        // paid, the payee and the user who pays.
        UsoFolha u;
        u.codcheque = f;
        u.valor = 80;
        u.dtPagamento = QDate(2030, 3, 10);
        u.dtEmissaoCheque = hoje();
        u.historico = QStringLiteral("NOTA DE COMPRA");
        u.favorecido = QStringLiteral("ACME");
        u.codUsuarioPagamento = 5;
        u.usuarioPagamento = QStringLiteral("COMPRAS");
        // Taken before both refusals, so the count must be unchanged after the first and exactly
        // one higher after the last.
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        // No leaf chosen: nothing saved, nothing paid.
        QVERIFY_THROWS_EXCEPTION(Recusa, SalvaTituloPagar({}, titulo(80), PagamentoNaEntrada{kChequeProprio, {}}));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes);

        const qint64 t = SalvaTituloPagar({}, titulo(80), PagamentoNaEntrada{kChequeProprio, u});
        QCOMPARE(Db::scalar(QStringLiteral("SELECT quitado FROM contaspagar WHERE coddebito = ?"), {t}).toString(),
                 QStringLiteral("S"));
        // The leaf takes the date given in the UsoFolha, here in 2030, and not the day of the
        // entry.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT DtPagamento FROM cadchequeproprio WHERE CodCheque = ?"), {f}).toDate(),
                 QDate(2030, 3, 10));
        // The same leaf again: refused, and the second title is not saved either.
        QVERIFY_THROWS_EXCEPTION(Recusa, SalvaTituloPagar({}, titulo(90), PagamentoNaEntrada{kChequeProprio, u}));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes + 1);
        // The leaf still holds the data of its first use.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Valor FROM cadchequeproprio WHERE CodCheque = ?"), {f}).toDouble(), 80.0);
    }

    void exclusao()
    {
        // The deletion takes the title as read, not a bare key. LeTituloPagar returns an optional,
        // which may be dereferenced here because both rows exist at that moment.
        const qint64 a = aberto(10);
        const qint64 p = SalvaTituloPagar({}, titulo(10), PagamentoNaEntrada{kDinheiro, {}});
        ExcluiTituloPagar(*LeTituloPagar(a));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ?"), {a}), 0);
        QVERIFY_THROWS_EXCEPTION(Recusa, ExcluiTituloPagar(*LeTituloPagar(p)));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ?"), {p}), 1);
        // Marked settled without a date: kept too.
        const qint64 q = aberto(10);
        // Set by hand to have the mark without the payment date. A title paid normally carries
        // both, and this row shows that the mark alone is enough to keep it.
        Db::exec(QStringLiteral("UPDATE contaspagar SET quitado = 'S' WHERE coddebito = ?"), {q});
        QVERIFY_THROWS_EXCEPTION(Recusa, ExcluiTituloPagar(*LeTituloPagar(q)));
    }

    void quitaTotal_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("juros");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<int>("moeda");
        QTest::addColumn<int>("banco");
        // The amount expected is value plus interest less discount: 100 + 5 - 10 = 95. Since 0 is
        // a valid result, a refusal needs a negative number as its sign.
        QTest::addColumn<double>("pago");   // < 0: refused
        QTest::newRow("desconto 10, juros 5") << 100.0 << 5.0 << 10.0 << kDinheiro << 1 << 95.0;
        QTest::newRow("sem acréscimos") << 100.0 << 0.0 << 0.0 << kDinheiro << 1 << 100.0;
        QTest::newRow("centavos") << 0.3 << 0.1 << 0.2 << kDinheiro << 1 << 0.2;
        // The discount may go up to the whole value, leaving 0 to pay. The next row goes one
        // centavo further and is refused.
        QTest::newRow("desconto igual ao valor") << 50.0 << 0.0 << 50.0 << kDinheiro << 1 << 0.0;
        QTest::newRow("desconto acima do valor") << 50.0 << 0.0 << 50.01 << kDinheiro << 1 << -1.0;
        QTest::newRow("juros negativos") << 50.0 << -1.0 << 0.0 << kDinheiro << 1 << -1.0;
        QTest::newRow("desconto negativo") << 50.0 << 0.0 << -1.0 << kDinheiro << 1 << -1.0;
        // The remaining rows have good amounts and a bad kind or bank. Cards and customers'
        // cheques exist in cadmoeda and are refused for their kind, while 777 and bank 77 are
        // unknown codes.
        QTest::newRow("moeda de cartão") << 50.0 << 0.0 << 0.0 << kCartao << 1 << -1.0;
        QTest::newRow("moeda inexistente") << 50.0 << 0.0 << 0.0 << 777 << 1 << -1.0;
        QTest::newRow("cheque de cliente") << 50.0 << 0.0 << 0.0 << kCheque << 1 << -1.0;
        QTest::newRow("banco 0") << 50.0 << 0.0 << 0.0 << kDinheiro << 0 << -1.0;
        QTest::newRow("banco inexistente") << 50.0 << 0.0 << 0.0 << kDinheiro << 77 << -1.0;
    }
    void quitaTotal()
    {
        QFETCH(double, valor);
        QFETCH(double, juros);
        QFETCH(double, desconto);
        QFETCH(int, moeda);
        QFETCH(int, banco);
        QFETCH(double, pago);
        const qint64 t = aberto(valor);
        BaixaPagar b;
        b.coddebito = t;
        b.vljuros = juros;
        b.vldesconto = desconto;
        b.historico = QStringLiteral("pago no balcão");
        b.moeda = moeda;
        b.codbanco = banco;
        // The same amount that was just stored, so the check for a change made elsewhere passes
        // and the rule under test decides.
        b.valorLido = valor;
        if (pago < 0) {
            QVERIFY_THROWS_EXCEPTION(Recusa, QuitaTituloPagar(b));
            // A refused settlement leaves the title open, shown by the missing payment date.
            QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull());
            return;
        }
        QuitaTituloPagar(b);
        // The expected values follow the order of these columns, so a column added in the middle
        // shifts the indexes below.
        const auto r = Db::first(QStringLiteral("SELECT vlpago, quitado, dtpagamento, moeda, codbanco, coddebitobaixa,"
                                                " codusurbaixa, historico, vljuros, vldesconto, valor FROM contaspagar"
                                                " WHERE coddebito = ?"),
                                 {t});
        QCOMPARE(Centavos(r->value(0).toDouble()), Centavos(pago));
        QCOMPARE(r->value(1).toString(), QStringLiteral("S"));
        QCOMPARE(r->value(2).toDate(), hoje());
        QCOMPARE(r->value(3).toString(), QString::number(moeda));
        QCOMPARE(r->value(4).toInt(), banco);
        // A title settled by itself names its own key in coddebitobaixa.
        QCOMPARE(r->value(5).toLongLong(), t);
        QCOMPARE(r->value(6).toInt(), 5);
        // The history typed at the settlement replaces the one of the title and is stored in
        // capitals, accented letters included.
        QCOMPARE(r->value(7).toString(), QStringLiteral("PAGO NO BALCÃO"));
        QCOMPARE(Centavos(r->value(8).toDouble()), Centavos(juros));
        QCOMPARE(Centavos(r->value(9).toDouble()), Centavos(desconto));
        // The stored value stays as it was; interest and discount show in their own columns and in
        // vlpago.
        QCOMPARE(Centavos(r->value(10).toDouble()), Centavos(valor));
        // Once settled, a second settlement is refused.
        QVERIFY_THROWS_EXCEPTION(Recusa, QuitaTituloPagar(b));
    }

    // Changed at another workstation after the window read the title: the
    // settlement (full or partial), or the save of a change (a title, also
    // paid at once, or a payslip), waits for that workstation's lock, reads
    // the title again and refuses, naming it and what happened, with nothing
    // written. A title deleted is said to be deleted, not settled.
    void alteradoEmOutraEstacao_data()
    {
        QTest::addColumn<QString>("escrita");    // quitação, parcial, edição, edição e pagamento, holerite
        QTest::addColumn<QString>("outra");      // what the other workstation runs on the title
        QTest::addColumn<bool>("releitura");     // refused as TituloAlterado: the screen reads it again
        QTest::addColumn<QString>("mensagem");   // %1: the title
        // Each statement takes the title's key as its single parameter. The change to 400 starts
        // from the 100,00 that aberto(100) stores, which is why the messages name both amounts.
        const QString valor = QStringLiteral("UPDATE contaspagar SET valor = 400 WHERE coddebito = ?");
        const QString moeda = QStringLiteral("UPDATE contaspagar SET moeda = '3' WHERE coddebito = ?");
        // Leaves out coddebitobaixa and codusurbaixa, so the test can tell this payment from one
        // booked by its own session.
        const QString pago = QStringLiteral("UPDATE contaspagar SET dtpagamento = CURRENT_DATE, quitado = 'S',"
                                            " vlpago = valor WHERE coddebito = ?");
        const QString apaga = QStringLiteral("DELETE FROM contaspagar WHERE coddebito = ?");
        const QString alterado = QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: o valor"
                                                " passou de 100,00 para 400,00. Nada foi gravado: o título continua em"
                                                " aberto.");
        const QString quitado = QStringLiteral("O título %1 já foi quitado em outra estação. Nada foi gravado.");
        const QString excluido =
            QStringLiteral("O título %1 não foi encontrado: foi excluído em outra estação. Nada foi gravado.");
        // Added to the messages of the edits alone, where the user has typed values that would be
        // lost. The settlement messages end without it.
        const QString digitado = QStringLiteral(" O que foi digitado continua na tela.");
        // A settlement refused for a changed value or kind is a TituloAlterado, since the title is
        // still open and can be read again. A title found paid or deleted, and a refused edit,
        // throw a Recusa that is not of that type.
        QTest::newRow("quitação, valor") << "quitação" << valor << true << alterado;
        QTest::newRow("quitação, moeda") << "quitação" << moeda << true
                                         << QStringLiteral("O título %1 foi alterado em outra estação depois de lido"
                                                           " aqui: a moeda de pagamento mudou. Nada foi gravado: o título"
                                                           " continua em aberto.");
        QTest::newRow("quitação, quitado") << "quitação" << pago << false << quitado;
        QTest::newRow("quitação, excluído") << "quitação" << apaga << false << excluido;
        QTest::newRow("parcial, valor") << "parcial" << valor << true << alterado;
        QTest::newRow("parcial, excluído") << "parcial" << apaga << false << excluido;
        QTest::newRow("edição, valor") << "edição" << valor << false
                                       << QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui:"
                                                         " \"Valor\" passou de 100,00 para 400,00. Nada foi gravado.")
                                              + digitado;
        QTest::newRow("edição e pagamento, histórico")
            << "edição e pagamento" << "UPDATE contaspagar SET historico = 'OUTRA' WHERE coddebito = ?" << false
            << QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: \"Histórico\" foi mudado."
                              " Nada foi gravado.")
                   + digitado;
        // A payslip is stored in contaspagar too and is compared by its own columns: the 80 saved
        // by the test becomes 90 elsewhere.
        QTest::newRow("holerite, INSS") << "holerite" << "UPDATE contaspagar SET INSS = 90 WHERE coddebito = ?" << false
                                        << QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui:"
                                                          " \"INSS\" passou de 80,00 para 90,00. Nada foi gravado.")
                                               + digitado;
    }
    void alteradoEmOutraEstacao()
    {
        QFETCH(QString, escrita);
        QFETCH(QString, outra);
        QFETCH(bool, releitura);
        QFETCH(QString, mensagem);
        // Used by the payslip row alone; the other rows start from an ordinary open title of 100.
        Holerite h;
        h.tipo = QStringLiteral("O");
        h.salBase = 1000;
        h.inss = 80;
        const qint64 t = escrita == QStringLiteral("holerite")
                             ? SalvaOlerite({}, kFuncionario, QDate(2030, 3, 5), QStringLiteral("MARÇO"), h)
                             : aberto(100);
        // What the window read before the other workstation's change.
        const std::optional<TituloNaTela> lido = LeTituloPagar(t);
        // Counted after the title was created, so a remainder row added by a partial payment would
        // show up in the comparison at the end.
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        // The stored state as one string. CONCAT_WS skips NULL columns, so an open title, which
        // has no payment date, still gives a text and not NULL.
        const auto retrato = [t] {
            return Db::scalar(QStringLiteral("SELECT CONCAT_WS('|', valor, dtpagamento, vlpago, moeda, historico, INSS)"
                                             " FROM contaspagar WHERE coddebito = ?"),
                              {t})
                .toString();
        };
        const QString primeiro = retrato();
        bool alterado = false;
        QString problema;
        // Hands over the other workstation's statement with its key and, as a function, the write
        // of this one. problema has to come back empty before the text of the refusal means
        // anything.
        const QString recusa = TestDb::RecusaComOutraEstacao<Recusa>(
            kSchema, outra, {t},
            [&] {
                try {
                    if (escrita == QStringLiteral("parcial")) {
                        // The first argument pairs the key with the amount read, in centavos,
                        // which is what the writer compares with the stored value.
                        QuitaParcialPagar({t, Centavos(100)}, 40, kDinheiro, 1, QStringLiteral("PARTE"));
                    } else if (escrita == QStringLiteral("quitação")) {
                        QuitaTituloPagar(baixaEmDinheiro(t, 100));
                    } else if (escrita == QStringLiteral("holerite")) {
                        // The change starts from the payslip as it was saved, so the bonus is the
                        // one amount typed here, while INSS is changed by the other workstation.
                        Holerite mudado = h;
                        mudado.premio = 25;
                        SalvaOlerite(lido, kFuncionario, QDate(2030, 3, 5), QStringLiteral("EDITADO"), mudado);
                    } else {
                        // The values 150 and EDITADO differ from all that the other workstation
                        // writes, so the last check can recognise them if they were stored.
                        TituloPagar mudado = titulo(150);
                        mudado.historico = QStringLiteral("EDITADO");
                        // Left empty this is a plain edit; with a value the same call also pays
                        // the title.
                        std::optional<PagamentoNaEntrada> pagamento;
                        if (escrita == QStringLiteral("edição e pagamento"))
                            pagamento = PagamentoNaEntrada{kDinheiro, {}};
                        SalvaTituloPagar(lido, mudado, pagamento);
                    }
                } catch (const TituloAlterado &) {
                    // Notes the type and throws the same exception on, because the helper still
                    // has to receive the refusal to return its text.
                    alterado = true;
                    throw;
                }
            },
            problema);
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(recusa, mensagem.arg(t));
        QCOMPARE(alterado, releitura);
        // Only the other workstation's change is stored.
        const int apagados = outra.startsWith(QLatin1String("DELETE")) ? 1 : 0;
        // The count may fall by the one title deleted elsewhere. A partial payment that went
        // through would have raised it by one.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes - apagados);
        // Shows that the other workstation's change was really stored; otherwise the refusal would
        // prove nothing. A deleted title has no row left to compare.
        if (!apagados)
            QVERIFY(retrato() != primeiro);
        // A settlement by this session would leave the title's own key and user 5 in these
        // columns.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebitobaixa = ? AND codusurbaixa = 5"),
                       {t}),
                 0);
        // Nor what this one typed.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ? AND (historico = 'EDITADO'"
                                      " OR valor = 150 OR Premio = 25)"),
                       {t}),
                 0);
    }

    void parcial_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("pago");
        QTest::addColumn<double>("saldo");   // 0: refused
        QTest::newRow("40 de 100") << 100.0 << 40.0 << 60.0;
        // The two ends of the range: the least that can be paid, one centavo, and the most, which
        // leaves one centavo open.
        QTest::newRow("0,01 de 100") << 100.0 << 0.01 << 99.99;
        QTest::newRow("99,99 de 100") << 100.0 << 99.99 << 0.01;
        // Paying the whole value is refused here, since a partial payment has to leave a
        // remainder; QuitaTituloPagar is the function for that.
        QTest::newRow("100 de 100 recusado") << 100.0 << 100.0 << 0.0;
        QTest::newRow("150 de 100 recusado") << 100.0 << 150.0 << 0.0;
        QTest::newRow("0 recusado") << 100.0 << 0.0 << 0.0;
        QTest::newRow("negativo recusado") << 100.0 << -10.0 << 0.0;
    }
    void parcial()
    {
        QFETCH(double, valor);
        QFETCH(double, pago);
        QFETCH(double, saldo);
        TituloPagar base = titulo(valor);
        // Set because titulo() leaves the kind at its default, and the remainder has to be seen to
        // inherit it.
        base.tipo = QStringLiteral("B");
        const qint64 t = SalvaTituloPagar({}, base);
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        if (saldo <= 0) {
            QVERIFY_THROWS_EXCEPTION(Recusa, QuitaParcialPagar({t, Centavos(valor)}, pago, kDinheiro, 1, QStringLiteral("PARTE")));
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes);
            QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull());
            return;
        }
        // Settles the title for the amount paid and returns the key of a new title that owes the
        // rest.
        const qint64 novo = QuitaParcialPagar({t, Centavos(valor)}, pago, kDinheiro, 1, QStringLiteral("parte paga"));
        auto r = Db::first(QStringLiteral("SELECT valor, vlpago, quitado, dtpagamento, historico, moeda, codbanco"
                                          " FROM contaspagar WHERE coddebito = ?"),
                           {t});
        // With 40 paid of 100, the first title keeps its value of 100, shows 40 as paid and counts
        // as settled. The 60 still owed exist in the new title alone.
        QCOMPARE(Centavos(r->value(0).toDouble()), Centavos(valor));
        QCOMPARE(Centavos(r->value(1).toDouble()), Centavos(pago));
        QCOMPARE(r->value(2).toString(), QStringLiteral("S"));
        QCOMPARE(r->value(3).toDate(), hoje());
        QCOMPARE(r->value(4).toString(), QStringLiteral("PARTE PAGA"));
        QCOMPARE(r->value(5).toString(), QString::number(kDinheiro));
        r = Db::first(QStringLiteral("SELECT valor, quitado, dtvencimento, dtpagamento, codfornec, codconta, tipo, numnota,"
                                     " dtemissaonf, historico FROM contaspagar WHERE coddebito = ?"),
                      {novo});
        QCOMPARE(Centavos(r->value(0).toDouble()), Centavos(saldo));
        // The remainder is marked 'N' and has no payment date, so it is open.
        QCOMPARE(r->value(1).toString(), QStringLiteral("N"));
        // Due date, supplier, account, kind and invoice data come from the first title, so the
        // rest stays due on the day first agreed.
        QCOMPARE(r->value(2).toDate(), QDate(2030, 3, 10));
        QVERIFY(r->value(3).isNull());
        QCOMPARE(r->value(4).toLongLong(), kFornecedor);
        QCOMPARE(r->value(5).toInt(), kConta);
        QCOMPARE(r->value(6).toString(), QStringLiteral("B"));
        QCOMPARE(r->value(7).toInt(), 123);
        QCOMPARE(r->value(8).toDate(), QDate(2024, 2, 1));
        // The history typed for the payment goes to the settled title; the remainder keeps the
        // original one.
        QCOMPARE(r->value(9).toString(), QStringLiteral("NOTA DE COMPRA"));
    }

    // The settlement writers check their amounts as the boxes read them:
    // more decimals than a centavo, a value the column cannot keep or no
    // number is refused with the reader's message naming the field (never
    // rounded, never blamed on "maior que zero"); nothing is written.
    void valorRecusado_data()
    {
        QTest::addColumn<QString>("campo");   // the amount given to the writer
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("mensagem");   // empty: the reader's
        // Each comparison with NaN is false, so a test such as "less than or equal to zero" would
        // let it through. It needs a check of its own.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("pago 10,005") << "Valor Pago" << 10.005 << "";
        // Above zero and yet less than a centavo: the complaint has to be about the decimals, not
        // about a value that rounds to 0.
        QTest::newRow("pago 0,001") << "Valor Pago" << 0.001 << "";
        QTest::newRow("pago 1e15") << "Valor Pago" << 1e15 << "";
        QTest::newRow("pago não é número") << "Valor Pago" << nan << "";
        QTest::newRow("pago negativo") << "Valor Pago" << -10.0 << "";
        QTest::newRow("pago 0") << "Valor Pago" << 0.0
                                << "Por favor, informe um valor maior que zero no campo Valor Pago.";
        QTest::newRow("juros 0,005") << "Valor Juros" << 0.005 << "";
        QTest::newRow("juros 1e15") << "Valor Juros" << 1e15 << "";
        QTest::newRow("juros negativos") << "Valor Juros" << -1.0 << "O campo Valor Juros não aceita valor negativo.";
        // The interest alone still fits the column, but 100,00 plus 9.999.999.999.999,99 makes
        // 10.000.000.000.099,99. The limit therefore has to be checked on the sum as well as on
        // each amount.
        QTest::newRow("juros que passam a coluna")
            << "Valor Juros" << 9999999999999.99
            << "O campo \"Valor Juros\" leva o valor pago a 10.000.000.000.099,99, além do que se pode guardar"
               " (9.999.999.999.999,99).";
        QTest::newRow("desconto 10,005") << "Valor Desconto" << 10.005 << "";
        QTest::newRow("desconto não é número") << "Valor Desconto" << nan << "";
    }
    void valorRecusado()
    {
        QFETCH(QString, campo);
        QFETCH(double, valor);
        QFETCH(QString, mensagem);
        // The expected text is built by the same function that words the reader's messages, so the
        // rows need not repeat it.
        if (mensagem.isEmpty())
            mensagem = MensagemNumero(campo, RegraNumero::dinheiro());
        const qint64 t = aberto(100);
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        QString recusa;
        try {
            // The amount paid is an argument of the partial settlement, while interest and
            // discount belong to the full one. The field's name therefore also chooses the writer.
            if (campo == QLatin1String("Valor Pago")) {
                QuitaParcialPagar({t, Centavos(100)}, valor, kDinheiro, 1, QStringLiteral("PARTE"));
            } else {
                // The settlement is valid until the conditional below, which picks one of the two
                // fields and puts the bad amount in it.
                BaixaPagar b = baixaEmDinheiro(t, 100);
                (campo == QLatin1String("Valor Juros") ? b.vljuros : b.vldesconto) = valor;
                QuitaTituloPagar(b);
            }
        } catch (const Recusa &e) {
            recusa = e.mensagem();
        }
        // The whole text is compared. If nothing was thrown it is empty and differs from the
        // message expected.
        QCOMPARE(recusa, mensagem);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes);
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull());
    }

    // Paying 40 of 100 is a valid amount, so the kind is what gets refused. An own cheque needs a
    // leaf, and this call passes none.
    void parcialMoedaQueNaoEDinheiro()
    {
        const qint64 t = aberto(100);
        QVERIFY_THROWS_EXCEPTION(Recusa, QuitaParcialPagar({t, Centavos(100)}, 40, kChequeProprio, 1, QString()));
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull());
    }

    // Two workstations settle one title at once (in full or in part): it is
    // booked once, the other is refused.
    void duasEstacoes()
    {
        // How the two threads interleave varies from run to run, so the race is repeated with a
        // new title in each round.
        for (int rodada = 0; rodada < 6; ++rodada) {
            const qint64 t = aberto(100);
            const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
            // Shared by both threads, hence atomic. The threads only count, and the comparisons
            // wait until both have been joined.
            std::atomic<int> prontos{0}, quitados{0}, recusados{0}, erros{0};
            const auto estacao = [&](int n, bool parcial) {
                // A QSqlDatabase may be used only in the thread that opened it, so each thread
                // opens its own. The station and the round go into the name to keep connections
                // apart.
                QSqlDatabase db = TestDb::openExtra(QStringLiteral("pagar%1_%2").arg(n).arg(rodada), kSchema);
                ++prontos;
                // Holds the first thread until the second has its connection too, so that both
                // reach the title at nearly the same moment.
                while (prontos.load() < 2)
                    std::this_thread::yield();
                try {
                    if (parcial) {
                        QuitaParcialPagar({t, Centavos(100)}, 40, kDinheiro, 1, QStringLiteral("PARTE"), db);
                    } else {
                        QuitaTituloPagar(baixaEmDinheiro(t, 100), db);
                    }
                    ++quitados;
                } catch (const Recusa &) {
                    ++recusados;
                } catch (...) {
                    // A database error such as a deadlock is not an accepted way to lose the race,
                    // so it is counted apart. It must be caught here, as an exception that leaves
                    // a thread's function ends the program.
                    ++erros;
                }
                db.close();
            };
            // Over three rounds this gives partial against full, full against partial, and full
            // against full. Six rounds run each pairing twice.
            std::thread a(estacao, 1, rodada % 3 == 0);
            std::thread b(estacao, 2, rodada % 3 == 1);
            a.join();
            b.join();
            QCOMPARE(erros.load(), 0);
            QCOMPARE(quitados.load(), 1);
            QCOMPARE(recusados.load(), 1);
            // One row more if the partial payment won, for its remainder, and none if the full one
            // did. Two would mean that the title was booked twice.
            QVERIFY(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")) - antes <= 1);
        }
    }

    // MotivoRecusaLote gives the reason why a selection cannot be settled together, or an empty
    // text when it can.
    void lote()
    {
        const qint64 a = aberto(10), b = aberto(20), c = aberto(30, kOutroFornecedor);
        // Same supplier as `a`, so in the pair with it the payment already made is the one thing
        // that differs from the accepted pair of `a` and `b`.
        const qint64 pago = SalvaTituloPagar({}, titulo(10), PagamentoNaEntrada{kDinheiro, {}});
        QVERIFY(MotivoRecusaLote({a}).contains(QStringLiteral("mais de um lançamento")));
        QVERIFY(MotivoRecusaLote({a, c}).contains(QStringLiteral("mais de um fonecedor")));
        QVERIFY(!MotivoRecusaLote({a, pago}).isEmpty());
        QVERIFY(MotivoRecusaLote({a, b}).isEmpty());
    }
};

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstTitulosPagar)
#include "tst_titulospagar.moc"
