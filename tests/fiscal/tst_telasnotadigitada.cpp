/*
 * Drives the invoice-typing forms in-process against a real database: each test types into widgets
 * and clicks buttons, then checks labels, recorded dialog messages and the rows left in the
 * tables. The schema, company parameters, customers and products are set up once and not rebuilt
 * between tests, so stock and notes carry over from one test to the next. The dialog recorder and
 * the list of requested screens are renewed before each test. Tests that assert stock figures set
 * them first, and the expected amounts all derive from the seed rows in initTestCase().
 */
#include "fiscal/tfrmdevfornecedor.h"
#include "fiscal/tfrmdigitacaonf.h"
#include "fiscal/tfrmdigitacaonfnegociar.h"
#include "fiscal/tfrmemissaonf.h"
#include "fiscal/tfrmgeradorarqnfe.h"
#include "fiscal/tfrmgeranotafiscal.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/telateste.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QApplication>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using namespace TelaTeste;

// Passed to TestDb::createFresh() once per run; every query below then works on that one set of
// tables.
const QString kSchema = QStringLiteral("tst_telasnotadigitada");

double Coluna(const char *coluna, int codprod)
{
    return Db::scalar(QStringLiteral("SELECT ") + QLatin1String(coluna) + QStringLiteral(" FROM cadprod WHERE codprod = ?"),
                      {codprod})
        .toDouble();
}

// Used as an existence check: 1 means the order was kept, 0 that cancelling removed it.
int Pedidos(qint64 numped)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {numped}).toInt();
}

} // namespace

// The note-typing screens driven as a person does: the customer list, the
// typed invoice, the note to negotiate and the return to a supplier.
class TstTelasNotaDigitada : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Names of the screens asked for through the registry, filled by the hook set in
    // initTestCase() and emptied by init(). An empty list therefore proves that the current test
    // opened nothing.
    QStringList abertas;

    // Sets both stocks at once, quota being the fiscal one and qtestoque the physical one. Saving
    // a note changes these columns for good, so a test that checks exact figures has to call this
    // first.
    void estoque(int codprod, double quota, double qtestoque)
    {
        Db::exec(QStringLiteral("UPDATE cadprod SET quota = ?, qtestoque = ? WHERE codprod = ?"),
                 {quota, qtestoque, codprod});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts use Brazilian separators, as in "7,50" and "9.999.999,999", and the
        // tests type prices such as "2,50". Under another default locale both the typing and the
        // comparisons could fail.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The date comes from the database so that the application's clock and CURRENT_DATE in SQL
        // agree, including in the orders the tests insert themselves. The fixed hour keeps the
        // time of day out of the results.
        Clock::setFixed(QDateTime(Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate(), QTime(9, 0)));
        // The same user whose profile mainWindowActionsOnScreens() looks up and changes, so the
        // two codes must stay equal.
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        // The seeded customers are in PE too, which makes every note here an in-state one: the
        // checks expect 5102, 5949 and 5202, not the codes starting with 6.
        Db::exec(QStringLiteral("UPDATE cadempresa SET uf = 'PE', regrecolhimento = '1', CRT = 3"));
        // These values come back in the assertions: note number 30, 17 % ICMS, customer 50 preset
        // on the negotiation screen and customer 9 left out of the customer list.
        // CFOPGarantiaDentro is NULL on purpose, since cancelAndEmptySave() needs one note type
        // without a code.
        Db::exec(QStringLiteral(
            "UPDATE cadparametos SET numnota = 30, SeloFiscal = 40, serienf = '1', pericms_interno = 17,"
            " pericms_externo = 12, cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102',"
            " CFOPGarantiaDentro = NULL, CFOPDevInterno = 5202, CFOPDevExterno = 6202, CFOPNotaNegociarDentro = 5949,"
            " CFOPNotaNegociarFora = 6949, CFOPNFConsolidada = 5929, codcli_empresa = 50, CodCliConsumidor = 9,"
            " IncluiEstoque = 'S', ControlaEstoque = 'S', CriticaDadosNFe = 'N', VendaCeara = 'S'"));
        // Each row serves one case: 1 may be invoiced, 2 is barred and carries the reason shown, 9
        // is the consumer, 50 the company itself and 60 the only supplier. The 12 % rate and 10 %
        // reduction of 60 feed the ICMS figures of the return.
        Db::exec(QStringLiteral(
            "INSERT INTO cadcliente (codcli, cliente, fantasia, cpf, uf, HabilitadoNF, MotivoNHabilitado, fornecedor,"
            " PercICMS, reducaoicms) VALUES"
            " (1, 'ANA COMERCIO', 'ANA', NULL, 'PE', 'S', NULL, 'N', 0, 0),"
            " (2, 'BRUNO BLOQUEADO', 'BB', NULL, 'PE', 'N', 'CADASTRO VENCIDO', 'N', 0, 0),"
            " (9, 'CONSUMIDOR', NULL, NULL, 'PE', 'S', NULL, 'N', 0, 0),"
            " (50, 'A PROPRIA EMPRESA', NULL, NULL, 'PE', 'S', NULL, 'N', 0, 0),"
            " (60, 'FORNECEDOR DE LINHAS', NULL, NULL, 'PE', 'S', NULL, 'S', 12, 10)"));
        // Product 10 has a different value in each price column the screens may offer, so the
        // price shown tells which one was read: 7,50 from prconcorrente, 8,00 from punit, 4,00
        // from pcompra. Its free stock is 10 - 4 = 6, while product 11 has 5 - 5 = 0.
        Db::exec(QStringLiteral(
            "INSERT INTO cadprod (codprod, descricao, und, cst, quota, qtestoque, revenda, punit, pcusto, custocont,"
            " prconcorrente, pcompra, ean13, materiaprima, TipoFracionamento) VALUES"
            " (10, 'LINHA DE COSTURA', 'UN', '00', 10, 4, 'S', 8, 3, 3, 7.5, 4, '7890000000017', 'N', 'INTEIRO'),"
            " (11, 'AGULHA', 'UN', '00', 5, 5, 'S', 2, 1, 1, 2, 1, NULL, 'N', 'INTEIRO')"));
        // The hook only notes the name asked for, which lets customerList() check navigation
        // without a second window. It captures this and stays set for the whole run.
        ScreenRegistry::setMissingScreenHook([this](const QString &c) { abertas << c; });
    }

    void init()
    {
        // A new recorder for each test, and for each data row, keeps old messages out of last()
        // and unused answers away from the next test's questions.
        dialogs = std::make_unique<RecordingDialogs>();
        abertas.clear();
    }
    void cleanup() { dialogs.reset(); }

    // The consumer is never listed; each filter searches its own column;
    // a customer barred from invoices is refused with the reason.
    void customerList()
    {
        TfrmEmissaoNF f;
        UiTest::show(&f);
        QCOMPARE(f.Label1->text(), QStringLiteral("Digite o nome do cliente desejado:"));
        QVERIFY(LinhaCom(f.DBGrid1, QStringLiteral("codcli"), 1) >= 0);
        QCOMPARE(LinhaCom(f.DBGrid1, QStringLiteral("codcli"), 9), -1);
        // "BB" occurs in the fantasia of customer 2 but not in the name "BRUNO BLOQUEADO", so the
        // single row found below proves that the filter changed the column searched.
        f.filtros->button(4)->click();
        QCOMPARE(f.Label1->text(), QStringLiteral("Digite o Nome Fantasia do Cliente desejado:"));
        QTest::keyClicks(f.Edit1, QStringLiteral("BB"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        // The slot is called directly, with the current row standing for the one clicked; that is
        // why the index is set just before.
        f.DBGrid1DblClick();
        QVERIFY(dialogs->last().contains(QStringLiteral("O motivo é: CADASTRO VENCIDO")));
        QVERIFY(abertas.isEmpty());
        f.Edit1->clear();
        QTest::keyClicks(f.Edit1, QStringLiteral("ANA"));
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        // Enter on the grid must open the same typing screen for an allowed customer, and the
        // comparison with a one-item list also proves it was requested only once.
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(abertas, QStringList{QStringLiteral("TfrmDigitacaoNF")});
    }

    // A typed sale: the product found with its free stock, a price below
    // the cost refused, a quantity beyond the stock refused, and the saved
    // note generated with the fiscal stock lowered.
    void typedSale()
    {
        // Free stock is the fiscal quantity less the physical one, 10 - 4 = 6. The 7 typed below
        // is refused although the quota alone would cover it, and 3 is accepted.
        estoque(10, 10, 4);
        TfrmDigitacaoNF f(nullptr, 1);
        UiTest::show(&f);
        QVERIFY(!f.btnSalvar->isEnabled());
        QVERIFY(!f.edtCFOP->isVisible());
        f.btnNovo->click();
        QCOMPARE(f.fase(), TfrmDigitacaoNotaBase::Fase::Digitando);
        const qint64 numped = f.numped();
        QVERIFY(f.Label8->text().endsWith(QString::number(numped)));
        Digita(f.edtCodProd, QStringLiteral("10"));
        QCOMPARE(f.edtVlUnit->text(), QStringLiteral("7,50"));
        QVERIFY(f.btnInserir->isEnabled());
        Digita(f.edtQt, QStringLiteral("7"));
        QCOMPARE(dialogs->last(), QStringLiteral("Não há estoque suficiente para realizar esta operação."));
        QVERIFY(!f.btnInserir->isEnabled());
        Digita(f.edtQt, QStringLiteral("3"));
        QVERIFY(f.btnInserir->isEnabled());
        // Below the cost of 3, so the insert button goes off again even though the quantity is
        // valid; a valid price brings it back and the total becomes 3 x 9,00 = 27,00.
        Digita(f.edtVlUnit, QStringLiteral("2,50"));
        QVERIFY(dialogs->last().startsWith(QStringLiteral("Este valor é menor que o valor do custo")));
        QVERIFY(!f.btnInserir->isEnabled());
        Digita(f.edtVlUnit, QStringLiteral("9,00"));
        QCOMPARE(f.edtVlTotal->text(), QStringLiteral("27,00"));
        f.btnInserir->click();
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("Total: 27,00"));

        // A product whose fiscal stock equals the physical one is not found.
        dialogs->answers = {false};
        // Product 11 has 5 - 5 = 0 units free. The queued No answers the question that comes with
        // the not-found message.
        Digita(f.edtCodProd, QStringLiteral("11"));
        QVERIFY(dialogs->last().startsWith(QStringLiteral("Este produto não foi encontrado.")));

        // Drops the messages from typing, so that the checks below can only match what the save
        // itself shows.
        dialogs->clear();
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Deseja salvar esta nota?")));
        QVERIFY(dialogs->last().contains(QStringLiteral("Gerada com sucesso!!!")));
        QVERIFY(dialogs->last().contains(QStringLiteral("30")));
        QVERIFY(f.btnPDV->isVisible());
        QCOMPARE(f.cfopNota(), QStringLiteral("5102"));
        // Three units leave the fiscal stock, 10 - 3 = 7, while the physical stock stays at 4.
        // This is the difference from the negotiated note, which lowers both.
        QCOMPARE(Coluna("quota", 10), 7.0);
        QCOMPARE(Coluna("qtestoque", 10), 4.0);
        const auto h = Db::first(QStringLiteral("SELECT numnota, cfop, vlprod, pericms FROM nfsaidas WHERE numped = ?"), {numped});
        QVERIFY(h);
        QCOMPARE(h->value(0).toInt(), 30);
        QCOMPARE(h->value(2).toDouble(), 27.0);
        // The in-state rate from the parameters, 17, and not the 12 of pericms_externo.
        QCOMPARE(h->value(3).toDouble(), 17.0);
    }

    // A product of a shop's widest figures (a stock of 9.999.999,999,
    // prices of 999.999,99) typed at the desktop's font and at 12 pt: its
    // stock and its prices show whole, the window no wider than a 1366 px
    // screen with its frame, and the lines are the ones the labels were
    // given room for.
    void produtoNasMaioresFiguras_data()
    {
        // Qt Test runs the test of the same name once for each row added here, with init() and
        // cleanup() around each run.
        QTest::addColumn<int>("pontos");   // 0: the platform's own font
        QTest::newRow("fonte da área de trabalho") << 0;
        QTest::newRow("12 pt") << 12;
    }
    void produtoNasMaioresFiguras()
    {
        QFETCH(int, pontos);
        const QFont antes = QApplication::font();
        // The application font is global and a failed QVERIFY or QCOMPARE returns from the
        // function at once. The guard restores the font on every way out, so later tests do not
        // run at 12 pt.
        const auto volta = qScopeGuard([&] { QApplication::setFont(antes); });
        if (pontos > 0) {
            QFont f = antes;
            f.setPointSize(pontos);
            QApplication::setFont(f);
        }
        // With qtestoque at 0 the whole quota is free, so the stock label has to show the full
        // 9.999.999,999.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst, quota, qtestoque, revenda, punit,"
                                " pcusto, custocont, prconcorrente, materiaprima, TipoFracionamento) VALUES"
                                " (12, 'PRODUTO DE MAIORES FIGURAS', 'UN', '00', 9999999.999, 0, 'S', 999999.99,"
                                " 999999.99, 999999.99, 999999.99, 'N', 'FRACIONADO')"));
        // Declared before the form, so the form is destroyed first and the product deleted after
        // it. It also lets the second data row insert code 12 again.
        const auto apaga = qScopeGuard([] { Db::exec(QStringLiteral("DELETE FROM cadprod WHERE codprod = 12")); });
        TfrmDigitacaoNF f(nullptr, 1);
        UiTest::show(&f);
        f.btnNovo->click();
        // Taken with the note open but before the product is typed, to show later that the long
        // texts did not push the window wider.
        const int larguraAntes = f.width();
        Digita(f.edtCodProd, QStringLiteral("12"));
        // New label texts reach the layout through posted LayoutRequest events. Delivering them
        // now makes the widths measured below the final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(f.lblEstoque->text(), QStringLiteral("Estoque: 9.999.999,999"));
        QCOMPARE(f.lblPreco->text(), QStringLiteral("Pr. de Venda: 999.999,99   Pr. Custo: 999.999,99   Promoção: 999.999,99"));
        for (QLabel *l : {f.lblEstoque, f.lblPreco}) {
            // A plain QLabel cuts text that does not fit without changing text(), so the
            // comparisons above would pass on a clipped label. Only the drawn width against the
            // room inside the label shows it.
            const int precisa = l->fontMetrics().horizontalAdvance(l->text());
            QVERIFY2(precisa <= l->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: %2 > %3 px").arg(l->objectName()).arg(precisa).arg(l->contentsRect().width())));
        }
        // The room was there before the product: the window did not move.
        QCOMPARE(f.width(), larguraAntes);
        // Leaves 8 px of a 1366 px screen for the window frame, which width() does not count: the
        // limit is 1358. The larger of the two figures is used so that a layout needing more than
        // the current width fails too.
        QVERIFY2(std::max(f.minimumSizeHint().width(), f.width()) <= 1366 - 8, qPrintable(QString::number(f.width())));
        dialogs->answers = {true};
        f.btnCancelar->click();
    }

    // Cancelar deletes the staging order; Salvar of an empty note offers
    // to delete it, No keeps it; a type whose CFOP is not set stops the save.
    void cancelAndEmptySave()
    {
        TfrmDigitacaoNF f(nullptr, 1);
        UiTest::show(&f);
        f.btnNovo->click();
        const qint64 a = f.numped();
        f.btnCancelar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja cancelar esta Nota?"));
        QCOMPARE(Pedidos(a), 0);
        QVERIFY(f.btnNovo->isEnabled());

        f.btnNovo->click();
        const qint64 b = f.numped();
        // Answers are used in the order of the questions: Yes to saving the note, then No to
        // deleting the empty order. That No is why order b still exists and can be cancelled next.
        dialogs->answers = {true, false};
        f.btnSalvar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Este pedido não contem itens digitados. Deseja excluí-lo"));
        QCOMPARE(Pedidos(b), 1);
        f.btnCancelar->click();
        QCOMPARE(Pedidos(b), 0);

        f.btnNovo->click();
        // No estoque() call here: the line depends on product 10 still having free stock, 7 - 4 =
        // 3 after typedSale(). The quantity is not typed either, so the screen's own default is
        // inserted.
        Digita(f.edtCodProd, QStringLiteral("10"));
        f.btnInserir->click();
        f.tipos->button(3)->click();   // Garantia: no CFOP in the parameters
        dialogs->clear();
        f.btnSalvar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor, informe um valor válido para o campor de CFOP."));
        QVERIFY(f.btnSalvar->isEnabled());
        // The refusal has to come before anything is written: the button stays enabled for another
        // try and no invoice row exists for the order.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE numped = ?"), {f.numped()}).toInt(), 0);
    }

    // Cancelar after "Importar pedido" lets go of the customer's real order:
    // the order, its own line and its stock-ledger row stay; only the line
    // typed on it during this note goes.
    void cancelKeepsImportedOrder()
    {
        estoque(10, 10, 4);
        // Inserted by SQL so that the order exists before the screen opens, unlike one begun with
        // Novo. Its vlliquido of 6 equals its single line, 3 x 2, and must still be 6 after the
        // cancel.
        const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (codcli, dtpedido, Estatistica, status,"
                                                      " vlliquido) VALUES (1, CURRENT_DATE, 'N', 'V', 6)"))
                                  .lastInsertId()
                                  .toLongLong();
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq)"
                                " VALUES (?, 1, 11, 3, 2, 6)"),
                 {numped});
        Db::exec(QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped, codcli, dtmov)"
                                " VALUES (11, 3, 'PN', ?, 1, CURRENT_DATE)"),
                 {numped});
        TfrmDigitacaoNF f(nullptr, 1);
        UiTest::show(&f);
        // The screen now works on the existing order itself and not on a copy, as the equal numped
        // shows; this is what makes a careless delete on cancel dangerous.
        f.CarregaPedido(numped, 1);
        QCOMPARE(f.numped(), numped);
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        Digita(f.edtCodProd, QStringLiteral("10"));
        f.btnInserir->click();
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        f.btnCancelar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja cancelar esta Nota?"));
        QCOMPARE(Pedidos(numped), 1);
        const auto linhas = Db::rows(QStringLiteral("SELECT codprod FROM pedidoitens WHERE numped = ?"), {numped});
        QCOMPARE(linhas.size(), 1);
        // The surviving line must be product 11, the one the order came with. The count alone
        // would also pass if the wrong line had been deleted.
        QCOMPARE(linhas.first().value(0).toInt(), 11);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ?"), {numped}).toInt(), 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {numped}).toDouble(), 6.0);
        QVERIFY(f.btnNovo->isEnabled());

        // A note begun with Novo is still deleted whole.
        f.btnNovo->click();
        const qint64 novo = f.numped();
        f.btnCancelar->click();
        QCOMPARE(Pedidos(novo), 0);
    }

    // The NF-e buttons of the typing screen and of the invoice generator
    // follow the user's right as the main window's action does; the driver
    // list offers the employee register.
    void mainWindowActionsOnScreens()
    {
        const QVariant perfil = Db::scalar(QStringLiteral("SELECT perfil FROM cadusuario WHERE codusur = 1"));
        QVERIFY(perfil.isValid());
        // The forms are built inside the loop, after the UPDATE, so each pass sees the right just
        // written. The order matters: ending on "S" leaves the right granted for the tests that
        // follow.
        for (const char *direito : {"N", "S"}) {
            Db::exec(QStringLiteral("UPDATE cadperfil SET OpGeraArqNFe = ? WHERE codperfil = ?"),
                     {QString::fromLatin1(direito), perfil});
            const bool permite = QLatin1String(direito) == QLatin1String("S");
            TfrmDigitacaoNF f(nullptr, 1);
            QCOMPARE(f.btnPDV->isEnabled(), permite);
            TfrmGeraNotaFiscal g;
            QCOMPARE(g.btnGeraArqNFe->text(), QStringLiteral("Gerar Arquivo da NF-e"));
            QCOMPARE(g.btnGeraArqNFe->isEnabled(), permite);
        }
        TfrmMotorista m;
        const QList<QAction *> acoes = m.PopupMenu1->actions();
        QCOMPARE(acoes.size(), 1);
        QCOMPARE(acoes.first()->objectName(), QStringLiteral("CadFuncionario"));
    }

    // The partner import needs a note being typed; inside one the file's
    // lines are added and the file is removed.
    void partnerImportFromScreen()
    {
        // This code is the link between the file's line and product 10; it has to match the first
        // field of the text written below.
        Db::exec(QStringLiteral("UPDATE cadprod SET codfabricante = 'PV-LINHA-01' WHERE codprod = 10"));
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("p.txt"));
        QFile arq(arquivo);
        QVERIFY(arq.open(QIODevice::WriteOnly));
        // Numbers in the file use a dot as the decimal mark, unlike those typed on the screen:
        // 2.000 x 7.00 = 14.00.
        arq.write("PV-LINHA-01     2.000       7.00      14.00\r\n");
        // Closing flushes the line to disk and releases the file, which the import must be able to
        // read and then remove.
        arq.close();
        TfrmDigitacaoNF f(nullptr, 1);
        UiTest::show(&f);
        // Replaces the file chooser with a function that returns the path at once, as a modal
        // dialog would block the test. The path is captured by value.
        f.OpenTextFileDialog1 = [arquivo](QWidget *) { return arquivo; };
        f.ImportarArquivodaPelvok1->trigger();
        QVERIFY(f.btnImportar->isVisible());
        // Pressed first with no note open: the import is refused and the file must survive, since
        // removing it here would lose the partner's lines.
        f.btnImportar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Não há nota em digitação para receber os itens do arquivo."));
        QVERIFY(QFile::exists(arquivo));
        f.btnNovo->click();
        f.btnImportar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Importados 1 itens. Por favor confira os itens..."));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QVERIFY(!QFile::exists(arquivo));
        QVERIFY(!f.btnImportar->isVisible());
    }

    // A note to negotiate of 3 units of a product with fiscal stock 10 and
    // physical 4: both go down by 3.
    void negotiatedNoteScreen()
    {
        estoque(10, 10, 4);
        TfrmDigitacaoNFNegociar f;
        UiTest::show(&f);
        QCOMPARE(f.edtCodCliente->text(), QStringLiteral("50"));
        f.btnNovo->click();
        // The sale type is locked while a note is being typed and freed again once it is saved, as
        // checked at the end.
        QVERIFY(!f.rgVenda->isEnabled());
        Digita(f.edtCodProd, QStringLiteral("10"));
        QCOMPARE(f.edtVlUnit->text(), QStringLiteral("8,00"));
        Digita(f.edtQt, QStringLiteral("7"));
        QCOMPARE(dialogs->last(), QStringLiteral("Não há estoque suficiente para realizar esta operação."));
        Digita(f.edtQt, QStringLiteral("3"));
        f.btnInserir->click();
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        const qint64 numped = f.numped();
        const auto item = Db::first(QStringLiteral("SELECT vllucro, vldesc FROM pedidoitens WHERE numped = ?"), {numped});
        QCOMPARE(item->value(0).toDouble(), 15.0);   // 3 x (8 - 3)
        QCOMPARE(item->value(1).toDouble(), 0.0);
        // Both stocks fall by the 3 units, from 10 to 7 and from 4 to 1, where a typed sale would
        // have left the second at 4.
        f.btnSalvar->click();
        QVERIFY(dialogs->last().contains(QStringLiteral("Gerada com sucesso!!!")));
        QCOMPARE(Coluna("quota", 10), 7.0);
        QCOMPARE(Coluna("qtestoque", 10), 1.0);
        QVERIFY(f.rgVenda->isEnabled());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT cfop FROM nfsaidas WHERE numped = ?"), {numped}).toString(),
                 QStringLiteral("5949"));
    }

    // A return needs the supplier's invoice before the first line; a total
    // return lowers both stocks with an 'SD' row and refers to the invoice.
    void supplierReturnScreen()
    {
        // Equal stocks would make the product unfindable on the sale screen, where only the
        // difference can be sold. Here it is found and both figures drop by the 2 units returned,
        // to 8.
        estoque(10, 10, 10);
        TfrmDevFornecedor f;
        UiTest::show(&f);
        f.btnNovo->click();
        const qint64 numped = f.numped();
        // Declines the question raised when code 1, whose fornecedor is 'N', is not accepted as a
        // supplier; the right code is typed next.
        dialogs->answers = {false};
        Digita(f.edtCodCliente, QStringLiteral("1"));   // a customer, not a supplier
        QVERIFY(dialogs->last().startsWith(QStringLiteral("Não foi encontrado um fornecedor")));
        Digita(f.edtCodCliente, QStringLiteral("60"));
        QCOMPARE(f.lblFornecedor->text(), QStringLiteral("FORNECEDOR DE LINHAS"));
        Digita(f.edtCodProd, QStringLiteral("10"));
        QCOMPARE(f.edtVlUnit->text(), QStringLiteral("4,00"));   // purchase price
        Digita(f.edtQt, QStringLiteral("2"));
        // Refused because no supplier invoice number has been given yet. After 777 is entered, the
        // product and quantity are typed again before the second attempt.
        f.btnInserir->click();
        QVERIFY(dialogs->last().startsWith(QStringLiteral("Não há número de nota fiscal informada.")));
        Digita(f.edtNumNota, QStringLiteral("777"));
        Digita(f.edtCodProd, QStringLiteral("10"));
        Digita(f.edtQt, QStringLiteral("2"));
        f.btnInserir->click();
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QVERIFY(!f.rgTipoDevolucao->isEnabled());

        // By EAN-13 the same product comes at its sale price.
        f.pesquisas->button(1)->click();
        // Only the price is checked. This product is not inserted, so the saved note holds just
        // the first line of 2 units at 4,00, on which the stock and ICMS figures below rest.
        Digita(f.edtCodProd, QStringLiteral("7890000000017"));
        QCOMPARE(f.edtVlUnit->text(), QStringLiteral("8,00"));

        f.btnSalvar->click();
        QVERIFY(dialogs->last().contains(QStringLiteral("Gerada com sucesso!!!")));
        QCOMPARE(Coluna("quota", 10), 8.0);
        QCOMPARE(Coluna("qtestoque", 10), 8.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = 'SD'"), {numped})
                     .toInt(),
                 1);
        const auto h = Db::first(QStringLiteral("SELECT codcli, numnotacompra, cfop, baseicms, vlicms FROM nfsaidas"
                                                " WHERE numped = ?"),
                                 {numped});
        QCOMPARE(h->value(0).toInt(), 60);
        QCOMPARE(h->value(1).toInt(), 777);
        QCOMPARE(h->value(2).toString(), QStringLiteral("5202"));
        QCOMPARE(h->value(3).toDouble(), 7.2);   // 2 x (4 - 10 %)
        QCOMPARE(h->value(4).toDouble(), 0.86);   // 12 % of 7,20, to the centavo
    }
};

// QTEST_MAIN supplies the QApplication that the widgets need and runs the private slots in the
// order they are declared, on which the stock carried between tests depends. The .moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstTelasNotaDigitada)
#include "tst_telasnotadigitada.moc"
