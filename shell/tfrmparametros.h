#pragma once
#include "fieldbinding.h"
#include "tfrmmodelo.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// The system parameters: the `cadparametos` row of the company chosen at
// login, with the fiscal columns of its `cadempresa` row, on five tabs.
// Read-only until "Editar"; "Salvar" stores both rows in one transaction,
// "Cancelar" reads them back.
class TfrmParametros : public TfrmModelo
{
    Q_OBJECT
public:
    enum class Aba { Gerais, Fiscais, Fiscais2, NFe, Diversos };
    enum class Referencia { Conta, Banco, Moeda };

    explicit TfrmParametros(QWidget *owner = nullptr);
    ~TfrmParametros() override;

    void btnEditarParamentrosClick();
    bool btnSalvarParamentrosClick();   // true when stored
    void btnCancelarParametroClick();
    void btnSairParamentrosClick();
    void sbConsultarDolarClick();

    bool editando() const { return m_editando; }
    // The company whose parameters are on screen.
    QVariant codEmpresa() const { return m_codEmpresa; }
    FieldBinding *campo(const QString &column) const;

    QPushButton *btnEditarParamentros = nullptr;
    QPushButton *btnSalvarParamentros = nullptr;
    QPushButton *btnSairParamentros = nullptr;
    QPushButton *btnCancelarParametro = nullptr;
    QPushButton *sbConsultarDolar = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsGerais = nullptr;
    QWidget *tsFiscais = nullptr;
    QWidget *tsFiscais2 = nullptr;
    QWidget *tsNFe = nullptr;
    QWidget *tsDiversos = nullptr;

private:
    struct Campo
    {
        std::unique_ptr<FieldBinding> binding;
        Aba aba;
        bool empresa;   // a column of cadempresa
        bool grupo;     // a choice of the kind the screen keeps locked until "Editar"
    };
    struct Ref
    {
        QString column;
        Referencia tipo;
        QString tipoMoeda;   // the cadmoeda.tipo the field accepts, or empty
        QLineEdit *edit = nullptr;
        QLabel *nome = nullptr;
        QToolButton *pesquisa = nullptr;
    };

    QWidget *criaAba(QWidget *&aba, const QString &objectName, const QString &titulo, QFormLayout *&esquerda,
                     QFormLayout *&direita);
    FieldBinding &registra(QWidget *widget, const QString &column, FieldKind kind, Aba aba, bool empresa = false,
                           bool grupo = false);
    FieldBinding &edit(QFormLayout *form, Aba aba, const QString &label, const QString &column, FieldKind kind,
                       int maxLength = 0, bool empresa = false);
    FieldBinding &combo(QFormLayout *form, Aba aba, const QString &label, const QString &column,
                        const QList<QPair<QString, QVariant>> &items, bool empresa = false, bool grupo = false);
    FieldBinding &simNao(QFormLayout *form, Aba aba, const QString &label, const QString &column,
                         bool empresa = false);
    FieldBinding &check(QFormLayout *form, Aba aba, const QString &text, const QString &column);
    QLineEdit *referencia(QFormLayout *form, const QString &label, const QString &column, Referencia tipo,
                          const QString &tipoMoeda = {}, const QString &objectName = {});

    void montaGerais();
    void montaFiscais();
    void montaFiscais2();
    void montaNFe();
    void montaDiversos();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void carrega();
    void aplicaEstado();
    bool buscaNome(Ref &ref);
    void saiReferencia(Ref &ref);
    void pesquisaReferencia(Ref &ref);
    void btnFotosClick();
    QWidget *abaDe(Aba aba) const;

    std::vector<Campo> m_campos;
    std::vector<std::unique_ptr<Ref>> m_refs;
    QComboBox *m_cbxRegime = nullptr;
    // Second controls of a column shown twice; they follow the bound one.
    QLineEdit *m_edtBancoCartao2 = nullptr;
    QCheckBox *m_chkIncluiEstoque = nullptr;
    QToolButton *m_btnFotos = nullptr;
    QVariant m_codEmpresa;          // cadparametos row
    QVariant m_codEmpresaCadastro;  // cadempresa row
    bool m_temParametros = false;
    bool m_temEmpresa = false;
    bool m_editando = false;
};
