#pragma once
#include "shell/relatoriotexto.h"
#include "platform/textpage.h"
#include "followup/entregas.h"
#include "shell/tfrmrelatoriomodelo.h"

#include <functional>

class QCheckBox;
class QMenu;

// What the two delivery follow-up screens share: the period over one of
// four order dates, the delivery state, the seller and the customer's name;
// recording a delivery and a down payment on the selected order; locating
// an order by number; the "Relatório de Entrega Diária" print.
class TfrmControleEntregaModelo : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QLineEdit *edtNome = nullptr;
    GrupoOpcoes *RadioGroup2 = nullptr;   // "Pesquisa:"
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtro:"
    QCheckBox *CheckBox1 = nullptr;       // "Filtrar por Vendedor"
    QComboBox *DBLookupComboBox1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // The input boxes; a test answers them.
    std::function<QString(const QString &titulo, const QString &pergunta)> pede;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;

    void InformaDtEntrega();
    void InformaValorEntrada();
    void LocalizaPedido();

    // Makes the listed order current; false when it is not listed.
    bool VaiParaPedido(qint64 numped);

protected:
    struct Definicao
    {
        const char *nomeEdit;
        QString rotuloEdit;
        QString rotuloVendedor;
        QString campoPedido;    // the order number's field in the list
        QString campoTotal;     // the money summed in the print's summary
        QList<ColunaLista> colunas;
    };
    TfrmControleEntregaModelo(QWidget *owner, const Definicao &d);

    // The list's statement for the filters.
    virtual TrechoSql Selecao(const FiltroEntregas &f) const = 0;
    // The screen's own filters and its footer.
    virtual void CompletaFiltro(FiltroEntregas &) const {}
    virtual void DepoisDaPesquisa() {}
    // The order found by number: the order control only moves to it.
    virtual void Localizado(qint64 numped, const QDate &dtpedido);
    // The print's column heads (line 4), one row's texts before its figures
    // (the customer's name from column 43 in `salaCliente` columns, through
    // ImprimeCliente; the figures are printed first), and the
    // row's figures at the right: where the layout puts their masks, and
    // their texts. The figures print through ColunasDeValores: a wider one
    // moves its column left, a blank from the next, or narrows.
    virtual void ImprimeTitulos(TextPrinter &rd) = 0;
    virtual void ImprimeLinha(TextPrinter &rd, const QSqlRecord &r, double salaCliente, LinhasRelatorio &linhas) = 0;
    // The customer's name from column 43 in its room, narrower when longer,
    // going on under itself when not even 20 cpi holds it there.
    static void ImprimeCliente(TextPrinter &rd, const QString &nome, double sala, LinhasRelatorio &linhas);
    virtual QList<ColunasDeValores::Coluna> ColunasDasFiguras() const = 0;
    virtual QStringList FigurasDaLinha(const QSqlRecord &r) const = 0;

    QAction *AcaoDoMenu(const char *nome, const QString &texto, void (TfrmControleEntregaModelo::*acao)());
    void CarregaVendedores();
    qint64 PedidoAtual() const;

private:
    Definicao m_def;
};
