#include "platform/clock.h"
#include "platform/db.h"
#include "sales/consultapedidos.h"
#include "sales/ordemservico.h"
#include "sales/pedidovenda.h"
#include "sales/totalpedido.h"
#include "sales/vendafuncionario.h"
#include "shell/session.h"
#include "till/faturamento.h"
#include "till/planocaixa.h"
#include "tests/common/outraestacao.h"
#include "tests/common/parcelacaixa.h"
#include "tests/common/testdb.h"

#include <QTest>
#include <functional>

// An order's total is one figure: every writer of an order's lines (sales,
// quotes, service orders, employee purchases), on a billed order, moves its
// pending total in its own transaction, and is refused whole once the till
// has planned the order (or billed it as a running account's debit, or
// converted the quote).
namespace {

const QString kSchema = QStringLiteral("tst_totalpedido");
constexpr int kBruno = 30, kCarla = 31, kCorrente = 32, kContaCorrente = 8, kDinheiro = 1;

QVariant le(const QString &sql, const QVariantList &v = {}, QSqlDatabase db = Db::main())
{
    return Db::scalar(sql, v, db);
}

// The plan's origin: the till's pending row (converts nothing) or a quote's
// conversion, on the connection given.
class Origem : public OrigemParcelamento
{
public:
    Origem(const PedidoEmMaos &p, bool converte, QSqlDatabase db) : m_pedido(p), m_converte(converte), m_db(db) {}
    PedidoEmMaos PedidoAtual() const override { return m_pedido; }
    void ConverteOrcamentoEmVenda(qint64 numped) override
    {
        if (m_converte)
            AlteracaoConsulta(m_db).ConverteOrcamentoEmVenda(numped, Session::CodUsuario, Session::NomeUsuario);
    }
    bool ConverteAoConcluir() const override { return m_converte; }
    void AtualizaPedidos() override {}

private:
    PedidoEmMaos m_pedido;
    bool m_converte;
    QSqlDatabase m_db;
};

// An order of one kind as its screen stores it: two lines, 100,00 and
// 30,00, saved.
struct Documento
{
    QString tipo;   // "V" sale, "O" quote, "S" service order
    qint64 numped = 0;
    qint64 linha1 = 0;
    qint64 linha2 = 0;
};

} // namespace

class TstTotalPedido : public QObject
{
    Q_OBJECT
    int m_produto = 0;
    int m_servico = 0;

    CabecalhoPedido cabecalho(int codcli) const
    {
        CabecalhoPedido c;
        c.codcli = codcli;
        c.indice = 100;
        return c;
    }

    ItemPedido item(double valor) const
    {
        ItemPedido i;
        i.codprod = m_produto;
        i.qt = 1;
        i.punit = valor;
        i.ptabela = valor;
        i.vlliq = valor;
        i.vendaemouro = QStringLiteral("N");
        return i;
    }

    OrdemServico::Linha servico(double valor) const
    {
        OrdemServico::Linha l;
        l.codprod = m_servico;
        l.kgentrada = 1000;
        l.punit = valor / 1000;
        l.vlliq = valor;
        l.vendaemouro = QStringLiteral("N");
        return l;
    }

    // A line of `valor` on `d` (through its kind's writer, on `db`).
    qint64 insere(const Documento &d, double valor, QSqlDatabase db = Db::main()) const
    {
        const int codcli = le(QStringLiteral("SELECT codcli FROM pedido WHERE numped = ?"), {d.numped}, db).toInt();
        if (d.tipo == QLatin1String("S"))
            return OrdemServico::Servicos(db).InsereItem(d.numped, codcli, 100, servico(valor));
        return PedidoVenda(db, d.tipo).InsereItem(d.numped, cabecalho(codcli), item(valor), false);
    }

    Documento documento(const QString &tipo, int codcli)
    {
        Documento d;
        d.tipo = tipo;
        if (tipo == QLatin1String("S")) {
            OrdemServico::Servicos s;
            d.numped = s.Cria(Clock::today(), 100, 0);
            Db::exec(QStringLiteral("UPDATE pedido SET codcli = ? WHERE numped = ?"), {codcli, d.numped});
            d.linha1 = insere(d, 100);
            d.linha2 = insere(d, 30);
            s.Grava(d.numped, codcli);
        } else {
            PedidoVenda pv(Db::main(), tipo);
            d.numped = pv.Cria(Clock::today(), 100, 0);
            Db::exec(QStringLiteral("UPDATE pedido SET codcli = ? WHERE numped = ?"), {codcli, d.numped});
            d.linha1 = insere(d, 100);
            d.linha2 = insere(d, 30);
            pv.Grava(d.numped, cabecalho(codcli));
        }
        return d;
    }

    // The till's pending row of the order, as "Faturados Pendentes" lists it.
    PedidoEmMaos pendente(qint64 numped, QSqlDatabase db = Db::main()) const
    {
        const auto r = Db::first(QStringLiteral("SELECT codrec, codcli, vlliq FROM contasreceber WHERE numped = ?"
                                                " AND parcela = '0'"),
                                 {numped}, db);
        PedidoEmMaos p;
        p.numped = numped;
        p.codrec = r ? r->value(0).toLongLong() : 0;
        p.codcli = p.codcliPendente = r ? r->value(1).toInt() : 0;
        p.vlliquido = r ? r->value(2).toDouble() : 0;
        return p;
    }

    // The quote as the order consultation lists it.
    PedidoEmMaos listado(qint64 numped, QSqlDatabase db = Db::main()) const
    {
        const auto r = Db::first(QStringLiteral("SELECT codcli, vlliquido FROM pedido WHERE numped = ?"), {numped}, db);
        PedidoEmMaos p;
        p.numped = numped;
        p.codcli = p.codcliPendente = r->value(0).toInt();
        p.vlliquido = r->value(1).toDouble();
        return p;
    }

    // A plan of one cash row for the whole of `p`, concluded on `db`: the
    // till's pending row, or a quote's conversion.
    static void parcela(const PedidoEmMaos &p, bool converte, QSqlDatabase db)
    {
        Origem origem(p, converte, db);
        TestDb::ConcluiEmDinheiro(p, &origem, db);
    }

    // What a write could change of the order, as one text: its header, its
    // lines, its receivable lines, its ledger rows and plan rows.
    static QString estado(qint64 numped)
    {
        return le(QStringLiteral(
                         "SELECT CONCAT_WS(' | ',"
                         " (SELECT CONCAT_WS(',', codcli, vlliquido, vltotal, status, dtfatura) FROM pedido WHERE numped = ?),"
                         " (SELECT GROUP_CONCAT(CONCAT_WS(',', coditem, codcli, qt, punit, vlliq) ORDER BY coditem)"
                         "  FROM pedidoitens WHERE numped = ?),"
                         " (SELECT GROUP_CONCAT(CONCAT_WS(',', codrec, parcela, codcli, vlliq, acertado) ORDER BY codrec)"
                         "  FROM contasreceber WHERE numped = ?),"
                         " (SELECT COUNT(*) FROM extratoitens WHERE numped = ?),"
                         " (SELECT COUNT(*) FROM cadformapag WHERE numped = ?))"),
                     {numped, numped, numped, numped, numped})
            .toString();
    }

    static qint64 centavosDosItens(qint64 numped)
    {
        return Db::somaEmCentavos(QStringLiteral("vlliq"), QStringLiteral("FROM pedidoitens WHERE numped = ?"), {numped});
    }

    // The writes the order screens run, by name, on `d`.
    void escreve(const QString &escrita, const Documento &d)
    {
        const bool deServico = d.tipo == QLatin1String("S");
        PedidoVenda pv(Db::main(), d.tipo);
        OrdemServico::Servicos sv;
        if (escrita == QLatin1String("insere")) {
            insere(d, 50);
        } else if (escrita == QLatin1String("altera")) {
            if (deServico) {
                sv.AlteraItem(d.linha1, servico(200));
            } else {
                AlteracaoItem a;
                a.qt = 2;
                a.punit = 100;
                a.vlliq = 200;
                pv.AlteraItem(d.linha1, a);
            }
        } else if (escrita == QLatin1String("troca")) {
            deServico ? sv.TrocaItem(d.linha2) : pv.TrocaItem(d.linha2);
        } else if (escrita == QLatin1String("exclui")) {
            deServico ? sv.ExcluiItem(d.numped, d.linha2) : pv.ExcluiItem(d.numped, d.linha2);
        } else if (escrita == QLatin1String("grava")) {
            deServico ? void(sv.Grava(d.numped, kBruno)) : void(pv.Grava(d.numped, cabecalho(kBruno)));
        } else if (escrita == QLatin1String("cliente")) {
            deServico ? void(sv.Grava(d.numped, kCarla)) : pv.GravaCabecalho(d.numped, cabecalho(kCarla));
        } else if (escrita == QLatin1String("cancela")) {
            deServico ? sv.Cancela(d.numped) : pv.Cancela(d.numped, QString());
        } else {
            QFAIL(qPrintable(escrita));
        }
    }

    static void escritas_data(bool comResultado)
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("escrita");
        QTest::addColumn<qint64>("itens");   // centavos of the lines after it
        QTest::addColumn<int>("cliente");
        const struct
        {
            const char *escrita;
            qint64 itens;
            int cliente;
        } escritas[] = {{"insere", 18000, kBruno}, {"altera", 23000, kBruno}, {"troca", 7000, kBruno},
                        {"exclui", 10000, kBruno}, {"grava", 13000, kBruno}, {"cliente", 13000, kCarla},
                        {"cancela", 0, 0}};
        for (const char *tipo : {"V", "O", "S"})
            for (const auto &e : escritas)
                QTest::addRow("%s %s", tipo, e.escrita)
                    << QString::fromLatin1(tipo) << QString::fromLatin1(e.escrita) << (comResultado ? e.itens : 0)
                    << e.cliente;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2027, 3, 15), QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("3");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (?, 'CONTA CORRENTE', 'PR')"),
                 {kContaCorrente});
        Db::exec(QStringLiteral("UPDATE cadparametos SET MoedaContaCorrente = ?, moedadinheiro = ?, VerEstoque = 'S',"
                                " codcontatroca = 40, ContaEstornoCredito = 41"),
                 {kContaCorrente, kDinheiro});
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente, LimCred) VALUES"
                                " (?, 'BRUNO ALVES', 'N', 100000), (?, 'CARLA DIAS', 'N', 100000),"
                                " (?, 'DIRCEU CORRENTISTA', 'S', 100000)"),
                 {kBruno, kCarla, kCorrente});
        m_produto = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, revenda, qtestoque, punit)"
                                            " VALUES ('AN0001', 'ANEL', 'S', 1000, 100)"))
                        .lastInsertId()
                        .toInt();
        m_servico = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, revenda, punit, vendaemouro)"
                                            " VALUES ('SE0001', 'BANHO', 'N', 0.1, 'N')"))
                        .lastInsertId()
                        .toInt();
    }

    // A billed order still waiting for its plan: each write of each kind of
    // order moves the pending total to the lines' total less what billing
    // applied of the customer's credit (30,00), and to the order's customer,
    // in its own transaction; a cancelled order takes it with it.
    void pendenteSegueOsItens_data() { escritas_data(true); }
    void pendenteSegueOsItens()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, escrita);
        QFETCH(qint64, itens);
        QFETCH(int, cliente);
        const Documento d = documento(tipo, kBruno);
        Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 30, CURRENT_DATE)"), {kBruno});
        const ResultadoFaturamento r = Faturamento().Fatura(Faturamento::Listado(d.numped));
        QVERIFY(r.aplicado);
        QCOMPARE(pendente(d.numped).vlliquido, 100.0);
        if (escrita == QLatin1String("grava"))   // a pending total left behind by an earlier build
            Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = 1 WHERE numped = ? AND parcela = '0'"), {d.numped});
        escreve(escrita, d);
        QCOMPARE(centavosDosItens(d.numped), itens);
        if (escrita == QLatin1String("cancela")) {
            QCOMPARE(le(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {d.numped}).toInt(), 0);
            QCOMPARE(le(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {d.numped}).toInt(), 0);
            // The credit billing applied is open again.
            QCOMPARE(le(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE codcli = ? AND DtBaixaCredito IS NULL"),
                           {kBruno})
                         .toInt(),
                     1);
            Db::exec(QStringLiteral("DELETE FROM credcli WHERE codcli = ?"), {kBruno});
            return;
        }
        // The order's own figure and its pending total follow the lines.
        QCOMPARE(Centavos(le(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {d.numped}).toDouble()),
                 itens);
        const PedidoEmMaos p = pendente(d.numped);
        QCOMPARE(Centavos(p.vlliquido), itens - 3000);
        QCOMPARE(p.codcli, cliente);
        QCOMPARE(le(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela = '0'"), {d.numped})
                     .toInt(),
                 1);
    }

    // Once the till has planned the order (or billed it as a running
    // account's final debit, or turned the quote into a sale), every write
    // is refused whole, saying so: nothing of it stays.
    void recusadoDepoisDoCaixa_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("escrita");
        QTest::addColumn<QString>("caixa");
        const char *escritas[] = {"insere", "altera", "troca", "exclui", "grava", "cliente", "cancela"};
        for (const char *caixa : {"parcelado", "conta-corrente"})
            for (const char *tipo : {"V", "O", "S"})
                for (const char *e : escritas)
                    QTest::addRow("%s, %s %s", caixa, tipo, e)
                        << QString::fromLatin1(tipo) << QString::fromLatin1(e) << QString::fromLatin1(caixa);
        for (const char *e : escritas)
            QTest::addRow("orçamento tornado venda, %s", e)
                << QStringLiteral("O") << QString::fromLatin1(e) << QStringLiteral("convertido");
    }
    void recusadoDepoisDoCaixa()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, escrita);
        QFETCH(QString, caixa);
        const Documento d = documento(tipo, caixa == QLatin1String("conta-corrente") ? kCorrente : kBruno);
        QString esperada = TotalPedido::MensagemParcelado(d.numped);
        if (caixa == QLatin1String("convertido")) {
            parcela(listado(d.numped), true, Db::main());
            QCOMPARE(le(QStringLiteral("SELECT status FROM pedido WHERE numped = ?"), {d.numped}).toString(),
                     QStringLiteral("V"));
        } else {
            Faturamento().Fatura(Faturamento::Listado(d.numped));
            if (caixa == QLatin1String("parcelado"))
                parcela(pendente(d.numped), false, Db::main());
            else
                esperada = QStringLiteral("O pedido %1 já foi faturado em conta-corrente no caixa e não pode mais ser"
                                          " alterado. Nada foi gravado.")
                               .arg(d.numped);
        }
        const QString antes = estado(d.numped);
        QString recusa;
        try {
            escreve(escrita, d);
        } catch (const TotalPedido::PedidoFechado &e) {
            recusa = e.mensagem();
        }
        QCOMPARE(recusa, esperada);
        QCOMPARE(estado(d.numped), antes);
        QCOMPARE(centavosDosItens(d.numped), qint64(13000));
    }

    // What billing applied stays applied: a change that would leave the
    // lines below it is refused, and nothing of it stays.
    void totalAbaixoDoAplicado()
    {
        const Documento d = documento(QStringLiteral("V"), kCarla);
        Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 120, CURRENT_DATE)"), {kCarla});
        QVERIFY(Faturamento().Fatura(Faturamento::Listado(d.numped)).aplicado);
        QCOMPARE(pendente(d.numped).vlliquido, 10.0);
        const QString antes = estado(d.numped);
        QString recusa;
        try {
            PedidoVenda().ExcluiItem(d.numped, d.linha2);
        } catch (const RecusaPedido &e) {
            recusa = e.mensagem();
        }
        QCOMPARE(recusa, QStringLiteral("O total do pedido %1 ficaria em 100,00, abaixo dos 120,00 de troca ou crédito que o"
                                        " faturamento já abateu dele. Nada foi gravado.")
                             .arg(d.numped));
        QCOMPARE(estado(d.numped), antes);
        Db::exec(QStringLiteral("DELETE FROM credcli WHERE codcli = ?"), {kCarla});
    }

    // An employee purchase: its lines come while it is open; once
    // "Finalizar" wrote its voucher, no line is added and it is not finished
    // twice (one voucher a purchase).
    void compraDeFuncionarioFinalizada()
    {
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadfunc (codfunc, nome) VALUES (3, 'JOANA')"));
        VendaFuncionario v;
        const qint64 n = v.Cria(Session::CodUsuario);
        v.InsereItem(n, 3, m_produto, 1, 80, Session::CodUsuario);
        v.Finaliza(n, 3, Session::CodUsuario, Session::NomeUsuario);
        const QString antes = estado(n);
        const QString esperada =
            QStringLiteral("O pedido %1 já foi finalizado: o vale do funcionário já foi lançado. Nada foi gravado.").arg(n);
        for (const std::function<void()> &escrita :
             {std::function<void()>([&] { v.InsereItem(n, 3, m_produto, 1, 80, Session::CodUsuario); }),
              std::function<void()>([&] { v.Finaliza(n, 3, Session::CodUsuario, Session::NomeUsuario); }),
              std::function<void()>([&] { v.Cancela(n); })}) {
            QString recusa;
            try {
                escrita();
            } catch (const TotalPedido::PedidoFechado &e) {
                recusa = e.mensagem();
            }
            QCOMPARE(recusa, esperada);
            QCOMPARE(estado(n), antes);
        }
        QCOMPARE(le(QStringLiteral("SELECT COUNT(*) FROM vale WHERE numped = ?"), {n}).toInt(), 1);
        QCOMPARE(le(QStringLiteral("SELECT valor FROM vale WHERE numped = ?"), {n}).toDouble(), 80.0);
    }

    // Another workstation bills the order, plans it or turns the quote into
    // a sale while this one stores a line of 50,00 on it: the line waits for
    // the other's commit, then follows the pending total it left (billed) or
    // is refused whole (planned, converted).
    void linhaEnquantoOutraEstacao_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("outra");
        for (const char *tipo : {"V", "O", "S"})
            for (const char *outra : {"fatura", "parcela"})
                QTest::addRow("%s, %s", tipo, outra) << QString::fromLatin1(tipo) << QString::fromLatin1(outra);
        QTest::newRow("O, converte") << QStringLiteral("O") << QStringLiteral("converte");
    }
    void linhaEnquantoOutraEstacao()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, outra);
        const Documento d = documento(tipo, kBruno);
        if (outra == QLatin1String("parcela"))
            Faturamento().Fatura(Faturamento::Listado(d.numped));
        const std::function<void(QSqlDatabase)> caixa = [&](QSqlDatabase db) {
            if (outra == QLatin1String("fatura"))
                Faturamento(db).Fatura(Faturamento::Listado(d.numped, db));
            else if (outra == QLatin1String("parcela"))
                parcela(pendente(d.numped, db), false, db);
            else
                parcela(listado(d.numped, db), true, db);
        };
        QString recusa;
        const QString problema = TestDb::ComOutraEstacao(kSchema, caixa, [&] {
            try {
                insere(d, 50);
            } catch (const TotalPedido::PedidoFechado &e) {
                recusa = e.mensagem();
            }
        });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        if (outra == QLatin1String("fatura")) {
            QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            QCOMPARE(centavosDosItens(d.numped), qint64(18000));
            QCOMPARE(pendente(d.numped).vlliquido, 180.0);
        } else {
            QCOMPARE(recusa, TotalPedido::MensagemParcelado(d.numped));
            QCOMPARE(centavosDosItens(d.numped), qint64(13000));
            QCOMPARE(le(QStringLiteral("SELECT SUM(vlliq) FROM contasreceber WHERE numped = ? AND acertado = 'S'"),
                           {d.numped})
                         .toDouble(),
                     130.0);
        }
    }

    // "Parcelar Pedido" at the till (a billed order's pending total of
    // 130,00) and a quote's "Tornar Venda" (the quote listed at 130,00): the
    // plan is made for the order as listed while another workstation stores
    // a line of 50,00 on it. "Sair" waits for it, names the change and
    // writes nothing: no instalment, no conversion, the plan's row as typed;
    // the pending total follows the other's line, the quote has none.
    void concluiEnquantoOutraEstacaoMudaItens_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("venda faturada") << QStringLiteral("V");
        QTest::newRow("ordem de serviço faturada") << QStringLiteral("S");
        QTest::newRow("orçamento tornado venda") << QStringLiteral("O");
    }
    void concluiEnquantoOutraEstacaoMudaItens()
    {
        QFETCH(QString, tipo);
        const bool converte = tipo == QLatin1String("O");
        const Documento d = documento(tipo, kBruno);
        if (!converte)
            Faturamento().Fatura(Faturamento::Listado(d.numped));
        const PedidoEmMaos p = converte ? listado(d.numped) : pendente(d.numped);
        QCOMPARE(p.vlliquido, 130.0);
        PlanoCaixa plano(p);
        LinhaPlano l;
        l.parcela = 1;
        l.codmoeda = kDinheiro;
        l.valor = 130;
        l.vencimento = Clock::today();
        plano.Adiciona(l);
        Origem origem(p, converte, Db::main());
        QString recusa;
        const QString problema = TestDb::ComOutraEstacao(
            kSchema, [&](QSqlDatabase db) { insere(d, 50, db); },
            [&] {
                try {
                    plano.Conclui(&origem);
                } catch (const AlteradoEmOutraEstacao &e) {
                    recusa = e.mensagem();
                }
            });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(recusa, QStringLiteral("O pedido %1 foi alterado em outra estação depois de lido aqui: o valor passou de"
                                        " 130,00 para 180,00. Nada foi gravado: o pedido continua em aberto.")
                             .arg(d.numped));
        QCOMPARE(le(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND acertado = 'S'"), {d.numped})
                     .toInt(),
                 0);
        QCOMPARE(le(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {d.numped}).toInt(), 1);
        QCOMPARE(le(QStringLiteral("SELECT status FROM pedido WHERE numped = ?"), {d.numped}).toString(), tipo);
        if (converte)
            QCOMPARE(le(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {d.numped}).toInt(), 0);
        else
            QCOMPARE(pendente(d.numped).vlliquido, 180.0);
        plano.Descarta();
    }
};

QTEST_GUILESS_MAIN(TstTotalPedido)
#include "tst_totalpedido.moc"
