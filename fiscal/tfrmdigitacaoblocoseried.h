#pragma once
#include "shell/gradelista.h"

#include <QVariantList>

#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// 'Digitação do Bloco Série "D"': fiscal documents written by hand on
// pre-printed pads (Série D coupons and pad notes) typed in after the fact.
// The header is stored at Novo; each line typed lowers the product's fiscal
// stock; Cancelar of a new note removes it and gives the stock back.
class TfrmDigitacaoBlocoSerieD : public TfrmModelo
{
    Q_OBJECT
public:
    enum class Modo { Parado, Novo, Edicao };

    explicit TfrmDigitacaoBlocoSerieD(QWidget *owner = nullptr);

    QGroupBox *RadioGroup1 = nullptr;   // "Tipo de Nota Fiscal:"
    QButtonGroup *tipos = nullptr;
    // Header.
    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLineEdit *edtDtEmissao = nullptr;
    QLineEdit *edtNumNota = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtCfop = nullptr;
    QLineEdit *edtVlProd = nullptr;
    QLineEdit *edtVlNota = nullptr;
    QLineEdit *edtPerICMSNota = nullptr;
    QLineEdit *edtBaseICMSNota = nullptr;
    QLineEdit *edtVlICMSNota = nullptr;
    // Line entry.
    QLineEdit *edtCodProd = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtQtde = nullptr;
    QLineEdit *edtPRVenda = nullptr;
    QLineEdit *edtPercICMS = nullptr;
    QLineEdit *edtBICMS = nullptr;
    QLineEdit *edtVlICMS = nullptr;
    QLineEdit *edtTotal = nullptr;
    QPushButton *btnInserir = nullptr;
    GradeLista *grdItens = nullptr;
    QLabel *lblSoma = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QPushButton *btnSair = nullptr;

    Modo modo() const { return m_modo; }
    qint64 numtranssaida() const { return m_numtranssaida; }

    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnLocalizarClick();
    void btnInserirClick();
    void ExcluirItem1Click();
    void edtCodCliExit();
    void edtCodProdExit();
    void edtPrVendaExit();
    void Edit2Exit();   // leaving the line's ICMS rate
    void edtBICMSExit();

    // From the searches.
    void ClienteEscolhido(int codcli);
    void ProdutoEscolhido(qint64 codprod);
    void Localiza(qint64 numtranssaida);

private:
    void Botoes();
    // Shows the typed customer's name and address; false when there is none.
    bool MostraCliente();
    void CarregaCabecalho();
    void CarregaItens();
    // The header as typed, ready for GravaCabecalho; none (after a message)
    // when a value cannot be stored.
    std::optional<QVariantList> LeCabecalho();
    // Stores the header read by LeCabecalho, inside the caller's transaction.
    void GravaCabecalho(const QVariantList &valores);
    // Deletes the note and its lines, their quantities back in the fiscal
    // stock; false (after the refusal) on a note deleted or sent meanwhile.
    bool RemoveNota(qint64 numtranssaida);
    double numero(QLineEdit *e) const;
    // Fills the line's ICMS base as the screen does (what was typed is the
    // person's): `base` where the product's CST owes ICMS of its own, else 0.
    void PreencheBase(const QString &base);
    Modo m_modo = Modo::Parado;
    // The base the screen itself put in "Base ICMS" (none typed over it).
    QString m_baseDaTela;
    qint64 m_numtranssaida = 0;
    QList<QVariant> m_cabecalhoAntes;
    QString m_und, m_cst;
    double m_custo = 0;
};
