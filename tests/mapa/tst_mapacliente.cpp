/*
 * Checks the map screen without a web engine: how an address becomes a JavaScript literal, what
 * the generated page holds, which services the settings give, and what the form writes to disk.
 * LiteralDe cuts an assigned literal out of the page's script and LeLiteral decodes it, so an
 * address can be compared with what was typed. QtTest runs the slots in the order they are
 * declared. They share the settings file and Mapa.html in the program folder, so a test that
 * changes settings must restore them.
 */
#include "mapa/paginamapa.h"
#include "mapa/telasmapa.h"
#include "mapa/tfrmmapacliente.h"
#include "masterdata/clienteatual.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "shell/screenregistry.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <memory>

namespace {

using UiTest::show;
using UiTest::type;

const QString kSchema = QStringLiteral("tst_mapacliente");

// Reads a JavaScript string literal in single quotes back into its text;
// empty optional when the literal is not well formed or holds a character
// that must not stand raw inside a script element.
std::optional<QString> LeLiteral(const QString &lit)
{
    if (lit.size() < 2 || !lit.startsWith(QLatin1Char('\'')) || !lit.endsWith(QLatin1Char('\'')))
        return std::nullopt;
    QString r;
    for (int i = 1; i < lit.size() - 1; ++i) {
        const QChar c = lit.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char('&') || c.unicode() < 0x20 || c.unicode() > 0x7E)
            return std::nullopt;
        if (c != QLatin1Char('\\')) {
            r += c;
            continue;
        }
        // A backslash right before the closing quote escapes nothing: in 'A\' the index moves from
        // 2 to 3, which is the closing quote itself, and the literal is refused.
        if (++i >= lit.size() - 1)
            return std::nullopt;
        const QChar e = lit.at(i);
        if (e == QLatin1Char('n'))
            r += QLatin1Char('\n');
        else if (e == QLatin1Char('r'))
            r += QLatin1Char('\r');
        else if (e == QLatin1Char('u')) {
            bool ok = false;
            const uint u = lit.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok || i + 4 >= lit.size() - 1)
                return std::nullopt;
            r += QChar(char16_t(u));
            i += 4;
        } else if (e == QLatin1Char('\\') || e == QLatin1Char('\'') || e == QLatin1Char('"'))
            r += e;
        else
            return std::nullopt;
    }
    return r;
}

// The literal assigned to `variavel` in the page's script.
QString LiteralDe(const QString &pagina, const QString &variavel)
{
    // Matches a line indented by exactly two spaces, so the declaration "var origem;" is passed
    // over. From "  origem = 'X';" the result is 'X' with its quotes.
    const QString inicio = QStringLiteral("  ") + variavel + QStringLiteral(" = ");
    for (const QString &l : pagina.split(QLatin1Char('\n')))
        if (l.startsWith(inicio) && l.endsWith(QLatin1Char(';')))
            return l.mid(inicio.size(), l.size() - inicio.size() - 1);
    // No such line gives a null string, which LeLiteral refuses, so a missing assignment fails the
    // comparison instead of passing as an empty address.
    return {};
}

QByteArray LeArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Runs with a new dialog recorder for each test function and each data row, because init and
// cleanup surround every one of them. The database schema is prepared once for the whole run.
class TstMapaCliente : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // No web engine in the headless run: the screen writes the page only.
        qputenv("ZENTRIVO_SEM_NAVEGADOR", "1");
        TestDb::createFresh(kSchema);
        QVERIFY(QDir().mkpath(PastaPrograma()));
        // With no WHERE clause the address goes to every row. The screen is expected to join the
        // four parts with ' , ' as the origin.
        Db::exec(QStringLiteral("UPDATE cadempresa SET endereco = 'AV. SANTOS DUMONT', numero = '1500',"
                                " cidade = 'FORTALEZA', uf = 'CE'"));
    }

    // A new recorder starts its list afresh, so the counts in screen and cannotWrite cover that
    // test alone.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        RegistraTelasMapa();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmMapaCliente")));
    }

    // An address goes into the script as a literal that reads back as it was
    // typed, with nothing that could end the string or the script.
    void literal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "RUA A , 10 , FORTALEZA , CE" << "'RUA A , 10 , FORTALEZA , CE'";
        QTest::newRow("single quote") << "RUA D'AVILA" << "'RUA D\\'AVILA'";
        QTest::newRow("double quote") << "EDIFICIO \"SOL\"" << "'EDIFICIO \\\"SOL\\\"'";
        QTest::newRow("backslash") << "BLOCO A\\B" << "'BLOCO A\\\\B'";
        QTest::newRow("end of script") << "</script><script>alert(1)</script>"
                                       << "'\\u003C/script\\u003E\\u003Cscript\\u003Ealert(1)\\u003C/script\\u003E'";
        QTest::newRow("ampersand") << "A & B" << "'A \\u0026 B'";
        QTest::newRow("accents") << QStringLiteral("SÃO JOSÉ , Ç") << "'S\\u00C3O JOS\\u00C9 , \\u00C7'";
        QTest::newRow("beyond latin-1") << QStringLiteral("RUA € ✓") << "'RUA \\u20AC \\u2713'";
        QTest::newRow("line breaks") << "A\nB\rC\tD" << "'A\\nB\\rC\\u0009D'";
        // U+2028 counts as a line end in older JavaScript and would break the literal there if it
        // stood raw.
        QTest::newRow("line separator") << QStringLiteral("A\u2028B") << "'A\\u2028B'";
        QTest::newRow("empty") << "" << "''";
    }
    void literal()
    {
        QFETCH(QString, texto);
        QFETCH(QString, literal);
        QCOMPARE(LiteralJs(texto), literal);
        // The comparison above pins the exact spelling; this one decodes the result with the
        // strict reader, which also refuses quotes, angle brackets, ampersands and non-ASCII
        // characters left raw.
        QCOMPARE(LeLiteral(LiteralJs(texto)), std::optional<QString>(texto));
    }

    // The page: the installed library, the services of the settings, the
    // addresses as literals that read back as typed, the map and the panel.
    void pageStructure()
    {
        const QString origem = QStringLiteral("AV. SANTOS DUMONT , 1500 , FORTALEZA , CE");
        const QString destino = QStringLiteral("RUA D'ÁVILA \"B\" \\ </script> , 7 , SÃO PAULO , SP");
        MapaConfig cfg;
        cfg.leaflet = QStringLiteral("/opt/leaflet 1.7");
        cfg.tiles = QStringLiteral("https://tiles.exemplo/{z}/{x}/{y}.png");
        cfg.atribuicao = QStringLiteral("&copy; <a href=\"x\">OSM</a>");
        cfg.rotas = QStringLiteral("http://127.0.0.1:5000");
        cfg.geocodificador = QStringLiteral("http://127.0.0.1:5001");
        const QString pagina = PaginaMapa(origem, destino, cfg);
        const QStringList l = pagina.split(QLatin1Char('\n'));
        QVERIFY(l[0].startsWith(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"")));
        QCOMPARE(l[1], QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
        QVERIFY(l[3].contains(QStringLiteral("text/html; charset=iso-8859-1")));
        QVERIFY(l[4].endsWith(QStringLiteral(" - Traçar rota</title>")));
        QCOMPARE(l[5], QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"file:///opt/leaflet%201.7/leaflet.css\" />"));
        QCOMPARE(l[6], QStringLiteral("<script src=\"file:///opt/leaflet%201.7/leaflet.js\" type=\"text/javascript\"></script>"));
        QCOMPARE(l.mid(8, 5), QStringList({"var map;", "var directionsPanel;", "var directions;", "var origem;",
                                           "var destino;"}));
        QCOMPARE(l[13], QStringLiteral("var servicos = {tiles: ") + LiteralJs(cfg.tiles) + QStringLiteral(", atribuicao: ")
                            + LiteralJs(cfg.atribuicao) + QStringLiteral(", rotas: 'http://127.0.0.1:5000', "
                                                                         "geocodificador: 'http://127.0.0.1:5001'};"));
        const int onload = l.indexOf(QStringLiteral("window.onload = function() {"));
        QVERIFY(onload > 13);
        const QString script = l.mid(onload).join(QLatin1Char('\n'));
        // Each search starts where the last match ended, so the parts must stand in this order:
        // the library is tested for before L.map uses it, and both addresses are assigned before
        // load receives them.
        int pos = 0;
        for (const QString &p : {QStringLiteral("directionsPanel = document.getElementById(\"route\")"),
                                 QStringLiteral("typeof L === \"undefined\""),
                                 QStringLiteral("map = L.map(\"map\").setView([-23.547779, -46.639366], 12)"),
                                 QStringLiteral("L.tileLayer(servicos.tiles"), QStringLiteral("origem = '"),
                                 QStringLiteral("destino = '"), QStringLiteral("directions = new Rota(map, directionsPanel)"),
                                 QStringLiteral("directions.load(origem, destino)")}) {
            const int i = script.indexOf(p, pos);
            QVERIFY2(i >= 0, qPrintable(p));
            pos = i + p.size();
        }
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("origem"))), std::optional<QString>(origem));
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("destino"))), std::optional<QString>(destino));
        // Two script elements, each closed once: the address closes none.
        QCOMPARE(pagina.count(QStringLiteral("</script>")), 2);
        // The two are the library reference and the page's own script. The destination contains a
        // closing tag, so writing it raw would raise the closing count to 3.
        QCOMPARE(pagina.count(QStringLiteral("<script")), 2);
        QVERIFY(pagina.contains(QStringLiteral("#map { width: 710px; height: 480px; }")));
        const int fimHead = l.indexOf(QStringLiteral("</head>"));
        QCOMPARE(l.mid(fimHead), QStringList({"</head>", "<body>", "<div id=\"map\"></div>",
                                              "<form action=\"#\" method=\"POST\"></form>",
                                              "<div id=\"route\"></div>", "</body>", "</html>", ""}));
    }

    // Defaults: the installed library, the public tile, routing and address
    // servers.
    void defaults()
    {
        // Depends on the settings holding no mapa entries at this point; screen, which adds one,
        // runs later and removes the group.
        const MapaConfig c = ConfigMapa();
        QCOMPARE(c.leaflet, QStringLiteral("/usr/share/javascript/leaflet"));
        QCOMPARE(c.tiles, QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
        QCOMPARE(c.rotas, QStringLiteral("https://router.project-osrm.org"));
        QCOMPARE(c.geocodificador, QStringLiteral("https://nominatim.openstreetmap.org"));
        QVERIFY(c.atribuicao.contains(QStringLiteral("OpenStreetMap")));
    }

    // The screen: company to customer, the page written into the program
    // folder (an old one replaced), "Procurar" rewrites it from the edits.
    void screen()
    {
        {
            // The block ends the object's life before the form is built, and the QSettings
            // destructor writes pending changes to the file.
            QSettings ini(Settings::filePath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("mapa/rotas"), QStringLiteral("http://rotas.exemplo.com.br/"));
        }
        const QString arquivo = PastaPrograma() + QStringLiteral("/Mapa.html");
        {
            QFile velho(arquivo);
            QVERIFY(velho.open(QIODevice::WriteOnly));
            // If the form wrote over this without truncating, the tail of the 20000 characters
            // would remain behind a shorter page; the search below for 100 in a row detects that.
            velho.write(QByteArray(20000, 'x'));
        }
        clienteAtual() = ClienteAtual{};
        clienteAtual().codcli = 1;
        clienteAtual().endereco = QStringLiteral("RUA D'ÁVILA \"B\" \\ </script>");
        clienteAtual().numero = QStringLiteral("7");
        clienteAtual().cidade = QStringLiteral("SÃO PAULO");
        clienteAtual().uf = QStringLiteral("SP");

        TfrmMapaCliente f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Mapa"));
        QVERIFY(!f.WebBrowser1);
        QCOMPARE(f.edtOrigem->text(), QStringLiteral("AV. SANTOS DUMONT , 1500 , FORTALEZA , CE"));
        const QString destino = QStringLiteral("RUA D'ÁVILA \"B\" \\ </script> , 7 , SÃO PAULO , SP");
        QCOMPARE(f.edtDestino->text(), destino);
        QCOMPARE(f.urlAtual(), QUrl::fromLocalFile(arquivo));

        QByteArray bytes = LeArquivo(arquivo);
        QVERIFY(!bytes.contains(QByteArray(100, 'x')));
        // In the charset the page declares.
        QString pagina = QString::fromLatin1(bytes);
        QVERIFY(pagina.contains(QStringLiteral("Traçar rota")));
        QVERIFY(pagina.contains(QStringLiteral("rotas: 'http://rotas.exemplo.com.br'")));
        QCOMPARE(pagina, PaginaMapa(f.edtOrigem->text(), destino, ConfigMapa()));
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("destino"))), std::optional<QString>(destino));
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("origem"))),
                 std::optional<QString>(f.edtOrigem->text()));

        type(f.edtDestino, QStringLiteral("PRACA DO FERREIRA , CENTRO"));
        // The file is read straight after the click, so the button's handler has to write it
        // before returning.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        pagina = QString::fromLatin1(LeArquivo(arquivo));
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("destino"))),
                 std::optional<QString>(QStringLiteral("PRACA DO FERREIRA , CENTRO")));
        QCOMPARE(dialogs->shown.size(), 0);

        QTest::mouseClick(f.btnSair, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        // Removing the group drops the keys below it as well. Without this, cannotWrite would find
        // the example server instead of the default one.
        QSettings(Settings::filePath(), QSettings::IniFormat).remove(QStringLiteral("mapa"));
    }

    // A page that cannot be written is reported, and nothing is shown.
    void cannotWrite()
    {
        const QString arquivo = PastaPrograma() + QStringLiteral("/Mapa.html");
        // mkpath cannot put a folder where a file stands, so the page left by screen goes first.
        // The return value is ignored because the file may not exist.
        QFile::remove(arquivo);
        QVERIFY(QDir().mkpath(arquivo + QStringLiteral("/ocupado")));   // a folder in the file's place
        // The form is not shown: constructing it is enough to attempt the write and report the
        // failure.
        TfrmMapaCliente f;
        QCOMPARE(dialogs->count(Dialogs::Kind::Error), 1);
        QVERIFY(dialogs->last().startsWith(QStringLiteral("Não foi possível gravar o arquivo ")));
        QVERIFY(f.urlAtual().isEmpty());
        // With the folder gone the same form recovers through the button: the write succeeds and
        // urlAtual, empty until now, is set.
        QVERIFY(QDir(arquivo).removeRecursively());
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QCOMPARE(f.urlAtual(), QUrl::fromLocalFile(arquivo));
        QVERIFY(LeArquivo(arquivo).contains("rotas: 'https://router.project-osrm.org'"));
    }
};

// Supplies main. The .moc include after it is needed because the Q_OBJECT class is defined in a
// source file, not a header.
QTEST_MAIN(TstMapaCliente)
#include "tst_mapacliente.moc"
