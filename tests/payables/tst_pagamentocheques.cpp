#include "banking/recusa.h"
#include "payables/pagamentocheques.h"
#include "payables/titulospagar.h"
#include "platform/db.h"
#include "shell/session.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"

#include <QTest>
#include <atomic>
#include <thread>
#include <QMutex>
#include <QMutexLocker>

namespace {

const QString kSchema = QStringLiteral("tst_pagamentocheques");

int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

qint64 titulo(double valor)
{
    TituloPagar t;
    t.codfornec = 7;
    t.codconta = 40;
    t.historico = QStringLiteral("compra de ouro");
    t.dtvencimento = QDate(2030, 1, 10);
    t.valor = valor;
    return SalvaTituloPagar({}, t);
}

qint64 cheque(double valor, const QString &estado = QStringLiteral("CP"), const QString &numero = QStringLiteral("1"))
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " acertado, moeda, moedaorig, numcheque, numbanco, StatusCH)"
                                   " VALUES (30, '1', ?, CURRENT_DATE, CURRENT_DATE + INTERVAL 15 DAY, 'S', 21, '21', ?,"
                                   " '001', ?)"),
                    {valor, numero, estado})
        .lastInsertId()
        .toLongLong();
}

QString estado(qint64 codrec, QSqlDatabase db = Db::main())
{
    return Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {codrec}, db).toString();
}

} // namespace

// Supplier titles paid with customers' cheques and cash.
class TstPagamentoCheques : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("COMPRAS");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("3");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (7, 'ACME METAIS'), (8, 'BETA')"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (40, 'FORNECEDORES')"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (30, 'ANA RUBI')"));
    }

    // "Conceder Desconto": refused without the parameter's account, when
    // negative or not below what is owed; 0 clears it.
    void descontoConcedido_data()
    {
        QTest::addColumn<bool>("comConta");
        QTest::addColumn<qlonglong>("centavos");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("sem conta no parâmetro") << false << 500LL << false;
        QTest::newRow("zero sem conta") << false << 0LL << true;
        QTest::newRow("aceito") << true << 500LL << true;
        QTest::newRow("negativo") << true << -1LL << false;
        QTest::newRow("igual ao devido") << true << 10000LL << false;
        QTest::newRow("um centavo abaixo") << true << 9999LL << true;
    }
    void descontoConcedido()
    {
        QFETCH(bool, comConta);
        QFETCH(qlonglong, centavos);
        QFETCH(bool, aceito);
        Db::exec(QStringLiteral("UPDATE cadparametos SET contadescontosconcedidos = ?"),
                 {comConta ? QVariant(40) : QVariant()});
        PagamentoFornecedor p = LePagamento({titulo(100)});
        if (!aceito) {
            QVERIFY_THROWS_EXCEPTION(Recusa, ConcedeDesconto(p, centavos));
            QCOMPARE(p.descontoConcedido, qint64(0));
            return;
        }
        ConcedeDesconto(p, centavos);
        QCOMPARE(p.descontoConcedido, qint64(centavos));
        QCOMPARE(SaldoCentavos(p), qint64(10000 - centavos));
    }

    // A discount on several titles: each title is paid its value, and the
    // discount is a settled row of its own with a negative amount under the
    // payment's key, in the cash kind, with no value, account or due date.
    void descontoEmVariosTitulos()
    {
        Db::exec(QStringLiteral("UPDATE cadparametos SET contadescontosconcedidos = 40, moedadinheiro = 1"));
        const qint64 t1 = titulo(50), t2 = titulo(30);
        const qint64 c = cheque(45, QStringLiteral("CA"), QStringLiteral("5501"));
        PagamentoFornecedor p = LePagamento({t1, t2});
        ConcedeDesconto(p, 3500);
        EstagiaCheque(p, c);
        QCOMPARE(SaldoCentavos(p), qint64(0));
        ProcessaPagamento(p, false, false);
        for (const auto &[t, valor] : {std::pair{t1, 50.0}, std::pair{t2, 30.0}}) {
            const auto r = Db::first(QStringLiteral("SELECT vlpago, IFNULL(vldesconto, 0), coddebitobaixa FROM contaspagar"
                                                    " WHERE coddebito = ?"),
                                     {t});
            QCOMPARE(r->value(0).toDouble(), valor);
            QCOMPARE(r->value(1).toDouble(), 0.0);
            QCOMPARE(r->value(2).toLongLong(), t2);
        }
        const auto d = Db::rows(QStringLiteral("SELECT vlpago, quitado, moeda, codbanco, codusurbaixa, codfornec,"
                                               " dtpagamento, valor, codconta, dtvencimento FROM contaspagar"
                                               " WHERE coddebitobaixa = ? AND coddebito NOT IN (?, ?)"),
                               {t2, t1, t2});
        QCOMPARE(d.size(), 1);
        QCOMPARE(d[0].value(0).toDouble(), -35.0);
        QCOMPARE(d[0].value(1).toString(), QStringLiteral("S"));
        QCOMPARE(d[0].value(2).toString(), QStringLiteral("1"));
        QCOMPARE(d[0].value(3).toInt(), Session::CodCaixa.toInt());
        QCOMPARE(d[0].value(4).toInt(), Session::CodUsuario.toInt());
        QCOMPARE(d[0].value(5).toInt(), 7);
        QVERIFY(!d[0].value(6).isNull());
        QVERIFY(d[0].value(7).isNull() && d[0].value(8).isNull() && d[0].value(9).isNull());
        // What the titles and the discount paid together is what the cheque brought.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(vlpago) FROM contaspagar WHERE coddebitobaixa = ?"), {t2}).toDouble(),
                 45.0);
        QCOMPARE(estado(c), QStringLiteral("PF"));
    }

    // Two titles of one supplier paid with two cheques and cash, read back
    // through another connection with the payment's report rows.
    void loteComDoisChequesEDinheiro()
    {
        const qint64 t1 = titulo(60), t2 = titulo(90.5);
        const qint64 c1 = cheque(70, QStringLiteral("CP"), QStringLiteral("4401"));
        const qint64 c2 = cheque(50, QStringLiteral("CA"), QStringLiteral("4402"));
        const PagamentoFornecedor p = LePagamento({t1, t2});
        QCOMPARE(p.chave, t2);
        QCOMPARE(p.devido, qint64(15050));
        EstagiaCheque(p, c1);
        EstagiaCheque(p, c2);
        QCOMPARE(SaldoCentavos(p), qint64(3050));
        EstagiaDinheiro(p);
        QCOMPARE(SaldoCentavos(p), qint64(0));
        QVERIFY_THROWS_EXCEPTION(Recusa, EstagiaDinheiro(p));
        ProcessaPagamento(p, false, false);

        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("leitura"), kSchema);
        for (const qint64 t : {t1, t2}) {
            const auto r = Db::first(QStringLiteral("SELECT dtpagamento, quitado, coddebitobaixa, vlpago, moeda FROM"
                                                    " contaspagar WHERE coddebito = ?"),
                                     {t}, outra);
            QVERIFY(!r->value(0).isNull());
            QCOMPARE(r->value(1).toString(), QStringLiteral("S"));
            QCOMPARE(r->value(2).toLongLong(), t2);
            QCOMPARE(r->value(4).toString(), QStringLiteral("21"));
        }
        for (const qint64 c : {c1, c2}) {
            QCOMPARE(estado(c, outra), QStringLiteral("PF"));
            const auto b = Db::first(QStringLiteral("SELECT CodFornec, Historico FROM portador WHERE CodRec = ?"), {c}, outra);
            QCOMPARE(b->value(0).toLongLong(), qint64(7));
            QVERIFY(b->value(1).toString().startsWith(QStringLiteral("Pagamento a Fornecedor ref. Lançamento: %1 dia ").arg(t2)));
            QCOMPARE(Db::scalar(QStringLiteral("SELECT historico FROM extratocheque WHERE codrec = ?"), {c}, outra).toString(),
                     QStringLiteral("PAGAMENTO DO FORNECEDOR ACME METAIS"));
        }
        // The settlement parameter is 'N': the cheques stay open.
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {c1}, outra).isNull());
        const QList<QSqlRecord> meios = MeiosDoPagamento(t2, outra);
        QCOMPARE(meios.size(), 3);
        QCOMPARE(meios[0].value(2).toString(), QStringLiteral("4401"));
        QCOMPARE(meios[0].value(4).toString(), QStringLiteral("ANA RUBI"));
        QCOMPARE(meios[2].value(0).toLongLong(), qint64(0));
        QCOMPARE(meios[2].value(1).toDouble(), 30.5);
        QCOMPARE(meios[0].value(5).toString(), QStringLiteral("ACME METAIS"));
        outra.close();
        // A paid title takes no second payment; a handed cheque no second supplier.
        QVERIFY_THROWS_EXCEPTION(Recusa, LePagamento({t1}));
        const PagamentoFornecedor outro = LePagamento({titulo(10)});
        QVERIFY_THROWS_EXCEPTION(Recusa, EstagiaCheque(outro, c1));
    }

    // Two titles of one supplier (40,00 and 25,00) paid with a cheque of
    // 75,00 and the surplus as credit, while another workstation changes
    // the first title or the cheque: the processing waits for its lock, reads
    // them again and refuses the whole batch, naming what changed. Nothing is
    // written: both titles open, the cheque in hand and still staged, no
    // bearer or ledger row, no credit.
    void loteAlteradoEmOutraEstacao_data()
    {
        QTest::addColumn<QString>("outra");     // what the other workstation runs
        QTest::addColumn<bool>("noCheque");     // on the cheque, else on the first title
        QTest::addColumn<QString>("mensagem");  // %1: the title or cheque
        const QString emAberto = QStringLiteral("Nada foi gravado: os títulos continuam em aberto.");
        QTest::newRow("valor do título")
            << "UPDATE contaspagar SET valor = 400 WHERE coddebito = ?" << false
            << QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: o valor passou de 40,00 para"
                              " 400,00. ")
                   + emAberto;
        QTest::newRow("título quitado")
            << "UPDATE contaspagar SET dtpagamento = CURRENT_DATE, quitado = 'S', vlpago = valor WHERE coddebito = ?"
            << false << "O título %1 já foi quitado em outra estação. Nada foi gravado.";
        QTest::newRow("título excluído") << "DELETE FROM contaspagar WHERE coddebito = ?" << false
                                         << "O título %1 não foi encontrado: foi excluído em outra estação. Nada foi"
                                            " gravado.";
        QTest::newRow("valor do cheque")
            << "UPDATE contasreceber SET vlliq = 80 WHERE codrec = ?" << true
            << QStringLiteral("O cheque do lançamento %1 foi alterado em outra estação depois de lançado aqui: o valor"
                              " passou de 75,00 para 80,00. ")
                   + emAberto;
        QTest::newRow("cheque repassado")
            << "UPDATE contasreceber SET TransfFornec = 'S', StatusCH = 'PF' WHERE codrec = ?" << true
            << QStringLiteral("O cheque do lançamento %1 já foi repassado. ") + emAberto;
    }
    void loteAlteradoEmOutraEstacao()
    {
        QFETCH(QString, outra);
        QFETCH(bool, noCheque);
        QFETCH(QString, mensagem);
        static int numero = 9100;
        const qint64 t1 = titulo(40), t2 = titulo(25);
        const qint64 c = cheque(75, QStringLiteral("CA"), QString::number(++numero));
        const PagamentoFornecedor p = LePagamento({t1, t2});
        EstagiaCheque(p, c);
        QString problema;
        const QString recusa = TestDb::RecusaComOutraEstacao<Recusa>(
            kSchema, outra, {noCheque ? c : t1}, [&] { ProcessaPagamento(p, true, false); }, problema);
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(recusa, mensagem.arg(noCheque ? c : t1));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ? AND dtpagamento IS NULL"), {t2}),
                 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebitobaixa = ?"), {t2}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ? AND codusurbaixa = 5"), {t1}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratocheque WHERE codrec = ?"), {c}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulocred WHERE coddebito = ?"), {t2}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE codrec = ? AND processado = 'N'"), {c}), 1);
        if (!noCheque)
            QCOMPARE(estado(c), QStringLiteral("CA"));
        DescartaEstagio(p);
    }

    // A cheque worth more than the title: without the credit nothing is
    // handed over nor settled; with it the surplus is a supplier credit.
    void excedente()
    {
        const qint64 t = titulo(100);
        const qint64 c = cheque(130);
        const PagamentoFornecedor p = LePagamento({t});
        QVERIFY(ChequeExcede(p, 130));
        EstagiaCheque(p, c);
        QVERIFY_THROWS_EXCEPTION(Recusa, ProcessaPagamento(p, false, false));
        QCOMPARE(estado(c), QStringLiteral("CP"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c}), 0);
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull());
        ProcessaPagamento(p, true, true);
        QCOMPARE(estado(c), QStringLiteral("PF"));
        QVERIFY(!Db::scalar(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {c}).isNull());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM pagtitulocred WHERE coddebito = ?"), {t}).toDouble(), 30.0);
    }

    // Eight workstations stage one cheque at once, each for its own title:
    // one takes it, the others are refused while it holds its staging; when
    // the workstations are gone the cheque is released to the next payment.
    void oitoEstacoesUmCheque()
    {
        constexpr int kEstacoes = 8;
        QList<qint64> titulos;
        for (int i = 0; i < kEstacoes; ++i)
            titulos << titulo(100);
        const qint64 c = cheque(40, QStringLiteral("CP"), QStringLiteral("8801"));
        std::atomic<int> prontos{0}, feitos{0}, estagiados{0}, emUso{0}, outros{0};
        QStringList erros;
        QMutex trava;
        const auto estacao = [&](int n) {
            {
                QSqlDatabase db = TestDb::openExtra(QStringLiteral("estacao%1").arg(n), kSchema);
                try {
                    const PagamentoFornecedor p = LePagamento({titulos.at(n)}, 0, 0, db);
                    ++prontos;
                    while (prontos.load() < kEstacoes)
                        std::this_thread::yield();
                    try {
                        EstagiaCheque(p, c, db);
                        ++estagiados;
                    } catch (const Recusa &r) {
                        if (r.mensagem() == QStringLiteral("O cheque já está sendo usado em outro pagamento."))
                            ++emUso;
                        else
                            ++outros;
                    }
                } catch (const std::exception &e) {
                    ++prontos;
                    QMutexLocker l(&trava);
                    erros << QString::fromUtf8(e.what());
                }
                // Every workstation keeps its screen until all have tried.
                ++feitos;
                while (feitos.load() < kEstacoes)
                    std::this_thread::yield();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("estacao%1").arg(n));
        };
        std::vector<std::thread> estacoes;
        for (int i = 0; i < kEstacoes; ++i)
            estacoes.emplace_back(estacao, i);
        for (std::thread &t : estacoes)
            t.join();
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
        QCOMPARE(estagiados.load(), 1);
        QCOMPARE(emUso.load(), kEstacoes - 1);
        QCOMPARE(outros.load(), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE codrec = ?"), {c}), 1);
        // The balances read true: one title has the cheque, the others owe it all.
        qint64 soma = 0;
        for (qint64 t : titulos)
            soma += SaldoCentavos(LePagamento({t}));
        QCOMPARE(soma, qint64(kEstacoes * 10000 - 4000));
        // The workstations are gone (once the server has ended their
        // connections, their holds with them): the cheque goes to whoever
        // stages it next.
        const qint64 vencedor =
            Db::scalar(QStringLiteral("SELECT coddebito FROM pagtitulo WHERE codrec = ?"), {c}).toLongLong();
        QTRY_VERIFY(!EstagioSeguradoPorOutra(vencedor));
        const PagamentoFornecedor novo = LePagamento({titulo(100)});
        EstagiaCheque(novo, c);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE codrec = ?"), {c}), 1);
        QCOMPARE(SaldoCentavos(novo), qint64(6000));
        DescartaEstagio(novo);
        LiberaEstagio(novo);
    }

    // A staging is live while its screen is open: closing the screen leaves
    // its cheque to another payment, whose staging takes it; the first
    // screen's balance then reads what it owes again. A cheque handed over
    // by a payment is taken from any other payment that still had it staged.
    void estagioDaTelaFechada()
    {
        const qint64 t1 = titulo(100), t2 = titulo(100), t3 = titulo(100);
        const qint64 c = cheque(40, QStringLiteral("CP"), QStringLiteral("8811"));
        QSqlDatabase b = TestDb::openExtra(QStringLiteral("estacao_b"), kSchema);
        const PagamentoFornecedor pa = LePagamento({t1});
        const PagamentoFornecedor pb = LePagamento({t2}, 0, 0, b);
        {
            const EstagioSeguro telaA(pa);
            EstagiaCheque(pa, c);
            try {
                EstagiaCheque(pb, c, b);
                QFAIL("the cheque was staged by two payments");
            } catch (const Recusa &r) {
                QCOMPARE(r.mensagem(), QStringLiteral("O cheque já está sendo usado em outro pagamento."));
            }
            QCOMPARE(SaldoCentavos(pa), qint64(6000));
            QCOMPARE(SaldoCentavos(pb, b), qint64(10000));
        }
        EstagiaCheque(pb, c, b);
        QCOMPARE(SaldoCentavos(pa), qint64(10000));
        QCOMPARE(SaldoCentavos(pb, b), qint64(6000));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE codrec = ?"), {c}), 1);

        // A copy staged before staging took the lock (the third title's),
        // left by no screen: processing the second payment releases it.
        Db::exec(QStringLiteral("INSERT INTO pagtitulo (codrec, valor, coddebito) VALUES (?, 40, ?)"), {c, t3});
        QCOMPARE(SaldoCentavos(LePagamento({t3})), qint64(6000));
        EstagiaDinheiro(pb, b);
        ProcessaPagamento(pb, false, false, b);
        QCOMPARE(estado(c), QStringLiteral("PF"));
        QCOMPARE(SaldoCentavos(LePagamento({t3})), qint64(10000));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE codrec = ? AND processado = 'S'"), {c}), 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE codrec = ?"), {c}), 1);
        // Handed over: staged nowhere again.
        try {
            EstagiaCheque(pa, c);
            QFAIL("a handed cheque was staged again");
        } catch (const Recusa &r) {
            QCOMPARE(r.mensagem(), QStringLiteral("Este cheque já foi lançado anteriromente."));
        }
        LiberaEstagio(pb, b);
        b.close();
    }

    // Who holds a staging, as another workstation reads it: a connection of
    // the same account on the same server counts while it is open, and only
    // of the server's start now (after a restart a new connection may carry
    // the holder's number); a holder
    // this server cannot see (another node, another account) while its sign
    // of life is recent; nobody past it.
    void estagioVivo_data()
    {
        QTest::addColumn<bool>("esteServidor");
        QTest::addColumn<bool>("esteInicio");   // of the server's start now (else of one before a restart)
        QTest::addColumn<bool>("estaConta");
        QTest::addColumn<bool>("conexaoAberta");
        QTest::addColumn<int>("segundosDesdeSinal");
        QTest::addColumn<bool>("vivo");
        QTest::newRow("aberta, sinal recente") << true << true << true << true << 0 << true;
        QTest::newRow("encerrada, sinal recente") << true << true << true << false << 0 << false;
        QTest::newRow("aberta, sinal vencido") << true << true << true << true << kSegundosSinalDeVida + 60 << false;
        QTest::newRow("outro nó, sinal recente") << false << false << true << false << 60 << true;
        QTest::newRow("outro nó, sinal vencido") << false << false << true << false << kSegundosSinalDeVida + 60 << false;
        QTest::newRow("outra conta, sinal recente") << true << true << false << false << 0 << true;
        QTest::newRow("outra conta, sinal vencido") << true << true << false << false << kSegundosSinalDeVida + 60 << false;
        // Its number carried now by an open connection of the same account.
        QTest::newRow("início anterior, número reusado") << true << false << true << true << 0 << false;
        QTest::newRow("início anterior, outra conta") << true << false << false << false << 0 << false;
    }

    void estagioVivo()
    {
        QFETCH(bool, esteServidor);
        QFETCH(bool, esteInicio);
        QFETCH(bool, estaConta);
        QFETCH(bool, conexaoAberta);
        QFETCH(int, segundosDesdeSinal);
        QFETCH(bool, vivo);
        const qint64 t = titulo(100);
        QSqlDatabase b = TestDb::openExtra(QStringLiteral("estacao_viva"), kSchema);
        const qint64 aberta = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()"), {}, b).toLongLong();
        const qint64 encerrada = Db::scalar(QStringLiteral("SELECT MAX(ID) + 1000 FROM information_schema.PROCESSLIST")).toLongLong();
        const qint64 inicio = TestDb::inicioDoServidor();
        Db::exec(QStringLiteral("INSERT INTO pagestagio (coddebito, servidor, inicio, conexao, conta, vivo_em) VALUES"
                                " (?, IF(?, CONCAT(@@hostname, ':', @@port), 'outro-no:3306'), ?, ?,"
                                " IF(?, CURRENT_USER(), 'outra@%'), UTC_TIMESTAMP() - INTERVAL ? SECOND)"),
                 {t, int(esteServidor), esteInicio ? inicio : inicio - 175, conexaoAberta ? aberta : encerrada,
                  int(estaConta), segundosDesdeSinal});
        QCOMPARE(EstagioSeguradoPorOutra(t), vivo);
        // Holding it: refused while another holds it, taken over when stale.
        QCOMPARE(SeguraEstagio(LePagamento({t})), !vivo);
        if (!vivo)
            QVERIFY(EstagioSeguradoPorOutra(t, b));
        LiberaEstagio(LePagamento({t}));
        b.close();
    }

    // The cheques a supplier may take, by state: offered by the pickers and
    // the typed code, staged and handed over (PF). The rule gives every
    // cheque not deposited (a line without a state is not offered: it
    // matches no state); one in custody is at the bank and one handed back
    // is the customer's, so those stay out too.
    void chequesOferecidos_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("oferecido");
        QTest::newRow("sem situação") << QString() << false;
        QTest::newRow("CA") << QStringLiteral("CA") << true;
        QTest::newRow("CP") << QStringLiteral("CP") << true;
        QTest::newRow("CD1") << QStringLiteral("CD1") << true;
        QTest::newRow("CD2") << QStringLiteral("CD2") << true;
        QTest::newRow("RDP") << QStringLiteral("RDP") << true;
        QTest::newRow("CDP") << QStringLiteral("CDP") << false;
        QTest::newRow("CC") << QStringLiteral("CC") << false;
        QTest::newRow("CDC") << QStringLiteral("CDC") << false;
    }
    void chequesOferecidos()
    {
        QFETCH(QString, situacao);
        QFETCH(bool, oferecido);
        const qint64 t = titulo(12.5);
        const PagamentoFornecedor p = LePagamento({t});
        const qint64 c = cheque(12.5, situacao, QStringLiteral("77"));
        QCOMPARE(ProcuraChequePagamento(c).has_value(), oferecido);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM vw_cheques WHERE codrec = ? AND ") + FiltroChequesPagamento(), {c}),
                 oferecido ? 1 : 0);
        if (!oferecido) {
            QVERIFY_THROWS_EXCEPTION(Recusa, EstagiaCheque(p, c));
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE codrec = ?"), {c}), 0);
            return;
        }
        EstagiaCheque(p, c);
        ProcessaPagamento(p, false, false);
        QCOMPARE(estado(c), QStringLiteral("PF"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ? AND dtpagamento IS NOT NULL"), {t}),
                 1);
    }

    // A balance still owed settles nothing; a cheque in custody, deposited
    // or handed back is not offered; one cheque is staged once.
    void recusas()
    {
        const qint64 t = titulo(100);
        const PagamentoFornecedor p = LePagamento({t});
        const qint64 c = cheque(40);
        EstagiaCheque(p, c);
        try {
            EstagiaCheque(p, c);
            QFAIL("cheque lançado duas vezes");
        } catch (const Recusa &r) {
            QCOMPARE(r.mensagem(), QStringLiteral("Este cheque já foi lançado anteriromente."));
        }
        QVERIFY_THROWS_EXCEPTION(Recusa, ProcessaPagamento(p, true, false));
        QCOMPARE(estado(c), QStringLiteral("CP"));
        for (const QString &e : {QStringLiteral("CC"), QStringLiteral("CDC"), QStringLiteral("CDP")}) {
            const qint64 x = cheque(10, e);
            QVERIFY2(!ProcuraChequePagamento(x), qPrintable(e));
            QVERIFY_THROWS_EXCEPTION(Recusa, EstagiaCheque(p, x));
        }
        DescartaEstagio(p);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE coddebito = ?"), {t}), 0);
        // Titles of two suppliers are no one payment.
        TituloPagar outro;
        outro.codfornec = 8;
        outro.codconta = 40;
        outro.dtvencimento = QDate(2030, 1, 1);
        outro.valor = 5;
        QVERIFY_THROWS_EXCEPTION(Recusa, LePagamento({t, SalvaTituloPagar({}, outro)}));
    }
};

QTEST_GUILESS_MAIN(TstPagamentoCheques)
#include "tst_pagamentocheques.moc"
