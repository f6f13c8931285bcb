#pragma once
#include "quitacao.h"

#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// "Recebimento de Títulos em Aberto": the open instalments the till may
// receive, searched by customer, document, order, history or bank-bill
// number; a line is received in full here, in part (TfrmQuitarParcial), or
// several are exchanged for other payment kinds (TfrmTrocaNumerarios).
class TfrmRecebimentoCaixa : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRecebimentoCaixa(QWidget *owner = nullptr);
    ~TfrmRecebimentoCaixa() override;

    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *grpFiltro = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *edt = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblHistorico = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblAtraso = nullptr;
    QLabel *lblVencimento = nullptr;
    QLabel *lblQuantidade = nullptr;
    QPushButton *btnBaixar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *QuitarTotal1 = nullptr;
    QAction *QuitarParcial1 = nullptr;
    QAction *TrocaNumerarios1 = nullptr;
    QAction *EditarHistorico1 = nullptr;
    QFrame *pnlHistorico = nullptr;   // "Digite o histórico"
    QPlainTextEdit *memHistorico = nullptr;
    QPushButton *btnFecharHistorico = nullptr;

    void RadioGroup1Click();
    void edtChange();
    // F10: the titles of the orders typed ("12,15,20"), values bound.
    void SelecionaPedidos(const QString &texto);
    void btnBaixarClick();
    void QuitarParcial1Click();
    void TrocaNumerarios1Click();
    void EditarHistorico1Click();
    void btnFecharHistoricoClick();
    void btnImprimirClick();

    // The selected rows' keys, in list order.
    QList<qint64> selecionados() const;

    // The list reads the titles a page at a time (the next one as the grid
    // is scrolled to its end); the matching titles are counted once the
    // typing pauses.
    static constexpr int kPagina = 200;
    static constexpr int kPausaContagemMs = 300;
    // Titles that match the search (counted now if the count still waits).
    int totalTitulos();
    bool contagemPendente() const { return m_contagemPendente; }
    void contaTitulos();
    bool temMaisTitulos() const;
    void leProximaPagina();

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void mostraAtual();
    void vaiPara(qint64 codrec);
    FiltroTitulos filtro() const;
    bool semCheques() const;
    void mostraQuantidade();

    QString m_sql;              // the search shown, without its page
    QString m_sqlContagem;      // the same to count in
    QVariantList m_valores;
    QString m_campoOrdem;       // the field a title click ordered by (empty: due date)
    bool m_descendente = false;
    bool m_paginado = false;    // false: every row was read at once (F10)
    bool m_ultimaCheia = false; // the last page read was full
    bool m_contagemPendente = false;
    int m_total = 0;
    QTimer *m_contagem = nullptr;
};
