#pragma once
#include "platform/db.h"
#include "platform/lidonatela.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <optional>

// Settling one receivable line, the one way every till screen does it.
//
// The UPDATE that settles a line also tests that the line is still open
// (`dtquitacao` empty) and counts the rows it changed: when another
// workstation settled the same line a moment before, nothing is changed and
// BaixaTitulo returns false, so a line is never received twice. Call it
// inside the caller's Db::Transaction (it joins it) and give up the whole
// operation when it returns false.
struct BaixaTitulo
{
    qint64 codrec = 0;
    int moeda = 0;        // the kind the line takes (the cash kind at the till)
    int codbanco = 0;     // account that received the money
    int codcaixa = 0;     // the user's till
    int codconta = 0;     // management account
    int codusurbaixa = 0; // user who settles
    // A partial receipt also rewrites the line's value and its commission
    // on the value received.
    std::optional<double> vlliq;
    std::optional<double> perccomiss;
};

// True when the line was open and is now settled.
bool BaixaTituloAberto(const BaixaTitulo &baixa, QSqlDatabase db = Db::main());

// The bearer-log text of a till operation: what happened + today + " às " +
// the time + " por " + the user's name.
QString TextoPortador(const QString &oQueAconteceu);

// One bearer-log row for a line, with the logged-in user and employee.
void LancaPortador(qint64 codrec, const QString &historico, QSqlDatabase db = Db::main());

// Taking money at the till is refused to a user other than the
// administrator who has no employee code.
bool FaltaFuncionario();
QString MensagemFaltaFuncionario();

// The message when a line was settled meanwhile by another workstation.
QString MensagemJaQuitado();

// The one check of every till receipt against what its window read (the
// line's value and customer): `agora` is the line as the receipt's own
// locked read found it in its transaction (nothing when it is gone), so the
// line is read once. A line settled, deleted, at another value or of another
// customer than read throws RecusaCaixa naming it, with nothing written. `quantos`: how many
// lines the write takes, and `nome` how the person calls one, for the
// refusal's words.
void ConfereLinhaLida(const LidoNaTela::Valor &lido, const std::optional<QSqlRecord> &agora, qsizetype quantos = 1,
                      const QString &nome = QStringLiteral("título"));
