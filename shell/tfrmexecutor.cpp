#include "tfrmexecutor.h"
#include "session.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <chrono>
#include <optional>
#include <thread>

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

namespace {

// The failure of the typed text, in words the person reads, with what the
// server said below them.
QString falhaDoComando(const QSqlError &erro)
{
    const QString codigo = erro.nativeErrorCode();
    QString texto;
    if (codigo == QLatin1String("1213"))
        texto = QStringLiteral("O servidor desfez o comando porque outra estação gravou os mesmos dados ao mesmo tempo:"
                               " nada do que ele fez (desde o seu último COMMIT, se ele tem um) foi gravado."
                               " Execute-o de novo.");
    else if (codigo == QLatin1String("1205"))
        texto = QStringLiteral("O registro está em uso em outra estação: o comando parou nesse ponto."
                               " O que ele fez antes disso foi gravado.");
    else
        texto = QStringLiteral("O comando não pôde ser executado. O que ele fez antes do ponto em que falhou foi"
                               " gravado.");
    QString servidor = erro.databaseText().trimmed();
    if (servidor.isEmpty())
        servidor = erro.text().trimmed();
    return texto + QStringLiteral("\n\nMensagem do servidor") + (codigo.isEmpty() ? QString() : QStringLiteral(" (") + codigo + QLatin1Char(')'))
           + QStringLiteral(": ") + servidor;
}

// Opens the text's transaction with its cash-book mark (`abre`), run again,
// as every writer's work is, when a conflicting writer undid it.
template <typename F>
void abreComMarca(F &&abre)
{
    for (int tentativa = 1;; ++tentativa) {
        Db::ConflitosAdiados adiados(Db::main());
        try {
            abre();
            return;
        } catch (const Db::Error &e) {
            if (!Db::repeteAposConflito(e, Db::main()) || tentativa >= Db::kTentativasTransacao)
                throw;
            adiados.descarta();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(Db::pausaEntreTentativas(tentativa)));
    }
}

} // namespace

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
    // sure: every day is marked to be summed again. The mark is one row, so
    // it holds no lock another workstation meets. It is written first in the
    // text's own transaction (it is committed with whatever the text stores,
    // also by a COMMIT of its own, and vanishes with a rollback), and once
    // more in a short transaction after the text, for what the text stored
    // after ending that transaction itself.
    QSqlDatabase db = Db::main();
    QSqlError falha;
    try {
        std::optional<Db::Transaction> t;
        abreComMarca([&] {
            t.reset();
            t.emplace(db);
            MarcaLivroCaixa::Tudo(db);
        });
        {
            QSqlQuery q(db);
            bool ok = q.exec(texto);
            while (ok && q.nextResult()) {
            }
            if (!ok || q.lastError().type() != QSqlError::NoError) {
                falha = q.lastError();
                // Shown here in the server's words, and kept in the log as
                // every statement is, without the text's literals: what a
                // person types there may carry a password.
                Db::falhaDoServidor(falha, texto, db);
            }
        }
        // What is open now is the text's: ours, or one it began itself.
        // With none open (it committed, rolled back, or the server undid
        // it), there is nothing left to commit.
        // Asked directly: the kit's own question on a cluster node would take
        // a transaction the text ended for one the server undid.
        QSqlQuery pergunta(db);
        if (pergunta.exec(QStringLiteral("SELECT @@in_transaction")) && pergunta.next() && pergunta.value(0).toInt() == 1)
            t->commit();
        t.reset();
        Db::emTransacao(db, [&] { MarcaLivroCaixa::Tudo(db); });
    } catch (const Db::Error &e) {
        Dialogs::error(falha.type() == QSqlError::NoError ? e.message()
                                                          : falhaDoComando(falha) + QStringLiteral("\n\n") + e.message());
        return;
    }
    if (falha.type() != QSqlError::NoError) {
        Dialogs::error(falhaDoComando(falha));
        return;
    }
    Dialogs::information(QStringLiteral("Comando executado com sucesso"), QStringLiteral("Atenção"));
}

void TfrmExecutor::Button3Click()
{
    Memo1->clear();
    Memo1->setFocus();
}
