#pragma once
#include "shell/gradelista.h"

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TfrmControleCartoes;

// "Relação de Lançamentos de Cartão de Crédito": the open titles of the card
// kind of the summary's current line. "Quitar Lançamento" settles one on a
// typed date; a double click opens "Alterar Vencimento".
// Not on TfrmRelatorioModelo: a maintenance screen (settle, change due
// date) over a summary and its lines, with no period or print.
class TfrmRelLancCartao : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelLancCartao(TfrmControleCartoes *resumo);

    void btnPesquisaClick();
    void QuitarLanamento1Click();
    void DBGrid2DblClick();
    void Button1Click();

    QLabel *DBText1 = nullptr;          // card name
    QLabel *lblTotalBruto = nullptr;
    QLabel *lblTaxa = nullptr;
    QLabel *lblTotalLiquido = nullptr;
    QLineEdit *edtPeriodo1 = nullptr;
    QLineEdit *edtPeriodo2 = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QPushButton *btnSair = nullptr;
    GradeLista *DBGrid2 = nullptr;       // qryCartoesDetalhes
    QMenu *PopupMenu1 = nullptr;
    QAction *QuitarLanamento1 = nullptr;
    QFrame *Panel3 = nullptr;            // "Alterar Vencimento"
    QLineEdit *DBEdit1 = nullptr;
    QPushButton *Button1 = nullptr;

    // Asks the settlement date ("Data Baixa"); tests answer it.
    std::function<QString()> pedeData;

private:
    TfrmControleCartoes *m_resumo;
    QVariant m_codmoeda;
    QVariant m_codrecVencimento;
};
