#pragma once
#include "platform/caixastexto.h"
#include "platform/textpreview.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The collection letter: one A4 page asking a customer to settle overdue
// debts, dated with the company's city and signed with the company's data.
// It names no title or amount.
class CartaCobranca : public PrintablePages
{
public:
    QString cliente;
    QString data;       // "FORTALEZA, 05 DE MARÇO DE 2027"
    QString empresa;    // trade name
    QString endereco;   // street + ", " + number
    QString email, cnpj, bairro, cidade, cep;

    // The letter for a customer, with the company's first row, dated today.
    static CartaCobranca Para(const QString &cliente, const QDate &hoje);
    // "<cidade>, dd DE <MÊS> DE yyyy", the date part in capitals.
    static QString Data(const QString &cidade, const QDate &dia);

    // The printed texts from top to bottom (date, salutation, the two
    // paragraphs, then the signature lines).
    QStringList textos() const;

    // The texts in their boxes, as painted: the date right-aligned, the
    // salutation and the two paragraphs justified over the lines their
    // boxes hold, the company's lines centred one under the other (a line
    // longer than the box goes on over the next, the lines under it move
    // down).
    QList<CaixaDeTexto> caixas() const;
    // What the print checker finds on the page.
    QList<PrintFault> faltas() const;

    int pageCount() const override { return 1; }
    QPageLayout pageLayout() const override;
    QString documentTitle() const override { return QStringLiteral("Carta de Cobrança"); }
    void paintPage(QPainter &painter, int index) const override;
};
