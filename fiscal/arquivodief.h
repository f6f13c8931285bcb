#pragma once
#include "arquivotexto.h"

#include <QDate>
#include <QList>
#include <QString>

class QIODevice;

// The DIEF declaration of the state tax authority: fixed-width records, CR LF
// between records and none after the last.
struct DeclaracaoDIEF
{
    QDate inicio, fim;
    int tipo = 0;         // 0 "DIEF", 1 "Inventário"
    int finalidade = 0;   // 0 "Normal", 1 "Retificação"
    QString motivo = QStringLiteral("01");
};

// The reason codes of the "Motivo da Declaração:" items, in their order.
QStringList MotivosDIEF();
QString CodigoMotivo(int item);

class EscritorDIEF
{
public:
    EscritorDIEF(QIODevice *saida, const Registro &empresa, const DeclaracaoDIEF &declaracao);
    void GravaEMP();
    void GravaCTD();
    void GravaPRD(const Registro &produto);
    // A supplier's entry and its total (GravaTOT).
    void GravaPAR(const Registro &entrada);
    void GravaFIM();

private:
    void GravaTOT(const Registro &entrada);
    GravadorRegistros m_saida;
    Registro m_empresa;
    DeclaracaoDIEF m_declaracao;
};

// The whole file from its rows.
QByteArray ArquivoDIEF(const Registro &empresa, const DeclaracaoDIEF &declaracao, const QList<Registro> &produtos,
                       const QList<Registro> &entradas);

// Checks what the file needs before it is opened: both dates, a period that
// is not empty and a numeric collection regime; the refusal's text, or empty.
QString ConfereDIEF(const Registro &empresa, const DeclaracaoDIEF &declaracao);

// The company row as the file reads it (first row of cadempresa).
Registro EmpresaDIEF();
// Writes C:\DIEF.txt (or the given path) from the database; returns the
// number of records. Throws Db::Error or std::runtime_error.
// `progresso` sees the products and entries written; cancelling leaves no file.
int GravaArquivoDIEF(const DeclaracaoDIEF &declaracao, const QString &caminhoWindows = QStringLiteral("C:\\DIEF.txt"),
                     const ProgressoArquivo &progresso = {});
