#include "tests/common/uitest.h"
#include "platform/routines.h"
#include "shell/tfrmmodelo.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A screen as the subsystems build them: fields on the work panel.
struct Tela : TfrmModelo
{
    Tela()
    {
        auto *lay = new QVBoxLayout(Panel2);
        for (QLineEdit **e : {&edtA, &edtB})
            lay->addWidget(*e = new QLineEdit(Panel2));
        lay->addWidget(memo = new QPlainTextEdit(Panel2));
        lay->addWidget(btn = new QPushButton(QStringLiteral("Salvar"), Panel2));
        connect(btn, &QPushButton::clicked, this, [this] { ++cliques; });
    }
    QLineEdit *edtA = nullptr, *edtB = nullptr;
    QPlainTextEdit *memo = nullptr;
    QPushButton *btn = nullptr;
    int cliques = 0;
};

QColor fundo(QWidget *w) { return w->palette().color(QPalette::Base); }

} // namespace

class TstBasicForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quadro()
    {
        LinhaTracejada = QStringLiteral("---");
        Tela t;
        QCOMPARE(LinhaTracejada, QString(95, '-'));   // every new screen resets it
        QCOMPARE(t.Panel1->objectName(), QString("Panel1"));
        QCOMPARE(t.Panel2->objectName(), QString("Panel2"));
        QVERIFY(t.Panel2->isAncestorOf(t.edtA));
    }

    void enterVaiParaOProximoCampo()
    {
        Tela t;
        t.show();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        UiTest::foca(t.edtA);
        QTRY_VERIFY(t.edtA->hasFocus());
        QCOMPARE(fundo(t.edtA), QColor(Qt::yellow));
        QTest::keyClick(t.edtA, Qt::Key_Return);
        QTRY_VERIFY(t.edtB->hasFocus());
        QCOMPARE(fundo(t.edtB), QColor(Qt::yellow));
        QCOMPARE(fundo(t.edtA), QColor(Qt::white));
        QTest::keyClick(t.edtB, Qt::Key_Enter);   // the keypad's Enter too
        QTRY_VERIFY(t.memo->hasFocus());
        // A text of several lines keeps its Enter as a line break.
        QTest::keyClicks(t.memo, "a");
        QTest::keyClick(t.memo, Qt::Key_Return);
        QTest::keyClicks(t.memo, "b");
        QCOMPARE(t.memo->toPlainText(), QString("a\nb"));
        QVERIFY(t.memo->hasFocus());
        // Enter on a focused button presses it.
        UiTest::foca(t.btn);
        QTRY_VERIFY(t.btn->hasFocus());
        QTest::keyClick(t.btn, Qt::Key_Return);
        QCOMPARE(t.cliques, 1);
    }

    void ficaNaTela()
    {
        Tela t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        const QRect tela = t.screen()->geometry();
        t.move(tela.width() - 50, 20);   // dragged half off the right edge
        QTRY_COMPARE(t.frameGeometry().right() + 1, tela.width());
        t.move(-30, -40);
        QTRY_COMPARE(t.frameGeometry().topLeft(), QPoint(0, 0));
    }
};

QTEST_MAIN(TstBasicForm)
#include "tst_basicform.moc"
