// Two workstations on two nodes of a Galera cluster doing the same thing at
// once: each thing happens exactly once, as read on the third node.
#include "tests/common/testdb.h"
#include "tests/followup/fixturecomissoes.h"

#include "banking/livrocaixa.h"
#include "fiscal/regrasnf.h"
#include "followup/comissoes.h"
#include "platform/db.h"
#include "platform/marcalivrocaixa.h"
#include "platform/emtransacao.h"
#include "sales/pedidovenda.h"
#include "shell/session.h"
#include "till/quitacao.h"
#include "till/planocaixa.h"
#include "banking/recusa.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

const QString kSchema = QStringLiteral("galera");
constexpr int kAna = 1;   // ANA of the commission fixture
constexpr int kNos = 3;
// How many times in all a workstation's user does again what the program
// gave up on after its own tries: two workstations doing nothing but the
// same thing, back to back, keep meeting.
constexpr int kDeNovo = 20;

QString pastaCluster()
{
    return qEnvironmentVariable("ZENTRIVO_TEST_CLUSTER_DIR");
}

QString pastaNo(int no)
{
    return pastaCluster() + QStringLiteral("/node%1").arg(no);
}

QString leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

QString scripts()
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/../scripts/");
}

// A connection of a workstation to node `no`, opened in the thread that uses it.
QSqlDatabase abreNo(int no, const QString &nome)
{
    Db::ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = leArquivo(pastaNo(no) + QStringLiteral("/port")).toInt();
    p.user = QStringLiteral("root");
    p.password = leArquivo(pastaNo(no) + QStringLiteral("/rootpw"));
    p.schema = kSchema;
    return Db::open(p, nome);
}

// What two workstations did at once: how many times the work went through,
// how many times it was refused as the rules refuse it, and anything else.
struct Resultado
{
    std::atomic<int> feitos{0};
    std::atomic<int> recusados{0};
    // Times the program gave up after its own tries ("tente de novo") and
    // the workstation did the same thing again, as its user would.
    std::atomic<int> deNovo{0};
    QMutex mutex;
    QStringList erros;
};

// Runs `trabalho` on nodes 1 and 2 at the same moment, each on its own
// connection. `trabalho` returns normally when done and throws what a
// refusal throws; `recusa` tells a refusal from an error.
void duasEstacoes(const QString &rotulo, Resultado &r, const std::function<void(QSqlDatabase, int)> &trabalho,
                  const std::function<bool(const std::exception &)> &recusa, int vezes = 1)
{
    std::atomic<int> prontos{0};
    const auto estacao = [&](int no) {
        const QString nome = QStringLiteral("%1_no%2").arg(rotulo).arg(no);
        {
            QSqlDatabase db = abreNo(no, nome);
            ++prontos;
            while (prontos.load() < 2)
                std::this_thread::yield();
            for (int i = 0, deNovo = 0; i < vezes; ++i) {
                try {
                    trabalho(db, no);
                    ++r.feitos;
                } catch (const std::exception &e) {
                    const auto *d = dynamic_cast<const Db::Error *>(&e);
                    if (recusa(e)) {
                        ++r.recusados;
                    } else if (d && d->message() == Db::mensagemConflitoPersistente() && ++deNovo <= kDeNovo) {
                        // Nothing of it was written: the same thing again.
                        ++r.deNovo;
                        --i;
                    } else {
                        QMutexLocker l(&r.mutex);
                        r.erros << (d ? d->message() : QString::fromLocal8Bit(e.what()));
                    }
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    };
    std::thread a(estacao, 1);
    std::thread b(estacao, 2);
    a.join();
    b.join();
    if (r.deNovo.load() > 0)
        qInfo("%s: done again %d time(s) after the program gave up on its own tries", qPrintable(rotulo), r.deNovo.load());
}

// Read on the third node, once it has applied everything committed so far.
QVariant noTres(const QString &sql, const QVariantList &valores = {})
{
    static const QString nome = QStringLiteral("no3");
    QSqlDatabase db = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome) : abreNo(3, nome);
    Db::exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"), {}, db);
    return Db::scalar(sql, valores, db);
}

// The invoices numbered from `inicio` (200 of them), as each node holds them
// against what the calls reported written: empty when all agree, else what
// each node holds and every number that is missing, doubled or reported twice.
// On every node: each reported number once, with its one line; the number
// row moved past the last; the product's fiscal counter moved once for each
// line written, never alone.
QString diagnosticoNotas(const QMap<int, QString> &relatadas, int inicio)
{
    constexpr int kNotas = 200;
    QStringList linhas;
    bool erro = false;
    QList<QMap<int, QString>> porNo;
    for (int no = 1; no <= kNos; ++no) {
        const QString nome = QStringLiteral("diag_no%1").arg(no);
        QMap<int, QString> notas;
        {
            QSqlDatabase db = abreNo(no, nome);
            Db::exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"), {}, db);
            QSqlQuery q = Db::exec(QStringLiteral("SELECT n.numnota, n.numtranssaida, (SELECT COUNT(*) FROM nfsaidasitens i"
                                                  " WHERE i.numtranssaida = n.numtranssaida) FROM nfsaidas n"
                                                  " WHERE n.Gerada = 'S' AND n.numnota >= ?"),
                                   {inicio}, db);
            while (q.next()) {
                erro = erro || notas.contains(q.value(0).toInt()) || q.value(2).toInt() != 1;
                notas[q.value(0).toInt()] += QStringLiteral("numtranssaida %1 (%2 line(s)); ")
                                                 .arg(q.value(1).toLongLong())
                                                 .arg(q.value(2).toInt());
            }
            const auto estado = Db::first(QStringLiteral("SELECT (SELECT MAX(numnota) FROM cadparametos),"
                                                         " (SELECT quota FROM cadprod WHERE codprod = 900012),"
                                                         " (SELECT COUNT(*) FROM nfsaidasitens WHERE codprod = 900012),"
                                                         " (SELECT VARIABLE_VALUE FROM information_schema.global_status"
                                                         "  WHERE VARIABLE_NAME = 'wsrep_last_committed')"),
                                          {}, db);
            erro = erro || notas.size() != kNotas || estado->value(0).toInt() != inicio + kNotas
                   || qRound(-estado->value(1).toDouble()) != estado->value(2).toInt();
            linhas << QStringLiteral("node%1: %2 invoice(s), next number %3, fiscal counter %4, %5 line(s) in all,"
                                     " last committed write set %6")
                          .arg(no)
                          .arg(notas.size())
                          .arg(estado->value(0).toInt())
                          .arg(estado->value(1).toDouble())
                          .arg(estado->value(2).toInt())
                          .arg(estado->value(3).toString());
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
        porNo << notas;
    }
    QSet<int> numeros(relatadas.keyBegin(), relatadas.keyEnd());
    for (const auto &notas : porNo)
        numeros.unite(QSet<int>(notas.keyBegin(), notas.keyEnd()));
    for (int numero = inicio; numero < inicio + kNotas; ++numero)
        numeros.insert(numero);
    QList<int> ordem = numeros.values();
    std::sort(ordem.begin(), ordem.end());
    for (int numero : ordem) {
        const QString relato = relatadas.value(numero);
        bool certo = relato.count(QStringLiteral("node")) == 1 && numero < inicio + kNotas;
        QStringList onde;
        for (int no = 1; no <= kNos; ++no) {
            certo = certo && porNo.at(no - 1).contains(numero);
            onde << QStringLiteral("node%1: %2").arg(no).arg(porNo.at(no - 1).value(numero, QStringLiteral("none")));
        }
        if (!certo) {
            erro = true;
            linhas << QStringLiteral("number %1 reported by: %2held by %3")
                          .arg(numero)
                          .arg(relato.isEmpty() ? QStringLiteral("nobody; ") : relato)
                          .arg(onde.join(QStringLiteral(", ")));
        }
    }
    return erro ? QStringLiteral("The invoices do not match what was reported written:\n") + linhas.join(QLatin1Char('\n'))
                : QString();
}

// A test function's body: an exception it did not expect fails that
// function with its message instead of ending the whole run.
void protegido(const std::function<void()> &corpo)
{
    try {
        corpo();
    } catch (const Db::Error &e) {
        QFAIL(qPrintable(QStringLiteral("unexpected database error: ") + e.message()
                         + (e.sql().isEmpty() ? QString() : QStringLiteral(" (") + e.sql() + QLatin1Char(')'))));
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("unexpected exception: ") + QString::fromLocal8Bit(e.what())));
    }
}

} // namespace

class TstGalera : public QObject
{
    Q_OBJECT

    bool m_iniciado = false;

    static bool recusaDeRegra(const std::exception &e)
    {
        return dynamic_cast<const RecusaPedido *>(&e) || dynamic_cast<const RecusaCaixa *>(&e)
               || dynamic_cast<const Recusa *>(&e);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString dir = pastaCluster();
        QVERIFY2(!dir.isEmpty(), "ZENTRIVO_TEST_CLUSTER_DIR is not set: run the test through ctest");
        // A cluster left by an earlier run is stopped and made anew.
        QProcess::execute(scripts() + QStringLiteral("db-stop"), {dir});
        QDir(dir).removeRecursively();
        QProcess inicio;
        inicio.setProcessChannelMode(QProcess::MergedChannels);
        inicio.start(scripts() + QStringLiteral("db-start"), {QStringLiteral("--cluster"), QString::number(kNos), dir});
        const bool terminou = inicio.waitForFinished(20 * 60 * 1000);
        m_iniciado = true;
        if (!terminou || inicio.exitCode() != 0) {
            QString porque = QString::fromLocal8Bit(inicio.readAll());
            for (int no = 1; no <= kNos; ++no) {
                const QStringList log = leArquivo(pastaNo(no) + QStringLiteral("/error.log")).split(QLatin1Char('\n'));
                porque += QStringLiteral("\n--- node%1/error.log (end):\n").arg(no) + log.mid(qMax(0, log.size() - 15)).join(QLatin1Char('\n'));
            }
            QFAIL(qPrintable(QStringLiteral("The three-node Galera cluster did not start (galera-4 and rsync are needed):\n")
                             + porque));
        }
        protegido([&] {
            for (int no = 1; no <= kNos; ++no)
                QVERIFY2(leArquivo(pastaNo(no) + QStringLiteral("/port")).toInt() > 0, "a node has no port");
            // The schema through node 1, as the program would create it.
            qputenv("ZENTRIVO_TEST_DB_DIR", pastaNo(1).toLocal8Bit());
            TestDb::createFresh(kSchema);
            QCOMPARE(Db::scalar(QStringLiteral("SHOW STATUS LIKE 'wsrep_cluster_size'")).isValid(), true);
            QCOMPARE(Db::first(QStringLiteral("SHOW STATUS LIKE 'wsrep_cluster_size'"))->value(1).toInt(), kNos);
            Session::CodUsuario = QStringLiteral("5");
            Session::NomeUsuario = QStringLiteral("CAIXA");
            Session::CodCaixa = QStringLiteral("1");
            Session::CodFuncionario = QStringLiteral("3");
            Session::CodEmpresa = QStringLiteral("1");
            Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (2, 'PROMISSORIA', 'PR')"));
            Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (30, 'COMISSOES')"));
            Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = 30, BancoRecebimentoDuplicata = NULL"));
            // Every table carries a primary key: a cluster does not replicate a
            // delete on a table without one.
            QCOMPARE(noTres(QStringLiteral(
                                "SELECT COUNT(*) FROM information_schema.tables t WHERE t.table_schema = DATABASE()"
                                " AND t.table_type = 'BASE TABLE' AND NOT EXISTS (SELECT 1 FROM"
                                " information_schema.table_constraints c WHERE c.table_schema = t.table_schema"
                                " AND c.table_name = t.table_name AND c.constraint_type = 'PRIMARY KEY')"))
                         .toInt(),
                     0);

            // Every node has the whole schema: a definition that failed on
            // a node (a node's own settings refusing it) leaves that node
            // without the table, and its first write there breaks the cluster.
            // A trigger that differs on a node fails every write to its table there.
            const auto objetos = [](QSqlDatabase db) {
                QStringList nomes;
                // Tables and views by name, triggers by name and body.
                QSqlQuery q = Db::exec(QStringLiteral("SELECT table_name FROM information_schema.tables"
                                                      " WHERE table_schema = DATABASE() UNION ALL"
                                                      " SELECT CONCAT('trigger ', trigger_name, ' ', MD5(action_statement))"
                                                      " FROM information_schema.triggers WHERE trigger_schema = DATABASE()"
                                                      " ORDER BY 1"),
                                       {}, db);
                while (q.next())
                    nomes << q.value(0).toString();
                return nomes;
            };
            const QStringList noUm = objetos(Db::main());
            // The cash book's marks are keyed by UUID_SHORT(), unique across
            // nodes only when their server ids differ.
            QSet<int> ids{Db::scalar(QStringLiteral("SELECT @@server_id")).toInt()};
            for (int no = 2; no <= kNos; ++no) {
                const QString nome = QStringLiteral("esquema_no%1").arg(no);
                QStringList noN;
                {
                    QSqlDatabase db = abreNo(no, nome);
                    Db::exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"), {}, db);
                    noN = objetos(db);
                    ids << Db::scalar(QStringLiteral("SELECT @@server_id"), {}, db).toInt();
                    db.close();
                }
                QSqlDatabase::removeDatabase(nome);
                QStringList faltam;
                for (const QString &t : noUm)
                    if (!noN.contains(t))
                        faltam << t;
                QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("node%1 lacks what node 1 has: %2 (see its error.log)")
                                                          .arg(no)
                                                          .arg(faltam.join(QStringLiteral(", ")))));
                QCOMPARE(noN, noUm);
            }
            QVERIFY2(ids.size() == kNos, "two nodes share a server_id");
        });
    }

    void cleanupTestCase()
    {
        if (QSqlDatabase::contains(QStringLiteral("no3")))
            QSqlDatabase::database(QStringLiteral("no3")).close();
        if (!m_iniciado)
            return;
        // Every node shuts down when asked: one that had died meanwhile
        // (out of memory, a crash) or does not end is a fault of the run.
        QProcess parada;
        parada.setProcessChannelMode(QProcess::MergedChannels);
        parada.start(scripts() + QStringLiteral("db-stop"), {pastaCluster()});
        const bool terminou = parada.waitForFinished(15 * 60 * 1000);
        const QString dito = QString::fromLocal8Bit(parada.readAll());
        QVERIFY2(terminou && parada.exitStatus() == QProcess::NormalExit && parada.exitCode() == 0,
                 qPrintable(QStringLiteral("The cluster did not stop cleanly:\n") + dito));
    }

    // The last six units, each workstation trying to sell all six: six sold
    // in all, the rest refused for lack of stock, counter = ledger.
    void vendeAsUltimasUnidades()
    {
        protegido([&] {
            const qint64 p = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, revenda, qtestoque, punit,"
                                                     " cormiudeza, vendaemouro) VALUES ('UL0001', 'ULTIMAS', 'S', 6, 10, 'M', 'N')"))
                                 .lastInsertId()
                                 .toLongLong();
            const qint64 cli = Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente, limcred) VALUES ('ANA', 1000)"))
                                   .lastInsertId()
                                   .toLongLong();
            Resultado r;
            duasEstacoes(
                QStringLiteral("venda"), r,
                [&](QSqlDatabase db, int) {
                    thread_local qint64 numped = 0;
                    PedidoVenda pv(db);
                    if (numped == 0)
                        numped = pv.Cria(QDate(2026, 12, 1), 150, 0);
                    CabecalhoPedido cab;
                    cab.codcli = int(cli);
                    cab.indice = 150;
                    ItemPedido i;
                    i.codprod = int(p);
                    i.qt = 1;
                    i.punit = i.ptabela = i.vlliq = 10;
                    i.vendaemouro = QStringLiteral("N");
                    pv.InsereItem(numped, cab, i, true);
                },
                recusaDeRegra, 6);
            QVERIFY2(r.erros.isEmpty(), qPrintable(r.erros.join(QLatin1Char('\n'))));
            QCOMPARE(r.feitos.load(), 6);
            QCOMPARE(r.recusados.load(), 6);
            QCOMPARE(noTres(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {p}).toDouble(), 0.0);
            QCOMPARE(noTres(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE codprod = ?"), {p}).toInt(), 6);
            QCOMPARE(noTres(QStringLiteral("SELECT SUM(qt) FROM extratoitens WHERE codprod = ?"), {p}).toDouble(), 6.0);
        });
    }

    // One receivable settled by both at once: settled once, one bearer row.
    void quitaUmTitulo()
    {
        protegido([&] {
            const qint64 t = Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento,"
                                                     " acertado, dtvencimento, moeda, moedaorig, historico) VALUES"
                                                     " (500, 1, '1', 40, CURRENT_DATE, 'S', '2030-05-10', 2, '2', 'VENDA')"))
                                 .lastInsertId()
                                 .toLongLong();
            Resultado r;
            duasEstacoes(QStringLiteral("quita"), r, [&](QSqlDatabase db, int) { QuitaTotal(t, 40, 1, db); }, recusaDeRegra);
            QVERIFY2(r.erros.isEmpty(), qPrintable(r.erros.join(QLatin1Char('\n'))));
            QCOMPARE(r.feitos.load(), 1);
            QCOMPARE(r.recusados.load(), 1);
            QCOMPARE(noTres(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ? AND dtquitacao IS NOT NULL"), {t})
                         .toInt(),
                     1);
            QCOMPARE(noTres(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {t}).toInt(), 1);
        });
    }

    // Two hundred invoices, a hundred from each node: two hundred numbers,
    // none twice, none skipped, each invoice whole with its stock move. It
    // counts only from the number it found, so it may run more than once.
    void numeraDuzentasNotas()
    {
        protegido([&] {
            Db::exec(QStringLiteral("INSERT IGNORE INTO cadprod (codprod, descricao, und, revenda, punit) VALUES"
                                    " (900012, 'PARAFUSO', 'UN', 'S', 1)"));
            const int inicio =
                Db::scalar(QStringLiteral("SELECT IFNULL(MAX(numnota), 0) FROM cadparametos")).toInt();
            Resultado r;
            // What each call reported written, to name a number missing or doubled.
            QMutex mutexNotas;
            QMap<int, QString> relatadas;
            duasEstacoes(
                QStringLiteral("notas"), r,
                [&](QSqlDatabase db, int no) {
                    CabecalhoNotaSaida cab;
                    cab.codcli = 1;
                    cab.cfop = QStringLiteral("5102");
                    ItemNotaSaida item;
                    item.codprod = 900012;
                    item.cst = QStringLiteral("60");
                    item.qt = 1;
                    item.preco = 1;
                    // The connection's id, to find its statements in a node's logs.
                    thread_local const qint64 conexao =
                        Db::scalar(QStringLiteral("SELECT CONNECTION_ID()"), {}, db).toLongLong();
                    const NotaGerada n = GravaNota(1, cab, {item}, db);
                    QMutexLocker l(&mutexNotas);
                    relatadas[n.numnota] += QStringLiteral("node%1 connection %2 numtranssaida %3; ")
                                                .arg(no)
                                                .arg(conexao)
                                                .arg(n.numtranssaida);
                },
                [](const std::exception &) { return false; }, 100);
            QVERIFY2(r.erros.isEmpty(), qPrintable(r.erros.join(QLatin1Char('\n'))));
            QCOMPARE(r.feitos.load(), 200);
            const QString diagnostico = diagnosticoNotas(relatadas, inicio);
            QVERIFY2(diagnostico.isEmpty(), qPrintable(diagnostico));
            const QString desde = QStringLiteral(" FROM nfsaidas WHERE Gerada = 'S' AND numnota >= ?");
            QCOMPARE(noTres(QStringLiteral("SELECT COUNT(*)") + desde, {inicio}).toInt(), 200);
            QCOMPARE(noTres(QStringLiteral("SELECT COUNT(DISTINCT numnota)") + desde, {inicio}).toInt(), 200);
            QCOMPARE(noTres(QStringLiteral("SELECT MAX(numnota) - MIN(numnota)") + desde, {inicio}).toInt(), 199);
            QCOMPARE(noTres(QStringLiteral("SELECT MIN(numnota)") + desde, {inicio}).toInt(), inicio);
        });
    }

    // One seller's commission paid from both nodes at once: one payable.
    void pagaUmaComissao()
    {
        protegido([&] {
            fixture();
            const ComissaoVendedor ana = [] {
                for (const ComissaoVendedor &v : LeVendedoresComComissao(Esquema::Pedidos, std::nullopt))
                    if (v.codfunc == kAna)
                        return v;
                return ComissaoVendedor{};
            }();
            QCOMPARE(ana.codfunc, kAna);
            Resultado r;
            duasEstacoes(
                QStringLiteral("comissao"), r,
                [&](QSqlDatabase db, int) { PagaComissao(Esquema::Pedidos, ana, std::nullopt, db); }, recusaDeRegra);
            QVERIFY2(r.erros.isEmpty(), qPrintable(r.erros.join(QLatin1Char('\n'))));
            QCOMPARE(r.feitos.load(), 1);
            QCOMPARE(r.recusados.load(), 1);
            QCOMPARE(noTres(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE codconta = 30")).toInt(), 1);
        });
    }

    // Both nodes bring the cash book's daily sums up to date at once after
    // both wrote: the sums are those a fresh count gives, none counted twice.
    void somaOLivroCaixa()
    {
        protegido([&] {
            Resultado escrita;
            Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (70, 'LUZ E FORCA')"));
            duasEstacoes(
                QStringLiteral("pagar"), escrita,
                [](QSqlDatabase db, int no) {
                    // As a payables writer does: the payment and its day's
                    // mark in one transaction.
                    Db::emTransacao(db, [&] {
                        const qint64 cod =
                            Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, valor, vlpago,"
                                                    " dtpagamento, quitado, codbanco, historico) VALUES (70, 1, ?, ?,"
                                                    " '2026-12-01', 'S', 1, 'DESPESA')"),
                                     {no * 10, no * 10}, db)
                                .lastInsertId()
                                .toLongLong();
                        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {cod}, db);
                    });
                },
                [](const std::exception &) { return false; }, 20);
            QVERIFY2(escrita.erros.isEmpty(), qPrintable(escrita.erros.join(QLatin1Char('\n'))));
            Resultado r;
            duasEstacoes(QStringLiteral("soma"), r, [](QSqlDatabase db, int) { LivroCaixa::AtualizaResumo(db); },
                         [](const std::exception &) { return false; }, 3);
            QVERIFY2(r.erros.isEmpty(), qPrintable(r.erros.join(QLatin1Char('\n'))));
            QCOMPARE(noTres(QStringLiteral("SELECT COUNT(*) FROM livrocaixasujo")).toInt(), 0);
            // The forty payments, once each: 20 x 10 and 20 x 20 reais.
            QCOMPARE(noTres(QStringLiteral("SELECT CONCAT(SUM(saida), '/', SUM(linhas)) FROM livrocaixadia"
                                           " WHERE dia = '2026-12-01'"))
                         .toString(),
                     QStringLiteral("60000/40"));
            // Every write of the run (sales, settlements, commissions, these
            // payments, from both nodes) marked the days it changed.
            QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>{});
            const QString somas = QStringLiteral("SELECT CONCAT(IFNULL(SUM(entrada), 0), '/', IFNULL(SUM(saida), 0), '/',"
                                                 " IFNULL(SUM(linhas), 0)) FROM livrocaixadia");
            const QString antes = noTres(somas).toString();
            // Counted again from nothing, on the main connection: every day
            // summed so far, marked for every table.
            Db::exec(QStringLiteral("INSERT INTO livrocaixasujo (dia, fonte) SELECT d.dia, f.fonte FROM"
                                    " (SELECT DISTINCT dia FROM livrocaixadia) d JOIN (SELECT 1 fonte UNION ALL SELECT 2"
                                    " UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) f"));
            Db::exec(QStringLiteral("DELETE FROM livrocaixadia"));
            LivroCaixa::AtualizaResumo(Db::main());
            QCOMPARE(noTres(somas).toString(), antes);
            QVERIFY(antes != QLatin1String("0/0/0"));
        });
    }
};

QTEST_MAIN(TstGalera)
#include "tst_galera.moc"
