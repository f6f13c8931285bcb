// The cash book of one year over 1,000,000 source rows shaped like a shop's
// (five years: the year read and four of history): 600,000 receivable lines
// settled (customers and a few employees), 250,000 payables paid (suppliers,
// employees, customers), 80,000 movement rows (40,000 transfers), 10,000
// cheque deposits with 50,000 cheques and 10,000 own cheques. Each of the
// three selections of the screen (every account, the cash, a bank account)
// is read the way the screen reads it at "Pesquisar" (the figures from the
// daily sums, brought up to date first, and the first page of lines)
// against the naive way (the balance summed over the history, then one
// statement per day of the year for the lines). Before each selection a
// day's work is written (500 receipts of the last day, 20 older rows
// changed), so bringing the sums up to date is part of what is timed. Both
// give the same figures and the same first lines (checked). Prints the
// times, the ratio (target at least 20x), what the print's one statement
// for the whole year takes, and the peak memory; exits 2 when the ratio
// misses. Needs a private server: see bench/README.md.
#include "bench/medidas.h"
#include "banking/livrocaixa.h"
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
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
    // Loaded straight, as from an older database: every day is summed at the
    // first reading.
    Db::emTransacao([] { MarcaLivroCaixa::Tudo(); });
}

// A day's work: receipts of the last day of the year and a few older rows
// changed (a payable paid again, an amount corrected), each a transaction of
// its own with its day's mark, as the screens write them.
void DiaDeTrabalho(int dia)
{
    using MarcaLivroCaixa::Tabela;
    for (int i = 0; i < 500; ++i)
        Db::emTransacao([&] {
            const qint64 cod =
                Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, dtquitacao, moeda, codbanco,"
                                        " codconta, historico) VALUES (?, '1', ?, '2025-12-31', 1, ?, 1, 'VENDA DO DIA')"),
                         {1 + (dia * 500 + i) % 5000, 30 + i % 200, i % 3 == 0 ? 2 : 1})
                    .lastInsertId()
                    .toLongLong();
            MarcaLivroCaixa::Chaves(Tabela::Receber, {cod});
        });
    for (int i = 0; i < 20; ++i)
        Db::emTransacao([&] {
            const qint64 cod = 1 + (dia * 7919 + i * 29989) % 600000;
            MarcaLivroCaixa::Chaves(Tabela::Receber, {cod});
            Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = vlliq + 1 WHERE codrec = ?"), {cod});
        });
}

QStringList Chaves(const QList<LivroCaixa::Linha> &linhas)
{
    QStringList out;
    for (const LivroCaixa::Linha &l : linhas)
        out << QStringLiteral("%1 %2 %3").arg(l.data.toString(Qt::ISODate)).arg(int(l.origem)).arg(l.lanc);
    return out;
}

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
        // Every day summed once (a database that had movements before the
        // daily sums existed does this at its first reading).
        t.restart();
        LivroCaixa::Figuras({QDate(2025, 1, 1), QDate(2025, 12, 31), std::nullopt});
        out << QStringLiteral("  primeira soma de todos os dias: %1 ms\n").arg(Medidas::ms(t), 0, 'f', 1);
        // The server's caches warmed once, so that no selection pays for them.
        LivroCaixa::SaldoAnterior({QDate(2025, 1, 1), QDate(2025, 12, 31), std::nullopt});
        const QList<std::pair<QString, std::optional<int>>> selecoes = {
            {QStringLiteral("todas as contas"), std::nullopt},
            {QStringLiteral("caixa (1)"), 1},
            {QStringLiteral("banco (2)"), 2}};
        constexpr int kPagina = 200;
        double somaConjunto = 0, somaIngenuo = 0;
        bool iguais = true;
        int dia = 0;
        for (const auto &[nome, banco] : selecoes) {
            DiaDeTrabalho(++dia);
            const LivroCaixa::Filtro f{QDate(2025, 1, 1), QDate(2025, 12, 31), banco};

            // The screen's way.
            t.restart();
            const Saldos::Periodo figuras = LivroCaixa::Figuras(f);
            const double msFiguras = Medidas::ms(t);
            const QList<LivroCaixa::Linha> pagina = LivroCaixa::Pagina(f, std::nullopt, kPagina);
            const double msConjunto = Medidas::ms(t);

            // The naive way: the balance over the history, then one
            // statement per day.
            t.restart();
            const qint64 anterior = LivroCaixa::SaldoAnterior(f);
            const double msSaldo = Medidas::ms(t);
            QList<LivroCaixa::Linha> linhas;
            for (QDate d = f.d1; d <= f.d2; d = d.addDays(1))
                linhas += LivroCaixa::LinhasDoDia(f, d);
            const Saldos::Periodo ingenuo = LivroCaixa::Totais(anterior, linhas);
            const double msIngenuo = Medidas::ms(t);

            // The print's way: every line of the year with one statement.
            t.restart();
            const LivroCaixa::Resultado impresso = LivroCaixa::Pesquisa(f);
            const double msImpressao = Medidas::ms(t);

            const bool mesmo = ingenuo.anterior == figuras.anterior && ingenuo.creditos == figuras.creditos
                               && ingenuo.debitos == figuras.debitos && Chaves(pagina) == Chaves(linhas.mid(0, kPagina))
                               && Chaves(impresso.linhas) == Chaves(linhas);
            iguais = iguais && mesmo;
            somaConjunto += msConjunto;
            somaIngenuo += msIngenuo;
            out << QStringLiteral("  %1: %2 linhas no ano; figuras e primeira página: %3 ms (figuras %9 ms); um comando por dia: %4 ms"
                                  " (saldo anterior %5 ms); razão %6x; o ano inteiro num comando (impressão): %7 ms;"
                                  " mesmos valores: %8\n")
                       .arg(nome)
                       .arg(linhas.size())
                       .arg(msConjunto, 0, 'f', 1)
                       .arg(msIngenuo, 0, 'f', 1)
                       .arg(msSaldo, 0, 'f', 1)
                       .arg(msIngenuo / std::max(msConjunto, 0.001), 0, 'f', 1)
                       .arg(msImpressao, 0, 'f', 1)
                       .arg(mesmo ? QStringLiteral("sim") : QStringLiteral("NÃO"))
                       .arg(msFiguras, 0, 'f', 1);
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
