#include "notapedido.h"

#include "estoquefiscal.h"

#include "shell/session.h"

#include <QSqlRecord>

std::optional<NotaGerada> NotaValidaDoPedido(qint64 numped, int codcli, QSqlDatabase db)
{
    QString sql = QStringLiteral("SELECT numnota, codcli, numtranssaida, serie, SeloFiscal FROM nfsaidas"
                                 " WHERE numped = ? AND dtcancel IS NULL");
    QVariantList valores{numped};
    if (codcli != 0) {
        sql += QStringLiteral(" AND codcli = ?");
        valores << codcli;
    }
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

bool PedidoTemCalcados(qint64 numped, QSqlDatabase db)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
                                     " WHERE i.numped = ? AND p.Calcados = 'S'"),
                      {numped}, db)
               .toInt()
           > 0;
}

NotaGerada GeraNotaDoPedido(qint64 numped, int codcli, bool clienteEspecial, QSqlDatabase db)
{
    const ParametrosNF par = LeParametrosNF(db);
    const EmpresaNF emp = LeEmpresaNF(db);
    const auto cli = Db::first(QStringLiteral("SELECT uf, cpf FROM cadcliente WHERE codcli = ?"), {codcli}, db);
    const QString ufCli = cli ? cli->value(0).toString().trimmed() : QString();
    const QString cpf = cli ? cli->value(1).toString() : QString();
    const double r = AliquotaICMS(emp.uf, ufCli, cpf, emp.regime, par.icmsInterno, par.icmsExterno);
    const bool semICMS = RegimeSemICMS(emp.regime);
    const bool foraDoEstado = ufCli != emp.uf;

    Db::Transaction t(db);
    // The order's row is held while its note is made: a second workstation
    // double-clicking the same order waits here and then finds the note.
    Db::exec(QStringLiteral("SELECT numped FROM pedido WHERE numped = ? FOR UPDATE"), {numped}, db);
    if (NotaValidaDoPedido(numped, 0, db))
        throw RecusaNota(QStringLiteral("Este pedido já foi faturado."));

    const QList<QSqlRecord> linhas = Db::rows(
        QStringLiteral("SELECT i.codprod, i.qt, i.punit, p.prconcorrente, p.und, p.percdebicms, p.percdebpiscofins,"
                       " p.percofins, p.cst, p.custocont, p.peso, p.descricao"
                       " FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
                       " WHERE i.codcli = ? AND i.numped = ? ORDER BY i.coditem"),
        {codcli, numped}, db);
    if (linhas.isEmpty())
        throw RecusaNota(QStringLiteral("Não há itens digitados nesse pedido."));

    // No note goes out with a line at 0,00: the reference price is filled
    // only by the cost worksheet, so a new shop's products may have none.
    QStringList semPreco;
    for (const QSqlRecord &l : linhas)
        if (qRound64((clienteEspecial ? l.value(2).toDouble() : l.value(3).toDouble()) * 100) == 0)
            semPreco << l.value(0).toString() + QStringLiteral(" - ") + l.value(11).toString();
    if (!semPreco.isEmpty()) {
        semPreco.removeDuplicates();
        throw RecusaNota((clienteEspecial ? QStringLiteral("Não posso emitir a nota: estes produtos estão com preço zero"
                                                           " no pedido:\n")
                                          : QStringLiteral("Não posso emitir a nota: estes produtos estão sem o preço"
                                                           " de referência (Promoção) no cadastro de produtos:\n"))
                         + semPreco.join(QLatin1Char('\n')));
    }

    QList<ItemNotaSaida> itens;
    double peso = 0;
    for (const QSqlRecord &l : linhas) {
        ItemNotaSaida i;
        i.codprod = l.value(0).toLongLong();
        i.qt = l.value(1).toDouble();
        i.preco = clienteEspecial ? l.value(2).toDouble() : l.value(3).toDouble();
        i.und = l.value(4).toString();
        const double percIcms = l.value(5).toDouble();
        const bool levaIcms = foraDoEstado || percIcms > 0;
        i.impostos = CalculaImpostosItem(i.qt, i.preco, levaIcms && !semICMS, r, l.value(6).toDouble(),
                                         l.value(7).toDouble());
        // Without ICMS by regime, a "Cliente Especial" line taxed by the
        // product and sold to another state still shows its base.
        if (semICMS && clienteEspecial && percIcms > 0 && foraDoEstado)
            i.impostos.bsicms = i.qt * i.preco;
        i.cst = l.value(8).toString();
        i.custoContabil = l.value(9).toDouble();
        peso += i.qt * l.value(10).toDouble();
        itens << i;
    }

    CabecalhoNotaSaida cab;
    cab.codcli = codcli;
    cab.cfop = CFOPDaNota(emp.uf, ufCli, par.cfopVendaDentro, par.cfopVendaFora);
    cab.numped = numped;
    cab.especie = par.especie;
    cab.obs = par.obsFixa;
    cab.semICMS = semICMS;
    cab.peso = peso;
    const NotaGerada n = GravaNota(par.codempresa, cab, itens, db);
    Db::exec(QStringLiteral("UPDATE pedido SET emissaonf = CURRENT_DATE, numnota = ? WHERE numped = ?"),
             {n.numnota, numped}, db);
    t.commit();
    return n;
}

void CancelaNotaSaida(qint64 numtranssaida, QSqlDatabase db)
{
    Db::Transaction t(db);
    const auto nf = Db::first(QStringLiteral("SELECT dtcancel, ProtocoloNFe, numped FROM nfsaidas"
                                             " WHERE numtranssaida = ? FOR UPDATE"),
                              {numtranssaida}, db);
    if (!nf)
        throw RecusaNota(QStringLiteral("Esta nota não existe mais."));
    if (!nf->value(0).isNull())
        throw RecusaNota(QStringLiteral("Esta nota já está cancelada."));
    if (!nf->value(1).toString().trimmed().isEmpty())
        throw RecusaNota(QStringLiteral("Esta nota é NFe e foi autorizada pela SEFAZ. Não posso cancelá-la por aqui."));
    QList<MovimentoFiscal> devolver;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codprod, qtsaida FROM nfsaidasitens WHERE numtranssaida = ?"),
                                        {numtranssaida}, db))
        devolver.append({r.value(0).toLongLong(), r.value(1).toDouble()});
    DevolveEstoqueFiscal(devolver, db);
    Db::exec(QStringLiteral("UPDATE nfsaidas SET dtcancel = CURRENT_DATE, usurcancel = ?, codusurcancel = ?"
                            " WHERE numtranssaida = ?"),
             {Session::NomeUsuario, Session::CodUsuario.toInt(), numtranssaida}, db);
    const qint64 numped = nf->value(2).toLongLong();
    if (numped != 0)
        Db::exec(QStringLiteral("UPDATE pedido SET emissaonf = NULL, numnota = NULL WHERE numped = ?"), {numped}, db);
    t.commit();
}
