#pragma once
#include "shell/gradelista.h"

#include <QVariantList>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// "Gerador de Nota de Serviço": service invoices typed by hand (the number
// too): a header of tipo 'S', service lines each with a free complement,
// printed on the service layout. No tax is computed and no stock moves.
class TfrmGeradorNFServico : public TfrmModelo
{
    Q_OBJECT
public:
    enum class Modo { Parado, Novo, Localizada, Edicao };

    explicit TfrmGeradorNFServico(QWidget *owner = nullptr);

    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLineEdit *edtEmissao = nullptr;
    QLineEdit *edtHora = nullptr;
    QLineEdit *edtnota = nullptr;
    QLabel *lblTransacao = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLabel *lblServico = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtValor = nullptr;
    QPushButton *btnInserir = nullptr;
    GradeLista *grdItens = nullptr;
    QLabel *lblTotal = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QAction *InformarComplemento1 = nullptr;
    QAction *ObsAleatoria1 = nullptr;
    QGroupBox *pnlComplemento = nullptr;
    QLineEdit *Complemento = nullptr;
    QPushButton *btnFecharComplemento = nullptr;
    QGroupBox *pnlObservacoes = nullptr;
    QLineEdit *Obs[5] = {};

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    Modo modo() const { return m_modo; }
    qint64 numtranssaida() const { return m_numtranssaida; }

    void btnNovoClick();
    void btnSalvarClick();
    void btnAlterarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnLocalizarClick();
    void btnImprimirClick();
    void btnInserirClick();
    void ExcluirItem1Click();
    void InformarComplemento1Click();
    void btnFecharComplementoClick();
    void edtCodCliExit();
    void edtCodProdExit();

    void ClienteEscolhido(int codcli);
    void ServicoEscolhido(qint64 codprod);
    void Localiza(qint64 numtranssaida);

private:
    void Botoes();
    bool MostraCliente();
    void CarregaCabecalho();
    // The lines and their products (the header's vlprod and vlnota are stored from the lines).
    double CarregaItens();
    // The header as typed, ready for GravaCabecalho; none (after a message)
    // when a value cannot be stored.
    std::optional<QVariantList> LeCabecalho();
    // Stores the header read by LeCabecalho, inside the caller's transaction.
    void GravaCabecalho(const QVariantList &valores);
    // Deletes the note, its lines and their complements; false (after the
    // refusal) on a note deleted or sent meanwhile.
    bool RemoveNota();
    // The screen shows no note any more.
    void Esquece();
    Modo m_modo = Modo::Parado;
    qint64 m_numtranssaida = 0;
    qint64 m_linhaComplemento = 0;
    double m_punit = 0;
    QString m_und;
};
