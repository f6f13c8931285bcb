/*
 * Prints a stored sale or service note on a form whose field positions come from a LayoutNF. Both
 * print routines run in the same order: read the note and its items, compute the totals, build the
 * item lines, check that the columns hold them, and only then open the page, print and close it.
 * RecusaNota is thrown before the page is opened, so a new check belongs ahead of p.abrir(). The
 * totals cover all items read, while the printed lines stop at the layout's QtdeItens. Amounts
 * arrive from CalculaTotaisNota in centavos and are divided by 100 when printed.
 */
#include "imprimenota.h"

#include "notapedido.h"
#include "regrasnf.h"
#include "totaisnota.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"

#include <QSqlRecord>

// The trim serves only the count: the value returned is the stored one, blanks included. A CNPJ of
// "123456" counts 6 and gives the CPF, even when the CPF is itself empty.
QString DocumentoCliente(const QString &cnpj, const QString &cpf)
{
    return ContaCaracteres(cnpj.trimmed()) < 7 ? cpf : cnpj;
}

// The limit is one lower than the customer's, so a six-character CNPJ is kept here where
// DocumentoCliente would give the CPF.
QString DocumentoTransportador(const QString &cnpj, const QString &cpf)
{
    return ContaCaracteres(cnpj.trimmed()) < 6 ? cpf : cnpj;
}

// Refuses a note whose line the layout's columns do not hold (each figure
// a whole blank from its neighbours), naming the item and the columns.
static void RecusaSemLugar(const LayoutNF &l, LayoutNF::Linha tipo, const QList<ItemImpresso> &linhas,
                           const QString &numnota, const QString &serie)
{
    // An empty answer from recusaDoItem means the line fits; the first line that does not ends the
    // check. The reason is put in last, so a percent sign inside it is not taken for a
    // placeholder. The item number counts from 1: index 2 is reported as item 3.
    for (int k = 0; k < linhas.size(); ++k)
        if (const QString r = l.recusaDoItem(tipo, linhas.at(k)); !r.isEmpty())
            throw RecusaNota(QStringLiteral("A nota %1%2 não cabe no layout de nota fiscal: no item %3, %4. Afaste essas"
                                            " colunas no Cadastro de Layout NF. Nada foi impresso.")
                                 .arg(numnota,
                                      serie.trimmed().isEmpty() ? QString()
                                                                : QStringLiteral(" (série %1)").arg(serie.trimmed()))
                                 .arg(k + 1)
                                 .arg(r));
}

// A null or unreadable date becomes an invalid QDate, whose text is empty, so the field prints
// blank.
static QString Data(const QVariant &v, const QString &formato = QStringLiteral("dd/MM/yyyy"))
{
    return v.toDate().toString(formato);
}

static void ObsLivres(TextPrinter &p, const LayoutNF &l, const QStringList &obsLivres)
{
    // A negative width from the layout becomes 0 before it reaches CortaEmColunas.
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
    // QSqlRecord finds a name at its first occurrence and n.* comes first, so the customer's uf
    // and ie have aliases to keep them apart from columns of the note. The inner join means a note
    // without its customer row is not found, while a missing CFOP only leaves natoper empty.
    const auto nf = Db::first(QStringLiteral("SELECT n.*, c.cliente, c.cpf, c.cnpj, c.endereco, c.numero, c.bairro,"
                                             " c.cep, c.cidade, c.tel1, c.uf AS ufcliente, c.ie AS iecliente,"
                                             " f.descricao AS natoper"
                                             " FROM nfsaidas n JOIN cadcliente c ON c.codcli = n.codcli"
                                             " LEFT JOIN cadcfop f ON f.cfop = n.cfop"
                                             " WHERE n.numtranssaida = ?"),
                              {numtranssaida}, db);
    // Nothing is open yet, so an unknown note ends here without a message and without a page to
    // close.
    if (!nf)
        return;
    const auto v = [&nf](const char *c) { return nf->value(QLatin1String(c)); };
    const auto s = [&v](const char *c) { return v(c).toString(); };
    // The loops below read these columns by position (3 is the quantity, 4 the price, 8 the
    // weight, 11 the CST), so a new column goes at the end. The order by numsaidas sets the order
    // of the printed lines.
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

    // A negative limit means no limit, and 0 prints no item line. With a limit of 10 and 12 items,
    // ten lines are printed and the totals still count all 12.
    const int limite = l.valor(QStringLiteral("QtdeItens"));
    QList<ItemImpresso> linhas;
    for (int k = 0; k < itens.size() && (limite < 0 || k < limite); ++k) {
        const QSqlRecord &i = itens.at(k);
        ItemImpresso item;
        item.codigo = i.value(0).toString();
        item.descricao = i.value(1).toString();
        item.unidade = i.value(2).toString();
        item.quantidade = i.value(3).toDouble();
        item.preco = i.value(4).toDouble();
        // Taken by the item's index in itens, not multiplied again here, so the printed line
        // agrees with the products total. Lines must therefore be built from the start of itens
        // without skipping any.
        item.total = tot.produtos.at(k);
        item.aliqICMS = i.value(5).toDouble();
        item.aliqIPI = i.value(6).toDouble();
        item.vlIPI = i.value(7).toDouble();
        linhas << item;
    }
    // A line the layout's columns do not hold is never printed over its
    // neighbour: the note is refused, naming the columns, before the form
    // is opened.
    RecusaSemLugar(l, LayoutNF::Linha::Venda, linhas, s("numnota"), s("serie"));

    TextStyle vermelho;
    vermelho.color = Qt::red;
    l.preparaPagina(p);
    p.abrir();
    l.imp(p, QStringLiteral("IndicSaida"), QStringLiteral("X"));
    if (imprimeNumNota)
        l.imp(p, QStringLiteral("NumNotaCab"), s("numnota"), false, vermelho);
    l.imp(p, QStringLiteral("DescNatOper"), s("natoper"), true);
    l.imp(p, QStringLiteral("CFOP"), s("cfop"));
    // Only the name is cut to the field's width; the code is joined after the cut so that a long
    // name cannot push it out. The whole text may thus be wider than the field's width.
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
    // The departure date is the day of printing, not a stored one: a note printed again tomorrow
    // shows tomorrow's date.
    l.imp(p, QStringLiteral("DtSaida"), Clock::today().toString(QStringLiteral("dd/MM/yyyy")));

    const int pula = l.valor(QStringLiteral("PulaLinhas"));
    int linha = l.lin(QStringLiteral("CodItens"));
    double somaQt = 0, peso = 0;
    // Runs over itens and not linhas, so items beyond the layout's limit still count in the
    // quantity and weight. Three units of 2.5 each add 7.5 to the weight.
    for (const QSqlRecord &i : itens) {
        somaQt += i.value(3).toDouble();
        peso += i.value(3).toDouble() * i.value(8).toDouble();
    }
    for (const ItemImpresso &item : std::as_const(linhas)) {
        l.imprimeItem(p, linha, LayoutNF::Linha::Venda, item);
        linha += pula;
    }
    // Warns with the page already open, and printing goes on: the totals below include the items
    // left out.
    if (linhas.size() < itens.size())
        Dialogs::warning(QString::fromUtf8(kItensExcedidos));

    const QString m = QStringLiteral("##,##0.00");
    // The note's figures as its one computation gives them to every reader.
    const auto reais = [](qint64 centavos) { return double(centavos) / 100.0; };
    // Dividing by 100.0 keeps the centavos: 12345 prints as 123.45, where an integer division
    // would lose the 45.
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
    // Only the exact text EMITENTE gives 1; another value, or an empty one, gives 2.
    l.imp(p, QStringLiteral("ContaFrete"), s("ModFrete") == QLatin1String("EMITENTE") ? QStringLiteral("1") : QStringLiteral("2"));
    l.imp(p, QStringLiteral("Placa"), s("PlacaVeiculo"));
    l.imp(p, QStringLiteral("PlacaUF"), s("UFVeiculo"));
    l.imp(p, QStringLiteral("TransportadorCNPJ"), DocumentoTransportador(s("CNPJTransportador"), s("CPFTransportador")));
    l.imp(p, QStringLiteral("TransportadorEndereco"), s("EnderecoTrasportador"), true);
    l.imp(p, QStringLiteral("TransportadorMunicipio"), s("CidadeTransportador"), true);
    l.imp(p, QStringLiteral("TransportadorUF"), s("UFTransportador"));
    l.imp(p, QStringLiteral("TransportadorIE"), s("IETransportador"));
    // A null or non-numeric volume count reads as 0, and the sum of the item quantities takes its
    // place: quantities 2 and 3.5 give 5.5.
    const int volumes = v("QtVolumes").toInt();
    l.imp(p, QStringLiteral("QtdeVolumes"), volumes != 0 ? QString::number(volumes) : FormatFloat(QString(), somaQt));
    // Gross and net are the same figure, the sum of quantity times product weight.
    l.impval(p, QStringLiteral("PesoBruto"), m, peso);
    l.impval(p, QStringLiteral("PesoLiquido"), m, peso);

    const QString obs = s("OBS");
    if (usarObs && !obs.trimmed().isEmpty() && l.posicionado(QStringLiteral("ObsAleatoria"))) {
        const int t = l.tam(QStringLiteral("ObsAleatoria"));
        // This list hides the item lines of the same name inside the block. A width of 0 or less
        // prints nothing, and parts after the fifth are dropped.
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
    // The left join lets a note without its customer row still print, with the customer's fields
    // blank. The number is read for the refusal message only.
    const auto nf = Db::first(QStringLiteral("SELECT n.dtemissao, n.numnota, c.cliente, c.cpf, c.cnpj, c.endereco, c.numero,"
                                             " c.bairro, c.cidade, c.uf, c.ie"
                                             " FROM nfsaidas n LEFT JOIN cadcliente c ON c.codcli = n.codcli"
                                             " WHERE n.numtranssaida = ?"),
                              {numtranssaida}, db);
    if (!nf)
        return;
    const auto s = [&nf](const char *c) { return nf->value(QLatin1String(c)).toString(); };
    // CONCAT gives null when one argument is null, so IFNULL keeps the description of an item with
    // a null complement. The join asks for a row in cadcomplementoitens: an item without one is
    // neither printed nor totalled.
    const QList<QSqlRecord> itens = Db::rows(
        QStringLiteral("SELECT CONCAT(p.descricao, ' ', IFNULL(c.Complemento, ' ')), i.und, i.qtsaida, i.prvenda"
                       " FROM nfsaidasitens i JOIN cadprod p ON p.codprod = i.codprod"
                       " JOIN cadcomplementoitens c ON c.NumSaidas = i.numsaidas"
                       " WHERE i.numtranssaida = ? ORDER BY i.numsaidas"),
        {numtranssaida}, db);
    // The lines' products as the note stores and files them.
    ValoresNota valores;
    // Only the items are filled in; of the result, just the line products and their sum are used.
    valores.itens = ItensDaNota(itens);
    const TotaisNota tot = CalculaTotaisNota(valores);
    const int limite = l.valor(QStringLiteral("QtdeItens"));
    QList<ItemImpresso> linhas;
    for (int k = 0; k < itens.size() && (limite < 0 || k < limite); ++k) {
        ItemImpresso item;
        item.descricao = itens.at(k).value(0).toString();
        item.unidade = itens.at(k).value(1).toString();
        item.quantidade = itens.at(k).value(2).toDouble();
        item.preco = itens.at(k).value(3).toDouble();
        item.total = tot.produtos.at(k);
        linhas << item;
    }
    // The query reads no series, and an empty one leaves that part out of the message.
    RecusaSemLugar(l, LayoutNF::Linha::Servico, linhas, s("numnota"), QString());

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
    // Column 0 is dtemissao, so it must stay first in the query. The wide gaps spread day, month
    // and year along the line, as in "05        03        2024".
    l.imp(p, QStringLiteral("DtEmissao"), Data(nf->value(0), QStringLiteral("dd        MM        yyyy")));

    const int pula = l.valor(QStringLiteral("PulaLinhas"));
    // Service lines carry no product code, so their first line comes from the description's
    // position.
    int linha = l.lin(QStringLiteral("Descricao"));
    for (const ItemImpresso &item : std::as_const(linhas)) {
        l.imprimeItem(p, linha, LayoutNF::Linha::Servico, item);
        linha += pula;
    }
    if (linhas.size() < itens.size())
        Dialogs::warning(QString::fromUtf8(kItensExcedidos));
    l.impval(p, QStringLiteral("VlTotalProdutos"), QStringLiteral("##,##0.00"), double(tot.vProd) / 100.0);
    // The sum appears only in the products field; the note's total gets dashes.
    l.imp(p, QStringLiteral("VlTotalNF"), QStringLiteral("-- -- -- --"));
    // The fixed text takes the place where the sale invoice puts the note's own observation. It is
    // written straight to the page, so the position has to be tested first.
    if (l.posicionado(QStringLiteral("ObsAleatoria")))
        p.impc(l.lin(QStringLiteral("ObsAleatoria")), l.col(QStringLiteral("ObsAleatoria")),
               QStringLiteral("OPTANTE PELO SIMPLES NACIONAL"));
    ObsLivres(p, l, obsLivres);
    p.fechar();
}
