#pragma once
#include "banking/chequeproprio.h"
#include "shell/tfrmmodelo.h"

#include <QSqlRecord>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Lançamentos de Cheques": one own cheque leaf filled in for the payable
// being entered. "Salvar" keeps the filled leaf for the entry, which uses it
// in the same transaction that saves and pays the title: nothing is written
// here.
class TfrmLancContasPagar : public TfrmModelo
{
    Q_OBJECT
public:
    // `folha`: the leaf's row (CodCheque, NumCheque); `sugestao`: what the
    // entry proposes (due date, history, payee, value).
    TfrmLancContasPagar(const QSqlRecord &folha, const UsoFolha &sugestao, QWidget *owner = nullptr);

    QLabel *lblNumCheque = nullptr;
    QLabel *lblDtPagamento = nullptr;
    QLabel *lblUsuario = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtFavorecido = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;

    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();

    // The leaf as filled and confirmed with "Salvar"; empty otherwise.
    const std::optional<UsoFolha> &folhaPreenchida() const { return m_preenchida; }

private:
    void trava(bool travado);

    UsoFolha m_uso;
    std::optional<UsoFolha> m_preenchida;
};
