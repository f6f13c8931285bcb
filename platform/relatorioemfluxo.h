#pragma once
#include "platform/graphicreport.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

// The rows of a long list, read in their order from any row on.
class FonteDeLinhas
{
public:
    virtual ~FonteDeLinhas() = default;
    // Starts (again) at row `inicio` of the list, counting from 0.
    virtual void abre(int inicio) = 0;
    // The next row's values, in the report's column order; false at the end.
    virtual bool proxima(QVariantList &valores) = 0;
    // How many rows the list is expected to have (for a progress bar); -1
    // when the source does not know.
    virtual int estimativa() const { return -1; }
};

// `passo(feitos, total)`: progress of a long run; false stops it.
using PassoRelatorio = std::function<bool(int, int)>;

// A band report of one line a row (no groups, no record blocks) over a list
// too long to hold: the rows are never all in memory. prepara() reads the
// list once for what the pages need beforehand (the count, the sums, the
// widest value of each fixed-width column, so that every page has the same
// columns and "Página x de y" is known); each page is then laid out from
// its own rows, read as it is painted, and forgotten. Pages painted in order
// (a PDF, a printer) read the list once more from start to end; a page
// painted out of order (the preview) reads its own rows.
class RelatorioEmFluxo : public PrintablePages
{
public:
    // `modelo`: the title, subtitles, columns and options, with no rows.
    RelatorioEmFluxo(const GraphicReport &modelo, std::unique_ptr<FonteDeLinhas> fonte);
    ~RelatorioEmFluxo() override;

    // What prepara() found.
    struct Medida
    {
        int linhas = 0;
        QList<double> somas;   // per column; 0 where the column is not summed
    };
    // Called by prepara() once the list was read, to change the head (a
    // subtitle showing the total).
    void setAposMedir(std::function<void(GraphicReport &, const Medida &)> ajusta) { m_ajusta = std::move(ajusta); }
    // Reads the list once. False when `passo` stopped it: nothing to print.
    bool prepara(const PassoRelatorio &passo = {});
    const Medida &medida() const { return m_medida; }

    int pageCount() const override;
    QPageLayout pageLayout() const override;
    QString documentTitle() const override;
    void paintPage(QPainter &painter, int index) const override;

    // Each page as GraphicReport::pageTexts gives it for the whole list.
    QList<QStringList> pageTexts() const;
    // What the pages would cut, as GraphicReport::printFaults finds it for
    // the whole list (the head's faults once, on page 1). Reads the list
    // once more.
    QList<PrintFault> printFaults() const;
    // The preview; the print checker, when on, gets the report's faults first.
    int showPreview(QWidget *parent = nullptr) const;

private:
    // The report of page `index`'s rows and the page of it that is `index`.
    GraphicReport pagina(int index, int *dentro) const;
    int porPagina() const;
    int paginasDeDados() const;

    GraphicReport m_original;   // as given: prepara() starts from it again
    GraphicReport m_modelo;     // with the widths and the total of the list
    std::function<void(GraphicReport &, const Medida &)> m_ajusta;
    std::unique_ptr<FonteDeLinhas> m_fonte;
    Medida m_medida;
    bool m_preparado = false;
    mutable int m_proxima = -1;
    mutable int m_paginas = -1;   // the row the open read hands next; -1: none open
};
