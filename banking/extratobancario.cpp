#include "banking/extratobancario.h"

#include "banking/recusa.h"
#include "banking/tamanhotexto.h"

#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"
#include "till/planocaixa.h"

namespace ExtratoBancario {

QList<QSqlRecord> Linhas(int banco, const QDate &d1, const QDate &d2)
{
    return Db::rows(QStringLiteral("SELECT e.CodExtrato AS codextrato, e.DtMov AS dtmov, b.banco,"
                                   " CASE WHEN e.Tipo = 'D' THEN IFNULL(e.Valor, 0) ELSE 0 END AS debito,"
                                   " CASE WHEN e.Tipo = 'C' THEN IFNULL(e.Valor, 0) ELSE 0 END AS credito,"
                                   " e.Tipo AS tipo, e.Historico AS historico, e.CodUsuario AS codusuario,"
                                   " e.Usuario AS usuario, e.DtLancamento AS dtlancamento,"
                                   " e.HrLancamento AS hrlancamento"
                                   " FROM extratobancario e JOIN cadbanco b ON b.codbanco = e.CodBanco AND b.caixa = 'N'"
                                   " WHERE e.CodBanco = ? AND e.DtMov BETWEEN ? AND ? AND e.Tipo IN ('C', 'D')"
                                   " ORDER BY e.DtMov, e.CodExtrato"),
                    {banco, d1, d2});
}

Saldos::Periodo Saldo(int banco, const QDate &d1, const QDate &d2, QDate *ultimaAntes)
{
    // Summed in centavos per line, so the balances are the sums of the
    // figures the lines show.
    const auto r = Db::first(
        QStringLiteral("SELECT"
                       " IFNULL(SUM(CASE WHEN e.DtMov < ? AND e.Tipo = 'C' THEN ROUND(e.Valor * 100) END), 0),"
                       " IFNULL(SUM(CASE WHEN e.DtMov < ? AND e.Tipo = 'D' THEN ROUND(e.Valor * 100) END), 0),"
                       " IFNULL(SUM(CASE WHEN e.DtMov >= ? AND e.Tipo = 'C' THEN ROUND(e.Valor * 100) END), 0),"
                       " IFNULL(SUM(CASE WHEN e.DtMov >= ? AND e.Tipo = 'D' THEN ROUND(e.Valor * 100) END), 0),"
                       " MAX(CASE WHEN e.DtMov < ? THEN e.DtMov END)"
                       " FROM extratobancario e JOIN cadbanco b ON b.codbanco = e.CodBanco AND b.caixa = 'N'"
                       " WHERE e.CodBanco = ? AND e.DtMov <= ?"),
        {d1, d1, d1, d1, d1, banco, d2});
    Saldos::Periodo p;
    if (r) {
        p.anterior = r->value(0).toLongLong() - r->value(1).toLongLong();
        p.creditos = r->value(2).toLongLong();
        p.debitos = r->value(3).toLongLong();
        if (ultimaAntes)
            *ultimaAntes = r->value(4).toDate();
    }
    return p;
}

qint64 Grava(const Lancamento &l)
{
    // The kit's reader: an amount with more decimals than centavos or one the
    // column cannot keep is refused here as on the screen.
    const LeituraNumero lido = LeDinheiro(l.valor, QStringLiteral("Valor"));
    if (!lido.ok)
        throw Recusa(lido.mensagem);
    const qint64 centavos = lido.unidades;
    if (centavos <= 0)
        throw Recusa(QStringLiteral("Por favor, informe um valor válido."));
    if (!l.dtMov.isValid())
        throw Recusa(QStringLiteral("Por favor, informe uma data de movimentação válida."));
    if (!DataNoIntervalo(l.dtMov))
        throw Recusa(MensagemIntervaloDatas(QStringLiteral("Dt. Movimentação")));
    if (l.tipo != QLatin1String("C") && l.tipo != QLatin1String("D"))
        throw Recusa(QStringLiteral("Por favor, informe o tipo do lançamento (Crédito ou Débito)."));
    if (!Db::first(QStringLiteral("SELECT codbanco FROM cadbanco WHERE codbanco = ? AND caixa = 'N'"), {l.banco}))
        throw Recusa(QStringLiteral("A conta %1 não é uma conta bancária cadastrada.").arg(l.banco));
    const QString historico = l.historico.trimmed().toUpper();
    ConfereTamanho(historico, QStringLiteral("Histórico"), 200);
    const double valor = double(centavos) / 100.0;
    if (l.codigo == 0)
        return Db::exec(QStringLiteral("INSERT INTO extratobancario (CodBanco, DtMov, Tipo, Valor, Historico,"
                                       " DtLancamento, HrLancamento, CodUsuario, Usuario)"
                                       " VALUES (?, ?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?, ?)"),
                        {l.banco, l.dtMov, l.tipo, valor, historico, Session::CodUsuario.toInt(), Session::NomeUsuario})
            .lastInsertId()
            .toLongLong();
    Db::exec(QStringLiteral("UPDATE extratobancario SET DtMov = ?, Tipo = ?, Valor = ?, Historico = ?"
                            " WHERE CodExtrato = ?"),
             {l.dtMov, l.tipo, valor, historico, l.codigo});
    return l.codigo;
}

void Exclui(qint64 codigo)
{
    Db::exec(QStringLiteral("DELETE FROM extratobancario WHERE CodExtrato = ?"), {codigo});
}

void Imprime(TextPrinter &rd, const Cabecalho &c, qint64 anterior, const QList<QSqlRecord> &linhas)
{
    const TextStyle k17{17};
    TextStyle negrito17{17};
    negrito17.bold = true;
    const QString traco(96, QLatin1Char('-'));
    rd.setTitle(QStringLiteral("Extrato Bancário"));
    rd.setPageStart([&rd, c, k17, traco](int pagina) {
        TextStyle titulo;
        titulo.expanded = true;
        rd.impc(1, 45, QStringLiteral("Extrato Bancário"), titulo);
        TextStyle negrito12{12};
        negrito12.bold = true;
        rd.impc(2, 45, QStringLiteral("Banco: ") + c.banco, negrito12);
        rd.impd(2, 95, TextoPagina(QStringLiteral("Página: "), pagina), k17);
        rd.impc(3, 45, QStringLiteral("Agencia: ") + c.agencia + QStringLiteral(" - Conta: ") + c.conta);
        rd.impc(4, 45, QStringLiteral("Período: ") + c.d1 + QStringLiteral(" a ") + c.d2);
        rd.impf(6, 1, QStringLiteral("Data"), k17);
        rd.impf(6, 10, QStringLiteral("Histórico"), k17);
        rd.impf(6, 68, QStringLiteral("Débito"), k17);
        rd.impf(6, 78, QStringLiteral("Crédito"), k17);
        rd.impf(6, 88, QStringLiteral("Saldo"), k17);
        rd.imp(7, 1, traco);
    });
    rd.abrir();
    // A balance ends at 94 with its C or D at 96; one not above zero is
    // printed as it is, with its sign, in red.
    auto saldo = [&rd](int linha, qint64 centavos, TextStyle estilo) {
        if (centavos <= 0)
            estilo.color = Qt::red;
        rd.impd(linha, 94, FormatFloat(QStringLiteral("##,##0.00"), double(centavos) / 100.0), estilo);
        rd.impd(linha, 96, centavos > 0 ? QStringLiteral(" C") : QStringLiteral(" D"), estilo);
    };
    LinhasRelatorio avanca(rd, 8, 63);
    if (!linhas.isEmpty()) {
        rd.impf(LinhaAtual, 10, QStringLiteral("Saldo Anterior"), negrito17);
        saldo(LinhaAtual, anterior, negrito17);
        avanca.proxima();
    }
    QList<QPair<qint64, qint64>> valores;
    for (const QSqlRecord &r : linhas)
        valores.append({Centavos(r.value(QStringLiteral("credito")).toDouble()),
                        Centavos(r.value(QStringLiteral("debito")).toDouble())});
    const QList<qint64> corridos = Saldos::Acumulados(anterior, valores);
    qint64 creditos = 0, debitos = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const QSqlRecord &r = linhas[i];
        rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtmov"))), k17);
        rd.impf(LinhaAtual, 10, r.value(QStringLiteral("historico")).toString().left(30), k17);
        rd.impval(LinhaAtual, 68, QStringLiteral("##,##0.00"), double(valores[i].second) / 100.0, k17);
        rd.impval(LinhaAtual, 78, QStringLiteral("##,##0.00"), double(valores[i].first) / 100.0, k17);
        saldo(LinhaAtual, corridos[i], k17);
        creditos += valores[i].first;
        debitos += valores[i].second;
        avanca.proxima();
    }
    rd.imp(LinhaAtual, 1, traco);
    avanca.proxima(2);
    TextStyle negrito12{12};
    negrito12.bold = true;
    rd.impf(LinhaAtual, 1, QStringLiteral("Resumo.....:"), negrito12);
    const QList<QPair<QString, qint64>> resumo = {{QStringLiteral("Débitos....:"), debitos},
                                                 {QStringLiteral("Créditos...:"), creditos},
                                                 {QStringLiteral("Saldo Final:"), anterior + creditos - debitos}};
    for (const auto &[rotulo, valor] : resumo) {
        avanca.proxima();
        rd.impf(LinhaAtual, 1, rotulo, negrito12);
        rd.impval(LinhaAtual, 30, QStringLiteral("##,##0.00"), double(valor) / 100.0, negrito12);
    }
}

} // namespace ExtratoBancario
