/*
 * Settles open titles of contasreceber in full or in part, and builds the statements that list
 * them. Both receipts run inside Db::emTransacao on the same path: the line is locked and compared
 * with what the screen showed, its kind is checked, BaixaTituloAberto settles it and bearer rows
 * follow, with RecusaCaixa thrown at the first step that fails. The partial receipt also inserts
 * the remainder as a new title, its amounts worked in whole centavos. On the list side one shared
 * SELECT carries the conditions for an open title; the search adds a filter column, a bound
 * pattern and an order, while the order-number search adds an IN list.
 */
#include "quitacao.h"
#include "platform/emtransacao.h"

#include "baixatitulo.h"
#include "faturamento.h"

#include "platform/leituranumeros.h"
#include "platform/marcalivrocaixa.h"
#include "platform/numbers.h"
#include "platform/like.h"
#include "platform/listachaves.h"
#include "platform/routines.h"
#include "shell/session.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The line with its current kind code, locked for the receipt, and compared
// there with what the window read (one read of the line). The kind is looked
// up without a lock: holding the kind's row would make every receipt of that
// kind, at every workstation, wait for this one.
QSqlRecord tituloComoLido(const LidoNaTela::Valor &lido, QSqlDatabase db)
{
    const auto titulo = Db::first(QStringLiteral("SELECT r.*, (SELECT m.tipo FROM cadmoeda m WHERE m.codmoeda = r.moeda)"
                                                 " AS tipomoeda FROM contasreceber r WHERE r.codrec = ? FOR UPDATE"),
                                  {lido.chave}, db);
    // Must come before the dereference: a deleted title gives no row, and this call is what
    // refuses it. The row lock lasts only as long as the transaction, so callers need one open.
    ConfereLinhaLida(lido, titulo);
    return *titulo;
}

void quitaTotal(qint64 codrec, double valorLido, int codcliLido, QSqlDatabase db)
{
    const ParametrosTill p = LeParametrosTill(db);
    Db::Transaction t(db);
    const QSqlRecord titulo = tituloComoLido({codrec, Centavos(valorLido), codcliLido}, db);
    // The title's own kind decides the bank: a "DS" title goes to the configured duplicata bank
    // and is refused when that is 0, while other kinds use the till's number as bank.
    const bool duplicata = titulo.value(QStringLiteral("tipomoeda")).toString().trimmed() == QLatin1String("DS");
    if (duplicata && p.bancoRecebimentoDuplicata == 0)
        throw RecusaCaixa(QStringLiteral("Este título é uma duplicata bancária. Não está informado o banco da baixa de"
                                         " duplicata"));
    if (FaltaFuncionario())
        throw RecusaCaixa(MensagemFaltaFuncionario());
    // Unlike the partial receipt, this sets neither vlliq nor perccomiss, because no reduced
    // amount has to be written to the line.
    BaixaTitulo b;
    b.codrec = codrec;
    b.moeda = p.moedadinheiro;
    b.codcaixa = Session::CodCaixa.toInt();
    b.codbanco = duplicata ? p.bancoRecebimentoDuplicata : b.codcaixa;
    b.codconta = p.contavendamerc;
    b.codusurbaixa = Session::CodUsuario.toInt();
    // A false return means the title was no longer open. Throwing here keeps the bearer row and
    // the commit from being reached.
    if (!BaixaTituloAberto(b, db))
        throw RecusaCaixa(MensagemJaQuitado());
    LancaPortador(codrec, TextoPortador(QStringLiteral("Recebimento Total de Contas a Receber no dia ")), db);
    t.commit();
}

} // namespace

void QuitaTotal(qint64 codrec, double valorLido, int codcliLido, QSqlDatabase db)
{
    Db::emTransacao(db, [&] { quitaTotal(codrec, valorLido, codcliLido, db); });
}

qint64 SaldoParcial(double valorTitulo, double recebido)
{
    // Each amount becomes whole centavos before the subtraction, so no binary fraction reaches the
    // comparison with zero: 100.10 less 30.05 is 10010 - 3005 = 7005.
    return Centavos(valorTitulo) - Centavos(recebido);
}

bool AceitaParcial(double valorTitulo, double recebido)
{
    // For a title of 50.00, receiving 49.99 leaves 1 centavo and passes; 50.00 leaves 0 and fails,
    // as does 50.01 with -1. Zero received passes this rule; a negative amount fails on the second
    // test, though it would leave a large remainder.
    return SaldoParcial(valorTitulo, recebido) > 0 && Centavos(recebido) >= 0;
}

qint64 QuitaParcial(qint64 codrec, double valorLido, int codcliLido, double recebido, QSqlDatabase db)
{
    // Read as the screen reads it: more decimals than a centavo, a value
    // the column cannot keep or no number at all is refused, never rounded.
    if (const LeituraNumero v = ConfereNumero(recebido, QStringLiteral("Valor Recebido"), RegraNumero::dinheiro()); !v.ok)
        throw RecusaCaixa(v.mensagem);
    // Checked before the transaction opens, so this refusal never takes the row lock.
    if (FaltaFuncionario())
        throw RecusaCaixa(MensagemFaltaFuncionario());
    const ParametrosTill p = LeParametrosTill(db);
    return Db::emTransacao(db, [&] {
        // The remainder the dialog showed is the one left open.
        const QSqlRecord titulo = tituloComoLido({codrec, Centavos(valorLido), codcliLido}, db);
        const QString tipo = titulo.value(QStringLiteral("tipomoeda")).toString().trimmed();
        if (tipo == QLatin1String("DS"))
            throw RecusaCaixa(QStringLiteral("Este título é uma duplicata bancária. Não posso permitir baixa parcial"));
        if (tipo == QLatin1String("CH"))
            throw RecusaCaixa(QStringLiteral("Este título é um cheque. Não posso permitir baixa parcial"));
        // The remainder is worked out from the locked row, not from valorLido, which served only
        // for the comparison.
        const double valorTitulo = titulo.value(QStringLiteral("vlliq")).toDouble();
        const qint64 saldo = SaldoParcial(valorTitulo, recebido);
        if (!AceitaParcial(valorTitulo, recebido))
            throw RecusaCaixa(QStringLiteral("Não posso receber um valor menor ou igual a zero. Por favor, corrija o valor"
                                             " recebido."));
        // Both parts return to reais from whole centavos, so they add up to the title: 100.00 with
        // 33.33 received gives 3333 and 6667, written as 33.33 and 66.67.
        const double valorRecebido = double(Centavos(recebido)) / 100.0;
        const double restante = double(saldo) / 100.0;
        const double perc = titulo.value(QStringLiteral("perccomiss")).toDouble();
        BaixaTitulo b;
        b.codrec = codrec;
        b.moeda = p.moedadinheiro;
        b.codcaixa = Session::CodCaixa.toInt();
        b.codbanco = b.codcaixa;
        b.codconta = p.contavendamerc;
        b.codusurbaixa = Session::CodUsuario.toInt();
        b.vlliq = valorRecebido;
        b.perccomiss = perc;
        // Settling comes before the INSERT: if the title is already settled, the throw happens
        // before a remainder line exists, so the same debt is not opened twice.
        if (!BaixaTituloAberto(b, db))
            throw RecusaCaixa(MensagemJaQuitado());
        // An empty or "0" instalment is written as "1" below, since the receipt list takes only
        // parcela > 0 and the remainder would not show up there.
        const QString parcela = titulo.value(QStringLiteral("parcela")).toString().trimmed();
        const QVariant numped = titulo.value(QStringLiteral("numped"));
        const QVariant moeda = titulo.value(QStringLiteral("moeda"));
        // The values are bound by position, so columns, placeholders and list must change
        // together. restante and perc feed the commission and perc is bound again for PERCCOMISS:
        // 70.00 at 5 gives 3.50. dtfaturamento is filled and dtquitacao left out, which is what
        // keeps the new line among the open titles. Till and bank are copied from the original
        // title, whereas the settled line takes the session's till.
        const QSqlQuery q = Db::exec(
            QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado, dtvencimento,"
                           " txadministrativa, moeda, lote, numerodocumento, codusur, nomeusur, moedaorig, cxencerrado,"
                           " CodRecOrig, historico, avulso, VLCOMISSAO, PERCCOMISS, codcaixa, codbanco, NumPedOrig)"
                           " VALUES (?, ?, ?, ?, CURRENT_DATE, 'S', ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? * ? / 100, ?, ?, ?, ?)"),
            {numped.isNull() ? QVariant(0) : numped, titulo.value(QStringLiteral("codcli")),
             parcela.isEmpty() || parcela == QLatin1String("0") ? QStringLiteral("1") : parcela, restante,
             titulo.value(QStringLiteral("dtvencimento")), moeda, titulo.value(QStringLiteral("lote")),
             titulo.value(QStringLiteral("numerodocumento")), Session::CodUsuario.toInt(), Session::NomeUsuario,
             moeda.isNull() ? QVariant() : QVariant(moeda.toString()), titulo.value(QStringLiteral("cxencerrado")), codrec,
             RemoveAcentos(titulo.value(QStringLiteral("historico")).toString()),
             titulo.value(QStringLiteral("avulso")).isNull() ? QVariant(QStringLiteral("N"))
                                                               : titulo.value(QStringLiteral("avulso")),
             restante, perc, perc, titulo.value(QStringLiteral("codcaixa")), titulo.value(QStringLiteral("codbanco")),
             titulo.value(QStringLiteral("NumPedOrig"))},
            db);
        // The generated key is needed by both the cash-book mark and the new line's bearer row, so
        // it is read before them.
        const qint64 novo = q.lastInsertId().toLongLong();
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, {novo}, db);
        LancaPortador(novo,
                      TextoPortador(QStringLiteral("Lançamento de Saldo do Recebimento Parcial de Contas a Receber -"
                                                   " LANÇAMENTO ORIGINAL: ")
                                    + QString::number(codrec) + QStringLiteral(" no dia ")),
                      db);
        LancaPortador(codrec, TextoPortador(QStringLiteral("Recebimento Parcial de Contas a Receber dia ")), db);
        return novo;
    });
}

namespace {

// The NOT IN list is left open after 'VB' so that 'CH' can be added before the parenthesis closes.
// IFNULL keeps titles whose kind has a null tipo, which NOT IN would otherwise drop. The text ends
// inside the WHERE, so callers continue with AND. atraso is positive when overdue: 10 for ten days
// late, -5 when due in five days.
QString sqlTitulos(bool semCheques)
{
    return QStringLiteral("SELECT r.NossoNumero, r.historico, r.codrec, r.codcli, c.cliente, m.moeda, r.dtvencimento,"
                          " m.tipo, r.numped, DATEDIFF(CURRENT_DATE, r.dtvencimento) AS atraso, r.vlliq,"
                          " r.CodVendedor FROM contasreceber r JOIN cadmoeda m ON m.codmoeda = r.moeda"
                          " JOIN cadcliente c ON c.codcli = r.codcli"
                          " WHERE r.dtfaturamento IS NOT NULL AND r.dtquitacao IS NULL"
                          " AND IFNULL(m.tipo, '') NOT IN ('DB', 'CC', 'VB'")
           + (semCheques ? QStringLiteral(", 'CH'") : QString()) + QStringLiteral(") AND r.parcela > 0");
}

// The column a search filter looks at (c: the customer, r: the title).
QString colunaDoFiltro(FiltroTitulos filtro)
{
    switch (filtro) {
    case FiltroTitulos::Nome:
        return QStringLiteral("c.cliente");
    case FiltroTitulos::CPF:
        return QStringLiteral("c.cpf");
    case FiltroTitulos::CNPJ:
        return QStringLiteral("c.cnpj");
    case FiltroTitulos::Pedido:
        return QStringLiteral("r.numped");
    case FiltroTitulos::Historico:
        return QStringLiteral("r.historico");
    case FiltroTitulos::NossoNumero:
        // Leaves the switch for the final return, which also serves a value outside the enum.
        break;
    }
    return QStringLiteral("r.NossoNumero");
}

} // namespace

QString SqlTitulosAberto(FiltroTitulos filtro, bool semCheques, bool pelaOrdem, const QString &ordem)
{
    const QString coluna = colunaDoFiltro(filtro);
    // The replacement below counts on this text beginning with the seven characters of "SELECT ".
    // A chosen ordem switches it off, since reading by due date does not help another sort.
    QString sql = sqlTitulos(semCheques);
    // The titles first, as written (r, then its currency and customer), and
    // no join buffer: a buffered join would lose the due-date order of the
    // index and sort every open title for one page.
    if (pelaOrdem && ordem.isEmpty())
        sql.replace(0, 7, QStringLiteral("SET STATEMENT join_cache_level = 0 FOR SELECT STRAIGHT_JOIN "));
    // ordem is joined as it stands, so it must be a whole clause with its leading blank, as
    // OrdemTitulos returns it. The typed text enters only through the bound pattern, escaped to
    // match kLikeEscape.
    return sql + QStringLiteral(" AND ") + coluna + QStringLiteral(" LIKE ?") + QLatin1String(kLikeEscape)
           + (ordem.isEmpty() ? QStringLiteral(" ORDER BY r.dtvencimento, r.codrec") : ordem);
}

QString OrdemTitulos(const QString &campo, bool descendente)
{
    // The only expressions that reach the statement.
    static const QHash<QString, QString> expressoes = {
        {QStringLiteral("codrec"), QStringLiteral("r.codrec")},
        {QStringLiteral("numped"), QStringLiteral("r.numped")},
        {QStringLiteral("codcli"), QStringLiteral("r.codcli")},
        {QStringLiteral("cliente"), QStringLiteral("c.cliente")},
        {QStringLiteral("moeda"), QStringLiteral("m.moeda")},
        {QStringLiteral("dtvencimento"), QStringLiteral("r.dtvencimento")},
        {QStringLiteral("atraso"), QStringLiteral("atraso")},
        {QStringLiteral("vlliq"), QStringLiteral("r.vlliq")},
        {QStringLiteral("NossoNumero"), QStringLiteral("r.NossoNumero")},
        {QStringLiteral("historico"), QStringLiteral("r.historico")},
    };
    // The lookup is case-sensitive. An unknown field gives an empty text, which SqlTitulosAberto
    // reads as the due-date order.
    const auto it = expressoes.constFind(campo);
    if (it == expressoes.constEnd())
        return {};
    const QString sentido = descendente ? QStringLiteral(" DESC") : QString();
    // The key is already the sort column here, so it is not repeated as the tie-breaker.
    if (*it == QLatin1String("r.codrec"))
        return QStringLiteral(" ORDER BY r.codrec") + sentido;
    // The direction applies to both columns: "cliente" descending gives " ORDER BY c.cliente DESC,
    // r.codrec DESC".
    return QStringLiteral(" ORDER BY ") + *it + sentido + QStringLiteral(", r.codrec") + sentido;
}

bool TitulosPelaOrdem(FiltroTitulos filtro, const QString &padrao)
{
    if (padrao == QLatin1String("%"))
        return true;
    QString coluna = colunaDoFiltro(filtro);
    if (!coluna.startsWith(QLatin1String("c.")))
        return false;   // a column of the titles: the server chooses
    // The count reads cadcliente without an alias, so "c.cpf" must become "cpf".
    coluna.remove(0, 2);
    // The inner LIMIT is one above the threshold, 1001 rows, just enough to tell the cases apart:
    // 1000 matches return false, 1001 or more return true.
    const int clientes = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM cadcliente WHERE %1 LIKE ?")
                                        .arg(coluna)
                                        + QLatin1String(kLikeEscape) + QStringLiteral(" LIMIT ?) t"),
                                    {padrao, kClientesPelaOrdem + 1})
                             .toInt();
    return clientes > kClientesPelaOrdem;
}

QString SqlTitulosDosPedidos(int n, bool semCheques)
{
    // n must be at least 1, because an empty IN () is not valid SQL, and must equal the number of
    // values bound.
    return sqlTitulos(semCheques) + QStringLiteral(" AND r.numped IN (") + Db::placeholders(n)
           + QStringLiteral(") ORDER BY r.dtvencimento, r.codrec");
}

QList<qint64> NumerosDePedidos(const QString &texto, bool *ok)
{
    QList<qint64> numeros;
    bool tudo = true;
    // Empty or blank parts are skipped, so "12,,15" reads as 12 and 15. Zero, negatives,
    // non-numbers and values too large for qint64 clear tudo but do not stop the loop: "12,x"
    // returns 12 with *ok false, so the caller has to look at *ok before using the list. Repeated
    // numbers are kept.
    for (const QString &parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (parte.trimmed().isEmpty())
            continue;
        bool lido = false;
        const qint64 n = parte.trimmed().toLongLong(&lido);
        if (lido && n > 0)
            numeros << n;
        else
            tudo = false;
    }
    // A text with no numbers, such as "" or ", ,", is reported as not ok too, which keeps an empty
    // list from passing as a valid search.
    if (ok)
        *ok = tudo && !numeros.isEmpty();
    return numeros;
}
