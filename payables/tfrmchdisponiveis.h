#pragma once
#include "banking/chequeproprio.h"
#include "shell/tfrmmodelo.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class SearchList;

// "Relação de Cheques Disponíveis": the own cheque leaves still available,
// of every bank or of one. A double click or Enter fills the chosen leaf in
// "Lançamentos de Cheques"; one leaf per title. "Sair" hands the filled leaf
// (or none) to the entry.
class TfrmCHDisponiveis : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmCHDisponiveis(const UsoFolha &sugestao, QWidget *owner = nullptr);

    QCheckBox *chkListarTodos = nullptr;
    QComboBox *cbBanco = nullptr;
    QLabel *lblBanco = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;
    SearchList *lista() const { return m_lista; }

    void chkListarTodosClick();
    void cbBancoMouseActivate();
    void DBGrid1DblClick();

    const std::optional<UsoFolha> &folhaEscolhida() const { return m_escolhida; }

private:
    void filtra();

    UsoFolha m_sugestao;
    SearchList *m_lista;
    std::optional<UsoFolha> m_escolhida;
};
