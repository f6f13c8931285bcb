/*
 * Composes a one-page collection letter from a customer's name and the first cadempresa row. Para
 * fills the fields, textos turns them into an ordered list, and caixas gives each entry its box
 * and font by position in that list. Painting and the print check both start from caixas, so they
 * see the same layout. A change to the order in textos must be matched in caixas.
 */
#include "cartacobranca.h"

#include "platform/db.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

// The indent is part of the text itself, set before the salutation and the second paragraph.
const QString kRecuo(15, QLatin1Char(' '));

} // namespace

QString CartaCobranca::Data(const QString &cidade, const QDate &dia)
{
    // The locale is named so that the month comes out in Portuguese whatever the workstation's
    // settings are.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString texto = dia.toString(QStringLiteral("dd")) + QStringLiteral(" DE ") + br.monthName(dia.month())
        + QStringLiteral(" DE ") + dia.toString(QStringLiteral("yyyy"));
    return cidade + QStringLiteral(", ") + texto.toUpper();
}

CartaCobranca CartaCobranca::Para(const QString &cliente, const QDate &hoje)
{
    CartaCobranca c;
    c.cliente = cliente;
    const auto e = Db::first(QStringLiteral("SELECT fantasia, endereco, numero, bairro, cidade, cep, email, cnpj"
                                            " FROM cadempresa ORDER BY codempresa LIMIT 1"));
    // Without a company row these fields stay empty and the letter is still built, its date line
    // then starting with the comma.
    if (e) {
        c.empresa = e->value(0).toString();
        c.endereco = e->value(1).toString() + QStringLiteral(", ") + e->value(2).toString();
        c.bairro = e->value(3).toString();
        c.cidade = e->value(4).toString();
        c.cep = e->value(5).toString();
        c.email = e->value(6).toString();
        c.cnpj = e->value(7).toString();
    }
    // Needs the city, so it comes after the company's row is read.
    c.data = Data(c.cidade, hoje);
    return c;
}

QStringList CartaCobranca::textos() const
{
    return {data,
            kRecuo + QStringLiteral("Senhor(a) ") + cliente + QStringLiteral(","),
            QStringLiteral("Nosso controle de pagamentos acusa débito(s) vencido(s), motivo pelo qual solicitamos o"
                           " comparecimento de V.Sa. para sua imediata regularização."),
            kRecuo
                + QStringLiteral("Caso V.Sa. já tenha efetuado o pagamento até a data da entrega da presente carta,"
                                 " favor desconsiderar esta correspondência."),
            empresa,
            QStringLiteral("CNPJ: ") + cnpj,
            endereco + QStringLiteral(" - ") + bairro + QStringLiteral(" - ") + cidade + QStringLiteral(" - CEP: ") + cep,
            email};
}

QPageLayout CartaCobranca::pageLayout() const
{
    // The layout reserves no margin of its own; faltas checks the boxes against the minimum one.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QList<CaixaDeTexto> CartaCobranca::caixas() const
{
    constexpr double in = UnitsPerInch;
    const QStringList t = textos();
    const auto fonte = [](double pontos, bool negrito) {
        QFont f(QStringLiteral("DejaVu Sans"));
        // A point is 1/72 inch, so 11 points become 11/72 of UnitsPerInch, cut to a whole unit.
        f.setPixelSize(int(pontos / 72.0 * in));
        f.setBold(negrito);
        return f;
    };
    // Takes inches and returns page units.
    const auto caixa = [](double x, double topo, double largura, double altura) {
        return QRectF(x * in, topo * in, largura * in, altura * in);
    };
    QList<CaixaDeTexto> out;
    // The date on one line, narrower when longer than its box.
    out << CaixaDeTexto{caixa(3.84, 2.63, 4.0, 0.3), t.at(0), fonte(10, false), Qt::AlignRight | Qt::AlignTop};
    // Each paragraph in the room down to the next one.
    const QFont corpo = fonte(11, false);
    // The height is the next paragraph's top less this one's, 4.419 - 3.508 = 0.911 inch, so
    // moving a paragraph changes two boxes.
    out << CaixaDeTexto{caixa(0.38, 3.508, 7.42, 4.419 - 3.508), t.at(1), corpo, Qt::AlignJustify, true};
    out << CaixaDeTexto{caixa(0.42, 4.419, 7.42, 5.53 - 4.419), t.at(2), corpo, Qt::AlignJustify, true};
    out << CaixaDeTexto{caixa(0.42, 5.53, 7.42, 1.0), t.at(3), corpo, Qt::AlignJustify, true};
    // The company's lines from 10.12 inches, a line every 0.227; one that
    // breaks into more takes their height.
    constexpr double passo = 0.227;
    double topo = 10.12;
    for (int i = 4; i < t.size(); ++i) {
        // Entry 4, the trade name, is the only bold one.
        CaixaDeTexto c{caixa(0.865, topo, 6.47, passo), t.at(i), fonte(9, i == 4), Qt::AlignHCenter, true};
        // The box is measured before the next top is set and never gets lower than one step. When
        // no line breaks, the tops are 10.12, 10.347, 10.574 and 10.801.
        c.caixa.setHeight(std::max(c.caixa.height(), CaixasDeTexto::Altura(c)));
        topo += c.caixa.height() / in;
        out << c;
    }
    return out;
}

QList<PrintFault> CartaCobranca::faltas() const
{
    // The margin is kept in millimetres, hence the 25.4 to an inch before scaling to page units.
    return CaixasDeTexto::Faltas(documentTitle(), 1, caixas(), PageOutput::paperSize(*this),
                                 MinimumMarginMm / 25.4 * UnitsPerInch);
}

void CartaCobranca::paintPage(QPainter &painter, int) const
{
    for (const CaixaDeTexto &c : caixas())
        CaixasDeTexto::Pinta(painter, c);
}
