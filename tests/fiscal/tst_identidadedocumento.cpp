/*
 * Runs documents through the program's duplicate checks and its file writers against a freshly
 * created database. First the spelling of a series is compared between the program and the server,
 * then the company's notes, supplier entries through the writer, the same entries typed on the
 * screen, and last the exported files and the DARF total. The cases share one schema and leave
 * some entries stored, so each case works on note numbers of its own. The helpers at the top build
 * an entry whose header, item and access key agree with the suppliers and product inserted by
 * initTestCase.
 */
#include "fiscal/darf.h"
#include "fiscal/exportafortes.h"
#include "fiscal/exportalider.h"
#include "fiscal/notaalteravel.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/documentos.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "stock/notaentrada.h"
#include "stock/tfrmentmercadoria.h"
#include "tests/common/documentosteste.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// A document is its issuer, its model, its series in one spelling (digits
// as a number, letters in capitals) and its number: the same document is
// refused on every road that enters one, naming the other, and two
// documents are both kept; the files count a document entered twice before
// (its series in two spellings) once.

namespace {

const QString kSchema = QStringLiteral("tst_identidadedocumento");
constexpr int kFornecedor = 40;
constexpr int kOutroRegistro = 41;   // the same CNPJ under a second register
constexpr int kOutroEmitente = 42;
const QString kCnpj = QStringLiteral("44.555.666/0001-77");
constexpr int kProduto = 10;
// The fixed clock gives this day as today, and it is the default date of an entry. The access keys
// carry the same year and month as "2605", so moving this date means changing that literal in
// Chave too.
const QDate kHoje(2026, 5, 20);
// The month of the documents an earlier build stored twice (no other there).
const QDate kMesAntigo(2025, 3, 10);

const QString kArquivoFortes = QStringLiteral("C:\\bkp\\SistemaForte.fs");
const QString kArquivoLider = QStringLiteral("C:\\bkp\\LiderEntradas.txt");

// The month in the key is fixed at that of kHoje. Entries dated in kMesAntigo are therefore built
// without a key.
QString Chave(const QString &cnpj, const QString &modelo, int serie, int numero)
{
    return TestDb::ChaveDoDocumento(cnpj, modelo, serie, numero, QStringLiteral("2605"));
}

// Tab takes the focus away as a person would, so whatever the screen does on leaving a field has
// happened before the next one is typed.
void digitaESai(QLineEdit *e, const QString &texto)
{
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Filled by position, as in {kFornecedor, "NF1", key model, series}. The last three members are
// all strings, so two of them swapped still compile and only change which document is meant.
struct Documento
{
    int fornecedor = kFornecedor;
    QString especie = QStringLiteral("NFE");
    QString modeloDaChave;   // empty: no key
    QString serie;
};

// Builds the header that goes with Item(). All three dates take the same day, so a single argument
// decides the month in which the entry is counted.
CabecalhoNotaEntrada Cabecalho(const Documento &d, int numnota, const QDate &dia = kHoje)
{
    CabecalhoNotaEntrada c;
    c.codfornec = d.fornecedor;
    c.numnota = numnota;
    c.serie = d.serie;
    c.cfop = QStringLiteral("1102");
    c.dtemissao = dia;
    c.dtentrada = dia;
    c.dtEntradaEstado = dia;
    c.especie = d.especie;
    // The key has to carry the CNPJ registered for the supplier: 42 has its own, while 40 and 41
    // share kCnpj. The series goes in as a number, so "001" is first spelt "1" and then becomes 1;
    // a series with letters would turn into 0, and the rows that ask for a key use digits only.
    if (!d.modeloDaChave.isEmpty())
        c.chaveNFe = Chave(d.fornecedor == kOutroEmitente ? QStringLiteral("99.888.777/0001-66") : kCnpj, d.modeloDaChave,
                           SerieDoDocumento(d.serie).toInt(), numnota);
    // Both totals equal the one item, 1 x 10, so the header and the item add up.
    c.vlitens = c.vltotalnf = 10;
    return c;
}

ItemNotaEntrada Item()
{
    ItemNotaEntrada i;
    i.codprod = kProduto;
    i.digitado.quantidade = 1;
    i.digitado.preco = 10;
    // The rates are text fields, so each is given an explicit "0" instead of being left empty.
    for (QString *taxa : {&i.digitado.desc, &i.digitado.frete, &i.digitado.ipi, &i.digitado.icms, &i.digitado.pis,
                          &i.digitado.st, &i.digitado.cofins, &i.digitado.antecip, &i.digitado.difaliq})
        *taxa = QStringLiteral("0");
    i.cfop = QStringLiteral("1102");
    return i;
}

// An entry of kind 'A' through the entry notes' writer: its key, or the refusal.
int Entra(const Documento &d, int numnota, QString *recusa, const QDate &dia = kHoje)
{
    NotasEntrada n;
    // The entry gets its key before anything is saved. That key ties the kind, the item and the
    // header together, and becomes the return value once Salva accepts them.
    const int k = n.Inicia();
    n.MudaTipo(k, QStringLiteral("A"));
    const CabecalhoNotaEntrada c = Cabecalho(d, numnota, dia);
    n.AdicionaItem(k, c, Item());
    try {
        n.Salva(k, c);
    } catch (const Extrato::Recusa &e) {
        *recusa = e.mensagem();
        // A refused entry is dropped so that it does not linger beside the accepted one. The 0
        // returned next is what callers read as refused; *recusa is written only on this path and
        // keeps its former text after a success.
        n.Descarta(k);
        return 0;
    }
    return k;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order they are declared, calling a
// test once for each row of its _data slot. m_numero goes up by one per row of notasDeSaida and
// entradas, 18 in all, so it ends at 7018, below the 7100 and 8800 that the later cases use as
// fixed numbers.
class TstIdentidadeDocumento : public QObject
{
    Q_OBJECT
    int m_numero = 7000;

private Q_SLOTS:
    void initTestCase()
    {
        // Amounts are typed on the screen as "10,00", with the decimal comma of this locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        // Account 20 is the one that the company's parameters are pointed at below as the account
        // for goods purchased, so the two numbers must stay equal.
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa)"
                                " VALUES (20, 'COMPRA DE MERCADORIAS', 'S')"));
        Db::exec(QStringLiteral("UPDATE cadempresa SET razaosocial = 'JOIAS DO RECIFE LTDA', cnpj = '11.222.333/0001-81',"
                                " uf = 'PE', ie = '0321456-7', regrecolhimento = '3', codmuni_ibge_cont = 2611606,"
                                " codpais = 1058 WHERE codempresa = 1"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET contcompramercadoria = 20, TipoPesqPedido = 'INTERNO'"
                                " WHERE codempresa = 1"));
        // Suppliers 40 and 41 carry the same CNPJ, which makes them one issuer under two
        // registers. The CNPJ of 42 is written out again in Cabecalho, and both places must change
        // together.
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, cgc, uf, codpais, CodPartFortes) VALUES"
                                " (?, 'OURO FINO DISTRIBUIDORA', ?, 'SP', 1058, 501),"
                                " (?, 'OURO FINO FILIAL', ?, 'SP', 1058, 502),"
                                " (?, 'PRATA NOBRE', '99.888.777/0001-66', 'SP', 1058, 503)"),
                 {kFornecedor, kCnpj, kOutroRegistro, kCnpj, kOutroEmitente});
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst, revenda, qtestoque, quota, custocont,"
                                " CodFortes) VALUES (?, 'ANEL DE PRATA', 'UN', '00', 'S', 0, 0, 0, 1010)"),
                 {kProduto});
    }

    // The server's spelling of a series is the program's: every stored
    // spelling reads as SerieDoDocumento spells it.
    void serieNoServidor_data()
    {
        // The series is a QVariant so that a row can also store a NULL, which a QString column
        // could not tell apart from an empty text.
        QTest::addColumn<QVariant>("serie");
        QTest::addColumn<QString>("uma");
        // Each pair is the stored spelling and the expected one. A series of digits alone loses
        // blanks and leading zeros, "001" to "1" and "00" to "0", but once a letter is present the
        // zeros stay: "01a" becomes "01A", not "1A".
        const char *const casos[][2] = {{"1", "1"},   {"01", "1"},   {" 1", "1"},  {"001", "1"},  {"0", "0"},
                                        {"00", "0"},  {"a", "A"},    {"A", "A"},   {"1a", "1A"},  {"1A", "1A"},
                                        {" d ", "D"}, {"nf1", "NF1"}, {"01a", "01A"}, {"", ""}};
        for (const auto &c : casos)
            QTest::newRow(c[0]) << QVariant(QString::fromLatin1(c[0])) << QString::fromLatin1(c[1]);
        // Capitals must also work beyond ASCII, on the server as in the program. These rows stand
        // apart from the table because its text is read as Latin-1, one character per byte.
        QTest::newRow("acento") << QVariant(QStringLiteral("\u00e91")) << QStringLiteral("\u00c91");
        QTest::newRow("cedilha") << QVariant(QStringLiteral("\u00e7")) << QStringLiteral("\u00c7");
        QTest::newRow("sem série (nota de serviço)") << QVariant(QMetaType(QMetaType::QString)) << QString();
    }
    void serieNoServidor()
    {
        QFETCH(QVariant, serie);
        QFETCH(QString, uma);
        QCOMPARE(SerieDoDocumento(serie.toString()), uma);
        // A failed QCOMPARE leaves the function at once and skips the delete at the end, so a row
        // left by the previous spelling is cleared here before the insert.
        Db::exec(QStringLiteral("DELETE FROM nfsaidas WHERE numnota = 1"));
        Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, tipo) VALUES (1, ?, 'A')"), {serie});
        // SqlSerieDoDocumento takes a column name and gives back an SQL expression, which is
        // spliced into the query. The comparison is made in C++, where case counts whatever the
        // collation of the column.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT ") + SqlSerieDoDocumento(QStringLiteral("serie"))
                                + QStringLiteral(" FROM nfsaidas WHERE numnota = 1"))
                     .toString(),
                 uma);
        // The program's spelling, bound, finds the stored one.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE numnota = 1 AND ")
                                + SqlSerieDoDocumento(QStringLiteral("serie")) + QStringLiteral(" = ?"),
                            {SerieDoDocumento(serie.toString())})
                     .toInt(),
                 1);
        Db::exec(QStringLiteral("DELETE FROM nfsaidas WHERE numnota = 1"));
    }

    // The company's notes: a note of a number and series is refused when
    // another note of the same model (an invoice, a pad, a service note)
    // holds them in any spelling; another model is another document.
    void notasDeSaida_data()
    {
        QTest::addColumn<QString>("modeloA");   // "nota", "bloco" or "serviço"
        QTest::addColumn<QVariant>("serieA");
        QTest::addColumn<QString>("modeloB");
        QTest::addColumn<QString>("serieB");
        QTest::addColumn<bool>("mesmo");
        // A typed null binds as NULL, which is how a service note without a series is stored here.
        // Asking with "" must still find it.
        const QVariant nula{QMetaType(QMetaType::QString)};
        QTest::newRow("serviço, sem série") << "serviço" << nula << "serviço" << "" << true;
        QTest::newRow("nota a e A") << "nota" << QVariant("a") << "nota" << "A" << true;
        QTest::newRow("nota 1a e 1A") << "nota" << QVariant("1a") << "nota" << "1A" << true;
        QTest::newRow("nota 01 e 1") << "nota" << QVariant("01") << "nota" << "1" << true;
        QTest::newRow("bloco d e D") << "bloco" << QVariant("d") << "bloco" << "D" << true;
        // The three rows from here differ in model or series. The first two repeat the number and
        // the series, so only the model keeps the documents apart.
        QTest::newRow("nota e bloco") << "nota" << QVariant("1") << "bloco" << "1" << false;
        QTest::newRow("nota e serviço") << "nota" << QVariant("") << "serviço" << "" << false;
        QTest::newRow("nota A e B") << "nota" << QVariant("A") << "nota" << "B" << false;
    }
    void notasDeSaida()
    {
        QFETCH(QString, modeloA);
        QFETCH(QVariant, serieA);
        QFETCH(QString, modeloB);
        QFETCH(QString, serieB);
        QFETCH(bool, mesmo);
        const int numero = ++m_numero;
        // Inserts the note directly, past the program's checks. The model is held by two columns:
        // tipo 'S' is a service note, and for tipo 'A' bloco tells a pad from an invoice. The
        // generated key is returned.
        const auto nota = [&](const QString &modelo, const QVariant &serie, int numnota) {
            return Db::exec(QStringLiteral("INSERT INTO nfsaidas (numnota, serie, tipo, bloco, EntSai) VALUES (?, ?, ?, ?,"
                                           " 'SAIDA')"),
                            {numnota, serie, modelo == QStringLiteral("serviço") ? QStringLiteral("S") : QStringLiteral("A"),
                             modelo == QLatin1String("bloco") ? QStringLiteral("S") : QStringLiteral("N")})
                .lastInsertId()
                .toLongLong();
        };
        const qint64 a = nota(modeloA, serieA, numero);
        // The second note is stored under a number 5000 higher, 12001 against 7001 in the first
        // row, and then asks for the number of the first. Its key goes along in the question, so
        // the search can leave out the note itself and take the model from its row.
        const qint64 b = nota(modeloB, serieB.isEmpty() && modeloB == QStringLiteral("serviço") ? QVariant() : serieB, numero + 5000);
        const auto outra = OutraNotaDoDocumento(b, numero, serieB);
        QCOMPARE(outra.has_value(), mesmo);
        if (mesmo) {
            QCOMPARE(outra->numtranssaida, a);
            // The check must throw, and its message must be the one built from the note just
            // found, so the search and the refusal point at the same document. Reaching QFAIL
            // means that nothing was thrown.
            try {
                ConfereNumeroDaNota(b, numero, serieB);
                QFAIL("a note took the number of another");
            } catch (const RecusaNota &e) {
                QCOMPARE(e.mensagem(), MensagemNotaDoDocumento(*outra));
            }
        }
        Db::exec(QStringLiteral("DELETE FROM nfsaidas WHERE numtranssaida IN (?, ?)"), {a, b});
    }

    // Two entries of one number: the second is refused naming the first
    // when it is the same document (issuer, model, series in any spelling),
    // and saved when it is another.
    void entradas_data()
    {
        // There is no supplier column for the first entry, which is from kFornecedor in every row.
        QTest::addColumn<int>("fornecedorB");
        QTest::addColumn<QString>("especieA");
        QTest::addColumn<QString>("chaveA");   // the key's model; empty: none
        QTest::addColumn<QString>("serieA");
        QTest::addColumn<QString>("especieB");
        QTest::addColumn<QString>("chaveB");
        QTest::addColumn<QString>("serieB");
        QTest::addColumn<bool>("mesmo");
        const QString nfe = QStringLiteral("NFE"), nf1 = QStringLiteral("NF1"), nfvc = QStringLiteral("NFVC");
        const QString k55 = QStringLiteral("55"), k65 = QStringLiteral("65"), sem;
        QTest::newRow("1 e 01") << kFornecedor << nfe << sem << "1" << nfe << sem << "01" << true;
        QTest::newRow("A e a") << kFornecedor << nf1 << sem << "A" << nf1 << sem << "a" << true;
        QTest::newRow("1A e 1a") << kFornecedor << nf1 << sem << "1A" << nf1 << sem << "1a" << true;
        // The issuer is its CNPJ and not its register: supplier 41 is refused a document already
        // entered under 40.
        QTest::newRow("a e A, outro registro do CNPJ") << kOutroRegistro << nf1 << sem << "a" << nf1 << sem << "A" << true;
        // Without a key the model has to come from the kind of document, so NFE with no key must
        // match the stored entry whose key says 55.
        QTest::newRow("NF-e com chave e sem chave") << kFornecedor << nfe << k55 << "1" << nfe << sem << "001" << true;
        QTest::newRow("A e B") << kFornecedor << nf1 << sem << "A" << nf1 << sem << "B" << false;
        // The pair is tried in both orders because only the second entry is under test: each model
        // has to be let in when the other is already stored.
        QTest::newRow("NF-e e NFC-e") << kFornecedor << nfe << k55 << "1" << nfvc << k65 << "1" << false;
        QTest::newRow("NFC-e e NF-e") << kFornecedor << nfvc << k65 << "1" << nfe << k55 << "1" << false;
        QTest::newRow("NF-e e NF modelo 1 de papel") << kFornecedor << nfe << k55 << "1" << nf1 << sem << "1" << false;
        QTest::newRow("outro emitente") << kOutroEmitente << nfe << k55 << "1" << nfe << k55 << "1" << false;
    }
    void entradas()
    {
        QFETCH(int, fornecedorB);
        QFETCH(QString, especieA);
        QFETCH(QString, chaveA);
        QFETCH(QString, serieA);
        QFETCH(QString, especieB);
        QFETCH(QString, chaveB);
        QFETCH(QString, serieB);
        QFETCH(bool, mesmo);
        const int numero = ++m_numero;
        QString recusa;
        const int a = Entra({kFornecedor, especieA, chaveA, serieA}, numero, &recusa);
        QVERIFY2(a > 0, qPrintable(recusa));
        const int b = Entra({fornecedorB, especieB, chaveB, serieB}, numero, &recusa);
        // Two different documents need no more than both being saved. They remain in the database,
        // which is why every row takes a new number.
        if (!mesmo) {
            QVERIFY2(b > 0, qPrintable(recusa));
            return;
        }
        QCOMPARE(b, 0);
        // The text sought runs on to the bracket after the key, so entry 1 is not mistaken for
        // entry 12.
        QVERIFY2(recusa.contains(QStringLiteral("na nota de entrada %1 (").arg(a)), qPrintable(recusa));
        // One row under the number shows that the refused entry left nothing behind that carries
        // it.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradas WHERE numnota = ?"), {numero}).toInt(), 1);
        // The duplicate's check asked ahead (the screen's, at "Documento/NF") says the same.
        QVERIFY(NotasEntrada().NumeroEmUso(0, fornecedorB, numero, serieB, especieB,
                                           chaveB.isEmpty() ? QString()
                                                            : Cabecalho({fornecedorB, especieB, chaveB, serieB}, numero).chaveNFe));
    }

    // On the goods-entry screen, as a person types them: the NF-e nº 7100
    // series 1 with its key, the supplier's NFC-e of the same number and
    // series with its own key (chosen "Notas Fiscal de Venda a Consumidor"),
    // both saved; the NF-e typed again as series "01" without a key is
    // refused, naming the first.
    void telaDeEntrada()
    {
        RecordingDialogs d;
        // Fills and saves one entry on the screen it is given. A QVERIFY that fails in here
        // returns from the lambda only; the failure is recorded and the test goes on with the
        // checks after the call.
        const auto digita = [&](TfrmEntMercadoria &f, const QString &serie, const QString &especie,
                                const QString &chave) {
            UiTest::show(&f);
            QTest::mouseClick(f.btnNovo, Qt::LeftButton);
            QVERIFY(f.numtransent() > 0);
            digitaESai(f.edtCodFornec, QString::number(kFornecedor));
            QTest::mouseClick(f.RadioGroup1->botao(2), Qt::LeftButton);
            // Looks for the kind by the text of its button. The loop has no bound of its own: it
            // relies on botao giving null past the last button, which fails the check with the
            // text that was sought.
            for (int i = 0;; ++i) {
                QRadioButton *b = f.rgEspecie->botao(i);
                QVERIFY2(b, qPrintable(especie));
                if (b->text() == especie) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    break;
                }
            }
            digitaESai(f.edtSerie, serie);
            digitaESai(f.edtNumNota, QStringLiteral("7100"));
            f.edtDtEmissao->setDate(kHoje);
            digitaESai(f.edtNfCFOP, QStringLiteral("1102"));
            digitaESai(f.edtVlItens, QStringLiteral("10,00"));
            digitaESai(f.edtVlTotal, QStringLiteral("10,00"));
            f.PageControl1->setCurrentIndex(1);
            digitaESai(f.edtCodProd, QString::number(kProduto));
            digitaESai(f.edtQt, QStringLiteral("1"));
            digitaESai(f.edtPrUnit, QStringLiteral("10,00"));
            QTest::mouseClick(f.btnAdicionaItem, Qt::LeftButton);
            QCOMPARE(f.DBGrid_Produtos->quantidade(), 1);
            // The key is on the first page, so the screen goes back there after the item was
            // added. It is pasted whole, and the entry without a key skips the step.
            f.PageControl1->setCurrentIndex(0);
            if (!chave.isEmpty()) {
                UiTest::cola(f.edtChaveNFe, chave);
                QTest::keyClick(f.edtChaveNFe, Qt::Key_Tab);
            }
            // Two yes answers stand ready for what the save may ask. The record of messages is
            // emptied just before the click, so what is read afterwards comes from this save.
            d.answers = {true, true};
            d.clear();
            QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        };
        // The two blanks in the middle belong to the button's text, which is compared exactly.
        const QString nfe = QStringLiteral("Notas Fiscal  Eletrônica");
        TfrmEntMercadoria primeira;
        digita(primeira, QStringLiteral("1"), nfe, Chave(kCnpj, QStringLiteral("55"), 1, 7100));
        QVERIFY2(d.contains(QStringLiteral("salva com sucesso")), qPrintable(d.last()));
        TfrmEntMercadoria nfce;
        digita(nfce, QStringLiteral("1"), QStringLiteral("Notas Fiscal de Venda a Consumidor"),
               Chave(kCnpj, QStringLiteral("65"), 1, 7100));
        QVERIFY2(d.contains(QStringLiteral("salva com sucesso")), qPrintable(d.last()));
        TfrmEntMercadoria denovo;
        digita(denovo, QStringLiteral("01"), nfe, QString());
        // Two entries hold number 7100 by now, so the kind picks out the NF-e, the one that the
        // refusal has to name.
        const int nfeSalva = Db::scalar(QStringLiteral("SELECT numtransent FROM nfentradas WHERE numnota = 7100"
                                                        " AND EspecieDocumento = 'NFE'"))
                                 .toInt();
        QVERIFY2(d.last().contains(QStringLiteral("na nota de entrada %1 (").arg(nfeSalva)), qPrintable(d.last()));
        // The refused screen keeps the entry it began. Its key is the highest in the table, so the
        // row exists, and the next check finds its number still NULL: nothing of the refused
        // header was written.
        QCOMPARE(denovo.numtransent(), int(Db::scalar(QStringLiteral("SELECT MAX(numtransent) FROM nfentradas")).toInt()));
        QVERIFY(Db::scalar(QStringLiteral("SELECT numnota FROM nfentradas WHERE numtransent = ?"), {denovo.numtransent()})
                    .isNull());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradas WHERE numnota = 7100")).toInt(), 2);
    }

    // A document an earlier build let in twice, its series in two
    // spellings ("A" and "a", "1A" and "1a", 10,00 each): Fortes writes one
    // NFM and Líder one C020 for each document, and DARF counts 10,00 for it.
    // Another document of the same number (series B) is counted too.
    void arquivosContamUmaVez()
    {
        QString recusa;
        struct Guardado
        {
            int numnota;
            QString serie, outraGrafia;
        };
        const QList<Guardado> guardados = {{8800, QStringLiteral("A"), QStringLiteral("a")},
                                           {8801, QStringLiteral("1A"), QStringLiteral("1a")}};
        for (const Guardado &g : guardados) {
            // The first copy goes through the writer, which gives it complete rows. The second
            // cannot, since the writer would refuse it, and is therefore cloned in SQL.
            const int k = Entra({kFornecedor, QStringLiteral("NF1"), QString(), g.serie}, g.numnota, &recusa, kMesAntigo);
            QVERIFY2(k > 0, qPrintable(recusa));
            // The second entry as the earlier build stored it: the same rows,
            // the series as typed.
            Db::exec(QStringLiteral("CREATE TEMPORARY TABLE copia_nota AS SELECT * FROM nfentradas WHERE numtransent = ?"),
                     {k});
            // A key of 0 makes MySQL generate a new one on insert, which lastInsertId then
            // returns. The items get the same treatment through codent and are moved to the new
            // entry.
            Db::exec(QStringLiteral("UPDATE copia_nota SET numtransent = 0, serie = ?"), {g.outraGrafia});
            const int copia = Db::exec(QStringLiteral("INSERT INTO nfentradas SELECT * FROM copia_nota")).lastInsertId().toInt();
            Db::exec(QStringLiteral("CREATE TEMPORARY TABLE copia_itens AS SELECT * FROM nfentradasitens WHERE numtransent = ?"),
                     {k});
            Db::exec(QStringLiteral("UPDATE copia_itens SET codent = 0, numtransent = ?"), {copia});
            Db::exec(QStringLiteral("INSERT INTO nfentradasitens SELECT * FROM copia_itens"));
            // Temporary tables last as long as the connection, so without this the second document
            // could not create them again under the same names.
            Db::exec(QStringLiteral("DROP TEMPORARY TABLE copia_nota, copia_itens"));
            QVERIFY(copia > k);
        }
        QVERIFY2(Entra({kFornecedor, QStringLiteral("NF1"), QString(), QStringLiteral("B")}, 8800, &recusa, kMesAntigo) > 0,
                 qPrintable(recusa));
        // The period runs from the first to the last day of the month, 1 to 31 March 2025.
        const QDate inicio(kMesAntigo.year(), kMesAntigo.month(), 1);
        const QDate fim = inicio.addMonths(1).addDays(-1);
        GravaArquivoFortes({inicio, fim, true, false}, kArquivoFortes);
        GravaArquivoLider(inicio, fim, kArquivoLider);
        QStringList fortes, lider;
        // Each document is reduced to number/series, with the series respelt so that it does not
        // matter which of the two stored spellings the file carries. Fortes has the record type in
        // the first field, the series in field 6 and the number in field 8, counted from zero.
        for (const QString &r : TestDb::RegistrosDoArquivo(kArquivoFortes)) {
            const QStringList f = r.split(QLatin1Char('|'));
            if (f.first() == QLatin1String("NFM"))
                fortes << f.at(8) + QLatin1Char('/') + SerieDoDocumento(f.at(6));
        }
        // In this file the record type is the second piece of the line, the series is at 7 and the
        // number at 8. value() yields an empty text for a line with no second piece, where at()
        // would stop the program.
        for (const QString &r : TestDb::RegistrosDoArquivo(kArquivoLider)) {
            const QStringList f = r.split(QLatin1Char('|'));
            if (f.value(1) == QLatin1String("C020"))
                lider << f.at(8) + QLatin1Char('/') + SerieDoDocumento(f.at(7));
        }
        // Sorting makes the order of the records irrelevant, but repeats are kept: a document
        // written twice would give five entries instead of three and fail the comparison.
        fortes.sort();
        lider.sort();
        const QStringList esperados = {QStringLiteral("8800/A"), QStringLiteral("8800/B"), QStringLiteral("8801/1A")};
        QCOMPARE(fortes, esperados);
        QCOMPARE(lider, esperados);
        const TabelaDARF t = CalculaDARF(kMesAntigo.year());
        // Months count from zero, so March is row 2. The amount is in cents: three documents of
        // 10,00 make 3000, while the five stored entries would make 5000.
        QCOMPARE(t.valor[kMesAntigo.month() - 1][TabelaDARF::Compras], qint64(3000));
    }
};

// Supplies main() with the application object that the screens need. The moc file is included
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TstIdentidadeDocumento)
#include "tst_identidadedocumento.moc"
