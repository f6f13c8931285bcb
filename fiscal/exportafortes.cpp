#include "exportafortes.h"

#include <algorithm>
#include <functional>

#include "platform/clock.h"
#include "platform/db.h"

#include "platform/listachaves.h"

#include <QHash>
#include <QLocale>
#include <QSqlRecord>

namespace {

QString E(const QString &campo)
{
    return campo + QLatin1Char('|');
}

QString Data(const Registro &r, const char *campo)
{
    return r.data(QLatin1String(campo)).toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

QString ConferePeriodo(const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return QStringLiteral("Informe datas válidas para o período.");
    if (inicio > fim)
        return QStringLiteral("A data inicial é posterior à data final.");
    return {};
}

EscritorFortes::EscritorFortes(QIODevice *saida, const Registro &empresa, const PeriodoFortes &periodo,
                               const QDate &hoje)
    : m_saida(saida, GravadorRegistros::Fim::SemQuebra), m_empresa(empresa), m_periodo(periodo), m_hoje(hoje)
{
}

void EscritorFortes::GravaCAB()
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString mes = br.monthName(m_periodo.inicio.month()) + QLatin1Char('/') + QString::number(m_periodo.inicio.year());
    QString descricao;
    if (m_periodo.entradas && m_periodo.saidas)
        descricao = QStringLiteral("Saídas e Entradas de ") + mes;
    else if (m_periodo.saidas)
        descricao = QStringLiteral("Saídas de ") + mes;
    else if (m_periodo.entradas)
        descricao = QStringLiteral("Entradas de ") + mes;
    const QString fmt = QStringLiteral("yyyyMMdd");
    m_saida.grava(QStringLiteral("CAB|16|Quelvar - Sistemas|") + E(m_hoje.toString(fmt)) + QStringLiteral("DORVE|")
                  + E(m_periodo.inicio.toString(fmt)) + E(m_periodo.fim.toString(fmt)) + descricao);
}

void EscritorFortes::GravaPAR(const Registro &p)
{
    auto t = [&p](const char *c) { return p.texto(QLatin1String(c)); };
    const QString tel = t("tel1");
    m_saida.grava(QStringLiteral("PAR|") + E(t("codpart")) + E(t("nome")) + E(t("uf")) + E(t("cnpj")) + E(t("ie"))
                  + E(t("im")) + QStringLiteral("N|").repeated(8) + E(t("TipoLogradouro")) + E(t("endereco"))
                  + E(t("numero")) + E(t("complemento")) + E(t("TipoBairro")) + E(t("bairro")) + E(t("cep"))
                  + E(t("codmunicipio").mid(2, 5)) + E(QStringLiteral("0") + tel.mid(1, 2)) + E(tel.mid(4, 8))
                  + E(t("suframa")) + QStringLiteral("N|") + E(t("CodContaPrestador")) + E(t("CodContaTomador"))
                  + t("codpais"));
}

void EscritorFortes::GravaPRO(const Registro &p)
{
    auto t = [&p](const char *c) { return p.texto(QLatin1String(c)); };
    m_saida.grava(QStringLiteral("PRO|") + E(t("CodFortes")) + E(t("descricao").left(60)) + E(t("codprod"))
                  + E(t("NomenclaturaMercosul")) + E(t("und")) + E(t("UndMedDIEF")) + E(t("UndMedCENFOP"))
                  + E(t("ClasificFiscalFortes")) + E(t("GrupoFortes")) + E(t("codgenero")) + t("ean13"));
}

void EscritorFortes::GravaOUM(const Registro &p)
{
    m_saida.grava(QStringLiteral("OUM|") + E(p.texto(QStringLiteral("CodFortes"))) + E(p.texto(QStringLiteral("und")))
                  + p.texto(QStringLiteral("UndEquivalenteFortes")));
}

void EscritorFortes::GravaNota(const Registro &n, bool saida, const QList<Registro> &itens)
{
    auto t = [&n](const char *c) { return n.texto(QLatin1String(c)); };
    QString inicio = QStringLiteral("NFM|") + E(t("codpart"));
    if (saida) {
        const bool comChave = !t("EspecieDocumento").isEmpty();
        inicio += QStringLiteral("S|") + (comChave ? QStringLiteral("NFE||") : QStringLiteral("NF1|") + E(t("aidf")))
            + QStringLiteral("S|") + E(t("serie")) + E(QString())
            + E(comChave ? t("ChaveNFe").left(9) : t("numnota"));
    } else {
        const bool nfe = t("EspecieDocumento") == QLatin1String("NFE");
        inicio += QStringLiteral("E|") + E(t("EspecieDocumento")) + QStringLiteral("S|") + E(QString()) + E(t("serie"))
            + E(QString()) + E(nfe ? t("ChaveNFe").left(9) : t("numnota"));
    }
    const QString vazio10 = QStringLiteral("|").repeated(10);
    m_saida.grava(inicio + QStringLiteral("||") + E(Data(n, "dtemissao")) + E(QString()) + E(Data(n, "dtentrada"))
                  + E(t("codfornec")) + vazio10 + E(t("vlitens")) + E(t("vlfrete")) + E(t("vlseguro")) + E(t("vloutras"))
                  + QStringLiteral("0.00|0.00|") + E(t("vlipi")) + E(t("vl_st")) + QStringLiteral("0.00|")
                  + E(t("vldesconto")) + E(t("vltotalnf")) + E(t("QtItens")) + E(t("SubstRecolher"))
                  + E(t("AntcipadoRecolher")) + E(t("DiferencialAliq")) + E(t("VlContStRecolher")) + E(t("VlStRecolher"))
                  + E(t("VlAntecipadoREcolher")) + QStringLiteral("N|||") + E(Data(n, "DtEntradaEstado"))
                  + (n.valor(QStringLiteral("tipofrete")).toInt() != 0 ? QStringLiteral("D|") : QStringLiteral("R|"))
                  + (n.valor(QStringLiteral("tipo_pgto")).toInt() != 0 ? QStringLiteral("P|") : QStringLiteral("V|"))
                  + QStringLiteral("||") + E(NumeroFixo(n.numero(QStringLiteral("vlBaseCofins")), 2))
                  + E(NumeroFixo(n.numero(QStringLiteral("vlBasePIS")), 2)) + QStringLiteral("0|").repeated(6)
                  + QStringLiteral("||||") + QStringLiteral("N|||") + t("ChaveNFe"));
    const QString regime = m_empresa.texto(QStringLiteral("regrecolhimento")) == QLatin1String("7") ? QStringLiteral("S|")
                                                                                                   : QStringLiteral("N|");
    const QString inm = QStringLiteral("INM|") + E(t("vltotalnf")) + E(t("uf")) + E(t("cfop")) + E(QString())
        + E(t("bsicms")) + E(t("AliqICMS")) + E(t("vlicms")) + E(t("VlIsentasICMS")) + E(t("VlOutrasICMS"))
        + E(t("bsipi")) + E(t("vlipi")) + E(t("VlIsentasIPI")) + E(t("VlOutrasIPI")) + regime.repeated(4);
    for (const Registro &i : itens) {
        auto ti = [&i](const char *c) { return i.texto(QLatin1String(c)); };
        const QString custo = NumeroCurto(i.numero(QStringLiteral("prcompra")) + i.numero(QStringLiteral("vlipi")));
        m_saida.grava(QStringLiteral("PNM|") + E(ti("CodFortes")) + E(ti("cfop")) + E(QString()) + E(ti("CSTA"))
                      + E(ti("cst")) + E(ti("und")) + E(ti("qtent")) + E(ti("vltotalnf")) + E(ti("vlipi"))
                      + E(ti("TipoTributacao")) + E(ti("bsicms")) + E(ti("aliqicms")) + E(ti("bs_st"))
                      + E(ti("TipoRecolhimento")) + E(ti("TipoSubstituicao")) + E(ti("vlcustocont")) + E(ti("aliqst"))
                      + E(ti("bs_st")) + E(ti("vlst")) + QStringLiteral("0|").repeated(10) + QStringLiteral("3|")
                      + E(ti("bsipi")) + E(ti("vlipi")) + QStringLiteral("49|") + E(ti("CSTPisCofins"))
                      + E(ti("CSTPisCofins")) + E(custo) + E(custo));
        m_saida.grava(inm);
        m_saida.grava(QStringLiteral("SNM|") + E(ti("TipoSubstituicao")) + E(ti("vlcustocont")) + E(ti("aliqst"))
                      + E(ti("bs_st")) + QStringLiteral("0|0|") + ti("vlst"));
    }
}

void EscritorFortes::GravaTRA()
{
    m_saida.grava(QStringLiteral("TRA|") + QString::number(m_saida.quantidade() + 1));
}

namespace {

QString ColunasParticipante(const char *tabela, const char *nome, const char *cnpj)
{
    const QString t = QLatin1String(tabela);
    auto limpo = [&t](const QString &expr) {
        return QStringLiteral("REPLACE(REPLACE(REPLACE(%1, '/', ''), '-', ''), '.', '')").arg(expr);
    };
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

const char *const kColunasProduto =
    "SELECT cadprod.codprod, cadprod.CodFortes, cadprod.descricao, cadprod.NomenclaturaMercosul, cadprod.und,"
    " cadprod.UndMedDIEF, cadprod.UndMedCENFOP, cadprod.ClasificFiscalFortes, cadprod.GrupoFortes, cadprod.codgenero,"
    " cadprod.ean13, cadprod.UndEquivalenteFortes";

// What differs between the entry block and the exit block: where their
// participants, products, notes and items are read. Every text is code; the
// period and the keys are bound.
struct FonteBloco
{
    const char *participantes;   // keys, in the file's order
    const char *tabelaParticipante, *nomeParticipante, *cnpjParticipante, *chaveParticipante;
    const char *produtos;        // keys, in the file's order
    const char *notas;           // keys, in the file's order
    const char *cabecalhos;      // columns and tables; the keys' condition and the order follow
    const char *chaveNota, *ordemNotas;
    const char *itens;           // "%1": the notes' keys; `chave` names each item's note
};

const FonteBloco kEntradas = {
    "SELECT cadfornec.codfornec FROM cadfornec, nfentradas WHERE cadfornec.codfornec = nfentradas.codfornec"
    " AND nfentradas.dtentrada BETWEEN ? AND ? GROUP BY cadfornec.codfornec ORDER BY cadfornec.codfornec",
    "cadfornec", "fornecedor", "cgc", "cadfornec.codfornec",
    "SELECT cadprod.codprod FROM cadprod, nfentradasitens, nfentradas WHERE cadprod.codprod = nfentradasitens.codprod"
    " AND nfentradas.numtransent = nfentradasitens.numtransent AND nfentradas.dtentrada BETWEEN ? AND ?"
    " GROUP BY cadprod.codprod ORDER BY cadprod.descricao, cadprod.codprod",
    "SELECT nfentradas.numtransent FROM nfentradas JOIN cadfornec ON cadfornec.codfornec = nfentradas.codfornec"
    " WHERE nfentradas.tipo IN ('A', 'AB') AND nfentradas.dtentrada BETWEEN ? AND ?"
    " ORDER BY nfentradas.dtentrada, nfentradas.numtransent",
    "SELECT cadfornec.CodPartFortes codpart, cadfornec.uf, nfentradas.*, 'AIDF' aidf, nfentradas.aliqicms AliqICMS"
    " FROM nfentradas JOIN cadfornec ON cadfornec.codfornec = nfentradas.codfornec",
    "nfentradas.numtransent", "nfentradas.dtentrada, nfentradas.numtransent",
    "SELECT i.numtransent chave, cadprod.CodFortes, IFNULL(i.cfop, 0) cfop, cadprod.CSTA, cadprod.cst, i.und, i.qtent,"
    " i.vltotalnf, i.vlipi, cadprod.TipoTributacao, i.bsicms, i.aliqicms, i.bs_st, i.TipoRecolhimento,"
    " i.TipoSubstituicao, i.vlcustocont, i.aliqst, i.vlst, i.bsipi, cadprod.CSTPisCofins, i.prcompra"
    " FROM nfentradasitens i JOIN nfentradas n ON n.numtransent = i.numtransent AND n.numnota = i.numnota"
    " JOIN cadprod ON cadprod.codprod = i.codprod WHERE i.numtransent IN (%1) ORDER BY i.numtransent, i.codent",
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
    " ORDER BY nfsaidas.dtemissao, nfsaidas.numtranssaida",
    "SELECT cadcliente.codcli codfornec, cadcliente.CodPartFortes codpart, cadcliente.uf,"
    " nfsaidas.serie, nfsaidas.numnota, nfsaidas.dtemissao, nfsaidas.dtemissao dtentrada,"
    " nfsaidas.dtemissao DtEntradaEstado, nfsaidas.numtranssaida numtransent, nfsaidas.aidf,"
    " nfsaidas.ChaveNFe EspecieDocumento, CONCAT(nfsaidas.ChaveNFe, nfsaidas.DvNFe) ChaveNFe,"
    " nfsaidas.vlprod vlitens, nfsaidas.VlFrete vlfrete, nfsaidas.VlSeguro vlseguro,"
    " nfsaidas.vldespacessoria vloutras, nfsaidas.VlIPI vlipi, nfsaidas.vlsubstituicao vl_st,"
    " nfsaidas.basesubstituicao bs_st, nfsaidas.VlDesconto vldesconto, nfsaidas.vlnota vltotalnf,"
    " (SELECT COUNT(*) FROM nfsaidasitens i WHERE i.numtranssaida = nfsaidas.numtranssaida) QtItens,"
    " nfsaidas.VlBasePIS vlBasePIS, nfsaidas.vlBaseCofins, nfsaidas.cfop,"
    " nfsaidas.baseicms bsicms, nfsaidas.pericms AliqICMS, nfsaidas.vlicms"
    " FROM nfsaidas JOIN cadcliente ON cadcliente.codcli = nfsaidas.codcli",
    "nfsaidas.numtranssaida", "nfsaidas.dtemissao, nfsaidas.numtranssaida",
    "SELECT i.numtranssaida chave, cadprod.CodFortes, i.cfop, cadprod.CSTA, i.CST cst, i.und, i.qtsaida qtent,"
    " i.vltotalnf, i.vlipi, cadprod.TipoTributacao, i.bsicms, i.aliqicms, i.bs_st, cadprod.TipoRecolhimento,"
    " cadprod.TipoSubstituicao, i.CustoContabil vlcustocont, i.AliqICMSST aliqst, i.vlst, i.bsipi,"
    " cadprod.CSTPisCofins, i.prvenda prcompra"
    " FROM nfsaidasitens i JOIN nfsaidas n ON n.numtranssaida = i.numtranssaida AND n.numnota = i.numnota"
    " JOIN cadprod ON cadprod.codprod = i.codprod WHERE i.numtranssaida IN (%1) ORDER BY i.numtranssaida, i.numsaidas",
};

// One block (the entries or the exits) written as it is read: its
// participants, its products (PRO, then OUM), and its notes with their
// items, a batch of keys at a time.
void GravaBloco(EscritorFortes &e, const FonteBloco &f, bool saida, const PeriodoFortes &p, int lote,
                const std::function<void(int feitas, int total)> &passo)
{
    const QVariantList periodo = {p.inicio, p.fim};
    const auto escreve = [&](const QList<QSqlRecord> &linhas, const std::function<void(const Registro &)> &grava) {
        for (const QSqlRecord &r : linhas)
            grava(Registro::de(r));
    };
    PorLotes(ColunasParticipante(f.tabelaParticipante, f.nomeParticipante, f.cnpjParticipante)
                 + QStringLiteral(" FROM %1 WHERE %2 IN (%3) ORDER BY %2")
                       .arg(QLatin1String(f.tabelaParticipante), QLatin1String(f.chaveParticipante),
                            QStringLiteral("%1")),
             LeChaves(QLatin1String(f.participantes), periodo), lote,
             [&](const QList<QSqlRecord> &linhas, const QList<qint64> &, int) {
                 escreve(linhas, [&e](const Registro &r) { e.GravaPAR(r); });
             });
    const QList<qint64> produtos = LeChaves(QLatin1String(f.produtos), periodo);
    const QString sqlProdutos = QLatin1String(kColunasProduto)
        + QStringLiteral(" FROM cadprod WHERE cadprod.codprod IN (%1) ORDER BY cadprod.descricao, cadprod.codprod");
    PorLotes(sqlProdutos, produtos, lote, [&](const QList<QSqlRecord> &linhas, const QList<qint64> &, int) {
        escreve(linhas, [&e](const Registro &r) { e.GravaPRO(r); });
    });
    PorLotes(sqlProdutos, produtos, lote, [&](const QList<QSqlRecord> &linhas, const QList<qint64> &, int) {
        escreve(linhas, [&e](const Registro &r) { e.GravaOUM(r); });
    });
    const QList<qint64> notas = LeChaves(QLatin1String(f.notas), periodo);
    const int total = int(notas.size());
    PorLotes(QLatin1String(f.cabecalhos)
                 + QStringLiteral(" WHERE %1 IN (%2) ORDER BY %3")
                       .arg(QLatin1String(f.chaveNota), QStringLiteral("%1"), QLatin1String(f.ordemNotas)),
             notas, lote, [&](const QList<QSqlRecord> &cabecalhos, const QList<qint64> &chaves, int antes) {
                 passo(antes, total);
                 QHash<qint64, QList<Registro>> itens;
                 for (const QSqlRecord &r : Db::rows(QString::fromLatin1(f.itens).arg(Db::placeholders(chaves.size())),
                                                     Db::values(chaves)))
                     itens[r.value(0).toLongLong()] << Registro::de(r);
                 for (const QSqlRecord &c : cabecalhos) {
                     const Registro n = Registro::de(c);
                     e.GravaNota(n, saida, itens.value(n.valor(QStringLiteral("numtransent")).toLongLong()));
                 }
             });
}

} // namespace

int GravaArquivoFortes(const PeriodoFortes &periodo, const QString &caminhoWindows, const ProgressoArquivo &progresso,
                       int lote)
{
    const QString recusa = ConferePeriodo(periodo.inicio, periodo.fim);
    if (!recusa.isEmpty())
        throw std::runtime_error(recusa.toStdString());
    // One snapshot for every statement the file is read with.
    Db::Transaction leitura;
    const auto empresa = Db::first(QStringLiteral("SELECT regrecolhimento FROM cadempresa ORDER BY codempresa LIMIT 1"));
    // Progress in thousandths: the notes of each block ticked are a share.
    const int blocos = (periodo.entradas ? 1 : 0) + (periodo.saidas ? 1 : 0);
    int bloco = 0;
    const auto passo = [&](int feitas, int total) {
        AvancaArquivo(progresso, (1000 * bloco + 1000 * feitas / std::max(1, total)) / std::max(1, blocos), 1000);
    };
    AvancaArquivo(progresso, 0, 1000);
    ArquivoTexto arquivo(caminhoWindows);
    arquivo.abre();
    EscritorFortes e(arquivo.dispositivo(), empresa ? Registro::de(*empresa) : Registro(), periodo, Clock::today());
    e.GravaCAB();
    if (periodo.entradas) {
        GravaBloco(e, kEntradas, false, periodo, lote, passo);
        ++bloco;
    }
    if (periodo.saidas)
        GravaBloco(e, kSaidas, true, periodo, lote, passo);
    e.GravaTRA();
    AvancaArquivo(progresso, 1000, 1000);
    arquivo.conclui();
    leitura.commit();
    return e.quantidade();
}
