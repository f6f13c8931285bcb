/*
 * Makes the day's backup in two stages: an external program dumps the database, then a worker
 * thread copies the photos and documents. Button2Click checks the conditions, prepares the files
 * and starts the process; dumpTerminou puts a complete dump in place and calls copiaFotos.
 * Failures and success after the start end in termina, which frees the screen again. The folder
 * and file names are set once in Button2Click and shared by the later steps, while m_processo and
 * m_copiando mark the stage in progress.
 */
#include "tfrmbackup.h"
#include "backup.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QThread>
#include <QVBoxLayout>

TfrmBackup::TfrmBackup(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup do Sistema"));
    resize(460, 200);

    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    Button2 = CriaBotao(Panel1, "Button2", QStringLiteral("Backup"));
    SpeedButton6 = CriaBotao(Panel1, "SpeedButton6", QStringLiteral("Sair"));
    barra->addWidget(Button2);
    barra->addStretch();
    barra->addWidget(SpeedButton6);

    auto *corpo = new QVBoxLayout(Panel2);
    lblStatus = new QLabel(Panel2);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    ProgressBar1 = new QProgressBar(Panel2);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    corpo->addStretch();
    corpo->addWidget(lblStatus);
    corpo->addWidget(ProgressBar1);
    corpo->addStretch();

    connect(Button2, &QPushButton::clicked, this, &TfrmBackup::Button2Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &QDialog::close);
}

TfrmBackup::~TfrmBackup()
{
    // Disconnecting comes first, because the kill makes the process emit signals that would
    // otherwise call dumpTerminou on an object being destroyed. The wait is limited to five
    // seconds.
    if (m_processo) {
        m_processo->disconnect(this);
        m_processo->kill();
        m_processo->waitForFinished(5000);
    }
}

void TfrmBackup::reject()
{
    // The screen stays open until the copy it started has ended.
    if (emAndamento())
        return;
    TfrmModelo::reject();
}

void TfrmBackup::Button2Click()
{
    if (emAndamento())
        return;
    QSqlDatabase db = Db::main();
    // The day's files are copied on this machine, so the server must be this machine.
    if (db.hostName() != QLatin1String("localhost")) {
        Dialogs::warning(QStringLiteral("Não posso fazer o backup de seu banco de dados somente na máquina de IP ")
                         + db.hostName());
        return;
    }
    // The date is read once, so a copy that runs past midnight still ends in the folder it began
    // in. Creating the subfolder also creates the day's folder above it, and existing folders are
    // no error.
    m_pasta = Backup::PastaDoDia(Clock::today());
    if (!QDir().mkpath(m_pasta + QStringLiteral("/FotosDocumentos"))) {
        Dialogs::error(QStringLiteral("Não foi possível criar a pasta ") + m_pasta + QLatin1Char('.'));
        return;
    }
    const QString schema = db.databaseName();
    // For a schema "loja" the dump grows in loja.sql.parcial and becomes loja.sql only at the end.
    // Both names lie in one folder, so the final step is a plain rename.
    m_arquivoDump = m_pasta + QLatin1Char('/') + schema + QStringLiteral(".sql");
    m_parcial = m_arquivoDump + QStringLiteral(".parcial");
    if (QFile::exists(m_arquivoDump)
        && !Dialogs::question(QStringLiteral("Já existe um backup de hoje nesta pasta. Deseja substituí-lo?"))) {
        return;
    }

    // The password goes to the dump tool in a file only this user can read.
    m_opcoes = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/zentrivo-backup-XXXXXX.cnf"));
    // The order matters: permissions are narrowed before the password is written, and the flush
    // makes a failed write show up here rather than in the dump program.
    if (!m_opcoes->open()
        || !m_opcoes->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || m_opcoes->write(Backup::OpcoesCliente(db)) < 0 || !m_opcoes->flush()) {
        m_opcoes.reset();
        Dialogs::error(QStringLiteral("Não foi possível preparar o backup (arquivo temporário)."));
        return;
    }
    // Closing keeps the file on disk under the same name; it is deleted with the QTemporaryFile
    // object. m_opcoes must therefore live until the process has ended.
    m_opcoes->close();
    {
        // The dump holds customer data and password hashes: its owner's alone,
        // from the moment it exists (and also when a partial file was left).
        QFile parcial(m_parcial);
        const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // The permissions given to open apply only when the file is created, so setPermissions
        // covers one left from before. The enclosing block closes the file, with its header
        // written, before the process opens it.
        if (!parcial.open(QIODevice::WriteOnly | QIODevice::Truncate, soDono) || !parcial.setPermissions(soDono)
            || parcial.write(Backup::CabecalhoDump()) < 0) {
            m_opcoes.reset();
            Dialogs::error(QStringLiteral("Não foi possível gravar o arquivo ") + m_parcial + QLatin1Char('.'));
            return;
        }
    }

    m_processo = new QProcess(this);
    m_processo->setProgram(Backup::ProgramaDump());
    m_processo->setArguments(Backup::ArgumentosDump(m_opcoes->fileName(), schema));
    // Append keeps the header already in the file; truncating here would lose it.
    m_processo->setStandardOutputFile(m_parcial, QIODevice::Append);
    // A crashed process has no meaningful exit code, so it is passed on as -1 and can't be taken
    // for success.
    connect(m_processo, &QProcess::finished, this,
            [this](int codigo, QProcess::ExitStatus status) { dumpTerminou(status == QProcess::NormalExit ? codigo : -1, false); });
    // A process that fails to start never emits finished, so this is its only report. Other errors
    // are left to finished, which avoids handling a crash twice.
    connect(m_processo, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            dumpTerminou(-1, true);
    });

    Button2->setEnabled(false);
    SpeedButton6->setEnabled(false);
    // An empty range makes the bar show activity without a percentage, as the dump's progress
    // isn't known.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setVisible(true);
    lblStatus->setText(QStringLiteral("Copiando o banco de dados ") + schema + QStringLiteral("..."));
    // Starting comes last: a failure to start may be signalled at once, and termina must then be
    // the last to set the buttons and the bar.
    m_processo->start();
}

void TfrmBackup::dumpTerminou(int codigo, bool falhouAoIniciar)
{
    if (!m_processo)
        return;
    QProcess *p = m_processo;
    // Cleared before any message box opens, since its event loop could deliver another signal; the
    // check above then ignores it. The object itself is freed by deleteLater because this runs
    // inside one of its own signals.
    m_processo = nullptr;
    const QString erros = falhouAoIniciar ? QString() : QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
    p->deleteLater();
    // Deletes the options file with the password, whatever the outcome was.
    m_opcoes.reset();

    if (falhouAoIniciar) {
        QFile::remove(m_parcial);
        termina(false);
        Dialogs::error(QStringLiteral("Não foi possível executar o programa de backup do banco de dados (")
                       + Backup::ProgramaDump() + QStringLiteral(")."));
        return;
    }
    if (codigo != 0) {
        QFile::remove(m_parcial);
        termina(false);
        Dialogs::error(QStringLiteral("O backup do banco de dados falhou:\n") + erros);
        return;
    }
    // Only a complete dump takes the place of the day's earlier one.
    QFile::remove(m_arquivoDump);
    // QFile::rename doesn't overwrite an existing file, which is why the earlier dump is removed
    // just before.
    if (!QFile::rename(m_parcial, m_arquivoDump)) {
        termina(false);
        Dialogs::error(QStringLiteral("Não foi possível gravar o arquivo ") + m_arquivoDump + QLatin1Char('.'));
        return;
    }
    copiaFotos();
}

void TfrmBackup::copiaFotos()
{
    lblStatus->setText(QStringLiteral("Copiando fotos e documentos..."));
    // m_processo is already null here, so this flag alone marks the second stage.
    m_copiando = true;
    const QString origem = Backup::PastaFotosOrigem();
    const QString destino = m_pasta + QStringLiteral("/FotosDocumentos");
    // The worker only appends and the handler below reads after the thread has finished, so the
    // list needs no lock. Shared ownership keeps it alive for both lambdas.
    auto falhas = std::make_shared<QStringList>();
    // The lambda captures copies of the paths and not the dialog, so the worker touches no widget.
    QThread *t = QThread::create([origem, destino, falhas] {
        const QDir dir(origem);
        // A missing source folder isn't a failure: the list stays empty and the backup ends as
        // successful.
        if (!dir.exists())
            return;
        const QFileInfoList arquivos = dir.entryInfoList(Backup::PadroesFotos(), QDir::Files, QDir::Name);
        for (const QFileInfo &f : arquivos) {
            const QString alvo = destino + QLatin1Char('/') + f.fileName();
            // QFile::copy refuses an existing target, so a second backup on the same day has to
            // remove the earlier copy first.
            QFile::remove(alvo);
            if (!QFile::copy(f.absoluteFilePath(), alvo))
                falhas->append(f.fileName());
        }
    });
    // With the dialog as context, this runs in its own thread, where widgets and message boxes are
    // allowed.
    connect(t, &QThread::finished, this, [this, t, falhas] {
        t->deleteLater();
        m_copiando = false;
        if (!falhas->isEmpty()) {
            termina(false);
            Dialogs::warning(QStringLiteral("O banco de dados foi copiado, mas estes arquivos não:\n")
                             + falhas->join(QLatin1Char('\n')));
            return;
        }
        termina(true);
        Dialogs::information(QStringLiteral("Processo concluído com sucesso!"));
    });
    t->start();
}

// Callers run this before showing their message, so listeners of backupConcluido hear the result
// first. It is false as well when only some photos failed, and the status text is then cleared.
void TfrmBackup::termina(bool ok)
{
    ProgressBar1->setVisible(false);
    lblStatus->setText(ok ? QStringLiteral("Backup gravado em ") + QDir::toNativeSeparators(m_pasta) : QString());
    Button2->setEnabled(true);
    SpeedButton6->setEnabled(true);
    emit backupConcluido(ok);
}
