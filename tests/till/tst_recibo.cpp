/*
 * Follows receipts from typing to saving, settling, cancelling and printing, through the receipt
 * screen and its finder. The Recibo functions are also called directly, either to act as another
 * workstation or to prove that a rule holds below the screen. "Novo" stores a row at once, so a
 * test takes its number from recibo() and uses it to find its own data, and several tests cancel
 * the draft when they end. Tables are not emptied between tests: those that count or read a whole
 * table either clear it first or depend on running before others that fill it. One printer
 * callback, installed for the whole run, gathers the pages.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "till/pickers_recebiveis.h"
#include "till/recibo.h"
#include "till/telascaixa.h"
#include "till/tfrmprocrecibo.h"
#include "till/tfrmrecibo.h"
#include "platform/leituranumeros.h"
#include "till/planocaixa.h"
#include "tests/common/expectedtext.h"
#include "tests/common/outraestacao.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QScopeGuard>
#include <QTest>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_recibo");

QString caso(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/till/cases/recibo/") + nome
           + QStringLiteral("/expected.txt");
}

// Settles a receipt as a screen that read it just now would.
Recibo::Resultado quitaComoLido(int codrecibo)
{
    // The record and the total are read immediately before settling, so the comparison with what
    // was read finds no difference. A refusal then comes from the receipt's own state. When the
    // receipt does not exist an empty record is passed on instead of reading through an empty
    // optional.
    const auto d = Recibo::Le(codrecibo);
    return Recibo::Quita(codrecibo, d ? d->registro : QSqlRecord(), Centavos(Recibo::Total(codrecibo)));
}

// Positional values fill the placeholders in order. A null or non-numeric result becomes 0, which
// does no harm here because the queries count rows.
int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// Types into a field and leaves it, as a person does with Tab.
void digitaESai(QLineEdit *e, const QString &texto)
{
    UiTest::type(e, texto);
    // Tab moves the focus away, so the checks that follow see a field that has been left. Tests
    // that must avoid this use setText instead.
    QTest::keyClick(e, Qt::Key_Tab);
}

void insereLinha(TfrmRecibo &f, const QString &descricao, const QString &qt, const QString &preco)
{
    UiTest::type(f.edtServico, descricao);
    digitaESai(f.EdtQuantidade, qt);
    digitaESai(f.EdtPreco, preco);
    // A failed QVERIFY returns from this helper only. The calling test goes on, though it is
    // already marked as failed, so later failures in it may be consequences of this one.
    QVERIFY(f.btnInserir->isEnabled());
    f.btnInserir->click();
}

} // namespace

class TstRecibo : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Filled by the callback for each printed page text and cleared by init, so its size counts
    // the prints of the current test.
    QStringList impressos;
    // Holds the output that was in place before this class took over, so that it can be put back
    // at the end.
    TextPrinter::Output saidaAnterior;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2027, 2, 10), QTime(15, 30)));
        // Setting the session once is enough because no test here changes it. The name ADMIN
        // returns in the history of the booked line and in UsurCanc of a cancelled receipt.
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        // Only the second customer matches the letters MAR, which lets the picker test expect
        // exactly one row. Both codes are used when a test needs to see whether a changed customer
        // was stored.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, fantasia, cidade, uf, cnpj) VALUES"
                                " (1, 'JOSÉ DA SILVA', 'ZE', 'FORTALEZA', 'CE', '12.345.678/0001-90'),"
                                " (2, 'MARIA SOUZA', 'MARIA', 'SOBRAL', 'CE', '')"));
        Db::exec(QStringLiteral("UPDATE cadempresa SET fantasia = 'OFICINA BOA', razaosocial = 'OFICINA BOA LTDA',"
                                " mensagem = 'CONSERTOS EM GERAL', cnpj = '11.222.333/0001-44', ie = '06.123456-7',"
                                " cidade = 'FORTALEZA', uf = 'CE'"));
        // setOutput returns the previous callback, which is kept for restoring. The lambda
        // captures this object, so cleanupTestCase has to remove it while the object still exists.
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) { impressos << p.plainText(); });
    }
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }

    void init()
    {
        // Only the recorder and the gathered pages are new for each test; receipts and booked
        // lines from earlier tests stay in the database.
        dialogs = std::make_unique<RecordingDialogs>();
        impressos.clear();
    }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        RegistraTelasCaixa();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmRecibo")));
    }

    // Two lines of 2 x 50,00 and 1 x 30,00 with a discount of 10,00: the
    // screen shows 120,00; settling books gross 130, discount 10, net 120 on
    // a paid line outside the till; the page carries 130,00 in figures and
    // words and 120,00 as the total; a second settlement is refused.
    void reciboQuitadoEImpresso()
    {
        TfrmRecibo f;
        UiTest::show(&f);
        f.btnNovo->click();
        // The number exists before anything is typed, because the row is inserted when "Novo" is
        // clicked. Lines need it, as they are stored under the receipt's number.
        const int n = f.recibo();
        QVERIFY(n > 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM recibo WHERE codrecibo = ?"), {n}), 1);
        QVERIFY(!f.btnNovo->isEnabled());
        QVERIFY(f.btnSalvar->isEnabled());
        digitaESai(f.EdtCodCli, QStringLiteral("1"));
        QCOMPARE(f.lblCliente->text(), QStringLiteral("JOSÉ DA SILVA"));
        digitaESai(f.EdtNfServico, QStringLiteral("77"));
        insereLinha(f, QStringLiteral("TROCA DE TELA"), QStringLiteral("2"), QStringLiteral("50,00"));
        insereLinha(f, QStringLiteral("MAO DE OBRA"), QStringLiteral("1"), QStringLiteral("30"));
        // After a line goes in, the button closes again until the next line is typed, so a second
        // click cannot repeat the same one.
        QVERIFY(!f.btnInserir->isEnabled());
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        digitaESai(f.EdtNfAdicional, QStringLiteral("10,00"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("120,00"));
        dialogs->answers = {true};
        f.btnSalvar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja salvar este recibo?"));
        QVERIFY(f.btnNovo->isEnabled());
        const auto r = Recibo::Le(n);
        QCOMPARE(r->codcliente, 1);
        QCOMPARE(r->nfservico, 77);
        QCOMPARE(r->desconto, 10.0);
        QCOMPARE(r->dtrecibo, QDate(2027, 2, 10));

        // Opened for settlement, as the finder's "Quitar Recibo" does.
        f.AbreRecibo(n, TfrmRecibo::Abertura::Quitacao);
        // Opening for settlement allows settling but keeps the customer closed, unlike opening for
        // editing, where the header can still be typed.
        QVERIFY(f.btnQuitar->isEnabled());
        QVERIFY(!f.EdtCodCli->isEnabled());
        dialogs->answers = {true};
        f.btnQuitar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Recibo Quitado com sucesso!!!"));
        QVERIFY(!f.btnQuitar->isEnabled());
        // Reads the table without a filter, so it needs no booked line from another test. It holds
        // because the tests that settle receipts come later in the class.
        const auto cr = Db::first(QStringLiteral("SELECT codcli, vlliq, vltotal, vldesc, dtquitacao, moeda, codconta,"
                                                 " historico, dtfaturamento, parcela, acertado, codcaixa, numped"
                                                 " FROM contasreceber"));
        QVERIFY(cr);
        QCOMPARE(cr->value(0).toInt(), 1);
        QCOMPARE(cr->value(1).toDouble(), 120.0);
        QCOMPARE(cr->value(2).toDouble(), 130.0);
        QCOMPARE(cr->value(3).toDouble(), 10.0);
        QCOMPARE(cr->value(4).toDate(), QDate(2027, 2, 10));
        QCOMPARE(cr->value(5).toInt(), 1);
        QCOMPARE(cr->value(6).toInt(), 1);
        QCOMPARE(cr->value(7).toString(), QStringLiteral("Lancamento Ref. a Recibo %1 feito por ADMIN").arg(n));
        QCOMPARE(cr->value(8).toDate(), QDate(2027, 2, 10));
        // Instalment, settled mark, till and order number all stay NULL. The session has till 1
        // open, so a NULL codcaixa shows that the line is deliberately kept apart from it.
        for (int i : {9, 10, 11, 12})
            QVERIFY(cr->value(i).isNull());
        QCOMPARE(Recibo::Le(n)->dtquitacao, QDate(2027, 2, 10));

        // Paid elsewhere meanwhile: the second settlement writes nothing.
        QCOMPARE(quitaComoLido(n), Recibo::Resultado::JaQuitadoOuCancelado);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), 1);
        // Nor does a line reach it after its settlement.
        const int linhas = conta(QStringLiteral("SELECT COUNT(*) FROM reciboitens WHERE codrecibo = ?"), {n});
        // The rule is tested below the screen: the function refuses by throwing RecusaCaixa, so a
        // form that still believes the receipt is open cannot add to it.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, Recibo::InsereItem(n, QStringLiteral("TARDE"), QStringLiteral("UN"), 1, 5));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM reciboitens WHERE codrecibo = ?"), {n}), linhas);
        // Nor does a line leave it, nor is it discarded as a draft (a screen
        // that still held it as new, settled at another workstation): its
        // lines are what was booked.
        const qint64 linha =
            Db::scalar(QStringLiteral("SELECT MIN(coditem) FROM reciboitens WHERE codrecibo = ?"), {n}).toLongLong();
        // The line is addressed by its own key and no receipt number is passed, so ExcluiItem has
        // to find the receipt's state from the line itself.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, Recibo::ExcluiItem(linha));
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, Recibo::Descarta(n));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM reciboitens WHERE codrecibo = ?"), {n}), linhas);
        QVERIFY(Recibo::Le(n).has_value());

        f.btnImprimir->click();
        QCOMPARE(impressos.size(), 1);
        ExpectedText::compare(impressos.first(), caso(QStringLiteral("quitado")));
    }

    // Bad input is refused with a message and stores nothing.
    void cabecalhoInvalido_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("mensagem");
        // Each row has one invalid field and two valid ones, so the message shows which check
        // stopped the save.
        QTest::newRow("cliente inexistente") << "99" << "10/02/2027" << "0" << "Por favor, informe um cliente para este recibo.";
        QTest::newRow("data inválida") << "1" << "31/02/2027" << "0" << "A data digitada em \"Data\" não é válida.";
        QTest::newRow("desconto negativo") << "1" << "10/02/2027" << "-5" << "O valor digitado em \"Desconto Global\" não é válido: informe um valor de 0,00 a 9.999.999.999.999,99, com até 2 casas decimais (ex.: 1.234,56).";
        // 12,345 has three decimals. It is refused instead of being rounded or read as another
        // amount.
        QTest::newRow("desconto ilegível") << "1" << "10/02/2027" << "12,345" << "O valor digitado em \"Desconto Global\" não é válido: informe um valor de 0,00 a 9.999.999.999.999,99, com até 2 casas decimais (ex.: 1.234,56).";
    }
    void cabecalhoInvalido()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, data);
        QFETCH(QString, desconto);
        QFETCH(QString, mensagem);
        TfrmRecibo f;
        UiTest::show(&f);
        f.btnNovo->click();
        const int n = f.recibo();
        // setText fills the field without typing and leaving it. An unknown code entered with Tab
        // would open the customer picker, a modal window that would hold up the test.
        f.EdtCodCli->setText(cliente);
        f.EdtData->setText(data);
        f.EdtNfAdicional->setText(desconto);
        dialogs->answers = {true};
        f.btnSalvar->click();
        QCOMPARE(dialogs->last(), mensagem);
        QVERIFY(f.btnSalvar->isEnabled());
        const auto r = Recibo::Le(n);
        // Customer 0 and discount 0 are what the new row had before the save, so neither the bad
        // field nor the valid ones beside it were stored.
        QCOMPARE(r->codcliente, 0);
        QCOMPARE(r->desconto, 0.0);
        // Removes the draft, which would otherwise stay in the table for the tests that follow.
        dialogs->answers = {true};
        f.btnCancelar->click();
    }

    // The global discount comes off the lines' total (875,00): up to it the
    // receipt is saved and settled as typed (net 0,00 at most), and a line
    // whose removal would leave less than the saved discount stays, the
    // refusal saying it is the saved discount that counts (also when the
    // box shows another one, typed and not saved); past it "Salvar" and
    // "Quitar" are refused naming the box, with nothing written.
    void descontoAteOTotal_data()
    {
        const QString recusa =
            QStringLiteral("O campo \"Desconto Global\" não pode ser maior que o total dos itens (875,00).");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("recusa");
        QTest::addColumn<QString>("aoExcluir");   // typed in the box before "Excluir Item" (empty: as saved)
        QTest::newRow("o total") << "875,00" << QString() << QString();
        QTest::newRow("o total, a caixa zerada ao excluir") << "875,00" << QString() << "0";
        QTest::newRow("um centavo acima") << "875,01" << recusa << QString();
        QTest::newRow("acima") << "1.000,00" << recusa << QString();
    }
    void descontoAteOTotal()
    {
        QFETCH(QString, desconto);
        QFETCH(QString, recusa);
        QFETCH(QString, aoExcluir);
        // Cleared because the checks below read the first booked line and count the whole table
        // without a filter.
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
        TfrmRecibo f;
        UiTest::show(&f);
        f.btnNovo->click();
        const int n = f.recibo();
        digitaESai(f.EdtCodCli, QStringLiteral("1"));
        insereLinha(f, QStringLiteral("REFORMA"), QStringLiteral("1"), QStringLiteral("875,00"));
        digitaESai(f.EdtNfAdicional, desconto);
        dialogs->answers = {true};
        f.btnSalvar->click();
        // The accepted rows finish inside this block and return; what comes after it is for the
        // refused ones alone.
        if (recusa.isEmpty()) {
            QCOMPARE(Recibo::Le(n)->desconto, 875.0);
            f.AbreRecibo(n, TfrmRecibo::Abertura::Edicao);
            f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
            // Typed but not saved. The discount in the box is then 0 while the stored one is still
            // 875,00, and the removal must be judged by the stored one: with the only line gone
            // the total would be 0,00, less than 875,00.
            if (!aoExcluir.isEmpty())
                digitaESai(f.EdtNfAdicional, aoExcluir);
            dialogs->answers = {true};
            f.ExcluirItem1Click();
            QCOMPARE(dialogs->last(),
                     QStringLiteral("O item não foi excluído: o desconto salvo com este recibo (875,00) passaria do"
                                    " total dos itens que ficam (0,00). O valor de \"Desconto Global\" só vale depois"
                                    " que o recibo é salvo: salve-o com o desconto que deve ficar e exclua o item em"
                                    " seguida."));
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM reciboitens WHERE codrecibo = ?"), {n}), 1);
            QCOMPARE(Recibo::Le(n)->desconto, 875.0);
            // A discount equal to the total is still settled: 875,00 gross less 875,00 gives a net
            // of 0,00, and a line is booked even so.
            f.AbreRecibo(n, TfrmRecibo::Abertura::Quitacao);
            dialogs->answers = {true};
            f.btnQuitar->click();
            QCOMPARE(dialogs->last(), QStringLiteral("Recibo Quitado com sucesso!!!"));
            const auto cr = Db::first(QStringLiteral("SELECT vlliq, vltotal, vldesc FROM contasreceber"));
            QVERIFY(cr);
            QCOMPARE(cr->value(0).toDouble(), 0.0);
            QCOMPARE(cr->value(1).toDouble(), 875.0);
            QCOMPARE(cr->value(2).toDouble(), 875.0);
            return;
        }
        QCOMPARE(dialogs->last(), recusa);
        QVERIFY(f.btnSalvar->isEnabled());
        QCOMPARE(Recibo::Le(n)->desconto, 0.0);
        // Typed again on the stored receipt and settled from the edit state.
        digitaESai(f.EdtNfAdicional, QStringLiteral("0"));
        dialogs->answers = {true};
        f.btnSalvar->click();
        f.AbreRecibo(n, TfrmRecibo::Abertura::Edicao);
        // Placed without leaving the field, so the refusal has to come from "Quitar" itself and
        // not from a check made on the way out of the box.
        f.EdtNfAdicional->setText(desconto);
        dialogs->answers = {true};
        f.btnQuitar->click();
        QCOMPARE(dialogs->last(), recusa);
        // The refusal must come before any write: no booked line, no settlement date and the
        // stored discount still at 0.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), 0);
        QVERIFY(!Recibo::Le(n)->dtquitacao.isValid());
        QCOMPARE(Recibo::Le(n)->desconto, 0.0);
    }

    // Settled from the edit state after another workstation settled,
    // discarded or changed the receipt (a line added, the discount changed,
    // met under its lock): refused with the message, and the header typed on
    // screen is not stored either.
    void quitarAposOutraEstacao_data()
    {
        // A value with a space in it is taken as SQL to run at the other station; the two single
        // words choose direct calls instead.
        QTest::addColumn<QString>("outra");      // "quita", "descarta", or what the other runs under lock
        QTest::addColumn<QString>("mensagem");   // %1: the receipt, when another station's change refuses it
        QTest::addColumn<double>("desconto");    // stored after
        const QString jaQuitado = QStringLiteral("Este recibo já está quitado ou cancelado.");
        QTest::newRow("quitado na outra") << "quita" << jaQuitado << 0.0;
        QTest::newRow("descartado na outra") << "descarta" << jaQuitado << 0.0;
        // FOR UPDATE locks the receipt's row while the line is added, so the settlement here meets
        // that lock. The line of 7 takes the total from 40,00 to 47,00, the two figures in the
        // message.
        QTest::newRow("linha incluída na outra")
            << "INSERT INTO reciboitens (codrecibo, descricao, und, qt, punit, total) SELECT codrecibo, 'OUTRA', 'UN', 1,"
               " 7, 7 FROM recibo WHERE codrecibo = ? FOR UPDATE"
            << "O recibo %1 foi alterado em outra estação depois de lido aqui: o valor passou de 40,00 para 47,00. Nada"
               " foi gravado: o recibo continua em aberto."
            << 0.0;
        // The discount expected afterwards is 2, the other station's, and not the 5,00 typed on
        // this screen.
        QTest::newRow("desconto mudado na outra")
            << "UPDATE recibo SET desconto = 2 WHERE codrecibo = ?"
            << "O recibo %1 foi alterado em outra estação depois de lido aqui: \"Desconto Global\" passou de 0,00 para"
               " 2,00. Nada foi gravado."
            << 2.0;
    }
    void quitarAposOutraEstacao()
    {
        QFETCH(QString, outra);
        QFETCH(QString, mensagem);
        QFETCH(double, desconto);
        TfrmRecibo f;
        UiTest::show(&f);
        f.btnNovo->click();
        const int n = f.recibo();
        digitaESai(f.EdtCodCli, QStringLiteral("1"));
        insereLinha(f, QStringLiteral("REVISAO"), QStringLiteral("1"), QStringLiteral("40"));
        dialogs->answers = {true};
        f.btnSalvar->click();
        QCOMPARE(Recibo::Le(n)->codcliente, 1);

        f.AbreRecibo(n, TfrmRecibo::Abertura::Edicao);
        QVERIFY(f.btnQuitar->isEnabled());
        // Customer and discount are both changed on screen without saving. If "Quitar" stored the
        // header before finding the conflict, customer 2 or discount 5 would show up in the checks
        // at the end.
        f.EdtCodCli->setText(QStringLiteral("2"));
        f.EdtNfAdicional->setText(QStringLiteral("5,00"));
        const bool descartado = outra == QLatin1String("descarta");
        if (descartado)
            Recibo::Descarta(n);
        else if (outra == QLatin1String("quita"))
            QCOMPARE(quitaComoLido(n), Recibo::Resultado::Feito);
        dialogs->answers = {true};
        // Any SQL statement has a space in it and neither "quita" nor "descarta" does, which is
        // enough to tell them apart.
        const bool naOutra = outra.contains(QLatin1Char(' '));
        if (naOutra) {
            // The click runs inside the helper while the other station's statement is under way. A
            // text in return reports trouble with that set-up, and is checked first so that it is
            // not mistaken for a fault of the screen.
            const QString problema = TestDb::ComOutraEstacao(kSchema, outra, {n}, [&] { f.btnQuitar->click(); });
            QVERIFY2(problema.isEmpty(), qPrintable(problema));
        } else {
            f.btnQuitar->click();
            // Checked only where the receipt was settled or discarded, since there is nothing left
            // to settle. After a mere change the message says that the receipt is still open.
            QVERIFY(!f.btnQuitar->isEnabled());
        }
        QCOMPARE(dialogs->last(), mensagem.contains(QLatin1String("%1")) ? mensagem.arg(n) : mensagem);
        // Booked lines of other tests remain in the table, so this text, which carries the receipt
        // number, picks out the line of this receipt.
        const QString historico = QStringLiteral("Lancamento Ref. a Recibo %1 feito por ADMIN").arg(n);
        // The one line in the "quita" case was booked by the direct call above. A count of 2 would
        // mean that the screen had settled the receipt again.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE historico = ?"), {historico}),
                 outra == QLatin1String("quita") ? 1 : 0);
        const auto r = Recibo::Le(n);
        // A discarded receipt is gone from the table, so Le returns an empty optional and the
        // header checks below are skipped.
        QCOMPARE(r.has_value(), !descartado);
        if (r) {
            QCOMPARE(r->codcliente, 1);
            QCOMPARE(r->desconto, desconto);
            QCOMPARE(r->dtquitacao.isValid(), outra == QLatin1String("quita"));
        }
    }

    // "Cancelar" of a new receipt deletes it and its lines; its number is spent.
    void cancelarNovoConsomeNumero()
    {
        TfrmRecibo f;
        UiTest::show(&f);
        f.btnNovo->click();
        const int n = f.recibo();
        // Stored directly, without the screen, so that cancelling has a line to delete from the
        // database.
        Recibo::InsereItem(n, QStringLiteral("X"), QStringLiteral("UN"), 1, 5);
        // Answering no must leave the receipt as it is; the same click is then repeated with yes.
        dialogs->answers = {false};
        f.btnCancelar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM recibo WHERE codrecibo = ?"), {n}), 1);
        dialogs->answers = {true};
        f.btnCancelar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM recibo WHERE codrecibo = ?"), {n}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM reciboitens WHERE codrecibo = ?"), {n}), 0);
        f.btnNovo->click();
        // The counter does not go back when the row is deleted, so the next receipt gets n + 1 and
        // the number n leaves a gap.
        QCOMPARE(f.recibo(), n + 1);
        dialogs->answers = {true};
        f.btnCancelar->click();
    }

    // A line at the most the printed receipt holds prints whole, each figure
    // clear of the next (a unit of 10 characters before them); a line past
    // it is refused naming what is too large, and nothing is stored.
    void linhasLargas_data()
    {
        // An empty list of printed figures goes together with a refusal text, and the test chooses
        // its path by that text.
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QStringList>("impressos");   // quantity, price and total as printed; empty: refused
        QTest::addColumn<QString>("recusa");
        // Right-aligned in their masks the price and the total ran together
        // ("999.999,99999.999.990,00").
        QTest::newRow("1.000 x 999.999,99")
            << QStringLiteral("1000") << QStringLiteral("999999,99")
            << QStringList{QStringLiteral("1000"), QStringLiteral("999.999,99"), QStringLiteral("999.999.990,00")}
            << QString();
        QTest::newRow("1 x 999.999.999,99")
            << QStringLiteral("1") << QStringLiteral("999999999,99")
            << QStringList{QStringLiteral("1"), QStringLiteral("999.999.999,99"), QStringLiteral("999.999.999,99")}
            << QString();
        // Here the quantity is the wide figure: 99.999.999 x 9,99 is 999.000.000,00 less 9,99, or
        // 998.999.990,01, just under the limit for a line's total.
        QTest::newRow("99.999.999 x 9,99")
            << QStringLiteral("99999999") << QStringLiteral("9,99")
            << QStringList{QStringLiteral("99999999"), QStringLiteral("9,99"), QStringLiteral("998.999.990,01")}
            << QString();
        // With quantity 0 the total is 0,00 whatever the price, so the widest price can be
        // printed. This shows that the limit on the total does not restrict the price by itself.
        QTest::newRow("0 ao maior preço")
            << QStringLiteral("0") << QStringLiteral("9999999999999,99")
            << QStringList{QStringLiteral("0"), QStringLiteral("9.999.999.999.999,99"), QStringLiteral("0,00")}
            << QString();
        // The total's first digit landed on the price's last.
        QTest::newRow("9.999 x 999.999,99")
            << QStringLiteral("9999") << QStringLiteral("999999,99") << QStringList()
            << QStringLiteral("O Total do item (Quantidade x Preço) passa de 999.999.999,99, o maior que o recibo"
                              " imprime numa linha.");
        QTest::newRow("1.000.000.000 x 1,00")
            << QStringLiteral("1000000000") << QStringLiteral("1,00") << QStringList()
            << MensagemNumero(QStringLiteral("Quantidade"), RegraNumero::inteiro(0, Recibo::kMaiorQuantidade));
    }
    void linhasLargas()
    {
        QFETCH(QString, qt);
        QFETCH(QString, preco);
        // This local hides the member of the same name. The test prints through its own
        // TextPrinter and compares with this list, not with the pages gathered by the callback.
        QFETCH(QStringList, impressos);
        QFETCH(QString, recusa);
        TfrmRecibo f;
        UiTest::show(&f);
        f.btnNovo->click();
        const int n = f.recibo();
        // Runs on every way out, including the early return and a failed check, so the draft does
        // not remain. It is declared after the form and is therefore destroyed before it, while
        // the button still exists.
        const auto descarta = qScopeGuard([&] {
            dialogs->answers = {true};
            f.btnCancelar->click();
        });
        digitaESai(f.EdtCodCli, QStringLiteral("1"));
        // Ten characters fill the unit, the text just before the figures, so a quantity that
        // starts too early would run into it.
        UiTest::type(f.EdtUnidade, QStringLiteral("PACOTE 100"));
        insereLinha(f, QStringLiteral("SERVICO GRANDE"), qt, preco);
        if (!recusa.isEmpty()) {
            QCOMPARE(dialogs->last(), recusa);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM reciboitens WHERE codrecibo = ?"), {n}), 0);
            // The writer refuses it too.
            QVERIFY_THROWS_EXCEPTION(RecusaCaixa, Recibo::InsereItem(n, QStringLiteral("X"), QStringLiteral("UN"),
                                                                      qt.toInt(), LeDinheiro(preco, QString()).valor));
            // Counted again after the direct call, because an exception alone would not prove that
            // the insert had left no row.
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM reciboitens WHERE codrecibo = ?"), {n}), 0);
            return;
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM reciboitens WHERE codrecibo = ?"), {n}), 1);
        // The page is built with Monta directly, without the screen, so that the position of each
        // write can be examined. It is closed inside the watch so that faults found at that point
        // are caught.
        TextPrinter tp;
        Recibo::Monta(tp, n);
        const QStringList faltas = PrintFaults::of([&] { tp.fechar(); });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        // The line's writes from the unit on, left to right.
        const QStringList escritas = tp.writtenTexts().value(0);
        // The printed line is found through the description. It stays 0 if that text was not
        // written, which the check after the loop turns into a failure.
        int linha = 0;
        for (const QString &e : escritas)
            if (e.endsWith(QStringLiteral("|SERVICO GRANDE")))
                linha = e.section(QLatin1Char('|'), 0, 0).toInt();
        QVERIFY(linha > 0);
        // Keyed by first column, so the map returns the writes from left to right whatever order
        // they were made in. Starting at column 60 leaves out what is printed before the unit.
        QMap<int, QString> daLinha;
        for (const QString &e : escritas)
            if (e.section(QLatin1Char('|'), 0, 0).toInt() == linha && e.section(QLatin1Char('|'), 1, 1).toInt() >= 60)
                daLinha.insert(e.section(QLatin1Char('|'), 1, 1).toInt(), e);
        QStringList textos;
        int fimAnterior = 0;
        for (const QString &e : std::as_const(daLinha)) {
            textos << e.section(QLatin1Char('|'), 3);
            // Each text must begin strictly after the column where the one before it ended.
            // Sharing a single column counts as an overlap, as when a total's first digit falls on
            // the last digit of a price.
            QVERIFY2(e.section(QLatin1Char('|'), 1, 1).toInt() > fimAnterior, qPrintable(daLinha.values().join(QLatin1Char('\n'))));
            fimAnterior = e.section(QLatin1Char('|'), 2, 2).toInt();
        }
        QCOMPARE(textos, QStringList{QStringLiteral("PACOTE 100")} + impressos);
    }

    // An unknown customer code opens the picker; its choice fills the field.
    void clienteDesconhecidoAbrePicker()
    {
        TfrmRecibo f;
        UiTest::show(&f);
        f.btnNovo->click();
        bool abriu = false;
        // The picker is modal, so the Tab below does not return until it closes. The timer is set
        // beforehand and fires inside the picker's own event loop, where it can type and choose.
        QTimer::singleShot(0, this, [&] {
            auto *p = qobject_cast<TfrmProcCli2 *>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda, not the test. abriu would then still be
            // false, and the check after the Tab catches it.
            QVERIFY(p);
            abriu = true;
            QTest::keyClicks(p->edtPesquisa, QStringLiteral("MAR"));
            QCOMPARE(p->list()->rowCount(), 1);
            p->choose(p->list()->keyAt(0));
        });
        digitaESai(f.EdtCodCli, QStringLiteral("55"));
        QVERIFY(abriu);
        // The unknown 55 is replaced by the chosen customer's code, and the name is filled in from
        // it as if it had been typed.
        QCOMPARE(f.EdtCodCli->text(), QStringLiteral("2"));
        QCOMPARE(f.lblCliente->text(), QStringLiteral("MARIA SOUZA"));
        dialogs->answers = {true};
        f.btnCancelar->click();
    }

    // The finder: a number prefix, cancelling an open receipt, and refusing
    // to settle or cancel one that is paid or cancelled.
    void localizador()
    {
        // Receipts left by earlier tests would spoil the counts. The counter is reset as well,
        // although the twelve rows below give their numbers explicitly.
        Db::exec(QStringLiteral("DELETE FROM recibo"));
        Db::exec(QStringLiteral("ALTER TABLE recibo AUTO_INCREMENT = 1"));
        for (int i = 1; i <= 12; ++i)
            Db::exec(QStringLiteral("INSERT INTO recibo (codrecibo, codcliente, dtrecibo, cancelado) VALUES (?, 1, ?, 'N')"),
                     {i, QDate(2027, 2, 1)});
        Db::exec(QStringLiteral("UPDATE recibo SET dtquitacao = '2027-02-05' WHERE codrecibo = 11"));
        TfrmRecibo f;
        // The finder is given the receipt form, and a receipt opened from the finder appears in
        // that form, as the end of this test shows.
        TfrmProcRecibo p(&f);
        QCOMPARE(p.DBGrid1->quantidade(), 12);
        // With this filter the typed text is matched as the start of the receipt number, so 1
        // finds 10, 11 and 12 besides itself but not 2.
        p.cbxFiltro->setCurrentIndex(1);
        QTest::keyClicks(p.edtPesquisa, QStringLiteral("1"));
        QCOMPARE(p.DBGrid1->quantidade(), 4);   // 1, 10, 11, 12
        p.DBGrid1->setCurrentIndex(p.DBGrid1->model()->index(2, 0));
        // Confirms that index 2 is receipt 11, the paid one, before the refusals are tried on it;
        // another order of the list would make them prove nothing.
        QCOMPARE(p.DBGrid1->registroAtual().value(QStringLiteral("codrecibo")).toInt(), 11);
        p.QuitarRecibo1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Este recibo já está quitado ou cancelado."));
        p.Cancelar1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Este recibo já está quitado ou cancelado."));
        QVERIFY(Recibo::Le(11)->cancelado == false);

        p.DBGrid1->setCurrentIndex(p.DBGrid1->model()->index(1, 0));
        // Only the open receipt reaches the question. For the paid one above, the refusal was the
        // last dialog although no answer had been prepared.
        dialogs->answers = {true};
        p.Cancelar1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja cancelar este recibo?"));
        const auto c = Recibo::Le(10);
        QVERIFY(c->cancelado);
        // The cursor must still be on receipt 10 after the cancellation, because the settlement
        // tried next acts on the current row.
        QCOMPARE(p.DBGrid1->registroAtual().value(QStringLiteral("codrecibo")).toInt(), 10);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT UsurCanc FROM recibo WHERE codrecibo = 10")).toString(),
                 QStringLiteral("ADMIN"));
        p.QuitarRecibo1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Este recibo já está quitado ou cancelado."));

        // A cancelled receipt opens with its fields closed.
        p.DBGrid1DblClick();
        QCOMPARE(dialogs->last(), QStringLiteral("Este recibo está cancelado."));
        // The receipt is loaded into the form even though it is cancelled, so it can be looked at.
        // Saving and settling are closed, while the finder button stays open to go on to another.
        QCOMPARE(f.recibo(), 10);
        QVERIFY(!f.btnSalvar->isEnabled());
        QVERIFY(!f.btnQuitar->isEnabled());
        QVERIFY(f.btnLocalizar->isEnabled());
        // The same refusal comes from the function itself, so it does not depend on the button
        // being disabled.
        QCOMPARE(quitaComoLido(10), Recibo::Resultado::JaQuitadoOuCancelado);
    }
};

// Provides main with the application object that the forms need. The moc output is included below
// because the test class is declared in this source file.
QTEST_MAIN(TstRecibo)
#include "tst_recibo.moc"
