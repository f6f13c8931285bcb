#pragma once
#include <QDate>
#include <QList>
#include <QString>

// Loads of travelling sales (`cadlote`): the orders they group, their
// cancellation, and the goods loaded on the vehicle (`loteitens`) against
// what the load's orders sold.

// An amount in reais as whole centavos (half away from zero).
qint64 CentavosDe(double reais);

struct DadosLote
{
    int codlote = 0;          // 0: a new load
    QString lote;
    QDate dtsaida, dtchegada;
    int codfunc = 0;
};

// Writes a load (a new one dated today for the logged-in user, with no
// production order); returns its `codlote`. Refused: an empty description, a
// closed load.
int GravaLote(const DadosLote &d);

// Puts an order (header and lines) into a load. Refused: no load, a load that
// is unknown, closed or has a production order, an order already in a load.
void AgrupaPedido(int codlote, qint64 numped);
// Takes an order (header and lines) out of its load.
void LiberaPedido(qint64 numped);
// Deletes a load, its orders left without a load, in one transaction.
// Refused: a load unknown, closed or with a production order.
void CancelaLote(int codlote);

// Goods loaded: a product at most once a load. Refused: load 0, quantity or
// price of 0 or below, a product unknown or already on the load.
qint64 InsereItemCarregado(int codlote, int codprod, double qtde, double preco);
// Changes the quantity or the price of a loaded row; 0 leaves it unchanged
// (returns false), below 0 is refused.
bool AlteraQtdeCarregada(qint64 coditem, double qtde);
bool AlteraPrecoCarregado(qint64 coditem, double preco);
bool ExcluiItemCarregado(qint64 coditem);

// A loaded product against what the load's orders sold of it.
struct LinhaDevolucao
{
    int codprod = 0;
    QString descricao;
    double vendido = 0, carregado = 0, devolucao = 0;
    qint64 precoCentavos = 0;
    qint64 valorCentavos = 0;   // devolucao x preco
};
// Every loaded product of the load, ordered by description.
QList<LinhaDevolucao> Devolucao(int codlote);

extern const QString kItemJaCarregado;
extern const QString kSemCarregamento;
