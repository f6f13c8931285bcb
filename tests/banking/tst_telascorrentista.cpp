#include "banking/correntistas.h"
#include "banking/recusa.h"
#include "banking/telasbanking.h"
#include "banking/tfrmcadcorrentista.h"
#include "banking/tfrmmanutencaocheques.h"
#include "platform/db.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/outraestacao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_telascorrentista");

qint64 cliente(const QString &nome, const QString &cpf, const QString &cnpj = {})
{
    return Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente, cpf, cnpj, endereco, cidade, uf, rg)"
                                   " VALUES (?, ?, ?, 'RUA DAS FLORES 10', 'LONDRINA', 'PR', '12345')"),
                    {nome, cpf, cnpj})
        .lastInsertId()
        .toLongLong();
}

// A cheque line of `codcli`, due `dias` days from today.
qint64 cheque(qint64 codcli, int dias, const QString &numcheque = QStringLiteral("1001"),
              const QString &numbanco = QStringLiteral("341"))
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " moeda, moedaorig, numcheque, numbanco, StatusCH, codcor)"
                                   " VALUES (?, 9, '1', 150, CURRENT_DATE, CURRENT_DATE + INTERVAL ? DAY, 21, '21', ?, ?,"
                                   " 'CP', 0)"),
                    {codcli, dias, numcheque, numbanco})
        .lastInsertId()
        .toLongLong();
}

qint64 correntista(const QString &nome, const QString &cpf, const QString &cnpj = {})
{
    return Db::exec(QStringLiteral("INSERT INTO cadcorrentista (correntista, cpf, cnpj) VALUES (?, ?, ?)"),
                    {nome, cpf, cnpj})
        .lastInsertId()
        .toLongLong();
}

QVariant codcorDo(qint64 codrec)
{
    return Db::scalar(QStringLiteral("SELECT codcor FROM contasreceber WHERE codrec = ?"), {codrec});
}

} // namespace

// The holder register, the cheque maintenance list and the cheque data
// window, driven as a person does.
class TstTelasCorrentista : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

    // "Novo" on the register, the focus parked on the name (leaving the
    // first box brings its question, which is not what is tested).
    void novo(TfrmCadCorrentista &f)
    {
        f.btnNovo->click();
        UiTest::foca(f.edtCorrentista);
        QCoreApplication::processEvents();
        dialogs->clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        RegistraTelasBanking();
    }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadCorrentista")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmManutencaoCheques")));
    }

    // Leaving the CPF or CNPJ box: a document that fails its check brings
    // the question (No empties the box); one that passes enables "Salvar".
    void documentos_data()
    {
        QTest::addColumn<bool>("cnpj");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("valido");
        QTest::newRow("cpf valido") << false << "11144477735" << true;
        QTest::newRow("cpf digito errado") << false << "11144477736" << false;
        QTest::newRow("cpf onze iguais") << false << "11111111111" << false;
        QTest::newRow("cpf vazio") << false << "" << false;
        QTest::newRow("cnpj valido") << true << "11222333000181" << true;
        QTest::newRow("cnpj alfanumerico") << true << "12ABC34501DE35" << true;
        QTest::newRow("cnpj digito errado") << true << "11222333000182" << false;
        QTest::newRow("cnpj zeros") << true << "00000000000000" << false;
    }
    void documentos()
    {
        QFETCH(bool, cnpj);
        QFETCH(QString, digitado);
        QFETCH(bool, valido);
        TfrmCadCorrentista f;
        UiTest::show(&f);
        novo(f);
        QLineEdit *caixa = cnpj ? f.edtCNPJ : f.edtCPF;
        const QString pergunta = cnpj ? QStringLiteral("Este CNPJ está incorreto deseja conserta-lo agora?")
                                      : QStringLiteral("Este CPF está incorreto deseja conserta-lo agora?");
        digitaESai(caixa, digitado, f.edtCorrentista);
        QCOMPARE(dialogs->contains(pergunta), !valido);
        if (valido) {
            QVERIFY(f.btnSalvar->isEnabled());
            QVERIFY(!TextoMascaradoVazio(caixa));
        } else {
            QVERIFY(TextoMascaradoVazio(caixa));   // No emptied it
            // Yes puts the cursor back in the box, the text kept.
            dialogs->clear();
            dialogs->answers = {true};
            digitaESai(caixa, digitado, f.edtCorrentista);
            QVERIFY(dialogs->contains(pergunta));
            QCOMPARE(QApplication::focusWidget(), caixa);
        }
        f.btnCancelar->click();
    }


    // Keys typed at once after "Novo" are kept: in the first box, which has
    // the keyboard, or in a masked document box clicked into as a person
    // does (a click in its empty part left the cursor past its blanks: the
    // keys were dropped and leaving the box said "Este CPF está incorreto"
    // for a CPF that was typed).
    void teclasAposNovo_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("clique");   // characters of the shown mask left of the click; -1: no click
        QTest::addColumn<int>("entrega");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        const int direta = int(UiTest::Entrega::Direta);
        const int postada = int(UiTest::Entrega::Postada);
        const int naVez = int(UiTest::Entrega::NaVez);
        const QString cnpj = QStringLiteral("11222333000181");
        const QString cnpjMascarado = QStringLiteral("11.222.333/0001-81");
        const QString cpf = QStringLiteral("52998224725");
        const QString cpfMascarado = QStringLiteral("529.982.247-25");
        const int alem = 99;   // in the empty part, past the mask
        QTest::newRow("cnpj, first box, sent") << "edtCNPJ" << -1 << direta << cnpj << cnpjMascarado;
        QTest::newRow("cnpj, first box, posted") << "edtCNPJ" << -1 << postada << cnpj << cnpjMascarado;
        QTest::newRow("cpf, clicked past the mask, sent") << "edtCPF" << alem << direta << cpf << cpfMascarado;
        QTest::newRow("cpf, clicked past the mask, at delivery") << "edtCPF" << alem << naVez << cpf << cpfMascarado;
        QTest::newRow("cpf, clicked after the first point, sent") << "edtCPF" << 5 << direta << cpf << cpfMascarado;
        QTest::newRow("cpf, clicked after the first point, posted") << "edtCPF" << 5 << postada << cpf << cpfMascarado;
        QTest::newRow("cnpj, clicked after the bar, sent") << "edtCNPJ" << 11 << direta << cnpj << cnpjMascarado;
    }
    void teclasAposNovo()
    {
        QFETCH(QString, campo);
        QFETCH(int, clique);
        QFETCH(int, entrega);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        TfrmCadCorrentista f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        auto *caixa = UiTest::child<QLineEdit>(&f, campo);
        if (clique >= 0) {
            if (caixa == f.edtCNPJ)   // the first box has the keyboard: the click comes from elsewhere
                UiTest::foca(f.edtCorrentista);
            const QString mostrado = caixa->displayText();
            const int x = clique < mostrado.size()
                              ? caixa->textMargins().left() + 3 + caixa->fontMetrics().horizontalAdvance(mostrado.left(clique))
                              : caixa->width() - 6;
            QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(x, caixa->height() / 2));
        }
        QCOMPARE(QApplication::focusWidget(), caixa);
        dialogs->clear();
        UiTest::digitaJa(digitado, UiTest::Entrega(entrega));
        UiTest::entregaPostadas();
        QCOMPARE(caixa->text(), esperado);
        UiTest::foca(f.edtCorrentista);
        QCoreApplication::processEvents();
        QVERIFY2(!dialogs->contains(QStringLiteral("está incorreto")), qPrintable(dialogs->last()));
        QVERIFY(f.btnSalvar->isEnabled());
        f.btnCancelar->click();
    }

    // "Editar" on a holder stored without a CNPJ: the first box, empty,
    // takes what is typed (the program wrote it, which left its cursor past
    // the blanks).
    void teclasAposEditar()
    {
        Db::exec(QStringLiteral("INSERT INTO cadcorrentista (correntista, cpf, cnpj)"
                                " VALUES ('HOLDER SEM CNPJ', '111.444.777-35', '')"));
        TfrmCadCorrentista f;
        UiTest::show(&f);
        UiTest::locate(f, QStringLiteral("HOLDER SEM"));
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f.edtCNPJ);
        UiTest::digitaJa(QStringLiteral("11222333000181"), UiTest::Entrega::Direta);
        QCOMPARE(f.edtCNPJ->text(), QStringLiteral("11.222.333/0001-81"));
        f.btnCancelar->click();
    }

    // A new holder stored with its registration data; another with the same
    // CPF is refused; the holder's own CPF is no duplicate when it is changed.
    void duplicados()
    {
        TfrmCadCorrentista f;
        UiTest::show(&f);
        novo(f);
        digitaESai(f.edtCorrentista, QStringLiteral("maria souza"), f.edtCPF);
        dialogs->clear();
        digitaESai(f.edtCPF, QStringLiteral("52998224725"), f.edtCorrentista);
        QCOMPARE(dialogs->shown.size(), 0);
        QVERIFY(f.btnSalvar->isEnabled());
        dialogs->answers = {false};   // leaving the empty CNPJ on the way out
        f.btnSalvar->click();
        const auto r = Db::first(QStringLiteral("SELECT codcor, correntista, cpf, dtcadastro, codusuario, usuario"
                                                " FROM cadcorrentista WHERE cpf = '529.982.247-25'"));
        QVERIFY(r);
        QCOMPARE(r->value(1).toString(), QStringLiteral("MARIA SOUZA"));
        QVERIFY(r->value(3).toDate().isValid());
        QCOMPARE(r->value(4).toInt(), 3);
        QCOMPARE(r->value(5).toString(), QStringLiteral("TESOURARIA"));
        QVERIFY(!f.btnExcluir->isEnabled());

        novo(f);
        digitaESai(f.edtCPF, QStringLiteral("52998224725"), f.edtCorrentista);
        QVERIFY(dialogs->contains(QStringLiteral("Este CPF já está presente em um dos correntistas cadastrasdos.")));
        QVERIFY(!f.btnSalvar->isEnabled());
        f.btnCancelar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcorrentista WHERE cpf = '529.982.247-25'")), 1);

        UiTest::locate(f, QStringLiteral("MARIA"));
        f.btnAlterar->click();
        dialogs->clear();
        digitaESai(f.edtCPF, QStringLiteral("52998224725"), f.edtCorrentista);
        QVERIFY(!dialogs->contains(QStringLiteral("já está presente")));
        QVERIFY(f.btnSalvar->isEnabled());
        f.btnCancelar->click();
    }

    // "Importar do Cadastro de Clientes": a customer already a holder is
    // refused with nothing copied; another is copied into the new holder.
    void importacao()
    {
        correntista(QStringLiteral("JOSE JA CADASTRADO"), QStringLiteral("111.444.777-35"));
        const qint64 repetido = cliente(QStringLiteral("JOSE JA CADASTRADO"), QStringLiteral("111.444.777-35"));
        const qint64 novoCli = cliente(QStringLiteral("Ourivesaria Lumen"), QString(), QStringLiteral("11.222.333/0001-81"));
        TfrmCadCorrentista f;
        UiTest::show(&f);
        novo(f);
        f.ImportaCliente(repetido);
        QVERIFY(dialogs->contains(QStringLiteral("Este cliente já está cadastrado com este CPF como correntista.")));
        QVERIFY(f.edtCorrentista->text().isEmpty());

        bool visto = false;
        UiTest::quandoAberta<TfrmPesqCliente>(
            [](TfrmPesqCliente *p) {
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("OURIVES"));
                if (p->list()->rowCount() == 1)
                    p->choose(p->list()->keyAt(0));
                else
                    p->reject();
            },
            &visto);
        f.PopupMenu1->actions().first()->trigger();
        QVERIFY(visto);
        QCOMPARE(f.edtCorrentista->text(), QStringLiteral("OURIVESARIA LUMEN"));
        QCOMPARE(f.edtCNPJ->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(f.field(QStringLiteral("cidade"))->value().toString(), QStringLiteral("LONDRINA"));
        dialogs->answers = {false, false};
        f.btnSalvar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcorrentista WHERE cnpj = '11.222.333/0001-81'"
                                      " AND correntista = 'OURIVESARIA LUMEN' AND codcli IS NULL")),
                 1);
        Q_UNUSED(novoCli);
    }

    // The colours of a line, in their order of precedence.
    void cores_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<qint64>("codcor");
        QTest::addColumn<QString>("numcheque");
        QTest::addColumn<QColor>("fundo");
        QTest::addColumn<QColor>("letra");
        QTest::newRow("vence hoje") << 0 << qint64(5) << "10" << QColor(Qt::red) << QColor(Qt::yellow);
        QTest::newRow("vencido") << -3 << qint64(5) << "10" << QColor(Qt::red) << QColor(Qt::yellow);
        QTest::newRow("a vencer ok") << 3 << qint64(5) << "10" << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("sem correntista") << 3 << qint64(0) << "10" << QColor(Qt::yellow) << QColor(Qt::black);
        QTest::newRow("vencido sem correntista") << -1 << qint64(0) << "10" << QColor(Qt::yellow) << QColor(Qt::black);
        QTest::newRow("sem numero") << -1 << qint64(0) << "" << QColor(Qt::blue) << QColor(Qt::white);
    }
    void cores()
    {
        QFETCH(int, dias);
        QFETCH(qint64, codcor);
        QFETCH(QString, numcheque);
        QFETCH(QColor, fundo);
        QFETCH(QColor, letra);
        const QDate hoje(2026, 5, 10);
        const CoresLinhaCheque c = CoresDaLinha(hoje.addDays(dias), hoje, codcor, numcheque, QStringLiteral("341"));
        QCOMPARE(c.fundo, fundo);
        QCOMPARE(c.letra, letra);
    }

    // The maintenance list: its conditions, a line due today drawn overdue,
    // the customer made holder (once per CPF), a customer with no document
    // refused.
    void manutencao()
    {
        const qint64 ana = cliente(QStringLiteral("ANA PEREIRA"), QStringLiteral("390.533.447-05"));
        const qint64 semDoc = cliente(QStringLiteral("ANA SEM DOCUMENTO"), QString());
        const qint64 hoje = cheque(ana, 0);
        const qint64 futuro = cheque(ana, 10);
        const qint64 pago = cheque(ana, 20);
        const qint64 orfao = cheque(semDoc, 5);
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = CURRENT_DATE WHERE codrec = ?"), {pago});
        // Not a cheque: never listed.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, vlliq, dtvencimento, moeda) VALUES (?, 5, CURRENT_DATE, 1)"),
                 {ana});

        TfrmManutencaoCheques f;
        UiTest::show(&f);
        QTest::keyClicks(f.edtCliente, QStringLiteral("ANA"));
        QCOMPARE(f.lista->rowCount(), 4);
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("04"));
        const int linhaHoje = linhaDo(f.lista, hoje);
        QCOMPARE(f.coresDaLinha(linhaHoje).fundo, QColor(Qt::yellow));   // no holder yet
        QCOMPARE(f.lista->valueAt(linhaHoje, QStringLiteral("atraso")).toInt(), 0);
        QCOMPARE(f.lista->valueAt(linhaDo(f.lista, futuro), QStringLiteral("atraso")).toInt(), -10);

        // Ticking the first box changes its caption, the list only at the next search.
        UiTest::foca(f.chkTodos);
        QTest::keyClick(f.chkTodos, Qt::Key_Space);
        QCOMPARE(f.chkTodos->text(), QStringLiteral("Mostrar somente em aberto"));
        QCOMPARE(f.lista->rowCount(), 4);
        QTest::keyClick(f.edtCliente, Qt::Key_Space);
        QTest::keyClick(f.edtCliente, Qt::Key_Backspace);
        QCOMPARE(f.lista->rowCount(), 3);
        QCOMPARE(linhaDo(f.lista, pago), -1);

        // The customer as holder: a new holder with the customer's CPF.
        f.DBGrid1->selectRow(linhaDo(f.lista, hoje));
        dialogs->answers = {true};
        f.PopupMenu1->actions().first()->trigger();
        const qint64 codcor = codcorDo(hoje).toLongLong();
        QVERIFY(codcor > 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT cpf FROM cadcorrentista WHERE codcor = ?"), {codcor}).toString(),
                 QStringLiteral("390.533.447-05"));
        QCOMPARE(f.lista->keyAt(f.DBGrid1->currentIndex().row()).toLongLong(), hoje);
        QCOMPARE(f.coresDaLinha(linhaDo(f.lista, hoje)).fundo, QColor(Qt::red));   // due today: overdue
        // Her second cheque gets the same holder, no other is made.
        f.DBGrid1->selectRow(linhaDo(f.lista, futuro));
        dialogs->answers = {true};
        f.PopupMenu1->actions().first()->trigger();
        QCOMPARE(codcorDo(futuro).toLongLong(), codcor);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcorrentista WHERE cpf = '390.533.447-05'")), 1);

        // A customer with neither CPF nor CNPJ: refused, nothing written.
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM cadcorrentista"));
        f.DBGrid1->selectRow(linhaDo(f.lista, orfao));
        dialogs->answers = {true};
        f.PopupMenu1->actions().first()->trigger();
        QVERIFY(dialogs->contains(QStringLiteral("não tem CPF nem CNPJ")));
        QCOMPARE(codcorDo(orfao).toInt(), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM cadcorrentista")), antes);

        // The second box lists only the lines with no holder, at once.
        UiTest::foca(f.chkSemCorrentista);
        QTest::keyClick(f.chkSemCorrentista, Qt::Key_Space);
        QCOMPARE(f.lista->rowCount(), 1);
        QCOMPARE(f.lista->keyAt(0).toLongLong(), orfao);
    }

    // The cheque data window opened from the list: a holder found by CPF,
    // a bank typed, the number taken as printed on the leaf, then stored.
    void dadosCheque()
    {
        const qint64 cli = cliente(QStringLiteral("BRUNO DADOS"), QString());
        const qint64 codrec = cheque(cli, 15, QString(), QString());
        const qint64 cor = correntista(QStringLiteral("CARLA TITULAR"), QStringLiteral("935.411.347-80"));
        TfrmManutencaoCheques f;
        UiTest::show(&f);
        QTest::keyClicks(f.edtCliente, QStringLiteral("BRUNO"));
        QCOMPARE(f.lista->rowCount(), 1);
        QCOMPARE(f.coresDaLinha(0).fundo, QColor(Qt::blue));

        bool visto = false;
        UiTest::quandoAberta<TfrmDadosCheque>(
            [&](TfrmDadosCheque *d) {
                QCOMPARE(d->lblCliente->text(), QStringLiteral("BRUNO DADOS"));
                QCOMPARE(d->lblDocumento->text(), QStringLiteral("Digite o CPF do(a) correntista desejado(a):"));
                digitaESai(d->edtDocumento, QStringLiteral("93541134780"), d->edtNumCheque);
                QCOMPARE(d->edtCodCorrentista->text(), QString::number(cor));
                QCOMPARE(d->lblCorrentista->text(), QStringLiteral("CARLA TITULAR"));
                digitaESai(d->edtNumBanco, QStringLiteral("237"), d->edtNumCheque);
                QCOMPARE(d->lblBanco->text(), QStringLiteral("BRADESCO"));
                // Nothing is stored before the window closes.
                QVERIFY(Db::scalar(QStringLiteral("SELECT numbanco FROM contasreceber WHERE codrec = ?"), {codrec})
                            .toString()
                            .isEmpty());
                // Letters and a dash as some leaves carry them.
                digitaESai(d->edtNumCheque, QStringLiteral("AB-000321"), d->edtNumBanco);
                dialogs->answers = {true};
                d->btnSair->click();
                QVERIFY(dialogs->contains(QStringLiteral("Deseja salvar as alterações deste cheque?")));
            },
            &visto);
        duploClique(f.DBGrid1, 0);
        QVERIFY(visto);
        const auto r = Db::first(QStringLiteral("SELECT codcor, numcheque, numbanco FROM contasreceber WHERE codrec = ?"),
                                 {codrec});
        QCOMPARE(r->value(0).toLongLong(), cor);
        QCOMPARE(r->value(1).toString(), QStringLiteral("AB-000321"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("237"));
        QCOMPARE(f.coresDaLinha(0).fundo, QColor(Qt::white));
    }

    // Changed at another workstation after the window read the cheque (met
    // under its lock): storing it is refused naming it, nothing is written
    // and what was typed stays in the window.
    void dadosChequeMudouEmOutraEstacao()
    {
        const qint64 codrec = cheque(cliente(QStringLiteral("EVA OUTRA"), QString()), 5);
        TfrmDadosCheque d(codrec);
        UiTest::show(&d);
        d.edtNumCheque->setText(QStringLiteral("000777"));
        bool gravou = true;
        const QString problema =
            TestDb::ComOutraEstacao(kSchema, QStringLiteral("UPDATE contasreceber SET codcor = 77 WHERE codrec = ?"),
                                    {codrec}, [&] { gravou = d.Grava(); });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QVERIFY(!gravou);
        QCOMPARE(dialogs->last(), QStringLiteral("O cheque do lançamento %1 foi alterado em outra estação depois de lido"
                                                 " aqui: \"Código do Correntista\" passou de 0 para 77. Nada foi gravado."
                                                 " O que foi digitado continua na tela.")
                                      .arg(codrec));
        const auto r = Db::first(QStringLiteral("SELECT codcor, numcheque FROM contasreceber WHERE codrec = ?"), {codrec});
        QCOMPARE(r->value(0).toInt(), 77);
        QCOMPARE(r->value(1).toString(), QStringLiteral("1001"));
        QCOMPARE(d.edtNumCheque->text(), QStringLiteral("000777"));
    }

    // "Histórico:" takes the column's 100 characters, an emoji one of them.
    void dadosChequeHistorico_data()
    {
        QTest::addColumn<QString>("historico");
        QTest::addColumn<bool>("aceito");
        QString cem;
        for (int i = 0; i < 100; ++i)
            cem += QStringLiteral("\U0001F4DD");
        QTest::newRow("100 emoji") << cem << true;
        QTest::newRow("101 characters") << cem + QStringLiteral("A") << false;
    }
    void dadosChequeHistorico()
    {
        QFETCH(QString, historico);
        QFETCH(bool, aceito);
        const qint64 codrec = cheque(cliente(QStringLiteral("DORA HISTORICO"), QString()), 5);
        TfrmDadosCheque d(codrec);
        UiTest::show(&d);
        d.memHistorico->setPlainText(historico);   // pasted
        QCOMPARE(d.Grava(), aceito);
        const QString gravado =
            Db::scalar(QStringLiteral("SELECT historico FROM contasreceber WHERE codrec = ?"), {codrec}).toString();
        if (aceito) {
            QCOMPARE(gravado, historico);
        } else {
            QCOMPARE(dialogs->last(), QStringLiteral("O histórico tem mais de 100 caracteres."));
            QVERIFY(gravado.isEmpty());
        }
    }

    // The bank typed not found: the picker puts the chosen one in the box.
    void dadosChequeBancoPelaLista()
    {
        const qint64 cli = cliente(QStringLiteral("DIANA BANCO"), QString());
        const qint64 codrec = cheque(cli, 15, QStringLiteral("77"), QString());
        TfrmDadosCheque d(codrec);
        UiTest::show(&d);
        bool visto = false;
        UiTest::quandoAberta<TfrmProcuraBanco>(
            [](TfrmProcuraBanco *p) {
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("SICR"));
                if (p->list()->rowCount() == 1)
                    p->choose(p->list()->keyAt(0));
                else
                    p->reject();
            },
            &visto);
        dialogs->answers = {true};
        digitaESai(d.edtNumBanco, QStringLiteral("999"), d.edtNumCheque);
        QVERIFY(visto);
        QVERIFY(dialogs->contains(QStringLiteral("Deseja procurá-lo em uma lista?")));
        QCOMPARE(d.edtNumBanco->text().toInt(), 748);
        QCOMPARE(d.lblBanco->text(), QStringLiteral("SICREDI"));
        // A due date that is no date is refused.
        UiTest::foca(d.edtVencimento);
        d.edtVencimento->selectAll();
        QTest::keyClicks(d.edtVencimento, QStringLiteral("31022026"));
        dialogs->answers = {true};
        d.btnSair->click();
        QVERIFY(d.isVisible());
        QVERIFY(dialogs->contains(QStringLiteral("não é uma data válida")));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numbanco FROM contasreceber WHERE codrec = ?"), {codrec}).toString(),
                 QString());
    }

    // A CPF typed for a holder not registered yet goes to the new holder of
    // the register; the holder saved there becomes the cheque's.
    void dadosChequeNovoCorrentista()
    {
        const qint64 cli = cliente(QStringLiteral("EDSON NOVO"), QString());
        const qint64 codrec = cheque(cli, 15);
        TfrmDadosCheque d(codrec);
        UiTest::show(&d);
        bool aberto = false;
        d.abreCadastroCorrentista = [&] {
            aberto = true;
            TfrmCadCorrentista c(&d);
            QCOMPARE(c.state(), RegisterForm::State::New);
            QCOMPARE(c.edtCPF->text(), QStringLiteral("123.456.789-09"));
            QTest::keyClicks(c.edtCorrentista, QStringLiteral("fabio titular"));
            c.btnSalvar->click();
        };
        dialogs->answers = {true};
        digitaESai(d.edtDocumento, QStringLiteral("12345678909"), d.edtNumCheque);
        QVERIFY(aberto);
        QCOMPARE(d.lblCorrentista->text(), QStringLiteral("FABIO TITULAR"));
        dialogs->answers = {true};
        d.btnSair->click();
        QCOMPARE(codcorDo(codrec).toLongLong(),
                 Db::scalar(QStringLiteral("SELECT codcor FROM cadcorrentista WHERE correntista = 'FABIO TITULAR'"))
                     .toLongLong());
    }

    // "Sair" asks: No leaves with nothing stored; a new due date of a
    // cheque in hand gives it its state again (CA due the day it was billed).
    void dadosChequeSairPergunta()
    {
        const qint64 cli = cliente(QStringLiteral("GILDA SAIR"), QString());
        const qint64 codrec = cheque(cli, 15, QStringLiteral("1002"));
        {
            TfrmDadosCheque d(codrec);
            UiTest::show(&d);
            digitaESai(d.edtNumCheque, QStringLiteral("999"), d.edtNumBanco);
            dialogs->answers = {false};
            d.btnSair->click();
            QVERIFY(!d.isVisible());
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT numcheque FROM contasreceber WHERE codrec = ?"), {codrec}).toString(),
                 QStringLiteral("1002"));
        TfrmDadosCheque d(codrec);
        UiTest::show(&d);
        UiTest::foca(d.edtVencimento);
        d.edtVencimento->selectAll();
        QTest::keyClicks(d.edtVencimento, Db::scalar(QStringLiteral("SELECT DATE_FORMAT(CURRENT_DATE, '%d%m%Y')")).toString());
        dialogs->answers = {true};
        d.btnSair->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {codrec}).toString(),
                 QStringLiteral("CA"));
    }
};

QTEST_MAIN(TstTelasCorrentista)
#include "tst_telascorrentista.moc"
