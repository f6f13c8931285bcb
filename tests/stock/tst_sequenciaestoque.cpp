#include "fiscal/copiaretornonegociado.h"
#include "fiscal/notanegociar.h"
#include "production/carga.h"
#include "production/fichaproducao.h"
#include "production/ordemproducao.h"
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
#include "stock/tfrmrecalculo.h"
#include "stock/tfrmretirada.h"
#include "till/faturamento.h"
#include "till/planocaixa.h"
#include "platform/lidonatela.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>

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
    return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(qt * %1), 0)"
                                     " FROM extratoitens WHERE codprod = ? AND IFNULL(contador, 'E') IN ('E', 'A')")
                          .arg(Extrato::SqlSentido()),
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

    // The three agree for the products; the rebuilds leave the counters as they are.
    void confere(const char *passo, const QList<int> &produtos = {kAnel, kBrinco})
    {
        for (int p : produtos) {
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
        Faturamento(Db::main()).Fatura(Faturamento::Listado(naLinha));
        Faturamento(Db::main()).Fatura(Faturamento::Listado(naFatura));
        QCOMPARE(fisico(kAnel), 5.0);
        confere("faturamento");
        QVERIFY(Faturamento(Db::main()).Estorna(naFatura));
        QCOMPARE(fisico(kAnel), 8.0);
        confere("estorno do faturamento");
        Faturamento(Db::main()).Fatura(Faturamento::Listado(naFatura));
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
        Faturamento(Db::main()).Fatura(Faturamento::Listado(naFatura));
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
        QVERIFY(Faturamento(Db::main()).Fatura(Faturamento::Listado(venda(1, true))).aplicado);
        QCOMPARE(fisico(kBrinco), brincos + 2);
        Recalculo::Fisico(Db::main());
        QCOMPARE(fisico(kBrinco), brincos + 2);
        QCOMPARE(fisico(kAnel), antes - 2);
    }

    // Production orders and sheets of both generations move the counters
    // through the ledger, and the rebuilds find what they moved: raw material
    // out at the start or posting, unfinished goods reused out at the start,
    // made goods in at the finish or posting.
    void producao()
    {
        const auto produto = [](const char *nome, const char *tipo) {
            return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima, revenda, qtestoque, quota,"
                                           " custocont, pcusto, und) VALUES (?, ?, 'S', 0, 0, 2, 5, 'UN')"),
                            {QLatin1String(nome), QLatin1String(tipo)})
                .lastInsertId()
                .toInt();
        };
        const auto bom = [](int pai, int filho, double qt, bool nivelFinal) {
            Db::exec(nivelFinal ? QStringLiteral("INSERT INTO cadmaterial (codprod, codprodi, qt) VALUES (?, ?, ?)")
                                : QStringLiteral("INSERT INTO cadmaterialprodi (codprodi, codmateriaprima, qt) VALUES (?, ?, ?)"),
                     {pai, filho, qt});
        };
        const auto pedidoDoLote = [](int lote, int codprod, double qt) {
            const qint64 n = Db::exec(QStringLiteral("INSERT INTO pedido (tipopedido, dtpedido, lote, vlliquido, codcli)"
                                                     " VALUES ('V', CURRENT_DATE, ?, 100, ?)"),
                                      {lote, kCliente})
                                 .lastInsertId()
                                 .toLongLong();
            Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, lote) VALUES (?, ?, ?, ?)"),
                     {n, codprod, qt, lote});
        };
        const auto novoLote = [] {
            DadosLote d;
            d.lote = QStringLiteral("viagem");
            return GravaLote(d);
        };
        const auto razao = [](int codos, const char *tipo) {
            return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(qt), 0) FROM extratoitens WHERE codos = ? AND tipo = ?"),
                              {codos, QLatin1String(tipo)})
                .toDouble();
        };

        // MESA = 2 TAMPO + 1 PE; TAMPO = 3 MADEIRA + 0,5 COLA; PE = 1 MADEIRA.
        // QUADRO = 1 MOLDURA; MOLDURA = 0,1875 VERNIZ + 0,0004 PREGO.
        const int mesa = produto("MESA", "N"), tampo = produto("TAMPO", "I"), pe = produto("PE", "I");
        const int madeira = produto("MADEIRA", "S"), cola = produto("COLA", "S");
        const int quadro = produto("QUADRO", "N"), moldura = produto("MOLDURA", "I");
        const int verniz = produto("VERNIZ", "S"), prego = produto("PREGO", "S");
        bom(mesa, tampo, 2, true);
        bom(mesa, pe, 1, true);
        bom(tampo, madeira, 3, false);
        bom(tampo, cola, 0.5, false);
        bom(pe, madeira, 1, false);
        bom(quadro, moldura, 1, true);
        bom(moldura, verniz, 0.1875, false);
        bom(moldura, prego, 0.0004, false);
        const QList<int> todos{mesa, tampo, pe, madeira, cola, quadro, moldura, verniz, prego};

        // Raw material and three TAMPO already built, bought.
        NotasEntrada notas;
        const int entrada = notas.Inicia();
        const CabecalhoNotaEntrada cn = cabecalhoNota(fornec, ++numnota);
        for (const auto &[p, qt] : {std::pair{madeira, 1000.0}, std::pair{cola, 1000.0}, std::pair{tampo, 3.0},
                                     std::pair{verniz, 10.0}, std::pair{prego, 10.0}})
            notas.AdicionaItem(entrada, cn, itemNota(p, qt));
        notas.Salva(entrada, cn);
        notas.Posta(entrada, VarianteCusto::Salvar);
        confere("compra para a produção", todos);

        // A production order of the current generation: 2 + 1 MESA sold.
        const int l1 = novoLote();
        pedidoDoLote(l1, mesa, 2);
        pedidoDoLote(l1, mesa, 1);
        const int os1 = GeraOS(Geracao::Atual, l1, false);
        confere("OS gerada", todos);
        IniciaOS(Geracao::Atual, os1);
        // MADEIRA: 6 TAMPO x 3 + 3 PE x 1 = 21; COLA: 6 x 0,5 = 3.
        QCOMPARE(fisico(madeira), 979.0);
        QCOMPARE(fiscal(madeira), 979.0);
        QCOMPARE(fisico(cola), 997.0);
        QCOMPARE(razao(os1, "SO"), 24.0);
        confere("OS iniciada", todos);
        FinalizaOS(os1);
        QCOMPARE(fisico(mesa), 3.0);
        QCOMPARE(fiscal(mesa), 3.0);
        QCOMPARE(razao(os1, "EO"), 3.0);
        confere("OS finalizada", todos);

        // Unfinished goods reused, twice: the second order, generated while
        // the first has not started, finds only what the first left.
        const int l2 = novoLote(), l3 = novoLote();
        pedidoDoLote(l2, mesa, 1);
        pedidoDoLote(l3, mesa, 1);
        const int os2 = GeraOS(Geracao::Atual, l2, true);
        const int os3 = GeraOS(Geracao::Atual, l3, true);
        // os2: both TAMPO from stock, MADEIRA only for the PE; os3: the last
        // TAMPO from stock, raw material for the other.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(qt) FROM itensosestoque WHERE codos = ?"), {os2}).toDouble(), 2.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(qt) FROM itensosestoque WHERE codos = ?"), {os3}).toDouble(), 1.0);
        IniciaOS(Geracao::Atual, os2);
        QCOMPARE(fisico(tampo), 1.0);
        QCOMPARE(fisico(madeira), 978.0);
        confere("OS aproveitando inacabados iniciada", todos);
        IniciaOS(Geracao::Atual, os3);
        QCOMPARE(fisico(tampo), 0.0);
        QCOMPARE(fiscal(tampo), 0.0);
        QCOMPARE(fisico(madeira), 974.0);
        QCOMPARE(fisico(cola), 996.5);
        confere("segunda OS aproveitando inacabados iniciada", todos);
        // With nothing left in stock, a third order asks raw material for all.
        const int l4 = novoLote();
        pedidoDoLote(l4, mesa, 1);
        const int os4 = GeraOS(Geracao::Atual, l4, true);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM itensosestoque WHERE codos = ?"), {os4}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(qt) FROM itensos WHERE codos = ? AND codmateriaprima = ?"),
                            {os4, madeira})
                     .toDouble(),
                 7.0);

        // Four decimals in the bill: one QUADRO takes 0,1875 VERNIZ; the
        // counter moves 0,188 and both ledgers say so.
        const int l5 = novoLote();
        pedidoDoLote(l5, quadro, 1);
        const int os5 = GeraOS(Geracao::Atual, l5, false);
        IniciaOS(Geracao::Atual, os5);
        QCOMPARE(fisico(verniz), 9.812);
        QCOMPARE(razao(os5, "SO"), 0.188);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtde FROM extratomp WHERE codmateria = ? AND tipomov = 'PR'"), {verniz})
                     .toDouble(),
                 -0.188);
        confere("OS de quatro casas iniciada", todos);

        // A sheet of the current generation with QUADRO on two one-unit
        // lines: PREGO's 0,0004 a unit is summed before it is rounded.
        Db::exec(QStringLiteral("UPDATE cadparametos SET IncluiEstoque = 'S'"));
        OpcoesPostagem op;
        op.comEstoque = ProducaoIncluiEstoque();
        const int f1 = AbreProducao();
        InsereItemProducao(f1, quadro, 1);
        InsereItemProducao(f1, quadro, 1);
        InsereItemProducao(f1, mesa, 1);
        confere("ficha aberta", todos);
        // One negative line a raw material: VERNIZ, PREGO, MADEIRA, COLA.
        QCOMPARE(PostaProducao(f1, op), 4);
        QCOMPARE(fisico(prego), 9.999);
        QCOMPARE(fisico(verniz), 9.437);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qt FROM producaoitens WHERE codproducao = ? AND codprod = ?"), {f1, prego})
                     .toDouble(),
                 -0.001);
        QCOMPARE(fisico(quadro), 2.0);
        QCOMPARE(fisico(mesa), 4.0);
        confere("ficha postada", todos);
        // Without stock posting only the fiscal counter moves.
        op.comEstoque = false;
        const int f2 = AbreProducao();
        InsereItemProducao(f2, mesa, 1);
        PostaProducao(f2, op);
        QCOMPARE(fisico(mesa), 4.0);
        QCOMPARE(fiscal(mesa), 5.0);
        confere("ficha só fiscal", todos);

        // The first generation: its raw materials are linked to products.
        const int tampo1 = Db::exec(QStringLiteral("INSERT INTO cadprodinacabado (descricao, qt) VALUES ('TAMPO 1', 0)"))
                               .lastInsertId()
                               .toInt();
        const int madeira1 = Db::exec(QStringLiteral("INSERT INTO cadmateriaprima (descricao, codprod, qt)"
                                                     " VALUES ('MADEIRA 1', ?, 50)"),
                                      {madeira})
                                 .lastInsertId()
                                 .toInt();
        const int banco = produto("BANCO", "N");
        bom(banco, tampo1, 1, true);
        bom(tampo1, madeira1, 2, false);
        const QList<int> comBanco = todos + QList<int>{banco};
        const int l6 = novoLote();
        pedidoDoLote(l6, banco, 2);
        const int os6 = GeraOS(Geracao::Primeira, l6, false);
        IniciaOS(Geracao::Primeira, os6);
        // The start moves the first generation's own raw-material register.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qt FROM cadmateriaprima WHERE codmateria = ?"), {madeira1}).toDouble(),
                 46.0);
        confere("OS da primeira geração iniciada", comBanco);
        FinalizaOS(os6);
        QCOMPARE(fisico(banco), 2.0);
        confere("OS da primeira geração finalizada", comBanco);
        op.geracao = Geracao::Primeira;
        op.comEstoque = true;
        const int f3 = AbreProducao();
        InsereItemProducao(f3, banco, 3);
        PostaProducao(f3, op);
        QCOMPARE(fisico(banco), 5.0);
        QCOMPARE(fisico(madeira), 961.0);
        confere("ficha da primeira geração postada", comBanco);

        // The product statement shows the productions that moved the fiscal
        // stock: the order's finish and the sheet, both coming in.
        const QDate hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        TfrmExtratoProd extrato;
        extrato.d1->setDate(hoje);
        extrato.d2->setDate(hoje);
        extrato.CheckBox1->setChecked(true);
        extrato.rbInterno->setChecked(true);
        extrato.Edit1->setText(QString::number(banco));
        extrato.Edit1Exit();
        QStringList movimentos;
        for (const QSqlRecord &r : extrato.DBGrid1->modelo()->registros())
            movimentos << r.value(QStringLiteral("origem_destino")).toString() + QLatin1Char(' ')
                              + QString::number(r.value(QStringLiteral("qtde")).toDouble()) + QLatin1Char(' ')
                              + r.value(QStringLiteral("entrada")).toString();
        movimentos.sort();
        QCOMPARE(movimentos, (QStringList{QStringLiteral("FICHA DE PRODUÇÃO 3 S"), QStringLiteral("ORDEM DE PRODUÇÃO 2 S")}));
    }

    // A note to negotiate lowers the physical stock through the ledger, and
    // a billed order with used goods taken back, when cancelled, undoes
    // exactly what billing booked: the used goods leave again and the
    // exchange waits for the next billing.
    void notaNegociarEUsadosCancelados()
    {
        verEstoque(true);
        const double aneis = fisico(kAnel);
        const qint64 staging = Db::exec(QStringLiteral("INSERT INTO pedido (tipopedido, dtpedido, codcli) VALUES ('V', ?, ?)"),
                                        {kHoje, kCliEmpresa})
                                   .lastInsertId()
                                   .toLongLong();
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, punit) VALUES (?, ?, 1, 50)"),
                 {staging, kAnel});
        NotaNegociar n;
        n.numped = staging;
        GeraNotaNegociar(n);
        QCOMPARE(fisico(kAnel), aneis - 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(qt) FROM extratoitens WHERE numped = ? AND tipo = 'NG'"), {staging})
                     .toDouble(),
                 1.0);
        confere("nota a negociar emitida");

        const double brincos = fisico(kBrinco);
        Db::exec(QStringLiteral("INSERT INTO pedidotroca (NumPedUsado, codcli, valor) VALUES (501, ?, 10)"), {kCliente});
        Db::exec(QStringLiteral("INSERT INTO pedidousadoitens (NumPedUsado, CodProd, Qt) VALUES (501, ?, 3)"), {kBrinco});
        const qint64 numped = venda(1, true);
        QVERIFY(Faturamento(Db::main()).Fatura(Faturamento::Listado(numped)).aplicado);
        QCOMPARE(fisico(kBrinco), brincos + 3);
        confere("faturado com usados");
        CancelamentoPedido().Cancela(numped, true);
        QCOMPARE(fisico(kBrinco), brincos);
        QCOMPARE(fisico(kAnel), aneis - 1);
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtprocessamento FROM pedidotroca WHERE NumPedUsado = 501")).isNull());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ?"), {numped}).toInt(), 0);
        confere("faturado com usados cancelado");
        // The exchange is applied again at the customer's next billing.
        QVERIFY(Faturamento(Db::main()).Fatura(Faturamento::Listado(venda(1, true))).aplicado);
        QCOMPARE(fisico(kBrinco), brincos + 3);
        confere("usados aplicados de novo");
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

    // A quote turned into a sale follows "Verifica estoque na venda" as a
    // sale does: "Não", it takes no stock ahead and is never refused for
    // stock (its plan bills it: the stock goes as billing takes it, below
    // zero if need be); "Sim", it takes its stock at once and is refused,
    // naming the product, past what the stock holds. Under either, the
    // counters, the ledger and the rebuilds agree after the conversion and
    // after a sale billed, reversed, billed again and cancelled.
    void orcamentoSegueOParametro_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("Não") << false;
        QTest::newRow("Sim") << true;
    }
    void orcamentoSegueOParametro()
    {
        QFETCH(bool, sim);
        const int p = Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, qtestoque, quota, custocont, pcusto,"
                                              " punit, und) VALUES ('ANEL DOURADO', 'S', 0, 0, 0, 5, 50, 'UN')"))
                          .lastInsertId()
                          .toInt();
        verEstoque(sim);
        NotasEntrada notas;
        const auto entra = [&](double qt) {
            const int e = notas.Inicia();
            const CabecalhoNotaEntrada cn = cabecalhoNota(fornec, ++numnota);
            notas.AdicionaItem(e, cn, itemNota(p, qt));
            notas.Salva(e, cn);
            notas.Posta(e, VarianteCusto::Salvar);
        };
        entra(2);
        confere("entrada", {p});
        CabecalhoPedido cab;
        cab.codcli = kCliente;
        PedidoVenda orcamentos(Db::main(), QStringLiteral("O"));
        const qint64 orcamento = orcamentos.Cria(kHoje, 0, 0);
        orcamentos.InsereItem(orcamento, cab, itemPedido(p, 3), false);
        orcamentos.Grava(orcamento, cab);
        const auto converte = [&] {
            AlteracaoConsulta(Db::main()).ConverteOrcamentoEmVenda(orcamento, Session::CodUsuario, Session::NomeUsuario);
        };
        const auto linhas = [&](const char *tipo) {
            return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = ?"),
                              {orcamento, QString::fromLatin1(tipo)})
                .toInt();
        };
        if (sim) {
            try {
                converte();
                QFAIL("a quote its stock does not hold was turned into a sale under \"Sim\"");
            } catch (const EstoqueInsuficiente &e) {
                QCOMPARE(e.mensagem(), QStringLiteral("Não há estoque suficiente do produto %1 - ANEL DOURADO.").arg(p));
            }
            QCOMPARE(Db::scalar(QStringLiteral("SELECT status FROM pedido WHERE numped = ?"), {orcamento}).toString(),
                     QStringLiteral("O"));
            QCOMPARE(fisico(p), 2.0);
            confere("conversão recusada", {p});
            entra(5);
        }
        converte();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT status FROM pedido WHERE numped = ?"), {orcamento}).toString(),
                 QStringLiteral("V"));
        QCOMPARE(fisico(p), sim ? 4.0 : -1.0);
        QCOMPARE(linhas("PN"), sim ? 1 : 0);
        QCOMPARE(linhas("SP"), sim ? 0 : 1);
        confere("orçamento convertido", {p});
        // The sale billed: billing never takes the quote's stock again.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, Faturamento(Db::main()).Fatura(LidoNaTela::Valor{orcamento, 15000, kCliente}));
        QCOMPARE(linhas("SP"), sim ? 0 : 1);

        // A sale of the same product under the same setting: billed,
        // reversed, billed again, then another one cancelled.
        const auto vende = [&](double qt) {
            PedidoVenda vendas;
            const qint64 n = vendas.Cria(kHoje, 0, 0);
            vendas.InsereItem(n, cab, itemPedido(p, qt), sim);
            vendas.Grava(n, cab);
            return n;
        };
        const double antes = fisico(p);
        const qint64 v = vende(2);
        confere("venda", {p});
        Faturamento(Db::main()).Fatura(Faturamento::Listado(v));
        QCOMPARE(fisico(p), antes - 2);
        confere("venda faturada", {p});
        QVERIFY(Faturamento(Db::main()).Estorna(v));
        QCOMPARE(fisico(p), sim ? antes - 2 : antes);
        confere("faturamento estornado", {p});
        Faturamento(Db::main()).Fatura(Faturamento::Listado(v));
        confere("faturada de novo", {p});
        const qint64 cancelada = vende(1);
        Faturamento(Db::main()).Fatura(Faturamento::Listado(cancelada));
        confere("outra venda faturada", {p});
        CancelamentoPedido().Cancela(cancelada, sim);
        QCOMPARE(fisico(p), antes - 2);
        confere("venda cancelada", {p});
    }
};

QTEST_MAIN(TstSequenciaEstoque)
#include "tst_sequenciaestoque.moc"
