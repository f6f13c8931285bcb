// Billing orders of 10 lines one at a time and closing a till day of 5,000 lines:
// the program's set-based work in one transaction against the same work
// sent as one statement and one commit per row. Prints the times, the
// statements each sent and the ratios; asserts nothing. Needs a private
// server: see bench/README.md.

#include "platform/db.h"
#include "platform/system.h"
#include "shell/session.h"
#include "tests/common/testdb.h"
#include "till/faturamento.h"
#include "till/fechamentocaixa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

const QString kSchema = QStringLiteral("bench_faturamento");
constexpr int kUmAUm = 20;
constexpr int kLinhasPedido = 10;
constexpr int kLinhasDia = 5000;
// A year of older titles, closed, most of them settled: what a shop's table
// holds on the day of any closing.
constexpr int kHistorico = 200000;

qlonglong enviados()
{
    return Db::scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                                     " WHERE VARIABLE_NAME = 'QUESTIONS'"))
        .toLongLong();
}

// `quantos` unbilled sales of `kLinhasPedido` lines each, none of which
// took its stock when sold; returns their numbers.
QList<qint64> criaPedidos(int lote, int quantos)
{
    Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, tipopedido, Estatistica, codcli, codfunc, vlliquido,"
                            " VLCOMISSAO, PERCCOMISS, obs1) SELECT CURRENT_DATE, 'V', 'P', 'S', 1 + seq % 50, 0,"
                            " 10 * 12.5, 0, 0, ? FROM seq_1_to_%1")
                 .arg(quantos),
             {QStringLiteral("LOTE %1").arg(lote)});
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) SELECT p.numped,"
                            " p.codcli, s.seq, 1, 12.5, 12.5 FROM pedido p JOIN seq_1_to_%1 s WHERE p.obs1 = ?")
                 .arg(kLinhasPedido),
             {QStringLiteral("LOTE %1").arg(lote)});
    QList<qint64> numeros;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT numped FROM pedido WHERE obs1 = ? ORDER BY numped"), {QStringLiteral("LOTE %1").arg(lote)}))
        numeros << r.value(0).toLongLong();
    return numeros;
}

// Billing as one statement and one commit a row: the pending total, the
// stamps, and each line's stock and ledger row on their own.
void faturaLinhaALinha(const QList<qint64> &pedidos)
{
    for (qint64 numped : pedidos) {
        const auto p = Db::first(QStringLiteral("SELECT codcli, vlliquido FROM pedido WHERE numped = ?"), {numped});
        Db::exec(QStringLiteral("UPDATE pedido SET PedidoComiss = ? WHERE numped = ?"), {numped, numped});
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado)"
                                " VALUES (?, ?, '0', ?, CURRENT_DATE, 'N')"),
                 {numped, p->value(0), p->value(1)});
        for (const QSqlRecord &i : Db::rows(QStringLiteral("SELECT coditem, codprod, qt FROM pedidoitens WHERE numped = ?"),
                                            {numped})) {
            Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = qtestoque - ? WHERE codprod = ? AND revenda = 'S'"),
                     {i.value(2), i.value(1)});
            Db::exec(QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped, coditem, codcli, dtmov, hora,"
                                    " contador) VALUES (?, ?, 'SP', ?, ?, ?, CURRENT_DATE, CURRENT_TIME, 'E')"),
                     {i.value(1), i.value(2), numped, i.value(0), p->value(0)});
        }
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = CURRENT_DATE WHERE numped = ?"), {numped});
        Db::exec(QStringLiteral("UPDATE contasreceber SET VLCOMISSAO = 0, PERCCOMISS = 0, CodVendedor = 0"
                                " WHERE numped = ?"),
                 {numped});
    }
}

// A till day: `kLinhasDia` instalments not yet closed, in cash, cheque
// (half of them post-dated) and promissory note.
void criaDia()
{
    // The previous day's lines go (the history, closed before today, stays).
    Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE cxencerrado IS NULL OR cxencerrado = CURRENT_DATE"));
    Db::exec(QStringLiteral("DELETE FROM portador"));
    Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                            " dtvencimento, moeda, moedaorig) SELECT seq, 1 + seq % 50, '1', 10 + seq % 7,"
                            " CURRENT_DATE, 'S', CURRENT_DATE + INTERVAL (seq % 4) * 15 DAY, 1 + seq % 3,"
                            " 1 + seq % 3 FROM seq_1_to_%1")
                 .arg(kLinhasDia));
}

// A year of closed titles before today: cash settled on its day, cheques
// and notes settled when due, a fifth of the later ones still open.
void criaHistorico()
{
    Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                            " dtvencimento, moeda, moedaorig, cxencerrado, dtquitacao, StatusCH)"
                            " SELECT 100000 + seq, 1 + seq % 50, '1', 10 + seq % 7, d.fat, 'S',"
                            " d.fat + INTERVAL (seq % 4) * 30 DAY, 1 + seq % 3, 1 + seq % 3, d.fat,"
                            " IF(seq % 3 = 0, d.fat, IF(seq % 5 = 0 AND d.fat + INTERVAL (seq % 4) * 30 DAY"
                            " >= CURRENT_DATE - INTERVAL 30 DAY, NULL, d.fat + INTERVAL (seq % 4) * 30 DAY)),"
                            " IF(seq % 3 = 1, 'CA', NULL)"
                            " FROM (SELECT seq, CURRENT_DATE - INTERVAL (1 + seq % 365) DAY AS fat FROM seq_1_to_%1) d")
                 .arg(kHistorico));
    Db::exec(QStringLiteral("ANALYZE TABLE contasreceber"));
}

// The closing as one statement and one commit a row.
void encerraLinhaALinha()
{
    const QList<QSqlRecord> linhas =
        Db::rows(QStringLiteral("SELECT r.codrec, m.tipo, r.dtvencimento > CURRENT_DATE, r.dtvencimento <= CURRENT_DATE"
                                " FROM contasreceber r JOIN cadmoeda m ON m.codmoeda = r.moeda"
                                " WHERE r.cxencerrado IS NULL AND r.acertado = 'S'"));
    for (const QSqlRecord &l : linhas) {
        const qint64 codrec = l.value(0).toLongLong();
        const QString tipo = l.value(1).toString();
        Db::exec(QStringLiteral("INSERT INTO portador (DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario, CodRec)"
                                " VALUES (CURRENT_DATE, CURRENT_TIME, 3, 'Fechamento de caixa', 1, 'BENCH', ?)"),
                 {codrec});
        if (tipo == QLatin1String("CH"))
            Db::exec(QStringLiteral("UPDATE contasreceber SET StatusCH = ? WHERE codrec = ?"),
                     {l.value(2).toBool() ? QStringLiteral("CP") : QStringLiteral("CA"), codrec});
        Db::exec(QStringLiteral("UPDATE contasreceber SET cxencerrado = CURRENT_DATE, codconta = 1 WHERE codrec = ?"),
                 {codrec});
        if (tipo == QLatin1String("D") && l.value(3).toBool())
            Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = CURRENT_DATE WHERE codrec = ?"), {codrec});
    }
    Db::exec(QStringLiteral("UPDATE cadsangria SET DtEncerramentoCaixa = CURRENT_DATE WHERE DtEncerramentoCaixa IS NULL"));
    Db::exec(QStringLiteral("UPDATE cadabastecimento SET DtEncerramentoCaixa = CURRENT_DATE"
                            " WHERE DtEncerramentoCaixa IS NULL"));
}

struct Medida
{
    double ms = 0;
    qlonglong comandos = 0;
};

template<typename F>
Medida mede(F trabalho)
{
    const qlonglong antes = enviados();
    QElapsedTimer t;
    t.start();
    trabalho();
    Medida m;
    m.ms = t.nsecsElapsed() / 1e6;
    m.comandos = enviados() - antes - 1;
    return m;
}

void relata(QTextStream &out, const QString &titulo, const Medida &nosso, const Medida &antigo)
{
    out << titulo << '\n';
    out << QStringLiteral("  numa transação, por conjunto: %1 ms, %2 comandos\n").arg(nosso.ms, 0, 'f', 1).arg(nosso.comandos);
    out << QStringLiteral("  um comando e um commit por linha: %1 ms, %2 comandos\n")
               .arg(antigo.ms, 0, 'f', 1)
               .arg(antigo.comandos);
    out << QStringLiteral("  razão dos tempos: %1x (meta: 10x)\n").arg(antigo.ms / nosso.ms, 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConfiguraLocalidade();
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("BENCH");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("3");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'N', contavendamerc = 1"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (2, 'CHEQUE', 'CH'),"
                                " (3, 'PROMISSORIA', 'PR')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente) SELECT seq,"
                                " CONCAT('CLIENTE ', seq), 'N' FROM seq_1_to_50"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, qtestoque, punit, revenda) SELECT seq,"
                                " CONCAT('ANEL ', seq), 100000, 12.5, 'S' FROM seq_1_to_%1")
                     .arg(kLinhasPedido));

        // What the billing screen does on a double click: one order billed
        // (`Faturamento::Fatura`), here twenty of them one after the other.
        {
            Faturamento faturamento;
            const QList<qint64> nossos = criaPedidos(3, kUmAUm);
            const QList<qint64> antigos = criaPedidos(4, kUmAUm);
            const Medida nosso = mede([&] {
                for (qint64 p : nossos)
                    faturamento.Fatura(p);
            });
            const Medida antigo = mede([&] { faturaLinhaALinha(antigos); });
            relata(out, QStringLiteral("Faturar %1 pedidos de %2 linhas, um a um (um duplo clique cada)")
                            .arg(kUmAUm)
                            .arg(kLinhasPedido),
                   nosso, antigo);
        }

        // The closing on an empty table, then with a year of history beside
        // the day's lines.
        for (const bool historico : {false, true}) {
            if (historico)
                criaHistorico();
            criaDia();
            const Medida eNosso = mede([] { FechamentoCaixa::Encerra(); });
            criaDia();
            const Medida eAntigo = mede([] { encerraLinhaALinha(); });
            relata(out,
                   QStringLiteral("Encerrar um dia de caixa de %1 linhas, %2")
                       .arg(kLinhasDia)
                       .arg(historico ? QStringLiteral("com %1 títulos de um ano antes").arg(kHistorico)
                                      : QStringLiteral("sem histórico")),
                   eNosso, eAntigo);
            out.flush();
        }
        out.flush();
        return 0;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
