#include "imprimepagar.h"

#include "folhapgto.h"
#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/empresaatual.h"
#include "shell/session.h"
#include "till/receberavulso.h"
#include "platform/textointeiro.h"

#include <QLocale>
#include <cmath>
#include <QSqlRecord>

namespace {


QString data(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

Holerite holeriteDe(const QSqlRecord &r)
{
    auto v = [&](const char *c) { return r.value(QLatin1String(c)).toDouble(); };
    Holerite h;
    h.tipo = r.value(QStringLiteral("tipo")).toString();
    h.salBase = v("SalBase");
    h.salFamilia = v("SalFamilia");
    h.premio = v("Premio");
    h.vlHrExtra = v("VlHrExtra");
    h.vlComissao = v("VlComissao");
    h.vlFaltas = v("VlFaltas");
    h.inss = v("INSS");
    h.confederativa = v("Confederativa");
    h.vales = v("Vales");
    h.sindicato = v("Sindicato");
    h.adiantSalario = v("adiantsalario");
    h.gas = v("gas");
    h.odontoSystem = v("odontosystem");
    h.valeSandalia = v("valesandalia");
    h.fgts = v("FGTS");
    h.qtFaltas = v("Faltas");
    h.qtHrExtra = v("QtHrExtra");
    return h;
}

} // namespace

void MontaReciboVale(TextPrinter &tp, qint64 codvale)
{
    const QSqlRecord r = Db::first(QStringLiteral("SELECT vale.valor, vale.historico, vale.dtvale, cadfunc.nome,"
                                                  " cadfunc.cpf FROM vale LEFT JOIN cadfunc"
                                                  " ON cadfunc.codfunc = vale.codfunc WHERE vale.codvale = ?"),
                                   {codvale})
                             .value_or(QSqlRecord());
    const double valor = r.value(0).toDouble();
    const TextStyle p12{.pitch = 12};
    const TextStyle p12n{.pitch = 12, .bold = true};
    tp.setPageSize(33, 96);
    tp.setLinesPerInch(6);
    tp.setDefaultPitch(12);
    tp.setTitle(QStringLiteral("Recibo de Vale"));
    tp.setSemAcento(true);
    tp.abrir();
    tp.impf(2, 1, QStringLiteral("Recibo de Vale"), {.bold = true, .expanded = true});
    tp.impf(2, 45, QStringLiteral("Valor:"), {.expanded = true});
    // The value in the 37 columns from 60 to the paper's edge, narrower
    // when longer (expanded from 1.000.000.000,00 it ran past the paper and
    // shrank the page); 9.999.999.999.999,99 at 17 cpi.
    tp.impNaCaixa(2, 60, 37, FormatFloat(QStringLiteral("R$ ##,##0.00"), valor), {.bold = true, .expanded = true});
    tp.impf(5, 1, QStringLiteral("Valor por Extenso:"), p12n);
    // The words on their line, narrower when longer, and on over line 7
    // (free) when not even 20 cpi holds them on one.
    ImprimeCelula(tp, 6, 1, NaCelula(ValorPorExtenso(valor), 96, 17), {.pitch = 17});
    tp.impf(8, 1, QStringLiteral("Histórico:"), p12n);
    // The history (up to 1000 characters, typed in a memo) whole, in lines
    // of the 160 characters a 20-cpi line holds, from line 9 down to the
    // date's line (11 lines): each of its own lines broken at blanks. One
    // whose words and line breaks would need more lines than that is broken
    // at the edge instead, which always fits.
    QString historico = r.value(1).toString();
    historico.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList partes;
    for (const QString &linha : historico.split(QLatin1Char('\n')))
        partes << QuebraTexto(linha, 160);
    if (partes.size() > 11) {
        const QString corrido = historico.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
        partes = PartesEmColunas(corrido, 160);
    }
    int linhaHistorico = 9;
    for (const QString &parte : std::as_const(partes))
        if (linhaHistorico < 20)
            tp.impf(linhaHistorico++, 1, parte, {.pitch = 20});
    tp.impf(20, 1, QStringLiteral("Data: ") + ImpressaoAvulso::DataPorExtenso(r.value(2).toDate()) + QStringLiteral("."), p12n);
    tp.impf(25, 1, QString(56, QLatin1Char('_')), p12);
    tp.impf(26, 1, r.value(3).toString(), p12n);
    tp.impf(27, 1, QStringLiteral("CPF: ") + r.value(4).toString(), p12);
    tp.fechar();
}

void MontaHolerites(TextPrinter &tp, const QList<qint64> &coddebitos, const QString &observacao)
{
    const QSqlRecord empresa = EmpresaDaSessao().value_or(QSqlRecord());
    auto emp = [&](const char *c) { return empresa.value(QLatin1String(c)).toString(); };
    const TextStyle p12{.pitch = 12};
    const TextStyle p12n{.pitch = 12, .bold = true};
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QSqlRecord atual;
    tp.setPageSize(33, 96);
    tp.setLinesPerInch(6);
    tp.setDefaultPitch(12);
    tp.setTitle(QStringLiteral("Holerite"));
    tp.setSemAcento(true);
    tp.setPageStart([&](int) {
        tp.impf(1, 3, emp("razaosocial"), {.bold = true});
        tp.impf(2, 3, emp("endereco") + QStringLiteral(", ") + emp("numero"), p12);
        tp.impf(3, 3, emp("cnpj"), p12);
        QString mes = br.toString(atual.value(QStringLiteral("dtvencimento")).toDate(), QStringLiteral("MMMM/yyyy"));
        if (!mes.isEmpty())
            mes[0] = mes[0].toUpper();
        tp.impf(3, 60, mes, {.bold = true});
    });
    bool primeira = true;
    for (qint64 k : coddebitos) {
        const auto r = Db::first(QStringLiteral("SELECT contaspagar.*, cadfunc.nome FROM contaspagar LEFT JOIN cadfunc"
                                                " ON cadfunc.codfunc = contaspagar.codfunc WHERE coddebito = ?"),
                                 {k});
        if (!r)
            continue;
        atual = *r;
        if (primeira)
            tp.abrir();
        else
            tp.novapagina();
        primeira = false;
        const Holerite h = holeriteDe(atual);
        tp.impf(5, 5, atual.value(QStringLiteral("codfunc")).toString(), p12);
        tp.impf(5, 12, atual.value(QStringLiteral("nome")).toString(), p12);
        int linha = 9;
        for (const LinhaHolerite &l : LinhasHolerite(h)) {
            tp.impf(linha, 3, l.codigo, p12);
            tp.impf(linha, 9, l.texto, p12);
            tp.impval(linha, l.provento ? 57 : 73, kMoeda, l.valor, p12);
            ++linha;
        }
        const SomasHolerite s = SomaHolerite(h);
        tp.impval(25, 57, kMoeda, double(s.proventos) / 100.0, p12n);
        tp.impval(25, 74, kMoeda, double(s.descontos) / 100.0, p12n);
        if (!observacao.trimmed().isEmpty()) {
            tp.impf(25, 3, QStringLiteral("Observação"), {.pitch = 17, .bold = true});
            // The observation (the box takes 200 characters) goes on under
            // itself over lines 27 and 28: the whole width (133 characters
            // at 17 cpi) on 26 and 28, on 27 the 89 that end a column before
            // the widest net (4.999.999.999,95, from column 67). Broken at
            // blanks, 200 characters always fit there.
            const int larguras[] = {133, 89, 133};
            QString resto = observacao.trimmed();
            for (int k = 0; k < 3 && !resto.isEmpty(); ++k) {
                const QString parte = QuebraTexto(resto, larguras[k]).value(0);
                tp.impf(26 + k, 3, parte, {.pitch = 17});
                // What was printed goes: a line of whole characters.
                resto = resto.remove(0, parte.size()).trimmed();
            }
        }
        tp.impval(27, 74, kMoeda, atual.value(QStringLiteral("vlpago")).toDouble(), p12n);
        // The form's boxes of the FGTS line, nine columns each: a value
        // wider than the mask narrows inside its box instead of over the
        // box before it.
        if (h.fgts > 0) {
            for (int col : {7, 17, 33})
                tp.impvalNaCaixa(29, col, kMoeda, h.salBase, p12);
            tp.impvalNaCaixa(29, 47, kMoeda, h.fgts, p12);
        }
    }
    if (!primeira)
        tp.fechar();
}

void MontaPedidoFuncionario(TextPrinter &tp, qint64 numped)
{
    const QSqlRecord p = Db::first(QStringLiteral("SELECT pedido.numped, pedido.dtpedido, pedido.dtvenc,"
                                                  " pedido.vlliquido, pedido.cpf, cadfunc.nome, cadfunc.endereco,"
                                                  " cadfunc.bairro FROM pedido LEFT JOIN cadfunc"
                                                  " ON cadfunc.codfunc = pedido.codfuncdeb WHERE pedido.numped = ?"),
                                   {numped})
                             .value_or(QSqlRecord());
    const QList<QSqlRecord> itens =
        Db::rows(QStringLiteral("SELECT pedidoitens.codprod, cadprod.descricao, pedidoitens.qt, pedidoitens.punit,"
                                " pedidoitens.vlliq FROM pedidoitens LEFT JOIN cadprod"
                                " ON cadprod.codprod = pedidoitens.codprod WHERE pedidoitens.numped = ?"
                                " ORDER BY pedidoitens.coditem"),
                 {numped});
    auto c = [&](const char *n) { return p.value(QLatin1String(n)).toString(); };
    LinhaTracejada = QString(96, QLatin1Char('-'));
    const TextStyle p12{.pitch = 12};
    const TextStyle p12n{.pitch = 12, .bold = true};
    tp.setPageSize(66, 96);
    tp.setDefaultPitch(12);
    tp.setTitle(QStringLiteral("Pedido de Funcionário"));
    tp.setSemAcento(true);
    tp.abrir();
    // The quantity ending at 64, the price and the total in their masks from
    // 69 and 88; wider figures (from 10.000.000,00 a price ran into the
    // quantity) move their columns left, a blank apart, narrowing to 17 or
    // 20 cpi before they take more than the description's first 30 columns.
    const auto dinheiro = [](const QVariant &v) { return FormatarCentavos(Centavos(v.toDouble())); };
    const auto quantidade = [](const QVariant &v) { return FormatFloat(QStringLiteral("#,##0.###"), v.toDouble()); };
    ColunasDeValores valores(tp, {{64, 0}, {69, 9}, {88, 9}}, p12, 14 + 30);
    for (const QSqlRecord &i : itens) {
        valores.mede(0, quantidade(i.value(2)));
        valores.mede(1, dinheiro(i.value(3)));
        valores.mede(2, dinheiro(i.value(4)));
    }
    valores.mede(2, dinheiro(p.value(QStringLiteral("vlliquido"))));
    const int salaDescricao = int(std::floor(valores.sala(14) + 1e-9));
    // One copy from line `o` + 1; the copy's items stop before its half ends
    // and go on over a further page.
    const auto copia = [&](int o) {
        tp.impc(o + 1, 45, QStringLiteral("Pedido de Funcionário"), {.expanded = true});
        tp.impc(o + 2, 45, QStringLiteral("Data: ") + data(p.value(QStringLiteral("dtpedido"))), p12);
        tp.impc(o + 3, 45, QStringLiteral("Impresso por: ") + Session::NomeUsuario, p12);
        const QList<std::pair<QString, QString>> cab = {{QStringLiteral("Pedido.....:"), c("numped")},
                                                        {QStringLiteral("Funcionário:"), c("nome")},
                                                        {QStringLiteral("Endereço...:"), c("endereco")},
                                                        {QStringLiteral("Bairro.....:"), c("bairro")},
                                                        {QStringLiteral("CPF........:"), c("cpf")}};
        for (int i = 0; i < cab.size(); ++i) {
            tp.impf(o + 5 + i, 1, cab[i].first, p12);
            tp.impf(o + 5 + i, 14, cab[i].second, p12);
        }
        tp.imp(o + 10, 1, LinhaTracejada);
        tp.impf(o + 11, 1, QStringLiteral("Código"), p12);
        tp.impf(o + 11, 14, QStringLiteral("Descrição dos Produtos"), p12);
        tp.impf(o + 11, 60, QStringLiteral("Qtde"), p12);
        tp.impf(o + 11, 70, QStringLiteral("Vl. Unit."), p12);
        tp.impf(o + 11, 90, QStringLiteral("Total"), p12);
        tp.imp(o + 12, 1, LinhaTracejada);
        int l = o + 13;
        for (const QSqlRecord &i : itens) {
            if (l > o + 24) {
                tp.novapagina();
                o = 0;
                l = 1;
            }
            // The description has the columns before the widest quantity
            // (41 from column 14 for "99.999,999"): a longer one narrows,
            // and past what 20 cpi holds goes on under itself instead of over
            // the numbers.
            const QString descricao = i.value(1).toString();
            const TextStyle pd{.pitch = PassoQueCabe(descricao, salaDescricao)};
            const QStringList partes = QuebraTexto(descricao, salaDescricao * pd.pitch / 12);
            tp.impf(l, 1, i.value(0).toString(), p12);
            tp.impf(l, 14, partes.value(0), pd);
            valores.imprime(tp, l, 0, quantidade(i.value(2)));
            valores.imprime(tp, l, 1, dinheiro(i.value(3)));
            valores.imprime(tp, l, 2, dinheiro(i.value(4)));
            for (qsizetype k = 1; k < partes.size(); ++k) {
                if (++l > o + 24) {
                    tp.novapagina();
                    o = 0;
                    l = 1;
                }
                tp.impf(l, 14, partes.at(k), pd);
            }
            ++l;
        }
        tp.imp(l, 1, LinhaTracejada);
        tp.impf(l + 1, 1, QStringLiteral("Forma de Pagamento: Vale"), p12);
        tp.impf(l + 1, 60, QStringLiteral("Total...: "), p12n);
        valores.imprime(tp, l + 1, 2, dinheiro(p.value(QStringLiteral("vlliquido"))), p12n);
        tp.impf(l + 2, 1, QStringLiteral("Vencimento........: ") + data(p.value(QStringLiteral("dtvenc"))), p12);
        tp.impc(l + 5, 45, QString(44, QLatin1Char('_')), p12);
        tp.impc(l + 6, 45, c("nome"), p12);
        tp.impc(l + 7, 45, QStringLiteral("CPF: ") + c("cpf"), p12);
        return l + 7;
    };
    const int fim = copia(0);
    if (tp.currentPage() == 1 && fim < 33) {
        tp.imp(33, 1, LinhaTracejada);
        copia(33);
    } else {
        tp.novapagina();
        copia(0);
    }
    tp.fechar();
}

void MontaRelacaoPedidosFuncionario(TextPrinter &tp)
{
    LinhaTracejada = QString(96, QLatin1Char('-'));
    const TextStyle p17{.pitch = 17};
    const TextStyle p12n{.pitch = 12, .bold = true};
    tp.setPageSize(66, 96);
    tp.setTitle(QStringLiteral("Relação de Pedidos"));
    tp.setSemAcento(true);
    tp.setPageStart([&](int) {
        tp.impf(4, 1, QStringLiteral("Dt.Pedido"), p17);
        tp.impf(4, 10, QStringLiteral("Vencimento"), p17);
        tp.impf(4, 20, QStringLiteral("Pedido"), p17);
        tp.impf(4, 30, QStringLiteral("Nome"), p17);
        tp.impf(4, 77, QStringLiteral("CPF"), p17);
        tp.impf(4, 90, QStringLiteral("Valor"), p17);
        tp.imp(5, 1, LinhaTracejada);
        LinhaAtual = 6;
    });
    tp.abrir();
    int quantidade = 0;
    SomaDinheiro soma;
    const auto proxima = [&] {
        if (++LinhaAtual > 63)
            tp.novapagina();
    };
    // Read a page at a time, newest first, so the whole list is never held.
    constexpr int kPagina = 500;
    for (int offset = 0;; offset += kPagina) {
        const QList<QSqlRecord> rows = Db::rows(
            QStringLiteral("SELECT dtpedido, dtvenc, numped, nome, cpf, vlliquido FROM vw_pedidofuncionario"
                           " ORDER BY dtpedido DESC, numped DESC LIMIT ? OFFSET ?"),
            {kPagina, offset});
        for (const QSqlRecord &r : rows) {
            tp.impf(LinhaAtual, 1, data(r.value(0)), p17);
            tp.impf(LinhaAtual, 10, data(r.value(1)), p17);
            tp.impf(LinhaAtual, 20, r.value(2).toString(), p17);
            tp.impf(LinhaAtual, 30, r.value(3).toString(), p17);
            // The value ends at the paper's edge (its mask from 90 ended at
            // 95), narrowing from 13 characters; the CPF has the 10 columns
            // from 77 up to a blank before it, narrowing, and starts
            // further left (the name ends by 65) before a value of 20 cpi.
            const QString valor = FormatarCentavos(Centavos(r.value(5).toDouble()));
            const int passoValor = PassoQueCabe(valor, 9, 17);
            const double inicioValor = 96 - valor.size() * 12.0 / passoValor;
            const QString cpf = r.value(4).toString();
            const int passoCpf = PassoQueCabe(cpf, 10, 17);
            const int colunaCpf =
                std::min(77, int(std::floor(inicioValor - 12.0 / passoValor - cpf.size() * 12.0 / passoCpf + 1e-9)) + 1);
            tp.impf(LinhaAtual, colunaCpf, cpf, {.pitch = passoCpf});
            tp.impd(LinhaAtual, 96, valor, {.pitch = passoValor});
            ++quantidade;
            soma.soma(r.value(5).toDouble());
            proxima();
        }
        if (rows.size() < kPagina)
            break;
    }
    tp.imp(LinhaAtual, 1, LinhaTracejada);
    proxima();
    tp.impf(LinhaAtual, 1, QStringLiteral("Quantidade:"), p12n);
    tp.impf(LinhaAtual, 15, FormatFloat(QStringLiteral("00"), quantidade), p12n);
    tp.impf(LinhaAtual, 75, QStringLiteral("Total:"), p12n);
    // The sum after "Total:" (75 to 80) ending where its mask from 88 ends,
    // or growing left up to a blank after the label, narrowing there; from
    // its centavos, checked (a sum past what they hold shows "****", never
    // a figure of the other sign).
    tp.impdNaCaixa(LinhaAtual, 96, 96 - 81, soma.texto(), p12n);
    tp.fechar();
}
