#include "app/telas.h"
#include "platform/db.h"
#include "platform/printcheck.h"
#include "platform/system.h"
#include "platform/textpage.h"
#include "platform/textpreview.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSqlRecord>
#include <QTimer>
#include <QTest>

// Every print the program has, over one set of rows made to be as wide as
// the data allows: 50-character names, 60-character histories, 14-character
// account codes, amounts of 999.999,99 and -999.999,99. Every screen the main
// window opens is opened, searched and printed from each of its print
// buttons; the printer's checker names any text that runs past the page or
// over another text, and any text a graphic report cuts.
//
// The rows are written table by table from the schema itself, so a table
// added later is filled too: the first two rows of every empty table, keys 1
// and 2 (so that the joins meet), dates today and yesterday.
namespace {

const QString kConta = QStringLiteral("1.01.01.01.001");   // 14 characters

bool temNome(const QString &coluna, std::initializer_list<const char *> partes)
{
    for (const char *p : partes)
        if (coluna.contains(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

// A text as wide as the column allows, up to 60 characters (names take 50).
QString texto(const QString &coluna, qint64 largura, int linha)
{
    if (temNome(coluna, {"conta", "codcont", "classific"}) && largura >= kConta.size())
        return kConta;
    const int n = int(std::min<qint64>(largura, temNome(coluna, {"hist", "obs", "descr", "memo"}) ? 60 : 50));
    if (n <= 3)
        return QString(int(n), QLatin1Char('N')).left(1);
    QString t = coluna.toUpper() + QString::number(linha) + QLatin1Char(' ');
    static const QString enchimento = QStringLiteral("COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE ");
    while (t.size() < n)
        t += enchimento;
    return t.left(n);
}

// Columns whose text is not free text: what the screens can write there.
// The label queue keeps the pieces of a label in codfabricante, a count the
// screen writes as digits: six of them, the widest a small label holds.
QVariant valorDeDominio(const QString &tabela, const QString &coluna)
{
    if (tabela.compare(QLatin1String("etiquetas"), Qt::CaseInsensitive) == 0
        && coluna.compare(QLatin1String("codfabricante"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("999999");
    return {};
}

QVariant valor(const QSqlRecord &c, int linha, const QDate &hoje)
{
    const QString nome = c.value(QStringLiteral("COLUMN_NAME")).toString();
    const QString tipo = c.value(QStringLiteral("DATA_TYPE")).toString().toLower();
    const QString completo = c.value(QStringLiteral("COLUMN_TYPE")).toString().toLower();
    const bool semSinal = completo.contains(QLatin1String("unsigned"));
    const QDate dia = hoje.addDays(1 - linha);
    if (tipo.contains(QLatin1String("int")))
        return linha;
    if (tipo == QLatin1String("decimal") || tipo == QLatin1String("double") || tipo == QLatin1String("float")) {
        if (temNome(nome, {"qt", "quant", "volume", "peso"}))
            return linha;
        if (temNome(nome, {"perc", "aliq", "indice", "taxa", "juro", "fator"}))
            return 12.5;
        double maximo = 999999.99;
        const int precisao = c.value(QStringLiteral("NUMERIC_PRECISION")).toInt();
        const int escala = c.value(QStringLiteral("NUMERIC_SCALE")).toInt();
        if (tipo == QLatin1String("decimal") && precisao > 0)
            maximo = std::min(maximo, std::pow(10.0, precisao - escala) - std::pow(10.0, -escala));
        return (linha == 2 && !semSinal) ? -maximo : maximo;
    }
    if (tipo == QLatin1String("date"))
        return dia;
    if (tipo == QLatin1String("datetime") || tipo == QLatin1String("timestamp"))
        return QDateTime(dia, QTime(10, 30));
    if (tipo == QLatin1String("time"))
        return QTime(10, 30);
    if (tipo == QLatin1String("year"))
        return dia.year();
    if (tipo == QLatin1String("enum") || tipo == QLatin1String("set")) {
        const qsizetype a = completo.indexOf(QLatin1Char('\''));
        return completo.mid(a + 1, completo.indexOf(QLatin1Char('\''), a + 1) - a - 1);
    }
    if (tipo.contains(QLatin1String("char")) || tipo.contains(QLatin1String("text"))) {
        const qint64 largura = c.value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toLongLong();
        return texto(nome, largura, linha);
    }
    return {};   // blobs, bits: left empty
}

void preencheTabelas()
{
    const QDate hoje = QDate::currentDate();
    const QString schema = Db::scalar(QStringLiteral("SELECT DATABASE()")).toString();
    const QList<QSqlRecord> tabelas = Db::rows(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE'"
                       " ORDER BY TABLE_NAME"),
        {schema});
    for (const QSqlRecord &t : tabelas) {
        const QString tabela = t.value(0).toString();
        // Rows the schema seeds (parameters, users, lists) stay as they are.
        if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabela)).toInt() > 0)
            continue;
        const QList<QSqlRecord> colunas = Db::rows(
            QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION,"
                           " NUMERIC_SCALE, EXTRA, IS_GENERATED FROM information_schema.COLUMNS"
                           " WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
            {schema, tabela});
        for (int linha = 1; linha <= 2; ++linha) {
            QStringList nomes, marcas;
            QVariantList valores;
            for (const QSqlRecord &c : colunas) {
                if (c.value(QStringLiteral("EXTRA")).toString().contains(QLatin1String("auto_increment"))
                    || c.value(QStringLiteral("IS_GENERATED")).toString() != QLatin1String("NEVER"))
                    continue;
                const QVariant dominio = valorDeDominio(tabela, c.value(0).toString());
                const QVariant v = dominio.isValid() ? dominio : valor(c, linha, hoje);
                if (!v.isValid())
                    continue;
                nomes << QLatin1Char('`') + c.value(0).toString() + QLatin1Char('`');
                marcas << QStringLiteral("?");
                valores << v;
            }
            try {
                Db::exec(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                             .arg(tabela, nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                         valores);
            } catch (const Db::Error &e) {
                qInfo("%s: %s", qPrintable(tabela), qPrintable(e.message()));
            }
        }
    }
}

// Texts of the buttons and menu entries that print.
bool imprime(const QString &texto)
{
    return texto.contains(QLatin1String("Imprim"), Qt::CaseInsensitive)
           || texto.contains(QLatin1String("Relatório"), Qt::CaseInsensitive);
}

} // namespace

class TstImpressoes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_impressoes"));
        ConfiguraLocalidade();
        Session::CodEmpresa = QStringLiteral("1");
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMINISTRADOR GERAL DO SISTEMA");
        RegistraTodasAsTelas();
        preencheTabelas();
        TextPrinter::setOutput([](const TextPrinter &) {});
        PrintCheck::setEnabled(true);
    }

    void cleanupTestCase()
    {
        PrintCheck::setEnabled(false);
        TextPrinter::setOutput({});
        qInfo("%d telas imprimiram algo: %s", int(m_imprimiram.size()), qPrintable(m_imprimiram.join(QStringLiteral(", "))));
    }

    void cadaImpressaoCabe_data()
    {
        QTest::addColumn<QString>("classe");
        for (const QString &c : ScreenRegistry::registered())
            QTest::newRow(qPrintable(c)) << c;
    }

    void cadaImpressaoCabe()
    {
        QFETCH(QString, classe);
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = true;
        PrintCheck::take();

        // Two separate jobs, so that neither waits on the other:
        // - the closer runs on its own repeating timer and never blocks: it
        //   closes every popup and every modal window above the screen, at
        //   any depth (a preview opened from a print button inside the
        //   screen's own loop, a message box, a printer or file dialog, a
        //   window opened from another). A window a print opens gets its own
        //   print/OK button pressed once, from a job of its own; the second
        //   time it is seen on top it is closed. A preview is closed at once:
        //   the checker read the report before the preview opened.
        // - the screen's work (search, pick the first row, press every print
        //   button) runs once the screen is on top, as a job of its own; it
        //   may wait inside any number of windows, the closer ends them.
        QPointer<QDialog> tela;
        bool iniciado = false;
        bool terminado = false;
        int aninhados = 0;
        const auto trabalho = [&] {
            if (!tela || !tela->isVisible()) {
                terminado = true;
                return;
            }
            for (MaskedDateEdit *d : tela->findChildren<MaskedDateEdit *>())
                if (d->isBlank())
                    d->setDate(QDate::currentDate());
            auto clica = [&](QAbstractButton *b) {
                if (tela && b && b->isVisible() && b->isEnabled() && tela->isVisible())
                    b->click();
            };
            clica(tela->findChild<QAbstractButton *>(QStringLiteral("btnPesquisar")));
            if (tela)
                for (QAbstractItemView *v : tela->findChildren<QAbstractItemView *>())
                    if (v->model() && v->model()->rowCount() > 0)
                        v->setCurrentIndex(v->model()->index(0, 0));
            QList<QPointer<QAbstractButton>> botoes;
            if (tela)
                for (QAbstractButton *b : tela->findChildren<QAbstractButton *>())
                    if (imprime(b->text()) || b->objectName().startsWith(QLatin1String("btnImprimir")))
                        botoes << b;
            for (const QPointer<QAbstractButton> &b : botoes)
                clica(b.data());
            QList<QPointer<QAction>> acoes;
            if (tela)
                for (QAction *a : tela->findChildren<QAction *>())
                    if (imprime(a->text()))
                        acoes << a;
            for (const QPointer<QAction> &a : acoes)
                if (a && a->isEnabled() && tela && tela->isVisible())
                    a->trigger();
            if (tela && tela->isVisible())
                tela->reject();
            terminado = true;
        };
        QTimer fechador;
        fechador.setInterval(5);
        connect(&fechador, &QTimer::timeout, this, [&] {
            if (QWidget *menu = QApplication::activePopupWidget()) {
                menu->close();
                return;
            }
            QWidget *ativo = QApplication::activeModalWidget();
            if (!tela)
                tela = ScreenRegistry::current(classe);
            if (!ativo || !tela)
                return;
            if (ativo == tela) {
                if (!iniciado && tela->isVisible()) {
                    iniciado = true;
                    QTimer::singleShot(0, this, trabalho);
                } else if (terminado && tela->isVisible()) {
                    tela->reject();
                }
                return;
            }
            auto fecha = [](QWidget *w) {
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
                else
                    w->close();
            };
            if (qobject_cast<TextPreviewDialog *>(ativo) || ++aninhados > 200
                || ativo->property("zImpressoesVisto").toBool()) {
                fecha(ativo);
                return;
            }
            ativo->setProperty("zImpressoesVisto", true);
            for (QAbstractButton *b : ativo->findChildren<QAbstractButton *>())
                if (b->isVisible() && b->isEnabled()
                    && (imprime(b->text()) || b->text().remove(QLatin1Char('&')) == QLatin1String("OK")
                        || b->text().startsWith(QLatin1String("Confirma")))) {
                    QTimer::singleShot(0, b, &QAbstractButton::click);
                    return;
                }
            fecha(ativo);
        });
        fechador.start();
        ScreenRegistry::open(classe, nullptr);
        fechador.stop();
        // A window a print left open without waiting on it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QVERIFY2(iniciado, qPrintable(classe + QStringLiteral(": a tela não chegou a abrir")));

        const int documentos = PrintCheck::documents();
        const QList<PrintFault> faltas = PrintCheck::take();
        if (documentos > 0)
            m_imprimiram << QStringLiteral("%1 (%2)").arg(classe).arg(documentos);
        QStringList texto;
        for (const PrintFault &f : faltas)
            texto << f.describe();
        QVERIFY2(faltas.isEmpty(), qPrintable(classe + QStringLiteral(":\n  ") + texto.join(QStringLiteral("\n  "))));
    }

private:
    QStringList m_imprimiram;
};

int main(int argc, char *argv[])
{
    qputenv("ZENTRIVO_SEM_NAVEGADOR", "1");
    QApplication app(argc, argv);
    TstImpressoes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_impressoes.moc"
