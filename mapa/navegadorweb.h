#pragma once

class QWebEngineView;
class QWidget;

// The program's web view: pages written into the program folder may load
// the installed map library and reach the map and routing servers, and the
// servers see which program asks (their usage rules want that).
QWebEngineView *CriaNavegadorWeb(QWidget *parent);

// Makes CriaNavegadorWeb the web view of every screen that shows a page.
void InstalaNavegadorWeb();
