#include "tests/common/uitest.h"
#include "platform/routines.h"
#include "shell/tfrmmodelo.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QTest>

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

// A form taller than the screen (it scrolls) with one choice box near its
// top, below a text field.
struct TelaLonga : TfrmModelo
{
    explicit TelaLonga(QWidget *caixa)
    {
        auto *lay = new QVBoxLayout(Panel2);
        lay->addWidget(edt = new QLineEdit(Panel2));
        caixa->setParent(Panel2);
        lay->addWidget(caixa);
        auto *resto = new QWidget(Panel2);
        resto->setMinimumHeight(3000);
        lay->addWidget(resto);
    }
    QLineEdit *edt = nullptr;
};

QString valorDe(QWidget *caixa)
{
    if (auto *c = qobject_cast<QComboBox *>(caixa))
        return c->currentText();
    return static_cast<QAbstractSpinBox *>(caixa)->text();
}

QColor fundo(QWidget *w) { return w->palette().color(QPalette::Base); }

// A filter of its own, as a screen part that is not the window writes one:
// counts the exits of `campo` that SaidaDoCampo reports.
class ContaSaidas : public QObject
{
public:
    ContaSaidas(QWidget *campo, int *saidas) : QObject(campo), m_saidas(saidas) { campo->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (SaidaDoCampo(watched, event))
            ++*m_saidas;
        return false;
    }

private:
    int *m_saidas;
};

enum class Fim { OutroCampo, TelaFechada, TelaDestruida, CampoDestruido };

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

    // A masked box takes every key typed, however the cursor got where it
    // is: the program wrote the box (cursor at its end) and focused it, a
    // click past the mask or inside it, a box already full reached by the
    // program (what is typed replaces it).
    void mascaraRecebeTudo_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<int>("clique");   // -1: focused by the program; else characters left of the click
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        const QString cpf = QStringLiteral("999.999.999-99");
        const int alem = 99;
        QTest::newRow("cpf written empty, program") << cpf << "" << -1 << "11144477735" << "111.444.777-35";
        QTest::newRow("cpf, click past the mask") << cpf << "" << alem << "11144477735" << "111.444.777-35";
        QTest::newRow("cpf, click after the first point") << cpf << "" << 5 << "11144477735" << "111.444.777-35";
        QTest::newRow("cpf half typed, program") << cpf << "111.4" << -1 << "4477735" << "111.444.777-35";
        QTest::newRow("cpf full, program: replaced") << cpf << "111.444.777-36" << -1 << "11144477735"
                                                     << "111.444.777-35";
        QTest::newRow("cnpj letters, click past") << ">NN.NNN.NNN/NNNN-99" << "" << alem << "12abc34501de35"
                                                  << "12.ABC.345/01DE-35";
        QTest::newRow("date with a blank of its own") << "00/00/0000;_" << "" << -1 << "14052026" << "14/05/2026";
        QTest::newRow("starts with a literal, click inside") << "(99)9999-9999" << "" << 3 << "8532221100"
                                                             << "(85)3222-1100";
        QTest::newRow("escaped literal") << "\\A999" << "" << alem << "123" << "A123";
    }
    void mascaraRecebeTudo()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, inicial);
        QFETCH(int, clique);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        Tela t;
        t.edtB->setMinimumWidth(320);
        t.edtB->setInputMask(mascara);
        t.show();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        UiTest::foca(t.edtA);
        t.edtB->setText(inicial);
        if (clique < 0) {
            t.edtB->setFocus();
        } else {
            const QString mostrado = t.edtB->displayText();
            const int x = clique < mostrado.size() ? t.edtB->textMargins().left() + 3
                                                         + t.edtB->fontMetrics().horizontalAdvance(mostrado.left(clique))
                                                   : t.edtB->width() - 6;
            QTest::mouseClick(t.edtB, Qt::LeftButton, {}, QPoint(x, t.edtB->height() / 2));
        }
        QCOMPARE(QApplication::focusWidget(), t.edtB);
        QTest::keyClicks(t.edtB, digitado);
        QCOMPARE(t.edtB->text(), esperado);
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

    void saidaDoCampo_data()
    {
        QTest::addColumn<bool>("aoSair");   // AoSairDoCampo, else a filter asking SaidaDoCampo
        QTest::addColumn<Fim>("fim");
        QTest::addColumn<int>("saidas");
        for (const bool aoSair : {true, false}) {
            const char *como = aoSair ? "handler" : "filter";
            QTest::addRow("%s: to another field", como) << aoSair << Fim::OutroCampo << 1;
            QTest::addRow("%s: screen closed, then destroyed", como) << aoSair << Fim::TelaFechada << 0;
            QTest::addRow("%s: open screen destroyed", como) << aoSair << Fim::TelaDestruida << 0;
        }
        QTest::addRow("handler: field destroyed") << true << Fim::CampoDestruido << 0;
    }
    // Leaving a field for another runs its exit check. A screen closed or
    // destroyed with the focus in the field does not: the focus-out its
    // destruction sends would reach a screen already half destroyed.
    void saidaDoCampo()
    {
        QFETCH(bool, aoSair);
        QFETCH(Fim, fim);
        QFETCH(int, saidas);
        int vistas = 0;
        QPointer<Tela> t = new Tela;
        if (aoSair)
            AoSairDoCampo(t->edtA, [&vistas](QWidget *) { ++vistas; });
        else
            new ContaSaidas(t->edtA, &vistas);
        UiTest::show(t);
        UiTest::foca(t->edtA);
        QTRY_VERIFY(t->edtA->hasFocus());
        switch (fim) {
        case Fim::OutroCampo:
            QTest::keyClick(t->edtA, Qt::Key_Tab);
            QTRY_VERIFY(t->edtB->hasFocus());
            delete t;
            break;
        case Fim::TelaFechada:
            t->reject();
            delete t;
            break;
        case Fim::TelaDestruida:
            delete t;
            break;
        case Fim::CampoDestruido:
            delete t->edtA;
            delete t;
            break;
        }
        QCOMPARE(vistas, saidas);
    }

    // The wheel over a choice box the person is not in scrolls the form and
    // leaves the box; in the box the person is in, it changes the value.
    void rodaSobreCaixa_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("focada");
        for (const char *tipo : {"combo", "combo editável", "inteiro", "decimal", "data"}) {
            QTest::addRow("%s fora do foco", tipo) << QString::fromUtf8(tipo) << false;
            QTest::addRow("%s no foco", tipo) << QString::fromUtf8(tipo) << true;
        }
    }

    void rodaSobreCaixa()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, focada);
        QWidget *caixa = nullptr;
        if (tipo.startsWith(QLatin1String("combo"))) {
            auto *c = new QComboBox;
            c->addItems({QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Talvez")});
            c->setEditable(tipo.contains(QLatin1String("edit")));
            c->setCurrentIndex(1);
            caixa = c;
        } else if (tipo == QLatin1String("inteiro")) {
            auto *s = new QSpinBox;
            s->setValue(5);
            caixa = s;
        } else if (tipo == QLatin1String("decimal")) {
            auto *s = new QDoubleSpinBox;
            s->setValue(5);
            caixa = s;
        } else {
            caixa = new QDateEdit(QDate(2020, 6, 15));
        }
        TelaLonga t(caixa);
        UiTest::show(&t);
        QVERIFY(t.scrPanel2);
        UiTest::foca(focada ? caixa : static_cast<QWidget *>(t.edt));
        const QString antes = valorDe(caixa);
        QScrollBar *barra = t.scrPanel2->verticalScrollBar();
        QCOMPARE(barra->value(), 0);

        UiTest::roda(caixa, -1);
        UiTest::roda(caixa, -1);
        if (focada) {
            QVERIFY(valorDe(caixa) != antes);
            QCOMPARE(barra->value(), 0);
        } else {
            QCOMPARE(valorDe(caixa), antes);
            QVERIFY(!caixa->hasFocus());
            QVERIFY(barra->value() > 0);   // the form scrolled instead
        }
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
