/*
 * Shows a provider's figures in an embedded web view by way of a small HTML page saved on disk.
 * The constructor does the work in order: it builds the widgets, reads the address with Provedor,
 * has PaginaDolar turn it into markup, saves that and only then points the view at the file.
 * Nothing here reloads it, so a changed setting shows in the next window made.
 */
#include "tfrmdolar.h"

#include "platform/dialogs.h"
#include "platform/navegador.h"
#include "platform/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
const QString kProvedorPadrao = QStringLiteral("https://www.debit.com.br");
}

QString TfrmDolar::Provedor()
{
    // A missing key gives the default; a key present but blank gives an empty string, which
    // PaginaDolar replaces.
    return QSettings(Settings::filePath(), QSettings::IniFormat)
        .value(QStringLiteral("dolar/provedor"), kProvedorPadrao).toString().trimmed();
}

QString TfrmDolar::PaginaDolar(const QString &provedor)
{
    QUrl base(provedor, QUrl::StrictMode);
    // A bare host name without a scheme parses as a path, so its host is empty and the default is
    // taken.
    if (!base.isValid() || base.host().isEmpty()
        || (base.scheme() != QLatin1String("http") && base.scheme() != QLatin1String("https")))
        base = QUrl(kProvedorPadrao);
    base.setPath(QString());
    base.setQuery(QString());
    base.setFragment(QString());
    QUrl imagem = base;
    imagem.setPath(QStringLiteral("/indicadores.php"));
    const QString titulo = QStringLiteral("Corre&ccedil;&atilde;o monet&aacute;ria e c&aacute;lculos trabalhistas");
    // All three values go in with one arg call, so a percent sequence inside an encoded address is
    // not taken for a place marker.
    return QStringLiteral("<a href=\"%1\" target=\"_blank\" title=\"%3\"><img src=\"%2\" alt=\"%3\" title=\"%3\" "
                          "border=\"0\" /></a>\n")
        .arg(base.toString(QUrl::FullyEncoded).toHtmlEscaped(), imagem.toString(QUrl::FullyEncoded).toHtmlEscaped(),
             titulo);
}

TfrmDolar::TfrmDolar(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDolar"));
    setWindowTitle(QStringLiteral("Consulta o Dollar"));
    resize(640, 480);

    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    barra->addStretch();
    barra->addWidget(btnSair);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = Navegador::cria(Panel2);
    if (WebBrowser1) {
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        corpo->addWidget(WebBrowser1);
    } else {
        corpo->addWidget(new QLabel(QStringLiteral("O navegador não está disponível nesta estação."), Panel2), 0,
                         Qt::AlignCenter);
    }

    const QString arquivo = Navegador::ArquivoPagina();
    if (!Navegador::GravaPagina(arquivo, PaginaDolar(Provedor()))) {
        Dialogs::error(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QLatin1Char('.'));
        // m_url stays empty here, and the view is given no page.
        return;
    }
    m_url = QUrl::fromLocalFile(arquivo);
    if (WebBrowser1)
        WebBrowser1->setProperty("url", m_url);
}
