#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/textpreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>

namespace {

class Documento : public PrintablePages
{
public:
    int pageCount() const override { return 1; }
    QPageLayout pageLayout() const override { return {}; }
    QString documentTitle() const override { return m_titulo; }
    void paintPage(QPainter &, int) const override {}
    QString m_titulo;
};

} // namespace

// Qt's own dialogs speak Portuguese.
class TstDialogos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(ConfiguraLocalidade(), "qt6-translations-l10n is not installed"); }

    void perguntaSimNao()
    {
        QVERIFY(!Dialogs::handler());
        QStringList botoes;
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            vigia.stop();
            for (QAbstractButton *b : box->buttons())
                botoes << b->text().remove(QLatin1Char('&'));
            box->button(QMessageBox::Yes)->click();
        });
        vigia.start();
        QVERIFY(Dialogs::question(QStringLiteral("Deseja fechar o sistema?"), QStringLiteral("Pergunta")));
        botoes.sort();
        QCOMPARE(botoes, (QStringList{QStringLiteral("Não"), QStringLiteral("Sim")}));
    }

    // A closed box hands the keyboard back to the window it was shown over
    // at once: a field the window focuses right after the answer takes the
    // keys typed at once (the window stayed inactive, and they went nowhere).
    void janelaDevolvida_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("question") << int(Dialogs::Kind::Question);
        QTest::newRow("warning") << int(Dialogs::Kind::Warning);
        QTest::newRow("error") << int(Dialogs::Kind::Error);
    }
    void janelaDevolvida()
    {
        QFETCH(int, tipo);
        QWidget janela;
        auto *antes = new QLineEdit(&janela);
        auto *depois = new QLineEdit(&janela);
        depois->move(0, 40);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        antes->setFocus();
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                vigia.stop();
                box->buttons().first()->click();
            }
        });
        vigia.start();
        switch (Dialogs::Kind(tipo)) {
        case Dialogs::Kind::Question:
            Dialogs::question(QStringLiteral("Esse cliente é PESSOA FÍSICA?"), QStringLiteral("Atenção"));
            break;
        case Dialogs::Kind::Warning:
            Dialogs::warning(QStringLiteral("Atenção"));
            break;
        default:
            Dialogs::error(QStringLiteral("Erro"));
            break;
        }
        QCOMPARE(QApplication::activeWindow(), &janela);
        depois->setFocus();
        QCOMPARE(QApplication::focusWidget(), depois);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(depois->text(), QStringLiteral("abc"));
        QVERIFY(antes->text().isEmpty());
    }

    // The save-as-PDF dialog starts in the documents folder with the report's
    // title as the file name, never in the folder the program runs from.
    void pastaDoPdf_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("title") << "Relação de Aniversariantes" << "Relação de Aniversariantes.pdf";
        QTest::newRow("slashes") << "Vendas 01/2026" << "Vendas 01-2026.pdf";
        QTest::newRow("no title") << "" << "relatorio.pdf";
    }

    void pastaDoPdf()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, arquivo);
        Documento d;
        d.m_titulo = titulo;
        const QFileInfo caminho(PastaInicialDoPdf(d));
        QCOMPARE(caminho.fileName(), arquivo);
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(caminho.absolutePath(), QDir(docs).exists() ? QDir(docs).absolutePath() : QDir::homePath());
        QVERIFY(caminho.absolutePath() != QDir::currentPath());
    }
};

QTEST_MAIN(TstDialogos)
#include "tst_dialogos.moc"
