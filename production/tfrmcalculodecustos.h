#pragma once
#include "estrutura.h"
#include "planilhacusto.h"

#include "shell/tfrmmodelo.h"

#include <QHash>
#include <QVariant>
#include <optional>

class GrupoOpcoes;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SearchList;

// The price-formation worksheet ("Cálculo de Custo"): find a product, type
// the inputs of its worksheet, and save the costs and prices the
// recalculations give. The edits only carry values into the worksheet's
// working values and show what comes out; the arithmetic is in planilhacusto.
class TfrmCalculoDeCustos : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCalculoDeCustos(QWidget *owner = nullptr);

    void btnAlterarClick();
    bool btnSalvarClick();
    void btnCancelarClick();
    void edtBuscaExit();
    void escolheProduto(int codprod);
    void dbedtCustoContDblClick();
    void btnCalcularClick();
    void btnSegundoClick();
    void gbCustosClick();

    // The edit of a worksheet column (its object name is "edt" + column).
    QLineEdit *edit(const QString &coluna) const { return m_edits.value(coluna); }
    bool editando() const { return m_editando; }
    int produto() const { return m_codprod; }
    const PlanilhaCusto &planilha() const { return m_p; }

    // What the raw-material dialog applies: the material cost into the
    // worksheet, then the price-driven and lowest-price recalculations.
    void aplicaMaterial(double pcompra, double gerencial, double punit, std::optional<double> custocont);
    // The accounting cost written by its dialog, shown without losing the
    // inputs typed so far.
    void mostraCustoContabil(double custocont);

    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtBusca = nullptr;
    GrupoOpcoes *rgFiltros = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabListagem = nullptr;
    QWidget *tabDetalhes = nullptr;
    SearchList *lista = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    GrupoOpcoes *rgTipo = nullptr;
    QCheckBox *chkPrVendaZerado = nullptr;
    QCheckBox *chkSomenteEstoque = nullptr;
    QCheckBox *chkComissIntZero = nullptr;
    QCheckBox *chkComissExtZero = nullptr;
    QCheckBox *chkNaoExcluidos = nullptr;
    QLabel *lblCodigo = nullptr;
    QLabel *lblDescricao = nullptr;
    QLabel *lblEstoque = nullptr;
    QLabel *lblRegulador = nullptr;
    QLabel *lblUnd = nullptr;
    QLabel *lblReferencia = nullptr;
    QLineEdit *dbedtCustoCont = nullptr;
    QLabel *lblUltimaAlteracao = nullptr;
    QLabel *lblUsuario = nullptr;
    QLabel *lblAvisos = nullptr;
    QGroupBox *gbCustos = nullptr;
    QPushButton *btnCalcular = nullptr;
    QPushButton *btnSegundo = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaListagem();
    void montaDetalhes();
    void aplicaFiltros();
    void leProduto(int codprod);
    void mostraPlanilha();
    // The typed inputs into the working values; false (with a message naming
    // the field) when one does not read.
    bool leEntradas();
    // The value of an input box: its text read, or the working value while
    // the box shows the text last shown or read there.
    ValorLido valorDaCaixa(const QString &coluna) const;
    void saiu(const QString &coluna);
    // The sale-price checks; false when the person chose to type a price.
    bool conferePrecoVenda();
    void recalcula(void (*recalculo)(PlanilhaCusto &));
    void habilitaEntradas(bool on);
    void estadoBotoes();

    QHash<QString, QLineEdit *> m_edits;
    QHash<QString, QString> m_rotulos;
    QHash<QString, QString> m_formatos;
    QHash<QString, QString> m_textos;   // input boxes: the text that stands for the working value
    PlanilhaCusto m_p;
    int m_codprod = 0;
    QString m_tipo;
    bool m_editando = false;
    bool m_creditosBloqueados = false;
    bool m_voltandoFoco = false;
    std::optional<double> m_custoContAplicado;
};
