/*
 * Lists open card receivables and settles them one at a time. One query sums them by kind and
 * rate, the other lists the titles of one kind, and BaixaLancamento settles a title against the
 * gross and net its caller passes. All three take the net from the same expression, truncated to
 * centavos, so their figures agree. Settling closes the title at its gross and books the fee as a
 * payable already paid, in one transaction. The outcome is a Baixa value, which Mensagem turns
 * into text.
 */
#include "cartoes.h"

#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/lidonatela.h"
#include "platform/marcalivrocaixa.h"
#include "shell/session.h"
#include "platform/emtransacao.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Cartoes {

namespace {

// A rate left empty on a title counts as no fee (the net is the gross).
const QString kLiquido = QStringLiteral("contasreceber.vlliq * ((100 - COALESCE(contasreceber.txadministrativa, 0)) / 100)");

} // namespace

// Binds the first and last due date. A kind with titles at two rates gives two rows, and an empty
// rate forms its own group apart from 0. Each net is truncated before it is summed, so the total
// matches the listed titles: two of 10.05 at 3 % give 9.74 + 9.74 = 19.48, where truncating the
// sum of 19.497 would give 19.49.
QString SqlResumo()
{
    return QStringLiteral("SELECT cadmoeda.codmoeda, cadmoeda.moeda, contasreceber.txadministrativa, ")
               + Db::somaExata(QStringLiteral("contasreceber.vlliq")) + QStringLiteral(" AS vlliq, ")
               + Db::somaExata(QStringLiteral("TRUNCATE(%1, 2)").arg(kLiquido))
               + QStringLiteral(" AS total"
                                " FROM contasreceber JOIN cadmoeda ON cadmoeda.codmoeda = contasreceber.moeda"
                                " WHERE contasreceber.dtquitacao IS NULL AND cadmoeda.tipo = 'CC'"
                                " AND contasreceber.dtvencimento BETWEEN ? AND ?"
                                " GROUP BY cadmoeda.codmoeda, cadmoeda.moeda, contasreceber.txadministrativa"
                                " ORDER BY MIN(contasreceber.dtvencimento), cadmoeda.moeda, contasreceber.txadministrativa");
}

// Binds the first due date, the last one and the kind's code, in that order. The codrec in the
// ORDER BY keeps titles due on the same day in a fixed order.
QString SqlLancamentos()
{
    return QStringLiteral("SELECT cadmoeda.codmoeda, contasreceber.codrec, cadmoeda.moeda, contasreceber.dtfaturamento,"
                          " contasreceber.dtvencimento, contasreceber.txadministrativa, contasreceber.vlliq,"
                          " TRUNCATE(%1, 2) AS total"
                          " FROM contasreceber JOIN cadmoeda ON cadmoeda.codmoeda = contasreceber.moeda"
                          " WHERE contasreceber.dtquitacao IS NULL AND cadmoeda.tipo = 'CC'"
                          " AND contasreceber.dtvencimento BETWEEN ? AND ? AND cadmoeda.codmoeda = ?"
                          " ORDER BY contasreceber.dtvencimento, contasreceber.codrec")
        .arg(kLiquido);
}

// The checks down to the supplier run before the first write, so a refusal from them leaves the
// title as it was. The title's row lock lasts until the transaction ends, which keeps the checked
// values true while they are being used.
Baixa BaixaLancamento(qint64 codrec, const QDate &data, double bruto, double liquido)
{
    return Db::emTransacao([&] {
        // The parameters row may be absent; each use of par below then falls back to a null value.
        const auto par = Db::first(QStringLiteral("SELECT moedadinheiro, bancorecebimentocartao, contaadmcartao"
                                                  " FROM cadparametos ORDER BY codempresa LIMIT 1"));
        // The title as the list showed it, read once and held until the end: a
        // second workstation settling it waits here and then finds it settled.
        const auto tit = Db::first(QStringLiteral("SELECT contasreceber.moeda, contasreceber.vlliq, TRUNCATE(%1, 2) AS total,"
                                                  " contasreceber.dtquitacao, COALESCE(contasreceber.txadministrativa, 0),"
                                                  " contasreceber.codcli FROM contasreceber"
                                                  " WHERE contasreceber.codrec = ? FOR UPDATE")
                                       .arg(kLiquido),
                                   {codrec});
        // The gross is compared in whole centavos, so noise in the double does not count as a
        // change. The lines below dereference tit and rely on a missing row having left here as
        // Excluido.
        switch (LidoNaTela::ConfereLinha(LidoNaTela::Tabela::Receber, {codrec, Centavos(bruto)}, tit).mudanca) {
        case LidoNaTela::Mudanca::Nenhuma:
            break;
        case LidoNaTela::Mudanca::Excluido:
            return Baixa::Excluido;
        case LidoNaTela::Mudanca::Quitado:
            return Baixa::JaBaixado;
        case LidoNaTela::Mudanca::Valor:
        case LidoNaTela::Mudanca::Campo:
        case LidoNaTela::Mudanca::Dono:
            return Baixa::Alterado;
        }
        // The fee booked is the one shown: a rate changed meanwhile refuses it.
        if (Centavos(tit->value(2).toDouble()) != Centavos(liquido))
            return Baixa::Alterado;
        // The kind comes from the locked title, not from the caller.
        const auto moeda = Db::first(QStringLiteral("SELECT moeda, tipo, codfornec, codbanco FROM cadmoeda WHERE codmoeda = ?"),
                                     {tit->value(0)});
        if (!moeda)
            return Baixa::MoedaInexistente;
        // Settling replaces the title's card kind with the cash kind, so a title whose kind is not
        // a card one is reported as already settled.
        if (moeda->value(QStringLiteral("tipo")).toString() != QStringLiteral("CC"))
            return Baixa::JaBaixado;
        // Only whether the refusal text is empty matters here; the text itself is dropped, so no
        // kind name is passed.
        if (!RecusaTaxaAdministrativa(tit->value(4).toDouble(), QString()).isEmpty())
            return Baixa::TaxaInvalida;
        // The fee is booked as owed to this supplier, so a kind without a code and a code without
        // a supplier row are both refused.
        const QVariant codfornec = moeda->value(QStringLiteral("codfornec"));
        if (codfornec.isNull()
            || !Db::first(QStringLiteral("SELECT codfornec FROM cadfornec WHERE codfornec = ?"), {codfornec}))
            return Baixa::SemFornecedor;
        const QVariant bancoMoeda = moeda->value(QStringLiteral("codbanco"));
        // The kind's own account wins; null or 0 there means the account from the parameters. A
        // kind with 0 and a parameter of 3 settles into account 3.
        const QVariant banco = !bancoMoeda.isNull() && bancoMoeda.toInt() != 0
                                   ? bancoMoeda
                                   : (par ? par->value(QStringLiteral("bancorecebimentocartao")) : QVariant());
        const QVariant dinheiro = par ? par->value(QStringLiteral("moedadinheiro")) : QVariant();

        // One condition serves both the mark and the UPDATE, so they address the same row. The
        // mark has to run first, since the UPDATE fills dtquitacao and ends the match; afterwards
        // the title is marked by its key.
        const QString aberto = QStringLiteral("codrec = ? AND dtquitacao IS NULL");
        MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::Receber, aberto, {codrec});
        // The title is closed at its full value, with vltotal taken from vlliq; the fee is not
        // deducted here but goes into the payable below.
        const QSqlQuery upd = Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = ?, moeda = ?, vltotal = vlliq,"
                                                      " codbanco = ? WHERE ")
                                           + aberto,
                                       {data, dinheiro, banco, codrec});
        if (upd.numRowsAffected() != 1)
            return Baixa::JaBaixado;
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, {codrec});
        // The fee at the precision the amounts are typed and shown with.
        const double taxa =
            QString::number(tit->value(1).toDouble() - tit->value(2).toDouble(), 'g', 15).toDouble();
        // Launch, due and payment dates are all the settlement date, and value and paid value are
        // both the fee, so the row enters as paid. A title of 100.00 at 2.5 % closes at 100.00 and
        // gives a payable of 2.50 from the same account. A title without a fee still gets its row,
        // with 0.
        const qint64 tarifa =
            Db::exec(QStringLiteral("INSERT INTO contaspagar (dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda,"
                                    " historico, codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa, codfornec)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'S', ?, ?, ?, ?, ?)"),
                     {data, data, data, taxa, taxa, dinheiro.toString(),
                      QStringLiteral("LANÇAMENTO REF. TAXA ADMINISTRATIVA DO CARTÃO DE CRÉDITO ")
                          + moeda->value(QStringLiteral("moeda")).toString(),
                      par ? par->value(QStringLiteral("contaadmcartao")) : QVariant(), Session::CodUsuario.toInt(),
                      Session::NomeUsuario, banco, Session::CodUsuario.toInt(), codfornec})
                .lastInsertId()
                .toLongLong();
        // The payable is new, so it has no earlier state to mark and its generated key is enough.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {tarifa});
        return Baixa::Feita;
    });
}

// Empty text stands for success, so a caller can tell a refusal by the text alone.
QString Mensagem(Baixa b)
{
    switch (b) {
    case Baixa::Feita:
        return {};
    case Baixa::MoedaInexistente:
        return QStringLiteral("Não foi encontrada esta moeda.");
    case Baixa::SemFornecedor:
        return QStringLiteral("Não foi encontrado o fornecedor desta moeda. Por favor, verifique no cadastro desta"
                              " moeda.");
    case Baixa::JaBaixado:
        return QStringLiteral("Este lançamento já foi baixado em outra estação.");
    case Baixa::Excluido:
        return QStringLiteral("Este lançamento não foi encontrado: foi excluído em outra estação. Nada foi gravado.");
    case Baixa::Alterado:
        return QStringLiteral("Este lançamento foi alterado em outra estação depois de lido aqui: o valor ou a taxa"
                              " mudou. ")
               + LidoNaTela::NadaGravado(QStringLiteral("lançamento"))
               + QStringLiteral(" Pesquise de novo e confira antes de baixar.");
    case Baixa::TaxaInvalida:
        return QStringLiteral("A taxa administrativa deste lançamento não está entre 0 e 100 %: a baixa não foi feita"
                              " e nada foi gravado.");
    }
    // Reached only by a value outside the cases above.
    return {};
}

// Returns empty text when the rate is acceptable, otherwise the whole refusal naming the kind and
// its rate. BaixaLancamento uses it as a plain yes or no.
QString RecusaTaxaAdministrativa(double taxa, const QString &moeda)
{
    const LeituraNumero l =
        ConfereNumero(taxa, QStringLiteral("% Taxa Administrativa"), RegraNumero::percentual(2));
    if (l.ok)
        return {};
    // The rate is written with up to 15 significant digits and a decimal comma, so 101.5 reads
    // "101,5" and surplus decimals stay visible instead of being rounded away.
    return QStringLiteral("A moeda %1 tem taxa administrativa de %2 %, e \"% Taxa Administrativa\" vai de 0,00 a"
                          " 100,00, com até 2 casas decimais: corrija-a no Cadastro de Moedas. Nada foi gravado.")
        .arg(moeda, QString::number(taxa, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
}

} // namespace Cartoes
