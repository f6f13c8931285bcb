/*
 * Tells whether rows a window showed earlier are still the same when it is about to write, so that
 * work done on another station is not overwritten. The list form of `Confere` and `ConfereLinha`
 * compare amount, owner and open state; the record form compares chosen columns one by one. The
 * `Confere` forms read with FOR UPDATE and demand an open transaction, so the write must follow in
 * that same transaction while the locks last. Each check gives back one `Conferencia`, the first
 * difference found, which `Mensagem` and `OQueMudou` turn into text. The per-table names and
 * expressions come from one set of fixed descriptions.
 */
#include "platform/lidonatela.h"

#include "platform/emtransacao.h"
#include "platform/listachaves.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <QHash>
#include <QStringList>
#include <QSqlRecord>
#include <algorithm>
#include <stdexcept>

namespace LidoNaTela {

namespace {

// Where each table keeps its key, its amount and its open state, and the
// columns a window may show of it.
struct Descricao
{
    QString tabela;
    QString chave;
    QString valor;    // an expression of the row (the receipt's: see consulta)
    QString aberto;   // an expression of the row
    // The only columns the record form of `Confere` accepts, matched without regard to case.
    QStringList colunas;
    QString dono;     // the owner's column
    QString pago;     // the columns whose state is the open state (see aberto)
    // Empty where the table has no such column; otherwise an 'S' in it closes the row even with no
    // payment date.
    QString quitado;
};

// The descriptions are static locals, built on the first call and kept until the program ends, so
// callers may hold the reference.
const Descricao &descricao(Tabela t)
{
    // A bill is open only if both tests pass: one with no `dtpagamento` but `quitado` = 'S' counts
    // as settled.
    static const Descricao pagar{
        QStringLiteral("contaspagar"), QStringLiteral("coddebito"), QStringLiteral("valor"),
        QStringLiteral("dtpagamento IS NULL AND IFNULL(quitado, '') <> 'S'"),
        {QStringLiteral("codfornec"),   QStringLiteral("codfunc"),      QStringLiteral("codconta"),
         QStringLiteral("dtlancamento"), QStringLiteral("dtvencimento"), QStringLiteral("dtpagamento"),
         QStringLiteral("valor"),       QStringLiteral("vlpago"),       QStringLiteral("vljuros"),
         QStringLiteral("vldesconto"),  QStringLiteral("moeda"),        QStringLiteral("historico"),
         QStringLiteral("quitado"),     QStringLiteral("tipo"),         QStringLiteral("numnota"),
         QStringLiteral("dtemissaonf"), QStringLiteral("Duplicata"),    QStringLiteral("CodFilial"),
         // A payslip's amounts.
         QStringLiteral("SalBase"),     QStringLiteral("SalFamilia"),   QStringLiteral("Premio"),
         QStringLiteral("QtHrExtra"),   QStringLiteral("VlHrExtra"),    QStringLiteral("VlComissao"),
         QStringLiteral("Faltas"),      QStringLiteral("VlFaltas"),     QStringLiteral("INSS"),
         QStringLiteral("Confederativa"), QStringLiteral("Vales"),      QStringLiteral("Sindicato"),
         QStringLiteral("adiantsalario"), QStringLiteral("gas"),        QStringLiteral("odontosystem"),
         QStringLiteral("valesandalia"), QStringLiteral("FGTS")},
        QStringLiteral("codfornec"), QStringLiteral("dtpagamento"), QStringLiteral("quitado")};
    // The amount compared is `vlliq`; a change in `vltotal` alone is seen only by a column check
    // that asks for it.
    static const Descricao receber{
        QStringLiteral("contasreceber"), QStringLiteral("codrec"), QStringLiteral("vlliq"),
        QStringLiteral("dtquitacao IS NULL"),
        {QStringLiteral("codcli"),      QStringLiteral("numped"),       QStringLiteral("vlliq"),
         QStringLiteral("vltotal"),     QStringLiteral("dtfaturamento"), QStringLiteral("dtvencimento"),
         QStringLiteral("dtquitacao"),  QStringLiteral("moeda"),        QStringLiteral("codconta"),
         QStringLiteral("CodContaN4"),  QStringLiteral("FormaPag"),     QStringLiteral("numcheque"),
         QStringLiteral("numbanco"),    QStringLiteral("codcor"),       QStringLiteral("comanda"),
         QStringLiteral("NossoNumero"), QStringLiteral("historico"),    QStringLiteral("CodFilial"),
         QStringLiteral("nomeusur")},
        QStringLiteral("codcli"), QStringLiteral("dtquitacao"), QString()};
    static const Descricao vale{QStringLiteral("vale"), QStringLiteral("codvale"), QStringLiteral("valor"),
                                QStringLiteral("dtpagamento IS NULL AND IFNULL(quitado, 'N') <> 'S'"),
                                {QStringLiteral("valor")}, QStringLiteral("codfunc"), QStringLiteral("dtpagamento"),
                                QStringLiteral("quitado")};
    // The lines' total is read locking them too (a join, not a subquery that
    // would read a snapshot): a line added or removed meanwhile is seen, and
    // one being added waits for the write.
    static const Descricao recibo{
        QStringLiteral("recibo"), QStringLiteral("codrecibo"), QString(), QString(),
        {QStringLiteral("codcliente"), QStringLiteral("dtrecibo"), QStringLiteral("nfservico"),
         QStringLiteral("desconto")},
        QStringLiteral("codcliente"), QString(), QString()};
    // The open state is the constant TRUE and `pago` is empty, so a row of this table is never
    // reported as settled.
    static const Descricao extrato{QStringLiteral("extratobancario"), QStringLiteral("CodExtrato"),
                                   QStringLiteral("Valor"), QStringLiteral("TRUE"),
                                   {QStringLiteral("CodBanco"), QStringLiteral("DtMov"), QStringLiteral("Tipo"),
                                    QStringLiteral("Valor"), QStringLiteral("Historico")},
                                   QStringLiteral("CodBanco"), QString(), QString()};
    static const Descricao credito{QStringLiteral("credcli"), QStringLiteral("CodCred"), QStringLiteral("valor"),
                                   QStringLiteral("DtBaixaCredito IS NULL"),
                                   {QStringLiteral("valor"), QStringLiteral("codcli"), QStringLiteral("Historico")},
                                   QStringLiteral("codcli"), QStringLiteral("DtBaixaCredito"), QString()};
    static const Descricao chequeProprio{
        QStringLiteral("cadchequeproprio"), QStringLiteral("CodCheque"), QStringLiteral("Valor"),
        QStringLiteral("DtPagamento IS NULL"),
        {QStringLiteral("CodBanco"), QStringLiteral("NumCheque"), QStringLiteral("DtEmissaoTalao"),
         QStringLiteral("Valor"), QStringLiteral("DtPagamento"), QStringLiteral("DtEmissaoCheque"),
         QStringLiteral("Historico"), QStringLiteral("Favorecido")},
        QStringLiteral("CodBanco"), QStringLiteral("DtPagamento"), QString()};
    // The order's amount is its lines' total (see consulta).
    static const Descricao pedido{QStringLiteral("pedido"), QStringLiteral("numped"), kColunaTotalDosItens,
                                  QStringLiteral("TRUE"),
                                  {QStringLiteral("codcli"), QStringLiteral("vlliquido"), QStringLiteral("status"),
                                   QStringLiteral("dtfatura")},
                                  QStringLiteral("codcli"), QString(), QString()};
    switch (t) {
    case Tabela::Pedido:
        return pedido;
    case Tabela::Pagar:
        return pagar;
    case Tabela::ChequeProprio:
        return chequeProprio;
    case Tabela::Receber:
        return receber;
    case Tabela::Vale:
        return vale;
    case Tabela::Recibo:
        return recibo;
    case Tabela::ExtratoBancario:
        return extrato;
    case Tabela::CreditoCliente:
        return credito;
    }
    // Reached only by a value outside the cases above. Leaving out a `default` lets the compiler
    // warn when a new table is added without its case.
    throw std::logic_error("LidoNaTela: tabela desconhecida");
}

// Key, amount, whether the row is open and its owner, for the keys of "%1".
QString consulta(Tabela t)
{
    // The LEFT JOIN keeps a receipt that has no lines, with a total of 0; an inner join would drop
    // it and it would be reported as deleted. A cancelled receipt counts as not open, just like a
    // settled one.
    if (t == Tabela::Recibo)
        return QStringLiteral("SELECT r.codrecibo, IFNULL(SUM(i.total), 0),"
                              " r.dtquitacao IS NULL AND IFNULL(r.cancelado, 'N') <> 'S', IFNULL(r.codcliente, 0)"
                              " FROM recibo r LEFT JOIN reciboitens i ON i.codrecibo = r.codrecibo"
                              " WHERE r.codrecibo IN (%1) GROUP BY r.codrecibo ORDER BY r.codrecibo FOR UPDATE");
    // `pedidoitens` must keep the alias `i` here, because the expression from `TotalDosItens`
    // names its column as `i.vlliq`.
    if (t == Tabela::Pedido)
        return QStringLiteral("SELECT p.numped, ") + TotalDosItens()
               + QStringLiteral(", TRUE, IFNULL(p.codcli, 0) FROM pedido p LEFT JOIN pedidoitens i ON i.numped = p.numped"
                                " WHERE p.numped IN (%1) GROUP BY p.numped ORDER BY p.numped FOR UPDATE");
    const Descricao &d = descricao(t);
    // All six arguments go in one `arg` call, which does not scan inserted text again. The literal
    // "%1" put in place of %6 therefore survives, and `Confere` later fills it with the
    // placeholders. For `Vale` the result ends in "FROM vale WHERE codvale IN (%1) ORDER BY
    // codvale FOR UPDATE". A NULL owner reads as 0.
    return QStringLiteral("SELECT %1, %2, %3, IFNULL(%4, 0) FROM %5 WHERE %1 IN (%6) ORDER BY %1 FOR UPDATE")
        .arg(d.chave, d.valor, d.aberto, d.dono, d.tabela, QStringLiteral("%1"));
}

struct Agora
{
    qint64 centavos = 0;
    bool aberto = false;
    qint64 dono = 0;
};

// The order of the tests decides what is reported, since only the first difference is returned:
// missing, settled, owner, amount. If the owner went from 7 to 9 and the amount from 15000 to
// 14000 centavos, the result is `Dono` with 7 and 9. The two numbers are thus owner codes for
// `Dono` and centavos otherwise. The table is not filled in here; the callers do that.
Conferencia compara(const Valor &l, const Agora *agora, bool exigeAberto)
{
    if (!agora)
        return {Mudanca::Excluido, l.chave, l.centavos, 0};
    if (exigeAberto && !agora->aberto)
        return {Mudanca::Quitado, l.chave, l.centavos, agora->centavos};
    // The owner is compared only when the caller supplied one.
    if (l.dono && *l.dono != agora->dono)
        return {Mudanca::Dono, l.chave, *l.dono, agora->dono};
    if (agora->centavos != l.centavos)
        return {Mudanca::Valor, l.chave, l.centavos, agora->centavos};
    return {};
}

// How the person calls a table's owner, for the refusal.
QString nomeDoDono(Tabela t)
{
    switch (t) {
    case Tabela::Pagar:
        return QStringLiteral("fornecedor");
    case Tabela::Vale:
        return QStringLiteral("funcionário");
    case Tabela::ExtratoBancario:
    case Tabela::ChequeProprio:
        return QStringLiteral("conta");
    case Tabela::Receber:
    case Tabela::Recibo:
    case Tabela::CreditoCliente:
    case Tabela::Pedido:
        break;
    }
    return QStringLiteral("cliente");
}

// Judges by the stored type, not the content: a text holding "10" is not a number here.
bool numero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool fracionario(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The same stored value: NULL only as NULL, numbers by their value whatever
// their type, dates and texts exactly.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Two integers are compared as integers, because a double cannot hold every 64-bit value
    // exactly. If either side is fractional both become doubles, so an integer 5 equals 5.0.
    if (numero(a) && numero(b))
        return fracionario(a) || fracionario(b) ? a.toDouble() == b.toDouble() : a.toLongLong() == b.toLongLong();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}

// A number or a date as a person reads it; empty for a text (said only to
// have changed: a history may be long).
QString comoSeLe(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("vazio");
    // Must come before the `numero` test, which accepts doubles too and would cut 12.5 down to 12
    // through `toLongLong`.
    if (fracionario(v))
        return FormatarValor(v.toDouble());
    if (numero(v))
        return QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return {};
}

// An amount as the row's read gives it: an order's lines' total is an
// exact sum of centavos.
qint64 centavosLidos(Tabela t, const QVariant &v)
{
    return t == Tabela::Pedido ? Db::centavos(v) : Centavos(v.toDouble());
}

} // namespace

// An SQL expression, not a value: it works only in a query that joins the order's lines under the
// alias `i`. Its result is meant to be read with `Db::centavos`, as `centavosLidos` does for
// `Pedido`.
QString TotalDosItens()
{
    return Db::somaCentavos(QStringLiteral("i.vlliq"));
}

// Compares many rows and returns the first that differs, in the order of `lidos` rather than of
// the keys. An empty list runs no query and reports no change, but still needs the transaction.
// The locks outlive the call, so after a refusal the caller's rollback is what frees them.
Conferencia Confere(Tabela t, const QList<Valor> &lidos, QSqlDatabase db, bool exigeAberto)
{
    // Outside a transaction the lock would end with the read, and the write
    // after it could meet a row changed in between.
    if (!Db::emTransacaoAberta(db))
        throw std::logic_error("LidoNaTela::Confere fora de uma transação");
    QList<qint64> chaves;
    for (const Valor &l : lidos)
        chaves << l.chave;
    std::sort(chaves.begin(), chaves.end());
    // `std::unique` removes only neighbouring repeats, hence the sort before it: 7, 3, 7 becomes
    // 3, 7. The ascending order also carries across the batches, so stations that lock overlapping
    // keys take them in the same sequence, which lowers the risk of deadlock.
    chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
    QHash<qint64, Agora> agora;
    // Limits the placeholders in each command. With 2500 keys the loop runs three times, for 1000,
    // 1000 and 500, as `mid` stops at the end of the list.
    constexpr qsizetype kPorComando = 1000;
    for (qsizetype i = 0; i < chaves.size(); i += kPorComando) {
        const QList<qint64> parte = chaves.mid(i, kPorComando);
        for (const QSqlRecord &r : Db::rows(consulta(t).arg(Db::placeholders(parte.size())), Db::values(parte), db))
            agora.insert(r.value(0).toLongLong(),
                         {centavosLidos(t, r.value(1)), r.value(2).toBool(), r.value(3).toLongLong()});
    }
    for (const Valor &l : lidos) {
        const auto it = agora.constFind(l.chave);
        // A key the query did not return becomes a null pointer, which `compara` reports as
        // deleted. The pointer goes into `agora`, which no longer changes at this point.
        Conferencia c = compara(l, it == agora.cend() ? nullptr : &*it, exigeAberto);
        if (c.mudou()) {
            // `OQueMudou` needs the table to choose the word for the owner.
            c.tabela = t;
            return c;
        }
    }
    return {};
}

// Names the columns a caller has to select before handing a row to `ConfereLinha`. For `Pagar`
// these are `valor`, `codfornec`, `dtpagamento` and `quitado`; for `ExtratoBancario` just `Valor`
// and `CodBanco`. For `Pedido` the first is the name the computed total must carry in the caller's
// query.
QStringList ColunasConferidas(Tabela t)
{
    if (t == Tabela::Recibo)
        throw std::logic_error("LidoNaTela::ColunasConferidas: o valor do recibo é o total das suas linhas");
    const Descricao &d = descricao(t);
    QStringList c{d.valor, d.dono};
    if (!d.pago.isEmpty())
        c << d.pago;
    if (!d.quitado.isEmpty())
        c << d.quitado;
    return c;
}

// Makes the same comparison as the list form of `Confere`, on a row the caller has already read.
// It neither queries nor checks for a transaction, so the answer holds only as long as the
// caller's own read and lock do. An empty `linha` means the row was not found.
Conferencia ConfereLinha(Tabela t, const Valor &lido, const std::optional<QSqlRecord> &linha, bool exigeAberto)
{
    if (t == Tabela::Recibo)
        throw std::logic_error("LidoNaTela::ConfereLinha: o valor do recibo é o total das suas linhas");
    const Descricao &d = descricao(t);
    Agora agora;
    if (linha) {
        // `QSqlRecord::value` gives a null value for an unknown name, so a forgotten payment
        // column would pass for an open row. Throwing here exposes the mistake in the caller's
        // query instead.
        for (const QString &c : ColunasConferidas(t))
            if (linha->indexOf(c) < 0)
                throw std::logic_error(("LidoNaTela::ConfereLinha: coluna não lida: " + c).toStdString());
        agora.centavos = centavosLidos(t, linha->value(d.valor));
        // A NULL owner becomes 0, matching the IFNULL in `consulta`.
        agora.dono = linha->value(d.dono).toLongLong();
        // The same open state as the table's expression in `consulta`.
        agora.aberto = d.pago.isEmpty() || linha->value(d.pago).isNull();
        if (!d.quitado.isEmpty()) {
            const QVariant q = linha->value(d.quitado);
            // Either column can close the row: with no payment date, a `quitado` of "s " still
            // gives false, while NULL leaves it open.
            agora.aberto = agora.aberto
                           && (q.isNull() || q.toString().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) != 0);
        }
    }
    Conferencia c = compara(lido, linha ? &agora : nullptr, exigeAberto);
    c.tabela = t;
    return c;
}

// Checks one row column by column and returns the first difference in the order of `colunas`.
// Owner and open state get no test of their own; they count only if their columns are in the list.
Conferencia Confere(Tabela t, qint64 chave, const QSqlRecord &lido, const QList<Coluna> &colunas, QSqlDatabase db)
{
    if (!Db::emTransacaoAberta(db))
        throw std::logic_error("LidoNaTela::Confere fora de uma transação");
    const Descricao &d = descricao(t);
    QStringList nomes;
    for (const Coluna &c : colunas) {
        // Column names become part of the SQL text and cannot be bound like the key, so only names
        // from the table's list go through, and quoted.
        if (!d.colunas.contains(c.nome, Qt::CaseInsensitive))
            throw std::logic_error(("LidoNaTela: coluna fora da lista de " + d.tabela + ": " + c.nome).toStdString());
        // Without this, a column the window never read would come back null and look like a change
        // made elsewhere.
        if (lido.indexOf(c.nome) < 0)
            throw std::logic_error(("LidoNaTela: coluna não lida pela tela: " + c.nome).toStdString());
        nomes << Db::quoted(c.nome);
    }
    // With no columns to compare, the key alone is selected, so the row is still locked and a
    // deletion still noticed.
    if (nomes.isEmpty())
        nomes << Db::quoted(d.chave);
    const auto agora = Db::first(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? FOR UPDATE")
                                     .arg(nomes.join(QStringLiteral(", ")), d.tabela, d.chave),
                                 {chave}, db);
    if (!agora)
        return {Mudanca::Excluido, chave};
    for (int i = 0; i < colunas.size(); ++i) {
        const QVariant antes = lido.value(colunas.at(i).nome);
        // Read by position, since the SELECT list was built from `colunas` in this same order. The
        // window's record comes from another query, so it is read by name.
        const QVariant depois = agora->value(i);
        if (mesmoValor(antes, depois))
            continue;
        Conferencia c{Mudanca::Campo, chave};
        c.campo = colunas.at(i).rotulo;
        const QString a = comoSeLe(antes), b = comoSeLe(depois);
        // Both values are kept or neither. A text that became NULL gives an empty string and
        // "vazio", so the message says only that the field was changed.
        if (!a.isEmpty() && !b.isEmpty()) {
            c.antes = a;
            c.depois = b;
        }
        return c;
    }
    return {};
}

// The plural is made by adding an "s", so `nome` must be a word that allows it: "recibo" with 3
// gives "os recibos continuam em aberto". Any count other than 1 takes the plural.
QString NadaGravado(const QString &nome, qsizetype quantos)
{
    return quantos == 1 ? QStringLiteral("Nada foi gravado: o %1 continua em aberto.").arg(nome)
                        : QStringLiteral("Nada foi gravado: os %1s continuam em aberto.").arg(nome);
}

// Gives an empty text when nothing changed. `quantos` is the number of documents in the refused
// operation and matters only for the owner and amount cases, whose closing sentence says they
// remain open.
QString Mensagem(const Conferencia &c, const QString &nome, qsizetype quantos)
{
    switch (c.mudanca) {
    case Mudanca::Nenhuma:
        break;
    case Mudanca::Excluido:
        return QStringLiteral("O %1 %2 não foi encontrado: foi excluído em outra estação. Nada foi gravado.")
            .arg(nome)
            .arg(c.chave);
    case Mudanca::Quitado:
        return QStringLiteral("O %1 %2 já foi quitado em outra estação. Nada foi gravado.").arg(nome).arg(c.chave);
    case Mudanca::Dono:
    case Mudanca::Valor:
        return QStringLiteral("O %1 %2 foi alterado em outra estação depois de lido aqui: %3. %4")
            .arg(nome, QString::number(c.chave), OQueMudou(c), NadaGravado(nome, quantos));
    case Mudanca::Campo:
        // The column check does not establish that the row is open, so this ending makes no such
        // statement. The texts go in a single `arg` call, so a percent sign and digit inside a
        // label is not taken for a placeholder.
        return QStringLiteral("O %1 %2 foi alterado em outra estação depois de lido aqui: %3. Nada foi gravado.")
            .arg(nome, QString::number(c.chave), OQueMudou(c));
    }
    return {};
}

// The bare description of the change, without document name or key, which `Mensagem` builds into
// its longer sentence.
QString OQueMudou(const Conferencia &c)
{
    switch (c.mudanca) {
    case Mudanca::Nenhuma:
        break;
    case Mudanca::Excluido:
        return QStringLiteral("não foi encontrado, foi excluído");
    case Mudanca::Quitado:
        return QStringLiteral("já foi quitado");
    case Mudanca::Dono:
        // The first `arg` fills both places marked %1. For `Pagar` with owners 7 and 9 it reads
        // "passou do fornecedor 7 para o fornecedor 9".
        return QStringLiteral("passou do %1 %2 para o %1 %3").arg(nomeDoDono(c.tabela)).arg(c.lido).arg(c.agora);
    case Mudanca::Valor:
        return QStringLiteral("o valor passou de %1 para %2").arg(FormatarCentavos(c.lido), FormatarCentavos(c.agora));
    case Mudanca::Campo:
        // Testing `antes` is enough, because `Confere` fills `antes` and `depois` together.
        return c.antes.isEmpty() ? QStringLiteral("\"%1\" foi mudado").arg(c.campo)
                                 : QStringLiteral("\"%1\" passou de %2 para %3").arg(c.campo, c.antes, c.depois);
    }
    return {};
}

// Meant for a `Conferencia` that holds a change: with `Nenhuma`, `Mensagem` is empty and only the
// added sentence would remain.
QString MensagemEdicao(const Conferencia &c, const QString &nome)
{
    return Mensagem(c, nome) + QStringLiteral(" O que foi digitado continua na tela.");
}

} // namespace LidoNaTela
