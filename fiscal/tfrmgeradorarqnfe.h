#pragma once
#include "shell/gradelista.h"

#include <QSqlRecord>

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Gerador do Arquivo de Nota Fiscal Eletrônica - NFe": lists the exit
// invoices of a period, queues the chosen ones for the outside NF-e issuer
// with their access keys, completes their carrier data and remarks, and
// starts the issuer.
class TfrmGeradorArqNFe : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmGeradorArqNFe(QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabListagem = nullptr, *tabNotas = nullptr;
    QLineEdit *D1 = nullptr, *D2 = nullptr;
    QPushButton *btnPesquisar = nullptr, *btnSair = nullptr, *SpeedButton1 = nullptr, *btnNovo = nullptr;
    QGroupBox *RadioGroup2 = nullptr, *RadioGroup3 = nullptr, *RadioGroup1 = nullptr;
    QButtonGroup *tipos = nullptr, *especies = nullptr, *finalidades = nullptr;
    GradeLista *DBGrid1 = nullptr, *DBGrid2 = nullptr;
    QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr;

    // The carrier panel ("TRANSPORTADOR") and its remark panels.
    QGroupBox *Panel4 = nullptr, *pnlObsFiscal = nullptr, *pnlObsComplementar = nullptr;
    QLineEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr, *DBEdit4 = nullptr, *DBEdit5 = nullptr,
              *DBEdit6 = nullptr, *DBEdit7 = nullptr, *DBEdit8 = nullptr, *DBEdit9 = nullptr, *DBEdit10 = nullptr,
              *DBEdit11 = nullptr, *DBEdit12 = nullptr, *DBEdit13 = nullptr;
    QGroupBox *DBRadioGroup1 = nullptr;
    QButtonGroup *fretes = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr, *DBMemo2 = nullptr;
    QMenu *PopupMenu3 = nullptr;

    // Asks a text (caption, prompt, default); none on cancel. Tests replace it.
    std::function<std::optional<QString>(const QString &, const QString &, const QString &)> pedeTexto;

    void btnPesquisarClick();
    void DBGrid1DblClick();
    void DefineFinalidade(QChar finalidade);   // Normal1Click, Complemento1Click, Ajuste1Click
    void DescontoGlobal1Click();
    void ExcluirNota1Click();
    void SpeedButton1Click();
    void btnNovoClick();
    void GerarXML1Click();
    void btnSairClick();

    void AlterarDadosdaTransportadora1Click();
    void Button1Click();   // "&Fechar" of the carrier panel: stores the row
    void UsardadosdoCliente1Click();
    void UsarMotoristasCadastrados1Click();
    void DBEdit6Exit();
    // A driver chosen on the driver list: into the panel; spread over every
    // listed note when asked.
    void MotoristaEscolhido(const QSqlRecord &motorista);

    bool painelEditavel() const { return m_editando; }

private:
    void abreFila();
    // After a note's figures or carrier data changed: the list and the queue
    // read again, the note current in the list.
    void NotaAlterada(qint64 numtranssaida);
    // The queue's keys made to follow their notes and issuer; false, with
    // the refusal shown, when one cannot.
    bool ChavesDaFila();
    void localiza(qint64 numtranssaida);
    bool listadaTransmitida() const;
    void habilitaPainel(bool on);
    QString m_estacao;
    qint64 m_notaPainel = 0;
    bool m_editando = false;
};

// "Relação de Motoristas": the active employees that drive, by name.
class TfrmMotorista : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmMotorista(QWidget *owner = nullptr);
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;
    QMenu *PopupMenu1 = nullptr;   // the main window's CadFuncionario
    void Edit1Change();
    void DBGrid1DblClick();
};
