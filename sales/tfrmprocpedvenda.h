#pragma once
#include "shell/gradelista.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Localiza Venda": the stored sales of a period, by customer, number or
// trade name; the chosen one is reopened on the sales screen (an order
// already billed only while its pending receivable waits for a plan).
class TfrmProcPedVenda : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmProcPedVenda(QWidget *owner = nullptr);

    QLineEdit *edtDataIni = nullptr;
    QLineEdit *edtDataFim = nullptr;
    QGroupBox *rgFiltro = nullptr;   // Cliente, Pedido, Fantasia
    QButtonGroup *filtros = nullptr;
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkFaturados = nullptr;   // "Somente os Faturados"
    QGroupBox *rgTipoVenda = nullptr;    // Bruto, Não-Bruto, Todas
    QButtonGroup *tiposVenda = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnSair = nullptr;

    void Pesquisa();
    // Reopens the order of the row on the sales screen, when it may be.
    void Escolhe(const QSqlRecord &registro);

    // Called with the order to reopen (the sales screen's, when it owns the dialog).
    std::function<void(qint64)> aoEscolher;

protected:
    // The same search over the documents of another status ('O' quotes,
    // 'S' service orders).
    TfrmProcPedVenda(QWidget *owner, const QString &status);

private:
    QString m_status;
};
