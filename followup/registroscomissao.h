#pragma once
#include "followup/comissoes.h"

#include <QSqlRecord>

// The per-seller rows of a commission list as grid records: codfunc, nome,
// nomecompleto, cpf, quantidade, Valor (the sales) and comissao.
QList<QSqlRecord> RegistrosDosVendedores(const QList<ComissaoVendedor> &vendedores);

// The seller of a list by code, or none.
std::optional<ComissaoVendedor> VendedorDaLista(const QList<ComissaoVendedor> &vendedores, int codfunc);
