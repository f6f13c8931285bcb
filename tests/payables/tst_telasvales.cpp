#include "payables/telaspayables.h"
#include "payables/tfrmvales.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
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
    QList<QStringList> paginas;
    TextPrinter::Output saidaAnterior;
    QDate hoje;

    // Types a voucher on the entry screen and saves it.
    void digitaVale(TfrmInclusaoVale &f, const QString &func, const QString &venc, const QString &valor,
                    const QString &historico)
    {
        f.btnNovoClick();
        QVERIFY(f.edtCodFunc->isEnabled());
        QVERIFY(!f.btnNovo->isEnabled());
        digitaESai(f.edtCodFunc, func);
        UiTest::type(f.edtDtVenc, venc);
        UiTest::type(f.edtValor, valor);
        UiTest::foca(f.memHistorico);
        QTest::keyClicks(f.memHistorico, historico);
        f.btnSalvar->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        Clock::setFixed(QDateTime(hoje, QTime(9, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("UPDATE cadparametos SET moedadinheiro = 1, contavale = 15"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, cpf) VALUES (3, 'ANA LIMA', '123.456.789-00'),"
                                " (4, 'BRUNO REIS', '987.654.321-00')"));
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) { paginas += p.pageTexts(); });
    }
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        paginas.clear();
    }
    void cleanup() { dialogs.reset(); }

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
        for (const RecordingDialogs::Shown &m : dialogs->shown)
            if (m.text == QLatin1String("Vale gravado com sucesso!"))
                QCOMPARE(m.kind, Dialogs::Kind::Information);
        QVERIFY(f.btnNovo->isEnabled());
        QVERIFY(!f.edtCodFunc->isEnabled());
        const qint64 codvale = f.lblCodVale->text().toLongLong();
        QVERIFY(codvale > 0);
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
        QCOMPARE(b.lista()->rowCount(), 1);
        b.DBGrid1->setCurrentIndex(b.DBGrid1->model()->index(0, 0));
        dialogs->answers = {true};
        b.btnQuitar->click();
        QVERIFY2(dialogs->contains(QStringLiteral("Vale quitado com sucesso.")), qPrintable(dialogs->last()));
        QCOMPARE(b.lista()->rowCount(), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE codfunc = 3 AND vlliq = 150.5"
                                      " AND dtquitacao IS NOT NULL")),
                 1);
        f.lista()->refresh();
        QCOMPARE(f.lista()->rowCount(), 0);
    }

    // One real prints the singular currency word.
    void umReal()
    {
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
        QTest::addColumn<QString>("func");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("unknown employee") << "99" << "10,00" << "Funcionário inexistentente";
        QTest::newRow("value 0") << "3" << "0" << "valor para o vale";
        const QString leitor = QStringLiteral("O valor digitado em \"Valor\" não é válido");
        QTest::newRow("negative value") << "3" << "-5,00" << leitor;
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
        dialogs->answers = {true};
        digitaVale(f, func, QStringLiteral("05/06/2031"), valor, QStringLiteral("teste"));
        QVERIFY2(dialogs->contains(mensagem), qPrintable(dialogs->last()));
        QVERIFY(!dialogs->contains(QStringLiteral("Vale gravado com sucesso!")));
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
        Db::exec(QStringLiteral("DELETE FROM vale"));
        Db::exec(QStringLiteral("INSERT INTO vale (codfunc, dtvale, dtvenc, valor, historico, quitado) VALUES"
                                " (4, ?, ?, 10, 'V', 'N'), (4, ?, ?, 20, 'H', 'N'), (4, ?, ?, 30, 'F', 'N')"),
                 {hoje, hoje.addDays(-1), hoje, hoje, hoje, hoje.addDays(5)});
        const auto confere = [](SearchList *lista, QTableView *grade) {
            QCOMPARE(lista->rowCount(), 3);
            for (int linha = 0; linha < 3; ++linha) {
                const double valor = lista->valueAt(linha, QStringLiteral("valor")).toDouble();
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

QTEST_MAIN(TstTelasVales)
#include "tst_telasvales.moc"
