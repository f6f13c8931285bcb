#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "sales/telasvendas.h"
#include "sales/tfrmparcelaspedido.h"
#include "sales/tfrmvendasqx.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

using UiTest::show;
using UiTest::type;

const QString kSchema = QStringLiteral("tst_vendasqx");

double estoque(const QString &ref, QSqlDatabase db = Db::main())
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE Referencia = ?"), {ref}, db).toDouble();
}

int linhas(qint64 numped)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {numped}).toInt();
}

// Types a field's text and leaves it with Tab, as a clerk does.
void digita(QLineEdit *e, const QString &texto)
{
    type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Types an item in the editor: reference, quantity, then leaves the discount.
void item(TfrmVendasQX &f, const QString &ref, const QString &qt)
{
    digita(f.edtCodProd, ref);
    digita(f.edtQt, qt);
    UiTest::foca(f.edtDesc);
    QTest::keyClick(f.edtDesc, Qt::Key_Tab);
}

void selecionaLinha(TfrmVendasQX &f, int linha)
{
    f.DBGrid1->setCurrentIndex(f.qryItensPedido->index(linha, 0));
}

} // namespace

class TstVendasQX : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    QSqlDatabase outra;
    QStringList impressos;
    TextPrinter::Output saidaAnterior;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
        Clock::setFixed(QDateTime(QDate(2026, 8, 3), QTime(14, 5, 0)));
        Session::NomeUsuario = QStringLiteral("CAIXA1");
        Session::CodUsuario = QStringLiteral("4");
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S', VendeCliAtraso = 'N', indice = 150,"
                                " CodCliConsumidor = 1"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, limcred, descontomiudeza, descontocorrente)"
                                " VALUES (1, 'CONSUMIDOR', 0, 0, 0), (2, 'JOANA BRILHANTE', 5000, 10, 0),"
                                " (3, 'DEVEDOR LTDA', 5000, 0, 0)"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (50, 'DUPLICATA', 'DS')"));
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, moeda, dtvencimento) VALUES"
                                " (3, '1', 80, 50, '2026-07-01')"));
        // Class E products (small pieces, not sold by gold weight): list price.
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, und, qtestoque, punit, pcusto, revenda,"
                                " cormiudeza, vendaemouro) VALUES"
                                " ('AN0001', 'ANEL SOLITARIO', 'UN', 5, 100, 40, 'S', 'M', 'N'),"
                                " ('BR0001', 'BRINCO ARGOLA', 'PR', 2, 50, 20, 'S', 'M', 'N')"));
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) {
            QStringList paginas;
            for (const QStringList &pagina : p.pageTexts())
                paginas << pagina.join(QLatin1Char('\n'));
            impressos << paginas.join(QLatin1Char('\f'));
        });
    }
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;   // no search list opens unless a test asks for it
        impressos.clear();
    }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        RegistraTelasVendas();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmVendasQX")));
    }

    // A whole sale typed through the screen, read back in a fresh connection.
    void wholeSale()
    {
        TfrmVendasQX f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Vendas"));
        QVERIFY(f.sbNovo->isEnabled() && f.sbPesquisar->isEnabled() && f.sbSair->isEnabled());
        QVERIFY(!f.sbSalvar->isEnabled() && !f.edtCodProd->isEnabled() && !f.dbedtCodCli->isEnabled());

        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoVenda;
        QVERIFY(n > 0);
        QCOMPARE(f.edtVdN->text(), QString::number(n));
        QCOMPARE(f.edtData->text(), QStringLiteral("03/08/2026"));
        QCOMPARE(f.edtIndice->text(), QStringLiteral("150,00"));
        QVERIFY(f.sbSalvar->isEnabled() && f.sbCancelar->isEnabled() && !f.sbNovo->isEnabled() && !f.sbSair->isEnabled());
        QVERIFY(!f.edtUnit->isEnabled() && !f.edtTotal->isEnabled() && !f.edtLiquido->isEnabled());

        digita(f.dbedtCodCli, QStringLiteral("2"));
        QCOMPARE(f.dbtNomeCliente->text(), QStringLiteral("JOANA BRILHANTE"));
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("5.000,00"));
        UiTest::foca(f.Memo1);
        QTest::keyClicks(f.Memo1, QStringLiteral("presente"));

        item(f, QStringLiteral("an0001"), QStringLiteral("2"));
        QCOMPARE(f.edtCodProd->text(), QStringLiteral("AN0001"));
        QCOMPARE(f.dbtNomeProd->text(), QStringLiteral("ANEL SOLITARIO"));
        QCOMPARE(f.edtUnit->text(), QStringLiteral("100,000"));
        QCOMPARE(f.edtDesc->text(), QStringLiteral("10"));   // the customer's discount on small pieces
        QCOMPARE(f.edtTotal->text(), QStringLiteral("180,00"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(f.qryItensPedido->rowCount(), 1);
        QCOMPARE(estoque(QStringLiteral("AN0001"), outra), 3.0);   // taken at the line, once
        QCOMPARE(f.lblTotal->text(), QStringLiteral("180,00"));
        QVERIFY(!f.dbedtCodCli->isEnabled());   // the header is fixed by the first line

        item(f, QStringLiteral("BR0001"), QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(f.qryItensPedido->rowCount(), 2);
        QCOMPARE(estoque(QStringLiteral("BR0001"), outra), 1.0);

        // Change the ring's line to 3 pieces: the stock follows.
        const QPoint ponto = f.DBGrid1->visualRect(f.qryItensPedido->index(0, 1)).center();
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
        QVERIFY(f.sbAlterar->isVisible() && !f.sbInserir->isVisible());
        QCOMPARE(f.edtQt->text(), QStringLiteral("2,000"));
        digita(f.edtQt, QStringLiteral("3"));
        UiTest::foca(f.edtDesc);
        QTest::keyClick(f.edtDesc, Qt::Key_Tab);
        QCOMPARE(f.edtTotal->text(), QStringLiteral("270,00"));
        QTest::mouseClick(f.sbAlterar, Qt::LeftButton);
        QCOMPARE(estoque(QStringLiteral("AN0001"), outra), 2.0);
        QVERIFY(f.sbInserir->isVisible() && !f.sbAlterar->isVisible());

        // Delete the earrings: their stock comes back.
        selecionaLinha(f, 1);
        dialogs->answers = {true};
        f.ExcluirItem1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja excluir esse item?"));
        QCOMPARE(f.qryItensPedido->rowCount(), 1);
        QCOMPARE(estoque(QStringLiteral("BR0001"), outra), 2.0);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("270,00"));

        dialogs->clear();
        QTest::keyClick(&f, Qt::Key_F3);   // saves the open order
        QCOMPARE(dialogs->shown.size(), 0);
        QVERIFY(f.sbNovo->isEnabled() && !f.sbSalvar->isEnabled() && !f.edtCodProd->isEnabled());

        const auto p = Db::first(QStringLiteral("SELECT codcli, vlliquido, vltotal, vldesconto, obs1, status, tipopedido,"
                                                " Estatistica, faturado, dtfatura, codusur, usuariodig, indice, VENDABRUTO"
                                                " FROM pedido WHERE numped = ?"),
                                 {n}, outra);
        QVERIFY(p);
        QCOMPARE(p->value(0).toInt(), 2);
        QCOMPARE(p->value(1).toDouble(), 270.0);
        QCOMPARE(p->value(2).toDouble(), 270.0);
        QCOMPARE(p->value(3).toDouble(), 0.0);
        QCOMPARE(p->value(4).toString(), QStringLiteral("presente"));
        QCOMPARE(p->value(5).toString(), QStringLiteral("V"));
        QCOMPARE(p->value(6).toString(), QStringLiteral("V"));
        QCOMPARE(p->value(7).toString(), QStringLiteral("S"));
        QCOMPARE(p->value(8).toString(), QStringLiteral("N"));
        QVERIFY(p->value(9).isNull());
        QCOMPARE(p->value(10).toString(), QStringLiteral("4"));
        QCOMPARE(p->value(11).toString(), QStringLiteral("CAIXA1"));
        QCOMPARE(p->value(12).toDouble(), 150.0);
        QCOMPARE(p->value(13).toString(), QStringLiteral("N"));
        const auto l = Db::first(QStringLiteral("SELECT qt, punit, vldesc, vlliq, ptabela, pcusto, status, codcli"
                                                " FROM pedidoitens WHERE numped = ?"),
                                 {n}, outra);
        QCOMPARE(l->value(0).toDouble(), 3.0);
        QCOMPARE(l->value(1).toDouble(), 100.0);
        QCOMPARE(l->value(2).toDouble(), 10.0);
        QCOMPARE(l->value(3).toDouble(), 270.0);
        QCOMPARE(l->value(4).toDouble(), 100.0);
        QCOMPARE(l->value(5).toDouble(), 40.0);
        QCOMPARE(l->value(6).toString(), QStringLiteral("V"));
        QCOMPARE(l->value(7).toInt(), 2);
        // The ledger keeps each step: the ring's line and its change, the
        // earrings' line and its reversal.
        QStringList e;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT tipo, qt FROM extratoitens WHERE numped = ?"
                                                           " ORDER BY codextrato"),
                                            {n}, outra))
            e << r.value(0).toString() + QLatin1Char(' ') + QString::number(r.value(1).toDouble());
        QCOMPARE(e.size(), 4);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(qt) FROM extratoitens WHERE numped = ? AND codprod ="
                                           " (SELECT codprod FROM cadprod WHERE Referencia = 'AN0001')"),
                            {n}, outra)
                     .toDouble(),
                 3.0);
        QVERIFY2(e.last().startsWith(QStringLiteral("EN -")), qPrintable(e.join(QLatin1Char(','))));
        QCOMPARE(estoque(QStringLiteral("AN0001"), outra), 2.0);   // the save took nothing more
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dtultvisita FROM cadcliente WHERE codcli = 2"), {}, outra).toDate(),
                 Db::scalar(QStringLiteral("SELECT CURRENT_DATE"), {}, outra).toDate());
    }

    // What the screen refuses stores nothing.
    void badInput()
    {
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoVenda;
        digita(f.dbedtCodCli, QStringLiteral("2"));

        // Quantity 0: leaving the field makes it 1; pressed without leaving
        // it, the insert refuses it.
        digita(f.edtCodProd, QStringLiteral("AN0001"));
        digita(f.edtQt, QStringLiteral("0"));
        QCOMPARE(f.edtQt->text(), QStringLiteral("1,000"));
        type(f.edtQt, QStringLiteral("0"));
        f.sbInserir->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Corrija a quantidade do produto ou serviço."));
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Aviso"));
        QCOMPARE(linhas(n), 0);

        // Letters never reach a number field.
        type(f.edtQt, QStringLiteral("x2"));
        QCOMPARE(f.edtQt->text(), QStringLiteral("2"));

        // More than the stock holds.
        dialogs->clear();
        item(f, QStringLiteral("BR0001"), QStringLiteral("5"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Não há estoque suficiente deste produto."));
        QCOMPARE(linhas(n), 0);
        QCOMPARE(estoque(QStringLiteral("BR0001")), 2.0);

        // An unknown reference: asked whether to search; No.
        dialogs->clear();
        dialogs->answers = {false};
        digita(f.edtCodProd, QStringLiteral("ZZ9999"));
        QCOMPARE(dialogs->last(), QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora?"));
        QVERIFY(!f.sbInserir->isEnabled());

        // A customer in arrears, while the parameters forbid selling to one.
        dialogs->clear();
        TfrmVendasQX g;
        show(&g);
        QTest::keyClick(&g, Qt::Key_F1);
        digita(g.dbedtCodCli, QStringLiteral("3"));
        QCOMPARE(dialogs->last(), QStringLiteral("Este cliente está em atraso."));
        QVERIFY(!g.sbSalvar->isEnabled());
        item(g, QStringLiteral("AN0001"), QStringLiteral("1"));
        QTest::mouseClick(g.sbInserir, Qt::LeftButton);
        QCOMPARE(linhas(g.NumPedidoVenda), 0);

        // An unknown customer: asked whether to search; No.
        dialogs->clear();
        dialogs->answers = {false};
        g.dbedtCodCli->setEnabled(true);
        digita(g.dbedtCodCli, QStringLiteral("999"));
        QCOMPARE(dialogs->last(), QStringLiteral("Não foi encontrado um cliente com esse código. Deseja procurar em uma lista?"));
    }

    // A database error in the middle of the save: said so, and the order
    // stays open as it was.
    void saveFailure()
    {
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        digita(f.dbedtCodCli, QStringLiteral("2"));
        item(f, QStringLiteral("AN0001"), QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        const QVariant antes =
            Db::scalar(QStringLiteral("SELECT vltotal FROM pedido WHERE numped = ?"), {f.NumPedidoVenda});
        Db::exec(QStringLiteral("CREATE TRIGGER falha_visita BEFORE UPDATE ON cadcliente FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco cheio'"));
        QTest::keyClick(&f, Qt::Key_F3);
        Db::exec(QStringLiteral("DROP TRIGGER falha_visita"));
        QCOMPARE(dialogs->count(Dialogs::Kind::Error), 1);
        QVERIFY(dialogs->last().startsWith(QStringLiteral("O pedido não foi gravado")));
        QVERIFY(dialogs->last().contains(QStringLiteral("disco cheio")));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vltotal FROM pedido WHERE numped = ?"), {f.NumPedidoVenda}), antes);
        QVERIFY(f.sbSalvar->isEnabled() && f.sbCancelar->isEnabled() && !f.sbNovo->isEnabled());
        QCOMPARE(impressos.size(), 0);
        QTest::keyClick(&f, Qt::Key_F3);   // saved once the fault is gone
        QVERIFY(f.sbNovo->isEnabled());
        QCOMPARE(impressos.size(), 1);
    }

    // The parameters ask for the payment plan: the save opens it for the
    // order, and prints the order afterwards.
    void planDialogAtSave()
    {
        Db::exec(QStringLiteral("UPDATE cadparametos SET LancContReceberPedido = 'S'"));
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        digita(f.dbedtCodCli, QStringLiteral("2"));
        item(f, QStringLiteral("AN0001"), QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        qint64 visto = 0;
        QTimer::singleShot(0, this, [&visto] {
            if (auto *d = qobject_cast<TfrmParcelasPedido *>(QApplication::activeModalWidget())) {
                visto = d->numped();
                d->close();
            }
        });
        QTest::mouseClick(f.sbSalvar, Qt::LeftButton);
        Db::exec(QStringLiteral("UPDATE cadparametos SET LancContReceberPedido = 'N'"));
        QCOMPARE(visto, f.NumPedidoVenda);
        QCOMPARE(impressos.size(), 1);
        QVERIFY(impressos.first().contains(QStringLiteral("ANEL SOLITARIO")));
        QVERIFY(impressos.first().contains(QString::number(f.NumPedidoVenda)));
    }

    // Cancel gives the stock back and logs; an order left with no line
    // leaves no header.
    void cancelAndAbandon()
    {
        qint64 vazio = 0;
        {
            TfrmVendasQX f;
            show(&f);
            QTest::keyClick(&f, Qt::Key_F1);
            vazio = f.NumPedidoVenda;
            QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {vazio}).toInt(), 1);
            QTest::keyClick(&f, Qt::Key_Escape);   // no exit while an order is open: Save or Cancel
            QVERIFY(f.isVisible());
        }   // the screen goes (the main window closing) with the order still empty
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {vazio}).toInt(), 0);

        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 10 WHERE Referencia = 'AN0001'"));
        TfrmVendasQX f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const qint64 n = f.NumPedidoVenda;
        QVERIFY(n > vazio);   // the database's numbers, never reused
        digita(f.dbedtCodCli, QStringLiteral("2"));
        const double antes = estoque(QStringLiteral("AN0001"));
        item(f, QStringLiteral("AN0001"), QStringLiteral("1"));
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(estoque(QStringLiteral("AN0001")), antes - 1);
        QTest::keyClick(&f, Qt::Key_Escape);   // exit is disabled while an order is open
        QVERIFY(f.isVisible());
        dialogs->answers = {true};
        QTest::keyClick(&f, Qt::Key_F6);
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja cancelar esse pedido?"));
        QCOMPARE(estoque(QStringLiteral("AN0001")), antes);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}).toInt(), 0);
        QCOMPARE(linhas(n), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT log FROM log_sistema WHERE numped = ?"), {n}).toString(),
                 QStringLiteral("Pedido excluído pelo usuário: CAIXA1. Esse pedido pertencia ao cliente JOANA BRILHANTE"
                                " e era no valor de R$ 90,00 foi feito na rotina de pedido de vendas, o usuario clicou"
                                " em cancelar"));
        QVERIFY(f.sbNovo->isEnabled() && f.sbSair->isEnabled());
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(TstVendasQX)
#include "tst_vendasqx.moc"
