#include "fiscal/imprimenota.h"
#include "fiscal/imprimenotanegociar.h"
#include "fiscal/layoutnf.h"
#include "fiscal/tfrmanaliseentradassaidas.h"
#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "stock/contagem.h"
#include "stock/tfrmcontagens.h"
#include "stock/tfrmrecalculo.h"
#include "stock/tfrmrelentradamercadorias.h"
#include "stock/tfrmrelinventariofiscal.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QCheckBox>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <optional>

// Every print of a fiscal document's lines, of an entry's and of the
// stock's unit costs writes a unit price, a unit cost and a rate with the
// decimals it holds (a product at 1,005 sold 3 printed "1,01" beside its
// 3,02; a rate of 17,5 printed "18"), within its column: each line shows
// its quantity, its price as the note holds it and, where the line has
// one, the total the note stores, which the quantity times the price
// printed gives to the centavo (to the thousandth on the inventory).

namespace {

const QDate kDia(2026, 3, 10);

// A line as a print shows it: the quantity (read as a number: a print may
// give it its mask's decimals), the price and the total (empty where the
// print shows none).
struct LinhaEsperada
{
    QString qt;
    QString preco;
    QString total;
};

// One print: how to make it from the fixture, as its lines; the lines it
// shows, the rates written on them and the decimals of its totals.
struct Impressao
{
    const char *nome;
    std::function<QList<QStringList>()> imprime;
    QList<LinhaEsperada> linhas;
    QStringList taxas = {};
    int casasDoTotal = 2;
};

// The texts of a text document, line by line (page after page), each line
// its writes from left to right.
QList<QStringList> LinhasDoTexto(const TextPrinter &p)
{
    QList<QStringList> linhas;
    for (const QStringList &pagina : p.writtenTexts()) {
        QMap<int, QMultiMap<int, QString>> porLinha;
        for (const QString &e : pagina)
            porLinha[e.section(QLatin1Char('|'), 0, 0).toInt()].insert(e.section(QLatin1Char('|'), 1, 1).toInt(),
                                                                        e.section(QLatin1Char('|'), 3));
        for (const auto &escritas : std::as_const(porLinha))
            linhas << escritas.values();
    }
    return linhas;
}

// The rows of a graphic report, each its cells.
QList<QStringList> LinhasDoGrafico(const GraphicReport &r)
{
    QList<QStringList> linhas;
    for (const QStringList &pagina : r.pageTexts())
        for (const QString &l : pagina)
            linhas << l.split(QStringLiteral(" | "));
    return linhas;
}

// What a print writes (its document as it goes out to the preview), its
// faults checked: none may run into another.
QList<QStringList> Impresso(const std::function<void()> &imprime)
{
    QList<QStringList> linhas;
    const auto anterior = TextPrinter::setOutput([&linhas](const TextPrinter &p) { linhas = LinhasDoTexto(p); });
    const QStringList faltas = PrintFaults::of(imprime);
    TextPrinter::setOutput(anterior);
    if (!faltas.isEmpty())
        qWarning("%s", qPrintable(faltas.join(QLatin1Char('\n'))));
    return faltas.isEmpty() ? linhas : QList<QStringList>{};
}

// The analysis of the fixture's day, its exits or its entries printed.
QList<QStringList> AnaliseDoDia(bool saidas)
{
    TfrmAnaliseEntradasSaidas f;
    f.d1->setDate(kDia);
    f.d2->setDate(kDia);
    TextPrinter p;
    return Impresso([&] {
        if (saidas ? f.ImprimeSaidas(p) : f.ImprimeEntradas(p))
            p.fechar();
    });
}

// The entry notes of every kind of the fixture's day, searched.
void EntradasDoDia(TfrmRelEntradaMercadorias &r)
{
    r.d1->setDate(kDia);
    r.d2->setDate(kDia);
    r.RadioGroup1->setItemIndex(3);
    r.btnPesquisarClick();
}

// A figure as printed ("1.234,5678") as a number.
double Numero(const QString &texto)
{
    bool ok = false;
    const double v = ParseValor(texto, &ok);
    return ok ? v : std::nan("");
}

// The invoice's sale layout, as a shop sets it on its form: the IPI rate's
// "##,##0" ends where the IPI value's box begins.
int LayoutDeVenda()
{
    Db::exec(QStringLiteral("DELETE FROM cadlayoutnf"));
    const int cod = Db::exec(QStringLiteral("INSERT INTO cadlayoutnf (Descricao, QtLinhasDoc, QtColunasDoc, QtdeItens,"
                                            " PulaLinhas, ColCodItens, LinCodItens, ColDescricao, LinDescricao, TamDescricao,"
                                            " ColUnd, ColQtde, ColVlUnit, ColVlTotal, ColAliqICMS, ColAliqIPI, ColVlIPI)"
                                            " VALUES ('VENDA', 40, 100, 10, 1, 2, 13, 9, 13, 22, 33, 38, 42, 52, 62, 69, 75)"))
                        .lastInsertId()
                        .toInt();
    Db::exec(QStringLiteral("UPDATE cadparametos SET codLayoutVenda = ?, codLayoutServico = ?"), {cod, cod});
    return cod;
}

const QList<LinhaEsperada> kLinhasDaSaida = {{QStringLiteral("3"), QStringLiteral("1,005"), QStringLiteral("3,02")},
                                             {QStringLiteral("7"), QStringLiteral("1,005"), QStringLiteral("7,04")},
                                             {QStringLiteral("2,5"), QStringLiteral("1,005"), QStringLiteral("2,51")},
                                             {QStringLiteral("3"), QStringLiteral("117,283"), QStringLiteral("351,85")}};
const QList<LinhaEsperada> kLinhasDaEntrada = {{QStringLiteral("3"), QStringLiteral("0,3333"), QStringLiteral("1,00")},
                                               {QStringLiteral("2"), QStringLiteral("1,005"), QStringLiteral("2,01")}};

QList<LinhaEsperada> SemTotal(QList<LinhaEsperada> linhas, const QString &sinal = {})
{
    for (LinhaEsperada &l : linhas) {
        l.qt = sinal + l.qt;
        l.total.clear();
    }
    return linhas;
}

const QList<Impressao> &Impressoes()
{
    static const QList<Impressao> impressoes = {
        {"nota fiscal por layout",
         [] {
             TextPrinter p;
             return Impresso([&p] { ImprimeNotaFiscal(p, LeLayoutNF(LayoutDeVenda()), 1, false, false, {}); });
         },
         kLinhasDaSaida,
         {QStringLiteral("17,5"), QStringLiteral("6,5")}},
        {"nota de serviço por layout",
         [] {
             TextPrinter p;
             return Impresso([&p] { ImprimeNotaServico(p, LeLayoutNF(LayoutDeVenda()), 2, {}); });
         },
         kLinhasDaSaida},
        {"retorno de nota a negociar",
         [] {
             TextPrinter p;
             return Impresso([&p] { ImprimeNotaNegociar(p, 1, false); });
         },
         kLinhasDaEntrada,
         {QStringLiteral("17,5")}},
        {"Relação de Notas Fiscais de Saídas", [] { return AnaliseDoDia(true); }, kLinhasDaSaida},
        {"Relação de Notas Fiscais de Entradas", [] { return AnaliseDoDia(false); }, kLinhasDaEntrada},
        // The unit value of one note's print is its total over its quantity.
        {"nota de entrada sozinha",
         [] {
             TfrmRelEntradaMercadorias r;
             EntradasDoDia(r);
             TextPrinter p;
             return Impresso([&] {
                 r.ImprimeNota(p, r.DBGrid1->modelo()->registro(0));
                 p.fechar();
             });
         },
         kLinhasDaEntrada},
        {"Relação de Itens das Notas Fiscais de Entrada",
         [] {
             TfrmRelEntradaMercadorias r;
             EntradasDoDia(r);
             return LinhasDoGrafico(r.RelatorioItens());
         },
         kLinhasDaEntrada},
        // The statement lists each note's line with its price, exits below
        // zero.
        {"Relatório de Extrato de Produtos",
         [] {
             TfrmExtratoProd e;
             e.d1->setDate(kDia);
             e.d2->setDate(kDia);
             return Impresso([&e] { e.btnImprimirClick(); });
         },
         SemTotal(kLinhasDaSaida, QStringLiteral("-")) + SemTotal(kLinhasDaEntrada)},
        // The fiscal inventory book: the unit cost (four decimals, as its box
        // takes) times the stock is the row's value at its three decimals.
        {"Relação de Inventário",
         [] {
             RecordingDialogs dialogs;
             dialogs.answers = {true};
             TfrmRelInventarioFiscal f;
             f.dt->setDate(kDia);
             return Impresso([&f] { f.btnImprimirClick(); });
         },
         {{QStringLiteral("3,000"), QStringLiteral("1,2345"), QStringLiteral("3,704")}},
         {},
         3},
        {"Inventário Contábil",
         [] {
             TfrmRelInventarioFiscal f;
             f.dt->setDate(kDia);
             f.btnPesquisarClick();
             return LinhasDoGrafico(f.Relatorio());
         },
         {{QStringLiteral("3,000"), QStringLiteral("1,2345"), QStringLiteral("3,704")}},
         {},
         3},
        // A fiscal count's lines: the difference times the unit cost.
        {"Relação de Digitação do Inventário",
         [] {
             TfrmRelacaoContagem f(Contagem::Tipo::Fiscal, 1);
             return Impresso([&f] { f.btnImprimirClick(); });
         },
         {{QStringLiteral("3"), QStringLiteral("1,2345"), QStringLiteral("3,70")}}},
    };
    return impressoes;
}

} // namespace

class TstPrecosImpressos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_precosimpressos"));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf) VALUES (1, 'LOJA RECIFE LTDA', 'PE')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, uf) VALUES (1, 'DISTRIBUIDORA NORTE', 'CE')"));
        // Codes no quantity of the lines reads as.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, revenda) VALUES"
                                " (11, 'ARRUELA MIL E CINCO', 'UN', 'S'), (12, 'PORCA CENTO DEZESSETE', 'UN', 'S'),"
                                " (13, 'ARRUELA UM TERCO', 'UN', 'S')"));
        // An exit note and a service note of the same lines (each line's
        // products as every writer stores them: quantity x price to the
        // centavo), at 17,5 % of ICMS and 6,5 % of IPI.
        for (const auto &[chave, tipo] : {std::pair{1, "A"}, std::pair{2, "S"}})
            Db::exec(QStringLiteral("INSERT INTO nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, codcli, tipo,"
                                    " TipoSaida, EntSai, vlprod, vlnota) VALUES (?, ?, '1', '5102', ?, 1, ?, 'NF', 'SAIDA',"
                                    " 364.42, 364.42)"),
                     {chave, 100 + chave, kDia, QLatin1String(tipo)});
        const QList<std::tuple<int, double, double>> saidas = {{11, 3, 1.005}, {11, 7, 1.005}, {11, 2.5, 1.005}, {12, 3, 117.283}};
        for (int chave : {1, 2})
            for (const auto &[codprod, qt, preco] : saidas) {
                const double total = double(Centavos(qt * preco)) / 100.0;
                const qint64 linha =
                    Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codcli, codprod, und,"
                                            " qtsaida, qtsaiger, prvenda, vltotalnf, vltotalnfger, aliqicms, aliqipi, vlipi,"
                                            " dtsaida, dtemissao, cfop, CST) VALUES (?, ?, 1, ?, 'UN', ?, ?, ?, ?, ?, 17.5, 6.5,"
                                            " ?, ?, ?, '5102', '00')"),
                             {chave, 100 + chave, codprod, qt, qt, preco, total, total, double(Centavos(total * 0.065)) / 100.0,
                              kDia, kDia})
                        .lastInsertId()
                        .toLongLong();
                Db::exec(QStringLiteral("INSERT INTO cadcomplementoitens (NumSaidas, Complemento) VALUES (?, '')"), {linha});
            }
        // An entry note (a negotiated sale's return) with prices of four
        // decimals, at 17,5 %.
        Db::exec(QStringLiteral("INSERT INTO nfentradas (numtransent, numnota, serie, cfop, codfornec, tipo, dtentrada,"
                                " dtemissao, aliqicms, vlitens, vltotalnf) VALUES (1, 900, '1', '1102', 1, 'AB', ?, ?, 17.5,"
                                " 3.01, 3.01)"),
                 {kDia, kDia});
        for (const auto &[codprod, qt, preco] : QList<std::tuple<int, double, double>>{{13, 3, 0.3333}, {11, 2, 1.005}})
            Db::exec(QStringLiteral("INSERT INTO nfentradasitens (numtransent, numnota, codprod, und, qtent, prcompra,"
                                    " vltotalnf, dtentrada, dtemissao) VALUES (1, 900, ?, 'UN', ?, ?, ?, ?, ?)"),
                     {codprod, qt, preco, double(Centavos(qt * preco)) / 100.0, kDia, kDia});
        // The stock of a day at an average cost of four decimals, and a
        // fiscal count of it.
        Db::exec(QStringLiteral("INSERT INTO estoque (codprod, dtestoque, qt, quota, custocont) VALUES (11, ?, 3, 3, 1.2345)"),
                 {kDia});
        Db::exec(QStringLiteral("INSERT INTO inventario (codinvent, dtinvent) VALUES (1, ?)"), {kDia});
        Db::exec(QStringLiteral("INSERT INTO inventarioitens (codinvent, codprod, qt, qtantestoque, custocont, codfunccont)"
                                " VALUES (1, 11, 3, 0, 1.2345, 0)"));
    }

    void precoETaxaComSuasCasas_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < Impressoes().size(); ++i)
            QTest::newRow(Impressoes().at(i).nome) << i;
    }

    void precoETaxaComSuasCasas()
    {
        QFETCH(int, indice);
        const Impressao &imp = Impressoes().at(indice);
        const QList<QStringList> linhas = imp.imprime();
        QVERIFY2(!linhas.isEmpty(), "nada impresso, ou impresso com faltas (acima)");
        const auto todas = [&linhas] {
            QStringList t;
            for (const QStringList &l : linhas)
                t << l.join(QStringLiteral(" ¦ "));
            return t.join(QLatin1Char('\n'));
        };
        for (const LinhaEsperada &e : imp.linhas) {
            // The line that shows this quantity at this price.
            const auto l = std::find_if(linhas.cbegin(), linhas.cend(), [&e](const QStringList &escritas) {
                return escritas.contains(e.preco) && std::any_of(escritas.cbegin(), escritas.cend(), [&e](const QString &t) {
                           return Numero(t) == Numero(e.qt);
                       });
            });
            QVERIFY2(l != linhas.cend(), qPrintable(QStringLiteral("nenhuma linha de %1 a %2:\n%3").arg(e.qt, e.preco, todas())));
            for (const QString &taxa : imp.taxas)
                QVERIFY2(l->contains(taxa), qPrintable(taxa + QStringLiteral(": ") + l->join(QStringLiteral(" ¦ "))));
            if (e.total.isEmpty())
                continue;
            QVERIFY2(l->contains(e.total), qPrintable(e.total + QStringLiteral(": ") + l->join(QStringLiteral(" ¦ "))));
            // The quantity times the price as printed gives the total printed.
            QCOMPARE(Arredonda(Numero(e.qt) * Numero(e.preco), imp.casasDoTotal), Numero(e.total));
        }
    }

    // The invoice's IPI rate ends where the IPI value's box begins on this
    // layout: at the most the item's boxes take (999,99 % and
    // 999.999.999,99), and at a value that fills its box at 17 cpi, the
    // value keeps a whole blank after the rate (the checker names two
    // figures less than a blank apart as one number).
    void ipiUmBrancoDepoisDaTaxa_data()
    {
        QTest::addColumn<double>("taxa");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("impressa");
        QTest::addColumn<QString>("impresso");
        QTest::newRow("no teto das caixas") << kMaiorTaxaIPIImpressa << kMaiorIPIImpresso << "999,99" << "999.999.999,99";
        QTest::newRow("valor que enche a caixa") << 13.0 << 8765432.10 << "13" << "8.765.432,10";
        QTest::newRow("taxa de quatro casas") << 6.1234 << 9999.99 << "6,1234" << "9.999,99";
    }
    void ipiUmBrancoDepoisDaTaxa()
    {
        QFETCH(double, taxa);
        QFETCH(double, valor);
        QFETCH(QString, impressa);
        QFETCH(QString, impresso);
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET aliqipi = ?, vlipi = ? WHERE numtranssaida = 1"), {taxa, valor});
        TextPrinter p;
        const QList<QStringList> linhas =
            Impresso([&p] { ImprimeNotaFiscal(p, LeLayoutNF(LayoutDeVenda()), 1, false, false, {}); });
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET aliqipi = 6.5, vlipi = ROUND(vltotalnf * 0.065, 2)"
                                " WHERE numtranssaida = 1"));
        QVERIFY2(!linhas.isEmpty(), "impressa com faltas (acima)");
        int comIPI = 0;
        for (const QStringList &l : linhas)
            if (l.contains(impressa) && l.contains(impresso))
                ++comIPI;
        QCOMPARE(comIPI, 4);
    }

    // A form whose unit column ends right before the quantity's "##0": the
    // quantity keeps a blank after the unit ("UN0,001" reads as one word)
    // and one before the price, whatever its decimals, each line printed
    // whole.
    void quantidadeNaoEncostaNaUnidade_data()
    {
        QTest::addColumn<double>("qt");
        QTest::addColumn<QString>("impressa");
        QTest::newRow("milésimo") << 0.001 << "0,001";
        QTest::newRow("meia unidade") << 2.5 << "2,5";
        QTest::newRow("a maior de três casas") << 999.999 << "999,999";
        QTest::newRow("inteira") << 10.0 << "10";
    }
    void quantidadeNaoEncostaNaUnidade()
    {
        QFETCH(double, qt);
        QFETCH(QString, impressa);
        Db::Transaction t;   // rolled back: the fixture stays as it was
        Db::exec(QStringLiteral("DELETE FROM cadlayoutnf"));
        const int cod = Db::exec(QStringLiteral("INSERT INTO cadlayoutnf (Descricao, QtLinhasDoc, QtColunasDoc, QtdeItens,"
                                                " PulaLinhas, ColCodItens, LinCodItens, ColDescricao, LinDescricao,"
                                                " TamDescricao, ColUnd, ColQtde, ColVlUnit, ColVlTotal, ColAliqICMS,"
                                                " ColAliqIPI, ColVlIPI) VALUES ('VENDA', 40, 100, 10, 1, 2, 13, 9, 13, 22,"
                                                " 36, 38, 46, 56, 66, 73, 79)"))
                            .lastInsertId()
                            .toInt();
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET qtsaida = ? WHERE numtranssaida = 1"), {qt});
        QList<QStringList> escritos;
        const auto anterior = TextPrinter::setOutput([&escritos](const TextPrinter &p) { escritos = p.writtenTexts(); });
        const QStringList faltas = PrintFaults::of([&] {
            TextPrinter p;
            ImprimeNotaFiscal(p, LeLayoutNF(cod), 1, false, false, {});
        });
        TextPrinter::setOutput(anterior);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        int linhas = 0;
        for (const QStringList &pagina : std::as_const(escritos)) {
            QMap<int, QList<QStringList>> porLinha;   // line: its writes (first column, last column, text)
            for (const QString &e : pagina)
                porLinha[e.section(QLatin1Char('|'), 0, 0).toInt()] << e.split(QLatin1Char('|')).mid(1);
            for (const QList<QStringList> &escritas : std::as_const(porLinha)) {
                const auto achado = [&escritas](const QString &texto) {
                    for (const QStringList &e : escritas)
                        if (e.at(2) == texto)
                            return std::optional<QStringList>(e);
                    return std::optional<QStringList>();
                };
                const auto und = achado(QStringLiteral("UN")), quantidade = achado(impressa);
                if (!und || !quantidade)
                    continue;
                ++linhas;
                const auto preco = std::find_if(escritas.cbegin(), escritas.cend(),
                                                [](const QStringList &e) { return e.at(0).toInt() >= 46; });
                QVERIFY(preco != escritas.cend());
                // A whole blank column between the unit, the quantity and the price.
                QVERIFY2(und->at(1).toInt() + 1 < quantidade->at(0).toInt(),
                         qPrintable(und->join(QLatin1Char(' ')) + QStringLiteral(" / ") + quantidade->join(QLatin1Char(' '))));
                QVERIFY2(quantidade->at(1).toInt() + 1 < preco->at(0).toInt(),
                         qPrintable(quantidade->join(QLatin1Char(' ')) + QStringLiteral(" / ") + preco->join(QLatin1Char(' '))));
            }
        }
        QCOMPARE(linhas, 4);
    }
};

QTEST_MAIN(TstPrecosImpressos)
#include "tst_precosimpressos.moc"
