/*
 * Runs the till's writes that move cash book money, one per data row, and checks that the stored
 * daily sums still agree with the rows behind them. prepara inserts a case's starting rows and
 * returns the write as a function, which escritorMarcaOsDias calls later. In between, the sums are
 * rebuilt, so the starting rows are already counted and any difference found afterwards comes from
 * the write. That order must be kept. All cases share one schema and their rows pile up, so the
 * cases that need a customer create a new one.
 */
#include "banking/livrocaixa.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "till/cartoes.h"
#include "till/faturamento.h"
#include "till/fechamentocaixa.h"
#include "till/quitacao.h"
#include "till/recibo.h"
#include "till/tfrmcreddinheirocaixa.h"
#include "till/tfrmedicaocontpagar.h"
#include "till/tfrmmanutencaotitulos.h"
#include "till/tfrmrelcredcliente.h"
#include "tests/common/conferelivrocaixa.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_diaslivrocaixa");

// Each write of the till that moves money the cash book sums on a day.
enum class Escrita
{
    QuitaTotal,
    QuitaParcial,
    BaixaCartao,
    FaturaComCredito,
    FaturaComTroca,
    EstornoDoFaturamento,
    EncerramentoLevaAConta,
    EncerramentoQuitaDinheiro,
    QuitaRecibo,
    EstornaBaixaReceber,
    EstornaBaixaPagar,
    EstornaCredito,
    // This case and the next go through a screen's widgets; the ones above call the till's
    // functions directly.
    TelaCreditoDinheiro,
    TelaEdicaoPagar,
};

// Codes that initTestCase registers: two currencies, the supplier tied to the card currency, the
// supplier of the payables and the employee typed into the cash credit screen.
constexpr int kCrediario = 30, kCartao = 20, kFornecedorCartao = 10, kFornecedor = 1, kFuncionario = 5;

// Returns the QVariant itself and not a number, because the callers need to tell NULL from a
// value, as with dtquitacao.
QVariant valor(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v);
}

// An open receivable of customer `codcli`, on management account 1.
qint64 aReceber(int codcli, int moeda, double vlliq)
{
    // Returns the codrec of the new row. No dtquitacao is written, so the row is still to be
    // settled. The currency goes in twice, as a number in moeda and as text in moedaorig.
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, acertado, vlliq, dtfaturamento,"
                                   " dtvencimento, moeda, moedaorig, codconta) VALUES (?, '1', 'S', ?, CURRENT_DATE,"
                                   " CURRENT_DATE + INTERVAL 20 DAY, ?, ?, 1)"),
                    {codcli, vlliq, moeda, QString::number(moeda)})
        .lastInsertId()
        .toLongLong();
}

// A supplier's payable, paid on `pagamento` (open when null).
qint64 aPagar(const QVariant &pagamento)
{
    // Returns the coddebito of the new row. quitado follows the date: N for a null `pagamento`, S
    // otherwise. The amounts are 200 in either case.
    return Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, dtlancamento, dtvencimento, dtpagamento, valor,"
                                   " vlpago, quitado, historico, codconta, codbanco) VALUES (?, '2027-01-05', '2027-02-05',"
                                   " ?, 200, 200, ?, 'ALUGUEL', 1, 1)"),
                    {kFornecedor, pagamento, pagamento.isNull() ? QStringLiteral("N") : QStringLiteral("S")})
        .lastInsertId()
        .toLongLong();
}

// What the daily sums hold, row by row.
QStringList somasDoLivro()
{
    // Each row becomes one line of text with day, bank, origin, money in, money out and number of
    // rows. The ORDER BY makes two readings comparable with a plain !=. Because the number of rows
    // is part of the line, a write shows even if it leaves both sums equal.
    QStringList linhas;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT dia, codbanco, origem, entrada, saida, linhas"
                                                       " FROM livrocaixadia ORDER BY dia, codbanco, origem")))
        linhas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                           r.value(4).toString(), r.value(5).toString());
    return linhas;
}

} // namespace

// Needed for the enum to be used as a test data column, and so placed before the class that does
// it.
Q_DECLARE_METATYPE(Escrita)

// Every till writer of a row the cash book sums marks the days the row
// leaves and reaches: after it, the daily sums brought up to date agree with
// the rows summed directly.
class TstDiasLivroCaixa : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Grows for the whole run and is not reset between cases, so codes do not repeat; the first
    // customer gets 101.
    int m_cliente = 100;

    // A customer of its own for each case (billing applies every open credit
    // and exchange of the customer).
    int novoCliente()
    {
        const int codcli = ++m_cliente;
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente) VALUES (?, ?, 'N')"),
                 {codcli, QStringLiteral("CLIENTE %1").arg(codcli)});
        return codcli;
    }

    qint64 venda(int codcli, double vlliquido)
    {
        // No billing date is written, so the order is still open to Faturamento.
        const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, tipopedido, Estatistica,"
                                                      " codcli, codfunc, vlliquido, VLCOMISSAO, PERCCOMISS)"
                                                      " VALUES (CURRENT_DATE, 'V', 'P', 'S', ?, 7, ?, 0, 0)"),
                                       {codcli, vlliquido})
                                  .lastInsertId()
                                  .toLongLong();
        // Its one line holds its value: billing and the plans take the
        // order's total from its lines.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, qt, punit, vlliq) VALUES (?, ?, 1, ?, ?)"),
                 {numped, codcli, vlliquido, vlliquido});
        return numped;
    }

    // Writes the case's rows as they stand before the write (raw, as loaded
    // from outside) and returns the write, true when it was done.
    std::function<bool()> prepara(Escrita e)
    {
        // The starting rows are written here, at once; what runs later is only the returned
        // function. It captures by value because these locals are gone by the time it is called. A
        // new case must keep its inserts outside the function, or they would count as part of the
        // write.
        switch (e) {
        case Escrita::QuitaTotal: {
            const int cliente = novoCliente();
            const qint64 codrec = aReceber(cliente, kCrediario, 100);
            return [codrec, cliente] {
                // Success is read from the row: settling must have filled dtquitacao.
                QuitaTotal(codrec, 100, cliente);
                return !valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {codrec}).isNull();
            };
        }
        case Escrita::QuitaParcial: {
            const int cliente = novoCliente();
            const qint64 codrec = aReceber(cliente, kCrediario, 100);
            // Pays 40 out of 100, so part of the receivable stays open. A result above zero counts
            // as done.
            return [codrec, cliente] { return QuitaParcial(codrec, 100, cliente, 40) > 0; };
        }
        case Escrita::BaixaCartao: {
            // The card currency is used because it is registered with a rate and a supplier, and
            // this case covers the fee as well as the receipt.
            const qint64 codrec = aReceber(novoCliente(), kCartao, 300);
            return [codrec] { return Cartoes::BaixaLancamento(codrec, QDate(2027, 3, 1), 300, 300) == Cartoes::Baixa::Feita; };
        }
        case Escrita::FaturaComCredito: {
            const int codcli = novoCliente();
            // The credit is smaller than the sale of 100 and belongs to a customer nobody else
            // uses, so billing finds exactly this one to apply.
            Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 30, CURRENT_DATE)"),
                     {codcli});
            const qint64 numped = venda(codcli, 100);
            return [numped] { return Faturamento().Fatura(Faturamento::Listado(numped)).aplicado; };
        }
        case Escrita::FaturaComTroca: {
            const int codcli = novoCliente();
            // The order number is derived from the customer, so it is as unique as the customer
            // is: 105 would give 1005.
            Db::exec(QStringLiteral("INSERT INTO pedidotroca (NumPedUsado, codcli, valor) VALUES (?, ?, 45)"),
                     {900 + codcli, codcli});
            const qint64 numped = venda(codcli, 100);
            return [numped] { return Faturamento().Fatura(Faturamento::Listado(numped)).aplicado; };
        }
        case Escrita::EstornoDoFaturamento: {
            const int codcli = novoCliente();
            Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 25, CURRENT_DATE)"),
                     {codcli});
            const qint64 numped = venda(codcli, 100);
            // Billed by the program: its settled line and payable stand on today.
            if (!Faturamento().Fatura(Faturamento::Listado(numped)).aplicado)
                return [] { return false; };
            // Billing has already been done above and is part of the sums when they are rebuilt;
            // only the reversal is measured. If billing was not applied, the function returned
            // instead gives false and the case fails at once.
            return [numped] { return Faturamento().Estorna(numped); };
        }
        case Escrita::EncerramentoLevaAConta: {
            // Taken at the till today without a management account yet: the
            // closing gives it the sales account, under which the book counts it.
            Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, acertado, vlliq, dtfaturamento,"
                                    " dtvencimento, dtquitacao, moeda, moedaorig, codbanco) VALUES (?, '1', 'S', 75,"
                                    " CURRENT_DATE, CURRENT_DATE, CURRENT_DATE, ?, ?, 1)"),
                     {novoCliente(), kCrediario, QString::number(kCrediario)});
            // The totals are read inside the function, right before closing, so they are those of
            // the moment of the write.
            return [] { return FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais()) > 0; };
        }
        case Escrita::EncerramentoQuitaDinheiro: {
            // Unlike the case above, this row already has its account and bank but no settlement
            // date. The closing has to settle it, which puts it on a day of the book.
            const qint64 codrec =
                Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, acertado, vlliq, dtfaturamento,"
                                        " dtvencimento, moeda, moedaorig, codconta, codbanco) VALUES (?, '1', 'N', 60,"
                                        " CURRENT_DATE, CURRENT_DATE, 1, '1', 1, 1)"),
                         {novoCliente()})
                    .lastInsertId()
                    .toLongLong();
            return [codrec] {
                // The returned value is left aside: a closing could succeed without touching this
                // row, so the row itself is asked.
                FechamentoCaixa::Encerra(FechamentoCaixa::LeTotais());
                return !valor(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {codrec}).isNull();
            };
        }
        case Escrita::QuitaRecibo: {
            const int codrecibo = Recibo::Novo(QDate(2027, 2, 8));
            // The receipt has just been created, so it is there to be read. Its header is saved
            // together with the record as read, and only then is the item added.
            Recibo::Dados d = *Recibo::Le(codrecibo);
            d.codcliente = novoCliente();
            Recibo::GravaCabecalho(d, d.registro);
            Recibo::InsereItem(codrecibo, QStringLiteral("CONSERTO"), QStringLiteral("UN"), 2, 40);
            // Settled as its screen shows it.
            const QSqlRecord lido = Recibo::Le(codrecibo)->registro;
            // Both `lido` and `total` are taken after the header and the item were written, so
            // Quita gets the receipt in the state it finds in the table.
            const qint64 total = Centavos(Recibo::Total(codrecibo));
            return [codrecibo, lido, total] {
                return Recibo::Quita(codrecibo, lido, total) == Recibo::Resultado::Feito;
            };
        }
        case Escrita::EstornaBaixaReceber: {
            const qint64 codrec = aReceber(novoCliente(), kCrediario, 90);
            // Settled by hand on 3 February, not today: the reversal must mark a past day, the one
            // the money leaves.
            Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = '2027-02-03', codbanco = 1 WHERE codrec = ?"),
                     {codrec});
            // Read after the update, so the record handed to the reversal already carries the
            // settlement it is to undo.
            const QSqlRecord lido = *Db::first(QStringLiteral("SELECT * FROM contasreceber WHERE codrec = ?"), {codrec});
            return [codrec, lido] { return EstornaBaixaReceber(codrec, lido) == ResultadoTitulo::Feito; };
        }
        case Escrita::EstornaBaixaPagar: {
            // Paid on 4 February; the reversal takes the payment off that day.
            const qint64 coddebito = aPagar(QDate(2027, 2, 4));
            const QSqlRecord lido =
                *Db::first(QStringLiteral("SELECT * FROM contaspagar WHERE coddebito = ?"), {coddebito});
            return [coddebito, lido] { return EstornaBaixaPagar(coddebito, lido) == ResultadoTitulo::Feito; };
        }
        case Escrita::EstornaCredito: {
            const int cliente = novoCliente();
            const qint64 codcred =
                Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 20, CURRENT_DATE)"),
                         {cliente})
                    .lastInsertId()
                    .toLongLong();
            // The reversal's outcome is not looked at here, so the function says true in any case
            // and the proof is left to the comparison of the sums. The amount goes in as cents:
            // 2000 for the credit of 20.
            return [codcred, cliente] {
                ::EstornaCredito({codcred, 2000, cliente});
                return true;
            };
        }
        case Escrita::TelaCreditoDinheiro:
            // Nothing has to be prepared, as the credit is created by the write itself. The form
            // is opened inside the function, after the sums were rebuilt.
            return [] {
                TfrmCredDinheiroCaixa f;
                UiTest::show(&f);
                f.btnNovo->click();
                // Filled in this order, one field at a time. Employee 5, account 1 and bank 1 are
                // typed as codes, as a user would enter them.
                for (const auto &[e, texto] : {std::pair{f.edtCodFunc, QStringLiteral("5")},
                                               std::pair{f.edtValor, QStringLiteral("150,00")},
                                               std::pair{f.edtHistorico, QStringLiteral("troco do caixa dois")},
                                               std::pair{f.edtConta, QStringLiteral("1")},
                                               std::pair{f.edtBanco, QStringLiteral("1")}}) {
                    UiTest::type(e, texto);
                    // Tab takes the focus out of the field, so whatever the screen does on leaving
                    // it happens before the next one is filled.
                    QTest::keyClick(e, Qt::Key_Tab);
                }
                // Called directly and not through a click, for the sake of its result: above zero
                // means it was saved.
                return f.btnSalvarClick() > 0;
            };
        case Escrita::TelaEdicaoPagar: {
            // Starts as 200 paid on 1 February and ends as 180 on the 15th. Both days change, so
            // marking only the new one would leave the 1st with 200 too much.
            const qint64 coddebito = aPagar(QDate(2027, 2, 1));
            return [coddebito] {
                TfrmEdicaoContPagar d(coddebito);
                UiTest::show(&d);
                // The payment moves to another day, with another amount.
                d.edtDtPagamento->setText(QStringLiteral("15/02/2027"));
                d.edtVlPago->setText(QStringLiteral("180,00"));
                return d.btnSairClick();
            };
        }
        }
        // Reached only by a value without a case in the switch; the false makes its test fail and
        // not pass unnoticed.
        return [] { return false; };
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("3");
        // The second supplier is the one the card currency points to below, so it is registered
        // first.
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (?, 'IMOBILIARIA'), (?, 'REDE CARTOES')"),
                 {kFornecedor, kFornecedorCartao});
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, ativo) VALUES (?, 'JOAO', 'S')"), {kFuncionario});
        // The first currency has no rate and no supplier; the card has both, which BaixaCartao
        // relies on.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa, codfornec, codbanco)"
                                " VALUES (?, 'CREDIARIO', 'PR', 0, NULL, NULL), (?, 'MASTER', 'CC', 2.5, ?, 0)"),
                 {kCrediario, kCartao, kFornecedorCartao});
        // Credits and exchanges are booked on the sales account; billing
        // leaves the stock to the sale.
        Db::exec(QStringLiteral("UPDATE cadparametos SET ContaEstornoCredito = 1, codcontatroca = 1, VerEstoque = 'S',"
                                " bancorecebimentocartao = 1"));
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void escritorMarcaOsDias_data()
    {
        // One row per writer. Adding a writer takes three steps: a value in Escrita, its case in
        // prepara and a row here, without which it is never run.
        QTest::addColumn<Escrita>("escrita");
        QTest::newRow("recebimento total") << Escrita::QuitaTotal;
        QTest::newRow("recebimento parcial") << Escrita::QuitaParcial;
        QTest::newRow("baixa de cartão e sua taxa") << Escrita::BaixaCartao;
        QTest::newRow("faturamento com crédito") << Escrita::FaturaComCredito;
        QTest::newRow("faturamento com troca") << Escrita::FaturaComTroca;
        QTest::newRow("estorno do faturamento") << Escrita::EstornoDoFaturamento;
        QTest::newRow("encerramento: conta de venda") << Escrita::EncerramentoLevaAConta;
        QTest::newRow("encerramento: dinheiro quitado") << Escrita::EncerramentoQuitaDinheiro;
        QTest::newRow("recibo quitado") << Escrita::QuitaRecibo;
        QTest::newRow("estorno da baixa a receber") << Escrita::EstornaBaixaReceber;
        QTest::newRow("estorno da baixa a pagar") << Escrita::EstornaBaixaPagar;
        QTest::newRow("estorno de crédito") << Escrita::EstornaCredito;
        QTest::newRow("tela: crédito em dinheiro") << Escrita::TelaCreditoDinheiro;
        QTest::newRow("tela: edição de conta a pagar") << Escrita::TelaEdicaoPagar;
    }
    void escritorMarcaOsDias()
    {
        QFETCH(Escrita, escrita);
        // Must come before the sums are rebuilt, because the rows it inserts bypass the till's own
        // writers.
        const std::function<bool()> faz = prepara(escrita);
        // The rows written raw carry no marks: every day is summed again once,
        // from empty sums (a case that failed leaves none stale for the next).
        ConfereLivroCaixa::Base();
        // Confirms that the starting point agrees, so a day that differs further down can only
        // come from the write.
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>{});
        // Taken after the rebuild; taken earlier, it would differ from the final reading even if
        // the write did nothing.
        const QStringList antes = somasDoLivro();

        QVERIFY(faz());
        // No case queues an answer, so a question or a warning here means that the write did not
        // go through as planned, and its text is shown as the reason.
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));

        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>{});
        // The write changed what the book sums (so a missing mark shows above).
        QVERIFY(somasDoLivro() != antes);
    }
};

// Two of the cases show windows, so the main generated here has to provide a QApplication.
QTEST_MAIN(TstDiasLivroCaixa)
#include "tst_diaslivrocaixa.moc"
