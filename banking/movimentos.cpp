/*
 * Turns the text typed for a transfer or a cash deposit into rows. lePar reads and checks the
 * boxes and gives back a Par, which gravaPar writes as a credit and a debit in MovCaixa. The
 * checks run before the transaction opens, so a refused entry has nothing to undo. Transfere
 * writes the pair alone; Deposita writes a depositodinheiro row first and the pair after it, in
 * one transaction.
 */
#include "banking/movimentos.h"

#include "banking/recusa.h"
#include "banking/tamanhotexto.h"

#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/session.h"
#include "till/planocaixa.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/textointeiro.h"

namespace Movimentos {

namespace {

// MovCaixa.Historico
constexpr int kHistoricoMovCaixa = 200;

// A move after its checks: positive amount, accounts that exist, history in its stored form.
// gravaPar relies on this and checks nothing again.
struct Par
{
    // Kept as a whole number so the checks involve no rounding: "150,00" is held as 15000 and
    // divided by 100 only when written.
    qint64 centavos = 0;
    int origem = 0;
    int destino = 0;
    QString historico;
    int conta = 0;
};

// A money account typed in a box: refused when empty, zero or not a number
// (`vazia`), and when there is no such account.
int leConta(const QString &typed, const QString &vazia, const QString &papel)
{
    // `vazia` is the whole message for an unusable entry, while `papel` is just the word put into
    // the message about an account that is not registered.
    bool ok = false;
    const qint64 codigo = ParseInteiro(typed, &ok);
    if (!ok || codigo <= 0)
        throw Recusa(vazia);
    if (!Db::first(QStringLiteral("SELECT codbanco FROM cadbanco WHERE codbanco = ?"), {codigo}))
        throw Recusa(QStringLiteral("A conta de %1 %2 não está cadastrada.").arg(papel).arg(codigo));
    return int(codigo);
}

// The checks every move makes, in the order the person reads the boxes.
Par lePar(const QString &valor, const QString &origem, const QString &destino, const QString &historico,
         int limiteHistorico)
{
    Par p;
    // The kit's reader: what the screen refuses is refused here too (more
    // decimals than centavos, an amount the column cannot keep).
    const LeituraNumero v = LeDinheiro(valor, QStringLiteral("Valor"));
    if (!v.ok)
        throw Recusa(v.mensagem);
    p.centavos = v.unidades;
    // The reader accepting the text is not enough: zero and negative amounts are refused here.
    if (p.centavos <= 0)
        throw Recusa(QStringLiteral("Por favor, informe um valor válido para o campo de valor."));
    p.origem = leConta(origem, QStringLiteral("Por favor, informe um valor válido para o campo de Origem."),
                       QStringLiteral("origem"));
    p.destino = leConta(destino, QStringLiteral("Por favor, informe um valor válido para o campo Destino."),
                        QStringLiteral("destino"));
    // The minimum is measured without the blanks around the text, so "  ab  " counts as 2 and is
    // refused.
    if (ContaCaracteres(historico.trimmed()) < 5)
        throw Recusa(QStringLiteral("Por favor, informe um histórico válido."));
    // The maximum is checked on the converted text, because that is what the column has to hold.
    p.historico = HistoricoGravado(historico);
    ConfereTamanho(p.historico, QStringLiteral("Histórico"), limiteHistorico);
    // Depends on the parameters rather than on anything typed, so it is looked at last; without
    // this account neither row could be booked.
    p.conta = ContaTransferencia();
    if (p.conta <= 0)
        throw Recusa(QStringLiteral("Por favor, informe no cadastro de parâmetros uma conta para a transferência de "
                                    "numerários."));
    return p;
}

// The two rows of a move, inside the caller's transaction; the key of the
// "D" row.
qint64 gravaPar(const Par &p)
{
    // One statement serves both rows; they differ only in the account and the letter. The date is
    // today's, even for a deposit typed with another day.
    const QString sql = QStringLiteral("INSERT INTO MovCaixa (DtMov, HrMov, Valor, CodConta, CodBanco, DebCred,"
                                       " CodUsuario, Usuario, Historico)"
                                       " VALUES (CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?, ?, ?, ?)");
    const double valor = double(p.centavos) / 100.0;
    const QVariant usuario = Session::CodUsuario.toInt();
    const qint64 credito =
        Db::exec(sql, {valor, p.conta, p.destino, QStringLiteral("C"), usuario, Session::NomeUsuario, p.historico})
            .lastInsertId()
            .toLongLong();
    const qint64 debito =
        Db::exec(sql, {valor, p.conta, p.origem, QStringLiteral("D"), usuario, Session::NomeUsuario, p.historico})
            .lastInsertId()
            .toLongLong();
    // Both rows stand on today in the cash book.
    MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Movimento, {credito, debito});
    return debito;
}

} // namespace

int ContaTransferencia()
{
    // With several companies the one with the lowest code decides. No row, or an empty setting,
    // turns into 0, which lePar refuses.
    return Db::scalar(QStringLiteral("SELECT ContaTransfNumerario FROM cadparametos ORDER BY codempresa LIMIT 1"))
        .toInt();
}

QString HistoricoGravado(const QString &typed)
{
    return RemoveAcentos(typed.trimmed().toUpper());
}

qint64 Transfere(const Transferencia &t)
{
    const Par p = lePar(t.valor, t.origem, t.destino, t.historico, kHistoricoMovCaixa);
    return Db::emTransacao([&] {
        const qint64 codigo = gravaPar(p);
        return codigo;
    });
}

qint64 Deposita(const Deposito &d)
{
    // The bank comes first on the screen: its number is read before the rest.
    QString banco = d.numBanco.trimmed();
    // The code is handled as text, not as a number, because leading zeros are part of it.
    if (banco.isEmpty() || banco == QLatin1String("0"))
        throw Recusa(QStringLiteral("Por favor, informe o banco do depósito."));
    // The code is tried as typed first, and only a shorter one is tried again padded to three
    // digits: "1" becomes "001" and "33" becomes "033". The form found in the table is what the
    // deposit stores, not the one typed.
    auto achado = Db::scalar(QStringLiteral("SELECT codbanco FROM bancos WHERE codbanco = ?"), {banco});
    if (!achado.isValid() && ContaCaracteres(banco) < 3)
        achado = Db::scalar(QStringLiteral("SELECT codbanco FROM bancos WHERE codbanco = ?"),
                            {banco.rightJustified(3, QLatin1Char('0'))});
    if (!achado.isValid())
        throw Recusa(QStringLiteral("O banco %1 não está cadastrado.").arg(banco));
    if (!d.dtDeposito.isValid())
        throw Recusa(QStringLiteral("Por favor, informe uma data de depósito válida."));
    // A date can exist in the calendar and still lie outside the accepted range, so this check is
    // separate from the one above.
    if (!DataNoIntervalo(d.dtDeposito))
        throw Recusa(MensagemIntervaloDatas(QStringLiteral("Dt. Deposito")));
    ConfereTamanho(d.agencia.trimmed(), QStringLiteral("Agência"), 8);
    ConfereTamanho(d.contaCorrente.trimmed(), QStringLiteral("Conta Corrente"), 10);
    // The deposit keeps a shorter history than the movement rows.
    const Par p = lePar(d.valor, d.origem, d.destino, d.historico, 150);

    return Db::emTransacao([&] {
        const qint64 codigo =
            Db::exec(QStringLiteral("INSERT INTO depositodinheiro (NumBanco, Agencia, ContaCorrente, DtDeposito, HrDeposito,"
                                    " DtReal, Valor, CodBancoOrig, CodBancoDest, Historico, CodUsuario, Usuario)"
                                    " VALUES (?, ?, ?, ?, CURRENT_TIME, CURRENT_DATE, ?, ?, ?, ?, ?, ?)"),
                     {achado.toString(), d.agencia.trimmed().toUpper(), d.contaCorrente.trimmed().toUpper(), d.dtDeposito,
                      double(p.centavos) / 100.0, p.origem, p.destino, p.historico, Session::CodUsuario.toInt(),
                      Session::NomeUsuario})
                .lastInsertId()
                .toLongLong();
        // The "D" key it returns is dropped on purpose: callers of Deposita get the deposit's own
        // number.
        gravaPar(p);
        return codigo;
    });
}

} // namespace Movimentos
