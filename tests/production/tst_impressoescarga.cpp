/*
 * Sets up two loads, their orders and three products before each test, then compares the printed
 * reports with them line by line and column by column. Text reports reach the test through the
 * output hook of TextPrinter, which stores their pages in impressos and their single writes in
 * escritos; graphic reports are returned by the function or caught by a callback of the screen.
 * The loading and return screens take their load from Session, so a test chooses it before it
 * builds one. The last tests drive the two search dialogs by keyboard and check the pop-up of the
 * assembly screen against the action catalogue.
 */
#include "production/carga.h"
#include "production/impressoescarga.h"
#include "production/tfrmcadlote.h"
#include "production/tfrmimppedidosporlote.h"
#include "production/tfrmlancprodcarregamento.h"
#include "production/tfrmmotagemlote.h"
#include "production/tfrmprocfunc2.h"
#include "production/tfrmprocprod2.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/actioncatalog.h"
#include "shell/gradelista.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/printfaults.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlField>
#include <QTableView>
#include <QTest>
#include <memory>

// The prints of a load, of the goods loaded for a trip and of what comes
// back; the searches the load register and the loading screen open; the
// assembly screen's shortcuts to the main window's actions.
class TstImpressoesCarga : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    QList<QList<QStringList>> impressos;   // pages of every text report sent out
    QList<QStringList> escritos;           // the texts each of them writes (PrintFaults::written)
    // Codes the database gave to the loads and products of init; they can differ from test to
    // test, so expected texts are built from them.
    int sul = 0, norte = 0;
    int camisa = 0, calca = 0, linha = 0;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pedidosDoLote();
    void observacoesDosPedidos();
    void telaDeImpressaoPorLote();
    void itensDoLote_data();
    void itensDoLote();
    void listaDeCarregamento_data();
    void listaDeCarregamento();
    void listaDeDevolucao();
    void cargaLarga_data();
    void cargaLarga();
    void procuraVendedor();
    void procuraProduto();
    void atalhosDaMontagem();

private:
    int produto(const QString &descricao, const QString &materiaprima, const QString &revenda, double punit);
    // Needs at least one report in impressos, so the tests compare its size first.
    const QList<QStringList> &ultimo() const { return impressos.last(); }
    // The load SUL, of seller 7, as the current load.
    void escolheSul()
    {
        Session::CodCarregamento = QString::number(sul);
        Session::NomeCarregamento = QStringLiteral("SUL");
        Session::CodVendedorCarregamento = QStringLiteral("7");
    }
};

namespace {

// The text printed at `coluna` (1-based) of a line.
QString em(const QString &linha, int coluna, int tamanho) { return linha.mid(coluna - 1, tamanho); }
// The text that ends at `coluna`.
QString ateh(const QString &linha, int coluna, int tamanho) { return linha.mid(coluna - tamanho, tamanho); }

// Pages are joined without a mark between them, so a search in this text tells that something was
// printed but not on which page.
QString textoDoRelatorio(const GraphicReport &r)
{
    QStringList t;
    for (const QStringList &p : r.pageTexts())
        t << p;
    return t.join(QLatin1Char('\n'));
}

// Leaves the field the way a person does, by Tab. The searches for seller and product open on
// leaving the code field, which a plain setText would not bring about.
void sai(QLineEdit *e)
{
    UiTest::foca(e);
    QTest::keyClick(e, Qt::Key_Tab);
}

} // namespace

int TstImpressoesCarga::produto(const QString &descricao, const QString &materiaprima, const QString &revenda,
                                double punit)
{
    // Stock and quota are fixed at 100, more than most of these tests load; the descriptions and
    // the two marks are what the searches and lists tell products apart by.
    return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima, revenda, punit, qtestoque, quota)"
                                   " VALUES (?, ?, ?, ?, 100, 100)"),
                    {descricao, materiaprima, revenda, punit})
        .lastInsertId()
        .toInt();
}

void TstImpressoesCarga::initTestCase()
{
    TestDb::createFresh(QStringLiteral("tst_impressoescarga"));
    // The prints name this user in their headings, where the tests look for ANA.
    Session::CodUsuario = QStringLiteral("3");
    Session::NomeUsuario = QStringLiteral("ANA");
}

void TstImpressoesCarga::init()
{
    for (const char *t : {"cadprod", "pedido", "pedidoitens", "cadlote", "loteitens", "cadcliente", "cadfunc"})
        Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    Db::exec("INSERT INTO cadcliente (codcli, cliente, cidade, endereco, numero, tel1) VALUES"
             " (1, 'ALFA', 'CURITIBA', 'RUA A', '10', '4133330000'), (2, 'BETA', 'APUCARANA', 'RUA B', '20', '4344440000')");
    Db::exec("INSERT INTO cadfunc (codfunc, nome, Apelido, cpf) VALUES (7, 'CARLOS VENDEDOR', 'CACA', '12345678900'),"
             " (8, 'BRUNA REPRESENTANTE', 'BRU', '98765432100')");
    // The clock stands still, so the moment printed in the headings can be compared as text;
    // cleanup lets it run again.
    Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    DadosLote d;
    d.lote = QStringLiteral("SUL");
    d.codfunc = 7;
    d.dtsaida = QDate(2026, 3, 10);
    sul = GravaLote(d);
    Db::exec("UPDATE cadlote SET obs = 'levar nota' WHERE codlote = ?", {sul});
    // The same data with another name, so NORTE also has seller 7. It is given no orders and
    // serves as the empty load.
    d.lote = QStringLiteral("NORTE");
    norte = GravaLote(d);
    camisa = produto(QStringLiteral("CAMISA"), QStringLiteral("N"), QStringLiteral("S"), 25);
    calca = produto(QStringLiteral("CALÇA"), QStringLiteral("N"), QStringLiteral("S"), 80.5);
    // A raw material that is also for sale, so the product search has a case where the two marks
    // lead to different answers.
    linha = produto(QStringLiteral("CARRETEL DE LINHA"), QStringLiteral("S"), QStringLiteral("S"), 3);
    // 10 and 12 have a note (an empty one counts), 11 has none; 13 has no
    // item lines; 14 is in no load.
    Db::exec("INSERT INTO pedido (numped, codcli, dtpedido, vlliquido, lote, obs1) VALUES"
             " (10, 1, '2026-03-02', 50.10, ?, 'frágil'), (11, 2, '2026-03-01', 70.25, ?, NULL),"
             " (12, 2, '2026-03-01', 0.10, ?, ''), (13, 1, '2026-03-01', 9, ?, 'x'), (14, 1, '2026-03-01', 5, NULL, 'y')",
             {sul, sul, sul, sul});
    // The 50 shirts of order 14 are far more than the other orders hold, so a total that let in an
    // order without a load would show it at once.
    Db::exec("INSERT INTO pedidoitens (numped, codprod, qt) VALUES (10, ?, 2), (10, ?, 1), (11, ?, 3), (12, ?, 1),"
             " (14, ?, 50)",
             {camisa, calca, camisa, calca, camisa});
    // Session is shared by the whole run. Without this reset a test would start with the load
    // chosen by the one before it.
    Session::CodCarregamento = QStringLiteral("0");
    Session::NomeCarregamento.clear();
    Session::CodVendedorCarregamento = QStringLiteral("0");
    dialogs = std::make_unique<RecordingDialogs>();
    impressos.clear();
    escritos.clear();
    // Takes the reports in place of a printer, one call for each report sent. impressos and
    // escritos therefore grow together, and their size is the number of prints.
    TextPrinter::setOutput([this](const TextPrinter &rd) {
        impressos << rd.pageTexts();
        escritos << PrintFaults::written(rd);
    });
}

void TstImpressoesCarga::cleanup()
{
    // The hook holds this object, so it is taken off after each test and set again by init.
    TextPrinter::setOutput(nullptr);
    dialogs.reset();
    Clock::clearFixed();
}

void TstImpressoesCarga::pedidosDoLote()
{
    const QList<PedidoDoLote> p = PedidosDoLote(sul, false);
    // By date, then city; the order without item lines is not listed.
    QCOMPARE(p.size(), 3);
    // Orders 11 and 12 share date and city, being of the same customer, and then follow their
    // number.
    QCOMPARE(p[0].numped, qint64(11));
    QCOMPARE(p[1].numped, qint64(12));
    QCOMPARE(p[2].numped, qint64(10));
    QCOMPARE(p[2].qtItens, 2);
    QCOMPARE(p[0].qtItens, 1);
    // Amounts are whole centavos, 70,25 being 7025, so they add up without rounding: 7025 + 10 +
    // 5010 gives the 120,45 of the total.
    QCOMPARE(p[0].valorCentavos, qint64(7025));

    const auto lote = LeCabecalhoLote(sul);
    // Checked before it is dereferenced below, as the load's heading may come back empty.
    QVERIFY(lote);
    const GraphicReport r = RelacaoPedidosDoLote(*lote, p, QStringLiteral("ANA"), Clock::now());
    const QString t = textoDoRelatorio(r);
    QVERIFY2(t.startsWith("Relação de Pedidos por Carregamento"), qPrintable(t));
    for (const QString &s :
         {QStringLiteral("Carregamento: %1 - SUL").arg(sul), QStringLiteral("Dt. Saída: 10/03/2026"),
          QStringLiteral("Usuário(a): ANA"), QStringLiteral("Impresso em: 15/06/2026 às 09:00:00"),
          QStringLiteral("Qtde. Pedidos: 3"), QStringLiteral("Total dos Pedidos: 120,45"),
          QStringLiteral("Observações do Lote levar nota"), QStringLiteral("Página 1 de 1")})
        QVERIFY2(t.contains(s), qPrintable(s + "\n" + t));
    // Rows count from 0, so this is the third order, number 10. The last columns join street and
    // number and give the telephone.
    QCOMPARE(r.printedRow(2), QStringList({"02/03/2026", "10", "ALFA", "CURITIBA", "2", "50,10", "RUA A, 10",
                                           "4133330000"}));
    QCOMPARE(r.printedRow(0).at(5), QString("70,25"));
}

void TstImpressoesCarga::observacoesDosPedidos()
{
    const QList<PedidoDoLote> p = PedidosDoLote(sul, true);
    // Order 12 stays because an empty note is still a note, and order 11 drops out with NULL.
    // Order 13 has a note but no item lines, so it is missing here too.
    QCOMPARE(p.size(), 2);
    QCOMPARE(p[0].numped, qint64(12));
    QCOMPARE(p[1].numped, qint64(10));
    const GraphicReport r = ObservacoesPedidosDoLote(*LeCabecalhoLote(sul), p, QStringLiteral("ANA"), Clock::now());
    const QString t = textoDoRelatorio(r);
    QVERIFY2(t.startsWith("Relação de Obsevações dos  Pedidos por Carregamento"), qPrintable(t));
    // The total covers just the orders listed, 50,10 + 0,10 = 50,20, and not the 120,45 of the
    // load.
    for (const QString &s : {QStringLiteral("Impresso em: 09:00:00 às 15/06/2026"),
                             QStringLiteral("Observações do Pedido frágil"), QStringLiteral("Pedido 12"),
                             QStringLiteral("Qtde. Pedidos: 2"), QStringLiteral("Total dos Pedidos: 50,20")})
        QVERIFY2(t.contains(s), qPrintable(s + "\n" + t));
    QVERIFY(!t.contains("Dt. Saída"));
    QVERIFY(!t.contains("Pedido 11"));
}

void TstImpressoesCarga::telaDeImpressaoPorLote()
{
    TfrmImpPedidosPorLote tela;
    QList<GraphicReport> mostrados;
    // Catches the report where the screen would show it, so mostrados counts the graphic prints.
    tela.mostraRelatorio = [&](const GraphicReport &r) { mostrados << r; };
    UiTest::show(&tela);
    QCOMPARE(tela.lista->rowCount(), 2);   // all loads at open, by description
    QCOMPARE(tela.lista->valueAt(0, "lote").toString(), QString("NORTE"));
    // Typed in small letters, the beginning of the name still finds SUL and leaves NORTE out.
    UiTest::type(tela.lista->edtPesquisa, QStringLiteral("su"));
    QCOMPARE(tela.lista->rowCount(), 1);
    tela.lista->DBGrid1->selectRow(0);
    QCOMPARE(tela.lista->currentKey().toInt(), sul);

    // The queued answer serves the first question. The second call finds the queue used up and
    // goes through to the report.
    dialogs->answers = {false};
    tela.ImprimirLote();
    QCOMPARE(dialogs->shown.size(), 1);
    QCOMPARE(dialogs->last(), QString("Deseja realmente imprimir esses pedidos desse lote?"));
    QVERIFY(mostrados.isEmpty());
    tela.ImprimirLote();
    QCOMPARE(mostrados.size(), 1);
    QCOMPARE(mostrados[0].rowCount(), 5);   // three orders, the totals, the load's note
    tela.ImprimirObservacoes();
    QCOMPARE(mostrados.size(), 2);
    QVERIFY(textoDoRelatorio(mostrados[1]).contains("Qtde. Pedidos: 2"));
    tela.ImprimirItens();   // no question
    // The items are a text report, so they arrive in impressos, while mostrados stays at the two
    // graphic ones.
    QCOMPARE(impressos.size(), 1);

    // A load without orders.
    UiTest::type(tela.lista->edtPesquisa, QStringLiteral("NOR"));
    tela.lista->DBGrid1->selectRow(0);
    // Forgets the earlier questions, so the messages read below belong to the load without orders.
    dialogs->clear();
    tela.ImprimirLote();
    QCOMPARE(dialogs->last(), QString("Não há pedidos nesse lote."));
    tela.ImprimirObservacoes();
    QCOMPARE(dialogs->shown.last().caption, QString("Atenção"));
    QCOMPARE(dialogs->last(), QString("Não há pedidos nesse lote ou observações a serem impressas."));
    // Neither call produced a report for the empty load; each ended with its message.
    QCOMPARE(mostrados.size(), 2);

    // The pop-up holds the three prints; a click on the top panel closes.
    QStringList menu;
    for (QAction *a : tela.PopupMenu1->actions())
        menu << a->text();
    QCOMPARE(menu, QStringList({"Imprimir Lote", "Imprimir Observações dos Pedidos", "Imprimir Itens do Carregamento "}));
    QTest::mouseClick(tela.Panel1, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!tela.isVisible());
}

void TstImpressoesCarga::itensDoLote_data()
{
    QTest::addColumn<int>("extras");
    QTest::addColumn<int>("paginas");
    QTest::addColumn<int>("linhaDaUltima");
    // Two products of the fixture, plus extras: rows run on lines 7 to 63.
    QTest::newRow("uma página") << 0 << 1 << 8;
    QTest::newRow("página cheia") << 55 << 1 << 63;
    QTest::newRow("quebra") << 56 << 2 << 7;
}

void TstImpressoesCarga::itensDoLote()
{
    QFETCH(int, extras);
    QFETCH(int, paginas);
    QFETCH(int, linhaDaUltima);
    for (int i = 0; i < extras; ++i) {
        // ZZ puts the extras after CALÇA and CAMISA, and the padded number keeps them in order, so
        // the first two rows are the same in each case.
        const int p = produto(QStringLiteral("ZZ PRODUTO %1").arg(i, 3, 10, QLatin1Char('0')), "N", "S", 1);
        Db::exec("INSERT INTO pedidoitens (numped, codprod, qt) VALUES (11, ?, 1)", {p});
    }
    const QList<ItemDoLote> itens = ItensDosPedidosDoLote(sul);
    QCOMPARE(itens.size(), 2 + extras);
    // CALÇA: 1 + 1 on orders 10 and 12; CAMISA: 2 + 3 (order 14 is in no load).
    QCOMPARE(itens[0].descricao, QString("CALÇA"));
    QCOMPARE(itens[0].qtde, 2.0);
    QCOMPARE(itens[1].qtde, 5.0);
    TextPrinter rd;
    ImprimeItensDoLote(rd, *LeCabecalhoLote(sul), itens);
    QCOMPARE(impressos.size(), 1);
    const QList<QStringList> &pg = ultimo();
    QCOMPARE(pg.size(), paginas);
    for (const QStringList &p : pg) {
        QCOMPARE(p[1].trimmed(), QString("Relacao de Produtos por Carregamento"));
        QVERIFY(p[2].contains(QStringLiteral("Carregamento: %1 - SUL").arg(sul)));
        QCOMPARE(em(p[3], 1, 17), QString("Impresso por: ANA"));
        // Figures and moments are aligned by their last character, so ateh reads backwards from
        // column 90 while em reads forward from a first column.
        QCOMPARE(ateh(p[3], 90, 19), QString("15/06/2026 09:00:00"));
        QCOMPARE(em(p[4], 1, 6), QString("Codigo"));
        QCOMPARE(em(p[4], 10, 9), QString("Descricao"));
        QCOMPARE(em(p[4], 90, 4), QString("Qtde"));
        QCOMPARE(p[5], QString(96, '-'));
        QCOMPARE(p[6].isEmpty(), false);
    }
    QCOMPARE(em(pg[0][6], 1, QString::number(calca).size()), QString::number(calca));
    // The text print drops the accent: CALÇA in the register is CALCA on paper.
    QCOMPARE(em(pg[0][6], 10, 5), QString("CALCA"));
    QCOMPARE(ateh(pg[0][6], 90, 1), QString("2"));
    QCOMPARE(ateh(pg[0][7], 90, 1), QString("5"));
    // The last row, and nothing after it.
    QVERIFY(!pg.last()[linhaDaUltima - 1].trimmed().isEmpty());
    // linhaDaUltima counts from 1 and the list from 0, so the same number is already the line
    // after the last row.
    for (int l = linhaDaUltima; l < pg.last().size(); ++l)
        QVERIFY2(pg.last()[l].trimmed().isEmpty(), qPrintable(pg.last()[l]));
}

void TstImpressoesCarga::listaDeCarregamento_data()
{
    QTest::addColumn<int>("extras");
    // The page of the totals counts from 0, their line from 1.
    QTest::addColumn<int>("paginaRodape");
    QTest::addColumn<int>("linhaRodape");
    // Rows from line 6 to 63, then the dashed line and the totals.
    QTest::newRow("uma página") << 0 << 0 << 9;
    QTest::newRow("rodapé na página seguinte") << 56 << 1 << 7;
}

void TstImpressoesCarga::listaDeCarregamento()
{
    QFETCH(int, extras);
    QFETCH(int, paginaRodape);
    QFETCH(int, linhaRodape);
    // 10 x 25,00 = 250,00; with the 201,25 of the next product the load comes to 451,25.
    InsereItemCarregado(sul, camisa, 10, 25);
    InsereItemCarregado(sul, calca, 2.5, 80.5);
    for (int i = 0; i < extras; ++i)
        InsereItemCarregado(sul, produto(QStringLiteral("ZZ %1").arg(i, 3, 10, QLatin1Char('0')), "N", "S", 1), 1, 0.01);
    // The load must be chosen before the screen is built, because the screen is given no code and
    // works on the one in Session.
    escolheSul();
    TfrmLancProdCarregamento tela;
    // The screen is a local variable, so Qt must not delete it on closing. The same holds for the
    // other screens with this setting.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    tela.btnImprimir->click();
    QCOMPARE(impressos.size(), 1);
    const QList<QStringList> &pg = ultimo();
    QCOMPARE(pg.size(), paginaRodape + 1);
    const QStringList &p1 = pg[0];
    QCOMPARE(p1[0].trimmed().left(33), QString("Relacao de Itens por Carregamento"));
    // The whole text has 13 characters and the comparison takes the last 12, so the first letter
    // is not looked at.
    QCOMPARE(ateh(p1[0], 96, 12), QStringLiteral("Pagina 1 de %1").arg(pg.size()).right(12));
    QVERIFY(p1[1].contains(QStringLiteral("Carregamento: %1 - SUL").arg(sul)));
    QCOMPARE(ateh(p1[2], 96, 32), QString("Impresso em: 15/06/2026 09:00:00"));
    QCOMPARE(em(p1[2], 1, 17), QString("Impresso por: ANA"));
    QCOMPARE(em(p1[3], 70, 4), QString("Qtde"));
    QCOMPARE(em(p1[3], 89, 8), QString("SubTotal"));
    // CALÇA first: 2,5 x 80,50 = 201,25.
    QCOMPARE(em(p1[5], 10, 5), QString("CALCA"));
    QCOMPARE(ateh(p1[5], 70, 3), QString("2,5"));
    QCOMPARE(ateh(p1[5], 83, 9), QString("    80,50"));
    QCOMPARE(em(p1[5], 88, 9), QString("   201,25"));
    QCOMPARE(em(p1[6], 88, 9), QString("   250,00"));
    // The totals may stand on a later page than the first rows, so the footer is read from the
    // page the data row names.
    const QStringList &r = pg[paginaRodape];
    QCOMPARE(r[linhaRodape - 2].left(10), QString(10, '-'));
    const QString totais = r[linhaRodape - 1];
    QCOMPARE(em(totais, 1, 10), QString("Quantidade"));
    // The number of different products, padded to two digits: 02 or 58.
    QCOMPARE(em(totais, 20, 2), QStringLiteral("%1").arg(2 + extras, 2, 10, QLatin1Char('0')));
    QCOMPARE(em(totais, 30, 7), QString("Volumes"));
    QCOMPARE(em(totais, 80, 5), QString("Total"));
    // 451,25 and one centavo a further product.
    QCOMPARE(em(totais, 88, 9).trimmed(), extras ? QString("451,81") : QString("451,25"));
    // The extras add one unit each, so 68,5 becomes 69. Both halves go up, where rounding to the
    // even number would give 12 and 68.
    QCOMPARE(em(totais, 40, 2), extras ? QString("69") : QString("13"));   // 12,5 volumes, rounded
    // The signature follows at a fixed distance from the totals, wherever those fall: the line to
    // sign on, then the seller's name and CPF taken from the load's seller.
    QCOMPARE(r[linhaRodape + 4], QString(51, '_'));
    QCOMPARE(r[linhaRodape + 5], QString("Responsavel: CARLOS VENDEDOR"));
    QCOMPARE(r[linhaRodape + 6], QString("CPF: 12345678900"));
    // The screen's own total must agree with the printed one.
    QCOMPARE(tela.lblTotal->text(), extras ? QString("451,81") : QString("451,25"));
}

void TstImpressoesCarga::listaDeDevolucao()
{
    InsereItemCarregado(sul, camisa, 10, 25);   // sold 5: 5 back
    InsereItemCarregado(sul, calca, 1, 80.5);   // sold 2: one more than loaded
    InsereItemCarregado(sul, linha, 4, 3);      // not sold
    // The seller's sales come from the orders of this load: 2 + 3 shirts on orders 10 and 11,
    // while the 50 of order 14 do not count.
    escolheSul();
    TfrmRelDevolucao tela;
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    QCOMPARE(tela.grdItens->quantidade(), 3);
    tela.btnImprimir->click();
    QCOMPARE(impressos.size(), 1);
    const QStringList &p = ultimo()[0];
    QCOMPARE(p[0].trimmed().left(37), QString("Relacao de Devolucao por Carregamento"));
    QCOMPARE(em(p[3], 15, 9), QString("Descricao"));
    QCOMPARE(em(p[3], 45, 10), QString("Qt Vendido"));
    QCOMPARE(em(p[3], 88, 9), QString("Sub-Total"));
    QCOMPARE(p[4], QString(95, '-'));
    // By description: CALÇA, CAMISA, CARRETEL DE LINHA.
    QCOMPARE(em(p[5], 10, 5), QString("CALCA"));
    // The row gives sold, loaded and returned at columns 45, 55 and 65. The return is loaded less
    // sold and may be negative, here 1 - 2 = -1, priced at -80,50.
    QCOMPARE(em(p[5], 45, 2), QString("2 "));
    QCOMPARE(em(p[5], 55, 2), QString("1 "));
    QCOMPARE(em(p[5], 65, 2), QString("-1"));
    QCOMPARE(em(p[5], 88, 9), QString("   -80,50"));
    QCOMPARE(em(p[6], 65, 2), QString("5 "));
    QCOMPARE(em(p[6], 88, 9), QString("   125,00"));
    // Nothing sold prints as 0, and the 4 loaded come back whole: 4 x 3,00 = 12,00.
    QCOMPARE(em(p[7], 45, 2), QString("0 "));
    QCOMPARE(em(p[7], 88, 9), QString("    12,00"));
    QCOMPARE(p[8].left(10), QString(10, '-'));
    QCOMPARE(em(p[9], 1, 14), QString("Quantidade: 03"));
    // The negative return lowers the volumes, -1 + 5 + 4 = 8, and the money as well: -80,50 +
    // 125,00 + 12,00 = 56,50.
    QCOMPARE(em(p[9], 40, 11), QString("Volumes: 08"));
    QCOMPARE(em(p[9], 80, 7), QString("Total: "));
    QCOMPARE(em(p[9], 88, 9), QString("    56,50"));
    QCOMPARE(tela.lblTotal->text(), QString("56,50"));
}

void TstImpressoesCarga::cargaLarga_data()
{
    QTest::addColumn<QString>("impressao");
    QTest::addColumn<QStringList>("inteiros");   // texts each printed whole, by one write
    // The test gives its long product this same description; the two texts have to be changed
    // together or the search for it fails.
    const QString descricao = QStringLiteral("DESCRICAO LONGA COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE FIM");
    // The load's line: "Carregamento: <code> - " and its 80-character name
    // (filled in by the case).
    const QString carregamento = QStringLiteral("@carregamento");
    QTest::newRow("itens do lote") << "itens" << QStringList{carregamento, descricao, "99999,999"};
    // 99.999,999 at 99,99; one of each other product at 9.999.999,99;
    // their total past 100.000.000,00.
    QTest::newRow("lista de carregamento")
        << "carregamento"
        << QStringList{carregamento, descricao, "99,99", "9.998.999,90", "9.999.999,99", "Total", "139.998.999,77"};
    // One product sold twice as much as loaded: -9.999.999,99 comes back.
    QTest::newRow("devolução") << "devolucao"
                               << QStringList{carregamento, "-9.999.999,99", "Total:", "109.999.999,89"};
    // A record of the orders' notes: the customer's 80 characters and an
    // order of 9.999.999,99 (each field as the report's text gives it).
    QTest::newRow("observações")
        << "observacoes"
        << QStringList{"Cliente CLIENTES DE NOME LONGO COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE",
                       "Valor 9.999.999,99", "Cidade SANTO ANTONIO DO DESCOBERTO GO"};
}

// The prints of a load with names and descriptions as long as their
// registers take, amounts up to 9.999.999,99 (one of them negative) and
// totals past 100.000.000,00: nothing runs past the paper or over another
// text, and every figure and name prints whole.
void TstImpressoesCarga::cargaLarga()
{
    QFETCH(QString, impressao);
    QFETCH(QStringList, inteiros);
    const QString nome = QStringLiteral("CARREGAMENTO DO LITORAL NORTE COM ENTREGAS EM TODAS AS CIDADES DA REGIAO SERRANA");
    // Holds the name at the 80 characters the case is about, should somebody edit the text.
    QCOMPARE(nome.size(), 80);
    Db::exec("UPDATE cadlote SET lote = ? WHERE codlote = ?", {nome, sul});
    const int longo = produto(QStringLiteral("DESCRICAO LONGA COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE FIM"),
                              "N", "S", 99.99);
    // Ordered in the same quantity as loaded below, so in the return list this product leaves
    // nothing to bring back.
    Db::exec("INSERT INTO pedidoitens (numped, codprod, qt) VALUES (10, ?, 99999.999)", {longo});
    // 99.999,999 x 99,99 rounds to 9.998.999,90. Added to the thirteen products of 9.999.999,99
    // below, 129.999.999,87, it gives the 139.998.999,77 of the loading list.
    InsereItemCarregado(sul, longo, 99999.999, 99.99);
    // In the return list the first of these counts -1 and the other twelve 1 each, so the total is
    // eleven times 9.999.999,99, which is 109.999.999,89.
    for (int i = 0; i < 13; ++i) {
        const int p = produto(QStringLiteral("ZZ %1").arg(i), "N", "S", 9999999.99);
        InsereItemCarregado(sul, p, 1, 9999999.99);
        // The first one sold twice what went out: one comes back short.
        if (i == 0)
            Db::exec("INSERT INTO pedidoitens (numped, codprod, qt) VALUES (11, ?, 2)", {p});
    }
    Session::CodCarregamento = QString::number(sul);
    Session::NomeCarregamento = nome;
    Session::CodVendedorCarregamento = QStringLiteral("7");
    // The load's code is known once init has run, so the data rows carry a mark that is replaced
    // here in the fetched copy.
    for (QString &t : inteiros)
        if (t == QLatin1String("@carregamento"))
            t = QStringLiteral("Carregamento: %1 - ").arg(sul) + nome;

    // This report is a graphic one and brings its own list of faults, so it is checked here and
    // leaves before the text path, which would expect one entry in escritos.
    if (impressao == QLatin1String("observacoes")) {
        const QString cliente =
            QStringLiteral("CLIENTES DE NOME LONGO COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE");
        QCOMPARE(cliente.size(), 80);
        Db::exec("UPDATE cadcliente SET cliente = ?, cidade = 'SANTO ANTONIO DO DESCOBERTO GO' WHERE codcli = 1",
                 {cliente});
        Db::exec("UPDATE pedido SET vlliquido = 9999999.99 WHERE numped = 10");
        const GraphicReport r =
            ObservacoesPedidosDoLote(*LeCabecalhoLote(sul), PedidosDoLote(sul, true), QStringLiteral("ANA"), Clock::now());
        QStringList faltas;
        for (const PrintFault &f : r.printFaults())
            faltas << f.describe();
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join('\n')));
        const QString t = textoDoRelatorio(r);
        for (const QString &i : std::as_const(inteiros))
            QVERIFY2(t.contains(i), qPrintable(i + QStringLiteral("\n") + t));
        return;
    }
    // The screen is built and its button pressed inside the call, so the faults collected are
    // those of this one print.
    const QStringList faltas = PrintFaults::of([&] {
        if (impressao == QLatin1String("itens")) {
            TextPrinter rd;
            ImprimeItensDoLote(rd, *LeCabecalhoLote(sul), ItensDosPedidosDoLote(sul));
        } else if (impressao == QLatin1String("carregamento")) {
            TfrmLancProdCarregamento tela;
            tela.setAttribute(Qt::WA_DeleteOnClose, false);
            UiTest::show(&tela);
            tela.btnImprimir->click();
        } else {
            TfrmRelDevolucao tela;
            tela.setAttribute(Qt::WA_DeleteOnClose, false);
            UiTest::show(&tela);
            tela.btnImprimir->click();
        }
    });
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join('\n')));
    // The hook set by init must still have been reached, and once.
    QCOMPARE(escritos.size(), 1);
    // contains on a list of texts compares whole entries. A name printed in two pieces, or cut
    // short, would not be found.
    for (const QString &t : std::as_const(inteiros))
        QVERIFY2(escritos.first().contains(t), qPrintable(t + QStringLiteral("\n") + escritos.first().join('\n')));
}

void TstImpressoesCarga::procuraVendedor()
{
    TfrmCadLote tela;
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    tela.btnNovo->click();
    UiTest::type(tela.edtLote, QStringLiteral("LESTE"));
    // Starts at a count no list can have, so a search that never opened does not pass for an empty
    // one.
    int listados = -1, filtrados = -1;
    bool visto = false;
    // Set up before the field is left, because the search opens in answer to the Tab further down.
    UiTest::quandoAberta<TfrmProcFunc2>(
        [&](TfrmProcFunc2 *p) {
            // Both sellers are listed although 99 was typed: the unknown code does not filter the
            // list.
            listados = p->list()->rowCount();
            UiTest::foca(p->edtPesquisa);
            QTest::keyClicks(p->edtPesquisa, QStringLiteral("br"));
            filtrados = p->list()->rowCount();
            QTest::keyClick(p->edtPesquisa, Qt::Key_Return);   // to the grid
            QTest::keyClick(p->DBGrid1, Qt::Key_Return);       // chooses
        },
        &visto);
    UiTest::type(tela.edtCodFunc, QStringLiteral("99"));
    sai(tela.edtCodFunc);
    QVERIFY(visto);
    // Two sellers at open and BRUNA alone after "br". Her code 8 then replaces the 99, and the
    // label joins name and nickname.
    QCOMPARE(listados, 2);
    QCOMPARE(filtrados, 1);
    QCOMPARE(tela.edtCodFunc->text(), QString("8"));
    QCOMPARE(tela.lblVendedor->text(), QString("BRUNA REPRESENTANTE - BRU"));
    tela.btnSalvar->click();
    QCOMPARE(Db::scalar("SELECT CodFunc FROM cadlote WHERE lote = 'LESTE'").toInt(), 8);

    // "Sair" leaves the code as typed, with no seller shown.
    UiTest::show(&tela);   // active again once the search has closed
    tela.btnNovo->click();
    // Back to false, or the first search would already satisfy the check below.
    visto = false;
    UiTest::quandoAberta<TfrmProcFunc2>([](TfrmProcFunc2 *p) { p->btnSair->click(); }, &visto);
    UiTest::type(tela.edtCodFunc, QStringLiteral("55"));
    sai(tela.edtCodFunc);
    QVERIFY(visto);
    QCOMPARE(tela.edtCodFunc->text(), QString("55"));
    QVERIFY(tela.lblVendedor->text().isEmpty());
}

void TstImpressoesCarga::procuraProduto()
{
    // Not for sale, and beginning with CA like the others, so it would turn up in either list if
    // the mark were ignored.
    produto(QStringLiteral("CAPA FORA DE LINHA"), QStringLiteral("N"), QStringLiteral("N"), 1);
    escolheSul();
    TfrmLancProdCarregamento tela;
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    QStringList aberto, digitado;
    bool visto = false;
    const auto descricoes = [](SearchList *l) {
        QStringList d;
        for (int i = 0; i < l->rowCount(); ++i)
            d << l->valueAt(i, "descricao").toString();
        return d;
    };
    UiTest::quandoAberta<TfrmProcProd2>(
        [&](TfrmProcProd2 *p) {
            // The list is copied before and after typing, because the dialog is gone by the time
            // the comparisons run.
            aberto = descricoes(p->list());
            QTest::keyClicks(p->edtPesquisa, QStringLiteral("CA"));
            digitado = descricoes(p->list());
            // The row is looked up by description, so the choice does not depend on the order of
            // the list.
            for (int i = 0; i < p->list()->rowCount(); ++i)
                if (p->list()->valueAt(i, "descricao").toString() == QLatin1String("CAMISA"))
                    p->DBGrid1->selectRow(i);
            UiTest::foca(p->DBGrid1);
            QTest::keyClick(p->DBGrid1, Qt::Key_Return);
        },
        &visto);
    UiTest::type(tela.edtCodProd, QStringLiteral("999999"));
    sai(tela.edtCodProd);
    QVERIFY(visto);
    // At open every product for sale, raw materials too; typing keeps the
    // finished products only.
    QCOMPARE(aberto, QStringList({"CALÇA", "CAMISA", "CARRETEL DE LINHA"}));
    // CARRETEL DE LINHA also begins with CA; it is missing because it is a raw material.
    QCOMPARE(digitado, QStringList({"CALÇA", "CAMISA"}));
    QCOMPARE(tela.edtCodProd->text(), QString::number(camisa));
    // The chosen code has gone through the same lookup as a typed one: it brings the description
    // and the price of 25,00 and lets the item be inserted.
    QVERIFY(tela.btnInserir->isEnabled());
    QCOMPARE(tela.edtValor->text(), QString("25,00"));
    QCOMPARE(tela.lblDescricao->text(), QString("CAMISA"));
}

void TstImpressoesCarga::atalhosDaMontagem()
{
    // In the order of the pop-up, since the whole list is compared below.
    const QStringList atalhos{"CadFuncionario", "CadLote", "OpVendaProdutos", "OpLacProdCarregamento", "OpLancViagem",
                              "OpLancValeViagem", "OpRelDevolucao"};
    {
        // Opened outside a main window: only the grouping.
        TfrmMotagemLote sozinha;
        sozinha.setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(sozinha.PopupMenu1->actions().size(), 1);
    }
    // A plain widget with a catalogue as its child is enough to stand in for the main window here.
    QWidget principal;
    auto *catalogo = new ActionCatalog(&principal);
    // The profile: every right denied but those two.
    QSqlRecord direitos;
    // The profile is built from the catalogue's definitions, so a right added there is denied here
    // by itself. Actions without a right are passed over, and a right shared by several actions is
    // entered once.
    for (const ActionDef &d : ActionCatalog::definitions()) {
        if (d.rightColumn.isEmpty() || direitos.contains(d.rightColumn))
            continue;
        QSqlField f(d.rightColumn, QMetaType(QMetaType::QString));
        f.setValue(d.rightColumn == QLatin1String("CadLote") || d.rightColumn == QLatin1String("OpVendaProdutos")
                       ? QStringLiteral("S")
                       : QStringLiteral("N"));
        direitos.append(f);
    }
    catalogo->updateRights(direitos);
    QStringList pedidas;
    ScreenRegistry::setMissingScreenHook([&](const QString &s) { pedidas << s; });

    TfrmMotagemLote tela(&principal);
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList nomes;
    for (QAction *a : tela.PopupMenu1->actions()) {
        if (a->isSeparator())
            continue;
        // Separators were skipped above, so nomes holds just the entries a person can choose.
        nomes << (a->objectName());
        if (atalhos.contains(a->objectName())) {
            // The main window's own entry: caption, handler and right.
            QCOMPARE(a, catalogo->action(a->objectName()));
            QCOMPARE(a->text(), ActionCatalog::definition(a->objectName())->caption);
        }
    }
    QCOMPARE(nomes, QStringList{"Agrupar"} + atalhos);
    QVERIFY(!catalogo->action("CadFuncionario")->isEnabled());
    QVERIFY(catalogo->action("CadLote")->isEnabled());
    QVERIFY(catalogo->action("OpVendaProdutos")->isEnabled());

    // The travelling-sales entries refuse while the load has no seller.
    catalogo->action("OpLacProdCarregamento")->trigger();
    // QAction::trigger does nothing on a disabled action, so the warning also shows that the
    // profile leaves this entry enabled and that the missing seller is what stops it.
    QCOMPARE(dialogs->last(), QString("Não foi informado nenhum vendedor para este carregamento"));
    QVERIFY(pedidas.isEmpty());
    catalogo->action("CadLote")->trigger();
    // The load register does not depend on the current load and opens without a seller.
    QCOMPARE(pedidas, QStringList({"TfrmCadLote"}));
    // The seller is looked up when the action is triggered: setting it here is enough, with no new
    // catalogue or screen.
    Session::CodVendedorCarregamento = QStringLiteral("7");
    catalogo->action("OpRelDevolucao")->trigger();
    QCOMPARE(pedidas, QStringList({"TfrmCadLote", "TfrmRelDevolucao"}));
    // The hook refers to the local pedidas and would outlive it.
    ScreenRegistry::setMissingScreenHook(nullptr);
}

// The screens are widgets, so this test needs the full application that QTEST_MAIN creates.
QTEST_MAIN(TstImpressoesCarga)
#include "tst_impressoescarga.moc"
