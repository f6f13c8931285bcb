#pragma once
#include <QString>

// Small services of the operating system that screens call.

// Gives memory the program no longer uses back to the system, then lets the
// application handle its pending events.
void LiberaMemoria();

// The default printer: its name + " na porta " + where it is reached.
QString PegaImpressoraPadrao();

// The serial number of the file system holding `rootPath`, as eight
// upper-case hexadecimal digits; a single blank when it cannot be read. A
// Windows path (C:\) is taken as the path CaminhoLocal maps it to.
QString PegaSerialVolume(const QString &rootPath);

// Starts the desktop calculator without waiting for it. False when none is
// installed, after telling the person so.
bool AbreCalculadora();

// Opens a web address or a file in the desktop's default program.
bool AbreNoNavegador(const QString &url);

// Sets the pt_BR locale for every number and date text of the program and,
// once an application object exists, loads Qt's Brazilian Portuguese
// translations for its standard dialogs. False when those are not installed
// (package qt6-translations-l10n).
bool ConfiguraLocalidade();
