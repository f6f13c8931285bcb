/*
 * Declares a screen with three pages, calendar, list and details, built on TfrmModelo. Its
 * controls and handlers are public, so code holding the form can read a field or call a handler
 * directly, while the helpers and the code of the appointment shown stay private. That code is the
 * state which tells an existing appointment from one being typed.
 */
#pragma once
#include "shell/tfrmmodelo.h"

#include <QSqlRecord>

// Pointers need only these names; a source that calls into one of the classes has to include its
// header itself.
class GradeLista;
class GrupoOpcoes;
class MaskedDateEdit;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Agendamento de Serviços": customer visits and services by day, with the
// employee responsible; open, confirmed (done) or discarded.
class TfrmAgendamento : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmAgendamento(QWidget *owner = nullptr);

    // The control pointers start as null, so none may be used before it has been assigned.
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnClientes = nullptr;
    QPushButton *btnVendas = nullptr;
    QPushButton *btnPedidos = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabCalendario = nullptr;
    QWidget *tabListagem = nullptr;
    QWidget *tabDetalhes = nullptr;
    // Calendário
    QCalendarWidget *calendario = nullptr;
    QLabel *lblDataLonga = nullptr;
    QLabel *lblCompromissos = nullptr;
    GradeLista *dbgDia = nullptr;
    // Listagem
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    GrupoOpcoes *rgFiltros = nullptr;
    QCheckBox *chkFuncionario = nullptr;
    QComboBox *cbxFuncionario = nullptr;
    QPushButton *btnImprimir = nullptr;
    GradeLista *dbgLista = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblDataLista = nullptr;
    // Detalhes
    QLabel *lblCodAgenda = nullptr;
    QLabel *lblDtAgenda = nullptr;
    QLabel *lblSituacao = nullptr;
    MaskedDateEdit *edtDtServico = nullptr;
    QLineEdit *edtHora = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QPushButton *btnProcuraCli = nullptr;
    QPlainTextEdit *memServico = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblFones = nullptr;
    QPlainTextEdit *memObs = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblFuncionario = nullptr;

    // These handlers are plain methods, not declared as slots: connect them by member pointer or
    // lambda, since a string-based SLOT() would not find them.
    void btnNovoClick();
    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void calendarioClick();
    void calendarioDuploClick();
    void Pesquisa();
    void dbgListaEscolhe();
    void dbgListaClick();
    void edtDtServicoExit();
    void edtCodCliExit();
    void edtCodFuncExit();
    // "Confirmar" 'C', "Descartar" 'D', "Reabrir" 'A' on the list's current row.
    void MudaStatus(QChar status);
    void btnImprimirClick();

private:
    void editando(bool sim);
    void leCliente();
    void mostra(const QSqlRecord &r);
    void leFuncionarios();
    // Starting at 0 puts a freshly built form in the same state as one with a new appointment.
    int m_codagenda = 0;   // the appointment shown; 0 while a new one is typed
};
