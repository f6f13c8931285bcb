#pragma once
#include "tfrmdigitacaonotabase.h"

#include <QSqlRecord>

class QButtonGroup;
class QGroupBox;

// "Digitação de Nota a Negociar": a note the company addresses to itself
// (registered as a customer) for goods in fiscal stock beyond the physical
// stock, or a consolidation note; typed on a staging order and generated at
// Salvar.
class TfrmDigitacaoNFNegociar : public TfrmDigitacaoNotaBase
{
    Q_OBJECT
public:
    explicit TfrmDigitacaoNFNegociar(QWidget *owner = nullptr);

    QGroupBox *rgVenda = nullptr;   // "Tipo de Venda:"
    QButtonGroup *vendas = nullptr;
    QGroupBox *rgConsolidacao = nullptr;   // "Nota de Consolidação"
    QButtonGroup *consolidacoes = nullptr;
    QLineEdit *edtCodCliente = nullptr;
    QLabel *lblCliente = nullptr;

    bool dentroDoEstado() const;
    bool consolidacao() const;

    void btnNovoClick() override;
    void edtCodProdExit() override;
    void btnInserirClick() override;
    void btnSalvarClick() override;

protected:
    void Botoes(bool digitando) override;
    bool QuantidadeValida(double &qt) override;
    QString PerguntaExcluirItem() const override { return QStringLiteral("Deseja excluir este item?"); }

private:
    QSqlRecord m_cliente;
    double m_estoque = 0;
};
