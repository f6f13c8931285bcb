#include "platform/marcalivrocaixa.h"

#include "platform/emtransacao.h"
#include "platform/listachaves.h"

#include <stdexcept>

namespace MarcaLivroCaixa {

namespace {

// The numbers in livrocaixasujo.fonte are what the cash book's summing reads
// back: 1 payables, 2 receivables, 3 cash movements, 4 deposits, 5 own
// cheques, 6 a cheque line a deposit holds (codrec instead of a day), 0
// every day (Tudo).

// Each counted table: the statements that mark the days of the rows a
// condition selects ("%C" stands for it). The rows are read locked, as the
// write that follows would lock them, so the day read is the one the write
// changes and two writers of one row wait for each other instead of both
// reading it and then both asking to write it.
QStringList comandos(Tabela t)
{
    switch (t) {
    case Tabela::Pagar:
        return {QStringLiteral("INSERT INTO livrocaixasujo (dia, fonte) SELECT DISTINCT dtpagamento, 1 FROM contaspagar"
                               " WHERE dtpagamento IS NOT NULL AND (%C) FOR UPDATE")};
    case Tabela::Receber:
        // A settled line marks its day; a line a deposit holds marks itself
        // (6), since the deposit's amount counts the cheques it settled and
        // still holds and the summing finds the deposit's day from the line.
        // Both in one statement, one reading of the rows: a line can give
        // either mark or both. The condition names the table's own columns,
        // so the two kinds are numbered under a name no table has.
        return {QStringLiteral("INSERT INTO livrocaixasujo (dia, fonte, codrec)"
                               " SELECT DISTINCT IF(zmarca.zfonte = 2, dtquitacao, NULL), zmarca.zfonte,"
                               " IF(zmarca.zfonte = 6, codrec, NULL)"
                               " FROM contasreceber JOIN (SELECT 2 AS zfonte UNION ALL SELECT 6) zmarca"
                               " ON IF(zmarca.zfonte = 2, dtquitacao IS NOT NULL, CodDeposito IS NOT NULL)"
                               " WHERE (%C) FOR UPDATE")};
    case Tabela::Movimento:
        return {QStringLiteral("INSERT INTO livrocaixasujo (dia, fonte) SELECT DISTINCT DtMov, 3 FROM MovCaixa"
                               " WHERE DtMov IS NOT NULL AND (%C) FOR UPDATE")};
    case Tabela::Deposito:
        return {QStringLiteral("INSERT INTO livrocaixasujo (dia, fonte) SELECT DISTINCT DtReal, 4 FROM deposito"
                               " WHERE DtReal IS NOT NULL AND (%C) FOR UPDATE")};
    case Tabela::ItemDeposito:
        return {QStringLiteral("INSERT INTO livrocaixasujo (dia, fonte) SELECT DISTINCT DtReal, 4 FROM deposito"
                               " WHERE DtReal IS NOT NULL AND CodDeposito IN"
                               " (SELECT CodDeposito FROM depositoitens WHERE %C) FOR UPDATE")};
    case Tabela::ChequeProprio:
        return {QStringLiteral("INSERT INTO livrocaixasujo (dia, fonte) SELECT DISTINCT DtPagamento, 5 FROM cadchequeproprio"
                               " WHERE DtPagamento IS NOT NULL AND (%C) FOR UPDATE")};
    }
    return {};
}

void exigeTransacao(QSqlDatabase db)
{
    // Outside a transaction the mark and the write could part (one committed,
    // the other not): the book would keep a stale day.
    if (!Db::emTransacaoAberta(db))
        throw std::logic_error("MarcaLivroCaixa: marcas fora de uma transação");
}

struct Nome
{
    const char *tabela;
    const char *chave;
};

const Nome &nome(Tabela t)
{
    static const Nome nomes[] = {
        {"contaspagar", "coddebito"}, {"contasreceber", "codrec"},    {"movcaixa", "codmov"},
        {"deposito", "CodDeposito"},  {"depositoitens", "CodItem"}, {"cadchequeproprio", "CodCheque"},
    };
    return nomes[int(t)];
}

} // namespace

void Linhas(Tabela t, const QString &condicao, const QVariantList &valores, QSqlDatabase db)
{
    exigeTransacao(db);
    for (QString sql : comandos(t)) {
        sql.replace(QLatin1String("%C"), condicao);
        Db::exec(sql, valores, db);
    }
}

int Apaga(Tabela t, const QString &condicao, const QVariantList &valores, QSqlDatabase db)
{
    Linhas(t, condicao, valores, db);
    return Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(nome(t).tabela) + QStringLiteral(" WHERE ") + condicao,
                    valores, db)
        .numRowsAffected();
}

void Chaves(Tabela t, const QList<qint64> &chaves, QSqlDatabase db)
{
    exigeTransacao(db);
    const QString chave = QLatin1String(nome(t).chave);
    for (qsizetype i = 0; i < chaves.size(); i += 1000) {
        const QList<qint64> parte = chaves.mid(i, 1000);
        Linhas(t, chave + QStringLiteral(" IN (") + Db::placeholders(parte.size()) + QLatin1Char(')'), Db::values(parte),
               db);
    }
}

void ReceberInserido(qint64 codrec, bool quitado, bool emDeposito, QSqlDatabase db)
{
    exigeTransacao(db);
    // What the receivables' statement above marks: a settled line's day
    // (dtquitacao), a line a deposit holds (CodDeposito).
    if (quitado || emDeposito)
        Chaves(Tabela::Receber, {codrec}, db);
}

namespace {

// Where the counted rows name a register's code: the table, its column and,
// for the bank register, whose code is text, how the code is read there.
struct Referencia
{
    Tabela tabela;
    const char *coluna;
    bool codigoComoNumero = false;
};

struct Registro
{
    const char *tabela;
    const char *chave;
    QList<Referencia> referencias;
};

const Registro &registro(Cadastro c)
{
    static const Registro registros[] = {
        {"cadfornec", "codfornec", {{Tabela::Pagar, "codfornec"}}},
        {"cadfunc", "codfunc", {{Tabela::Pagar, "codfunc"}, {Tabela::Receber, "codfunc"}}},
        {"cadcliente", "codcli", {{Tabela::Pagar, "codcli"}, {Tabela::Receber, "codcli"}}},
        {"cadcontagerencial", "codconta", {{Tabela::Receber, "codconta"}}},
        // Deposits and own cheques hold the bank's code as a number.
        {"bancos", "codbanco", {{Tabela::Deposito, "NumBanco", true}, {Tabela::ChequeProprio, "CodBanco", true}}},
        {"cadbanco", "codbanco", {{Tabela::Movimento, "CodBanco"}}},
    };
    return registros[int(c)];
}

} // namespace

void Codigo(Cadastro c, const QVariant &codigo, QSqlDatabase db)
{
    exigeTransacao(db);
    if (codigo.isNull())
        return;
    for (const Referencia &r : registro(c).referencias)
        Linhas(r.tabela,
               QLatin1String(r.coluna) + (r.codigoComoNumero ? QStringLiteral(" = CAST(? AS UNSIGNED)") : QStringLiteral(" = ?")),
               {codigo}, db);
}

void Codigos(Cadastro c, const QString &condicao, const QVariantList &valores, QSqlDatabase db)
{
    exigeTransacao(db);
    const Registro &reg = registro(c);
    for (const Referencia &r : reg.referencias) {
        const QString chave = r.codigoComoNumero
                                  ? QStringLiteral("CAST(%1 AS UNSIGNED)").arg(QLatin1String(reg.chave))
                                  : QLatin1String(reg.chave);
        Linhas(r.tabela,
               QLatin1String(r.coluna) + QStringLiteral(" IN (SELECT ") + chave + QStringLiteral(" FROM ")
                   + QLatin1String(reg.tabela) + QStringLiteral(" WHERE ") + condicao + QLatin1Char(')'),
               valores, db);
    }
}

std::optional<Cadastro> CadastroDaTabela(const QString &tabela)
{
    for (Cadastro c : {Cadastro::Fornecedor, Cadastro::Funcionario, Cadastro::Cliente, Cadastro::ContaGerencial,
                       Cadastro::Banco, Cadastro::ContaDinheiro})
        if (tabela.compare(QLatin1String(registro(c).tabela), Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

std::optional<Tabela> TabelaContada(const QString &tabela)
{
    for (Tabela t : {Tabela::Pagar, Tabela::Receber, Tabela::Movimento, Tabela::Deposito, Tabela::ItemDeposito,
                     Tabela::ChequeProprio})
        if (tabela.compare(QLatin1String(nome(t).tabela), Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

void Tudo(QSqlDatabase db)
{
    // One row, however many days there are: reading every counted table here
    // would lock (share) each of their rows until the writer commits, and
    // every workstation writing one of them would wait for it.
    Db::exec(QStringLiteral("INSERT INTO livrocaixasujo (dia, fonte) VALUES (NULL, ?)"), {kFonteTudo}, db);
}

QString ComandoTodosOsDias()
{
    // The days the sums hold too, for every table: a day whose rows all went
    // keeps its old sums until it is summed again.
    return QStringLiteral("SELECT DISTINCT dtpagamento, 1 FROM contaspagar WHERE dtpagamento IS NOT NULL"
                          " UNION SELECT DISTINCT dtquitacao, 2 FROM contasreceber WHERE dtquitacao IS NOT NULL"
                          " UNION SELECT DISTINCT DtMov, 3 FROM MovCaixa WHERE DtMov IS NOT NULL"
                          " UNION SELECT DISTINCT DtReal, 4 FROM deposito WHERE DtReal IS NOT NULL"
                          " UNION SELECT DISTINCT DtPagamento, 5 FROM cadchequeproprio WHERE DtPagamento IS NOT NULL"
                          " UNION SELECT DISTINCT r.dia, f.fonte FROM livrocaixadia r CROSS JOIN (SELECT 1 AS fonte UNION"
                          " SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5) f");
}

} // namespace MarcaLivroCaixa
