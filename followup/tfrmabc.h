#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

#include <QSqlRecord>

#include <functional>
#include <optional>

class GradeLista;
class GrupoOpcoes;
class MaskedDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The reads of the two rankings, largest first. `porValor` chooses the
// order (value, or quantity / order count).

// The products sold in the orders billed in the period, each with its
// quantity and value, largest first by value or quantity, every description
// (none filtered): codprod, descricao, qt, valor, perc (0). Read a stretch of
// the period at a time, so that `passo` (stretches done, of how many) can
// show progress and stop the read by answering false: nothing then.
std::optional<QList<QSqlRecord>> LeVendasPorProduto(const Periodo &periodo, bool porValor,
                                                    const std::function<bool(int, int)> &passo = {});
// Customers of the billed orders placed in the period, the consumer
// customer left out, optionally of one seller: codcli, cliente, pedidos,
// valor. Values: inicio, fim, consumidor[, codfunc].
QString SqlRankingClientes(bool porValor, bool porVendedor);

// "ABC de Produtos": the products ranked by quantity or value sold in the
// orders billed in the period, each with its share.
class TfrmABCProdutos : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmABCProdutos(QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Por Quantidade", "Por Valor"
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    // Reads the period's ranking again (with progress when it lasts), then
    // shows the rows the typed start gives.
    bool btnPesquisarClick() override;
    // Narrows the rows last read to the descriptions starting with what is
    // typed, each share of the listed rows' total: a key reads nothing.
    void Filtra();
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;

private:
    QList<QSqlRecord> m_lidas;    // the period's ranking, every description
    QList<QString> m_chaves;      // each row's description as the server compares it
    QList<bool> m_semDescricao;
    QList<double> m_quantidades;  // each row's quantity and value, read once
    QList<double> m_valores;
    QList<qint64> m_centavos;     // each row's value in centavos, for the total
    bool m_porValor = false;
    // What the empty filter shows (every row of the period), kept while the
    // period read stays: clearing the filter hands the grid that list again
    // instead of building every row anew.
    struct Filtradas
    {
        QList<QSqlRecord> linhas;
        double quantidade = 0;
        qint64 centavos = 0;
    };
    std::optional<Filtradas> m_semFiltro;
    Filtradas filtradas(const QString &prefixo) const;
};

// "ABC de Clientes": the customers ranked by value bought or by number of
// orders, over the billed orders placed in the period, optionally of one
// seller.
class TfrmABCClientes : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmABCClientes(QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Por Valor", "Por Quantidade de Pedidos"
    QCheckBox *CheckBox1 = nullptr;       // "Filtrar por Vendedor"
    QComboBox *DBLookupComboBox1 = nullptr;
    QLabel *lblVendedor = nullptr;        // the seller's name or "TODOS"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQuantidade = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;
};
