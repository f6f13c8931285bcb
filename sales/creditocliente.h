#pragma once
// The customer's credit before a line goes into an order: a title overdue by
// five days or more, or a credit limit that does not cover the open titles
// plus the line, refuses the line unless a release (`liberacoes`) exists for
// this customer and this order.
//
// Titles considered: those with a payment kind (`moeda` neither null nor 0,
// so an order's pending parcel 0 is left out) whose kind is not cash ('D').

#include <QSqlDatabase>
#include <QString>

#include "platform/db.h"

namespace CreditoCliente {

// The facts the check needs, read from the database by LeSituacao.
struct Situacao
{
    bool titulosEmAtraso = false;   // an unpaid title due 5 days or more ago
    double emAberto = 0;            // sum of the unpaid titles
    double limcred = 0;             // cadcliente.limcred (null counts as 0)
    bool liberado = false;          // a release for this customer and order
};

// What the sales screen does with its Save button after the check.
enum class Salvar { Habilita, Mantem, Desabilita };

struct Resultado
{
    bool aceito = false;
    Salvar salvar = Salvar::Mantem;
    QString mensagem;   // the warning to show (caption "Atenção") when refused
};

inline const QString kMsgAtraso = QStringLiteral("Existem títulos em atraso deste cliente.");
inline const QString kMsgLimite = QStringLiteral("Cliente sem limite de crédito suficiente para esta operação");

// The decision alone: overdue titles refuse unless released; then a limit
// that covers open + the line accepts (and enables Save); otherwise a release
// accepts (Save keeps its state) and its absence refuses (Save disabled).
Resultado Avalia(const Situacao &situacao, double totalLinha);

// Reads the customer's titles, limit and release for the order. Overdue is
// counted in the server's days (datediff(current_date, dtvencimento) >= 5).
Situacao LeSituacao(int codcli, qint64 numped, QSqlDatabase db = Db::main());

// The screen's call at item insert: customer code, order number and the line
// total (edtTotal). Statements are read-only.
Resultado VerificaCreditoCliente(int codcli, qint64 numped, double totalLinha, QSqlDatabase db = Db::main());

} // namespace CreditoCliente
