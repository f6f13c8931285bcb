/*
 * Drives the customer, order and product search screens by keys and clicks and compares the rows
 * they list. initTestCase fills a fresh database once with customers, products, pictures and six
 * orders, whose numbers are kept in members so that the tests can name the rows they expect. Where
 * a choice must reach the sales screen, the test opens that screen first, passes it to the
 * search's constructor, and checks what the accepted row left in it. The tests share this data, so
 * a row added to the fixture can change several expected lists.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "sales/pedidovenda.h"
#include "sales/telasvendas.h"
#include "sales/tfrmpesquisaprodutoqx.h"
#include "sales/tfrmprocclientevenda.h"
#include "sales/tfrmprocpedvenda.h"
#include "sales/tfrmvendasqx.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/sales/gradepedidos.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

const QString kSchema = QStringLiteral("tst_procvenda");

// The tests check which file is shown and that it has a width, so size and colour carry no
// meaning. QVERIFY returns from this helper alone: a failed save is recorded while the caller goes
// on.
void gravaJpeg(const QString &arquivo, Qt::GlobalColor cor)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(cor);
    QVERIFY(img.save(arquivo, "JPG"));
}

// Reads one column of every row in display order, so comparing the result with a list also checks
// the sorting and that no extra row is there.
QStringList coluna(SearchList *l, const QString &nome)
{
    QStringList r;
    for (int i = 0; i < l->rowCount(); ++i)
        r << l->valueAt(i, nome).toString();
    return r;
}

QStringList pedidos(TfrmProcPedVenda &f)
{
    return PedidosListados(f.DBGrid1);
}

int linhaDe(TfrmProcPedVenda &f, qint64 numped)
{
    return LinhaDoPedido(f.DBGrid1, numped);
}

} // namespace

class TstProcVenda : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    QString pastaFotos;
    int anel = 0;
    // Order numbers returned by venda(). Apart from the plain one, aberto, each order has a trait
    // the search must tell apart: age, gross flag, billing with its receivable, or status.
    qint64 antigo = 0, aberto = 0, bruto = 0, faturadoPendente = 0, faturadoPlanejado = 0, orcamento = 0;

    // Saves a one-item order and returns its number, which Cria yields and which InsereItem and
    // Grava must both carry. It sells anel, so that product has to be inserted first. Each order
    // is worth 1 x 10 = 10, hence the total of 20,00 for two listed orders; the 10 is the item's
    // own price, not the 25 of the product.
    qint64 venda(int codcli, const QDate &data)
    {
        PedidoVenda pv;
        const qint64 n = pv.Cria(data, 100, 0);
        CabecalhoPedido c;
        c.codcli = codcli;
        ItemPedido i;
        i.codprod = anel;
        i.qt = 1;
        i.punit = 10;
        i.vlliq = 10;
        pv.InsereItem(n, c, i, false);
        pv.Grava(n, c);
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // A fixed today keeps the default search period constant: 10 July 2026 less 60 days is 11
        // May 2026, the start date orderSearch expects.
        Clock::setFixed(QDateTime(QDate(2026, 7, 10), QTime(10, 0)));
        // The setting holds a Windows folder; CaminhoLocal gives the matching folder on this
        // machine, where the pictures have to be written for the screens to find them.
        Db::exec(QStringLiteral("UPDATE cadparametos SET fotos = ?"), {QStringLiteral("C:\\FotosVenda\\")});
        pastaFotos = CaminhoLocal(QStringLiteral("C:\\FotosVenda"));
        QVERIFY(QDir().mkpath(pastaFotos));
        gravaJpeg(pastaFotos + QStringLiteral("/AN0001.jpg"), Qt::red);
        gravaJpeg(pastaFotos + QStringLiteral("/logo.jpg"), Qt::blue);

        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, fantasia, cpf, cnpj) VALUES"
                                " (1, 'ANA JOIAS', 'BRILHO', '111.444.777-35', ''),"
                                " (2, 'BETO OURO', 'ANEIS', '', '11.222.333/0001-81'),"
                                " (3, 'CARLA PRATA', 'CP', '222.333.444-05', '')"));
        anel = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, qtestoque, punit, revenda,"
                                       " materiaprima, Excluido, cormiudeza, vendaemouro) VALUES"
                                       " ('AN0001', 'ANEL SOLITARIO', 3, 25, 'S', 'N', 'N', 'M', 'N')"))
                   .lastInsertId()
                   .toInt();
        // Each of these misses one condition of the product search: AN0002 has no stock, FIO001 is
        // raw material not for resale, AN0003 is marked deleted.
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, qtestoque, punit, revenda, materiaprima,"
                                " Excluido) VALUES ('AN0002', 'ANEL LISO', 0, 20, 'S', 'N', 'N'),"
                                " ('FIO001', 'ANEL FIO DE OURO', 9, 5, 'N', 'S', 'N'),"
                                " ('AN0003', 'ANEL VELHO', 1, 5, 'S', 'N', 'S')"));

        antigo = venda(1, QDate(2026, 4, 1));   // before the last 60 days
        aberto = venda(1, QDate(2026, 7, 1));
        bruto = venda(2, QDate(2026, 7, 2));
        Db::exec(QStringLiteral("UPDATE pedido SET VENDABRUTO = 'S' WHERE numped = ?"), {bruto});
        faturadoPendente = venda(2, QDate(2026, 7, 3));
        faturadoPlanejado = venda(3, QDate(2026, 7, 4));
        orcamento = venda(3, QDate(2026, 7, 5));
        // States are written straight into the table because venda() takes only a customer and a
        // date. With status O this order must stay unlisted although 5 July lies within the
        // period.
        Db::exec(QStringLiteral("UPDATE pedido SET status = 'O' WHERE numped = ?"), {orcamento});
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = '2026-07-05' WHERE numped IN (?, ?)"),
                 {faturadoPendente, faturadoPlanejado});
        // Both orders are billed and differ in their receivable: parcel 0 without a moeda against
        // parcel 1 with moeda 1. reopenRules rests on this difference.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, moeda) VALUES"
                                " (?, 2, '0', 10, NULL), (?, 3, '1', 10, 1)"),
                 {faturadoPendente, faturadoPlanejado});
        Session::AlteraJuros = QStringLiteral("S");
    }

    // A new recorder for each test, so last() cannot return a message from an earlier one.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        RegistraTelasVendas();
        for (const char *c : {"TfrmVendasQX", "TfrmProcClienteVenda", "TfrmProcPedVenda", "TfrmPesquisaProdutoQX"})
            QVERIFY(ScreenRegistry::has(QString::fromLatin1(c)));
    }

    // Customers by name, trade name, CPF or CNPJ; the chosen one goes into the order.
    void customerSearch()
    {
        TfrmVendasQX vendas;
        UiTest::show(&vendas);
        QTest::keyClick(&vendas, Qt::Key_F1);
        QVERIFY(vendas.NumPedidoVenda > 0);
        TfrmProcClienteVenda f(&vendas);
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Procura de Clientes"));
        QCOMPARE(coluna(f.list(), QStringLiteral("cliente")),
                 (QStringList{QStringLiteral("ANA JOIAS"), QStringLiteral("BETO OURO"), QStringLiteral("CARLA PRATA")}));
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("be"));
        QCOMPARE(coluna(f.list(), QStringLiteral("cliente")), QStringList{QStringLiteral("BETO OURO")});
        f.edtPesquisa->clear();
        // Button 1 searches the trade name: AN finds BETO OURO through ANEIS and leaves out ANA
        // JOIAS, whose trade name is BRILHO.
        f.filtros->button(1)->click();
        QCOMPARE(f.lblPesquisa->text(), QStringLiteral("Digite o nome fantasia desejado:"));
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("AN"));
        QCOMPARE(coluna(f.list(), QStringLiteral("cliente")), QStringList{QStringLiteral("BETO OURO")});
        f.edtPesquisa->clear();
        f.filtros->button(2)->click();
        QCOMPARE(f.lblPesquisa->text(), QStringLiteral("Digite o CPF desejado:"));
        // The CNPJ of BETO OURO, 11.222.333/0001-81, contains the same text and must not match
        // here.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("222."));
        QCOMPARE(coluna(f.list(), QStringLiteral("cliente")), QStringList{QStringLiteral("CARLA PRATA")});
        QTest::keyClick(f.edtPesquisa, Qt::Key_Return);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(vendas.dbedtCodCli->text(), QStringLiteral("3"));
        QCOMPARE(vendas.dbtNomeCliente->text(), QStringLiteral("CARLA PRATA"));
        QCOMPARE(vendas.CodClienteVenda, 3);
    }

    // Sales of the period, by customer, number or trade name, billed or not, gross or not.
    void orderSearch()
    {
        TfrmProcPedVenda f;
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Localiza Venda"));
        QCOMPARE(f.edtDataIni->text(), QStringLiteral("11/05/2026"));
        QCOMPARE(f.edtDataFim->text(), QStringLiteral("10/07/2026"));
        // Two of the six orders remain: antigo is before the period, two are billed and one has
        // status O.
        QCOMPARE(pedidos(f), (QStringList{QString::number(bruto), QString::number(aberto)}));   // newest first
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("Quantidade: 2"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("Total: 20,00"));
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("ana"));
        QCOMPARE(pedidos(f), QStringList{QString::number(aberto)});
        f.edtPesquisa->clear();
        f.tiposVenda->button(0)->click();
        QCOMPARE(pedidos(f), QStringList{QString::number(bruto)});
        // Neither billed order is gross, so the choice of button 0 has to be left before the
        // billed box is ticked, or both would be hidden.
        f.tiposVenda->button(2)->click();
        f.chkFaturados->click();
        QCOMPARE(pedidos(f), (QStringList{QString::number(faturadoPlanejado), QString::number(faturadoPendente)}));
        f.chkFaturados->click();
        f.filtros->button(1)->click();
        QCOMPARE(f.lblPesquisa->text(), QStringLiteral("Digite o número do pedido:"));
        QTest::keyClicks(f.edtPesquisa, QString::number(aberto));
        QCOMPARE(pedidos(f), QStringList{QString::number(aberto)});
        f.edtPesquisa->clear();
        // Only digits are typed, and Tab leaves the field so that the new start, 1 March, brings
        // in the order of 1 April. orcamento is still absent: its status keeps it out, not its
        // date.
        UiTest::type(f.edtDataIni, QStringLiteral("01032026"));
        QTest::keyClick(f.edtDataIni, Qt::Key_Tab);
        QVERIFY(pedidos(f).contains(QString::number(antigo)));
        QVERIFY(!pedidos(f).contains(QString::number(orcamento)));
    }

    // A billed order reopens only while its pending receivable waits for a plan.
    void reopenRules()
    {
        TfrmVendasQX vendas;
        UiTest::show(&vendas);
        TfrmProcPedVenda f(&vendas);
        UiTest::show(&f);
        f.chkFaturados->click();
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linhaDe(f, faturadoPlanejado), 0));
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        // A refusal must change nothing: the search stays open and the sales screen holds no
        // order, so the same window can go on to the next row.
        QCOMPARE(dialogs->last(), QStringLiteral("Não posso alterar esse pedido"));
        QVERIFY(f.isVisible());
        QCOMPARE(vendas.NumPedidoVenda, 0);

        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linhaDe(f, faturadoPendente), 0));
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(vendas.NumPedidoVenda, faturadoPendente);
        QCOMPARE(vendas.edtVdN->text(), QString::number(faturadoPendente));
        QCOMPARE(vendas.dbtNomeCliente->text(), QStringLiteral("BETO OURO"));
        QCOMPARE(vendas.qryItensPedido->rowCount(), 1);
        QCOMPARE(vendas.edtCodProd->text(), QStringLiteral("BR0005"));
        QVERIFY(vendas.sbSalvar->isEnabled());
        QVERIFY(!vendas.sbNovo->isEnabled() && !vendas.sbCancelar->isEnabled() && !vendas.sbSair->isEnabled());
    }

    // Products by name or reference, the checked conditions, the picture;
    // the chosen reference is priced on the sales screen.
    void productSearch()
    {
        TfrmVendasQX vendas;
        UiTest::show(&vendas);
        QTest::keyClick(&vendas, Qt::Key_F1);
        UiTest::type(vendas.dbedtCodCli, QStringLiteral("1"));
        QTest::keyClick(vendas.dbedtCodCli, Qt::Key_Tab);
        TfrmPesquisaProdutoQX f(&vendas);
        UiTest::show(&f);
        // Before anything is typed: goods for resale that are not deleted.
        QCOMPARE(coluna(f.list(), QStringLiteral("Referencia")),
                 (QStringList{QStringLiteral("AN0002"), QStringLiteral("AN0001")}));
        // Typing lifts the resale condition: FIO001 is raw material, yet it is listed because its
        // description holds ANEL. Rows come by description: FIO, LISO, SOLITARIO.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("anel"));
        QCOMPARE(coluna(f.list(), QStringLiteral("Referencia")),
                 (QStringList{QStringLiteral("FIO001"), QStringLiteral("AN0002"), QStringLiteral("AN0001")}));
        f.chkProdutoFinal->click();
        QCOMPARE(coluna(f.list(), QStringLiteral("Referencia")), (QStringList{QStringLiteral("AN0002"), QStringLiteral("AN0001")}));
        f.chkComEstoque->click();
        QCOMPARE(coluna(f.list(), QStringLiteral("Referencia")), QStringList{QStringLiteral("AN0001")});
        // Deleted products join the others instead of replacing them. With the stock box cleared
        // again, AN0002 and its stock of 0 return as well.
        f.chkExcluidos->click();
        f.chkComEstoque->click();
        QCOMPARE(coluna(f.list(), QStringLiteral("Referencia")),
                 (QStringList{QStringLiteral("AN0002"), QStringLiteral("AN0001"), QStringLiteral("AN0003")}));
        QVERIFY(f.fotoMostrada().endsWith(QStringLiteral("/logo.jpg")));   // no picture of its own
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
        QVERIFY(f.fotoMostrada().endsWith(QStringLiteral("/AN0001.jpg")));
        QVERIFY(f.Image1->pixmap().width() > 0);

        // Changing the kind of search empties the box, so a name typed before is not matched
        // against references.
        f.tipos->button(1)->click();
        QVERIFY(f.edtPesquisa->text().isEmpty());
        QCOMPARE(f.lblPesquisa->text(), QStringLiteral("Digite a referência do produto desejado:"));
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("an0001"));
        QCOMPARE(coluna(f.list(), QStringLiteral("Referencia")), QStringList{QStringLiteral("AN0001")});
        QTest::keyClick(f.edtPesquisa, Qt::Key_Return);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(vendas.edtCodProd->text(), QStringLiteral("AN0001"));
        // 25,000 is the price from the product record with three decimals; the quantity starts at
        // 1,000, so the line can be inserted at once.
        QCOMPARE(vendas.edtUnit->text(), QStringLiteral("25,000"));
        QCOMPARE(vendas.edtQt->text(), QStringLiteral("1,000"));
        QVERIFY(vendas.sbInserir->isEnabled());
        QVERIFY(vendas.fotoMostrada().endsWith(QStringLiteral("/AN0001.jpg")));
    }
};

// QTEST_MAIN supplies main() and the application object the widgets need. As the Q_OBJECT class is
// defined in a .cpp, its .moc has to be included after it.
QTEST_MAIN(TstProcVenda)
#include "tst_procvenda.moc"
