#include "platform/dialogs.h"
#include "platform/janelaprogresso.h"
#include "platform/system.h"
#include "platform/textpreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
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

    // A wait box whose time to appear comes while a question or a preview
    // is up stays out of sight: the question keeps the keyboard and its key
    // answers it; once it is closed the box comes back at its work's next
    // step. A box of the preview's own work (its print) shows over it.
    void esperaNaoCobre_data()
    {
        QTest::addColumn<bool>("previa");
        QTest::newRow("question") << false;
        QTest::newRow("preview") << true;
    }
    void esperaNaoCobre()
    {
        QFETCH(bool, previa);
        QWidget tela;
        tela.resize(400, 300);
        tela.show();
        QApplication::setActiveWindow(&tela);
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        JanelaProgresso espera(&tela, QStringLiteral("Imprimindo..."), 0);   // appears at once
        auto *caixa = tela.findChild<QProgressDialog *>(QStringLiteral("dlgProgresso"));
        QVERIFY(caixa);

        QStringList falhas;
        bool internaVisivel = false;
        int voltas = 0;
        QPointer<QMessageBox> respondida;
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (respondida) {
                // Its key was pressed: a question still up after a while
                // was not answered by it; closed as "Não" so the case ends.
                if (respondida->isVisible() && ++voltas > 300) {
                    falhas << QStringLiteral("the key did not answer the question");
                    respondida->done(QMessageBox::No);
                }
                return;
            }
            QMessageBox *box = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<QMessageBox *>(w); m && m->isVisible())
                    box = m;
            auto *preview = tela.findChild<TextPreviewDialog *>();
            QWidget *janela = box ? static_cast<QWidget *>(box) : preview;
            if (!janela || !janela->isVisible())
                return;
            if (++voltas < 5)
                return;   // the box's timer (0 ms) has long fired
            if (caixa->isVisible())
                falhas << QStringLiteral("the wait box is over it");
            if (QApplication::activeWindow() != janela)
                falhas << QStringLiteral("it has not the keyboard");
            if (box) {
                voltas = 0;
                respondida = box;
                QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : box;
                QTest::keyClick(alvo, Qt::Key_S);
                return;
            }
            vigia.stop();
            {
                JanelaProgresso dela(preview, QStringLiteral("Imprimindo..."), 0);
                dela.passo(0, 2);
                auto *interna = preview->findChild<QProgressDialog *>(QStringLiteral("dlgProgresso"));
                internaVisivel = QTest::qWaitFor([interna] { return interna->isVisible(); }, 5000);
            }
            QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("btnFechar")), Qt::LeftButton);
        });
        vigia.start();
        if (previa) {
            Documento d;
            TextPreviewDialog dialogo(d, &tela);
            dialogo.exec();
            QVERIFY(internaVisivel);
        } else {
            QVERIFY(Dialogs::question(QStringLiteral("Deseja imprimir a relação de matéria-prima?")));
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QStringLiteral("; "))));
        vigia.stop();
        QVERIFY(!caixa->isVisible());
        // Back at the work's next step (a step repaints a few times a second).
        QTRY_VERIFY((espera.passo(1, 3), caixa->isVisible()));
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
