/*
 * Checks the closing of a till against a real database: which receivables, withdrawals and top-ups
 * the summary counts, what the conference print shows, and what the closing stamps, settles and
 * records. Most tests insert rows directly, read the totals with LeTotais, hand them to Encerra
 * and then query the tables. They share one schema and the Session globals, and Qt Test runs them
 * in declaration order, so the later ones rely on the earlier ones having closed their rows. The
 * last test builds its titles through an order, its billing and a payment plan instead.
 */
#include "platform/db.h"
#include "platform/textpage.h"
#include "sales/pedidovenda.h"
#include "shell/session.h"
#include "till/conciliacao.h"
#include "till/faturamento.h"
#include "till/fechamentocaixa.h"
#include "till/imprimecaixa.h"
#include "till/quitacao.h"
#include "tests/common/testdb.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_fechamentocaixa");
// Codes stored in contasreceber.moeda. initTestCase inserts 2 to 4 into cadmoeda but not 1, which
// diaDoCaixa still expects to be named DINHEIRO, so the fresh schema has to bring that row.
constexpr int kDinheiro = 1, kCheque = 2, kCartao = 3, kPromissoria = 4;

QVariant valor(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v);
}

int conta(const QString &sql, const QVariantList &v = {})
{
    return valor(sql, v).toInt();
}

// Asks the database for the date, because the rows are inserted with its CURRENT_DATE and its day
// may differ from the test machine's.
QDate hoje()
{
    return valor(QStringLiteral("SELECT CURRENT_DATE")).toDate();
}

// Inserts one title billed today and returns its codrec. The defaults (parcela '1', avulso 'N',
// acertado 'S') give a title that the summary lists, and cxencerrado is not set, so it starts out
// unclosed.
qint64 linha(int moeda, double vlliq, const QDate &venc, const QString &parcela = QStringLiteral("1"),
             const QString &avulso = QStringLiteral("N"), const QString &acertado = QStringLiteral("S"))
{
    // A null QString goes in as SQL NULL, not as an empty parcela; the title without parcela in
    // diaDoCaixa depends on that.
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado,"
                                   " dtvencimento, moeda, moedaorig, avulso) VALUES (10, 1, ?, ?, CURRENT_DATE, ?, ?, ?, ?, ?)"),
                    {parcela.isNull() ? QVariant() : QVariant(parcela), vlliq, acertado, venc, moeda,
                     QString::number(moeda), avulso})
        .lastInsertId()
        .toLongLong();
}

} // namespace

// Has no members: what one test leaves for the next is in the tables and in Session. A test that
// stops at a failed check can leave rows open, and the counts and totals of the tests after it
// then change too.
class TstFechamentoCaixa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("3");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (2, 'CHEQUE', 'CH'),"
                                " (3, 'CARTAO', 'CC'), (4, 'PROMISSORIA', 'PR')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente) VALUES (1, 'ANA', 'N')"));
        // Employee 3 is both the session's CodFuncionario and the destination of the withdrawals,
        // so JOAO is the name the withdrawal list gives back.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, ativo) VALUES (3, 'JOAO', 'S')"));
        // BaixaCHEncerramento starts as 'N' so that the first closing in diaDoCaixa leaves cheques
        // unpaid; that test switches it to 'S' later to see the opposite.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contavendamerc = 1, VerEstoque = 'S', BaixaCHEncerramento = 'N'"));
    }

    // Puts the employee back before each test, since semFuncionario sets it to '0' and a failed
    // check there would skip its own reset.
    void init()
    {
        Session::CodFuncionario = QStringLiteral("3");
    }

    // A day at the till: the summary, the totals, and what the closing
    // stamps, sets and settles.
    void diaDoCaixa()
    {
        const QDate d = hoje();
        const qint64 dinheiroHoje = linha(kDinheiro, 100.10, d);
        // Where the next month is shorter, addMonths stops at its last day (31 January gives 28 or
        // 29 February). The result is still later than today, which is what the due-date cases
        // need.
        const qint64 dinheiroMesQueVem = linha(kDinheiro, 50, d.addMonths(1));
        const qint64 chequePre = linha(kCheque, 200, d.addMonths(1));
        const qint64 chequeHoje = linha(kCheque, 80.005, d);
        linha(kCartao, 70, d.addDays(30));
        const qint64 avulso = linha(kDinheiro, 40, d, QStringLiteral("1"), QStringLiteral("S"));
        const qint64 semParcela = linha(kDinheiro, 10, d, QString());
        // Not agreed yet (acertado 'N'), so it must stay out of the totals and out of the closing.
        const qint64 pendente = linha(0, 999, QDate(), QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("N"));
        Db::exec(QStringLiteral("INSERT INTO cadsangria (CodFuncDest, Valor, Historico, DtSangria, HrSangria)"
                                " VALUES (3, 25.5, 'TROCO', CURRENT_DATE, '09:15:00')"));
        Db::exec(QStringLiteral("INSERT INTO cadabastecimento (CodFuncOrigem, Valor, Historico, DtAbastecimento,"
                                " HrAbastecimento) VALUES (3, 10, 'FUNDO', CURRENT_DATE, '08:00:00')"));

        // Five of the eight titles: the avulso one, the one without parcela and the pending one
        // are not listed.
        QCOMPARE(Db::rows(FechamentoCaixa::SqlAnalitico()).size(), 5);
        // Totais counts whole centavos in integers, so the sums below compare exactly: 25.5
        // becomes 2550.
        const FechamentoCaixa::Totais t = FechamentoCaixa::LeTotais();
        // Each line to the centavo first: 80,005 counts 80,01.
        QCOMPARE(t.recebimentos, qint64(10010 + 5000 + 20000 + 8001 + 7000));
        QCOMPARE(t.porMoeda.size(), 3);
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's argument list.
        QCOMPARE(t.porMoeda.at(0), (QPair<QString, qint64>(QStringLiteral("CARTAO"), 7000)));
        QCOMPARE(t.porMoeda.at(1), (QPair<QString, qint64>(QStringLiteral("CHEQUE"), 28001)));
        // The 4000 is the avulso title, which recebimentos leaves out: the kinds add up to 54011
        // against 50011 there. The 10,00 without parcela is in neither.
        QCOMPARE(t.porMoeda.at(2), (QPair<QString, qint64>(QStringLiteral("DINHEIRO"), 10010 + 5000 + 4000)));
        QCOMPARE(t.sangrias, qint64(2550));
        QCOMPARE(t.abastecimentos, qint64(1000));
        // 50011 - 2550 + 1000 = 48461, the 484,61 looked for in the print below.
        QCOMPARE(t.geral(), t.recebimentos - 2550 + 1000);

        // The conference print carries the same figures.
        QString impresso;
        // The lambda writes to a local by reference, so the former output has to be put back
        // before this test returns. No check stands between the two calls, because a failing one
        // would return early and skip the restore.
        const TextPrinter::Output antes = TextPrinter::setOutput([&impresso](const TextPrinter &tp) { impresso = tp.plainText(); });
        TextPrinter tp;
        ImprimeConferencia(tp);
        TextPrinter::setOutput(antes);
        QVERIFY(impresso.contains(QStringLiteral("Relacao de Simples Conferencia do Caixa")));
        QVERIFY(impresso.contains(QStringLiteral("Sangrias:")));
        QVERIFY(impresso.contains(QStringLiteral("Total Geral........:")));
        QVERIFY(impresso.contains(QRegularExpression(QStringLiteral("Total Recebimentos\\.:\\s+500,11"))));
        QVERIFY(impresso.contains(QRegularExpression(QStringLiteral("Total Sangria\\.+:\\s+25,50"))));
        QVERIFY(impresso.contains(QRegularExpression(QStringLiteral("Total Geral\\.+:\\s+484,61"))));

        const int encerradas = FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais());
        // The five listed titles plus the avulso one and the one without parcela; only the pending
        // one is passed over.
        QCOMPARE(encerradas, 7);
        // Fewer than the seven titles stamped: the count matches the five listed ones.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE Historico LIKE 'Fechamento de caixa dia %'")), 5);
        // The due date decides the cheque's status: due next month gives CP, due today gives CA.
        QCOMPARE(valor(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {chequePre}).toString(),
                 QStringLiteral("CP"));
        QCOMPARE(valor(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {chequeHoje}).toString(),
                 QStringLiteral("CA"));
        QVERIFY(!valor(QStringLiteral("SELECT cxencerrado FROM contasreceber WHERE codrec = ?"), {semParcela}).isNull());
        QVERIFY(!valor(QStringLiteral("SELECT cxencerrado FROM contasreceber WHERE codrec = ?"), {avulso}).isNull());
        QVERIFY(valor(QStringLiteral("SELECT cxencerrado FROM contasreceber WHERE codrec = ?"), {pendente}).isNull());
        QCOMPARE(valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {dinheiroHoje}).toDate(), d);
        // Cash due next month is not paid by today's closing.
        QVERIFY(valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {dinheiroMesQueVem}).isNull());
        QVERIFY(valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {chequeHoje}).isNull());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadsangria WHERE DtEncerramentoCaixa IS NULL")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadabastecimento WHERE DtEncerramentoCaixa IS NULL")), 0);
        QCOMPARE(FechamentoCaixa::LeTotais().recebimentos, qint64(0));

        // Closing again the same day takes only what came after.
        linha(kCheque, 5, d);
        Db::exec(QStringLiteral("UPDATE cadparametos SET BaixaCHEncerramento = 'S'"));
        QCOMPARE(FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais()), 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE Historico LIKE 'Fechamento de caixa dia %'")), 6);
        // This cheque was stamped by the first closing and is paid only by the second, now that
        // the parameter is 'S'. Settling therefore also reaches titles closed earlier.
        QCOMPARE(valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {chequeHoje}).toDate(), d);
        Db::exec(QStringLiteral("UPDATE cadparametos SET BaixaCHEncerramento = 'N'"));
    }

    void semFuncionario()
    {
        linha(kDinheiro, 1, hoje());
        Session::CodFuncionario = QStringLiteral("0");
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais()));
        // The 1,00 title is the only one counted, because diaDoCaixa closed its own and its
        // pending one has acertado 'N'. The refusal must leave it unstamped.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE cxencerrado IS NULL AND acertado = 'S'")), 1);
        Session::CodFuncionario = QStringLiteral("3");
        // Closes the 1,00 title so that it does not stay open for the tests that follow.
        FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais());
    }

    // A withdrawal with no destination employee stays in the till: listed,
    // totalled and printed with the others (50,00 and 20,00 give 70,00), and
    // stamped by the closing with them.
    void sangriaSemDestino()
    {
        Db::exec(QStringLiteral("INSERT INTO cadsangria (CodFuncDest, Valor, Historico, DtSangria, HrSangria) VALUES"
                                " (3, 50, 'DEPOSITO', CURRENT_DATE, '10:00:00'),"
                                " (NULL, 20, 'SEM DESTINO', CURRENT_DATE, '11:00:00')"));
        const QList<QSqlRecord> lista = Db::rows(FechamentoCaixa::SqlSangrias());
        // The 25,50 withdrawal of diaDoCaixa is already stamped, so just the two inserted here are
        // listed.
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista.at(0).value(QStringLiteral("nome")).toString(), QStringLiteral("JOAO"));
        QVERIFY(lista.at(1).value(QStringLiteral("nome")).isNull());
        QCOMPARE(FechamentoCaixa::LeTotais().sangrias, qint64(7000));

        QString impresso;
        const TextPrinter::Output antes = TextPrinter::setOutput([&impresso](const TextPrinter &tp) { impresso = tp.plainText(); });
        TextPrinter tp;
        ImprimeConferencia(tp);
        TextPrinter::setOutput(antes);
        QVERIFY(impresso.contains(QStringLiteral("SEM DESTINO")));
        QVERIFY(impresso.contains(QRegularExpression(QStringLiteral("Total Sangria\\.+:\\s+70,00"))));

        FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadsangria WHERE DtEncerramentoCaixa IS NULL")), 0);
    }

    // One order from the sale to billing, its plan, a receipt and the
    // closing, read back through another connection.
    void pedidoDoComecoAoFim()
    {
        // Removes the pending 999 title left by diaDoCaixa. It belongs to the same customer, and
        // the pending total below has to be the 120 of this order alone.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE parcela = '0'"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque, punit) VALUES"
                                " (50, 'PULSEIRA', 'S', 10, 60)"));
        PedidoVenda pv;
        const qint64 numped = pv.Cria(hoje(), 1, 0, 0);
        CabecalhoPedido cab;
        cab.codcli = 1;
        ItemPedido item;
        item.codprod = 50;
        item.qt = 2;
        item.punit = 60;
        item.ptabela = 60;
        item.vlliq = 120;
        pv.InsereItem(numped, cab, item, true);
        pv.Grava(numped, cab);
        QCOMPARE(valor(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = 50")).toDouble(), 8.0);

        Faturamento().Fatura(Faturamento::Listado(numped));
        const ConjuntoPendentes c = PendentesDoCliente(1);
        QCOMPARE(c.total, 120.0);
        // The two instalments added below, 20 in cash today and 100 on a promissory note next
        // month, make up the whole 120.
        PlanoTitulos plano(numped, 1, c.total);
        LinhaPlano l;
        l.parcela = 1;
        l.codmoeda = kDinheiro;
        l.valor = 20;
        l.vencimento = hoje();
        plano.Adiciona(l);
        l.parcela = 2;
        l.codmoeda = kPromissoria;
        l.valor = 100;
        l.vencimento = hoje().addMonths(1);
        plano.Adiciona(l);
        ConcluiConciliacao({numped, 1, QStringLiteral("ANA"), 0}, c, plano, false);
        // Has to be looked up before the partial receipt, while the order has a single title of
        // this kind.
        const qint64 promissoria = valor(QStringLiteral("SELECT codrec FROM contasreceber WHERE numped = ? AND moeda = ?"),
                                         {numped, kPromissoria})
                                       .toLongLong();
        // Receiving 40 of the 100 splits the title: 40 becomes cash and 60 stays owed, which makes
        // three rows for the order with the 20.
        QuitaParcial(promissoria, 100, 1, 40);
        FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais());

        // A second connection does not see work left uncommitted by the first, so these checks
        // also prove that each step was committed.
        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("leitura"), kSchema);
        const QList<QSqlRecord> linhas = Db::rows(QStringLiteral("SELECT parcela, vlliq, moeda, dtquitacao, cxencerrado"
                                                                 " FROM contasreceber WHERE numped = ? ORDER BY codrec"),
                                                  {numped}, outra);
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas.at(0).value(1).toDouble(), 20.0);   // cash, paid by the closing
        QVERIFY(!linhas.at(0).value(3).isNull());
        QCOMPARE(linhas.at(1).value(1).toDouble(), 40.0);   // received in part, now cash
        QCOMPARE(linhas.at(1).value(2).toInt(), kDinheiro);
        QCOMPARE(linhas.at(2).value(1).toDouble(), 60.0);   // still owed
        QVERIFY(linhas.at(2).value(3).isNull());
        // The 60 still owed is stamped too: cxencerrado tells that a title went through a closing,
        // not that it was paid.
        for (const QSqlRecord &r : linhas)
            QVERIFY(!r.value(4).isNull());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}, outra).toDate(), hoje());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ?"), {numped}, outra).toInt(), 1);
        // Still 10 - 2: billing and closing must not take the items out of stock a second time.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = 50"), {}, outra).toDouble(), 8.0);
    }
};

// Runs without a GUI application, as no widget is created here. The .moc include is needed because
// the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TstFechamentoCaixa)
#include "tst_fechamentocaixa.moc"
