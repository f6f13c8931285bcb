#pragma once
#include "editoritem.h"
#include "parametrosvenda.h"
#include "pedidovenda.h"

#include "shell/tfrmmodelo.h"

#include <QSqlRecord>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

class QAction;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

// What the three order screens share (sales, quotes, gold-plating service
// orders): the tool bar and its keys, the line grid with its pop-up menu,
// the product picture, and the rule that a header given up before its first
// line leaves nothing behind.
//
// Keys (the base form's tool keys do not work here): F1 clicks "Novo"; F5
// clicks "Salvar", as its caption says; F3 clicks "Salvar" and then, on the
// quote and service screens, "Pesquisar" (the sales screen searches only
// when no order is open); F6 "Cancelar";
// Esc "Sair"; each only while its button is enabled. An open document is
// left through Save or Cancel: the window does not close while "Sair" is
// disabled.
class TfrmPedidoQX : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmPedidoQX(QWidget *owner = nullptr);

    QPushButton *sbNovo = nullptr;
    QPushButton *sbSalvar = nullptr;
    QPushButton *sbCancelar = nullptr;
    QPushButton *sbPesquisar = nullptr;
    QPushButton *sbExcluirIten = nullptr;
    QPushButton *sbSair = nullptr;

    QTableView *DBGrid1 = nullptr;
    QStandardItemModel *qryItensPedido = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QAction *LanarcomoTroca1 = nullptr;

    QLabel *Image1 = nullptr;
    QLabel *lbOrigemFt = nullptr;

    // Header and line editor fields every order screen has.
    QLineEdit *edtData = nullptr;
    QLineEdit *dbedtCodCli = nullptr;
    QLabel *dbtNomeCliente = nullptr;
    QLineEdit *edtIndice = nullptr;   // "Valor Ouro R$"
    QLineEdit *edtCodProd = nullptr;
    QLabel *dbtNomeProd = nullptr;
    QLineEdit *edtTotal = nullptr;
    QPushButton *sbInserir = nullptr;
    QPushButton *sbAlterar = nullptr;
    QLabel *lblTotal = nullptr;

    // The jewellery item editor's fields and the totals of jewellery lines,
    // on the sales and quote screens (null on the service screen).
    QLineEdit *edtUn = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtIndiceGr = nullptr;
    QLineEdit *edtUnit = nullptr;
    QLineEdit *edtDesc = nullptr;
    QLineEdit *edtLiquido = nullptr;
    QLabel *lblQtItens = nullptr;
    QLabel *lblQtPecas = nullptr;
    QLabel *lblBruto = nullptr;
    QLabel *lblDesconto = nullptr;
    QLabel *lblCorrente = nullptr;
    QLabel *lblMiudeza = nullptr;
    // The jewellery documents' header: gross or not, the payment term and
    // the note.
    QGroupBox *rgBruto = nullptr;      // "Venda em Bruto:" SIM / NÃO
    QButtonGroup *brutos = nullptr;
    QGroupBox *RadioGroup1 = nullptr;  // "Forma de Pagamento:" 00% 10% 15% 20%
    QButtonGroup *formas = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLineEdit *dbedtCodFun = nullptr;   // the seller's code

    // Leaving the discount or the grams; choosing a payment term.
    void edtDescExit();
    void RadioGroup1Click();
    // "Pesquisar": a stored document is reopened only by a user who may
    // change it.
    void sbPesquisarClick();

    // A named edit (at most `largura` wide) and a named label.
    static QLineEdit *campo(QWidget *parent, const char *nome, int largura = 90);
    static QLabel *rotulo(QWidget *parent, const char *nome, const QString &texto = {});
    // A grid cell; numbers are right-aligned.
    static QStandardItem *celula(const QString &texto, bool numero);
    // Money and three-decimal display formats.
    static inline const QString kDinheiro = QStringLiteral("##,##0.00");
    static inline const QString kTres = QStringLiteral("##,##0.000");

    // The pop-up menu on a line of the open document, once confirmed: the
    // line deleted, or booked as an exchange.
    void ExcluirItem1Click();
    void LanarcomoTroca1Click();

    // The current line's key (0: none).
    qint64 itemAtual() const;
    // The picture file shown (empty: none).
    QString fotoMostrada() const { return m_foto; }

    // What the search dialogs hand back: the customer chosen, the product
    // chosen, a stored document to reopen.
    virtual void ClienteEscolhido(int codcli) = 0;
    // The product comes by its key as well: one without a reference is
    // taken all the same.
    virtual void ProdutoEscolhido(qint64 codprod, const QString &referencia) = 0;
    virtual void ReabrePedido(qint64 numped) = 0;

    // The customer's overdue total: unpaid titles with a payment kind due
    // before today.
    static double TotalAtraso(int codcli);

    // What the product search prices its rows with: the open jewellery
    // document's gold value, gross flag and discounts (none on a screen
    // without the jewellery item editor).
    std::optional<PrecoItem::Pedido> precoDaLista() const;

protected:
    // The tool bar on Panel1 with the screen's title at its left.
    void montaBarra(const QString &titulo, const QString &captionSalvar);
    // The header's document number and date (both read only), then the
    // customer's code and name; created apart, so each screen keeps its
    // own tab order.
    QLineEdit *criaNumero(QWidget *cabecalho, const char *nome);
    void criaCliente(QWidget *cabecalho);
    // "Venda em Bruto:" (NÃO chosen), "Forma de Pagamento:" (`forma`
    // chosen, -1: none) and the note.
    void criaBruto(QWidget *cabecalho);
    void criaFormas(QWidget *cabecalho, int forma);
    void criaObs(QWidget *cabecalho);
    bool bruto() const;
    // What pricing needs of the open jewellery document.
    PrecoItem::Pedido pedidoPreco() const;
    // Rows 0 and 1 of the header: number, "Data:" and the gold value; the
    // customer's code and name.
    void dispoeCabecalho(QGridLayout *gc, const QString &tituloNumero, QLineEdit *numero, const QString &tituloOuro);
    // The jewellery item editor on Panel2 with its fields named on the
    // screen, the picture and the grid of jewellery lines; `documento`
    // writes the lines' deletions and exchanges.
    void montaEditorItem(EditorItem &editor, PedidoVenda &documento);
    // The totals frame of jewellery lines; the small pieces' sum before the
    // chains' when `miudezaAntes`.
    QGroupBox *montaTotaisItens(bool miudezaAntes);
    void mostraTotaisItens(const TotaisPedido &t);
    // The jewellery lines of `numped` (none when 0): a reopened document
    // shows the net unit of a line that is not a small piece per gram.
    void mostraLinhasItens(qint64 numped, bool bruto);
    // The line grid (first column "Seq.", holding the line's key) and its
    // pop-up menu "Excluir Item", "Lançar como Troca".
    void montaGrade(const QStringList &titulos, int colunaLarga);
    // The picture frame and its path label.
    void montaFoto();
    // One caption and label of the totals frame.
    struct Total
    {
        QString titulo;
        const char *nome;
        QString inicial;
        QLabel **rotulo;
    };
    // The totals frame: `porLinha` captioned labels a row, then "Total:" and
    // the big lblTotal at the right (spanning the rows below its caption when
    // `totalAbaixo`, beside it otherwise).
    QGroupBox *montaTotais(const QList<Total> &totais, int porLinha, bool totalAbaixo);
    // Panel2's layout: header, line editor, grid and totals down the left;
    // the picture at the right, under `lateral` when there is one.
    QGridLayout *montaCorpo(QWidget *cabecalho, QWidget *editor, QWidget *totais, QWidget *lateral = nullptr);
    // Runs `f` when the person leaves `campo` while it is enabled (a field
    // disabled while it has the focus is not left by the person).
    static void aoSair(QLineEdit *campo, std::function<void(QWidget *proximo)> f);
    // Leaving a product code with nothing in it (or its "0") for a button or
    // the lines' grid is no lookup: the click goes on to what was clicked
    // (a save is not lost behind "product not found").
    static bool saiSemBusca(const QString &referencia, const QWidget *proximo);
    // After a customer lookup: an overdue customer is refused unless the
    // parameters allow it; Insert and Save follow.
    void avisaAtraso(bool podeInserir = true);
    // Inserting a line: an overdue customer is refused (Insert and Save
    // off, true) unless the parameters allow it (Insert on, false).
    bool recusaAtraso();
    // Inserting a line: the customer typed must exist.
    static bool clienteExiste(int codcli);
    // A new sale with no consumer customer to fall back on (the parameters'
    // setting unset, or naming no customer): the warning says which setting
    // and where it is made. True when the consumer customer exists.
    static bool consumidorExiste(int codCliConsumidor);
    static QString MsgSemConsumidor(int codCliConsumidor);
    // A new or reopened document's number and date shown; a new one also
    // shows the parameters' gold value and no customer, a reopened one reads
    // the parameters again.
    void mostraNovo(QLineEdit *numero, qint64 numped);
    void mostraReaberto(QLineEdit *numero, qint64 numped, const QDate &data);
    // A stored jewellery document's header shown again from its row
    // (codcli, codfunc, indice, VENDABRUTO, obs1, in that order): gross or
    // not, the gold value, the note and the customer's code.
    void mostraCabecalhoItens(const QSqlRecord &pedido);
    // The tool bar with no document open: New, Search and Exit only, and
    // "Inserir" back in place of "Alterar".
    void barraOciosa();
    // "Cancelar" asks first.
    static bool confirmaCancelamento();
    // The current line of the open document once the person confirms
    // `pergunta` (0: no line, no document open, or not confirmed).
    qint64 itemConfirmado(const QString &pergunta) const;
    // Runs a write of the document; a refusal is shown as a warning, a
    // database failure as an error after `falha`. A document the till has
    // planned meanwhile (at another workstation) can no longer be changed
    // here: after its refusal the screen leaves it (largaPedido), what was
    // typed still in the boxes. False when it did not run through.
    bool grava(const std::function<void()> &escrita, const QString &falha);
    // The screen with no document open (after a save, a cancel, or a
    // document the till planned meanwhile).
    virtual void estadoOcioso() = 0;
    void largaPedido();
    // Opens the search list `Lista` (it hands its choice back through
    // ClienteEscolhido, ProdutoEscolhido or ReabrePedido), after a yes to
    // `pergunta` when there is one.
    template <class Lista>
    void abreLista(const QString &pergunta = {})
    {
        if (!pergunta.isEmpty() && !perguntaSim(pergunta))
            return;
        Lista lista(this);
        lista.exec();
    }
    static inline const QString kSemCliente =
        QStringLiteral("Não foi encontrado um cliente com esse código. Deseja procurar em uma lista?");
    static inline const QString kSemProduto =
        QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora?");
    static bool perguntaSim(const QString &pergunta);
    // The screen's list of stored documents.
    virtual void abreBusca() = 0;
    // Shows the product's picture from `pasta` (the logo when it has none).
    void mostraFoto(const QString &pasta, const QString &referencia);
    // Rebuilds the grid; `linha` returns a row's cells after the "Seq." cell.
    void preencheGrade(const QList<QPair<qint64, QList<QStandardItem *>>> &linhas);
    static void habilita(std::initializer_list<QWidget *> widgets, bool on);

    // The open document's number (0: none) and whether it was reopened from
    // a search (a stored document is never discarded).
    virtual qint64 numeroAberto() const = 0;
    bool reaberto() const { return m_reaberto; }
    // What a line's deletion and exchange write and the line editor
    // emptied: by default the jewellery document's and editor's given to
    // montaEditorItem.
    virtual void excluiItem(qint64 coditem);
    virtual void trocaItem(qint64 coditem);
    virtual void limpaEditor();
    // The grid and totals shown again from the database.
    virtual void atualizaLinhas() = 0;
    virtual void atualizaTotais() = 0;
    void atualizaDocumento();
    // The quantity field of the jewellery editor entered.
    virtual void edtQtEnter() {}
    // Deletes the open header when it still has no line and is not billed.
    void descartaPedidoVazio();

    // Button handlers the keys and buttons call.
    virtual void sbNovoClick() = 0;
    virtual void sbSalvarClick() = 0;
    virtual void sbCancelarClick() = 0;
    virtual void DBGrid1DblClick() = 0;

    // False on the sales screen: F3 saves, and searches only when no order is open.
    bool m_f3PesquisaAposSalvar = true;

    ParametrosVenda m_par;
    QSqlRecord m_cliente;   // the customer of a jewellery document
    double m_atraso = 0;
    qint64 m_itemEditado = 0;
    bool m_reaberto = false;

    bool FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void done(int r) override;

private:
    QString m_foto;
    EditorItem *m_editorItem = nullptr;
    PedidoVenda *m_documentoItens = nullptr;
};
