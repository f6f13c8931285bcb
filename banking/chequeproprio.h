#pragma once
#include "platform/db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The company's own cheque leaves (`cadchequeproprio`). A leaf is available
// while `DtPagamento` is empty and is used once: the UPDATE that uses it
// tests that it is still available and counts the rows it changed.

struct UsoFolha
{
    int codcheque = 0;
    double valor = 0;
    QDate dtPagamento;        // the day of use (a payable: the title's due date)
    QDate dtEmissaoCheque;    // the day the leaf was written
    QString historico;
    QString favorecido;
    std::optional<int> codUsuarioPagamento;   // written by the payable payment only
    QString usuarioPagamento;
};

// Checks the values of a use (value above 0 and fitting its column, dates,
// texts within their columns); throws Recusa naming the field.
void ValidaUsoFolha(const UsoFolha &uso);

// Uses the leaf inside the caller's transaction (joins it). Throws Recusa when
// the values do not hold or the leaf was used meanwhile (nothing changed).
void UsaFolha(const UsoFolha &uso, QSqlDatabase db = Db::main());

// The register's duplicate check: another leaf with this bank and number.
bool FolhaDuplicada(int codbanco, int numcheque, std::optional<int> excetoCodCheque = {},
                    QSqlDatabase db = Db::main());

// The till credit: the leaf put into the company's till for `valor`.
void CreditaChequeNoCaixa(int codcheque, double valor, QSqlDatabase db = Db::main());

// The history of a till credit.
QString HistoricoCreditoCaixa();

QString MensagemFolhaUsada();
