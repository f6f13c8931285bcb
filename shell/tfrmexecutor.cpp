#include "tfrmexecutor.h"
#include "session.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/marcalivrocaixa.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

bool TfrmExecutor::Permitido()
{
    return Session::CodUsuario == QLatin1String("1");
}

TfrmExecutor::TfrmExecutor(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmExecutor"));
    setWindowTitle(QStringLiteral("EXECUTOR DE COMANDO"));
    resize(900, 600);

    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    Button1 = CriaBotao(Panel1, "Button1", QStringLiteral("Executar"));
    Button3 = CriaBotao(Panel1, "Button3", QStringLiteral("Limpar"));
    Button2 = CriaBotao(Panel1, "Button2", QStringLiteral("Sair"));
    barra->addWidget(Button1);
    barra->addWidget(Button3);
    barra->addStretch();
    barra->addWidget(Button2);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    Memo1->setPalette(p);
    Memo1->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    corpo->addWidget(Memo1);

    connect(Button1, &QPushButton::clicked, this, &TfrmExecutor::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmExecutor::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    Memo1->setFocus();
}

void TfrmExecutor::Button1Click()
{
    // Checked again here: the screen can also be reached by other ways than
    // the main window's menu.
    if (!Permitido()) {
        Dialogs::warning(QStringLiteral("Somente o administrador do sistema pode executar comandos."));
        return;
    }
    const QString texto = Memo1->toPlainText().trimmed();
    if (texto.isEmpty())
        return;
    // The typed text is the statement itself: run as written, not prepared.
    // A text of several statements gives one result each; the server stops
    // at the first that fails, and the ones before it stay done, so every
    // result is walked and a failure anywhere is shown, never a success.
    //
    // Any statement may change rows the cash book sums (or the names they
    // are listed under), and which ones no reading of the text can tell for
    // sure: every day is marked to be summed again, as it stood before the
    // text and as it stands after, in the text's own transaction. Should the
    // text end that transaction itself (a COMMIT, a table change), the marks
    // after it still go in, and they cover the days the sums already hold.
    QString falha;
    try {
        Db::Transaction t;
        MarcaLivroCaixa::Tudo();
        {
            QSqlQuery q(Db::main());
            bool ok = q.exec(texto);
            while (ok && q.nextResult()) {
            }
            if (!ok || q.lastError().type() != QSqlError::NoError)
                falha = q.lastError().text();
        }
        MarcaLivroCaixa::Tudo();
        t.commit();
    } catch (const Db::Error &e) {
        Dialogs::error(falha.isEmpty() ? e.message() : falha + QStringLiteral("\n\n") + e.message());
        return;
    }
    if (!falha.isEmpty()) {
        Dialogs::error(falha);
        return;
    }
    Dialogs::information(QStringLiteral("Comando executado com sucesso"), QStringLiteral("Atenção"));
}

void TfrmExecutor::Button3Click()
{
    Memo1->clear();
    Memo1->setFocus();
}
