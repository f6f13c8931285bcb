#pragma once
#include "platform/db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

// The filters of the order consultation, as chosen on its screen.
struct FiltroConsulta
{
    enum class Texto { Cliente, Pedido, Fantasia };
    enum class Faturamento { Faturados, NaoFaturados, Todos };
    enum class Tipo { Interno, Externo, PreVenda, Todos };
    enum class Operacao { Orcamento, Venda, Servico, Todos };
    enum class Bruto { Bruto, NaoBruto, Todas };

    QDate de, ate;
    Texto texto = Texto::Cliente;
    QString digitado;
    Faturamento faturamento = Faturamento::Todos;
    Tipo tipo = Tipo::Todos;
    Operacao operacao = Operacao::Todos;
    Bruto bruto = Bruto::Todas;
    std::optional<int> vendedor;   // only this seller's orders
};

// A statement with its bound values.
struct SqlConsulta
{
    QString sql;
    QVariantList valores;
};

// The order list (`qryEst`) of the filters, one page of it, newest first
// by number ("Cliente") or by date ("Pedido", "Fantasia").
SqlConsulta SqlListaPedidos(const FiltroConsulta &f, int limite, int deslocamento);
// Count and sum of the net values of the same orders (`qryTotal`).
SqlConsulta SqlTotalPedidos(const FiltroConsulta &f);

// Report wording of the chosen filters.
QString RotuloOperacao(FiltroConsulta::Operacao o);
QString RotuloFaturamento(FiltroConsulta::Faturamento f);

// The consultation's changes to stored orders.
class AlteracaoConsulta
{
public:
    explicit AlteracaoConsulta(QSqlDatabase db = Db::main());

    // The order has been billed, or already has instalments: it can no
    // longer be deleted.
    bool JaGerouFinanceiro(qint64 numped) const;

    // Deletes an unbilled order, quote or service order with its lines,
    // gives back the stock its ledger says it took (once), and leaves no
    // plan rows or pending receivable behind. One transaction. Throws
    // RecusaPedido when it was billed meanwhile.
    void ExcluiPedido(qint64 numped);

    // The quote becomes a sale that counts, billed by the plan, and takes
    // its items' stock with its ledger rows as a sale does under the shop's
    // "Verifica estoque na venda": "Sim", each line at once ('PN'), refused
    // below zero; "Não", as billing takes a sale's ('SP', never refused).
    // Run by the till's plan when it concludes, in its transaction, after it
    // read the quote again under lock and compared it with what the dialog
    // showed. Throws RecusaPedido when the order is no longer a quote,
    // EstoqueInsuficiente when a product's stock cannot cover its lines
    // under "Sim" (nothing changes then).
    void ConverteOrcamentoEmVenda(qint64 numped, const QString &codUsuario, const QString &nomeUsuario);

private:
    QSqlDatabase m_db;
};

// The profile of the user may turn quotes into sales (`AlteraOrcamento`).
bool PodeAlterarOrcamento(const QString &codUsuario, QSqlDatabase db = Db::main());
