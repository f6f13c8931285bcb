/*
 * Exercises the rules that move a cheque from state to state, first as pure decisions and then
 * through the code that writes them to a real database. Tests insert their own cheque lines, build
 * a deposit or custody batch or call the writer directly, and read back the line, its bearer rows
 * and its ledger rows. Refusals are checked as closely as successes, since a refused move must
 * leave no trace. The tests share one schema and one session set up at the start, and their rows
 * stay there, so checks go by cheque or batch key, or against figures taken beforehand.
 */
#include "banking/cheques.h"
#include "banking/livrocaixa.h"
#include "banking/lotecheques.h"
#include "banking/recusa.h"
#include "banking/tfrmextratocontasgerenciais.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"
#include "till/fechamentocaixa.h"
#include "till/planocaixa.h"
#include "tests/common/testdb.h"

#include <QSqlRecord>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

const QString kSchema = QStringLiteral("tst_cheques");
// These keys must match the rows initTestCase() inserts, where the SQL repeats them as plain
// numbers (21, 22 and 30). fechamentoDepoisDoDeposito() repeats 30 and 21 in its own INSERT too,
// so a change here has to be made in those places as well.
constexpr int kCheque = 21, kCartao = 22;
constexpr int kCliente = 30;

int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

// The column is put into the SQL text because a placeholder can stand for a value but not for a
// name; checkedName() is applied to it first. The result stays a QVariant so that a test can tell
// NULL from an empty or zero value, as the checks on dtquitacao and StatusCH do.
QVariant campo(qint64 codrec, const QString &coluna)
{
    // The column names come from the tests' own literals.
    return Db::scalar(QStringLiteral("SELECT %1 FROM contasreceber WHERE codrec = ?").arg(Db::checkedName(coluna)),
                      {codrec});
}

// A cheque line as the till leaves it: billed, agreed, a cheque kind.
qint64 cheque(const QString &estado, double valor = 100, const QString &numero = QStringLiteral("000123"),
              int moeda = kCheque)
{
    // An empty `estado` is bound as a null string, so StatusCH becomes NULL and not ''. The line
    // falls due 30 days after billing and already has cxencerrado filled; a test that needs other
    // dates updates them, and the till closing test uses an INSERT of its own that leaves
    // cxencerrado out.
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " acertado, moeda, moedaorig, numcheque, numbanco, StatusCH, cxencerrado)"
                                   " VALUES (?, 500, '1', ?, CURRENT_DATE, CURRENT_DATE + INTERVAL 30 DAY, 'S', ?, ?, ?,"
                                   " '237', ?, CURRENT_DATE)"),
                    {kCliente, valor, moeda, QString::number(moeda), numero,
                     estado.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(estado)})
        .lastInsertId()
        .toLongLong();
}

// Everything a move wrote for these cheques, in their order: the line's
// moved columns, its bearer rows and its ledger rows (the keys and the
// server's clock left out).
QStringList escrito(const QList<qint64> &cheques)
{
    // One string per cheque, so two runs can be compared as whole lists and a mismatch shows which
    // cheque differs.
    QStringList out;
    for (const qint64 c : cheques) {
        // CONCAT_WS skips NULL arguments, which would shift the later fields and let two different
        // lines read alike. The IFNULL(..., '-') around the nullable columns keeps each in its
        // place: a line with no bank but till 3 gives '-|3' and not just '3'.
        const auto linha = Db::first(
            QStringLiteral("SELECT CONCAT_WS('|', StatusCH, IFNULL(dtquitacao, '-'), IFNULL(codbanco, '-'),"
                           " IFNULL(codcaixa, '-'), IFNULL(codusurbaixa, '-'), IFNULL(CodDeposito, '-'),"
                           " IFNULL(CodCustodia, '-'), IFNULL(Custodiado, '-'), IFNULL(TransfFornec, '-'),"
                           " IFNULL(QtDevolucao, '-'), IFNULL(DtDevolucao, '-'), IFNULL(UsuarioDevolucao, '-'), moeda,"
                           " IFNULL(codconta, '-'), IFNULL(historico, '-'))"
                           " FROM contasreceber WHERE codrec = ?"),
            {c});
        QString r = linha->value(0).toString();
        for (const QSqlRecord &p :
             Db::rows(QStringLiteral("SELECT CONCAT_WS('|', DtPorte, IFNULL(CodFunc, '-'), IFNULL(CodBanco, '-'),"
                                     " IFNULL(CodCli, '-'), IFNULL(CodFornec, '-'), Historico, CodUsuario, Usuario)"
                                     " FROM portador WHERE CodRec = ? ORDER BY CodPortador"),
                      {c}))
            r += QStringLiteral(" / portador ") + p.value(0).toString();
        // The ledger is read in key order, so the text also shows the order in which the rows were
        // written, not just their content.
        for (const QSqlRecord &e : Db::rows(QStringLiteral("SELECT CONCAT_WS('|', valor, historico, data, codusuario, usuario)"
                                                           " FROM extratocheque WHERE codrec = ? ORDER BY codextr"),
                                            {c}))
            r += QStringLiteral(" / extrato ") + e.value(0).toString();
        out << r;
    }
    return out;
}

// Adds the bearer rows and the ledger rows of these cheques. A move taken once leaves one of each,
// so a moved cheque counts 2 and a cheque whose move was refused counts 0. The key is bound twice
// because each subquery has its own placeholder.
int escritos(const QList<qint64> &cheques)
{
    int n = 0;
    for (const qint64 c : cheques)
        n += conta(QStringLiteral("SELECT (SELECT COUNT(*) FROM portador WHERE CodRec = ?)"
                                  " + (SELECT COUNT(*) FROM extratocheque WHERE codrec = ?)"),
                   {c, c});
    return n;
}

// Whether the book lists the deposit `lote`.
bool listaDeposito(const QList<LivroCaixa::Linha> &linhas, qint64 lote)
{
    for (const LivroCaixa::Linha &l : linhas)
        if (l.origem == LivroCaixa::Origem::DepositoCheque && l.lanc == lote)
            return true;
    return false;
}

// A header that GravaLote() accepts. The lower-case x in the branch number is deliberate:
// deposito() expects it back from the table as '1234-X'. The bank is number 1, whose name the
// ledger texts in these tests give as BANCO DO BRASIL.
CabecalhoLote cabecalho()
{
    CabecalhoLote c;
    c.data = QDate::currentDate();
    c.numbanco = 1;
    c.agencia = QStringLiteral("1234-x");
    c.contaCorrente = QStringLiteral("55001-2");
    return c;
}

// Two workstations, each on its own connection, saving these two deposits at
// the same moment. Counts the saves, the refusals and the database errors.
struct Estacoes
{
    // Every save ends in exactly one of the three counts, so for two stations they add up to 2. A
    // lock or connection error is kept apart from a refusal because the tests accept one refusal
    // but no error.
    int gravados = 0, recusados = 0, erros = 0;
};
Estacoes gravamJuntas(qint64 l1, qint64 l2, const QString &nome)
{
    // The threads share these counters, hence the atomics. `prontos` is the starting gate and the
    // other three collect the outcomes.
    std::atomic<int> prontos{0}, gravados{0}, recusados{0}, erros{0};
    const auto estacao = [&](int n, qint64 lote) {
        // The connection is opened inside the thread because Qt allows a QSqlDatabase connection
        // to be used only from the thread that created it. The name carries the round and the
        // station, for example dep0_1 and dep0_2, so no two threads or rounds share one.
        QSqlDatabase db = TestDb::openExtra(QStringLiteral("%1_%2").arg(nome).arg(n), kSchema);
        ++prontos;
        // Each thread waits until both have connected. Without this gate the first could finish
        // its save while the second was still connecting, and the two saves would hardly ever
        // compete.
        while (prontos.load() < 2)
            std::this_thread::yield();
        // Both kinds of exception are caught here because one that left the thread's function
        // would end the whole test program through std::terminate.
        try {
            GravaLote(TipoLote::Deposito, lote, cabecalho(), db);
            ++gravados;
        } catch (const Recusa &) {
            ++recusados;
        } catch (const Db::Error &e) {
            qWarning() << e.message();
            ++erros;
        }
        db.close();
    };
    // The lambda holds references to the counters on this stack frame, so both threads have to be
    // joined before the counts are read and the function returns.
    std::thread a(estacao, 1, l1);
    std::thread b(estacao, 2, l2);
    a.join();
    b.join();
    return {gravados.load(), recusados.load(), erros.load()};
}

} // namespace

// The cheque state machine, the one writer of cheque moves, and the bank
// batches (deposit and custody) built on it.
class TstCheques : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        // The writer takes the person from the session, and later checks depend on these values:
        // user 5 appears in codusurbaixa, TESOURARIA closes the history texts, and employee 4
        // becomes the bearer of a cheque the bank returns.
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("4");
        Session::CodEmpresa = QStringLiteral("1");
        // The type column separates the two kinds: 21 is a cheque ('CH') and 22 a card ('CC'). The
        // tests use the card line to show that the batches and the writer refuse a line that is
        // not a cheque.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH'),"
                                " (22, 'CARTÃO', 'CC')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (30, 'MARIA DAS JOIAS')"));
    }

    void init()
    {
        // Qt Test runs this before every test function and every data row. It puts both settlement
        // parameters back to 'S', which depositoSemBaixa() changes to 'N'; without it the tests
        // after that one would find deposited cheques still open.
        Db::exec(QStringLiteral("UPDATE cadparametos SET BaixaCHDeposito = 'S', BaixaCHCustodia = 'S'"));
    }

    // Every move from every state: the next state, or a refusal.
    void maquina_data()
    {
        QTest::addColumn<int>("movimento");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("devolucoes");
        QTest::addColumn<bool>("permitido");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("reabre");
        // Eleven states, the first being none at all. Each of the nine moves below is tried from
        // all of them, which gives 99 rows, and two more are added by hand for return counts that
        // the state alone does not tell.
        const QStringList estados{QString(), QStringLiteral("CA"),  QStringLiteral("CP"),  QStringLiteral("CC"),
                                  QStringLiteral("CDP"), QStringLiteral("CD1"), QStringLiteral("CD2"),
                                  QStringLiteral("RM"),  QStringLiteral("PF"),  QStringLiteral("CDC"),
                                  QStringLiteral("RDP")};
        using M = MovimentoCheque;
        // For each move, the states it accepts and what follows.
        const auto linha = [&](M m, const char *nome, const QHash<QString, QString> &aceitos, bool reabre = false) {
            // A state missing from `aceitos` is a refusal, expected with an empty next state and
            // no reopening. A state present with an empty value is still accepted, which is how
            // reconciling a line without a state is expressed. So deposit from CA expects
            // permitted and CDP, while deposit from RM expects refused and an empty state.
            for (const QString &e : estados) {
                // The number of returns follows from the state here: 1 for CD1, 2 for CD2 and 0
                // for the others. CD1 with one return therefore goes to CD2, and CD2 with two is
                // refused.
                const int qt = e == QLatin1String("CD1") ? 1 : e == QLatin1String("CD2") ? 2 : 0;
                QTest::addRow("%s de %s", nome, e.isEmpty() ? "sem situação" : qPrintable(e))
                    << int(m) << e << qt << aceitos.contains(e) << aceitos.value(e) << (aceitos.contains(e) && reabre);
            }
        };
        // Every state but those refused; a line without a state too (its
        // move fills one first, MoveCheques; here it matches no refusal).
        const auto todos = [&](const QString &para, const QStringList &menos) {
            // An empty `para` means the state stays as it is: CA maps to CA. Otherwise every
            // accepted state leads to `para`, even when the cheque is already there, so receiving
            // by hand from RM is accepted and gives RM again.
            QHash<QString, QString> h;
            for (const QString &e : estados)
                if (!menos.contains(e))
                    h.insert(e, para.isEmpty() ? e : para);
            return h;
        };
        // Deposit and custody take the same four states. The values are left empty here because
        // comDestino() fills them in; it works on its own copy of the hash, so this one can serve
        // for both moves.
        const QHash<QString, QString> aoBanco{{"CA", ""}, {"CP", ""}, {"CD1", ""}, {"CD2", ""}};
        auto comDestino = [](QHash<QString, QString> h, const QString &d) {
            for (auto i = h.begin(); i != h.end(); ++i)
                i.value() = d;
            return h;
        };
        linha(M::Deposito, "depósito", comDestino(aoBanco, QStringLiteral("CDP")));
        linha(M::Custodia, "custódia", comDestino(aoBanco, QStringLiteral("CC")));
        // A supplier takes any cheque in the company's hands, one the bank
        // returned or one received by deposit; not one at the bank, handed
        // back, paid in cash or passed on, nor one without a state.
        linha(M::PagamentoFornecedor, "fornecedor",
              {{"CA", "PF"}, {"CP", "PF"}, {"CD1", "PF"}, {"CD2", "PF"}, {"RDP", "PF"}});
        // Returned by the bank: CD1 from the bank's hands, at sight or
        // without a state, CD2 after a first return; CP (never went), RM,
        // CDC, RDP and a second return refused.
        linha(M::DevolucaoBanco, "devolução",
              {{"", "CD1"}, {"CA", "CD1"}, {"CC", "CD1"}, {"CDP", "CD1"}, {"PF", "CD1"}, {"CD1", "CD2"}}, true);
        linha(M::RecebidoEmMaos, "em mãos", todos(QStringLiteral("RM"), {QStringLiteral("CDC")}));
        // The two withdrawals accept a single state each and are not interchangeable: a cheque in
        // custody cannot be taken out of a deposit. Both lead to CP and reopen the line, whatever
        // state the cheque had before it went to the bank.
        linha(M::RetiradaDeposito, "retirada do depósito", {{"CDP", "CP"}}, true);
        linha(M::RetiradaCustodia, "retirada da custódia", {{"CC", "CP"}}, true);
        // Reconciliation refuses nothing and changes no state, so all eleven rows are permitted
        // and expect the state they started from, the empty one included.
        linha(M::Conciliacao, "conciliação", todos(QString(), {}));
        linha(M::DevolucaoCliente, "devolução ao cliente", todos(QStringLiteral("CDC"), {QStringLiteral("CDC")}));
        // A cheque already returned once and back at the bank returns a second time.
        QTest::addRow("devolução de CDP após uma devolução") << int(M::DevolucaoBanco) << QStringLiteral("CDP") << 1
                                                             << true << QStringLiteral("CD2") << true;
        // From the bank's hands the return count decides, not the state: CDP with one earlier
        // return gives CD2, and CC with two is refused, although CC with none is accepted and
        // gives CD1.
        QTest::addRow("devolução de CC após duas devoluções") << int(M::DevolucaoBanco) << QStringLiteral("CC") << 2
                                                              << false << QString() << false;
    }
    void maquina()
    {
        QFETCH(int, movimento);
        QFETCH(QString, estado);
        QFETCH(int, devolucoes);
        QFETCH(bool, permitido);
        QFETCH(QString, esperado);
        QFETCH(bool, reabre);
        // Only the decision is asked for, and no cheque line is involved. The writer's tests
        // further down show the same rules applied to the database.
        const DecisaoCheque d = ProximoEstado(MovimentoCheque(movimento), estado, devolucoes);
        QCOMPARE(d.permitido, permitido);
        QCOMPARE(d.estado, esperado);
        QCOMPARE(d.reabre, reabre);
        // A refusal must come with its reason and a permitted move must have none, so a caller may
        // show the text whenever `permitido` is false.
        QCOMPARE(d.recusa.isEmpty(), d.permitido);
    }

    void estadoInicial()
    {
        // A fixed date keeps the result independent of the day the test runs. Against 10 May, a
        // first date of 11 May gives CP, while 10 May itself and 7 May both give CA: only a later
        // date makes the cheque post-dated.
        const QDate hoje(2024, 5, 10);
        QCOMPARE(EstadoInicial(hoje.addDays(1), hoje), QStringLiteral("CP"));
        QCOMPARE(EstadoInicial(hoje, hoje), QStringLiteral("CA"));
        QCOMPARE(EstadoInicial(hoje.addDays(-3), hoje), QStringLiteral("CA"));
    }

    // A cheque line the till left without a state: the moves that take it
    // give it first the state the cheque control screen would (CA when due
    // the day it was billed, CP otherwise; none without dates) and move it
    // from there, in one transaction; a refusal leaves it as it was.
    void semSituacao_data()
    {
        QTest::addColumn<int>("movimento");
        QTest::addColumn<int>("prazo");          // days from billing to due; -1: no dates
        QTest::addColumn<QString>("esperado");   // the state after; "-": still none
        QTest::addColumn<QString>("recusa");     // empty: moved
        QTest::addColumn<bool>("quitado");
        using M = MovimentoCheque;
        // Due on the day it was billed, the line first becomes CA, a state the bank may return
        // from, and so ends in CD1. With 30 days to run, the next row, it would first become CP,
        // which the bank cannot return; the move is refused and the line must still have no state
        // afterwards.
        QTest::newRow("devolução, à vista") << int(M::DevolucaoBanco) << 0 << "CD1" << "" << false;
        QTest::newRow("devolução, pré-datado")
            << int(M::DevolucaoBanco) << 30 << "-" << "Este cheque não está em depósito ou em custódia" << false;
        QTest::newRow("em mãos") << int(M::RecebidoEmMaos) << 30 << "RM" << "" << true;
        QTest::newRow("conciliação, pré-datado") << int(M::Conciliacao) << 30 << "CP" << "" << true;
        QTest::newRow("conciliação, à vista") << int(M::Conciliacao) << 0 << "CA" << "" << true;
        // Without dates no first state can be worked out, yet reconciliation goes ahead: the line
        // is settled and still has no state. This is the one row where the move succeeds and '-'
        // is expected.
        QTest::newRow("conciliação, sem datas") << int(M::Conciliacao) << -1 << "-" << "" << true;
        QTest::newRow("devolução ao cliente") << int(M::DevolucaoCliente) << 30 << "CDC" << "" << true;
        // Deposit does not fill in a state by itself. With 30 days to run the line would become
        // CP, which a deposit accepts, but it is refused with a message that tells the user where
        // the state is given.
        QTest::newRow("depósito") << int(M::Deposito) << 30 << "-"
                                  << "Este cheque ainda não tem situação: abra o Controle de Cheques, que dá situação aos"
                                     " cheques que não têm, ou feche o caixa que o recebeu."
                                  << false;
    }
    void semSituacao()
    {
        QFETCH(int, movimento);
        QFETCH(int, prazo);
        QFETCH(QString, esperado);
        QFETCH(QString, recusa);
        QFETCH(bool, quitado);
        const qint64 c = cheque(QString());
        // cheque() always writes both dates, so the case without dates has to clear them;
        // otherwise the due date is moved to `prazo` days after billing, 0 giving the same day.
        if (prazo < 0)
            Db::exec(QStringLiteral("UPDATE contasreceber SET dtfaturamento = NULL, dtvencimento = NULL WHERE codrec = ?"), {c});
        else
            Db::exec(QStringLiteral("UPDATE contasreceber SET dtvencimento = dtfaturamento + INTERVAL ? DAY WHERE codrec = ?"),
                     {prazo, c});
        // The data for all the moves is filled in once, so the same body serves every row: batch
        // and bank for one kind of move, customer and history for another.
        DadosMovimento d;
        d.lote = 12;
        d.codbanco = 1;
        d.nomeBanco = QStringLiteral("BANCO DO BRASIL");
        d.codcli = kCliente;
        d.nomeCliente = QStringLiteral("MARIA DAS JOIAS");
        d.historico = QStringLiteral("DEVOLVIDO NO BALCÃO");
        const auto m = MovimentoCheque(movimento);
        // DecisaoAtual() is asked before anything is written and must foretell what MoveCheque()
        // then does, including the first state the writer would give the line.
        QCOMPARE(DecisaoAtual(c, m).permitido, recusa.isEmpty());
        try {
            const QString novo = MoveCheque(c, m, d);
            // Reaching this line means the cheque was moved, so a row that expects a refusal fails
            // here. The other way round, an unexpected refusal fails in the handler, where its
            // text is compared with an empty one.
            QVERIFY2(recusa.isEmpty(), "movido");
            QCOMPARE(novo, esperado == QLatin1String("-") ? QString() : esperado);
        } catch (const RecusaCheque &r) {
            QCOMPARE(r.mensagem(), recusa);
        }
        const QVariant estado = campo(c, QStringLiteral("StatusCH"));
        if (esperado == QLatin1String("-"))
            QVERIFY(estado.isNull());
        else
            QCOMPARE(estado.toString(), esperado);
        QCOMPARE(!campo(c, QStringLiteral("dtquitacao")).isNull(), quitado);
        // One bearer row for a move that went through and none for a refused one. Together with
        // the state check above, this shows that the first state and the move are kept or undone
        // together.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c}), recusa.isEmpty() ? 1 : 0);
    }

    // The bank returns a cheque twice through the writer; the third return is
    // refused with nothing written. Each return opens the line again.
    void devolucoesPeloBanco()
    {
        const qint64 c = cheque(QStringLiteral("CDP"));
        // The line is settled by hand first; otherwise dtquitacao would be empty from the start
        // and the check after the return would prove nothing about reopening.
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = CURRENT_DATE WHERE codrec = ?"), {c});
        QCOMPARE(MoveCheque(c, MovimentoCheque::DevolucaoBanco), QStringLiteral("CD1"));
        QVERIFY(campo(c, QStringLiteral("dtquitacao")).isNull());
        QCOMPARE(campo(c, QStringLiteral("QtDevolucao")).toInt(), 1);
        QCOMPARE(campo(c, QStringLiteral("UsuarioDevolucao")).toString(), QStringLiteral("TESOURARIA"));
        QCOMPARE(MoveCheque(c, MovimentoCheque::DevolucaoBanco), QStringLiteral("CD2"));
        QCOMPARE(campo(c, QStringLiteral("QtDevolucao")).toInt(), 2);
        // The count is taken just before the refused call and compared after it, so the check does
        // not depend on how many bearer rows the two good returns wrote.
        const int portador = conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c});
        try {
            MoveCheque(c, MovimentoCheque::DevolucaoBanco);
            QFAIL("terceira devolução aceita");
        } catch (const Recusa &r) {
            QCOMPARE(r.mensagem(), QStringLiteral("Este cheque foi devolvido duas vezes."));
        }
        QCOMPARE(campo(c, QStringLiteral("StatusCH")).toString(), QStringLiteral("CD2"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c}), portador);
        const auto ledger = Db::rows(QStringLiteral("SELECT historico, valor, usuario FROM extratocheque WHERE codrec = ?"
                                                    " ORDER BY codextr"),
                                     {c});
        QCOMPARE(ledger.size(), 2);
        QCOMPARE(ledger[0].value(0).toString(), QStringLiteral("CHEQUE DEVOLVIDO PELA 1ª VEZ"));
        QCOMPARE(ledger[1].value(0).toString(), QStringLiteral("CHEQUE DEVOLVIDO PELA 2ª VEZ"));
        QCOMPARE(ledger[1].value(1).toDouble(), 100.0);
        const auto p = Db::first(QStringLiteral("SELECT Historico, CodFunc, CodBanco, CodCli, CodFornec FROM portador"
                                                " WHERE CodRec = ? ORDER BY CodPortador LIMIT 1"),
                                 {c});
        // The text holds a date between these two parts that changes with the day of the run, so
        // only its beginning and end are compared. The two spaces after the full stop are part of
        // the stored text.
        QVERIFY(p->value(0).toString().startsWith(QStringLiteral("Cheque devolvido pela 1ª vez.  dia ")));
        QVERIFY(p->value(0).toString().endsWith(QStringLiteral(" por TESOURARIA")));
        // After a bank return the cheque is back in the company's hands: the bearer is the
        // session's employee, 4, and the bank, customer and supplier columns are empty. In a
        // deposit it is the other way round, with the bank filled and the employee empty.
        QCOMPARE(p->value(1).toInt(), 4);
        QVERIFY(p->value(2).isNull() && p->value(3).isNull() && p->value(4).isNull());
        // A post-dated cheque never went to the bank: the bank cannot return it.
        const qint64 pre = cheque(QStringLiteral("CP"));
        QVERIFY_THROWS_EXCEPTION(Recusa, MoveCheque(pre, MovimentoCheque::DevolucaoBanco));
        QCOMPARE(campo(pre, QStringLiteral("StatusCH")).toString(), QStringLiteral("CP"));
    }

    // Received by hand: cash kind, settled, history; then out of every
    // cheque picker.
    void recebidoEmMaos()
    {
        const qint64 c = cheque(QStringLiteral("CA"));
        MoveCheque(c, MovimentoCheque::RecebidoEmMaos);
        QCOMPARE(campo(c, QStringLiteral("StatusCH")).toString(), QStringLiteral("RM"));
        // The line changes its payment kind to 1 while moedaorig keeps the 21 it came in with, so
        // it can still be told that this money arrived as a cheque.
        QCOMPARE(campo(c, QStringLiteral("moeda")).toInt(), 1);
        QCOMPARE(campo(c, QStringLiteral("moedaorig")).toString(), QString::number(kCheque));
        QVERIFY(!campo(c, QStringLiteral("dtquitacao")).isNull());
        QCOMPARE(campo(c, QStringLiteral("historico")).toString(), QStringLiteral("CHEQUE RECEBIDO EM MÃOS POR TESOURARIA"));
        QVERIFY(!ProcuraChequeLote(TipoLote::Deposito, c));
        QVERIFY_THROWS_EXCEPTION(Recusa, MoveCheque(c, MovimentoCheque::DevolucaoBanco));
    }

    // A deposit: cheques added one by one, bad additions refused, saved in
    // one go: state, batch, settlement, bearer (the bank) and ledger rows.
    void deposito()
    {
        const qint64 a = cheque(QStringLiteral("CP"), 150.5, QStringLiteral("850001"));
        const qint64 b = cheque(QStringLiteral("CD1"), 80, QStringLiteral("850002"));
        const qint64 devolvido = cheque(QStringLiteral("CDC"));
        const qint64 semEstado = cheque(QString());
        const qint64 cartao = cheque(QStringLiteral("CA"), 10, QStringLiteral("1"), kCartao);
        // The batch exists in the database from here on, before it has any cheque; GravaLote()
        // later completes this same batch, and CancelaLote() is the way to drop it.
        const qint64 lote = IniciaLote(TipoLote::Deposito);
        QVERIFY(lote > 0);
        InsereChequeLote(TipoLote::Deposito, lote, a);
        InsereChequeLote(TipoLote::Deposito, lote, b);
        // A cheque another move took (deposited by another batch, handed
        // back) is said taken, not called invalid.
        const qint64 tomado = cheque(QStringLiteral("CDP"), 100, QStringLiteral("850003"));
        const QString valido = QStringLiteral("Por favor digite um cheque válido.");
        const QString tomadoPor = QStringLiteral("O cheque do lançamento %1 já foi tomado por outra movimentação (%2): não"
                                                 " pode mais ser depositado. Nada foi gravado.");
        // Two groups of refusals. The first two are cheques whose state shows that another
        // movement took them, and the message names that state. A line without a state, a card and
        // a key that does not exist all get the plain 'digite um cheque válido'.
        const QList<std::pair<qint64, QString>> ruins{
            {devolvido, tomadoPor.arg(devolvido).arg(QStringLiteral("cheque devolvido ao cliente"))},
            {tomado, tomadoPor.arg(tomado).arg(QStringLiteral("cheque depositado"))},
            {semEstado, valido},
            {cartao, valido},
            {qint64(999999), valido}};
        for (const auto &[ruim, mensagem] : ruins) {
            try {
                InsereChequeLote(TipoLote::Deposito, lote, ruim);
                QFAIL("cheque ruim aceito");
            } catch (const Recusa &r) {
                QCOMPARE(r.mensagem(), mensagem);
            }
        }
        try {
            InsereChequeLote(TipoLote::Deposito, lote, a);
            QFAIL("cheque repetido aceito");
        } catch (const Recusa &r) {
            QCOMPARE(r.mensagem(), QStringLiteral("Cheque já incluso no depósito"));
        }
        // Only the two good cheques are in the batch: neither the five bad ones nor the repeated
        // one left a line behind.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM depositoitens WHERE CodDeposito = ?"), {lote}), 2);
        // The value changed at another workstation after it was added: the
        // deposit is refused whole naming the cheque, nothing moved; at the
        // value added it goes.
        Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = 999 WHERE codrec = ?"), {a});
        try {
            GravaLote(TipoLote::Deposito, lote, cabecalho());
            QFAIL("deposited at a value changed since it was added");
        } catch (const Recusa &r) {
            // QString::arg() replaces every occurrence of the lowest marker left. The first call
            // puts the cheque number in %1 and the second puts the line's key in both places
            // marked %2.
            QCOMPARE(r.mensagem(), QStringLiteral("Cheque %1 (lançamento %2): O cheque do lançamento %2 foi alterado em"
                                                  " outra estação depois de lançado aqui: o valor passou de 150,50 para"
                                                  " 999,00. Nada foi gravado.")
                                       .arg(QStringLiteral("850001"))
                                       .arg(a));
        }
        QCOMPARE(campo(a, QStringLiteral("StatusCH")).toString(), QStringLiteral("CP"));
        QCOMPARE(campo(b, QStringLiteral("StatusCH")).toString(), QStringLiteral("CD1"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec IN (?, ?)"), {a, b}), 0);
        // Back to 150.50, the value it had when it was added. Otherwise the next saves would be
        // refused for the value again and would not reach what they are meant to show.
        Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = 150.5 WHERE codrec = ?"), {a});

        // A bank number with no record refuses the save. The batch survives that refusal and is
        // saved below with a good header, so a user can correct the header and try again.
        CabecalhoLote semBanco = cabecalho();
        semBanco.numbanco = 999;
        QVERIFY_THROWS_EXCEPTION(Recusa, GravaLote(TipoLote::Deposito, lote, semBanco));
        QCOMPARE(campo(a, QStringLiteral("StatusCH")).toString(), QStringLiteral("CP"));

        GravaLote(TipoLote::Deposito, lote, cabecalho());
        for (const qint64 c : {a, b}) {
            QCOMPARE(campo(c, QStringLiteral("StatusCH")).toString(), QStringLiteral("CDP"));
            QCOMPARE(campo(c, QStringLiteral("CodDeposito")).toLongLong(), lote);
            // The expected date is asked from the database, because the server's day may differ
            // from this machine's around midnight.
            QCOMPARE(campo(c, QStringLiteral("dtquitacao")).toDate(), Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate());
            QCOMPARE(campo(c, QStringLiteral("codusurbaixa")).toInt(), 5);
            const auto p = Db::first(QStringLiteral("SELECT CodBanco, CodFunc, Historico FROM portador WHERE CodRec = ?"), {c});
            QCOMPARE(p->value(0).toInt(), 1);
            QVERIFY(p->value(1).isNull());
            QVERIFY(p->value(2).toString().startsWith(
                QStringLiteral("Cheque enviado para Depósito ref. Depósito: %1 dia ").arg(lote)));
        }
        // The ledger carries the cheque's own amount, 150.50, and not the total of the deposit,
        // which would be 230.50 with the other cheque.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM extratocheque WHERE codrec = ?"), {a}).toDouble(), 150.5);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT historico FROM extratocheque WHERE codrec = ?"), {a}).toString(),
                 QStringLiteral("CHEQUE DEPOSITADO PARA O BANCO DO BRASIL"));
        const auto h = Db::first(QStringLiteral("SELECT Agencia, ContaCorrente, NumBanco, Gravado FROM deposito"
                                                " WHERE CodDeposito = ?"),
                                 {lote});
        QCOMPARE(h->value(0).toString(), QStringLiteral("1234-X"));
        QCOMPARE(h->value(3).toString(), QStringLiteral("S"));
        // A saved deposit takes nothing more and cannot be cancelled.
        QVERIFY_THROWS_EXCEPTION(Recusa, CancelaLote(TipoLote::Deposito, lote));
        // The cheque offered is a new one in state CA, which any open deposit would take, so only
        // the batch being saved already can explain the refusal.
        QVERIFY_THROWS_EXCEPTION(Recusa, InsereChequeLote(TipoLote::Deposito, lote, cheque(QStringLiteral("CA"))));
        // A deposited cheque goes to no second deposit.
        QVERIFY(!ProcuraChequeLote(TipoLote::Deposito, a));
    }

    // With the parameter 'N' the deposited cheques stay open.
    void depositoSemBaixa()
    {
        Db::exec(QStringLiteral("UPDATE cadparametos SET BaixaCHDeposito = 'N'"));
        // The parameter governs the settlement alone. The cheque still goes to CDP and leaves the
        // pickers; only dtquitacao stays empty.
        const qint64 c = cheque(QStringLiteral("CA"));
        const qint64 lote = IniciaLote(TipoLote::Deposito);
        InsereChequeLote(TipoLote::Deposito, lote, c);
        GravaLote(TipoLote::Deposito, lote, cabecalho());
        QCOMPARE(campo(c, QStringLiteral("StatusCH")).toString(), QStringLiteral("CDP"));
        QVERIFY(campo(c, QStringLiteral("dtquitacao")).isNull());
    }

    // Cancelling a batch being built deletes it with its lines; the cheque
    // keeps its state.
    void cancela()
    {
        const qint64 c = cheque(QStringLiteral("CA"));
        const qint64 lote = IniciaLote(TipoLote::Custodia);
        InsereChequeLote(TipoLote::Custodia, lote, c);
        CancelaLote(TipoLote::Custodia, lote);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM custodia WHERE CodCustodia = ?"), {lote}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM custodiaitens WHERE CodCustodia = ?"), {lote}), 0);
        QCOMPARE(campo(c, QStringLiteral("StatusCH")).toString(), QStringLiteral("CA"));
    }

    // One cheque in two deposits being built at two workstations, saved at
    // the same moment: one deposit takes it, the other is refused whole.
    void duasEstacoesDepositam()
    {
        // Which station wins depends on timing, so the race is run four times with new cheques and
        // batches to give both outcomes a chance.
        for (int rodada = 0; rodada < 4; ++rodada) {
            const qint64 c = cheque(QStringLiteral("CP"));
            const qint64 outro = cheque(QStringLiteral("CP"));
            const qint64 l1 = IniciaLote(TipoLote::Deposito);
            const qint64 l2 = IniciaLote(TipoLote::Deposito);
            InsereChequeLote(TipoLote::Deposito, l1, c);
            // Adding a cheque to a batch does not reserve it, which is why both batches accept
            // `c`; the conflict is settled when they are saved. The second batch also holds
            // `outro`, so a refusal there has to undo or avoid the move of a cheque that was in
            // order.
            InsereChequeLote(TipoLote::Deposito, l2, outro);
            InsereChequeLote(TipoLote::Deposito, l2, c);
            const Estacoes r = gravamJuntas(l1, l2, QStringLiteral("dep%1").arg(rodada));
            QCOMPARE(r.erros, 0);
            QCOMPARE(r.gravados, 1);
            QCOMPARE(r.recusados, 1);
            // One bearer row and one ledger row show that the shared cheque was moved once, not
            // twice with the second write hiding the first in the line's columns.
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c}), 1);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratocheque WHERE codrec = ?"), {c}), 1);
            // The line's own CodDeposito tells which batch won, and with it what state `outro`
            // must be in.
            const qint64 ficou = campo(c, QStringLiteral("CodDeposito")).toLongLong();
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM deposito WHERE Gravado = 'S' AND CodDeposito IN (?, ?)"),
                           {l1, l2}),
                     1);
            // The refused deposit wrote nothing: its other cheque is untouched.
            if (ficou == l1)
                QCOMPARE(campo(outro, QStringLiteral("StatusCH")).toString(), QStringLiteral("CP"));
            else
                QCOMPARE(campo(outro, QStringLiteral("StatusCH")).toString(), QStringLiteral("CDP"));
        }
    }

    // Custody: state CC (the custody flag stays 'N'); out of the batch before
    // saving leaves the cheque alone; after saving the line stays (refused)
    // until the cheque is taken out of custody, which deletes it and brings
    // the cheque back open and post-dated.
    void custodiaERetirada()
    {
        const qint64 a = cheque(QStringLiteral("CA"));
        const qint64 b = cheque(QStringLiteral("CD2"));
        const qint64 lote = IniciaLote(TipoLote::Custodia);
        InsereChequeLote(TipoLote::Custodia, lote, a);
        InsereChequeLote(TipoLote::Custodia, lote, b);
        // The items come back in the order they were added, and the test relies on it: position 0
        // is `a` and position 1 is `b`. The customer's name is read along with the cheque.
        const QList<ItemLote> itens = ItensLote(TipoLote::Custodia, lote);
        QCOMPARE(itens.size(), 2);
        QCOMPARE(itens[0].cheque.cliente, QStringLiteral("MARIA DAS JOIAS"));
        ExcluiItemLote(TipoLote::Custodia, lote, itens[1].coditem);
        GravaLote(TipoLote::Custodia, lote, cabecalho());
        QCOMPARE(campo(a, QStringLiteral("StatusCH")).toString(), QStringLiteral("CC"));
        QCOMPARE(campo(a, QStringLiteral("Custodiado")).toString(), QStringLiteral("N"));
        QCOMPARE(campo(b, QStringLiteral("StatusCH")).toString(), QStringLiteral("CD2"));
        // Once the batch is saved, its lines can no longer be deleted from the batch screen's
        // side. The line goes only with the withdrawal move further down, which also changes the
        // cheque and writes its history.
        QVERIFY_THROWS_EXCEPTION(Recusa, ExcluiItemLote(TipoLote::Custodia, lote, itens[0].coditem));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM custodiaitens WHERE CodRec = ?"), {a}), 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT historico FROM extratocheque WHERE codrec = ?"), {a}).toString(),
                 QStringLiteral("CHEQUE CUSTODIADO PARA O BANCO DO BRASIL"));

        QVERIFY(!campo(a, QStringLiteral("dtquitacao")).isNull());
        // The cheque is in state CC, and withdrawal from deposit accepts only CDP. The settlement
        // date checked just before is there because init() set the custody parameter to 'S'.
        QVERIFY_THROWS_EXCEPTION(Recusa, MoveCheque(a, MovimentoCheque::RetiradaDeposito));
        QCOMPARE(MoveCheque(a, MovimentoCheque::RetiradaCustodia), QStringLiteral("CP"));
        QVERIFY(campo(a, QStringLiteral("dtquitacao")).isNull());
        // The withdrawal deletes the item but leaves the batch number on the cheque line, so
        // CodCustodia alone does not mean that the cheque is in custody; the state does.
        QCOMPARE(campo(a, QStringLiteral("CodCustodia")).toLongLong(), lote);
        QCOMPARE(campo(a, QStringLiteral("Custodiado")).toString(), QStringLiteral("N"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM custodiaitens WHERE CodRec = ?"), {a}), 0);
        // The cheque has two ledger rows by now, one for going into custody and one for coming
        // out, so the newest is read. Its text names the batch it left.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT historico FROM extratocheque WHERE codrec = ? ORDER BY codextr DESC"
                                           " LIMIT 1"),
                            {a})
                     .toString(),
                 QStringLiteral("CHEQUE RETIRADO DA CUSTODIA: %1").arg(lote));
        // Back in hand, it can go to a deposit again.
        QVERIFY(ProcuraChequeLote(TipoLote::Deposito, a).has_value());
    }

    // A cheque in custody that the bank returns is a cheque in hand again:
    // the pickers offer it, it goes to a deposit and the bank may return it
    // a second time.
    void custodiaDevolvidaVaiAoDeposito()
    {
        const qint64 c = cheque(QStringLiteral("CP"), 500, QStringLiteral("CUS01"));
        const qint64 custodia = IniciaLote(TipoLote::Custodia);
        InsereChequeLote(TipoLote::Custodia, custodia, c);
        GravaLote(TipoLote::Custodia, custodia, cabecalho());
        QCOMPARE(campo(c, QStringLiteral("StatusCH")).toString(), QStringLiteral("CC"));
        QCOMPARE(campo(c, QStringLiteral("Custodiado")).toString(), QStringLiteral("N"));
        // While the cheque is in custody the deposit picker must not offer it, even though its
        // Custodiado flag reads 'N'. It is the state CC that keeps it out.
        QVERIFY(!ProcuraChequeLote(TipoLote::Deposito, c));

        QCOMPARE(MoveCheque(c, MovimentoCheque::DevolucaoBanco), QStringLiteral("CD1"));
        QVERIFY(campo(c, QStringLiteral("dtquitacao")).isNull());
        // Offered by both pickers and by the supplier payment's filter again.
        QVERIFY(ProcuraChequeLote(TipoLote::Deposito, c).has_value());
        QVERIFY(ProcuraChequeLote(TipoLote::Custodia, c).has_value());
        // The view is filtered on the two flags and not on the state, so this holds only because
        // custody left Custodiado at 'N'. If the writer set it to 'S', a returned cheque would
        // disappear from this list.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM vw_cheques WHERE codrec = ? AND TransfFornec = 'N'"
                                      " AND Custodiado = 'N'"),
                       {c}),
                 1);

        const qint64 deposito = IniciaLote(TipoLote::Deposito);
        InsereChequeLote(TipoLote::Deposito, deposito, c);
        GravaLote(TipoLote::Deposito, deposito, cabecalho());
        QCOMPARE(campo(c, QStringLiteral("StatusCH")).toString(), QStringLiteral("CDP"));
        QCOMPARE(campo(c, QStringLiteral("CodDeposito")).toLongLong(), deposito);
        // A deposit does not clear the earlier custody number: the line now carries both batches,
        // and CDP says which of them holds the cheque.
        QCOMPARE(campo(c, QStringLiteral("CodCustodia")).toLongLong(), custodia);

        // The state is CDP, as after any deposit, so CD2 can come only from the count of returns
        // kept in QtDevolucao. That count must survive the new deposit.
        QCOMPARE(MoveCheque(c, MovimentoCheque::DevolucaoBanco), QStringLiteral("CD2"));
        QCOMPARE(campo(c, QStringLiteral("QtDevolucao")).toInt(), 2);
        QVERIFY(campo(c, QStringLiteral("dtquitacao")).isNull());
        QVERIFY_THROWS_EXCEPTION(Recusa, MoveCheque(c, MovimentoCheque::DevolucaoBanco));
    }

    // A cheque received, deposited and returned, through the cash book and
    // the management account statement: the deposit moves the money out of
    // the cheques in hand (settled in, deposited out), the return moves it
    // back; each step leaves both balances true. A deposit whose bank number
    // lost its `bancos` row counts the same in both.
    void livrosNoDepositoENaDevolucao()
    {
        const QDate hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        const auto livro = [&] { return LivroCaixa::Pesquisa({hoje, hoje, std::nullopt}); };
        const auto extrato = [&] {
            // The statement is built from two sets of movements, those within the period and those
            // before it, the latter giving the opening balance.
            const Periodo p{hoje, hoje};
            return *ExtratoContas::Le(ExtratoContas::Movimentos(p, ExtratoContas::Faixa::Periodo),
                                      ExtratoContas::Movimentos(p, ExtratoContas::Faixa::Anterior));
        };
        // Earlier tests leave settled and deposited cheques of the same day in the schema, so
        // absolute totals mean nothing here. These starting figures are subtracted in every later
        // check.
        const Saldos::Periodo l0 = livro().saldos, e0 = extrato().figuras;
        // Entries, outflows and balance against the start.
        const auto confere = [&](qint64 entrou, qint64 saiu, const char *passo) {
            // Both books go through the same three checks. Amounts are in cents, so 500.00 is
            // 50000, and the balance must equal the starting one plus entries less outflows. The
            // step's name is the failure message, since the same lines run for each step.
            for (const auto &[agora, antes] : {std::pair{livro().saldos, l0}, std::pair{extrato().figuras, e0}}) {
                QVERIFY2(agora.creditos - antes.creditos == entrou, passo);
                QVERIFY2(agora.debitos - antes.debitos == saiu, passo);
                QVERIFY2(agora.atual() == antes.atual() + entrou - saiu, passo);
            }
        };
        const qint64 c = cheque(QStringLiteral("CP"), 500, QStringLiteral("LIV01"));
        Db::exec(QStringLiteral("UPDATE contasreceber SET codconta = 1 WHERE codrec = ?"), {c});
        confere(0, 0, "recebido");

        const qint64 l1 = IniciaLote(TipoLote::Deposito);
        InsereChequeLote(TipoLote::Deposito, l1, c);
        // A batch still being built counts for nothing: the money moves when the deposit is saved,
        // not when a cheque is put in it.
        confere(0, 0, "depósito ainda não gravado");
        GravaLote(TipoLote::Deposito, l1, cabecalho());
        // Saving settles the cheque, an entry of 50000, and sends it to the bank, an outflow of
        // 50000. The balance is unchanged, yet both columns must show the movement.
        confere(50000, 50000, "depositado");

        MoveCheque(c, MovimentoCheque::DevolucaoBanco);
        // The return takes away both figures instead of adding opposite ones: entries and outflows
        // are back where they started.
        confere(0, 0, "devolvido");

        const qint64 l2 = IniciaLote(TipoLote::Deposito);
        InsereChequeLote(TipoLote::Deposito, l2, c);
        GravaLote(TipoLote::Deposito, l2, cabecalho());
        confere(50000, 50000, "depositado de novo");

        // Bank 998 has no record, so a book that joined deposits to banks strictly would drop this
        // one and show an entry without its outflow. The totals must stay as they were, and the
        // rows are then looked up one by one.
        Db::exec(QStringLiteral("UPDATE deposito SET NumBanco = 998 WHERE CodDeposito = ?"), {l2});
        confere(50000, 50000, "banco sem cadastro");
        bool noLivro = false, noExtrato = false;
        for (const LivroCaixa::Linha &l : livro().linhas)
            noLivro = noLivro || (l.origem == LivroCaixa::Origem::DepositoCheque && l.lanc == l2 && l.saida == 50000);
        for (const QSqlRecord &r : extrato().linhas)
            noExtrato = noExtrato
                        || (r.value(QStringLiteral("origem")).toInt() == 6 && r.value(QStringLiteral("chave")).toLongLong() == l2
                            && Centavos(r.value(QStringLiteral("saida")).toDouble()) == 50000);
        QVERIFY(noLivro);
        QVERIFY(noExtrato);
        // The cheque was returned from the first deposit and now belongs to the second, so the
        // first has no amount left to show and must not be listed.
        QVERIFY(!listaDeposito(livro().linhas, l1));
    }

    // The till's closing gives a state only to cheques without one: a
    // cheque deposited before the closing stays deposited.
    void fechamentoDepoisDoDeposito()
    {
        // Unlike cheque(), this INSERT leaves cxencerrado empty, so the lines are still open for
        // the till's closing. `dias` sets the due date, and with it the state the closing should
        // give.
        const auto aberta = [](const QVariant &estado, int dias) {
            return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento,"
                                           " dtvencimento, acertado, moeda, moedaorig, numcheque, numbanco, StatusCH)"
                                           " VALUES (30, 700, '1', 50, CURRENT_DATE, CURRENT_DATE + INTERVAL ? DAY, 'S',"
                                           " 21, '21', '77', '237', ?)"),
                            {dias, estado})
                .lastInsertId()
                .toLongLong();
        };
        const qint64 depositado = aberta(QStringLiteral("CA"), 0);
        // Due in 20 days and without a state, this one must come out of the closing as CP; the
        // next, due the same day, must come out as CA.
        const qint64 novoPre = aberta(QVariant(QMetaType::fromType<QString>()), 20);
        const qint64 novoVista = aberta(QVariant(QMetaType::fromType<QString>()), 0);
        const qint64 lote = IniciaLote(TipoLote::Deposito);
        InsereChequeLote(TipoLote::Deposito, lote, depositado);
        GravaLote(TipoLote::Deposito, lote, cabecalho());
        FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais());
        QCOMPARE(campo(depositado, QStringLiteral("StatusCH")).toString(), QStringLiteral("CDP"));
        QCOMPARE(campo(novoPre, QStringLiteral("StatusCH")).toString(), QStringLiteral("CP"));
        QCOMPARE(campo(novoVista, QStringLiteral("StatusCH")).toString(), QStringLiteral("CA"));
        // The closing did reach the deposited cheque, since it filled this date. Its CDP was
        // therefore kept on purpose, not just because the line was passed over.
        QVERIFY(!campo(depositado, QStringLiteral("cxencerrado")).isNull());
    }

    // A batch move writes exactly what the same moves one cheque at a time
    // write: the lines, the bearer rows and the ledger rows, for every move
    // (a batch mixing first and second bank returns, values of the batch's
    // lines, each cheque's own batch in the withdrawals).
    void loteIgualAUmAUm_data()
    {
        QTest::addColumn<int>("movimento");
        QTest::addColumn<QStringList>("estados");
        using M = MovimentoCheque;
        QTest::newRow("depósito") << int(M::Deposito) << QStringList{"CA", "CP", "CD1", "CD2"};
        QTest::newRow("custódia") << int(M::Custodia) << QStringList{"CP", "CA", "CD1"};
        QTest::newRow("fornecedor") << int(M::PagamentoFornecedor) << QStringList{"CA", "CP", "CP"};
        // The four cheques have 0, 1, 0 and 0 returns behind them, so a single call must produce
        // CD1, CD2, CD1 and CD1. A batch that worked out one result for all its cheques would fail
        // here.
        QTest::newRow("devolução pelo banco") << int(M::DevolucaoBanco) << QStringList{"CDP", "CD1", "CC", "CA"};
        QTest::newRow("recebido em mãos") << int(M::RecebidoEmMaos) << QStringList{"CD1", "CD2", "CP"};
        QTest::newRow("retirada de depósito") << int(M::RetiradaDeposito) << QStringList{"CDP", "CDP"};
        QTest::newRow("retirada de custódia") << int(M::RetiradaCustodia) << QStringList{"CC", "CC", "CC"};
        QTest::newRow("conciliação") << int(M::Conciliacao) << QStringList{"CA", "CP", "CD1"};
        QTest::newRow("devolução ao cliente") << int(M::DevolucaoCliente) << QStringList{"CD2", "CA"};
    }
    void loteIgualAUmAUm()
    {
        QFETCH(int, movimento);
        QFETCH(QStringList, estados);
        const auto m = MovimentoCheque(movimento);
        // The clock is held still so that a time written by the batch cannot differ from one
        // written moments later by the single moves, which would make the two texts unequal.
        Clock::setFixed(QDateTime(QDate::currentDate(), QTime(9, 30, 0)));
        DadosMovimento d;
        d.lote = 4321;
        d.codbanco = 1;
        d.nomeBanco = QStringLiteral("BANCO DO BRASIL");
        d.quita = true;
        d.codcli = kCliente;
        d.nomeCliente = QStringLiteral("MARIA DAS JOIAS");
        d.historico = QStringLiteral("DEVOLVIDO NO BALCÃO");
        d.codfornec = 7;
        d.nomeFornecedor = QStringLiteral("OURO FINO");
        d.coddebito = 99;
        d.quitaPagFornec = true;
        // Builds one set of cheques for the states of the row. It is called twice, and the two
        // sets differ only in keys and cheque numbers (10, 11, ... against 20, 21, ...), neither
        // of which escrito() reads.
        const auto serie = [&](int marca) {
            QList<qint64> cs;
            for (int i = 0; i < estados.size(); ++i) {
                const qint64 c = cheque(estados.at(i), 100 + i, QStringLiteral("%1%2").arg(marca).arg(i));
                // Returns so far as the state says; each cheque in a batch of its own.
                Db::exec(QStringLiteral("UPDATE contasreceber SET QtDevolucao = ?, CodDeposito = ?, CodCustodia = ?,"
                                        " Custodiado = 'N', TransfFornec = 'N',"
                                        " dtquitacao = IF(StatusCH IN ('CDP', 'CC'), CURRENT_DATE, NULL) WHERE codrec = ?"),
                         {estados.at(i) == QLatin1String("CD2") ? 2 : estados.at(i) == QLatin1String("CD1") ? 1 : 0,
                          600 + i, 700 + i, c});
                // Every cheque gets a deposit line and a custody line whatever the move, so the
                // counts at the end can show that a withdrawal deletes its own kind of line and
                // that the other moves delete none.
                Db::exec(QStringLiteral("INSERT INTO depositoitens (CodDeposito, CodRec, Valor) VALUES (?, ?, 1)"), {600 + i, c});
                Db::exec(QStringLiteral("INSERT INTO custodiaitens (CodCustodia, CodRec, Valor) VALUES (?, ?, 1)"), {700 + i, c});
                cs << c;
            }
            return cs;
        };
        const QList<qint64> emLote = serie(1), umAUm = serie(2);
        // Every second cheque carries a value of its own, 56.50 for the second and 58.50 for the
        // fourth, and the others carry none. This covers both ways a batch may give the amount,
        // and the differing values would show if one were written to the wrong cheque.
        QList<ChequeMovido> lote;
        for (int i = 0; i < emLote.size(); ++i)
            lote << ChequeMovido{emLote.at(i), i % 2 ? std::optional<double>(55.5 + i) : std::nullopt};
        // The new states come back in the order of the batch, and the loop below relies on it to
        // compare position by position.
        const QStringList novos = MoveCheques(lote, m, d);
        for (int i = 0; i < umAUm.size(); ++i) {
            DadosMovimento um = d;
            um.valor = lote.at(i).valor;
            QCOMPARE(MoveCheque(umAUm.at(i), m, um), novos.at(i));
        }
        Clock::clearFixed();
        const QStringList a = escrito(emLote), b = escrito(umAUm);
        QCOMPARE(a, b);
        // Two lists without any bearer row would also be equal. This makes sure that the move
        // really wrote something.
        QVERIFY(a.first().contains(QStringLiteral(" / portador ")));
        // Only the first cheque of each set is counted, one line apiece: both remain, 2, unless
        // the move is the withdrawal that deletes them, when the count is 0.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM depositoitens WHERE CodRec IN (?, ?)"), {emLote.first(), umAUm.first()}),
                 m == MovimentoCheque::RetiradaDeposito ? 0 : 2);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM custodiaitens WHERE CodRec IN (?, ?)"), {emLote.first(), umAUm.first()}),
                 m == MovimentoCheque::RetiradaCustodia ? 0 : 2);
    }

    // One cheque the move cannot take refuses the whole batch, naming the
    // first one refused; nothing is written for any of them.
    void loteRecusadoInteiro_data()
    {
        QTest::addColumn<int>("movimento");
        QTest::addColumn<QStringList>("estados");   // "CARTAO": a card line in the batch
        QTest::addColumn<int>("recusado");          // index of the cheque named
        QTest::addColumn<QString>("mensagem");
        using M = MovimentoCheque;
        // Two cheques of this batch cannot be deposited, the third (CDC) and the fourth (CC). The
        // refusal must name index 2, the first in the batch's order.
        QTest::newRow("devolvido ao cliente no depósito")
            << int(M::Deposito) << QStringList{"CA", "CP", "CDC", "CC"} << 2
            << "Este cheque não pode ser depositado: cheque devolvido ao cliente.";
        QTest::newRow("custodiado no pagamento")
            << int(M::PagamentoFornecedor) << QStringList{"CP", "CC", "CA"} << 1
            << "Este cheque não pode ser passado ao fornecedor: cheque custodiado.";
        QTest::newRow("sem situação no fim") << int(M::Custodia) << QStringList{"CA", "CA", ""} << 2
                                            << "Este cheque ainda não tem situação: abra o Controle de Cheques, que dá situação aos"
                                               " cheques que não têm, ou feche o caixa que o recebeu.";
        // The message is empty because its text contains the line's key, which exists only once
        // the test has inserted the cheque; the test body builds it.
        QTest::newRow("cartão no meio") << int(M::Deposito) << QStringList{"CA", "CARTAO", "CP"} << 1 << "";
        // Received by hand after it was put in the batch: cash kind, state RM.
        QTest::newRow("recebido em mãos no meio")
            << int(M::Deposito) << QStringList{"CA", "MAOS", "CP"} << 1
            << "Este cheque não pode ser depositado: cheque recebido em mãos.";
        QTest::newRow("segunda devolução a mais") << int(M::DevolucaoBanco) << QStringList{"CDP", "CD2"} << 1
                                                  << "Este cheque foi devolvido duas vezes.";
    }
    void loteRecusadoInteiro()
    {
        QFETCH(int, movimento);
        QFETCH(QStringList, estados);
        QFETCH(int, recusado);
        QFETCH(QString, mensagem);
        QList<qint64> cs;
        QList<ChequeMovido> lote;
        for (const QString &e : estados) {
            const bool cartao = e == QLatin1String("CARTAO");
            const bool maos = e == QLatin1String("MAOS");
            // CARTAO and MAOS are not states but marks of this test: a card line in state CA, and
            // a line in state RM with kind 1. Both have a kind other than cheque, yet only the
            // card is answered with 'não é um cheque'; the other gets the reason its state gives.
            cs << cheque(cartao ? QStringLiteral("CA") : maos ? QStringLiteral("RM") : e, 100, QStringLiteral("9"),
                         cartao ? kCartao : maos ? 1 : kCheque);
            // A line in CD2 needs its two returns on record, because the refusal of a third return
            // goes by the count.
            if (e == QLatin1String("CD2"))
                Db::exec(QStringLiteral("UPDATE contasreceber SET QtDevolucao = 2 WHERE codrec = ?"), {cs.last()});
            lote << ChequeMovido{cs.last(), {}};
        }
        DadosMovimento d;
        d.lote = 11;
        d.codbanco = 1;
        d.nomeBanco = QStringLiteral("BANCO DO BRASIL");
        try {
            MoveCheques(lote, MovimentoCheque(movimento), d);
            QFAIL("lote aceito");
        } catch (const RecusaCheque &r) {
            QCOMPARE(r.codrec(), cs.at(recusado));
            if (mensagem.isEmpty())
                QCOMPARE(r.mensagem(), QStringLiteral("O lançamento %1 não é um cheque.").arg(cs.at(recusado)));
            else
                QCOMPARE(r.mensagem(), mensagem);
        }
        // The states read back must be those each line was inserted with. A line without a state
        // reads as an empty string, which is also how the data row writes it.
        for (int i = 0; i < cs.size(); ++i)
            QCOMPARE(campo(cs.at(i), QStringLiteral("StatusCH")).toString(),
                     estados.at(i) == QLatin1String("CARTAO") ? QStringLiteral("CA")
                     : estados.at(i) == QLatin1String("MAOS") ? QStringLiteral("RM")
                                                              : estados.at(i));
        // The cheques ahead of the refused one could have been moved on their own, so a total of
        // zero shows that nothing was written for them either.
        QCOMPARE(escritos(cs), 0);
    }

    // A cheque listed twice in one batch refuses it whole, naming it.
    void chequeDuasVezes()
    {
        const qint64 a = cheque(QStringLiteral("CA"), 10, QStringLiteral("D1"));
        const qint64 b = cheque(QStringLiteral("CP"), 10, QStringLiteral("D2"));
        try {
            // The first and third entries are the same cheque. Either move would be allowed by
            // itself, as CA can be deposited, so the refusal has to come from comparing the
            // entries of the batch with each other.
            MoveCheques({{a, {}}, {b, {}}, {a, {}}}, MovimentoCheque::Deposito);
            QFAIL("cheque repetido aceito");
        } catch (const RecusaCheque &r) {
            QCOMPARE(r.codrec(), a);
            QCOMPARE(r.mensagem(), QStringLiteral("O cheque do lançamento %1 está duas vezes na mesma movimentação.").arg(a));
        }
        QCOMPARE(escritos({a, b}), 0);
        QCOMPARE(campo(a, QStringLiteral("StatusCH")).toString(), QStringLiteral("CA"));
    }

    // Two workstations saving deposits that share several cheques (added in
    // opposite orders) at the same moment: one deposit takes them all, the
    // other is refused whole; no cheque is in two deposits, none waits forever.
    void duasEstacoesLotesSobrepostos()
    {
        for (int rodada = 0; rodada < 3; ++rodada) {
            // Of the 24 cheques, the first batch takes 0 to 15 and the second 23 down to 8, so the
            // eight from 8 to 15 are in both.
            QList<qint64> cs;
            for (int i = 0; i < 24; ++i)
                cs << cheque(QStringLiteral("CP"), 20 + i, QStringLiteral("S%1").arg(i));
            const qint64 l1 = IniciaLote(TipoLote::Deposito);
            const qint64 l2 = IniciaLote(TipoLote::Deposito);
            for (int i = 0; i < 16; ++i)
                InsereChequeLote(TipoLote::Deposito, l1, cs.at(i));
            // Added from the last to the first on purpose. If each save locked its cheques in the
            // order they were added, the two could each hold one the other needs, and the database
            // would end one with a deadlock error, which the count of errors below does not allow.
            for (int i = 23; i >= 8; --i)
                InsereChequeLote(TipoLote::Deposito, l2, cs.at(i));
            const Estacoes r = gravamJuntas(l1, l2, QStringLiteral("sob%1").arg(rodada));
            QCOMPARE(r.erros, 0);
            QCOMPARE(r.gravados, 1);
            QCOMPARE(r.recusados, 1);
            const qint64 ganhou = conta(QStringLiteral("SELECT CodDeposito FROM deposito WHERE Gravado = 'S'"
                                                       " AND CodDeposito IN (?, ?)"),
                                        {l1, l2});
            QVERIFY(ganhou == l1 || ganhou == l2);
            for (int i = 0; i < cs.size(); ++i) {
                // The winner must hold all of its own 16 cheques and the loser none. If the first
                // batch won, cheques 0 to 15 are in CDP and 16 to 23 are still in CP; if the
                // second won, 8 to 23 are in CDP and 0 to 7 in CP.
                const bool noGanhador = ganhou == l1 ? i < 16 : i >= 8;
                QCOMPARE(campo(cs.at(i), QStringLiteral("StatusCH")).toString(),
                         noGanhador ? QStringLiteral("CDP") : QStringLiteral("CP"));
                // One bearer row and one ledger row for each cheque of the winning deposit. A
                // shared cheque with 4 would have been moved by both stations.
                QCOMPARE(escritos({cs.at(i)}), noGanhador ? 2 : 0);
                if (noGanhador)
                    QCOMPARE(campo(cs.at(i), QStringLiteral("CodDeposito")).toLongLong(), ganhou);
            }
        }
    }

    // The pickers offer exactly what the writer accepts.
    void filtroDoSeletor()
    {
        // These are compared as text, so the order of the states counts as well as the set. They
        // repeat the states accepted in maquina_data(): a state added to a move there has to
        // appear here too, or the screens would not offer a cheque the writer takes. RDP is in the
        // supplier's list but not in the deposit's.
        const QString f = FiltroChequesLote(TipoLote::Deposito);
        QVERIFY(f.contains(QStringLiteral("StatusCH IN ('CA','CP','CD1','CD2')")));
        QVERIFY(f.contains(QStringLiteral("TransfFornec = 'N'")));
        QCOMPARE(EstadosPermitidos(MovimentoCheque::PagamentoFornecedor), QStringLiteral("'CA','CP','CD1','CD2','RDP'"));
    }
};

// Runs the tests under a QCoreApplication, without a display. The statement's figures can be read
// this way, but a test that created a widget would need another main.
QTEST_GUILESS_MAIN(TstCheques)
#include "tst_cheques.moc"
