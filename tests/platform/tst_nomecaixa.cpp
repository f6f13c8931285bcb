#include "platform/leituranumeros.h"
#include "platform/routines.h"
#include "tests/common/recordingdialogs.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

// The name a refusal gives a number box: the one it was declared with, else
// the call's, else the label the person sees beside it, else its object name.
class TstNomeCaixa : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rotuloDaCaixa_data();
    void rotuloDaCaixa();
    void nomeDoCampo_data();
    void nomeDoCampo();
    void leCampoNumeroNomeiaODeclarado();
    void nomeiaCaixasDeUmaLista();
    void naoCorta_data();
    void naoCorta();
};

namespace {

// Builds a screen and returns the box it places.
using Monta = std::function<QLineEdit *(QWidget *tela)>;

QLineEdit *caixa(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QStringLiteral("edtCaixa"));
    return e;
}

} // namespace

Q_DECLARE_METATYPE(Monta)

void TstNomeCaixa::rotuloDaCaixa_data()
{
    QTest::addColumn<Monta>("monta");
    QTest::addColumn<QString>("rotulo");

    QTest::newRow("buddy") << Monta([](QWidget *t) {
        auto *v = new QVBoxLayout(t);
        auto *l = new QLabel(QStringLiteral("&Valor Pago:"), t);
        auto *e = caixa(t);
        l->setBuddy(e);
        v->addWidget(l);
        v->addWidget(new QLabel(QStringLiteral("Outro:"), t));
        v->addWidget(e);
        return e;
    }) << QStringLiteral("Valor Pago:");
    QTest::newRow("linha de formulario") << Monta([](QWidget *t) {
        auto *f = new QFormLayout(t);
        f->addRow(QStringLiteral("Antes:"), new QLineEdit(t));
        auto *e = caixa(t);
        f->addRow(QStringLiteral("Valor ICMS:"), e);
        return e;
    }) << QStringLiteral("Valor ICMS:");
    QTest::newRow("primeira de uma linha de formulario") << Monta([](QWidget *t) {
        auto *f = new QFormLayout(t);
        auto *h = new QHBoxLayout;
        auto *e = caixa(t);
        h->addWidget(e);
        h->addWidget(new QLabel(QStringLiteral("NOME DO CLIENTE"), t));
        f->addRow(QStringLiteral("Cód. Cliente:"), h);
        return e;
    }) << QStringLiteral("Cód. Cliente:");
    QTest::newRow("grade, rotulo a esquerda") << Monta([](QWidget *t) {
        auto *g = new QGridLayout(t);
        g->addWidget(new QLabel(QStringLiteral("Base:"), t), 0, 0);
        g->addWidget(new QLineEdit(t), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("% ICMS:"), t), 0, 2);
        auto *e = caixa(t);
        g->addWidget(e, 0, 3);
        return e;
    }) << QStringLiteral("% ICMS:");
    // The label of the line is the first box's: the second one is named by
    // the frame it sits in.
    QTest::newRow("grade, outra caixa entre elas") << Monta([](QWidget *t) {
        auto *v = new QVBoxLayout(t);
        auto *grupo = new QGroupBox(QStringLiteral("&Impostos"), t);
        v->addWidget(grupo);
        auto *g = new QGridLayout(grupo);
        g->addWidget(new QLabel(QStringLiteral("Base:"), grupo), 0, 0);
        g->addWidget(new QLineEdit(grupo), 0, 1);
        auto *e = caixa(grupo);
        g->addWidget(e, 0, 2);
        return e;
    }) << QStringLiteral("Impostos");
    QTest::newRow("linha de caixas") << Monta([](QWidget *t) {
        auto *h = new QHBoxLayout(t);
        h->addWidget(new QLabel(QStringLiteral("Quantidade:"), t));
        auto *e = caixa(t);
        h->addWidget(e);
        return e;
    }) << QStringLiteral("Quantidade:");
    QTest::newRow("placeholder") << Monta([](QWidget *t) {
        auto *h = new QHBoxLayout(t);
        auto *e = caixa(t);
        e->setPlaceholderText(QStringLiteral("Valor do frete"));
        h->addWidget(e);
        return e;
    }) << QStringLiteral("Valor do frete");
    QTest::newRow("nenhum") << Monta([](QWidget *t) {
        auto *h = new QHBoxLayout(t);
        auto *e = caixa(t);
        h->addWidget(e);
        h->addWidget(new QLabel(QStringLiteral("depois"), t));
        return e;
    }) << QString();
}

void TstNomeCaixa::rotuloDaCaixa()
{
    QFETCH(Monta, monta);
    QFETCH(QString, rotulo);
    QWidget tela;
    QLineEdit *e = monta(&tela);
    QCOMPARE(RotuloDaCaixa(e), rotulo);
}

void TstNomeCaixa::nomeDoCampo_data()
{
    QTest::addColumn<QString>("declarado");
    QTest::addColumn<QString>("chamada");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("declarado vence a chamada") << "Preço Final (R$):" << "punit" << "Preço Final (R$):";
    QTest::newRow("declarado, chamada sem nome") << "Preço Final (R$):" << "" << "Preço Final (R$):";
    QTest::newRow("sem nome declarado: a chamada") << "" << "Valor" << "Valor";
    QTest::newRow("nenhum: o rotulo na tela") << "" << "" << "Desconto Global:";
}

void TstNomeCaixa::nomeDoCampo()
{
    QFETCH(QString, declarado);
    QFETCH(QString, chamada);
    QFETCH(QString, esperado);
    QWidget tela;
    auto *f = new QFormLayout(&tela);
    QLineEdit *e = caixa(&tela);
    f->addRow(QStringLiteral("Desconto Global:"), e);
    DeclaraCampoNumero(e, RegraNumero::dinheiro(), declarado);
    QCOMPARE(NomeDoCampo(e, chamada), esperado);
    // The refusal says the same name, without the caption's colon.
    e->setText(QStringLiteral("abc"));
    QString semDoisPontos = esperado;
    if (semDoisPontos.endsWith(QLatin1Char(':')))
        semDoisPontos.chop(1);
    const LeituraNumero l = LeCampo(e, chamada);
    QVERIFY(!l.ok);
    QVERIFY2(l.mensagem.contains(QLatin1Char('"') + semDoisPontos + QLatin1Char('"')), qPrintable(l.mensagem));

    // A box with no name and no label at all still says which: its object name.
    QLineEdit solta;
    solta.setObjectName(QStringLiteral("edtSolta"));
    QCOMPARE(NomeDoCampo(&solta), QStringLiteral("edtSolta"));
}

// The readers that take a name from each call (LeCampoNumero and its
// kinds) show the box's declared name in the warning, not the call's.
void TstNomeCaixa::leCampoNumeroNomeiaODeclarado()
{
    RecordingDialogs dialogs;
    QLineEdit e;
    e.setObjectName(QStringLiteral("edtBaseIcms"));
    InstalaFiltroDecimal(&e, 2);
    NomeiaCampoNumero(&e, QStringLiteral("Base de Cálculo:"));
    e.setText(QStringLiteral("10,005"));
    double valor = 7;
    QVERIFY(!LeCampoDinheiro(&e, QStringLiteral("bsicms"), valor));
    QCOMPARE(valor, 7.0);
    QVERIFY2(dialogs.last().contains(QStringLiteral("\"Base de Cálculo\"")), qPrintable(dialogs.last()));
    qint64 inteiro = 0;
    e.setText(QStringLiteral("2,5"));
    QVERIFY(!LeCampoInteiro(&e, QStringLiteral("bsicms"), inteiro));
    QVERIFY2(dialogs.last().contains(QStringLiteral("\"Base de Cálculo\"")), qPrintable(dialogs.last()));
    // The rule stays the one declared by the key filter.
    RegraNumero regra;
    QString nome;
    QVERIFY(CampoNumeroDeclarado(&e, &regra, &nome));
    QCOMPARE(regra.tipo, TipoNumero::Dinheiro);
    QCOMPARE(nome, QStringLiteral("Base de Cálculo:"));
}

// A screen's list of captions and boxes names its number boxes only.
void TstNomeCaixa::nomeiaCaixasDeUmaLista()
{
    QWidget tela;
    auto *numero = new QLineEdit(&tela);
    InstalaFiltroNumero(numero);
    auto *texto = new QLineEdit(&tela);
    auto *rotulo = new QLabel(&tela);
    NomeiaCaixasNumero(QList<QPair<QString, QWidget *>>{{QStringLiteral("Nº Nota:"), numero},
                                                        {QStringLiteral("Série:"), texto},
                                                        {QStringLiteral("Contagem:"), rotulo}});
    QString nome;
    QVERIFY(CampoNumeroDeclarado(numero, nullptr, &nome));
    QCOMPARE(nome, QStringLiteral("Nº Nota:"));
    QVERIFY(!CampoNumeroDeclarado(texto));
    QVERIFY(!texto->property("zNumeroCampo").isValid());
}

// A number box given a length, before or after its declaration, takes a
// pasted text whole: the reader takes it or refuses it naming the box, and a
// whole number keeps the digits the length wrote as its most.
void TstNomeCaixa::naoCorta_data()
{
    QTest::addColumn<bool>("depois");   // the length set after the declaration
    QTest::addColumn<bool>("inteiro");  // a whole number; else a rate of two decimals
    QTest::addColumn<int>("comprimento");
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("recusa");   // part of the refusal; empty: read
    QTest::newRow("taxa de 2, 100,01") << false << false << 2 << "100,01" << "de 0,00 a 100,00";
    QTest::newRow("inteiro de 2, 100") << false << true << 2 << "100" << "de 0 a 99";
    QTest::newRow("inteiro de 2, 99") << false << true << 2 << "99" << "";
    QTest::newRow("inteiro de 3 dado depois, 1000") << true << true << 3 << "1000" << "de 0 a 999";
    QTest::newRow("taxa de 2 dada depois, 5,5") << true << false << 2 << "5,5" << "";
}

void TstNomeCaixa::naoCorta()
{
    QFETCH(bool, depois);
    QFETCH(bool, inteiro);
    QFETCH(int, comprimento);
    QFETCH(QString, colado);
    QFETCH(QString, recusa);
    QLineEdit e;
    if (!depois)
        e.setMaxLength(comprimento);
    DeclaraCampoNumero(&e, inteiro ? RegraNumero::inteiro() : RegraNumero::percentual(2), QStringLiteral("% ICMS:"));
    if (depois) {
        e.setMaxLength(comprimento);
        NaoCortaNumero(&e);   // as the kit does when the box is polished
    }
    e.setText(colado);
    QCOMPARE(e.text(), colado);
    const LeituraNumero l = LeCampo(&e);
    if (recusa.isEmpty()) {
        QVERIFY2(l.ok, qPrintable(l.mensagem));
        return;
    }
    QVERIFY(!l.ok);
    QVERIFY2(l.mensagem.contains(QStringLiteral("\"% ICMS\"")) && l.mensagem.contains(recusa), qPrintable(l.mensagem));
}

QTEST_MAIN(TstNomeCaixa)
#include "tst_nomecaixa.moc"
