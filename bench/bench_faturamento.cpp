// Billing orders of 10 lines one at a time and closing a till day of 5,000
// lines, each timed against the first version's own statements for the same
// work: set-based where that version is set-based, one statement and one
// commit a row only where it loops (the ledger rows of billing, the bearer
// entries of the closing), and marking the cash book's days as every writer
// does today, so that both forms do the same work. Billing is also timed
// against the fewest plain statements that write the same rows (no check,
// lock or mark). All forms are checked to leave the same rows. Several
// rounds, taking turns at going first; prints the medians, the statements
// each sent, the ratios and the machine's load. Needs a private server: see
// bench/README.md.

#include "bench/medidas.h"
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/system.h"
#include "shell/session.h"
#include "tests/common/testdb.h"
#include "till/baixatitulo.h"
#include "till/faturamento.h"
#include "till/fechamentocaixa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using MarcaLivroCaixa::Tabela;

const QString kSchema = QStringLiteral("bench_faturamento");
constexpr int kRodadas = 5;
// Billing's rounds are short and its figures swing with the machine's load:
// more of them steady the medians.
constexpr int kRodadasFaturamento = 15;
constexpr int kUmAUm = 20;
constexpr int kLinhasPedido = 10;
constexpr int kProdutos = 2000;
constexpr int kLinhasDia = 5000;
// The day's lines name orders of their own, far from the ones billed here.
constexpr int kPedidosDoDia = 1000000;
// A year of older titles, closed, most of them settled: what a shop's table
// holds on the day of any billing or closing.
constexpr int kHistorico = 200000;

qlonglong enviados()
{
    return Db::scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                                     " WHERE VARIABLE_NAME = 'QUESTIONS'"))
        .toLongLong();
}

QString linha(const QSqlRecord &r, int desde = 0)
{
    QStringList campos;
    for (int i = desde; i < r.count(); ++i)
        campos << (r.value(i).isNull() ? QStringLiteral("NULL") : r.value(i).toString());
    return campos.join(QLatin1Char('|'));
}

QStringList linhas(const QString &sql, const QVariantList &valores = {})
{
    QStringList l;
    for (const QSqlRecord &r : Db::rows(sql, valores))
        l << linha(r);
    return l;
}

// ---------------------------------------------------------------- billing

// `quantos` unbilled sales of `kLinhasPedido` lines each, none of which took
// its stock when sold, with a seller and its commission. The n-th order of
// every batch has the same customer, products and amounts, so two batches
// are twins. Returns their numbers.
QList<qint64> criaPedidos(int lote, int quantos)
{
    const QString marca = QStringLiteral("LOTE %1").arg(lote);
    Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, tipopedido, Estatistica, codcli, codfunc, vlliquido,"
                            " VLCOMISSAO, PERCCOMISS, obs1, obs2) SELECT CURRENT_DATE, 'V', 'P', 'S', 1 + seq % 50,"
                            " 1 + seq % 4, %2 * 12.5, %2 * 12.5 * 0.03, 3, ?, seq FROM seq_1_to_%1")
                 .arg(quantos)
                 .arg(kLinhasPedido),
             {marca});
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) SELECT p.numped,"
                            " p.codcli, 1 + (CAST(p.obs2 AS UNSIGNED) * 37 + s.seq * 101) MOD %2, 1, 12.5, 12.5"
                            " FROM pedido p JOIN seq_1_to_%1 s WHERE p.obs1 = ?")
                 .arg(kLinhasPedido)
                 .arg(kProdutos),
             {marca});
    QList<qint64> numeros;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT numped FROM pedido WHERE obs1 = ? ORDER BY numped"), {marca}))
        numeros << r.value(0).toLongLong();
    return numeros;
}

QMap<int, double> estoque()
{
    QMap<int, double> m;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codprod, qtestoque FROM cadprod")))
        m.insert(r.value(0).toInt(), r.value(1).toDouble());
    return m;
}

// What billing left of each order, without its own numbers: the order's
// stamps, its receivable lines, its ledger rows (each on its own line of the
// order), and what every product's stock moved.
QStringList resumoFaturamento(const QList<qint64> &pedidos, const QMap<int, double> &antes)
{
    QStringList r;
    for (qint64 numped : pedidos) {
        r << linhas(QStringLiteral("SELECT dtfatura, PedidoComiss = numped FROM pedido WHERE numped = ?"), {numped});
        r << linhas(QStringLiteral("SELECT parcela, vlliq, acertado, dtfaturamento, dtvencimento, dtquitacao, cxencerrado,"
                                   " moeda, VLCOMISSAO, PERCCOMISS, CodVendedor FROM contasreceber WHERE numped = ?"
                                   " ORDER BY parcela, codrec"),
                    {numped});
        r << linhas(QStringLiteral("SELECT e.codprod, e.qt, e.tipo, e.codcli, e.codusur, e.usuario, e.dtmov, e.contador,"
                                   " i.codprod = e.codprod FROM extratoitens e LEFT JOIN pedidoitens i"
                                   " ON i.coditem = e.coditem WHERE e.numped = ? ORDER BY e.codprod, e.coditem"),
                    {numped});
    }
    const QMap<int, double> depois = estoque();
    for (auto it = depois.cbegin(); it != depois.cend(); ++it)
        if (it.value() != antes.value(it.key()))
            r << QStringLiteral("estoque %1: %2").arg(it.key()).arg(it.value() - antes.value(it.key()));
    r << linhas(QStringLiteral("SELECT dia, fonte FROM livrocaixasujo GROUP BY dia, fonte ORDER BY dia, fonte"));
    return r;
}

QVariant parametro(const QSqlRecord &p, const char *nome)
{
    return p.value(QString::fromLatin1(nome));
}

// Billing one order with the first version's statements, in its order and
// without a transaction (each statement commits): the parameters read, the
// order stamped for its commission and read, the customer's exchange and
// credit looked up, the pending total written (with its mark, as every
// writer of a receivable does today), the parameters read again, the stock
// lowered by one statement and a ledger row written and committed for each
// line, the billing date, the commission copied, the check that the order
// got a line, and the pending totals of 0 deleted (with their marks). On
// this data no customer has an exchange, a credit or a running account.
void faturaComoAntes(qint64 numped)
{
    const QString primeiro = QStringLiteral("SELECT * FROM cadparametos ORDER BY codempresa LIMIT 1");
    Db::first(primeiro);
    Db::exec(QStringLiteral("UPDATE pedido SET PedidoComiss = ? WHERE numped = ?"), {numped, numped});
    const QSqlRecord p = *Db::first(QStringLiteral("SELECT * FROM pedido WHERE numped = ?"), {numped});
    const QVariant codcli = parametro(p, "codcli");
    double x = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(valor), 0) FROM pedidotroca WHERE codcli = ?"
                                         " AND dtprocessamento IS NULL"),
                          {codcli})
                   .toDouble();
    if (x == 0)
        x = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(valor), 0) FROM credcli WHERE codcli = ?"
                                      " AND DtBaixaCredito IS NULL"),
                       {codcli})
                .toDouble();
    if (x != 0)
        throw Db::Error(QStringLiteral("os dados do benchmark não têm troca nem crédito"));
    Db::emTransacao(Db::main(), [&] {
        const qint64 titulo =
            Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado)"
                                    " VALUES (?, ?, '0', ?, CURRENT_DATE, 'N')"),
                     {numped, codcli, parametro(p, "vlliquido")})
                .lastInsertId()
                .toLongLong();
        MarcaLivroCaixa::Chaves(Tabela::Receber, {titulo});
    });
    const QSqlRecord par = *Db::first(primeiro);
    if (parametro(par, "VerEstoque").toString() != QLatin1String("S")) {
        Db::exec(QStringLiteral("UPDATE cadprod c, pedidoitens i SET c.qtestoque = c.qtestoque - i.qt"
                                " WHERE c.codprod = i.codprod AND c.revenda = 'S' AND i.numped = ?"),
                 {numped});
        const QString hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        for (const QSqlRecord &i : Db::rows(QStringLiteral("SELECT i.coditem, i.codprod, i.codcli, i.qt,"
                                                           " IF(c.revenda = 'S', 'E', 'N') FROM pedidoitens i"
                                                           " LEFT JOIN cadprod c ON c.codprod = i.codprod"
                                                           " WHERE i.numped = ?"),
                                            {numped}))
            Db::exec(QStringLiteral("INSERT INTO extratoitens (codprod, codcli, qt, numped, coditem, codusur, usuario,"
                                    " dtmov, hora, tipo, contador) VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?, 'SP', ?)"),
                     {i.value(1), i.value(2), i.value(3), numped, i.value(0), Session::CodUsuario.toInt(),
                      Session::NomeUsuario, hora, i.value(4)});
    }
    Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = CURRENT_DATE WHERE numped = ?"), {numped});
    Db::exec(QStringLiteral("UPDATE contasreceber SET VLCOMISSAO = ?, PERCCOMISS = ?, CodVendedor = ? WHERE numped = ?"),
             {parametro(p, "VLCOMISSAO"), parametro(p, "PERCCOMISS"), parametro(p, "codfunc"), numped});
    if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {numped}).toInt() == 0)
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = NULL WHERE numped = ?"), {numped});
    Db::emTransacao(Db::main(), [&] {
        MarcaLivroCaixa::Apaga(Tabela::Receber,
                               QStringLiteral("acertado <> 'S' AND dtfaturamento IS NOT NULL AND vlliq = 0"
                                              " AND parcela = '0'"),
                               {});
    });
}

// Billing one order with the fewest plain statements that leave the same
// rows, in one transaction: the pending total (with the commission) written
// from the order, the stock lowered, the ledger rows written, the order
// stamped. No check, no lock read, no cash-book mark: the floor any billing
// of an order stands on, one prepared statement a step.
void faturaSimples(qint64 numped)
{
    Db::emTransacao(Db::main(), [&] {
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                                " VLCOMISSAO, PERCCOMISS, CodVendedor) SELECT numped, codcli, '0', vlliquido, CURRENT_DATE,"
                                " 'N', VLCOMISSAO, PERCCOMISS, codfunc FROM pedido WHERE numped = ?"),
                 {numped});
        Db::exec(QStringLiteral("UPDATE cadprod c JOIN (SELECT codprod, SUM(qt) AS qt FROM pedidoitens WHERE numped = ?"
                                " GROUP BY codprod) s ON s.codprod = c.codprod SET c.qtestoque = c.qtestoque - s.qt"
                                " WHERE c.revenda = 'S'"),
                 {numped});
        Db::exec(QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped, coditem, codcli, codusur, usuario,"
                                " dtmov, hora, contador) SELECT i.codprod, i.qt, 'SP', i.numped, i.coditem, i.codcli, ?, ?,"
                                " CURRENT_DATE, CURRENT_TIME, IF(c.revenda = 'S', 'E', 'N') FROM pedidoitens i"
                                " LEFT JOIN cadprod c ON c.codprod = i.codprod WHERE i.numped = ?"),
                 {Session::CodUsuario.toInt(), Session::NomeUsuario, numped});
        Db::exec(QStringLiteral("UPDATE pedido SET PedidoComiss = numped, dtfatura = CURRENT_DATE WHERE numped = ?"),
                 {numped});
    });
}

// ---------------------------------------------------------------- closing

// A till day: `kLinhasDia` instalments not yet closed, in cash, cheque (half
// of them post-dated) and promissory note, beside the day's withdrawals and
// supplies.
void criaDia()
{
    // The previous day's lines go (the history, closed before today, stays).
    Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE cxencerrado IS NULL OR cxencerrado = CURRENT_DATE"));
    Db::exec(QStringLiteral("DELETE FROM portador"));
    Db::exec(QStringLiteral("DELETE FROM cadsangria"));
    Db::exec(QStringLiteral("DELETE FROM cadabastecimento"));
    Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                            " dtvencimento, moeda, moedaorig) SELECT %2 + seq, 1 + seq % 50, '1', 10 + seq % 7,"
                            " CURRENT_DATE, 'S', CURRENT_DATE + INTERVAL (seq % 4) * 15 DAY, 1 + seq % 3,"
                            " 1 + seq % 3 FROM seq_1_to_%1")
                 .arg(kLinhasDia)
                 .arg(kPedidosDoDia));
    Db::exec(QStringLiteral("INSERT INTO cadsangria (CodUsuario, Usuario, DtSangria, HrSangria, CodFuncDest, Historico,"
                            " Valor, CodCaixa) SELECT 1, 'BENCH', CURRENT_DATE, CURRENT_TIME, 3,"
                            " CONCAT('SANGRIA ', seq), 200, 1 FROM seq_1_to_6"));
    Db::exec(QStringLiteral("INSERT INTO cadabastecimento (CodUsuario, Usuario, DtAbastecimento, HrAbastecimento,"
                            " CodFuncOrigem, Historico, Valor, CodCaixa) SELECT 1, 'BENCH', CURRENT_DATE, CURRENT_TIME,"
                            " 3, CONCAT('TROCO ', seq), 100, 1 FROM seq_1_to_2"));
    Db::exec(QStringLiteral("DELETE FROM livrocaixasujo"));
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

// What a closing left: the day's lines (state of the cheques, closing date,
// account, settlement), the bearer entries (their text without its time),
// the withdrawals and supplies still open and the days marked for the book.
QStringList resumoFechamento()
{
    QStringList r = linhas(QStringLiteral("SELECT numped, parcela, moeda, StatusCH, cxencerrado, codconta, dtquitacao"
                                          " FROM contasreceber WHERE numped > ? AND parcela = '1' ORDER BY numped"),
                           {kPedidosDoDia});
    static const QRegularExpression hora(QStringLiteral(" às \\d\\d:\\d\\d:\\d\\d "));
    for (const QSqlRecord &p :
         Db::rows(QStringLiteral("SELECT r.numped, p.DtPorte, p.CodFunc, p.CodUsuario, p.Usuario, p.Historico"
                                 " FROM portador p JOIN contasreceber r ON r.codrec = p.CodRec ORDER BY r.numped")))
        r << linha(p).replace(hora, QStringLiteral(" às - "));
    r << linhas(QStringLiteral("SELECT COUNT(*) FROM portador"));
    r << linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM cadsangria WHERE DtEncerramentoCaixa IS NULL),"
                               " (SELECT COUNT(*) FROM cadabastecimento WHERE DtEncerramentoCaixa IS NULL)"));
    r << linhas(QStringLiteral("SELECT dia, fonte FROM livrocaixasujo GROUP BY dia, fonte ORDER BY dia, fonte"));
    return r;
}

// Settles today, marking the days before and after as every writer of a
// receivable does, the open lines `condicao` selects.
void quitaComoAntes(const QString &condicao)
{
    Db::emTransacao(Db::main(), [&] {
        QList<qint64> chaves;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT r.codrec FROM contasreceber r, cadmoeda m WHERE ")
                                            + condicao + QStringLiteral(" FOR UPDATE")))
            chaves << r.value(0).toLongLong();
        MarcaLivroCaixa::Chaves(Tabela::Receber, chaves);
        Db::exec(QStringLiteral("UPDATE contasreceber r, cadmoeda m SET r.dtquitacao = CURRENT_DATE WHERE ") + condicao);
        MarcaLivroCaixa::Chaves(Tabela::Receber, chaves);
    });
}

// Closing the till with the first version's statements, in its order and
// without a transaction (each statement commits): the analytic list read
// and a bearer entry written and committed for each of its lines, the two
// cheque-state updates, the lines stamped closed with the sales account,
// the withdrawals and supplies closed, the cash settled, the parameters read
// again for the cheques. Where the lines' settlement or account changes, the
// statement runs in a transaction with its marks as every writer does today.
// The cash is settled when due, as the program settles it (the first version
// settled a cash line due next month as well), so both forms leave the same
// rows.
void encerraComoAntes()
{
    const QString doCaixa = QStringLiteral("SELECT * FROM cadparametos ORDER BY codempresa LIMIT 1");
    const QSqlRecord par = *Db::first(doCaixa);
    for (const QSqlRecord &l :
         Db::rows(QStringLiteral("SELECT m.moeda, r.parcela, c.cliente, r.dtvencimento, r.vlliq, r.numped, r.dtquitacao,"
                                 " r.dtfaturamento, r.codrec FROM contasreceber r, cadmoeda m, cadcliente c"
                                 " WHERE r.moeda = m.codmoeda AND r.codcli = c.codcli AND r.parcela > 0"
                                 " AND r.cxencerrado IS NULL AND r.avulso <> 'S' ORDER BY m.moeda, r.dtvencimento")))
        Db::exec(QStringLiteral("INSERT INTO portador (DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario, CodRec)"
                                " VALUES (CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?, ?)"),
                 {Session::CodFuncionario.toInt(), TextoPortador(QStringLiteral("Fechamento de caixa dia ")),
                  Session::CodUsuario.toInt(), Session::NomeUsuario, l.value(8)});
    Db::exec(QStringLiteral("UPDATE contasreceber r, cadmoeda m SET r.StatusCH = 'CP' WHERE r.moeda = m.codmoeda"
                            " AND r.cxencerrado IS NULL AND r.acertado = 'S' AND m.tipo = 'CH'"
                            " AND r.dtvencimento > CURRENT_DATE"));
    Db::exec(QStringLiteral("UPDATE contasreceber r, cadmoeda m SET r.StatusCH = 'CA' WHERE r.moeda = m.codmoeda"
                            " AND r.cxencerrado IS NULL AND r.acertado = 'S' AND m.tipo = 'CH'"
                            " AND r.dtvencimento <= CURRENT_DATE"));
    Db::emTransacao(Db::main(), [&] {
        QList<qint64> chaves;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codrec FROM contasreceber WHERE cxencerrado IS NULL"
                                                           " AND acertado = 'S' FOR UPDATE")))
            chaves << r.value(0).toLongLong();
        MarcaLivroCaixa::Chaves(Tabela::Receber, chaves);
        Db::exec(QStringLiteral("UPDATE contasreceber SET cxencerrado = CURRENT_DATE, codconta = ?"
                                " WHERE cxencerrado IS NULL AND acertado = 'S'"),
                 {parametro(par, "contavendamerc")});
        MarcaLivroCaixa::Chaves(Tabela::Receber, chaves);
    });
    Db::exec(QStringLiteral("UPDATE cadsangria SET DtEncerramentoCaixa = CURRENT_DATE WHERE DtEncerramentoCaixa IS NULL"));
    Db::exec(QStringLiteral("UPDATE cadabastecimento SET DtEncerramentoCaixa = CURRENT_DATE"
                            " WHERE DtEncerramentoCaixa IS NULL"));
    quitaComoAntes(QStringLiteral("r.moeda = m.codmoeda AND m.tipo = 'D' AND r.dtquitacao IS NULL"
                                  " AND r.dtfaturamento IS NOT NULL AND IFNULL(r.dtvencimento, CURRENT_DATE) <= CURRENT_DATE"));
    if (parametro(*Db::first(doCaixa), "BaixaCHEncerramento").toString() == QLatin1String("S"))
        quitaComoAntes(QStringLiteral("r.moeda = m.codmoeda AND m.tipo = 'CH' AND r.dtquitacao IS NULL"
                                      " AND r.dtfaturamento = CURRENT_DATE"));
}

// ---------------------------------------------------------------- measuring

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

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Rodadas
{
    std::vector<double> nosso, antes, simples;
    qlonglong comandosNosso = 0, comandosAntes = 0, comandosSimples = 0;
    bool iguais = true;

    void soma(const Medida &n, const Medida &a, bool mesmoResultado)
    {
        nosso.push_back(n.ms);
        antes.push_back(a.ms);
        comandosNosso = n.comandos;
        comandosAntes = a.comandos;
        iguais = iguais && mesmoResultado;
    }
};

QString lista(const std::vector<double> &v)
{
    QStringList l;
    for (double x : v)
        l << QString::number(x, 'f', 1);
    return l.join(QStringLiteral(" / "));
}

void relata(QTextStream &out, const QString &titulo, const Rodadas &r)
{
    const double n = mediana(r.nosso), a = mediana(r.antes);
    out << titulo << '\n';
    out << QStringLiteral("  o programa (uma transação, por conjunto): mediana %1 ms (%2), %3 comandos\n")
               .arg(n, 0, 'f', 1)
               .arg(lista(r.nosso))
               .arg(r.comandosNosso);
    out << QStringLiteral("  os comandos da primeira versão: mediana %1 ms (%2), %3 comandos\n")
               .arg(a, 0, 'f', 1)
               .arg(lista(r.antes))
               .arg(r.comandosAntes);
    if (!r.simples.empty()) {
        const double s = mediana(r.simples);
        out << QStringLiteral("  os comandos mais simples que deixam as mesmas linhas (sem conferência, trava nem marca):"
                              " mediana %1 ms (%2), %3 comandos; o programa custa %4x isto\n")
                   .arg(s, 0, 'f', 1)
                   .arg(lista(r.simples))
                   .arg(r.comandosSimples)
                   .arg(n / s, 0, 'f', 2);
    }
    out << QStringLiteral("  razão das medianas: %1x; as mesmas linhas em todos os modos: %2\n")
               .arg(a / n, 0, 'f', 1)
               .arg(r.iguais ? QStringLiteral("sim") : QStringLiteral("NÃO"));
    out.flush();
}

Rodadas medeFaturamento(Faturamento &faturamento, int &lote)
{
    Rodadas r;
    for (int rodada = 0; rodada < kRodadasFaturamento; ++rodada) {
        const QList<qint64> nossos = criaPedidos(++lote, kUmAUm);
        const QList<qint64> antigos = criaPedidos(++lote, kUmAUm);
        const QList<qint64> simples = criaPedidos(++lote, kUmAUm);
        Medida n, a, s;
        QStringList resumoNosso, resumoAntes, resumoSimples;
        auto nosso = [&] {
            Db::exec(QStringLiteral("DELETE FROM livrocaixasujo"));
            const QMap<int, double> antes = estoque();
            // What the list of orders to bill shows (its reading is the
            // screen's refresh, left out of every form).
            QList<LidoNaTela::Valor> listados;
            for (qint64 p : nossos)
                listados << Faturamento::Listado(p);
            n = mede([&] {
                for (const LidoNaTela::Valor &p : listados)
                    faturamento.Fatura(p);
            });
            resumoNosso = resumoFaturamento(nossos, antes);
        };
        auto antigo = [&] {
            Db::exec(QStringLiteral("DELETE FROM livrocaixasujo"));
            const QMap<int, double> antes = estoque();
            a = mede([&] {
                for (qint64 p : antigos)
                    faturaComoAntes(p);
            });
            resumoAntes = resumoFaturamento(antigos, antes);
        };
        auto simplesmente = [&] {
            Db::exec(QStringLiteral("DELETE FROM livrocaixasujo"));
            const QMap<int, double> antes = estoque();
            s = mede([&] {
                for (qint64 p : simples)
                    faturaSimples(p);
            });
            resumoSimples = resumoFaturamento(simples, antes);
        };
        // Each form goes first, second and third in turn.
        const std::function<void()> formas[] = {nosso, antigo, simplesmente};
        for (int i = 0; i < 3; ++i)
            formas[(rodada + i) % 3]();
        r.soma(n, a, resumoNosso == resumoAntes && resumoNosso == resumoSimples);
        r.simples.push_back(s.ms);
        r.comandosSimples = s.comandos;
    }
    return r;
}

Rodadas medeFechamento()
{
    Rodadas r;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        Medida n, a;
        QStringList resumoNosso, resumoAntes;
        auto nosso = [&] {
            criaDia();
            n = mede([] { FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais()); });
            resumoNosso = resumoFechamento();
        };
        auto antigo = [&] {
            criaDia();
            a = mede([] { encerraComoAntes(); });
            resumoAntes = resumoFechamento();
        };
        if (rodada % 2) {
            antigo();
            nosso();
        } else {
            nosso();
            antigo();
        }
        r.soma(n, a, resumoNosso == resumoAntes && !resumoNosso.isEmpty());
    }
    return r;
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
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadfunc (codfunc, nome) SELECT seq, CONCAT('VENDEDOR ', seq)"
                                " FROM seq_1_to_4"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, qtestoque, punit, revenda) SELECT seq,"
                                " CONCAT('ANEL ', seq), 100000, 12.5, IF(seq % 10 = 0, 'N', 'S') FROM seq_1_to_%1")
                     .arg(kProdutos));
        out << QStringLiteral("carga da máquina (1, 5, 15 min) no início: %1\n").arg(Medidas::carga());

        // What the billing screen does on a double click: one order billed
        // (`Faturamento::Fatura`), here twenty of them one after the other;
        // and the closing of a day. First on tables holding only the day's
        // work, then beside a year of history.
        Faturamento faturamento;
        int lote = 0;
        for (const bool historico : {false, true}) {
            if (historico)
                criaHistorico();
            const QString onde = historico ? QStringLiteral("com %1 títulos de um ano antes").arg(kHistorico)
                                           : QStringLiteral("sem histórico");
            relata(out,
                   QStringLiteral("Faturar %1 pedidos de %2 linhas, um a um (um duplo clique cada), %3; %4 rodadas")
                       .arg(kUmAUm)
                       .arg(kLinhasPedido)
                       .arg(onde)
                       .arg(kRodadasFaturamento),
                   medeFaturamento(faturamento, lote));
            relata(out,
                   QStringLiteral("Encerrar um dia de caixa de %1 linhas, %2; %3 rodadas").arg(kLinhasDia).arg(onde).arg(kRodadas),
                   medeFechamento());
        }
        out << QStringLiteral("carga da máquina (1, 5, 15 min) no fim: %1\n").arg(Medidas::carga());
        out << QStringLiteral("pico de memória do processo: %1 MB\n").arg(Medidas::picoMemoriaKb() / 1024.0, 0, 'f', 1);
        out.flush();
        return 0;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    }
}
