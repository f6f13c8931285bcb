// Cheques, three heavy paths on data shaped like a jewellery shop's
// (200,000 received cheques with their holders, five years of them):
//  - the cheque control screen opening over all of them and showing its
//    first rows (target under 100 ms), against reading its whole selection;
//  - the save of a deposit of 500 cheques in one transaction, against the
//    same moves committed one cheque at a time (target at least 10x);
//  - the processing of a batch payment of 500 supplier titles with 500
//    cheques in one transaction, against paying title by title, one commit
//    each (target at least 10x).
// The batch's lines and the staged cheques are added beforehand, one by one
// in both ways as a person adds them; that time is printed apart.
// Both ways of each write the same rows (checked). Prints medians, ratios
// and peak memory; exits 2 when a target is missed. Needs a private server:
// see bench/README.md.
#include "bench/medidas.h"
#include "banking/cheques.h"
#include "banking/lotecheques.h"
#include "banking/recusa.h"
#include "banking/tfrmcontrolecheques.h"
#include "payables/pagamentocheques.h"
#include "payables/titulospagar.h"
#include "platform/db.h"
#include "platform/system.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

const QString kSchema = QStringLiteral("bench_cheques");
constexpr int kCheques = 200000;
constexpr int kLote = 500;
constexpr int kRodadas = 5;
constexpr double kMetaTelaMs = 100.0;
constexpr double kMetaRazao = 10.0;

// `n` fresh cheques in hand (CA) of customer 1, their keys.
QList<qint64> chequesNovos(int n, int marca)
{
    Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                            " moeda, moedaorig, numcheque, numbanco, StatusCH, codcor, acertado, TransfFornec,"
                            " Custodiado, historico)"
                            " SELECT 1, 900000 + seq, '1', 100 + seq % 900, CURRENT_DATE, CURRENT_DATE, 21, '21',"
                            " CONCAT('M', ?, '-', seq), '341', 'CA', 1, 'S', 'N', 'N', 'LOTE DE BANCADA'"
                            " FROM seq_1_to_%1")
                 .arg(n),
             {marca});
    QList<qint64> out;
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codrec FROM contasreceber WHERE numcheque LIKE ?"
                                                       " ORDER BY codrec"),
                                        {QStringLiteral("M%1-%").arg(marca)}))
        out << r.value(0).toLongLong();
    return out;
}

// What a way wrote for these cheques: states, bearer and ledger rows.
QString escrito(const QList<qint64> &cheques)
{
    QStringList chaves;
    for (qint64 c : cheques)
        chaves << QString::number(c);
    const QString em = chaves.join(QLatin1Char(','));
    return Db::scalar(QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(DISTINCT StatusCH) FROM contasreceber"
                                     " WHERE codrec IN (%1)), '/', (SELECT COUNT(*) FROM portador WHERE CodRec IN (%1)),"
                                     " '/', (SELECT COUNT(*) FROM extratocheque WHERE codrec IN (%1)))")
                          .arg(em))
        .toString();
}

QList<qint64> titulosNovos(int n)
{
    QList<qint64> out;
    Db::Transaction t;
    for (int i = 0; i < n; ++i) {
        TituloPagar p;
        p.codfornec = 7;
        p.codconta = 40;
        p.historico = QStringLiteral("COMPRA DE OURO %1").arg(i);
        p.dtvencimento = QDate::currentDate().addDays(30);
        p.valor = 100 + i % 900;
        out << SalvaTituloPagar({}, p);
    }
    t.commit();
    return out;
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
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (1, 'CAIXA')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (7, 'OURO FINO LTDA')"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (40, 'FORNECEDORES')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) SELECT seq, CONCAT(ELT(1 + seq % 6, 'ANA ',"
                                " 'BRUNO ', 'CARLA ', 'DAVI ', 'ELISA ', 'FABIO '), seq) FROM seq_1_to_20000"));
        Db::exec(QStringLiteral("INSERT INTO cadcorrentista (codcor, correntista, cpf) SELECT seq, CONCAT('CORRENTISTA ',"
                                " seq), LPAD(seq, 11, '0') FROM seq_1_to_20000"));
        // Five years of cheques: most settled long ago, the last months in
        // hand, deposited, in custody or returned.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                " dtquitacao, moeda, moedaorig, numcheque, numbanco, StatusCH, codcor, acertado,"
                                " TransfFornec, Custodiado, historico)"
                                " SELECT 1 + seq % 20000, seq, '1', 50 + seq % 4000,"
                                " CURRENT_DATE - INTERVAL (seq % 1825) DAY,"
                                " CURRENT_DATE - INTERVAL (seq % 1825) DAY + INTERVAL 30 DAY,"
                                " IF(seq % 1825 > 90, CURRENT_DATE - INTERVAL (seq % 1825) DAY + INTERVAL 30 DAY, NULL),"
                                " 21, '21', LPAD(seq, 6, '0'), ELT(1 + seq % 4, '001', '237', '341', '104'),"
                                " ELT(1 + seq % 6, 'CA', 'CP', 'CDP', 'CC', 'CD1', 'PF'), 1 + seq % 20000, 'S', 'N', 'N',"
                                " CONCAT('VENDA ', seq) FROM seq_1_to_%1")
                     .arg(kCheques));
        Db::exec(QStringLiteral("ANALYZE TABLE contasreceber, cadcliente, cadcorrentista"));

        // 1. The control screen opening: its first rows shown.
        std::vector<double> tela, tudo;
        int linhas = 0;
        for (int i = 0; i < kRodadas; ++i) {
            QElapsedTimer t;
            t.start();
            TfrmControleCheques f;
            tela.push_back(Medidas::ms(t));
            linhas = f.lista->rowCount();
            QElapsedTimer n;
            n.start();
            const int todos = int(Db::rows(QStringLiteral("SELECT * FROM vw_controlecheques WHERE dtfaturamento"
                                                          " BETWEEN CURRENT_DATE - INTERVAL 365 DAY AND CURRENT_DATE"
                                                          " ORDER BY ordem"))
                                      .size());
            tudo.push_back(Medidas::ms(n));
            Q_UNUSED(todos);
        }
        const double msTela = Medidas::percentil(tela, 0.5), msTudo = Medidas::percentil(tudo, 0.5);

        // 2. A deposit of 500 cheques. What is compared is the save: the
        // batch's lines are added one by one beforehand in both ways (as a
        // person adds them, each its own short transaction), and timed apart.
        const QList<qint64> lote1 = chequesNovos(kLote, 1);
        QElapsedTimer t;
        t.start();
        const qint64 deposito = IniciaLote(TipoLote::Deposito);
        for (qint64 c : lote1)
            InsereChequeLote(TipoLote::Deposito, deposito, c);
        const double msMontagemLote = Medidas::ms(t);
        CabecalhoLote cab;
        cab.data = QDate::currentDate();
        cab.numbanco = 341;
        cab.agencia = QStringLiteral("0001");
        cab.contaCorrente = QStringLiteral("12345");
        t.restart();
        GravaLote(TipoLote::Deposito, deposito, cab);
        const double msLote = Medidas::ms(t);
        const QList<qint64> lote2 = chequesNovos(kLote, 2);
        const qint64 deposito2 = IniciaLote(TipoLote::Deposito);
        for (qint64 c : lote2)
            Db::exec(QStringLiteral("INSERT INTO depositoitens (CodDeposito, codrec) VALUES (?, ?)"), {deposito2, c});
        DadosMovimento d;
        d.lote = deposito2;
        d.codbanco = 341;
        d.nomeBanco = QStringLiteral("ITAU");
        d.quita = true;
        t.restart();
        for (qint64 c : lote2)
            MoveCheque(c, MovimentoCheque::Deposito, d);   // one commit per cheque
        const double msLoteUm = Medidas::ms(t);
        const bool depositosIguais = escrito(lote1) == escrito(lote2);

        // 3. A batch payment of 500 titles with 500 cheques; again the
        // cheques are staged beforehand in both ways and the processing is
        // compared.
        const QList<qint64> titulos1 = titulosNovos(kLote);
        const QList<qint64> cheques1 = chequesNovos(kLote, 3);
        Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = 100 + (numped - 900001) % 900 WHERE numcheque LIKE 'M3-%'"));
        t.restart();
        const PagamentoFornecedor p = LePagamento(titulos1);
        for (qint64 c : cheques1)
            EstagiaCheque(p, c);
        const double msMontagemPagamento = Medidas::ms(t);
        t.restart();
        ProcessaPagamento(p, true, false);
        const double msPagamento = Medidas::ms(t);
        const QList<qint64> titulos2 = titulosNovos(kLote);
        const QList<qint64> cheques2 = chequesNovos(kLote, 4);
        Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = 100 + (numped - 900001) % 900 WHERE numcheque LIKE 'M4-%'"));
        QList<PagamentoFornecedor> umPorTitulo;
        for (int i = 0; i < titulos2.size(); ++i) {
            umPorTitulo << LePagamento({titulos2.at(i)});
            EstagiaCheque(umPorTitulo.last(), cheques2.at(i));
        }
        t.restart();
        for (const PagamentoFornecedor &umTitulo : std::as_const(umPorTitulo))
            ProcessaPagamento(umTitulo, true, false);   // one commit per title
        const double msPagamentoUm = Medidas::ms(t);
        const auto pagos = [](const QList<qint64> &ts) {
            QStringList k;
            for (qint64 x : ts)
                k << QString::number(x);
            return Db::scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(ROUND(vlpago * 100)))"
                                             " FROM contaspagar WHERE dtpagamento IS NOT NULL AND coddebito IN (%1)")
                                  .arg(k.join(QLatin1Char(','))))
                .toString();
        };
        const bool pagamentosIguais = pagos(titulos1) == pagos(titulos2) && escrito(cheques1) == escrito(cheques2);

        const double razaoLote = msLoteUm / std::max(msLote, 0.001);
        const double razaoPagamento = msPagamentoUm / std::max(msPagamento, 0.001);
        out << QStringLiteral("Cheques: %1 recebidos em cinco anos, 20.000 clientes e correntistas\n").arg(kCheques);
        out << QStringLiteral("  Controle de Cheques aberto, primeiras %1 linhas: mediana %2 ms (meta < %3 ms);"
                              " a seleção inteira lida: %4 ms\n")
                   .arg(linhas)
                   .arg(msTela, 0, 'f', 1)
                   .arg(kMetaTelaMs, 0, 'f', 0)
                   .arg(msTudo, 0, 'f', 1);
        out << QStringLiteral("  Depósito de %1 cheques, gravação: uma transação %2 ms; um commit por cheque %3 ms; razão %4x"
                              " (meta >= %5x); mesmas linhas: %6 (lote montado antes, cheque a cheque: %7 ms)\n")
                   .arg(kLote)
                   .arg(msLote, 0, 'f', 1)
                   .arg(msLoteUm, 0, 'f', 1)
                   .arg(razaoLote, 0, 'f', 1)
                   .arg(kMetaRazao, 0, 'f', 0)
                   .arg(depositosIguais ? QStringLiteral("sim") : QStringLiteral("NÃO"))
                   .arg(msMontagemLote, 0, 'f', 1);
        out << QStringLiteral("  Pagamento de %1 títulos com %1 cheques, processamento: uma transação %2 ms; um commit por"
                              " título %3 ms; razão %4x (meta >= %5x); mesmos valores: %6 (cheques lançados antes, um a"
                              " um: %7 ms)\n")
                   .arg(kLote)
                   .arg(msPagamento, 0, 'f', 1)
                   .arg(msPagamentoUm, 0, 'f', 1)
                   .arg(razaoPagamento, 0, 'f', 1)
                   .arg(kMetaRazao, 0, 'f', 0)
                   .arg(pagamentosIguais ? QStringLiteral("sim") : QStringLiteral("NÃO"))
                   .arg(msMontagemPagamento, 0, 'f', 1);
        out << QStringLiteral("  pico de memória: %1 MB\n").arg(Medidas::picoMemoriaKb() / 1024);
        out << QStringLiteral("  carga da máquina (1, 5, 15 min): %1 no início, %2 no fim\n").arg(cargaInicio, Medidas::carga());
        out.flush();
        const bool ok = depositosIguais && pagamentosIguais && msTela < kMetaTelaMs && razaoLote >= kMetaRazao
            && razaoPagamento >= kMetaRazao;
        return ok ? 0 : 2;
    } catch (const Db::Error &e) {
        out << QStringLiteral("erro: %1\n").arg(e.message());
        return 1;
    } catch (const Recusa &e) {
        out << QStringLiteral("recusado: %1\n").arg(e.mensagem());
        return 1;
    }
}
