/*
 * Builds a web view for local pages that use remote services, and hands that builder to Navegador
 * so other screens receive it as a plain QWidget.
 */
#include "navegadorweb.h"

#include "platform/navegador.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

QWebEngineView *CriaNavegadorWeb(QWidget *parent)
{
    auto *v = new QWebEngineView(parent);
    QWebEngineProfile *perfil = v->page()->profile();
    const QString marca = QStringLiteral(" Zentrivo/") + QCoreApplication::applicationVersion();
    // Views can share one profile, so the mark is appended only when it is not there yet.
    if (!perfil->httpUserAgent().endsWith(marca))
        perfil->setHttpUserAgent(perfil->httpUserAgent() + marca);
    v->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    v->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    return v;
}

void InstalaNavegadorWeb()
{
    Navegador::defineFabrica([](QWidget *parent) -> QWidget * { return CriaNavegadorWeb(parent); });
}
