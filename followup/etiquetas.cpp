/*
 * Keeps a per-user queue of labels in the etiquetas table and composes the labels themselves.
 * Typed quantities are checked, split into per-label counts and inserted as rows stamped with the
 * session's user; clearing removes that same user's rows. The label builders touch no database:
 * they turn product records into positioned text and barcode elements, with gold products getting
 * their own wording. Texts are cut or padded to fixed widths because two products can share one
 * line.
 */
#include "etiquetas.h"

#include "banking/recusa.h"
#include "ean13.h"
#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <cmath>

// Inserting and clearing both take the owner from here, so a user clears only rows stamped with
// that same number. A code that is not a number gives 0.
int DonoDaFila()
{
    return Session::CodUsuario.toInt();
}

qint64 LeQuantidadeEtiquetas(const QString &texto, const QString &campo)
{
    // The kit's reading of a whole number (thousands points, the column's
    // range), then the count's own floor.
    const LeituraNumero l = LeInteiro(texto, campo);
    const qint64 n = l.unidades;
    if (!l.ok || n <= 0)
        throw Recusa(QStringLiteral("\"%1\" deve ser um número inteiro maior que zero: \"%2\" não serve.")
                         .arg(campo, texto.trimmed()));
    return n;
}

// Full labels come first and the remainder last, so the parts add up to the quantity: 25 at 10 per
// label gives 10, 10, 5, and 7 at 10 gives a single 7.
QList<qint64> DivideEmEtiquetas(qint64 quantidade, qint64 porEtiqueta)
{
    if (quantidade <= 0 || porEtiqueta <= 0)
        throw Recusa(QStringLiteral("A quantidade e a quantidade por etiqueta devem ser maiores que zero."));
    QList<qint64> l;
    for (qint64 i = 0; i < quantidade / porEtiqueta; ++i)
        l << porEtiqueta;
    if (quantidade % porEtiqueta != 0)
        l << quantidade % porEtiqueta;
    return l;
}

void InsereNaFila(const QList<LinhaFila> &linhas)
{
    // With no rows the statement would end at VALUES, and no transaction is needed.
    if (linhas.isEmpty())
        return;
    const int dono = DonoDaFila();
    Db::emTransacao([&] {
        // Batches of rows in one statement each: a label count of thousands is
        // a few round trips, not thousands.
        constexpr int kLote = 200;
        // 450 rows go out as 200, 200 and 50, all inside the one transaction.
        for (int i = 0; i < linhas.size(); i += kLote) {
            QString sql = QStringLiteral("INSERT INTO etiquetas (codprod, referencia, prunit, codfabricante, quantidade,"
                                         " numped, CodUsur) VALUES ");
            QVariantList v;
            for (int j = i; j < std::min<int>(i + kLote, linhas.size()); ++j) {
                const LinhaFila &l = linhas.at(j);
                sql += (j > i ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
                // The order must follow the column list above, seven values to each group of seven
                // placeholders, with the owner last.
                v << l.codprod << l.referencia << l.prunit << l.codfabricante << l.quantidade << l.numped << dono;
            }
            Db::exec(sql, v);
        }
    });
}

int LimpaFilaDoUsuario()
{
    return Db::exec(QStringLiteral("DELETE FROM etiquetas WHERE CodUsur = ?"), {DonoDaFila()}).numRowsAffected();
}

bool ConfiguracaoJoia()
{
    const QString joia =
        Db::scalar(QStringLiteral("SELECT CnpjEtiquetaJoia FROM cadparametos LIMIT 1")).toString().trimmed();
    // Without this test, an unset parameter would match a company whose cnpj is also blank.
    if (joia.isEmpty())
        return false;
    // The comparison is of trimmed text, so the same number punctuated differently does not match.
    return Db::scalar(QStringLiteral("SELECT cnpj FROM cadempresa LIMIT 1")).toString().trimmed() == joia;
}

namespace {

// Numeric references are normalised to at least six digits: 42 gives 000042, while 1234567 stays
// whole. Text that is not a whole number is returned as it came, blanks included.
QString Referencia6(const QString &referencia)
{
    bool ok = false;
    const qint64 n = referencia.trimmed().toLongLong(&ok);
    return ok ? QString::number(n).rightJustified(6, QLatin1Char('0')) : referencia;
}

bool Ouro(const QSqlRecord &p)
{
    return p.value(QStringLiteral("Ouro")).toString().trimmed() == QLatin1String("S");
}

QString PesoAU(const QSqlRecord &p)
{
    return FormatFloat(QStringLiteral("0.00"), p.value(QStringLiteral("PesoAU")).toDouble()) + QStringLiteral("  AU");
}

QString EanDoPar(const QSqlRecord &p)
{
    const QString ean = p.value(QStringLiteral("ean13")).toString();
    // The numeric test comes first because EANImpresso pads whatever it gets: ABC would come out
    // with ten zeros in front. Such codes are encoded as stored.
    return EAN13Com13Digitos(ean).isEmpty() ? ean : EANImpresso(ean);
}

} // namespace

// For gold the fixed wording replaces the trade name even when naoSairAU is set; that flag only
// decides whether the third line shows the weight or the reference.
Etiqueta EtiquetaSimples(const QString &fantasia, const QSqlRecord &produto, const QString &referencia, bool naoSairAU)
{
    Etiqueta e;
    const bool ouro = Ouro(produto);
    e.elementos << ElementoEtiqueta::texto(0, 1, 1, 2, 70, 30, ouro ? QStringLiteral("4R OURO 18K 750") : CortaInteiro(fantasia, 16));
    e.elementos << ElementoEtiqueta::texto(0, 1, 1, 1, 45, 30, CortaInteiro(produto.value(QStringLiteral("descricao")).toString(), 16));
    e.elementos << ElementoEtiqueta::texto(0, 1, 1, 1, 28, 30, ouro && !naoSairAU ? PesoAU(produto) : Referencia6(referencia));
    e.elementos << ElementoEtiqueta::barras(0, 1, 2, 25, 430, EANImpresso(produto.value(QStringLiteral("ean13")).toString()), 65);
    return e;
}

// Makes the same choice as the third line of the single label, but takes the reference from the
// product record.
QString TextoInferiorPar(const QSqlRecord &produto, bool naoSairAU)
{
    const QString ref = Referencia6(produto.value(QStringLiteral("referencia")).toString());
    return Ouro(produto) && !naoSairAU ? PesoAU(produto) : ref;
}

Etiqueta EtiquetaPar(const QSqlRecord &a, const QSqlRecord &b, bool naoSairAU)
{
    Etiqueta e;
    e.elementos << ElementoEtiqueta::barras(0, 1, 1, 60, 50, EanDoPar(a), 50);
    const QString descA = CortaInteiro(a.value(QStringLiteral("descricao")).toString(), 14);
    // A record with no fields means there is no second product, so only the left half is composed.
    if (b.isEmpty()) {
        e.elementos << ElementoEtiqueta::texto(0, 1, 1, 1, 37, 30, descA);
        e.elementos << ElementoEtiqueta::texto(0, 1, 1, 1, 20, 30, TextoInferiorPar(a, naoSairAU));
        return e;
    }
    e.elementos << ElementoEtiqueta::barras(0, 1, 1, 60, 255, EanDoPar(b), 50);
    // Both descriptions travel in one text element. Padding the left one to 14 characters and
    // adding 4 blanks makes the right one start after 18 characters, however short the left one
    // is.
    e.elementos << ElementoEtiqueta::texto(
        0, 1, 1, 1, 37, 30, descA.leftJustified(14) + QString(4, QLatin1Char(' ')) + CortaInteiro(b.value(QStringLiteral("descricao")).toString(), 14));
    // The 12 blanks are fixed: after a six-digit reference the right text also starts after 18
    // characters, and a longer left text pushes it further along.
    e.elementos << ElementoEtiqueta::texto(0, 1, 1, 1, 20, 30,
                                           TextoInferiorPar(a, naoSairAU) + QString(12, QLatin1Char(' '))
                                               + TextoInferiorPar(b, naoSairAU));
    return e;
}

Etiqueta EtiquetaJoia(bool brincos, const QString &referencia, double prunit, int ano, qint64 copias)
{
    Etiqueta e;
    // Capping before the cast keeps the count within int and at no more than 9999 copies.
    e.copias = int(std::min<qint64>(copias, 9999));
    const QString ref = QStringLiteral("REF ") + CortaInteiro(referencia, 2) + QLatin1Char(' ') + TrechoInteiro(referencia, 2, 5);
    // The year gives two digits and the price is rounded to a whole number of at least four: 2007
    // and 85.50 give COD 07 0086. A price above 9999 prints all its digits.
    const QString cod = QStringLiteral("COD ") + QString::number(ano % 100).rightJustified(2, QLatin1Char('0'))
                        + QLatin1Char(' ') + QString::number(qint64(std::llround(prunit))).rightJustified(4, QLatin1Char('0'));
    // Both kinds carry the same two texts; only their placement on the label differs.
    if (brincos) {
        e.elementos << ElementoEtiqueta::texto(2, 2, 1, 1, 60, 760, ref);
        e.elementos << ElementoEtiqueta::texto(2, 2, 1, 1, 90, 760, cod);
    } else {
        e.elementos << ElementoEtiqueta::texto(0, 2, 1, 1, 60, 55, ref);
        e.elementos << ElementoEtiqueta::texto(0, 2, 1, 1, 30, 55, cod);
    }
    return e;
}
