/*
 * Reads the workstation's screen, printer, disk and memory figures and shows them in a dialog with
 * four animated gauges. The constructor does all the reading, once: it writes the label texts and
 * leaves the four final percentages in m_alvo. The gauges start at zero; showEvent starts Timer2,
 * and its ticks raise them to the marks that alvo looks up. LeMemoriaFisica supplies the memory
 * numbers from /proc/meminfo, and a failed reading shows up as zeros rather than as an error.
 */
#include "tfrmtestehardware.h"

#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/system.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// Percentage in use, rounded to the nearest whole: 8000 total with 2000 available gives 6000 * 100
// / 8000 = 75. A total of zero (nothing read) gives 0 instead of a division by zero. The qMin
// keeps the unsigned subtraction from wrapping round if available is ever above total.
int MemoriaFisica::carga() const
{
    if (total == 0)
        return 0;
    return int(std::lround(double(total - qMin(disponivel, total)) * 100.0 / double(total)));
}

// A field whose line is not found, or a file that cannot be opened, stays at zero, which carga
// accepts.
MemoriaFisica LeMemoriaFisica()
{
    MemoriaFisica m;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return m;
    // The file is read whole instead of line by line until atEnd(), because files under /proc
    // report a size of zero and Qt would take them as already finished.
    for (const QByteArray &linha : f.readAll().split('\n')) {
        // simplified() folds the run of blanks used for alignment, so "MemTotal:   8000000 kB"
        // splits into exactly the name, the number and the unit. The number is in units of 1024
        // bytes, hence the multiplication below.
        const QList<QByteArray> partes = linha.simplified().split(' ');
        if (partes.size() < 2)
            continue;
        const quint64 kb = partes[1].toULongLong();
        if (partes[0] == "MemTotal:")
            m.total = kb * 1024;
        else if (partes[0] == "MemAvailable:")
            m.disponivel = kb * 1024;
    }
    return m;
}

namespace {
// Bytes as units of 1024 cubed, with two decimals and the locale's separators: 1610612736 bytes
// come out as 1.50, or 1,50 in a Portuguese locale.
QString Gb(double bytes)
{
    return QLocale().toString(bytes / 1024.0 / 1024.0 / 1024.0, 'f', 2);
}
} // namespace

TfrmTesteHardware::TfrmTesteHardware(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmTesteHardware"));
    setWindowTitle(QStringLiteral("Teste de Hardware"));
    resize(620, 460);

    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    SpeedButton1 = CriaBotao(Panel1, "SpeedButton1", QStringLiteral("Sair"));
    barra->addStretch();
    barra->addWidget(SpeedButton1);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::close);

    auto *corpo = new QVBoxLayout(Panel2);
    // Both helpers parent the widget to Panel2, which therefore owns and deletes it, and give it
    // the member's name as object name so that it can be found by that name.
    const auto rotulo = [this](const char *nome) {
        auto *l = new QLabel(Panel2);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    const auto medidor = [this](const char *nome) {
        auto *g = new QProgressBar(Panel2);
        g->setObjectName(QString::fromLatin1(nome));
        g->setRange(0, 100);
        g->setValue(0);
        return g;
    };
    Label1 = rotulo("Label1");
    Label2 = rotulo("Label2");
    Label3 = rotulo("Label3");
    Label4 = rotulo("Label4");
    Label5 = rotulo("Label5");
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5})
        corpo->addWidget(l);

    auto *grade = new QGridLayout;
    Label9 = rotulo("Label9");
    Label10 = rotulo("Label10");
    Label11 = rotulo("Label11");
    Label12 = rotulo("Label12");
    Label13 = rotulo("Label13");
    Label14 = rotulo("Label14");
    Label15 = rotulo("Label15");
    Label16 = rotulo("Label16");
    Gauge1 = medidor("Gauge1");
    Gauge2 = medidor("Gauge2");
    Gauge3 = medidor("Gauge3");
    Gauge4 = medidor("Gauge4");
    grade->addWidget(new QLabel(QStringLiteral("<b>Memória</b>"), Panel2), 0, 0, 1, 2);
    grade->addWidget(Label9, 1, 0, 1, 2);
    grade->addWidget(Label10, 2, 0);
    grade->addWidget(Gauge1, 2, 1);
    grade->addWidget(Label11, 3, 0);
    grade->addWidget(Label13, 4, 0);
    grade->addWidget(Gauge2, 4, 1);
    grade->addWidget(Label12, 5, 0);
    grade->addWidget(new QLabel(QStringLiteral("<b>Disco</b>"), Panel2), 6, 0, 1, 2);
    grade->addWidget(Label14, 7, 0, 1, 2);
    grade->addWidget(Label16, 8, 0);
    grade->addWidget(Gauge3, 8, 1);
    grade->addWidget(Label15, 9, 0);
    grade->addWidget(Gauge4, 9, 1);
    // Only the second column stretches, so the gauges take the spare width and the captions keep
    // their own.
    grade->setColumnStretch(1, 1);
    corpo->addLayout(grade);
    corpo->addStretch();

    // Optional setting: when it is absent or blank the label stays hidden instead of leaving an
    // empty row.
    const QString site = QSettings(Settings::filePath(), QSettings::IniFormat)
                             .value(QStringLiteral("suporte/site")).toString().trimmed();
    lblSite = rotulo("lblSite");
    lblSite->setText(site);
    lblSite->setVisible(!site.isEmpty());
    corpo->addWidget(lblSite);

    // The screen's measures.
    const QWidget *principal = owner ? owner->window() : nullptr;
    const QSize tela = principal ? principal->size() : QSize();
    Label1->setText(QStringLiteral("Resolução do Vídeo: %1 X %2").arg(tela.width()).arg(tela.height()));
    Label2->setText(QStringLiteral("Impressora Padrão: ") + PegaImpressoraPadrao());
    Label3->setText(QStringLiteral("Serial do HD: ") + PegaSerialVolume(PegaDriveWindows()));

    const MemoriaFisica mem = LeMemoriaFisica();
    // The division drops the fraction. With 8000000 kB it gives 7812 (from 7812.5): Label4 shows
    // 7812, while the "MB" labels below add one and show 7813.
    const quint64 totalMb = mem.total / 1048576;
    const quint64 livreMb = mem.disponivel / 1048576;
    const int carga = mem.carga();
    Label4->setText(QStringLiteral("Total de memória física : %1").arg(totalMb));
    Label5->setText(QStringLiteral("Total de memória utilizada : %1%").arg(carga));
    Label9->setText(QStringLiteral("Memória Total : %1 MB").arg(totalMb + 1));
    Label10->setText(QStringLiteral("Em uso : %1 %").arg(carga));
    Label11->setText(QStringLiteral("Livre : %1 MB").arg(livreMb + 1));
    // Cast before subtracting, because the two figures are unsigned and a negative difference
    // would otherwise wrap to a huge number. The added ones cancel out.
    Label12->setText(QStringLiteral("Em uso : %1 MB").arg(qint64(totalMb + 1) - qint64(livreMb + 1)));
    Label13->setText(QStringLiteral("Livre : %1 %").arg(100 - carga));

    // A drive whose size cannot be read leaves the disk at zero.
    const QStorageInfo disco(CaminhoLocal(PegaDriveWindows()));
    const bool lido = disco.isValid() && disco.isReady() && disco.bytesTotal() > 0;
    const double total = lido ? double(disco.bytesTotal()) : 0.0;
    const double livre = lido ? double(disco.bytesAvailable()) : 0.0;
    // Used is what no one can write to any more: the space reserved for the
    // system is free, though not free to this program.
    const double livreTotal = lido ? double(disco.bytesFree()) : 0.0;
    Label16->setText(Gb(livre) + QStringLiteral(" GB Livres no HD"));
    Label14->setText(Gb(total) + QStringLiteral(" GB Tamanho do HD"));
    Label15->setText(Gb(total - livreTotal) + QStringLiteral(" GB Usados do HD"));
    // The free share uses the space available to this user, and Gauge4 takes the remainder, so the
    // two gauges add up to 100. Label15 counts from bytesFree instead: on a disk of 100 GB with 40
    // free and 35 available, the gauges stop at 35 and 65 while the label says 60.
    const int discoLivre = total > 0 ? int(std::lround(livre * 100.0 / total)) : 0;

    // Same order as Gauge1 to Gauge4; alvo relies on it.
    m_alvo[0] = carga;
    m_alvo[1] = 100 - carga;
    m_alvo[2] = discoLivre;
    // An unread disk leaves this gauge empty too, instead of showing a disk 100% used.
    m_alvo[3] = total > 0 ? 100 - discoLivre : 0;

    // Created stopped: showEvent starts it, so the filling is seen from the beginning and not
    // spent before the window appears.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, &TfrmTesteHardware::Timer2Timer);
}

// Finds the mark by the gauge's pointer, through its position in the array. A gauge that is not
// one of the four gets 0 and so would not move.
int TfrmTesteHardware::alvo(const QProgressBar *gauge) const
{
    const QProgressBar *g[4] = {Gauge1, Gauge2, Gauge3, Gauge4};
    for (int i = 0; i < 4; ++i)
        if (g[i] == gauge)
            return m_alvo[i];
    return 0;
}

// Showing the dialog again restarts the timer, which is harmless: with every gauge at its mark,
// the first tick stops it.
void TfrmTesteHardware::showEvent(QShowEvent *event)
{
    TfrmModelo::showEvent(event);
    Timer2->start();
}

// Each tick moves every gauge one step towards its mark (a step every few
// milliseconds), so the screen stays responsive while they fill.
void TfrmTesteHardware::Timer2Timer()
{
    bool falta = false;
    for (QProgressBar *g : {Gauge1, Gauge2, Gauge3, Gauge4}) {
        const int a = alvo(g);
        if (g->value() < a) {
            // Steps of 2, cut at the mark so that an odd one is not overshot: for 75 the values
            // run 2, 4 and so on to 74, then 75 at the 38th tick.
            g->setValue(qMin(a, g->value() + 2));
            falta = falta || g->value() < a;
        }
    }
    // The test was made after each move, so the timer stops on the very tick that brings the last
    // gauge to its mark.
    if (!falta)
        Timer2->stop();
}
