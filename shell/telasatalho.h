#pragma once

// Registers the three screens of the hot keys F7 (TfrmConsultaProdutos),
// F2 (TfrmNomenclatura) and F9 (TfrmCalculaTroco) with the screen registry.
void RegistraTelasAtalho();
