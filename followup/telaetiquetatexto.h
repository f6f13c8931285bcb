#pragma once
#include "shell/tfrmmodelo.h"

#include <QList>

class GradeLista;
class QPushButton;
class QVBoxLayout;
class TextPrinter;

// What the large and the small text-label screens share: "Novo" starts a
// new batch (the user's queue emptied after a question), "Cancela" stops
// typing, "Sair" offers to empty the user's queue, and the grid's pop-up
// "Excluir" takes every queued label of the row's product off the queue.
class TelaEtiquetaTexto : public TfrmModelo
{
    Q_OBJECT
public:
    TelaEtiquetaTexto(const QString &titulo, const QString &linhaTitulo, QWidget *owner = nullptr);

    void btnNovoClick();
    void btnCancelaClick();
    void btnSairClick();
    void ExcluirClick();
    virtual void AtualizaLista() = 0;

    QPushButton *btnNovo = nullptr, *btnCancela = nullptr, *btnSair = nullptr;
    GradeLista *grdEtiquetas = nullptr;

protected:
    // Opens a label report: 66 lines of 96 columns, printed without accents.
    static void AbreRelatorio(TextPrinter &tp, const QString &titulo);
    // The fields "Novo" opens and "Cancela" closes.
    QList<QWidget *> m_campos;
    virtual void AoNovo() {}
    void habilita(bool digitando);
    QVBoxLayout *m_corpo = nullptr;   // the screen's own widgets go above the grid
};
