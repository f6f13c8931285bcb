#include "followup/comissoes.h"
#include "platform/db.h"
#include "schema/migrator.h"
#include "tests/common/bancoantes.h"
#include "tests/common/testdb.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlRecord>
#include <QTest>

// The database the build before made through its own roads
// (tests/schema/cases/antes-0631: orders with an exchange line whose
// commission it left positive, billed and planned, one set to 8 % and one to
// 0 % by hand, one left as the fault wrote it, one conciliated with an order
// of 100,00, one whose commission was paid), upgraded as a shop's is: file by
// file up to the mend and then the mend, or every file at once. Every
// commission reader must show what that build's readers showed, except
// exactly the figures the fault wrote, which come out mended.

namespace {

const QString kCaso = QStringLiteral("antes-0631");
const QString kAntesDaCorrecao = QStringLiteral("0630_posse_dialogo.sql");
const QString kCorrecao = QStringLiteral("0631_troca_devolve_comissao.sql");

// A figure as the case recorded it: to 1/1000.
qint64 milesimos(double v)
{
    return qRound64(v * 1000);
}

// `sql`'s rows against the case's recorded rows (`leitor`), keyed by
// `chave`; `mendadas` gives, for a key, the columns the mend changes and
// their new values. Every other column of every row is as recorded.
void confere(const QString &sql, const QJsonArray &gravadas, const QString &chave,
             const QHash<qint64, QJsonObject> &mendadas)
{
    const auto linhas = Db::rows(sql);
    QCOMPARE(linhas.size(), gravadas.size());
    int mudadas = 0;
    for (int k = 0; k < linhas.size(); ++k) {
        const QSqlRecord &r = linhas.at(k);
        QJsonObject esperada = gravadas.at(k).toObject();
        const qint64 id = qint64(esperada.value(chave).toDouble());
        QCOMPARE(r.value(chave).toLongLong(), id);
        if (mendadas.contains(id)) {
            ++mudadas;
            const QJsonObject m = mendadas.value(id);
            for (auto it = m.constBegin(); it != m.constEnd(); ++it)
                esperada.insert(it.key(), it.value());
        }
        QCOMPARE(r.count(), esperada.size());
        for (int c = 0; c < r.count(); ++c) {
            const QJsonValue v = esperada.value(r.fieldName(c));
            const QString onde = QStringLiteral("%1 %2, %3: %4").arg(chave).arg(id).arg(r.fieldName(c), r.value(c).toString());
            if (v.isNull())
                QVERIFY2(r.value(c).isNull(), qPrintable(onde));
            else if (v.isDouble())
                QVERIFY2(milesimos(r.value(c).toDouble()) == milesimos(v.toDouble()), qPrintable(onde));
            else
                QVERIFY2(r.value(c).toString() == v.toString(), qPrintable(onde));
        }
    }
    QCOMPARE(mudadas, int(mendadas.size()));
}

} // namespace

class TstComissoesBancoAntes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void migrado_data()
    {
        QTest::addColumn<bool>("arquivoPorArquivo");
        QTest::newRow("up to the file before the mend, then the mend, then the rest") << true;
        QTest::newRow("every file at once") << false;
    }
    void migrado()
    {
        QFETCH(bool, arquivoPorArquivo);
        QSqlDatabase db = BancoAntes::Cria(QStringLiteral("tst_comissoesbancoantes"), kCaso);
        if (arquivoPorArquivo) {
            BancoAntes::MigraAte(db, kAntesDaCorrecao);
            BancoAntes::MigraAte(db, kCorrecao);
        }
        BancoAntes::MigraAte(db);
        QCOMPARE(Schema::databaseVersion(db), Schema::knownVersion());

        const QJsonObject caso = BancoAntes::Caso(kCaso);
        const QJsonObject chaves = caso.value(QStringLiteral("chaves")).toObject();
        const QJsonObject leitores = caso.value(QStringLiteral("leitores")).toObject();
        const auto chave = [&](const char *nome) { return qint64(chaves.value(QLatin1String(nome)).toDouble()); };
        // The orders the fault left as it wrote them: their commission and
        // rate follow their lines as they now are (100,00 at 5,00 and the
        // exchange of 30,00 at -1,50: 3,50 at 5 %). The orders set by hand
        // (8 %, 0 %), the one paid and the order of 100,00 stay.
        const QJsonObject pedidoMendado{{QStringLiteral("vlcomissao"), 3.5}, {QStringLiteral("PercComiss"), 5.0}};
        confere(QStringLiteral("SELECT numped, codfunc, vlliquido, vlcomissao, PercComiss, situacao,"
                               " DtPagComissInicialVendedor, NumPedOrig FROM pedido ORDER BY numped"),
                leitores.value(QStringLiteral("pedidos")).toArray(), QStringLiteral("numped"),
                {{chave("pedidoIntocado"), pedidoMendado}, {chave("pedidoConciliado"), pedidoMendado}});
        // Every unpaid exchange line takes its commission back, whoever set
        // its order's figure: no person set a line's.
        QHash<qint64, QJsonObject> linhas;
        for (const QJsonValue v : leitores.value(QStringLiteral("itens")).toArray()) {
            const QJsonObject l = v.toObject();
            if (l.value(QStringLiteral("vlliq")).toDouble() < 0 && l.value(QStringLiteral("dtpagcomissao")).isNull())
                linhas.insert(qint64(l.value(QStringLiteral("coditem")).toDouble()),
                              {{QStringLiteral("vlcomissao"), -l.value(QStringLiteral("vlcomissao")).toDouble()}});
        }
        QCOMPARE(linhas.size(), 4);
        confere(QStringLiteral("SELECT coditem, numped, qt, punit, vlliq, vlcomissao, dtpagcomissao FROM pedidoitens"
                               " ORDER BY coditem"),
                leitores.value(QStringLiteral("itens")).toArray(), QStringLiteral("coditem"), linhas);
        // The instalments planned from the figures the fault left: the
        // untouched order's (6,503 at 9,29 %, the plan's rate rounded) and
        // the conciliation's (11,50 at 6,76 %, the order of 100,00's 5,00
        // in it) lose what the fault added, 3,00, at the rate that makes
        // (8,50 at 5 %). The instalments of the orders set by hand
        // afterwards keep what they were planned at.
        const auto parcelaDe = [](qint64 numped) {
            return Db::scalar(QStringLiteral("SELECT codrec FROM contasreceber WHERE numped = ? AND parcela = '1'"),
                              {numped})
                .toLongLong();
        };
        confere(QStringLiteral("SELECT codrec, numped, NumPedOrig, parcela, vlliq, VLCOMISSAO, PERCCOMISS, DTPAGCOMISSAO"
                               " FROM contasreceber ORDER BY codrec"),
                leitores.value(QStringLiteral("receber")).toArray(), QStringLiteral("codrec"),
                {{parcelaDe(chave("pedidoIntocado")),
                  {{QStringLiteral("VLCOMISSAO"), 6.503 - 3}, {QStringLiteral("PERCCOMISS"), (6.503 - 3) * 100 / 70}}},
                 {parcelaDe(chave("pedidoConciliado")),
                  {{QStringLiteral("VLCOMISSAO"), 8.5}, {QStringLiteral("PERCCOMISS"), 5.0}}}});

        // The schemes' unpaid totals: the orders' drops by the two orders
        // mended (23,60 -> 17,60), the lines' by the four exchange lines
        // (31,00 -> 19,00); the same rows, the same sales. No instalment
        // was settled: the instalments' scheme lists none.
        const QJsonObject pagar = leitores.value(QStringLiteral("pagarComissao")).toObject();
        const Periodo periodo{QDate(2026, 12, 18).addDays(-30), QDate(2026, 12, 18).addDays(30)};
        const QHash<QString, qint64> depois{{QStringLiteral("pedidos"), 1760}, {QStringLiteral("itens"), 1900}};
        for (const auto &[nome, esquema] : {std::pair{QStringLiteral("pedidos"), Esquema::Pedidos},
                                            std::pair{QStringLiteral("itens"), Esquema::ItensFaturados},
                                            std::pair{QStringLiteral("parcelas"), Esquema::Parcelas}}) {
            const QJsonArray gravados = pagar.value(nome).toArray();
            const auto vendedores = LeVendedoresComComissao(
                esquema, esquema == Esquema::Pedidos ? std::optional<Periodo>() : std::optional<Periodo>(periodo), db);
            QCOMPARE(vendedores.size(), gravados.size());
            for (int k = 0; k < vendedores.size(); ++k) {
                const QJsonObject g = gravados.at(k).toObject();
                const ComissaoVendedor &v = vendedores.at(k);
                QCOMPARE(v.codfunc, g.value(QStringLiteral("codfunc")).toInt());
                QCOMPARE(v.quantidade, g.value(QStringLiteral("quantidade")).toInt());
                QCOMPARE(v.vendaCentavos, qint64(g.value(QStringLiteral("venda")).toDouble()));
                QCOMPARE(v.comissaoCentavos, depois.value(nome, qint64(g.value(QStringLiteral("comissao")).toDouble())));
            }
        }
        QCOMPARE(qint64(pagar.value(QStringLiteral("pedidos")).toArray().at(0).toObject().value(QStringLiteral("comissao"))
                            .toDouble()),
                 qint64(2360));
        QCOMPARE(qint64(pagar.value(QStringLiteral("itens")).toArray().at(0).toObject().value(QStringLiteral("comissao"))
                            .toDouble()),
                 qint64(3100));
    }
};

QTEST_GUILESS_MAIN(TstComissoesBancoAntes)
#include "tst_comissoesbancoantes.moc"
