#include "tests/common/fontesprograma.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

// No figure of money a person reads is a sum that lost its centavos or
// wrapped round. The program's sources are read as text:
// - a server's SUM of a money column inside an SQL text (a SUM whose
//   argument names an amount: vl..., valor..., total..., a price, a cost, a
//   commission, a cash book's entrada or saida, or a column given by %n)
//   comes as a double past 2^53 centavos (about 90 trillion reais): such a
//   sum goes through the kit (Db::somaExata, Db::somaCentavos,
//   Db::somaEmCentavos, Db::centavosDaSoma);
// - centavos added by hand (`x += Centavos(...)`, `totalCentavos += ...`)
//   wrap round past 64 bits and turn a sum of impossible stored amounts into
//   a figure of the other sign: they go through SomaDinheiro or
//   SomaCentavosChecada, which stop at kCentavosForaDoAlcance.
// Every finding must be one of the reviewed places below, each with why; a
// reviewed place that no longer matches anything must go too.

namespace {

// Sums that are not a figure a report or list shows from the server's
// double, and running sums that cannot wrap.
const LugarRevisado kRevisados[] = {
    // Writers: the sum goes into a stored column (a DOUBLE of 15 digits)
    // or into the write's own check, not onto a page.
    {"sales/pedidovenda.cpp", "", "an order's totals stored on the order (its lines are bounded by PrecoItem::kMaiorTotal)"},
    {"sales/ordemservico.cpp", "", "a service order's totals stored on the order"},
    {"sales/vendafuncionario.cpp", "SUM(vl", "an employee purchase's totals stored on the order and its voucher"},
    {"fiscal/pedidodigitacao.cpp", "", "a typed note's staging order totals, stored on it"},
    {"production/ordemproducao.cpp", "SUM(vlliquido)", "a load's total stored on its production order"},
    {"stock/notaentrada.cpp", "SUM(qtent * prcompra)", "an entry note's products, checked against the note's typed total"},
    {"stock/tfrmentmercadoria.cpp", "SUM(", "the entry screen's check of the note's typed totals"},
    {"stock/extrato.cpp", "THEN %1 ELSE 0", "quantities of the stock ledger (%1 is a quantity)"},
    {"stock/recalculo.cpp", "SUM(e.qt * %1)", "quantities of the stock ledger times their sign (%1)"},
    {"sales/creditocliente.cpp", "SUM(c.vlliq)", "the sale screen's credit check against the customer's limit"},
    {"sales/tfrmparcelaspedido.cpp", "SUM(valor)", "the plan's sum checked against the order's total before a save"},
    {"sales/tfrmpedidoqx.cpp", "SUM(r.vlliq)", "the customer's open titles, a warning before a sale"},
    {"sales/tfrmvendasqx.cpp", "SUM(r.vlliq)", "the customer's open titles, a warning before a sale"},
    {"platform/lidonatela.cpp", "SUM(i.total)", "a receipt's total re-read under lock and compared with what the window showed"},
    {"payables/pagamentocheques.cpp", "SUM(ROUND(CAST(valor", "already in whole centavos as a decimal"},
    {"banking/livrocaixa.cpp", "SUM(%4), SUM(%5)", "the cash book's day rows, summed from whole centavos into BIGINT columns"},
    {"banking/livrocaixa.cpp", "AS CHAR)", "whole centavos (BIGINT) summed and read as text"},
    {"banking/livrocaixa.cpp", "SUM(%1), 0) - IFNULL(SUM(%2)", "whole centavos (BIGINT) summed, read as text by the query around them"},
    {"banking/relcaixa.cpp", "AS SIGNED", "whole centavos summed as whole numbers and read as text"},
    {"till/fechamentocaixa.cpp", "", "whole centavos summed on the server (centavosDe) and read as such"},
    {"till/faturamento.cpp", "SUM(", "billing's credits and exchanges, applied in the billing's own transaction"},
    {"till/planocaixa.cpp", "SUM(", "the till's plan: checks inside its writes"},
    {"till/recibo.cpp", "SUM(total)", "a receipt's total checked in its write"},
    {"till/tfrmparcelamentocaixa.cpp", "SUM(valor)", "the plan's kinds of payment, a few rows of one order"},
    // Shares: a percentage of the whole, not an amount shown.
    {"banking/tfrmresultadoempresa.cpp", "OVER ()", "each row's share of the whole, a percentage"},
    {"banking/tfrmpontoequilibrio.cpp", "OVER ()", "each row's share of the whole, a percentage"},
    {"followup/tfrmrelconfcomissao.cpp", "AS per_comiss", "the commission's percentage of the sale"},
    // Running sums that cannot wrap, or are another change's writers.
    {"shell/troco.cpp", "resto -= qt * v.valorCentavos", "the change breakdown takes away only what it counted"},
    {"payables/folhapgto.cpp", "s.descontos) += centavos(l.valor)", "a payslip's 13 lines, each at most what its box takes"},
    {"payables/pagamentocheques.cpp", "soma += Centavos(", "a payment's staged cheques, checked in its write"},
    {"banking/tfrmlotecheques.cpp", "centavos += Centavos(c.valor)", "a batch's staged cheques, checked in its write"},
    {"till/conciliacao.cpp", "+= Centavos(", "the till's conciliation: checks inside its writes"},
    {"till/planocaixa.cpp", "soma += Centavos(", "the till's plan: checks inside its writes"},
};

struct Achado
{
    QString arquivo;
    int linha;
    QString texto;
};

// The argument of the SUM that opens at `i` of `linha`, up to its closing
// parenthesis (or the line's end).
QString argumento(const QString &linha, qsizetype i)
{
    QString arg;
    int nivel = 1;
    for (qsizetype j = i; j < linha.size() && nivel > 0; ++j) {
        const QChar c = linha.at(j);
        nivel += c == u'(' ? 1 : c == u')' ? -1 : 0;
        if (nivel > 0)
            arg += c;
    }
    return arg;
}

// Whether position `i` of a line lies inside a string literal (an odd count
// of unescaped double quotes before it).
bool dentroDeTexto(const QString &linha, qsizetype i)
{
    int aspas = 0;
    for (qsizetype j = 0; j < i; ++j)
        if (linha.at(j) == u'"' && (j == 0 || linha.at(j - 1) != u'\\'))
            ++aspas;
    return aspas % 2 == 1;
}

// The code of a line without its literals and its trailing comment.
QString codigo(const QString &linha)
{
    static const QRegularExpression literal(QStringLiteral("\"(\\\\.|[^\"\\\\])*\""));
    QString c = linha;
    c.replace(literal, QStringLiteral("\"\""));
    const qsizetype comentario = c.indexOf(QLatin1String("//"));
    return comentario < 0 ? c : c.left(comentario);
}

// Whether a line holds a server's SUM of an amount inside an SQL text, or
// centavos added by hand.
bool somaDeDinheiro(const QString &linha)
{
    static const QRegularExpression soma(QStringLiteral("(?<![A-Za-z_])SUM\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dinheiro(
        QStringLiteral("\\b(vl\\w*|valor\\w*|total\\w*|punit|pcusto|prcompra|prvenda|preco\\w*|custo\\w*|comissao|"
                       "entrada|saida)\\b|%\\d"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression aMao(QStringLiteral("[+-]=[^=;]*[Cc]entavos|[Cc]entavos\\w*(\\[[^\\]]*\\])?\\s*[+-]="));
    for (auto m = soma.globalMatch(linha); m.hasNext();) {
        const auto s = m.next();
        if (dentroDeTexto(linha, s.capturedStart()) && dinheiro.match(argumento(linha, s.capturedEnd())).hasMatch())
            return true;
    }
    return aMao.match(codigo(linha)).hasMatch();
}

} // namespace

class TstSomasExatas : public QObject
{
    Q_OBJECT

    QList<Achado> achados;

private Q_SLOTS:
    void initTestCase()
    {
        const QHash<QString, QString> fontes = FontesDoPrograma(QStringLiteral(ZENTRIVO_SOURCE_DIR));
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
            // The kit's own sums.
            if (it.key() == QLatin1String("platform/db.cpp"))
                continue;
            const QStringList linhas = it.value().split(QLatin1Char('\n'));
            for (int n = 0; n < linhas.size(); ++n)
                if (somaDeDinheiro(linhas.at(n)))
                    achados.append({it.key(), n + 1, linhas.at(n).trimmed()});
        }
        QVERIFY(!achados.isEmpty());
    }

    void somasDeDinheiroPeloKit()
    {
        QStringList fora;
        QSet<int> usados;
        for (const Achado &a : std::as_const(achados)) {
            bool revisado = false;
            for (int k = 0; k < int(std::size(kRevisados)); ++k)
                if (a.arquivo == QLatin1String(kRevisados[k].arquivo)
                    && a.texto.contains(QLatin1String(kRevisados[k].trecho))) {
                    revisado = true;
                    usados.insert(k);
                }
            if (!revisado)
                fora << QStringLiteral("%1:%2: %3").arg(a.arquivo).arg(a.linha).arg(a.texto);
        }
        QVERIFY2(fora.isEmpty(), qPrintable(QStringLiteral("somas de dinheiro fora do kit:\n  ")
                                            + fora.join(QStringLiteral("\n  "))));
        QStringList sobras;
        for (int k = 0; k < int(std::size(kRevisados)); ++k)
            if (!usados.contains(k))
                sobras << QStringLiteral("%1: \"%2\"").arg(QLatin1String(kRevisados[k].arquivo),
                                                           QLatin1String(kRevisados[k].trecho));
        QVERIFY2(sobras.isEmpty(), qPrintable(QStringLiteral("lugares revisados que já não existem:\n  ")
                                              + sobras.join(QStringLiteral("\n  "))));
    }

    // The check finds what it is for: a server's SUM of an amount and
    // centavos added by hand, and leaves a quantity alone.
    void encontraOQueProcura_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("achado");
        QTest::newRow("SUM of an amount") << "    q = Db::rows(QStringLiteral(\"SELECT SUM(cp.vlpago) AS v FROM x\"));" << true;
        QTest::newRow("SUM of a quantity") << "    q = Db::rows(QStringLiteral(\"SELECT SUM(i.qt) AS q FROM x\"));" << false;
        QTest::newRow("centavos added") << "        total += Centavos(r.value(0).toDouble());" << true;
        QTest::newRow("checked") << "        total = SomaCentavosChecada(total, Centavos(v));" << false;
    }
    void encontraOQueProcura()
    {
        QFETCH(QString, linha);
        QFETCH(bool, achado);
        QCOMPARE(somaDeDinheiro(linha), achado);
    }
};

QTEST_GUILESS_MAIN(TstSomasExatas)
#include "tst_somasexatas.moc"
