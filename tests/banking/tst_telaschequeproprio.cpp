/*
 * Drives the own cheque screens through their widgets and checks the result in the database, in
 * the recorded dialogs and in the captured print. The schema and the session user are set up once;
 * the dialog recorder is new for each case. Qt Test runs the cases in the order they are declared,
 * and that order matters: the till credit uses the leaves saved by the register case. The two
 * print cases empty the table first, so that their counts and sums are exact.
 */
#include "banking/telasbanking.h"
#include "banking/tfrmcadastrochequeproprio.h"
#include "banking/tfrmcredchproprio.h"
#include "banking/tfrmrelchequesproprioutilizados.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include <QCheckBox>
#include "platform/db.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_telaschequeproprio");

} // namespace

// The own cheque register and the till credit, driven as a person does.
class TstTelasChequeProprio : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    // Runs once before the cases. The schema and the session user have to be there before a screen
    // opens, since the cases expect user 3 and the name TESOURARIA in the saved rows.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        RegistraTelasBanking();
    }

    // A new recorder for each case keeps queued answers and shown messages from leaking into the
    // next one.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadastroChequeProprio")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCredCHProprio")));
    }

    // New leaves: bank 1 and number 0 at first; a bank and number taken is
    // refused before saving.
    void cadastro()
    {
        TfrmCadastroChequeProprio f;
        UiTest::show(&f);
        f.btnNovo->click();
        QCOMPARE(f.cbBanco->currentData().toInt(), 1);
        QCOMPARE(f.edtNumBanco->text(), QStringLiteral("1"));
        QCOMPARE(f.edtNumCheque->text(), QStringLiteral("0"));
        QCOMPARE(f.lblUsuario->text(), QStringLiteral("TESOURARIA"));
        UiTest::type(f.edtNumCheque, QStringLiteral("1001"));
        // Moving the focus away ends the editing of the number, as a person leaving the field
        // would. The second half of this case relies on the same step to bring up the check for a
        // number already taken.
        UiTest::foca(f.edtDtEmissaoTalao);
        f.btnSalvar->click();
        const auto r = Db::first(QStringLiteral("SELECT CodBanco, NumCheque, Valor, CodUsuario, Usuario, DtPagamento"
                                                " FROM cadchequeproprio WHERE NumCheque = 1001"));
        QVERIFY(r.has_value());
        QCOMPARE(r->value(0).toInt(), 1);
        QCOMPARE(r->value(2).toDouble(), 0.0);
        QCOMPARE(r->value(3).toInt(), 3);
        QCOMPARE(r->value(4).toString(), QStringLiteral("TESOURARIA"));
        // A new leaf has no payment date. That empty date is what sets an unused leaf apart from a
        // used one in the cases below.
        QVERIFY(r->value(5).isNull());

        f.btnNovo->click();
        UiTest::type(f.edtNumCheque, QStringLiteral("1001"));
        UiTest::foca(f.edtDtEmissaoTalao);
        QVERIFY(dialogs->contains(QStringLiteral("Este cheque já está cadastrado no sistema")));
        QVERIFY(!f.btnSalvar->isEnabled());
        // Another bank takes the same number.
        f.cbBanco->setCurrentIndex(f.cbBanco->findData(237));
        // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
        // user, so the signal is sent by hand to make the screen check the number again.
        emit f.cbBanco->activated(f.cbBanco->currentIndex());
        QVERIFY(f.btnSalvar->isEnabled());
        f.btnSalvar->click();
        // Number 1001 now exists for bank 1 and for bank 237: what must not repeat is the pair,
        // not the number alone.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadchequeproprio WHERE NumCheque = 1001")), 2);
    }

    // The till credit: value 0 refused, then the leaf written for the till
    // and gone from the list; a used leaf is not deleted.
    void creditoNoCaixa()
    {
        // The bank is part of the search because the register case left two leaves with number
        // 1001. Without that case there is no such leaf to credit.
        const int cod = conta(QStringLiteral("SELECT CodCheque FROM cadchequeproprio WHERE CodBanco = 1 AND NumCheque = 1001"));
        TfrmCredCHProprio f;
        UiTest::show(&f);
        const int antes = f.lista()->rowCount();
        QVERIFY(antes >= 2);
        // Stays -1 when the leaf is not in the list, which the check after the loop turns into a
        // failure before the double click.
        int linha = -1;
        for (int i = 0; i < f.lista()->rowCount(); ++i)
            if (f.lista()->keyAt(i).toInt() == cod)
                linha = i;
        QVERIFY(linha >= 0);
        bool aberta = false;
        // Has to be set up before the double click, because the work on the dialog is done while
        // it is open. The flag proves afterwards that the dialog did appear; without it the checks
        // inside could be skipped unnoticed.
        UiTest::quandoAberta<TfrmAlteraCHProprio>(
            [&](TfrmAlteraCHProprio *a) {
                // The dialog opens for reading, and "Salvar" becomes available through "Alterar".
                QVERIFY(!a->btnSalvar->isEnabled());
                a->btnAlterar->click();
                QCOMPARE(a->edtValor->text(), QStringLiteral("0"));
                QCOMPARE(a->edtFavorecido->text(), QStringLiteral("CAIXA EMPRESA"));
                a->btnSalvar->click();
                QVERIFY(dialogs->contains(QStringLiteral("Por favor informe um valor válido para o cheque.")));
                UiTest::type(a->edtValor, QStringLiteral("-3"));
                a->btnSalvar->click();
                // A negative amount is refused like zero: the dialog is still open after "Salvar",
                // so the same dialog can go on to the valid 250,00.
                QVERIFY(a->isVisible());
                UiTest::type(a->edtValor, QStringLiteral("250,00"));
                a->btnSalvar->click();
            },
            &aberta);
        duploClique(f.DBGrid1, linha);
        QVERIFY(aberta);
        // Exactly one row goes: with the two leaves of the register case, the list falls from 2 to
        // 1.
        QCOMPARE(f.lista()->rowCount(), antes - 1);
        const auto r = Db::first(QStringLiteral("SELECT Valor, Favorecido, UsuarioPagamento, CodUsuarioPagamento,"
                                                " DtPagamento FROM cadchequeproprio WHERE CodCheque = ?"),
                                 {cod});
        QCOMPARE(r->value(0).toDouble(), 250.0);
        QCOMPARE(r->value(1).toString(), QStringLiteral("CAIXA EMPRESA"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("TESOURARIA"));
        // The till credit records who paid by name only; the user's code stays null.
        QVERIFY(r->value(3).isNull());
        QVERIFY(!r->value(4).isNull());

        TfrmCadastroChequeProprio c;
        UiTest::show(&c);
        // The register looks up the same leaf by its key, now that it carries a payment date.
        QVERIFY(c.locate(cod));
        c.btnAlterar->click();
        QVERIFY(!c.btnExcluir->isEnabled());
        dialogs->answers = {true};
        // The handler is called directly because click() does nothing on a disabled button. Yes is
        // queued beforehand, so the refusal has to come from the handler itself and not from an
        // answer of No.
        QVERIFY(!c.btnExcluirClick());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadchequeproprio WHERE CodCheque = ?"), {cod}), 1);
    }

    // "Excluir" comes with "Alterar", for a leaf not used yet; the question
    // is an "Atenção" one and "No" deletes nothing.
    void excluiFolha()
    {
        // Written straight to the table with no payment date, so the leaf counts as unused and may
        // be deleted.
        const int cod = Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque, Valor, DtEmissaoTalao)"
                                                " VALUES (1, 1500, 0, CURRENT_DATE)"))
                            .lastInsertId()
                            .toInt();
        TfrmCadastroChequeProprio f;
        UiTest::show(&f);
        QVERIFY(f.locate(cod));
        QVERIFY(!f.btnExcluir->isEnabled());
        f.btnAlterar->click();
        QVERIFY(f.btnExcluir->isEnabled());
        // Forgets earlier messages, so that the count of one below covers this question alone.
        dialogs->clear();
        dialogs->answers = {false};
        f.btnExcluir->click();
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown.first().caption, QStringLiteral("Atenção"));
        QCOMPARE(dialogs->shown.first().text, QStringLiteral("Deseja excluir este cheque?"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadchequeproprio WHERE CodCheque = ?"), {cod}), 1);
        dialogs->answers = {true};
        f.btnExcluir->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadchequeproprio WHERE CodCheque = ?"), {cod}), 0);
        // After the deletion the form is back to browsing and ready for a new leaf, not left
        // editing a row that is gone.
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QVERIFY(f.btnNovo->isEnabled());
    }

    // The used leaves by date of use; a payee chosen; the print sums what it
    // prints and breaks the page after line 64.
    void relacaoUtilizados()
    {
        // Leaves from the earlier cases would spoil the exact counts, the total and the page break
        // checked here.
        Db::exec(QStringLiteral("DELETE FROM cadchequeproprio"));
        // Numbers run from 2000 to 2011, values from 10,10 to 121,20 and dates from 1 to 12
        // January. The first nine leaves go to ACME and the last three to BETA.
        for (int i = 0; i < 12; ++i)
            Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque, Valor, DtPagamento, Favorecido,"
                                    " Historico, UsuarioPagamento) VALUES (237, ?, ?, ?, ?, 'PAGAMENTO', 'ANA')"),
                     {2000 + i, 10.10 * (i + 1), QDate(2026, 1, 1).addDays(i), i < 9 ? QStringLiteral("ACME") : QStringLiteral("BETA")});
        // This leaf has no payment date, so of the 13 rows in the table the list shows 12.
        Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque) VALUES (237, 3000)"));
        TfrmRelChequesProprioUtilizados f;
        UiTest::show(&f);
        QCOMPARE(f.lista()->totalCount(), 12);
        QVERIFY(!f.cbFavorecido->isEnabled());
        f.chkFavorecido->click();
        f.cbFavorecido->setCurrentIndex(f.cbFavorecido->findText(QStringLiteral("BETA")));
        f.btnPesquisar->click();
        QCOMPARE(f.lista()->totalCount(), 3);
        f.chkFavorecido->click();
        f.chkData->click();
        UiTest::type(f.d1, QStringLiteral("02012026"));
        // Month 13 makes the end date invalid. The search is called directly here, to read the
        // false it returns.
        UiTest::type(f.d2, QStringLiteral("31132026"));
        QVERIFY(!f.btnPesquisarClick());
        // Both ends of the range count: 2 to 3 January finds two leaves.
        UiTest::type(f.d2, QStringLiteral("03012026"));
        f.btnPesquisar->click();
        QCOMPARE(f.lista()->totalCount(), 2);
        f.chkData->click();

        QList<QStringList> paginas;
        // The pages go to this lambda and the former output is kept. The lambda holds a reference
        // to a local list, so it must not stay installed after this function ends.
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { paginas = rd.pageTexts(); });
        f.btnImprimir->click();
        // Put back before the checks, since a failing check returns from the function at once.
        TextPrinter::setOutput(anterior);
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas[0][1].contains(QStringLiteral("Cheques Proprios Utilizados")));
        QVERIFY(paginas[0][2].contains(QStringLiteral("Periodo: Todos")));
        // Leaves are printed five lines apart: the first at index 6, the twelfth at 6 + 11 x 5 =
        // 61. The bank stands three lines below the number, at 9 for the first leaf and so at 64
        // for the twelfth.
        QVERIFY2(paginas[0][6].contains(QStringLiteral("Cheque: 2000")), qPrintable(paginas[0][6]));
        QVERIFY(paginas[0][9].contains(QStringLiteral("Banco: 237 - BRADESCO")));
        // The twelfth leaf fills the page to its last line; the totals go on the next.
        QVERIFY2(paginas[0][61].contains(QStringLiteral("Cheque: 2011")), qPrintable(paginas[0][61]));
        // The page is joined into one text because the totals are checked by content, not by their
        // line.
        const QString fim = paginas[1].join(QLatin1Char('\n'));
        QVERIFY2(fim.contains(QStringLiteral("Quantidade: 12")), qPrintable(fim));
        // 10,10 x (1 + ... + 12) = 787,80
        QVERIFY2(fim.contains(QStringLiteral("Valor Total: 787,80")), qPrintable(fim));
    }

    // The widest leaves the program keeps: a ten-digit number, a history of
    // 200 characters, an 80-character payee chosen in the filter, and enough
    // leaves of 9.999.999,99 that their total passes 1.000.000.000,00. On
    // paper nothing runs past the page or over another text: the history
    // goes on under itself whole, the payee's line in the head narrows, the
    // total keeps its last digit on the paper.
    void relacaoUtilizadosLarga()
    {
        Db::exec(QStringLiteral("DELETE FROM cadchequeproprio"));
        QString historico;
        // Each piece has 28 characters, so eight of them make 224 before the cut to 200. The
        // number in each piece makes a lost, repeated or swapped stretch show up when the history
        // is compared.
        for (int i = 1; historico.size() < 200; ++i)
            historico += QStringLiteral("PAGAMENTO %1 DE FORNECEDOR ").arg(i, 3, 10, QLatin1Char('0'));
        historico = historico.left(200).trimmed();
        const QString favorecido = QStringLiteral("COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE DISTRITO INDUSTRIAL 80");
        QCOMPARE(favorecido.size(), 80);
        constexpr int kFolhas = 101;
        QStringList marcas;
        QVariantList valores;
        // Builds a single INSERT of 101 rows. Each group of marks has four placeholders, so the
        // four values must be appended in the same order: number, date, payee, history.
        for (int i = 0; i < kFolhas; ++i) {
            marcas << QStringLiteral("(237, ?, 9999999.99, ?, ?, ?, 'USUARIO DE PAGAMENTO')");
            // Numbers go down while dates go up. As the report is ordered by date, the leaves must
            // come out from the highest number to the lowest, and the lowest still has ten digits.
            valores << 2147483647 - i << QDate(2026, 1, 1).addDays(i) << favorecido << historico;
        }
        Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque, Valor, DtPagamento, Favorecido,"
                                " Historico, UsuarioPagamento) VALUES ")
                     + marcas.join(QLatin1Char(',')),
                 valores);
        TfrmRelChequesProprioUtilizados f;
        UiTest::show(&f);
        f.chkFavorecido->click();
        f.cbFavorecido->setCurrentIndex(f.cbFavorecido->findText(favorecido));
        QList<QStringList> escritas;
        // Takes the single writes with their columns, not the finished page lines, because the
        // checks below depend on where each text begins and ends.
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { escritas = rd.writtenTexts(); });
        // The print runs inside the fault check, which returns one text per fault; these are
        // joined as the failure message.
        const QStringList faltas = PrintFaults::of([&f] { f.btnImprimir->click(); });
        TextPrinter::setOutput(anterior);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        // Each write as (line, first column, last column, text).
        struct Escrita
        {
            int linha, primeira, ultima;
            QString texto;
        };
        QList<QList<Escrita>> paginas;
        for (const QStringList &p : std::as_const(escritas)) {
            QList<Escrita> pagina;
            for (const QString &e : p) {
                const QStringList c = e.split(QLatin1Char('|'));
                // The first three fields are numbers. The rest is joined again, so a bar within
                // the printed text does not cut it short.
                pagina.append({c.at(0).toInt(), c.at(1).toInt(), c.at(2).toInt(), c.mid(3).join(QLatin1Char('|'))});
            }
            paginas << pagina;
        }
        // With a single page, the check that the head is repeated would prove nothing.
        QVERIFY(paginas.size() > 1);
        int folhas = 0, numeros = 0, cabecalhos = 0;
        for (const QList<Escrita> &pagina : std::as_const(paginas)) {
            for (const Escrita &e : pagina) {
                if (e.linha == 5 && e.texto == QStringLiteral("Favorecido: ") + favorecido)
                    ++cabecalhos;
                // The number looked for depends on how many were found so far, so a leaf out of
                // order or missing stops the count short of 101.
                if (e.texto.endsWith(QLatin1String("Cheque: ") + QString::number(2147483647 - numeros)))
                    ++numeros;
                if (!e.texto.startsWith(QLatin1String("Historico: ")))
                    continue;
                // The history's lines: this one and those under it from column 12.
                QStringList partes{e.texto};
                // Goes down line by line until a line has nothing starting at column 12.
                // "Historico: " takes eleven characters, so column 12 is where the history itself
                // begins when the label starts at column 1.
                for (int l = e.linha + 1;; ++l) {
                    QString mais;
                    for (const Escrita &d : pagina)
                        if (d.linha == l && d.primeira == 12)
                            mais = d.texto;
                    if (mais.isEmpty())
                        break;
                    partes << mais;
                }
                QVERIFY2(partes.size() > 1, qPrintable(e.texto));
                // Joining the parts with single spaces must give back the whole history, which
                // also shows that lines break between words and that no word is dropped or split.
                QCOMPARE(partes.join(QLatin1Char(' ')), QStringLiteral("Historico: ") + historico);
                ++folhas;
            }
        }
        // One full payee line for each page, so the head is neither missing nor shortened on a
        // later page.
        QCOMPARE(cabecalhos, int(paginas.size()));
        QCOMPARE(folhas, kFolhas);
        QCOMPARE(numeros, kFolhas);
        // The total is looked for on the last page only.
        const QList<Escrita> &ultima = paginas.last();
        const auto total = std::find_if(ultima.cbegin(), ultima.cend(),
                                        [](const Escrita &e) { return e.texto.startsWith(QLatin1String("Valor Total: ")); });
        QVERIFY(total != ultima.cend());
        QCOMPARE(total->texto, QStringLiteral("Valor Total: 1.009.999.998,99"));
        // The text alone would also match if it ran off the paper, so the column of its last digit
        // is checked as well.
        QCOMPARE(total->ultima, 96);
    }
};

QTEST_MAIN(TstTelasChequeProprio)
#include "tst_telaschequeproprio.moc"
