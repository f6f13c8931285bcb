#pragma once
#include "conciliacao.h"
#include "editorplano.h"

#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

#include <memory>

class MaskedDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The plan entry the till's dialogs share when several titles are paid with
// one plan: a row a payment kind, due date and value (card or cheque data
// where the kind asks), the rows of the plan, its totals against the titles'
// total, and "Sair", which concludes the plan or gives it up.
class TfrmPlanoTitulos : public EditorPlano
{
    Q_OBJECT
public:
    QLabel *lblCliente = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblPedido = nullptr;
    QLineEdit *Edit1 = nullptr;        // "Histórico Global:" (exchange only)

    PlanoTitulos *plano() const { return m_plano.get(); }

    void DBLookupComboBox1CloseUp();
    void SpeedButton1Click() override;

protected:
    TfrmPlanoTitulos(const char *objeto, const QString &titulo, QWidget *owner);
    // Builds the screen for the plan of `linha.numped` against `total`. A
    // row that passes the total is asked about (and the surplus becomes a
    // credit at "Sair") or refused.
    void monta(const LinhaPendente &linha, double total, Sobra sobra, const QString &perguntaSobra,
               bool comHistorico);
    // Concludes a complete plan; false (after a message) when nothing was
    // written.
    virtual bool conclui() = 0;
    // Whether "Sair" turns a surplus into a credit.
    virtual bool geraCredito() const { return m_sobra != Sobra::Recusa; }

    LinhaPendente m_linha;

private:
    void aplicaMoeda(bool avisa);

    std::unique_ptr<PlanoTitulos> m_plano;
};

// "Parcelamento da Conciliação": every pending total of the customer of the
// till's current pending row, paid by one plan.
class TfrmParcelamentoConciliacao : public TfrmPlanoTitulos
{
    Q_OBJECT
public:
    TfrmParcelamentoConciliacao(const LinhaPendente &linha, QWidget *owner = nullptr);
    const ConjuntoPendentes &conjunto() const { return m_conjunto; }

protected:
    bool conclui() override;

private:
    ConjuntoPendentes m_conjunto;
};

// "Conciliação dos Pedidos Selecionados": the pending totals chosen in the
// till's list, paid by one plan that may not pass their total.
class TfrmParcelamentoConciliacaoSelecionado : public TfrmPlanoTitulos
{
    Q_OBJECT
public:
    TfrmParcelamentoConciliacaoSelecionado(const LinhaPendente &linha, const QList<qint64> &codrecs,
                                           QWidget *owner = nullptr);
    const ConjuntoPendentes &conjunto() const { return m_conjunto; }

protected:
    bool conclui() override;

private:
    ConjuntoPendentes m_conjunto;
};
