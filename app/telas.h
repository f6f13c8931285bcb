#pragma once

// Registers every screen of every subsystem with the screen registry, so
// the main window's actions, the hot keys and other screens can open them.
void RegistraTodasAsTelas();
