#pragma once
#include "shell/searchdialog.h"

// "Altera Cliente": another customer for an unbilled order; the order's
// header and lines take the chosen customer.
class TfrmAlteraCliente : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmAlteraCliente(QWidget *owner = nullptr);
    // The order whose customer changes (none: the list only shows customers).
    void setPedido(qint64 numped) { m_numped = numped; }
    qint64 pedido() const { return m_numped; }

private:
    void escolhe(const QVariant &codcli);
    qint64 m_numped = 0;
};

// Gives an unbilled order (header and lines) another customer, in one
// transaction. False when the order is gone or already billed.
bool AlteraClientePedido(qint64 numped, int codcli);
