#include "recibo.h"
#include "planocaixa.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/lidonatela.h"
#include "platform/marcalivrocaixa.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/empresaatual.h"
#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "till/planocaixa.h"

#include <QLocale>
#include <QSqlRecord>

namespace Recibo {

namespace {

constexpr int kUltimaLinha = 63;

Dados deRegistro(const QSqlRecord &r)
{
    Dados d;
    d.codrecibo = r.value(QStringLiteral("codrecibo")).toInt();
    d.dtrecibo = r.value(QStringLiteral("dtrecibo")).toDate();
    d.codcliente = r.value(QStringLiteral("codcliente")).toInt();
    d.nfservico = r.value(QStringLiteral("nfservico")).toInt();
    d.desconto = r.value(QStringLiteral("desconto")).toDouble();
    d.dtquitacao = r.value(QStringLiteral("dtquitacao")).toDate();
    d.cancelado = r.value(QStringLiteral("cancelado")).toString() == QLatin1String("S");
    d.registro = r;
    return d;
}

// "SEXTA-FEIRA , 12 DE FEVEREIRO DE 2027" as the receipt's place-and-date line writes it.
QString dataPorExtenso(const QDate &data)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString texto = QStringLiteral(" ") + br.dayName(data.dayOfWeek()) + QStringLiteral(" , ")
                          + data.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + br.monthName(data.month())
                          + QStringLiteral(" de ") + data.toString(QStringLiteral("yyyy"));
    return RemoveAcentos(texto).toUpper();
}

// The global discount comes off the lines' total; past it the receipt, and
// the receivable it is settled into, would be negative.
void confereDesconto(double desconto, double total)
{
    if (const LeituraNumero l = ConfereDesconto(desconto, total, QStringLiteral("Desconto Global"),
                                                QStringLiteral("o total dos itens"));
        !l.ok)
        throw RecusaCaixa(l.mensagem);
}

// The receipt locked (its lines and discount weighed against each other by
// one workstation at a time), refused with `recusa` once it is settled or cancelled:
// its lines are then what was booked, and stay. False when it is gone.
bool travaReciboAberto(int codrecibo, const QString &recusa)
{
    const auto r = Db::first(QStringLiteral("SELECT dtquitacao IS NULL AND IFNULL(cancelado, 'N') <> 'S' FROM recibo"
                                            " WHERE codrecibo = ? FOR UPDATE"),
                             {codrecibo});
    if (r && !r->value(0).toBool())
        throw RecusaCaixa(recusa);
    return r.has_value();
}

// What the receipt's screen shows of its header (and writes back).
const QList<LidoNaTela::Coluna> &colunasCabecalho()
{
    static const QList<LidoNaTela::Coluna> c{{QStringLiteral("codcliente"), QStringLiteral("Cod. Cliente")},
                                             {QStringLiteral("dtrecibo"), QStringLiteral("Data")},
                                             {QStringLiteral("nfservico"), QStringLiteral("NF Serviço")},
                                             {QStringLiteral("desconto"), QStringLiteral("Desconto Global")}};
    return c;
}

// The header as the screen read it, checked under lock (which the check takes).
void confereCabecalho(int codrecibo, const QSqlRecord &lido)
{
    const LidoNaTela::Conferencia c = LidoNaTela::Confere(LidoNaTela::Tabela::Recibo, codrecibo, lido, colunasCabecalho());
    if (c.mudou())
        throw RecusaCaixa(LidoNaTela::Mensagem(c, QStringLiteral("recibo")));
}

} // namespace

int Novo(const QDate &data)
{
    return Db::exec(QStringLiteral("INSERT INTO recibo (dtrecibo, usuario, codusuario, nfservico, cancelado)"
                                   " VALUES (?, ?, ?, 0, 'N')"),
                    {data, Session::NomeUsuario, Session::CodUsuario.toInt()})
        .lastInsertId()
        .toInt();
}

std::optional<Dados> Le(int codrecibo)
{
    const auto r = Db::first(QStringLiteral("SELECT * FROM recibo WHERE codrecibo = ?"), {codrecibo});
    if (!r)
        return std::nullopt;
    return deRegistro(*r);
}

void GravaCabecalho(const Dados &d, const QSqlRecord &lido)
{
    Db::emTransacao([&] {
        confereCabecalho(d.codrecibo, lido);
        confereDesconto(d.desconto, Total(d.codrecibo));
        Db::exec(QStringLiteral("UPDATE recibo SET codcliente = ?, dtrecibo = ?, nfservico = ?, desconto = ?"
                                " WHERE codrecibo = ?"),
                 {d.codcliente, d.dtrecibo, d.nfservico, d.desconto, d.codrecibo});
    });
}

void Descarta(int codrecibo)
{
    Db::emTransacao([&] {
        // A receipt another workstation settled or cancelled meanwhile is no
        // longer this screen's draft.
        travaReciboAberto(codrecibo, QStringLiteral("Este recibo foi quitado ou cancelado em outra estação e não foi"
                                                    " descartado. Nada foi apagado."));
        Db::exec(QStringLiteral("DELETE FROM reciboitens WHERE codrecibo = ?"), {codrecibo});
        Db::exec(QStringLiteral("DELETE FROM recibo WHERE codrecibo = ?"), {codrecibo});
    });
}

QList<Item> Itens(int codrecibo)
{
    QList<Item> itens;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT coditem, descricao, und, qt, punit, total FROM reciboitens"
                                                       " WHERE codrecibo = ? ORDER BY coditem"),
                                        {codrecibo}))
        itens.append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toInt(),
                      r.value(4).toDouble(), r.value(5).toDouble()});
    return itens;
}

QString ItemRecusado(int qt, double punit)
{
    if (qt < 0 || qt > kMaiorQuantidade)
        return MensagemNumero(QStringLiteral("Quantidade"), RegraNumero::inteiro(0, kMaiorQuantidade));
    // Any product that rounds past the most the line's total prints.
    if (double(qt) * punit >= kMaiorTotalItem + 0.005)
        return QStringLiteral("O Total do item (Quantidade x Preço) passa de %1, o maior que o recibo imprime numa linha.")
            .arg(FormatarValor(kMaiorTotalItem));
    return {};
}

qint64 InsereItem(int codrecibo, const QString &descricao, const QString &und, int qt, double punit)
{
    if (const QString recusa = ItemRecusado(qt, punit); !recusa.isEmpty())
        throw RecusaCaixa(recusa);
    return Db::emTransacao([&] {
        if (!travaReciboAberto(codrecibo,
                               QStringLiteral("Este recibo já está quitado ou cancelado. O item não foi incluído.")))
            throw RecusaCaixa(QStringLiteral("Este recibo já está quitado ou cancelado. O item não foi incluído."));
        return Db::exec(QStringLiteral("INSERT INTO reciboitens (codrecibo, descricao, und, qt, punit, total)"
                                       " VALUES (?, ?, ?, ?, ?, ?)"),
                        {codrecibo, descricao, und, qt, punit, Arredonda(qt * punit, 2)})
            .lastInsertId()
            .toLongLong();
    });
}

void ExcluiItem(qint64 coditem)
{
    Db::emTransacao([&] {
        const auto item = Db::first(QStringLiteral("SELECT codrecibo FROM reciboitens WHERE coditem = ?"), {coditem});
        if (!item)
            return;
        const int codrecibo = item->value(0).toInt();
        travaReciboAberto(codrecibo, QStringLiteral("Este recibo já está quitado ou cancelado. O item não foi excluído."));
        Db::exec(QStringLiteral("DELETE FROM reciboitens WHERE coditem = ?"), {coditem});
        // The discount saved with the receipt must still fit what is left.
        // It is the saved one that counts, not what the box shows now (a
        // discount typed there is stored by "Salvar"): the refusal says so.
        const auto d = Le(codrecibo);
        if (!d)
            return;
        const double resta = Total(codrecibo);
        if (!ConfereDesconto(d->desconto, resta, QStringLiteral("Desconto Global"), QStringLiteral("o total dos itens")).ok)
            throw RecusaCaixa(
                QStringLiteral("O item não foi excluído: o desconto salvo com este recibo (%1) passaria do total dos"
                               " itens que ficam (%2). O valor de \"Desconto Global\" só vale depois que o recibo é"
                               " salvo: salve-o com o desconto que deve ficar e exclua o item em seguida.")
                    .arg(FormatarValor(d->desconto), FormatarValor(resta)));
    });
}

double Total(int codrecibo)
{
    return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(total), 0) FROM reciboitens WHERE codrecibo = ?"), {codrecibo})
        .toDouble();
}

Resultado Quita(int codrecibo, const QSqlRecord &cabecalho, qint64 totalItens)
{
    return Db::emTransacao([&] {
        // Booked at what the screen showed: its header and its lines' total,
        // read again locked (lines added or removed meanwhile count), before
        // anything is written.
        confereCabecalho(codrecibo, cabecalho);
        const LidoNaTela::Conferencia c =
            LidoNaTela::Confere(LidoNaTela::Tabela::Recibo, {{codrecibo, totalItens}}, Db::main(), false);
        if (c.mudou())
            throw RecusaCaixa(LidoNaTela::Mensagem(c, QStringLiteral("recibo")));
        // The receipt is taken only while it is still open, so two workstations
        // never book the same receipt twice.
        const int feitos = Db::exec(QStringLiteral("UPDATE recibo SET dtquitacao = ? WHERE codrecibo = ?"
                                                   " AND dtquitacao IS NULL AND IFNULL(cancelado, 'N') <> 'S'"),
                                    {Clock::today(), codrecibo})
                               .numRowsAffected();
        if (feitos != 1)
            return Resultado::JaQuitadoOuCancelado;
        const QVariant codcliente = cabecalho.value(QStringLiteral("codcliente"));
        const qint64 desconto = Centavos(cabecalho.value(QStringLiteral("desconto")).toDouble());
        const double total = double(totalItens) / 100.0;
        confereDesconto(double(desconto) / 100.0, total);
        const qint64 codrec =
            Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, vlliq, vltotal, dtquitacao, moeda, codconta,"
                                    " historico, dtfaturamento, vldesc) VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?)"),
                     {codcliente, double(totalItens - desconto) / 100.0, total, Clock::today(),
                      QStringLiteral("Lancamento Ref. a Recibo %1 feito por %2").arg(codrecibo).arg(Session::NomeUsuario),
                      cabecalho.value(QStringLiteral("dtrecibo")), double(desconto) / 100.0})
                .lastInsertId()
                .toLongLong();
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Receber, {codrec});
        return Resultado::Feito;
    });
}

Resultado Cancela(int codrecibo)
{
    const int feitos = Db::exec(QStringLiteral("UPDATE recibo SET cancelado = 'S', DtCancel = ?, CodUsurCanc = ?,"
                                               " UsurCanc = ? WHERE codrecibo = ? AND dtquitacao IS NULL"
                                               " AND IFNULL(cancelado, 'N') <> 'S'"),
                                {Clock::today(), Session::CodUsuario.toInt(), Session::NomeUsuario, codrecibo})
                           .numRowsAffected();
    return feitos == 1 ? Resultado::Feito : Resultado::JaQuitadoOuCancelado;
}

void Monta(TextPrinter &tp, int codrecibo)
{
    const Dados d = *Le(codrecibo);
    const QSqlRecord empresa = EmpresaDaSessao().value_or(QSqlRecord());
    const QSqlRecord cliente =
        Db::first(QStringLiteral("SELECT cliente, cidade, uf, cnpj FROM cadcliente WHERE codcli = ?"), {d.codcliente})
            .value_or(QSqlRecord());
    const QList<Item> itens = Itens(codrecibo);
    double total = 0;
    for (const Item &it : itens)
        total += it.total;
    auto emp = [&](const char *campo) { return empresa.value(QLatin1String(campo)).toString(); };

    const TextStyle p12{.pitch = 12};
    const TextStyle p12n{.pitch = 12, .bold = true};
    const TextStyle p17{.pitch = 17};
    const TextStyle p17n{.pitch = 17, .bold = true};

    tp.setPageSize(66, 96);
    tp.setTitle(QStringLiteral("Recibo"));
    tp.setSemAcento(true);
    tp.setPageStart([&](int) {
        const QString numero = QStringLiteral("Recibo Nº: ") + FormatFloat(QStringLiteral("000"), d.codrecibo);
        tp.impf(1, 1, numero, p12n);
        // The trade name centred on 48, clear of the number on its left:
        // narrower, and not expanded, when longer than that room holds.
        tp.impcNaCaixa(1, 48, 2 * (47.5 - numero.size() - 1), emp("fantasia"), {.expanded = true});
        tp.impc(2, 48, emp("razaosocial"), p12n);
        tp.impc(3, 48, emp("mensagem"), p12);
        tp.impc(4, 48, QStringLiteral("CNPJ: ") + emp("cnpj") + QStringLiteral(" - IE: ") + emp("ie"), p12);
        tp.imp(5, 1, LinhaTracejada);
        LinhaAtual = 6;
    });
    tp.abrir();
    // A text longer than the 96 columns goes on over the next lines, cut at
    // its blanks (a long name, city and CNPJ ran past the paper).
    auto linha = [&](const QString &texto, const TextStyle &estilo) {
        for (const QString &parte : QuebraTexto(texto, 96))
            tp.impf(LinhaAtual++, 1, parte, estilo);
    };
    linha(QStringLiteral("Recebemos de ") + cliente.value(0).toString() + QStringLiteral(" ")
              + cliente.value(1).toString() + QStringLiteral("-") + cliente.value(2).toString() + QStringLiteral(" - ")
              + cliente.value(3).toString(),
          p12);
    linha(QStringLiteral("A importância de: ") + FormatFloat(QStringLiteral("R$ ##,##0.00"), total), p12);
    linha(ValorPorExtenso(total), p12);
    linha(QStringLiteral("Referente ao(s) serviço(s) e/ou material(ais) abaixo relacionado(s):"), p12);
    ++LinhaAtual;
    tp.imp(LinhaAtual++, 1, LinhaTracejada);
    auto cabecalhoItens = [&] {
        tp.impf(LinhaAtual, 1, QStringLiteral("Descrição de Serviços/Materiais"), p17n);
        tp.impf(LinhaAtual, 60, QStringLiteral("UN"), p17n);
        tp.impf(LinhaAtual, 70, QStringLiteral("Qtde."), p17n);
        tp.impf(LinhaAtual, 80, QStringLiteral("Preço"), p17n);
        tp.impf(LinhaAtual, 90, QStringLiteral("Total"), p17n);
        ++LinhaAtual;
        tp.imp(LinhaAtual++, 1, LinhaTracejada);
    };
    cabecalhoItens();
    for (const Item &it : itens) {
        // The description in the 59 columns before the unit at 60 (83
        // characters at 17 cpi); a longer one goes on under itself, broken
        // at its blanks.
        const QStringList descricao = QuebraTexto(it.descricao, 83);
        // A long receipt goes on over a further page instead of losing lines
        // past the foot of the first.
        if (LinhaAtual + descricao.size() - 1 > kUltimaLinha) {
            tp.novapagina();
            cabecalhoItens();
        }
        for (int k = 0; k < descricao.size(); ++k)
            tp.impf(LinhaAtual + k, 1, descricao.at(k), p17);
        // Each figure in a cell of its own, a blank from its neighbour: the
        // quantity ends at 72 after the unit (10 characters to 66); the
        // price and the total in their masks from 80 and 90, and a wider
        // one ends at the mask's last whole column, narrower when its cell
        // does not hold it at 17 cpi: the price back to the quantity (the
        // most its box takes), the total back to the price (right-aligned
        // in its mask from 10.000.000,00 it ran into the price's digits).
        tp.impf(LinhaAtual, 60, it.und, p17);
        tp.impdNaCaixa(LinhaAtual, 72, 5.2, QString::number(it.qt), p17);
        tp.impvalEmSala(LinhaAtual, 80, kMoeda, it.punit, 12.2, p17);
        tp.impvalEmSala(LinhaAtual, 90, kMoeda, it.total, 8.9, p17);
        LinhaAtual += int(descricao.size());
    }
    // The foot (totals, place and date, signature) stays on one page.
    if (LinhaAtual + 10 > 66)
        tp.novapagina();
    tp.imp(LinhaAtual++, 1, LinhaTracejada);
    tp.impf(LinhaAtual, 70, QStringLiteral("DESCONTO:"), p17n);
    tp.impval(LinhaAtual, 90, kMoeda, d.desconto, p17n);
    ++LinhaAtual;
    tp.impf(LinhaAtual, 70, QStringLiteral("TOTAL:"), p17n);
    tp.impval(LinhaAtual, 90, kMoeda, total - d.desconto, p17n);
    LinhaAtual += 2;
    tp.impd(LinhaAtual, 96,
            emp("cidade") + QStringLiteral(" - ") + emp("uf") + QStringLiteral(", ") + dataPorExtenso(d.dtrecibo)
                + QStringLiteral("."),
            p17n);
    LinhaAtual += 5;
    tp.impc(LinhaAtual, 48, QString(50, QLatin1Char('_')), p12);
    ++LinhaAtual;
    tp.impc(LinhaAtual, 48, emp("fantasia"), p12n);
    tp.setPageStart({});   // it refers to this function's locals
}

void Imprime(int codrecibo)
{
    TextPrinter tp;
    Monta(tp, codrecibo);
    tp.fechar();
}

} // namespace Recibo
