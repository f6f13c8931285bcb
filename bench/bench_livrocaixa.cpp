// The cash book of one year over 1,000,000 source rows shaped like a shop's
// (five years: the year read and four of history): 600,000 receivable lines
// settled (customers and a few employees), 250,000 payables paid (suppliers,
// employees, customers), 80,000 movement rows (40,000 transfers), 10,000
// cheque deposits with 50,000 cheques and 10,000 own cheques. Each of the
// three selections of the screen (every account, the cash, a bank account)
// is read the way the screen reads it (one statement for the lines of the
// year, one for the balance before it) and against one statement per day of
// the year (after the same balance). Both give the same lines and figures
// (checked). Prints the times, the ratio (target at least 20x) and the peak
// memory; exits 2 when the ratio misses. Needs a private server: see
// bench/README.md.
#include "bench/medidas.h"
#include "banking/livrocaixa.h"
#include "platform/db.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

const QString kSchema = QStringLiteral("bench_livrocaixa");
constexpr double kMeta = 20.0;
// Days from 2021-01-01 over the five years.
constexpr int kDias = 1826;

void Povoa()
{
    auto exec = [](const QString &sql) { Db::exec(sql); };
    exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, caixa) VALUES (2, 'BANCO DO BRASIL CC', 'N'),"
                        " (3, 'CAIXA 2', 'S')"));
    exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) SELECT seq, CONCAT('CLIENTE ', seq) FROM seq_1_to_5000"));
    exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) SELECT seq, CONCAT('FORNECEDOR ', seq)"
                        " FROM seq_1_to_500"));
    exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) SELECT seq, CONCAT('FUNCIONARIO ', seq) FROM seq_1_to_50"));
    const QString dia = QStringLiteral("'2021-01-01' + INTERVAL (seq % %1) DAY").arg(kDias);
    // Receivable lines: one in twenty of an employee; most on the cash.
    exec(QStringLiteral("INSERT INTO contasreceber (codcli, codfunc, parcela, vlliq, dtquitacao, moeda, codbanco, codconta,"
                        " historico) SELECT IF(seq % 20 = 0, NULL, 1 + seq % 5000), IF(seq % 20 = 0, 1 + seq % 50, NULL),"
                        " '1', 20 + seq % 480 + (seq % 100) / 100, %1, 1, IF(seq % 10 = 0, 2, IF(seq % 10 = 1, 3, 1)),"
                        " 1, IF(seq % 3 = 0, NULL, CONCAT('VENDA ', seq)) FROM seq_1_to_600000")
             .arg(dia));
    // Payables paid: suppliers, employees and a few customers.
    exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codfunc, codcli, dtpagamento, vlpago, quitado, codbanco,"
                        " historico) SELECT IF(seq % 20 < 16, 1 + seq % 500, NULL), IF(seq % 20 BETWEEN 16 AND 18,"
                        " 1 + seq % 50, NULL), IF(seq % 20 = 19, 1 + seq % 5000, NULL), %1, 50 + seq % 2000, 'S',"
                        " IF(seq % 2 = 0, 2, 1), CONCAT('NF ', seq) FROM seq_1_to_250000")
             .arg(dia));
    // Transfers: a credit and a debit row each.
    exec(QStringLiteral("INSERT INTO MovCaixa (DtMov, Valor, CodConta, CodBanco, DebCred, Historico)"
                        " SELECT '2021-01-01' + INTERVAL ((seq DIV 2) % %1) DAY, 100 + (seq DIV 2) % 900, 1,"
                        " IF(seq % 2 = 0, 2, 1), IF(seq % 2 = 0, 'C', 'D'), 'SANGRIA PARA O BANCO'"
                        " FROM seq_1_to_80000")
             .arg(kDias));
    exec(QStringLiteral("INSERT INTO deposito (CodDeposito, DtDeposito, DtReal, NumBanco, Agencia, ContaCorrente, Gravado)"
                        " SELECT seq, %1, %1, 1, '0001', '12345-6', 'S' FROM seq_1_to_10000")
             .arg(dia));
    exec(QStringLiteral("INSERT INTO depositoitens (CodDeposito, CodRec, Valor) SELECT 1 + (seq - 1) DIV 5, seq,"
                        " 80 + seq % 700 FROM seq_1_to_50000"));
    exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque, DtPagamento, Valor, Favorecido, Historico)"
                        " SELECT 1, seq, %1, 200 + seq % 3000, 'FAVORECIDO', 'CHEQUE PARA O CAIXA'"
                        " FROM seq_1_to_10000")
             .arg(dia));
    exec(QStringLiteral("ANALYZE TABLE contasreceber, contaspagar, MovCaixa, deposito, depositoitens, cadchequeproprio"));
}

struct Medida
{
    double ms = 0;
    int linhas = 0;
    Saldos::Periodo saldos;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("BENCH");
        QElapsedTimer t;
        t.start();
        Povoa();
        out << QStringLiteral("Livro caixa de 2025 sobre 1.000.000 de linhas de origem (2021 a 2025), povoado em %1 s\n")
                   .arg(Medidas::ms(t) / 1000.0, 0, 'f', 1);
        out.flush();
        // The server's caches warmed once, so that no selection pays for them.
        LivroCaixa::SaldoAnterior({QDate(2025, 1, 1), QDate(2025, 12, 31), std::nullopt});
        const QList<std::pair<QString, std::optional<int>>> selecoes = {
            {QStringLiteral("todas as contas"), std::nullopt},
            {QStringLiteral("caixa (1)"), 1},
            {QStringLiteral("banco (2)"), 2}};
        double somaConjunto = 0, somaIngenuo = 0;
        bool iguais = true;
        for (const auto &[nome, banco] : selecoes) {
            const LivroCaixa::Filtro f{QDate(2025, 1, 1), QDate(2025, 12, 31), banco};
            Medida conjunto, ingenuo;
            t.restart();
            const LivroCaixa::Resultado r = LivroCaixa::Pesquisa(f);
            conjunto.ms = Medidas::ms(t);
            conjunto.linhas = r.linhas.size();
            conjunto.saldos = r.saldos;

            // The naive way: the same balance, then one statement per day.
            t.restart();
            const qint64 anterior = LivroCaixa::SaldoAnterior(f);
            const double msSaldo = Medidas::ms(t);
            QList<LivroCaixa::Linha> linhas;
            for (QDate d = f.d1; d <= f.d2; d = d.addDays(1))
                linhas += LivroCaixa::LinhasDoDia(f, d);
            ingenuo.saldos = LivroCaixa::Totais(anterior, linhas);
            ingenuo.ms = Medidas::ms(t);
            ingenuo.linhas = linhas.size();
            const bool mesmo = ingenuo.linhas == conjunto.linhas && ingenuo.saldos.anterior == conjunto.saldos.anterior
                               && ingenuo.saldos.creditos == conjunto.saldos.creditos
                               && ingenuo.saldos.debitos == conjunto.saldos.debitos;
            iguais = iguais && mesmo;
            somaConjunto += conjunto.ms;
            somaIngenuo += ingenuo.ms;
            out << QStringLiteral("  %1: %2 linhas; um comando por pesquisa: %3 ms; um comando por dia: %4 ms"
                                  " (saldo anterior %5 ms); razão %6x; mesmos valores: %7\n")
                       .arg(nome)
                       .arg(conjunto.linhas)
                       .arg(conjunto.ms, 0, 'f', 1)
                       .arg(ingenuo.ms, 0, 'f', 1)
                       .arg(msSaldo, 0, 'f', 1)
                       .arg(ingenuo.ms / std::max(conjunto.ms, 0.001), 0, 'f', 1)
                       .arg(mesmo ? QStringLiteral("sim") : QStringLiteral("NÃO"));
            out.flush();
        }
        const double razao = somaIngenuo / std::max(somaConjunto, 0.001);
        out << QStringLiteral("  total: %1 ms contra %2 ms; razão: %3x (meta >= %4x); pico de memória: %5 MB\n")
                   .arg(somaConjunto, 0, 'f', 1)
                   .arg(somaIngenuo, 0, 'f', 1)
                   .arg(razao, 0, 'f', 1)
                   .arg(kMeta, 0, 'f', 0)
                   .arg(Medidas::picoMemoriaKb() / 1024);
        out.flush();
        return iguais && razao >= kMeta ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
