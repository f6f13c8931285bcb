#pragma once
#include "tfrmmodelo.h"

#include <QSqlRecord>

class QLabel;

// Congratulates the logged-in employee on the birthday.
class TfrmAniversario : public TfrmModelo
{
    Q_OBJECT
public:
    // `funcionario` is the employee's cadfunc row.
    TfrmAniversario(const QSqlRecord &funcionario, QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
};
