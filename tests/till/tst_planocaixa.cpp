#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "till/conciliacao.h"
#include "platform/possedialogo.h"
#include "till/planocaixa.h"
#include "till/tfrmparcelamentocaixa.h"
#include "shell/maskeddateedit.h"
#include "tests/common/outraestacao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <memory>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_planocaixa");
constexpr int kDinheiro = 1, kCartao = 2, kCheque = 3, kPontos = 4, kBordero = 5, kDuplicata = 6;
constexpr int kCartaoTaxa150 = 8;   // a fee stored before its box took 0 to 100
constexpr int kConsumidor = 99;

// Counts rows of a statement.
int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// An origin that records the conversion it was asked for.
class OrigemTeste : public OrigemParcelamento
{
public:
    PedidoEmMaos pedido;
    QList<qint64> convertidos;
    int atualizacoes = 0;
    bool converte = true;   // false: the till's pending row (a sale billed already)
    PedidoEmMaos PedidoAtual() const override { return pedido; }
    bool ConverteAoConcluir() const override { return converte; }
    void ConverteOrcamentoEmVenda(qint64 numped) override
    {
        Db::exec(QStringLiteral("UPDATE pedido SET status = 'V', Estatistica = 'S' WHERE numped = ?"), {numped});
        convertidos << numped;
    }
    void AtualizaPedidos() override { ++atualizacoes; }
};

} // namespace

class TstPlanoCaixa : public QObject
{
    Q_OBJECT

    // A quote of `valor` (one line) for `codcli` with a pending total (as an
    // earlier conversion, given up, left it).
    PedidoEmMaos orcamento(int codcli, double valor, double comissao = 0)
    {
        PedidoEmMaos p;
        p.numped = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, codcli, codfunc, vlliquido, vlcomissao,"
                                           " tipopedido) VALUES ('2027-01-20', 'O', ?, 7, ?, ?, 'P')"),
                            {codcli, valor, comissao})
                       .lastInsertId()
                       .toLongLong();
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, qt, punit, vlliq) VALUES (?, ?, 1, ?, ?)"),
                 {p.numped, codcli, valor, valor});
        p.codcli = codcli;
        p.codcliPendente = codcli;
        p.vlliquido = valor;
        p.codfunc = 7;
        p.codrec = Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento,"
                                           " acertado) VALUES (?, ?, '0', ?, CURRENT_DATE, 'N')"),
                            {p.numped, codcli, valor})
                       .lastInsertId()
                       .toLongLong();
        return p;
    }

    LinhaPlano linha(int codmoeda, double valor, const QDate &venc = QDate(2027, 1, 31))
    {
        LinhaPlano l;
        l.parcela = 1;
        l.codmoeda = codmoeda;
        l.valor = valor;
        l.vencimento = venc;
        return l;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2027, 1, 31), QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodEmpresa = QStringLiteral("1");
        // The schema seeds the one Borderô kind; the tests use it under code 5.
        Db::exec(QStringLiteral("UPDATE cadmoeda SET codmoeda = ? WHERE tipo = 'BD'"), {kBordero});
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa) VALUES"
                                " (2, 'CARTAO', 'CC', 3), (3, 'CHEQUE', 'CH', 0), (4, 'PONTOS', 'PO', 0),"
                                " (6, 'DUPLICATA', 'DS', 0), (7, 'VERBA', 'VB', 0)"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodCliConsumidor = ?, PontosPorReais = 10,"
                                " limiteMaxParaTroca = 100, validadepontos = 30"),
                 {kConsumidor});
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, LimCred) VALUES (1, 'ANA', 100000),"
                                " (2, 'BETO', 50), (3, 'CARLA', 100000), (99, 'CONSUMIDOR', 0)"));
    }

    // The plan is made for the order as listed (100,00) while another
    // workstation changes it: its pending total written over (the till's
    // pending row) or a line of 50,00 stored on it (both roads). "Sair" names
    // the change and writes nothing: no instalment, no conversion, the
    // pending total as the other left it and the plan's row as typed.
    void pedidoMudouEmOutraEstacao_data()
    {
        QTest::addColumn<bool>("converte");
        QTest::addColumn<QString>("outra");   // bound: the order, its customer, its pending total
        QTest::addColumn<QString>("recusa");  // %1 the order, %2 the pending total
        const QString pendente = QStringLiteral("UPDATE contasreceber SET vlliq = 150 WHERE numped = ? AND codcli = ?"
                                                " AND codrec = ?");
        const QString linha = QStringLiteral("INSERT INTO pedidoitens (numped, codcli, qt, punit, vlliq)"
                                             " SELECT ?, ?, 1, 50, 50 FROM DUAL WHERE ? > 0");
        const QString lancamento = QStringLiteral("O lançamento %2 foi alterado em outra estação depois de lido aqui: o valor"
                                                  " passou de 100,00 para 150,00. Nada foi gravado: o lançamento continua"
                                                  " em aberto.");
        const QString pedido = QStringLiteral("O pedido %1 foi alterado em outra estação depois de lido aqui: o valor"
                                              " passou de 100,00 para 150,00. Nada foi gravado: o pedido continua em"
                                              " aberto.");
        QTest::newRow("pendente do caixa: o lançamento") << false << pendente << lancamento;
        QTest::newRow("pendente do caixa: um item") << false << linha << pedido;
        QTest::newRow("conversão: um item") << true << linha << pedido;
    }
    void pedidoMudouEmOutraEstacao()
    {
        QFETCH(bool, converte);
        QFETCH(QString, outra);
        QFETCH(QString, recusa);
        PedidoEmMaos p = orcamento(1, 100);
        if (!converte)   // a sale billed already, its pending total waiting for its plan
            Db::exec(QStringLiteral("UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = '2027-01-20'"
                                    " WHERE numped = ?"),
                     {p.numped});
        else   // a quote's conversion writes no pending total of its own
            p.codrec = 0;
        PlanoCaixa plano(p);
        plano.Adiciona(linha(kDinheiro, 100));
        OrigemTeste origem;
        origem.pedido = p;
        origem.converte = converte;
        const QString antes = Db::scalar(QStringLiteral("SELECT CONCAT_WS('|', status, dtfatura) FROM pedido"
                                                        " WHERE numped = ?"),
                                         {p.numped})
                                  .toString();
        QString problema;
        const QString dita = TestDb::RecusaComOutraEstacao<RecusaCaixa>(
            kSchema, outra, {p.numped, p.codcli, converte ? qint64(1) : p.codrec}, [&] { plano.Conclui(&origem); },
            problema);
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(dita, recusa.arg(p.numped).arg(converte ? 0 : p.codrec));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND acertado = 'S'"), {p.numped}),
                 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {p.numped}), 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT CONCAT_WS('|', status, dtfatura) FROM pedido WHERE numped = ?"),
                            {p.numped})
                     .toString(),
                 antes);
        // The quote's pending total an earlier conversion left is not taken
        // away by a conclusion refused.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela = '0'"), {p.numped}),
                 1);
        QVERIFY(origem.convertidos.isEmpty());
        plano.Descarta();
    }

    // Two stations, one order of 130,00 billed: A's plan shows one cash row
    // of 130,00 while B, writing the order's plan rows behind A's hold (a
    // writer that does not ask for it), adds a card row of 130,00, raises
    // A's row to 260,00 or removes it, uncommitted until A's conclusion
    // waits for it. Every conclusion that turns plan rows into money (the
    // till's plan, a conciliation, an exchange of kinds) refuses, naming the
    // row: B's rows never become A's money, no credit is written, no
    // instalment, the pending total stands.
    void planoAlteradoEmOutraEstacao_data()
    {
        QTest::addColumn<int>("conclusao");   // 0 plan, 1 conciliation, 2 exchange
        QTest::addColumn<QString>("outra");   // bound: the order, then A's row
        QTest::addColumn<QString>("mudanca"); // %1 B's new row's key
        const QString inclui = QStringLiteral("INSERT INTO cadformapag (parcela, dtvencimento, forma, numped, valor, tipo,"
                                              " codmoeda, txadministrativa, documento, autorizacao, NumCheque, NumBanco)"
                                              " SELECT 2, '2027-02-28', 'CARTAO', ?, 130, 1, 2, 3, '1', '1', '0', 0"
                                              " FROM DUAL WHERE ? > 0");
        const QString altera = QStringLiteral("UPDATE cadformapag SET valor = 260 WHERE numped = ? AND codforma = ?");
        const QString exclui = QStringLiteral("DELETE FROM cadformapag WHERE numped = ? AND codforma = ?");
        const QString dinheiro = QStringLiteral("parcela 1 (DINHEIRO, 31/01/2027, 130,00)");
        const QList<std::pair<const char *, int>> conclusoes{{"parcelamento", 0}, {"conciliação", 1}, {"troca", 2}};
        for (const auto &[nome, c] : conclusoes) {
            QTest::addRow("%s: linha incluída", nome)
                << c << inclui << QStringLiteral("a parcela 2 (CARTAO, 28/02/2027, 130,00) foi incluída");
            QTest::addRow("%s: linha alterada", nome)
                << c << altera
                << QStringLiteral("a ") + dinheiro + QStringLiteral(" passou a parcela 1 (DINHEIRO, 31/01/2027, 260,00)");
            QTest::addRow("%s: linha excluída", nome)
                << c << exclui << QStringLiteral("a ") + dinheiro + QStringLiteral(" foi excluída");
        }
    }
    void planoAlteradoEmOutraEstacao()
    {
        QFETCH(int, conclusao);
        QFETCH(QString, outra);
        QFETCH(QString, mudanca);
        PedidoEmMaos p = orcamento(1, 130);
        Db::exec(QStringLiteral("UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = '2027-01-20'"
                                " WHERE numped = ?"),
                 {p.numped});
        const LinhaPendente pendente{p.numped, 1, QStringLiteral("ANA"), 7};
        std::unique_ptr<PlanoParcelas> plano;
        if (conclusao == 0)
            plano = std::make_unique<PlanoCaixa>(p);
        else
            plano = std::make_unique<PlanoTitulos>(p.numped, 1, 130);
        QVERIFY(plano->seguro());
        plano->Adiciona(linha(kDinheiro, 130));
        QCOMPARE(plano->mostradas().size(), 1);
        const qint64 codforma = plano->mostradas().first().codforma;
        OrigemTeste origem;
        origem.pedido = p;
        origem.converte = false;
        const ConjuntoPendentes conjunto = PendentesSelecionados({p.codrec});
        const TitulosTroca titulos = LeTitulosTroca({p.codrec});
        QString problema;
        const QString dita = TestDb::RecusaComOutraEstacao<RecusaCaixa>(
            kSchema, outra, {p.numped, codforma},
            [&] {
                switch (conclusao) {
                case 0:
                    static_cast<PlanoCaixa *>(plano.get())->Conclui(&origem);
                    break;
                case 1:
                    ConcluiConciliacao(pendente, conjunto, *plano, true);
                    break;
                default:
                    ConcluiTroca(pendente, QString(), titulos, *plano);
                }
            },
            problema);
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(dita, QStringLiteral("O parcelamento do pedido %1 foi alterado em outra estação depois de lido aqui: %2."
                                      " Nada foi gravado.")
                           .arg(p.numped)
                           .arg(mudanca));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela <> '0'"), {p.numped}),
                 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE NumPedOrig = ?"), {p.numped}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ? AND parcela = '0'"), {p.codrec}),
                 1);
        QVERIFY(origem.convertidos.isEmpty());
        Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE numped = ?"), {p.numped});
    }

    // Who holds an order's plan, as another workstation reads it: a hold of
    // this server made before its last start is dead at once, also when a
    // connection of the same account now carries the holder's number (the
    // server numbers its connections anew when it starts); of this start, a
    // holder whose connection is open holds.
    void posseDeOutroInicio_data()
    {
        QTest::addColumn<int>("inicioAntes");   // seconds the hold's start is before the server's
        QTest::addColumn<bool>("viva");
        QTest::newRow("este início") << 0 << true;
        QTest::newRow("início anterior, número reusado") << 175 << false;
        QTest::newRow("gravada antes do início, sem início") << -1 << false;
    }
    void posseDeOutroInicio()
    {
        QFETCH(int, inicioAntes);
        QFETCH(bool, viva);
        const PedidoEmMaos p = orcamento(1, 40);
        QSqlDatabase b = TestDb::openExtra(QStringLiteral("estacao_reusada"), kSchema);
        const auto fecha = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("estacao_reusada")); });
        // The hold names station B's open connection, of this account.
        const qint64 numero = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()"), {}, b).toLongLong();
        const qint64 inicio = TestDb::inicioDoServidor();
        Db::exec(QStringLiteral("INSERT INTO possedialogo (objeto, chave, servidor, inicio, conexao, conta, vivo_em)"
                                " VALUES ('plano', ?, CONCAT(@@hostname, ':', @@port), ?, ?, CURRENT_USER(),"
                                " UTC_TIMESTAMP())"),
                 {p.numped, inicioAntes < 0 ? 0 : inicio - inicioAntes, numero});
        QCOMPARE(PosseDialogo::SeguradaPorOutra(PosseDialogo::Objeto::PlanoDoPedido, p.numped), viva);
        // Connection B is the holder only of a hold of this start.
        QCOMPARE(PosseDialogo::DestaConexao(PosseDialogo::Objeto::PlanoDoPedido, p.numped, b), viva);
        QCOMPARE(PosseDialogo::SeguradaPorOutra(PosseDialogo::Objeto::PlanoDoPedido, p.numped, b), false);
        {
            PlanoCaixa aqui(p);
            QCOMPARE(aqui.seguro(), !viva);
            if (viva) {
                try {
                    aqui.Adiciona(linha(kDinheiro, 40));
                    QFAIL("a row was typed into a plan held elsewhere");
                } catch (const RecusaCaixa &e) {
                    QCOMPARE(e.mensagem(), MensagemPlanoEmOutraEstacao(p.numped));
                }
            }
        }
        Db::exec(QStringLiteral("DELETE FROM possedialogo WHERE chave = ?"), {p.numped});
        Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE numped = ?"), {p.numped});
    }

    // Station A's connection dropped (killed here as the server or the
    // network ends it) while its plan was open; station B then opened the
    // order's plan and holds it. A's next act on the plan (a row added,
    // changed or removed, the plan given up or concluded, on every road) is
    // refused, told that its hold was lost; nothing is written and B still
    // holds the plan.
    void possePerdidaAoAgir_data()
    {
        QTest::addColumn<int>("ato");
        QTest::newRow("inclui linha") << 0;
        QTest::newRow("altera linha") << 1;
        QTest::newRow("exclui linha") << 2;
        QTest::newRow("desiste do plano") << 3;
        QTest::newRow("conclui parcelamento") << 4;
        QTest::newRow("conclui conciliação") << 5;
        QTest::newRow("conclui troca de numerários") << 6;
        QTest::newRow("inclui linha na conciliação") << 7;
        QTest::newRow("exclui linha na conciliação") << 8;
    }
    void possePerdidaAoAgir()
    {
        QFETCH(int, ato);
        const bool titulos = ato >= 5;
        PedidoEmMaos p = orcamento(1, 130);
        Db::exec(QStringLiteral("UPDATE pedido SET status = 'V', Estatistica = 'S', dtfatura = '2027-01-20'"
                                " WHERE numped = ?"),
                 {p.numped});
        const QString nomeA = QStringLiteral("estacao_caiu");
        QSqlDatabase a = TestDb::openExtra(nomeA, kSchema);
        const auto fecha = qScopeGuard([nomeA] { QSqlDatabase::removeDatabase(nomeA); });
        std::unique_ptr<PlanoParcelas> planoA;
        if (titulos)
            planoA = std::make_unique<PlanoTitulos>(p.numped, 1, 130, a);
        else
            planoA = std::make_unique<PlanoCaixa>(p, a);
        QVERIFY(planoA->seguro());
        planoA->Adiciona(linha(kDinheiro, 130));
        const qint64 codformaA = planoA->mostradas().first().codforma;
        const qint64 conexaoA = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()"), {}, a).toLongLong();
        Db::exec(QStringLiteral("KILL CONNECTION %1").arg(conexaoA));
        QTRY_VERIFY_WITH_TIMEOUT(conta(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"),
                                       {conexaoA})
                                     == 0,
                                 20000);
        // Station B (this connection) takes the plan at once and types a row.
        std::unique_ptr<PlanoParcelas> planoB;
        if (titulos)
            planoB = std::make_unique<PlanoTitulos>(p.numped, 1, 130);
        else
            planoB = std::make_unique<PlanoCaixa>(p);
        QVERIFY(planoB->seguro());
        LinhaPlano cartao = linha(kCartao, 10);
        cartao.parcela = 2;
        planoB->Adiciona(cartao);
        const auto linhas = [&] {
            return Db::scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(codforma, ':', parcela, ':', valor, ':',"
                                             " dtvencimento) ORDER BY codforma) FROM cadformapag WHERE numped = ?"),
                              {p.numped})
                .toString();
        };
        const QString antes = linhas();
        OrigemTeste origem;
        origem.pedido = p;
        origem.converte = false;
        const LinhaPendente pendente{p.numped, 1, QStringLiteral("ANA"), 7};
        const ConjuntoPendentes conjunto = PendentesSelecionados({p.codrec});
        const TitulosTroca lidos = LeTitulosTroca({p.codrec});
        LinhaPlano mais = linha(kDinheiro, 5);
        mais.parcela = 3;
        try {
            switch (ato) {
            case 0:
            case 7:
                planoA->Adiciona(mais);
                break;
            case 1:
                static_cast<PlanoCaixa *>(planoA.get())->AlteraLinha(int(codformaA), QDate(2027, 2, 28), QString(), 0,
                                                                     QString(), QString());
                break;
            case 2:
            case 8:
                planoA->ExcluiLinha(int(codformaA));
                break;
            case 3:
                planoA->Descarta();
                break;
            case 4:
                static_cast<PlanoCaixa *>(planoA.get())->Conclui(&origem);
                break;
            case 5:
                ConcluiConciliacao(pendente, conjunto, *planoA, true, a);
                break;
            default:
                ConcluiTroca(pendente, QString(), lidos, *planoA, a);
            }
            QFAIL("a workstation whose hold ended acted on the plan");
        } catch (const RecusaCaixa &e) {
            QCOMPARE(e.mensagem(), MensagemPossePerdida(p.numped));
        }
        QCOMPARE(linhas(), antes);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela <> '0'"), {p.numped}),
                 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {p.codrec}), 1);
        QVERIFY(origem.convertidos.isEmpty());
        // B holds the plan still, as station A (its connection opened again) sees it.
        QVERIFY(PosseDialogo::SeguradaPorOutra(PosseDialogo::Objeto::PlanoDoPedido, p.numped, a));
        QVERIFY(PosseDialogo::DestaConexao(PosseDialogo::Objeto::PlanoDoPedido, p.numped));
        planoA.reset();
        QVERIFY(PosseDialogo::DestaConexao(PosseDialogo::Objeto::PlanoDoPedido, p.numped));
        planoB.reset();
        Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE numped = ?"), {p.numped});
    }

    // A plan open at one station is the station's: a second station's plan
    // of the same order holds nothing, and typing, removing or giving up a
    // row there is refused, naming the order; its dialog does not open. A
    // plan of another order is free, and once the first closes the order's
    // plan is free to the second. The first's conclusion then turns its own
    // rows into money: never more than the order.
    void segundaEstacaoRecusada_data()
    {
        QTest::addColumn<bool>("titulos");   // the plan of several titles (conciliation, exchange)
        QTest::newRow("parcelamento") << false;
        QTest::newRow("conciliação") << true;
    }
    void segundaEstacaoRecusada()
    {
        QFETCH(bool, titulos);
        RecordingDialogs dialogs;
        PedidoEmMaos p = orcamento(1, 130);
        const PedidoEmMaos outro = orcamento(1, 50);
        QSqlDatabase b = TestDb::openExtra(QStringLiteral("estacaob"), kSchema);
        const auto fecha = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("estacaob")); });
        const auto abre = [&](const PedidoEmMaos &pedido, QSqlDatabase db) -> std::unique_ptr<PlanoParcelas> {
            if (titulos)
                return std::make_unique<PlanoTitulos>(pedido.numped, 1, pedido.vlliquido, db);
            return std::make_unique<PlanoCaixa>(pedido, db);
        };
        const QString recusa = QStringLiteral("O pedido %1 está sendo parcelado em outra estação. Conclua ou feche o"
                                              " parcelamento nela antes de parcelá-lo aqui.")
                                   .arg(p.numped);
        {
            auto a = abre(p, Db::main());
            QVERIFY(a->seguro());
            a->Adiciona(linha(kDinheiro, 130));
            {
                auto daB = abre(p, b);
                QVERIFY(!daB->seguro());
                LinhaPlano cartao = linha(kCartao, 130);
                cartao.parcela = 2;
                try {
                    daB->Adiciona(cartao);
                    QFAIL("a second station typed a row into a plan open elsewhere");
                } catch (const RecusaCaixa &e) {
                    QCOMPARE(e.mensagem(), recusa);
                }
                QVERIFY_THROWS_EXCEPTION(RecusaCaixa, daB->ExcluiLinha(int(a->mostradas().first().codforma)));
                QVERIFY_THROWS_EXCEPTION(RecusaCaixa, daB->Descarta());
                QVERIFY(abre(outro, b)->seguro());
            }
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {p.numped}), 1);
            if (!titulos) {
                // The second station's dialog is refused before it shows
                // (held here by station B now).
                auto daB = abre(p, b);
                a.reset();
                auto segura = abre(p, b);
                QVERIFY(segura->seguro());
                OrigemTeste origem;
                origem.pedido = p;
                TfrmParcelamentoCaixa f(&origem);
                dialogs.clear();
                QCOMPARE(f.exec(), int(QDialog::Rejected));
                QCOMPARE(dialogs.last(), recusa);
                QVERIFY(!f.planoLivre());
                segura.reset();
                daB.reset();
                a = abre(p, Db::main());
                QVERIFY(a->seguro());
            }
            // Concluded by the station that holds it: its own row only.
            if (titulos)
                ConcluiConciliacao({p.numped, 1, QStringLiteral("ANA"), 7}, PendentesSelecionados({p.codrec}),
                                   *a, true);
            else
                QVERIFY(static_cast<PlanoCaixa *>(a.get())->Conclui(nullptr));
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(vlliq) FROM contasreceber WHERE numped = ? AND parcela <> '0'"),
                            {p.numped})
                     .toDouble(),
                 130.0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE NumPedOrig = ?"), {p.numped}), 0);
        // Closed: the order's plan is free to the other station again.
        QVERIFY(abre(p, b)->seguro());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM possedialogo WHERE chave = ?"), {p.numped}), 0);
    }

    // The dialog shows one cash row of 130,00; a card row of 130,00 written
    // meanwhile by a writer that did not ask for the plan is not asked
    // about: "Sair" names it, shows it and writes nothing; the next "Sair"
    // asks about the surplus of the rows now shown.
    void dialogoMostraLinhaDeOutraEstacao()
    {
        RecordingDialogs dialogs;
        OrigemTeste origem;
        origem.pedido = orcamento(1, 130);
        origem.converte = false;
        const qint64 numped = origem.pedido.numped;
        TfrmParcelamentoCaixa f(&origem);
        f.show();
        f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findData(kDinheiro));
        f.DBLookupComboBox1CloseUp();
        f.edtValor->setText(QStringLiteral("130,00"));
        f.Button1->click();
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QSqlDatabase b = TestDb::openExtra(QStringLiteral("estacaob2"), kSchema);
        const auto fecha = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("estacaob2")); });
        Db::exec(QStringLiteral("INSERT INTO cadformapag (parcela, dtvencimento, forma, numped, valor, tipo, codmoeda,"
                                " txadministrativa) VALUES (2, '2027-02-28', 'CARTAO', ?, 130, 1, 2, 3)"),
                 {numped}, b);
        dialogs.clear();
        dialogs.answers = {true};
        f.SpeedButton1->click();
        QVERIFY(f.isVisible());
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.last(), QStringLiteral("O parcelamento do pedido %1 foi alterado em outra estação depois de lido"
                                                " aqui: a parcela 2 (CARTAO, 28/02/2027, 130,00) foi incluída. Nada foi"
                                                " gravado.")
                                     .arg(numped));
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("-130,00"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela <> '0'"), {numped}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE NumPedOrig = ?"), {numped}), 0);
        dialogs.clear();
        dialogs.answers = {false};
        f.SpeedButton1->click();
        QCOMPARE(dialogs.last(), QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido."
                                                " Deseja continuar e gerar crédito?"));
        QVERIFY(f.isVisible());
        f.plano()->Descarta();
    }

    // The till's plan dialog open while its workstation's connection drops
    // and another workstation opens the order's plan: a row added says the
    // hold was lost and writes nothing; "Sair" (the rest missing, "Sim" to
    // give the plan up, or the plan complete) says it again and the dialog
    // closes, writing nothing: the plan is the other workstation's now.
    void dialogoFechaComPossePerdida_data()
    {
        QTest::addColumn<double>("valor");
        QTest::newRow("sem o resto") << 100.0;
        QTest::newRow("completo") << 130.0;
    }
    void dialogoFechaComPossePerdida()
    {
        QFETCH(double, valor);
        RecordingDialogs dialogs;
        OrigemTeste origem;
        origem.pedido = orcamento(1, 130);
        origem.converte = false;
        const qint64 numped = origem.pedido.numped;
        QSqlDatabase b = TestDb::openExtra(QStringLiteral("estacao_seguinte"), kSchema);
        const auto fecha = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("estacao_seguinte")); });
        {
            TfrmParcelamentoCaixa f(&origem);
            f.show();
            f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findData(kDinheiro));
            f.DBLookupComboBox1CloseUp();
            f.edtValor->setText(FormatarValor(valor));
            f.Button1->click();
            QCOMPARE(f.DBGrid1->quantidade(), 1);
            const qint64 aqui = conta(QStringLiteral("SELECT CONNECTION_ID()"));
            Db::exec(QStringLiteral("KILL CONNECTION %1").arg(aqui), {}, b);
            QTRY_VERIFY_WITH_TIMEOUT(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                                               " WHERE ID = ?"),
                                                {aqui}, b)
                                             .toInt()
                                         == 0,
                                     20000);
            PlanoCaixa outra(origem.pedido, b);
            QVERIFY(outra.seguro());
            const QString linhas = Db::scalar(QStringLiteral("SELECT GROUP_CONCAT(codforma) FROM cadformapag WHERE numped = ?"),
                                              {numped}, b)
                                       .toString();
            if (valor < 130) {
                dialogs.clear();
                f.edtValor->setText(QStringLiteral("10,00"));
                f.Button1->click();
                QCOMPARE(dialogs.last(), MensagemPossePerdida(numped));
            }
            dialogs.clear();
            dialogs.answers = {true};
            f.SpeedButton1->click();
            QCOMPARE(dialogs.last(), MensagemPossePerdida(numped));
            QVERIFY(!f.isVisible());
            QCOMPARE(Db::scalar(QStringLiteral("SELECT GROUP_CONCAT(codforma) FROM cadformapag WHERE numped = ?"), {numped},
                                b)
                         .toString(),
                     linhas);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela <> '0'"),
                           {numped}),
                     0);
            QVERIFY(origem.convertidos.isEmpty());
            QVERIFY(PosseDialogo::SeguradaPorOutra(PosseDialogo::Objeto::PlanoDoPedido, numped));
        }
        Db::exec(QStringLiteral("DELETE FROM cadformapag WHERE numped = ?"), {numped});
    }

    // Plan arithmetic: splits to the centavo, due dates, commission share.
    void aritmetica_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<QList<double>>("esperado");
        QTest::newRow("100,00 em 3") << 100.0 << 3 << QList<double>{33.33, 33.33, 33.34};
        QTest::newRow("0,10 em 3") << 0.10 << 3 << QList<double>{0.03, 0.03, 0.04};
        QTest::newRow("99,99 em 1") << 99.99 << 1 << QList<double>{99.99};
        QTest::newRow("1.000,01 em 2") << 1000.01 << 2 << QList<double>{500.0, 500.01};
    }
    void aritmetica()
    {
        QFETCH(double, total);
        QFETCH(int, parcelas);
        QFETCH(QList<double>, esperado);
        const QList<double> valores = DivideEmParcelas(total, parcelas);
        QCOMPARE(valores.size(), esperado.size());
        qint64 soma = 0;
        for (int i = 0; i < valores.size(); ++i) {
            QCOMPARE(Centavos(valores.at(i)), Centavos(esperado.at(i)));
            soma += Centavos(valores.at(i));
        }
        QCOMPARE(soma, Centavos(total));
    }

    void vencimentos_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("proximo");
        QTest::newRow("31/01 + 1 mês") << QDate(2027, 1, 31) << QDate(2027, 2, 28);
        QTest::newRow("31/01 bissexto") << QDate(2028, 1, 31) << QDate(2028, 2, 29);
        QTest::newRow("30/11") << QDate(2026, 11, 30) << QDate(2026, 12, 30);
        QTest::newRow("31/12 vira o ano") << QDate(2026, 12, 31) << QDate(2027, 1, 31);
    }
    void vencimentos()
    {
        QFETCH(QDate, de);
        QFETCH(QDate, proximo);
        QCOMPARE(ProximoVencimento(de), proximo);
    }

    void comissao_data()
    {
        QTest::addColumn<double>("vlcomissao");
        QTest::addColumn<double>("vlliquido");
        QTest::addColumn<double>("percentual");
        QTest::newRow("5%") << 5.0 << 100.0 << 5.0;
        QTest::newRow("duas casas") << 1.0 << 3.0 << 33.33;
        QTest::newRow("pedido sem valor") << 1.0 << 0.0 << 0.0;
    }
    void comissao()
    {
        QFETCH(double, vlcomissao);
        QFETCH(double, vlliquido);
        QFETCH(double, percentual);
        QCOMPARE(PercentualComissao(vlcomissao, vlliquido), percentual);
    }

    // Balance and surplus: the rows' sum against V, and the conclusion
    // turning a surplus into the customer's credit.
    void saldoESobra()
    {
        const PedidoEmMaos p = orcamento(1, 100);
        PlanoCaixa plano(p);
        QCOMPARE(plano.totais().saldo, 100.0);
        plano.Adiciona(linha(kDinheiro, 60));
        plano.Adiciona(linha(kCartao, 50));
        const PlanoCaixa::Totais t = plano.totais();
        QCOMPARE(t.quantidade, 2);
        QCOMPARE(t.valor, 110.0);
        QCOMPARE(t.saldo, -10.0);
        OrigemTeste origem;
        origem.pedido = p;
        QVERIFY(plano.Conclui(&origem));
        QCOMPARE(origem.convertidos, QList<qint64>{p.numped});
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM credcli WHERE NumPedOrig = ? AND codcli = 1"), {p.numped})
                     .toDouble(),
                 10.0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {p.numped}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela = '0'"), {p.numped}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND acertado = 'S'"), {p.numped}),
                 2);
        // A second conclusion of the same plan finds its pending total gone.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, plano.Conclui(&origem));
    }

    // 100,00 in three monthly rows of a card from 31/01, then the instalments.
    void parcelasECommissao()
    {
        const PedidoEmMaos p = orcamento(1, 100, 5);
        PlanoCaixa plano(p);
        plano.AdicionaParcelas(linha(kCartao, 0), 3);
        const auto linhas = Db::rows(QStringLiteral("SELECT valor, dtvencimento FROM cadformapag WHERE numped = ?"
                                                    " ORDER BY dtvencimento"),
                                     {p.numped});
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas.at(0).value(1).toDate(), QDate(2027, 1, 31));
        QCOMPARE(linhas.at(1).value(1).toDate(), QDate(2027, 2, 28));
        QCOMPARE(linhas.at(2).value(1).toDate(), QDate(2027, 3, 31));
        QCOMPARE(linhas.at(2).value(0).toDouble(), 33.34);
        QCOMPARE(plano.totais().saldo, 0.0);
        OrigemTeste origem;
        plano.Conclui(&origem);
        const auto parcelas = Db::rows(QStringLiteral("SELECT parcela, vlliq, PERCCOMISS, VLCOMISSAO, moeda, moedaorig,"
                                                      " txadministrativa, CodVendedor, codcaixa FROM contasreceber"
                                                      " WHERE numped = ? AND acertado = 'S' ORDER BY dtvencimento"),
                                       {p.numped});
        QCOMPARE(parcelas.size(), 3);
        QCOMPARE(parcelas.at(0).value(0).toString(), QStringLiteral("1"));
        QCOMPARE(parcelas.at(2).value(0).toString(), QStringLiteral("3"));
        QCOMPARE(parcelas.at(2).value(2).toDouble(), 5.0);
        QCOMPARE(Centavos(parcelas.at(2).value(3).toDouble() * 100), Centavos(33.34 * 5));
        QCOMPARE(parcelas.at(0).value(4).toInt(), kCartao);
        QCOMPARE(parcelas.at(0).value(5).toString(), QString::number(kCartao));
        QCOMPARE(parcelas.at(0).value(6).toDouble(), 3.0);
        QCOMPARE(parcelas.at(0).value(7).toInt(), 7);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT tipopedido FROM pedido WHERE numped = ?"), {p.numped}).toString(),
                 QStringLiteral("E"));
    }

    // Cheque lines are born with their first state: post-dated when due
    // after the server's date, cash otherwise; other kinds get none.
    void estadoInicialDosCheques()
    {
        const PedidoEmMaos p = orcamento(1, 100);
        PlanoCaixa plano(p);
        for (const QDate &venc : {QDate(2000, 1, 3), QDate(2099, 1, 3)}) {
            LinhaPlano ch = linha(kCheque, 30, venc);
            ch.numBanco = 1;
            ch.numCheque = QStringLiteral("000123");
            plano.Adiciona(ch);
        }
        plano.Adiciona(linha(kCartao, 40, QDate(2099, 1, 3)));
        OrigemTeste origem;
        origem.pedido = p;
        plano.Conclui(&origem);
        const auto linhas = Db::rows(QStringLiteral("SELECT moeda, dtvencimento, StatusCH FROM contasreceber"
                                                    " WHERE numped = ? AND acertado = 'S' ORDER BY moeda, dtvencimento"),
                                     {p.numped});
        QCOMPARE(linhas.size(), 3);
        QVERIFY(linhas.at(0).value(2).isNull());   // the card
        QCOMPARE(linhas.at(1).value(2).toString(), QStringLiteral("CA"));
        QCOMPARE(linhas.at(2).value(2).toString(), QStringLiteral("CP"));
        // Open cheques due long ago would count as arrears in the tests below.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE numped = ?"), {p.numped});
    }

    // Arrears and credit limit: kinds are compared with kinds, cash and
    // card rows are never checked, a release lets the order pass.
    void atrasoELimite()
    {
        const PedidoEmMaos p = orcamento(3, 100);
        PlanoCaixa plano(p);
        QVERIFY(!plano.VerificaCreditoCliente());
        // Overdue by four days: not yet arrears.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, moeda, acertado, dtvencimento)"
                                " VALUES (3, '1', 10, ?, 'S', CURRENT_DATE - INTERVAL 4 DAY)"),
                 {kDuplicata});
        QVERIFY(!plano.VerificaCreditoCliente());
        // An overdue cash line is no arrears either.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, moeda, acertado, dtvencimento)"
                                " VALUES (3, '1', 10, ?, 'S', CURRENT_DATE - INTERVAL 30 DAY)"),
                 {kDinheiro});
        QVERIFY(!plano.VerificaCreditoCliente());
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, moeda, acertado, dtvencimento)"
                                " VALUES (3, '1', 10, ?, 'S', CURRENT_DATE - INTERVAL 5 DAY)"),
                 {kDuplicata});
        QCOMPARE(plano.VerificaCreditoCliente().value_or(QString()),
                 QStringLiteral("Existem títulos em atraso deste cliente."));
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, plano.Adiciona(linha(kDuplicata, 10)));
        // Cash and card rows are not checked.
        plano.Adiciona(linha(kDinheiro, 10));
        plano.Adiciona(linha(kCartao, 10));
        Db::exec(QStringLiteral("INSERT INTO liberacoes (CodCli, Pedido) VALUES (3, ?)"), {p.numped});
        QVERIFY(!plano.VerificaCreditoCliente());

        // Limit 50 against V 100.
        const PedidoEmMaos b = orcamento(2, 100);
        PlanoCaixa semLimite(b);
        QCOMPARE(semLimite.VerificaCreditoCliente().value_or(QString()),
                 QStringLiteral("Cliente sem limite de crédito suficiente para esta operação"));
        Db::exec(QStringLiteral("UPDATE cadcliente SET LimCred = 100 WHERE codcli = 2"));
        QVERIFY(!semLimite.VerificaCreditoCliente());
        // Open titles in a kind other than cash count against the limit.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, moeda, acertado, dtvencimento)"
                                " VALUES (2, '1', 0.01, ?, 'S', CURRENT_DATE + INTERVAL 10 DAY)"),
                 {kDuplicata});
        QVERIFY(semLimite.VerificaCreditoCliente().has_value());
    }

    // Points: a balance of 1000 at 10 points a real buys 100,00 in all,
    // within the exchange limit; the conclusion records what was used,
    // and a second company's parameter row does not count the orders twice.
    void pontos()
    {
        Db::exec(QStringLiteral("INSERT INTO cadparametos (codempresa, PontosPorReais, limiteMaxParaTroca, validadepontos)"
                                " VALUES (2, 10, 100, 30)"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, LimCred) VALUES (4, 'DORA', 100000)"));
        Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, Estatistica, codcli, vlliquido)"
                                " VALUES (CURRENT_DATE - INTERVAL 3 DAY, 'V', 'S', 4, 1000),"
                                " (CURRENT_DATE - INTERVAL 90 DAY, 'V', 'S', 4, 5000)"));
        const PedidoEmMaos p = orcamento(4, 200);
        PlanoCaixa plano(p);
        QCOMPARE(plano.SaldoPontos(), 1000.0);
        QCOMPARE(plano.SaldoPontosEmReais(), 100.0);
        QCOMPARE(plano.LimiteTroca(), 200.0);
        QVERIFY(!plano.VerificaLimitePontos(100));
        QCOMPARE(plano.VerificaLimitePontos(100.01).value_or(QString()),
                 QStringLiteral("Limite para CRM ultrapassa valor permitido"));
        plano.Adiciona(linha(kPontos, 60));
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, plano.Adiciona(linha(kPontos, 40.01)));
        plano.Adiciona(linha(kPontos, 40));
        plano.Adiciona(linha(kDinheiro, 100));
        OrigemTeste origem;
        plano.Conclui(&origem);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Pontos FROM aprcred WHERE CodCli = 4")).toDouble(), 100.0);

        // The exchange limit: 10 % of V.
        Db::exec(QStringLiteral("UPDATE cadparametos SET limiteMaxParaTroca = 10"));
        Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, Estatistica, codcli, vlliquido)"
                                " VALUES (CURRENT_DATE, 'V', 'S', 4, 5000)"));
        PlanoCaixa limitado(orcamento(4, 100));
        QVERIFY(limitado.VerificaLimitePontos(10.01).value_or(QString()).contains(QStringLiteral("R$ 10,00")));
        QVERIFY(!limitado.VerificaLimitePontos(10));
        Db::exec(QStringLiteral("DELETE FROM cadparametos WHERE codempresa = 2"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET limiteMaxParaTroca = 100"));
    }

    // The consumer customer: kinds refused, the surplus kept as no credit,
    // and other sales' credits of the consumer left alone.
    void consumidor()
    {
        Db::exec(QStringLiteral("INSERT INTO credcli (NumPedOrig, codcli, valor) VALUES (1, ?, 7)"), {kConsumidor});
        const PedidoEmMaos p = orcamento(kConsumidor, 50);
        PlanoCaixa plano(p);
        QVERIFY(plano.consumidor());
        QStringList tipos;
        for (const MoedaCaixa &m : plano.Moedas())
            tipos << m.tipo;
        tipos.sort();
        QCOMPARE(tipos, (QStringList{QStringLiteral("BD"), QStringLiteral("CC"), QStringLiteral("D")}));
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, plano.Adiciona(linha(kCheque, 50)));
        plano.Adiciona(linha(kDinheiro, 60));
        OrigemTeste origem;
        plano.Conclui(&origem);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE codcli = ?"), {kConsumidor}), 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE NumPedOrig = ?"), {p.numped}), 0);
    }

    // A Borderô row becomes an instalment and goes back to a pending total;
    // another customer's Borderô lines are not touched.
    void bordero()
    {
        const qint64 outro = Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, moeda, moedaorig,"
                                                     " acertado) VALUES (3, '1', 5, ?, ?, 'S')"),
                                      {kBordero, QString::number(kBordero)})
                                 .lastInsertId()
                                 .toLongLong();
        const PedidoEmMaos p = orcamento(1, 30);
        PlanoCaixa plano(p);
        plano.Adiciona(linha(kBordero, 30));
        OrigemTeste origem;
        plano.Conclui(&origem);
        const auto r = Db::first(QStringLiteral("SELECT parcela, acertado FROM contasreceber WHERE numped = ?"), {p.numped});
        QVERIFY(r);
        QCOMPARE(r->value(0).toString(), QStringLiteral("0"));
        QCOMPARE(r->value(1).toString(), QStringLiteral("N"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT acertado FROM contasreceber WHERE codrec = ?"), {outro}).toString(),
                 QStringLiteral("S"));
    }

    // A Borderô line already received and closed at the till is paid: a
    // later plan, at the till or in a conciliation, leaves it as it is, while
    // the customer's open Borderô line still goes back to pending.
    void borderoQuitadoFica_data()
    {
        QTest::addColumn<bool>("conciliacao");
        QTest::newRow("plano do caixa") << false;
        QTest::newRow("conciliação") << true;
    }
    void borderoQuitadoFica()
    {
        QFETCH(bool, conciliacao);
        const auto linhaBordero = [](int moeda, const QVariant &quitacao) {
            return Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, moeda, moedaorig,"
                                           " acertado, dtfaturamento, dtvencimento, dtquitacao, cxencerrado)"
                                           " VALUES (0, 1, '1', 5, ?, ?, 'S', '2027-01-10', '2027-01-20', ?, ?)"),
                            {moeda, QString::number(kBordero), quitacao, quitacao})
                .lastInsertId()
                .toLongLong();
        };
        // Received at the till: the cash kind now, Borderô still its origin.
        const qint64 quitada = linhaBordero(kDinheiro, QDate(2027, 1, 20));
        const qint64 aberta = linhaBordero(kBordero, QVariant(QMetaType(QMetaType::QDate)));
        const PedidoEmMaos p = orcamento(1, 30);
        if (conciliacao) {
            PlanoTitulos plano(p.numped, 1, 30);
            plano.Adiciona(linha(kDinheiro, 30));
            QVERIFY(ConcluiConciliacao(LinhaPendente{p.numped, 1, QStringLiteral("ANA"), 7}, PendentesSelecionados({p.codrec}),
                                       plano, false));
        } else {
            PlanoCaixa plano(p);
            plano.Adiciona(linha(kDinheiro, 30));
            OrigemTeste origem;
            QVERIFY(plano.Conclui(&origem));
        }
        const auto situacao = [](qint64 codrec) {
            const auto r = Db::first(QStringLiteral("SELECT CONCAT(parcela, acertado, IFNULL(dtquitacao, '-'))"
                                                    " FROM contasreceber WHERE codrec = ?"),
                                     {codrec});
            return r ? r->value(0).toString() : QString();
        };
        QCOMPARE(situacao(quitada), QStringLiteral("1S2027-01-20"));
        QCOMPARE(situacao(aberta), QStringLiteral("0N-"));
    }

    // A card kind whose fee passes 100 % would make titles worth less than
    // nothing: the plan refuses its line, naming the box, and writes nothing.
    void taxaDoCartaoAcimaDe100_data() { borderoQuitadoFica_data(); }
    void taxaDoCartaoAcimaDe100()
    {
        QFETCH(bool, conciliacao);
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa) VALUES"
                                " (?, 'CARTAO RUIM', 'CC', 150)"),
                 {kCartaoTaxa150});
        const auto sai = qScopeGuard(
            [] { Db::exec(QStringLiteral("DELETE FROM cadmoeda WHERE codmoeda = ?"), {kCartaoTaxa150}); });
        const PedidoEmMaos p = orcamento(1, 30);
        try {
            if (conciliacao)
                PlanoTitulos(p.numped, 1, 30).Adiciona(linha(kCartaoTaxa150, 30));
            else
                PlanoCaixa(p).Adiciona(linha(kCartaoTaxa150, 30));
            QFAIL("a fee of 150 % was taken");
        } catch (const RecusaCaixa &r) {
            QVERIFY2(r.mensagem().contains(QStringLiteral("\"% Taxa Administrativa\"")), qPrintable(r.mensagem()));
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {p.numped}), 0);
    }

    // Leaving short gives the plan up: the rows go, the pending total stays.
    void descarta()
    {
        const PedidoEmMaos p = orcamento(1, 80);
        PlanoCaixa plano(p);
        plano.Adiciona(linha(kDinheiro, 20));
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, plano.Conclui(nullptr));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {p.codrec}), 1);
        plano.Descarta();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {p.numped}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {p.codrec}), 1);
    }

    // The dialog: a row typed over V asks before making a credit; "Sair"
    // short of V asks and then gives the plan up; the order is left alone.
    void dialogo()
    {
        RecordingDialogs dialogs;
        OrigemTeste origem;
        origem.pedido = orcamento(1, 50);
        TfrmParcelamentoCaixa f(&origem);
        f.show();
        QCOMPARE(f.lblValor->text(), QStringLiteral("Valor....: 50,00"));
        f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findData(kDinheiro));
        f.DBLookupComboBox1CloseUp();
        QVERIFY(!f.edtVencimento->isEnabled());
        QVERIFY(!f.edtNumCheque->isEnabled());
        f.edtValor->setText(QStringLiteral("60,00"));
        dialogs.answers = {false};
        f.Button1->click();
        QCOMPARE(dialogs.last(), QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido."
                                                " Deseja continuar para gerar crédito?"));
        QCOMPARE(f.plano()->totais().quantidade, 0);
        f.edtValor->setText(QStringLiteral("abc"));
        f.Button1->click();
        QVERIFY(dialogs.last().contains(QStringLiteral("não é válido")));
        f.edtValor->setText(QStringLiteral("20,00"));
        f.Button1->click();
        QCOMPARE(f.plano()->totais().quantidade, 1);
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("30,00"));
        QCOMPARE(f.edtParcela->text(), QStringLiteral("2"));
        dialogs.answers = {false};
        f.SpeedButton1->click();
        QVERIFY(f.isVisible());
        dialogs.answers = {true};
        f.SpeedButton1->click();
        QVERIFY(!f.isVisible());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {origem.pedido.numped}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {origem.pedido.codrec}), 1);
        QVERIFY(origem.convertidos.isEmpty());
        QCOMPARE(origem.atualizacoes, 1);
    }
};

QTEST_MAIN(TstPlanoCaixa)
#include "tst_planocaixa.moc"
