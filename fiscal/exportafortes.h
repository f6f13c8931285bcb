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

private:
    GravadorRegistros m_saida;
    Registro m_empresa;
    PeriodoFortes m_periodo;
    QDate m_hoje;
};

struct NotaFortes
{
    Registro nota;
    QList<Registro> itens;
};
struct BlocoFortes
{
    QList<Registro> participantes, produtos;
    QList<NotaFortes> notas;
};
// The whole file from its rows.
QByteArray ArquivoFortes(const Registro &empresa, const PeriodoFortes &periodo, const QDate &hoje,
                         const BlocoFortes &entradas, const BlocoFortes &saidas);

// Writes C:\bkp\SistemaForte.fs (or the given path) from the database;
// returns the number of records. The period must be valid (checked first).
// `progresso` sees the notes read; cancelling leaves no file.
int GravaArquivoFortes(const PeriodoFortes &periodo,
                       const QString &caminhoWindows = QStringLiteral("C:\\bkp\\SistemaForte.fs"),
                       const ProgressoArquivo &progresso = {});

// A period that can be exported: both dates valid and in order. The
// refusal's text, or empty.
QString ConferePeriodo(const QDate &inicio, const QDate &fim);
