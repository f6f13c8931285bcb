/*
 * Drives the title maintenance form and the payable edit dialog as a user would, then checks both
 * the message shown and the rows stored. Tests insert receivables or payables first, open the form
 * so that its lists read them, select a title by its key, queue the answer to the confirmation and
 * call the click handler. Several change a title behind the form's back, since deleting, reversing
 * and editing must compare what was read with what is stored now. The clock is fixed, and the
 * title tables are emptied before each test, so dates and counts can be checked exactly.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "till/telascaixa.h"
#include "till/tfrmedicaocontpagar.h"
#include "till/tfrmmanutencaotitulos.h"
#include "tests/common/outraestacao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <memory>

namespace {

// createFresh and ComOutraEstacao must both be given this name, or the second station would look
// for the title in another schema.
const QString kSchema = QStringLiteral("tst_manutencaotitulos");

int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// Inserts a receivable and returns its codrec; a null quitacao makes it an open one. The kind,
// bank, till and user are filled in either way, with moeda 1 differing from moedaorig '4', so that
// the reversal test can tell whether they were kept. The default of 100 is the "100,00" quoted in
// the changed-title message.
qint64 receber(int codcli, const QVariant &quitacao, double valor = 100)
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, acertado, vlliq, dtfaturamento,"
                                   " dtvencimento, dtquitacao, moeda, moedaorig, codbanco, codcaixa, codusurbaixa)"
                                   " VALUES (?, '1', 'S', ?, '2027-01-10', '2027-02-10', ?, 1, '4', 2, 2, 7)"),
                    {codcli, valor, quitacao})
        .lastInsertId()
        .toLongLong();
}

// Inserts a payable for supplier 1 and returns its coddebito. quitado follows pagamento ('N' when
// it is null, otherwise 'S'), while vlpago is 200 in both cases, which is why an open title also
// reads 200 in the expected rows.
qint64 pagar(const QVariant &pagamento)
{
    return Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, dtlancamento, dtvencimento, dtpagamento, valor,"
                                   " vlpago, quitado, historico, codconta) VALUES (1, '2027-01-05', '2027-02-05', ?, 200,"
                                   " 200, ?, 'ALUGUEL', 1)"),
                    {pagamento, pagamento.isNull() ? QStringLiteral("N") : QStringLiteral("S")})
        .lastInsertId()
        .toLongLong();
}

// Makes the title with this key current in the grid, as a click on its row would; the handlers act
// on the current row. It relies on the records and the model's rows being in the same order.
void escolhe(GradeLista *g, const QString &chave, qint64 valor)
{
    const auto &regs = g->modelo()->registros();
    for (int i = 0; i < regs.size(); ++i)
        if (regs.at(i).value(chave).toLongLong() == valor) {
            g->setCurrentIndex(g->model()->index(i, 0));
            return;
        }
    // QFAIL marks the test as failed and returns from this helper only; the caller goes on with
    // the selection it had.
    QFAIL("title not listed");
}

} // namespace

// Holds the recorder that answers the dialogs and keeps their text. init makes a new one and
// cleanup drops it, which happens after the test's local forms are destroyed, so the recorder
// outlives them. Both also run around each row of a data-driven test.
class TstManutencaoTitulos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The reversal's bearer row takes its date, time and text from this moment: 10/02/2027 at
        // 15:30:05.
        Clock::setFixed(QDateTime(QDate(2027, 2, 10), QTime(15, 30, 5)));
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("GERENTE");
        Session::CodFuncionario = QStringLiteral("9");
        // Two names start with A and one with B, which lets the search in listas narrow three
        // titles to two. Code 99 is left unregistered on purpose for the same test.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ANA JOIAS'), (2, 'ALVES'),"
                                " (3, 'BETO OURO')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (1, 'ATACADO'), (2, 'BRASIL MOVEIS')"));
    }

    // Empties the tables that the tests write to, so that counts need no filter; customers and
    // suppliers stay from initTestCase.
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        Db::exec(QStringLiteral("DELETE FROM portador"));
        Db::exec(QStringLiteral("DELETE FROM pagtitulo"));
    }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        // Screens are not registered by being linked in: this call has to run before the registry
        // knows the form by name.
        RegistraTelasCaixa();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmManutencaoTitulos")));
    }

    // Both lists hold settled and open titles; a search narrows by the
    // start of the name; titles without a registered customer are left out.
    void listas()
    {
        receber(1, QDate(2027, 2, 1));
        receber(2, QVariant());
        receber(3, QVariant());
        receber(99, QVariant());
        pagar(QVariant());
        pagar(QDate(2027, 2, 1));
        TfrmManutencaoTitulos f;
        UiTest::show(&f);
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        // Four receivables were inserted, but the one of customer 99 has no registered customer
        // and is not listed.
        QCOMPARE(f.DBGrid1->quantidade(), 3);
        QCOMPARE(f.DBGrid2->quantidade(), 2);
        // A lower-case "a" finds ANA JOIAS and ALVES, so the search ignores case, and the list
        // follows the typing without a button.
        QTest::keyClicks(f.Edit1, QStringLiteral("a"));
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        QTest::keyClicks(f.Edit2, QStringLiteral("b"));
        // Both payables belong to ATACADO, so "b" leaves none even though BRASIL MOVEIS is
        // registered.
        QCOMPARE(f.DBGrid2->quantidade(), 0);
    }

    // Reversing a settled receivable opens it again, keeps its kind and
    // accounts, and writes its bearer row; a title that is not settled
    // changes nothing.
    void estornoReceberComPortador()
    {
        const qint64 quitado = receber(1, QDate(2027, 2, 1));
        const qint64 aberto = receber(1, QVariant());
        TfrmManutencaoTitulos f;
        UiTest::show(&f);
        escolhe(f.DBGrid1, QStringLiteral("codrec"), quitado);
        // Answering no must leave the title settled: the one row without dtquitacao counted below
        // is the title that was open from the start.
        dialogs->answers = {false};
        f.EstornarReceber1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja estornar a baixa desse título?"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE dtquitacao IS NULL")), 1);
        dialogs->answers = {true};
        f.EstornarReceber1Click();
        // The list still has the reversed title selected, so the person stays on the row just
        // worked on.
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("codrec")).toLongLong(), quitado);
        const auto r = Db::first(QStringLiteral("SELECT dtquitacao, moeda, codbanco, codcaixa, codusurbaixa FROM contasreceber"
                                                " WHERE codrec = ?"),
                                 {quitado});
        QVERIFY(r->value(0).isNull());
        // moeda stays 1 and does not go back to the 4 in moedaorig.
        QCOMPARE(r->value(1).toInt(), 1);
        QCOMPARE(r->value(2).toInt(), 2);
        QCOMPARE(r->value(3).toInt(), 2);
        QCOMPARE(r->value(4).toInt(), 7);
        // No WHERE is needed: init emptied portador, and the refused first attempt wrote nothing.
        const auto p = Db::first(QStringLiteral("SELECT CodRec, DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario"
                                                " FROM portador"));
        QVERIFY(p);
        QCOMPARE(p->value(0).toLongLong(), quitado);
        QCOMPARE(p->value(1).toDate(), QDate(2027, 2, 10));
        QCOMPARE(p->value(2).toTime(), QTime(15, 30, 5));
        QCOMPARE(p->value(3).toInt(), 9);
        QCOMPARE(p->value(4).toString(), QStringLiteral("Estorno da baixa em 10/02/2027 às 15:30:05 por GERENTE"));
        QCOMPARE(p->value(5).toInt(), 3);
        QCOMPARE(p->value(6).toString(), QStringLiteral("GERENTE"));

        // Not settled (the one just reversed, and an open one): nothing written.
        QCOMPARE(EstornaBaixaReceber(quitado, *Db::first(QStringLiteral("SELECT * FROM contasreceber WHERE codrec = ?"),
                                                         {quitado})),
                 ResultadoTitulo::NaoBaixado);
        escolhe(f.DBGrid1, QStringLiteral("codrec"), aberto);
        dialogs->answers = {true};
        f.EstornarReceber1Click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador")), 1);
    }

    // Deleting: an open receivable goes with its supplier-payment rows; a
    // settled one (also when settled after the list was read) is refused.
    void exclusaoReceber()
    {
        const qint64 aberto = receber(1, QVariant());
        const qint64 outro = receber(1, QVariant());
        const qint64 quitado = receber(1, QDate(2027, 2, 1));
        // One payment row for each of the two open titles, so that deleting the first can be seen
        // to leave the other's row alone.
        Db::exec(QStringLiteral("INSERT INTO pagtitulo (coddebito, codrec, valor) VALUES (5, ?, 100), (6, ?, 50)"),
                 {aberto, outro});
        TfrmManutencaoTitulos f;
        UiTest::show(&f);
        escolhe(f.DBGrid1, QStringLiteral("codrec"), aberto);
        dialogs->answers = {true};
        f.ExcluirReceber1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja excluir este lançamento?"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {aberto}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo")), 1);
        QCOMPARE(f.DBGrid1->quantidade(), 2);

        escolhe(f.DBGrid1, QStringLiteral("codrec"), quitado);
        dialogs->answers = {true};
        f.ExcluirReceber1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Este título já está baixado."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {quitado}), 1);

        escolhe(f.DBGrid1, QStringLiteral("codrec"), outro);
        // The list still shows this title as open. The deletion has to look at the stored row, and
        // being settled gives the "já está baixado" message, not the one about a changed title.
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = '2027-02-10' WHERE codrec = ?"), {outro});
        dialogs->answers = {true};
        f.ExcluirReceber1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Este título já está baixado."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo")), 1);

        // Raised at another workstation after the list read it: only the
        // title the person saw is deleted, so this one stays, named.
        const qint64 mudou = receber(1, QVariant());
        // Reads the list again so that it holds the new title at 100,00. The change to 500 must
        // come after this; made earlier, it would simply be the value the person saw.
        f.pesquisaReceber();
        escolhe(f.DBGrid1, QStringLiteral("codrec"), mudou);
        Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = 500 WHERE codrec = ?"), {mudou});
        dialogs->answers = {true};
        f.ExcluirReceber1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: o valor"
                                                 " passou de 100,00 para 500,00. Nada foi gravado: o título continua em"
                                                 " aberto.")
                                      .arg(mudou));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codrec = ?"), {mudou}), 1);
    }

    // Payables: a paid one is not deleted; its reversal leaves quitado 'N',
    // no payment date and vlpago as it was; an open one is deleted.
    void titulosPagar()
    {
        const qint64 pago = ::pagar(QDate(2027, 2, 1));
        const qint64 aberto = ::pagar(QVariant());
        TfrmManutencaoTitulos f;
        UiTest::show(&f);
        // Payables are on the second tab, and the form opens on the first.
        f.PageControl1->setCurrentIndex(1);
        escolhe(f.DBGrid2, QStringLiteral("coddebito"), pago);
        dialogs->answers = {true};
        f.ExcluirPagar1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Este título já está baixado."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 2);
        escolhe(f.DBGrid2, QStringLiteral("coddebito"), pago);
        dialogs->answers = {true};
        f.EstornarPagar1Click();
        const auto r = Db::first(QStringLiteral("SELECT dtpagamento, quitado, vlpago FROM contaspagar WHERE coddebito = ?"),
                                 {pago});
        QVERIFY(r->value(0).isNull());
        QCOMPARE(r->value(1).toString(), QStringLiteral("N"));
        // The reversal clears the date and sets quitado to 'N' but leaves the 200 paid on record.
        QCOMPARE(r->value(2).toDouble(), 200.0);
        QCOMPARE(f.DBGrid2->registroAtual().value(QStringLiteral("coddebito")).toLongLong(), pago);
        escolhe(f.DBGrid2, QStringLiteral("coddebito"), aberto);
        dialogs->answers = {true};
        f.ExcluirPagar1Click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ?"), {aberto}), 0);
    }

    // The payable dialog saves on "Sair"; a field that cannot be stored is
    // refused with a message and nothing changes.
    void edicaoPagar_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("gravou");
        QTest::addColumn<QString>("mensagem");   // part of the refusal
        // A negative amount is accepted, and the comma is the decimal sign: "-150,50" is stored as
        // -150.5.
        QTest::newRow("ok") << "edtVlPago" << "-150,50" << true << "";
        QTest::newRow("data impossível") << "edtDtVencimento" << "31/02/2027" << false << "Dt. Vencimento";
        // The dot does not stand where a thousands separator belongs, so the text is refused
        // rather than read as some other number.
        QTest::newRow("valor ilegível") << "edtValor" << "1.23,4" << false
                                        << "O valor digitado em \"Valor\" não é válido";
        QTest::newRow("fornecedor inexistente") << "edtCodFornec" << "77" << false << "fornecedor cadastrado";
    }
    void edicaoPagar()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(bool, gravou);
        QFETCH(QString, mensagem);
        const qint64 cod = ::pagar(QDate(2027, 2, 1));
        TfrmEdicaoContPagar d(cod);
        UiTest::show(&d);
        QCOMPARE(d.edtHistorico->text(), QStringLiteral("ALUGUEL"));
        QCOMPARE(d.edtDtVencimento->text(), QStringLiteral("05/02/2027"));
        // A valid change made in every row: when another field is refused, supplier 1 must still
        // be stored, which shows that saving is all or nothing. In the unknown-supplier row the 77
        // then overwrites this 2.
        d.edtCodFornec->setText(QStringLiteral("2"));
        UiTest::child<QLineEdit>(&d, campo)->setText(texto);
        // The click returns whether the title was saved.
        QCOMPARE(d.btnSairClick(), gravou);
        const auto r = Db::first(QStringLiteral("SELECT codfornec, vlpago FROM contaspagar WHERE coddebito = ?"), {cod});
        if (gravou) {
            QCOMPARE(r->value(0).toInt(), 2);
            QCOMPARE(r->value(1).toDouble(), -150.5);
        } else {
            QVERIFY2(dialogs->last().contains(mensagem), qPrintable(dialogs->last()));
            QCOMPARE(r->value(0).toInt(), 1);
            QCOMPARE(r->value(1).toDouble(), 200.0);
        }
    }

    // Another workstation changed the title after this one read it: the
    // payable's "Sair" and either reversal wait for its lock, read the title
    // again and refuse naming it and what changed; nothing is written and
    // the dialog keeps what was typed.
    void mudouEmOutraEstacao_data()
    {
        QTest::addColumn<QString>("acao");      // edição, estorno a receber, estorno a pagar
        QTest::addColumn<QString>("outra");     // what the other workstation runs on the title
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("depois");    // the title with the other's change only
        QTest::newRow("edição, quitado na outra")
            << "edição"
            << "UPDATE contaspagar SET dtpagamento = '2027-02-09', quitado = 'S' WHERE coddebito = ?"
            << "O título %1 foi alterado em outra estação depois de lido aqui: \"Dt. Pagamento\" passou de vazio para"
               " 09/02/2027. Nada foi gravado. O que foi digitado continua na tela."
            << "2027-02-09|S|200|ALUGUEL";
        QTest::newRow("estorno a receber, quitado de novo")
            << "estorno a receber" << "UPDATE contasreceber SET dtquitacao = '2027-02-09' WHERE codrec = ?"
            << "O título %1 foi alterado em outra estação depois de lido aqui: \"Quitação\" passou de 01/02/2027 para"
               " 09/02/2027. Nada foi gravado."
            << "100|2027-02-09";
        QTest::newRow("estorno a pagar, valor pago corrigido")
            << "estorno a pagar" << "UPDATE contaspagar SET vlpago = 150 WHERE coddebito = ?"
            << "O título %1 foi alterado em outra estação depois de lido aqui: \"Vl. Pago\" passou de 200,00 para"
               " 150,00. Nada foi gravado."
            << "2027-02-01|S|150|ALUGUEL";
    }
    void mudouEmOutraEstacao()
    {
        QFETCH(QString, acao);
        QFETCH(QString, outra);
        QFETCH(QString, mensagem);
        QFETCH(QString, depois);
        const bool aReceber = acao == QStringLiteral("estorno a receber");
        // The edit starts from an open payable, because there the other station's change is the
        // payment itself; both reversals need a settled title to act on.
        const qint64 cod = acao == QStringLiteral("edição") ? ::pagar(QVariant())
                           : aReceber                       ? receber(1, QDate(2027, 2, 1))
                                                            : ::pagar(QDate(2027, 2, 1));
        TfrmManutencaoTitulos f;
        UiTest::show(&f);
        std::unique_ptr<TfrmEdicaoContPagar> d;
        if (acao == QStringLiteral("edição")) {
            // The dialog must be open before the other station writes, since it compares the
            // stored title with the values it read when opened.
            d = std::make_unique<TfrmEdicaoContPagar>(cod);
            UiTest::show(d.get());
            d->edtHistorico->setText(QStringLiteral("ALTERADO AQUI"));
        } else {
            f.PageControl1->setCurrentIndex(aReceber ? 0 : 1);
            escolhe(aReceber ? f.DBGrid1 : f.DBGrid2, aReceber ? QStringLiteral("codrec") : QStringLiteral("coddebito"),
                    cod);
        }
        // Only the edit sets this. The reversals are judged by the message, the stored row and the
        // empty portador.
        bool gravou = false;
        // The other station's statement runs on this title while the click happens in the lambda.
        // The returned text is empty when that interplay went as planned, so it is checked before
        // the results.
        const QString problema = TestDb::ComOutraEstacao(kSchema, outra, {cod}, [&] {
            dialogs->answers = {true};
            if (d)
                gravou = d->btnSairClick();
            else if (aReceber)
                f.EstornarReceber1Click();
            else
                f.EstornarPagar1Click();
        });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QVERIFY(!gravou);
        QCOMPARE(dialogs->last(), mensagem.arg(cod));
        // CONCAT_WS skips nulls, so a reversal that went through would show: the receivable would
        // read "100" instead of "100|2027-02-09", and the payable would lose its date and read
        // "N|150|ALUGUEL".
        const QString agora =
            aReceber ? Db::scalar(QStringLiteral("SELECT CONCAT_WS('|', vlliq, dtquitacao) FROM contasreceber"
                                                 " WHERE codrec = ?"),
                                  {cod})
                           .toString()
                     : Db::scalar(QStringLiteral("SELECT CONCAT_WS('|', dtpagamento, quitado, vlpago, historico)"
                                                 " FROM contaspagar WHERE coddebito = ?"),
                                  {cod})
                           .toString();
        QCOMPARE(agora, depois);
        // A reversal of a receivable writes a bearer row when it succeeds, so none may exist after
        // a refusal.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador")), 0);
        if (d)
            QCOMPARE(d->edtHistorico->text(), QStringLiteral("ALTERADO AQUI"));
    }
};

// Needs the full application object, as these tests create widgets and type into them.
QTEST_MAIN(TstManutencaoTitulos)
#include "tst_manutencaotitulos.moc"
