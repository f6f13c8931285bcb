/*
 * Drives the map screen in a real web engine against a small HTTP server on the loopback and
 * checks what the page draws and says. Servicos runs in the test's own thread, so it answers only
 * while the event loop turns; Js and EsperaRota wait in a way that keeps it turning. Configura
 * writes the server's address into the settings before a form is built, the page's script then
 * calls the server, and the tests read the outcome back through JavaScript. The server's lists and
 * flag live for the whole run.
 */
#include "mapa/tfrmmapacliente.h"
#include "masterdata/clienteatual.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QTest>
#include <unistd.h>

namespace {

const QString kSchema = QStringLiteral("tst_maparota");
const QString kOrigem = QStringLiteral("AV. SANTOS DUMONT , 1500 , FORTALEZA , CE");
// Has to equal the customer fields set in initTestCase joined by ' , ', since drawsRoute compares
// it with the edit and with the decoded search.
const QString kDestino = QStringLiteral("RUA JOSÉ D'ÁVILA \"B\" , 7 , SÃO PAULO , SP");

// Stands in for the address search and the routing server on the loopback:
// each address gets a fixed point, and every route asked for is the same
// three-point route with three steps.
class Servicos : public QObject
{
public:
    QTcpServer servidor;
    QStringList buscas;      // the addresses searched, decoded
    QStringList rotas;       // the coordinates of each route asked for
    // When set, every address except kOrigem gets an empty result list.
    bool semEndereco = false;

    Servicos()
    {
        // No port is given, so the system picks a free one; base reads it back, which is why the
        // server must exist before Configura is called with its address.
        servidor.listen(QHostAddress::LocalHost);
        connect(&servidor, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting clients, hence the loop.
            while (QTcpSocket *s = servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                // Each connection collects its request in a buffer of its own, kept alive by the
                // copy of the pointer inside the lambda.
                auto pedido = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, this, [this, s, pedido] {
                    *pedido += s->readAll();
                    // Headers may arrive in pieces, so the answer waits for the blank line that
                    // ends them; only the request line is needed after that.
                    if (!pedido->contains("\r\n\r\n"))
                        return;
                    responde(s, pedido->left(pedido->indexOf("\r\n")));
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort()); }

private:
    void responde(QTcpSocket *s, const QByteArray &linha)
    {
        const QList<QByteArray> partes = linha.split(' ');
        const QUrl url(QString::fromLatin1(partes.value(1)));
        int codigo = 200;
        QByteArray corpo;
        if (url.path() == QLatin1String("/search")) {
            const QString q = QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            buscas << q;
            QJsonArray r;
            if (q == kOrigem)
                r.append(QJsonObject{{"lat", "-3.7319"}, {"lon", "-38.5267"}});
            else if (!semEndereco)
                r.append(QJsonObject{{"lat", "-3.7400"}, {"lon", "-38.5000"}});
            corpo = QJsonDocument(r).toJson(QJsonDocument::Compact);
        } else if (url.path().startsWith(QLatin1String("/route/v1/driving/"))) {
            // 18 is the length of the prefix tested above, so what is left is the coordinate list.
            rotas << url.path().mid(18);
            // Coordinates are in GeoJSON order, longitude first, while the search answers above
            // name latitude and longitude.
            const QJsonArray coords{QJsonArray{-38.5267, -3.7319}, QJsonArray{-38.5100, -3.7350},
                                    QJsonArray{-38.5000, -3.7400}};
            const QJsonArray passos{
                QJsonObject{{"name", "Avenida Santos Dumont"}, {"distance", 1200.0},
                            {"maneuver", QJsonObject{{"type", "depart"}}}},
                QJsonObject{{"name", "Rua José D'Ávila"}, {"distance", 1300.0},
                            {"maneuver", QJsonObject{{"type", "turn"}, {"modifier", "right"}}}},
                QJsonObject{{"name", ""}, {"distance", 0.0}, {"maneuver", QJsonObject{{"type", "arrive"}}}}};
            const QJsonObject rota{{"distance", 2500.0}, {"duration", 420.0},
                                   {"geometry", QJsonObject{{"type", "LineString"}, {"coordinates", coords}}},
                                   {"legs", QJsonArray{QJsonObject{{"steps", passos}}}}};
            corpo = QJsonDocument(QJsonObject{{"code", "Ok"}, {"routes", QJsonArray{rota}}}).toJson(QJsonDocument::Compact);
        } else {
            codigo = 404;   // tiles: none here
        }
        // The page comes from a local file, so its requests are cross-origin, and without the
        // Access-Control-Allow-Origin header the engine would hide the answer from the script.
        s->write("HTTP/1.1 " + QByteArray::number(codigo) + (codigo == 200 ? " OK" : " Not Found")
                 + "\r\nContent-Type: application/json\r\nAccess-Control-Allow-Origin: *\r\nContent-Length: "
                 + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
        s->disconnectFromHost();
    }
};

// The value of a JavaScript expression on the page.
QVariant Js(QWebEngineView *v, const QString &expr)
{
    // runJavaScript returns at once and delivers the value through the callback, so the wait turns
    // the event loop until it has come. After 10 seconds without an answer the result is an
    // invalid QVariant.
    QVariant r;
    bool pronto = false;
    v->page()->runJavaScript(expr, [&](const QVariant &x) {
        r = x;
        pronto = true;
    });
    if (!QTest::qWaitFor([&] { return pronto; }, 10000))
        return {};
    return r;
}

// Waits until the route object has left "carregando" and returns its state.
QString EsperaRota(QWebEngineView *v)
{
    QString estado;
    const bool terminou = QTest::qWaitFor(
        [&] {
            // Yields an empty string until the script has created the object, so a page that is
            // still loading counts as not finished.
            estado = Js(v, QStringLiteral("typeof directions === 'object' && directions ? directions.estado : ''")).toString();
            return estado == QLatin1String("pronto") || estado == QLatin1String("erro");
        },
        60000);
    return terminou ? estado : QStringLiteral("sem resposta");
}

} // namespace

// drawsRoute has to come first: it expects exactly two searches and one route in lists that are
// not cleared between tests.
class TstMapaRota : public QObject
{
    Q_OBJECT
    std::unique_ptr<Servicos> servicos;

    void Configura(const QString &base)
    {
        // The values reach the file at the latest when this object is destroyed on return, before
        // the caller builds a form.
        QSettings ini(Settings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("mapa/rotas"), base);
        ini.setValue(QStringLiteral("mapa/geocodificador"), base);
        ini.setValue(QStringLiteral("mapa/tiles"), base + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        QVERIFY(QDir().mkpath(PastaPrograma()));
        Db::exec(QStringLiteral("UPDATE cadempresa SET endereco = 'AV. SANTOS DUMONT', numero = '1500',"
                                " cidade = 'FORTALEZA', uf = 'CE'"));
        clienteAtual() = ClienteAtual{};
        clienteAtual().codcli = 1;
        clienteAtual().endereco = QStringLiteral("RUA JOSÉ D'ÁVILA \"B\"");
        clienteAtual().numero = QStringLiteral("7");
        clienteAtual().cidade = QStringLiteral("SÃO PAULO");
        clienteAtual().uf = QStringLiteral("SP");
        servicos = std::make_unique<Servicos>();
        Configura(servicos->base());
    }

    // The page finds both addresses as typed (quotes and accents), asks the
    // routing server for the route between their points, draws it and lists
    // the directions.
    void drawsRoute()
    {
        RecordingDialogs dialogs;
        TfrmMapaCliente f;
        f.resize(820, 760);
        UiTest::show(&f);
        QVERIFY(f.WebBrowser1);
        QCOMPARE(f.edtDestino->text(), kDestino);
        QCOMPARE(EsperaRota(f.WebBrowser1), QStringLiteral("pronto"));
        QCOMPARE(servicos->buscas.size(), 2);
        QVERIFY(servicos->buscas.contains(kOrigem));
        QVERIFY(servicos->buscas.contains(kDestino));
        // Longitude first, origin before destination. The coordinates are compared as printed
        // numbers, so -38.5000 and -3.7400 appear without trailing zeros.
        QCOMPARE(servicos->rotas, QStringList({"-38.5267,-3.7319;-38.5,-3.74"}));
        QCOMPARE(Js(f.WebBrowser1, QStringLiteral("directions.pontos")).toInt(), 3);
        QCOMPARE(Js(f.WebBrowser1, QStringLiteral("directions.passos")).toInt(), 3);
        // The line and the two markers are on the map.
        QCOMPARE(Js(f.WebBrowser1, QStringLiteral("document.querySelectorAll('#map path.leaflet-interactive').length")).toInt(), 1);
        QCOMPARE(Js(f.WebBrowser1, QStringLiteral("document.querySelectorAll('#map .leaflet-marker-icon').length")).toInt(), 2);
        const QString painel = Js(f.WebBrowser1, QStringLiteral("document.getElementById('route').innerText")).toString();
        // 2500 m becomes 2,5 km with a decimal comma, and 420 s / 60 gives 7 min.
        QVERIFY2(painel.contains(QStringLiteral("Distância: 2,5 km - Tempo estimado: 7 min")), qPrintable(painel));
        QVERIFY2(painel.contains(QStringLiteral("Saia em Avenida Santos Dumont (1,2 km)")), qPrintable(painel));
        QVERIFY2(painel.contains(QStringLiteral("Vire à direita em Rua José D'Ávila (1,3 km)")), qPrintable(painel));
        QVERIFY2(painel.contains(QStringLiteral("Chegada ao destino")), qPrintable(painel));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // An address the search does not know is named on the page.
    void addressNotFound()
    {
        // The origin is still found, so the page must name the destination. The flag is cleared at
        // the end because servicesUnreachable needs a route from the same server.
        servicos->semEndereco = true;
        TfrmMapaCliente f;
        UiTest::show(&f);
        QCOMPARE(EsperaRota(f.WebBrowser1), QStringLiteral("erro"));
        const QString painel = Js(f.WebBrowser1, QStringLiteral("document.getElementById('route').innerText")).toString();
        QCOMPARE(painel.trimmed(), QStringLiteral("Endereço não encontrado: ") + kDestino);
        servicos->semEndereco = false;
    }

    // With the services out of reach the page says so instead of staying blank.
    void servicesUnreachable()
    {
        int porta = 0;
        {
            // Borrows a free port from the system and closes the server with the block, so nothing
            // of this test listens there when the page connects.
            QTcpServer livre;
            QVERIFY(livre.listen(QHostAddress::LocalHost));
            porta = livre.serverPort();
        }
        Configura(QStringLiteral("http://127.0.0.1:%1").arg(porta));
        TfrmMapaCliente f;
        UiTest::show(&f);
        QCOMPARE(EsperaRota(f.WebBrowser1), QStringLiteral("erro"));
        const QString painel = Js(f.WebBrowser1, QStringLiteral("document.getElementById('route').innerText")).toString();
        QVERIFY2(painel.contains(QStringLiteral("O serviço de mapas não pode ser acessado")), qPrintable(painel));
        // "Procurar" tries again with the edits as they stand.
        Configura(servicos->base());
        // The old page still reports "erro", so the state is read only after the new page has
        // loaded. The spy has to exist before the click to catch that signal.
        QSignalSpy carregou(f.WebBrowser1, &QWebEngineView::loadFinished);
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QVERIFY(carregou.wait(30000));
        QCOMPARE(EsperaRota(f.WebBrowser1), QStringLiteral("pronto"));
    }
};

// Written out instead of QTEST_MAIN because the environment variable and the attribute must be set
// before the application object exists. The result of qExec, nonzero when a test fails, becomes
// the exit code.
int main(int argc, char **argv)
{
    // The web engine's sandbox cannot run as root (as CI does).
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstMapaRota t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_maparota.moc"
