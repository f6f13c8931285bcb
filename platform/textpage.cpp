#include "platform/textpage.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/printcheck.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

TextPrinter::Output &installedOutput()
{
    static TextPrinter::Output output;
    return output;
}

// The printer's no-accent mode: a precomposed Latin letter loses its marks
// (ã -> a, Ç -> C) and keeps its place; anything else prints as it is.
QString withoutAccents(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80 || !ch.isLetter()) {
            out += ch;
            continue;
        }
        const QString decomposed = QString(ch).normalized(QString::NormalizationForm_D);
        if (decomposed.size() > 1 && decomposed.at(0).unicode() < 0x80 && decomposed.at(0).isLetter())
            out += decomposed.at(0);
        else
            out += ch;
    }
    return out;
}

QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

const QChar HorizontalBar(0x2500);
const QChar VerticalBar(0x2502);
// How far from a rule's stroke a text's ink must keep, in columns.
constexpr double EncostoNaLinha = 0.1;

// Box characters by the arms they have (up, down, left, right), so that a
// rule drawn across another keeps both: a horizontal through a vertical
// gives a cross, through a bottom tee the tee.
enum Arm { Up = 1, Down = 2, Left = 4, Right = 8 };
const struct
{
    char16_t ch;
    int arms;
} BoxChars[] = {
    {0x2502, Up | Down},        {0x2500, Left | Right},         {0x2514, Up | Right},
    {0x2518, Up | Left},        {0x250C, Down | Right},         {0x2510, Down | Left},
    {0x2534, Up | Left | Right}, {0x252C, Down | Left | Right}, {0x251C, Up | Down | Right},
    {0x2524, Up | Down | Left}, {0x253C, Up | Down | Left | Right},
};

int armsOf(QChar ch)
{
    for (const auto &b : BoxChars)
        if (b.ch == ch.unicode())
            return b.arms;
    return 0;
}

QChar mergedBox(QChar existing, QChar drawn)
{
    const int a = armsOf(existing);
    if (a == 0)
        return drawn;
    const int merged = a | armsOf(drawn);
    for (const auto &b : BoxChars)
        if (b.arms == merged)
            return QChar(b.ch);
    return drawn;
}

QChar endChar(TextPrinter::LineEnd end)
{
    switch (end) {
    case TextPrinter::LineEnd::BottomLeft: return QChar(0x2514);
    case TextPrinter::LineEnd::BottomRight: return QChar(0x2518);
    case TextPrinter::LineEnd::BottomTee: return QChar(0x2534);
    case TextPrinter::LineEnd::None: break;
    }
    return VerticalBar;
}

// A rule's pen, in painting units: drawn with flat ends, measured so.
double penaDaRegra()
{
    return PrintablePages::UnitsPerInch / 150.0;
}

// The monospaced face a style prints in, at a pixel size of the page's
// painting units. Every character is drawn in a cell of the face's own
// advance, at a position given glyph by glyph (never where a text layout
// would put it after some run of rounded advances), so that the ink is
// where the page's grid says and the checker can measure it.
struct Face
{
    QFont fonte;
    QRawFont bruta;
    double avanco = 100;       // a cell, in font pixels
    double ascent = 0;
    double altura = 0;
    double sublinhado = 0;     // the underline's top, below the baseline
    double traco = 0;          // its thickness
    QHash<uint, QRectF> tintas;    // a glyph's ink, from its origin on the baseline
    QHash<uint, quint32> glifos;   // a character's glyph (0: the face has none)
};

QMutex &mutexDasFaces()
{
    static QMutex m;
    return m;
}

// Faces by pixel size, bold and italic; node-based, so a face found stays
// where it is while others are added. Kept to the process's end (fonts must
// not outlive the application object, which goes before static objects).
Face &faceDe(const TextStyle &estilo, int pixelSize)
{
    static auto *faces = new std::map<int, Face>;
    const int chave = pixelSize * 4 + (estilo.bold ? 1 : 0) + (estilo.italic ? 2 : 0);
    auto it = faces->find(chave);
    if (it != faces->end())
        return it->second;
    Face f;
    f.fonte = QFont(QStringLiteral("DejaVu Sans Mono"));
    f.fonte.setStyleHint(QFont::Monospace);
    f.fonte.setHintingPreference(QFont::PreferNoHinting);
    f.fonte.setPixelSize(pixelSize);
    f.fonte.setBold(estilo.bold);
    f.fonte.setItalic(estilo.italic);
    f.bruta = QRawFont::fromFont(f.fonte);
    const QFontMetricsF fm(f.fonte);
    f.avanco = fm.horizontalAdvance(QLatin1Char('0'));
    if (f.bruta.isValid()) {
        const QList<quint32> zero = f.bruta.glyphIndexesForString(QStringLiteral("0"));
        if (!zero.isEmpty() && zero.first() != 0) {
            const QList<QPointF> a = f.bruta.advancesForGlyphIndexes(zero);
            if (!a.isEmpty() && a.first().x() > 0)
                f.avanco = a.first().x();
        }
    }
    if (!(f.avanco > 0))
        f.avanco = pixelSize * 0.6;
    f.ascent = fm.ascent();
    f.altura = fm.height();
    f.sublinhado = fm.underlinePos();
    f.traco = std::max(1.0, fm.lineWidth());
    return faces->emplace(chave, std::move(f)).first->second;
}

// How a text is drawn in its cells: the face's glyphs at their cells'
// origins, and what the face has no glyph for drawn by the fonts Qt falls
// back on, squeezed into its cell (a surrogate pair into its two).
struct Desenho
{
    QList<quint32> glifos;
    QList<QPointF> posicoes;
    struct Avulso
    {
        QString texto;
        double x;        // the first cell's origin, in font pixels
        double escala;   // horizontal, to fit the cells
    };
    QList<Avulso> avulsos;
};

Desenho desenhoDe(Face &f, const QString &texto)
{
    Desenho d;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isSpace())
            continue;
        const bool par = c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate();
        const QString ch = par ? texto.mid(i, 2) : QString(c);
        const uint codigo = par ? QChar::surrogateToUcs4(c, texto.at(i + 1)) : c.unicode();
        auto achado = f.glifos.constFind(codigo);
        if (achado == f.glifos.constEnd()) {
            const QList<quint32> g = f.bruta.isValid() ? f.bruta.glyphIndexesForString(ch) : QList<quint32>();
            achado = f.glifos.insert(codigo, g.size() == 1 ? g.first() : 0);
        }
        if (*achado != 0) {
            d.glifos << *achado;
            d.posicoes << QPointF(i * f.avanco, 0);
        } else {
            const double celulas = par ? 2 : 1;
            const double avanco = QFontMetricsF(f.fonte).horizontalAdvance(ch);
            d.avulsos << Desenho::Avulso{ch, i * f.avanco, avanco > 0 ? celulas * f.avanco / avanco : 1.0};
        }
        if (par)
            ++i;
    }
    return d;
}

// The ink of one drawn piece, from the baseline at the text's origin, in
// font pixels (before the text's horizontal scale).
QRectF tintaDoGlifo(Face &f, quint32 glifo)
{
    const uint chave = glifo;
    const auto it = f.tintas.constFind(chave);
    if (it != f.tintas.constEnd())
        return *it;
    const QRectF r = f.bruta.boundingRect(glifo);
    f.tintas.insert(chave, r);
    return r;
}

QRectF tintaAvulsa(const Face &f, const Desenho::Avulso &a)
{
    const QRectF r = QFontMetricsF(f.fonte).tightBoundingRect(a.texto);
    if (r.isEmpty())
        return {};
    return QRectF(a.x + r.left() * a.escala, r.top(), r.width() * a.escala, r.height());
}

} // namespace

TextPrinter::Output TextPrinter::setOutput(Output output)
{
    Output previous = std::move(installedOutput());
    installedOutput() = std::move(output);
    return previous;
}

TextPrinter::TextPrinter()
    : m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
{
}

void TextPrinter::setPageSize(int lines, int columns)
{
    m_tinta.reset();
    m_lines = std::max(1, lines);
    m_columns = std::max(1, columns);
}

void TextPrinter::setDefaultPitch(int cpi)
{
    m_tinta.reset();
    if (cpi > 0)
        m_defaultPitch = cpi;
}

void TextPrinter::setLinesPerInch(int lpi)
{
    m_tinta.reset();
    if (lpi > 0)
        m_linesPerInch = lpi;
}

void TextPrinter::abrir()
{
    if (m_inPageStart) {
        qWarning("TextPrinter: abrir() called from the page-start callback; ignored");
        return;
    }
    m_pages.clear();
    m_pages.append(Page{});
    m_tinta.reset();
    m_open = true;
    startPage();
}

void TextPrinter::novapagina()
{
    if (m_inPageStart) {
        // A header that turns the page would turn it forever.
        qWarning("TextPrinter: novapagina() called from the page-start callback; ignored");
        return;
    }
    if (m_pages.isEmpty()) {
        abrir();
        return;
    }
    m_pages.append(Page{});
    m_tinta.reset();
    startPage();
}

void TextPrinter::startPage()
{
    if (!m_pageStart)
        return;
    m_inPageStart = true;
    m_pageStart(int(m_pages.size()));
    m_inPageStart = false;
}

void TextPrinter::fechar()
{
    if (m_pages.isEmpty())
        abrir();
    m_open = false;
    if (PrintCheck::enabled())
        PrintCheck::record(m_title, [this] {
            // Every write measured on paper (pitch and expansion counted):
            // text outside the page's lines, left of column 1, past the last
            // column, over a character of another write on the same line, or
            // a figure run into another.
            // Positions in columns of the default pitch, from the paper's first
            // column (0) as paintPage places them; a tolerance absorbs rounding.
            constexpr double Eps = 1e-6;
            // The ink measured on the page as the PDF writes it: every glyph
            // and rule at least MinimumMarginMm from its edges (fonts need
            // the GUI).
            const bool medeBordas = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
            const Grade g = medeBordas ? grade(PageOutput::paperSize(*this), MinimumMarginMm) : Grade{};
            const QSizeF folha = PageOutput::writtenPageSize(*this);
            const double margem = MinimumMarginMm / 25.4 * PrintablePages::UnitsPerInch;
            const double mm = 25.4 / PrintablePages::UnitsPerInch;
            struct Cell
            {
                double x0, x1;
                QChar ch;
                int item;
            };
            // Where a write's ink begins and ends, its character's width and
            // its first and last inked characters.
            struct Figura
            {
                int item;
                double x0, x1, charW;
                QChar primeiro, ultimo;
                bool negativo;   // a minus sign and a digit after it
            };
            QList<PrintFault> result;
            for (int p = 0; p < m_pages.size(); ++p) {
                const QList<Item> &items = m_pages.at(p).items;
                QList<QList<Cell>> cells(m_lines);
                QList<QList<Figura>> figuras(m_lines);
                QList<QString> texts(items.size());
                QList<double> starts(items.size(), 0.0);   // where each write begins on paper
                auto isRule = [](const Item &item) { return item.kind == Kind::HRule || item.kind == Kind::VRule; };
                auto fault = [&](int lin, double x, const QString &text, const QString &what) {
                    result << PrintFault{m_title, p + 1, lin, int(std::floor(x + Eps)) + 1, text, what};
                };
                auto borda = [&](const Item &item, double x, const QString &text) {
                    const QRectF t = medeBordas ? tinta(item) : QRectF();
                    if (t.isEmpty())
                        return;
                    const QRectF n = g.naFolha(t);
                    const double perto = std::min({n.left(), n.top(), folha.width() - n.right(), folha.height() - n.bottom()});
                    if (perto < margem - 1e-3)
                        fault(item.lin, x, text,
                              QStringLiteral("a %1 mm da borda do papel (menos de %2 mm)")
                                  .arg(perto * mm, 0, 'f', 2)
                                  .arg(MinimumMarginMm, 0, 'f', 1));
                };
                for (int i = 0; i < items.size(); ++i) {
                    const Item &item = items.at(i);
                    if (isRule(item)) {
                        texts[i] = QStringLiteral("(linha)");
                        const bool h = item.kind == Kind::HRule;
                        const int first = item.lin, last = h ? item.lin : item.lin2;
                        // A vertical rule is drawn down the middle of its column.
                        const double x0 = h ? item.col - 1 : item.col - 0.6, x1 = h ? item.lin2 : item.col - 0.4;
                        if (x0 < -Eps || x1 > m_columns + Eps || first < 1 || last > m_lines)
                            fault(first, x0, texts[i], QStringLiteral("linha fora da página"));
                        for (int l = std::max(1, first); l <= std::min(m_lines, last); ++l)
                            cells[l - 1] << Cell{x0, x1, h ? HorizontalBar : VerticalBar, i};
                        borda(item, x0, texts[i]);
                        continue;
                    }
                    const QString text = finalText(item);
                    texts[i] = text.trimmed();
                    if (texts[i].isEmpty())
                        continue;
                    const double charW = charWidth(item.style);
                    const double x = startX(item, text);
                    starts[i] = x;
                    const qsizetype firstInk = text.indexOf(texts[i].at(0));
                    const qsizetype lastInk = text.lastIndexOf(texts[i].back());
                    const double ink0 = x + firstInk * charW, ink1 = x + (lastInk + 1) * charW;
                    if (item.lin < 1 || item.lin > m_lines) {
                        fault(item.lin, ink0, texts[i], QStringLiteral("fora das linhas da página (%1)").arg(m_lines));
                        continue;
                    }
                    borda(item, ink0, texts[i]);
                    figuras[item.lin - 1] << Figura{i,
                                                    ink0,
                                                    ink1,
                                                    charW,
                                                    texts[i].at(0),
                                                    texts[i].back(),
                                                    texts[i].size() > 1 && texts[i].at(0) == u'-'
                                                        && texts[i].at(1).isDigit()};
                    if (ink0 < -Eps)
                        fault(item.lin, ink0, texts[i], QStringLiteral("começa antes da primeira coluna"));
                    if (ink1 > m_columns + Eps)
                        fault(item.lin, ink0, texts[i],
                              QStringLiteral("passa da última coluna (%1): termina na coluna %2")
                                  .arg(m_columns)
                                  .arg(std::ceil(ink1 - Eps)));
                    // A "|" typed as text is a thin stroke down the middle of
                    // its character, as a vertical rule is: a text that
                    // reaches into its cell without reaching the stroke does
                    // not touch it.
                    for (int c = 0; c < text.size(); ++c)
                        if (text.at(c) == QLatin1Char('|'))
                            cells[item.lin - 1] << Cell{x + (c + 0.4) * charW, x + (c + 0.6) * charW, text.at(c), i};
                        else if (!text.at(c).isSpace())
                            cells[item.lin - 1] << Cell{x + c * charW, x + (c + 1) * charW, text.at(c), i};
                }
                for (int l = 0; l < m_lines; ++l) {
                    QList<Cell> &row = cells[l];
                    std::stable_sort(row.begin(), row.end(), [](const Cell &a, const Cell &b) { return a.x0 < b.x0; });
                    QSet<quint64> reported;
                    for (int a = 0; a < row.size(); ++a) {
                        for (int b = a + 1; b < row.size() && row.at(b).x0 < row.at(a).x1 - Eps; ++b) {
                            const Cell &ca = row.at(a), &cb = row.at(b);
                            if (ca.item == cb.item)
                                continue;
                            if (isRule(items.at(ca.item)) && isRule(items.at(cb.item)))
                                continue;   // rules cross into box characters
                            // The same text struck twice at the same place (bold by
                            // double strike); two texts that merely share a
                            // character where they meet still overprint.
                            if (ca.ch == cb.ch && std::abs(ca.x0 - cb.x0) < Eps && texts.at(ca.item) == texts.at(cb.item)
                                && std::abs(starts.at(ca.item) - starts.at(cb.item)) < Eps)
                                continue;
                            const int later = std::max(ca.item, cb.item), earlier = std::min(ca.item, cb.item);
                            if (reported.contains((quint64(later) << 32) | quint64(earlier)))
                                continue;
                            reported.insert((quint64(later) << 32) | quint64(earlier));
                            fault(l + 1, std::max(ca.x0, cb.x0), texts.at(later),
                                  QStringLiteral("sobre outro texto (\"%1\")").arg(texts.at(earlier)));
                        }
                    }
                    // A text whose ink ends or begins right at a rule's
                    // stroke runs into it on paper (a line total ending where
                    // the box's rule is drawn), though not over it.
                    const auto traco = [](const Cell &c) { return c.ch == VerticalBar || c.ch == QLatin1Char('|'); };
                    for (const Cell &t : row) {
                        if (!traco(t))
                            continue;
                        for (const Cell &g : row) {
                            if (traco(g) || g.item == t.item || isRule(items.at(g.item)) || g.ch == HorizontalBar)
                                continue;
                            const double folga = std::max(t.x0 - g.x1, g.x0 - t.x1);
                            const quint64 par = (quint64(std::max(g.item, t.item)) << 32) | quint64(std::min(g.item, t.item));
                            if (folga > -Eps && folga < EncostoNaLinha && !reported.contains(par)) {
                                reported.insert(par);
                                fault(l + 1, g.x0, texts.at(g.item), QStringLiteral("encostado na linha"));
                            }
                        }
                    }
                    // Two figures without a whole blank (of the narrower)
                    // between them read as one number
                    // ("4.999.999.999,951.000,00", or two thirds of a blank
                    // apart): one ending in a digit, the next beginning with
                    // one or with the minus sign of one ("0,00-119.999.999,88"
                    // reads as a subtraction, or as one figure with a stray
                    // dash). A rule between them (a cell's) keeps them apart.
                    // A dashed line is no figure. Writes that overlap are
                    // named above.
                    QList<double> divisorias;
                    for (const Cell &c : row)
                        if (c.ch == VerticalBar || c.ch == QLatin1Char('|'))
                            divisorias << (c.x0 + c.x1) / 2;
                    for (const Figura &a : figuras.at(l))
                        for (const Figura &b : figuras.at(l)) {
                            if (a.item == b.item || !a.ultimo.isDigit() || !(b.primeiro.isDigit() || b.negativo))
                                continue;
                            const double folga = b.x0 - a.x1;
                            const bool separadas = std::any_of(divisorias.cbegin(), divisorias.cend(), [&](double x) {
                                return x > a.x1 - Eps && x < b.x0 + Eps;
                            });
                            if (!separadas && folga > -Eps && folga < std::min(a.charW, b.charW) - Eps)
                                fault(l + 1, b.x0, texts.at(b.item),
                                      QStringLiteral("encostado em outro número (\"%1\"), lidos como um só")
                                          .arg(texts.at(a.item)));
                        }
                }
            }
            return result;
        }(), writtenTexts());
    if (installedOutput()) {
        installedOutput()(*this);
        return;
    }
    if (m_preview) {
        showPreview();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!print(printer))
        Dialogs::error(QStringLiteral("Não foi possível imprimir o documento."));
}

TextPrinter::Page &TextPrinter::page()
{
    if (m_pages.isEmpty())
        abrir();
    return m_pages.last();
}

void TextPrinter::add(Item item)
{
    // A line break or tab inside a field (a memo typed with Enter) would
    // break the page's lines: it prints as a blank.
    for (QChar &ch : item.text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = QLatin1Char(' ');
    if (m_semAcento)
        item.text = withoutAccents(item.text);
    page().items.append(std::move(item));
    m_tinta.reset();
}

void TextPrinter::imp(int lin, int col, const QString &text)
{
    add({Kind::Left, lin, col, text, {}});
}

void TextPrinter::impf(int lin, int col, const QString &text, const Style &style)
{
    add({Kind::Left, lin, col, text, style});
}

void TextPrinter::impc(int lin, int col, const QString &text, const Style &style)
{
    add({Kind::Centre, lin, col, text, style});
}

void TextPrinter::impd(int lin, int col, const QString &text, const Style &style)
{
    add({Kind::Right, lin, col, text, style});
}

void TextPrinter::impval(int lin, int col, const QString &mask, double value, const Style &style)
{
    impval(lin, col, mask, FormatFloat(mask, value), style);
}

void TextPrinter::impval(int lin, int col, const QString &mask, const QString &text, const Style &style)
{
    // A value wider than its mask (999.999,99 in "##,##0.00") keeps within
    // the mask's right edge and starts as many columns further left as its
    // extra characters take, so that a money column never runs into the
    // column after it or past the paper.
    const qsizetype extra = text.size() - mask.size();
    if (extra <= 0) {
        add({Kind::Left, lin, col, text.rightJustified(mask.size(), QLatin1Char(' ')), style});
        return;
    }
    const double charW = charWidth(style);
    add({Kind::Left, lin, col - int(std::ceil(double(extra) * charW - 1e-9)), text, style});
}

void TextPrinter::impvalAposRotulo(int lin, int col, const QString &mask, double value, const Style &style, int ultima)
{
    impvalAposRotulo(lin, col, mask, FormatFloat(mask, value), style, ultima);
}

void TextPrinter::impvalAposRotulo(int lin, int col, const QString &mask, const QString &text, const Style &style,
                                   int ultima)
{
    if (text.size() <= mask.size()) {
        add({Kind::Left, lin, col, text.rightJustified(mask.size(), QLatin1Char(' ')), style});
        return;
    }
    const double charW = charWidth(style);
    const int fim = ultima > 0 ? ultima : m_columns;
    const int maisADireita = int(std::floor(fim + 1 - text.size() * charW + 1e-9));
    add({Kind::Left, lin, std::min(col, maisADireita), text, style});
}

int TextPrinter::pitchNaCaixa(const QString &text, double largura, const Style &style) const
{
    const int own = pitchOf(style);
    const double expansion = style.expanded ? 2.0 : 1.0;
    for (int p : {own, 17, 20})
        if (p >= own && double(text.size()) * m_defaultPitch / p * expansion <= largura + 1e-9)
            return p;
    return 0;
}

bool TextPrinter::naCaixa(Kind kind, int lin, int col, double largura, const QString &text, const Style &style)
{
    Style s = style;
    int p = pitchNaCaixa(text, largura, style);
    if (p == 0 && style.expanded) {
        // The expansion gives way before a character is lost.
        Style plano = style;
        plano.expanded = false;
        if (const int q = pitchNaCaixa(text, largura, plano); q > 0) {
            s = plano;
            p = q;
        }
    }
    s.pitch = p > 0 ? p : 20;
    add({kind, lin, col, text, s});
    return p > 0;
}

bool TextPrinter::impNaCaixa(int lin, int col, double largura, const QString &text, const Style &style)
{
    return naCaixa(Kind::Left, lin, col, largura, text, style);
}

bool TextPrinter::impdNaCaixa(int lin, int col, double largura, const QString &text, const Style &style)
{
    return naCaixa(Kind::Right, lin, col, largura, text, style);
}

bool TextPrinter::impcNaCaixa(int lin, int col, double largura, const QString &text, const Style &style)
{
    return naCaixa(Kind::Centre, lin, col, largura, text, style);
}

bool TextPrinter::impvalNaCaixa(int lin, int col, const QString &mask, double value, const Style &style)
{
    return impvalNaCaixa(lin, col, mask, FormatFloat(mask, value), style);
}

bool TextPrinter::impvalNaCaixa(int lin, int col, const QString &mask, const QString &text, const Style &style)
{
    // The box is the mask's characters at the style's pitch.
    return impvalEmSala(lin, col, mask, text, std::floor(double(mask.size()) * charWidth(style) + 1e-9), style);
}

bool TextPrinter::impvalEmSala(int lin, int col, const QString &mask, double value, double sala, const Style &style)
{
    return impvalEmSala(lin, col, mask, FormatFloat(mask, value), sala, style);
}

bool TextPrinter::impvalEmSala(int lin, int col, const QString &mask, const QString &text, double sala, const Style &style)
{
    if (text.size() <= mask.size()) {
        add({Kind::Left, lin, col, text.rightJustified(mask.size(), QLatin1Char(' ')), style});
        return true;
    }
    // A value wider than its mask ends where the mask's whole columns end.
    const int room = int(std::floor(double(mask.size()) * charWidth(style) + 1e-9));
    return impdNaCaixa(lin, col + room - 1, sala, text, style);
}

void TextPrinter::linhaHorizontal(int lin, int colIni, int colFim)
{
    if (colFim < colIni)
        std::swap(colIni, colFim);
    add({Kind::HRule, lin, colIni, {}, {}, colFim});
}

void TextPrinter::linhaVertical(int col, int linIni, int linFim, LineEnd end)
{
    if (linFim < linIni)
        std::swap(linIni, linFim);
    add({Kind::VRule, linIni, col, {}, {}, linFim, end});
}

QString TextPrinter::finalText(const Item &item) const
{
    QString text = item.text;
    const QString total = QString::number(m_pages.size());
    text.replace(QLatin1String("&page&"), total);
    text.replace(QLatin1String("&pages&"), total);
    return text;
}

int TextPrinter::startColumn(const Item &item, const QString &text) const
{
    const int len = int(text.size());
    switch (item.kind) {
    case Kind::Centre: return item.col - (len - 1) / 2;
    case Kind::Right: return item.col - len + 1;
    default: return item.col;
    }
}

int TextPrinter::pitchOf(const Style &style) const
{
    return style.pitch > 0 ? style.pitch : m_defaultPitch;
}

double TextPrinter::charWidth(const Style &style) const
{
    return double(m_defaultPitch) / pitchOf(style) * (style.expanded ? 2.0 : 1.0);
}

double TextPrinter::startX(const Item &item, const QString &text) const
{
    const double width = text.size() * charWidth(item.style);
    switch (item.kind) {
    case Kind::Centre: return item.col - 0.5 - width / 2;
    case Kind::Right: return item.col - width;
    default: return item.col - 1;
    }
}

QList<QStringList> TextPrinter::pageTexts() const
{
    QList<QStringList> result;
    for (const Page &p : m_pages) {
        QList<QString> grid(m_lines);
        auto put = [&](int lin, int col, QChar ch, bool isRule) {
            if (lin < 1 || lin > m_lines || col < 1)
                return;
            if (!isRule && ch.isSpace())
                return;
            QString &row = grid[lin - 1];
            if (row.size() < col)
                row = row.leftJustified(col, QLatin1Char(' '));
            row[col - 1] = isRule ? mergedBox(row.at(col - 1), ch) : ch;
        };
        for (const Item &item : p.items) {
            switch (item.kind) {
            case Kind::HRule:
                for (int c = item.col; c <= item.lin2; ++c)
                    put(item.lin, c, HorizontalBar, true);
                break;
            case Kind::VRule:
                for (int l = item.lin; l <= item.lin2; ++l)
                    put(l, item.col, l == item.lin2 ? endChar(item.end) : VerticalBar, true);
                break;
            default: {
                const QString text = finalText(item);
                const int start = startColumn(item, text);
                for (int i = 0; i < text.size(); ++i)
                    put(item.lin, start + i, text.at(i), false);
            }
            }
        }
        QStringList lines;
        for (const QString &row : grid)
            lines << rightTrimmed(row);
        result << lines;
    }
    return result;
}

QList<QStringList> TextPrinter::writtenTexts() const
{
    QList<QStringList> result;
    for (const Page &p : m_pages) {
        QStringList page;
        for (const Item &item : p.items) {
            if (item.kind == Kind::HRule || item.kind == Kind::VRule)
                continue;
            const QString text = finalText(item);
            const QString ink = text.trimmed();
            if (ink.isEmpty())
                continue;
            const double charW = charWidth(item.style);
            const double x0 = startX(item, text) + text.indexOf(ink.at(0)) * charW;
            const double x1 = x0 + ink.size() * charW;
            page << QStringLiteral("%1|%2|%3|%4")
                        .arg(item.lin)
                        .arg(int(std::floor(x0 + 1e-6)) + 1)
                        .arg(int(std::ceil(x1 - 1e-6)))
                        .arg(ink);
        }
        result << page;
    }
    return result;
}

QString TextPrinter::plainText() const
{
    QStringList pages;
    for (const QStringList &lines : pageTexts())
        pages << lines.join(QLatin1Char('\n'));
    return pages.join(QStringLiteral("\n\f\n")) + QLatin1Char('\n');
}

QPageLayout TextPrinter::pageLayout() const
{
    return m_layout;
}

void TextPrinter::paintPage(QPainter &painter, int index) const
{
    paintPageWithin(painter, index, MinimumMarginMm);
}

QList<QLineF> TextPrinter::tracos(const Item &item) const
{
    const double unit = PrintablePages::UnitsPerInch;
    const double colW = unit / m_defaultPitch;
    const double lineH = unit / m_linesPerInch;
    if (item.kind == Kind::HRule) {
        const double y = (item.lin - 0.5) * lineH;
        return {QLineF((item.col - 1) * colW, y, item.lin2 * colW, y)};
    }
    if (item.kind != Kind::VRule)
        return {};
    const double x = (item.col - 0.5) * colW;
    const double top = (item.lin - 1) * lineH;
    if (item.end == LineEnd::None)
        return {QLineF(x, top, x, item.lin2 * lineH)};
    const double mid = (item.lin2 - 0.5) * lineH;
    const double left = item.end == LineEnd::BottomLeft ? x : (item.col - 1) * colW;
    const double right = item.end == LineEnd::BottomRight ? x : item.col * colW;
    return {QLineF(x, top, x, mid), QLineF(left, mid, right, mid)};
}

QRectF TextPrinter::tinta(const Item &item) const
{
    const double unit = PrintablePages::UnitsPerInch;
    const double colW = unit / m_defaultPitch;
    const double lineH = unit / m_linesPerInch;
    if (item.kind == Kind::HRule || item.kind == Kind::VRule) {
        const double pena = penaDaRegra();
        QRectF r;
        for (const QLineF &l : tracos(item)) {
            const QRectF s = QRectF(l.p1(), l.p2()).normalized();
            r = r.united(l.x1() == l.x2() ? s.adjusted(-pena / 2, 0, pena / 2, 0) : s.adjusted(0, -pena / 2, 0, pena / 2));
        }
        return r;
    }
    if (item.lin < 1 || item.lin > m_lines)
        return {};
    const QString text = finalText(item);
    if (text.isEmpty())
        return {};
    QMutexLocker trava(&mutexDasFaces());
    Face &f = faceDe(item.style, qRound(lineH * 0.8));
    const double charW = charWidth(item.style) * colW;
    const double sx = charW / f.avanco;
    const double x = startX(item, text) * colW;
    const double baseline = (item.lin - 1) * lineH + (lineH - f.altura) / 2 + f.ascent;
    const Desenho d = desenhoDe(f, text);
    QRectF r;
    for (int i = 0; i < d.glifos.size(); ++i) {
        const QRectF g = tintaDoGlifo(f, d.glifos.at(i));
        if (!g.isEmpty())
            r = r.united(g.translated(d.posicoes.at(i)));
    }
    for (const Desenho::Avulso &a : d.avulsos)
        if (const QRectF g = tintaAvulsa(f, a); !g.isEmpty())
            r = r.united(g);
    if (item.style.underline)
        r = r.united(QRectF(0, f.sublinhado, text.size() * f.avanco, f.traco));
    if (r.isEmpty())
        return {};
    return QRectF(x + r.left() * sx, baseline + r.top(), r.width() * sx, r.height());
}

QRectF TextPrinter::tintaDoDocumento() const
{
    if (m_tinta)
        return *m_tinta;
    QRectF r;
    for (const Page &p : m_pages)
        for (const Item &item : p.items)
            if (const QRectF t = tinta(item); !t.isEmpty())
                r = r.united(t);
    m_tinta = r;
    return r;
}

TextPrinter::Grade TextPrinter::grade(const QSizeF &papel, double marginMm) const
{
    const double unit = PrintablePages::UnitsPerInch;
    const double contentW = m_columns * unit / m_defaultPitch;
    const double contentH = m_lines * unit / m_linesPerInch;
    // 96 columns at 12 cpi (8 inches) leave 3.4 mm of an A4 sheet's width on
    // each side, less than a printer prints to: the grid narrows (a slightly
    // smaller pitch) until every glyph keeps `marginMm` from the edges. A
    // glyph that reaches past its cell (a slanted letter in the last column)
    // takes as much more room on both sides, so the grid stays centred.
    const double margin = std::max(marginMm, MinimumMarginMm) / 25.4 * unit;
    const QRectF t = tintaDoDocumento();
    const double alem = t.isEmpty() ? 0 : std::max({0.0, -t.left(), t.right() - contentW});
    const double abaixo = t.isEmpty() ? 0 : std::max({0.0, -t.top(), t.bottom() - contentH});
    Grade g;
    g.escala = std::min({1.0, (papel.width() - 2 * margin) / (contentW + 2 * alem),
                         (papel.height() - 2 * margin) / (contentH + 2 * abaixo)});
    if (!(g.escala > 0))
        g.escala = 1e-3;
    g.dx = (papel.width() - contentW * g.escala) / 2;
    g.dy = (papel.height() - contentH * g.escala) / 2;
    return g;
}

QList<std::optional<TextPrinter::Bordas>> TextPrinter::bordas() const
{
    QList<std::optional<Bordas>> result;
    const Grade g = grade(PageOutput::paperSize(*this), MinimumMarginMm);
    const QSizeF pagina = PageOutput::writtenPageSize(*this);
    const double mm = 25.4 / PrintablePages::UnitsPerInch;
    for (const Page &p : m_pages) {
        QRectF r;
        for (const Item &item : p.items)
            if (const QRectF t = tinta(item); !t.isEmpty())
                r = r.united(t);
        if (r.isEmpty()) {
            result << std::nullopt;
            continue;
        }
        const QRectF n = g.naFolha(r);
        result << Bordas{n.left() * mm, n.top() * mm, (pagina.width() - n.right()) * mm,
                         (pagina.height() - n.bottom()) * mm};
    }
    return result;
}

void TextPrinter::paintPageWithin(QPainter &painter, int index, double marginMm) const
{
    if (index < 0 || index >= m_pages.size())
        return;
    const Grade g = grade(PageOutput::paperSize(*this), marginMm);
    painter.save();
    painter.translate(g.dx, g.dy);
    painter.scale(g.escala, g.escala);
    for (const Item &item : m_pages.at(index).items)
        paintItem(painter, item);
    painter.restore();
}

void TextPrinter::paintItem(QPainter &painter, const Item &item) const
{
    const double unit = PrintablePages::UnitsPerInch;
    const double colW = unit / m_defaultPitch;
    const double lineH = unit / m_linesPerInch;
    if (item.kind == Kind::HRule || item.kind == Kind::VRule) {
        QPen rulePen(Qt::black, penaDaRegra());
        rulePen.setCapStyle(Qt::FlatCap);
        painter.setPen(rulePen);
        for (const QLineF &l : tracos(item))
            painter.drawLine(l);
        return;
    }
    if (item.lin < 1 || item.lin > m_lines)
        return;
    const QString text = finalText(item);
    if (text.isEmpty())
        return;
    Desenho d;
    QRawFont bruta;
    QFont fonte;
    double avanco = 0, baseline = 0, sublinhado = 0, traco = 0;
    {
        QMutexLocker trava(&mutexDasFaces());
        Face &f = faceDe(item.style, qRound(lineH * 0.8));
        d = desenhoDe(f, text);
        bruta = f.bruta;
        fonte = f.fonte;
        avanco = f.avanco;
        baseline = (item.lin - 1) * lineH + (lineH - f.altura) / 2 + f.ascent;
        sublinhado = f.sublinhado;
        traco = f.traco;
    }
    const QColor cor = item.style.color.isValid() ? item.style.color : QColor(Qt::black);
    painter.save();
    painter.translate(startX(item, text) * colW, baseline);
    painter.scale(charWidth(item.style) * colW / avanco, 1.0);
    painter.setPen(cor);
    if (!d.glifos.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(bruta);
        run.setGlyphIndexes(d.glifos);
        run.setPositions(d.posicoes);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    painter.setFont(fonte);
    for (const Desenho::Avulso &a : d.avulsos) {
        painter.save();
        painter.translate(a.x, 0);
        painter.scale(a.escala, 1.0);
        painter.drawText(QPointF(0, 0), a.texto);
        painter.restore();
    }
    if (item.style.underline)
        painter.fillRect(QRectF(0, sublinhado, text.size() * avanco, traco), cor);
    painter.restore();
}

int TextPrinter::showPreview(QWidget *parent) const
{
    TextPreviewDialog dialog(*this, parent);
    return dialog.exec();
}

bool TextPrinter::print(QPrinter &printer) const
{
    return PageOutput::print(*this, printer);
}

bool TextPrinter::savePdf(const QString &fileName) const
{
    return PageOutput::writePdf(*this, fileName);
}

ColunasDeValores::ColunasDeValores(const TextPrinter &tp, const QList<Coluna> &colunas, const TextStyle &estilo,
                                   int minimo, int ultima)
    : m_colunas(colunas),
      m_maiores(colunas.size(), 0),
      m_estilo(estilo),
      m_minimo(minimo),
      m_ultima(ultima > 0 ? ultima : tp.columns()),
      m_padrao(tp.defaultPitch())
{
}

void ColunasDeValores::mede(int i, const QString &texto)
{
    m_maiores[i] = std::max(m_maiores.at(i), int(texto.trimmed().size()));
    m_disposto = false;
}

void ColunasDeValores::dispoe() const
{
    if (m_disposto)
        return;
    m_disposto = true;
    const int proprio = m_estilo.pitch > 0 ? m_estilo.pitch : m_padrao;
    constexpr double Folga = 1e-9;
    for (int p : {proprio, 17, 20}) {
        if (p < proprio)
            continue;
        m_passo = p;
        const double cw = double(m_padrao) / p * (m_estilo.expanded ? 2.0 : 1.0);
        // The masks end where the layout ends them, at the list's own pitch.
        const double cwProprio = double(m_padrao) / proprio * (m_estilo.expanded ? 2.0 : 1.0);
        m_fins = QList<int>(m_colunas.size(), 0);
        // From the right: each column ends where its mask ends, or further
        // left, a blank before the widest figure of the column after it.
        double limite = m_ultima;
        for (qsizetype i = m_colunas.size() - 1; i >= 0; --i) {
            const Coluna &c = m_colunas.at(i);
            const int doLayout = c.largura > 0 ? int(std::ceil(c.coluna - 1 + c.largura * cwProprio - Folga)) : c.coluna;
            m_fins[i] = std::min(doLayout, int(std::floor(limite + Folga)));
            limite = m_fins.at(i) - m_maiores.at(i) * cw - cw;
        }
        m_inicio = limite + cw;   // where the first column's widest figure begins
        if (m_inicio >= m_minimo - 1 - Folga)
            return;
    }
}

void ColunasDeValores::imprime(TextPrinter &tp, int linha, int i, const QString &texto) const
{
    imprime(tp, linha, i, texto, m_estilo);
}

void ColunasDeValores::imprime(TextPrinter &tp, int linha, int i, const QString &texto, TextStyle estilo) const
{
    dispoe();
    estilo.pitch = m_passo;
    estilo.expanded = m_estilo.expanded;
    const Coluna &c = m_colunas.at(i);
    const QString t = texto.trimmed();
    // Where the column keeps its layout's place, a figure that its mask
    // holds prints in the mask, as the layout has it.
    const int proprio = m_estilo.pitch > 0 ? m_estilo.pitch : m_padrao;
    const double cw = double(m_padrao) / proprio * (m_estilo.expanded ? 2.0 : 1.0);
    if (m_passo == proprio && c.largura > 0 && t.size() <= c.largura
        && m_fins.at(i) == int(std::ceil(c.coluna - 1 + c.largura * cw - 1e-9))) {
        tp.impf(linha, c.coluna, t.rightJustified(c.largura, QLatin1Char(' ')), estilo);
        return;
    }
    tp.impd(linha, m_fins.at(i), t, estilo);
}

int ColunasDeValores::fim(int i) const
{
    dispoe();
    return m_fins.at(i);
}

double ColunasDeValores::sala(int coluna) const
{
    dispoe();
    const double cw = double(m_padrao) / m_passo * (m_estilo.expanded ? 2.0 : 1.0);
    return m_inicio - cw - (coluna - 1);
}

int ColunasDeValores::passo() const
{
    dispoe();
    return m_passo;
}
