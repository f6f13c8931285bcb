/*
 * Drives the order-query screen over a small set of orders and checks its filters, colours, menus,
 * deletion, conversion of quotes and printed pages. The fixture's orders are inserted straight
 * into the table, dated back from a fixed day, so what each filter must list is known beforehand.
 * Changes go through the screen's own click handlers with the dialog answers queued first, and the
 * outcome is read back by SQL, often on a second connection to see that it was committed. The
 * slots run in the order they are declared: the filter tests come first, because later tests add
 * orders that the same filters would list.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "platform/textpage.h"
#include "sales/consultapedidos.h"
#include "sales/imprimeconsulta.h"
#include "sales/pedidovenda.h"
#include "sales/tfrmconsultapedidos.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "till/faturamento.h"
#include "till/tfrmparcelamentocaixa.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/sales/gradepedidos.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <memory>
#include <QLabel>

namespace {

const QString kSchema = QStringLiteral("tst_consultapedidos");
// The clock, the fixture's dates and the expected due dates are all counted from this day. The
// report test also has the default period written out as text, so a new date here must be changed
// there too.
const QDate kHoje(2027, 3, 20);

// Takes the connection as an argument, so the same count can be asked of the main connection or of
// a second one.
int conta(const QString &sql, const QVariantList &valores = {}, QSqlDatabase db = Db::main())
{
    return Db::scalar(sql, valores, db).toInt();
}

// Selects by order number because the row depends on the filters and on what earlier tests left.
// The click handlers and menuDaLinha work on this current row.
void escolhe(TfrmConsultaPedidos &f, qint64 numped)
{
    const int linha = LinhaDoPedido(f.DBGrid1, numped);
    QVERIFY2(linha >= 0, "order not listed");
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linha, 0));
}

// A real click, so the screen reacts as it does to a person. The id must belong to a button of the
// group, since button() returns null for one it does not know.
void clica(QButtonGroup *g, int id)
{
    g->button(id)->click();
}

} // namespace

// The fixture orders stay for the whole run, and a test that deletes or converts makes its own
// order. The session's values and the dialogs are set back around each test.
class TstConsultaPedidos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Filled by initTestCase. The first four are what the default filter shows, while `antiga`,
    // `cancelada` and `funcionario` are there to be left out.
    qint64 venda = 0, vendaFaturada = 0, orcamento = 0, servico = 0, antiga = 0, cancelada = 0, funcionario = 0;
    int produto = 0;

    // Inserts the header alone: no lines, no ledger rows and no stock taken, so a test that needs
    // goods adds pedidoitens itself. The date is counted back from kHoje, an empty `estatistica`
    // is stored as NULL, and `faturado` puts the billing date on kHoje whatever the order's own
    // date.
    qint64 pedido(const QString &status, const QString &estatistica, int diasAtras, int codcli, const QString &tipo,
                  const QString &bruto, int codfunc, double valor, bool faturado = false)
    {
        return Db::exec(QStringLiteral("INSERT INTO pedido (status, Estatistica, dtpedido, codcli, tipopedido, VENDABRUTO,"
                                       " codfunc, vlliquido, dtfatura) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {status, estatistica.isEmpty() ? QVariant() : QVariant(estatistica), kHoje.addDays(-diasAtras),
                         codcli, tipo, bruto, codfunc, valor, faturado ? QVariant(kHoje) : QVariant()})
            .lastInsertId()
            .toLongLong();
    }

    // The plan dialog "Tornar Venda" opens, typed as a person: a row of
    // each of `valores` in `moeda`, then "Sair". `viu` tells it opened.
    void digitaNoPlano(bool *viu, const QString &moeda, const QStringList &valores)
    {
        // Must be called before the click that opens the plan. That click does not return while
        // the modal dialog is open, so the timer fires inside the dialog's own event loop and can
        // work on it. If another window or none is active, `viu` stays false and the caller's
        // QVERIFY reports it.
        QTimer::singleShot(0, this, [viu, moeda, valores] {
            auto *plano = qobject_cast<TfrmParcelamentoCaixa *>(QApplication::activeModalWidget());
            if (!plano)
                return;
            *viu = true;
            // Setting the index from code does not close a drop-down list, so the slot for the
            // closing is called by hand.
            plano->DBLookupComboBox1->setCurrentIndex(plano->DBLookupComboBox1->findText(moeda));
            plano->DBLookupComboBox1CloseUp();
            for (const QString &valor : valores) {
                // The amounts are written with a decimal comma, as in "33,33", to suit the
                // Brazilian locale set in initTestCase.
                plano->edtValor->setText(valor);
                plano->Button1->click();
            }
            // What "Sair" does depends on the rows typed: with the whole value covered it
            // concludes the plan, otherwise it asks whether to drop it.
            plano->SpeedButton1->click();
        });
    }

    // A set, because the tests compare which orders are listed and not their sequence. A row
    // listed twice would not show here, but filtros also compares the screen's own count.
    QSet<qint64> listados(TfrmConsultaPedidos &f)
    {
        QSet<qint64> s;
        for (const QString &n : PedidosListados(f.DBGrid1))
            s.insert(n.toLongLong());
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Fixed before any screen opens, since the default period ends on this day.
        Clock::setFixed(QDateTime(kHoje, QTime(9, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        // Empty means that no seller is tied to the session, so the screen shows everybody's
        // orders. vendedorTravado sets it to see the other case.
        Session::CodFuncionario.clear();
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, fantasia, LimCred) VALUES"
                                " (1, 'ANA JOIAS', 'ANINHA', 100000), (2, 'BETO OURO', 'BOURO', 100000)"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, recebecomissao, ativo) VALUES"
                                " (5, 'VENDEDOR CINCO', 'S', 'S'), (6, 'VENDEDOR SEIS', 'S', 'S')"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa) VALUES"
                                " (2, 'CARTAO', 'CC', 0)"));
        // Ten pieces to start with. Several tests sell this product, so each reads the stock
        // itself before comparing.
        produto = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, qtestoque, revenda, punit)"
                                          " VALUES ('AN0001', 'ANEL', 10, 'S', 50)"))
                      .lastInsertId()
                      .toInt();
        // The first four orders lie 2, 5, 1 and 0 days back, inside the ten days shown by default,
        // and differ in status, type, seller and gross flag so that each filter splits them.
        venda = pedido(QStringLiteral("V"), QStringLiteral("S"), 2, 1, QStringLiteral("I"), QStringLiteral("N"), 5, 10);
        vendaFaturada =
            pedido(QStringLiteral("V"), QStringLiteral("S"), 5, 1, QStringLiteral("E"), QStringLiteral("S"), 6, 20, true);
        orcamento = pedido(QStringLiteral("O"), QStringLiteral("S"), 1, 2, QStringLiteral("P"), QStringLiteral("N"), 5, 30);
        servico = pedido(QStringLiteral("S"), QStringLiteral("S"), 0, 2, QStringLiteral("I"), QStringLiteral("N"), 6, 40);
        // Twenty days back: an ordinary sale that only the period keeps out.
        antiga = pedido(QStringLiteral("V"), QStringLiteral("S"), 20, 1, QStringLiteral("I"), QStringLiteral("N"), 5, 50);
        // Recent and of a listed customer, but marked 'N' in Estatistica, so it must not appear in
        // any list.
        cancelada = pedido(QStringLiteral("V"), QStringLiteral("N"), 1, 1, QStringLiteral("I"), QStringLiteral("N"), 5, 60);
        // Recent too, but with no status, no Estatistica and no customer.
        funcionario = pedido(QString(), QString(), 1, 0, QString(), QString(), 0, 70);
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    // The session values are global. Restoring them here and not at the end of a test keeps a
    // failed check, which leaves its test early, from changing the tests after it.
    void cleanup()
    {
        dialogs.reset();
        Session::CodFuncionario.clear();
        Session::ExcluiPedido = QStringLiteral("S");
        Session::CodUsuario = QStringLiteral("1");
    }

    // The filters on the fixture: the default shows the last ten days of
    // every kind that counts; each filter narrows it.
    void filtros_data()
    {
        // The numbers are the ids of the radio buttons to click. For `texto`, 0 searches by
        // customer, 1 by order number and 2 by trade name. The choices that leave everything in
        // are 2 for `faturamento`, 3 for `tipo`, 3 for `operacao` and 2 for `bruto`, so each row
        // moves away from "2 3 3 2" in the one filter it tests.
        QTest::addColumn<int>("texto");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("faturamento");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("operacao");
        QTest::addColumn<int>("bruto");
        QTest::addColumn<QString>("esperado");   // names of the fixture orders
        QTest::newRow("padrão") << 0 << "" << 2 << 3 << 3 << 2 << "venda vendaFaturada orcamento servico";
        QTest::newRow("cliente") << 0 << "ANA" << 2 << 3 << 3 << 2 << "venda vendaFaturada";
        QTest::newRow("fantasia") << 2 << "BOU" << 2 << 3 << 3 << 2 << "orcamento servico";
        // A search by number with nothing typed lists nothing, while an empty customer name lists
        // everybody.
        QTest::newRow("pedido vazio") << 1 << "" << 2 << 3 << 3 << 2 << "";
        QTest::newRow("faturados") << 0 << "" << 0 << 3 << 3 << 2 << "vendaFaturada";
        QTest::newRow("não faturados") << 0 << "" << 1 << 3 << 3 << 2 << "venda orcamento servico";
        QTest::newRow("interno") << 0 << "" << 2 << 0 << 3 << 2 << "venda servico";
        QTest::newRow("pré-venda") << 0 << "" << 2 << 2 << 3 << 2 << "orcamento";
        QTest::newRow("orçamentos") << 0 << "" << 2 << 3 << 0 << 2 << "orcamento";
        QTest::newRow("serviços") << 0 << "" << 2 << 3 << 2 << 2 << "servico";
        QTest::newRow("bruto") << 0 << "" << 2 << 3 << 3 << 0 << "vendaFaturada";
        // '%' stands for itself. As a wildcard it would bring back the two sales of ANA JOIAS.
        QTest::newRow("nome com %") << 0 << "ANA%" << 2 << 3 << 3 << 2 << "";
    }
    void filtros()
    {
        QFETCH(int, texto);
        QFETCH(QString, digitado);
        QFETCH(int, faturamento);
        QFETCH(int, tipo);
        QFETCH(int, operacao);
        QFETCH(int, bruto);
        QFETCH(QString, esperado);
        // A name in the table above that is missing here gives 0, which is no order's number, so a
        // misspelt row fails instead of passing.
        const QHash<QString, qint64> nomes{{QStringLiteral("venda"), venda},
                                           {QStringLiteral("vendaFaturada"), vendaFaturada},
                                           {QStringLiteral("orcamento"), orcamento},
                                           {QStringLiteral("servico"), servico}};
        TfrmConsultaPedidos f;
        UiTest::show(&f);
        // The default period is checked before any click, as the expected lists below rest on it.
        QCOMPARE(f.d1->date(), kHoje.addDays(-10));
        QCOMPARE(f.d2->date(), kHoje);
        clica(f.RadioGroup1, texto);
        clica(f.RadioGroup2, faturamento);
        clica(f.RadioGroup3, tipo);
        clica(f.RadioGroup4, operacao);
        clica(f.RadioGroup5, bruto);
        // Typed after the radio buttons, because they decide what the text is compared with. The
        // search button is not pressed, so the list has to follow the clicks and the typing by
        // itself.
        if (!digitado.isEmpty())
            QTest::keyClicks(f.Edit1, digitado);
        QSet<qint64> esperados;
        for (const QString &n : esperado.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            esperados.insert(nomes.value(n));
        QCOMPARE(listados(f), esperados);
        // The screen's count has to agree with the rows shown, and the label with both.
        QCOMPARE(f.quantidadeTotal(), int(esperados.size()));
        QCOMPARE(f.Label5->text(), QStringLiteral("A quantidade de pedidos é de: %1").arg(esperados.size()));
    }

    // By number: exact, inside the period only; a reversed period is empty.
    void numeroEPeriodo()
    {
        TfrmConsultaPedidos f;
        UiTest::show(&f);
        clica(f.RadioGroup1, 1);
        QCOMPARE(f.Label4->text(), QStringLiteral("Número do Pedido:"));
        QTest::keyClicks(f.Edit1, QString::number(servico));
        QCOMPARE(listados(f), QSet<qint64>{servico});
        f.Edit1->clear();
        // The order exists but is 20 days old: an exact number does not reach outside the period.
        QTest::keyClicks(f.Edit1, QString::number(antiga));
        QVERIFY(listados(f).isEmpty());
        clica(f.RadioGroup1, 0);
        // From the 20th to the 19th. The search button is pressed after the dates are set, and the
        // empty result leaves the total blank and not at zero.
        f.d1->setDate(kHoje);
        f.d2->setDate(kHoje.addDays(-1));
        f.btnPesquisar->click();
        QVERIFY(listados(f).isEmpty());
        QCOMPARE(f.quantidadeTotal(), 0);
        QCOMPARE(f.lblTotal->text(), QString());
    }

    // A seller sees only his own orders and cannot clear the filter.
    void vendedorTravado()
    {
        // Set before the screen is created, so it opens already locked to this seller.
        Session::CodFuncionario = QStringLiteral("5");
        TfrmConsultaPedidos f;
        UiTest::show(&f);
        QVERIFY(f.CheckBox1->isChecked());
        QVERIFY(!f.CheckBox1->isEnabled());
        QVERIFY(!f.DBLookupComboBox1->isEnabled());
        // Seller 5 also has `antiga` and `cancelada`. The lock is added to the period and to the
        // rule on cancelled orders and does not replace them.
        QCOMPARE(listados(f), (QSet<qint64>{venda, orcamento}));
        QCOMPARE(f.RotuloVendedor, QStringLiteral("VENDEDOR CINCO"));
    }

    // Colours and menus follow the row: a billed row on blue, the text by
    // operation; the menu by the selected row's operation.
    void coresEMenus()
    {
        TfrmConsultaPedidos f;
        UiTest::show(&f);
        // Asks the grid's model for the colour of the order's row, so nothing has to be painted. A
        // missing order gives an invalid index and thus no colour, which fails the comparison.
        const auto cor = [&f](qint64 numped, int papel) {
            return f.DBGrid1->model()->data(f.DBGrid1->model()->index(LinhaDoPedido(f.DBGrid1, numped), 0), papel)
                .value<QColor>();
        };
        QCOMPARE(cor(vendaFaturada, Qt::BackgroundRole), TfrmConsultaPedidos::kFundoFaturado);
        QCOMPARE(cor(vendaFaturada, Qt::ForegroundRole), TfrmConsultaPedidos::kTextoVenda);
        QCOMPARE(cor(orcamento, Qt::ForegroundRole), TfrmConsultaPedidos::kTextoOrcamento);
        QCOMPARE(cor(servico, Qt::ForegroundRole), TfrmConsultaPedidos::kTextoServico);
        // Every text colour reads on white and on the billed blue (a
        // contrast of at least 4.5 to 1, as for body text on the web).
        const auto luz = [](const QColor &c) {
            // Undoes the sRGB curve of one colour channel: a straight line for the darkest values
            // and a power above them. The weights below add up to 1, so white has a luminance of 1
            // and black of 0.
            const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
        };
        // The background goes on top of the fraction, which expects text darker than its
        // background. Black on white would give 1.05 / 0.05 = 21, the highest possible contrast.
        for (const QColor &texto : {TfrmConsultaPedidos::kTextoOrcamento, TfrmConsultaPedidos::kTextoVenda,
                                    TfrmConsultaPedidos::kTextoServico})
            for (const QColor &fundo : {QColor(Qt::white), TfrmConsultaPedidos::kFundoFaturado})
                QVERIFY2((luz(fundo) + 0.05) / (luz(texto) + 0.05) >= 4.5,
                         qPrintable(texto.name() + QStringLiteral(" em ") + fundo.name()));
        // The menu is chosen from the selected row at the moment of asking, so each selection must
        // come before its check: 'O' gives PopupMenu3, 'S' gives PopupMenu2 and 'V' gives
        // PopupMenu4.
        escolhe(f, orcamento);
        QCOMPARE(f.menuDaLinha(), f.PopupMenu3);
        escolhe(f, servico);
        QCOMPARE(f.menuDaLinha(), f.PopupMenu2);
        escolhe(f, venda);
        QCOMPARE(f.menuDaLinha(), f.PopupMenu4);
    }

    // Deletion: refused without the right (once) and for a billed order;
    // with it, the order, its lines, ledger, plan rows and pending total go
    // and its stock comes back once.
    void exclusao()
    {
        // Sold through PedidoVenda and not through pedido(), so there are a line, a ledger row and
        // a stock movement for the deletion to undo.
        PedidoVenda pv;
        const qint64 n = pv.Cria(kHoje, 100, 0);
        CabecalhoPedido c;
        c.codcli = 1;
        ItemPedido i;
        i.codprod = produto;
        i.qt = 3;
        i.punit = 10;
        i.vlliq = 30;
        pv.InsereItem(n, c, i, true);
        pv.Grava(n, c);
        // A typed plan row and a pending total, added by hand so that the deletion has them to
        // remove. With parcela '0' and acertado 'N' they do not yet count as instalments, so the
        // order may still be deleted.
        Db::exec(QStringLiteral("INSERT INTO cadformapag (numped, parcela, valor, tipo) VALUES (?, 1, 30, 1)"), {n});
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, acertado, dtfaturamento)"
                                " VALUES (?, 1, '0', 30, 'N', CURRENT_DATE)"),
                 {n});
        // Read after the sale, so the 3 pieces must come back on top of this value.
        const double depoisDaVenda = Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto})
                                         .toDouble();

        TfrmConsultaPedidos f;
        UiTest::show(&f);
        Session::ExcluiPedido = QStringLiteral("N");
        escolhe(f, n);
        f.ExcluirClick();
        // Exactly one dialog: the missing right is told before any question is asked.
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last(), QStringLiteral("Usuário sem autorização para excluisão de pedido"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}), 1);

        Session::ExcluiPedido = QStringLiteral("S");
        // This order has no rows in contasreceber, so its billing date alone is enough for the
        // refusal.
        escolhe(f, vendaFaturada);
        f.ExcluirClick();
        QCOMPARE(dialogs->last(), QStringLiteral("Não posso mais excluir. Já foi gerado financeiro."));

        escolhe(f, n);
        dialogs->answers = {false};
        f.ExcluirClick();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}), 1);
        dialogs->answers = {true};
        f.ExcluirClick();
        QCOMPARE(dialogs->last(), QStringLiteral("Tem certeza de que deseja excluir?"));
        // Counted on another connection, which shows that the deletion was committed and not just
        // visible to the screen's own connection.
        const QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra_exclusao"), kSchema);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}, outra), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}, outra), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ?"), {n}, outra), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {n}, outra), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {n}, outra), 0);
        // Exactly 3 more. A second return of the same line would show as 6.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto}, outra).toDouble(),
                 depoisDaVenda + 3);
        QVERIFY(!listados(f).contains(n));
    }

    // "Tornar Venda": refused without the right before anything is
    // written; with it, the plan dialog makes 100,00 in three card rows and
    // its "Sair" turns the quote into a sale with instalments and stock.
    void tornarVenda()
    {
        // A shop that checks the stock at the sale: the quote takes it at once.
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S'"));
        // Puts the setting back even when a check fails and leaves the test early, since every
        // test shares this one row of parameters.
        const auto volta = qScopeGuard([] { Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'N'")); });
        const qint64 q = pedido(QStringLiteral("O"), QStringLiteral("S"), 0, 1, QStringLiteral("P"), QStringLiteral("N"), 5,
                                100);
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, punit, vlliq) VALUES (?, ?, 2, 50, 100)"),
                 {q, produto});
        // Still the stock before the conversion: the quote's 2 pieces were inserted as a plain
        // line, which takes nothing.
        const double antes = Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto})
                                 .toDouble();
        // A profile without the right to change quotes, and a user who has it. The link is the
        // profile's number, stored in the user's row as text.
        Db::exec(QStringLiteral("INSERT INTO cadperfil (codperfil, perfil, AlteraOrcamento) VALUES (2, 'CAIXA', 'N')"));
        Db::exec(QStringLiteral("INSERT INTO cadusuario (codusur, login, perfil) VALUES (2, 'CAIXA', '2')"));

        TfrmConsultaPedidos f;
        UiTest::show(&f);
        escolhe(f, venda);
        // Asked of a sale first: the kind of order is refused without any answer being queued.
        f.ornarVenda1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Somente um orçamento pode ser tornado venda."));

        escolhe(f, q);
        // Changed while the screen is already open, so the right must be looked up at the click
        // and not when the screen was created.
        Session::CodUsuario = QStringLiteral("2");
        f.ornarVenda1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Você não tem previlégio suficiente para realizar esta operação."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {q}), 0);

        Session::CodUsuario = QStringLiteral("1");
        dialogs->answers = {false};
        f.ornarVenda1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja tornar esse Orçamento em Venda?"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {q}), 0);

        // Given up: the plan opened and left before its conclusion (a row
        // typed, then "Sair" with the rest missing, "Sim" to drop it) leaves
        // nothing, and the next conversion of the quote is taken at its value.
        bool desistiu = false;
        // 40,00 of 100,00 leaves 60,00 missing. The first Yes accepts the conversion and the
        // second lets the plan be dropped.
        digitaNoPlano(&desistiu, QStringLiteral("CARTAO"), {QStringLiteral("40,00")});
        dialogs->answers = {true, true};
        f.ornarVenda1Click();
        QVERIFY(desistiu);
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor informe o resto das parcelas, caso contrário excluirei todo o"
                                                 " parcelamento. Deseja realmente fechar esta rotina?"));
        // Neither the typed row nor any instalment remains and the order is a quote again, so the
        // second attempt below starts from the full 100,00.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {q}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {q}), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT status FROM pedido WHERE numped = ?"), {q}).toString(), QStringLiteral("O"));

        bool viuDialogo = false;
        // The last row carries the odd cent: 33,33 + 33,33 + 33,34 = 100,00. The plan is then
        // complete, so "Sair" asks nothing and one answer is enough.
        digitaNoPlano(&viuDialogo, QStringLiteral("CARTAO"),
                      {QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,34")});
        dialogs->answers = {true};
        f.ornarVenda1Click();
        QVERIFY(viuDialogo);
        QCOMPARE(dialogs->last(), QStringLiteral("Conversão de Orçamentos para Vendas efetuado com sucesso!"));

        // A second connection again: status, instalments and stock must all have been committed by
        // the time the success message is shown.
        const QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra_conversao"), kSchema);
        const auto p = Db::first(QStringLiteral("SELECT status, Estatistica, tipopedido FROM pedido WHERE numped = ?"), {q},
                                 outra);
        QVERIFY(p);
        QCOMPARE(p->value(0).toString(), QStringLiteral("V"));
        QCOMPARE(p->value(1).toString(), QStringLiteral("S"));
        QCOMPARE(p->value(2).toString(), QStringLiteral("E"));
        const auto parcelas = Db::rows(QStringLiteral("SELECT parcela, vlliq, dtvencimento FROM contasreceber"
                                                      " WHERE numped = ? ORDER BY dtvencimento"),
                                       {q}, outra);
        QCOMPARE(parcelas.size(), 3);
        // The first instalment falls due on the day itself and the next a month later, 20/03 and
        // then 20/04/2027. The query sorts by due date, so the positions are certain.
        QCOMPARE(parcelas.at(0).value(2).toDate(), kHoje);
        QCOMPARE(parcelas.at(1).value(2).toDate(), kHoje.addMonths(1));
        double soma = 0;
        for (const QSqlRecord &r : parcelas) {
            // Number 0 is kept for the pending total, so a converted sale may have none among its
            // instalments.
            QVERIFY(r.value(0).toInt() >= 1);
            soma += r.value(1).toDouble();
        }
        // Compared in whole cents, because adding 33.33, 33.33 and 33.34 as doubles need not give
        // exactly 100.
        QCOMPARE(std::llround(soma * 100), 10000LL);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadformapag WHERE numped = ?"), {q}, outra), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto}, outra).toDouble(),
                 antes - 2);
        // One row of type 'PN': the conversion itself took the stock, and took it once.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = 'PN'"), {q}, outra), 1);
        // The converted sale now has instalments: it can no longer be deleted.
        QVERIFY(AlteracaoConsulta().JaGerouFinanceiro(q));
        // A quote already converted is not converted again.
        QVERIFY_THROWS_EXCEPTION(RecusaPedido, AlteracaoConsulta().ConverteOrcamentoEmVenda(q, QStringLiteral("1"),
                                                                                           QStringLiteral("ADMIN")));
        // The plan billed the sale: it carries its billing date, so billing
        // neither lists it again nor writes it a second pending total.
        QVERIFY(!Db::scalar(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {q}, outra).isNull());
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, Faturamento().Fatura(LidoNaTela::Valor{q, 10000, 1}));
        // The refused billing must not have left a pending total beside the three instalments.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela = '0'"), {q}, outra),
                 0);
    }

    // "Tornar Venda" in a shop whose "Verifica estoque na venda" is "Não": a
    // quote of 3 rings with 1 in stock becomes a sale as any sale there does,
    // its stock lowered as billing lowers it (below zero), never refused.
    void tornarVendaSemVerificarEstoque()
    {
        // Set here as well, so the test does not depend on what ran before it.
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'N'"));
        // A product of its own with a single piece. Selling 3 leaves 1 - 3 = -2, which shows that
        // the counter is neither held at zero nor a reason to refuse.
        const int anel = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, qtestoque, revenda, punit)"
                                                 " VALUES ('AN0010', 'ANEL DOURADO', 1, 'S', 10)"))
                             .lastInsertId()
                             .toInt();
        const qint64 q = pedido(QStringLiteral("O"), QStringLiteral("S"), 0, 1, QStringLiteral("P"), QStringLiteral("N"), 5,
                                30);
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, punit, vlliq) VALUES (?, ?, 3, 10, 30)"),
                 {q, anel});
        TfrmConsultaPedidos f;
        UiTest::show(&f);
        escolhe(f, q);
        bool viuDialogo = false;
        // One row for the whole 30,00, so the plan is complete at once.
        digitaNoPlano(&viuDialogo, QStringLiteral("CARTAO"), {QStringLiteral("30,00")});
        dialogs->answers = {true};
        f.ornarVenda1Click();
        QVERIFY(viuDialogo);
        QCOMPARE(dialogs->last(), QStringLiteral("Conversão de Orçamentos para Vendas efetuado com sucesso!"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT status FROM pedido WHERE numped = ?"), {q}).toString(), QStringLiteral("V"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {anel}).toDouble(), -2.0);
        // In such a shop the stock goes out as 'SP', the way billing takes it. One such row and no
        // 'PN' mean that the goods left once and not at both steps.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = 'SP'"), {q}), 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = 'PN'"), {q}), 0);
    }

    // The list report: one line an order, then the count and the total.
    void relatorio()
    {
        TfrmConsultaPedidos f;
        UiTest::show(&f);
        // The heading is filled from the screen's own dates and labels, so the texts checked below
        // also cover what the screen hands to the print.
        ImpressaoConsulta::CabecalhoLista cab;
        cab.de = f.d1->date();
        cab.ate = f.d2->date();
        cab.operacao = f.RotuloOperacao;
        cab.faturamento = f.RotuloFaturamento;
        cab.vendedor = QStringLiteral("TODOS");
        cab.usuario = QStringLiteral("ADMIN");
        // Built from the screen's filter, so the report and the grid stand for the same choice of
        // orders.
        const SqlConsulta lista = SqlListaPedidos(f.filtro(), 1000, 0);
        TextPrinter tp;
        ImpressaoConsulta::ImprimeLista(tp, cab, Db::rows(lista.sql, lista.valores));
        const QString texto = tp.plainText();
        // Accepts the title with or without its accents.
        QVERIFY(texto.contains(QStringLiteral("Relacao de Pedidos")) || texto.contains(QStringLiteral("Relação de Pedidos")));
        QVERIFY(texto.contains(QStringLiteral("10/03/2027 a 20/03/2027")));
        QVERIFY(texto.contains(QStringLiteral("Tipo de Fatura: TODOS")));
        QVERIFY(texto.contains(QString::number(orcamento)));
        // Looked for between spaces, because a short order number could also turn up inside a
        // longer number, a date or a value.
        QVERIFY(!texto.contains(QStringLiteral(" ") + QString::number(cancelada) + QStringLiteral(" ")));
        QVERIFY(texto.contains(QStringLiteral("Total:")));
    }

    // The quote print: CPF, or the CNPJ when the CPF is too short; a quote
    // longer than a page continues; the service print stores the first
    // line's index on the order.
    void impressoes()
    {
        // A CPF has eleven digits, so these five make the print fall back on the CNPJ.
        Db::exec(QStringLiteral("UPDATE cadcliente SET cpf = '12345', cnpj = '11.222.333/0001-81' WHERE codcli = 2"));
        const qint64 q = pedido(QStringLiteral("O"), QStringLiteral("S"), 0, 2, QStringLiteral("P"), QStringLiteral("N"), 5,
                                10);
        // Forty lines are more than one page holds and fewer than two would need, so exactly two
        // pages come out and the first must say that it goes on.
        for (int i = 0; i < 40; ++i)
            Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, punit, vlliq, indice)"
                                    " VALUES (?, ?, 1, 1, 1, 150)"),
                     {q, produto});
        TextPrinter tp;
        ImpressaoConsulta::ImprimeOrcamento(tp, q, QStringLiteral("ADMIN"));
        QCOMPARE(tp.pageCount(), 2);
        QVERIFY(tp.plainText().contains(QStringLiteral("11.222.333/0001-81")));
        QVERIFY(tp.plainText().contains(QStringLiteral("Continua....")));
        QVERIFY(tp.pageTexts().at(0).at(1).contains(QStringLiteral("ORCAMENTO")));

        const qint64 s = pedido(QStringLiteral("S"), QStringLiteral("S"), 0, 2, QStringLiteral("I"), QStringLiteral("N"), 5,
                                10);
        // The line carries an index of 123.5 and pedido() stores none in the header. Finding 123.5
        // there afterwards proves that printing the service wrote it.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, vlliq, indice, kgentrada, kgsaida)"
                                " VALUES (?, ?, 0, 10, 123.5, 2, 0)"),
                 {s, produto});
        TextPrinter ts;
        ImpressaoConsulta::ImprimeServico(ts, s, QStringLiteral("ADMIN"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT indice FROM pedido WHERE numped = ?"), {s}).toDouble(), 123.5);
        QVERIFY(ts.plainText().contains(QStringLiteral("SERVICOS")));
    }

    // The photo sheet: the product's picture, or the folder's logo.bmp; two
    // columns of eight rows a page.
    void folhaFotos()
    {
        // CaminhoLocal turns the stored Windows path into a folder of this machine. The pictures
        // are saved there, and the same path goes into the parameters with its closing backslash,
        // as the sheet will read it.
        const QString pasta = CaminhoLocal(QStringLiteral("C:\\FotosConsulta"));
        QVERIFY(QDir().mkpath(pasta));
        // The logo is red and the product's photo green, so a single pixel tells which picture the
        // sheet took.
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(pasta + QStringLiteral("/logo.bmp")));
        QImage foto(8, 8, QImage::Format_RGB32);
        foto.fill(Qt::green);
        QVERIFY(foto.save(pasta + QStringLiteral("/AN0001.jpg"), "JPG", 100));
        Db::exec(QStringLiteral("UPDATE cadparametos SET fotos = ?"), {QStringLiteral("C:\\FotosConsulta\\")});
        // No picture is saved under this reference, so the sheet has to use the logo for it.
        const int semFoto = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao) VALUES ('BR0001', 'BRINCO')"))
                                .lastInsertId()
                                .toInt();
        const qint64 q = pedido(QStringLiteral("O"), QStringLiteral("S"), 0, 1, QStringLiteral("P"), QStringLiteral("N"), 5,
                                10);
        // One product without a photo and sixteen with one. The one without is inserted first yet
        // expected last, so the sheet does not keep the order of insertion: AN0001 comes before
        // BR0001.
        for (int i = 0; i < 17; ++i)
            Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt) VALUES (?, ?, 1)"),
                     {q, i == 0 ? semFoto : produto});
        const ImpressaoConsulta::FolhaFotos folha = ImpressaoConsulta::FolhaFotos::DoPedido(q);
        QCOMPARE(folha.itens.size(), 17);
        // Two columns of eight make 16 places a page, so the 17th item opens a second page.
        QCOMPARE(folha.pageCount(), 2);
        QCOMPARE(folha.itens.at(0).referencia, QStringLiteral("AN0001"));
        // JPEG does not keep colours exactly, so the green is checked within limits. The logo is a
        // BMP, which does, and is compared exactly.
        QVERIFY(folha.itens.at(0).foto.pixelColor(0, 0).green() > 200);
        QVERIFY(folha.itens.at(0).foto.pixelColor(0, 0).red() < 60);
        QCOMPARE(folha.itens.last().referencia, QStringLiteral("BR0001"));
        QCOMPARE(folha.itens.last().foto.pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(!PageOutput::renderPage(folha, 1, 30).isNull());
    }

    // The sheet's texts in their boxes, as the print checker reads them: a
    // reference of the register's 20 characters narrows in its box before
    // "FAT.:", the widest order, customer and quantity fit theirs; a
    // reference that not even narrowed fits is named.
    void folhaFotosCabe_data()
    {
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<bool>("cabe");
        QTest::newRow("short") << QStringLiteral("AN0001") << true;
        QTest::newRow("twenty characters") << QStringLiteral("REFERENCIA LONGA 001") << true;
        // As many characters as the row above but far wider, so it is the width and not the length
        // that decides.
        QTest::newRow("twenty of the widest letter") << QString(20, QLatin1Char('W')) << false;
    }

    void folhaFotosCabe()
    {
        QFETCH(QString, referencia);
        QFETCH(bool, cabe);
        ImpressaoConsulta::FolhaFotos folha;
        // Seventeen items, so that the second page is checked as well. The other values are as
        // wide as they get: the order number has ten digits and needs 64 bits, and the quantity is
        // the largest 32-bit integer.
        for (int i = 0; i < 17; ++i)
            folha.itens << ImpressaoConsulta::FolhaFotos::Item{referencia, 99999.999, 9999999999LL, 2147483647, {}};
        QStringList faltas;
        for (const PrintFault &f : folha.faltas())
            faltas << f.describe();
        // Works both ways: a text that fits must give no faults and one that does not must give
        // some. The faults are joined into the message so that a failure names them.
        QVERIFY2(faltas.isEmpty() == cabe, qPrintable(faltas.join(QLatin1Char('\n'))));
        // The check above has already left the test if the list were empty, so first() has an
        // element here.
        if (!cabe)
            QVERIFY2(faltas.first().contains(QStringLiteral("REF.: ") + referencia), qPrintable(faltas.first()));
    }
};

// The form with a GUI application, needed for the widgets and for the images and fonts of the
// printed sheets.
QTEST_MAIN(TstConsultaPedidos)
#include "tst_consultapedidos.moc"
