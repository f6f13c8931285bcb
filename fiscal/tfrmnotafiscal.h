#pragma once
#include "shell/gradelista.h"

#include <QMap>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The invoice the screen shows: set by its opener (the invoice generator)
// before it opens the screen.
namespace NotaFiscalAtual {
inline int numnota = 0;
inline int codcli = 0;
inline qint64 numtranssaida = 0;
}

// "Nota Fiscal": one exit invoice for review: carrier, freight, taxes and
// observation completed before it is printed on the pre-printed form at the
// positions of the sale layout. A note sent as NF-e is never changed here.
class TfrmNotaFiscal : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmNotaFiscal(QWidget *owner = nullptr);

    // The characters of the observation the screen edits and the form prints.
    static constexpr int kTamanhoObs = 100;

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtNatOper = nullptr;
    GradeLista *grdItens = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *AlteraAliquotas1 = nullptr;
    QAction *ObsAleatoria1 = nullptr;

    // Editable header data.
    QLineEdit *edtBaseICMS = nullptr;
    QLineEdit *edtPerICMS = nullptr;
    QLineEdit *edtVlICMS = nullptr;
    QLineEdit *edtVlIPI = nullptr;
    QLineEdit *edtDespAcess = nullptr;
    QLineEdit *edtBaseSubst = nullptr;
    QLineEdit *edtVlSubst = nullptr;
    QLineEdit *edtVolumes = nullptr;
    QLineEdit *edtTotal = nullptr;
    QLineEdit *edtTransportador = nullptr;
    QLineEdit *edtEnderecoTransp = nullptr;
    QLineEdit *edtCidadeTransp = nullptr;
    QLineEdit *edtUFTransp = nullptr;
    QLineEdit *edtIETransp = nullptr;
    QLineEdit *edtCNPJTransp = nullptr;
    QLineEdit *edtCPFTransp = nullptr;
    QLineEdit *edtPlaca = nullptr;
    QLineEdit *edtUFPlaca = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QGroupBox *DBRadioGroup1 = nullptr;
    QButtonGroup *modalidades = nullptr;

    QCheckBox *CheckBox2 = nullptr;   // "Usar esta observação"
    QGroupBox *pnlObservacoes = nullptr;
    QLineEdit *Obs[5] = {};

    // "Edição de Alíquotas" of one line.
    QGroupBox *pnlAliquotas = nullptr;
    QLabel *lblDescricaoItem = nullptr;
    QLineEdit *edtItemBsICMS = nullptr;
    QLineEdit *edtItemVlICMS = nullptr;
    QLineEdit *edtItemAliqIPI = nullptr;
    QLineEdit *edtItemVlIPI = nullptr;
    QLineEdit *edtItemAliqICMS = nullptr;
    QPushButton *btnFecharAliquotas = nullptr;

    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnImprimirClick();
    void RecalculaTotal();
    void AlteraAliquotas1Click();
    void btnFecharAliquotasClick();

    bool enviadaNFe() const { return m_enviada; }

private:
    void Carrega();
    void Edicao(bool on);
    // Runs `grava` in one transaction once the note is locked and found
    // still there and not sent (TravaNotaParaAlterar); a refusal is shown,
    // nothing written and false returned.
    bool GravaNaNota(const std::function<void()> &grava);
    QLineEdit *detalhe(const QString &campo);
    QMap<QString, QLineEdit *> m_detalhes;
    qint64 m_numtranssaida = 0;
    int m_numnota = 0;
    qint64 m_itemEditado = 0;
    // What "Edição de Alíquotas" showed in its boxes: a box left so writes nothing.
    QStringList m_aliquotasMostradas;
    // The head boxes' texts as Carrega showed them: Salvar writes only the
    // boxes typed over.
    QStringList m_camposMostrados;
    bool m_enviada = false;
};
