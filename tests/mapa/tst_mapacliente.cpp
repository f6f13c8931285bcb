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
#include <QtTest>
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
    const QString inicio = QStringLiteral("  ") + variavel + QStringLiteral(" = ");
    for (const QString &l : pagina.split(QLatin1Char('\n')))
        if (l.startsWith(inicio) && l.endsWith(QLatin1Char(';')))
            return l.mid(inicio.size(), l.size() - inicio.size() - 1);
    return {};
}

QByteArray LeArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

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
        Db::exec(QStringLiteral("UPDATE cadempresa SET endereco = 'AV. SANTOS DUMONT', numero = '1500',"
                                " cidade = 'FORTALEZA', uf = 'CE'"));
    }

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
        QTest::newRow("line separator") << QStringLiteral("A\u2028B") << "'A\\u2028B'";
        QTest::newRow("empty") << "" << "''";
    }
    void literal()
    {
        QFETCH(QString, texto);
        QFETCH(QString, literal);
        QCOMPARE(LiteralJs(texto), literal);
        QCOMPARE(LeLiteral(LiteralJs(texto)), std::optional<QString>(texto));
    }

    // The page, line by line, as the map expects it.
    void pageStructure()
    {
        const QString origem = QStringLiteral("AV. SANTOS DUMONT , 1500 , FORTALEZA , CE");
        const QString destino = QStringLiteral("RUA D'ÁVILA \"B\" \\ </script> , 7 , SÃO PAULO , SP");
        const QString chave = QString(86, QLatin1Char('k'));
        const QString pagina = PaginaMapa(origem, destino, QStringLiteral("maps.example.com"), chave);
        const QStringList l = pagina.split(QLatin1Char('\n'));
        QVERIFY(l[0].startsWith(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"")));
        QCOMPARE(l[1], QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
        QCOMPARE(l[2], QStringLiteral("<head>"));
        QVERIFY(l[3].startsWith(QStringLiteral("<meta http-equiv=\"Content-Type\"")));
        QVERIFY(l[3].contains(QStringLiteral("text/html; charset=iso-8859-1")));
        QVERIFY(l[4].startsWith(QStringLiteral("<title>")));
        QVERIFY(l[4].endsWith(QStringLiteral(" - Traçar rota</title>")));
        QCOMPARE(l[5], QStringLiteral("<script src=\"http://maps.example.com/maps?file=api&amp;v=2&amp;key='") + chave
                           + QStringLiteral("'\" type=\"text/javascript\"></script>"));
        QCOMPARE(l[6], QStringLiteral("<script src=\"http://maps.example.com/maps?file=api&amp;v=2\""
                                      " type=\"text/javascript\"></script>"));
        QCOMPARE(l[7], QStringLiteral("<script type=\"text/javascript\">"));
        QCOMPARE(l.mid(8, 5), QStringList({"var map;", "var directionsPanel;", "var directions;", "var origem;",
                                           "var destino;"}));
        const QString script = l.mid(13, l.indexOf(QStringLiteral("</script>")) - 13).join(QLatin1Char('\n'));
        QVERIFY(script.startsWith(QStringLiteral("window.onload = function() {")));
        const QStringList passos = {
            QStringLiteral("new GMap2(document.getElementById(\"map\"), {size: new GSize(710, 480)})"),
            QStringLiteral("map.addControl(new GLargeMapControl())"),
            QStringLiteral("map.setCenter(new GLatLng(-23.547779, -46.639366), 12)"),
            QStringLiteral("directionsPanel = document.getElementById(\"route\")"),
            QStringLiteral("origem = '"),
            QStringLiteral("destino = '"),
            QStringLiteral("directions = new GDirections(map, directionsPanel)"),
            QStringLiteral("directions.load(origem + \" to \" + destino, {locale: \"pt_BR\"})"),
        };
        int pos = 0;
        for (const QString &p : passos) {
            const int i = script.indexOf(p, pos);
            QVERIFY2(i >= 0, qPrintable(p));
            pos = i + p.size();
        }
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("origem"))), std::optional<QString>(origem));
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("destino"))), std::optional<QString>(destino));
        // Three script elements, each closed once: the address closes none.
        QCOMPARE(pagina.count(QStringLiteral("</script>")), 3);
        QCOMPARE(pagina.count(QStringLiteral("<script")), 3);

        const int estilo = l.indexOf(QStringLiteral("<style type=\"text/css\">"));
        QVERIFY(estilo > l.indexOf(QStringLiteral("</script>")));
        const QString css = l.mid(estilo, 7).join(QLatin1Char('\n'));
        for (const QString &regra :
             {QStringLiteral("* { margin: 0; padding: 0; border: 0; font-family: Verdana, Arial, Helvetica, sans-serif; "
                             "font-size: 12px; }"),
              QStringLiteral("body { width: 780px; position: absolute; left: 50%; margin-left: -390px; margin-top: 20px; }"),
              QStringLiteral("input { border: 1px solid #666666; width: 300px; }"),
              QStringLiteral("form { margin-top: 20px; }"), QStringLiteral("form fieldset { padding: 10px; }"),
              QStringLiteral("</style>")})
            QVERIFY2(css.contains(regra), qPrintable(regra));
        QCOMPARE(l.mid(estilo + 7), QStringList({"</head>", "<body>", "<div id=\"map\"></div>",
                                                 "<form action=\"#\" method=\"POST\"></form>",
                                                 "<div id=\"route\"></div>", "</body>", "</html>", ""}));
    }

    // A host setting that is not a host name, and a key with odd characters,
    // cannot change what the page loads.
    void hostAndKey_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("src");
        QTest::newRow("host with port") << "mapas.local:8080" << "ABC-123"
                                        << "http://mapas.local:8080/maps?file=api&amp;v=2&amp;key='ABC-123'";
        QTest::newRow("host with a path") << "evil.example/x?" << "" << "http://maps.google.com/maps?file=api&amp;v=2&amp;key=''";
        QTest::newRow("host with a quote") << "a\"onload=\"x" << "" << "http://maps.google.com/maps?file=api&amp;v=2&amp;key=''";
        QTest::newRow("key with quotes") << "maps.google.com" << "a'\"<b"
                                         << "http://maps.google.com/maps?file=api&amp;v=2&amp;key='a%27%22%3Cb'";
    }
    void hostAndKey()
    {
        QFETCH(QString, host);
        QFETCH(QString, chave);
        QFETCH(QString, src);
        const QStringList l = PaginaMapa(QString(), QString(), host, chave).split(QLatin1Char('\n'));
        QCOMPARE(l[5], QStringLiteral("<script src=\"") + src + QStringLiteral("\" type=\"text/javascript\"></script>"));
    }

    // The screen: company to customer, the page written into the program
    // folder (an old one replaced), "Procurar" rewrites it from the edits.
    void screen()
    {
        {
            QSettings ini(Settings::filePath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("mapa/host"), QStringLiteral("mapas.exemplo.com.br"));
            ini.setValue(QStringLiteral("mapa/chave"), QStringLiteral("CHAVE-1"));
        }
        const QString arquivo = PastaPrograma() + QStringLiteral("/Mapa.html");
        {
            QFile velho(arquivo);
            QVERIFY(velho.open(QIODevice::WriteOnly));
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
        // Plain ASCII but for the title's "ç", in the charset the page declares.
        for (int i = 0; i < bytes.size(); ++i)
            QVERIFY2(uchar(bytes[i]) < 0x80 || uchar(bytes[i]) == 0xE7, qPrintable(QString::number(i)));
        QString pagina = QString::fromLatin1(bytes);
        QVERIFY(pagina.contains(QStringLiteral("Traçar rota")));
        QVERIFY(pagina.contains(QStringLiteral("http://mapas.exemplo.com.br/maps?file=api&amp;v=2&amp;key='CHAVE-1'")));
        QCOMPARE(pagina, PaginaMapa(f.edtOrigem->text(), destino, QStringLiteral("mapas.exemplo.com.br"),
                                    QStringLiteral("CHAVE-1")));
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("destino"))), std::optional<QString>(destino));
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("origem"))),
                 std::optional<QString>(f.edtOrigem->text()));

        type(f.edtDestino, QStringLiteral("PRACA DO FERREIRA , CENTRO"));
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        pagina = QString::fromLatin1(LeArquivo(arquivo));
        QCOMPARE(LeLiteral(LiteralDe(pagina, QStringLiteral("destino"))),
                 std::optional<QString>(QStringLiteral("PRACA DO FERREIRA , CENTRO")));
        QCOMPARE(dialogs->shown.size(), 0);

        QTest::mouseClick(f.btnSair, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QSettings(Settings::filePath(), QSettings::IniFormat).remove(QStringLiteral("mapa"));
    }

    // A page that cannot be written is reported, and nothing is shown.
    void cannotWrite()
    {
        const QString arquivo = PastaPrograma() + QStringLiteral("/Mapa.html");
        QFile::remove(arquivo);
        QVERIFY(QDir().mkpath(arquivo + QStringLiteral("/ocupado")));   // a folder in the file's place
        TfrmMapaCliente f;
        QCOMPARE(dialogs->count(Dialogs::Kind::Error), 1);
        QVERIFY(dialogs->last().startsWith(QStringLiteral("Não foi possível gravar o arquivo ")));
        QVERIFY(f.urlAtual().isEmpty());
        QVERIFY(QDir(arquivo).removeRecursively());
        // Default host and an empty key when the settings name none.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QCOMPARE(f.urlAtual(), QUrl::fromLocalFile(arquivo));
        QVERIFY(LeArquivo(arquivo).contains("http://maps.google.com/maps?file=api&amp;v=2&amp;key=''"));
    }
};

QTEST_MAIN(TstMapaCliente)
#include "tst_mapacliente.moc"
