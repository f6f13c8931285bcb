/*
 * Exercises, against a database schema created for the run, the numbering, insertion and renaming
 * of accounts in a tree of codes, the test that says whether a management account may be deleted,
 * and the use of own cheque leaves. The schema and the session user are set up once and shared, so
 * rows left by one case are seen by the later ones. QTest runs the slots in the order they are
 * declared, and some need it: the two-workstation case and the renaming case work on accounts 1.02
 * and 1.01, which incluiPelosNiveis inserts. A refusal is expected as a Recusa exception, in
 * several cases followed by a query showing that the rows stayed as they were.
 */
#include "banking/chequeproprio.h"
#include "banking/contasgerenciais.h"
#include "banking/planocontas.h"
#include "banking/recusa.h"
#include "platform/db.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QTest>
#include <atomic>
#include <thread>

namespace {

// Also handed to openExtra, so that the extra connections reach the same tables as the main one.
const QString kSchema = QStringLiteral("tst_planocontas");

// Reads one integer, either a count or the generated key of a cheque leaf. toInt() turns a NULL
// into 0, so 0 is not proof that a row was found.
int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

} // namespace

// The accounting plan's code rule, the management accounts' deletion guard
// and the use of own cheque leaves.
class TstPlanoContas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this once, before the first case. The plan tables are emptied from level 4 up to
    // the top accounts, so children go before their parents.
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("4");
        // creditoNoCaixa expects this name in UsuarioPagamento and inside the Historico text.
        Session::NomeUsuario = QStringLiteral("GERENTE");
        // These cases build their own plan, not the one the schema ships.
        for (const char *t : {"cadcontacontabilnv4", "cadcontacontabilnv3", "cadcontacontabilnv2", "cadcontacontabilnv1",
                              "CadContaContabil"})
            Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Account 1 carries the normal tree, 2 is kept for the limit of children, and the
        // nine-digit one gives the longest codes. Account 7 must stay absent, because
        // incluiRecusada uses it as an unknown parent.
        Db::exec(QStringLiteral("INSERT INTO CadContaContabil (CodConta, Descricao) VALUES (1, 'ATIVO'), (2, 'PASSIVO'),"
                                " (123456789, 'LONGA')"));
    }

    // The rows fix both ends of the rule: levels 1 to 3 append two digits, for orders 1 to 99, and
    // level 4 appends three, for 1 to 999. An order that needs one more digit is refused, not
    // written wider.
    void codigoFilho_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("pai");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("esperado");   // empty: refused
        QTest::newRow("nível 1, primeira") << 1 << "1" << 1 << "1.01";
        QTest::newRow("nível 1, décima") << 1 << "1" << 10 << "1.10";
        QTest::newRow("nível 1, 99") << 1 << "1" << 99 << "1.99";
        QTest::newRow("nível 1, 100 recusada") << 1 << "1" << 100 << "";
        QTest::newRow("nível 2, primeira") << 2 << "1.01" << 1 << "1.01.01";
        QTest::newRow("nível 3, primeira") << 3 << "1.01.01" << 1 << "1.01.01.01";
        QTest::newRow("nível 3, 100 recusada") << 3 << "1.01.01" << 100 << "";
        QTest::newRow("nível 4, primeira") << 4 << "1.01.01.01" << 1 << "1.01.01.01.001";
        QTest::newRow("nível 4, 999") << 4 << "1.01.01.01" << 999 << "1.01.01.01.999";
        QTest::newRow("nível 4, 1000 recusada") << 4 << "1.01.01.01" << 1000 << "";
        // Numbering starts at 1, so 0 is refused and never becomes 1.01.00.
        QTest::newRow("ordem 0 recusada") << 2 << "1.01" << 0 << "";
    }
    void codigoFilho()
    {
        QFETCH(int, nivel);
        QFETCH(QString, pai);
        QFETCH(int, ordem);
        QFETCH(QString, esperado);
        // The empty string marks a refusal because no accepted code can be empty; the call is then
        // expected to throw instead of being compared.
        if (esperado.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(Recusa, CodigoFilho(nivel, pai, ordem));
            return;
        }
        QCOMPARE(CodigoFilho(nivel, pai, ordem), esperado);
    }

    // Down the five levels from account 1, with a fourteen-character (and a
    // longer) level-4 code stored whole.
    void incluiPelosNiveis()
    {
        // Typed in lower case on purpose: the query further down expects CIRCULANTE, so the
        // insertion has to store upper case.
        const QString n1 = IncluiContaContabil(1, QStringLiteral("1"), QStringLiteral("circulante"));
        QCOMPARE(n1, QStringLiteral("1.01"));
        // A second child of the same parent takes the next order, 02. The account stays in the
        // plan, and duasEstacoesNoMesmoPai builds on it.
        QCOMPARE(IncluiContaContabil(1, QStringLiteral("1"), QStringLiteral("NÃO CIRCULANTE")), QStringLiteral("1.02"));
        const QString n2 = IncluiContaContabil(2, n1, QStringLiteral("DISPONÍVEL"));
        QCOMPARE(n2, QStringLiteral("1.01.01"));
        const QString n3 = IncluiContaContabil(3, n2, QStringLiteral("CAIXA"));
        QCOMPARE(n3, QStringLiteral("1.01.01.01"));
        const QString n4 = IncluiContaContabil(4, n3, QStringLiteral("CAIXA GERAL"));
        QCOMPARE(n4, QStringLiteral("1.01.01.01.001"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Descricao FROM cadcontacontabilnv1 WHERE CodContaN1 = '1.01'")).toString(),
                 QStringLiteral("CIRCULANTE"));
        // A level-4 row keeps its parent's whole code in CodContaN3, not just its own last part.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT CodContaN3 FROM cadcontacontabilnv4 WHERE codcontan4 = ?"), {n4}).toString(),
                 n3);

        // Each turn passes the code just returned as the next parent: 123456789, then
        // 123456789.01, .01.01, .01.01.01 and at last .01.01.01.001. That is 22 characters, and
        // reading the description back by that code fails if the column cut it.
        QString longo = QStringLiteral("123456789");
        for (int nivel = 1; nivel <= 4; ++nivel)
            longo = IncluiContaContabil(nivel, longo, QStringLiteral("LONGA %1").arg(nivel));
        QCOMPARE(longo, QStringLiteral("123456789.01.01.01.001"));
        QCOMPARE(DescricaoContaN4(longo), QStringLiteral("LONGA 4"));
    }

    // One reason for refusal per row. The parents of the two description rows exist, so only the
    // text can be what is refused there.
    void incluiRecusada_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("pai");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("pai inexistente") << 2 << "9.99" << "X";
        QTest::newRow("conta do topo inexistente") << 1 << "7" << "X";
        // Three spaces, not an empty string: a description made only of blanks counts as missing.
        QTest::newRow("descrição vazia") << 1 << "2" << "   ";
        QTest::newRow("descrição longa") << 1 << "2" << QString(61, QLatin1Char('A'));
    }
    void incluiRecusada()
    {
        QFETCH(int, nivel);
        QFETCH(QString, pai);
        QFETCH(QString, descricao);
        // The rows try levels 1 and 2, so the two tables are counted together before and after; a
        // row slipping into either one would change the sum.
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM cadcontacontabilnv1"))
                          + conta(QStringLiteral("SELECT COUNT(*) FROM cadcontacontabilnv2"));
        QVERIFY_THROWS_EXCEPTION(Recusa, IncluiContaContabil(nivel, pai, descricao));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcontacontabilnv1"))
                     + conta(QStringLiteral("SELECT COUNT(*) FROM cadcontacontabilnv2")),
                 antes);
    }

    // A parent with 99 children takes no 100th.
    void limiteDeFilhos()
    {
        const QString pai = IncluiContaContabil(1, QStringLiteral("2"), QStringLiteral("EXIGÍVEL"));
        // The 99 children are written straight to the table, with codes ending in .x1 to .x99 that
        // IncluiContaContabil would not give. The next child would be number 100, which does not
        // fit the two digits of level 2.
        for (int i = 1; i <= 99; ++i)
            Db::exec(QStringLiteral("INSERT INTO cadcontacontabilnv2 (CodContaN1, CodContaN2, Descricao) VALUES (?, ?, 'X')"),
                     {pai, pai + QStringLiteral(".x%1").arg(i)});
        QVERIFY_THROWS_EXCEPTION(Recusa, IncluiContaContabil(2, pai, QStringLiteral("DEMAIS")));
        // Counting again shows that the refused insertion left no row behind.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcontacontabilnv2 WHERE CodContaN1 = ?"), {pai}), 99);
    }

    // Two workstations adding under one parent at once get two codes.
    void duasEstacoesNoMesmoPai()
    {
        // A new level-2 account under 1.02, without children, so the codes given below start at
        // 01.
        const QString pai = IncluiContaContabil(2, QStringLiteral("1.02"), QStringLiteral("INVESTIMENTOS"));
        // Both threads change these counters, so they are atomic.
        std::atomic<int> prontos{0}, erros{0};
        // Each thread appends only to the list of its own number, and the lists are read after
        // both joins, so no lock is needed.
        QStringList codigos[2];
        const auto estacao = [&](int n) {
            // Opened inside the thread because a Qt database connection may only be used by the
            // thread that created it. The name carries the thread number, as two connections
            // cannot share one.
            QSqlDatabase db = TestDb::openExtra(QStringLiteral("plano%1").arg(n), kSchema);
            // Each thread reports itself ready and waits for the other. Without this the first
            // could finish its five insertions while the second was still connecting, and nothing
            // would compete.
            ++prontos;
            while (prontos.load() < 2)
                std::this_thread::yield();
            // An exception leaving a thread function would end the whole program, so it is counted
            // here and checked by the main thread after the joins.
            try {
                for (int i = 0; i < 5; ++i)
                    codigos[n] << IncluiContaContabil(3, pai, QStringLiteral("E%1 %2").arg(n).arg(i), db);
            } catch (...) {
                ++erros;
            }
            db.close();
        };
        std::thread a(estacao, 0), b(estacao, 1);
        a.join();
        b.join();
        QCOMPARE(erros.load(), 0);
        // Two threads with five insertions each must give ten codes. A code given twice would
        // vanish in removeDuplicates and leave fewer than ten.
        QStringList todos = codigos[0] + codigos[1];
        todos.sort();
        todos.removeDuplicates();
        QCOMPARE(todos.size(), 10);
        // The order always has two digits at this level, so sorting as text is also sorting by
        // number. Ten different codes ending at .10 mean that no number was skipped.
        QCOMPARE(todos.last(), pai + QStringLiteral(".10"));
    }

    void alteraDescricao()
    {
        AlteraDescricaoContaContabil(1, QStringLiteral("1.01"), QStringLiteral("ativo circulante"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Descricao FROM cadcontacontabilnv1 WHERE CodContaN1 = '1.01'")).toString(),
                 QStringLiteral("ATIVO CIRCULANTE"));
        // No account 1.77 was ever inserted: renaming an unknown code is refused, not silently
        // ignored as an UPDATE of zero rows would be.
        QVERIFY_THROWS_EXCEPTION(Recusa, AlteraDescricaoContaContabil(1, QStringLiteral("1.77"), QStringLiteral("X")));
    }

    // Accounts 1, 2 and 9 are refused although neither title inserted by the case uses them.
    // Accounts 50 and 51 are refused for one title each, which checks the payable and the
    // receivable side apart.
    void excluiContaGerencial_data()
    {
        QTest::addColumn<int>("codconta");
        QTest::addColumn<bool>("pode");
        QTest::newRow("conta 1 do sistema") << 1 << false;
        QTest::newRow("conta 2 do sistema") << 2 << false;
        QTest::newRow("conta 9 do sistema") << 9 << false;
        QTest::newRow("usada num título a pagar") << 50 << false;
        QTest::newRow("usada num título a receber") << 51 << false;
        QTest::newRow("sem uso") << 52 << true;
    }
    void excluiContaGerencial()
    {
        QFETCH(int, codconta);
        QFETCH(bool, pode);
        // The slot runs once per data row on the same schema, so from the second run on these
        // accounts already exist and IGNORE skips them.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadcontagerencial (codconta, descricao) VALUES (50, 'A'), (51, 'B'),"
                                " (52, 'C')"));
        // Both title tables are emptied so that each run has exactly one title on 50, one on 51
        // and none on 52.
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
        Db::exec(QStringLiteral("INSERT INTO contaspagar (codconta, valor) VALUES (50, 10)"));
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codconta, vlliq) VALUES (51, 10)"));
        // The function returns the reason against deletion; an empty text means that the account
        // may go.
        QCOMPARE(MotivoNaoExcluiContaGerencial(codconta).isEmpty(), pode);
    }

    // A leaf is used once: the second use, also from another workstation,
    // changes nothing.
    void folhaUsadaDuasVezes()
    {
        Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque, DtEmissaoTalao) VALUES (1, 100, CURRENT_DATE)"));
        const int cod = conta(QStringLiteral("SELECT CodCheque FROM cadchequeproprio WHERE NumCheque = 100"));
        UsoFolha u;
        u.codcheque = cod;
        u.valor = 150.5;
        u.dtPagamento = QDate(2030, 1, 10);
        u.favorecido = QStringLiteral("FORNECEDOR A");
        u.historico = QStringLiteral("PRIMEIRO USO");
        u.codUsuarioPagamento = 4;
        UsaFolha(u);
        // A second connection stands for the other workstation. The same leaf is sent with another
        // value and history, so an overwrite would show up as 999 or SEGUNDO USO in the row read
        // below.
        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("folha2"), kSchema);
        u.valor = 999;
        u.historico = QStringLiteral("SEGUNDO USO");
        QVERIFY_THROWS_EXCEPTION(Recusa, UsaFolha(u, outra));
        const auto r = Db::first(QStringLiteral("SELECT Valor, Historico, DtPagamento FROM cadchequeproprio WHERE CodCheque = ?"),
                                 {cod});
        QCOMPARE(r->value(0).toDouble(), 150.5);
        QCOMPARE(r->value(1).toString(), QStringLiteral("PRIMEIRO USO"));
        QCOMPARE(r->value(2).toDate(), QDate(2030, 1, 10));
    }

    // Each row breaks one condition of a use: a value above zero and a valid date.
    void usoFolhaRecusado_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QDate>("data");
        QTest::newRow("valor 0") << 0.0 << QDate(2030, 1, 1);
        QTest::newRow("valor negativo") << -5.0 << QDate(2030, 1, 1);
        QTest::newRow("sem data") << 10.0 << QDate();
    }
    void usoFolhaRecusado()
    {
        QFETCH(double, valor);
        QFETCH(QDate, data);
        // The three rows share leaf 200; IGNORE relies on the unique key over bank and number to
        // keep it single.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadchequeproprio (CodBanco, NumCheque) VALUES (1, 200)"));
        const int cod = conta(QStringLiteral("SELECT CodCheque FROM cadchequeproprio WHERE NumCheque = 200"));
        UsoFolha u;
        u.codcheque = cod;
        u.valor = valor;
        u.dtPagamento = data;
        QVERIFY_THROWS_EXCEPTION(Recusa, UsaFolha(u));
        // A payment date still NULL shows that the leaf was not taken. It also keeps the next data
        // row meaningful, since a used leaf would be refused for that reason instead.
        QVERIFY(Db::scalar(QStringLiteral("SELECT DtPagamento FROM cadchequeproprio WHERE CodCheque = ?"), {cod}).isNull());
    }

    // The same bank and number twice: the check finds it, the unique key refuses it.
    void folhaDuplicada()
    {
        Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque) VALUES (1, 0)"));
        const int cod = conta(QStringLiteral("SELECT CodCheque FROM cadchequeproprio WHERE CodBanco = 1 AND NumCheque = 0"));
        QVERIFY(FolhaDuplicada(1, 0));
        // The third argument leaves one leaf out of the search, so a leaf being edited does not
        // count as its own duplicate.
        QVERIFY(!FolhaDuplicada(1, 0, cod));
        // The number alone does not clash: bank 2 may have the same one.
        QVERIFY(!FolhaDuplicada(2, 0));
        // Caught by hand because the kind of error matters too. The flag stays false both when the
        // insertion passes and when it fails for another reason.
        bool recusou = false;
        try {
            Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque) VALUES (1, 0)"));
        } catch (const Db::Error &e) {
            recusou = e.isDuplicateKey();
        }
        QVERIFY(recusou);
    }

    void creditoNoCaixa()
    {
        Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque) VALUES (1, 300)"));
        const int cod = conta(QStringLiteral("SELECT CodCheque FROM cadchequeproprio WHERE NumCheque = 300"));
        // The refused zero comes first: the credit of 80 that follows on the same leaf succeeds
        // only if the refusal left it unused.
        QVERIFY_THROWS_EXCEPTION(Recusa, CreditaChequeNoCaixa(cod, 0));
        CreditaChequeNoCaixa(cod, 80);
        const auto r = Db::first(QStringLiteral("SELECT Valor, Favorecido, UsuarioPagamento, CodUsuarioPagamento, DtPagamento,"
                                                " Historico FROM cadchequeproprio WHERE CodCheque = ?"),
                                 {cod});
        QCOMPARE(r->value(0).toDouble(), 80.0);
        QCOMPARE(r->value(1).toString(), QStringLiteral("CAIXA EMPRESA"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("GERENTE"));
        // Only the user's name is stored here; the code column stays NULL, while UsaFolha is given
        // a code by its caller.
        QVERIFY(r->value(3).isNull());
        QVERIFY(!r->value(4).isNull());
        // Only the fixed beginning is compared; what follows EM is left open.
        QVERIFY(r->value(5).toString().startsWith(QStringLiteral("CHEQUE USADO PARA ALIMENTAR CAIXA DA EMPRESA POR GERENTE EM ")));
        // Crediting uses up the leaf as a payment does, so a second credit is refused even with a
        // valid value.
        QVERIFY_THROWS_EXCEPTION(Recusa, CreditaChequeNoCaixa(cod, 10));
    }
};

QTEST_GUILESS_MAIN(TstPlanoContas)
#include "tst_planocontas.moc"
