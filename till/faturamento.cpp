#include "faturamento.h"

#include "platform/clock.h"
#include "platform/marcalivrocaixa.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdlib>

namespace {

using MarcaLivroCaixa::Tabela;

bool ehS(const QVariant &v)
{
    return v.toString().trimmed() == QLatin1String("S");
}

double reais(qint64 centavos)
{
    return double(centavos) / 100.0;
}

// The two histories that mark the settled line billing writes for an
// exchange or a credit, so that a reversal finds it again.
QString historicoTroca(qint64 numped)
{
    return QStringLiteral("Lançamento ref. troca de mercadoria no pedido ") + QString::number(numped);
}

QString historicoCredito(qint64 numped)
{
    return QStringLiteral("Lançamento ref. aproveitamento de crédito no caixa no pedido ") + QString::number(numped);
}

// The pending totals of value 0 that billing deletes (any order's), over
// contasreceber's own columns.
const QString &pendentesZerados()
{
    static const QString c = QStringLiteral("parcela = '0' AND (vlliq = 0 OR vlliq IS NULL) AND acertado <> 'S'"
                                            " AND dtfaturamento IS NOT NULL");
    return c;
}

} // namespace

ParametrosTill LeParametrosTill(QSqlDatabase db)
{
    const QString campos = QStringLiteral(
        "SELECT moedadinheiro, MoedaContaCorrente, contavendamerc, codcontatroca, ContaEstornoCredito, VerEstoque,"
        " BaixaCHEncerramento, UsaControlCheques, BancoRecebimentoDuplicata, CodCliConsumidor, CnpjReabreFaturamento"
        " FROM cadparametos ");
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(campos + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa}, db);
    if (!r)
        r = Db::first(campos + QStringLiteral("ORDER BY codempresa LIMIT 1"), {}, db);
    ParametrosTill p;
    if (!r)
        return p;
    p.moedadinheiro = r->value(0).toInt();
    p.moedaContaCorrente = r->value(1).toInt();
    p.contavendamerc = r->value(2).toInt();
    p.codcontatroca = r->value(3).toInt();
    p.contaEstornoCredito = r->value(4).toInt();
    p.verEstoque = ehS(r->value(5));
    p.baixaCHEncerramento = ehS(r->value(6));
    p.usaControlCheques = ehS(r->value(7));
    p.bancoRecebimentoDuplicata = r->value(8).toInt();
    p.codCliConsumidor = r->value(9).toInt();
    p.cnpjReabreFaturamento = r->value(10).toString().trimmed();
    return p;
}

namespace {

// Every table where an order's money can live outside the order's own mark
// (`pedido.NumPedOrig`), each with the indexed column that names the order.
// `doCliente`: the rows there that are the customer's money and not the
// order's receivable (the credit of goods taken back from the order, which
// the customer's next billing uses): billing does not count them; a reversal
// is refused by them all the same, as the exchange stands on the billing.
struct LugarDoDinheiro
{
    const char *tabela;
    const char *coluna;
    const char *doCliente = nullptr;
};

const LugarDoDinheiro kLugaresDoDinheiro[] = {
    {"contasreceber", "numped"},   // pending total, instalments, debit, applied line
    {"contasreceber", "NumPedOrig"},   // instalments planned for it, in its or another order
    {"credcli", "NumPedOrig", "CodTroca IS NOT NULL"},   // a plan's surplus; an exchange of its goods
    {"credcli", "NumPedDest"},     // a credit billing used on it
    {"pedidotroca", "numped"},     // an exchange of used goods billing booked on it
};

QString reaisDe(double valor)
{
    return QStringLiteral("R$ ") + FormatarCentavos(std::llabs(Centavos(valor)));
}

// One row of a place, named as the person reads it.
QString descreveLugar(const LugarDoDinheiro &l, qint64 numped, const QSqlRecord &r)
{
    const QString tabela = QLatin1String(l.tabela);
    if (tabela == QLatin1String("contasreceber")) {
        const QString parcela = r.value(1).toString().trimmed();
        const qint64 doPedido = r.value(3).toLongLong();
        QString t = parcela == QLatin1String("0") && r.value(4).toString().trimmed() != QLatin1String("S")
                        ? QStringLiteral("o faturamento pendente de %1 (lançamento %2)")
                        : QStringLiteral("a parcela %3 de %1 no contas a receber (lançamento %2)");
        t = t.arg(reaisDe(r.value(2).toDouble()), r.value(0).toString(), parcela);
        if (doPedido != numped)
            t += QStringLiteral(" do pedido %1").arg(doPedido);
        return t;
    }
    if (tabela == QLatin1String("credcli")) {
        const QVariant troca = r.value(2);
        QString t = troca.isNull() ? QStringLiteral("um crédito de %1 (crédito nº %2)").arg(reaisDe(r.value(1).toDouble()),
                                                                                           r.value(0).toString())
                                   : QStringLiteral("um crédito de troca de %1 (troca nº %2, crédito nº %3)")
                                         .arg(reaisDe(r.value(1).toDouble()), troca.toString(), r.value(0).toString());
        const qint64 destino = r.value(3).toLongLong();
        if (QLatin1String(l.coluna) == QLatin1String("NumPedDest"))
            t += QStringLiteral(" usado nele");
        else if (destino != 0)
            t += QStringLiteral(", já usado no pedido %1").arg(destino);
        else if (!r.value(4).isNull())
            t += QStringLiteral(", já estornado");
        return t;
    }
    return QStringLiteral("uma troca de mercadoria usada de %1 (pedido de troca nº %2) lançada nele")
        .arg(reaisDe(r.value(1).toDouble()), r.value(2).toString());
}

// What is read of a place's rows for descreveLugar.
QString colunasDoLugar(const LugarDoDinheiro &l)
{
    const QString tabela = QLatin1String(l.tabela);
    if (tabela == QLatin1String("contasreceber"))
        return QStringLiteral("codrec, parcela, vlliq, numped, acertado");
    if (tabela == QLatin1String("credcli"))
        return QStringLiteral("CodCred, valor, CodTroca, NumPedDest, DtBaixaCredito");
    return QStringLiteral("CodPedTroca, valor, NumPedUsado");
}

} // namespace

QString SqlPedidoComDinheiro(const QString &pedido)
{
    QString sql = QStringLiteral("(IFNULL(%1.NumPedOrig, 0) <> 0");
    for (const LugarDoDinheiro &l : kLugaresDoDinheiro)
        sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM %1 d WHERE d.%2 = %3.numped%4)")
                   .arg(QLatin1String(l.tabela), QLatin1String(l.coluna), QStringLiteral("%1"),
                        l.doCliente ? QStringLiteral(" AND NOT (d.%1)").arg(QLatin1String(l.doCliente)) : QString());
    return (sql + QStringLiteral(")")).arg(pedido);
}

QList<QPair<QString, QString>> LugaresDoDinheiroDoPedido()
{
    QList<QPair<QString, QString>> r{{QStringLiteral("pedido"), QStringLiteral("NumPedOrig")}};
    for (const LugarDoDinheiro &l : kLugaresDoDinheiro)
        r.append({QLatin1String(l.tabela), QLatin1String(l.coluna)});
    return r;
}

QStringList DinheiroDoPedido(qint64 numped, DinheiroPara para, QSqlDatabase db)
{
    QStringList onde;
    const qint64 plano =
        Db::scalar(QStringLiteral("SELECT IFNULL(NumPedOrig, 0) FROM pedido WHERE numped = ?"), {numped}, db).toLongLong();
    if (plano != 0)
        onde << (plano == numped ? QStringLiteral("a marca de parcelado no caixa")
                                 : QStringLiteral("a marca de parcelado no caixa com o pedido %1").arg(plano));
    QSet<QString> vistos;
    for (const LugarDoDinheiro &l : kLugaresDoDinheiro) {
        const QString colunas = colunasDoLugar(l);
        const QString chave = colunas.section(QLatin1Char(','), 0, 0);
        const QString doPedido = para == DinheiroPara::Faturar && l.doCliente
                                     ? QStringLiteral(" AND NOT (%1)").arg(QLatin1String(l.doCliente))
                                     : QString();
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%5 ORDER BY %4")
                                                .arg(colunas, QLatin1String(l.tabela), QLatin1String(l.coluna), chave,
                                                     doPedido),
                                            {numped}, db)) {
            // A row that names the order twice is one place.
            if (vistos.contains(QLatin1String(l.tabela) + r.value(0).toString()))
                continue;
            vistos.insert(QLatin1String(l.tabela) + r.value(0).toString());
            onde << descreveLugar(l, numped, r);
        }
    }
    return onde;
}

DivisaoFaturamento DivideFaturamento(qint64 valorPedido, qint64 x)
{
    DivisaoFaturamento d;
    const qint64 magnitude = std::llabs(x);
    d.aplica = magnitude != 0 && magnitude <= valorPedido;
    d.aplicado = d.aplica ? magnitude : 0;
    d.titulo = valorPedido - d.aplicado;
    return d;
}

QString MensagemTroca(double valor)
{
    return QStringLiteral("Para este cliente existe uma troca no valor de ")
           + FormatFloat(QStringLiteral("R$ ##,##0.00"), valor) + QStringLiteral(" a ser realizada!!!");
}

QString MensagemCredito(double valor)
{
    return QStringLiteral("Para este cliente existe um crédito no valor de ")
           + FormatFloat(QStringLiteral("R$ ##,##0.00"), valor) + QStringLiteral(" a ser aproveitado.");
}

Faturamento::Faturamento(QSqlDatabase db) : m_db(db), m_param(LeParametrosTill(db))
{
}

void Faturamento::PreparaAbertura()
{
    Db::emTransacao(m_db, [&] {
        if (!m_param.cnpjReabreFaturamento.isEmpty()) {
            const QString cnpj = Db::scalar(QStringLiteral("SELECT cnpj FROM cadempresa ORDER BY codempresa LIMIT 1"), {},
                                            m_db)
                                     .toString()
                                     .trimmed();
            // Only an order whose money is nowhere is billed again: one
            // planned, settled or debited to a running account would be
            // billed a second time.
            if (cnpj == m_param.cnpjReabreFaturamento)
                Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = NULL WHERE Estatistica = 'S'"
                                        " AND dtfatura IS NOT NULL AND NOT ")
                             + SqlPedidoComDinheiro(QStringLiteral("pedido")),
                         {}, m_db);
        }
        Db::exec(QStringLiteral("UPDATE pedido SET codfunc = 0, VLCOMISSAO = 0, PERCCOMISS = 0"
                                " WHERE codfunc IS NULL AND dtfatura IS NULL"),
                 {}, m_db);
        Db::exec(QStringLiteral("UPDATE pedido SET VLCOMISSAO = 0, PERCCOMISS = 0 WHERE VLCOMISSAO IS NULL"
                                " AND dtfatura IS NULL"),
                 {}, m_db);
    });
}

void Faturamento::ApagaPendentesZerados()
{
    const QString &condicao = pendentesZerados();
    Db::emTransacao(m_db, [&] {
        // Looked for by a plain read first: almost always there is none, and
        // then nothing is marked, locked or deleted (a locking read would
        // lock every pending total of every order until the billing ends,
        // and wait for the one another workstation's billing is writing).
        // Those found are locked, marked and deleted by their keys, the
        // condition checked again under the lock.
        QList<qint64> chaves;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codrec FROM contasreceber WHERE ") + condicao, {}, m_db))
            chaves << r.value(0).toLongLong();
        for (qsizetype i = 0; i < chaves.size(); i += 1000) {
            const QList<qint64> parte = chaves.mid(i, 1000);
            MarcaLivroCaixa::Apaga(Tabela::Receber,
                                   QStringLiteral("codrec IN (") + Db::placeholders(parte.size()) + QStringLiteral(") AND ")
                                       + condicao,
                                   Db::values(parte), m_db);
        }
    });
}

QStringList Faturamento::HistoricosAplicados(qint64 numped)
{
    return {historicoTroca(numped), historicoCredito(numped)};
}

LidoNaTela::Valor Faturamento::Listado(qint64 numped, QSqlDatabase db)
{
    const auto r = Db::first(QStringLiteral("SELECT IFNULL(vlliquido, 0), IFNULL(codcli, 0) FROM pedido WHERE numped = ?"),
                             {numped}, db);
    return {numped, r ? Centavos(r->value(0).toDouble()) : 0, r ? r->value(1).toLongLong() : 0};
}

ResultadoFaturamento Faturamento::Fatura(const LidoNaTela::Valor &listado)
{
    return Db::emTransacao(m_db, [&] {
        bool zerados = false;
        ResultadoFaturamento r = faturaUm(listado, zerados);
        if (zerados)
            ApagaPendentesZerados();
        return r;
    });
}

Faturamento::TrocaOuCredito Faturamento::leTrocaOuCredito(int codcli, bool procuraCredito)
{
    TrocaOuCredito x;
    // The rows locked in key order, as every writer of these rows locks them;
    // billing closes exactly the rows summed here.
    const auto soma = [&](const QString &sql, QList<qint64> &chaves, const QString &quais) {
        for (const QSqlRecord &r : Db::rows(sql, {codcli}, m_db)) {
            chaves << r.value(0).toLongLong();
            x.valor = SomaCentavosChecada(x.valor, Centavos(r.value(1).toDouble()));
        }
        if (x.valor == kCentavosForaDoAlcance)
            throw RecusaCaixa(QStringLiteral("%1 deste cliente somam mais do que um valor guarda. Nada foi gravado.")
                                  .arg(quais));
    };
    soma(QStringLiteral("SELECT CodPedTroca, valor FROM pedidotroca WHERE codcli = ?"
                        " AND dtprocessamento IS NULL ORDER BY CodPedTroca FOR UPDATE"),
         x.trocas, QStringLiteral("As trocas"));
    if (x.valor != 0 || !procuraCredito)
        return x;
    soma(QStringLiteral("SELECT CodCred, valor FROM credcli WHERE codcli = ?"
                        " AND DtBaixaCredito IS NULL ORDER BY CodCred FOR UPDATE"),
         x.creditos, QStringLiteral("Os créditos"));
    x.credito = x.valor != 0;
    return x;
}

ResultadoFaturamento Faturamento::faturaUm(const LidoNaTela::Valor &listado, bool &zerados)
{
    const qint64 numped = listado.chave;
    // The order locked with its lines' total (a join: the lines are locked
    // too, so a line added or changed at another workstation is seen, and
    // one being written waits for it), with what its customer has pending
    // (an exchange's and an open credit's sums), whether the order's money
    // is with the till already and whether any pending total of 0 waits to
    // be deleted: those are plain reads, as the lock takes only the order's
    // rows, all in one round trip (an exchange or credit found is read again
    // under lock before it is applied).
    // The first read of the transaction, so the later ones read the
    // database as it stood here (with this transaction's own writes).
    static const QString leitura =
        QStringLiteral("SELECT p.codcli, IFNULL(p.vlliquido, 0), p.dtfatura, p.Estatistica,"
                       " IFNULL(p.VLCOMISSAO, 0), IFNULL(p.PERCCOMISS, 0), IFNULL(p.codfunc, 0),"
                       " c.ContaCorrente, IFNULL(c.PrazoContaCorrente, 0),"
                       " (SELECT IFNULL(SUM(t.valor), 0) FROM pedidotroca t WHERE t.codcli = p.codcli"
                       " AND t.dtprocessamento IS NULL),"
                       " (SELECT IFNULL(SUM(k.valor), 0) FROM credcli k WHERE k.codcli = p.codcli"
                       " AND k.DtBaixaCredito IS NULL),"
                       " %4,"
                       " EXISTS (SELECT 1 FROM contasreceber WHERE %1), %2 AS %3"
                       " FROM pedido p LEFT JOIN cadcliente c ON c.codcli = p.codcli"
                       " LEFT JOIN pedidoitens i ON i.numped = p.numped"
                       " WHERE p.numped = ? GROUP BY p.numped FOR UPDATE")
            .arg(pendentesZerados(), LidoNaTela::TotalDosItens(), LidoNaTela::kColunaTotalDosItens,
                 SqlPedidoComDinheiro(QStringLiteral("p")));
    const auto p = Db::first(leitura, {numped}, m_db);
    if (!p || !ehS(p->value(3)))
        throw RecusaCaixa(QStringLiteral("Este pedido não está entre os pedidos a faturar."));
    // Billed already (also from another workstation a moment ago): billing
    // again would write a second pending total.
    if (!p->value(2).isNull())
        throw RecusaCaixa(QStringLiteral("Esse pedido já está faturado"));
    // Unbilled, yet its money is with the till already (an order reopened
    // after it was planned, settled or debited): a second pending total or
    // debit would make the customer owe it twice.
    if (p->value(11).toBool())
        throw RecusaCaixa(QStringLiteral("Este pedido já tem lançamentos no contas a receber (pendente, parcelas,"
                                         " débito ou crédito) e não pode ser faturado de novo: ")
                          + EmLista(DinheiroDoPedido(numped, DinheiroPara::Faturar, m_db)) + QStringLiteral(". Nada foi gravado."));
    // The order as the list showed it: its customer, and its value both as
    // the order holds it and as its lines add up (an order reopened at a
    // sales station and changed there since). The pending total is that one
    // figure.
    LidoNaTela::Conferencia mudou = LidoNaTela::ConfereLinha(LidoNaTela::Tabela::Pedido, listado, p);
    const qint64 cabecalho = Centavos(p->value(1).toDouble());
    if (!mudou.mudou() && cabecalho != listado.centavos) {
        mudou = LidoNaTela::Conferencia(LidoNaTela::Mudanca::Valor, numped, listado.centavos, cabecalho);
        mudou.tabela = LidoNaTela::Tabela::Pedido;
    }
    if (mudou.mudou())
        throw AlteradoEmOutraEstacao(LidoNaTela::Mensagem(mudou, QStringLiteral("pedido")));
    zerados = p->value(12).toBool();
    const int codcli = p->value(0).toInt();
    const qint64 v = listado.centavos;
    ResultadoFaturamento r;
    r.numped = numped;
    r.contaCorrente = p->value(7).toString().trimmed() != QLatin1String("N");
    if (r.contaCorrente && m_param.moedaContaCorrente == 0)
        throw RecusaCaixa(QStringLiteral("No cadastro de parâmetros não está informada a Moeda da Conta Corrente."));

    // A pending exchange hides any open credit: one of them per billing. The
    // read above only tells whether the customer has either; what billing
    // applies is read again under lock, row by row, and exactly those rows
    // are closed: a credit or exchange added or raised at another
    // workstation meanwhile is either summed here or left open, never
    // closed without being applied.
    TrocaOuCredito x;
    if (p->value(9).toDouble() != 0 || p->value(10).toDouble() != 0)
        x = leTrocaOuCredito(codcli, p->value(10).toDouble() != 0);
    if (!x.credito && x.valor != 0) {
        r.troca = reais(x.valor);
        if (x.valor > 0)
            r.avisos << MensagemTroca(r.troca);
    } else if (x.credito) {
        r.credito = reais(std::llabs(x.valor));
        r.avisos << MensagemCredito(r.credito);
    }
    const DivisaoFaturamento d = DivideFaturamento(v, x.valor);
    r.aplicado = d.aplica;
    // The seller's commission goes onto every receivable line billing
    // writes (the order has no other).
    const Comissao comissao{p->value(4).toDouble(), p->value(5).toDouble(), p->value(6).toInt()};
    if (d.aplica)
        aplicaTrocaOuCredito(numped, codcli, x, reais(d.aplicado), comissao);

    const QString codUsuario = Session::CodUsuario;
    const QString nomeUsuario = Session::NomeUsuario;
    qint64 titulo = 0;
    if (r.contaCorrente) {
        QDate vencimento = Db::scalar(QStringLiteral("SELECT MAX(dtvencimento) FROM contasreceber WHERE codcli = ?"
                                                     " AND dtquitacao IS NULL AND dtvencimento > CURRENT_DATE"),
                                      {codcli}, m_db)
                               .toDate();
        if (!vencimento.isValid())
            vencimento = Db::scalar(QStringLiteral("SELECT CURRENT_DATE + INTERVAL ? DAY"), {p->value(8).toInt()}, m_db)
                             .toDate();
        titulo = Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtvencimento,"
                                         " acertado, moeda, moedaorig, codusur, nomeusur, dtfaturamento, VLCOMISSAO,"
                                         " PERCCOMISS, CodVendedor)"
                                         " VALUES (?, ?, '1', ?, ?, 'S', ?, ?, ?, ?, CURRENT_DATE, ?, ?, ?)"),
                          {numped, codcli, reais(d.titulo), vencimento, m_param.moedaContaCorrente,
                           QString::number(m_param.moedaContaCorrente), codUsuario.toInt(), nomeUsuario,
                           comissao.valor, comissao.percentual, comissao.vendedor},
                          m_db)
                     .lastInsertId()
                     .toLongLong();
    } else {
        titulo = Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento,"
                                         " acertado, VLCOMISSAO, PERCCOMISS, CodVendedor)"
                                         " VALUES (?, ?, '0', ?, CURRENT_DATE, 'N', ?, ?, ?)"),
                          {numped, codcli, reais(d.titulo), comissao.valor, comissao.percentual, comissao.vendedor},
                          m_db)
                     .lastInsertId()
                     .toLongLong();
        // A pending total of 0 goes with the others at the end.
        zerados = zerados || d.titulo == 0;
    }
    // Unsettled and in no deposit: on no day of the cash book yet.
    MarcaLivroCaixa::ReceberInserido(titulo, false, false, m_db);
    if (!m_param.verEstoque)
        Extrato::LancaFaturamento({numped}, codUsuario, nomeUsuario, m_db);
    // The order stamped billed and for its commission.
    Db::exec(QStringLiteral("UPDATE pedido SET PedidoComiss = numped, dtfatura = CURRENT_DATE WHERE numped = ?"),
             {numped}, m_db);
    return r;
}

void Faturamento::aplicaTrocaOuCredito(qint64 numped, int codcli, const TrocaOuCredito &aplicavel, double x,
                                       const Comissao &comissao)
{
    const bool credito = aplicavel.credito;
    const int codUsuario = Session::CodUsuario.toInt();
    const QString nomeUsuario = Session::NomeUsuario;
    const int caixa = Session::CodCaixa.toInt();
    const QString pedido = QString::number(numped);
    // The payables are marked with the order, so that a reversal finds them.
    if (credito) {
        const qint64 estorno =
            Db::exec(QStringLiteral("INSERT INTO contaspagar (codcli, dtlancamento, dtvencimento, dtpagamento, valor,"
                                    " vlpago, moeda, historico, codconta, quitado, codusur, nomeusur, codbanco,"
                                    " codusurbaixa, NUMPED) VALUES (?, CURRENT_DATE, CURRENT_DATE, CURRENT_DATE, ?, ?, ?,"
                                    " ?, ?, 'S', ?, ?, ?, ?, ?)"),
                     {codcli, -x, -x, QString::number(m_param.moedadinheiro),
                      QStringLiteral("ESTORNO DE CRÉDITO REFERENTE AO PEDIDO ") + pedido, m_param.contaEstornoCredito,
                      codUsuario, nomeUsuario, caixa, codUsuario, numped},
                     m_db)
                .lastInsertId()
                .toLongLong();
        MarcaLivroCaixa::Chaves(Tabela::Pagar, {estorno}, m_db);
        // Exactly the credits summed (held since they were read).
        QVariantList v{nomeUsuario, codUsuario, numped};
        v << Db::values(aplicavel.creditos);
        Db::exec(QStringLiteral("UPDATE credcli SET DtBaixaCredito = CURRENT_DATE, UsuarioBaixaCredito = ?,"
                                " CodUsuarioBaixaCredito = ?, NumPedDest = ? WHERE CodCred IN (%1)"
                                " AND DtBaixaCredito IS NULL")
                     .arg(Db::placeholders(aplicavel.creditos.size())),
                 v, m_db);
    }
    const int conta = credito ? m_param.contaEstornoCredito : m_param.codcontatroca;
    const QString historico = credito ? historicoCredito(numped) : historicoTroca(numped);
    const qint64 quitado =
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtvencimento, acertado, moeda,"
                                " moedaorig, codusur, nomeusur, dtfaturamento, cxencerrado, dtquitacao, codconta, historico,"
                                " VLCOMISSAO, PERCCOMISS, CodVendedor)"
                                " VALUES (?, ?, '1', ?, CURRENT_DATE, 'S', ?, ?, ?, ?, CURRENT_DATE, CURRENT_DATE,"
                                " CURRENT_DATE, ?, ?, ?, ?, ?)"),
                 {numped, codcli, x, m_param.moedadinheiro, QString::number(m_param.moedadinheiro), codUsuario,
                  nomeUsuario, conta, historico, comissao.valor, comissao.percentual, comissao.vendedor},
                 m_db)
            .lastInsertId()
            .toLongLong();
    MarcaLivroCaixa::Chaves(Tabela::Receber, {quitado}, m_db);
    // The exchanges read under lock (for a credit too: billing processes the
    // customer's pending exchanges with it), and no other.
    const QList<qint64> &trocas = aplicavel.trocas;
    const QString dasTrocas = QStringLiteral("CodPedTroca IN (%1)").arg(Db::placeholders(trocas.size()));
    // Used goods come back into stock through the ledger: an 'EN' row on the
    // billed order (goods back from the customer, a negative quantity), so
    // the reversal gives back exactly these rows. Product by product in code
    // order, as every stock writer locks them.
    QStringList usados;
    if (!trocas.isEmpty()) {
        for (const QSqlRecord &u : Db::rows(QStringLiteral("SELECT u.CodProd, SUM(u.Qt) FROM pedidousadoitens u"
                                                           " JOIN pedidotroca t ON t.NumPedUsado = u.NumPedUsado"
                                                           " JOIN cadprod c ON c.codprod = u.CodProd"
                                                           " WHERE t.")
                                                + dasTrocas + QStringLiteral(" GROUP BY u.CodProd ORDER BY u.CodProd"),
                                            Db::values(trocas), m_db)) {
            Extrato::Movimento m(Extrato::Tipo::EN, u.value(0).toInt(), -u.value(1).toDouble());
            m.numped = numped;
            m.codcli = codcli;
            Extrato::Lanca(m, m_db);
        }
        for (const QSqlRecord &u : Db::rows(QStringLiteral("SELECT DISTINCT NumPedUsado FROM pedidotroca WHERE ") + dasTrocas
                                                + QStringLiteral(" ORDER BY NumPedUsado"),
                                            Db::values(trocas), m_db))
            usados << u.value(0).toString();
    }
    const QString lista = usados.size() >= 2 ? QStringLiteral(" ") + usados.join(QLatin1Char(' '))
                                             : usados.value(0) + QStringLiteral(" ");
    const qint64 troca =
        Db::exec(QStringLiteral("INSERT INTO contaspagar (dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda,"
                                " historico, codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa, codcli, NUMPED)"
                                " VALUES (CURRENT_DATE, CURRENT_DATE, CURRENT_DATE, ?, ?, '1', ?, ?, 'S', ?, ?, ?, ?, ?, ?)"),
                 {x, x,
                  QStringLiteral("LANÇAMENTO REF. A TROCA DE MERCADORIA USADA DO PEDIDO ") + pedido
                      + QStringLiteral(" DE PEDIDO DE TROCA Nº") + lista,
                  m_param.codcontatroca, codUsuario, nomeUsuario, caixa, codUsuario, codcli, numped},
                 m_db)
            .lastInsertId()
            .toLongLong();
    MarcaLivroCaixa::Chaves(Tabela::Pagar, {troca}, m_db);
    if (!trocas.isEmpty()) {
        QVariantList v{codUsuario, nomeUsuario, numped};
        v << Db::values(trocas);
        Db::exec(QStringLiteral("UPDATE pedidotroca SET dtprocessamento = CURRENT_DATE, codusurproc = ?, usuarioproc = ?,"
                                " numped = ? WHERE ")
                     + dasTrocas + QStringLiteral(" AND dtprocessamento IS NULL"),
                 v, m_db);
    }
}

void Faturamento::DesfazTrocaOuCredito(qint64 numped, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        // What billing applied of an exchange or credit: its settled line, its
        // payables, the credits it closed, the exchange it processed and the
        // used goods it took back into stock.
        const QString linhaAplicada = QStringLiteral("numped = ? AND parcela = '1' AND historico IN (?, ?)");
        const QVariantList doPedido{numped, historicoTroca(numped), historicoCredito(numped)};
        MarcaLivroCaixa::Apaga(Tabela::Receber, linhaAplicada, doPedido, db);
        const QString pagarAplicado =
            QStringLiteral("NUMPED = ? AND quitado = 'S' AND (historico LIKE ? OR historico LIKE ?)");
        const QVariantList pagarDoPedido{numped, QStringLiteral("ESTORNO DE CRÉDITO REFERENTE AO PEDIDO %"),
                                         QStringLiteral("LANÇAMENTO REF. A TROCA DE MERCADORIA USADA DO PEDIDO %")};
        MarcaLivroCaixa::Apaga(Tabela::Pagar, pagarAplicado, pagarDoPedido, db);
        Db::exec(QStringLiteral("UPDATE credcli SET DtBaixaCredito = NULL, UsuarioBaixaCredito = NULL,"
                                " CodUsuarioBaixaCredito = NULL, NumPedDest = NULL WHERE NumPedDest = ?"),
                 {numped}, db);
        // The used goods billing took back leave stock again (the stock
        // library also undoes an order billed before they had ledger rows).
        Extrato::Estorna(Extrato::Documento::UsadosDoPedido, numped, Extrato::Tipo::EN, db);
        Db::exec(QStringLiteral("UPDATE pedidotroca SET dtprocessamento = NULL, codusurproc = NULL, usuarioproc = NULL,"
                                " numped = NULL WHERE numped = ? AND dtprocessamento IS NOT NULL"),
                 {numped}, db);
    });
}

bool Faturamento::Estorna(qint64 numped)
{
    return Db::emTransacao(m_db, [&] {
        const auto p = Db::first(QStringLiteral("SELECT dtfatura, IFNULL(numnota, 0) FROM pedido WHERE numped = ? FOR UPDATE"),
                                 {numped}, m_db);
        if (!p)
            return false;
        if (p->value(1).toLongLong() != 0)
            throw RecusaCaixa(QStringLiteral("Para este pedido já foi emitido uma nota fiscal."));
        if (p->value(0).isNull())
            return false;
        // Only a pending total can be reversed; once planned (here or at another
        // workstation) the instalments stand for it.
        const QString pendente = QStringLiteral("numped = ? AND parcela = '0' AND IFNULL(acertado, '') <> 'S'");
        if (MarcaLivroCaixa::Apaga(Tabela::Receber, pendente, {numped}, m_db) < 1) {
            const QStringList onde = DinheiroDoPedido(numped, DinheiroPara::Estornar, m_db);
            throw RecusaCaixa(QStringLiteral("Este pedido já foi parcelado; o faturamento não pode ser estornado")
                              + (onde.isEmpty() ? QString() : QStringLiteral(": ele tem ") + EmLista(onde))
                              + QStringLiteral(". Nada foi gravado."));
        }
        DesfazTrocaOuCredito(numped, m_db);
        // What billing wrote is undone; money of the order anywhere else (a
        // plan of it) stays with the till, and so does the billing: unbilled,
        // the order could be billed no more. An exchange of its goods stands
        // on the billing too: its lines are final once goods came back.
        if (const QStringList resta = DinheiroDoPedido(numped, DinheiroPara::Estornar, m_db); !resta.isEmpty())
            throw RecusaCaixa(QStringLiteral("O pedido %1 tem %2: o faturamento não pode ser estornado. Nada foi gravado.")
                                  .arg(QString::number(numped), EmLista(resta)));
        // Exactly the stock billing took.
        Extrato::Estorna(Extrato::Documento::Pedido, numped, Extrato::Tipo::SP, m_db);
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = NULL WHERE numped = ?"), {numped}, m_db);
        return true;
    });
}
