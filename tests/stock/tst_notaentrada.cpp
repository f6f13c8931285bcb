/*
 * Runs the life of an entry note against a real database schema: a note is started, gets items, is
 * saved, posted to stock, and then cancelled or discarded. The tests drive NotasEntrada and then
 * read the tables back with plain SQL, so what is checked is what was stored. Refusals are
 * expected as Extrato::Recusa, and usually a second query shows that nothing was written. The
 * schema, fixed clock, session user and default supplier are set up once and shared, and rows stay
 * from one test to the next. For that reason the tests create their own products and use separate
 * ranges of note numbers.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/documentos.h"
#include "shell/session.h"
#include "stock/notaentrada.h"
#include "platform/textointeiro.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"

#include <QTest>

// Needed for the enum to travel in a QVariant, which is how QTest::addColumn and QFETCH carry it
// through the data table.
Q_DECLARE_METATYPE(VarianteCusto)

namespace {

// Also given to the helpers that open a second workstation, so that both connections work on the
// same tables.
const QString kSchema = QStringLiteral("tst_notaentrada");

// The three figures of a product that posting can change: physical stock (qtestoque), fiscal stock
// (quota) and average cost (custocont).
struct Saldo
{
    double fisico = 0, fiscal = 0, custo = 0;
};

// Queries the database on each call, so two calls around a posting show its effect. The product
// must exist. Passing another connection shows the figures as that workstation sees them.
Saldo saldo(int codprod, QSqlDatabase db = Db::main())
{
    const auto r = Db::first(QStringLiteral("SELECT qtestoque, quota, custocont FROM cadprod WHERE codprod = ?"),
                             {codprod}, db);
    return {r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toDouble()};
}

// Inserts a new product and returns its generated key, so each test starts from known figures
// whatever ran before. The default 'S' makes goods for resale; tests pass another value to get a
// product that is handled differently.
int produto(double qtestoque, double quota, double custocont, const QString &revenda = QStringLiteral("S"))
{
    return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, qtestoque, quota, custocont, und)"
                                   " VALUES ('PARAFUSO', ?, ?, ?, ?, 'CX')"),
                    {revenda, qtestoque, quota, custocont})
        .lastInsertId()
        .toInt();
}

// Counts by numtransent, the key of the entry, and not by note number, because two entries may
// share a number.
int linhasEM(int numtransent)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE tipo = 'EM' AND numtransent = ?"),
                      {numtransent})
        .toInt();
}

// Takes the quantity before the price: item(p, 10, 7) is 10 units at 7,00. The values go into the
// "digitado" part, as if typed on the screen.
ItemNotaEntrada item(int codprod, double qt, double preco)
{
    ItemNotaEntrada i;
    i.codprod = codprod;
    i.digitado.preco = preco;
    i.digitado.quantidade = qt;
    i.cfop = QStringLiteral("1102");
    return i;
}

// A note counts as posted once dtatualizacao is filled. A missing row also reads as not posted, so
// tests of deletion check isValid() on a query instead.
bool postada(int numtransent)
{
    return !Db::scalar(QStringLiteral("SELECT dtatualizacao FROM nfentradas WHERE numtransent = ?"), {numtransent})
                .isNull();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase, and feeds a
// slot from the "_data" slot of the same name where there is one.
class TstNotaEntrada : public QObject
{
    Q_OBJECT
    int fornec = 0;
    // A second supplier, used to show that a note number is taken for one supplier and still free
    // for another.
    int outroFornec = 0;

    // A header that passes every check, so a test can spoil one field and know which one caused
    // the refusal. The dates fit the fixed clock: issued the day before, entered today.
    CabecalhoNotaEntrada cabecalho(int numnota, const QString &serie = QStringLiteral("1")) const
    {
        CabecalhoNotaEntrada c;
        c.codfornec = fornec;
        c.numnota = numnota;
        c.serie = serie;
        c.cfop = QStringLiteral("1102");
        c.dtemissao = QDate(2026, 6, 1);
        c.dtentrada = QDate(2026, 6, 2);
        c.dtEntradaEstado = QDate(2026, 6, 2);
        return c;
    }

    // A saved note of one kind with the given items.
    int notaSalva(const QString &tipo, int numnota, const QList<ItemNotaEntrada> &itens,
                  const QString &serie = QStringLiteral("1"))
    {
        // The note is left saved but not posted. A local NotasEntrada is enough, since everything
        // about the note is in the database and the returned key is all that later calls need.
        NotasEntrada n;
        const int k = n.Inicia();
        // Inicia creates the note as "AB", so any other kind has to be set before the items and
        // the save.
        n.MudaTipo(k, tipo);
        const CabecalhoNotaEntrada c = cabecalho(numnota, serie);
        for (const ItemNotaEntrada &i : itens)
            n.AdicionaItem(k, c, i);
        n.Salva(k, c);
        return k;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        // Fixes today as 2 June 2026. The default entry dates come out as this day, and an issue
        // date of 3 June is refused as being in the future.
        Clock::setFixed(QDateTime(QDate(2026, 6, 2), QTime(10, 0, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa)"
                                " VALUES (20, 'COMPRA DE MERCADORIAS', 'S')"));
        // Inicia takes the note's account from this parameter and refuses to start without it, so
        // it must be set before any test creates a note.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contcompramercadoria = 20"));
        Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '3'"));
        fornec = Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor, fantasia) VALUES ('ACME LTDA', 'ACME')"))
                     .lastInsertId()
                     .toInt();
        outroFornec = Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor) VALUES ('OUTRO')")).lastInsertId().toInt();
    }

    void iniciaComOsPadroes()
    {
        NotasEntrada n;
        const int k = n.Inicia();
        const auto r = Db::first(QStringLiteral("SELECT tipo, tipo_pgto, tipofrete, EspecieDocumento, codconta,"
                                                " dtentrada, DtEntradaEstado, codusurent, usurent, dtatualizacao"
                                                " FROM nfentradas WHERE numtransent = ?"),
                                 {k});
        // The row is already in nfentradas right after Inicia, before any save. That is why a note
        // given up has to be removed with Descarta.
        QVERIFY(r);
        QCOMPARE(r->value(0).toString(), QStringLiteral("AB"));
        QCOMPARE(r->value(1).toInt(), 0);
        QCOMPARE(r->value(2).toInt(), 1);
        QCOMPARE(r->value(3).toString(), QStringLiteral("NFE"));
        QCOMPARE(r->value(4).toInt(), 20);
        QCOMPARE(r->value(5).toDate(), QDate(2026, 6, 2));
        QCOMPARE(r->value(6).toDate(), QDate(2026, 6, 2));
        QCOMPARE(r->value(7).toInt(), 1);
        QCOMPARE(r->value(8).toString(), QStringLiteral("ADMIN"));
        // A null dtatualizacao is what marks the new note as not posted.
        QVERIFY(r->value(9).isNull());
        n.Descarta(k);
        // isValid() tells "no row" apart from a row with a null value; here the row itself must be
        // gone.
        QVERIFY(!Db::scalar(QStringLiteral("SELECT 1 FROM nfentradas WHERE numtransent = ?"), {k}).isValid());
    }

    void semContaDeCompraNaoInicia()
    {
        Db::exec(QStringLiteral("UPDATE cadparametos SET contcompramercadoria = NULL"));
        // The count before and after shows that a refused start leaves no empty note behind.
        const int antes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradas")).toInt();
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, NotasEntrada().Inicia());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradas")).toInt(), antes);
        // Later tests start notes in this same schema, so the account has to be put back.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contcompramercadoria = 20"));
    }

    // What posting moves by kind and where it is posted, and that cancelling
    // gives back exactly the stock and the ledger (not the average cost).
    void postaECancelaPorTipo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<VarianteCusto>("variante");
        QTest::addColumn<double>("fisico");
        QTest::addColumn<double>("fiscal");
        QTest::addColumn<double>("custo");
        QTest::addColumn<int>("em");
        // "em" is the number of ledger rows expected and "carimbo" tells whether posting stamps
        // the note as posted. They are separate columns because kind A at save is stamped without
        // a ledger row.
        QTest::addColumn<bool>("carimbo");
        // Stock before: physical 4, fiscal 10 at 5,00; 10 units enter at 7,00.
        QTest::newRow("B at save") << "B" << VarianteCusto::Salvar << 14.0 << 10.0 << 5.0 << 1 << true;
        // Both counters take the 10 units: physical 4 + 10 = 14, fiscal 10 + 10 = 20. The average
        // is weighted by fiscal stock: (10 x 5 + 10 x 7) / 20 = 6. Kind B leaves the fiscal stock
        // alone, and its cost stays at 5.
        QTest::newRow("AB at save") << "AB" << VarianteCusto::Salvar << 14.0 << 20.0 << 6.0 << 1 << true;
        // Only the fiscal side moves, so the average changes while the physical stock stays at 4,
        // and no ledger row is written. Posted later, the same kind does write one.
        QTest::newRow("A at save") << "A" << VarianteCusto::Salvar << 4.0 << 20.0 << 6.0 << 0 << true;
        // At save, EC and CT move nothing and are not stamped, so Posta returns something other
        // than Postada. Posted later they still move no stock, but they get a ledger row and the
        // stamp.
        QTest::newRow("EC at save") << "EC" << VarianteCusto::Salvar << 4.0 << 10.0 << 5.0 << 0 << false;
        QTest::newRow("CT at save") << "CT" << VarianteCusto::Salvar << 4.0 << 10.0 << 5.0 << 0 << false;
        QTest::newRow("B later") << "B" << VarianteCusto::Posterior << 14.0 << 10.0 << 5.0 << 1 << true;
        QTest::newRow("AB later") << "AB" << VarianteCusto::Posterior << 14.0 << 20.0 << 6.0 << 1 << true;
        QTest::newRow("A later") << "A" << VarianteCusto::Posterior << 4.0 << 20.0 << 6.0 << 1 << true;
        QTest::newRow("EC later") << "EC" << VarianteCusto::Posterior << 4.0 << 10.0 << 5.0 << 1 << true;
        QTest::newRow("CT later") << "CT" << VarianteCusto::Posterior << 4.0 << 10.0 << 5.0 << 1 << true;
    }
    void postaECancelaPorTipo()
    {
        QFETCH(QString, tipo);
        QFETCH(VarianteCusto, variante);
        QFETCH(double, fisico);
        QFETCH(double, fiscal);
        QFETCH(double, custo);
        QFETCH(int, em);
        QFETCH(bool, carimbo);
        // Static, so it keeps counting across the rows of the data table. The database is not
        // emptied between rows, and a repeated number for the same supplier and series would be
        // refused at save.
        static int numero = 1000;
        const int p = produto(4, 10, 5);
        const int k = notaSalva(tipo, ++numero, {item(p, 10, 7)});
        NotasEntrada n;
        const ResultadoPostagem r = n.Posta(k, variante);
        // The result returned must agree with the stamp in the table, which is checked against the
        // same expected value below.
        QCOMPARE(r == ResultadoPostagem::Postada, carimbo);
        QCOMPARE(saldo(p).fisico, fisico);
        QCOMPARE(saldo(p).fiscal, fiscal);
        QCOMPARE(saldo(p).custo, custo);
        QCOMPARE(linhasEM(k), em);
        QCOMPARE(postada(k), carimbo);
        // The ledger row must carry the item's quantity, the note's number and supplier, and the
        // user of the session.
        if (em) {
            const auto row = Db::first(QStringLiteral("SELECT qt, numnota, codfornec, codusur, usuario FROM extratoitens"
                                                      " WHERE numtransent = ?"),
                                       {k});
            QCOMPARE(row->value(0).toDouble(), 10.0);
            QCOMPARE(row->value(1).toInt(), numero);
            QCOMPARE(row->value(2).toInt(), fornec);
            QCOMPARE(row->value(3).toInt(), 1);
            QCOMPARE(row->value(4).toString(), QStringLiteral("ADMIN"));
        }
        // Checked only for the kinds that moved physical stock. The expected day is asked of the
        // database, because the fixed clock does not change CURRENT_DATE there.
        if (fisico != 4.0)
            QCOMPARE(Db::scalar(QStringLiteral("SELECT dtultcompra FROM cadprod WHERE codprod = ?"), {p}).toDate(),
                     Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate());

        // Cancelling must also work for the rows where posting left the note unstamped. In all
        // cases the note and its items are deleted and the counters return to 4 and 10.
        n.Cancela(k);
        QCOMPARE(saldo(p).fisico, 4.0);
        QCOMPARE(saldo(p).fiscal, 10.0);
        QCOMPARE(saldo(p).custo, custo);   // the average stays as posting left it
        QCOMPARE(linhasEM(k), 0);
        QVERIFY(!Db::scalar(QStringLiteral("SELECT 1 FROM nfentradas WHERE numtransent = ?"), {k}).isValid());
        QVERIFY(!Db::scalar(QStringLiteral("SELECT 1 FROM nfentradasitens WHERE numtransent = ?"), {k}).isValid());
    }

    // Two items of one product are averaged one after the other; a product
    // not for resale gets its average but keeps its counters.
    void doisItensDoMesmoProduto()
    {
        const int p = produto(0, 10, 5);
        // Not for resale: the fiscal and physical counters must stay at 0 while its average cost
        // is still worked out.
        const int fixo = produto(0, 0, 0, QStringLiteral("I"));
        const int k = notaSalva(QStringLiteral("AB"), 2001, {item(p, 10, 7), item(p, 20, 10), item(fixo, 1, 300)});
        NotasEntrada().Posta(k, VarianteCusto::Salvar);
        // 10 at 5 + 10 at 7 = 20 at 6; + 20 at 10 = 40 at 8.
        QCOMPARE(saldo(p).custo, 8.0);
        // The physical stock started at 0 and the fiscal at 10, so the test also shows which one
        // weighs the average. Weighted by physical stock the cost would be (10 x 7 + 20 x 10) / 30
        // = 9, not 8.
        QCOMPARE(saldo(p).fiscal, 40.0);
        QCOMPARE(saldo(p).fisico, 30.0);
        QCOMPARE(saldo(fixo).custo, 300.0);
        QCOMPARE(saldo(fixo).fiscal, 0.0);
        QCOMPARE(saldo(fixo).fisico, 0.0);
        // One ledger row for each item: the two lines of the same product are not merged, and the
        // product not for resale has its row too.
        QCOMPARE(linhasEM(k), 3);
    }

    // Stock plus entry of zero would divide by zero: the entry's own cost.
    void custoSemDivisaoPorZero()
    {
        // The fiscal stock of -5 plus the 5 units entering is 0, the divisor of the average. The
        // cost expected is then the entry's 9,00, and the old 4,00 plays no part.
        const int p = produto(0, -5, 4);
        const int k = notaSalva(QStringLiteral("A"), 2002, {item(p, 5, 9)});
        NotasEntrada().Posta(k, VarianteCusto::Posterior);
        QCOMPARE(saldo(p).custo, 9.0);
        QCOMPARE(saldo(p).fiscal, 0.0);
    }

    // Two notes of one supplier with the same number (other series), posted
    // the same day: cancelling one leaves the other's ledger and stock.
    void mesmoNumeroCanceladasEmSeparado()
    {
        const int p = produto(0, 0, 0);
        // The series is all that differs between the two notes, and it is enough for both to be
        // saved.
        const int a = notaSalva(QStringLiteral("AB"), 3000, {item(p, 2, 1)}, QStringLiteral("1"));
        const int b = notaSalva(QStringLiteral("AB"), 3000, {item(p, 5, 1)}, QStringLiteral("2"));
        NotasEntrada n;
        n.Posta(a, VarianteCusto::Salvar);
        n.Posta(b, VarianteCusto::Salvar);
        QCOMPARE(saldo(p).fisico, 7.0);
        // Takes back only the 2 units of the first note: 7 - 2 = 5. A cancel that matched the
        // ledger by number, supplier and day would also remove the second note's row, which must
        // still be there.
        n.Cancela(a);
        QCOMPARE(saldo(p).fisico, 5.0);
        QCOMPARE(saldo(p).fiscal, 5.0);
        QCOMPARE(linhasEM(b), 1);
        n.Cancela(b);
        QCOMPARE(saldo(p).fisico, 0.0);
    }

    // The same note posted from two workstations at once posts once: the
    // second waits for the first and then finds the note posted.
    void postadaUmaSoVezEmDuasEstacoes()
    {
        const int p = produto(0, 0, 0);
        const int k = notaSalva(QStringLiteral("AB"), 4000, {item(p, 3, 2)});
        const QSqlDatabase outra = TestDb::openExtra(QStringLiteral("estacao2"), kSchema);
        // With a wait of one second, a blocked posting soon fails with a database error and the
        // test can go on. InnoDB's usual wait is 50 seconds.
        Db::exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"), {}, outra);
        {
            // The outer transaction stays open after Posta returns, so the lock on the note is
            // still held when the other workstation tries.
            Db::Transaction t;
            NotasEntrada().Posta(k, VarianteCusto::Salvar);
            // The other workstation cannot post while the first one holds the note.
            QVERIFY_THROWS_EXCEPTION(Db::Error, NotasEntrada(outra).Posta(k, VarianteCusto::Posterior));
            // From here the lock is gone and the stamp is visible to the other connection. The
            // same call now fails as a refusal (already posted) and no longer as a database error.
            t.commit();
        }
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, NotasEntrada(outra).Posta(k, VarianteCusto::Posterior));
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, NotasEntrada().Posta(k, VarianteCusto::Salvar));
        // Read through the second connection, which sees only what was committed. A double posting
        // would give 6.
        QCOMPARE(saldo(p, outra).fisico, 3.0);
        QCOMPARE(saldo(p, outra).fiscal, 3.0);
        QCOMPARE(linhasEM(k), 1);

        // Either workstation may cancel. The second cancel finds no note and is refused, so the
        // stock is given back once and ends at 0, not at -3.
        NotasEntrada(outra).Cancela(k);
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, NotasEntrada().Cancela(k));
        QCOMPARE(saldo(p).fisico, 0.0);
        QCOMPARE(saldo(p).fiscal, 0.0);
    }

    // Bad input gets a message and changes nothing.
    void entradasRecusadas()
    {
        const int p = produto(0, 0, 0);
        // A product with revenda 'N' is refused as an item, unlike the 'I' used in an earlier
        // test, which is accepted.
        const int servico = produto(0, 0, 0, QStringLiteral("N"));
        NotasEntrada n;
        const int k = n.Inicia();
        CabecalhoNotaEntrada c = cabecalho(5000);
        c.codfornec = 999999;
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.AdicionaItem(k, c, item(p, 1, 1)));
        // Two cases are covered: a supplier code that is not in the table, and 0 for none chosen.
        c.codfornec = 0;
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.AdicionaItem(k, c, item(p, 1, 1)));
        c = cabecalho(0);
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.AdicionaItem(k, c, item(p, 1, 1)));
        // The header is valid again, so the next refusals can only come from the item.
        c = cabecalho(5000);
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.AdicionaItem(k, c, item(999999, 1, 1)));
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.AdicionaItem(k, c, item(servico, 1, 1)));
        ItemNotaEntrada ruim = item(p, 1, 1);
        // The tax is held as typed text. Text that is not a number must be refused and not taken
        // as 0.
        ruim.digitado.ipi = QStringLiteral("dez");
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.AdicionaItem(k, c, ruim));
        // Covers the six refused attempts above: none of them may leave a line behind.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradasitens WHERE numtransent = ?"), {k}).toInt(), 0);

        // A note with no item is neither saved nor posted.
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.Salva(k, c));
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.Posta(k, VarianteCusto::Posterior));
        QVERIFY(!postada(k));

        // A line needs a quantity: 0 is refused and nothing is stored.
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.AdicionaItem(k, c, item(p, 0, 0)));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradasitens WHERE numtransent = ?"), {k}).toInt(), 0);
        // With one good item in the note, the refusals that follow come from the header and not
        // from the note being empty.
        n.AdicionaItem(k, c, item(p, 1, 1));
        c.dtemissao = QDate(2026, 6, 3);   // after today
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.Salva(k, c));
        c = cabecalho(5000);
        c.serie.clear();
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.Salva(k, c));
        // An observation longer than the note keeps is refused, not cut.
        c = cabecalho(5000);
        // One character over the limit is refused; further down a text of exactly
        // kTamanhoObsEntrada characters is saved and read back whole.
        c.obs = QString(kTamanhoObsEntrada + 1, QLatin1Char('x'));
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.Salva(k, c));
        // The number stays null until a save succeeds, so this shows that no refused save wrote
        // part of the header.
        QVERIFY(Db::scalar(QStringLiteral("SELECT numnota FROM nfentradas WHERE numtransent = ?"), {k}).isNull());

        // A number the supplier already used in that series.
        notaSalva(QStringLiteral("AB"), 5001, {item(p, 1, 1)});
        c = cabecalho(5001);
        // The note k has no number yet, so the match can only come from the other note saved with
        // 5001.
        QVERIFY(n.NumeroEmUso(k, fornec, 5001, QStringLiteral("1")));
        QVERIFY(!n.NumeroEmUso(k, outroFornec, 5001, QStringLiteral("1")));
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.Salva(k, c));
        QVERIFY(Db::scalar(QStringLiteral("SELECT numnota FROM nfentradas WHERE numtransent = ?"), {k}).isNull());
        // Another supplier makes the same number free. The item was added under number 5000 and
        // the first supplier, so the checks below prove that Salva carries the final header to the
        // item rows.
        c.codfornec = outroFornec;
        c.obs = QString(kTamanhoObsEntrada, QLatin1Char('x'));
        n.Salva(k, c);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT obs FROM nfentradas WHERE numtransent = ?"), {k}).toString(), c.obs);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM nfentradasitens WHERE numtransent = ?"), {k}).toInt(),
                 5001);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT codfornec FROM nfentradasitens WHERE numtransent = ?"), {k}).toInt(),
                 outroFornec);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT QtItens FROM nfentradas WHERE numtransent = ?"), {k}).toInt(), 1);
    }

    // One document enters once, whatever spelling of its series or register
    // of its supplier it is typed under: a series of digits is one number
    // ("1", "01", " 1", "001"), a second register of the same CNPJ is the
    // same issuer, and a key on another entry is that entry's document.
    // The second entry is refused naming the first, nothing written and no
    // stock moved; another series, another issuer, is another document.
    // Series 100 to 999 enter whole with their key.
    void umDocumentoUmaEntrada_data()
    {
        QTest::addColumn<QString>("serie1");
        QTest::addColumn<QString>("fornec1");   // "A", "B" (A's CNPJ, another register), "C"
        QTest::addColumn<bool>("chave1");
        QTest::addColumn<QString>("serie2");
        QTest::addColumn<QString>("fornec2");
        QTest::addColumn<bool>("chave2");
        // Speaks of the second entry only; the first must be accepted in every row.
        QTest::addColumn<bool>("recusada");
        QTest::newRow("1 e 01") << "1" << "A" << false << "01" << "A" << false << true;
        QTest::newRow("1 e 001") << "1" << "A" << false << "001" << "A" << false << true;
        QTest::newRow("1 e ' 1'") << "1" << "A" << false << " 1" << "A" << false << true;
        QTest::newRow("outro cadastro do CNPJ") << "1" << "A" << false << "1" << "B" << false << true;
        QTest::newRow("mesma chave, 01, outro cadastro") << "1" << "A" << true << "01" << "B" << true << true;
        // Both spellings give the series "000" in the key, so the two entries carry the same key.
        QTest::newRow("0 e 00 com a chave da série 000") << "0" << "A" << true << "00" << "A" << true << true;
        QTest::newRow("900 com a chave, duas vezes") << "900" << "A" << true << "900" << "B" << true << true;
        QTest::newRow("outra série") << "1" << "A" << false << "2" << "A" << false << false;
        // Not refused although "1" and "01" are the same series, because supplier C has a
        // different CNPJ.
        QTest::newRow("outro emitente") << "1" << "A" << false << "01" << "C" << false << false;
        QTest::newRow("série d e D") << "d" << "A" << false << "D" << "A" << false << true;
        QTest::newRow("série 1a e 1A, outro cadastro") << "1a" << "A" << false << "1A" << "B" << false << true;
        QTest::newRow("série D e E") << "D" << "A" << false << "E" << "A" << false << false;
    }
    void umDocumentoUmaEntrada()
    {
        QFETCH(QString, serie1);
        QFETCH(QString, fornec1);
        QFETCH(bool, chave1);
        QFETCH(QString, serie2);
        QFETCH(QString, fornec2);
        QFETCH(bool, chave2);
        QFETCH(bool, recusada);
        static int numero = 8000;
        // A new number for each row of the table (8001, 8002 and so on). The suppliers are
        // inserted again each time with the same CNPJ, so a repeated number would clash with the
        // row before.
        ++numero;
        const auto fornecedor = [](const QString &nome, const char *cgc) {
            return Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor, cgc) VALUES (?, ?)"), {nome, QLatin1String(cgc)})
                .lastInsertId()
                .toInt();
        };
        // A and B have the same CNPJ, one with punctuation and one as bare digits, so the issuer
        // must be compared by the digits alone.
        const QHash<QString, int> fornecedores = {{QStringLiteral("A"), fornecedor(QStringLiteral("ALFA"), "12.345.678/0001-95")},
                                                  {QStringLiteral("B"), fornecedor(QStringLiteral("ALFA 2"), "12345678000195")},
                                                  {QStringLiteral("C"), fornecedor(QStringLiteral("GAMA"), "98.765.432/0001-98")}};
        // Builds 43 digits and appends the check digit. Series and number are padded with zeros:
        // series "1" of note 8001 gives "001" and "000008001". The lambda needs no capture because
        // numero is static.
        const auto chave = [](const QString &serie) {
            const QString k = QStringLiteral("26") + QStringLiteral("2606") + QStringLiteral("12345678000195")
                              + QStringLiteral("55") + QStringLiteral("%1").arg(serie.trimmed().toInt(), 3, 10, QLatin1Char('0'))
                              + QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("1")
                              + QStringLiteral("12345678");
            return k + DigitoChaveAcesso(k);
        };
        const int p = produto(0, 0, 0);
        NotasEntrada n;
        // Returns the entry's key even when it was refused, with the message in dito; an empty
        // dito means accepted. A refusal by Salva skips Posta, so no stock may move. AdicionaItem
        // stands outside the try because it is expected to succeed.
        const auto salva = [&](const QString &serie, const QString &f, bool comChave, QString *dito) {
            const int k = n.Inicia();
            n.MudaTipo(k, QStringLiteral("AB"));
            CabecalhoNotaEntrada c = cabecalho(numero, serie);
            c.codfornec = fornecedores.value(f);
            if (comChave)
                c.chaveNFe = chave(serie);
            n.AdicionaItem(k, c, item(p, 1, 10));
            dito->clear();
            try {
                n.Salva(k, c);
                n.Posta(k, VarianteCusto::Salvar);   // as the screen does after a save
            } catch (const Extrato::Recusa &r) {
                *dito = r.mensagem();
            }
            return k;
        };
        QString dito;
        const int primeira = salva(serie1, fornec1, chave1, &dito);
        QVERIFY2(dito.isEmpty(), qPrintable(dito));
        // The stored series is compared with the form SerieDoDocumento gives it, not with the text
        // as typed.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT serie FROM nfentradas WHERE numtransent = ?"), {primeira}).toString(),
                 SerieDoDocumento(serie1));
        // Taken after the first entry, so the second must add exactly 1 if accepted and nothing if
        // refused.
        const double estoque = Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {p}).toDouble();
        const int segunda = salva(serie2, fornec2, chave2, &dito);
        const double depois = Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {p}).toDouble();
        if (!recusada) {
            QVERIFY2(dito.isEmpty(), qPrintable(dito));
            QCOMPARE(depois, estoque + 1);
            return;
        }
        // The " (" after the key keeps entry 12 from being found in a message about entry 123.
        QVERIFY2(dito.contains(QStringLiteral("na nota de entrada %1 (").arg(primeira)), qPrintable(dito));
        // Tells which check caught the duplicate: the message speaks of the access key exactly
        // when the second entry was typed with one.
        QCOMPARE(dito.contains(QStringLiteral("com esta chave de acesso")), chave2);
        // The refused entry still exists as a started note without a number, and is discarded at
        // the end.
        QVERIFY(Db::scalar(QStringLiteral("SELECT numnota FROM nfentradas WHERE numtransent = ?"), {segunda}).isNull());
        QCOMPARE(depois, estoque);
        n.Descarta(segunda);
    }

    // Two workstations saving one document at once, each under its own
    // register of the supplier and spelling of the series: the second waits
    // for the first, then is refused naming its entry; one entry holds the
    // document.
    void umDocumentoDuasEstacoes()
    {
        const auto fornecedor = [](const char *nome) {
            return Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor, cgc) VALUES (?, '23.456.789/0001-10')"),
                            {QLatin1String(nome)})
                .lastInsertId()
                .toInt();
        };
        const int a = fornecedor("BETA"), b = fornecedor("BETA FILIAL");
        const int p = produto(0, 0, 0);
        NotasEntrada n;
        // Prepares a note up to the point of saving and returns its key with the header, so that
        // saving is all the two workstations have left to do.
        const auto digitada = [&](int codfornec, const QString &serie) {
            const int k = n.Inicia();
            CabecalhoNotaEntrada c = cabecalho(8500, serie);
            c.codfornec = codfornec;
            n.AdicionaItem(k, c, item(p, 1, 10));
            return std::pair{k, c};
        };
        const auto [k1, c1] = digitada(a, QStringLiteral("1"));
        const auto [k2, c2] = digitada(b, QStringLiteral("01"));
        QString recusa;
        // The first function saves k2 on the connection it is handed, the second saves k1 on the
        // main one. The keys and headers are captured under new names because C++17 lambdas cannot
        // capture structured bindings directly.
        const QString problema = TestDb::ComOutraEstacao(
            kSchema,
            std::function<void(QSqlDatabase)>([k = k2, c = c2](QSqlDatabase db) { NotasEntrada(db).Salva(k, c); }),
            [&, k = k1, c = c1] {
                // The refusal is expected here, so it is caught and kept for the check below and
                // does not leave the function as an error.
                try {
                    n.Salva(k, c);
                } catch (const Extrato::Recusa &e) {
                    recusa = e.mensagem();
                }
            });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QVERIFY2(recusa.contains(QStringLiteral("na nota de entrada %1 (").arg(k2)), qPrintable(recusa));
        // The refused note keeps a null number, so this counts only the entry that holds the
        // document.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradas WHERE numnota = 8500")).toInt(), 1);
        n.Descarta(k1);
    }

    // The series keeps two characters as typed, an emoji being one: stored
    // whole and found whole by the duplicate check; a longer one is refused
    // naming the box, never cut. The same number in another series (an
    // accented letter, which the tables' collation took for the same) is
    // another note, saved too; a small letter is its capital. A series the fiscal files cannot carry as typed (an emoji, which
    // they write "?", so that "1😀" and "1😁" would be one series there) is
    // refused naming the box.
    void serieInteira_data()
    {
        QTest::addColumn<int>("numnota");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("recusa");   // empty: saved
        QTest::addColumn<QString>("outra");    // another series of the same number; empty: none
        // One character for the user but two UTF-16 units in a QString, so a limit measured with
        // size() would count it twice.
        const QString e = QStringLiteral("\U0001F600");
        const QString longa = QStringLiteral("O campo \"Série\" aceita no máximo 3 caracteres (foram digitados 4).");
        // Only the start of the message; the test compares with startsWith.
        const QString foraDosArquivos = QStringLiteral("\"Série\" tem \"") + e + QStringLiteral("\", que os arquivos");
        QTest::newRow("um dígito e um emoji") << 5101 << "1" + e << foraDosArquivos << QString();
        QTest::newRow("dois emoji") << 5102 << e + e << foraDosArquivos << QString();
        QTest::newRow("quatro letras") << 5103 << "ABCD" << longa << QString();
        // Four characters in six UTF-16 units: the message must say 4. The emoji would be refused
        // as well, so this row also fixes the order: the length is checked first.
        QTest::newRow("dois emoji e duas letras") << 5104 << e + e + "AB" << longa << QString();
        // The two series differ only in the third letter, so a store or a comparison that stopped
        // at two would take them for the same.
        QTest::newRow("três letras") << 5107 << "ABC" << QString() << "ABD";
        QTest::newRow("outra letra") << 5105 << "A" << QString() << "B";
        QTest::newRow("cedilha e C") << 5106 << QStringLiteral("\u00C71") << QString() << "C1";
    }
    void serieInteira()
    {
        QFETCH(int, numnota);
        QFETCH(QString, serie);
        QFETCH(QString, recusa);
        QFETCH(QString, outra);
        const int p = produto(0, 0, 0);
        NotasEntrada n;
        const int k = n.Inicia();
        const CabecalhoNotaEntrada c = cabecalho(numnota, serie);
        n.AdicionaItem(k, c, item(p, 1, 1));
        QString dito;
        try {
            n.Salva(k, c);
        } catch (const Extrato::Recusa &r) {
            dito = r.mensagem();
        }
        const QVariant gravada = Db::scalar(QStringLiteral("SELECT serie FROM nfentradas WHERE numtransent = ?"), {k});
        if (!recusa.isEmpty()) {
            // If the save was wrongly accepted, dito is empty and this fails too.
            QVERIFY2(dito.startsWith(recusa), qPrintable(dito));
            QVERIFY(gravada.isNull());
            n.Descarta(k);
            return;
        }
        QVERIFY2(dito.isEmpty(), qPrintable(dito));
        QCOMPARE(gravada.toString(), serie);
        // With 0 in place of a note's key, the note just saved is itself found as the user of the
        // number.
        QVERIFY(n.NumeroEmUso(0, fornec, numnota, serie));
        // The series cut to its first character must not be found. A match would mean that the
        // series was shortened when stored or when searched.
        if (ContaCaracteres(serie) > 1)
            QVERIFY(!n.NumeroEmUso(0, fornec, numnota, CortaInteiro(serie, 1)));
        if (outra.isEmpty())
            return;
        QVERIFY(!n.NumeroEmUso(0, fornec, numnota, outra));
        const int k2 = n.Inicia();
        const CabecalhoNotaEntrada c2 = cabecalho(numnota, outra);
        n.AdicionaItem(k2, c2, item(p, 1, 1));
        try {
            n.Salva(k2, c2);
        } catch (const Extrato::Recusa &r) {
            // Reports the text of the refusal, which an exception leaving the test would not show.
            QFAIL(qPrintable(r.mensagem()));
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT serie FROM nfentradas WHERE numtransent = ?"), {k2}).toString(), outra);
        // The first note is read again to show that saving the second did not touch it.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT serie FROM nfentradas WHERE numtransent = ?"), {k}).toString(), serie);
    }

    // A posted note is no longer changed on the entry screen.
    void notaPostadaNaoMuda()
    {
        const int p = produto(0, 0, 0);
        const int k = notaSalva(QStringLiteral("B"), 6000, {item(p, 1, 1)});
        NotasEntrada n;
        n.Posta(k, VarianteCusto::Salvar);
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.MudaTipo(k, QStringLiteral("A")));
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.AdicionaItem(k, cabecalho(6000), item(p, 1, 1)));
        // Descarta is for notes not yet posted; a posted one goes through Cancela, which also
        // gives back the stock.
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.Descarta(k));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT tipo FROM nfentradas WHERE numtransent = ?"), {k}).toString(),
                 QStringLiteral("B"));
    }

    // A posted return of a negotiated sale (it carries a fiscal seal) stays.
    void retornoNegociadoPostadoNaoCancela()
    {
        const int p = produto(0, 0, 0);
        const int k = notaSalva(QStringLiteral("AB"), 7000, {item(p, 1, 1)});
        // Written straight to the table after the save. Posting accepts the note with this value,
        // and only the cancel is refused.
        Db::exec(QStringLiteral("UPDATE nfentradas SET SeloFiscal = 12345 WHERE numtransent = ?"), {k});
        NotasEntrada n;
        n.Posta(k, VarianteCusto::Salvar);
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, n.Cancela(k));
        QCOMPARE(saldo(p).fisico, 1.0);
        // With this other value the same note can be cancelled, so the refusal depends on the
        // value of SeloFiscal and not merely on its being filled.
        Db::exec(QStringLiteral("UPDATE nfentradas SET SeloFiscal = 123 WHERE numtransent = ?"), {k});
        n.Cancela(k);
        QCOMPARE(saldo(p).fisico, 0.0);
    }

    // Posting at save follows the profile's right, read fresh.
    void direitoDeAtualizarAoSalvar()
    {
        // One object serves both checks on purpose: a right remembered from the first call would
        // make the second fail.
        NotasEntrada n;
        Db::exec(QStringLiteral("UPDATE cadperfil SET AtualEstEntMerc = 'N' WHERE codperfil = 1"));
        QVERIFY(!n.PodeAtualizarAoSalvar());
        Db::exec(QStringLiteral("UPDATE cadperfil SET AtualEstEntMerc = 'S' WHERE codperfil = 1"));
        QVERIFY(n.PodeAtualizarAoSalvar());
    }
};

// Runs with a QCoreApplication, since these tests open no windows.
QTEST_GUILESS_MAIN(TstNotaEntrada)
#include "tst_notaentrada.moc"
