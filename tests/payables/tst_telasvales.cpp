/*
 * Opens the voucher entry and repayment windows against a test database, types and clicks in them,
 * and compares the dialogs shown, the rows stored and the text of the printed pages. The schema,
 * the session and the printer's output are set up once for the whole run, while the dialog
 * recorder and the collected pages are renewed for each test and data row. Vouchers saved by one
 * test stay for the next ones, so the order of the slots matters: umReal needs its employee to
 * have a single open voucher, and quitacaoCancelada needs some voucher still open.
 */
#include "payables/telaspayables.h"
#include "payables/tfrmvales.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/payables/ajudatelas.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_telasvales");




} // namespace

using namespace AjudaTelas;

// The voucher entry, its receipt and its repayment, driven as a person does.
class TstTelasVales : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Pages printed since the last init(), one list of lines per page. Lines count from 0 here, so
    // p[8] is the ninth line of the paper.
    QList<QStringList> paginas;
    // The output in place before initTestCase, kept so that cleanupTestCase can put it back.
    TextPrinter::Output saidaAnterior;
    // The database's date, not the machine's, since the due dates below are set around it.
    QDate hoje;

    // Types a voucher on the entry screen and saves it.
    void digitaVale(TfrmInclusaoVale &f, const QString &func, const QString &venc, const QString &valor,
                    const QString &historico)
    {
        // Novo has to come first, because the fields are disabled until it is pressed. A check
        // that fails in this helper returns from the helper alone, and the calling test goes on.
        f.btnNovoClick();
        QVERIFY(f.edtCodFunc->isEnabled());
        QVERIFY(!f.btnNovo->isEnabled());
        digitaESai(f.edtCodFunc, func);
        UiTest::type(f.edtDtVenc, venc);
        UiTest::type(f.edtValor, valor);
        UiTest::foca(f.memHistorico);
        QTest::keyClicks(f.memHistorico, historico);
        // The save and its question run inside this click, so the caller must have filled
        // dialogs->answers before calling.
        f.btnSalvar->click();
    }

    // The receipt of the one voucher of the employee found by `nome`, from
    // the list's menu, with nothing past the paper or over another text.
    void imprimeDaLista(TfrmInclusaoVale &f, const QString &nome)
    {
        // The search has to leave exactly one row, otherwise row 0 might be another voucher. The
        // caller therefore passes a text that fits one employee with one open voucher.
        f.PageControl1->setCurrentWidget(f.tabListagem);
        QTest::keyClicks(f.edtPesquisa, nome);
        QCOMPARE(f.lista()->rowCount(), 1);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        // The trigger runs the menu's slot before it returns, so the pages are already in paginas
        // when the faults are checked.
        const QStringList faltas = PrintFaults::of([&] { acao(f.PopupMenu1, QStringLiteral("ImprimirVale1"))->trigger(); });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join('\n')));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any window is built: a QLocale constructed by default from here on uses the
        // decimal comma and the grouping point that the expected texts have.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The application's clock is set to the day the server answers, so dates computed in C++
        // and CURRENT_DATE in SQL agree.
        hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        Clock::setFixed(QDateTime(hoje, QTime(9, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodEmpresa = QStringLiteral("1");
        // An UPDATE changes existing rows only, so the fresh schema has to bring the row of
        // cadparametos with it.
        Db::exec(QStringLiteral("UPDATE cadparametos SET moedadinheiro = 1, contavale = 15"));
        // Employees 3 and 4 serve the whole run. Codes 8 and 9 are left free for the receipt
        // tests, which add and remove them, and 99 has to stay unknown for valeRecusado.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, cpf) VALUES (3, 'ANA LIMA', '123.456.789-00'),"
                                " (4, 'BRUNO REIS', '987.654.321-00')"));
        // Printing now ends in paginas instead of on a device. The handler holds `this`, so it
        // must not outlive the test object.
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) { paginas += p.pageTexts(); });
    }
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }
    void init()
    {
        // A new recorder for each test or data row, so that contains() cannot find a message shown
        // by an earlier one. QTest calls cleanup after a failed test too.
        dialogs = std::make_unique<RecordingDialogs>();
        paginas.clear();
    }
    void cleanup() { dialogs.reset(); }

    // The other tests construct the windows directly, so this is the one that checks the names
    // under which they are registered.
    void registro()
    {
        RegistraTelasPayables();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmInclusaoVale")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmBaixaVales")));
    }

    // A voucher of 150,50 is saved with its payable, listed, and its receipt
    // prints the value in figures and in words; repaid, it leaves both lists.
    void valeIncluidoImpressoEQuitado()
    {
        TfrmInclusaoVale f;
        UiTest::show(&f);
        dialogs->answers = {true};
        digitaVale(f, QStringLiteral("3"), QStringLiteral("05/06/2031"), QStringLiteral("150,50"),
                   QStringLiteral("adiantamento de junho"));
        QCOMPARE(f.lblNome->text(), QStringLiteral("ANA LIMA"));
        QVERIFY2(dialogs->contains(QStringLiteral("Vale gravado com sucesso!")), qPrintable(dialogs->last()));
        // contains() looks at the text alone; this loop also requires the success message to be
        // shown as information.
        for (const RecordingDialogs::Shown &m : dialogs->shown)
            if (m.text == QLatin1String("Vale gravado com sucesso!"))
                QCOMPARE(m.kind, Dialogs::Kind::Information);
        // After a save the window is idle again: Novo can be pressed and the fields are closed.
        QVERIFY(f.btnNovo->isEnabled());
        QVERIFY(!f.edtCodFunc->isEnabled());
        // The label shows the key of the saved voucher, which valorDigitado uses to find its row.
        const qint64 codvale = f.lblCodVale->text().toLongLong();
        QVERIFY(codvale > 0);
        // The payable is expected with quitado 'S', that is, already settled when the voucher is
        // saved.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE codfunc = 3 AND valor = 150.5"
                                      " AND quitado = 'S'")),
                 1);

        f.PageControl1->setCurrentWidget(f.tabListagem);
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("ANA"));
        QCOMPARE(f.lista()->rowCount(), 1);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        acao(f.PopupMenu1, QStringLiteral("ImprimirVale1"))->trigger();
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas.first();
        // The receipt fills a page of 33 lines, and the indexes below are fixed places on it: 5
        // for the amount in words, 8 for the history, 19 for the date, 25 and 26 for the employee.
        QCOMPARE(p.size(), 33);
        QVERIFY2(p[1].startsWith(QStringLiteral("Recibo de Vale")) && p[1].contains(QStringLiteral("R$ 150,50")),
                 qPrintable(p[1]));
        QCOMPARE(p[5], QStringLiteral("cento e cinquenta reais e cinquenta centavos"));
        QCOMPARE(p[8], QStringLiteral("adiantamento de junho"));
        QVERIFY2(p[19].startsWith(QStringLiteral("Data: ")), qPrintable(p[19]));
        QCOMPARE(p[25], QStringLiteral("ANA LIMA"));
        QCOMPARE(p[26], QStringLiteral("CPF: 123.456.789-00"));

        TfrmBaixaVales b;
        UiTest::show(&b);
        // One row is expected because this is the first test to save a voucher in the fresh
        // schema.
        QCOMPARE(b.lista()->rowCount(), 1);
        b.DBGrid1->setCurrentIndex(b.DBGrid1->model()->index(0, 0));
        // The repayment asks a question of its own, so the answer is given again.
        dialogs->answers = {true};
        b.btnQuitar->click();
        QVERIFY2(dialogs->contains(QStringLiteral("Vale quitado com sucesso.")), qPrintable(dialogs->last()));
        QCOMPARE(b.lista()->rowCount(), 0);
        // The repayment is booked as a receivable of the same value that already carries its
        // settlement date.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codfunc = 3 AND vlliq = 150.5"
                                      " AND dtquitacao IS NOT NULL")),
                 1);
        // This window read its list before the repayment was made in the other one, so it has to
        // query again. The search for ANA is still typed in.
        f.lista()->refresh();
        QCOMPARE(f.lista()->rowCount(), 0);
    }

    // The receipt prints the history whole under "Histórico:", in lines of
    // the 160 characters a 20-cpi line holds (a 1000-character one took a
    // single line and ran off the paper): broken at blanks, each memo line
    // on a line of its own, and one that would need more lines than the
    // room above the date broken at the edge. With the widest amount and
    // name nothing runs past the page or over another text.
    void reciboHistoricoInteiro_data()
    {
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QStringList>("linhas");   // as printed from line 9 on
        QString palavras;   // 40 words of 9 letters: 16 on a line of 160
        QStringList emPalavras{QString(), QString(), QString()};
        for (int i = 0; i < 40; ++i) {
            // The number is padded to two digits, PALAVRA00 to PALAVRA39, which keeps each word at
            // 9 letters.
            const QString w = QStringLiteral("PALAVRA%1").arg(i, 2, 10, QLatin1Char('0'));
            palavras += (i ? QStringLiteral(" ") : QString()) + w;
            QString &l = emPalavras[i / 16];
            l += (l.isEmpty() ? QString() : QStringLiteral(" ")) + w;
        }
        const QString sessenta = QStringLiteral("ADIANTAMENTO PARA COMPRA DE MATERIAL DE ESCRITORIO E LIMPEZA");
        QTest::newRow("60 caracteres") << sessenta << QStringList{sessenta};
        QTest::newRow("quebra nos brancos") << palavras << emPalavras;
        QString mil;
        for (int i = 0; i < 1000; ++i)
            mil += QChar(u'A' + i % 26);
        // Without a blank the text is cut at the edge: six pieces of 160 make 960 characters, and
        // mid() returns the remaining 40 as the seventh.
        QStringList emMil;
        for (int i = 0; i < 1000; i += 160)
            emMil << mil.mid(i, 160);
        QTest::newRow("mil sem brancos") << mil << emMil;
        QTest::newRow("linhas do memorando") << QStringLiteral("PRIMEIRA LINHA\r\nSEGUNDA LINHA")
                                             << QStringList{QStringLiteral("PRIMEIRA LINHA"), QStringLiteral("SEGUNDA LINHA")};
        // Twelve memo lines are one more than the 11 free lines, indexes 8 to 18, above the date.
        // They are then expected run together with blanks, 98 characters in all, which fit on one
        // line.
        QString doze;
        for (int i = 1; i <= 12; ++i)
            doze += QStringLiteral("LINHA %1\n").arg(i);
        QTest::newRow("mais linhas que cabem")
            << doze << QStringList{QStringLiteral("LINHA 1 LINHA 2 LINHA 3 LINHA 4 LINHA 5 LINHA 6 LINHA 7 LINHA 8"
                                                  " LINHA 9 LINHA 10 LINHA 11 LINHA 12")};
    }
    void reciboHistoricoInteiro()
    {
        QFETCH(QString, historico);
        QFETCH(QStringList, linhas);
        const QString nome = QStringLiteral("FUNCIONARIO DE NOME COMPRIDO DA SILVA SAURO FILHOS");
        QCOMPARE(nome.size(), 50);
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, cpf) VALUES (9, ?, '111.222.333-44')"), {nome});
        // Written straight to the table, so the history reaches the receipt exactly as given and
        // no payable is made. The clean-up below has no row of contaspagar to remove.
        Db::exec(QStringLiteral("INSERT INTO vale (codfunc, dtvale, dtvenc, valor, historico, quitado)"
                                " VALUES (9, ?, ?, 999999.99, ?, 'N')"),
                 {hoje, hoje.addDays(30), historico});
        // Runs on each way out, a failed check included. The next data row inserts employee 9
        // again and needs the search to find a single voucher.
        const auto fim = qScopeGuard([] {
            Db::exec(QStringLiteral("DELETE FROM vale WHERE codfunc = 9"));
            Db::exec(QStringLiteral("DELETE FROM cadfunc WHERE codfunc = 9"));
        });
        TfrmInclusaoVale f;
        UiTest::show(&f);
        imprimeDaLista(f, QStringLiteral("FUNCIONARIO DE NOME"));
        // A failure inside imprimeDaLista ends that helper alone, so the test has to stop itself
        // here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas.first();
        QVERIFY2(p[1].contains(QStringLiteral("R$ 999.999,99")), qPrintable(p[1]));
        QCOMPARE(p.mid(8, linhas.size()), linhas);
        // The lines left between the history and the date must be blank. With the 7 lines of the
        // text without blanks, these are indexes 15 to 18.
        for (int i = 8 + int(linhas.size()); i < 19; ++i)
            QCOMPARE(p[i], QString());
        QVERIFY2(p[19].startsWith(QStringLiteral("Data: ")), qPrintable(p[19]));
        QCOMPARE(p[25], nome);
    }

    // A voucher typed at the most its "Valor:" box takes, at 1.777.777.777,77
    // and at the longest amount in words it takes: the value whole after
    // "Valor:", the words whole on their lines (on over the next when one
    // does not hold them), nothing past the paper (which would shrink the
    // page) or over another text.
    void reciboValoresLargos_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<double>("numero");
        QTest::addColumn<int>("linhasExtenso");
        // The doubles carry 15 digits at most, which a double keeps apart to the centavo.
        // linhasExtenso is the number of lines the words take, one or two, from index 5 on.
        QTest::newRow("o maior que a caixa aceita") << "9.999.999.999.999,99" << 9999999999999.99 << 2;
        QTest::newRow("1.777.777.777,77") << "1.777.777.777,77" << 1777777777.77 << 1;
        QTest::newRow("extenso mais longo") << "4.454.454.454.454,54" << 4454454454454.54 << 2;
    }
    void reciboValoresLargos()
    {
        QFETCH(QString, valor);
        QFETCH(double, numero);
        QFETCH(int, linhasExtenso);
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, cpf) VALUES (8, 'CARLOS VALE GRANDE', '')"));
        // These vouchers are saved through the window, which books a payable as well, so three
        // tables have to be cleared before the next row.
        const auto fim = qScopeGuard([] {
            Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE codfunc = 8"));
            Db::exec(QStringLiteral("DELETE FROM vale WHERE codfunc = 8"));
            Db::exec(QStringLiteral("DELETE FROM cadfunc WHERE codfunc = 8"));
        });
        TfrmInclusaoVale f;
        UiTest::show(&f);
        dialogs->answers = {true};
        digitaVale(f, QStringLiteral("8"), QStringLiteral("05/06/2031"), valor, QStringLiteral("ADIANTAMENTO"));
        QVERIFY2(dialogs->contains(QStringLiteral("Vale gravado com sucesso!")), qPrintable(dialogs->last()));
        imprimeDaLista(f, QStringLiteral("CARLOS VALE"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas.first();
        QVERIFY2(p[1].contains(QStringLiteral("R$ ") + valor), qPrintable(p[1]));
        QCOMPARE(p[1].indexOf(QStringLiteral("R$")), 59);   // from column 60, right of "Valor:" at 45
        // The words break at a blank, so joining the lines with one blank must give back the whole
        // text.
        QStringList extenso;
        for (int i = 5; i < 5 + linhasExtenso; ++i)
            extenso << p[i];
        QCOMPARE(extenso.join(QLatin1Char(' ')), RemoveAcentos(ValorPorExtenso(numero)));   // printed without accents
        // With a single line of words, index 6 has to be blank. With two lines the loop does not
        // run.
        for (int i = 5 + linhasExtenso; i < 7; ++i)
            QCOMPARE(p[i], QString());
        QVERIFY2(p[7].startsWith(QStringLiteral("Historico:")), qPrintable(p[7]));
    }

    // One real prints the singular currency word.
    void umReal()
    {
        // This voucher stays open. The test has to run before valorDigitado, which saves more
        // vouchers for the same employee and would make the search for BRUNO find several rows.
        TfrmInclusaoVale f;
        UiTest::show(&f);
        dialogs->answers = {true};
        digitaVale(f, QStringLiteral("4"), QStringLiteral("05/06/2031"), QStringLiteral("1,00"), QStringLiteral("x"));
        f.PageControl1->setCurrentWidget(f.tabListagem);
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("BRUNO"));
        QCOMPARE(f.lista()->rowCount(), 1);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        f.ImprimirVale1Click();
        QCOMPARE(paginas.size(), 1);
        QCOMPARE(paginas.first()[5], QStringLiteral("um real"));
    }

    void valeRecusado_data()
    {
        // The third column is a piece of the message expected in the dialogs. In the last row the
        // due date and the history are still typed; the employee and the value stay empty.
        QTest::addColumn<QString>("func");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("unknown employee") << "99" << "10,00" << "Funcionário inexistentente";
        QTest::newRow("value 0") << "3" << "0" << "valor para o vale";
        const QString leitor = QStringLiteral("O valor digitado em \"Valor\" não é válido");
        QTest::newRow("negative value") << "3" << "-5,00" << leitor;
        // A point must group three digits, so 1.23,4 is no amount, while 1.234 is read as a
        // thousand and more in valorDigitado.
        QTest::newRow("unparsable value") << "3" << "1.23,4" << leitor;
        QTest::newRow("more decimals than centavos") << "3" << "10,005" << leitor;
        QTest::newRow("nothing typed") << "" << "" << "campos em destaques";
    }
    void valeRecusado()
    {
        QFETCH(QString, func);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM vale"));
        const int pagarAntes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        TfrmInclusaoVale f;
        UiTest::show(&f);
        // The answer is yes, so a voucher that is not saved was refused for its data and not for
        // lack of consent.
        dialogs->answers = {true};
        digitaVale(f, func, QStringLiteral("05/06/2031"), valor, QStringLiteral("teste"));
        QVERIFY2(dialogs->contains(mensagem), qPrintable(dialogs->last()));
        QVERIFY(!dialogs->contains(QStringLiteral("Vale gravado com sucesso!")));
        // After a refusal the window stays in entry, so the user can correct the value and save
        // again. After a "Não", in naoGrava, it goes back to idle.
        QVERIFY(f.btnSalvar->isEnabled());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM vale")), antes);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), pagarAntes);
    }

    // An amount is read as it is written here: points group thousands, and
    // a single point before one or two digits is the keypad's decimal key.
    void valorDigitado_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("centavos");
        // One digit follows the point, so 12.5 is 12,50 and makes 1250 centavos. In 1.234 three
        // digits follow, which makes it 1234,00, or 123400 centavos.
        QTest::newRow("keypad point") << "12.5" << 1250;
        QTest::newRow("thousands point") << "1.234" << 123400;
        QTest::newRow("thousands and comma") << "5.000,00" << 500000;
    }
    void valorDigitado()
    {
        QFETCH(QString, valor);
        QFETCH(int, centavos);
        TfrmInclusaoVale f;
        UiTest::show(&f);
        dialogs->answers = {true};
        digitaVale(f, QStringLiteral("4"), QStringLiteral("05/06/2031"), valor, QStringLiteral("teste"));
        QVERIFY2(dialogs->contains(QStringLiteral("Vale gravado com sucesso!")), qPrintable(dialogs->last()));
        const QVariant codvale = f.lblCodVale->text().toLongLong();
        // Compared in whole centavos, which avoids comparing fractions held in a double.
        QCOMPARE(conta(QStringLiteral("SELECT ROUND(valor * 100) FROM vale WHERE codvale = ?"), {codvale}), centavos);
    }

    // "Não" to the question drops the new voucher.
    void naoGrava()
    {
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM vale"));
        TfrmInclusaoVale f;
        UiTest::show(&f);
        dialogs->answers = {false};
        digitaVale(f, QStringLiteral("3"), QStringLiteral("05/06/2031"), QStringLiteral("10,00"), QStringLiteral("x"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM vale")), antes);
        QVERIFY(f.btnNovo->isEnabled());
    }

    // The repayment answered "Não" changes nothing.
    void quitacaoCancelada()
    {
        TfrmBaixaVales b;
        UiTest::show(&b);
        // Needs a voucher left open by an earlier test, such as umReal or valorDigitado, so this
        // test does not pass when run alone.
        QVERIFY(b.lista()->rowCount() >= 1);
        b.DBGrid1->setCurrentIndex(b.DBGrid1->model()->index(0, 0));
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber"));
        dialogs->answers = {false};
        b.btnQuitar->click();
        QVERIFY(dialogs->contains(QStringLiteral("A operação foi cancelada com sucesso.")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), antes);
    }

    // On both voucher lists a voucher due before today is drawn in red; one
    // due today or later keeps the grid's colour.
    void vencidosEmVermelho()
    {
        // Both lists must hold exactly the three rows inserted next: 10 due yesterday, 20 due
        // today and 30 due in five days.
        Db::exec(QStringLiteral("DELETE FROM vale"));
        Db::exec(QStringLiteral("INSERT INTO vale (codfunc, dtvale, dtvenc, valor, historico, quitado) VALUES"
                                " (4, ?, ?, 10, 'V', 'N'), (4, ?, ?, 20, 'H', 'N'), (4, ?, ?, 30, 'F', 'N')"),
                 {hoje, hoje.addDays(-1), hoje, hoje, hoje, hoje.addDays(5)});
        // The amount tells which voucher a row holds, so the check does not depend on how either
        // list is sorted.
        const auto confere = [](SearchList *lista, QTableView *grade) {
            QCOMPARE(lista->rowCount(), 3);
            for (int linha = 0; linha < 3; ++linha) {
                const double valor = lista->valueAt(linha, QStringLiteral("valor")).toDouble();
                // A model that sets no colour for the cell yields an invalid QColor here, and the
                // view then paints with its own.
                const QColor cor = grade->model()->index(linha, 0).data(Qt::ForegroundRole).value<QColor>();
                if (valor == 10)
                    QCOMPARE(cor, QColor(Qt::red));
                else
                    QVERIFY2(!cor.isValid(), qPrintable(QString::number(valor)));
            }
        };
        TfrmInclusaoVale f;
        UiTest::show(&f);
        confere(f.lista(), f.DBGrid1);
        TfrmBaixaVales b;
        UiTest::show(&b);
        confere(b.lista(), b.DBGrid1);
    }
};

// The windows need a QApplication, which this macro creates. The include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstTelasVales)
#include "tst_telasvales.moc"
