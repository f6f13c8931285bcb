#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Informações sobre o sistema": who made the program and how to reach
// them. A plain fixed-size window.
class TfrmInformes : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInformes(QWidget *owner = nullptr);

    QLabel *lblTitulo = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr;   // "Mande um E-mail"

    // The mail-to link "Mande um E-mail" opens.
    static QString LinkEmail();
    void Button1Click();
};
