/*
 * Shows a fixed text about the program, with contact lines taken from the settings, and offers a
 * button that starts a mail. The constructor builds the text once, while LinkEmail reads the
 * address again at each click. Both go through Suporte, so they share the same settings section
 * and the same trimming.
 */
#include "tfrminformes.h"

#include "platform/settings.h"
#include "platform/system.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
// The key is given without its section: "email" reads suporte/email. A missing or blank value
// comes back as an empty string.
QString Suporte(const char *chave)
{
    return QSettings(Settings::filePath(), QSettings::IniFormat)
        .value(QStringLiteral("suporte/") + QLatin1String(chave)).toString().trimmed();
}
} // namespace

TfrmInformes::TfrmInformes(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmInformes"));
    setWindowTitle(QStringLiteral("Informações sobre o sistema"));
    setFixedSize(460, 300);

    auto *corpo = new QVBoxLayout(this);
    lblTitulo = new QLabel(QStringLiteral("Quelvar Sistemas"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    // Sized relative to the default font, so a 9 point default gives a 15 point title.
    f.setPointSize(f.pointSize() + 6);
    lblTitulo->setFont(f);
    lblTitulo->setAlignment(Qt::AlignCenter);

    QString texto = QStringLiteral("Zentrivo %1 - sistema de gestão comercial para lojas, joalherias e oficinas.\n\n"
                                   "Desenvolvido por Quelvar Sistemas.\n")
                        .arg(QCoreApplication::applicationVersion());
    const QString email = Suporte("email");
    const QString site = Suporte("site");
    // Each contact line appears only when its setting is filled, so no label stands without a
    // value.
    if (!email.isEmpty())
        texto += QStringLiteral("\nContato: ") + email;
    if (!site.isEmpty())
        texto += QStringLiteral("\nSite: ") + site;
    Memo1 = new QPlainTextEdit(texto, this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);

    Button1 = new QPushButton(QStringLiteral("Mande um E-mail"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // A push button in a dialog is auto-default otherwise, and Enter could then start a mail
    // unasked.
    Button1->setAutoDefault(false);
    corpo->addWidget(lblTitulo);
    corpo->addWidget(Memo1, 1);
    corpo->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &TfrmInformes::Button1Click);
}

QString TfrmInformes::LinkEmail()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(Suporte("email"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), QStringLiteral("A respeito do sistema."));
    url.setQuery(q);
    // Full encoding turns the subject's spaces into %20, so the link holds no raw blanks.
    return url.toString(QUrl::FullyEncoded);
}

void TfrmInformes::Button1Click()
{
    AbreNoNavegador(LinkEmail());
}
