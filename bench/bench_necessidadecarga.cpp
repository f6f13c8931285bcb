// The raw-material need of a load of 1,000 orders of 10 lines each, over a
// catalogue of 200 final products, each made of 3 unfinished products of 4
// raw materials (out of 300): the program's explosion (three reads, the sums
// worked out in memory) against the same need read one query per order line
// through both levels of the bill. Both must give the same totals; prints
// both times, the statements each sent and the ratio of one run. Needs a
// private server: see bench/README.md.

#include "production/ordemproducao.h"

#include "platform/db.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>
#include <cmath>

namespace {

const QString kSchema = QStringLiteral("bench_necessidadecarga");
// Each kind gets its own code range: final products 1 to 200, unfinished ones 1001 to 1150, raw
// materials 2001 to 2300. Raising kFinais to 1001 or kInacabados past 1000 would make the ranges
// collide.
constexpr int kFinais = 200, kInacabados = 150, kMaterias = 300;
constexpr int kPedidos = 1000, kLinhas = 10;
constexpr double kMetaRazao = 20.0;

// Reads the session's statement counter. The reading is itself a statement, so the difference
// between two readings holds one more than the work between them, and main takes that one off.
qlonglong enviados()
{
    return Db::scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                                     " WHERE VARIABLE_NAME = 'QUESTIONS'"))
        .toLongLong();
}

// Sends the tuples 1,000 to a statement, so the 10,000 order lines go in ten. The last block may
// be shorter, and an empty list sends nothing.
void insereEmBlocos(const QString &cabeca, const QStringList &tuplas)
{
    for (int i = 0; i < tuplas.size(); i += 1000)
        Db::exec(cabeca + tuplas.mid(i, 1000).join(u','));
}

int monta()
{
    // The fixed seed draws the same products and quantities on every run, which keeps runs
    // comparable.
    QRandomGenerator rnd(40);
    QStringList prods;
    for (int i = 1; i <= kFinais; ++i)
        prods << QStringLiteral("(%1, 'MOVEL %1', 'N', 'S')").arg(i);
    for (int i = 1; i <= kInacabados; ++i)
        prods << QStringLiteral("(%1, 'PECA %1', 'I', 'S')").arg(1000 + i);
    for (int i = 1; i <= kMaterias; ++i)
        prods << QStringLiteral("(%1, 'MATERIAL %1', 'S', 'S')").arg(2000 + i);
    insereEmBlocos(QStringLiteral("INSERT INTO cadprod (codprod, descricao, materiaprima, revenda) VALUES "), prods);
    // The steps 31 and 71 keep the components of one product distinct. Final product 1 takes 1008,
    // 1039 and 1070 in quantities 1, 2 and 3; unfinished product 1001 takes 2014, 2085, 2156 and
    // 2227 in quantities 0.5, 1, 1.5 and 2.
    QStringList cm, ci;
    for (int f = 1; f <= kFinais; ++f)
        for (int k = 0; k < 3; ++k)
            cm << QStringLiteral("(%1, %2, %3)").arg(f).arg(1001 + (f * 7 + k * 31) % kInacabados).arg(1 + k);
    for (int u = 1; u <= kInacabados; ++u)
        for (int k = 0; k < 4; ++k)
            ci << QStringLiteral("(%1, %2, %3)").arg(1000 + u).arg(2001 + (u * 13 + k * 71) % kMaterias).arg(0.5 * (k + 1));
    insereEmBlocos(QStringLiteral("INSERT IGNORE INTO cadmaterial (codprod, codprodi, qt) VALUES "), cm);
    insereEmBlocos(QStringLiteral("INSERT IGNORE INTO cadmaterialprodi (codprodi, codmateriaprima, qt) VALUES "), ci);
    // The generated key ties the orders and their lines to the load, and is what both calculations
    // are given.
    const int lote = Db::exec(QStringLiteral("INSERT INTO cadlote (lote, codos) VALUES ('CARGA GRANDE', 0)")).lastInsertId().toInt();
    QStringList peds, linhas;
    // The product is drawn for each line on its own, so an order may repeat one; quantities run
    // from 1 to 5.
    for (int p = 1; p <= kPedidos; ++p) {
        peds << QStringLiteral("(%1, %2, 100)").arg(p).arg(lote);
        for (int l = 0; l < kLinhas; ++l)
            linhas << QStringLiteral("(%1, %2, %3, %4)")
                          .arg(p)
                          .arg(1 + rnd.bounded(kFinais))
                          .arg(1 + rnd.bounded(5))
                          .arg(lote);
    }
    insereEmBlocos(QStringLiteral("INSERT INTO pedido (numped, lote, vlliquido) VALUES "), peds);
    insereEmBlocos(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, lote) VALUES "), linhas);
    return lote;
}

// The need as a query per order line: each line's bill read through both
// levels and added up here.
QMap<int, double> linhaALinha(int lote)
{
    // Adds line quantity x piece quantity x material quantity under the material's code. Five
    // units of product 1 need, through piece 1008, 5 x 1 x 0.5 = 2.5 of material 2105; other
    // pieces and lines using 2105 add to the same entry.
    QMap<int, double> r;
    QSqlQuery q = Db::exec(QStringLiteral("SELECT pi.codprod, pi.qt FROM pedidoitens AS pi JOIN pedido AS p ON p.numped = pi.numped"
                                          " WHERE p.lote = ?"),
                           {lote});
    // Prepared once and run again for each line, apart from q, whose position in the order lines
    // must survive the inner reads.
    QSqlQuery e(Db::main());
    e.prepare(QStringLiteral("SELECT ci.codmateriaprima, cm.qt * ci.qt FROM cadmaterial AS cm"
                             " JOIN cadprod AS u ON u.codprod = cm.codprodi AND u.materiaprima = 'I'"
                             " JOIN cadmaterialprodi AS ci ON ci.codprodi = cm.codprodi"
                             " JOIN cadprod AS mp ON mp.codprod = ci.codmateriaprima AND mp.materiaprima = 'S'"
                             " WHERE cm.codprod = ?"));
    while (q.next()) {
        e.addBindValue(q.value(0));
        // Stops here, since carrying on would return totals short of a line's need.
        if (!e.exec())
            throw Db::Error(QStringLiteral("falhou"));
        while (e.next())
            r[e.value(0).toInt()] += q.value(1).toDouble() * e.value(1).toDouble();
    }
    return r;
}

} // namespace

// Exits 0 when the totals agree and the ratio meets the target, 1 when they differ or an exception
// is caught, 2 when only the ratio misses.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        TestDb::createFresh(kSchema);
        const int lote = monta();
        // Warm both paths once.
        ExplosaoDoLote(Geracao::Atual, lote, false);
        linhaALinha(lote);

        // The counter is read before the clock starts and again after the time is taken, so
        // neither reading is timed.
        qlonglong antes = enviados();
        QElapsedTimer t;
        t.start();
        const ExplosaoCarga e = ExplosaoDoLote(Geracao::Atual, lote, false);
        const double msPrograma = t.nsecsElapsed() / 1e6;
        const qlonglong stmtPrograma = enviados() - antes - 1;

        antes = enviados();
        t.restart();
        const QMap<int, double> ingenuo = linhaALinha(lote);
        const double msIngenuo = t.nsecsElapsed() / 1e6;
        const qlonglong stmtIngenuo = enviados() - antes - 1;

        // Equal sizes plus a match for every key of one side rule out extra materials on the
        // other. A missing key reads as zero and fails, as each need here is at least 0.5.
        bool iguais = e.materias.size() == ingenuo.size();
        for (auto it = ingenuo.constBegin(); iguais && it != ingenuo.constEnd(); ++it)
            iguais = std::abs(e.materias.value(it.key()) - it.value()) < 1e-6;
        // The floor of 0.001 ms avoids dividing by zero.
        const double razao = msIngenuo / std::max(msPrograma, 0.001);
        out << "Necessidade de matéria-prima de uma carga de " << kPedidos << " pedidos x " << kLinhas << " linhas ("
            << e.materias.size() << " matérias-primas)\n"
            << "  programa (explosão em memória): " << QString::number(msPrograma, 'f', 1) << " ms, " << stmtPrograma
            << " comandos\n"
            << "  uma consulta por linha:         " << QString::number(msIngenuo, 'f', 1) << " ms, " << stmtIngenuo
            << " comandos\n"
            << "  razão: " << QString::number(razao, 'f', 1) << "x (meta " << kMetaRazao << "x)\n"
            << "  totais iguais: " << (iguais ? "sim" : "NÃO") << "\n";
        out.flush();
        // Checked before the ratio, because a speed gain means nothing if the totals differ.
        if (!iguais)
            return 1;
        return razao >= kMetaRazao ? 0 : 2;
    } catch (const std::exception &ex) {
        out << "erro: " << ex.what() << "\n";
        return 1;
    }
}
