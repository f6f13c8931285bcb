#pragma once
#include "shell/gradelista.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class GraphicReport;

// What the two customer lists by date share: a period typed in two date
// edits, the search button, the list with zebra rows, "Anterior" and
// "Próximo", the "Detalhes" tab a double click opens, and the print.
// Not on TfrmRelatorioModelo: a browser more than a report, with "Anterior",
// "Próximo" and a "Detalhes" tab, and its dates are plain edits that the two
// lists read themselves.
class TfrmListaClientes : public TfrmListaModelo
{
    Q_OBJECT
public:
    // The list and the detail tab, then the row shown on "Detalhes".
    void btnAnteriorClick();
    void btnProximoClick();
    void MostraDetalhes(const QSqlRecord &registro);
    void btnImprimirClick();
    // The report of the rows listed.
    virtual GraphicReport Relatorio() const = 0;

    QLabel *lblDatas = nullptr;
    QLineEdit *edtDataIni = nullptr;
    QLineEdit *edtDataFim = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabListagem = nullptr;
    QWidget *tabDetalhes = nullptr;
    GradeLista *DBGrid1 = nullptr;
    PainelDetalhes *pnlDetalhes = nullptr;
    QLabel *lblQuantidade = nullptr;

protected:
    TfrmListaClientes(QWidget *owner, const QString &textoBusca, bool primeiraCompra);
    virtual void Pesquisa() = 0;
    // Runs the list's statement and shows how many were found.
    void Carrega(const QString &sql, const QVariantList &valores);
};
