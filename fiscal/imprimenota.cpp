#include "imprimenota.h"

#include "notapedido.h"
#include "regrasnf.h"
#include "totaisnota.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"

#include <QSqlRecord>

QString DocumentoCliente(const QString &cnpj, const QString &cpf)
{
    return ContaCaracteres(cnpj.trimmed()) < 7 ? cpf : cnpj;
}

QString DocumentoTransportador(const QString &cnpj, const QString &cpf)
{
    return ContaCaracteres(cnpj.trimmed()) < 6 ? cpf : cnpj;
}

static QString Data(const QVariant &v, const QString &formato = QStringLiteral("dd/MM/yyyy"))
{
    return v.toDate().toString(formato);
}

static void ObsLivres(TextPrinter &p, const LayoutNF &l, const QStringList &obsLivres)
{
    const int tam = std::max(0, l.tam(QStringLiteral("ObsAleatoria2")));
    if (!l.posicionado(QStringLiteral("ObsAleatoria2")))
        return;
    for (int i = 0; i < 5; ++i)
        p.imp(l.lin(QStringLiteral("ObsAleatoria2")) + i, l.col(QStringLiteral("ObsAleatoria2")),
              CortaEmColunas(obsLivres.value(i), tam));
}

void ImprimeNotaFiscal(TextPrinter &p, const LayoutNF &l, qint64 numtranssaida, bool imprimeNumNota, bool usarObs,
                       const QStringList &obsLivres, QSqlDatabase db)
{
    const auto nf = Db::first(QStringLiteral("SELECT n.*, c.cliente, c.cpf, c.cnpj, c.endereco, c.numero, c.bairro,"
                                             " c.cep, c.cidade, c.tel1, c.uf AS ufcliente, c.ie AS iecliente,"
                                             " f.descricao AS natoper"
                                             " FROM nfsaidas n JOIN cadcliente c ON c.codcli = n.codcli"
                                             " LEFT JOIN cadcfop f ON f.cfop = n.cfop"
                                             " WHERE n.numtranssaida = ?"),
                              {numtranssaida}, db);
    if (!nf)
        return;
    const auto v = [&nf](const char *c) { return nf->value(QLatin1String(c)); };
    const auto s = [&v](const char *c) { return v(c).toString(); };
    const QList<QSqlRecord> itens = Db::rows(
        QStringLiteral("SELECT i.codprod, p.descricao, i.und, i.qtsaida, i.prvenda, i.aliqicms, i.aliqipi, i.vlipi,"
                       " p.peso, i.bs_st, i.vlst, i.CST, i.bsicms, i.vlicms, i.VlPIS, i.VlCofins"
                       " FROM nfsaidasitens i JOIN cadprod p ON p.codprod = i.codprod"
                       " WHERE i.numtranssaida = ? ORDER BY i.numsaidas"),
        {numtranssaida}, db);

    // What no document carries is not printed as one: refused as the NF-e
    // file refuses it, before the form is opened.
    for (const QSqlRecord &i : itens)
        if (const QString r = RecusaDoItemDoDocumento(NomeDoProduto(i.value(0), i.value(1).toString()), i.value(3).toDouble(),
                                                      i.value(4).toDouble(), i.value(11).toString());
            !r.isEmpty())
            throw RecusaNota(QStringLiteral("A nota %1 (série %2) %3 antes de imprimi-la. Nada foi impresso.")
                                 .arg(s("numnota"), s("serie").trimmed(), r));

    // The items' products and the note's value as the note stores and files them.
    const TotaisNota tot = CalculaTotaisNota(ValoresDaNota(*nf, itens));

    TextStyle vermelho;
    vermelho.color = Qt::red;
    l.preparaPagina(p);
    p.abrir();
    l.imp(p, QStringLiteral("IndicSaida"), QStringLiteral("X"));
    if (imprimeNumNota)
        l.imp(p, QStringLiteral("NumNotaCab"), s("numnota"), false, vermelho);
    l.imp(p, QStringLiteral("DescNatOper"), s("natoper"), true);
    l.imp(p, QStringLiteral("CFOP"), s("cfop"));
    l.imp(p, QStringLiteral("Nome"), CortaEmColunas(s("cliente"), std::max(0, l.tam(QStringLiteral("Nome")))) + QStringLiteral(" - ")
                                         + s("codcli"));
    l.imp(p, QStringLiteral("CNPJ"), DocumentoCliente(s("cnpj"), s("cpf")));
    l.imp(p, QStringLiteral("Endereco"), s("endereco"), true);
    l.imp(p, QStringLiteral("Numero"), CortaEmColunas(s("numero"), std::max(0, l.tam(QStringLiteral("Endereco")))));
    l.imp(p, QStringLiteral("Bairro"), s("bairro"), true);
    l.imp(p, QStringLiteral("CEP"), s("cep"));
    l.imp(p, QStringLiteral("Municipio"), s("cidade"));
    l.imp(p, QStringLiteral("Fone"), s("tel1"));
    l.imp(p, QStringLiteral("UF"), s("ufcliente"));
    l.imp(p, QStringLiteral("IECliente"), s("iecliente"));
    l.imp(p, QStringLiteral("DtEmissao"), Data(v("dtemissao")));
    l.imp(p, QStringLiteral("DtSaida"), Clock::today().toString(QStringLiteral("dd/MM/yyyy")));

    const int limite = l.valor(QStringLiteral("QtdeItens"));
    const int pula = l.valor(QStringLiteral("PulaLinhas"));
    int linha = l.lin(QStringLiteral("CodItens"));
    double somaQt = 0, peso = 0;
    int impressos = 0;
    for (const QSqlRecord &i : itens) {
        somaQt += i.value(3).toDouble();
        peso += i.value(3).toDouble() * i.value(8).toDouble();
    }
    // The figures of an item line, each in its mask's columns: the price and
    // the rates with the decimals they hold (3 x 1,005 is 3,02: "1,01"
    // would not multiply out), the line's products as the note stores them.
    const QString mValor = QStringLiteral("##,##0.00"), mTaxa = QStringLiteral("##,##0");
    const QList<LayoutNF::FiguraItem> figuras = {{QStringLiteral("Qtde"), QStringLiteral("##0")},
                                                 {QStringLiteral("VlUnit"), mValor},
                                                 {QStringLiteral("VlTotal"), mValor},
                                                 {QStringLiteral("AliqICMS"), mTaxa},
                                                 {QStringLiteral("AliqIPI"), mTaxa},
                                                 {QStringLiteral("VlIPI"), mValor}};
    for (const QSqlRecord &i : itens) {
        if (impressos == limite) {
            Dialogs::warning(QString::fromUtf8(kItensExcedidos));
            break;
        }
        l.impItem(p, linha, QStringLiteral("CodItens"), i.value(0).toString());
        l.impItem(p, linha, QStringLiteral("Descricao"), CortaEmColunas(i.value(1).toString(), std::max(0, l.tam(QStringLiteral("Descricao")))));
        l.impItem(p, linha, QStringLiteral("CLFiscal"), QStringLiteral("00"));
        l.impItem(p, linha, QStringLiteral("Und"), i.value(2).toString());
        l.impQuantidadeItem(p, linha, i.value(3).toDouble(), i.value(2).toString());
        l.impFiguraItem(p, linha, QStringLiteral("VlUnit"), FormatarPreco(mValor, i.value(4).toDouble()), figuras);
        l.impFiguraItem(p, linha, QStringLiteral("VlTotal"), FormatarCentavos(tot.produtos.at(impressos)), figuras);
        l.impFiguraItem(p, linha, QStringLiteral("AliqICMS"), FormatarTaxa(mTaxa, i.value(5).toDouble()), figuras);
        l.impFiguraItem(p, linha, QStringLiteral("AliqIPI"), FormatarTaxa(mTaxa, i.value(6).toDouble()), figuras);
        l.impFiguraItem(p, linha, QStringLiteral("VlIPI"), FormatarValor(i.value(7).toDouble()), figuras);
        linha += pula;
        ++impressos;
    }

    const QString m = QStringLiteral("##,##0.00");
    // The note's figures as its one computation gives them to every reader.
    const auto reais = [](qint64 centavos) { return double(centavos) / 100.0; };
    l.impval(p, QStringLiteral("BaseICMS"), m, reais(tot.impostosDaNota.baseICMS));
    l.impval(p, QStringLiteral("VlTotalICMS"), m, reais(tot.impostosDaNota.icms));
    l.impval(p, QStringLiteral("BaseST"), m, reais(tot.baseST));
    l.impval(p, QStringLiteral("VlTotalST"), m, reais(tot.substituicao));
    l.impval(p, QStringLiteral("VlTotalProdutos"), m, reais(tot.vProd));
    // The note's freight and insurance: its value adds them.
    l.impval(p, QStringLiteral("VlTotalFrete"), m, reais(tot.frete));
    l.impval(p, QStringLiteral("VlTotalSeguro"), m, reais(tot.seguro));
    l.impval(p, QStringLiteral("VlTotalOutrasDespesas"), m, reais(tot.outras));
    l.impval(p, QStringLiteral("VlTotalIPI"), m, reais(tot.ipi));
    l.impval(p, QStringLiteral("VlTotalNF"), m, reais(tot.vNF));

    l.imp(p, QStringLiteral("Transportador"), s("Transportador"), true);
    l.imp(p, QStringLiteral("ContaFrete"), s("ModFrete") == QLatin1String("EMITENTE") ? QStringLiteral("1") : QStringLiteral("2"));
    l.imp(p, QStringLiteral("Placa"), s("PlacaVeiculo"));
    l.imp(p, QStringLiteral("PlacaUF"), s("UFVeiculo"));
    l.imp(p, QStringLiteral("TransportadorCNPJ"), DocumentoTransportador(s("CNPJTransportador"), s("CPFTransportador")));
    l.imp(p, QStringLiteral("TransportadorEndereco"), s("EnderecoTrasportador"), true);
    l.imp(p, QStringLiteral("TransportadorMunicipio"), s("CidadeTransportador"), true);
    l.imp(p, QStringLiteral("TransportadorUF"), s("UFTransportador"));
    l.imp(p, QStringLiteral("TransportadorIE"), s("IETransportador"));
    const int volumes = v("QtVolumes").toInt();
    l.imp(p, QStringLiteral("QtdeVolumes"), volumes != 0 ? QString::number(volumes) : FormatFloat(QString(), somaQt));
    l.impval(p, QStringLiteral("PesoBruto"), m, peso);
    l.impval(p, QStringLiteral("PesoLiquido"), m, peso);

    const QString obs = s("OBS");
    if (usarObs && !obs.trimmed().isEmpty() && l.posicionado(QStringLiteral("ObsAleatoria"))) {
        const int t = l.tam(QStringLiteral("ObsAleatoria"));
        const QStringList linhas = t > 0 ? PartesEmColunas(obs, t) : QStringList();
        for (int k = 0; k < 5 && k < linhas.size(); ++k)
            p.imp(l.lin(QStringLiteral("ObsAleatoria")) + k, l.col(QStringLiteral("ObsAleatoria")), linhas.at(k));
    }
    ObsLivres(p, l, obsLivres);

    l.imp(p, QStringLiteral("DtEmissaoRod"), Data(v("dtemissao")));
    l.imp(p, QStringLiteral("Selo"), QStringLiteral("AC  ") + s("SeloFiscal"));
    if (imprimeNumNota)
        l.imp(p, QStringLiteral("NumNotaRod"), s("numnota"), false, vermelho);
    p.fechar();
}

void ImprimeNotaServico(TextPrinter &p, const LayoutNF &l, qint64 numtranssaida, const QStringList &obsLivres,
                        QSqlDatabase db)
{
    const auto nf = Db::first(QStringLiteral("SELECT n.dtemissao, c.cliente, c.cpf, c.cnpj, c.endereco, c.numero,"
                                             " c.bairro, c.cidade, c.uf, c.ie"
                                             " FROM nfsaidas n LEFT JOIN cadcliente c ON c.codcli = n.codcli"
                                             " WHERE n.numtranssaida = ?"),
                              {numtranssaida}, db);
    if (!nf)
        return;
    const auto s = [&nf](const char *c) { return nf->value(QLatin1String(c)).toString(); };
    const QList<QSqlRecord> itens = Db::rows(
        QStringLiteral("SELECT CONCAT(p.descricao, ' ', IFNULL(c.Complemento, ' ')), i.und, i.qtsaida, i.prvenda"
                       " FROM nfsaidasitens i JOIN cadprod p ON p.codprod = i.codprod"
                       " JOIN cadcomplementoitens c ON c.NumSaidas = i.numsaidas"
                       " WHERE i.numtranssaida = ? ORDER BY i.numsaidas"),
        {numtranssaida}, db);
    // The lines' products as the note stores and files them.
    ValoresNota valores;
    valores.itens = ItensDaNota(itens);
    const TotaisNota tot = CalculaTotaisNota(valores);

    l.preparaPagina(p);
    p.abrir();
    l.imp(p, QStringLiteral("Nome"), s("cliente"), true);
    l.imp(p, QStringLiteral("CNPJ"), DocumentoCliente(s("cnpj"), s("cpf")));
    l.imp(p, QStringLiteral("Endereco"), s("endereco"), true);
    l.imp(p, QStringLiteral("Numero"), CortaEmColunas(s("numero"), std::max(0, l.tam(QStringLiteral("Endereco")))));
    l.imp(p, QStringLiteral("Bairro"), s("bairro"), true);
    l.imp(p, QStringLiteral("Municipio"), s("cidade"));
    l.imp(p, QStringLiteral("UF"), s("uf"));
    l.imp(p, QStringLiteral("IECliente"), s("ie"));
    l.imp(p, QStringLiteral("DtEmissao"), Data(nf->value(0), QStringLiteral("dd        MM        yyyy")));

    const int limite = l.valor(QStringLiteral("QtdeItens"));
    const int pula = l.valor(QStringLiteral("PulaLinhas"));
    // The line's price with the decimals it holds, beside its products.
    const QString mValor = QStringLiteral("###,##0.00");
    const QList<LayoutNF::FiguraItem> figuras = {{QStringLiteral("Qtde"), QStringLiteral("##0")},
                                                 {QStringLiteral("VlUnit"), mValor},
                                                 {QStringLiteral("VlTotal"), mValor}};
    int linha = l.lin(QStringLiteral("Descricao"));
    int impressos = 0;
    for (const QSqlRecord &i : itens) {
        if (impressos == limite) {
            Dialogs::warning(QString::fromUtf8(kItensExcedidos));
            break;
        }
        l.impItem(p, linha, QStringLiteral("Descricao"), CortaEmColunas(i.value(0).toString(), std::max(0, l.tam(QStringLiteral("Descricao")))));
        l.impItem(p, linha, QStringLiteral("Und"), i.value(1).toString());
        l.impQuantidadeItem(p, linha, i.value(2).toDouble(), i.value(1).toString());
        l.impFiguraItem(p, linha, QStringLiteral("VlUnit"), FormatarPreco(mValor, i.value(3).toDouble()), figuras);
        l.impFiguraItem(p, linha, QStringLiteral("VlTotal"), FormatarCentavos(tot.produtos.at(impressos)), figuras);
        linha += pula;
        ++impressos;
    }
    l.impval(p, QStringLiteral("VlTotalProdutos"), QStringLiteral("##,##0.00"), double(tot.vProd) / 100.0);
    l.imp(p, QStringLiteral("VlTotalNF"), QStringLiteral("-- -- -- --"));
    if (l.posicionado(QStringLiteral("ObsAleatoria")))
        p.impc(l.lin(QStringLiteral("ObsAleatoria")), l.col(QStringLiteral("ObsAleatoria")),
               QStringLiteral("OPTANTE PELO SIMPLES NACIONAL"));
    ObsLivres(p, l, obsLivres);
    p.fechar();
}
