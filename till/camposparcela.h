#pragma once
#include "planocaixa.h"

#include <QList>

class MaskedDateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The entry line of a payment plan (number, kind, due date, amount, document,
// authorisation, cheque and bank), the same in every plan dialog of the till.
struct CamposParcela
{
    QLineEdit *edtParcela = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    MaskedDateEdit *edtVencimento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtAutorizacao = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QPushButton *Button1 = nullptr;   // "&Adicionar"
};

// Creates the named fields in tab order: the kinds offered, today as the due
// date, number fields reading "0" and the amount "0,00" when left empty.
CamposParcela CriaCamposParcela(QWidget *parent, const QList<MoedaCaixa> &moedas);

// A number field of a plan dialog: digits only, "0" when left empty.
QLineEdit *CampoNumeroParcela(QWidget *parent, const char *nome);
