#include "tests/common/fontesprograma.h"

#include <QRegularExpression>
#include <QTest>

// The rows a dialog types before its last confirmation and then turns into
// money (a payment plan's `cadformapag` rows) are the dialog's: every write
// of them in the program is made by a holder of the order's plan
// (PosseDialogo, directly or through the plan kit, whose writers refuse
// without it) or is reviewed below; every conclusion that turns them into
// receivables reads them under lock against the rows its dialog showed
// (ConferePlanoTravado). The program's sources are read as text: a new
// writer or a new conclusion elsewhere fails here until it follows the rule.

namespace {

// The working tables of the dialogs and what makes them money.
const char *const kTabelasDeDialogo[] = {"cadformapag"};

struct Revisado
{
    const char *arquivo;
    const char *porque;
};

// Writers that hold no plan, and why that is sound.
const Revisado kEscritoresRevisados[] = {
    {"sales/consultapedidos.cpp",
     "an order deleted takes its plan rows with it, the order locked and refused once billed or planned"},
};

bool revisado(const QString &arquivo)
{
    for (const Revisado &r : kEscritoresRevisados)
        if (arquivo == QLatin1String(r.arquivo))
            return true;
    return false;
}


// Whether `texto` asks, where it writes, whether this workstation holds the
// order's plan now: a hold taken at the opening may have ended since (the
// connection dropped, the server restarted) and is asked again in the
// write's transaction (the plan kit's verificaPosse and insereLinha, the
// conclusions' confirmaPosse, a dialog of its own RecusaDaPosseDoPlano).
bool confereAPosse(const QString &texto)
{
    return texto.contains(QLatin1String("verificaPosse(")) || texto.contains(QLatin1String("insereLinha("))
           || texto.contains(QLatin1String("confirmaPosse(")) || texto.contains(QLatin1String("RecusaDaPosseDoPlano("));
}

// Whether `texto` turns rows of `tabela` into receivables (the plan's
// statement, or a read of the rows where receivables are written) without
// comparing them under lock with the rows its dialog showed, or without
// asking whether this workstation still holds the plan (confereAPosse).
bool viraDinheiroSemConferir(const QString &texto, const QString &tabela)
{
    const QRegularExpression leitura(QStringLiteral("\\bFROM\\s+%1\\b").arg(tabela),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression receber(QStringLiteral("\\bINSERT\\s+INTO\\s+contasreceber\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
    const bool viraDinheiro = texto.contains(QLatin1String("SqlLinhasDoPlano("))
        || (texto.contains(leitura) && texto.contains(receber));
    return viraDinheiro && !(texto.contains(QLatin1String("ConferePlanoTravado(")) && confereAPosse(texto));
}

// Whether `texto` writes rows of `tabela` without holding the order's plan.
bool escreveSemPosse(const QString &texto, const QString &tabela)
{
    const QRegularExpression escrita(QStringLiteral("\\b(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+%1\\b").arg(tabela),
                                     QRegularExpression::CaseInsensitiveOption);
    return texto.contains(escrita) && !confereAPosse(texto);
}

} // namespace

class TstTabelasDialogo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arquivos_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("texto");
        QStringList ilegiveis;
        const QHash<QString, QString> fontes = FontesDoPrograma(QStringLiteral(ZENTRIVO_SOURCE_DIR), &ilegiveis);
        QVERIFY2(ilegiveis.isEmpty(), qPrintable(ilegiveis.join(QLatin1Char(' '))));
        QVERIFY(fontes.size() > 100);
        int achados = 0;
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
            if (!it.key().endsWith(QLatin1String(".cpp")))
                continue;
            const QString texto = LeituraFontes::semComentarios(it.value());
            for (const char *tabela : kTabelasDeDialogo) {
                if (!texto.contains(QLatin1String(tabela), Qt::CaseInsensitive))
                    continue;
                QTest::addRow("%s %s", qPrintable(it.key()), tabela) << it.key() << QString::fromLatin1(tabela) << texto;
                ++achados;
            }
        }
        // The plan kit, the conciliations and the order's own plan at least.
        QVERIFY(achados >= 4);
    }

    void arquivos()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, tabela);
        QFETCH(QString, texto);
        QVERIFY2(!viraDinheiroSemConferir(texto, tabela),
                 qPrintable(arquivo + QStringLiteral(": turns %1 rows into money without comparing them under lock"
                                                     " with the rows its dialog showed")
                                          .arg(tabela)));
        QVERIFY2(!escreveSemPosse(texto, tabela) || revisado(arquivo),
                 qPrintable(arquivo + QStringLiteral(": writes %1 without holding the order's plan").arg(tabela)));
    }

    // The rule's own check: a writer without the hold and a conclusion
    // without the compare are found.
    void detecta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("semConferir");
        QTest::addColumn<bool>("semPosse");
        QTest::newRow("conclusão sem conferir") << "void f() { Db::exec(SqlLinhasDoPlano(1), {}); }" << true << false;
        QTest::newRow("conclusão conferida, posse não")
            << "void f() { ConferePlanoTravado(1, m, db); Db::exec(SqlLinhasDoPlano(1), {}); }" << true << false;
        QTest::newRow("conclusão conferida")
            << "void f() { p.confirmaPosse(db); ConferePlanoTravado(1, m, db); Db::exec(SqlLinhasDoPlano(1), {}); }"
            << false << false;
        QTest::newRow("leitura que vira título")
            << "void f() { Db::rows(\"SELECT valor FROM cadformapag\"); Db::exec(\"INSERT INTO contasreceber (x)\"); }"
            << true << false;
        QTest::newRow("escrita sem posse")
            << "void f() { Db::exec(\"DELETE FROM cadformapag WHERE numped = ?\", {1}); }" << false << true;
        QTest::newRow("escrita com posse tomada e não conferida")
            << "Posse p(PosseDialogo::Objeto::PlanoDoPedido, 1); void f() { Db::exec(\"insert into cadformapag (x)\"); }"
            << false << true;
        QTest::newRow("escrita com posse conferida")
            << "void f() { if (RecusaDaPosseDoPlano(p, 1, db).isEmpty()) Db::exec(\"insert into cadformapag (x)\"); }"
            << false << false;
    }
    void detecta()
    {
        QFETCH(QString, texto);
        QFETCH(bool, semConferir);
        QFETCH(bool, semPosse);
        QCOMPARE(viraDinheiroSemConferir(texto, QStringLiteral("cadformapag")), semConferir);
        QCOMPARE(escreveSemPosse(texto, QStringLiteral("cadformapag")), semPosse);
    }
};

QTEST_MAIN(TstTabelasDialogo)
#include "tst_tabelasdialogo.moc"
