#pragma once
#include "shell/registerform.h"

#include <QSqlRecord>

class PainelAnaliseCredito;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The customers. Duplicate CPF, CNPJ and state registration are refused when
// their fields are left (the refusal disables "Salvar"); a customer is saved
// only with a municipality code, and deleted only while no order, receivable
// title or exit invoice names it.
class TfrmCadastroClientes : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroClientes(QWidget *owner = nullptr);

    void btnNovoClick() override;
    void btnAlterarClick() override;
    bool btnSalvarClick() override;
    bool btnExcluirClick() override;

    // 1 while a new customer is typed, 2 while one is edited; kept after
    // Salvar and Cancelar until the next Novo or Editar.
    int modo() const { return m_modo; }

    // Exit handlers.
    void edtCpfExit();
    void edtCNPJExit();
    void edtIeExit();
    void edtCodMunicipioExit();
    void edtCodPaisExit();
    void edtPaisExit();
    void edtPrazoContaCorrenteExit();

    // The municipality `id` chosen in the search: city, state, country and
    // the code itself go into the record.
    void MunicipioEscolhido(const QVariant &id);
    void AbreProcMunicipios();

    void btnSiteSintegraClick();
    void AbreFichaCliente();
    void AbreMapaCliente();

    void CarregaVendedores();
    void CarregaRamos();
    void CarregaLogradouros();

    QLabel *lblCodigo = nullptr;   // the code, or the expected one for a new customer
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QLineEdit *edtCpf = nullptr;
    QLineEdit *edtRg = nullptr;
    QLineEdit *edtCNPJ = nullptr;
    QLineEdit *edtIe = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtCep = nullptr;
    QLineEdit *edtCodMunicipio = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtUf = nullptr;
    QLineEdit *edtCodPais = nullptr;
    QLineEdit *edtPais = nullptr;
    QLineEdit *edtPrazo = nullptr;
    QLineEdit *edtTel1 = nullptr;
    QLineEdit *edtTel2 = nullptr;
    QLineEdit *edtReducaoIcms = nullptr;
    QLineEdit *edtLimCred = nullptr;
    QLineEdit *edtPrazoContaCorrente = nullptr;
    QLabel *lblPrazoContaCorrente = nullptr;
    QLineEdit *edtDescontoMiudeza = nullptr;
    QLineEdit *edtDescontoCorrente = nullptr;
    QPlainTextEdit *edtObs = nullptr;
    QComboBox *cbxContaCorrente = nullptr;
    QComboBox *cbxVendedor = nullptr;
    QComboBox *cbxRamo = nullptr;
    QComboBox *cbxTipoLogradouro = nullptr;
    QLabel *lblDtCadastro = nullptr;
    QLabel *lblDtPrimeiraCompra = nullptr;
    QLabel *lblDtUltimaCompra = nullptr;

    QWidget *tabDadosPessoais = nullptr;
    QWidget *tabAnaliseCredito = nullptr;
    QVBoxLayout *layAnaliseCredito = nullptr;
    PainelAnaliseCredito *painelAnalise = nullptr;   // loaded by a double click on the list

    QGroupBox *rgFiltros = nullptr;
    QButtonGroup *grpFiltros = nullptr;

    QPushButton *btnSiteSintegra = nullptr;
    QPushButton *SpeedButton1 = nullptr;   // postal codes
    QPushButton *SpeedButton2 = nullptr;   // CPF at the federal revenue
    QPushButton *btnSPC = nullptr;
    QPushButton *SpeedButton3 = nullptr;   // Check Check
    QPushButton *SpeedButton4 = nullptr;   // SERASA
    QPushButton *SpeedButton5 = nullptr;   // Boa Vista
    QPushButton *SpeedButton6 = nullptr;   // route map
    QPushButton *SpeedButton8 = nullptr;   // customer card
    QPushButton *sbFiaCliente = nullptr;   // customer card, once the analysis is loaded

protected:
    void newDefaults() override;
    bool beforeSave() override;
    bool beforeWrite() override;
    bool saveRefused(const Db::Error &e) override;
    bool beforeDelete() override;
    void afterLocate() override;
    void stateChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaDetalhes();
    void montaDadosPessoais();
    void montaAnaliseCredito();
    void montaListagem();
    void montaBotoesWeb(QWidget *parent, QGridLayout *grid, int row);
    void PreencheMunicipio(const QSqlRecord &municipio);
    void mostraCodigoEsperado();
    void mostraDatas();
    void listaDuplaClique();
    void limpaAnalise();
    // A document found in another customer: `sql` + " and codcli<>?" while editing.
    bool outroClienteCom(const QString &column, const QString &value);
    // Warns and disables Salvar when another customer holds the value;
    // enables Salvar and answers true when none does.
    bool checaDuplicado(const QString &column, const QString &value);
    void volta(QLineEdit *campo);
    void preencheClienteAtual();
    void carregaCombo(QComboBox *combo, const QString &sql, const QString &nomeSql);
    void abreSite(const QString &chave);
    void aplicaPadroesDeSaida();

    int m_modo = 0;
    bool m_confirmouExclusao = false;
};

// The addresses of the outside query pages: the setting `web/<chave>` of the
// workstation's INI, else the built-in address. Keys: sintegra, receita_cnpj,
// correios_cep, receita_cpf, spc, checkcheck, serasa, boavista.
QString EnderecoConsultaWeb(const QString &chave);
