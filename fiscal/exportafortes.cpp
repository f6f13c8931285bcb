/*
 * Exports the entry and exit notes of a period as a text file of records whose fields are
 * separated by '|'. GravaArquivoFortes checks the period, opens one transaction and the file, and
 * has EscritorFortes write the CAB record, the blocks asked for and the closing TRA. GravaBloco
 * serves both blocks: a FonteBloco supplies the SQL, key lists are read first and the rows follow
 * in batches. Exit columns are renamed to the entry's names, so GravaNota writes either kind, but
 * LinhaDaEntrada or FigurasDaSaida must first have turned the items into line values.
 */
#include "exportafortes.h"

#include <algorithm>
#include <functional>

#include "fiscal/comum.h"
#include "fiscal/notaalteravel.h"
#include "fiscal/regrasnf.h"
#include "fiscal/totaisnota.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/documentos.h"

#include "platform/listachaves.h"
#include "platform/leituranumeros.h"
#include "platform/textointeiro.h"
#include "stock/notaentrada.h"

#include <QHash>
#include <QLocale>
#include <QSqlRecord>

namespace {

// An invalid date formats as empty text in Qt, so its field stays in the record with nothing in it
// and the later fields keep their places.
QString DataAAAAMMDD(const Registro &r, const char *campo)
{
    return r.data(QLatin1String(campo)).toString(QStringLiteral("yyyyMMdd"));
}

// The document's own number: an NF-e's from its access key of 44 digits
// (the nine digits of the number, positions 26 to 34; the key's first nine
// are its state, month and issuer, the same for a whole month's notes),
// else numnota.
QString NumeroDoDocumento(const QString &chave, const QString &numnota)
{
    const QString k = chave.trimmed();
    // Anything but 44 plain digits is not taken for an access key, and the number typed on the
    // note is used as it stands.
    if (ContaCaracteres(k) != 44 || !SoDigitos(k))
        return numnota;
    // Offset 25 counts from zero, so it is the key's position 26.
    QString numero = TrechoInteiro(k, 25, 9);
    // Drops the zeros on the left but keeps a last one: "000001234" becomes "1234", and nine zeros
    // become "0" instead of empty text.
    while (numero.startsWith(QLatin1Char('0')) && numero != QLatin1String("0"))
        numero.remove(0, 1);
    return numero;
}

} // namespace

// Splits a phone into area code, with a 0 put before it, and number. "(11)2222-3333" has ten
// digits and gives "011" and "22223333". "(11)2222" has six, so it is cut by position: characters
// 1 and 2 are the area code and up to eight from character 4 are the number, which gives "011" and
// "2222".
TelefoneFortes PartesDoTelefone(const QString &tel1)
{
    // A phone with its area code: ten digits, or eleven for a mobile, the
    // two of the area code first and the number whole after them.
    QString digitos;
    for (const QChar c : tel1)
        if (c.isDigit())
            digitos += c;
    const qsizetype n = ContaCaracteres(digitos);
    if (n == 10 || n == 11)
        return {QStringLiteral("0") + TrechoInteiro(digitos, 0, 2), TrechoInteiro(digitos, 2)};
    // Anything else as the layout reads it: "(dd)nnnnnnnn".
    return {QStringLiteral("0") + TrechoInteiro(tel1, 1, 2), TrechoInteiro(tel1, 4, 8)};
}

// Turns an entry item's amounts, stored per unit, into line values in place. With qtent 3,
// prcompra 10.00 and vlipi 0.50, custounitario becomes 10.50, vltotalnf 30.00 and vlipi 1.50. The
// order matters: the unit cost needs vlipi before it is multiplied, and the ICMS needs bsicms
// after it. Call it once for each record, since a second call would multiply by the quantity
// again.
void LinhaDaEntrada(Registro &i)
{
    const double quantidade = i.numero(QStringLiteral("qtent"));
    // Rounds after multiplying, so that a unit price with more than two decimals loses nothing
    // before the line is complete.
    const auto linha = [quantidade](double unitario) { return double(Centavos(unitario * quantidade)) / 100.0; };
    i.define(QStringLiteral("custounitario"),
             NumeroCurto(i.numero(QStringLiteral("prcompra")) + i.numero(QStringLiteral("vlipi"))));
    // The item's value is its goods, quantity x price, as the head's "Vl
    // Itens" sums them (the total the screen stores carries the taxes too);
    // its discount and taxes go in their own fields.
    if (i.contem(QStringLiteral("vltotalnf")))
        i.define(QStringLiteral("vltotalnf"), linha(i.numero(QStringLiteral("prcompra"))));
    // A column the query did not select is passed over, as vldesc is with the items of kEntradas,
    // and a NULL stays NULL instead of turning into 0.00.
    for (const char *coluna : {"vldesc", "vlipi", "vlst", "bsicms", "bsipi", "bs_st"}) {
        const QString c = QLatin1String(coluna);
        if (i.contem(c) && !i.nulo(c))
            i.define(c, linha(i.numero(c)));
    }
    // Empty where the rate or the base is, as the product of the two is.
    if (i.contem(QStringLiteral("aliqicms")))
        i.define(QStringLiteral("vl_icms"),
                 i.nulo(QStringLiteral("aliqicms")) || i.nulo(QStringLiteral("bsicms"))
                     ? QVariant()
                     : QVariant(double(Centavos(i.numero(QStringLiteral("bsicms"))
                                                * i.numero(QStringLiteral("aliqicms")) / 100.0))
                                / 100.0));
}

// Returns the message to show, or empty text when the period can be used. Validity is tested
// before the order of the dates, since comparing an invalid date says nothing useful. The same day
// at both ends is accepted.
QString ConferePeriodo(const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return QStringLiteral("Informe datas válidas para o período.");
    if (inicio > fim)
        return QStringLiteral("A data inicial é posterior à data final.");
    return {};
}

// Today's date comes from the caller and is not read here; GravaCAB puts it in the header beside
// the period.
EscritorFortes::EscritorFortes(QIODevice *saida, const Registro &empresa, const PeriodoFortes &periodo,
                               const QDate &hoje)
    : m_saida(saida, GravadorRegistros::Fim::SemQuebra), m_empresa(empresa), m_periodo(periodo), m_hoje(hoje)
{
}

void EscritorFortes::GravaCAB()
{
    // A fixed Brazilian locale, so that the month's name does not change with the machine's
    // settings.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString mes = br.monthName(m_periodo.inicio.month()) + QLatin1Char('/') + QString::number(m_periodo.inicio.year());
    // The text names the month of the first day, even when the period runs on into later months.
    // With neither block asked for it stays empty.
    QString descricao;
    if (m_periodo.entradas && m_periodo.saidas)
        descricao = QStringLiteral("Saídas e Entradas de ") + mes;
    else if (m_periodo.saidas)
        descricao = QStringLiteral("Saídas de ") + mes;
    else if (m_periodo.entradas)
        descricao = QStringLiteral("Entradas de ") + mes;
    const QString fmt = QStringLiteral("yyyyMMdd");
    m_saida.grava(QStringLiteral("CAB|16|Quelvar - Sistemas|") + CampoSeparado(m_hoje.toString(fmt)) + QStringLiteral("DORVE|")
                  + CampoSeparado(m_periodo.inicio.toString(fmt)) + CampoSeparado(m_periodo.fim.toString(fmt)) + descricao);
}

// Writes a participant, supplier or customer alike, because ColunasParticipante gives both the
// same column names. Fields are known by their place alone: one that is empty must still be
// written, and a new one moves those after it.
void EscritorFortes::GravaPAR(const Registro &p)
{
    auto t = [&p](const char *c) { return p.texto(QLatin1String(c)); };
    const TelefoneFortes tel = PartesDoTelefone(t("tel1"));
    // The label says whose record comes next, so it is set before grava.
    m_saida.origem(QStringLiteral("do participante %1 (%2)").arg(t("codpart"), t("nome").trimmed()));
    // Of codmunicipio five characters go out, after the first two are skipped: "1234567" gives
    // "34567". The last field, codpais, takes no separator after it.
    m_saida.grava(QStringLiteral("PAR|") + CampoSeparado(t("codpart")) + CampoSeparado(t("nome")) + CampoSeparado(t("uf")) + CampoSeparado(t("cnpj")) + CampoSeparado(t("ie"))
                  + CampoSeparado(t("im")) + QStringLiteral("N|").repeated(8) + CampoSeparado(t("TipoLogradouro")) + CampoSeparado(t("endereco"))
                  + CampoSeparado(t("numero")) + CampoSeparado(t("complemento")) + CampoSeparado(t("TipoBairro")) + CampoSeparado(t("bairro")) + CampoSeparado(t("cep"))
                  + CampoSeparado(TrechoInteiro(t("codmunicipio"), 2, 5)) + CampoSeparado(tel.ddd) + CampoSeparado(tel.numero)
                  + CampoSeparado(t("suframa")) + QStringLiteral("N|") + CampoSeparado(t("CodContaPrestador")) + CampoSeparado(t("CodContaTomador"))
                  + t("codpais"));
}

// The description is cut to 60 characters in the record, while the label for the writer receives
// it whole.
void EscritorFortes::GravaPRO(const Registro &p)
{
    auto t = [&p](const char *c) { return p.texto(QLatin1String(c)); };
    m_saida.origem(OrigemProduto(t("codprod"), p.valor(QStringLiteral("descricao")).toString()));
    m_saida.grava(QStringLiteral("PRO|") + CampoSeparado(t("CodFortes")) + CampoSeparado(CortaInteiro(t("descricao"), 60)) + CampoSeparado(t("codprod"))
                  + CampoSeparado(t("NomenclaturaMercosul")) + CampoSeparado(t("und")) + CampoSeparado(t("UndMedDIEF")) + CampoSeparado(t("UndMedCENFOP"))
                  + CampoSeparado(t("ClasificFiscalFortes")) + CampoSeparado(t("GrupoFortes")) + CampoSeparado(t("codgenero")) + t("ean13"));
}

// Pairs the product's unit with its equivalent one. It is fed by the same statement as GravaPRO,
// so each product written there has its OUM record too.
void EscritorFortes::GravaOUM(const Registro &p)
{
    m_saida.origem(OrigemProduto(p.texto(QStringLiteral("codprod")), p.valor(QStringLiteral("descricao")).toString()));
    m_saida.grava(QStringLiteral("OUM|") + CampoSeparado(p.texto(QStringLiteral("CodFortes"))) + CampoSeparado(p.texto(QStringLiteral("und")))
                  + p.texto(QStringLiteral("UndEquivalenteFortes")));
}

// Writes one NFM record for the note and then PNM, INM and SNM for each item, in that order. The
// figures are written as they come, so notes and items must already hold line values in reais. A
// note without items yields its NFM alone.
void EscritorFortes::GravaNota(const Registro &n, bool saida, const QList<Registro> &itens)
{
    auto t = [&n](const char *c) { return n.texto(QLatin1String(c)); };
    QString inicio = QStringLiteral("NFM|") + CampoSeparado(t("codpart"));
    if (saida) {
        // In the exit query EspecieDocumento is another name for ChaveNFe, so text in it means
        // that the note has an access key. Such a note goes out as NFE with the aidf field empty
        // and its number read from the key; the others go out as NF1 with their aidf and numnota.
        const bool comChave = !t("EspecieDocumento").isEmpty();
        inicio += QStringLiteral("S|") + (comChave ? QStringLiteral("NFE||") : QStringLiteral("NF1|") + CampoSeparado(t("aidf")))
            + QStringLiteral("S|") + CampoSeparado(t("serie")) + CampoSeparado(QString())
            + CampoSeparado(comChave ? NumeroDoDocumento(t("ChaveNFe"), t("numnota")) : t("numnota"));
    } else {
        // For an entry EspecieDocumento is the note's own column and is written as stored; its
        // number comes from the key when the kind is NFE.
        const bool nfe = t("EspecieDocumento") == QLatin1String("NFE");
        inicio += QStringLiteral("E|") + CampoSeparado(t("EspecieDocumento")) + QStringLiteral("S|") + CampoSeparado(QString()) + CampoSeparado(t("serie"))
            + CampoSeparado(QString()) + CampoSeparado(nfe ? NumeroDoDocumento(t("ChaveNFe"), t("numnota")) : t("numnota"));
    }
    const QString vazio10 = QStringLiteral("|").repeated(10);
    // Kept apart because each item's label is built on it, as "do item 1 " followed by the note's.
    const QString nota = OrigemNota(t("numnota"), t("serie"));
    m_saida.origem(nota);
    // The PIS and Cofins bases pass through NumeroFixo and so show two decimals, while the other
    // amounts are written as the record's own text. The literal runs of separators and zeros hold
    // the places of fields this export does not fill, so their counts must not change.
    m_saida.grava(inicio + QStringLiteral("||") + CampoSeparado(DataAAAAMMDD(n, "dtemissao")) + CampoSeparado(QString()) + CampoSeparado(DataAAAAMMDD(n, "dtentrada"))
                  + CampoSeparado(t("codfornec")) + vazio10 + CampoSeparado(t("vlitens")) + CampoSeparado(t("vlfrete")) + CampoSeparado(t("vlseguro")) + CampoSeparado(t("vloutras"))
                  + QStringLiteral("0.00|0.00|") + CampoSeparado(t("vlipi")) + CampoSeparado(t("vl_st")) + QStringLiteral("0.00|")
                  + CampoSeparado(t("vldesconto")) + CampoSeparado(t("vltotalnf")) + CampoSeparado(t("QtItens")) + CampoSeparado(t("SubstRecolher"))
                  + CampoSeparado(t("AntcipadoRecolher")) + CampoSeparado(t("DiferencialAliq")) + CampoSeparado(t("VlContStRecolher")) + CampoSeparado(t("VlStRecolher"))
                  + CampoSeparado(t("VlAntecipadoREcolher")) + QStringLiteral("N|||") + CampoSeparado(DataAAAAMMDD(n, "DtEntradaEstado"))
                  + (n.valor(QStringLiteral("tipofrete")).toInt() != 0 ? QStringLiteral("D|") : QStringLiteral("R|"))
                  + (n.valor(QStringLiteral("tipo_pgto")).toInt() != 0 ? QStringLiteral("P|") : QStringLiteral("V|"))
                  + QStringLiteral("||") + CampoSeparado(NumeroFixo(n.numero(QStringLiteral("vlBaseCofins")), 2))
                  + CampoSeparado(NumeroFixo(n.numero(QStringLiteral("vlBasePIS")), 2)) + QStringLiteral("0|").repeated(6)
                  + QStringLiteral("||||") + QStringLiteral("N|||") + t("ChaveNFe"));
    // Comes from the company and not from the note. Without a company row the record is empty, the
    // comparison fails and the flag is N.
    const QString regime = m_empresa.texto(QStringLiteral("regrecolhimento")) == QLatin1String("7") ? QStringLiteral("S|")
                                                                                                   : QStringLiteral("N|");
    // Built once, outside the loop, because it draws on the note's own totals and rate and on
    // nothing of the item; the same text follows each PNM.
    const QString inm = QStringLiteral("INM|") + CampoSeparado(t("vltotalnf")) + CampoSeparado(t("uf")) + CampoSeparado(t("cfop")) + CampoSeparado(QString())
        + CampoSeparado(t("bsicms")) + CampoSeparado(t("AliqICMS")) + CampoSeparado(t("vlicms")) + CampoSeparado(t("VlIsentasICMS")) + CampoSeparado(t("VlOutrasICMS"))
        + CampoSeparado(t("bsipi")) + CampoSeparado(t("vlipi")) + CampoSeparado(t("VlIsentasIPI")) + CampoSeparado(t("VlOutrasIPI")) + regime.repeated(4);
    int k = 0;
    for (const Registro &i : itens) {
        auto ti = [&i](const char *c) { return i.texto(QLatin1String(c)); };
        // Counted from 1 and set once for the three records of the item.
        m_saida.origem(QStringLiteral("do item %1 ").arg(++k) + nota);
        // An entry's item carries its unit cost apart (LinhaDaEntrada): its IPI is the line's.
        const QString custo = i.contem(QStringLiteral("custounitario"))
            ? i.texto(QStringLiteral("custounitario"))
            : NumeroCurto(i.numero(QStringLiteral("prcompra")) + i.numero(QStringLiteral("vlipi")));
        // Quantity and price carry the entry's names for exits too (qtent, prcompra), through the
        // aliases of kSaidas. Some values go out twice, as bs_st, vlipi, CSTPisCofins and the cost
        // do, since the layout has more than one place for them.
        m_saida.grava(QStringLiteral("PNM|") + CampoSeparado(ti("CodFortes")) + CampoSeparado(ti("cfop")) + CampoSeparado(QString()) + CampoSeparado(ti("CSTA"))
                      + CampoSeparado(ti("cst")) + CampoSeparado(ti("und")) + CampoSeparado(ti("qtent")) + CampoSeparado(ti("vltotalnf")) + CampoSeparado(ti("vlipi"))
                      + CampoSeparado(ti("TipoTributacao")) + CampoSeparado(ti("bsicms")) + CampoSeparado(ti("aliqicms")) + CampoSeparado(ti("bs_st"))
                      + CampoSeparado(ti("TipoRecolhimento")) + CampoSeparado(ti("TipoSubstituicao")) + CampoSeparado(ti("vlcustocont")) + CampoSeparado(ti("aliqst"))
                      + CampoSeparado(ti("bs_st")) + CampoSeparado(ti("vlst")) + QStringLiteral("0|").repeated(10) + QStringLiteral("3|")
                      + CampoSeparado(ti("bsipi")) + CampoSeparado(ti("vlipi")) + QStringLiteral("49|") + CampoSeparado(ti("CSTPisCofins"))
                      + CampoSeparado(ti("CSTPisCofins")) + CampoSeparado(custo) + CampoSeparado(custo));
        m_saida.grava(inm);
        // The substitution figures of the same item again, in a record of their own; vlst closes
        // it without a separator.
        m_saida.grava(QStringLiteral("SNM|") + CampoSeparado(ti("TipoSubstituicao")) + CampoSeparado(ti("vlcustocont")) + CampoSeparado(ti("aliqst"))
                      + CampoSeparado(ti("bs_st")) + QStringLiteral("0|0|") + ti("vlst"));
    }
}

// Must be the last record: it carries the number of records in the file, and the 1 added is TRA
// itself, so after 10 records it says 11. The label is emptied first because the trailer belongs
// to no participant, product or note.
void EscritorFortes::GravaTRA()
{
    m_saida.origem({});
    m_saida.grava(QStringLiteral("TRA|") + QString::number(m_saida.quantidade() + 1));
}

namespace {

// Builds the SELECT list for either participant table; the caller adds FROM, the keys and the
// order. The aliases are the names GravaPAR reads. The cpf is taken when the cnpj column is NULL.
QString ColunasParticipante(const char *tabela, const char *nome, const char *cnpj)
{
    const QString t = QLatin1String(tabela);
    // Strips slashes, hyphens and dots on the server: "12.345/6-7" arrives as "1234567".
    auto limpo = [&t](const QString &expr) {
        return QStringLiteral("REPLACE(REPLACE(REPLACE(%1, '/', ''), '-', ''), '.', '')").arg(expr);
    };
    // The phone loses its hyphens alone. Its brackets must stay, because PartesDoTelefone counts
    // on them when it cuts a number by position.
    return QStringLiteral("SELECT %1.CodPartFortes codpart, %1.%2 nome, %1.uf, ").arg(t, QLatin1String(nome))
        + limpo(QStringLiteral("IFNULL(%1.%2, %1.cpf)").arg(t, QLatin1String(cnpj))) + QStringLiteral(" cnpj, ")
        + limpo(t + QStringLiteral(".ie")) + QStringLiteral(" ie, ") + limpo(t + QStringLiteral(".insc_municipal"))
        + QStringLiteral(" im, %1.TipoLogradouro, %1.endereco, ").arg(t) + limpo(t + QStringLiteral(".numero"))
        + QStringLiteral(" numero, %1.complemento, %1.TipoBairro, %1.bairro, ").arg(t) + limpo(t + QStringLiteral(".cep"))
        + QStringLiteral(" cep, %1.codmunicipio, REPLACE(%1.tel1, '-', '') tel1, ").arg(t)
        + limpo(t + QStringLiteral(".suframa")) + QStringLiteral(" suframa, %1.CodContaPrestador, %1.CodContaTomador,"
                                                                  " %1.codpais")
                                                      .arg(t);
}

// Shared by the PRO and OUM passes, each of which reads its part of the columns; GravaBloco adds
// the FROM, the batch's keys and the order.
const char *const kColunasProduto =
    "SELECT cadprod.codprod, cadprod.CodFortes, cadprod.descricao, cadprod.NomenclaturaMercosul, cadprod.und,"
    " cadprod.UndMedDIEF, cadprod.UndMedCENFOP, cadprod.ClasificFiscalFortes, cadprod.GrupoFortes, cadprod.codgenero,"
    " cadprod.ean13, cadprod.UndEquivalenteFortes";

// What differs between the entry block and the exit block: where their
// participants, products, notes and items are read. Every text is code; the
// period and the keys are bound. "{documento}" stands for the condition that
// keeps to the documents that exist (Documentos): no entry still being
// typed, no cancelled exit note.
struct FonteBloco
{
    const char *participantes;   // keys, in the file's order
    // Table and column names handed to ColunasParticipante, and the column the batch's keys are
    // matched against.
    const char *tabelaParticipante, *nomeParticipante, *cnpjParticipante, *chaveParticipante;
    const char *produtos;        // keys, in the file's order
    const char *notas;           // keys, in the file's order
    const char *cabecalhos;      // columns and tables; the keys' condition and the order follow
    // The order here must be the one `notas` sorts by. Keys are cut into batches in the order of
    // the key list and each batch is sorted again by this text, so a difference between the two
    // would leave the file in neither order.
    const char *chaveNota, *ordemNotas;
    const char *itens;           // "%1": the notes' keys; `chave` names each item's note
};

// Filled by position, in the order of the struct's fields. Participants and products come from the
// period's entries of any tipo, while notes are limited to 'A' and 'AB'. In the items' statement
// the note's key must remain the first column, because GravaBloco groups by column 0. The heads'
// nfentradas.* supplies the numtransent used to find a note's items.
const FonteBloco kEntradas = {
    "SELECT cadfornec.codfornec FROM cadfornec, nfentradas WHERE cadfornec.codfornec = nfentradas.codfornec"
    " AND nfentradas.dtentrada BETWEEN ? AND ? AND {documento} GROUP BY cadfornec.codfornec ORDER BY cadfornec.codfornec",
    "cadfornec", "fornecedor", "cgc", "cadfornec.codfornec",
    "SELECT cadprod.codprod FROM cadprod, nfentradasitens, nfentradas WHERE cadprod.codprod = nfentradasitens.codprod"
    " AND nfentradas.numtransent = nfentradasitens.numtransent AND nfentradas.dtentrada BETWEEN ? AND ?"
    " AND {documento} GROUP BY cadprod.codprod ORDER BY cadprod.descricao, cadprod.codprod",
    "SELECT nfentradas.numtransent FROM nfentradas JOIN cadfornec ON cadfornec.codfornec = nfentradas.codfornec"
    " WHERE nfentradas.tipo IN ('A', 'AB') AND nfentradas.dtentrada BETWEEN ? AND ? AND {documento}"
    " ORDER BY nfentradas.dtentrada, nfentradas.numtransent",
    "SELECT cadfornec.CodPartFortes codpart, cadfornec.uf, nfentradas.*, 'AIDF' aidf, nfentradas.aliqicms AliqICMS"
    " FROM nfentradas JOIN cadfornec ON cadfornec.codfornec = nfentradas.codfornec",
    "nfentradas.numtransent", "nfentradas.dtentrada, nfentradas.numtransent",
    "SELECT i.numtransent chave, cadprod.CodFortes, IFNULL(i.cfop, 0) cfop, cadprod.CSTA, cadprod.cst, i.und, i.qtent,"
    " i.vltotalnf, i.vlipi, cadprod.TipoTributacao, i.bsicms, i.aliqicms, i.bs_st, i.TipoRecolhimento,"
    " i.TipoSubstituicao, i.vlcustocont, i.aliqst, i.vlst, i.bsipi, cadprod.CSTPisCofins, i.prcompra"
    " FROM nfentradasitens i JOIN cadprod ON cadprod.codprod = i.codprod"
    " WHERE i.numtransent IN (%1) ORDER BY i.numtransent, i.codent",
};

// Exit columns under the names of the entry note's; what an exit note does
// not have stays empty.
const FonteBloco kSaidas = {
    "SELECT cadcliente.codcli FROM cadcliente, nfsaidas WHERE cadcliente.codcli = nfsaidas.codcli"
    " AND nfsaidas.dtemissao BETWEEN ? AND ? GROUP BY cadcliente.codcli ORDER BY cadcliente.codcli",
    "cadcliente", "cliente", "cnpj", "cadcliente.codcli",
    "SELECT cadprod.codprod FROM cadprod, nfsaidasitens, nfsaidas WHERE cadprod.codprod = nfsaidasitens.codprod"
    " AND nfsaidas.numtranssaida = nfsaidasitens.numtranssaida AND nfsaidas.dtemissao BETWEEN ? AND ?"
    " GROUP BY cadprod.codprod ORDER BY cadprod.descricao, cadprod.codprod",
    "SELECT nfsaidas.numtranssaida FROM nfsaidas JOIN cadcliente ON cadcliente.codcli = nfsaidas.codcli"
    " WHERE nfsaidas.tipo IN ('A', 'AB') AND nfsaidas.EntSai = 'SAIDA' AND nfsaidas.dtemissao BETWEEN ? AND ?"
    " AND {documento} ORDER BY nfsaidas.dtemissao, nfsaidas.numtranssaida",
    "SELECT cadcliente.codcli codfornec, cadcliente.CodPartFortes codpart, cadcliente.uf,"
    " nfsaidas.serie, nfsaidas.numnota, nfsaidas.dtemissao, nfsaidas.dtemissao dtentrada,"
    " nfsaidas.dtemissao DtEntradaEstado, nfsaidas.numtranssaida numtransent, nfsaidas.aidf,"
    " nfsaidas.ChaveNFe EspecieDocumento, CONCAT(nfsaidas.ChaveNFe, nfsaidas.DvNFe) ChaveNFe,"
    " nfsaidas.vlprod vlitens, nfsaidas.VlFrete vlfrete, nfsaidas.VlSeguro vlseguro,"
    " nfsaidas.vldespacessoria vloutras, nfsaidas.VlIPI vlipi, nfsaidas.vlsubstituicao vl_st,"
    " nfsaidas.basesubstituicao bs_st, nfsaidas.VlDesconto vldesconto, nfsaidas.VlII, nfsaidas.vlnota vltotalnf,"
    " (SELECT COUNT(*) FROM nfsaidasitens i WHERE i.numtranssaida = nfsaidas.numtranssaida) QtItens,"
    " nfsaidas.VlBasePIS vlBasePIS, nfsaidas.vlBaseCofins, nfsaidas.cfop,"
    " nfsaidas.baseicms bsicms, nfsaidas.pericms AliqICMS, nfsaidas.vlicms, nfsaidas.tipo, nfsaidas.bloco"
    " FROM nfsaidas JOIN cadcliente ON cadcliente.codcli = nfsaidas.codcli",
    "nfsaidas.numtranssaida", "nfsaidas.dtemissao, nfsaidas.numtranssaida",
    "SELECT i.numtranssaida chave, cadprod.CodFortes, i.cfop, cadprod.CSTA, i.CST cst, i.und, i.qtsaida qtent,"
    " i.vltotalnf, i.vlipi, cadprod.TipoTributacao, i.bsicms, i.aliqicms, i.vlicms, i.bs_st, cadprod.TipoRecolhimento,"
    " cadprod.TipoSubstituicao, i.CustoContabil vlcustocont, i.AliqICMSST aliqst, i.vlst, i.bsipi,"
    " cadprod.CSTPisCofins, i.prvenda prcompra, i.codprod, cadprod.descricao"
    " FROM nfsaidasitens i JOIN cadprod ON cadprod.codprod = i.codprod"
    " WHERE i.numtranssaida IN (%1) ORDER BY i.numtranssaida, i.numsaidas",
};

// An exit note's figures as every file of the program has them
// (CalculaTotaisNota): its products, discount and value from its items (a
// pad note's products and value as typed), and
// each item's products and its share of the IPI and the ICMS ST, so that
// the items add up to the note. An ST no item's CST takes is spread over
// all of them: this file's items have no CST record to fit.
void FigurasDaSaida(Registro &nota, QList<Registro> &itens)
{
    // What no document carries is refused here as the NF-e file refuses it.
    for (const Registro &i : std::as_const(itens))
        if (const QString r = RecusaDoItemDoDocumento(
                NomeDoProduto(i.valor(QStringLiteral("codprod")), i.texto(QStringLiteral("descricao"))),
                i.numero(QStringLiteral("qtent")), i.numero(QStringLiteral("prcompra")), i.texto(QStringLiteral("cst")));
            !r.isEmpty())
            throw std::runtime_error(QStringLiteral("A nota de saída %1 (série %2) %3 antes de gerar o arquivo. O arquivo"
                                                    " não foi gravado.")
                                         .arg(nota.texto(QStringLiteral("numnota")), nota.texto(QStringLiteral("serie")), r)
                                         .toStdString());
    // ValoresDaNota asks for columns by their names in nfsaidas, but the record holds them under
    // the entry's names, so each request is translated first. A name that is not in the table is
    // looked up unchanged, as vlicms would be. An alias changed in kSaidas has to be changed here
    // too.
    ValoresNota v = ValoresDaNota([&nota](const QString &coluna) {
        static const QHash<QString, QString> kNomes = {
            {QStringLiteral("VlDesconto"), QStringLiteral("vldesconto")},
            {QStringLiteral("vlsubstituicao"), QStringLiteral("vl_st")},
            {QStringLiteral("basesubstituicao"), QStringLiteral("bs_st")},
            {QStringLiteral("VlFrete"), QStringLiteral("vlfrete")},
            {QStringLiteral("VlSeguro"), QStringLiteral("vlseguro")},
            {QStringLiteral("VlII"), QStringLiteral("VlII")},
            {QStringLiteral("VlIPI"), QStringLiteral("vlipi")},
            {QStringLiteral("vldespacessoria"), QStringLiteral("vloutras")},
            {QStringLiteral("baseicms"), QStringLiteral("bsicms")},
            {QStringLiteral("vlprod"), QStringLiteral("vlitens")},
            {QStringLiteral("vlnota"), QStringLiteral("vltotalnf")}};
        return nota.numero(kNomes.value(coluna, coluna));
    }, {}, NotaDeBloco(nota.valor(QStringLiteral("bloco")), nota.valor(QStringLiteral("tipo"))));
    // The exit items' quantity and price under the entry's names.
    static const QHash<QString, QString> kNomesItem = {{QStringLiteral("qtsaida"), QStringLiteral("qtent")},
                                                       {QStringLiteral("prvenda"), QStringLiteral("prcompra")}};
    // Items are added in the order of `itens`; the loop that stores the results relies on it.
    for (const Registro &i : std::as_const(itens))
        v.itens << ItemDasColunas([&i](const QString &coluna) { return i.numero(kNomesItem.value(coluna, coluna)); },
                                  i.texto(QStringLiteral("cst")));
    TotaisNota t = CalculaTotaisNota(v);
    // The flags are input to the calculation, so after they are set on the items the totals are
    // worked out again; the first result was shared out without them.
    if (!t.stCabe) {
        for (ItemDaNota &l : v.itens)
            l.levaST = true;
        t = CalculaTotaisNota(v);
    }
    // The totals are whole centavos and the record holds reais: 1234 becomes 12.34.
    const auto reais = [](qint64 centavos) { return QVariant(double(centavos) / 100.0); };
    // From here the calculated figures replace those read from the note, under the names GravaNota
    // writes. Columns not listed, such as the PIS and Cofins bases, keep what was read.
    nota.define(QStringLiteral("vlitens"), reais(t.vProd));
    nota.define(QStringLiteral("vldesconto"), reais(t.vDesc));
    nota.define(QStringLiteral("vlfrete"), reais(t.frete));
    nota.define(QStringLiteral("vlseguro"), reais(t.seguro));
    nota.define(QStringLiteral("vloutras"), reais(t.outras));
    nota.define(QStringLiteral("vlipi"), reais(t.ipi));
    nota.define(QStringLiteral("vl_st"), reais(t.substituicao));
    nota.define(QStringLiteral("bs_st"), reais(t.baseST));
    nota.define(QStringLiteral("vltotalnf"), reais(t.vNF));
    nota.define(QStringLiteral("bsicms"), reais(t.impostosDaNota.baseICMS));
    nota.define(QStringLiteral("vlicms"), reais(t.impostosDaNota.icms));
    // `produtos`, `impostos` and `partes` are read at the item's own position k. The item's
    // vltotalnf becomes its products alone, with IPI and ST in their own fields, so tax is not
    // counted twice when the lines are added up.
    for (int k = 0; k < itens.size(); ++k) {
        Registro &i = itens[k];
        i.define(QStringLiteral("vltotalnf"), reais(t.produtos.at(k)));
        i.define(QStringLiteral("bsicms"), reais(t.impostos.at(k).baseICMS));
        i.define(QStringLiteral("vlipi"), reais(t.partes.at(k).ipi));
        i.define(QStringLiteral("bs_st"), reais(t.partes.at(k).baseST));
        i.define(QStringLiteral("vlst"), reais(t.partes.at(k).st));
    }
}

// A block's statement with its condition of the documents that exist: an
// entry note saved, the first of its document (PrimeiraEntradaDoDocumento),
// an exit note not cancelled. The
// participants and products of the exits are those of every note of the
// period, as the layout has them.
QString Documentos(const char *sql, bool saida)
{
    // A statement without the marker comes back unchanged, as the participants and products of
    // kSaidas do.
    return QString::fromLatin1(sql).replace(QStringLiteral("{documento}"),
                                            saida ? QStringLiteral("nfsaidas.dtcancel IS NULL") : PrimeiraEntradaDoDocumento());
}

// One block (the entries or the exits) written as it is read: its
// participants, its products (PRO, then OUM), and its notes with their
// items, a batch of keys at a time.
void GravaBloco(EscritorFortes &e, const FonteBloco &f, bool saida, const PeriodoFortes &p, int lote,
                const std::function<void(int feitas, int total)> &passo)
{
    // Bound to the two date markers of each key statement, so a key query must have exactly those
    // two.
    const QVariantList periodo = {p.inicio, p.fim};
    const auto escreve = [&](const QList<QSqlRecord> &linhas, const std::function<void(const Registro &)> &grava) {
        for (const QSqlRecord &r : linhas)
            grava(Registro::de(r));
    };
    // The third argument puts a literal "%1" back into the finished text, which leaves a place for
    // PorLotes to fill with the batch's markers. For entries the tail reads "FROM cadfornec WHERE
    // cadfornec.codfornec IN (%1) ORDER BY cadfornec.codfornec".
    PorLotes(ColunasParticipante(f.tabelaParticipante, f.nomeParticipante, f.cnpjParticipante)
                 + QStringLiteral(" FROM %1 WHERE %2 IN (%3) ORDER BY %2")
                       .arg(QLatin1String(f.tabelaParticipante), QLatin1String(f.chaveParticipante),
                            QStringLiteral("%1")),
             LeChaves(Documentos(f.participantes, saida), periodo), lote,
             [&](const QList<QSqlRecord> &linhas, const QList<qint64> &, int) {
                 escreve(linhas, [&e](const Registro &r) { e.GravaPAR(r); });
             });
    // The product keys are read once and walked twice, so that the block's PRO records all come
    // before its first OUM.
    const QList<qint64> produtos = LeChaves(Documentos(f.produtos, saida), periodo);
    // Sorted as the key list is, by description and then code, so the batches join into one
    // ordered run.
    const QString sqlProdutos = QLatin1String(kColunasProduto)
        + QStringLiteral(" FROM cadprod WHERE cadprod.codprod IN (%1) ORDER BY cadprod.descricao, cadprod.codprod");
    PorLotes(sqlProdutos, produtos, lote, [&](const QList<QSqlRecord> &linhas, const QList<qint64> &, int) {
        escreve(linhas, [&e](const Registro &r) { e.GravaPRO(r); });
    });
    // Reads the rows again in place of holding the whole product list in memory between the two
    // passes.
    PorLotes(sqlProdutos, produtos, lote, [&](const QList<QSqlRecord> &linhas, const QList<qint64> &, int) {
        escreve(linhas, [&e](const Registro &r) { e.GravaOUM(r); });
    });
    const QList<qint64> notas = LeChaves(Documentos(f.notas, saida), periodo);
    // The count of notes is known before the first is written, which is what lets progress be
    // given as a share.
    const int total = int(notas.size());
    // Here too "%1" survives the formatting as the place for the batch's keys.
    PorLotes(QLatin1String(f.cabecalhos)
                 + QStringLiteral(" WHERE %1 IN (%2) ORDER BY %3")
                       .arg(QLatin1String(f.chaveNota), QStringLiteral("%1"), QLatin1String(f.ordemNotas)),
             notas, lote, [&](const QList<QSqlRecord> &cabecalhos, const QList<qint64> &chaves, int antes) {
                 // Reports the notes done before this batch: 250 notes in batches of 100 give 0,
                 // 100 and 200.
                 passo(antes, total);
                 QHash<qint64, QList<Registro>> itens;
                 // One query brings the items of the whole batch, grouped by note as they arrive.
                 // The statement sorts them within each note, so each list keeps the order of its
                 // lines.
                 for (const QSqlRecord &r : Db::rows(QString::fromLatin1(f.itens).arg(Db::placeholders(chaves.size())),
                                                     Db::values(chaves)))
                     itens[r.value(0).toLongLong()] << Registro::de(r);
                 for (const QSqlRecord &c : cabecalhos) {
                     Registro n = Registro::de(c);
                     // A copy of the note's list, since the next step rewrites its figures. A note
                     // without items gets an empty list. The exit query names its key numtransent
                     // as well, so one lookup serves both blocks.
                     QList<Registro> daNota = itens.value(n.valor(QStringLiteral("numtransent")).toLongLong());
                     if (saida)
                         FigurasDaSaida(n, daNota);
                     else
                         for (Registro &i : daNota)
                             LinhaDaEntrada(i);
                     e.GravaNota(n, saida, daNota);
                 }
             });
}

} // namespace

// Writes the whole file and returns the number of records in it. Problems are thrown, starting
// with a period that ConferePeriodo refuses, which stops the work before the transaction and the
// file are opened.
int GravaArquivoFortes(const PeriodoFortes &periodo, const QString &caminhoWindows, const ProgressoArquivo &progresso,
                       int lote)
{
    const QString recusa = ConferePeriodo(periodo.inicio, periodo.fim);
    if (!recusa.isEmpty())
        throw std::runtime_error(recusa.toStdString());
    // One snapshot for every statement the file is read with.
    Db::Transaction leitura;
    // The company with the lowest code, read for its regrecolhimento. If there is none, an empty
    // record goes to the writer and the export carries on.
    const auto empresa = Db::first(QStringLiteral("SELECT regrecolhimento FROM cadempresa ORDER BY codempresa LIMIT 1"));
    // Progress in thousandths: the notes of each block ticked are a share.
    const int blocos = (periodo.entradas ? 1 : 0) + (periodo.saidas ? 1 : 0);
    int bloco = 0;
    const auto passo = [&](int feitas, int total) {
        // With both blocks asked for, 50 of 200 notes into the second gives (1000 + 250) / 2 = 625
        // thousandths. The lower limit of 1 avoids a division by zero in a block that has no
        // notes.
        AvancaArquivo(progresso, (1000 * bloco + 1000 * feitas / std::max(1, total)) / std::max(1, blocos), 1000);
    };
    AvancaArquivo(progresso, 0, 1000);
    ArquivoTexto arquivo(caminhoWindows);
    arquivo.abre();
    EscritorFortes e(arquivo.dispositivo(), empresa ? Registro::de(*empresa) : Registro(), periodo, Clock::today());
    e.GravaCAB();
    if (periodo.entradas) {
        GravaBloco(e, kEntradas, false, periodo, lote, passo);
        // Moves the exits to the second half of the scale. When entries are not asked for it stays
        // 0, and the exits use the whole scale.
        ++bloco;
    }
    if (periodo.saidas)
        GravaBloco(e, kSaidas, true, periodo, lote, passo);
    e.GravaTRA();
    AvancaArquivo(progresso, 1000, 1000);
    // Reached once the trailer is written. An exception from any earlier step leaves the function
    // before the file is concluded and before the commit.
    arquivo.conclui();
    leitura.commit();
    return e.quantidade();
}
