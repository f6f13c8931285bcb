/*
 * Writes the use of the company's own cheque leaves and checks their numbers for duplicates.
 * UsaFolha is the one place here that changes a leaf: it validates the values, updates the row
 * while it is still blank and marks the cash book, all in one transaction. CreditaChequeNoCaixa
 * fills in the values of a till credit and goes through the same path.
 */
#include "chequeproprio.h"

#include "recusa.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/textointeiro.h"

#include <QSqlQuery>

void ValidaUsoFolha(const UsoFolha &u)
{
    // Written as a negated comparison so that a NaN, which is not greater than 0, is refused along
    // with zero and negative values.
    if (!(u.valor > 0) || !ValorCabe(u.valor))
        throw Recusa(QStringLiteral("Por favor informe um valor válido para o cheque (campo Valor)."));
    if (!u.dtPagamento.isValid())
        throw Recusa(QStringLiteral("A data de pagamento do cheque não é uma data válida."));
    if (ContaCaracteres(u.historico) > 200)
        throw Recusa(QStringLiteral("O campo Historico do cheque tem no máximo 200 caracteres."));
    if (ContaCaracteres(u.favorecido) > 80)
        throw Recusa(QStringLiteral("O campo Favorecido do cheque tem no máximo 80 caracteres."));
}

QString MensagemFolhaUsada()
{
    return QStringLiteral("Este cheque já foi utilizado em outra operação. Nada foi gravado.");
}

void UsaFolha(const UsoFolha &u, QSqlDatabase db)
{
    // Runs before the transaction, so bad values are refused without touching the database.
    ValidaUsoFolha(u);
    // The leaf reaches its payment day in the cash book with the write: one
    // transaction (joined when the caller has one open).
    Db::emTransacao(db, [&] {
        const QSqlQuery q = Db::exec(
            QStringLiteral("UPDATE cadchequeproprio SET Valor = ?, DtPagamento = ?, DtEmissaoCheque = ?, Historico = ?,"
                           " Favorecido = ?, CodUsuarioPagamento = ?, UsuarioPagamento = ?"
                           " WHERE CodCheque = ? AND DtPagamento IS NULL"),
            {Arredonda(u.valor, 2), u.dtPagamento, u.dtEmissaoCheque.isValid() ? QVariant(u.dtEmissaoCheque) : QVariant(),
             u.historico, u.favorecido,
             u.codUsuarioPagamento ? QVariant(*u.codUsuarioPagamento) : QVariant(QMetaType(QMetaType::Int)),
             CortaInteiro(u.usuarioPagamento, 20), u.codcheque},
            db);
        // The WHERE matches a blank leaf only, and the UPDATE fills DtPagamento, so a second use
        // of the same leaf changes 0 rows and ends here. A key that does not exist gives the same
        // message.
        if (q.numRowsAffected() != 1)
            throw Recusa(MensagemFolhaUsada());
        // Only a blank leaf is written: it stood on no day before.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::ChequeProprio, {u.codcheque}, db);
    });
}

bool FolhaDuplicada(int codbanco, int numcheque, std::optional<int> exceto, QSqlDatabase db)
{
    // Without an exception the key compared is 0, which leaves out no leaf as long as none has
    // that key. When a leaf is edited, its own key goes here so that it does not count as its own
    // duplicate.
    return Db::scalar(QStringLiteral("SELECT 1 FROM cadchequeproprio WHERE CodBanco = ? AND NumCheque = ?"
                                     " AND CodCheque <> ?"),
                      {codbanco, numcheque, exceto.value_or(0)}, db)
        .isValid();
}

QString HistoricoCreditoCaixa()
{
    return QStringLiteral("CHEQUE USADO PARA ALIMENTAR CAIXA DA EMPRESA POR ") + Session::NomeUsuario
           + QStringLiteral(" EM ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void CreditaChequeNoCaixa(int codcheque, double valor, QSqlDatabase db)
{
    // codUsuarioPagamento stays unset, so that column is written as NULL; the user is recorded by
    // name.
    UsoFolha u;
    u.codcheque = codcheque;
    u.valor = valor;
    u.dtPagamento = Clock::today();
    u.dtEmissaoCheque = Clock::today();
    u.favorecido = QStringLiteral("CAIXA EMPRESA");
    u.historico = HistoricoCreditoCaixa();
    u.usuarioPagamento = Session::NomeUsuario;
    Db::emTransacao(db, [&] {
        UsaFolha(u, db);
    });
}
