#pragma once
#include "tfrmdigitacaonotabase.h"

#include <QSqlRecord>

class QButtonGroup;
class QGroupBox;

// "Devolução a Fornecedor": goods sent back to a supplier (a customer
// marked as supplier) on an exit invoice that refers to the supplier's
// invoice; typed on a staging order. A total return also takes the goods
// out of physical stock with 'SD' ledger rows; a partial one moves only the
// fiscal stock.
class TfrmDevFornecedor : public TfrmDigitacaoNotaBase
{
    Q_OBJECT
public:
    explicit TfrmDevFornecedor(QWidget *owner = nullptr);

    QGroupBox *RadioGroup1 = nullptr;   // "Tipo de Pesquisa:"
    QButtonGroup *pesquisas = nullptr;
    QLineEdit *edtCodCliente = nullptr;
    QLineEdit *edtNumNota = nullptr;
    QGroupBox *rgTipoDevolucao = nullptr;   // "Tipo de Devolução:"
    QButtonGroup *devolucoes = nullptr;
    QLabel *lblFornecedor = nullptr;

    bool devolucaoTotal() const;
    bool pesquisaEAN() const;

    void RadioGroup1Click();
    void edtCodClienteExit();
    void btnNovoClick() override;
    void edtCodProdExit() override;
    void btnInserirClick() override;
    void btnSalvarClick() override;

    // From the supplier picker.
    void ClienteEscolhido(int codcli);

protected:
    void Botoes(bool digitando) override;
    QString PerguntaCancelar() const override { return QStringLiteral("Deseja cancelar esta Devolução de Fornecedor?"); }
    void AposCancelar() override;

private:
    QSqlRecord m_fornecedor;
};
