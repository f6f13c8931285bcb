#pragma once
#include "shell/tfrmrelatoriomodelo.h"

#include <functional>
#include <optional>

class QCheckBox;
class QMenu;

// "Manutenção de Comissões": pending or confirmed orders not yet paid;
// confirms an order with its till date, returns it to pending, changes its
// commission percentage and opens its lines.
class TfrmManutComissao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmManutComissao(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QLineEdit *edtCliente = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Pesquisa:" Cliente, Nome Fantasia, Pedido
    GrupoOpcoes *RadioGroup2 = nullptr;   // "Filtro:" Confirmados, Pendentes
    QCheckBox *CheckBox1 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // The input boxes (nothing when cancelled); a test answers them.
    std::function<std::optional<QString>(const QString &titulo, const QString &pergunta)> pede;

    bool btnPesquisarClick() override;
    void PedidoConfirmado1Click();
    void PedidoPendente1Click();
    void AlterarComissao1Click();
    void ExibirItens1Click();
    bool VaiParaPedido(qint64 numped);
};

// "Detalhes do Pedido": the lines of the maintenance's current order with
// their commissions; changes one line's percentage and the order with it.
class TfrmDetalhesComissao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmDetalhesComissao(TfrmManutComissao *owner);

    QLabel *lblValor = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    bool btnPesquisarClick() override;
    void AlterarComissao1Click();
    qint64 pedido() const { return m_numped; }

private:
    TfrmManutComissao *m_manut;
    qint64 m_numped = 0;
};

// The typed percentage of an "Alterar Comissão": nothing when cancelled,
// refused with its message when empty or not a percentage.
std::optional<double> PercentualDigitado(const std::optional<QString> &texto);
