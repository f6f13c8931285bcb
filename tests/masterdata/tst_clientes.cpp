/*
 * Exercises the customer register from the keyboard and mouse: new and edited records, document
 * checks, municipality lookup, deletion, searches, web buttons and the delivery of keys around
 * questions. Helpers write customers directly to the table, leave a field so that its exit handler
 * runs, and answer modal dialogs from a timer. Questions normally go to a recorder with queued
 * answers, and CaixaReal swaps in a real message box where focus behaviour matters. The slots
 * share one database and run in declared order; what they store is read back mainly through a
 * second connection.
 */
#include "masterdata/clienteatual.h"
#include "masterdata/painelanalisecredito.h"
#include "masterdata/telasclientes.h"
#include "masterdata/tfrmcadastroclientes.h"
#include "masterdata/tfrmprocmunicipios.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "shell/municipioibge.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <functional>
#include <memory>
#include <QVBoxLayout>

#include "tests/common/uitest.h"

namespace {

using UiTest::child;
using UiTest::show;
using UiTest::type;

const QString kSchema = QStringLiteral("tst_clientes");
// These questions are compared word for word by several tests, so a change to the screen's text
// has to be repeated here.
const QString kPessoaFisica = QStringLiteral("Esse cliente é PESSOA FÍSICA?");
const QString kSemCpf = QStringLiteral("Não foi digitado valores no campo de CPF deseja cadastrar o cliente mesmo assim?");
const QString kSemMunicipio = QStringLiteral("Não foi encontrado esse município. Deseja procura-lo agora?");

// A customer written straight into the table (the state other screens leave).
qlonglong cliente(const QString &nome, const QVariantMap &colunas = {})
{
    // Names, placeholders and values grow together, one entry per column. With {codcli: 41} the
    // statement becomes INSERT INTO cadcliente (cliente,codcli) VALUES (?,?). Values are bound,
    // but column names go into the SQL text, so they must be real column names. None of the
    // screen's masks, defaults or checks apply to a row written this way.
    QStringList nomes{QStringLiteral("cliente")};
    QStringList marcas{QStringLiteral("?")};
    QVariantList valores{nome};
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << it.key();
        marcas << QStringLiteral("?");
        valores << it.value();
    }
    Db::exec(QStringLiteral("INSERT INTO cadcliente (%1) VALUES (%2)").arg(nomes.join(','), marcas.join(',')), valores);
    // MySQL reports here a key it generated itself. Callers that supply their own codcli therefore
    // ignore the result.
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

// Moves the focus out of `campo` as Tab does, so its exit handler runs.
void sai(QWidget *campo, QWidget *proximo)
{
    // The field is focused first because a widget without the focus cannot lose it; if it already
    // has the focus, this line does nothing. `proximo` must be enabled and visible, or it cannot
    // take the focus and the exit handler does not run.
    campo->setFocus(Qt::TabFocusReason);
    proximo->setFocus(Qt::TabFocusReason);
}

// Runs `acao` on the modal dialog of type T as soon as it is shown.
template<typename T>
void quandoAbrir(std::function<void(T *)> acao)
{
    // Has to be called before the action that opens the dialog, because that action blocks until
    // the dialog closes. The timer goes on firing inside the dialog's event loop and looks every
    // 10 ms for an active modal widget of type T; with another type, or none, it waits for the
    // next tick.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, acao] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before `acao` runs: the action may process events, and a further tick would
            // then start it a second time on the same dialog. deleteLater is used because the
            // timer is still inside its own signal.
            timer->stop();
            timer->deleteLater();
            acao(d);
        }
    });
    timer->start();
}

// While alive and `ativa`, a question is shown in a real message box,
// answered as a person clicks Yes or No; the recording handler comes back
// however the test ends.
class CaixaReal
{
public:
    // The current handler is remembered before anything is changed, so the destructor can put it
    // back whether or not the box was switched on. With `ativa` false the destructor just sets the
    // handler that is already there.
    CaixaReal(bool ativa, bool sim) : m_handler(Dialogs::handler())
    {
        if (!ativa)
            return;
        // With no handler set, Dialogs shows its own message box, which takes the focus from the
        // form as it does for a person.
        Dialogs::setHandler(nullptr);
        // The lambda keeps `this`, so the object must live until the question has been answered.
        // The tests open a block around it and trigger the question inside.
        quandoAbrir<QMessageBox>([this, sim](QMessageBox *b) {
            // The text is copied before the click, since the click closes the box.
            pergunta = b->text();
            b->button(sim ? QMessageBox::Yes : QMessageBox::No)->click();
        });
    }
    // Runs also when a failed check returns early from the test, so later questions go to the
    // recorder again.
    ~CaixaReal() { Dialogs::setHandler(m_handler); }
    // A copy would restore the handler a second time, at a moment of its own, so copying is ruled
    // out.
    CaixaReal(const CaixaReal &) = delete;
    CaixaReal &operator=(const CaixaReal &) = delete;

    // Question read from the real box. It stays empty when `ativa` is false, and the tests then
    // take the text from the recorder.
    QString pergunta;

private:
    // Borrowed pointer: it is handed back to Dialogs and not deleted here.
    Dialogs::Handler *m_handler;
};

// Records the addresses the screen asks the desktop to open.
class Navegador : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were requested, which webButtons compares by position.
    QStringList abertos;
public Q_SLOTS:
    // Called by name through QDesktopServices::setUrlHandler, so it must remain a slot taking a
    // QUrl. The string "abre" in webButtons has to follow a rename, as the compiler does not check
    // it.
    void abre(const QUrl &url) { abertos << url.toString(); }
};

} // namespace

// Slot order matters here. newCustomerRoundTrip fixes a customer at key 41 and expects 42 next, so
// it has to come before the slots that insert customers; cardAndMap later searches for that same
// PRIMEIRO CLIENTE. Many slots therefore use customer names of their own, so that a search finds
// their row.
class TstClientes : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    QSqlDatabase other;
    // Keys of the seeded seller and line of business. The combo boxes show names, while the
    // customer row must store these numbers.
    int vendedor = 0;
    int ramo = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Sets the point for thousands and the comma for decimals, as the typed limits and the
        // shown "1.500,00" need.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        // The clock is frozen so that the registration date stamped on a new customer can be
        // compared with a fixed day.
        Clock::setFixed(QDateTime(QDate(2026, 5, 14), QTime(9, 30)));
        // The save copies the session's user into `usuario` and `codusuario`, which
        // newCustomerRoundTrip reads back.
        Session::NomeUsuario = QStringLiteral("MARTA");
        Session::CodUsuario = QStringLiteral("7");
        // One employee earns commission and the other does not; the seller box must offer just the
        // first, hence the count of 1 checked later.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (nome, Apelido, recebecomissao) VALUES ('JOSE VENDEDOR', NULL, 'S')"));
        // Read before the next INSERT on this connection, which would replace the value with the
        // second employee's key.
        vendedor = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        Db::exec(QStringLiteral("INSERT INTO cadfunc (nome, recebecomissao) VALUES ('CAIXA SEM COMISSAO', 'N')"));
        Db::exec(QStringLiteral("INSERT INTO cadramosativ (Ramo) VALUES ('JOALHERIA')"));
        ramo = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    }

    // Runs before each data row as well, so counts of shown dialogs begin at zero. With no answers
    // queued a question is taken as Yes: several tests press "Novo" without an answer and get a
    // person, and deleteGuard confirms its deletions the same way.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        RegistraTelasClientes();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadastroClientes")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmProcMunicipios")));
    }

    // A new person typed through the screen, read back by another workstation.
    void newCustomerRoundTrip()
    {
        // Fixes the highest key at 41, so the code shown for the next customer can be checked as
        // 42.
        cliente(QStringLiteral("PRIMEIRO CLIENTE"), {{QStringLiteral("codcli"), 41}});
        TfrmCadastroClientes f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cadastro de Clientes"));
        QCOMPARE(f.btnNovo->text(), QStringLiteral("&Novo [F1]"));
        QCOMPARE(f.btnAlterar->text(), QStringLiteral("&Editar [F2]"));
        QVERIFY(f.btnNovo->isEnabled() && f.btnSair->isEnabled());
        QVERIFY(!f.btnAlterar->isEnabled() && !f.btnSalvar->isEnabled() && !f.btnExcluir->isEnabled());
        QVERIFY(!f.edtNome->isEnabled());
        // The other pages stay locked until a record is being entered; the same check is reversed
        // after "Novo".
        QVERIFY(!f.PageControl1->isTabEnabled(f.PageControl1->indexOf(f.tabDadosPessoais)));

        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QCOMPARE(dialogs->last(), kPessoaFisica);
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Atenção"));
        QCOMPARE(f.lblCodigo->text(), QStringLiteral("42"));
        // The recorded question was answered Yes, so the CPF is open and both company documents,
        // CNPJ and state registration, are closed.
        QVERIFY(f.edtCpf->isEnabled() && !f.edtCNPJ->isEnabled() && !f.edtIe->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f.edtCpf);
        QVERIFY(f.PageControl1->isTabEnabled(f.PageControl1->indexOf(f.tabDadosPessoais)));
        // City and state take no typing: they are filled from the municipality code, which keeps
        // the three in agreement.
        QVERIFY(!f.edtCidade->isEnabled() && !f.edtUf->isEnabled());
        // An untouched masked field holds zeros in its pattern and not an empty text. The save
        // stores it that way, as the read-back of cep, tel1 and telcontato shows.
        QCOMPARE(f.edtCep->text(), QStringLiteral("00.000-000"));
        QCOMPARE(f.edtTel1->text(), QStringLiteral("(00)0000-0000"));

        type(f.edtCpf, QStringLiteral("11144477735"));
        sai(f.edtCpf, f.edtRg);
        // The one dialog counted is the question from "Novo"; leaving the CPF added none.
        QCOMPARE(dialogs->shown.size(), 1);   // a right CPF nobody has
        QVERIFY(f.btnSalvar->isEnabled());
        QVERIFY(!f.edtCNPJ->isEnabled());   // a CPF was typed
        type(f.edtNome, QStringLiteral("maria das dores"));
        type(f.edtTel2, QStringLiteral("8598877665"));
        // The e-mail goes the other way from the name: mixed case here is stored in small letters,
        // while "maria das dores" is stored in capitals.
        type(child<QLineEdit>(&f, "edtEmail"), QStringLiteral("Maria@Exemplo.COM"));
        type(f.edtCodMunicipio, QStringLiteral("2304400"));
        // Leaving the code runs the lookup: 2304400 fills in FORTALEZA and CE, and the country is
        // BRASIL.
        sai(f.edtCodMunicipio, f.edtCodPais);
        QCOMPARE(f.edtCidade->text(), QStringLiteral("FORTALEZA"));
        QCOMPARE(f.edtUf->text(), QStringLiteral("CE"));
        QCOMPARE(f.edtPais->text(), QStringLiteral("BRASIL"));
        f.cbxVendedor->setCurrentIndex(f.cbxVendedor->findText(QStringLiteral("JOSE VENDEDOR")));
        QCOMPARE(f.cbxVendedor->count(), 1);   // only sellers that earn commission
        f.cbxRamo->setCurrentIndex(f.cbxRamo->findText(QStringLiteral("JOALHERIA")));
        f.cbxTipoLogradouro->setCurrentIndex(f.cbxTipoLogradouro->findText(QStringLiteral("AVENIDA")));
        // The term box is visible just when the running account is set to "Sim".
        QVERIFY(!f.edtPrazoContaCorrente->isVisible());
        f.cbxContaCorrente->setCurrentIndex(f.cbxContaCorrente->findText(QStringLiteral("Sim")));
        QVERIFY(f.edtPrazoContaCorrente->isVisible());
        // A term of 0 is not kept: leaving the field turns it into 30, and 30 is what the row must
        // hold.
        type(f.edtPrazoContaCorrente, QStringLiteral("0"));
        sai(f.edtPrazoContaCorrente, f.edtDescontoMiudeza);
        QCOMPARE(f.edtPrazoContaCorrente->text(), QStringLiteral("30"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(f.state(), RegisterForm::State::Browse);

        const qlonglong cod = f.currentKey().toLongLong();
        QCOMPARE(f.lblCodigo->text(), QString::number(cod));
        auto r = Db::first(QStringLiteral("SELECT * FROM cadcliente WHERE codcli = ?"), {cod}, other);
        QVERIFY(r);
        QCOMPARE(r->value("cliente").toString(), QStringLiteral("MARIA DAS DORES"));
        // Documents and phones are stored with their mask: 11144477735 becomes 111.444.777-35, and
        // 8598877665 becomes (85)9887-7665.
        QCOMPARE(r->value("cpf").toString(), QStringLiteral("111.444.777-35"));
        QCOMPARE(r->value("cep").toString(), QStringLiteral("00.000-000"));
        QCOMPARE(r->value("tel1").toString(), QStringLiteral("(00)0000-0000"));
        QCOMPARE(r->value("tel2").toString(), QStringLiteral("(85)9887-7665"));
        QCOMPARE(r->value("telcontato").toString(), QStringLiteral("(00)0000-0000"));
        QCOMPARE(r->value("email").toString(), QStringLiteral("maria@exemplo.com"));
        QCOMPARE(r->value("codmunicipio").toInt(), 2304400);
        QCOMPARE(r->value("cidade").toString(), QStringLiteral("FORTALEZA"));
        QCOMPARE(r->value("uf").toString(), QStringLiteral("CE"));
        QCOMPARE(r->value("codpais").toInt(), 1058);
        QCOMPARE(r->value("pais").toString(), QStringLiteral("BRASIL"));
        QCOMPARE(r->value("dtcadastro").toDate(), QDate(2026, 5, 14));
        QCOMPARE(r->value("usuario").toString(), QStringLiteral("MARTA"));
        QCOMPARE(r->value("codusuario").toInt(), 7);
        // No input was given for this field or the amounts below, so these are the values the
        // screen itself supplies.
        QCOMPARE(r->value("periodicidade").toInt(), 30);
        QCOMPARE(r->value("descontomiudeza").toDouble(), 0.0);
        QCOMPARE(r->value("descontocorrente").toDouble(), 0.0);
        QVERIFY(!r->value("limcred").isNull());
        QCOMPARE(r->value("limcred").toDouble(), 0.0);
        QCOMPARE(r->value("reducaoicms").toDouble(), 0.0);
        QCOMPARE(r->value("ContaCorrente").toString(), QStringLiteral("S"));
        QCOMPARE(r->value("PrazoContaCorrente").toInt(), 30);
        QCOMPARE(r->value("CodFunc").toInt(), vendedor);
        QCOMPARE(r->value("CodRamo").toInt(), ramo);
        // The row stores the code of the street type and not its caption, so the expected code is
        // looked up by name.
        const QVariant avenida =
            Db::scalar(QStringLiteral("SELECT CodLogradouro FROM tipologradouro WHERE Logradouro = 'AVENIDA'"));
        QCOMPARE(r->value("TipoLogradouro").toString(), avenida.toString());
        QCOMPARE(r->value("fornecedor").toString(), QStringLiteral("N"));
    }

    // The credit limit typed as Brazilians write amounts is stored as typed,
    // never a thousand times smaller.
    void creditLimitTyped_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("gravado");
        // With a decimal comma, the point in "5.000,00" groups thousands. Read as a decimal point
        // it would turn 5000 into 5, which is the mistake these rows guard against.
        QTest::newRow("thousands point") << "LIMITE UM" << "5.000,00" << 5000.0;
        QTest::newRow("thousands point, centavos") << "LIMITE DOIS" << "12.345,67" << 12345.67;
        QTest::newRow("plain") << "LIMITE TRES" << "2500" << 2500.0;
    }
    void creditLimitTyped()
    {
        QFETCH(QString, nome);
        QFETCH(QString, digitado);
        QFETCH(double, gravado);
        // The customer is given a known municipality, because the save stops at the municipality
        // check when the code is absent.
        const qlonglong cod = cliente(nome, {{QStringLiteral("codmunicipio"), 2304400}});
        TfrmCadastroClientes f;
        show(&f);
        UiTest::locate(f, nome);
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        type(f.edtLimCred, digitado);
        // The limit is left before saving so that its exit handler has dealt with the text first,
        // as it would for a person moving on.
        sai(f.edtLimCred, f.edtDescontoMiudeza);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT limcred FROM cadcliente WHERE codcli = ?"), {cod}, other).toDouble(),
                 gravado);
    }

    // The customer's discounts are shares of a sales line's price: 0 to
    // 100 %. Past it the save is refused naming the box, and the stored
    // discount stays as it was.
    void descontosDoCliente_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("gravado");
        QTest::addColumn<QString>("recusa");   // a part of the refusal; empty: saved
        QTest::newRow("small pieces 100") << "edtDescontoMiudeza" << "descontomiudeza" << "100" << 100.0 << QString();
        QTest::newRow("chains 12,5") << "edtDescontoCorrente" << "descontocorrente" << "12,5" << 12.5 << QString();
        // For a refused value the expected amount is 0: the customer was inserted without a
        // discount and must still read as 0 afterwards.
        QTest::newRow("small pieces 150") << "edtDescontoMiudeza" << "descontomiudeza" << "150" << 0.0
                                          << "\"% Desconto Miudeza\"";
        QTest::newRow("chains 150") << "edtDescontoCorrente" << "descontocorrente" << "150" << 0.0
                                    << "\"% Desconto Corrente\"";
    }
    void descontosDoCliente()
    {
        QFETCH(QString, campo);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(double, gravado);
        QFETCH(QString, recusa);
        // The row's tag becomes part of the name, for instance "DESCONTO CHAINS 150", so the
        // search finds this row's customer and not one left by an earlier row.
        const QString nome = QStringLiteral("DESCONTO ") + QString::fromLatin1(QTest::currentDataTag()).toUpper();
        const qlonglong cod = cliente(nome, {{QStringLiteral("codmunicipio"), 2304400}});
        TfrmCadastroClientes f;
        show(&f);
        UiTest::locate(f, nome);
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        auto *e = child<QLineEdit>(&f, campo);
        type(e, digitado);
        sai(e, f.edtLimCred);
        // Drops whatever was recorded while opening and typing, so that the checks below see just
        // the dialogs of the save.
        dialogs->clear();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        if (recusa.isEmpty()) {
            QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
            QCOMPARE(f.state(), RegisterForm::State::Browse);
        } else {
            QVERIFY2(dialogs->last().contains(recusa), qPrintable(dialogs->last()));
            // A refusal leaves the record open for correction, so it is cancelled here.
            QVERIFY(f.state() != RegisterForm::State::Browse);
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        }
        // The column name is put into the SQL text because a placeholder can stand for a value but
        // not for a column; the key is bound.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT %1 FROM cadcliente WHERE codcli = ?").arg(coluna), {cod}, other)
                     .toDouble(),
                 gravado);
    }

    // A paste is stored as the box holds it, in whole characters: a box's
    // length never leaves half an emoji (stored as a "?" nobody typed). A
    // text its column cannot keep is refused naming the box, in Portuguese,
    // and nothing is stored.
    void textoColado_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("gravado");   // null: refused
        // One character to the database but two QChar units in a QString. With it, 49 letters and
        // an emoji are 51 units yet 50 characters, so a limit counted in units would cut the emoji
        // in half.
        const QString emoji = QStringLiteral("\U0001F600");
        // The box takes the column's 50 characters, an emoji one of them.
        QTest::newRow("Endereço: the 50th character an emoji") << "COLADO A" << "edtEndereco" << "endereco"
                                                               << QString(49, 'A') + emoji << QString(49, 'A') + emoji;
        QTest::newRow("Endereço: an emoji past the box's 50") << "COLADO B" << "edtEndereco" << "endereco"
                                                              << QString(50, 'A') + emoji << QString(50, 'A');
        // Fifty emoji are 100 QChar units and must fit whole; the 51st, added in the pasted text,
        // must be dropped completely.
        QString emojis;
        for (int i = 0; i < 50; ++i)
            emojis += emoji;
        QTest::newRow("Endereço: 50 emoji") << "COLADO E" << "edtEndereco" << "endereco" << emojis + emoji << emojis;
        // 2 bytes each "ç": 65,535 bytes fit the TEXT column, 65,536 do not.
        QTest::newRow("Observações: 65.535 bytes") << "COLADO C" << "edtObs" << "obs"
                                                   << QString(32767, QChar(0xE7)) + 'a' << QString(32767, QChar(0xE7)) + 'a';
        // 32,768 letters of 2 bytes make 65,536 bytes, one more than the column takes. The
        // QString() is null, which the test reads as "refused"; an empty but non-null text would
        // mean that an empty value is stored.
        QTest::newRow("Observações: 65.536 bytes") << "COLADO D" << "edtObs" << "obs" << QString(32768, QChar(0xE7))
                                                   << QString();
    }
    void textoColado()
    {
        QFETCH(QString, nome);
        QFETCH(QString, caixa);
        QFETCH(QString, coluna);
        QFETCH(QString, colado);
        QFETCH(QString, gravado);
        const qlonglong cod = cliente(nome, {{QStringLiteral("codmunicipio"), 2304400}});
        TfrmCadastroClientes f;
        show(&f);
        UiTest::locate(f, nome);
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        // The text is pasted in one piece, so the box has to apply its limit to the whole paste
        // rather than key by key.
        UiTest::cola(child<QWidget>(&f, caixa), colado);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // HEX shows the stored bytes themselves, so a character replaced by "?" appears as 3F. The
        // second column tells NULL from an empty text.
        const auto r = Db::first(QStringLiteral("SELECT HEX(%1), %1 IS NULL FROM cadcliente WHERE codcli = ?")
                                     .arg(Db::quoted(coluna)),
                                 {cod}, other);
        QVERIFY(r);
        // In the refused case the query has already run after the attempted save, so the NULL it
        // found proves that nothing was written.
        if (gravado.isNull()) {
            QCOMPARE(dialogs->shown.size(), 1);
            QVERIFY2(dialogs->last().startsWith(QStringLiteral("O campo Observações aceita no máximo 65.535 bytes")),
                     qPrintable(dialogs->last()));
            QCOMPARE(f.state(), RegisterForm::State::Edit);
            QVERIFY(r->value(1).toBool());
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
            return;
        }
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        // MySQL's HEX returns capital digits and toHex() small ones, hence the toUpper().
        QCOMPARE(r->value(0).toByteArray(), gravado.toUtf8().toHex().toUpper());
    }

    // A seller who no longer earns commission stays the customer's seller
    // when the customer is edited and saved.
    void sellerOutOfListKept()
    {
        // Marked as earning no commission, so this employee is outside the list the seller box
        // normally offers.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (nome, recebecomissao) VALUES ('ANTIGO VENDEDOR', 'N')"));
        const int antigo = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        const qlonglong cod = cliente(QStringLiteral("CLIENTE DO ANTIGO"),
                                      {{QStringLiteral("CodFunc"), antigo}, {QStringLiteral("codmunicipio"), 2304400}});
        TfrmCadastroClientes f;
        show(&f);
        UiTest::locate(f, QStringLiteral("CLIENTE DO ANTIGO"));
        // The customer's own seller must be shown all the same. If the box came up without a
        // choice, the save below could replace the stored code.
        QCOMPARE(f.cbxVendedor->currentText(), QStringLiteral("ANTIGO VENDEDOR"));
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        // Another field is changed so that there is a real update. Both values are then read from
        // one row: the district must be new and the seller the same.
        type(child<QLineEdit>(&f, "edtBairro"), QStringLiteral("CENTRO"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        auto r = Db::first(QStringLiteral("SELECT CodFunc, bairro FROM cadcliente WHERE codcli = ?"), {cod}, other);
        QCOMPARE(r->value(1).toString(), QStringLiteral("CENTRO"));
        QCOMPARE(r->value(0).toInt(), antigo);
    }

    // Leaving a document that another customer has refuses it and disables
    // "Salvar"; a document nobody has enables it again.
    void duplicates_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("existente");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("livre");
        QTest::addColumn<QString>("mensagem");
        // The existing CPF is stored with its mask and typed as bare digits, so the comparison has
        // to ignore punctuation. `livre` is a valid number of no other customer, used to lift the
        // refusal.
        QTest::newRow("cpf") << "cpf" << "529.982.247-25" << "52998224725" << "39053344705"
                             << "Este CPF já está cadastrado em outro cliente, não posso permitir a gravação.";
        QTest::newRow("cnpj") << "cnpj" << "11.444.777/0001-61" << "11444777000161" << "11222333000181"
                              << "Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação.";
        QTest::newRow("ie") << "ie" << "06.998.877-1" << "06.998.877-1" << "06.998.877-2"
                            << "Esta Inscrição Estadual já está cadastrada em outro cliente, não posso permitir a "
                               "gravação.";
    }
    void duplicates()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, existente);
        QFETCH(QString, digitado);
        QFETCH(QString, livre);
        QFETCH(QString, mensagem);
        cliente(QStringLiteral("DONO DO DOCUMENTO ") + coluna, {{coluna, existente}});

        TfrmCadastroClientes f;
        show(&f);
        // True for the CPF row, which needs a person. The CNPJ and state registration rows answer
        // No, as those boxes are closed for a person.
        dialogs->answers = {coluna == QLatin1String("cpf")};   // a person, or a company
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // Maps the column under test to its box; the enabled check that follows confirms that the
        // answer opened the right one.
        QLineEdit *doc = coluna == QLatin1String("cpf") ? f.edtCpf : coluna == QLatin1String("cnpj") ? f.edtCNPJ : f.edtIe;
        QVERIFY(doc->isEnabled());
        type(f.edtNome, QStringLiteral("OUTRO"));
        type(doc, digitado);
        sai(doc, f.edtEndereco);
        QCOMPARE(dialogs->last(), mensagem);
        QCOMPARE(dialogs->shown.last().kind, Dialogs::Kind::Warning);
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Atenção"));
        QVERIFY(!f.btnSalvar->isEnabled());
        // F5 does nothing either.
        QTest::keyClick(f.edtEndereco, Qt::Key_F5);
        // The shortcut has to respect the disabled button: the record is still new and unsaved.
        QCOMPARE(f.state(), RegisterForm::State::New);

        dialogs->clear();
        // The refusal is not final. Leaving the box with a free document must bring no dialog and
        // enable saving again.
        type(doc, livre);
        sai(doc, f.edtEndereco);
        QCOMPARE(dialogs->shown.size(), 0);
        QVERIFY(f.btnSalvar->isEnabled());
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // A CNPJ with letters, typed in lower case, is taken as capitals and
    // saved; a second customer typing it bare is refused as a duplicate.
    void alphanumericCnpj()
    {
        TfrmCadastroClientes f;
        show(&f);
        dialogs->answers = {false};   // a company
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNome, QStringLiteral("EMPRESA ALFANUMERICA LTDA"));
        // Fourteen characters, enough for a whole CNPJ: the capitals and the mask give
        // AB.1CD.E2F/GH3J-44.
        type(f.edtCNPJ, QStringLiteral("ab1cde2fgh3j44"));
        sai(f.edtCNPJ, f.edtFantasia);
        QCOMPARE(dialogs->shown.size(), 1);   // only the person-or-company question
        QCOMPARE(f.edtCNPJ->text(), QStringLiteral("AB.1CD.E2F/GH3J-44"));
        // Counting digits alone would see 1, 2, 3, 4 and 4 here and take the number for
        // unfinished; the CPF must be closed because a complete CNPJ is present.
        QVERIFY(!f.edtCpf->isEnabled());   // a whole CNPJ, though it has few digits
        QVERIFY(f.btnSalvar->isEnabled());
        type(f.edtCodMunicipio, QStringLiteral("2304400"));
        sai(f.edtCodMunicipio, f.edtCodPais);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        const qlonglong cod = f.currentKey().toLongLong();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT cnpj FROM cadcliente WHERE codcli = ?"), {cod}, other).toString(),
                 QStringLiteral("AB.1CD.E2F/GH3J-44"));

        dialogs->clear();
        dialogs->answers = {false};
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNome, QStringLiteral("OUTRA EMPRESA"));
        // The same document in capitals and without punctuation. It must be recognised as the
        // masked one stored by the first half of this test.
        type(f.edtCNPJ, QStringLiteral("AB1CDE2FGH3J44"));
        sai(f.edtCNPJ, f.edtFantasia);
        QCOMPARE(dialogs->last(),
                 QStringLiteral("Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação."));
        QVERIFY(!f.btnSalvar->isEnabled());
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // Saving from the keyboard while still in the CPF runs its check first.
    void duplicateCpfCaughtOnF5()
    {
        cliente(QStringLiteral("DONO DO CPF F5"), {{QStringLiteral("cpf"), QStringLiteral("853.513.468-93")},
                                                   {QStringLiteral("codmunicipio"), 2304400}});
        // Counted after the owner of the CPF was inserted, so an unchanged count means that the
        // refused save added nothing.
        const int antes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente")).toInt();
        TfrmCadastroClientes f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtCodMunicipio, QStringLiteral("2304400"));
        type(f.edtCpf, QStringLiteral("85351346893"));
        // F5 goes to the box itself, and the focus is not moved first. The screen has to run the
        // check of the field being edited as part of the save.
        QTest::keyClick(f.edtCpf, Qt::Key_F5);
        QVERIFY(dialogs->contains(QStringLiteral("Este CPF já está cadastrado em outro cliente")));
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente"), {}, other).toInt(), antes);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // Another workstation stores the same CPF after this one left the field:
    // the save checks again inside its transaction, the person reads the
    // usual message and the typed row stays.
    void duplicateCpfStoredMeanwhile()
    {
        const QString cpf = QStringLiteral("16899535009");
        TfrmCadastroClientes f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);   // a person
        type(f.edtNome, QStringLiteral("SEGUNDA ESTACAO"));
        type(f.edtCodMunicipio, QStringLiteral("2304400"));
        type(f.edtCpf, cpf);
        // At this moment no customer has the number, so the exit check passes and "Salvar" is
        // enabled; this sets up the race.
        sai(f.edtCpf, f.edtRg);
        QVERIFY(f.btnSalvar->isEnabled());   // nobody had it yet
        // Inserted past the form, which knows nothing of it. It is stored without a mask, so the
        // check made during the save must match bare and masked forms.
        cliente(QStringLiteral("PRIMEIRA ESTACAO"), {{QStringLiteral("cpf"), cpf}});   // stored bare, elsewhere
        dialogs->clear();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last(),
                 QStringLiteral("Este CPF já está cadastrado em outro cliente, não posso permitir a gravação."));
        QCOMPARE(dialogs->shown.last().kind, Dialogs::Kind::Warning);
        QCOMPARE(f.state(), RegisterForm::State::New);
        // The typed data must still be on the screen, so that the person can correct the CPF
        // without typing everything again.
        QCOMPARE(f.edtNome->text(), QStringLiteral("SEGUNDA ESTACAO"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente WHERE cliente = 'SEGUNDA ESTACAO'"), {},
                            other)
                     .toInt(),
                 0);
        // Counted on the `cpf_limpo` column, searched with the bare digits. The one row found is
        // the customer inserted meanwhile.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente WHERE cpf_limpo = ?"), {cpf}, other).toInt(),
                 1);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // Dates typed into the customer's empty date fields are stored as typed.
    void typedDatesStored()
    {
        const qlonglong cod = cliente(QStringLiteral("CLIENTE DAS DATAS"), {{QStringLiteral("codmunicipio"), 2304400}});
        TfrmCadastroClientes f;
        show(&f);
        // Opened by key and not through the search list, so the outcome does not depend on names.
        QVERIFY(f.locate(cod));
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        auto *nascimento = child<QLineEdit>(&f, "edtDtNascimento");
        auto *aprovacao = child<QLineEdit>(&f, "edtAprovacao");
        // The two date boxes are clicked at opposite ends, one near its right edge and the other 5
        // pixels from the left. Eight digits typed right after the click must give the same kind
        // of result wherever it lands.
        QTest::mouseClick(nascimento, Qt::LeftButton, {}, QPoint(nascimento->width() - 30, nascimento->height() / 2));
        // Digits alone, in the order day, month, year; the box supplies the separators.
        QTest::keyClicks(nascimento, QStringLiteral("15032026"));
        // The approval date is on another page, which must be in front before its box can be
        // clicked.
        f.PageControl1->setCurrentWidget(f.tabDadosPessoais);
        QTest::mouseClick(aprovacao, Qt::LeftButton, {}, QPoint(5, aprovacao->height() / 2));
        QTest::keyClicks(aprovacao, QStringLiteral("01022026"));
        dialogs->clear();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        const auto r = Db::first(QStringLiteral("SELECT dtnascimento, Aprovacao FROM cadcliente WHERE codcli = ?"), {cod},
                                 other);
        // Day and month are compared through QDate, so a swap of the two would show up.
        QCOMPARE(r->value(0).toDate(), QDate(2026, 3, 15));
        QCOMPARE(r->value(1).toDate(), QDate(2026, 2, 1));
    }

    // Fields left empty take their defaults when the person leaves them.
    void exitDefaults_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("alvo");   // the field whose text is checked
        QTest::addColumn<QString>("esperado");
        QTest::newRow("country code") << "edtCodPais" << "" << "edtCodPais" << "1058";
        QTest::newRow("country code typed") << "edtCodPais" << "1600" << "edtCodPais" << "1600";
        QTest::newRow("country") << "edtPais" << "" << "edtPais" << "BRASIL";
        // Here the field that is left and the field that is checked differ: moving out of the term
        // must not disturb the country.
        QTest::newRow("term leaves the country filled") << "edtPrazo" << "10" << "edtPais" << "BRASIL";
        // Empty and 0 both become 30, while the 45 in a later row is kept, so the default replaces
        // just the missing term.
        QTest::newRow("running account term empty") << "edtPrazoContaCorrente" << "" << "edtPrazoContaCorrente" << "30";
        QTest::newRow("running account term 0") << "edtPrazoContaCorrente" << "0" << "edtPrazoContaCorrente" << "30";
        QTest::newRow("running account term typed")
            << "edtPrazoContaCorrente" << "45" << "edtPrazoContaCorrente" << "45";
        QTest::newRow("icms reduction") << "edtReducaoIcms" << "" << "edtReducaoIcms" << "0";
        QTest::newRow("credit limit") << "edtLimCred" << "" << "edtLimCred" << "0";
        QTest::newRow("chain discount") << "edtDescontoCorrente" << "" << "edtDescontoCorrente" << "0";
    }
    void exitDefaults()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, alvo);
        QFETCH(QString, esperado);
        TfrmCadastroClientes f;
        show(&f);
        dialogs->answers = {false};   // a company: no CPF questions
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // The running account is switched on for all rows because its term box is otherwise hidden
        // and could not take the focus.
        f.cbxContaCorrente->setCurrentIndex(f.cbxContaCorrente->findText(QStringLiteral("Sim")));
        auto *e = child<QLineEdit>(&f, campo);
        UiTest::foca(e);
        // Selecting and deleting clears whatever a new record put there. keyClicks with an empty
        // text then types nothing, which is how the "left empty" rows are made.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, digitado);
        sai(e, f.edtNome);
        QCOMPARE(child<QLineEdit>(&f, alvo)->text(), esperado);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // A wrong CPF is offered for correction; a CPF left blank is asked about.
    void cpfQuestions()
    {
        TfrmCadastroClientes f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // Differs from the valid 11144477735 in the last check digit alone, so length and form are
        // right and just the calculation fails.
        type(f.edtCpf, QStringLiteral("11144477736"));
        dialogs->clear();
        dialogs->answers = {true};
        sai(f.edtCpf, f.edtRg);
        QCOMPARE(dialogs->last(), QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?"));
        // QTRY_COMPARE keeps processing events for a while, so the focus may come back to the CPF
        // a moment after the question closes.
        QTRY_COMPARE(QApplication::focusWidget(), f.edtCpf);

        // No: the CPF is emptied, then the blank CPF is asked about; Yes saves without one.
        dialogs->clear();
        // Two answers, used in order: No to correcting the wrong number, then Yes to going on
        // without a CPF.
        dialogs->answers = {false, true};
        f.edtRg->setFocus(Qt::TabFocusReason);
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(dialogs->shown.at(1).text, kSemCpf);
        // Tested with the screen's own helper, since an emptied masked box still contains the
        // characters of its mask.
        QVERIFY(TextoMascaradoVazio(f.edtCpf));
        QVERIFY(f.btnSalvar->isEnabled());
        // With the CPF gone, the record may belong to a company after all, so the other document
        // opens up.
        QVERIFY(f.edtCNPJ->isEnabled());   // no CPF: the CNPJ may be typed
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // Editing a customer and leaving its own documents unchanged finds no duplicate;
    // another customer's document is still refused.
    void editOwnDocuments()
    {
        const qlonglong cod = cliente(QStringLiteral("EMPRESA PROPRIA LTDA"),
                                      {{QStringLiteral("cpf"), QStringLiteral("935.411.347-80")},
                                       {QStringLiteral("cnpj"), QStringLiteral("45.723.174/0001-10")},
                                       {QStringLiteral("ie"), QStringLiteral("IE-PROPRIA")},
                                       {QStringLiteral("codmunicipio"), 2304400}});
        cliente(QStringLiteral("VIZINHO"), {{QStringLiteral("ie"), QStringLiteral("IE-VIZINHO")}});
        TfrmCadastroClientes f;
        show(&f);
        UiTest::locate(f, QStringLiteral("EMPRESA PROPRIA"));
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        // 2 marks an edit and 1 a new customer, as the keys test shows.
        QCOMPARE(f.modo(), 2);
        QCOMPARE(QApplication::focusWidget(), f.edtNome);
        // When editing, the three documents are open together; this customer has all of them
        // filled.
        QVERIFY(f.edtCpf->isEnabled() && f.edtCNPJ->isEnabled() && f.edtIe->isEnabled());
        QVERIFY(f.btnExcluir->isEnabled());
        // Each document is entered and left unchanged. The duplicate search must leave out the
        // record being edited, or it would find the customer itself.
        sai(f.edtCpf, f.edtRg);
        sai(f.edtCNPJ, f.edtFantasia);
        sai(f.edtIe, f.edtFantasia);
        QCOMPARE(dialogs->shown.size(), 0);
        QVERIFY(f.btnSalvar->isEnabled());

        // Excluding the own record must not hide others: the neighbour's registration is still
        // refused, and going back to the own one lifts the refusal.
        type(f.edtIe, QStringLiteral("IE-VIZINHO"));
        sai(f.edtIe, f.edtFantasia);
        QVERIFY(dialogs->contains(QStringLiteral("Esta Inscrição Estadual já está cadastrada")));
        QVERIFY(!f.btnSalvar->isEnabled());
        type(f.edtIe, QStringLiteral("IE-PROPRIA"));
        sai(f.edtIe, f.edtFantasia);
        QVERIFY(f.btnSalvar->isEnabled());
        type(f.edtFantasia, QStringLiteral("PROPRIA"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT fantasia FROM cadcliente WHERE codcli = ?"), {cod}, other).toString(),
                 QStringLiteral("PROPRIA"));
        // The value describes the last action started and does not go back when the form returns
        // to browsing.
        QCOMPARE(f.modo(), 2);   // kept after the save
    }

    // A municipality code shorter than 5 characters never saves: the lookup
    // runs and offers the search.
    void shortMunicipalityNeverSaves_data()
    {
        QTest::addColumn<QString>("codigo");
        // Text expected in the box afterwards: an empty code is turned into 0, while 2304 stays as
        // typed.
        QTest::addColumn<QString>("depois");
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("four digits") << "2304" << "2304";
    }
    void shortMunicipalityNeverSaves()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, depois);
        const int antes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente")).toInt();
        TfrmCadastroClientes f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNome, QStringLiteral("SEM MUNICIPIO"));
        type(f.edtCodMunicipio, codigo);
        // Removes the person question of "Novo" from the record, so the count below covers the
        // save alone.
        dialogs->clear();
        dialogs->answers = {false};
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // The click takes the focus from the code box and then triggers the save. Both lead to the
        // lookup, so without care the question would come twice.
        QCOMPARE(dialogs->shown.size(), 1);   // asked once, though the click also left the field
        QCOMPARE(dialogs->last(), kSemMunicipio);
        QCOMPARE(f.edtCodMunicipio->text(), depois);
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente"), {}, other).toInt(), antes);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // A code that is not in the IBGE table never saves, however long.
    void unknownMunicipalityNeverSaves_data()
    {
        QTest::addColumn<QString>("codigo");
        // Recife is 2611606, so a single wrong digit gives a code of the right length that exists
        // nowhere.
        QTest::newRow("one digit off Recife") << "2611607";
        QTest::newRow("five digits") << "12345";
    }
    void unknownMunicipalityNeverSaves()
    {
        QFETCH(QString, codigo);
        // Taken before the attempt and compared through the other connection, to show that no
        // customer was added.
        const int antes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente")).toInt();
        TfrmCadastroClientes f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNome, QStringLiteral("MUNICIPIO ERRADO"));
        type(f.edtCodMunicipio, codigo);
        dialogs->clear();
        dialogs->answers = {false};
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // The refusal quotes the typed code, so each data row looks for its own number in the
        // message.
        QVERIFY2(dialogs->last().contains(codigo + QStringLiteral(" não está na tabela de municípios do IBGE")),
                 qPrintable(dialogs->last()));
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente"), {}, other).toInt(), antes);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // The rule the three registers share: a code of the table, of the
    // record's state; the table is today's IBGE list.
    void municipalityRule_data()
    {
        // A QVariant column lets the rows pass numbers, text and a null value, as a record's field
        // may hold them.
        QTest::addColumn<QVariant>("codigo");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("recusa");   // empty: accepted
        QTest::newRow("Recife, PE") << QVariant(2611606) << "PE" << "";
        QTest::newRow("Recife, SP") << QVariant(2611606) << "SP" << "é de PE, mas a UF informada é SP";
        // A valid code with an empty state is refused: the state has to agree with the code, not
        // merely be free of contradiction.
        QTest::newRow("Recife without UF") << QVariant(2611606) << "" << "a UF informada é vazia";
        QTest::newRow("not in the table") << QVariant(2611607) << "PE" << "2611607 não está na tabela";
        // One digit too many: it must not be shortened to the valid 2611606.
        QTest::newRow("eight digits") << QVariant(26116060) << "PE" << "26116060 não está na tabela";
        QTest::newRow("text") << QVariant(QStringLiteral("26A")) << "PE" << "26A não está na tabela";
        QTest::newRow("Boa Esperança do Norte, new") << QVariant(5101837) << "MT" << "";
        // The shared rule accepts a null or zero code. That the customer screen still refuses to
        // save without one is a stricter rule of its own, tested in shortMunicipalityNeverSaves.
        QTest::newRow("no code") << QVariant() << "PE" << "";
        QTest::newRow("zero") << QVariant(0) << "" << "";
    }
    void municipalityRule()
    {
        QFETCH(QVariant, codigo);
        QFETCH(QString, uf);
        QFETCH(QString, recusa);
        const QString r = RecusaMunicipio(codigo, uf);
        if (recusa.isEmpty())
            QCOMPARE(r, QString());
        else
            QVERIFY2(r.contains(recusa), qPrintable(r));
        // The names as the IBGE spells them today.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT nome FROM u_nfe_municipios WHERE id = 2401305")).toString(),
                 QStringLiteral("Campo Grande"));
    }

    // "Yes" opens the municipality search; the chosen one fills the record,
    // and the next "Salvar" stores it.
    void municipalitySearch()
    {
        TfrmCadastroClientes f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNome, QStringLiteral("CLIENTE DE SOBRAL"));
        dialogs->clear();
        dialogs->answers = {true};
        // Filled inside the dialog and compared after it has closed. A failed check within the
        // callback would return from it early and leave the dialog open.
        QString titulo, prompt;
        int linhas = 0;
        // Armed before "Salvar", because the click does not return until the search has closed.
        // Capturing the locals by reference works for the same reason: they are still alive when
        // the callback runs.
        quandoAbrir<TfrmProcMunicipios>([&](TfrmProcMunicipios *d) {
            titulo = d->windowTitle();
            prompt = d->lblPesquisa->text();
            linhas = d->list()->rowCount();
            QTest::keyClicks(d->edtPesquisa, QStringLiteral("sobral"));
            QTest::keyClick(d->edtPesquisa, Qt::Key_Return);   // to the grid
            QTest::keyClick(d->DBGrid1, Qt::Key_Return);       // chooses
        });
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(titulo, QStringLiteral("Procura de Municípios"));
        QCOMPARE(prompt, QStringLiteral("Digite o nome do Município do Cliente:"));
        // Counted before any typing, so the search must start with the complete list and not with
        // an empty one.
        QCOMPARE(linhas, 5571);   // all of them at first
        QCOMPARE(dialogs->last(), kSemMunicipio);
        QCOMPARE(f.edtCodMunicipio->text(), QStringLiteral("2312908"));
        QCOMPARE(f.edtCidade->text(), QStringLiteral("SOBRAL"));
        QCOMPARE(f.edtUf->text(), QStringLiteral("CE"));
        QCOMPARE(f.edtCodPais->text(), QStringLiteral("1058"));
        QCOMPARE(f.edtPais->text(), QStringLiteral("BRASIL"));
        // Choosing a municipality ends this attempt without storing anything; the second click
        // below is what saves.
        QCOMPARE(f.state(), RegisterForm::State::New);   // the person saves again
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        auto r = Db::first(QStringLiteral("SELECT codmunicipio, cidade, uf, codpais, pais FROM cadcliente WHERE codcli = ?"),
                           {f.currentKey()}, other);
        QCOMPARE(r->value(0).toInt(), 2312908);
        QCOMPARE(r->value(1).toString(), QStringLiteral("SOBRAL"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("CE"));
        QCOMPARE(r->value(3).toInt(), 1058);
        QCOMPARE(r->value(4).toString(), QStringLiteral("BRASIL"));
    }

    // A municipality whose name is longer than the city column is still saved.
    void longMunicipalityName()
    {
        TfrmCadastroClientes f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNome, QStringLiteral("CLIENTE DE VILA BELA"));
        type(f.edtCodMunicipio, QStringLiteral("5105507"));
        sai(f.edtCodMunicipio, f.edtCodPais);
        QCOMPARE(f.edtUf->text(), QStringLiteral("MT"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        // The name has 32 characters and the column takes 30, so "TRINDADE" must be stored as
        // "TRINDA". The save has to shorten the text itself instead of letting the database reject
        // it.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT cidade FROM cadcliente WHERE codcli = ?"), {f.currentKey()}, other)
                     .toString(),
                 QStringLiteral("VILA BELA DA SANTÍSSIMA TRINDADE").left(30));
    }

    // Delete is refused while an order, a receivable title or an exit invoice
    // names the customer (tested in that order), and allowed when none does.
    void deleteGuard()
    {
        const qlonglong cod = cliente(QStringLiteral("CLIENTE A EXCLUIR"), {{QStringLiteral("codmunicipio"), 2304400}});
        // The links are all present from the start, so the first message also shows which table is
        // checked first.
        Db::exec(QStringLiteral("INSERT INTO pedido (codcli) VALUES (?)"), {cod});
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli) VALUES (?)"), {cod});
        Db::exec(QStringLiteral("INSERT INTO nfsaidas (codcli) VALUES (?)"), {cod});
        // Listed in the order the screen checks them. The loop deletes one link per round, which
        // makes the next one the reason for the refusal.
        const QList<QPair<QString, QString>> vinculos = {
            {QStringLiteral("pedido"),
             QStringLiteral("Não posso excluir esse cliente pelo fato de existirem pedidos de vendas no código dele.")},
            {QStringLiteral("contasreceber"),
             QStringLiteral("Não posso excluir esse cliente pelo fato de existirem contas a receber no código dele.")},
            {QStringLiteral("nfsaidas"),
             QStringLiteral("Não posso excluir esse cliente pelo fato de existirem notas fiscais no código dele.")},
        };
        // Asks the second connection, so a deletion counts once it is committed.
        auto existe = [&] {
            return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente WHERE codcli = ?"), {cod}, other).toInt();
        };

        TfrmCadastroClientes f;
        show(&f);
        UiTest::locate(f, QStringLiteral("CLIENTE A EXCLUIR"));
        for (const auto &[tabela, mensagem] : vinculos) {
            dialogs->clear();
            // Each round starts the edit again, since the previous one ended with "Cancelar".
            QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
            QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
            // The confirmation, taken as Yes because no answer is queued, and then the refusal.
            // The links are looked up after the person has confirmed.
            QCOMPARE(dialogs->shown.size(), 2);
            QCOMPARE(dialogs->shown.at(0).text, QStringLiteral("Tem certeza que deseja excluir esse cliente?"));
            QCOMPARE(dialogs->last(), mensagem);
            QCOMPARE(dialogs->shown.last().kind, Dialogs::Kind::Error);
            QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Atenção"));
            QCOMPARE(existe(), 1);
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
            // Removes the link just tested. Without it, the next round would get the same message
            // again.
            Db::exec(QStringLiteral("DELETE FROM %1 WHERE codcli = ?").arg(tabela), {cod});
        }

        // No: nothing happens.
        dialogs->clear();
        dialogs->answers = {false};
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Operação abortada com sucesso."));
        // Declining also ends the edit, unlike a refusal because of a link, after which the test
        // cancels.
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(existe(), 1);

        dialogs->clear();
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Operação concluída com sucesso."));
        QCOMPARE(existe(), 0);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        // The form must not keep pointing at the deleted customer, or a later edit would work on a
        // row that is gone.
        QVERIFY(!f.hasCurrentRow());
    }

    // The "Filtros" choices: prompt, searched columns (bound prefix) and order.
    void search_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperados");
        // "xan" fits XANA and XANTONIO but not XBEATRIZ, and the result comes in name order
        // although XANTONIO has the lower key.
        QTest::newRow("cliente") << "rbCliente" << "Digite o nome do Cliente:" << "xan"
                                 << QStringList{"XANA PAULA", "XANTONIO SILVA"};
        QTest::newRow("cpf, by name") << "rbCpf" << "Digite o CPF do Cliente:" << "222.333.444"
                                      << QStringList{"XANA PAULA", "XANTONIO SILVA"};
        // One customer matches by tel1 and the other by tel2. Sorted by tel1, (11)5555-0000 comes
        // before (77)3222-1111, so XBEATRIZ is first.
        QTest::newRow("telefone in tel1 or tel2, by tel1")
            << "rbTelefone" << "Digite telefone do Cliente:" << "(77)"
            << QStringList{"XBEATRIZ COSTA", "XANTONIO SILVA"};
        QTest::newRow("fantasia") << "rbFantasia" << "Digite a Razão Social do Cliente:" << "XALFA"
                                  << QStringList{"XBEATRIZ COSTA"};
        // "900" is taken as the beginning of the code: 9001, 9002 and 9003 match in key order, and
        // 7001 does not.
        QTest::newRow("codigo") << "rbCodigo" << "Digite o Código do Cliente:" << "900"
                                << QStringList{"XANTONIO SILVA", "XBEATRIZ COSTA", "XANA PAULA"};
        // The apostrophe must reach the query as part of a bound value; pasted into the SQL text
        // it would end the string.
        QTest::newRow("quote is a value") << "rbCliente" << "Digite o nome do Cliente:" << "XD'A"
                                          << QStringList{"XD'AVILA"};
        QTest::newRow("nothing") << "rbRg" << "Digite o RG do Cliente:" << "ZZZ" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, radio);
        QFETCH(QString, prompt);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperados);
        // This slot runs once per data row against the same database. The fixed keys can be
        // inserted just once, so the first row creates the customers and the others reuse them.
        if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcliente WHERE codcli = 9001")).toInt() == 0) {
            cliente(QStringLiteral("XANTONIO SILVA"), {{QStringLiteral("codcli"), 9001},
                                                       {QStringLiteral("cpf"), QStringLiteral("222.333.444-05")},
                                                       {QStringLiteral("tel1"), QStringLiteral("(77)3222-1111")},
                                                       {QStringLiteral("fantasia"), QStringLiteral("ZETA")}});
            cliente(QStringLiteral("XBEATRIZ COSTA"), {{QStringLiteral("codcli"), 9002},
                                                       {QStringLiteral("tel1"), QStringLiteral("(11)5555-0000")},
                                                       {QStringLiteral("tel2"), QStringLiteral("(77)9999-0000")},
                                                       {QStringLiteral("fantasia"), QStringLiteral("XALFA JOIAS")}});
            cliente(QStringLiteral("XANA PAULA"), {{QStringLiteral("codcli"), 9003},
                                                   {QStringLiteral("cpf"), QStringLiteral("222.333.444-99")}});
            cliente(QStringLiteral("XD'AVILA"), {{QStringLiteral("codcli"), 7001}});
        }
        TfrmCadastroClientes f;
        show(&f);
        f.PageControl1->setCurrentWidget(f.tabListagem);
        QVERIFY(child<QRadioButton>(&f, "rbCliente")->isChecked());
        // The filter is chosen before typing, because it sets the prompt and decides which columns
        // the text is compared with.
        QTest::mouseClick(child<QRadioButton>(&f, radio), Qt::LeftButton);
        QCOMPARE(f.lblPesquisa->text(), prompt);
        QTest::keyClicks(f.edtPesquisa, texto);
        QStringList achados;
        for (int i = 0; i < f.list()->rowCount(); ++i)
            achados << f.list()->valueAt(i, QStringLiteral("cliente")).toString();
        QCOMPARE(achados, esperados);
        // The count is shown with at least two digits: two rows give "02", and an empty result
        // gives "00".
        QCOMPARE(f.list()->lblQuantidade->text(), QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), esperados.size()));
    }

    // The web buttons open the addresses of the settings, or the built-in ones.
    void webButtons()
    {
        QSettings ini(Settings::filePath(), QSettings::IniFormat);
        // Just one address is overridden. The other buttons have to fall back on their built-in
        // ones, so a single test covers both sources.
        ini.setValue(QStringLiteral("web/spc"), QStringLiteral("https://spc.exemplo.test/entrar"));
        // Writes the value to the file at once, so the screen finds it when it reads the settings
        // through its own object.
        ini.sync();
        Navegador nav;
        // While this is set, requests for the scheme go to `nav` and no browser starts. Both
        // schemes are covered because the addresses may use either.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &nav, "abre");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &nav, "abre");
        TfrmCadastroClientes f;
        show(&f);
        QTest::mouseClick(f.btnSPC, Qt::LeftButton);
        QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
        // The same button is pressed twice: No and Yes lead to different addresses, found below as
        // the third and fourth entries.
        dialogs->answers = {false};
        QTest::mouseClick(f.btnSiteSintegra, Qt::LeftButton);
        dialogs->answers = {true};
        QTest::mouseClick(f.btnSiteSintegra, Qt::LeftButton);
        // The handlers are removed before `nav` goes out of scope, because Qt would otherwise hold
        // on to a destroyed object.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // The key is taken out again, so that later tests and runs do not see the override.
        ini.remove(QStringLiteral("web/spc"));
        QCOMPARE(dialogs->shown.first().text, QStringLiteral("Deseja pesquisar pelo site do SINTEGRA?"));
        QCOMPARE(nav.abertos.size(), 4);
        QCOMPARE(nav.abertos.at(0), QStringLiteral("https://spc.exemplo.test/entrar"));
        QVERIFY(nav.abertos.at(1).contains(QStringLiteral("serasa")));
        QVERIFY(nav.abertos.at(2).contains(QStringLiteral("receita.fazenda.gov.br")));
        QVERIFY(nav.abertos.at(3).contains(QStringLiteral("sintegra")));
    }

    // The card and the map read the located customer; a double click on the
    // list enables the card of the analysis tab.
    void cardAndMap()
    {
        // Inserted without a municipality code, which is why the test has to type one before its
        // save can succeed.
        const qlonglong cod = cliente(QStringLiteral("CLIENTE DO MAPA"),
                                      {{QStringLiteral("endereco"), QStringLiteral("RUA DAS FLORES")},
                                       {QStringLiteral("numero"), QStringLiteral("12")},
                                       {QStringLiteral("cidade"), QStringLiteral("FORTALEZA")},
                                       {QStringLiteral("uf"), QStringLiteral("CE")}});
        QStringList pedidas;
        // The hook stands in for screens that are not registered. It notes the name together with
        // the shared current customer at the time of the call, which shows that the customer was
        // set before the screen was requested.
        ScreenRegistry::setMissingScreenHook([&pedidas](const QString &s) {
            pedidas << QStringLiteral("%1 %2 %3").arg(s).arg(clienteAtual().codcli).arg(clienteAtual().endereco);
        });
        TfrmCadastroClientes f;
        show(&f);
        QVERIFY(!f.sbFiaCliente->isEnabled());
        // Opening by double click is what loads the credit analysis and enables the card button.
        // The Enter route at the end of this test opens a customer without either.
        UiTest::locate(f, QStringLiteral("CLIENTE DO MAPA"));
        QVERIFY(f.sbFiaCliente->isEnabled());
        QCOMPARE(f.painelAnalise->codcli(), int(cod));
        // The panel must come first in its layout.
        QCOMPARE(f.layAnaliseCredito->indexOf(f.painelAnalise), 0);
        // Editing the same customer keeps its analysis, with the saved limit.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QCOMPARE(f.painelAnalise->codcli(), int(cod));
        type(f.edtCodMunicipio, QStringLiteral("2304400"));
        // Typed without a separator and expected in the panel as "1.500,00", so the panel has to
        // pick up the saved limit and format it.
        type(f.edtLimCred, QStringLiteral("1500"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(f.painelAnalise->codcli(), int(cod));
        QCOMPARE(f.painelAnalise->lblLimCred->text(), QStringLiteral("1.500,00"));
        QVERIFY(f.sbFiaCliente->isEnabled());
        QTest::mouseClick(f.SpeedButton8, Qt::LeftButton);
        QTest::mouseClick(f.SpeedButton6, Qt::LeftButton);
        QTest::mouseClick(f.sbFiaCliente, Qt::LeftButton);
        // The hook refers to the local list `pedidas`, so it is removed before that list goes
        // away.
        ScreenRegistry::setMissingScreenHook(nullptr);
        const QString c = QStringLiteral(" %1 RUA DAS FLORES").arg(cod);
        // Two buttons lead to the customer card and one to the map, and each request must carry
        // the same code and address.
        QCOMPARE(pedidas, (QStringList{"TfrmFichaDeCliente" + c, "TfrmMapaCliente" + c, "TfrmFichaDeCliente" + c}));
        QCOMPARE(clienteAtual().numero, QStringLiteral("12"));
        QCOMPARE(clienteAtual().cidade, QStringLiteral("FORTALEZA"));
        QCOMPARE(clienteAtual().uf, QStringLiteral("CE"));

        // Enter on the list opens another customer without its analysis.
        f.PageControl1->setCurrentWidget(f.tabListagem);
        f.edtPesquisa->clear();
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("PRIMEIRO CLIENTE"));
        QTest::keyClick(f.edtPesquisa, Qt::Key_Return);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(f.currentRecord().value(QStringLiteral("cliente")).toString(), QStringLiteral("PRIMEIRO CLIENTE"));
        // 0 means that no customer is loaded in the panel: the analysis of the previous one must
        // not stay beside a different record.
        QCOMPARE(f.painelAnalise->codcli(), 0);
        QVERIFY(!f.sbFiaCliente->isEnabled());
    }


    // Keys typed at once after "Novo" and its question land in the document
    // box the answer opens: the question answered in a real message box (the
    // screen under it was left inactive, so the keys went nowhere) or
    // recorded; the keys sent, posted, or handed to whatever has the
    // keyboard when they are delivered.
    void keysRightAfterNovo_data()
    {
        QTest::addColumn<bool>("pessoa");
        QTest::addColumn<bool>("caixaReal");
        QTest::addColumn<bool>("viaF1");
        QTest::addColumn<int>("entrega");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");
        const QString cpf = QStringLiteral("11144477735");
        const QString cpfMascarado = QStringLiteral("111.444.777-35");
        const QString cnpj = QStringLiteral("11222333000181");
        const QString cnpjMascarado = QStringLiteral("11.222.333/0001-81");
        // The enumerators travel through the data table as int and are cast back in the test, so
        // the type need not be known to Qt's meta-type system.
        const int direta = int(UiTest::Entrega::Direta);
        const int postada = int(UiTest::Entrega::Postada);
        const int naVez = int(UiTest::Entrega::NaVez);
        QTest::newRow("pessoa, caixa, sent") << true << true << false << direta << cpf << "edtCpf" << cpfMascarado;
        QTest::newRow("pessoa, caixa, posted") << true << true << false << postada << cpf << "edtCpf" << cpfMascarado;
        QTest::newRow("pessoa, caixa, F1, at delivery")
            << true << true << true << naVez << cpf << "edtCpf" << cpfMascarado;
        QTest::newRow("empresa, caixa, sent") << false << true << false << direta << cnpj << "edtCNPJ" << cnpjMascarado;
        QTest::newRow("empresa, caixa, at delivery")
            << false << true << false << naVez << cnpj << "edtCNPJ" << cnpjMascarado;
        QTest::newRow("pessoa, recorded, posted") << true << false << false << postada << cpf << "edtCpf" << cpfMascarado;
        QTest::newRow("empresa, recorded, F1, posted")
            << false << false << true << postada << cnpj << "edtCNPJ" << cnpjMascarado;
    }
    void keysRightAfterNovo()
    {
        QFETCH(bool, pessoa);
        QFETCH(bool, caixaReal);
        QFETCH(bool, viaF1);
        QFETCH(int, entrega);
        QFETCH(QString, digitado);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        TfrmCadastroClientes f;
        show(&f);
        // Used by the recorder when no real box is shown; with a real box, CaixaReal clicks the
        // matching button instead.
        dialogs->answers = {pessoa};
        {
            // Created before "Novo", since its timer has to be waiting when the question opens.
            // The block restores the recorder before the closing checks.
            CaixaReal caixa(caixaReal, pessoa);
            if (viaF1)
                QTest::keyClick(&f, Qt::Key_F1);
            else
                QTest::mouseClick(f.btnNovo, Qt::LeftButton);
            QCOMPARE(caixaReal ? caixa.pergunta : dialogs->last(), kPessoaFisica);
            // Typed straight after the question, with no wait for the event loop: the focus must
            // already be in the right box by now. Adding a wait here would hide the very case
            // under test.
            UiTest::digitaJa(digitado, UiTest::Entrega(entrega));
        }
        // Posted keys sit in the event queue until they are delivered, so the text is compared
        // after this call.
        UiTest::entregaPostadas();
        // From here on `caixa` is the line edit; the message box guard of the same name ended with
        // the block above.
        auto *caixa = child<QLineEdit>(&f, campo);
        QCOMPARE(caixa->text(), esperado);
        QCOMPARE(QApplication::focusWidget(), caixa);
        QCOMPARE(f.state(), RegisterForm::State::New);
        // Calls the form's own cancel directly, which leaves the New state without sending more
        // mouse or focus events.
        f.btnCancelarClick();
    }


    // Leaving the CPF box brings a question; the person asks to type the
    // CPF (again) and types it at once: the keys land in the CPF box, not
    // in the control the focus was going to (the box was given back only
    // once the event loop ran again).
    void keysRightAfterCpfQuestion_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<bool>("clicaNome");
        QTest::addColumn<bool>("caixaReal");
        QTest::addColumn<int>("entrega");
        const int direta = int(UiTest::Entrega::Direta);
        const int postada = int(UiTest::Entrega::Postada);
        const int naVez = int(UiTest::Entrega::NaVez);
        // Wrong in the last digit alone, so it brings the "incorrect" question; an empty start
        // brings the "no CPF" question instead.
        const QString errado = QStringLiteral("11144477736");
        QTest::newRow("no CPF, tab, recorded, sent") << QString() << false << false << direta;
        QTest::newRow("no CPF, click, caixa, sent") << QString() << true << true << direta;
        QTest::newRow("no CPF, tab, caixa, at delivery") << QString() << false << true << naVez;
        QTest::newRow("wrong CPF, tab, caixa, posted") << errado << false << true << postada;
        QTest::newRow("wrong CPF, click, recorded, sent") << errado << true << false << direta;
        QTest::newRow("wrong CPF, click, caixa, at delivery") << errado << true << true << naVez;
    }
    void keysRightAfterCpfQuestion()
    {
        QFETCH(QString, antes);
        QFETCH(bool, clicaNome);
        QFETCH(bool, caixaReal);
        QFETCH(int, entrega);
        TfrmCadastroClientes f;
        show(&f);
        dialogs->answers = {true};   // a person
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f.edtCpf);
        // With an empty `antes` no key is sent, and the box is left blank.
        QTest::keyClicks(f.edtCpf, antes);
        // "Yes, correct it now" to a wrong CPF; "No, not without one" to none.
        const bool resposta = !antes.isEmpty();
        dialogs->clear();
        dialogs->answers = {resposta};
        {
            // Guards the step that leaves the CPF. Its answer must equal the one queued above, so
            // both ways of asking lead to the same path.
            CaixaReal caixa(caixaReal, resposta);
            if (clicaNome)
                QTest::mouseClick(f.edtNome, Qt::LeftButton);
            else
                QTest::keyClick(f.edtCpf, Qt::Key_Tab);
            QCOMPARE(caixaReal ? caixa.pergunta : dialogs->last(),
                     antes.isEmpty() ? kSemCpf : QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?"));
            UiTest::digitaJa(QStringLiteral("11144477735"), UiTest::Entrega(entrega));
        }
        UiTest::entregaPostadas();
        // For the rows that began with a wrong number, the eleven new digits must replace it
        // entirely instead of being added to it.
        QCOMPARE(f.edtCpf->text(), QStringLiteral("111.444.777-35"));
        QCOMPARE(QApplication::focusWidget(), f.edtCpf);
        // A click sends the focus towards the name, and Tab sends it onward from the CPF. Both
        // neighbours must be empty, or some of the keys went to the wrong box.
        QVERIFY(f.edtNome->text().isEmpty());
        QVERIFY(f.edtRg->text().isEmpty());
        f.btnCancelarClick();
    }

    // F1 starts a customer, Esc does not close while typing, F6 cancels, Esc closes.
    void keys()
    {
        TfrmCadastroClientes f;
        show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(f.modo(), 1);
        // Sent to the widget with the focus, as real keys are, so the form must catch shortcuts
        // that arrive through its child widgets.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        // After cancelling, the focus may rest on no widget at all; the form itself then receives
        // the key.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Escape);
        // Waits with event processing, as the closing may not be finished when the key call
        // returns.
        QTRY_VERIFY(!f.isVisible());
    }
};

// Provides main() and runs the slots in declared order. The .moc file is included afterwards
// because Navegador and TstClientes, both Q_OBJECT classes, are defined in this .cpp.
QTEST_MAIN(TstClientes)
#include "tst_clientes.moc"
