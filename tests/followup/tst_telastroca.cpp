#include "followup/pickerstroca.h"
#include "followup/tfrmagendamento.h"
#include "followup/tfrmdevolucaomercgarantia.h"
#include "followup/tfrmrelrenovacaogarantia.h"
#include "followup/tfrmtrocamercadoria.h"
#include "followup/trocas.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QCalendarWidget>

namespace {

const QString kSchema = QStringLiteral("tst_telastroca");

// Customer 10 bought, ten days ago, in billed order 100:
//   line 1000: 3 of product 1 (reference "P1", goods) at 10,00;
//   line 1001: 2 of product 2 (reference "P2", goods) at 5,00;
//   line 1002: 1 of product 3 (reference "SV", a service) at 40,00;
//   line 1003: -1 of product 1 (taken back at sale time).
// Order 101 of the same customer is not billed.
void fixture()
{
    for (const char *t : {"trocaitens", "troca", "credcli", "extratoitens", "pedidoitens", "pedido", "cadprod",
                          "cadcliente", "cadagenda", "cadfunc"})
        Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Db::exec(QStringLiteral("DROP TRIGGER IF EXISTS falha_extrato"));
    Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, endereco, bairro, cidade, uf, tel1) VALUES"
                            " (10, 'ANA CLIENTE', 'RUA A', 'CENTRO', 'TERESINA', 'PI', '86 3222-0000'),"
                            " (11, 'BRUNO', 'RUA B', 'NORTE', 'TIMON', 'MA', NULL)"));
    Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, Referencia, descricao, und, revenda, materiaprima, qtestoque)"
                            " VALUES (1, 'P1', 'PANELA', 'UN', 'S', 'N', 20), (2, 'P2', 'TAMPA', 'UN', 'S', 'N', 7),"
                            " (3, 'SV', 'INSTALACAO', 'SV', 'N', 'N', 0)"));
    Db::exec(QStringLiteral("INSERT INTO pedido (numped, codcli, vlliquido, dtpedido, dtfatura, Estatistica) VALUES"
                            " (100, 10, 80, CURRENT_DATE - INTERVAL 10 DAY, CURRENT_DATE - INTERVAL 10 DAY, 'S'),"
                            " (101, 10, 30, CURRENT_DATE - INTERVAL 5 DAY, NULL, 'S')"));
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (coditem, numped, codcli, codprod, qt, punit, vlliq, dtpedido) VALUES"
                            " (1000, 100, 10, 1, 3, 10, 30, CURRENT_DATE - INTERVAL 10 DAY),"
                            " (1001, 100, 10, 2, 2, 5, 10, CURRENT_DATE - INTERVAL 10 DAY),"
                            " (1002, 100, 10, 3, 1, 40, 40, CURRENT_DATE - INTERVAL 10 DAY),"
                            " (1003, 100, 10, 1, -1, 10, -10, CURRENT_DATE - INTERVAL 10 DAY),"
                            " (1004, 101, 10, 1, 3, 10, 30, CURRENT_DATE - INTERVAL 5 DAY)"));
}

double num(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toDouble();
}

int linhaDe(const GradeLista *g, const QString &campo, qint64 valor)
{
    for (int i = 0; i < g->quantidade(); ++i)
        if (g->modelo()->registro(i).value(campo).toLongLong() == valor)
            return i;
    return -1;
}

// Double-clicks a row of a grid, as a person chooses it.
void escolhe(GradeLista *g, int linha)
{
    QVERIFY(linha >= 0);
    g->selectRow(linha);
    const QRect r = g->visualRect(g->model()->index(linha, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

void aciona(QWidget *grade, const char *acao)
{
    auto *a = grade->findChild<QAction *>(QLatin1String(acao));
    QVERIFY(a);
    a->trigger();
}

// The exchange screen with order 100 found and its exchange open.
void abreTroca(TfrmTrocaMercadoria &f)
{
    UiTest::show(&f);
    QTest::mouseClick(f.btnNovo, Qt::LeftButton);
    QVERIFY(f.codTroca() > 0);
    UiTest::type(f.edtPedido, QStringLiteral("100"));
    QTest::keyClick(f.edtPedido, Qt::Key_Tab);
    QCOMPARE(f.lblCliente->text(), QStringLiteral("ANA CLIENTE"));
    QCOMPARE(f.dbgItensPedido->quantidade(), 4);
}

void devolve(TfrmTrocaMercadoria &f, qint64 coditem, const QString &resposta)
{
    f.pede = [resposta](const QString &, const QString &) { return resposta; };
    f.dbgItensPedido->selectRow(linhaDe(f.dbgItensPedido, QStringLiteral("coditem"), coditem));
    aciona(f.dbgItensPedido, "DevolverItem");
}

} // namespace

// Guarantee returns, goods exchanges and the service agenda, driven as a
// person does; the effects read back from the database.
class TstTelasTroca : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("GERENTE");
        TextPrinter::setOutput([](const TextPrinter &) {});
    }

    void init() { fixture(); }

    // A guarantee return of line 1000 (3 sold) after `antes` was already
    // returned: the quantity typed is read with its decimal comma and never
    // passes the balance.
    void devolucaoGarantia_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("gravado");   // 0: refused
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("um e meio") << QString() << "1,5" << 1.5 << QString();
        QTest::newRow("tudo") << QString() << "3" << 3.0 << QString();
        QTest::newRow("o resto") << "1,5" << "1,5" << 1.5 << QString();
        QTest::newRow("acima do vendido") << QString() << "3,5" << 0.0 << "Quantidade maior que a permitida.";
        QTest::newRow("acima do saldo") << "2" << "1,5" << 0.0 << "Quantidade maior que a permitida.";
        QTest::newRow("zero") << QString() << "0" << 0.0 << "Não foi informada uma quantidade válida.";
        // The keypad's decimal key in a quantity box is the decimal comma.
        QTest::newRow("ponto do teclado") << QString() << "1.5" << 1.5 << QString();
        // The box keeps three decimals: a single point is the decimal comma,
        // however many digits follow it.
        QTest::newRow("ponto com três casas") << QString() << "1.500" << 1.5 << QString();
        QTest::newRow("ponto com duas casas") << QString() << "2.25" << 2.25 << QString();
        QTest::newRow("vírgula com zeros") << QString() << "1,500" << 1.5 << QString();
        QTest::newRow("três casas") << QString() << "0,125" << 0.125 << QString();
        // Points before a comma group thousands: read as 1.234,5, then
        // refused as more than was sold, never taken as 1,2345.
        QTest::newRow("milhar") << QString() << "1.234,5" << 0.0 << "Quantidade maior que a permitida.";
        // What is no quantity at all is refused by the kit's reader, naming
        // the box by its caption: more decimals than are
        // kept, an ambiguous text.
        const QString ilegivel = QStringLiteral(
            "A quantidade digitada em \"Quantidade de Troca\" não é válida: informe uma quantidade de 0,000 a"
            " 999.999.999.999,999, com até 3 casas decimais (ex.: 1,250).");
        // The box's key filter drops the minus and letters as they are typed.
        QTest::newRow("menos não entra") << QString() << "-1" << 1.0 << QString();
        QTest::newRow("letras não entram") << QString() << "um" << 0.0 << "Não foi informada uma quantidade válida.";
        QTest::newRow("quatro casas") << QString() << "1,2505" << 0.0 << ilegivel;
        QTest::newRow("quatro casas com milhar") << QString() << "10,0005" << 0.0 << ilegivel;
        QTest::newRow("ambíguo") << QString() << "1.23,4" << 0.0 << ilegivel;
    }
    void devolucaoGarantia()
    {
        QFETCH(QString, antes);
        QFETCH(QString, digitado);
        QFETCH(double, gravado);
        QFETCH(QString, mensagem);
        RecordingDialogs dialogs;
        TfrmDevolucaoMercGarantia f;
        UiTest::show(&f);
        if (!antes.isEmpty()) {
            const qint64 anterior = Trocas::AbreDevolucao();
            Trocas::DevolveItem(anterior, 1000, Trocas::LeQuantidade(antes));
        }
        QTest::mouseClick(f.btnInserir, Qt::LeftButton);
        QVERIFY(f.codTroca() > 0);
        QVERIFY(!f.btnSair->isEnabled());
        UiTest::type(f.edtCodCli, QStringLiteral("10"));
        QTest::keyClick(f.edtCodCli, Qt::Key_Tab);
        QCOMPARE(f.lblCliente->text(), QStringLiteral("ANA CLIENTE"));
        UiTest::type(f.edtCod, QStringLiteral("p1"));
        QTest::keyClick(f.edtCod, Qt::Key_Tab);
        QCOMPARE(f.lblProduto->text(), QStringLiteral("PANELA"));
        // Both lines of product 1 in counting orders of the customer.
        QCOMPARE(f.dbgVendidos->quantidade(), 3);
        const int linha = linhaDe(f.dbgVendidos, QStringLiteral("coditem"), 1000);
        escolhe(f.dbgVendidos, linha);
        QVERIFY(f.pnlQuantidade->isVisible());
        UiTest::type(f.edtQuantidade, digitado);
        QTest::mouseClick(f.btnTrocar, Qt::LeftButton);
        QVERIFY(!f.pnlQuantidade->isVisible());
        const double linhas = num(QStringLiteral("SELECT COUNT(*) FROM trocaitens WHERE CodTroca = ?"), {f.codTroca()});
        if (gravado == 0) {
            QCOMPARE(dialogs.last(), mensagem);
            QCOMPARE(linhas, 0.0);
            QVERIFY(f.edtCodCli->isEnabled());
            return;
        }
        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(num(QStringLiteral("SELECT Qtde FROM trocaitens WHERE CodTroca = ?"), {f.codTroca()}), gravado);
        QCOMPARE(num(QStringLiteral("SELECT PrVenda FROM trocaitens WHERE CodTroca = ?"), {f.codTroca()}), 10.0);
        QVERIFY(!f.edtCodCli->isEnabled());   // the customer is fixed once a line is in
        const QSqlRecord r = f.dbgVendidos->modelo()->registro(linhaDe(f.dbgVendidos, QStringLiteral("coditem"), 1000));
        QCOMPARE(r.value(QStringLiteral("saldo")).toDouble(), 3.0 - gravado - (antes.isEmpty() ? 0.0 : 1.5));
        QCOMPARE(f.dbgItens->quantidade(), 1);
        QCOMPARE(f.lblTotal->text(), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(gravado * 10, 'f', 2));
        // A guarantee return moves no stock and gives no credit.
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY(f.btnInserir->isEnabled());
        QCOMPARE(num(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = 1")), 20.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM credcli")), 0.0);
    }

    // A returned line keeps its product's unit in three characters, as its
    // column holds, an emoji whole (one character).
    void unidadeInteira()
    {
        const QString e = QStringLiteral("\U0001F4E6");
        Db::exec(QStringLiteral("UPDATE cadprod SET und = ? WHERE codprod = 1"), {e.repeated(4)});
        const qint64 codTroca = Trocas::AbreDevolucao();
        Trocas::DevolveItem(codTroca, 1000, 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT UND FROM trocaitens WHERE CodTroca = ?"), {codTroca}).toString(),
                 e.repeated(3));
    }

    // "Cancelar" removes the header and its lines.
    void cancelaDevolucao()
    {
        RecordingDialogs dialogs;
        const qint64 codTroca = Trocas::AbreDevolucao();
        Trocas::DevolveItem(codTroca, 1001, 1);
        TfrmDevolucaoMercGarantia f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnInserir, Qt::LeftButton);
        Trocas::DevolveItem(f.codTroca(), 1000, 1);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QVERIFY(dialogs.contains(QStringLiteral("Deseja cancelar a operação?")));
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM troca")), 1.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM trocaitens WHERE CodTroca = ?"), {codTroca}), 1.0);
    }

    // An exchange of two goods and a service: one negative credit of the
    // whole, the goods back in stock with their ledger rows, the service
    // neither in stock nor in the ledger.
    void trocaProcessada()
    {
        RecordingDialogs dialogs;
        TfrmTrocaMercadoria f;
        abreTroca(f);
        devolve(f, 1000, QStringLiteral("1,5"));
        devolve(f, 1001, QStringLiteral("2"));
        devolve(f, 1002, QStringLiteral("1"));
        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(f.dbgDevolvidos->quantidade(), 3);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("65,00"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY(dialogs.contains(QStringLiteral("Deseja processar a devolução agora?")));
        QVERIFY(f.btnNovo->isEnabled());
        QCOMPARE(num(QStringLiteral("SELECT valor FROM credcli WHERE CodTroca = ? AND codcli = 10 AND NumPedOrig = 100"
                                    " AND DtBaixaCredito IS NULL"),
                     {f.codTroca()}),
                 -65.0);
        QCOMPARE(num(QStringLiteral("SELECT NumPed FROM troca WHERE CodTroca = ?"), {f.codTroca()}), 100.0);
        QCOMPARE(num(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = 1")), 21.5);
        QCOMPARE(num(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = 2")), 9.0);
        QCOMPARE(num(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = 3")), 0.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE codprod = 3")), 0.0);
        QCOMPARE(num(QStringLiteral("SELECT SUM(qt) FROM extratoitens WHERE numped = 100 AND tipo = 'EN'")), -3.5);
        // Processed once: a second run of the same exchange is refused.
        QVERIFY_THROWS_EXCEPTION(Recusa, Trocas::ProcessaTroca(f.codTroca(), 100));
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM credcli")), 1.0);
    }

    // The refusals of "Devolver este item".
    void devolverItemRecusado_data()
    {
        QTest::addColumn<qint64>("coditem");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("vazia") << qint64(1000) << "" << "Não foi informada uma quantidade válida.";
        QTest::newRow("zero") << qint64(1000) << "0" << "Não foi informada uma quantidade válida.";
        QTest::newRow("acima da vendida") << qint64(1000) << "4" << "A quantidade Informada é maior que a vendida.";
        QTest::newRow("linha negativa") << qint64(1003) << "1" << "Não foi informada uma quantidade válida.";
        QTest::newRow("já em garantia") << qint64(1001) << "1" << "Este item já foi devolvido.";
    }
    void devolverItemRecusado()
    {
        QFETCH(qint64, coditem);
        QFETCH(QString, resposta);
        QFETCH(QString, mensagem);
        const qint64 garantia = Trocas::AbreDevolucao();
        Trocas::DevolveItem(garantia, 1001, 0.5);
        RecordingDialogs dialogs;
        TfrmTrocaMercadoria f;
        abreTroca(f);
        devolve(f, coditem, resposta);
        QCOMPARE(dialogs.last(), mensagem);
        QCOMPARE(f.dbgDevolvidos->quantidade(), 0);
    }

    // The stock ledger fails on the second product: neither the credit, nor
    // the first product's stock, nor the order number stays; the exchange
    // is still open and goes through once the fault is gone.
    void trocaQueFalhaNoMeio()
    {
        RecordingDialogs dialogs;
        TfrmTrocaMercadoria f;
        abreTroca(f);
        devolve(f, 1000, QStringLiteral("1"));
        devolve(f, 1001, QStringLiteral("1"));
        Db::exec(QStringLiteral("CREATE TRIGGER falha_extrato BEFORE INSERT ON extratoitens FOR EACH ROW"
                                " BEGIN IF NEW.codprod = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco cheio';"
                                " END IF; END"));
        QVERIFY_THROWS_EXCEPTION(Db::Error, f.btnSalvarClick());
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM credcli")), 0.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM extratoitens")), 0.0);
        QCOMPARE(num(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = 1")), 20.0);
        QCOMPARE(num(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = 2")), 7.0);
        QCOMPARE(num(QStringLiteral("SELECT NumPed FROM troca WHERE CodTroca = ?"), {f.codTroca()}), 0.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM trocaitens WHERE CodTroca = ?"), {f.codTroca()}), 2.0);
        Db::exec(QStringLiteral("DROP TRIGGER falha_extrato"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(num(QStringLiteral("SELECT valor FROM credcli")), -15.0);
        QCOMPARE(num(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = 2")), 8.0);
    }

    // An order that is not billed is not found; the order search lists only
    // billed, counting orders and fills the order chosen.
    void pedidoNaoFaturado()
    {
        RecordingDialogs dialogs;
        TfrmTrocaMercadoria f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        bool visto = false;
        UiTest::quandoAberta<TfrmProcPedido2>(
            [](TfrmProcPedido2 *p) {
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("ANA"));
                QCOMPARE(p->list()->rowCount(), 1);
                p->choose(p->list()->keyAt(0));
            },
            &visto);
        UiTest::type(f.edtPedido, QStringLiteral("101"));
        QTest::keyClick(f.edtPedido, Qt::Key_Tab);
        QVERIFY(visto);
        QVERIFY(dialogs.contains(QStringLiteral("Não foi encontrado este pedido.")));
        QCOMPARE(f.edtPedido->text(), QStringLiteral("100"));
        QCOMPARE(f.lblCliente->text(), QStringLiteral("ANA CLIENTE"));
    }

    // The renewal list fills the renewal day of the guaranteed lines of
    // billed orders when it opens, lists one row an order, and a line
    // marked as served leaves it.
    void renovacaoGarantia()
    {
        Db::exec(QStringLiteral("UPDATE cadprod SET DiasGarantia = 30 WHERE codprod = 1"));
        RecordingDialogs dialogs;
        TfrmRelRenovacaoGarantia f;
        UiTest::show(&f);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT DATEDIFF(dtprevtroca, dtpedido) FROM pedidoitens WHERE coditem = 1000"))
                     .toInt(),
                 30);
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtprevtroca FROM pedidoitens WHERE coditem = 1001")).isNull());
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtprevtroca FROM pedidoitens WHERE coditem = 1004")).isNull());
        const QDate hoje = QDate::currentDate();
        f.edtData1->setDate(hoje);
        f.edtData2->setDate(hoje.addDays(60));
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("coditem")).toLongLong(), 1000);
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("vencimento")).toInt(), -20);
        f.DBGrid1->selectRow(0);
        aciona(f.DBGrid1, "InformarTroca");
        QVERIFY(dialogs.contains(QStringLiteral("Informar a troca do produto?")));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dttroca FROM pedidoitens WHERE coditem = 1000")).toDate(), hoje);
        // The order's other guaranteed line (taken back at sale time) is next.
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("coditem")).toLongLong(), 1003);
    }

    // A new appointment typed on "Detalhes", saved, found on the list by
    // the customer's name and on the calendar's day.
    void agendamento()
    {
        Clock::setFixed(QDateTime(QDate::currentDate(), QTime(9, 30)));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (3, 'CARLOS TECNICO')"));
        RecordingDialogs dialogs;
        TfrmAgendamento f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QCOMPARE(f.edtHora->text(), QStringLiteral("09:30"));
        const QDate dia = QDate::currentDate().addDays(3);
        UiTest::type(f.edtDtServico, dia.toString(QStringLiteral("ddMMyyyy")));
        UiTest::type(f.edtHora, QStringLiteral("1415"));
        UiTest::type(f.edtCodCli, QStringLiteral("11"));
        QTest::keyClick(f.edtCodCli, Qt::Key_Tab);
        QCOMPARE(f.lblCliente->text(), QStringLiteral("BRUNO"));
        UiTest::foca(f.memServico);
        QTest::keyClicks(f.memServico, QStringLiteral("Instalar o fogao"));
        UiTest::type(f.edtCodFunc, QStringLiteral("3"));
        QTest::keyClick(f.edtCodFunc, Qt::Key_Tab);
        QCOMPARE(f.lblFuncionario->text(), QStringLiteral("CARLOS TECNICO"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 0);
        const auto a = Db::first(QStringLiteral("SELECT codcli, dtagendamento, dtservico, hrservico, servico, status,"
                                                " CodFunc FROM cadagenda"));
        QVERIFY(a);
        QCOMPARE(a->value(0).toInt(), 11);
        QCOMPARE(a->value(1).toDate(), QDate::currentDate());
        QCOMPARE(a->value(2).toDate(), dia);
        QCOMPARE(a->value(3).toString().left(5), QStringLiteral("14:15"));
        QCOMPARE(a->value(4).toString(), QStringLiteral("Instalar o fogao"));
        QCOMPARE(a->value(5).toString(), QStringLiteral("A"));
        QCOMPARE(a->value(6).toInt(), 3);
        QVERIFY(f.btnNovo->isEnabled());

        f.PageControl1->setCurrentWidget(f.tabListagem);
        UiTest::type(f.edtPesquisa, QStringLiteral("bru"));
        QCOMPARE(f.dbgLista->quantidade(), 1);
        QCOMPARE(f.dbgLista->registroAtual().value(QStringLiteral("cliente")).toString(), QStringLiteral("BRUNO"));
        UiTest::type(f.edtPesquisa, QStringLiteral("ANA"));
        QCOMPARE(f.dbgLista->quantidade(), 0);
        f.calendario->setSelectedDate(dia);
        f.calendarioClick();
        QVERIFY(f.lblCompromissos->text().contains(QStringLiteral("1 compromissos")));
        Clock::clearFixed();
    }

    // The appointments printed whole: a customer's name of 80 characters
    // goes on under itself, a service text of 1000 characters prints its
    // first 776 on five lines; an appointment that would run past the
    // page's last line starts the next page.
    void agendamentoImpresso_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<int>("servico");   // characters of each service text
        QTest::addColumn<int>("paginas");
        QTest::addColumn<bool>("emoji");    // "A" and emoji, two columns each
        // Seven appointments of 6 lines each.
        QTest::newRow("nome longo")
            << "ZULMIRA COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE DE TERESINA PI" << 100 << 1 << false;
        // Of 9 lines: the seventh, from line 60, would end on line 68.
        QTest::newRow("serviço longo") << "ZULMIRA" << 1000 << 2 << false;
        // Of 10 lines: six on a page.
        QTest::newRow("os dois") << "ZULMIRA COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE DE TERESINA PI"
                                 << 1000 << 2 << false;
        // An emoji that would reach past a line's last column goes whole to
        // the next line, never half on each.
        QTest::newRow("serviço de emoji") << "ZULMIRA" << 401 << 2 << true;
    }
    void agendamentoImpresso()
    {
        QFETCH(QString, cliente);
        QFETCH(int, servico);
        QFETCH(int, paginas);
        QFETCH(bool, emoji);
        const QString chave = QStringLiteral("\U0001F527");
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, endereco, cidade, uf) VALUES"
                                " (12, ?, 'RUA DAS FLORES', 'TERESINA', 'PI')"),
                 {cliente});
        QStringList servicos;
        for (int i = 0; i < 7; ++i) {
            QString t;
            while (!emoji && t.size() < servico)
                t += QStringLiteral("VISITA %1 TECNICA ").arg(i);
            if (emoji)
                t = QStringLiteral("A") + chave.repeated(servico - 1);
            servicos << (emoji ? t : t.left(servico));
            Db::exec(QStringLiteral("INSERT INTO cadagenda (codcli, dtagendamento, dtservico, hrservico, servico, status)"
                                    " VALUES (12, CURRENT_DATE, CURRENT_DATE, ?, ?, 'A')"),
                     {QStringLiteral("%1:00").arg(8 + i), servicos.last()});
        }
        RecordingDialogs dialogs;
        TfrmAgendamento f;
        UiTest::show(&f);
        f.PageControl1->setCurrentWidget(f.tabListagem);
        UiTest::type(f.edtPesquisa, QStringLiteral("ZUL"));
        QCOMPARE(f.dbgLista->quantidade(), 7);
        QStringList escritos;
        int impressas = 0;
        TextPrinter::setOutput([&](const TextPrinter &doc) {
            impressas = doc.pageCount();
            escritos << PrintFaults::written(doc);
        });
        const QStringList faltas = PrintFaults::of([&] { QTest::mouseClick(f.btnImprimir, Qt::LeftButton); });
        TextPrinter::setOutput([](const TextPrinter &) {});
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(impressas, paginas);
        // The name: "Cliente: " and as much as the line holds, the rest on
        // the lines under it.
        QStringList nome;
        for (int k = 0; k < escritos.size(); ++k)
            if (escritos.at(k).startsWith(QStringLiteral("Cliente: "))) {
                nome << escritos.at(k).mid(9);
                for (int j = k + 1; j < escritos.size() && !escritos.at(j).startsWith(QStringLiteral("Endereco:")); ++j)
                    nome << escritos.at(j);
                break;
            }
        QCOMPARE(nome.join(QLatin1Char(' ')), cliente);
        // An emoji takes two of a line's 160 columns: 79 after the "A", then
        // 80 a line, and 68 on the fifth line of 136.
        if (emoji) {
            for (const QString &linha : {QStringLiteral("A") + chave.repeated(79), chave.repeated(80), chave.repeated(68)})
                QVERIFY2(escritos.contains(linha), qPrintable(linha));
            return;
        }
        // Every appointment's service text, in lines of 160 and a fifth of 136.
        for (const QString &t : std::as_const(servicos))
            for (int inicio = 0, n = 0; inicio < t.size() && n < 5; inicio += n < 4 ? 160 : 136, ++n)
                QVERIFY2(escritos.contains(t.mid(inicio, n < 4 ? 160 : 136).trimmed()), qPrintable(t.mid(inicio, 160)));
    }

    // The printed return with a customer of 80 characters and lines of
    // 9.999.999,99: the name whole, narrower, before "Impresso em:"; price
    // and subtotal whole in their columns, never over the quantity.
    void relacaoTrocaLarga()
    {
        const QString nome = QStringLiteral("ZULMIRA COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE DE TERESINA PI");
        QCOMPARE(nome.size(), 80);
        Db::exec(QStringLiteral("UPDATE cadcliente SET cliente = ? WHERE codcli = 10"), {nome});
        const qint64 codTroca = Trocas::AbreDevolucao();
        Db::exec(QStringLiteral("INSERT INTO trocaitens (CodTroca, CodProd, UND, Qtde, PrVenda) VALUES"
                                " (?, 1, 'UN', 1, 9999999.99), (?, 2, 'UN', 99999.999, 99.99)"),
                 {codTroca, codTroca});
        QStringList escritos;
        TextPrinter::setOutput([&](const TextPrinter &doc) { escritos << PrintFaults::written(doc); });
        const QStringList faltas = PrintFaults::of([&] { ImprimeRelacaoTroca(codTroca, 10, nome); });
        TextPrinter::setOutput([](const TextPrinter &) {});
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        for (const QString &t : {QStringLiteral("Cliente: 0010 - ") + nome, QStringLiteral("9.999.999,99"),
                                 QStringLiteral("99.999,999"), QStringLiteral("9.998.999,90"),
                                 QStringLiteral("19.998.999,89")})
            QVERIFY2(escritos.contains(t), qPrintable(t + QStringLiteral("\n") + escritos.join(QLatin1Char('\n'))));
    }

    // "Serviço:" keeps the column's 1000 characters, an emoji one of them:
    // what passes them is refused naming the box, never cut.
    void agendamentoServicoEmCaracteres_data()
    {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("gravado");
        QString mil;
        for (int i = 0; i < 1000; ++i)
            mil += QStringLiteral("\U0001F527");
        QTest::newRow("1000 emoji") << mil << mil;
        // Past the column: refused naming the box, nothing stored.
        QTest::newRow("999 letters and two emoji") << QString(999, QLatin1Char('A')) + mil.left(4) << QString();
    }
    void agendamentoServicoEmCaracteres()
    {
        QFETCH(QString, servico);
        QFETCH(QString, gravado);
        RecordingDialogs dialogs;
        TfrmAgendamento f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        UiTest::type(f.edtDtServico, QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy")));
        UiTest::type(f.edtHora, QStringLiteral("1000"));
        UiTest::type(f.edtCodCli, QStringLiteral("11"));
        QTest::keyClick(f.edtCodCli, Qt::Key_Tab);
        f.memServico->setPlainText(servico);   // pasted
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        if (gravado.isEmpty()) {
            QCOMPARE(dialogs.shown.size(), 1);
            QVERIFY(dialogs.contains(QStringLiteral("O campo \"Serviço\" aceita no máximo 1.000")));
            QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadagenda")).toInt(), 0);
            QCOMPARE(f.memServico->toPlainText(), servico);
            return;
        }
        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT servico FROM cadagenda")).toString(), gravado);
    }

    // A date that is no date is refused and nothing is saved.
    void agendamentoDataInvalida_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("hora");
        QTest::newRow("dia 31 de fevereiro") << "31022030" << "1000";
        QTest::newRow("hora 25") << "01012030" << "2500";
        QTest::newRow("data vazia") << "" << "1000";
    }
    void agendamentoDataInvalida()
    {
        QFETCH(QString, data);
        QFETCH(QString, hora);
        RecordingDialogs dialogs;
        TfrmAgendamento f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        f.edtDtServico->clear();
        UiTest::type(f.edtDtServico, data);
        UiTest::type(f.edtHora, hora);
        UiTest::type(f.edtCodCli, QStringLiteral("11"));
        QTest::keyClick(f.edtCodCli, Qt::Key_Tab);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs.count(Dialogs::Kind::Warning), 1);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM cadagenda")), 0.0);
        QVERIFY(f.btnSalvar->isEnabled());
    }
};

QTEST_MAIN(TstTelasTroca)
#include "tst_telastroca.moc"
