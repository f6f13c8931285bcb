/*
 * Checks how quantity text becomes a number and when it is refused, along two paths: the order's
 * item editor, which answers with a message, and a goods-entry line, which throws. Products of
 * three fractioning types are inserted once, and the table rows pick one by its reference,
 * together with the text and whether it is typed or pasted. A further test posts a whole goods
 * entry on a fresh schema, and the last one checks that a digit typed on reaching a number field
 * replaces the 0 shown there.
 */
#include "masterdata/produtoregras.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "sales/editoritem.h"
#include "sales/precoitem.h"
#include "shell/session.h"
#include "stock/notaentrada.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <QGroupBox>

// Quantities as typed or pasted: read with thousands points, a product sold
// by the unit refuses a fraction and a line needs a quantity above zero, in
// the order's item editor and in a goods-entry line.
class TstQuantidades : public QObject
{
    Q_OBJECT
    int fornec = 0;
    // Raised before use, so the first note is 101. Qt Test keeps one object for all rows, so the
    // numbers go on rising from row to row.
    int numnota = 100;

    // Returns the new codprod. The reference doubles as the description, and stock starts at 0, so
    // a stock figure read later comes from entries alone.
    int produto(const QString &referencia, const QString &fracionamento)
    {
        return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, Referencia, revenda, und, TipoFracionamento,"
                                       " punit, qtestoque, quota) VALUES (?, ?, 'S', 'UN', ?, 10, 0, 0)"),
                        {referencia, referencia, fracionamento})
            .lastInsertId()
            .toInt();
    }

    // The header of a new note of the supplier, numbered in turn.
    CabecalhoNotaEntrada cabecalho()
    {
        CabecalhoNotaEntrada c;
        c.codfornec = fornec;
        c.numnota = ++numnota;
        c.serie = QStringLiteral("1");
        c.cfop = QStringLiteral("1102");
        c.dtemissao = QDate(2026, 6, 1);
        c.dtentrada = QDate(2026, 6, 2);
        c.dtEntradaEstado = QDate(2026, 6, 2);
        return c;
    }

    // Puts `texto` into the edit as a person does: typed key by key, or
    // pasted at once (no key filter sees a paste).
    static void entra(QLineEdit *e, const QString &modo, const QString &texto)
    {
        // Focus comes first and the whole text is then selected, so the new text replaces what the
        // field already shows instead of being added to it. Any modo other than "digitado" pastes,
        // which overwrites the clipboard.
        UiTest::foca(e);
        e->selectAll();
        if (modo == QLatin1String("digitado")) {
            QTest::keyClicks(e, texto);
        } else {
            QGuiApplication::clipboard()->setText(texto);
            e->paste();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_quantidades"));
        Clock::setFixed(QDateTime(QDate(2026, 6, 2), QTime(10, 0, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        // One product for each fractioning type; the data tables name them by these references, so
        // a change here must be made there too.
        produto(QStringLiteral("AN0001"), QStringLiteral("INTEIRO"));
        produto(QStringLiteral("FI0001"), QStringLiteral("FRACIONAR"));
        produto(QStringLiteral("BR0001"), QStringLiteral("MEIA"));
        fornec = Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor) VALUES ('ACME')")).lastInsertId().toInt();
    }

    // A schema as installed holds the purchase account the entry needs: a
    // goods entry posts to stock with no setting made.
    void entradaNumEsquemaNovo()
    {
        QCOMPARE(Db::scalar(QStringLiteral("SELECT c.descricao FROM cadparametos p JOIN cadcontagerencial c"
                                           " ON c.codconta = p.contcompramercadoria WHERE p.codempresa = 1"))
                     .toString(),
                 QStringLiteral("COMPRA DE MERCADORIAS"));
        // A product of its own, with stock 0 and no other entry, makes the final stock exactly the
        // 10 posted. The key from Inicia ties together the item, Salva and Posta, which run in
        // that order.
        const int codprod = produto(QStringLiteral("AN0099"), QStringLiteral("INTEIRO"));
        NotasEntrada n;
        const int k = n.Inicia();
        const CabecalhoNotaEntrada c = cabecalho();
        ItemNotaEntrada i;
        i.codprod = codprod;
        i.digitado.quantidade = 10;
        i.digitado.preco = 20;
        i.cfop = QStringLiteral("1102");
        n.AdicionaItem(k, c, i);
        n.Salva(k, c);
        n.Posta(k, VarianteCusto::Salvar);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}).toDouble(),
                 10.0);
    }

    // An empty recusa means the text is accepted; otherwise it is the exact message expected, and
    // the 0.0 beside it is not compared. Quantities are written as 1234.0, not 1234, because Qt
    // Test wants each value to have the type of its column.
    void editorDoPedido_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("quantidade");   // 0: refused
        QTest::addColumn<QString>("recusa");
        // A product sold by the unit: its box takes whole quantities only,
        // up to what the order documents print, and says so naming the box.
        const QString fracao = QStringLiteral("A quantidade digitada em \"Quantidade\" não é válida: este produto é"
                                              " vendido por unidade, informe uma quantidade inteira de 0 a"
                                              " 999.999.");
        const QString corrija = PrecoItem::kMsgQuantidade;
        QTest::newRow("unit, thousands typed") << "digitado" << "AN0001" << "1.234" << 1234.0 << "";
        QTest::newRow("unit, thousands pasted") << "colado" << "AN0001" << "1.234" << 1234.0 << "";
        QTest::newRow("unit, fraction typed") << "digitado" << "AN0001" << "1.234,5" << 0.0 << fracao;
        QTest::newRow("unit, fraction pasted") << "colado" << "AN0001" << "2,5" << 0.0 << fracao;
        // For a product sold by the unit, 1.234 is read as 1234 because three digits follow the
        // point. In 2.5 just one does, so it counts as a fraction and is refused.
        QTest::newRow("unit, keypad point") << "digitado" << "AN0001" << "2.5" << 0.0 << fracao;
        QTest::newRow("unit, whole with zero decimals") << "digitado" << "AN0001" << "3,000" << 3.0 << "";
        QTest::newRow("weight, thousands typed") << "digitado" << "FI0001" << "1.234,5" << 1234.5 << "";
        QTest::newRow("weight, thousands pasted") << "colado" << "FI0001" << "1.234,5" << 1234.5 << "";
        // In a box of three decimals a single point is the decimal comma.
        QTest::newRow("weight, point as decimal mark pasted") << "colado" << "FI0001" << "1.5" << 1.5 << "";
        QTest::newRow("weight, grams with a point typed") << "digitado" << "FI0001" << "1.234" << 1.234 << "";
        // The point typed after the comma is left out, so 1,5.2 becomes 1,52.
        QTest::newRow("weight, point after the comma dropped") << "digitado" << "FI0001" << "1,5.2" << 1.52 << "";
        QTest::newRow("half units") << "digitado" << "BR0001" << "2,5" << 2.5 << "";
        // Zero lies inside the range the box states, 0 to 999.999, so it is refused as a line
        // quantity, with a different message from that of a badly written number.
        QTest::newRow("zero") << "digitado" << "FI0001" << "0" << 0.0 << corrija;
        // Two points can only separate thousands, even in a box of three decimals: the text is
        // read as 1000000, just above the limit of 999.999,999.
        QTest::newRow("past the printed cell") << "digitado" << "FI0001" << "1.000.000" << 0.0
                                               << QStringLiteral("A quantidade digitada em \"Quantidade\" não é válida:"
                                                                 " informe uma quantidade de 0,000 a 999.999,999, com até"
                                                                 " 3 casas decimais (ex.: 1,250).");
    }
    void editorDoPedido()
    {
        QFETCH(QString, modo);
        QFETCH(QString, referencia);
        QFETCH(QString, texto);
        QFETCH(double, quantidade);
        QFETCH(QString, recusa);
        QWidget tela;
        auto *lay = new QVBoxLayout(&tela);
        EditorItem editor;
        editor.monta(&tela);
        lay->addWidget(editor.caixa);
        editor.limpa();
        UiTest::show(&tela);
        editor.edtCodProd->setText(referencia);
        // The product is read before the quantity is entered, because the same text means
        // different things by product: 1.234 is 1234 units of AN0001 but 1.234 of FI0001.
        QVERIFY(editor.leProduto());
        entra(editor.edtQt, modo, texto);
        // Created after the typing, so the count of messages below covers le() alone: none when
        // the quantity is accepted, exactly one when it is refused.
        RecordingDialogs dialogs;
        EditorItem::Valores v;
        const bool aceito = editor.le(v);
        QCOMPARE(aceito, recusa.isEmpty());
        if (aceito) {
            QCOMPARE(dialogs.shown.size(), 0);
            QCOMPARE(v.qt, quantidade);
        } else {
            QCOMPARE(dialogs.shown.size(), 1);
            QCOMPARE(dialogs.last(), recusa);
        }
    }

    void linhaDeEntrada_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("unit, thousands typed") << "digitado" << "AN0001" << "1.234" << true;
        QTest::newRow("unit, fraction typed") << "digitado" << "AN0001" << "1.234,5" << false;
        QTest::newRow("weight, thousands typed") << "digitado" << "FI0001" << "1.234,5" << true;
        QTest::newRow("weight, thousands pasted") << "colado" << "FI0001" << "1.234,5" << true;
        QTest::newRow("unit, zero") << "digitado" << "AN0001" << "0" << false;
        QTest::newRow("weight, zero") << "digitado" << "FI0001" << "0,000" << false;
    }
    void linhaDeEntrada()
    {
        QFETCH(QString, modo);
        QFETCH(QString, referencia);
        QFETCH(QString, texto);
        QFETCH(bool, aceita);
        // The entry screen's quantity field, with its key filter.
        QLineEdit edtQt;
        InstalaFiltroQuantidade(&edtQt);
        UiTest::show(&edtQt);
        entra(&edtQt, modo, texto);
        bool ok = false;
        // The text must parse in every row, even for a zero or a fraction of a unit. Refusing
        // those is left to AdicionaItem, which knows the product through codprod.
        const double qt = ParseValor(edtQt.text(), &ok);
        QVERIFY(ok);

        NotasEntrada n;
        const int k = n.Inicia();
        const CabecalhoNotaEntrada c = cabecalho();
        ItemNotaEntrada item;
        item.codprod = Db::scalar(QStringLiteral("SELECT codprod FROM cadprod WHERE Referencia = ?"), {referencia}).toInt();
        item.digitado.quantidade = qt;
        item.digitado.preco = 10;
        item.cfop = QStringLiteral("1102");
        bool recusada = false;
        // Only Recusa counts as a refusal; an exception of another type is not caught here and
        // fails the test.
        try {
            n.AdicionaItem(k, c, item);
        } catch (const Extrato::Recusa &) {
            recusada = true;
        }
        QCOMPARE(!recusada, aceita);
        // AdicionaItem alone writes the row, as Salva is not called here. The key k belongs to
        // this run's note, so the query finds nothing after a refusal and the parsed quantity
        // after an acceptance.
        const QVariant gravada =
            Db::scalar(QStringLiteral("SELECT qtent FROM nfentradasitens WHERE numtransent = ?"), {k});
        QCOMPARE(gravada.isValid(), aceita);
        if (aceita)
            QCOMPARE(gravada.toDouble(), qt);
        // The note was opened only for this row and is dropped, whether or not its item was
        // accepted.
        n.Descarta(k);
    }

    // A number field that shows "0" selects it when reached from the
    // keyboard: what is typed replaces it (2, not 20 or 02).
    void focoDoTecladoSeleciona_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("Tab") << "tab";
        QTest::newRow("a handler's setFocus") << "setFocus";
        QTest::newRow("click") << "clique";
    }
    void focoDoTecladoSeleciona()
    {
        QFETCH(QString, como);
        QWidget tela;
        auto *lay = new QVBoxLayout(&tela);
        auto *antes = new QLineEdit(&tela);
        auto *qt = new QLineEdit(QStringLiteral("0"), &tela);
        InstalaFiltroQuantidade(qt);
        lay->addWidget(antes);
        lay->addWidget(qt);
        UiTest::show(&tela);
        UiTest::foca(antes);
        // With the cursor before the 0 and nothing selected, typing 2 would give 20, so the test
        // can tell a replaced text from an inserted one.
        qt->setCursorPosition(0);
        if (como == QLatin1String("tab"))
            QTest::keyClick(antes, Qt::Key_Tab);
        else if (como == QLatin1String("setFocus"))
            UiTest::foca(qt);
        else
            QTest::mouseClick(qt, Qt::LeftButton, {}, QPoint(2, qt->height() / 2));
        // keyClicks sends its keys to the widget it is given, focused or not, so the focus has to
        // be checked separately. Tab gets here because qt was created right after antes.
        QCOMPARE(QApplication::focusWidget(), qt);
        QTest::keyClicks(qt, QStringLiteral("2"));
        QCOMPARE(qt->text(), QStringLiteral("2"));
    }
};

// The fields, focus and clipboard used above need the application object that QTEST_MAIN creates;
// each test with a _data slot runs once for each of its rows.
QTEST_MAIN(TstQuantidades)
#include "tst_quantidades.moc"
