#pragma once
#include "consultapedidos.h"

#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"
#include "till/planocaixa.h"

#include <QColor>

class MaskedDateEdit;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// "Consulta de Pedidos": the stored sales, quotes and service orders of a
// period, by customer, number or trade name, billing state, kind,
// operation, gross sale and seller; per row the document, the photo sheet,
// deletion and the quote's conversion into a sale through the till's plan.
// A seller (an employee earning commission) sees only his own orders.
class TfrmConsultaPedidos : public TfrmModelo, public OrigemParcelamento
{
    Q_OBJECT
public:
    explicit TfrmConsultaPedidos(QWidget *owner = nullptr);
    ~TfrmConsultaPedidos() override;

    // Row colours: a billed row on pale blue, the text by operation, each
    // readable on white and on the billed blue.
    static inline const QColor kFundoFaturado{0xC6, 0xDB, 0xFF};
    static inline const QColor kTextoOrcamento{0xB0, 0x00, 0x00};
    static inline const QColor kTextoVenda{0x00, 0x00, 0x8B};
    static inline const QColor kTextoServico{0x00, 0x64, 0x00};

    // Rows read a page at a time; further pages as the grid scrolls down.
    static constexpr int kPagina = 200;

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QButtonGroup *RadioGroup1 = nullptr;   // Cliente, Pedido, Fantasia
    QButtonGroup *RadioGroup2 = nullptr;   // Faturados, Não Faturados, Todos
    QButtonGroup *RadioGroup3 = nullptr;   // Interno, Externo, Pré-Venda, Todos
    QButtonGroup *RadioGroup4 = nullptr;   // Orçamento, Venda, Serviço, Todos
    QButtonGroup *RadioGroup5 = nullptr;   // Bruto, Não-Bruto, Todas
    QCheckBox *CheckBox1 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *SpeedButton2 = nullptr;   // "Imprimir Pedido"
    QPushButton *btnImprimir = nullptr;    // "Imprimir Relatório"
    QPushButton *SpeedButton1 = nullptr;   // "Sair"
    QMenu *PopupMenu1 = nullptr;           // no row yet
    QMenu *PopupMenu2 = nullptr;           // service orders
    QMenu *PopupMenu3 = nullptr;           // quotes
    QMenu *PopupMenu4 = nullptr;           // sales
    QAction *ornarVenda1 = nullptr;

    // The wording of the filters for the list report's header.
    QString RotuloOperacao, RotuloFaturamento, RotuloVendedor;

    FiltroConsulta filtro() const;
    // Runs the search: list and totals. False when a date does not parse.
    bool Pesquisa();
    int quantidadeTotal() const { return m_total; }
    qint64 valorTotal() const { return m_valor; }   // in centavos
    // The menu a right click on the current row offers.
    QMenu *menuDaLinha() const;

    void RadioGroup1Click();
    void CheckBox1Click();
    void ImprimirPedido();
    void ImprimirComFoto();
    void btnImprimirClick();
    void ExcluirClick();
    void ornarVenda1Click();

    // OrigemParcelamento
    PedidoEmMaos PedidoAtual() const override;
    void ConverteOrcamentoEmVenda(qint64 numped) override;
    void AtualizaPedidos() override;

private:
    QMenu *criaMenu(const char *nome, const QList<std::pair<QString, std::function<void()>>> &itens);
    void carregaMais();
    void travaVendedor();

    FiltroConsulta m_filtro;
    int m_total = 0;
    qint64 m_valor = 0;   // the listed orders' total, in centavos
    bool m_vendedorTravado = false;
};
