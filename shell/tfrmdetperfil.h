#pragma once
#include "tfrmmodelo.h"

#include <QList>
#include <QString>
#include <QVariant>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

// One right of a profile as the rights screen shows it: the tab, the
// cadperfil column and the check box's caption.
struct DireitoPerfil
{
    int aba;   // index into AbasDireitos()
    const char *coluna;
    const char *legenda;
};

// The fixed list of rights the rights screen edits, tab by tab. Column names
// are taken only from here.
const QList<DireitoPerfil> &DireitosPerfil();
const QStringList &AbasDireitos();

// The rights screen of one profile: every right is a check box ("S" checked,
// "N" not), closed until "Alterar"; "Salvar" writes them all at once.
class TfrmDetPerfil : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmDetPerfil(const QVariant &codperfil, QWidget *owner = nullptr);

    QVariant codperfil() const { return m_codperfil; }
    QCheckBox *caixa(const QString &coluna) const;

    void btnAlterarClick();
    bool btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();

    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblPerfil = nullptr;
    QTabWidget *PageControl1 = nullptr;

private:
    void lePerfil();
    void estadoNavegacao(bool editando);

    QVariant m_codperfil;
    QList<QCheckBox *> m_caixas;   // in the order of DireitosPerfil()
};
