/*
 * Exercises three expense screens through their own widgets and checks what reaches contaspagar.
 * The schema, the Session values and the fixed clock are shared: initTestCase fills them once, and
 * init puts back the current load and a new dialog recorder before each case. A screen case builds
 * its form after that, presses btnNovo to unlock the boxes, fills them, queues the answers to the
 * coming questions and only then clicks. Written titles stay in the table from case to case, so
 * the checks compare row counts before and after, or read the newest row.
 */
#include "payables/telaspayables.h"
#include "payables/pesquisasfuncionarios.h"
#include "payables/tfrmdespesas.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/payables/ajudatelas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <memory>

using namespace AjudaTelas;

namespace {
const QString kSchema = QStringLiteral("tst_telasdespesas");

// The one paid title written last.
QSqlRecord ultimoTitulo()
{
    // The highest coddebito stands for the latest insert. With no row, the empty QSqlRecord
    // returns invalid variants, so a check such as codfunc = 21 fails on 0 instead of crashing.
    return Db::first(QStringLiteral("SELECT codfunc, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda,"
                                    " historico, codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa, codlote"
                                    " FROM contaspagar ORDER BY coddebito DESC LIMIT 1"))
        .value_or(QSqlRecord());
}
int titulos()
{
    // Counts the rows of all cases so far, so a caller takes it before the click and compares with
    // that, not with a fixed number.
    return conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
}
} // namespace

// The travel expense, the travel voucher and the employee expense, each a
// payable written already paid, driven as a person does.
class TstTelasDespesas : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Today as the database sees it, read once and also given to the fixed clock, so dates from
    // either source match in the checks.
    QDate hoje;

private Q_SLOTS:
    void initTestCase()
    {
        // Under this locale the point groups thousands and the comma starts the decimals, as in
        // the typed "1.234,56".
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Asked of the server and not of this machine, whose date may differ around midnight or in
        // another time zone.
        hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        Clock::setFixed(QDateTime(hoje, QTime(9, 0)));
        Session::CodUsuario = QStringLiteral("4");
        Session::NomeUsuario = QStringLiteral("MARIA");
        // Till 3 differs from the 1 that the travel expense stores in codbanco, so the two sources
        // can't be confused.
        Session::CodCaixa = QStringLiteral("3");
        // The cash kind is 5 so that it can be told from the fixed 1 expected of the voucher; 40
        // and 41 likewise keep the two travel accounts apart.
        Db::exec(QStringLiteral("UPDATE cadparametos SET moedadinheiro = 5, ContaDespesaViagem = 40,"
                                " ContaDespesaValeViagem = 41"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa) VALUES"
                                " (40, 'DESPESAS DE VIAGEM', 'S'), (41, 'VALES DE VIAGEM', 'S'), (42, 'REFEIÇÕES', 'S')"));
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, caixa) VALUES (6, 'BANCO SUL', 'N')"));
        // Employee 22 has a NULL nickname for the voucher row that must end in " - ".
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, apelido) VALUES (21, 'JOAO VENDEDOR', 'JOTA'),"
                                " (22, 'PEDRO SEM APELIDO', NULL)"));
    }
    void init()
    {
        // Qt Test runs init before each data row as well, so no row sees the questions or leftover
        // answers of another.
        dialogs = std::make_unique<RecordingDialogs>();
        // Needed each time, because "Sair" in despesaDeViagem sets the load and its seller to "0".
        Session::CodCarregamento = QStringLiteral("8");
        Session::NomeCarregamento = QStringLiteral("ROTA NORTE");
        Session::CodVendedorCarregamento = QStringLiteral("21");
    }
    // Destroys the recorder before init builds the next; the assignment there would otherwise
    // construct the new one while the old still lived.
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        RegistraTelasPayables();
        for (const char *t : {"TfrmLancContaPagarLote", "TfrmLancValesViagem", "TfrmDespesasFuncionarios"})
            QVERIFY2(ScreenRegistry::has(QLatin1String(t)), t);
    }

    // A travel expense: the load, the parameter account and today at
    // opening; the paid title carries the load's seller and the load; "Sair"
    // ends the current load.
    void despesaDeViagem()
    {
        TfrmLancContaPagarLote f;
        UiTest::show(&f);
        QCOMPARE(f.lblLote->text(), QStringLiteral("8 - ROTA NORTE"));
        QCOMPARE(f.edtCodConta->text(), QStringLiteral("40"));
        QCOMPARE(f.lblConta->text(), QStringLiteral("DESPESAS DE VIAGEM"));
        QCOMPARE(f.edtDtLancamento->date(), hoje);
        QVERIFY(!f.edtValor->isEnabled());
        f.btnNovo->click();
        QVERIFY(f.edtValor->isEnabled());
        QVERIFY(!f.btnSair->isEnabled());
        UiTest::type(f.edtValor, QStringLiteral("1.234,56"));
        UiTest::type(f.edtHistorico, QStringLiteral("pedagio"));
        // Two days back, to separate the dates: despite the box's name, the typed date goes to
        // dtvencimento and dtpagamento, while dtlancamento stays today.
        UiTest::type(f.edtDtLancamento, hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")));
        const int antes = titulos();
        // Queued before the click, since the question is asked and answered while click() runs.
        dialogs->answers = {true};
        f.btnSalvar->click();
        QVERIFY2(dialogs->contains(QStringLiteral("Deseja salvar este lançamento?")), qPrintable(dialogs->last()));
        QCOMPARE(titulos(), antes + 1);
        const QSqlRecord t = ultimoTitulo();
        QCOMPARE(t.value("codfunc").toInt(), 21);
        QCOMPARE(t.value("dtlancamento").toDate(), hoje);
        QCOMPARE(t.value("dtvencimento").toDate(), hoje.addDays(-2));
        QCOMPARE(t.value("dtpagamento").toDate(), hoje.addDays(-2));
        // QCOMPARE on doubles allows a tiny relative difference, so the decimal 1234.56 need not
        // survive bit for bit.
        QCOMPARE(t.value("valor").toDouble(), 1234.56);
        QCOMPARE(t.value("vlpago").toDouble(), 1234.56);
        // Comes from moedadinheiro in cadparametos, set to 5 in initTestCase.
        QCOMPARE(t.value("moeda").toString(), QStringLiteral("5"));
        // Typed as "pedagio": the history is stored in capitals.
        QCOMPARE(t.value("historico").toString(), QStringLiteral("PEDAGIO"));
        QCOMPARE(t.value("codconta").toInt(), 40);
        QCOMPARE(t.value("quitado").toString(), QStringLiteral("S"));
        QCOMPARE(t.value("codusur").toInt(), 4);
        QCOMPARE(t.value("nomeusur").toString(), QStringLiteral("MARIA"));
        QCOMPARE(t.value("codbanco").toInt(), 1);
        QCOMPARE(t.value("codusurbaixa").toInt(), 4);
        QCOMPARE(t.value("codlote").toInt(), 8);
        QVERIFY(f.btnNovo->isEnabled());
        QVERIFY(!f.edtValor->isEnabled());
        f.btnSair->click();
        QCOMPARE(Session::CodCarregamento, QStringLiteral("0"));
        QCOMPARE(Session::CodVendedorCarregamento, QStringLiteral("0"));
    }

    // A travel voucher: the seller's nickname ends the history (" - " and
    // nothing after it when there is none, the blank kept), the voucher
    // account, cash kind 1 and the user's till.
    void valeDeViagem_data()
    {
        QTest::addColumn<QString>("vendedor");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<int>("codfunc");
        QTest::newRow("com apelido") << "21" << "ADIANTAMENTO - JOTA" << 21;
        QTest::newRow("sem apelido") << "22" << "ADIANTAMENTO - " << 22;
    }
    void valeDeViagem()
    {
        QFETCH(QString, vendedor);
        QFETCH(QString, historico);
        QFETCH(int, codfunc);
        // Replaces the 21 set by init, so the row decides which employee the voucher is for.
        Session::CodVendedorCarregamento = vendedor;
        TfrmLancValesViagem f;
        UiTest::show(&f);
        // Unlike the travel expense, this screen opens without a date, so one has to be typed
        // before saving.
        QVERIFY(f.edtDtLancamento->isBlank());
        f.btnNovo->click();
        UiTest::type(f.edtValor, QStringLiteral("300"));
        UiTest::type(f.edtHistorico, QStringLiteral("adiantamento"));
        UiTest::type(f.edtDtLancamento, hoje.toString(QStringLiteral("dd/MM/yyyy")));
        dialogs->answers = {true};
        f.btnSalvar->click();
        const QSqlRecord t = ultimoTitulo();
        QCOMPARE(t.value("codfunc").toInt(), codfunc);
        QCOMPARE(t.value("historico").toString(), historico);
        QCOMPARE(t.value("codconta").toInt(), 41);
        QCOMPARE(t.value("moeda").toString(), QStringLiteral("1"));
        // The till is Session::CodCaixa, not the 1 used by the travel expense.
        QCOMPARE(t.value("codbanco").toInt(), 3);
        QCOMPARE(t.value("codlote").toInt(), 8);
        QCOMPARE(t.value("valor").toDouble(), 300.0);
    }

    // What the travel screens refuse before writing: no parameter account,
    // a value of 0, negative or unreadable, a blank date, and "Não".
    void viagemRecusada_data()
    {
        QTest::addColumn<bool>("vale");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("semConta");
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<QString>("mensagem");
        // Just a filled-in date: the rows that use it are stopped by something else.
        const QString d = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Rows that expect a refusal still carry a "Sim": if the check let them through, the
        // question would be accepted, a title written and the count comparison would fail.
        QTest::newRow("despesa sem conta") << false << "10" << d << true << true << "CONTA DE DESPESAS DE VIAGEM";
        QTest::newRow("vale sem conta") << true << "10" << d << true << true << "CONTA DE DESPESAS DE VALES DE VIAGEM";
        // Zero can be read as a number and gets its own message; the negative and the unreadable
        // value share another.
        QTest::newRow("valor zero") << false << "0,00" << d << false << true << "valor válido";
        QTest::newRow("valor negativo") << true << "-5" << d << false << true << "Informe um valor";
        QTest::newRow("valor ilegível") << false << "abc" << d << false << true << "Informe um valor";
        QTest::newRow("data em branco") << true << "10" << "" << false << true << "Dt. Lançamento";
        QTest::newRow("não confirmado") << false << "10" << d << false << false << "Deseja salvar este lançamento?";
    }
    void viagemRecusada()
    {
        QFETCH(bool, vale);
        QFETCH(QString, valor);
        QFETCH(QString, data);
        QFETCH(bool, semConta);
        QFETCH(bool, resposta);
        QFETCH(QString, mensagem);
        // Covers two forms of "no account": the expense row meets 0, the voucher row NULL. It
        // comes before the form is built because the account is already looked up at opening.
        if (semConta)
            Db::exec(QStringLiteral("UPDATE cadparametos SET ContaDespesaViagem = 0, ContaDespesaValeViagem = NULL"));
        // Both screens derive from TelaDespesaViagem, which holds the widgets used below, so one
        // body serves both.
        std::unique_ptr<TelaDespesaViagem> f;
        if (vale)
            f = std::make_unique<TfrmLancValesViagem>();
        else
            f = std::make_unique<TfrmLancContaPagarLote>();
        UiTest::show(f.get());
        f->btnNovo->click();
        UiTest::type(f->edtValor, valor);
        // The expense screen opens with today filled in; clearing leaves the row's date as the
        // only one.
        f->edtDtLancamento->clear();
        if (!data.isEmpty())
            UiTest::type(f->edtDtLancamento, data);
        const int antes = titulos();
        dialogs->answers = {resposta};
        f->btnSalvar->click();
        // Put back before the checks: a failing QVERIFY2 returns at once and would leave later
        // cases without accounts.
        Db::exec(QStringLiteral("UPDATE cadparametos SET ContaDespesaViagem = 40, ContaDespesaValeViagem = 41"));
        QVERIFY2(dialogs->contains(mensagem), qPrintable(dialogs->last()));
        QCOMPARE(titulos(), antes);
        // Save still being enabled shows that the entry stays open for correction after a refusal.
        QVERIFY(f->btnSalvar->isEnabled());
    }

    // An employee expense: the lookups fill the names; the title is paid
    // today from the chosen till or bank, its history without accents.
    void despesaDeFuncionario()
    {
        TfrmDespesasFuncionarios f;
        UiTest::show(&f);
        QCOMPARE(f.edtCodFunc->text(), QStringLiteral("0"));
        QVERIFY(!f.edtCodFunc->isEnabled());
        f.btnNovo->click();
        digitaESai(f.edtCodFunc, QStringLiteral("21"));
        QCOMPARE(f.lblNome->text(), QStringLiteral("JOAO VENDEDOR"));
        QCOMPARE(f.lblApelido->text(), QStringLiteral("JOTA"));
        digitaESai(f.edtCodConta, QStringLiteral("42"));
        QCOMPARE(f.lblConta->text(), QStringLiteral("REFEIÇÕES"));
        digitaESai(f.edtCodBanco, QStringLiteral("6"));
        QCOMPARE(f.lblBanco->text(), QStringLiteral("BANCO SUL"));
        f.edtHistorico->setText(QStringLiteral("ALMOÇO NA OBRA"));
        UiTest::type(f.edtValor, QStringLiteral("45,90"));
        const int antes = titulos();
        dialogs->answers = {true};
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Deseja confirmar esta despesa?")));
        QCOMPARE(titulos(), antes + 1);
        const QSqlRecord t = ultimoTitulo();
        QCOMPARE(t.value("codfunc").toInt(), 21);
        QCOMPARE(t.value("dtvencimento").toDate(), hoje);
        QCOMPARE(t.value("dtpagamento").toDate(), hoje);
        QCOMPARE(t.value("valor").toDouble(), 45.9);
        QCOMPARE(t.value("moeda").toString(), QStringLiteral("5"));
        QCOMPARE(t.value("historico").toString(), QStringLiteral("ALMOCO NA OBRA"));
        QCOMPARE(t.value("codconta").toInt(), 42);
        // The bank typed in the form, not the user's till 3.
        QCOMPARE(t.value("codbanco").toInt(), 6);
        // Load 8 is current in the session, yet this expense must not be tied to it.
        QVERIFY(t.value("codlote").isNull());
        QVERIFY(f.btnNovo->isEnabled());
        QVERIFY(!f.edtCodFunc->isEnabled());
    }

    // The employee expense refuses, in this order, a bad value, no
    // destination, a short history and an unknown employee; "Não" writes
    // nothing either.
    void despesaRecusada_data()
    {
        QTest::addColumn<QString>("func");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<QString>("mensagem");
        // Each refusal row spoils one field and leaves the others acceptable, so the message
        // points to a single check.
        QTest::newRow("valor zero") << "21" << "6" << "LANCHE DA EQUIPE" << "0,00" << true << "campo de valor";
        const QString leitor = QStringLiteral("O valor digitado em \"Valor\" não é válido");
        QTest::newRow("valor negativo") << "21" << "6" << "LANCHE DA EQUIPE" << "-3" << true << leitor;
        QTest::newRow("valor ilegível") << "21" << "6" << "LANCHE DA EQUIPE" << "x,1" << true << leitor;
        QTest::newRow("sem destino") << "21" << "0" << "LANCHE DA EQUIPE" << "10" << true << "campo Destino";
        // Six characters as typed but three once trimmed, so the surrounding blanks must not count
        // towards the minimum.
        QTest::newRow("histórico curto") << "21" << "6" << "  ABC " << "10" << true << "histórico válido";
        // Each emoji takes two UTF-16 units in a QString: size() gives 6 for these three
        // characters, and they must still be refused as too short.
        QTest::newRow("histórico de três emoji")
            << "21" << "6" << QStringLiteral("\U0001F600\U0001F600\U0001F600") << "10" << true << "histórico válido";
        QTest::newRow("funcionário zero") << "0" << "6" << "LANCHE DA EQUIPE" << "10" << true << "Código Funcionário";
        QTest::newRow("não confirmada") << "21" << "6" << "LANCHE DA EQUIPE" << "10" << false << "confirmar esta despesa";
    }
    void despesaRecusada()
    {
        QFETCH(QString, func);
        QFETCH(QString, banco);
        QFETCH(QString, historico);
        QFETCH(QString, valor);
        QFETCH(bool, resposta);
        QFETCH(QString, mensagem);
        TfrmDespesasFuncionarios f;
        UiTest::show(&f);
        f.btnNovo->click();
        // Typed without leaving the boxes: the lookups are not what is tried here.
        f.edtCodFunc->setText(func);
        f.edtCodBanco->setText(banco);
        f.edtHistorico->setText(historico);
        f.edtValor->setText(valor);
        const int antes = titulos();
        dialogs->answers = {resposta};
        f.btnSalvar->click();
        QVERIFY2(dialogs->contains(mensagem), qPrintable(dialogs->last()));
        QCOMPARE(titulos(), antes);
        QVERIFY(f.btnSalvar->isEnabled());
    }

    // An unknown employee code opens the employee search; the one chosen
    // there fills the box and the names.
    void funcionarioPelaPesquisa()
    {
        TfrmDespesasFuncionarios f;
        UiTest::show(&f);
        f.btnNovo->click();
        // Set through quandoAberta; without it, a search that never opened would go unnoticed by
        // the lambda's own checks.
        bool visto = false;
        // Armed before the code is typed, because leaving the box is what opens the search.
        UiTest::quandoAberta<TfrmProcFunc1>(
            [](TfrmProcFunc1 *p) {
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("PEDRO"));
                // A failure here returns from the lambda alone, before choose(); the name must
                // narrow the list to employee 22 for keyAt(0) to be the right key.
                QCOMPARE(p->list()->rowCount(), 1);
                p->choose(p->list()->keyAt(0));
            },
            &visto);
        digitaESai(f.edtCodFunc, QStringLiteral("999"));
        QVERIFY(visto);
        QCOMPARE(f.edtCodFunc->text(), QStringLiteral("22"));
        QCOMPARE(f.lblNome->text(), QStringLiteral("PEDRO SEM APELIDO"));
    }

    // "Cancelar" asks first; "Sim" locks the boxes again.
    void cancelaDespesa()
    {
        TfrmDespesasFuncionarios f;
        UiTest::show(&f);
        f.btnNovo->click();
        // Used in order: the first click gets "Não" and the boxes stay open, the second gets "Sim"
        // and locks them.
        dialogs->answers = {false, true};
        f.btnCancelar->click();
        QVERIFY(f.edtCodFunc->isEnabled());
        f.btnCancelar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Deseja cancelar esta despesa?")));
        QVERIFY(!f.edtCodFunc->isEnabled());
        QVERIFY(f.btnNovo->isEnabled());
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstTelasDespesas)
#include "tst_telasdespesas.moc"
