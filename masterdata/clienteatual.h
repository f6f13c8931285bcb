#pragma once
#include <QString>

// The customer the customer register shows right now. The register fills it
// before it opens the card, the route map or an order view; those dialogs
// read it instead of reaching into the register's widgets.
struct ClienteAtual
{
    int codcli = 0;
    QString endereco;   // street
    QString numero;
    QString cidade;
    QString uf;
};

inline ClienteAtual &clienteAtual()
{
    static ClienteAtual atual;
    return atual;
}
