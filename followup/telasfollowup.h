#pragma once

// Registers the commission, credit-release and follow-up screens.
void RegistraTelasFollowup();
