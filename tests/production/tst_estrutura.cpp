/*
 * Builds small product structures in the database and compares what the production functions read,
 * explode, cost or refuse with figures worked out by hand. The insert helpers return database
 * codes, monta joins them into a tree for the generation asked for, and the tests pass those codes
 * on to the functions under test. The same expectations run on both generations where the two
 * should agree, and separately where their cost rules differ. Tables are emptied before each test,
 * so a test must build what it needs. The last two tests cover the writers of raw material cost
 * and of the product worksheet.
 */
#include "production/estrutura.h"
#include "production/materialdoproduto.h"
#include "production/planilhaproduto.h"

#include "platform/db.h"
#include "tests/common/testdb.h"

#include <QTest>

// The bills of materials of both generations against the database: the
// writes and their refusals, the explosion and the material cost.
class TstEstrutura : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void insereELista_data();
    void insereELista();
    void recusas_data();
    void recusas();
    void mesmoComponenteEmDoisPais();
    void excluiLinha();
    void explosao_data();
    void explosao();
    void materialPrimeiraGeracaoMultiplicaPeloInacabado();
    void materialGeracaoAtual();
    void gravaCustoMateriaPrima();
    void planilhaGravaSoSuasColunas();

private:
    int produto(const QString &descricao, const QString &tipo, double pcusto = 0, double custocont = 0,
                double pcustocont = 0);
    int inacabado1(const QString &descricao);
    int materia1(const QString &descricao, double pcusto = 0, double vlmargem = 0);
    // The same little structure in each generation:
    // FINAL = 2 x INACABADO A + 1 x INACABADO B; A = 3 x MP X + 0,5 x MP Y; B = 1 x MP X.
    struct Arvore
    {
        int final = 0, a = 0, b = 0, x = 0, y = 0;
    };
    // Returns the codes the tree was given. Tests work from these and not from fixed numbers,
    // because emptying the tables need not restart the numbering.
    Arvore monta(Geracao g);
};

// QTest columns and QFETCH carry values through the meta-type system, which has to know both enums
// before they can be used as test data.
Q_DECLARE_METATYPE(Geracao)
Q_DECLARE_METATYPE(Nivel)

int TstEstrutura::produto(const QString &descricao, const QString &tipo, double pcusto, double custocont,
                          double pcustocont)
{
    return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima, pcusto, custocont, PCustoCont)"
                                   " VALUES (?, ?, ?, ?, ?)"),
                    {descricao, tipo, pcusto, custocont, pcustocont})
        .lastInsertId()
        .toInt();
}

// Unfinished product of the first generation, which has a table of its own; the current generation
// keeps the same kind of item in cadprod.
int TstEstrutura::inacabado1(const QString &descricao)
{
    return Db::exec(QStringLiteral("INSERT INTO cadprodinacabado (descricao) VALUES (?)"), {descricao})
        .lastInsertId()
        .toInt();
}

// Raw material of the first generation. vlmargem is the part of pcusto that is margin, which the
// material cost test takes off again.
int TstEstrutura::materia1(const QString &descricao, double pcusto, double vlmargem)
{
    return Db::exec(QStringLiteral("INSERT INTO cadmateriaprima (descricao, unidade, pcusto, vlmargem) VALUES (?, 'KG', ?, ?)"),
                    {descricao, pcusto, vlmargem})
        .lastInsertId()
        .toInt();
}

TstEstrutura::Arvore TstEstrutura::monta(Geracao g)
{
    Arvore t;
    // The finished product comes from cadprod in both generations; it is the components that
    // change tables.
    t.final = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    if (g == Geracao::Atual) {
        t.a = produto(QStringLiteral("TAMPO"), QStringLiteral("I"));
        t.b = produto(QStringLiteral("PE"), QStringLiteral("I"));
        t.x = produto(QStringLiteral("MADEIRA"), QStringLiteral("S"));
        t.y = produto(QStringLiteral("COLA"), QStringLiteral("S"));
    } else {
        // These codes come from other tables than t.final, so equal numbers here would not mean
        // the same item. A code has to be read together with its generation and level.
        t.a = inacabado1(QStringLiteral("TAMPO"));
        t.b = inacabado1(QStringLiteral("PE"));
        t.x = materia1(QStringLiteral("MADEIRA"));
        t.y = materia1(QStringLiteral("COLA"));
    }
    InsereComponente(g, Nivel::ProdutoFinal, t.final, t.a, 2);
    InsereComponente(g, Nivel::ProdutoFinal, t.final, t.b, 1);
    InsereComponente(g, Nivel::ProdutoInacabado, t.a, t.x, 3);
    InsereComponente(g, Nivel::ProdutoInacabado, t.a, t.y, 0.5);
    InsereComponente(g, Nivel::ProdutoInacabado, t.b, t.x, 1);
    return t;
}

void TstEstrutura::initTestCase() { TestDb::createFresh(QStringLiteral("tst_estrutura")); }

void TstEstrutura::init()
{
    // The structure lines go first and the items they point to afterwards, so at no moment does a
    // line refer to an item already removed.
    for (const char *t : {"cadmaterial", "cadmaterialprodi", "cadmateriaprima", "cadprodinacabado", "cadprod"})
        Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

void TstEstrutura::insereELista_data()
{
    QTest::addColumn<Geracao>("geracao");
    QTest::newRow("atual") << Geracao::Atual;
    QTest::newRow("primeira") << Geracao::Primeira;
}

void TstEstrutura::insereELista()
{
    QFETCH(Geracao, geracao);
    const Arvore t = monta(geracao);
    const auto linhas = LinhasDaEstrutura(geracao, Nivel::ProdutoInacabado, t.a);
    QCOMPARE(linhas.size(), 2);
    // Ordered by the component's description.
    QCOMPARE(linhas[0].componente.descricao, QStringLiteral("COLA"));
    // COLA was inserted after MADEIRA and still comes first, which shows the order is by
    // description and not by insertion.
    QCOMPARE(linhas[0].qt, 0.5);
    QCOMPARE(linhas[1].componente.codigo, t.x);
    QCOMPARE(linhas[1].qt, 3.0);
    const auto finais = LinhasDaEstrutura(geracao, Nivel::ProdutoFinal, t.final);
    QCOMPARE(finais.size(), 2);
    QCOMPARE(finais[0].componente.descricao, QStringLiteral("PE"));
    QCOMPARE(finais[1].componente.codigo, t.a);
    QCOMPARE(finais[1].qt, 2.0);
    // A parent with no lines.
    QVERIFY(LinhasDaEstrutura(geracao, Nivel::ProdutoFinal, t.a + 1000).isEmpty());
}

void TstEstrutura::recusas_data()
{
    QTest::addColumn<Geracao>("geracao");
    QTest::addColumn<Nivel>("nivel");
    QTest::addColumn<QString>("pai");          // which of the tree, or a code
    QTest::addColumn<QString>("componente");
    QTest::addColumn<double>("qt");
    QTest::addColumn<QString>("mensagem");

    const Geracao A = Geracao::Atual, P = Geracao::Primeira;
    const Nivel F = Nivel::ProdutoFinal, I = Nivel::ProdutoInacabado;
    QTest::newRow("quantidade 0") << A << F << "final" << "c" << 0.0 << "maior que zero";
    QTest::newRow("quantidade negativa") << P << I << "a" << "c" << -1.0 << "maior que zero";
    QTest::newRow("quantidade absurda") << A << I << "a" << "c" << 1e20 << "grande demais";
    // The quantity differs from the stored 2, so it is the pair of parent and component alone that
    // makes the line a repetition.
    QTest::newRow("par repetido") << A << F << "final" << "a" << 5.0 << "já existe";
    QTest::newRow("par repetido primeira") << P << I << "a" << "x" << 1.0 << "já existe";
    // A code that is no name of the tree is turned into a number by codigo. The message must name
    // the side that is missing, here the parent and in the next row the component.
    QTest::newRow("pai desconhecido") << A << F << "999999" << "c" << 1.0 << "Produto final 999999";
    QTest::newRow("componente desconhecido") << P << I << "a" << "999999" << 1.0 << "Matéria-prima 999999";
    // The current generation never takes an item of the wrong kind.
    QTest::newRow("final como componente") << A << F << "final" << "final" << 1.0 << "Produto inacabado";
    QTest::newRow("materia-prima como inacabado") << A << F << "final" << "x" << 1.0 << "Produto inacabado";
    QTest::newRow("inacabado como materia-prima") << A << I << "a" << "b" << 1.0 << "Matéria-prima";
    // Here the component is a proper raw material and the parent is of the wrong kind, so the
    // message speaks of the unfinished product expected as parent.
    QTest::newRow("final como pai de materia") << A << I << "final" << "x" << 1.0 << "Produto inacabado";
}

void TstEstrutura::recusas()
{
    QFETCH(Geracao, geracao);
    QFETCH(Nivel, nivel);
    QFETCH(QString, pai);
    QFETCH(QString, componente);
    QFETCH(double, qt);
    QFETCH(QString, mensagem);
    const Arvore t = monta(geracao);
    // A component not yet in the tree of its level.
    const int livre = geracao == Geracao::Atual
                          ? produto(QStringLiteral("LIVRE"), nivel == Nivel::ProdutoFinal ? QStringLiteral("I")
                                                                                           : QStringLiteral("S"))
                          : (nivel == Nivel::ProdutoFinal ? inacabado1(QStringLiteral("LIVRE"))
                                                          : materia1(QStringLiteral("LIVRE")));
    // The data rows are written before a tree exists, so they name its nodes by letter; this turns
    // a name into the code of the tree just built, and other text into its number.
    auto codigo = [&](const QString &s) {
        if (s == QLatin1String("final")) return t.final;
        if (s == QLatin1String("a")) return t.a;
        if (s == QLatin1String("b")) return t.b;
        if (s == QLatin1String("x")) return t.x;
        if (s == QLatin1String("c")) return livre;
        return s.toInt();
    };
    // The lines of both tables are added up, so one count serves either level and would also show
    // a line written to the wrong table.
    const int antes = Db::scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM cadmaterial) + (SELECT COUNT(*) FROM cadmaterialprodi)")).toInt();
    try {
        InsereComponente(geracao, nivel, codigo(pai), codigo(componente), qt);
        // Reached when the insert did not throw. A refusal jumps to the handler, which looks for a
        // fragment of the message, and the count after it shows that nothing was stored.
        QFAIL("aceito");
    } catch (const RecusaProducao &r) {
        QVERIFY2(r.mensagem().contains(mensagem), qPrintable(r.mensagem()));
    }
    QCOMPARE(Db::scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM cadmaterial) + (SELECT COUNT(*) FROM cadmaterialprodi)")).toInt(),
             antes);
}

void TstEstrutura::mesmoComponenteEmDoisPais()
{
    const Arvore t = monta(Geracao::Atual);
    const int outro = produto(QStringLiteral("CADEIRA"), QStringLiteral("N"));
    // The repetition rule is per parent: TAMPO already belongs to MESA and may enter CADEIRA as
    // well.
    QVERIFY(InsereComponente(Geracao::Atual, Nivel::ProdutoFinal, outro, t.a, 4) > 0);
    QCOMPARE(LinhasDaEstrutura(Geracao::Atual, Nivel::ProdutoFinal, outro).size(), 1);
}

void TstEstrutura::excluiLinha()
{
    const Arvore t = monta(Geracao::Primeira);
    const auto linhas = LinhasDaEstrutura(Geracao::Primeira, Nivel::ProdutoInacabado, t.a);
    QVERIFY(ExcluiComponente(Nivel::ProdutoInacabado, linhas[0].chave));
    // Deleting the same key again finds no line and returns false; it does not throw.
    QVERIFY(!ExcluiComponente(Nivel::ProdutoInacabado, linhas[0].chave));
    QCOMPARE(LinhasDaEstrutura(Geracao::Primeira, Nivel::ProdutoInacabado, t.a).size(), 1);
    // The other level is untouched.
    QCOMPARE(LinhasDaEstrutura(Geracao::Primeira, Nivel::ProdutoFinal, t.final).size(), 2);
}

void TstEstrutura::explosao_data() { insereELista_data(); }

void TstEstrutura::explosao()
{
    QFETCH(Geracao, geracao);
    const Arvore t = monta(geracao);
    const auto n = ExplodeEstrutura(geracao, t.final, 10);
    QCOMPARE(n.size(), 2);
    QCOMPARE(n[0].materia.descricao, QStringLiteral("COLA"));
    // Ten tables take 20 TAMPO with 0,5 of COLA each, so 10.
    QCOMPARE(n[0].qt, 10.0 * 2 * 0.5);
    QCOMPARE(n[1].materia.codigo, t.x);
    // MADEIRA is reached by two paths, 60 through TAMPO and 10 through PE, and must come out as
    // one row of 70.
    QCOMPARE(n[1].qt, 10.0 * (2 * 3 + 1 * 1));   // through both unfinished products
}

void TstEstrutura::materialPrimeiraGeracaoMultiplicaPeloInacabado()
{
    // Raw material costs 5 (of which 1 margin); the product takes 2 unfinished
    // products of 3 units each: 6 units, 30 of cost, 24 of acquisition.
    const int final = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    const int a = inacabado1(QStringLiteral("TAMPO"));
    const int x = materia1(QStringLiteral("MADEIRA"), 5, 1);
    InsereComponente(Geracao::Primeira, Nivel::ProdutoFinal, final, a, 2);
    InsereComponente(Geracao::Primeira, Nivel::ProdutoInacabado, a, x, 3);
    const MaterialDoProduto m = LeMaterialDoProduto(Geracao::Primeira, final);
    QCOMPARE(m.linhas.size(), 1);
    QCOMPARE(m.linhas[0].qt, 6.0);
    // Acquisition cost of one unit: pcusto 5 less vlmargem 1. Times the 6 units it gives the 24 of
    // the line and of the total.
    QCOMPARE(m.linhas[0].vlcustoreal, 4.0);
    QCOMPARE(m.linhas[0].vlcustorealTOT, 24.0);
    QCOMPARE(m.vlcusto, 30.0);
    QCOMPARE(m.vlcustoreal, 24.0);
    QCOMPARE(m.vlConcorrente, 0.0);
}

void TstEstrutura::materialGeracaoAtual()
{
    // Two unfinished products costing 3 and 4 a unit, used 2 and 1 times: 10.
    const int final = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    // The three costs differ on purpose, so each total below shows which column it was added up
    // from: 3 is pcusto, 2,5 custocont and 2,8 pcustocont.
    const int a = produto(QStringLiteral("TAMPO"), QStringLiteral("I"), 3, 2.5, 2.8);
    const int b = produto(QStringLiteral("PE"), QStringLiteral("I"), 4, 3, 3.5);
    const int x = produto(QStringLiteral("MADEIRA"), QStringLiteral("S"), 1.5);
    InsereComponente(Geracao::Atual, Nivel::ProdutoFinal, final, a, 2);
    InsereComponente(Geracao::Atual, Nivel::ProdutoFinal, final, b, 1);
    // This line must not enter the cost of MESA, which is taken from the unfinished products' own
    // pcusto: 2 x 3 + 1 x 4.
    InsereComponente(Geracao::Atual, Nivel::ProdutoInacabado, a, x, 4);
    const MaterialDoProduto m = LeMaterialDoProduto(Geracao::Atual, final);
    QCOMPARE(m.linhas.size(), 2);
    QCOMPARE(m.vlcusto, 10.0);
    QCOMPARE(m.vlcustoreal, 10.0);
    // 5,6 + 3,5 = 9,1 from pcustocont; the accounting cost below is 5 + 3 = 8 from custocont.
    QCOMPARE(m.vlConcorrente, 2 * 2.8 + 3.5);
    QCOMPARE(m.VlCustoContabil, 2 * 2.5 + 3.0);
    // An unfinished product shows its raw materials.
    const MaterialDoProduto mi = LeMaterialDoProduto(Geracao::Atual, a);
    QCOMPARE(mi.linhas.size(), 1);
    QCOMPARE(mi.linhas[0].codigo, x);
    // 4 of MADEIRA at 1,5, and not the 3 stored as the pcusto of TAMPO itself.
    QCOMPARE(mi.vlcusto, 6.0);
}

void TstEstrutura::gravaCustoMateriaPrima()
{
    const int x = materia1(QStringLiteral("MADEIRA"));
    CustoMateriaPrima c;
    c.prcompra = 10;
    c.percipi = 10;
    c.perc_icms_antec = 5;
    c.percfrete = 5;
    c.percmargem = 20;
    // The calculation fills c before it is saved. The expected 14,4 fits 10 plus 20 % of charges,
    // which is 12, plus a margin of 20 %; vlmargem is then 14,4 - 10 = 4,4.
    CalculaCustoMateriaPrima(c);
    GravaCustoMateriaPrima(x, c);
    // An update that changes nothing must be told apart from an unknown code, which the last check
    // of this test expects to be refused.
    GravaCustoMateriaPrima(x, c);   // the same values again: not a refusal
    const auto r = Db::first(QStringLiteral("SELECT pcusto, vlmargem, prcompra FROM cadmateriaprima WHERE codmateria = ?"), {x});
    QVERIFY(qAbs(r->value(0).toDouble() - 14.4) < 1e-9);
    QVERIFY(qAbs(r->value(1).toDouble() - 4.4) < 1e-9);
    QCOMPARE(r->value(2).toDouble(), 10.0);
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, GravaCustoMateriaPrima(x + 1000, c));
}

void TstEstrutura::planilhaGravaSoSuasColunas()
{
    const int p = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 5, quota = 4, descricao = 'MESA' WHERE codprod = ?"), {p});
    // Read before the other workstation's change, so w belongs to the row as it was with 5 in
    // stock. Saving it later must not bring that state back.
    PlanilhaCusto w = LePlanilha(p);
    w.pcompra = 80;
    w.percdebicms = 20;
    w.perlucro = 30;
    w.percomis = 0;
    RecalculaPlanilha(w);
    // Meanwhile another workstation sells two and renames the product.
    QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra"), QStringLiteral("tst_estrutura"));
    Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = qtestoque - 2, descricao = 'MESA REDONDA' WHERE codprod = ?"),
             {p}, outra);
    GravaPlanilha(p, w, 7, QStringLiteral("MARIA"));
    // Read through the second connection, so the check sees what GravaPlanilha has made visible
    // outside its own connection.
    const auto r = Db::first(QStringLiteral("SELECT qtestoque, quota, descricao, punit, pcusto, usuariocusto,"
                                            " loginusuariocusto, dtultcusto = CURDATE(), comissionado FROM cadprod"
                                            " WHERE codprod = ?"),
                             {p}, outra);
    // The 5 in stock less the 2 sold meanwhile; a writer that saved the whole row would have put 5
    // back.
    QCOMPARE(r->value(0).toDouble(), 3.0);
    QCOMPARE(r->value(1).toDouble(), 4.0);
    QCOMPARE(r->value(2).toString(), QStringLiteral("MESA REDONDA"));
    // 80 / (1 - 0,20 - 0,30) = 160: both percentages are taken on the selling price and not on the
    // purchase price.
    QCOMPARE(r->value(3).toDouble(), 160.0);
    QCOMPARE(r->value(4).toDouble(), 80.0);
    QCOMPARE(r->value(5).toInt(), 7);
    QCOMPARE(r->value(6).toString(), QStringLiteral("MARIA"));
    QCOMPARE(r->value(7).toInt(), 1);
    // A commission of 0 % in the worksheet is stored together with the mark N.
    QCOMPARE(r->value(8).toString(), QStringLiteral("N"));
    // Read back, the worksheet is what was saved.
    const PlanilhaCusto lida = LePlanilha(p);
    // Goes through the worksheet's own column table, so a column added there is compared here
    // without a change to this test.
    for (const ColunaPlanilha &c : ColunasPlanilha())
        QVERIFY2(qAbs(lida.*(c.membro) - w.*(c.membro)) < 1e-9, c.coluna);
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, GravaPlanilha(p + 1000, w, 7, QStringLiteral("MARIA")));
    // A margin of 150 % on the price gives -160 (80 / -0,5): whichever screen
    // calls the writer, that price is never stored.
    w.percdebicms = 0;
    w.perlucro = 150;
    RecalculaPlanilha(w);
    QCOMPARE(w.punit, -160.0);
    QVERIFY(RecusaPrecoNegativo(w).contains(QStringLiteral("\"% Lucro\"")));
    QVERIFY_THROWS_EXCEPTION(RecusaProducao, GravaPlanilha(p, w, 7, QStringLiteral("MARIA")));
    // Still the price of the first save: the refused one left the row as it was.
    QCOMPARE(Db::scalar(QStringLiteral("SELECT punit FROM cadprod WHERE codprod = ?"), {p}).toDouble(), 160.0);
}

// No widget is used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstEstrutura)
#include "tst_estrutura.moc"
