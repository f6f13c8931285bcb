#pragma once

// Registers the production screens: the bills of materials of both
// generations, the first generation's registers, the cost worksheet and its
// dialogs, the loads, production orders and sheets, and the goods loaded
// for a trip.
void RegistraTelasProducao();
