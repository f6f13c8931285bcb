/*
 * Exercises the login rules in two ways: by calling LoginService directly against a freshly built
 * schema, and by driving the TLogin dialog on top of a real TfrmPincipal. Cases insert the users
 * they need through criaUsuario, act, and then compare the database, the Session values, the
 * recorded dialogs and the window's widgets with what is expected. initTestCase has to run first,
 * because the main window connects through the files written there. All cases share one database,
 * and init does not clear cadusuario, so a login name is either used once or deleted after use.
 */
#include "banking/livrocaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/password.h"
#include "platform/settings.h"
#include "shell/loginservice.h"
#include "shell/session.h"
#include "shell/tfrmpincipal.h"
#include "shell/tlogin.h"
#include "tests/common/conferelivrocaixa.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Also written to banco.txt, so the main window opens the same schema that the direct Db calls
// work on.
const QString kSchema = QStringLiteral("tst_login");

void escreve(const QString &path, const QString &text)
{
    // QFile does not create missing folders, so opening a file in a new directory would fail
    // without this.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8() + "\r\n");
}

// A user whose password is stored in one of the forms the column may hold.
int criaUsuario(const QString &login, const QString &forma, const QString &senha, const QString &status = "S")
{
    // The password is an SQL expression rather than a plain value, because the "aes" form needs a
    // function call with two bound values where the others bind one.
    QString expr = QStringLiteral("?");
    QVariantList senhaVals{senha};
    // Any other forma, such as "claro", matches no branch and keeps the defaults above, so the
    // text is stored exactly as given.
    if (forma == QLatin1String("hash"))
        senhaVals = {Senha::hash(senha)};
    else if (forma == QLatin1String("aes")) {
        // As the column holds it after an old latin1 table was converted.
        expr = QStringLiteral("CONVERT(AES_ENCRYPT(?, ?) USING latin1)");
        // The order follows AES_ENCRYPT(text, key); swapping the two would store something the
        // login cannot decrypt.
        senhaVals = {senha, Settings::instance().aesKey()};
    } else if (forma == QLatin1String("null"))
        senhaVals = {QVariant()};
    // Values are bound by position: login, status, then the password part. That makes four values
    // for "aes" and three for the other forms, matching the question marks in the statement.
    QVariantList vals{login, status};
    vals += senhaVals;
    Db::exec(QStringLiteral("INSERT INTO cadusuario (login, perfil, status, codcaixa, senha) VALUES (?, '1', ?, 1, ")
                 + expr + QStringLiteral(")"),
             vals);
    // MySQL keeps this id per connection, so it must be read before anything else is inserted on
    // the same one.
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}

// Reads the raw column. NULL comes back as an empty string, so this cannot tell a null password
// from an empty one.
QString senhaGuardada(int codusur)
{
    return Db::scalar(QStringLiteral("SELECT senha FROM cadusuario WHERE codusur = ?"), {codusur}).toString();
}

} // namespace

// QtTest runs the private slots in the order they are declared, feeds each slot from the one with
// the same name plus _data, and calls init before every data row as well as before plain cases.
class TstLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        const QString dir = TestDb::workDir(kSchema);
        escreve(dir + "/C/Arquivos de programas/Quelvar/sys.txt", TestDb::host());
        escreve(dir + "/prog/banco.txt", kSchema);
        // Counts requests to end the application instead of carrying them out, so a refused user
        // does not stop the remaining cases.
        TfrmPincipal::EncerraAplicacao = [this] { ++m_encerramentos; };
    }

    void init()
    {
        // A main window that closed took the connection with it.
        if (!Db::main().isOpen())
            QVERIFY(Db::main().open());
        // Cases add company 2 and branch links again and again, even from one data row to the
        // next. Company 1 and its parameters stay as the base that every case expects.
        Db::exec("DELETE FROM cadusurfilial");
        Db::exec("DELETE FROM cadparametos WHERE codempresa <> 1");
        Db::exec("DELETE FROM cadempresa WHERE codempresa <> 1");
        m_encerramentos = 0;
    }

    void autentica_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("nomeDigitado");
        QTest::addColumn<QString>("senhaDigitada");
        QTest::addColumn<bool>("entra");

        QTest::newRow("hash") << "hash" << "abc12" << "HASH" << "abc12" << true;
        QTest::newRow("hash, senha errada") << "hash" << "abc12" << "HASHX" << "abc13" << false;
        // The stored text is upper case and the typed text lower case, while the next row stores
        // it in lower case. Both must enter, so the old encrypted form accepts the password either
        // as typed or in upper case.
        QTest::newRow("aes da senha em maiúsculas") << "aes" << "SEGREDO" << "AESMAI" << "segredo" << true;
        QTest::newRow("aes da senha digitada") << "aes" << "segredo" << "AESMIN" << "segredo" << true;
        QTest::newRow("aes, senha errada") << "aes" << "SEGREDO" << "AESX" << "segreda" << false;
        QTest::newRow("texto claro") << "claro" << "MINHA" << "CLARO" << "minha" << true;
        // Clear text is compared without regard to case or outer blanks: "MINHA " in the column
        // matches " minha" typed.
        QTest::newRow("texto claro com brancos") << "claro" << "MINHA " << "CLAROB" << " minha" << true;
        QTest::newRow("texto claro, senha errada") << "claro" << "MINHA" << "CLAROX" << "minho" << false;
        // A null or empty password never lets a user in, not even when the typed field is empty
        // too.
        QTest::newRow("senha nula") << "null" << "" << "NULO" << "" << false;
        QTest::newRow("senha nula, algo digitado") << "null" << "" << "NULO2" << "x" << false;
        QTest::newRow("senha vazia") << "claro" << "" << "VAZIO" << "" << false;
        QTest::newRow("nome de outro usuário") << "hash" << "abc12" << "OUTRO" << "zzz" << false;
    }

    void autentica()
    {
        QFETCH(QString, forma);
        QFETCH(QString, guardada);
        QFETCH(QString, nomeDigitado);
        QFETCH(QString, senhaDigitada);
        QFETCH(bool, entra);

        const int cod = criaUsuario(nomeDigitado, forma, guardada);
        const QString antes = senhaGuardada(cod);
        const auto row = LoginService::Autentica(nomeDigitado, senhaDigitada);
        QCOMPARE(row.has_value(), entra);
        const QString depois = senhaGuardada(cod);
        // Only a successful login may convert the column; a refused one must leave it exactly as
        // it was.
        if (!entra) {
            QCOMPARE(depois, antes);
            return;
        }
        QCOMPARE(row->value("codusur").toInt(), cod);
        QVERIFY(row->contains("CadClient"));   // the profile's rights come with the row
        // Whatever form it had, the password is a hash now, and still the same password.
        QVERIFY(Senha::isHash(depois));
        QVERIFY(Senha::verify(senhaDigitada, depois));
        // A password already hashed must not be written again, so the column stays identical.
        if (forma == QLatin1String("hash"))
            QCOMPARE(depois, antes);
        // ... and the next login goes through the hash.
        QVERIFY(LoginService::Autentica(nomeDigitado, senhaDigitada).has_value());
    }

    void textoDigitadoNuncaViraSql_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        // Each row puts quotes, comment marks or a whole statement in one of the two fields. They
        // must be compared as plain text, matching no user and changing nothing.
        QTest::newRow("nome") << "' OR '1'='1" << "x";
        QTest::newRow("senha") << "INJETA" << "' or 1=1 -- ";
        QTest::newRow("nome e comando") << "X'; DELETE FROM cadusuario; --" << "a";
        // MySQL by default also accepts double quotes around strings, hence a row of its own.
        QTest::newRow("senha com aspas duplas") << "INJETA" << "\" or \"\"=\"";
    }

    void textoDigitadoNuncaViraSql()
    {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        criaUsuario("INJETA", "claro", "CERTA");
        // Folds the user table into one string to compare before and after. IFNULL matters because
        // CONCAT gives NULL if any part is NULL, and GROUP_CONCAT would then skip that user; ORDER
        // BY keeps equal tables equal as text.
        const QVariant antes = Db::scalar("SELECT GROUP_CONCAT(CONCAT(codusur, login, IFNULL(senha, '-')) "
                                          "ORDER BY codusur) FROM cadusuario");
        QVERIFY(!LoginService::Autentica(nome, senha).has_value());
        const QVariant depois = Db::scalar("SELECT GROUP_CONCAT(CONCAT(codusur, login, IFNULL(senha, '-')) "
                                           "ORDER BY codusur) FROM cadusuario");
        QCOMPARE(depois, antes);
        // The next data row inserts INJETA again, and init leaves users alone.
        Db::exec("DELETE FROM cadusuario WHERE login = 'INJETA'");
    }

    void escolheEmpresa_data()
    {
        QTest::addColumn<int>("empresas");
        QTest::addColumn<QList<int>>("filiais");
        QTest::addColumn<QString>("codEmpresa");
        QTest::addColumn<bool>("restringe");
        QTest::addColumn<bool>("semFilial");

        // With a single company the branch link has no effect: the user is linked to 2 but still
        // gets company 1, unrestricted.
        QTest::newRow("uma empresa") << 1 << QList<int>{2} << "1" << false << false;
        // One link among several companies ties the user to that branch. With two links or none,
        // as in the next rows, the choice falls back to company 1 without restriction.
        QTest::newRow("duas empresas, uma filial") << 2 << QList<int>{2} << "2" << true << false;
        QTest::newRow("duas empresas, duas filiais") << 2 << QList<int>{1, 2} << "1" << false << false;
        QTest::newRow("duas empresas, nenhuma filial") << 2 << QList<int>{} << "1" << false << false;
        // A link to branch 0 marks a user who has no branch, which the dialog later turns into a
        // refusal.
        QTest::newRow("filial 0") << 2 << QList<int>{0} << "0" << true << true;
    }

    void escolheEmpresa()
    {
        QFETCH(int, empresas);
        QFETCH(QList<int>, filiais);
        QFETCH(QString, codEmpresa);
        QFETCH(bool, restringe);
        QFETCH(bool, semFilial);
        // Starts at 2 because company 1 is always present, so empresas = 1 inserts nothing.
        for (int e = 2; e <= empresas; ++e)
            Db::exec("INSERT INTO cadempresa (codempresa, fantasia) VALUES (?, 'FILIAL')", {e});
        for (int f : filiais)
            Db::exec("INSERT INTO cadusurfilial (codusur, codfilial) VALUES (5, ?)", {f});
        // In the row without branches, a lookup that ignored codusur would find this link and
        // answer "2" instead of "1".
        Db::exec("INSERT INTO cadusurfilial (codusur, codfilial) VALUES (6, 2)");   // someone else's row

        const LoginService::Empresa e = LoginService::EscolheEmpresa("5");
        QCOMPARE(e.codEmpresa, codEmpresa);
        QCOMPARE(e.restringe, restringe);
        QCOMPARE(e.semFilial, semFilial);
    }

    void saudacao_data()
    {
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<QString>("texto");
        QTest::newRow("00:00:00") << QTime(0, 0, 0) << "Bom dia ANA !!!";
        QTest::newRow("11:59:59") << QTime(11, 59, 59) << "Bom dia ANA !!!";
        // Together with 18:00:00.500 below, this shows that fractions of a second do not count:
        // half a second past 18:00:00 is still afternoon, and evening starts at 18:00:01.
        QTest::newRow("11:59:59.999") << QTime(11, 59, 59, 999) << "Bom dia ANA !!!";
        QTest::newRow("12:00:00") << QTime(12, 0, 0) << "Boa tarde ANA !!!";
        QTest::newRow("18:00:00") << QTime(18, 0, 0) << "Boa tarde ANA !!!";
        QTest::newRow("18:00:00.500") << QTime(18, 0, 0, 500) << "Boa tarde ANA !!!";
        QTest::newRow("18:00:01") << QTime(18, 0, 1) << "Boa noite ANA !!!";
        QTest::newRow("23:59:59") << QTime(23, 59, 59) << "Boa noite ANA !!!";
    }

    void saudacao()
    {
        QFETCH(QTime, hora);
        QFETCH(QString, texto);
        QCOMPARE(LoginService::Saudacao("ANA", hora), texto);
    }

    void avisoBackup_data()
    {
        QTest::addColumn<QVariant>("ultBackup");
        QTest::addColumn<bool>("mostra");
        const QDate hoje(2026, 3, 10);
        QTest::newRow("hoje") << QVariant(QDateTime(hoje, QTime(8, 0))) << false;
        QTest::newRow("5 dias") << QVariant(QDateTime(hoje.addDays(-5), QTime(23, 0))) << false;
        // Days are counted by calendar date, not by elapsed hours. From 4 March 01:00 to the start
        // of 10 March is only 5 days and 23 hours, yet the dates are 6 apart and the warning
        // shows.
        QTest::newRow("6 dias") << QVariant(QDateTime(hoje.addDays(-6), QTime(1, 0))) << true;
        QTest::newRow("vazio") << QVariant() << true;
    }

    void avisoBackup()
    {
        QFETCH(QVariant, ultBackup);
        QFETCH(bool, mostra);
        QCOMPARE(LoginService::MostraAvisoBackup(ultBackup, QDate(2026, 3, 10)), mostra);
    }

    // Through the dialog, on a main window connected by its configuration files.

    void senhaErradaNoDialogo()
    {
        // Stands in for the message boxes and keeps what they would have shown, so it is created
        // before the window and the dialog.
        RecordingDialogs dialogs;
        TfrmPincipal w;
        QVERIFY(!w.encerrado());
        criaUsuario("PEDRO", "hash", "certa");
        // A marker from an earlier session: a failed login must not overwrite it.
        Session::NomeUsuario = "ANTERIOR";
        TLogin dlg(&w);
        dlg.show();
        // Sent as key strokes so that the field's own handling applies, which turns the name into
        // upper case.
        QTest::keyClicks(dlg.ValorNome, "pedro");
        QCOMPARE(dlg.ValorNome->text(), QString("PEDRO"));
        dlg.ValorSenha->setText("errada");
        dlg.BitBtn1Click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Warning);
        QCOMPARE(dialogs.shown[0].caption, QString("Informação"));
        QCOMPARE(dialogs.shown[0].text, QString("Senha ou login errado."));
        // After a wrong password the dialog stays open for another try, with only the password
        // field emptied.
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.ValorSenha->text().isEmpty());
        QCOMPARE(Session::NomeUsuario, QString("ANTERIOR"));
        QVERIFY(w.QueryLogin().isEmpty());
    }

    void usuarioNaoAutorizado()
    {
        RecordingDialogs dialogs;
        TfrmPincipal w;
        // The password is right and the status is "N", so the refusal can only come from the
        // status.
        criaUsuario("BLOQUEADO", "hash", "abc", "N");
        TLogin dlg(&w);
        dlg.show();
        dlg.ValorNome->setText("BLOQUEADO");
        dlg.ValorSenha->setText("abc");
        dlg.BitBtn1Click();
        QVERIFY(dialogs.contains(LoginService::MensagemNaoAutorizado));
        QCOMPARE(dialogs.shown.last().caption, QString("Login não autorizado"));
        QCOMPARE(dialogs.shown.last().kind, Dialogs::Kind::Error);
        QVERIFY(LoginService::MensagemNaoAutorizado.contains("não \rpossui"));
        QVERIFY(!dlg.isVisible());
        QVERIFY(w.encerrado());
        // Closing may be requested more than once on this path, so only a minimum is checked.
        QVERIFY(m_encerramentos >= 1);
        QVERIFY(w.QueryLogin().isEmpty());   // no rights for a refused user
    }

    void usuarioSemFilial()
    {
        RecordingDialogs dialogs;
        Db::exec("INSERT INTO cadempresa (codempresa, fantasia) VALUES (2, 'FILIAL')");
        TfrmPincipal w;
        const int cod = criaUsuario("SEMFILIAL", "hash", "abc");
        // Same situation as the "filial 0" row of escolheEmpresa_data: two companies and a link to
        // branch 0. Name, password and status are all valid, so the link alone causes the refusal.
        Db::exec("INSERT INTO cadusurfilial (codusur, codfilial) VALUES (?, 0)", {cod});
        TLogin dlg(&w);
        dlg.show();
        dlg.ValorNome->setText("SEMFILIAL");
        dlg.ValorSenha->setText("abc");
        dlg.BitBtn1Click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs.shown[0].caption, QString("Atenção!"));
        QCOMPARE(dialogs.shown[0].text, LoginService::MensagemSemFilial);
        QVERIFY(w.encerrado());
        QVERIFY(!dlg.isVisible());
        QVERIFY(w.QueryLogin().isEmpty());
    }

    void sessaoDeUmaFilial()
    {
        RecordingDialogs dialogs;
        Db::exec("INSERT INTO cadempresa (codempresa, fantasia, cnpj) VALUES (2, 'FILIAL', NULL)");
        // Company 2 has a backup five days before the fixed date while company 1 has none, which
        // would raise the warning. A hidden Label4 therefore proves that the chosen company's row
        // was read.
        Db::exec("INSERT INTO cadparametos (codempresa, UltBackup) VALUES (2, ?)",
                 {QDateTime(QDate(2026, 6, 10), QTime(9, 0))});
        Db::exec("UPDATE cadparametos SET UltBackup = NULL WHERE codempresa = 1");
        Db::exec("INSERT INTO cadbanco (codbanco, banco) VALUES (7, 'CAIXA 7')");
        // Fixes both the greeting, since 12:00:00 is the first second of the afternoon, and the
        // age of the backup.
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(12, 0, 0)));
        TfrmPincipal w;
        const int cod = criaUsuario("FILIAL2", "claro", "XYZ");
        // Moves the user off cash desk 1, which criaUsuario gives everyone, so the checks on 7
        // cannot pass by default.
        Db::exec("UPDATE cadusuario SET codcaixa = 7, AlteraJuros = 'S' WHERE codusur = ?", {cod});
        Db::exec("INSERT INTO cadusurfilial (codusur, codfilial) VALUES (?, 2)", {cod});
        TLogin dlg(&w);
        dlg.show();
        dlg.ValorNome->setText("FILIAL2");
        dlg.ValorSenha->setText("xyz");
        dlg.BitBtn1Click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Session::NomeUsuario, QString("FILIAL2"));
        QCOMPARE(Session::CodUsuario, QString::number(cod));
        QCOMPARE(Session::CodCaixa, QString("7"));
        QCOMPARE(Session::AlteraJuros, QString("S"));
        QCOMPARE(Session::CodEmpresa, QString("2"));
        QCOMPARE(w.qryParametros().value("codempresa").toInt(), 2);
        QCOMPARE(w.qryEmpresa().value("codempresa").toInt(), 2);
        QCOMPARE(w.qryCaixa().value("banco").toString(), QString("CAIXA 7"));
        // The user code is padded with zeros to five digits: 42 would show as 00042.
        QCOMPARE(w.pstatus[2]->text(), QString("%1").arg(cod, 5, 10, QChar('0')));
        QCOMPARE(w.pstatus[3]->text(), QString("FILIAL2"));
        QCOMPARE(w.btnLogoff->text(), QString("Logoff de: FILIAL2"));
        QCOMPARE(w.Label3->text(), QString("Boa tarde FILIAL2 !!!"));
        // Backup five days old on the chosen company's row: no warning.
        QVERIFY(w.Label4->isHidden());
        QVERIFY(w.Label4->text().endsWith("10/06/2026"));
        QVERIFY(Senha::isHash(senhaGuardada(cod)));
        // The company was inserted with a null cnpj, and the entry has filled it with this zeroed
        // mask.
        QCOMPARE(Db::scalar("SELECT cnpj FROM cadempresa WHERE codempresa = 2").toString(),
                 QString("00.000.000/0000-00"));
        // The clock is shared, and the cases after this one work with dates relative to the
        // current day.
        Clock::clearFixed();
    }

    // Every entry drops the receivables worth nothing and the customers
    // without a name: the days the rows stood on in the cash book (theirs,
    // and those of the titles that named such a customer) are summed again.
    void entradaLimpaNoLivroCaixa()
    {
        RecordingDialogs dialogs;
        Db::exec("INSERT INTO cadcliente (codcli, cliente) VALUES (920, 'BETO'), (921, NULL)");
        // Title 920 is worth nothing, 921 belongs to the nameless customer, and 922 is an ordinary
        // one that shares its day with 920, so that day must keep its 18.
        Db::exec("INSERT INTO contasreceber (codrec, codcli, codconta, vlliq, dtquitacao, codbanco) VALUES"
                 " (920, 920, 1, 0, CURRENT_DATE - INTERVAL 3 DAY, 1),"
                 " (921, 921, 1, 35, CURRENT_DATE - INTERVAL 4 DAY, 1),"
                 " (922, 920, 1, 18, CURRENT_DATE - INTERVAL 3 DAY, 1)");
        Db::exec("INSERT INTO contaspagar (codcli, dtpagamento, quitado, vlpago, valor, historico) VALUES"
                 " (921, CURRENT_DATE - INTERVAL 2 DAY, 'S', 12, 12, 'DEVOLUCAO')");
        ConfereLivroCaixa::Base();
        // The cash book has to agree before the login, otherwise the same check at the end would
        // say nothing about the cleaning.
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>());

        TfrmPincipal w;
        criaUsuario("LIMPA", "claro", "XYZ");
        TLogin dlg(&w);
        dlg.show();
        dlg.ValorNome->setText("LIMPA");
        dlg.ValorSenha->setText("xyz");
        dlg.BitBtn1Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Only 920 goes. Title 921 is worth 35 and stays, although its customer is deleted.
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM contasreceber WHERE codrec IN (920, 921, 922)").toInt(), 2);
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM cadcliente WHERE codcli IN (920, 921)").toInt(), 1);
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>());
    }

    // A database error after the user is known: the login still completes
    // with the rights read at its start, and says what was left undone.
    void erroNasEtapasFinais()
    {
        RecordingDialogs dialogs;
        TfrmPincipal w;
        criaUsuario("ETAPAS", "hash", "abc");
        // Checking the password does not need this table, but the cleaning done on entry does, so
        // the failure comes after the user is known.
        Db::exec("RENAME TABLE contasreceber TO contasreceber_fora");
        TLogin dlg(&w);
        dlg.show();
        dlg.ValorNome->setText("ETAPAS");
        dlg.ValorSenha->setText("abc");
        dlg.BitBtn1Click();
        // Restored before any check, because a failing QCOMPARE leaves the function at once and
        // the table would stay renamed.
        Db::exec("RENAME TABLE contasreceber_fora TO contasreceber");
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Error);
        QVERIFY(dialogs.shown[0].text.contains("O login foi concluído com os direitos lidos no início"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(w.btnLogoff->text(), QString("Logoff de: ETAPAS"));
        QVERIFY(!w.QueryLogin().isEmpty());   // the profile's rights reached the actions
        QCOMPARE(w.QueryLogin().value("login").toString(), QString("ETAPAS"));
    }

private:
    // Raised by the callback set in initTestCase and put back to zero by init before each case.
    int m_encerramentos = 0;
};

// Supplies main() with a QApplication, which the widgets need. The .moc include follows because a
// Q_OBJECT class defined in a .cpp file needs its generated code compiled in the same unit.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
