#pragma once
#include <functional>

class QWidget;

// Gives the keyboard back to `campo` from a field's exit handler, while the
// focus is on its way to the next control (a check refused what was typed,
// the person asked to correct it). The move is made as that focus change
// ends, before the event loop runs again: keys typed right after the answer
// land in `campo`, never in the control the focus was going to. Called
// outside a focus change, it moves at once. `preparo` runs just before
// (shows the tab holding the field); returning false drops the move (the
// screen is no longer editing).
void VoltaAoCampo(QWidget *campo, std::function<bool()> preparo = {});
