#pragma once
#include "shell/tfrmmodelo.h"

#include "till/editorplano.h"

#include <QDate>
#include <functional>
#include <memory>

class GradeLista;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The order's instalment plan (caption "Paracelamento"): one `cadformapag`
// row of `tipo` 1 per instalment with its payment kind, due date and value.
// The sales screen opens it at save; the till later turns the rows into
// receivable instalments. Each row is stored when it is added.
class TfrmParcelasPedido : public TfrmModelo
{
    Q_OBJECT
public:
    // `totalLiquido` is the order's net total when the dialog opens.
    TfrmParcelasPedido(QWidget *owner, qint64 numped, double totalLiquido);

    // Opens the dialog modally for the order and frees it when it closes.
    static void executa(QWidget *owner, qint64 numped, double totalLiquido);

    void edtQtParcelasExit();
    void edtQtDiasExit();
    void edtValorExit();
    void DBLookupComboBox1CloseUp();
    void Button1Click();
    void ExcluirLancamentoClick();

    // Whether this workstation holds the order's plan: false while another
    // one has it open (at the till or here); then the dialog does not open
    // and no row is written.
    bool planoLivre() const { return m_posse && m_posse->segura(); }

public Q_SLOTS:
    int exec() override;

public:

    QLabel *Label10 = nullptr;   // order number
    QLabel *Label4 = nullptr;    // customer name
    QLabel *Label3 = nullptr;    // order net total
    QLineEdit *edtParcela = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;   // payment kinds
    QLineEdit *edtVencimento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtQtParcelas = nullptr;
    QLineEdit *edtQtDias = nullptr;
    QLineEdit *edtDtPartida = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *lblValorParcelas = nullptr;
    QLabel *lblQtParcelas = nullptr;
    QLabel *lblSaldo = nullptr;
    GradeLista *DBGrid1 = nullptr;   // the order's rows; pop-up "Excluir Lançamento"
    QPushButton *sbSair = nullptr;

    qint64 numped() const { return m_numped; }
    // Sum of the plan's values and its balance against the order total.
    double somaParcelas() const { return m_soma; }
    double saldo() const { return m_total - m_soma; }

private:
    void abreParcelas();
    // Runs `escrita` in one transaction with the hold read again
    // (RecusaDaPosseDoPlano): refused, said and false when another
    // workstation has the order's plan open or this one's hold ended.
    bool escreve(const std::function<void()> &escrita);
    void carregaMoedas();
    QDate hoje() const;

    qint64 m_numped = 0;
    double m_total = 0;
    RotulosTotais m_totais;
    double m_soma = 0;
    int m_linhas = 0;
    int m_codcli = 0;
    int m_codCliConsumidor = 0;
    std::unique_ptr<PosseDialogo::Posse> m_posse;
};
