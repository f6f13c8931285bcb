// Commissions on settled instalments: 100,000 instalments settled in one
// month by 40 sellers (three more months of history, a third of it already
// paid). The settlement screen opened on the month and "Pagar Comissão"
// clicked on every seller's row in turn, each click timed to the list
// painted again, against the screen's own statements as written for a
// click (the month's list and totals read, the payable, the stamp over the
// seller's instalments, the list and totals read again). Both pay the same
// sums (checked). Prints medians, the ratio per click and the peak memory;
// exits 2 when the click's median misses 200 ms. Needs a private server:
// see bench/README.md.
#include "bench/medidas.h"
#include "banking/recusa.h"
#include "followup/comissoes.h"
#include "payables/titulospagar.h"
#include "platform/db.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include "followup/tfrmbaixacomissaoquitacao.h"
#include "platform/system.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "tests/common/recordingdialogs.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

const QString kSchema = QStringLiteral("bench_comissoes");
constexpr int kVendedores = 40;
constexpr int kParcelasNoMes = 100000;
constexpr int kParcelasHistorico = 300000;
constexpr int kConta = 30;
constexpr double kMetaCliqueMs = 200.0;

// The payables written and the commission stamped, per seller, in centavos.
QHash<int, qint64> PagoPorVendedor()
{
    QHash<int, qint64> out;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codfunc, SUM(ROUND(valor * 100)) FROM contaspagar"
                                                       " GROUP BY codfunc")))
        out[r.value(0).toInt()] = r.value(1).toLongLong();
    return out;
}

void Desfaz(const Periodo &mes)
{
    Db::exec(QStringLiteral("UPDATE contasreceber SET DTPAGCOMISSAO = NULL WHERE dtquitacao BETWEEN ? AND ?"),
             {mes.inicio, mes.fim});
    Db::exec(QStringLiteral("DELETE FROM contaspagar"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Medidas::comoOPrograma();
    QTextStream out(stdout);
    const QString cargaInicio = Medidas::carga();
    try {
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("BENCH");
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (?, 'COMISSOES')"), {kConta});
        Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = ?"), {kConta});
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, apelido, recebecomissao) SELECT seq,"
                                " CONCAT('VENDEDOR ', seq), CONCAT('V', seq), 'S' FROM seq_1_to_%1")
                     .arg(kVendedores));
        // The month's instalments (June 2026) and three months before it;
        // two instalments an order, each order of one seller.
        const int total = kParcelasNoMes + kParcelasHistorico;
        Db::exec(QStringLiteral("INSERT INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, vlliquido, Estatistica)"
                                " SELECT seq, 1 + seq % 5000, 1 + seq % %1, '2026-02-01', '2026-02-01', 500, 'S'"
                                " FROM seq_1_to_%2")
                     .arg(kVendedores)
                     .arg(total / 2));
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, PERCCOMISS, VLCOMISSAO,"
                                " CodVendedor, dtvencimento, dtquitacao, DTPAGCOMISSAO)"
                                " SELECT 1 + (seq - 1) DIV 2, 1 + seq % 5000, 1 + seq % 2, 100 + seq % 400, 3,"
                                " ROUND((100 + seq % 400) * 3) / 100, 1 + ((seq - 1) DIV 2) % %1,"
                                " IF(seq <= %2, '2026-06-01', '2026-03-01') + INTERVAL (seq % 28) DAY,"
                                " IF(seq <= %2, '2026-06-01', '2026-03-01') + INTERVAL (seq % 28) DAY,"
                                " IF(seq > %2 AND seq % 3 = 0, '2026-04-10', NULL) FROM seq_1_to_%3")
                     .arg(kVendedores)
                     .arg(kParcelasNoMes)
                     .arg(total));
        Db::exec(QStringLiteral("ANALYZE TABLE contasreceber, pedido, pedidoitens"));
        const Periodo mes{QDate(2026, 6, 1), QDate(2026, 6, 30)};

        // The screen's way, end to end: "Baixa de Comissão por Quitação"
        // opened on the month, then "Pagar Comissão" on each seller's row,
        // each click timed from the menu to the list painted again.
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = true;
        std::vector<double> cliques;
        double msAbertura = 0;
        QElapsedTimer t;
        t.start();
        {
            TfrmBaixaComissaoQuitacao tela;
            tela.resize(900, 600);
            tela.show();
            tela.D1->setDate(mes.inicio);
            tela.D2->setDate(mes.fim);
            tela.btnPesquisar->click();
            tela.DBGrid1->viewport()->repaint();
            msAbertura = Medidas::ms(t);
            QAction *pagar = tela.findChild<QAction *>(QStringLiteral("PagarComissao1"));
            while (tela.DBGrid1->quantidade() > 0) {
                tela.DBGrid1->selectRow(0);
                const int antes = tela.DBGrid1->quantidade();
                QElapsedTimer c;
                c.start();
                pagar->trigger();
                tela.DBGrid1->viewport()->repaint();
                cliques.push_back(Medidas::ms(c));
                if (tela.DBGrid1->quantidade() >= antes) {
                    out << QStringLiteral("pagamento recusado: %1\n").arg(dialogs.last());
                    return 1;
                }
            }
        }
        const double msTela = Medidas::ms(t);
        const QHash<int, qint64> pagoTela = PagoPorVendedor();
        const int carimbadas = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE DTPAGCOMISSAO IS NOT NULL"
                                                         " AND dtquitacao BETWEEN ? AND ?"),
                                          {mes.inicio, mes.fim})
                                   .toInt();
        const int vendedores = pagoTela.size();
        Desfaz(mes);

        // The screen's own statements as written, per click: the month's list
        // and its totals read again, the payable, the stamp over the seller's
        // instalments of the period, and the list and totals read again.
        const auto lista = [&] {
            QList<QSqlRecord> linhas = Db::rows(QStringLiteral("SELECT IFNULL(cadfunc.Apelido, cadfunc.nome) nome, cadfunc.codfunc,"
                                    " SUM(contasreceber.vlliq) Valor, SUM(contasreceber.vlcomissao) comissao,"
                                    " AVG(contasreceber.perccomiss) perc, cadfunc.cpf FROM contasreceber, cadfunc"
                                    " WHERE cadfunc.codfunc = contasreceber.codvendedor AND contasreceber.parcela > 0"
                                    " AND dtquitacao BETWEEN ? AND ? AND contasreceber.dtpagcomissao IS NULL"
                                    " GROUP BY cadfunc.codfunc ORDER BY nome"),
                     {mes.inicio, mes.fim});
            Db::rows(QStringLiteral("SELECT IFNULL(SUM(contasreceber.vlliq), 0) Valor,"
                                    " IFNULL(SUM(contasreceber.vlcomissao), 0) comissao, AVG(contasreceber.perccomiss) perc"
                                    " FROM contasreceber, cadfunc WHERE cadfunc.codfunc = contasreceber.codvendedor"
                                    " AND contasreceber.parcela > 0 AND dtquitacao BETWEEN ? AND ?"
                                    " AND contasreceber.dtpagcomissao IS NULL"),
                     {mes.inicio, mes.fim});
            return linhas;
        };
        std::vector<double> enunciado;
        t.restart();
        for (int v = 1; v <= kVendedores; ++v) {
            QElapsedTimer c;
            c.start();
            // The seller's row of the list gives the amount.
            double comissao = 0;
            for (const QSqlRecord &r : lista())
                if (r.value(QStringLiteral("codfunc")).toInt() == v)
                    comissao = r.value(QStringLiteral("comissao")).toDouble();
            if (comissao <= 0)
                continue;
            TituloPago p;
            p.codfunc = v;
            p.codconta = kConta;
            p.dtvencimento = QDate::currentDate();
            p.valor = double(std::llround(comissao * 100)) / 100.0;
            p.historico = HistoricoComissao(QStringLiteral("V%1").arg(v));
            LancaTituloPago(p);
            Db::exec(QStringLiteral("UPDATE contasreceber SET DTPAGCOMISSAO = CURRENT_DATE WHERE codvendedor = ?"
                                    " AND parcela > 0 AND dtquitacao BETWEEN ? AND ? AND DTPAGCOMISSAO IS NULL"),
                     {v, mes.inicio, mes.fim});
            lista();
            enunciado.push_back(Medidas::ms(c));
        }
        const double msEnunciado = Medidas::ms(t);
        const bool iguais = PagoPorVendedor() == pagoTela && carimbadas == kParcelasNoMes;

        const double medTela = Medidas::percentil(cliques, 0.5);
        const double medEnunciado = Medidas::percentil(enunciado, 0.5);
        out << QStringLiteral("Comissões por quitação: %1 parcelas quitadas no mês (%2 com o histórico), %3 vendedores\n")
                   .arg(kParcelasNoMes)
                   .arg(total)
                   .arg(vendedores);
        out << QStringLiteral("  a tela aberta no mês (Pesquisar até a grade pintada): %1 ms\n").arg(msAbertura, 0, 'f', 1);
        out << QStringLiteral("  \"Pagar Comissão\" na tela, até a grade pintada: %1; todos os vendedores %2 ms\n")
                   .arg(Medidas::resumo(cliques))
                   .arg(msTela - msAbertura, 0, 'f', 1);
        out << QStringLiteral("  os comandos da tela como escritos, por clique: %1; todos %2 ms\n")
                   .arg(Medidas::resumo(enunciado))
                   .arg(msEnunciado, 0, 'f', 1);
        out << QStringLiteral("  razão por clique (medianas): %1x; meta do clique: mediana < %2 ms; mesmos valores pagos: %3;"
                              " pico de memória: %4 MB\n")
                   .arg(medEnunciado / std::max(medTela, 0.001), 0, 'f', 1)
                   .arg(kMetaCliqueMs, 0, 'f', 0)
                   .arg(iguais ? QStringLiteral("sim") : QStringLiteral("NÃO"))
                   .arg(Medidas::picoMemoriaKb() / 1024);
        out << QStringLiteral("  carga da máquina (1, 5, 15 min): %1 no início, %2 no fim\n").arg(cargaInicio, Medidas::carga());
        out.flush();
        return iguais && medTela < kMetaCliqueMs ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    } catch (const Recusa &e) {
        out << QStringLiteral("recusado: %1\n").arg(e.mensagem());
        return 1;
    }
}
