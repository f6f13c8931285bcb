#include "followup/syspdv.h"
#include "followup/tfrmsyspdv.h"

#include "platform/db.h"
#include "platform/paths.h"
#include "tests/common/casefolder.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_syspdv");

QString CaseDir(const QString &caso)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/followup/casos/syspdv/") + caso;
}

void Carrega(const QString &caso)
{
    CaseFolder::load(CaseDir(caso));
}

} // namespace

// The point-of-sale export: each file byte for byte from a golden case, the
// screen driven as a person does, and the refusals.
class TstSysPDV : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Carrega(QStringLiteral("loja"));
    }

    void init() { QDir(CaminhoLocal(SysPDV::PastaPadrao())).removeRecursively(); }

    // "Gerar Arquivos" with every box ticked writes the six files of the
    // case; each box is unticked once its file is written. Small pages, so
    // the reading crosses page boundaries.
    void arquivosDoCaso_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::newRow("uma página") << 1000;
        QTest::newRow("páginas de uma linha") << 1;
    }
    void arquivosDoCaso()
    {
        QFETCH(int, pagina);
        for (SysPDV::Arquivo a : SysPDV::Arquivos()) {
            QList<int> passos;
            const int n = SysPDV::GravaArquivo(a, SysPDV::PastaPadrao(),
                                               [&passos](int feitos, int) {
                                                   passos << feitos;
                                                   return true;
                                               },
                                               pagina);
            const QByteArray obtido = CaseFolder::read(CaminhoLocal(SysPDV::PastaPadrao()) + QLatin1Char('/') + SysPDV::NomeArquivo(a));
            QCOMPARE(obtido.count("\r\n"), n);
            QCOMPARE(passos.last(), n);
            CaseFolder::compare(obtido, CaseDir(QStringLiteral("loja")) + QLatin1Char('/') + SysPDV::NomeArquivo(a));
        }
    }

    // The widths the importing program counts on, whatever the data.
    void larguras_data()
    {
        QTest::addColumn<int>("arquivo");
        QTest::addColumn<int>("largura");
        QTest::newRow("SYSPCLI") << int(SysPDV::Arquivo::Clientes) << 199;
        QTest::newRow("SYSPAUX") << int(SysPDV::Arquivo::Auxiliar) << 34;
        QTest::newRow("SYSPPRO") << int(SysPDV::Arquivo::Produto) << 416;
        QTest::newRow("SYSPSEC") << int(SysPDV::Arquivo::Secao) << 32;
    }
    void larguras()
    {
        QFETCH(int, arquivo);
        QFETCH(int, largura);
        const auto a = SysPDV::Arquivo(arquivo);
        SysPDV::GravaArquivo(a);
        const QByteArray b = CaseFolder::read(CaminhoLocal(SysPDV::PastaPadrao()) + QLatin1Char('/') + SysPDV::NomeArquivo(a));
        const QList<QByteArray> linhas = b.split('\n');
        QVERIFY(linhas.size() > 1);
        QVERIFY(linhas.last().isEmpty());   // the last record ends with CR LF too
        for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
            QVERIFY(linhas.at(i).endsWith('\r'));
            QCOMPARE(linhas.at(i).size() - 1, largura);
        }
    }

    // The document field: the CPF, else the CNPJ, else 14 blanks; long texts
    // cut, accents removed in the customer file only.
    void camposDoCliente_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QByteArray>("documento");
        QTest::newRow("cpf") << "123.456.789-09" << "12.345.678/0001-95" << QByteArray("12345678909   ");
        QTest::newRow("cpf vazio") << "" << "12.345.678/0001-95" << QByteArray("12345678000195");
        QTest::newRow("cpf em branco") << " . - " << "12.345.678/0001-95" << QByteArray("12345678000195");
        QTest::newRow("nenhum") << QString() << QString() << QByteArray(14, ' ');
    }
    void camposDoCliente()
    {
        QFETCH(QString, cpf);
        QFETCH(QString, cnpj);
        QFETCH(QByteArray, documento);
        const Registro r = Registro::de(QVariantMap{{QStringLiteral("codcli"), 7},
                                                    {QStringLiteral("cliente"), QString(60, QChar(0xC9))},
                                                    {QStringLiteral("cpf"), cpf},
                                                    {QStringLiteral("cnpj"), cnpj}});
        const QByteArray b = SysPDV::RegistroCliente(r);
        QCOMPARE(b.size(), 199);
        QCOMPARE(b.mid(0, 15), QByteArray("000000000000007"));
        QCOMPARE(b.mid(15, 40), QByteArray(40, 'E'));
        QCOMPARE(b.mid(55, 14), documento);
    }

    // An accent typed apart from its letter is that letter: removed with the
    // others in the customer's name, kept (one byte) in the product's
    // description, and the record keeps its width.
    void acentoAParte()
    {
        const QString nome = QStringLiteral("JOSE\u0301 DA CONCEIC\u0327A\u0303O ") + QString(40, QLatin1Char('X'));
        const QByteArray cliente = SysPDV::RegistroCliente(
            Registro::de(QVariantMap{{QStringLiteral("codcli"), 7}, {QStringLiteral("cliente"), nome}}));
        QCOMPARE(cliente.size(), 199);
        QCOMPARE(cliente.mid(15, 40), QByteArray("JOSE DA CONCEICAO ").leftJustified(40, 'X'));
        const QByteArray produto = SysPDV::RegistroProduto(
            Registro::de(QVariantMap{{QStringLiteral("codprod"), 1}, {QStringLiteral("descricao"), nome}}));
        QCOMPARE(produto.size(), 416);
        QCOMPARE(produto.mid(14, 45), QByteArray("JOS\xC9 DA CONCEI\xC7\xC3O ").leftJustified(45, 'X'));
        QCOMPARE(produto.mid(59, 20), QByteArray("JOS\xC9 DA CONCEI\xC7\xC3O XX"));
    }

    // A number wider than its field would shift the record: the file is
    // refused, the one written before stays as it was, and the refusal names
    // every row (by its code) with the fields that do not fit.
    void numeroQueNaoCabe_data()
    {
        QTest::addColumn<int>("arquivo");
        QTest::addColumn<QStringList>("estraga");   // run before, undone by deleting the rows
        QTest::addColumn<QString>("desfaz");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("margens negativas")
            << int(SysPDV::Arquivo::Produto)
            << QStringList{"INSERT INTO cadprod (codprod, descricao, perlucro, punit) VALUES (9001, 'X', -5, 10),"
                           " (9002, 'Y', 10, 10), (9003, 'Z', -12.5, -1)"}
            << "DELETE FROM cadprod WHERE codprod > 9000"
            << QStringList{"Produto 9001: campo perlucro, valor -0005.00 (7 posições)",
                           "Produto 9003: campo punit, valor -0000000001.00 (13 posições);"
                           " campo perlucro, valor -0012.50 (7 posições)"};
        QTest::newRow("limite negativo")
            << int(SysPDV::Arquivo::Clientes)
            << QStringList{"INSERT INTO cadcliente (codcli, cliente, limcred) VALUES (9001, 'A', -100), (9002, 'B', 5),"
                           " (9003, 'C', -0.5)"}
            << "DELETE FROM cadcliente WHERE codcli > 9000"
            << QStringList{"Cliente 9001: campo limcred, valor -0000000100.00 (13 posições)",
                           "Cliente 9003: campo limcred, valor -0000000000.50 (13 posições)"};
        QTest::newRow("departamentos de 100 ou mais")
            << int(SysPDV::Arquivo::Secao)
            << QStringList{"INSERT INTO caddepartamento (coddepto, departamento) VALUES (100, 'CEM'), (250, 'OUTRO')"}
            << "DELETE FROM caddepartamento WHERE coddepto >= 100"
            << QStringList{"Departamento 100: campo coddepto, valor 100 (2 posições)",
                           "Departamento 250: campo coddepto, valor 250 (2 posições)"};
        // A character the code page has in no form, not even a look-alike,
        // would go out as "?".
        QTest::newRow("caracteres que a página de código não tem")
            << int(SysPDV::Arquivo::Produto)
            << QStringList{QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, perlucro, punit) VALUES"
                                          " (9001, 'ANEL \U0001F48D', 'UN', 10, 10), (9002, 'ANEL', '\u4E2A', 10, 10),"
                                          " (9003, 'ANEL\u2009DE\u3000OURO', 'UN', 10, 10),"
                                          // A sign the page lacks goes as its look-alike.
                                          " (9004, 'ANEL 2\u2033 \uFB01NO \u2116 3', '\uFF2B\uFF27', 10, 10)")}
            << "DELETE FROM cadprod WHERE codprod > 9000"
            << QStringList{QStringLiteral("Produto 9001: o caractere \"\U0001F48D\" (U+1F48D) em \"ANEL \U0001F48D\","
                                          " que o arquivo não comporta"),
                           QStringLiteral("Produto 9002: o caractere \"\u4E2A\" (U+4E2A) em \"\u4E2A\","
                                          " que o arquivo não comporta")};
    }
    void numeroQueNaoCabe()
    {
        QFETCH(int, arquivo);
        QFETCH(QStringList, estraga);
        QFETCH(QString, desfaz);
        QFETCH(QStringList, linhas);
        const auto a = SysPDV::Arquivo(arquivo);
        SysPDV::GravaArquivo(a);
        const QString caminho = CaminhoLocal(SysPDV::PastaPadrao()) + QLatin1Char('/') + SysPDV::NomeArquivo(a);
        const QByteArray antes = CaseFolder::read(caminho);
        for (const QString &sql : estraga)
            Db::exec(sql);
        try {
            SysPDV::GravaArquivo(a, SysPDV::PastaPadrao(), {}, 1);   // pages of one row: every page read
            Db::exec(desfaz);
            QFAIL("a value wider than its field was written");
        } catch (const SysPDV::RegistrosRecusados &e) {
            Db::exec(desfaz);
            QCOMPARE(e.linhas(), linhas);
            QVERIFY(e.mensagem().contains(SysPDV::NomeArquivo(a)));
            for (const QString &l : linhas)
                QVERIFY(e.mensagem().contains(l));
        }
        QCOMPARE(CaseFolder::read(caminho), antes);
    }

    void numeroForaDaMascara()
    {
        QVERIFY_THROWS_EXCEPTION(SysPDV::CampoExcedido,
                                 SysPDV::Numero(-1.5, QStringLiteral("0000000000.00"), QStringLiteral("punit")));
        QCOMPARE(SysPDV::Numero(1.5, QStringLiteral("0000000000.00"), QStringLiteral("punit")),
                 QByteArray("0000000001.50"));
    }

    // The screen: five boxes ticked at open, not the customers'; a run
    // writes the ticked files, unticks them and says so; a second press
    // with nothing ticked says nothing was written.
    void tela()
    {
        RecordingDialogs dialogs;
        TfrmSysPDV f;
        UiTest::show(&f);
        QCOMPARE(f.chkTodos.size(), 30);
        QVERIFY(!f.caixa(SysPDV::Arquivo::Clientes)->isChecked());
        QVERIFY(f.caixa(SysPDV::Arquivo::Produto)->isChecked());
        QTest::mouseClick(f.caixa(SysPDV::Arquivo::Clientes), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(f.caixa(SysPDV::Arquivo::Clientes)->isChecked());
        QTest::mouseClick(f.btnGerar, Qt::LeftButton);
        QVERIFY2(dialogs.contains(QStringLiteral("Arquivos C:\\SYSPDV\\ gravado com sucesso.")), qPrintable(dialogs.last()));
        for (SysPDV::Arquivo a : SysPDV::Arquivos()) {
            QVERIFY(!f.caixa(a)->isChecked());
            QCOMPARE(f.barra(a)->value(), f.barra(a)->maximum());
            QCOMPARE(CaseFolder::read(CaminhoLocal(SysPDV::PastaPadrao()) + QLatin1Char('/') + SysPDV::NomeArquivo(a)),
                     CaseFolder::read(CaseDir(QStringLiteral("loja")) + QLatin1Char('/') + SysPDV::NomeArquivo(a)));
        }
        QCOMPARE(f.barra(SysPDV::Arquivo::Produto)->value(), 3);
        dialogs.clear();
        QTest::mouseClick(f.btnGerar, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.last().contains(QStringLiteral("nada foi gravado")));
    }

    // A folder that cannot be created (a file is in its place) is refused
    // before anything is written.
    void pastaQueNaoPodeSerGravada()
    {
        const QString pasta = CaminhoLocal(SysPDV::PastaPadrao());
        QFile ocupante(pasta);
        QVERIFY(ocupante.open(QIODevice::WriteOnly));
        ocupante.close();
        QVERIFY(!SysPDV::ConferePasta(SysPDV::PastaPadrao()).isEmpty());

        RecordingDialogs dialogs;
        TfrmSysPDV f;
        UiTest::show(&f);
        QTest::mouseClick(f.btnGerar, Qt::LeftButton);
        QCOMPARE(dialogs.count(Dialogs::Kind::Warning), 1);
        QVERIFY(dialogs.last().contains(QStringLiteral("Nenhum arquivo foi gravado.")));
        QVERIFY(f.caixa(SysPDV::Arquivo::Produto)->isChecked());
        QVERIFY(!dialogs.contains(QStringLiteral("sucesso")));
        QFile::remove(pasta);
    }
};

QTEST_MAIN(TstSysPDV)
#include "tst_syspdv.moc"
