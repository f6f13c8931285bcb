/*
 * Decides and carries out the moves of customers' cheques, which are lines of contasreceber with a
 * state code in StatusCH. ProximoEstado holds the rules: from a move, the present state and the
 * number of returns it gives the new state or a refusal. MoveCheques applies them to a batch in
 * one transaction: it locks and rereads the lines, decides on every cheque, and then updates the
 * lines, marks the cash book and adds the portador and extratocheque rows. DecisaoAtual,
 * EstadosPermitidos and MotivoChequeTomado consult the same rules without changing anything.
 */
#include "cheques.h"

#include "recusa.h"

#include "platform/leituranumeros.h"
#include "platform/lidonatela.h"
#include "platform/listachaves.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "till/baixatitulo.h"
#include "till/faturamento.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>

namespace {

const QString kSemEstado = QStringLiteral("Este cheque ainda não tem situação: abra o Controle de Cheques, que dá"
                                           " situação aos cheques que não têm, ou feche o caixa que o recebeu.");

// `reabre` is passed as true for the bank return and the two withdrawals, the same moves whose
// UPDATE in MoveCheques sets dtquitacao back to NULL. Keep the two in step.
DecisaoCheque permite(const QString &estado, bool reabre = false)
{
    return {true, estado, QString(), reabre};
}

DecisaoCheque recusa(const QString &mensagem)
{
    return {false, QString(), mensagem, false};
}

// The states a cheque still in the company's hands can be in: these may go
// to the bank (deposit or custody).
bool emMaos(const QString &e)
{
    // The comparison is exact, so the state must arrive trimmed and in upper case, as
    // ProximoEstado passes it.
    return e == QLatin1String("CA") || e == QLatin1String("CP") || e == QLatin1String("CD1")
           || e == QLatin1String("CD2");
}

// Gives the participle for the refusal texts. Whatever is neither deposit nor custody reads as a
// supplier payment, so it suits just the three moves that take a cheque away.
QString selecionado(MovimentoCheque m)
{
    switch (m) {
    case MovimentoCheque::Deposito: return QStringLiteral("depositado");
    case MovimentoCheque::Custodia: return QStringLiteral("enviado para custódia");
    default: return QStringLiteral("passado ao fornecedor");
    }
}

} // namespace

// The lookup is exact: an empty code, an unknown one or one in lower case comes back as "sem
// situação".
QString DescricaoEstado(const QString &estado)
{
    static const QHash<QString, QString> nomes{
        {QStringLiteral("CA"), QStringLiteral("cheque avista")},
        {QStringLiteral("CP"), QStringLiteral("cheque pre-datado")},
        {QStringLiteral("CC"), QStringLiteral("cheque custodiado")},
        {QStringLiteral("CDP"), QStringLiteral("cheque depositado")},
        {QStringLiteral("CD1"), QStringLiteral("cheque devolvido 1ª vez")},
        {QStringLiteral("CD2"), QStringLiteral("cheque devolvido 2ª vez")},
        {QStringLiteral("RM"), QStringLiteral("cheque recebido em mãos")},
        {QStringLiteral("PF"), QStringLiteral("pagamento Fornecedor")},
        {QStringLiteral("CDC"), QStringLiteral("cheque devolvido ao cliente")},
        {QStringLiteral("RDP"), QStringLiteral("cheque recebido em forma de depósito")},
    };
    return nomes.value(estado, QStringLiteral("sem situação"));
}

// Reads nothing but its arguments, so it can be asked about a cheque without moving it. The state
// may come with spaces or in lower case. `qtDevolucao` counts for the bank return alone; the other
// moves ignore it.
DecisaoCheque ProximoEstado(MovimentoCheque m, const QString &estadoLido, int qtDevolucao)
{
    const QString e = estadoLido.trimmed().toUpper();
    // A line without a state goes to no bank and to no supplier (the pickers
    // offer none); the other moves refuse states by name, which it has not.
    if (e.isEmpty() && (m == MovimentoCheque::Deposito || m == MovimentoCheque::Custodia
                        || m == MovimentoCheque::PagamentoFornecedor))
        return recusa(kSemEstado);
    switch (m) {
    case MovimentoCheque::Deposito:
    case MovimentoCheque::Custodia:
    case MovimentoCheque::PagamentoFornecedor: {
        // The bank takes a cheque in hand, returned ones included. A supplier
        // takes any cheque the company holds: one in hand, one the bank gave
        // back, one received by deposit; not one at the bank (custody or
        // deposit), handed back to the customer, paid in cash or already
        // passed on.
        const bool pode = m == MovimentoCheque::PagamentoFornecedor
                              ? (emMaos(e) || e == QLatin1String("RDP"))
                              : emMaos(e);
        // For example, custody asked for a cheque in CDP: emMaos is false, so the answer is "Este
        // cheque não pode ser enviado para custódia: cheque depositado." The same question for CD1
        // passes and gives CC.
        if (!pode)
            return recusa(QStringLiteral("Este cheque não pode ser %1: %2.").arg(selecionado(m), DescricaoEstado(e)));
        return permite(m == MovimentoCheque::Deposito   ? QStringLiteral("CDP")
                       : m == MovimentoCheque::Custodia ? QStringLiteral("CC")
                                                        : QStringLiteral("PF"));
    }
    case MovimentoCheque::DevolucaoBanco:
        if (e == QLatin1String("CDC"))
            return recusa(QStringLiteral("Este cheque foi devolvido para o cliente."));
        if (e == QLatin1String("RM"))
            return recusa(QStringLiteral("Este cheque já foi recebido em mãos."));
        if (e == QLatin1String("RDP"))
            return recusa(QStringLiteral("Este cheque já foi recebido em forma de depósito."));
        // Either sign of a second return is enough, the counter or the state. With no return so
        // far the cheque goes to CD1, with one it goes to CD2, and with two it is refused.
        if (qtDevolucao >= 2 || e == QLatin1String("CD2"))
            return recusa(QStringLiteral("Este cheque foi devolvido duas vezes."));
        // The refusals of this move name states one by one, and a state not named goes through. CP
        // is named and CA is not, so an at-sight cheque can be returned without a recorded
        // deposit, while a post-dated one cannot.
        if (e == QLatin1String("CP"))
            return recusa(QStringLiteral("Este cheque não está em depósito ou em custódia"));
        return permite(qtDevolucao > 0 ? QStringLiteral("CD2") : QStringLiteral("CD1"), true);
    case MovimentoCheque::RecebidoEmMaos:
        if (e == QLatin1String("CDC"))
            return recusa(QStringLiteral("Este cheque foi devolvido para o cliente."));
        return permite(QStringLiteral("RM"));
    case MovimentoCheque::RetiradaDeposito:
    case MovimentoCheque::RetiradaCustodia: {
        if (e == QLatin1String("CDC"))
            return recusa(QStringLiteral("Este cheque foi devolvido para o cliente."));
        const bool deposito = m == MovimentoCheque::RetiradaDeposito;
        // Unlike the return, a withdrawal asks for one exact state, so a cheque in custody cannot
        // be taken out of a deposit, and a line without a state is refused too.
        if (e != (deposito ? QLatin1String("CDP") : QLatin1String("CC")))
            return recusa(deposito ? QStringLiteral("Este cheque não está em depósito.")
                                   : QStringLiteral("Este cheque não está em custódia."));
        // A withdrawn cheque becomes CP whatever it was before the deposit or custody, even if it
        // had been CA or CD1.
        return permite(QStringLiteral("CP"), true);
    }
    case MovimentoCheque::Conciliacao:
        // Reconciliation settles the line and keeps its state, so the state goes back as it came,
        // even when empty.
        return permite(e);
    case MovimentoCheque::DevolucaoCliente:
        if (e == QLatin1String("CDC"))
            return recusa(QStringLiteral("Este cheque já foi devolvido para o cliente."));
        return permite(QStringLiteral("CDC"));
    }
    // Each case above returns, so this is reached only by a move that has no case here.
    return recusa(kSemEstado);
}

// The same rule as the UPDATEs of PreencheSituacoes, for a single line. Due 10 March and billed 10
// March gives CA; any other due date gives CP, an earlier one included. With a date missing the
// state stays empty, just as the SQL comparison with NULL matches no row.
QString EstadoPreenchido(const QDate &vencimento, const QDate &faturamento)
{
    if (!vencimento.isValid() || !faturamento.isValid())
        return {};
    return vencimento == faturamento ? QStringLiteral("CA") : QStringLiteral("CP");
}

// Compares with today instead of the billing date: due tomorrow gives CP, while due today, overdue
// or without a due date gives CA.
QString EstadoInicial(const QDate &vencimento, const QDate &hoje)
{
    return vencimento.isValid() && vencimento > hoje ? QStringLiteral("CP") : QStringLiteral("CA");
}

void PreencheSituacoes(QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        // The two conditions exclude each other, so the order of the two UPDATEs does not matter,
        // and "StatusCH IS NULL" keeps states already given. The operator is put into the text
        // because it cannot be a bound value; it comes from this fixed pair.
        for (const auto &[estado, comparacao] :
             {std::pair{QStringLiteral("CP"), QStringLiteral("<>")}, std::pair{QStringLiteral("CA"), QStringLiteral("=")}})
            Db::exec(QStringLiteral("UPDATE contasreceber SET StatusCH = ? WHERE StatusCH IS NULL"
                                    " AND moeda IN (SELECT codmoeda FROM cadmoeda WHERE tipo = 'CH')"
                                    " AND dtvencimento %1 dtfaturamento")
                         .arg(comparacao),
                     {estado}, db);
    });
}

// Builds the list for an SQL "IN (...)" by asking ProximoEstado about each known state, so the
// statement and the decision follow one rule. A deposit gives 'CA','CP','CD1','CD2', and a
// supplier payment adds 'RDP'. For a move that permits no state the text would be empty, which SQL
// does not accept between the brackets.
QString EstadosPermitidos(MovimentoCheque m)
{
    static const QStringList todos{QStringLiteral("CA"),  QStringLiteral("CP"),  QStringLiteral("CC"),
                                   QStringLiteral("CDP"), QStringLiteral("CD1"), QStringLiteral("CD2"),
                                   QStringLiteral("RM"),  QStringLiteral("PF"),  QStringLiteral("CDC"),
                                   QStringLiteral("RDP")};
    QStringList sim;
    // CD1 is asked with one return already counted, as such a cheque has; with 0 a bank return
    // would be judged as its first.
    for (const QString &e : todos)
        if (ProximoEstado(m, e, e == QLatin1String("CD1") ? 1 : 0).permitido)
            sim << QLatin1Char('\'') + e + QLatin1Char('\'');
    return sim.join(QLatin1Char(','));
}

namespace {

// The state a move decides on. The moves that take a cheque line without a
// state give it first the one the cheque control screen would, so that it
// moves as one in that state does (a post-dated one is not returned by the
// bank).
QString estadoParaMover(MovimentoCheque m, const QString &estado, bool tipoCheque, const QDate &vencimento,
                        const QDate &faturamento)
{
    // The deposit, the custody, the supplier payment and the withdrawals are left out: for them
    // ProximoEstado refuses an empty state, and filling one in here would let a cheque without a
    // state go to the bank.
    const bool preenche = m == MovimentoCheque::DevolucaoBanco || m == MovimentoCheque::RecebidoEmMaos
                          || m == MovimentoCheque::Conciliacao || m == MovimentoCheque::DevolucaoCliente;
    if (preenche && tipoCheque && estado.trimmed().isEmpty())
        return EstadoPreenchido(vencimento, faturamento);
    return estado;
}

// Rows per multi-row statement: well under the server's limit of bound values.
constexpr int kPorComando = 500;

// `cabeca` + "(linha), (linha), ..." with every row's values bound, in
// statements of at most kPorComando rows.
void insereLinhas(const QString &cabeca, const QString &linha, const QList<QVariantList> &linhas, QSqlDatabase db)
{
    // 1200 rows go out as three statements of 500, 500 and 200. An empty list sends none. The
    // statements are separate, so a failure in a later one is undone only if the caller holds a
    // transaction.
    for (qsizetype i = 0; i < linhas.size(); i += kPorComando) {
        const qsizetype n = std::min<qsizetype>(kPorComando, linhas.size() - i);
        QStringList partes;
        QVariantList v;
        for (qsizetype j = i; j < i + n; ++j) {
            partes << linha;
            // Appending one list to another adds its elements, so `v` stays flat: 500 rows of 5
            // values make 2500 bound values, in the order of the placeholders.
            v << linhas.at(j);
        }
        Db::exec(cabeca + partes.join(QStringLiteral(", ")), v, db);
    }
}

// Names the one holder column that the INSERT fills. The other three are not in the statement and
// take their defaults.
QString colunaPortador(Portador portador)
{
    // The column comes from this fixed list, never from outside.
    switch (portador) {
    case Portador::Funcionario: return QStringLiteral("CodFunc");
    case Portador::Banco: return QStringLiteral("CodBanco");
    case Portador::Cliente: return QStringLiteral("CodCli");
    case Portador::Fornecedor: return QStringLiteral("CodFornec");
    }
    return QStringLiteral("CodFunc");
}

struct LinhaPortador
{
    qint64 codrec;
    // The code of an employee, a bank, a customer or a supplier, depending on the Portador that
    // goes with the list.
    qint64 codigo;
    QString historico;
};

void lancaPortadores(Portador portador, const QList<LinhaPortador> &linhas, QSqlDatabase db)
{
    QList<QVariantList> valores;
    for (const LinhaPortador &l : linhas) {
        qint64 codigo = l.codigo;
        // Code 0 for an employee means the one logged in. For the other kinds of bearer the code
        // is written as it came, 0 included.
        if (portador == Portador::Funcionario && codigo == 0)
            codigo = Session::CodFuncionario.toLongLong();
        // Follows the column order of the INSERT below; a column added there needs its value at
        // the same place here and one more placeholder.
        valores << QVariantList{codigo, l.historico, Session::CodUsuario.toInt(), Session::NomeUsuario, l.codrec};
    }
    insereLinhas(QStringLiteral("INSERT INTO portador (DtPorte, HrPorte, %1, Historico, CodUsuario, Usuario, CodRec)"
                                " VALUES ")
                     .arg(Db::checkedName(colunaPortador(portador))),
                 QStringLiteral("(CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?, ?)"), valores, db);
}

struct LinhaExtrato
{
    qint64 codrec;
    double valor;
    QString historico;
};

void lancaExtratos(const QList<LinhaExtrato> &linhas, QSqlDatabase db)
{
    QList<QVariantList> valores;
    for (const LinhaExtrato &l : linhas)
        valores << QVariantList{l.valor, l.codrec, l.historico, Session::CodUsuario.toInt(), Session::NomeUsuario};
    insereLinhas(QStringLiteral("INSERT INTO extratocheque (valor, codrec, historico, data, hora, codusuario, usuario)"
                                " VALUES "),
                 QStringLiteral("(?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?, ?)"), valores, db);
}

// A cheque's line as the move reads it under its lock.
struct LinhaCheque
{
    QString estado;
    int qtDevolucao = 0;
    double vlliq = 0;
    bool quitado = false;
    // True when either TransfFornec or Custodiado is 'S'; kept apart from the state, because it
    // refuses a cheque whatever its state says.
    bool repassado = false;
    QString moeda;
    // The batch numbers as they stood before the move; the texts of a withdrawal name them.
    qint64 codDeposito = 0;
    qint64 codCustodia = 0;
    QDate vencimento;
    QDate faturamento;
    QSqlRecord linha;   // as read under the move's lock, for LidoNaTela
};

// The first way the line is no longer as the move's caller had it, or empty.
QString mudouDesdeLido(const ChequeMovido &c, const LinhaCheque &l)
{
    // Two checks of different depth: the whole row when the caller kept what it read, and the
    // state alone when it kept that. With neither given nothing is compared and the move relies on
    // the present state.
    if (c.lido) {
        const LidoNaTela::Conferencia m = LidoNaTela::ConfereLinha(LidoNaTela::Tabela::Receber, *c.lido, l.linha, false);
        if (m.mudou())
            return QStringLiteral("O cheque do lançamento %1 foi alterado em outra estação depois de %2 aqui: %3.")
                .arg(c.codrec)
                .arg(c.lancado ? QStringLiteral("lançado") : QStringLiteral("lido"), LidoNaTela::OQueMudou(m));
    }
    // Read here as CA and now CDP, the cheque is refused with "passou de CA para CDP". Case and
    // outer spaces do not count as a change.
    if (!c.estadoLido.trimmed().isEmpty() && c.estadoLido.trimmed().toUpper() != l.estado.toUpper())
        return QStringLiteral("O cheque do lançamento %1 foi movimentado em outra estação depois de lido aqui: a situação"
                              " passou de %2 para %3.")
            .arg(c.codrec)
            .arg(c.estadoLido.trimmed().toUpper(), l.estado.isEmpty() ? QStringLiteral("nenhuma") : l.estado.toUpper());
    return {};
}

} // namespace

void LancaPortadorCheque(qint64 codrec, Portador portador, qint64 codigo, const QString &historico, QSqlDatabase db)
{
    // A batch of one, so code 0 for an employee is replaced here as well.
    lancaPortadores(portador, {{codrec, codigo, historico}}, db);
}

void LancaExtratoCheque(qint64 codrec, double valor, const QString &historico, QSqlDatabase db)
{
    lancaExtratos({{codrec, valor, historico}}, db);
}

// Moves the whole batch or none of it: the first cheque refused ends the transaction with an
// exception that carries its codrec. The new states come back in the order of `cheques`, not in
// key order, so the caller can pair them by position.
QStringList MoveCheques(const QList<ChequeMovido> &cheques, MovimentoCheque m, const DadosMovimento &d, QSqlDatabase db)
{
    if (cheques.isEmpty())
        return {};
    QList<qint64> chaves;
    {
        // A key given twice would find one row to update but count as two, and would get two
        // portador rows and two ledger rows. It is refused before the database is touched.
        QSet<qint64> vistos;
        for (const ChequeMovido &c : cheques) {
            if (vistos.contains(c.codrec))
                throw RecusaCheque(c.codrec, QStringLiteral("O cheque do lançamento %1 está duas vezes na mesma"
                                                            " movimentação.")
                                                 .arg(c.codrec));
            vistos.insert(c.codrec);
            chaves << c.codrec;
        }
    }
    // ORDER BY sorts within one SELECT only. Sorting the keys first keeps the locks in order
    // across the groups of 500 as well.
    std::sort(chaves.begin(), chaves.end());
    return Db::emTransacao(db, [&] {
        // Read again under a lock, in key order: a second workstation moving any
        // of the same cheques waits here (two batches never deadlock) and then
        // sees the states this move leaves. Only the cheques' rows are locked:
        // the kinds are read apart, so moves of different cheques of one kind
        // never wait on each other.
        QHash<qint64, LinhaCheque> linhas;
        QSet<QString> moedas;
        for (qsizetype i = 0; i < chaves.size(); i += kPorComando) {
            const QList<qint64> parte = chaves.mid(i, kPorComando);
            for (const QSqlRecord &r :
                 Db::rows(QStringLiteral("SELECT codrec, StatusCH, IFNULL(QtDevolucao, 0), vlliq, dtquitacao,"
                                         " IFNULL(TransfFornec, 'N'), IFNULL(Custodiado, 'N'), moeda, CodDeposito, CodCustodia,"
                                         " dtvencimento, dtfaturamento, codcli FROM contasreceber WHERE codrec IN (%1)"
                                         " ORDER BY codrec FOR UPDATE")
                              .arg(Db::placeholders(parte.size())),
                          Db::values(parte), db)) {
                LinhaCheque l;
                // The positions follow the SELECT list above, so a column put in the middle shifts
                // the rest. The last one, codcli, has no field of its own and is kept in `linha`.
                l.estado = r.value(1).toString().trimmed();
                l.qtDevolucao = r.value(2).toInt();
                l.vlliq = r.value(3).toDouble();
                l.quitado = !r.value(4).isNull();
                l.repassado = r.value(5).toString() == QLatin1String("S") || r.value(6).toString() == QLatin1String("S");
                l.moeda = r.value(7).toString();
                l.codDeposito = r.value(8).toLongLong();
                l.codCustodia = r.value(9).toLongLong();
                l.vencimento = r.value(10).toDate();
                l.faturamento = r.value(11).toDate();
                l.linha = r;
                moedas.insert(l.moeda);
                linhas.insert(r.value(0).toLongLong(), l);
            }
        }
        // The kinds of money of the batch: a handful at most.
        QSet<QString> moedasCheque;
        // One query per distinct kind, not per cheque. A line with an empty kind is never looked
        // up and so does not count as a cheque.
        for (const QString &moeda : std::as_const(moedas))
            if (!moeda.isEmpty() && Db::scalar(QStringLiteral("SELECT tipo FROM cadmoeda WHERE codmoeda = ?"), {moeda}, db).toString().trimmed()
                == QLatin1String("CH"))
                moedasCheque.insert(moeda);
        // Despite the name it covers the supplier payment too: these are the moves that take a
        // cheque out of the company's hands.
        const bool vaiAoBanco = m == MovimentoCheque::Deposito || m == MovimentoCheque::Custodia
                                || m == MovimentoCheque::PagamentoFornecedor;
        // One decision per cheque, at the same position as in `cheques`; the loops below pair the
        // two by index. The loop ends before the first write, so a refusal of the last cheque
        // comes before any line is changed.
        QList<DecisaoCheque> decisoes;
        for (const ChequeMovido &c : cheques) {
            const auto it = linhas.find(c.codrec);
            if (it == linhas.end())
                throw RecusaCheque(c.codrec, QStringLiteral("Lançamento %1 não encontrado.").arg(c.codrec));
            LinhaCheque &l = *it;
            // What the window read, on the row this move read locked anyway.
            if (const QString mudou = mudouDesdeLido(c, l); !mudou.isEmpty())
                throw RecusaCheque(c.codrec, mudou);
            const bool tipoCheque = moedasCheque.contains(l.moeda);
            // Must come after the comparison with what the window read, which needs the state as
            // stored. Filled in earlier, a line whose state was blank would be reported with a
            // state it never had.
            l.estado = estadoParaMover(m, l.estado, tipoCheque, l.vencimento, l.faturamento);
            if ((vaiAoBanco || m == MovimentoCheque::Conciliacao) && !tipoCheque) {
                // Received by hand since it was chosen: its kind is cash now,
                // and the refusal says what happened to it.
                if (vaiAoBanco && l.estado == QLatin1String("RM"))
                    throw RecusaCheque(c.codrec, ProximoEstado(m, l.estado, l.qtDevolucao).recusa);
                throw RecusaCheque(c.codrec, QStringLiteral("O lançamento %1 não é um cheque.").arg(c.codrec));
            }
            if (vaiAoBanco && l.repassado)
                throw RecusaCheque(c.codrec, QStringLiteral("O cheque do lançamento %1 já foi repassado.").arg(c.codrec));
            // Settling again would replace the date, till and user of the first settlement.
            if (m == MovimentoCheque::Conciliacao && l.quitado)
                throw RecusaCheque(c.codrec, QStringLiteral("O cheque do lançamento %1 já está quitado.").arg(c.codrec));
            const DecisaoCheque dec = ProximoEstado(m, l.estado, l.qtDevolucao);
            if (!dec.permitido)
                throw RecusaCheque(c.codrec, dec.recusa);
            decisoes << dec;
        }

        const int caixa = Session::CodCaixa.toInt();
        const int usuario = Session::CodUsuario.toInt();
        // What is written is the same for every cheque of the batch but for the
        // new state (a bank return: first or second) and the texts naming each
        // cheque's own batch.
        const auto sets = [&](const QString &estado, QString &set, QVariantList &v) {
            // Values are bound by position, so each piece added to `set` with a "?" appends its
            // value to `v` in the same step. Keep both together when adding a column.
            set = QStringLiteral("StatusCH = ?");
            // A line left without a state (no dates to give it one) keeps none.
            v = {estado.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(estado)};
            // The session's CodCaixa goes in twice because codbanco and codcaixa both receive it.
            const auto quita = [&] {
                set += QStringLiteral(", dtquitacao = CURRENT_DATE, codbanco = ?, codcaixa = ?, codusurbaixa = ?");
                v << caixa << caixa << usuario;
            };
            switch (m) {
            case MovimentoCheque::Deposito:
            case MovimentoCheque::Custodia:
                set += m == MovimentoCheque::Deposito ? QStringLiteral(", CodDeposito = ?")
                                                      : QStringLiteral(", CodCustodia = ?");
                v << d.lote;
                if (d.quita)
                    quita();
                break;
            case MovimentoCheque::DevolucaoBanco:
                set += QStringLiteral(", QtDevolucao = ?, DtDevolucao = CURRENT_DATE, dtquitacao = NULL,"
                                      " UsuarioDevolucao = ?, CodUsuarioDevolucao = ?");
                // The counter is taken from the new state, not added up: a line with one return
                // gets CD2 from ProximoEstado and so 2 here, and CD1 writes 1.
                v << (estado == QLatin1String("CD2") ? 2 : 1) << Session::NomeUsuario << usuario;
                break;
            case MovimentoCheque::RecebidoEmMaos: {
                // Every cheque of this move ends in RM, so there is one group, and the parameters
                // are read once for the whole batch.
                const ParametrosTill p = LeParametrosTill(db);
                set += QStringLiteral(", moeda = ?, codconta = ?, historico = ?");
                v << p.moedadinheiro << p.contavendamerc
                  << QStringLiteral("CHEQUE RECEBIDO EM MÃOS POR ") + Session::NomeUsuario;
                quita();
                break;
            }
            case MovimentoCheque::RetiradaDeposito:
            case MovimentoCheque::RetiradaCustodia:
                // Back in hand and not paid: open again (the batch number stays).
                set += QStringLiteral(", dtquitacao = NULL");
                break;
            case MovimentoCheque::Conciliacao:
                quita();
                break;
            case MovimentoCheque::DevolucaoCliente:
                // Closes the line with today's date but, unlike quita(), records no till and no
                // user in it.
                set += QStringLiteral(", dtquitacao = CURRENT_DATE");
                break;
            case MovimentoCheque::PagamentoFornecedor:
                set += QStringLiteral(", TransfFornec = 'S'");
                // Settles with date and user only; codbanco and codcaixa keep their values, since
                // this payment does not pass through quita().
                if (d.quitaPagFornec) {
                    set += QStringLiteral(", dtquitacao = CURRENT_DATE, codusurbaixa = ?");
                    v << usuario;
                }
                break;
            }
        };
        // The lines, one statement per new state.
        QMap<QString, QList<qint64>> porEstado;
        // A bank return can give two groups, CD1 and CD2. A reconciliation keeps each line's state
        // and can give several, including an empty one. The remaining moves give one.
        for (int i = 0; i < cheques.size(); ++i)
            porEstado[decisoes.at(i).estado] << cheques.at(i).codrec;
        // The cash book: the days the lines leave and reach, and the deposits
        // that held or now hold them. A line taken out of its deposit loses it
        // here, so that deposit's day is marked before its line goes.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, chaves, db);
        if (m == MovimentoCheque::RetiradaDeposito)
            for (qsizetype i = 0; i < chaves.size(); i += kPorComando) {
                const QList<qint64> parte = chaves.mid(i, kPorComando);
                MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::ItemDeposito,
                                        QStringLiteral("CodRec IN (") + Db::placeholders(parte.size()) + QLatin1Char(')'),
                                        Db::values(parte), db);
            }
        // A cheque that leaves the company's hands (bank or supplier) is
        // checked still in them in the same statement that moves it, and the
        // rows changed counted: were the lock above ever not to hold it, a
        // cheque another workstation took meanwhile is refused, never moved twice.
        const QString aindaEmMaos =
            vaiAoBanco ? QStringLiteral(" AND IFNULL(TransfFornec, 'N') = 'N' AND IFNULL(Custodiado, 'N') = 'N'"
                                        " AND StatusCH IN (%1)")
                             .arg(EstadosPermitidos(m))
                       : QString();
        for (auto it = porEstado.cbegin(); it != porEstado.cend(); ++it) {
            QString set;
            QVariantList v;
            sets(it.key(), set, v);
            const int movidos = Db::execPorChaves(QStringLiteral("UPDATE contasreceber SET ") + set
                                                      + QStringLiteral(" WHERE codrec IN (%1)") + aindaEmMaos,
                                                  it.value(), db, v, kPorComando);
            // With 3 keys in the group and 2 rows changed, everything is undone. The count can be
            // relied on because the new state is never among those permitted for the move: a line
            // that matches also changes, so it counts even where the server reports changed rows
            // instead of matched ones.
            if (vaiAoBanco && movidos != it.value().size())
                throw Recusa(QStringLiteral("Um dos cheques foi movimentado em outra estação ao mesmo tempo. Nada foi"
                                            " gravado."));
        }
        // The same keys a second time: the UPDATE may have set or cleared dtquitacao, so the call
        // before it marked the days the lines had and this one marks those they have now.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, chaves, db);
        // Removes the cheques from the item tables of their batch. The deposit or custody itself
        // is not touched here.
        if (m == MovimentoCheque::RetiradaDeposito || m == MovimentoCheque::RetiradaCustodia)
            Db::execPorChaves(m == MovimentoCheque::RetiradaDeposito
                                  ? QStringLiteral("DELETE FROM depositoitens WHERE CodRec IN (%1)")
                                  : QStringLiteral("DELETE FROM custodiaitens WHERE CodRec IN (%1)"),
                              chaves, db, {}, kPorComando);

        // The bearer and ledger rows, in the order the cheques were given.
        Portador portador = Portador::Funcionario;
        // Stays 0 for the bank return, the receipt by hand, the withdrawals and the
        // reconciliation; lancaPortadores then writes the logged-in employee as bearer.
        qint64 codigoPortador = 0;
        if (m == MovimentoCheque::Deposito || m == MovimentoCheque::Custodia) {
            portador = Portador::Banco;
            codigoPortador = d.codbanco;
        } else if (m == MovimentoCheque::DevolucaoCliente) {
            portador = Portador::Cliente;
            codigoPortador = d.codcli;
        } else if (m == MovimentoCheque::PagamentoFornecedor) {
            portador = Portador::Fornecedor;
            codigoPortador = d.codfornec;
        }
        QList<LinhaPortador> portadores;
        QList<LinhaExtrato> extratos;
        QStringList estados;
        for (int i = 0; i < cheques.size(); ++i) {
            const ChequeMovido &c = cheques.at(i);
            // Still the line as read before the UPDATE, which is what the texts and the ledger
            // value below need.
            const LinhaCheque &l = linhas[c.codrec];
            const DecisaoCheque &dec = decisoes.at(i);
            QString textoPortador, textoExtrato;
            switch (m) {
            case MovimentoCheque::Deposito:
            case MovimentoCheque::Custodia: {
                const bool dep = m == MovimentoCheque::Deposito;
                textoPortador = dep ? QStringLiteral("Cheque enviado para Depósito ref. Depósito: %1 dia ").arg(d.lote)
                                    : QStringLiteral("Cheque enviado para Custódia ref. Custódia: %1 dia ").arg(d.lote);
                textoExtrato = (dep ? QStringLiteral("CHEQUE DEPOSITADO PARA O ") : QStringLiteral("CHEQUE CUSTODIADO PARA O "))
                               + d.nomeBanco;
                break;
            }
            case MovimentoCheque::DevolucaoBanco: {
                const int vez = dec.estado == QLatin1String("CD2") ? 2 : 1;
                textoPortador = QStringLiteral("Cheque devolvido pela %1ª vez.  dia ").arg(vez);
                textoExtrato = QStringLiteral("CHEQUE DEVOLVIDO PELA %1ª VEZ").arg(vez);
                break;
            }
            case MovimentoCheque::RecebidoEmMaos:
                textoPortador = QStringLiteral("Cheque recebido em mãos dia ");
                textoExtrato = QStringLiteral("CHEQUE PAGO EM MÃOS");
                break;
            case MovimentoCheque::RetiradaDeposito:
                textoPortador = QStringLiteral("Cheque retirado de Depósito: %1 dia ").arg(l.codDeposito);
                textoExtrato = QStringLiteral("CHEQUE RETIRADO DO DEPÓSITO: %1").arg(l.codDeposito);
                break;
            case MovimentoCheque::RetiradaCustodia:
                textoPortador = QStringLiteral("Cheque retirado da Custódia: %1 dia ").arg(l.codCustodia);
                textoExtrato = QStringLiteral("CHEQUE RETIRADO DA CUSTODIA: %1").arg(l.codCustodia);
                break;
            case MovimentoCheque::Conciliacao:
                textoPortador = QStringLiteral(" Conciliação de Cheques dia ");
                break;
            case MovimentoCheque::DevolucaoCliente:
                textoPortador = d.historico + QStringLiteral(" - ");
                textoExtrato = QStringLiteral("CHEQUE ENTREGUE AO CLIENTE ") + d.nomeCliente + QStringLiteral(" POR ")
                               + Session::NomeUsuario;
                break;
            case MovimentoCheque::PagamentoFornecedor:
                textoPortador = QStringLiteral("Pagamento a Fornecedor ref. Lançamento: %1 dia ").arg(d.coddebito);
                textoExtrato = QStringLiteral("PAGAMENTO DO FORNECEDOR ") + d.nomeFornecedor;
                break;
            }
            portadores << LinhaPortador{c.codrec, codigoPortador, TextoPortador(textoPortador)};
            // A reconciliation sets no ledger text, so it adds a portador row but no extratocheque
            // row. The value is the one the caller gave for this cheque, or else the line's own
            // vlliq.
            if (!textoExtrato.isEmpty())
                extratos << LinhaExtrato{c.codrec, c.valor.value_or(l.vlliq), textoExtrato};
            estados << dec.estado;
        }
        lancaPortadores(portador, portadores, db);
        lancaExtratos(extratos, db);
        return estados;
    });
}

DecisaoCheque DecisaoAtual(qint64 codrec, MovimentoCheque m, QSqlDatabase db)
{
    // Read without a lock, so the answer can be out of date by the time the cheque is moved;
    // MoveCheques decides again under its own. Here only the state rules are asked, not whether
    // the line was passed on, is settled or is of another kind.
    const auto r = Db::first(QStringLiteral("SELECT r.StatusCH, IFNULL(r.QtDevolucao, 0), r.dtvencimento, r.dtfaturamento,"
                                            " EXISTS (SELECT 1 FROM cadmoeda m WHERE m.codmoeda = r.moeda AND m.tipo = 'CH')"
                                            " FROM contasreceber r WHERE r.codrec = ?"),
                             {codrec}, db);
    if (!r)
        return recusa(QStringLiteral("Lançamento %1 não encontrado.").arg(codrec));
    // Fills in a missing state the way the move does, so both judge such a line by the same state.
    return ProximoEstado(m,
                         estadoParaMover(m, r->value(0).toString().trimmed(), r->value(4).toBool(), r->value(2).toDate(),
                                         r->value(3).toDate()),
                         r->value(1).toInt());
}

QString MoveCheque(const ChequeMovido &cheque, MovimentoCheque m, const DadosMovimento &d, QSqlDatabase db)
{
    // Works on a copy so that the value of the movement data can stand in when the cheque brings
    // none. The list returned for one cheque has exactly one state, and a refusal leaves by
    // exception before constFirst is reached.
    ChequeMovido c = cheque;
    if (!c.valor)
        c.valor = d.valor;
    return MoveCheques({c}, m, d, db).constFirst();
}

// Empty means that nothing took the cheque, and equally that the line does not exist or did not
// begin as a cheque; the caller cannot tell these apart.
QString MotivoChequeTomado(qint64 codrec, MovimentoCheque m, QSqlDatabase db)
{
    // The kind is tested on moedaorig because a receipt by hand overwrites moeda with the cash
    // kind. With moeda, a cheque in RM would no longer be recognised here.
    const auto r = Db::first(QStringLiteral("SELECT r.StatusCH, IFNULL(r.TransfFornec, 'N'), IFNULL(r.Custodiado, 'N'),"
                                            " EXISTS (SELECT 1 FROM cadmoeda m WHERE m.codmoeda = r.moedaorig AND m.tipo = 'CH')"
                                            " FROM contasreceber r WHERE r.codrec = ?"),
                             {codrec}, db);
    if (!r || !r->value(3).toBool())
        return {};
    const QString estado = r->value(0).toString().trimmed().toUpper();
    // A line without a state was never moved: nothing took it.
    if (estado.isEmpty())
        return {};
    // The two flags are looked at before the state, as either one blocks the cheque whatever its
    // state. With both at 'N', a deposit asked for a cheque in CDP ends in "(cheque depositado):
    // não pode mais ser depositado".
    QString como;
    if (r->value(1).toString() == QLatin1String("S"))
        como = DescricaoEstado(QStringLiteral("PF"));
    else if (r->value(2).toString() == QLatin1String("S"))
        como = DescricaoEstado(QStringLiteral("CC"));
    else if (!ProximoEstado(m, estado, 0).permitido)
        como = DescricaoEstado(estado);
    else
        return {};
    return QStringLiteral("O cheque do lançamento %1 já foi tomado por outra movimentação (%2): não pode mais ser %3.")
        .arg(codrec)
        .arg(como, selecionado(m));
}

QString ParametroCheque(const QString &coluna, QSqlDatabase db)
{
    // A column name cannot be bound as a value and goes into the SELECT as text, so only these
    // three are accepted; any other raises an exception before a query is made.
    static const QStringList colunas{QStringLiteral("BaixaCHDeposito"), QStringLiteral("BaixaCHCustodia"),
                                     QStringLiteral("BaixaCHPagFornec")};
    if (!colunas.contains(coluna))
        throw std::invalid_argument("parâmetro de cheque desconhecido");
    const QString campo = QStringLiteral("SELECT %1 FROM cadparametos ").arg(Db::checkedName(coluna));
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(campo + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa}, db);
    // Without a company in the session, or without a row for it, the row with the lowest
    // codempresa answers instead.
    if (!r)
        r = Db::first(campo + QStringLiteral("ORDER BY codempresa LIMIT 1"), {}, db);
    // An empty text stands for both an empty table and a column without a value.
    return r ? r->value(0).toString().trimmed().toUpper() : QString();
}
