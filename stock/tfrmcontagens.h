#pragma once
#include "shell/gradelista.h"
#include "shell/searchdialog.h"
#include "shell/tfrmmodelo.h"
#include "stock/contagem.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The screens of the two counts. One set of classes serves both kinds: the
// fiscal count (screens "TfrmListaConfEstoque", "TfrmDigInventario",
// "TfrmListaInventario", "TfrmRelacaoDigInventario", "TfrmAtualizaContagem")
// and the physical one ("TfrmGeraInventario", "TfrmDigitacaoInventario",
// "TfrmRelacaoContagemInventario", "TfrmAtualizaInventario").

// A grid of counts with what the screen does with them.
class TfrmListaContagens : public TfrmListaModelo
{
    Q_OBJECT
public:
    enum class Uso {
        Digitar,    // open counts; "Novo" asks the date; the chosen one opens the typing
        Gerar,      // all counts; "Novo" opens one dated today
        Relacao,    // all counts; the chosen one opens the difference list
        Atualizar   // open counts; the pop-up applies the chosen one
    };
    TfrmListaContagens(Contagem::Tipo tipo, Uso uso, QWidget *owner = nullptr);

    QLabel *lblDica = nullptr;
    GradeLista *DBGrid4 = nullptr;
    QPushButton *btnNovoProduto = nullptr;   // "Novo"
    QPushButton *btnSair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirInventrio1 = nullptr;    // "Excluir Inventário"
    QAction *AtualizaInventrio1 = nullptr;   // "Atualiza Inventário"
    QProgressBar *ProgressBar1 = nullptr;

    // Asks the date of a new fiscal count (an input box); empty: cancelled.
    std::function<QString()> pedeData;

    void Carrega();
    void btnNovoProdutoClick();
    void ExcluirInventrio1Click();
    void AtualizaInventrio1Click();
    void DBGrid4DblClick();

private:
    Contagem::Tipo m_tipo;
    Uso m_uso;
};

// "Digitação do Inventário": lines typed into one count.
class TfrmDigitaContagem : public TfrmModelo
{
    Q_OBJECT
public:
    // A fiscal count is chosen before (codinvent); the physical one on the
    // screen's own "Inventários" tab (codinvent 0).
    TfrmDigitaContagem(Contagem::Tipo tipo, int codinvent, QWidget *owner = nullptr);

    QLabel *lblInventario = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *gradeInventarios = nullptr;   // physical: the open counts
    QLineEdit *edtCod = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtFunc = nullptr;
    QLabel *lblDescricao = nullptr;
    QLabel *lblEstoque = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblQt = nullptr;
    QPushButton *btnInserir = nullptr;
    QPushButton *btnSair = nullptr;
    GradeLista *DBGrid3 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;

    int codinvent() const { return m_codinvent; }
    void escolhe(int codinvent);
    void edtCodExit();
    void edtFuncExit();
    void edtQtExit();
    void btnInserirClick();
    void ExcluirItem1Click();

private:
    void carregaLinhas();
    void habilita();
    Contagem::Tipo m_tipo;
    int m_codinvent = 0;
    int m_produto = 0;
    int m_funcionario = -1;
    bool m_procurando = false;
};

// "Procura Produto" / "Procura Funcionário" of the count typing.
class TfrmProcContagem : public SearchDialog
{
    Q_OBJECT
public:
    enum class Alvo { Produto, Funcionario };
    TfrmProcContagem(Alvo alvo, QWidget *owner = nullptr);
};

// The differences of one count: "Relação de Digitação de Inventário"
// (fiscal) and "Relatório de Contagem do Inventário" (physical, which chooses
// the count on its own first tab).
class TfrmRelacaoContagem : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmRelacaoContagem(Contagem::Tipo tipo, int codinvent, QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // physical: every count
    QLabel *lblInventario = nullptr;
    QRadioButton *rbTodos = nullptr;
    QRadioButton *rbNegativos = nullptr;
    QRadioButton *rbPositivos = nullptr;
    QRadioButton *rbSemDiferenca = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // "Ordem da Digitação"
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    GradeLista *DBGrid3 = nullptr;
    QLabel *lblTotal = nullptr;

    void escolhe(int codinvent);
    void RadioGroup1Click();
    void btnImprimirClick();
    Contagem::Filtro filtro() const;

private:
    Contagem::Tipo m_tipo;
    int m_codinvent = 0;
    QDate m_data;
    QVariant m_total;
};

// "Relação de Inventário": counting sheets of a department, by section.
class TfrmRelInventario : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRelInventario(QWidget *owner = nullptr);

    class QComboBox *DBLookupComboBox1 = nullptr;
    QRadioButton *rgEstoqueSim = nullptr;
    QRadioButton *rgEstoqueNao = nullptr;
    QRadioButton *rgForaLinhaSim = nullptr;
    QRadioButton *rgForaLinhaNao = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    void Carrega();
    void btnImprimirClick();
};
