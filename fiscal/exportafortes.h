#pragma once
#include "arquivotexto.h"

#include <QDate>
#include <QList>

class QIODevice;

// The export of the period's fiscal movement to the Fortes accounting
// system: '|'-separated records, CR LF between records, none after the last.
struct PeriodoFortes
{
    QDate inicio, fim;
    bool entradas = true;
    bool saidas = true;
};

class EscritorFortes
{
public:
    EscritorFortes(QIODevice *saida, const Registro &empresa, const PeriodoFortes &periodo, const QDate &hoje);
    void GravaCAB();
    void GravaPAR(const Registro &participante);
    void GravaPRO(const Registro &produto);
    void GravaOUM(const Registro &produto);
    // A note: NFM, then for every item PNM, INM and SNM.
    void GravaNota(const Registro &nota, bool saida, const QList<Registro> &itens);
    void GravaTRA();
    // Records written so far.
    int quantidade() const { return m_saida.quantidade(); }

private:
    GravadorRegistros m_saida;
    Registro m_empresa;
    PeriodoFortes m_periodo;
    QDate m_hoje;
};

// Writes C:\bkp\SistemaForte.fs (or the given path) from the database as
// it reads it, `lote` notes (participants, products) at a time, so memory
// stays flat however long the period; returns the number of records. The
// period must be valid (checked first). `progresso` sees the notes read;
// cancelling leaves the file as it was.
int GravaArquivoFortes(const PeriodoFortes &periodo,
                       const QString &caminhoWindows = QStringLiteral("C:\\bkp\\SistemaForte.fs"),
                       const ProgressoArquivo &progresso = {}, int lote = 500);

// A goods entry's item as the files carry it (Fortes, Líder): the figures
// of its line. The entry screen stores an item's discount, taxes and bases
// per unit of the product, and a total that carries the taxes; a file's
// item carries the line's (unit x quantity, to the centavo) and, as its
// value, the line's goods (quantity x price), so that the items add up to
// their note's head ("Vl Itens", "Valor IPI", "Valor Substituição"...). The
// unit price and the unit accounting cost stay as they are, and
// "custounitario" (the unit price with the unit's IPI) is what the Fortes
// item writes as its unit cost. `vl_icms` is the rate applied to the line's
// ICMS base.
void LinhaDaEntrada(Registro &item);

// The telephone of a participant as its record writes it: "0" and the area
// code, and the number (the whole of a mobile's nine digits).
struct TelefoneFortes
{
    QString ddd, numero;
};
TelefoneFortes PartesDoTelefone(const QString &tel1);

// A period that can be exported: both dates valid and in order. The
// refusal's text, or empty.
QString ConferePeriodo(const QDate &inicio, const QDate &fim);
