/*
 * Settles an open receivable with one conditional UPDATE and writes bearer-log rows, next to the
 * check and messages with which a receipt is refused. A line already settled makes the UPDATE
 * return false, while a line that differs from what the window read throws RecusaCaixa. Log texts
 * and rows take their user from Session and their day and time from Clock.
 */
#include "baixatitulo.h"

#include "planocaixa.h"

#include "platform/clock.h"
#include "platform/marcalivrocaixa.h"
#include "shell/session.h"

#include <QSqlQuery>

bool BaixaTituloAberto(const BaixaTitulo &b, QSqlDatabase db)
{
    QString sql = QStringLiteral("UPDATE contasreceber SET moeda = ?, codbanco = ?, dtquitacao = CURRENT_DATE,"
                                 " codusurbaixa = ?, codconta = ?, codcaixa = ?");
    // The values follow the order of the placeholders, so each piece added to the SQL appends its
    // own here, with codrec last for the WHERE.
    QVariantList valores{b.moeda, b.codbanco, b.codusurbaixa, b.codconta, b.codcaixa};
    // With 200.00 received at 5 %, the commission is 200 * 5 / 100 = 10.00; without a percentage
    // it becomes 0.
    if (b.vlliq) {
        const double perc = b.perccomiss.value_or(0);
        sql += QStringLiteral(", vlliq = ?, acertado = 'S', VLCOMISSAO = ? * ? / 100, PERCCOMISS = ?");
        valores << *b.vlliq << *b.vlliq << perc << perc;
    }
    const QString condicao = QStringLiteral("codrec = ? AND dtquitacao IS NULL");
    sql += QStringLiteral(" WHERE ") + condicao;
    valores << b.codrec;
    // Marked before the UPDATE, because afterwards dtquitacao is filled and this condition no
    // longer finds the line.
    MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::Receber, condicao, {b.codrec}, db);
    if (Db::exec(sql, valores, db).numRowsAffected() != 1)
        return false;
    // The day the line is settled on.
    MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, {b.codrec}, db);
    return true;
}

QString TextoPortador(const QString &oQueAconteceu)
{
    // Nothing is put between the caller's text and the date, so that text must bring its own final
    // blank.
    return oQueAconteceu + Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ")
           + Clock::time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" por ") + Session::NomeUsuario;
}

void LancaPortador(qint64 codrec, const QString &historico, QSqlDatabase db)
{
    // The row's date and time are the ones its text names.
    const QDateTime agora = Clock::now();
    Db::exec(QStringLiteral("INSERT INTO portador (DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario, CodRec)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {agora.date(), agora.time(), Session::CodFuncionario.toInt(), historico, Session::CodUsuario.toInt(),
              Session::NomeUsuario, codrec},
             db);
}

bool FaltaFuncionario()
{
    const QString func = Session::CodFuncionario.trimmed();
    // User "1" passes even without an employee code; for others a blank code and "0" both count as
    // missing.
    return Session::CodUsuario != QLatin1String("1") && (func.isEmpty() || func == QLatin1String("0"));
}

QString MensagemFaltaFuncionario()
{
    return QStringLiteral("No cadastro deste usuário falta colocar o código do funcionário. Vá ao cadastro dele e"
                          " selecione um fincionário para ele para depois continuar com a operação");
}

QString MensagemJaQuitado()
{
    return QStringLiteral("Este título já foi quitado em outra estação. Nada foi gravado.");
}

void ConfereLinhaLida(const LidoNaTela::Valor &lido, const std::optional<QSqlRecord> &agora, qsizetype quantos,
                      const QString &nome)
{
    const LidoNaTela::Conferencia c = LidoNaTela::ConfereLinha(LidoNaTela::Tabela::Receber, lido, agora);
    if (c.mudou())
        throw RecusaCaixa(LidoNaTela::Mensagem(c, nome, quantos));
}
