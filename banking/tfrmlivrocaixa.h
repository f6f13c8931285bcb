#pragma once
#include "banking/livrocaixa.h"

#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class QCheckBox;

// "Livro Caixa": every movement of money of a period, of all money accounts
// or of one, with the balance before the period, the period's entries and
// outflows and the balance after it; printed as the laid-out "Livro Caixa".
class TfrmLivroCaixa : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmLivroCaixa(QWidget *owner = nullptr);
    ~TfrmLivroCaixa() override;

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblEntradas = nullptr;
    QLabel *lblSaidas = nullptr;
    QLabel *lblSaldoAtual = nullptr;
    QLabel *lblSaldoAnterior = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // The report of the last search's period and account: every line, also
    // those not scrolled to yet.
    GraphicReport Relatorio() const;
    // Lines read per page.
    static constexpr int kLinhasPorPagina = 200;
    // The figures of the last search.
    Saldos::Periodo saldos() const { return m_saldos; }

private:
    void carregaContas();
    void leProximaPagina();
    std::optional<LivroCaixa::Filtro> m_filtro;
    std::optional<LivroCaixa::Linha> m_ultima;
    bool m_fim = true;
    Saldos::Periodo m_saldos;
    QString m_periodo;
    QString m_banco;
};
