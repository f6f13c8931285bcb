#include "fiscal/copiaretornonegociado.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "shell/grupoopcoes.h"
#include "stock/retornonegociado.h"
#include "stock/tfrmentmercadoria.h"
#include "stock/tfrmprocnfnegociar.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace {

const QString kSchema = QStringLiteral("tst_retornonegociado");
const QDate kHoje(2026, 6, 10);
constexpr int kRetorno = 3;   // "Retorno de Venda Negociada" in the kind radio
constexpr int kCompra = 2;
constexpr int kEmpresa = 900;   // the company as a supplier
constexpr int kCliEmpresa = 1;  // the company as a customer
constexpr int kAnel = 10;
constexpr int kBrinco = 11;

void digitaESai(QLineEdit *e, const QString &texto)
{
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

QVariant valor(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores);
}

// An exit note of the company to itself, with lines (codprod, qt, price).
qint64 notaSaida(int numnota, const QString &cfop, const QDate &emissao, int selo, bool cancelada,
                 const QList<std::tuple<int, double, double>> &itens)
{
    double total = 0;
    for (const auto &[codprod, qt, preco] : itens)
        total += qt * preco;
    const qint64 k =
        Db::exec(QStringLiteral(
                     "INSERT INTO nfsaidas (numnota, serie, codcli, dtemissao, hremissao, tipo, cfop, baseicms, pericms,"
                     " vlicms, vlprod, vlnota, SeloFiscal, numped, Transportador, CNPJTransportador, ModFrete,"
                     " PlacaVeiculo, UFVeiculo, numnotacompra, consolidada, dtcancel, ChaveNFe)"
                     " VALUES (?, '1', ?, ?, '09:00:00', 'A', ?, ?, 17, ?, ?, ?, ?, 77, 'TRANSPORTES SILVA, LTDA',"
                     " '11.111.111/0001-11', 'EMITENTE', 'ABC1234', 'CE', 0, 'N', ?, ?)"),
                 {numnota, kCliEmpresa, emissao, cfop, total, total * 0.17, total, total, selo,
                  cancelada ? QVariant(kHoje) : QVariant(QMetaType(QMetaType::QDate)),
                  QStringLiteral("2326%1").arg(numnota, 40, 10, QLatin1Char('0'))})
            .lastInsertId()
            .toLongLong();
    for (const auto &[codprod, qt, preco] : itens)
        Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, serie, codcli, codprod, und, qtsaida,"
                                " qtsaiger, prvenda, vltotalnf, vltotalnfger, aliqicms, bsicms, vlicms, cfop, CST,"
                                " CustoContabil, dtemissao, dtsaida, AliqPIS, VlBasePIS, VlPIS)"
                                " VALUES (?, ?, '1', ?, ?, 'UN', ?, ?, ?, ?, ?, 17, ?, ?, ?, '00', 9.5, ?, ?, 0.65, ?, ?)"),
                 {k, numnota, kCliEmpresa, codprod, qt, qt, preco, qt * preco, qt * preco, qt * preco,
                  qt * preco * 0.17, cfop, emissao, emissao, qt * preco, qt * preco * 0.0065});
    return k;
}

} // namespace

// The return of a negotiated sale on the goods-entry screen: choosing the
// kind, naming the exit note, the save that numbers it from the company's
// counter, the posting that raises the physical stock only, and the copy of
// the exit note as an entry document; an exit note comes back once.
class TstRetornoNegociado : public QObject
{
    Q_OBJECT
    qint64 nota150 = 0;      // the most recent note "a negociar" numbered 150
    qint64 nota150Fora = 0;  // an older one, numbered 150 too, outside the state
    qint64 notaVenda = 0;    // an ordinary sale: never offered
    qint64 notaCancelada = 0;

    // Starts a note on the screen and chooses the return kind.
    void iniciaRetorno(TfrmEntMercadoria &f, RecordingDialogs &dialogs)
    {
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(f.numtransent() > 0);
        QVERIFY(f.RadioGroup1->botao(kRetorno)->isEnabled());
        // Leaving the empty supplier code would open the supplier picker.
        digitaESai(f.edtCodFornec, QString::number(kEmpresa));
        dialogs.clear();
        QTest::mouseClick(f.RadioGroup1->botao(kRetorno), Qt::LeftButton);
    }

    // Types the rest of a return: the exit note, the emission, the CFOP and one item.
    void digitaRetorno(TfrmEntMercadoria &f, const QString &numeroNegociar, const QString &cfop, const QString &qt)
    {
        digitaESai(f.edtNotaNegociar, numeroNegociar);
        f.edtDtEmissao->setDate(kHoje);
        digitaESai(f.edtNfCFOP, cfop);
        f.PageControl1->setCurrentIndex(1);
        digitaESai(f.edtCodProd, QString::number(kAnel));
        QVERIFY(f.btnAdicionaItem->isEnabled());
        digitaESai(f.edtQt, qt);
        digitaESai(f.edtPrUnit, QStringLiteral("50"));
        QTest::mouseClick(f.btnAdicionaItem, Qt::LeftButton);
        QCOMPARE(f.DBGrid_Produtos->quantidade(), 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(kHoje, QTime(11, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        InstalaRetornoNegociado();
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa)"
                                " VALUES (20, 'COMPRA DE MERCADORIAS', 'S')"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET contcompramercadoria = 20, TipoPesqPedido = 'INTERNO',"
                                " codFornec_empresa = ?, codcli_empresa = ?, numnota = 300, SeloFiscal = 7000,"
                                " serienf = '1', numformulario = 55, ObsFixaNF = 'OBS FIXA DA NOTA',"
                                " CFOPNotaNegociarDentro = 5949, CFOPNotaNegociarFora = 6949,"
                                " CFOPRetornoNotaNegociarDentro = 1949, CFOPRetornoNotaNegociarFora = 2949"),
                 {kEmpresa, kCliEmpresa});
        Db::exec(QStringLiteral("UPDATE cadempresa SET regrecolhimento = '3'"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, fantasia, uf)"
                                " VALUES (?, 'JOIAS DO SERTAO LTDA', 'JOIAS', 'CE')"),
                 {kEmpresa});
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf) VALUES (?, 'JOIAS DO SERTAO LTDA', 'CE')"),
                 {kCliEmpresa});
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque, quota, custocont, und)"
                                " VALUES (?, 'ANEL DE PRATA', 'S', 5, 20, 10, 'UN'),"
                                " (?, 'BRINCO DE OURO', 'S', 1, 9, 80, 'UN')"),
                 {kAnel, kBrinco});
        nota150 = notaSaida(150, QStringLiteral("5949"), kHoje.addDays(-3), 4444, false,
                            {{kAnel, 3, 50}, {kBrinco, 2, 75}});
        nota150Fora = notaSaida(150, QStringLiteral("6949"), kHoje.addDays(-40), 4300, false, {{kAnel, 1, 50}});
        notaVenda = notaSaida(160, QStringLiteral("5102"), kHoje.addDays(-1), 4500, false, {{kAnel, 1, 50}});
        notaCancelada = notaSaida(170, QStringLiteral("5949"), kHoje.addDays(-1), 4600, true, {{kAnel, 1, 50}});
    }

    void retornoCFOP_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("retorno");
        QTest::newRow("dentro do estado") << "1102" << "1949";
        QTest::newRow("limite 2000") << "2000" << "1949";
        QTest::newRow("fora do estado") << "2102" << "2949";
        QTest::newRow("sem CFOP") << "" << "1949";
    }
    void retornoCFOP()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, retorno);
        QCOMPARE(RetornoNegociado::CFOPRetorno(entrada, RetornoNegociado::LeParametros()), retorno);
    }

    // Only notes "a negociar" not cancelled are offered, the most recent first.
    void notasOferecidas()
    {
        const auto lista = RetornoNegociado::NotasANegociar(0);
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista.at(0).value(QStringLiteral("numtranssaida")).toLongLong(), nota150);
        QCOMPARE(lista.at(1).value(QStringLiteral("numtranssaida")).toLongLong(), nota150Fora);
        QVERIFY(RetornoNegociado::NotasANegociar(0, 160).isEmpty());
        QVERIFY(RetornoNegociado::NotasANegociar(0, 170).isEmpty());
    }

    // Without the company as a supplier the kind cannot be chosen; nor with
    // a series in the parameters longer than the entry note keeps (stored
    // before the parameters refused it): named, never cut.
    void semEmpresaFornecedor_data()
    {
        QTest::addColumn<int>("fornecedor");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("sem a empresa como fornecedor") << 0 << "1" << "verifique o código da empresa como fornecedor";
        QTest::newRow("série mais longa que a da nota")
            << int(kEmpresa) << "1234"
            << "A série \"1234\" do cadastro de parâmetros (\"Série:\", em \"Parâmetros Fiscais\") tem 4 caracteres";
    }
    void semEmpresaFornecedor()
    {
        QFETCH(int, fornecedor);
        QFETCH(QString, serie);
        QFETCH(QString, recusa);
        Db::exec(QStringLiteral("UPDATE cadparametos SET codFornec_empresa = ?, serienf = ?"), {fornecedor, serie});
        const auto deVolta = qScopeGuard([] { Db::exec(QStringLiteral("UPDATE cadparametos SET serienf = '1'")); });
        RecordingDialogs dialogs;
        TfrmEntMercadoria f;
        UiTest::show(&f);
        iniciaRetorno(f, dialogs);
        QVERIFY2(dialogs.contains(recusa), qPrintable(dialogs.last()));
        QVERIFY(f.edtSerie->text().isEmpty());
        QCOMPARE(f.RadioGroup1->itemIndex(), kCompra);
        QCOMPARE(valor(QStringLiteral("SELECT tipo FROM nfentradas WHERE numtransent = ?"), {f.numtransent()})
                     .toString(),
                 QStringLiteral("AB"));
        QVERIFY(!f.edtNotaNegociar->isEnabled());
        QVERIFY(f.edtNumNota->isEnabled());
        Db::exec(QStringLiteral("UPDATE cadparametos SET codFornec_empresa = ?"), {kEmpresa});
        dialogs.answers = {true};
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // A return typed, saved and posted; then read back on another connection.
    void retornoSalvoECopiado()
    {
        RecordingDialogs dialogs;
        TfrmEntMercadoria f;
        UiTest::show(&f);
        iniciaRetorno(f, dialogs);
        QVERIFY(dialogs.contains(QStringLiteral("Você terá que informar o número da nota de saída")));
        QCOMPARE(f.edtNumNota->text(), QStringLiteral("300"));
        QCOMPARE(f.edtSerie->text(), QStringLiteral("1"));
        QCOMPARE(f.edtCodFornec->text(), QString::number(kEmpresa));
        QCOMPARE(f.lblRazaoSocial->text(), QStringLiteral("JOIAS DO SERTAO LTDA"));
        QVERIFY(!f.edtNumNota->isEnabled());
        QVERIFY(!f.edtSerie->isEnabled());
        QVERIFY(!f.edtCodFornec->isEnabled());
        QVERIFY(!f.RadioGroup1->isEnabled());
        QVERIFY(f.edtNotaNegociar->isEnabled());

        // Number 150 names two notes: the most recent is taken.
        digitaRetorno(f, QStringLiteral("150"), QStringLiteral("1102"), QStringLiteral("3"));
        QCOMPARE(f.numtranssaidaNegociar(), nota150);
        const int k = f.numtransent();

        dialogs.clear();
        dialogs.answers = {true, true};   // save, then post
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY2(dialogs.contains(QStringLiteral("estoque atualizado")), qPrintable(dialogs.last()));
        QVERIFY(f.btnNovo->isEnabled());

        // Read back as another workstation sees it.
        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("leitura"), kSchema);
        const auto e = Db::first(QStringLiteral("SELECT numnota, serie, codfornec, SeloFiscal, NumNotaNegociar,"
                                                " NumTransSaidaNfNegociar, tipo, dtatualizacao, cfop"
                                                " FROM nfentradas WHERE numtransent = ?"),
                                 {k}, outra);
        QVERIFY(e);
        QCOMPARE(e->value(0).toInt(), 300);
        QCOMPARE(e->value(1).toString(), QStringLiteral("1"));
        QCOMPARE(e->value(2).toInt(), kEmpresa);
        QCOMPARE(e->value(3).toInt(), 7000);
        QCOMPARE(e->value(4).toInt(), 150);
        QCOMPARE(e->value(5).toLongLong(), nota150);
        QCOMPARE(e->value(6).toString(), QStringLiteral("AB"));
        QVERIFY(!e->value(7).isNull());
        // The company's counter moved once.
        QCOMPARE(valor(QStringLiteral("SELECT numnota FROM cadparametos")).toInt(), 301);
        QCOMPARE(valor(QStringLiteral("SELECT SeloFiscal FROM cadparametos")).toInt(), 7001);
        // Physical stock and the ledger moved; fiscal stock and the cost did not.
        const auto anel = Db::first(QStringLiteral("SELECT qtestoque, quota, custocont FROM cadprod WHERE codprod = ?"),
                                    {kAnel}, outra);
        QCOMPARE(anel->value(0).toDouble(), 8.0);
        QCOMPARE(anel->value(1).toDouble(), 20.0);
        QCOMPARE(anel->value(2).toDouble(), 10.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numtransent = ? AND tipo = 'EM'"),
                            {k}, outra)
                     .toInt(),
                 1);

        // The exit note copied as the company's entry document.
        const auto c = Db::first(QStringLiteral("SELECT * FROM nfsaidas WHERE EntSai = 'ENTRADA'"), {}, outra);
        QVERIFY(c);
        const auto v = [&c](const char *col) { return c->value(QLatin1String(col)); };
        const qint64 copia = v("numtranssaida").toLongLong();
        QVERIFY(copia != nota150);
        QCOMPARE(v("numnota").toInt(), 300);
        QCOMPARE(v("serie").toString(), QStringLiteral("1"));
        QCOMPARE(v("cfop").toString(), QStringLiteral("1949"));
        QCOMPARE(v("SeloFiscal").toInt(), 4444);   // the exit note's seal, not the entry note's
        QCOMPARE(v("codcli").toInt(), kCliEmpresa);
        QCOMPARE(v("tipo").toString(), QStringLiteral("A"));
        QCOMPARE(v("vlnota").toDouble(), 300.0);
        QCOMPARE(v("vlicms").toDouble(), 51.0);
        QCOMPARE(v("numped").toLongLong(), 77);
        QCOMPARE(v("Transportador").toString(), QStringLiteral("TRANSPORTES SILVA, LTDA"));
        QCOMPARE(v("PlacaVeiculo").toString(), QStringLiteral("ABC1234"));
        QCOMPARE(v("ModFrete").toString(), QStringLiteral("EMITENTE"));
        QCOMPARE(v("OBS").toString(), QStringLiteral("OBS FIXA DA NOTA"));
        QCOMPARE(v("numformulario").toInt(), 55);
        QCOMPARE(v("codusur").toInt(), 1);
        QCOMPARE(v("usuario").toString(), QStringLiteral("ADMIN"));
        QCOMPARE(v("dtemissao").toDate(), Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate());
        QVERIFY(v("dtcancel").isNull());
        const auto itens = Db::rows(QStringLiteral("SELECT codprod, qtsaida, prvenda, vltotalnf, numnota, cfop, serie,"
                                                   " codcli, usuario, CST, CustoContabil, VlPIS"
                                                   " FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas"),
                                    {copia}, outra);
        QCOMPARE(itens.size(), 2);
        QCOMPARE(itens.at(0).value(0).toInt(), kAnel);
        QCOMPARE(itens.at(0).value(1).toDouble(), 3.0);
        QCOMPARE(itens.at(0).value(2).toDouble(), 50.0);
        QCOMPARE(itens.at(1).value(0).toInt(), kBrinco);
        QCOMPARE(itens.at(1).value(3).toDouble(), 150.0);
        for (const QSqlRecord &i : itens) {
            QCOMPARE(i.value(4).toInt(), 300);
            QCOMPARE(i.value(5).toString(), QStringLiteral("1949"));
            QCOMPARE(i.value(6).toString(), QStringLiteral("1"));
            QCOMPARE(i.value(7).toInt(), kCliEmpresa);
            QCOMPARE(i.value(8).toString(), QStringLiteral("ADMIN"));
            QCOMPARE(i.value(9).toString(), QStringLiteral("00"));
            QCOMPARE(i.value(10).toDouble(), 9.5);
        }
        // The exit note itself is untouched.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM nfsaidasitens WHERE numtranssaida = ?"), {nota150}).toInt(),
                 2);
    }

    // A returned exit note is no longer offered, typing its number finds the
    // other note of that number, and naming it again is refused.
    void retornadaUmaVezSo()
    {
        const auto lista = RetornoNegociado::NotasANegociar(0);
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista.at(0).value(QStringLiteral("numtranssaida")).toLongLong(), nota150Fora);

        RecordingDialogs dialogs;
        TfrmEntMercadoria f;
        UiTest::show(&f);
        iniciaRetorno(f, dialogs);
        const int k = f.numtransent();
        digitaESai(f.edtNotaNegociar, QStringLiteral("150"));
        QCOMPARE(f.numtranssaidaNegociar(), nota150Fora);

        // A number of no note "a negociar" open: declining the list keeps the note named.
        dialogs.clear();
        dialogs.answers = {false};
        digitaESai(f.edtNotaNegociar, QStringLiteral("170"));
        QVERIFY(dialogs.contains(QStringLiteral("Não foi encontrada a nota desejada")));
        QCOMPARE(f.edtNotaNegociar->text(), QStringLiteral("150"));
        QCOMPARE(f.numtranssaidaNegociar(), nota150Fora);

        // The returned note handed in anyway (another workstation's list): refused.
        QCOMPARE(RetornoNegociado::EscolheNota(k, 150, nota150), RetornoNegociado::Escolha::JaRetornada);
        dialogs.clear();
        dialogs.answers = {false, true};   // choose another? No: the note is cancelled (Yes to that)
        f.NotaNegociarEscolhida(150, nota150);
        QVERIFY(dialogs.contains(QStringLiteral("já foi feito o retorno dela")));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM nfentradas WHERE numtransent = ?"), {k}).toInt(), 0);
        QVERIFY(f.btnNovo->isEnabled());

        // The unique key stands behind the check.
        const int outra = Db::exec(QStringLiteral("INSERT INTO nfentradas (tipo) VALUES ('AB')")).lastInsertId().toInt();
        bool recusado = false;
        try {
            Db::exec(QStringLiteral("UPDATE nfentradas SET NumTransSaidaNfNegociar = ? WHERE numtransent = ?"),
                     {nota150, outra});
        } catch (const Db::Error &e) {
            recusado = e.isDuplicateKey();
        }
        QVERIFY(recusado);
        Db::exec(QStringLiteral("DELETE FROM nfentradas WHERE numtransent = ?"), {outra});
    }

    // The picker lists what can come back and hands the chosen note to the screen.
    void escolhidaNaLista()
    {
        RecordingDialogs dialogs;
        TfrmEntMercadoria f;
        UiTest::show(&f);
        iniciaRetorno(f, dialogs);
        bool visto = false;
        int listadas = -1;
        UiTest::quandoAberta<TfrmProcNfNEgociar>(
            [&listadas](TfrmProcNfNEgociar *p) {
                listadas = p->DBGrid1->quantidade();
                p->DBGrid1->escolheAtual();
            },
            &visto);
        dialogs.answers = {true};   // search the list
        digitaESai(f.edtNotaNegociar, QStringLiteral("999"));
        QVERIFY(visto);
        QCOMPARE(listadas, 1);
        QCOMPARE(f.numtranssaidaNegociar(), nota150Fora);
        QCOMPARE(f.edtNotaNegociar->text(), QStringLiteral("150"));
        dialogs.answers = {true};
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QVERIFY(RetornoNegociado::NotasANegociar(0).size() == 1);
    }

    // The number is the counter's at the save, not the one shown when the
    // kind was chosen; a return saved without posting gets no copy.
    void numeroTomadoAoSalvar()
    {
        RecordingDialogs dialogs;
        TfrmEntMercadoria f;
        UiTest::show(&f);
        iniciaRetorno(f, dialogs);
        const int k = f.numtransent();
        QCOMPARE(f.edtNumNota->text(), QStringLiteral("301"));
        // Saving with no exit note named is refused.
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY(dialogs.last().contains(QStringLiteral("Você terá que informar o número da nota de saída")));
        QVERIFY(f.btnSalvar->isEnabled());

        digitaRetorno(f, QStringLiteral("150"), QStringLiteral("2102"), QStringLiteral("1"));
        // Another workstation numbers a note meanwhile, and the series becomes
        // one longer than the entry note keeps: the save is refused naming
        // the parameters' box, nothing taken nor cut.
        const QString e2 = QStringLiteral("\U0001F4DC\U0001F4DC");
        Db::exec(QStringLiteral("UPDATE cadparametos SET numnota = 310, SeloFiscal = 7100, serienf = ?"),
                 {e2 + QStringLiteral("XY")});
        const auto serieDeVolta = qScopeGuard([] { Db::exec(QStringLiteral("UPDATE cadparametos SET serienf = '1'")); });
        const int copias = valor(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE EntSai = 'ENTRADA'")).toInt();
        const double fisico = valor(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {kAnel}).toDouble();
        dialogs.answers = {true, false};   // save, do not post
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY2(dialogs.last().contains(QStringLiteral("tem 4 caracteres, e a nota de entrada do retorno de venda"
                                                        " negociada guarda 3")),
                 qPrintable(dialogs.last()));
        QVERIFY(valor(QStringLiteral("SELECT serie FROM nfentradas WHERE numtransent = ?"), {k}).isNull());
        QCOMPARE(valor(QStringLiteral("SELECT numnota FROM cadparametos")).toInt(), 310);
        // Two emoji fit the column, but the fiscal files would write them
        // "??", as any other two: refused naming the box, nothing taken.
        Db::exec(QStringLiteral("UPDATE cadparametos SET serienf = ?"), {e2});
        dialogs.answers = {true, false};
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY2(dialogs.last().startsWith(QStringLiteral("\"Série\" tem \"\U0001F4DC\"")), qPrintable(dialogs.last()));
        QVERIFY(valor(QStringLiteral("SELECT serie FROM nfentradas WHERE numtransent = ?"), {k}).isNull());
        QCOMPARE(valor(QStringLiteral("SELECT numnota FROM cadparametos")).toInt(), 310);
        // Two characters the files carry: taken whole.
        const QString serie = QStringLiteral("\u00C71");
        Db::exec(QStringLiteral("UPDATE cadparametos SET serienf = ?"), {serie});
        dialogs.answers = {true, false};
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        const auto e = Db::first(QStringLiteral("SELECT numnota, SeloFiscal, dtatualizacao, NumTransSaidaNfNegociar,"
                                                " serie FROM nfentradas WHERE numtransent = ?"),
                                 {k});
        QCOMPARE(e->value(4).toString(), serie);
        QCOMPARE(e->value(0).toInt(), 310);
        QCOMPARE(e->value(1).toInt(), 7100);
        QVERIFY(e->value(2).isNull());
        QCOMPARE(e->value(3).toLongLong(), nota150Fora);
        QCOMPARE(valor(QStringLiteral("SELECT numnota FROM cadparametos")).toInt(), 311);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE EntSai = 'ENTRADA'")).toInt(), copias);
        QCOMPARE(valor(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {kAnel}).toDouble(), fisico);
        QVERIFY(RetornoNegociado::NotasANegociar(0).isEmpty());
    }

    // Posted at save outside the state, the copy takes the outside return CFOP.
    void copiaForaDoEstado()
    {
        const int k = Db::scalar(QStringLiteral("SELECT numtransent FROM nfentradas WHERE numnota = 310")).toInt();
        const qint64 copia = RetornoNegociado::PostaECopia(k);
        QVERIFY(copia > 0);
        QCOMPARE(valor(QStringLiteral("SELECT cfop FROM nfsaidas WHERE numtranssaida = ?"), {copia}).toString(),
                 QStringLiteral("2949"));
        QCOMPARE(valor(QStringLiteral("SELECT numnota FROM nfsaidas WHERE numtranssaida = ?"), {copia}).toInt(), 310);
        QCOMPARE(valor(QStringLiteral("SELECT SeloFiscal FROM nfsaidas WHERE numtranssaida = ?"), {copia}).toInt(), 4300);
        // Posting again is refused and copies nothing more.
        const int copias = valor(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE EntSai = 'ENTRADA'")).toInt();
        QVERIFY_THROWS_EXCEPTION(Extrato::Recusa, RetornoNegociado::PostaECopia(k));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE EntSai = 'ENTRADA'")).toInt(), copias);
    }

    // The copy's observation is the fixed text cut at the column's 150
    // characters, an emoji whole (one character).
    void copiaCortaAObsInteira()
    {
        const QString e = QStringLiteral("\U0001F4DC");
        Db::exec(QStringLiteral("UPDATE cadparametos SET ObsFixaNF = ?"),
                 {QString(149, QLatin1Char('A')) + e + QStringLiteral("BC")});
        const qint64 copia = CopiaNotaNegociarComoEntrada(nota150, {9001, 1, QStringLiteral("1")}, QStringLiteral("1949"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET ObsFixaNF = 'OBS FIXA DA NOTA'"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT OBS FROM nfsaidas WHERE numtranssaida = ?"), {copia}).toString(),
                 QString(149, QLatin1Char('A')) + e);
        Db::exec(QStringLiteral("DELETE FROM nfsaidasitens WHERE numtranssaida = ?"), {copia});
        Db::exec(QStringLiteral("DELETE FROM nfsaidas WHERE numtranssaida = ?"), {copia});
    }
};

QTEST_MAIN(TstRetornoNegociado)
#include "tst_retornonegociado.moc"
