/*
 * Drives the entry-note print form and the list that opens it, against a database schema created
 * for this run, and checks both what reaches the printer and what is stored in nfentradas.
 * initTestCase inserts two notes that most of the tests share, and a print replaces the output of
 * TextPrinter with a lambda, so a page is captured as text or only counted. The dialogs' answers
 * are queued before the click that asks for them. The tests depend on their order: a plate stored
 * by one is expected by a later one, and the list counts on no extra note being left behind.
 */
#include "fiscal/tfrmemissaonotanegociar.h"
#include "fiscal/tfrmretornonotanegociar.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/printcheck.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/session.h"
#include "shell/grupoopcoes.h"
#include "tests/common/expectedtext.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_emissaonotanegociar");
// Serves both as the entry date of the notes and as the day of the fixed clock, so pages and rows
// do not depend on the day the tests run.
const QDate kHoje(2026, 6, 10);
constexpr int kSemCNPJ = 900;   // supplier with a CPF only
constexpr int kComCNPJ = 901;

// The folder of one case's expected text. With the environment variable unset the path begins at
// "/fiscal/cases/", so the variable must be set before running.
QString CaseDir(const QString &caso)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/fiscal/cases/") + caso;
}

// An entry note of `itens` lines of products 1.. (quantity i, price 10 x i).
int notaEntrada(int numnota, int codfornec, int itens, int tipofrete, const QVariant &transportador,
                const QString &obs)
{
    // The head's figures are constants and do not follow the lines: three lines make 10 + 40 + 90
    // = 140, yet vlitens stays 1234.5. Its own figures agree with each other: 1234.5 + 15.25 =
    // 1249.75, and 17% of 1234.5 rounds to 209.87.
    const int k = Db::exec(QStringLiteral(
                               "INSERT INTO nfentradas (numnota, serie, codfornec, cfop, dtemissao, dtentrada, tipo,"
                               " tipofrete, aliqicms, bsicms, vlicms, bs_st, vl_st, vlitens, vloutras, vltotalnf,"
                               " SeloFiscal, Transportador, obs) VALUES (?, '1', ?, '1949', ?, ?, 'AB', ?, 17,"
                               " 1234.5, 209.87, 0, 0, 1234.5, 15.25, 1249.75, 7000, ?, ?)"),
                           {numnota, codfornec, kHoje.addDays(-1), kHoje, tipofrete, transportador, obs})
                      .lastInsertId()
                      .toInt();
    for (int i = 1; i <= itens; ++i)
        Db::exec(QStringLiteral("INSERT INTO nfentradasitens (numtransent, codprod, und, qtent, prcompra)"
                                " VALUES (?, ?, 'UN', ?, ?)"),
                 {k, i, i, 10.0 * i});
    // The generated key, numtransent, is what the forms and the queries take; numnota is only the
    // number shown on the note.
    return k;
}

} // namespace

// The return note printed at fixed positions on the company's form: the
// list of entry notes, the carrier completed from the supplier, the page
// against expected files.
class TstEmissaoNotaNegociar : public QObject
{
    Q_OBJECT
    int semTransportador = 0;
    // Both keys are filled in by initTestCase and stay the same afterwards.
    int comTransportador = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The hour is fixed as well as the date, since the printed text is compared with a stored
        // file.
        Clock::setFixed(QDateTime(kHoje, QTime(14, 35, 20)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Db::exec(QStringLiteral("UPDATE cadempresa SET endereco = 'RUA DO OURO', numero = '77', bairro = 'CENTRO',"
                                " cidade = 'JUAZEIRO DO NORTE', uf = 'CE', cep = '63010-000'"));
        Db::exec(QStringLiteral(
            "INSERT INTO cadfornec (codfornec, fornecedor, cgc, cpf, endereco, bairro, cep, cidade, tel1, uf, ie)"
            " VALUES (?, 'JOSÉ RIBAMAR JOIAS', '', '123.456.789-09', 'AV. PADRE CÍCERO', 'SÃO MIGUEL', '63020-100',"
            "  'CRATO', '(88)3521-0000', 'CE', 'ISENTO'),"
            " (?, 'DISTRIBUIDORA NORTE LTDA', '11.222.333/0001-81', '', 'RUA B', 'CENTRO', '60000-000',"
            "  'FORTALEZA', '(85)3222-1100', 'CE', '06.123.456-7')"),
            {kSemCNPJ, kComCNPJ});
        for (int i = 1; i <= 20; ++i)
            Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, peso, revenda)"
                                    " VALUES (?, ?, 'UN', 0.25, 'S')"),
                     {i, QStringLiteral("ANEL MODELO %1").arg(i, 2, 10, QLatin1Char('0'))});
        // The typed null QVariant stores NULL as the carrier, which is the case the form completes
        // from the supplier. An empty obs goes with it.
        semTransportador = notaEntrada(300, kSemCNPJ, 3, 1, QVariant(QMetaType(QMetaType::QString)), QString());
        // Twenty lines are one more than the 19 the form prints. The 200 characters of the
        // observation stay 200, because "MERCADORIA DE" is 13 long and replaces 13 of them.
        comTransportador = notaEntrada(301, kComCNPJ, 20, 0, QStringLiteral("TRANSPORTADORA RAPIDA"),
                                       QString(200, QLatin1Char('x')).replace(0, 13, QStringLiteral("MERCADORIA DE")));
        Db::exec(QStringLiteral("UPDATE nfentradas SET CNPJTransportador = '99.888.777/0001-66', PlacaVeiculo = 'HXP1020',"
                                " UFVeiculo = 'CE' WHERE numtransent = ?"),
                 {comTransportador});
    }

    // Opening completes a note without carrier from its supplier; one with a carrier keeps it.
    void transportadorDoFornecedor()
    {
        RecordingDialogs dialogs;
        {
            // The inner block destroys the form before the row is read back below.
            TfrmEmissaoNotaNegociar f(nullptr, semTransportador);
            QCOMPARE(f.edtTransportador->text(), QStringLiteral("JOSÉ RIBAMAR JOIAS"));
            QCOMPARE(f.edtEnderecoTrasportador->text(), QStringLiteral("AV. PADRE CÍCERO"));
            QCOMPARE(f.edtCidadeTransportador->text(), QStringLiteral("CRATO"));
            QCOMPARE(f.edtUFTransportador->text(), QStringLiteral("CE"));
            QCOMPARE(f.edtIETransportador->text(), QStringLiteral("ISENTO"));
            QCOMPARE(f.edtCPFTransportador->text(), QStringLiteral("123.456.789-09"));
            QCOMPARE(f.DBGrid1->quantidade(), 3);
            QCOMPARE(f.DBRadioGroup1->itemIndex(), 1);
        }
        // No button was pressed, so this shows that the completed carrier is also written to the
        // note, not just displayed.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Transportador FROM nfentradas WHERE numtransent = ?"),
                            {semTransportador})
                     .toString(),
                 QStringLiteral("JOSÉ RIBAMAR JOIAS"));
        TfrmEmissaoNotaNegociar g(nullptr, comTransportador);
        QCOMPARE(g.edtTransportador->text(), QStringLiteral("TRANSPORTADORA RAPIDA"));
        // This supplier does have an address, RUA B. An empty box shows that nothing of the
        // supplier was mixed with a carrier already named on the note.
        QVERIFY(g.edtEnderecoTrasportador->text().isEmpty());
        QCOMPARE(g.DBRadioGroup1->itemIndex(), 0);
    }

    void impressao_data()
    {
        // `qual` 0 is the note that had no carrier and 1 the one with 20 lines; `caso` is the
        // folder holding expected.txt, and `avisos` the number of warnings expected.
        QTest::addColumn<int>("qual");
        QTest::addColumn<bool>("usarObs");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("avisos");
        // CPF of the supplier, freight by the receiver ("2"), the fixed tax text.
        QTest::newRow("fornecedor sem CNPJ") << 0 << false << "nota_negociar" << 0;
        // 20 items: 19 printed and the warning; the note's own observation.
        QTest::newRow("itens excedidos e observacao") << 1 << true << "nota_negociar_obs" << 1;
    }
    void impressao()
    {
        QFETCH(int, qual);
        QFETCH(bool, usarObs);
        QFETCH(QString, caso);
        QFETCH(int, avisos);
        const int k = qual == 0 ? semTransportador : comTransportador;
        RecordingDialogs dialogs;
        TfrmEmissaoNotaNegociar f(nullptr, k);
        UiTest::show(&f);
        // The plate typed here must be in the table after printing. naoImprime later expects this
        // same KLM3030.
        if (qual == 0) {
            UiTest::type(f.edtPlacaVeiculo, QStringLiteral("KLM3030"));
            UiTest::type(f.edtUFVeiculo, QStringLiteral("PE"));
        }
        f.CheckBox2->setChecked(usarObs);
        QString texto;
        int paginas = 0;
        // The text and page count are copied before the comparisons, because a failed QCOMPARE
        // returns from the lambda at once. The lambda refers to this function's locals, so it may
        // not stay installed after the function ends.
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &doc) {
            texto = doc.plainText();
            paginas = doc.pageCount();
            QCOMPARE(doc.lines(), 68);
            QCOMPARE(doc.columns(), 92);
            QCOMPARE(doc.title(), QStringLiteral("Impressao de Notas Fiscais"));
        });
        dialogs.answers = {true};
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        // The former output is put back before the checks below: a failing one returns immediately
        // and would leave the lambda holding dead references.
        TextPrinter::setOutput(anterior);
        QVERIFY(dialogs.contains(QStringLiteral("Deseja imprimir nota fiscal agora?")));
        QCOMPARE(dialogs.count(Dialogs::Kind::Warning), avisos);
        QCOMPARE(paginas, 1);
        ExpectedText::compare(texto, CaseDir(caso) + QStringLiteral("/expected.txt"));
        if (qual == 0)
            QCOMPARE(Db::scalar(QStringLiteral("SELECT PlacaVeiculo FROM nfentradas WHERE numtransent = ?"), {k})
                         .toString(),
                     QStringLiteral("KLM3030"));
    }

    // The observation keeps the column's 255 characters, an emoji one of
    // them; one more is refused before anything is stored or printed.
    void observacaoEmCaracteres_data()
    {
        QTest::addColumn<QString>("obs");
        QTest::addColumn<bool>("aceita");
        QString obs;
        // Each emoji takes two UTF-16 units, so the accepted text has a QString size of 510 for
        // 255 characters. A limit measured with size() would refuse it; adding "A" gives 511 units
        // and 256 characters.
        for (int i = 0; i < 255; ++i)
            obs += QStringLiteral("\U0001F4E6");
        QTest::newRow("255 emoji") << obs << true;
        QTest::newRow("256 characters") << obs + QStringLiteral("A") << false;
    }
    void observacaoEmCaracteres()
    {
        QFETCH(QString, obs);
        QFETCH(bool, aceita);
        // Clears what the setup or the previous row stored, so that a NULL found after a refusal
        // proves nothing was written. The printing test, which needs the original observation, has
        // already run.
        Db::exec(QStringLiteral("UPDATE nfentradas SET obs = NULL WHERE numtransent = ?"), {comTransportador});
        RecordingDialogs dialogs;
        TfrmEmissaoNotaNegociar f(nullptr, comTransportador);
        UiTest::show(&f);
        f.Memo1->setPlainText(obs);
        int impressas = 0;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &) { ++impressas; });
        dialogs.answers = {true};
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        TextPrinter::setOutput(anterior);
        const QVariant gravada =
            Db::scalar(QStringLiteral("SELECT obs FROM nfentradas WHERE numtransent = ?"), {comTransportador});
        if (aceita) {
            QCOMPARE(gravada.toString(), obs);
            QCOMPARE(impressas, 1);
        } else {
            QVERIFY(dialogs.contains(QStringLiteral("A observação pode ter no máximo 255 caracteres.")));
            QVERIFY(gravada.isNull());
            QCOMPARE(impressas, 0);
        }
    }

    // Each box of the form holds its figure whole, a blank from the next, up
    // to the most it holds at 20 cpi (a rate of 100 beside a total of the
    // box's width, a shop's 300,00 beside a two-digit rate); a note with a
    // figure past its box is refused naming it, nothing printed.
    void figurasNasCaixas_data()
    {
        QTest::addColumn<double>("qt");
        QTest::addColumn<double>("preco");
        QTest::addColumn<double>("aliquota");
        QTest::addColumn<QString>("campo");   // a total of the note's head, set to `totalNota`
        QTest::addColumn<double>("totalNota");
        QTest::addColumn<QString>("recusa");
        const QString total = QStringLiteral("vltotalnf"), base = QStringLiteral("bsicms");
        QTest::newRow("loja") << 3.0 << 100.0 << 18.0 << total << 300.0 << QString();
        QTest::newRow("aliquota de 100") << 3.0 << 100.0 << 100.0 << total << 300.0 << QString();
        // 100 x 9.999.999,99 = 999.999.999,00, so price, item total and ICMS base are all near
        // their limits while the note must still print.
        QTest::newRow("maiores que cabem") << 100.0 << 9999999.99 << 100.0 << base << 999999999.99 << QString();
        QTest::newRow("quantidade de seis algarismos") << 999999.0 << 1.0 << 17.0 << total << 999999.0 << QString();
        QTest::newRow("total da nota") << 1.0 << 1.0 << 17.0 << total << 9999999999999.99 << QString();
        // One cent above the price accepted in the earlier row. The item total is the same ten
        // million, which its own box can hold, so the price is the figure named.
        QTest::newRow("preco") << 1.0 << 10000000.0 << 17.0 << total << 10000000.0
                               << QStringLiteral("O preço do item 1 (10.000.000,00)");
        QTest::newRow("total") << 101.0 << 9999999.99 << 17.0 << total << 1000.0
                               << QStringLiteral("O total do item 1 (1.009.999.998,99)");
        // One cent above the largest base accepted earlier, with a 1 x 1 item so that no other
        // figure is in question.
        QTest::newRow("base do ICMS") << 1.0 << 1.0 << 17.0 << base << 1000000000.0
                                      << QStringLiteral("A base do ICMS (1.000.000.000,00)");
    }
    void figurasNasCaixas()
    {
        QFETCH(double, qt);
        QFETCH(double, preco);
        QFETCH(double, aliquota);
        QFETCH(QString, campo);
        QFETCH(double, totalNota);
        QFETCH(QString, recusa);
        const int k = notaEntrada(310, kComCNPJ, 1, 0, QStringLiteral("TRANSPORTADORA RAPIDA"), QString());
        // The column's name from the table's own list.
        Db::exec(QStringLiteral("UPDATE nfentradas SET aliqicms = ?, %1 = ? WHERE numtransent = ?")
                     .arg(campo == QLatin1String("bsicms") ? QStringLiteral("bsicms") : QStringLiteral("vltotalnf")),
                 {aliquota, totalNota, k});
        // Replaces the 1 x 10 that notaEntrada gave the single line. The head is not recalculated
        // from it, so each row tests its item and its head figure independently.
        Db::exec(QStringLiteral("UPDATE nfentradasitens SET qtent = ?, prcompra = ? WHERE numtransent = ?"),
                 {qt, preco, k});
        RecordingDialogs dialogs;
        PrintCheck::setEnabled(true);
        // The result is discarded so that the faults taken after printing belong to this note
        // alone.
        PrintCheck::take();
        bool impresso = false;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &) { impresso = true; });
        {
            TfrmEmissaoNotaNegociar f(nullptr, k);
            UiTest::show(&f);
            dialogs.answers = {true};
            QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        }
        TextPrinter::setOutput(anterior);
        const QList<PrintFault> faltas = PrintCheck::take();
        PrintCheck::setEnabled(false);
        // The note is deleted before anything is checked, since a failing check returns early.
        // Left behind, note 310 would come first in the list and make three rows where `lista`
        // expects two.
        Db::exec(QStringLiteral("DELETE FROM nfentradasitens WHERE numtransent = ?"), {k});
        Db::exec(QStringLiteral("DELETE FROM nfentradas WHERE numtransent = ?"), {k});
        QStringList texto;
        for (const PrintFault &f : faltas)
            texto << f.describe();
        // Holds for refused notes too: the refusal must come without any print fault being
        // recorded.
        QVERIFY2(faltas.isEmpty(), qPrintable(texto.join(QLatin1Char('\n'))));
        QCOMPARE(impresso, recusa.isEmpty());
        if (!recusa.isEmpty())
            QVERIFY2(dialogs.contains(recusa + QStringLiteral(" não cabe no seu campo do formulário da nota fiscal."
                                                              " A nota não foi impressa.")),
                     qPrintable(dialogs.last()));
    }

    // Answering No prints nothing and stores nothing.
    void naoImprime()
    {
        RecordingDialogs dialogs;
        TfrmEmissaoNotaNegociar f(nullptr, semTransportador);
        UiTest::show(&f);
        UiTest::type(f.edtPlacaVeiculo, QStringLiteral("ZZZ0000"));
        bool impresso = false;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &) { impresso = true; });
        dialogs.answers = {false};
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        TextPrinter::setOutput(anterior);
        QVERIFY(!impresso);
        // KLM3030 is the plate stored by `impressao`, so this test fails if run alone. ZZZ0000
        // here would mean that answering No still saved the form.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT PlacaVeiculo FROM nfentradas WHERE numtransent = ?"),
                            {semTransportador})
                     .toString(),
                 QStringLiteral("KLM3030"));
    }

    // The list: highest number first; a double click opens the chosen note's print screen.
    void lista()
    {
        RecordingDialogs dialogs;
        TfrmRetornoNotaNegociar f;
        UiTest::show(&f);
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("numnota")).toInt(), 301);
        // Moves from note 301 to note 300, whose key is the one expected at the end.
        f.DBGrid1->proximo();
        bool visto = false;
        int aberta = 0;
        // Registered before the row is chosen, so the callback is ready when the print form opens.
        // It notes the key and closes the form by its exit button; `visto` tells a form that never
        // opened from one opened on the wrong note.
        UiTest::quandoAberta<TfrmEmissaoNotaNegociar>(
            [&aberta](TfrmEmissaoNotaNegociar *e) {
                aberta = e->numtransent();
                QTest::mouseClick(e->btnSair, Qt::LeftButton);
            },
            &visto);
        f.DBGrid1->escolheAtual();
        QVERIFY(visto);
        QCOMPARE(aberta, semTransportador);
    }
};

// The forms are widgets and need the QApplication this macro creates. The .moc is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstEmissaoNotaNegociar)
#include "tst_emissaonotanegociar.moc"
