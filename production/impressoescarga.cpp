#include "impressoescarga.h"

#include "production/carga.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"
#include "platform/textointeiro.h"

#include <QSqlRecord>

#include <cmath>

namespace {

const QString kMascaraValor = QStringLiteral("##,##0.00");

QString data(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString dinheiro(qint64 centavos) { return FormatarCentavos(centavos); }
QString quantidade(double q) { return FormatFloat(QStringLiteral("0.###"), q); }
QString doisDigitos(double n) { return FormatFloat(QStringLiteral("00"), n); }
QString tituloLote(const CabecalhoLote &l) { return QString::number(l.codlote) + QStringLiteral(" - ") + l.lote; }

// The count and the total of a list of orders, summed from the orders printed.
QList<QList<ReportField>> rodapePedidos(const QList<PedidoDoLote> &pedidos)
{
    qint64 total = 0;
    for (const PedidoDoLote &p : pedidos)
        total = SomaCentavosChecada(total, p.valorCentavos);
    return {{{QStringLiteral("Qtde. Pedidos:"), QString::number(pedidos.size())},
             {QStringLiteral("Total dos Pedidos:"), dinheiro(total)}}};
}

struct Cabeca
{
    QString texto;
    int coluna;
    int pitch = 0;   // 0: the page's
};

// A description on the return list ends before the sold quantity's column.
constexpr int kDescricaoDevolucao = 34;

// Money on a 96-column page: the 9-character mask ends on the last column
// (at 90 it ran three columns past the paper). The loading list's price ends
// at 83, a blank before the subtotal (the price ended at 85, where a
// subtotal of 1.000.000,00 began).
constexpr int kColunaSubTotal = 88;
constexpr int kFimPreco = 83;

// A description from column 10 up to column `ultima`, narrower when longer
// than that room.
void descricaoAte(TextPrinter &rd, int ultima, const QString &descricao)
{
    rd.impf(LinhaAtual, 10, descricao, {.pitch = PassoQueCabe(descricao, ultima - 10 + 1)});
}

// A total's label and its value (right-aligned on the last column): the
// label at its column, or further left when the value is wider than its
// mask, a blank before the value.
void totalComRotulo(TextPrinter &rd, const QString &rotulo, int coluna, qint64 centavos)
{
    const QString valor = dinheiro(centavos);
    const int inicioValor = 96 - int(valor.size()) + 1;
    rd.imp(LinhaAtual, std::min(coluna, inicioValor - 1 - int(rotulo.trimmed().size())), rotulo);
    rd.impd(LinhaAtual, 96, valor);
}

// The heading of the goods-loaded and return prints, on every page: the
// identification block on lines 1 to 3, the column heads on line 4 and a
// dashed line on line 5.
void cabecalhoCarregamento(TextPrinter &rd, const QString &titulo, int codlote, const QString &nomeLote,
                           const QList<Cabeca> &cabecas)
{
    const QString impressoEm = TextoImpressoEm();
    rd.setPageSize(66, 96);
    rd.setTitle(titulo);
    rd.setSemAcento(true);
    rd.setPageStart([&rd, titulo, codlote, nomeLote, impressoEm, cabecas](int pagina) {
        rd.impc(1, 48, titulo);
        rd.impd(1, 96, TextoPagina(QStringLiteral("Página "), pagina));
        // The load's name takes the whole of line 2 (a long one would run
        // into the print date beside it); one longer than the line prints
        // narrower, whole.
        const QString carregamento =
            QStringLiteral("Carregamento: ") + QString::number(codlote) + QStringLiteral(" - ") + nomeLote;
        rd.impc(2, 48, carregamento, {.pitch = PassoQueCabe(carregamento, 95)});
        rd.imp(3, 1, TextoImpressoPor());
        rd.impd(3, 96, impressoEm);
        for (const Cabeca &c : cabecas)
            rd.impf(4, c.coluna, c.texto, {.pitch = c.pitch});
        rd.imp(5, 1, LinhaTracejada);
    });
}

} // namespace

std::optional<CabecalhoLote> LeCabecalhoLote(int codlote)
{
    const auto r = Db::first(QStringLiteral("SELECT codlote, lote, dtsaida, obs FROM cadlote WHERE codlote = ?"), {codlote});
    if (!r)
        return std::nullopt;
    return CabecalhoLote{r->value(0).toInt(), r->value(1).toString(), r->value(2).toDate(), r->value(3).toString()};
}

QList<PedidoDoLote> PedidosDoLote(int codlote, bool comObservacao)
{
    QString sql = QStringLiteral(
        "SELECT p.dtpedido, p.numped, c.cliente,"
        " (SELECT COUNT(*) FROM pedidoitens AS i WHERE i.numped = p.numped) AS qt_itens,"
        " IFNULL(p.vlliquido, 0), c.cidade, c.endereco, c.numero, c.tel1, p.obs1"
        " FROM pedido AS p JOIN cadcliente AS c ON c.codcli = p.codcli JOIN cadlote AS l ON l.codlote = p.lote"
        " WHERE p.lote = ? AND EXISTS (SELECT 1 FROM pedidoitens AS i WHERE i.numped = p.numped)");
    if (comObservacao)
        sql += QStringLiteral(" AND TRIM(p.obs1) IS NOT NULL");
    sql += QStringLiteral(" ORDER BY p.dtpedido, c.cidade, p.numped");
    QList<PedidoDoLote> out;
    for (const QSqlRecord &r : Db::rows(sql, {codlote})) {
        PedidoDoLote p;
        p.dtpedido = r.value(0).toDate();
        p.numped = r.value(1).toLongLong();
        p.cliente = r.value(2).toString();
        p.qtItens = r.value(3).toInt();
        p.valorCentavos = CentavosDe(r.value(4).toDouble());
        p.cidade = r.value(5).toString();
        p.endereco = r.value(6).toString();
        p.numero = r.value(7).toString();
        p.tel1 = r.value(8).toString();
        p.obs1 = r.value(9).toString();
        out << p;
    }
    return out;
}

GraphicReport RelacaoPedidosDoLote(const CabecalhoLote &lote, const QList<PedidoDoLote> &pedidos,
                                   const QString &usuario, const QDateTime &agora)
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Pedidos por Carregamento"));
    r.setSubtitles({QStringLiteral("Carregamento: ") + tituloLote(lote),
                    QStringLiteral("Dt. Saída: ") + data(lote.dtsaida), QStringLiteral("Usuário(a): ") + usuario,
                    QStringLiteral("Impresso em: ") + data(agora.date()) + QStringLiteral(" às ")
                        + agora.time().toString(QStringLiteral("hh:mm:ss"))});
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Data")),
                  ReportColumn::fixedWidth(QStringLiteral("Pedido"), Qt::AlignRight),
                  {QStringLiteral("Cliente"), 45},
                  {QStringLiteral("Cidade"), 25},
                  ReportColumn::fixedWidth(QStringLiteral("Qt. Itens"), Qt::AlignRight),
                  {QStringLiteral("Valor"), 22, Qt::AlignRight, kMascaraValor},
                  {QStringLiteral("Endereço"), 40},
                  ReportColumn::fixedWidth(QStringLiteral("Fone:"))});
    // Eight columns: on a portrait sheet customer and address shrank to a
    // few letters and the house number was lost.
    r.setLandscape(true);
    r.setShowGrandTotal(false);
    for (const PedidoDoLote &p : pedidos)
        r.addRow({data(p.dtpedido), p.numped, p.cliente, p.cidade, p.qtItens, double(p.valorCentavos) / 100.0,
                  p.endereco + QStringLiteral(", ") + p.numero, p.tel1});
    r.addRecord(rodapePedidos(pedidos));
    r.addRecord({{{QStringLiteral("Observações do Lote"), lote.obs}}});
    return r;
}

GraphicReport ObservacoesPedidosDoLote(const CabecalhoLote &lote, const QList<PedidoDoLote> &pedidos,
                                       const QString &usuario, const QDateTime &agora)
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Obsevações dos  Pedidos por Carregamento"));
    r.setSubtitles({QStringLiteral("Carregamento: ") + tituloLote(lote), QStringLiteral("Usuário(a): ") + usuario,
                    QStringLiteral("Impresso em: ") + agora.time().toString(QStringLiteral("hh:mm:ss"))
                        + QStringLiteral(" às ") + data(agora.date())});
    r.setShowGrandTotal(false);
    // Date, numbers and amount as wide as they are; the customer and the
    // city take the rest of their lines (six fields on one line left each
    // name a few letters a line and cut 9.999.999,99).
    for (const PedidoDoLote &p : pedidos)
        r.addRecord({{ReportField::fixedWidth(QStringLiteral("Data"), data(p.dtpedido)),
                      ReportField::fixedWidth(QStringLiteral("Pedido"), QString::number(p.numped)),
                      {QStringLiteral("Cliente"), p.cliente}},
                     {{QStringLiteral("Cidade"), p.cidade},
                      ReportField::fixedWidth(QStringLiteral("Qt. Itens"), QString::number(p.qtItens)),
                      ReportField::fixedWidth(QStringLiteral("Valor"), dinheiro(p.valorCentavos))},
                     {{QStringLiteral("Observações do Pedido"), p.obs1}}});
    r.addRecord(rodapePedidos(pedidos));
    return r;
}

QList<ItemDoLote> ItensDosPedidosDoLote(int codlote)
{
    QList<ItemDoLote> out;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT i.codprod, c.descricao, SUM(i.qt) AS Qtde FROM pedido AS p"
                                 " JOIN pedidoitens AS i ON i.numped = p.numped JOIN cadprod AS c ON c.codprod = i.codprod"
                                 " WHERE p.lote = ? GROUP BY i.codprod, c.descricao ORDER BY c.descricao, i.codprod"),
                  {codlote})) {
        ItemDoLote i;
        i.codprod = r.value(0).toLongLong();
        i.descricao = r.value(1).toString();
        i.qtde = r.value(2).toDouble();
        out << i;
    }
    return out;
}

void ImprimeItensDoLote(TextPrinter &rd, const CabecalhoLote &lote, const QList<ItemDoLote> &itens)
{
    const QString agora = Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    rd.setPageSize(66, 96);
    rd.setTitle(QStringLiteral("Relação de Itens por Carregamento"));
    rd.setSemAcento(true);
    rd.setPageStart([&rd, lote, agora](int) {
        rd.impc(2, 45, QStringLiteral("Relação de Produtos por Carregamento"));
        // A long load name takes line 3 alone (who printed goes under it),
        // narrower when longer than the 89 columns centred on 45 hold.
        const QString carregamento = QStringLiteral("Carregamento: ") + tituloLote(lote);
        rd.impc(3, 45, carregamento, {.pitch = PassoQueCabe(carregamento, 89)});
        rd.imp(4, 1, TextoImpressoPor());
        rd.impd(4, 90, agora);
        rd.imp(5, 1, QStringLiteral("Código"));
        rd.imp(5, 10, QStringLiteral("Descrição"));
        rd.imp(5, 90, QStringLiteral("Qtde"));
        rd.imp(6, 1, QString(96, QLatin1Char('-')));
    });
    rd.abrir();
    LinhasRelatorio l(rd, 7, 63);
    for (int n = 0; n < itens.size(); ++n) {
        if (n > 0)
            l.proxima();
        const ItemDoLote &i = itens.at(n);
        const QString qt = quantidade(i.qtde);
        rd.imp(LinhaAtual, 1, QString::number(i.codprod));
        descricaoAte(rd, 90 - int(qt.size()) - 1, i.descricao);
        rd.impd(LinhaAtual, 90, qt);
    }
    rd.fechar();
}

Responsavel LeResponsavel(int codfunc)
{
    const auto r = Db::first(QStringLiteral("SELECT nome, cpf FROM cadfunc WHERE codfunc = ?"), {codfunc});
    return r ? Responsavel{r->value(0).toString(), r->value(1).toString()} : Responsavel{};
}

void ImprimeItensCarregados(TextPrinter &rd, int codlote, const QString &nomeLote, const QList<ItemDoLote> &itens,
                            const Responsavel &responsavel)
{
    cabecalhoCarregamento(rd, QStringLiteral("Relação de Itens por Carregamento"), codlote, nomeLote,
                          {{QStringLiteral("Código"), 1},
                           {QStringLiteral("Descrição"), 10},
                           {QStringLiteral("Qtde"), 70},
                           {QStringLiteral("Preço"), 80},
                           {QStringLiteral("SubTotal"), kColunaSubTotal + 1}});
    // The quantity, the price and the subtotal end at 70, 83 and the paper's
    // edge while their widest hold there; wider ones move their columns
    // left, a blank apart, or narrow, the description keeping 30 columns.
    const auto subtotalDe = [](const ItemDoLote &i) { return std::llround(i.qtde * double(i.precoCentavos)); };
    ColunasDeValores figuras(rd, {{70, 0}, {kFimPreco, 0}, {96, 0}}, {}, 10 + 30);
    for (const ItemDoLote &i : itens) {
        figuras.mede(0, quantidade(i.qtde));
        figuras.mede(1, dinheiro(i.precoCentavos));
        figuras.mede(2, dinheiro(subtotalDe(i)));
    }
    rd.abrir();
    LinhasRelatorio l(rd, 6, 63);
    double volumes = 0;
    qint64 total = 0;
    for (const ItemDoLote &i : itens) {
        const qint64 subtotal = subtotalDe(i);
        const QString qt = quantidade(i.qtde);
        rd.imp(LinhaAtual, 1, QString::number(i.codprod));
        figuras.imprime(rd, LinhaAtual, 0, qt);
        figuras.imprime(rd, LinhaAtual, 1, dinheiro(i.precoCentavos));
        figuras.imprime(rd, LinhaAtual, 2, dinheiro(subtotal));
        // The description ends a blank before the widest quantity, narrower when
        // longer, going on under itself when not even 20 cpi holds it.
        const TextoEmCelula descricao = NaCelula(i.descricao, figuras.sala(10));
        for (int k = 0; k < descricao.linhas.size(); ++k) {
            if (k > 0)
                l.proxima();
            rd.impf(LinhaAtual, 10, descricao.linhas.at(k), {.pitch = descricao.passo});
        }
        volumes += i.qtde;
        total = SomaCentavosChecada(total, subtotal);
        l.proxima();
    }
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    l.proxima();
    rd.imp(LinhaAtual, 1, QStringLiteral("Quantidade"));
    rd.imp(LinhaAtual, 20, doisDigitos(itens.size()));
    rd.imp(LinhaAtual, 30, QStringLiteral("Volumes"));
    rd.imp(LinhaAtual, 40, doisDigitos(volumes));
    totalComRotulo(rd, QStringLiteral("Total"), 80, total);
    l.proxima(5);
    rd.imp(LinhaAtual, 1, QString(51, QLatin1Char('_')));
    l.proxima();
    rd.imp(LinhaAtual, 1, QStringLiteral("Responsável: ") + responsavel.nome);
    l.proxima();
    rd.imp(LinhaAtual, 1, QStringLiteral("CPF: ") + responsavel.cpf);
    rd.fechar();
}

void ImprimeDevolucao(TextPrinter &rd, int codlote, const QString &nomeLote, const QList<LinhaDevolucao> &linhas)
{
    cabecalhoCarregamento(rd, QStringLiteral("Relação de Devolução por Carregamento"), codlote, nomeLote,
                          {{QStringLiteral("Código"), 1},
                           {QStringLiteral("Descrição"), 15},
                           {QStringLiteral("Qt Vendido"), 45, 17},
                           {QStringLiteral("Qt Carregado"), 55, 17},
                           {QStringLiteral("Qt Devolução"), 65, 17},
                           {QStringLiteral("Preço"), 75},
                           {QStringLiteral("Sub-Total"), kColunaSubTotal}});
    // The price and the value end at 83 and at the paper's edge while their
    // widest hold there; wider ones move left, a blank apart, or narrow,
    // never up to the widest return quantity (from 65) nor closer than a
    // blank (a value of 99.940.998.999.000,01 began 0.4 columns after a
    // price of 999.999.999,99).
    int maiorDevolucao = 0;
    for (const LinhaDevolucao &d : linhas)
        maiorDevolucao = std::max(maiorDevolucao, int(quantidade(d.devolucao).size()));
    ColunasDeValores figuras(rd, {{83, 0}, {96, 0}}, {}, 65 + maiorDevolucao + 1);
    for (const LinhaDevolucao &d : linhas) {
        figuras.mede(0, dinheiro(d.precoCentavos));
        figuras.mede(1, dinheiro(d.valorCentavos));
    }
    rd.abrir();
    LinhasRelatorio l(rd, 6, 63);
    double volumes = 0;
    qint64 total = 0;
    for (const LinhaDevolucao &d : linhas) {
        rd.imp(LinhaAtual, 1, QString::number(d.codprod));
        // Cut so that it ends before the sold quantity's column.
        rd.imp(LinhaAtual, 10, CortaEmColunas(d.descricao, kDescricaoDevolucao));
        rd.imp(LinhaAtual, 45, quantidade(d.vendido));
        rd.imp(LinhaAtual, 55, quantidade(d.carregado));
        rd.imp(LinhaAtual, 65, quantidade(d.devolucao));
        figuras.imprime(rd, LinhaAtual, 0, dinheiro(d.precoCentavos));
        figuras.imprime(rd, LinhaAtual, 1, dinheiro(d.valorCentavos));
        volumes += d.devolucao;
        total = SomaCentavosChecada(total, d.valorCentavos);
        l.proxima();
    }
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    l.proxima();
    rd.imp(LinhaAtual, 1, QStringLiteral("Quantidade: ") + doisDigitos(linhas.size()));
    rd.imp(LinhaAtual, 40, QStringLiteral("Volumes: ") + doisDigitos(volumes));
    totalComRotulo(rd, QStringLiteral("Total: "), 80, total);
    rd.fechar();
}
