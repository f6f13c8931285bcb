/*
 * Builds the entry widgets of one instalment and returns plain pointers to them. The widgets
 * belong to the parent given, so the pointers are valid only while it keeps them. The order of
 * creation is also the default tab order.
 */
#include "camposparcela.h"

#include "platform/clock.h"
#include "platform/routines.h"
#include "shell/maskeddateedit.h"
#include "shell/tfrmmodelo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

QLineEdit *CampoNumeroParcela(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QLatin1String(nome));
    InstalaFiltroNumero(e);
    // An empty number field reads "0".
    AoSairDoCampo(e, [e](QWidget *) {
        // Blanks alone count as empty; other text stays as typed.
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    });
    return e;
}

CamposParcela CriaCamposParcela(QWidget *parent, const QList<MoedaCaixa> &moedas)
{
    CamposParcela c;
    c.edtParcela = CampoNumeroParcela(parent, "edtParcela");
    c.DBLookupComboBox1 = new QComboBox(parent);
    c.DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // The list shows the kind's name and carries its code as item data.
    for (const MoedaCaixa &m : moedas)
        c.DBLookupComboBox1->addItem(m.moeda, m.codmoeda);
    // Adding the first item to an empty combo box selects it, so the selection is cleared after
    // filling and the user has to choose.
    c.DBLookupComboBox1->setCurrentIndex(-1);
    c.edtVencimento = new MaskedDateEdit(parent);
    c.edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    c.edtVencimento->setDate(Clock::today());
    QLineEdit *valor = c.edtValor = new QLineEdit(QStringLiteral("0,00"), parent);
    valor->setObjectName(QStringLiteral("edtValor"));
    InstalaFiltroDecimal(valor);
    AoSairDoCampo(valor, [valor](QWidget *) {
        if (valor->text().trimmed().isEmpty())
            valor->setText(QStringLiteral("0,00"));
    });
    c.edtDocumento = CampoNumeroParcela(parent, "edtDocumento");
    c.edtAutorizacao = CampoNumeroParcela(parent, "edtAutorizacao");
    c.edtNumCheque = CampoNumeroParcela(parent, "edtNumCheque");
    c.edtNumBanco = CampoNumeroParcela(parent, "edtNumBanco");
    c.Button1 = new QPushButton(QStringLiteral("&Adicionar"), parent);
    c.Button1->setObjectName(QStringLiteral("Button1"));
    // Inside a dialog, Enter in a field could otherwise press this button.
    c.Button1->setAutoDefault(false);
    return c;
}
