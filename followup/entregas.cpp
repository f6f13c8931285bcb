/*
 * Builds the two follow-up lists as SQL text with bound values, decides how their rows look, and
 * reads and stores the delivery date and the down payment. One filter builder serves both lists,
 * and each list appends its pieces to a statement that already has a WHERE. Placeholders are
 * positional, so text and values must grow in the same order. The readers of typed text throw
 * Recusa and write nothing; the writers return false when the order does not exist.
 */
#include "entregas.h"

#include "banking/recusa.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <QColor>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The order dates a period may apply to, in the order of the screens' choice.
const char *const kColunasData[] = {"p.dtpedido", "p.dtfatura", "p.dtentrega", "p.dtprevisao"};

QString Ymd(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// The three branches of the order-control list share their joins and the
// count of the order.
const QString kBaseControle = QStringLiteral(
    " FROM pedido p JOIN cadcliente c ON c.codcli = p.codcli JOIN cadfunc f ON f.codfunc = p.codfunc");

// Text and values move together: each ? takes the next value of the list, so adding one without
// the other would shift the bindings that follow.
void Acrescenta(TrechoSql &destino, const TrechoSql &trecho)
{
    destino.sql += trecho.sql;
    destino.valores += trecho.valores;
}

} // namespace

TrechoSql FiltroPedidos(const FiltroEntregas &f, const QString &colunaNome)
{
    TrechoSql t;
    if (f.estado == FiltroEntregas::Pendentes)
        t.sql += QStringLiteral(" AND p.dtentrega IS NULL");
    else if (f.estado == FiltroEntregas::Entregues)
        t.sql += QStringLiteral(" AND p.dtentrega IS NOT NULL");
    // An index outside the four columns, such as -1, drops the period even when one is set. Both
    // ends of the period are included.
    if (f.periodo && f.data >= 0 && f.data < int(std::size(kColunasData))) {
        t.sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(QLatin1String(kColunasData[f.data]));
        t.valores << Ymd(f.periodo->inicio) << Ymd(f.periodo->fim);
    }
    if (f.codfunc) {
        t.sql += QStringLiteral(" AND p.codfunc = ?");
        t.valores << *f.codfunc;
    }
    // Only the two fixed expressions reach the statement.
    const QString coluna = colunaNome == kFantasiaOuNome ? kFantasiaOuNome : kNomeCliente;
    // An empty name leaves the pattern %, which still matches every customer whose name expression
    // is not NULL.
    t.sql += QStringLiteral(" AND %1 LIKE ?").arg(coluna);
    t.valores << f.nome + QLatin1Char('%');
    return t;
}

// Joins three SELECTs by UNION. Their columns match by position and take their names from the
// first, so a column added to one branch must be added to the others at the same place. The filter
// goes into each branch before its GROUP BY, which binds its values three times over.
TrechoSql SqlControlePedidos(const FiltroEntregas &f)
{
    const TrechoSql filtro = FiltroPedidos(f, kNomeCliente);
    const QString comuns = QStringLiteral("p.numped AS NumPed, c.cliente AS Cliente, c.fantasia AS Fantasia");
    const QString finais = QStringLiteral(
        "IFNULL(f.apelido, f.nome) AS vendedor");
    const QString datas = QStringLiteral("p.DtEntrega AS entrega, p.dtpedido, p.dtfatura");
    TrechoSql t;
    // Billed, awaiting a payment plan.
    // The sums and balances exact to the centavo (a server's SUM of the
    // floating-point column loses it), as decimal texts on both halves.
    const QString soma = Db::centavosDaSoma(QStringLiteral("r.vlliq"));
    const QString entrada = Db::centavosDaLinha(QStringLiteral("IFNULL(p.VlEntrada, 0)"));
    // In the open-instalment branch Entrada is worked out, not read from the order: a net value of
    // 300.00 with 200.00 still open gives Entrada 100.00 and saldo 200.00.
    const QString liquido = Db::centavosDaLinha(QStringLiteral("p.vlliquido"));
    t.sql = QStringLiteral("SELECT %1, %4 AS Valor, p.VlEntrada AS Entrada, %2, %5 AS saldo, SUM(r.parcela) AS parcela, %3")
                .arg(comuns, finais, datas, Db::reaisExatos(soma),
                     Db::reaisExatos(soma + QStringLiteral(" - ") + entrada))
        + kBaseControle
        + QStringLiteral(" JOIN contasreceber r ON r.numped = p.numped AND r.parcela = 0 WHERE p.Estatistica = 'S'");
    Acrescenta(t, filtro);
    t.sql += QStringLiteral(" GROUP BY p.numped UNION ");
    // Open instalments.
    t.sql += QStringLiteral("SELECT %1, %4 AS Valor, %5 AS Entrada, %2, %6 AS saldo, SUM(r.parcela) AS parcela, %3")
                 .arg(comuns, finais, datas, Db::reaisExatos(liquido),
                      Db::reaisExatos(liquido + QStringLiteral(" - ") + soma), Db::reaisExatos(soma))
        + kBaseControle
        + QStringLiteral(" JOIN contasreceber r ON r.numped = p.numped AND r.parcela > 0 AND r.dtquitacao IS NULL"
                         " WHERE p.Estatistica = 'S'");
    Acrescenta(t, filtro);
    // Narrows the open-instalment branch alone; orders awaiting a plan and unbilled ones stay
    // listed. It has to come before the GROUP BY.
    if (f.semChequeCartao)
        t.sql += QStringLiteral(" AND r.moeda IN (SELECT codmoeda FROM cadmoeda WHERE tipo NOT IN ('CH', 'CC', 'CP'))");
    t.sql += QStringLiteral(" GROUP BY p.numped UNION ");
    // Not billed.
    t.sql += QStringLiteral("SELECT %1, p.vlliquido AS Valor, p.VlEntrada AS Entrada, %2,"
                            " IFNULL(p.vlliquido, 0) - IFNULL(p.VlEntrada, 0) AS saldo, 1000 AS parcela, %3")
                 .arg(comuns, finais, datas)
        + kBaseControle + QStringLiteral(" WHERE p.Estatistica = 'S' AND p.dtfatura IS NULL");
    Acrescenta(t, filtro);
    // This ORDER BY sorts the whole union, not just the last branch, by the alias NumPed.
    t.sql += QStringLiteral(" GROUP BY p.numped ORDER BY NumPed");
    return t;
}

TrechoSql SqlDatasEntrega(const FiltroEntregas &f)
{
    TrechoSql t;
    t.sql = QStringLiteral(
        "SELECT p.numped, p.comanda, p.codcli, p.vlliquido, p.dtpedido, p.dtfatura, p.tipopedido, p.PrazoEntrega,"
        " IFNULL(c.fantasia, c.cliente) AS cliente, c.endereco, c.bairro, c.cidade, c.uf, c.cep, c.numero,"
        " p.dtprevisao, p.DtEntrega, c.cliente AS nomecliente, p.vlentrada"
        " FROM pedido p JOIN cadcliente c ON c.codcli = p.codcli WHERE p.Estatistica = 'S'");
    Acrescenta(t, FiltroPedidos(f, kFantasiaOuNome));
    t.sql += QStringLiteral(" ORDER BY p.dtprevisao DESC, p.numped");
    return t;
}

QColor CorControlePedido(const QSqlRecord &linha)
{
    // Tested before delivery, so a delivered order with a down payment is green too. On
    // open-instalment rows Entrada is the net value less what is open, so a partly settled order
    // turns green even with no VlEntrada recorded.
    if (linha.value(QStringLiteral("Entrada")).toDouble() > 0)
        return QColor(Qt::darkGreen);
    if (!linha.value(QStringLiteral("entrega")).isNull())
        return {};
    // Open instalments 2 and 3 give the marker 5, hence red.
    const int marca = linha.value(QStringLiteral("parcela")).toInt();
    return marca == 0 || marca == 1000 ? QColor(Qt::blue) : QColor(Qt::red);
}

EstiloEntrega EstiloDataEntrega(const QSqlRecord &linha, const QDate &hoje)
{
    EstiloEntrega e;
    e.entregue = !linha.value(QStringLiteral("DtEntrega")).isNull();
    const QDate prevista = linha.value(QStringLiteral("dtprevisao")).toDate();
    // An order due today is not late yet: predicted for the 10th, it turns late on the 11th. Once
    // delivered it is not late, whatever the dates.
    e.atrasado = !e.entregue && (!prevista.isValid() || hoje > prevista);
    return e;
}

QDate LeDataEntrega(const QString &texto)
{
    // The text must fit the pattern and be a real calendar day: 31/02/2024 is refused.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw Recusa(QStringLiteral("'%1' não é uma data válida.").arg(texto.trimmed()));
    return d;
}

bool ConfirmaEntrega(qint64 numped, const QDate &data, int codUsuario, QSqlDatabase db)
{
    // A separate read decides whether the order exists, so confirming the same date again still
    // returns true. An earlier date and user are overwritten.
    if (!Db::first(QStringLiteral("SELECT numped FROM pedido WHERE numped = ?"), {numped}, db))
        return false;
    Db::exec(QStringLiteral("UPDATE pedido SET dtentrega = ?, codfuncfechaos = ? WHERE numped = ?"),
             {Ymd(data), codUsuario, numped}, db);
    return true;
}

std::optional<double> LeValorEntrada(const QString &texto)
{
    const QString t = texto.trimmed();
    // Only the exact text 0 stops here; 0,00 goes on to the money reader.
    if (t.isEmpty() || t == QLatin1String("0"))
        return std::nullopt;
    const LeituraNumero v = LeDinheiro(t, QStringLiteral("Valor"));
    if (!v.ok)
        throw Recusa(v.mensagem + QStringLiteral(" Nada foi gravado."));
    return v.valor;
}

bool GravaValorEntrada(qint64 numped, double valor, QSqlDatabase db)
{
    if (!Db::first(QStringLiteral("SELECT numped FROM pedido WHERE numped = ?"), {numped}, db))
        return false;
    // Replaces the stored amount rather than adding to it.
    Db::exec(QStringLiteral("UPDATE pedido SET VlEntrada = ? WHERE numped = ?"), {valor, numped}, db);
    return true;
}
