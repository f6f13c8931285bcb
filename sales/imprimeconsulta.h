#pragma once
// The order consultation's documents: the quote and the service-order
// prints (text pages of the sales document's family), the list of the
// orders on screen, and the photo sheet of a quote or sale.

#include "platform/caixastexto.h"
#include "platform/db.h"
#include "platform/textpreview.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TextPrinter;
class QWidget;

namespace ImpressaoConsulta {

// Lays the quote out (title "ORÇAMENTO", the customer's CPF or CNPJ and RG
// or IE, no payment plan) on a new TextPrinter; the caller closes it.
void ImprimeOrcamento(TextPrinter &tp, qint64 numped, const QString &usuario, QSqlDatabase db = Db::main());
void ImprimeOrcamento(qint64 numped, const QString &usuario);

// The service order: weights in and out, plating and labour per gram. The
// print stores the first line's gold index as the order's index.
void ImprimeServico(TextPrinter &tp, qint64 numped, const QString &usuario, QSqlDatabase db = Db::main());
void ImprimeServico(qint64 numped, const QString &usuario);

struct CabecalhoLista
{
    QDate de, ate;
    QString operacao, faturamento, vendedor, usuario;
};
// "Relação de Pedidos": one line an order, then the count and the total.
void ImprimeLista(TextPrinter &tp, const CabecalhoLista &cab, const QList<QSqlRecord> &pedidos);
void ImprimeLista(const CabecalhoLista &cab, const QList<QSqlRecord> &pedidos);

// The photo sheet: A4 portrait, two columns of items, each with the
// product's picture (the folder's "logo.bmp" when the product has none),
// reference, quantity, order and customer, and a date line to fill in.
class FolhaFotos : public PrintablePages
{
public:
    struct Item
    {
        QString referencia;
        double qt = 0;
        qint64 numped = 0;
        int codcli = 0;
        QImage foto;
    };
    static FolhaFotos DoPedido(qint64 numped, QSqlDatabase db = Db::main());

    QList<Item> itens;
    static constexpr int kPorPagina = 16;   // 8 rows of 2

    int pageCount() const override;
    QPageLayout pageLayout() const override;
    QString documentTitle() const override { return QStringLiteral("Relatórios com Fotos"); }
    void paintPage(QPainter &painter, int index) const override;
    // The texts of page `index` (0-based) in their boxes, as painted.
    QList<CaixaDeTexto> caixas(int index) const;
    // What the print checker finds on the pages.
    QList<PrintFault> faltas() const;
};
void ImprimeComFoto(qint64 numped, QWidget *parent);

} // namespace ImpressaoConsulta
