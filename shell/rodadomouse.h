#pragma once

// The mouse wheel over a choice box the person is not in (a combo box, a
// number, date or time box) scrolls what holds it and never changes the box:
// a long form scrolled with the wheel passes over many of them. The box
// the person is in (clicked, reached with Tab) still takes the wheel.
//
// One filter for the whole program, every window and screen: installed on
// the first call, later calls do nothing.
void ProtegeCaixasDaRoda();
