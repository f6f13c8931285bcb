#pragma once
#include "tfrmmodelo.h"

#include <QUrl>

class QPushButton;

// "Consulta o Dollar": the provider's current dollar and index figures,
// from a one-line page written into Mapa.html of the program folder.
class TfrmDolar : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmDolar(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    // Null when no web view is available (see Navegador).
    QWidget *WebBrowser1 = nullptr;

    QUrl urlAtual() const { return m_url; }

    // The one-line page for a provider address (setting dolar/provedor; a
    // value that is not an http(s) address falls back to the default).
    static QString PaginaDolar(const QString &provedor);
    static QString Provedor();

private:
    QUrl m_url;
};
