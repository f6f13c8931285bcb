#include "exportalider.h"

#include "exportafortes.h"

#include "platform/db.h"

#include <QBuffer>
#include <QSqlRecord>

namespace {

QString E(const QString &campo)
{
    return campo + QLatin1Char('|');
}

// A value as the file writes it: amounts with a decimal comma.
QString V(const Registro &r, const char *campo)
{
    const QVariant v = r.valor(QLatin1String(campo));
    if (!v.isNull() && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float))
        return NumeroCurto(v.toDouble(), QLatin1Char(','));
    return r.texto(QLatin1String(campo));
}

QString D(const Registro &r, const char *campo)
{
    return r.data(QLatin1String(campo)).toString(QStringLiteral("ddMMyyyy"));
}

const QString kFim = QStringLiteral("CRLF");

} // namespace

EscritorLider::EscritorLider(QIODevice *saida, const QDate &inicio, const QDate &fim)
    : m_saida(saida, GravadorRegistros::Fim::SemQuebra), m_inicio(inicio), m_fim(fim)
{
}

void EscritorLider::Grava0000(const Registro &e)
{
    const QString fmt = QStringLiteral("ddMMyyyy");
    m_saida.grava(QStringLiteral("|0000|LFPD|001|001|01|") + E(m_inicio.toString(fmt)) + E(m_fim.toString(fmt))
                  + QStringLiteral("1|0|") + E(V(e, "razaosocial")) + E(V(e, "cnpjloja")) + E(V(e, "cpfsocio"))
                  + E(QString()) + E(V(e, "uf")) + E(V(e, "ieloja")) + E(V(e, "codmuni_ibge_cont"))
                  + E(V(e, "ie_municipal")) + E(V(e, "suframa")) + kFim);
}

void EscritorLider::Grava0150(const Registro &f)
{
    QString r = QStringLiteral("|0150|");
    for (const char *c : {"codfornec", "fornecedor", "codpais", "cnpj", "cpf", "cei", "nit", "uf", "ie", "ie_st",
                          "codmunicipio", "im", "suframa"})
        r += E(V(f, c));
    m_saida.grava(r + kFim);
    r = QStringLiteral("|0175|");
    for (const char *c : {"cep", "endereco", "numero", "complemento", "bairro", "cep_caixapostal", "caixapostal", "tel",
                          "fax"})
        r += E(V(f, c));
    m_saida.grava(r + kFim);
}

void EscritorLider::Grava0200(const Registro &p)
{
    m_saida.grava(QStringLiteral("|0200|") + E(V(p, "codprod")) + E(V(p, "descricao")) + E(V(p, "codgenero"))
                  + E(V(p, "cod_lst")) + kFim);
}

void EscritorLider::Grava0400(const Registro &c)
{
    m_saida.grava(QStringLiteral("|0400|") + E(V(c, "cfop")) + E(V(c, "descricao")) + kFim);
}

void EscritorLider::GravaC020(const Registro &n, const QList<Registro> &itens)
{
    QString r = QStringLiteral("|C020|0|1|") + E(V(n, "codfornec")) + QStringLiteral("01|00|") + E(V(n, "serie"))
        + E(V(n, "numnota")) + E(D(n, "dtemissao")) + E(D(n, "dtentrada"));
    for (const char *c : {"cfop", "vltotalnf", "tipo_pgto", "vldesconto", "vlitens", "tipofrete", "vlfrete", "vlseguro",
                          "vloutras", "bsicms", "vlicms", "bs_st", "vl_st", "vlipi"})
        r += E(V(n, c));
    m_saida.grava(r + E(QString()) + kFim);
    int k = 0;
    for (const Registro &i : itens) {
        QString s = QStringLiteral("|C300|") + E(QString::number(++k));
        for (const char *c : {"codprod", "prcompra", "qtent", "und", "vltotalnf", "vldesc"})
            s += E(V(i, c));
        s += QStringLiteral("1|") + E(V(i, "NomenclaturaMercosul")) + QStringLiteral("||");
        for (const char *c : {"cst", "cfop", "bsicms", "aliqicms", "vl_icms", "bs_st", "aliqst", "vlst"})
            s += E(V(i, c));
        s += E(QString());
        for (const char *c : {"bsipi", "aliqipi", "vlipi"})
            s += E(V(i, c));
        m_saida.grava(s + kFim);
    }
}

QByteArray ArquivoLider(const QDate &inicio, const QDate &fim, const MovimentoLider &m)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EscritorLider e(&buffer, inicio, fim);
    e.Grava0000(m.empresa);
    for (const Registro &f : m.fornecedores)
        e.Grava0150(f);
    for (const Registro &p : m.produtos)
        e.Grava0200(p);
    for (const Registro &c : m.cfops)
        e.Grava0400(c);
    for (const NotaLider &n : m.notas)
        e.GravaC020(n.nota, n.itens);
    return bytes;
}

namespace {

QList<Registro> Registros(const QString &sql, const QVariantList &valores = {})
{
    QList<Registro> out;
    for (const QSqlRecord &r : Db::rows(sql, valores))
        out << Registro::de(r);
    return out;
}

QString Limpo(const char *coluna, const char *nome)
{
    return QStringLiteral("REPLACE(REPLACE(REPLACE(%1, '/', ''), '-', ''), '.', '') %2")
        .arg(QLatin1String(coluna), QLatin1String(nome));
}

} // namespace

int GravaArquivoLider(const QDate &inicio, const QDate &fim, const QString &caminhoWindows,
                      const ProgressoArquivo &progresso)
{
    const QString recusa = ConferePeriodo(inicio, fim);
    if (!recusa.isEmpty())
        throw std::runtime_error(recusa.toStdString());
    const QVariantList periodo = {inicio, fim};
    MovimentoLider m;
    const auto empresa = Db::first(QStringLiteral("SELECT razaosocial, ") + Limpo("cnpj", "cnpjloja") + QStringLiteral(", ")
                                   + Limpo("cpfsocio1", "cpfsocio") + QStringLiteral(", uf, ") + Limpo("ie", "ieloja")
                                   + QStringLiteral(", codmuni_ibge_cont, ie_municipal, suframa FROM cadempresa"
                                                    " ORDER BY codempresa LIMIT 1"));
    if (empresa)
        m.empresa = Registro::de(*empresa);
    m.fornecedores = Registros(
        QStringLiteral("SELECT cadfornec.codfornec, cadfornec.fornecedor, cadfornec.codpais, ") + Limpo("cadfornec.cgc", "cnpj")
            + QStringLiteral(", ") + Limpo("cadfornec.cpf", "cpf") + QStringLiteral(", ") + Limpo("cadfornec.cei", "cei")
            + QStringLiteral(", ") + Limpo("cadfornec.nit", "nit") + QStringLiteral(", cadfornec.uf, ")
            + Limpo("cadfornec.ie", "ie") + QStringLiteral(", ") + Limpo("cadfornec.ie_st", "ie_st")
            + QStringLiteral(", cadfornec.codmunicipio, ") + Limpo("cadfornec.insc_municipal", "im") + QStringLiteral(", ")
            + Limpo("cadfornec.suframa", "suframa") + QStringLiteral(", ") + Limpo("cadfornec.cep", "cep")
            + QStringLiteral(", cadfornec.endereco, ") + Limpo("cadfornec.numero", "numero")
            + QStringLiteral(", cadfornec.complemento, cadfornec.bairro, cadfornec.cep_caixapostal, cadfornec.caixapostal, ")
            + Limpo("cadfornec.tel1", "tel") + QStringLiteral(", ") + Limpo("cadfornec.tel2", "fax")
            + QStringLiteral(" FROM cadfornec, nfentradas WHERE cadfornec.codfornec = nfentradas.codfornec"
                             " AND nfentradas.dtentrada BETWEEN ? AND ? GROUP BY cadfornec.codfornec"
                             " ORDER BY cadfornec.codfornec"),
        periodo);
    m.produtos = Registros(QStringLiteral("SELECT cadprod.codprod, cadprod.descricao, cadprod.codgenero, cadprod.cod_lst"
                                          " FROM cadprod, nfentradasitens, nfentradas"
                                          " WHERE cadprod.codprod = nfentradasitens.codprod"
                                          " AND nfentradas.numtransent = nfentradasitens.numtransent"
                                          " AND nfentradas.dtentrada BETWEEN ? AND ?"
                                          " GROUP BY cadprod.codprod ORDER BY cadprod.descricao, cadprod.codprod"),
                           periodo);
    m.cfops = Registros(QStringLiteral("SELECT cadcfop.cfop, cadcfop.descricao FROM nfentradas, cadcfop"
                                       " WHERE nfentradas.cfop = cadcfop.cfop AND nfentradas.dtentrada BETWEEN ? AND ?"
                                       " GROUP BY cadcfop.cfop ORDER BY cadcfop.descricao, cadcfop.cfop"),
                        periodo);
    const QList<Registro> notas = Registros(QStringLiteral("SELECT * FROM nfentradas WHERE tipo IN ('A', 'AB')"
                                                           " AND dtentrada BETWEEN ? AND ? ORDER BY dtentrada, numtransent"),
                                            periodo);
    const int total = int(notas.size());
    for (int k = 0; k < total; ++k) {
        AvancaArquivo(progresso, k, total);
        const Registro &n = notas.at(k);
        // The ICMS value is the rate applied to the base: rate x base / 100.
        m.notas << NotaLider{n, Registros(QStringLiteral(
                                              "SELECT i.codprod, i.prcompra, i.qtent, p.und, i.vltotalnf, i.vldesc,"
                                              " p.NomenclaturaMercosul, p.cst, i.cfop, i.bsicms, i.aliqicms,"
                                              " (i.aliqicms * i.bsicms) / 100 vl_icms, i.bs_st, i.aliqst, i.vlst,"
                                              " i.bsipi, i.aliqipi, i.vlipi FROM nfentradasitens i"
                                              " JOIN cadprod p ON p.codprod = i.codprod"
                                              " WHERE i.numnota = ? AND i.numtransent = ? ORDER BY i.codent"),
                                          {n.valor(QStringLiteral("numnota")), n.valor(QStringLiteral("numtransent"))})};
    }
    AvancaArquivo(progresso, total, total);
    const QByteArray bytes = ArquivoLider(inicio, fim, m);
    ArquivoTexto arquivo(caminhoWindows);
    arquivo.abre();
    if (arquivo.dispositivo()->write(bytes) != bytes.size())
        throw std::runtime_error(arquivo.dispositivo()->errorString().toStdString());
    arquivo.conclui();
    return int(bytes.count("\r\n")) + 1;
}
