#pragma once
#include "shell/tfrmmodelo.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The card of the customer the register shows: what the customer bought
// (all of it, or a period), the period's total, the next visit and a
// one-page printed card.
class TfrmFichaDeCliente : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmFichaDeCliente(QWidget *owner = nullptr);

    QCheckBox *chkData = nullptr;   // "Especificar Data"
    QDateEdit *dtpDe = nullptr;
    QDateEdit *dtpAte = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblProxVisita = nullptr;
    QLabel *lblTotalPeriodo = nullptr;
    QTableView *DBGrid1 = nullptr;
    QStandardItemModel *qryGrid = nullptr;
    QLabel *Image1 = nullptr;

    QDate ProxVisita() const { return m_proxVisita; }
    // The picture file last shown in Image1 (empty while none was).
    QString fotoAtual() const { return m_foto; }

    void btnPesquisarClick();
    void btnImprimirClick();
    void chkDataClick();

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    struct Linha
    {
        QDate dtpedido;
        QString descricao;
        double vlliq = 0;
        double qt = 0;
        qlonglong numped = 0;
        QString referencia;
    };

    void AbreGrid(bool periodo);
    void MostraFoto(int row);

    QSqlRecord m_cliente;
    QString m_pastaFotos;
    QDate m_proxVisita;
    QList<Linha> m_linhas;
    QString m_foto;
};
