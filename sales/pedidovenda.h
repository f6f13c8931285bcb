#pragma once
#include "platform/db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A write the order rules refuse; `what()` is the message for the person.
class RecusaPedido : public std::runtime_error
{
public:
    explicit RecusaPedido(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A line with neither a unit price nor a total: every writer refuses it,
// whatever screen (or none) called.
inline const QString kMsgItemSemPreco =
    QStringLiteral("O item não tem preço: entraria com preço unitário 0,000 e total 0,00. Nada foi gravado.");

// A line priced below zero: the item editor's boxes take no negative, and an
// exchange line turns its sign only through TrocaItem, so a caller that
// hands a negative price or total would lower the order (and take stock)
// without any exchange behind it.
inline const QString kMsgItemPrecoNegativo =
    QStringLiteral("O preço unitário e o total do item não podem ser negativos. Nada foi gravado.");

// An order's totals are sums of its lines, stored: once a line is written
// (`coditem`, inserted or changed, in the order's own transaction), a sum
// of the order's lines that passes what a money column keeps is refused
// naming the line's box as its screen shows it (`campo`), so the
// transaction is undone and nothing is written. `expressoes` are the lines'
// figures summed into the header (the net vlliq; a gross figure where the
// header keeps one). Added in exact centavos (Db::somaCentavos). Throws
// RecusaPedido.
void ConfereTotaisDasLinhas(qint64 numped, qint64 coditem, const QString &campo, QSqlDatabase db,
                            const QStringList &expressoes = {QStringLiteral("vlliq")});
// The gross of a sales line as the header's vltotal sums it: its net total
// before its discount percentage.
inline const QString kBrutoDaLinha = QStringLiteral("vlliq / NULLIF((100 - IFNULL(vldesc, 0)) / 100, 0)");

// The product has less physical stock than the line asks for.
class EstoqueInsuficiente : public RecusaPedido
{
public:
    explicit EstoqueInsuficiente(int codprod);
    EstoqueInsuficiente(int codprod, const QString &mensagem) : RecusaPedido(mensagem), m_codprod(codprod) {}
    int codprod() const { return m_codprod; }

private:
    int m_codprod;
};

// The header fields typed on the sales screen.
struct CabecalhoPedido
{
    int codcli = 0;
    int codfunc = 0;
    double indice = 0;
    bool bruto = false;
    QString obs1;
};

// One order line as the item editor priced it.
struct ItemPedido
{
    int codprod = 0;
    double qt = 0;
    double punit = 0;
    double ptabela = 0;
    double vldesc = 0;
    double vlliq = 0;
    double pcusto = 0;
    double vllucro = 0;
    double perlucro = 0;
    double vllucroreal = 0;
    double perlucroreal = 0;
    double indouro = 0;
    double vlcomissao = 0;
    int codfunc = 0;
    QString vendaemouro;
};

// What a changed line now holds (the product stays).
struct AlteracaoItem
{
    double qt = 0;
    double punit = 0;
    double vldesc = 0;
    double vlliq = 0;
    double vllucro = 0;
    double perlucro = 0;
    double vllucroreal = 0;
    double perlucroreal = 0;
    double indouro = 0;
};

// The order's figures, summed over its lines.
struct TotaisPedido
{
    int qtItens = 0;
    double qtPecas = 0;
    double totalLiquido = 0;
    double desconto = 0;   // what the lines' discounts took off, to the centavo (cut)
    double totalBruto = 0;
    double vlcusto = 0;
    double vlcomissao = 0;
    double vlpcustovenda = 0;
    double perlucro = 0;
    double vlpcustovendareal = 0;
    double perlucroreal = 0;
    double miudeza = 0;   // lines of 'M' products
    double corrente = 0;  // lines of 'C' products
};

// A sales order ('V') from its creation to its save or cancel, and the
// cancelling of a stored order. No widgets: the sales screen, the cancel
// screen, the tests and the benchmark call it.
//
// Physical stock follows the lines: a line of a resale product stored while
// stock is checked books its 'PN' movement (naming the line) through the
// stock ledger writer, which takes the quantity from `cadprod.qtestoque` at
// once and refuses to take it below zero. Changing or exchanging a line books
// the change ('PN' for more taken, 'EN' for what comes back); deleting it
// books its reversal ('EN'), so the ledger keeps the sale and its reversal;
// cancelling the order gives back exactly what its rows say. A line stored while stock is not checked takes nothing (billing
// lowers the stock later). Every operation of several statements is one
// transaction. Every write of a line or of the header runs through the rule
// of the order's total (TotalPedido, sales/totalpedido.h): refused whole
// (TotalPedido::PedidoFechado) once the till has planned the order, and the
// pending total of a billed order follows the lines in the same transaction.
class PedidoVenda
{
public:
    // `tipo`: the kind and status of the documents written, 'V' a sale, 'O'
    // a quote (the quote screen stores its quotes through the same rules,
    // with no stock checked and no profit or commission on its lines).
    explicit PedidoVenda(QSqlDatabase db = Db::main(), const QString &tipo = QStringLiteral("V"));

    // Who writes: the login's user code and name (defaults: the session's).
    void setUsuario(const QString &codUsuario, const QString &nomeUsuario);

    // A new sales header; the number is the database's.
    qint64 Cria(const QDate &dtpedido, double indice, int lote, int codfunc = 0);

    // Stores a line (and, when `verEstoque` and the product is for resale,
    // takes its stock and writes its ledger row) and rewrites the header's
    // fields and totals. Throws RecusaPedido (quantity not above 0, unknown
    // product, EstoqueInsuficiente), Db::Error; nothing is stored then.
    qint64 InsereItem(qint64 numped, const CabecalhoPedido &cabecalho, const ItemPedido &item, bool verEstoque);

    // New quantity, price and profit of a line; stock and ledger follow the
    // quantity when the line took stock; the header's figures follow the
    // lines (as after a line's deletion).
    void AlteraItem(qint64 coditem, const AlteracaoItem &alteracao);

    // "Lançar como Troca": quantity, price and total change sign; a line
    // that took stock now gives it back (and the piece taken back raises it);
    // the header's figures follow the lines.
    void TrocaItem(qint64 coditem);

    // Deletes a line, gives back its stock with an 'EN' row, rewrites the
    // header's totals.
    void ExcluiItem(qint64 numped, qint64 coditem);

    // Writes the header fields and the totals; stamps the products' last
    // sale and the customer's last visit. Returns the net total.
    double Grava(qint64 numped, const CabecalhoPedido &cabecalho);

    // The header fields only (the commission choice posts them).
    void GravaCabecalho(qint64 numped, const CabecalhoPedido &cabecalho);

    // The sales screen's cancel: what billing applied of an exchange or
    // credit undone (a billed order), the order's stock back, its ledger
    // rows, lines, header and pending total gone, and the event in
    // `log_sistema` (none when `log` is empty).
    void Cancela(qint64 numped, const QString &log);

    // Deletes the header when the order has no line and is not billed (an
    // order given up before its first line). Returns true when deleted.
    bool DescartaSeVazio(qint64 numped);

    TotaisPedido Totais(qint64 numped) const;

private:
    // What a line holds taken from the stock: its 'PN', 'EN' and 'SP' rows
    // summed (locks the line). Nothing when it took no stock.
    struct Baixa
    {
        int codprod = 0;
        qint64 numped = 0;
        int codcli = 0;
        double qt = 0;
        bool naFatura = false;   // billing took it, not the line
    };
    std::optional<Baixa> baixaDaLinha(qint64 coditem);
    static void lancaFatura(QSqlDatabase db, const Baixa &b, qint64 coditem, double qt, const QString &codUsuario,
                            const QString &usuario);
    void mudaQuantidade(qint64 coditem, double novaQt);
    void reescreveTotais(qint64 numped, const CabecalhoPedido *cabecalho, bool vltotalComDesconto);
    // Undoes the order's ledger rows ('PN' at the lines, 'SP' at billing):
    // the stock they took comes back and the rows go.
    void devolveEstoquePedido(qint64 numped);

    QSqlDatabase m_db;
    QString m_codUsuario;
    QString m_nomeUsuario;
    QString m_tipo;

    friend class CancelamentoPedido;
    friend class AlteracaoConsulta;
};

// The order cancelling screen's work on a stored order.
class CancelamentoPedido
{
public:
    explicit CancelamentoPedido(QSqlDatabase db = Db::main());

    // The order has an invoice (it is kept, out of the statistics).
    bool TemNota(qint64 numped) const;

    // Undoes what billing applied of an exchange or credit (used goods
    // leave stock, the exchange opens again), gives the order's stock back
    // and removes its pending receivable
    // (except an internal sale while stock is not checked, which keeps its
    // receivable), deletes its ledger rows, and deletes the order, or, with
    // an invoice, takes it out of the statistics. A billed order without
    // invoice keeps its header, out of the statistics and with its figures
    // at zero. One transaction, under the order's row lock: an order planned
    // meanwhile (at another workstation too) is refused, RecusaPedido "Não
    // posso mais excluir. Já foi gerado financeiro.", and nothing changes.
    void Cancela(qint64 numped, bool verEstoque);

private:
    // Inside Cancela's transaction, after the order's lock.
    bool JaGerouFinanceiro(qint64 numped, bool faturado) const;

    QSqlDatabase m_db;
};
