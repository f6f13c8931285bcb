#pragma once
#include "shell/searchdialog.h"
#include "shell/tfrmmodelo.h"

class GrupoOpcoes;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTableWidget;

// "Consulta Portador do Título": receivable titles of every kind, whose
// bearer history is seen and changed from its list.
class TfrmConsultaPortador : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmConsultaPortador(QWidget *owner = nullptr);

    SearchList *lista = nullptr;
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QLabel *lblQuantidade = nullptr;
    GrupoOpcoes *rgFiltros = nullptr;
    GrupoOpcoes *rgTipo = nullptr;
    QCheckBox *chkCheques = nullptr;
    QPushButton *btnSair = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void Pesquisa();
    void VerExtrato();
    void AlterarPortador();
};

// "Extrato do Título": the bearer rows of one title.
class TfrmExtratoPortador : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmExtratoPortador(qint64 codrec, QWidget *owner = nullptr);

    QLabel *lblCliente = nullptr;
    QLabel *lblLancamento = nullptr;
    QLabel *lblNumCheque = nullptr;
    QLabel *lblValor = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QTableWidget *DBGrid1 = nullptr;

    // "Extrato de Portadores": the history shown, on text pages.
    void btnImprimirClick();

private:
    QString m_pedido;
};

// "Transferência de Portador": records by hand who holds a title now.
class TfrmTransferenciaPortador : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmTransferenciaPortador(qint64 codrec, QWidget *owner = nullptr);

    QPushButton *btnProcessar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblLancamento = nullptr;
    QLabel *lblNumCheque = nullptr;
    GrupoOpcoes *rgTipo = nullptr;
    QComboBox *cbPortador = nullptr;
    QLabel *lblPortador = nullptr;
    QLineEdit *edtHistorico = nullptr;

    void CarregaPortadores();
    // True when the bearer row was written.
    bool btnProcessarClick();

private:
    qint64 m_codrec;
};
