#include "banking/recusa.h"
#include "followup/comissoes.h"
#include "platform/db.h"
#include "shell/session.h"
#include "tests/common/testdb.h"
#include "tests/followup/fixturecomissoes.h"

#include <QtTest>
#include <atomic>
#include <thread>

namespace {

const QString kSchema = QStringLiteral("tst_comissoes");
constexpr int kAna = 1, kBeto = 2, kConta = 30;
const Periodo kMarco{QDate(2024, 3, 1), QDate(2024, 3, 31)};

int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

std::optional<Periodo> periodoDe(Esquema e)
{
    return e == Esquema::Pedidos ? std::optional<Periodo>() : std::optional<Periodo>(kMarco);
}

// The unpaid commission of a seller under a scheme, in centavos (0: not listed).
qint64 naoPago(Esquema e, int codfunc)
{
    for (const ComissaoVendedor &v : AgrupaPorVendedor(LeComissoesNaoPagas(e, periodoDe(e))))
        if (v.codfunc == codfunc)
            return v.comissaoCentavos;
    return 0;
}

ComissaoVendedor mostrada(Esquema e, int codfunc, QSqlDatabase db = Db::main())
{
    for (const ComissaoVendedor &v : AgrupaPorVendedor(LeComissoesNaoPagas(e, periodoDe(e), {}, db)))
        if (v.codfunc == codfunc)
            return v;
    return {};
}

// "P1=1000 I2=733 ..." of every scheme and seller: P orders, I billed
// items, R instalments.
QString quadro()
{
    QStringList out;
    const QList<QPair<QChar, Esquema>> esquemas = {
        {QLatin1Char('P'), Esquema::Pedidos}, {QLatin1Char('I'), Esquema::ItensFaturados}, {QLatin1Char('R'), Esquema::Parcelas}};
    for (const auto &[letra, e] : esquemas)
        for (int f : {kAna, kBeto})
            out << QStringLiteral("%1%2=%3").arg(letra).arg(f).arg(naoPago(e, f));
    return out.join(QLatin1Char(' '));
}

} // namespace

Q_DECLARE_METATYPE(Esquema)

// The three commission schemes over one fixture: unpaid totals, payments,
// the rule that a commission paid by one scheme leaves the others, and the
// percentage changes.
class TstComissoes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("GERENTE");
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (30, 'COMISSOES')"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = 30"));
    }

    void init() { fixture(); }

    void totaisPorVendedor_data()
    {
        QTest::addColumn<Esquema>("esquema");
        QTest::addColumn<int>("codfunc");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<qint64>("venda");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<QString>("nome");
        // Order 103 has no customer row; order 102 is pending.
        QTest::newRow("pedidos ana") << Esquema::Pedidos << kAna << 1 << qint64(20000) << qint64(1000) << "ANA";
        QTest::newRow("pedidos beto") << Esquema::Pedidos << kBeto << 1 << qint64(10000) << qint64(333) << "BETO SOUZA";
        // Lines follow their own seller; order 102 is billed in April, 103 not billed.
        QTest::newRow("itens ana") << Esquema::ItensFaturados << kAna << 1 << qint64(12000) << qint64(600) << "ANA SILVA";
        QTest::newRow("itens beto") << Esquema::ItensFaturados << kBeto << 2 << qint64(18000) << qint64(733)
                                    << "BETO SOUZA";
        // Parcel 0, open instalments and those settled out of the period are out.
        QTest::newRow("parcelas ana") << Esquema::Parcelas << kAna << 2 << qint64(13000) << qint64(260) << "ANA";
        QTest::newRow("parcelas beto") << Esquema::Parcelas << kBeto << 1 << qint64(5000) << qint64(100)
                                       << "BETO SOUZA";
    }
    void totaisPorVendedor()
    {
        QFETCH(Esquema, esquema);
        QFETCH(int, codfunc);
        QFETCH(int, quantidade);
        QFETCH(qint64, venda);
        QFETCH(qint64, comissao);
        QFETCH(QString, nome);
        const ComissaoVendedor v = mostrada(esquema, codfunc);
        QCOMPARE(v.codfunc, codfunc);
        QCOMPARE(v.quantidade, quantidade);
        QCOMPARE(v.vendaCentavos, venda);
        QCOMPARE(v.comissaoCentavos, comissao);
        QCOMPARE(v.nome, nome);
    }

    // The sellers summed by the server are those summed from the rows read,
    // commissions whose binary value sits just below half a centavo
    // included; a payment from the grouped list pays exactly that sum.
    void somaDoServidor_data()
    {
        QTest::addColumn<Esquema>("esquema");
        QTest::newRow("pedidos") << Esquema::Pedidos;
        QTest::newRow("itens") << Esquema::ItensFaturados;
        QTest::newRow("parcelas") << Esquema::Parcelas;
    }
    void somaDoServidor()
    {
        QFETCH(Esquema, esquema);
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codrec, numped, codcli, parcela, vlliq, PERCCOMISS, VLCOMISSAO,"
                                " CodVendedor, dtquitacao) VALUES (5007, NULL, 10, '1', 40, 2, 1.005, 1, '2024-03-21'),"
                                " (5008, NULL, 10, '1', 40, 2, 2.675, 1, '2024-03-22')"));
        Db::exec(QStringLiteral("UPDATE pedidoitens SET vlcomissao = 2.675 WHERE coditem = 1001"));
        Db::exec(QStringLiteral("UPDATE pedido SET vlcomissao = 10.005 WHERE numped = 100"));
        const QList<ComissaoVendedor> linhas = AgrupaPorVendedor(LeComissoesNaoPagas(esquema, periodoDe(esquema)));
        const QList<ComissaoVendedor> servidor = LeVendedoresComComissao(esquema, periodoDe(esquema));
        QCOMPARE(servidor.size(), linhas.size());
        for (int i = 0; i < linhas.size(); ++i) {
            QCOMPARE(servidor.at(i).codfunc, linhas.at(i).codfunc);
            QCOMPARE(servidor.at(i).nome, linhas.at(i).nome);
            QCOMPARE(servidor.at(i).nomeCompleto, linhas.at(i).nomeCompleto);
            QCOMPARE(servidor.at(i).quantidade, linhas.at(i).quantidade);
            QCOMPARE(servidor.at(i).vendaCentavos, linhas.at(i).vendaCentavos);
            QCOMPARE(servidor.at(i).comissaoCentavos, linhas.at(i).comissaoCentavos);
            QCOMPARE(servidor.at(i).somaChaves, linhas.at(i).somaChaves);
        }
        for (const ComissaoVendedor &v : servidor) {
            if (v.codfunc != kAna)
                continue;
            const qint64 titulo = PagaComissao(esquema, v, periodoDe(esquema));
            QCOMPARE(Db::scalar(QStringLiteral("SELECT ROUND(valor * 100) FROM contaspagar WHERE coddebito = ?"), {titulo})
                         .toLongLong(),
                     v.comissaoCentavos);
        }
        QCOMPARE(naoPago(esquema, kAna), 0);
    }

    // A payment through one scheme: its payable and stamps, and what the
    // three schemes still list afterwards.
    void pagamento_data()
    {
        QTest::addColumn<Esquema>("esquema");
        QTest::addColumn<int>("codfunc");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("carimbos");   // statement counting the rows stamped today
        QTest::addColumn<int>("carimbados");
        QTest::addColumn<QString>("depois");
        QTest::newRow("pedidos ana")
            << Esquema::Pedidos << kAna << qint64(1000) << "Lançamento ref. comissão de ANA"
            << "SELECT (SELECT COUNT(*) FROM pedido WHERE DtPagComissInicialVendedor = CURRENT_DATE)"
               " + (SELECT COUNT(*) FROM pedidoitens WHERE dtpagcomissao = CURRENT_DATE)"
            << 3   // the order and both its lines, BETO's included
            << "P1=0 P2=333 I1=0 I2=333 R1=60 R2=100";
        QTest::newRow("itens beto")
            << Esquema::ItensFaturados << kBeto << qint64(733) << "Lançamento ref. comissão de BETO SOUZA"
            << "SELECT COUNT(*) FROM pedidoitens WHERE dtpagcomissao = CURRENT_DATE" << 2
            << "P1=0 P2=0 I1=600 I2=0 R1=60 R2=0";
        QTest::newRow("parcelas beto")
            << Esquema::Parcelas << kBeto << qint64(100) << "Lançamento ref. comissão de BETO SOUZA"
            << "SELECT COUNT(*) FROM contasreceber WHERE DTPAGCOMISSAO = CURRENT_DATE" << 1
            << "P1=1000 P2=0 I1=600 I2=400 R1=260 R2=0";
        QTest::newRow("parcelas ana")
            << Esquema::Parcelas << kAna << qint64(260) << "Lançamento ref. comissão de ANA"
            << "SELECT COUNT(*) FROM contasreceber WHERE DTPAGCOMISSAO = CURRENT_DATE" << 2
            << "P1=0 P2=333 I1=0 I2=333 R1=0 R2=100";
    }
    void pagamento()
    {
        QFETCH(Esquema, esquema);
        QFETCH(int, codfunc);
        QFETCH(qint64, valor);
        QFETCH(QString, historico);
        QFETCH(QString, carimbos);
        QFETCH(int, carimbados);
        QFETCH(QString, depois);
        const qint64 chave = PagaComissao(esquema, mostrada(esquema, codfunc), periodoDe(esquema));

        const auto r = Db::first(QStringLiteral("SELECT * FROM contaspagar WHERE coddebito = ?"), {chave});
        QVERIFY(r);
        const QDate hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        QCOMPARE(r->value("codfunc").toInt(), codfunc);
        QCOMPARE(qRound64(r->value("valor").toDouble() * 100), valor);
        QCOMPARE(qRound64(r->value("vlpago").toDouble() * 100), valor);
        QCOMPARE(r->value("historico").toString(), historico);
        QCOMPARE(r->value("codconta").toInt(), kConta);
        QCOMPARE(r->value("dtlancamento").toDate(), hoje);
        QCOMPARE(r->value("dtvencimento").toDate(), hoje);
        QCOMPARE(r->value("dtpagamento").toDate(), hoje);
        QCOMPARE(r->value("codusurbaixa").toInt(), 5);
        QCOMPARE(r->value("CodUsuario").toInt(), 5);
        QCOMPARE(r->value("Usuario").toString(), QStringLiteral("GERENTE"));
        QCOMPARE(conta(carimbos), carimbados);
        QCOMPARE(quadro(), depois);
        // The same rows cannot be paid again.
        QVERIFY_THROWS_EXCEPTION(Recusa, PagaComissao(esquema, mostrada(esquema, codfunc), periodoDe(esquema)));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 1);
    }

    // A seller with rows another scheme already paid: the second scheme's
    // payment stamps only the rest, and its payable is their sum.
    void pagaSoOQueOutroNaoPagou_data()
    {
        QTest::addColumn<Esquema>("primeiro");
        QTest::addColumn<Esquema>("segundo");
        QTest::addColumn<int>("codfunc");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<QString>("carimbados");   // keys stamped today by the second scheme
        QTest::addColumn<QString>("esperados");
        QTest::newRow("pedidos, depois parcelas")
            << Esquema::Pedidos << Esquema::Parcelas << kAna << qint64(60)
            << "SELECT GROUP_CONCAT(codrec ORDER BY codrec) FROM contasreceber WHERE DTPAGCOMISSAO = CURRENT_DATE"
            << "5004";
        QTest::newRow("parcelas, depois itens")
            << Esquema::Parcelas << Esquema::ItensFaturados << kBeto << qint64(400)
            << "SELECT GROUP_CONCAT(coditem ORDER BY coditem) FROM pedidoitens WHERE dtpagcomissao = CURRENT_DATE"
            << "1002";
    }
    void pagaSoOQueOutroNaoPagou()
    {
        QFETCH(Esquema, primeiro);
        QFETCH(Esquema, segundo);
        QFETCH(int, codfunc);
        QFETCH(qint64, valor);
        QFETCH(QString, carimbados);
        QFETCH(QString, esperados);
        PagaComissao(primeiro, mostrada(primeiro, codfunc), periodoDe(primeiro));
        // What the first payment stamped is told apart by clearing its date
        // to a day before.
        for (const char *sql : {"UPDATE contasreceber SET DTPAGCOMISSAO = '2024-04-01' WHERE DTPAGCOMISSAO IS NOT NULL",
                                "UPDATE pedidoitens SET dtpagcomissao = '2024-04-01' WHERE dtpagcomissao IS NOT NULL",
                                "UPDATE pedido SET DtPagComissInicialVendedor = '2024-04-01'"
                                " WHERE DtPagComissInicialVendedor IS NOT NULL"})
            Db::exec(QLatin1String(sql));
        const ComissaoVendedor v = mostrada(segundo, codfunc);
        QCOMPARE(v.comissaoCentavos, valor);
        const qint64 titulo = PagaComissao(segundo, v, periodoDe(segundo));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT ROUND(valor * 100) FROM contaspagar WHERE coddebito = ?"), {titulo})
                     .toLongLong(),
                 valor);
        QCOMPARE(Db::scalar(carimbados).toString(), esperados);
        QCOMPARE(naoPago(segundo, codfunc), qint64(0));
    }

    // The list as shown no longer matches the rows: paid meanwhile, a row
    // changed or added. Nothing is written.
    void alteradaDepoisDaPesquisa_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<int>("codfunc");
        QTest::newRow("paga") << "UPDATE pedidoitens SET dtpagcomissao = '2024-03-30' WHERE coditem = 1011" << kBeto;
        QTest::newRow("valor") << "UPDATE pedidoitens SET vlcomissao = 9 WHERE coditem = 1002" << kBeto;
        QTest::newRow("nova") << "UPDATE pedido SET dtfatura = '2024-03-20' WHERE numped = 102" << kAna;
    }
    void alteradaDepoisDaPesquisa()
    {
        QFETCH(QString, mudanca);
        QFETCH(int, codfunc);
        const ComissaoVendedor antes = mostrada(Esquema::ItensFaturados, codfunc);
        Db::exec(mudanca);
        try {
            PagaComissao(Esquema::ItensFaturados, antes, kMarco);
            QFAIL("paid rows that are no longer those shown");
        } catch (const Recusa &r) {
            QCOMPARE(r.mensagem(), MensagemComissaoAlterada());
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE dtpagcomissao = CURRENT_DATE")), 0);
    }

    void recusas_data()
    {
        QTest::addColumn<int>("codfunc");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("vendedor desconhecido") << 77 << "" << "Vendedor não encontrado";
        QTest::newRow("total zero") << kBeto << "UPDATE contasreceber SET VLCOMISSAO = 0" << "total 0,00";
        QTest::newRow("sem conta") << kBeto << "UPDATE cadparametos SET contacomissao = NULL" << "conta gerencial";
    }
    void recusas()
    {
        QFETCH(int, codfunc);
        QFETCH(QString, antes);
        QFETCH(QString, mensagem);
        if (!antes.isEmpty())
            Db::exec(antes);
        ComissaoVendedor v = mostrada(Esquema::Parcelas, kBeto);
        v.codfunc = codfunc;
        try {
            PagaComissao(Esquema::Parcelas, v, kMarco);
            QFAIL("payment not refused");
        } catch (const Recusa &r) {
            QVERIFY2(r.mensagem().contains(mensagem), qPrintable(r.mensagem()));
        }
        Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = 30"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE DTPAGCOMISSAO IS NOT NULL")), 0);
    }

    // Two workstations pay the same seller at once, through the same scheme
    // or through two schemes that cover the same order: one payment.
    void duasEstacoes_data()
    {
        QTest::addColumn<Esquema>("a");
        QTest::addColumn<Esquema>("b");
        QTest::addColumn<int>("codfunc");
        QTest::newRow("mesmo esquema") << Esquema::Parcelas << Esquema::Parcelas << kBeto;
        QTest::newRow("pedido e parcela") << Esquema::Pedidos << Esquema::Parcelas << kBeto;
        QTest::newRow("pedido e itens") << Esquema::Pedidos << Esquema::ItensFaturados << kBeto;
    }
    void duasEstacoes()
    {
        QFETCH(Esquema, a);
        QFETCH(Esquema, b);
        QFETCH(int, codfunc);
        for (int rodada = 0; rodada < 4; ++rodada) {
            fixture();
            // BETO's only order (101) is what both payments cover: its
            // instalment 5001, its line 1011 and the order itself.
            Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE coditem = 1002"));
            const ComissaoVendedor va = mostrada(a, codfunc), vb = mostrada(b, codfunc);
            QVERIFY(va.comissaoCentavos > 0 && vb.comissaoCentavos > 0);
            std::atomic<int> prontos{0}, pagos{0}, recusados{0}, erros{0};
            static int conexoes = 0;
            const int serie = ++conexoes;
            const auto estacao = [&](int n, Esquema e, const ComissaoVendedor &v) {
                QSqlDatabase db = TestDb::openExtra(QStringLiteral("comiss%1_%2").arg(n).arg(serie), kSchema);
                ++prontos;
                while (prontos.load() < 2)
                    std::this_thread::yield();
                try {
                    PagaComissao(e, v, periodoDe(e), db);
                    ++pagos;
                } catch (const Recusa &) {
                    ++recusados;
                } catch (...) {
                    ++erros;
                }
                db.close();
            };
            std::thread ta(estacao, 1, a, va);
            std::thread tb(estacao, 2, b, vb);
            ta.join();
            tb.join();
            QCOMPARE(erros.load(), 0);
            QCOMPARE(pagos.load(), 1);
            QCOMPARE(recusados.load(), 1);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 1);
        }
    }

    void percentualDigitado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<double>("valor");
        QTest::newRow("inteiro") << "10" << true << 10.0;
        QTest::newRow("virgula") << "2,5" << true << 2.5;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("cem") << "100" << true << 100.0;
        QTest::newRow("vazio") << "  " << false << 0.0;
        QTest::newRow("letras") << "dez" << false << 0.0;
        QTest::newRow("ponto decimal") << "12.5" << false << 0.0;
        QTest::newRow("negativo") << "-1" << false << 0.0;
        QTest::newRow("acima de cem") << "100,01" << false << 0.0;
    }
    void percentualDigitado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        QFETCH(double, valor);
        if (aceito)
            QCOMPARE(LePercentualComissao(texto), valor);
        else
            QVERIFY_THROWS_EXCEPTION(Recusa, LePercentualComissao(texto));
    }

    // Line at p: vlliq x p / 100; order at p: vlliquido x p / 100; order
    // from its lines: the sum of the lines and the percentage to match.
    // Each commission rounded once, to the centavo.
    void mudancaDePercentual_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("item1001");
        QTest::addColumn<double>("pedido");
        QTest::addColumn<double>("percPedido");
        QTest::newRow("linha") << "item" << 2.5 << 3.0 << 10.0 << 5.0;
        QTest::newRow("linha arredonda") << "item" << 33.333 << 40.0 << 10.0 << 5.0;
        QTest::newRow("pedido inteiro") << "pedido" << 7.5 << 6.0 << 15.0 << 7.5;
        QTest::newRow("pedido inteiro arredonda") << "pedido" << 1.111 << 6.0 << 2.22 << 1.111;
        QTest::newRow("pedido pelas linhas") << "itempedido" << 10.0 << 12.0 << 16.0 << 8.0;
        QTest::newRow("pedido pelas linhas zero") << "itempedido" << 0.0 << 0.0 << 4.0 << 2.0;
    }
    void mudancaDePercentual()
    {
        QFETCH(QString, como);
        QFETCH(double, p);
        QFETCH(double, item1001);
        QFETCH(double, pedido);
        QFETCH(double, percPedido);
        if (como == QLatin1String("item"))
            AlteraComissaoItem(1001, p);
        else if (como == QLatin1String("pedido"))
            AlteraComissaoPedido(100, p);
        else
            AlteraComissaoItemEPedido(1001, p);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE coditem = 1001")).toDouble(), item1001);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE coditem = 1002")).toDouble(), 4.0);
        const auto r = Db::first(QStringLiteral("SELECT vlcomissao, PercComiss FROM pedido WHERE numped = 100"));
        QCOMPARE(r->value(0).toDouble(), pedido);
        QCOMPARE(r->value(1).toDouble(), percPedido);
    }

    // A commission already paid is not changed afterwards: its payable was
    // the sum of what it stamped.
    void comissaoPagaNaoMuda()
    {
        PagaComissao(Esquema::ItensFaturados, mostrada(Esquema::ItensFaturados, kAna), kMarco);
        QVERIFY_THROWS_EXCEPTION(Recusa, AlteraComissaoItem(1001, 50));
        QVERIFY_THROWS_EXCEPTION(Recusa, AlteraComissaoItemEPedido(1001, 50));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE coditem = 1001")).toDouble(), 6.0);
        PagaComissao(Esquema::Pedidos, mostrada(Esquema::Pedidos, kBeto), {});
        QVERIFY_THROWS_EXCEPTION(Recusa, AlteraComissaoPedido(101, 50));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedido WHERE numped = 101")).toDouble(), 3.33);
    }

    void confirmacao()
    {
        QVERIFY(ConfirmaPedido(102, QDate(2024, 3, 9)));
        auto r = Db::first(QStringLiteral("SELECT situacao, UsurConf, dtcaixa FROM pedido WHERE numped = 102"));
        QCOMPARE(r->value(0).toString(), QStringLiteral("C"));
        QCOMPARE(r->value(1).toInt(), 5);
        QCOMPARE(r->value(2).toDate(), QDate(2024, 3, 9));
        QVERIFY(!ConfirmaPedido(102, QDate(2024, 3, 10)));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dtcaixa FROM pedido WHERE numped = 102")).toDate(), QDate(2024, 3, 9));
        QCOMPARE(naoPago(Esquema::Pedidos, kAna), qint64(1250));
        QVERIFY(VoltaPedidoPendente(102));
        r = Db::first(QStringLiteral("SELECT situacao, UsurConf, dtcaixa FROM pedido WHERE numped = 102"));
        QCOMPARE(r->value(0).toString(), QStringLiteral("P"));
        QVERIFY(r->value(1).isNull());
        QVERIFY(r->value(2).isNull());
        QVERIFY(!VoltaPedidoPendente(102));
        // A new order is pending.
        Db::exec(QStringLiteral("INSERT INTO pedido (numped, codcli) VALUES (200, 10)"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT situacao FROM pedido WHERE numped = 200")).toString(),
                 QStringLiteral("P"));
    }
};

QTEST_GUILESS_MAIN(TstComissoes)
#include "tst_comissoes.moc"
