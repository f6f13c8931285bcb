// Eight workstations writing at once for minutes what moves the cash book,
// each a process of its own on its own main connection, as the program runs
// in a shop: receipts at the till (full and partial), payables paid (full,
// partial, paid at entry), transfers between money accounts, and the SQL
// command window's statements on the counted rows and on a register they are
// listed under (the last workstation is the administrator's). Every so often
// each one reads the book's figures, which sums the marked days again while
// the others write. Afterwards every day of the book must equal its rows
// (LivroCaixa::DiasDivergentes) and nothing may have failed but the refusals
// the program gives on purpose (a line received meanwhile, a row another
// workstation holds past the person's wait, a conflict that kept coming back).
//
// With --antes PROGRAM (the bench_estacoes of an earlier build) the rounds of
// this build and of that one take turns on the same server, --pares pairs of
// them (3 by default), and each pair's operations and the workstations'
// processor time per operation are compared.
//
// With --queda the server is stopped halfway (and started again): the
// workstations pause, half of them try one action while it is down, and ten
// seconds after it answers again every one tries an action, which must work
// at once. With --queda=kill the server is killed instead of stopped.
//
// Needs a private server: see bench/README.md (run-bench-estacoes).
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "banking/livrocaixa.h"
#include "banking/movimentos.h"
#include "banking/recusa.h"
#include "payables/titulospagar.h"
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "shell/session.h"
#include "shell/tfrmexecutor.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "till/planocaixa.h"
#include "till/quitacao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QString kSchema = QStringLiteral("bench_estacoes");
constexpr int kTitulosReceber = 20000;
constexpr int kTitulosPagar = 10000;
constexpr int kFornecedores = 50;
constexpr int kBancoConta = 2;     // a bank account (cadbanco) beside the till
constexpr int kContaTransf = 30;   // management account of transfers

QTextStream &saida()
{
    static QTextStream s(stdout);
    return s;
}

void diz(const QString &linha)
{
    saida() << linha << Qt::endl;
}

// --- the shop before the day starts ---------------------------------------

void Povoa()
{
    const auto exec = [](const QString &sql) { Db::exec(sql); };
    exec(QStringLiteral("INSERT IGNORE INTO cadbanco (codbanco, banco, caixa) VALUES (%1, 'BANCO DO BRASIL CC', 'N')")
             .arg(kBancoConta));
    exec(QStringLiteral("INSERT IGNORE INTO cadcontagerencial (codconta, descricao, despesa) VALUES"
                        " (%1, 'TRANSFERENCIA DE NUMERARIOS', 'N'), (40, 'FORNECEDORES', 'S')")
             .arg(kContaTransf));
    exec(QStringLiteral("UPDATE cadparametos SET ContaTransfNumerario = %1").arg(kContaTransf));
    exec(QStringLiteral("INSERT IGNORE INTO cadfunc (codfunc, nome) VALUES (3, 'CAIXA')"));
    exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) SELECT seq, CONCAT('CLIENTE ', seq)"
                        " FROM seq_1_to_2000"));
    exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) SELECT seq, CONCAT('FORNECEDOR ', seq)"
                        " FROM seq_1_to_%1")
             .arg(kFornecedores));
    // Open instalments (promissory notes) of the customers, and a history of
    // lines settled over the last sixty days.
    exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado, dtvencimento,"
                        " moeda, moedaorig, historico, NumPedOrig, codconta, codbanco)"
                        " SELECT seq, 1 + seq % 2000, '1', 20 + seq % 380 + (seq % 100) / 100, CURRENT_DATE - INTERVAL 30 DAY,"
                        " 'S', CURRENT_DATE + INTERVAL (seq % 90) DAY, 2, '2', 'VENDA A PRAZO', seq, 1, 1"
                        " FROM seq_1_to_%1")
             .arg(kTitulosReceber));
    exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = CURRENT_DATE - INTERVAL ((codrec DIV 4) % 60) DAY, moeda = 1,"
                        " codusurbaixa = 1 WHERE codrec % 4 = 0"));
    // Open payables of the suppliers, some of them paid over the same days.
    exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, historico, dtvencimento, valor, tipo)"
                        " SELECT 1 + seq % %2, 40, 'NOTA DE COMPRA', CURRENT_DATE + INTERVAL (seq % 60) DAY,"
                        " 50 + seq % 950 + (seq % 100) / 100, 'A' FROM seq_1_to_%1")
             .arg(kTitulosPagar)
             .arg(kFornecedores));
    exec(QStringLiteral("UPDATE contaspagar SET dtpagamento = CURRENT_DATE - INTERVAL ((coddebito DIV 5) % 60) DAY,"
                        " vlpago = valor, quitado = 'S', codbanco = 1, moeda = '1' WHERE coddebito % 5 = 0"));
    exec(QStringLiteral("ANALYZE TABLE contasreceber, contaspagar, MovCaixa"));
    // Written straight: every day is summed before the day starts.
    Db::emTransacao([] {
        Db::exec(QStringLiteral("DELETE FROM livrocaixadia"));
        MarcaLivroCaixa::Tudo();
    });
    LivroCaixa::AtualizaResumo(Db::main());
}

// --- one workstation --------------------------------------------------------

enum class Tipo { Feito, Regra, EmUso, Conflito, Queda, Erro };

struct Contagem
{
    QMap<QString, int> feitos;
    int regra = 0, emUso = 0, conflito = 0, queda = 0, erros = 0;
    QMap<QString, int> exemplos;   // failures that are no refusal, by message
};

// How an action ended, and in what words.
struct Fim
{
    Tipo tipo = Tipo::Feito;
    QString texto;
};

Fim classifica(const std::function<void()> &acao)
{
    try {
        acao();
        return {};
    } catch (const RecusaCaixa &e) {
        return {Tipo::Regra, QString::fromUtf8(e.what())};
    } catch (const Recusa &e) {
        return {Tipo::Regra, e.mensagem()};
    } catch (const Db::Error &e) {
        if (e.message() == Db::mensagemRegistroEmUso())
            return {Tipo::EmUso, e.message()};
        if (e.message() == Db::mensagemConflitoPersistente())
            return {Tipo::Conflito, e.message()};
        if (Db::eMensagemDeQueda(e.message()))
            return {Tipo::Queda, e.message()};
        return {Tipo::Erro, e.message()};
    } catch (const std::exception &e) {
        return {Tipo::Erro, QString::fromUtf8(e.what())};
    }
}

class Estacao
{
public:
    Estacao(int numero, bool administrador) : m_numero(numero), m_admin(administrador), m_rng(quint32(numero * 7919))
    {
    }

    // One action of the mix, picked at random.
    std::pair<QString, std::function<void()>> sorteia()
    {
        const int r = int(m_rng.bounded(100));
        if (m_admin && r < 35)
            return {QStringLiteral("janela de comandos"), [this] { comando(); }};
        if (r < 40)
            return {QStringLiteral("recebimento"), [this] { recebe(false); }};
        if (r < 55)
            return {QStringLiteral("recebimento parcial"), [this] { recebe(true); }};
        if (r < 70)
            return {QStringLiteral("pagamento"), [this] { paga(false); }};
        if (r < 78)
            return {QStringLiteral("pagamento parcial"), [this] { paga(true); }};
        if (r < 84)
            return {QStringLiteral("título pago na entrada"), [this] { pagaNaEntrada(); }};
        if (r < 94)
            return {QStringLiteral("transferência"), [this] { transfere(); }};
        return {QStringLiteral("livro caixa"), [this] { leLivro(); }};
    }

    // The action tried around the server's stop: one kind per workstation.
    std::function<void()> acaoDaQueda()
    {
        if (m_admin)
            return [this] { comando(); };
        switch (m_numero % 4) {
        case 0:
            return [this] { transfere(); };
        case 1:
            return [this] { recebe(false); };
        case 2:
            return [this] { leLivro(); };
        default:
            return [this] { pagaNaEntrada(); };
        }
    }

private:
    // An open line at or after a random key (the same few are met by many
    // workstations: lines received meanwhile are refused), with its value and
    // customer as the receipt list shows them.
    struct Aberto
    {
        qint64 first = 0;
        double second = 0;
        int codcli = 0;
    };
    std::optional<Aberto> abertoReceber()
    {
        const auto r = Db::first(QStringLiteral("SELECT codrec, vlliq, codcli FROM contasreceber WHERE dtquitacao IS NULL"
                                                " AND CodDeposito IS NULL AND codrec >= ? ORDER BY codrec LIMIT 1"),
                                 {1 + m_rng.bounded(kTitulosReceber)});
        if (!r)
            return std::nullopt;
        return Aberto{r->value(0).toLongLong(), r->value(1).toDouble(), r->value(2).toInt()};
    }
    std::optional<std::pair<qint64, double>> abertoPagar()
    {
        const auto r = Db::first(QStringLiteral("SELECT coddebito, valor FROM contaspagar WHERE dtpagamento IS NULL"
                                                " AND coddebito >= ? ORDER BY coddebito LIMIT 1"),
                                 {1 + m_rng.bounded(kTitulosPagar)});
        if (!r)
            return std::nullopt;
        return std::pair{r->value(0).toLongLong(), r->value(1).toDouble()};
    }

    void recebe(bool parcial)
    {
        const auto t = abertoReceber();
        if (!t)
            return;
        if (parcial)
            QuitaParcial(t->first, t->second, t->codcli, double(qint64(t->second * 100) / 2) / 100.0);
        else
            QuitaTotal(t->first, t->second, t->codcli);
    }

    void paga(bool parcial)
    {
        const auto t = abertoPagar();
        if (!t)
            return;
        if (parcial) {
            QuitaParcialPagar({t->first, Centavos(t->second)}, double(qint64(t->second * 100) / 2) / 100.0, 1, 1,
                              QStringLiteral("PAGO EM PARTE NO BALCAO"));
            return;
        }
        BaixaPagar b;
        b.coddebito = t->first;
        b.historico = QStringLiteral("PAGO NO BALCAO");
        b.moeda = 1;
        b.codbanco = 1;
        b.valorLido = t->second;
        QuitaTituloPagar(b);
    }

    void pagaNaEntrada()
    {
        TituloPagar t;
        t.codfornec = 1 + m_rng.bounded(kFornecedores);
        t.codconta = 40;
        t.historico = QStringLiteral("DESPESA PAGA NA HORA");
        t.dtvencimento = QDate::currentDate();
        t.valor = double(100 + m_rng.bounded(20000)) / 100.0;
        SalvaTituloPagar({}, t, PagamentoNaEntrada{1, {}});
    }

    void transfere()
    {
        const bool paraBanco = m_rng.bounded(2) == 0;
        Movimentos::Transfere({QStringLiteral("%1,%2").arg(1 + m_rng.bounded(300)).arg(m_rng.bounded(100), 2, 10,
                                                                                        QLatin1Char('0')),
                               QString::number(paraBanco ? 1 : kBancoConta), QString::number(paraBanco ? kBancoConta : 1),
                               QStringLiteral("TRANSFERENCIA NA CARGA")});
    }

    void leLivro()
    {
        const QDate hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        LivroCaixa::Figuras({hoje.addDays(-int(m_rng.bounded(60))), hoje, std::nullopt});
    }

    // The administrator's statements, typed into the command window and run
    // by its button: rows the book sums changed, moved to another day or
    // deleted, and a register they are listed under renamed.
    void comando()
    {
        const auto max = [](const char *sql) { return Db::scalar(QString::fromLatin1(sql)).toLongLong(); };
        const qint64 rec = 1 + m_rng.bounded(quint32(max("SELECT MAX(codrec) FROM contasreceber")));
        const qint64 deb = 1 + m_rng.bounded(quint32(max("SELECT MAX(coddebito) FROM contaspagar")));
        const qint64 mov = 1 + m_rng.bounded(quint32(qMax<qint64>(1, max("SELECT MAX(codmov) FROM MovCaixa"))));
        const int dias = 1 + int(m_rng.bounded(5));
        QString texto;
        switch (m_rng.bounded(7)) {
        case 0:
            texto = QStringLiteral("update contasreceber set vlliq = vlliq + 1 where codrec = %1").arg(rec);
            break;
        case 1:
            texto = QStringLiteral("update contaspagar set dtpagamento = dtpagamento - interval %1 day"
                                   " where coddebito = %2 and dtpagamento is not null")
                        .arg(dias)
                        .arg(deb);
            break;
        case 2:
            texto = QStringLiteral("delete from MovCaixa where codmov = %1").arg(mov);
            break;
        case 3:
            texto = QStringLiteral("update contasreceber set dtquitacao = dtquitacao - interval %1 day"
                                   " where codrec = %2 and dtquitacao is not null")
                        .arg(dias)
                        .arg(rec);
            break;
        case 4:
            texto = QStringLiteral("update MovCaixa set Valor = Valor + 1 where codmov = %1;\n"
                                   "update contaspagar set vlpago = vlpago + 1 where coddebito = %2 and quitado = 'S'")
                        .arg(mov)
                        .arg(deb);
            break;
        case 5:
            texto = QStringLiteral("update cadfornec set fornecedor = concat('FORNECEDOR ', codfornec, '%1')"
                                   " where codfornec = %2")
                        .arg(m_rng.bounded(2) ? QStringLiteral(" *") : QString())
                        .arg(1 + m_rng.bounded(kFornecedores));
            break;
        default:
            texto = QStringLiteral("delete from contaspagar where coddebito = %1").arg(deb);
            break;
        }
        RecordingDialogs dialogos;
        TfrmExecutor janela;
        janela.Memo1->setPlainText(texto);
        janela.Button1Click();
        if (dialogos.shown.size() != 1 || dialogos.shown.first().kind != Dialogs::Kind::Information) {
            const QString msg = dialogos.last();
            // The typed text's own failures come in the server's words, as
            // the window shows them.
            if (msg.contains(Db::mensagemRegistroEmUso()) || msg.contains(QStringLiteral("Lock wait timeout")))
                throw Db::Error(Db::mensagemRegistroEmUso(), texto, QStringLiteral("1205"));
            if (msg.contains(QStringLiteral("Deadlock found")))
                throw Db::Error(Db::mensagemConflitoPersistente(), texto, QStringLiteral("1213"));
            throw Db::Error(msg, texto);
        }
    }

    int m_numero;
    bool m_admin;
    QRandomGenerator m_rng;
};

QString marca(const QString &pasta, const QString &nome)
{
    return pasta + QLatin1Char('/') + nome;
}

bool espera(const QString &arquivo, int segundos)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(arquivo)) {
        if (t.elapsed() > segundos * 1000)
            return false;
        QThread::msleep(100);
    }
    return true;
}

void toca(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
}

QString descreve(const Fim &f)
{
    return f.tipo == Tipo::Feito ? QStringLiteral("funcionou") : QStringLiteral("falhou: ") + f.texto;
}

int estacao(int numero, int estacoes, int segundos, const QString &pasta, bool queda)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestDb::openExtra(QString::fromLatin1(Db::kMainConnection), kSchema);
    const bool admin = numero == estacoes;
    Session::CodUsuario = admin ? QStringLiteral("1") : QString::number(10 + numero);
    Session::NomeUsuario = QStringLiteral("ESTACAO %1").arg(numero);
    Session::CodCaixa = QStringLiteral("1");
    Session::CodFuncionario = QStringLiteral("3");
    Session::CodEmpresa = QStringLiteral("1");
    RecordingDialogs dialogos;
    Estacao e(numero, admin);
    Contagem c;
    QStringList relatoQueda;
    bool pausou = false;
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < qint64(segundos) * 1000) {
        if (queda && !pausou && QFile::exists(marca(pasta, QStringLiteral("pausa")))) {
            pausou = true;
            toca(marca(pasta, QStringLiteral("pausada%1").arg(numero)));
            espera(marca(pasta, QStringLiteral("tenta")), 300);
            const auto acao = e.acaoDaQueda();
            // Half the workstations try while the server is down.
            if (numero % 2 == 0)
                relatoQueda << QStringLiteral("durante a queda %1").arg(descreve(classifica(acao)));
            toca(marca(pasta, QStringLiteral("tentou%1").arg(numero)));
            espera(marca(pasta, QStringLiteral("volta")), 300);
            const Fim primeira = classifica(acao);
            relatoQueda << QStringLiteral("primeira ação após a volta %1").arg(descreve(primeira));
            if (primeira.tipo != Tipo::Feito)
                relatoQueda << QStringLiteral("segunda %1").arg(descreve(classifica(acao)));
            diz(QStringLiteral("QUEDA estacao=%1 %2%3")
                    .arg(numero)
                    .arg(primeira.tipo == Tipo::Queda || primeira.tipo == Tipo::Erro ? QStringLiteral("FALHOU ")
                                                                                     : QString())
                    .arg(relatoQueda.join(QStringLiteral("; "))));
            continue;
        }
        auto [nome, acao] = e.sorteia();
        const Fim f = classifica(acao);
        switch (f.tipo) {
        case Tipo::Feito:
            ++c.feitos[nome];
            break;
        case Tipo::Regra:
            ++c.regra;
            break;
        case Tipo::EmUso:
            ++c.emUso;
            break;
        case Tipo::Conflito:
            ++c.conflito;
            break;
        case Tipo::Queda:
            ++c.queda;
            ++c.exemplos[nome + QStringLiteral(": ") + f.texto];
            break;
        case Tipo::Erro:
            ++c.erros;
            ++c.exemplos[nome + QStringLiteral(": ") + f.texto];
            break;
        }
    }
    int feitos = 0;
    QStringList porTipo;
    for (auto it = c.feitos.cbegin(); it != c.feitos.cend(); ++it) {
        feitos += it.value();
        porTipo << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    }
    diz(QStringLiteral("RESULTADO estacao=%1 feitos=%2 regra=%3 emuso=%4 conflito=%5 queda=%6 erros=%7 (%8)")
            .arg(numero)
            .arg(feitos)
            .arg(c.regra)
            .arg(c.emUso)
            .arg(c.conflito)
            .arg(c.queda)
            .arg(c.erros)
            .arg(porTipo.join(QStringLiteral(", "))));
    for (auto it = c.exemplos.cbegin(); it != c.exemplos.cend(); ++it)
        diz(QStringLiteral("FALHA estacao=%1 %2x %3").arg(numero).arg(it.value()).arg(it.key()));
    return 0;
}

// --- the run ------------------------------------------------------------------

QString script(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/../scripts/") + nome;
}

bool roda(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Stops (or kills) the run's server, lets the workstations try, starts it
// again on its port and lets it answer for ten seconds.
bool derrubaEVolta(const QString &pasta, int estacoes, bool matar)
{
    const QString dir = qEnvironmentVariable("ZENTRIVO_TEST_DB_DIR");
    QFile fp(dir + QStringLiteral("/port"));
    const QString porta = fp.open(QIODevice::ReadOnly) ? QString::fromLatin1(fp.readAll()).trimmed() : QString();
    toca(marca(pasta, QStringLiteral("pausa")));
    for (int i = 1; i <= estacoes; ++i)
        espera(marca(pasta, QStringLiteral("pausada%1").arg(i)), 120);
    if (matar) {
        QFile pid(dir + QStringLiteral("/mariadb.pid"));
        const QString n = pid.open(QIODevice::ReadOnly) ? QString::fromLatin1(pid.readAll()).trimmed() : QString();
        roda(QStringLiteral("kill"), {QStringLiteral("-9"), n});
        QThread::sleep(1);
    } else if (!roda(script(QStringLiteral("db-stop")), {dir})) {
        diz(QStringLiteral("db-stop falhou"));
        return false;
    }
    diz(QStringLiteral("servidor %1").arg(matar ? QStringLiteral("morto") : QStringLiteral("parado")));
    toca(marca(pasta, QStringLiteral("tenta")));
    for (int i = 1; i <= estacoes; ++i)
        espera(marca(pasta, QStringLiteral("tentou%1").arg(i)), 120);
    if (!roda(script(QStringLiteral("db-start")), {dir, porta})) {
        diz(QStringLiteral("db-start falhou"));
        return false;
    }
    diz(QStringLiteral("servidor de volta; as estações esperam 10 s"));
    QThread::sleep(10);
    toca(marca(pasta, QStringLiteral("volta")));
    return true;
}

// What one round of the workstations did.
struct Rodada
{
    int feitos = 0;
    int falhas = 0;          // failures that are no refusal
    int quedaFalhou = 0;
    double cpuSegundos = 0;  // the workstations' own processor time, user and system
    QList<QDate> divergentes;
    bool quedaOk = true;
    bool ok() const { return divergentes.isEmpty() && falhas == 0 && quedaFalhou == 0 && quedaOk; }
};

// "0m12.345s": what bash's `times` prints.
double segundosDoTimes(const QString &t)
{
    const qsizetype m = t.indexOf(QLatin1Char('m'));
    return m < 0 ? 0 : t.left(m).toDouble() * 60 + t.mid(m + 1).chopped(1).toDouble();
}

// The shop made afresh, then `estacoes` workstations of `programa` at once.
// Each runs under a shell that prints, once it has ended, the processor time
// it used (bash's `times`), so the same measure serves any build of the
// program given.
Rodada rodada(const QString &programa, int estacoes, int segundos, bool queda, bool matar)
{
    QElapsedTimer relogio;
    relogio.start();
    TestDb::createFresh(kSchema);
    Povoa();
    diz(QStringLiteral("loja povoada em %1 s: %2 títulos a receber, %3 a pagar")
            .arg(relogio.elapsed() / 1000)
            .arg(kTitulosReceber)
            .arg(kTitulosPagar));
    const QString pasta = TestDb::workDir(QStringLiteral("bench_estacoes_marcas"));
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);

    QList<QProcess *> filhos;
    QMap<int, QString> saidas;
    // Each workstation writes to a file of its own: a pipe that nobody reads
    // while the run waits for another workstation would stop it once full.
    const auto arquivoDeSaida = [&](int i) { return marca(pasta, QStringLiteral("saida%1").arg(i)); };
    for (int i = 1; i <= estacoes; ++i) {
        auto *p = new QProcess;
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setStandardOutputFile(arquivoDeSaida(i));
        QStringList args{QStringLiteral("-c"), QStringLiteral("\"$0\" \"$@\"; s=$?; times; exit $s"), programa,
                         QStringLiteral("--estacao"), QString::number(i), QStringLiteral("--estacoes"),
                         QString::number(estacoes), QStringLiteral("--segundos"), QString::number(segundos),
                         QStringLiteral("--pasta"), pasta};
        if (queda)
            args << QStringLiteral("--queda");
        p->start(QStringLiteral("bash"), args);
        filhos << p;
    }
    relogio.restart();
    Rodada r;
    if (queda) {
        QThread::msleep(ulong(segundos) * 500);
        r.quedaOk = derrubaEVolta(pasta, estacoes, matar);
    }
    int i = 0;
    for (QProcess *p : filhos) {
        ++i;
        if (!p->waitForFinished((segundos + 600) * 1000))
            p->kill();
        p->waitForFinished();
        delete p;
        QFile f(arquivoDeSaida(i));
        saidas[i] = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    diz(QStringLiteral("estações terminaram em %1 s").arg(relogio.elapsed() / 1000));

    static const QRegularExpression tempos(QStringLiteral("^(\\d+m[\\d.]+s) (\\d+m[\\d.]+s)$"));
    for (auto it = saidas.cbegin(); it != saidas.cend(); ++it) {
        // `times` prints the shell's own times, then its children's: the
        // last such line is the workstation's.
        double cpu = 0;
        for (const QString &l : it.value().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (const QRegularExpressionMatch m = tempos.match(l); m.hasMatch()) {
                cpu = segundosDoTimes(m.captured(1)) + segundosDoTimes(m.captured(2));
                continue;
            }
            if (l.startsWith(QStringLiteral("RESULTADO")) || l.startsWith(QStringLiteral("FALHA"))
                || l.startsWith(QStringLiteral("QUEDA")))
                diz(l);
            else if (!l.startsWith(QStringLiteral("QStandardPaths")))
                diz(QStringLiteral("estacao %1: %2").arg(it.key()).arg(l));
            if (l.startsWith(QStringLiteral("RESULTADO"))) {
                const QStringList campos = l.split(QLatin1Char(' '));
                for (const QString &c : campos) {
                    if (c.startsWith(QStringLiteral("feitos=")))
                        r.feitos += c.mid(7).toInt();
                    if (c.startsWith(QStringLiteral("erros=")) || c.startsWith(QStringLiteral("queda=")))
                        r.falhas += c.section(QLatin1Char('='), 1).toInt();
                }
            }
            if (l.startsWith(QStringLiteral("QUEDA")) && l.contains(QStringLiteral(" FALHOU ")))
                ++r.quedaFalhou;
        }
        r.cpuSegundos += cpu;
    }
    // The run's own connection went down with the server: the kit opens it
    // again at the first statement.
    r.divergentes = LivroCaixa::DiasDivergentes(Db::main());
    const int dias = Db::scalar(QStringLiteral("SELECT COUNT(DISTINCT dia) FROM livrocaixadia")).toInt();
    QStringList d;
    for (const QDate &x : r.divergentes)
        d << x.toString(QStringLiteral("dd/MM/yyyy"));
    diz(QStringLiteral("operações feitas: %1; falhas que não são recusas: %2").arg(r.feitos).arg(r.falhas));
    diz(QStringLiteral("processador das estações: %1 s, %2 ms por operação")
            .arg(r.cpuSegundos, 0, 'f', 1)
            .arg(r.feitos > 0 ? r.cpuSegundos * 1000 / r.feitos : 0.0, 0, 'f', 2));
    diz(QStringLiteral("livro caixa: %1 dia(s) com movimento, %2 divergente(s) %3")
            .arg(dias)
            .arg(r.divergentes.size())
            .arg(d.join(QStringLiteral(", "))));
    if (queda)
        diz(QStringLiteral("queda do servidor: %1 estação(ões) com a primeira ação após a volta falhando")
                .arg(r.quedaFalhou));
    return r;
}

double mediana(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
}

int coordena(const QString &programa, int estacoes, int segundos, bool queda, bool matar)
{
    return rodada(programa, estacoes, segundos, queda, matar).ok() ? 0 : 1;
}

// This build and another (`antes`: the bench_estacoes of an earlier build)
// in turns on the same server, the same shop made afresh for each round; the
// order of the two flips every pair, so that a machine getting busier weighs
// on both alike. Prints each pair's ratios and their medians.
int comparaCom(const QString &programa, const QString &antes, int estacoes, int segundos, int pares)
{
    QList<double> razoesOps, razoesCpu;
    bool ok = true;
    for (int par = 1; par <= pares; ++par) {
        Rodada esta, anterior;
        for (int vez = 0; vez < 2; ++vez) {
            const bool daEsta = (vez == 0) == (par % 2 == 1);
            diz(QStringLiteral("--- par %1, %2").arg(par).arg(daEsta ? QStringLiteral("esta build")
                                                                    : QStringLiteral("a anterior (%1)").arg(antes)));
            const Rodada r = rodada(daEsta ? programa : antes, estacoes, segundos, false, false);
            ok = ok && r.ok();
            (daEsta ? esta : anterior) = r;
        }
        const double opsRazao = anterior.feitos > 0 ? double(esta.feitos) / anterior.feitos : 0;
        const double cpuEsta = esta.feitos > 0 ? esta.cpuSegundos / esta.feitos : 0;
        const double cpuAnterior = anterior.feitos > 0 ? anterior.cpuSegundos / anterior.feitos : 0;
        const double cpuRazao = cpuAnterior > 0 ? cpuEsta / cpuAnterior : 0;
        razoesOps << opsRazao;
        razoesCpu << cpuRazao;
        diz(QStringLiteral("PAR %1: operações %2 / %3 (esta / anterior = %4); processador por operação %5 / %6 ms (%7)")
                .arg(par)
                .arg(esta.feitos)
                .arg(anterior.feitos)
                .arg(opsRazao, 0, 'f', 3)
                .arg(cpuEsta * 1000, 0, 'f', 2)
                .arg(cpuAnterior * 1000, 0, 'f', 2)
                .arg(cpuRazao, 0, 'f', 3));
    }
    diz(QStringLiteral("MEDIANAS de %1 pares: operações esta / anterior = %2; processador por operação esta / anterior = %3")
            .arg(pares)
            .arg(mediana(razoesOps), 0, 'f', 3)
            .arg(mediana(razoesCpu), 0, 'f', 3));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto valor = [&](const QString &nome, int padrao) {
        const int i = int(args.indexOf(nome));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : padrao;
    };
    const int estacoes = valor(QStringLiteral("--estacoes"), 8);
    const int segundos = valor(QStringLiteral("--segundos"), 180);
    const bool matar = args.contains(QStringLiteral("--queda=kill"));
    const bool queda = matar || args.contains(QStringLiteral("--queda"));
    try {
        const int numero = valor(QStringLiteral("--estacao"), 0);
        if (numero > 0) {
            const int i = int(args.indexOf(QStringLiteral("--pasta")));
            return estacao(numero, estacoes, segundos, i >= 0 ? args.at(i + 1) : QString(), queda);
        }
        if (const int i = int(args.indexOf(QStringLiteral("--antes"))); i >= 0 && i + 1 < args.size())
            return comparaCom(app.applicationFilePath(), args.at(i + 1), estacoes, segundos,
                              valor(QStringLiteral("--pares"), 3));
        return coordena(app.applicationFilePath(), estacoes, segundos, queda, matar);
    } catch (const std::exception &e) {
        diz(QStringLiteral("erro: ") + QString::fromUtf8(e.what()));
        return 2;
    }
}
