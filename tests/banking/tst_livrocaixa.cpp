#include "banking/livrocaixa.h"
#include "banking/saldos.h"
#include "banking/telasbanking.h"
#include "banking/tfrmlivrocaixa.h"
#include "banking/tfrmrelcaixa.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "schema/migrator.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/conferelivrocaixa.h"
#include "tests/common/expectedtext.h"
#include "tests/common/outraestacao.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QPushButton>
#include <QScrollBar>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

using namespace AjudaTelas;

// A write of a test and how its rows are marked: `condicao` over the
// counted table, or the codes of a register ("1,5": before and after a
// renumbering).
struct Escrita
{
    const char *tabela;
    const char *condicao;
    const char *comando;
};
Q_DECLARE_METATYPE(QList<Escrita>)

namespace {

const QString kSchema = QStringLiteral("tst_livrocaixa");
const QDate kD1(2026, 3, 1);
const QDate kD2(2026, 3, 31);

void paga(const char *quem, int codigo, const QDate &d, double valor, int banco, const QString &historico,
          const char *quitado = "S")
{
    Db::exec(QStringLiteral("INSERT INTO contaspagar (%1, dtpagamento, vlpago, quitado, codbanco, historico, CodContaN4)"
                            " VALUES (?, ?, ?, ?, ?, ?, '1.1.1.01')")
                 .arg(QLatin1String(quem)),
             {codigo, d, valor, QLatin1String(quitado), banco, historico});
}

void recebe(const char *quem, int codigo, const QDate &d, double valor, int banco, int conta, const QVariant &historico,
            int moeda = 1)
{
    Db::exec(QStringLiteral("INSERT INTO contasreceber (%1, dtquitacao, vlliq, codbanco, codconta, historico, moeda,"
                            " CodContaN4, parcela) VALUES (?, ?, ?, ?, ?, ?, ?, '3.1.1.01', '1')")
                 .arg(QLatin1String(quem)),
             {codigo, d, valor, banco, conta, historico, moeda});
}

void movimento(int banco, const QString &dc, const QDate &d, double valor)
{
    Db::exec(QStringLiteral("INSERT INTO MovCaixa (DtMov, Valor, CodConta, CodBanco, DebCred, Historico)"
                            " VALUES (?, ?, 1, ?, ?, 'TRANSFERENCIA')"),
             {d, valor, banco, dc});
}

void depositoCheques(const QDate &d, int numBanco, const QList<double> &itens)
{
    const qint64 cod = Db::exec(QStringLiteral("INSERT INTO deposito (DtDeposito, DtReal, NumBanco, Agencia, ContaCorrente,"
                                               " Gravado) VALUES (?, ?, ?, '0001', '12345', 'S')"),
                                {d, d, numBanco})
                           .lastInsertId()
                           .toLongLong();
    int rec = 1000 + int(cod) * 10;
    for (double v : itens) {
        // The cheque the deposit settled and holds; its customer is outside
        // this fixture, so only the deposit counts in the book.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codrec, codcli, dtquitacao, vlliq, CodDeposito, moeda, parcela)"
                                " VALUES (?, 0, ?, ?, ?, 1, '1')"),
                 {rec, d, v, cod});
        Db::exec(QStringLiteral("INSERT INTO depositoitens (CodDeposito, CodRec, Valor) VALUES (?, ?, ?)"),
                 {cod, rec++, v});
    }
}

void chequeProprio(int numero, const QDate &d, double valor)
{
    Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque, DtPagamento, Valor, Favorecido,"
                            " Historico) VALUES (1, ?, ?, ?, 'POSTO CENTRAL', 'CHEQUE PARA O CAIXA')"),
             {numero, d, valor});
}

qint64 c(double reais)
{
    return qRound64(reais * 100);
}

// The cash report of a period, optionally of one accounting account, printed
// from its screen as a person does: the page as text and what the print
// checker found on paper.
QStringList imprimeRelCaixa(TfrmRelCaixa &f, const QString &de, const QString &ate, const QString &conta,
                            QString &texto, QList<QStringList> *escritas = nullptr)
{
    UiTest::type(f.dt1, de);
    UiTest::type(f.dt2, ate);
    if (!conta.isEmpty()) {
        f.CheckBox2->click();
        UiTest::type(f.edtConta, conta);
    }
    const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) {
        texto = rd.plainText();
        if (escritas)
            *escritas = rd.writtenTexts();
    });
    const QStringList faltas = PrintFaults::of([&] { f.btnImprimir->click(); });
    TextPrinter::setOutput(anterior);
    return faltas;
}

// The program's wait boxes as a person sees them: the text of each box when
// it appears and the first one's time to appear (its own schedule).
class OlhaCaixa : public QObject
{
public:
    OlhaCaixa() { qApp->installEventFilter(this); }
    ~OlhaCaixa() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show)
            if (auto *c = qobject_cast<QProgressDialog *>(objeto)) {
                if (textos.isEmpty())
                    atraso = c->minimumDuration();
                textos << c->labelText();
                if (aoMostrar)
                    aoMostrar(c);
            }
        return false;
    }

    QStringList textos;
    int atraso = -1;
    std::function<void(QProgressDialog *)> aoMostrar;
};

QPushButton *botaoCancelar(QProgressDialog *c)
{
    for (QPushButton *b : c->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Cancelar"))
            return b;
    return nullptr;
}

// The wait box that exists now, shown or still waiting for its time.
QProgressDialog *caixaDeEspera()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<QProgressDialog *>(w))
            return c;
    return nullptr;
}

// Whether the connection `conexao` waits for a row lock now.
bool esperaPorTrava(QSqlDatabase db, qint64 conexao)
{
    return conexao
           && Db::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX"
                                        " WHERE trx_mysql_thread_id = ? AND trx_state = 'LOCK WAIT'"),
                         {conexao}, db)
                      .toInt()
                  > 0;
}

// Twenty years of transfers into and out of the cash before the fixture
// (a pair of equal rows a day: no figure of the fixture changes), summed
// once. Gone with the object.
class HistoriaLonga
{
public:
    static inline const QDate kInicio{2005, 1, 1};
    static constexpr int kDias = 7300;

    HistoriaLonga()
    {
        Db::exec(QStringLiteral("INSERT INTO MovCaixa (DtMov, Valor, CodConta, CodBanco, DebCred, Historico)"
                                " SELECT ? + INTERVAL (seq DIV 2) DAY, 10 + (seq DIV 2) % 90, 1, 1,"
                                " IF(seq % 2 = 0, 'C', 'D'), 'HISTORIA LONGA' FROM seq_0_to_%1")
                     .arg(2 * kDias - 1),
                 {kInicio});
        MarcaTudo();
        LivroCaixa::AtualizaResumo(Db::main());
    }

    // As after a change that marks every day (the SQL command window): the
    // next reading sums them all again.
    static void MarcaTudo()
    {
        Db::emTransacao([] { MarcaLivroCaixa::Tudo(); });
    }

    ~HistoriaLonga()
    {
        Db::exec(QStringLiteral("DELETE FROM MovCaixa WHERE Historico = 'HISTORIA LONGA'"));
        Db::emTransacao([] { MarcaLivroCaixa::Tudo(); });
        LivroCaixa::AtualizaResumo(Db::main());
    }
};

// A filter's balance before, entries and outflows summed from the rows.
QList<qint64> figurasDe(const LivroCaixa::Filtro &f)
{
    const Saldos::Periodo p = LivroCaixa::Totais(LivroCaixa::SaldoAnterior(f), LivroCaixa::Pesquisa(f).linhas);
    return {p.anterior, p.creditos, p.debitos};
}

} // namespace

// The cash book and the cash report over one fixture month whose figures
// were worked out by hand.
class TstLivroCaixa : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("GERENTE");
        RegistraTelasBanking();
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, caixa) VALUES (2, 'BANCO BB', 'N')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (1, 'DISTRIBUIDORA SUL')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (1, 'JOAO DA SILVA')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'MARIA SOUZA')"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET moedadinheiro = 1"));

        // Before March: 500 - 40 - 70 - 100 + 100 - 200 + 50 = 240,00 on all
        // accounts; 210,00 on the cash (1); -170,00 on the bank (2).
        recebe("codcli", 1, QDate(2026, 2, 10), 500, 1, 1, QStringLiteral("VENDA 1"));
        paga("codcli", 1, QDate(2026, 2, 15), 40, 1, QStringLiteral("DEVOLUCAO"));
        movimento(1, QStringLiteral("D"), QDate(2026, 2, 20), 100);
        movimento(2, QStringLiteral("C"), QDate(2026, 2, 20), 100);
        depositoCheques(QDate(2026, 2, 25), 1, {200});
        chequeProprio(1, QDate(2026, 2, 26), 50);
        paga("codfornec", 1, QDate(2026, 2, 12), 70, 2, QStringLiteral("ANTIGA"));

        // March.
        paga("codfornec", 1, QDate(2026, 3, 5), 120, 1, QStringLiteral("NF 10"));
        paga("codfornec", 1, QDate(2026, 3, 5), 120, 1, QStringLiteral("NF 10"));
        paga("codfunc", 1, QDate(2026, 3, 6), 30, 2, QStringLiteral("VALE"));
        paga("codcli", 1, QDate(2026, 3, 7), 15, 1, QStringLiteral("TROCO"));
        paga("codfornec", 1, QDate(2026, 3, 7), 77, 1, QStringLiteral("EM ABERTO"), "N");
        recebe("codfunc", 1, QDate(2026, 3, 8), 80, 1, 1, QVariant());
        recebe("codcli", 1, QDate(2026, 3, 9), 1000, 1, 1, QStringLiteral("VENDA 10"));
        recebe("codcli", 1, QDate(2026, 3, 9), 999, 1, 77, QStringLiteral("CONTA APAGADA"));
        recebe("codcli", 1, QDate(2026, 3, 9), 333, 3, 1, QStringLiteral("EM CHEQUE"), 2);
        depositoCheques(QDate(2026, 3, 10), 237, {300, 200});
        movimento(2, QStringLiteral("C"), QDate(2026, 3, 11), 150);
        movimento(1, QStringLiteral("D"), QDate(2026, 3, 11), 150);
        chequeProprio(2, QDate(2026, 3, 12), 60);
        // April: outside the period.
        paga("codfornec", 1, QDate(2026, 4, 1), 5000, 1, QStringLiteral("DEPOIS"));
        // Written straight, without their writers' marks: every day summed again.
        ConfereLivroCaixa::Base();
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void totais_data()
    {
        QTest::addColumn<int>("banco");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<qlonglong>("anterior");
        QTest::addColumn<qlonglong>("entradas");
        QTest::addColumn<qlonglong>("saidas");
        QTest::addColumn<qlonglong>("atual");
        // Entries 80 + 1000 + 333 + 150 + 60; outflows 120 + 120 + 30 + 15 + 500 + 150.
        QTest::newRow("todas as contas") << 0 << 11 << c(240) << c(1623) << c(935) << c(928);
        // The transfer leaves the cash; own cheques count on the cash only.
        QTest::newRow("caixa") << 1 << 8 << c(210) << c(1140) << c(905) << c(445);
        // The cheque deposit counts on every account.
        QTest::newRow("banco") << 2 << 3 << c(-170) << c(150) << c(530) << c(-550);
    }
    void totais()
    {
        QFETCH(int, banco);
        QFETCH(int, linhas);
        QFETCH(qlonglong, anterior);
        QFETCH(qlonglong, entradas);
        QFETCH(qlonglong, saidas);
        QFETCH(qlonglong, atual);
        LivroCaixa::Filtro f{kD1, kD2, banco ? std::optional<int>(banco) : std::nullopt};
        const LivroCaixa::Resultado r = LivroCaixa::Pesquisa(f);
        QCOMPARE(r.linhas.size(), linhas);
        QCOMPARE(r.saldos.anterior, anterior);
        QCOMPARE(r.saldos.creditos, entradas);
        QCOMPARE(r.saldos.debitos, saidas);
        QCOMPARE(r.saldos.atual(), atual);
        // Day by day the same lines.
        QList<LivroCaixa::Linha> porDia;
        for (QDate d = kD1; d <= kD2; d = d.addDays(1))
            porDia += LivroCaixa::LinhasDoDia(f, d);
        QCOMPARE(porDia.size(), linhas);
    }

    // Two equal payments (same supplier, day, amount and history) are two
    // lines and both count.
    void pagamentosIguais()
    {
        const LivroCaixa::Resultado r = LivroCaixa::Pesquisa({kD1, kD2, std::nullopt});
        int iguais = 0;
        for (const LivroCaixa::Linha &l : r.linhas)
            if (l.origem == LivroCaixa::Origem::PagarFornecedor && l.saida == c(120))
                ++iguais;
        QCOMPARE(iguais, 2);
    }

    // What each kind of line shows.
    void linhas()
    {
        const LivroCaixa::Resultado r = LivroCaixa::Pesquisa({kD1, kD2, std::nullopt});
        QHash<int, LivroCaixa::Linha> porOrigem;
        for (const LivroCaixa::Linha &l : r.linhas)
            porOrigem.insert(int(l.origem), l);
        QCOMPARE(porOrigem.value(int(LivroCaixa::Origem::ReceberFuncionario)).historico,
                 QStringLiteral("VENDA DE MERCADORIAS"));
        QCOMPARE(porOrigem.value(int(LivroCaixa::Origem::ReceberCliente)).origemDestino, QStringLiteral("MARIA SOUZA"));
        const LivroCaixa::Linha dep = porOrigem.value(int(LivroCaixa::Origem::DepositoCheque));
        QCOMPARE(dep.historico, QStringLiteral("Depósito feito em Cheque em: BRADESCO - Agencia: 0001 Conta: 12345"));
        QCOMPARE(dep.saida, c(500));
        QCOMPARE(porOrigem.value(int(LivroCaixa::Origem::ChequeProprio)).origemDestino, QStringLiteral("POSTO CENTRAL"));
        QCOMPARE(porOrigem.value(int(LivroCaixa::Origem::MovimentoCredito)).origemDestino, QStringLiteral("BANCO BB"));
        for (int i = 1; i < r.linhas.size(); ++i)
            QVERIFY(r.linhas[i - 1].data <= r.linhas[i].data);
    }

    // A period without movements: nothing listed, the balance stays.
    void periodoVazio()
    {
        const LivroCaixa::Resultado r = LivroCaixa::Pesquisa({QDate(2026, 3, 20), QDate(2026, 3, 25), std::nullopt});
        QVERIFY(r.linhas.isEmpty());
        QCOMPARE(r.saldos.creditos, 0);
        QCOMPARE(r.saldos.debitos, 0);
        QCOMPARE(r.saldos.atual(), r.saldos.anterior);
        QCOMPARE(r.saldos.anterior, c(928));
    }

    // The screen, driven as a person does: the period, then the cash only.
    void telaLivroCaixa()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmLivroCaixa")));
        TfrmLivroCaixa f;
        UiTest::show(&f);
        QVERIFY(!f.DBLookupComboBox1->isEnabled());
        UiTest::type(f.dt1, QStringLiteral("01/03/2026"));
        UiTest::type(f.dt2, QStringLiteral("31/03/2026"));
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), 11);
        QCOMPARE(f.lblEntradas->text(), QStringLiteral("1.623,00"));
        QCOMPARE(f.lblSaidas->text(), QStringLiteral("935,00"));
        QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("928,00"));
        QCOMPARE(f.lblSaldoAnterior->text(), QStringLiteral("240,00"));
        f.CheckBox2->click();
        QVERIFY(f.DBLookupComboBox1->isEnabled());
        escolhe(f.DBLookupComboBox1, QStringLiteral("CAIXA"));
        QCOMPARE(f.DBGrid1->quantidade(), 8);
        QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("445,00"));
        QCOMPARE(f.lblSaldoAnterior->text(), QStringLiteral("210,00"));

        // The printed report carries the search's lines and figures.
        QStringList texto;
        for (const QStringList &pagina : f.Relatorio().pageTexts())
            texto += pagina;
        const QString tudo = texto.join(QLatin1Char('\n'));
        QVERIFY2(tudo.contains(QStringLiteral("Livro Caixa")), qPrintable(tudo));
        QVERIFY(tudo.contains(QStringLiteral("Período: 01/03/2026 a 31/03/2026")));
        QVERIFY(tudo.contains(QStringLiteral("Banco/Caixa: CAIXA")));
        QVERIFY(tudo.contains(QStringLiteral("Total de Entradas: 1.140,00")));
        QVERIFY(tudo.contains(QStringLiteral("Total do Saldo: 445,00")));
        QVERIFY(tudo.contains(QStringLiteral("Saldo Anterior: 210,00")));
        QVERIFY(tudo.contains(QStringLiteral("DISTRIBUIDORA SUL")));

        // An end before the start is refused, the figures stay.
        UiTest::type(f.dt1, QStringLiteral("01/04/2026"));
        f.btnPesquisar->click();
        QVERIFY(dialogs->count(Dialogs::Kind::Warning) + dialogs->count(Dialogs::Kind::Error) >= 1);
        QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("445,00"));
    }

    // The cash report: cash receipts of customers (not the cheque, not the
    // employee, not the line whose account is gone) and supplier payments,
    // the two equal payments both counted.
    void relCaixa_data()
    {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<qlonglong>("inicial");
        QTest::addColumn<qlonglong>("entradas");
        QTest::addColumn<qlonglong>("saidas");
        QTest::addColumn<QString>("final");
        // Before March: receipt 500 and payment 70.
        // "Saldo Final:" is the period's receipts less its payments, without
        // the initial balance.
        QTest::newRow("todas") << QString() << 3 << c(430) << c(1000) << c(240) << QStringLiteral("760,00");
        QTest::newRow("conta dos pagamentos") << QStringLiteral("1.1.1.01") << 2 << c(-70) << c(0) << c(240)
                                              << QStringLiteral("-240,00");
        QTest::newRow("conta sem linhas") << QStringLiteral("9.9.9.99") << 0 << c(0) << c(0) << c(0)
                                          << QStringLiteral("0,00");
    }
    void relCaixa()
    {
        QFETCH(QString, conta);
        QFETCH(int, linhas);
        QFETCH(qlonglong, inicial);
        QFETCH(qlonglong, entradas);
        QFETCH(qlonglong, saidas);
        QFETCH(QString, final);
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmRelCaixa")));
        TfrmRelCaixa f;
        UiTest::show(&f);
        UiTest::type(f.dt1, QStringLiteral("01/03/2026"));
        UiTest::type(f.dt2, QStringLiteral("31/03/2026"));
        if (!conta.isEmpty()) {
            f.CheckBox2->click();
            QVERIFY(f.edtConta->isEnabled());
            UiTest::type(f.edtConta, conta);
        }
        f.btnPesquisarClick();
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), linhas);
        QCOMPARE(f.resultado().saldos.anterior, inicial);
        QCOMPARE(f.resultado().saldos.creditos, entradas);
        QCOMPARE(f.resultado().saldos.debitos, saidas);
        QCOMPARE(f.lblSaldoFinal->text(), final);
        QCOMPARE(f.lblEntradas->text(), FormatarValor(double(entradas) / 100.0));
    }

    // The printed ledger, a box closed by its vertical rules: receipts under
    // "Débito", payments under "Crédito", the running balance from the
    // initial one with its sign and C or D; an empty period prints the
    // initial balance as its final one while the screen's "Saldo Final:" is
    // 0,00. On paper nothing runs past the page or over another text.
    void relCaixaImpresso_data()
    {
        QTest::addColumn<QString>("conta");   // empty: every account
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("caso");
        QTest::newRow("todas") << QString() << "430,00" << "todas.txt";
        // Only the payments: a debit balance throughout, printed with its minus.
        QTest::newRow("conta dos pagamentos") << QStringLiteral("1.1.1.01") << "-70,00" << "conta_pagamentos.txt";
    }
    void relCaixaImpresso()
    {
        QFETCH(QString, conta);
        QFETCH(QString, inicial);
        QFETCH(QString, caso);
        TfrmRelCaixa f;
        UiTest::show(&f);
        QString texto;
        const QStringList faltas =
            imprimeRelCaixa(f, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), conta, texto);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(f.lblUltimaMov->text(), QStringLiteral("12/02/2026"));
        QCOMPARE(f.lblSaldoInicial->text(), inicial);
        ExpectedText::compare(texto, qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/banking/cases/relcaixa/")
                                         + caso);
        if (!conta.isEmpty())
            return;

        // A period without movements.
        UiTest::type(f.dt1, QStringLiteral("01/01/2031"));
        UiTest::type(f.dt2, QStringLiteral("31/01/2031"));
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        QCOMPARE(f.lblEntradas->text(), QStringLiteral("0,00"));
        QCOMPARE(f.lblSaidas->text(), QStringLiteral("0,00"));
        QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("0,00"));
        const qint64 saldoInicial = f.resultado().saldos.anterior;
        QVERIFY(saldoInicial != 0);
        texto.clear();
        const auto outra = TextPrinter::setOutput([&](const TextPrinter &rd) { texto = rd.plainText(); });
        f.btnImprimir->click();
        TextPrinter::setOutput(outra);
        const QStringList vazio = texto.split(QLatin1Char('\n'));
        QString final;
        for (const QString &x : vazio)
            if (x.contains(QStringLiteral("Saldo Final:")))
                final = x.simplified();
        QCOMPARE(final, QStringLiteral("Saldo Final: ") + FormatarValor(double(saldoInicial) / 100.0));
    }

    // Wide amounts (9.999.999,99 either way), and balances past
    // 100.000.000,00 either way (eleven lines of 9.999.999,99 before the
    // period): every figure keeps its digits and its sign inside its cell of
    // the ruled ledger, and the balance its C or D. A long account code (30
    // characters, the longest a receipt keeps) widens the title past what
    // expanded type at 12 cpi holds: it narrows. Single amounts from
    // 1.000.000.000,00 up to the most a money box takes
    // (9.999.999.999.999,99), and balances past it, keep their cells too.
    void relCaixaValoresLargos_data()
    {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<int>("antes");   // lines before the period: receipts (> 0) or payments (< 0)
        QTest::addColumn<double>("valor");   // of every line
        QTest::addColumn<QStringList>("saldos");
        QTest::newRow("9.999.999,99 por linha")
            << QStringLiteral("9.99.99.99.999") << 0 << 9999999.99
            << QStringList{QStringLiteral("0,00 D"), QStringLiteral("-9.999.999,99 D"), QStringLiteral("0,00 D"),
                           QStringLiteral("9.999.999,99 C")};
        QTest::newRow("saldo devedor de 100.000.000,00 e mais")
            << QStringLiteral("9.99.99.99.999 CONTA MOVIMENTO") << -11 << 9999999.99
            << QStringList{QStringLiteral("-109.999.999,89 D"), QStringLiteral("-119.999.999,88 D"),
                           QStringLiteral("-109.999.999,89 D"), QStringLiteral("-99.999.999,90 D")};
        QTest::newRow("saldo credor de 100.000.000,00 e mais")
            << QStringLiteral("9.99.99.99.999") << 11 << 9999999.99
            << QStringList{QStringLiteral("109.999.999,89 C"), QStringLiteral("99.999.999,90 C"),
                           QStringLiteral("109.999.999,89 C"), QStringLiteral("119.999.999,88 C")};
        // 150 payments near the widest amount: a balance past
        // -1.000.000.000,00 keeps its minus in its own cell, clear of the
        // payments' cell and of the rule between them.
        QTest::newRow("saldo devedor de 1.000.000.000,00 e mais")
            << QStringLiteral("9.99.99.99.999") << -150 << 9999999.99
            << QStringList{QStringLiteral("-1.499.999.998,50 D"), QStringLiteral("-1.509.999.998,49 D"),
                           QStringLiteral("-1.499.999.998,50 D"), QStringLiteral("-1.489.999.998,51 D")};
        // A single receipt and payment of 1.000.000.000,00 ran across the
        // rule into the neighbour's cell ("0,00|.000.000.000,00"); one of
        // the most a money box takes put the balance's minus on the rule.
        QTest::newRow("1.000.000.000,00 numa linha")
            << QStringLiteral("9.99.99.99.999") << 0 << 1000000000.0
            << QStringList{QStringLiteral("0,00 D"), QStringLiteral("-1.000.000.000,00 D"), QStringLiteral("0,00 D"),
                           QStringLiteral("1.000.000.000,00 C")};
        QTest::newRow("9.999.999.999.999,99 numa linha")
            << QStringLiteral("9.99.99.99.999") << 0 << 9999999999999.99
            << QStringList{QStringLiteral("0,00 D"), QStringLiteral("-9.999.999.999.999,99 D"), QStringLiteral("0,00 D"),
                           QStringLiteral("9.999.999.999.999,99 C")};
        QTest::newRow("saldo devedor além de 9.999.999.999.999,99")
            << QStringLiteral("9.99.99.99.999") << -2 << 9999999999999.99
            << QStringList{QStringLiteral("-19.999.999.999.999,98 D"), QStringLiteral("-29.999.999.999.999,97 D"),
                           QStringLiteral("-19.999.999.999.999,98 D"), QStringLiteral("-9.999.999.999.999,99 D")};
    }
    void relCaixaValoresLargos()
    {
        QFETCH(QString, conta);
        QFETCH(int, antes);
        QFETCH(double, valor);
        QFETCH(QStringList, saldos);
        for (int i = 0; i < std::abs(antes); ++i) {
            if (antes > 0)
                recebe("codcli", 1, QDate(2032, 4, 1 + i % 30), valor, 1, 1, QStringLiteral("VENDA ANTERIOR %1").arg(i));
            else
                paga("codfornec", 1, QDate(2032, 4, 1 + i % 30), valor, 1, QStringLiteral("PAGAMENTO ANTERIOR %1").arg(i));
        }
        paga("codfornec", 1, QDate(2032, 5, 3), valor, 1, QStringLiteral("PAGAMENTO GRANDE"));
        recebe("codcli", 1, QDate(2032, 5, 5), valor, 1, 1, QStringLiteral("VENDA GRANDE"));
        recebe("codcli", 1, QDate(2032, 5, 6), valor, 1, 1, QStringLiteral("OUTRA VENDA GRANDE"));
        Db::exec(QStringLiteral("UPDATE contaspagar SET CodContaN4 = ? WHERE dtpagamento >= '2032-01-01'"), {conta});
        Db::exec(QStringLiteral("UPDATE contasreceber SET CodContaN4 = ? WHERE dtquitacao >= '2032-01-01'"), {conta});
        TfrmRelCaixa f;
        UiTest::show(&f);
        QString texto;
        QList<QStringList> escritas;
        const QStringList faltas =
            imprimeRelCaixa(f, QStringLiteral("01/05/2032"), QStringLiteral("31/05/2032"), conta, texto, &escritas);
        Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE dtpagamento >= '2032-01-01'"));
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE dtquitacao >= '2032-01-01'"));
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(f.resultado().linhas.size(), 3);
        // The title names the account whole.
        QVERIFY2(texto.contains(QStringLiteral("Relacao do Caixa da Conta: ") + conta), qPrintable(texto));
        // The balance before the period and after each line, as written (a
        // figure at 17 or 20 cpi, ending at 93), each with its letter at 95.
        QCOMPARE(escritas.size(), 1);
        QMap<int, QString> figura, letra;
        // Each line's receipt or payment, whole, in its own cell.
        int quantias = 0;
        for (const QString &e : escritas.first()) {
            const QStringList c = e.split(QLatin1Char('|'));
            if (c.at(0).toInt() < 7)
                continue;   // the page's head
            if (c.at(1).toInt() > 50 && c.at(2) != QLatin1String("93") && c.at(3) == FormatarValor(valor))
                ++quantias;
            if (c.at(2) == QLatin1String("93"))
                figura[c.at(0).toInt()] = c.at(3);
            else if (c.at(1) == QLatin1String("95"))
                letra[c.at(0).toInt()] = c.at(3);
        }
        QStringList lidos;
        for (auto it = figura.cbegin(); it != figura.cend(); ++it)
            lidos << it.value() + QLatin1Char(' ') + letra.value(it.key());
        QCOMPARE(lidos, saldos);
        QCOMPARE(quantias, 3);
    }

    // Read a page at a time, the book gives the lines of one whole read in
    // its order (date, kind, key), whatever the page size: pages that end
    // inside a day, between two lines of one kind on one day, or between
    // kinds.
    void paginas_data()
    {
        QTest::addColumn<int>("banco");
        QTest::addColumn<int>("porPagina");
        // The daily counts say three times the lines there are (lines
        // removed since they were summed): pages still come out whole.
        QTest::addColumn<bool>("contagensAtrasadas");
        QTest::newRow("todas, 1 por página") << 0 << 1 << false;
        QTest::newRow("todas, 2 por página") << 0 << 2 << false;
        QTest::newRow("todas, 3 por página") << 0 << 3 << false;
        QTest::newRow("caixa, 4 por página") << 1 << 4 << false;
        QTest::newRow("banco, 1 por página") << 2 << 1 << false;
        QTest::newRow("todas, uma página só") << 0 << 200 << false;
        QTest::newRow("contagens atrasadas, 2 por página") << 0 << 2 << true;
        QTest::newRow("contagens atrasadas, caixa, 3 por página") << 1 << 3 << true;
    }
    void paginas()
    {
        QFETCH(int, banco);
        QFETCH(int, porPagina);
        QFETCH(bool, contagensAtrasadas);
        const LivroCaixa::Filtro f{QDate(2026, 2, 1), kD2, banco ? std::optional<int>(banco) : std::nullopt};
        const QList<LivroCaixa::Linha> todas = LivroCaixa::Pesquisa(f).linhas;
        if (contagensAtrasadas)
            Db::exec(QStringLiteral("UPDATE livrocaixadia SET linhas = linhas * 3"));
        const auto volta = qScopeGuard([&] {
            if (contagensAtrasadas)
                Db::exec(QStringLiteral("UPDATE livrocaixadia SET linhas = linhas DIV 3"));
        });
        QVERIFY(todas.size() > 3);
        QList<LivroCaixa::Linha> lidas;
        std::optional<LivroCaixa::Linha> ultima;
        for (int paginas = 0; paginas <= todas.size(); ++paginas) {
            const QList<LivroCaixa::Linha> p = LivroCaixa::Pagina(f, ultima, porPagina);
            QVERIFY(p.size() <= porPagina);
            lidas += p;
            if (p.size() < porPagina)
                break;
            ultima = p.last();
        }
        auto chaves = [](const QList<LivroCaixa::Linha> &ls) {
            QStringList out;
            for (const LivroCaixa::Linha &l : ls)
                out << QStringLiteral("%1 %2 %3 %4/%5")
                           .arg(l.data.toString(Qt::ISODate))
                           .arg(int(l.origem))
                           .arg(l.lanc)
                           .arg(l.entrada)
                           .arg(l.saida);
            return out;
        };
        QCOMPARE(chaves(lidas), chaves(todas));
    }

    // The screen shows a page and reads the next one when scrolled to the
    // bottom; its figures are the whole period's from the start, and the
    // print lists every line, also those not scrolled to.
    void telaPaginada()
    {
        const int n = 2 * TfrmLivroCaixa::kLinhasPorPagina + 50;
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, dtquitacao, vlliq, codbanco, codconta, historico,"
                                " moeda, CodContaN4, parcela) SELECT 1, '2026-05-01' + INTERVAL (seq % 28) DAY,"
                                " 10 + seq / 100, 1, 1, CONCAT('MAIO ', seq), 1, '3.1.1.01', '1' FROM seq_1_to_%1")
                     .arg(n));
        // Written straight, without their writers' marks: every day summed again.
        ConfereLivroCaixa::Base();
        qint64 entradas = 0;
        for (int seq = 1; seq <= n; ++seq)
            entradas += 1000 + seq;
        TfrmLivroCaixa f;
        UiTest::show(&f);
        UiTest::type(f.dt1, QStringLiteral("01/05/2026"));
        UiTest::type(f.dt2, QStringLiteral("31/05/2026"));
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), TfrmLivroCaixa::kLinhasPorPagina);
        QCOMPARE(f.saldos().creditos, entradas);
        QCOMPARE(f.lblEntradas->text(), FormatarValor(double(entradas) / 100.0));
        // March's 928,00 less April's payment of 5.000,00.
        QCOMPARE(f.lblSaldoAnterior->text(), QStringLiteral("-4.072,00"));
        QScrollBar *barra = f.DBGrid1->verticalScrollBar();
        for (int vezes = 0; vezes < 5; ++vezes) {
            barra->setValue(barra->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(f.DBGrid1->quantidade(), n);
        const QList<QSqlRecord> rs = f.DBGrid1->modelo()->registros();
        for (int i = 1; i < rs.size(); ++i)
            QVERIFY(rs[i - 1].value(0).toDate() <= rs[i].value(0).toDate());

        // A new search starts again from the first page.
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), TfrmLivroCaixa::kLinhasPorPagina);
        int linhasImpressas = 0;
        QString tudo;
        for (const QStringList &pagina : f.Relatorio().pageTexts()) {
            linhasImpressas += pagina.filter(QStringLiteral("MAIO ")).size();
            tudo += pagina.join(QLatin1Char('\n'));
        }
        QCOMPARE(linhasImpressas, n);
        QVERIFY(tudo.contains(QStringLiteral("Total de Entradas: ") + FormatarValor(double(entradas) / 100.0)));
        Db::emTransacao([] {
            MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Receber, QStringLiteral("historico LIKE 'MAIO %'"), {});
        });
    }

    // A workstation whose write is still open is not waited for: its change
    // counts once it is committed.
    void escritaAbertaNaoEspera()
    {
        const LivroCaixa::Filtro f{kD1, kD2, std::nullopt};
        const Saldos::Periodo antes = LivroCaixa::Figuras(f);
        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra_estacao"), kSchema);
        {
            Db::Transaction tx(outra);
            const qint64 novo =
                Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, dtquitacao, vlliq, codbanco, codconta,"
                                        " historico, moeda, CodContaN4, parcela) VALUES (1, '2026-03-20', 1000, 1, 1,"
                                        " 'EM ABERTO', 1, '3.1.1.01', '1')"),
                         {}, outra)
                    .lastInsertId()
                    .toLongLong();
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, {novo}, outra);
            // Another day's change, committed meanwhile by this workstation,
            // is summed.
            escreve({{"contaspagar", "historico = 'TROCO'", "UPDATE contaspagar SET vlpago = 16 WHERE historico = 'TROCO'"}});
            const Saldos::Periodo durante = LivroCaixa::Figuras(f);
            QCOMPARE(durante.creditos, antes.creditos);
            QCOMPARE(durante.debitos, antes.debitos + c(1));
            tx.commit();
        }
        const Saldos::Periodo depois = LivroCaixa::Figuras(f);
        QCOMPARE(depois.creditos, antes.creditos + c(1000));
        escreve({{"contasreceber", "historico = 'EM ABERTO'", "DELETE FROM contasreceber WHERE historico = 'EM ABERTO'"},
                 {"contaspagar", "historico = 'TROCO'", "UPDATE contaspagar SET vlpago = 15 WHERE historico = 'TROCO'"}});
        QCOMPARE(LivroCaixa::Figuras(f).creditos, antes.creditos);
        outra.close();
    }

    // Another workstation holds the summing turn and does not move on: a
    // reading on the person's connection shows its wait box on the box's own
    // schedule (set to appear within a second; the reading never sits in a
    // lock wait, where the box could be neither painted nor cancelled) and
    // either gives up after the few seconds a held row gets, or stops at
    // "Cancelar"; both say that nothing was read. Once the other has
    // finished, the reading works.
    void vezDeOutraEstacao_data()
    {
        QTest::addColumn<bool>("cancela");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("parada: recusada") << false
                                          << QStringLiteral("Outra estação está somando o livro caixa e a soma não"
                                                            " avançou em 5 segundos. Nada foi lido: tente de novo em"
                                                            " alguns instantes.");
        QTest::newRow("Cancelar") << true
                                  << QStringLiteral("A espera pela soma do livro caixa foi cancelada. Nada foi lido.");
    }

    void vezDeOutraEstacao()
    {
        QFETCH(bool, cancela);
        QFETCH(QString, recusa);
        const LivroCaixa::Filtro f{kD1, kD2, std::nullopt};
        const Saldos::Periodo antes = LivroCaixa::Figuras(f);
        TestDb::OutraEstacao outra(kSchema,
                                   QStringLiteral("INSERT INTO trava (nome) VALUES ('livrocaixa')"
                                                  " ON DUPLICATE KEY UPDATE vez = vez + 1"),
                                   {}, Db::main(), 1000);
        OlhaCaixa olha;
        if (cancela)
            olha.aoMostrar = [](QProgressDialog *c) { QTimer::singleShot(0, c, [c] { botaoCancelar(c)->click(); }); };
        QString erro;
        try {
            LivroCaixa::Figuras(f);
        } catch (const Db::Error &e) {
            erro = e.message();
        }
        QCOMPARE(olha.textos, QStringList{QStringLiteral("Outra estação está somando o livro caixa. Aguarde...")});
        QVERIFY(olha.atraso >= 0 && olha.atraso <= 1000);
        QCOMPARE(erro, recusa);
        QVERIFY(!Db::emTransacaoAberta());
        QCOMPARE(outra.esperasVistas(), 0);
        outra.solta();
        outra.termina();
        QVERIFY(outra.erro().isEmpty());
        QVERIFY(!outra.soltouAposEsperas());
        const Saldos::Periodo depois = LivroCaixa::Figuras(f);
        QCOMPARE(depois.creditos, antes.creditos);
        QCOMPARE(depois.debitos, antes.debitos);
    }

    // Twenty years of history summed again after a change that marks every
    // day, on the person's connection, held up past a second by another
    // workstation that holds one day's sums: the box says the book is being
    // summed (shown at the summing's next step, its time to appear long
    // past), and the reading then gets the figures the rows give.
    void somaLongaMostraCaixa()
    {
        HistoriaLonga historia;
        const LivroCaixa::Filtro f{kD1, kD2, std::nullopt};
        const QList<qint64> esperadas = figurasDe(f);
        HistoriaLonga::MarcaTudo();
        TestDb::OutraEstacao outra(kSchema,
                                   QStringLiteral("SELECT dia FROM livrocaixadia WHERE dia = ? FOR UPDATE"),
                                   {HistoriaLonga::kInicio}, Db::main(), 1000);
        // Lets go a second and a half (at least) after the summing met it.
        std::atomic<bool> fim{false};
        std::thread solta([&] {
            while (outra.esperasVistas() < 1 && !fim)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            outra.solta();
        });
        OlhaCaixa olha;
        Saldos::Periodo p;
        QString erro;
        try {
            p = LivroCaixa::Figuras(f);
        } catch (const Db::Error &e) {
            erro = e.message();
        }
        fim = true;
        solta.join();
        outra.termina();
        QCOMPARE(erro, QString());
        QVERIFY(outra.erro().isEmpty());
        QCOMPARE(outra.esperasVistas(), 1);
        QCOMPARE(olha.textos, QStringList{QStringLiteral("Somando o livro caixa. Aguarde...")});
        QVERIFY(olha.atraso >= 0 && olha.atraso <= 1000);
        QCOMPARE((QList<qint64>{p.anterior, p.creditos, p.debitos}), esperadas);
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>{});
    }

    // Another workstation sums twenty years of history (a background
    // connection of its own) and is held up three times, each time for a
    // good part of the wait a held row gets: the reading on the person's
    // connection waits with its box through all of it, longer in all than
    // that wait, since the summing keeps moving on between, and reads what
    // the other summed.
    void esperaQuemSomaEAvanca()
    {
        HistoriaLonga historia;
        const LivroCaixa::Filtro f{kD1, kD2, 1};
        const QList<qint64> esperadas = figurasDe(f);
        HistoriaLonga::MarcaTudo();
        // Days of the first, fifth and tenth part the summing sums at once.
        QList<QSqlDatabase> retidos;
        QList<std::shared_ptr<Db::Transaction>> retencoes;
        for (int parte : {0, 4, 9}) {
            retidos << TestDb::openExtra(QStringLiteral("retem%1").arg(parte), kSchema);
            retencoes << std::make_shared<Db::Transaction>(retidos.last());
            QCOMPARE(Db::rows(QStringLiteral("SELECT dia FROM livrocaixadia WHERE dia = ? FOR UPDATE"),
                              {HistoriaLonga::kInicio.addDays(400 * parte)}, retidos.last())
                         .size(),
                     2);
        }
        std::atomic<qint64> conexao{0};
        QString erroDaOutra;
        std::thread outra([&] {
            const QString nome = QStringLiteral("estacao_que_soma");
            {
                QSqlDatabase db = TestDb::openExtra(nome, kSchema);
                conexao = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()"), {}, db).toLongLong();
                try {
                    LivroCaixa::AtualizaResumo(db);
                } catch (const std::exception &e) {
                    erroDaOutra = QString::fromUtf8(e.what());
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
        });
        // Whatever fails below, the other station is let go and ended.
        const auto fim = qScopeGuard([&] {
            for (auto &r : retencoes)
                r.reset();
            if (outra.joinable())
                outra.join();
        });
        // The other holds the turn once it waits for the first held day.
        QSqlDatabase olhador = TestDb::openExtra(QStringLiteral("olhador"), kSchema);
        for (int i = 0; i < 400 && !esperaPorTrava(olhador, conexao); ++i)
            QTest::qWait(150);
        QVERIFY(esperaPorTrava(olhador, conexao));
        // Each held day is let go once the reading has looked twenty times
        // (a tenth of a second at least each) without seeing the summing move
        // on: under the fifty it gives up at.
        int soltos = 0;
        bool armado = true;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QProgressDialog *c = caixaDeEspera();
            if (!c || soltos == retencoes.size())
                return;
            const int semAvanco = c->value() - 1;
            if (armado && semAvanco >= 20) {
                retencoes[soltos]->commit();
                ++soltos;
                armado = false;
            } else if (!armado && semAvanco <= 1) {
                armado = true;
            }
        });
        vigia.start(10);
        OlhaCaixa olha;
        Saldos::Periodo p;
        QString erro;
        try {
            p = LivroCaixa::Figuras(f);
        } catch (const Db::Error &e) {
            erro = e.message();
        }
        vigia.stop();
        for (auto &r : retencoes)
            r.reset();
        outra.join();
        QCOMPARE(erro, QString());
        QCOMPARE(erroDaOutra, QString());
        QCOMPARE(soltos, 3);
        QCOMPARE(olha.textos, QStringList{QStringLiteral("Outra estação está somando o livro caixa. Aguarde...")});
        QCOMPARE((QList<qint64>{p.anterior, p.creditos, p.debitos}), esperadas);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM livrocaixasujo")).toInt(), 0);
        for (QSqlDatabase &db : retidos) {
            const QString nome = db.connectionName();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
        }
        olhador.close();
        olhador = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("olhador"));
    }

    // The marks go with the write: outside a transaction they could part.
    void marcaSoNumaTransacao()
    {
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::Pagar, QStringLiteral("1 = 1"), {}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 MarcaLivroCaixa::Codigo(MarcaLivroCaixa::Cadastro::Cliente, 1));
    }

    // A write that leaves its day unmarked is what the check finds: the day
    // it changed, and no other; marked, the day is summed again.
    void escritaSemMarcaAparece()
    {
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>{});
        Db::exec(QStringLiteral("UPDATE MovCaixa SET Valor = Valor + 1 WHERE DtMov = '2026-02-20' AND CodBanco = 1"));
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>{QDate(2026, 2, 20)});
        escreve({{"MovCaixa", "DtMov = '2026-02-20' AND CodBanco = 1",
                  "UPDATE MovCaixa SET Valor = Valor - 1 WHERE DtMov = '2026-02-20' AND CodBanco = 1"}});
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>{});
    }

    void diasAnterioresSomados()
    {
        QFile arquivo(QStringLiteral(":/schema/0270_livrocaixa_resumo.sql"));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QStringList comandos = Schema::splitStatements(QString::fromUtf8(arquivo.readAll()));
        Db::exec(QStringLiteral("DELETE FROM livrocaixadia"));
        Db::exec(QStringLiteral("DELETE FROM livrocaixasujo"));
        Db::exec(comandos.last());
        confereResumo();
    }

    // The daily sums follow every write that changes what the book counts,
    // also of the supplier, customer, employee, management account, bank or
    // money account a row needs, when the write marks its rows as a writer
    // does (before it: the days they leave; after: the days they reach):
    // after each write (they pile up) the figures of every account and of
    // three periods equal the rows summed directly.
    void resumoSegueAsEscritas_data()
    {
        QTest::addColumn<QList<Escrita>>("escritas");
        auto linha = [](const char *nome, const QList<Escrita> &e) { QTest::newRow(nome) << e; };
        linha("recebimento antigo muda de valor",
              {{"contasreceber", "historico = 'VENDA 1'",
                "UPDATE contasreceber SET vlliq = vlliq + 10.5 WHERE historico = 'VENDA 1'"}});
        linha("pagamento antigo passa para março",
              {{"contaspagar", "historico = 'ANTIGA'",
                "UPDATE contaspagar SET dtpagamento = '2026-03-15' WHERE historico = 'ANTIGA'"}});
        linha("pagamento volta a ficar em aberto",
              {{"contaspagar", "historico = 'TROCO'", "UPDATE contaspagar SET quitado = 'N' WHERE historico = 'TROCO'"}});
        linha("movimento muda de conta",
              {{"MovCaixa", "DtMov = '2026-03-11' AND DebCred = 'D'",
                "UPDATE MovCaixa SET CodBanco = 2 WHERE DtMov = '2026-03-11' AND DebCred = 'D'"}});
        linha("cheque próprio apagado",
              {{"cadchequeproprio", "NumCheque = 2", "DELETE FROM cadchequeproprio WHERE NumCheque = 2"}});
        linha("item acrescentado a um depósito",
              {{"contasreceber", "codrec = 9999",
                "INSERT INTO contasreceber (codrec, codcli, dtquitacao, vlliq, CodDeposito, moeda, parcela)"
                " SELECT 9999, 0, '2026-03-10', 45, CodDeposito, 1, '1' FROM deposito WHERE DtReal = '2026-03-10'"},
               {"depositoitens", "CodRec = 9999",
                "INSERT INTO depositoitens (CodDeposito, CodRec, Valor) SELECT CodDeposito, 9999, 45"
                " FROM deposito WHERE DtReal = '2026-03-10'"}});
        linha("item de depósito muda de valor",
              {{"depositoitens", "CodRec = 9999", "UPDATE depositoitens SET Valor = 60 WHERE CodRec = 9999"}});
        // The write changes the column its own condition reads: marked by
        // another that still finds the rows.
        linha("depósito muda de dia",
              {{"deposito", "DtDeposito = '2026-02-25'",
                "UPDATE deposito SET DtReal = '2026-01-15' WHERE DtReal = '2026-02-25'"}});
        linha("recebimento numa conta gerencial nova",
              {{"cadcontagerencial", "55", "INSERT INTO cadcontagerencial (codconta, descricao) VALUES (55, 'TEMPORARIA')"},
               {"contasreceber", "historico = 'TEMP'",
                "INSERT INTO contasreceber (codcli, dtquitacao, vlliq, codbanco, codconta, historico,"
                " moeda, CodContaN4, parcela) VALUES (1, '2026-03-03', 44, 1, 55, 'TEMP', 1, '3.1.1.01', '1')"}});
        linha("conta gerencial apagada",
              {{"cadcontagerencial", "55", "DELETE FROM cadcontagerencial WHERE codconta = 55"}});
        linha("conta gerencial que faltava criada",
              {{"cadcontagerencial", "77", "INSERT INTO cadcontagerencial (codconta, descricao) VALUES (77, 'VOLTOU')"}});
        linha("cliente apagado", {{"cadcliente", "1", "DELETE FROM cadcliente WHERE codcli = 1"}});
        linha("cliente cadastrado de novo",
              {{"cadcliente", "1", "INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'MARIA SOUZA')"}});
        linha("funcionário muda de código", {{"cadfunc", "1,5", "UPDATE cadfunc SET codfunc = 5 WHERE codfunc = 1"}});
        linha("fornecedor apagado", {{"cadfornec", "1", "DELETE FROM cadfornec WHERE codfornec = 1"}});
        linha("conta de dinheiro apagada", {{"cadbanco", "2", "DELETE FROM cadbanco WHERE codbanco = 2"}});
        linha("banco dos cheques próprios renumerado",
              {{"bancos", "001,901", "UPDATE bancos SET codbanco = '901' WHERE codbanco = '001'"}});
        // A deposit counts the cheques it settled and holds: one returned by
        // the bank (open again) leaves it.
        linha("cheque do depósito devolvido",
              {{"contasreceber", "codrec = 9999", "UPDATE contasreceber SET dtquitacao = NULL WHERE codrec = 9999"}});
        linha("recebimento apagado",
              {{"contasreceber", "historico = 'VENDA 10'", "DELETE FROM contasreceber WHERE historico = 'VENDA 10'"}});
        linha("recebimento novo em fevereiro",
              {{"contasreceber", "historico = 'NOVO'",
                "INSERT INTO contasreceber (codcli, dtquitacao, vlliq, codbanco, codconta, historico,"
                " moeda, CodContaN4, parcela) VALUES (1, '2026-02-02', 12.34, 2, 1, 'NOVO', 1, '3.1.1.01', '1')"}});
    }
    void resumoSegueAsEscritas()
    {
        QFETCH(QList<Escrita>, escritas);
        const QList<qint64> antes = figurasDiretas();
        escreve(escritas);
        // Each write changes what the book counts somewhere.
        QVERIFY(figurasDiretas() != antes);
        confereResumo();
    }

private:
    static QList<LivroCaixa::Filtro> filtros()
    {
        QList<LivroCaixa::Filtro> out;
        for (const auto &[d1, d2] : {std::pair(kD1, kD2), std::pair(QDate(2026, 2, 1), QDate(2026, 2, 28)),
                                     std::pair(QDate(2026, 1, 1), QDate(2026, 12, 31))})
            for (int banco : {0, 1, 2, 3})
                out << LivroCaixa::Filtro{d1, d2, banco ? std::optional<int>(banco) : std::nullopt};
        return out;
    }

    // Every filter's balance before, entries and outflows summed from the
    // rows themselves.
    static QList<qint64> figurasDiretas()
    {
        QList<qint64> out;
        for (const LivroCaixa::Filtro &f : filtros()) {
            const Saldos::Periodo p = LivroCaixa::Totais(LivroCaixa::SaldoAnterior(f), LivroCaixa::Pesquisa(f).linhas);
            out << p.anterior << p.creditos << p.debitos;
        }
        return out;
    }

    static void confereResumo()
    {
        QList<qint64> doResumo;
        for (const LivroCaixa::Filtro &f : filtros()) {
            const Saldos::Periodo p = LivroCaixa::Figuras(f);
            doResumo << p.anterior << p.creditos << p.debitos;
        }
        QCOMPARE(doResumo, figurasDiretas());
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>{});
    }

    // Writes as the program's writers do, in one transaction: each
    // statement's rows marked before it and after it (a counted table by a
    // condition over it; a register by its codes).
    static void escreve(const QList<Escrita> &escritas)
    {
        Db::emTransacao([&] {
            for (const Escrita &e : escritas) {
                const QString tabela = QLatin1String(e.tabela);
                const auto marca = [&] {
                    if (const auto t = MarcaLivroCaixa::TabelaContada(tabela)) {
                        MarcaLivroCaixa::Linhas(*t, QLatin1String(e.condicao), {});
                        return;
                    }
                    const auto cadastro = MarcaLivroCaixa::CadastroDaTabela(tabela);
                    QVERIFY(cadastro);
                    for (const QString &codigo : QString::fromLatin1(e.condicao).split(QLatin1Char(',')))
                        MarcaLivroCaixa::Codigo(*cadastro, codigo);
                };
                marca();
                Db::exec(QLatin1String(e.comando));
                marca();
            }
        });
    }
};

QTEST_MAIN(TstLivroCaixa)
#include "tst_livrocaixa.moc"
