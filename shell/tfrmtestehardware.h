#pragma once
#include "tfrmmodelo.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// What the workstation has: screen, default printer, disk serial, memory
// and disk use, with four gauges that fill once the screen has opened.
class TfrmTesteHardware : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmTesteHardware(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr;
    QLabel *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr;
    QLabel *lblSite = nullptr;
    QProgressBar *Gauge1 = nullptr;   // memory in use
    QProgressBar *Gauge2 = nullptr;   // memory free
    QProgressBar *Gauge3 = nullptr;   // disk free
    QProgressBar *Gauge4 = nullptr;   // disk used
    QPushButton *SpeedButton1 = nullptr;   // "Sair"
    QTimer *Timer2 = nullptr;

    // Where each gauge stops.
    int alvo(const QProgressBar *gauge) const;

    void Timer2Timer();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_alvo[4] = {0, 0, 0, 0};
};

// Physical memory of the machine in bytes: total and available; zero when
// it cannot be read.
struct MemoriaFisica
{
    quint64 total = 0;
    quint64 disponivel = 0;
    int carga() const;   // percentage in use
};
MemoriaFisica LeMemoriaFisica();
