#pragma once
#include "notaentrada.h"
#include "shell/tfrmmodelo.h"

class GradeLista;
class GrupoOpcoes;
class MaskedDateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Entrada de Mercadoria": goods-entry notes typed with their header, kind,
// supplier, CFOP and items with their taxes, saved and (when the profile
// allows) posted to stock at once. A note is started by "Novo" and left only
// by saving or cancelling it.
class TfrmEntMercadoria : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmEntMercadoria(QWidget *owner = nullptr);

    // Tool bar
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnCadFornec = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;

    // "Dados do Fornecedor"
    QLineEdit *edtCodFornec = nullptr;
    QPushButton *btnPesquisaFornecedor = nullptr;
    QLabel *lblFantasia = nullptr;
    QLabel *lblTransacao = nullptr;
    QLabel *lblRazaoSocial = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblCep = nullptr;
    QLabel *lblIE = nullptr;
    QLabel *lblCNPJ = nullptr;
    QLabel *lblContato = nullptr;
    QLabel *lblTelContato = nullptr;
    QLineEdit *edtNumNota = nullptr;
    MaskedDateEdit *edtDtEmissao = nullptr;
    QLineEdit *edtSerie = nullptr;
    MaskedDateEdit *edtDtEntrada = nullptr;
    QLineEdit *edtNfCFOP = nullptr;
    QLabel *lblDescCFOP = nullptr;
    QLabel *lblPlanoContas = nullptr;
    QLineEdit *edtVlTotal = nullptr;
    QLineEdit *edtVlFrete = nullptr;
    QLineEdit *edtVlDesp = nullptr;
    QLineEdit *edtVlItens = nullptr;
    QLineEdit *edtVlDesconto = nullptr;
    QLineEdit *edtVlSeguro = nullptr;
    QLineEdit *edtChaveNFe = nullptr;
    QLabel *lblContagemDigitos = nullptr;
    MaskedDateEdit *edtDtUF = nullptr;
    QLineEdit *edtNotaNegociar = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;    // "Tipo:"
    GrupoOpcoes *rgTpPagamento = nullptr;
    GrupoOpcoes *rgFrete = nullptr;
    GrupoOpcoes *rgEspecie = nullptr;

    // "Itens": the note's taxes
    QLineEdit *edtBaseIcms = nullptr;
    QLineEdit *edtVlIcms = nullptr;
    QLineEdit *edtBaseSt = nullptr;
    QLineEdit *edtVlSt = nullptr;
    QLineEdit *edtAliqICMS = nullptr;
    QLineEdit *edtVlOutrasIcms = nullptr;
    QLineEdit *edtVlIsentasIcms = nullptr;
    QLineEdit *edtBaseIpi = nullptr;
    QLineEdit *edtVlIpi = nullptr;
    QLineEdit *edtIsentasIpi = nullptr;
    QLineEdit *edtOutrasIpi = nullptr;
    QCheckBox *chkSubstRecolher = nullptr;
    QCheckBox *chkAntecipadoRecolher = nullptr;
    QCheckBox *chkDiferencialAliq = nullptr;
    QLineEdit *edtVlContSt = nullptr;
    QLineEdit *edtVlStRecolher = nullptr;
    QLineEdit *edtVlAntecipado = nullptr;
    QLineEdit *edtBasePis = nullptr;
    QLineEdit *edtBaseCofins = nullptr;
    QPlainTextEdit *edtMemo = nullptr;

    // "Itens": the item entry
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesquisaProduto = nullptr;
    QLabel *lblDescProd = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtPrUnit = nullptr;
    QLineEdit *edtDesc = nullptr;
    QLineEdit *edtCfop = nullptr;
    QLineEdit *edtFrete = nullptr;
    QLineEdit *edtIpi = nullptr;
    QLineEdit *edtIcms = nullptr;
    QLineEdit *edtPis = nullptr;
    QLineEdit *edtSubst = nullptr;
    QLineEdit *edtCofins = nullptr;
    QLineEdit *edtAntecip = nullptr;
    QLineEdit *edtDifAliq = nullptr;
    GrupoOpcoes *RadioGroup2 = nullptr;   // substitution kind
    GrupoOpcoes *RadioGroup3 = nullptr;   // substitution method
    QPushButton *btnAdicionaItem = nullptr;
    GradeLista *DBGrid_Produtos = nullptr;
    QAction *Excluiritemdanotafiscal1 = nullptr;
    QLabel *lblTotalNota = nullptr;
    QLabel *lblTotalItens = nullptr;
    QLabel *lblDescontos = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void RadioGroup1Click();
    void edtCodFornecExit();
    void btnPesquisaFornecedorClick();
    void edtNfCFOPExit();
    void edtNumNotaExit();
    void edtSerieExit();
    void edtDtEmissaoExit();
    void edtAliqICMSExit();
    void edtBaseIcmsExit();
    void edtChaveNFeChange();
    void edtCodProdExit();
    void btnPesquisaProdutoClick();
    void btnAdicionaItemClick();
    void Excluiritemdanotafiscal1Click();
    void edtCfopExit();
    void edtNotaNegociarExit();

    // The pickers hand their choice back here.
    void FornecedorEscolhido(int codfornec);
    void CFOPEscolhido(const QString &cfop);
    void ProdutoEscolhido(int codprod);
    // The exit note a return of a negotiated sale brings back.
    void NotaNegociarEscolhida(int numnota, qint64 numtranssaida);

    // The note on screen (0: none).
    int numtransent() const { return m_numtransent; }
    bool notaAberta() const { return m_fechada != QLatin1String("S"); }
    // The exit note chosen for a return of a negotiated sale (0: none).
    qint64 numtranssaidaNegociar() const { return m_numtranssaidaNegociar; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void habilitaEntrada(bool on);
    void carregaFornecedor(int codfornec);
    void carregaItens();
    void atualizaTotais();
    void recalculaIcms();
    void limpa();
    // The header as typed; false (after a message naming the field) when a
    // number or date does not read.
    bool leCabecalho(CabecalhoNotaEntrada &c);
    bool retornoNegociado() const;
    void iniciaRetorno();
    void procuraNotaNegociar();

    NotasEntrada m_notas;
    ParametrosEntrada m_parametros;
    int m_numtransent = 0;
    int m_numnota = 0;
    int m_codfornec = 0;
    int m_codprod = 0;
    int m_numnotaNegociar = 0;
    qint64 m_numtranssaidaNegociar = 0;
    QString m_fechada = QStringLiteral("S");
    QList<QWidget *> m_entrada;   // every control enabled while a note is open
};
