#pragma once
#include "shell/gradelista.h"

#include <QSqlRecord>

class GraphicReport;
class GrupoOpcoes;
class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TextPrinter;

// "Relação de Entrada de Mercadorias": the goods-entry notes of a period and
// of one kind (or all), with their items and totals; prints the list of
// notes (text or graphic), one note with its items, and the list of items.
// Not on TfrmRelatorioModelo: each tab carries its own print buttons
// (btnImprimir on the notes, SpeedButton1 on the items) inside the tab.
class TfrmRelEntradaMercadorias : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelEntradaMercadorias(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Tipo:"
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    // "Lista de Notas"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblObs = nullptr;
    QLabel *lblTotalNotas = nullptr;
    QLabel *lblQtNotas = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QAction *Imprimirestanota1 = nullptr;
    // "Lista de Itens"
    GradeLista *DBGrid2 = nullptr;
    QLabel *lblTotalItens = nullptr;
    QLabel *lblQtItens = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void Imprimirestanota1Click();
    void SpeedButton1Click();
    void d1Exit();
    void d2Exit();

    // The prints, built from the lists on screen.
    void ImprimeNotas(TextPrinter &rd) const;
    void ImprimeNota(TextPrinter &rd, const QSqlRecord &nota) const;
    GraphicReport RelatorioNotas() const;
    GraphicReport RelatorioItens() const;

private:
    QString clausulaTipo() const;
    QString tituloTipo() const;
    void cabecalho(TextPrinter &rd, int pagina) const;
    void linhaNota(TextPrinter &rd, const QSqlRecord &nota) const;
    void proximaLinha(TextPrinter &rd, int passos = 1) const;

    int m_qtNotas = 0;
    double m_totalNotas = 0;
    int m_qtItens = 0;
    double m_totalItens = 0;
};
