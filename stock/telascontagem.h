#pragma once
#include "stock/contagem.h"

class QWidget;

// Registers the screens of the counts, the stock rebuilds and statement, the
// fiscal inventory book, the stock regulator and the warehouse withdrawals.
void RegistraTelasContagem();

// The typing and the difference list of one chosen count, opened modally.
void AbreDigitacaoContagem(Contagem::Tipo tipo, int codinvent, QWidget *owner);
void AbreRelacaoContagem(Contagem::Tipo tipo, int codinvent, QWidget *owner);
