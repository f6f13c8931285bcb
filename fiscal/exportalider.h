#pragma once
#include "arquivotexto.h"

#include <QDate>
#include <QList>

class QIODevice;

// The export of the period's purchase entries to the Líder fiscal system:
// each record "|code|" + fields each followed by "|", ending with the four
// letters "CRLF"; records apart by CR LF, none after the last. Amounts with
// a decimal comma.
class EscritorLider
{
public:
    EscritorLider(QIODevice *saida, const QDate &inicio, const QDate &fim);
    void Grava0000(const Registro &empresa);
    // A supplier: |0150| and its address |0175|.
    void Grava0150(const Registro &fornecedor);
    void Grava0200(const Registro &produto);
    void Grava0400(const Registro &cfop);
    // An entry note |C020| and its items |C300| numbered from 1.
    void GravaC020(const Registro &nota, const QList<Registro> &itens);
    // Records written so far.
    int quantidade() const { return m_saida.quantidade(); }

private:
    GravadorRegistros m_saida;
    QDate m_inicio, m_fim;
};

// Writes C:\bkp\LiderEntradas.txt (or the given path) from the database as
// it reads it, `lote` entry notes (suppliers, products) at a time, so memory
// stays flat however long the period; returns the number of records. The
// period must be valid (checked first). `progresso` sees the entry notes
// read; cancelling leaves the file as it was.
int GravaArquivoLider(const QDate &inicio, const QDate &fim,
                      const QString &caminhoWindows = QStringLiteral("C:\\bkp\\LiderEntradas.txt"),
                      const ProgressoArquivo &progresso = {}, int lote = 500);
