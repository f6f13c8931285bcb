#include "fiscal/arquivonfe.h"
#include "fiscal/chavenfe.h"
#include "fiscal/tfrmdarf.h"
#include "fiscal/tfrmgeradorarqnfe.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textointeiro.h"
#include "platform/textpage.h"
#include "tests/common/outraestacao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/telateste.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <QGroupBox>

namespace {

using namespace TelaTeste;

const QString kSchema = QStringLiteral("tst_telasnfe");

// What a list shows for the note in the column of title `titulo`.
QString TextoDaColuna(GradeLista *g, int numtranssaida, const QString &titulo)
{
    const auto &colunas = g->modelo()->colunas();
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas.at(c).titulo == titulo)
            return g->modelo()->texto(LinhaCom(g, QStringLiteral("numtranssaida"), numtranssaida), c);
    return {};
}

// The "Vl. Nota" a list shows for the note.
QString TextoDaNota(GradeLista *g, int numtranssaida)
{
    return TextoDaColuna(g, numtranssaida, QStringLiteral("Vl. Nota"));
}

QVariant Coluna(const char *coluna, int numtranssaida)
{
    return Db::scalar(QStringLiteral("SELECT %1 FROM nfsaidas WHERE numtranssaida = ?").arg(QLatin1String(coluna)),
                      {numtranssaida});
}

} // namespace

// The NF-e screen, its carrier panel and the DARF table, driven as a person does.
class TstTelasNFe : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81'"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET CodUFEmpresa = 26, ModelDocFiscal = '55', serienf = '1',"
                                " CodCliConsumidor = 9"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf, endereco, numero, cidade, cpf) VALUES"
                                " (1, 'MAGAZINE', 'PE', 'RUA A', '10', 'RECIFE', '111.444.777-35'),"
                                " (9, 'CONSUMIDOR', 'PE', NULL, NULL, NULL, NULL)"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao) VALUES (10, 'ANEL')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, endereco, cidade, Uf, cpf, ativo, Motorista) VALUES"
                                " (5, 'PEDRO MOTORISTA', 'RUA DO PORTO', 'OLINDA', 'PE', '', 'S', 'S'),"
                                " (6, 'ANA VENDEDORA', NULL, NULL, NULL, NULL, 'S', 'N')"));
    }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        Db::exec(QStringLiteral("DELETE FROM notas_nfe"));
        Db::exec(QStringLiteral("DELETE FROM nfsaidas"));
        Db::exec(QStringLiteral("DELETE FROM nfsaidasitens"));
        // 1 and 2 in the period; 3 transmitted; 4 of the consumer; 5 of series D; 6 cancelled; 7 too old.
        Db::exec(QStringLiteral(
            "INSERT INTO nfsaidas (numtranssaida, numnota, serie, dtemissao, codcli, cfop, EntSai, vlnota, ProtocoloNFe,"
            " dtcancel) VALUES (1, 101, '1', '2026-03-10', 1, '5102', 'SAIDA', 100, NULL, NULL),"
            " (2, 102, '1', '2026-03-11', 1, '5102', 'SAIDA', 50, NULL, NULL),"
            " (3, 103, '1', '2026-03-12', 1, '5102', 'SAIDA', 70, '1262600001', NULL),"
            " (4, 104, '1', '2026-03-12', 9, '5102', 'SAIDA', 70, NULL, NULL),"
            " (5, 105, 'D', '2026-03-12', 1, '5102', 'SAIDA', 70, NULL, NULL),"
            " (6, 106, '1', '2026-03-12', 1, '5102', 'SAIDA', 70, NULL, '2026-03-13'),"
            " (7, 107, '1', '2025-12-01', 1, '5102', 'SAIDA', 70, NULL, NULL)"));
        Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, cfop, CST)"
                                " SELECT numtranssaida, numnota, 10, '5102', '00' FROM nfsaidas"));
    }
    void cleanup() { dialogs.reset(); }

    // The lists by kind, the queue, and "Sair" emptying only this
    // workstation's queue.
    void filaNaTela()
    {
        Db::exec(QStringLiteral("INSERT INTO notas_nfe (numnota, serie, numtranssaida, estacao) VALUES (102, '1', 2, 'OUTRA')"));
        TfrmGeradorArqNFe f;
        UiTest::show(&f);
        QCOMPARE(f.DBGrid1->quantidade(), 2);   // not transmitted, in the period
        f.tipos->button(0)->click();
        QCOMPARE(f.DBGrid1->quantidade(), 1);   // transmitted, any date
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("numnota")).toInt(), 103);
        f.tipos->button(2)->click();
        QCOMPARE(f.DBGrid1->quantidade(), 3);

        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 3));
        f.DBGrid1->escolheAtual();
        QVERIFY(dialogs->contains(QStringLiteral("Esta nota já foi transmitida para a SEFAZ.")));

        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 1));
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabNotas);
        QCOMPARE(Coluna("CodNumericoNFe", 1).toString().size(), 8);
        const int linha = LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 1);
        QCOMPARE(f.DBGrid1->modelo()->registro(linha).value(QStringLiteral("chave")).toString().size(), 44);
        QCOMPARE(f.DBGrid1->modelo()->data(f.DBGrid1->model()->index(linha, 0), Qt::BackgroundRole).value<QColor>(),
                 QColor(Qt::yellow));
        // Queued elsewhere: refused silently. The queue shows this workstation's notes only.
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 2));
        f.DBGrid1->escolheAtual();
        QVERIFY(Coluna("CodNumericoNFe", 2).isNull());
        QCOMPARE(f.DBGrid2->quantidade(), 1);

        dialogs->answers = {false};
        f.ExcluirNota1Click();
        QCOMPARE(f.DBGrid2->quantidade(), 1);
        f.btnSair->click();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM notas_nfe")).toInt(), 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT estacao FROM notas_nfe")).toString(), QStringLiteral("OUTRA"));
    }

    // The carrier panel: the freight text stored, the customer's address
    // joined with its number, a driver spread over every listed note with the
    // plate in capitals; a transmitted note is only shown.
    void transportador()
    {
        TfrmGeradorArqNFe f;
        UiTest::show(&f);
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 1));
        f.AlterarDadosdaTransportadora1Click();
        QVERIFY(f.Panel4->isVisible());
        QVERIFY(f.painelEditavel());
        f.UsardadosdoCliente1Click();
        QCOMPARE(f.DBEdit3->text(), QStringLiteral("RUA A, 10"));
        f.fretes->button(1)->click();
        UiTest::type(f.DBEdit13, QStringLiteral("caixa"));
        f.Button1Click();
        QVERIFY(!f.Panel4->isVisible());
        QCOMPARE(Coluna("ModFrete", 1).toString(), QStringLiteral("DESTINATARIO"));
        QCOMPARE(Coluna("Transportador", 1).toString(), QStringLiteral("MAGAZINE"));
        QCOMPARE(Coluna("EnderecoTrasportador", 1).toString(), QStringLiteral("RUA A, 10"));
        QCOMPARE(Coluna("CPFTransportador", 1).toString(), QStringLiteral("111.444.777-35"));
        QCOMPARE(Coluna("Especie", 1).toString(), QStringLiteral("CAIXA"));

        // A CPF of 5 characters or fewer is not checked; a wrong one is emptied.
        f.AlterarDadosdaTransportadora1Click();
        f.DBEdit6->setText(QStringLiteral("123"));
        f.DBEdit6Exit();
        QCOMPARE(dialogs->count(Dialogs::Kind::Warning), 0);
        f.DBEdit6->setText(QStringLiteral("11144477736"));
        f.DBEdit6Exit();
        QVERIFY(dialogs->contains(QStringLiteral("CPF informado inválido")));
        QVERIFY(f.DBEdit6->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))).isEmpty());

        // A driver for every note: plate typed in small letters, state left blank.
        dialogs->answers = {true};
        QStringList respostas = {QStringLiteral("abc-1234"), QString()};
        f.pedeTexto = [&](const QString &, const QString &, const QString &) -> std::optional<QString> {
            return respostas.takeFirst();
        };
        const auto motorista = Db::first(QStringLiteral("SELECT * FROM cadfunc WHERE codfunc = 5"));
        f.MotoristaEscolhido(*motorista);
        QVERIFY(!f.Panel4->isVisible());
        for (int n : {1, 2}) {
            QCOMPARE(Coluna("Transportador", n).toString(), QStringLiteral("PEDRO MOTORISTA"));
            QCOMPARE(Coluna("PlacaVeiculo", n).toString(), QStringLiteral("ABC-1234"));
            QVERIFY(Coluna("UFVeiculo", n).isNull());
            QCOMPARE(Coluna("CPFTransportador", n).toString(), QString());   // the driver's empty CPF replaces it
        }

        // A transmitted note: shown, not editable, nothing stored.
        f.tipos->button(0)->click();
        Escolhe(f.DBGrid1, 0);
        dialogs->clear();
        f.AlterarDadosdaTransportadora1Click();
        QVERIFY(dialogs->contains(QStringLiteral("Esta nota eletrônica já foi enviada.")));
        QVERIFY(!f.DBEdit1->isEnabled());
        f.Button1Click();
        QVERIFY(Coluna("Transportador", 3).isNull());
    }

    // "Obs. Fiscal" keeps its column's 150 characters, an emoji one of them:
    // what passes them is refused naming the box, never cut, and the panel
    // stays open with what was typed.
    void obsFiscalInteira_data()
    {
        QTest::addColumn<QString>("obs");
        QTest::addColumn<bool>("gravada");
        const QString e = QStringLiteral("\U0001F4DC");
        QTest::newRow("150 emoji") << e.repeated(150) << true;
        QTest::newRow("300 letras") << QString(300, QLatin1Char('A')) << false;
        QTest::newRow("149 letras e dois emoji") << QString(149, QLatin1Char('A')) + e + e << false;
    }
    void obsFiscalInteira()
    {
        QFETCH(QString, obs);
        QFETCH(bool, gravada);
        Db::exec(QStringLiteral("UPDATE nfsaidas SET OBS = NULL WHERE numtranssaida = 1"));
        TfrmGeradorArqNFe f;
        UiTest::show(&f);
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 1));
        f.AlterarDadosdaTransportadora1Click();
        QVERIFY(f.painelEditavel());
        f.DBMemo1->setPlainText(obs);   // pasted
        f.Button1Click();
        if (gravada) {
            QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
            QCOMPARE(Coluna("OBS", 1).toString(), obs);
            return;
        }
        QVERIFY2(dialogs->contains(QStringLiteral("O campo \"Observações da Nota Fiscal de Interesse do Fisco\" aceita no"
                                                  " máximo 150 caracteres (foram digitados %1).")
                                       .arg(ContaCaracteres(obs))),
                 qPrintable(dialogs->last()));
        QVERIFY(Coluna("OBS", 1).isNull());
        QVERIFY(f.Panel4->isVisible());
        QVERIFY(f.pnlObsFiscal->isVisible());
        QCOMPARE(f.DBMemo1->toPlainText(), obs);
    }

    // Another workstation sends or deletes the listed note while this one
    // changes it, holding the note until this one waits for it: the carrier
    // panel's "&Fechar", the purpose and the global discount are refused in
    // Portuguese, nothing is written, and what was typed in the panel stays
    // in view (no longer editable: "&Fechar" again closes it). A blank
    // protocol is no transmission on this screen: the panel stores.
    void notaAlteradaEmOutraEstacao_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("outraEstacao");   // ? is the note's key
        QTest::addColumn<QString>("recusa");         // empty: stored
        const QString apaga = QStringLiteral("DELETE FROM nfsaidas WHERE numtranssaida = ?");
        const QString transmite = QStringLiteral("UPDATE nfsaidas SET ProtocoloNFe = '126260000012345' WHERE numtranssaida = ?");
        QTest::newRow("carrier panel, sent") << "Transportadora" << transmite << "enviada para a SEFAZ";
        QTest::newRow("carrier panel, deleted") << "Transportadora" << apaga << "Esta nota não existe mais";
        QTest::newRow("carrier panel, blank protocol")
            << "Transportadora" << "UPDATE nfsaidas SET ProtocoloNFe = ' ' WHERE numtranssaida = ?" << "";
        QTest::newRow("Finalidade, sent") << "Finalidade" << transmite << "enviada para a SEFAZ";
        QTest::newRow("Desconto Global, deleted") << "Desconto Global" << apaga << "Esta nota não existe mais";
    }
    void notaAlteradaEmOutraEstacao()
    {
        QFETCH(QString, acao);
        QFETCH(QString, outraEstacao);
        QFETCH(QString, recusa);
        // Every note as stored, NULL apart from an empty text.
        const auto tudo = [] {
            QStringList r;
            for (const QSqlRecord &n : Db::rows(QStringLiteral("SELECT * FROM nfsaidas ORDER BY numtranssaida"))) {
                QStringList campos;
                for (int i = 0; i < n.count(); ++i)
                    campos << n.fieldName(i) + QLatin1Char('=')
                                  + (n.isNull(i) ? QStringLiteral("<NULL>")
                                                 : QLatin1Char('\'') + n.value(i).toString() + QLatin1Char('\''));
                r << campos.join(QLatin1Char(' '));
            }
            return r;
        };
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET qtsaida = 1, prvenda = 50 WHERE numtranssaida = 1"));
        TfrmGeradorArqNFe f;
        UiTest::show(&f);
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 1));
        std::function<void()> escreve;
        if (acao == QLatin1String("Transportadora")) {
            f.AlterarDadosdaTransportadora1Click();
            QVERIFY(f.painelEditavel());
            UiTest::type(f.DBEdit1, QStringLiteral("translog"));
            escreve = [&f] { f.Button1Click(); };
        } else if (acao == QLatin1String("Finalidade")) {
            escreve = [&f] { f.DefineFinalidade(QLatin1Char('C')); };
        } else {
            f.pedeTexto = [](const QString &, const QString &, const QString &) -> std::optional<QString> {
                return QStringLiteral("10,00");
            };
            escreve = [&f] { f.DescontoGlobal1Click(); };
        }
        TestDb::OutraEstacao outra(kSchema, outraEstacao, {1}, Db::main(), 1);
        const QStringList antes = TestDb::LeComOQueOutraSegura(tudo);
        dialogs->clear();
        escreve();
        outra.termina();
        QVERIFY2(outra.problema().isEmpty(), qPrintable(outra.problema()));
        if (recusa.isEmpty()) {
            QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
            QCOMPARE(Coluna("Transportador", 1).toString(), QStringLiteral("TRANSLOG"));
            QVERIFY(!f.Panel4->isVisible());
            return;
        }
        QVERIFY2(dialogs->last().contains(recusa), qPrintable(dialogs->last()));
        QVERIFY2(dialogs->last().contains(QStringLiteral("Nada foi gravado")), qPrintable(dialogs->last()));
        QCOMPARE(tudo(), antes);
        if (acao == QLatin1String("Transportadora")) {
            QVERIFY(f.Panel4->isVisible());
            QCOMPARE(f.DBEdit1->text(), QStringLiteral("TRANSLOG"));
            QVERIFY(!f.painelEditavel());
            QVERIFY(!f.DBEdit1->isEnabled());
            f.Button1Click();
            QVERIFY(!f.Panel4->isVisible());
            QCOMPARE(tudo(), antes);
        }
    }

    // The purpose and the global discount from the list's menu. The discount
    // comes off the products, each item's quantity x price to the centavo
    // (freight 5,00 takes none): up to them the value is what is left plus
    // the freight; past them the note is left as it was and the refusal
    // names the box. The service notes of 1,002 x 2,00 and 1,001 x 1,00
    // (products 3,00) and of two lines of 0,5 x 0,01 (0,02). Queued with
    // another value stored (as earlier builds worked it out), the note keeps
    // it and the NF-e file writes the value its items make.
    void finalidadeEDesconto_data()
    {
        QTest::addColumn<QString>("itens");   // "qt x preço; ..."
        QTest::addColumn<double>("frete");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QVariant>("desconto");
        QTest::addColumn<double>("vlnota");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("parte dos produtos") << "1x50" << 5.0 << "10,5" << QVariant(10.5) << 44.5 << QString();
        QTest::newRow("os produtos todos") << "1x50" << 5.0 << "50,00" << QVariant(50.0) << 5.0 << QString();
        QTest::newRow("acima dos produtos")
            << "1x50" << 5.0 << "50,01" << QVariant() << 50.0
            << "O campo \"Desconto Global\" não pode ser maior que o valor dos produtos (50,00).";
        QTest::newRow("base com meio centavo") << "1.5x583.33" << 0.0 << "875,00" << QVariant(875.0) << 0.0 << QString();
        QTest::newRow("3,01 sobre 1,002 x 2,00 e 1,001 x 1,00")
            << "1.002x2; 1.001x1" << 0.0 << "3,01" << QVariant() << 50.0
            << "O campo \"Desconto Global\" não pode ser maior que o valor dos produtos (3,00).";
        QTest::newRow("3,00 sobre 1,002 x 2,00 e 1,001 x 1,00")
            << "1.002x2; 1.001x1" << 0.0 << "3,00" << QVariant(3.0) << 0.0 << QString();
        QTest::newRow("0,01 sobre duas linhas de 0,5 x 0,01")
            << "0.5x0.01; 0.5x0.01" << 0.0 << "0,01" << QVariant(0.01) << 0.01 << QString();
    }
    void finalidadeEDesconto()
    {
        QFETCH(QString, itens);
        QFETCH(double, frete);
        QFETCH(QString, digitado);
        QFETCH(QVariant, desconto);
        QFETCH(double, vlnota);
        QFETCH(QString, recusa);
        Db::exec(QStringLiteral("DELETE FROM nfsaidasitens WHERE numtranssaida = 2"));
        for (const QString &i : itens.split(QLatin1Char(';')))
            Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codprod, cfop, und, qtsaida, prvenda,"
                                    " CST) VALUES (2, 102, 10, '5102', 'UN', ?, ?, '00')"),
                     {i.section(QLatin1Char('x'), 0, 0).trimmed().toDouble(),
                      i.section(QLatin1Char('x'), 1, 1).trimmed().toDouble()});
        Db::exec(QStringLiteral("UPDATE nfsaidas SET VlFrete = ? WHERE numtranssaida = 2"), {frete});
        TfrmGeradorArqNFe f;
        UiTest::show(&f);
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 2));
        f.DefineFinalidade(QLatin1Char('A'));
        QCOMPARE(Coluna("Finalidade", 2).toString(), QStringLiteral("A"));
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("numtranssaida")).toInt(), 2);
        f.pedeTexto = [digitado](const QString &, const QString &, const QString &) -> std::optional<QString> {
            return digitado;
        };
        dialogs->clear();
        f.DescontoGlobal1Click();
        QCOMPARE(dialogs->last(), recusa);
        QCOMPARE(Coluna("VlDesconto", 2).isNull(), desconto.isNull());
        QCOMPARE(Coluna("VlDesconto", 2).toDouble(), desconto.toDouble());
        QCOMPARE(Coluna("vlnota", 2).toDouble(), vlnota);
        QCOMPARE(TextoDaNota(f.DBGrid1, 2), FormatarValor(vlnota));
        if (!recusa.isEmpty())
            return;

        // A value stored otherwise before: queueing writes nothing of the
        // note, and the file carries the value its items make.
        Db::exec(QStringLiteral("UPDATE nfsaidas SET vlprod = 99, vlnota = 99 WHERE numtranssaida = 2"));
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 2));
        f.DBGrid1->escolheAtual();
        QCOMPARE(f.DBGrid2->quantidade(), 1);
        QCOMPARE(Coluna("vlnota", 2).toDouble(), 99.0);
        QCOMPARE(Coluna("vlprod", 2).toDouble(), 99.0);
        const QString caminho = QStringLiteral("C:\\NOTAFISCAL.txt");
        QCOMPARE(GravaArquivoNFe(FilaNFe::Estacao(), QStringLiteral("1"), caminho), 1);
        QFile arquivo(CaminhoLocal(caminho));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QString w02;
        for (const QByteArray &l : arquivo.readAll().split('\n'))
            if (l.startsWith("W02|"))
                w02 = QString::fromLatin1(l.trimmed());
        const QStringList campos = w02.split(QLatin1Char('|'));
        QCOMPARE(campos.size(), 16);
        QCOMPARE(campos.at(14), QString::number(vlnota, 'f', 2));   // vNF
    }

    // The queue's tab shows a queued note's figures as the list's panels
    // leave them, at once: "Desconto Global" its value (12,00 less 10,00),
    // the carrier panel its volumes and weights.
    void filaSegueOsPaineis_data()
    {
        QTest::addColumn<QString>("painel");
        QTest::addColumn<QString>("coluna");   // the queue's column
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("Desconto Global") << "desconto" << "Vl. Nota" << "2,00";
        QTest::newRow("Transportador: Qt. Volumes") << "volumes" << "QtVolumes" << "7";
        QTest::newRow("Transportador: Peso Bruto") << "peso" << "PesoBruto" << "12,500";
    }
    void filaSegueOsPaineis()
    {
        QFETCH(QString, painel);
        QFETCH(QString, coluna);
        QFETCH(QString, mostrado);
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET und = 'UN', qtsaida = 1, prvenda = 12 WHERE numtranssaida = 2"));
        Db::exec(QStringLiteral("UPDATE nfsaidas SET vlprod = 12, vlnota = 12 WHERE numtranssaida = 2"));
        TfrmGeradorArqNFe f;
        UiTest::show(&f);
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 2));
        f.DBGrid1->escolheAtual();
        QCOMPARE(TextoDaNota(f.DBGrid2, 2), QStringLiteral("12,00"));
        f.PageControl1->setCurrentWidget(f.tabListagem);
        QCOMPARE(f.DBGrid1->registroAtual().value(QStringLiteral("numtranssaida")).toInt(), 2);
        if (painel == QLatin1String("desconto")) {
            f.pedeTexto = [](const QString &, const QString &, const QString &) -> std::optional<QString> {
                return QStringLiteral("10,00");
            };
            f.DescontoGlobal1Click();
        } else {
            f.AlterarDadosdaTransportadora1Click();
            UiTest::type(painel == QLatin1String("volumes") ? f.DBEdit10 : f.DBEdit12, mostrado);
            f.Button1Click();
        }
        QCOMPARE(TextoDaColuna(f.DBGrid2, 2, coluna), mostrado);
    }

    // "Gerar Nota Fiscal" hands the queue to the issuer with every key
    // following its note and issuer: the company's CNPJ changed since the
    // note was queued is in its key (the numeric code kept) before the
    // issuer starts.
    void emissorLeChavesDoEmitente()
    {
        TfrmGeradorArqNFe f;
        UiTest::show(&f);
        Escolhe(f.DBGrid1, LinhaCom(f.DBGrid1, QStringLiteral("numtranssaida"), 1));
        f.DBGrid1->escolheAtual();
        const QString chave = Coluna("ChaveNFe", 1).toString(), codigo = Coluna("CodNumericoNFe", 1).toString();
        QCOMPARE(chave.mid(6, 14), QStringLiteral("11222333000181"));
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '33.000.167/0001-01'"));
        dialogs->clear();
        f.SpeedButton1Click();
        QVERIFY(dialogs->contains(QStringLiteral("Não foi encontrado o programa específico.")));
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = '11.222.333/0001-81'"));
        const QString nova = Coluna("ChaveNFe", 1).toString();
        QCOMPARE(nova, chave.left(6) + QStringLiteral("33000167000101") + chave.mid(20));
        QCOMPARE(Coluna("DvNFe", 1).toString(), DigitoChaveNFe(nova));
        QCOMPARE(Coluna("CodNumericoNFe", 1).toString(), codigo);
    }

    // "Ano:" takes four digits and nothing else: a point or a comma typed
    // among them is dropped, never a digit.
    void darfAno_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostra");
        QTest::newRow("quatro dígitos") << "2025" << "2025";
        QTest::newRow("com ponto de milhar") << "2.026" << "2026";
        QTest::newRow("com vírgula") << "20,27" << "2027";
        QTest::newRow("cinco dígitos") << "20281" << "2028";
    }
    void darfAno()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mostra);
        TfrmDARF f;
        UiTest::show(&f);
        UiTest::type(f.edtAno, digitado);
        QCOMPARE(f.edtAno->text(), mostra);
        dialogs->clear();
        f.btnPesquisar->click();
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
    }

    // Sales and services of 10,004 each show 10,00 and a total of 20,00; the
    // print takes what the screen shows.
    void darf()
    {
        Db::exec(QStringLiteral("INSERT INTO nfsaidas (numtranssaida, numnota, serie, dtemissao, codcli, cfop, tipo, EntSai,"
                                " vlnota, dtcancel) VALUES"
                                " (20, 201, '1', '2026-02-10', 1, '5102', 'A', 'SAIDA', 10.004, NULL),"
                                " (21, 202, '1', '2026-02-11', 1, '5933', 'S', 'SAIDA', 10.004, NULL),"
                                " (22, 203, '1', '2026-02-12', 1, '5405', 'A', 'SAIDA', 7, NULL),"
                                " (23, 204, '1', '2026-02-12', 1, '5102', 'A', 'SAIDA', 99, '2026-02-13'),"
                                " (24, 205, '1', '2026-02-12', 1, '1202', 'A', 'ENTRADA', 3, NULL)"));
        Db::exec(QStringLiteral("INSERT INTO nfentradas (numtransent, codfornec, numnota, serie, tipo, cfop, dtentrada,"
                                " vltotalnf) VALUES (1, 1, 1, '1', 'A', '2102', '2026-02-01', 100),"
                                " (2, 1, 2, '1', 'EC', '1556', '2026-02-01', 5), (3, 1, 3, '1', 'B', '2102', '2026-02-01', 1000),"
                                " (4, 1, 4, '1', 'A', NULL, '2026-02-01', 2000), (5, 1, 5, '1', 'AB', '1949', '2026-02-01', 8)"));
        TfrmDARF f;
        UiTest::show(&f);
        const QString esperado[7] = {"100,00", "10,00", "5,00", "8,00", "10,00", "10,00", "20,00"};
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(f.rotulo[1][c]->text(), esperado[c]);
            QCOMPARE(f.rotulo[12][c]->text(), esperado[c]);
            QCOMPARE(f.rotulo[0][c]->text(), QStringLiteral("0,00"));
        }
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("Label37"))->text(), QStringLiteral("20,00"));
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("v02"))->text(), QStringLiteral("10,00"));

        QString impresso;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &p) { impresso = p.plainText(); });
        UiTest::type(f.edtAno, QStringLiteral("2025"));
        f.SpeedButton1->click();
        TextPrinter::setOutput(anterior);
        const QStringList linhas = impresso.split(QLatin1Char('\n'));
        QVERIFY(linhas.at(1).contains(QStringLiteral("Relacao DARF")));
        // Each value right-aligned in 9 characters from its column (10, 20, 30, 45, 60, 75, 90).
        QCOMPARE(linhas.at(8), QStringLiteral("Fevereiro   100,00     10,00      5,00           8,00          10,00"
                                              "          10,00          20,00"));
    }
};

QTEST_MAIN(TstTelasNFe)
#include "tst_telasnfe.moc"
