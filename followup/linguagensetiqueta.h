#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The label printers' command languages. A label is a list of texts and
// barcodes placed in printer dots; these functions turn labels into the
// bytes the printer model understands, and nothing else (no port, no
// database), so each language is checked byte for byte.

enum class ModeloEtiqueta { Nenhuma = 0, Ppla = 1, Pplb = 2, ZplII = 3 };

struct ElementoEtiqueta
{
    enum class Tipo { Texto, Barras };
    Tipo tipo = Tipo::Texto;
    int orientacao = 0;   // 0 normal, 1 90 degrees, 2 180 degrees, 3 270 degrees
    int vertical = 0;
    int horizontal = 0;
    QString dados;
    // Texts.
    int fonte = 1;   // 0 to 10
    int multH = 1;
    int multV = 1;
    // Barcodes ("F" is EAN-13, the only type the labels print).
    QString tipoBarras = QStringLiteral("F");
    int barraLarga = 1;
    int barraEstreita = 1;
    int altura = 50;

    static ElementoEtiqueta texto(int orientacao, int fonte, int multH, int multV, int vertical, int horizontal,
                                  const QString &dados);
    static ElementoEtiqueta barras(int orientacao, int larga, int estreita, int vertical, int horizontal,
                                   const QString &dados, int altura);
};

struct Etiqueta
{
    QList<ElementoEtiqueta> elementos;
    int copias = 1;
};

// The label's height in printer dots: rows count up from its bottom edge.
constexpr int kAlturaEtiqueta = 120;

struct ConfiguracaoEtiquetadora
{
    ModeloEtiqueta modelo = ModeloEtiqueta::Ppla;
    int alturaEtiqueta = kAlturaEtiqueta;
    int avanco = 600;          // label advance
    bool limparMemoria = true;
    int temperatura = 10;      // heat
};

// One language each; a label with fewer than one copy is not sent. An
// element's row counts up from the label's bottom edge (PPLA's own origin,
// and the preview's); PPLB and ZPL II count from the top edge, so their rows
// are converted from the label's height.
QByteArray ComandosPPLA(const ConfiguracaoEtiquetadora &cfg, const QList<Etiqueta> &etiquetas);
QByteArray ComandosPPLB(const ConfiguracaoEtiquetadora &cfg, const QList<Etiqueta> &etiquetas);
QByteArray ComandosZPL(const ConfiguracaoEtiquetadora &cfg, const QList<Etiqueta> &etiquetas);
// The row, counted down from the label's top, of the top edge of an element
// (its text or bar height); for PPLB and ZPL II.
int LinhaDoTopo(int alturaEtiqueta, const ElementoEtiqueta &el);
// An element's height in PPLB and ZPL II dots (the font's height times the
// vertical multiplier; the bars' height for a barcode).
int AlturaDoElemento(const ElementoEtiqueta &el);
// The language of cfg.modelo; empty for "etqNenhuma".
QByteArray ComandosEtiqueta(const ConfiguracaoEtiquetadora &cfg, const QList<Etiqueta> &etiquetas);

// The file or device a port name stands for: "LPT1".."LPT3" the parallel
// printers, "COM1".."COM5" the serial ports, "USB" the first USB printer;
// any other name is a Windows path mapped to the local drive.
QString DispositivoDaPorta(const QString &porta);

// Writes the bytes to the port. Throws Recusa with a message naming the
// port when it cannot be opened or written; nothing is written then.
void EnviaParaPorta(const QString &porta, const QByteArray &dados);

// The port of the workstation's label printer: the second line of
// c:\bkp\sys.txt, trimmed, when it is longer than 5 characters; else empty.
QString PortaDoArquivoSys();

// A picture of one label as printed (texts and EAN-13 bars), for the screen.
// Positions are printer dots; `largura` x `altura` dots are drawn.
QImage ImagemDaEtiqueta(const Etiqueta &etiqueta, int largura = 800, int altura = kAlturaEtiqueta);
