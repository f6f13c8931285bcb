/*
 * Reads the worksheet columns of one product row into PlanilhaCusto and writes them back.
 * ColunasPlanilha() drives both directions, so the SELECT list, the result positions and the bound
 * values follow one order, and a column added there needs no change here. Each save checks that
 * the product exists inside the transaction that updates it.
 */
#include "planilhaproduto.h"

#include "estrutura.h"

#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"

#include <QStringList>

namespace {
QString listaColunas()
{
    QStringList c;
    for (const ColunaPlanilha &col : ColunasPlanilha())
        c << Db::quoted(QString::fromLatin1(col.coluna));
    return c.join(QStringLiteral(", "));
}

void exigeProduto(int codprod)
{
    if (!Db::first(QStringLiteral("SELECT 1 FROM cadprod WHERE codprod = ?"), {codprod}))
        throw RecusaProducao(QStringLiteral("Produto %1 não encontrado.").arg(codprod));
}
} // namespace

QString RecusaPrecoNegativo(const PlanilhaCusto &p)
{
    if (p.punit >= 0 && p.prconcorrente >= 0)
        return {};
    // Shows `punit` when that is negative, otherwise `prconcorrente`: 10 and -2 show -2.
    return QStringLiteral("O preço de venda calculado (\"Pr. Unitário\" %1) é negativo: \"% Lucro\" mais os"
                          " percentuais sobre a venda passam de 100 %, ou o custo é negativo. Corrija \"% Lucro\""
                          " antes de salvar; nada foi gravado.")
        .arg(FormatFloat(QStringLiteral("#,##0.000"), p.punit < 0 ? p.punit : p.prconcorrente));
}

PlanilhaCusto LePlanilha(int codprod)
{
    PlanilhaCusto p;
    const auto r = Db::first(QStringLiteral("SELECT %1 FROM cadprod WHERE codprod = ?").arg(listaColunas()), {codprod});
    if (!r)
        throw RecusaProducao(QStringLiteral("Produto %1 não encontrado.").arg(codprod));
    int i = 0;
    for (const ColunaPlanilha &c : ColunasPlanilha())
        p.*(c.membro) = r->value(i++).toDouble();
    return p;
}

void GravaPlanilha(int codprod, const PlanilhaCusto &p, int codUsuario, const QString &login,
                  std::optional<double> custocont)
{
    QStringList sets;
    QVariantList valores;
    for (const ColunaPlanilha &c : ColunasPlanilha()) {
        sets << Db::quoted(QString::fromLatin1(c.coluna)) + QStringLiteral(" = ?");
        valores << p.*(c.membro);
    }
    // `dtultcusto` takes the server's date and binds nothing, so these four assignments add three
    // values.
    sets << QStringLiteral("usuariocusto = ?") << QStringLiteral("loginusuariocusto = ?")
         << QStringLiteral("dtultcusto = CURDATE()") << QStringLiteral("comissionado = ?");
    valores << codUsuario << CortaInteiro(login, 50) << (p.vlcomissao > 0 ? QStringLiteral("S") : QStringLiteral("N"));
    if (custocont) {
        sets << QStringLiteral("custocont = ?");
        valores << *custocont;
    }
    // The key fills the last placeholder, the WHERE, so it must follow the values of every
    // assignment, `custocont` included.
    valores << codprod;
    // Checked before the transaction opens, so a refused price never reaches the database.
    if (const QString recusa = RecusaPrecoNegativo(p); !recusa.isEmpty())
        throw RecusaProducao(recusa);
    Db::emTransacao([&] {
        exigeProduto(codprod);
        Db::exec(QStringLiteral("UPDATE cadprod SET %1 WHERE codprod = ?").arg(sets.join(QStringLiteral(", "))), valores);
    });
}

void GravaCustoContabil(int codprod, double custocont)
{
    Db::emTransacao([&] {
        exigeProduto(codprod);
        Db::exec(QStringLiteral("UPDATE cadprod SET custocont = ? WHERE codprod = ?"), {custocont, codprod});
    });
}
