#include "payables/telaspayables.h"
#include "payables/tfrmfolhapgto.h"
#include "platform/clock.h"
#include "platform/db.h"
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

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_telasfolha");



} // namespace

using namespace AjudaTelas;

// The payroll screen: a payslip typed, its net, its print, and a paid one
// shown read-only.
class TstTelasFolha : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    QList<QStringList> paginas;
    QList<QStringList> escritas;   // the same pages as written (TextPrinter::writtenTexts)
    TextPrinter::Output saidaAnterior;

    void digita(TfrmFolhaPgto &f, const QString &func, const QString &venc, QRadioButton *tipo,
                const QList<std::pair<QString, QString>> &valores)
    {
        f.btnNovo->click();
        QVERIFY(f.tabDetalhes->isEnabled());
        digitaESai(f.edtCodFunc, func);
        UiTest::type(f.edtDtVenc, venc);
        if (tipo)
            tipo->click();
        for (const auto &[coluna, texto] : valores)
            digitaESai(f.campo(coluna), texto);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2031, 3, 20), QTime(9, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("UPDATE cadempresa SET razaosocial = 'LOJA BOA LTDA', endereco = 'RUA C', numero = '5',"
                                " cnpj = '11.222.333/0001-44'"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (3, 'ANA LIMA'), (4, 'BRUNO REIS')"));
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) {
            paginas += p.pageTexts();
            escritas += p.writtenTexts();
        });
    }
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        paginas.clear();
        escritas.clear();
    }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        RegistraTelasPayables();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmFolhaPgto")));
    }

    // Base 1.000, INSS 80, vouchers 100, FGTS 80, commission 50, prize 20:
    // net 890,00; the print lists the prize as an earning and its sums add
    // up to the net; the FGTS line carries the base and the FGTS.
    void holeriteDigitadoEImpresso()
    {
        TfrmFolhaPgto f;
        UiTest::show(&f);
        digita(f, QStringLiteral("3"), QStringLiteral("05/03/2031"), f.rbOlerite,
               {{"SalBase", "1.000,00"}, {"INSS", "80"}, {"Vales", "100"}, {"FGTS", "80"}, {"VlComissao", "50"},
                {"Premio", "20"}, {"Faltas", "2"}});
        QCOMPARE(f.lblNome->text(), QStringLiteral("ANA LIMA"));
        QCOMPARE(f.lblLiquido->text(), QStringLiteral("890,00"));
        f.btnSalvar->click();
        QVERIFY2(!f.tabDetalhes->isEnabled(), qPrintable(dialogs->last()));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE olerite = 'S' AND vlpago = 890"
                                      " AND tipo = 'O' AND FGTS = 80 AND Faltas = 2")),
                 1);
        QCOMPARE(f.lista()->rowCount(), 1);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        f.chkImprimirObs->setChecked(true);
        UiTest::type(f.edtObs, QStringLiteral("BOAS FERIAS"));
        f.ImprimirHolerite1Click();
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas.first();
        QCOMPARE(p.size(), 33);
        QVERIFY2(p[2].contains(QStringLiteral("Marco/2031")), qPrintable(p[2]));
        QVERIFY2(p[4].contains(QStringLiteral("ANA LIMA")), qPrintable(p[4]));
        const QStringList esperadas = {QStringLiteral("01    Salario"), QStringLiteral("04    Comissao"),
                                       QStringLiteral("14    Premio"), QStringLiteral("06    INSS"),
                                       QStringLiteral("08    Vale")};
        for (int i = 0; i < esperadas.size(); ++i)
            QVERIFY2(p[8 + i].trimmed().startsWith(esperadas[i]), qPrintable(p[8 + i]));
        QVERIFY2(p[10].contains(QStringLiteral("20,00")), qPrintable(p[10]));
        QVERIFY2(p[24].contains(QStringLiteral("1.070,00")) && p[24].contains(QStringLiteral("180,00"))
                     && p[24].contains(QStringLiteral("Observacao")),
                 qPrintable(p[24]));
        QVERIFY2(p[25].contains(QStringLiteral("BOAS FERIAS")), qPrintable(p[25]));
        QVERIFY2(p[26].trimmed() == QStringLiteral("890,00"), qPrintable(p[26]));
        QVERIFY2(p[28].count(QStringLiteral("1.000,00")) == 3 && p[28].contains(QStringLiteral("80,00")),
                 qPrintable(p[28]));
    }

    // Every earning and the FGTS at the most their boxes take
    // (999.999.999,99): a gross of 4.999.999.999,95, taken whole by the nine
    // deductions (their widest sum beside the earnings' on line 25) or by
    // none (the widest net, beside the observation on line 27), with an
    // observation as long as its box takes. The form's FGTS line keeps each
    // value inside its nine-column box, the observation goes on under itself
    // beside the net, and nothing on the page runs past it or over another
    // text.
    void holeriteLargo_data()
    {
        QTest::addColumn<QString>("desconto");   // each of the nine deductions
        QTest::addColumn<QString>("descontos");   // their sum, line 25
        QTest::addColumn<QString>("liquido");     // line 27
        QTest::addColumn<QString>("observacao");
        QString ferias;
        for (int i = 1; ferias.size() < 200; ++i)
            ferias += QStringLiteral("FERIAS DE %1 DIAS A PARTIR DO PROXIMO MES ").arg(i);
        QTest::newRow("descontos iguais ao bruto") << "555.555.555,55" << "4.999.999.999,95" << "0,00" << ferias.left(200);
        // A word that line 26 leaves to line 27, longer than it: line 27
        // full to its last column, beside the widest net.
        QTest::newRow("sem descontos") << "0" << "0,00" << "4.999.999.999,95"
                                       << QString(100, QLatin1Char('A')) + QLatin1Char(' ') + QString(99, QLatin1Char('B'));
    }
    void holeriteLargo()
    {
        QFETCH(QString, desconto);
        QFETCH(QString, descontos);
        QFETCH(QString, liquido);
        QFETCH(QString, observacao);
        const QString teto = QStringLiteral("999.999.999,99");
        TfrmFolhaPgto f;
        UiTest::show(&f);
        QList<std::pair<QString, QString>> valores;
        for (const char *c : {"SalBase", "SalFamilia", "Premio", "VlHrExtra", "VlComissao", "FGTS"})
            valores.append({QLatin1String(c), teto});
        for (const char *c : {"VlFaltas", "INSS", "Confederativa", "Vales", "Sindicato", "adiantsalario", "gas",
                              "odontosystem", "valesandalia"})
            valores.append({QLatin1String(c), desconto});
        digita(f, QStringLiteral("3"), QStringLiteral("06/03/2031"), f.rbOlerite, valores);
        QCOMPARE(f.lblLiquido->text(), liquido);
        f.btnSalvar->click();
        // Gone again afterwards: the other cases count this month's payslips.
        const auto apaga = qScopeGuard([] {
            Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE olerite = 'S' AND dtvencimento = '2031-03-06'"));
        });
        QVERIFY2(!f.tabDetalhes->isEnabled(), qPrintable(dialogs->last()));
        const int linha = [&f] {
            for (int r = 0; r < f.lista()->rowCount(); ++r)
                if (f.DBGrid1->model()->index(r, 0).data().toString() == QLatin1String("06/03/2031"))
                    return r;
            return -1;
        }();
        QVERIFY(linha >= 0);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linha, 0));
        f.chkImprimirObs->setChecked(true);
        UiTest::type(f.edtObs, observacao);
        QCOMPARE(f.edtObs->text(), observacao);
        const QStringList faltas = PrintFaults::of([&f] { f.ImprimirHolerite1Click(); });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(escritas.size(), 1);
        QMap<int, QStringList> porLinha;   // the texts of each line, as "first|last|text"
        for (const QString &e : escritas.first())
            porLinha[e.section(QLatin1Char('|'), 0, 0).toInt()] << e.section(QLatin1Char('|'), 1);
        // Base at 7, 17 and 33, FGTS at 47: each whole inside its box.
        const QList<int> caixas = {7, 17, 33, 47};
        QCOMPARE(porLinha.value(29).size(), caixas.size());
        for (int i = 0; i < caixas.size(); ++i) {
            const QStringList c = porLinha.value(29).at(i).split(QLatin1Char('|'));
            QCOMPARE(c.at(2), teto);
            QVERIFY2(c.at(0).toInt() >= caixas.at(i) && c.at(1).toInt() <= caixas.at(i) + 8, qPrintable(c.join('|')));
        }
        // The observation whole over lines 26 to 28, the net on 27 after it.
        QStringList partes;
        for (int l : {26, 27, 28})
            for (const QString &e : porLinha.value(l))
                if (e.section(QLatin1Char('|'), 0, 0) == QLatin1String("3"))
                    partes << e.section(QLatin1Char('|'), 2);
        QVERIFY2(partes.size() > 1, qPrintable(partes.join('\n')));
        QCOMPARE(partes.join(QString()).remove(QLatin1Char(' ')), QString(observacao).remove(QLatin1Char(' ')));
        QVERIFY2(porLinha.value(27).last().endsWith(QLatin1String("|") + liquido),
                 qPrintable(porLinha.value(27).join(' ')));
        // The two sums on line 25, the earnings' ending a blank column
        // before the deductions' begins.
        const QStringList somas = porLinha.value(25).mid(0, 2);
        QCOMPARE(somas.size(), 2);
        QCOMPARE(somas.at(0).section(QLatin1Char('|'), 2), QStringLiteral("4.999.999.999,95"));
        QCOMPARE(somas.at(1).section(QLatin1Char('|'), 2), descontos);
        QVERIFY2(somas.at(0).section(QLatin1Char('|'), 1, 1).toInt() + 1 < somas.at(1).section(QLatin1Char('|'), 0, 0).toInt(),
                 qPrintable(somas.join(' ')));
    }

    void holeriteRecusado_data()
    {
        QTest::addColumn<QString>("func");
        QTest::addColumn<QString>("base");   // "Sal. Base:", when typed
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("unknown employee") << "99" << "" << "SalBase" << "100" << "funcionário";
        QTest::newRow("negative INSS") << "3" << "" << "INSS" << "-5" << "INSS";
        QTest::newRow("unparsable prize") << "3" << "" << "Premio" << "abc" << "Prêmio";
        // A count of days is whole: a fraction is refused, never rounded
        // into the whole column.
        QTest::newRow("fraction of absences") << "3" << "" << "Faltas" << "2,5" << "Qt. Faltas";
        // Past what the payslip's form holds.
        QTest::newRow("past the form") << "3" << "" << "FGTS" << "1.000.000.000,00"
                                       << "O valor digitado em \"FGTS\" não é válido: informe um valor de 0,00 a"
                                          " 999.999.999,99";
        QTest::newRow("vouchers past the gross")
            << "3" << "1.000,00" << "Vales" << "1.500,00"
            << "Os descontos não podem ser maiores que o salário bruto (1.000,00): com o campo \"Vales\" eles somam"
               " 1.500,00.";
    }
    void holeriteRecusado()
    {
        QFETCH(QString, func);
        QFETCH(QString, base);
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        TfrmFolhaPgto f;
        UiTest::show(&f);
        dialogs->defaultAnswer = false;   // no list search for an unknown employee
        QList<std::pair<QString, QString>> valores = {{coluna, valor}};
        if (!base.isEmpty())
            valores.prepend({QStringLiteral("SalBase"), base});
        digita(f, func, QStringLiteral("05/03/2031"), f.rbOlerite, valores);
        f.btnSalvar->click();
        QVERIFY2(dialogs->contains(mensagem), qPrintable(dialogs->last()));
        QVERIFY(f.tabDetalhes->isEnabled());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes);
    }

    // An advance prints "Adiantamento"; "Imprimir Todos" gives a page a
    // payslip with its own month; "Somente em aberto" leaves out the paid
    // one, which opens read-only.
    void todosEPago()
    {
        TfrmFolhaPgto f;
        UiTest::show(&f);
        // No type chosen: refused, nothing stored.
        const int antes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contaspagar")).toInt();
        digita(f, QStringLiteral("4"), QStringLiteral("10/01/2031"), nullptr, {{"SalBase", "400"}});
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, selecione o tipo do holerite.")));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contaspagar")).toInt(), antes);
        f.btnCancelar->click();
        UiTest::type(f.edtData1, QStringLiteral("01/01/2031"));
        digita(f, QStringLiteral("4"), QStringLiteral("10/01/2031"), f.rbAdiantamento, {{"SalBase", "400"}});
        f.btnSalvar->click();
        digita(f, QStringLiteral("4"), QStringLiteral("10/02/2031"), f.rbOlerite, {{"SalBase", "1.200"}});
        f.btnSalvar->click();
        QCOMPARE(f.lista()->rowCount(), 3);
        f.ImprimirTodos1Click();
        QCOMPARE(paginas.size(), 3);
        QVERIFY2(paginas[0][2].contains(QStringLiteral("Janeiro/2031")), qPrintable(paginas[0][2]));
        QVERIFY2(paginas[0][8].contains(QStringLiteral("Adiantamento")), qPrintable(paginas[0][8]));
        QVERIFY2(paginas[1][2].contains(QStringLiteral("Fevereiro/2031")), qPrintable(paginas[1][2]));
        QVERIFY2(paginas[2][2].contains(QStringLiteral("Marco/2031")), qPrintable(paginas[2][2]));

        Db::exec(QStringLiteral("UPDATE contaspagar SET dtpagamento = '2031-02-10' WHERE olerite = 'S'"
                                " AND dtvencimento = '2031-01-10'"));
        f.chkAberto->click();
        QCOMPARE(f.lista()->rowCount(), 2);
        f.chkAberto->click();
        QCOMPARE(f.lista()->rowCount(), 3);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        f.DBGrid1DblClick();
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QVERIFY(!f.btnAlterar->isEnabled());
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
        f.DBGrid1DblClick();
        QVERIFY(f.btnAlterar->isEnabled());
    }
};

QTEST_MAIN(TstTelasFolha)
#include "tst_telasfolha.moc"
