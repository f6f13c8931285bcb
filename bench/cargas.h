#pragma once
// Data the benchmarks load, shared where two of them need the same rows.

#include "platform/db.h"

#include <QString>

namespace Cargas {

// Customers 1..`quantos` named as a shop's are: a first name and a surname
// shared by many, and a number ("MARIA SILVA 17"); a trade name, an address,
// a city and a CPF of their own.
inline void clientes(int quantos)
{
    Db::exec(QStringLiteral(
                 "INSERT INTO cadcliente (codcli, cliente, fantasia, endereco, cidade, uf, cpf) SELECT seq,"
                 " CONCAT(ELT(1 + seq % 16, 'MARIA', 'JOSE', 'ANA', 'JOAO', 'ANTONIO', 'FRANCISCA', 'CARLOS', 'PAULO',"
                 " 'PEDRO', 'LUCAS', 'LUIZ', 'MARCOS', 'LUIS', 'GABRIEL', 'RAFAEL', 'DANIEL'), ' ',"
                 " ELT(1 + (seq DIV 16) % 12, 'SILVA', 'SANTOS', 'OLIVEIRA', 'SOUZA', 'RODRIGUES', 'FERREIRA', 'ALVES',"
                 " 'PEREIRA', 'LIMA', 'GOMES', 'COSTA', 'RIBEIRO'), ' ', seq), CONCAT('LOJA ', seq),"
                 " CONCAT('RUA ', seq % 900, ', ', seq % 3000), 'FORTALEZA', 'CE', LPAD(seq * 7919 % 100000000000, 11, '0')"
                 " FROM seq_1_to_%1")
                 .arg(quantos));
}

} // namespace Cargas
