#pragma once
#include "shell/gradeedicao.h"
#include "shell/gradelista.h"

#include <QMap>
#include <QSqlRecord>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;

// The document the edit screen opens: set by the view screen.
namespace NotaSaidaEscolhida {
inline qint64 numtranssaida = 0;
inline int numnota = 0;
}

// "Visualização de Notas Fiscais de Saída": the issued documents by
// customer, CPF, CNPJ, IE, number or key; a double click opens the editor.
class TfrmVisualizaNotaSaida : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmVisualizaNotaSaida(QWidget *owner = nullptr);

    QGroupBox *RadioGroup1 = nullptr;   // "Filtros"
    QButtonGroup *filtros = nullptr;
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    void Edit1Change();
    void DBGrid1DblClick();
};

// "Edição de Notas de Saída": every column of a document's header and lines,
// stored when the screen is left. A line's totals follow its quantity x
// price, the head's products, value and taxes its lines (GravaTotaisNota,
// GravaImpostosDasLinhas), except on a pad note, whose figures are typed;
// the lines' copies of the head, the NF-e key and queue row follow its
// number, series and date. A document sent as NF-e is only shown.
class TfrmEdicaoNFSaida : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmEdicaoNFSaida(QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *DBEdit1 = nullptr;    // codcli
    QLineEdit *DBEdit15 = nullptr;   // cfop
    QLabel *lblCliente = nullptr;
    QLabel *lblCFOP = nullptr;
    QGroupBox *rgModFrete = nullptr;
    QButtonGroup *modos = nullptr;
    GradeEdicao *grdItens = nullptr;   // every column of the lines
    ModeloEdicao *tblItens = nullptr;
    QPushButton *btnSair = nullptr;

    // The edit of a header column.
    QLineEdit *campo(const QString &coluna) const { return m_edits.value(coluna); }
    bool somenteLeitura() const { return m_bloqueada; }

    void DBEdit1Exit();
    void DBEdit15Exit();
    // Stores what was typed in the header and the lines, in one transaction
    // after every box and cell was read; false (with a message, nothing
    // written) when something cannot be stored.
    bool Grava();
    void btnSairClick();

private:
    void Carrega();
    // The value to store for what was typed in the box of `coluna`; false
    // with the refusal shown.
    bool LeCaixa(const QString &coluna, const QString &rotulo, QVariant *valor);
    // Shows a stored value in the box of `coluna`.
    void Mostra(const QString &coluna, const QVariant &valor);
    // Chooses the grid's cell of the line `chave` under the head `titulo`.
    void EscolheCelula(const QVariant &chave, const QString &titulo);
    QMap<QString, QLineEdit *> m_edits;
    QMap<QString, int> m_tipos;
    // Each box's text as the screen showed the note once opened: a box
    // still showing it writes nothing.
    QMap<QString, QString> m_mostrados;
    // The note's row as read when the screen opened it (or last stored it):
    // a box typed over a value changed since then at another workstation is
    // refused once.
    QSqlRecord m_lido;
    int m_modoMostrado = 0;
    qint64 m_numtranssaida = 0;
    bool m_bloqueada = false;
    // A pad note (Série D or its "Nota Fiscal"): its figures are typed.
    bool m_bloco = false;
};

// "Cancelamento de Notas Fiscais de Saída": the documents by series and by
// number, customer or CNPJ; the pop-up cancels the chosen one.
class TfrmCancelamentoNFSaida : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmCancelamentoNFSaida(QWidget *owner = nullptr);

    QGroupBox *RadioGroup1 = nullptr;   // "Tipos:"
    QButtonGroup *tipos = nullptr;
    QGroupBox *RadioGroup2 = nullptr;   // "Filtro:"
    QButtonGroup *filtros = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *CancelamentoNF1 = nullptr;

    void Edit1Change();
    void CancelamentoNF1Click();
};
