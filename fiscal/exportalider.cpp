/*
 * Exports a period's goods entries as a text of '|'-separated records: the company first, then
 * suppliers, products, operation codes, and last each note followed by its items.
 * GravaArquivoLider chooses the rows and the order of the records, while EscritorLider turns each
 * Registro into record text and hands it to m_saida. The two are tied by column names: a field is
 * looked up by the name or alias its SELECT gives, so a rename must be made on both sides. Key
 * lists are read first, and the full rows then follow in batches.
 */
#include "exportalider.h"

#include "exportafortes.h"

#include "fiscal/comum.h"
#include "platform/db.h"

#include "platform/listachaves.h"
#include "stock/notaentrada.h"

#include <QHash>
#include <QSqlRecord>

namespace {

// A value as the file writes it: amounts with a decimal comma.
QString V(const Registro &r, const char *campo)
{
    // Only a non-null floating-point value gets the decimal comma, so 12.5 goes out as 12,5.
    // Nulls, integers and strings take the plain text path below, which keeps codes and numbers
    // stored as text as they are.
    const QVariant v = r.valor(QLatin1String(campo));
    if (!v.isNull() && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float))
        return NumeroCurto(v.toDouble(), QLatin1Char(','));
    return r.texto(QLatin1String(campo));
}

// A date as eight digits without separators: 5 March 2024 becomes 05032024. An invalid QDate gives
// empty text, so the field stays in its place with nothing in it.
QString D(const Registro &r, const char *campo)
{
    return r.data(QLatin1String(campo)).toString(QStringLiteral("ddMMyyyy"));
}

// These are the four letters themselves, not the control characters. Every record built here ends
// with them, and the writer is opened with SemQuebra.
const QString kFim = QStringLiteral("CRLF");

} // namespace

EscritorLider::EscritorLider(QIODevice *saida, const QDate &inicio, const QDate &fim)
    : m_saida(saida, GravadorRegistros::Fim::SemQuebra), m_inicio(inicio), m_fim(fim)
{
}

void EscritorLider::Grava0000(const Registro &e)
{
    const QString fmt = QStringLiteral("ddMMyyyy");
    m_saida.origem(QStringLiteral("do cadastro da empresa"));
    // The order of the pieces is the layout. The literals bring their own '|', and the empty
    // QString holds a blank field between the partner's CPF and the state; dropping it would shift
    // every later field by one.
    m_saida.grava(QStringLiteral("|0000|LFPD|001|001|01|") + CampoSeparado(m_inicio.toString(fmt)) + CampoSeparado(m_fim.toString(fmt))
                  + QStringLiteral("1|0|") + CampoSeparado(V(e, "razaosocial")) + CampoSeparado(V(e, "cnpjloja")) + CampoSeparado(V(e, "cpfsocio"))
                  + CampoSeparado(QString()) + CampoSeparado(V(e, "uf")) + CampoSeparado(V(e, "ieloja")) + CampoSeparado(V(e, "codmuni_ibge_cont"))
                  + CampoSeparado(V(e, "ie_municipal")) + CampoSeparado(V(e, "suframa")) + kFim);
}

// Each supplier gives two records, 0150 for identity and 0175 for address and telephones. The
// origin is set once and serves both.
void EscritorLider::Grava0150(const Registro &f)
{
    m_saida.origem(QStringLiteral("do fornecedor %1 (%2)").arg(V(f, "codfornec"), V(f, "fornecedor").trimmed()));
    QString r = QStringLiteral("|0150|");
    // The array's order is the order of the fields. Names such as cnpj, im, tel and fax are
    // aliases made by the supplier query in GravaArquivoLider, not columns of cadfornec.
    for (const char *c : {"codfornec", "fornecedor", "codpais", "cnpj", "cpf", "cei", "nit", "uf", "ie", "ie_st",
                          "codmunicipio", "im", "suframa"})
        r += CampoSeparado(V(f, c));
    m_saida.grava(r + kFim);
    // 0175 carries no supplier code, so only its position ties it to its supplier: it must come
    // straight after that supplier's 0150.
    r = QStringLiteral("|0175|");
    for (const char *c : {"cep", "endereco", "numero", "complemento", "bairro", "cep_caixapostal", "caixapostal", "tel",
                          "fax"})
        r += CampoSeparado(V(f, c));
    m_saida.grava(r + kFim);
}

void EscritorLider::Grava0200(const Registro &p)
{
    m_saida.origem(OrigemProduto(V(p, "codprod"), p.valor(QStringLiteral("descricao")).toString()));
    m_saida.grava(QStringLiteral("|0200|") + CampoSeparado(V(p, "codprod")) + CampoSeparado(V(p, "descricao")) + CampoSeparado(V(p, "codgenero"))
                  + CampoSeparado(V(p, "cod_lst")) + kFim);
}

void EscritorLider::Grava0400(const Registro &c)
{
    m_saida.origem(QStringLiteral("do CFOP %1").arg(V(c, "cfop")));
    m_saida.grava(QStringLiteral("|0400|") + CampoSeparado(V(c, "cfop")) + CampoSeparado(V(c, "descricao")) + kFim);
}

// Writes one C020 for the note's head and then one C300 per item, in the order of the list. With
// an empty list the head goes out alone.
void EscritorLider::GravaC020(const Registro &n, const QList<Registro> &itens)
{
    const QString nota = QStringLiteral("da nota de entrada %1 (série %2) do fornecedor %3")
                             .arg(V(n, "numnota"), V(n, "serie").trimmed(), V(n, "codfornec"));
    m_saida.origem(nota);
    // The two dates go through D and not V, so that they come out as ddMMyyyy like the header's.
    QString r = QStringLiteral("|C020|0|1|") + CampoSeparado(V(n, "codfornec")) + QStringLiteral("01|00|") + CampoSeparado(V(n, "serie"))
        + CampoSeparado(V(n, "numnota")) + CampoSeparado(D(n, "dtemissao")) + CampoSeparado(D(n, "dtentrada"));
    for (const char *c : {"cfop", "vltotalnf", "tipo_pgto", "vldesconto", "vlitens", "tipofrete", "vlfrete", "vlseguro",
                          "vloutras", "bsicms", "vlicms", "bs_st", "vl_st", "vlipi"})
        r += CampoSeparado(V(n, c));
    m_saida.grava(r + CampoSeparado(QString()) + kFim);
    int k = 0;
    for (const Registro &i : itens) {
        // The label uses k + 1 because k is only incremented when the record is built below. For
        // the first item k is 0, the label says item 1, and ++k then writes 1.
        m_saida.origem(OrigemProduto(V(i, "codprod"), i.valor(QStringLiteral("descricao")).toString())
                       + QStringLiteral(", item %1 ").arg(k + 1) + nota);
        QString s = QStringLiteral("|C300|") + CampoSeparado(QString::number(++k));
        for (const char *c : {"codprod", "prcompra", "qtent", "und", "vltotalnf", "vldesc"})
            s += CampoSeparado(V(i, c));
        // The trailing "||" leaves two empty fields between the Mercosul code and the cst.
        s += QStringLiteral("1|") + CampoSeparado(V(i, "NomenclaturaMercosul")) + QStringLiteral("||");
        // vl_icms is not among the columns the item query selects: LinhaDaEntrada must have been
        // run on the item before it gets here.
        for (const char *c : {"cst", "cfop", "bsicms", "aliqicms", "vl_icms", "bs_st", "aliqst", "vlst"})
            s += CampoSeparado(V(i, c));
        s += CampoSeparado(QString());
        for (const char *c : {"bsipi", "aliqipi", "vlipi"})
            s += CampoSeparado(V(i, c));
        m_saida.grava(s + kFim);
    }
}

namespace {

// Builds an SQL expression that strips '/', '-' and '.' from a column and names the result, so
// 12.345/6-7 is read as 1234567. Other characters, such as spaces and parentheses, stay. Both
// arguments are pasted into the SQL as they are, so pass column names and aliases written in the
// code, not data.
QString Limpo(const char *coluna, const char *nome)
{
    return QStringLiteral("REPLACE(REPLACE(REPLACE(%1, '/', ''), '-', ''), '.', '') %2")
        .arg(QLatin1String(coluna), QLatin1String(nome));
}

} // namespace

int GravaArquivoLider(const QDate &inicio, const QDate &fim, const QString &caminhoWindows,
                      const ProgressoArquivo &progresso, int lote)
{
    // Checked before the transaction starts and the file is opened, so a refused period throws
    // with neither of them touched.
    const QString recusa = ConferePeriodo(inicio, fim);
    if (!recusa.isEmpty())
        throw std::runtime_error(recusa.toStdString());
    // Bound in this order to the two marks of each "BETWEEN ? AND ?" below; both end dates are
    // included.
    const QVariantList periodo = {inicio, fim};
    // One snapshot for every statement the file is read with.
    Db::Transaction leitura;
    // When cadempresa has several rows, the one with the lowest codempresa heads the file.
    const auto empresa = Db::first(QStringLiteral("SELECT razaosocial, ") + Limpo("cnpj", "cnpjloja") + QStringLiteral(", ")
                                   + Limpo("cpfsocio1", "cpfsocio") + QStringLiteral(", uf, ") + Limpo("ie", "ieloja")
                                   + QStringLiteral(", codmuni_ibge_cont, ie_municipal, suframa FROM cadempresa"
                                                    " ORDER BY codempresa LIMIT 1"));
    // Only the notes that exist, each document once: none still being typed
    // at another station, no second entry of a document.
    const QString salvas = QStringLiteral(" AND ") + PrimeiraEntradaDoDocumento();
    // Only keys are held for the whole period. Their number is the total for the progress, and
    // their order, by entry date and then numtransent, is the one the notes are written in.
    const QList<qint64> notas = LeChaves(QStringLiteral("SELECT numtransent FROM nfentradas WHERE tipo IN ('A', 'AB')"
                                                        " AND dtentrada BETWEEN ? AND ?")
                                             + salvas + QStringLiteral(" ORDER BY dtentrada, numtransent"),
                                         periodo);
    const int total = int(notas.size());
    AvancaArquivo(progresso, 0, total);
    // Must be opened before the writer takes its device, and declared before it so that it is
    // destroyed after it.
    ArquivoTexto arquivo(caminhoWindows);
    arquivo.abre();
    // Written as read: each batch of rows goes to the file before the next
    // is read, so memory stays flat however long the period.
    EscritorLider e(arquivo.dispositivo(), inicio, fim);
    // Without a company row an empty Registro is passed, so the header record is still written and
    // the file keeps its first record.
    e.Grava0000(empresa ? Registro::de(*empresa) : Registro());
    // The key query and the batch query sort alike: the first puts the batches in order, the
    // second the rows inside a batch, since IN (...) promises no order. GROUP BY lists a supplier
    // once however many notes it has.
    PorLotes(
        QStringLiteral("SELECT cadfornec.codfornec, cadfornec.fornecedor, cadfornec.codpais, ") + Limpo("cadfornec.cgc", "cnpj")
            + QStringLiteral(", ") + Limpo("cadfornec.cpf", "cpf") + QStringLiteral(", ") + Limpo("cadfornec.cei", "cei")
            + QStringLiteral(", ") + Limpo("cadfornec.nit", "nit") + QStringLiteral(", cadfornec.uf, ")
            + Limpo("cadfornec.ie", "ie") + QStringLiteral(", ") + Limpo("cadfornec.ie_st", "ie_st")
            + QStringLiteral(", cadfornec.codmunicipio, ") + Limpo("cadfornec.insc_municipal", "im") + QStringLiteral(", ")
            + Limpo("cadfornec.suframa", "suframa") + QStringLiteral(", ") + Limpo("cadfornec.cep", "cep")
            + QStringLiteral(", cadfornec.endereco, ") + Limpo("cadfornec.numero", "numero")
            + QStringLiteral(", cadfornec.complemento, cadfornec.bairro, cadfornec.cep_caixapostal, cadfornec.caixapostal, ")
            + Limpo("cadfornec.tel1", "tel") + QStringLiteral(", ") + Limpo("cadfornec.tel2", "fax")
            + QStringLiteral(" FROM cadfornec WHERE cadfornec.codfornec IN (%1) ORDER BY cadfornec.codfornec"),
        LeChaves(QStringLiteral("SELECT cadfornec.codfornec FROM cadfornec, nfentradas"
                                " WHERE cadfornec.codfornec = nfentradas.codfornec AND nfentradas.dtentrada BETWEEN ? AND ?")
                     + salvas + QStringLiteral(" GROUP BY cadfornec.codfornec ORDER BY cadfornec.codfornec"),
                 periodo),
        lote, [&e](const QList<QSqlRecord> &linhas, const QList<qint64> &, int) {
            for (const QSqlRecord &r : linhas)
                e.Grava0150(Registro::de(r));
        });
    // Sorted by description, with codprod to settle equal descriptions. Both queries need the same
    // sort, or products would be out of order from one batch to the next.
    PorLotes(QStringLiteral("SELECT cadprod.codprod, cadprod.descricao, cadprod.codgenero, cadprod.cod_lst FROM cadprod"
                            " WHERE cadprod.codprod IN (%1) ORDER BY cadprod.descricao, cadprod.codprod"),
             LeChaves(QStringLiteral("SELECT cadprod.codprod FROM cadprod, nfentradasitens, nfentradas"
                                     " WHERE cadprod.codprod = nfentradasitens.codprod"
                                     " AND nfentradas.numtransent = nfentradasitens.numtransent"
                                     " AND nfentradas.dtentrada BETWEEN ? AND ?")
                          + salvas + QStringLiteral(" GROUP BY cadprod.codprod ORDER BY cadprod.descricao, cadprod.codprod"),
                      periodo),
             lote, [&e](const QList<QSqlRecord> &linhas, const QList<qint64> &, int) {
                 for (const QSqlRecord &r : linhas)
                     e.Grava0200(Registro::de(r));
             });
    // The operation codes are a short list (the CFOP table's).
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT cadcfop.cfop, cadcfop.descricao FROM nfentradas, cadcfop"
                                                       " WHERE nfentradas.cfop = cadcfop.cfop"
                                                       " AND nfentradas.dtentrada BETWEEN ? AND ?")
                                            + salvas
                                            + QStringLiteral(" GROUP BY cadcfop.cfop ORDER BY cadcfop.descricao, cadcfop.cfop"),
                                        periodo))
        e.Grava0400(Registro::de(r));
    PorLotes(QStringLiteral("SELECT * FROM nfentradas WHERE numtransent IN (%1) ORDER BY dtentrada, numtransent"), notas,
             lote, [&](const QList<QSqlRecord> &cabecalhos, const QList<qint64> &chaves, int antes) {
                 // Reports the notes finished before this batch, so the count moves by batch and
                 // not by note.
                 AvancaArquivo(progresso, antes, total);
                 // Each item by its line's figures (LinhaDaEntrada); the ICMS
                 // value is the rate applied to the line's base: rate x base / 100.
                 QHash<qint64, QList<Registro>> itens;
                 // Reads the items of the whole batch with one query instead of one per note. The
                 // placeholders and the values both come from chaves, so their counts agree.
                 for (const QSqlRecord &r : Db::rows(
                          QStringLiteral("SELECT i.numtransent chave, i.codprod, i.prcompra, i.qtent, p.und, i.vltotalnf,"
                                         " i.vldesc, p.NomenclaturaMercosul, p.cst, i.cfop, i.bsicms, i.aliqicms,"
                                         " i.bs_st, i.aliqst, i.vlst,"
                                         " i.bsipi, i.aliqipi, i.vlipi FROM nfentradasitens i"
                                         " JOIN cadprod p ON p.codprod = i.codprod WHERE i.numtransent IN (%1)"
                                         " ORDER BY i.numtransent, i.codent")
                              .arg(Db::placeholders(chaves.size())),
                          Db::values(chaves)))
                 {
                     Registro i = Registro::de(r);
                     // Turns figures stored per unit into the line's: a discount of 0.50 on a
                     // quantity of 10 becomes 5.00. It must run once per item, before the item is
                     // stored for writing.
                     LinhaDaEntrada(i);
                     // Column 0 is "chave", the item's numtransent. As rows arrive sorted by
                     // codent within a note, each list keeps that order.
                     itens[r.value(0).toLongLong()] << i;
                 }
                 for (const QSqlRecord &c : cabecalhos) {
                     const Registro n = Registro::de(c);
                     // value() gives an empty list for a note without items, which is then written
                     // as a head alone.
                     e.GravaC020(n, itens.value(n.valor(QStringLiteral("numtransent")).toLongLong()));
                 }
             });
    AvancaArquivo(progresso, total, total);
    // Reached only when every record has been written; an exception in any step above leaves the
    // function before it.
    arquivo.conclui();
    leitura.commit();
    return e.quantidade();
}
