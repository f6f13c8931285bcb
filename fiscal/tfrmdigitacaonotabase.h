#pragma once
#include "regrasnf.h"

#include "shell/gradelista.h"

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

// Adds to `menu` the main-window action `acao` (its caption), enabled by
// the user's right and opening its screen over `tela`. Nothing when the
// action is unknown.
QAction *AcaoDaJanelaPrincipal(QMenu *menu, const char *acao, QWidget *tela);
// The same action as a button of a screen's tool bar: the action's caption,
// enabled by the same right, opening its screen over `tela`.
QPushButton *BotaoDaJanelaPrincipal(QWidget *pai, const char *objectName, const char *acao, QWidget *tela);
// Whether the logged-in profile has the right of the main window's action.
bool PermiteAcao(const char *acao);

// The screens that type a note by hand on a staging order (typed invoice,
// note to negotiate, return to a supplier) share this base: the tool bar
// (Novo, Salvar, Cancelar, Sair), the staged order's number, the line
// entry (product code, quantity, unit price, line value, Inserir), the
// grid of the typed lines with "Excluir Item", the totals, and the life of
// the staging order: idle -> typing (Novo) -> saved (Salvar) or idle again
// (Cancelar, or an empty note deleted at Salvar). Each screen adds its own
// fields above the line entry and its rules for a product, a quantity, a
// price and the generation of the note.
class TfrmDigitacaoNotaBase : public TfrmModelo
{
    Q_OBJECT
public:
    enum class Fase { Parado, Digitando, Salvo };

    // `precos`: the captions of the product's prices the screen shows
    // ("Pr. de Venda", "Pr. Custo", ...), in the order MostraProduto gets them.
    TfrmDigitacaoNotaBase(QWidget *owner, bool colunaDesconto, const QStringList &precos);

    // The lines the screen writes after a product is typed and under the
    // lines, each by one function, which also gives the label its room: the
    // line of a shop's widest figures (a stock of -9.999.999,999, prices of
    // 999.999,99, a note of 9.999.999,99), so that a figure is never cut and
    // the window does not move when it is filled.
    static QString LinhaDoEstoque(double estoque);
    QString LinhaDosPrecos(const QList<double> &precos) const;
    static QString LinhaDosVolumes(double volumes);
    static QString LinhaDoTotal(double total);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *Label8 = nullptr;        // "Pedido: " + the staged number
    QLabel *lblCodProd = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtVlUnit = nullptr;
    QLineEdit *edtVlTotal = nullptr;
    QPushButton *btnInserir = nullptr;
    QLabel *lblDescricao = nullptr;
    QLabel *lblEstoque = nullptr;
    QLabel *lblPreco = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QLabel *lblVolumes = nullptr;
    QLabel *lblTotal = nullptr;

    Fase fase() const { return m_fase; }
    qint64 numped() const { return m_numped; }

    // Leaving the product code, the quantity and the price.
    virtual void edtCodProdExit() = 0;
    void edtQtExit();
    void edtVlUnitExit();
    virtual void btnInserirClick() = 0;
    virtual void btnNovoClick() = 0;
    virtual void btnSalvarClick() = 0;
    void btnCancelarClick();
    void ExcluirItem1Click();

    // From the product pickers: the code goes into the code edit and its
    // exit runs.
    void ProdutoEscolhido(const QString &codigo);

protected:
    // The area above the line entry for the screen's own fields.
    QVBoxLayout *topo = nullptr;

    // Creates the staging order of `codcli` and shows it: the phase becomes
    // typing.
    void IniciaPedido(int codcli, bool devolucao = false);
    // Takes an order as the staging order; `importado` marks a real order
    // (not made by Novo), which cancelling only lets go of.
    void AssumePedido(qint64 numped, bool importado = false);
    // Cancelling: the order made by Novo is deleted, an imported one released.
    void DescartaPedido();
    void CarregaItens();
    // Buttons and edits of the idle (false) or typing (true) state.
    virtual void Botoes(bool digitando);
    void LimpaCampos(const QString &codigo = QStringLiteral("0"));
    // The product typed: its description, its stock and its prices.
    void MostraProduto(const QString &descricao, double estoque, const QList<double> &precos);

    // The number in an edit (decimal comma, thousands points allowed);
    // false with a warning naming the field when it is not a number.
    bool Numero(QLineEdit *e, const QString &campo, double *valor);
    // Checks of a quantity and a price for the product chosen; false stops
    // (the screen warned and disabled Inserir).
    virtual bool QuantidadeValida(double &) { return true; }
    virtual bool PrecoValido(double) { return true; }

    // Inserts the typed line into the staging order (with or without the
    // profit figures) and shows the lines again.
    bool InsereLinha(int codcli, bool comLucro, bool visitaCliente = true);

    // The common start of Salvar: the question, the phase, the empty note
    // offered for deletion, the order posted and the edits reset. False when
    // the save stops.
    bool IniciaSalvar();
    // Runs a generator and shows its message or refusal.
    bool Gera(const std::function<NotaGerada()> &gerador);

    virtual QString PerguntaCancelar() const { return QStringLiteral("Deseja cancelar esta Nota?"); }
    virtual QString PerguntaExcluirItem() const { return QStringLiteral("Deseja excluir esse item?"); }
    // After the lines were shown again (a screen's own totals).
    virtual void AposCarregarItens() {}
    // After the staging order was cancelled or deleted.
    virtual void AposCancelar() {}

    qint64 m_numped = 0;
    bool m_importado = false;
    qint64 m_ultimoItemImportado = 0;   // the imported order's own last line
    Fase m_fase = Fase::Parado;
    double m_valorLinha = 0;
    qint64 m_codprod = 0;

private:
    void AtualizaValorLinha();

    const QStringList m_precos;
};
