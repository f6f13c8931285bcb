/*
 * Builds small product trees, orders and loads in a test database, calls the production functions
 * on them and compares the rows and counters they leave. Helper methods insert the rows directly,
 * so a test depends only on the function it checks. The order tests follow one path: a load with
 * orders is exploded into raw materials, the order is generated, started and finished, and each
 * step needs the status left by the one before. The sheet tests go from opening through lines to a
 * single posting. Refusals are expected as RecusaProducao, mostly followed by a check that nothing
 * was written.
 */
#include "production/carga.h"
#include "production/fichaproducao.h"
#include "production/ordemproducao.h"

#include "platform/db.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QTest>

// Production orders of a load and production sheets against the database:
// the explosion, the moves A -> P -> F with the counters and ledger rows they
// touch, the sheet posting in both generations, and the loads themselves.
class TstOrdemProducao : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls initTestCase once, then init before each test function and again before each
    // data row, so the rows of one table do not see each other's writes.
    void initTestCase();
    void init();
    void explosaoPura_data();
    void explosaoPura();
    void explosaoDoLote_data();
    void explosaoDoLote();
    void ciclo_data();
    void ciclo();
    void geracaoRecusadaNadaEscreve_data();
    void geracaoRecusadaNadaEscreve();
    void finalizaSemItensFicaIniciada();
    void extratoMPRecusas();
    void extratoMPRetiradaDeProduto();
    void postaFicha_data();
    void postaFicha();
    void fichaRecusas();
    void fichaSemEstoqueSoMoveQuota();
    void fichaPrimeiraGeracaoSemProdutoLigado();
    void agrupaECancelaLote();
    void devolucao();
    void carregadoRecusas_data();
    void carregadoRecusas();

private:
    // Inserts a product and returns its new key. The one estoque argument fills both qtestoque and
    // quota, so the two counters start equal and a later difference comes from the code under
    // test.
    int produto(const QString &descricao, const QString &tipo, double estoque = 0, double custocont = 0);
    int inacabado1(const QString &descricao, double qt = 0);
    int materia1(const QString &descricao, int codprod, double qt = 0);
    // Adds one bill line. nivelFinal picks the table: true links a finished product to an
    // unfinished one, false links an unfinished one to a raw material.
    void bom(int pai, int filho, double qt, bool nivelFinal);
    // Inserts an order with its lines and returns its number. With loteNasLinhas false only the
    // header carries the load, and lote 0 leaves the load NULL in both places.
    qint64 pedido(int lote, const QList<QPair<int, double>> &linhas, bool loteNasLinhas = true, double vl = 100);
    double estoque(int codprod, const char *coluna = "qtestoque");
    int lote();
    // MESA = 2 TAMPO + 1 PE; TAMPO = 3 MADEIRA + 0,5 COLA; PE = 1 MADEIRA.
    struct Arvore
    {
        int mesa = 0, tampo = 0, pe = 0, madeira = 0, cola = 0;   // raw codes of the generation
        int madeiraProd = 0, colaProd = 0;                           // their stock products
    };
    // Creates the tree in the tables of the given generation. In the current one raw materials are
    // products, so madeira equals madeiraProd; in the first they are separate rows linked to a
    // product.
    Arvore monta(Geracao g);
};

// Lets Geracao travel through addColumn and QFETCH. It must stand at global scope, before the
// first use of the type in a data table.
Q_DECLARE_METATYPE(Geracao)

int TstOrdemProducao::produto(const QString &descricao, const QString &tipo, double estoque, double custocont)
{
    return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima, revenda, qtestoque, quota, custocont)"
                                   " VALUES (?, ?, 'S', ?, ?, ?)"),
                    {descricao, tipo, estoque, estoque, custocont})
        .lastInsertId()
        .toInt();
}

int TstOrdemProducao::inacabado1(const QString &descricao, double qt)
{
    return Db::exec(QStringLiteral("INSERT INTO cadprodinacabado (descricao, qt) VALUES (?, ?)"), {descricao, qt})
        .lastInsertId()
        .toInt();
}

int TstOrdemProducao::materia1(const QString &descricao, int codprod, double qt)
{
    // Code 0 means no linked product and is stored as a typed NULL, which the PREGO and TINTA
    // cases rely on.
    return Db::exec(QStringLiteral("INSERT INTO cadmateriaprima (descricao, codprod, qt) VALUES (?, ?, ?)"),
                    {descricao, codprod == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(codprod), qt})
        .lastInsertId()
        .toInt();
}

void TstOrdemProducao::bom(int pai, int filho, double qt, bool nivelFinal)
{
    if (nivelFinal)
        Db::exec(QStringLiteral("INSERT INTO cadmaterial (codprod, codprodi, qt) VALUES (?, ?, ?)"), {pai, filho, qt});
    else
        Db::exec(QStringLiteral("INSERT INTO cadmaterialprodi (codprodi, codmateriaprima, qt) VALUES (?, ?, ?)"),
                 {pai, filho, qt});
}

qint64 TstOrdemProducao::pedido(int lote, const QList<QPair<int, double>> &linhas, bool loteNasLinhas, double vl)
{
    // The load is NULL, not 0, for an order outside any load. vlliquido feeds the total that the
    // generated order sums up.
    const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (tipopedido, dtpedido, lote, vlliquido) VALUES ('V', CURRENT_DATE, ?, ?)"),
                                   {lote == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(lote), vl})
                              .lastInsertId()
                              .toLongLong();
    for (const auto &l : linhas)
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, lote) VALUES (?, ?, ?, ?)"),
                 {numped, l.first, l.second,
                  loteNasLinhas && lote ? QVariant(lote) : QVariant(QMetaType::fromType<int>())});
    // The order number is returned so that a test can later move this order in or out of a load.
    return numped;
}

double TstOrdemProducao::estoque(int codprod, const char *coluna)
{
    // A column name cannot be a bound parameter, so it is pasted into the text. Pass only literal
    // column names such as "quota" or "custocont"; the product code stays bound.
    return Db::scalar(QStringLiteral("SELECT %1 FROM cadprod WHERE codprod = ?").arg(QLatin1String(coluna)), {codprod})
        .toDouble();
}

int TstOrdemProducao::lote()
{
    // The name is given in lower case on purpose of the later check: agrupaECancelaLote expects it
    // stored as VIAGEM NORTE. Each call makes a new load, even with the same name.
    DadosLote d;
    d.lote = QStringLiteral("viagem norte");
    d.codfunc = 7;
    return GravaLote(d);
}

TstOrdemProducao::Arvore TstOrdemProducao::monta(Geracao g)
{
    Arvore t;
    t.mesa = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    t.madeiraProd = produto(QStringLiteral("MADEIRA"), QStringLiteral("S"), 100, 2);
    t.colaProd = produto(QStringLiteral("COLA"), QStringLiteral("S"), 100, 10);
    if (g == Geracao::Atual) {
        // TAMPO is created before PE, and its bill line is added first too. explosaoDoLote reads
        // the results by position, with TAMPO at index 0 and PE at index 1, so keep this order.
        t.tampo = produto(QStringLiteral("TAMPO"), QStringLiteral("I"));
        t.pe = produto(QStringLiteral("PE"), QStringLiteral("I"));
        t.madeira = t.madeiraProd;
        t.cola = t.colaProd;
    } else {
        t.tampo = inacabado1(QStringLiteral("TAMPO"));
        t.pe = inacabado1(QStringLiteral("PE"));
        // Here the raw material has its own balance of 100 beside the 100 of its linked product.
        // Equal starting figures let the tests tell which of the two a function moves: starting an
        // order takes from this one, posting a sheet from the product.
        t.madeira = materia1(QStringLiteral("MADEIRA"), t.madeiraProd, 100);
        t.cola = materia1(QStringLiteral("COLA"), t.colaProd, 100);
    }
    bom(t.mesa, t.tampo, 2, true);
    bom(t.mesa, t.pe, 1, true);
    bom(t.tampo, t.madeira, 3, false);
    bom(t.tampo, t.cola, 0.5, false);
    bom(t.pe, t.madeira, 1, false);
    return t;
}

void TstOrdemProducao::initTestCase()
{
    // The database must exist before init runs its deletes. The session user is set here because
    // the tests look for ANA in the usuario columns of the order, the ledger, the stock moves and
    // the load.
    TestDb::createFresh(QStringLiteral("tst_ordemproducao"));
    Session::CodUsuario = QStringLiteral("3");
    Session::NomeUsuario = QStringLiteral("ANA");
}

void TstOrdemProducao::init()
{
    // A test that writes to a further table must add it to this list, or its rows remain for the
    // next test and upset the plain COUNT(*) checks.
    for (const char *t : {"cadmaterial", "cadmaterialprodi", "cadmateriaprima", "cadprodinacabado", "cadprod", "pedido",
                          "pedidoitens", "cadlote", "cados", "itensos", "itensosinacabado", "movitens", "extratomp",
                          "producao", "producaoitens", "loteitens", "extratoitens", "itensosestoque"})
        Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

void TstOrdemProducao::explosaoPura_data()
{
    // The values of each row below must follow the order and types of these columns. The
    // unfinished quantities are what the sales call for, before stock is taken off.
    QTest::addColumn<QList<LinhaVendida>>("vendas");
    QTest::addColumn<bool>("usaEstoque");
    QTest::addColumn<QList<double>>("inacabados");   // per bill line, in key order
    QTest::addColumn<double>("madeira");
    QTest::addColumn<double>("cola");
    QTest::addColumn<QList<int>>("semEstrutura");
    // Bill: 1 = MESA(10) -> TAMPO(20) x2; 2 = MESA -> PE(21) x1; 3 = BANCO(11) -> PE x4.
    // TAMPO = 3 MADEIRA(30) + 0,5 COLA(31); PE = 1 MADEIRA.
    QTest::newRow("uma mesa") << QList<LinhaVendida>{{10, 1}} << false << QList<double>{2, 1} << 7.0 << 1.0
                              << QList<int>{};
    // Two lines of the same product, 2 + 1 = 3 MESA, give 6 TAMPO and 3 PE. MADEIRA is 6 x 3 + 3 x
    // 1 = 21 and COLA 6 x 0.5 = 3.
    QTest::newRow("linhas somadas por produto")
        << QList<LinhaVendida>{{10, 2}, {10, 1}} << false << QList<double>{6, 3} << 21.0 << 3.0 << QList<int>{};
    // PE is used by both products and stays on two result lines, 1 for MESA and 2 x 4 = 8 for
    // BANCO. The raw material adds them up: 2 x 3 + 9 x 1 = 15 MADEIRA.
    QTest::newRow("inacabado em dois produtos")
        << QList<LinhaVendida>{{10, 1}, {11, 2}} << false << QList<double>{2, 1, 8} << 15.0 << 1.0 << QList<int>{};
    // Product 99 has no bill, so it is reported in semEstrutura while the figures of MESA stay as
    // in the first row.
    QTest::newRow("produto sem estrutura")
        << QList<LinhaVendida>{{10, 1}, {99, 5}} << false << QList<double>{2, 1} << 7.0 << 1.0 << QList<int>{99};
    // Stock: 1 TAMPO and 5 PE already built: need 1 TAMPO, 0 PE.
    QTest::newRow("aproveita estoque") << QList<LinhaVendida>{{10, 1}} << true << QList<double>{2, 1} << 3.0 << 0.5
                                       << QList<int>{};
}

// Runs the explosion on structures built in memory, without the database. It checks both levels:
// quantities per bill line first, then the raw material totals.
void TstOrdemProducao::explosaoPura()
{
    QFETCH(QList<LinhaVendida>, vendas);
    QFETCH(bool, usaEstoque);
    QFETCH(QList<double>, inacabados);
    QFETCH(double, madeira);
    QFETCH(double, cola);
    QFETCH(QList<int>, semEstrutura);
    Estruturas bom;
    // Key 2 is listed before key 1 so that the check on the first result proves the ordering by
    // key, not by the order given here.
    bom.finais = {{2, 10, 21, 1, {}, {}}, {1, 10, 20, 2, {}, {}}, {3, 11, 21, 4, {}, {}}};
    bom.inacabados = {{20, 30, 3, 0, 0, {}, {}}, {20, 31, 0.5, 0, 0, {}, {}}, {21, 30, 1, 0, 0, {}, {}}};
    // Stock is keyed by unfinished product, so both PE lines receive the same 5. It is filled in
    // for each data row; usaEstoque alone decides whether the explosion uses it.
    const QMap<int, double> estoque{{20, 1}, {21, 5}};
    for (LinhaFinal &f : bom.finais)
        f.estoque = estoque.value(f.codprodi);
    const Explosao e = Explode(vendas, bom, usaEstoque);
    // The size is compared first because QCOMPARE leaves the test on a mismatch, which keeps the
    // indexed reads below within the list.
    QCOMPARE(e.inacabados.size(), inacabados.size());
    for (int i = 0; i < inacabados.size(); ++i)
        QCOMPARE(e.inacabados[i].qt, inacabados[i]);
    QCOMPARE(e.inacabados[0].chave, 1);
    QCOMPARE(e.materias.value(30), madeira);
    QCOMPARE(e.materias.value(31), cola);
    QCOMPARE(e.semEstrutura, semEstrutura);
    // What the stock covers is kept for the start: all of PE's need, one TAMPO.
    if (usaEstoque)
        QCOMPARE(e.aproveitados, (QMap<int, double>{{20, 1}, {21, 1}}));
    else
        QVERIFY(e.aproveitados.isEmpty());
}

void TstOrdemProducao::explosaoDoLote_data()
{
    QTest::addColumn<Geracao>("geracao");
    QTest::newRow("atual") << Geracao::Atual;
    QTest::newRow("primeira") << Geracao::Primeira;
}

void TstOrdemProducao::explosaoDoLote()
{
    QFETCH(Geracao, geracao);
    const Arvore t = monta(geracao);
    const int l = lote();
    // A second load with 50 MESA stands beside the first. If the explosion ignored the load
    // number, the totals would jump far beyond the 3 MESA expected.
    const int outro = lote();
    pedido(l, {{t.mesa, 2}});
    // Entered under the current load: header only; it counts all the same.
    pedido(l, {{t.mesa, 1}}, false);
    pedido(outro, {{t.mesa, 50}});
    const ExplosaoCarga e = ExplosaoDoLote(geracao, l, false);
    QCOMPARE(e.inacabados.size(), 2);
    QCOMPARE(e.inacabados[0].codprodi, t.tampo);
    // Both orders of the load count: 2 + 1 = 3 MESA, so 3 x 2 = 6 TAMPO and 3 x 1 = 3 PE.
    QCOMPARE(e.inacabados[0].qt, 6.0);
    QCOMPARE(e.inacabados[1].qt, 3.0);
    // MADEIRA: 6 TAMPO x 3 + 3 PE x 1; COLA: 6 x 0,5.
    QCOMPARE(e.materias.value(t.madeira), 21.0);
    QCOMPARE(e.materias.value(t.cola), 3.0);
    // value() gives 0 for a missing key and says nothing of extra ones, so the size check proves
    // that no other raw material got in.
    QCOMPARE(e.materias.size(), 2);
}

void TstOrdemProducao::ciclo_data() { explosaoDoLote_data(); }

// Takes one order through its whole life, A to P to F, in each generation. Each move is also tried
// at the wrong time or a second time, and the counters are read again to show that the refusal
// changed nothing.
void TstOrdemProducao::ciclo()
{
    QFETCH(Geracao, geracao);
    const Arvore t = monta(geracao);
    const int l = lote();
    pedido(l, {{t.mesa, 2}}, true, 150);
    pedido(l, {{t.mesa, 1}}, false, 50.5);

    // Generating also writes the order number on the load, which is what later blocks a second
    // order for it. The net value is the sum of both orders, 150 + 50.5 = 200.5.
    const int codos = GeraOS(geracao, l, false);
    QCOMPARE(Db::scalar("SELECT codos FROM cadlote WHERE codlote = ?", {l}).toInt(), codos);
    const auto os = Db::first("SELECT status, qtpedidos, vlliquido, usuario FROM cados WHERE codos = ?", {codos});
    QVERIFY(os);
    QCOMPARE(os->value(0).toString(), QString("A"));
    QCOMPARE(os->value(1).toInt(), 2);
    QCOMPARE(os->value(2).toDouble(), 200.5);
    QCOMPARE(os->value(3).toString(), QString("ANA"));
    QCOMPARE(Db::scalar("SELECT SUM(qt) FROM itensos WHERE codos = ? AND codmateriaprima = ?", {codos, t.madeira}).toDouble(),
             21.0);
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM itensosinacabado WHERE codos = ?", {codos}).toInt(), 2);
    // A load with an order is generated once.
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, GeraOS(geracao, l, false));
    // Finishing before the start is refused.
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, FinalizaOS(codos));

    // The count of 2 matches the ledger rows checked further down: one for MADEIRA and one for
    // COLA, however many unfinished products use them.
    QCOMPARE(IniciaOS(geracao, codos), 2);
    QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {codos}).toString(), QString("P"));
    // The date is compared inside the query, so the result is 1 when the row carries the
    // database's current day and the test need not know the date.
    const auto mp = Db::first("SELECT qtde, tipomov, lote, motivo, usuario, dtmov = CURRENT_DATE FROM extratomp"
                              " WHERE codmateria = ?",
                              {t.madeira});
    QVERIFY(mp);
    QCOMPARE(mp->value(0).toDouble(), -21.0);
    QCOMPARE(mp->value(1).toString(), QString("PR"));
    QCOMPARE(mp->value(2).toInt(), l);
    QCOMPARE(mp->value(3).toString(), kMotivoProducaoComum);
    QCOMPARE(mp->value(4).toString(), QString("ANA"));
    QCOMPARE(mp->value(5).toInt(), 1);
    // The raw material of the generation in use falls, and only it.
    if (geracao == Geracao::Atual) {
        // 100 - 21 = 79 MADEIRA and 100 - 6 x 0.5 = 97 COLA. Starting an order lowers quota
        // together with the physical stock, unlike the MA row in extratoMPRetiradaDeProduto.
        QCOMPARE(estoque(t.madeiraProd), 79.0);
        QCOMPARE(estoque(t.madeiraProd, "quota"), 79.0);
        QCOMPARE(estoque(t.colaProd), 97.0);
    } else {
        QCOMPARE(Db::scalar("SELECT qt FROM cadmateriaprima WHERE codmateria = ?", {t.madeira}).toDouble(), 79.0);
        QCOMPARE(estoque(t.madeiraProd), 100.0);
    }
    // A second press changes nothing.
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, IniciaOS(geracao, codos));
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM extratomp").toInt(), 2);
    if (geracao == Geracao::Atual)
        QCOMPARE(estoque(t.madeiraProd), 79.0);

    // Returns 1 because the two orders sold the same product: their 2 + 1 MESA enter stock as one
    // move of 3.
    QCOMPARE(FinalizaOS(codos), 1);
    QCOMPARE(estoque(t.mesa), 3.0);
    QCOMPARE(estoque(t.mesa, "quota"), 3.0);
    const auto mov = Db::first("SELECT codprod, qt, tipo, usuario FROM movitens WHERE codos = ?", {codos});
    QVERIFY(mov);
    QCOMPARE(mov->value(0).toInt(), t.mesa);
    QCOMPARE(mov->value(1).toDouble(), 3.0);
    QCOMPARE(mov->value(2).toString(), QString("OS"));
    QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {codos}).toString(), QString("F"));
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, FinalizaOS(codos));
    // Still 3 and not 6: the refused second finish added no stock.
    QCOMPARE(estoque(t.mesa), 3.0);
}

void TstOrdemProducao::geracaoRecusadaNadaEscreve_data()
{
    QTest::addColumn<bool>("comInacabado");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem estrutura") << false << kSemInacabado;
    QTest::newRow("inacabado sem materia") << true << kSemMateria;
}

void TstOrdemProducao::geracaoRecusadaNadaEscreve()
{
    QFETCH(bool, comInacabado);
    QFETCH(QString, mensagem);
    const int cadeira = produto(QStringLiteral("CADEIRA"), QStringLiteral("N"));
    // With this line CADEIRA has an unfinished part, but ASSENTO has no bill of its own, so the
    // explosion yields no raw material. Without it the explosion stops one level earlier, and each
    // case has its own message.
    if (comInacabado)
        bom(cadeira, produto(QStringLiteral("ASSENTO"), QStringLiteral("I")), 1, true);
    const int l = lote();
    pedido(l, {{cadeira, 4}});
    try {
        GeraOS(Geracao::Atual, l, false);
        QFAIL("gerada");
    } catch (const RecusaProducao &e) {
        // Only the start is compared because the text can go on with details such as the product's
        // name.
        QVERIFY2(e.mensagem().startsWith(mensagem), qPrintable(e.mensagem()));
        // The product without a bill is named.
        if (!comInacabado)
            QVERIFY(e.mensagem().contains(QStringLiteral("CADEIRA")));
    }
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM cados").toInt(), 0);
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM itensosinacabado").toInt(), 0);
    // codos 0 marks a load without an order, so after the refusal the load can still be generated
    // once its bill is complete.
    QCOMPARE(Db::scalar("SELECT codos FROM cadlote WHERE codlote = ?", {l}).toInt(), 0);
}

void TstOrdemProducao::finalizaSemItensFicaIniciada()
{
    const Arvore t = monta(Geracao::Atual);
    const int l = lote();
    const qint64 numped = pedido(l, {{t.mesa, 1}});
    const int codos = GeraOS(Geracao::Atual, l, false);
    IniciaOS(Geracao::Atual, codos);
    // Only the header loses the load; the order's lines keep it. The finish must still find no
    // items, which shows that the header decides what belongs to the load, as in the header-only
    // orders elsewhere.
    Db::exec("UPDATE pedido SET lote = NULL WHERE numped = ?", {numped});
    try {
        FinalizaOS(codos);
        QFAIL("finalizada");
    } catch (const RecusaProducao &e) {
        QCOMPARE(e.mensagem(), kSemItensFinaliza);
    }
    // The refused finish leaves the order started and without stock moves.
    QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {codos}).toString(), QString("P"));
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM movitens").toInt(), 0);
}

void TstOrdemProducao::extratoMPRecusas()
{
    ExtratoMP::Movimento m;
    m.geracao = Geracao::Primeira;
    // The table was emptied by init, so this code matches no raw material. The movement itself is
    // otherwise valid, which leaves the unknown code as the reason for the refusal.
    m.codmateria = 424242;
    m.qtde = -1;
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, ExtratoMP::Lanca(m));
    m.codmateria = materia1(QStringLiteral("TINTA"), 0, 5);
    // The raw material now exists with a balance of 5, so here it is the zero quantity that is
    // refused.
    m.qtde = 0;
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, ExtratoMP::Lanca(m));
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM extratomp").toInt(), 0);
    m.qtde = -2;
    m.tipo = ExtratoMP::Tipo::MA;
    QVERIFY(ExtratoMP::Lanca(m) > 0);
    // The quantity carries its own sign: 5 + (-2) = 3.
    QCOMPARE(Db::scalar("SELECT qt FROM cadmateriaprima WHERE codmateria = ?", {m.codmateria}).toDouble(), 3.0);
    QCOMPARE(Db::scalar("SELECT tipomov FROM extratomp").toString(), QString("MA"));
}

// In the current generation a withdrawal or damage row of a raw material (a
// product) moves the physical stock only, as a warehouse withdrawal does: the
// counters' rebuild sums those rows into the physical stock and nothing into
// the fiscal one.
void TstOrdemProducao::extratoMPRetiradaDeProduto()
{
    const int cod = produto(QStringLiteral("VERNIZ"), QStringLiteral("S"), 10);
    ExtratoMP::Movimento m;
    m.geracao = Geracao::Atual;
    m.codmateria = cod;
    m.qtde = -2;
    m.tipo = ExtratoMP::Tipo::MA;
    QVERIFY(ExtratoMP::Lanca(m) > 0);
    QCOMPARE(estoque(cod), 8.0);
    QCOMPARE(estoque(cod, "quota"), 10.0);
    QCOMPARE(Db::scalar("SELECT qtde FROM extratomp WHERE codmateria = ?", {cod}).toDouble(), -2.0);
}

void TstOrdemProducao::postaFicha_data() { explosaoDoLote_data(); }

// Posts a sheet of 2 + 1 MESA in each generation. Both must move the stock products: the first
// generation reaches them through the product linked to each raw material.
void TstOrdemProducao::postaFicha()
{
    QFETCH(Geracao, geracao);
    const Arvore t = monta(geracao);
    const int cod = AbreProducao();
    InsereItemProducao(cod, t.mesa, 2);
    InsereItemProducao(cod, t.mesa, 1);   // a product on two lines is posted twice
    OpcoesPostagem op;
    op.geracao = geracao;
    op.codprodexterno = 77;
    // One negative line a raw material for the whole sheet: MADEIRA and COLA.
    QCOMPARE(PostaProducao(cod, op), 2);
    QCOMPARE(estoque(t.mesa), 3.0);
    QCOMPARE(estoque(t.mesa, "quota"), 3.0);
    // MADEIRA: 3 x (2 x 3 + 1 x 1) = 21; COLA: 3 x 2 x 0,5 = 3.
    QCOMPARE(estoque(t.madeiraProd), 79.0);
    QCOMPARE(estoque(t.colaProd, "quota"), 97.0);
    // Consumption is stored on the sheet itself as negative lines under the stock product's code,
    // beside the positive lines of what was produced.
    QCOMPARE(Db::scalar("SELECT SUM(qt) FROM producaoitens WHERE codproducao = ? AND codprod = ?", {cod, t.madeiraProd})
                 .toDouble(),
             -21.0);
    QCOMPARE(Db::scalar("SELECT codprodexterno FROM producao WHERE codproducao = ?", {cod}).toInt(), 77);
    // The accounting cost of one MESA: 2 TAMPO x (3 x 2 + 0,5 x 10) + 1 PE x (1 x 2) = 24
    // in the current generation; the first generation leaves it.
    QCOMPARE(estoque(t.mesa, "custocont"), geracao == Geracao::Atual ? 24.0 : 0.0);
    // Posted once: a second posting is refused and writes nothing.
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, PostaProducao(cod, op));
    QCOMPARE(estoque(t.mesa), 3.0);
    // Two product lines plus one consumption line each for MADEIRA and COLA. A repeated posting
    // would have added to these 4.
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM producaoitens WHERE codproducao = ?", {cod}).toInt(), 4);
}

void TstOrdemProducao::fichaRecusas()
{
    const Arvore t = monta(Geracao::Atual);
    const int cod = AbreProducao();
    // A quantity as small as 0.0004 is refused too, although it is above zero, so a plain test for
    // positive values would not be enough.
    for (double qt : {0.0, -1.0, 0.0004})
        QVERIFY_THROWS_EXCEPTION(RecusaProducao, InsereItemProducao(cod, t.mesa, qt));
    // A raw material is not produced on a sheet.
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, InsereItemProducao(cod, t.madeiraProd, 1));
    // An empty sheet is not posted.
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, PostaProducao(cod, {}));
    const int linha = InsereItemProducao(cod, t.mesa, 1);
    const int outra = InsereItemProducao(cod, t.mesa, 4);
    // Removing the line of 4 before posting leaves only the line of 1, hence the stock of 1, not
    // 5, checked below.
    QVERIFY(ExcluiItemProducao(outra));
    PostaProducao(cod, {});
    // A posted line stays: its moves are in stock.
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, ExcluiItemProducao(linha));
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, CancelaProducao(cod));
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, InsereItemProducao(cod, t.mesa, 1));
    QCOMPARE(estoque(t.mesa), 1.0);
    // A sheet not posted is cancelled whole.
    const int outraFicha = AbreProducao();
    InsereItemProducao(outraFicha, t.mesa, 1);
    CancelaProducao(outraFicha);
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM producaoitens WHERE codproducao = ?", {outraFicha}).toInt(), 0);
    QVERIFY(!Db::first("SELECT 1 FROM producao WHERE codproducao = ?", {outraFicha}));
}

void TstOrdemProducao::fichaSemEstoqueSoMoveQuota()
{
    const Arvore t = monta(Geracao::Atual);
    const int cod = AbreProducao();
    InsereItemProducao(cod, t.mesa, 1);
    OpcoesPostagem op;
    // Without physical stock the posting touches quota alone. One MESA takes 2 x 3 + 1 = 7
    // MADEIRA, so quota goes from 100 to 93 while qtestoque stays, and the accounting cost is not
    // updated either.
    op.comEstoque = false;
    PostaProducao(cod, op);
    QCOMPARE(estoque(t.mesa, "quota"), 1.0);
    QCOMPARE(estoque(t.mesa), 0.0);
    QCOMPARE(estoque(t.madeiraProd, "quota"), 93.0);
    QCOMPARE(estoque(t.madeiraProd), 100.0);
    QCOMPARE(estoque(t.mesa, "custocont"), 0.0);
}

void TstOrdemProducao::fichaPrimeiraGeracaoSemProdutoLigado()
{
    const Arvore t = monta(Geracao::Primeira);
    // PREGO has no linked product, so its consumption has no stock product to be taken from. It
    // hangs under PE, two levels below the MESA on the sheet, and one such material is enough to
    // refuse the whole posting.
    const int solta = materia1(QStringLiteral("PREGO"), 0);
    bom(t.pe, solta, 4, false);
    const int cod = AbreProducao();
    InsereItemProducao(cod, t.mesa, 1);
    OpcoesPostagem op;
    op.geracao = Geracao::Primeira;
    try {
        PostaProducao(cod, op);
        QFAIL("postada");
    } catch (const RecusaProducao &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("PREGO")), qPrintable(e.mensagem()));
    }
    // Nothing half-done: counters and lines as before.
    QCOMPARE(estoque(t.mesa), 0.0);
    QCOMPARE(estoque(t.madeiraProd), 100.0);
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM producaoitens WHERE codproducao = ?", {cod}).toInt(), 1);
    // The sheet stays unposted, so it can be posted later, once PREGO is linked to a product.
    QCOMPARE(Db::scalar("SELECT postado FROM producao WHERE codproducao = ?", {cod}).toString(), QString("N"));
}

void TstOrdemProducao::agrupaECancelaLote()
{
    const int l = lote();
    QCOMPARE(Db::scalar("SELECT CONCAT(lote, '|', codos, '|', usuario) FROM cadlote WHERE codlote = ?", {l}).toString(),
             QString("VIAGEM NORTE|0|ANA"));
    // The lines use bare codes 1 and 2 with no product behind them, since grouping works on the
    // orders and their lines only.
    const qint64 p1 = pedido(0, {{1, 1}, {2, 2}});
    const qint64 p2 = pedido(0, {{1, 1}});
    AgrupaPedido(l, p1);
    AgrupaPedido(l, p2);
    // 2 + 1 lines: grouping writes the load on the order's lines as well as on its header, and
    // releasing or cancelling must clear both.
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM pedidoitens WHERE lote = ?", {l}).toInt(), 3);
    // An order already in a load is not taken again.
    const int outro = lote();
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, AgrupaPedido(outro, p1));
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, AgrupaPedido(0, p1));
    // p2 has to be free again here, so that its refusal below comes from the closed load and not
    // from being in a load already.
    LiberaPedido(p2);
    QVERIFY(Db::scalar("SELECT lote FROM pedido WHERE numped = ?", {p2}).isNull());
    QVERIFY(Db::scalar("SELECT lote FROM pedidoitens WHERE numped = ?", {p2}).isNull());

    // Closed and ordered loads take no order and are not cancelled.
    Db::exec("UPDATE cadlote SET dtconclusao = CURRENT_DATE WHERE codlote = ?", {outro});
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, AgrupaPedido(outro, p2));
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, CancelaLote(outro));
    // The number is set by hand and no such order exists: a nonzero codos on the load is enough to
    // block the cancelling. It goes back to 0 below for the cancel that must succeed.
    Db::exec("UPDATE cadlote SET codos = 5 WHERE codlote = ?", {l});
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, CancelaLote(l));
    QCOMPARE(Db::scalar("SELECT lote FROM pedido WHERE numped = ?", {p1}).toInt(), l);

    Db::exec("UPDATE cadlote SET codos = 0 WHERE codlote = ?", {l});
    CancelaLote(l);
    QVERIFY(!Db::first("SELECT 1 FROM cadlote WHERE codlote = ?", {l}));
    // Cancelling releases the orders and keeps them. As p1 is free from here on, its last refusal
    // comes from the load being gone.
    QVERIFY(Db::scalar("SELECT lote FROM pedido WHERE numped = ?", {p1}).isNull());
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM pedidoitens WHERE lote IS NOT NULL").toInt(), 0);
    // A cancelled load takes no order.
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, AgrupaPedido(l, p1));
}

// The return of a load is what was loaded minus what its orders sold, valued at the loaded price
// in cents. The result starts from the loaded items, so a product sold but not loaded gives no
// line.
void TstOrdemProducao::devolucao()
{
    const int camisa = produto(QStringLiteral("CAMISA"), QStringLiteral("N"));
    const int bone = produto(QStringLiteral("BONE"), QStringLiteral("N"));
    const int meia = produto(QStringLiteral("MEIA"), QStringLiteral("N"));
    const int cinto = produto(QStringLiteral("CINTO"), QStringLiteral("N"));
    const int l = lote();
    // CAMISA goes in first, yet BONE is expected first in the result: the lines are ordered by
    // description, not by entry.
    InsereItemCarregado(l, camisa, 10, 25.5);
    InsereItemCarregado(l, bone, 2, 10);
    InsereItemCarregado(l, meia, 4, 3);
    pedido(l, {{camisa, 4}, {bone, 5}});
    pedido(l, {{camisa, 3}, {cinto, 9}}, false);   // header only: counts as sold
    pedido(0, {{meia, 4}});                         // not of the load
    const auto linhas = Devolucao(l);
    QCOMPARE(linhas.size(), 3);   // the belt was never loaded
    QCOMPARE(linhas[0].descricao, QString("BONE"));
    // More sold than loaded gives a negative return: 2 - 5 = -3, at 10.00 each -30.00, or -3000
    // cents.
    QCOMPARE(linhas[0].devolucao, -3.0);
    QCOMPARE(linhas[0].valorCentavos, -3000);
    QCOMPARE(linhas[1].descricao, QString("CAMISA"));
    QCOMPARE(linhas[1].carregado, 10.0);
    // 4 from the order with the load on its lines and 3 from the header-only one. 10 - 7 = 3
    // remain, and 3 x 25.50 = 76.50 is 7650 cents.
    QCOMPARE(linhas[1].vendido, 7.0);
    QCOMPARE(linhas[1].devolucao, 3.0);
    QCOMPARE(linhas[1].valorCentavos, 7650);
    // MEIA was sold only in an order outside the load, so the full 4 come back.
    QCOMPARE(linhas[2].vendido, 0.0);
    QCOMPARE(linhas[2].devolucao, 4.0);
    QVERIFY(Devolucao(0).isEmpty());
}

void TstOrdemProducao::carregadoRecusas_data()
{
    // This column is a switch, not a load number: 0 passes load 0, while 1 makes the test create a
    // real load.
    QTest::addColumn<int>("lote");
    QTest::addColumn<double>("qtde");
    QTest::addColumn<double>("preco");
    QTest::newRow("carga 0") << 0 << 1.0 << 1.0;
    QTest::newRow("quantidade 0") << 1 << 0.0 << 1.0;
    QTest::newRow("quantidade negativa") << 1 << -2.0 << 1.0;
    QTest::newRow("preco 0") << 1 << 1.0 << 0.0;
    QTest::newRow("preco negativo") << 1 << 1.0 << -5.0;
}

void TstOrdemProducao::carregadoRecusas()
{
    QFETCH(int, lote);
    QFETCH(double, qtde);
    QFETCH(double, preco);
    const int prod = produto(QStringLiteral("CAMISA"), QStringLiteral("N"));
    // this-> is needed because the fetched variable lote hides the method of the same name.
    const int l = lote ? this->lote() : 0;
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, InsereItemCarregado(l, prod, qtde, preco));
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM loteitens").toInt(), 0);
    // With a real load, the same product goes in once quantity and price are positive, so the
    // refusal above was due to those values. A second entry of the product in the same load is
    // then refused.
    if (l) {
        const qint64 item = InsereItemCarregado(l, prod, 1, 2);
        try {
            InsereItemCarregado(l, prod, 1, 2);
            QFAIL("duas vezes");
        } catch (const RecusaProducao &e) {
            QCOMPARE(e.mensagem(), kItemJaCarregado);
        }
        // Changing an existing item reports a bad value by returning false, whereas inserting one
        // throws.
        QVERIFY(!AlteraQtdeCarregada(item, 0));
        QVERIFY(!AlteraPrecoCarregado(item, 0));
        QVERIFY(AlteraQtdeCarregada(item, 6));
        QCOMPARE(Db::scalar("SELECT Qtde FROM loteitens WHERE CodItem = ?", {item}).toDouble(), 6.0);
    }
}

QTEST_GUILESS_MAIN(TstOrdemProducao)
#include "tst_ordemproducao.moc"
