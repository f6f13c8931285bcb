#pragma once
#include "tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The Mercosul nomenclature (NCM) list of the F2 key: codes and names,
// narrowed to the names that start with the text typed. It only shows data.
class TfrmNomenclatura : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmNomenclatura(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;   // "Sair"
    QTableView *DBGrid1 = nullptr;
    QStandardItemModel *Nomenclaturas = nullptr;

    // Lists the codes whose name starts with Edit1's text.
    void ListaNomenclaturas();

protected:
    bool FormKeyDown(QKeyEvent *event) override;
};
