// How this case was made (kept for whoever makes the next one; not built
// here): a test of the build of commit fcd4557, put in that build's
// tests/fiscal folder (linked with zfollowup, zpayables and zbanking beside
// the folder's libraries), run once against the tests' private server. It
// makes a shop's data through that build's own roads (its writers and
// screens), records what its readers showed (leitores.json, fortes.fs) and
// dumps the rows those roads wrote (dados.sql).
#include "fiscal/chavenfe.h"
#include "fiscal/darf.h"
#include "fiscal/exportafortes.h"
#include "fiscal/notapedido.h"
#include "fiscal/tfrmdigitacaoblocoseried.h"
#include "fiscal/tfrmgeradornfservico.h"
#include "followup/comissoes.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "sales/pedidovenda.h"
#include "shell/grupoopcoes.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"
#include "till/conciliacao.h"
#include "till/faturamento.h"
#include "till/planocaixa.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/telateste.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

using namespace TelaTeste;

namespace {

// Named twice: TestDb::createFresh builds it and the dump at the end reads it. somas() takes the
// connection's own DATABASE() instead, so the connection must stay on this schema.
const QString kSchema = QStringLiteral("gera_antes");
// An absolute folder that receives leitores.json, fortes.fs and dados.sql. gera() creates it just
// before the first of them is written.
const QString kSaida = QStringLiteral("/work/fixture");

// The order screen's side of an instalment plan, as far as PlanoCaixa::Conclui needs one: it hands
// back the order it holds and does nothing when told to convert or refresh, since there is no
// screen behind it.
class Origem : public OrigemParcelamento
{
public:
    // planoEmDinheiro fills this before it builds the plan. PedidoAtual returns a copy, so a
    // change made to that copy does not come back here.
    PedidoEmMaos pedido;
    PedidoEmMaos PedidoAtual() const override { return pedido; }
    // With no conversion asked for, the empty ConverteOrcamentoEmVenda below leaves nothing
    // undone.
    bool ConverteAoConcluir() const override { return false; }
    void ConverteOrcamentoEmVenda(qint64) override {}
    void AtualizaPedidos() override {}
};

// One order line. The commission is an amount, not a rate (5 on a line of 100), and the list price
// equals the price charged, so the line carries no discount.
ItemPedido item(int codprod, double qt, double punit, double comissao, int codfunc)
{
    ItemPedido i;
    i.codprod = codprod;
    i.qt = qt;
    i.punit = punit;
    i.ptabela = punit;
    // The line's net is worked out here, so callers give only quantity and price: 2 x 875 gives
    // 1750.
    i.vlliq = qt * punit;
    i.vllucro = 1;
    i.vlcomissao = comissao;
    i.codfunc = codfunc;
    i.vendaemouro = QStringLiteral("N");
    return i;
}

// Runs a reader's query and keeps each row as an object keyed by column name. Two columns of the
// same name in one query would end as one entry, the later replacing the earlier.
QJsonArray linhas(const QString &sql, const QVariantList &v = {})
{
    QJsonArray a;
    for (const QSqlRecord &r : Db::rows(sql, v)) {
        QJsonObject o;
        for (int k = 0; k < r.count(); ++k) {
            const QVariant x = r.value(k);
            // Null is tested before the type because a null value still has one: a null number
            // would otherwise be recorded as 0 and a null text as "", and the difference between
            // "none" and "zero" would be lost.
            if (x.isNull())
                o.insert(r.fieldName(k), QJsonValue::Null);
            else if (x.typeId() == QMetaType::Double || x.typeId() == QMetaType::Int || x.typeId() == QMetaType::LongLong
                     || x.typeId() == QMetaType::UInt || x.typeId() == QMetaType::ULongLong)
                o.insert(r.fieldName(k), x.toDouble());
            else
                o.insert(r.fieldName(k), x.toString());
        }
        a.append(o);
    }
    return a;
}

// A checksum for each table of the current schema. Taken once before the shop is set up and once
// at the end, the two maps tell which tables were written without listing them by hand.
QHash<QString, QString> somas()
{
    QHash<QString, QString> s;
    // Views are left out: they hold no rows of their own to dump.
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE"
                                                       " table_schema = DATABASE() AND table_type = 'BASE TABLE'"))) {
        const QString t = r.value(0).toString();
        // A table name cannot be a bound value, so it is put into the text between backticks. The
        // answer's columns are the table and its checksum, hence value(1) below.
        const auto c = Db::first(QStringLiteral("CHECKSUM TABLE `%1`").arg(t));
        s.insert(t, c ? c->value(1).toString() : QString());
    }
    return s;
}

} // namespace

// A generator run as a Qt test: initTestCase sets up the shop, then the single slot gera() makes
// the data, records it and dumps it. It is one slot because its steps share the order numbers, the
// note counter and the recorded keys, and so depend on their order.
class TstGeraAntes : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // The checksums of the schema as freshly created, before any row of the shop.
    QHash<QString, QString> m_antes;
    // What becomes leitores.json: the keys of the rows made, what the readers showed, the tables
    // changed and the last schema file applied.
    QJsonObject m_saida;

    // The day the clock was fixed at in initTestCase, so every date of the case is the same one.
    static QDate hoje() { return Clock::today(); }

    // An order of customer 1 by seller `codfunc`: 1 x 100,00 (commission
    // 5,00) and 1 x 30,00 (1,50) turned into an exchange, saved.
    qint64 vendaComTroca(int codfunc)
    {
        PedidoVenda pv;
        CabecalhoPedido cab;
        cab.codcli = 1;
        cab.codfunc = codfunc;
        cab.indice = 150;
        const qint64 n = pv.Cria(hoje(), 150, 0, codfunc);
        pv.InsereItem(n, cab, item(11, 1, 100, 5, codfunc), false);
        // Entered as an ordinary line of positive amounts. Its id is kept because TrocaItem does
        // the turning, so the signs in the stored row are the ones that build gave it.
        const qint64 troca = pv.InsereItem(n, cab, item(11, 1, 30, 1.5, codfunc), false);
        pv.TrocaItem(troca);
        // Saved after the exchange is turned, so the order is stored with both lines in their
        // final form.
        pv.Grava(n, cab);
        return n;
    }

    // An order of a single line and no exchange, of customer 1. `comissao` is the amount for the
    // whole line, not a percentage.
    qint64 vendaSimples(int codfunc, double valor, double comissao)
    {
        PedidoVenda pv;
        CabecalhoPedido cab;
        cab.codcli = 1;
        cab.codfunc = codfunc;
        cab.indice = 150;
        const qint64 n = pv.Cria(hoje(), 150, 0, codfunc);
        pv.InsereItem(n, cab, item(11, 1, valor, comissao, codfunc), false);
        pv.Grava(n, cab);
        return n;
    }

    // Bills the order and returns the key of its receivable of instalment '0', the one a cash plan
    // or a conciliation then starts from.
    qint64 fatura(qint64 numped)
    {
        Faturamento f;
        f.Fatura(Faturamento::Listado(numped));
        return Db::scalar(QStringLiteral("SELECT codrec FROM contasreceber WHERE numped = ? AND parcela = '0'"), {numped})
            .toLongLong();
    }

    // Bills the order and settles it with one instalment due today for its whole net value.
    // Billing comes first because the plan needs the receivable's key.
    void planoEmDinheiro(qint64 numped)
    {
        const qint64 codrec = fatura(numped);
        // Customer, net value and seller are read back from the stored order, not passed in, so
        // the plan agrees with what the order's own writer saved.
        const auto p = Db::first(QStringLiteral("SELECT codcli, vlliquido, codfunc FROM pedido WHERE numped = ?"), {numped});
        Origem o;
        o.pedido.numped = numped;
        o.pedido.codcli = p->value(0).toInt();
        o.pedido.codcliPendente = p->value(0).toInt();
        o.pedido.vlliquido = p->value(1).toDouble();
        o.pedido.codfunc = p->value(2).toInt();
        o.pedido.codrec = codrec;
        // Built from the order's data, so every field above must be filled before this line.
        PlanoCaixa plano(o.pedido);
        LinhaPlano l;
        l.parcela = 1;
        l.codmoeda = 1;
        l.valor = o.pedido.vlliquido;
        l.vencimento = hoje();
        plano.Adiciona(l);
        QVERIFY(plano.Conclui(&o));
    }

    // A pad typed on "Digitação do Bloco Série D" as a person types it.
    qint64 bloco(int codcli, int numnota, const QString &serie, const QString &vlprod, const QString &vlnota, int codprod,
                 const QString &qt, const QString &preco, bool cupom)
    {
        // Nothing is written by SQL here: the row in the case is what the form itself saves from
        // typed text, with the decimal comma.
        TfrmDigitacaoBlocoSerieD f;
        UiTest::show(&f);
        // The kind of document is chosen before "Novo", as it is on the screen. With no series
        // typed, the calls below get "D" for a coupon and "NF1" for the other kind.
        f.tipos->button(cupom ? 1 : 0)->click();
        f.btnNovo->click();
        // The key exists once "Novo" has been pressed. It is read here, while the form is still on
        // this document.
        const qint64 chave = f.numtranssaida();
        Digita(f.edtCodCli, QString::number(codcli));
        Digita(f.edtNumNota, QString::number(numnota));
        // A null string means the series is not touched and the form's own default stands. An
        // empty but non-null string would be typed as one.
        if (!serie.isNull())
            Digita(f.edtSerie, serie);
        Digita(f.edtVlProd, vlprod);
        Digita(f.edtVlNota, vlnota);
        Digita(f.edtCodProd, QString::number(codprod));
        Digita(f.edtQtde, qt);
        Digita(f.edtPRVenda, preco);
        // The item goes into the grid before the document is saved; the save comes last so that it
        // covers both.
        f.btnInserir->click();
        f.btnSalvar->click();
        return chave;
    }

    // A sale without a seller, billed: the order an invoice is made from.
    qint64 pedidoNota(int codcli, const QList<std::tuple<int, double, double>> &ls)
    {
        // The header's seller is left alone, and the seller and commission passed on are 0, so
        // these orders bring no seller's commission into the case.
        PedidoVenda pv;
        CabecalhoPedido cab;
        cab.codcli = codcli;
        cab.indice = 150;
        const qint64 n = pv.Cria(hoje(), 150, 0, 0);
        // The lines keep the order of the list, which matters for the note where the CST 60
        // product has to come first.
        for (const auto &[codprod, qt, punit] : ls)
            pv.InsereItem(n, cab, item(codprod, qt, punit, 0, 0), false);
        pv.Grava(n, cab);
        // Billed for its effect alone; the receivable's key is not needed, since the invoice is
        // made from the order number.
        fatura(n);
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The amounts typed on the screens are written as "25,00", so the default locale must read
        // the comma as the decimal mark.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The day comes from the database server, so dates set by the program and dates set by the
        // server's defaults agree. Fixing it also keeps the program's day from turning if the run
        // passes midnight.
        Clock::setFixed(QDateTime(Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate(), QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("JOAO");
        Session::CodEmpresa = QStringLiteral("1");
        Session::CodCaixa = QStringLiteral("1");
        // Taken before the rows below, so the company, parameters, sellers, customers and products
        // count as changed and go into the dump too.
        m_antes = somas();
        // The shop as a person sets it up on its screens.
        Db::exec(QStringLiteral("UPDATE cadempresa SET uf = 'PE', regrecolhimento = '1', CRT = 3,"
                                " cnpj = '11.222.333/0001-81', codmuni_ibge_cont = 2611606, razaosocial = 'LOJA TESTE'"));
        // The note counter starts at 100, the number gera() also types on a pad. Customer 9 is
        // named here as the consumer and is the one the "Geração NF-e" query leaves out.
        Db::exec(QStringLiteral("UPDATE cadparametos SET numnota = 100, SeloFiscal = 1, serienf = '1', pericms_interno = 18,"
                                " pericms_externo = 12, cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102',"
                                " CodCliConsumidor = 9, ClienteEspecial = 'S', CodUFEmpresa = 26, ModelDocFiscal = '55',"
                                " TipoPISCofins = '02', OperacaoPISCofins = '01', versao_nfe = '4.00', ControlaEstoque = 'N'"));
        // Two sellers, so that one can be paid while the other's commissions stay open.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, Apelido, cpf, recebecomissao) VALUES"
                                " (7, 'VALERIA VENDEDORA', 'VALERIA', '111', 'S'), (8, 'PAULO PAGO', 'PAULO', '222', 'S')"));
        // Customers 1 and 2 are in PE like the company and have complete addresses; customer 9 has
        // neither documents nor address.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf, cnpj, ie, endereco, numero, bairro, cep,"
                                " cidade, codmunicipio, codpais, HabilitadoNF, fornecedor, LimCred, ContaCorrente) VALUES"
                                " (1, 'ANA COMERCIO', 'PE', '22.333.444/0001-90', '0123', 'RUA DO SOL', '10', 'CENTRO',"
                                "  '50.050-000', 'RECIFE', 2611606, 1058, 'S', 'N', 1000000, 'N'),"
                                " (2, 'BRUNO LOJA', 'PE', '33.444.555/0001-00', '0456', 'RUA DA LUA', '20',"
                                "  'CENTRO', '50.050-000', 'RECIFE', 2611606, 1058, 'S', 'N', 1000000, 'N'),"
                                " (9, 'CONSUMIDOR', 'PE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'S', 'N',"
                                "  0, 'N')"));
        // The products differ in CST: 60, 00, none, and a service sold by the hour with none. The
        // NULL has to be written out, because a product stored without naming the column gets '60'
        // by default (see productDefaults in tst_schema.cpp).
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst, percdebicms, percdebpiscofins, percofins,"
                                " prconcorrente, punit, custocont, quota, qtestoque, revenda, Calcados, ProducPropria,"
                                " NomenclaturaMercosul, codgenero, CodFortes) VALUES"
                                " (10, 'BRINCO OURO', 'UN', '60', 18, 1.65, 7.6, 120, 120, 1, 1000, 1000, 'S', 'N', 'S',"
                                "  '7113.19.00', '71', 1010),"
                                " (11, 'ANEL DOURADO', 'UN', '00', 18, 1.65, 7.6, 100, 100, 1, 1000, 1000, 'S', 'N', 'S',"
                                "  '7117.19.00', '71', 1011),"
                                " (13, 'COLAR SEM CST', 'UN', NULL, 18, 0, 0, 875, 875, 1, 1000, 1000, 'S', 'N', 'S',"
                                "  '7113.19.00', '71', 1013),"
                                " (20, 'BANHO DE OURO', 'HR', NULL, 0, 0, 0, 0, 37.5, 0, 0, 0, 'N', 'N', 'S', NULL,"
                                "  NULL, 1020)"));
    }

    // The recorder stands in for the message boxes, so it must be in place before a screen opens:
    // gera() queues an answer in it and reads the messages it caught.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void gera()
    {
        // Keys by the part each row plays in the case, so a test can ask for "pedidoConciliado"
        // without knowing its number.
        QJsonObject chaves;
        // Commissions: an exchange billed, planned in cash and confirmed,
        // then set by hand to 8 % and to 0 %; one left as it was; one
        // conciliated with an order of 100,00; one of another seller paid.
        const qint64 oito = vendaComTroca(7);
        planoEmDinheiro(oito);
        QVERIFY(ConfirmaPedido(oito, hoje()));
        // Changed after the plan and the confirmation, so the order already has its receivables
        // when the new rate arrives.
        AlteraComissaoPedido(oito, 8);
        const qint64 zero = vendaComTroca(7);
        planoEmDinheiro(zero);
        QVERIFY(ConfirmaPedido(zero, hoje()));
        AlteraComissaoPedido(zero, 0);
        // Goes the same way as the two above but without the change by hand, so a difference
        // between them comes from AlteraComissaoPedido.
        const qint64 intocado = vendaComTroca(7);
        planoEmDinheiro(intocado);
        QVERIFY(ConfirmaPedido(intocado, hoje()));
        const qint64 conciliado = vendaComTroca(7);
        const qint64 cem = vendaSimples(7, 100, 5);
        // These two orders are billed but get no plan of their own: the conciliation settles both
        // receivables together.
        const qint64 r1 = fatura(conciliado), r2 = fatura(cem);
        {
            LinhaPendente linha;
            linha.numped = conciliado;
            linha.codcli = 1;
            linha.cliente = QStringLiteral("ANA COMERCIO");
            linha.codvendedor = 7;
            const ConjuntoPendentes conj = PendentesSelecionados({r1, r2});
            PlanoTitulos plano(conciliado, 1, conj.total);
            LinhaPlano l;
            l.parcela = 1;
            l.codmoeda = 1;
            // One instalment for the total of both receivables, so the plan closes with nothing
            // left over.
            l.valor = conj.total;
            l.vencimento = hoje();
            plano.Adiciona(l);
            QVERIFY(ConcluiConciliacao(linha, conj, false));
        }
        // Both orders are confirmed only now, once the conciliation has given them their plan.
        QVERIFY(ConfirmaPedido(conciliado, hoje()));
        QVERIFY(ConfirmaPedido(cem, hoje()));
        // Set by hand after the conciliation: the instalment follows.
        const qint64 pago = vendaComTroca(8);
        planoEmDinheiro(pago);
        QVERIFY(ConfirmaPedido(pago, hoje()));
        Db::exec(QStringLiteral("UPDATE cadparametos SET ContaComissao = 1"));
        {
            // Paid from the very record the reader returns, by order and with no period, as a
            // person would pay a line of that list.
            const auto vendedores = LeVendedoresComComissao(Esquema::Pedidos, std::nullopt);
            for (const ComissaoVendedor &v : vendedores)
                if (v.codfunc == 8)
                    PagaComissao(Esquema::Pedidos, v, std::nullopt);
        }
        chaves.insert(QStringLiteral("pedido8"), double(oito));
        chaves.insert(QStringLiteral("pedido0"), double(zero));
        chaves.insert(QStringLiteral("pedidoIntocado"), double(intocado));
        chaves.insert(QStringLiteral("pedidoConciliado"), double(conciliado));
        chaves.insert(QStringLiteral("pedidoCem"), double(cem));
        chaves.insert(QStringLiteral("pedidoPago"), double(pago));

        // Notes: a pad nº 100 typed in series "1" and an order's invoice
        // that takes nº 100 series "1" from the counter; pads in other series;
        // a note whose item has no CST; a CST 60 line before a CST 00 one; a
        // service note.
        const qint64 bloco100 = bloco(2, 100, QStringLiteral("1"), QStringLiteral("25,00"), QStringLiteral("25,00"), 11,
                                      QStringLiteral("1"), QStringLiteral("25,00"), false);
        const NotaGerada nota100 = GeraNotaDoPedido(pedidoNota(1, {{11, 1, 10.03}}), 1, true);
        // If the counter gave another number, the case would lack its pair of documents with the
        // same number and series.
        QCOMPARE(nota100.numnota, 100);
        // The total typed, 110,00, is not the products' 99,99, so a reader that mixes up the two
        // values shows it.
        const qint64 bloco501 = bloco(1, 501, QStringLiteral("1"), QStringLiteral("99,99"), QStringLiteral("110,00"), 11,
                                      QStringLiteral("1"), QStringLiteral("99,99"), false);
        const qint64 bloco502 = bloco(1, 502, QString(), QStringLiteral("99,99"), QStringLiteral("110,00"), 11,
                                      QStringLiteral("1"), QStringLiteral("99,99"), true);   // series "D"
        const qint64 bloco503 = bloco(1, 503, QString(), QStringLiteral("50,00"), QStringLiteral("50,00"), 10,
                                      QStringLiteral("1"), QStringLiteral("50,00"), false);   // series "NF1", CST 60
        // Two pieces of 20,00 make the 40,00 of products; the note's total is typed as 45,00.
        const qint64 bloco504 = bloco(2, 504, QStringLiteral("2"), QStringLiteral("40,00"), QStringLiteral("45,00"), 11,
                                      QStringLiteral("2"), QStringLiteral("20,00"), false);
        // Series "01" beside the "1" of other notes: the same number to a person, but different
        // text, and the text is what is stored.
        const qint64 bloco505 = bloco(2, 505, QStringLiteral("01"), QStringLiteral("30,00"), QStringLiteral("30,00"), 11,
                                      QStringLiteral("1"), QStringLiteral("30,00"), false);
        // Moves the counter past the pads' numbers, so the next invoice is 1001, as checked below.
        Db::exec(QStringLiteral("UPDATE cadparametos SET numnota = 1001"));
        const NotaGerada nota1001 = GeraNotaDoPedido(pedidoNota(1, {{13, 2, 875}}), 1, true);
        QCOMPARE(nota1001.numnota, 1001);
        // Product 10 (CST 60) stands before product 11 (CST 00) at the same price of 10,03, so
        // only their order and CST tell the lines apart. Swapping them would make a different
        // case.
        const NotaGerada nota1002 = GeraNotaDoPedido(pedidoNota(1, {{10, 1, 10.03}, {11, 1, 10.03}}), 1, true);
        // Declared outside the block because the form, and the key it holds, are gone when the
        // block ends.
        qint64 servico = 0;
        {
            TfrmGeradorNFServico f;
            UiTest::show(&f);
            f.btnNovo->click();
            servico = f.numtranssaida();
            Digita(f.edtCodCli, QStringLiteral("1"));
            Digita(f.edtnota, QStringLiteral("500"));
            Digita(f.edtCodProd, QStringLiteral("20"));
            Digita(f.edtQt, QStringLiteral("2"));
            Digita(f.edtValor, QStringLiteral("37,50"));
            f.btnInserir->click();
            // Queued before the click: the save runs inside click(), so an answer given afterwards
            // would come too late for its question.
            dialogs->answers = {true};
            f.btnSalvar->click();
        }
        // Queued for the NF-e as "Geração NF-e" queues them.
        const QString estacao = QStringLiteral("ESTACAO1");
        // Two of the notes are put in the queue here; the one without a CST is not.
        FilaNFe::Enfileira(nota100.numtranssaida, estacao);
        FilaNFe::Enfileira(nota1002.numtranssaida, estacao);
        // All pairs in a braced list must have one type, so a key added here must be a qint64 like
        // the rest.
        for (const auto &[nome, chave] :
             {std::pair{"bloco100", bloco100}, std::pair{"nota100", nota100.numtranssaida}, std::pair{"bloco501", bloco501},
              std::pair{"bloco502D", bloco502}, std::pair{"bloco503NF1", bloco503}, std::pair{"bloco504s2", bloco504},
              std::pair{"bloco505s01", bloco505}, std::pair{"nota1001SemCST", nota1001.numtranssaida},
              std::pair{"nota1002CST60Primeiro", nota1002.numtranssaida}, std::pair{"servico500", servico}})
            chaves.insert(QLatin1String(nome), double(chave));
        m_saida.insert(QStringLiteral("chaves"), chaves);
        // A screen that refuses to save says so in a message and nothing else fails, so the
        // messages are searched; otherwise the case could silently lack a document.
        QVERIFY2(!dialogs->contains(QStringLiteral("Nada foi gravado")), qPrintable(dialogs->last()));

        // What the readers showed.
        QJsonObject leitores;
        // tst_bancoantes.cpp repeats the queries of "pedidos", "receber", "notas", "itensNota" and
        // "filaNFe" and compares row by row and column by column. A change to the columns or the
        // ORDER BY here must be made there as well.
        leitores.insert(QStringLiteral("pedidos"),
                        linhas(QStringLiteral("SELECT numped, codfunc, vlliquido, vlcomissao, PercComiss, situacao,"
                                              " DtPagComissInicialVendedor, NumPedOrig FROM pedido ORDER BY numped")));
        leitores.insert(QStringLiteral("itens"),
                        linhas(QStringLiteral("SELECT coditem, numped, qt, punit, vlliq, vlcomissao, dtpagcomissao"
                                              " FROM pedidoitens ORDER BY coditem")));
        leitores.insert(QStringLiteral("receber"),
                        linhas(QStringLiteral("SELECT codrec, numped, NumPedOrig, parcela, vlliq, VLCOMISSAO, PERCCOMISS,"
                                              " DTPAGCOMISSAO FROM contasreceber ORDER BY codrec")));
        QJsonObject pagar;
        // The same commissions seen through the three ways of counting them. By order, no period
        // is given; by billed item and by instalment, the window runs from 30 days before today to
        // 30 days after.
        for (const auto &[nome, esquema] : {std::pair{"pedidos", Esquema::Pedidos}, std::pair{"itens", Esquema::ItensFaturados},
                                            std::pair{"parcelas", Esquema::Parcelas}}) {
            const Periodo periodo{hoje().addDays(-30), hoje().addDays(30)};
            const auto vendedores = LeVendedoresComComissao(
                esquema, esquema == Esquema::Pedidos ? std::optional<Periodo>() : std::optional<Periodo>(periodo));
            QJsonArray a;
            // Sale and commission are kept in whole cents, so 100,00 is recorded as 10000.
            for (const ComissaoVendedor &v : vendedores)
                a.append(QJsonObject{{QStringLiteral("codfunc"), v.codfunc},
                                     {QStringLiteral("quantidade"), v.quantidade},
                                     {QStringLiteral("venda"), double(v.vendaCentavos)},
                                     {QStringLiteral("comissao"), double(v.comissaoCentavos)}});
            pagar.insert(QLatin1String(nome), a);
        }
        leitores.insert(QStringLiteral("pagarComissao"), pagar);
        leitores.insert(QStringLiteral("notas"),
                        linhas(QStringLiteral("SELECT numtranssaida, numnota, serie, tipo, Gerada, codcli, vlprod, vlnota,"
                                              " baseicms, pericms, vlicms, ChaveNFe FROM nfsaidas ORDER BY numtranssaida")));
        leitores.insert(QStringLiteral("itensNota"),
                        linhas(QStringLiteral("SELECT numsaidas, numtranssaida, codprod, CST, qtsaida, prvenda, bsicms,"
                                              " aliqicms, vlicms FROM nfsaidasitens ORDER BY numsaidas")));
        leitores.insert(QStringLiteral("filaNFe"),
                        linhas(QStringLiteral("SELECT numtranssaida, numnota, serie, estacao FROM notas_nfe ORDER BY 1")));
        // "Geração NF-e", "Todas" of the day: what its list showed.
        leitores.insert(QStringLiteral("geracaoNFe"),
                        linhas(QStringLiteral("SELECT n.numtranssaida, n.numnota, n.serie, n.vlnota FROM nfsaidas n"
                                              " JOIN cadcliente c ON n.codcli = c.codcli"
                                              " WHERE EXISTS (SELECT 1 FROM nfsaidasitens i WHERE i.numtranssaida ="
                                              " n.numtranssaida) AND n.dtcancel IS NULL AND n.serie <> 'D' AND n.serie = '1'"
                                              " AND (n.codcli <> 9) AND n.dtemissao BETWEEN ? AND ? AND n.EntSai = 'SAIDA'"
                                              " ORDER BY n.numtranssaida DESC"),
                              {hoje(), hoje()}));
        const TabelaDARF darf = CalculaDARF(hoje().year());
        // The table's months count from 0, so March is read at index 2.
        const int mes = hoje().month() - 1;
        leitores.insert(QStringLiteral("darf"),
                        QJsonObject{{QStringLiteral("vendas"), double(darf.valor[mes][TabelaDARF::Vendas])},
                                    {QStringLiteral("servicos"), double(darf.valor[mes][TabelaDARF::Servicos])},
                                    {QStringLiteral("outSaidas"), double(darf.valor[mes][TabelaDARF::OutSaidas])}});
        m_saida.insert(QStringLiteral("leitores"), leitores);

        // Succeeds when the folder is already there, so a second run may write over the first.
        QDir().mkpath(kSaida);
        // Fortes of the day, as the screen writes it.
        {
            PeriodoFortes p;
            p.inicio = hoje();
            p.fim = hoje();
            try {
                GravaArquivoFortes(p, QStringLiteral("C:\\bkp\\fortes.fs"));
                // QFile::copy does not replace an existing file, so one from an earlier run has to
                // go first.
                QFile::remove(kSaida + QStringLiteral("/fortes.fs"));
                QVERIFY(QFile::copy(CaminhoLocal(QStringLiteral("C:\\bkp\\fortes.fs")), kSaida + QStringLiteral("/fortes.fs")));
            } catch (const std::exception &e) {
                // A refusal is a result of the case, not a failure of the run: its message is kept
                // under "fortesRecusa" and the rest is still written.
                m_saida.insert(QStringLiteral("fortesRecusa"), QString::fromUtf8(e.what()));
            }
        }

        // The rows the roads wrote: every table whose checksum moved.
        const QHash<QString, QString> depois = somas();
        QStringList mudadas;
        // A table missing from the first map counts as changed, since its old value reads as
        // empty. The schema_ tables are left out: they record the migrations, not the shop's data.
        for (auto it = depois.constBegin(); it != depois.constEnd(); ++it)
            if (m_antes.value(it.key()) != it.value() && !it.key().startsWith(QStringLiteral("schema_")))
                mudadas << it.key();
        // QHash has no fixed order; sorting gives the same list of tables, and the same order in
        // the dump, on each run.
        mudadas.sort();
        m_saida.insert(QStringLiteral("tabelas"), QJsonArray::fromStringList(mudadas));
        // The file names begin with a number padded to four digits, so the greatest text is also
        // the highest number: "0030_c.sql" comes after "0020_b.sql".
        m_saida.insert(QStringLiteral("versao"), Db::scalar(QStringLiteral("SELECT MAX(arquivo) FROM schema_versao")).toString());
        QFile j(kSaida + QStringLiteral("/leitores.json"));
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write(QJsonDocument(m_saida).toJson(QJsonDocument::Indented));
        j.close();

        // The folder that holds client.cnf, the settings the dump tool connects with.
        const QString dir = qEnvironmentVariable("ZENTRIVO_TEST_DB_DIR");
        QProcess dump;
        // Must be set before start(); the tool's output then goes straight to the file, replacing
        // an earlier one.
        dump.setStandardOutputFile(kSaida + QStringLiteral("/dados.sql"));
        // Rows only, since the tables come from the migrations. REPLACE lets a row take the place
        // of a seeded one with the same key, such as the company's, and named columns free the
        // load from column order. --defaults-file has to be the first option, and the table names
        // must follow the schema's.
        dump.start(QStringLiteral("mariadb-dump"),
                   QStringList{QStringLiteral("--defaults-file=") + dir + QStringLiteral("/client.cnf"),
                               QStringLiteral("--no-create-info"), QStringLiteral("--skip-triggers"),
                               QStringLiteral("--complete-insert"), QStringLiteral("--replace"),
                               QStringLiteral("--skip-extended-insert"), QStringLiteral("--hex-blob"),
                               QStringLiteral("--skip-comments"), QStringLiteral("--skip-add-locks"),
                               QStringLiteral("--skip-disable-keys"), QStringLiteral("--skip-set-charset"),
                               QStringLiteral("--skip-tz-utc"), QStringLiteral("--compact"), kSchema}
                       + mudadas);
        // Waits up to 60 seconds, as the exit code means nothing until the tool has ended. A code
        // other than 0 would mean the file may be incomplete.
        QVERIFY(dump.waitForFinished(60000));
        QCOMPARE(dump.exitCode(), 0);
    }
};

// The full QTEST_MAIN and not the guiless one, because the forms opened here are widgets and need
// an application that can show them.
QTEST_MAIN(TstGeraAntes)
#include "tst_geraantes.moc"
