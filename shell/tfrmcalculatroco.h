#pragma once
#include "tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The change calculator of the F9 key: the debt and the amount paid give the
// change and its breakdown in notes and coins. Nothing is stored.
class TfrmCalculaTroco : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCalculaTroco(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QLabel *lblRelogio = nullptr;   // the clock of the tool bar
    QLineEdit *edtVlDivida = nullptr;
    QLineEdit *edtVlPago = nullptr;
    QLabel *lblTroco = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QTimer *Timer1 = nullptr;

    double VlDivida() const { return m_vlDivida; }
    double VlPago() const { return m_vlPago; }

    // Leaving the fields (also run by Enter and Tab through the focus change).
    void edtVlDividaExit();
    void edtVlPagoExit();
    void Timer1Timer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads a typed amount into `valor` and shows it again formatted; on a
    // text that is not a number shows the conversion error and keeps the text.
    bool LeValor(QLineEdit *edt, double &valor);

    double m_vlDivida = 0;
    double m_vlPago = 0;
    bool m_devolvendoFoco = false;
};
