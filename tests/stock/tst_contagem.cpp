#include "platform/clock.h"
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "shell/session.h"
#include "stock/contagem.h"
#include "stock/extrato.h"
#include "stock/recalculo.h"
#include "stock/retirada.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"
#include "tests/common/conferelivrocaixa.h"

#include <QTest>

using Contagem::Tipo;

namespace {

const QString kSchema = QStringLiteral("tst_contagem");

int produto(double qtestoque, double quota, const QString &revenda = QStringLiteral("S"), double pcusto = 2.5)
{
    return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, qtestoque, quota, pcusto, custocont)"
                                   " VALUES ('PRODUTO', ?, ?, ?, ?, 4)"),
                    {revenda, qtestoque, quota, pcusto})
        .lastInsertId()
        .toInt();
}

double valor(const QString &coluna, int codprod)
{
    return Db::scalar(QStringLiteral("SELECT %1 FROM cadprod WHERE codprod = ?").arg(Db::checkedName(coluna)), {codprod})
        .toDouble();
}

// (tipo, qt) of the ledger rows of a product, in booking order.
QStringList razao(int codprod)
{
    QStringList r;
    for (const QSqlRecord &l : Db::rows(QStringLiteral("SELECT tipo, qt, numinvent FROM extratoitens WHERE codprod = ?"
                                                       " ORDER BY codextrato"),
                                        {codprod}))
        r << l.value(0).toString() + QLatin1Char(' ') + QString::number(l.value(1).toDouble());
    return r;
}

int anoServidor() { return Db::scalar(QStringLiteral("SELECT YEAR(CURRENT_DATE)")).toInt(); }

} // namespace

Q_DECLARE_METATYPE(Contagem::Tipo)

class TstContagem : public QObject
{
    Q_OBJECT
    int contador = 0;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("7");
        Session::NomeUsuario = QStringLiteral("ANA");
        Session::CodCaixa = QStringLiteral("3");
        contador = Db::exec(QStringLiteral("INSERT INTO cadfunc (nome) VALUES ('CONTADOR')")).lastInsertId().toInt();
    }

    void init()
    {
        for (const char *t : {"extratoitens", "inventarioitens", "inventario", "itensinventario", "cadinventario",
                              "cadprod", "estoque", "extratomp", "contaspagar", "contasreceber", "nfentradas",
                              "nfentradasitens", "nfsaidas", "nfsaidasitens", "producao", "producaoitens",
                              "pedidoitens", "pedido"})
            Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // Counted 7 over a stock of 10 typed, then 1 more came in: the physical
    // count books one 'SI' of -3 on top of the 11 (the movement since typing
    // is kept); the fiscal count sets the counted quantity and books nothing.
    // Counted equal to the stock at typing: no row, nothing moves.
    void aplicaContagem_data()
    {
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<double>("contado");
        QTest::addColumn<double>("final");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("physical loss") << Tipo::Fisico << 7.0 << 8.0 << QStringList{QStringLiteral("SI -3")};
        QTest::newRow("physical gain") << Tipo::Fisico << 12.5 << 13.5 << QStringList{QStringLiteral("EI 2.5")};
        QTest::newRow("physical equal") << Tipo::Fisico << 10.0 << 11.0 << QStringList{};
        QTest::newRow("fiscal loss") << Tipo::Fiscal << 7.0 << 7.0 << QStringList{};
        QTest::newRow("fiscal equal") << Tipo::Fiscal << 10.0 << 10.0 << QStringList{};
    }
    void aplicaContagem()
    {
        QFETCH(Tipo, tipo);
        QFETCH(double, contado);
        QFETCH(double, final);
        QFETCH(QStringList, linhas);
        const int p = produto(10, 10);
        const int outro = produto(5, 6);
        const int c = Contagem::Nova(tipo, QDate(2026, 6, 1));
        Contagem::InsereItem(tipo, c, {p, contado, contador});
        // Stock moved after typing.
        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 11, quota = 11 WHERE codprod = ?"), {p});
        QCOMPARE(Contagem::Aplica(tipo, c), 1);
        const QString contadorProd = Contagem::tabelas(tipo).contador;
        QCOMPARE(valor(contadorProd, p), final);
        QCOMPARE(valor(QStringLiteral("qtestoque"), outro), 5.0);
        QCOMPARE(valor(QStringLiteral("quota"), outro), 6.0);
        // The other counter is untouched.
        QCOMPARE(valor(tipo == Tipo::Fisico ? QStringLiteral("quota") : QStringLiteral("qtestoque"), p), 11.0);
        QCOMPARE(razao(p), linhas);
        const QSqlRecord cab = Contagem::Cabecalho(tipo, c);
        QCOMPARE(cab.value(QStringLiteral("atualizado")).toString(), QStringLiteral("S"));
        QCOMPARE(cab.value(QStringLiteral("usuarioatualiza")).toString(), QStringLiteral("ANA"));
        // A second application is refused and changes nothing.
        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 1, quota = 1 WHERE codprod = ?"), {p});
        QVERIFY_THROWS_EXCEPTION(Contagem::Recusa, Contagem::Aplica(tipo, c));
        QCOMPARE(valor(contadorProd, p), 1.0);
        QCOMPARE(razao(p), linhas);
        // An applied count takes no more lines.
        QVERIFY_THROWS_EXCEPTION(Contagem::Recusa, Contagem::InsereItem(tipo, c, {outro, 1, contador}));
    }

    // Typing refuses what would make a wrong line, and writes nothing.
    void insereItemRecusa_data()
    {
        QTest::addColumn<Tipo>("tipo");
        QTest::newRow("fiscal") << Tipo::Fiscal;
        QTest::newRow("physical") << Tipo::Fisico;
    }
    void insereItemRecusa()
    {
        QFETCH(Tipo, tipo);
        const int p = produto(10, 10, QStringLiteral("S"), 3.25);
        const int naoRevenda = produto(1, 1, QStringLiteral("N"));
        const int c = Contagem::Nova(tipo, QDate(2026, 6, 1));
        Contagem::InsereItem(tipo, c, {p, 4, contador});
        QVERIFY_THROWS_EXCEPTION(Contagem::Recusa, Contagem::InsereItem(tipo, c, {p, 5, contador}));
        QVERIFY_THROWS_EXCEPTION(Contagem::Recusa, Contagem::InsereItem(tipo, c, {naoRevenda, 5, contador}));
        QVERIFY_THROWS_EXCEPTION(Contagem::Recusa, Contagem::InsereItem(tipo, c, {999999, 5, contador}));
        QVERIFY_THROWS_EXCEPTION(Contagem::Recusa, Contagem::InsereItem(tipo, c, {p + 1000, 5, 999999}));
        QCOMPARE(Contagem::QuantidadeItens(tipo, c), 1);
        // The same product may be typed in another count.
        const int outra = Contagem::Nova(tipo, QDate(2026, 6, 2));
        Contagem::InsereItem(tipo, outra, {p, 5, contador});
        // The line keeps the stock and the cost it replaced; the difference
        // lists value it at that cost.
        const QList<QSqlRecord> l = Db::rows(Contagem::SqlLinhas(tipo, Contagem::Filtro::Todos, false), {c});
        QCOMPARE(l.size(), 1);
        QCOMPARE(l.first().value(QStringLiteral("diferenca")).toDouble(), -6.0);
        QCOMPARE(l.first().value(QStringLiteral("vldiferenca")).toDouble(), -19.5);
        QCOMPARE(Contagem::TotalDiferenca(tipo, c, Contagem::Filtro::Todos).toDouble(), -19.5);
        QVERIFY(!Contagem::TotalDiferenca(tipo, c, Contagem::Filtro::Positivos).isValid());
        QVERIFY(Db::rows(Contagem::SqlLinhas(tipo, Contagem::Filtro::Positivos, false), {c}).isEmpty());
        // A count with lines is not deleted; without, it is.
        QVERIFY_THROWS_EXCEPTION(Contagem::Recusa, Contagem::Exclui(tipo, c));
        Contagem::ExcluiItem(tipo, c, p);
        Contagem::Exclui(tipo, c);
        QVERIFY(Contagem::Cabecalho(tipo, c).isEmpty());
    }

    // Another workstation holds the count's header while this one types a
    // line. Let go while the line waits for it, the line is stored once, with
    // no word. Held past the person's short wait, the line is refused at once
    // saying so (not tried again for minutes) and nothing is stored; typed
    // again once the other has let go, it is stored.
    void insereItemComOutraEstacao_data()
    {
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<bool>("solta");
        QTest::newRow("fiscal, solta") << Tipo::Fiscal << true;
        QTest::newRow("physical, solta") << Tipo::Fisico << true;
        QTest::newRow("physical, segura") << Tipo::Fisico << false;
    }
    void insereItemComOutraEstacao()
    {
        QFETCH(Tipo, tipo);
        QFETCH(bool, solta);
        const int p = produto(10, 10);
        const int c = Contagem::Nova(tipo, QDate(2026, 6, 1));
        const QString cabecalho = Contagem::tabelas(tipo).cabecalho;
        const QString trava = QStringLiteral("SELECT codinvent FROM %1 WHERE codinvent = ? FOR UPDATE")
                                  .arg(Db::checkedName(cabecalho));
        qint64 item = 0;
        if (solta) {
            // It lets go as soon as it sees the line waiting.
            TestDb::OutraEstacao outra(kSchema, trava, {c}, Db::main(), 1);
            try {
                item = Contagem::InsereItem(tipo, c, {p, 7, contador});
            } catch (const Db::Error &e) {
                QFAIL(qPrintable(e.message()));
            }
            outra.termina();
            QVERIFY(outra.soltouAposEsperas());
            QVERIFY(outra.erro().isEmpty());
        } else {
            TestDb::EsperaCurta curta(Db::main());
            // Held until it is told to let go.
            TestDb::OutraEstacao outra(kSchema, trava, {c}, Db::main(), 1000);
            try {
                Contagem::InsereItem(tipo, c, {p, 7, contador});
                outra.termina();
                QFAIL(qPrintable(QStringLiteral("a linha foi gravada com o cabeçalho travado por outra estação"
                                                " (esperas vistas: %1, erro: %2)")
                                     .arg(outra.esperasVistas())
                                     .arg(outra.erro())));
            } catch (const Db::Error &e) {
                QCOMPARE(e.message(), Db::mensagemRegistroEmUso());
            }
            QCOMPARE(Contagem::QuantidadeItens(tipo, c), 0);
            // One try met the lock: the line was not tried again.
            QVERIFY2(outra.esperasVistas() <= 1, qPrintable(QString::number(outra.esperasVistas())));
            outra.termina();
            QVERIFY(!outra.soltouAposEsperas());
            QVERIFY(outra.erro().isEmpty());
            item = Contagem::InsereItem(tipo, c, {p, 7, contador});
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT coditem FROM %1 WHERE codinvent = ?")
                                .arg(Db::checkedName(Contagem::tabelas(tipo).itens)),
                            {c})
                     .toLongLong(),
                 item);
        QCOMPARE(Contagem::QuantidadeItens(tipo, c), 1);
    }

    // Zeroing the uncounted products of a physical count: each gets a line of
    // 0 by counter 0, and every line is applied, with no employee of code 0;
    // the lists show the zero lines too.
    void zeraNaoContados()
    {
        const int contado = produto(10, 10);
        const int esquecido = produto(4, 4);
        const int c = Contagem::Nova(Tipo::Fisico, QDate(2026, 6, 1));
        Contagem::InsereItem(Tipo::Fisico, c, {contado, 8, contador});
        QVERIFY(!Db::first(QStringLiteral("SELECT codfunc FROM cadfunc WHERE codfunc = 0")));
        QCOMPARE(Contagem::Aplica(Tipo::Fisico, c, true), 2);
        QCOMPARE(valor(QStringLiteral("qtestoque"), esquecido), 0.0);
        QCOMPARE(razao(esquecido), QStringList{QStringLiteral("SI -4")});
        QCOMPARE(razao(contado), QStringList{QStringLiteral("SI -2")});
        QCOMPARE(Db::rows(Contagem::SqlLinhas(Tipo::Fisico, Contagem::Filtro::Todos, false), {c}).size(), 2);
        QCOMPARE(Contagem::TotalDiferenca(Tipo::Fisico, c, Contagem::Filtro::Todos).toDouble(), -2 * 2.5 - 4 * 0.0);
    }

    // Both rebuilds against documents of every kind: only those that moved
    // the counter count (posted notes, order lines whose stock was taken);
    // ledger rows that name no order line are not read.
    void recalculo()
    {
        const int ano = anoServidor();
        const int p = produto(99, 99);
        const int parado = produto(7, 7);
        const int materia = produto(3, 3, QStringLiteral("N"));
        const int fornec = Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor) VALUES ('F')")).lastInsertId().toInt();
        // Entry notes of each kind, posted or not, and a posted return of a negotiated sale.
        const auto nota = [&](const QString &tipo, double qt, int codprod, const QDate &data, bool postada = true,
                              int negociada = 0) {
            const int n = Db::exec(QStringLiteral("INSERT INTO nfentradas (tipo, numnota, codfornec, dtentrada, dtatualizacao,"
                                                  " NumTransSaidaNfNegociar) VALUES (?, 1, ?, ?, ?, ?)"),
                                   {tipo, fornec, data, postada ? QVariant(data) : QVariant(QMetaType(QMetaType::QDate)),
                                    negociada == 0 ? QVariant() : QVariant(negociada)})
                              .lastInsertId()
                              .toInt();
            Db::exec(QStringLiteral("INSERT INTO nfentradasitens (numtransent, codprod, qtent) VALUES (?, ?, ?)"), {n, codprod, qt});
        };
        const QDate esteAno(ano, 1, 10);
        nota(QStringLiteral("A"), 100, p, esteAno);
        nota(QStringLiteral("B"), 20, p, esteAno);
        nota(QStringLiteral("AB"), 3, p, esteAno);
        nota(QStringLiteral("EC"), 1000, p, esteAno);
        nota(QStringLiteral("CT"), 1000, p, esteAno);
        nota(QStringLiteral("A"), 1000, p, esteAno, false);
        nota(QStringLiteral("AB"), 1000, p, esteAno, false);
        nota(QStringLiteral("AB"), 7, p, esteAno, true, 55);
        nota(QStringLiteral("B"), 5, materia, esteAno);
        // Order lines: taken at the line ('PN'), taken by billing ('SP'), an
        // open sale waiting for billing, an order out of the statistics, a quote.
        const auto pedido = [&](const QString &status, const QString &estatistica, double qt, const QString &linha) {
            const qint64 n = Db::exec(QStringLiteral("INSERT INTO pedido (status, Estatistica) VALUES (?, ?)"),
                                      {status, estatistica})
                                 .lastInsertId()
                                 .toLongLong();
            const qint64 item = Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt) VALUES (?, ?, ?)"),
                                         {n, p, qt})
                                    .lastInsertId()
                                    .toLongLong();
            if (!linha.isEmpty())
                Db::exec(QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped, coditem, contador)"
                                        " VALUES (?, ?, ?, ?, ?, 'N')"),
                         {p, qt, linha, n, item});
        };
        pedido(QStringLiteral("V"), QStringLiteral("S"), 4, QStringLiteral("PN"));
        pedido(QStringLiteral("V"), QStringLiteral("S"), 2, QStringLiteral("SP"));
        pedido(QStringLiteral("V"), QStringLiteral("S"), 50, QString());
        pedido(QStringLiteral("V"), QStringLiteral("N"), 50, QString());
        pedido(QStringLiteral("O"), QStringLiteral("S"), 60, QString());
        // Invoices: issued, cancelled, another purpose, an entry invoice.
        const auto nf = [&](const QString &entsai, const QVariant &dtcancel, const QString &finalidade, double qt) {
            const int n = Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, tipo, EntSai, Finalidade, serie, dtcancel,"
                                                  " dtemissao) VALUES (7, 'A', ?, ?, '1', ?, ?)"),
                                   {entsai, finalidade, dtcancel, esteAno})
                              .lastInsertId()
                              .toInt();
            Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, qtsaida) VALUES (?, 7, ?, ?)"),
                     {n, p, qt});
        };
        nf(QStringLiteral("SAIDA"), QVariant(QMetaType(QMetaType::QDate)), QStringLiteral("N"), 30);
        nf(QStringLiteral("SAIDA"), esteAno, QStringLiteral("N"), 500);
        nf(QStringLiteral("SAIDA"), QVariant(QMetaType(QMetaType::QDate)), QStringLiteral("D"), 500);
        nf(QStringLiteral("ENTRADA"), QVariant(QMetaType(QMetaType::QDate)), QStringLiteral("N"), 500);
        // Production: produced and consumed on a posted sheet; a sheet still
        // open has moved nothing and is not counted.
        const int prod = Db::exec(QStringLiteral("INSERT INTO producao (dtproducao, postado) VALUES (?, 'S')"), {esteAno})
                             .lastInsertId()
                             .toInt();
        Db::exec(QStringLiteral("INSERT INTO producaoitens (codproducao, codprod, qt) VALUES (?, ?, 6), (?, ?, -2)"),
                 {prod, p, prod, p});
        const int aberta1 = Db::exec(QStringLiteral("INSERT INTO producao (dtproducao, postado) VALUES (?, 'N')"), {esteAno})
                                .lastInsertId()
                                .toInt();
        Db::exec(QStringLiteral("INSERT INTO producaoitens (codproducao, codprod, qt) VALUES (?, ?, 9)"), {aberta1, p});
        // An applied and an open physical count.
        const int aplicada = Contagem::Nova(Tipo::Fisico, esteAno);
        Contagem::InsereItem(Tipo::Fisico, aplicada, {p, 101, contador});   // 99 -> 101: +2
        Contagem::Aplica(Tipo::Fisico, aplicada);
        const int aberta = Contagem::Nova(Tipo::Fisico, esteAno);
        Contagem::InsereItem(Tipo::Fisico, aberta, {p, 1, contador});
        // Ledger rows of every type code naming no order line: the rebuild does not read them.
        for (auto t : {Extrato::Tipo::PN, Extrato::Tipo::EN, Extrato::Tipo::SP, Extrato::Tipo::SD, Extrato::Tipo::EM,
                       Extrato::Tipo::EI, Extrato::Tipo::SI}) {
            Extrato::Movimento m(t, p, 1);
            m.contador = Extrato::Contador::Nenhum;
            Extrato::Lanca(m);
        }

        Recalculo::Fisico(Db::main());
        // 20 (B) + 3 (AB) + 7 (return) - 4 (line) - 2 (billing) + 2 (applied count).
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), 26.0);
        QCOMPARE(valor(QStringLiteral("qtestoque"), parado), 0.0);
        // Not for resale: no stock.
        QCOMPARE(valor(QStringLiteral("qtestoque"), materia), 0.0);

        // Fiscal, with no count of last year: all time. 100 + 3 - 30 + 6 - 2.
        Recalculo::Fiscal(Db::main());
        QCOMPARE(valor(QStringLiteral("quota"), p), 77.0);
        QCOMPARE(valor(QStringLiteral("quota"), parado), 0.0);

        // An applied fiscal count of last year: its lines are the start and
        // only this year's documents are added; older ones are left out.
        nota(QStringLiteral("A"), 1000, p, QDate(ano - 1, 12, 1));
        const int inicial = Contagem::Nova(Tipo::Fiscal, QDate(ano - 1, 12, 31));
        Contagem::InsereItem(Tipo::Fiscal, inicial, {p, 40, contador});
        Contagem::Aplica(Tipo::Fiscal, inicial);
        Recalculo::Fiscal(Db::main());
        QCOMPARE(valor(QStringLiteral("quota"), p), 117.0);
        QCOMPARE(valor(QStringLiteral("quota"), parado), 0.0);
    }

    // A rebuild stopped by a failing statement leaves every counter as it was.
    void recalculoInterrompido_data()
    {
        QTest::addColumn<bool>("fisico");
        QTest::newRow("physical") << true;
        QTest::newRow("fiscal") << false;
    }
    void recalculoInterrompido()
    {
        QFETCH(bool, fisico);
        const int a = produto(10, 20);
        const int b = produto(30, 40);
        Db::exec(QStringLiteral("CREATE TRIGGER trg_falha BEFORE UPDATE ON cadprod FOR EACH ROW"
                                " BEGIN IF NEW.codprod = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha';"
                                " END IF; END")
                     .arg(b));
        bool falhou = false;
        try {
            if (fisico)
                Recalculo::Fisico(Db::main());
            else
                Recalculo::Fiscal(Db::main());
        } catch (const Db::Error &) {
            falhou = true;
        }
        Db::exec(QStringLiteral("DROP TRIGGER trg_falha"));
        QVERIFY(falhou);
        QCOMPARE(valor(QStringLiteral("qtestoque"), a), 10.0);
        QCOMPARE(valor(QStringLiteral("quota"), a), 20.0);
        QCOMPARE(valor(QStringLiteral("qtestoque"), b), 30.0);
        QCOMPARE(valor(QStringLiteral("quota"), b), 40.0);
    }

    // A dated position rebuilt: one row per good, the fiscal stock from the
    // documents up to that day, the other columns of existing rows kept.
    void posicaoDeUmaData()
    {
        const QDate dia = QDate::currentDate().addDays(-10);
        const int comLinha = produto(1, 1);
        const int semLinha = produto(2, 2, QStringLiteral("S"), 6);
        produto(3, 3, QStringLiteral("N"));
        const int fornec = Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor) VALUES ('F')")).lastInsertId().toInt();
        const int cli = Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente) VALUES ('C')")).lastInsertId().toInt();
        Db::exec(QStringLiteral("INSERT INTO estoque (codprod, dtestoque, qt, quota, vlcusto, custocont) VALUES (?, ?, 9, 9, 1, 1)"),
                 {comLinha, dia});
        const auto nota = [&](const QDate &d, double qt) {
            const int n = Db::exec(QStringLiteral("INSERT INTO nfentradas (tipo, codfornec, dtentrada, dtatualizacao)"
                                                  " VALUES ('A', ?, ?, ?)"),
                                   {fornec, d, d})
                              .lastInsertId()
                              .toInt();
            Db::exec(QStringLiteral("INSERT INTO nfentradasitens (numtransent, codprod, qtent) VALUES (?, ?, ?)"),
                     {n, comLinha, qt});
        };
        nota(dia, 50);
        nota(dia.addDays(1), 1000);   // after the day
        const auto nf = [&](const QVariant &dtcancel, double qt) {
            const int n = Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, codcli, tipo, EntSai, dtcancel, dtemissao)"
                                                  " VALUES (8, ?, 'A', 'SAIDA', ?, ?)"),
                                   {cli, dtcancel, dia.addDays(-1)})
                              .lastInsertId()
                              .toInt();
            Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, qtsaida) VALUES (?, 8, ?, ?)"),
                     {n, comLinha, qt});
        };
        nf(QVariant(QMetaType(QMetaType::QDate)), 8);
        nf(dia, 100);   // cancelled
        Recalculo::Posicao(dia, Db::main());
        const QList<QSqlRecord> r = Db::rows(QStringLiteral("SELECT codprod, qt, quota, vlcusto, custocont FROM estoque"
                                                            " WHERE dtestoque = ? ORDER BY codprod"),
                                             {dia});
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).value(0).toInt(), comLinha);
        QCOMPARE(r.at(0).value(1).toDouble(), 9.0);
        QCOMPARE(r.at(0).value(2).toDouble(), 42.0);
        QCOMPARE(r.at(0).value(3).toDouble(), 1.0);
        QCOMPARE(r.at(1).value(0).toInt(), semLinha);
        QCOMPARE(r.at(1).value(2).toDouble(), 0.0);
        QCOMPARE(r.at(1).value(3).toDouble(), 6.0);
        QCOMPARE(r.at(1).value(4).toDouble(), 4.0);
        // Again: still one row per good.
        Recalculo::Posicao(dia, Db::main());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM estoque WHERE dtestoque = ?"), {dia}).toInt(), 2);
        // A day in the future is refused and writes nothing.
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, Recalculo::Posicao(QDate::currentDate().addDays(2), Db::main()));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM estoque")).toInt(), 2);
        // Stopped halfway: the rows it added are gone too.
        const QDate outro = dia.addDays(-1);
        Db::exec(QStringLiteral("CREATE TRIGGER trg_falha_estoque BEFORE UPDATE ON estoque FOR EACH ROW"
                                " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha'"));
        QVERIFY_THROWS_EXCEPTION(Db::Error, Recalculo::Posicao(outro, Db::main()));
        Db::exec(QStringLiteral("DROP TRIGGER trg_falha_estoque"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM estoque WHERE dtestoque = ?"), {outro}).toInt(), 0);
    }

    // Withdrawals: 'RA' lowers the stock; a damage of 2 units at 3.50 writes
    // an 'MA' of -2, a paid payable and a settled receivable of 7.00.
    void retirada()
    {
        Db::exec(QStringLiteral("UPDATE cadparametos SET codcli_empresa = 55, moedadinheiro = 1, ContaAvaria = 9"));
        const int p = produto(1, 0, QStringLiteral("S"), 3.5);
        Retirada::Pedido r;
        r.codprod = p;
        r.qt = 1.5;
        r.lote = 4;
        Retirada::Lanca(r);
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), -0.5);
        r.qt = 2;
        r.qtDigitada = QStringLiteral("2");
        r.avaria = true;
        r.observacao = QStringLiteral("12345678901234");   // 14
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, Retirada::Lanca(r));
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), -0.5);
        r.observacao = QStringLiteral("Caixa amassadá!");   // 15
        // The damage's paid payable reaches the day in the cash book, whose
        // daily sums agree with the rows once it is written.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadcliente (codcli, cliente) VALUES (55, 'A LOJA')"));
        ConfereLivroCaixa::Base();
        const QString livroAntes = ConfereLivroCaixa::LinhasDoDia(Clock::today());
        Retirada::Lanca(r);
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), -2.5);
        QVERIFY(ConfereLivroCaixa::LinhasDoDia(Clock::today()) != livroAntes);
        QCOMPARE(ConfereLivroCaixa::Divergentes(), QList<QDate>());
        const QList<QSqlRecord> mp = Db::rows(QStringLiteral("SELECT tipomov, qtde, lote, motivo FROM extratomp ORDER BY numtransmp"));
        QCOMPARE(mp.size(), 2);
        QCOMPARE(mp.at(0).value(0).toString(), QStringLiteral("RA"));
        QCOMPARE(mp.at(0).value(1).toDouble(), -1.5);
        QCOMPARE(mp.at(0).value(2).toInt(), 4);
        QCOMPARE(mp.at(0).value(3).toString(), QStringLiteral("RETIRADA AVULSA DO ALMOXARIFADO"));
        QCOMPARE(mp.at(1).value(0).toString(), QStringLiteral("MA"));
        QCOMPARE(mp.at(1).value(1).toDouble(), -2.0);
        QCOMPARE(mp.at(1).value(3).toString(), QStringLiteral("Caixa amassada!"));
        const QSqlRecord pagar = *Db::first(QStringLiteral("SELECT codcli, valor, vlpago, quitado, codconta, moeda, historico FROM contaspagar"));
        QCOMPARE(pagar.value(0).toInt(), 55);
        QCOMPARE(pagar.value(1).toDouble(), 7.0);
        QCOMPARE(pagar.value(2).toDouble(), 7.0);
        QCOMPARE(pagar.value(3).toString(), QStringLiteral("S"));
        QCOMPARE(pagar.value(4).toInt(), 9);
        QCOMPARE(pagar.value(5).toString(), QStringLiteral("1"));
        QCOMPARE(pagar.value(6).toString(), QStringLiteral("AVARIA DO PRODUTO: Cód. %1 - PRODUTO- QTDE: 2 LANÇADO POR ANA").arg(p));
        const QSqlRecord receber = *Db::first(QStringLiteral("SELECT codcli, vlliq, acertado, moeda, avulso, codcaixa FROM contasreceber"));
        QCOMPARE(receber.value(0).toInt(), 55);
        QCOMPARE(receber.value(1).toDouble(), 7.0);
        QCOMPARE(receber.value(2).toString(), QStringLiteral("S"));
        QCOMPARE(receber.value(3).toInt(), 1);
        QCOMPARE(receber.value(4).toString(), QStringLiteral("S"));
        QCOMPARE(receber.value(5).toInt(), 3);
        // No company customer: refused before any write.
        Db::exec(QStringLiteral("UPDATE cadparametos SET codcli_empresa = 0"));
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, Retirada::Lanca(r));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratomp")).toInt(), 2);
        QCOMPARE(valor(QStringLiteral("qtestoque"), p), -2.5);
    }
};

QTEST_GUILESS_MAIN(TstContagem)
#include "tst_contagem.moc"
