#pragma once
#include "masterdata/analisecredito.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TextPrinter;

// The "Análise de Crédito" tab of the customer register: limit, totals, the
// open and settled titles, the order behind a title and the printed analysis.
class PainelAnaliseCredito : public QWidget
{
    Q_OBJECT
public:
    explicit PainelAnaliseCredito(QWidget *parent = nullptr);

    // The analysis shown before a note is typed: the titles by comanda, with
    // a "Comanda" column in the grids and in the print.
    void mostraComanda();

    // Loads the analysis of a customer; limpa() empties it.
    void carrega(int codcli);
    void limpa();
    int codcli() const { return m_codcli; }

    QLabel *lblLimCred = nullptr;        // "Limite de Crédito Concedido:"
    QPlainTextEdit *mmoObs = nullptr;    // "Observações:"
    QLabel *lblMaxAtraso = nullptr;
    QLabel *lblQtQuitado = nullptr;
    QLabel *lblTotQuitado = nullptr;
    QLabel *lblQtAtrasados = nullptr;
    QLabel *lblTotAtraso = nullptr;
    QLabel *lblQtCompras = nullptr;
    QLabel *lblTotCompras = nullptr;
    QLabel *lblQtAberto = nullptr;
    QLabel *lblTotAberto = nullptr;
    QLabel *lblLimUtilizado = nullptr;
    QLabel *lblSaldoLimite = nullptr;    // "Saldo Limite de Crédito"
    QTableView *grdAberto = nullptr;     // "Contas Receber em Aberto"
    QTableView *grdQuitado = nullptr;    // "Contas Receber Quitadas"
    QStandardItemModel *qryAberto = nullptr;
    QStandardItemModel *qryQuitado = nullptr;
    QCheckBox *chkChequePre = nullptr;   // "Não Colocar o Cheque Pré-datado"
    QPushButton *btnImprimir = nullptr;  // "Imprimir Análise de Crédito"

    void btnImprimirClick();
    // Opens the order of the current row of the open (true) or settled grid.
    void abrePedido(bool aberto);

signals:
    // A customer's analysis was loaded (the register enables its card button).
    void carregado(int codcli);

private:
    void preencheGrade(QStandardItemModel *model, const QList<AnaliseCredito::Titulo> &titulos, bool aberto);
    void mostraTotais(const AnaliseCredito::Totais &t);

    int m_codcli = 0;
    bool m_comanda = false;
    double m_limcred = 0;
    AnaliseCredito::Totais m_totais;
};
