/*
 * Copies an exit note, head and lines, into a second note marked 'ENTRADA', and plugs that copy
 * and the note numbering into RetornoNegociado. InstalaRetornoNegociado hands over two callbacks:
 * one takes a number and series, the other receives them and writes the copy under them. The copy
 * goes in a fixed order of head, lines and totals, because the lines need the key the head's
 * insert yields and the totals are worked out from lines already stored.
 */
#include "copiaretornonegociado.h"

#include "regrasnf.h"
#include "totaisnota.h"

#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QSqlQuery>

namespace {

// The fixed text and form number of the company's notes.
std::pair<QString, QVariant> TextoEFormulario(QSqlDatabase db)
{
    const ParametrosNF p = LeParametrosNF(db);
    const auto r = Db::first(QStringLiteral("SELECT ObsFixaNF, numformulario FROM cadparametos WHERE codempresa = ?"),
                             {p.codempresa}, db);
    // Without a parameters row the note still goes out: the empty text and the null Int are bound
    // as NULL in OBS and numformulario.
    if (!r)
        return {QString(), QVariant(QMetaType(QMetaType::Int))};
    return {r->value(0).toString(), r->value(1)};
}

} // namespace

// Both inserts bind by position. A column added to an insert list needs its match at the same
// place in the SELECT and, where that match is a marker, in the value list; otherwise the values
// after it land one column off.
qint64 CopiaNotaNegociarComoEntrada(qint64 numtranssaida, const RetornoNegociado::NumeroNota &numero,
                                    const QString &cfop, QSqlDatabase db)
{
    return Db::emTransacao(db, [&]() -> qint64 {
        // INSERT ... SELECT over a missing note would store nothing and raise no error, so the
        // note is looked up first and 0 returned before anything is written.
        if (!Db::scalar(QStringLiteral("SELECT 1 FROM nfsaidas WHERE numtranssaida = ?"), {numtranssaida}, db).isValid()) {
            return 0;
        }
        const auto [obs, formulario] = TextoEFormulario(db);
        const int codusur = Session::CodUsuario.toInt();
        // Numbered from the company's counter: the series' unique key stands behind it.
        const QSqlQuery q = Db::exec(
            QStringLiteral(
                "INSERT INTO nfsaidas (codcli, dtemissao, hremissao, tipo, codusur, usuario, baseicms, pericms, vlicms,"
                " vlprod, vlnota, vldespacessoria, vlsubstituicao, basesubstituicao, numnota, serie, cfop, numped,"
                " VlBaseST, VlFrete, VlSeguro, VlDesconto, VlII, VlIPI, vlpis, vlcofins, ModFrete, Transportador,"
                " IETransportador, EnderecoTrasportador, UFTransportador, CidadeTransportador, CNPJTransportador,"
                " CPFTransportador, PlacaVeiculo, UFVeiculo, OBS, SeloFiscal, numnotacompra, PerIpi, consolidada, EntSai,"
                " numformulario, Gerada)"
                " SELECT codcli, CURRENT_DATE, CURRENT_TIME, tipo, ?, ?, baseicms, pericms, vlicms, vlprod, vlnota,"
                " vldespacessoria, vlsubstituicao, basesubstituicao, ?, ?, ?, numped, VlBaseST, VlFrete, VlSeguro,"
                " VlDesconto, VlII, VlIPI, vlpis, vlcofins, ModFrete, Transportador, IETransportador,"
                " EnderecoTrasportador, UFTransportador, CidadeTransportador, CNPJTransportador, CPFTransportador,"
                " PlacaVeiculo, UFVeiculo, ?, SeloFiscal, numnotacompra, PerIpi, consolidada, 'ENTRADA', ?, 'S'"
                " FROM nfsaidas WHERE numtranssaida = ?"),
            {codusur, CortaInteiro(Session::NomeUsuario, 50), numero.numnota, CortaInteiro(numero.serie, 5),
             CortaInteiro(cfop, 5),
             obs.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(CortaInteiro(obs, 150)), formulario,
             numtranssaida},
            db);
        const qint64 copia = q.lastInsertId().toLongLong();
        // Lines are inserted by numsaidas, so the copy keeps the original's order; a NULL aliqdesc
        // becomes 0, and the user's name is cut to 15 here against 50 in the head.
        Db::exec(
            QStringLiteral(
                "INSERT INTO nfsaidasitens (numtranssaida, dtsaida, dtemissao, codprod, und, prvenda, aliqicms, bsicms,"
                " vlicms, qtsaida, qtsaiger, aliqipi, bsipi, vlipi, vltotalnf, vltotalnfger, numnota, serie, cfop,"
                " aliqdesc, codusur, usuario, codcli, AliqPIS, VlBasePIS, VlPIS, AliqCofins, VlBaseCofins, VlCofins, CST,"
                " CustoContabil)"
                " SELECT ?, CURRENT_DATE, CURRENT_DATE, codprod, und, prvenda, aliqicms, bsicms, vlicms, qtsaida,"
                " qtsaiger, aliqipi, bsipi, vlipi, vltotalnf, vltotalnfger, ?, ?, ?, IFNULL(aliqdesc, 0), ?, ?, codcli,"
                " AliqPIS, VlBasePIS, VlPIS, AliqCofins, VlBaseCofins, VlCofins, CST, CustoContabil"
                " FROM nfsaidasitens WHERE numtranssaida = ? ORDER BY numsaidas"),
            {copia, numero.numnota, CortaInteiro(numero.serie, 5), CortaInteiro(cfop, 5), codusur,
             CortaInteiro(Session::NomeUsuario, 15),
             numtranssaida},
            db);
        // The copy's products and value from its lines, as its NF-e file and
        // prints will have them.
        GravaTotaisNota(copia, std::nullopt, QStringLiteral("Desconto Global"), db);
        return copia;
    });
}

void InstalaRetornoNegociado()
{
    RetornoNegociado::NotasSaida s;
    s.tomaNumero = [](QSqlDatabase db) {
        // The copy uses numnota and serie of this result and does not read selo.
        const NotaGerada n = TomaNumeroNota(0, db);
        return RetornoNegociado::NumeroNota{n.numnota, n.selo, n.serie};
    };
    // Passes db on explicitly, so the copy runs on the caller's connection and not on the default
    // Db::main().
    s.copiaComoEntrada = [](qint64 numtranssaida, const RetornoNegociado::NumeroNota &numero, const QString &cfop,
                            QSqlDatabase db) { return CopiaNotaNegociarComoEntrada(numtranssaida, numero, cfop, db); };
    RetornoNegociado::InstalaNotasSaida(s);
}
