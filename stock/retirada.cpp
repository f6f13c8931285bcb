/*
 * Books a withdrawal and, when it is damage, the pair of cash entries that value it. Lanca runs
 * Verifica, reads the product, the parameters and the session, and only then opens one transaction
 * for its writes: the stock counter, the ledger row and, for damage, a payable and a receivable of
 * the same amount. The refusals raised here leave as Extrato::Recusa before that transaction
 * opens. The screen can call Verifica alone beforehand, as it writes nothing.
 */
#include "retirada.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/routines.h"
#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/textointeiro.h"

namespace Retirada {

// Uses the quantity as typed, not the number that was booked. Code 12, "CIMENTO" and "2,5" give
// "AVARIA DO PRODUTO: Cód. 12 - CIMENTO- QTDE: 2,5 LANÇADO POR " and the user's name.
QString TextoAvaria(int codprod, const QString &descricao, const QString &qtDigitada)
{
    return QStringLiteral("AVARIA DO PRODUTO: Cód. ") + QString::number(codprod) + QStringLiteral(" - ")
           + CortaInteiro(descricao, 30) + QStringLiteral("- QTDE: ") + qtDigitada + QStringLiteral(" LANÇADO POR ")
           + Session::NomeUsuario;
}

namespace {

// The damage payable's parameters: the company as a customer, the cash kind
// and the damage account.
QSqlRecord parametrosAvaria()
{
    // Callers read these columns by position (0 customer, 1 cash kind, 2 damage account), so their
    // order must stay. Without a parameters row the record is empty, which Verifica refuses.
    return Db::first(QStringLiteral("SELECT codcli_empresa, moedadinheiro, ContaAvaria FROM cadparametos LIMIT 1"))
        .value_or(QSqlRecord());
}

} // namespace

void MoveEstoque(int codprod, double qtde)
{
    Extrato::MoveSaldo(codprod, Extrato::Contador::Fisico, qtde);
}

void Verifica(const Pedido &p)
{
    // Spaces at either end do not count: 14 characters are refused, 15 pass.
    if (p.avaria && ContaCaracteres(p.observacao.trimmed()) < 15)
        throw Extrato::Recusa(QStringLiteral("Informe uma observação de pelo menos 15 caracteres."));
    if (!p.avaria)
        return;
    // A null cost and an unknown product both end as 0 here, so the one test below refuses both.
    const double custo = Db::scalar(QStringLiteral("SELECT IFNULL(pcusto, 0) FROM cadprod WHERE codprod = ?"), {p.codprod})
                             .toDouble();
    if (custo == 0)
        throw Extrato::Recusa(QStringLiteral("Não existe preço de custo para este produto. Não posso continuar."));
    const QSqlRecord par = parametrosAvaria();
    if (par.isEmpty() || par.value(0).toInt() == 0)
        throw Extrato::Recusa(
            QStringLiteral("No cadastro de Parâmetros do sistema, falta informar, o código da empresa como cliente."));
}

void Lanca(const Pedido &p)
{
    // Repeated here because the product or the parameters may have changed since the person
    // confirmed.
    Verifica(p);
    // For a plain withdrawal this is the first check that the product exists, since Verifica
    // returns early without damage.
    const auto prod = Db::first(QStringLiteral("SELECT descricao, pcusto FROM cadprod WHERE codprod = ?"), {p.codprod});
    if (!prod)
        throw Extrato::Recusa(QStringLiteral("Não há matéria-prima selecionada."));
    const double custo = prod->value(1).toDouble();
    const QSqlRecord par = p.avaria ? parametrosAvaria() : QSqlRecord();
    // An empty session code is stored as NULL, not as user 0; the cash register below likewise.
    const QVariant codUsuario = Session::CodUsuario.isEmpty() ? QVariant() : QVariant(Session::CodUsuario.toInt());
    const QVariant codCaixa = Session::CodCaixa.isEmpty() ? QVariant() : QVariant(Session::CodCaixa.toInt());
    const QString hora = Clock::time().toString(QStringLiteral("HH:mm:ss"));
    const QDate hoje = Clock::today();

    Db::emTransacao([&] {
        // The counter moves through the stock writer (goods for resale only, as
        // every movement); the raw-material ledger row is the withdrawal's record.
        MoveEstoque(p.codprod, -p.qt);
        // Carries the same signed quantity as the counter: withdrawing 2 stores -2.
        // Recalculo::Fisico adds these rows as they stand, so a positive value would raise the
        // rebuilt stock.
        Db::exec(QStringLiteral("INSERT INTO extratomp (codmateria, qtde, tipomov, lote, codusur, usuario, motivo, dtmov, hrmov)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?)"),
                 {p.codprod, -p.qt, p.avaria ? QStringLiteral("MA") : QStringLiteral("RA"), p.lote, codUsuario,
                  Session::NomeUsuario,
                  p.avaria ? RemoveAcentos(p.observacao) : QStringLiteral("RETIRADA AVULSA DO ALMOXARIFADO"), hora});
        if (p.avaria) {
            // Cost times quantity, 4.50 x 3 = 13.50, goes into both entries, so the payment and
            // the receipt cancel out.
            const double valor = custo * p.qt;
            const QString texto = TextoAvaria(p.codprod, prod->value(0).toString(), p.qtDigitada);
            const QVariant empresa = par.value(0);
            const QVariant dinheiro = par.value(1);
            const qint64 coddebito =
                Db::exec(QStringLiteral("INSERT INTO contaspagar (codcli, dtlancamento, dtvencimento, dtpagamento, valor,"
                                        " vlpago, moeda, historico, codconta, quitado, codusur, nomeusur, codbanco,"
                                        " codusurbaixa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'S', ?, ?, ?, ?)"),
                         {empresa, hoje, hoje, hoje, valor, valor, dinheiro.toString(), texto, par.value(2), codUsuario,
                          Session::NomeUsuario, codCaixa, codUsuario})
                    .lastInsertId()
                    .toLongLong();
            // Mirrors the payable: same customer, day and amount, already settled. Its text loses
            // the accents and is then cut to 100 characters.
            const qint64 codrec =
                Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, dtfaturamento, dtquitacao,"
                                        " acertado, dtvencimento, txadministrativa, moeda, codusur, nomeusur, moedaorig,"
                                        " cxencerrado, historico, avulso, codcaixa, codbanco)"
                                        " VALUES (?, '1', ?, ?, ?, 'S', ?, 0, ?, ?, ?, ?, ?, ?, 'S', ?, ?)"),
                         {empresa, valor, hoje, hoje, hoje, dinheiro, codUsuario, Session::NomeUsuario,
                          dinheiro.toString(), hoje, CortaInteiro(RemoveAcentos(texto), 100), codCaixa, codCaixa})
                    .lastInsertId()
                    .toLongLong();
            // The damage is paid and received the same day: both reach it in the cash book.
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {coddebito});
            MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, {codrec});
        }
    });
}

} // namespace Retirada
