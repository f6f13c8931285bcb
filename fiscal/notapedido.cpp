/*
 * Turns sales orders into invoices, finds the valid note of an order and cancels a note.
 * Generation gathers customers and parameters, locks the orders, builds one header with its lines
 * per order and writes the batch in a single transaction, so one refused order stops them all.
 * Cancelling runs the other way: it returns the fiscal stock, takes the note off the NF-e queue
 * and clears the order's stamp. Generation and lookup both treat a note with dtcancel filled as
 * absent, which is what lets an order be invoiced again.
 */
#include "notapedido.h"

#include "chavenfe.h"
#include "estoquefiscal.h"
#include "totaisnota.h"

#include "platform/listachaves.h"
#include "shell/session.h"
#include "platform/emtransacao.h"

#include <QHash>
#include <QSqlRecord>

// Returns nullopt when the order has no note standing. A codcli of 0 means any customer.
std::optional<NotaGerada> NotaValidaDoPedido(qint64 numped, int codcli, QSqlDatabase db)
{
    QString sql = QStringLiteral("SELECT numnota, codcli, numtranssaida, serie, SeloFiscal FROM nfsaidas"
                                 " WHERE numped = ? AND dtcancel IS NULL");
    QVariantList valores{numped};
    if (codcli != 0) {
        sql += QStringLiteral(" AND codcli = ?");
        valores << codcli;
    }
    // If more than one note stands, the one with the highest numtranssaida is taken.
    const auto r = Db::first(sql + QStringLiteral(" ORDER BY numtranssaida DESC LIMIT 1"), valores, db);
    if (!r)
        return std::nullopt;
    NotaGerada n;
    n.numnota = r->value(0).toInt();
    n.codcli = r->value(1).toInt();
    n.numtranssaida = r->value(2).toLongLong();
    n.serie = r->value(3).toString();
    n.selo = r->value(4).toInt();
    return n;
}

// One footwear line is enough. Calcados is compared with 'S' in SQL, so NULL counts as no.
bool PedidoTemCalcados(qint64 numped, QSqlDatabase db)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
                                     " WHERE i.numped = ? AND p.Calcados = 'S'"),
                      {numped}, db)
               .toInt()
           > 0;
}

// A batch of one. The list passed is not empty, so the batch either returns its note or throws,
// and constFirst has an element to take.
NotaGerada GeraNotaDoPedido(qint64 numped, int codcli, bool clienteEspecial, QSqlDatabase db)
{
    return GeraNotasDosPedidos({PedidoParaNota{numped, codcli}}, clienteEspecial, db).constFirst();
}

// Prices come from the order for clienteEspecial and from the product's reference price
// (prconcorrente) otherwise; that choice drives both the zero-price check and the lines.
QList<NotaGerada> GeraNotasDosPedidos(const QList<PedidoParaNota> &pedidos, bool clienteEspecial, QSqlDatabase db)
{
    // Must come before the queries: an empty list would build "IN ()", which is not valid SQL.
    if (pedidos.isEmpty())
        return {};
    const ParametrosNF par = LeParametrosNF(db);
    const EmpresaNF emp = LeEmpresaNF(db);
    const bool semICMS = RegimeSemICMS(emp.regime);

    // Customers may repeat across orders and are kept once for the query; a repeated order number
    // is refused.
    QVariantList clientes, numeros;
    for (const PedidoParaNota &p : pedidos) {
        if (!clientes.contains(p.codcli))
            clientes << p.codcli;
        // One order twice would get two notes: the check below sees neither.
        if (numeros.contains(p.numped))
            throw RecusaNota(QStringLiteral("O pedido %1 está repetido.").arg(p.numped));
        numeros << p.numped;
    }
    QHash<int, QSqlRecord> dadosCliente;
    for (const QSqlRecord &c : Db::rows(QStringLiteral("SELECT codcli, uf, cpf FROM cadcliente WHERE codcli IN (%1)")
                                            .arg(Db::placeholders(clientes.size())),
                                        clientes, db))
        dadosCliente.insert(c.value(0).toInt(), c);

    // The rows are locked in numped order, so that two workstations with overlapping batches queue
    // up instead of each holding a row the other wants.
    return Db::emTransacao(db, [&] {
        // The orders' rows are held while their notes are made: a second
        // workstation double-clicking the same order waits here and then finds
        // the note.
        Db::exec(QStringLiteral("SELECT numped FROM pedido WHERE numped IN (%1) ORDER BY numped FOR UPDATE")
                     .arg(Db::placeholders(numeros.size())),
                 numeros, db);
        // The test reads the notes themselves and not the number stamped on the order, so a
        // cancelled note does not block a new one.
        const auto faturado = Db::first(QStringLiteral("SELECT numped FROM nfsaidas WHERE numped IN (%1) AND dtcancel IS NULL"
                                                       " ORDER BY numped LIMIT 1")
                                            .arg(Db::placeholders(numeros.size())),
                                        numeros, db);
        if (faturado)
            throw RecusaNota(pedidos.size() == 1 ? QStringLiteral("Este pedido já foi faturado.")
                                                 : QStringLiteral("O pedido %1 já foi faturado.")
                                                       .arg(faturado->value(0).toLongLong()));

        // The lines of the whole batch come in one query and are grouped here by order. Their
        // positions are used below: 3 quantity, 4 order price, 5 reference price, 7 percdebicms,
        // 12 weight.
        QHash<qint64, QList<QSqlRecord>> linhasDoPedido;
        for (const QSqlRecord &l : Db::rows(
                 QStringLiteral("SELECT i.numped, i.codcli, i.codprod, i.qt, i.punit, p.prconcorrente, p.und, p.percdebicms,"
                                " p.percdebpiscofins, p.percofins, p.cst, p.custocont, p.peso, p.descricao"
                                " FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
                                " WHERE i.numped IN (%1) ORDER BY i.numped, i.coditem")
                     .arg(Db::placeholders(numeros.size())),
                 numeros, db))
            linhasDoPedido[l.value(0).toLongLong()] << l;

        QList<NotaParaGravar> notas;
        for (const PedidoParaNota &ped : pedidos) {
            // The order's lines under its customer, as they were sold. Goods
            // taken back in exchange (a line "Lançar como Troca" made
            // negative) come in, and are not sold by the note: it carries
            // the goods that leave.
            QList<QSqlRecord> linhas;
            bool troca = false;
            // An order without lines yields an empty list here and ends in the refusal further
            // down.
            for (const QSqlRecord &l : linhasDoPedido.value(ped.numped)) {
                // Lines stored under another customer are left out, and do not count as exchanges
                // either.
                if (l.value(1).toInt() != ped.codcli)
                    continue;
                if (LinhaDeTroca(l.value(3).toDouble(), l.value(4).toDouble()))
                    troca = true;
                else
                    linhas << l;
            }
            // The flag separates an order holding only exchanges from one with no lines, which
            // gets a different message.
            if (linhas.isEmpty() && troca)
                throw RecusaNota(pedidos.size() == 1
                                     ? QStringLiteral("Este pedido só tem itens de troca: não há mercadoria vendida para a nota.")
                                     : QStringLiteral("O pedido %1 só tem itens de troca: não há mercadoria vendida para a"
                                                      " nota.")
                                           .arg(ped.numped));
            if (linhas.isEmpty())
                throw RecusaNota(pedidos.size() == 1 ? QStringLiteral("Não há itens digitados nesse pedido.")
                                                     : QStringLiteral("Não há itens digitados no pedido %1.").arg(ped.numped));

            // No note goes out with a line at 0,00: the reference price is filled
            // only by the cost worksheet, so a new shop's products may have none.
            QStringList semPreco;
            // Rounded to the centavo before the test, so a price of 0.004 counts as zero and 0.01
            // passes. The products are collected first so that one message names them together.
            for (const QSqlRecord &l : linhas)
                if (qRound64((clienteEspecial ? l.value(4).toDouble() : l.value(5).toDouble()) * 100) == 0)
                    semPreco << l.value(2).toString() + QStringLiteral(" - ") + l.value(13).toString();
            if (!semPreco.isEmpty()) {
                // A product on several lines is named once.
                semPreco.removeDuplicates();
                throw RecusaNota((clienteEspecial ? QStringLiteral("Não posso emitir a nota: estes produtos estão com preço zero"
                                                                   " no pedido:\n")
                                                  : QStringLiteral("Não posso emitir a nota: estes produtos estão sem o preço"
                                                                   " de referência (Promoção) no cadastro de produtos."
                                                                   " Ele é o \"Pr. Concorrente\" de \"Mecânica de"
                                                                   " Preços\" na tela \"Cálculo de Custo\" (Cadastros >"
                                                                   " Produtos > Cálculo de Custos): clique em"
                                                                   " \"Alterar\", digite o \"Pr. Compra\" e por último o"
                                                                   " \"Pr. Unitário:\" do produto e salve. Num produto"
                                                                   " ainda sem margem (um produto novo), salve uma"
                                                                   " segunda vez: \"Alterar\", clique em \"Pr."
                                                                   " Unitário:\" e \"Salvar\". Ou marque \"Cliente"
                                                                   " Especial\" para emitir pelos preços do pedido.\n"))
                                 + semPreco.join(QLatin1Char('\n')));
            }

            // A customer not found in cadcliente is treated as having an empty state and an empty
            // CPF.
            const auto cli = dadosCliente.constFind(ped.codcli);
            const QString ufCli = cli != dadosCliente.cend() ? cli->value(1).toString().trimmed() : QString();
            const QString cpf = cli != dadosCliente.cend() ? cli->value(2).toString() : QString();
            const double r = AliquotaICMS(emp.uf, ufCli, cpf, emp.regime, par.icmsInterno, par.icmsExterno);
            const bool foraDoEstado = ufCli != emp.uf;

            NotaParaGravar nota;
            double peso = 0;
            for (const QSqlRecord &l : linhas) {
                ItemNotaSaida i;
                i.codprod = l.value(2).toLongLong();
                i.qt = l.value(3).toDouble();
                // The reference price is stored as the cost worksheet works it
                // out (10,632424109106907): the note takes it at its own
                // decimals, as it takes every price.
                i.preco = PrecoNaNota(clienteEspecial ? l.value(4).toDouble() : l.value(5).toDouble());
                i.und = l.value(6).toString();
                const double percIcms = l.value(7).toDouble();
                // To another state a line carries ICMS whatever its product says; inside the state
                // only when percdebicms is above 0. The company's regime can still switch it off
                // in the next call.
                const bool levaIcms = foraDoEstado || percIcms > 0;
                i.impostos = CalculaImpostosItem(i.qt, i.preco, levaIcms && !semICMS, r, l.value(8).toDouble(),
                                                 l.value(9).toDouble());
                // Without ICMS by regime, a "Cliente Especial" line taxed by the
                // product and sold to another state still shows its base.
                if (semICMS && clienteEspecial && percIcms > 0 && foraDoEstado)
                    i.impostos.bsicms = double(ProdutosDoItem(i.qt, i.preco)) / 100.0;
                i.cst = l.value(10).toString();
                i.custoContabil = l.value(11).toDouble();
                // Unit weight times quantity, summed over the lines sold; exchanged goods were
                // left out earlier.
                peso += i.qt * l.value(12).toDouble();
                nota.itens << i;
            }
            CabecalhoNotaSaida &cab = nota.cab;
            cab.codcli = ped.codcli;
            cab.cfop = CFOPDaNota(emp.uf, ufCli, par.cfopVendaDentro, par.cfopVendaFora);
            cab.numped = ped.numped;
            cab.especie = par.especie;
            cab.obs = par.obsFixa;
            cab.semICMS = semICMS;
            cab.peso = peso;
            notas << nota;
        }

        // Notes go in as the orders were given and must come back in the same sequence, because
        // the loop below pairs pedidos.at(k) with geradas.at(k).
        const QList<NotaGerada> geradas = GravaNotas(par.codempresa, notas, db);
        // Each order stamped with its note, all in one statement.
        QStringList pares;
        QVariantList valores;
        for (int k = 0; k < geradas.size(); ++k) {
            // The first SELECT names the columns for the whole union. Two orders give "SELECT ? AS
            // numped, ? AS numnota UNION ALL SELECT ?, ?" with four values, order then note.
            pares << (pares.isEmpty() ? QStringLiteral("SELECT ? AS numped, ? AS numnota") : QStringLiteral("SELECT ?, ?"));
            valores << pedidos.at(k).numped << geradas.at(k).numnota;
        }
        Db::exec(QStringLiteral("UPDATE pedido p JOIN (%1) n ON n.numped = p.numped"
                                " SET p.emissaonf = CURRENT_DATE, p.numnota = n.numnota")
                     .arg(pares.join(QStringLiteral(" UNION ALL "))),
                 valores, db);
        return geradas;
    });
}

// The three refusals come before the first write, and the writes share one transaction, so stock,
// queue, note and order change together or not at all.
void CancelaNotaSaida(qint64 numtranssaida, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        // The lock makes a second cancellation of the same note wait and then find dtcancel
        // filled; without it the stock could be returned twice.
        const auto nf = Db::first(QStringLiteral("SELECT dtcancel, ProtocoloNFe, numped FROM nfsaidas"
                                                 " WHERE numtranssaida = ? FOR UPDATE"),
                                  {numtranssaida}, db);
        if (!nf)
            throw RecusaNota(QStringLiteral("Esta nota não existe mais."));
        if (!nf->value(0).isNull())
            throw RecusaNota(QStringLiteral("Esta nota já está cancelada."));
        // A protocol of blanks does not count as authorised here, the same reading as
        // EnviadaQuando::ProtocoloPreenchido.
        if (!nf->value(1).toString().trimmed().isEmpty())
            throw RecusaNota(QStringLiteral("Esta nota é NFe e foi autorizada pela SEFAZ. Não posso cancelá-la por aqui."));
        // The quantities come from the note's own lines and not from the order, which may hold
        // exchanges the note did not carry.
        QList<MovimentoFiscal> devolver;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codprod, qtsaida FROM nfsaidasitens WHERE numtranssaida = ?"),
                                            {numtranssaida}, db))
            devolver.append({r.value(0).toLongLong(), r.value(1).toDouble()});
        DevolveEstoqueFiscal(devolver, db);
        Db::exec(QStringLiteral("UPDATE nfsaidas SET dtcancel = CURRENT_DATE, usurcancel = ?, codusurcancel = ?"
                                " WHERE numtranssaida = ?"),
                 {Session::NomeUsuario, Session::CodUsuario.toInt(), numtranssaida}, db);
        // A cancelled note leaves the NF-e queue of every workstation.
        FilaNFe::Retira(numtranssaida, db);
        // A NULL numped reads as 0 and means the note has no order to release.
        const qint64 numped = nf->value(2).toLongLong();
        // Without clearing numnota, GeraNotaDigitada and GeraNotaNegociar would go on refusing the
        // order as already invoiced.
        if (numped != 0)
            Db::exec(QStringLiteral("UPDATE pedido SET emissaonf = NULL, numnota = NULL WHERE numped = ?"), {numped}, db);
    });
}
