// One order document seen from every place that shows it: the screen's
// totals, the print made at save and the consultation's reprint; the page
// turn of a full page; the save key of the three order screens.

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "sales/imprimeconsulta.h"
#include "sales/imprimeorcamento.h"
#include "sales/imprimeservico.h"
#include "sales/imprimevenda.h"
#include "sales/tfrmorcamentoqx.h"
#include "sales/tfrmservicosqx.h"
#include "sales/tfrmvendasqx.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QStandardItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_documentospedido");

struct Linha
{
    double qt, punit, vldesc, vlliq;
};
using Linhas = QList<Linha>;
using Tela = std::function<TfrmPedidoQX *()>;

// The pages a print sends out, one text a page.
QList<QStringList> capturaPaginas(const std::function<void()> &imprime)
{
    QList<QStringList> paginas;
    const TextPrinter::Output anterior =
        TextPrinter::setOutput([&paginas](const TextPrinter &p) { paginas = p.pageTexts(); });
    imprime();
    TextPrinter::setOutput(anterior);
    return paginas;
}

// What the screen prints after a save, or what the consultation prints (a
// sale's is the same document).
QList<QStringList> impresso(const QString &status, qint64 numped, bool consulta)
{
    const QString usuario = QStringLiteral("ADMIN");
    return capturaPaginas([&] {
        if (status == QLatin1String("V"))
            ImpressaoVenda::ImprimeVenda(numped, usuario);
        else if (status == QLatin1String("O"))
            consulta ? ImpressaoConsulta::ImprimeOrcamento(numped, usuario)
                     : ImpressaoOrcamento::ImprimeOrcamento(numped, usuario);
        else
            consulta ? ImpressaoConsulta::ImprimeServico(numped, usuario) : ImpressaoServico::ImprimeServico(numped, usuario);
    });
}
QList<QStringList> daTela(const QString &status, qint64 numped)
{
    return impresso(status, numped, false);
}
QList<QStringList> daConsulta(const QString &status, qint64 numped)
{
    return impresso(status, numped, true);
}

// "Vl Bruto...: " and "Vl Desconto: " as the last page prints them.
QPair<QString, QString> valoresImpressos(const QList<QStringList> &paginas)
{
    const QString texto = paginas.isEmpty() ? QString() : paginas.last().join(QLatin1Char('\n'));
    const auto valor = [&texto](const QString &rotulo) {
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(rotulo) + QStringLiteral("\\s*([0-9.]+,[0-9]{2})")).match(texto);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("(ausente)");
    };
    return {valor(QStringLiteral("Vl Bruto...:")), valor(QStringLiteral("Vl Desconto:"))};
}

} // namespace

Q_DECLARE_METATYPE(Linha)
Q_DECLARE_METATYPE(Tela)

class TstDocumentosPedido : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    int produto = 0;
    int servico = 0;

    qint64 documento(const QString &status, const Linhas &linhas)
    {
        double liquido = 0;
        for (const Linha &l : linhas)
            liquido += l.vlliq;
        const qint64 n = Db::exec(QStringLiteral("INSERT INTO pedido (status, tipopedido, Estatistica, dtpedido, codcli,"
                                                 " indice, VENDABRUTO, vlliquido, vltotal, vldesconto)"
                                                 " VALUES (?, ?, 'S', '2026-08-03', 2, 150, 'N', ?, ?, 0)"),
                                  {status, status, liquido, liquido})
                             .lastInsertId()
                             .toLongLong();
        for (const Linha &l : linhas)
            Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, codcli, qt, punit, vldesc, vlliq, indice,"
                                    " kgentrada, kgsaida, status) VALUES (?, ?, 2, ?, ?, ?, ?, 150, 1000, 0, ?)"),
                     {n, status == QLatin1String("S") ? servico : produto, l.qt, l.punit, l.vldesc, l.vlliq, status});
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2026, 8, 3), QTime(10, 0)));
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodUsuario = QStringLiteral("1");
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'N', VendeCliAtraso = 'S', indice = 150,"
                                " CodCliConsumidor = 1, LancContReceberPedido = 'N'"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, limcred, descontomiudeza, descontocorrente)"
                                " VALUES (1, 'CONSUMIDOR', 0, 0, 0), (2, 'JOANA BRILHANTE', 5000, 2.5, 0)"));
        produto = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, und, qtestoque, punit, revenda,"
                                          " cormiudeza, vendaemouro) VALUES ('AN0001', 'ANEL', 'UN', 500, 100, 'S', 'M', 'N')"))
                      .lastInsertId()
                      .toInt();
        // A ring filed under the chains, not sold by gold, outside "PU", "CO" and "TE".
        Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, und, qtestoque, punit, PRBRUTO, indouro,"
                                " revenda, cormiudeza, vendaemouro) VALUES ('AN0101', 'ANEL SOLITARIO', 'UN', 500, 2500,"
                                " 1800, 3, 'S', 'C', 'N')"));
        servico = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, und, punit, indbanho, indmaodeobra,"
                                          " vendaemouro, revenda) VALUES ('SE0001', 'BANHO', 'GR', 1, 0.1, 0.5, 'S', 'N')"))
                      .lastInsertId()
                      .toInt();
    }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    void cleanup() { dialogs.reset(); }

    // A customer's discount with decimals is proposed as "2,5", read back as
    // typed, priced and stored.
    void descontoComDecimais()
    {
        TfrmVendasQX f;
        UiTest::show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        const auto digita = [](QLineEdit *e, const QString &texto) {
            UiTest::type(e, texto);
            QTest::keyClick(e, Qt::Key_Tab);
        };
        digita(f.dbedtCodCli, QStringLiteral("2"));
        digita(f.edtCodProd, QStringLiteral("AN0001"));
        digita(f.edtQt, QStringLiteral("1"));
        QCOMPARE(f.edtDesc->text(), QStringLiteral("2,5"));
        UiTest::foca(f.edtDesc);
        QTest::keyClick(f.edtDesc, Qt::Key_Tab);   // tabbing through keeps it
        QCOMPARE(f.edtDesc->text(), QStringLiteral("2,5"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("97,50"));
        dialogs->clear();
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        const auto l = Db::first(QStringLiteral("SELECT vldesc, vlliq FROM pedidoitens WHERE numped = ?"), {f.NumPedidoVenda});
        QVERIFY(l);
        QCOMPARE(l->value(0).toDouble(), 2.5);
        QCOMPARE(l->value(1).toDouble(), 97.5);
        QCOMPARE(f.lblDesconto->text(), QStringLiteral("2,50"));
    }

    // A chain not sold by gold whose reference does not begin with "PU",
    // "CO" or "TE" has no price proposed: on both screens of the item
    // editor its line (at 0,000 and 0,00) is refused with a message that
    // says why and what to change, and nothing is stored; in a gross
    // document it takes its gross price and goes in.
    void correnteSemPreco_data()
    {
        QTest::addColumn<bool>("orcamento");
        QTest::addColumn<bool>("bruto");
        QTest::newRow("sale") << false << false;
        QTest::newRow("quote") << true << false;
        QTest::newRow("gross sale") << false << true;
        QTest::newRow("gross quote") << true << true;
    }
    void correnteSemPreco()
    {
        QFETCH(bool, orcamento);
        QFETCH(bool, bruto);
        std::unique_ptr<TfrmPedidoQX> f;
        if (orcamento)
            f = std::make_unique<TfrmOrcamentoQX>();
        else
            f = std::make_unique<TfrmVendasQX>();
        UiTest::show(f.get());
        QTest::keyClick(f.get(), Qt::Key_F1);
        const auto digita = [](QLineEdit *e, const QString &texto) {
            UiTest::type(e, texto);
            QTest::keyClick(e, Qt::Key_Tab);
        };
        digita(f->dbedtCodCli, QStringLiteral("2"));
        if (bruto)
            f->brutos->button(0)->click();   // "SIM"
        const auto linhas = [] {
            return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
                                             " WHERE p.Referencia = 'AN0101'"))
                .toInt();
        };
        const int antes = linhas();
        dialogs->clear();
        digita(f->edtCodProd, QStringLiteral("AN0101"));
        digita(f->edtQt, QStringLiteral("1"));
        // Where the button is still on, a click; else the insert's own guard.
        if (f->sbInserir->isEnabled())
            QTest::mouseClick(f->sbInserir, Qt::LeftButton);
        else if (auto *v = dynamic_cast<TfrmVendasQX *>(f.get()))
            v->sbInserirClick();
        else
            static_cast<TfrmOrcamentoQX *>(f.get())->sbInserirClick();
        if (bruto) {
            QCOMPARE(dialogs->shown.size(), 0);
            QCOMPARE(linhas(), antes + 1);
            QCOMPARE(Db::scalar(QStringLiteral("SELECT i.punit FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
                                               " WHERE p.Referencia = 'AN0101' ORDER BY i.coditem DESC LIMIT 1"))
                         .toDouble(),
                     1800.0);
            return;
        }
        QVERIFY(!dialogs->shown.isEmpty());
        const QString aviso = dialogs->last();
        QVERIFY2(aviso.startsWith(QStringLiteral("O produto AN0101 é uma corrente que não é vendida pelo peso em ouro")),
                 qPrintable(aviso));
        QVERIFY(aviso.contains(QStringLiteral("altere a linha do produto no Cadastro de Produtos")));
        QCOMPARE(dialogs->shown.last().kind, Dialogs::Kind::Warning);
        QCOMPARE(linhas(), antes);
        QCOMPARE(f->qryItensPedido->rowCount(), 0);
    }

    // Gross and discount of one document: the screen's totals, the print
    // made at its save and the consultation's reprint say the same. A line
    // given away whole (100 %) adds nothing to the discount.
    void brutoEDesconto_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<Linhas>("linhas");
        QTest::addColumn<QString>("bruto");
        QTest::addColumn<QString>("desconto");
        const Linhas comBrinde{{1, 100, 10, 90}, {1, 100, 20, 80}, {1, 50, 100, 0}};
        QTest::newRow("orçamento 10%, 20% e 100%") << QStringLiteral("O") << comBrinde << QStringLiteral("200,00")
                                                 << QStringLiteral("30,00");
        QTest::newRow("venda 10%, 20% e 100%") << QStringLiteral("V") << comBrinde << QStringLiteral("200,00")
                                             << QStringLiteral("30,00");
        QTest::newRow("venda 2,5%") << QStringLiteral("V") << Linhas{{1, 100, 2.5, 97.5}} << QStringLiteral("100,00")
                                    << QStringLiteral("2,50");
        // Each line grossed up by its own discount, the sum cut to the centavo.
        QTest::newRow("orçamento 10% de 33,33") << QStringLiteral("O") << Linhas{{1, 37.03, 10, 33.33}}
                                                << QStringLiteral("37,03") << QStringLiteral("3,70");
        QTest::newRow("orçamento sem desconto") << QStringLiteral("O") << Linhas{{2, 50, 0, 100}} << QStringLiteral("100,00")
                                                << QStringLiteral("0,00");
    }
    void brutoEDesconto()
    {
        QFETCH(QString, status);
        QFETCH(Linhas, linhas);
        QFETCH(QString, bruto);
        QFETCH(QString, desconto);
        const qint64 n = documento(status, linhas);

        std::unique_ptr<TfrmPedidoQX> tela;
        if (status == QLatin1String("V"))
            tela = std::make_unique<TfrmVendasQX>();
        else
            tela = std::make_unique<TfrmOrcamentoQX>();
        tela->ReabrePedido(n);
        const auto rotulo = [&tela](const char *nome) { return UiTest::child<QLabel>(tela.get(), QLatin1String(nome))->text(); };
        QCOMPARE(rotulo("lblBruto"), bruto);
        QCOMPARE(rotulo("lblDesconto"), desconto);

        const QPair<QString, QString> esperado{bruto, desconto};
        QCOMPARE(valoresImpressos(daTela(status, n)), esperado);
        QCOMPARE(valoresImpressos(daConsulta(status, n)), esperado);
    }

    // A page full of lines turns also after the last one, wherever the
    // document is printed: the foot goes alone to the next page. The quote
    // fills lines 15 to 48; the consultation's service print turns past 47.
    void paginaCheia_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("consulta");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("paginas");
        QTest::newRow("orçamento de 34 linhas, da tela") << QStringLiteral("O") << false << 34 << 2;
        QTest::newRow("orçamento de 34 linhas, da consulta") << QStringLiteral("O") << true << 34 << 2;
        QTest::newRow("orçamento de 33 linhas, da consulta") << QStringLiteral("O") << true << 33 << 1;
        QTest::newRow("serviço de 33 linhas, da consulta") << QStringLiteral("S") << true << 33 << 2;
    }
    void paginaCheia()
    {
        QFETCH(QString, status);
        QFETCH(bool, consulta);
        QFETCH(int, linhas);
        QFETCH(int, paginas);
        const qint64 n = documento(status, Linhas(linhas, Linha{1, 10, 0, 10}));
        const QList<QStringList> p = consulta ? daConsulta(status, n) : daTela(status, n);
        QCOMPARE(p.size(), paginas);
        const auto temExtenso = [](const QStringList &pagina) {
            return pagina.join(QLatin1Char('\n')).contains(QStringLiteral("VALOR POR EXTENSO"));
        };
        for (int i = 0; i + 1 < p.size(); ++i) {
            QVERIFY(!temExtenso(p.at(i)));
            // "Continua...." at column 1, right under the dashed line.
            bool continua = false;
            for (const QString &l : p.at(i))
                continua = continua || l.startsWith(QStringLiteral("Continua...."));
            QVERIFY(continua);
        }
        QVERIFY(temExtenso(p.last()));
    }

    // The quote's column heads are the same from its screen and from the
    // consultation: "REF." at 7, "UNIT." at 66.
    void cabecalhoDoOrcamento()
    {
        const qint64 n = documento(QStringLiteral("O"), Linhas{{1, 100, 0, 100}});
        const QString tela = daTela(QStringLiteral("O"), n).value(0).value(12);
        QCOMPARE(tela, daConsulta(QStringLiteral("O"), n).value(0).value(12));
        QCOMPARE(tela.indexOf(QStringLiteral("REF.")), 6);
        QCOMPARE(tela.indexOf(QStringLiteral("UNIT.")), 65);
    }

    // F5 saves on every order screen, as its "Salvar [F5]" says: an empty
    // document's save answers with its screen's refusal.
    void teclaSalvar_data()
    {
        QTest::addColumn<Tela>("tela");
        QTest::addColumn<QString>("resposta");
        QTest::newRow("vendas") << Tela([] { return new TfrmVendasQX; }) << QStringLiteral("Não há itens neste pedido");
        QTest::newRow("orçamento") << Tela([] { return new TfrmOrcamentoQX; })
                                   << QStringLiteral("Não existem itens neste orçamento");
        QTest::newRow("serviços") << Tela([] { return new TfrmServicosQX; })
                                  << QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?");
    }
    void teclaSalvar()
    {
        QFETCH(Tela, tela);
        QFETCH(QString, resposta);
        std::unique_ptr<TfrmPedidoQX> f(tela());
        UiTest::show(f.get());
        QCOMPARE(f->sbSalvar->text(), QStringLiteral("&Salvar [F5]"));
        QTest::keyClick(f.get(), Qt::Key_F1);
        QVERIFY(f->sbSalvar->isEnabled());
        dialogs->clear();
        QTest::keyClick(f.get(), Qt::Key_F5);
        QCOMPARE(dialogs->last(), resposta);
    }
};

QTEST_MAIN(TstDocumentosPedido)
#include "tst_documentospedido.moc"
