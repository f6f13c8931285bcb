#pragma once
#include <QSqlRecord>
#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
struct DadosCabecalho;

// "Recibo Avulso de Serviço": a numbered receipt of services or materials
// for a customer, with a global discount; printed, and settled into a paid
// receivable line by "Quitar".
class TfrmRecibo : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRecibo(QWidget *owner = nullptr);

    // How the finder hands a receipt over.
    enum class Abertura {
        Edicao,     // open for editing (refused fields when cancelled)
        Quitacao,   // read-only, to print and settle
    };
    void AbreRecibo(int codrecibo, Abertura modo);
    int recibo() const { return m_recibo; }

    QPushButton *btnNovo = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblRecibo = nullptr;

    QLineEdit *EdtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblCnpj = nullptr;
    QLabel *lblFantasia = nullptr;
    QLineEdit *EdtData = nullptr;
    QLineEdit *EdtNfServico = nullptr;
    QLineEdit *EdtNfAdicional = nullptr;   // "Desconto Global:"
    QLineEdit *edtServico = nullptr;
    QLineEdit *EdtUnidade = nullptr;
    QLineEdit *EdtQuantidade = nullptr;
    QLineEdit *EdtPreco = nullptr;
    QLineEdit *EdtTotal = nullptr;
    QPushButton *btnInserir = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QPushButton *btnQuitar = nullptr;
    QLabel *lblTotal = nullptr;

    void btnNovoClick();
    void btnCancelarClick();
    void btnSalvarClick();
    void btnLocalizarClick();
    void btnImprimirClick();
    void btnInserirClick();
    void btnQuitarClick();
    void ExcluirItem1Click();
    void EdtCodCliExit();
    void EdtNfServicoExit();
    void EdtNfAdicionalExit();
    void EdtQuantidadeExit();
    void EdtPrecoExit();
    void EdtUnidadeExit();
    // The picker's choice.
    void ClienteEscolhido(int codcli);

private:
    enum class Estado { Repouso, Novo, Edicao, Quitacao, Cancelado };
    void setEstado(Estado e);
    void camposHabilitados(bool on);
    void carregaItens();
    void mostraTotal();
    void limpa();
    // Reads the header fields; false (after a warning) when one cannot be stored.
    bool leCabecalho(DadosCabecalho &d);
    bool clienteExiste(int codcli) const;
    // Shows the typed customer's data; false when there is no such customer.
    bool mostraCliente();

    Estado m_estado = Estado::Repouso;
    int m_recibo = 0;
    // What the screen shows of the stored receipt: its header as read and its
    // lines' total, in centavos; "Salvar" and "Quitar" write over nothing
    // another workstation changed since (LidoNaTela).
    QSqlRecord m_lido;
    qint64 m_totalItens = 0;
};
