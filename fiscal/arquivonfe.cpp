#include "arquivonfe.h"

#include "chavenfe.h"
#include "notaalteravel.h"
#include "regrasnf.h"
#include "totaisnota.h"

#include "fiscal/comum.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/listachaves.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"

#include <QBuffer>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString Plano(const QString &texto)
{
    return SemAcentoLatin1(texto);
}

// A line of the note as the one computation takes it, with the ICMS of its
// own that its CST owes (none for a CST 60 or one the layout has no record
// for): what this file writes, so that the head is compared with it.
ItemDaNota ItemDoRegistro(const Registro &i)
{
    const QString cst = i.texto(QStringLiteral("CST"));
    ItemDaNota item = ItemDasColunas([&i](const QString &coluna) { return i.numero(coluna); }, cst);
    if (!ICMSProprioDoCST(cst).leva)
        item.baseICMS = item.icms = 0;
    return item;
}

QString DeCentavos(qint64 centavos)
{
    return NumeroDeCentavos(centavos);
}

// An item's share of a total, empty when it has none.
QString Parte(qint64 centavos)
{
    return centavos != 0 ? DeCentavos(centavos) : QString();
}

// An item's ICMS record and the ICMS base and value it carries.
struct ICMSItem
{
    QString registro;
    qint64 base = 0, valor = 0;
    qint64 baseST = 0, valorST = 0;
};

// The ICMS record of an item's CST as the layout has it (empty when the
// CST has none), with the item's ICMS base and value to the centavo as the
// note's one computation has them (`imp`): the head is their sum.
ICMSItem RegistroICMSProprio(const Registro &i, const ImpostosDoItem &imp)
{
    const QString cst = i.texto(QStringLiteral("CST"));
    const QString inicio = CampoSeparado(QStringLiteral("0")) + CampoSeparado(cst) + CampoSeparado(QStringLiteral("3"));
    const QString registro = RegistroNFeDoCST(cst);
    if (registro.isEmpty())
        return {};
    if (registro == QLatin1String("N02"))
        return {CampoSeparado(registro) + inicio + CampoSeparado(DeCentavos(imp.baseICMS))
                    + CampoSeparado(NumeroFixo(i.numero(QStringLiteral("aliqicms")), 2)) + DeCentavos(imp.icms),
                imp.baseICMS, imp.icms};
    // The product's substitution, not the item's own ICMS.
    if (registro == QLatin1String("N08"))
        return {CampoSeparado(registro) + inicio + CampoSeparado(NumeroFixo(i.numero(QStringLiteral("vlBaseST")), 2))
                    + NumeroFixo(i.numero(QStringLiteral("vlsubstituicao")), 2),
                0, 0};
    // In their shortest form; a figure kept to the centavo has nothing
    // beyond it to cut.
    return {CampoSeparado(registro) + inicio + CampoSeparado(NumeroCurtoDeCentavos(imp.baseICMS))
                + CampoSeparado(NumeroCortado(i.numero(QStringLiteral("aliqicms")))) + CampoSeparado(NumeroCurtoDeCentavos(imp.icms)),
            imp.baseICMS, imp.icms};
}

// The item's record of its CST (empty when the CST has none), with the ICMS
// base and value it carries, and its share of the note's ICMS ST (base and
// value) where the CST's record has a place for it.
ICMSItem RegistroICMS(const Registro &i, const ImpostosDoItem &imp, qint64 baseST, qint64 valorST)
{
    ICMSItem r = RegistroICMSProprio(i, imp);
    if (r.registro.isEmpty() || !CSTLevaST(i.texto(QStringLiteral("CST"))) || (baseST == 0 && valorST == 0))
        return r;
    r.baseST = baseST;
    r.valorST = valorST;
    r.registro += CampoSeparado(QStringLiteral("4")) + CampoSeparado(NumeroCortado(i.numero(QStringLiteral("AdicionalST"))))
            + CampoSeparado(NumeroCortado(i.numero(QStringLiteral("ReducST")))) + CampoSeparado(NumeroCurtoDeCentavos(baseST))
            + CampoSeparado(NumeroCortado(i.numero(QStringLiteral("AliqICMSST")))) + CampoSeparado(NumeroCurtoDeCentavos(valorST));
    return r;
}

} // namespace

EscritorNFe::EscritorNFe(QIODevice *saida, const Registro &empresa, const Registro &parametros,
                         const QString &finalidade, const QDate &hoje)
    : m_saida(saida, GravadorRegistros::Fim::ComQuebra), m_empresa(empresa), m_parametros(parametros),
      m_finalidade(finalidade), m_hoje(hoje)
{
}

void EscritorNFe::cabecalho(int notas)
{
    m_saida.origem({});
    m_saida.grava(QStringLiteral("NOTAFISCAL|") + QString::number(notas));
}

void EscritorNFe::nota(const Registro &n, const QList<Registro> &itens)
{
    const Registro &emp = m_empresa;
    const Registro &par = m_parametros;
    auto t = [&n](const char *c) { return n.texto(QLatin1String(c)); };
    auto te = [&emp](const char *c) { return emp.texto(QLatin1String(c)); };

    // The B and C05 records name one municipality.
    const QString municipio = CortaInteiro(te("codmuni_ibge_cont").trimmed(), 7);
    const QString nota = OrigemNota(t("numnota"), t("serie"));
    m_saida.origem(nota);
    m_saida.grava(QStringLiteral("A|") + CampoSeparado(par.texto(QStringLiteral("versao_nfe"))) + QStringLiteral("NFe") + t("ChaveNFe")
                  + t("DvNFe"));
    m_saida.grava(QStringLiteral("B|") + CampoSeparado(par.texto(QStringLiteral("CodUFEmpresa"))) + CampoSeparado(t("CodNumericoNFe"))
                  + CampoSeparado(CortaInteiro(Plano(t("descricao")), 60)) + CampoSeparado(QStringLiteral("0")) + CampoSeparado(par.texto(QStringLiteral("ModelDocFiscal")))
                  + CampoSeparado(t("serie")) + CampoSeparado(t("numnota")) + CampoSeparado(n.data(QStringLiteral("dtemissao")).toString(QStringLiteral("yyyy-MM-dd")))
                  + CampoSeparado(m_hoje.toString(QStringLiteral("yyyy-MM-dd")))
                  + CampoSeparado(n.numero(QStringLiteral("cfop")) >= 5000 ? QStringLiteral("1") : QStringLiteral("0"))
                  + CampoSeparado(municipio) + CampoSeparado(par.texto(QStringLiteral("FormImpDANFE"))) + CampoSeparado(kTipoEmissaoNFe)
                  + CampoSeparado(t("DvNFe")) + CampoSeparado(par.texto(QStringLiteral("AmbienteProdNFe"))) + CampoSeparado(m_finalidade)
                  + CampoSeparado(par.texto(QStringLiteral("ProcesEmisNFe"))) + QStringLiteral("1.4.1"));
    m_saida.origem(QStringLiteral("do cadastro da empresa"));
    m_saida.grava(QStringLiteral("C|") + CampoSeparado(Plano(te("razaosocial"))) + CampoSeparado(Plano(te("fantasia"))) + CampoSeparado(te("ie"))
                  + CampoSeparado(te("ie_subst_tributaria")) + CampoSeparado(te("ie_municipal")) + CampoSeparado(te("CNAE")));
    m_saida.grava(QStringLiteral("C02|") + te("cnpj"));
    m_saida.grava(QStringLiteral("C05|") + CampoSeparado(Plano(te("endereco"))) + CampoSeparado(te("numero")) + CampoSeparado(Plano(te("complemento")))
                  + CampoSeparado(Plano(te("bairro"))) + CampoSeparado(municipio) + CampoSeparado(te("cidade")) + CampoSeparado(te("uf"))
                  + CampoSeparado(te("cep")) + CampoSeparado(te("codpais")) + CampoSeparado(QStringLiteral("BRASIL")) + CampoSeparado(te("telefone")));
    const QString ie = t("ie").trimmed();
    m_saida.origem(QStringLiteral("do cliente %1 (%2), destinatário ").arg(t("codcli"), t("cliente").trimmed()) + nota);
    m_saida.grava(QStringLiteral("E|") + CampoSeparado(Plano(CortaInteiro(t("cliente"), 60))) + CampoSeparado(ie.isEmpty() ? QStringLiteral("ISENTO") : ie)
                  + CampoSeparado(t("suframa")));
    if (ContaCaracteres(t("cnpj").trimmed()) > 5)
        m_saida.grava(QStringLiteral("E02|") + CampoSeparado(t("cnpj")));
    else
        m_saida.grava(QStringLiteral("E03|") + CampoSeparado(t("cpf")));
    m_saida.grava(QStringLiteral("E05|") + CampoSeparado(Plano(t("endereco"))) + CampoSeparado(t("numero")) + CampoSeparado(Plano(CortaInteiro(t("complemento"), 60)))
                  + CampoSeparado(Plano(t("bairro"))) + CampoSeparado(t("codmunicipio")) + CampoSeparado(Plano(t("cidade"))) + CampoSeparado(t("uf")) + CampoSeparado(t("cep"))
                  + CampoSeparado(t("codpais")) + CampoSeparado(Plano(t("pais"))) + CampoSeparado(t("tel1")));
    if (itens.isEmpty())
        return;
    // The note's products, discount and value from the items written, as the
    // queue's list, the stored note and the prints have them, and each
    // item's share of what the note adds.
    QList<ItemDaNota> linhas;
    for (const Registro &i : itens)
        linhas << ItemDoRegistro(i);
    const ValoresNota valores = ValoresDaNota([&n](const QString &coluna) { return n.numero(coluna); }, linhas,
                                              NotaDeBloco(n.valor(QStringLiteral("bloco")), n.valor(QStringLiteral("tipo"))));
    // Never a negative value, nor a total the items do not add up to: the
    // tax authority refuses a note whose totals are not the sums of its items.
    const auto recusa = [&t](const QString &porque) {
        return std::runtime_error(QStringLiteral("A nota %1 (série %2) %3. O arquivo não foi gravado.")
                                      .arg(t("numnota"), t("serie"), porque)
                                      .toStdString());
    };
    // Nor products or a value past what a money column keeps (a figure
    // stored so by a writer that did not check it).
    if (const QString porque = PorqueTotaisNaoCabem(valores); !porque.isEmpty())
        throw std::runtime_error(QStringLiteral("A nota %1 (série %2) não cabe no arquivo: %3 O arquivo não foi gravado.")
                                     .arg(t("numnota"), t("serie"), porque)
                                     .toStdString());
    const TotaisNota tot = CalculaTotaisNota(valores);
    // An item taken back in exchange (a negative quantity or price) is no
    // item of a document: the authority refuses it. Nor is one whose CST the
    // layout has no ICMS record for (typed over in the editor, or none stored
    // by an earlier build): it would go without its tax.
    for (const Registro &i : itens)
        if (const QString r = RecusaDoItemDoDocumento(
                NomeDoProduto(i.valor(QStringLiteral("codprod")), i.texto(QStringLiteral("descricao"))),
                i.numero(QStringLiteral("qtsaida")), i.numero(QStringLiteral("prvenda")), i.texto(QStringLiteral("CST")));
            !r.isEmpty())
            throw recusa(r + QStringLiteral(" antes de gerar o arquivo"));
    // A head figure typed over what the items make (the invoice screen, the
    // editor, a pad note): every print and list shows it, but this file's
    // totals are its items' and the two would not agree.
    const bool comPIS = m_parametros.texto(QStringLiteral("TipoPISCofins")) == QLatin1String("02");
    for (const DiferencaDaNota &d : DiferencasDaNota(tot)) {
        if (!comPIS && (d.coluna == QLatin1String("vlpis") || d.coluna == QLatin1String("vlcofins")))
            continue;
        throw recusa(QStringLiteral("tem %1 %2, mas os seus itens somam %3: o arquivo leva a soma dos itens. Acerte a"
                                    " nota (ou os itens) antes de gerar o arquivo")
                         .arg(OndeSeDigita(d.coluna), FormatarCentavos(d.nota), FormatarCentavos(d.itens)));
    }
    if (!tot.descontoCabe)
        throw recusa(QStringLiteral("tem um \"Desconto Global\" (%1) maior que o valor dos produtos (%2): corrija-o"
                                    " antes de gerar o arquivo")
                         .arg(FormatarCentavos(tot.vDesc), FormatarCentavos(tot.vProd)));
    if (tot.outras != 0)
        throw recusa(QStringLiteral("tem outras despesas acessórias (%1), que os itens deste arquivo não têm onde levar:"
                                    " o total da nota não bateria com a soma dos itens. Tire-as da nota (ou some-as"
                                    " ao preço dos itens) antes de gerar o arquivo")
                         .arg(FormatarCentavos(tot.outras)));
    if (!tot.stCabe)
        throw recusa(QStringLiteral("tem ICMS ST (base %1, valor %2), mas nenhum item com uma situação tributária que"
                                    " o leve (10, 30, 70 ou 90): o total da nota não bateria com a soma dos itens."
                                    " Corrija a situação tributária dos itens ou o ICMS ST antes de gerar o arquivo")
                         .arg(FormatarCentavos(tot.baseST), FormatarCentavos(tot.substituicao)));
    TotaisItens soma;
    for (int k = 0; k < itens.size(); ++k) {
        m_saida.origem(OrigemProduto(itens.at(k).texto(QStringLiteral("codprod")), itens.at(k).valor(QStringLiteral("descricao")).toString())
                       + QStringLiteral(", item %1 ").arg(k + 1) + nota);
        item(k + 1, itens.at(k), tot, k, soma);
    }

    // The totals are what the items carry, each added up as written, so that
    // the file adds up to the centavo: ICMS base and value, ST base and
    // value, products, freight, insurance, discount, import tax, IPI, PIS and
    // COFINS (none where the parameters write no PIS and COFINS records for
    // the items); the value is the note's own figure, the products less the
    // discount plus what the note adds.
    QHash<QString, QString> totais;
    totais[QStringLiteral("baseicms")] = DeCentavos(soma.baseICMS);
    totais[QStringLiteral("vlicms")] = DeCentavos(soma.icms);
    totais[QStringLiteral("basesubstituicao")] = DeCentavos(soma.baseST);
    totais[QStringLiteral("vlsubstituicao")] = DeCentavos(soma.st);
    totais[QStringLiteral("vlprod")] = DeCentavos(soma.produtos);
    totais[QStringLiteral("VlDesconto")] = DeCentavos(soma.desconto);
    totais[QStringLiteral("VlFrete")] = DeCentavos(soma.frete);
    totais[QStringLiteral("VlSeguro")] = DeCentavos(soma.seguro);
    totais[QStringLiteral("VlII")] = DeCentavos(soma.ii);
    totais[QStringLiteral("VlIPI")] = DeCentavos(soma.ipi);
    totais[QStringLiteral("vldespacessoria")] = DeCentavos(tot.outras);
    totais[QStringLiteral("vlnota")] = DeCentavos(tot.vNF);
    totais[QStringLiteral("VlPIS")] = DeCentavos(soma.pis);
    totais[QStringLiteral("VlCofins")] = DeCentavos(soma.cofins);
    QString w = QStringLiteral("W02|");
    for (const char *c : {"baseicms", "vlicms", "basesubstituicao", "vlsubstituicao", "vlprod", "VlFrete", "VlSeguro",
                          "VlDesconto", "VlII", "VlIPI", "VlPIS", "VlCofins", "vldespacessoria", "vlnota"})
        w += CampoSeparado(totais.value(QLatin1String(c)));
    m_saida.origem(nota);
    m_saida.grava(QStringLiteral("W"));
    m_saida.grava(w);
    m_saida.grava(t("ModFrete") == QLatin1String("EMITENTE") ? QStringLiteral("X|0") : QStringLiteral("X|1"));
    m_saida.grava(QStringLiteral("X03|") + CampoSeparado(Plano(CortaInteiro(t("Transportador"), 60)))
                  + CampoSeparado(SemCaracteres(t("IETransportador").trimmed(), QStringLiteral(".-")))
                  + CampoSeparado(Plano(t("EnderecoTrasportador"))) + CampoSeparado(t("UFTransportador")) + Plano(t("CidadeTransportador")));
    if (ContaCaracteres(t("CNPJTransportador")) > 5)
        m_saida.grava(QStringLiteral("X04|") + SemCaracteres(t("CNPJTransportador").trimmed(), QStringLiteral(".-/")));
    else
        m_saida.grava(QStringLiteral("X05|") + SemCaracteres(t("CPFTransportador").trimmed(), QStringLiteral(".-")));
    m_saida.grava(QStringLiteral("X18|") + CampoSeparado(SemCaracteres(t("PlacaVeiculo").trimmed(), QStringLiteral(".-/")))
                  + CampoSeparado(t("UFVeiculo")));
    m_saida.grava(QStringLiteral("X26|") + CampoSeparado(NumeroCurto(n.numero(QStringLiteral("QtVolumes")))) + CampoSeparado(t("Especie"))
                  + CampoSeparado(QString()) + CampoSeparado(QString()) + CampoSeparado(NumeroFixo(n.numero(QStringLiteral("PesoLiq")), 3))
                  + CampoSeparado(NumeroFixo(n.numero(QStringLiteral("PesoBruto")), 3)));
    if (!t("Obs").trimmed().isEmpty())
        m_saida.grava(QStringLiteral("Z|") + CampoSeparado(QString()) + CampoSeparado(Plano(t("Obs"))));
}

void EscritorNFe::item(int n, const Registro &i, const TotaisNota &tot, int k, TotaisItens &soma)
{
    auto t = [&i](const char *c) { return i.texto(QLatin1String(c)); };
    auto f = [&i](const char *c, int casas) { return NumeroFixo(i.numero(QLatin1String(c)), casas); };
    const qint64 produtos = tot.produtos.at(k);
    const PartesDoItem &parte = tot.partes.at(k);
    soma.produtos += produtos;
    soma.desconto += tot.descontos.at(k);
    soma.frete += parte.frete;
    soma.seguro += parte.seguro;
    m_saida.grava(QStringLiteral("H|") + CampoSeparado(QString::number(n)));
    m_saida.grava(QStringLiteral("I|") + CampoSeparado(t("codprod")) + CampoSeparado(t("ean13")) + CampoSeparado(Plano(t("descricao")))
                  + CampoSeparado(SemCaracteres(t("NomenclaturaMercosul"), QStringLiteral("."))) + CampoSeparado(QString())
                  + CampoSeparado(SemCaracteres(t("codgenero"), QStringLiteral("."))) + CampoSeparado(t("cfop")) + CampoSeparado(Plano(t("und")))
                  + CampoSeparado(f("qtsaida", 4)) + CampoSeparado(f("prvenda", 4)) + CampoSeparado(DeCentavos(produtos)) + CampoSeparado(t("ean13"))
                  + CampoSeparado(Plano(t("und"))) + CampoSeparado(f("qtsaida", 4)) + CampoSeparado(f("prvenda", 4))
                  + CampoSeparado(Parte(parte.frete)) + CampoSeparado(Parte(parte.seguro))
                  + CampoSeparado(Parte(tot.descontos.at(k))));
    m_saida.grava(QStringLiteral("M"));
    m_saida.grava(QStringLiteral("N"));
    const ICMSItem icms = RegistroICMS(i, tot.impostos.at(k), parte.baseST, parte.st);
    if (!icms.registro.isEmpty())
        m_saida.grava(icms.registro);
    soma.baseICMS += icms.base;
    soma.icms += icms.valor;
    soma.baseST += icms.baseST;
    soma.st += icms.valorST;
    m_saida.grava(QStringLiteral("O|||||999"));
    if (parte.ipi != 0) {
        // Taxed IPI: the line's own base and rate where it carries its own
        // IPI, else its products and the rate its share makes of them.
        const bool proprio = parte.ipi == ::Centavos(i.numero(QStringLiteral("vlipi")));
        qint64 base = proprio ? ::Centavos(i.numero(QStringLiteral("bsipi"))) : 0;
        if (base <= 0)
            base = produtos;
        const double aliquota = proprio && i.numero(QStringLiteral("aliqipi")) > 0
            ? i.numero(QStringLiteral("aliqipi"))
            : (base != 0 ? 100.0 * double(parte.ipi) / double(base) : 0);
        m_saida.grava(QStringLiteral("O07|50|") + CampoSeparado(DeCentavos(parte.ipi)));
        m_saida.grava(QStringLiteral("O10|") + CampoSeparado(DeCentavos(base)) + CampoSeparado(NumeroFixo(aliquota, 2)));
        soma.ipi += parte.ipi;
    } else {
        m_saida.grava(QStringLiteral("O08|53"));
    }
    if (parte.ii != 0) {
        // The import tax on the line's products; the customs expenses and
        // the IOF the program does not keep.
        m_saida.grava(QStringLiteral("P|") + CampoSeparado(DeCentavos(produtos)) + CampoSeparado(DeCentavos(0))
                      + CampoSeparado(DeCentavos(parte.ii)) + CampoSeparado(DeCentavos(0)));
        soma.ii += parte.ii;
    }
    if (m_parametros.texto(QStringLiteral("TipoPISCofins")) == QLatin1String("02")) {
        const QString op = CampoSeparado(m_parametros.texto(QStringLiteral("OperacaoPISCofins")));
        const QString pis = DeCentavos(tot.impostos.at(k).pis), cofins = DeCentavos(tot.impostos.at(k).cofins);
        soma.pis += tot.impostos.at(k).pis;
        soma.cofins += tot.impostos.at(k).cofins;
        m_saida.grava(QStringLiteral("Q"));
        m_saida.grava(QStringLiteral("Q02|") + op + CampoSeparado(f("VlBasePIS", 2)) + CampoSeparado(f("AliqPIS", 2)) + pis);
        m_saida.grava(QStringLiteral("S"));
        m_saida.grava(QStringLiteral("S02|") + op + CampoSeparado(f("VlBaseCofins", 2)) + CampoSeparado(f("AliqCofins", 2)) + cofins);
    }
}

QByteArray ArquivoNFe(const Registro &empresa, const Registro &parametros, const QString &finalidade, const QDate &hoje,
                      const QList<NotaComItens> &notas)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EscritorNFe escritor(&buffer, empresa, parametros, finalidade, hoje);
    escritor.cabecalho(int(notas.size()));
    for (const NotaComItens &n : notas)
        escritor.nota(n.first, n.second);
    return bytes;
}

namespace {

// A batch of notes by their keys, in the file's order.
const char *const kNotasPorChave =
    " FROM nfsaidas n JOIN cadcliente c ON c.codcli = n.codcli JOIN cadcfop f ON f.cfop = n.cfop"
    " WHERE n.numtranssaida IN (%1) ORDER BY ordem, n.numtranssaida";

// STRAIGHT_JOIN: a batch starts from its notes' keys (the server would
// rather start from a customer or a product and read every note of it, so
// each batch would cost more as the month grows).
const char *const kColunasNotas =
    "SELECT STRAIGHT_JOIN n.numtranssaida, n.numnota, n.serie, n.dtemissao, COALESCE(n.dtemissao, DATE '0001-01-01') ordem, n.cfop,"
    " n.ChaveNFe, n.DvNFe, n.CodNumericoNFe, n.baseicms, n.vlicms, n.basesubstituicao, n.vlsubstituicao, n.vlprod,"
    " n.VlFrete, n.VlSeguro, n.VlDesconto, n.VlII, n.VlIPI, n.vlpis AS VlPIS, n.vlcofins AS VlCofins,"
    " n.vldespacessoria, n.vlnota, n.ModFrete, n.Transportador, n.IETransportador, n.EnderecoTrasportador,"
    " n.UFTransportador, n.CidadeTransportador, n.CNPJTransportador, n.CPFTransportador, n.PlacaVeiculo,"
    " n.UFVeiculo, IFNULL(n.QtVolumes, 0) QtVolumes, n.Especie, IFNULL(n.PesoLiq, 0) PesoLiq,"
    " IFNULL(n.PesoBruto, 0) PesoBruto, n.OBS AS Obs, n.tipo, n.bloco, c.cliente,"
    " REPLACE(REPLACE(REPLACE(c.cnpj, '/', ''), '-', ''), '.', '') cnpj,"
    " REPLACE(REPLACE(REPLACE(c.ie, '/', ''), '-', ''), '.', '') ie,"
    " REPLACE(REPLACE(REPLACE(c.cep, '/', ''), '-', ''), '.', '') cep,"
    " REPLACE(REPLACE(REPLACE(c.cpf, '/', ''), '-', ''), '.', '') cpf,"
    " REPLACE(REPLACE(REPLACE(c.tel1, '(', ''), '-', ''), ')', '') tel1,"
    " c.suframa, c.endereco, c.numero, c.complemento, c.bairro, c.codmunicipio, c.cidade, c.uf, c.codpais, c.pais,"
    " f.descricao";

} // namespace

int GravaArquivoNFe(const QString &estacao, const QString &finalidade, const QString &caminhoWindows, int lote,
                    const ProgressoArquivo &progresso)
{
    // One snapshot for the count of the header and the notes written.
    Db::Transaction leitura;
    // The logged-in company's data and parameters, as its keys were made.
    const auto empresa = LinhaEmpresaNF(QStringLiteral(
        "REPLACE(REPLACE(REPLACE(cnpj, '/', ''), '-', ''), '.', '') cnpj,"
        " REPLACE(REPLACE(REPLACE(ie, '/', ''), '-', ''), '.', '') ie,"
        " REPLACE(REPLACE(REPLACE(cep, '/', ''), '-', ''), '.', '') cep,"
        " REPLACE(REPLACE(REPLACE(telefone, '(', ''), '-', ''), ')', '') telefone, codmuni_ibge_cont, razaosocial,"
        " fantasia, ie_municipal, suframa, ie_subst_tributaria, CNAE, endereco, bairro, cidade, uf, numero,"
        " complemento, codpais"));
    const auto parametros = LinhaParametrosNF(QStringLiteral(
        "versao_nfe, CodUFEmpresa, ModelDocFiscal, FormImpDANFE, AmbienteProdNFe, ProcesEmisNFe, TipoPISCofins,"
        " OperacaoPISCofins"));
    // The queued notes' keys in the file's order, read once: a batch is then
    // read by its keys through the primary key, so each batch costs the same
    // however long the month (a keyset on the emission date would sort every
    // queued note again for each batch). A month's keys are a few hundred kB.
    QList<qint64> chaves;
    {
        QSqlQuery q = Db::exec(QStringLiteral("SELECT n.numtranssaida") + FilaNFe::SqlNotasDaFila()
                                   + QStringLiteral(" ORDER BY COALESCE(n.dtemissao, DATE '0001-01-01'), n.numtranssaida"),
                               {estacao});
        while (q.next())
            chaves << q.value(0).toLongLong();
    }
    const int total = int(chaves.size());
    AvancaArquivo(progresso, 0, total);

    ArquivoTexto arquivo(caminhoWindows);
    arquivo.abre();
    EscritorNFe escritor(arquivo.dispositivo(), empresa ? Registro::de(*empresa) : Registro(),
                         parametros ? Registro::de(*parametros) : Registro(), finalidade, Clock::today());
    escritor.cabecalho(total);

    lote = std::max(1, lote);
    int escritas = 0;
    for (int inicio = 0; inicio < total; inicio += lote) {
        const int fim = std::min(total, inicio + lote);
        const QList<qint64> chavesLote = chaves.mid(inicio, fim - inicio);
        const QList<QSqlRecord> notas = Db::rows(
            QLatin1String(kColunasNotas)
                + QString::fromLatin1(kNotasPorChave).arg(Db::placeholders(chavesLote.size())),
            Db::values(chavesLote));
        // A note's lines by its own key: another series' note of the same
        // number keeps its lines.
        QHash<qint64, QList<Registro>> itens;
        if (!chavesLote.isEmpty()) {
            for (const QSqlRecord &r : Db::rows(
                     QStringLiteral("SELECT STRAIGHT_JOIN i.numtranssaida, i.codprod, p.ean13, p.descricao,"
                                    " p.NomenclaturaMercosul,"
                                    " p.codgenero, i.cfop, i.und, i.qtsaida, i.prvenda, i.vltotalnf, i.CST, i.bsicms,"
                                    " i.aliqicms, i.vlicms, p.vlBaseST, p.vlsubstituicao, i.VlBasePIS, i.AliqPIS, i.VlPIS,"
                                    " i.VlBaseCofins, i.AliqCofins, i.VlCofins, i.bs_st, i.vlst, i.AdicionalST, i.ReducST,"
                                    " i.AliqICMSST, i.bsipi, i.aliqipi, i.vlipi FROM nfsaidasitens i"
                                    " JOIN cadcfop f ON f.cfop = i.cfop JOIN cadprod p ON p.codprod = i.codprod"
                                    " WHERE i.numtranssaida IN (")
                         + Db::placeholders(chavesLote.size())
                         + QStringLiteral(") ORDER BY i.numtranssaida, i.numsaidas"),
                     Db::values(chavesLote)))
                itens[r.value(0).toLongLong()] << Registro::de(r);
        }
        for (const QSqlRecord &r : notas)
            escritor.nota(Registro::de(r), itens.value(r.value(QStringLiteral("numtranssaida")).toLongLong()));
        escritas += int(notas.size());
        AvancaArquivo(progresso, fim, total);
    }
    arquivo.conclui();
    leitura.commit();
    return escritas;
}
