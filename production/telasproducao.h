#pragma once

// Registers the production screens: the bills of materials of both
// generations, the first generation's registers, the cost worksheet and its
// dialogs.
void RegistraTelasProducao();
