#pragma once
#include "tfrmmodelo.h"

#include <QStringList>
#include <memory>

class QLabel;
class QProcess;
class QProgressBar;
class QPushButton;
class QTemporaryFile;

// "Backup do Sistema": a consistent copy of the connected schema taken with
// the server's dump tool, and the picture and document files, into the
// day's folder c:\bkp\ddmmyyyy. Only on the machine of the database server.
// The dump runs beside the screen, which stays responsive meanwhile.
class TfrmBackup : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget *owner = nullptr);
    ~TfrmBackup() override;

    QPushButton *Button2 = nullptr;       // "Backup"
    QPushButton *SpeedButton6 = nullptr;  // "Sair"
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblStatus = nullptr;

    void Button2Click();
    bool emAndamento() const { return m_processo != nullptr || m_copiando; }

    // The file the last dump was written to.
    QString arquivoDump() const { return m_arquivoDump; }

Q_SIGNALS:
    // The backup ended (true: database and files copied).
    void backupConcluido(bool ok);

public Q_SLOTS:
    void reject() override;

private:
    void dumpTerminou(int codigo, bool falhouAoIniciar);
    void copiaFotos();
    void termina(bool ok);

    QProcess *m_processo = nullptr;
    std::unique_ptr<QTemporaryFile> m_opcoes;
    QString m_pasta;
    QString m_arquivoDump;
    QString m_parcial;
    bool m_copiando = false;
};
