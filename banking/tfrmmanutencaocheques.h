#pragma once
#include "shell/searchdialog.h"
#include "shell/tfrmmodelo.h"

#include <QColor>
#include <QDate>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <functional>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class MaskedDateEdit;

// The colours of a cheque line on the maintenance list, decided in this
// order: overdue (due today or before) red with yellow letters; no holder
// yellow; cheque number or bank missing blue with white letters; yellow
// always with black letters.
struct CoresLinhaCheque
{
    QColor fundo = Qt::white;
    QColor letra = Qt::black;
};
CoresLinhaCheque CoresDaLinha(const QDate &vencimento, const QDate &hoje, qint64 codcor, const QString &numcheque,
                              const QString &numbanco);

// Paints every cell of a list's line in the colours `cores` gives its row.
class DelegateCoresLinha : public QStyledItemDelegate
{
public:
    DelegateCoresLinha(std::function<CoresLinhaCheque(int linha)> cores, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::function<CoresLinhaCheque(int)> m_cores;
};

// "Manutenção de Cheques": the cheque lines by customer, coloured by what
// they lack; a line opens "Dados do Cheque".
class TfrmManutencaoCheques : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmManutencaoCheques(QWidget *owner = nullptr);

    SearchList *lista = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLabel *lblQuantidade = nullptr;
    QCheckBox *chkTodos = nullptr;
    QCheckBox *chkSemCorrentista = nullptr;
    QPushButton *btnSair = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    CoresLinhaCheque coresDaLinha(int linha) const;
    void InformarClienteClick();
    void AbreDados(qint64 codrec);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The conditions of the two check boxes as the next search applies them.
    void aplicaFiltro();
    void mostraQuantidade();
    void posicionaEm(qint64 codrec);
    bool m_abertos = false;
    bool m_filtroPendente = false;
    bool m_carregada = false;
};

// "Dados do Cheque": the holder, number, bank, order, due date and history
// of one cheque line, stored when the window is left, unless another
// workstation changed or deleted the line since it was read here.
class TfrmDadosCheque : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmDadosCheque(qint64 codrec, QWidget *owner = nullptr);

    QLabel *lblCliente = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtPedido = nullptr;
    QLineEdit *edtCodCorrentista = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    MaskedDateEdit *edtVencimento = nullptr;
    QPlainTextEdit *memHistorico = nullptr;
    QLabel *lblCorrentista = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblUF = nullptr;
    QLabel *lblCNPJ = nullptr;
    QLabel *lblCPF = nullptr;
    QLabel *lblBanco = nullptr;
    QLabel *lblDocumento = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QCheckBox *chkCNPJ = nullptr;

    void chkCNPJClick();
    void edtCodCorrentistaExit();
    void edtDocumentoExit();
    void edtNumBancoExit();
    // Stores the typed data; false (and a message, nothing written) when a
    // box holds what cannot be stored.
    bool Grava();

    // Opens the holder register (the main window's action, when its right
    // is held). Tests replace it.
    std::function<void()> abreCadastroCorrentista;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void mostraCorrentista(const std::optional<QSqlRecord> &r);
    void mostraBanco();
    qint64 m_codrec;
    QSqlRecord m_lido;   // the row as the boxes were filled from it (empty: not found)
    bool m_procurando = false;
    bool m_gravado = false;
};

// "Pesquisa de Correntista" and "Procura Banco": the pickers of the cheque
// data window.
class TfrmPesqCorrentista : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesqCorrentista(QWidget *owner = nullptr);
};

class TfrmProcuraBanco : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcuraBanco(QWidget *owner = nullptr);
};
