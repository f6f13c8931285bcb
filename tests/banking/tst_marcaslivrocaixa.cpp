#include "banking/chequeproprio.h"
#include "banking/cheques.h"
#include "banking/livrocaixa.h"
#include "banking/lotecheques.h"
#include "banking/movimentos.h"
#include "banking/tfrmcadastrocontagerencial.h"
#include "masterdata/tfrmcadastrofornecedores.h"
#include "platform/db.h"
#include "platform/listachaves.h"
#include "shell/session.h"
#include "tests/common/conferelivrocaixa.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTest>

#include <memory>

// The cash book sums again only the days its writers mark. Each case runs a
// writer of the banking library (or a register screen, driven as a person
// does) over rows the book counts, on days the fixture chose, and then the
// daily sums brought up to date must agree with the rows: a day the writer
// failed to mark keeps its old sums and shows up here.

namespace {

using UiTest::show;
using UiTest::type;

const QString kSchema = QStringLiteral("tst_marcaslivrocaixa");
constexpr int kMoedaCheque = 21;
constexpr int kCliente = 30;
constexpr int kContaTransferencia = 30;

QDate hoje()
{
    return Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
}

// A received cheque as the till leaves it, counted by the book once settled
// (a customer and a management account named).
qint64 cheque(const QString &estado, double valor)
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, codconta, numped, parcela, vlliq, dtfaturamento,"
                                   " dtvencimento, acertado, moeda, moedaorig, numcheque, numbanco, StatusCH, cxencerrado)"
                                   " VALUES (?, 1, 500, '1', ?, CURRENT_DATE - INTERVAL 10 DAY, CURRENT_DATE + INTERVAL"
                                   " 20 DAY, 'S', ?, ?, '000123', '237', ?, CURRENT_DATE)"),
                    {kCliente, valor, kMoedaCheque, QString::number(kMoedaCheque), estado})
        .lastInsertId()
        .toLongLong();
}

CabecalhoLote cabecalho()
{
    CabecalhoLote c;
    c.data = QDate::currentDate();
    c.numbanco = 1;
    c.agencia = QStringLiteral("1234");
    c.contaCorrente = QStringLiteral("55001");
    return c;
}

// A deposit of these cheques saved by the program (settling them), then moved
// by raw SQL to a day of its own and its cheques' settlement to another: the
// writer under test must find those days from the rows, not from today.
qint64 depositoGravado(const QList<qint64> &cheques)
{
    const qint64 lote = IniciaLote(TipoLote::Deposito);
    for (const qint64 c : cheques)
        InsereChequeLote(TipoLote::Deposito, lote, c);
    GravaLote(TipoLote::Deposito, lote, cabecalho());
    Db::exec(QStringLiteral("UPDATE deposito SET DtReal = CURRENT_DATE - INTERVAL 3 DAY WHERE CodDeposito = ?"), {lote});
    Db::execPorChaves(QStringLiteral("UPDATE contasreceber SET dtquitacao = CURRENT_DATE - INTERVAL 2 DAY"
                                     " WHERE codrec IN (%1)"),
                      cheques, Db::main());
    return lote;
}

// Every day marked and summed: the rows the fixture wrote by hand are in the
// sums, so what follows shows only the marks of the writer under test.
void linhaDeBase()
{
    ConfereLivroCaixa::Base();
    QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>());
}

// The book's direct reading of one kind of row over a few days around today
// (what the case must have changed).
qint64 somaDireta(LivroCaixa::Origem origem)
{
    LivroCaixa::Filtro f;
    f.d1 = hoje().addDays(-10);
    f.d2 = hoje().addDays(10);
    qint64 soma = 0;
    for (const LivroCaixa::Linha &l : LivroCaixa::Pesquisa(f).linhas)
        if (l.origem == origem)
            soma += l.entrada - l.saida;
    return soma;
}

enum class Caso
{
    Transferencia,
    DepositoDinheiro,
    DepositoCheques,
    RetiradaDeposito,
    DevolucaoBanco,
    Conciliacao,
    ChequeProprio,
};

// The rows a case starts from (program or raw SQL; the base line follows):
// the keys its write works on.
QList<qint64> prepara(Caso c)
{
    switch (c) {
    case Caso::Transferencia:
    case Caso::DepositoDinheiro:
        return {};
    case Caso::DepositoCheques:
        return {cheque(QStringLiteral("CA"), 120), cheque(QStringLiteral("CP"), 30)};
    case Caso::RetiradaDeposito:
    case Caso::DevolucaoBanco: {
        const QList<qint64> k{cheque(QStringLiteral("CA"), 70), cheque(QStringLiteral("CA"), 45)};
        depositoGravado(k);
        return k;
    }
    case Caso::Conciliacao:
        return {cheque(QStringLiteral("CA"), 55)};
    case Caso::ChequeProprio:
        return {Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque) VALUES (237, 4100)"))
                    .lastInsertId()
                    .toLongLong()};
    }
    return {};
}

// The write under test, through the library as the screens call it.
void escreve(Caso c, const QList<qint64> &k)
{
    switch (c) {
    case Caso::Transferencia:
        Movimentos::Transfere({QStringLiteral("150,00"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("DINHEIRO PARA O BANCO")});
        break;
    case Caso::DepositoDinheiro:
        Movimentos::Deposita({QStringLiteral("001"), QStringLiteral("1234"), QStringLiteral("5678"), QDate::currentDate(),
                              QStringLiteral("80,00"), QStringLiteral("1"), QStringLiteral("2"),
                              QStringLiteral("DEPOSITO DO DIA")});
        break;
    case Caso::DepositoCheques: {
        const qint64 lote = IniciaLote(TipoLote::Deposito);
        for (const qint64 c : k)
            InsereChequeLote(TipoLote::Deposito, lote, c);
        GravaLote(TipoLote::Deposito, lote, cabecalho());
        break;
    }
    case Caso::RetiradaDeposito:
        MoveCheque(k.first(), MovimentoCheque::RetiradaDeposito);
        break;
    case Caso::DevolucaoBanco:
        MoveCheque(k.last(), MovimentoCheque::DevolucaoBanco);
        break;
    case Caso::Conciliacao:
        MoveCheque(k.first(), MovimentoCheque::Conciliacao);
        break;
    case Caso::ChequeProprio:
        CreditaChequeNoCaixa(int(k.first()), 300);
        break;
    }
}

} // namespace

class TstMarcasLivroCaixa : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("4");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (?, 'CHEQUE', 'CH')"), {kMoedaCheque});
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (?, 'MARIA DAS JOIAS')"), {kCliente});
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, caixa) VALUES (2, 'BANCO DO BRASIL CC', 'N')"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa) VALUES"
                                " (?, 'TRANSFERENCIA DE NUMERARIOS', 'N')"),
                 {kContaTransferencia});
        Db::exec(QStringLiteral("UPDATE cadparametos SET ContaTransfNumerario = ?, BaixaCHDeposito = 'S'"),
                 {kContaTransferencia});
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    // The writers of the library, each over rows on days of their own.
    void escritores_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<int>("origem");
        QTest::newRow("transferência entre contas") << int(Caso::Transferencia) << int(LivroCaixa::Origem::MovimentoCredito);
        QTest::newRow("depósito em dinheiro") << int(Caso::DepositoDinheiro) << int(LivroCaixa::Origem::MovimentoDebito);
        QTest::newRow("depósito de cheques gravado") << int(Caso::DepositoCheques) << int(LivroCaixa::Origem::DepositoCheque);
        QTest::newRow("cheque retirado do depósito") << int(Caso::RetiradaDeposito) << int(LivroCaixa::Origem::DepositoCheque);
        QTest::newRow("cheque devolvido pelo banco") << int(Caso::DevolucaoBanco) << int(LivroCaixa::Origem::DepositoCheque);
        QTest::newRow("cheque conciliado") << int(Caso::Conciliacao) << int(LivroCaixa::Origem::ReceberCliente);
        QTest::newRow("folha de cheque próprio no caixa") << int(Caso::ChequeProprio) << int(LivroCaixa::Origem::ChequeProprio);
    }

    void escritores()
    {
        QFETCH(int, caso);
        QFETCH(int, origem);
        const QList<qint64> chaves = prepara(Caso(caso));
        linhaDeBase();
        if (QTest::currentTestFailed())
            return;
        const qint64 antes = somaDireta(LivroCaixa::Origem(origem));
        escreve(Caso(caso), chaves);
        // The case wrote something the book sums (it would fail unmarked).
        QVERIFY(somaDireta(LivroCaixa::Origem(origem)) != antes);
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>());
    }

    // A register screen: the supplier whose paid titles were left without
    // their name comes back (the titles count again on their payment day),
    // then is deleted (they leave it again).
    void cadastroDeFornecedor()
    {
        const qint64 codigo = Db::scalar(QStringLiteral("SELECT IFNULL(MAX(codfornec), 0) + 1 FROM cadfornec")).toLongLong();
        // The next supplier saved takes this code.
        Db::exec(QStringLiteral("ALTER TABLE cadfornec AUTO_INCREMENT = %1").arg(codigo));
        Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, dtlancamento, dtvencimento, dtpagamento,"
                                " quitado, valor, vlpago, historico) VALUES"
                                " (?, 3, CURRENT_DATE - INTERVAL 9 DAY, CURRENT_DATE - INTERVAL 4 DAY,"
                                " CURRENT_DATE - INTERVAL 4 DAY, 'S', 250, 250, 'NF 7001')"),
                 {codigo});
        linhaDeBase();
        if (QTest::currentTestFailed())
            return;
        const qint64 antes = somaDireta(LivroCaixa::Origem::PagarFornecedor);

        TfrmCadastroFornecedores f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNomeFornecedor, QStringLiteral("ouro fino distribuidora"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        QCOMPARE(f.currentKey().toLongLong(), codigo);
        QCOMPARE(somaDireta(LivroCaixa::Origem::PagarFornecedor), antes - 25000);
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>());

        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        dialogs->answers = {true};
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Fornecedor excluído com sucesso!"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadfornec WHERE codfornec = ?"), {codigo}).toInt(), 0);
        QCOMPARE(somaDireta(LivroCaixa::Origem::PagarFornecedor), antes);
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>());
    }
};

QTEST_MAIN(TstMarcasLivroCaixa)
#include "tst_marcaslivrocaixa.moc"
