#pragma once
#include "masterdata/produtoregras.h"

#include <QString>

// The parameters the sales screens read, from the row of the company chosen
// at login (else the first row).
struct ParametrosVenda
{
    bool verEstoque = false;              // VerEstoque "S": a line takes its stock, or is refused
    bool vendeCliAtraso = true;           // VendeCliAtraso "N": customers in arrears cannot buy
    bool lancContReceberPedido = false;   // LancContReceberPedido "S": the save asks for the plan
    int codCliConsumidor = 0;
    double indice = 0;                    // gold value per gram of a new order
    QString fotos;                        // folder of the product pictures
};
ParametrosVenda LeParametrosVenda();

