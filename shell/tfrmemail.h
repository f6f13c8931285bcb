#pragma once
#include "tfrmmodelo.h"

#include "platform/email.h"

#include <QSqlRecord>

#include <functional>
#include <QSqlRecord>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Enviar E-mail": a message from the logged-in user to the supplier's
// support, with the company's data and optionally one file zipped into
// C:\Arquivos.zip. Server, account, password, sender and recipients are
// settings (section "email").
class TfrmEmail : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmEmail(QWidget *owner = nullptr);
    ~TfrmEmail() override;

    QLabel *lblEmitente = nullptr;
    QLabel *lblEmpresa = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPushButton *SpeedButton1 = nullptr;   // "Enviar"
    QPushButton *SpeedButton2 = nullptr;   // "Anexar Arquivos"
    QPushButton *btnSair = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Panel3 = nullptr;

    // The file-open dialog of "Anexar Arquivos" (tests replace it).
    std::function<QString(QWidget *)> escolheArquivo;

    void SpeedButton1Click();
    void SpeedButton2Click();

    // The archive of the attachment.
    static QString ArquivoZip();
    // Server and message addresses from the settings.
    static Email::Servidor ServidorConfigurado();

    // The message text for the memo's lines and the company row.
    static QStringList CorpoMensagem(const QStringList &memo, const QString &usuario, const QSqlRecord &empresa,
                                     const QDateTime &quando);

Q_SIGNALS:
    // Each text the status panel shows, in order.
    void status(const QString &texto);
    // A sending attempt ended.
    void envioConcluido(bool enviado);

public Q_SLOTS:
    void reject() override;

private:
    void mostra(const QString &texto);
    bool m_enviando = false;
    bool m_anexou = false;   // this screen made the archive
};
