#include "fechamentocaixa.h"

#include "baixatitulo.h"
#include "faturamento.h"

#include "platform/marcalivrocaixa.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "platform/emtransacao.h"

#include <QSqlQuery>
#include <algorithm>
#include <QSqlRecord>

namespace FechamentoCaixa {

namespace {

const QString kTomados = QStringLiteral(" FROM contasreceber r JOIN cadmoeda m ON m.codmoeda = r.moeda"
                                        " WHERE r.parcela > 0 AND r.cxencerrado IS NULL");
const QString kSemAvulso = QStringLiteral(" AND IFNULL(r.avulso, 'N') <> 'S'");

// A stored amount in whole centavos, rounded as the screens show it (the
// double read at its decimals, half away from zero), so that totals never
// drift from the lines printed above them.
QString centavosDe(const QString &coluna)
{
    return QStringLiteral("ROUND(CAST(%1 AS DECIMAL(20,6)) * 100)").arg(coluna);
}

qint64 centavos(const QString &sql, QSqlDatabase db)
{
    return Db::scalar(sql, {}, db).toLongLong();
}

} // namespace

QString SqlAnalitico()
{
    return QStringLiteral("SELECT m.moeda, r.parcela, c.cliente, r.dtvencimento, r.vlliq, r.numped, r.dtquitacao,"
                          " r.dtfaturamento, r.codrec FROM contasreceber r JOIN cadmoeda m ON m.codmoeda = r.moeda"
                          " JOIN cadcliente c ON c.codcli = r.codcli"
                          " WHERE r.parcela > 0 AND r.cxencerrado IS NULL")
           + kSemAvulso + QStringLiteral(" ORDER BY m.moeda, r.dtvencimento, r.codrec");
}

QString SqlSintetico()
{
    return QStringLiteral("SELECT m.moeda, SUM(%1) AS centavos, SUM(%1) / 100 AS total")
               .arg(centavosDe(QStringLiteral("r.vlliq")))
           + kTomados + QStringLiteral(" GROUP BY m.moeda ORDER BY m.moeda");
}

// Every open withdrawal and supply of the till, with or without an employee:
// the closing stamps them all, so all of them are listed and totalled.
QString SqlSangrias()
{
    return QStringLiteral("SELECT s.*, f.nome FROM cadsangria s LEFT JOIN cadfunc f ON f.codfunc = s.CodFuncDest"
                          " WHERE s.DtEncerramentoCaixa IS NULL ORDER BY s.CodSangria");
}

QString SqlAbastecimentos()
{
    return QStringLiteral("SELECT a.*, f.nome FROM cadabastecimento a LEFT JOIN cadfunc f ON f.codfunc = a.CodFuncOrigem"
                          " WHERE a.DtEncerramentoCaixa IS NULL ORDER BY a.CodAbastecimento");
}

Totais LeTotais(QSqlDatabase db)
{
    Totais t;
    for (const QSqlRecord &r : Db::rows(SqlSintetico(), {}, db))
        t.porMoeda.append({r.value(0).toString(), r.value(1).toLongLong()});
    // Only lines of an existing customer, as the analytic list shows them.
    t.recebimentos = centavos(QStringLiteral("SELECT IFNULL(SUM(%1), 0)").arg(centavosDe(QStringLiteral("r.vlliq")))
                                  + kTomados + kSemAvulso
                                  + QStringLiteral(" AND EXISTS (SELECT 1 FROM cadcliente c WHERE c.codcli = r.codcli)"),
                              db);
    t.sangrias = centavos(QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM cadsangria s WHERE s.DtEncerramentoCaixa IS NULL")
                              .arg(centavosDe(QStringLiteral("s.Valor"))),
                          db);
    t.abastecimentos = centavos(QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM cadabastecimento a"
                                               " WHERE a.DtEncerramentoCaixa IS NULL")
                                    .arg(centavosDe(QStringLiteral("a.Valor"))),
                                db);
    return t;
}

namespace {

// Settles today the open lines of the kinds `condicao` selects (a fixed text
// over m, their kind, and r, the line). The lines leave the condition they
// are found by, so their keys are read first and marked before and after.
void quitaNoFechamento(const QString &condicao, QSqlDatabase db)
{
    // Joined from the few currencies of the kind, so the open lines are found
    // through (moeda, dtquitacao) and not by reading a year of history.
    const QString juncao =
        QStringLiteral(" cadmoeda m JOIN contasreceber r ON r.moeda = m.codmoeda AND r.dtquitacao IS NULL");
    QList<qint64> codrecs;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT r.codrec FROM") + juncao + QStringLiteral(" WHERE ")
                                            + condicao + QStringLiteral(" FOR UPDATE"),
                                        {}, db))
        codrecs << r.value(0).toLongLong();
    if (codrecs.isEmpty())
        return;
    MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, codrecs, db);
    Db::exec(QStringLiteral("UPDATE") + juncao + QStringLiteral(" SET r.dtquitacao = CURRENT_DATE WHERE ") + condicao, {},
             db);
    MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, codrecs, db);
}

} // namespace

QString OQueMudou(const Totais &mostrados, const Totais &agora)
{
    const auto passou = [](const QString &o, qint64 antes, qint64 depois) {
        return QStringLiteral("%1 passou de %2 para %3").arg(o, FormatarCentavos(antes), FormatarCentavos(depois));
    };
    if (mostrados.recebimentos != agora.recebimentos)
        return passou(QStringLiteral("o \"Total do Faturamento\""), mostrados.recebimentos, agora.recebimentos);
    if (mostrados.porMoeda != agora.porMoeda) {
        for (const auto &[moeda, centavos] : agora.porMoeda) {
            const auto antes = std::find_if(mostrados.porMoeda.cbegin(), mostrados.porMoeda.cend(),
                                            [&](const auto &m) { return m.first == moeda; });
            if (antes == mostrados.porMoeda.cend())
                return QStringLiteral("há valores recebidos em %1 (%2) que não estavam na lista")
                    .arg(moeda, FormatarCentavos(centavos));
            if (antes->second != centavos)
                return passou(QStringLiteral("o total em %1").arg(moeda), antes->second, centavos);
        }
        return QStringLiteral("valores recebidos que estavam na lista já não estão");
    }
    if (mostrados.sangrias != agora.sangrias)
        return passou(QStringLiteral("o total das sangrias"), mostrados.sangrias, agora.sangrias);
    if (mostrados.abastecimentos != agora.abastecimentos)
        return passou(QStringLiteral("o total dos abastecimentos"), mostrados.abastecimentos, agora.abastecimentos);
    return {};
}

int Encerra(const Totais &mostrados, QSqlDatabase db)
{
    if (FaltaFuncionario())
        throw RecusaCaixa(MensagemFaltaFuncionario());
    const ParametrosTill p = LeParametrosTill(db);
    return Db::emTransacao(db, [&] {
        // The lines this closing takes are locked first: a closing at another
        // workstation at the same moment waits and then finds them closed.
        QList<qint64> tomadas;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codrec FROM contasreceber WHERE cxencerrado IS NULL"
                                                           " AND acertado = 'S' FOR UPDATE"),
                                            {}, db))
            tomadas << r.value(0).toLongLong();
        Db::exec(QStringLiteral("SELECT CodSangria FROM cadsangria WHERE DtEncerramentoCaixa IS NULL FOR UPDATE"), {}, db);
        Db::exec(QStringLiteral("SELECT CodAbastecimento FROM cadabastecimento WHERE DtEncerramentoCaixa IS NULL"
                                " FOR UPDATE"),
                 {}, db);
        // What is closed is what the tab showed: its figures read again, now
        // that nothing they sum can change before the commit.
        if (const QString mudou = OQueMudou(mostrados, LeTotais(db)); !mudou.isEmpty())
            throw RecusaCaixa(QStringLiteral("Os valores recebidos mudaram em outra estação depois de mostrados aqui: %1."
                                             " Confira a aba \"Valores Recebidos\", já atualizada, e encerre de novo."
                                             " Nada foi gravado.")
                                  .arg(mudou));
        Db::exec(QStringLiteral("INSERT INTO portador (DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario, CodRec)"
                                " SELECT CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?, r.codrec FROM contasreceber r"
                                " JOIN cadmoeda m ON m.codmoeda = r.moeda JOIN cadcliente c ON c.codcli = r.codcli"
                                " WHERE r.parcela > 0 AND r.cxencerrado IS NULL")
                     + kSemAvulso,
                 {Session::CodFuncionario.toInt(), TextoPortador(QStringLiteral("Fechamento de caixa dia ")),
                  Session::CodUsuario.toInt(), Session::NomeUsuario},
                 db);
        // Only a cheque that has no state yet gets its first one: a cheque
        // already deposited, in custody or handed on keeps where it is.
        Db::exec(QStringLiteral("UPDATE contasreceber r JOIN cadmoeda m ON m.codmoeda = r.moeda AND m.tipo = 'CH'"
                                " SET r.StatusCH = IF(r.dtvencimento > CURRENT_DATE, 'CP', 'CA')"
                                " WHERE r.cxencerrado IS NULL AND r.acertado = 'S' AND r.StatusCH IS NULL"),
                 {}, db);
        // The closing moves the lines to the sales account: the book finds their
        // names there. The statement leaves its own condition, so the lines are
        // marked by their keys, read (and locked) above.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, tomadas, db);
        const int encerradas = Db::exec(QStringLiteral("UPDATE contasreceber SET cxencerrado = CURRENT_DATE, codconta = ?"
                                                       " WHERE cxencerrado IS NULL AND acertado = 'S'"),
                                        {p.contavendamerc}, db)
                                   .numRowsAffected();
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, tomadas, db);
        Db::exec(QStringLiteral("UPDATE cadsangria SET DtEncerramentoCaixa = CURRENT_DATE WHERE DtEncerramentoCaixa IS NULL"),
                 {}, db);
        Db::exec(QStringLiteral("UPDATE cadabastecimento SET DtEncerramentoCaixa = CURRENT_DATE"
                                " WHERE DtEncerramentoCaixa IS NULL"),
                 {}, db);
        // Cash is the day's money: a cash line due in a later month is not paid
        // by today's closing.
        const QString dinheiroVencido = QStringLiteral("m.tipo = 'D' AND r.dtfaturamento IS NOT NULL"
                                                       " AND IFNULL(r.dtvencimento, CURRENT_DATE) <= CURRENT_DATE");
        quitaNoFechamento(dinheiroVencido, db);
        if (p.baixaCHEncerramento)
            quitaNoFechamento(QStringLiteral("m.tipo = 'CH' AND r.dtfaturamento = CURRENT_DATE"), db);
        return encerradas;
    });
}

} // namespace FechamentoCaixa
