#include "sales/imprimevenda.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "tests/common/expectedtext.h"
#include "tests/common/testdb.h"

#include <QTest>

#include <functional>

using namespace ImpressaoVenda;

using Montagem = std::function<Dados()>;
Q_DECLARE_METATYPE(Montagem)

namespace {

const QString kSchema = QStringLiteral("tst_imprimevenda");

QString caso(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/sales/cases/imprimevenda/") + nome
        + QStringLiteral("/expected.txt");
}

Item item(const QString &ref, const QString &descricao, const QString &cor, double qt, double indouro, double punit,
          double vldesc, double indice = 250, const QString &obs = {})
{
    Item it;
    it.referencia = ref;
    it.descricao = descricao;
    it.und = QStringLiteral("UN");
    it.cormiudeza = cor;
    it.qt = qt;
    it.indouro = indouro;
    it.punit = punit;
    it.vldesc = vldesc;
    it.vlliq = qt * punit * (1 - vldesc / 100);
    it.indice = indice;
    it.obs = obs;
    return it;
}

Dados pedido()
{
    Dados d;
    d.numped = 1234;
    d.dtpedido = QDate(2026, 3, 10);
    d.codcli = 77;
    d.cliente = QStringLiteral("JOALHERIA SÃO JOSÉ LTDA");
    d.endereco = QStringLiteral("RUA DAS FLORES");
    d.numero = QStringLiteral("120");
    d.bairro = QStringLiteral("CENTRO");
    d.cidade = QStringLiteral("FORTALEZA");
    d.cep = QStringLiteral("60.000-000");
    d.tel1 = QStringLiteral("(85) 3222-1111");
    d.obs1 = QStringLiteral("ENTREGAR NA LOJA");
    d.indice = 250;
    d.usuario = QStringLiteral("MARIA");
    d.impressoEm = QDateTime(QDate(2026, 3, 10), QTime(15, 4, 5));
    return d;
}

Parcela parcela(int n, double valor, const QDate &venc, int dias, const QString &doc = QStringLiteral("0"))
{
    return {n, valor, venc, dias, doc};
}

// Three lines on one page, a discount and a line note, a plan of three.
// The description prints at 17 characters an inch: on paper its 46
// characters fit the column, in the page text (one character a column) the
// excess shows under the blanks of the next cells.
Dados umaPagina()
{
    Dados d = pedido();
    d.itens << item(QStringLiteral("AC0001"), QStringLiteral("BRINCO ARGOLA"), QStringLiteral("M"), 3, 0, 19.9, 10)
            << item(QStringLiteral("AN0001"), QStringLiteral("ANEL SOLITÁRIO COM PEDRA DE ZIRCÔNIA LAPIDADA"),
                    QStringLiteral("M"), 1, 1.5, 375, 0, 250, QStringLiteral("ARO 18"))
            << item(QStringLiteral("CR0001"), QStringLiteral("CORRENTE GROUMET"), QStringLiteral("C"), 2, 2.5, 625, 5);
    d.parcelas << parcela(1, 500, QDate(2026, 3, 10), 0) << parcela(2, 500, QDate(2026, 4, 9), 30)
               << parcela(3, 626.48, QDate(2026, 5, 9), 60);
    d.totalBruto = 1684.70;   // the order's totals: 59,70 + 375,00 + 1.250,00
    return d;
}

Dados linhas(int n)
{
    Dados d = pedido();
    d.obs1.clear();
    for (int i = 1; i <= n; ++i)
        d.itens << item(QStringLiteral("AC%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("PINGENTE %1").arg(i),
                        QStringLiteral("M"), 1, 0, 10, 0, i <= 34 ? 250 : 260);
    d.totalBruto = 10.0 * n;
    return d;
}

// Gross order: "BRUTO - " descriptions, grams 0, no plan and no average term.
Dados bruto()
{
    Dados d = pedido();
    d.bruto = true;
    d.itens << item(QStringLiteral("BR0001"), QStringLiteral("PULSEIRA"), QStringLiteral("C"), 1, 3.2, 80, 0)
            << item(QStringLiteral("AN0002"), QStringLiteral("ANEL"), QStringLiteral("M"), 2, 1.1, 40, 0);
    d.totalBruto = 160;
    return d;
}

} // namespace

class TstImprimeVenda : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
    }
    void cleanup()
    {
        TextPrinter::setOutput({});
        Clock::clearFixed();
    }

    void paginas_data();
    void paginas();
    void pedidoDoBanco();
};

void TstImprimeVenda::paginas_data()
{
    QTest::addColumn<Montagem>("montagem");
    QTest::addColumn<int>("paginas");
    QTest::newRow("umapagina") << Montagem(umaPagina) << 1;
    // 34 lines fill lines 15 to 48; the trailer goes alone to page 2.
    QTest::newRow("trintaequatro") << Montagem([] { return linhas(34); }) << 2;
    // The 35th line starts page 2 after "Continua....", whose header shows
    // the gold value of that line.
    QTest::newRow("trintaecinco") << Montagem([] { return linhas(35); }) << 2;
    QTest::newRow("bruto") << Montagem(bruto) << 1;
}

void TstImprimeVenda::paginas()
{
    QFETCH(Montagem, montagem);
    QFETCH(int, paginas);
    TextPrinter tp;
    Imprime(tp, montagem());
    QCOMPARE(tp.pageCount(), paginas);
    ExpectedText::compare(tp.plainText(), caso(QString::fromLatin1(QTest::currentDataTag())));
}

// Read from the tables: lines by reference, the plan grouped by parcel and
// ordered by due date, days counted from the departure date; the document
// goes out through fechar() (the preview in the program).
void TstImprimeVenda::pedidoDoBanco()
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
    Db::exec(QStringLiteral("insert into cadcliente (codcli, cliente, endereco, numero, bairro, cidade, cep, tel1)"
                            " values (5, 'ANA PAULA', '', '', 'ALDEOTA', 'FORTALEZA', '60.100-000', '(85) 9999-0000')"));
    Db::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, und, cormiudeza) values"
                            " (1, 'PU0001', 'CORRENTE PU', 'GR', 'C'), (2, 'AC0001', 'BRINCO', 'UN', 'M'),"
                            " (3, 'AC0002', 'PULSEIRA', 'UN', 'M')"));
    Db::exec(QStringLiteral("insert into pedido (numped, tipopedido, status, dtpedido, codcli, indice, VENDABRUTO, obs1)"
                            " values (42, 'V', 'V', '2026-03-09', 5, 300, 'N', 'PRESENTE')"));
    Db::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, punit, vldesc, vlliq, indouro, indice) values"
                            " (42, 1, 1, 80, 5, 243.2, 3.2, 300), (42, 3, 2, 15, 0, 30, 0, 300),"
                            " (42, 2, 1, 20, 0, 20, 0, 300)"));
    Db::exec(QStringLiteral("insert into cadformapag (numped, parcela, dtvencimento, dtpartida, forma, valor, tipo,"
                            " documento) values"
                            " (42, 2, '2026-04-24', '2026-03-10', 'CHEQUE', 100, 1, '0'),"
                            " (42, 1, '2026-03-25', '2026-03-10', 'DINHEIRO', 93.2, 1, '0'),"
                            " (42, 3, '2026-05-24', '2026-03-10', 'CHEQUE', 100, 1, '0'),"
                            " (42, 1, '2026-03-25', '2026-03-10', 'DINHEIRO', 0.01, 2, '0'),"
                            " (43, 1, '2026-03-25', '2026-03-10', 'DINHEIRO', 55, 1, '0')"));

    const Dados d = LeDados(42, QStringLiteral("JOAO"));
    QCOMPARE(d.itens.size(), 3);
    QCOMPARE(d.itens.at(0).referencia, QStringLiteral("AC0001"));
    QCOMPARE(d.itens.at(2).referencia, QStringLiteral("PU0001"));
    QCOMPARE(d.parcelas.size(), 3);
    QCOMPARE(d.parcelas.at(0).dias, 15);
    QCOMPARE(d.parcelas.at(2).dias, 75);

    QStringList enviado;
    int paginas = 0;
    TextPrinter::setOutput([&](const TextPrinter &doc) {
        enviado << doc.plainText();
        paginas = doc.pageCount();
        QCOMPARE(doc.title(), QStringLiteral("Vendas"));
    });
    ImprimeVenda(42, QStringLiteral("JOAO"));
    QCOMPARE(enviado.size(), 1);
    QCOMPARE(paginas, 1);
    ExpectedText::compare(enviado.first(), caso(QStringLiteral("banco")));
}

QTEST_MAIN(TstImprimeVenda)
#include "tst_imprimevenda.moc"
