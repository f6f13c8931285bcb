/*
 * Writes the DIEF declaration as fixed-width records with no separators, so a field's position
 * alone says what it is. GravaArquivoDIEF reads the company row, has ConfereDIEF vet it with the
 * declaration, then hands products and entries row by row to EscritorDIEF, which formats each
 * record and passes it to m_saida. ArquivoDIEF runs the same sequence in memory from rows it is
 * given. The order is company, accountant, products, then each entry with its total, and last the
 * closing record, which depends on the count m_saida has kept.
 */
#include "arquivodief.h"

#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"
#include "stock/notaentrada.h"

#include <QBuffer>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {

// The fields of the records: each holds exactly its width (CampoFixo), a
// text cut in whole characters and filled with blanks, a number or code
// filled with zeros on its right where the layout fills it so.
QString Branco(const QString &texto, int w)
{
    return CampoFixo(texto, w);
}

// The zeros go after the text, not before it: an 11-digit CPF in a 14-wide field ends in three
// zeros. Figures that need zeros in front call CampoFixo directly with its last argument true.
QString ZeroDireita(const QString &texto, int w)
{
    return CampoFixo(texto, w, QLatin1Char('0'));
}

// The widths the layout gives the company's registration (first 9
// characters; the closing record writes the same) and the accountant's CPF.
constexpr int kLarguraIE = 9;
constexpr int kLarguraCPF = 11;
// The FDI rate: five digits, two of them decimals (7,5% is "00750").
constexpr int kLarguraPercFDI = 5;
// The entry's total in centavos.
constexpr int kLarguraTotal = 15;
// A product's unit.
constexpr int kLarguraUnidade = 2;

// A reason is known by its position here, which ties MotivosDIEF's labels to CodigoMotivo's codes.
// The codes skip numbers, so one cannot be computed from the position: a new reason needs its own
// pair, and reordering changes what a given index means.
const QList<std::pair<const char *, const char *>> &Motivos()
{
    static const QList<std::pair<const char *, const char *>> m = {
        {"Mensal", "01"},
        {"Baixa cadastral", "03"},
        {"Alteração de regime de recolhimento", "04"},
        {"Alteração de endereço", "05"},
        {"Alteração de sistemática de tributação", "06"},
        {"Fiscalização", "07"},
        {"Estoque final do Exercício", "09"},
        {"Estoque na Baixa Cadastral", "10"}};
    return m;
}

} // namespace

// The labels come out in the table's order, so an index into this list can be given to
// CodigoMotivo. They hold accents, hence the UTF-8 decoding.
QStringList MotivosDIEF()
{
    QStringList out;
    for (const auto &m : Motivos())
        out << QString::fromUtf8(m.first);
    return out;
}

// Item 1 gives "03". An index outside the table, such as -1 for no selection, falls back to "01",
// the monthly declaration.
QString CodigoMotivo(int item)
{
    return item >= 0 && item < Motivos().size() ? QLatin1String(Motivos().at(item).second) : QStringLiteral("01");
}

// The company row and the declaration are kept as members, but the device is handed on as a
// pointer and must stay open until the last record is written.
EscritorDIEF::EscritorDIEF(QIODevice *saida, const Registro &empresa, const DeclaracaoDIEF &declaracao)
    : m_saida(saida, GravadorRegistros::Fim::SemQuebra), m_empresa(empresa), m_declaracao(declaracao)
{
}

void EscritorDIEF::GravaEMP()
{
    auto t = [this](const char *c) { return m_empresa.texto(QLatin1String(c)); };
    const DeclaracaoDIEF &d = m_declaracao;
    // Thirteen zeros are the five of the rate plus the eight of the due date, so the record keeps
    // its width when the company has no FDI.
    QString fdi = QStringLiteral("0000000000000");
    // Anything but "N", a blank included, takes this branch. ConfereDIEF checks the rate under the
    // same condition, and the two must change together.
    if (t("PROVIN_FDI") != QLatin1String("N")) {
        // A rate of 12.25 is formatted "012,25" and loses its comma to become "01225". An invalid
        // due date formats as empty text and goes out as eight zeros.
        QString perc = FormatFloat(QStringLiteral("000.00"), m_empresa.numero(QStringLiteral("PERC_FDI")));
        perc.remove(QLatin1Char(','));
        fdi = ZeroDireita(perc, kLarguraPercFDI)
            + ZeroDireita(m_empresa.data(QStringLiteral("DT_VENC_FDI")).toString(QStringLiteral("yyyyMMdd")), 8);
    }
    m_saida.origem(QStringLiteral("do cadastro da empresa"));
    // The regime is filled on its left, so 3 goes out as "03". Type 1 is written "3" and any other
    // "1"; purpose 1 is written "02" and any other "01".
    m_saida.grava(QStringLiteral("EMP") + Branco(t("ie"), kLarguraIE) + Branco(t("razaosocial"), 60)
                  + CampoFixo(FormatFloat(QStringLiteral("##,##00"), t("regrecolhimento").toDouble()), 2,
                              QLatin1Char('0'), true)
                  + d.inicio.toString(QStringLiteral("yyyyMMdd")) + d.fim.toString(QStringLiteral("yyyyMMdd"))
                  + (d.tipo == 1 ? QStringLiteral("3") : QStringLiteral("1"))
                  + (d.finalidade == 1 ? QStringLiteral("02") : QStringLiteral("01")) + ZeroDireita(d.motivo, 2)
                  + Branco(t("contribuinteipi"), 1) + Branco(t("substituto"), 1) + Branco(t("PROVIN_FDI"), 1) + fdi
                  + Branco(t("CodTransmissorSefaz"), 20) + Branco(t("email").trimmed(), 50) + QStringLiteral("400"));
}

// The accountant's fields come from the company row and are expected without punctuation, as
// EmpresaDIEF returns them: a CPF still holding its dots and dash has 14 characters and would lose
// its last three here.
void EscritorDIEF::GravaCTD()
{
    auto t = [this](const char *c) { return m_empresa.texto(QLatin1String(c)); };
    m_saida.origem(QStringLiteral("do contador no cadastro da empresa"));
    m_saida.grava(QStringLiteral("CTD") + Branco(t("cpfcont"), kLarguraCPF) + QStringLiteral("   ") + QStringLiteral("3")
                  + Branco(t("contador"), 40) + Branco(t("crccont"), 15) + Branco(t("enderecocont"), 40)
                  + Branco(t("numerocont"), 5) + Branco(t("complementocont"), 20) + Branco(t("bairrocont"), 15)
                  + ZeroDireita(t("cepcont"), 8) + ZeroDireita(t("codmuni_ibge_cont"), 5) + Branco(t("ufcont"), 2)
                  + Branco(t("emailcont").trimmed(), 50) + Branco(t("telcont"), 12) + Branco(t("faxcont"), 12));
}

// Both checks of the unit come before the record is written, so a refused product adds nothing to
// the output; the exception ends the whole declaration.
void EscritorDIEF::GravaPRD(const Registro &p)
{
    auto t = [&p](const char *c) { return p.texto(QLatin1String(c)); };
    // Goods for resale are "1"; the others are "3" when they have an ICMS debit percentage and "2"
    // when it is zero.
    QString tipo = QStringLiteral("1");
    if (t("revenda") != QLatin1String("S"))
        tipo = p.numero(QStringLiteral("percdebicms")) != 0 ? QStringLiteral("3") : QStringLiteral("2");
    // A unit cut to the field would be another unit ("PCT" is not "PC"):
    // the declaration is refused, naming the product, as a total that does
    // not fit is.
    // The unit as the file writes it (a sign as its look-alike, "㎏" kg),
    // named as the register holds it.
    const QString und = t("und").trimmed();
    // Read through valor rather than texto to keep the register's own spelling; when the two
    // differ, the message below shows both.
    const QString cadastrada = p.valor(QStringLiteral("und")).toString().trimmed();
    if (ContaCaracteres(und) > kLarguraUnidade)
        throw std::runtime_error(QStringLiteral("A unidade \"%1\" do produto %2 (%3) tem %4 caracteres%5, e a DIEF guarda"
                                                " %6: cortada, seria outra unidade. Corrija a unidade no cadastro do"
                                                " produto. O arquivo não foi gravado.")
                                     .arg(cadastrada, t("codprod"), t("descricao").trimmed())
                                     .arg(ContaCaracteres(und))
                                     .arg(cadastrada == und ? QString() : QStringLiteral(" no arquivo (\"%1\")").arg(und))
                                     .arg(kLarguraUnidade)
                                     .toStdString());
    // A unit of a character the code page has in no form ("📦")
    // would go out as "?", a unit no one declared.
    QString falta;
    // Called only for what it reports in `falta`; the converted text is not used.
    ParaWindows1252(und, &falta);
    if (!falta.isEmpty())
        throw std::runtime_error(QStringLiteral("A unidade \"%1\" do produto %2 (%3) tem o caractere %4, que a DIEF não"
                                                " comporta: sairia como \"?\". Corrija a unidade no cadastro do"
                                                " produto. O arquivo não foi gravado.")
                                     .arg(cadastrada, t("codprod"), t("descricao").trimmed(), NomeDoCaractere(falta))
                                     .toStdString());
    m_saida.origem(OrigemProduto(t("codprod"), p.valor(QStringLiteral("descricao")).toString()));
    // The record has 96 characters, or 116 when the company pays IPI and the 20-wide product
    // classification is added.
    QString r = QStringLiteral("PRD") + Branco(t("codprod"), 30) + Branco(t("descricao"), 60) + Branco(und, kLarguraUnidade) + tipo;
    if (m_empresa.texto(QStringLiteral("contribuinteipi")) == QLatin1String("S"))
        r += Branco(t("NomenclaturaMercosul"), 20);
    m_saida.grava(r);
}

// Writes two records, PAR and then TOT. GravaTOT may throw after PAR has gone out, so a caller
// must discard the output on an exception.
void EscritorDIEF::GravaPAR(const Registro &e)
{
    auto t = [&e](const char *c) { return e.texto(QLatin1String(c)); };
    // The CNPJ wins when the supplier has both numbers.
    const QString doc = t("cnpj").isEmpty() ? t("cpf") : t("cnpj");
    m_saida.origem(QStringLiteral("do fornecedor %1 da nota de entrada %2").arg(t("fornecedor").trimmed(), t("numnota")));
    m_saida.grava(QStringLiteral("PAR") + QStringLiteral("02") + ZeroDireita(doc, 14) + Branco(t("ie"), 20)
                  + Branco(t("fornecedor"), 60) + Branco(t("uf"), 2) + Branco(t("suframa"), 14));
    // TOT carries neither supplier nor note number, so only its place right after PAR ties it to
    // the entry.
    GravaTOT(e);
}

// Sets no origin of its own: the one GravaPAR gave, naming the supplier and the note, still
// applies.
void EscritorDIEF::GravaTOT(const Registro &e)
{
    // The total in centavos: cut (not rounded) to two decimals. A total its
    // fifteen digits do not hold (or below zero) cannot be declared.
    const QString centavos = CentavosCortados(e.numero(QStringLiteral("vltotalnf")));
    // The sign needs its own test, since a short negative such as "-5" would pass the width check
    // and be filled with zeros in front of the minus.
    if (centavos.startsWith(QLatin1Char('-')) || ContaCaracteres(centavos) > kLarguraTotal)
        throw std::runtime_error(QStringLiteral("O total da nota de entrada %1 do fornecedor %2 (%3) não cabe no"
                                                " arquivo da DIEF. O arquivo não foi gravado.")
                                     .arg(e.texto(QStringLiteral("numnota")), e.texto(QStringLiteral("fornecedor")),
                                          FormatarValor(e.numero(QStringLiteral("vltotalnf"))))
                                     .toStdString());
    // A total of 12.349 is cut to "1234" and written as "000000000001234".
    m_saida.grava(QStringLiteral("TOT") + CampoFixo(centavos, kLarguraTotal, QLatin1Char('0'), true));
}

// The count includes the closing record itself, hence the + 1: one product and one entry make EMP,
// CTD, PRD, PAR and TOT, so FIM says 6. It must therefore be the last call. The number is not
// padded.
void EscritorDIEF::GravaFIM()
{
    m_saida.origem(QStringLiteral("do cadastro da empresa"));
    m_saida.grava(QStringLiteral("FIM") + Branco(m_empresa.texto(QStringLiteral("ie")), kLarguraIE)
                  + QString::number(m_saida.quantidade() + 1));
}

// Does not call ConfereDIEF, so the caller has to check the company and the period first. Refusals
// from the writer pass through as exceptions.
QByteArray ArquivoDIEF(const Registro &empresa, const DeclaracaoDIEF &declaracao, const QList<Registro> &produtos,
                       const QList<Registro> &entradas)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EscritorDIEF e(&buffer, empresa, declaracao);
    e.GravaEMP();
    e.GravaCTD();
    for (const Registro &p : produtos)
        e.GravaPRD(p);
    for (const Registro &r : entradas)
        e.GravaPAR(r);
    e.GravaFIM();
    return bytes;
}

QString ConfereDIEF(const Registro &empresa, const DeclaracaoDIEF &declaracao)
{
    if (!declaracao.inicio.isValid() || !declaracao.fim.isValid())
        return QStringLiteral("Informe datas válidas para o período.");
    // Equal dates pass: a period of one day is valid.
    if (declaracao.inicio > declaracao.fim)
        return QStringLiteral("A data inicial é posterior à data final.");
    bool ok = false;
    // An empty or fractional regime fails the conversion and is refused here; GravaEMP converts
    // the same text without checking the result.
    const int regime = empresa.texto(QStringLiteral("regrecolhimento")).trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("O regime de recolhimento da empresa não é um número: corrija o cadastro da empresa.");
    // The declaration's fields are two digits for the regime and five (two
    // of them decimals) for the FDI rate.
    if (regime < 0 || regime > 99)
        return QStringLiteral("O regime de recolhimento da empresa (%1) não cabe nos dois dígitos da DIEF: corrija o"
                              " cadastro da empresa.")
            .arg(regime);
    // In hundredths the limit is five digits: 999.99 gives 99999 and passes, 1000 gives 100000 and
    // is refused.
    const double perc = empresa.numero(QStringLiteral("PERC_FDI"));
    if (empresa.texto(QStringLiteral("PROVIN_FDI")) != QLatin1String("N") && (perc < 0 || Centavos(perc) > 99999))
        return QStringLiteral("O percentual do FDI da empresa (%1) não cabe nos cinco dígitos da DIEF: corrija o"
                              " cadastro da empresa.")
            .arg(FormatFloat(QStringLiteral("##0.00"), perc));
    return {};
}

Registro EmpresaDIEF()
{
    // Parentheses in the phone numbers become underscores instead of vanishing: "(00)0000-0000"
    // turns into "_00_00000000", exactly the 12 characters GravaCTD gives them.
    const auto r = Db::first(QStringLiteral(
        "SELECT REPLACE(REPLACE(ie, '.', ''), '-', '') ie, razaosocial, regrecolhimento, contribuinteipi, substituto,"
        " PROVIN_FDI, PERC_FDI, DT_VENC_FDI, CodTransmissorSefaz, email,"
        " REPLACE(REPLACE(cpfcont, '-', ''), '.', '') cpfcont, contador,"
        " REPLACE(REPLACE(REPLACE(crccont, '/', ''), '-', ''), '.', '') crccont, enderecocont, bairrocont,"
        " REPLACE(REPLACE(cepcont, '.', ''), '-', '') cepcont, ufcont,"
        " REPLACE(REPLACE(REPLACE(faxcont, '(', '_'), ')', '_'), '-', '') faxcont,"
        " REPLACE(REPLACE(REPLACE(telcont, '(', '_'), ')', '_'), '-', '') telcont, codmuni_ibge_cont, numerocont,"
        " complementocont, emailcont FROM cadempresa ORDER BY codempresa LIMIT 1"));
    return r ? Registro::de(*r) : Registro();
}

int GravaArquivoDIEF(const DeclaracaoDIEF &declaracao, const QString &caminhoWindows,
                     const ProgressoArquivo &progresso)
{
    const Registro empresa = EmpresaDIEF();
    const QString recusa = ConfereDIEF(empresa, declaracao);
    if (!recusa.isEmpty())
        throw std::runtime_error(recusa.toStdString());
    // Steps: the products written, then the entry notes.
    const int produtos = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod")).toInt();
    // Read whole before the file is opened, because the progress total needs their number. Both
    // end dates are included, and the text from PrimeiraEntradaDoDocumento follows an AND, so it
    // must be a bare condition. The transaction number settles the order within a day.
    const QList<QSqlRecord> entradas = Db::rows(
        QStringLiteral("SELECT REPLACE(REPLACE(REPLACE(cadfornec.cgc, '/', ''), '-', ''), '.', '') cnpj,"
                       " REPLACE(REPLACE(REPLACE(cadfornec.cpf, '/', ''), '-', ''), '.', '') cpf,"
                       " REPLACE(REPLACE(REPLACE(cadfornec.ie, '/', ''), '-', ''), '.', '') ie,"
                       " cadfornec.fornecedor, cadfornec.uf, cadfornec.suframa, nfentradas.vltotalnf, nfentradas.numnota"
                       " FROM cadfornec, nfentradas WHERE cadfornec.codfornec = nfentradas.codfornec"
                       " AND nfentradas.tipo = 'A' AND nfentradas.dtentrada BETWEEN ? AND ? AND ")
            + PrimeiraEntradaDoDocumento() + QStringLiteral(" ORDER BY nfentradas.dtentrada, nfentradas.numtransent"),
        {declaracao.inicio, declaracao.fim});
    const int total = produtos + int(entradas.size());
    AvancaArquivo(progresso, 0, total);
    ArquivoTexto arquivo(caminhoWindows);
    arquivo.abre();
    EscritorDIEF e(arquivo.dispositivo(), empresa, declaracao);
    e.GravaEMP();
    e.GravaCTD();
    // EMP, CTD and the FIM still to come are counted in advance.
    int registros = 3;
    {
        // The products are streamed instead of loaded whole. Forward-only must be set before exec
        // to take effect, and the block ends the query before the entries are written.
        QSqlQuery q(Db::main());
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT codprod, descricao, und, revenda, percdebicms, NomenclaturaMercosul"
                                           " FROM cadprod ORDER BY descricao");
        // QSqlQuery reports failure only by its return value; without this test a failed query
        // would look like an empty product list.
        if (!q.exec(sql))
            throw Db::falhaDoServidor(q.lastError(), sql);
        int feitos = 0;
        while (q.next()) {
            e.GravaPRD(Registro::de(q.record()));
            ++registros;
            if (++feitos % 500 == 0)
                AvancaArquivo(progresso, feitos, total);
        }
    }
    // Each entry counts twice, for its PAR and its TOT.
    for (const QSqlRecord &r : entradas) {
        e.GravaPAR(Registro::de(r));
        registros += 2;
    }
    AvancaArquivo(progresso, total, total);
    e.GravaFIM();
    // Reached only when every record went out; an exception from any step above skips it.
    arquivo.conclui();
    return registros;
}
