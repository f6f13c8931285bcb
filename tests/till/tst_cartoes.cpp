/*
 * Checks the card control screens and the settlement behind them: titles are inserted straight
 * into contasreceber, listed in a summary by card and rate, opened from there as single entries,
 * then settled or given a new due date. The entries screen is built on the summary and opens for
 * its current line, so a line must be selected first. Registers are created once for the whole
 * run, while receivables and payables are emptied before each test and each data row. Dates hang
 * on a fixed clock, and dialog answers are queued before the action that asks.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/session.h"
#include "till/cartoes.h"
#include "till/tfrmcontrolecartoes.h"
#include "till/tfrmrellanccartao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <memory>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kSchema = QStringLiteral("tst_cartoes");
// Fixed as the clock's day too, so offsets from it decide what is overdue, due today or outside
// the default period.
const QDate kHoje(2027, 2, 10);

// An open card title of `valor` at `taxa` %, due `dias` from today.
qint64 titulo(int moeda, double valor, double taxa, int dias = 0)
{
    // dtquitacao is not filled in, so the title starts open. The rate is stored on the title
    // itself and may differ from the one in cadmoeda. The new codrec is returned for tests that
    // look the row up later.
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, moeda, moedaorig, vlliq, txadministrativa,"
                                   " dtfaturamento, dtvencimento, parcela, acertado) VALUES (1, ?, ?, ?, ?, ?, ?, '1', 'S')"),
                    {moeda, QString::number(moeda), valor, taxa, kHoje.addDays(-30), kHoje.addDays(dias)})
        .lastInsertId()
        .toLongLong();
}

int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// Opens the entries screen from the summary's line `linha` and hands it to `faz`.
void abreLancamentos(TfrmControleCartoes &resumo, int linha, const std::function<void(TfrmRelLancCartao &)> &faz)
{
    // The line is selected before the screen is built from the summary. The screen lives only
    // until `faz` returns, so nothing may keep a reference to it.
    resumo.DBGrid1->setCurrentIndex(resumo.DBGrid1->model()->index(linha, 0));
    TfrmRelLancCartao tela(&resumo);
    faz(tela);
}

// The period up to the end of the year, so titles due later are listed too.
void alarga(TfrmControleCartoes &resumo)
{
    // Changing the field does not search by itself; the list is read again by the click.
    resumo.edtPeriodo2->setText(QStringLiteral("31/12/2027"));
    resumo.btnPesquisaClick();
}

} // namespace

class TstCartoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
        // The settlement signs the payable with this user; the baixa test looks for code 3 and
        // name CAIXA1 there.
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("CAIXA1");
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ANA')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (10, 'REDE CARTOES')"));
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco) VALUES (3, 'BANCO CARTAO'), (5, 'BANCO VISA')"));
        // The kinds differ on purpose: MASTER has bank 0 and falls back on the parameters, VISA
        // has its own bank 5, ELO has no supplier and cannot be settled, and CHEQUE is no card, so
        // it must stay off the list.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa, codfornec, codbanco)"
                                " VALUES (20, 'MASTER', 'CC', 2.5, 10, 0), (21, 'VISA', 'CC', 4, 10, 5),"
                                " (22, 'ELO', 'CC', 3, NULL, NULL), (23, 'CHEQUE', 'CH', 0, NULL, NULL)"));
        // Bank 3 is the fallback for a card without one, and 9 is the account the fee payable must
        // carry.
        Db::exec(QStringLiteral("UPDATE cadparametos SET bancorecebimentocartao = 3, contaadmcartao = 9"));
    }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        // Runs before each data row as well, so the tests can count rows and read the single
        // payable without a filter.
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
    }
    void cleanup() { dialogs.reset(); }

    // Each entry's net is truncated on its own and the summary adds up the
    // nets its entries show; one line per card and rate, entries of every rate.
    void liquido()
    {
        // 10.10 less 2.5 % is 9.8475, cut to 9.84, and two such entries make 19.68. Taking the fee
        // off the sum instead would give 20.20 less 2.5 %, 19.695, and show 19.69, so these values
        // tell the two ways apart.
        titulo(20, 10.10, 2.5);
        titulo(20, 10.10, 2.5, 1);
        // The rate is 3.5 % although VISA is registered at 4 %: the summary must group by the
        // title's rate and so give VISA two lines.
        titulo(21, 100, 3.5, -2);
        titulo(21, 50, 4);
        titulo(23, 70, 0);                       // no card
        // The default period starts 365 days back, so 400 days falls outside it.
        titulo(20, 30, 2.5, -400);               // before the period
        TfrmControleCartoes resumo;
        QCOMPARE(resumo.edtPeriodo1->text(), kHoje.addDays(-365).toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(resumo.edtPeriodo2->text(), kHoje.toString(QStringLiteral("dd/MM/yyyy")));
        // Up to today: one of the MASTER entries is due tomorrow.
        QCOMPARE(resumo.DBGrid1->quantidade(), 3);
        double bruto = 0;
        for (const QSqlRecord &r : resumo.DBGrid1->modelo()->registros())
            bruto += r.value(QStringLiteral("vlliq")).toDouble();
        // One MASTER entry of 10.10 plus the VISA titles of 100 and 50.
        QCOMPARE(bruto, 160.10);
        alarga(resumo);
        const ModeloLista *m = resumo.DBGrid1->modelo();
        // The MASTER entry due tomorrow joins the existing MASTER line, so the count stays at
        // three while its gross rises to 20.20.
        QCOMPARE(m->rowCount(), 3);
        int master = -1;
        // The row is looked up by name, so the test does not depend on the order of the summary.
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->registro(i).value(QStringLiteral("moeda")).toString() == QStringLiteral("MASTER"))
                master = i;
        QVERIFY(master >= 0);
        QCOMPARE(m->texto(master, 2), QStringLiteral("20,20"));
        QCOMPARE(m->texto(master, 3), QStringLiteral("19,68"));
        QCOMPARE(m->texto(master, 1), QStringLiteral("2,50 %"));
        abreLancamentos(resumo, master, [](TfrmRelLancCartao &t) {
            QCOMPARE(t.DBText1->text(), QStringLiteral("MASTER"));
            QCOMPARE(t.lblTotalLiquido->text(), QStringLiteral("19,68"));
            QCOMPARE(t.DBGrid2->quantidade(), 2);
            QCOMPARE(t.DBGrid2->modelo()->texto(0, 5), QStringLiteral("9,84"));
            QCOMPARE(t.DBGrid2->modelo()->texto(1, 5), QStringLiteral("9,84"));
        });
        // Both VISA lines (3,5 % and 4 %) open the same two entries.
        for (int i = 0; i < m->rowCount(); ++i) {
            if (i == master)
                continue;
            abreLancamentos(resumo, i, [](TfrmRelLancCartao &t) {
                QCOMPARE(t.DBGrid2->quantidade(), 2);
                // Overdue in red, due today not.
                const QSqlRecord r0 = t.DBGrid2->modelo()->registro(0);
                // The entry two days overdue comes before the one due today.
                QCOMPARE(r0.value(QStringLiteral("dtvencimento")).toDate(), kHoje.addDays(-2));
                QCOMPARE(t.DBGrid2->modelo()->data(t.DBGrid2->modelo()->index(0, 0), Qt::ForegroundRole)
                             .value<QColor>(),
                         QColor(Qt::red));
                // An invalid variant means the model sets no colour and the view keeps its
                // default.
                QVERIFY(!t.DBGrid2->modelo()->data(t.DBGrid2->modelo()->index(1, 0), Qt::ForegroundRole).isValid());
            });
        }
    }

    void periodoVazio()
    {
        TfrmControleCartoes resumo;
        resumo.edtPeriodo2->clear();
        resumo.btnPesquisaClick();
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor, digite um valor válido para as datas"));
        QCOMPARE(dialogs->shown.last().kind, Dialogs::Kind::Error);
        QVERIFY(!resumo.DBGrid1->registroAtual().isEmpty() || resumo.DBGrid1->quantidade() == 0);
        resumo.DBGrid1->limpa();
        // Opening the entries with no line in the summary must end in a message.
        resumo.DBGrid1DblClick();
        QCOMPARE(dialogs->last(), QStringLiteral("Não lançamentos a serem exibidos."));
    }

    void baixa_data()
    {
        QTest::addColumn<int>("moeda");
        QTest::addColumn<int>("banco");
        QTest::addColumn<double>("taxa");
        // The fee is the gross less the truncated net, not the percentage rounded: 10.10 - 9.84 =
        // 0.26, where 2.5 % would round to 0.25.
        QTest::newRow("banco da moeda 0: o dos parametros") << 20 << 3 << 0.26;
        QTest::newRow("banco da moeda 5") << 21 << 5 << 0.41;   // 10,10 - 9,69
    }

    // The title takes the cash kind and the gross as received; the fee is
    // a paid payable of the card company; the entry leaves both screens.
    void baixa()
    {
        QFETCH(int, moeda);
        QFETCH(int, banco);
        QFETCH(double, taxa);
        // The rate follows the card so that the fee matches the data row: 10.10 less 4 % is 9.696,
        // cut to 9.69.
        const qint64 codrec = titulo(moeda, 10.10, moeda == 20 ? 2.5 : 4);
        TfrmControleCartoes resumo;
        QCOMPARE(resumo.DBGrid1->quantidade(), 1);
        abreLancamentos(resumo, 0, [&](TfrmRelLancCartao &t) {
            t.DBGrid2->setCurrentIndex(t.DBGrid2->model()->index(0, 0));
            // Stands in for the date prompt. The blanks around the date must be accepted, and the
            // day differs from the clock's, which shows that the typed date is the one stored.
            t.pedeData = [] { return QStringLiteral(" 09/02/2027 "); };
            dialogs->answers = {true};
            t.QuitarLanamento1->trigger();
            QCOMPARE(dialogs->last(), QStringLiteral("Deseja relamente baixar esse lançamento?"));
            QCOMPARE(t.DBGrid2->quantidade(), 0);
        });
        // The summary is already up to date although the test never searches again.
        QCOMPARE(resumo.DBGrid1->quantidade(), 0);
        const auto r = Db::first(QStringLiteral("SELECT dtquitacao, moeda, vltotal, vlliq, codbanco FROM contasreceber"
                                                " WHERE codrec = ?"),
                                 {codrec});
        QCOMPARE(r->value(0).toDate(), QDate(2027, 2, 9));
        QCOMPARE(r->value(1).toInt(), 1);
        QCOMPARE(r->value(2).toDouble(), 10.10);
        QCOMPARE(r->value(3).toDouble(), 10.10);
        // Bank 3 from the parameters for MASTER, whose own is 0, and bank 5 from the kind itself
        // for VISA.
        QCOMPARE(r->value(4).toInt(), banco);
        // No filter is needed: init emptied the table, so the fee is its only row.
        const auto p = Db::first(QStringLiteral("SELECT valor, vlpago, quitado, historico, codbanco, codfornec, codconta,"
                                                " moeda, dtpagamento, codusur, nomeusur, codusurbaixa FROM contaspagar"));
        QVERIFY(p);
        QCOMPARE(p->value(0).toDouble(), taxa);
        QCOMPARE(p->value(1).toDouble(), taxa);
        QCOMPARE(p->value(2).toString(), QStringLiteral("S"));
        QVERIFY(p->value(3).toString().startsWith(QStringLiteral("LANÇAMENTO REF. TAXA ADMINISTRATIVA DO CARTÃO DE CRÉDITO ")));
        QVERIFY(p->value(3).toString().endsWith(moeda == 20 ? QStringLiteral("MASTER") : QStringLiteral("VISA")));
        QCOMPARE(p->value(4).toInt(), banco);
        QCOMPARE(p->value(5).toInt(), 10);
        QCOMPARE(p->value(6).toInt(), 9);
        QCOMPARE(p->value(7).toString(), QStringLiteral("1"));
        QCOMPARE(p->value(8).toDate(), QDate(2027, 2, 9));
        // The fee counts as paid on the date typed for the settlement, not on the clock's day.
        QCOMPARE(p->value(9).toInt(), 3);
        QCOMPARE(p->value(10).toString(), QStringLiteral("CAIXA1"));
        QCOMPARE(p->value(11).toInt(), 3);
    }

    void recusas_data()
    {
        QTest::addColumn<int>("moeda");
        QTest::addColumn<double>("taxa");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QString>("outra");   // run by another workstation after the list was read
        QTest::addColumn<QString>("mensagem");
        // Day and month need two digits, so a date that could otherwise be read is refused like an
        // empty or impossible one.
        QTest::newRow("dia e mes de um digito") << 20 << 3.0 << "9/2/2027" << true << "" << "Data informada inválida ou nula.";
        QTest::newRow("vazia") << 20 << 3.0 << "" << true << "" << "Data informada inválida ou nula.";
        QTest::newRow("nao e data") << 20 << 3.0 << "31/02/2027" << true << "" << "Data informada inválida ou nula.";
        QTest::newRow("sem fornecedor") << 22 << 3.0 << "09/02/2027" << true << ""
                                        << "Não foi encontrado o fornecedor desta moeda. Por favor, verifique no"
                                           " cadastro desta moeda.";
        // After a No nothing else is shown, so the question itself is the last dialog.
        QTest::newRow("respondeu nao") << 20 << 3.0 << "09/02/2027" << false << ""
                                       << "Deseja relamente baixar esse lançamento?";
        // Shared by the rows where the amount or the rate changes: either one makes the net seen
        // on the screen out of date.
        const QString alterado = QStringLiteral("Este lançamento foi alterado em outra estação depois de lido aqui: o"
                                                " valor ou a taxa mudou. Nada foi gravado: o lançamento continua em"
                                                " aberto. Pesquise de novo e confira antes de baixar.");
        QTest::newRow("valor mudou em outra estação") << 20 << 3.0 << "09/02/2027" << true
                                                      << "UPDATE contasreceber SET vlliq = 20" << alterado;
        QTest::newRow("taxa mudou em outra estação") << 20 << 3.0 << "09/02/2027" << true
                                                     << "UPDATE contasreceber SET txadministrativa = 5" << alterado;
        QTest::newRow("excluído em outra estação")
            << 20 << 3.0 << "09/02/2027" << true << "DELETE FROM contasreceber"
            << "Este lançamento não foi encontrado: foi excluído em outra estação. Nada foi gravado.";
        // A fee stored past 100 % would book a fee above the title.
        QTest::newRow("taxa acima de 100") << 20 << 150.0 << "09/02/2027" << true << ""
                                           << "A taxa administrativa deste lançamento não está entre 0 e 100 %: a baixa"
                                              " não foi feita e nada foi gravado.";
    }

    // Refusals write nothing.
    void recusas()
    {
        QFETCH(int, moeda);
        QFETCH(double, taxa);
        QFETCH(QString, data);
        QFETCH(bool, confirma);
        QFETCH(QString, outra);
        QFETCH(QString, mensagem);
        titulo(moeda, 10.10, taxa);
        // Only the deletion takes the entry off the list; after the other refusals it is still
        // there and open.
        const bool apagado = outra.startsWith(QLatin1String("DELETE"));
        TfrmControleCartoes resumo;
        abreLancamentos(resumo, 0, [&](TfrmRelLancCartao &t) {
            t.DBGrid2->setCurrentIndex(t.DBGrid2->model()->index(0, 0));
            // Has to run after the screen has read its list and before the action. Any earlier,
            // the screen would load the changed values and there would be no conflict to detect.
            if (!outra.isEmpty())
                Db::exec(outra);
            t.pedeData = [data] { return data; };
            dialogs->answers = {confirma};
            t.QuitarLanamento1->trigger();
            QCOMPARE(dialogs->last(), mensagem);
            QCOMPARE(t.DBGrid2->quantidade(), apagado ? 0 : 1);
        });
        // Checked in the database as well as in the grid: the title is still unsettled and no fee
        // was booked.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE dtquitacao IS NULL")), apagado ? 0 : 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 0);
    }

    // Two workstations settling one entry: the second finds it settled and
    // books no second fee.
    void baixaUnica()
    {
        const qint64 codrec = titulo(20, 10.10, 2.5);
        // The gross and net passed are those the operator saw, 10.10 and 9.84. The second call
        // repeats them exactly, so it is the settled state, not a changed value, that stops it.
        QCOMPARE(Cartoes::BaixaLancamento(codrec, kHoje, 10.10, 9.84), Cartoes::Baixa::Feita);
        QCOMPARE(Cartoes::BaixaLancamento(codrec, kHoje, 10.10, 9.84), Cartoes::Baixa::JaBaixado);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 1);
    }

    // "Alterar Vencimento": a double click opens the panel, "Fechar" stores it.
    void vencimento()
    {
        // Due three days ahead, past the default period that ends today, so the summary has to be
        // widened before the entry is listed.
        const qint64 codrec = titulo(20, 10.10, 2.5, 3);
        TfrmControleCartoes resumo;
        alarga(resumo);
        abreLancamentos(resumo, 0, [&](TfrmRelLancCartao &t) {
            t.DBGrid2->setCurrentIndex(t.DBGrid2->model()->index(0, 0));
            t.DBGrid2->escolheAtual();
            // isHidden is asked because the screen itself is never shown: isVisible would be false
            // for the panel even when it is open.
            QVERIFY(!t.Panel3->isHidden());
            QCOMPARE(t.DBEdit1->text(), kHoje.addDays(3).toString(QStringLiteral("dd/MM/yyyy")));
            t.DBEdit1->setText(QStringLiteral("20/03/2027"));
            t.Button1->click();
            QVERIFY(t.Panel3->isHidden());
            // The grid must show the new date without a search, and the query after the screen
            // closes confirms that it was stored.
            QCOMPARE(t.DBGrid2->modelo()->registro(0).value(QStringLiteral("dtvencimento")).toDate(),
                     QDate(2027, 3, 20));
        });
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dtvencimento FROM contasreceber WHERE codrec = ?"), {codrec}).toDate(),
                 QDate(2027, 3, 20));
    }
};

// As the class is declared in a .cpp, its moc output is included after it.
QTEST_MAIN(TstCartoes)
#include "tst_cartoes.moc"
