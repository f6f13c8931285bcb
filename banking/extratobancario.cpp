#include "banking/extratobancario.h"

#include "banking/recusa.h"
#include "banking/tamanhotexto.h"

#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "platform/lidonatela.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"
#include "till/planocaixa.h"
#include "platform/textointeiro.h"

namespace ExtratoBancario {

QList<QSqlRecord> Linhas(int banco, const QDate &d1, const QDate &d2)
{
    return Db::rows(QStringLiteral("SELECT e.CodExtrato AS codextrato, e.DtMov AS dtmov, b.banco,"
                                   " CASE WHEN e.Tipo = 'D' THEN IFNULL(e.Valor, 0) ELSE 0 END AS debito,"
                                   " CASE WHEN e.Tipo = 'C' THEN IFNULL(e.Valor, 0) ELSE 0 END AS credito,"
                                   " e.Tipo AS tipo, e.Historico AS historico, e.CodUsuario AS codusuario,"
                                   " e.Usuario AS usuario, e.DtLancamento AS dtlancamento,"
                                   " e.HrLancamento AS hrlancamento, e.Valor AS valor"
                                   " FROM extratobancario e JOIN cadbanco b ON b.codbanco = e.CodBanco AND b.caixa = 'N'"
                                   " WHERE e.CodBanco = ? AND e.DtMov BETWEEN ? AND ? AND e.Tipo IN ('C', 'D')"
                                   " ORDER BY e.DtMov, e.CodExtrato"),
                    {banco, d1, d2});
}

Saldos::Periodo Saldo(int banco, const QDate &d1, const QDate &d2, QDate *ultimaAntes)
{
    // Summed in centavos per line, so the balances are the sums of the
    // figures the lines show; as whole numbers, and read as one: the server
    // sums doubles as a double, and the driver reads a decimal sum as one,
    // which past 90 trillion reais no longer holds each centavo.
    const auto r = Db::first(
        QStringLiteral("SELECT ")
            + Db::somaCentavos(QStringLiteral("CASE WHEN e.DtMov < ? AND e.Tipo = 'C' THEN e.Valor END")) + QStringLiteral(", ")
            + Db::somaCentavos(QStringLiteral("CASE WHEN e.DtMov < ? AND e.Tipo = 'D' THEN e.Valor END")) + QStringLiteral(", ")
            + Db::somaCentavos(QStringLiteral("CASE WHEN e.DtMov >= ? AND e.Tipo = 'C' THEN e.Valor END")) + QStringLiteral(", ")
            + Db::somaCentavos(QStringLiteral("CASE WHEN e.DtMov >= ? AND e.Tipo = 'D' THEN e.Valor END"))
            + QStringLiteral(", MAX(CASE WHEN e.DtMov < ? THEN e.DtMov END)"
                       " FROM extratobancario e JOIN cadbanco b ON b.codbanco = e.CodBanco AND b.caixa = 'N'"
                       " WHERE e.CodBanco = ? AND e.DtMov <= ?"),
        {d1, d1, d1, d1, d1, banco, d2});
    Saldos::Periodo p;
    if (r) {
        p.anterior = SubtraiCentavosChecada(Db::centavos(r->value(0)), Db::centavos(r->value(1)));
        p.creditos = Db::centavos(r->value(2));
        p.debitos = Db::centavos(r->value(3));
        if (ultimaAntes)
            *ultimaAntes = r->value(4).toDate();
    }
    return p;
}

namespace {

// The columns of a line the screen shows, checked before it is written back or deleted.
const QList<LidoNaTela::Coluna> &colunasDaLinha()
{
    static const QList<LidoNaTela::Coluna> colunas{{QStringLiteral("DtMov"), QStringLiteral("Dt. Movimentação")},
                                                   {QStringLiteral("Tipo"), QStringLiteral("Tipo")},
                                                   {QStringLiteral("Valor"), QStringLiteral("Valor")},
                                                   {QStringLiteral("Historico"), QStringLiteral("Histórico")}};
    return colunas;
}

} // namespace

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
    // The whole line is written back: not over a change another workstation
    // made since the screen read it.
    Db::emTransacao([&] {
        const LidoNaTela::Conferencia c =
            LidoNaTela::Confere(LidoNaTela::Tabela::ExtratoBancario, l.codigo, l.lido, colunasDaLinha());
        if (c.mudou())
            throw Recusa(LidoNaTela::MensagemEdicao(c, QStringLiteral("lançamento")));
        Db::exec(QStringLiteral("UPDATE extratobancario SET DtMov = ?, Tipo = ?, Valor = ?, Historico = ?"
                                " WHERE CodExtrato = ?"),
                 {l.dtMov, l.tipo, valor, historico, l.codigo});
    });
    return l.codigo;
}

void Exclui(qint64 codigo, const QSqlRecord &lido)
{
    Db::emTransacao([&] {
        const LidoNaTela::Conferencia c =
            LidoNaTela::Confere(LidoNaTela::Tabela::ExtratoBancario, codigo, lido, colunasDaLinha());
        if (c.mudou())
            throw Recusa(LidoNaTela::Mensagem(c, QStringLiteral("lançamento")));
        Db::exec(QStringLiteral("DELETE FROM extratobancario WHERE CodExtrato = ?"), {codigo});
    });
}

namespace {

// Where the statement's three figures end and where their heads stand. The
// usual places are the masks' columns (debit from 68, credit from 78, the
// balance ending at 94 with its C or D at 96). At 17 cpi a character is
// 12/17 of a column: from 78 a credit past the mask's nine characters runs
// back over the debit's "0,00" once it has 14 (100.000.000,00), and a
// balance of 15 (-100.000.000,00) meets the credit's last digit with its
// minus, read as one figure. A statement whose figures those places do not hold a blank apart
// takes the history's free columns (the history, cut to 30, ends at 31):
// the debit and the credit end at 59 and 74, each with room for the most
// the "Valor" box takes (9.999.999.999.999,99, 20 characters), the balance
// still at 94 with room for a sum of many of them (26 characters).
struct Colunas
{
    bool usuais;
    int fimDebito, fimCredito;   // the wide places: right-aligned there
    int cabecas[3];              // "Débito", "Crédito", "Saldo"
    bool cabecasADireita;
};
constexpr int kFimSaldo = 94;
constexpr Colunas kUsuais{true, 0, 0, {68, 78, 88}, false};
constexpr Colunas kLargas{false, 59, 74, {59, 74, kFimSaldo}, true};
// The widest figures the usual places hold a blank apart: a credit of 10
// characters (999.999,99) moves one column left of 78, 2.6 columns clear of
// the debit's mask (one of 12, from 1.000.000,00, moves three, less than a
// blank from it); a balance of 14 ending at 94 is 0.8 clear of the credit's
// mask.
constexpr int kCreditoUsual = 10;
constexpr int kSaldoUsual = 14;

} // namespace

void Imprime(TextPrinter &rd, const Cabecalho &c, qint64 anterior, const QList<QSqlRecord> &linhas)
{
    const TextStyle k17{17};
    TextStyle negrito17{17};
    negrito17.bold = true;
    const QString traco(96, QLatin1Char('-'));
    QList<QPair<qint64, qint64>> valores;
    for (const QSqlRecord &r : linhas)
        valores.append({Centavos(r.value(QStringLiteral("credito")).toDouble()),
                        Centavos(r.value(QStringLiteral("debito")).toDouble())});
    const QList<qint64> corridos = Saldos::Acumulados(anterior, valores);
    bool usuais = FormatarCentavos(anterior).size() <= kSaldoUsual;
    for (int i = 0; usuais && i < linhas.size(); ++i)
        usuais = FormatarCentavos(valores[i].first).size() <= kCreditoUsual
                 && FormatarCentavos(corridos[i]).size() <= kSaldoUsual;
    const Colunas &colunas = usuais ? kUsuais : kLargas;

    rd.setTitle(QStringLiteral("Extrato Bancário"));
    rd.setPageStart([&rd, c, k17, traco, &colunas](int pagina) {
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
        const QString cabecas[3] = {QStringLiteral("Débito"), QStringLiteral("Crédito"), QStringLiteral("Saldo")};
        for (int k = 0; k < 3; ++k) {
            if (colunas.cabecasADireita)
                rd.impd(6, colunas.cabecas[k], cabecas[k], k17);
            else
                rd.impf(6, colunas.cabecas[k], cabecas[k], k17);
        }
        rd.imp(7, 1, traco);
    });
    rd.abrir();
    // A balance ends at 94 with its C or D at 96; one not above zero is
    // printed as it is, with its sign, in red.
    auto saldo = [&rd](int linha, qint64 centavos, TextStyle estilo) {
        if (centavos <= 0)
            estilo.color = Qt::red;
        rd.impd(linha, kFimSaldo, FormatarCentavos(centavos), estilo);
        rd.impd(linha, 96, centavos > 0 ? QStringLiteral(" C") : QStringLiteral(" D"), estilo);
    };
    // A debit or a credit in its mask from its usual column, or ending at
    // its wide place.
    auto quantia = [&rd, &colunas, &k17](int usual, int fim, qint64 centavos) {
        if (colunas.usuais)
            rd.impval(LinhaAtual, usual, QStringLiteral("##,##0.00"), double(centavos) / 100.0, k17);
        else
            rd.impd(LinhaAtual, fim, FormatarCentavos(centavos), k17);
    };
    LinhasRelatorio avanca(rd, 8, 63);
    if (!linhas.isEmpty()) {
        rd.impf(LinhaAtual, 10, QStringLiteral("Saldo Anterior"), negrito17);
        saldo(LinhaAtual, anterior, negrito17);
        avanca.proxima();
    }
    qint64 creditos = 0, debitos = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const QSqlRecord &r = linhas[i];
        rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtmov"))), k17);
        rd.impf(LinhaAtual, 10, CortaEmColunas(r.value(QStringLiteral("historico")).toString(), 30), k17);
        quantia(68, colunas.fimDebito, valores[i].second);
        quantia(78, colunas.fimCredito, valores[i].first);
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
        // In the mask's 9 columns from 30, from its centavos; a wider
        // figure starts further left.
        const QString texto = FormatarCentavos(valor);
        rd.impf(LinhaAtual, 30 - std::max<int>(0, int(texto.size()) - 9), texto.rightJustified(9), negrito12);
    }
}

} // namespace ExtratoBancario
