#pragma once
#include "lotecheques.h"

#include "shell/searchdialog.h"
#include "shell/tfrmmodelo.h"

#include <optional>

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

// The screen that builds one bank batch of received cheques: "Depósito de
// Cheques" or "Custódia de Cheques" (the two differ only in their tables,
// texts and in the working "Excluir Item" of custody).
class TfrmLoteCheques : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmLoteCheques(TipoLote tipo, QWidget *owner = nullptr);

    TipoLote tipo() const { return m_tipo; }
    std::optional<qint64> lote() const { return m_lote; }

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblCodigo = nullptr;
    MaskedDateEdit *edtData = nullptr;
    QLabel *lblCodUsuario = nullptr;
    QLabel *lblUsuario = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QLabel *lblBanco = nullptr;
    QLineEdit *edtAgencia = nullptr;
    QLineEdit *edtContaCorrente = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblNumBanco = nullptr;
    QLabel *lblNumCheque = nullptr;
    QLabel *lblValor = nullptr;
    QPushButton *btnInserir = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    void btnNovoClick();
    void edtNumBancoExit();
    void edtCodigoExit();
    void btnInserirClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void ExcluirItem1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void editando(bool on);
    void recarrega();
    void procuraBanco();
    void procuraCheque();
    // Looks up the typed code and shows the cheque; false when not pickable.
    bool mostraCheque();

    TipoLote m_tipo;
    std::optional<qint64> m_lote;
    std::optional<QString> m_banco;
    std::optional<ChequeLote> m_cheque;
    bool m_procurando = false;   // a lookup's question or picker is open
};

class TfrmDepositoCheque : public TfrmLoteCheques
{
    Q_OBJECT
public:
    explicit TfrmDepositoCheque(QWidget *owner = nullptr) : TfrmLoteCheques(TipoLote::Deposito, owner) {}
};

class TfrmCustodia : public TfrmLoteCheques
{
    Q_OBJECT
public:
    explicit TfrmCustodia(QWidget *owner = nullptr) : TfrmLoteCheques(TipoLote::Custodia, owner) {}
};

// "Procurar Banco" / "Procura Banco": the drawee banks by the start of their name.
class TfrmProcBanco2 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcBanco2(QWidget *owner = nullptr, const QString &titulo = QStringLiteral("Procurar Banco"));
};

// "Procura Cheque": the cheques a batch may take, by cheque number (chosen
// at opening) or by customer.
class TfrmBuscaCheque4 : public SearchDialog
{
    Q_OBJECT
public:
    TfrmBuscaCheque4(const QString &filtro, QWidget *owner = nullptr,
                     const QString &titulo = QStringLiteral("Procura Cheque"));
};
