#pragma once
#include "banking/saldos.h"

#include "shell/tfrmmodelo.h"

#include <QSqlRecord>

class GradeLista;
class GrupoOpcoes;
class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TextPrinter;

// "Lançamento do Extrato Bancário": the statement lines of one bank account,
// typed, changed and removed; the period's list with the balance before it
// and at its end, and the printed statement.
class TfrmLancExtratoBancario : public TfrmModelo
{
    Q_OBJECT
public:
    // `banco`: the cadbanco row of the bank chosen on the bank list.
    TfrmLancExtratoBancario(QWidget *owner, const QSqlRecord &banco);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblBanco = nullptr;
    QLabel *lblAgencia = nullptr;
    QLabel *lblConta = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabDetalhes = nullptr;
    QWidget *tabListagem = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtValor = nullptr;
    GrupoOpcoes *rgTipo = nullptr;
    MaskedDateEdit *edtDtMov = nullptr;
    QLabel *lblUsuario = nullptr;
    QLabel *lblDtLancamento = nullptr;
    QLabel *lblHrLancamento = nullptr;
    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTituloAnterior = nullptr;
    QLabel *lblSaldoAnterior = nullptr;
    QLabel *lblTituloAtual = nullptr;
    QLabel *lblSaldoAtual = nullptr;

    bool btnPesquisarClick();
    void btnNovoClick();
    void btnAlterarClick();
    // The stored line's key, 0 when refused.
    qint64 btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnImprimirClick();
    // Fills `rd` with the statement of the listed lines; false when the
    // period does not hold.
    bool Imprime(TextPrinter &rd);
    // The figures of the last search.
    Saldos::Periodo saldos() const { return m_saldos; }

private:
    enum class Modo { Consulta, Novo, Alteracao };
    void setModo(Modo m);
    void mostra(const QSqlRecord &r);
    int m_banco = 0;
    QSqlRecord m_dadosBanco;
    qint64 m_codigo = 0;
    QSqlRecord m_lido;   // the line shown, as the list read it
    Modo m_modo = Modo::Consulta;
    Saldos::Periodo m_saldos;
};

// The screen for the bank chosen on the open bank list (none chosen: an
// empty record, and the screen says so).
QDialog *CriaLancExtratoBancario(QWidget *owner);
