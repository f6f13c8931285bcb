/*
 * Exercises the till's receipts against a real database: settling a title in full or in part,
 * exchanging titles for new ones, concluding pending totals, and listing open titles. Tests insert
 * their own rows, call the till functions, then read the tables back, so what is checked is mostly
 * stored data and refusal messages. The schema and session are set up once, before the first test,
 * and rows stay behind from one test to the next; only the session's user and employee are reset
 * in between. Several tests bring in a second connection to show that a line changed, held or
 * settled elsewhere is received once or refused with nothing written.
 */
#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "till/baixatitulo.h"
#include "till/conciliacao.h"
#include "till/faturamento.h"
#include "till/quitacao.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"

#include <QSqlRecord>
#include <QTest>
#include <atomic>
#include <limits>
#include <thread>

namespace {

// Extra connections are opened with this same name, so the simulated workstations work on the rows
// that the main connection inserted.
const QString kSchema = QStringLiteral("tst_quitacao");
// Codes 2, 3 and 4 must agree with the cadmoeda rows inserted in initTestCase, because their tipo
// there (PR, CH, DS) goes with these numbers. The last one is a customer code, not a kind of
// payment.
constexpr int kDinheiro = 1, kPromissoria = 2, kCheque = 3, kDuplicata = 4, kConsumidor = 99;

// Returns the raw QVariant so that a caller can tell NULL from zero with isNull(), which the
// checks on dtquitacao depend on.
QVariant valor(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v);
}

// toInt() turns NULL into 0, so this suits COUNT queries, and not a check that has to tell NULL
// from 0.
int conta(const QString &sql, const QVariantList &v = {})
{
    return valor(sql, v).toInt();
}

// Asks the database for the date, because the rows are stamped with CURRENT_DATE there; the local
// clock or time zone could give another day.
QDate hoje()
{
    return valor(QStringLiteral("SELECT CURRENT_DATE")).toDate();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and leftovers accumulate in the
// shared tables. Checks therefore filter by the title, order or customer they created, or compare
// counts taken before and after. A new test that leaves pending totals for customer 1 or 2 would
// upset the conciliation tests.
class TstQuitacao : public QObject
{
    Q_OBJECT

    // An open instalment.
    qint64 titulo(double vlliq, int moeda = kPromissoria, const QVariant &parcela = QStringLiteral("1"),
                  const QVariant &numped = 500, int codcli = 1, double perc = 0, const QVariant &cxencerrado = {})
    {
        // The commission is derived from the rate: 100 at 5 gives 5.00. numped is bound twice, as
        // the order and as the original order, and a null QVariant stores NULL. dtquitacao is not
        // set, which is what leaves the title open, and the fixed due date lets a test check that
        // a remainder inherits it.
        return Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                                       " dtvencimento, moeda, moedaorig, PERCCOMISS, VLCOMISSAO, historico, cxencerrado,"
                                       " NumPedOrig) VALUES (?, ?, ?, ?, CURRENT_DATE, 'S', '2030-05-10', ?, ?, ?, ?, ?, ?, ?)"),
                        {numped, codcli, parcela, vlliq, moeda, QString::number(moeda), perc, vlliq * perc / 100,
                         QStringLiteral("VENDA À VISTA"), cxencerrado, numped})
            .lastInsertId()
            .toLongLong();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The cases type amounts with a comma for decimals and a dot for thousands, and the
        // expected messages quote them the same way, so the default locale is fixed instead of
        // taken from the machine.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // These codes come back in the assertions: user 5 as codusurbaixa, till 1 as codcaixa and
        // employee 3 as CodFunc in portador. Changing one here means changing total() too.
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("3");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (2, 'PROMISSORIA', 'PR'),"
                                " (3, 'CHEQUE', 'CH'), (4, 'DUPLICATA', 'DS')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ANA'), (2, 'BETO'), (3, 'CARLA'),"
                                " (99, 'CONSUMIDOR')"));
        // The accepted cheque in trocaDeNumerarios names this bank code.
        Db::exec(QStringLiteral("INSERT INTO bancos (codbanco, banco) VALUES ('1', 'BANCO DO BRASIL')"));
        // The bank for duplicatas starts as NULL because totalDuplicata first expects a refusal
        // without it. The consumer's code is set to the customer 99 inserted above.
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodCliConsumidor = ?, BancoRecebimentoDuplicata = NULL"),
                 {kConsumidor});
    }

    void init()
    {
        // Runs before each test function and each data row. usuarioSemFuncionario changes both
        // values, and without this reset the tests after it would run as the administrator with no
        // employee.
        Session::CodUsuario = QStringLiteral("5");
        Session::CodFuncionario = QStringLiteral("3");
    }

    // Received against the title as shown (two decimals): the remainder,
    // or a refusal when nothing would be left open.
    void parcial_data()
    {
        // Column names and types must match the QFETCH calls in parcial(), which look them up by
        // name at run time.
        QTest::addColumn<double>("titulo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("restante");
        QTest::newRow("100,00 recebe 30,00") << 100.0 << QStringLiteral("30,00") << 70.0;
        QTest::newRow("1.500,00 recebe 1.000,00") << 1500.0 << QStringLiteral("1.000,00") << 500.0;
        QTest::newRow("recebe 0: tudo em aberto") << 100.0 << QStringLiteral("0") << 100.0;
        // The title is rounded to 33.33 before subtracting, so 33.33 - 10.00 leaves 23.33 and not
        // 23.333.
        QTest::newRow("33,333 vale 33,33") << 33.333 << QStringLiteral("10,00") << 23.33;
        QTest::newRow("o valor inteiro: recusado") << 100.0 << QStringLiteral("100,00") << 0.0;
        // Measured against the raw 33.333 a receipt of 33.33 would leave 0.003 open; against the
        // rounded value it leaves 0, so the refusal applies.
        QTest::newRow("33,333 inteiro: recusado") << 33.333 << QStringLiteral("33,33") << 0.0;
    }
    void parcial()
    {
        QFETCH(double, titulo);
        QFETCH(QString, digitado);
        QFETCH(double, restante);
        bool ok = false;
        const double recebido = ParseValor(digitado, &ok);
        QVERIFY(ok);
        // this-> is needed because the fetched variable titulo hides the helper of the same name.
        // The title gets instalment 2 and a 5% commission so that both can be followed into the
        // remainder.
        const qint64 origem = this->titulo(titulo, kPromissoria, QStringLiteral("2"), 500, 1, 5);
        // Compared in centavos, since a subtraction of doubles such as 33.33 - 10 need not equal
        // 23.33 exactly.
        QCOMPARE(SaldoParcial(Arredonda(titulo, 2), recebido), Centavos(restante));
        if (Centavos(restante) <= 0) {
            // The full value has to go through QuitaTotal; the partial receipt refuses it and the
            // source stays unsettled.
            QVERIFY_THROWS_EXCEPTION(RecusaCaixa, QuitaParcial(origem, titulo, 1, recebido));
            QVERIFY(valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {origem}).isNull());
            return;
        }
        // The source row becomes the received part, and the returned key is that of a new row
        // holding what is still owed.
        const qint64 novo = QuitaParcial(origem, titulo, 1, recebido);
        const auto src = Db::first(QStringLiteral("SELECT vlliq, VLCOMISSAO, moeda, moedaorig, dtquitacao, codbanco"
                                                  " FROM contasreceber WHERE codrec = ?"),
                                   {origem});
        QCOMPARE(Centavos(src->value(0).toDouble()), Centavos(recebido));
        // The commission is split with the value: for 100.00 at 5%, receiving 30.00 leaves 1.50 on
        // the source and 3.50 on the remainder, still 5.00 together.
        QCOMPARE(Centavos(src->value(1).toDouble()), Centavos(recebido * 0.05));
        QCOMPARE(src->value(2).toInt(), kDinheiro);
        // The settled row now says cash, and moedaorig is what still records that it was a
        // promissory note.
        QCOMPARE(src->value(3).toString(), QString::number(kPromissoria));
        QCOMPARE(src->value(4).toDate(), hoje());
        const auto r = Db::first(QStringLiteral("SELECT vlliq, moeda, dtvencimento, CodRecOrig, parcela, dtquitacao,"
                                                " VLCOMISSAO, cxencerrado FROM contasreceber WHERE codrec = ?"),
                                 {novo});
        // The remainder stays a promissory note with the same due date and instalment number,
        // open, and tied to its source through CodRecOrig.
        QCOMPARE(Centavos(r->value(0).toDouble()), Centavos(restante));
        QCOMPARE(r->value(1).toInt(), kPromissoria);
        QCOMPARE(r->value(2).toDate(), QDate(2030, 5, 10));
        QCOMPARE(r->value(3).toLongLong(), origem);
        QCOMPARE(r->value(4).toString(), QStringLiteral("2"));
        QVERIFY(r->value(5).isNull());
        QCOMPARE(Centavos(r->value(6).toDouble()), Centavos(restante * 0.05));
        QVERIFY(r->value(7).isNull());
        // Both halves count here: the receipt leaves two bearer rows between the settled source
        // and the new remainder.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec IN (?, ?)"), {origem, novo}), 2);
    }

    // A source line with parcel '0' and no order, already closed.
    void parcialDeLinhaSemParcela()
    {
        // The source has instalment '0', a NULL order and a closing date, three values that the
        // remainder each treats in its own way.
        const qint64 origem = titulo(50, kPromissoria, QStringLiteral("0"), QVariant(), 1, 0, QDate(2026, 1, 2));
        const qint64 novo = QuitaParcial(origem, 50, 1, 20);
        const auto r = Db::first(QStringLiteral("SELECT parcela, numped, cxencerrado FROM contasreceber WHERE codrec = ?"),
                                 {novo});
        // Instalment '0' becomes '1' on the remainder, whereas parcial() shows that '2' is kept.
        // Instalment '0' is also how the conciliation tests store pending totals.
        QCOMPARE(r->value(0).toString(), QStringLiteral("1"));
        // toLongLong() gives 0 for a stored 0 and for NULL alike, so this accepts either.
        QCOMPARE(r->value(1).toLongLong(), 0);
        // The closing date is copied from the source; in parcial(), where the source had none, the
        // remainder has none.
        QCOMPARE(r->value(2).toDate(), QDate(2026, 1, 2));
    }

    // The amount given to the writer is checked as the box reads it: more
    // decimals than a centavo (a receipt of 0,001 would settle the line at
    // 0,00 and open a new one), a value the column cannot keep or no number
    // is refused with the reader's message; nothing is written.
    void parcialValorRecusado_data()
    {
        QTest::addColumn<double>("recebido");
        QTest::newRow("10,005") << 10.005;
        QTest::newRow("0,001") << 0.001;
        QTest::newRow("1e15") << 1e15;
        // NaN compares false with everything, so a test such as recebido <= 0 would let it
        // through; it needs a check of its own.
        QTest::newRow("não é número") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("negativo") << -5.0;
    }
    void parcialValorRecusado()
    {
        QFETCH(double, recebido);
        // With a title of 100, the amounts 10.005 and 0.001 are well below the value, so their
        // refusal can come from the decimals alone.
        const qint64 t = titulo(100);
        QString recusa;
        try {
            QuitaParcial(t, 100, 1, recebido);
        } catch (const RecusaCaixa &e) {
            recusa = e.mensagem();
        }
        // Comparing the text, and not just the exception type, makes sure the amount rule refused.
        // 1e15 also exceeds the title, and a refusal for that reason would fail here.
        QCOMPARE(recusa, MensagemNumero(QStringLiteral("Valor Recebido"), RegraNumero::dinheiro()));
        QVERIFY(valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {t}).isNull());
        // CodRecOrig points from a remainder to its source, so a zero count means no remainder was
        // opened.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE CodRecOrig = ?"), {t}), 0);
    }

    void parcialRecusada_data()
    {
        QTest::addColumn<int>("moeda");
        // Duplicatas and cheques cannot be received in part; total() and totalDuplicata() show the
        // same kinds being settled in full.
        QTest::newRow("duplicata") << kDuplicata;
        QTest::newRow("cheque") << kCheque;
    }
    void parcialRecusada()
    {
        QFETCH(int, moeda);
        const qint64 t = titulo(100, moeda);
        // 10 of 100 is an acceptable amount, as parcial() shows for a promissory note, which
        // leaves the kind as the reason for refusing.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, QuitaParcial(t, 100, 1, 10));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE CodRecOrig = ?"), {t}), 0);
    }

    void total()
    {
        const qint64 t = titulo(80, kCheque);
        // The second and third arguments are the value and customer as the caller read them. They
        // are compared with the row again when settling, as linhaMudouEmOutraEstacao shows.
        QuitaTotal(t, 80, 1);
        const auto r = Db::first(QStringLiteral("SELECT moeda, moedaorig, dtquitacao, codbanco, codcaixa, codusurbaixa,"
                                                " codconta FROM contasreceber WHERE codrec = ?"),
                                 {t});
        QCOMPARE(r->value(0).toInt(), kDinheiro);
        QCOMPARE(r->value(1).toString(), QString::number(kCheque));
        QCOMPARE(r->value(2).toDate(), hoje());
        QCOMPARE(r->value(3).toInt(), 1);
        QCOMPARE(r->value(4).toInt(), 1);
        QCOMPARE(r->value(5).toInt(), 5);
        QCOMPARE(r->value(6).toInt(), 1);
        // The bearer row takes its employee from the session, which init() sets to 3.
        QCOMPARE(valor(QStringLiteral("SELECT CodFunc FROM portador WHERE CodRec = ?"), {t}).toInt(), 3);
        // Settled: a second receipt is refused and writes nothing.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, QuitaTotal(t, 80, 1));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {t}), 1);
    }

    void totalDuplicata()
    {
        const qint64 t = titulo(80, kDuplicata);
        // A duplicata needs a configured receiving bank; while the parameter is NULL the receipt
        // is refused, and the same title can be settled once it is set.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, QuitaTotal(t, 80, 1));
        Db::exec(QStringLiteral("UPDATE cadparametos SET BancoRecebimentoDuplicata = 7"));
        QuitaTotal(t, 80, 1);
        // The configured bank 7 replaces the bank 1 that total() finds on a cheque, while the till
        // stays the session's.
        QCOMPARE(valor(QStringLiteral("SELECT codbanco FROM contasreceber WHERE codrec = ?"), {t}).toInt(), 7);
        QCOMPARE(valor(QStringLiteral("SELECT codcaixa FROM contasreceber WHERE codrec = ?"), {t}).toInt(), 1);
        // The parameter row is shared by the whole run, so the initial NULL is put back for later
        // tests.
        Db::exec(QStringLiteral("UPDATE cadparametos SET BancoRecebimentoDuplicata = NULL"));
    }

    void usuarioSemFuncionario()
    {
        const qint64 t = titulo(10);
        // Employee '0' stands for a user with no employee linked. Both kinds of receipt refuse it,
        // and the title stays open for the administrator's attempt below.
        Session::CodFuncionario = QStringLiteral("0");
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, QuitaTotal(t, 10, 1));
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, QuitaParcial(t, 10, 1, 1));
        // The administrator may.
        Session::CodUsuario = QStringLiteral("1");
        QuitaTotal(t, 10, 1);
        // The administrator's receipt still writes a bearer row, with no employee in it.
        QCOMPARE(valor(QStringLiteral("SELECT CodFunc FROM portador WHERE CodRec = ?"), {t}).toInt(), 0);
    }

    // Changed at another workstation after the list or the dialog read the
    // line: the receipt waits for that workstation's lock, reads the line
    // again and refuses, naming it and what happened, with nothing written.
    void linhaMudouEmOutraEstacao_data()
    {
        QTest::addColumn<bool>("parcial");
        QTest::addColumn<QString>("outra");
        QTest::addColumn<QString>("mensagem");   // %1: the line
        const QString valor = QStringLiteral("UPDATE contasreceber SET vlliq = 45 WHERE codrec = ?");
        // The %1 survives in the column and is filled with the title's key only in the test,
        // because the key does not exist while the data rows are being built.
        const QString alterado = QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: o valor"
                                                " passou de 40,00 para 45,00. Nada foi gravado: o título continua em"
                                                " aberto.");
        const QString excluido =
            QStringLiteral("O título %1 não foi encontrado: foi excluído em outra estação. Nada foi gravado.");
        QTest::newRow("total, valor") << false << valor << alterado;
        // Qt Test stores a plain string literal as a QString, so it fits the column without
        // QStringLiteral.
        QTest::newRow("total, excluído") << false << "DELETE FROM contasreceber WHERE codrec = ?" << excluido;
        QTest::newRow("parcial, valor") << true << valor << alterado;
        QTest::newRow("parcial, quitado")
            << true << "UPDATE contasreceber SET dtquitacao = CURRENT_DATE WHERE codrec = ?"
            << "O título %1 já foi quitado em outra estação. Nada foi gravado.";
        // Moved to another customer while "Tem certeza..." was open: one
        // customer's title is never settled by another's payment.
        const QString outroCliente = QStringLiteral("UPDATE contasreceber SET codcli = 3 WHERE codrec = ?");
        const QString mudouCliente = QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: passou"
                                                    " do cliente 1 para o cliente 3. Nada foi gravado: o título continua"
                                                    " em aberto.");
        QTest::newRow("total, cliente") << false << outroCliente << mudouCliente;
        QTest::newRow("parcial, cliente") << true << outroCliente << mudouCliente;
    }
    // Each data row runs its own statement from a second connection while the receipt is made here
    // with the old value 40 and customer 1.
    void linhaMudouEmOutraEstacao()
    {
        QFETCH(bool, parcial);
        QFETCH(QString, outra);
        QFETCH(QString, mensagem);
        const qint64 t = titulo(40);
        // Taken before the receipt, so that a stray remainder row shows up as a changed total
        // below.
        const int linhas = conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber"));
        QString problema;
        const QString recusa = TestDb::RecusaComOutraEstacao<RecusaCaixa>(
            kSchema, outra, {t},
            [&] {
                if (parcial)
                    QuitaParcial(t, 40, 1, 15);
                else
                    QuitaTotal(t, 40, 1);
            },
            problema);
        // Checked first: a problem in the staged second connection would make the message
        // comparison meaningless.
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(recusa, mensagem.arg(t));
        // The DELETE case itself removes one row, so the expected total is one lower there; in the
        // other cases it must be unchanged.
        const int apagadas = outra.startsWith(QLatin1String("DELETE")) ? 1 : 0;
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), linhas - apagadas);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {t}), 0);
        // User 5 is this session's user, so a match would mean the refused receipt had still
        // marked the line. The case settled elsewhere sets only dtquitacao and does not match.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ? AND codusurbaixa = 5"), {t}), 0);
    }

    // Two workstations receive the same line at the same moment: it is
    // settled once, with one bearer row; the other is refused.
    void duasEstacoes()
    {
        // Even rounds (0, 2, 4) set a partial receipt against a full one; odd rounds (1, 3) set
        // two full ones against each other. Repeating gives either side the chance to win.
        for (int rodada = 0; rodada < 5; ++rodada) {
            const qint64 t = titulo(40);
            // Outcomes are counted in the threads and compared after the joins, because a QCOMPARE
            // failing inside the lambda would merely return from the lambda.
            std::atomic<int> prontos{0}, quitados{0}, recusados{0}, erros{0};
            const auto estacao = [&](int n, bool parcial) {
                // A Qt database connection may be used only by the thread that created it, so each
                // station opens its own. The name includes station and round to keep it unique.
                QSqlDatabase db = TestDb::openExtra(QStringLiteral("estacao%1_%2").arg(n).arg(rodada), kSchema);
                ++prontos;
                // Both threads wait here until the other has connected; otherwise connection time
                // would decide the order and the receipts would rarely overlap.
                while (prontos.load() < 2)
                    std::this_thread::yield();
                try {
                    if (parcial)
                        QuitaParcial(t, 40, 1, 15, db);
                    else
                        QuitaTotal(t, 40, 1, db);
                    ++quitados;
                } catch (const RecusaCaixa &) {
                    ++recusados;
                } catch (...) {
                    // Kept apart from refusals so that a deadlock or lock timeout on the losing
                    // side fails the test instead of passing as a refusal.
                    ++erros;
                }
                db.close();
            };
            std::thread a(estacao, 1, rodada % 2 == 0);
            std::thread b(estacao, 2, false);
            a.join();
            b.join();
            QCOMPARE(erros.load(), 0);
            QCOMPARE(quitados.load(), 1);
            QCOMPARE(recusados.load(), 1);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {t}), 1);
            // One remainder if the partial receipt won, none if the full one did; two would mean
            // the line was received twice.
            QVERIFY(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE CodRecOrig = ?"), {t}) <= 1);
        }
    }

    // Another workstation holds the line (its till is settling it): the
    // receipt here is answered within the person's short wait, refused with
    // a message that says so, and stores nothing; once the other lets go,
    // receiving it again goes through.
    void linhaEmUsoEmOutraEstacao()
    {
        const qint64 t = titulo(40);
        {
            // Held until it is told to let go.
            TestDb::OutraEstacao outra(kSchema, QStringLiteral("SELECT codrec FROM contasreceber WHERE codrec = ? FOR UPDATE"),
                                       {t}, Db::main(), 1000);
            try {
                QuitaTotal(t, 40, 1);
                QFAIL("the held line was received");
            } catch (const Db::Error &e) {
                QCOMPARE(e.message(), Db::mensagemRegistroEmUso());
            } catch (const std::exception &e) {
                QFAIL(e.what());
            }
            // One try met the lock: the receipt was not tried again.
            QVERIFY2(outra.esperasVistas() <= 1, qPrintable(QString::number(outra.esperasVistas())));
            QVERIFY(valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {t}).isNull());
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {t}), 0);
            // Released explicitly before the scope ends, so the checks on the other station run
            // after it has finished and the receipt below meets no lock.
            outra.termina();
            QVERIFY(!outra.soltouAposEsperas());
            QVERIFY(outra.erro().isEmpty());
        }
        QuitaTotal(t, 40, 1);
        QCOMPARE(valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {t}).toDate(), hoje());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {t}), 1);
    }

    // The list of the F10 selection is bound values, never statement text.
    void pedidosDigitados_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<qint64>>("pedidos");
        QTest::addColumn<bool>("valido");
        // Spaces around the numbers are ignored, and the typed order is kept.
        QTest::newRow("três") << QStringLiteral("12, 15,20") << QList<qint64>{12, 15, 20} << true;
        QTest::newRow("vírgula sobrando") << QStringLiteral("7,") << QList<qint64>{7} << true;
        // One bad piece rejects the whole text: the list comes back empty, not holding the 1 that
        // precedes the parenthesis.
        QTest::newRow("injeção") << QStringLiteral("1) OR (1=1") << QList<qint64>{} << false;
        QTest::newRow("vazio") << QString() << QList<qint64>{} << false;
    }
    void pedidosDigitados()
    {
        QFETCH(QString, texto);
        QFETCH(QList<qint64>, pedidos);
        QFETCH(bool, valido);
        // Starts as true so that the false expected for bad text has to be set by the parser.
        bool ok = true;
        QCOMPARE(NumerosDePedidos(texto, &ok), pedidos);
        QCOMPARE(ok, valido);
    }

    // Two titles of 60,00 and 40,00 exchanged for cash 30,00 today and a
    // cheque 70,00 next month; the commission is the titles' overall rate.
    void trocaDeNumerarios()
    {
        const qint64 pedido = Db::exec(QStringLiteral("INSERT INTO pedido (status, Estatistica, codcli) VALUES ('V', 'S', 1)"))
                                  .lastInsertId()
                                  .toLongLong();
        // 60.00 at 5% carries 3.00 of commission; the second title, from another order and another
        // customer, carries none. Together that is 3.00 over 100.00, the 3% expected below, and
        // not the 2.5 that averaging the rates would give.
        const qint64 t1 = titulo(60, kPromissoria, QStringLiteral("1"), pedido, 1, 5);
        const qint64 t2 = titulo(40, kPromissoria, QStringLiteral("2"), 777, 2, 0);
        const TitulosTroca tt = LeTitulosTroca({t1, t2});
        QCOMPARE(tt.total, 100.0);
        QCOMPARE(tt.percentual, 3.0);
        PlanoTitulos plano(pedido, 1, tt.total);
        LinhaPlano dinheiro;
        dinheiro.parcela = 1;
        dinheiro.codmoeda = kDinheiro;
        dinheiro.valor = 30;
        // The cash falls due after the cheque although it is entered first, so the order checked
        // at the end has to come from the dates and not from the typing.
        dinheiro.vencimento = hoje().addMonths(2);
        plano.Adiciona(dinheiro);
        LinhaPlano cheque = dinheiro;
        cheque.parcela = 2;
        cheque.codmoeda = kCheque;
        cheque.valor = 70;
        cheque.vencimento = hoje().addMonths(1);
        cheque.numBanco = 2;
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, plano.Adiciona(cheque));
        cheque.numBanco = 1;
        cheque.numCheque = QStringLiteral("123");
        plano.Adiciona(cheque);
        // 100 - 30 - 70 leaves 0. Had the refused cheque been kept in the plan, the balance would
        // be 70 lower.
        QCOMPARE(plano.totais().saldo, 0.0);
        LinhaPendente linha{pedido, 1, QStringLiteral("ANA"), 7};
        // The titles are read again at the moment of concluding; ConcluiTroca compares what it is
        // given with the stored rows.
        ConcluiTroca(linha, QStringLiteral("TROCA ÁGIL"), LeTitulosTroca({t1, t2}), plano);
        // The exchanged titles are deleted, not settled, including the one that belonged to
        // customer 2.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec IN (?, ?)"), {t1, t2}), 0);
        const QList<QSqlRecord> novas = Db::rows(QStringLiteral("SELECT parcela, vlliq, moeda, dtquitacao, StatusCH,"
                                                                " cxencerrado, PERCCOMISS, historico, codcli, CodVendedor"
                                                                " FROM contasreceber WHERE numped = ? ORDER BY parcela"),
                                                 {pedido});
        QCOMPARE(novas.size(), 2);
        // In due-date order: the cheque first, the cash (due later) second.
        QCOMPARE(novas.at(0).value(2).toInt(), kCheque);
        QVERIFY(novas.at(0).value(3).isNull());
        QCOMPARE(novas.at(0).value(4).toString(), QStringLiteral("CP"));
        QCOMPARE(novas.at(1).value(2).toInt(), kDinheiro);
        // Cash is settled on the spot despite its later due date, while the cheque stays open.
        QCOMPARE(novas.at(1).value(3).toDate(), hoje());
        QCOMPARE(novas.at(1).value(4).toString(), QStringLiteral("CP"));
        for (const QSqlRecord &r : novas) {
            QCOMPARE(r.value(5).toDate(), hoje());
            QCOMPARE(r.value(6).toDouble(), 3.0);
            // The history is stored without accents: 'ÁGIL' was passed in and 'AGIL' is read back.
            QCOMPARE(r.value(7).toString(), QStringLiteral("TROCA AGIL"));
            QCOMPARE(r.value(9).toInt(), 7);
        }
        // Plan lines live in cadformapag while the plan is being built, and concluding removes
        // them.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {pedido}), 0);
        QCOMPARE(valor(QStringLiteral("SELECT PedidoComiss FROM pedido WHERE numped = ?"), {pedido}).toLongLong(), pedido);
    }

    // A plan above the titles makes a credit; a title settled or changed
    // meanwhile stops the exchange.
    void trocaComSobraETituloQuitado()
    {
        const qint64 t = titulo(100, kPromissoria, QStringLiteral("1"), 801, 1);
        PlanoTitulos plano(801, 1, 100);
        LinhaPlano l;
        l.parcela = 1;
        l.codmoeda = kPromissoria;
        l.valor = 120;
        l.vencimento = hoje();
        plano.Adiciona(l);
        // 120 planned against 100 of titles leaves 20, which is booked as the customer's credit
        // under the order number.
        ConcluiTroca({801, 1, QStringLiteral("ANA"), 0}, QString(), LeTitulosTroca({t}), plano);
        QCOMPARE(valor(QStringLiteral("SELECT valor FROM credcli WHERE NumPedOrig = 801")).toDouble(), 20.0);

        const qint64 q = titulo(50, kPromissoria, QStringLiteral("1"), 802, 1);
        PlanoTitulos outro(802, 1, 50);
        l.valor = 50;
        outro.Adiciona(l);
        // This reading is kept from before the settlement, so ConcluiTroca receives titles that
        // have since been closed.
        const TitulosTroca lidos = LeTitulosTroca({q});
        QuitaTotal(q, 50, 1);
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, ConcluiTroca({802, 1, QStringLiteral("ANA"), 0}, QString(), lidos, outro));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {q}), 1);
        // A refused exchange leaves the plan's line in place, so it could be tried again; that is
        // why the test discards the plan itself.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = 802")), 1);
        outro.Descarta();

        // Changed at another workstation after the plan was made for it
        // (50,00 to 40,00): refused naming it, no credit of the difference.
        const qint64 m = titulo(50, kPromissoria, QStringLiteral("1"), 803, 1);
        PlanoTitulos terceiro(803, 1, 50);
        terceiro.Adiciona(l);
        const TitulosTroca lidoAntes = LeTitulosTroca({m});
        // A direct update stands in for the other workstation. lidoAntes still says 50.00 and the
        // plan adds up to 50.00, so without the comparison the 10.00 difference would look like a
        // surplus.
        Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = 40 WHERE codrec = ?"), {m});
        try {
            ConcluiTroca({803, 1, QStringLiteral("ANA"), 0}, QString(), lidoAntes, terceiro);
            QFAIL("exchanged at a value changed since it was read");
        } catch (const RecusaCaixa &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: o valor"
                                                  " passou de 50,00 para 40,00. Nada foi gravado: o título continua em"
                                                  " aberto.")
                                       .arg(m));
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE NumPedOrig = 803")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {m}), 1);
        terceiro.Descarta();
    }

    void consumidorNaoTomaPrazo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("recusado");
        // These kinds are the ones the consumer customer cannot take; the two rows after the loop
        // show kinds that remain allowed.
        for (const char *t : {"CH", "DS", "PR", "CN", "VB", "BD"})
            QTest::newRow(t) << QString::fromLatin1(t) << true;
        QTest::newRow("D") << QStringLiteral("D") << false;
        QTest::newRow("CC") << QStringLiteral("CC") << false;
    }
    void consumidorNaoTomaPrazo()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, recusado);
        QCOMPARE(PlanoTitulos::RecusadaAoConsumidor(tipo), recusado);
    }

    // Three pending totals of 100, 200 and 300 paid by one plan of 600: the
    // instalments carry the current row's order; the totals are gone.
    void conciliacaoSelecionados()
    {
        QList<qint64> pendentes;
        QList<qint64> pedidos;
        // The commissions are a tenth of each value, 10 + 20 + 30 = 60 over 600, which gives the
        // 10% checked below. A pending total is marked by instalment '0' and acertado 'N'.
        for (double v : {100.0, 200.0, 300.0}) {
            const qint64 p = Db::exec(QStringLiteral("INSERT INTO pedido (status, Estatistica, tipopedido, codcli,"
                                                     " dtfatura) VALUES ('V', 'S', 'P', 2, CURRENT_DATE)"))
                                 .lastInsertId()
                                 .toLongLong();
            pedidos << p;
            pendentes << Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento,"
                                                 " acertado, VLCOMISSAO) VALUES (?, 2, '0', ?, CURRENT_DATE, 'N', ?)"),
                                  {p, v, v / 10})
                             .lastInsertId()
                             .toLongLong();
        }
        const ConjuntoPendentes c = PendentesSelecionados(pendentes);
        QCOMPARE(c.total, 600.0);
        QCOMPARE(c.percentual, 10.0);
        // The first order is the current row, and the new instalments and the link from the other
        // orders will point to it.
        const LinhaPendente linha{pedidos.first(), 2, QStringLiteral("BETO"), 4};
        PlanoTitulos plano(linha.numped, 2, c.total);
        LinhaPlano l;
        l.parcela = 1;
        l.codmoeda = kPromissoria;
        l.valor = 300;
        l.vencimento = hoje().addMonths(1);
        plano.Adiciona(l);
        // Short of the total: refused, nothing written.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, ConcluiConciliacao(linha, c, plano, false));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE parcela = '0' AND codcli = 2")), 3);
        // The same plan goes on after the refusal: a second 300 completes the 600, so the failed
        // attempt must not have consumed the first line.
        l.parcela = 2;
        l.vencimento = hoje().addMonths(2);
        plano.Adiciona(l);
        QVERIFY(ConcluiConciliacao(linha, c, plano, false));   // the schema seeds a Borderô kind
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE parcela = '0' AND codcli = 2")), 0);
        const QList<QSqlRecord> inst = Db::rows(QStringLiteral("SELECT numped, parcela, vlliq, VLCOMISSAO, NumPedOrig"
                                                               " FROM contasreceber WHERE codcli = 2 AND acertado = 'S'"
                                                               " ORDER BY parcela"));
        QCOMPARE(inst.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(inst.at(i).value(0).toLongLong(), linha.numped);
            QCOMPARE(inst.at(i).value(1).toString(), QString::number(i + 1));
            // Each instalment of 300 takes the overall 10%, so 30, whatever the rates of the
            // separate totals were.
            QCOMPARE(inst.at(i).value(3).toDouble(), 30.0);
            QCOMPARE(inst.at(i).value(4).toLongLong(), linha.numped);
        }
        // The three orders, the current one included, become type 'E' and point to the current
        // order.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped IN (?, ?, ?) AND tipopedido = 'E'"
                                      " AND NumPedOrig = ?"),
                       {pedidos.at(0), pedidos.at(1), pedidos.at(2), linha.numped}),
                 3);
        // Concluded once: a second conclusion finds the totals gone.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, ConcluiConciliacao(linha, c, plano, false));
    }

    // The customer's dialog takes every pending total of the customer and
    // turns a surplus into a credit.
    void conciliacaoDoCliente()
    {
        // Titles made by the helper have acertado 'S', so those earlier tests left for customer 1
        // are not picked up, and just these two rows make up the 25.00.
        for (double v : {10.0, 15.0})
            Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado)"
                                    " VALUES (950, 1, '0', ?, CURRENT_DATE, 'N')"),
                     {v});
        const ConjuntoPendentes c = PendentesDoCliente(1);
        QCOMPARE(c.codrecs.size(), 2);
        QCOMPARE(c.total, 25.0);
        PlanoTitulos plano(950, 1, c.total);
        LinhaPlano l;
        l.parcela = 1;
        l.codmoeda = kDinheiro;
        l.valor = 30;
        l.vencimento = hoje();
        plano.Adiciona(l);
        // 30 against 25 is a surplus of 5. With the last argument false it is refused; the same
        // plan with true is accepted further down and books the credit.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, ConcluiConciliacao({950, 1, QStringLiteral("ANA"), 0}, c, plano, false));
        // Lowered at another workstation after the dialog read it (15,00 to
        // 12,00): refused naming it, no credit of the difference booked.
        Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = 12 WHERE codrec = ?"), {c.codrecs.last()});
        try {
            ConcluiConciliacao({950, 1, QStringLiteral("ANA"), 0}, c, plano, true);
            QFAIL("concluded over a total changed since it was read");
        } catch (const RecusaCaixa &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("O lançamento %1 foi alterado em outra estação depois de lido aqui: o valor"
                                                  " passou de 15,00 para 12,00. Nada foi gravado: os lançamentos continuam"
                                                  " em aberto.")
                                       .arg(c.codrecs.last()));
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE NumPedOrig = 950")), 0);
        // Putting the value back makes the old reading valid again: the comparison is of values,
        // so the same c and plano can be concluded.
        Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = 15 WHERE codrec = ?"), {c.codrecs.last()});
        ConcluiConciliacao({950, 1, QStringLiteral("ANA"), 0}, c, plano, true);
        QCOMPARE(valor(QStringLiteral("SELECT valor FROM credcli WHERE NumPedOrig = 950")).toDouble(), 5.0);
        QCOMPARE(PendentesDoCliente(1).codrecs.size(), 0);
    }

    // The receipt list is read in due-date order when the text matches many
    // customers (or nothing was typed) and from the customers otherwise;
    // both ways list the same titles in the same order.
    void titulosPelaOrdem_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("pelaOrdem");
        // The expected choice depends on how many customers match: an empty text or a prefix
        // shared by more than kClientesPelaOrdem goes by due date, a narrow one goes from the
        // customers.
        QTest::newRow("nada digitado") << int(FiltroTitulos::Nome) << QString() << true;
        QTest::newRow("prefixo de muitos") << int(FiltroTitulos::Nome) << QStringLiteral("MUITOS") << true;
        QTest::newRow("prefixo de poucos") << int(FiltroTitulos::Nome) << QStringLiteral("MUITOS 00001") << false;
        QTest::newRow("um nome") << int(FiltroTitulos::Nome) << QStringLiteral("ANA") << false;
        QTest::newRow("CPF de muitos") << int(FiltroTitulos::CPF) << QStringLiteral("111") << true;
        // Searching by order takes the other path although many orders start with 7; for this
        // filter it goes by due date when nothing is typed.
        QTest::newRow("pedido") << int(FiltroTitulos::Pedido) << QStringLiteral("7") << false;
        QTest::newRow("pedido, nada digitado") << int(FiltroTitulos::Pedido) << QString() << true;
    }
    void titulosPelaOrdem()
    {
        QFETCH(int, filtro);
        QFETCH(QString, texto);
        QFETCH(bool, pelaOrdem);
        // The function runs once per data row, so the bulk rows are inserted only the first time.
        if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente WHERE codcli >= 5000")).toInt() == 0) {
            // Just more customers than the limit share the prefix; their
            // open titles fall due on a few dates, so the key decides ties.
            Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, cpf) SELECT 5000 + seq,"
                                    " CONCAT('MUITOS ', LPAD(seq, 5, '0')), CONCAT('111.', seq) FROM seq_1_to_%1")
                         .arg(kClientesPelaOrdem + 1));
            // One title in four is settled, leaving 2250 open over five due dates, 450 on each.
            // With so many ties, the two queries agree only if both break them in the same way.
            Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                                    " dtvencimento, moeda, moedaorig, dtquitacao) SELECT 7000 + seq, 5000 + seq % 1001,"
                                    " '1', 10, CURRENT_DATE, 'S', CURRENT_DATE + INTERVAL (seq % 5) DAY, 2, '2',"
                                    " IF(seq % 4 = 0, CURRENT_DATE, NULL) FROM seq_1_to_3000"));
        }
        const auto f = FiltroTitulos(filtro);
        const QString padrao = PadraoPrefixo(texto);
        QCOMPARE(TitulosPelaOrdem(f, padrao), pelaOrdem);
        // Runs the listing with either strategy and the same pattern, keeping just the keys in the
        // order returned.
        const auto chaves = [&](bool ordem) {
            QList<qint64> c;
            for (const QSqlRecord &r : Db::rows(SqlTitulosAberto(f, false, ordem), {padrao}))
                c << r.value(QStringLiteral("codrec")).toLongLong();
            return c;
        };
        const QList<qint64> porOrdem = chaves(true);
        // QList equality depends on position, so this checks the order of the titles as well as
        // which ones are listed.
        QCOMPARE(chaves(false), porOrdem);
        // Two empty lists would also be equal, so each search must find something for the
        // comparison to count.
        QVERIFY(!porOrdem.isEmpty());
    }
};

// Runs under QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstQuitacao)
#include "tst_quitacao.moc"
