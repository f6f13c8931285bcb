#pragma once
#include "shell/tfrmmodelo.h"

#include <QSqlRecord>

class QLabel;
class QLineEdit;
class QPushButton;

// "Quitar Parcial": part of one open instalment received; the rest stays
// open on a new line that points back to it.
class TfrmQuitarParcial : public TfrmModelo
{
    Q_OBJECT
public:
    // `titulo`: the receipt list's current row (codrec, cliente,
    // dtvencimento, vlliq, moeda).
    TfrmQuitarParcial(const QSqlRecord &titulo, QWidget *owner = nullptr);

    QLabel *lblCliente = nullptr;
    QLabel *lblVencimento = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblMoeda = nullptr;
    QLineEdit *Edit1 = nullptr;        // "Valor Recebido:"
    QLineEdit *Edit2 = nullptr;        // "Valor do Saldo em Aberto:"
    QLabel *lblDtVencimento = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnSair = nullptr;

    void Edit1Exit();
    void btnProcessarClick();

    qint64 novoTitulo() const { return m_novo; }

private:
    QSqlRecord m_titulo;
    double m_valorTitulo = 0;   // as shown, two decimals
    double m_recebido = 0;
    qint64 m_novo = 0;
};
