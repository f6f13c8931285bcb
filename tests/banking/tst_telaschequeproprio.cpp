#include "banking/telasbanking.h"
#include "banking/tfrmcadastrochequeproprio.h"
#include "banking/tfrmcredchproprio.h"
#include "platform/db.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_telaschequeproprio");

int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

void duploClique(QTableView *grade, int linha)
{
    const QRect r = grade->visualRect(grade->model()->index(linha, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

// The own cheque register and the till credit, driven as a person does.
class TstTelasChequeProprio : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        RegistraTelasBanking();
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadastroChequeProprio")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCredCHProprio")));
    }

    // New leaves: bank 1 and number 0 at first; a bank and number taken is
    // refused before saving.
    void cadastro()
    {
        TfrmCadastroChequeProprio f;
        UiTest::show(&f);
        f.btnNovo->click();
        QCOMPARE(f.cbBanco->currentData().toInt(), 1);
        QCOMPARE(f.edtNumBanco->text(), QStringLiteral("1"));
        QCOMPARE(f.edtNumCheque->text(), QStringLiteral("0"));
        QCOMPARE(f.lblUsuario->text(), QStringLiteral("TESOURARIA"));
        UiTest::type(f.edtNumCheque, QStringLiteral("1001"));
        f.edtDtEmissaoTalao->setFocus();
        f.btnSalvar->click();
        const auto r = Db::first(QStringLiteral("SELECT CodBanco, NumCheque, Valor, CodUsuario, Usuario, DtPagamento"
                                                " FROM cadchequeproprio WHERE NumCheque = 1001"));
        QVERIFY(r.has_value());
        QCOMPARE(r->value(0).toInt(), 1);
        QCOMPARE(r->value(2).toDouble(), 0.0);
        QCOMPARE(r->value(3).toInt(), 3);
        QCOMPARE(r->value(4).toString(), QStringLiteral("TESOURARIA"));
        QVERIFY(r->value(5).isNull());

        f.btnNovo->click();
        UiTest::type(f.edtNumCheque, QStringLiteral("1001"));
        f.edtDtEmissaoTalao->setFocus();
        QVERIFY(dialogs->contains(QStringLiteral("Este cheque já está cadastrado no sistema")));
        QVERIFY(!f.btnSalvar->isEnabled());
        // Another bank takes the same number.
        f.cbBanco->setCurrentIndex(f.cbBanco->findData(237));
        emit f.cbBanco->activated(f.cbBanco->currentIndex());
        QVERIFY(f.btnSalvar->isEnabled());
        f.btnSalvar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadchequeproprio WHERE NumCheque = 1001")), 2);
    }

    // The till credit: value 0 refused, then the leaf written for the till
    // and gone from the list; a used leaf is not deleted.
    void creditoNoCaixa()
    {
        const int cod = conta(QStringLiteral("SELECT CodCheque FROM cadchequeproprio WHERE CodBanco = 1 AND NumCheque = 1001"));
        TfrmCredCHProprio f;
        UiTest::show(&f);
        const int antes = f.lista()->rowCount();
        QVERIFY(antes >= 2);
        int linha = -1;
        for (int i = 0; i < f.lista()->rowCount(); ++i)
            if (f.lista()->keyAt(i).toInt() == cod)
                linha = i;
        QVERIFY(linha >= 0);
        bool aberta = false;
        UiTest::quandoAberta<TfrmAlteraCHProprio>(
            [&](TfrmAlteraCHProprio *a) {
                QVERIFY(!a->btnSalvar->isEnabled());
                a->btnAlterar->click();
                QCOMPARE(a->edtValor->text(), QStringLiteral("0"));
                QCOMPARE(a->edtFavorecido->text(), QStringLiteral("CAIXA EMPRESA"));
                a->btnSalvar->click();
                QVERIFY(dialogs->contains(QStringLiteral("Por favor informe um valor válido para o cheque.")));
                UiTest::type(a->edtValor, QStringLiteral("-3"));
                a->btnSalvar->click();
                QVERIFY(a->isVisible());
                UiTest::type(a->edtValor, QStringLiteral("250,00"));
                a->btnSalvar->click();
            },
            &aberta);
        duploClique(f.DBGrid1, linha);
        QVERIFY(aberta);
        QCOMPARE(f.lista()->rowCount(), antes - 1);
        const auto r = Db::first(QStringLiteral("SELECT Valor, Favorecido, UsuarioPagamento, CodUsuarioPagamento,"
                                                " DtPagamento FROM cadchequeproprio WHERE CodCheque = ?"),
                                 {cod});
        QCOMPARE(r->value(0).toDouble(), 250.0);
        QCOMPARE(r->value(1).toString(), QStringLiteral("CAIXA EMPRESA"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("TESOURARIA"));
        QVERIFY(r->value(3).isNull());
        QVERIFY(!r->value(4).isNull());

        TfrmCadastroChequeProprio c;
        UiTest::show(&c);
        QVERIFY(c.locate(cod));
        c.btnAlterar->click();
        QVERIFY(!c.btnExcluir->isEnabled());
        dialogs->answers = {true};
        QVERIFY(!c.btnExcluirClick());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadchequeproprio WHERE CodCheque = ?"), {cod}), 1);
    }
};

QTEST_MAIN(TstTelasChequeProprio)
#include "tst_telaschequeproprio.moc"
