/*
 * Turns an entry note into the return of an earlier exit note. Inicia marks it and puts the
 * company as supplier, NotasANegociar lists the exit notes still free, EscolheNota ties one to it,
 * Salva numbers and saves it, and PostaECopia posts it and has the exit note copied. Numbering and
 * copying go through functions that InstalaNotasSaida must have set before; Inicia, Salva and
 * PostaECopia refuse without them. Those three and EscolheNota lock the entry note at the start of
 * their transaction, so two workstations cannot work on it at once.
 */
#include "retornonegociado.h"

#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QSqlQuery>

using Extrato::Recusa;

namespace RetornoNegociado {

namespace {

// The one set of functions shared by the whole process. It is built on the first call, so it is
// ready however early InstalaNotasSaida runs.
NotasSaida &servico()
{
    static NotasSaida s;
    return s;
}

const NotasSaida &exigeServico()
{
    // Callers ask this before opening their transaction, so an installation without the service
    // refuses before the entry note is locked or changed.
    if (!Disponivel())
        throw Recusa(QStringLiteral("O retorno de venda negociada não está disponível nesta instalação."));
    return servico();
}

// A CFOP parameter as stored in the notes; empty when not set.
QString cfop(const QVariant &v)
{
    // Null, zero, negative or non-numeric values all become empty, which NotasANegociar leaves out
    // of its search.
    const int c = v.toInt();
    return c > 0 ? QString::number(c) : QString();
}

// The entry note, locked until the end of the transaction.
const QString kNaoExiste = QStringLiteral("Esta nota de entrada não existe mais.");
const QString kJaAtualizada = QStringLiteral("Esta nota já foi atualizada.");

// The entry note, locked for the transaction; refused when it is gone.
QSqlRecord travaNota(int numtransent, QSqlDatabase db)
{
    // The lock lasts only as long as the surrounding transaction, so call this inside one. Callers
    // read the columns by name.
    const auto r = Db::first(QStringLiteral("SELECT numtransent, numnota, cfop, dtatualizacao, NumTransSaidaNfNegociar"
                                            " FROM nfentradas WHERE numtransent = ? FOR UPDATE"),
                             {numtransent}, db);
    if (!r)
        throw Recusa(kNaoExiste);
    return *r;
}

// ... and refused as well when it was already posted.
QSqlRecord travaNotaNaoAtualizada(int numtransent, QSqlDatabase db)
{
    // The lock comes before the test: once the date is seen as null, nobody else can post the note
    // until the caller's transaction ends.
    QSqlRecord nota = travaNota(numtransent, db);
    if (!nota.value(QStringLiteral("dtatualizacao")).isNull())
        throw Recusa(kJaAtualizada);
    return nota;
}

// The parameters' series goes into the entry note's series, which holds
// fewer characters than the parameters' box takes: a longer one is refused
// naming that box, never cut (the note, and the exports after it, would
// name a series the copied exit note does not carry).
void confereSerie(const QString &serie)
{
    // A series of exactly kTamanhoSerieEntrada characters still passes.
    const qsizetype n = ContaCaracteres(serie);
    if (n <= kTamanhoSerieEntrada)
        return;
    throw Recusa(QStringLiteral("A série \"%1\" do cadastro de parâmetros (\"Série:\", em \"Parâmetros Fiscais\") tem"
                                " %2 caracteres, e a nota de entrada do retorno de venda negociada guarda %3: corrija a"
                                " série nos parâmetros.")
                     .arg(serie)
                     .arg(n)
                     .arg(kTamanhoSerieEntrada));
}

} // namespace

Parametros LeParametros(QSqlDatabase db)
{
    // The fields below are read by position, so a new column belongs at the end of this list.
    const QString campos = QStringLiteral(
        "SELECT codFornec_empresa, numnota, SeloFiscal, serienf, CFOPNotaNegociarDentro, CFOPNotaNegociarFora,"
        " CFOPRetornoNotaNegociarDentro, CFOPRetornoNotaNegociarFora FROM cadparametos ");
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(campos + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa}, db);
    // Reached with no company in the session and also when that company has no row: the lowest
    // codempresa then stands in.
    if (!r)
        r = Db::first(campos + QStringLiteral("ORDER BY codempresa LIMIT 1"), {}, db);
    Parametros p;
    if (!r)
        return p;
    // Text that is not a number becomes 0, which Inicia and Salva refuse.
    p.codFornecEmpresa = r->value(0).toString().trimmed().toInt();
    p.numnota = r->value(1).toInt();
    p.selo = r->value(2).toInt();
    p.serie = r->value(3).toString().trimmed();
    p.cfopNegociarDentro = cfop(r->value(4));
    p.cfopNegociarFora = cfop(r->value(5));
    p.cfopRetornoDentro = cfop(r->value(6));
    p.cfopRetornoFora = cfop(r->value(7));
    return p;
}

// Chooses by the entry note's own code: 1202 takes the inside code, 2202 the outside one. An empty
// code counts as 0 and so takes the inside one. The result is empty when that parameter is not
// set.
QString CFOPRetorno(const QString &cfopEntrada, const Parametros &p)
{
    return cfopEntrada.trimmed().toInt() <= 2000 ? p.cfopRetornoDentro : p.cfopRetornoFora;
}

void InstalaNotasSaida(const NotasSaida &s)
{
    servico() = s;
}

bool Disponivel()
{
    // Both are required together: Salva needs the first and PostaECopia the second, so with only
    // one a return could be numbered and then never copied.
    return servico().tomaNumero && servico().copiaComoEntrada;
}

Parametros Inicia(int numtransent, QSqlDatabase db)
{
    exigeServico();
    const Parametros p = LeParametros(db);
    if (p.codFornecEmpresa <= 0)
        throw Recusa(QStringLiteral("Por favor, verifique o código da empresa como fornecedor no cadastro de"
                                    " parâmetros."));
    // Checked before anything is written; Salva checks again, on the series that comes with the
    // number it takes.
    confereSerie(p.serie);
    return Db::emTransacao(db, [&] {
        const QSqlRecord nota = travaNotaNaoAtualizada(numtransent, db);
        // Kind 'AB' counts for the physical stock in Recalculo. Once EscolheNota has tied an exit
        // note, the rebuild leaves the note out of the fiscal stock.
        Db::exec(QStringLiteral("UPDATE nfentradas SET tipo = 'AB', codfornec = ? WHERE numtransent = ?"),
                 {p.codFornecEmpresa, numtransent}, db);
        return p;
    });
}

QList<QSqlRecord> NotasANegociar(int numtransent, int numnota, QSqlDatabase db)
{
    const Parametros p = LeParametros(db);
    QStringList cfops;
    for (const QString &c : {p.cfopNegociarDentro, p.cfopNegociarFora})
        if (!c.isEmpty())
            cfops << c;
    // With no code set the query would hold an empty IN (), which MySQL rejects.
    if (cfops.isEmpty())
        return {};
    // The values must follow the order of the placeholders: the codes, this entry note, then the
    // optional number. Two codes give IN (?,?) and three or four values.
    QVariantList valores;
    for (const QString &c : std::as_const(cfops))
        valores << c;
    valores << numtransent;
    // An exit note tied to another entry note is left out, but the one tied to this note stays
    // listed, so a choice already made can be seen again.
    QString sql = QStringLiteral(
        "SELECT s.numtranssaida, s.numnota, s.dtemissao, s.vlnota, s.SeloFiscal, s.ChaveNFe, s.serie, s.cfop,"
        " s.codcli, c.cliente FROM nfsaidas s JOIN cadcliente c ON c.codcli = s.codcli"
        " WHERE s.dtcancel IS NULL AND s.cfop IN (%1)"
        " AND NOT EXISTS (SELECT 1 FROM nfentradas e WHERE e.NumTransSaidaNfNegociar = s.numtranssaida"
        " AND e.numtransent <> ?)")
                      .arg(QStringList(cfops.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    // Zero or less means no filter by number.
    if (numnota > 0) {
        sql += QStringLiteral(" AND s.numnota = ?");
        valores << numnota;
    }
    sql += QStringLiteral(" ORDER BY s.dtemissao DESC, s.numtranssaida DESC");
    return Db::rows(sql, valores, db);
}

Escolha EscolheNota(int numtransent, int numnota, qint64 numtranssaida, QSqlDatabase db)
{
    return Db::emTransacao(db, [&] {
        const QSqlRecord nota = travaNotaNaoAtualizada(numtransent, db);
        // A locking read sees the latest committed rows, not the transaction's snapshot. This
        // note's own tie is ignored, so the choice can be repeated or changed.
        if (Db::scalar(QStringLiteral("SELECT 1 FROM nfentradas WHERE NumTransSaidaNfNegociar = ? AND numtransent <> ?"
                                      " LIMIT 1 FOR UPDATE"),
                       {numtranssaida, numtransent}, db)
                .isValid())
            return Escolha::JaRetornada;
        try {
            // The check above can still lose a race, so the unique key has the last word; its
            // violation gives the same answer as the check.
            Db::exec(QStringLiteral("UPDATE nfentradas SET NumNotaNegociar = ?, NumTransSaidaNfNegociar = ?"
                                    " WHERE numtransent = ?"),
                     {numnota, numtranssaida, numtransent}, db);
        } catch (const Db::Error &e) {
            // Another workstation named it in the meantime.
            if (e.isDuplicateKey(QStringLiteral("uq_nfentradas_negociar")))
                return Escolha::JaRetornada;
            // Any other database error must leave the transaction as a failure, not as an answer
            // to the person.
            throw;
        }
        return Escolha::Feita;
    });
}

NumeroNota Salva(int numtransent, CabecalhoNotaEntrada c, QSqlDatabase db)
{
    const NotasSaida &notas = exigeServico();
    const Parametros p = LeParametros(db);
    if (p.codFornecEmpresa <= 0)
        throw Recusa(QStringLiteral("Por favor, verifique o código da empresa como fornecedor no cadastro de"
                                    " parâmetros."));
    return Db::emTransacao(db, [&] {
        const QSqlRecord nota = travaNota(numtransent, db);
        // Tested before a number is taken, so a note without its exit note uses none up.
        if (nota.value(QStringLiteral("NumTransSaidaNfNegociar")).toLongLong() <= 0)
            throw Recusa(QStringLiteral("Você terá que informar o número da nota de saída da venda a negociar."));
        const NumeroNota n = notas.tomaNumero(db);
        // The header is a copy of the caller's; its supplier, number and series are replaced
        // whatever the caller filled in.
        c.codfornec = p.codFornecEmpresa;
        c.numnota = n.numnota;
        // This series comes with the number just taken and may differ from the one Inicia checked,
        // if the parameters changed in between.
        confereSerie(n.serie);
        c.serie = n.serie;
        NotasEntrada(db).Salva(numtransent, c);
        // Runs after the header is saved, so the seal and kind 'AB' are what remains in the row.
        Db::exec(QStringLiteral("UPDATE nfentradas SET SeloFiscal = ?, tipo = 'AB' WHERE numtransent = ?"),
                 {n.selo, numtransent}, db);
        return n;
    });
}

qint64 PostaECopia(int numtransent, QSqlDatabase db)
{
    const NotasSaida &notas = exigeServico();
    const Parametros p = LeParametros(db);
    return Db::emTransacao(db, [&] {
        const QSqlRecord nota = travaNota(numtransent, db);
        const qint64 numtranssaida = nota.value(QStringLiteral("NumTransSaidaNfNegociar")).toLongLong();
        if (numtranssaida <= 0)
            throw Recusa(QStringLiteral("Você terá que informar o número da nota de saída da venda a negociar."));
        // Posting comes before the copy and in the same transaction: when it throws, no copy is
        // made.
        NotasEntrada(db).Posta(numtransent, VarianteCusto::Salvar, true);
        NumeroNota numero;
        // The copy gets the number the entry note already has, read under the lock; no new one is
        // taken. The series is the parameters' current one.
        numero.numnota = nota.value(QStringLiteral("numnota")).toInt();
        numero.serie = p.serie;
        // The return code follows the entry note's code: with 1202 the copy gets
        // cfopRetornoDentro.
        const qint64 copia =
            notas.copiaComoEntrada(numtranssaida, numero, CFOPRetorno(nota.value(QStringLiteral("cfop")).toString(), p), db);
        return copia;
    });
}

ResultadoPostagem PostaDepois(int numtransent, QSqlDatabase db)
{
    // A saved return always names its exit note (Salva refuses it otherwise).
    const qint64 numtranssaida =
        Db::scalar(QStringLiteral("SELECT IFNULL(NumTransSaidaNfNegociar, 0) FROM nfentradas WHERE numtransent = ?"),
                   {numtransent}, db)
            .toLongLong();
    // No exit note tied, or no such entry note: it goes the ordinary posting way, with the cost
    // variant for later posting.
    if (numtranssaida <= 0)
        return NotasEntrada(db).Posta(numtransent, VarianteCusto::Posterior);
    // Failures leave as exceptions, so reaching the next line means the note was posted. The value
    // returned for the copy is not needed here.
    PostaECopia(numtransent, db);
    return ResultadoPostagem::Postada;
}

} // namespace RetornoNegociado
