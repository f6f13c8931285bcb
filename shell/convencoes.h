#pragma once

// What every window of the program keeps, whatever its base class, from the
// moment its widgets are first shown: one application filter, installed on
// the first call (later calls do nothing).
//
// - The mouse wheel over a choice box the person is not in (a combo box, a
//   number, date or time box) scrolls what holds it and never changes the
//   box: a long form scrolled with the wheel passes over many of them. The
//   box the person is in (clicked, reached with Tab) still takes the wheel.
// - Every grid's columns follow what it shows (AjustaColunasAoConteudo,
//   shell/gradelista.h).
// - Every dialog window (a screen, an input dialog; not a message box) is
//   at least as wide as its title needs in the window manager's title bar
//   (AlargaParaOTitulo, platform/janela.h), also when the title changes.
// - Every line edit keeps whole characters: a length limit never leaves half
//   of an emoji (CaracteresInteiros, platform/textointeiro.h).
// - A text refused for its column's length, and any refusal of the database
//   that names a column, names the box the person typed it in.
void InstalaConvencoesDasTelas();
