#include "fiscal/arquivodief.h"
#include "fiscal/arquivonfe.h"
#include "fiscal/chavenfe.h"
#include "fiscal/darf.h"
#include "fiscal/exportafortes.h"
#include "fiscal/exportalider.h"
#include "fiscal/notapedido.h"
#include "fiscal/tfrmgeradorarqnfe.h"
#include "fiscal/tfrmnotassaida.h"
#include "followup/syspdv.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/documentos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textointeiro.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "stock/notaentrada.h"
#include "stock/tfrmentmercadoria.h"
#include "tests/common/casefolder.h"
#include "tests/common/documentosteste.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <memory>

// Each kind of document made by its own road (the goods-entry screen, the
// entry notes' writer, the invoice of a billed order, the NF-e queue and the
// cancel screen) and read by every file and list that reads it: a goods
// entry still being typed and a cancelled exit note are in none; each
// file's items add up to its note's head; each document is there under its
// own number and series; names and series reach the files as the person
// sees them.

namespace {

const QString kSchema = QStringLiteral("tst_documentosnosarquivos");
// The invoices of billed orders take the server's date: the program's day
// is the server's, and the files' period the weeks up to it.
QDate kHoje, kInicio, kFim;

// A name pasted with what no one sees (U+200B, U+200D, U+2060) and what
// would move a file's text (TAB, VT, FF, 0x1F, U+2028, U+2029, U+0085), as
// every file should carry it.
// The blanks of other widths (figure, thin, hair, narrow no-break,
// mathematical, ideographic) a paste brings are each the one blank.
const QString kNomeColado = QStringLiteral("JOSE\u200BSILVA\u200D\u2060\tME\u000BTAIS\u000C\u001FLTDA\u2028A\u2029B\u0085C"
                                           "\u2007\u2009\u200A\u202F\u205F\u3000D");
const QString kNomeNoArquivo = QStringLiteral("JOSESILVA ME TAIS  LTDA A B C      D");

// The supplier of the goods entry typed on the screen, and the one with the pasted name.
constexpr int kFornecedor = 40;
constexpr int kFornecedorColado = 41;
const QString kCnpjFornecedor = QStringLiteral("44.555.666/0001-77");
const QString kCnpjColado = QStringLiteral("55.666.777/0001-88");
// The products: of the typed entry, only of the entry still being typed, of the exits.
constexpr int kProdutoEntrada = 10;
constexpr int kProdutoRascunho = 11;
constexpr int kProdutoSaida = 12;

const QString kArquivoNFe = QStringLiteral("C:\\NOTAFISCAL.txt");
const QString kArquivoFortes = QStringLiteral("C:\\bkp\\SistemaForte.fs");
const QString kArquivoLider = QStringLiteral("C:\\bkp\\LiderEntradas.txt");
const QString kArquivoDIEF = QStringLiteral("C:\\DIEF.txt");
const QString kPastaSysPDV = QStringLiteral("C:\\SYSPDV\\");

void digitaESai(QLineEdit *e, const QString &texto)
{
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

QString Chave(const QString &cnpj, const QString &modelo, int serie, int numero)
{
    return TestDb::ChaveDoDocumento(cnpj, modelo, serie, numero);
}

// As the DANFE prints it: groups of four.
QString Impressa(const QString &chave)
{
    QStringList grupos;
    for (int i = 0; i < chave.size(); i += 4)
        grupos << chave.mid(i, 4);
    return grupos.join(QLatin1Char(' '));
}

QStringList Registros(const QString &caminhoWindows)
{
    return TestDb::RegistrosDoArquivo(caminhoWindows);
}

// An amount as a file writes it ("1234.5", "1234,50") in centavos.
qint64 CentavosDe(const QString &texto)
{
    return Centavos(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
}

// What each file (or list) holds: its documents, "E 4321/1" an entry of
// number 4321, series 1, "S 500/1" an exit, and "P 11" a product it lists.
QSet<QString> Documentos(const QString &arquivo)
{
    QSet<QString> d;
    if (arquivo == QLatin1String("NF-e")) {
        for (const QString &r : Registros(kArquivoNFe))
            if (r.startsWith(QLatin1String("B|"))) {
                const QStringList f = r.split(QLatin1Char('|'));
                d << QStringLiteral("S %1/%2").arg(f.at(7), f.at(6));
            }
    } else if (arquivo == QLatin1String("Fortes")) {
        for (const QString &r : Registros(kArquivoFortes)) {
            const QStringList f = r.split(QLatin1Char('|'));
            if (f.first() == QLatin1String("NFM"))
                d << QStringLiteral("%1 %2/%3").arg(f.at(2), f.at(8), f.at(6));
            else if (f.first() == QLatin1String("PRO"))
                d << QStringLiteral("P ") + f.at(3);
        }
    } else if (arquivo == QStringLiteral("Líder")) {
        for (const QString &r : Registros(kArquivoLider)) {
            const QStringList f = r.split(QLatin1Char('|'));
            if (f.value(1) == QLatin1String("C020"))
                d << QStringLiteral("E %1/%2").arg(f.at(8), f.at(7));
            else if (f.value(1) == QLatin1String("0200"))
                d << QStringLiteral("P ") + f.at(2);
        }
    } else if (arquivo == QLatin1String("DIEF")) {
        // A declared entry is its supplier's document and its total.
        const QStringList r = Registros(kArquivoDIEF);
        for (int i = 0; i + 1 < r.size(); ++i)
            if (r.at(i).startsWith(QLatin1String("PAR")) && r.at(i + 1).startsWith(QLatin1String("TOT")))
                d << QStringLiteral("E %1 %2").arg(r.at(i).mid(5, 14), QString::number(r.at(i + 1).mid(3).toLongLong()));
    } else if (arquivo == QLatin1String("fila")) {
        for (const QSqlRecord &q : Db::rows(QStringLiteral("SELECT numnota, serie FROM notas_nfe")))
            d << QStringLiteral("S %1/%2").arg(q.value(0).toString(), q.value(1).toString());
    } else if (arquivo == QLatin1String("aba da fila")) {
        TfrmGeradorArqNFe tela;
        for (const QSqlRecord &q : tela.DBGrid2->modelo()->registros())
            d << QStringLiteral("S %1/%2").arg(q.value(QStringLiteral("numnota")).toString(),
                                                q.value(QStringLiteral("serie")).toString());
    }
    return d;
}

} // namespace

class TstDocumentosNosArquivos : public QObject
{
    Q_OBJECT

    // The exit notes: the one cancelled at the cancel screen and the other.
    NotaGerada m_cancelada, m_valida;
    // The goods entry another station is still typing: its screen stays open.
    std::unique_ptr<TfrmEntMercadoria> m_rascunho;
    RecordingDialogs *m_dialogos = nullptr;

    static qint64 pedidoFaturado(int codcli, int codprod, double qt, double preco)
    {
        const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (codcli, dtpedido, dtfatura, Estatistica, status)"
                                                      " VALUES (?, ?, ?, 'S', 'V')"),
                                       {codcli, kHoje.addDays(-1), kHoje.addDays(-1)})
                                  .lastInsertId()
                                  .toLongLong();
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) VALUES (?, ?, ?, ?, ?, ?)"),
                 {numped, codcli, codprod, qt, preco, qt * preco});
        return numped;
    }

    // A note saved through the entry notes' writer, of kind `tipo`.
    static int entradaSalva(int codfornec, int numnota, const QString &serie, const QString &tipo, double preco)
    {
        NotasEntrada n;
        const int k = n.Inicia();
        n.MudaTipo(k, tipo);
        CabecalhoNotaEntrada c;
        c.codfornec = codfornec;
        c.numnota = numnota;
        c.serie = serie;
        c.cfop = QStringLiteral("1102");
        c.dtemissao = kHoje.addDays(-2);
        c.dtentrada = kHoje;
        c.dtEntradaEstado = kHoje;
        c.especie = QStringLiteral("NF1");
        ItemNotaEntrada i;
        i.codprod = kProdutoEntrada;
        i.digitado.quantidade = 1;
        i.digitado.preco = preco;
        // Every rate box of the screen starts as "0".
        for (QString *taxa : {&i.digitado.desc, &i.digitado.frete, &i.digitado.ipi, &i.digitado.icms, &i.digitado.pis,
                              &i.digitado.st, &i.digitado.cofins, &i.digitado.antecip, &i.digitado.difaliq})
            *taxa = QStringLiteral("0");
        i.cfop = QStringLiteral("1102");
        n.AdicionaItem(k, c, i);
        c.vlitens = c.vltotalnf = preco;
        n.Salva(k, c);
        return k;
    }

    // The goods-entry screen up to the save: supplier, number, series 1,
    // emission, CFOP 1102, head figures, one item of 2 x 100,00 with "% IPI"
    // 5 and "% ST" 10.
    static void digitaEntrada(TfrmEntMercadoria &f, int numnota, int tipo, int codprod)
    {
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(f.numtransent() > 0);
        digitaESai(f.edtCodFornec, QString::number(kFornecedor));
        QTest::mouseClick(f.RadioGroup1->botao(tipo), Qt::LeftButton);
        digitaESai(f.edtSerie, QStringLiteral("1"));
        digitaESai(f.edtNumNota, QString::number(numnota));
        f.edtDtEmissao->setDate(kHoje.addDays(-1));
        digitaESai(f.edtNfCFOP, QStringLiteral("1102"));
        digitaESai(f.edtVlFrete, QStringLiteral("0"));
        digitaESai(f.edtVlItens, QStringLiteral("200,00"));
        digitaESai(f.edtVlTotal, QStringLiteral("230,00"));
        f.PageControl1->setCurrentIndex(1);
        digitaESai(f.edtBaseSt, QStringLiteral("200,00"));
        digitaESai(f.edtVlSt, QStringLiteral("20,00"));
        digitaESai(f.edtBaseIpi, QStringLiteral("200,00"));
        digitaESai(f.edtVlIpi, QStringLiteral("10,00"));
        digitaESai(f.edtCodProd, QString::number(codprod));
        QVERIFY(f.btnAdicionaItem->isEnabled());
        digitaESai(f.edtQt, QStringLiteral("2"));
        digitaESai(f.edtPrUnit, QStringLiteral("100,00"));
        digitaESai(f.edtIpi, QStringLiteral("5"));
        digitaESai(f.edtSubst, QStringLiteral("10"));
        QTest::mouseClick(f.btnAdicionaItem, Qt::LeftButton);
        QCOMPARE(f.DBGrid_Produtos->quantidade(), 1);
    }

    // The pasted key, then "Salvar" and the posting answered "Sim".
    static void colaESalva(TfrmEntMercadoria &f, RecordingDialogs &d, const QString &chave)
    {
        f.PageControl1->setCurrentIndex(0);
        UiTest::cola(f.edtChaveNFe, Impressa(chave));
        QTest::keyClick(f.edtChaveNFe, Qt::Key_Tab);
        d.answers = {true, true};
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    }

    static void gravaOsArquivos()
    {
        QCOMPARE(GravaArquivoNFe(FilaNFe::Estacao(), QStringLiteral("1"), kArquivoNFe), 1);
        GravaArquivoFortes({kInicio, kFim, true, true}, kArquivoFortes);
        GravaArquivoLider(kInicio, kFim, kArquivoLider);
        DeclaracaoDIEF d;
        d.inicio = kInicio;
        d.fim = kFim;
        GravaArquivoDIEF(d, kArquivoDIEF);
        SysPDV::GravaArquivo(SysPDV::Arquivo::Clientes, kPastaSysPDV);
    }

    // One of the files, by its path (the SysPDV export: its products').
    static void gravaUm(const QString &arquivo)
    {
        if (arquivo == kArquivoNFe) {
            GravaArquivoNFe(FilaNFe::Estacao(), QStringLiteral("1"), kArquivoNFe);
        } else if (arquivo == kArquivoFortes) {
            GravaArquivoFortes({kInicio, kFim, true, true}, kArquivoFortes);
        } else if (arquivo == kArquivoLider) {
            GravaArquivoLider(kInicio, kFim, kArquivoLider);
        } else if (arquivo == kArquivoDIEF) {
            DeclaracaoDIEF d;
            d.inicio = kInicio;
            d.fim = kFim;
            GravaArquivoDIEF(d, kArquivoDIEF);
        } else {
            SysPDV::GravaArquivo(SysPDV::Arquivo::Produto, kPastaSysPDV);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        kHoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        kInicio = kHoje.addDays(-40);
        kFim = kHoje;
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        m_dialogos = new RecordingDialogs;
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa)"
                                " VALUES (20, 'COMPRA DE MERCADORIAS', 'S')"));
        Db::exec(QStringLiteral(
            "UPDATE cadempresa SET razaosocial = 'JOIAS DO RECIFE LTDA', cnpj = '11.222.333/0001-81', uf = 'PE',"
            " ie = '0321456-7', regrecolhimento = '3', contribuinteipi = 'N', substituto = 'N', PROVIN_FDI = 'N',"
            " codmuni_ibge_cont = 2611606, codpais = 1058 WHERE codempresa = 1"));
        Db::exec(QStringLiteral(
            "UPDATE cadparametos SET contcompramercadoria = 20, TipoPesqPedido = 'INTERNO', numnota = 500,"
            " SeloFiscal = 900, serienf = '1', pericms_interno = 17, pericms_externo = 12,"
            " cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', CodCliConsumidor = 9,"
            " versao_nfe = '4.00', CodUFEmpresa = 26, ModelDocFiscal = '55', FormImpDANFE = '1', AmbienteProdNFe = '2',"
            " ProcesEmisNFe = '0', TipoPISCofins = '01' WHERE codempresa = 1"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, fantasia, cgc, uf, codpais, CodPartFortes)"
                                " VALUES (?, 'OURO FINO DISTRIBUIDORA', 'OURO FINO', ?, 'SP', 1058, 501),"
                                " (?, ?, 'COLADO', ?, 'PE', 1058, 502)"),
                 {kFornecedor, kCnpjFornecedor, kFornecedorColado, kNomeColado, kCnpjColado});
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf, cnpj, endereco, numero, bairro, cidade, cep,"
                                " codmunicipio, codpais, pais, CodPartFortes) VALUES"
                                " (1, ?, 'PE', '22.333.444/0001-90', 'RUA DA AURORA', '100', 'BOA VISTA', 'RECIFE',"
                                "  '50.050-000', 2611606, 1058, 'BRASIL', 907),"
                                " (9, 'CONSUMIDOR', 'PE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
                 {kNomeColado});
        Db::exec(QStringLiteral(
            "INSERT INTO cadprod (codprod, descricao, und, cst, percdebicms, revenda, qtestoque, quota, custocont,"
            " CodFortes) VALUES"
            " (?, 'ANEL DE PRATA', 'UN', '00', 17, 'S', 10, 10, 50, 1010),"
            " (?, 'BRINCO SO DO RASCUNHO', 'UN', '00', 17, 'S', 10, 10, 50, 1011),"
            " (?, 'CORRENTE DE OURO', 'UN', '00', 17, 'S', 10, 10, 50, 1012)"),
            {kProdutoEntrada, kProdutoRascunho, kProdutoSaida});
    }

    void cleanupTestCase()
    {
        m_rascunho.reset();
        delete m_dialogos;
    }

    // Each document through its own road; what each road itself refuses.
    void fazDocumentos()
    {
        RecordingDialogs &d = *m_dialogos;

        // The goods entry of 2 x 100,00 with IPI and ST, "Documento/NF" 4321:
        // the pasted key of note 777 of the same supplier, then one of another
        // issuer, are refused naming both boxes, and nothing is saved; its own
        // key saves it.
        TfrmEntMercadoria entrada;
        digitaEntrada(entrada, 4321, 2, kProdutoEntrada);
        const int k = entrada.numtransent();
        colaESalva(entrada, d, Chave(kCnpjFornecedor, QStringLiteral("55"), 1, 777));
        QVERIFY2(d.last().contains(QStringLiteral("\"Chave NFe:\"")) && d.last().contains(QStringLiteral("\"Documento/NF\""))
                     && d.last().contains(QStringLiteral("777")),
                 qPrintable(d.last()));
        QVERIFY(!Db::scalar(QStringLiteral("SELECT numnota FROM nfentradas WHERE numtransent = ?"), {k}).toInt());
        colaESalva(entrada, d, Chave(QStringLiteral("99.888.777/0001-66"), QStringLiteral("55"), 1, 4321));
        QVERIFY2(d.last().contains(QStringLiteral("\"Chave NFe:\"")) && d.last().contains(QStringLiteral("\"CNPJ:\""))
                     && d.last().contains(QStringLiteral("99.888.777/0001-66")),
                 qPrintable(d.last()));
        QVERIFY(!Db::scalar(QStringLiteral("SELECT numnota FROM nfentradas WHERE numtransent = ?"), {k}).toInt());
        colaESalva(entrada, d, Chave(kCnpjFornecedor, QStringLiteral("55"), 1, 4321));
        QVERIFY2(d.contains(QStringLiteral("salva com sucesso")), qPrintable(d.last()));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT ChaveNFe FROM nfentradas WHERE numtransent = ?"), {k}).toString(),
                 Chave(kCnpjFornecedor, QStringLiteral("55"), 1, 4321));

        // Station 1 presses "Novo", chooses "Simples Remessa", types supplier
        // 40, number 4322 and an item, and does not save.
        m_rascunho = std::make_unique<TfrmEntMercadoria>();
        digitaEntrada(*m_rascunho, 4322, 0, kProdutoRascunho);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT tipo FROM nfentradas WHERE numtransent = ?"), {m_rascunho->numtransent()})
                     .toString(),
                 QStringLiteral("A"));

        // The supplier of the pasted name: two notes of one number in series
        // A and B (fiscal stock only, as DIEF declares them).
        entradaSalva(kFornecedorColado, 900, QStringLiteral("A"), QStringLiteral("A"), 31.5);
        entradaSalva(kFornecedorColado, 900, QStringLiteral("B"), QStringLiteral("A"), 42.75);

        // Two invoices of billed orders, both queued; one cancelled at
        // "Cancelamento de Notas Fiscais de Saída".
        m_valida = GeraNotaDoPedido(pedidoFaturado(1, kProdutoSaida, 1, 100), 1, true);
        m_cancelada = GeraNotaDoPedido(pedidoFaturado(1, kProdutoSaida, 2, 50), 1, true);
        for (const NotaGerada &n : {m_valida, m_cancelada})
            QCOMPARE(FilaNFe::Enfileira(n.numtranssaida, FilaNFe::Estacao()), FilaNFe::Resultado::Enfileirada);
        {
            TfrmCancelamentoNFSaida tela;
            UiTest::show(&tela);
            UiTest::type(tela.Edit1, QString::number(m_cancelada.numnota));
            QCOMPARE(tela.DBGrid1->quantidade(), 1);
            tela.DBGrid1->selectRow(0);
            d.answers = {true};
            tela.CancelamentoNF1->trigger();
        }
        QVERIFY(!Db::scalar(QStringLiteral("SELECT dtcancel FROM nfsaidas WHERE numtranssaida = ?"),
                            {m_cancelada.numtranssaida})
                     .isNull());
        // Cancelled, it cannot be queued again.
        QVERIFY_THROWS_EXCEPTION(RecusaNota, FilaNFe::Enfileira(m_cancelada.numtranssaida, FilaNFe::Estacao()));

        gravaOsArquivos();
    }

    // Each document in every file and list that reads it, or in none.
    void documentoNosArquivos_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<bool>("presente");
        const QString entrada = QStringLiteral("E 4321/1");
        // The row "Novo" made holds neither number nor series until the save.
        const QString rascunho = QStringLiteral("E /");
        for (const char *a : {"Fortes", "Líder"}) {
            const QString arq = QString::fromUtf8(a);
            QTest::addRow("%s: a entrada salva", a) << arq << entrada << true;
            QTest::addRow("%s: a entrada em digitação", a) << arq << rascunho << false;
            QTest::addRow("%s: o produto só da entrada em digitação", a)
                << arq << QStringLiteral("P %1").arg(kProdutoRascunho) << false;
            QTest::addRow("%s: o produto da entrada salva", a) << arq << QStringLiteral("P %1").arg(kProdutoEntrada) << true;
            QTest::addRow("%s: série A", a) << arq << QStringLiteral("E 900/A") << true;
            QTest::addRow("%s: série B", a) << arq << QStringLiteral("E 900/B") << true;
        }
        QTest::newRow("DIEF: série A") << "DIEF" << QStringLiteral("E 55666777000188 3150") << true;
        QTest::newRow("DIEF: série B") << "DIEF" << QStringLiteral("E 55666777000188 4275") << true;
        for (const char *a : {"NF-e", "Fortes", "fila", "aba da fila"}) {
            const QString arq = QString::fromUtf8(a);
            QTest::addRow("%s: a saída válida", a) << arq << QStringLiteral("S %1/1").arg(m_valida.numnota) << true;
            QTest::addRow("%s: a saída cancelada", a) << arq << QStringLiteral("S %1/1").arg(m_cancelada.numnota) << false;
        }
    }
    void documentoNosArquivos()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, documento);
        QFETCH(bool, presente);
        const QSet<QString> docs = Documentos(arquivo);
        QVERIFY2(!docs.isEmpty(), qPrintable(arquivo));
        QVERIFY2(docs.contains(documento) == presente,
                 qPrintable(QStringLiteral("%1: %2 em %3").arg(arquivo, documento, QStringList(docs.values()).join(u','))));
    }

    // The queue tab shows what the queue table holds, and the DIEF and DARF
    // add up only what exists.
    void filaEDARF()
    {
        QCOMPARE(Documentos(QStringLiteral("aba da fila")), Documentos(QStringLiteral("fila")));
        QCOMPARE(Registros(kArquivoNFe).first(), QStringLiteral("NOTAFISCAL|1"));
        const TabelaDARF t = CalculaDARF(kHoje.year());
        const int mes = kHoje.month() - 1;
        QCOMPARE(t.valor[mes][TabelaDARF::Vendas],
                 Centavos(Db::scalar(QStringLiteral("SELECT vlnota FROM nfsaidas WHERE numtranssaida = ?"),
                                     {m_valida.numtranssaida})
                              .toDouble()));
        QCOMPARE(t.valor[mes][TabelaDARF::Vendas], qint64(10000));
        QCOMPARE(t.valor[mes][TabelaDARF::Compras], qint64(23000 + 3150 + 4275));

        // A queue row a cancellation left before it took the note out of the
        // queue: the file still leaves the cancelled note out.
        Db::exec(QStringLiteral("INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao) VALUES (?, '1', ?, ?)"),
                 {m_cancelada.numnota, m_cancelada.numtranssaida, FilaNFe::Estacao()});
        QCOMPARE(GravaArquivoNFe(FilaNFe::Estacao(), QStringLiteral("1"), kArquivoNFe), 1);
        QVERIFY(!Documentos(QStringLiteral("NF-e")).contains(QStringLiteral("S %1/1").arg(m_cancelada.numnota)));
        QVERIFY(Documentos(QStringLiteral("NF-e")).contains(QStringLiteral("S %1/1").arg(m_valida.numnota)));
        Db::exec(QStringLiteral("DELETE FROM notas_nfe WHERE numtranssaida = ?"), {m_cancelada.numtranssaida});
    }

    // Each file's items add up to their note's head, the entry typed on the
    // screen's items carrying their line's figures (2 x its unit's IPI and ST).
    void itensSomamACabecalho_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("Fortes") << "Fortes";
        QTest::newRow("Líder") << "Líder";
    }
    void itensSomamACabecalho()
    {
        QFETCH(QString, arquivo);
        // Per note: the head's field and the items' field it adds up, by name.
        struct Par
        {
            const char *nome;
            int cabecalho, item;
        };
        const bool fortes = arquivo == QLatin1String("Fortes");
        const QList<Par> pares = fortes ? QList<Par>{{"vlitens", 25, 8}, {"vlipi", 31, 9}, {"vl_st", 32, 19}}
                                        : QList<Par>{{"vlitens", 15, 7},  {"vldesconto", 14, 8}, {"bsicms", 20, 15},
                                                     {"vlicms", 21, 17}, {"bs_st", 22, 18},      {"vl_st", 23, 20},
                                                     {"vlipi", 24, 24}};
        QStringList cabecalho, faltas;
        QHash<QString, qint64> somas;
        int notas = 0;
        const auto fecha = [&] {
            if (cabecalho.isEmpty())
                return;
            ++notas;
            const QString nota = cabecalho.at(8);
            for (const Par &p : pares)
                if (CentavosDe(cabecalho.at(p.cabecalho)) != somas.value(QLatin1String(p.nome)))
                    faltas << QStringLiteral("nota %1: %2 %3, os itens %4")
                                  .arg(nota, QLatin1String(p.nome), cabecalho.at(p.cabecalho),
                                       FormatarCentavos(somas.value(QLatin1String(p.nome))));
            // The typed entry's items carry their line: 2 x 100,00, 2 x 5,00, 2 x 10,00.
            if (nota == QLatin1String("4321")
                && (somas.value(QStringLiteral("vlitens")) != 20000 || somas.value(QStringLiteral("vlipi")) != 1000
                    || somas.value(QStringLiteral("vl_st")) != 2000))
                faltas << QStringLiteral("nota 4321: os itens não levam as figuras da linha");
            cabecalho.clear();
            somas.clear();
        };
        for (const QString &r : Registros(fortes ? kArquivoFortes : kArquivoLider)) {
            const QStringList f = r.split(QLatin1Char('|'));
            const QString tipo = fortes ? f.first() : f.value(1);
            if (tipo == QLatin1String(fortes ? "PNM" : "C300")) {
                for (const Par &p : pares)
                    somas[QLatin1String(p.nome)] += CentavosDe(f.at(p.item));
                continue;
            }
            if (fortes && (tipo == QLatin1String("INM") || tipo == QLatin1String("SNM")))
                continue;
            fecha();
            if (tipo == QLatin1String(fortes ? "NFM" : "C020"))
                cabecalho = f;
        }
        fecha();
        QVERIFY2(faltas.isEmpty(), qPrintable(arquivo + QStringLiteral(": ") + faltas.join(QStringLiteral("; "))));
        QVERIFY(notas >= 3);
    }

    // A pasted name reaches every file that writes it as the screens show it:
    // what no one sees dropped, what would move the text a blank, nothing
    // written as "?", no control character raw.
    void nomesNosArquivos_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("registro");
        QTest::addColumn<int>("inicio");    // a separated field's index, or a fixed field's column
        QTest::addColumn<int>("largura");   // 0: a separated field
        QTest::newRow("NF-e, destinatário") << kArquivoNFe << "E|" << 1 << 0;
        QTest::newRow("Fortes, participante") << kArquivoFortes << "PAR|502|" << 2 << 0;
        QTest::newRow("Fortes, cliente") << kArquivoFortes << "PAR|907|" << 2 << 0;
        QTest::newRow("Líder, fornecedor") << kArquivoLider << "|0150|41|" << 3 << 0;
        QTest::newRow("DIEF, fornecedor") << kArquivoDIEF << "PAR0255666777000188" << 39 << 60;
        QTest::newRow("SysPDV, cliente") << kPastaSysPDV + QStringLiteral("SYSPCLI.TXT") << "000000000000001" << 15 << 40;
    }
    void nomesNosArquivos()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, registro);
        QFETCH(int, inicio);
        QFETCH(int, largura);
        const QByteArray bytes = CaseFolder::read(CaminhoLocal(arquivo));
        for (const char b : bytes)
            QVERIFY2(b == '\r' || b == '\n' || static_cast<unsigned char>(b) >= 0x20, "a control character written raw");
        QVERIFY2(!bytes.contains('?'), bytes.constData());
        QString campo;
        for (const QString &r : Registros(arquivo))
            if (r.startsWith(registro))
                campo = largura == 0 ? r.split(QLatin1Char('|')).value(inicio) : r.mid(inicio, largura);
        QCOMPARE(campo, largura == 0 ? kNomeNoArquivo : kNomeNoArquivo.leftJustified(largura, QLatin1Char(' ')));
    }

    // A name with a character the file's code page has in no form (an
    // emoji) refuses the file, naming the character and the record that
    // carries it; the file already there stays, and nothing goes out as "?".
    void caractereForaDaPagina_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("ajuste");     // puts the name with the emoji
        QTest::addColumn<QString>("volta");      // puts the pasted name back
        QTest::addColumn<QString>("registro");   // the record the refusal names
        const QString cliente = QStringLiteral("UPDATE cadcliente SET cliente = ? WHERE codcli = 1");
        const QString fornecedor =
            QStringLiteral("UPDATE cadfornec SET fornecedor = ? WHERE codfornec = %1").arg(kFornecedorColado);
        QTest::newRow("NF-e, destinatário") << kArquivoNFe << cliente << cliente << "registro E ";
        QTest::newRow("Fortes, cliente") << kArquivoFortes << cliente << cliente << "registro PAR ";
        QTest::newRow("Líder, fornecedor") << kArquivoLider << fornecedor << fornecedor << "registro 0150 ";
        QTest::newRow("DIEF, fornecedor") << kArquivoDIEF << fornecedor << fornecedor << "registro PAR ";
    }
    void caractereForaDaPagina()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, ajuste);
        QFETCH(QString, volta);
        QFETCH(QString, registro);
        const QString emoji = QStringLiteral("\U0001F48D");
        Db::exec(ajuste, {QStringLiteral("JOIAS ") + emoji + QStringLiteral(" LTDA")});
        const auto restaura = qScopeGuard([&] { Db::exec(volta, {kNomeColado}); });
        const QByteArray antes = CaseFolder::read(CaminhoLocal(arquivo));
        QVERIFY(!antes.isEmpty());
        QString recusa;
        try {
            gravaUm(arquivo);
        } catch (const std::runtime_error &e) {
            recusa = QString::fromStdString(e.what());
        }
        QVERIFY2(recusa.contains(QStringLiteral("\"%1\" (U+1F48D)").arg(emoji)) && recusa.contains(registro)
                     && recusa.contains(QStringLiteral("O arquivo não foi gravado.")),
                 qPrintable(recusa));
        QCOMPARE(CaseFolder::read(CaminhoLocal(arquivo)), antes);
    }

    // Signs a product's description may carry that the code page lacks but
    // has a plain look-alike of (primes, minus and hyphens, a full-width
    // letter, a ligature, "№", "℃", "㎡") go into every file as that
    // look-alike, each fixed field at its width; an emoji beside them, which
    // has none, still refuses the file, naming the product by code and
    // description, and the file already there stays.
    void parecidosNosArquivos_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("produto");
        QTest::newRow("NF-e") << kArquivoNFe << kProdutoSaida;
        QTest::newRow("Fortes") << kArquivoFortes << kProdutoSaida;
        QTest::newRow("Líder") << kArquivoLider << kProdutoEntrada;
        QTest::newRow("DIEF") << kArquivoDIEF << kProdutoSaida;
        QTest::newRow("SysPDV") << kPastaSysPDV + SysPDV::NomeArquivo(SysPDV::Arquivo::Produto) << kProdutoSaida;
    }
    void parecidosNosArquivos()
    {
        QFETCH(QString, arquivo);
        QFETCH(int, produto);
        const QString original = Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE codprod = ?"), {produto}).toString();
        const auto restaura = qScopeGuard([&] {
            Db::exec(QStringLiteral("UPDATE cadprod SET descricao = ? WHERE codprod = ?"), {original, produto});
        });
        const auto grava = [&arquivo] { gravaUm(arquivo); };
        const QString sinais = QStringLiteral(" 2\u2033 3\u2032 \u2212\u2010\u2011 \uFF21 \uFB01 \u2116 \u2103 \u33A1");
        const QString escrita = original + QStringLiteral(" 2\" 3' --- A fi No \u00B0C m2");
        Db::exec(QStringLiteral("UPDATE cadprod SET descricao = ? WHERE codprod = ?"), {original + sinais, produto});
        grava();
        const QByteArray bytes = CaseFolder::read(CaminhoLocal(arquivo));
        QVERIFY2(!bytes.contains('?'), bytes.constData());
        const QString codigo = QString::number(produto);
        QString campo;
        int largura = 0;
        for (const QString &r : Registros(arquivo)) {
            const QStringList f = r.split(QLatin1Char('|'));
            if (arquivo == kArquivoNFe && f.value(0) == QLatin1String("I") && f.value(1) == codigo)
                campo = f.value(3);
            else if (arquivo == kArquivoFortes && f.value(0) == QLatin1String("PRO") && f.value(3) == codigo)
                campo = f.value(2);
            else if (arquivo == kArquivoLider && f.value(1) == QLatin1String("0200") && f.value(2) == codigo)
                campo = f.value(3);
            else if (arquivo == kArquivoDIEF && r.startsWith(QStringLiteral("PRD") + codigo + QLatin1Char(' '))) {
                campo = r.mid(3 + 30, 60);
                largura = 60;
                QCOMPARE(r.size(), 3 + 30 + 60 + 2 + 1);
            } else if (arquivo != kArquivoDIEF && r.startsWith(codigo.rightJustified(14, QLatin1Char('0')))) {
                // SysPDV: the description in 45 columns, then its first 20.
                QCOMPARE(r.mid(14 + 45, 20), escrita.left(20));
                campo = r.mid(14, 45);
                largura = 45;
            }
        }
        QCOMPARE(campo, largura == 0 ? escrita : escrita.leftJustified(largura, QLatin1Char(' ')));

        // An emoji has no look-alike: the file is refused, naming the product.
        const QByteArray antes = CaseFolder::read(CaminhoLocal(arquivo));
        Db::exec(QStringLiteral("UPDATE cadprod SET descricao = ? WHERE codprod = ?"),
                 {original + sinais + QStringLiteral(" \U0001F48D"), produto});
        QString recusa;
        try {
            grava();
        } catch (const std::runtime_error &e) {
            recusa = QString::fromStdString(e.what());
        }
        QVERIFY2(recusa.contains(QStringLiteral("\"\U0001F48D\" (U+1F48D)")), qPrintable(recusa));
        const QString nome = arquivo.startsWith(kPastaSysPDV) ? QStringLiteral("Produto %1: ").arg(produto)
                                                              : QStringLiteral("do produto %1 (%2").arg(produto).arg(original);
        QVERIFY2(recusa.contains(nome) && recusa.contains(original), qPrintable(recusa));
        QCOMPARE(CaseFolder::read(CaminhoLocal(arquivo)), antes);
    }

    // A series the files cannot carry as typed is refused where it is typed
    // (the save names "Série"; nothing is stored), so two notes never become
    // one number and series in the files; one they carry is saved.
    void serieDosArquivos_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<bool>("salva");
        QTest::newRow("dois emoji") << QStringLiteral("\U0001F600\U0001F600") << false;
        QTest::newRow("outros dois emoji") << QStringLiteral("\U0001F601\U0001F601") << false;
        QTest::newRow("um e um emoji") << QStringLiteral("1\U0001F600") << false;
        QTest::newRow("um invisível") << QStringLiteral("1\u200B") << false;
        QTest::newRow("acento à parte") << QStringLiteral("E\u0301") << false;
        QTest::newRow("letra fora da página") << QStringLiteral("\u1EBD") << false;
        QTest::newRow("o separador") << QStringLiteral("1|") << false;
        QTest::newRow("Ç, que a página tem") << QStringLiteral("\u00C7") << true;
        QTest::newRow("minúscula") << QStringLiteral("c") << true;
    }
    void serieDosArquivos()
    {
        QFETCH(QString, serie);
        QFETCH(bool, salva);
        static int numero = 7000;
        ++numero;
        try {
            const int k = entradaSalva(kFornecedor, numero, serie, QStringLiteral("AB"), 10);
            QVERIFY2(salva, qPrintable(serie));
            // Stored in the one spelling every check compares (a letter in capitals).
            QCOMPARE(Db::scalar(QStringLiteral("SELECT serie FROM nfentradas WHERE numtransent = ?"), {k}).toString(),
                     SerieDoDocumento(serie));
        } catch (const Extrato::Recusa &e) {
            QVERIFY2(!salva, qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().startsWith(QStringLiteral("\"Série\" tem ")), qPrintable(e.mensagem()));
            QVERIFY(!Db::scalar(QStringLiteral("SELECT 1 FROM nfentradas WHERE numnota = ?"), {numero}).isValid());
        }
    }

    // The screen says it where the series is typed.
    void serieRecusadaNaTela()
    {
        RecordingDialogs d;
        TfrmEntMercadoria f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        digitaESai(f.edtCodFornec, QString::number(kFornecedor));
        UiTest::cola(f.edtSerie, QStringLiteral("\U0001F600\U0001F600"));
        QTest::keyClick(f.edtSerie, Qt::Key_Tab);
        QVERIFY2(d.last().startsWith(QStringLiteral("\"Série\" tem \"\U0001F600\"")), qPrintable(d.last()));
        QCOMPARE(f.focusWidget(), f.edtSerie);
        d.answers = {true};
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // A unit DIEF's field cannot hold is refused for the file, naming the
    // product and its unit, and the file already there stays; one that fits
    // once what no one sees is dropped is written.
    void unidadeDaDIEF_data()
    {
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<QString>("escrita");   // empty: refused
        QTest::newRow("PCT") << "PCT" << QString();
        QTest::newRow("CAIXA") << "CAIXA" << QString();
        QTest::newRow("UN") << "UN" << "UN";
        QTest::newRow("K e um invisível e G") << QStringLiteral("K\u200BG") << "KG";
        QTest::newRow("uma letra") << "M" << "M ";
        // Two characters, but none the code page has: never two "?".
        QTest::newRow("emoji") << QStringLiteral("\U0001F4E6") << QString();
        // What the page lacks goes as its look-alike, which must fit too.
        QTest::newRow("KG em largura inteira") << QStringLiteral("\uFF2B\uFF27") << "KG";
        QTest::newRow("quilograma num sinal") << QStringLiteral("\u338F") << "kg";
        QTest::newRow("megahertz num sinal: três letras") << QStringLiteral("\u3392") << QString();
    }
    void unidadeDaDIEF()
    {
        QFETCH(QString, unidade);
        QFETCH(QString, escrita);
        Db::exec(QStringLiteral("UPDATE cadprod SET und = ? WHERE codprod = ?"), {unidade, kProdutoSaida});
        const QByteArray antes = CaseFolder::read(CaminhoLocal(kArquivoDIEF));
        DeclaracaoDIEF d;
        d.inicio = kInicio;
        d.fim = kFim;
        QString recusa;
        try {
            GravaArquivoDIEF(d, kArquivoDIEF);
        } catch (const std::runtime_error &e) {
            recusa = QString::fromStdString(e.what());
        }
        Db::exec(QStringLiteral("UPDATE cadprod SET und = 'UN' WHERE codprod = ?"), {kProdutoSaida});
        if (escrita.isEmpty()) {
            QVERIFY2(recusa.contains(QStringLiteral("\"%1\"").arg(unidade)) && recusa.contains(QStringLiteral("12"))
                         && recusa.contains(QStringLiteral("CORRENTE DE OURO")),
                     qPrintable(recusa));
            QCOMPARE(CaseFolder::read(CaminhoLocal(kArquivoDIEF)), antes);
            return;
        }
        QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
        QString prd;
        for (const QString &r : Registros(kArquivoDIEF))
            if (r.startsWith(QStringLiteral("PRD12 ")))
                prd = r;
        QCOMPARE(prd.mid(3 + 30 + 60, 2), escrita);
        QCOMPARE(prd.size(), 3 + 30 + 60 + 2 + 1);
    }

    // The key of a goods entry names its note: number, series, model and
    // issuer, each refused naming the key's box and the other.
    void chaveDaEntrada_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("especie");
        QTest::addColumn<QString>("documento");   // the supplier's CNPJ or CPF
        QTest::addColumn<QString>("recusa");      // part of the refusal; empty: it names the note
        const QString cnpj = kCnpjFornecedor;
        QTest::newRow("a da nota") << Chave(cnpj, QStringLiteral("55"), 1, 5008) << "NFE" << cnpj << QString();
        QTest::newRow("impressa em grupos") << Impressa(Chave(cnpj, QStringLiteral("55"), 1, 5008)) << "NFE" << cnpj
                                            << QString();
        QTest::newRow("sem chave") << QString() << "NFE" << cnpj << QString();
        QTest::newRow("de outro número") << Chave(cnpj, QStringLiteral("55"), 1, 777) << "NFE" << cnpj
                                         << "\"Documento/NF\"";
        QTest::newRow("de outra série") << Chave(cnpj, QStringLiteral("55"), 2, 5008) << "NFE" << cnpj << "\"Série\"";
        QTest::newRow("de uma NFC-e") << Chave(cnpj, QStringLiteral("65"), 1, 5008) << "NFE" << cnpj
                                      << "\"Espécie do Documento:\"";
        QTest::newRow("de outro emitente") << Chave(QStringLiteral("99.888.777/0001-66"), QStringLiteral("55"), 1, 5008)
                                           << "NFE" << cnpj << "\"CNPJ:\"";
        QTest::newRow("de um emitente pessoa física")
            << Chave(QStringLiteral("111.444.777-35"), QStringLiteral("55"), 1, 5008) << "NFE" << "111.444.777-35"
            << QString();
        QTest::newRow("fornecedor sem CNPJ") << Chave(cnpj, QStringLiteral("55"), 1, 5008) << "NFE" << QString()
                                             << "não tem CNPJ nem CPF";
        QTest::newRow("dígito errado") << Chave(cnpj, QStringLiteral("55"), 1, 5008).left(43) + QStringLiteral("X") << "NFE"
                                       << cnpj << "\"Chave NFe\"";
    }
    void chaveDaEntrada()
    {
        QFETCH(QString, chave);
        QFETCH(QString, especie);
        QFETCH(QString, documento);
        QFETCH(QString, recusa);
        CabecalhoNotaEntrada c;
        c.numnota = 5008;
        c.serie = QStringLiteral("1");
        c.especie = especie;
        c.chaveNFe = chave;
        const QString dito = RecusaChaveDaEntrada(c, documento);
        if (recusa.isEmpty()) {
            QVERIFY2(dito.isEmpty(), qPrintable(dito));
            return;
        }
        QVERIFY2(dito.contains(recusa) && dito.contains(QStringLiteral("Chave NFe")), qPrintable(dito));
    }
};

QTEST_MAIN(TstDocumentosNosArquivos)
#include "tst_documentosnosarquivos.moc"
