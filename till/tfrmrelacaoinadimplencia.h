#pragma once
#include "relinadimplencia.h"

#include "shell/tfrmrelatoriomodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Inadimplencia": the titles overdue before the current month, oldest
// debt first, with their days overdue. The list is read a page at a time
// as it is scrolled; the total is the whole list's.
class TfrmRelacaoInadimplencia : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoInadimplencia(QWidget *owner = nullptr);
    ~TfrmRelacaoInadimplencia() override;

    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnAtualizar = nullptr;

    static constexpr int kPagina = 200;

    void Pesquisa();
    // No period here, so the search cannot be refused.
    bool btnPesquisarClick() override;
    void btnAtualizarClick();
    // Reads the list for the print (progress and "Cancelar" while it lasts),
    // then shows the preview, whose pages are read as they are shown.
    void btnImprimirClick() override;
    // The next page of the list after the rows shown (nothing at its end).
    void leProximaPagina();
    const Inadimplencia::Resumo &resumo() const { return m_resumo; }

private:
    Inadimplencia::Resumo m_resumo;
    QString m_prefixo;   // the name the rows shown were read for
};
