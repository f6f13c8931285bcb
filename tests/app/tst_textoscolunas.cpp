#include "tests/app/telasregistradas.h"
#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

// Every text box of every screen the program registers keeps whole
// characters (the kit's validator, or a validator or mask of its own, which
// takes no emoji), takes as many characters as its length says, emoji too
// (Qt counts a maxLength in UTF-16 units, two an emoji), and a text box bound
// to a column takes no more characters than the column keeps.
class TstTextosColunas : public QObject
{
    Q_OBJECT
    int m_declaradas = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(TelasRegistradas::Prepara(QStringLiteral("tst_textoscolunas")) > 10);
    }

    void cleanupTestCase()
    {
        // The walk cannot pass by finding no box bound to a column.
        QVERIFY2(m_declaradas > 100, qPrintable(QString::number(m_declaradas)));
    }

    void cadaTela_data()
    {
        QTest::addColumn<QString>("classe");
        for (const QString &c : ScreenRegistry::registered())
            QTest::newRow(qPrintable(c)) << c;
    }

    void cadaTela()
    {
        QFETCH(QString, classe);
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = false;
        QStringList problemas;
        TelasRegistradas::Abre(classe, [&](QDialog *d) {
            for (QLineEdit *e : d->findChildren<QLineEdit *>()) {
                if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                    continue;
                if (!e->validator() && e->inputMask().isEmpty())
                    problemas << QStringLiteral("%1 não guarda caracteres inteiros").arg(e->objectName());
                // A number box, or one with rules of its own (a telephone,
                // stored in its mask whatever blanks were typed), is not held
                // to its column's characters here.
                const bool regraPropria = e->validator() && !qobject_cast<const CaracteresInteiros *>(e->validator());
                if (regraPropria || CampoNumeroDeclarado(e))
                    continue;
                // As many emoji as the box's length: none is cut (a box
                // with a mask takes no emoji). Signals held, so no handler
                // of the screen runs on the text.
                if (const int n = MaximoDeCaracteres(e); n < 32767 && e->inputMask().isEmpty()) {
                    const QSignalBlocker quieta(e);
                    const QString antes = e->text();
                    QString emojis;
                    for (int i = 0; i < n; ++i)
                        emojis += QStringLiteral("\U0001F600");
                    e->setText(emojis);
                    if (e->text() != emojis)
                        problemas << QStringLiteral("%1 de %2 caracteres guardou %3 de %2 emoji")
                                         .arg(e->objectName())
                                         .arg(n)
                                         .arg(ContaCaracteres(e->text()));
                    e->setText(antes);
                }
                const QString tabela = e->property("zTabela").toString();
                const QString coluna = e->property("zColuna").toString();
                const auto limite = Db::limiteTexto(tabela, coluna);
                if (!limite || limite->emBytes)
                    continue;
                ++m_declaradas;
                if (MaximoDeCaracteres(e) > limite->maximo)
                    problemas << QStringLiteral("%1 aceita %2, a coluna %3.%4 guarda %5 caracteres")
                                     .arg(e->objectName())
                                     .arg(MaximoDeCaracteres(e))
                                     .arg(tabela, coluna)
                                     .arg(limite->maximo);
            }
        });
        QVERIFY2(problemas.isEmpty(), qPrintable(classe + QStringLiteral(":\n  ") + problemas.join(QStringLiteral("\n  "))));
    }
};

int main(int argc, char *argv[])
{
    qputenv("ZENTRIVO_SEM_NAVEGADOR", "1");
    QApplication app(argc, argv);
    TstTextosColunas t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_textoscolunas.moc"
