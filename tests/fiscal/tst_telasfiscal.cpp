/*
 * Drives the fiscal screens through their real widgets against a MySQL schema built once for the
 * run, then reads tables, recorded dialogs, printed text and export files back to see that they
 * tell the same story. A test usually generates an order and its note, puts the note's key in the
 * static NotaFiscalAtual or NotaSaidaEscolhida, builds the screen, types, and compares what is
 * stored before and after. Those statics must be set before the screen is constructed, because
 * construction already loads the note. The database is shared by the whole run, so tests compare
 * differences in stock and use document numbers and days of their own, while the dialog recorder
 * and the list of opened screens are renewed for each test and data row. Tests of a change made at
 * another station take their snapshot with that change already in it, so that a difference can
 * only come from the screen under test.
 */
#include "fiscal/arquivonfe.h"
#include "fiscal/chavenfe.h"
#include "fiscal/exportafortes.h"
#include "fiscal/imprimenota.h"
#include "fiscal/layoutnf.h"
#include "fiscal/notapedido.h"
#include "fiscal/tfrmanaliseentradassaidas.h"
#include "fiscal/procurasnf.h"
#include "fiscal/tfrmdigitacaoblocoseried.h"
#include "fiscal/tfrmgeradornfservico.h"
#include "fiscal/tfrmgeranotafiscal.h"
#include "fiscal/tfrmlayoutnf.h"
#include "fiscal/tfrmnotafiscal.h"
#include "fiscal/tfrmnotassaida.h"
#include "fiscal/totaisnota.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/outraestacao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/telateste.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <QButtonGroup>
#include <QGroupBox>

namespace {

using namespace TelaTeste;

// The schema is named once because two places must agree on it: initTestCase() creates it, and
// typedNoteChangedElsewhere() hands it to the second connection that plays the other workstation.
const QString kSchema = QStringLiteral("tst_telasfiscal");

// Reads the fiscal stock as it stands now. Earlier tests leave it changed, so callers read it
// first and compare the difference: an order of 2 pieces must leave `quota - 2`, whatever the
// figure was at the start.
double Quota(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT quota FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

// The rows a statement reads, every column named with its value as stored:
// NULL apart from an empty text.
QStringList Gravado(const QString &sql, const QVariant &chave)
{
    // The statement must hold exactly one `?`, since one key is bound. A caller that wants a whole
    // table writes `WHERE ?` and passes 1, which is true for every row. Row order is left to the
    // statement, so one that reads several rows needs an ORDER BY, or two equal snapshots could
    // compare as different.
    QStringList linhas;
    for (const QSqlRecord &r : Db::rows(sql, {chave})) {
        QStringList campos;
        // A row becomes one text such as `hremissao=<NULL> Transportador=''`. NULL stands without
        // quotes and a value within them, so a write that turns NULL into an empty text shows up
        // as a change.
        for (int i = 0; i < r.count(); ++i)
            campos << r.fieldName(i) + QLatin1Char('=')
                          + (r.isNull(i) ? QStringLiteral("<NULL>") : QLatin1Char('\'') + r.value(i).toString() + QLatin1Char('\''));
        linhas << campos.join(QLatin1Char(' '));
    }
    return linhas;
}

// The records of one kind, in file order.
QList<QStringList> DoTipo(const QList<QStringList> &registros, const QString &tipo)
{
    // value(0) gives an empty text for a record with no fields, so such a record is passed over
    // instead of being indexed out of range. Callers reach into the result with value(0) for the
    // same reason: a missing record gives empty fields and a failed comparison.
    QList<QStringList> r;
    for (const QStringList &c : registros)
        if (c.value(0) == tipo)
            r << c;
    return r;
}

// A figure as the files write it: a point, no grouping.
double NoArquivo(const QString &texto)
{
    return texto.toDouble();
}

} // namespace

// The fiscal screens driven as a person does.
class TstTelasFiscal : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Names of the screens asked for through the registry, filled by the hook that initTestCase()
    // installs. init() empties it, so a test sees what it opened itself.
    QStringList abertas;

    // Writes an order dated yesterday with one line of product 10 at 5,00 and returns its key, so
    // the order is worth `qt` x 5,00. With `faturado` false the billing date is NULL, which keeps
    // the order off the generator's list until its filter is opened.
    qint64 pedido(int codcli, double qt, bool faturado = true)
    {
        // The unbilled case binds a QVariant that is NULL but typed as a date, so the same
        // statement serves both cases. The key is read from this very insert, before the line is
        // written, because the line needs it.
        const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (codcli, dtpedido, dtfatura, Estatistica, status)"
                                                      " VALUES (?, ?, ?, 'S', 'V')"),
                                       {codcli, Clock::today().addDays(-1),
                                        faturado ? QVariant(Clock::today()) : QVariant(QMetaType(QMetaType::QDate))})
                                  .lastInsertId()
                                  .toLongLong();
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit) VALUES (?, ?, 10, ?, 5)"),
                 {numped, codcli, qt});
        return numped;
    }

    // A note of 1 x 10,00 and 2 x 5,00 (products 10 and 11), ICMS at 17 %
    // on each line (1,70 and 1,70), issued on `dia`.
    qint64 notaDeDuasLinhas(const QDate &dia)
    {
        // Built through GravaNota(), the program's own writer, so the head, the lines and their
        // totals are stored as a generated note's are. The tests that edit this note rely on it
        // starting from agreeing figures: products 20,00, ICMS base 20,00 and ICMS 3,40.
        CabecalhoNotaSaida cab;
        cab.codcli = 1;
        cab.cfop = QStringLiteral("5102");
        QList<ItemNotaSaida> itens;
        // The order of the pairs is part of the fixture: product 10 is the first line and product
        // 11 the second. Tests address the lines by row index, by codprod and by ORDER BY
        // numsaidas, and expect the same line each time.
        for (const auto &[codprod, qt, preco] : {std::tuple{10, 1.0, 10.0}, std::tuple{11, 2.0, 5.0}}) {
            ItemNotaSaida i;
            i.codprod = codprod;
            i.und = QStringLiteral("UN");
            i.qt = qt;
            i.preco = preco;
            i.cst = QStringLiteral("00");
            // Both lines are worth 10,00, 1 x 10,00 and 2 x 5,00, so 17 % gives 1,70 on either.
            // The equal figures make an edit easy to follow: changing one line's ICMS to 5,00 must
            // give 5,00 + 1,70 = 6,70 for the note.
            i.impostos = CalculaImpostosItem(qt, preco, true, 17, 0, 0);
            itens << i;
        }
        const qint64 chave = GravaNota(1, cab, itens).numtranssaida;
        // The date is moved after the note is written, in the head here and in the lines below.
        // Both tables carry it, so moving one of them would leave a note whose rows lie on
        // different days.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET dtemissao = ? WHERE numtranssaida = ?"), {dia, chave});
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET dtemissao = ?, dtsaida = ? WHERE numtranssaida = ?"),
                 {dia, dia, chave});
        return chave;
    }

    // The key's settings, and this workstation's queue holding only the note.
    void enfileiraSo(qint64 numtranssaida)
    {
        // The company's registration number, state code and document model are set here because
        // the NF-e key is built from them. They must be in place before the note is queued, as
        // queueing is what makes the key.
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81'"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodUFEmpresa = 26, ModelDocFiscal = '55'"));
        // Emptied first, so that the file written afterwards holds this one note and
        // GravaArquivoNFe() can be expected to return 1, even when an earlier test failed before
        // it emptied the queue.
        FilaNFe::Esvazia(FilaNFe::Estacao());
        // QCOMPARE returns from the function it stands in, so this helper has to be void. A
        // failure here is recorded against the running test, but the caller goes on with its next
        // statement.
        QCOMPARE(FilaNFe::Enfileira(numtranssaida, FilaNFe::Estacao()), FilaNFe::Resultado::Enfileirada);
    }

    // Counts upwards over the whole run and is not reset by init(). editScreenLineReadersAgree()
    // turns it into a day of its own for each data row and renumberedNoteKeyFollows() into a note
    // number, so rows do not meet each other's notes.
    int m_dias = 0;

private Q_SLOTS:
    // Runs once before the tests. The schema must exist before the first Db call, and the settings
    // below are the ground the tests' expected numbers rest on.
    void initTestCase()
    {
        // The expected texts are Brazilian: "1.234,50" is one thousand two hundred and thirty-four
        // and a half. The locale is fixed here so that they do not depend on the machine the tests
        // run on.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The clock is fixed to the database server's date, not to the local one, because some
        // rows are written with SQL's CURRENT_DATE and others with Clock::today(). Both then give
        // the same day, and a run that passes midnight does not change its dates half way.
        Clock::setFixed(QDateTime(Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate(), QTime(9, 0)));
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("JOAO");
        Session::CodEmpresa = QStringLiteral("1");
        // The company and its customers are all in PE, so the sales here are within the state,
        // which is why the screens are expected to offer 5102 and not 6102.
        Db::exec(QStringLiteral("UPDATE cadempresa SET uf = 'PE', regrecolhimento = '1'"));
        // numnota is the number the next note takes: generatorListsAndGenerates() expects its note
        // to be number 10, which holds because no note is generated before it. CodCliConsumidor 9
        // marks the customer whose orders the generator leaves out, and ClienteEspecial 'S'
        // decides the first state of one of its check boxes.
        Db::exec(QStringLiteral("UPDATE cadparametos SET numnota = 10, SeloFiscal = 20, serienf = '1',"
                                " pericms_interno = 17, pericms_externo = 12, cfop_venda_dentro_estado = '5102',"
                                " cfop_venda_fora_estado = '6102', CodCliConsumidor = 9, ClienteEspecial = 'S'"));
        // One customer for each case: 1 may be invoiced, 2 is barred and carries the reason the
        // refusal must quote, and 9 is the consumer named in the parameters above.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf, HabilitadoNF, MotivoNHabilitado) VALUES"
                                " (1, 'ANA COMERCIO', 'PE', 'S', NULL), (2, 'BRUNO BLOQUEADO', 'PE', 'N', 'CADASTRO VENCIDO'),"
                                " (9, 'CONSUMIDOR', 'PE', 'S', NULL)"));
        // Products 10 and 11 are goods (revenda 'S') with fiscal stock. Product 20 is a service:
        // revenda 'N', no CST and no stock, which is how the service screen tells it from goods.
        // Its price of 80 is the one that screen is expected to fill in.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, cst, percdebicms, quota, revenda, punit) VALUES"
                                " (10, 'CANETA AZUL', 'UN', '00', 17, 100, 'S', 5),"
                                " (11, 'LAPIS PRETO', 'UN', '00', 0, 50, 'S', 1),"
                                " (20, 'MANUTENCAO DE MAQUINA', 'HR', NULL, 0, 0, 'N', 80)"));
        // Where a screen would open another one that is not registered here, the hook notes its
        // name instead. Tests can then check which screen was asked for without building it.
        ScreenRegistry::setMissingScreenHook([this](const QString &c) { abertas << c; });
    }

    // Runs before each test function and before each row of a data-driven one, so neither dialogs
    // nor queued answers pass from one row to the next.
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        abertas.clear();
    }
    // The recorder is dropped here and not left to the assignment in init(): make_unique builds
    // the new object before the old one is destroyed, so two recorders would exist side by side
    // for a moment.
    void cleanup() { dialogs.reset(); }

    // The generator lists billed orders (not the consumer's), refuses a
    // customer barred from invoices with the reason, and generates on a
    // double click, opening the invoice screen on the new note.
    void generatorListsAndGenerates()
    {
        // Four orders, one for each case of the list: billed, not billed, the consumer's and a
        // barred customer's. The barred one is expected on the list, since the refusal comes when
        // the note is asked for and not by hiding the order.
        const qint64 ok = pedido(1, 2);
        const qint64 naoFaturado = pedido(1, 1, false);
        const qint64 consumidor = pedido(9, 1);
        const qint64 bloqueado = pedido(2, 1);
        TfrmGeraNotaFiscal f;
        UiTest::show(&f);
        QVERIFY(f.CheckBox2->isChecked());   // ClienteEspecial 'S'
        QVERIFY(f.CheckBox4->isChecked());
        QVERIFY(!f.CheckBox1->isChecked());
        QVERIFY(LinhaCom(f.DBGrid1, QStringLiteral("numped"), ok) >= 0);
        QVERIFY(LinhaCom(f.DBGrid1, QStringLiteral("numped"), bloqueado) >= 0);
        QCOMPARE(LinhaCom(f.DBGrid1, QStringLiteral("numped"), naoFaturado), -1);
        QCOMPARE(LinhaCom(f.DBGrid1, QStringLiteral("numped"), consumidor), -1);
        // This filter widens the list while the screen is open. The unbilled order, absent a few
        // lines above, must now be found without reopening the screen.
        f.CheckBox3->click();   // also orders not billed at the till
        QVERIFY(LinhaCom(f.DBGrid1, QStringLiteral("numped"), naoFaturado) >= 0);

        // LinhaCom() looks the row up by key each time it is needed. The list is read again after
        // filters and writes, so a row number kept from before could point at another order.
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numped"), bloqueado));
        f.DBGrid1DblClick();
        QVERIFY(dialogs->last().contains(QStringLiteral("O motivo é: CADASTRO VENCIDO")));
        QVERIFY(!NotaValidaDoPedido(bloqueado));

        // The stock is read just before the note is made. The order has 2 pieces, so the check
        // below expects `quota - 2`, and the refused order above must not have taken anything
        // either way.
        const double quota = Quota(10);
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numped"), ok));
        // Enter on the chosen row takes the same path as the double click used for the barred
        // order, so both ways of asking for a note are covered.
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QVERIFY(dialogs->contains(QStringLiteral("Deseja emiti-la agora?")));
        const auto nota = NotaValidaDoPedido(ok);
        QVERIFY(nota);
        QCOMPARE(nota->numnota, 10);
        QCOMPARE(Quota(10), quota - 2);
        QCOMPARE(abertas, QStringList{QStringLiteral("TfrmNotaFiscal")});
        // The generator passes the new note to the invoice screen through this static, not as an
        // argument. If it were not set, the invoice screen would open on whatever note was there
        // before.
        QCOMPARE(NotaFiscalAtual::numtranssaida, nota->numtranssaida);

        // Again: the note is shown, not made twice.
        dialogs->clear();
        // Both records are emptied so that the comparison below shows what the second request
        // opened. Without this the name left by the first would make the list two entries long.
        abertas.clear();
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numped"), ok));
        f.DBGrid1DblClick();
        QVERIFY(dialogs->contains(QStringLiteral("Este pedido já foi faturado. Deseja ver a nota agora?")));
        QCOMPARE(abertas, QStringList{QStringLiteral("TfrmNotaFiscal")});
        // The message alone would not prove that nothing was made, so the heads stored for this
        // order are counted: still one after the second request.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE numped = ?"), {ok}).toInt(), 1);

        // "Desistiu da Compra" takes the order off the list.
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numped"), naoFaturado));
        // `naoFaturado` is on the list at this point because the filter was opened above, so its
        // absence afterwards is the work of this action and not of the filter.
        f.NoFaturar1->trigger();
        QCOMPARE(LinhaCom(f.DBGrid1, QStringLiteral("numped"), naoFaturado), -1);
    }

    // The invoice screen: taxes typed with a thousands point add to the
    // total; a note sent as NF-e cannot be changed.
    void invoiceScreenEditsAndLocks()
    {
        // The order is worth 4 x 5,00 = 20,00, the base for the total expected further down.
        const NotaGerada n = GeraNotaDoPedido(pedido(1, 4), 1, true);   // 4 x 5,00
        // The invoice screen takes no argument: it loads the note these three statics name while
        // it is being constructed. They have to be set before the object is built, and showing it
        // later does not load another note.
        NotaFiscalAtual::numnota = n.numnota;
        NotaFiscalAtual::codcli = 1;
        NotaFiscalAtual::numtranssaida = n.numtranssaida;
        {
            TfrmNotaFiscal f;
            UiTest::show(&f);
            QCOMPARE(f.grdItens->quantidade(), 1);
            QVERIFY(f.edtNatOper->text().startsWith(QStringLiteral("VENDA DE MERCADORIA")));
            QVERIFY(!f.edtVlIPI->isEnabled());
            // The boxes open only for an edit. Printing is closed for as long as it lasts, so that
            // a note cannot be printed with figures that are not stored yet, and opens again after
            // the save.
            f.btnAlterar->click();
            QVERIFY(f.edtVlIPI->isEnabled());
            QVERIFY(!f.btnImprimir->isEnabled());
            f.PageControl1->setCurrentIndex(1);
            // The point is read as a thousands separator: 20,00 of products + 1.234,50 of IPI =
            // 1.254,50. Read as a decimal point it would give a total of about 21 and the box
            // would show it.
            Digita(f.edtVlIPI, QStringLiteral("1.234,50"));
            QCOMPARE(f.edtTotal->text(), QStringLiteral("1.254,50"));
            Digita(f.edtTransportador, QStringLiteral("TRANSLOG"));
            // The box is emptied and left with Tab, as a person would do it, because the zero is
            // put in when the box is left and not when it is cleared.
            UiTest::foca(f.edtDespAcess);
            f.edtDespAcess->clear();
            QTest::keyClick(f.edtDespAcess, Qt::Key_Tab);
            QCOMPARE(f.edtDespAcess->text(), QStringLiteral("0"));
            // The second freight choice is stored as the word 'DESTINATARIO' and not as a number,
            // which the read below checks.
            f.modalidades->button(1)->click();
            f.btnSalvar->click();
            QVERIFY(f.btnImprimir->isEnabled());
        }
        // Read from the table after the screen has gone out of scope, so the values come from what
        // was saved and not from the boxes.
        const auto h = Db::first(QStringLiteral("SELECT VlIPI, vlnota, Transportador, ModFrete FROM nfsaidas"
                                                " WHERE numtranssaida = ?"),
                                 {n.numtranssaida});
        QCOMPARE(h->value(0).toDouble(), 1234.5);
        QCOMPARE(h->value(1).toDouble(), 1254.5);
        QCOMPARE(h->value(2).toString(), QStringLiteral("TRANSLOG"));
        QCOMPARE(h->value(3).toString(), QStringLiteral("DESTINATARIO"));

        // A protocol number is what marks a note as sent. It is written straight into the table,
        // and the screen is then built anew because the lock is decided when the note is loaded.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET ProtocoloNFe = '1' WHERE numtranssaida = ?"), {n.numtranssaida});
        dialogs->clear();
        TfrmNotaFiscal f;
        // This screen is constructed but not shown: the warning and the locked button must be
        // there already, which ties the lock to loading and not to the show event. Printing stays
        // open, since it does not change the note.
        QVERIFY(dialogs->contains(QStringLiteral("Esta nota é NFe e foi enviada para a SEFAZ")));
        QVERIFY(!f.btnAlterar->isEnabled());
        QVERIFY(f.btnImprimir->isEnabled());
    }

    // The invoice screen's writes go through the same check as the
    // editor's: a note sent or deleted, or a line deleted, at another
    // station meanwhile is refused in Portuguese, what was typed stays and
    // nothing is written.
    void invoiceScreenNoteChangedElsewhere_data()
    {
        // The screen has two places that write, the head's Salvar and the panel with a line's
        // rates. The rows run both, because a check placed in one of them would leave the other
        // open.
        QTest::addColumn<QString>("outraEstacao");   // ? is the note's key
        QTest::addColumn<bool>("aliquotas");         // the line's rates panel, else the head's Salvar
        QTest::addColumn<QString>("recusa");
        QTest::newRow("sent, Salvar") << "UPDATE nfsaidas SET ProtocoloNFe = '126260000012345' WHERE numtranssaida = ?"
                                      << false << "enviada para a SEFAZ";
        QTest::newRow("deleted, Salvar") << "DELETE FROM nfsaidas WHERE numtranssaida = ?" << false
                                         << "Esta nota não existe mais";
        QTest::newRow("line deleted, rates") << "DELETE FROM nfsaidasitens WHERE numtranssaida = ?" << true
                                             << "Este item não existe mais";
    }
    void invoiceScreenNoteChangedElsewhere()
    {
        QFETCH(QString, outraEstacao);
        QFETCH(bool, aliquotas);
        QFETCH(QString, recusa);
        const NotaGerada n = GeraNotaDoPedido(pedido(1, 1), 1, true);
        NotaFiscalAtual::numnota = n.numnota;
        NotaFiscalAtual::codcli = 1;
        NotaFiscalAtual::numtranssaida = n.numtranssaida;
        // Reads the two tables whole and not just this note, so that a write landing on another
        // note or line is caught as well. `WHERE ?` bound to 1 selects every row.
        const auto tudo = [] {
            return Gravado(QStringLiteral("SELECT * FROM nfsaidas WHERE ? ORDER BY numtranssaida"), 1)
                   + Gravado(QStringLiteral("SELECT * FROM nfsaidasitens WHERE ? ORDER BY numsaidas"), 1);
        };
        TfrmNotaFiscal f;
        UiTest::show(&f);
        QLineEdit *caixa = nullptr;
        // The rates panel works on the chosen line, so a row is selected first. The head's boxes
        // need Alterar and the second page before they can be typed in.
        if (aliquotas) {
            f.grdItens->setCurrentIndex(f.grdItens->model()->index(0, 0));
            f.AlteraAliquotas1->trigger();
            caixa = f.edtItemAliqICMS;
        } else {
            f.btnAlterar->click();
            f.PageControl1->setCurrentIndex(1);
            caixa = f.edtVlIPI;
        }
        UiTest::type(caixa, QStringLiteral("7,00"));
        // The order of these steps is the test: the screen has loaded the note and holds typed
        // text, and then the row changes behind it. Changed before the screen was built, the note
        // would simply load in its new state.
        Db::exec(outraEstacao, {n.numtranssaida});
        // Taken after the other station's change and before the save. The comparison at the end
        // then shows what this screen wrote, which must be nothing, and does not trip over the
        // change itself.
        const QStringList antes = tudo();
        dialogs->clear();
        (aliquotas ? f.btnFecharAliquotas : f.btnSalvar)->click();
        QVERIFY2(dialogs->last().contains(recusa), qPrintable(dialogs->last()));
        QVERIFY2(dialogs->last().contains(QStringLiteral("Nada foi gravado")), qPrintable(dialogs->last()));
        // The refusal must leave the person's text in the box, still open and visible, so that it
        // is not lost together with the save.
        QCOMPARE(caixa->text(), QStringLiteral("7,00"));
        QVERIFY(caixa->isEnabled() && caixa->isVisible());
        QCOMPARE(tudo(), antes);
    }

    // The observation takes the 100 characters the form prints, an emoji
    // one of them; one more is refused and nothing is stored.
    void invoiceObservation_data()
    {
        QTest::addColumn<QString>("obs");
        QTest::addColumn<bool>("aceita");
        // Each emoji lies outside the basic plane and takes two QChars, so a hundred of them have
        // a size() of 200. The row passes only if the limit counts characters; a check on size()
        // would refuse it.
        QString cem;
        for (int i = 0; i < 100; ++i)
            cem += QStringLiteral("\U0001F4C4");
        QTest::newRow("100 emoji") << cem << true;
        // One letter more gives 101 characters, the number the refusal must quote. By QChars the
        // same text would be counted as 201.
        QTest::newRow("101 characters") << cem + QStringLiteral("A") << false;
    }
    void invoiceObservation()
    {
        QFETCH(QString, obs);
        QFETCH(bool, aceita);
        const NotaGerada n = GeraNotaDoPedido(pedido(1, 1), 1, true);
        NotaFiscalAtual::numnota = n.numnota;
        NotaFiscalAtual::codcli = 1;
        NotaFiscalAtual::numtranssaida = n.numtranssaida;
        // The generated note may already carry an observation, so the refused case is compared
        // with what was stored before and not with an empty text.
        const QString antes =
            Db::scalar(QStringLiteral("SELECT OBS FROM nfsaidas WHERE numtranssaida = ?"), {n.numtranssaida}).toString();
        TfrmNotaFiscal f;
        UiTest::show(&f);
        f.btnAlterar->click();
        // The text is set as a whole and not key by key, so a limit applied to key presses alone
        // would not stop it. The check has to stand in the save.
        f.Memo1->setPlainText(obs);   // pasted
        dialogs->clear();
        f.btnSalvar->click();
        const QString gravada =
            Db::scalar(QStringLiteral("SELECT OBS FROM nfsaidas WHERE numtranssaida = ?"), {n.numtranssaida}).toString();
        if (aceita) {
            // No dialog at all is the sign that the save went through; the text is then compared
            // in full, which also shows that the four-byte characters survive the column.
            QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
            QCOMPARE(gravada, obs);
        } else {
            QCOMPARE(dialogs->last(), QStringLiteral("A observação da nota pode ter no máximo 100 caracteres (tem 101)."));
            QCOMPARE(gravada, antes);
        }
    }

    // Série D: a new note with two lines lowers the fiscal stock; Cancelar
    // removes it and gives the stock back; a line needs customer and number.
    void serieDCancelGivesStockBack()
    {
        // Both products' stock is read before anything is typed, so that the figures after
        // Cancelar can be compared with the true starting point.
        const double q10 = Quota(10), q11 = Quota(11);
        TfrmDigitacaoBlocoSerieD f;
        UiTest::show(&f);
        // The kind of note is chosen before Novo, and the new note takes its series from it: "D"
        // here. serieDDeleteLineAndNote() leaves the choice alone and gets "NF1".
        f.tipos->button(1)->click();   // Cupom Série "D"
        f.btnNovo->click();
        QCOMPARE(f.modo(), TfrmDigitacaoBlocoSerieD::Modo::Novo);
        // Novo has already stored a head, which is why a key exists before any box is filled in.
        // That is also why Cancelar has something to delete later on.
        const qint64 chave = f.numtranssaida();
        QCOMPARE(f.edtSerie->text(), QStringLiteral("D"));
        QCOMPARE(f.edtCfop->text(), QStringLiteral("5102"));
        Digita(f.edtCodProd, QStringLiteral("10"));
        QVERIFY(f.btnInserir->isEnabled());
        // Inserir is open once there is a product, but the head is checked first: the customer,
        // then the number. The two refusals come in that order, one at a time, and the count below
        // shows that neither attempt left a line.
        f.btnInserir->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor, informe o código de um cliente válido para se continuar o processo."));
        Digita(f.edtCodCli, QStringLiteral("1"));
        QVERIFY(f.lblCliente->text().startsWith(QStringLiteral("ANA COMERCIO")));
        f.btnInserir->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Não há número de nota informado. Você deve informar antes de prosseguir."));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidasitens WHERE numtranssaida = ?"), {chave}).toInt(), 0);
        Digita(f.edtNumNota, QStringLiteral("555"));
        Digita(f.edtCodProd, QStringLiteral("10"));
        Digita(f.edtQtde, QStringLiteral("3"));
        // The total is quantity x price, 3 x 2,50 = 7,50.
        Digita(f.edtPRVenda, QStringLiteral("2,50"));
        QCOMPARE(f.edtTotal->text(), QStringLiteral("7,50"));
        Digita(f.edtPercICMS, QStringLiteral("17"));
        QCOMPARE(f.edtBICMS->text(), QStringLiteral("2,50"));   // the unit price shows as base
        // The ICMS is worked out on the line's total, although the base box shows the unit price:
        // 17 % of 7,50 is 1,275, shown as 1,28. On the 2,50 in the base box it would be 0,43.
        QCOMPARE(f.edtVlICMS->text(), QStringLiteral("1,28"));
        f.btnInserir->click();
        Digita(f.edtCodProd, QStringLiteral("11"));
        Digita(f.edtQtde, QStringLiteral("2"));
        Digita(f.edtPRVenda, QStringLiteral("1"));
        f.btnInserir->click();
        QCOMPARE(f.grdItens->quantidade(), 2);
        // The stock goes down when a line is inserted and not when the note is saved: Salvar has
        // not been pressed yet, and product 10 is already 3 lower and product 11 already 2 lower.
        QCOMPARE(Quota(10), q10 - 3);
        QCOMPARE(Quota(11), q11 - 2);
        // A line carries its own copy of the head's number, series, customer and CFOP, taken when
        // it was inserted. The query checks these copies along with the line's own figures.
        const auto linha = Db::first(QStringLiteral("SELECT numnota, serie, codcli, cfop, bsicms, aliqicms, qtsaiger, CST"
                                                    " FROM nfsaidasitens WHERE numtranssaida = ? AND codprod = 10"),
                                     {chave});
        QCOMPARE(linha->value(0).toInt(), 555);
        QCOMPARE(linha->value(1).toString(), QStringLiteral("D"));
        QCOMPARE(linha->value(2).toInt(), 1);
        QCOMPARE(linha->value(3).toString(), QStringLiteral("5102"));
        QCOMPARE(linha->value(4).toDouble(), 2.5);
        QCOMPARE(linha->value(5).toDouble(), 17.0);
        QCOMPARE(linha->value(6).toDouble(), 3.0);
        QCOMPARE(linha->value(7).toString(), QStringLiteral("00"));

        // The answer is queued before the click, because Cancelar asks for a confirmation and the
        // recorder needs the reply at hand.
        dialogs->answers = {true};
        f.btnCancelar->click();
        // Both lines' quantities come back, and afterwards neither the head nor a line of this key
        // may be left. A line without its head would keep the number taken and go unseen on the
        // screens.
        QCOMPARE(Quota(10), q10);
        QCOMPARE(Quota(11), q11);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE numtranssaida = ?"), {chave}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidasitens WHERE numtranssaida = ?"), {chave}).toInt(), 0);
        QCOMPARE(f.modo(), TfrmDigitacaoBlocoSerieD::Modo::Parado);
    }

    // A saved Série D note: one line deleted gives its quantity back; Excluir
    // removes the note and gives the rest back; the search finds it by type.
    void serieDDeleteLineAndNote()
    {
        const double q10 = Quota(10);
        TfrmDigitacaoBlocoSerieD f;
        UiTest::show(&f);
        f.btnNovo->click();
        const qint64 chave = f.numtranssaida();
        Digita(f.edtCodCli, QStringLiteral("1"));
        Digita(f.edtNumNota, QStringLiteral("77"));
        // Two lines of the same product, 4 and 1 pieces. They share the product's code, so the one
        // to delete has to be found by its quantity, and the stock tells which one went: 5 lower
        // with both, 1 lower once the 4 are given back.
        for (const QString &qt : {QStringLiteral("4"), QStringLiteral("1")}) {
            Digita(f.edtCodProd, QStringLiteral("10"));
            Digita(f.edtQtde, qt);
            Digita(f.edtPRVenda, QStringLiteral("1"));
            f.btnInserir->click();
        }
        QCOMPARE(Quota(10), q10 - 5);
        f.btnSalvar->click();
        // No kind was chosen on this screen, so the first one applies and the note is stored as
        // "NF1". The search further down depends on this: the note must be missing from the list
        // of series D.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT serie FROM nfsaidas WHERE numtranssaida = ?"), {chave}).toString(),
                 QStringLiteral("NF1"));

        // The note is loaded again by its key and opened with Alterar, so the line is deleted from
        // a saved note and not from one that is still new.
        f.Localiza(chave);
        f.btnAlterar->click();
        Escolhe(f.grdItens, LinhaCom(f.grdItens, QStringLiteral("qtsaida"), 4.0));
        f.ExcluirItem1->trigger();
        // 4 of the 5 pieces come back at once. The last one is given back when the note is deleted
        // below, which brings the stock to where it started.
        QCOMPARE(Quota(10), q10 - 1);
        QCOMPARE(f.grdItens->quantidade(), 1);
        f.btnSalvar->click();

        {
            // The search window gets the pad screen as its parent and loads the chosen note into
            // it. That is why the checks after this block look at `f` and not at the search.
            TfrmProcNF procura(&f);
            QCOMPARE(LinhaCom(procura.DBGrid1, QStringLiteral("numtranssaida"), chave), -1);   // "Cupom Fiscal": serie D
            procura.tipos->button(1)->click();
            const int linha = LinhaCom(procura.DBGrid1, QStringLiteral("numtranssaida"), chave);
            QVERIFY(linha >= 0);
            Escolhe(procura.DBGrid1, linha);
            procura.DBGrid1DblClick();
        }
        // Excluir below acts on the note the screen is showing, so the test first makes sure that
        // the search has brought back the right one.
        QCOMPARE(f.numtranssaida(), chave);
        QCOMPARE(f.edtNumNota->text(), QStringLiteral("77"));
        f.btnExcluir->click();
        QVERIFY(dialogs->contains(QStringLiteral("Nota fiscal excluída com sucesso.")));
        QCOMPARE(Quota(10), q10);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE numtranssaida = ?"), {chave}).toInt(), 0);
    }

    // Service notes: a service line with its complement; a zero quantity is
    // one; deleting a line takes it off the total; goods are no services.
    void serviceInvoice()
    {
        TfrmGeradorNFServico f;
        UiTest::show(&f);
        f.btnNovo->click();
        const qint64 chave = f.numtranssaida();
        // Novo writes the head at once, marked 'S' for service and still without a customer. The
        // customer must be NULL and not 0, as no customer has been typed yet.
        const auto h = Db::first(QStringLiteral("SELECT tipo, EntSai, codcli FROM nfsaidas WHERE numtranssaida = ?"), {chave});
        QCOMPARE(h->value(0).toString(), QStringLiteral("S"));
        QCOMPARE(h->value(1).toString(), QStringLiteral("SAIDA"));
        QVERIFY(h->value(2).isNull());
        Digita(f.edtCodCli, QStringLiteral("1"));
        Digita(f.edtnota, QStringLiteral("900"));
        dialogs->answers = {false};
        // Product 10 exists but has revenda 'S', so it must be answered as if there were no such
        // service.
        Digita(f.edtCodProd, QStringLiteral("10"));   // goods, not a service
        QVERIFY(dialogs->contains(QStringLiteral("Não foi encontrado esse serviço.")));
        Digita(f.edtCodProd, QStringLiteral("20"));
        // The price comes from the product's own record, 80, as soon as its code is typed. It can
        // be typed over, as the second line does with 15.
        QCOMPARE(f.edtValor->text(), QStringLiteral("80,00"));
        // A quantity of zero is turned into 1 in the box itself, where the person sees it, and not
        // silently when the line is stored.
        Digita(f.edtQt, QStringLiteral("0"));
        QCOMPARE(f.edtQt->text(), QStringLiteral("1"));
        Digita(f.edtQt, QStringLiteral("2"));
        f.btnInserir->click();
        Digita(f.edtCodProd, QStringLiteral("20"));
        Digita(f.edtValor, QStringLiteral("15"));
        f.btnInserir->click();
        QCOMPARE(f.grdItens->quantidade(), 2);
        // The head's value is kept up with each line inserted: 2 x 80,00 = 160,00, and the second
        // line, whose quantity was not typed, counts once: 160,00 + 15,00 = 175,00.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlnota FROM nfsaidas WHERE numtranssaida = ?"), {chave}).toDouble(), 175.0);

        Escolhe(f.grdItens, 0);
        f.InformarComplemento1->trigger();
        QVERIFY(f.pnlComplemento->isVisible());
        UiTest::type(f.Complemento, QStringLiteral("TROCA DE CORREIA"));
        f.btnFecharComplemento->click();
        // The grid shows the product's name and the complement joined by a blank. The complement
        // itself lies in a table of its own, tied to the line by NumSaidas.
        QCOMPARE(f.grdItens->modelo()->registro(0).value(QStringLiteral("Descricao")).toString(),
                 QStringLiteral("MANUTENCAO DE MAQUINA TROCA DE CORREIA"));

        // The line of 15,00 is the second one, so the total goes back to 160,00. The complement
        // belongs to the first line and must survive.
        Escolhe(f.grdItens, 1);
        f.ExcluirItem1->trigger();
        QCOMPARE(f.grdItens->quantidade(), 1);
        const auto t = Db::first(QStringLiteral("SELECT vlnota, vlprod FROM nfsaidas WHERE numtranssaida = ?"), {chave});
        QCOMPARE(t->value(0).toDouble(), 160.0);
        QCOMPARE(t->value(1).toDouble(), 160.0);
        // The complements are counted twice, here through the join with this note's lines and then
        // in the whole table. Both giving 1 means that the complement belongs to a line of this
        // note and that none is left without a line.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcomplementoitens c JOIN nfsaidasitens i"
                                           " ON i.numsaidas = c.NumSaidas WHERE i.numtranssaida = ?"),
                            {chave})
                     .toInt(),
                 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcomplementoitens")).toInt(), 1);
        f.btnSalvar->click();
        QCOMPARE(f.modo(), TfrmGeradorNFServico::Modo::Localizada);

        // A new note cancelled is not left behind as an empty header.
        f.btnNovo->click();
        // The key is read before Cancelar, as afterwards the screen no longer shows the note and
        // there would be nothing to look for in the table.
        const qint64 vazia = f.numtranssaida();
        f.btnCancelar->click();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE numtranssaida = ?"), {vazia}).toInt(), 0);
    }

    // Service notes have no series: two of one number are one document.
    // The second nº 950 typed on the screen is refused where its head is
    // first written (its first line), naming the first, with its number
    // kept in the box and no line stored; another number takes the line and
    // saves.
    void serviceNoteNumberOnce()
    {
        // Does the same typing on whichever screen it is given, up to the first line's insert. The
        // dialogs are cleared just before that click, so what the caller reads with last() comes
        // from the insert.
        const auto nota = [&](TfrmGeradorNFServico &f) {
            UiTest::show(&f);
            f.btnNovo->click();
            Digita(f.edtCodCli, QStringLiteral("1"));
            Digita(f.edtnota, QStringLiteral("950"));
            Digita(f.edtCodProd, QStringLiteral("20"));
            Digita(f.edtQt, QStringLiteral("1"));
            dialogs->clear();
            f.btnInserir->click();
        };
        TfrmGeradorNFServico primeira;
        nota(primeira);
        QCOMPARE(primeira.grdItens->quantidade(), 1);
        dialogs->answers = {true};
        primeira.btnSalvar->click();
        QCOMPARE(primeira.modo(), TfrmGeradorNFServico::Modo::Localizada);
        // The second screen is opened while the first still exists with its note saved, as two
        // windows would be. Its insert is the moment at which the number is written to the head
        // and compared with the others.
        TfrmGeradorNFServico segunda;
        nota(segunda);
        // The text is built from the first note's stored key and date, so the refusal has to name
        // the right document and not merely say that the number is taken.
        QCOMPARE(dialogs->last(), QStringLiteral("A nota número 950 já existe (Nº Selo %1, emitida em %2): uma nota não"
                                                 " pode ter o número de outra. Nada foi gravado.")
                                      .arg(primeira.numtranssaida())
                                      .arg(Db::scalar(QStringLiteral("SELECT dtemissao FROM nfsaidas WHERE numtranssaida = ?"),
                                                      {primeira.numtranssaida()})
                                               .toDate()
                                               .toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(segunda.edtnota->text(), QStringLiteral("950"));
        QCOMPARE(segunda.grdItens->quantidade(), 0);
        // Novo had already stored a head for the second note, so the head itself may exist. What
        // must not exist is a second head carrying number 950.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidas WHERE tipo = 'S' AND numnota = 950")).toInt(), 1);
        // Typing another number is enough to go on in the same window: the refused insert left the
        // screen usable, and the same line is accepted under 951.
        Digita(segunda.edtnota, QStringLiteral("951"));
        Digita(segunda.edtCodProd, QStringLiteral("20"));
        segunda.btnInserir->click();
        QCOMPARE(segunda.grdItens->quantidade(), 1);
        dialogs->answers = {true};
        segunda.btnSalvar->click();
        QCOMPARE(segunda.modo(), TfrmGeradorNFServico::Modo::Localizada);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM nfsaidas WHERE numtranssaida = ?"), {segunda.numtranssaida()})
                     .toInt(),
                 951);
    }

    // The Série D and service note screens write a note's head, lines and
    // complements only through the one check: while the screen shows the
    // note, another workstation deletes it or sends it to SEFAZ, holding it
    // until this one waits for it. Each write is refused in Portuguese,
    // nothing is written (no line inserted or deleted, the fiscal stock as it
    // was) and what was typed stays in its box.
    void typedNoteChangedElsewhere_data()
    {
        // Each row pairs one of the screen's writing actions with one of two changes at the other
        // station. The refusal depends on the change and not on the action, which is why the two
        // texts are defined once below.
        QTest::addColumn<QString>("tela");           // "D": Série D; "S": service note
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("outraEstacao");   // ? is the note's key
        QTest::addColumn<QString>("recusa");
        // Deleting removes the head but not the lines, so a screen that looked only at its lines
        // would still find them and go on writing.
        const QString apaga = QStringLiteral("DELETE FROM nfsaidas WHERE numtranssaida = ?");
        const QString transmite = QStringLiteral("UPDATE nfsaidas SET ProtocoloNFe = '126260000012345' WHERE numtranssaida = ?");
        const QString apagada = QStringLiteral("Esta nota não existe mais"), enviada = QStringLiteral("enviada para a SEFAZ");
        QTest::newRow("Série D, deleted, Inserir") << "D" << "Inserir" << apaga << apagada;
        QTest::newRow("Série D, sent, Inserir") << "D" << "Inserir" << transmite << enviada;
        QTest::newRow("Série D, deleted, Excluir Item") << "D" << "Excluir Item" << apaga << apagada;
        QTest::newRow("Série D, sent, Salvar") << "D" << "Salvar" << transmite << enviada;
        QTest::newRow("Série D, sent, Cancelar a new note") << "D" << "Cancelar" << transmite << enviada;
        QTest::newRow("Série D, deleted, Cancelar Alterar") << "D" << "Cancelar Alterar" << apaga << apagada;
        QTest::newRow("Série D, sent, Excluir") << "D" << "Excluir" << transmite << enviada;
        QTest::newRow("service, deleted, Inserir") << "S" << "Inserir" << apaga << apagada;
        QTest::newRow("service, sent, Excluir Item") << "S" << "Excluir Item" << transmite << enviada;
        QTest::newRow("service, deleted, complement") << "S" << "Complemento" << apaga << apagada;
        QTest::newRow("service, sent, Salvar") << "S" << "Salvar" << transmite << enviada;
        QTest::newRow("service, sent, Cancelar a new note") << "S" << "Cancelar" << transmite << enviada;
        QTest::newRow("service, deleted, Excluir") << "S" << "Excluir" << apaga << apagada;
    }
    void typedNoteChangedElsewhere()
    {
        QFETCH(QString, tela);
        QFETCH(QString, acao);
        QFETCH(QString, outraEstacao);
        QFETCH(QString, recusa);
        // Every note, line, complement and fiscal stock as stored.
        const auto tudo = [] {
            // Four tables are read, since the actions touch all of them: inserting and deleting
            // lines moves stock, and a service line may have a complement. A half-finished write
            // would show in one of them.
            return Gravado(QStringLiteral("SELECT * FROM nfsaidas WHERE ? ORDER BY numtranssaida"), 1)
                   + Gravado(QStringLiteral("SELECT * FROM nfsaidasitens WHERE ? ORDER BY numsaidas"), 1)
                   + Gravado(QStringLiteral("SELECT * FROM cadcomplementoitens WHERE ? ORDER BY NumSaidas"), 1)
                   + Gravado(QStringLiteral("SELECT codprod, quota FROM cadprod WHERE ? ORDER BY codprod"), 1);
        };
        // Owns whichever of the two screens the row needs. The lambdas in `escreve` keep a plain
        // pointer to it, so it has to outlive them, which it does by being declared before.
        std::unique_ptr<QWidget> janela;
        qint64 chave = 0;
        QLineEdit *caixa = nullptr;   // what was typed for the write, kept
        // The write under test is prepared here and run later. The screen must be completely typed
        // before the other station takes the note, and the click must come after, so the two are
        // separated by this call.
        std::function<void()> escreve;
        // Answers for the preparation, where saving may ask something. They are replaced by a
        // single one before the write itself, so no leftover reply is carried into it.
        dialogs->answers = {true, true, true};
        if (tela == QLatin1String("D")) {
            auto *f = new TfrmDigitacaoBlocoSerieD;
            janela.reset(f);
            UiTest::show(f);
            f->btnNovo->click();
            chave = f->numtranssaida();
            Digita(f->edtCodCli, QStringLiteral("1"));
            // Each row's pad note its own document: a number and series
            // another note holds is refused.
            static int numero = 554;
            // The counter is static and so lives on from row to row, giving each note a number of
            // its own. Some notes are still in the table after their row, and a repeated number
            // would be refused for that reason instead of the one tested.
            Digita(f->edtNumNota, QString::number(++numero));
            Digita(f->edtCodProd, QStringLiteral("10"));
            Digita(f->edtQtde, QStringLiteral("3"));
            Digita(f->edtPRVenda, QStringLiteral("2"));
            f->btnInserir->click();
            QCOMPARE(f->grdItens->quantidade(), 1);
            if (acao == QLatin1String("Inserir")) {
                // The first line is stored and the second only typed. The insert is then the write
                // that must be refused, and the typed quantity is what must still be in its box.
                Digita(f->edtCodProd, QStringLiteral("11"));
                Digita(f->edtQtde, QStringLiteral("2"));
                caixa = f->edtQtde;
                escreve = [f] { f->btnInserir->click(); };
            } else if (acao == QLatin1String("Excluir Item")) {
                Escolhe(f->grdItens, 0);
                escreve = [f] { f->ExcluirItem1->trigger(); };
            } else if (acao == QLatin1String("Salvar")) {
                Digita(f->edtNumNota, QStringLiteral("556"));
                caixa = f->edtNumNota;
                escreve = [f] { f->btnSalvar->click(); };
            } else if (acao == QLatin1String("Cancelar")) {
                escreve = [f] { f->btnCancelar->click(); };
            } else if (acao == QLatin1String("Cancelar Alterar")) {
                // Cancelling an edit is a different path from cancelling a new note: the note was
                // saved once, so Cancelar has to restore the old state and not delete the note. It
                // writes too, and so it has to be refused too.
                f->btnSalvar->click();
                f->btnAlterar->click();
                Digita(f->edtNumNota, QStringLiteral("556"));
                escreve = [f] { f->btnCancelar->click(); };
            } else {
                // Excluir works on a saved note, so the note is saved first.
                f->btnSalvar->click();
                escreve = [f] { f->btnExcluir->click(); };
            }
        } else {
            auto *f = new TfrmGeradorNFServico;
            janela.reset(f);
            UiTest::show(f);
            f->btnNovo->click();
            chave = f->numtranssaida();
            Digita(f->edtCodCli, QStringLiteral("1"));
            // Each row's service note its own document, as the pad's above.
            static int servico = 930;
            Digita(f->edtnota, QString::number(++servico));
            Digita(f->edtCodProd, QStringLiteral("20"));
            Digita(f->edtQt, QStringLiteral("2"));
            f->btnInserir->click();
            QCOMPARE(f->grdItens->quantidade(), 1);
            if (acao == QLatin1String("Inserir")) {
                Digita(f->edtCodProd, QStringLiteral("20"));
                Digita(f->edtValor, QStringLiteral("15"));
                caixa = f->edtValor;
                escreve = [f] { f->btnInserir->click(); };
            } else if (acao == QLatin1String("Excluir Item")) {
                Escolhe(f->grdItens, 0);
                escreve = [f] { f->ExcluirItem1->trigger(); };
            } else if (acao == QLatin1String("Complemento")) {
                Escolhe(f->grdItens, 0);
                f->InformarComplemento1->trigger();
                // The complement is typed into its panel but not stored yet: closing the panel is
                // what writes it.
                UiTest::type(f->Complemento, QStringLiteral("TROCA DE CORREIA"));
                caixa = f->Complemento;
                escreve = [f] { f->btnFecharComplemento->click(); };
            } else if (acao == QLatin1String("Salvar")) {
                Digita(f->edtnota, QStringLiteral("901"));
                caixa = f->edtnota;
                escreve = [f] { f->btnSalvar->click(); };
            } else if (acao == QLatin1String("Cancelar")) {
                escreve = [f] { f->btnCancelar->click(); };
            } else {
                f->btnSalvar->click();
                escreve = [f] { f->btnExcluir->click(); };
            }
        }
        // Guards the rest of the test: with key 0 the other station would change nothing, and the
        // refusal would be missing for the wrong reason.
        QVERIFY(chave != 0);
        const QString digitado = caixa ? caixa->text() : QString();
        dialogs->answers = {true};
        // Started only now, so that the preparation above still worked on an untouched note. From
        // here on the note is held by a second connection until that connection ends.
        TestDb::OutraEstacao outra(kSchema, outraEstacao, {chave}, Db::main(), 1);
        // The other station's change is still open at this point. The snapshot is compared with a
        // read made after that station has ended, so it must already contain the change, which an
        // ordinary read would not show before the commit.
        const QStringList antes = TestDb::LeComOQueOutraSegura(tudo);
        dialogs->clear();
        escreve();
        // The other station is finished before anything is judged, and its own errors are looked
        // at first: had its statement failed, the refusal checked next would say nothing.
        outra.termina();
        QVERIFY2(outra.problema().isEmpty(), qPrintable(outra.problema()));
        QVERIFY2(dialogs->last().contains(recusa), qPrintable(dialogs->last()));
        QVERIFY2(dialogs->last().contains(QStringLiteral("Nada foi gravado")), qPrintable(dialogs->last()));
        // A refusal followed by a message of success would leave the person believing the write
        // was done, so the whole record is searched and not just the last entry.
        QVERIFY(!dialogs->contains(QStringLiteral("sucesso")));
        QCOMPARE(tudo(), antes);
        if (caixa)
            QCOMPARE(caixa->text(), digitado);
        if (acao == QLatin1String("Complemento")) {
            // Nothing to store it in: the next "&X Fechar" closes the panel.
            auto *f = static_cast<TfrmGeradorNFServico *>(janela.get());
            // After the refusal the panel stays open with the text in it, so that the text can
            // still be copied. A second click closes it without trying to write again; otherwise a
            // deleted line would keep the person in the panel for good.
            QVERIFY(f->pnlComplemento->isVisible());
            f->btnFecharComplemento->click();
            QVERIFY(!f->pnlComplemento->isVisible());
            QCOMPARE(tudo(), antes);
        }
    }

    // The cancel screen: series filter, cancelling once, cancelled in red;
    // the view screen finds notes by the start of the key.
    void cancelAndViewScreens()
    {
        const qint64 numped = pedido(1, 6);
        const NotaGerada n = GeraNotaDoPedido(numped, 1, true);
        // Read after the note has taken its 6 pieces, so cancelling must bring the stock to `quota
        // + 6`.
        const double quota = Quota(10);
        TfrmCancelamentoNFSaida f;
        UiTest::show(&f);
        int linha = LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), n.numtranssaida);
        QVERIFY(linha >= 0);   // serie '1': "Notas Fiscais"
        // Another series is chosen and the note must leave the list; the fourth choice brings it
        // back. The cancel further down is done from that wider list.
        f.tipos->button(1)->click();
        QCOMPARE(LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), n.numtranssaida), -1);
        f.tipos->button(3)->click();
        f.filtros->button(0)->click();
        QCOMPARE(f.Label1->text(), QStringLiteral("Digite o número da nota desejada"));
        UiTest::type(f.Edit1, QString::number(n.numnota));
        linha = LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), n.numtranssaida);
        QVERIFY(linha >= 0);
        Escolhe(f.DBGrid1, linha);
        // Cancelling gives the stock back and frees the order, which no longer has a valid note,
        // but the note's row stays on the list.
        f.CancelamentoNF1->trigger();
        QCOMPARE(Quota(10), quota + 6);
        QVERIFY(!NotaValidaDoPedido(numped));
        // The list has been read again, so the row is looked up once more before its colour is
        // asked for. The colour comes from the model's foreground role, so the test needs no look
        // at the pixels.
        linha = LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), n.numtranssaida);
        QCOMPARE(f.DBGrid1->model()->data(f.DBGrid1->model()->index(linha, 0), Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::red));
        Escolhe(f.DBGrid1, linha);
        dialogs->clear();
        // The second attempt must be refused before the stock is touched. If it ran through, the 6
        // pieces would be given back twice and the check below would find `quota + 12`.
        f.CancelamentoNF1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Esta nota já está cancelada."));
        QCOMPARE(Quota(10), quota + 6);

        TfrmVisualizaNotaSaida v;
        UiTest::show(&v);
        // This filter searches by the start of the key, so typing the whole key must find the note
        // as well.
        v.filtros->button(5)->click();   // Nº Selo: the key
        UiTest::type(v.Edit1, QString::number(n.numtranssaida));
        QVERIFY(LinhaCom(v.DBGrid1, QStringLiteral("numtranssaida"), n.numtranssaida) >= 0);
        Escolhe(v.DBGrid1, LinhaCom(v.DBGrid1, QStringLiteral("numtranssaida"), n.numtranssaida));
        v.DBGrid1DblClick();
        // The view screen does not build the editor itself. It puts the key into
        // NotaSaidaEscolhida and asks the registry for the editor by name, so both are checked:
        // the name in the hook's list and the key in the static.
        QVERIFY(abertas.contains(QStringLiteral("TfrmEdicaoNFSaida")));
        QCOMPARE(NotaSaidaEscolhida::numtranssaida, n.numtranssaida);
    }

    // The editor stores every header column typed and makes the lines follow
    // the header's customer; a value that is no number is refused.
    void editScreen()
    {
        const NotaGerada n = GeraNotaDoPedido(pedido(1, 1), 1, true);
        // The line is given another customer than its head on purpose. The editor is expected to
        // put this right while it loads, so the correction can be seen before the screen is shown
        // or saved.
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET codcli = 2 WHERE numtranssaida = ?"), {n.numtranssaida});
        NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
        NotaSaidaEscolhida::numnota = n.numnota;
        TfrmEdicaoNFSaida f;
        // Opening rewrites the lines' customer after the header's.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT codcli FROM nfsaidasitens WHERE numtranssaida = ?"), {n.numtranssaida})
                     .toInt(),
                 1);
        QVERIFY(f.lblCFOP->text().startsWith(QStringLiteral("VENDA")));
        // campo() finds a box by the column it stores, and the refusal names it by the label on
        // the screen: "VlSeguro" here, "Vl. Seguro" in the message.
        f.campo(QStringLiteral("VlFrete"))->setText(QStringLiteral("12,34"));
        f.campo(QStringLiteral("PlacaVeiculo"))->setText(QStringLiteral("ABC1D23"));
        f.campo(QStringLiteral("VlSeguro"))->setText(QStringLiteral("abc"));
        QVERIFY(!f.Grava());
        QVERIFY(dialogs->last().contains(QStringLiteral("Vl. Seguro")));
        // An emptied box is stored as NULL and not as 0, which the isNull() check below
        // distinguishes.
        f.campo(QStringLiteral("VlSeguro"))->clear();
        QVERIFY(f.Grava());
        const auto h = Db::first(QStringLiteral("SELECT VlFrete, PlacaVeiculo, VlSeguro, numnota FROM nfsaidas"
                                                " WHERE numtranssaida = ?"),
                                 {n.numtranssaida});
        QCOMPARE(h->value(0).toDouble(), 12.34);
        QCOMPARE(h->value(1).toString(), QStringLiteral("ABC1D23"));
        QVERIFY(h->value(2).isNull());
        QCOMPARE(h->value(3).toInt(), n.numnota);
    }

    // "Edição de Notas de Saída": a note renumbered to the counter's next
    // number, in a spelling of its series, is stored as series 1, its order
    // lists its new number and the next generated note passes over it; a
    // second note typed onto that number and series (any spelling) is
    // refused naming the number, in Portuguese, nothing written.
    void editScreenRenumbers_data()
    {
        // The four rows are spellings of one series. They must end up stored as "1", since two
        // notes of the same number under "1" and "001" would otherwise pass for different
        // documents.
        QTest::addColumn<QString>("serie");
        for (const char *s : {"1", "01", " 1", "001"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void editScreenRenumbers()
    {
        QFETCH(QString, serie);
        const qint64 numped = pedido(1, 1);
        const NotaGerada a = GeraNotaDoPedido(numped, 1, true);
        // This is the number the generator would give out next. Taking it by hand is the awkward
        // case, because the counter does not know yet that it has been used.
        const int proximo = Db::scalar(QStringLiteral("SELECT MAX(numnota) FROM cadparametos")).toInt();
        {
            NotaSaidaEscolhida::numtranssaida = a.numtranssaida;
            NotaSaidaEscolhida::numnota = a.numnota;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            f.campo(QStringLiteral("numnota"))->setText(QString::number(proximo));
            f.campo(QStringLiteral("serie"))->setText(serie);
            QVERIFY2(f.Grava(), qPrintable(dialogs->last()));
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT serie FROM nfsaidas WHERE numtranssaida = ?"), {a.numtranssaida}).toString(),
                 QStringLiteral("1"));
        // The order keeps a copy of its note's number, so a renumbering in the editor has to reach
        // it as well.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numnota FROM pedido WHERE numped = ?"), {numped}).toInt(), proximo);
        // The generator finds `proximo` in use and goes one further: with the counter at 25 and a
        // note renumbered to 25, the next note becomes 26. Without the check there would be two
        // notes 25.
        const NotaGerada b = GeraNotaDoPedido(pedido(1, 1), 1, true);
        QCOMPARE(b.numnota, proximo + 1);
        const QStringList antes = Gravado(QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?"), b.numtranssaida);
        NotaSaidaEscolhida::numtranssaida = b.numtranssaida;
        NotaSaidaEscolhida::numnota = b.numnota;
        TfrmEdicaoNFSaida f;
        UiTest::show(&f);
        // Now the second note is typed onto the first one's number. The series is again in the
        // row's spelling, so the comparison has to be made on the series as it will be stored and
        // not on the text as typed.
        f.campo(QStringLiteral("numnota"))->setText(QString::number(proximo));
        f.campo(QStringLiteral("serie"))->setText(serie);
        dialogs->clear();
        QVERIFY(!f.Grava());
        QVERIFY2(dialogs->last().startsWith(QStringLiteral("A nota número %1 da série \"1\" já existe").arg(proximo)),
                 qPrintable(dialogs->last()));
        QCOMPARE(Gravado(QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?"), b.numtranssaida), antes);
    }

    // A cell of the lines is read as a box is: what its column cannot keep
    // is refused in Portuguese naming the column's head, the cell keeps what
    // was typed (also when the head's customer is left meanwhile, which
    // rewrites the lines) and "Sair" stays on the screen with nothing written.
    void editScreenGridCells_data()
    {
        QTest::addColumn<QString>("cabeca");
        QTest::addColumn<QString>("digitado");
        // The texts are one character longer than the column, or three against two for CST: the
        // smallest excess that the database would refuse or cut.
        QTest::newRow("und: 7 characters, the column keeps 5") << "und" << "UNIDADE";
        QTest::newRow("CST: 3 characters, the column keeps 2") << "CST" << "LLL";
        QTest::newRow("usuario: 16 characters, the column keeps 15") << "usuario" << "JOAO DA SILVA XX";
        QTest::newRow("qtsaida: no quantity") << "qtsaida" << "1,2,3";
    }
    void editScreenGridCells()
    {
        QFETCH(QString, cabeca);
        QFETCH(QString, digitado);
        const NotaGerada n = GeraNotaDoPedido(pedido(1, 1), 1, true);
        const QString linhas = QStringLiteral("SELECT * FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas");
        const QString cabecalho = QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?");
        // Both tables are remembered before the editor opens. The lines already have the head's
        // customer, so opening the editor should not rewrite them.
        const QStringList antes = Gravado(linhas, n.numtranssaida), cabAntes = Gravado(cabecalho, n.numtranssaida);
        NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
        NotaSaidaEscolhida::numnota = n.numnota;
        TfrmEdicaoNFSaida f;
        UiTest::show(&f);
        const int coluna = ColunaDaCabeca(f.grdItens, cabeca);
        QVERIFY(coluna >= 0);
        // The index is fetched anew at each call instead of being kept, since the rewriting of the
        // lines between two calls may rebuild the model and leave an old index invalid.
        const auto celula = [&] { return f.grdItens->model()->index(0, coluna).data().toString(); };
        DigitaNaCelula(f.grdItens, f.grdItens->model()->index(0, coluna), digitado);
        QCOMPARE(celula(), digitado);

        // Leaving "Cliente:" makes the editor rewrite the lines' customer. That is the moment at
        // which a typed but unsaved cell could be lost or slip into the table, so both are checked
        // right after.
        UiTest::foca(f.DBEdit1);
        UiTest::foca(f.DBEdit15);   // leaves "Cliente:"
        QCOMPARE(celula(), digitado);
        QCOMPARE(Gravado(linhas, n.numtranssaida), antes);

        dialogs->clear();
        f.btnSair->click();
        QVERIFY(f.isVisible());
        const QString recusa = dialogs->last();
        // The column's head is looked for with its quotes, so a word that merely happens to occur
        // in the sentence does not pass.
        QVERIFY2(recusa.contains(QLatin1Char('"') + cabeca + QLatin1Char('"')), qPrintable(recusa));
        // The driver's own text is in English. Any of these words in the message would mean that
        // the database refused the value and not the screen, after the write had already been
        // attempted.
        for (const char *ingles : {"Data too long", "QMYSQL", "Unable", "column"})
            QVERIFY2(!recusa.contains(QLatin1String(ingles)), qPrintable(recusa));
        QCOMPARE(celula(), digitado);
        QCOMPARE(Gravado(linhas, n.numtranssaida), antes);
        QCOMPARE(Gravado(cabecalho, n.numtranssaida), cabAntes);
    }

    // A Série D note as its screen writes it (no time, no carrier, no
    // freight mode), with an empty text beside the NULLs: opened in the
    // editor and left untouched, "Sair" closes and its rows stay as they
    // were, NULL as NULL and empty as empty.
    void editScreenLeavesSerieDUntouched()
    {
        qint64 chave = 0;
        {
            TfrmDigitacaoBlocoSerieD d;
            UiTest::show(&d);
            d.tipos->button(1)->click();   // Cupom Série "D"
            d.btnNovo->click();
            chave = d.numtranssaida();
            Digita(d.edtCodCli, QStringLiteral("1"));
            Digita(d.edtNumNota, QStringLiteral("321"));
            Digita(d.edtCodProd, QStringLiteral("11"));
            Digita(d.edtQtde, QStringLiteral("2"));
            Digita(d.edtPRVenda, QStringLiteral("3"));
            d.btnInserir->click();
            d.btnSalvar->click();
        }
        // The pad leaves its unused columns NULL. One of them is made an empty text so that the
        // row has both kinds of nothing, and an editor that treats them alike must change one or
        // the other.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET Transportador = '' WHERE numtranssaida = ?"), {chave});
        const QString cabecalho = QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?");
        const QString linhas = QStringLiteral("SELECT * FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas");
        const QStringList nota = Gravado(cabecalho, chave), itens = Gravado(linhas, chave);
        QCOMPARE(itens.size(), 1);
        // These three checks are about the fixture. If the pad began to fill in these columns, the
        // test would still pass without testing what it is for, so it stops here instead.
        QVERIFY2(nota.value(0).contains(QStringLiteral("hremissao=<NULL>")), qPrintable(nota.value(0)));
        QVERIFY2(nota.value(0).contains(QStringLiteral("ModFrete=<NULL>")), qPrintable(nota.value(0)));
        QVERIFY2(nota.value(0).contains(QStringLiteral("Transportador='' ")), qPrintable(nota.value(0)));

        NotaSaidaEscolhida::numtranssaida = chave;
        NotaSaidaEscolhida::numnota = 321;
        TfrmEdicaoNFSaida f;
        UiTest::show(&f);
        dialogs->clear();
        f.btnSair->click();
        QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
        // With nothing typed there is nothing to ask or to warn about, so closing must be silent
        // as well as without effect.
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(Gravado(cabecalho, chave), nota);
        QCOMPARE(Gravado(linhas, chave), itens);
    }

    // Boxes of the head read as the person typed them: a discount past the
    // items' products, each quantity x price to the centavo, is refused naming
    // its box before anything is written, as "Desconto Global" and the NF-e
    // file refuse it (freight and the rest the note adds are no base for it),
    // the whole products taken; the time is a time, refused naming "Hora".
    // Saved, the note's products and value are worked out again from its
    // lines (the stored 875,00 over a freight of 100,00 becomes 975,00).
    void editScreenHeadBoxes_data()
    {
        QTest::addColumn<QString>("itens");     // "qt x preço; ..."
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("recusa");    // part of the refusal; empty: stored
        QTest::addColumn<QString>("gravado");   // the column as stored afterwards
        QTest::addColumn<QString>("vlnota");    // the note's value as stored afterwards
        // The lines are worth 875,00, so 1.000,00 is too much. The next row's 900,00 would fit
        // under 975,00, products and freight together, and is refused too, because the freight is
        // no part of the base.
        QTest::newRow("Vl. Desconto 1.000,00 on products of 875,00")
            << "1x875" << "VlDesconto" << "1.000,00"
            << "\"Vl. Desconto\" não pode ser maior que o valor dos produtos (875,00)" << "<NULL>" << "875";
        QTest::newRow("Vl. Desconto 900,00, below products and freight")
            << "1x875" << "VlDesconto" << "900,00"
            << "\"Vl. Desconto\" não pode ser maior que o valor dos produtos (875,00)" << "<NULL>" << "875";
        // The limit itself is allowed: 875,00 - 875,00 + 100,00 of freight leaves a note of
        // 100,00.
        QTest::newRow("Vl. Desconto the whole 875,00") << "1x875" << "VlDesconto" << "875,00" << "" << "875" << "100";
        // 1,002 x 2,00 = 2,004 and 1,001 x 1,00 = 1,001 are rounded line by line to 2,00 + 1,00 =
        // 3,00. Rounding only the sum, 3,005, could give 3,01 and let this discount through.
        QTest::newRow("Vl. Desconto 3,01 on 1,002 x 2,00 and 1,001 x 1,00")
            << "1.002x2; 1.001x1" << "VlDesconto" << "3,01"
            << "\"Vl. Desconto\" não pode ser maior que o valor dos produtos (3,00)" << "<NULL>" << "875";
        QTest::newRow("Vl. Desconto 3,00 on 1,002 x 2,00 and 1,001 x 1,00")
            << "1.002x2; 1.001x1" << "VlDesconto" << "3,00" << "" << "3" << "100";
        QTest::newRow("Hora: 25:00") << "1x875" << "hremissao" << "25:00" << "\"Hora\"" << "<NULL>" << "875";
        // The time alone is typed, yet the value goes from the stored 875 to 975, because the save
        // works the totals out again from the lines and the freight.
        QTest::newRow("Hora: 14:30") << "1x875" << "hremissao" << "14:30" << "" << "14:30:00" << "975";
    }
    void editScreenHeadBoxes()
    {
        QFETCH(QString, itens);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, recusa);
        QFETCH(QString, gravado);
        QFETCH(QString, vlnota);
        const NotaGerada n = GeraNotaDoPedido(pedido(1, 1), 1, true);
        // The generated line is replaced by the ones the row asks for, so the note keeps a proper
        // head while its products have exactly the quantities under test.
        Db::exec(QStringLiteral("DELETE FROM nfsaidasitens WHERE numtranssaida = ?"), {n.numtranssaida});
        for (const QString &i : itens.split(QLatin1Char(';')))
            Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, codcli, und, qtsaida, prvenda)"
                                    " VALUES (?, ?, 10, 1, 'UN', ?, ?)"),
                     {n.numtranssaida, n.numnota, i.section(QLatin1Char('x'), 0, 0).trimmed().toDouble(),
                      i.section(QLatin1Char('x'), 1, 1).trimmed().toDouble()});
        // The head is left disagreeing with itself on purpose: 875 as the value, with a freight of
        // 100 that it does not include. A save that worked nothing out would keep 875 and be
        // noticed.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET vlprod = 875, vlnota = 875, VlFrete = 100, hremissao = NULL"
                                " WHERE numtranssaida = ?"),
                 {n.numtranssaida});
        NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
        NotaSaidaEscolhida::numnota = n.numnota;
        TfrmEdicaoNFSaida f;
        UiTest::show(&f);
        // Worked out, never typed.
        QVERIFY(f.campo(QStringLiteral("vlprod"))->isReadOnly());
        QVERIFY(f.campo(QStringLiteral("vlnota"))->isReadOnly());
        // Typed beside it: stored with it or not at all.
        UiTest::clicaAba(f.PageControl1, f.campo(QStringLiteral("PlacaVeiculo"))->parentWidget());
        // A second box is filled in with a good value. When the discount is refused this one must
        // stay unwritten too, which shows that the head is saved as a whole and not box by box.
        UiTest::type(f.campo(QStringLiteral("PlacaVeiculo")), QStringLiteral("ABC1D23"));
        QLineEdit *caixa = f.campo(coluna);
        // The box may lie on another page, so its page is brought to the front before it is typed
        // in, as a person would have to do.
        UiTest::clicaAba(f.PageControl1, caixa->parentWidget());
        UiTest::type(caixa, digitado);
        dialogs->clear();
        f.btnSair->click();
        // Reads one column as plain text: the name and the equals sign are cut off and the quotes
        // removed. NULL has no quotes and stays `<NULL>`, so the data rows can ask for it by that
        // text.
        const auto valor = [&](const QString &c) {
            const QStringList r = Gravado(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM nfsaidas WHERE numtranssaida = ?"),
                                          n.numtranssaida);
            return r.value(0).section(QLatin1Char('='), 1).remove(QLatin1Char('\''));
        };
        QCOMPARE(valor(coluna), gravado);
        QCOMPARE(valor(QStringLiteral("vlnota")), vlnota);
        if (recusa.isEmpty()) {
            QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
            QCOMPARE(valor(QStringLiteral("PlacaVeiculo")), QStringLiteral("ABC1D23"));
            // The stored value is also compared with the one TotaisDaNota() works out, in whole
            // centavos, so that no binary fraction can make two equal amounts differ.
            QCOMPARE(TotaisDaNota(n.numtranssaida).vNF, Centavos(vlnota.toDouble()));
            QCOMPARE(valor(QStringLiteral("vlprod")), itens.contains(QLatin1Char(';')) ? QStringLiteral("3") : QStringLiteral("875"));
        } else {
            QVERIFY(f.isVisible());
            QVERIFY2(dialogs->last().contains(recusa), qPrintable(dialogs->last()));
            // The person knows the box by its label, so the database name of the column must not
            // appear in the refusal.
            QVERIFY2(!dialogs->last().contains(coluna), qPrintable(dialogs->last()));
            QCOMPARE(valor(QStringLiteral("PlacaVeiculo")), QStringLiteral("<NULL>"));
            QCOMPARE(caixa->text(), digitado);
            // The page with the refused box must be the one in front, so that the person sees what
            // the message is about.
            QCOMPARE(f.PageControl1->currentWidget(), caixa->parentWidget());
        }
    }

    // Another workstation changes the note while the editor is open. No
    // write of the editor reaches a note sent to SEFAZ or deleted, nor a
    // line deleted or moved to another note: refused in Portuguese, the
    // window stays with what was typed and nothing is written. A line stays
    // on its note: its numtranssaida cell does not open. A cell typed over a
    // value changed meanwhile is refused once; "Sair" again stores what was
    // typed. With nothing typed "Sair" always closes.
    void editScreenNoteChangedElsewhere_data()
    {
        QTest::addColumn<QString>("outraEstacao");   // run once the editor is open; ? is the note's key
        QTest::addColumn<QString>("digita");         // "cliente": "Cliente:" 2 and left; a head box's column; a cell's head
        QTest::addColumn<QString>("recusa");         // part of the refusal; empty: "Sair" closes at once
        const QString transmite = QStringLiteral("UPDATE nfsaidas SET ProtocoloNFe = '126260000012345' WHERE numtranssaida = ?");
        // The customer box writes as soon as it is left, without waiting for "Sair", so it has a
        // row of its own: the check has to stand there as well.
        QTest::newRow("sent, Cliente: changed and left") << transmite << "cliente" << "enviada para a SEFAZ";
        QTest::newRow("sent, und typed") << transmite << "und" << "enviada para a SEFAZ";
        QTest::newRow("note deleted, und typed")
            << "DELETE FROM nfsaidas WHERE numtranssaida = ?" << "und" << "Esta nota não existe mais";
        QTest::newRow("line deleted, und typed")
            << "DELETE FROM nfsaidasitens WHERE numtranssaida = ?" << "und" << "não existe mais: foi excluída em outra estação";
        // The line still exists but under another key, so a search by line number alone would find
        // it and write into another note. For this editor it has to count as gone.
        QTest::newRow("line moved to another note, und typed")
            << "UPDATE nfsaidasitens SET numtranssaida = numtranssaida + 100000 WHERE numtranssaida = ?" << "und"
            << "não existe mais: foi excluída em outra estação";
        // The line is still there but the very cell being typed has another value now. Saving
        // silently would undo the other station's work, so it is refused once with a word of its
        // own, "alterado", on which the end of the test depends.
        QTest::newRow("und changed, und typed")
            << "UPDATE nfsaidasitens SET und = 'PC' WHERE numtranssaida = ?" << "und" << "foi alterado em outra estação";
        QTest::newRow("Vl. Frete changed, Vl. Frete typed")
            << "UPDATE nfsaidas SET VlFrete = 15 WHERE numtranssaida = ?" << "VlFrete" << "foi alterado em outra estação";
        QTest::newRow("another note's number typed in numtranssaida") << "" << "numtranssaida" << "";
        QTest::newRow("sent, nothing typed") << transmite << "" << "";
        QTest::newRow("note deleted, nothing typed") << "DELETE FROM nfsaidas WHERE numtranssaida = ?" << "" << "";
    }
    void editScreenNoteChangedElsewhere()
    {
        QFETCH(QString, outraEstacao);
        QFETCH(QString, digita);
        QFETCH(QString, recusa);
        const NotaGerada n = GeraNotaDoPedido(pedido(1, 1), 1, true);
        // A second, real note. Its key is the one the test tries to put into the line's
        // numtranssaida, so a move would have a valid target and would not fail by chance.
        const NotaGerada outra = GeraNotaDoPedido(pedido(1, 2), 1, true);
        // Every note and every line as stored: no write anywhere.
        const auto tudo = [] {
            return Gravado(QStringLiteral("SELECT * FROM nfsaidas WHERE ? ORDER BY numtranssaida"), 1)
                   + Gravado(QStringLiteral("SELECT * FROM nfsaidasitens WHERE ? ORDER BY numsaidas"), 1);
        };
        NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
        NotaSaidaEscolhida::numnota = n.numnota;
        TfrmEdicaoNFSaida f;
        UiTest::show(&f);
        if (!outraEstacao.isEmpty())
            Db::exec(outraEstacao, {n.numtranssaida});
        // Taken after the other station's change, so from here on any difference is the editor's
        // doing.
        const QStringList antes = tudo();
        dialogs->clear();
        QString digitado;
        QLineEdit *caixa = nullptr;
        int coluna = -1;
        if (digita == QLatin1String("cliente")) {
            caixa = f.DBEdit1;
            digitado = QStringLiteral("2");
            Digita(caixa, digitado);
            // The refusal is already there when the box has been left, before "Sair" is pressed,
            // and the typed customer is still in its box.
            QVERIFY2(dialogs->last().contains(recusa), qPrintable(dialogs->last()));
            QCOMPARE(caixa->text(), digitado);
        } else if (f.campo(digita)) {
            // campo() gives null for a name that is no head box. What arrives in the last branch
            // is therefore the head of a grid column, and an empty name means that nothing is
            // typed.
            caixa = f.campo(digita);
            digitado = QStringLiteral("12,00");
            UiTest::clicaAba(f.PageControl1, caixa->parentWidget());
            UiTest::type(caixa, digitado);
        } else if (!digita.isEmpty()) {
            coluna = ColunaDaCabeca(f.grdItens, digita);
            QVERIFY(coluna >= 0);
            const QModelIndex celula = f.grdItens->model()->index(0, coluna);
            if (digita == QLatin1String("numtranssaida")) {
                // The line stays on its note: the cell does not open.
                QVERIFY(!(celula.flags() & Qt::ItemIsEditable));
                UiTest::foca(f.grdItens);
                // Besides the missing edit flag, a real double click must open no editor, which
                // would show as a line edit holding the focus. The model is then asked directly as
                // well, since code can reach it without the view.
                QTest::mouseDClick(f.grdItens->viewport(), Qt::LeftButton, {}, f.grdItens->visualRect(celula).center());
                QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
                QVERIFY(!f.tblItens->setData(celula, QString::number(outra.numtranssaida), Qt::EditRole));
                QCOMPARE(celula.data().toString(), QString::number(n.numtranssaida));
            } else {
                digitado = QStringLiteral("CX");
                DigitaNaCelula(f.grdItens, celula, digitado);
            }
        }
        f.btnSair->click();
        // Closing without a word is right where nothing was typed, even on a note that has been
        // sent or deleted: there is nothing to save, and the person must be able to leave.
        if (recusa.isEmpty()) {
            QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
            QCOMPARE(dialogs->shown.size(), 0);
        } else {
            QVERIFY(f.isVisible());
            QVERIFY2(dialogs->last().contains(recusa), qPrintable(dialogs->last()));
            QVERIFY2(dialogs->last().contains(QStringLiteral("Nada foi gravado")), qPrintable(dialogs->last()));
            if (caixa)
                QCOMPARE(caixa->text(), digitado);
            else
                QCOMPARE(f.grdItens->model()->index(0, coluna).data().toString(), digitado);
        }
        QCOMPARE(tudo(), antes);
        // This part runs for the two rows where a value was changed elsewhere. After being told
        // once, the person decides by pressing "Sair" again, and then the typed value wins over
        // the other station's: 12,00 over 15 in the freight, CX over PC in the unit.
        if (recusa.contains(QLatin1String("alterado"))) {
            // Told, the person saves again: what was typed is stored.
            f.btnSair->click();
            QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
            if (caixa)
                QCOMPARE(Db::scalar(QStringLiteral("SELECT VlFrete FROM nfsaidas WHERE numtranssaida = ?"), {n.numtranssaida})
                             .toDouble(),
                         12.0);
            else
                QCOMPARE(Db::scalar(QStringLiteral("SELECT und FROM nfsaidasitens WHERE numtranssaida = ?"), {n.numtranssaida})
                             .toString(),
                         digitado);
        }
    }

    // The lines show their numbers as every screen does and their texts
    // whole where the grid scrolls sideways ("und" CAIXA, a user of 15
    // characters); the head's money boxes show two decimals. What is shown
    // is no change: "Sair" closes with nothing written.
    void editScreenShowsNumbersAndTextsWhole()
    {
        const NotaGerada n = GeraNotaDoPedido(pedido(1, 1), 1, true);
        // Values chosen for their width: a unit that fills its 5 characters, a user that fills 15
        // and a price with a thousands point. With short values nothing could be cut and the
        // widths would not be tested.
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET und = 'CAIXA', usuario = 'JOAO DA SILVA X', prvenda = 117283.2,"
                                " qtsaida = 1.5, aliqicms = 17 WHERE numtranssaida = ?"),
                 {n.numtranssaida});
        Db::exec(QStringLiteral("UPDATE nfsaidas SET vlnota = 10 WHERE numtranssaida = ?"), {n.numtranssaida});
        const QString linhas = QStringLiteral("SELECT * FROM nfsaidasitens WHERE numtranssaida = ?");
        const QString cabecalho = QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?");
        const QStringList itens = Gravado(linhas, n.numtranssaida), nota = Gravado(cabecalho, n.numtranssaida);
        NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
        NotaSaidaEscolhida::numnota = n.numnota;
        TfrmEdicaoNFSaida f;
        UiTest::show(&f);
        // Resizing and layout are posted as events, and handling them can post more. They are
        // worked off before widths are measured, as the grid's columns may not have their final
        // size until then.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(f.campo(QStringLiteral("vlnota"))->text(), QStringLiteral("10,00"));
        // An unknown head gives an invalid index, whose data() is empty, so a renamed column fails
        // the comparison instead of reading some other cell.
        const auto celula = [&](const QString &cabeca) {
            const int c = ColunaDaCabeca(f.grdItens, cabeca);
            return c < 0 ? QModelIndex() : f.grdItens->model()->index(0, c);
        };
        QCOMPARE(celula(QStringLiteral("prvenda")).data().toString(), QStringLiteral("117.283,20"));
        QCOMPARE(celula(QStringLiteral("qtsaida")).data().toString(), QStringLiteral("1,500"));
        QCOMPARE(celula(QStringLiteral("aliqicms")).data().toString(), QStringLiteral("17,00"));
        // A scroll range above zero proves that the columns together are wider than the view. Only
        // then does the loop below show that the grid scrolls rather than squeezing its texts.
        QVERIFY(f.grdItens->horizontalScrollBar()->maximum() > 0);
        for (int c = 0; c < f.grdItens->model()->columnCount(); ++c) {
            const QModelIndex i = f.grdItens->model()->index(0, c);
            // For every cell the pixels the text needs are compared with those it has. The message
            // names the column and both figures, as a failure here depends on the font and is hard
            // to reproduce from a bare number.
            const UiTest::Celula cel = UiTest::celula(f.grdItens, i);
            QVERIFY2(cel.precisa <= cel.cabe, qPrintable(QStringLiteral("%1: \"%2\" %3 > %4 px")
                                                             .arg(f.grdItens->model()->headerData(c, Qt::Horizontal).toString(),
                                                                  i.data().toString())
                                                             .arg(cel.precisa)
                                                             .arg(cel.cabe)));
        }
        // A cell opened and left as shown writes nothing either.
        DigitaNaCelula(f.grdItens, celula(QStringLiteral("prvenda")), QStringLiteral("117.283,20"));
        // The cell before this was typed with the very text it shows. A save that compared texts
        // with raw numbers could take 117.283,20 for a change of 117283.2 and write the row.
        dialogs->clear();
        f.btnSair->click();
        QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
        QCOMPARE(Gravado(linhas, n.numtranssaida), itens);
        QCOMPARE(Gravado(cabecalho, n.numtranssaida), nota);
    }

    // A line edited in the editor (its price, its quantity, its ICMS base or
    // value), or its ICMS in the invoice screen's "Edição de Alíquotas", on a
    // note of 1 x 10,00 + 2 x 5,00 with ICMS 1,70 a line: the stored line,
    // the head, the Fortes export, "Análise de Entradas e Saídas", the note's
    // print and the NF-e file all give the same figures.
    void editScreenLineReadersAgree_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("cabeca");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("totais");   // the lines' totals afterwards, "a;b"
        QTest::addColumn<double>("vlprod");
        QTest::addColumn<double>("baseicms");
        QTest::addColumn<double>("vlicms");
        // The price goes from 10,00 to 12,00, so the line is 12, the products 12 + 10 = 22, while
        // base and ICMS stay at 20 and 3,40: a new price does not change the tax figures already
        // stored.
        QTest::newRow("preço da linha 1: 12,00") << "editor" << 0 << "prvenda" << "12,00" << "12;10" << 22.0 << 20.0 << 3.4;
        // 3 x 5,00 = 15 on the second line gives products of 25. Again the ICMS columns stay as
        // they were.
        QTest::newRow("quantidade da linha 2: 3") << "editor" << 1 << "qtsaida" << "3" << "10;15" << 25.0 << 20.0 << 3.4;
        // A new ICMS value touches no total: 5,00 + the other line's 1,70 = 6,70. In the next row
        // the base does the same: 10,00 + 12,50 = 22,50.
        QTest::newRow("ICMS da linha 1: 5,00") << "editor" << 0 << "vlicms" << "5,00" << "10;10" << 20.0 << 20.0 << 6.7;
        QTest::newRow("base ICMS da linha 2: 12,50") << "editor" << 1 << "bsicms" << "12,50" << "10;10" << 20.0 << 22.5 << 3.4;
        // The invoice screen's panel makes the same two changes as the editor and is held to the
        // same results. Two screens writing one line must not leave different totals behind.
        QTest::newRow("Edição de Alíquotas, ICMS do item 1: 5,000")
            << "aliquotas" << 0 << "vlicms" << "5,000" << "10;10" << 20.0 << 20.0 << 6.7;
        QTest::newRow("Edição de Alíquotas, base do item 2: 12,50")
            << "aliquotas" << 1 << "bsicms" << "12,50" << "10;10" << 20.0 << 22.5 << 3.4;
    }
    void editScreenLineReadersAgree()
    {
        QFETCH(QString, tela);
        QFETCH(int, linha);
        QFETCH(QString, cabeca);
        QFETCH(QString, digitado);
        QFETCH(QString, totais);
        QFETCH(double, vlprod);
        QFETCH(double, baseicms);
        QFETCH(double, vlicms);
        // Each row gets a day of its own, beginning with 2 February 2020, far from the days the
        // other tests use. The export and the report below select by date, so they find this note
        // and no other.
        const QDate dia = QDate(2020, 2, 1).addDays(++m_dias);
        const qint64 chave = notaDeDuasLinhas(dia);
        NotaSaidaEscolhida::numtranssaida = chave;
        if (tela == QLatin1String("aliquotas")) {
            NotaFiscalAtual::numtranssaida = chave;
            NotaFiscalAtual::numnota = Db::scalar(QStringLiteral("SELECT numnota FROM nfsaidas WHERE numtranssaida = ?"), {chave}).toInt();
            NotaFiscalAtual::codcli = 1;
            TfrmNotaFiscal f;
            UiTest::show(&f);
            Escolhe(f.grdItens, linha);
            f.AlteraAliquotas1Click();
            QVERIFY(f.pnlAliquotas->isVisible());
            UiTest::type(cabeca == QLatin1String("vlicms") ? f.edtItemVlICMS : f.edtItemBsICMS, digitado);
            dialogs->clear();
            f.btnFecharAliquotas->click();
            QVERIFY2(!f.pnlAliquotas->isVisible(), qPrintable(dialogs->last()));
        } else {
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            const int coluna = ColunaDaCabeca(f.grdItens, cabeca);
            QVERIFY(coluna >= 0);
            DigitaNaCelula(f.grdItens, f.grdItens->model()->index(linha, coluna), digitado);
            dialogs->clear();
            f.btnSair->click();
            QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
        }
        // The row gives the two totals as "12;10" in the order of the lines, the same order in
        // which the stored lines and the records of the files are read below.
        QList<double> esperados;
        for (const QString &t : totais.split(QLatin1Char(';')))
            esperados << t.toDouble();
        const auto linhas = Db::rows(QStringLiteral("SELECT vltotalnf, vltotalnfger, prvenda FROM nfsaidasitens"
                                                    " WHERE numtranssaida = ? ORDER BY numsaidas"),
                                     {chave});
        QCOMPARE(linhas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The line's total is kept in two columns. Both are checked, because different readers
            // may use either of them.
            QCOMPARE(linhas.at(i).value(0).toDouble(), esperados.at(i));
            QCOMPARE(linhas.at(i).value(1).toDouble(), esperados.at(i));
        }
        const auto h = Db::first(QStringLiteral("SELECT vlprod, vlnota, baseicms, vlicms FROM nfsaidas WHERE numtranssaida = ?"),
                                 {chave});
        // This note has no freight, IPI or discount, so its value equals its products and both are
        // compared with the same figure. The print and the files below make use of that too.
        QCOMPARE(h->value(0).toDouble(), vlprod);
        QCOMPARE(h->value(1).toDouble(), vlprod);
        QCOMPARE(h->value(2).toDouble(), baseicms);
        QCOMPARE(h->value(3).toDouble(), vlicms);

        // Fortes: each item's total, and with every item the note's value,
        // ICMS base and value.
        const QString fortes = QStringLiteral("C:\\bkp\\SistemaForte.fs");
        // The export covers just this note's day, from the first date to the last, so the two
        // records of each kind must be its two lines.
        GravaArquivoFortes({dia, dia, false, true}, fortes);
        const QList<QStringList> registros = Registros(fortes);
        const QList<QStringList> pnm = DoTipo(registros, QStringLiteral("PNM")), inm = DoTipo(registros, QStringLiteral("INM"));
        QCOMPARE(pnm.size(), 2);
        QCOMPARE(inm.size(), 2);
        // The total in a PNM record is the item's own, while both INM records carry the figures of
        // the whole note. That is why one is compared by line and the other with the same values
        // twice.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(NoArquivo(pnm.at(i).value(8)), esperados.at(i));
            QCOMPARE(NoArquivo(inm.at(i).value(1)), vlprod);
            QCOMPARE(NoArquivo(inm.at(i).value(5)), baseicms);
            QCOMPARE(NoArquivo(inm.at(i).value(7)), vlicms);
        }

        // "Análise de Entradas e Saídas": the note's products and value, and
        // each item's price and total.
        {
            TfrmAnaliseEntradasSaidas a;
            a.d1->setDate(dia);
            a.d2->setDate(dia);
            a.RadioGroup1->setItemIndex(2);
            TextPrinter rd;
            QVERIFY(a.ImprimeSaidas(rd));
            const QString texto = rd.pageTexts().value(0).join(QLatin1Char('\n'));
            // The products and the note's value are equal here, so the same figure must stand
            // twice with nothing but blanks between. The figures are escaped because the point in
            // "1.000,00" would otherwise match any character.
            QVERIFY2(texto.contains(QRegularExpression(QRegularExpression::escape(FormatarValor(vlprod)) + QStringLiteral("\\s+")
                                                       + QRegularExpression::escape(FormatarValor(vlprod)))),
                     qPrintable(texto));
            for (int i = 0; i < 2; ++i) {
                // The price is taken from the stored line and the total from the expected figures.
                // The total must end its line, for which the multiline option is needed: without
                // it `$` would match at the end of the page only.
                const QString item = QRegularExpression::escape(FormatarValor(linhas.at(i).value(2).toDouble()))
                    + QStringLiteral("\\s+") + QRegularExpression::escape(FormatarValor(esperados.at(i))) + QLatin1Char('$');
                QVERIFY2(texto.contains(QRegularExpression(item, QRegularExpression::MultilineOption)), qPrintable(texto));
            }
        }

        // The note's print: each item's total, then the ICMS base and value,
        // the products and the value on one line.
        Db::exec(QStringLiteral("DELETE FROM cadlayoutnf"));
        const int layout = Db::exec(QStringLiteral("INSERT INTO cadlayoutnf (Descricao, QtLinhasDoc, QtColunasDoc, QtdeItens,"
                                                   " PulaLinhas, ColCodItens, LinCodItens, ColVlTotal, ColBaseICMS,"
                                                   " LinColBaseICMS, ColVlTotalICMS, LinVlTotalICMS, ColVlTotalProdutos,"
                                                   " LinVlTotalProdutos, ColVlTotalNF, LinVlTotalNF)"
                                                   " VALUES ('VENDA', 30, 96, 10, 1, 2, 5, 40, 2, 12, 22, 12, 42, 12, 62, 12)"))
                               .lastInsertId()
                               .toInt();
        QString impresso;
        // The printer's output is led into a local text, and the handler that was there before is
        // kept. It must be put back before this function ends, because the new one holds a
        // reference to `impresso`.
        const TextPrinter::Output anterior = TextPrinter::setOutput([&impresso](const TextPrinter &p) { impresso = p.plainText(); });
        {
            TextPrinter p;
            // The printer lives in a scope of its own, so it is finished and gone before the
            // former handler is restored and the text is looked at.
            ImprimeNotaFiscal(p, LeLayoutNF(layout), chave, false, false, {});
        }
        TextPrinter::setOutput(anterior);
        for (int i = 0; i < 2; ++i)
            QVERIFY2(impresso.contains(QRegularExpression(QStringLiteral("^\\s*%1\\s+%2\\s*$")
                                                              .arg(i == 0 ? 10 : 11)
                                                              .arg(QRegularExpression::escape(FormatarValor(esperados.at(i)))),
                                                          QRegularExpression::MultilineOption)),
                     qPrintable(impresso));
        QStringList figuras;
        // The order follows the columns of the layout above: base, ICMS, products, value. The last
        // two are the same figure, as this note adds nothing to its products.
        for (double v : {baseicms, vlicms, vlprod, vlprod})
            figuras << QRegularExpression::escape(FormatarValor(v));
        QVERIFY2(impresso.contains(QRegularExpression(figuras.join(QStringLiteral("\\s+")))), qPrintable(impresso));

        // The NF-e file: each item's total and ICMS, and the note's.
        enfileiraSo(chave);
        const QString nfe = QStringLiteral("C:\\NOTAFISCAL.txt");
        // The return value is the number of notes written. It is 1 because the queue was emptied
        // before this note was put into it.
        QCOMPARE(GravaArquivoNFe(FilaNFe::Estacao(), QStringLiteral("1"), nfe), 1);
        const QList<QStringList> arquivo = Registros(nfe);
        const QList<QStringList> itens = DoTipo(arquivo, QStringLiteral("I")), icms = DoTipo(arquivo, QStringLiteral("N02"));
        QCOMPARE(itens.size(), 2);
        QCOMPARE(icms.size(), 2);
        double somaIcms = 0;
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(NoArquivo(itens.at(i).value(11)), esperados.at(i));
            // The items' ICMS is added up and compared in whole centavos, since a sum of doubles
            // such as 5,00 + 1,70 need not be exactly the double nearest to 6,70.
            somaIcms += NoArquivo(icms.at(i).value(6));
        }
        QCOMPARE(Centavos(somaIcms), Centavos(vlicms));
        const QStringList w02 = DoTipo(arquivo, QStringLiteral("W02")).value(0);
        // The total record must repeat the head's figures. A file whose total differed from the
        // sum of its items would contradict itself, even if each part were right by a reading of
        // its own.
        QCOMPARE(NoArquivo(w02.value(1)), baseicms);
        QCOMPARE(NoArquivo(w02.value(2)), vlicms);
        QCOMPARE(NoArquivo(w02.value(5)), vlprod);
        QCOMPARE(NoArquivo(w02.value(14)), vlprod);
        FilaNFe::Esvazia(FilaNFe::Estacao());
    }

    // A pad note's figures are typed as its pad shows them ("Vl. Produtos"
    // 99,99 and "Vl. Nota" 110,00 over a line of 2 x 25,00): a save that
    // typed none of them and no line keeps them; typed, they are stored as
    // typed; a line's price typed changes that line's total only.
    void editScreenPadNoteKeepsItsFigures_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("digita");   // a head box's column, or "prvenda" for the line's cell
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("vlprod");
        QTest::addColumn<double>("vlnota");
        QTest::addColumn<double>("total");     // the line's afterwards
        // The rows type something that has no bearing on the two figures, one of the figures
        // themselves, or a line's price. The freight row matters most: on a generated note 5,00 of
        // freight would raise the value, here 110,00 must stay.
        QTest::newRow("Série D, só \"Placa\"") << "D" << "PlacaVeiculo" << "ABC1D23" << 99.99 << 110.0 << 50.0;
        QTest::newRow("NF1, só \"Placa\"") << "NF1" << "PlacaVeiculo" << "ABC1D23" << 99.99 << 110.0 << 50.0;
        QTest::newRow("Série D, \"Vl. Frete\" 5,00") << "D" << "VlFrete" << "5,00" << 99.99 << 110.0 << 50.0;
        QTest::newRow("Série D, \"Vl. Nota\" 120,00") << "D" << "vlnota" << "120,00" << 99.99 << 120.0 << 50.0;
        QTest::newRow("NF1, \"Vl. Produtos\" 100,00") << "NF1" << "vlprod" << "100,00" << 100.0 << 110.0 << 50.0;
        QTest::newRow("NF1, preço da linha 30,00") << "NF1" << "prvenda" << "30,00" << 99.99 << 110.0 << 60.0;
    }
    void editScreenPadNoteKeepsItsFigures()
    {
        QFETCH(QString, serie);
        QFETCH(QString, digita);
        QFETCH(QString, digitado);
        QFETCH(double, vlprod);
        QFETCH(double, vlnota);
        QFETCH(double, total);
        // A pad note as the Série D screen stores it.
        const qint64 chave = Db::exec(QStringLiteral("INSERT INTO nfsaidas (tipo, serie, numnota, codcli, dtemissao, cfop,"
                                                     " vlprod, vlnota, pericms, baseicms, vlicms, bloco)"
                                                     " VALUES ('A', ?, 555, 1, CURRENT_DATE, '5102', 99.99, 110, 17, 50, 8.5,"
                                                     " 'S')"),
                                      {serie})
                                 .lastInsertId()
                                 .toLongLong();
        // The line is worth 2 x 25,00 = 50,00 and does not match the head's 99,99 in any way. If
        // the editor worked the head out again, the figure would change visibly.
        Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, serie, codcli, codprod, und, qtsaida,"
                                " qtsaiger, prvenda, vltotalnf, vltotalnfger, aliqicms, bsicms, vlicms)"
                                " VALUES (?, 555, ?, 1, 11, 'UN', 2, 2, 25, 50, 50, 17, 50, 8.5)"),
                 {chave, serie});
        NotaSaidaEscolhida::numtranssaida = chave;
        TfrmEdicaoNFSaida f;
        UiTest::show(&f);
        // On a generated note the value and the products cannot be typed, as editScreenHeadBoxes()
        // checks. On a pad note these boxes have to be open, so the editor must tell the two kinds
        // apart, here by series "D" and "NF1".
        for (const char *c : {"vlprod", "vlnota", "baseicms", "vlicms"})
            QVERIFY(!f.campo(QLatin1String(c))->isReadOnly());
        // A head box if there is one of that name, otherwise the cell of the note's single line.
        if (QLineEdit *caixa = f.campo(digita)) {
            UiTest::clicaAba(f.PageControl1, caixa->parentWidget());
            UiTest::type(caixa, digitado);
        } else {
            DigitaNaCelula(f.grdItens, f.grdItens->model()->index(0, ColunaDaCabeca(f.grdItens, digita)), digitado);
        }
        dialogs->clear();
        f.btnSair->click();
        QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
        const auto h = Db::first(QStringLiteral("SELECT vlprod, vlnota, baseicms, vlicms FROM nfsaidas WHERE numtranssaida = ?"),
                                 {chave});
        QCOMPARE(h->value(0).toDouble(), vlprod);
        QCOMPARE(h->value(1).toDouble(), vlnota);
        // Base and ICMS were typed from the pad as well and stay at 50,00 and 8,50 in every row.
        QCOMPARE(h->value(2).toDouble(), 50.0);
        QCOMPARE(h->value(3).toDouble(), 8.5);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vltotalnf FROM nfsaidasitens WHERE numtranssaida = ?"), {chave}).toDouble(),
                 total);
    }

    // A note whose key was made (queued, not sent), renumbered, moved to
    // another series or re-dated by the editor or by the Série D screen: its
    // key follows it (its numeric code kept), and so do its lines' copies
    // and its queue row, so that the NF-e file's A record names the note its
    // B record describes. A series the key cannot carry is refused, nothing
    // written.
    void renumberedNoteKeyFollows_data()
    {
        QTest::addColumn<QString>("tela");     // "editor" or "serieD"
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("recusa");
        // The number in the row only tells that the number is to change. The test replaces it with
        // the note's own number plus one, just as "+1" becomes a date one month later.
        QTest::newRow("editor, Nº Nota 2002") << "editor" << "numnota" << "2002" << "";
        QTest::newRow("editor, Série 2") << "editor" << "serie" << "2" << "";
        QTest::newRow("editor, Emissão no mês seguinte") << "editor" << "dtemissao" << "+1" << "";
        // The key has room for a series in digits only, so "D" cannot be carried into it. The
        // change has to be refused as a whole rather than leave a note whose key names its old
        // series.
        QTest::newRow("editor, Série D") << "editor" << "serie" << "D" << "a série da nota (D) não é um número";
        QTest::newRow("Série D, Nº Nota 2002") << "serieD" << "numnota" << "2002" << "";
    }
    void renumberedNoteKeyFollows()
    {
        QFETCH(QString, tela);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, recusa);
        const qint64 chave = notaDeDuasLinhas(Clock::today());
        // The counter times ten keeps the rows' notes ten numbers apart: 2011 is renumbered to
        // 2012 while the next row starts at 2021. A row that adds one can so never land on the
        // number of another.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET numnota = 2001 + ? WHERE numtranssaida = ?"), {++m_dias * 10, chave});
        // The lines hold a copy of the number, and setting the head by hand does not move it.
        // Without this the lines would disagree from the start and the check that they follow
        // would prove nothing.
        Db::exec(QStringLiteral("UPDATE nfsaidasitens i JOIN nfsaidas n ON n.numtranssaida = i.numtranssaida"
                                " SET i.numnota = n.numnota WHERE n.numtranssaida = ?"),
                 {chave});
        // Queueing makes the key, its check digit and the numeric code. This is done after the
        // number has been set, so the key to begin with belongs to the note as it is.
        enfileiraSo(chave);
        const auto nota = [chave] {
            return *Db::first(QStringLiteral("SELECT numnota, serie, dtemissao, ChaveNFe, DvNFe, CodNumericoNFe FROM nfsaidas"
                                             " WHERE numtranssaida = ?"),
                              {chave});
        };
        const QSqlRecord antes = nota();
        // The date is worked out from the fixed clock, so the month that ends up in the key
        // differs from the present one on whatever day the test runs.
        if (digitado == QLatin1String("+1"))
            digitado = Clock::today().addMonths(1).toString(QStringLiteral("dd/MM/yyyy"));
        else if (coluna == QLatin1String("numnota"))
            digitado = QString::number(antes.value(0).toInt() + 1);
        dialogs->clear();
        if (tela == QLatin1String("editor")) {
            NotaSaidaEscolhida::numtranssaida = chave;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            // The key is shown whole, as the DANFE prints it, and is not
            // typed: it follows the note.
            QLineEdit *caixaChave = f.campo(QStringLiteral("ChaveNFe"));
            // The table keeps the 43 digits and the check digit in two columns, and the box shows
            // them joined as 44.
            QCOMPARE(caixaChave->text(), antes.value(3).toString() + antes.value(4).toString());
            QCOMPARE(caixaChave->text().size(), 44);
            QVERIFY(caixaChave->isReadOnly());
            UiTest::type(f.campo(coluna), digitado);
            f.btnSair->click();
            // The window closes when the change is accepted and stays when it is refused, so one
            // comparison covers both kinds of row.
            QCOMPARE(f.isVisible(), !recusa.isEmpty());
        } else {
            TfrmDigitacaoBlocoSerieD d;
            UiTest::show(&d);
            // The pad screen can renumber this note as well, so it has to carry the key along in
            // the same way. It is loaded by key, since it takes no static.
            d.Localiza(chave);
            d.btnAlterar->click();
            UiTest::type(d.edtNumNota, digitado);
            d.btnSalvar->click();
        }
        const QSqlRecord depois = nota();
        // The numeric code must be kept in all cases. A new one would turn the renumbered note
        // into another document instead of the same one under a new number.
        QCOMPARE(depois.value(5).toString(), antes.value(5).toString());
        if (!recusa.isEmpty()) {
            QVERIFY2(dialogs->last().contains(recusa), qPrintable(dialogs->last()));
            // On a refusal the number, series, date, key and digit must all be the old ones. A
            // change of just some of them would be the mismatch that this test is about.
            for (int c = 0; c < 5; ++c)
                QCOMPARE(depois.value(c), antes.value(c));
            return;
        }
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        const QString chaveNFe = depois.value(3).toString();
        // The parts of the key are read by position and compared with the stored columns: year and
        // month, series padded to 3 digits, number padded to 9, then the numeric code at the end.
        // Number 2012 in series 1 must give "001" and "000002012".
        QCOMPARE(chaveNFe.mid(2, 4), depois.value(2).toDate().toString(QStringLiteral("yyMM")));
        QCOMPARE(chaveNFe.mid(22, 3), depois.value(1).toString().rightJustified(3, QLatin1Char('0')));
        QCOMPARE(chaveNFe.mid(25, 9), depois.value(0).toString().rightJustified(9, QLatin1Char('0')));
        QCOMPARE(chaveNFe.mid(35), antes.value(5).toString());
        // The check digit depends on the other 43, so it is worked out again from the new key and
        // not compared with the old one.
        QCOMPARE(depois.value(4).toString(), DigitoChaveNFe(chaveNFe));
        QVERIFY(chaveNFe != antes.value(3).toString());
        const auto fila = Db::first(QStringLiteral("SELECT numnota, serie FROM notas_nfe WHERE numtranssaida = ?"), {chave});
        // The queue row has its own copy of number and series. Left behind, it would list the note
        // under a number that no longer exists.
        QCOMPARE(fila->value(0).toInt(), depois.value(0).toInt());
        QCOMPARE(fila->value(1).toString(), depois.value(1).toString());
        // Both lines must carry the new number and the new series, so a count below 2 means that
        // one of the copies was forgotten.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfsaidasitens WHERE numtranssaida = ? AND numnota = ?"
                                           " AND serie = ?"),
                            {chave, depois.value(0), depois.value(1)})
                     .toInt(),
                 2);

        const QString caminho = QStringLiteral("C:\\NOTAFISCAL.txt");
        QCOMPARE(GravaArquivoNFe(FilaNFe::Estacao(), QStringLiteral("1"), caminho), 1);
        const QList<QStringList> arquivo = Registros(caminho);
        const QStringList a = DoTipo(arquivo, QStringLiteral("A")).value(0), b = DoTipo(arquivo, QStringLiteral("B")).value(0);
        // The file is the last reader. Its A record must give the new key with the digit after it,
        // and its B record the same number and series, so that the two cannot name different
        // notes.
        QCOMPARE(a.value(2), QStringLiteral("NFe") + chaveNFe + depois.value(4).toString());
        QCOMPARE(b.value(7), depois.value(0).toString());
        QCOMPARE(b.value(6), depois.value(1).toString());
        QCOMPARE(DoTipo(arquivo, QStringLiteral("I")).size(), 2);
        FilaNFe::Esvazia(FilaNFe::Estacao());
    }

    // Every writer of a note's totals refuses a value past what a money
    // column keeps (9.999.999.999.999,99) naming the box that took it there,
    // with nothing written: the note holds a line of that much already. The
    // NF-e file refuses such a note stored so, naming the box.
    void noteValuePastColumnRefused_data()
    {
        QTest::addColumn<QString>("escritor");
        QTest::addColumn<QString>("caixa");   // named in the refusal
        QTest::newRow("editor: Vl. Frete 0,01") << "editor" << "Vl. Frete";
        QTest::newRow("editor: preço da linha") << "editorLinha" << "prvenda";
        QTest::newRow("editor: base ICMS somada no cabeçalho") << "editorBase" << "bsicms";
        QTest::newRow("tela da nota: Valor IPI 0,01") << "notaFiscal" << "Valor IPI";
        QTest::newRow("nota de serviço: outra linha de 0,01") << "servico" << "Vl. Unit";
        QTest::newRow("nota digitada: substituição da linha") << "gerador" << "Vl. Total";
        QTest::newRow("arquivo da NF-e: frete gravado") << "fila" << "Vl. Frete";
    }
    void noteValuePastColumnRefused()
    {
        QFETCH(QString, escritor);
        QFETCH(QString, caixa);
        // The limit is kept as a count of centavos. That count has 15 digits and stays below 2^53,
        // so a double still carries it to the centavo and adding 0,01 really goes past it.
        const double maximo = double(kMaximoCentavosColuna) / 100.0;
        const qint64 chave = notaDeDuasLinhas(Clock::today());
        if (escritor == QLatin1String("editorBase")) {
            // The line of 2 x 5,00 carries an ICMS base of that much.
            Db::exec(QStringLiteral("UPDATE nfsaidasitens SET bsicms = ? WHERE numtranssaida = ? AND codprod = 11"),
                     {maximo, chave});
        } else {
            // One line is left and is worth the maximum by itself, with the head to match. The
            // note is still valid, so whatever is added next is what breaks the limit and what the
            // refusal has to name.
            Db::exec(QStringLiteral("DELETE FROM nfsaidasitens WHERE numtranssaida = ? AND codprod = 11"), {chave});
            Db::exec(QStringLiteral("UPDATE nfsaidasitens SET qtsaida = 1, prvenda = ?, vltotalnf = ?, vltotalnfger = ?"
                                    " WHERE numtranssaida = ?"),
                     {maximo, maximo, maximo, chave});
            Db::exec(QStringLiteral("UPDATE nfsaidas SET vlprod = ?, vlnota = ? WHERE numtranssaida = ?"),
                     {maximo, maximo, chave});
        }
        if (escritor == QLatin1String("servico")) {
            // The note is turned into a service note, line and head, so that the service screen
            // accepts it. The number is changed in both, as the lines carry a copy.
            Db::exec(QStringLiteral("UPDATE nfsaidas SET tipo = 'S', numnota = 901 WHERE numtranssaida = ?"), {chave});
            Db::exec(QStringLiteral("UPDATE nfsaidasitens SET numnota = 901, codprod = 20 WHERE numtranssaida = ?"), {chave});
        } else if (escritor == QLatin1String("fila")) {
            // The freight is written straight into the table, past the checks of the screens, to
            // get a note that none of the writers would have stored. The file has to notice this
            // by itself.
            Db::exec(QStringLiteral("UPDATE nfsaidas SET VlFrete = 0.01 WHERE numtranssaida = ?"), {chave});
            Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81'"));
            Db::exec(QStringLiteral("UPDATE cadparametos SET CodUFEmpresa = 26, ModelDocFiscal = '55'"));
        }
        const QString tudo = QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?");
        const QString linhas = QStringLiteral("SELECT * FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas");
        const QStringList nota = Gravado(tudo, chave), itens = Gravado(linhas, chave);
        dialogs->clear();
        QString recusa;
        if (escritor.startsWith(QLatin1String("editor"))) {
            NotaSaidaEscolhida::numtranssaida = chave;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            if (escritor == QLatin1String("editor")) {
                UiTest::clicaAba(f.PageControl1, f.campo(QStringLiteral("VlFrete"))->parentWidget());
                UiTest::type(f.campo(QStringLiteral("VlFrete")), QStringLiteral("0,01"));
            } else if (escritor == QLatin1String("editorLinha")) {
                // The quantity is what is typed here, 2 in place of 1, but the refusal names the
                // price: the product of the two is too large, and "prvenda" is the column it
                // points to.
                DigitaNaCelula(f.grdItens, f.grdItens->model()->index(0, ColunaDaCabeca(f.grdItens, QStringLiteral("qtsaida"))),
                               QStringLiteral("2"));
            } else {
                // The first line's base becomes 0,01 while the second holds the maximum. Either
                // fits its own column; it is the sum in the head that does not, and the refusal
                // names the cell that was typed.
                DigitaNaCelula(f.grdItens, f.grdItens->model()->index(0, ColunaDaCabeca(f.grdItens, QStringLiteral("bsicms"))),
                               QStringLiteral("0,01"));
            }
            f.btnSair->click();
            QVERIFY(f.isVisible());
            recusa = dialogs->last();
        } else if (escritor == QLatin1String("notaFiscal")) {
            NotaFiscalAtual::numtranssaida = chave;
            NotaFiscalAtual::numnota = Db::scalar(QStringLiteral("SELECT numnota FROM nfsaidas WHERE numtranssaida = ?"), {chave}).toInt();
            NotaFiscalAtual::codcli = 1;
            TfrmNotaFiscal f;
            UiTest::show(&f);
            f.btnAlterar->click();
            f.PageControl1->setCurrentIndex(1);
            Digita(f.edtVlIPI, QStringLiteral("0,01"));
            f.btnSalvar->click();
            // Salvar still being open shows that the edit goes on, so the person can correct the
            // box without starting again.
            QVERIFY(f.btnSalvar->isEnabled());
            recusa = dialogs->last();
        } else if (escritor == QLatin1String("servico")) {
            TfrmGeradorNFServico f;
            UiTest::show(&f);
            f.Localiza(chave);
            dialogs->answers = {true};
            f.btnAlterar->click();
            Digita(f.edtCodProd, QStringLiteral("20"));
            // The new line is worth only 0,01. It would fit on its own and is refused for what it
            // does to the note's value.
            Digita(f.edtValor, QStringLiteral("0,01"));
            f.btnInserir->click();
            recusa = dialogs->last();
        } else if (escritor == QLatin1String("gerador")) {
            CabecalhoNotaSaida cab;
            cab.codcli = 1;
            cab.cfop = QStringLiteral("5102");
            ItemNotaSaida i;
            i.codprod = 10;
            i.cst = QStringLiteral("00");
            i.qt = 1;
            i.preco = maximo;
            // The price alone reaches the limit, and the substitution tax of 0,01 takes the line's
            // total beyond it. The generator has no box to show this in, so it throws and the
            // message is read from the exception.
            i.vlST = 0.01;
            try {
                GravaNota(1, cab, {i});
                QFAIL("a note past the column was written");
            } catch (const RecusaNota &e) {
                recusa = e.mensagem();
            }
        } else {
            // Queueing writes nothing of the note but its key (taken off
            // again here, to compare the rest); the file refuses it.
            QCOMPARE(FilaNFe::Enfileira(chave, FilaNFe::Estacao()), FilaNFe::Resultado::Enfileirada);
            // Queueing has written the key into the head. It is removed so that the comparison
            // with the snapshot is about the rest of the row, first here and again at the end.
            Db::exec(QStringLiteral("UPDATE nfsaidas SET ChaveNFe = NULL, DvNFe = NULL, CodNumericoNFe = NULL"
                                    " WHERE numtranssaida = ?"),
                     {chave});
            QCOMPARE(Gravado(tudo, chave), nota);
            try {
                // No path is given, as nothing is to be written: the note has to be refused while
                // the file is still being put together, and the refusal arrives as an exception.
                GravaArquivoNFe(FilaNFe::Estacao(), QStringLiteral("1"));
                QFAIL("a note past the column was written into the file");
            } catch (const std::runtime_error &e) {
                recusa = QString::fromStdString(e.what());
            }
            FilaNFe::Esvazia(FilaNFe::Estacao());
        }
        QVERIFY2(recusa.contains(QStringLiteral("\"%1\"").arg(caixa)), qPrintable(recusa));
        QVERIFY2(recusa.contains(QStringLiteral("9.999.999.999.999,99")), qPrintable(recusa));
        // The ending of the message differs because a different thing was not written: the file in
        // one case, the note in the others.
        QVERIFY2(recusa.contains(escritor == QLatin1String("fila") ? QStringLiteral("O arquivo não foi gravado")
                                                                   : QStringLiteral("Nada foi gravado")),
                 qPrintable(recusa));
        QCOMPARE(Gravado(tudo, chave), nota);
        QCOMPARE(Gravado(linhas, chave), itens);
    }

    // The lines' number columns show and take the decimals the program keeps
    // in each: a price to the ten-thousandth, the ICMS value to the
    // thousandth, a quantity to the thousandth; the line's total is its
    // quantity x price, shown and never typed.
    void editScreenGridDecimals_data()
    {
        QTest::addColumn<QString>("cabeca");
        QTest::addColumn<double>("guardado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("digitado");   // empty: the cell does not open
        QTest::addColumn<double>("gravado");
        // The rows show that decimals are a matter of the column: a price has four, an ICMS value
        // three, a quantity three and a base two. Shown with fewer, 117,2832 would look like
        // 117,28 and might be stored like that.
        QTest::newRow("prvenda 117,2832") << "prvenda" << 117.2832 << "117,2832" << "117,2833" << 117.2833;
        QTest::newRow("vlicms 0,566") << "vlicms" << 0.566 << "0,566" << "0,567" << 0.567;
        QTest::newRow("qtsaida 1,5") << "qtsaida" << 1.5 << "1,500" << "1,25" << 1.25;
        QTest::newRow("CustoContabil 2,1234") << "CustoContabil" << 2.1234 << "2,1234" << "2,1235" << 2.1235;
        QTest::newRow("bsicms 10") << "bsicms" << 10.0 << "10,00" << "12,34" << 12.34;
        // A rate with the decimals it holds, as the print and the table show it.
        QTest::newRow("aliqipi 12,3456") << "aliqipi" << 12.3456 << "12,3456" << "12,35" << 12.35;
        QTest::newRow("aliqicms 17,5") << "aliqicms" << 17.5 << "17,50" << "12,3456" << 12.3456;
        QTest::newRow("AliqPIS 0,6543") << "AliqPIS" << 0.6543 << "0,6543" << "1,65" << 1.65;
        // The line's total is the product of two other cells. An empty text to type marks a cell
        // that must not open at all, for both columns that hold it.
        QTest::newRow("vltotalnf") << "vltotalnf" << 10.0 << "10,00" << "" << 10.0;
        QTest::newRow("vltotalnfger") << "vltotalnfger" << 10.0 << "10,00" << "" << 10.0;
    }
    void editScreenGridDecimals()
    {
        QFETCH(QString, cabeca);
        QFETCH(double, guardado);
        QFETCH(QString, mostrado);
        QFETCH(QString, digitado);
        QFETCH(double, gravado);
        const qint64 chave = notaDeDuasLinhas(Clock::today());
        // The column's name is put into the statement as text, since a placeholder can stand for a
        // value but not for a name. The names come from the rows above.
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET %1 = ? WHERE numtranssaida = ? AND codprod = 10").arg(cabeca),
                 {guardado, chave});
        NotaSaidaEscolhida::numtranssaida = chave;
        TfrmEdicaoNFSaida f;
        UiTest::show(&f);
        const QModelIndex celula = f.grdItens->model()->index(0, ColunaDaCabeca(f.grdItens, cabeca));
        QCOMPARE(celula.data().toString(), mostrado);
        if (digitado.isEmpty()) {
            QVERIFY(!(celula.flags() & Qt::ItemIsEditable));
        } else {
            DigitaNaCelula(f.grdItens, celula, digitado);
            dialogs->clear();
            f.btnSair->click();
            QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
        }
        // Read back for the closed cells too: their value must be the 10,00 stored before, so
        // looking at a total does not change it.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT %1 FROM nfsaidasitens WHERE numtranssaida = ? AND codprod = 10").arg(cabeca),
                            {chave})
                     .toDouble(),
                 gravado);
    }

    // Wherever a line's CST or its own ICMS is typed, one check: a CST the
    // NF-e layout does not know, and own ICMS on a CST that owes none (60),
    // are refused naming the box or the grid's column as the screen shows
    // it; nothing is written and what was typed stays. The line is a note's
    // 1 x 10,00 at 17 % (CST 00), or the same line made a CST 60 one.
    void icmsDaLinhaRecusado_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("cstDaLinha");   // the line's CST before; "60": no own ICMS
        QTest::addColumn<QString>("caixa");        // the box or column head typed into
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("nomeada");      // the box the refusal names
        // Among these are a single digit, the same digit after a blank and two letters. None may
        // be completed or trimmed into a CST that would pass, since the value typed is the one the
        // file would carry.
        for (const char *cst : {"6", "99", " 6", "0", "AB"})
            QTest::newRow(qPrintable(QStringLiteral("editor / CST \"%1\"").arg(QLatin1String(cst))))
                << "editor" << "00" << "CST" << QString::fromLatin1(cst) << "CST";
        QTest::newRow("editor / CST vazio") << "editor" << "00" << "CST" << "" << "CST";
        // The new CST is a known one, but the line still has its rate of 17 %. The conflict is
        // therefore in the ICMS, and the refusal names "aliqicms" rather than the cell that was
        // typed.
        QTest::newRow("editor / CST 00 para 60 com o ICMS mantido") << "editor" << "00" << "CST" << "60" << "aliqicms";
        QTest::newRow("editor / aliqicms numa linha CST 60") << "editor" << "60" << "aliqicms" << "17" << "aliqicms";
        QTest::newRow("editor / bsicms numa linha CST 60") << "editor" << "60" << "bsicms" << "10,00" << "bsicms";
        QTest::newRow("editor / vlicms numa linha CST 60") << "editor" << "60" << "vlicms" << "1,7" << "vlicms";
        QTest::newRow("nota fiscal / % ICMS numa linha CST 60") << "nota fiscal" << "60" << "% ICMS" << "17" << "% ICMS";
        QTest::newRow("nota fiscal / Base ICMS numa linha CST 60") << "nota fiscal" << "60" << "Base ICMS" << "10,00"
                                                                   << "Base ICMS";
        QTest::newRow("nota fiscal / Valor ICMS numa linha CST 60") << "nota fiscal" << "60" << "Valor ICMS" << "1,70"
                                                                    << "Valor ICMS";
        // The line already has an unknown CST and the panel offers no way to change it. The
        // refusal therefore names the screen where the CST can be typed, and not the rate that was
        // entered.
        QTest::newRow("nota fiscal / % ICMS numa linha de CST 6") << "nota fiscal" << "6" << "% ICMS" << "12"
                                                                  << "Edição de Notas de Saída";
        QTest::newRow("série D / % ICMS de um produto CST 60") << "série D" << "60" << "% ICMS" << "18" << "% ICMS";
        QTest::newRow("série D / Base ICMS de um produto CST 60") << "série D" << "60" << "Base ICMS" << "50,00"
                                                                  << "Base ICMS";
        QTest::newRow("série D / Vl. ICMS de um produto CST 60") << "série D" << "60" << "Vl. ICMS" << "9,00"
                                                                 << "Vl. ICMS";
    }
    void icmsDaLinhaRecusado()
    {
        QFETCH(QString, tela);
        QFETCH(QString, cstDaLinha);
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, nomeada);
        // Inserted with IGNORE because this runs for each row, and serieDBaseDoCST() needs the
        // same product whether or not this test ran before it.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadprod (codprod, descricao, und, cst, percdebicms, quota, revenda, punit)"
                                " VALUES (60, 'BRINCO OURO', 'UN', '60', 17, 100, 'S', 50)"));
        const QString linhas = QStringLiteral("SELECT * FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas");
        const QString cabecalho = QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?");
        // Checks the last message for the caller. The name is looked for with its opening quote
        // only, so a longer name that begins with it is accepted as well. The checks return from
        // this lambda and not from the test.
        const auto recusada = [&] {
            const QString r = dialogs->last();
            QVERIFY2(r.contains(QLatin1Char('"') + nomeada), qPrintable(r));
            QVERIFY2(r.contains(QStringLiteral("Nada foi gravado")), qPrintable(r));
        };
        if (tela == QStringLiteral("série D")) {
            TfrmDigitacaoBlocoSerieD f;
            UiTest::show(&f);
            f.btnNovo->click();
            const qint64 chave = f.numtranssaida();
            Digita(f.edtCodCli, QStringLiteral("1"));
            Digita(f.edtNumNota, QStringLiteral("700"));
            Digita(f.edtCodProd, QStringLiteral("60"));
            Digita(f.edtQtde, QStringLiteral("1"));
            Digita(f.edtPRVenda, QStringLiteral("50,00"));
            QLineEdit *e = caixa == QLatin1String("% ICMS") ? f.edtPercICMS : caixa == QLatin1String("Base ICMS") ? f.edtBICMS
                                                                                                                 : f.edtVlICMS;
            Digita(e, digitado);
            // Novo has already stored a head, so the snapshot is taken after the typing and holds
            // that head with no lines. The refused insert must leave it so, and the product's
            // stock as well.
            const QStringList antes = Gravado(linhas, chave), cabAntes = Gravado(cabecalho, chave);
            const double quota = Quota(60);
            dialogs->clear();
            f.btnInserir->click();
            recusada();
            QCOMPARE(e->text(), digitado);
            QCOMPARE(Gravado(linhas, chave), antes);
            QCOMPARE(Gravado(cabecalho, chave), cabAntes);
            QCOMPARE(Quota(60), quota);
            return;
        }
        const NotaGerada n = GeraNotaDoPedido(pedido(1, 2), 1, true);   // 2 x 5,00 at 17 %
        // The CST is bound four times: once as the new value and three times for the conditions.
        // For 60 the ICMS columns become 0, which makes the line a consistent one before the test;
        // for "6" they are kept.
        if (cstDaLinha != QLatin1String("00"))
            Db::exec(QStringLiteral("UPDATE nfsaidasitens SET CST = ?, aliqicms = IF(? = '60', 0, aliqicms),"
                                    " bsicms = IF(? = '60', 0, bsicms), vlicms = IF(? = '60', 0, vlicms) WHERE numtranssaida = ?"),
                     {cstDaLinha, cstDaLinha, cstDaLinha, cstDaLinha, n.numtranssaida});
        const QStringList antes = Gravado(linhas, n.numtranssaida), cabAntes = Gravado(cabecalho, n.numtranssaida);
        if (tela == QLatin1String("editor")) {
            NotaSaidaEscolhida::numtranssaida = n.numtranssaida;
            NotaSaidaEscolhida::numnota = n.numnota;
            TfrmEdicaoNFSaida f;
            UiTest::show(&f);
            const QModelIndex celula = f.grdItens->model()->index(0, ColunaDaCabeca(f.grdItens, caixa));
            // An empty cell: what it held erased.
            DigitaNaCelula(f.grdItens, celula, digitado.isEmpty() ? QStringLiteral("\b") : digitado);
            // Makes sure that the cell holds the typed text before the save, above all for the
            // erased cell, so the refusal is about what the row says and not about a value that
            // was never taken.
            QCOMPARE(celula.data().toString(), digitado);
            dialogs->clear();
            f.btnSair->click();
            QVERIFY(f.isVisible());
            recusada();
            // The text has to survive in the grid, and the selection must have moved to the column
            // that was named, so the person can correct it at once.
            QCOMPARE(celula.data().toString(), digitado);
            // The cell the refusal names is the one chosen.
            QCOMPARE(f.grdItens->model()->headerData(f.grdItens->currentIndex().column(), Qt::Horizontal).toString(), nomeada);
        } else {
            NotaFiscalAtual::numnota = n.numnota;
            NotaFiscalAtual::codcli = 1;
            NotaFiscalAtual::numtranssaida = n.numtranssaida;
            TfrmNotaFiscal f;
            UiTest::show(&f);
            f.grdItens->setCurrentIndex(f.grdItens->model()->index(0, 0));
            f.AlteraAliquotas1->trigger();
            QLineEdit *e = caixa == QLatin1String("% ICMS") ? f.edtItemAliqICMS : caixa == QLatin1String("Base ICMS") ? f.edtItemBsICMS
                                                                                                                     : f.edtItemVlICMS;
            // The panel is typed into directly, and closing it is what saves. On a refusal it must
            // stay open with the text, as the grid does in the editor.
            UiTest::type(e, digitado);
            dialogs->clear();
            f.btnFecharAliquotas->click();
            recusada();
            QVERIFY(f.pnlAliquotas->isVisible());
            QCOMPARE(e->text(), digitado);
        }
        // Shared by the editor and the invoice screen: neither the line nor the head may have
        // changed, since an ICMS value also goes into the head's sums.
        QCOMPARE(Gravado(linhas, n.numtranssaida), antes);
        QCOMPARE(Gravado(cabecalho, n.numtranssaida), cabAntes);
    }

    // A Série D line of a CST 60 product with no ICMS typed stores what it
    // owes of its own: base 0, whether its product or its price came first;
    // a CST 00 line keeps the base the screen fills in, its products.
    void serieDBaseDoCST_data()
    {
        QTest::addColumn<int>("codprod");
        QTest::addColumn<bool>("precoPrimeiro");
        QTest::addColumn<double>("base");
        QTest::addColumn<QString>("numero");
        // Each row has its own number because its note stays in the table, and a number in use
        // would be refused before the base could be looked at.
        QTest::newRow("CST 60") << 60 << false << 0.0 << "701";
        QTest::newRow("CST 60, o preço antes do produto") << 60 << true << 0.0 << "702";
        // 2 x 50,00 = 100,00 is the base that the screen fills in for a line with CST 00, in
        // either order of typing.
        QTest::newRow("CST 00") << 10 << false << 100.0 << "703";
        QTest::newRow("CST 00, o preço antes do produto") << 10 << true << 100.0 << "704";
    }
    void serieDBaseDoCST()
    {
        QFETCH(int, codprod);
        QFETCH(bool, precoPrimeiro);
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadprod (codprod, descricao, und, cst, percdebicms, quota, revenda, punit)"
                                " VALUES (60, 'BRINCO OURO', 'UN', '60', 17, 100, 'S', 50)"));
        TfrmDigitacaoBlocoSerieD f;
        UiTest::show(&f);
        f.btnNovo->click();
        Digita(f.edtCodCli, QStringLiteral("1"));
        QFETCH(QString, numero);
        Digita(f.edtNumNota, numero);
        if (!precoPrimeiro)
            Digita(f.edtCodProd, QString::number(codprod));
        Digita(f.edtQtde, QStringLiteral("2"));
        // With the price first, the screen fills in a base before it knows the product and its
        // CST. The base has to be put right when the code follows, otherwise a CST 60 line would
        // be stored with 100,00.
        if (precoPrimeiro) {
            // The price typed, then a click in the product's code.
            UiTest::type(f.edtPRVenda, QStringLiteral("50,00"));
            Digita(f.edtCodProd, QString::number(codprod));
        } else {
            Digita(f.edtPRVenda, QStringLiteral("50,00"));
        }
        dialogs->clear();
        f.btnInserir->click();
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        const auto l = Db::first(QStringLiteral("SELECT bsicms, aliqicms, vlicms, vltotalnf FROM nfsaidasitens"
                                                " WHERE numtranssaida = ?"),
                                 {f.numtranssaida()});
        QVERIFY(l);
        // QTEST compares with the data column "base" directly, so this column is not fetched like
        // the others.
        QTEST(l->value(0).toDouble(), "base");
        QCOMPARE(l->value(1).toDouble(), 0.0);
        QCOMPARE(l->value(2).toDouble(), 0.0);
        // The line's total does not depend on the CST: 100,00 with a base of 0 as well.
        QCOMPARE(l->value(3).toDouble(), 100.0);
    }

    // "Altera Alíquotas do Ítem" shows a line's rates with the decimals they
    // hold (12,3456, as the print and the table have them), and closed with
    // nothing typed writes nothing.
    void alteraAliquotasMostraTaxas()
    {
        const qint64 chave = notaDeDuasLinhas(Clock::today());
        // One rate needs four decimals and the other only one. Shown, they are "12,3456" and
        // "17,50": at least two decimals, and more where the value has them.
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET aliqipi = 12.3456, aliqicms = 17.5 WHERE numtranssaida = ?"
                                " AND codprod = 10"),
                 {chave});
        const QString linhas = QStringLiteral("SELECT * FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas");
        const QStringList antes = Gravado(linhas, chave);
        NotaFiscalAtual::numnota = Db::scalar(QStringLiteral("SELECT numnota FROM nfsaidas WHERE numtranssaida = ?"), {chave}).toInt();
        NotaFiscalAtual::codcli = 1;
        NotaFiscalAtual::numtranssaida = chave;
        TfrmNotaFiscal f;
        UiTest::show(&f);
        f.grdItens->setCurrentIndex(f.grdItens->model()->index(0, 0));
        f.AlteraAliquotas1->trigger();
        QCOMPARE(f.edtItemAliqIPI->text(), QStringLiteral("12,3456"));
        QCOMPARE(f.edtItemAliqICMS->text(), QStringLiteral("17,50"));
        dialogs->clear();
        // Closing saves, so a rate shown with fewer decimals could be read back from its box and
        // stored shortened. The comparison of the whole rows would show this.
        f.btnFecharAliquotas->click();
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        QCOMPARE(Gravado(linhas, chave), antes);
    }

    // Layouts: the first opening makes "NOTA DE VENDA"; typed positions are
    // stored; Novo makes another.
    void layoutScreen()
    {
        // The table is emptied because the first layout is made only when there is none, and
        // earlier tests have left their own.
        Db::exec(QStringLiteral("DELETE FROM cadlayoutnf"));
        TfrmLayoutNF f;
        UiTest::show(&f);
        QCOMPARE(f.edtDescricao->text(), QStringLiteral("NOTA DE VENDA"));
        const int primeiro = f.codLayout();
        f.campo(QStringLiteral("ColNome"))->setText(QStringLiteral("12"));
        f.campo(QStringLiteral("LinColBaseICMS"))->setText(QStringLiteral("40"));
        f.campo(QStringLiteral("TamDescricao"))->setText(QStringLiteral("30"));
        // "Novo" must store what was typed in the layout on screen before it moves to the new one.
        // No save is called in between, and the three positions are nevertheless expected in the
        // first layout's row.
        f.SpeedButton1Click();
        QVERIFY(f.codLayout() != primeiro);
        QVERIFY(f.edtDescricao->text().startsWith(QStringLiteral("NOVO ")));
        QCOMPARE(f.cbxLayouts->count(), 2);
        const auto r = Db::first(QStringLiteral("SELECT ColNome, LinColBaseICMS, TamDescricao FROM cadlayoutnf"
                                                " WHERE CodLayout = ?"),
                                 {primeiro});
        QCOMPARE(r->value(0).toInt(), 12);
        QCOMPARE(r->value(1).toInt(), 40);
        QCOMPARE(r->value(2).toInt(), 30);
        // A position that is no whole number is refused naming the box as
        // the screen shows it, never its column.
        f.campo(QStringLiteral("QtdeItens"))->setText(QStringLiteral("x"));
        QVERIFY(!f.Grava());
        QVERIFY2(dialogs->last().contains(QStringLiteral("\"Quantidade de Itens por Nota\"")), qPrintable(dialogs->last()));
        f.campo(QStringLiteral("QtdeItens"))->setText(QStringLiteral("10"));
        // "1,5" is a number, but a position on paper counts whole characters. It must be refused
        // and not cut down to 1.
        f.campo(QStringLiteral("ColNome"))->setText(QStringLiteral("1,5"));
        QVERIFY(!f.Grava());
        QVERIFY2(dialogs->last().contains(QStringLiteral("\"Nome / Razão Social - Coluna\"")), qPrintable(dialogs->last()));
        QVERIFY(!dialogs->last().contains(QStringLiteral("ColNome")));
    }

    // A layout whose item columns cannot hold every note's line (the widest
    // unit and quantity, a blank between them and before the price) is
    // refused where it is saved, naming the columns, nothing stored and the
    // screen left open; one stored earlier so is kept while its line's
    // columns stay as they were (its other columns are saved); columns
    // that hold the line are saved.
    void layoutApertadoRecusado()
    {
        Db::exec(QStringLiteral("DELETE FROM cadlayoutnf"));
        // The unit starts at 33 and the quantity at 35, which leaves two characters for a unit
        // that may have 5. It is written straight into the table, as the screen would not have
        // accepted it.
        Db::exec(QStringLiteral("INSERT INTO cadlayoutnf (CodLayout, Descricao, QtColunasDoc, ColCodItens, ColDescricao,"
                                " TamDescricao, ColUnd, ColQtde, ColVlUnit, ColVlTotal) VALUES"
                                " (1, 'ANTIGO', 100, 2, 9, 22, 33, 35, 42, 52)"));
        const auto gravado = [](const char *coluna) {
            return Db::scalar(QStringLiteral("SELECT %1 FROM cadlayoutnf WHERE CodLayout = 1").arg(QLatin1String(coluna))).toInt();
        };
        {
            TfrmLayoutNF f;
            UiTest::show(&f);
            QCOMPARE(f.codLayout(), 1);
            // The name's column has nothing to do with the item line, so the change is saved
            // although the line is still too narrow. An old layout does not have to be repaired
            // before something else can be corrected.
            UiTest::type(f.campo(QStringLiteral("ColNome")), QStringLiteral("12"));
            QTest::mouseClick(f.btnSair, Qt::LeftButton);
            QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
            QCOMPARE(gravado("ColNome"), 12);
        }
        TfrmLayoutNF f;
        UiTest::show(&f);
        dialogs->clear();
        // 36 instead of 35 touches the item line without making enough room, so now the check
        // applies. The second change would be good by itself and is there to show that it is not
        // stored alone.
        UiTest::type(f.campo(QStringLiteral("ColQtde")), QStringLiteral("36"));
        UiTest::type(f.campo(QStringLiteral("ColNome")), QStringLiteral("14"));
        QTest::mouseClick(f.btnSair, Qt::LeftButton);
        QVERIFY(f.isVisible());
        // Exactly one warning, so the refusal is not repeated when the window stays open.
        QCOMPARE(dialogs->count(Dialogs::Kind::Warning), 1);
        QVERIFY2(dialogs->last().contains(QStringLiteral("\"Unidade\" 33, \"Quantidade\" 36 e \"Valor Unitário\" 42"))
                     && dialogs->last().contains(QStringLiteral("uma unidade de 5 caracteres"))
                     && dialogs->last().contains(QStringLiteral("\"Valor Unitário\" 42"))
                     && dialogs->last().contains(QStringLiteral("O layout não foi gravado.")),
                 qPrintable(dialogs->last()));
        // Both columns are as they were, the narrow one and the harmless one: a layout is stored
        // whole or not at all.
        QCOMPARE(gravado("ColQtde"), 35);
        QCOMPARE(gravado("ColNome"), 12);
        // Room for the widest quantity after the unit, the widest price and
        // total after it.
        UiTest::type(f.campo(QStringLiteral("ColQtde")), QStringLiteral("39"));
        // The quantity typed just before starts at 39: the unit takes 33 to 37 and 38 stays blank.
        // A price at 50 leaves ten characters for the quantity and a blank, and a total at 63
        // gives the price room in the same way.
        UiTest::type(f.campo(QStringLiteral("ColVlUnit")), QStringLiteral("50"));
        UiTest::type(f.campo(QStringLiteral("ColVlTotal")), QStringLiteral("63"));
        QTest::mouseClick(f.btnSair, Qt::LeftButton);
        QVERIFY2(!f.isVisible(), qPrintable(dialogs->last()));
        QCOMPARE(gravado("ColQtde"), 39);
        QCOMPARE(gravado("ColVlUnit"), 50);
        QCOMPARE(gravado("ColVlTotal"), 63);
        // The 14 typed before the refusal was still in its box and is saved now along with the
        // rest, without having been typed again.
        QCOMPARE(gravado("ColNome"), 14);
    }
};

// Gives the program its main() with a QApplication, which the widgets need, and runs the private
// slots in the order they are declared. The include after it is needed because the class with
// Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstTelasFiscal)
#include "tst_telasfiscal.moc"
