#pragma once
#include "estrutura.h"

#include "platform/leituranumeros.h"
#include "shell/tfrmmodelo.h"

#include <QVariant>

class GradeLista;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class SearchList;

// The screen of one level of a bill of materials, the same in both
// generations: "Lista de Produtos" to choose the parent, "Montagem" to add
// components with their quantity and remove lines. The concrete screens
// only give the generation, the level and their captions.
class TelaMontagem : public TfrmModelo
{
    Q_OBJECT
public:
    struct Textos
    {
        QString objeto;           // object name of the screen
        QString titulo;           // caption
        QString promptPais;       // over the parent filter
        QString promptComponentes;
        QString tituloLinhas;     // title bar over the lines
        QString colunaDescricao;  // "Descricao" or "Descrição" in the lines grid
        bool unidadeNosPais = false;
        QStringList acoesCabecalho;   // main-window actions of the header's menu
    };

    TelaMontagem(Geracao geracao, Nivel nivel, const Textos &textos, QWidget *owner = nullptr);

    Geracao geracao() const { return m_geracao; }
    Nivel nivel() const { return m_nivel; }
    // The parent whose lines are shown (invalid before one was chosen).
    QVariant paiEscolhido() const { return m_pai; }

    void DBGrid1DblClick();   // chooses the current parent
    void edtQtExit();
    // Typing: "Inserir" enabled as soon as the quantity is valid.
    void edtQtChange();
    void btnInserirClick();
    void ExcluirItemClick();

    QPushButton *btnSair = nullptr;
    QLabel *lblHora = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabLista = nullptr;
    QWidget *tabMontagem = nullptr;
    SearchList *listaPais = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QLabel *lblProduto = nullptr;
    SearchList *listaComponentes = nullptr;
    QLineEdit *edtPesqComponente = nullptr;
    QLabel *lblCodigo = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtQt = nullptr;
    QPushButton *btnInserir = nullptr;
    GradeLista *grdLinhas = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;

private:
    void escolhePai(const QVariant &codigo);
    void leLinhas();
    void mostraCandidato();
    LeituraNumero quantidadeLida() const;
    double qtDigitada(bool *ok) const;

    Geracao m_geracao;
    Nivel m_nivel;
    QVariant m_pai;
    // What leaving the quantity edit took: the component and the quantity.
    QVariant m_componente;
    double m_qt = 0;
    QTimer *m_relogio = nullptr;
};
