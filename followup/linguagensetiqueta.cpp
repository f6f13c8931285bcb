/*
 * Turns labels into printer commands, sends bytes to a port and draws a label on the screen.
 * ComandosEtiqueta picks the language from cfg.modelo, and its builder walks the labels and their
 * elements; the resulting bytes can then go to EnviaParaPorta, which finds the device through
 * DispositivoDaPorta. The builders keep no state and pull many out-of-range values into range
 * instead of refusing them. PPLA sends an element's row as it stands, while PPLB and ZPL II
 * convert it with LinhaDoTopo. The picture is drawn from the label itself, not from the commands,
 * so a change of layout in one does not reach the other.
 */
#include "linguagensetiqueta.h"

#include "banking/recusa.h"
#include "platform/configfiles.h"
#include "platform/paths.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QTextStream>

#include <zint.h>

#include <algorithm>
#include <memory>

ElementoEtiqueta ElementoEtiqueta::texto(int orientacao, int fonte, int multH, int multV, int vertical, int horizontal,
                                         const QString &dados)
{
    ElementoEtiqueta e;
    e.tipo = Tipo::Texto;
    e.orientacao = orientacao;
    e.fonte = fonte;
    e.multH = multH;
    e.multV = multV;
    e.vertical = vertical;
    e.horizontal = horizontal;
    e.dados = dados;
    return e;
}

// tipoBarras keeps its default, which is the type letter PPLA sends; the other two languages write
// EAN-13 into the command themselves.
ElementoEtiqueta ElementoEtiqueta::barras(int orientacao, int larga, int estreita, int vertical, int horizontal,
                                          const QString &dados, int altura)
{
    ElementoEtiqueta e;
    e.tipo = Tipo::Barras;
    e.orientacao = orientacao;
    e.barraLarga = larga;
    e.barraEstreita = estreita;
    e.vertical = vertical;
    e.horizontal = horizontal;
    e.dados = dados;
    e.altura = altura;
    return e;
}

namespace {

// Printers take single-byte text: accents go, and control characters (which
// would end a command) become blanks.
QByteArray TextoImpressora(const QString &texto)
{
    // Composed first: an accent typed apart from its letter goes with it.
    QString t = RemoveAcentos(TextoComposto(texto));
    // After this loop each QChar is plain ASCII, so toLatin1 gives one byte per character and
    // loses nothing.
    for (QChar &c : t)
        if (c < QLatin1Char(' ') || c.unicode() > 126)
            c = QLatin1Char(' ');
    return t.toLatin1();
}

QByteArray Num(int valor, int digitos)
{
    // Pads but does not cut: 7 at 3 digits gives 007, while 1234 at 3 digits stays 1234 and would
    // shift the fields after it. The caller keeps the range.
    return QByteArray::number(std::max(0, valor)).rightJustified(digitos, '0');
}

// One character for a small count (1-9, then A, B, ...).
char Car(int valor)
{
    // 9 gives '9', 10 gives 'A' and 35 gives 'Z'; larger values stay at 'Z'.
    valor = std::clamp(valor, 0, 35);
    return valor < 10 ? char('0' + valor) : char('A' + valor - 10);
}

int Entre(int v, int min, int max) { return std::clamp(v, min, max); }

// The PPLB resident fonts 1 to 5 are 8x12, 10x16, 12x20, 14x24 and 32x48
// dots; ZPL II's scalable font is given the same sizes, so a label's texts
// take the same room (and keep clear of each other) in both.
int alturaFonte(int fonte)
{
    // Fonts outside 1 to 5 take the nearest size: 0 counts as 1, and 10 as 5. The table in
    // larguraFonte follows the same order, so the two change together.
    static const int kAltura[] = {12, 16, 20, 24, 48};
    return kAltura[Entre(fonte, 1, 5) - 1];
}

int larguraFonte(int fonte)
{
    static const int kLargura[] = {8, 10, 12, 14, 32};
    return kLargura[Entre(fonte, 1, 5) - 1];
}

} // namespace

int AlturaDoElemento(const ElementoEtiqueta &el)
{
    if (el.tipo == ElementoEtiqueta::Tipo::Barras)
        return std::max(1, el.altura);
    // Font 3 with a vertical multiplier of 2 gives 20 * 2 = 40 dots.
    return alturaFonte(el.fonte) * Entre(el.multV, 1, 9);
}

int LinhaDoTopo(int alturaEtiqueta, const ElementoEtiqueta &el)
{
    // Upright, an element stands on its row; turned 180 degrees it hangs
    // from it (as the preview draws it).
    const int base = alturaEtiqueta - el.vertical;
    // On a label 120 high, a text of font 2 (16 dots) at row 30 has its base at 90: upright its
    // top is row 74, turned 180 degrees it is row 90. What would start above the label is held at
    // row 0.
    return std::max(0, el.orientacao == 2 ? base : base - AlturaDoElemento(el));
}

// PPLA: each label is a formatting block opened by STX L; each field a record
// of rotation, font or barcode type, multipliers, size, row, column and data.
QByteArray ComandosPPLA(const ConfiguracaoEtiquetadora &cfg, const QList<Etiqueta> &etiquetas)
{
    // STX stays a string of its own because a C++ hexadecimal escape swallows the hex digits after
    // it: "\x02f" would be the single character 0x2F.
    const QByteArray stx("\x02"), cr("\r");
    QByteArray b;
    // Clearing the memory and setting the advance are done once for the whole batch, ahead of the
    // first label.
    if (cfg.limparMemoria)
        b += stx + "Q" + cr;
    b += stx + "f" + Num(Entre(cfg.avanco, 0, 999), 3) + cr;
    for (const Etiqueta &e : etiquetas) {
        // Skipped before the block is opened, so no STX L is left without its closing E.
        if (e.copias < 1)
            continue;
        b += stx + "L" + cr;
        b += "D11" + cr;
        b += "H" + Num(Entre(cfg.temperatura, 0, 30), 2) + cr;
        for (const ElementoEtiqueta &el : e.elementos) {
            // PPLA counts rotations from 1, so 180 degrees (2) goes out as '3'.
            const char rot = Car(Entre(el.orientacao, 0, 3) + 1);
            // The record has no separators; the printer tells fields apart by position, so widths
            // must hold. Font 2 at row 30, column 15 with the text ABC gives 121100000300015ABC.
            // In a barcode record the three-digit height takes the place of the "000".
            if (el.tipo == ElementoEtiqueta::Tipo::Texto)
                b += QByteArray(1, rot) + Car(el.fonte) + Car(el.multH) + Car(el.multV) + "000" + Num(el.vertical, 4)
                     + Num(el.horizontal, 4) + TextoImpressora(el.dados) + cr;
            else
                b += QByteArray(1, rot) + TextoImpressora(el.tipoBarras).left(1) + Car(el.barraLarga)
                     + Car(el.barraEstreita) + Num(Entre(el.altura, 0, 999), 3) + Num(el.vertical, 4)
                     + Num(el.horizontal, 4) + TextoImpressora(el.dados) + cr;
        }
        b += "Q" + Num(e.copias, 4) + cr;
        b += "E" + cr;
    }
    return b;
}

// PPLB: each label clears the image buffer, places its fields (A text,
// B barcode; EAN-13 is "E30") and prints P copies.
QByteArray ComandosPPLB(const ConfiguracaoEtiquetadora &cfg, const QList<Etiqueta> &etiquetas)
{
    const QByteArray lf("\n");
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash added
    // for each quote would itself be doubled and the quote would end the text.
    auto aspas = [](const QString &t) {
        QByteArray s = TextoImpressora(t);
        s.replace('\\', "\\\\");
        s.replace('"', "\\\"");
        return '"' + s + '"';
    };
    QByteArray b;
    for (const Etiqueta &e : etiquetas) {
        if (e.copias < 1)
            continue;
        b += "N" + lf;
        // The heat stops at 15 here, against 30 in the other two languages: a configured 20 is
        // sent as 15.
        b += "D" + QByteArray::number(Entre(cfg.temperatura, 0, 15)) + lf;
        for (const ElementoEtiqueta &el : e.elementos) {
            const QByteArray rot = QByteArray::number(Entre(el.orientacao, 0, 3));
            const QByteArray x = QByteArray::number(std::max(0, el.horizontal));
            const QByteArray y = QByteArray::number(LinhaDoTopo(cfg.alturaEtiqueta, el));
            // Font 2 at row 30, column 15 of a 120-dot label with the text ABC gives
            // A15,74,0,2,1,1,N,"ABC". For bars the narrow width comes before the wide one, the
            // reverse of PPLA.
            if (el.tipo == ElementoEtiqueta::Tipo::Texto)
                b += "A" + x + "," + y + "," + rot + "," + QByteArray::number(Entre(el.fonte, 1, 5)) + ","
                     + QByteArray::number(Entre(el.multH, 1, 6)) + "," + QByteArray::number(Entre(el.multV, 1, 9))
                     + ",N," + aspas(el.dados) + lf;
            else
                b += "B" + x + "," + y + "," + rot + ",E30," + QByteArray::number(Entre(el.barraEstreita, 1, 10)) + ","
                     + QByteArray::number(Entre(el.barraLarga, 1, 30)) + "," + QByteArray::number(std::max(1, el.altura))
                     + ",B," + aspas(el.dados) + lf;
        }
        b += "P" + QByteArray::number(e.copias) + lf;
    }
    return b;
}

// ZPL II: each label between ^XA and ^XZ; field data in hexadecimal escapes
// (^FH) so that no character of a description starts a command.
QByteArray ComandosZPL(const ConfiguracaoEtiquetadora &cfg, const QList<Etiqueta> &etiquetas)
{
    // Indexed by orientation: 0, 90, 180 and 270 degrees.
    static const char kRot[] = {'N', 'R', 'I', 'B'};
    auto dado = [](const QString &t) {
        QByteArray s;
        for (char c : TextoImpressora(t)) {
            // The underscore marks an escape under ^FH, so it must be escaped as well as the two
            // command prefixes: A_B becomes A_5FB, and ^ becomes _5E.
            if (c == '^' || c == '~' || c == '_')
                s += '_' + QByteArray::number(uchar(c), 16).toUpper();
            else
                s += c;
        }
        return "^FH^FD" + s + "^FS";
    };
    const QByteArray lf("\n");
    QByteArray b;
    // The clearing goes in a format of its own, once, before any label.
    if (cfg.limparMemoria)
        b += "^XA^MCY^XZ" + lf;
    for (const Etiqueta &e : etiquetas) {
        if (e.copias < 1)
            continue;
        b += "^XA" + lf;
        b += "~SD" + Num(Entre(cfg.temperatura, 0, 30), 2) + lf;
        for (const ElementoEtiqueta &el : e.elementos) {
            const char rot = kRot[Entre(el.orientacao, 0, 3)];
            const QByteArray fo = "^FO" + QByteArray::number(std::max(0, el.horizontal)) + ","
                                  + QByteArray::number(LinhaDoTopo(cfg.alturaEtiqueta, el));
            // ^A0 takes the height first, then the width: font 2 with multipliers of 1 gives
            // 16,10. The height comes from AlturaDoElemento, the same figure LinhaDoTopo used to
            // place the text.
            if (el.tipo == ElementoEtiqueta::Tipo::Texto)
                b += fo + "^A0" + rot + "," + QByteArray::number(AlturaDoElemento(el)) + ","
                     + QByteArray::number(larguraFonte(el.fonte) * Entre(el.multH, 1, 9)) + dado(el.dados) + lf;
            else
                b += fo + "^BY" + QByteArray::number(Entre(el.barraEstreita, 1, 10)) + "^BE" + rot + ","
                     + QByteArray::number(std::max(1, el.altura)) + ",Y,N" + dado(el.dados) + lf;
        }
        b += "^PQ" + QByteArray::number(e.copias) + lf;
        b += "^XZ" + lf;
    }
    return b;
}

QByteArray ComandosEtiqueta(const ConfiguracaoEtiquetadora &cfg, const QList<Etiqueta> &etiquetas)
{
    // Without a default case, the compiler can warn when a new model is left out. Nenhuma, or a
    // number outside the enum, ends in empty bytes.
    switch (cfg.modelo) {
    case ModeloEtiqueta::Ppla:
        return ComandosPPLA(cfg, etiquetas);
    case ModeloEtiqueta::Pplb:
        return ComandosPPLB(cfg, etiquetas);
    case ModeloEtiqueta::ZplII:
        return ComandosZPL(cfg, etiquetas);
    case ModeloEtiqueta::Nenhuma:
        break;
    }
    return {};
}

QString DispositivoDaPorta(const QString &porta)
{
    // Names match whatever their case or outer blanks, and the list index is the device number: "
    // lpt2 " gives /dev/lp1 and COM3 gives /dev/ttyS2. A path is mapped from the text as typed,
    // since upper case could name another file.
    const QString p = porta.trimmed().toUpper();
    static const QStringList lpt{QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3")};
    static const QStringList com{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                                 QStringLiteral("COM4"), QStringLiteral("COM5")};
    if (const int i = lpt.indexOf(p); i >= 0)
        return QStringLiteral("/dev/lp%1").arg(i);
    if (const int i = com.indexOf(p); i >= 0)
        return QStringLiteral("/dev/ttyS%1").arg(i);
    if (p == QLatin1String("USB"))
        return QStringLiteral("/dev/usb/lp0");
    return CaminhoLocal(porta.trimmed());
}

void EnviaParaPorta(const QString &porta, const QByteArray &dados)
{
    const QString caminho = DispositivoDaPorta(porta);
    // Decides the open mode below: a device must already exist, while an ordinary file is created
    // or emptied, so it holds only the last batch sent.
    const bool dispositivo = caminho.startsWith(QLatin1String("/dev/"));
    QFile f(caminho);
    // A device is never created: a missing printer is an error, not a file.
    const QIODevice::OpenMode modo =
        dispositivo ? QIODevice::WriteOnly | QIODevice::ExistingOnly : QIODevice::WriteOnly | QIODevice::Truncate;
    // The open comes last in the test, so a blank name or a directory is refused without touching
    // anything.
    if (porta.trimmed().isEmpty() || QFileInfo(caminho).isDir() || !f.open(modo))
        throw Recusa(QStringLiteral("Não foi possível abrir a porta da impressora de etiquetas \"%1\" (%2): %3")
                         .arg(porta, caminho, f.errorString()));
    // QFile buffers its writes, so a full count from write proves little; the flush brings out an
    // error of the device itself.
    if (f.write(dados) != dados.size() || !f.flush())
        throw Recusa(QStringLiteral("Não foi possível enviar as etiquetas para a porta \"%1\": %2").arg(porta, f.errorString()));
}

QString PortaDoArquivoSys()
{
    QFile f(CaminhoLocal(QStringLiteral("c:\\bkp\\sys.txt")));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    // The first line is read only to get past it. In a file of one line the next read gives
    // nothing, and the port comes out empty.
    f.readLine();
    const QString linha = QString::fromLocal8Bit(f.readLine()).trimmed();
    return ContaCaracteres(linha) > 5 ? linha : QString();
}

QImage ImagemDaEtiqueta(const Etiqueta &etiqueta, int largura, int altura)
{
    constexpr int kEscala = 2;   // pixels per printer unit on the screen
    // The default 800 x 120 dots make a picture of 1600 x 240 pixels.
    QImage img(largura * kEscala, altura * kEscala, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    for (const ElementoEtiqueta &el : etiqueta.elementos) {
        // Rows count upwards from the label's bottom edge.
        const QPointF origem(el.horizontal * kEscala, (altura - el.vertical) * kEscala);
        // Each element moves and turns the painter, and may change its font or pen; restore undoes
        // that before the next one.
        p.save();
        p.translate(origem);
        // The painter's positive angles run clockwise, so the sign is reversed: orientation 1
        // makes a text read upwards. Translating first makes the element turn about its own
        // origin.
        p.rotate(90.0 * std::clamp(el.orientacao, 0, 3) * -1);
        if (el.tipo == ElementoEtiqueta::Tipo::Texto) {
            QFont fonte(QStringLiteral("DejaVu Sans Mono"));
            fonte.setPixelSize(10 * kEscala * std::max(1, el.multV));
            // The pixel size grows with multV in both directions, so the stretch brings the width
            // back to multH: multipliers 1 across and 2 down give 40 pixels at 50 percent.
            fonte.setStretch(100 * std::max(1, el.multH) / std::max(1, el.multV));
            p.setFont(fonte);
            p.drawText(QPointF(0, 0), el.dados);
        } else {
            std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> s(ZBarcode_Create(), ZBarcode_Delete);
            s->symbology = BARCODE_EANX;
            s->height = float(el.altura);
            const QByteArray d = el.dados.toLatin1();
            // Only the top and the height are used. The negative top stands the bars on the
            // origin, as a text stands on its baseline.
            const QRectF area(0, -el.altura * kEscala, 0, el.altura * kEscala);
            // Zint's warnings are numbered below ZINT_ERROR and still give a bitmap. Data that
            // cannot be encoded is shown in red brackets instead of bars.
            if (ZBarcode_Encode_and_Buffer(s.get(), reinterpret_cast<const unsigned char *>(d.constData()),
                                           int(d.size()), 0)
                    < ZINT_ERROR
                && s->bitmap) {
                // Zint packs its rows at 3 bytes a pixel without padding, while QImage assumes
                // rows aligned to 4 bytes unless given the length. The image only borrows the
                // symbol's memory.
                const QImage barras(s->bitmap, s->bitmap_width, s->bitmap_height, s->bitmap_width * 3,
                                    QImage::Format_RGB888);
                // Zint draws a module 2 pixels wide at its default scale, hence the division: a
                // bitmap of 200 pixels is drawn 200 wide for a narrow bar of 1, and 400 for 2.
                const double larguraPx = double(s->bitmap_width) * kEscala * std::max(1, el.barraEstreita) / 2.0;
                p.drawImage(QRectF(0, area.top(), larguraPx, area.height()), barras.copy());
            } else {
                p.setPen(Qt::red);
                p.drawText(QPointF(0, 0), QStringLiteral("[%1]").arg(el.dados));
            }
        }
        p.restore();
    }
    return img;
}
