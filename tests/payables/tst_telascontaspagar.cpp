#include "payables/tfrmcadastrocontasapagar.h"
#include "payables/tfrmchdisponiveis.h"
#include "payables/tfrmlanccontaspagar.h"
#include "platform/db.h"
#include "shell/maskeddateedit.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "till/planocaixa.h"
#include "tests/common/outraestacao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/uitest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_telascontaspagar");

QDate hoje()
{
    return Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
}

} // namespace

// The payable entry screen, driven as a person does.
class TstTelasContasPagar : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

    // Novo and the five boxes a title needs.
    void preenche(TfrmCadastroContasAPagar &f, const QString &valor = QStringLiteral("1.250,40"))
    {
        f.btnNovo->click();
        UiTest::type(f.edtCodFornec, QStringLiteral("7"));
        UiTest::type(f.edtCodConta, QStringLiteral("40"));
        QCOMPARE(f.lblFornecedor->text(), QStringLiteral("ACME"));
        UiTest::type(f.edtHistorico, QStringLiteral("nota 55 de parafusos"));
        UiTest::type(f.edtDtVencimento, QStringLiteral("10032030"));
        UiTest::type(f.edtValor, valor);
        UiTest::foca(f.edtNumNota);
        QCOMPARE(f.lblConta->text(), QStringLiteral("FORNECEDORES"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("COMPRAS");
        Session::CodCaixa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (7, 'ACME')"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (40, 'FORNECEDORES')"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (20, 'CHEQUE PRÓPRIO', 'CP'),"
                                " (22, 'CARTÃO', 'CC')"));
        if (!Db::scalar(QStringLiteral("SELECT 1 FROM cadempresa WHERE codempresa = 1")).isValid())
            Db::exec(QStringLiteral("INSERT INTO cadempresa (codempresa, fantasia) VALUES (1, 'LOJA')"));
        Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque, DtEmissaoTalao) VALUES (1, 901,"
                                " CURRENT_DATE), (1, 902, CURRENT_DATE)"));
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    // Saved without opening the kind list: an open title as typed.
    void tituloAberto()
    {
        TfrmCadastroContasAPagar f;
        UiTest::show(&f);
        QVERIFY(!f.btnSalvar->isEnabled());
        preenche(f);
        f.rbTipoB->click();
        UiTest::type(f.edtDuplicata, QStringLiteral("dp9"));
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("O registro foi salvo com sucesso.")));
        const auto r = Db::first(QStringLiteral("SELECT codfornec, codconta, historico, dtvencimento, valor, tipo,"
                                                " Duplicata, quitado, dtpagamento, Usuario, CodUsuario, dtlancamento,"
                                                " CodFilial FROM contaspagar ORDER BY coddebito DESC LIMIT 1"));
        QCOMPARE(r->value(0).toInt(), 7);
        QCOMPARE(r->value(1).toInt(), 40);
        QCOMPARE(r->value(2).toString(), QStringLiteral("NOTA 55 DE PARAFUSOS"));
        QCOMPARE(r->value(3).toDate(), QDate(2030, 3, 10));
        QCOMPARE(Centavos(r->value(4).toDouble()), 125040);
        QCOMPARE(r->value(5).toString(), QStringLiteral("B"));
        QCOMPARE(r->value(6).toString(), QStringLiteral("DP9"));
        QVERIFY(r->value(7).isNull());
        QVERIFY(r->value(8).isNull());
        QCOMPARE(r->value(9).toString(), QStringLiteral("COMPRAS"));
        QCOMPARE(r->value(10).toInt(), 5);
        QCOMPARE(r->value(11).toDate(), hoje());
        QCOMPARE(r->value(12).toInt(), 1);
        QCOMPARE(f.estado(), TfrmCadastroContasAPagar::Estado::Parado);
    }

    // The history pasted is stored as the box holds it, in whole characters:
    // the box takes the column's 500, an emoji one of them, and never leaves
    // half an emoji, stored as a "?" nobody typed.
    void historicoColado_data()
    {
        UiTest::colagensNoLimite(500, QLatin1Char('H'));
    }
    void historicoColado()
    {
        QFETCH(QString, colado);
        QFETCH(QString, gravado);
        TfrmCadastroContasAPagar f;
        UiTest::show(&f);
        preenche(f);
        UiTest::cola(f.edtHistorico, colado);
        f.btnSalvar->click();
        QVERIFY2(dialogs->contains(QStringLiteral("O registro foi salvo com sucesso.")), qPrintable(dialogs->last()));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT HEX(historico) FROM contaspagar ORDER BY coddebito DESC LIMIT 1"))
                     .toByteArray(),
                 gravado.toUtf8().toHex().toUpper());
    }

    // Missing or wrong boxes: refused with a message, nothing saved.
    void recusas()
    {
        TfrmCadastroContasAPagar f;
        UiTest::show(&f);
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        f.btnNovo->click();
        f.btnSalvar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, verifique se algum campo ficou em sem ser preenchido.")));
        QVERIFY(f.edtValor->styleSheet().contains(QStringLiteral("aqua")));

        // Leaving the box: what is no amount is refused by the reader, naming
        // the box; an amount of zero by the screen's own text.
        preenche(f, QStringLiteral("abc"));
        QVERIFY2(dialogs->contains(QStringLiteral("O valor digitado em \"Valor\" não é válido")),
                 qPrintable(dialogs->last()));
        f.btnSalvar->click();
        QVERIFY(dialogs->last().contains(QStringLiteral("Valor")));
        UiTest::type(f.edtValor, QStringLiteral("0"));
        UiTest::foca(f.edtNumNota);
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor, digite um valor real válido."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes);

        UiTest::type(f.edtValor, QStringLiteral("10,00"));
        UiTest::type(f.edtDtEmissao, hoje().addDays(1).toString(QStringLiteral("ddMMyyyy")));
        UiTest::foca(f.edtDuplicata);
        QVERIFY(dialogs->contains(QStringLiteral("Foi digitada uma data maior que a atual, por favor, corrija")));
        f.btnSalvar->click();
        QVERIFY(dialogs->last().contains(QStringLiteral("Dt. Emissão")));
        f.edtDtEmissao->clear();

        dialogs->answers = {false};
        UiTest::type(f.edtCodFornec, QStringLiteral("999"));
        UiTest::foca(f.edtCodConta);
        QVERIFY(dialogs->contains(QStringLiteral("Não foi encontrada esse fornecedor")));
        f.btnSalvar->click();
        QVERIFY(dialogs->last().contains(QStringLiteral("Cód. Fornecedor")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes);

        // A past due date only warns.
        UiTest::type(f.edtCodFornec, QStringLiteral("7"));
        UiTest::type(f.edtDtVencimento, QStringLiteral("01012020"));
        UiTest::foca(f.edtValor);
        QVERIFY(f.lblDataMenor->isVisible());
        f.btnSalvar->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes + 1);
    }

    // The kind list opens only for a complete title; cash pays at once.
    void pagoEmDinheiro()
    {
        TfrmCadastroContasAPagar f;
        UiTest::show(&f);
        f.btnNovo->click();
        dialogs->answers = {false};   // no list for the empty supplier left behind
        QTest::mouseClick(f.cbMoeda, Qt::LeftButton);
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, informe uma data para pagamento.")));
        QCOMPARE(f.cbMoeda->count(), 0);
        preenche(f, QStringLiteral("99,90"));
        UiTest::type(f.edtHistorico, QStringLiteral("ok"));
        QTest::mouseClick(f.cbMoeda, Qt::LeftButton);
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, informe um histórico para o pagamento.")));
        // Three emoji are three characters, however many units they take.
        dialogs->clear();
        f.edtHistorico->setText(QStringLiteral("\U0001F600\U0001F600\U0001F600"));
        QTest::mouseClick(f.cbMoeda, Qt::LeftButton);
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, informe um histórico para o pagamento.")));
        UiTest::type(f.edtHistorico, QStringLiteral("frete pago"));
        escolhe(f.cbMoeda, QStringLiteral("DINHEIRO"));
        QCOMPARE(f.cbMoeda->findText(QStringLiteral("CARTÃO")), -1);
        QCOMPARE(f.lblMoeda->text(), QStringLiteral("DINHEIRO"));
        f.btnSalvar->click();
        const auto r = Db::first(QStringLiteral("SELECT quitado, dtpagamento, vlpago, codbanco, codusurbaixa, moeda"
                                                " FROM contaspagar ORDER BY coddebito DESC LIMIT 1"));
        QCOMPARE(r->value(0).toString(), QStringLiteral("S"));
        QCOMPARE(r->value(1).toDate(), hoje());
        QCOMPARE(Centavos(r->value(2).toDouble()), 9990);
        QCOMPARE(r->value(3).toInt(), 1);
        QCOMPARE(r->value(4).toInt(), 5);
        QCOMPARE(r->value(5).toString(), QStringLiteral("1"));

        // Settled: neither changed nor deleted here.
        f.btnAlterar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Não posso fazer essa alteração")));
        QCOMPARE(f.estado(), TfrmCadastroContasAPagar::Estado::Parado);
    }

    // An own cheque: the leaf filled in, then the title saved and paid with it.
    void pagoComChequeProprio()
    {
        TfrmCadastroContasAPagar f;
        UiTest::show(&f);
        preenche(f, QStringLiteral("300,00"));
        bool lista = false, folha = false;
        UiTest::quandoAberta<TfrmCHDisponiveis>(
            [&](TfrmCHDisponiveis *ch) {
                QCOMPARE(ch->lista()->rowCount(), 2);
                QCOMPARE(ch->lblBanco->text(), QStringLiteral("TODOS"));
                UiTest::quandoAberta<TfrmLancContasPagar>(
                    [&](TfrmLancContasPagar *l) {
                        QCOMPARE(l->lblNumCheque->text(), QStringLiteral("901"));
                        QVERIFY(!l->edtValor->isEnabled());
                        l->btnAlterar->click();
                        QCOMPARE(l->edtFavorecido->text(), QStringLiteral("ACME"));
                        QCOMPARE(l->lblDtPagamento->text(), QStringLiteral("10/03/2030"));
                        UiTest::type(l->edtFavorecido, QStringLiteral("ACME PARAFUSOS"));
                        dialogs->answers = {true};
                        l->btnSalvar->click();
                    },
                    &folha);
                duploClique(ch->DBGrid1, 0);
                QVERIFY(!ch->DBGrid1->isEnabled());
                ch->btnSair->click();
            },
            &lista);
        escolhe(f.cbMoeda, QStringLiteral("CHEQUE PRÓPRIO"));
        QVERIFY(lista);
        QVERIFY(folha);
        QVERIFY(dialogs->contains(QStringLiteral("Foi selecionado a forma de pagamento de CHEQUE PRÓPRIO")));
        const auto t = Db::first(QStringLiteral("SELECT coddebito, quitado, vlpago, moeda FROM contaspagar"
                                                " ORDER BY coddebito DESC LIMIT 1"));
        QCOMPARE(t->value(1).toString(), QStringLiteral("S"));
        QCOMPARE(Centavos(t->value(2).toDouble()), 30000);
        QCOMPARE(t->value(3).toString(), QStringLiteral("20"));
        const auto c = Db::first(QStringLiteral("SELECT Valor, Favorecido, DtPagamento, Historico, CodUsuarioPagamento"
                                                " FROM cadchequeproprio WHERE NumCheque = 901"));
        QCOMPARE(c->value(0).toDouble(), 300.0);
        QCOMPARE(c->value(1).toString(), QStringLiteral("ACME PARAFUSOS"));
        QCOMPARE(c->value(2).toDate(), QDate(2030, 3, 10));
        QCOMPARE(c->value(3).toString(), QStringLiteral("NOTA 55 DE PARAFUSOS"));
        QCOMPARE(c->value(4).toInt(), 5);
    }

    // Closing the leaf list without a leaf saves nothing and pays nothing.
    void listaFechadaSemFolha()
    {
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar"));
        TfrmCadastroContasAPagar f;
        UiTest::show(&f);
        preenche(f, QStringLiteral("50,00"));
        bool lista = false;
        UiTest::quandoAberta<TfrmCHDisponiveis>(
            [&](TfrmCHDisponiveis *ch) {
                QCOMPARE(ch->lista()->rowCount(), 1);   // 901 is used
                ch->btnSair->click();
            },
            &lista);
        escolhe(f.cbMoeda, QStringLiteral("CHEQUE PRÓPRIO"));
        QVERIFY(lista);
        QVERIFY(dialogs->contains(QStringLiteral("Nenhum cheque foi escolhido")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), antes);
        QVERIFY(Db::scalar(QStringLiteral("SELECT DtPagamento FROM cadchequeproprio WHERE NumCheque = 902")).isNull());
        QCOMPARE(f.estado(), TfrmCadastroContasAPagar::Estado::Novo);
    }

    // An open title chosen on "Relação": changed, then deleted.
    void alteraEExclui()
    {
        TfrmCadastroContasAPagar f;
        UiTest::show(&f);
        preenche(f, QStringLiteral("10,00"));
        UiTest::type(f.edtHistorico, QStringLiteral("titulo a mudar"));
        f.btnSalvar->click();
        const qint64 chave = *f.tituloAtual();
        f.PageControl1->setCurrentWidget(f.tabRelacao);
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("acm"));
        int linha = -1;
        for (int i = 0; i < f.lista()->rowCount(); ++i)
            if (f.lista()->keyAt(i).toLongLong() == chave)
                linha = i;
        QVERIFY(linha >= 0);
        duploClique(f.DBGrid1, linha);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QCOMPARE(f.edtHistorico->text(), QStringLiteral("TITULO A MUDAR"));
        f.btnAlterar->click();
        UiTest::type(f.edtValor, QStringLiteral("12,50"));
        f.btnSalvar->click();
        QCOMPARE(Centavos(Db::scalar(QStringLiteral("SELECT valor FROM contaspagar WHERE coddebito = ?"), {chave}).toDouble()),
                 1250);

        // Changed at another workstation after it was shown here (met under
        // its lock): refused naming it, nothing written, what was typed kept.
        f.btnAlterar->click();
        UiTest::type(f.edtValor, QStringLiteral("13,00"));
        const QString problema = TestDb::ComOutraEstacao(
            kSchema, QStringLiteral("UPDATE contaspagar SET dtvencimento = '2030-04-10' WHERE coddebito = ?"), {chave},
            [&] { f.btnSalvar->click(); });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(dialogs->last(), QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui:"
                                                 " \"Dt. Vencimento\" passou de 10/03/2030 para 10/04/2030. Nada foi"
                                                 " gravado. O que foi digitado continua na tela.")
                                      .arg(chave));
        QCOMPARE(f.estado(), TfrmCadastroContasAPagar::Estado::Alterando);
        QCOMPARE(f.edtValor->text(), QStringLiteral("13,00"));
        QCOMPARE(Centavos(Db::scalar(QStringLiteral("SELECT valor FROM contaspagar WHERE coddebito = ?"), {chave}).toDouble()),
                 1250);
        f.btnCancelar->click();

        f.btnAlterar->click();
        dialogs->answers = {true};
        f.btnExcluir->click();
        QVERIFY(dialogs->contains(QStringLiteral("Registro excluído com sucesso.")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito = ?"), {chave}), 0);
    }
};

QTEST_MAIN(TstTelasContasPagar)
#include "tst_telascontaspagar.moc"
