#include "fiscal/chavenfe.h"
#include "fiscal/layoutnf.h"
#include "fiscal/notapedido.h"
#include "fiscal/regrasnf.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "sales/creditocliente.h"
#include "sales/pedidovenda.h"
#include "shell/session.h"
#include "tests/common/testdb.h"
#include "till/faturamento.h"

#include <QTest>

// A shop's first day on a schema as installed: a sale is made and billed and
// its invoice issued with its NF-e key, after the "before the first sale"
// settings only (company data, invoice layout, a customer's credit limit).
// Where a setting is missing, the refusal names it and the menu where it is
// made. (The goods entry of the first day: tst_quantidades.)
class TstPrimeiroDia : public QObject
{
    Q_OBJECT
    int codprod = 0;
    int codcli = 0;
    qint64 numtranssaida = 0;

    // An order of `qt` rings at 50,00, billed.
    qint64 pedidoFaturado(double qt)
    {
        PedidoVenda pv;
        const qint64 numped = pv.Cria(Clock::today(), 0, 0);
        CabecalhoPedido cab;
        cab.codcli = codcli;
        ItemPedido item;
        item.codprod = codprod;
        item.qt = qt;
        item.punit = 50;
        item.ptabela = 50;
        item.vlliq = qt * 50;
        pv.InsereItem(numped, cab, item, false);
        pv.Grava(numped, cab);
        Faturamento(Db::main()).Fatura(Faturamento::Listado(numped));
        return numped;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_primeirodia"));
        Clock::setFixed(QDateTime(QDate(2026, 6, 2), QTime(9, 0, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        Session::CodCaixa = QStringLiteral("1");
        // What the registers and the goods entry would store: a product in
        // stock and a customer.
        codprod = Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, Referencia, revenda, und, cst, punit,"
                                          " TipoFracionamento, qtestoque, quota) VALUES ('ANEL DE PRATA', 'AC0001', 'S',"
                                          " 'UN', '00', 50, 'INTEIRO', 10, 10)"))
                      .lastInsertId()
                      .toInt();
        // The customer as the register stores a new one: not a running account.
        codcli = Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente, uf, cpf, endereco, numero, bairro, cidade,"
                                         " cep, ContaCorrente, periodicidade) VALUES ('MARIA SOUZA', 'CE',"
                                         " '111.444.777-35', 'RUA A', '1', 'CENTRO', 'FORTALEZA', '60.000-000', 'N', 30)"))
                     .lastInsertId()
                     .toInt();
    }

    // The schema holds the Borderô kind the till's plans look for.
    void seedHoldsTheBorderoKind()
    {
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadmoeda WHERE tipo = 'BD'")).toInt(), 1);
    }

    // A new customer has no credit: the credit check's refusal stands until the
    // limit is set in the customer's register (a checklist item).
    void creditLimitIsTheCustomersSetting()
    {
        QCOMPARE(CreditoCliente::VerificaCreditoCliente(codcli, 0, 100).mensagem, CreditoCliente::kMsgLimite);
        Db::exec(QStringLiteral("UPDATE cadcliente SET limcred = 1000 WHERE codcli = ?"), {codcli});
        QVERIFY(CreditoCliente::VerificaCreditoCliente(codcli, 0, 100).aceito);
    }

    // A product without a reference price is refused at the reference price,
    // and the refusal names the screen, the box and the boxes typed there;
    // nothing is numbered.
    void referencePriceRefusalNamesTheScreen()
    {
        const qint64 numped = pedidoFaturado(1);
        const int numero = Db::scalar(QStringLiteral("SELECT numnota FROM cadparametos WHERE codempresa = 1")).toInt();
        QString recusa;
        try {
            GeraNotaDoPedido(numped, codcli, false);
        } catch (const RecusaNota &e) {
            recusa = e.mensagem();
        }
        for (const char *parte : {"preço de referência", "\"Pr. Concorrente\"", "\"Mecânica de Preços\"",
                                  "\"Cálculo de Custo\"", "Cadastros > Produtos > Cálculo de Custos",
                                  "\"Pr. Unitário:\"", "\"Cliente Especial\"", "ANEL DE PRATA"})
            QVERIFY2(recusa.contains(QString::fromUtf8(parte)), qPrintable(recusa));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM cadparametos WHERE codempresa = 1")).toInt(), numero);
        QVERIFY(Db::scalar(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ?"), {numped}).isNull());
    }

    void saleBilledAndInvoiced()
    {
        const qint64 numped = pedidoFaturado(2);
        const NotaGerada nota = GeraNotaDoPedido(numped, codcli, true);
        QVERIFY(nota.numnota > 0);
        numtranssaida = nota.numtranssaida;
        QVERIFY(numtranssaida > 0);
    }

    // The NF-e key needs the state's code and the company's CNPJ: refused
    // naming each setting and its menu until they are set, then made.
    void nfeKeyAfterCompanySettings()
    {
        const auto recusa = [this]() -> QString {
            try {
                FilaNFe::Enfileira(numtranssaida, QStringLiteral("CAIXA1"));
            } catch (const std::runtime_error &e) {
                return QString::fromStdString(e.what());
            }
            return {};
        };
        QString r = recusa();
        QVERIFY2(r.contains(QStringLiteral("\"Codigo da UF:\"")) && r.contains(QStringLiteral("Cadastro de Parâmetros")),
                 qPrintable(r));
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodUFEmpresa = 23"));
        r = recusa();
        QVERIFY2(r.contains(QStringLiteral("CNPJ")) && r.contains(QStringLiteral("Cadastro da Empresa")), qPrintable(r));
        QVERIFY(Db::scalar(QStringLiteral("SELECT ChaveNFe FROM nfsaidas WHERE numtranssaida = ?"), {numtranssaida})
                    .isNull());
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81', uf = 'CE'"));
        QCOMPARE(recusa(), QString());
        const QString chave =
            Db::scalar(QStringLiteral("SELECT ChaveNFe FROM nfsaidas WHERE numtranssaida = ?"), {numtranssaida}).toString();
        // State 23 (Ceará), the emission's year and month, the company's CNPJ.
        QVERIFY2(chave.size() == 43 && chave.startsWith(QStringLiteral("23"))
                     && chave.mid(6, 14) == QStringLiteral("11222333000181"),
                 qPrintable(chave));
    }

    // Printing needs the layout of the parameters: none comes with the
    // schema, one is made in "Cadastro de Layout NF" and named there.
    void invoiceLayoutIsASetting()
    {
        QVERIFY(LeLayoutNF(LeParametrosNF().codLayoutVenda).vazio());
        const int cod = Db::exec(QStringLiteral("INSERT INTO cadlayoutnf (Descricao, QtLinhasDoc, QtColunasDoc)"
                                                " VALUES ('NOTA DA LOJA', 66, 136)"))
                            .lastInsertId()
                            .toInt();
        Db::exec(QStringLiteral("UPDATE cadparametos SET codLayoutVenda = ?"), {cod});
        QVERIFY(!LeLayoutNF(LeParametrosNF().codLayoutVenda).vazio());
    }
};

QTEST_MAIN(TstPrimeiroDia)
#include "tst_primeirodia.moc"
