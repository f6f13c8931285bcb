#include "fiscal/copiaretornonegociado.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "sales/consultapedidos.h"
#include "sales/pedidovenda.h"
#include "sales/vendafuncionario.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "stock/contagem.h"
#include "stock/extrato.h"
#include "stock/notaentrada.h"
#include "stock/recalculo.h"
#include "stock/retirada.h"
#include "stock/retornonegociado.h"
#include "stock/tfrmanalisegiro.h"
#include "stock/tfrmatualizanfentrada.h"
#include "stock/tfrmretirada.h"
#include "till/faturamento.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kSchema = QStringLiteral("tst_sequenciaestoque");
const QDate kHoje(2026, 6, 10);
constexpr int kAnel = 10;
constexpr int kBrinco = 11;
constexpr int kEmpresa = 900;     // the company as a supplier
constexpr int kCliEmpresa = 1;    // the company as a customer
constexpr int kCliente = 2;
constexpr int kFunc = 5;

double fisico(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

double fiscal(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT quota FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

// What the ledgers say moved the physical counter: the stock-movement rows
// that moved it (goods in for EM, EI and SI, out for the order codes) and the
// warehouse withdrawals of the raw-material ledger (stored negative).
double razaoFisica(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(CASE WHEN tipo IN ('EM', 'EI', 'SI') THEN qt ELSE -qt END), 0)"
                                     " FROM extratoitens WHERE codprod = ? AND IFNULL(contador, 'E') IN ('E', 'A')"),
                      {codprod})
               .toDouble()
           + Db::scalar(QStringLiteral("SELECT IFNULL(SUM(qtde), 0) FROM extratomp"
                                       " WHERE codmateria = ? AND tipomov IN ('RA', 'MA')"),
                        {codprod})
                 .toDouble();
}

// (tipo qt) of the ledger rows of an order line, in booking order.
QStringList linhasDoItem(qint64 coditem)
{
    QStringList r;
    for (const QSqlRecord &l : Db::rows(QStringLiteral("SELECT tipo, qt FROM extratoitens WHERE coditem = ? ORDER BY codextrato"),
                                        {coditem}))
        r << l.value(0).toString() + QLatin1Char(' ') + QString::number(l.value(1).toDouble());
    return r;
}

ItemNotaEntrada itemNota(int codprod, double qt)
{
    ItemNotaEntrada i;
    i.codprod = codprod;
    i.digitado.preco = 7;
    i.digitado.quantidade = qt;
    i.cfop = QStringLiteral("1102");
    return i;
}

ItemPedido itemPedido(int codprod, double qt)
{
    ItemPedido i;
    i.codprod = codprod;
    i.qt = qt;
    i.punit = 50;
    i.ptabela = 50;
    i.vlliq = 50 * qt;
    return i;
}

void verEstoque(bool s)
{
    Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = ?"), {s ? QStringLiteral("S") : QStringLiteral("N")});
}

// A saved sale of the ring to the customer, one line of `qt`, its stock
// taken at the line or left for billing.
qint64 venda(double qt, bool naLinha)
{
    CabecalhoPedido cab;
    cab.codcli = kCliente;
    PedidoVenda vendas;
    const qint64 n = vendas.Cria(kHoje, 0, 0);
    vendas.InsereItem(n, cab, itemPedido(kAnel, qt), naLinha);
    vendas.Grava(n, cab);
    return n;
}

} // namespace

// Stock that agrees with itself: after every document the physical counter
// equals what its ledger rows moved and what the physical rebuild finds, and
// the fiscal counter what the fiscal rebuild finds.
class TstSequenciaEstoque : public QObject
{
    Q_OBJECT
    int fornec = 0;
    int numnota = 0;

    CabecalhoNotaEntrada cabecalhoNota(int codfornec, int numero) const
    {
        CabecalhoNotaEntrada c;
        c.codfornec = codfornec;
        c.numnota = numero;
        c.serie = QStringLiteral("1");
        c.cfop = QStringLiteral("1102");
        c.dtemissao = kHoje;
        c.dtentrada = kHoje;
        c.dtEntradaEstado = kHoje;
        return c;
    }

    // The three agree for both products; the rebuilds leave the counters as they are.
    void confere(const char *passo)
    {
        for (int p : {kAnel, kBrinco}) {
            const auto igual = [&](const char *o, double esperado, double achado) {
                QVERIFY2(qFuzzyCompare(1 + esperado, 1 + achado),
                         qPrintable(QStringLiteral("%1, produto %2: estoque %3, %4 %5")
                                        .arg(QLatin1String(passo))
                                        .arg(p)
                                        .arg(esperado)
                                        .arg(QLatin1String(o))
                                        .arg(achado)));
            };
            const double contador = fisico(p);
            const double quota = fiscal(p);
            igual("razão", contador, razaoFisica(p));
            Recalculo::Fisico(Db::main());
            igual("recálculo", contador, fisico(p));
            Recalculo::Fiscal(Db::main());
            igual("recálculo fiscal", quota, fiscal(p));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        Session::CodCaixa = QStringLiteral("1");
        InstalaRetornoNegociado();
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa)"
                                " VALUES (20, 'COMPRA DE MERCADORIAS', 'S')"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET contcompramercadoria = 20, codFornec_empresa = ?,"
                                " codcli_empresa = ?, numnota = 300, SeloFiscal = 7000, serienf = '1',"
                                " CFOPNotaNegociarDentro = 5949, CFOPNotaNegociarFora = 6949,"
                                " CFOPRetornoNotaNegociarDentro = 1949, CFOPRetornoNotaNegociarFora = 2949,"
                                " moedadinheiro = 1, TipoPesqPedido = 'INTERNO'"),
                 {kEmpresa, kCliEmpresa});
        Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '3'"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (?, 'A PROPRIA EMPRESA')"),
                 {kEmpresa});
        fornec = Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor) VALUES ('ACME LTDA')")).lastInsertId().toInt();
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente) VALUES (?, 'A PROPRIA EMPRESA', 'N'),"
                                " (?, 'MARIA', 'N')"),
                 {kCliEmpresa, kCliente});
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (?, 'JOSE')"), {kFunc});
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque, quota, custocont, pcusto,"
                                " punit, und) VALUES (?, 'ANEL', 'S', 0, 0, 0, 5, 50, 'UN'),"
                                " (?, 'BRINCO', 'S', 0, 0, 0, 5, 50, 'UN')"),
                 {kAnel, kBrinco});
    }

    void sequencia()
    {
        verEstoque(true);
        confere("início");

        // A purchase posted at save: both stocks.
        NotasEntrada notas;
        const int entrada = notas.Inicia();
        const CabecalhoNotaEntrada cn = cabecalhoNota(fornec, ++numnota);
        notas.AdicionaItem(entrada, cn, itemNota(kAnel, 10));
        notas.AdicionaItem(entrada, cn, itemNota(kBrinco, 4));
        notas.Salva(entrada, cn);
        notas.Posta(entrada, VarianteCusto::Salvar);
        QCOMPARE(fisico(kAnel), 10.0);
        confere("entrada");

        // A sale taking its stock at the line.
        const qint64 naLinha = venda(2, true);
        QCOMPARE(fisico(kAnel), 8.0);
        confere("venda com estoque na linha");

        // A line changed and then deleted: the ledger keeps each step.
        CabecalhoPedido cab;
        cab.codcli = kCliente;
        PedidoVenda vendas;
        const qint64 outra = vendas.Cria(kHoje, 0, 0);
        const qint64 linha = vendas.InsereItem(outra, cab, itemPedido(kAnel, 1), true);
        AlteracaoItem a;
        a.qt = 3;
        a.punit = 50;
        a.vlliq = 150;
        vendas.AlteraItem(linha, a);
        QCOMPARE(fisico(kAnel), 5.0);
        confere("linha alterada");
        a.qt = 2;
        a.vlliq = 100;
        vendas.AlteraItem(linha, a);
        QCOMPARE(fisico(kAnel), 6.0);
        confere("linha diminuída");
        vendas.ExcluiItem(outra, linha);
        QCOMPARE(fisico(kAnel), 8.0);
        QCOMPARE(linhasDoItem(linha), (QStringList{"PN 1", "PN 2", "EN -1", "EN -2"}));
        confere("linha excluída");

        // A sale whose stock billing takes, and a quote: nothing moves yet.
        verEstoque(false);
        const qint64 naFatura = venda(3, false);
        PedidoVenda orcamentos(Db::main(), QStringLiteral("O"));
        const qint64 orcamento = orcamentos.Cria(kHoje, 0, 0);
        orcamentos.InsereItem(orcamento, cab, itemPedido(kAnel, 2), false);
        orcamentos.Grava(orcamento, cab);
        QCOMPARE(fisico(kAnel), 8.0);
        confere("venda sem estoque e orçamento");

        // Billing both sales: only the one that took nothing at the line moves.
        Faturamento(Db::main()).Fatura(naLinha);
        Faturamento(Db::main()).Fatura(naFatura);
        QCOMPARE(fisico(kAnel), 5.0);
        confere("faturamento");
        QVERIFY(Faturamento(Db::main()).Estorna(naFatura));
        QCOMPARE(fisico(kAnel), 8.0);
        confere("estorno do faturamento");
        Faturamento(Db::main()).Fatura(naFatura);
        QCOMPARE(fisico(kAnel), 5.0);
        // Where a line took its stock is the ledger's, whatever the parameter says now.
        verEstoque(true);
        confere("faturado de novo");
        // The billed order reopened: its line changes with billing, and a
        // reversal gives back what the line holds.
        const qint64 linhaFaturada =
            Db::scalar(QStringLiteral("SELECT coditem FROM pedidoitens WHERE numped = ?"), {naFatura}).toLongLong();
        a.qt = 4;
        a.vlliq = 200;
        vendas.AlteraItem(linhaFaturada, a);
        QCOMPARE(fisico(kAnel), 4.0);
        confere("linha faturada alterada");
        QVERIFY(Faturamento(Db::main()).Estorna(naFatura));
        QCOMPARE(fisico(kAnel), 8.0);
        confere("estorno da linha alterada");
        verEstoque(false);
        Faturamento(Db::main()).Fatura(naFatura);
        verEstoque(true);
        QCOMPARE(fisico(kAnel), 4.0);
        confere("faturado com a linha alterada");

        // The quote becomes a sale and takes its stock.
        AlteracaoConsulta(Db::main()).ConverteOrcamentoEmVenda(orcamento, Session::CodUsuario, Session::NomeUsuario);
        QCOMPARE(fisico(kAnel), 2.0);
        confere("orçamento convertido");

        // A count: the ring counted 4 over 2, one sold after typing; the
        // earrings not counted, zeroed. The sale is kept.
        const int c = Contagem::Nova(Contagem::Tipo::Fisico, kHoje);
        Contagem::InsereItem(Contagem::Tipo::Fisico, c, {kAnel, 4, kFunc});
        venda(1, true);
        QCOMPARE(fisico(kAnel), 1.0);
        confere("venda depois da digitação");
        QCOMPARE(Contagem::Aplica(Contagem::Tipo::Fisico, c, true), 2);
        QCOMPARE(fisico(kAnel), 3.0);
        QCOMPARE(fisico(kBrinco), 0.0);
        confere("contagem aplicada");

        // A withdrawal from the warehouse.
        Retirada::Pedido r;
        r.codprod = kAnel;
        r.qt = 1;
        r.qtDigitada = QStringLiteral("1");
        Retirada::Lanca(r);
        QCOMPARE(fisico(kAnel), 2.0);
        confere("retirada");

        // A negotiated sale comes back: its exit note (issued earlier, the
        // fiscal stock lowered with it) is named by a return saved now and
        // posted later on the posting screen.
        const qint64 saida =
            Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, codcli, dtemissao, tipo, cfop, EntSai, vlnota,"
                                    " SeloFiscal) VALUES (150, '1', ?, ?, 'A', '5949', 'SAIDA', 100, 4444)"),
                     {kCliEmpresa, kHoje.addDays(-3)})
                .lastInsertId()
                .toLongLong();
        Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, serie, codcli, codprod, und, qtsaida,"
                                " prvenda, cfop) VALUES (?, 150, '1', ?, ?, 'UN', 2, 50, '5949')"),
                 {saida, kCliEmpresa, kAnel});
        Extrato::MoveSaldo(kAnel, Extrato::Contador::Fiscal, -2);
        confere("nota a negociar");
        const int retorno = notas.Inicia();
        const RetornoNegociado::Parametros par = RetornoNegociado::Inicia(retorno);
        QCOMPARE(RetornoNegociado::EscolheNota(retorno, 150, saida), RetornoNegociado::Escolha::Feita);
        const CabecalhoNotaEntrada cr = cabecalhoNota(kEmpresa, par.numnota);
        notas.AdicionaItem(retorno, cr, itemNota(kAnel, 2));
        RetornoNegociado::Salva(retorno, cr);
        confere("retorno salvo sem atualizar");
        const double quotaAntes = fiscal(kAnel);
        {
            RecordingDialogs dialogs;
            TfrmAtualizaNFEntrada tela;
            UiTest::show(&tela);
            const auto &regs = tela.DBGrid1->modelo()->registros();
            int linhaNota = -1;
            for (int i = 0; i < regs.size(); ++i)
                if (regs.at(i).value(QStringLiteral("numtransent")).toInt() == retorno)
                    linhaNota = i;
            QVERIFY(linhaNota >= 0);
            tela.DBGrid1->setCurrentIndex(tela.DBGrid1->model()->index(linhaNota, 0));
            tela.DBGrid1->escolheAtual();
            QCOMPARE(tela.escolhida(), retorno);
            dialogs.answers = {true};
            QTest::mouseClick(tela.btnAtualizaEstoque, Qt::LeftButton);
            QVERIFY2(dialogs.contains(QStringLiteral("Estoque atualizado com sucesso")), qPrintable(dialogs.last()));
        }
        // A return, not a purchase: the physical stock only, and the exit note copied.
        QCOMPARE(fisico(kAnel), 4.0);
        QCOMPARE(fiscal(kAnel), quotaAntes);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE EntSai = 'ENTRADA' AND cfop = '1949'"))
                     .toInt(),
                 1);
        confere("retorno atualizado depois");
    }

    // The roads that move stock outside the orders' own rules: a finished
    // employee purchase and used goods taken back at billing. The rebuild
    // counts them as the counter moved (an unfinished purchase moves nothing).
    void compraDeFuncionarioETroca()
    {
        const double antes = fisico(kAnel);
        const double brincos = fisico(kBrinco);
        VendaFuncionario vf;
        const qint64 compra = vf.Cria(Session::CodUsuario);
        vf.InsereItem(compra, kFunc, kAnel, 1, 40, Session::CodUsuario);
        Recalculo::Fisico(Db::main());
        QCOMPARE(fisico(kAnel), antes);
        vf.Finaliza(compra, kFunc, Session::CodUsuario, Session::NomeUsuario);
        QCOMPARE(fisico(kAnel), antes - 1);
        Recalculo::Fisico(Db::main());
        QCOMPARE(fisico(kAnel), antes - 1);

        Db::exec(QStringLiteral("INSERT INTO pedidotroca (NumPedUsado, codcli, valor) VALUES (500, ?, 10)"), {kCliente});
        Db::exec(QStringLiteral("INSERT INTO pedidousadoitens (NumPedUsado, CodProd, Qt) VALUES (500, ?, 2)"), {kBrinco});
        QVERIFY(Faturamento(Db::main()).Fatura(venda(1, true)).aplicado);
        QCOMPARE(fisico(kBrinco), brincos + 2);
        Recalculo::Fisico(Db::main());
        QCOMPARE(fisico(kBrinco), brincos + 2);
        QCOMPARE(fisico(kAnel), antes - 2);
    }

    // "Garantia de Estoque": stock 10 with sales of 2, 4 and 6 covers 2,5
    // average sales.
    void garantiaDeEstoque()
    {
        const int p = Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, qtestoque) VALUES ('COLAR', 'S', 10)"))
                          .lastInsertId()
                          .toInt();
        for (const auto &[tipo, qt] : {std::pair{"PN", 2}, std::pair{"SP", 4}, std::pair{"PN", 6}})
            Db::exec(QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, codcli, dtmov, contador)"
                                    " VALUES (?, ?, ?, ?, ?, 'N')"),
                     {p, qt, QLatin1String(tipo), kCliente, kHoje});
        TfrmAnaliseGiro f;
        f.d1->setDate(kHoje);
        f.d2->setDate(kHoje);
        f.Edit1->setText(QStringLiteral("COLAR"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QVERIFY(f.DBGrid1DblClick());
        QCOMPARE(f.lblMediaVenda->text(), QStringLiteral("4"));
        QCOMPARE(f.lblGarantia->text(), QStringLiteral("2,5"));
    }

    // A damage withdrawal of a product without cost price is refused before
    // the person is asked to confirm it, and moves nothing.
    void retiradaRecusadaAntesDaPergunta()
    {
        const int p = Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, materiaprima, qtestoque, pcusto)"
                                              " VALUES ('ARAME', 'S', 'S', 0, 0)"))
                          .lastInsertId()
                          .toInt();
        RecordingDialogs dialogs;
        TfrmRetiradaAvulsa f(true);
        UiTest::show(&f);
        f.Edit1->setText(QStringLiteral("ARAME"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        f.DBGrid1DblClick();
        f.CheckBox2->setChecked(true);
        f.Memo1->setPlainText(QStringLiteral("Mercadoria Avariada no transporte"));
        dialogs.clear();
        dialogs.answers = {true};
        QTest::mouseClick(f.btnInserir, Qt::LeftButton);
        QCOMPARE(dialogs.last(), QStringLiteral("Não existe preço de custo para este produto. Não posso continuar."));
        QVERIFY(!dialogs.contains(QStringLiteral("Confirma saída")));
        QCOMPARE(fisico(p), 0.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratomp WHERE codmateria = ?"), {p}).toInt(), 0);
    }
};

QTEST_MAIN(TstSequenciaEstoque)
#include "tst_sequenciaestoque.moc"
