#include "banking/tfrmcadastogrupocontas.h"
#include "masterdata/tfrmcadastrobanco.h"
#include "masterdata/tfrmcadastrodepartamento.h"
#include "masterdata/tfrmcadastromoeda.h"
#include "platform/db.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "shell/tfrmcadperfil.h"
#include "shell/tfrmdetperfil.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/banking/ajudastelas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

using namespace AjudaTelas;

namespace {

// One register as the test drives it: its table, key and name column, the
// box that shows the name, and the screen.
struct Cadastro
{
    QString tabela;
    QString chave;
    QString coluna;
    QString caixa;
    std::function<RegisterForm *()> cria;
};

Cadastro cadastro(const QString &tela)
{
    if (tela == QLatin1String("grupo"))
        return {QStringLiteral("cadgrupoconta"), QStringLiteral("codgrupoconta"), QStringLiteral("descricao"),
                QStringLiteral("edtDescricao"), [] { return new TfrmCadastoGrupoContas; }};
    if (tela == QLatin1String("moeda"))
        return {QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"), QStringLiteral("moeda"),
                QStringLiteral("edtMoeda"), [] { return new TfrmCadastroMoeda; }};
    if (tela == QLatin1String("banco"))
        return {QStringLiteral("cadbanco"), QStringLiteral("codbanco"), QStringLiteral("banco"),
                QStringLiteral("edtBanco"), [] { return new TfrmCadastroBanco; }};
    return {QStringLiteral("caddepartamento"), QStringLiteral("coddepto"), QStringLiteral("departamento"),
            QStringLiteral("edtDepartamento"), [] { return new TfrmCadastroDepartamento; }};
}

} // namespace

// Which record a register's buttons act on after a click on another row:
// on the registers whose list is their table, the row clicked (and the one
// reached with the arrow keys); on those where a double click or Enter
// chooses, still the row chosen so.
class TstLinhaAtual : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

    QString nomeDe(const Cadastro &c, const QVariant &chave)
    {
        return Db::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.coluna, c.tabela, c.chave), {chave})
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_linhaatual"));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    // Rows A and B listed one after the other; A chosen with a double click
    // (the rights screen of a profile closed again), then a click on B's
    // row on the list, then the button. "B" where the list is the table,
    // "A" where only a double click or Enter chooses.
    void botaoAgeNaLinha_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("seta");   // B reached with the Down key instead of a click
        QTest::addColumn<QString>("alvo");
        QTest::newRow("grupo alterar") << "grupo" << "Alterar" << false << "B";
        QTest::newRow("grupo excluir") << "grupo" << "Excluir" << false << "B";
        QTest::newRow("grupo detalhes") << "grupo" << "Detalhes" << false << "B";
        QTest::newRow("grupo excluir pela seta") << "grupo" << "Excluir" << true << "B";
        QTest::newRow("moeda alterar") << "moeda" << "Alterar" << false << "B";
        QTest::newRow("moeda detalhes") << "moeda" << "Detalhes" << false << "B";
        QTest::newRow("moeda alterar pela seta") << "moeda" << "Alterar" << true << "B";
        QTest::newRow("perfil alterar") << "perfil" << "Alterar" << false << "B";
        QTest::newRow("perfil alterar pela seta") << "perfil" << "Alterar" << true << "B";
        QTest::newRow("banco alterar") << "banco" << "Alterar" << false << "A";
        QTest::newRow("banco detalhes") << "banco" << "Detalhes" << false << "A";
        QTest::newRow("departamento excluir") << "departamento" << "Excluir" << false << "A";
    }
    void botaoAgeNaLinha()
    {
        QFETCH(QString, tela);
        QFETCH(QString, botao);
        QFETCH(bool, seta);
        QFETCH(QString, alvo);
        const QString prefixo = QStringLiteral("LINHA ") + QString::fromLatin1(QTest::currentDataTag()).toUpper();
        const QString nomeA = prefixo + QStringLiteral(" A");
        const QString nomeB = prefixo + QStringLiteral(" B");
        const QString novo = prefixo + QStringLiteral(" NOVO");

        if (tela == QLatin1String("perfil")) {
            const QVariant a = Db::exec(QStringLiteral("INSERT INTO cadperfil (perfil) VALUES (?)"), {nomeA}).lastInsertId();
            const QVariant b = Db::exec(QStringLiteral("INSERT INTO cadperfil (perfil) VALUES (?)"), {nomeB}).lastInsertId();
            TfrmCadPerfil f;
            UiTest::show(&f);
            const int la = linhaDo(f.list(), a);
            QCOMPARE(linhaDo(f.list(), b), la + 1);
            bool aberta = false;
            UiTest::quandoAberta<TfrmDetPerfil>([](TfrmDetPerfil *d) { QTest::mouseClick(d->btnSair, Qt::LeftButton); },
                                                &aberta);
            f.DBGrid1->scrollTo(f.DBGrid1->model()->index(la + 1, 0));   // both rows in sight
            duploClique(f.DBGrid1, la);
            QVERIFY(aberta);
            if (seta) {
                UiTest::foca(f.DBGrid1);
                QTest::keyClick(f.DBGrid1, Qt::Key_Down);
            } else {
                clique(f.DBGrid1, la + 1);
            }
            QCOMPARE(f.codperfilSelecionado(), b);
            QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
            QCOMPARE(f.Edit1->text(), nomeB);
            QVERIFY(!f.DBGrid1->isEnabled());   // the grid waits while a name is typed
            f.Edit1->selectAll();
            QTest::keyClicks(f.Edit1, novo);
            QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
            const auto nome = [](const QVariant &k) {
                return Db::scalar(QStringLiteral("SELECT perfil FROM cadperfil WHERE codperfil = ?"), {k}).toString();
            };
            QCOMPARE(nome(a), nomeA);
            QCOMPARE(nome(b), novo);
            QCOMPARE(f.list()->currentKey(), b);   // the profile saved stays the current one
            return;
        }

        const Cadastro c = cadastro(tela);
        const auto insere = [&](const QString &nome) {
            return Db::exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(c.tabela, c.coluna), {nome}).lastInsertId();
        };
        const QVariant a = insere(nomeA);
        const QVariant b = insere(nomeB);
        std::unique_ptr<RegisterForm> f(c.cria());
        UiTest::show(f.get());
        auto *caixa = UiTest::child<QLineEdit>(f.get(), c.caixa);
        UiTest::clicaAba(f->PageControl1, f->tabListagem);
        QCOMPARE(f->PageControl1->currentWidget(), f->tabListagem);
        UiTest::foca(f->edtPesquisa);
        QTest::keyClicks(f->edtPesquisa, prefixo);
        QCOMPARE(f->list()->rowCount(), 2);
        QCOMPARE(f->list()->keyAt(0), a);
        duploClique(f->DBGrid1, 0);
        QCOMPARE(f->PageControl1->currentWidget(), f->tabDetalhes);
        QCOMPARE(caixa->text(), nomeA);
        UiTest::clicaAba(f->PageControl1, f->tabListagem);
        if (seta) {
            UiTest::foca(f->DBGrid1);
            QTest::keyClick(f->DBGrid1, Qt::Key_Down);
        } else {
            clique(f->DBGrid1, 1);
        }
        QCOMPARE(f->list()->currentKey(), b);
        QCOMPARE(f->PageControl1->currentWidget(), f->tabListagem);   // a click only moves, it does not leave the list
        const QVariant esperado = alvo == QLatin1String("B") ? b : a;
        const QVariant outro = alvo == QLatin1String("B") ? a : b;
        const QString nomeEsperado = alvo == QLatin1String("B") ? nomeB : nomeA;

        if (botao == QLatin1String("Detalhes")) {
            UiTest::clicaAba(f->PageControl1, f->tabDetalhes);
            QCOMPARE(caixa->text(), nomeEsperado);
            QCOMPARE(f->currentKey(), esperado);
        } else if (botao == QLatin1String("Alterar")) {
            QVERIFY(f->btnAlterar->isEnabled());
            QTest::mouseClick(f->btnAlterar, Qt::LeftButton);
            QCOMPARE(f->PageControl1->currentWidget(), f->tabDetalhes);
            QCOMPARE(caixa->text(), nomeEsperado);
            // The list waits while the row is typed: the edit stays on its row.
            UiTest::clicaAba(f->PageControl1, f->tabListagem);
            QCOMPARE(f->PageControl1->currentWidget(), f->tabDetalhes);
            UiTest::foca(caixa);
            caixa->selectAll();
            QTest::keyClicks(caixa, novo);
            QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
            QCOMPARE(f->state(), RegisterForm::State::Browse);
            QCOMPARE(nomeDe(c, esperado), novo);
            QCOMPARE(nomeDe(c, outro), alvo == QLatin1String("B") ? nomeA : nomeB);
            if (f->currentRowIsRecord()) {
                // The row saved stays the current one of the list.
                QCOMPARE(f->list()->currentKey(), esperado);
                QCOMPARE(f->currentKey(), esperado);
            }
        } else {
            dialogs->answers = {true};
            if (!f->btnExcluir->isEnabled())   // a register that deletes only while changing
                QTest::mouseClick(f->btnAlterar, Qt::LeftButton);
            QVERIFY(f->btnExcluir->isEnabled());
            QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
            QVERIFY2(dialogs->count(Dialogs::Kind::Question) >= 1, qPrintable(dialogs->last()));
            const auto existe = [&](const QVariant &k) {
                return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c.tabela, c.chave), {k}).toInt();
            };
            QCOMPARE(existe(esperado), 0);
            QCOMPARE(existe(outro), 1);
        }
    }
};

QTEST_MAIN(TstLinhaAtual)
#include "tst_linhaatual.moc"
