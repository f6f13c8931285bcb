#pragma once
#include "shell/tfrmmodelo.h"

#include <QUrl>

class QLineEdit;
class QPushButton;
class QWebEngineView;

// The route from the company to the customer the register shows, drawn on
// an open street map in Mapa.html of the program folder.
class TfrmMapaCliente : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmMapaCliente(QWidget *owner = nullptr);

    QLineEdit *edtOrigem = nullptr;
    QLineEdit *edtDestino = nullptr;
    QPushButton *btnAlterar = nullptr;   // "Procurar"
    QPushButton *btnSair = nullptr;
    // Null when the browser is switched off (environment variable
    // ZENTRIVO_SEM_NAVEGADOR=1, for machines without a working web engine).
    QWebEngineView *WebBrowser1 = nullptr;

    // The page the browser was last sent to (empty when the page could not
    // be written).
    QUrl urlAtual() const { return m_url; }

    void btnAlterarClick();

private:
    void MostraMapa(const QString &origem, const QString &destino);
    QUrl m_url;
};
