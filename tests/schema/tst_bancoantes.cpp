#include "platform/db.h"
#include "schema/migrator.h"
#include "tests/common/bancoantes.h"
#include "tests/common/testdb.h"

#include <QJsonArray>
#include <QSqlRecord>
#include <QTest>

// The database an earlier build made (tests/schema/cases/antes-0631) loads
// as that build left it, every row its readers showed, and takes every
// migration shipped since.
class TstBancoAntes : public QObject
{
    Q_OBJECT

    static const QString &caso()
    {
        static const QString c = QStringLiteral("antes-0631");
        return c;
    }

    // The rows of `sql` as the case recorded them: each column's text, or
    // its number to 1/1000 (how the recording kept it).
    static void comparaLinhas(const QString &sql, const QJsonArray &esperadas)
    {
        const auto linhas = Db::rows(sql);
        QCOMPARE(linhas.size(), esperadas.size());
        for (int k = 0; k < linhas.size(); ++k) {
            const QSqlRecord &r = linhas.at(k);
            const QJsonObject e = esperadas.at(k).toObject();
            QCOMPARE(r.count(), e.size());
            for (int c = 0; c < r.count(); ++c) {
                const QJsonValue v = e.value(r.fieldName(c));
                const QString onde = QStringLiteral("%1, linha %2").arg(r.fieldName(c)).arg(k);
                if (v.isNull())
                    QVERIFY2(r.value(c).isNull(), qPrintable(onde));
                else if (v.isDouble())
                    QVERIFY2(qRound64(r.value(c).toDouble() * 1000) == qRound64(v.toDouble() * 1000), qPrintable(onde));
                else
                    QVERIFY2(r.value(c).toString() == v.toString(), qPrintable(onde));
            }
        }
    }

private Q_SLOTS:
    void carregaComoFoiGravado()
    {
        QSqlDatabase db = BancoAntes::Cria(QStringLiteral("tst_bancoantes"), caso());
        const QJsonObject leitores = BancoAntes::Caso(caso()).value(QStringLiteral("leitores")).toObject();
        QCOMPARE(Schema::databaseVersion(db), 623);
        comparaLinhas(QStringLiteral("SELECT numped, codfunc, vlliquido, vlcomissao, PercComiss, situacao,"
                                     " DtPagComissInicialVendedor, NumPedOrig FROM pedido ORDER BY numped"),
                      leitores.value(QStringLiteral("pedidos")).toArray());
        comparaLinhas(QStringLiteral("SELECT codrec, numped, NumPedOrig, parcela, vlliq, VLCOMISSAO, PERCCOMISS,"
                                     " DTPAGCOMISSAO FROM contasreceber ORDER BY codrec"),
                      leitores.value(QStringLiteral("receber")).toArray());
        comparaLinhas(QStringLiteral("SELECT numtranssaida, numnota, serie, tipo, Gerada, codcli, vlprod, vlnota,"
                                     " baseicms, pericms, vlicms, ChaveNFe FROM nfsaidas ORDER BY numtranssaida"),
                      leitores.value(QStringLiteral("notas")).toArray());
        comparaLinhas(QStringLiteral("SELECT numsaidas, numtranssaida, codprod, CST, qtsaida, prvenda, bsicms,"
                                     " aliqicms, vlicms FROM nfsaidasitens ORDER BY numsaidas"),
                      leitores.value(QStringLiteral("itensNota")).toArray());
        // An upgrade from there takes every file shipped since. None of
        // them changes a figure of a note, an item or the NF-e queue that
        // build stored (the pads' kind, the orders' commissions and what the
        // fault wrote there are their own tests'): the heads' rate stays
        // where a line carries ICMS of its own first or none does, a series
        // stays as typed.
        BancoAntes::MigraAte(db);
        QCOMPARE(Schema::databaseVersion(db), Schema::knownVersion());
        Schema::checkApplied(db);
        comparaLinhas(QStringLiteral("SELECT numtranssaida, numnota, serie, tipo, Gerada, codcli, vlprod, vlnota,"
                                     " baseicms, pericms, vlicms, ChaveNFe FROM nfsaidas ORDER BY numtranssaida"),
                      leitores.value(QStringLiteral("notas")).toArray());
        comparaLinhas(QStringLiteral("SELECT numsaidas, numtranssaida, codprod, CST, qtsaida, prvenda, bsicms,"
                                     " aliqicms, vlicms FROM nfsaidasitens ORDER BY numsaidas"),
                      leitores.value(QStringLiteral("itensNota")).toArray());
        comparaLinhas(QStringLiteral("SELECT numtranssaida, numnota, serie, estacao FROM notas_nfe ORDER BY 1"),
                      leitores.value(QStringLiteral("filaNFe")).toArray());
    }
};

QTEST_GUILESS_MAIN(TstBancoAntes)
#include "tst_bancoantes.moc"
