#pragma once
#include "shell/campos.h"
#include "shell/gradelista.h"

#include <QSqlRecord>

class QLabel;
class QPushButton;
class QTabWidget;

// Small pieces shared by the goods-entry screens.

// The "Detalhes da Nota" page of the posting and cancelling screens: the
// chosen note's supplier, number and dates, the screen's action button and
// the note's items.
struct PaginaNota
{
    QLabel *lblFornecedor = nullptr;
    QLabel *lblNotaFiscal = nullptr;
    QLabel *lblEntrada = nullptr;
    QLabel *lblEmissao = nullptr;
    QPushButton *botao = nullptr;
    GradeLista *itens = nullptr;

    // Shows the note's row of the list (`fornecedor`, `numnota`, `dtentrada`, `dtemissao`).
    void mostra(const QSqlRecord &nota) const;
    void limpa() const;
};
PaginaNota CriaPaginaNota(QTabWidget *abas, const QString &textoBotao, const char *nomeBotao,
                          const QList<ColunaLista> &colunasItens);

// The columns of the lists of notes: entry, emission, number, value, supplier.
QList<ColunaLista> ColunasNotas();
