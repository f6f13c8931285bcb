#pragma once
#include "correntistas.h"

#include "shell/registerform.h"
#include "shell/searchdialog.h"

#include <optional>

class QLabel;
class QMenu;

// "Cadastro de Correntista": the holders of the accounts received cheques
// are drawn on, with their CPF/CNPJ checked and kept unique.
class TfrmCadCorrentista : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadCorrentista(QWidget *owner = nullptr);

    QLineEdit *edtCNPJ = nullptr;
    QLineEdit *edtRG = nullptr;
    QLineEdit *edtCPF = nullptr;
    QLabel *lblCodigo = nullptr;
    QLineEdit *edtCorrentista = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // A document typed elsewhere (the cheque data window) for a holder not
    // registered yet: the register opened meanwhile starts a new holder
    // with it.
    struct Documento
    {
        DocumentoCorrentista doc;
        QString texto;
    };
    static inline std::optional<Documento> DocumentoInicial;

    // Leaving the CPF or CNPJ box: the check digits, then the duplicate.
    void edtDocumentoExit(DocumentoCorrentista doc);
    // Copies a customer into the holder being typed (the import's choice).
    void ImportaCliente(qint64 codcli);
    void Importar1Click();

protected:
    void newDefaults() override;
    bool beforeWrite() override;
    void afterLocate() override;
    void afterSave() override;
    void stateChanged() override;

private:
    QLineEdit *caixaDe(DocumentoCorrentista doc) const;
    // True when the typed document is another holder's (says so).
    bool duplicado(DocumentoCorrentista doc, bool avisa);
    bool m_conferindo = false;
};

// "Pesquisa de Clientes": the customer picker of the holder import.
class TfrmPesqCliente : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesqCliente(QWidget *owner = nullptr);
};
