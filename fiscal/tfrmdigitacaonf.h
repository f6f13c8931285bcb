#pragma once
#include "notadigitada.h"
#include "tfrmdigitacaonotabase.h"

#include <QSqlRecord>

class QButtonGroup;
class QGroupBox;
class QProgressBar;

// "Digitação de Nota Fiscal": a note of one of ten types typed by hand for
// the customer chosen in the customer list, on a staging order; Salvar
// works out the CFOP of the type and the ICMS rate and generates the
// invoice. The partner's order file and an existing order can be taken
// into the staging order.
class TfrmDigitacaoNF : public TfrmDigitacaoNotaBase
{
    Q_OBJECT
public:
    // `codcli` 0: the current row of the customer list that opened it.
    explicit TfrmDigitacaoNF(QWidget *owner = nullptr, int codcli = 0);
    // "Pêso: " and the note's weight, as the screen shows it.
    static QString LinhaDoPeso(double peso);

    QGroupBox *rgTipo = nullptr;   // "Tipo Nota:"
    QButtonGroup *tipos = nullptr;
    QLineEdit *edtCodCliente = nullptr;
    QLineEdit *edtCFOP = nullptr;
    QLabel *Label19 = nullptr;
    QLabel *lblCFOP = nullptr;
    QPushButton *btnPDV = nullptr;
    QPushButton *btnImportar = nullptr;   // "Pelvok"
    QLabel *Label18 = nullptr;
    QProgressBar *Gauge1 = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblPeso = nullptr;
    QMenu *PopupMenu2 = nullptr;   // the tool bar's
    QAction *ImportarArquivodaPelvok1 = nullptr;
    QAction *Importarpedido1 = nullptr;
    // The file dialog of the partner import (a test replaces it).
    std::function<QString(QWidget *)> OpenTextFileDialog1;

    TipoNotaDigitada tipo() const;
    QString cfopNota() const { return m_cfopNota; }
    double aliquotaNota() const { return m_aliquota; }

    void rgTipoClick();
    void edtCFOPExit();
    void btnNovoClick() override;
    void edtCodProdExit() override;
    void btnInserirClick() override;
    void btnSalvarClick() override;
    void Importarpedido1Click();
    void ImportarArquivodaPelvok1Click();
    void btnImportarClick();
    // The import of the chosen file.
    void ImportaArquivo(const QString &caminho);
    // From the order picker: the order becomes the staging order.
    void CarregaPedido(qint64 numped, int codcli);

protected:
    void Botoes(bool digitando) override;
    bool QuantidadeValida(double &qt) override;
    bool PrecoValido(double preco) override;
    void AposCancelar() override;
    void AposCarregarItens() override { MostraPeso(); }

private:
    bool LeCliente(int codcli);
    bool ParametrosVendaValidos();
    bool ValidaProdutoNFe();
    bool ValidaClienteNFe();
    void MostraPeso();
    // The typed CFOP of "Outras" (0 when none).
    int cfopDigitado() const;
    bool estoqueLivre() const;

    QSqlRecord m_cliente;
    QSqlRecord m_produto;
    double m_estoque = 0;
    QString m_cfopNota;
    double m_aliquota = 0;
};
