#pragma once
#include "shell/tfrmmodelo.h"

#include <QSqlRecord>
#include <optional>

class MaskedDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class SearchList;
class TextPrinter;

// "Relação de Cheques Próprios Utilizados": the used own cheque leaves by
// date of use, of a period, a bank and a payee, listed and printed.
class TfrmRelChequesProprioUtilizados : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRelChequesProprioUtilizados(QWidget *owner = nullptr);

    SearchList *lista() const { return m_lista; }
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QCheckBox *chkData = nullptr;
    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QCheckBox *chkBanco = nullptr;
    QComboBox *cbBanco = nullptr;
    QLabel *lblBanco = nullptr;
    QCheckBox *chkFavorecido = nullptr;
    QComboBox *cbFavorecido = nullptr;
    QTableView *DBGrid1 = nullptr;

    // False when the period does not hold (the search did not run).
    bool btnPesquisarClick();
    void btnImprimirClick();

private:
    void carregaListas();
    void habilitaFiltros();
    QString m_condicao;
    QVariantList m_valores;
    SearchList *m_lista;
};
