#pragma once
#include "masterdata/precojoia.h"
#include "shell/registerform.h"

#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmPesquisaDepartamento;
class TfrmPesquisaFornecProdut;

// "CALCULO DE CUSTOS": the product register. Identity of the product on a
// panel that stays visible, the fiscal details, the jewellery price boxes
// with the photo and the navigation by reference, and the listing.
class TfrmCustos : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCustos(QWidget *owner = nullptr);
    ~TfrmCustos() override;

    void btnAlterarClick() override;
    bool btnSalvarClick() override;
    bool btnExcluirClick() override;

    void edtSecaoExit();
    void edtCodFornecExit();
    void edtDunExit();
    void btnProcuraDepartamentoProdutoClick();
    void btnProcFornecClick();
    void BitBtn1Click();
    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnUltimoClick();
    void btnFotoClick();
    void HabilitaCamposPreco();
    void edtRefKeyPress();

    // The picture dialog of "Foto"; tests put their own chooser here.
    std::function<QString(QWidget *)> escolheArquivoFoto;

    // The photo folder of the parameters, mapped to this machine.
    QString pastaFotos() const;
    // The file shown for the product: reference + ".jpg", else "logo.jpg".
    QString arquivoFotoMostrada() const { return m_fotoMostrada; }

    // Always visible.
    QLabel *DBText2 = nullptr;
    QLineEdit *edtSecao = nullptr;
    QPushButton *btnProcuraDepartamentoProduto = nullptr;
    QLabel *lblSecao = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtPeso = nullptr;
    QComboBox *cbUNVenda = nullptr;
    QLineEdit *edtReferencia = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QPushButton *btnProcFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtDun = nullptr;
    QComboBox *rgCorrente = nullptr;
    QComboBox *rgMateria = nullptr;
    QCheckBox *cbDollar = nullptr;
    QCheckBox *cbVendaOuro = nullptr;
    QCheckBox *DBCheckBox3 = nullptr;

    // "DETALHES".
    QLabel *lblDtCadastro = nullptr;
    QLabel *lblDtUltVenda = nullptr;
    QLabel *lblDtUltCompra = nullptr;
    QLineEdit *edtEan13 = nullptr;
    QLineEdit *edtMercosul = nullptr;
    QLabel *lblGenero = nullptr;
    QLineEdit *edtLocalizacao = nullptr;
    QComboBox *rgTriburacao = nullptr;
    QComboBox *rgFracao = nullptr;
    QComboBox *DBRadioGroup5 = nullptr;
    QComboBox *rgTpTribECF = nullptr;
    QComboBox *DBRadioGroup4 = nullptr;
    QLabel *imgFoto = nullptr;

    // "CONFIGURAÇÃO DO PRODUTO".
    QWidget *tabConfiguracao = nullptr;
    QLineEdit *edtRefConf = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *lblRefConf = nullptr;
    QLabel *lblSecaoConf = nullptr;
    QLabel *lblDescConf = nullptr;
    QPushButton *btnPrimeiro = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnUltimo = nullptr;
    QLabel *lblVlDollar = nullptr;
    QLabel *lblVlOuro = nullptr;
    QLabel *imgFoto2 = nullptr;
    QPushButton *btnFoto = nullptr;
    QLineEdit *edtFoto = nullptr;
    QLabel *lblArmazenamento = nullptr;
    QLabel *lblAvisoPreco = nullptr;
    // ACESSÓRIOS
    QLineEdit *edtPDollar = nullptr, *edtcompra = nullptr, *edtMObra = nullptr, *edtPedra = nullptr,
              *edtoutros = nullptr, *edtPrCustoAC = nullptr, *edtMargemAC = nullptr, *PrFinalAC = nullptr,
              *edtVlSugeridoPR = nullptr;
    // PROD. BRUTO
    QLineEdit *edtPDollarBR = nullptr, *edtpcompra2 = nullptr, *edtMObraBruto = nullptr, *edtPredraBruto = nullptr,
              *edtOutrosBruto = nullptr, *edtPrCustoBruto = nullptr, *MargemPrBruto = nullptr, *edtPrBruto = nullptr,
              *edtVlSugeridoBR = nullptr;
    // PROD. FOLHEADO
    QLineEdit *edtprecodecusto = nullptr, *edtmargemdelucro = nullptr, *edtprecofinal1 = nullptr,
              *edtcalindice1 = nullptr, *edtvendaindice = nullptr, *edtValorFolheado = nullptr;
    // SERVIÇO / BANHO
    QLineEdit *edtBanhoS = nullptr, *edtMObraS = nullptr, *edtPrFinalSE = nullptr, *edtcamada = nullptr,
              *edtPesoPeca = nullptr, *edtpecaporkg = nullptr, *edtfolheacao1 = nullptr;

    // "LISTAGEM".
    QLineEdit *edtLocalizaProduto = nullptr;
    QComboBox *RadioGroup1 = nullptr;   // product type
    QComboBox *RadioGroup2 = nullptr;   // product kind
    QCheckBox *CheckBox1 = nullptr;     // only with stock
    QCheckBox *CheckBox4 = nullptr;     // only with negative stock
    QCheckBox *CheckBox2 = nullptr;     // by section
    QComboBox *DBLookupComboBox1 = nullptr;
    QCheckBox *CheckBox3 = nullptr;     // by department
    QComboBox *DBLookupComboBox2 = nullptr;
    QCheckBox *CheckBox5 = nullptr;     // hide deleted
    QLineEdit *edtRef = nullptr;

    QPointer<TfrmPesquisaDepartamento> frmPesquisaDepartamento;
    QPointer<TfrmPesquisaFornecProdut> frmPesquisaFornecProdut;

protected:
    void newDefaults() override;
    bool beforeSave() override;
    bool beforeWrite() override;
    bool beforeDelete() override;
    void afterLocate() override;
    void stateChanged() override;
    bool FormKeyDown(QKeyEvent *event) override;

private:
    enum class Navega { Primeiro, Anterior, Proximo, Ultimo };
    void criaTopo();
    void criaDetalhes();
    void criaConfiguracao();
    void criaListagem();
    QLineEdit *campoPreco(QWidget *parent, const char *nome, const QString &coluna, bool computado,
                          const QString &mascara, const QString &rotulo);

    void leParametros();
    bool carregaSecao();
    bool carregaFornecedor();
    void mostraFoto();
    void navega(Navega para);
    void abreParaEdicao(const QVariant &codprod);
    // The product's fields take typing: new, edit, or a product read by the
    // search or the navigation (which typing then puts in edit).
    bool editavel() const { return state() != State::Browse || isOpenForTyping(); }

    // Price boxes.
    PrecoJoia::Produto leProduto() const;
    void escreveProduto(const PrecoJoia::Produto &antes, const PrecoJoia::Produto &depois);
    void escreveColuna(const QString &coluna, double valor);
    double valorDe(QLineEdit *e) const;
    // The column's value: as computed while its field still shows what the
    // computation wrote there, else as typed.
    double valorColuna(const QString &coluna) const;
    void sincronizaEspelhos();
    void mostraAvisos(const QStringList &avisos);
    void aplicaCampos(const PrecoJoia::CamposEditaveis &c);
    // Runs one price computation over what the screen shows and writes back
    // the columns it changed; false while browsing or when the parameters
    // could not be read.
    bool recalcula(const std::function<void(PrecoJoia::Produto &)> &calculo, bool comParametros = false);
    void saiAcessorio();
    void saiMargemAcessorio();
    void saiFolheacao();
    void saiMargemBruto();
    void saiMargemFolheado();
    void saiPeso();
    void aposFolheado(const PrecoJoia::ResultadoFolheado &r);

    // Listing.
    void edtLocalizaProdutoChange(const QString &texto);
    void aplicaFiltros();
    void carregaSecoesListagem();
    void carregaDepartamentosListagem();

    PrecoJoia::Parametros m_par;
    PrecoJoia::Secao m_secao;
    QString m_fotos;
    double m_camadaSecao = 0;
    bool m_secaoCarregada = false;
    // Section whose reference was proposed last, so leaving the field again
    // does not take another number.
    std::optional<int> m_secaoProposta;
    // The reference proposed for the section and its prefix: taken for good
    // only inside the save.
    QString m_referenciaProposta;
    QString m_prefixoProposta;
    QString m_avisoReferencia;   // shown once the failed save is rolled back
    QString m_prefixoNavegacao;
    QString m_fotoMostrada;
    QString m_filtroReferencia;
    bool m_ordemReferencia = true;
    bool m_guardaExcluirRodou = false;
    bool m_refConfDigitada = false;
    PrecoJoia::CamposEditaveis m_campos;
    QList<QLineEdit *> m_computados;
    QHash<QString, QList<QLineEdit *>> m_colunas;   // column -> its fields, the bound one first
    QHash<QString, QString> m_mascaras;
    // What a computation wrote into a column's field: the text shown (with
    // its mask) and the value as computed, which is the one stored.
    struct ValorCalculado
    {
        QString texto;
        double valor = 0;
    };
    QHash<QString, ValorCalculado> m_calculados;
};
