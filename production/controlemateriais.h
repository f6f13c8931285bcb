#pragma once
#include "production/estrutura.h"
#include "shell/gradelista.h"

#include <QList>
#include <QSqlRecord>

class QPushButton;
class QTabWidget;
class TextPrinter;

// What a production sheet takes, through the bills of materials of a
// generation: its final products, the unfinished products and the raw
// materials they need, each summed per item and ordered by description
// (columns codigo, descricao, und, qt).
struct ListasControle
{
    QList<QSqlRecord> materias;
    QList<QSqlRecord> inacabados;
    QList<QSqlRecord> finais;
};

// The current generation lists only final products whose lines sum above 0
// (the raw materials a posted sheet consumed stay out); the first lists them all.
ListasControle LeListasControle(Geracao g, int codproducao);

// The three 66 x 96 text prints; the raw-material one continues with the
// final products. Each sends the document out on closing.
void ImprimeControleMateria(TextPrinter &rd, const ListasControle &l);
void ImprimeControleInacabados(TextPrinter &rd, const ListasControle &l);
void ImprimeControleFinais(TextPrinter &rd, const ListasControle &l);

extern const QString kSemMateriaControle;     // "Não Matéria-Prima para este produto"
extern const QString kSemInacabadoControle;   // "Não Produto Inacabado para este produto"
extern const QString kSemProdutosControle;    // "Não há Produtos listados"

// "Controle de Materiais" of a production sheet, in either generation: the
// three lists on tabs and a print for each.
class TelaControleMateriais : public TfrmModelo
{
    Q_OBJECT
public:
    TelaControleMateriais(Geracao g, int codproducao, QWidget *owner = nullptr);

    void Atualiza();
    void btnMateriaClick();
    void btnInacabadoClick();
    void btnFinalClick();

    QTabWidget *PageControl1 = nullptr;
    GradeLista *grdMateria = nullptr, *grdInacabados = nullptr, *grdFinais = nullptr;
    QPushButton *btnMateria = nullptr, *btnInacabado = nullptr, *btnFinal = nullptr, *btnSair = nullptr;

private:
    Geracao m_geracao;
    int m_codproducao;
    ListasControle m_listas;
};

// Current generation: "Controle de Materiais - NOVO".
class TfrmControleMateriaisNovo : public TelaControleMateriais
{
    Q_OBJECT
public:
    explicit TfrmControleMateriaisNovo(int codproducao, QWidget *owner = nullptr);
};

// First generation: "Controle de Materiais".
class TfrmControleMaterias : public TelaControleMateriais
{
    Q_OBJECT
public:
    explicit TfrmControleMaterias(int codproducao, QWidget *owner = nullptr);
};
