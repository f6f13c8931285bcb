/*
 * Runs each case through two paths that check a money row again and requires one answer from both.
 * A case names a table, a key, the centavos and owner the window showed, and optionally an SQL
 * statement that changes the data first. The rows are rebuilt, a second connection applies that
 * statement, and then one transaction runs the set-based check and the single-row check on the
 * same key. The kind of change, the before and after values and the message must agree between the
 * paths, and the kind and message must also match what the case expects. Two shorter tests cover a
 * list of several rows and the calls that must throw.
 */
#include "platform/db.h"
#include "platform/lidonatela.h"
#include "tests/common/testdb.h"

#include <QTest>

// What a window read of a money row, checked again under lock: the amount,
// the open state and whose row it is. The set-based check (Confere) and the
// check of a row the write read itself (ConfereLinha) give one answer.
class TstLidoNaTela : public QObject
{
    Q_OBJECT

    QSqlDatabase m_outra;

    // Puts the tables back to one fixed state, so a case that deletes or alters a row can't affect
    // the next. The keys, owners and amounts here are the ones the data rows of confere_data
    // repeat: changing a value here means changing it there too.
    void recria()
    {
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
        Db::exec(QStringLiteral("DELETE FROM credcli"));
        // The third title has a NULL supplier on purpose: the cases with key 3 expect it to count
        // as supplier 0.
        Db::exec(QStringLiteral("INSERT INTO contaspagar (coddebito, codfornec, valor, quitado) VALUES"
                                " (1, 7, 40, 'N'), (2, 7, 25, 'N'), (3, NULL, 10, 'N')"));
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codrec, codcli, vlliq, parcela) VALUES (10, 30, 50, '1')"));
        Db::exec(QStringLiteral("INSERT INTO credcli (CodCred, codcli, valor) VALUES (20, 30, 50)"));
        Db::exec(QStringLiteral("DELETE FROM pedido"));
        Db::exec(QStringLiteral("DELETE FROM pedidoitens"));
        // An order of 50,00: its lines of 30,00 and 20,00 (the header says
        // 50,00 too: the lines are what is compared).
        Db::exec(QStringLiteral("INSERT INTO pedido (numped, codcli, vlliquido) VALUES (40, 30, 50)"));
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, vlliq) VALUES (40, 30), (40, 20)"));
    }

    // Plays the part of a write that reads the row itself and hands it to ConfereLinha. Call it
    // inside a transaction: FOR UPDATE holds the row only until the transaction ends, and under
    // autocommit that is the end of the SELECT itself.
    static LidoNaTela::Conferencia linha(LidoNaTela::Tabela t, const LidoNaTela::Valor &v)
    {
        // An order has no single amount column to compare, so its total is computed in the query
        // under the alias ConfereLinha looks for. Starting from pedido with a LEFT JOIN keeps an
        // order without lines as a row, while a deleted header gives no row even if its lines
        // remain. Grouping folds the two seeded lines into one row.
        if (t == LidoNaTela::Tabela::Pedido)
            return LidoNaTela::ConfereLinha(
                t, v,
                Db::first(QStringLiteral("SELECT p.codcli, %1 AS %2 FROM pedido p LEFT JOIN pedidoitens i"
                                         " ON i.numped = p.numped WHERE p.numped = ? GROUP BY p.numped FOR UPDATE")
                              .arg(LidoNaTela::TotalDosItens(), LidoNaTela::kColunaTotalDosItens),
                          {v.chave}));
        // The payable title is the default, so a table not handled in this function would be read
        // from contaspagar by mistake: give a new one its own branch.
        QString tabela = QStringLiteral("contaspagar"), chave = QStringLiteral("coddebito");
        if (t == LidoNaTela::Tabela::Receber)
            tabela = QStringLiteral("contasreceber"), chave = QStringLiteral("codrec");
        else if (t == LidoNaTela::Tabela::CreditoCliente)
            tabela = QStringLiteral("credcli"), chave = QStringLiteral("CodCred");
        // The column list comes from ColunasConferidas, so this SELECT follows whatever columns
        // the check declares. When the key is gone, the empty result goes to ConfereLinha as it
        // is, and that must come out as Excluido.
        return LidoNaTela::ConfereLinha(
            t, v,
            Db::first(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? FOR UPDATE")
                          .arg(LidoNaTela::ColunasConferidas(t).join(QStringLiteral(", ")), tabela, chave),
                      {v.chave}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_lidonatela"));
        // A second connection to the same database stands for another workstation, so changes
        // reach the checks through the server and not through the session that does the checking.
        m_outra = TestDb::openExtra(QStringLiteral("outra"), QStringLiteral("tst_lidonatela"));
    }

    void confere_data()
    {
        QTest::addColumn<int>("tabela");
        QTest::addColumn<qint64>("chave");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<qint64>("dono");   // -1: the window showed no owner
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<int>("mudanca");
        QTest::addColumn<QString>("mensagem");

        // The enums travel as int, so the test columns need no metatype declaration for them.
        const int pagar = int(LidoNaTela::Tabela::Pagar), receber = int(LidoNaTela::Tabela::Receber),
                  credito = int(LidoNaTela::Tabela::CreditoCliente), pedido = int(LidoNaTela::Tabela::Pedido);
        // 4000 centavos is the valor of 40 seeded for title 1. The LL suffix matters: QTest
        // requires the streamed type to match the qint64 column.
        QTest::newRow("como lido") << pagar << 1LL << 4000LL << 7LL << QString() << int(LidoNaTela::Mudanca::Nenhuma)
                                   << QString();
        QTest::newRow("outro fornecedor")
            << pagar << 1LL << 4000LL << 7LL << "UPDATE contaspagar SET codfornec = 8 WHERE coddebito = 1"
            << int(LidoNaTela::Mudanca::Dono) << "passou do fornecedor 7 para o fornecedor 8";
        // Same change as the case above, but with no owner shown there is nothing to compare, so
        // the new supplier is not reported.
        QTest::newRow("dono não mostrado") << pagar << 1LL << 4000LL << -1LL
                                           << "UPDATE contaspagar SET codfornec = 8 WHERE coddebito = 1"
                                           << int(LidoNaTela::Mudanca::Nenhuma) << QString();
        QTest::newRow("fornecedor vazio lido como 0")
            << pagar << 3LL << 1000LL << 0LL << QString() << int(LidoNaTela::Mudanca::Nenhuma) << QString();
        QTest::newRow("fornecedor dado a um título sem fornecedor")
            << pagar << 3LL << 1000LL << 0LL << "UPDATE contaspagar SET codfornec = 9 WHERE coddebito = 3"
            << int(LidoNaTela::Mudanca::Dono) << "passou do fornecedor 0 para o fornecedor 9";
        // Two things changed at once and the settled state wins over the owner. The lower-case 's'
        // must count as settled too.
        QTest::newRow("pago e de outro fornecedor: pago")
            << pagar << 2LL << 2500LL << 7LL
            << "UPDATE contaspagar SET codfornec = 8, quitado = 's', dtpagamento = CURRENT_DATE WHERE coddebito = 2"
            << int(LidoNaTela::Mudanca::Quitado) << "já foi quitado";
        QTest::newRow("outro cliente") << receber << 10LL << 5000LL << 30LL
                                       << "UPDATE contasreceber SET codcli = 31 WHERE codrec = 10"
                                       << int(LidoNaTela::Mudanca::Dono) << "passou do cliente 30 para o cliente 31";
        // The owner also wins over the amount: client 30 to 31 is reported, not 50,00 to 500,00.
        QTest::newRow("outro cliente e outro valor: o cliente")
            << receber << 10LL << 5000LL << 30LL << "UPDATE contasreceber SET codcli = 31, vlliq = 500 WHERE codrec = 10"
            << int(LidoNaTela::Mudanca::Dono) << "cliente 31";
        QTest::newRow("outro valor") << receber << 10LL << 5000LL << 30LL
                                     << "UPDATE contasreceber SET vlliq = 500 WHERE codrec = 10"
                                     << int(LidoNaTela::Mudanca::Valor) << "passou de 50,00 para 500,00";
        QTest::newRow("crédito de outro cliente")
            << credito << 20LL << 5000LL << 30LL << "UPDATE credcli SET codcli = 31 WHERE CodCred = 20"
            << int(LidoNaTela::Mudanca::Dono) << "cliente 31";
        QTest::newRow("crédito baixado") << credito << 20LL << 5000LL << 30LL
                                         << "UPDATE credcli SET DtBaixaCredito = CURRENT_DATE WHERE CodCred = 20"
                                         << int(LidoNaTela::Mudanca::Quitado) << "já foi quitado";
        QTest::newRow("crédito excluído") << credito << 20LL << 5000LL << 30LL << "DELETE FROM credcli WHERE CodCred = 20"
                                          << int(LidoNaTela::Mudanca::Excluido) << "foi excluído";
        // An order's amount is its lines' total, each line to its centavo.
        QTest::newRow("pedido como lido") << pedido << 40LL << 5000LL << 30LL << QString()
                                          << int(LidoNaTela::Mudanca::Nenhuma) << QString();
        QTest::newRow("pedido de outro cliente") << pedido << 40LL << 5000LL << 30LL
                                                 << "UPDATE pedido SET codcli = 31 WHERE numped = 40"
                                                 << int(LidoNaTela::Mudanca::Dono) << "passou do cliente 30 para o cliente 31";
        // The added 0.005 counts as one centavo, so 30,00 + 20,00 + 0,01 gives 5001 against the
        // 5000 read.
        QTest::newRow("pedido com um item a mais")
            << pedido << 40LL << 5000LL << 30LL << "INSERT INTO pedidoitens (numped, vlliq) VALUES (40, 0.005)"
            << int(LidoNaTela::Mudanca::Valor) << "passou de 50,00 para 50,01";
        QTest::newRow("pedido com o cabeçalho mudado: os itens contam")
            << pedido << 40LL << 5000LL << 30LL << "UPDATE pedido SET vlliquido = 70 WHERE numped = 40"
            << int(LidoNaTela::Mudanca::Nenhuma) << QString();
        QTest::newRow("pedido excluído") << pedido << 40LL << 5000LL << 30LL << "DELETE FROM pedido WHERE numped = 40"
                                         << int(LidoNaTela::Mudanca::Excluido) << "foi excluído";
    }

    void confere()
    {
        QFETCH(int, tabela);
        QFETCH(qint64, chave);
        QFETCH(qint64, centavos);
        QFETCH(qint64, dono);
        QFETCH(QString, outraEstacao);
        QFETCH(int, mudanca);
        QFETCH(QString, mensagem);
        recria();
        // The change runs before the transaction below opens, so the locked reads have to see it
        // and don't wait on the other connection.
        if (!outraEstacao.isEmpty())
            Db::exec(outraEstacao, {}, m_outra);
        const auto t = LidoNaTela::Tabela(tabela);
        LidoNaTela::Valor lido{chave, centavos};
        // The owner is left unset for -1, while 0 is a real value here, meaning a row read with no
        // supplier. Hence the test is >= 0 and not > 0.
        if (dono >= 0)
            lido.dono = dono;

        // Both checks share this transaction and its connection, so the second can lock the row
        // the first already holds. It is committed before the comparisons because a failing
        // QCOMPARE returns from the function at once.
        Db::Transaction tx;
        const LidoNaTela::Conferencia emConjunto = LidoNaTela::Confere(t, {lido});
        const LidoNaTela::Conferencia naLinha = linha(t, lido);
        tx.commit();

        QCOMPARE(int(emConjunto.mudanca), mudanca);
        QCOMPARE(int(naLinha.mudanca), mudanca);
        QCOMPARE(naLinha.lido, emConjunto.lido);
        QCOMPARE(naLinha.agora, emConjunto.agora);
        const QString texto = LidoNaTela::Mensagem(emConjunto, QStringLiteral("título"));
        QCOMPARE(LidoNaTela::Mensagem(naLinha, QStringLiteral("título")), texto);
        // An unchanged row must give an empty text, not just one without the expected words.
        // Otherwise the case's fragment is searched for, along with the statement that nothing was
        // saved.
        if (mensagem.isEmpty())
            QVERIFY(texto.isEmpty());
        else
            QVERIFY2(texto.contains(mensagem) && texto.contains(QStringLiteral("Nada foi gravado")), qPrintable(texto));
    }

    // The first row, in the window's order, that changed is the one named.
    void primeiroDaLista()
    {
        recria();
        Db::exec(QStringLiteral("UPDATE contaspagar SET codfornec = 8 WHERE coddebito = 1"), {}, m_outra);
        Db::Transaction tx;
        // Title 2 comes first and is unchanged, so the check has to go past it and name title 1,
        // whose supplier went from 7 to 8.
        const auto c = LidoNaTela::Confere(LidoNaTela::Tabela::Pagar, {{2, 2500, 7}, {1, 4000, 7}});
        tx.commit();
        QCOMPARE(int(c.mudanca), int(LidoNaTela::Mudanca::Dono));
        QCOMPARE(c.chave, 1LL);
        // The count of 2 passed to Mensagem is what asks for the plural wording.
        QVERIFY(LidoNaTela::Mensagem(c, QStringLiteral("título"), 2).contains(QStringLiteral("os títulos continuam em aberto")));
    }

    void foraDeTransacao()
    {
        // Without an open transaction the set-based check must throw rather than answer, since a
        // row lock would not outlast the read.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, LidoNaTela::Confere(LidoNaTela::Tabela::Pagar, {{1, 4000, 7}}));
        // Recibo has no columns to check, so asking for them is a programming error and not an
        // empty list.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, LidoNaTela::ColunasConferidas(LidoNaTela::Tabela::Recibo));
    }
};

// No widgets are used, so the test runs on QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TstLidoNaTela)
#include "tst_lidonatela.moc"
