// Commissions on settled instalments: 100,000 instalments settled in one
// month by 40 sellers (three more months of history, a third of it already
// paid), computed and paid the way the settlement screen does it (one read
// of the month's unpaid rows, then per seller one transaction: its payable
// and one stamping statement over exactly its rows), against the naive way,
// one statement per instalment (its commission read, its stamp written) and
// a payable per seller. Both pay the same sums (checked). Prints the times,
// the ratio (target at least 20x) and the peak memory; exits 2 when the
// ratio misses. Needs a private server: see bench/README.md.
#include "bench/medidas.h"
#include "banking/recusa.h"
#include "followup/comissoes.h"
#include "payables/titulospagar.h"
#include "platform/db.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

const QString kSchema = QStringLiteral("bench_comissoes");
constexpr int kVendedores = 40;
constexpr int kParcelasNoMes = 100000;
constexpr int kParcelasHistorico = 300000;
constexpr int kConta = 30;
constexpr double kMeta = 20.0;

// The payables written and the commission stamped, per seller, in centavos.
QHash<int, qint64> PagoPorVendedor()
{
    QHash<int, qint64> out;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codfunc, SUM(ROUND(valor * 100)) FROM contaspagar"
                                                       " GROUP BY codfunc")))
        out[r.value(0).toInt()] = r.value(1).toLongLong();
    return out;
}

void Desfaz(const Periodo &mes)
{
    Db::exec(QStringLiteral("UPDATE contasreceber SET DTPAGCOMISSAO = NULL WHERE dtquitacao BETWEEN ? AND ?"),
             {mes.inicio, mes.fim});
    Db::exec(QStringLiteral("DELETE FROM contaspagar"));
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
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (?, 'COMISSOES')"), {kConta});
        Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = ?"), {kConta});
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, apelido, recebecomissao) SELECT seq,"
                                " CONCAT('VENDEDOR ', seq), CONCAT('V', seq), 'S' FROM seq_1_to_%1")
                     .arg(kVendedores));
        // The month's instalments (June 2026) and three months before it;
        // two instalments an order, each order of one seller.
        const int total = kParcelasNoMes + kParcelasHistorico;
        Db::exec(QStringLiteral("INSERT INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, vlliquido, Estatistica)"
                                " SELECT seq, 1 + seq % 5000, 1 + seq % %1, '2026-02-01', '2026-02-01', 500, 'S'"
                                " FROM seq_1_to_%2")
                     .arg(kVendedores)
                     .arg(total / 2));
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, PERCCOMISS, VLCOMISSAO,"
                                " CodVendedor, dtvencimento, dtquitacao, DTPAGCOMISSAO)"
                                " SELECT 1 + (seq - 1) DIV 2, 1 + seq % 5000, 1 + seq % 2, 100 + seq % 400, 3,"
                                " ROUND((100 + seq % 400) * 3) / 100, 1 + ((seq - 1) DIV 2) % %1,"
                                " IF(seq <= %2, '2026-06-01', '2026-03-01') + INTERVAL (seq % 28) DAY,"
                                " IF(seq <= %2, '2026-06-01', '2026-03-01') + INTERVAL (seq % 28) DAY,"
                                " IF(seq > %2 AND seq % 3 = 0, '2026-04-10', NULL) FROM seq_1_to_%3")
                     .arg(kVendedores)
                     .arg(kParcelasNoMes)
                     .arg(total));
        Db::exec(QStringLiteral("ANALYZE TABLE contasreceber, pedido, pedidoitens"));
        const Periodo mes{QDate(2026, 6, 1), QDate(2026, 6, 30)};

        // The settlement screen's way.
        QElapsedTimer t;
        t.start();
        const QList<ComissaoVendedor> vendedores = LeVendedoresComComissao(Esquema::Parcelas, mes);
        const double msLeitura = Medidas::ms(t);
        for (const ComissaoVendedor &v : vendedores)
            PagaComissao(Esquema::Parcelas, v, mes);
        const double msConjunto = Medidas::ms(t);
        const QHash<int, qint64> pagoConjunto = PagoPorVendedor();
        const int carimbadas = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE DTPAGCOMISSAO IS NOT NULL"
                                                         " AND dtquitacao BETWEEN ? AND ?"),
                                          {mes.inicio, mes.fim})
                                   .toInt();
        Desfaz(mes);

        // The naive way: a statement per instalment.
        t.restart();
        QList<std::pair<qint64, int>> parcelas;
        {
            QSqlQuery q = Db::exec(QStringLiteral("SELECT codrec, CodVendedor FROM contasreceber WHERE parcela > 0"
                                                  " AND dtquitacao BETWEEN ? AND ? AND DTPAGCOMISSAO IS NULL"),
                                   {mes.inicio, mes.fim});
            while (q.next())
                parcelas.append({q.value(0).toLongLong(), q.value(1).toInt()});
        }
        QSqlQuery le(Db::main()), carimba(Db::main());
        le.prepare(QStringLiteral("SELECT VLCOMISSAO FROM contasreceber WHERE codrec = ?"));
        carimba.prepare(QStringLiteral("UPDATE contasreceber SET DTPAGCOMISSAO = CURRENT_DATE WHERE codrec = ?"));
        QHash<int, qint64> porVendedor;
        for (const auto &[codrec, codfunc] : parcelas) {
            le.bindValue(0, codrec);
            le.exec();
            if (le.next())
                porVendedor[codfunc] += std::llround(le.value(0).toDouble() * 100);
            carimba.bindValue(0, codrec);
            carimba.exec();
        }
        for (auto it = porVendedor.cbegin(); it != porVendedor.cend(); ++it) {
            TituloPago p;
            p.codfunc = it.key();
            p.codconta = kConta;
            p.dtvencimento = mes.fim;
            p.valor = double(it.value()) / 100.0;
            p.historico = QStringLiteral("COMISSAO");
            LancaTituloPago(p);
        }
        const double msIngenuo = Medidas::ms(t);
        const bool iguais = PagoPorVendedor() == pagoConjunto && carimbadas == kParcelasNoMes;

        const double razao = msIngenuo / std::max(msConjunto, 0.001);
        out << QStringLiteral("Comissões por quitação: %1 parcelas quitadas no mês (%2 com o histórico), %3 vendedores\n")
                   .arg(kParcelasNoMes)
                   .arg(total)
                   .arg(vendedores.size());
        out << QStringLiteral("  calculadas e pagas por vendedor: %1 ms (a leitura do mês: %2 ms)\n")
                   .arg(msConjunto, 0, 'f', 1)
                   .arg(msLeitura, 0, 'f', 1);
        out << QStringLiteral("  um comando por parcela: %1 ms\n").arg(msIngenuo, 0, 'f', 1);
        out << QStringLiteral("  razão: %1x (meta >= %2x); mesmos valores pagos: %3; pico de memória: %4 MB\n")
                   .arg(razao, 0, 'f', 1)
                   .arg(kMeta, 0, 'f', 0)
                   .arg(iguais ? QStringLiteral("sim") : QStringLiteral("NÃO"))
                   .arg(Medidas::picoMemoriaKb() / 1024);
        out.flush();
        return iguais && razao >= kMeta ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    } catch (const Recusa &e) {
        out << QStringLiteral("recusado: %1\n").arg(e.mensagem());
        return 1;
    }
}
