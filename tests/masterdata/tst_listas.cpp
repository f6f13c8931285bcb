/*
 * Checks five list and report screens: customers by branch, customers without recent purchases,
 * birthdays, suppliers, and products by supplier. initTestCase fills the schema with customers,
 * branches, suppliers and products chosen so that filters, borders and sort orders can be told
 * apart, and the tests then compare exact lists and counts; a row added there can change several
 * of them. A test sets the filters through the widgets, reads the names from the grid and in
 * general then looks at the print. Two different todays are at work: the server's date for last
 * purchases and the fixed clock for the printed time.
 */
#include "masterdata/telaslistas.h"
#include "masterdata/tfrmrelacaoaniversariantes.h"
#include "masterdata/tfrmrelacaoclienteporramo.h"
#include "masterdata/tfrmrelatorioclientessemmovimentacao.h"
#include "masterdata/tfrmrelfornecedor.h"
#include "masterdata/tfrmrelprodfornecedor.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/textpage.h"
#include "shell/searchdialog.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/expectedtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <QPushButton>

#include "tests/common/uitest.h"

namespace {

using UiTest::child;
using UiTest::show;
using UiTest::type;

// Names the schema that createFresh builds for the whole run.
const QString kSchema = QStringLiteral("tst_listas");

// Inserts a customer and returns the new code. `colunas` names the extra columns and `resto`
// brings their values, in the same order and number: {9999} with "CodRamo" gives "INSERT INTO
// cadcliente (cliente, CodRamo) VALUES (?, ?)". With neither, only the name is stored. The values
// are bound, but the column names go into the statement as they stand, so they have to be fixed
// texts.
qlonglong insereCliente(const QString &nome, const QVariantList &resto = {}, const QString &colunas = {})
{
    QString sql = QStringLiteral("INSERT INTO cadcliente (cliente") + (colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas)
                  + QStringLiteral(") VALUES (?");
    for (int i = 0; i < resto.size(); ++i)
        sql += QStringLiteral(", ?");
    sql += QLatin1Char(')');
    Db::exec(sql, QVariantList{nome} + resto);
    // Asked right after the insert, since the next one on this connection replaces the value.
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

// The names listed by a grid, in its order.
QStringList nomes(const GradeLista *g, const QString &campo = QStringLiteral("cliente"))
{
    // Reads the records of the grid's model, so the result follows the order shown, also after a
    // click on a column title.
    QStringList l;
    for (const QSqlRecord &r : g->modelo()->registros())
        l << r.value(campo).toString();
    return l;
}

QStringList linhas(const GraphicReport &r)
{
    QStringList l;
    for (const QStringList &p : r.pageTexts())
        l << p;
    return l;
}

// Chooses a branch the way a user does. The name must be in the box after it has been read again;
// a branch that is missing fails the test here and ends only this helper.
void escolheRamo(TfrmRelacaoClientePorRamo &f, const QString &ramo)
{
    f.cbxRamo->showPopup();   // reads the branches again, as a click does
    f.cbxRamo->hidePopup();
    const int i = f.cbxRamo->findText(ramo);
    QVERIFY(i >= 0);
    f.cbxRamo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand for the code that listens to it.
    emit f.cbxRamo->activated(i);
}

} // namespace

// The fixture is built once and shared. The tests leave it as they found it, so they can rely on
// exact counts whatever ran before.
class TstListas : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    QDate hoje;   // the server's
    // Codes given by the database when the branches are inserted; a customer is tied to a branch
    // through them.
    int ramoJoias = 0, ramoOtica = 0, ramoVazio = 0;
    // Suppliers needed by code later: one with products of both kinds, one with none, and one
    // whose only product is out of line.
    qlonglong fornecProd = 0, fornecVazio = 0, fornecSoFora = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // This is the time expected on the products print, "20/03/2026 às 10:00:00". It does not
        // move the server's date.
        Clock::setFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        // The products print names the user, so the session gets one without a login.
        Session::NomeUsuario = QStringLiteral("ADMIN");
        // The server's own date is asked because the fixed clock cannot change it; the purchases
        // below are dated back from it.
        hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        QVERIFY(hoje.isValid());

        // Branches: 16 jewellers and 2 opticians, one customer without a
        // branch and one whose branch is gone.
        auto ramo = [](const char *nome) {
            // The names come in as UTF-8 bytes, and "ÓTICA" would be spoiled by a Latin-1
            // conversion.
            Db::exec(QStringLiteral("INSERT INTO cadramosativ (Ramo) VALUES (?)"), {QString::fromUtf8(nome)});
            return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        };
        // Inserted before JOALHERIA, so the codes run against the alphabet and an order by code
        // cannot pass for an order by name.
        ramoOtica = ramo("ÓTICA");
        ramoJoias = ramo("JOALHERIA");
        ramoVazio = ramo("VAZIO");
        // The lists of values below follow this order exactly; a column moved here has to be moved
        // in each of them.
        const QString cols = QStringLiteral("fantasia, endereco, numero, bairro, cidade, uf, tel1, tel2, tel3, CodRamo");
        // Numbers padded with zeros keep the alphabet and the count in step, "CLIENTE 02" before
        // "CLIENTE 10". The seventh gets an accented name instead, so there is no "CLIENTE 07".
        for (int i = 1; i <= 16; ++i)
            insereCliente(i == 7 ? QStringLiteral("JOSÉ ÁVILA") : QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0')),
                          {QStringLiteral("FANT %1").arg(i), QStringLiteral("RUA %1").arg(i), QString::number(i * 10),
                           QStringLiteral("CENTRO"), QStringLiteral("FORTALEZA"), QStringLiteral("CE"),
                           QStringLiteral("8530%1").arg(i, 4, 10, QLatin1Char('0')), QString(),
                           i == 1 ? QStringLiteral("85999990000") : QString(), ramoJoias},
                          cols);
        // Stored before MARCOS although she comes after him by name, so the expected order has to
        // come from the sort.
        insereCliente(QStringLiteral("MARIA VISÃO"),
                      {QStringLiteral("VISAO"), QStringLiteral("AV BRASIL"), QStringLiteral("5"), QStringLiteral("ALDEOTA"),
                       QStringLiteral("SOBRAL"), QStringLiteral("CE"), QStringLiteral("8836110000"), QStringLiteral("8836110001"),
                       QString(), ramoOtica},
                      cols);
        // Many fields are empty here, which gives the print a customer with gaps.
        insereCliente(QStringLiteral("MARCOS LENTES"),
                      {QString(), QStringLiteral("RUA B"), QString(), QString(), QStringLiteral("CRATO"), QStringLiteral("CE"),
                       QString(), QString(), QString(), ramoOtica},
                      cols);
        insereCliente(QStringLiteral("SEM RAMO"));
        // No branch has the code 9999: the customer points to a branch that does not exist, unlike
        // the one above, who has no branch at all.
        insereCliente(QStringLiteral("RAMO APAGADO"), {9999}, QStringLiteral("CodRamo"));

        // Last purchases, relative to the server's today.
        for (int dias : {0, 1, 30, 100, 200})
            insereCliente(QStringLiteral("SEM MOV %1 DIAS").arg(dias, 3, 10, QLatin1Char('0')),
                          {hoje.addDays(-dias), QDate(2020, 1, 15),
                           // a CPF belongs to one customer only
                           dias == 200 ? QStringLiteral("111.444.777-35")
                                       : QStringLiteral("000.000.%1-00").arg(dias, 3, 10, QLatin1Char('0'))},
                          QStringLiteral("dtultvisita, dtprimeiroservico, cpf"));

        // Birthdays.
        const QList<QPair<QString, QDate>> aniversarios = {
            {QStringLiteral("ANIV NATAL"), QDate(1980, 12, 25)},   {QStringLiteral("ANIV REVEILLON"), QDate(1990, 12, 31)},
            {QStringLiteral("ANIV ANO NOVO"), QDate(1985, 1, 1)},  {QStringLiteral("ANA ANO NOVO"), QDate(1970, 1, 1)},
            {QStringLiteral("ANIV REIS"), QDate(1975, 1, 6)},      {QStringLiteral("ANIV MARCO 10"), QDate(2000, 3, 10)},
            {QStringLiteral("ANIV MARCO 28"), QDate(1999, 3, 28)}, {QStringLiteral("ANIV ABRIL 02"), QDate(1995, 4, 2)},
            {QStringLiteral("ANIV BISSEXTO"), QDate(2000, 2, 29)},
        };
        // The birth years do not follow the calendar days, so an order by full birth date shows: 1
        // January 1970, then Christmas 1980, then 1 January 1985.
        for (const auto &a : aniversarios)
            insereCliente(a.first, {a.second}, QStringLiteral("dtnascimento"));

        // Suppliers and products.
        auto fornec = [](const char *nome, const char *ativo) {
            Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor, ativo, cidade, uf, cgc, ie, contato) "
                                    "VALUES (?, ?, 'FORTALEZA', 'CE', '11.222.333/0001-81', '061234567', 'ANA')"),
                     {QString::fromLatin1(nome), QString::fromLatin1(ativo)});
            return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        };
        // Three active and two inactive suppliers, all five in FORTALEZA with the same CNPJ; the
        // fornecedores test counts on these numbers.
        fornec("ALFA METAIS", "S");
        fornec("BETA INATIVA", "N");
        fornecProd = fornec("PROD FORNEC", "S");
        fornecVazio = fornec("FORNEC VAZIO", "S");
        fornecSoFora = fornec("SO FORA DE LINHA", "N");
        auto prod = [](const char *descr, qlonglong forn, const char *fora, double estoque) {
            Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, codfornec, foradelinha, qtestoque, ean13, "
                                    "codfabricante) VALUES (?, ?, ?, ?, '7891234567895', 'FAB-1')"),
                     {QString::fromLatin1(descr), forn, QString::fromLatin1(fora), estoque});
        };
        // COLAR goes in before ANEL, so the order by description expected later is not simply the
        // order of insertion.
        prod("COLAR", fornecProd, "N", 3);
        // A stock above a thousand with a fraction shows both the thousands point and the three
        // decimals, "1.234,500".
        prod("ANEL", fornecProd, "N", 1234.5);
        prod("BRINCO", fornecProd, "S", 0);
        // The only product of its supplier, and out of line: the grid is empty until out-of-line
        // products are asked for.
        prod("PULSEIRA VELHA", fornecSoFora, "S", 2);
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup()
    {
        dialogs.reset();
        // Takes away the output function that the print test sets. It holds a reference to a local
        // list of that test, which is gone by now, so it must not be called by a later print.
        TextPrinter::setOutput({});
    }

    void registration()
    {
        // The names are checked one by one, and QVERIFY2 prints the one that is missing.
        RegistraTelasListas();
        for (const char *tela : {"TfrmRelacaoClientePorRamo", "TfrmRelatorioClientesSemMovimentacao",
                                 "TfrmRelacaoAniversariantes", "TfrmRelFornecedor", "TfrmRelProdFornecedor"})
            QVERIFY2(ScreenRegistry::has(QString::fromLatin1(tela)), tela);
    }

    // Only customers with an existing branch; by branch, then name. The box
    // and the name edit narrow the list.
    void clientesPorRamo()
    {
        TfrmRelacaoClientePorRamo f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Relação de Clientes por Ramo de Atividade"));
        QStringList todos = nomes(f.DBGrid1);
        // Sixteen jewellers and two opticians. The customers made for the purchases and the
        // birthdays have no branch and stay out as well.
        QCOMPARE(todos.size(), 18);
        QVERIFY(!todos.contains(QStringLiteral("SEM RAMO")));
        QVERIFY(!todos.contains(QStringLiteral("RAMO APAGADO")));
        QCOMPARE(todos.first(), QStringLiteral("CLIENTE 01"));   // JOALHERIA before ÓTICA
        // The two after the sixteen jewellers are in name order, the reverse of the order in which
        // they were inserted.
        QCOMPARE(todos.mid(16), QStringList({QStringLiteral("MARCOS LENTES"), QStringLiteral("MARIA VISÃO")}));
        QCOMPARE(f.DBGrid1->modelo()->texto(17, 0), QStringLiteral("ÓTICA"));

        escolheRamo(f, QStringLiteral("ÓTICA"));   // not ticked: still every branch
        QCOMPARE(f.DBGrid1->quantidade(), 18);
        // The branch was already chosen; ticking the box is what applies it.
        QTest::mouseClick(f.chkFiltrarRamo, Qt::LeftButton);
        QCOMPARE(nomes(f.DBGrid1), QStringList({QStringLiteral("MARCOS LENTES"), QStringLiteral("MARIA VISÃO")}));
        escolheRamo(f, QStringLiteral("VAZIO"));
        // A branch without customers gives an empty grid, not the whole list.
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        escolheRamo(f, QStringLiteral("JOALHERIA"));
        QCOMPARE(f.DBGrid1->quantidade(), 16);

        type(f.edtNome, QStringLiteral("CLIENTE 1"));
        QCOMPARE(nomes(f.DBGrid1).size(), 7);   // 10..16
        type(f.edtNome, QStringLiteral("MAR"));   // the opticians' names, but the branch is jewellery
        // The two filters work together: the name has to fit inside the chosen branch.
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        // Unticking drops the branch but keeps the typed "MAR", so the opticians come back and the
        // jewellers do not.
        QTest::mouseClick(f.chkFiltrarRamo, Qt::LeftButton);
        QCOMPARE(nomes(f.DBGrid1), QStringList({QStringLiteral("MARCOS LENTES"), QStringLiteral("MARIA VISÃO")}));
        type(f.edtNome, QStringLiteral("MARIA' OR 'X'='X"));   // typed text is only a value
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        QCOMPARE(dialogs->shown.size(), 0);

        // A branch added elsewhere is offered when the box is opened.
        Db::exec(QStringLiteral("INSERT INTO cadramosativ (Ramo) VALUES ('NOVO RAMO')"));
        // The new branch is not in the box yet, which proves that the opening below reads it.
        QCOMPARE(f.cbxRamo->findText(QStringLiteral("NOVO RAMO")), -1);
        f.cbxRamo->showPopup();
        f.cbxRamo->hidePopup();
        QVERIFY(f.cbxRamo->findText(QStringLiteral("NOVO RAMO")) >= 0);
        // Removed so that the later tests find the same branches as this one did.
        Db::exec(QStringLiteral("DELETE FROM cadramosativ WHERE Ramo = 'NOVO RAMO'"));
    }

    // The print of all branches, page by page, against the expected text.
    void clientesPorRamoImpressao()
    {
        QList<QList<QStringList>> enviados;
        // The pages go to this function and not to a printer, one entry in `enviados` for each
        // print. The list is captured by reference and has to outlive the prints; cleanup takes
        // the function away afterwards.
        TextPrinter::setOutput([&](const TextPrinter &tp) { enviados << tp.pageTexts(); });
        TfrmRelacaoClientePorRamo f;
        show(&f);
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QCOMPARE(enviados.size(), 1);
        // A reference into `enviados`, good only until that list is cleared for the second print.
        const QList<QStringList> &paginas = enviados.first();
        QCOMPARE(paginas.size(), 2);

        QStringList texto;
        for (const QStringList &p : paginas)
            texto << p.join(QLatin1Char('\n'));
        // Pages are parted by a line holding a form feed, and the text ends with a line break. The
        // expected file has to be written the same way.
        const QString actual = texto.join(QStringLiteral("\n\f\n")) + QLatin1Char('\n');
        // The folder comes from the environment, so the variable must be set when the test is run
        // by hand.
        const QString path = qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR")
                             + QStringLiteral("/masterdata/cases/listas/clientesporramo/expected.txt");
        ExpectedText::compare(actual, path);
        // A failed comparison inside compare() ends only that function. The result is asked here
        // so that this test stops as well.
        if (QTest::currentTestFailed())
            return;

        // One branch: its name in the head, one page.
        enviados.clear();
        QTest::mouseClick(f.chkFiltrarRamo, Qt::LeftButton);
        escolheRamo(f, QStringLiteral("ÓTICA"));
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QCOMPARE(enviados.size(), 1);
        const QStringList pagina = enviados.first().value(0);
        QCOMPARE(enviados.first().size(), 1);
        // The head stands on the second line of the page and is printed without accents, "OTICA"
        // and "Pagina", though the branch is stored as "ÓTICA".
        QVERIFY(pagina.at(1).contains(QStringLiteral("Ramo: OTICA")));
        QVERIFY(pagina.at(1).endsWith(QStringLiteral("Pagina: 1 de 1")));
        // The count is padded to two digits, 2 customers giving "02", and appears once on the
        // page.
        QCOMPARE(pagina.filter(QStringLiteral("Quantidade: 02")).size(), 1);
    }

    // A birthday in the period by day and month, whatever the year; a period
    // over the year end wraps round; listed by birth date, then name.
    void aniversariantes_data()
    {
        // The dates are typed as eight digits, day, month and year. `esperado` also fixes the
        // order, so a right set in a wrong order fails.
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("inside one month") << "01032026" << "15032026" << QStringList{"ANIV MARCO 10"};
        // The list goes by birth date, not by the day in the period: 2 April 1995 stands before 28
        // March 1999.
        QTest::newRow("across months") << "20032026" << "05042026" << QStringList{"ANIV ABRIL 02", "ANIV MARCO 28"};
        // ANIV REIS, on 6 January, lies one day past the end and has to stay out.
        QTest::newRow("across the year end")
            << "25122026" << "05012027"
            << QStringList{"ANA ANO NOVO", "ANIV NATAL", "ANIV ANO NOVO", "ANIV REVEILLON"};
        // Here the end is earlier than the start. It is not refused but read as a period over the
        // year end, with the same result as the row above.
        QTest::newRow("year end typed in one year")
            << "25122026" << "05012026"
            << QStringList{"ANA ANO NOVO", "ANIV NATAL", "ANIV ANO NOVO", "ANIV REVEILLON"};
        // With the same day at both ends, the borders themselves have to count.
        QTest::newRow("one day") << "01012026" << "01012026" << QStringList{"ANA ANO NOVO", "ANIV ANO NOVO"};
        // 2027 has no 29 February, yet the day and month fall between 28/02 and 01/03, so the
        // customer must not be lost.
        QTest::newRow("29 February in a common year") << "28022027" << "01032027" << QStringList{"ANIV BISSEXTO"};
        QTest::newRow("nobody") << "01072026" << "31072026" << QStringList{};
        // From 10/03 to 09/03 the period wraps round and takes in the nine customers with a birth
        // date. ANIV MARCO 10 sits on its very first day, and comes last as the latest born.
        QTest::newRow("a whole year")
            << "10032026" << "09032027"
            << QStringList{"ANA ANO NOVO", "ANIV REIS", "ANIV NATAL", "ANIV ANO NOVO", "ANIV REVEILLON",
                           "ANIV ABRIL 02", "ANIV MARCO 28", "ANIV BISSEXTO", "ANIV MARCO 10"};
    }

    void aniversariantes()
    {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QStringList, esperado);
        TfrmRelacaoAniversariantes f;
        show(&f);
        QCOMPARE(f.DBGrid1->quantidade(), 0);   // empty until the first search
        type(f.edtDataIni, de);
        type(f.edtDataFim, ate);
        QTest::mouseClick(f.btnPesquisa, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(nomes(f.DBGrid1), esperado);

        // The report is asked of the same form after the search, so it has to carry the rows that
        // are in the grid.
        const QStringList impresso = linhas(f.Relatorio());
        QCOMPARE(impresso.value(0), QStringLiteral("Relação de Aniversariantes"));
        QCOMPARE(impresso.value(1),
                 QStringLiteral("Código | Cliente | Endereço | Bairro | Cidade | Fone1 | Fone2 | Fone3 | Dt. Nacimento"));
        // Two lines stand above the customers and one below them. The row "nobody" therefore still
        // prints three lines.
        QCOMPARE(impresso.size(), 3 + esperado.size());
        for (int i = 0; i < esperado.size(); ++i)
            QVERIFY(impresso.at(2 + i).contains(QStringLiteral(" | ") + esperado.at(i) + QStringLiteral(" | ")));
    }

    // A missing end date and an impossible one are each warned about, and neither may run the
    // search: the grid stays empty.
    void aniversariantesSemData()
    {
        TfrmRelacaoAniversariantes f;
        show(&f);
        type(f.edtDataIni, QStringLiteral("01032026"));
        QTest::mouseClick(f.btnPesquisa, Qt::LeftButton);
        QCOMPARE(dialogs->count(Dialogs::Kind::Warning), 1);
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        // February has no 31st, so the eight digits fill the mask without making a date.
        type(f.edtDataFim, QStringLiteral("31022026"));
        QTest::mouseClick(f.btnPesquisa, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Data inválida."));
        QCOMPARE(f.DBGrid1->quantidade(), 0);
    }

    // Opening: not seen today, oldest first; a period; no period: more than 90 days.
    void semMovimentacao()
    {
        TfrmRelatorioClientesSemMovimentacao f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Relatório de Clientes sem Movimentação"));
        // Five customers have a purchase date; the one seen today is missing, so only the four
        // others are listed.
        QCOMPARE(nomes(f.DBGrid1), QStringList({"SEM MOV 200 DIAS", "SEM MOV 100 DIAS", "SEM MOV 030 DIAS",
                                                "SEM MOV 001 DIAS"}));
        QCOMPARE(f.DBGrid1->modelo()->texto(0, 0), hoje.addDays(-200).toString(QStringLiteral("dd/MM/yyyy")));

        // Zebra rows: the second row white on grey.
        const QModelIndex segunda = f.DBGrid1->model()->index(1, 3);
        QCOMPARE(segunda.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::gray));
        QCOMPARE(segunda.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        // The third row is white again, which shows that the colours alternate and do not just
        // mark one row.
        QCOMPARE(f.DBGrid1->model()->index(2, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

        // The period runs from 120 to 30 days ago. The customer at exactly 30 days is listed, so
        // the end date counts; those at 200 and 1 fall outside.
        type(f.edtDataIni, hoje.addDays(-120).toString(QStringLiteral("ddMMyyyy")));
        type(f.edtDataFim, hoje.addDays(-30).toString(QStringLiteral("ddMMyyyy")));
        QTest::mouseClick(f.btnPesquisa, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(nomes(f.DBGrid1), QStringList({"SEM MOV 100 DIAS", "SEM MOV 030 DIAS"}));

        // The start date stays filled. One date alone is no period, so the search falls back to
        // the 90 days.
        f.edtDataFim->clear();
        QTest::mouseClick(f.btnPesquisa, Qt::LeftButton);
        QCOMPARE(dialogs->count(Dialogs::Kind::Information), 1);
        QCOMPARE(dialogs->last(), QStringLiteral("Um dos campos de data não está preenchido, então irei mostrar dos "
                                                 "sem movimentação há mais de 90 dias"));
        // 200 and 100 days are over the limit of 90; the customer at 30 days drops out again.
        QCOMPARE(nomes(f.DBGrid1), QStringList({"SEM MOV 200 DIAS", "SEM MOV 100 DIAS"}));

        // Double click: the row on "Detalhes"; "Próximo" and "Anterior" move it.
        const QRect r = f.DBGrid1->visualRect(f.DBGrid1->model()->index(0, 3));
        // A real double click begins with a single one, so the click on the row comes first.
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        auto *cliente = child<QLineEdit>(&f, QStringLiteral("dbedtCliente"));
        QCOMPARE(cliente->text(), QStringLiteral("SEM MOV 200 DIAS"));
        // The name can only be read on this page, while the CPF box is left open to typing.
        QVERIFY(cliente->isReadOnly());
        QVERIFY(!child<QLineEdit>(&f, QStringLiteral("dbedtCpf"))->isReadOnly());
        QCOMPARE(child<QLineEdit>(&f, QStringLiteral("dbedtCpf"))->text(), QStringLiteral("111.444.777-35"));
        QTest::mouseClick(f.btnProximo, Qt::LeftButton);
        QCOMPARE(cliente->text(), QStringLiteral("SEM MOV 100 DIAS"));
        QTest::mouseClick(f.btnProximo, Qt::LeftButton);   // the last row stays
        QCOMPARE(cliente->text(), QStringLiteral("SEM MOV 100 DIAS"));
        QTest::mouseClick(f.btnAnterior, Qt::LeftButton);
        QCOMPARE(cliente->text(), QStringLiteral("SEM MOV 200 DIAS"));
        // Enter on the grid acts as the double click.
        f.PageControl1->setCurrentWidget(f.tabListagem);
        // The grid needs the focus before the keys. It stands on the first row after "Anterior",
        // so one step down reaches the customer at 100 days.
        UiTest::foca(f.DBGrid1);
        QTest::keyClick(f.DBGrid1, Qt::Key_Down);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QCOMPARE(cliente->text(), QStringLiteral("SEM MOV 100 DIAS"));

        const QStringList impresso = linhas(f.Relatorio());
        QCOMPARE(impresso.value(0), QStringLiteral("Relatório de Clientes Sem Movimentações"));
        // The code is given by the database and not known here, so only the beginning and the end
        // of the line are compared.
        QVERIFY(impresso.value(1).startsWith(QStringLiteral("Código: ")));
        QVERIFY(impresso.value(1).endsWith(QStringLiteral(" | Cliente: SEM MOV 200 DIAS")));
        QCOMPARE(impresso.value(4), QStringLiteral("Último   Serviço: %1 | Primeiro   Serviço: 15/01/2020")
                                        .arg(hoje.addDays(-200).toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(impresso.last(), QStringLiteral("Página 1 de 1"));
        // One block for each customer in the grid: the print follows the last search, which left
        // two.
        QCOMPARE(impresso.filter(QStringLiteral("Cliente: SEM MOV")).size(), 2);
    }

    // `filtro` is the object name of the radio button, by which the fornecedores test finds it on
    // the form.
    void fornecedores_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("Ativos") << "rbAtivos" << QStringList{"ALFA METAIS", "FORNEC VAZIO", "PROD FORNEC"};
        QTest::newRow("Inativos") << "rbInativos" << QStringList{"BETA INATIVA", "SO FORA DE LINHA"};
        QTest::newRow("Todos") << "rbTodos"
                               << QStringList{"ALFA METAIS", "BETA INATIVA", "FORNEC VAZIO", "PROD FORNEC",
                                              "SO FORA DE LINHA"};
    }

    void fornecedores()
    {
        QFETCH(QString, filtro);
        QFETCH(QStringList, esperado);
        TfrmRelFornecedor f;
        show(&f);
        QVERIFY(f.rbTodos->isChecked());
        QCOMPARE(nomes(f.DBGrid1, QStringLiteral("fornecedor")).size(), 5);
        if (filtro != QLatin1String("rbTodos"))
            QTest::mouseClick(child<QRadioButton>(&f, filtro), Qt::LeftButton);
        else {
            QTest::mouseClick(f.rbAtivos, Qt::LeftButton);
            QTest::mouseClick(f.rbTodos, Qt::LeftButton);
        }
        QCOMPARE(nomes(f.DBGrid1, QStringLiteral("fornecedor")), esperado);

        // A click on a title sorts by that column; a second one the other way.
        auto *cab = f.DBGrid1->horizontalHeader();
        // The middle of the title of column 1, in the coordinates of the header's viewport, where
        // the click is sent.
        const QPoint titulo(cab->sectionViewportPosition(1) + cab->sectionSize(1) / 2, cab->height() / 2);
        QTest::mouseClick(cab->viewport(), Qt::LeftButton, {}, titulo);
        // The list was already in name order, so the first click, which sorts upwards, must leave
        // it as it was.
        QCOMPARE(nomes(f.DBGrid1, QStringLiteral("fornecedor")), esperado);
        QTest::mouseClick(cab->viewport(), Qt::LeftButton, {}, titulo);
        // The expected order of the second click is the first one turned round; it works as no two
        // names are equal.
        QStringList invertido = esperado;
        std::reverse(invertido.begin(), invertido.end());
        QCOMPARE(nomes(f.DBGrid1, QStringLiteral("fornecedor")), invertido);

        const QStringList impresso = linhas(f.Relatorio());
        QCOMPARE(impresso.value(0), QStringLiteral("Relação de Fornecedores"));
        QCOMPARE(impresso.filter(QStringLiteral("Razão Social: ")).size(), esperado.size());
        // The postcode was never filled in: its label is printed with nothing after it.
        QVERIFY(impresso.contains(QStringLiteral("Cidade: FORTALEZA - CE | Cep:")));
        QVERIFY(impresso.contains(QStringLiteral("CPF: | CNPJ: 11.222.333/0001-81 | CGF: 061234567")));
        QCOMPARE(impresso.filter(QStringLiteral("| Ativo: N")).size(), filtro == QLatin1String("rbAtivos") ? 0
                                                                       : 2);
    }

    // A supplier chosen by name: its products in line; out-of-line ones on
    // request, yellow; the print refused without products.
    void produtosPorFornecedor()
    {
        TfrmRelProdFornecedor f;
        show(&f);
        // Before a supplier is chosen there are no products, and nothing can be printed.
        QVERIFY(!f.btnImprimir->isEnabled());
        QCOMPARE(f.PageControl1->currentWidget(), f.tabFornecedores);
        // Of the five suppliers only PROD FORNEC begins with this text, and small letters find it
        // too.
        QTest::keyClicks(f.edtFornecedor, QStringLiteral("prod"));
        QCOMPARE(f.listaFornecedores()->rowCount(), 1);
        UiTest::foca(f.grdFornecedores);
        QTest::keyClick(f.grdFornecedores, Qt::Key_Return);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabProdutos);
        QCOMPARE(f.codFornecedor().toLongLong(), fornecProd);
        QVERIFY(f.rbNao->isChecked());
        // BRINCO is out of line and missing, since "Não" is the choice when a supplier is opened.
        QCOMPARE(nomes(f.grdProdutos, QStringLiteral("descricao")), QStringList({"ANEL", "COLAR"}));
        QVERIFY(f.btnImprimir->isEnabled());
        QCOMPARE(f.grdProdutos->modelo()->texto(0, 4), QStringLiteral("1.234,500"));

        QTest::mouseClick(f.rbSim, Qt::LeftButton);
        QCOMPARE(nomes(f.grdProdutos, QStringLiteral("descricao")), QStringList({"ANEL", "BRINCO", "COLAR"}));
        QCOMPARE(f.grdProdutos->model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        // A product in line gives no colour at all, not white: the invalid value leaves the
        // background to the view.
        QVERIFY(!f.grdProdutos->model()->index(0, 1).data(Qt::BackgroundRole).isValid());

        const GraphicReport rel = f.Relatorio();
        // The whole page is compared, line by line. The product codes are read from the table
        // because the database gave them; the time and the user come from the fixed clock and the
        // session.
        QCOMPARE(rel.pageTexts().value(0),
                 QStringList({"Relação de Produtos por Fornecedor", "Fornecedor: PROD FORNEC",
                              "Impresso em: 20/03/2026 às 10:00:00", "Impresso por: ADMIN",
                              "Código | Descrição | Estoque | Código de Barras | Código do Fabricante",
                              QStringLiteral("%1 | ANEL | 1.234,500 | 7891234567895 | FAB-1")
                                  .arg(Db::scalar("SELECT codprod FROM cadprod WHERE descricao = 'ANEL'").toString()),
                              QStringLiteral("%1 | BRINCO | 0,000 | 7891234567895 | FAB-1")
                                  .arg(Db::scalar("SELECT codprod FROM cadprod WHERE descricao = 'BRINCO'").toString()),
                              QStringLiteral("%1 | COLAR | 3,000 | 7891234567895 | FAB-1")
                                  .arg(Db::scalar("SELECT codprod FROM cadprod WHERE descricao = 'COLAR'").toString()),
                              "Página 1 de 1"}));

        // Only out-of-line products: none with "Não" (the choice comes back), some with "Sim".
        f.PageControl1->setCurrentWidget(f.tabFornecedores);
        // The typed text replaces "prod", and the supplier is then opened with the mouse, where
        // the first one was opened with Return.
        type(f.edtFornecedor, QStringLiteral("SO FORA"));
        const QRect r = f.grdFornecedores->visualRect(f.grdFornecedores->model()->index(0, 1));
        QTest::mouseClick(f.grdFornecedores->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(f.grdFornecedores->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(f.codFornecedor().toLongLong(), fornecSoFora);
        // "Sim" was chosen for the previous supplier; opening another one has to bring "Não" back.
        QVERIFY(f.rbNao->isChecked());
        QCOMPARE(f.grdProdutos->quantidade(), 0);
        // The button follows the rows in the grid, not the supplier: it goes off with an empty
        // grid and on again once "Sim" brings a product.
        QVERIFY(!f.btnImprimir->isEnabled());
        QTest::mouseClick(f.rbSim, Qt::LeftButton);
        QCOMPARE(nomes(f.grdProdutos, QStringLiteral("descricao")), QStringList({"PULSEIRA VELHA"}));
        QVERIFY(f.btnImprimir->isEnabled());

        // A supplier without products: nothing to print.
        f.EscolheFornecedor(fornecVazio);
        QVERIFY(f.rbNao->isChecked());
        QTest::mouseClick(f.rbSim, Qt::LeftButton);
        // Even with out-of-line products asked for, this supplier has none, so the print stays
        // off.
        QCOMPARE(f.grdProdutos->quantidade(), 0);
        QVERIFY(!f.btnImprimir->isEnabled());
        // The button is disabled and would ignore a mouse click, so its handler is called directly
        // to reach the warning.
        f.btnImprimirClick();
        QCOMPARE(dialogs->count(Dialogs::Kind::Warning), 1);
        QCOMPARE(dialogs->last(), QStringLiteral("Não há itens nesse fornecedor."));
    }
};

// Supplies the main function and the QApplication for the widgets; the moc file below belongs to
// the class declared in this .cpp.
QTEST_MAIN(TstListas)
#include "tst_listas.moc"
