#include "cartacobranca.h"

#include "platform/db.h"

#include <QLocale>
#include <QPainter>
#include <QTextOption>

namespace {

const QString kRecuo(15, QLatin1Char(' '));

} // namespace

QString CartaCobranca::Data(const QString &cidade, const QDate &dia)
{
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
    if (e) {
        c.empresa = e->value(0).toString();
        c.endereco = e->value(1).toString() + QStringLiteral(", ") + e->value(2).toString();
        c.bairro = e->value(3).toString();
        c.cidade = e->value(4).toString();
        c.cep = e->value(5).toString();
        c.email = e->value(6).toString();
        c.cnpj = e->value(7).toString();
    }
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
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void CartaCobranca::paintPage(QPainter &painter, int) const
{
    const double in = UnitsPerInch;
    const QStringList t = textos();
    auto fonte = [&](double pontos, bool negrito) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(int(pontos / 72.0 * in));
        f.setBold(negrito);
        painter.setFont(f);
    };
    auto bloco = [&](double x, double topo, double largura, double altura, const QString &texto,
                     Qt::Alignment alinha) {
        QTextOption op(alinha);
        op.setWrapMode(QTextOption::WordWrap);
        painter.drawText(QRectF(x * in, topo * in, largura * in, altura * in), texto, op);
    };
    fonte(10, false);
    bloco(3.84, 2.63, 4.0, 0.3, t.at(0), Qt::AlignRight);
    fonte(11, false);
    bloco(0.38, 3.508, 7.42, 0.8, t.at(1), Qt::AlignJustify);
    bloco(0.42, 4.419, 7.42, 1.0, t.at(2), Qt::AlignJustify);
    bloco(0.42, 5.53, 7.42, 1.0, t.at(3), Qt::AlignJustify);
    fonte(9, true);
    bloco(0.865, 10.12, 6.47, 0.25, t.at(4), Qt::AlignHCenter);
    fonte(9, false);
    bloco(0.865, 10.347, 6.47, 0.25, t.at(5), Qt::AlignHCenter);
    bloco(0.865, 10.573, 6.47, 0.25, t.at(6), Qt::AlignHCenter);
    bloco(0.865, 10.8, 6.47, 0.25, t.at(7), Qt::AlignHCenter);
}
