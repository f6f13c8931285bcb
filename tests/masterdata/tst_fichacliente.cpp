/*
 * Drives the customer card form against a freshly created database, with the clock fixed at
 * 20/03/2026, and checks what it lists, totals, shows as picture and prints. The helpers insert
 * customers, products and orders, and initTestCase uses them once to build the data that the tests
 * share. Each test names its customer through clienteAtual() before it builds the form, and init()
 * points it back to the same person every time. Printed pages do not go to a printer: a replaced
 * TextPrinter output collects their text in impressos, where the print tests read it line by line.
 */
#include "masterdata/clienteatual.h"
#include "masterdata/telasficha.h"
#include "masterdata/tfrmfichadecliente.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "platform/textpage.h"
#include "shell/screenregistry.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

using UiTest::show;

// The schema that initTestCase creates for this test program.
const QString kSchema = QStringLiteral("tst_fichacliente");
// The fixed "today". The expected next visits, the dates that ticking the box puts in the pickers
// and the single line found for today all follow from it, so changing it means recalculating them.
const QDate kHoje(2026, 3, 20);

// Inserts a customer and returns its key. An invalid QVariant as periodicidade is stored as NULL,
// which is a different case from 0. The address is the same for everybody, and the CNPJ and IE are
// constants, so a second company would repeat them.
qlonglong NovoCliente(const QString &nome, const QVariant &periodicidade, const QString &tipofj)
{
    // A document belongs to one customer only: the first person gets the
    // printed CPF, the others numbers of their own; the company its CNPJ and IE.
    static int pessoas = 0;
    const bool pessoa = tipofj == QLatin1String("F");
    // The counter moves only for persons, because a company leaves at the first condition. It is
    // already incremented when arg() reads it, so the second person gets 000.000.000-02. The
    // printed CPF goes to whoever is created first, and printCard expects it on JOÃO DA SILVA.
    const QString cpf = !pessoa ? QString()
        : pessoas++ == 0       ? QStringLiteral("111.444.777-35")
                               : QStringLiteral("000.000.000-%1").arg(pessoas, 2, 10, QLatin1Char('0'));
    Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente, endereco, bairro, cidade, uf, cep, tipofj, cpf, cnpj, ie,"
                            " tel1, periodicidade) VALUES (?, 'RUA DAS FLORES', 'CENTRO', 'SÃO PAULO', 'SP',"
                            " '01.001-000', ?, ?, ?, ?, '(11)3333-4444', ?)"),
             {nome, tipofj, cpf, pessoa ? QString() : QStringLiteral("11.222.333/0001-81"),
              pessoa ? QString() : QStringLiteral("123456"), periodicidade});
    // LAST_INSERT_ID() belongs to the connection and to its latest insert, so it has to be read
    // before anything else is inserted.
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

int NovoProduto(const QString &descricao, const QString &referencia)
{
    Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, Referencia) VALUES (?, ?)"), {descricao, referencia});
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}

// An order of the customer on `dia` with one line a product.
qlonglong NovoPedido(qlonglong codcli, const QDate &dia, double total, const QList<QPair<int, double>> &itens)
{
    // The total is stored as given, not computed from the items, so the caller keeps the two in
    // step, as in 100 for lines of 60 and 40.
    Db::exec(QStringLiteral("INSERT INTO pedido (codcli, dtpedido, vlliquido) VALUES (?, ?, ?)"), {codcli, dia, total});
    // Read before the loop: the lines need this key, and their own inserts could replace the
    // value.
    const qlonglong numped = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    // Lines are inserted in the order of the list, with a fixed quantity of 2, and they repeat the
    // order's customer and date. The same product may come more than once, and each pair remains a
    // line of its own.
    for (const auto &[codprod, valor] : itens)
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, vlliq, dtpedido)"
                                " VALUES (?, ?, ?, 2, ?, ?)"),
                 {numped, codcli, codprod, valor, dia});
    return numped;
}

void GravaJpeg(const QString &arquivo, QColor cor)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(cor);
    QVERIFY(img.save(arquivo, "JPG"));
}

// Takes the centre pixel, away from any border. With no picture it returns an invalid colour,
// whose components are 0, so Perto() finds it close to neither red nor blue.
QColor CorDaImagem(const QLabel *image)
{
    const QImage img = image->pixmap().toImage();
    return img.isNull() ? QColor() : img.pixelColor(img.width() / 2, img.height() / 2);
}

// JPEG is lossy, so a saved pure red does not come back exactly as 255, 0, 0. A margin below 40 a
// channel absorbs that and still keeps red and blue far apart.
bool Perto(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// The displayed text of one column, from top to bottom. An empty model gives an empty list. Each
// row must have an item in that column, since item() returns null for a cell never set.
QStringList Coluna(const QStandardItemModel *m, int col)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->item(i, col)->text();
    return r;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// every test and every data row. The database and the picture folder are shared by all of them, so
// a test that changes either must restore it or add only records of its own.
class TstFichaCliente : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Customer keys filled by initTestCase. muitos is not assigned there.
    qlonglong joao = 0, empresa = 0, semPeriodo = 0, semPeriodoNulo = 0, muitos = 0;
    int anel = 0, brinco = 0, colar = 0;
    QString pastaFotos;
    QList<QList<QStringList>> impressos;
    TextPrinter::Output saidaAnterior;

private Q_SLOTS:
    void initTestCase()
    {
        // The default locale and the fixed clock are in place before any form is built; the
        // expected amounts have the Brazilian form, such as 1.540,00.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));

        // Product pictures under the Windows-style folder of the parameters.
        Db::exec(QStringLiteral("UPDATE cadparametos SET fotos = ?"), {QStringLiteral("C:\\Fotos\\")});
        // The parameter keeps the Windows path, while the pictures are written to its local
        // counterpart, so the photo tests also cover that conversion.
        pastaFotos = CaminhoLocal(QStringLiteral("C:\\Fotos"));
        QVERIFY(QDir().mkpath(pastaFotos));
        GravaJpeg(pastaFotos + QStringLiteral("/AN0001.jpg"), Qt::red);
        GravaJpeg(pastaFotos + QStringLiteral("/logo.jpg"), Qt::blue);

        anel = NovoProduto(QStringLiteral("ANEL DE OURO"), QStringLiteral("AN0001"));
        brinco = NovoProduto(QStringLiteral("BRINCO ARGOLA"), QStringLiteral("BR0002"));   // no picture
        colar = NovoProduto(QStringLiteral("COLAR CORAÇÃO"), QStringLiteral("CO0003"));

        joao = NovoCliente(QStringLiteral("JOÃO DA SILVA"), 15, QStringLiteral("F"));
        // These three orders give four lines: 60 + 40, 50 and 30, which is the 180,00 at the foot
        // of the printed card. The 10/03 order has two items, so the order of lines within one day
        // can be checked too.
        NovoPedido(joao, QDate(2026, 3, 10), 100, {{anel, 60}, {brinco, 40}});
        NovoPedido(joao, QDate(2026, 3, 15), 50, {{colar, 50}});
        NovoPedido(joao, kHoje, 30, {{anel, 30}});
        // Cancelled after its invoice was issued: the order and its line stay,
        // out of the statistics; the card counts it nowhere.
        const qlonglong cancelado = NovoPedido(joao, QDate(2026, 3, 12), 700, {{colar, 700}});
        // The date 12/03 lies inside two of the period cases, 10 to 15 and 11 to 14. If the order
        // were counted, the first would total 850,00 instead of 150,00 and the second would not be
        // empty.
        Db::exec(QStringLiteral("UPDATE pedido SET Estatistica = 'N', emissaonf = '2026-03-12' WHERE numped = ?"),
                 {cancelado});
        // Another customer's purchase on the same days never shows.
        empresa = NovoCliente(QStringLiteral("JOIAS LTDA"), 30, QStringLiteral("J"));
        // Same day and same product as purchases of the first customer, so only the filter by
        // customer keeps the 999 out of his card.
        NovoPedido(empresa, QDate(2026, 3, 15), 999, {{anel, 999}});

        semPeriodo = NovoCliente(QStringLiteral("ZERO"), 0, QStringLiteral("F"));
        semPeriodoNulo = NovoCliente(QStringLiteral("NULO"), QVariant(), QStringLiteral("F"));

        // Keeps the former output for cleanupTestCase. The lambda captures this, so it must not
        // stay installed after the test object is gone.
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &tp) { impressos << tp.pageTexts(); });
    }

    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }

    void init()
    {
        // A new recorder for each run, so a test that expects no dialog counts only its own. The
        // current customer is reset as a whole before codcli is set, which drops whatever an
        // earlier test left in it.
        dialogs = std::make_unique<RecordingDialogs>();
        impressos.clear();
        clienteAtual() = ClienteAtual{};
        clienteAtual().codcli = int(joao);
    }
    // Releases the recorder here, because the assignment in init() would otherwise build the new
    // one while the old one still exists.
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        RegistraTelasFicha();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmFichaDeCliente")));
    }

    // Every purchase of the customer, newest first; no period total yet.
    void purchasesNewestFirst()
    {
        TfrmFichaDeCliente f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Ficha de Cliente"));
        // The two lines of 10/03 follow the order in which they were inserted, ring before
        // earring. The same row numbers are used by photo().
        QCOMPARE(Coluna(f.qryGrid, 0), QStringList({QStringLiteral("20/03/2026"), QStringLiteral("15/03/2026"),
                                                    QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026")}));
        QCOMPARE(Coluna(f.qryGrid, 2), QStringList({QStringLiteral("AN0001"), QStringLiteral("CO0003"),
                                                    QStringLiteral("AN0001"), QStringLiteral("BR0002")}));
        QCOMPARE(f.qryGrid->item(1, 3)->text(), QStringLiteral("COLAR CORAÇÃO"));
        QCOMPARE(f.qryGrid->item(1, 4)->text(), QStringLiteral("2"));
        QCOMPARE(f.qryGrid->item(1, 5)->text(), QStringLiteral("50,00"));
        QCOMPARE(f.lblTotalPeriodo->text(), QString());
        QVERIFY(!f.dtpDe->isEnabled() && !f.dtpAte->isEnabled());
        QCOMPARE(dialogs->shown.size(), 0);
    }

    // Pesquisar lists the items of the period and sums the orders' totals;
    // the order cancelled with its invoice on 12/03 is in neither.
    void period_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("ate");
        QTest::addColumn<QStringList>("datas");
        QTest::addColumn<QString>("total");
        QTest::newRow("same day") << QDate(2026, 3, 15) << QDate(2026, 3, 15) << QStringList{"15/03/2026"} << "50,00";
        QTest::newRow("first two orders") << QDate(2026, 3, 10) << QDate(2026, 3, 15)
                                          << QStringList{"15/03/2026", "10/03/2026", "10/03/2026"} << "150,00";
        QTest::newRow("no purchase") << QDate(2026, 3, 11) << QDate(2026, 3, 14) << QStringList{} << "0,00";
        // A start after the end is not swapped: it finds nothing and totals 0,00, although 10/03
        // to 20/03 has purchases.
        QTest::newRow("dates reversed") << QDate(2026, 3, 20) << QDate(2026, 3, 10) << QStringList{} << "0,00";
    }
    void period()
    {
        QFETCH(QDate, de);
        QFETCH(QDate, ate);
        QFETCH(QStringList, datas);
        QFETCH(QString, total);
        TfrmFichaDeCliente f;
        show(&f);
        // Ticking enables the pickers and sets both to today, so the dates of the case can only be
        // set after the click.
        QTest::mouseClick(f.chkData, Qt::LeftButton);
        QVERIFY(f.dtpDe->isEnabled() && f.dtpAte->isEnabled());
        f.dtpDe->setDate(de);
        f.dtpAte->setDate(ate);
        QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        QCOMPARE(Coluna(f.qryGrid, 0), datas);
        QCOMPARE(f.lblTotalPeriodo->text(), total);
    }

    // Ticking the box searches today at once; unticking shows everything again.
    void specifyDateToggles()
    {
        TfrmFichaDeCliente f;
        show(&f);
        // A date other than today, so the check below proves that ticking resets the picker. If it
        // stayed at 1 January, the range would take in all four lines.
        f.dtpDe->setDate(QDate(2026, 1, 1));
        QTest::mouseClick(f.chkData, Qt::LeftButton);
        QCOMPARE(f.dtpDe->date(), kHoje);
        QCOMPARE(f.dtpAte->date(), kHoje);
        QCOMPARE(Coluna(f.qryGrid, 0), QStringList{QStringLiteral("20/03/2026")});
        QCOMPARE(f.lblTotalPeriodo->text(), QStringLiteral("30,00"));
        // Focus may arrive only once the window's events are processed, so this check retries
        // instead of comparing once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpDe));
        QTest::mouseClick(f.chkData, Qt::LeftButton);
        QVERIFY(!f.dtpDe->isEnabled() && !f.dtpAte->isEnabled());
        QCOMPARE(f.qryGrid->rowCount(), 4);
    }

    // The visit is counted from today, not from the last purchase: the company bought on 15/03,
    // yet its 30 days end on 19/04, which is 20/03 plus 30. Zero and NULL both give today.
    void nextVisit_data()
    {
        QTest::addColumn<int>("quem");
        QTest::addColumn<QString>("visita");
        QTest::newRow("15 days") << 0 << "04/04/2026";
        QTest::newRow("periodicidade 0") << 1 << "20/03/2026";
        QTest::newRow("periodicidade empty") << 2 << "20/03/2026";
        QTest::newRow("30 days") << 3 << "19/04/2026";
    }
    void nextVisit()
    {
        QFETCH(int, quem);
        QFETCH(QString, visita);
        // quem is an index into this list: 0 has 15 days, 1 has zero, 2 has NULL and 3 has 30. The
        // customer is set before the form is built, because the label is checked without showing
        // the form and so is filled at construction.
        clienteAtual().codcli = int(QList<qlonglong>{joao, semPeriodo, semPeriodoNulo, empresa}.at(quem));
        TfrmFichaDeCliente f;
        QCOMPARE(f.lblProxVisita->text(), visita);
        QCOMPARE(f.ProxVisita().toString(QStringLiteral("dd/MM/yyyy")), visita);
    }

    // The selected row's picture, else the folder's logo, else what was shown.
    void photo()
    {
        TfrmFichaDeCliente f;
        show(&f);
        // The first row is current when the list opens: its ring picture.
        QVERIFY(f.fotoAtual().endsWith(QStringLiteral("/AN0001.jpg")));
        QVERIFY(Perto(CorDaImagem(f.Image1), Qt::red));

        auto clica = [&f](int row) {
            const QRect r = f.DBGrid1->visualRect(f.qryGrid->index(row, 1));
            QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        };
        clica(3);   // earring: no picture of its own
        QVERIFY(f.fotoAtual().endsWith(QStringLiteral("/logo.jpg")));
        QVERIFY(Perto(CorDaImagem(f.Image1), Qt::blue));
        // Goes back to a ring row so that red is on screen before the logo is taken away. Coming
        // straight from the logo, a kept picture and a found logo would both be blue.
        clica(2);
        QVERIFY(Perto(CorDaImagem(f.Image1), Qt::red));

        // Without the logo the image keeps the last picture.
        QVERIFY(QFile::rename(pastaFotos + QStringLiteral("/logo.jpg"), pastaFotos + QStringLiteral("/logo.bak")));
        clica(1);
        QVERIFY(Perto(CorDaImagem(f.Image1), Qt::red));
        QVERIFY(f.fotoAtual().endsWith(QStringLiteral("/AN0001.jpg")));
        // The folder is shared, and referenceIsNotAPath needs the logo back under its own name.
        QVERIFY(QFile::rename(pastaFotos + QStringLiteral("/logo.bak"), pastaFotos + QStringLiteral("/logo.jpg")));
    }

    // A reference is a file name: one with a path gets the logo.
    void referenceIsNotAPath()
    {
        // The picture really exists at the place the reference points to. Getting the logo
        // therefore shows that the reference was refused, not merely that no file was found.
        QDir().mkpath(pastaFotos + QStringLiteral("/sub"));
        GravaJpeg(pastaFotos + QStringLiteral("/sub/x.jpg"), Qt::green);
        const int p = NovoProduto(QStringLiteral("CAMINHO"), QStringLiteral("sub\\x"));
        const qlonglong c = NovoCliente(QStringLiteral("CAMINHO"), 30, QStringLiteral("F"));
        NovoPedido(c, kHoje, 1, {{p, 1}});
        clienteAtual().codcli = int(c);
        TfrmFichaDeCliente f;
        QVERIFY(f.fotoAtual().endsWith(QStringLiteral("/logo.jpg")));
    }

    // F3 prints the card: header, one line a purchase, the total.
    void printCard()
    {
        TfrmFichaDeCliente f;
        show(&f);
        QTest::keyClick(f.DBGrid1, Qt::Key_F3);
        QCOMPARE(impressos.size(), 1);
        const QList<QStringList> &pages = impressos.first();
        QCOMPARE(pages.size(), 1);
        const QStringList &p = pages.first();
        // A page has 66 lines, the unused ones being empty. Lines p[3] to p[7] are the customer,
        // p[8] and p[9] the column titles and the rule, p[10] to p[13] the four purchases and
        // p[14] the total.
        QCOMPARE(p.size(), 66);
        QVERIFY(p[1].contains(QStringLiteral("Ficha de Cliente")));
        QCOMPARE(p[3], QStringLiteral("    Nome: JOAO DA SILVA"));
        QCOMPARE(p[4].mid(4), QStringLiteral("Endereco: RUA DAS FLORES").leftJustified(55) + QStringLiteral("Cep: 01.001-000"));
        QCOMPARE(p[5].mid(4), QStringLiteral("Cidade: SAO PAULO").leftJustified(55)
                                  + QStringLiteral("Bairro: CENTRO").leftJustified(20) + QStringLiteral("Estado: SP"));
        QCOMPARE(p[6], QStringLiteral("    CPF: 111.444.777-35"));   // a person: no IE
        QCOMPARE(p[7], QStringLiteral("    Prox. Visita: 04/04/2026"));
        QCOMPARE(p[8].mid(1, 11), QStringLiteral("Data Visita"));
        QCOMPARE(p[8].mid(14, 9), QStringLiteral("Descricao"));
        QCOMPARE(p[8].mid(74, 3), QStringLiteral("Qnt"));
        QVERIFY(p[8].endsWith(QStringLiteral("Valor liq.")) && p[8].size() == 96);
        QCOMPARE(p[9], QString(96, QLatin1Char('-')));
        const QString linha2 = p[11];   // second purchase, accents removed
        // The columns start where the titles do: date at 1, description at 14, quantity at 74. The
        // value is aligned to the right and ends at column 96.
        QCOMPARE(linha2.mid(1, 10), QStringLiteral("15/03/2026"));
        QCOMPARE(linha2.mid(14, 13), QStringLiteral("COLAR CORACAO"));
        QCOMPARE(linha2.mid(74, 1), QStringLiteral("2"));
        QVERIFY(linha2.endsWith(QStringLiteral(" 50,00")) && linha2.size() == 96);
        QVERIFY(p[13].endsWith(QStringLiteral(" 40,00")));
        QCOMPARE(p[14].trimmed(), QStringLiteral("Total: 180,00"));
        QCOMPARE(p[14].size(), 96);
        QVERIFY(p[15].isEmpty());
    }

    // A company prints its CNPJ and IE.
    void printCompany()
    {
        clienteAtual().codcli = int(empresa);
        TfrmFichaDeCliente f;
        f.btnImprimirClick();
        QCOMPARE(impressos.size(), 1);
        const QStringList &p = impressos.first().first();
        QCOMPARE(p[6].mid(4), QStringLiteral("CNPJ: 11.222.333/0001-81").leftJustified(55) + QStringLiteral("IE: 123456"));
        // The company has a single purchase, so its line is p[10] and the total follows at once on
        // p[11].
        QVERIFY(p[10].endsWith(QStringLiteral("999,00")));
        QCOMPARE(p[11].trimmed(), QStringLiteral("Total: 999,00"));
    }

    // Past line 60 the page says "Continua" and the list goes on on the next.
    void printPageBreak()
    {
        const qlonglong c = NovoCliente(QStringLiteral("MUITOS ITENS"), 30, QStringLiteral("F"));
        QList<QPair<int, double>> itens;
        for (int i = 1; i <= 55; ++i)
            itens << qMakePair(anel, double(i));
        // 1 + 2 + ... + 55 = 55 × 56 / 2 = 1540, so the order total agrees with its lines.
        NovoPedido(c, kHoje, 1540, itens);
        clienteAtual().codcli = int(c);
        TfrmFichaDeCliente f;
        f.btnImprimirClick();
        QCOMPARE(impressos.size(), 1);
        const QList<QStringList> &pages = impressos.first();
        QCOMPARE(pages.size(), 2);
        const QStringList &p1 = pages[0];
        QVERIFY(p1[10].contains(QStringLiteral("ANEL DE OURO")));   // line 11: first item
        QVERIFY(p1[59].contains(QStringLiteral("ANEL DE OURO")));   // line 60: 50th item
        QCOMPARE(p1[60], QStringLiteral(" Continua"));
        QVERIFY(p1[61].isEmpty());
        const QStringList &p2 = pages[1];
        QVERIFY(p2[0].contains(QStringLiteral("Data Visita")));
        QCOMPARE(p2[1], QString(96, QLatin1Char('-')));
        // 50 of the 55 items fit on the first page, from p1[10] to p1[59]. The other five are
        // p2[2] to p2[6], below the repeated titles and rule, and the total comes next.
        for (int l = 2; l < 7; ++l)
            QVERIFY2(p2[l].contains(QStringLiteral("ANEL DE OURO")), qPrintable(p2[l]));
        QCOMPARE(p2[7].trimmed(), QStringLiteral("Total: 1.540,00"));
        QVERIFY(!p2.join(QString()).contains(QStringLiteral("Continua")));
    }

    // Esc, F5 and F3 are the screen's only keys; the base form's tools are not opened.
    void keys()
    {
        QStringList pedidas;
        // Records requests for screens that are not registered, so a key that tried to open one
        // would leave its name in pedidas. The lambda refers to a local variable, hence the hook
        // is removed before the test ends.
        ScreenRegistry::setMissingScreenHook([&pedidas](const QString &tela) { pedidas << tela; });
        TfrmFichaDeCliente f;
        show(&f);
        QTest::keyClick(f.DBGrid1, Qt::Key_F7);
        QTest::keyClick(f.DBGrid1, Qt::Key_F9);
        QTest::keyClick(f.DBGrid1, Qt::Key_F2);
        QCOMPARE(pedidas, QStringList());
        QCOMPARE(impressos.size(), 0);
        // The box is not ticked here, yet F5 still applies the dates: the total is today's 30,00
        // and no longer empty.
        QTest::keyClick(f.DBGrid1, Qt::Key_F5);   // Pesquisar over the pickers' dates (today)
        QCOMPARE(f.lblTotalPeriodo->text(), QStringLiteral("30,00"));
        QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        ScreenRegistry::setMissingScreenHook(nullptr);
        QCOMPARE(dialogs->shown.size(), 0);
    }
};

// Generates main() with a QApplication, which the widgets need. The .moc include below it is
// required because a class with Q_OBJECT is declared in this source file rather than in a header.
QTEST_MAIN(TstFichaCliente)
#include "tst_fichacliente.moc"
