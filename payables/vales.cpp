/*
 * Books an employee's cash advance and its repayment, each as a pair of rows that stand or fall
 * together. Both entry points first take the cash kind and the voucher account from the parameters
 * table, so a missing setting refuses before a transaction opens. GravaVale checks the typed
 * fields, then writes a settled payable and the open voucher; QuitaVale compares the voucher with
 * what the screen showed, closes it and writes a settled receivable. User, till and company come
 * from the session, and refusals leave as Recusa exceptions.
 */
#include "vales.h"

#include "banking/recusa.h"
#include "platform/leituranumeros.h"
#include "platform/lidonatela.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/session.h"
#include "titulospagar.h"
#include "till/planocaixa.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/textointeiro.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

struct ParametrosVale
{
    // Kept as text because TituloPago takes it so; QuitaVale turns it into a number for the
    // receivable.
    QString moeda;
    int conta = 0;
};

// The comparison in ORDER BY yields 1 for the session's company, so its row sorts first, and the
// lowest codempresa serves when it has none: with rows 1, 2 and 3, session company 3 reads row 3
// and company 9 reads row 1. Only that one row is looked at; if its cash kind is null or its
// account not above 0, the call refuses and tries no other row.
ParametrosVale parametros(QSqlDatabase db)
{
    const auto r = Db::first(QStringLiteral("SELECT moedadinheiro, contavale FROM cadparametos"
                                            " ORDER BY codempresa = ? DESC, codempresa LIMIT 1"),
                             {Session::CodEmpresa.toInt()}, db);
    if (!r || r->value(0).isNull() || r->value(1).toInt() <= 0)
        throw Recusa(QStringLiteral("Não há moeda dinheiro ou conta de vale no cadastro de parâmetros. Nada foi gravado."));
    return {r->value(0).toString(), r->value(1).toInt()};
}

} // namespace

QString HistoricoVale(const QString &nomeFuncionario)
{
    return QStringLiteral("LANÇAMENTO REF. VALE DO FUNCIONARIO ") + nomeFuncionario;
}

qint64 GravaVale(const NovoVale &v, QSqlDatabase db)
{
    const auto func = Db::first(QStringLiteral("SELECT nome FROM cadfunc WHERE codfunc = ?"), {v.codfunc}, db);
    if (v.codfunc <= 0 || !func)
        throw Recusa(QStringLiteral("Funcionário inexistentente, por favor, verifique se digitou corretamente o código"
                                    " dele."));
    if (!v.dtvenc.isValid())
        throw Recusa(QStringLiteral("Por favor, informe um vencimento"));
    if (!DataNoIntervalo(v.dtvenc))
        throw Recusa(MensagemIntervaloDatas(QStringLiteral("Vencimento")));
    if (const LeituraNumero lido = ConfereNumero(v.valor, QStringLiteral("Valor"), RegraNumero::dinheiro()); !lido.ok)
        throw Recusa(lido.mensagem);
    // The test in centavos is separate because a value can be above 0 and still come to no whole
    // centavo. Written as !(valor > 0), the first test also refuses NaN.
    if (!(v.valor > 0) || !ValorCabe(v.valor) || Centavos(v.valor) <= 0)
        throw Recusa(QStringLiteral("Por favor, informe um valor para o vale"));
    if (v.historico.trimmed().isEmpty())
        throw Recusa(QStringLiteral("Por favor, digite um histórico"));
    // Counts the text as typed, outer spaces included, although the voucher row stores it trimmed.
    if (ContaCaracteres(v.historico) > 1000)
        throw Recusa(QStringLiteral("O campo Histórico tem no máximo 1000 caracteres."));
    const ParametrosVale p = parametros(db);
    // Brought to whole centavos once, so that the payable and the voucher carry the same amount:
    // 12.50 becomes 1250 and is stored as 12.5.
    const double valor = double(Centavos(v.valor)) / 100.0;

    return Db::emTransacao(db, [&] {
        TituloPago t;
        t.codfunc = v.codfunc;
        // The database's date, as in the voucher's dtvale, not the workstation's clock. The due
        // date typed by the user goes only to the voucher row.
        t.dtvencimento = Db::scalar(QStringLiteral("SELECT CURRENT_DATE"), {}, db).toDate();
        t.valor = valor;
        t.moeda = p.moeda;
        // The payable gets the fixed phrase with the employee's name, cut to 500 characters; the
        // typed history stays on the voucher.
        t.historico = CortaInteiro(HistoricoVale(func->value(0).toString()), 500);
        t.codconta = p.conta;
        t.codbanco = Session::CodCaixa.toInt();
        LancaTituloPago(t, db);
        // The key is taken from this insert's own query, so it is the voucher's number and not
        // that of the payable written just before.
        const qint64 codvale =
            Db::exec(QStringLiteral("INSERT INTO vale (codfunc, dtvale, dtvenc, valor, historico, quitado, codconta, codusur,"
                                    " nomeusur) VALUES (?, CURRENT_DATE, ?, ?, ?, 'N', 2, ?, ?)"),
                     {v.codfunc, v.dtvenc, valor, v.historico.trimmed(), Session::CodUsuario.toInt(),
                      CortaInteiro(Session::NomeUsuario, 50)},
                     db)
                .lastInsertId()
                .toLongLong();
        return codvale;
    });
}

void QuitaVale(qint64 codvale, double valorLido, QSqlDatabase db)
{
    const ParametrosVale p = parametros(db);
    Db::emTransacao(db, [&] {
        // As the screen showed it, locked: two workstations never repay it
        // twice, and the cash booked is the amount the person saw.
        const LidoNaTela::Conferencia c =
            LidoNaTela::Confere(LidoNaTela::Tabela::Vale, {{codvale, Centavos(valorLido)}}, db);
        if (c.mudou())
            throw Recusa(LidoNaTela::Mensagem(c, QStringLiteral("vale")));
        // The WHERE repeats the test for an open voucher, so the row count tells whether this call
        // closed it. A null quitado counts as open; a payment date alone is enough to count as
        // repaid.
        const QSqlQuery q = Db::exec(QStringLiteral("UPDATE vale SET dtpagamento = CURRENT_DATE, quitado = 'S',"
                                                    " codusurbaixa = ?, nomeusurbaixa = ? WHERE codvale = ?"
                                                    " AND IFNULL(quitado, 'N') <> 'S' AND dtpagamento IS NULL"),
                                     {Session::CodUsuario.toInt(), CortaInteiro(Session::NomeUsuario, 50), codvale}, db);
        if (q.numRowsAffected() != 1)
            throw Recusa(QStringLiteral("Este vale já foi quitado. Nada foi gravado."));
        // Read after the UPDATE changed exactly one row in this transaction, so the voucher is
        // there. The LEFT JOIN keeps it even when the employee's record is gone; the name is then
        // empty and the history ends after "FUNCIONARIO ".
        const auto r = Db::first(QStringLiteral("SELECT vale.codfunc, vale.valor, cadfunc.nome FROM vale"
                                                " LEFT JOIN cadfunc ON cadfunc.codfunc = vale.codfunc WHERE vale.codvale = ?"),
                                 {codvale}, db);
        const double valor = r->value(1).toDouble();
        // Issue, due and settlement dates are all today and total equals net, since the cash comes
        // back at once and in full. The account is the one the payable used, which lets the
        // advance and its return meet there; the history is cut to 100 characters here, against
        // 500 in the payable.
        const qint64 codrec =
            Db::exec(QStringLiteral("INSERT INTO contasreceber (codfunc, dtfaturamento, dtvencimento, dtquitacao, vltotal,"
                                    " vlliq, moeda, historico, codconta, acertado, codusur, nomeusur, codbanco, codusurbaixa)"
                                    " VALUES (?, CURRENT_DATE, CURRENT_DATE, CURRENT_DATE, ?, ?, ?, ?, ?, 'S', ?, ?, ?, ?)"),
                     {r->value(0), valor, valor, p.moeda.toInt(), CortaInteiro(HistoricoVale(r->value(2).toString()), 100),
                      p.conta, Session::CodUsuario.toInt(), CortaInteiro(Session::NomeUsuario, 50), Session::CodCaixa.toInt(),
                      Session::CodUsuario.toInt()},
                     db)
                .lastInsertId()
                .toLongLong();
        // Needs the key of the new receivable, hence after the insert, and stays inside the
        // transaction with it.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, {codrec}, db);
    });
}
