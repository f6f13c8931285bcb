#pragma once
#include "arquivotexto.h"
#include "totaisnota.h"

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

class QIODevice;

// The NF-e import text file of the outside issuer: '|'-separated records
// named after the groups of the NF-e layout, CR LF after every record.
// The writer streams: a note and its items are written and forgotten. A
// note's products, discount and value are those of CalculaTotaisNota over
// the items written, and each item carries its share of the discount,
// freight, insurance, ICMS ST, IPI and import tax: the totals record adds up
// what the items carry. A note the items cannot add up to is refused
// (std::runtime_error naming the note): a discount past the products, other
// expenses (the items' record has no place for them) or an ICMS ST with no
// item whose CST takes it.
class EscritorNFe
{
public:
    // `finalidade` is the emission purpose code ("1" normal, "2"
    // complementary, "3" adjustment); `hoje` the date written as the exit date.
    EscritorNFe(QIODevice *saida, const Registro &empresa, const Registro &parametros, const QString &finalidade,
                const QDate &hoje);
    void cabecalho(int notas);
    void nota(const Registro &nota, const QList<Registro> &itens);

private:
    // What the items of a note carry, in centavos as written.
    struct TotaisItens
    {
        qint64 produtos = 0, desconto = 0, frete = 0, seguro = 0, baseICMS = 0, icms = 0, baseST = 0, st = 0,
               ipi = 0, ii = 0, pis = 0, cofins = 0;
    };
    // The note's item `k` (numbered `n` in the file), with its products and
    // its shares of the note's figures (`tot`).
    void item(int n, const Registro &i, const TotaisNota &tot, int k, TotaisItens &soma);
    GravadorRegistros m_saida;
    Registro m_empresa, m_parametros;
    QString m_finalidade;
    QDate m_hoje;
};

using NotaComItens = std::pair<Registro, QList<Registro>>;
// The whole file of the given notes.
QByteArray ArquivoNFe(const Registro &empresa, const Registro &parametros, const QString &finalidade, const QDate &hoje,
                      const QList<NotaComItens> &notas);

// Writes the workstation's queued notes into the file (C:\NOTAFISCAL.txt by
// default), reading them from the database a batch at a time. Returns the
// number of notes written. Throws Db::Error or std::runtime_error
// (ArquivoCancelado when `progresso` cancels); the file is then left as it was.
int GravaArquivoNFe(const QString &estacao, const QString &finalidade,
                    const QString &caminhoWindows = QStringLiteral("C:\\NOTAFISCAL.txt"), int lote = 500,
                    const ProgressoArquivo &progresso = {});
