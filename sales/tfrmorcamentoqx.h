#pragma once
#include "editoritem.h"
#include "parametrosvenda.h"
#include "pedidovenda.h"
#include "tfrmpedidoqx.h"

#include <QSqlRecord>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Orçamento": jewellery priced for a customer without selling it. New
// stores the quote's header at once (kind and status 'O'); each line is
// priced as on the sales screen and stored when inserted, with the header's
// totals rewritten; Save writes the header and prints the quote. A quote
// takes no stock and earns no profit or commission; a stored quote can be
// reopened through "Pesquisar", changed and saved again. It becomes a sale
// only through the order consultation's conversion.
class TfrmOrcamentoQX : public TfrmPedidoQX
{
    Q_OBJECT
public:
    explicit TfrmOrcamentoQX(QWidget *owner = nullptr);
    ~TfrmOrcamentoQX() override;

    // Header
    QLineEdit *edtOrc = nullptr;
    QLabel *lbnomeFunc = nullptr;

    // The open quote (0: none).
    qint64 NumOrcamento = 0;

    void sbNovoClick() override;
    void LocalizaCliente();
    void LocalizaVendedor();
    void edtCodProdChange();
    void edtCodProdExit();
    void edtQtEnter() override;
    void edtQtExit();
    void sbInserirClick();
    void DBGrid1DblClick() override;
    void sbAlterarClick();
    void sbSalvarClick() override;
    void sbCancelarClick() override;

    void ClienteEscolhido(int codcli) override;
    void ProdutoEscolhido(qint64 codprod, const QString &referencia) override;
    void ReabrePedido(qint64 numped) override;

protected:
    qint64 numeroAberto() const override { return NumOrcamento; }
    void abreBusca() override;

    void atualizaLinhas() override;
    void atualizaTotais() override;

private:
    void montaTela();
    void estadoOcioso() override;
    void habilitaCabecalho(bool on);
    CabecalhoPedido cabecalho() const;
    void fimDoEditor();

    EditorItem m_editor;
    PedidoVenda m_pedido{Db::main(), QStringLiteral("O")};
    bool m_clienteLido = false;   // the customer lookup ran for the customer typed
};
