/*
 * Keeps a batch of cheques as database rows from its first moment: a header is inserted at once,
 * lines are added to it or removed, and saving or cancelling ends it. Every change to an existing
 * batch starts in travaAberto, which locks the header row and refuses one already saved, so
 * changes to the same batch run one after another. The SQL is written once with placeholders,
 * which sql() fills from the names nomes() gives for the kind. For deposits the cash book marks
 * are made in the same transaction as the rows they concern.
 */
#include "lotecheques.h"

#include "cheques.h"
#include "recusa.h"

#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/lidonatela.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/marcalivrocaixa.h"
#include "platform/textointeiro.h"

#include <QSqlRecord>
#include <algorithm>

namespace {

// The names of a kind, from this fixed list only.
struct Nomes
{
    // These five go into SQL text as table and column names, through sql(), and so cannot be bound
    // as values.
    QString cabecalho, itens, chave, data, hora;
    QString jaIncluso;
    MovimentoCheque movimento;
    QString parametro;
};

// Both sets are built once, on first use, and handed out by reference, so callers may keep the
// reference. Whatever is not Deposito gets the custody names, so a third kind would need its own
// branch here.
const Nomes &nomes(TipoLote t)
{
    static const Nomes dep{QStringLiteral("deposito"),    QStringLiteral("depositoitens"),
                           QStringLiteral("CodDeposito"), QStringLiteral("DtDeposito"),
                           QStringLiteral("HrDeposito"),  QStringLiteral("Cheque já incluso no depósito"),
                           MovimentoCheque::Deposito,     QStringLiteral("BaixaCHDeposito")};
    static const Nomes cus{QStringLiteral("custodia"),    QStringLiteral("custodiaitens"),
                           QStringLiteral("CodCustodia"), QStringLiteral("DtCustodia"),
                           QStringLiteral("HrCustodia"),  QStringLiteral("Cheque já incluso na custódia"),
                           MovimentoCheque::Custodia,     QStringLiteral("BaixaCHCustodia")};
    return t == TipoLote::Deposito ? dep : cus;
}

// `{cab}` the header table, `{itens}` the lines, `{chave}` the key column,
// `{data}` and `{hora}` the header's date and time columns.
QString sql(TipoLote t, QString texto)
{
    // Only names are replaced; values stay as `?` and are bound by the caller. For a deposit,
    // "SELECT Gravado FROM {cab} WHERE {chave} = ?" becomes "SELECT Gravado FROM deposito WHERE
    // CodDeposito = ?".
    const Nomes &n = nomes(t);
    return texto.replace(QLatin1String("{cab}"), Db::checkedName(n.cabecalho))
        .replace(QLatin1String("{itens}"), Db::checkedName(n.itens))
        .replace(QLatin1String("{chave}"), Db::checkedName(n.chave))
        .replace(QLatin1String("{data}"), Db::checkedName(n.data))
        .replace(QLatin1String("{hora}"), Db::checkedName(n.hora));
}

// The batch's row locked; refuses a batch gone or saved.
void travaAberto(TipoLote t, qint64 lote, QSqlDatabase db)
{
    // The lock lasts as long as the transaction around it, so this must be called inside one,
    // before anything about the batch is read or written. Outside a transaction the check could be
    // out of date by the next statement.
    const QVariant gravado = Db::scalar(sql(t, QStringLiteral("SELECT Gravado FROM {cab} WHERE {chave} = ? FOR UPDATE")), {lote}, db);
    if (!gravado.isValid())
        throw Recusa(QStringLiteral("Este lote não existe mais."));
    // Only "S" closes a batch; a header just begun has no value given for Gravado and passes as
    // open.
    if (gravado.toString() == QLatin1String("S"))
        throw Recusa(t == TipoLote::Deposito ? QStringLiteral("Este depósito já foi gravado.")
                                             : QStringLiteral("Esta custódia já foi gravada: retire o cheque pela tela"
                                                              " Controle de Cheques."));
}

// The cash book counts deposits (custody batches it does not): around each
// write of a deposit's header, or of its lines, the days of that deposit, or
// of the deposits holding the lines `condicao` selects (a fixed text of this
// file over depositoitens' columns), are marked.
void marcaCabecalhoLote(TipoLote t, qint64 lote, QSqlDatabase db)
{
    if (t == TipoLote::Deposito)
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Deposito, {lote}, db);
}

// `condicao` goes on as it stands, without passing through sql(), so callers write CodDeposito out
// in full even in code shared by both kinds. For custody the text is not used.
void marcaItensLote(TipoLote t, const QString &condicao, const QVariantList &valores, QSqlDatabase db)
{
    if (t == TipoLote::Deposito)
        MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::ItemDeposito, condicao, valores, db);
}

// Reads six neighbouring columns starting at `i`, so a query feeding it must select code,
// customer, name, bank, cheque number and value in just this order. ItensLote has CodItem in front
// and passes 1: the code is then column 1 and the value column 6.
ChequeLote cheque(const QSqlRecord &r, int i = 0)
{
    ChequeLote c;
    c.codrec = r.value(i).toLongLong();
    c.codcli = r.value(i + 1).toInt();
    c.cliente = r.value(i + 2).toString();
    c.numbanco = r.value(i + 3).toString();
    c.numcheque = r.value(i + 4).toString();
    c.valor = r.value(i + 5).toDouble();
    return c;
}

} // namespace

QString FiltroChequesLote(TipoLote tipo)
{
    // The accepted states come from the same movement that GravaLote later hands to MoveCheques,
    // so the picker and the save ask for the same kind of move.
    return QStringLiteral("tipomoeda = 'CH' AND TransfFornec = 'N' AND Custodiado = 'N' AND StatusCH IN (%1)")
        .arg(EstadosPermitidos(nomes(tipo).movimento));
}

qint64 IniciaLote(TipoLote t, QSqlDatabase db)
{
    return Db::emTransacao(db, [&] {
        const qint64 lote =
            Db::exec(sql(t, QStringLiteral("INSERT INTO {cab} ({data}, DtReal, {hora}, CodUsuario, Usuario)"
                                           " VALUES (CURRENT_DATE, CURRENT_DATE, CURRENT_TIME, ?, ?)")),
                     {Session::CodUsuario.toInt(), Session::NomeUsuario}, db)
                .lastInsertId()
                .toLongLong();
        // The mark comes after the insert because the key it needs is given by the database.
        marcaCabecalhoLote(t, lote, db);
        return lote;
    });
}

std::optional<ChequeLote> ProcuraChequeLote(TipoLote t, qint64 codrec, QSqlDatabase db)
{
    // The filter is appended as text and holds no `?`, so the code is the one value to bind.
    const auto r = Db::first(QStringLiteral("SELECT codrec, codcli, cliente, numbanco, numcheque, vlliq FROM vw_cheques"
                                            " WHERE codrec = ? AND ")
                                 + FiltroChequesLote(t),
                             {codrec}, db);
    // Nothing comes back both for a code that does not exist and for a cheque the filter leaves
    // out; insere() tells the two apart for its message.
    if (!r)
        return std::nullopt;
    return cheque(*r);
}

std::optional<QString> NomeBanco(int codbanco, QSqlDatabase db)
{
    // Bank codes are kept with their leading zeros ("001"); a typed 1 names it.
    const auto r = Db::first(QStringLiteral("SELECT banco FROM bancos WHERE codbanco + 0 = ? ORDER BY codbanco LIMIT 1"),
                             {codbanco}, db);
    // Zero and negative codes give no name even if some row compares equal to them. "codbanco + 0"
    // compares as a number, so 1 finds "001"; if several spellings match, the first in text order
    // is taken.
    if (!r || codbanco <= 0)
        return std::nullopt;
    return r->value(0).toString();
}

namespace {

// Both ways of adding a cheque end here; `mostrado` is null when there is only a code and nothing
// shown on a screen to compare with. The order matters: lock the batch, read the cheque afresh,
// compare it with the screen, look for a duplicate, then write.
void insere(TipoLote t, qint64 lote, qint64 codrec, const ChequeLote *mostrado, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        travaAberto(t, lote, db);
        const auto c = ProcuraChequeLote(t, codrec, db);
        if (!c) {
            // An empty reason means no other move explains the absence, so the code itself is
            // reported as invalid.
            const QString tomado = MotivoChequeTomado(codrec, nomes(t).movimento, db);
            throw Recusa(tomado.isEmpty() ? QStringLiteral("Por favor digite um cheque válido.")
                                          : tomado + QStringLiteral(" Nada foi gravado."));
        }
        if (mostrado) {
            // The value and customer the person saw are compared with the receivable as it stands
            // now, so a cheque edited elsewhere does not enter the batch on old figures.
            const LidoNaTela::Conferencia m =
                LidoNaTela::ConfereLinha(LidoNaTela::Tabela::Receber,
                                         {codrec, Centavos(mostrado->valor), mostrado->codcli},
                                         *Db::first(QStringLiteral("SELECT vlliq, codcli, dtquitacao FROM contasreceber"
                                                                   " WHERE codrec = ?"),
                                                    {codrec}, db),
                                         false);
            if (m.mudou())
                throw Recusa(QStringLiteral("O cheque do lançamento %1 foi alterado em outra estação depois de lido aqui:"
                                            " %2. Nada foi gravado.")
                                 .arg(codrec)
                                 .arg(LidoNaTela::OQueMudou(m)));
        }
        // Counted under the header lock: a second station adding the same cheque to this batch
        // waits in travaAberto until the first has finished. Only this batch is looked at; the
        // same cheque may sit in another open batch, and the save settles which one gets it.
        if (Db::scalar(sql(t, QStringLiteral("SELECT COUNT(*) FROM {itens} WHERE {chave} = ? AND CodRec = ?")), {lote, codrec}, db)
                .toInt()
            > 0)
            throw Recusa(nomes(t).jaIncluso);
        // Value, cheque number and bank are copied onto the line. GravaLote later works from this
        // copy, which is how a change made to the cheque after this point can be noticed.
        const qint64 item =
            Db::exec(sql(t, QStringLiteral("INSERT INTO {itens} ({chave}, CodRec, Valor, NumCheque, NumBanco) VALUES (?, ?, ?, ?, ?)")),
                     {lote, codrec, c->valor, c->numcheque, c->numbanco}, db)
                .lastInsertId()
                .toLongLong();
        // Marked by the new line's key, so this has to follow the insert.
        marcaItensLote(t, QStringLiteral("CodItem = ?"), {item}, db);
    });
}

} // namespace

void InsereChequeLote(TipoLote t, qint64 lote, qint64 codrec, QSqlDatabase db)
{
    insere(t, lote, codrec, nullptr, db);
}

void InsereChequeLote(TipoLote t, qint64 lote, const ChequeLote &mostrado, QSqlDatabase db)
{
    insere(t, lote, mostrado.codrec, &mostrado, db);
}

void ExcluiItemLote(TipoLote t, qint64 lote, qint64 coditem, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        travaAberto(t, lote, db);
        // The mark selects the lines by condition and so must run before the delete, while the
        // line is still there to be found.
        marcaItensLote(t, QStringLiteral("CodItem = ? AND CodDeposito = ?"), {coditem, lote}, db);
        // The batch key in the condition keeps a line of another batch from being removed through
        // this one, whose lock would not cover it. When nothing matches, the call ends quietly.
        Db::exec(sql(t, QStringLiteral("DELETE FROM {itens} WHERE CodItem = ? AND {chave} = ?")), {coditem, lote}, db);
    });
}

QList<ItemLote> ItensLote(TipoLote t, qint64 lote, QSqlDatabase db)
{
    QList<ItemLote> itens;
    // The left joins keep a line whose receivable or customer row is gone; it then shows customer
    // 0 or an empty name instead of dropping out of the list. The value is the one stored on the
    // line, not the receivable's present one.
    for (const QSqlRecord &r :
         Db::rows(sql(t, QStringLiteral("SELECT i.CodItem, i.CodRec, r.codcli, c.cliente, i.NumBanco, i.NumCheque, i.Valor"
                                        " FROM {itens} i LEFT JOIN contasreceber r ON r.codrec = i.CodRec"
                                        " LEFT JOIN cadcliente c ON c.codcli = r.codcli WHERE i.{chave} = ? ORDER BY i.CodItem")),
                  {lote}, db))
        itens.append({r.value(0).toLongLong(), cheque(r, 1)});
    return itens;
}

void GravaLote(TipoLote t, qint64 lote, const CabecalhoLote &cab, QSqlDatabase db)
{
    // What depends on the typed header alone is checked before the transaction opens, so a
    // mistyped box holds no locks.
    if (!cab.data.isValid())
        throw Recusa(QStringLiteral("Por favor, informe uma data válida."));
    const std::optional<QString> banco = NomeBanco(cab.numbanco, db);
    if (!banco)
        throw Recusa(QStringLiteral("Não foi encontrado banco. Por favor, informe o banco "));
    // Lengths are measured on the trimmed text, which is also what gets stored, so blanks around
    // an 8 character branch do not count against it.
    const QString agencia = cab.agencia.trimmed().toUpper();
    const QString conta = cab.contaCorrente.trimmed().toUpper();
    if (ContaCaracteres(agencia) > 8)
        throw Recusa(QStringLiteral("A agência tem no máximo 8 caracteres."));
    if (ContaCaracteres(conta) > 10)
        throw Recusa(QStringLiteral("A conta corrente tem no máximo 10 caracteres."));
    Db::emTransacao(db, [&] {
        // Locking before reading the lines fixes the list: adding or removing a line needs this
        // same lock, so none can change between here and the move.
        travaAberto(t, lote, db);
        QList<ItemLote> itens = ItensLote(t, lote, db);
        // Cheques are locked in one order, so two batches sharing cheques wait
        // for each other instead of deadlocking.
        std::sort(itens.begin(), itens.end(),
                  [](const ItemLote &a, const ItemLote &b) { return a.cheque.codrec < b.cheque.codrec; });
        if (itens.isEmpty())
            throw Recusa(QStringLiteral("Inclua ao menos um cheque."));
        // Marked before and after the update because the date itself may change. A batch begun on
        // the 10th and saved with the 12th needs both days marked: the one it leaves and the one
        // it goes to.
        marcaCabecalhoLote(t, lote, db);
        // From here on travaAberto refuses the batch. If a cheque is refused further down, the
        // exception leaves the transaction and this update is undone with the rest.
        Db::exec(sql(t, QStringLiteral("UPDATE {cab} SET {data} = ?, NumBanco = ?, Agencia = ?, ContaCorrente = ?, Gravado = 'S'"
                                       " WHERE {chave} = ?")),
                 {cab.data, cab.numbanco, agencia, conta, lote}, db);
        marcaCabecalhoLote(t, lote, db);
        // Read now, inside the save: the setting in force when the cheques go.
        const QString baixa = ParametroCheque(nomes(t).parametro, db);
        DadosMovimento d;
        d.lote = lote;
        d.codbanco = cab.numbanco;
        d.nomeBanco = *banco;
        // Anything but exactly "N" settles the cheques, an empty setting included.
        d.quita = baixa != QLatin1String("N");
        QList<ChequeMovido> cheques;
        for (const ItemLote &i : itens) {
            ChequeMovido c{i.cheque.codrec, i.cheque.valor};
            c.lido = LidoNaTela::Valor{c.codrec, Centavos(i.cheque.valor)};
            c.lancado = true;
            cheques << c;
        }
        try {
            // Each line at the value it was put in the batch with (checked by
            // the move, on the lines it reads locked).
            MoveCheques(cheques, nomes(t).movimento, d, db);
        } catch (const RecusaCheque &r) {
            // The move reports only the receivable's code, so the cheque number the person knows
            // is looked up among the lines; if the code is not there, the number stays blank.
            const auto i = std::find_if(itens.cbegin(), itens.cend(),
                                        [&r](const ItemLote &i) { return i.cheque.codrec == r.codrec(); });
            throw Recusa(QStringLiteral("Cheque %1 (lançamento %2): %3 Nada foi gravado.")
                             .arg(i != itens.cend() ? i->cheque.numcheque : QString())
                             .arg(r.codrec())
                             .arg(r.mensagem()));
        }
    });
}

void CancelaLote(TipoLote t, qint64 lote, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        travaAberto(t, lote, db);
        // Both marks come before the deletes, since they look up rows that are about to go. The
        // lines are deleted before their header, so no line is left pointing at a missing batch.
        marcaItensLote(t, QStringLiteral("CodDeposito = ?"), {lote}, db);
        marcaCabecalhoLote(t, lote, db);
        Db::exec(sql(t, QStringLiteral("DELETE FROM {itens} WHERE {chave} = ?")), {lote}, db);
        Db::exec(sql(t, QStringLiteral("DELETE FROM {cab} WHERE {chave} = ?")), {lote}, db);
    });
}
