#pragma once
#include "shell/registerform.h"

#include <QHash>

class QComboBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// The suppliers. The CNPJ and CPF check digits are tested when their fields
// are left; a located supplier shows its open and settled payable titles.
// Deleting tests nothing: titles, notes and products keep the old code.
class TfrmCadastroFornecedores : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroFornecedores(QWidget *owner = nullptr);

    bool btnExcluirClick() override;

    // Exit handlers of the documents: a wrong check digit is warned about
    // and the focus goes back to the field.
    void edtCnpjExit();
    void edtCpfExit();
    // Reloads the "Em Aberto" and "Quitado" titles of the located supplier.
    void CarregaLancamentos();
    void CarregaLogradouros();

    QLineEdit *edtCodFornecedor = nullptr;
    QLineEdit *edtNomeFornecedor = nullptr;
    QLineEdit *edtCnpj = nullptr;
    QLineEdit *edtCpf = nullptr;
    QLineEdit *edtPrazoEntrega = nullptr;
    QComboBox *cbxTipoLogradouro = nullptr;
    QComboBox *cbxTipoBairro = nullptr;
    QWidget *tabExtras = nullptr;
    QWidget *tabLancamentos = nullptr;
    QTabWidget *pgcLancamentos = nullptr;
    QTableView *grdAberto = nullptr;
    QTableView *grdQuitado = nullptr;
    QStandardItemModel *qryAberto = nullptr;
    QStandardItemModel *qryQuitado = nullptr;

protected:
    void newDefaults() override;
    bool beforeSave() override;
    bool beforeDelete() override;
    void afterLocate() override;
    void stateChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void liberaCpf();
    void avisa(QLineEdit *edit, const QString &problema);
    QHash<QLineEdit *, QString> m_avisados;
    bool m_confirmouExclusao = false;
};

// The neighbourhood types offered on the "Extras" tab, stored as shown.
QStringList TiposBairro();
