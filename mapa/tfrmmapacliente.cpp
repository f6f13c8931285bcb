/*
 * Fills two address boxes from the session's company and the register's current customer, writes a
 * route page for them to disk and loads it in the web view. The constructor and the Procurar
 * button share MostraMapa(), so an edited address takes the same path as the first one.
 * clienteAtual() is read only in the constructor, so it has to be filled before the dialog is
 * created.
 */
#include "tfrmmapacliente.h"

#include "navegadorweb.h"
#include "paginamapa.h"

#include "masterdata/clienteatual.h"
#include "platform/dialogs.h"
#include "platform/navegador.h"
#include "shell/empresaatual.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// An empty part keeps its place: a street "Rua A" without a number gives "Rua A ,  , Santos , SP".
QString Junta(const QStringList &partes)
{
    return partes.join(QStringLiteral(" , "));
}

} // namespace

TfrmMapaCliente::TfrmMapaCliente(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmMapaCliente"));
    setWindowTitle(QStringLiteral("Mapa"));
    resize(820, 680);

    auto *barra = new QGridLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    // Only shows the order of the parts; both boxes get their real text at the end of the
    // constructor.
    const QString modelo = QStringLiteral("Logradouro,Numero,Cidade,Estado");
    edtOrigem = new QLineEdit(modelo, Panel1);
    edtOrigem->setObjectName(QStringLiteral("edtOrigem"));
    edtDestino = new QLineEdit(modelo, Panel1);
    edtDestino->setObjectName(QStringLiteral("edtDestino"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Procurar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    barra->addWidget(new QLabel(QStringLiteral("Origem:"), Panel1), 0, 0);
    barra->addWidget(edtOrigem, 0, 1);
    barra->addWidget(btnAlterar, 0, 2);
    barra->addWidget(new QLabel(QStringLiteral("Destino:"), Panel1), 1, 0);
    barra->addWidget(edtDestino, 1, 1);
    barra->addWidget(btnSair, 1, 2);
    barra->setColumnStretch(1, 1);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(0, 0, 0, 0);
    // With the browser off, WebBrowser1 stays null; the page is still written and m_url still set.
    if (!Navegador::desligado()) {
        WebBrowser1 = CriaNavegadorWeb(Panel2);
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        corpo->addWidget(WebBrowser1);
    } else {
        corpo->addStretch();
    }

    connect(btnAlterar, &QPushButton::clicked, this, &TfrmMapaCliente::btnAlterarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);

    // Without a company record four empty parts are joined, so the origin box holds only the
    // separators.
    const std::optional<QSqlRecord> empresa = EmpresaDaSessao();
    QStringList origem;
    for (const char *c : {"endereco", "numero", "cidade", "uf"})
        origem << (empresa ? empresa->value(QString::fromLatin1(c)).toString() : QString());
    const ClienteAtual &cli = clienteAtual();
    const QString destino = Junta({cli.endereco, cli.numero, cli.cidade, cli.uf});
    edtDestino->setText(destino);
    edtOrigem->setText(Junta(origem));
    // Comes last because it needs the boxes filled and the view created.
    MostraMapa(edtOrigem->text(), edtDestino->text());
}

void TfrmMapaCliente::btnAlterarClick()
{
    MostraMapa(edtOrigem->text(), edtDestino->text());
}

void TfrmMapaCliente::MostraMapa(const QString &origem, const QString &destino)
{
    const QString arquivo = Navegador::ArquivoPagina();
    // The settings are read again for each page.
    if (!Navegador::GravaPagina(arquivo, PaginaMapa(origem, destino, ConfigMapa()))) {
        // On failure nothing is loaded, so the view keeps the page it had.
        m_url.clear();
        Dialogs::error(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QLatin1Char('.'));
        return;
    }
    m_url = QUrl::fromLocalFile(arquivo);
    if (WebBrowser1)
        WebBrowser1->load(m_url);
}
