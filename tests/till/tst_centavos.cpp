#include "platform/clock.h"
#include "platform/db.h"
#include "shell/session.h"
#include "till/cartoes.h"
#include "till/faturamento.h"
#include "till/planocaixa.h"
#include "till/quitacao.h"
#include "till/tfrmquitarparcial.h"
#include "till/tfrmrelacaocartaocredito.h"
#include "shell/maskeddateedit.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

// The money of one document follows one rule on every road: to the centavo
// as the screens show it (1,005 is "1,01", so 101 centavos), no title of
// 0,00, and every summary summed from the lines it shows.

namespace {

const QString kSchema = QStringLiteral("tst_centavos");
const QDate kHoje(2027, 3, 10);
constexpr int kDinheiro = 1, kPromissoria = 2, kCartao = 3;

// A stored amount in centavos, or -1 when it is not a whole number of
// centavos (a value kept with more decimals than the screens show).
qint64 exato(const QVariant &v)
{
    const double valor = v.toDouble();
    const qint64 c = std::llround(valor * 100.0);
    return double(c) / 100.0 == valor ? c : -1;
}

} // namespace

class TstCentavos : public QObject
{
    Q_OBJECT
    int m_cliente = 0;

    int novoCliente()
    {
        const int codcli = ++m_cliente;
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente, LimCred) VALUES (?, ?, 'N', 0)"),
                 {codcli, QStringLiteral("CLIENTE %1").arg(codcli)});
        return codcli;
    }

    qint64 venda(int codcli, double valor)
    {
        const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, tipopedido, Estatistica,"
                                                      " codcli, codfunc, vlliquido, VLCOMISSAO, PERCCOMISS)"
                                                      " VALUES (CURRENT_DATE, 'V', 'P', 'S', ?, 0, ?, 0, 0)"),
                                       {codcli, valor})
                                  .lastInsertId()
                                  .toLongLong();
        // Its one line holds its value: billing and the plans take the
        // order's total from its lines.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, qt, punit, vlliq) VALUES (?, ?, 1, ?, ?)"),
                 {numped, codcli, valor, valor});
        return numped;
    }

    // Billing each order on its own: the pending totals written.
    QList<qint64> fatura(const QList<double> &valores)
    {
        const int codcli = novoCliente();
        QList<qint64> pedidos;
        for (double v : valores)
            pedidos << venda(codcli, v);
        Faturamento f;
        for (qint64 p : pedidos)
            f.Fatura(Faturamento::Listado(p));
        QList<qint64> pendentes;
        for (qint64 p : pedidos)
            pendentes << exato(Db::scalar(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ?"
                                                         " AND parcela = '0'"),
                                          {p}));
        return pendentes;
    }

    // The till plan's "divide the rest in n": the rows written (none when
    // refused).
    QList<qint64> divide(double valor, int n)
    {
        const int codcli = novoCliente();
        PedidoEmMaos p;
        p.numped = venda(codcli, valor);
        p.codcli = p.codcliPendente = codcli;
        p.vlliquido = valor;
        p.codrec = Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento,"
                                           " acertado) VALUES (?, ?, '0', ?, CURRENT_DATE, 'N')"),
                            {p.numped, codcli, valor})
                       .lastInsertId()
                       .toLongLong();
        PlanoCaixa plano(p);
        LinhaPlano modelo;
        modelo.parcela = 1;
        modelo.codmoeda = kDinheiro;
        modelo.vencimento = kHoje;
        bool recusado = false;
        try {
            plano.AdicionaParcelas(modelo, n);
        } catch (const RecusaCaixa &) {
            recusado = true;
        }
        QList<qint64> linhas;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT valor FROM cadformapag WHERE numped = ? AND tipo = 1"
                                                           " ORDER BY codforma"),
                                            {p.numped}))
            linhas << exato(r.value(0));
        if (recusado && !linhas.isEmpty())
            return {-2};   // refused but written
        return linhas;
    }

    // "Quitar Parcial" on a title of `titulo` receiving `recebido`: the
    // settled value and the remainder (none when refused). The screen's
    // button and the rule must agree.
    QList<qint64> parcial(double titulo, double recebido)
    {
        const int codcli = novoCliente();
        const qint64 codrec = Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq,"
                                                      " dtfaturamento, dtvencimento, acertado, moeda, moedaorig)"
                                                      " VALUES (0, ?, '1', ?, CURRENT_DATE, CURRENT_DATE, 'S', ?, ?)"),
                                       {codcli, titulo, kPromissoria, QString::number(kPromissoria)})
                                  .lastInsertId()
                                  .toLongLong();
        const auto registro = Db::first(QStringLiteral("SELECT r.codrec, c.cliente, r.dtvencimento, r.vlliq, m.moeda"
                                                       " FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli"
                                                       " JOIN cadmoeda m ON m.codmoeda = r.moeda WHERE r.codrec = ?"),
                                        {codrec});
        RecordingDialogs dialogos;
        TfrmQuitarParcial tela(*registro);
        UiTest::show(&tela);
        UiTest::type(tela.Edit1, QString::number(recebido, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
        QTest::keyClick(tela.Edit1, Qt::Key_Return);
        const bool habilitado = tela.btnProcessar->isEnabled();
        bool aceito = true;
        qint64 novo = 0;
        try {
            novo = QuitaParcial(codrec, titulo, codcli, recebido);
        } catch (const RecusaCaixa &) {
            aceito = false;
        }
        if (habilitado != aceito)
            return {-3};   // the button offered what the rule refuses, or the reverse
        if (!aceito)
            return {};
        return {exato(Db::scalar(QStringLiteral("SELECT vlliq FROM contasreceber WHERE codrec = ?"), {codrec})),
                exato(Db::scalar(QStringLiteral("SELECT vlliq FROM contasreceber WHERE codrec = ?"), {novo}))};
    }

    // Open card titles (value, rate pairs): the summary's net, which must be
    // the sum of its lines' nets, on the card control and on the card report.
    QList<qint64> cartao(const QList<double> &pares)
    {
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE moeda = ?"), {kCartao});
        const int codcli = novoCliente();
        for (int i = 0; i + 1 < pares.size(); i += 2)
            Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, txadministrativa, dtfaturamento,"
                                    " dtvencimento, acertado, moeda, moedaorig) VALUES (?, '1', ?, ?, ?, ?, 'S', ?, ?)"),
                     {codcli, pares.at(i), pares.at(i + 1), kHoje, kHoje, kCartao, QString::number(kCartao)});
        const QVariantList periodo{kHoje, kHoje};
        const QList<QSqlRecord> resumo = Db::rows(Cartoes::SqlResumo(), periodo);
        if (resumo.size() != 1)
            return {-4};
        qint64 linhas = 0;
        for (const QSqlRecord &r : Db::rows(Cartoes::SqlLancamentos(), periodo + QVariantList{kCartao}))
            linhas += exato(r.value(QStringLiteral("total")));
        const qint64 controle = exato(resumo.first().value(QStringLiteral("total")));
        if (controle != linhas)
            return {-5, controle, linhas};

        // The card report: its synthetic values under its lines.
        RecordingDialogs dialogos;
        TfrmRelacaoCartaoCredito relatorio;
        relatorio.edtPeriodo1->setDate(kHoje);
        relatorio.edtPeriodo2->setDate(kHoje);
        if (!relatorio.btnPesquisarClick())
            return {-6};
        qint64 linhasRelatorio = 0;
        for (const QSqlRecord &r : relatorio.DBGrid1->modelo()->registros())
            linhasRelatorio += exato(r.value(QStringLiteral("total")));
        const QList<QSqlRecord> sinteticos = relatorio.DBGrid2->modelo()->registros();
        if (sinteticos.size() != 1 || exato(sinteticos.first().value(QStringLiteral("total"))) != linhasRelatorio)
            return {-7, linhasRelatorio};
        return {controle};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("3");
        Session::CodEmpresa = QStringLiteral("1");
        // Kind 1, the cash, comes with the schema.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa) VALUES"
                                " (2, 'PROMISSORIA', 'PR', 0), (3, 'CARTAO', 'CC', 2.5)"));
        // Billing takes no stock here (the sale took it).
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S', moedadinheiro = 1"));
    }

    void centavos_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QList<double>>("entrada");
        QTest::addColumn<QList<qint64>>("esperado");   // centavos; empty: refused

        // An order of 1,005 (shown "1,01") bills 1,01.
        QTest::newRow("faturado sozinho") << QStringLiteral("fatura") << QList<double>{1.005, 2.675}
                                          << QList<qint64>{101, 268};
        // A remainder split in more instalments than it has centavos.
        QTest::newRow("0,01 em 2") << QStringLiteral("divide") << QList<double>{0.01, 2} << QList<qint64>{};
        QTest::newRow("0,05 em 10") << QStringLiteral("divide") << QList<double>{0.05, 10} << QList<qint64>{};
        QTest::newRow("0,05 em 5") << QStringLiteral("divide") << QList<double>{0.05, 5} << QList<qint64>{1, 1, 1, 1, 1};
        QTest::newRow("1,005 em 2") << QStringLiteral("divide") << QList<double>{1.005, 2} << QList<qint64>{50, 51};
        // Partial receipt: the button is enabled exactly when the rule accepts.
        QTest::newRow("parcial deixa 0,01") << QStringLiteral("parcial") << QList<double>{1.005, 1.00}
                                            << QList<qint64>{100, 1};
        QTest::newRow("parcial 33,333") << QStringLiteral("parcial") << QList<double>{33.333, 33.32}
                                        << QList<qint64>{3332, 1};
        QTest::newRow("parcial sem resto") << QStringLiteral("parcial") << QList<double>{1.005, 1.01} << QList<qint64>{};
        // Three entries of 10,10 at 2,5 %: each nets 9,84; the summary 29,52, not 29,54.
        QTest::newRow("cartões") << QStringLiteral("cartao") << QList<double>{10.10, 2.5, 10.10, 2.5, 10.10, 2.5}
                                 << QList<qint64>{2952};
        QTest::newRow("cartões de taxas miúdas") << QStringLiteral("cartao")
                                                 << QList<double>{15.07, 2.5, 15.07, 2.5, 15.07, 2.5, 0.99, 2.5}
                                                 << QList<qint64>{1469 + 1469 + 1469 + 96};
    }
    void centavos()
    {
        QFETCH(QString, caminho);
        QFETCH(QList<double>, entrada);
        QFETCH(QList<qint64>, esperado);
        QList<qint64> obtido;
        if (caminho == QLatin1String("fatura"))
            obtido = fatura(entrada);
        else if (caminho == QLatin1String("divide"))
            obtido = divide(entrada.at(0), int(entrada.at(1)));
        else if (caminho == QLatin1String("parcial"))
            obtido = parcial(entrada.at(0), entrada.at(1));
        else
            obtido = cartao(entrada);
        QCOMPARE(obtido, esperado);
    }
};

QTEST_MAIN(TstCentavos)
#include "tst_centavos.moc"
