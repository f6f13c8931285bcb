#pragma once
#include "planocaixa.h"

#include "shell/tfrmmodelo.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class GradeLista;
class MaskedDateEdit;
class QAction;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

// The payment-plan editor. Every plan dialog lists the plan's rows in the
// same grid, shows the same three totals, proposes a parcel's value with
// the centavo rest on the last one and meets a row past the total by its
// own rule; the till's dialogs also type their rows on the same entry line
// and leave the same way (`EditorPlano`).

// The plan's rows as every plan dialog lists them (`DBGrid1`).
GradeLista *CriaGradePlano(QWidget *parent);

// The totals "Valor das Parcelas:", "Qtde de Parcelas.:" and "Saldo a
// Parcelar:", in the order the dialog shows them.
enum class OrdemTotais { ValorPrimeiro, QuantidadePrimeiro };
struct RotulosTotais
{
    QLabel *quantidade = nullptr;
    QLabel *valor = nullptr;
    QLabel *saldo = nullptr;
    QFormLayout *layout = nullptr;
};
RotulosTotais CriaRotulosTotais(QWidget *parent, const char *nomeQuantidade, OrdemTotais ordem);
void MostraTotais(const RotulosTotais &rotulos, const TotaisPlano &t);

// The value proposed for parcel `parcela` of `qtParcelas` of a plan of
// `total` that already holds `soma`: the total divided by the number of
// parcels, to the centavo; the last parcel takes the balance, so the
// parcels add up to the total to the centavo.
double ValorDaParcela(double total, double soma, int qtParcelas, int parcela);

// A row of `valor` when the plan is complete or the row passes `total`:
// asked once or once for each of the two (a No stops), or refused.
enum class Sobra { PerguntaUmaVez, PerguntaCada, Recusa };
bool AceitaLinhaPlano(const TotaisPlano &t, double total, double valor, Sobra sobra, const QString &mensagem);

// The entry line of a till plan (number, kind, due date, amount, document,
// authorisation, cheque and bank).
struct CamposParcela
{
    QLineEdit *edtParcela = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    MaskedDateEdit *edtVencimento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtAutorizacao = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QPushButton *Button1 = nullptr;   // "&Adicionar"
};

// Creates the named fields in tab order: the kinds offered, today as the due
// date, number fields reading "0" and the amount "0,00" when left empty.
CamposParcela CriaCamposParcela(QWidget *parent, const QList<MoedaCaixa> &moedas);

// A number field of a plan dialog: digits only, "0" when left empty.
QLineEdit *CampoNumeroParcela(QWidget *parent, const char *nome);

// A card or cheque field the chosen kind opens, or closes reading "0".
void AbreCampoParcela(QLineEdit *campo, bool aberto);

// The till's plan dialogs stand on this: the entry line, the grid with
// "Excluir Lançamento", the totals, "&Adicionar", the cheque's bank and
// "Sair", on the plan the dialog edits; closing the window is "Sair". The
// dialog lays the parts out and keeps its own rules: which kinds open which
// fields, how a surplus is met, what a conclusion does.
class EditorPlano : public TfrmModelo, public CamposParcela
{
    Q_OBJECT
public:
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluir1 = nullptr;
    QLabel *lblQtdeParcelas = nullptr;
    QLabel *lblValorParcelas = nullptr;
    QLabel *lblSaldo = nullptr;
    QPushButton *SpeedButton1 = nullptr;   // "Sair"

    bool edtNumBancoExit();
    void Button1Click();
    void Excluir1Click();
    // "Sair": the dialog's own conclusion through saiDoPlano.
    virtual void SpeedButton1Click() = 0;

    // Whether the plan is this workstation's to edit: false when another
    // workstation has the same order's plan open (the dialog does not open).
    bool planoLivre() const;

public Q_SLOTS:
    void reject() override;
    // Refused, without showing the dialog, while another workstation has the
    // order's plan open: said so, naming the order.
    int exec() override;

protected:
    explicit EditorPlano(QWidget *owner);

    // "Sair" at the right of the tool bar.
    void criaSair();
    // Creates the parts on `painel` for `plano`. `titulos` are the entry
    // line's captions, field by field.
    void montaEditor(QWidget *painel, PlanoParcelas *plano, const QList<MoedaCaixa> &moedas,
                     const QStringList &titulos, OrdemTotais ordem);
    // The grid and the totals read again.
    void atualiza();
    std::optional<MoedaCaixa> moedaEscolhida() const;
    // "Sair": a surplus asked about when `geraCredito`; a remainder asked
    // about and the plan given up; a complete plan concluded by `conclui`
    // (false: nothing written); a conclusion refused because what the dialog
    // shows changed meanwhile closes it, nothing written. True when the
    // dialog may close (and from then on the window closes without asking).
    bool saiDoPlano(bool geraCredito, const std::function<bool()> &conclui);

    QGridLayout *m_entrada = nullptr;
    RotulosTotais m_totais;
    // How a row past the total is met, and the question asked.
    Sobra m_sobra = Sobra::PerguntaCada;
    QString m_perguntaSobra;
    // Whether a known bank turns "&Adicionar" back on when the field is left.
    bool m_bancoReligaAdicionar = false;

private:
    PlanoParcelas *m_planoEditado = nullptr;
    bool m_podeFechar = false;
};
