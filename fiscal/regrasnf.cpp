#include "regrasnf.h"

#include "platform/documentos.h"

#include "notaalteravel.h"
#include "notapedido.h"
#include "platform/emtransacao.h"

#include "estoquefiscal.h"
#include "totaisnota.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"
#include "shell/session.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <cstdio>

static std::optional<QSqlRecord> LinhaParametros(const QString &campos, QSqlDatabase db, bool bloqueia = false,
                                                 int codempresa = 0)
{
    const QString sufixo = bloqueia ? QStringLiteral(" FOR UPDATE") : QString();
    const QString sql = QStringLiteral("SELECT codempresa, ") + campos + QStringLiteral(" FROM cadparametos ");
    std::optional<QSqlRecord> r;
    const QVariant empresa = codempresa > 0 ? QVariant(codempresa)
                             : Session::CodEmpresa.isEmpty() ? QVariant() : QVariant(Session::CodEmpresa);
    if (empresa.isValid())
        r = Db::first(sql + QStringLiteral("WHERE codempresa = ?") + sufixo, {empresa}, db);
    if (!r)
        r = Db::first(sql + QStringLiteral("ORDER BY codempresa LIMIT 1") + sufixo, {}, db);
    return r;
}

std::optional<QSqlRecord> LinhaParametrosNF(const QString &campos, QSqlDatabase db, bool bloqueia)
{
    return LinhaParametros(campos, db, bloqueia);
}

std::optional<QSqlRecord> LinhaEmpresaNF(const QString &campos, QSqlDatabase db)
{
    const QString sql = QStringLiteral("SELECT codempresa, ") + campos + QStringLiteral(" FROM cadempresa ");
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(sql + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa}, db);
    if (!r)
        r = Db::first(sql + QStringLiteral("ORDER BY codempresa LIMIT 1"), {}, db);
    return r;
}

ParametrosNF LeParametrosNF(QSqlDatabase db)
{
    ParametrosNF p;
    const auto r = LinhaParametros(
        QStringLiteral("serienf, EspecieNF, ObsFixaNF, pericms_interno, pericms_externo, cfop_venda_dentro_estado,"
                       " cfop_venda_fora_estado, CodCliConsumidor, ClienteEspecial, VendaCeara, ImprimeNumNota,"
                       " codLayoutVenda, codLayoutServico"),
        db);
    if (!r)
        return p;
    const auto txt = [&r](const char *c) { return r->value(QLatin1String(c)).toString().trimmed(); };
    p.codempresa = r->value(0).toInt();
    p.serie = txt("serienf");
    p.especie = txt("EspecieNF");
    p.obsFixa = r->value(QStringLiteral("ObsFixaNF")).toString();
    p.icmsInterno = r->value(QStringLiteral("pericms_interno")).toDouble();
    p.icmsExterno = r->value(QStringLiteral("pericms_externo")).toDouble();
    p.cfopVendaDentro = txt("cfop_venda_dentro_estado");
    p.cfopVendaFora = txt("cfop_venda_fora_estado");
    p.codCliConsumidor = r->value(QStringLiteral("CodCliConsumidor")).toInt();
    p.clienteEspecial = txt("ClienteEspecial") == QLatin1String("S");
    p.vendaCearaProibida = txt("VendaCeara") == QLatin1String("N");
    p.imprimeNumNota = txt("ImprimeNumNota") == QLatin1String("S");
    p.codLayoutVenda = r->value(QStringLiteral("codLayoutVenda")).toInt();
    p.codLayoutServico = r->value(QStringLiteral("codLayoutServico")).toInt();
    return p;
}

EmpresaNF LeEmpresaNF(QSqlDatabase db)
{
    EmpresaNF e;
    const auto r = LinhaEmpresaNF(QStringLiteral("uf, regrecolhimento, CRT"), db);
    if (r) {
        e.uf = r->value(1).toString().trimmed();
        e.regime = r->value(2).toString().trimmed();
        e.crt = r->value(3).toInt();
    }
    return e;
}

bool RegimeSemICMS(const QString &regrecolhimento)
{
    const QString r = regrecolhimento.trimmed();
    return r == QLatin1String("7") || r == QLatin1String("8");
}

bool ClientePessoaFisica(const QString &cpf)
{
    const QString c = cpf.trimmed();
    return !c.isEmpty() && c.at(0) != QLatin1Char('.');
}

double AliquotaICMS(const QString &ufEmpresa, const QString &ufCliente, const QString &cpfCliente,
                    const QString &regrecolhimento, double interno, double externo)
{
    double r = ufCliente.trimmed() != ufEmpresa.trimmed() ? externo : interno;
    if (ClientePessoaFisica(cpfCliente))
        r = interno;
    if (RegimeSemICMS(regrecolhimento))
        r = 0;
    return r;
}

QString CFOPDaNota(const QString &ufEmpresa, const QString &ufCliente, const QString &dentro, const QString &fora)
{
    return ufCliente.trimmed() == ufEmpresa.trimmed() ? dentro : fora;
}

double TruncaCasas(double valor, int casas)
{
    // The double is first taken to its decimal value (12 places), so that a
    // product like 10 x 0,17 = 1,7000000000000002 or 1,6999999999999999 is
    // cut as the decimal 1,7 it stands for.
    const double escala = std::pow(10.0, casas);
    const double decimal = Arredonda(valor * escala, 6);
    return std::trunc(decimal) / escala;
}

RegraNumero RegraPrecoNaNota()
{
    return RegraNumero::valor(kCasasDoPrecoNaNota);
}

RegraNumero RegraQuantidadeNaNota(bool porUnidade)
{
    return RegraNumero::quantidade(porUnidade, kCasasDaQuantidadeNaNota);
}

double PrecoNaNota(double preco)
{
    return Arredonda(preco, kCasasDoPrecoNaNota);
}

namespace {
// A number as a text the box reader takes: its shortest decimal form, with
// the comma.
QString TextoDoNumero(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("?");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    QString t = QString::fromLatin1(buf);
    if (t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E'))) {
        std::snprintf(buf, sizeof buf, "%.20f", v);
        t = QString::fromLatin1(buf);
        while (t.contains(QLatin1Char('.')) && t.endsWith(QLatin1Char('0')))
            t.chop(1);
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The decimals a number written in `texto` carries (trailing zeros are no
// decimals), its value in `valor`; -1 when it is no plain number.
int CasasDoTexto(QString texto, double *valor)
{
    texto = texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]*)?$"));
    bool ok = false;
    *valor = texto.toDouble(&ok);
    if (!numero.match(texto).hasMatch() || !ok || !std::isfinite(*valor))
        return -1;
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return 0;
    QString decimais = TrechoInteiro(texto, ponto + 1);
    while (decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    return int(decimais.size());
}

// Only the decimals and the sign are the note's to judge here: how large a
// line may be is the money columns' (the totals' refusal names the box).
QString RecusaDoItem(const QString &qt, const QString &preco)
{
    double q = 0, p = 0;
    const int casasQt = CasasDoTexto(qt, &q);
    if (casasQt > kCasasDaQuantidadeNaNota && q > 0 && Arredonda(q, kCasasDaQuantidadeNaNota) == 0)
        return QStringLiteral("a quantidade %1, que a nota mostraria como 0: a nota leva de 0,001 em diante")
            .arg(qt.trimmed());
    if (casasQt < 0 || casasQt > kCasasDaQuantidadeNaNota || q < 0)
        return QStringLiteral("a quantidade %1, que a nota não leva: uma quantidade de 0,001 em diante, com até %2"
                              " casas decimais")
            .arg(qt.trimmed())
            .arg(kCasasDaQuantidadeNaNota);
    if (q == 0)
        return QStringLiteral("a quantidade %1, que a nota mostraria como 0: a nota leva de 0,001 em diante")
            .arg(qt.trimmed());
    const int casasPreco = CasasDoTexto(preco, &p);
    if (casasPreco < 0 || casasPreco > kCasasDoPrecoNaNota || p < 0)
        return QStringLiteral("o preço %1, que a nota não leva: um preço de 0,00 em diante, com até %2 casas decimais")
            .arg(preco.trimmed())
            .arg(kCasasDoPrecoNaNota);
    return {};
}
} // namespace

QString RecusaDoItemNaNota(double qt, double preco)
{
    return RecusaDoItem(TextoDoNumero(qt), TextoDoNumero(preco));
}

QString RecusaDoItemNaNota(const QString &qt, const QString &preco)
{
    return RecusaDoItem(qt, preco);
}

ImpostosItem CalculaImpostosItem(double q, double p, bool levaIcms, double r, double percPis, double percCofins)
{
    ImpostosItem i;
    // The base is the line's products and each tax is worked out on it to
    // the centavo: the head is the sum of its lines, and every reader (the
    // NF-e file's items and totals, the prints, the accounting files) takes
    // the same figures.
    const qint64 b = ProdutosDoItem(q, p);
    const double base = double(b) / 100.0;
    if (levaIcms) {
        i.aliqicms = r;
        i.bsicms = base;
        i.vlicms = double(ImpostoEmCentavos(b, r)) / 100.0;
    }
    if (percPis != 0) {
        i.aliqPis = percPis;
        i.basePis = base;
        i.vlPis = double(ImpostoEmCentavos(b, percPis)) / 100.0;
    }
    if (percCofins != 0) {
        i.aliqCofins = percCofins;
        i.baseCofins = base;
        i.vlCofins = double(ImpostoEmCentavos(b, percCofins)) / 100.0;
    }
    return i;
}

bool LinhaDeTroca(double qt, double preco)
{
    return qt < 0 || preco < 0;
}

QString RecusaDoItemDoDocumento(const QString &produto, double qt, double preco, const QString &cst)
{
    if (LinhaDeTroca(qt, preco))
        return QStringLiteral("tem o item %1 com quantidade (%2) ou preço (%3) negativo, como uma troca, que nenhum"
                              " documento fiscal leva: tire-o da nota em \"Edição de Notas de Saída\" (ou cancele a nota e"
                              " emita outra)")
            .arg(produto, FormatarQuantidade(QString(), qt), FormatarValor(preco));
    // A line stored with more decimals than a note carries (by a build before
    // every road took the note's decimals), or with a quantity it shows as 0:
    // its quantity x price would not multiply out in the readers.
    if (const QString porque = RecusaDoItemNaNota(qt, preco); !porque.isEmpty())
        return QStringLiteral("tem o item %1 com %2: acerte-o em \"Edição de Notas de Saída\"").arg(produto, porque);
    // No record of the layout carries its ICMS: the item would go without it.
    if (!CSTConhecido(cst))
        return cst.trimmed().isEmpty()
                   ? QStringLiteral("tem o item %1 sem CST: informe-o em \"Edição de Notas de"
                                    " Saída\"")
                         .arg(produto)
                   : QStringLiteral("tem o item %1 com o CST \"%2\", que a NF-e não conhece (00, 10, 20, 30, 40, 41, 50,"
                                    " 51, 60, 70 ou 90): corrija-o em \"Edição de Notas de Saída\"")
                         .arg(produto, cst);
    return {};
}

QString NomeDoProduto(const QVariant &codprod, const QString &descricao)
{
    const QString d = descricao.trimmed();
    return d.isEmpty() ? codprod.toString() : QStringLiteral("%1 - %2").arg(codprod.toString(), d);
}

QList<QSqlRecord> LinhasDoPedidoParaNota(qint64 numped, QSqlDatabase db)
{
    return Db::rows(QStringLiteral("SELECT i.codprod, i.qt, i.punit, p.und, p.percdebpiscofins, p.percofins, p.cst,"
                                   " p.custocont, i.coditem FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
                                   " WHERE i.numped = ? ORDER BY i.coditem"),
                    {numped}, db);
}

ItemNotaSaida ItemDaLinhaDoPedido(const QSqlRecord &l, bool levaIcms, double r)
{
    ItemNotaSaida i;
    i.codprod = l.value(0).toLongLong();
    i.qt = l.value(1).toDouble();
    i.preco = l.value(2).toDouble();
    i.und = l.value(3).toString();
    i.impostos = CalculaImpostosItem(i.qt, i.preco, levaIcms, r, l.value(4).toDouble(), l.value(5).toDouble());
    i.cst = l.value(6).toString();
    i.custoContabil = l.value(7).toDouble();
    return i;
}

NotaGerada TomaNumeroNota(int codempresa, QSqlDatabase db)
{
    return TomaNumerosNota(codempresa, 1, db);
}

NotaGerada TomaNumerosNota(int codempresa, int quantas, QSqlDatabase db)
{
    const auto r = LinhaParametros(QStringLiteral("serienf"), db, false, codempresa);
    if (!r)
        throw Db::Error(QStringLiteral("Não há parâmetros do sistema cadastrados para numerar a nota fiscal."));
    // Every row under one lock, always taken in the same order.
    NotaGerada n;
    for (const QSqlRecord &c : Db::rows(QStringLiteral("SELECT IFNULL(numnota, 0), IFNULL(SeloFiscal, 0) FROM cadparametos"
                                                       " ORDER BY codempresa FOR UPDATE"),
                                        {}, db)) {
        n.numnota = std::max(n.numnota, c.value(0).toInt());
        n.selo = std::max(n.selo, c.value(1).toInt());
    }
    n.serie = SerieDoDocumento(r->value(1).toString());
    const int k = std::max(1, quantas);
    // The numbers offered are ones no note of the series holds (in any
    // spelling of it): a note renumbered by hand, or typed, onto a number
    // ahead of the counter is passed over, never doubled.
    // Held by an invoice: a pad or a service note of the number is another
    // document.
    const QString ocupado = QStringLiteral("SELECT MAX(numnota) FROM nfsaidas WHERE numnota BETWEEN ? AND ? AND ")
                            + SqlEspecieNota(QStringLiteral("nfsaidas"), EspecieNota::NFe) + QStringLiteral(" AND ")
                            + SqlSerieDoDocumento(QStringLiteral("serie")) + QStringLiteral(" = ?");
    for (;;) {
        const QVariant maior = Db::scalar(ocupado, {n.numnota, n.numnota + k - 1, n.serie}, db);
        if (maior.isNull())
            break;
        n.numnota = maior.toInt() + 1;
    }
    Db::exec(QStringLiteral("UPDATE cadparametos SET numnota = ?, SeloFiscal = ?"), {n.numnota + k, n.selo + k}, db);
    return n;
}

static QVariant TextoOuNulo(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

NotaGerada GravaNota(int codempresa, const CabecalhoNotaSaida &cab, const QList<ItemNotaSaida> &itens, QSqlDatabase db)
{
    return GravaNotas(codempresa, {NotaParaGravar{cab, itens}}, db).constFirst();
}

static QList<NotaGerada> gravaNotas(int codempresa, const QList<NotaParaGravar> &notas, QSqlDatabase db);

QList<NotaGerada> GravaNotas(int codempresa, const QList<NotaParaGravar> &notas, QSqlDatabase db)
{
    return Db::emTransacao(db, [&] { return gravaNotas(codempresa, notas, db); });
}

// The item's taxes with its own ICMS as its CST owes it (ICMSProprioDoCST):
// what the line stores and the head adds up.
static ImpostosItem ImpostosProprios(const ItemNotaSaida &i)
{
    ImpostosItem imp = i.impostos;
    if (!ICMSProprioDoCST(i.cst).leva)
        imp.aliqicms = imp.bsicms = imp.vlicms = 0;
    return imp;
}

static ICMSDaLinha ICMSDoItem(const ItemNotaSaida &i)
{
    const ImpostosItem imp = ImpostosProprios(i);
    return {i.cst, imp.aliqicms, imp.bsicms, imp.vlicms};
}

// No note is made with an item whose CST the NF-e layout does not know (the
// product's register gives it), nor with own ICMS its CST does not owe: the
// refusal names the first such product, with its description.
static void RecusaCSTsDesconhecidos(const QList<NotaParaGravar> &notas, QSqlDatabase db)
{
    for (const NotaParaGravar &n : notas)
        for (const ItemNotaSaida &i : n.itens) {
            const ICMSDaLinha icms = ICMSDoItem(i);
            if (RecusaDoICMSDaLinha(icms, {}, QString()).isEmpty())
                continue;
            const QString descricao =
                Db::scalar(QStringLiteral("SELECT descricao FROM cadprod WHERE codprod = ?"), {i.codprod}, db).toString();
            throw RecusaNota(RecusaDoICMSDaLinha(icms, {}, NomeDoProduto(i.codprod, descricao)));
        }
}

static QList<NotaGerada> gravaNotas(int codempresa, const QList<NotaParaGravar> &notas, QSqlDatabase db)
{
    QList<NotaGerada> geradas;
    if (notas.isEmpty())
        return geradas;
    RecusaCSTsDesconhecidos(notas, db);
    Db::Transaction t(db);
    const NotaGerada primeira = TomaNumerosNota(codempresa, int(notas.size()), db);
    const int codusur = Session::CodUsuario.toInt();
    const QString hora = Clock::time().toString(QStringLiteral("HH:mm:ss"));
    const auto nulo = [](QMetaType::Type t) { return QVariant(QMetaType(t)); };

    // The headers, a batch of notes a statement.
    constexpr int kNotasLote = 100;
    const QString colunasNota = QStringLiteral(
        "INSERT INTO nfsaidas (numnota, codcli, dtemissao, hremissao, tipo, codusur, usuario, baseicms, pericms,"
        " vlicms, vlprod, vlnota, vldespacessoria, vlsubstituicao, basesubstituicao, serie, cfop, numped,"
        " vlcofins, VlIPI, vlpis, SeloFiscal, QtVolumes, PesoLiq, PesoBruto, Especie, OBS, Gerada,"
        " VlBaseST, ReducST, AdicionalST, AliqICMSST, EntSai, numnotacompra) VALUES ");
    const QString linhaNota = QStringLiteral(
        "(?, ?, CURRENT_DATE, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 'S',"
        " ?, ?, ?, ?, ?, ?)");
    for (int inicio = 0; inicio < notas.size(); inicio += kNotasLote) {
        QStringList linhas;
        QVariantList valores;
        for (int k = inicio; k < std::min<int>(notas.size(), inicio + kNotasLote); ++k) {
            const CabecalhoNotaSaida &cab = notas.at(k).cab;
            const QList<ItemNotaSaida> &itens = notas.at(k).itens;
            NotaGerada n;
            n.numnota = primeira.numnota + k;
            n.selo = primeira.selo + k;
            n.serie = primeira.serie;
            n.codcli = cab.codcli;
            geradas << n;

            // The head's taxes are the sums of its lines', each to the
            // centavo as every reader takes it.
            SomaDinheiro somaBsicms, somaVlicms, somaVlpis, somaVlcofins, somaBsST, somaVlST;
            double volumes = 0;
            ValoresNota valoresNota;
            for (const ItemNotaSaida &i : itens) {
                // A goods exchange taken back (a negative quantity or price)
                // is no goods the note sells: the generators leave it out.
                if (LinhaDeTroca(i.qt, i.preco))
                    throw RecusaNota(QStringLiteral("O produto %1 está com quantidade ou preço negativo (uma troca):"
                                                    " a nota não o leva. Nada foi gravado.")
                                         .arg(i.codprod));
                // A line enters with the decimals every reader shows, so that
                // its quantity x price multiplies out in each of them.
                if (const QString recusa = RecusaDoItemNaNota(i.qt, i.preco); !recusa.isEmpty())
                    throw RecusaNota(QStringLiteral("O produto %1 está com %2. Nada foi gravado.").arg(i.codprod).arg(recusa));
                const ImpostosItem proprios = ImpostosProprios(i);
                somaBsicms.soma(proprios.bsicms);
                somaVlicms.soma(proprios.vlicms);
                valoresNota.itens << ItemDaNota{i.qt, i.preco};
                somaVlpis.soma(i.impostos.vlPis);
                somaVlcofins.soma(i.impostos.vlCofins);
                volumes += i.qt;
                somaBsST.soma(i.bsST);
                somaVlST.soma(i.vlST);
            }
            const double bsicms = somaBsicms.reais(), vlicms = somaVlicms.reais();
            const double vlpis = somaVlpis.reais(), vlcofins = somaVlcofins.reais();
            const double bsST = somaBsST.reais(), vlST = somaVlST.reais();
            valoresNota.substituicao = vlST;
            // Products and value as the NF-e file and the prints work them
            // out, within what their columns keep.
            if (const QString recusa = RecusaDosTotaisNota(valoresNota, {{kCaixaDosItens, cab.caixaDosItens},
                                                                         {QStringLiteral("vlsubstituicao"), cab.caixaDosItens}});
                !recusa.isEmpty())
                throw RecusaNota(recusa);
            const TotaisNota totais = CalculaTotaisNota(valoresNota);
            // The header's rate is that of the lines that carry ICMS of their
            // own, whose bases and values it sums.
            QList<ICMSDaLinha> icmsDasLinhas;
            for (const ItemNotaSaida &i : itens)
                icmsDasLinhas << ICMSDoItem(i);
            const double pericms = AliquotaDaNota(icmsDasLinhas, cab.semICMS);
            const QVariant numped = cab.numped > 0 ? QVariant(cab.numped) : nulo(QMetaType::LongLong);
            const auto texto = [&cab](const QString &s) { return cab.textosComoEstao ? QVariant(s) : TextoOuNulo(s); };
            const QVariant notaCompra = cab.numnotacompra ? QVariant(*cab.numnotacompra) : nulo(QMetaType::Int);
            linhas << linhaNota;
            valores << n.numnota << cab.codcli << hora << cab.tipo << codusur << Session::NomeUsuario
                    // A regime without ICMS charges none; the base is still
                    // the lines' sum (a line may keep its base), as the NF-e
                    // file adds it up.
                    << bsicms << pericms << (cab.semICMS ? 0.0 : vlicms)
                    << double(totais.vProd) / 100.0 << double(totais.vNF) / 100.0 << vlST << bsST << n.serie << cab.cfop << numped << vlcofins << vlpis
                    << n.selo << (cab.semVolumes ? nulo(QMetaType::Int) : QVariant(qRound(volumes)))
                    << (cab.semVolumes ? nulo(QMetaType::Double) : QVariant(cab.peso))
                    << (cab.semVolumes ? nulo(QMetaType::Double) : QVariant(cab.peso)) << texto(cab.especie)
                    << texto(CortaInteiro(cab.obs, 150)) << bsST << cab.reducST << cab.adicionalST << cab.aliqST
                    << (cab.entrada ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA")) << notaCompra;
        }
        QSqlQuery q;
        try {
            q = Db::exec(colunasNota + linhas.join(QLatin1Char(',')), valores, db);
        } catch (const Db::Error &e) {
            if (!e.isDuplicateKey())
                throw;
            // The counter's lock keeps two generators apart and the numbers
            // held are passed over: only a note stored meanwhile outside the
            // counter lands here. Said in words, naming the numbers.
            throw RecusaNota(QStringLiteral("Já existe uma nota de número entre %1 e %2 na série \"%3\": a nota não foi"
                                            " gerada. Gere-a de novo. Nada foi gravado.")
                                 .arg(primeira.numnota + inicio)
                                 .arg(primeira.numnota + std::min<int>(notas.size(), inicio + kNotasLote) - 1)
                                 .arg(primeira.serie));
        }
        if (linhas.size() == 1)
            geradas.last().numtranssaida = q.lastInsertId().toLongLong();
    }
    if (notas.size() > 1) {
        // The keys of the headers just written: their numbers are ours
        // (taken under the lock) and the unique key holds one row each.
        QHash<int, qint64> chaves;
        for (const QSqlRecord &r :
             Db::rows(QStringLiteral("SELECT numnota, numtranssaida FROM nfsaidas WHERE serie = ? AND Gerada = 'S'"
                                     " AND numnota BETWEEN ? AND ?"),
                      {primeira.serie, primeira.numnota, primeira.numnota + int(notas.size()) - 1}, db))
            chaves.insert(r.value(0).toInt(), r.value(1).toLongLong());
        for (NotaGerada &n : geradas) {
            n.numtranssaida = chaves.value(n.numnota);
            if (n.numtranssaida == 0)
                throw Db::Error(QStringLiteral("A nota %1 não foi gravada.").arg(n.numnota));
        }
    }

    // The lines in multi-row statements, each already carrying its header's key.
    constexpr int kLote = 100;
    const QString colunas = QStringLiteral(
        "INSERT INTO nfsaidasitens (numtranssaida, codcli, codprod, qtsaida, dtsaida, dtemissao, und, qtsaiger,"
        " numnota, codusur, usuario, aliqicms, bsicms, vlicms, prvenda, serie, cfop, vltotalnf, vltotalnfger,"
        " VlBasePIS, AliqPIS, VlPIS, AliqCofins, VlBaseCofins, VlCofins, CST, CustoContabil, bs_st, vlst, ReducST,"
        " AdicionalST, AliqICMSST) VALUES ");
    const QString linha = QStringLiteral(
        "(?, ?, ?, ?, CURRENT_DATE, CURRENT_DATE, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?)");
    QList<MovimentoFiscal> saidas, entradas;
    QStringList linhas;
    QVariantList valores;
    const auto descarrega = [&] {
        if (linhas.isEmpty())
            return;
        Db::exec(colunas + linhas.join(QLatin1Char(',')), valores, db);
        linhas.clear();
        valores.clear();
    };
    for (int k = 0; k < notas.size(); ++k) {
        const CabecalhoNotaSaida &cab = notas.at(k).cab;
        const NotaGerada &n = geradas.at(k);
        for (const ItemNotaSaida &i : notas.at(k).itens) {
            const ImpostosItem imp = ImpostosProprios(i);
            // The line's products to the centavo: the lines add up to the header's.
            const double total = double(ProdutosDoItem(i.qt, i.preco)) / 100.0;
            linhas << linha;
            valores << n.numtranssaida << cab.codcli << i.codprod << i.qt << CortaInteiro(i.und, 5) << i.qt << n.numnota
                    << codusur << CortaInteiro(Session::NomeUsuario, 15) << imp.aliqicms << imp.bsicms << imp.vlicms
                    << i.preco << n.serie << (i.cfop.isEmpty() ? cab.cfop : i.cfop) << total << total << imp.basePis
                    << imp.aliqPis << imp.vlPis << imp.aliqCofins << imp.baseCofins << imp.vlCofins
                    << CortaInteiro(i.cst, 2) << i.custoContabil << i.bsST << i.vlST << i.reducST << i.adicionalST
                    << i.aliqST;
            (cab.entrada ? entradas : saidas).append({i.codprod, i.qt});
            if (linhas.size() == kLote)
                descarrega();
        }
    }
    descarrega();
    if (!entradas.isEmpty())
        DevolveEstoqueFiscal(entradas, db);
    if (!saidas.isEmpty())
        BaixaEstoqueFiscal(saidas, db);
    t.commit();
    return geradas;
}
