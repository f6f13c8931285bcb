#pragma once
#include "platform/db.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>
#include <QSqlRecord>
#include <QString>

// What a window read of the rows it is about to settle or pay, checked again
// in the write's own transaction. A window shows a title's amount when it
// opens; between that and the person's last "Sim" another workstation may
// change the amount, settle the title or delete it. Every writer that pays
// what a window read re-reads those rows here, under lock, and refuses the
// whole write when one of them is no longer as read: nobody pays an amount
// they did not see. A window that edits a row and writes it back whole (or
// reverses what it shows) checks every column it shows the same way, so a
// change made meanwhile at another workstation is never written over.
namespace LidoNaTela {

// The rows a settlement pays, each with its amount and its open state, and
// the columns an edit may check (the identifiers come from this fixed list,
// never from a caller's text).
enum class Tabela
{
    Pagar,             // contaspagar: valor, open while dtpagamento is empty and quitado is not 'S'; codfornec
    Receber,           // contasreceber: vlliq, open while dtquitacao is empty; codcli
    Vale,              // vale: valor, open while dtpagamento is empty and quitado is not 'S'; codfunc
    Recibo,            // recibo: its lines' total, open while neither settled nor cancelled; codcliente
    ExtratoBancario,   // extratobancario: Valor, always open; CodBanco
    CreditoCliente,    // credcli: valor, open while DtBaixaCredito is empty; codcli
    ChequeProprio,     // cadchequeproprio: Valor, open (a blank leaf) while DtPagamento is empty; CodBanco
    Pedido,            // pedido: its lines' total (pedidoitens.vlliq, each to its centavo); codcli; the
                       // writer judges the order's state (billed, planned) itself
};

// An order's lines' total for a write's own locking read (ConfereLinha):
// select it as this, with the order's codcli, over
// `pedido p LEFT JOIN pedidoitens i ON i.numped = p.numped ... GROUP BY p.numped FOR UPDATE`
// (a join, so the lines are locked too: one added or removed meanwhile is
// seen, and one being written waits for the write). Read as Db::centavos.
QString TotalDosItens();
inline const QString kColunaTotalDosItens = QStringLiteral("centavositens");

// A row as the window read it: its key, the amount shown, in centavos, and,
// where the window showed whose it is (the supplier of the titles it pays,
// the customer whose titles it receives), that owner: a row moved to another
// owner meanwhile is not settled by this one's payment. An owner stored empty
// is read as 0.
struct Valor
{
    qint64 chave = 0;
    qint64 centavos = 0;
    std::optional<qint64> dono = std::nullopt;
};

enum class Mudanca
{
    Nenhuma,
    Excluido,   // the row is gone
    Quitado,    // settled (or repaid) meanwhile
    Valor,      // still open, at another amount
    Campo,      // a column the window shows holds another value
    Dono,       // now another supplier's, customer's, employee's or account's
};

// The first row, in the order given, that is no longer as the window read it.
struct Conferencia
{
    Conferencia() = default;
    Conferencia(Mudanca m, qint64 k, qint64 l = 0, qint64 a = 0) : mudanca(m), chave(k), lido(l), agora(a) {}

    Mudanca mudanca = Mudanca::Nenhuma;
    Tabela tabela = Tabela::Receber;
    qint64 chave = 0;
    qint64 lido = 0;    // centavos the window read (Dono: the owner it read)
    qint64 agora = 0;   // centavos stored now (Dono: the owner now)
    // Campo: the field as the person reads it and, for a number or a date,
    // what it showed and holds now (a text is only said to have changed).
    QString campo;
    QString antes;
    QString depois;
    bool mudou() const { return mudanca != Mudanca::Nenhuma; }
};

// Reads the rows again locked (FOR UPDATE, in key order, so two writers of
// shared rows wait for each other instead of deadlocking) and compares them
// with what the window read. Only inside an open transaction of `db`: the
// rows stay locked until it ends, so the write that follows changes them as
// checked. `exigeAberto` false: a settled row is no change (a cheque staged
// for a move that its own rules judge), only its amount is.
Conferencia Confere(Tabela t, const QList<Valor> &lidos, QSqlDatabase db = Db::main(), bool exigeAberto = true);

// For a write that reads the row under lock anyway (to take what it copies
// from it): what the window read compared with that row, so the row is read
// once. `agora` is the row as the write read it FOR UPDATE in its open
// transaction, holding at least the table's amount, open-state and owner
// columns (ColunasConferidas), or nothing when it is gone. Not for Recibo,
// whose amount is its lines' total; an order (Pedido) gives its lines'
// total as kColunaTotalDosItens (TotalDosItens()).
Conferencia ConfereLinha(Tabela t, const Valor &lido, const std::optional<QSqlRecord> &agora, bool exigeAberto = true);

// The columns ConfereLinha needs in the row, for a write's own SELECT.
QStringList ColunasConferidas(Tabela t);

// A column a window shows: its name in the table (one of the table's fixed
// list) and its label as the person reads it.
struct Coluna
{
    QString nome;
    QString rotulo;
};

// The row `chave` read again locked, inside the write's open transaction,
// and compared column by column with `lido` (the row as the window read it,
// holding every column named): Excluido when it is gone, else Campo naming
// the first column that no longer holds what was read (NULL only equals
// NULL). A column outside the table's list is a programming error.
Conferencia Confere(Tabela t, qint64 chave, const QSqlRecord &lido, const QList<Coluna> &colunas,
                    QSqlDatabase db = Db::main());

// What a refused write of `quantos` rows leaves, `nome` being how the person
// calls one ("título"): "Nada foi gravado: o título continua em aberto." or
// "... os títulos continuam em aberto.".
QString NadaGravado(const QString &nome, qsizetype quantos = 1);

// The refusal's words, naming the row ("O título 12 foi alterado em outra
// estação ..."), for a write of `quantos` rows.
QString Mensagem(const Conferencia &c, const QString &nome, qsizetype quantos = 1);

// What changed, as the refusals say it after "... depois de lido aqui: ":
// "o valor passou de 50,00 para 500,00", "passou do cliente 30 para o
// cliente 31", "já foi quitado", "não foi encontrado", a column's change.
// For a writer whose row is not "título" (a cheque) and words its own
// refusal around it.
QString OQueMudou(const Conferencia &c);

// The refusal of an edit's save: Mensagem, and that what was typed is still
// on screen.
QString MensagemEdicao(const Conferencia &c, const QString &nome);

} // namespace LidoNaTela
