/*
 * Checks shop labels from the figures printed on them to the bytes that leave for the printer.
 * Product records built in memory go through the label builders into an Etiqueta, a list of placed
 * texts and bars, which is then either turned into PPLA, PPLB or ZPL II commands or drawn as the
 * preview image. The commands are compared with recorded files, and their text positions are read
 * back and compared with the preview, so the printer languages and the drawing are held to one
 * layout. The remaining tests cover check digits, splitting quantities over labels, and finding
 * and opening the port, with Windows paths mapped under the drive root of the settings.
 */
#include "banking/recusa.h"
#include "followup/ean13.h"
#include "followup/etiquetas.h"
#include "followup/linguagensetiqueta.h"
#include "platform/settings.h"
#include "tests/common/testdb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlField>
#include <QTest>

namespace {

// The folder comes from the environment, so ZENTRIVO_TEST_SOURCE_DIR has to be set for linguagens
// to find its recorded files.
QString caso(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/followup/casos/etiquetas/") + nome;
}

// A product row made without a query, carrying the five fields these tests give the label
// builders. A product counts as gold when ouro is "S", and pesoAU is then its weight.
QSqlRecord produto(const QString &descricao, const QString &ean, const QString &referencia, const QString &ouro = "N",
                   double pesoAU = 0)
{
    QSqlRecord r;
    const QList<QPair<QString, QVariant>> campos{{"descricao", descricao}, {"ean13", ean}, {"referencia", referencia},
                                                 {"Ouro", ouro}, {"PesoAU", pesoAU}};
    for (const auto &c : campos) {
        // The field has to be appended first: setValue by name has no effect on a record that
        // lacks the field. Its type is taken from the value, so PesoAU is a double and the others
        // are strings.
        r.append(QSqlField(c.first, c.second.metaType()));
        r.setValue(c.first, c.second);
    }
    return r;
}

// Where a Windows path lies on this machine: backslashes become slashes and the two characters of
// the drive are dropped, so C:\etq\saida.prn is /etq/saida.prn under the drive root. Letter case
// is kept as given.
QString disco(const QString &windows)
{
    QString t = windows;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return Settings::instance().driveRoot() + t.mid(2);
}

// Where each text of a label's bytes ends at the bottom, counted down from
// the label's top, in the order the texts were sent: "DATA@ROW". Each
// language read by its own rule: PPLA rows count up from the bottom; PPLB
// and ZPL II place the text's top edge, the text being as high as its font
// (PPLB fonts 1-5: 12, 16, 20, 24, 48 dots) times the vertical multiplier.
QStringList basesDosTextos(ModeloEtiqueta modelo, const QByteArray &bytes, int altura)
{
    QStringList out;
    // A PPLA record has fixed columns: row at 7 to 10, column at 11 to 14, data from 15 on. In
    // 111100000900010LOJA the row is 0090, so on a label 120 dots high the text comes out as
    // LOJA@30. Records that don't fit this shape are skipped.
    if (modelo == ModeloEtiqueta::Ppla) {
        for (const QByteArray &l : bytes.split('\r')) {
            // rotation, font 1-9, multipliers, "000", row, column, data
            if (l.size() > 15 && l.at(1) >= '1' && l.at(1) <= '9' && l.mid(4, 3) == "000")
                out << QStringLiteral("%1@%2").arg(QString::fromLatin1(l.mid(15))).arg(altura - l.mid(7, 4).toInt());
        }
    } else if (modelo == ModeloEtiqueta::Pplb) {
        // The captures are column, row, font, vertical multiplier and data. A10,20,0,3,1,2,N,"X"
        // has its top at 20 in font 3 doubled, so it ends at 20 + 20 * 2 = 60.
        static const QRegularExpression re(QStringLiteral("^A(\\d+),(\\d+),\\d,(\\d),\\d+,(\\d+),N,\"(.*)\"$"));
        // Entry 0 is a filler, so that the font number read from the command indexes its height
        // directly.
        static const int fonte[] = {0, 12, 16, 20, 24, 48};
        for (const QByteArray &l : bytes.split('\n'))
            if (const auto m = re.match(QString::fromLatin1(l)); m.hasMatch())
                out << QStringLiteral("%1@%2").arg(m.captured(5)).arg(m.captured(2).toInt()
                                                                       + fonte[m.captured(3).toInt()] * m.captured(4).toInt());
    } else {
        // The font height is given in dots within the command itself, so the bottom edge is the
        // row plus that height, with no table or multiplier.
        static const QRegularExpression re(QStringLiteral("^\\^FO(\\d+),(\\d+)\\^A0N,(\\d+),\\d+\\^FH\\^FD(.*)\\^FS$"));
        for (const QByteArray &l : bytes.split('\n'))
            if (const auto m = re.match(QString::fromLatin1(l)); m.hasMatch())
                out << QStringLiteral("%1@%2").arg(m.captured(4)).arg(m.captured(2).toInt() + m.captured(3).toInt());
    }
    return out;
}

// The lowest row (label dots from the top) the preview inks for one text
// drawn alone; -1 when nothing is drawn.
int baseNaPrevia(const ElementoEtiqueta &texto)
{
    // The text gets a label of its own so that no other element's ink can be taken for its lowest
    // row.
    Etiqueta so;
    so.elementos << texto;
    const QImage img = ImagemDaEtiqueta(so);
    // Scanning upwards from the last row makes the first dark pixel found the lowest one. Faint
    // antialiasing, with a grey of 128 or more, doesn't count as ink.
    for (int y = img.height() - 1; y >= 0; --y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                return y / 2;   // two pixels a dot
    return -1;
}

} // namespace

class TstEtiquetas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestDb::createFresh(QStringLiteral("tst_etiquetas")); }

    // The twelve digits are weighted 1 and 3 in turn from the left, and the check digit brings the
    // sum up to a multiple of 10. For 400638133393 that is 20 + 3 * 23 = 89, so the digit is 1.
    void digitoEAN13_data()
    {
        QTest::addColumn<QString>("doze");
        QTest::addColumn<QString>("digito");
        QTest::newRow("sum 96 gives 4") << "789123450001" << "4";
        QTest::newRow("classic example") << "400638133393" << "1";
        QTest::newRow("book") << "978020137962" << "4";
        // The distance to the next ten must wrap here: the digit is 0, not 10.
        QTest::newRow("sum a multiple of 10") << "000000000000" << "0";
        // Input that isn't exactly twelve digits gives an empty string rather than a refusal.
        QTest::newRow("11 digits") << "78912345000" << "";
        QTest::newRow("letters") << "78912345000A" << "";
    }
    void digitoEAN13()
    {
        QFETCH(QString, doze);
        QFETCH(QString, digito);
        QCOMPARE(CalculaDigitoEAN13(doze), digito);
    }

    void eanValido_data()
    {
        QTest::addColumn<QString>("ean");
        QTest::addColumn<bool>("valido");
        QTest::newRow("valid") << "7891234500014" << true;
        QTest::newRow("wrong check digit") << "7891234500011" << false;
        // Read as 0036000291452, whose first twelve digits sum to 16 + 3 * 14 = 58, so its last
        // digit 2 is right.
        QTest::newRow("12-digit UPC with its leading zero") << "036000291452" << true;
        QTest::newRow("stored with leading zeros and blanks") << " 0036000291452 " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a number") << "78912345A0014" << false;
        // The extra leading digit is 1, not a zero that could be dropped, so the code stays too
        // long even though its last thirteen digits are valid.
        QTest::newRow("14 digits") << "17891234500014" << false;
    }
    void eanValido()
    {
        QFETCH(QString, ean);
        QFETCH(bool, valido);
        QCOMPARE(EAN13Valido(ean), valido);
    }

    // Blanks and leading zeros are stripped, then what is left is filled with zeros to thirteen:
    // 000789 becomes 789 and then ten zeros and 789. The check digit plays no part in this, since
    // 789 is printed without being a valid code.
    void eanImpresso_data()
    {
        QTest::addColumn<QString>("armazenado");
        QTest::addColumn<QString>("impresso");
        QTest::newRow("13 digits") << "7891234500014" << "7891234500014";
        QTest::newRow("UPC zero-padded to 13") << "036000291452" << "0036000291452";
        QTest::newRow("blanks and zeros dropped first") << "  000789" << "0000000000789";
        QTest::newRow("longer than 12 once stripped: as stored") << "17891234500014" << "17891234500014";
        QTest::newRow("zero alone") << "000" << "0000000000000";
    }
    void eanImpresso()
    {
        QFETCH(QString, armazenado);
        QFETCH(QString, impresso);
        QCOMPARE(EANImpresso(armazenado), impresso);
    }

    // Full labels come first and the remainder last: 23 at 10 is 10, 10 and 3. The parts add up to
    // the quantity, and an exact division adds no label of 0.
    void divideEmEtiquetas_data()
    {
        QTest::addColumn<qint64>("quantidade");
        QTest::addColumn<qint64>("porEtiqueta");
        QTest::addColumn<QList<qint64>>("etiquetas");
        QTest::newRow("23 at 10") << qint64(23) << qint64(10) << QList<qint64>{10, 10, 3};
        QTest::newRow("5 at 10") << qint64(5) << qint64(10) << QList<qint64>{5};
        QTest::newRow("20 at 10: no remainder label") << qint64(20) << qint64(10) << QList<qint64>{10, 10};
        QTest::newRow("all on one") << qint64(7) << qint64(7) << QList<qint64>{7};
    }
    void divideEmEtiquetas()
    {
        QFETCH(qint64, quantidade);
        QFETCH(qint64, porEtiqueta);
        QFETCH(QList<qint64>, etiquetas);
        QCOMPARE(DivideEmEtiquetas(quantidade, porEtiqueta), etiquetas);
    }

    // Both figures must be at least 1; anything less throws Recusa instead of giving an empty
    // list, which a caller could take for nothing to print.
    void divideRecusa_data()
    {
        QTest::addColumn<qint64>("quantidade");
        QTest::addColumn<qint64>("porEtiqueta");
        QTest::newRow("quantity 0") << qint64(0) << qint64(10);
        QTest::newRow("negative quantity") << qint64(-3) << qint64(10);
        QTest::newRow("0 a label") << qint64(10) << qint64(0);
        QTest::newRow("negative a label") << qint64(10) << qint64(-1);
    }
    void divideRecusa()
    {
        QFETCH(qint64, quantidade);
        QFETCH(qint64, porEtiqueta);
        QVERIFY_THROWS_EXCEPTION(Recusa, DivideEmEtiquetas(quantidade, porEtiqueta));
    }

    // Text is read in Brazilian notation: the point groups thousands, so 1.000 is a thousand, and
    // the comma starts decimals, so 1,5 is a fraction and is refused.
    void leQuantidade_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("valor");   // 0: refused
        QTest::newRow("whole") << "3" << qint64(3);
        QTest::newRow("thousands point") << "1.000" << qint64(1000);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("negative") << "-2" << qint64(0);
        QTest::newRow("fraction") << "1,5" << qint64(0);
        QTest::newRow("letters") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void leQuantidade()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, valor);
        if (valor > 0) {
            QCOMPARE(LeQuantidadeEtiquetas(texto, "Qt. Etiquetas:"), valor);
            return;
        }
        try {
            LeQuantidadeEtiquetas(texto, "Qt. Etiquetas:");
            QFAIL("accepted");
        } catch (const Recusa &e) {
            // The refusal has to carry the caption passed in, so that the user can tell which box
            // was wrong.
            QVERIFY(e.mensagem().contains("Qt. Etiquetas:"));
        }
    }

    // The same label in each printer language, byte for byte.
    void linguagens_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QString>("pasta");
        QTest::newRow("PPLA") << int(ModeloEtiqueta::Ppla) << "ppla";
        QTest::newRow("PPLB") << int(ModeloEtiqueta::Pplb) << "pplb";
        QTest::newRow("ZPL II") << int(ModeloEtiqueta::ZplII) << "zpl";
    }
    void linguagens()
    {
        QFETCH(int, modelo);
        QFETCH(QString, pasta);
        Etiqueta e = EtiquetaSimples("JOIAS BELLA LTDA MATRIZ", produto("ANEL SOLITARIO OURO BRANCO", "7891234500014", "123"),
                                     "123", false);
        // With two copies, the recorded files also pin how each language states the copy count.
        e.copias = 2;
        ConfiguracaoEtiquetadora cfg;
        cfg.modelo = ModeloEtiqueta(modelo);
        QFile f(caso(pasta + "/esperado.prn"));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        // Control characters and line ends count too, so a deliberate change to the commands of a
        // language needs its esperado.prn changed along with it.
        QCOMPARE(ComandosEtiqueta(cfg, {e}), f.readAll());
    }

    // Every language puts a label's texts where the preview draws them: the
    // same bottom edge, so the same order from top to bottom (the company
    // name above the description above the reference).
    void linhasComoNaPrevia_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::newRow("PPLA") << int(ModeloEtiqueta::Ppla);
        QTest::newRow("PPLB") << int(ModeloEtiqueta::Pplb);
        QTest::newRow("ZPL II") << int(ModeloEtiqueta::ZplII);
    }
    void linhasComoNaPrevia()
    {
        QFETCH(int, modelo);
        ConfiguracaoEtiquetadora cfg;
        cfg.modelo = ModeloEtiqueta(modelo);
        const QList<Etiqueta> etiquetas = {
            EtiquetaSimples("JOIAS BELLA", produto("ANEL SOLITARIO", "7891234500014", "123"), "123", false),
            EtiquetaPar(produto("BRINCO GOTA", "7891234500014", "12"), produto("BRINCO ARGOLA", "7891234500014", "13"),
                        false),
            EtiquetaJoia(false, "AN12345", 10, 2024, 1)};
        for (const Etiqueta &e : etiquetas) {
            QStringList naPrevia;
            for (const ElementoEtiqueta &el : e.elementos) {
                if (el.tipo != ElementoEtiqueta::Tipo::Texto)
                    continue;
                // vertical counts up from the label's bottom edge while the image and
                // basesDosTextos count down from the top. On a height of 120, a vertical of 90 is
                // row 30.
                const int base = kAlturaEtiqueta - el.vertical;
                // The preview stands the text on its row (a pixel of
                // antialiasing either side).
                QVERIFY2(qAbs(baseNaPrevia(el) - base) <= 1, qPrintable(el.dados));
                naPrevia << QStringLiteral("%1@%2").arg(el.dados.trimmed()).arg(base);
            }
            // With fewer than two texts the comparison below would say nothing about their order.
            QVERIFY(naPrevia.size() >= 2);
            QStringList enviados = basesDosTextos(cfg.modelo, ComandosEtiqueta(cfg, {e}), kAlturaEtiqueta);
            // The builders pad some texts with blanks, which are trimmed here as they were for
            // naPrevia. The split is at the last @, so an @ inside the data stays in the text.
            for (QString &t : enviados)
                t = t.section(QLatin1Char('@'), 0, -2).trimmed() + QLatin1Char('@') + t.section(QLatin1Char('@'), -1);
            // Comparing whole lists checks the data, the row and the sending order at once, and
            // fails if a text is missing or sent twice.
            QCOMPARE(enviados, naPrevia);
        }
    }

    // With no printer model chosen the result is empty bytes, not a refusal, even for a label that
    // asks for a copy.
    void nenhumModeloNadaEnvia()
    {
        ConfiguracaoEtiquetadora cfg;
        cfg.modelo = ModeloEtiqueta::Nenhuma;
        QVERIFY(ComandosEtiqueta(cfg, {EtiquetaJoia(true, "BR12345", 10, 2024, 1)}).isEmpty());
    }

    void semCopiasNaoImprime()
    {
        ConfiguracaoEtiquetadora cfg;
        cfg.limparMemoria = false;
        for (auto m : {ModeloEtiqueta::Ppla, ModeloEtiqueta::Pplb, ModeloEtiqueta::ZplII}) {
            cfg.modelo = m;
            const QByteArray uma = ComandosEtiqueta(cfg, {EtiquetaJoia(false, "AN12345", 10, 2024, 1)});
            // The second label asks for 0 copies and must add not a single byte, in any of the
            // three languages, to what the first gives alone.
            const QByteArray comZero =
                ComandosEtiqueta(cfg, {EtiquetaJoia(false, "AN12345", 10, 2024, 1), EtiquetaJoia(false, "AN9", 5, 2024, 0)});
            QCOMPARE(comZero, uma);
        }
    }

    // Text that would start a printer command stays data.
    void textoNaoViraComando()
    {
        ConfiguracaoEtiquetadora cfg;
        cfg.limparMemoria = false;
        Etiqueta e;
        // Holds the characters that mean something to one language or another: ^ and ~ start ZPL
        // commands, _ starts a hex escape after ^FH, a carriage return ends a PPLA record and a
        // quote closes PPLB data. The ç shows that accents are reduced to plain letters.
        e.elementos << ElementoEtiqueta::texto(0, 1, 1, 1, 10, 10, "A^XZ~B_\r\"ç");
        cfg.modelo = ModeloEtiqueta::ZplII;
        const QByteArray zpl = ComandosZPL(cfg, {e});
        // The underscore must be escaped as well, as _5F, or the printer would read it and the
        // characters after it as a hex code.
        QVERIFY(zpl.contains("^FH^FDA_5EXZ_7EB_5F \"c^FS"));
        QCOMPARE(zpl.count("^XZ"), 1);
        cfg.modelo = ModeloEtiqueta::Pplb;
        // PPLB keeps ^ and ~ as they are but needs the quote escaped with a backslash. The
        // carriage return becomes a blank in all three languages.
        QVERIFY(ComandosPPLB(cfg, {e}).contains("N,\"A^XZ~B_ \\\"c\"\n"));
        QVERIFY(ComandosPPLA(cfg, {e}).contains("111100000100010A^XZ~B_ \"c\r"));
    }

    void etiquetasJoia()
    {
        // The letters of the reference are set apart from its number. The second text is the
        // year's last two digits and the value rounded to a whole number and padded to four:
        // 1234.6 gives 1235, and 7 gives 0007. The last argument becomes the copy count.
        const Etiqueta b = EtiquetaJoia(true, "BR12345", 1234.6, 2024, 3);
        QCOMPARE(b.copias, 3);
        QCOMPARE(b.elementos.size(), 2);
        QCOMPARE(b.elementos[0].dados, QString("REF BR 12345"));
        QCOMPARE(b.elementos[1].dados, QString("COD 24 1235"));
        // The first argument turns the label round: orientacao 2 with the code at vertical 90,
        // against 0 and 30 when it is false.
        QCOMPARE(b.elementos[0].orientacao, 2);
        QCOMPARE(b.elementos[1].vertical, 90);
        const Etiqueta a = EtiquetaJoia(false, "AN7", 7, 2024, 1);
        QCOMPARE(a.elementos[1].dados, QString("COD 24 0007"));
        QCOMPARE(a.elementos[1].vertical, 30);
        QCOMPARE(a.elementos[0].orientacao, 0);
    }

    void etiquetaOuroEPar()
    {
        const QSqlRecord ouro = produto("ANEL OURO", "7891234500014", "77", "S", 2.5);
        const Etiqueta s = EtiquetaSimples("LOJA", ouro, "77", false);
        // For a gold product this fixed text takes the place of the company name, and the third
        // text shows the weight with two decimals. With the last argument true, that third text is
        // the code padded to six digits instead.
        QCOMPARE(s.elementos[0].dados, QString("4R OURO 18K 750"));
        QCOMPARE(s.elementos[2].dados, QString("2,50  AU"));
        QCOMPARE(EtiquetaSimples("LOJA", ouro, "77", true).elementos[2].dados, QString("000077"));
        const Etiqueta par = EtiquetaPar(produto("BRINCO GOTA", "036000291452", "12"),
                                         produto("BRINCO ARGOLA GRANDE", "x", "A1"), false);
        QCOMPARE(par.elementos[0].dados, QString("0036000291452"));
        QCOMPARE(par.elementos[1].dados, QString("x"));   // not a number: as stored
        // Both products share one text line. Each description is cut or padded to 14 characters
        // with four blanks between them, so the second starts at column 18.
        QCOMPARE(par.elementos[2].dados, QString("BRINCO GOTA   " "    " "BRINCO ARGOLA "));
        // Six digits and twelve blanks bring the second code to column 18 too, under its
        // description. A1 isn't a number, so it gets no zeros.
        QCOMPARE(par.elementos[3].dados, QString("000012") + QString(12, ' ') + "A1");
        // An empty second record stands for a pair with one product: its bar code is left out and
        // three elements remain instead of four.
        QCOMPARE(EtiquetaPar(produto("BRINCO", "1", "5"), QSqlRecord(), false).elementos.size(), 3);
    }

    // Windows counts ports from 1 and Linux devices from 0, so LPT1 is lp0 and COM2 is ttyS1.
    void portas_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("dispositivo");
        QTest::newRow("LPT1") << "LPT1" << "/dev/lp0";
        QTest::newRow("lpt3 any case") << "lpt3" << "/dev/lp2";
        QTest::newRow("COM2") << "COM2" << "/dev/ttyS1";
        QTest::newRow("USB") << "USB" << "/dev/usb/lp0";
    }
    void portas()
    {
        QFETCH(QString, porta);
        QFETCH(QString, dispositivo);
        QCOMPARE(DispositivoDaPorta(porta), dispositivo);
    }

    void enviaParaArquivo()
    {
        QVERIFY(QDir().mkpath(disco("C:\\etq")));
        // Sent with a capital E although the folder on disk is etq: the path must be matched
        // without regard to case, as Windows does, or the file would not be where the next lines
        // look for it.
        EnviaParaPorta("C:\\Etq\\saida.prn", "^XA^XZ");
        QFile f(disco("C:\\etq\\saida.prn"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("^XA^XZ"));
    }

    void portaQueNaoAbreRecusada_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::newRow("missing folder") << "C:\\naoexiste\\saida.prn";
        QTest::newRow("a folder") << "C:\\etq";
        QTest::newRow("empty") << "";
        QTest::newRow("printer not attached") << "LPT3";
    }
    void portaQueNaoAbreRecusada()
    {
        QFETCH(QString, porta);
        // Made here as well, so that the row naming a folder finds one even when this test runs
        // alone.
        QVERIFY(QDir().mkpath(disco("C:\\etq")));
        // Where the device exists the port could open, and the commands would go to a real
        // printer.
        if (porta == "LPT3" && QFile::exists("/dev/lp2"))
            QSKIP("this machine has a third parallel port");
        try {
            EnviaParaPorta(porta, "N\nP1\n");
            QFAIL("accepted");
        } catch (const Recusa &e) {
            QVERIFY2(e.mensagem().contains("Não foi possível abrir a porta"), qPrintable(e.mensagem()));
            QVERIFY(e.mensagem().contains(porta));
        }
        // A refused send must not have created the missing folder on its way.
        QVERIFY(!QFile::exists(disco("C:\\naoexiste")));
    }

    void portaDoArquivoSys()
    {
        const QString sys = disco("C:\\bkp\\sys.txt");
        // A file left by an earlier run would hide the first case, in which a missing file gives
        // an empty port and no error.
        QFile::remove(sys);
        QCOMPARE(PortaDoArquivoSys(), QString());
        QVERIFY(QDir().mkpath(disco("C:\\bkp")));
        auto grava = [&](const QByteArray &conteudo) {
            // The file is local to the lambda, so it is closed and its contents flushed before
            // PortaDoArquivoSys reads it.
            QFile f(sys);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(conteudo);
        };
        // The port is on the second line and is taken without the blanks around it.
        grava("servidor\r\n  C:\\etq\\zebra.prn  \r\n");
        QCOMPARE(PortaDoArquivoSys(), QString("C:\\etq\\zebra.prn"));
        grava("servidor\r\nLPT2\r\n");   // five characters or fewer: the choices stay
        QCOMPARE(PortaDoArquivoSys(), QString());
        grava("servidor\r\n");
        QCOMPARE(PortaDoArquivoSys(), QString());
    }

    // The preview draws the EAN-13 bars (through libzint) where the label has them.
    void imagemDaEtiqueta()
    {
        const Etiqueta e = EtiquetaSimples("LOJA", produto("ANEL", "7891234500014", "1"), "1", false);
        const QImage img = ImagemDaEtiqueta(e);
        QCOMPARE(img.size(), QSize(1600, 240));
        // A row through the middle of the bars: many black-white changes.
        const int y = (120 - 25 - 30) * 2;
        // The row is 65 dots from the top, pixel 130. An EAN-13 symbol has 30 bars and so 60
        // edges; asking for 40 leaves room for edges blurred by scaling while plain text or a
        // solid block would fall short.
        int trocas = 0;
        // Starts one pixel past the left end of the bars at dot 430, since each pixel is compared
        // with the one before it.
        for (int x = 430 * 2 + 1; x < img.width(); ++x)
            trocas += (qGray(img.pixel(x, y)) < 128) != (qGray(img.pixel(x - 1, y)) < 128);
        QVERIFY2(trocas >= 40, qPrintable(QString::number(trocas)));
        // Nothing drawn left of the bars on that row below the texts.
        for (int x = 0; x < 30 * 2; ++x)
            QCOMPARE(qGray(img.pixel(x, y)), 255);

        Etiqueta ruim;
        // Letters can't be encoded as EAN-13. The preview must show this in red rather than leave
        // the place blank or throw.
        ruim.elementos << ElementoEtiqueta::barras(0, 1, 2, 25, 430, "ABC", 65);
        const QImage r = ImagemDaEtiqueta(ruim);
        bool vermelho = false;
        for (int x = 0; x < r.width() && !vermelho; ++x)
            for (int yy = 0; yy < r.height() && !vermelho; ++yy)
                vermelho = qRed(r.pixel(x, yy)) > 200 && qGreen(r.pixel(x, yy)) < 80;
        QVERIFY(vermelho);
    }
};

// Drawing text into the preview needs a GUI application for its fonts, so the guiless main won't
// do here.
QTEST_MAIN(TstEtiquetas)
#include "tst_etiquetas.moc"
