/*
 * Drives the department, section, subsection and line-of-business screens, and the counter that
 * numbers sections, against a MySQL schema built for this run. The tests fill in fields and press
 * buttons as a person would, then check the form's state, the dialogs recorded by RecordingDialogs
 * and the rows left in the tables. Sections get their code from a shared counter inside the
 * transaction that saves them, so several tests open more connections, some on threads, to play
 * other workstations. The tables are emptied and the counter set back to 0 before each test, so
 * expected codes such as 1, 2 and 3 can be written out. Dialog texts are compared in full, so a
 * change of wording on a screen has to be made here as well.
 */
#include "masterdata/secaocodigo.h"
#include "masterdata/telasdepartamento.h"
#include "masterdata/tfrmcadastrodepartamento.h"
#include "masterdata/tfrmcadramosativ.h"
#include "masterdata/tfrmcadsecao.h"
#include "masterdata/tfrmcadsubsecao.h"
#include "masterdata/tfrmpesqdepto.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/screenregistry.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

// Passed both to createFresh and to the extra connections, so that the other workstations work on
// the same tables as the screens.
const QString kSchema = QStringLiteral("tst_departamento");

// LAST_INSERT_ID() belongs to the connection that did the insert, so both statements use the
// default connection and nothing may be inserted between them. The tests take the code from here
// instead of assuming 1, because a DELETE does not restart MySQL's auto-increment.
QVariant novoDepartamento(const QString &nome)
{
    Db::exec(QStringLiteral("INSERT INTO caddepartamento (departamento) VALUES (?)"), {nome});
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));
}

// Stores the section with a code of the caller's choosing and leaves cadsecao_contador alone.
// After novaSecao(41, ...) the counter still holds 0, which is the state some tests need.
void novaSecao(int codigo, const QString &nome, const QVariant &coddepto)
{
    Db::exec(QStringLiteral("INSERT INTO cadsecao (codsecao, secao, coddepto) VALUES (?, ?, ?)"),
             {codigo, nome, coddepto});
}

// Reads the first value of any query as a number, so it also serves for counter values and codes.
// A NULL reads as 0, so a zero does not by itself prove that a row was found.
int contar(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// Takes codes on its own connection (its own workstation), each inserted in
// the transaction that took it.
void tomaCodigos(const QString &conexao, int quantos, QList<int> *codigos, std::atomic<bool> *erro)
{
    {
        // Opened here and not by the caller because a Qt SQL connection may be used only in the
        // thread that created it.
        QSqlDatabase db = TestDb::openExtra(conexao, kSchema);
        try {
            for (int i = 0; i < quantos; ++i) {
                // The transaction has to start before the code is taken: the counter's step and
                // the new row are then committed together or not at all.
                if (!db.transaction())
                    throw Db::Error(QStringLiteral("BEGIN"));
                const int c = ProximoCodigoSecao(db);
                Db::exec(QStringLiteral("INSERT INTO cadsecao (codsecao, secao) VALUES (?, ?)"),
                         {c, QStringLiteral("CONCORRENTE")}, db);
                if (!db.commit())
                    throw Db::Error(QStringLiteral("COMMIT"));
                // Appended after the commit, so the list holds committed codes and nothing else.
                // There is no lock on the list: each thread has its own, and the caller reads it
                // after join().
                codigos->append(c);
            }
        } catch (const Db::Error &) {
            // Undoes the code that was being taken when the error came; the codes of earlier
            // rounds stay committed. The flag carries the failure to the test's own thread, which
            // checks it after join().
            db.rollback();
            *erro = true;
        }
        db.close();
    }
    // The inner block has ended by now, so the local QSqlDatabase handle is gone. Qt warns that a
    // connection is still in use if it is removed while a handle to it exists.
    QSqlDatabase::removeDatabase(conexao);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. As the tables are emptied before each one, no
// test may count on rows left by another.
class TstDepartamento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls this before each test function, and again before each data row of a
    // data-driven one.
    void init();

    void arvorePelasTelas();
    void primeiraSecaoRecebeCodigoUm();
    void codigoSegueMaiorExistente();
    void codigosDeDuasEstacoesNaoSeRepetem();
    void codigosEmPararelo();
    void salvarSecaoQueFalhaDevolveOCodigo();
    void falhaAposOInsertNaoGravaNada();
    void salvaAposConflitoComOutraEstacao();

    void departamentoSemNome_data();
    void departamentoSemNome();
    void excluiDepartamento();
    void excluiSecao();
    void departamentoInexistenteAbreAPesquisa();
    void pesquisaDepartamentoDevolveCodigo();
    void subSecaoNaoSeAlteraNemExclui();

    void ramoIdaEVolta();
    void ramoSemDescricao_data();
    void ramoSemDescricao();
    void ramoUsadoPorClienteNaoSeExclui();

    void telasRegistradas();

private:
    // Kept out of the slots section so that Qt Test does not run it as a test. Besides init(),
    // subSecaoNaoSeAlteraNemExclui() calls it halfway through to empty the tables under an open
    // screen.
    void limpa();
};

void TstDepartamento::initTestCase()
{
    TestDb::createFresh(kSchema);
}

void TstDepartamento::init()
{
    limpa();
}

// The counter's row is updated, not deleted, because the tests go on reading it by id = 1. Without
// the reset, a section saved into the empty table would continue from the previous test's codes
// instead of getting 1.
void TstDepartamento::limpa()
{
    for (const char *t : {"cadsubsecao", "cadsecao", "caddepartamento", "cadprod", "cadramosativ", "cadcliente"})
        Db::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Db::exec(QStringLiteral("UPDATE cadsecao_contador SET ultimo = 0"));
}

// Builds one department, one section in it and one subsection in that, each on its own screen, and
// passes the key from one screen to the next. It then reads the three rows through another
// connection and finally changes the section.
void TstDepartamento::arvorePelasTelas()
{
    RecordingDialogs dlg;

    TfrmCadastroDepartamento depto;
    depto.show();
    QTest::mouseClick(depto.btnNovo, Qt::LeftButton);
    QVERIFY(depto.edtDepartamento->isEnabled());
    QTest::keyClicks(depto.edtDepartamento, QStringLiteral("an"));
    // The accented letter goes in through insert() and the plain letters as key events. The name
    // is typed in lower case and must be stored as ANÉIS E BRINCOS, so the É checks that
    // upper-casing reaches accented letters too.
    depto.edtDepartamento->insert(QStringLiteral("é"));
    QTest::keyClicks(depto.edtDepartamento, QStringLiteral("is e brincos"));
    QTest::mouseClick(depto.btnSalvar, Qt::LeftButton);
    QCOMPARE(depto.state(), RegisterForm::State::Browse);
    const QVariant coddepto = depto.currentKey();
    QVERIFY(coddepto.isValid());
    QVERIFY(!depto.btnSalvar->isEnabled());
    QVERIFY(depto.btnNovo->isEnabled());

    TfrmCadSecao secao;
    secao.show();
    QTest::mouseClick(secao.btnNovo, Qt::LeftButton);
    // The code is shown as soon as Novo is pressed, but it is a suggestion; the final one is drawn
    // at save. The person must not be able to type over it, whether the field is disabled or
    // read-only.
    QCOMPARE(secao.edtCodSecao->text(), QStringLiteral("1"));
    QVERIFY(!secao.edtCodSecao->isEnabled() || secao.edtCodSecao->isReadOnly());
    QTest::keyClicks(secao.edtSecao, QStringLiteral("aneis"));
    secao.edtCodDepto->setText(coddepto.toString());
    // setText() does not move the focus, so the handler for leaving the field is called by hand.
    // It looks up the department's name for the label.
    secao.edtCodDeptoExit();
    QCOMPARE(secao.lblDepartamento->text(), QStringLiteral("ANÉIS E BRINCOS"));
    QTest::keyClicks(secao.edtAbreviacao, QStringLiteral("an"));
    // Typed with a decimal comma; the stored value is checked further down as the number 1.5.
    QTest::keyClicks(secao.edtCamada, QStringLiteral("1,5"));
    secao.rgTipo->setCurrentIndex(secao.rgTipo->findData(QStringLiteral("M")));
    secao.rgVendaOuro->setCurrentIndex(secao.rgVendaOuro->findData(QStringLiteral("S")));
    QVERIFY(secao.btnSalvarClick());
    QCOMPARE(secao.currentKey().toInt(), 1);
    QCOMPARE(dlg.shown.size(), 0);

    TfrmCadSubSecao sub;
    sub.show();
    QTest::mouseClick(sub.btnNovo, Qt::LeftButton);
    // The section box depends on the department: it opens once a department is chosen and then
    // lists that department's sections, here the single ANEIS.
    QVERIFY(!sub.cbxSecao->isEnabled());
    QTest::keyClicks(sub.edtSubSecao, QStringLiteral("solitarios"));
    sub.cbxDepto->setCurrentIndex(sub.cbxDepto->findData(coddepto));
    QVERIFY(sub.cbxSecao->isEnabled());
    QCOMPARE(sub.cbxSecao->count(), 1);
    QCOMPARE(sub.cbxSecao->itemText(0), QStringLiteral("ANEIS"));
    sub.cbxSecao->setCurrentIndex(0);
    QTest::mouseClick(sub.btnSalvar, Qt::LeftButton);
    QCOMPARE(sub.state(), RegisterForm::State::Browse);
    const QVariant codsub = sub.currentKey();
    QVERIFY(codsub.isValid());

    // Another workstation reads what was stored.
    QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
    // A separate connection sees only what has been committed, so these reads show that the
    // screens finished their transactions and did not just write on their own connection.
    auto d = Db::first(QStringLiteral("SELECT departamento FROM caddepartamento WHERE coddepto = ?"), {coddepto}, outra);
    QVERIFY(d);
    QCOMPARE(d->value(0).toString(), QStringLiteral("ANÉIS E BRINCOS"));
    auto s = Db::first(QStringLiteral("SELECT secao, coddepto, abreviacao, camada, cormiudeza, vendaemouro "
                                      "FROM cadsecao WHERE codsecao = 1"),
                       {}, outra);
    QVERIFY(s);
    QCOMPARE(s->value(0).toString(), QStringLiteral("ANEIS"));
    QCOMPARE(s->value(1).toInt(), coddepto.toInt());
    QCOMPARE(s->value(2).toString(), QStringLiteral("AN"));
    QCOMPARE(s->value(3).toDouble(), 1.5);
    QCOMPARE(s->value(4).toString(), QStringLiteral("M"));
    QCOMPARE(s->value(5).toString(), QStringLiteral("S"));
    auto ss = Db::first(QStringLiteral("SELECT SubSecao, CodDepto, CodSecao FROM cadsubsecao WHERE CodSubSecao = ?"),
                        {codsub}, outra);
    QVERIFY(ss);
    QCOMPARE(ss->value(0).toString(), QStringLiteral("SOLITARIOS"));
    QCOMPARE(ss->value(1).toInt(), coddepto.toInt());
    QCOMPARE(ss->value(2).toInt(), 1);

    // The section is found again on its list and changed; its code stays.
    secao.edtPesquisa->setText(QStringLiteral("ane"));
    // Setting the search text is enough to filter the list, and the lower-case "ane" finds ANEIS.
    QCOMPARE(secao.list()->rowCount(), 1);
    // activateCurrent() acts on the current row, so the row has to be selected first. Opening it
    // brings the details tab to the front.
    secao.list()->DBGrid1->setCurrentIndex(secao.list()->model->index(0, 0));
    secao.list()->activateCurrent();
    QCOMPARE(secao.PageControl1->currentWidget(), secao.tabDetalhes);
    QVERIFY(secao.btnAlterar->isEnabled());
    QTest::mouseClick(secao.btnAlterar, Qt::LeftButton);
    QVERIFY(secao.btnExcluir->isEnabled());
    secao.edtSecao->setText(QStringLiteral("ANEIS FINOS"));
    QVERIFY(secao.btnSalvarClick());
    QCOMPARE(Db::scalar(QStringLiteral("SELECT secao FROM cadsecao WHERE codsecao = 1"), {}, outra).toString(),
             QStringLiteral("ANEIS FINOS"));
    // Still one row, so saving after Alterar updated the section and did not insert a second one.
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsecao")), 1);
    outra.close();
}

void TstDepartamento::primeiraSecaoRecebeCodigoUm()
{
    // Asking for a suggestion does not move the counter: the code taken right after it is still 1.
    QCOMPARE(SugestaoCodigoSecao(Db::main()), 1);
    Db::Transaction tx;
    QCOMPARE(ProximoCodigoSecao(Db::main()), 1);
    tx.commit();
}

void TstDepartamento::codigoSegueMaiorExistente()
{
    // Sections stored before the counter existed (or by another path) count.
    novaSecao(41, QStringLiteral("ANTIGA"), QVariant());
    // The counter is at 0 but the highest stored code is 41, so the next code is 41 + 1 = 42.
    // Going by the counter alone would give 1.
    QCOMPARE(SugestaoCodigoSecao(Db::main()), 42);
    {
        Db::Transaction tx;
        // Committed without inserting a section, so the counter moves to 42 while the highest row
        // stays at 41. The suggestion that follows must therefore come from the counter: 42 + 1 =
        // 43.
        QCOMPARE(ProximoCodigoSecao(Db::main()), 42);
        tx.commit();
    }
    // A code handed out and not used is not handed out again.
    QCOMPARE(SugestaoCodigoSecao(Db::main()), 43);
}

void TstDepartamento::codigosDeDuasEstacoesNaoSeRepetem()
{
    RecordingDialogs dlg;
    // Workstation A has taken a code and not committed yet when B asks.
    TfrmCadSecao a;
    a.show();
    QTest::mouseClick(a.btnNovo, Qt::LeftButton);
    a.edtSecao->setText(QStringLiteral("PRIMEIRA"));
    // Noted before any code is taken, to show later that the number on the screen was out of date
    // by the time of the save.
    const QString sugestaoA = a.edtCodSecao->text();

    QList<int> deB;
    std::atomic<bool> erro{false};
    std::atomic<bool> bTerminou{false};
    int codigoA = 0;
    std::thread b;
    {
        // The block bounds the time A holds the counter. A has to commit before b.join(), because
        // B cannot finish while this transaction is open.
        Db::Transaction tx;
        codigoA = ProximoCodigoSecao(Db::main());
        b = std::thread([&] {
            tomaCodigos(QStringLiteral("estacaoB"), 1, &deB, &erro);
            bTerminou = true;
        });
        // B waits on the counter while A's transaction is open.
        QTest::qWait(400);
        // If B had finished by now, it would have read the counter without waiting and could have
        // drawn the same code as A.
        QVERIFY(!bTerminou);
        Db::exec(QStringLiteral("INSERT INTO cadsecao (codsecao, secao) VALUES (?, 'A')"), {codigoA});
        tx.commit();
    }
    // deB is filled by the other thread without a lock, so it is read only after this join.
    b.join();
    QVERIFY(!erro);
    QCOMPARE(deB.size(), 1);
    QCOMPARE(codigoA, 1);
    QCOMPARE(deB.first(), 2);

    // The screen opened before both saves still gets a free code at save.
    QCOMPARE(sugestaoA, QStringLiteral("1"));
    // The screen still shows 1, but A's transaction took 1 and B took 2, so the save must draw 3
    // and put it in the field.
    QVERIFY(a.btnSalvarClick());
    QCOMPARE(a.currentKey().toInt(), 3);
    QCOMPARE(a.edtCodSecao->text(), QStringLiteral("3"));
    QCOMPARE(dlg.count(Dialogs::Kind::Error), 0);
}

void TstDepartamento::codigosEmPararelo()
{
    // One list per thread, so that appending needs no lock; the error flag is shared and therefore
    // atomic.
    QList<int> c1, c2;
    std::atomic<bool> erro{false};
    std::thread t1([&] { tomaCodigos(QStringLiteral("par1"), 15, &c1, &erro); });
    std::thread t2([&] { tomaCodigos(QStringLiteral("par2"), 15, &c2, &erro); });
    t1.join();
    t2.join();
    QVERIFY(!erro);
    QSet<int> todos;
    for (int c : c1 + c2)
        todos.insert(c);
    // Two threads taking 15 codes each must give 30 different ones; a code handed out twice would
    // make the set smaller.
    QCOMPARE(todos.size(), 30);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(DISTINCT codsecao) FROM cadsecao")), 30);
    // Thirty distinct codes with a maximum of 30 can only be 1 to 30, so no number was skipped
    // either.
    QCOMPARE(contar(QStringLiteral("SELECT MAX(codsecao) FROM cadsecao")), 30);
}

void TstDepartamento::salvarSecaoQueFalhaDevolveOCodigo()
{
    RecordingDialogs dlg;
    TfrmCadSecao s;
    s.show();
    QTest::mouseClick(s.btnNovo, Qt::LeftButton);
    s.edtSecao->setText(QStringLiteral("X"));
    // A department code the column cannot hold: the insert fails.
    s.edtCodDepto->setText(QStringLiteral("99999999999999"));
    QVERIFY(!s.btnSalvarClick());
    // The form stays in New, so the person can correct the value and save again without retyping
    // the rest.
    QCOMPARE(s.state(), RegisterForm::State::New);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsecao")), 0);
    // The counter went back with the failed insert.
    QCOMPARE(contar(QStringLiteral("SELECT ultimo FROM cadsecao_contador WHERE id = 1")), 0);
    QVERIFY(dlg.shown.size() >= 1);
    // And the same screen saves once the value is right.
    s.edtCodDepto->setText(QStringLiteral("0"));
    // The department table is empty, so 0 names no department and the section is saved all the
    // same. It gets code 1, as the failed attempt used up no number.
    QVERIFY(s.btnSalvarClick());
    QCOMPARE(s.currentKey().toInt(), 1);
}

// Another workstation moves the counter and holds it while the screen saves:
// the save is refused within the person's short wait with a message that
// says so, stores nothing and keeps what was typed; saved again once the
// other has committed, it draws its code from what the other left.
void TstDepartamento::salvaAposConflitoComOutraEstacao()
{
    RecordingDialogs dlg;
    TfrmCadSecao s;
    s.show();
    QTest::mouseClick(s.btnNovo, Qt::LeftButton);
    s.edtSecao->setText(QStringLiteral("NOVA"));
    s.edtCodDepto->setText(QStringLiteral("0"));
    {
        // Declared inside the block, so the short wait covers the save that meets the lock and is
        // over before the second save.
        TestDb::EsperaCurta curta(Db::main());
        // Held until it is told to let go (its waits never add up to this).
        TestDb::OutraEstacao outra(kSchema, QStringLiteral("UPDATE cadsecao_contador SET ultimo = ? WHERE id = 1"), {7},
                                   Db::main(), 1000);
        QTest::mouseClick(s.btnSalvar, Qt::LeftButton);
        QCOMPARE(dlg.count(Dialogs::Kind::Error), 1);
        // The expected text comes from Db itself, so the message can be reworded without touching
        // this test.
        QCOMPARE(dlg.last(), Db::mensagemRegistroEmUso());
        QCOMPARE(s.state(), RegisterForm::State::New);
        QCOMPARE(s.edtSecao->text(), QStringLiteral("NOVA"));
        // One try met the lock: the save was not run again.
        QVERIFY2(outra.esperasVistas() <= 1, qPrintable(QString::number(outra.esperasVistas())));
        // The other workstation must be finished before its results are read: that it met no
        // error, and that it held on until told to stop instead of letting go by itself.
        outra.termina();
        QVERIFY(outra.erro().isEmpty());
        QVERIFY(!outra.soltouAposEsperas());
    }
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsecao")), 0);
    // The other workstation's 7 is in the counter and the refused save added nothing to it. The
    // next save therefore draws 7 + 1 = 8, although the section table is empty.
    QCOMPARE(contar(QStringLiteral("SELECT ultimo FROM cadsecao_contador WHERE id = 1")), 7);
    dlg.clear();
    QTest::mouseClick(s.btnSalvar, Qt::LeftButton);
    QVERIFY2(dlg.shown.isEmpty(), qPrintable(dlg.shown.isEmpty() ? QString() : dlg.shown.first().text));
    QCOMPARE(s.state(), RegisterForm::State::Browse);
    QCOMPARE(s.currentKey().toInt(), 8);
    QCOMPARE(s.edtCodSecao->text(), QStringLiteral("8"));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsecao WHERE codsecao = 8 AND secao = 'NOVA'")), 1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsecao")), 1);
    QCOMPARE(contar(QStringLiteral("SELECT ultimo FROM cadsecao_contador WHERE id = 1")), 8);
}

// The section's save takes the code from the counter and inserts the row;
// a failure raised after the row went in leaves neither the row nor the
// counter's step, and nothing the other workstations could see.
void TstDepartamento::falhaAposOInsertNaoGravaNada()
{
    RecordingDialogs dlg;
    novaSecao(4, QStringLiteral("EXISTENTE"), QVariant());
    // novaSecao() does not touch the counter, so this is 0 although a section with code 4 exists.
    // The failed save must leave it at the same value.
    const int contador = contar(QStringLiteral("SELECT ultimo FROM cadsecao_contador WHERE id = 1"));
    TfrmCadSecao s;
    s.show();
    QTest::mouseClick(s.btnNovo, Qt::LeftButton);
    s.edtSecao->setText(QStringLiteral("NOVA"));
    s.edtCodDepto->setText(QStringLiteral("0"));
    // An AFTER INSERT trigger fails when the code has been drawn and the row is already in, which
    // is the latest point at which the insert can go wrong. SQLSTATE 45000 is MySQL's general
    // state for errors raised by the user.
    Db::exec(QStringLiteral("CREATE TRIGGER falha_secao AFTER INSERT ON cadsecao FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha simulada'"));
    // The result is kept and checked after the trigger is dropped. A failing QVERIFY leaves the
    // function at once, and a trigger left behind would break the section inserts of the tests
    // that follow.
    const bool salvou = s.btnSalvarClick();
    Db::exec(QStringLiteral("DROP TRIGGER falha_secao"));
    QVERIFY(!salvou);
    QVERIFY(dlg.contains(QStringLiteral("falha simulada")));
    QCOMPARE(s.state(), RegisterForm::State::New);
    QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadsecao"), {}, outra).toInt(), 1);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT ultimo FROM cadsecao_contador WHERE id = 1"), {}, outra).toInt(),
             contador);
    QVERIFY(s.btnSalvarClick());
    // The highest stored code is 4 and the counter is back at 0, so the second attempt gets 5, the
    // number the first one would have had.
    QCOMPARE(s.currentKey().toInt(), 5);
}

void TstDepartamento::departamentoSemNome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("vazio") << QString();
    // Blanks have to count as no name at all, so the check cannot be a plain test for an empty
    // string.
    QTest::newRow("brancos") << QStringLiteral("   ");
}

void TstDepartamento::departamentoSemNome()
{
    QFETCH(QString, nome);
    RecordingDialogs dlg;
    TfrmCadastroDepartamento f;
    f.show();
    QTest::mouseClick(f.btnNovo, Qt::LeftButton);
    f.edtDepartamento->setText(nome);
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    // Exactly one message, and the form stays in New with nothing stored.
    QCOMPARE(dlg.shown.size(), 1);
    QCOMPARE(dlg.shown.first().kind, Dialogs::Kind::Information);
    QCOMPARE(dlg.shown.first().caption, QStringLiteral("Atenção"));
    QCOMPARE(dlg.last(), QStringLiteral("Por favor, digite o nome do departamento."));
    QCOMPARE(f.state(), RegisterForm::State::New);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM caddepartamento")), 0);
    // Cancelar gives up without a word.
    dlg.clear();
    QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    QCOMPARE(f.state(), RegisterForm::State::Browse);
    QCOMPARE(dlg.shown.size(), 0);
}

// Goes through the three outcomes of a delete in turn: the person says No, a product stands in the
// way, and the delete goes ahead.
void TstDepartamento::excluiDepartamento()
{
    RecordingDialogs dlg;
    const QVariant comProduto = novoDepartamento(QStringLiteral("COM PRODUTO"));
    const QVariant soSecoes = novoDepartamento(QStringLiteral("SO SECOES"));
    Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, coddepto) VALUES ('ANEL', ?)"), {comProduto});
    novaSecao(7, QStringLiteral("BRINCOS"), soSecoes);

    TfrmCadastroDepartamento f;
    f.show();
    QVERIFY(f.locate(comProduto));
    // Opening a record is not enough to delete it; the button comes alive after Alterar.
    QVERIFY(!f.btnExcluir->isEnabled());
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    QVERIFY(f.btnExcluir->isEnabled());

    // No: nothing deleted, the edit is given up.
    dlg.answers = {false};
    QVERIFY(!f.btnExcluirClick());
    QCOMPARE(dlg.shown.at(0).text, QStringLiteral("Tem certeza que quer excluir esse departamento?"));
    QCOMPARE(dlg.last(), QStringLiteral("Processo abortado com sucesso."));
    QCOMPARE(f.state(), RegisterForm::State::Browse);

    // Yes, but a product names it.
    dlg.clear();
    // Answering No put the form back in Browse, so Alterar has to be pressed again before the next
    // attempt.
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    dlg.answers = {true};
    QVERIFY(!f.btnExcluirClick());
    QCOMPARE(dlg.last(), QStringLiteral("Existem produtos cadastrados neste departamento. Não posso excluir."));
    QCOMPARE(dlg.shown.last().kind, Dialogs::Kind::Warning);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM caddepartamento WHERE coddepto = ?"), {comProduto}), 1);
    QTest::mouseClick(f.btnCancelar, Qt::LeftButton);

    // Sections alone do not hold a department back; they keep its code.
    dlg.clear();
    QVERIFY(f.locate(soSecoes));
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    dlg.answers = {true};
    QVERIFY(f.btnExcluirClick());
    QCOMPARE(dlg.last(), QStringLiteral("Departamento excluído com sucesso."));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM caddepartamento WHERE coddepto = ?"), {soSecoes}), 0);
    // The section still carries the code of a department that no longer exists, so code reading
    // cadsecao.coddepto cannot assume that the department is there.
    QCOMPARE(contar(QStringLiteral("SELECT coddepto FROM cadsecao WHERE codsecao = 7")), soSecoes.toInt());
    QCOMPARE(f.state(), RegisterForm::State::Browse);
}

void TstDepartamento::excluiSecao()
{
    RecordingDialogs dlg;
    novaSecao(1, QStringLiteral("USADA"), QVariant());
    novaSecao(2, QStringLiteral("LIVRE"), QVariant());
    Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, codsecao) VALUES ('ANEL', 1)"));

    TfrmCadSecao f;
    f.show();
    // The details tab stays closed while no record has been opened.
    QVERIFY(!f.PageControl1->isTabEnabled(f.PageControl1->indexOf(f.tabDetalhes)));
    QVERIFY(f.locate(1));
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    dlg.answers = {true};
    QVERIFY(!f.btnExcluirClick());
    QCOMPARE(dlg.shown.at(0).text, QStringLiteral("Deseja realmente excluir este resgistro?"));
    QCOMPARE(dlg.last(), QStringLiteral("Existem produtos cadastrados nessa seção. Não posso excluir."));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsecao")), 2);
    QTest::mouseClick(f.btnCancelar, Qt::LeftButton);

    QVERIFY(f.locate(2));
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    dlg.answers = {false};
    QVERIFY(!f.btnExcluirClick());
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsecao")), 2);
    dlg.answers = {true};
    // Called again without pressing Alterar, unlike in the department test, where answering No
    // gives up the edit.
    QVERIFY(f.btnExcluirClick());
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsecao WHERE codsecao = 2")), 0);
    // After the delete the screen is usable again.
    QCOMPARE(f.state(), RegisterForm::State::Browse);
    QVERIFY(f.btnNovo->isEnabled());
    QVERIFY(f.btnSair->isEnabled());
}

void TstDepartamento::departamentoInexistenteAbreAPesquisa()
{
    RecordingDialogs dlg;
    const QVariant relogios = novoDepartamento(QStringLiteral("RELOGIOS"));
    novoDepartamento(QStringLiteral("ALIANCAS"));

    TfrmCadSecao f;
    f.show();
    QTest::mouseClick(f.btnNovo, Qt::LeftButton);

    // No: the name stays empty and no list opens.
    f.edtCodDepto->setText(QStringLiteral("999"));
    // The answer is set before the field is left, because the question is asked inside
    // edtCodDeptoExit().
    dlg.answers = {false};
    f.edtCodDeptoExit();
    QCOMPARE(dlg.last(), QStringLiteral("Não foi encontrado esse departamento. Deseja procurar uma lista?"));
    QVERIFY(f.lblDepartamento->text().isEmpty());

    // An empty code becomes 0; Yes opens the picker, which hands the code back.
    f.edtCodDepto->clear();
    dlg.answers = {true};
    bool viuPesquisa = false;
    // The timer has to be set before edtCodDeptoExit(), which does not return until the picker is
    // done. The picker's event loop fires it, and the lambda then plays the person at the open
    // window.
    QTimer::singleShot(0, &f, [&] {
        TfrmPesqDepto *p = f.frmPesqDepto;
        // With no picker open the flag stays false, and the check after the call reports it. The
        // comparisons in this lambda leave only the lambda when they fail, not the test.
        if (!p)
            return;
        viuPesquisa = true;
        QCOMPARE(p->windowTitle(), QStringLiteral("Pesquisa Departamento"));
        QTest::keyClicks(p->edtPesquisa, QStringLiteral("rel"));
        QCOMPARE(p->list()->rowCount(), 1);
        p->DBGrid1->setCurrentIndex(p->list()->model->index(0, 0));
        // Return on the selected row chooses it and ends the picker, which lets edtCodDeptoExit()
        // go on and fill in the code and the name.
        QTest::keyClick(p->DBGrid1, Qt::Key_Return);
    });
    f.edtCodDeptoExit();
    QVERIFY(viuPesquisa);
    QCOMPARE(f.edtCodDepto->text(), relogios.toString());
    QCOMPARE(f.lblDepartamento->text(), QStringLiteral("RELOGIOS"));
    // The form must not keep a pointer to the closed picker.
    QVERIFY(f.frmPesqDepto.isNull());
}

void TstDepartamento::pesquisaDepartamentoDevolveCodigo()
{
    novoDepartamento(QStringLiteral("BIJUTERIAS"));
    const QVariant brincos = novoDepartamento(QStringLiteral("BRINCOS"));
    // The search goes by the start of the name: "b" matches all three departments, "brincos" the
    // last two, and the text up to the quote and OR this one alone.
    novoDepartamento(QStringLiteral("BRINCOS' OR 1=1 --"));

    TfrmPesqDepto p;
    QVariant recebido;
    p.setCallback([&](const QVariant &c) { recebido = c; });
    p.show();
    QTest::keyClicks(p.edtPesquisa, QStringLiteral("b"));
    QCOMPARE(p.list()->rowCount(), 3);
    QTest::keyClicks(p.edtPesquisa, QStringLiteral("rincos"));
    QCOMPARE(p.list()->rowCount(), 2);
    // Typed quotes are searched for, not run.
    p.edtPesquisa->setText(QStringLiteral("BRINCOS' OR"));
    QCOMPARE(p.list()->rowCount(), 1);
    p.edtPesquisa->setText(QStringLiteral("BRINCOS"));
    // BRINCOS matches two rows, so the wanted one is found by its key and the test does not depend
    // on the list's order.
    int linha = -1;
    for (int i = 0; i < p.list()->rowCount(); ++i)
        if (p.list()->keyAt(i) == brincos)
            linha = i;
    QVERIFY(linha >= 0);
    p.DBGrid1->setCurrentIndex(p.list()->model->index(linha, 0));
    QTest::keyClick(p.DBGrid1, Qt::Key_Return);
    // The chosen code can be had in two ways, through the callback and through chosenCode(), and
    // both must agree.
    QCOMPARE(recebido.toInt(), brincos.toInt());
    QCOMPARE(p.chosenCode().toInt(), brincos.toInt());
}

void TstDepartamento::subSecaoNaoSeAlteraNemExclui()
{
    RecordingDialogs dlg;
    const QVariant d = novoDepartamento(QStringLiteral("OURO"));
    novaSecao(3, QStringLiteral("CORRENTES"), d);
    Db::exec(QStringLiteral("INSERT INTO cadsubsecao (SubSecao, CodDepto, CodSecao) VALUES ('GROSSAS', ?, 3)"), {d});
    const QVariant cod = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));

    TfrmCadSubSecao f;
    f.show();
    QTest::keyClicks(f.edtPesquisa, QStringLiteral("gro"));
    QCOMPARE(f.list()->rowCount(), 1);
    QVERIFY(f.locate(cod));
    QCOMPARE(f.cbxDepto->currentText(), QStringLiteral("OURO"));
    QCOMPARE(f.cbxSecao->currentText(), QStringLiteral("CORRENTES"));
    QVERIFY(!f.btnAlterar->isEnabled());
    QVERIFY(f.btnExcluir->isHidden());
    // The handler is called directly because the button is hidden; it has to refuse by itself and
    // leave the row in place.
    QVERIFY(!f.btnExcluirClick());
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsubsecao")), 1);

    // Without departments the section box stays closed.
    limpa();
    QTest::mouseClick(f.btnNovo, Qt::LeftButton);
    // The box showed OURO a moment ago, so pressing Novo must read the departments again and not
    // reuse the earlier list.
    QCOMPARE(f.cbxDepto->count(), 0);
    QVERIFY(!f.cbxSecao->isEnabled());
    QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadsubsecao")), 0);
}

void TstDepartamento::ramoIdaEVolta()
{
    RecordingDialogs dlg;
    TfrmCadRamosAtiv f;
    f.show();
    QCOMPARE(f.PageControl1->currentWidget(), f.tabListagem);
    QTest::mouseClick(f.btnNovo, Qt::LeftButton);
    QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
    // Sair is disabled while a new record is being entered, so the person has to save or cancel
    // first.
    QVERIFY(!f.btnSair->isEnabled());
    f.edtRamo->insert(QStringLiteral("ó"));
    QTest::keyClicks(f.edtRamo, QStringLiteral("tica"));
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(f.state(), RegisterForm::State::Browse);
    const QVariant cod = f.currentKey();
    QVERIFY(cod.isValid());
    QCOMPARE(dlg.shown.size(), 0);

    QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outraRamo"), kSchema);
    // The table is written cadRamosAtiv here and cadramosativ further down, so the server has to
    // accept both spellings for the same table.
    QCOMPARE(Db::scalar(QStringLiteral("SELECT Ramo FROM cadRamosAtiv WHERE CodRamo = ?"), {cod}, outra).toString(),
             QStringLiteral("ÓTICA"));

    // Found by prefix, changed, and deleted when no customer names it.
    f.edtPesquisa->setText(QStringLiteral("ÓT"));
    QCOMPARE(f.list()->rowCount(), 1);
    f.DBGrid1->setCurrentIndex(f.list()->model->index(0, 0));
    f.list()->activateCurrent();
    QVERIFY(f.btnAlterar->isEnabled());
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    f.edtRamo->setText(QStringLiteral("ÓTICA E RELOJOARIA"));
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT Ramo FROM cadramosativ WHERE CodRamo = ?"), {cod}, outra).toString(),
             QStringLiteral("ÓTICA E RELOJOARIA"));
    // Saving ended the edit, so Alterar is needed once more before the delete.
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    dlg.answers = {true};
    QVERIFY(f.btnExcluirClick());
    QCOMPARE(dlg.shown.last().text, QStringLiteral("Deseja excluir este registro?"));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadramosativ")), 0);
    outra.close();
}

void TstDepartamento::ramoSemDescricao_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("vazio") << QString();
    QTest::newRow("brancos") << QStringLiteral("    ");
}

void TstDepartamento::ramoSemDescricao()
{
    QFETCH(QString, texto);
    RecordingDialogs dlg;
    TfrmCadRamosAtiv f;
    f.show();
    QTest::mouseClick(f.btnNovo, Qt::LeftButton);
    f.edtRamo->setText(texto);
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(dlg.shown.size(), 1);
    // A missing description brings a Warning here, where the department screen uses Information
    // for a missing name.
    QCOMPARE(dlg.shown.first().kind, Dialogs::Kind::Warning);
    QCOMPARE(dlg.last(), QStringLiteral("É necessário preencher o campo de DESCRIÇÃO."));
    QCOMPARE(f.state(), RegisterForm::State::New);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadramosativ")), 0);
}

void TstDepartamento::ramoUsadoPorClienteNaoSeExclui()
{
    RecordingDialogs dlg;
    Db::exec(QStringLiteral("INSERT INTO cadramosativ (Ramo) VALUES ('JOALHERIA')"));
    const QVariant cod = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));
    // One customer naming the code is enough to block the delete, even after the person has
    // answered Yes.
    Db::exec(QStringLiteral("INSERT INTO cadcliente (CodRamo) VALUES (?)"), {cod});

    TfrmCadRamosAtiv f;
    f.show();
    QVERIFY(f.locate(cod));
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    dlg.answers = {true};
    QVERIFY(!f.btnExcluirClick());
    QCOMPARE(dlg.last(),
             QStringLiteral("Existem clientes cadastrados com esse código de ramos de atividade. Não posso excluir."));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cadramosativ")), 1);
}

void TstDepartamento::telasRegistradas()
{
    // Registration is an explicit call, so it has to come before the registry is asked. The
    // screen's name is passed as the failure message to show which one is missing.
    RegistraTelasDepartamento();
    for (const char *tela :
         {"TfrmCadastroDepartamento", "TfrmCadSecao", "TfrmCadSubSecao", "TfrmPesqDepto", "TfrmCadRamosAtiv"})
        QVERIFY2(ScreenRegistry::has(QLatin1String(tela)), tela);
}

// The test class is declared in a .cpp file, so the moc output has to be included at the end of
// this same file. With widgets in use, QTEST_MAIN creates the QApplication that the screens need.
QTEST_MAIN(TstDepartamento)
#include "tst_departamento.moc"
