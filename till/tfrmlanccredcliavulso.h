#pragma once
#include "shell/tfrmmodelo.h"

#include <QSqlRecord>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Lançamento de Crédito de Cliente Avulso": a credit the company owes a
// customer, typed by hand (credcli with Avulso 'S'); billing uses it later.
class TfrmLancCredCliAvulso : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmLancCredCliAvulso(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLabel *lblCodCred = nullptr;
    QLabel *lblUsuario = nullptr;
    QLabel *lblDtLancamento = nullptr;

    void btnNovoClick();
    bool btnSalvarClick();
    void btnCancelarClick();
    void btnAlterarClick();
    void btnLocalizarClick();
    void edtCodCliExit();
    // The finder's choice: the credit becomes current.
    void MostraCredito(qint64 codcred);
    void ClienteEscolhido(int codcli);
    qint64 credito() const { return m_codcred; }

private:
    enum class Estado { Repouso, Novo, Edicao };
    void setEstado(Estado e);
    Estado m_estado = Estado::Repouso;
    static std::optional<QSqlRecord> leCredito(qint64 codcred);
    qint64 m_codcred = 0;
    QSqlRecord m_lido;   // the credit as shown, what a change's save is checked against
    bool m_clienteAchado = false;
};
