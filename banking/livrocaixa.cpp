#include "banking/livrocaixa.h"
#include "platform/emtransacao.h"

#include "platform/db.h"
#include "platform/janelaprogresso.h"
#include "platform/listachaves.h"
#include "platform/marcalivrocaixa.h"
#include "platform/travanomeada.h"

#include <QApplication>
#include <QMap>
#include <QSqlField>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

namespace LivroCaixa {

QString DescricaoDepositoCheque(const QString &d)
{
    return QStringLiteral("CONCAT('Depósito feito em Cheque em: ', IFNULL(%1.banco, ''), ' - Agencia: ',"
                          " IFNULL(%1.Agencia, ''), ' Conta: ', IFNULL(%1.ContaCorrente, ''))")
        .arg(d);
}

namespace {

// One kind of movement: where its rows are, which of them count, and what a
// line shows. Every statement of the book (the lines of a period, a page of
// them, the daily sums) is built from these, so they cannot disagree on what
// counts.
struct Tipo
{
    Origem origem;
    QString de;          // FROM and its joins
    QString condicao;    // the kind's own conditions ("" none)
    QString data;        // the row's date column
    QString chave;       // the row's key (`lanc`)
    // The money account a filtered book holds the row to ("" none: the
    // kind counts on every account).
    QString banco;
    // Own cheques are the company's cash: unfiltered or on account 1 only.
    bool soNoCaixa = false;
    // The table its rows are in, as its writers mark it (livrocaixasujo).
    int fonte = 0;
    QString codigo, nome, historico, entrada, saida;
};

const QList<Tipo> &tipos()
{
    static const QList<Tipo> t = [] {
        const auto pagar = [](Origem o, const char *codigo, const char *nome, const char *junta) {
            return Tipo{o,
                        QStringLiteral("contaspagar cp JOIN ") + QLatin1String(junta),
                        QStringLiteral("cp.quitado = 'S'"),
                        QStringLiteral("cp.dtpagamento"),
                        QStringLiteral("cp.coddebito"),
                        QStringLiteral("cp.codbanco"),
                        false,
                        1,
                        QLatin1String(codigo),
                        QLatin1String(nome),
                        QStringLiteral("cp.historico"),
                        QStringLiteral("0"),
                        QStringLiteral("IFNULL(ROUND(cp.vlpago * 100), 0)")};
        };
        const auto receber = [](Origem o, const char *codigo, const char *nome, const char *junta) {
            return Tipo{o,
                        QStringLiteral("contasreceber cr JOIN ") + QLatin1String(junta)
                            + QStringLiteral(" JOIN cadcontagerencial cg ON cg.codconta = cr.codconta"),
                        QString(),
                        QStringLiteral("cr.dtquitacao"),
                        QStringLiteral("cr.codrec"),
                        QStringLiteral("cr.codbanco"),
                        false,
                        2,
                        QLatin1String(codigo),
                        QLatin1String(nome),
                        QStringLiteral("COALESCE(NULLIF(cr.historico, ''), cg.descricao)"),
                        QStringLiteral("IFNULL(ROUND(cr.vlliq * 100), 0)"),
                        QStringLiteral("0")};
        };
        const auto movimento = [](Origem o, const char *debCred, const char *entrada, const char *saida) {
            return Tipo{o,
                        QStringLiteral("MovCaixa m JOIN cadbanco cb ON cb.codbanco = m.CodBanco"),
                        QStringLiteral("m.DebCred = '") + QLatin1String(debCred) + QLatin1Char('\''),
                        QStringLiteral("m.DtMov"),
                        QStringLiteral("m.codmov"),
                        QStringLiteral("m.CodBanco"),
                        false,
                        3,
                        QStringLiteral("cb.codbanco"),
                        QStringLiteral("cb.banco"),
                        QStringLiteral("m.Historico"),
                        QLatin1String(entrada),
                        QLatin1String(saida)};
        };
        return QList<Tipo>{
            pagar(Origem::PagarFornecedor, "cp.codfornec", "f.fornecedor", "cadfornec f ON f.codfornec = cp.codfornec"),
            pagar(Origem::PagarFuncionario, "cp.codfunc", "fn.nome", "cadfunc fn ON fn.codfunc = cp.codfunc"),
            pagar(Origem::PagarCliente, "cp.codcli", "c.cliente", "cadcliente c ON c.codcli = cp.codcli"),
            receber(Origem::ReceberFuncionario, "cr.codfunc", "fn.nome", "cadfunc fn ON fn.codfunc = cr.codfunc"),
            receber(Origem::ReceberCliente, "cr.codcli", "c.cliente", "cadcliente c ON c.codcli = cr.codcli"),
            // The one reading of the cheque deposits that every statement
            // shares: the cheques a deposit settled and still holds.
            Tipo{Origem::DepositoCheque,
                 QStringLiteral("vw_depositocheque d"),
                 QStringLiteral("d.centavos > 0"),
                 QStringLiteral("d.DtReal"),
                 QStringLiteral("d.CodDeposito"),
                 QString(),
                 false,
                 4,
                 QStringLiteral("d.NumBanco"),
                 QStringLiteral("d.banco"),
                 DescricaoDepositoCheque(QStringLiteral("d")),
                 QStringLiteral("0"),
                 QStringLiteral("d.centavos")},
            movimento(Origem::MovimentoCredito, "C", "ROUND(m.Valor * 100)", "0"),
            movimento(Origem::MovimentoDebito, "D", "0", "ROUND(m.Valor * 100)"),
            Tipo{Origem::ChequeProprio,
                 QStringLiteral("cadchequeproprio ch JOIN bancos b ON CAST(b.codbanco AS UNSIGNED) = ch.CodBanco"),
                 QString(),
                 QStringLiteral("ch.DtPagamento"),
                 QStringLiteral("ch.CodCheque"),
                 QString(),
                 true,
                 5,
                 QStringLiteral("ch.CodBanco"),
                 QStringLiteral("ch.Favorecido"),
                 QStringLiteral("ch.Historico"),
                 QStringLiteral("IFNULL(ROUND(ch.Valor * 100), 0)"),
                 QStringLiteral("0")},
        };
    }();
    return t;
}

// The account a kind's row is summed under in the daily sums: its own
// (-1 when it has none), 1 for own cheques, -1 for cheque deposits, which
// every account's book counts.
QString bancoDoResumo(const Tipo &t)
{
    if (t.soNoCaixa)
        return QStringLiteral("1");
    if (t.banco.isEmpty())
        return QStringLiteral("-1");
    return QStringLiteral("IFNULL(") + t.banco + QStringLiteral(", -1)");
}

bool entraNoFiltro(const Tipo &t, const Filtro &f)
{
    return !(t.soNoCaixa && f.banco && *f.banco != 1);
}

// "WHERE" with the kind's conditions, `outras` and, when filtered, its
// account (values appended to `valores`).
QString onde(const Tipo &t, const Filtro &f, const QString &outras, QVariantList &valores)
{
    QStringList c;
    if (!t.condicao.isEmpty())
        c << t.condicao;
    c << outras;
    if (f.banco && !t.banco.isEmpty() && !t.soNoCaixa) {
        c << t.banco + QStringLiteral(" = ?");
        valores << *f.banco;
    }
    return QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

// `juntaNaOrdem`: the kind's own table drives the join, read by its date
// index in the page's order (the optimizer would otherwise start from a
// small joined table and sort the whole period for one page).
QString colunas(const Tipo &t, bool juntaNaOrdem = false)
{
    return (juntaNaOrdem ? QStringLiteral("SELECT STRAIGHT_JOIN ") : QStringLiteral("SELECT "))
           + QStringLiteral("%1 AS origem, %2 AS lanc, %3 AS data, %4 AS codigo, %5 AS origem_destino,"
                          " %6 AS historico, %7 AS entrada, %8 AS saida FROM ")
        .arg(int(t.origem))
        .arg(t.chave, t.data, t.codigo, t.nome, t.historico, t.entrada, t.saida);
}

QList<Linha> le(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = Db::exec(sql, valores);
    QList<Linha> linhas;
    while (q.next())
        linhas.append({Origem(q.value(0).toInt()), q.value(1).toLongLong(), q.value(2).toDate(),
                       q.value(3).toLongLong(), q.value(4).toString(), q.value(5).toString(),
                       q.value(6).toLongLong(), q.value(7).toLongLong()});
    return linhas;
}

// The book's order: date, kind, key.
void ordena(QList<Linha> &linhas)
{
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        return std::tie(a.data, a.origem, a.lanc) < std::tie(b.data, b.origem, b.lanc);
    });
}

QList<Linha> leLinhas(const Filtro &f, const QDate &d1, const QDate &d2)
{
    QVariantList valores;
    QStringList partes;
    for (const Tipo &t : tipos()) {
        if (!entraNoFiltro(t, f))
            continue;
        valores << d1 << d2;
        partes << colunas(t) + t.de + onde(t, f, t.data + QStringLiteral(" BETWEEN ? AND ?"), valores);
    }
    // Sorted here rather than by the server: ordering the union there needs
    // a temporary table of every wide row first.
    QList<Linha> linhas = le(partes.join(QStringLiteral(" UNION ALL ")), valores);
    ordena(linhas);
    return linhas;
}

// Days summed and marks removed per statement when the daily sums are
// brought up to date.
constexpr int kDiasPorComando = 400;
constexpr int kMarcasPorComando = 5000;
// The mark a cheque line leaves when its deposits' amounts change (the
// line's key instead of a day).
constexpr int kFonteChequeDepositado = 6;

// The daily sums of a kind's rows that `condicao` selects: dia, codbanco,
// origem, entrada, saida, linhas.
QString somasDoDia(const Tipo &t, const QString &condicao, QVariantList &valores)
{
    return QStringLiteral("SELECT %1, %2, %3, SUM(%4), SUM(%5), COUNT(*) FROM ")
               .arg(t.data, bancoDoResumo(t))
               .arg(int(t.origem))
               .arg(t.entrada, t.saida)
           + t.de + onde(t, {}, condicao, valores) + QStringLiteral(" GROUP BY 1, 2");
}

// Replaces the daily sums of `dias` of the kinds read from the table
// `fonte` by what the rows say now; `passo` after each part.
void somaDias(int fonte, const QList<QDate> &dias, QSqlDatabase db, const std::function<void()> &passo)
{
    QVariantList origens;
    for (const Tipo &t : tipos())
        if (t.fonte == fonte)
            origens << int(t.origem);
    for (qsizetype i = 0; i < dias.size(); i += kDiasPorComando) {
        const QList<QDate> parte = dias.mid(i, kDiasPorComando);
        QVariantList valoresDias;
        for (const QDate &d : parte)
            valoresDias << d;
        const QString marcas = Db::placeholders(parte.size());
        Db::exec(QStringLiteral("DELETE FROM livrocaixadia WHERE dia IN (") + marcas + QStringLiteral(") AND origem IN (")
                     + Db::placeholders(origens.size()) + QLatin1Char(')'),
                 valoresDias + origens, db);
        QStringList partes;
        QVariantList valores;
        for (const Tipo &t : tipos()) {
            if (t.fonte != fonte)
                continue;
            partes << somasDoDia(t, t.data + QStringLiteral(" IN (") + marcas + QLatin1Char(')'), valores);
            valores << valoresDias;
        }
        Db::exec(QStringLiteral("INSERT INTO livrocaixadia (dia, codbanco, origem, entrada, saida, linhas) ")
                     + partes.join(QStringLiteral(" UNION ALL ")),
                 valores, db);
        passo();
    }
}

// The daily sums a book counts: all, or those of the account and the
// cheque deposits (summed under no account, counted on every account).
QString resumoDoFiltro(const Filtro &f, QVariantList &valores)
{
    if (!f.banco)
        return QString();
    valores << *f.banco << int(Origem::DepositoCheque);
    return QStringLiteral(" AND (codbanco = ? OR origem = ?)");
}

// The last day a page of `quantas` lines after the day `depois` (from d1
// when none) can reach: the day by which the lines of the days after
// `depois` add up to a page, by the daily counts; the period's end when they
// never do.
QDate fimDaPagina(const Filtro &f, const std::optional<QDate> &depois, int quantas)
{
    QVariantList valores{depois ? *depois : f.d1.addDays(-1), f.d2};
    const QString filtro = resumoDoFiltro(f, valores);
    valores << quantas;
    QSqlQuery q = Db::exec(QStringLiteral("SELECT dia, SUM(linhas) FROM livrocaixadia WHERE dia > ? AND dia <= ?")
                               + filtro + QStringLiteral(" GROUP BY dia ORDER BY dia LIMIT ?"),
                           valores);
    qint64 linhas = 0;
    while (q.next()) {
        linhas += q.value(1).toLongLong();
        if (linhas >= quantas)
            return q.value(0).toDate();
    }
    return f.d2;
}

QList<Linha> lePagina(const Filtro &f, const std::optional<Linha> &depois, int quantas, const QDate &ate)
{
    QVariantList valores;
    QStringList partes;
    for (const Tipo &t : tipos()) {
        if (!entraNoFiltro(t, f))
            continue;
        // After the last line shown in the order date, kind, key: a kind
        // after its kind starts on its date, one before it on the next day,
        // the same kind after its key on that date.
        QString depoisDe;
        QVariantList valoresDepois;
        if (depois) {
            if (int(t.origem) > int(depois->origem)) {
                depoisDe = QStringLiteral(" AND ") + t.data + QStringLiteral(" >= ?");
                valoresDepois << depois->data;
            } else if (int(t.origem) < int(depois->origem)) {
                depoisDe = QStringLiteral(" AND ") + t.data + QStringLiteral(" > ?");
                valoresDepois << depois->data;
            } else {
                depoisDe = QStringLiteral(" AND ") + t.data + QStringLiteral(" >= ? AND (") + t.data
                           + QStringLiteral(" > ? OR ") + t.chave + QStringLiteral(" > ?)");
                valoresDepois << depois->data << depois->data << depois->lanc;
            }
        }
        valores << f.d1 << ate;
        const QString condicao = onde(t, f, t.data + QStringLiteral(" BETWEEN ? AND ?"), valores);
        valores << valoresDepois << quantas;
        partes << QStringLiteral("(") + colunas(t, true) + t.de + condicao + depoisDe + QStringLiteral(" ORDER BY ")
                      + t.data + QStringLiteral(", ") + t.chave + QStringLiteral(" LIMIT ?)");
    }
    QList<Linha> linhas = le(partes.join(QStringLiteral(" UNION ALL ")), valores);
    ordena(linhas);
    if (linhas.size() > quantas)
        linhas.resize(quantas);
    return linhas;
}

// The summing turn (one workstation at a time: two bringing the same day up
// to date from different moments could leave the older sums last), taken
// inside the summing's transaction. A background connection waits for it as
// long as a summing may take.
const QString kVez = QStringLiteral("livrocaixa");
constexpr int kEsperaVezSegundoPlano = 60;

// The person's connection never sits in a lock wait for the turn, where
// nothing could be painted nor cancelled: it asks without waiting, and
// between two asks looks whether the summing it waits for moves on. A summing
// that moves on (a long history summed after a change) is waited for to its
// end; one that stands still as long as a held row is waited for is refused.
constexpr int kIntervaloVezMs = 100;
constexpr int kOlhadasSemAvanco = Db::kEsperaInterativaSegundos * 1000 / kIntervaloVezMs;
// A reading that lasts shows its box within a second of its start.
constexpr int kAtrasoAvisoMs = 500;

const QString kTextoEsperando = QStringLiteral("Outra estação está somando o livro caixa. Aguarde...");
const QString kTextoSomando = QStringLiteral("Somando o livro caixa. Aguarde...");

// The wait box of a reading on the person's connection (none without
// widgets), from the reading's start: waiting for the turn, then summing.
class Aviso
{
public:
    Aviso()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            m_janela = std::make_unique<JanelaProgresso>(QApplication::activeWindow(), kTextoSomando, kAtrasoAvisoMs);
    }

    void texto(const QString &t)
    {
        if (m_janela)
            m_janela->texto(t);
    }

    // False once "Cancelar" was pressed. The box counts from 1: a step at its
    // minimum would start its time to appear again.
    bool passo(int feitos, int total) { return !m_janela || m_janela->passo(feitos + 1, total + 1); }

private:
    std::unique_ptr<JanelaProgresso> m_janela;
};

// The summing's steps. Each moves the turn's row on (`vez`, a row the summing
// already holds): a station waiting for the turn reads it without waiting,
// and sees the summing move on. On the person's connection each step is also
// a step of its box, which may stop the summing.
class Andamento
{
public:
    Andamento(QSqlDatabase db, Aviso *aviso) : m_db(db), m_aviso(aviso) {}

    void total(int passos) { m_total = passos; }

    void passo()
    {
        ++m_feitos;
        Db::exec(QStringLiteral("UPDATE trava SET vez = vez + 1 WHERE nome = ?"), {kVez}, m_db);
        if (m_aviso && !m_aviso->passo(m_feitos, std::max(m_total, m_feitos)))
            throw Db::Error(QStringLiteral("A soma do livro caixa foi cancelada. Nada foi lido."));
    }

private:
    QSqlDatabase m_db;
    Aviso *m_aviso;
    int m_feitos = 0;
    int m_total = 0;
};

// Takes the turn when no other station holds it, without waiting.
bool tentaVez(QSqlDatabase db)
{
    try {
        Db::exec(QStringLiteral("SELECT vez FROM trava WHERE nome = ? FOR UPDATE NOWAIT"), {kVez}, db);
    } catch (const Db::Error &e) {
        if (!Db::esperaEsgotada(e))
            throw;
        return false;
    }
    // Written, not only locked (a cluster's nodes see the write); held now,
    // or new and taken by another station meanwhile.
    return Db::TravaNomeada(db, kVez, 1).obtida();
}

// How far the turn's row has moved, as its holder left it, committed or not
// (a plain read at read uncommitted waits for no lock): it moves at every
// step of a summing and at every turn taken. Outside a transaction.
qint64 andamentoDaVez(QSqlDatabase db)
{
    Db::exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"), {}, db);
    return Db::scalar(QStringLiteral("SELECT vez FROM trava WHERE nome = ?"), {kVez}, db).toLongLong();
}

// Sums again the marked days, holding the turn.
void soma(QSqlDatabase db, Aviso *aviso)
{
    Andamento andamento(db, aviso);
    // The marks committed so far go with this transaction. A writer still
    // open is not waited for: its marks are skipped, its change is not seen
    // by the sums either, and they are summed the next time.
    QList<qint64> marcas;
    QMap<int, QList<QDate>> dias;   // per table
    QList<qint64> chequesMovidos;    // lines whose deposits' amounts changed
    bool tudo = false;               // every day (MarcaLivroCaixa::Tudo)
    {
        QSqlQuery q =
            Db::exec(QStringLiteral("SELECT id, dia, fonte, codrec FROM livrocaixasujo FOR UPDATE SKIP LOCKED"), {}, db);
        while (q.next()) {
            marcas << q.value(0).toLongLong();
            const int fonte = q.value(2).toInt();
            if (fonte == MarcaLivroCaixa::kFonteTudo)
                tudo = true;
            else if (fonte == kFonteChequeDepositado && !q.value(3).isNull())
                chequesMovidos << q.value(3).toLongLong();
            else if (!q.value(1).isNull())
                dias[fonte] << q.value(1).toDate();
        }
    }
    if (marcas.isEmpty())
        return;
    andamento.passo();
    if (tudo) {
        // The days as committed now, read without locking a row: a write
        // committed after this read marks its own days for the next time.
        QSqlQuery q = Db::exec(MarcaLivroCaixa::ComandoTodosOsDias(), {}, db);
        while (q.next())
            dias[q.value(1).toInt()] << q.value(0).toDate();
        andamento.passo();
    }
    // The days of the deposits that hold those lines are summed again.
    for (qsizetype i = 0; i < chequesMovidos.size(); i += kMarcasPorComando) {
        const QList<qint64> parte = chequesMovidos.mid(i, kMarcasPorComando);
        for (const QSqlRecord &r :
             Db::rows(QStringLiteral("SELECT DISTINCT d.DtReal FROM depositoitens i JOIN deposito d"
                                     " ON d.CodDeposito = i.CodDeposito WHERE d.DtReal IS NOT NULL AND i.CodRec IN (%1)")
                          .arg(Db::placeholders(parte.size())),
                      Db::values(parte), db))
            dias[4] << r.value(0).toDate();
        andamento.passo();
    }
    int partes = 0;
    for (auto it = dias.begin(); it != dias.end(); ++it) {
        QList<QDate> &d = it.value();
        std::sort(d.begin(), d.end());
        d.erase(std::unique(d.begin(), d.end()), d.end());
        partes += int((d.size() + kDiasPorComando - 1) / kDiasPorComando);
    }
    andamento.total(partes + 1);
    for (auto it = dias.begin(); it != dias.end(); ++it)
        somaDias(it.key(), it.value(), db, [&] { andamento.passo(); });
    Db::execPorChaves(QStringLiteral("DELETE FROM livrocaixasujo WHERE id IN (%1)"), marcas, db, {}, kMarcasPorComando);
    andamento.passo();
}

} // namespace

void AtualizaResumo(QSqlDatabase db)
{
    // Read committed: the sums read right after the marks are taken see
    // every change those marks stand for, without locking the rows summed.
    if (!Db::esperaInterativa(db)) {
        Db::emTransacao(db, [&] {
            if (!Db::TravaNomeada(db, kVez, kEsperaVezSegundoPlano).obtida())
                throw Db::Error(QStringLiteral("Outra estação está somando o livro caixa há mais de um minuto. Tente de novo."));
            soma(db, nullptr);
        }, Db::Isolamento::LeituraConfirmada);
        return;
    }
    Aviso aviso;
    // Each ask is a transaction of its own: between two, the connection holds
    // nothing and reads the turn's row as its holder leaves it.
    qint64 visto = -1;
    int semAvanco = 0;
    for (;;) {
        const bool somou = Db::emTransacao(db, [&] {
            if (!tentaVez(db))
                return false;
            aviso.texto(kTextoSomando);
            soma(db, &aviso);
            return true;
        }, Db::Isolamento::LeituraConfirmada);
        if (somou)
            return;
        aviso.texto(kTextoEsperando);
        const qint64 agora = andamentoDaVez(db);
        if (agora != visto) {
            visto = agora;
            semAvanco = 0;
        } else if (++semAvanco >= kOlhadasSemAvanco) {
            throw Db::Error(QStringLiteral("Outra estação está somando o livro caixa e a soma não avançou em %1 segundos."
                                           " Nada foi lido: tente de novo em alguns instantes.")
                                .arg(Db::kEsperaInterativaSegundos));
        }
        if (!aviso.passo(semAvanco, kOlhadasSemAvanco))
            throw Db::Error(QStringLiteral("A espera pela soma do livro caixa foi cancelada. Nada foi lido."));
        QThread::msleep(kIntervaloVezMs);
    }
}

QList<QDate> DiasDivergentes(QSqlDatabase db)
{
    AtualizaResumo(db);
    using Chave = std::tuple<QDate, qint64, int>;
    using Somas = std::tuple<qint64, qint64, qint64>;
    const auto le = [&](const QString &sql, const QVariantList &valores) {
        QMap<Chave, Somas> m;
        QSqlQuery q = Db::exec(sql, valores, db);
        while (q.next()) {
            Somas &s = m[{q.value(0).toDate(), q.value(1).toLongLong(), q.value(2).toInt()}];
            std::get<0>(s) += q.value(3).toLongLong();
            std::get<1>(s) += q.value(4).toLongLong();
            std::get<2>(s) += q.value(5).toLongLong();
        }
        return m;
    };
    QStringList partes;
    QVariantList valores;
    for (const Tipo &t : tipos())
        partes << somasDoDia(t, t.data + QStringLiteral(" IS NOT NULL"), valores);
    const QMap<Chave, Somas> dasLinhas = le(partes.join(QStringLiteral(" UNION ALL ")), valores);
    const QMap<Chave, Somas> doResumo =
        le(QStringLiteral("SELECT dia, codbanco, origem, entrada, saida, linhas FROM livrocaixadia"), {});
    QList<QDate> dias;
    for (auto it = dasLinhas.begin(); it != dasLinhas.end(); ++it)
        if (doResumo.value(it.key()) != it.value())
            dias << std::get<0>(it.key());
    for (auto it = doResumo.begin(); it != doResumo.end(); ++it)
        if (!dasLinhas.contains(it.key()) && it.value() != Somas{})
            dias << std::get<0>(it.key());
    std::sort(dias.begin(), dias.end());
    dias.erase(std::unique(dias.begin(), dias.end()), dias.end());
    return dias;
}

Saldos::Periodo Figuras(const Filtro &f)
{
    QSqlDatabase db = Db::main();
    AtualizaResumo(db);
    // Whole centavos summed as whole numbers and read as text: a sum the
    // driver reads as a double loses the centavo past 90 trillion.
    QString sql = QStringLiteral("SELECT CAST(IFNULL(SUM(IF(dia < ?, entrada - saida, 0)), 0) AS CHAR),"
                                 " CAST(IFNULL(SUM(IF(dia >= ?, entrada, 0)), 0) AS CHAR),"
                                 " CAST(IFNULL(SUM(IF(dia >= ?, saida, 0)), 0) AS CHAR)"
                                 " FROM livrocaixadia WHERE dia <= ?");
    QVariantList valores{f.d1, f.d1, f.d1, f.d2};
    sql += resumoDoFiltro(f, valores);
    const std::optional<QSqlRecord> r = Db::first(sql, valores, db);
    Saldos::Periodo p;
    if (r) {
        p.anterior = Db::centavos(r->value(0));
        p.creditos = Db::centavos(r->value(1));
        p.debitos = Db::centavos(r->value(2));
    }
    return p;
}

qint64 SaldoAnterior(const Filtro &f)
{
    QVariantList valores;
    QStringList partes;
    for (const Tipo &t : tipos()) {
        if (!entraNoFiltro(t, f))
            continue;
        valores << f.d1;
        partes << QStringLiteral("SELECT IFNULL(SUM(%1), 0) - IFNULL(SUM(%2), 0) AS s FROM ").arg(t.entrada, t.saida)
                      + t.de + onde(t, f, t.data + QStringLiteral(" < ?"), valores);
    }
    return Db::centavos(Db::scalar(QStringLiteral("SELECT CAST(IFNULL(SUM(s), 0) AS CHAR) FROM (")
                                       + partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") t"),
                                   valores));
}

Saldos::Periodo Totais(qint64 anterior, const QList<Linha> &linhas)
{
    Saldos::Periodo p;
    p.anterior = anterior;
    for (const Linha &l : linhas) {
        p.creditos += l.entrada;
        p.debitos += l.saida;
    }
    return p;
}

Resultado Pesquisa(const Filtro &f)
{
    Resultado r;
    r.linhas = leLinhas(f, f.d1, f.d2);
    r.saldos = Totais(Figuras(f).anterior, r.linhas);
    return r;
}

QList<Linha> LinhasDoDia(const Filtro &f, const QDate &dia)
{
    return leLinhas(f, dia, dia);
}

QList<Linha> Pagina(const Filtro &f, const std::optional<Linha> &depois, int quantas)
{
    // Each kind reads only up to the day the page can reach, not the rest
    // of the period. The daily counts may lag a write made since they were
    // summed: a page that comes out short is read again to the period's end.
    const QDate ate = fimDaPagina(f, depois ? std::optional(depois->data) : std::nullopt, quantas);
    QList<Linha> linhas = lePagina(f, depois, quantas, ate);
    if (linhas.size() < quantas && ate < f.d2)
        linhas = lePagina(f, depois, quantas, f.d2);
    return linhas;
}

QSqlRecord ModeloDeLinha(const QString &campoCodigo)
{
    QSqlRecord modelo;
    modelo.append(QSqlField(QStringLiteral("data"), QMetaType(QMetaType::QDate)));
    modelo.append(QSqlField(campoCodigo, QMetaType(QMetaType::QString)));
    modelo.append(QSqlField(QStringLiteral("origem_destino"), QMetaType(QMetaType::QString)));
    modelo.append(QSqlField(QStringLiteral("historico"), QMetaType(QMetaType::QString)));
    modelo.append(QSqlField(QStringLiteral("entrada"), QMetaType(QMetaType::Double)));
    modelo.append(QSqlField(QStringLiteral("saida"), QMetaType(QMetaType::Double)));
    return modelo;
}

} // namespace LivroCaixa
