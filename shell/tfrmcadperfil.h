#pragma once
#include "tfrmmodelo.h"

#include <QPointer>
#include <QVariant>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class SearchList;
class TfrmDetPerfil;

// The profile list: profiles are added and renamed through a small entry
// panel; a double click (or Enter) on a profile opens its rights screen.
// The grid is the profiles' table: "Alterar" renames its current profile.
class TfrmCadPerfil : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCadPerfil(QWidget *owner = nullptr);

    SearchList *list() const { return m_list; }
    // The grid's current profile (the one "Alterar" renames and the rights
    // screen shows).
    QVariant codperfilSelecionado() const { return m_selecionado; }

    void btnNovoClick();
    void btnAlterarClick();
    bool btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    // Opens the rights screen of the grid's current profile, modally.
    void DBGrid1DblClick();

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnCancelar = nullptr;
    QTableView *DBGrid1 = nullptr;
    QGroupBox *pnlInclusao = nullptr;   // the entry panel, hidden until Novo/Alterar
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnSalvarPainel = nullptr;
    QPushButton *btnCancelarPainel = nullptr;

    // The open rights screen, while it runs.
    QPointer<TfrmDetPerfil> frmDetPerfil;

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    enum class Estado { Navegacao, Inclusao, Alteracao };
    void defineEstado(Estado estado);

    SearchList *m_list = nullptr;
    Estado m_estado = Estado::Navegacao;
    QVariant m_selecionado;
    bool m_detalhesAbertos = false;
};
