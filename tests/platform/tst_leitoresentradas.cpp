#include "tests/common/fontesprograma.h"

#include <QRegularExpression>
#include <QTest>

// Every reader of the goods entries (a statement that reads nfentradas)
// that counts documents (a tax file, a declaration, a monthly total) counts
// each document once, through PrimeiraEntradaDoDocumento: a document an
// earlier build let in twice (its series in two spellings) is one there.
// The others read the entries as rows and are reviewed below, saying why.
// The program's sources are read as text: a new reader fails here until it
// is placed.

namespace {

// Readers of entries as rows, each entry once whatever document it is.
const LugarRevisado kLeitoresDeLinhas[] = {
    {"stock/notaentrada.cpp", "", "the entries' own writer: it locks and posts the row it was given"},
    {"stock/tfrmcancelanfentrada.cpp", "", "lists every saved entry to cancel one, a second entry of a document too"},
    {"stock/tfrmatualizanfentrada.cpp", "", "lists every saved entry to post its stock"},
    {"stock/tfrmrecalculo.cpp", "", "the stock rebuild counts the movements every posted entry made"},
    {"stock/tfrmrelentradamercadorias.cpp", "", "the entries' report lists each entry as stored, its total summed from them"},
    {"stock/tfrmanaliseperformanceproduto.cpp", "", "a product's movement, from the items each posted entry moved"},
    {"fiscal/tfrmanaliseentradassaidas.cpp", "", "an analysis of the items entered, as the stock moved them"},
    {"fiscal/tfrmmovitensfiscal.cpp", "", "the fiscal movement of items, as the fiscal stock moved them"},
    {"stock/recalculo.cpp", "", "the stock rebuilds sum the items every posted entry moved"},
    {"stock/retornonegociado.cpp", "", "the return of a negotiated sale: the one entry it writes, and the exit note it names"},
    {"fiscal/imprimenotanegociar.cpp", "", "prints the one return entry of a negotiated note, by its key"},
    {"fiscal/tfrmemissaonotanegociar.cpp", "", "shows the return entry of a negotiated note, by the note it names"},
    {"fiscal/tfrmretornonotanegociar.cpp", "", "lists the return entries of negotiated notes, each a row to print or cancel"},
};

// The files and totals that count documents.
const char *const kLeitoresDeDocumentos[] = {"fiscal/exportafortes.cpp", "fiscal/exportalider.cpp", "fiscal/darf.cpp",
                                             "fiscal/arquivodief.cpp"};


bool revisado(const QString &arquivo)
{
    for (const LugarRevisado &r : kLeitoresDeLinhas)
        if (arquivo == QLatin1String(r.arquivo))
            return true;
    return false;
}

} // namespace

class TstLeitoresEntradas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leitores_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("texto");
        QStringList ilegiveis;
        const QHash<QString, QString> fontes = FontesDoPrograma(QStringLiteral(ZENTRIVO_SOURCE_DIR), &ilegiveis);
        QVERIFY2(ilegiveis.isEmpty(), qPrintable(ilegiveis.join(QLatin1Char(' '))));
        int achados = 0;
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
            if (!it.key().endsWith(QLatin1String(".cpp")))
                continue;
            static const QRegularExpression leitura(QStringLiteral("\\b(?:FROM|JOIN)\\s+nfentradas\\b|,\\s*nfentradas\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const QString texto = LeituraFontes::semComentarios(it.value());
            if (!texto.contains(leitura))
                continue;
            QTest::newRow(qPrintable(it.key())) << it.key() << texto;
            ++achados;
        }
        // The four files and the reviewed readers at least.
        QVERIFY(achados >= int(std::size(kLeitoresDeDocumentos)) + int(std::size(kLeitoresDeLinhas)));
        for (const char *a : kLeitoresDeDocumentos)
            QVERIFY2(fontes.contains(QLatin1String(a)), a);
    }
    void leitores()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, texto);
        const bool contaDocumentos = texto.contains(QLatin1String("PrimeiraEntradaDoDocumento("));
        QVERIFY2(contaDocumentos || revisado(arquivo),
                 qPrintable(arquivo + QStringLiteral(": reads the saved entries without counting each document once"
                                                     " (PrimeiraEntradaDoDocumento) and is not reviewed")));
        for (const char *a : kLeitoresDeDocumentos)
            if (arquivo == QLatin1String(a))
                QVERIFY2(contaDocumentos, qPrintable(arquivo + QStringLiteral(": a file of documents reads an entry twice")));
    }
};

QTEST_MAIN(TstLeitoresEntradas)
#include "tst_leitoresentradas.moc"
